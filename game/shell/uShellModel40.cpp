/*
 * Flies an explosive shell along a fixed direction and turns it into a blast, while the classes
 * derived from it supply the resources and the sounds. setup copies one row of the type table into
 * the shell, and update then runs three states held in mRno2: 0 launches, 1 flies and 2 ends the
 * shell. In flight it reads the hits on the nodes before it moves them, so a hit stops the shell
 * ahead of its next step. mEffectSet, derived from the type, selects the trail, splash, impact and
 * pad shake. Online play has neither the body node nor the shot list entry, so the code asks
 * sNetwork before using them.
 */
#include "uShellModel40.h"

#include "GameShared.h"
#include "cGameAreas.h"
#include "cHitParam.h"
#include "cShellResSets.h"
#include "sBattle.h"
#include "sNetwork.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"

ZE_CLASS_DEFINE(uShellModel40, uShellModel, Unit)

namespace {

constexpr u8 kSh40WaterMaterial = 19;

struct Sh40PadVib {
    u8 mLevel;
    u16 mStart;
    u16 mEnd;
    f32 mTime;
};
// Indexed by effect set, not by shell type. A new set needs a row here and a wider bound in
// explode, which uses row 0 for a set of 3 or more.
constexpr Sh40PadVib kSh40PadVib[3] = {
    {1, 30000, 20000, 8.0f}, {1, 55000, 45000, 15.0f}, {1, 55000, 45000, 15.0f}};

// Builds a table row from plain numbers: the first ten arguments give the direct hit and the
// flight, the nine with a b prefix the blast. The fourth hit value is fixed at 5 for the direct
// hit but comes from bStop for the blast. The blast is given no speed or acceleration, so those
// keep their defaults.
constexpr uShellModel40::ParamRow sh40Row(s32 point, s16 shrink, s16 blown, f32 backSpeed, u64 attribute,
                                          u32 level, f32 time, f32 radius, f32 speed, f32 accel, s32 bPoint,
                                          s16 bShrink, s16 bBlown, s16 bStop, f32 bBackSpeed, u64 bAttribute,
                                          u32 bLevel, f32 bTimer, f32 bRadius) {
    uShellModel40::ParamRow r{};
    r.mShot.mParam = {point, shrink, blown, 5, 5, backSpeed, 20, 0, 0, attribute, level, 0.0f};
    r.mShot.mMoveTimer = time;
    r.mShot.mHitRadius = radius;
    r.mShot.mSpeed = speed;
    r.mShot.mAcceleration = accel;
    r.mBlast.mParam = {bPoint, bShrink, bBlown, bStop, 5, bBackSpeed, 20, 0, 0, bAttribute, bLevel, 0.0f};
    r.mBlast.mMoveTimer = bTimer;
    r.mBlast.mHitRadius = bRadius;
    return r;
}

// Drops the height and scales the rest to length 1, so (3, 9, 4) becomes (0.6, 0, 0.8). A vertical
// vector leaves nothing to normalise, hence normalisedOrSelf.
ZeVector3 sh40Flat(const ZeVector3& v) { return normalisedOrSelf(ZeVector3(v.x, 0.0f, v.z)); }

}  // namespace

// Indexed by shell type, so the order of the rows matters. Row 0 reads as a direct hit of 2400
// points, 90 frames of flight with radius 20 and a first speed of 130 that gains 5 a step, then a
// blast of 1200 points with timer 5 and radius 370. Row 11 is the one that slows down, and update
// also gives that type a curved drop.
const uShellModel40::ParamRow uShellModel40::kParamTable[kShellTypeNum] = {
    sh40Row(2400, 3000, 3500, 10, 0x40800000000ull, 4, 90, 20, 130, 5, 1200, 3000, 2500, 3, 10, 0x23, 4, 5,
            370),
    sh40Row(2200, 3000, 3500, 10, 0xC00000000ull, 4, 90, 30, 130, 5, 700, 3000, 2500, 3, 10, 0x23, 4, 5, 370),
    sh40Row(1800, 3000, 3500, 10, 0x800000000ull, 4, 90, 20, 70, 2, 600, 3000, 2500, 3, 10, 0x23, 4, 5, 200),
    sh40Row(1000, 2000, 2000, 20, 0x20800000000ull, 64, 60, 5, 20, 4, 500, 1000, 1000, 3, 12,
            0x20000000023ull, 64, 8, 400),
    sh40Row(3600, 5000, 4500, 20, 0x40800000000ull, 64, 90, 20, 130, 5, 1400, 5000, 4000, 4, 20, 0x23, 64, 5,
            500),
    sh40Row(3600, 5000, 4500, 20, 0xC00000000ull, 64, 90, 30, 130, 5, 1400, 5000, 4000, 4, 20, 0x23, 64, 5,
            500),
    sh40Row(3000, 5000, 4500, 20, 0x800000000ull, 64, 90, 20, 70, 2, 1000, 5000, 4000, 4, 20, 0x23, 64, 5,
            300),
    sh40Row(2000, 5000, 4500, 20, 0x40800000000ull, 64, 150, 30, 100, 2, 1000, 1000, 4000, 5, 20, 0x23, 64, 5,
            300),
    sh40Row(1000, 5000, 4500, 20, 0xC00000000ull, 64, 150, 35, 90, 2, 400, 1000, 4000, 5, 20, 0x23, 64, 5,
            300),
    sh40Row(1000, 5000, 4500, 20, 0x800000000ull, 64, 150, 30, 70, 1, 400, 1000, 4000, 5, 20, 0x23, 64, 5,
            250),
    sh40Row(1300, 3000, 1200, 20, 0x4800000000ull, 64, 120, 5, 20, 4, 600, 3000, 1200, 3, 12, 0x4000000023ull,
            64, 5, 200),
    sh40Row(800, 3000, 3500, 10, 0x8004800000002ull, 64, 150, 30, 50, -0.1f, 1200, 3000, 2500, 3, 10, 0x23,
            64, 5, 400),
};

// Life by shell type, in the order of kParamTable. It counts offline, where update bursts a shell
// whose body is hit while its life is at 0 or below. Type 11 starts at 0, so the first hit on its
// body is enough.
const s32 uShellModel40::kLifeTable[kShellTypeNum] = {100, 50, 50, 200, 100, 100, 100, 50, 50, 100, 100, 0};

const cHitParamRecord& uShellModel40::getHitRow(u8 type) {
    return kParamTable[type < kShellTypeNum ? type : 0].mShot.mParam;
}

// Types 0 to 3 and 11 give 0, types 4 to 9 give 1 and type 10 gives 2. setup passes the current
// mEffectSet as `keep`, so type 12 on a new shell leaves the initial 0.
u8 uShellModel40::getEffectSetOf(u8 type, u8 keep) {
    if (type <= 3 || type == 11)
        return 0;
    if (type <= 9)
        return 1;
    return type == 10 ? 2 : keep;
}

uShellModel40::uShellModel40(u8 id, const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group,
                             u8 type)
    : mAimPos(aim) {
    setUnitCode(id, type);
    if (!setup(start, aim, owner, group, type))
        kill();
}

uShellModel40::~uShellModel40() {
    // The flag keeps the hold from being released twice if it was already given up before
    // destruction.
    if (!(mMomentFlag & kMomentReleased)) {
        mResHold.release();
        mMomentFlag |= kMomentReleased;
    }
    // A shell destroyed in mid-flight has not gone through explode, so its sounds may still be
    // running.
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->stopFlaggedSeOfUnit(this);
}

// Fills the shell from the row of `type` and builds its hit nodes; a false return makes the
// constructor kill the shell. The range check has to stay ahead of the first use of kParamTable,
// and the start position and effect set are written before it, so a refused shell has them too.
bool uShellModel40::setup(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group, u8 type) {
    mStartPos = start;
    mUCharFlag1 &= ~Flag1Alive;
    mShellType = type;
    mJump.mRno = cJump::PhaseOff;
    mEffectSet = getEffectSetOf(type, mEffectSet);
    setPos(start);
    // Types past the table fly nothing.
    if (type >= kShellTypeNum)
        return false;
    const ParamRow& r = kParamTable[type];
    setAttackParam(&r.mShot.mParam);
    setLife(f32(kLifeTable[type]));
    // For types 7 to 9 the attack capsule begins at the point rootTail gives for the owner. Until
    // update aims it anew, it covers the stretch from there to the start.
    const ZeVector3 tail = type >= 7 && type <= 9 ? rootTail(owner, start) : start;
    mpHitParent = owner;
    const bool online = sNetwork::isOnlinePlay();
    // The order fixes the node indices: update reads the attack as node 0 and the body as node 1.
    // The body is 10 wider than the attack, so type 0 has 30 against 20.
    if (!initAttackCapsule(tail, start, r.mShot.mHitRadius, group, online ? 1 : 2, !online) ||
        (!online && !addBodyCapsule(start, start, r.mShot.mHitRadius + 10.0f, group, true)))
        return false;
    mDir = normalisedOrSelf(aim - start);
    setQuat(arcRotation(ZeVector3(0.0f, 0.0f, 1.0f), mDir));
    mMoveTimer = r.mShot.mMoveTimer;
    mSpeed = r.mShot.mSpeed;
    mAcceleration = r.mShot.mAcceleration;
    mSoundLevel = r.mShot.mSoundLevel;
    mIsExplosionReq = mIsInWater = mIsInWaterOld = mIsTrailOn = 0;
    mRno2 = 0;
    mRno3 = 0;
    mStepTime = 0.0f;
    return true;
}

// The model is applied only once the hold has been taken. If the model then fails, the result is
// false but the hold stays, and the destructor gives it back.
bool uShellModel40::bindSet(const cShellResSets& sets, u8 type) {
    cResMan* set = sets.getSet(type);
    return mResHold.bind(sets, type, this) && set && set->applyModel(this);
}

void uShellModel40::playHitSeOf(cResMan* set, s32 no, const ZeVector3& pos) {
    if (sVelderSound* sound = sVelderSound::spInstance; sound && set)
        sound->playSeAt(set->getSound(3), no, this, pos, this, 1);
}

void uShellModel40::startFlightSeOf(cResMan* set) {
    sVelderSound* sound = sVelderSound::spInstance;
    if (!sound || !set)
        return;
    sound->playSeJoint(set->getSound(0), 0, this, this, -1, this, 1);
    // Addresses the sound just started by its slot, number and unit, so it has to follow the play
    // call.
    sound->setSeParam14(set->getSound(0), 0, this, 10.0f, 0);
}

void uShellModel40::stopFlightSeOf(cResMan* set) {
    if (sVelderSound* sound = sVelderSound::spInstance; sound && set)
        sound->stopSe(set->getSound(0), 0, this);
}

void uShellModel40::initRoutine() {
    uShellModel::initRoutine();
    mRno0 = RoutineUpdate;
    mRno2 = 0;
}

// Starts the trail of the shell's effect set for the medium it is in. Sets 1 and 2 start it further back at
// the launch; set 2 has no trail but the launch one.
void uShellModel40::requestTrail(bool launch) {
    u32 id;
    // Type 11 shares set 0 for impacts and splashes but has its own pair of trails, one for each
    // medium.
    if (mEffectSet == 0)
        id = mIsInWater ? (mShellType == 11 ? 0x02000088 : 0x0200006B)
                        : (mShellType == 11 ? 0x02000087 : 0x02000045);
    else if (mEffectSet == 2 && !launch)
        return;
    else
        id = mIsInWater ? 0x0200006C : 0x02000007;
    const ZeVector3 offset(0.0f, 0.0f, launch && mEffectSet != 0 ? -80.0f : -12.0f);
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind2(id, &offset, &mDir, this, 0, 1, 0, 0, getMoveLine() + 1, 0);
}

// Each frame: the launch on the first frame, then the flight in whole steps until a hit, a shot-down body or
// the end of the flight time sets off the blast; the frame after the blast ends the shell.
void uShellModel40::update() {
    if (mRno2 == 0) {
        mSynchroFlag |= 1;
        // Both flags take the medium of the launch point, so the first frame sees a change only if
        // its own step crosses the surface. requestTrail reads mIsInWater and must come after
        // this.
        mIsInWater = mIsInWaterOld = isUnderWater(getPos()) ? 1 : 0;
        requestTrail(true);
        mIsTrailOn = 1;
        // Starting at -1 lets the first frame move while mStepTime is still 0: -1 < 0 gives one
        // step, then 0 < 0 ends the loop.
        mStepCount = -1;
        startFlightSe();
        mRno2 = 1;
    }
    if (mRno2 == 2) {
        stopFlightSe();
        switchOffHits();
        endShell();
        return;
    }
    if (mRno2 != 1)
        return;
    // Read before the timer is lowered at the bottom, so with a delta of 1 a shell of 90 frames
    // moves 90 times and bursts on its 91st update. Type 0 has then covered about 31,090, which is
    // 0.98 times the sum of 130, 135 and so on up to 575.
    const bool expired = mMoveTimer <= 0.0f;
    ZeVector3 at = getPos();
    ZeVector3 vec = kUp;
    // A hit of the attack node marks the blast point, pushed 50 off a wall.
    if (cHitTree::Node* attack = mHit.getNode(0);
        isNodeHit(attack) && attack->mType != cHitTree::Node::TypeDamage) {
        if (const cAtckParam* block = attack->getAtckParam()) {
            mIsExplosionReq = 1;
            at = block->mPos;
            // With a wall normal of (1, 0, 0) and a hit at x = 200, the blast is centred on x =
            // 250.
            if (block->mScrHitFlag)
                at = at + normalisedOrSelf(block->mScrNormal) * 50.0f;
        }
    }
    // Online the shell has no body to be shot down, so only the flight time sets it off here.
    if (sNetwork::isOnlinePlay()) {
        if (expired) {
            mIsExplosionReq = 1;
            onHitCharacter(at, vec, nullptr, u8(-1));
        }
    } else if (cHitTree::Node* body = mHit.getNode(1)) {
        // A body hit that leaves some life does nothing here. On expiry the burst keeps the point
        // found so far instead of the body's hit point, but the direction still comes from the
        // body's hit if there is one.
        if ((isNodeHit(body) && mLife <= 0.0f) || expired) {
            mIsExplosionReq = 1;
            if (body->mpAtckParam) {
                if (!expired)
                    at = body->mpAtckParam->mPos;
                vec = body->mpAtckParam->mVec;
            }
            onHitCharacter(at, vec, nullptr, u8(-1));
        }
    }
    // Leaving here skips the movement and the synchro bit set at the bottom, so the trail is not
    // kept up on the frame of the burst.
    if (mIsExplosionReq) {
        explode(at);
        return;
    }
    // Advance one step per frame of flight time since the launch, at most `kStepMax` in one frame.
    const ZeVector3 from = getPos();
    ZeVector3 to = from;
    u32 taken = 0;
    // One step for each whole unit of flight time keeps the path the same at different frame
    // rates. A delta of 2 gives two steps a frame and 0.5 gives one every other frame; a delta of
    // 25 takes 20 steps and leaves the other 5 for the next frame.
    for (; mStepCount < s32(mStepTime) && taken < kStepMax; ++taken) {
        to = to + mDir * (mSpeed * 0.98f);
        mSpeed += mAcceleration;
        // Shell 11 drops along a curve and never slows below 2 a step.
        if (mShellType == 11) {
            if (mSpeed <= 2.0f)
                mSpeed = 2.0f;
            // The drop in a step grows with the square of the step count: 0.8 at count 10, 80 at
            // count 100. mDir is not bent by it, which is why the rotation below uses the real
            // movement for this type.
            to.y -= f32(mStepCount) * f32(mStepCount) * 0.008f;
        }
        ++mStepCount;
    }
    // The attack spans the whole path of the frame because a step can be far longer than the hit
    // radius. Type 0 opens with 127.4 against a radius of 20 and would otherwise jump over thin
    // targets.
    aimAttack(from, to, normalisedOrSelf(mDir));
    if (!sNetwork::isOnlinePlay())
        placeBody(from, to);
    setPos(to);
    // If no step was taken, `to` equals `from` and gives type 11 no direction to face, so it keeps
    // its old rotation.
    if (mShellType != 11)
        setQuat(arcRotation(ZeVector3(0.0f, 0.0f, 1.0f), mDir));
    else if (taken > 0)
        setQuat(arcRotation(ZeVector3(0.0f, 0.0f, 1.0f), normalisedOrSelf(to - from)));
    // A splash where the path crosses the water surface.
    const cGameAreas* area = cGameAreas::getInstance();
    ZeVector3 surface;
    if (mEffectSet != 2 && area && area->hasWater() && area->getWaterCrossing(surface, from, to)) {
        if (sVelderEffect* effect = sVelderEffect::getInstance())
            effect->requestEffectKind4(mEffectSet == 0 ? 0x04000126 : 0x04000127, 9, &surface, nullptr,
                                       nullptr, 0, 0, 0, kEffectLine);
        uShellModel::playAt(kShellWaterBank, mEffectSet == 0 ? 20 : 21, this, surface + kUp * 10.0f, this);
        uShellModel::playAt(kShellWaterBank, mEffectSet == 0 ? 31 : 32, this, surface, this);
    }
    // On a change of medium the trail is requested anew the frame after, in the new medium's look.
    mIsInWater = isUnderWater(getPos()) ? 1 : 0;
    // The frame of the change leaves the synchro bit unset, which lets the old trail end. Testing
    // mIsTrailOn as well means that a second change on the very next frame does not put off the
    // new trail.
    if (mIsInWater != mIsInWaterOld && mIsTrailOn) {
        mIsTrailOn = 0;
    } else {
        // The trail lasts while the synchro bit is set every frame.
        if (!mIsTrailOn)
            requestTrail(false);
        mSynchroFlag |= 1;
        mIsTrailOn = 1;
    }
    const sVelderMain* main = sVelderMain::getInstance();
    const f32 dt = main ? main->getDeltaTime() : 1.0f;
    mMoveTimer -= dt;
    mStepTime += dt;
    mIsInWaterOld = mIsInWater;
}

// Leaves the blast and the pad shake at `at` and hides the shell until the next frame ends it.
void uShellModel40::explode(const ZeVector3& at) {
    setTrans(false);
    const u8 type = mShellType < kShellTypeNum ? mShellType : 0;
    // The blast takes the network id right after the shell's own, so that id has to be left free
    // for it.
    if (uShellEffectA3* blast = addBlast(at, at, &kParamTable[type].mBlast, type == 1 ? 17 : 16, 1))
        blast->mNetUniqueId = mNetUniqueId + 1;
    const Sh40PadVib& vib = kSh40PadVib[mEffectSet < 3 ? mEffectSet : 0];
    requestPadVibAt(vib.mLevel, vib.mStart, vib.mEnd, u16(vib.mTime), at, 0, 500.0f);
    stopFlightSe();
    // This state also keeps the shell out of the shot list in updateCollision.
    mRno2 = 2;
}

// Offline, the flying shell goes into the battle's shot list each frame.
void uShellModel40::updateCollision() {
    uShellModel::updateCollision();
    if (mRno2 != 1 || sNetwork::isOnlinePlay() || !sBattle::spInstance)
        return;
    sBattle::Shot shot;
    shot.mpOwner = mpHitParent;
    shot.mKind = 1;
    shot.mLife = 1.0f;
    shot.mPosition = getPos();
    shot.mDirection = mDir;
    sBattle::spInstance->addShot(shot, false);
}

// The bubble burst and sound at the shell under water, then the splash at the surface above it (or at the
// shell, unless `atSurface`).
void uShellModel40::splashUnderWater(u32 effect, const ZeVector3& surfaceOffset, bool atSurface) {
    const ZeVector3 pos = getPos();
    sVelderEffect* effects = sVelderEffect::getInstance();
    if (effects)
        effects->requestEffectKind4(effect, 33, &pos, nullptr, nullptr, 0, 0, 0, kEffectLine);
    uShellModel::playAt(kShellWaterBank, 25, this, pos, this);
    const cGameAreas* area = cGameAreas::getInstance();
    ZeVector3 surface;
    // Searches from 10000 above the shell down to it. Without an area, or with no crossing in that
    // span, only the burst and sound at the shell remain. `surfaceOffset` shifts the sound alone,
    // not the effect.
    if (!area || !area->getWaterCrossing(surface, pos + ZeVector3(0.0f, 10000.0f, 0.0f), pos))
        return;
    if (effects)
        effects->requestEffectKind4(effect, 9, atSurface ? &surface : &pos, nullptr, nullptr, 0, 0, 0,
                                    kEffectLine);
    uShellModel::playAt(kShellWaterBank, 22, this, surface + surfaceOffset, this);
}

// The impact effects and sounds of a blast away from a wall, by effect set and medium.
void uShellModel40::onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit,
                                   u8 material) {
    (void)unit;
    (void)material;
    // Type 0 bursts upright whatever it struck; the other types face along the level part of
    // `reversed`.
    const ZeVector3 dir = mShellType == 0 ? kUp : sh40Flat(reversed);
    sVelderEffect* effect = sVelderEffect::getInstance();
    const u32 line = getMoveLine() + 1;
    if (mEffectSet == 1) {
        if (isUnderWater(getPos())) {
            splashUnderWater(0x04000125, ZeVector3(0.0f, 10.0f, 0.0f), false);
        } else if (effect) {
            effect->requestEffectKind3(0x03000006, &pos, &dir, nullptr, 0, 0, 0, line);
            effect->requestEffectKind3(0x03000007, &pos, &dir, nullptr, 0, 0, 0, line);
        }
        // Set 1 plays its impact from the derived class's own sounds, in water and out of it,
        // while the other sets use the common bank.
        playHitSe(26, pos);
    } else if (mEffectSet == 2) {
        if (effect)
            effect->requestEffectKind3(0x0300004E, &pos, &dir, nullptr, 0, 0, 0, line);
        uShellModel::playAt(kShellCommonBank, 11, this, pos, this);
    } else {
        if (isUnderWater(getPos()))
            splashUnderWater(0x04000125, ZeVector3(10.0f, 10.0f, 10.0f), true);
        else if (effect)
            effect->requestEffectKind3(0x03000018, &pos, &dir, nullptr, 0, 0, 0, line);
        uShellModel::playAt(kShellCommonBank, 11, this, pos, this);
    }
}

// A wall hit: a splash on the water surface, else the set's impact effects by medium.
void uShellModel40::onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
    // Both returns come before the impact effects and the closing sound, so a water surface gets
    // the burst alone, and nothing at all for set 2.
    if (material == kSh40WaterMaterial) {
        if (mEffectSet == 2)
            return;
        addBurst(pos, kUp, mEffectSet == 0 ? 2 : 3);
        return;
    }
    sVelderEffect* effect = sVelderEffect::getInstance();
    if (mEffectSet == 1) {
        if (isUnderWater(getPos())) {
            splashUnderWater(0x04000129, ZeVector3(0.0f, 10.0f, 0.0f), true);
        } else if (effect) {
            effect->requestEffectKind4(0x040000D5, material, &pos, &normal, nullptr, 0, 0, 0, kEffectLine);
            effect->requestEffectKind4(0x040000D6, material, &pos, &normal, nullptr, 0, 0, 0, kEffectLine);
        }
    } else if (mEffectSet == 2) {
        if (effect)
            effect->requestEffectKind4(0x0400017A, material, &pos, &normal, nullptr, 0, 0, 0, kEffectLine);
    } else if (isUnderWater(getPos())) {
        splashUnderWater(0x04000125, ZeVector3(0.0f, 10.0f, 0.0f), true);
    } else if (effect) {
        // Bit 0 of `attr` selects the upright effect. Otherwise the normal is levelled, so a slope
        // with normal (0.6, 0.8, 0) sends the effect along (1, 0, 0).
        const ZeVector3 along = attr & 1 ? kUp : sh40Flat(normal);
        effect->requestEffectKind4(attr & 1 ? 0x040000E0 : 0x040000DF, material, &pos, &along, nullptr, 0, 0,
                                   0, kEffectLine);
    }
    uShellModel::playAt(kShellCommonBank, 11, this, pos, this);
}
