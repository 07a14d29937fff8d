#pragma once
// A player slot: the units that serve one player, the player's set-up and a per-frame copy of the
// player's pad. The sixteen slots belong to the area manager; the operations on all of them are static.
#include "ZeObject.h"
#include "ZeVector.h"

#include <initializer_list>
#include <utility>

class cUnit;
class rCameraList;
class uCharacter;
class uCtrlCamera;
class uCtrlPlayer;
class uIdCockpit00;
class uIdCockpit01;
class uIdMessage00;
class uIdPda00;

class cPlayer : public ZeObject {
    ZE_CLASS(cPlayer, ZeObject)
public:
    static constexpr u32 kSlotNum = 16;
    static constexpr u32 kCtrlLine = 6;
    static constexpr u32 kCameraLine = 8;
    static constexpr u32 kScreenLine = 26;
    static constexpr u32 kBenchCameraLine = 5;
    static constexpr const char* kBenchCameraList = "scr\\stage4\\bench\\BENCH_CAM";
    static constexpr u32 kEquipNum = 8;

    enum PlayStatus : u16 {
        StatusActive = 0x1,
        StatusControllers = 0x2,
    };

    /// What the player enters the next stage with: the main character (a mech's pilot is the sub
    /// character), the weapons of both, their ammunition, life and energy.
    class PlInfo : public ZeObject {
        ZE_CLASS(PlInfo, ZeObject)
    public:
        PlInfo() { setDefaults(); }
        void registerProperties(ZePropertyList& list) override;

        /// The equipment of a new game: on foot with the three starting weapons, full life and energy, no
        /// sub character; the slot's status and number stay.
        void setDefaults();
        /// The equipment of the controller's live characters; the sub fields stay when the sub character is
        /// not alive.
        void storeEquipment(const uCtrlPlayer* controller);
        /// The fixed loadouts of some stages by game mode and stage number.
        void applyStageLoadout();
        void setMechDefault();
        /// Mode 2 (not in trial battle) on foot, mode 4 in a mech; when that changed the record, the first
        /// slot's live controller makes its characters again. Whether the record changed.
        bool resetForMode(u32 mode);

        u16 mPlayStatus = 0;
        s8 mPlNo = -1;
        u8 mStart = 1;  // 1 after the defaults, 0 once started: while 1 the characters keep the life,
                        // energy and bullets they are made with
        u32 mClassWord = 0;
        u32 mEquip[kEquipNum] = {};
        u32 mSubClassWord = 0;  // 0: no sub character
        u32 mSubEquip[kEquipNum] = {};
        f32 mLife = 0.0f;
        f32 mLifeMax = 0.0f;
        f32 mEnergy = 0.0f;
        f32 mAddEnergy = 0.0f;
        u16 mAmmoA[kEquipNum] = {};
        u16 mAmmoB[kEquipNum] = {};
        f32 mSubLife = 0.0f;
        f32 mSubLifeMax = 0.0f;
        f32 mSubEnergy = 0.0f;
        f32 mSubAddEnergy = 0.0f;
        u16 mSubAmmoA[kEquipNum] = {};
        u16 mSubAmmoB[kEquipNum] = {};
        u32 mViewportNo = 0;
        u32 mUserValue = 0;  // online: the character's user work 0
        u8 mColour = 0;      // the team colour

    private:
        void setWeapons(u32* slots, std::initializer_list<std::pair<u32, u32>> weapons);
    };

    /// A per-frame copy of the player's pad.
    class PlPad : public ZeObject {
        ZE_CLASS(PlPad, ZeObject)
    public:
        static constexpr u32 kStickNum = 2;  // left, right

        /// Cleared as `reset` leaves it, the previous directions too.
        PlPad();
        void registerProperties(ZePropertyList& list) override;

        void reset();
        /// Copies the pad's words and sticks (nothing without a pad or while player pads are off), then
        /// each stick's direction (x, 0, -y), of unit length unless nearly zero, and its magnitude.
        void update();

        /// Bits of the button words.
        enum Button : u32 {
            ButtonBack = 0x1,
            ButtonLeftStick = 0x2,  // the left stick pushed in
            ButtonLeftShoulder = 0x100,
        };

        s32 mPadNo = -1;
        u32 mOn = 0;
        u32 mTrg = 0;
        u32 mRelease = 0;
        u32 mChange = 0;
        u32 mRep = 0;
        s32 mStick[kStickNum][2] = {};  // x, y
        ZeVector3 mDir[kStickNum];
        s32 mMagnitude[kStickNum] = {};
        ZeVector3 mOldDir[kStickNum];
        s32 mOldMagnitude[kStickNum] = {};
    };

    cPlayer();
    ~cPlayer() override = default;

    void registerProperties(ZePropertyList& list) override;

    /// The slot `index`, or null.
    static cPlayer* getSlot(s32 index);
    /// The player of slot `slot` exists and is active.
    static bool isSlotActive(u32 slot) {
        const cPlayer* player = getSlot(s32(slot));
        return player && player->isActive();
    }
    /// The local player's slot number, or -1.
    static s32 getLocalNo();
    static cPlayer* getLocal();
    /// The local player's game camera; null without a local player.
    static uCtrlCamera* getLocalCtrlCam() {
        const cPlayer* local = getLocal();
        return local ? local->getCtrlCam() : nullptr;
    }
    /// Whether `unit` is the local player's character.
    static bool isLocalChar(const cUnit* unit);
    /// The first active slot whose character is `unit`, or -1.
    static s32 findNoByChar(const cUnit* unit);
    /// Makes slot `index` active; null when there is no such slot or it is active already.
    static cPlayer* activate(s32 index);
    static void startAll();
    static void moveAll();
    static void resetAll();
    /// Every slot forgets `screen`, one of its screens being deleted.
    static void forgetScreen(const cUnit* screen);
    static void releaseAll();
    /// Places player `plNo`'s character; false when skipped once or no slot matches.
    static bool setStartPos(const ZeVector3& position, const ZeVector3& rotation, s32 plNo);
    static s32 getActiveNum() { return sActiveNum; }
    /// The benchmark camera's list while one is held.
    static rCameraList* getBenchCameraList() { return spBenchCameraList; }
    /// Releases the benchmark camera's list and forgets it.
    static void releaseBenchCameraList();

    uCharacter* getChar() const;
    uCtrlPlayer* getCtrlPl() const;
    uCtrlCamera* getCtrlCam() const;
    /// The position of this player's game camera; false while it has none.
    bool getCameraPos(ZeVector3& out) const;
    bool isActive() const { return (mInfo.mPlayStatus & StatusActive) != 0; }
    bool isPdaOpen() const;
    /// Shows lock mark `index` of group `group` at the world `position` on the cockpit, if the slot has one.
    void setCockpitLockMark(u32 group, u32 index, const ZeVector3& position) const;
    void createControllers(s32 plNo);
    bool applyLoadoutAndCamera(u32 type);

    PlInfo mInfo;
    PlPad mPad;
    uCtrlPlayer* mpCtrlPl = nullptr;
    uCtrlCamera* mpCtrlCam = nullptr;
    u8 mAnchorStatus = 0;
    u8 mActionRequest = 0;  // set by the think when the action button was pressed and nothing took it
    uIdCockpit00* mpCockpit = nullptr;
    uIdCockpit01* mpCockpit2 = nullptr;
    uIdPda00* mpPda = nullptr;
    uIdMessage00* mpMessage = nullptr;
    u32 mPadHoldCount = 0;
    s32 mAnalogue[2] = {};   // the pad's two analogue values
    u8 mIsPadAlternate = 0;  // the pad is in its alternate mode

private:
    /// Steps 2-7 of a slot's start once its controllers exist.
    void start(s32 index);
    /// The online start rules of the rule mediator.
    void applyOnlineRules(s32 index);
    /// In benchmark mode, a motion camera playing the benchmark list on the slot's viewport; none without
    /// the list.
    void startBenchCamera();
    void forgetGoneUnits();
    void killUnits(bool all);

    static s32 sActiveNum;
    static rCameraList* spBenchCameraList;  // one reference held
};
