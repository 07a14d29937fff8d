/*
 * Shakes a small prop when hit, hides it when destroyed and throws its contents toward the camera
 * as pick-ups. Instances share one static resource set, which bindResources takes hold of and the
 * destructor gives back. The death handler works in two stages held in mRno2: the first plays the
 * effect and sound and hides the prop, the second counts down and ends it. The pick-up throw is
 * separate and takes its direction from the view matrix.
 */
#include "uOm860f.h"

#include "GameMath.h"
#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cResMan.h"
#include "sCamera.h"
#include "sVelderEffect.h"
#include "uCamera.h"

OM86_MEMBER_DEFINE(860f, uOm86XX)
cResMan uOm860f::sResMan;

namespace {

constexpr uOmInitParam kOm860fInitParam = {30, 40, 1, 0x04017FFF, 12, 5};
constexpr const char* kOm860fModel = "model\\om\\om860f\\om860f";
constexpr const char* kOm860fCollision = "collision\\om\\om860f\\om860f";
constexpr u32 kOm860fGlowEffect = 0x0500010A;
constexpr u32 kVanishEffect = 198;
constexpr u32 kOm860fDamageEffect = 0x800000C5;
constexpr u32 kOm860fDieEffect = 0x800000C6;
constexpr s32 kVanishSound = 12;
constexpr f32 kVanishFrames = 10.0f;
constexpr f32 kOm860fScale = 0.8f;
constexpr f32 kTowardCamera = 24.0f;
constexpr f32 kScatter = 10.0f;
constexpr f32 kOm860fLift = 5.0f;
constexpr u16 kPickupLifetime = 600;
constexpr u32 kMaxPickups = 5;
constexpr u32 kOm860fFixedRandom = 10;

/// The eye of viewport 0's camera from its view matrix; the origin without one.
ZeVector3 cameraPosition() {
    uCamera* camera = sCamera::spInstance ? sCamera::spInstance->getCamera(0) : nullptr;
    if (!camera)
        return ZeVector3();
    ZeMatrix view;
    camera->getViewMatrix(&view);
    // The view matrix maps the eye to the origin, so its translation row is minus the eye turned
    // by the rotation. Multiplying by the transposed rotation undoes that, provided the view has
    // no scale: with no rotation and t = (0, 0, -100) the eye is (0, 0, 100).
    const ZeVector3 t(view.m[3][0], view.m[3][1], view.m[3][2]);
    ZeVector3 eye;
    for (u32 i = 0; i < 3; ++i)
        (&eye.x)[i] = -(t.x * view.m[i][0] + t.y * view.m[i][1] + t.z * view.m[i][2]);
    return eye;
}

}  // namespace

uOm860f::uOm860f() {
    mpResMan = &sResMan;
    mScrAdj.setup(20.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
    mUCharFlag1 &= ~Flag1Alive;
    mDmgHmEfc = kOm860fDamageEffect;
    mDmgRgEfc = kOm860fDamageEffect;
    mDieEfc = kOm860fDieEffect;
    mGITK = sClassRecord.getId();
}

uOm860f::~uOm860f() { releaseHeldSet(sResMan); }

bool uOm860f::requestResources() {
    constexpr u32 kEffects[3] = {197, kVanishEffect, kOm860fGlowEffect};
    constexpr auto list = packEffectIds(kEffects);
    return sResMan.create(0) && sResMan.setModel(kOm860fModel) && sResMan.setObjAdj(kOm860fCollision) &&
           sResMan.setHit(kOm860fCollision) && sResMan.setSe("OM\\om_860f\\om_860f", 0) &&
           sResMan.setEffectList(list.data(), list.size());
}

bool uOm860f::bindResources() { return holdAndApply(sResMan, requestResources); }

void uOm860f::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setInitParam(&kOm860fInitParam);
    setScale(kOm860fScale, kOm860fScale, kOm860fScale, kOm860fScale);
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind5(kOm860fGlowEffect, nullptr, nullptr, this, 0, 0, 0, 0, -1);
}

void uOm860f::modeHandler3() { OmShared::hitShake(*this); }

void uOm860f::modeHandler4() {
    if (mRno2 == 0) {
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestEffect(kVanishEffect, nullptr, nullptr, this, 0, 0, 0, 0);
        OmShared::playSetSound(*this, kVanishSound, getPos(), 0);
        setTrans(false);
        mStatus |= StatusDeathAction;
        mFTimer0 = kVanishFrames;
        mRno2 = 1;
    } else if (mRno2 == 1) {
        // The wait follows the game speed: 10 calls at speed 1, 20 at 0.5.
        mFTimer0 -= om86::gameSpeed();
        if (mFTimer0 <= 0.0f)
            end();
    }
}

void uOm860f::dropPickups(const ZeVector3& /*direction*/, f32 amount) {
    // Written as a negation so that NaN is turned away too.
    if (!(amount > 0.0f))
        return;
    ZeVector3 toward = cameraPosition() - getPos();
    // Too short a vector stays as it is, which avoids dividing by almost zero; the pull toward the
    // camera is then next to nothing.
    if (length(toward) >= kTiny)
        toward = normalize(toward);
    const ZeVector3 w = toward * kTowardCamera;
    sVelderMain* main = sVelderMain::getInstance();
    // Without a main object or in a benchmark the count is fixed: 10 % 5 + 1 gives one pick-up.
    const u32 r = !main || (main->mSystemFlag & sVelderMain::SystemBenchmark) ? kOm860fFixedRandom
                                                                              : main->getRandom().next();
    const u32 count = r % kMaxPickups + 1;
    // The cast drops the fraction: 100 over three pick-ups gives 33 each.
    const u32 share = u32(amount / f32(count));
    for (u32 i = 0; i < count; ++i) {
        ZeVector3 scatter;
        randomDirection(scatter, kScatter);
        spawnPickup(getPos(), share, scatter + ZeVector3(0.0f, kOm860fLift, 0.0f) + w, kPickupLifetime,
                    false);
    }
}
