#pragma once
// The hostile creature: the fighter family of group 3, with its own parameter block, the damage tint of
// its body parts and the pad vibration of a player-controlled creature.
#include "GharlFiles.h"
#include "cCharParam.h"
#include "cHitParam.h"
#include "cResMan.h"
#include "sVelderMain.h"
#include "uFighter.h"

#include <initializer_list>

class uGharl : public uFighter {
    ZE_CLASS(uGharl, uFighter)
public:
    /// A light-map tint: a colour of 0 to 255 a channel and its factor.
    struct GhTint {
        f32 mRed = 255.0f;
        f32 mGreen = 255.0f;
        f32 mBlue = 255.0f;
        f32 mFactor = 1.0f;
    };
    /// One pad vibration: its kind, start and end strengths and frames.
    /// The effects and common sounds of a death, frozen or not: the start's (kinds 9 and 7, with their
    /// synchro flags) and the body's (kinds 10 and 8; the `At` ids when a position is given).
    struct DieEffects {
        u32 mFrozenStart, mFrozenStartFlags, mStart, mStartFlags;
        s32 mFrozenStartSe, mStartSe;
        u32 mFrozenBody, mFrozenBodyAt, mBody, mBodyAt;
        s32 mFrozenBodySe, mBodySe;
    };

    struct GhPadVibEntry {
        u8 mLevel;
        u16 mStart;
        u16 mEnd;
        u16 mTime;
    };
    /// The entries of a pad table.
    enum PadVib : u32 {
        PadVibFoot,
        PadVibJumpLanding,
        PadVibHighJumpLanding,
        PadVibStepLanding,
        PadVibFallLanding,
        PadVibAttackHit,
        kPadVibNum
    };
    static constexpr u32 kTintEntryMax = 64;  // entries the written mask covers
    static constexpr f32 kTintThreshold = 0.19999999f;
    static constexpr u32 kCharMaterial = 12;
    static constexpr u32 kStatusBusy = 1u << 8;  // the action runs; thinks request no other
    static constexpr f32 kJumpFall = -2.15f;     // the jump's gravity and starting speed
    static constexpr u32 kCommonSoundSlot = 3;
    static constexpr const char* kCommonBank = cGharlFiles::kCommonBank;
    static constexpr u32 kMomentReleased = 1u << 13;  // the chain's sets are released
    static constexpr u32 kNoJoint = 0xFF;             // a joint number no model maps
    static constexpr u32 kStageList = 1;              // the collision lists of the stage that the probes test

    // The members' shared motion attributes, sequence bits, flags and effect words.
    static constexpr u32 kAttrAction = Motion::AttrNoLoop;  // a motion that plays once
    static constexpr u32 kAttrHold = Motion::AttrHold;
    static constexpr u32 kAttrLoop = 1;
    static constexpr u32 kSeqAction = 1u << 0;
    static constexpr u32 kSeqHoming = 1u << 1;
    static constexpr u32 kSeqShoot = 1u << 16;
    static constexpr u32 kEventWord = 1;           // the motion-event bits among the sequence words
    static constexpr u32 kEventDown2Code = 4;      // the "EFC_DOWN2" ground code in the event table
    static constexpr u32 kGroundHit = 0x70000002;  // a ground effect that leaves no footprint
    static constexpr u32 kStatusFrozen = 1u << 6;
    static constexpr u32 kStatusPhase = 1u << 16;  // set by the step and landing phases
    static constexpr u32 kFlag0InLava = 1u << 13;
    static constexpr u32 kFlag0Radar = 1u << 31;
    static constexpr u32 kFlag1GetUp = 1u << 4;
    static constexpr u32 kFlag1Fall = 1u << 5;
    static constexpr u32 kSynchroShocked = 1u << 31;
    static constexpr u32 kWallContact = 1u << 2;      // of the screen adjuster's contact bits
    static constexpr u32 kShellStatusBit = 1u << 31;  // a shot of a controlled unit
    static constexpr u32 kAttackSpark =
        1u << 16;  // of the attack's flag word: a spark instead of the glance effect
    static constexpr u8 kBlastKind = 9;
    static constexpr u32 kEffectAttached = 0x80000000;
    static constexpr u32 kDieEffectFlags = 0x20000000;
    static constexpr u32 kOwnBank = 0;  // the member's sound slot
    static constexpr s32 kMagmaSe = 8;  // of the magma bank
    static constexpr f32 kTwoPi = 2.0f * kZePi;
    /// One step of a 4096-step turn in radians.
    static constexpr f32 kAngle12 = 2.0f * kZePi / 4096.0f;

    /// The main random generator's next value; 0 without a main object.
    static u32 nextRandom() { return sVelderMain::drawRandom(); }
    /// The same, 10 without a main object.
    static u32 nextRandomOr10() {
        sVelderMain* main = sVelderMain::getInstance();
        return main ? main->rand() : 10u;
    }
    /// The main random generator's next value in [0, 1); 0 without a main object.
    static f32 drawUnit() { return sVelderMain::drawRandomUnit(); }
    /// The same, 1 without a main object.
    static f32 drawUnitOr1() {
        sVelderMain* main = sVelderMain::getInstance();
        return main ? main->randomUnit() : 1.0f;
    }
    /// Sound slot `slot` of the unit's set; null without a set.
    static rSoundRequest* bankOf(const uCharacter& unit, u32 slot) {
        return unit.mpResMan ? unit.mpResMan->getSound(slot) : nullptr;
    }
    /// An attack record of the creatures' tables (no power decay).
    static constexpr cHitParamRecord attackRecord(s32 point, s16 shrink, s16 blown, s16 stop, s16 back,
                                                  f32 speed, s16 muteki, s16 critical, u64 attribute,
                                                  u32 destruction) {
        return cHitParamRecord::attack(point, shrink, blown, stop, back, speed, muteki, attribute,
                                       destruction, critical);
    }
    /// The turn by `angle` about the unit axis `axis`.
    static ZeQuaternion aboutAxis(const ZeVector3& axis, f32 angle) {
        const f32 s = std::sin(angle * 0.5f);
        return ZeQuaternion(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
    }
    /// `v` normalised; one shorter than the smallest length as it is.
    static ZeVector3 unitOrSame(const ZeVector3& v) { return length(v) >= kZeEpsilon ? normalize(v) : v; }
    /// `v` with its height dropped.
    static ZeVector3 horizontal(const ZeVector3& v) { return ZeVector3(v.x, 0.0f, v.z); }
    /// `v` turned by `q`.
    static ZeVector3 rotated(const ZeQuaternion& q, const ZeVector3& v) {
        return transformVector(v, quatToMatrix(q));
    }

    /// The parameter block in place, no tables, the creatures' physics material, the common set.
    uGharl();
    /// The common set released when the creature's chain took it, unless a member's destructor released
    /// the chain's sets already.
    ~uGharl() override;
    /// Once per unit (`kMomentReleased`): `release` when the chain took its loads, then the chain let go.
    void releaseChainOnce(void (*release)());
    /// A hit by an attack on a damage node: sound `se` of slot `bank` at the creature and spark `sparkId`.
    void playAttackHit(cHitTree::Node* node, u32 bank, s32 se, u32 sparkId);
    /// The start of a death: its effect, then its sound at the creature.
    void playDieStart(const DieEffects& row);
    /// The body's burst of a death toward `position` (none: in place): its effect, then its sound.
    void playDieBody(const DieEffects& row, const ZeVector3* position);
    /// A structure's burst: busy, effect `effect` with sound `ownSe` of the own slot and `weaponSe` of slot
    /// `weaponBank` at the creature; the end once `time` frames have passed.
    void burstThenEnd(u32 effect, s32 ownSe, u32 weaponBank, s32 weaponSe, f32 time);

    /// The parameter block `param` applied; the attack list of `attackNum` records from `attacks`.
    void applyParams(const cCharParamData* param, const cHitParamRecord* attacks, u32 attackNum) {
        applyCharParam(param);
        setAttackParams(attacks, attackNum);
    }

    /// The set every creature shares.
    static cResMan mResMan;
    /// The common creature resources into `mResMan`; false at the first failing step, having given back
    /// what the request took.
    static bool requestCommonResources();
    /// One load of `mResMan` dropped.
    static void releaseCommonResources();

    /// The common set again, then its sound slot 3 to the creature.
    bool bindResources() override;

    /// The fighter's pages, then "Gharl" with the tables as they stand now.
    void registerProperties(ZePropertyList& list) override;
    u8 getClassGroup() const override { return GroupCreature; }
    void addCoreDamage(s32 damage) override { mCoreDamageAcc += damage; }

    /// The tint of a life ratio: (255, c, c) at factor (2 - ratio) x 3, c growing from the threshold.
    static GhTint calcTint(f32 ratio);
    /// The same as a light-map scale: (factor, c x factor / 255, c x factor / 255).
    static ZeVector3 calcTintScale(f32 ratio);
    /// The pad table of a player-controlled creature of number `id`: its own for A1 to A4, else table 0.
    static const GhPadVibEntry* getPadVibTable(u8 id);

    /// Takes `table` of `count` entries, every entry white at factor 1; the written mask stays.
    void setLightMapScaleTable(GhTint* table, u32 count);
    /// Writes entry n and marks it; nothing while dying or dead, without a table or past its count.
    void setLightMapScale(u32 n, f32 red, f32 green, f32 blue, f32 factor);
    /// Entry n takes the tint of a life ratio.
    void setPartTint(u32 n, f32 ratio);
    /// Entry n white at factor 3.
    void resetPartTint(u32 n);
    bool isLightMapEntrySet(u32 n) const;
    /// `mStatus` bit 2, 3 or 4.
    bool isDyingOrDead() const { return (mStatus & (StatusDissolving | StatusDead | StatusBodyHidden)) != 0; }
    /// True when part `part` has a break request, which is then taken off.
    bool takePartsBreakRequest(u32 part) {
        if (!mIsPartsBreakReq[part])
            return false;
        mIsPartsBreakReq[part] = false;
        return true;
    }
    /// `mLife` over `mLifeMax`; 0 without a maximum.
    f32 getLifeRatio() const { return mLifeMax > 0.0f ? mLife / mLifeMax : 0.0f; }
    /// Part `part`'s life over its maximum; 0 without a maximum.
    f32 getPartLifeRatio(u32 part) const {
        const s32 most = getPartsLifeMax(part);
        return most > 0 ? f32(getPartsLife(part)) / f32(most) : 0.0f;
    }
    /// The death fade of one update: the model's light-map scale 1 lower, weak entries black, the others'
    /// factors 1 lower; false when the creature is not dying or dead.
    bool fadeLightMap();

    /// Size k = the main random number mod 3 (1 with fixed random values), its base size by `mId` and the
    /// scale rules of the numbers with their own.
    void setRandomSize();

    /// The grade of a hit effect: |scale| x the block's weight, at most 32767, over 0 to 255; 0 without a
    /// block.
    u8 getHitEffectStrength() const;
    /// The graded hit effect of type 0-2 at the contact of hit node `n`, attached to the creature at the
    /// node's first joint and facing back along the contact normal; the world point to `outPoint`. False
    /// for a missing node, a node without a shape or damage record, or one without a joint.
    bool spawnHitEffect(s32 n, u32 type, ZeVector3* outPoint = nullptr);
    using uCharacter::spawnHitEffect;
    /// General effect 39, or 40 for a node of material bits 0x70, at the contact of hit node `n`, unowned.
    bool spawnHitSmoke(s32 n, ZeVector3* outPoint = nullptr);
    /// The effects of a hit on node `node` (index `n`): on a soft node the hit smoke and the type-2 hit
    /// effect, on any other attack hit effect 42 and the type-1 hit effect.
    void spawnNodeHitEffects(cHitTree::Node* node, s32 n, bool isSoft);
    /// The energy the damage since the last drop is worth (`mCoreDamageAcc` / life x energy, at most the
    /// energy left) as four pick-ups thrown back from a core node's contact, then taken from the creature
    /// with the type-1 hit effect; with user word 11 set nothing is dropped but the energy still goes. A
    /// refused spawn keeps the energy and the accumulator. False for a null record or a node that is no
    /// core node.
    bool dropCoreEnergy(const cHit::DmgInfo* record);
    /// `amount` of energy thrown from the record's node as four pick-ups (not with user word 11) and taken
    /// from the creature.
    bool dropEnergyAt(const cHit::DmgInfo* record, s16 amount);

    /// The part's tint entry (colour x factor / 255) once written, else the model's light-map scale.
    ZeVector3 getMaterialLightMapScale(u32 part) const override;
    /// The character's set-up, then the territory and patrol area from user words 0 and 1 above 100 (not
    /// for the generators 0x0D and 0x0E), the jump's fall and, for a player's creature, its pad table and
    /// turn speed.
    void initRoutine() override;
    /// The creature's own set-up (`uGharl::initRoutine`), then the update routine.
    void startRoutine();
    /// The first step of every member's update: the death fade, status bit 16 cleared, motion layer 0
    /// held while status bit 26 is set, and for the local player's creature the camera controller's
    /// creature mode while in mode 1.
    void update() override;
    /// The character's handling, then the "ATTACK HIT" vibration of a player's creature.
    void onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) override;

    // The common action routines of actions 240-246.
    void act240() override { actTurn(); }
    void act241() override { actWalk(); }
    void act242() override { actRun(); }
    /// Turning (1 or 2) toward `mTargetPos` while not facing it, else standing (0) without root motion;
    /// a step tick every 12 frames; the turn's answer.
    virtual bool actTurn();
    /// Walking (3-6) or running (7-10) by `mMoveVec`, a step tick every 9 or 6 frames, turning toward
    /// `mTargetPos` unless `mUCharFlag0` bit 17 is set.
    virtual void actWalk() { moveAction(false); }
    virtual void actRun() { moveAction(true); }
    /// A gait's step.
    virtual void onStepTick() {}
    void act243() override { actJump(); }
    void act244() override { actHighJump(); }
    void act245() override { actFall(); }
    void act246() override { actStep(); }
    /// Crouch (11), rise (12) at 70, top (13), falling (14) and, from step 4 on, the landing (15) with
    /// pad entry 1 and the player's camera shake.
    virtual void actJump() { jumpAction(false); }
    /// The same with motions 16-20, at 105 and pad entry 2.
    virtual void actHighJump() { jumpAction(true); }
    /// Falling (14) and the landing (15) with pad entry 4.
    virtual void actFall();
    /// A step of motion 21-24 by `mMoveVec`.
    virtual void actStep();
    /// A foot's touch: the "FOOT" vibration unless a jump or fall is requested.
    void onFootContact(u32 kind) override;
    // The water probes' effects.
    u32 getSplashEnterId0() const override { return 0x4000105; }
    u32 getSplashEnterId1() const override { return 0x4000106; }
    u32 getSplashStayId0() const override { return 0x4000107; }
    u32 getSplashStayId1() const override { return 0x4000108; }
    u32 getSplashFallId() const override { return 0x4000104; }
    u32 getSplashRiseId() const override { return 0x4000113; }
    /// General effect 47 attached at joint 0 when the model maps it, then synchro bit 31.
    void onShock() override;
    /// General effects `ids` attached to the creature (synchro word `kEffectAttached`).
    void requestAttachedEffects(std::initializer_list<u32> ids);
    /// Mode 3: action 7 `onAction7A`, 21 `jumpSequenceA`, 22 `jumpSequenceB`; other actions nothing.
    void modeHandler3() override;
    /// The die mode: action 7 `onAction7B`; action 11 the water death, then status bit 8 and `end`.
    void modeHandler4() override;
    /// Thrown up (motions 25-27), the landing (28) and getting up (29).
    virtual void jumpSequenceA() { throwSequence(false); }
    /// The same under an electric shock; getting up waits for the shock to end.
    virtual void jumpSequenceB() { throwSequence(true); }
    /// The water death of 30 frames with its splash over water of abyss type 255; true once it is over.
    virtual bool sinkIntoWater();
    /// The landing's effect by water, lava or floor, then the two feet's ground effects.
    void spawnLandingEffects();
    /// The lava's effect and sound, then each mapped foot's take-off effect by the water.
    void spawnTakeoffEffects();
    /// While standing in lava, effect `effect` of the lava's material and the magma step sound at the
    /// lava point.
    void spawnLavaStepEffect(u32 effect);
    // The feet of the landing and take-off effects; no joint in the base.
    virtual u32 getFootJointL() const { return kNoJoint; }
    virtual u32 getFootJointR() const { return kNoJoint; }
    /// The footstep's ground effect of kind `kind`: 0x4000120 deep under water, else 0x4000039 for kind 0
    /// and 0x400003A for kind 1; none for other kinds.
    s32 getDownEffectId(u32 kind) const override;
    /// A foot contact's effect: 0x4000033 for contact word 0, 0x4000034 for 1; none for others.
    s32 getEffectId(u32 kind) const override { return kind == 0 ? 0x4000033 : kind == 1 ? 0x4000034 : -1; }
    /// The position lies deep under water.
    bool isDeepUnderWater() const;
    /// Parameter `n` of the motion-event table of layer 0's motion; 0 without a motion or past the table.
    u32 getMotionEventParam(u32 n) const;
    // The contact priority: the core nodes win it, always for the large creatures.
    bool isPriorityNode(u32 index) const override { return isCoreHit(index); }
    bool prefersPriorityNodes() const override { return countsBossDefeat(); }

    /// Called with the active damage record before the think's damage reaction.
    virtual void onDamageRecord(const cHit::DmgInfo* record) { (void)record; }
    /// Mode 3's action 7: the busy bit cleared.
    virtual void onAction7A() { mStatus &= ~kStatusBusy; }
    /// The die mode's action 7: the busy bit cleared.
    virtual void onAction7B() { mStatus &= ~kStatusBusy; }
    /// Common sound kind 1-14 attached to `joint` of `unit`, with sound parameter 14 set unless `param` is
    /// -1; other kinds play nothing.
    virtual void playCommonSeAt(u32 kind, uCoord* unit, s32 joint, f32 param);
    /// Common sound kind 1-14 at `position`; other kinds play nothing.
    virtual void playCommonSe(u32 kind, const ZeVector3& position);
    // The fixed common sounds, attached to the creature.
    virtual void playCommonSeA() { playFixedCommonSe(0); }
    virtual void playCommonSeB() { playFixedCommonSe(0); }
    virtual void playCommonSeC() { playFixedCommonSe(4); }
    virtual void playCommonSeD() { playFixedCommonSe(4); }
    virtual void playCommonSeE() { playFixedCommonSe(5); }
    virtual void playCommonSeF() { playFixedCommonSe(4); }
    virtual void playCommonSeG() { playFixedCommonSe(7); }
    virtual void playCommonSeH() { playFixedCommonSe(8); }
    virtual void playCommonSeI() { playFixedCommonSe(10); }
    virtual void playCommonSeJ() { playFixedCommonSe(11); }
    virtual void playCommonSeK() { playFixedCommonSe(13); }
    virtual void playCommonSeL() { playFixedCommonSe(14); }
    virtual void playCommonSeM() { playFixedCommonSe(16); }
    virtual void playCommonSeN() { playFixedCommonSe(17); }
    virtual void playCommonSeO() { playFixedCommonSe(19); }
    virtual void playCommonSeP() { playFixedCommonSe(20); }
    virtual f32 getCoreDropSpeed() const { return 10.0f; }
    /// Entry k of the pad table for a player's creature; nothing without a table or for a time of 0.
    virtual void requestPadVibEntry(u32 k);
    /// The member's motion number of a common one (0-29).
    virtual u16 getMotionNo(u16 n) const { return n; }
    virtual u32 getLavaEffectId() const { return 0x4000162; }

    /// Life per frame on lava: -150.
    f32 getLavaDamage() const override { return -150.0f; }
    /// Half the time in online play.
    void setDownTimer(f32 time) override;
    /// 0x6000 in online play, else 0x18F400.
    u32 getCollisionMask() const override;
    /// False while `mStatus` bit 15 is set, or for a player's creature in mode 1.
    bool allowCameraControl() const override;
    /// `mSynchroFlag` bit 29 while dying or dead (`mStatus` bit 2 or 3) and not hidden (bit 4).
    void syncDeathState() override;

    /// Common motion `n` through the member's table on layer 0.
    void startCommonMotion(u16 n, f32 blend, u32 attr);
    bool isMotionEnded() const;
    /// Busy from here on, at step `next`.
    void enterBusy(u8 next) {
        mStatus |= kStatusBusy;
        mRno3 = next;
    }
    /// Once the motion has ended: no longer busy, and step `next`.
    void endWithMotion(u8 next);
    /// Once the motion has ended: no longer busy.
    void endBusyWithMotion() {
        if (isMotionEnded())
            mStatus &= ~kStatusBusy;
    }
    /// Timer 0 one frame down; once it runs out, the busy bit cleared.
    void endBusyAfterTimer0() {
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f)
            mStatus &= ~kStatusBusy;
    }
    /// Timer 0 one frame down; once it runs out, the end.
    void endAfterTimer0() {
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f)
            end();
    }
    /// A player's creature shocked, then busy at step 1.
    void enterElectricBusy() {
        if (mControlStatus == ControlPlayer)
            startElectric();
        enterBusy(1);
    }
    /// The busy bit cleared once the shock is over.
    void endBusyWithElectric() {
        if (!(mUCharFlag0 & Flag0Electric))
            mStatus &= ~kStatusBusy;
    }
    /// Once `mFTimer0` runs out or the motion ends: the lava roll is over (step 2), out of the lava.
    void endLavaRoll();
    void throwSequence(bool isShocked);
    void jumpAction(bool isHigh);
    void moveAction(bool isRun);
    bool isPlaying(u16 n) const;
    /// `mStepTimer` on by the frame step; `onStepTick` once it reaches `interval`.
    void tickStep(f32 interval);
    /// Motion `first` to `first` + 3 by the direction of `mMoveVec`.
    u16 directionalMotion(u16 first) const;
    void turnWhileAirborne();

    /// Sound slot 3 of the creature's set.
    rSoundRequest* getCommonSeBank() const;
    /// Request `no` of the common bank attached to the creature.
    void playFixedCommonSe(s32 no);
    /// Request `no` of the common bank at `position`.
    void playFixedCommonSe(s32 no, const ZeVector3& position);
    /// Request `no` of the own bank (slot 0) at `position`.
    void playFixedOwnSe(s32 no, const ZeVector3& position);

    cCharParam mCharParam;
    const GhPadVibEntry* mpGhPadVib = nullptr;  // six entries; static data
    GhTint* mpGhLightMapScale = nullptr;        // owned by the member class
    f32 mStepTimer = 0.0f;
    u32 mGhLightMapScaleNum = 0;
    s32 mCoreDamageAcc = 0;           // damage taken since the last core-energy drop
    u32 mLightMapScaleMaterialU = 0;  // written entries 0-31
    u32 mLightMapScaleMaterialD = 0;  // written entries 32-63
    ZeVector3 mKeptSpd;               // the speed a jump's crouch holds back
    bool mIsChainHeld = false;        // the resource chain took its loads; the destructors give them back
};
