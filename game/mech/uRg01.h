#pragma once
// The cannon mech: a shoulder cannon that fires a beam, a laser sight, five swinging chains and six parts;
// it turns its body into the direction it walks.
#include "RigantModel.h"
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
    void setPart2Display(u8 state);
    void setPart1Display(u8 state);
    void setPart0Display(u8 state);
    void setPart4Display(u8 state);
    void setPart3Display(u8 state);

    // The per-model answers.
    u32 getPartsNum() const override { return kPartNum; }
    bool isArmourPartBroken() const override { return mIsPartsBreakEnd[2]; }
    bool hasBreakableParts() const override { return true; }
    bool hasDirectionalFlinchMotion() const override { return true; }
    bool isLegNodeKind(u32 node) const override { return node == 1 || node == 2 || node == 4 || node == 5; }
    bool isArmourNodeKind(u32 node) const override { return node >= 14 && node <= 16; }
    bool isCoreNodeKind(u32 node) const override { return node == 11; }
    bool isCoreBroken() const override { return mIsPartsBreakEnd[5]; }
    u32 getFootJointL() const override { return 15; }
    u32 getFootJointR() const override { return 6; }
    f32 getFootEffectScale() const override { return 100.0f; }
    u32 getSplashEffectId8() const override { return 0x05000182; }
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
    void updateModelTimer1() override;
    /// The beam from joint 20 toward the target: its end on the stage or 1500 away, its effect, the
    /// explosion shell beyond the end and its sound.
    void runSubAction1() override;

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
    ZeVector3 mBeamEnd;  // where the last beam ended

protected:
    static constexpr u16 kPilotSeat = 2128;
    static constexpr u8 kBeamShotBit = 1u << 7;

    /// `set` bound with `files`, then its constraint layout and its engine sound.
    bool bindClassSet(cResMan& set, const RigantModelFiles& files);
    /// Whether the model carries the option part's body (models 0x34 and 0x84).
    bool isOptionBody() const { return mId == 0x34 || mId == 0x84; }

private:
    void walkOrRun(bool run);
    /// The display bits `bits` (ending at 0xFF) shown or hidden.
    void showBits(const u8* bits, bool on);
};
