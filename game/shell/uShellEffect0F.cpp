/*
 * Flies a homing missile whose capsule is laid along the path of the coming frame, with row, look
 * and resource set chosen by the shell type. The constructor goes through setup, which arms the
 * capsule, loads the body and starts the loop sound; moveShell then reads the hit, steers and
 * moves. Two bytes of the rno word hold the progress: the flight-over byte ends steering, striking
 * and the timer, and the hit byte also ends movement. The hit callbacks spawn explosions and swap
 * the loop for the impact sound. The target is borrowed, so its life is checked again after the
 * base's move3 and fetchForce.
 */
#include "uShellEffect0F.h"

#include "GameMath.h"
#include "GameShared.h"
#include "cHitParam.h"
#include "rEffectSetDataList.h"
#include "sResource.h"
#include "sSoundN.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uModel.h"

#include <cmath>

ZE_CLASS_DEFINE(uShellEffect0F, uShellEffect, Effect)

namespace {

// 4096 steps make a full turn, so 1024 steps give about 1.571 radians, a right angle.
constexpr f32 kAngleStep = 0.0015339808f;  // one 12-bit angle step in radians
constexpr const char* kFx0FFlightSound = "SH\\SH_0F07\\SH_0F07";

// Holds what the four types share: 45 frames of flight, 10 degrees a turn step and a cone of 200.
// The empty braces zero whatever is not set here, mUnused included.
constexpr cShell0FParam fx0FRow(s32 point, s16 shrink, s16 blown, f32 radius, f32 speed) {
    cShell0FParam r = {};
    r.mParam = cHitParamRecord::attack(point, shrink, blown, 3, 3, 6.0f, 0, 0x40000000001, 32);
    r.mMoveTimer = 45.0f;
    r.mHitRadius = radius;
    r.mSpeed = speed;
    r.mTurnRate = 10.0f;
    r.mConeAngle = 200.0f;
    return r;
}

constexpr cShell0FParam kFx0FRows[uShellEffect0F::kTypeNum] = {
    fx0FRow(7000, 7000, 5000, 500, 550),
    fx0FRow(7000, 7000, 5000, 500, 550),
    fx0FRow(14000, 25000, 10000, 800, 600),
    fx0FRow(14000, 25000, 10000, 800, 600),
};

// Body and explosion of each set; the large pair scatters more explosions farther.
struct SetLook {
    u32 mBody, mExplosion, mScatter;
    f32 mSpread;
};
constexpr SetLook kFx0FLooks[2] = {{0x0B000007, 0x0300003E, 5, 600.0f}, {0x0B000008, 0x0300003D, 8, 1000.0f}};
// Types 0 and 1 take the first look, 2 and 3 the second. This split must agree with kFx0FTypes, or
// a missile would ask for effects that its own set does not list.
const SetLook& fx0FLookOf(u8 type) { return kFx0FLooks[type >= 2 ? 1 : 0]; }

constexpr u32 kFx0FEffectsA[] = {0x0B000007, 0x0300003E};
constexpr u32 kFx0FEffectsB[] = {0x0B000008, 0x0300003D};
cResMan sFx0FSets[2];
const ShellResDesc kFx0FDescs[2] = {{nullptr, {kFx0FFlightSound}, kFx0FEffectsA, 2, nullptr, 0},
                                    {nullptr, {kFx0FFlightSound}, kFx0FEffectsB, 2, nullptr, 0}};
const ShellResType kFx0FTypes[uShellEffect0F::kTypeNum] = {{0}, {0}, {1}, {1}};
const cShellResSets sFx0FResSets(sFx0FSets, kFx0FDescs, kFx0FTypes, true);

// Null while the type's set is absent or holds no item, so callers test the result before playing
// or stopping anything.
rSoundRequest* flightSound(u8 type) {
    cResMan* set = sFx0FResSets.getSet(type);
    return set && set->getItem() ? set->getSound(0) : nullptr;
}

}  // namespace

uShellEffect0F::uShellEffect0F()
    : uShellEffect0F(ZeVector3(), ZeVector3(0, 0, 1), ZeVector3(0, 0, 100), nullptr, 0, nullptr, nullptr, 0) {
}

uShellEffect0F::uShellEffect0F(const ZeVector3& start, const ZeVector3& dir, const ZeVector3& target,
                               cUnit* targetUnit, s32 targetJoint, cUnit* owner, cUnit* group, u8 type) {
    if (!setup(start, dir, target, targetUnit, targetJoint, owner, group, type))
        kill();
}

// Tries one type from each of the two sets instead of relying on mShellType, because setup refuses
// a type past the table before passing it on.
uShellEffect0F::~uShellEffect0F() {
    sVelderSound* sound = sVelderSound::spInstance;
    for (u8 type : {u8(0), u8(2)}) {
        if (rSoundRequest* request = sound ? flightSound(type) : nullptr)
            sound->stopSe(request, 0, this);
    }
}

bool uShellEffect0F::requestResources(u8 type) { return sFx0FResSets.request(type); }
void uShellEffect0F::releaseResources(u8 type) { sFx0FResSets.release(type); }
const cShell0FParam& uShellEffect0F::getRow(u8 type) { return kFx0FRows[type < kTypeNum ? type : 0]; }
bool uShellEffect0F::isReady() { return mShellType < kTypeNum && mHold.bind(sFx0FResSets, mShellType, this); }

bool uShellEffect0F::setup(const ZeVector3& start, const ZeVector3& dir, const ZeVector3& target,
                           cUnit* targetUnit, s32 targetJoint, cUnit* owner, cUnit* group, u8 type) {
    if (type >= kTypeNum)
        return false;  // no row to read
    if (!setupHit(start, &kFx0FRows[type], type, owner, group))
        return false;
    setPos(start);
    mFlyDir = normalisedOrSelf(dir);
    setDirectionFlag(getDirectionFlag() | DirTracked);
    setDir(ZeVector3(0, 1, 0));
    mpTarget = targetUnit && isLive(targetUnit) ? targetUnit : nullptr;
    mTargetJoint = targetJoint;
    mAimPos = target;
    mFlyTimer = kFx0FRows[type].mMoveTimer;
    // Keeps the low 16 bits and clears the flight-over and hit bytes, so the missile starts out
    // steering and able to strike.
    setRno(getRno() & 0x0000FFFFu);
    mTurnTimer = 1.0f;
    // Both types of a pair have equal rows, look and set; the group number, 0 for even and 1 for
    // odd types, tells them apart.
    setGroupNo(type & 1);
    if (const char* path = sVelderEffect::getFilePath(fx0FLookOf(type).mBody)) {
        if (auto* list = static_cast<rEffectSetDataList*>(
                velderLoadOptional(&rEffectSetDataList::sClassRecord, path, sResource::RequestLoad))) {
            // The reference from the load is given back once the list is handed over. A missing
            // path or list does not fail the set-up: the missile still flies and strikes.
            setSetDataList(list);
            list->release();
        }
    }
    sVelderSound* sound = sVelderSound::spInstance;
    if (rSoundRequest* request = sound ? flightSound(type) : nullptr)
        sound->playSeAt(request, 0, this, mPos, nullptr, 1);
    return true;
}

// mAimPos is left alone, so after losing its target the missile keeps steering to the place last
// aimed at.
void uShellEffect0F::dropDeadTarget() {
    if (mpTarget && !isLive(mpTarget))
        mpTarget = nullptr;
}

void uShellEffect0F::move3() {
    uShellEffect::move3();
    dropDeadTarget();
}

void uShellEffect0F::fetchForce() {
    uShellEffect::fetchForce();
    dropDeadTarget();
}

// A joint the model lacks falls back to the unit's own position; a unit that is neither kind
// leaves the aim point as it was.
void uShellEffect0F::aimAtTarget() {
    if (const auto* model = zeCast<uModel>(mpTarget); model && model->getJoint(u32(mTargetJoint)))
        model->getJointWorldPos(mAimPos, u32(mTargetJoint));
    else if (const auto* coord = zeCast<uCoord>(mpTarget))
        mAimPos = coord->getOwnWorldMatrix().translation();
}

// Each frame: for the flight time it turns toward the aim point once a frame step while that lies in the
// cone, then flies on straight while the body dies out; after a hit it stays where it struck.
bool uShellEffect0F::moveShell() {
    const f32 dt = getDeltaTime();
    const cShell0FParam& r = kFx0FRows[mShellType];
    cHitTree::Node* node = mHit.getNode(0);
    rSoundRequest* request = flightSound(mShellType);
    if (request && sSoundN::spInstance)
        sSoundN::spInstance->setPosition(request, 0, this, mPos);
    if (!isFlyEnd()) {
        // The timer is tested before it is reduced: with a delta of 1, 45 calls count it down to 0
        // and the 46th ends the flight. That last call still steers below.
        if (mFlyTimer <= 0.0f) {
            setFlyEnd();
            if (request && sVelderSound::spInstance)
                sVelderSound::spInstance->stopSe(request, 0, this);
        } else {
            mFlyTimer -= dt;
        }
        if (isNodeHit(node)) {
            setFlyEnd();
            setHit();
        }
        if (mpTarget)
            aimAtTarget();
        const ZeVector3 toAim = normalisedOrSelf(mAimPos - mPos);
        f32 d = dot(mFlyDir, toAim);
        // Rounding can push the dot product of two unit vectors just past 1, and acos would then
        // return NaN and spoil mFlyDir.
        d = d < -1.0f ? -1.0f : d > 1.0f ? 1.0f : d;
        // Out of the cone: the target is let go and the aim point is moved on by how far the missile has
        // flown.
        if (toAim == ZeVector3() || d < (90.0f - r.mConeAngle) / 90.0f) {
            // The limit runs linearly from the angle: 90 gives 0 and 180 gives -1. The rows' 200
            // gives about -1.22, under the lowest clamped value, so with them only a zero toAim,
            // the missile being at its aim point, leads here. Starting at z 0 and reaching an aim
            // at z 100 moves the aim to z 200, straight ahead.
            mpTarget = nullptr;
            mAimPos = mAimPos + (mPos - mStartPos);
        } else {
            mTurnTimer -= sVelderMain::getStepDelta();
            // The timer restarts at 1 without carrying a remainder over, so a step delta of 0.5
            // gives a turn every second frame.
            if (mTurnTimer <= 0.0f) {
                mTurnTimer = 1.0f;
                const f32 a = std::fabs(std::acos(d));
                const f32 m = r.mTurnRate * kDegree;
                // Blends the headings by the share of the angle allowed. With 40 degrees to go and
                // 10 allowed the weights are 0.75 and 0.25, which turns about 9.7 degrees once
                // normalised. An angle within the limit snaps to the aim, which also keeps a zero
                // angle out of the division.
                mFlyDir = a > m ? normalisedOrSelf(mFlyDir * (1.0f - m / a) + toAim * (m / a)) : toAim;
            }
        }
        // Runs once, in the call that set the flag, since the enclosing block is skipped from then
        // on. Time-out and hit both pass here, and the capsule is withdrawn so that the dying body
        // strikes nothing.
        if (isFlyEnd()) {
            if (node)
                node->mEntry = false;
            finish();
        }
    }
    if (isHit())
        return true;
    const ZeVector3 next = mPos + mFlyDir * (r.mSpeed * dt);
    // The capsule spans the whole step, 550 units for type 0 at a delta of 1, so thin targets are
    // not jumped over. This must come before setPos, while mPos is still the old end.
    if (node && node->getAtckParam()) {
        node->setPoint(0, mPos);
        node->setPoint(1, next);
        node->setAtckVec(mFlyDir);
    }
    setPos(next);
    // The drawn heading eases toward the aim, tilted up, a fifth a frame; the flight itself follows
    // `mFlyDir`.
    const ZeVector3 toAim = normalisedOrSelf(mAimPos - next);
    // Once the flight lines up with the aim the difference vanishes and only the upward part is
    // left, so the body eases back to upright.
    const ZeVector3 look = normalisedOrSelf(toAim - mFlyDir + ZeVector3(0, 1, 0));
    setDir(normalisedOrSelf(mDir * 0.8f + look * 0.2f));
    return true;
}

// Sound 1 of the request is the impact, 0 the loop. The loop is stopped here because moveShell
// stops it only when the flight time runs out.
void uShellEffect0F::playImpact(const ZeVector3& pos) {
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* request = flightSound(mShellType);
    if (!sound || !request)
        return;
    sound->stopSe(request, 0, this);
    sound->playSeAt(request, 1, this, pos, nullptr, 1);
}

// The missile's cluster of explosions: one at the hit and the look's scatter more around it at random
// headings, `mSpread` away.
void uShellEffect0F::onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit,
                                    u8 material) {
    (void)unit;
    (void)material;
    const SetLook& look = fx0FLookOf(mShellType);
    if (sVelderEffect* effect = sVelderEffect::getInstance()) {
        effect->requestEffectKind3(look.mExplosion, &pos, &reversed, nullptr, 0, 0, 0, kEffectLine);
        sVelderMain* main = sVelderMain::getInstance();
        for (u32 i = 0; i < look.mScatter; ++i) {
            // The signed 16-bit value covers whole turns in both directions, so headings spread
            // evenly. With no sVelderMain the angle is 0 and the scattered explosions share one
            // point.
            const f32 angle = f32(s16(u16(main ? main->rand() : 0))) * kAngleStep;
            const ZeVector3 turned = turnVecY(reversed, angle);
            const ZeVector3 at = pos + normalisedOrSelf(turned) * look.mSpread;
            effect->requestEffectKind3(look.mExplosion, &at, &reversed, nullptr, 0, 0, 0, kEffectLine);
        }
    }
    playImpact(pos);
}

void uShellEffect0F::onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
    (void)attr;
    (void)material;
    // A surface gets a single explosion facing along its normal, without the scatter that a
    // character hit adds.
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind3(fx0FLookOf(mShellType).mExplosion, &pos, &normal, nullptr, 0, 0, 0,
                                   kEffectLine);
    playImpact(pos);
}
