#pragma once
// The generator boss of model 1A: a stationary core that raises its two arms, breeds creatures from two
// mouths that shrink, break and grow back, fires volleys and opens its weak core while its motion says so.
#include "GharlModel.h"
#include "cHitParam.h"
#include "cObjSetRecord.h"
#include "uGh1B.h"

#include <array>

class uGh1A : public uGharl {
    ZE_CLASS(uGh1A, uGharl)
public:
    static constexpr u32 kArmNum = 2;
    static constexpr u32 kLauncherNum = 2;
    static constexpr u32 kBreedSlotNum = 4;
    static constexpr u32 kPathNum = 5;
    static constexpr u32 kPathPointMax = 24;
    static constexpr u32 kTintNum = 10;
    static constexpr u32 kEffectNum = 20;
    static constexpr u32 kSeqCoreOn = 1u << 0;  // "CORE ON" of the motion sequence
    static constexpr u32 kPartNum = 2;
    static constexpr u32 kShotJoint = 24;
    static constexpr u32 kLauncherJoint[kLauncherNum] = {27, 28};
    static constexpr u32 kCoreNode = 17, kCoverNode = 13, kFirstMouthNode = 14;
    static constexpr u32 kFirstMouthPart = 12, kFirstStumpPart = 10;  // model parts
    static constexpr u8 kCoreKind = 17, kFirstMouthKind = 14;         // hit part kinds
    static constexpr f32 kMouthBrokenTime = 1500.0f;
    static constexpr f32 kMouthRegrowTime = 30.0f;
    static constexpr f32 kMouthBreakTime = 15.0f;
    static constexpr f32 kMouthSizeMin = 0.3f;
    static constexpr u32 kBredGh05Max[kArmNum + 1] = {3, 2, 1};  // by live arms
    static constexpr s32 kBgmNo = 85;
    static constexpr f32 kBgmFade = 10.0f;

    /// The mouths' states.
    enum Mouth : u32 { MouthWhole, MouthBreaking, MouthBroken, MouthRegrowing };
    /// What `breed` makes.
    enum Breed : u32 { BreedGh01, BreedGh05, BreedGh25, kBreedNum };
    /// One launch-path command.
    struct PathPoint {
        s32 mCommand;  // 0 steer to the point, 1 steer to the target and end, -1 end
        ZeVector3 mOffset;
    };
    /// One breeding slot of a launcher: the bred creature steered along its path.
    struct BreedSlot {
        uCharacter* mpUnit = nullptr;  // not owned
        u32 mPath = 0;
        f32 mTime = 0.0f;
        u32 mStep = 0;
    };

    static const GharlModelFiles sFiles;
    static const std::array<u32, kEffectNum> sEffectIds;
    static const cCharParamData sParam;
    static const cHitParamRecord sAttack[2];
    static const cObjSetRecord sArmRecord[kArmNum];
    static const cObjSetRecord sBreedRecord[kBreedNum];
    static const cObjSetRecord sRemainsRecord;
    static const PathPoint sPath[kPathNum][kPathPointMax];
    static cResMan sResMan;

    uGh1A();
    ~uGh1A() override;

    static bool requestResources() { return gharl_model::requestResources(sResMan, sFiles); }
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan, sFiles); }
    void registerProperties(ZePropertyList& list) override;
    /// "CORE ON" in place of the first free name.
    void getMotSeqNames(MotSeqName (&sequence)[kMotSeqNameNum],
                        MotSeqName (&event)[kMotSeqNameNum]) const override;

    void initRoutine() override;
    void update() override;
    /// The arms' state, the layer-1 reaction and the bred creatures stepped along their paths.
    void updateCollision() override;
    /// Then the mouths scaled.
    void updateWorldMatrix() override;
    void modeAction() override;
    void modeHandler1() override;
    void modeHandler3() override;
    void modeHandler4() override;

    /// Kinds 14 and 15 go to the mouths, kind 17 passes, the others are refused.
    bool damagePartHook(u32 kind, s32 damage, u32 flags, u32 flags2) override;
    /// The mouths spare the body.
    s32 getBodyDamage(u32 kind, s32 damage) const override;
    /// 1.3 times while down.
    s32 filterDamageByNode(s32 damage, u32 node, const cHitParam& record) override;
    s16 filterShrink(s16 value, u32 node, const cHitParam& record) override;
    /// Only for the core.
    s16 filterBlown(s16 value, u32 node, const cHitParam& record) override;
    bool isPartHit(u32 kind) const override;
    bool isCoreHit(u32 node) const override { return node == kCoreKind; }
    static bool isMouthKind(u32 kind) { return kind == kFirstMouthKind || kind == kFirstMouthKind + 1u; }
    u32 getPartsNum() const override { return kPartNum; }
    bool hasBreakableParts() const override { return true; }
    bool isCockpitChar() const override { return true; }
    bool countsBossDefeat() const override { return true; }
    u32 getFootJointL() const override { return 8; }
    u32 getFootJointR() const override { return 4; }
    f32 getFootEffectScale() const override { return 100.0f; }
    f32 getDownEffectRange() const override { return 200.0f; }
    bool acceptsHitBack() const override { return false; }
    f32 getDieFadeValueCarbon() const override { return 3.0f; }
    void breakParts() override;
    void onHit(cHitTree::Node* node) override;
    void onDieStart() override;
    void onDieBody(const ZeVector3* direction) override;

    /// Arms that exist and are not dying.
    u32 countLiveArms() const { return u32(mIsArmAlive[0]) + u32(mIsArmAlive[1]); }
    /// -1 with no arm while the target is high; else the arm on the target's side into `arm` and its
    /// state: 2 missing or dying, 1 in mode 3, 0 busy, 3 idle, -1 otherwise.
    s32 classifyTargetArm(uGh1B** arm) const;
    /// Arm `i` from its record; false when nothing was made.
    bool spawnArm(u32 i);
    /// One creature of `kind` from launcher joint `launcher`; null when the mouth, the caps or the spawn
    /// refuse.
    uCharacter* breed(u32 kind, u32 launcher);
    /// Mode 0 a lobbed shot toward `aim`, mode 1 a burst at the ground under it; from joint 24 at
    /// `offset`.
    void fireShot(u32 mode, const ZeVector3& aim, const ZeVector3& offset);
    /// The volley's current shot by `mBulletType`.
    void fireVolleyShot();
    /// The volley's aim of shot `mBulletIndex` by `mBulletType`.
    ZeVector3 getVolleyAim() const;
    /// Stores a bred creature in launcher `launcher`'s next free slot; false when all four hold one.
    bool storeBred(u32 launcher, uCharacter* unit, u32 path);
    /// Whether launcher `launcher`'s mouth shows.
    bool isMouthShown(u32 launcher) const;

    s32 mGenerationGh01Num = 0;  // bred winged creatures still alive
    s32 mGenerationGh01MaxNum = 12;
    s32 mGenerationGh05Num = 0;  // bred walkers still alive
    s32 mGenerationGh05MaxNum = 3;
    u32 mActiveGeneratorNum = 2;
    uGh1B* mpArm[kArmNum] = {};  // not owned
    u32 mBulletType = 0;
    u32 mBulletNum = 8;
    f32 mBulletRange = 1600.0f;
    u32 mGh01Type = 0;  // launch path of bred winged creatures
    bool mIsCore = false;

    BreedSlot mBreedSlots[kLauncherNum][kBreedSlotNum];
    u8 mIsArmAlive[kArmNum] = {};
    u8 mWasArmAlive[kArmNum] = {};
    u32 mMouthState[kLauncherNum] = {};
    f32 mMouthTimer[kLauncherNum] = {};
    u32 mBulletIndex = 0;
    u32 mFadeEffectBits = 0;
    f32 mBodyFade = 1.0f;
    u32 mBgmState = 0;
    f32 mCoreOpenTimer = 0.0f;
    u32 mBredNum = 0;  // this breeding action's count
    u32 mLauncher = 0;
    GhTint mGhTint[kTintNum];

protected:
    void start() override;

private:
    void forgetDeadUnits();
    void updateArms();
    void updateReaction();
    void stepLaunchPaths();
    void scaleMouth(u32 i);
    void updateMusic();
    void actRise();
    void actVolley();
    void actGroundShot();
    void actBreedGh01();
    void actCollapse();
    void actDissolve(bool withFade);
    void playOwnSe(s32 no, const ZeVector3& at);
    void playOwnSeJoint(s32 no, u32 joint);
    bool isCoreOn() const;
};
