#include "uGh01.h"
#include "ZeProperty.h"
#include "cHitParam.h"
#include "cPlayer.h"
#include "sVelderMain.h"
#include "uCtrlCamera.h"
#include "uCtrlPlayer.h"
#include "uGh0D.h"
#include "uGh1A.h"

#include <cmath>

ZE_CLASS_DEFINE_EX(uGh01, uGharl, Unit, 0x03010000, 0)

namespace {

constexpr f32 kAngle12 = 2.0f * kZePi / 4096.0f;
constexpr u32 kSynchroWing = 1u << 1;
constexpr u64 kHarmlessAttribute = 0x0010;

/// The main random generator's next value; 0 without a main object.
u32 nextRandom() {
    sVelderMain* main = sVelderMain::getInstance();
    return main ? main->rand() : 0;
}

f32 drawUnit() {
    sVelderMain* main = sVelderMain::getInstance();
    return main ? main->randomUnit() : 0.0f;
}

bool isLive(const cUnit* unit) { return unit && unit->getState() == cUnit::StateAlive; }

}  // namespace

uGh01::uGh01() {
    mIndividualSpeed = 0.8f + drawUnit();
    mScrAdj.setup(125.0f, 1.0f, ZeVector3(0.0f, -125.0f, -75.0f), getCollisionMask(), 1);
    setBlendNum(1);
    mJump.mRno = cJump::PhaseOff;
    mUCharFlag0 &= ~Flag0NearFade;
    mUCharFlag0 |= Flag0NoCull;
}

void uGh01::registerProperties(ZePropertyList& list) {
    uGharl::registerProperties(list);
    using P = ZeProperty;
    constexpr u16 kSection = P::FlagNoWrite | P::FlagSection;
    list.add(P("uGh01", P::TypePageBegin, kSection, this));
    list.add(P("mWingPatternTimer", P::TypeF32, 0, this, &mWingPatternTimer));
    list.add(P("mWingPatternSpeed", P::TypeF32, 0, this, &mWingPatternSpeed));
    list.add(P("mIsReturn", P::TypeBool, 0, this, &mIsReturn));
    list.add(P("mIndividualSpeed", P::TypeF32, 0, this, &mIndividualSpeed));
    list.add(P("mTargetPoint", P::TypeVector3, 0, this, &mTargetPoint));
    list.add(P("mGeneratorPos", P::TypeVector3, 0, this, &mGeneratorPos));
    list.add(P("mGeneratorQuat", P::TypeQuaternion, 0, this, &mGeneratorQuat));
    list.add(P("mIsElectricDown", P::TypeBool, 0, this, &mIsElectricDown));
    list.add(P("", P::TypePageEnd, P::FlagNoWrite, this));
}

void uGh01::setTargetNearGenerator() {
    const f32 x = f32(s32(nextRandom() % 900) - 450);
    const bool isLow = mKind == 1 || mKind == 2;
    const f32 y = isLow ? f32(s32(nextRandom() % 200) - 100) : f32(nextRandom() % 600 + 300);
    const f32 z = f32(s32(nextRandom() % 900) - 450);
    mTargetPoint = mGeneratorPos + transformVector(ZeVector3(x, y, z), quatToMatrix(mGeneratorQuat));
}

void uGh01::setTargetNearPlayer() {
    const cPlayer* local = cPlayer::getLocal();
    const uControl* camera = local ? local->getCtrlCam() : nullptr;
    if (!isLive(camera))
        return;
    const f32 a = f32(camera->getCameraAngleY()) * kAngle12;
    const uControl* controller = local->getCtrlPl();
    const uCharacter* character = isLive(controller) ? local->getChar() : nullptr;
    const ZeVector3 base = isLive(character) ? character->getPos() : mTargetPos;
    const f32 x = f32(s32(nextRandom() % 300) - 150);
    const f32 z = f32(s32(nextRandom() % 300) - 150);
    mTargetPoint = base + ZeVector3(std::sin(a), 0.0f, std::cos(a)) * 700.0f + ZeVector3(x, 200.0f, z);
}

void uGh01::setTargetAroundTarget() {
    const f32 theta = f32(nextRandom() % 360) * kAngle12;
    const f32 x = f32(s32(nextRandom() % 300) - 150);
    const f32 z = f32(s32(nextRandom() % 300) - 150);
    const f32 y = 100.0f + f32(s32(nextRandom() % 100) - 50);
    mTargetPoint =
        mTargetPos + ZeVector3(std::sin(theta), 0.0f, std::cos(theta)) * 1000.0f + ZeVector3(x, y, z);
}

void uGh01::updateWingPattern() {
    for (u32 i = 0; i < kWingPartNum; ++i)
        setPartsDisp(kWingPartFirst + i, false);
    mWingPatternTimer += mWingPatternSpeed * getFrameStep();
    const u32 n = u32(s64(mWingPatternTimer) % kWingPartNum);
    setPartsDisp(kWingPartFirst + n, true);
}

void uGh01::move() {
    uGharl::move();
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
    mGeneratorPos = generator->getPos();
    if (!(mMomentFlag & kMomentGone))
        return;
    if (auto* gh0D = zeCast<uGh0D>(mpGenerator))
        --gh0D->mGenerationNum;
    else if (auto* gh1A = zeCast<uGh1A>(mpGenerator))
        --gh1A->mGenerationGh01Num;
}

s32 uGh01::filterDamageByNode(s32 damage, u32 node, const cHitParam& record) {
    (void)node;
    return (record.mParam.Attribute >> 48) == kHarmlessAttribute ? 0 : damage;
}
