/*
 * Runs timed straight shots whose numbers come from a row per kind and whose looks and sounds come
 * from one of four effect sets. setup copies the row and aims, then update launches, flies and
 * ends the shell by mRno2. Each flight step stretches the attack capsule over the path covered,
 * and the hit callbacks play the impact while update ends the flight. The sound sets are static,
 * one per member, and shared by the shells that use them.
 */
#include "uShellModelB1.h"

#include "GameShared.h"
#include "cGameAreas.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "cResMan.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"

ZE_CLASS_DEFINE_EX(uShellModelB1, uShellModel, Unit, 0, ZeClassInfo::FlagAbstract)

namespace {

constexpr u8 kShB1WaterMaterial = 19;
cResMan sShB1Sets[uShellModelB1::kMemberNum];

/// What an effect set shows and plays.
struct ShB1EffectSetRow {
    f32 mScale;
    u32 mTrail;
    u32 mWaterTrail;
    uShellModelB1::Member mSoundSet;
    s32 mFlightSe;
    s32 mImpactSe;
};
// Indexed by the result of effectSetOf. Sets 1 and 2 differ only in scale and name another trail
// for water; sets 0 and 3 name the same trail twice.
const ShB1EffectSetRow kShB1EffectSets[4] = {
    {0.3f, 0x02000001, 0x02000001, uShellModelB1::MemberB7, 5, 4},
    {1.0f, 0x02000000, 0x02000089, uShellModelB1::MemberB8, 2, 3},
    {1.5f, 0x02000000, 0x02000089, uShellModelB1::MemberB8, 2, 3},
    {1.0f, 0x02000004, 0x02000004, uShellModelB1::MemberBC, 5, 4},
};

constexpr cShellParam shB1MakeRow(s32 point, s16 shrink, s16 blown, s16 hitStop, s16 hitBack, f32 backSpeed,
                                  s16 muteki, f32 time, f32 radius, f32 speed, f32 acceleration) {
    cShellParam r{};
    r.mParam = cHitParamRecord::attack(point, shrink, blown, hitStop, hitBack, backSpeed, muteki, 0, 64);
    r.mMoveTimer = time;
    r.mHitRadius = radius;
    r.mSpeed = speed;
    r.mAcceleration = acceleration;
    return r;
}

}  // namespace

// Indexed by kind. Kind 0 starts at 130 and gains 1.8 a step for 90 steps, so with a step of 1 it
// covers 90 * 130 + 1.8 * 4005, about 18900, before its time is up.
const cShellParam uShellModelB1::kParamTable[kKindNum] = {
    shB1MakeRow(500, 2000, 1000, 0, 0, 20.0f, 10, 90.0f, 50.0f, 130.0f, 1.8f),
    shB1MakeRow(500, 2000, 3000, 0, 0, 20.0f, 10, 90.0f, 50.0f, 200.0f, 15.0f),
    shB1MakeRow(300, 5000, 4500, 5, 5, 20.0f, 10, 150.0f, 100.0f, 150.0f, 1.0f),
    shB1MakeRow(200, 2000, 2000, 5, 5, 20.0f, 30, 60.0f, 50.0f, 180.0f, 4.0f),
    shB1MakeRow(700, 5000, 4500, 5, 5, 20.0f, 10, 150.0f, 100.0f, 150.0f, 1.0f),
    shB1MakeRow(1000, 5000, 2000, 5, 10, 3.0f, 25, 150.0f, 100.0f, 150.0f, 1.0f),
    shB1MakeRow(1500, 5000, 2000, 5, 10, 3.0f, 25, 150.0f, 130.0f, 150.0f, 1.0f),
};

u8 uShellModelB1::effectSetOf(u8 kind) {
    switch (kind) {
    case 3:
        return 0;
    case 6:
        return 2;
    case 0:
    case 1:
        return 3;
    default:
        return 1;
    }
}

// A member past the end falls back to the first set, so the index stays inside the array.
cResMan& uShellModelB1::getMemberSet(Member member) { return sShB1Sets[member < kMemberNum ? member : 0]; }

// Aims the shot of `kind` at `target` with the kind's row, its effect set and the set's scale.
bool uShellModelB1::setup(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                          u8 kind) {
    // Refused before any field changes and before the table is indexed, so a bad kind cannot read
    // past the last row.
    if (kind >= kKindNum)
        return false;
    const cShellParam& row = kParamTable[kind];
    mStartPos = start;
    mUCharFlag1 &= ~Flag1Alive;
    mShellType = kind;
    mJump.mRno = cJump::PhaseOff;
    mEffectSet = effectSetOf(kind);
    const f32 scale = kShB1EffectSets[mEffectSet].mScale;
    setScale(scale, scale, scale, scale);
    setAttackParam(&row.mParam);
    mpHitParent = owner;
    // The capsule starts with both ends at the launch point and gets its length from the first
    // flight step.
    if (!initAttackCapsule(start, start, row.mHitRadius, group, 1))
        return false;
    setPos(start);
    mTargetPos = target;
    mDir = normalisedOrSelf(target - start);
    setQuat(arcRotation(uShellModel::kForward, mDir));
    mMoveTimer = row.mMoveTimer;
    mSpeed = row.mSpeed;
    mAcceleration = row.mAcceleration;
    mSoundLevel = row.mSoundLevel;
    mRno2 = PhaseLaunch;
    mRno3 = 0;
    return true;
}

bool uShellModelB1::bindMember(Member member, bool (*request)()) {
    return bindHeldSet(mIsResRequested, request, getMemberSet(member));
}

void uShellModelB1::releaseMember(Member member) {
    releaseOnce(mIsResRequested, [&] { getMemberSet(member).release(); });
}

void uShellModelB1::initRoutine() {
    uShellModel::initRoutine();
    mRno0 = RoutineUpdate;
    mRno2 = PhaseLaunch;
    mIsInWater = 0;
    mIsTrailReq = 0;
}

// Picks the trail by mIsInWater, so that flag must be brought up to date before the call.
void uShellModelB1::requestTrail() {
    const ShB1EffectSetRow& set = kShB1EffectSets[mEffectSet];
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind2(mIsInWater ? set.mWaterTrail : set.mTrail, nullptr, &mDir, this, 0, 1, 0,
                                   0, getMoveLine() + 1, 0);
}

void uShellModelB1::stopFlightSound() {
    const ShB1EffectSetRow& set = kShB1EffectSets[mEffectSet];
    sVelderSound* sound = sVelderSound::spInstance;
    if (rSoundRequest* request = getMemberSet(set.mSoundSet).getSound(0); sound && request)
        sound->stopSe(request, set.mFlightSe, this);
}

void uShellModelB1::playImpactSound(const ZeVector3& at) {
    const ShB1EffectSetRow& set = kShB1EffectSets[mEffectSet];
    sVelderSound* sound = sVelderSound::spInstance;
    if (rSoundRequest* request = getMemberSet(set.mSoundSet).getSound(0); sound && request)
        sound->playSeAt(request, set.mImpactSe, this, at, this, 1);
}

// Each frame: the trail and flight sound at the launch, then the straight flight until a contact or the end
// of the flight time; the frame after that ends the shell.
void uShellModelB1::update() {
    const f32 step = sVelderMain::getStepDelta();
    switch (mRno2) {
    case PhaseLaunch: {
        mSynchroFlag |= 1;
        // Other sets skip the test and keep the 0 from initRoutine, which selects their plain
        // trail.
        if (isWaterSet())
            mIsInWater = isUnderWater(getPos()) ? 1 : 0;
        requestTrail();
        const ShB1EffectSetRow& set = kShB1EffectSets[mEffectSet];
        sVelderSound* sound = sVelderSound::spInstance;
        if (rSoundRequest* request = getMemberSet(set.mSoundSet).getSound(0); sound && request) {
            sound->playSeJoint(request, set.mFlightSe, this, this, -1, this, 1);
            if (mEffectSet == 0)
                sound->setSeParam14(request, set.mFlightSe, this, 0.0f, 1);
        }
        mRno2 = PhaseFly;
        [[fallthrough]];
    }
    case PhaseFly: {
        // Read before this frame's step is taken off the timer: with a step of 1, a timer of 90
        // allows 90 moves and runs out on the 91st flight update.
        const bool isTimeUp = mMoveTimer <= 0.0f;
        // Out of time: the impact effects where the shell is.
        if (isTimeUp)
            onHitCharacter(getPos(), mDir, nullptr, u8(-1));
        cHitTree::Node* attack = mHit.getNode(0);
        const bool isContact = isNodeHit(attack) && isAttackNode(attack) && attack->mpAtckParam;
        if (isContact || isTimeUp) {
            setTrans(false);
            // The phase may change only after the onHitCharacter call above, which does nothing
            // outside PhaseFly. A plain contact plays nothing here, since the hit callbacks have
            // that task.
            mRno2 = PhaseEnd;
            return;
        }
        const ZeVector3 from = getPos();
        const ZeVector3 to = from + mDir * (mSpeed * step);
        if (attack) {
            // The capsule spans the whole step so that nothing between two positions is missed.
            // Kind 1 moves 200 in its first step with a radius of 50; testing the two end points
            // alone would leave a gap of 100 between them.
            attack->setPoint(0, from);
            attack->setPoint(1, to);
            if (attack->mpAtckParam)
                attack->mpAtckParam->mVec = normalisedOrSelf(mDir);
        }
        setPos(to);
        setQuat(arcRotation(uShellModel::kForward, mDir));
        mMoveTimer -= step;
        mSpeed += mAcceleration * step;
        // The water sets change their trail with the medium: a change seen this frame is requested on the
        // next.
        if (isWaterSet()) {
            // If the shell enters water on frame N, water is 1 while mIsInWater is still 0, so
            // only the request is noted. On frame N+1 mIsInWater becomes 1 first, requestTrail
            // then picks the water trail, and the comparison below finds no change.
            const u8 water = isUnderWater(getPos()) ? 1 : 0;
            if (mIsTrailReq) {
                mIsInWater = water;
                requestTrail();
                mIsTrailReq = 0;
            }
            if (water != mIsInWater) {
                mIsTrailReq = 1;
                return;
            }
        }
        mSynchroFlag |= 1;
        break;
    }
    case PhaseEnd:
        switchOffHits();
        stopFlightSound();
        endShell();
        break;
    default:
        break;
    }
}

// The unit-hit effect of the shot's effect set; the water sets splash on water and bubble under it.
void uShellModelB1::requestUnitHit(const ZeVector3& at, const ZeVector3& dir, u8 material) {
    sVelderEffect* effect = sVelderEffect::getInstance();
    if (!effect)
        return;
    const u32 line = getMoveLine() + 1;
    switch (mEffectSet) {
    case 0:
        effect->requestEffectKind4(0x04000177, 3, &at, &dir, nullptr, 0, 0, 0, line);
        break;
    case 3:
        effect->requestEffectKind3(0x03000004, &at, &dir, nullptr, 0, 0, 0, line);
        break;
    default:
        // The material is tested before the shell's own position, so a hit on water splashes even
        // when the shell is already under the surface.
        if (material == kShB1WaterMaterial)
            effect->requestEffectKind4(0x04000115, kShB1WaterMaterial, &at, &dir, nullptr, 0, 0, 0, line);
        else if (isUnderWater(getPos()))
            effect->requestEffectKind4(0x04000125, 9, &at, &dir, nullptr, 0, 0, 0, line);
        else
            effect->requestEffectKind4(0x04000176, 3, &at, &dir, nullptr, 0, 0, 0, line);
        break;
    }
}

void uShellModelB1::onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit,
                                   u8 material) {
    (void)unit;
    // Once update has left PhaseFly, a late contact must not play a second impact.
    if (mRno2 != PhaseFly)
        return;
    // Dropping the height keeps the effect level; a purely vertical `reversed` leaves a zero
    // vector.
    const ZeVector3 flat = normalisedOrSelf(ZeVector3(reversed.x, 0.0f, reversed.z));
    stopFlightSound();
    playImpactSound(pos);
    requestUnitHit(pos, flat, material);
}

// A wall hit in flight: the flight sound stops, the impact sound plays and the set's wall effect shows.
void uShellModelB1::onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
    (void)attr;
    if (mRno2 != PhaseFly)
        return;
    // The sounds come before the effect manager is looked up, so the impact is still heard when
    // there is none.
    stopFlightSound();
    playImpactSound(pos);
    sVelderEffect* effect = sVelderEffect::getInstance();
    switch (mEffectSet) {
    case 0:
        if (effect)
            effect->requestEffectKind4(0x04000177, material, &pos, &normal, nullptr, 0, 0, 0, 18);
        break;
    case 3:
        if (effect)
            effect->requestEffectKind4(0x04000178, material, &pos, &normal, nullptr, 0, 0, 0,
                                       getMoveLine() + 1);
        break;
    default:
        requestUnitHit(pos, normal, material);
        break;
    }
}
