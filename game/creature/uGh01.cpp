/*
 * Sets up and runs a uGharl unit that shows one of its wing parts at a time and may belong to a
 * generator. One static resource manager and one set of file names, parameters and attack records
 * are shared by all instances and attached in the constructor; initRoutine then starts the motion,
 * the glow and the size. After that, move runs the base class and steps the wings, while
 * updateCollision keeps the generator's position and lowers its count once the unit is gone. The
 * setTarget methods each write a random goal to mTargetPoint.
 */
#include "uGh01.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "cHitParam.h"
#include "cMissionStage.h"
#include "cPlayer.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "uCtrlCamera.h"
#include "uCtrlPlayer.h"
#include "uGh0D.h"
#include "uGh1A.h"

#include <cmath>

ZE_CLASS_DEFINE_EX(uGh01, uGharl, Unit, 0x03010000, 0)

namespace {

constexpr u32 kSynchroWing = 1u << 1;
constexpr u64 kHarmlessAttribute = 0x0010;

constexpr u32 kGh01EffectIds[uGh01::kEffectNum] = {
    0x500000D, 0x40000FD, 0x2,       0x0,       0x38,      0x39,      0x3A,      0x4000138,
    0x400013B, 0x400004E, 0x400004C, 0x400004F, 0x400004D, 0x9000000, 0x7000006, 0x9000001,
    0x7000007, 0x800000C, 0xA000000, 0xA000001, 0x800000D, 0xA000002, 0x800000E};
constexpr auto kGh01Effects = packEffectIds(kGh01EffectIds);
constexpr u32 kGh01GlowEffect = 0x500000D;
constexpr u8 kAreaDrawLow = 1u << 2;
constexpr f32 kMotionBlurLimite = 50.0f;

// Designated initializers must follow the order in which the struct declares its members, and a
// member left out takes its default.
cCharParamData makeGh01Param() {
    return gharl_model::paramRecord({.mLifeMax = 35,
                                     .mEnergyMax = 10,
                                     .mWeight = 1,
                                     .mAnchorReaction = 1,
                                     .mDestructionLevel = 0x04017F77,
                                     .mShrinkPointMax = 10,
                                     .mShrinkPointRecover = 1,
                                     .mBlownPointMax = 50,
                                     .mBlownPointRecover = 50,
                                     .mAttackRange = {7000, 10000, 11000},
                                     .mViewRange = 12000,
                                     .mViewAngle = 0x600,
                                     .mDetectionRange = 11000,
                                     .mLostTimeLimit = 240,
                                     .mCoreHitEnergyValue = 10,
                                     .mDieEnergyValue = 5,
                                     .mFearValue = 10,
                                     .mFearLimit = 100,
                                     .mTerritory = 20000,
                                     .mHearingRange = 10000,
                                     .mPatrolArea = 2000,
                                     .mCoreRatio = {150, 150, 150},
                                     .mDefeatScore = 5,
                                     .mSecondScore = 5});
}

cHitParamRecord makeGh01Attack() { return uGharl::attackRecord(80, 100, 50, 3, 5, 3.0f, 5, 0, 0x800, 0x10); }

}  // namespace

cResMan uGh01::sResMan;
// Keeps a pointer into kGh01Effects, so that table must have static storage.
const GharlModelFiles uGh01::sFiles = {0,
                                       "model\\gh\\gh01\\gh01",
                                       "motion\\gh\\gh01\\gh01",
                                       "collision\\gh\\gh01\\gh01",
                                       "GH\\GH_0100\\GH_0100",
                                       kGh01Effects.data(),
                                       u32(kGh01Effects.size()),
                                       nullptr,
                                       nullptr,
                                       0};
const cCharParamData uGh01::sParam = makeGh01Param();
const cHitParamRecord uGh01::sAttack[kAttackNum] = {makeGh01Attack(), makeGh01Attack()};

uGh01::uGh01() {
    mpResMan = &sResMan;
    // Gives each unit its own pace, for example 1.3 for a draw of 0.5. initRoutine multiplies the
    // motion speed by it, so units started together drift out of step.
    mIndividualSpeed = 0.8f + drawUnit();
    mScrAdj.setup(125.0f, 1.0f, ZeVector3(0.0f, -125.0f, -75.0f), getCollisionMask(), 1);
    setBlendNum(1);
    applyParams(&sParam, sAttack, kAttackNum);
    mJump.mRno = cJump::PhaseOff;
    mUCharFlag0 &= ~Flag0NearFade;
    mUCharFlag0 |= Flag0NoCull;
    getRenderInfo().mMotionBlurLimite = kMotionBlurLimite;
}

// The resources are static and shared, so the destructor goes through the "once" helper, not the
// plain release.
uGh01::~uGh01() { gharl_model::releaseResourcesOnce(*this, sResMan, sFiles); }

void uGh01::releaseResources() { gharl_model::releaseResources(sResMan, sFiles); }

void uGh01::initRoutine() {
    const sVelderMain* main = sVelderMain::getInstance();
    // In the benchmark on this stage the unit is killed before any setup, so no motion or glow is
    // started.
    if (main && (main->mSystemFlag & sVelderMain::SystemBenchmark) &&
        cMissionStage::getStageNo() == kStageFixedKill) {
        kill();
        return;
    }
    startRoutine();
    uModel::setMotion(0, 0, 0.0f, 0.0f, mIndividualSpeed * mBaseMotSpd, 0);
    // These two kinds are set to a life of 1 in place of the life in the shared parameters.
    if (mKind == 16 || mKind == 17)
        mLife = 1.0f;
    setTrans(false);
    sleepMembers();
    // The glow is requested with kSynchroWing, the flag set just below and again by move on each
    // frame the unit is not dead.
    if (sVelderEffect* fx = sVelderEffect::getInstance())
        fx->requestEffectKind5(kGh01GlowEffect, nullptr, nullptr, this, 0, kSynchroWing, 0, 0, -1);
    setSynchroFlag(kSynchroWing);
    setRandomSize();
    // The complement is computed as an int, so the cast cuts it back to 0xFB, which clears bit 2
    // alone.
    mDrawPassReq &= u8(~kAreaDrawLow);
}

void uGh01::onShock() {
    // 57 and 58 are 0x39 and 0x3A, both listed in kGh01EffectIds.
    requestAttachedEffects({57, 58});
    mSynchroFlag |= kSynchroShocked;
}

void uGh01::registerProperties(ZePropertyList& list) {
    uGharl::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "uGh01");
    list.add(P("mWingPatternTimer", P::TypeF32, 0, this, &mWingPatternTimer));
    list.add(P("mWingPatternSpeed", P::TypeF32, 0, this, &mWingPatternSpeed));
    list.add(P("mIsReturn", P::TypeBool, 0, this, &mIsReturn));
    list.add(P("mIndividualSpeed", P::TypeF32, 0, this, &mIndividualSpeed));
    list.add(P("mTargetPoint", P::TypeVector3, 0, this, &mTargetPoint));
    list.add(P("mGeneratorPos", P::TypeVector3, 0, this, &mGeneratorPos));
    list.add(P("mGeneratorQuat", P::TypeQuaternion, 0, this, &mGeneratorQuat));
    list.add(P("mIsElectricDown", P::TypeBool, 0, this, &mIsElectricDown));
    // Points at the static manager, so the entry is the same object for all instances.
    list.add(P("mResMan", P::TypeClass, 0, this, &sResMan));
    list.addPageEnd(this);
}

void uGh01::setTargetNearGenerator() {
    // The cast to s32 comes before the subtraction so the offset can be negative: a remainder of
    // 100 gives -350. The range is -450 to 449.
    const f32 x = f32(s32(nextRandom() % 900) - 450);
    const bool isLow = mKind == 1 || mKind == 2;
    // Kinds 1 and 2 stay level with the generator, from -100 to 99; the others go 300 to 899 up.
    // Up is the generator's own, as the offset is turned by mGeneratorQuat.
    const f32 y = isLow ? f32(s32(nextRandom() % 200) - 100) : f32(nextRandom() % 600 + 300);
    const f32 z = f32(s32(nextRandom() % 900) - 450);
    mTargetPoint = mGeneratorPos + transformVector(ZeVector3(x, y, z), quatToMatrix(mGeneratorQuat));
}

// Leaves mTargetPoint as it was when there is no local player or live camera. With a camera but no
// live character, the point is built around mTargetPos instead.
void uGh01::setTargetNearPlayer() {
    const cPlayer* local = cPlayer::getLocal();
    const uControl* camera = local ? local->getCtrlCam() : nullptr;
    if (!isAlive(camera))
        return;
    const f32 a = f32(camera->getCameraAngleY()) * kAngle12;
    const uControl* controller = local->getCtrlPl();
    const uCharacter* character = isAlive(controller) ? local->getChar() : nullptr;
    const ZeVector3 base = isAlive(character) ? character->getPos() : mTargetPos;
    const f32 x = f32(s32(nextRandom() % 300) - 150);
    const f32 z = f32(s32(nextRandom() % 300) - 150);
    // An angle of 0 gives a point 700 along +Z, shifted by up to 150 in x and z and raised by 200.
    mTargetPoint = base + ZeVector3(std::sin(a), 0.0f, std::cos(a)) * 700.0f + ZeVector3(x, 200.0f, z);
}

void uGh01::setTargetAroundTarget() {
    const f32 theta = f32(nextRandom() % 360) * kAngle12;
    const f32 x = f32(s32(nextRandom() % 300) - 150);
    const f32 z = f32(s32(nextRandom() % 300) - 150);
    // The height comes out between 50 and 149 above the target.
    const f32 y = 100.0f + f32(s32(nextRandom() % 100) - 50);
    mTargetPoint =
        mTargetPos + ZeVector3(std::sin(theta), 0.0f, std::cos(theta)) * 1000.0f + ZeVector3(x, y, z);
}

void uGh01::updateWingPattern() {
    // Hides all wing parts first, so exactly one is visible after the call whatever was shown
    // before.
    for (u32 i = 0; i < kWingPartNum; ++i)
        setPartsDisp(kWingPartFirst + i, false);
    mWingPatternTimer += mWingPatternSpeed * frameStep();
    const s64 whole = s64(mWingPatternTimer) % s64(kWingPartNum);
    // At a timer of -1.5 the cast gives -1 and the remainder stays -1; adding the part count
    // selects the last part.
    const u32 n = u32(whole < 0 ? whole + s64(kWingPartNum) : whole);  // a clock running backwards too
    setPartsDisp(kWingPartFirst + n, true);
}

void uGh01::move() {
    uGharl::move();
    // A dead unit keeps the wing part last shown, and its wing flag is no longer raised from here.
    if (isDeadState())
        return;
    setSynchroFlag(kSynchroWing);
    updateWingPattern();
}

void uGh01::updateCollision() {
    uGharl::updateCollision();
    const auto* generator = zeCast<uCharacter>(mpGenerator);
    if (!generator)
        return;
    // Stored so that setTargetNearGenerator still has a position when the generator can no longer
    // be reached.
    mGeneratorPos = generator->getPos();
    if (!(mMomentFlag & kMomentGone))
        return;
    // The count lives in a differently named member of each generator type, so the type is tried
    // in turn; any other generator keeps no count here.
    if (auto* gh0D = zeCast<uGh0D>(mpGenerator))
        --gh0D->mGenerationNum;
    else if (auto* gh1A = zeCast<uGh1A>(mpGenerator))
        --gh1A->mGenerationGh01Num;
}

s32 uGh01::filterDamageByNode(s32 damage, u32 node, const cHitParam& record) {
    (void)node;
    // Only the top 16 bits of the 64-bit attribute are compared, and they must equal 0x0010
    // exactly; a further bit set among them lets the damage through.
    return (record.mParam.Attribute >> 48) == kHarmlessAttribute ? 0 : damage;
}
