#pragma once
// The think of the local player's character: the camera and the left stick turned into world directions,
// air control, the aim, the player's action starters and the button and gesture queries by control type.
#include "cThink.h"
#include "cThinkPlayerState.h"

class cPlayer;
class uCtrlCamera;
class uHuman;
class uOm8320;
class uWeapon;

class cThinkPlayer : public cThink, public cThinkPlayerState {
    ZE_CLASS(cThinkPlayer, cThink)
public:
    /// Bits of the anchor input.
    enum AnchorInput : u8 {
        AnchorFire0 = 0x1,
        AnchorFire1 = 0x2,
        AnchorTurn = 0x4,
        AnchorTrigger4 = 0x8,
    };
    static constexpr s32 kAirStickMin = 12000;
    static constexpr f32 kDefaultFireRange = 50000.0f;
    static constexpr f32 kMaxAimPitch = 0.7853982f;
    /// Answers of `shootWeapon`.
    static constexpr u32 kFireNone = 0;
    static constexpr u32 kFireShot = 1;
    static constexpr u32 kFireReload = 0xFFFF;
    // Bits of the character's `mStatus` and `mUCharFlag0` the player thinks read.
    static constexpr u32 kStatusInactive = 1u << 1;
    static constexpr u32 kStatusShooting = 1u << 10;
    static constexpr u32 kStatusHold = 1u << 14;
    static constexpr u32 kFlag0NoFire = 1u << 25;

    /// The character's action runs (`kStatusBusy`).
    static bool isBusy(const uCharacter* character);
    /// The alive weapon of slot `slot`, else null.
    static uWeapon* liveWeapon(const uCharacter* character, u32 slot);
    /// The control type of the configuration; 0 without the information manager.
    static u32 ctrlType();
    /// The network shows its versus message.
    static bool isMessageLayerUp();

    /// Switches the local camera controller's rotation limit off.
    cThinkPlayer();
    ~cThinkPlayer() override = default;

    /// The base list, the six read-only fields, then "mSpec" and "mAnalogTurnRange".
    void registerProperties(ZePropertyList& list) override;
    /// The frame of the player's input; true when an action or a reaction used it up.
    bool think(uCharacter* character) override;
    /// The elevation from the camera to the shoot target, at most a quarter of a half turn.
    f32 getAimPitch(uCharacter* character) override;
    /// The damage and down reactions with their camera views.
    bool handleReactions(uCharacter* character) override;

    /// Chooses `mpActionObject` and `mActObjFlag` each frame; nothing here.
    virtual void findActionObject(uCharacter* character) { (void)character; }
    /// `mpActionObject` into the character's hints by `mActObjFlag`.
    virtual void publishActionObject(uCharacter* character);
    virtual void afterInput() {}
    virtual bool startAction9(uCharacter* character) { return startPlayerAction(character, 9, 0, 1, 1); }
    virtual bool startAction10(uCharacter* character) { return startPlayerAction(character, 10, 0, 0, 74); }
    virtual bool startAction11(uCharacter* character) { return startPlayerAction(character, 11, 0, 1, 3); }
    virtual bool startAction12(uCharacter* character) { return startPlayerAction(character, 12, 0, 1, 6); }
    virtual bool startAction13(uCharacter* character) { return startPlayerAction(character, 13, 0, 1, 16); }
    virtual bool startAction14(uCharacter* character) { return startPlayerAction(character, 14, 0, 1, 18); }
    virtual bool startAction15(uCharacter* character) { return startPlayerAction(character, 15, 0, 1, 10); }
    virtual bool startAction16(uCharacter* character) { return startPlayerAction(character, 16, 0, 0, 14); }
    virtual bool startAction16Late(uCharacter* character) {
        return startPlayerAction(character, 16, 2, 0, 15);
    }
    virtual bool startAction17(uCharacter* character) { return startPlayerAction(character, 17, 0, 0, 69); }
    virtual bool startAction18(uCharacter* character) { return startPlayerAction(character, 18, 0, 0, 37); }
    virtual bool startAction22(uCharacter* character) { return startPlayerAction(character, 22, 0, 0, 5); }
    virtual bool startAction23(uCharacter* character) { return startPlayerAction(character, 23, 0, 1, 0); }
    virtual bool startAction24(uCharacter* character) { return startPlayerAction(character, 24, 0, 1, 0); }
    virtual bool startAction25(uCharacter* character) { return startPlayerAction(character, 25, 0, 1, 2); }
    virtual bool startAction26(uCharacter* character) { return startPlayerAction(character, 26, 0, 1, 4); }
    virtual bool startAction27(uCharacter* character) { return startPlayerAction(character, 27, 0, 1, 1); }
    virtual bool startAction28(uCharacter* character) { return startPlayerAction(character, 28, 0, 1, 3); }
    virtual bool startAction29(uCharacter* character) { return startPlayerAction(character, 29, 0, 1, 5); }
    virtual bool startAction30(uCharacter* character) { return startPlayerAction(character, 30, 0, 1, 6); }
    virtual bool startAction31(uCharacter* character) { return startPlayerAction(character, 31, 0, 1, 3); }
    /// The local camera controller's `mSightPos`; zero without it.
    virtual ZeVector3& getSightPos(ZeVector3& out);
    /// Hands the aiming weapon's range and fire position to the camera controller; the point it aims at.
    virtual ZeVector3& calcShootTarget(ZeVector3& out, uCharacter* character);
    /// Clears the lock and, for the lockable weapon of the largest range that fires or locks several,
    /// runs the automatic lock or the multi-lock.
    virtual void updateLockOn(uCharacter* character);
    /// With the automatic lock option and a zoom below 2: the nearest enemy within the lock angle becomes
    /// the lock target and the shoot target.
    virtual void autoLockOn(uCharacter* character, uWeapon* weapon, f32 range);
    /// The scored search's answer becomes the lock target; the shoot target stays.
    virtual void multiLockOn(uCharacter* character, uWeapon* weapon, f32 range);
    /// The best scored other player, or homing shell at its joint 10; null for none.
    virtual uCharacter* findScoredTargetOnline(uCharacter* shooter, uCharacter* weapon, f32 range,
                                               ZeVector3& point, f32& distance, s32& joint);
    /// The best scored enemy on the characters' line: distance, angle and lock-count scores, a bonus for the
    /// camera's own unit, a penalty out of sight; at least 1.0. Null for none.
    virtual uCharacter* findScoredTarget(uCharacter* shooter, uCharacter* weapon, f32 range, ZeVector3& point,
                                         f32& distance, s32& joint);
    /// Fires, charges or reloads weapon slot `slot` by its buttons; `force` fires outside the motion's
    /// fire window. Answers `kFireNone`, `kFireShot` or `kFireReload`.
    virtual u32 shootWeapon(uCharacter* character, u32 slot, bool force);
    /// A probe path `reach` long from 10 above the character, straight down and turned off steep faces:
    /// false once it meets a floor or a slope, true when it runs out or points no longer downward.
    virtual bool probeReach(uCharacter* character, f32 reach);
    virtual void resetZoom(uCharacter* character);
    virtual void zoomIn(uCharacter* character);
    virtual void zoomOut(uCharacter* character);
    virtual void setSpec(u32 bits) { mSpec = bits; }
    virtual u32 getSpec() const { return mSpec; }
    /// `mSpec` & `bit`, with the restricted bits off while the controlled character has `mStatus` bit 15.
    virtual bool isSpec(u32 bit) const;
    virtual u32 toggleSpec(u32 bits) { return mSpec ^= bits; }
    virtual bool isTrigger1() const { return isTrg(0x1); }
    /// Gesture 0 completed: its start direction turned by the camera yaw into `mPadDir`.
    virtual bool readGestureDir();
    /// The reload button of weapon side 0 or 1.
    virtual bool isReloadTrigger(u32 side) const;
    virtual bool isTrigger1Alt() const { return isTrg(0x1); }
    virtual bool isPdaTrigger() const { return isTrg(0x80000000); }
    virtual bool isTrigger8000000() const;
    bool isTrigger40000() const override;
    bool isTrigger20000() const override;
    bool isTrigger10000() const override;
    virtual bool isGesture6() const { return isGesture(6); }
    bool getQuickTurn(f32& angle, u32& frames) const override;
    virtual bool isGestureA(u32 index) const { return index < 3 && isGesture(7 + index); }
    virtual bool isGestureB(u32 index) const { return index < 3 && isGesture(10 + index); }
    virtual bool isGestureC(u32 index) const { return index < 3 && isGesture(13 + index); }
    /// Under match rule 3, whether player `plNo` is on the fox team.
    virtual bool isFoxTeam(u32 plNo) const;
    bool isLightKey() const override { return isTrg(kLightButton); }
    /// The end of player `plNo` and of the match with the controlled character: nothing.
    void onPlayerEnd(s32 plNo) override { (void)plNo; }
    virtual void onMatchEnd(uCharacter* character) { (void)character; }

    /// The abyss or lava view of player `plNo`'s camera controller for its falling character.
    static void startFallView(s32 plNo);

    static constexpr u32 kLightButton = 0x80;  // the pad bit the key assignments give the light

    f32 mCamDir = 0.0f;  // radians from +Z toward +X: the camera's target to the camera
    f32 mPadDir = 0.0f;  // radians: the left stick in the world
    u8 mCharDir = 0;
    u8 mCharDirOld = 0;
    bool mShootRange = false;
    u8 mAnchorInput = 0;
    f32 mAnchorTurnYaw = 0.0f;
    bool mEnergyEmptyMsg = false;
    u32 mSpec = 0;

    static f32 mAnalogTurnRange;

protected:
    /// A puppet's damage request of this frame applied once per request id.
    void applyDamageRequest(uCharacter* character);
    /// Kind `kind` at step `step` with the request (mode, action); false for a null character.
    bool startPlayerAction(uCharacter* character, u8 kind, u8 step, u8 mode, u8 action);
    bool isTrg(u32 bits) const;
    bool isOn(u32 bits) const;
    /// Gesture `index` of the key command completed this frame.
    bool isGesture(u32 index) const;
    /// The step of a control type: the button of type 0, the gesture of types 1 and 2; the button while
    /// keyboard and mouse are the input when `pcButton`.
    bool isStepTrigger(u32 button, u32 gesture, bool pcButton) const;
    /// The human's actions of the frame; true while one holds it.
    bool runHumanAction(uCharacter* character);
    /// The mech's actions of the frame.
    bool runRigantAction(uCharacter* character);
    /// A live use object within reach of `character`; null for none.
    static uOm8320* findUseObject(const uCharacter* character);
    /// A use object within reach: the human's use position and angle from it, the camera turned to the
    /// use angle and (2, 27) requested. True when one was taken.
    bool runUseObject(uCharacter* character);
    /// The spare weapon into slot 0, a held empty weapon dropped, the new slots sent.
    bool runWeaponChange(uCharacter* character);
    /// The anchor action: its opening by the anchor's hold, the swing with its collected input, the
    /// shots from the rope and the ways off it.
    bool runAnchor(uCharacter* character);
    bool runAnchorHold(uCharacter* character, uHuman* human, bool hooked);
    /// The fire, turn and release input of a busy swing, while the motion lets it in.
    void collectAnchorInput(uCharacter* character);
    /// The camera's change target re-aimed from its centre, the change position opposite.
    static void aimAnchorView();
    /// `mStatus` bit 21 cleared, (mode, action) requested, the action ended.
    bool endAnchor(uCharacter* character, u8 mode, u8 action);
    /// Requests (mode, action), ends the action and answers true.
    bool requestAndEnd(uCharacter* character, u8 mode, u8 action);
    /// The dig count of the character's target; 0 without one.
    static s32 digCount(const uCharacter* character);
    /// The dig and use steps: the opening `start`, the mashing while `goesOn` and `mActObjFlag` has
    /// `flagBit`, the close `end`.
    bool runMash(uCharacter* character, u8 start, u8 end, bool goesOn, u32 flagBit);
    bool runShot15(uCharacter* character);
    bool runHold(uCharacter* character);
    bool runShot17(uCharacter* character);
    /// Outside the routine's kinds: the hold or its release while the character holds.
    bool runHoldFallback(uCharacter* character);
    /// The score of a candidate at `point`, below 0 when it is out of range, out of the lock angle or under
    /// `bestScore` before the sight test; `sightAlways` tests the sight at every distance.
    f32 scoreCandidate(const uCharacter* shooter, const uWeapon& weapon, const cUnit* unit,
                       const ZeVector3& point, f32 range, f32 bestScore, bool sightAlways, f32 bonus) const;
    /// The reload request of `slot`; answers `kFireReload`.
    static u32 requestReload(uCharacter* character, u32 slot);
    /// The slot's charge level 0 and the weapon's charge cancelled.
    static void cancelWeaponCharge(uCharacter* character, uWeapon* weapon, u32 slot);
    /// The charge kind: the charge request while held, the shot on release.
    u32 runCharge(uCharacter* character, uWeapon* weapon, u32 slot, u32 mask);
    /// The trigger on an empty magazine: the reload, or the out-of-ammunition message.
    u32 runEmptyMagazine(uCharacter* character, uWeapon* weapon, u32 slot);
    /// The zoom triggers of a human's slot 0; elsewhere the change flag is only cleared.
    void runWeaponZoom(uCharacter* character, uWeapon* weapon, u32 slot);
    /// The left-stick air control and the human's air turn.
    void steerInAir(uCharacter* character, const cPlayer& local, const ZeVector3& stick);
};
