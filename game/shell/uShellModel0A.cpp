/*
 * Flies a missile that turns toward an aim point by a limited angle each frame and speeds up as it
 * goes. setup builds an attack and a damage capsule, update runs the states in mRno2 (0 launch, 1
 * flight, 2 end), and fly does the steering and the move. The fuse, a contact of the attack
 * capsule and worn-down durability all meet in mIsExplosionReq, which fly turns into a blast; the
 * next update switches the hits off and ends the shell. The hit callbacks act only in state 1.
 */
#include "uShellModel0A.h"

#include "GameShared.h"
#include "ZeShapes.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "cShellResSets.h"
#include "sCollision.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"

#include <algorithm>
#include <cmath>

ZE_CLASS_DEFINE(uShellModel0A, uShellModel, Unit)

namespace {

constexpr u32 kSh0ASightMask = 0x63000;
constexpr u32 kExhaust = 0x02000007;
constexpr f32 kTail = 130.0f;  // the capsule reaches this far behind and ahead

const u32 kSh0AEffects[] = {0x02000007, 0x03000018, 0x040000E0, 0x040000DF, 0x0300004C, 0x0300004B};
cResMan sSh0ASets[3];
const ShellResDesc kSh0ADescs[3] = {
    {"model\\sh\\sh0A\\sh0A", {"SH\\SH_0A33\\SH_0A33"}, kSh0AEffects, 6, nullptr, 0},
    {"model\\sh\\sh0A\\sh0A", {"SH\\SH_0A41\\SH_0A41"}, kSh0AEffects, 6, nullptr, 0},
    {"model\\sh\\sh0A\\sh0A", {"SH\\SH_0A33\\SH_0A33"}, kSh0AEffects, 6, nullptr, 0}};
// Types 2 and 3 share the third set; 0 and 1 have one each.
const ShellResType kSh0ATypes[uShellModel0A::kTypeNum] = {{0}, {1}, {2}, {2}};
const cShellResSets sSh0AResSets(sSh0ASets, kSh0ADescs, kSh0ATypes, false);

constexpr uShellModel0A::ParamRow sh0ARow(s32 point, s16 shrink, s16 blown, s16 stop, s16 back, f32 backSpeed,
                                          s16 muteki, f32 time, f32 radius, f32 speed, f32 accel, s32 bPoint,
                                          s16 bShrink, s16 bBlown, s16 bStop, s16 bBack, f32 bBackSpeed,
                                          s16 bMuteki, f32 bRadius) {
    uShellModel0A::ParamRow r{};
    r.mShot.mParam = {point, shrink, blown, stop, back, backSpeed, muteki, 0, 0, 0x4000000000ull, 64, 0.0f};
    r.mShot.mMoveTimer = time;
    r.mShot.mHitRadius = radius;
    r.mShot.mSpeed = speed;
    r.mShot.mAcceleration = accel;
    r.mBlast = {bPoint, bShrink, bBlown, bStop, bBack, bBackSpeed, bMuteki, 0, 0, 0x4000000023ull, 64, 0.0f};
    r.mBlastRadius = bRadius;
    return r;
}

}  // namespace

// At a step of 1 the first row flies 120 steps at speeds from 20 to 139, or 9540 units, before its
// fuse runs out.
const uShellModel0A::ParamRow uShellModel0A::kParamTable[kTypeNum] = {
    sh0ARow(1600, 10000, 10000, 5, 5, 10, 30, 120, 20, 20, 1.0f, 1000, 3000, 1500, 3, 5, 10, 5, 250),
    sh0ARow(1200, 3000, 2000, 5, 5, 10, 10, 90, 20, 40, 1.0f, 700, 3000, 1500, 3, 5, 10, 5, 250),
    sh0ARow(3000, 1000, 1000, 0, 0, 0, 0, 120, 10, 40, 1.5f, 3000, 1000, 1000, 0, 0, 0, 0, 10),
    sh0ARow(3000, 1000, 1000, 0, 0, 0, 0, 120, 10, 40, 1.5f, 3000, 1000, 1000, 0, 0, 0, 0, 10),
};

const s16 uShellModel0A::kDurability[kTypeNum] = {10, 10, 10, 10};
const f32 uShellModel0A::kTurnRate[kTypeNum] = {1.5f, 10.0f, 8.0f, 3.0f};
// fly compares (90 - limit) / 90 with the dot product of flight and aim directions. 180 gives -1,
// met only straight behind, and 300 gives about -2.33, which no pair of unit vectors reaches, so
// those types never lose the aim by angle.
const f32 uShellModel0A::kConeLimit[kTypeNum] = {180.0f, 300.0f, 300.0f, 180.0f};

uShellModel0A::uShellModel0A() : uShellModel0A(ZeVector3(), ZeVector3(), nullptr, nullptr, nullptr, 0) {}

uShellModel0A::uShellModel0A(const ZeVector3& start, const ZeVector3& aim, cUnit* target, cUnit* owner,
                             cUnit* group, u8 type) {
    setUnitCode(kModelId, 0);
    if (!setup(start, aim, target, owner, group, type))
        kill();
}

uShellModel0A::~uShellModel0A() {
    stopFlightSe();
    releaseOnce(mIsResRequested, [&] { releaseResources(mShellType); });
}

bool uShellModel0A::requestResources(u8 type) { return type < kTypeNum && sSh0AResSets.request(type); }

void uShellModel0A::releaseResources(u8 type) {
    if (type < kTypeNum)
        sSh0AResSets.release(type);
}

// Aims at `aim` and keeps `target` to re-aim at; the homing waits longer before it starts the farther the
// target is (type 1 always waits 30 frames).
bool uShellModel0A::setup(const ZeVector3& start, const ZeVector3& aim, cUnit* target, cUnit* owner,
                          cUnit* group, u8 type) {
    mStartPos = start;
    mUCharFlag1 &= ~Flag1Alive;
    mJump.mRno = cJump::PhaseOff;
    setPos(start);
    mDir = normalisedOrSelf(aim - start);
    setQuat(arcRotation(ZeVector3(0.0f, 0.0f, 1.0f), mDir));
    // Stored before the range check, so a rejected type stays in the object; bindResources and fly
    // therefore have to test it again.
    mShellType = type;
    if (type >= kTypeNum)
        return false;
    const ParamRow& r = kParamTable[type];
    mpTrackTarget = isLive(target) ? target : nullptr;
    setAttackParam(&r.mShot.mParam);
    mpHitParent = owner;
    if (!mHit.init(this, 2, false))
        return false;
    // Order counts: fly takes node 0 as the attack, so the contact node must be added first. Both
    // capsules start with no length and are stretched by fly.
    for (const s32 kind : {cHitTree::Node::TypeContact, cHitTree::Node::TypeDamage}) {
        cHitTree::Node* node = mHit.addNode(kind, cHitTree::Node::ShapeCapsule);
        if (!node)
            return false;
        node->setPoint(0, start);
        node->setPoint(1, start);
        node->mGroup = reinterpret_cast<uintptr_t>(group);
        node->mRadius = r.mShot.mHitRadius;
        node->mRadiusTimeNow = 0;
        node->mEntry = true;
        if (kind == cHitTree::Node::TypeContact) {
            node->mUniqueID = cHitUniqueID::newId();
            node->setAtckParam(&r.mShot.mParam);
        }
    }
    mAimPos = aim;
    mIsTracking = 1;
    mMoveTimer = r.mShot.mMoveTimer;
    mSpeed = r.mShot.mSpeed;
    mAcceleration = r.mShot.mAcceleration;
    mSoundLevel = r.mShot.mSoundLevel;
    mRno2 = 0;
    mRno3 = 0;
    mDurability = kDurability[type];
    // For the other types a target 2500 away gives 15 frames, 1500 gives 10 and 800 gives 5. With
    // no target the delay does not matter, since there is nothing to re-aim at.
    if (type == 1) {
        mTrackDelay = 30.0f;
    } else if (const auto* coord = zeCast<uCoord>(mpTrackTarget)) {
        const f32 distance = length(coord->getPos() - mStartPos);
        mTrackDelay = distance > 2000.0f ? 15.0f : distance > 1000.0f ? 10.0f : 5.0f;
    }
    return true;
}

// The missile does not own its target. Once this clears the pointer, fly goes on toward the last
// mAimPos.
void uShellModel0A::dropLostTarget() {
    if (!isLive(mpTrackTarget))
        mpTrackTarget = nullptr;
}

void uShellModel0A::start() {
    uShellModel::start();
    dropLostTarget();
}

void uShellModel0A::updateCollision() {
    uShellModel::updateCollision();
    dropLostTarget();
}

bool uShellModel0A::bindResources() {
    // Held also when the request fails part way: the destructor releases it.
    mIsResRequested = mShellType < kTypeNum;
    if (!requestResources(mShellType))
        return false;
    cResMan* set = sSh0AResSets.getSet(mShellType);
    return set && set->applyModel(this) && set->applySound(this, 0);
}

void uShellModel0A::initRoutine() {
    uShellModel::initRoutine();
    mRno0 = RoutineUpdate;
    mRno2 = 0;
}

void uShellModel0A::stopFlightSe() {
    cResMan* set = sSh0AResSets.getSet(mShellType);
    if (sVelderSound* sound = sVelderSound::spInstance; sound && set && mpHitParent)
        sound->stopSe(set->getSound(0), 0, this);
}

// Each frame: the exhaust and flight sound at the launch, then the flight until the explosion, and the end
// the frame after it.
void uShellModel0A::update() {
    // State 0 runs on into the flight below, so the missile already moves in its first update.
    if (mRno2 == 0) {
        const ZeVector3 offset(0.0f, 0.0f, -80.0f);
        if (sVelderEffect* effect = sVelderEffect::getInstance())
            effect->requestEffectKind2(kExhaust, &offset, &mDir, this, 0, 1, 0, 0, getMoveLine() + 1, 0);
        mSynchroFlag |= 1;
        cResMan* set = sSh0AResSets.getSet(mShellType);
        if (sVelderSound* sound = sVelderSound::spInstance; sound && set && mpHitParent)
            sound->playSeJoint(set->getSound(0), 0, this, this, -1, this, 0);
        mIsExplosionReq = 0;
        mRno2 = 1;
    }
    if (mRno2 == 1) {
        fly();
        return;
    }
    if (mRno2 != 2)
        return;
    // The blast was armed by the previous update and has had its collision pass by now; ending the
    // shell in that same update would leave it none.
    switchOffHits();
    endShell();
}

void uShellModel0A::fly() {
    if (mShellType >= kTypeNum)
        return;
    const ParamRow& r = kParamTable[mShellType];
    const f32 dt = sVelderMain::getStepDelta();
    ZeVector3 at = getPos();
    // The callback must run while mRno2 is still 1, or it shows nothing.
    if (mMoveTimer <= 0.0f) {
        onHitCharacter(getPos(), mDir, nullptr, u8(-1));
        mIsExplosionReq = 1;
    }
    cHitTree::Node* attack = mHit.getNode(0);
    if (isNodeHit(attack)) {
        mIsExplosionReq = 1;
        if (attack->mType != cHitTree::Node::TypeDamage && attack->mpAtckParam)
            at = attack->mpAtckParam->mPos;
    }
    if (mIsExplosionReq) {
        setTrans(false);
        // The attack node becomes the blast for one collision pass, along last frame's segment.
        rearmAttack(&r.mBlast, r.mBlastRadius);
        requestPadVibAt(1, 40000, 20000, 8, at, 0, 500.0f);
        mRno2 = 2;
        stopFlightSe();
        return;
    }
    // mIsTracking and the delay gate only the refresh of mAimPos; the steering below goes on
    // without them, toward the launch aim or the last point taken. A target that is hidden leaves
    // the old point in place.
    if (mIsTracking) {
        mTrackDelay -= dt;
        if (mTrackDelay <= 0.0f) {
            if (const auto* target = zeCast<uCoord>(mpTrackTarget); target && isVisible(target->getPos())) {
                const auto* character = zeCast<uCharacter>(mpTrackTarget);
                const f32 lift = character && character->mGroup == GroupMech ? 200.0f : 100.0f;
                mAimPos = target->getPos() + ZeVector3(0.0f, lift, 0.0f);
            }
        }
    }
    // Zero when the missile stands on the aim point, which leaves mDir as it is.
    const ZeVector3 wanted = normalisedOrSelf(mAimPos - getPos());
    const f32 c = dot(mDir, wanted);
    // An aim point at the cone's edge (straight behind for the narrow cones) ends the tracking too.
    if ((wanted.x == 0.0f && wanted.y == 0.0f && wanted.z == 0.0f) ||
        c <= (90.0f - kConeLimit[mShellType]) * 0.011111111f) {
        mIsTracking = 0;
    } else {
        // Rounding can push the dot product of two unit vectors past 1, where acos gives no
        // number, so it is clamped.
        const f32 a = std::fabs(std::acos(std::clamp(c, -1.0f, 1.0f)));
        const f32 m = kTurnRate[mShellType] * dt * kDegree;
        // Blends rather than rotates: type 0 at a step of 1 may turn 1.5 degrees, so with the aim
        // 15 degrees off it mixes 0.9 of the old direction with 0.1 of the wanted one and turns
        // about 1.49. The division is reached only when a exceeds m, so a is not 0 there.
        mDir = a > m ? normalisedOrSelf(mDir * (1.0f - m / a) + wanted * (m / a)) : wanted;
    }
    const ZeVector3 next = getPos() + mDir * (mSpeed * dt);
    for (u32 i = 0; i < 2; ++i) {
        if (cHitTree::Node* node = mHit.getNode(i)) {
            // The capsules cover the whole move plus 130 at both ends, so a fast missile does not
            // skip over something thin: a move of 20 gives a length of 280.
            node->setPoint(0, getPos() - mDir * kTail);
            node->setPoint(1, next + mDir * kTail);
        }
    }
    if (attack && attack->mType != cHitTree::Node::TypeDamage && attack->mpAtckParam)
        attack->mpAtckParam->mVec = mDir;
    setPos(next);
    setQuat(arcRotation(ZeVector3(0.0f, 0.0f, 1.0f), mDir));
    mMoveTimer -= dt;
    mSynchroFlag |= 1;
    // Raised after the move, so the first frame flies at the table's speed.
    mSpeed += mAcceleration * dt;
}

bool uShellModel0A::isVisible(const ZeVector3& point) const {
    // The facing test's window is wider than a turn, so only the sight line and the side count.
    const sCollision* collision = sCollision::spInstance;
    if (collision && collision->isSegmentHit(ZeLineSegment(getPos(), point), nullptr, 2, kSh0ASightMask))
        return false;
    // Strictly ahead: a target exactly to the side counts as not visible, so the missile does not
    // re-aim at one it has passed.
    return dot(point - getPos(), mDir) > 0.0f;
}

// Shots wear the missile's durability down in flight; once it is gone the missile explodes where it was
// hit.
void uShellModel0A::receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) {
    (void)attacker;
    if (mRno2 != 1 || !damage || !attack || !damage->mpAtckParam || !attack->mpAtckParam)
        return;
    // Hits of 4 points each take the durability from 10 to 6, 2 and -2, so the third one brings on
    // the explosion. The flag waits for the next fly, and the effects are played here because fly
    // itself plays them only when the fuse runs out.
    mDurability = s16(mDurability - attack->mpAtckParam->mParam.Point);
    if (mDurability > 0)
        return;
    mIsExplosionReq = 1;
    playHitEffects(damage->mpAtckParam->mPos, damage->mpAtckParam->mVec);
}

void uShellModel0A::playHitEffects(const ZeVector3& pos, const ZeVector3& vec) {
    if (sVelderEffect* effect = sVelderEffect::getInstance()) {
        if (mShellType == 1) {
            effect->requestEffectKind3(0x0300004C, &pos, &vec, nullptr, 0, 0, 0, kEffectLine);
            effect->requestEffectKind3(0x0300004B, &pos, &vec, nullptr, 0, 0, 0, kEffectLine);
        } else {
            effect->requestEffectKind3(0x03000018, &pos, &vec, nullptr, 0, 0, 0, getMoveLine() + 1);
        }
    }
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(kShellCommonBank, 11, this, pos, this, 0);
}

void uShellModel0A::onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit,
                                   u8 material) {
    (void)unit;
    (void)material;
    if (mRno2 == 1)
        playHitEffects(pos, reversed);
}

// Shows the impact only; the explosion is requested by fly when it finds the attack node hit.
void uShellModel0A::onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
    if (mRno2 != 1)
        return;
    if (mShellType == 1) {
        playHitEffects(pos, normal);
        return;
    }
    // An even attr gives 0x040000DF and an odd one 0x040000E0.
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind4(0x040000DF + (attr & 1), material, &pos, &normal, nullptr, 0, 0, 0,
                                   kEffectLine);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(kShellCommonBank, 11, this, pos, this, 0);
}
