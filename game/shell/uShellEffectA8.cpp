#include "uShellEffectA8.h"

#include "GameShared.h"
#include "ZeMatrix.h"
#include "ZeShapes.h"
#include "cHitParam.h"
#include "rEffectSetDataList.h"
#include "sCollision.h"
#include "sResource.h"
#include "sSoundN.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uModel.h"
#include "uShellEffectA3.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

ZE_CLASS_DEFINE(uShellEffectA8, uShellEffect, Effect)

namespace {

constexpr f32 kTurn = 6.2831855f;
constexpr f32 kFallSpeedGain = 0.5f;
constexpr u32 kBounceMask = 0x63000;
constexpr u8 kFxA8NoJoint = 255;

constexpr cShellParam makeHitRow() {
    cShellParam r = {};
    r.mParam = cHitParamRecord::attack(1400, 2000, 2000, 5, 3, 3.0f, 0, 0, 16);
    return r;
}

constexpr cShellA3Param makeBlastRow() {
    cShellA3Param r = {};
    r.mParam = cHitParamRecord::attack(1200, 5000, 5000, 2, 6, 5.0f, 10, 0x23, 64);
    r.mMoveTimer = 4.0f;
    r.mHitRadius = 200.0f;
    r.mSpeed = 30.0f;
    return r;
}

constexpr cShellParam kHitRow = makeHitRow();
const cShellA3Param kBlastRow = makeBlastRow();

/// The look of each type; types 1 to 3 take the bomblet look with the effect flag.
const char* effectPath(u8 type, bool isEffect) {
    switch (type) {
    case 0:
        return "effect\\sl_GH\\gh0874";
    case 1:
    case 2:
    case 3:
        return isEffect ? "effect\\sl_GH\\gh0876" : "effect\\sl_SH\\sha801";
    case 4:
        return "effect\\sl_SH\\sha804";
    case 5:
        return "effect\\sl_GH\\gh0876";
    default:
        return nullptr;
    }
}

const u32 kFxA8Effects[] = {0x0300002A, 0x0500004E, 0x0B00000E, 0x0B00000F,
                            0x0B000010, 0x0B00000F, 0x0B000011};
cResMan sFxA8Set[1];
const ShellResDesc kFxA8Desc[1] = {{nullptr, {"SH\\SH_A8081\\SH_A8081"}, kFxA8Effects, 7, nullptr, 0}};
const ShellResType kFxA8Type[1] = {{0}};
const cShellResSets sFxA8ResSets(sFxA8Set, kFxA8Desc, kFxA8Type, true);

/// min + (n mod (max - min + 1)); min for an empty or reversed range.
u32 drawInRange(u32 min, u32 max) {
    const u32 n = sVelderMain::drawRandom();
    return max > min ? min + n % (max - min + 1) : min;
}

/// The fall spiral's easing of t.
f32 fallEase(f32 t) {
    constexpr f32 kKnee = 0.76f;
    if (t >= kKnee) {
        const f32 u = (t - kKnee) / (1.0f - kKnee);
        return kKnee + (1.0f - kKnee) * u * u;
    }
    const f32 u = (kKnee - t) / kKnee;
    return kKnee - kKnee * u * u;
}

}  // namespace

const cShellA8BurstParam uShellEffectA8::kDefaultBurst = {{0, 0}, 360, 20, 40,    40,    45.0f, 60.0f, -0.1f,
                                                          30.0f,  60,  70, 70.0f, 80.0f, 0.1f,  15.0f, 30.0f};
const cShellA8TargetParam uShellEffectA8::kDefaultTarget = {ZeVector3(), nullptr, 0, 4, 150, 0, 4, 8, 50.0f};

uShellEffectA8::uShellEffectA8()
    : uShellEffectA8(ZeVector3(0, 1, 0), ZeVector3(0, 3, 1), nullptr, nullptr, &kDefaultBurst,
                     &kDefaultTarget) {}

uShellEffectA8::uShellEffectA8(const ZeVector3& pos, const ZeVector3& dir, cUnit* owner, cUnit* group,
                               const cShellA8BurstParam* burst, const cShellA8TargetParam* target) {
    mShellType = TypeCarrier;
    if (!burst || !copyRecords(burst, target) ||
        !setup(pos, dir, owner, group, burst->mCarrierRadius, burst->mCarrierLife, burst->mCarrierSpeed,
               burst->mCarrierAccel, false)) {
        kill();
        return;
    }
    clearMotion(false);
}

uShellEffectA8::uShellEffectA8(const ZeVector3& pos, const ZeVector3& dir, cUnit* owner, cUnit* group,
                               f32 radius, f32 life, f32 speed, f32 acceleration, bool isEffect, u8 type) {
    mShellType = type;
    // A carrier needs its burst record, which only the record constructor takes.
    if (type == TypeCarrier || !setup(pos, dir, owner, group, radius, life, speed, acceleration, isEffect)) {
        kill();
        return;
    }
    clearMotion(false);
    sVelderSound* sound = sVelderSound::spInstance;
    if (rSoundRequest* request = sound ? getSound() : nullptr)
        sound->playSeAt(request, kFlightSound, this, mPos, nullptr, 1);
}

uShellEffectA8::uShellEffectA8(const ZeVector3& pos, const ZeVector3& dir, cUnit* owner, cUnit* group,
                               f32 radius, f32 life, f32 speed, f32 acceleration, f32 gap, bool isEffect) {
    mShellType = TypeBounce;
    if (!setup(pos, dir, owner, group, radius, life, speed, acceleration, isEffect)) {
        kill();
        return;
    }
    mBounceReach = radius + gap;
    clearMotion(true);
}

uShellEffectA8::uShellEffectA8(const ZeVector3& pos, const ZeVector3& dir, cUnit* owner, cUnit* group,
                               f32 radius, f32 life, f32 speed, f32 acceleration,
                               const cShellA8TargetParam* target, bool isEffect) {
    mShellType = TypeHoming;
    if (!target || !copyRecords(nullptr, target) ||
        !setup(pos, dir, owner, group, radius, life, speed, acceleration, isEffect)) {
        kill();
        return;
    }
    const u32 min = mpHoming->mHomingDelayMin, max = mpHoming->mHomingDelayMax;
    // Only the low eight bits of the drawn offset count.
    const u32 offset = max > min ? (sVelderMain::drawRandom() % (max - min + 1)) % 256 : 0;
    mHomingDelay = f32(min + offset);
    mIsHoming = true;
    mAimTimer = f32(mpHoming->mAimInterval);
}

uShellEffectA8::~uShellEffectA8() {
    sVelderSound* sound = sVelderSound::spInstance;
    if (rSoundRequest* request = sound ? getSound() : nullptr)
        sound->stopSe(request, kFlightSound, this);
    if (mpBurst)
        freeWork(mpBurst);
    else if (mpHoming)
        freeWork(mpHoming);
}

bool uShellEffectA8::requestResources() { return sFxA8ResSets.request(0); }
void uShellEffectA8::releaseResources() { sFxA8ResSets.release(0); }
bool uShellEffectA8::isReady() { return mHold.bind(sFxA8ResSets, 0, this); }

rSoundRequest* uShellEffectA8::getSound() const {
    const cResMan* set = sFxA8ResSets.getSet(0);
    return set && set->getItem() ? set->getSound(0) : nullptr;
}

// The carrier's own copies of the burst and homing records, in one work block.
bool uShellEffectA8::copyRecords(const cShellA8BurstParam* burst, const cShellA8TargetParam* target) {
    const u64 size = (burst ? sizeof(cShellA8BurstParam) : 0) + (target ? sizeof(cShellA8TargetParam) : 0);
    void* block = allocWork(size);
    if (!block)
        return false;
    u8* at = static_cast<u8*>(block);
    if (burst) {
        mpBurst = new (at) cShellA8BurstParam(*burst);
        at += sizeof(cShellA8BurstParam);
    }
    if (target)
        mpHoming = new (at) cShellA8TargetParam(*target);
    return true;
}

// The set-up every member shares: the hit node of `radius`, the heading, life and speeds, and the look
// of its type (the burst's effect version when `isEffect`).
bool uShellEffectA8::setup(const ZeVector3& pos, const ZeVector3& dir, cUnit* owner, cUnit* group, f32 radius,
                           f32 life, f32 speed, f32 acceleration, bool isEffect) {
    if (!setupHit(pos, &kHitRow, mShellType, owner, group))
        return false;
    mHit.getNode(0)->mRadius = radius;
    mSoundLevel = 0;
    setPos(pos);
    setDir(normalisedOrSelf(dir));
    mLifeTimer = life;
    mSpeed = speed;
    mAcceleration = acceleration;
    if (const char* path = effectPath(mShellType, isEffect)) {
        if (auto* list = static_cast<rEffectSetDataList*>(
                velderLoadOptional(&rEffectSetDataList::sClassRecord, path, sResource::RequestLoad))) {
            setSetDataList(list);
            list->release();
        }
    }
    return true;
}

void uShellEffectA8::clearMotion(bool keepReach) {
    if (!keepReach)
        mBounceReach = 0.0f;
    mHomingDelay = 0.0f;
    mAimTimer = 0.0f;
    mIsHoming = false;
}

void uShellEffectA8::dropDeadTarget() {
    if (mpHoming && mpHoming->mpTargetUnit && !isLive(mpHoming->mpTargetUnit))
        mpHoming->mpTargetUnit = nullptr;
}

void uShellEffectA8::move3() {
    uShellEffect::move3();
    dropDeadTarget();
}

void uShellEffectA8::fetchForce() {
    uShellEffect::fetchForce();
    dropDeadTarget();
}

void uShellEffectA8::updateTargetPoint() {
    const cUnit* unit = mpHoming ? mpHoming->mpTargetUnit : nullptr;
    if (!unit)
        return;
    const auto* model = zeCast<uModel>(unit);
    if (model && mpHoming->mTargetJoint != kFxA8NoJoint && model->getJoint(mpHoming->mTargetJoint))
        model->getJointWorldPos(mpHoming->mHomingPos, mpHoming->mTargetJoint);
    else if (const auto* coord = zeCast<uCoord>(unit))
        mpHoming->mHomingPos = coord->getOwnWorldMatrix().translation();
}

// One frame of a homing bomblet: it only tracks the target point during its delay, then turns toward it by
// at most the turn rate and gives up for good once the target leaves the cone.
void uShellEffectA8::homingStep() {
    const sVelderMain* main = sVelderMain::getInstance();
    // In turbo the homing runs one step a frame whatever the frame time.
    const f32 step = !main || main->mIsUseTurbo ? 1.0f : main->getDeltaTime();
    if (mHomingDelay > 0.0f) {
        updateTargetPoint();
        mHomingDelay -= step;
        return;
    }
    if (mAimTimer <= 0.0f) {
        updateTargetPoint();
        mAimTimer += f32(mpHoming->mAimInterval);
    } else {
        mAimTimer -= step;
    }
    const ZeVector3 to = normalisedOrSelf(mpHoming->mHomingPos - mPos);
    if (to.x == 0.0f && to.y == 0.0f && to.z == 0.0f) {
        mIsHoming = false;
        return;
    }
    const ZeVector3 dir = getDir();
    const f32 d = std::clamp(dot(dir, to), -1.0f, 1.0f);
    // The cone is mapped onto the cosine linearly, as the swarm missile does.
    if (d < (90.0f - f32(mpHoming->mConeAngle)) * 0.011111111f) {
        mIsHoming = false;
        return;
    }
    const f32 a = std::fabs(std::acos(d));
    const f32 m = f32(mpHoming->mTurnRate) * kDegree;
    if (a > m)
        setDir(normalisedOrSelf(dir * (1.0f - m / a) + to * (m / a)));
    else
        setDir(to);
}

// Keeps a bouncing bomblet off the stage: a surface ahead, within the speed and the gap, mirrors its
// heading and leaves it the gap away from the surface; a head-on hit picks a random level heading.
ZeVector3 uShellEffectA8::bounce(const ZeVector3& from, const ZeVector3& to) {
    const sCollision* collision = sCollision::spInstance;
    if (!collision)
        return to;
    const ZeVector3 dir = getDir();
    ZeVector3 hit;
    ZePlane plane;
    const ZeLineSegment probe(from, to + dir * (mSpeed + mBounceReach));
    if (!(collision->checkSegment(probe, &hit, &plane, nullptr, 2, kBounceMask) & 1))
        return to;
    const ZeVector3 normal = plane.normal();
    const ZeVector3 in = hit - from;
    const f32 reach = length(in);
    const ZeVector3 unitIn = normalisedOrSelf(in);
    const ZeVector3 mirrored = unitIn - normal * (2.0f * dot(unitIn, normal));
    const ZeVector3 away = (hit + mirrored * reach) - from;
    if (away.x == 0.0f && away.y == 0.0f && away.z == 0.0f) {
        const f32 theta = kTurn * sVelderMain::drawRandomUnit();
        setDir(ZeVector3(std::sin(theta), 0.0f, std::cos(theta)));
    } else {
        setDir(normalisedOrSelf(away));
    }
    return hit + normal * mBounceReach;
}

// Each frame: any hit or the end of the life ends the shot (a carrier bursts first); the carrier keeps the
// target point fresh for its bomblets, homing ones steer, falling ones drop and speed up by a fixed gain.
bool uShellEffectA8::moveShell() {
    const f32 dt = getDeltaTime();
    cHitTree::Node* node = mHit.getNode(0);
    if (isNodeHit(node))
        return false;
    if (mLifeTimer <= 0.0f) {
        if (mShellType == TypeCarrier && mpBurst)
            burst();
        return false;
    }
    if (mpHoming) {
        if (mShellType == TypeCarrier)
            updateTargetPoint();
        else if (mShellType == TypeHoming && mIsHoming)
            homingStep();
    }
    if (mShellType == TypeFall) {
        ZeVector3 dir = getDir();
        dir.y -= mAcceleration * dt;
        setDir(dir);
    }
    const ZeVector3 old = mPos;
    ZeVector3 next = old + getDir() * (mSpeed * dt);
    if (mShellType == TypeBounce)
        next = bounce(old, next);
    if (node && node->mType == cHitTree::Node::TypeContact && node->getAtckParam()) {
        node->setPoint(0, old);
        node->setPoint(1, next);
        node->setAtckVec(getDir());
    }
    setPos(next);
    mLifeTimer -= dt;
    mSpeed += (mShellType == TypeFall ? kFallSpeedGain : mAcceleration) * dt;
    if (rSoundRequest* request = getSound(); request && sSoundN::spInstance)
        sSoundN::spInstance->setPosition(request, kFlightSound, this, next);
    return true;
}

// The carrier's burst at the end of its flight: a ring of falling bomblets spread evenly over the cone
// around straight down, then random bouncing ones and, with a target, homing ones.
void uShellEffectA8::burst() {
    const cShellA8BurstParam& b = *mpBurst;
    const u32 line = getMoveLine() + 1;
    const ZeVector3 down(0.0f, -1.0f, 0.0f);
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind5(kBurstEffect, &mPos, &down, nullptr, 0, 0, 0, line, -1);
    const f32 h = f32(b.mBurstAngle) * kDegree * 0.5f;
    sUnit* units = sUnit::spInstance;
    const auto speedAndLife = [&b](f32& speed, f32& life) {
        speed = b.mChildSpeedMax - sVelderMain::drawRandomUnit() * (b.mChildSpeedMax - b.mChildSpeedMin);
        life = f32(drawInRange(b.mChildLifeMin, b.mChildLifeMax));
    };
    const auto add = [&](uShellEffectA8* unit) {
        if (units)
            units->addUnit(line, unit);
    };
    // Each falling bomblet gets its own angle from the cone's axis and goes round twice over the ring.
    for (u32 k = b.mFallNum; k >= 1; --k) {
        const f32 t = f32(k) / f32(b.mFallNum);
        const f32 twice = 2.0f * t;
        ZeMatrix turn;
        turn.setRotationXYZ(ZeVector3(std::acos(fallEase(t)) * h * 0.63661975f,
                                      (twice - std::floor(twice)) * kTurn - 3.1415927f, 0.0f));
        f32 speed, life;
        speedAndLife(speed, life);
        if (void* memory = allocUnit(sizeof(uShellEffectA8)))
            add(new (memory) uShellEffectA8(mPos, transformVector(down, turn), mpOwner, this, b.mChildRadius,
                                            life, speed, b.mChildAccel, true, u8(TypeFall)));
    }
    if (b.mFallNum) {
        sVelderSound* sound = sVelderSound::spInstance;
        if (rSoundRequest* request = sound ? getSound() : nullptr)
            sound->playSeAt(request, kBurstSound, this, mPos, nullptr, 1);
    }
    // The other swarms: one bomblet in each equal slice of the turn, tilted at random within the cone.
    const auto swarm = [&](u32 count, bool homing) {
        const f32 s = kTurn / f32(count);
        for (u32 k = count; k >= 1; --k) {
            const f32 r1 = sVelderMain::drawRandomUnit(), r2 = sVelderMain::drawRandomUnit(),
                      r3 = sVelderMain::drawRandomUnit();
            ZeMatrix turn;
            turn.setRotationXZY(ZeVector3(r1 * h, (f32(k) + r2) * s, r3 * h));
            f32 speed, life;
            speedAndLife(speed, life);
            void* memory = allocUnit(sizeof(uShellEffectA8));
            if (!memory)
                continue;
            const ZeVector3 dir = transformVector(down, turn);
            if (homing)
                add(new (memory) uShellEffectA8(mPos, dir, mpOwner, this, b.mChildRadius, life, speed,
                                                b.mChildAccel, mpHoming, true));
            else
                add(new (memory) uShellEffectA8(mPos, dir, mpOwner, this, b.mChildRadius, life, speed,
                                                b.mChildAccel, b.mBounceGap, true));
        }
    };
    swarm(b.mBounceNum, false);
    if (mpHoming)
        swarm(b.mHomingNum, true);
}

void uShellEffectA8::spawnBlast(const ZeVector3& pos) {
    void* memory = allocUnit(sizeof(uShellEffectA3));
    if (!memory)
        return;
    auto* blast =
        new (memory) uShellEffectA3(pos, pos, mpOwner, this, &kBlastRow, 9, 0, 0, uShellEffectA3::kOwnRadius);
    blast->mControlStatus = mControlStatus;
    if (sUnit* units = sUnit::spInstance)
        units->addUnit(kShellLine, blast);
}

void uShellEffectA8::onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit,
                                    u8 material) {
    (void)unit;
    (void)material;
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind3(kHitEffect, &pos, &reversed, nullptr, 0, 0, 0, kEffectLine);
    sVelderSound* sound = sVelderSound::spInstance;
    if (rSoundRequest* request = sound ? getSound() : nullptr) {
        sound->stopSe(request, kFlightSound, this);
        sound->playSeAt(request, kImpactSound, this, pos, nullptr, 1);
    }
    spawnBlast(pos);
}

void uShellEffectA8::onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
    (void)attr;
    onHitCharacter(pos, normal, nullptr, material);
    spawnBlast(pos + normalisedOrSelf(normal) * kSecondBlastLift);
}
