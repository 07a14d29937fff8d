#pragma once
// The cannon mech: a shoulder cannon that fires a beam, a laser sight, five swinging chains and six parts;
// it turns its body into the direction it walks.
#include "RigantModel.h"
#include "RigantOnline.h"
#include "cChain.h"

class uRg01 : public uRigant {
    ZE_CLASS(uRg01, uRigant)
public:
    static constexpr u32 kClassId = 0x02010000;
    static constexpr u32 kPartNum = 6;
    static constexpr u32 kChainNum = 5;
    static constexpr f32 kBeamRange = 1500.0f;
    static constexpr f32 kBeamInterval = 120.0f;
    static cResMan sResMan;

    uRg01();
    ~uRg01() override;

    static RigantModelFiles files();
    static bool requestResources();
    static bool requestExtraSets();
    static void releaseExtraSets();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    void setupModelParams() override;
    void init() override;
    /// The base's frame, then the engine sound.
    void update() override;
    void updateEngineSound();
    void stopEngineSound();

    // The part displays.
    virtual void setPart2Display(u8 state);
    virtual void setPart1Display(u8 state);
    virtual void setPart0Display(u8 state);
    virtual void setPart4Display(u8 state);
    virtual void setPart3Display(u8 state);

    // The per-model answers.
    u32 getPartsNum() const override { return kPartNum; }
    bool isArmourPartBroken() const override { return mIsPartsBreakEnd[2]; }
    bool hasBreakableParts() const override { return true; }
    bool hasDirectionalFlinchMotion() const override { return true; }
    bool isLegNodeKind(u32 node) const override { return node == 1 || node == 2 || node == 4 || node == 5; }
    bool isArmourNodeKind(u32 node) const override { return node >= 14 && node <= 16; }
    bool isCoreHit(u32 node) const override { return node == 11; }
    bool isCoreBroken() const override { return mIsPartsBreakEnd[5]; }
    u32 getFootJointL() const override { return 15; }
    u32 getFootJointR() const override { return 6; }
    f32 getFootEffectScale() const override { return 100.0f; }
    u32 getSplashEffectId8() const override { return mId == 0x84 ? 0x050001B5 : 0x05000182; }
    ZeVector3 getLaserSightStart() const { return mLaserSightStart; }
    ZeVector3 getLaserSightEnd() const { return mLaserSightEnd; }
    bool isLaserSightHidden() const { return mIsLaserSightHidden; }
    void getBoardingMotion(u16& motion, ZeVector3& offset, u32 sides) const override;
    u16 getPilotSeatMotion() const override { return kPilotSeat; }
    u16 getPilotExitMotion() const override { return 2130; }
    u16 getPilotEnterMotion() const override { return 2130; }
    u8 getCockpitJoint() const override { return 67; }
    u16 getRideWaitMotion() const override { return mRideWaitType == 2 ? 125 : 123; }
    u16 getAlightMotion() const override { return 115; }
    u16 getKneelMotion() const override { return 115; }
    u16 getStandUpMotion() const override { return mRideWaitType == 2 ? 127 : 116; }
    u16 getRideMotion5() const override { return 114; }
    const f32* getRideCheckTable() const override;
    const CameraViewParam* getCameraViewTable(u32& count) const override;
    s32 getRunMotion() const override { return 16; }
    s32 getEnemyLightEffectId() const override { return 0x05000197; }
    u32 getShockEffectId() const override { return 14; }
    s16 getRingJoint() const override { return 44; }
    s32 getBodyHitNode() const override { return 17; }
    bool hasSubAction1() const override { return (mShotReq & kBeamShotBit) != 0; }
    void clearSubAction1() override { mShotReq &= u8(~kBeamShotBit); }

    // The beam.
    /// The beam asked for: the shot bit, 120 more frames of interval, the key seed saved.
    void requestBeam();
    bool canFireBeam() const { return mBeamInterval <= 0.0f; }
    bool isSpecialReady() const override { return canFireBeam(); }
    void startSpecial() override { requestBeam(); }
    void updateModelTimer1() override;
    /// The beam from joint 20 toward the target: its end on the stage or 1500 away, its effect, the
    /// explosion shell beyond the end and its sound.
    void runSubAction1() override;

    // The laser sight and the cannon aim.
    /// The laser-sight unit of this mech on the effect line, then its first update.
    void createLaserSight() override;
    /// While stomping, both points on the mech, the end 5000 below, and the sight's synchro bit.
    void updateLaserSight() override;
    /// Joint 20 turned toward the aim (its height difference within -150..300), the other joints after it.
    void aimCannon();
    /// The cannon aim of a controlled, ridden, living mech, then the four joint look-at pairs.
    void afterTransform() override;

    // Parts.
    void resetParts() override;
    bool damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) override;
    void breakParts() override;
    void updateBrokenPartSmoke() override;
    void checkMovePartsBreak() override;
    void checkJumpPartsBreak() override;
    void checkDurabilityPartsBreak() override;
    void onStartUp() override;
    void onPublicReq0() override;
    void keepPilotedEffects() override;
    void setPartGroup(u32 side, bool on) override;

    // Actions and sounds.
    void actWalk() override;
    void actRun() override;
    void actBoard() override;
    void actKneel() override;
    void initRideWait() override;
    void playStandUpMotion() override;
    void startDeathMotion() override;
    bool startDirectionalFlinch(f32 a) override;
    void playModelSe(const ZeVector3& position) override;
    void updateEngineSe() override;
    void onZoomStart() override;
    void onZoomEnd() override;
    void stopZoomSe() override;
    void syncPilotMotion(uCharacter* pilot) override;

    // Fields.
    RigantEngineSe mEngine;  // its level is the published "mAccele"
    bool mIsLaserSightHidden = false;
    f32 mBeamInterval = 0.0f;
    ZeVector3 mLaserSightStart;
    ZeVector3 mLaserSightEnd;
    cChain2 mChain[kChainNum];

protected:
    static constexpr u16 kPilotSeat = 2128;
    static constexpr u8 kBeamShotBit = 1u << 7;
    static constexpr u32 kSynchroLaserSight = 1u << 28;  // the laser sight lives while set

    /// `set` bound with `files`, then its constraint layout and its engine sound.
    bool bindClassSet(cResMan& set, const RigantModelFiles& files);
    /// Whether the model carries the option part's body (models 0x34 and 0x84).
    bool isOptionBody() const { return mId == 0x34 || mId == 0x84; }

    /// The display bits `bits` (ending at 0xFF) shown or hidden.
    void showBits(const u8* bits, bool on);

private:
    void walkOrRun(bool run);
};

/// The cannon mech of four mounts, its boss gauge and damage-reaction timer, and its stage set-up.
class uRg30 : public uRg01 {
    ZE_CLASS(uRg30, uRg01)
public:
    static constexpr u32 kClassId = 0x02300000;
    static constexpr u32 kSpecialStage = 0x123;
    static constexpr f32 kReactionTime = 90.0f;
    static constexpr u32 kMomentReaction = 1u << 7;
    static cResMan sResMan;

    uRg30();
    ~uRg30() override;

    static RigantModelFiles files();
    static bool requestResources();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    void setupModelParams() override;
    /// The cannon's start; an enemy on the special stage gets its weapon table, a held jump and a long
    /// detection range, and keeps flag bit 30.
    void init() override;
    /// The damage handler; the reaction timer restarts at 90.
    void modeHandler3() override;
    /// The character's mode, then moment bit 7 raised while the reaction timer runs.
    void runMode() override;
    /// An enemy only shows the beam at its shot target.
    void runSubAction1() override;
    void startDeathMotion() override;
    /// The first weapon of model 0x4E, 0x42 or 0x41 in `character`'s slots takes its model's faster table.
    static bool applySpecialWeaponTable(uCharacter& character);
    void setBossGauge(bool on) { mIsBossGauge = on; }
    bool hasBossGauge() const override { return mIsBossGauge; }
    u32 getCollisionMask() const override;
    u32 getEyeJoint() const override { return 20; }
    s32 getRunMotion() const override { return 20; }
    u32 getShockEffectId() const override { return 15; }

    bool mIsBossGauge = false;
    f32 mHitReactionTimer = 0.0f;
};

/// The cannon mech with the option part: its own displays, ride motions and pieces, no chains.
class uRg34 : public uRg01 {
    ZE_CLASS(uRg34, uRg01)
public:
    static constexpr u32 kClassId = 0x02340000;
    static cResMan sResMan;

    uRg34();
    ~uRg34() override;

    static RigantModelFiles files();
    static bool requestResources();
    static bool requestExtraSets();
    static void releaseExtraSets();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    void setupModelParams() override;
    void init() override;
    void setPart2Display(u8 state) override;
    void setPart1Display(u8 state) override;
    void setPart0Display(u8 state) override;
    void setPart4Display(u8 state) override;
    void setPart3Display(u8 state) override;
    /// The displays to state 0 in the order 2, 1, 0, 3, 4.
    void resetParts() override;
    void playStandUpMotion() override;
    void setPartGroup(u32 side, bool on) override;
    u16 getRideWaitMotion() const override { return mRideWaitType == 2 ? 199 : 195; }
    u16 getAlightMotion() const override { return 194; }
    u16 getKneelMotion() const override { return 194; }
    u16 getStandUpMotion() const override { return mRideWaitType == 2 ? 200 : 196; }
    u16 getRideMotion5() const override { return 193; }
    s32 getEnemyLightEffectId() const override { return 0x05000194; }
    u32 getShockEffectId() const override { return 257; }
};

/// The online cannon mechs: the base's behaviour with their own files and the head and team lights.
#define RG01_ONLINE_VARIANT(Name, Base)                                                                      \
    class Name : public Base {                                                                               \
        ZE_CLASS(Name, Base)                                                                                 \
    public:                                                                                                  \
        static cResMan sResMan;                                                                              \
        static const RigantOnlineLights kLights;                                                             \
        Name();                                                                                              \
        ~Name() override;                                                                                    \
        static RigantModelFiles files();                                                                     \
        static bool requestResources();                                                                      \
        bool bindResources() override;                                                                       \
        void registerProperties(ZePropertyList& list) override;                                              \
        void requestLightOn() override { mOnline.requestLightOn(); }                                         \
        bool requestLightOff() override { return mOnline.requestLightOff(); }                                \
        void setTeamLightType(s8 type) override { mOnline.setTeamLightType(type); }                          \
        void updateOnline() override { mOnline.updateOnline(*this, kLights); }                               \
        void updateOnline2() override { mOnline.updateOnline2(*this, kLights); }                             \
        RigantOnline mOnline;                                                                                \
    };

RG01_ONLINE_VARIANT(uRg51, uRg01)
RG01_ONLINE_VARIANT(uRg80, uRg30)
RG01_ONLINE_VARIANT(uRg84, uRg34)

#undef RG01_ONLINE_VARIANT
