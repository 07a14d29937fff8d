#pragma once
// The decision maker a controller runs for its character once per frame.
#include "GameMath.h"
#include "ZeObject.h"
#include "ZeVector.h"
#include "cHit.h"
#include "cPathTrace.h"
#include "cThinkState.h"
#include "cUnit.h"

/// Defines the class record of a think `Name` under `Parent`: the "Unit" heap, class id `Id`, 32-byte
/// aligned; `_EX` with the record's `Flags`.
#define HV_THINK_DEFINE_EX(Name, Parent, Id, Flags)                                                          \
    constinit ZeClassRecord<Name> Name::sClassRecord{                                                        \
        #Name, &Parent::sClassRecord, ZeHeapSlot::Unit, Id, Flags, 32};                                      \
    static const ZeClassRegistration ZE_CONCAT(s##Name##Registration, __COUNTER__){Name::sClassRecord};
#define HV_THINK_DEFINE(Name, Parent, Id) HV_THINK_DEFINE_EX(Name, Parent, Id, 0)

class cThinkScript;
class uCharacter;
class uShellEffect;
class uShellModel;

class cThink : public ZeObject, public cThinkState {
    ZE_CLASS(cThink, ZeObject)
public:
    /// Indices of `mpTargetChar` and `mTargetDist`.
    enum Target : u8 {
        TargetPl,
        TargetNp,
        TargetHm,
        TargetGh,
        TargetRg,
        TargetRg2,
        TargetWp,
        TargetNum,
    };
    /// Bits of `mTargetBit`.
    enum TargetBit : u8 {
        TargetBitPl = 1,
        TargetBitNp = 2,
        TargetBitHm = 4,
        TargetBitGh = 8,
        TargetBitRg2 = 32,
    };
    /// Kinds of the action machine.
    enum ActKind : u8 {
        ActNone = 0,
        ActPickUp = 1,
        ActRide = 2,
        ActDismount = 3,
        ActLeaveRide = 4,
        ActKnockOff = 5,
        ActDig = 6,
        ActObject = 7,
        ActWeaponChange = 8,
        ActGiveWeapon = 19,
        ActPickUpSide = 20,
        ActSwapWeapon = 21,
    };
    static constexpr u32 kPuppetReplyNum = 16;
    static constexpr u32 kWeaponStateMessage = 29;
    static constexpr u16 kNoAction = 0xFFFF;
    static constexpr f32 kFarDist = 3.4028235e38f;
    static constexpr f32 kTargetSearchPeriod = 15.0f;
    /// `mStatus` bit of a character whose action runs.
    static constexpr u32 kStatusBusy = 1u << 8;
    // The cancel levels an action allows: bits of its motion sequence word.
    static constexpr u32 kCancelLv1 = 0x80000000;
    static constexpr u32 kCancelLv2 = 0x40000000;
    static constexpr u32 kCancelLv3 = 0x20000000;
    static constexpr u32 kCancelLv4 = 0x10000000;

    cThink();
    ~cThink() override = default;

    void registerProperties(ZePropertyList& list) override;

    /// Shot request `slot` with the character's shot-hold byte cleared.
    static void requestShotClear(uCharacter* character, u32 slot);
    /// The character's current action is `action` of mode `mode`.
    static bool inAction(const uCharacter* character, u8 mode, u8 action);
    /// Down level `level` as a down action: 0 for levels 0 to 3, 9 and 10, else the level itself.
    static u16 plainDown(s32 level);
    /// The main object's next random number; 0 without one.
    static u32 drawRandom();
    /// `v` turned by `radians` about the Y axis (+Z toward +X).
    static ZeVector3 turnY(const ZeVector3& v, f32 radians) { return turnVecY(v, radians); }

    /// Called once with the character before the first frame.
    virtual void onStart(uCharacter* character) { (void)character; }
    /// Decides the frame (null character: false); true while a reaction, hit stop or action holds it.
    virtual bool think(uCharacter* character);
    /// The late pass of the frame, after the characters moved.
    virtual void lateUpdate(uCharacter* character) { (void)character; }
    /// Releases what the think holds of `character` (may be null) before it is deleted.
    virtual void onEnd(uCharacter* character) { (void)character; }
    /// The local player's camera controller's fire-hit screen word; 0 without that controller.
    virtual u32 getFireHitScr() const;
    /// The aim elevation in radians.
    virtual f32 getAimPitch(uCharacter* character) {
        (void)character;
        return 0.0f;
    }
    /// Starts a damage or down reaction of a subclass; true when one was started.
    virtual bool handleReactions(uCharacter* character) {
        (void)character;
        return false;
    }
    /// The reaction to the character's hit; true when a reaction was requested.
    virtual bool onDamage(uCharacter* character);
    /// The reaction to the character's knock-down; true when a down action was requested.
    virtual bool onDown(uCharacter* character);
    /// The mode-3 action for `record` (null without an active one); `kNoAction` for none.
    virtual u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record);
    virtual u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
        return selectDamageAction(character, record);
    }
    virtual u16 getDefaultDownAction() { return 0; }
    virtual bool isForcedDamageAction(u16 action) { return action == 7 || action == 8; }
    virtual bool isForcedDownAction(u16 action) {
        (void)action;
        return false;
    }
    /// Whether the character goes down this frame; false for a null character.
    virtual bool shouldGoDown(uCharacter* character);
    /// Damage that always forces action 7: the lava flag.
    virtual bool isDamageLocked(uCharacter* character);
    /// A think-script condition: non-zero when it holds. The base answers 0x60000000 to 0x60000060.
    virtual u8 checkCondition(uCharacter* character, u32 code, s32 argument);
    /// A think-script command: non-zero when the script yields. The base answers 0x60000000 to 0x6000002E.
    virtual u8 execCommand(uCharacter* character, u32 code, s32 argument);
    /// The per-frame default of the best-target choice.
    virtual void resetTargetSelect() {
        mTargetBit = TargetBitPl | TargetBitNp;
        mTargetPrio = 0;
    }
    virtual bool tryActionObject(uCharacter* character);
    virtual bool tryPickUp(uCharacter* character, u32 slot);
    virtual bool startWeaponChange(uCharacter* character, u32 slotA, u32 slotB);
    /// Work ahead of the reactions; the answer is ignored.
    virtual bool preThink(uCharacter* character) {
        (void)character;
        return false;
    }
    /// The action machine's frame; true while an action runs.
    virtual bool runAction(uCharacter* character);
    /// Back to idle: step bytes, `mActFlag` and the kind cleared; answers false.
    virtual bool resetAction();

    /// Requests (mode, action) of `character` and marks the frame's request; false for a null character.
    bool requestAct(uCharacter* character, u8 mode, u8 action);
    /// The same, applied even when the pair is already running.
    bool requestActForce(uCharacter* character, u8 mode, u8 action);
    /// Refills the target table once the refresh timer has run out.
    void refreshTargets(uCharacter* character);
    /// Refills entry `kind` (low byte, 0..6) at once, with sight tests; `weaponSearch` is the weapon
    /// search's slot value.
    void refreshTargetOfKind(uCharacter* character, u32 kind, u32 weaponSearch);
    /// Clears the target, the ride and the target table's entries whose units are no longer live.
    void dropDeadLinks();
    /// The nearest allowed candidate, the preferred kind counting 0.7 of its distance; null for none.
    uCharacter* selectBestTarget() const;
    /// Records who knocked `character` down for the kill statistics: the attacker's player, unit code and
    /// weapon id, and the kills of an enemy counted by a player. Without a record, an enemy creature that
    /// fell is counted and the attacker cleared.
    void identifyAttacker(uCharacter* character, const cHit::DmgInfo* record);
    /// The weapon id of an effect-only projectile by its class and shell type, also into
    /// `mAttackerWeaponId`; 0 for none, with nothing stored.
    u32 classifyShellEffect(const uShellEffect* shell);
    /// The same for a model projectile.
    u32 classifyShellModel(const uShellModel* shell);
    /// The route point from a node of the character's path mesh, reachable from the node under it and
    /// chosen against `reference` by `mode`: 0 the nearest node nearer to it than the character, 1 the
    /// farthest node farther away, 2 the farthest node farther away and at least a quarter turn off the
    /// character's approach; `hiddenOnly` keeps nodes the static collision hides from it. Without a route
    /// search left in the frame the route point becomes a random neighbour and the answer is false.
    bool searchRoutePoint(uCharacter* character, u32 filter, const ZeVector3& reference, u32 mode,
                          bool hiddenOnly);
    /// When this think is an enemy's, its mode as `cThinkEnemy::setMode` sets it.
    void setEnemyMode(u8 mode);
    /// Boards `mpActionObject` (bit 12 of `mActObjFlag`) or a mech in reach; false without one or with a
    /// full post.
    bool tryBoard(uCharacter* character);
    /// Action kind 2: `character` (may be null) boards `mech`.
    bool startRide(uCharacter* character, uCharacter* mech);
    /// Action kind 3: the pilot leaves `mech`; false without a mech.
    bool startDismount(uCharacter* mech);
    /// Action kind 4: the pilot is put out of `mech` at once; false without a mech.
    bool startLeaveRide(uCharacter* mech);
    /// Action kind 5: the pilot is thrown out of the knocked-down `mech`.
    bool startKnockOff(uCharacter* mech);
    /// A live mech with the auto-dismount flag starts its dismount; true when it did.
    bool checkAutoDismount(uCharacter* character);
    /// Action message `kind`: the item kind and index of the weapons in slots 0, 1 and 7, (6, 255) for none.
    void sendWeaponState(uCharacter* character, u32 kind = kWeaponStateMessage);
    /// Action message 32: the mech's and the weapon's item kind and index, then the mount point.
    void sendWeaponMount(uCharacter* character, uCharacter* mech, uCharacter* weapon);

    u8 getRno(u32 index) const { return mRno[index & 3]; }
    u32 getRnoWord() const {
        return u32(mRno[0]) | u32(mRno[1]) << 8 | u32(mRno[2]) << 16 | u32(mRno[3]) << 24;
    }
    void setRnoWord(u32 word);

    bool mPuppetReply[kPuppetReplyNum] = {};
    u8 mRno[4] = {};  // step bytes of the action; byte 0 is the action machine's
    u8 mActFlag = 0;
    u16 mApproachSide = 0;
    s16 mTimer0 = 0;
    f32 mFTimer0 = 0.0f;
    uCharacter* mpCopilot = nullptr;  // not owned
    uCharacter* mpTarget = nullptr;   // not owned
    cUnit* mpActionObject = nullptr;  // the next interaction's object; not owned
    uCharacter* mpHandOverRide = nullptr;
    cUnit* mpHandOverWeapon = nullptr;
    uCharacter* mpTargetChar[TargetNum] = {};  // not owned
    cThinkScript* mpRunScript = nullptr;       // the runner whose program steps, while it steps; not owned
    f32 mTargetDist[TargetNum] = {kFarDist, kFarDist, kFarDist, kFarDist, kFarDist, kFarDist, kFarDist};
    u8 mTargetBit = 0;
    s8 mTargetPrio = -1;
    u8 mTargetBitEx = 0;
    u8 mGetWeaponMode = 0;
    u8 mLowCeilingFlag = 0;
    s32 mGetWeaponPoint = 0;
    f32 mTimeoutCnt = 0.0f;
    u32 mItemReply = 0;
    f32 mTargetSearchTimer = 0.0f;
    cPathTrace mPathTrace;

private:
    // The base conditions by family, `n` the code less 0x60000000: the action, the goal, the ground probes,
    // the held weapons and the stage hits (0x00-0x19); the target, the sight, the ranges and the stage hits
    // by mask (0x1A-0x2F); life, weapons, flags, environment, difficulty, modes and route searches
    // (0x30-0x60).
    u8 checkMoveCondition(uCharacter* character, u32 n, s32 argument);
    u8 checkTargetCondition(uCharacter* character, u32 n, s32 argument);
    u8 checkStateCondition(uCharacter* character, u32 n, s32 argument);
    // The base commands by family, `n` the code less 0x60000000: status, move vectors, targets, goals, route
    // points and route searches (0x00-0x1F); charges, shots, boarding, target picks, reloads, pick-ups, the
    // enemy mode and the mission and system flags (0x20-0x2E), which answer 1 where the think waits.
    void execMoveCommand(uCharacter* character, u32 n, s32 argument);
    u8 execActionCommand(uCharacter* character, u32 n, s32 argument);
    struct Reaction {
        f32 mMuteki = 1.0f;
        f32 mHitStop = 0.0f;
        f32 mHitBackTime = 0.0f;
        f32 mHitBackSpeed = 0.0f;
        ZeVector3 mHitVec;
    };
    static const cHit::DmgInfo* activeRecord(const uCharacter* character);
    static Reaction reactionOf(const cHit::DmgInfo* record);
    void startAction(u8 kind);
    /// Online: the weapon id of the first attack that reached the record's damage node.
    void classifyHitUnit(const uCharacter* character, const cHit::DmgInfo* record);
    /// Route search `index` of the codes (conditions 0x60000048 onwards); false without its reference.
    bool runRouteSearch(uCharacter* character, u32 index);
    /// The reply of the item manager; a pending one counts the time-out down and, when it runs out,
    /// becomes refused with a release posted.
    u32 takeReply(uCharacter* character);
    void startTimeout();
    bool runPickUp(uCharacter* character);
    bool runRide(uCharacter* character);
    bool runDismount(uCharacter* mech);
    bool runLeaveRide(uCharacter* mech);
    bool runKnockOff(uCharacter* mech);
    /// Kind 19: the human's slot-0 weapon onto the mech's mount.
    bool runGiveWeapon(uCharacter* character);
    /// Kind 21: the weapon on the mech's mount taken, the human's own given to the mech.
    bool runSwapWeapon(uCharacter* character);
    /// Step 0 of the hand-over kinds: waits while busy, then step 1 with the time-out started.
    bool waitNotBusy(uCharacter* character);
    /// The end of a request the reply did not grant: reply 3 withdraws it and ends the action, 4 and 5 end
    /// it; true while it is still pending.
    bool closeRequest(u32 reply);
    /// Step 0 of taking the pilot off `mech`: waits while the mech is busy, then step 1 with the pilot's drop
    /// posted; true once posted.
    bool postPilotDrop(uCharacter* mech);
    /// The last step of the hand-overs: the mech released and the hand-over fields cleared.
    void endHandOver(uCharacter* character);
    /// Detaches the pilot and puts it at the mech's seat, or lowered beside mechs 3, 19 and 83.
    void placePilot(uCharacter* mech, uCharacter* pilot, bool beside);
    void postVersus(u32 no, u32 unitCode) const;
    /// Invincibility, hit stop and hit-back after a reaction; `down` picks the knock-down's rules.
    void applyReaction(uCharacter* character, const cHit::DmgInfo* record, const Reaction& values, bool down);
};
