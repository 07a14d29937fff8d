/*
 * Flies a shell with two actions kept in mRno2: 0 is the flight, 1 the explosion. Every flight
 * step adds mRate to mSpd and sweeps the coming stretch against the scene; a hit there, an attack
 * contact or a received hit requests action 1. The sweep leaves its flags in mScrHitResult and the
 * surface normal in mExplosionVec, and spawnExplosion reads both later to choose and orient the
 * burst. The unit and geometry contact callbacks only add sparks and sounds.
 */
#include "uShellModel0D.h"

#include "GameShared.h"
#include "ZeProperty.h"
#include "ZeShapes.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "cResMan.h"
#include "cShellResSets.h"
#include "sCollision.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uVelderEffectEdit.h"

#include <new>

ZE_CLASS_DEFINE(uShellModel0D, uShellModel, Unit)

namespace {

constexpr u32 kSh0DTrail = 0x02000045;
constexpr u32 kHardBurst = 0x040000E0;
constexpr u32 kSoftBurst = 0x040000DF;
constexpr u32 kUnitSpark = 0x03000018;

// One template serves both row types because they share these field names. Fields not named here
// keep the state that Row{} gives them; mSoundLevel, which setup copies from kFlight, is one of
// them.
template <class Row>
constexpr Row sh0DMakeRow(s16 stop, s16 muteki, u64 attribute, f32 timer, f32 radius, f32 speed,
                          f32 acceleration) {
    Row r{};
    r.mParam = cHitParamRecord::attack(1500, 3000, 2000, stop, 5, 10.0f, muteki, attribute, 64);
    r.mMoveTimer = timer;
    r.mHitRadius = radius;
    r.mSpeed = speed;
    r.mAcceleration = acceleration;
    return r;
}

void sh0DPlayAt(s32 no, cUnit* emitter, const ZeVector3& at) {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(kShellCommonBank, no, emitter, at, nullptr, 0);
}

}  // namespace

const cShellParam uShellModel0D::kFlight = sh0DMakeRow<cShellParam>(5, 10, 0, 90.0f, 20.0f, 90.0f, 2.0f);
const cShellA3Param uShellModel0D::kBlast =
    sh0DMakeRow<cShellA3Param>(3, 5, 0x1000023, 10.0f, 30.0f, 45.0f, 0.0f);

uShellModel0D::uShellModel0D() {
    mpResMan = &mResMan;
    setUnitCode(kModelId, 0);
    if (!setup(ZeVector3(), ZeVector3(), nullptr, nullptr))
        kill();
}

// The resource set is a member, so it belongs to this shell alone. A shell that dies before
// bindResources has run never touched it and skips the release.
uShellModel0D::~uShellModel0D() {
    if (mIsResRequested)
        mResMan.release();
}

bool uShellModel0D::setup(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group) {
    if (!launchStraight(kFlight, start, aim, owner, group, mDir))
        return false;
    mMoveTimer = kFlight.mMoveTimer;
    mSpeed = kFlight.mSpeed;
    mAcceleration = kFlight.mAcceleration;
    mSoundLevel = kFlight.mSoundLevel;
    mChangeCtrlTimer = 15.0f;
    // Up is the fallback direction: only a sweep that hits a surface replaces it, so a burst
    // caused by a unit or a received hit points straight up.
    mExplosionVec = kUp;
    requestAction(ModeAction, 0);
    return true;
}

void uShellModel0D::registerProperties(ZePropertyList& list) {
    list.addGroup(this, "ShellModel0D Parameter");
    addFlightProperties(list, &mMoveTimer, &mChangeCtrlTimer, &mDir, &mSpeed, &mAcceleration, &mExplosionVec);
    list.addGroupEnd(this);
    uShellModel::registerProperties(list);
}

bool uShellModel0D::bindResources() {
    // Held from the first step: the destructor releases what the binding filled.
    mIsResRequested = true;
    return mResMan.create(0) && mResMan.setModel("model\\sh\\sh0D\\sh0d") &&
           mResMan.setSe(kShellCommonBank, 3) && mResMan.applyModel(this) && mResMan.applySound(this, 3);
}

void uShellModel0D::initRoutine() {
    uShellModel::initRoutine();
    mRno0 = RoutineUpdate;
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind2(kSh0DTrail, nullptr, nullptr, this, 0, 1, 0, getMoveLine() + 1,
                                   kEffectLine, 0);
    // Bit 1 is the one the trail was requested with. actFlight raises it again on each step, while
    // the explosion does not.
    mSynchroFlag |= 1;
}

void uShellModel0D::update() {
    const f32 dt = sVelderMain::getStepDelta();
    runTimedFlight(mMoveTimer, mChangeCtrlTimer, mRno2 != 1, 1, dt);
    if (mStatus & StatusDeathHandled)
        return;
    const ZeVector3 pos = getPos();
    // Both capsules cover the stretch from here to the next position, the same one the flight
    // sweep tests. With a step of 90 and a radius of 20, testing the two end points alone would
    // leave a gap of 50 between them.
    aimAttack(pos, pos + mSpd, normalisedOrSelf(mSpd));
    placeBody(pos, pos + mSpd);
}

void uShellModel0D::modeAction() {
    if (mRno2 == 0)
        actFlight();
    else if (mRno2 == 1)
        actExplode();
}

void uShellModel0D::actFlight() {
    mSpd = mSpd + mRate;  // a frame's pull, not scaled by the delta
    mDir = normalisedOrSelf(mSpd);
    setQuat(arcRotation(ZeVector3(0.0f, 0.0f, 1.0f), mDir));
    if (const sCollision* collision = sCollision::spInstance) {
        const ZeVector3 pos = getPos();
        ZeVector3 hit;
        ZePlane plane;
        mScrHitResult =
            collision->checkSegment(ZeLineSegment(pos, pos + mSpd), &hit, &plane, nullptr, 2, kCollisionMask);
        // The mask here is wider than the 0xB used for the burst. A result of 4 ends the flight,
        // since 4 & 0xF is 4, yet picks the soft burst, since 4 & 0xB is 0.
        if (mScrHitResult & 0xF) {
            requestAction(ModeAction, 1);
            setControlStatus(5);
            mExplosionVec = plane.normal();
        }
    }
    mSynchroFlag |= 1;
}

void uShellModel0D::actExplode() {
    setControlStatus(5);
    hideThenEnd(10.0f, [&] {
        rearmAttack(&kBlast.mParam, kBlast.mHitRadius);
        spawnExplosion(mScrHitResult & 0xB);
    });
}

// The explosion: the hard or soft burst by `flag` and the ground below, the pad shake, sound and blast.
void uShellModel0D::spawnExplosion(u32 flag) {
    const ZeVector3 pos = getPos();
    // checkGround works on a copy, so the burst, pad shake and blast stay at the shell's own
    // position whatever it does to its argument.
    ZeVector3 probe = pos;
    const s32 variation = checkGround(probe, -100.0f, 100.0f);
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind4(flag ? kHardBurst : kSoftBurst, variation, &pos, &mExplosionVec, nullptr,
                                   0, 0, 0, getMoveLine() + 1);
    requestPadVibAt(1, 40000, 20000, 8, pos, 0, 500.0f);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameJoint(kShellCommonBank, 11, this, this, -1, nullptr, 0);
    const ZeVector3 centre = pos + ZeVector3(0.0f, 10.0f, 0.0f);
    addBlast(centre, centre, &kBlast, kBlastType, 0);
    switchOffHits();
}

void uShellModel0D::onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) {
    (void)damage;
    (void)victim;
    // The test on mRno2 keeps a running explosion from being requested a second time.
    if (hasMetDamage(attack) && mRno2 != 1)
        requestAction(ModeAction, 1);
}

void uShellModel0D::receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) {
    (void)damage;
    (void)attack;
    (void)attacker;
    if (mMutekiTimer <= 0 && mRno2 != 1)
        requestAction(ModeAction, 1);
}

void uShellModel0D::onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit,
                                   u8 material) {
    (void)unit;
    (void)material;
    // This adds only the spark and its sound and leaves the action alone; the change to the
    // explosion comes from onAttackContact.
    if (mRno2 != 0)
        return;
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind3(kUnitSpark, &pos, &reversed, nullptr, 0, 0, 0, getMoveLine() + 1);
    sh0DPlayAt(25, this, pos);
}

void uShellModel0D::onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
    // Effects only, as for units: the sweep in actFlight is what ends the flight on the stage. The
    // hard or soft choice uses the same 0xB mask as the explosion.
    if (mRno2 != 0)
        return;
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind4((attr & 0xB) ? kHardBurst : kSoftBurst, material, &pos, &normal, nullptr,
                                   0, 0, 0, kEffectLine);
    sh0DPlayAt(10, this, pos);
}
