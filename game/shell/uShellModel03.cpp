/*
 * Flies a fragment on a stepped ballistic path and turns it into a blast when its fuse ends, it
 * meets a surface early, or a hit calls for it. The constructor's set-up fills the flight state
 * from a per-type row; update then applies the requested action, runs it, and moves the hit, body
 * and push nodes along the frame's path. Causes of the blast raised during flight only request
 * action 1, and that action spawns the blast, shows the burst and ends the shell. Step time and
 * step count tie the movement to elapsed time, and the look-ahead in the falling action reads the
 * same pair.
 */
#include "uShellModel03.h"

#include "GameShared.h"
#include "ZeProperty.h"
#include "ZeShapes.h"
#include "cGameAreas.h"
#include "cHitParam.h"
#include "cResMan.h"
#include "cShellResSets.h"
#include "sCollision.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uShellEffectAE.h"

#include <algorithm>

ZE_CLASS_DEFINE(uShellModel03, uShellModel, Unit)

namespace {

// Requesting, releasing and spawning the water burst all use this kind, so the three must stay in
// agreement.
constexpr u8 kSh03WaterBurst = 2;
constexpr u32 kSh03WaterMaterial = 19;
constexpr u32 kSh03Trail = 0x0200007A;
constexpr u32 kSh03WaterTrail = 0x0200007B;
// These are the ids requested further down, trails included, so the list and the calls have to
// change together.
const u32 kSh03Effects[] = {0x03000017, 0x040000E6, 0x040000E7, 0x0200007A, 0x0200007B,
                            0x03000047, 0x0400015D, 0x0400015E, 0x04000126};
cResMan sSh03ResMan;

// A fragment's row: the attack and flight every type shares, with the type's invulnerability frames,
// attribute bits, fuse and blast.
constexpr uShellModel03::ParamRow sh03MakeRow(s16 muteki, u32 attrHigh, f32 fuse, s32 blastPoint,
                                              s16 blastMuteki, u32 blastHigh, f32 blastTimer, f32 radius,
                                              f32 blastSpeed) {
    // Value initialisation zeroes the fields not set below, such as mSoundLevel, which setup
    // copies.
    uShellModel03::ParamRow r{};
    cHitParamRecord& a = r.mShot.mParam;
    a.Point = 100;
    a.ShrinkPoint = 100;
    a.BlownPoint = 1000;
    a.HitStopTimer = 1;
    a.HitBackTimer = 3;
    a.HitBackSpeed = 3.0f;
    a.MutekiTimer = muteki;
    // The widening to 64 bits must come before the shift, since shifting a 32-bit value by 32 is
    // undefined. For 0x8008 the result is 0x0000800800000002.
    a.Attribute = (u64(attrHigh) << 32) | 0x2;
    a.DestructionLevel = 64;
    r.mShot.mMoveTimer = fuse;
    r.mShot.mHitRadius = 15.0f;
    r.mShot.mSpeed = 10.0f;
    r.mShot.mAcceleration = -0.02f;
    cHitParamRecord& b = r.mBlast.mParam;
    b.Point = blastPoint;
    b.ShrinkPoint = 2000;
    b.BlownPoint = 1000;
    b.HitStopTimer = 2;
    b.HitBackTimer = 6;
    b.HitBackSpeed = 5.0f;
    b.MutekiTimer = blastMuteki;
    b.Attribute = (u64(blastHigh) << 32) | 0x23;
    b.DestructionLevel = 64;
    r.mBlast.mMoveTimer = blastTimer;
    r.mBlast.mHitRadius = radius;
    r.mBlast.mSpeed = blastSpeed;
    return r;
}

void sh03PlayAt(const char* name, s32 no, cUnit* emitter, const ZeVector3& at) {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(name, no, emitter, at, emitter, 0);
}

}  // namespace

// Rows are indexed by mShellType, so their order matters. Row 3 has a fuse of 0: the first update
// with a positive frame step takes it below zero and requests the blast.
const uShellModel03::ParamRow uShellModel03::kParamTable[kTypeNum] = {
    sh03MakeRow(0, 0x8008, 500.0f, 1000, 0, 0, 5.0f, 400.0f, 40.0f),
    sh03MakeRow(2, 0x8008, 500.0f, 700, 5, 0, 5.0f, 200.0f, 30.0f),
    sh03MakeRow(2, 0x8008, 500.0f, 700, 5, 0, 5.0f, 130.0f, 20.0f),
    sh03MakeRow(2, 0x8048, 0.0f, 700, 5, 0x40, 2.0f, 270.0f, 20.0f),
    sh03MakeRow(0, 0x8008, 500.0f, 500, 2, 0, 2.0f, 270.0f, 20.0f),
};

const f32 uShellModel03::kArmDelay[kTypeNum] = {10.0f, 10.0f, 10.0f, 10.0f, 10.0f};

// Start and target are equal here, so the direction has no length, setup leaves it unnormalised
// and the launch speed is zero.
uShellModel03::uShellModel03() : uShellModel03(ZeVector3(), ZeVector3(), nullptr, nullptr, 0) {}

uShellModel03::uShellModel03(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                             u8 type) {
    mpResMan = &sSh03ResMan;
    setUnitCode(kModelId, 0);
    if (!setup(start, target, owner, group, type))
        kill();
    // A count of -1 against a time of 0 makes one gravity step due on the very first update,
    // before any time has been added.
    mStepTime = 0.0f;
    mStepCount = -1;
}

uShellModel03::~uShellModel03() {
    releaseOnce(mResTaken, [&] { releaseResources(mResTaken); });
}

bool uShellModel03::requestResources(u8* taken) {
    u8 local = 0;
    // Progress is written straight into the caller's byte, so it is right even on an early return;
    // a null pointer sends it to a local instead.
    u8& steps = taken ? *taken : local;
    steps = 0;
    if (!sSh03ResMan.create(0))
        return false;
    steps = kTakenSet;
    if (!(sSh03ResMan.setModel("model\\sh\\sh03\\sh03") &&
          sSh03ResMan.setEffectList(reinterpret_cast<const u8*>(kSh03Effects), u32(sizeof(kSh03Effects))) &&
          sSh03ResMan.setSe("SYSTEM\\SYSTEM_00\\SYSTEM_00", 0) && sSh03ResMan.setSe(kShellCommonBank, 3)))
        return false;
    // Marked before the water burst is requested, so a failure in that last request is still
    // followed by its release.
    steps = kTakenAll;
    return uShellEffectAE::requestResources(kSh03WaterBurst);
}

void uShellModel03::releaseResources(u8 taken) {
    // The marks are compared as levels: a set that was created but not filled releases only
    // itself, while the full mark also covers the water burst.
    if (taken >= kTakenSet)
        sSh03ResMan.release();
    if (taken >= kTakenAll)
        uShellEffectAE::releaseResources(kSh03WaterBurst);
}

// Throws the fragment at twice its row's speed toward `target` under full gravity, with a push node of
// radius 50; its hits wait for the arming delay.
bool uShellModel03::setup(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                          u8 type) {
    // This check has to precede the table lookup. As with the other failures here, the constructor
    // answers false by killing the shell.
    if (type >= kTypeNum)
        return false;
    const ParamRow& row = kParamTable[type];
    setPos(start);
    mStartPos = start;
    mDir = target - start;
    // Normalising a direction of almost no length would divide by nearly zero, so such a throw
    // keeps its raw difference.
    if (length(mDir) >= kTiny)
        mDir = mDir * (1.0f / length(mDir));
    setQuat(arcRotation(ZeVector3(0.0f, 0.0f, 1.0f), mDir));
    mShellType = type;
    setAttackParam(&row.mShot.mParam);
    mJump.mRno = cJump::PhaseOff;
    mSpd = mDir * (row.mShot.mSpeed * 2.0f);
    mRate.y = -0.98f;
    mpHitParent = owner;
    // The capsules start with both ends at the launch point; update stretches them over each
    // frame's path.
    if (!initAttackCapsule(start, start, row.mShot.mHitRadius, group) ||
        !addBodyCapsule(start, start, 50.0f, group, true))
        return false;
    if (!mObjAdj.init(this, 1))
        return false;
    cObjAdjTree::Node* push = mObjAdj.addNode(0, 1);
    if (!push)
        return false;
    push->setPoint(0, start);
    push->setPoint(1, start);
    push->mRadius = 50.0f;
    push->mGroup = reinterpret_cast<uintptr_t>(group);
    push->mRadiusTimeNow = 0;
    push->mEntry = true;
    mUCharFlag1 |= Flag1Alive;
    mMoveTimer = row.mShot.mMoveTimer;
    mSpeed = row.mShot.mSpeed;
    mAcceleration = row.mShot.mAcceleration;
    mSoundLevel = row.mShot.mSoundLevel;
    mExplosionVec = kUp;
    mChangeCtrlTimer = 15.0f;
    mFTimer1 = kArmDelay[type];
    requestAction(ModeAction, 0);
    return true;
}

void uShellModel03::registerProperties(ZePropertyList& list) {
    list.addGroup(this, "ShellModel03 Parameter");
    addFlightProperties(list, &mMoveTimer, &mChangeCtrlTimer, &mDir, &mSpeed, &mAcceleration, &mExplosionVec);
    list.addGroupEnd(this);
    uShellModel::registerProperties(list);
}

bool uShellModel03::bindResources() {
    // What the request took is held also when it fails part way: the destructor releases it.
    if (!requestResources(&mResTaken))
        return false;
    // Only slots 0 and 3 are applied, the two that requestResources filled.
    return sSh03ResMan.applyModel(this) && sSh03ResMan.applySound(this, 0) && sSh03ResMan.applySound(this, 3);
}

void uShellModel03::requestTrail() { lightTrail(mIsInWater ? kSh03WaterTrail : kSh03Trail, mIsTrailOn); }

void uShellModel03::initRoutine() {
    uShellModel::initRoutine();
    mRno0 = RoutineUpdate;
    // Hits sleep from the start and are woken by modeAction when the arming delay has run out.
    mHit.mSleep = true;
    // The medium is read before requestTrail, which chooses the trail by it. Both flags start
    // equal, so a launch under water is not recorded as a change.
    mIsInWater = isUnderWater(getPos()) ? 1 : 0;
    mIsInWaterOld = mIsInWater;
    requestTrail();
}

// This only looks at the steps owed. modeAction runs before the movement loop, so it sees the
// count before update advances it.
u32 uShellModel03::pendingSteps() const { return dueSteps(mStepTime, mStepCount, kGravitySteps); }

// Each frame: the fuse calls for the blast when it runs out; the fall runs in whole gravity steps of the
// time since the launch, at most `kGravitySteps` a frame, splashing where it crosses water.
void uShellModel03::update() {
    const f32 dt = frameStep();
    countDownControl(mChangeCtrlTimer, dt);
    // The request is applied before runMode, so the action that runs is the one last asked for.
    applyActionRequest();
    runMode();
    mMoveTimer -= dt;
    if (mMoveTimer <= 0.0f) {
        requestAction(ModeAction, 1);
        // Cleared ahead of the movement below, so the launch speed no longer carries the fragment
        // away from where its fuse ended.
        mSpd = ZeVector3();
    }
    if (!(mStatus & StatusDeathHandled)) {
        const ZeVector3 from = getPos();
        ZeVector3 end = from;
        // Steps beyond the cap stay owed, because the count moves only with steps taken. With a
        // frame step of 0.5, the time goes 0, 0.5, 1.0 over three updates, and steps fall on the
        // first and third.
        for (u32 taken = 0; mStepCount < s32(mStepTime) && taken < kGravitySteps; ++taken) {
            // Gravity applies only while falling and is added before the move. A level launch at
            // 20 drops to -0.98 in its first step and moves 19.6 forward and about 0.96 down.
            if (mRno2 == 0)
                mSpd.y += mRate.y;
            ++mStepCount;
            end = end + mSpd * 0.98f;
        }
        // The nodes span the whole path from the old position to the new one, so a thin target
        // between the two is not skipped.
        aimAttack(from, end, normalisedOrSelf(mSpd));
        placeBody(from, end);
        if (cObjAdjTree::Node* push = mObjAdj.getNode(0)) {
            push->setPoint(0, from);
            push->setPoint(1, end);
        }
        const cGameAreas* area = cGameAreas::getInstance();
        ZeVector3 surface;
        if (area && area->hasWater() && area->getWaterCrossing(surface, from, end)) {
            if (sVelderEffect* effect = sVelderEffect::getInstance())
                effect->requestEffectKind4(0x04000126, 9, &surface, nullptr, nullptr, 0, 0, 0, kEffectLine);
            sh03PlayAt(kShellWaterBank, 21, this, surface + kUp * 10.0f);
            sh03PlayAt(kShellWaterBank, 32, this, surface);
        }
        if (mRno1 == ModeAction && mRno2 == 0) {
            // The medium is judged at the start of the path, not at its new end, so a fragment
            // entering water in this frame still counts as above it here.
            mIsInWater = isUnderWater(from) ? 1 : 0;
            keepTrailAcrossWater(mIsInWater, mIsInWaterOld, mIsTrailOn, [this] { requestTrail(); });
        }
    }
    // Time is added last, so the loop above and the look-ahead worked from the same value during
    // this frame.
    mStepTime += dt;
}

// Action 0 falls: until the arming delay is over its hits sleep and a surface along a generous look-ahead
// sets off the blast; once armed, its hits wake and the push-apart node sleeps. Action 1 is the blast.
void uShellModel03::modeAction() {
    if (mRno2 == 1) {
        actExplode();
        return;
    }
    if (mRno2 != 0)
        return;
    const u32 steps = pendingSteps();
    ZeVector3 reach = mSpd;
    // The reach grows with each step owed, and faster downward. A speed of (20, -1, 0) becomes
    // (39.6, -3.96, 0) for one step and about (78.4, -15.7, 0) for two.
    for (u32 i = 0; i < steps; ++i)
        reach = ZeVector3(reach.x * 1.98f, reach.y * 3.96f, reach.z * 1.98f);
    mSynchroFlag |= 2;
    mFTimer1 -= frameStep();
    // With a delay of 10 and a frame step of 1, nine passes use the look-ahead and the tenth wakes
    // the hits.
    if (mFTimer1 <= 0.0f) {
        mHit.mSleep = false;
        mObjAdj.mSleep = true;
        return;
    }
    mHit.mSleep = true;
    const sCollision* collision = sCollision::spInstance;
    // With no step due the fragment does not move this frame, so there is no path to test.
    if (steps == 0 || !collision)
        return;
    const ZeVector3 pos = getPos();
    ZeVector3 hit;
    ZePlane plane;
    // The segment starts 100 above the fragment, so a surface it already touches or has slightly
    // sunk into can still be found.
    const u32 result = collision->checkSegment(ZeLineSegment(pos + kUp * 100.0f, pos + reach), &hit, &plane,
                                               nullptr, 2, kCollisionMask);
    if (result & 7) {
        requestAction(ModeAction, 1);
        mExplosionVec = plane.normal();
        setControlStatus(5);
        mSpd = ZeVector3();
    }
}

void uShellModel03::actExplode() {
    setControlStatus(5);
    hideThenEnd(10.0f, [&] {
        if (auto* target = zeCast<uCharacter>(mpTarget))
            target->mStatus &= ~StatusFamily25;
        // The blast is spawned before onHitCharacter because that call finishes with end. No unit
        // and material 0xFF are passed, and it uses neither.
        spawnBlast();
        onHitCharacter(getPos(), mExplosionVec, nullptr, u8(-1));
    });
}

void uShellModel03::spawnBlast() {
    if (mShellType >= kTypeNum)
        return;
    const cShellA3Param& blast = kParamTable[mShellType].mBlast;
    // The fragment's attack record is replaced by the blast's. Both live in the static table, so
    // the pointer stays valid after this call.
    setAttackParam(&blast.mParam);
    const ZeVector3 centre = getPos() + ZeVector3(0.0f, 20.0f, 0.0f);
    // Both ends are the same point, 20 above the fragment, and the blast takes the network id that
    // follows the fragment's own.
    if (uShellEffectA3* unit = addBlast(centre, centre, &blast, kBlastType, 1))
        unit->mNetUniqueId = mNetUniqueId + 1;
}

void uShellModel03::onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) {
    (void)damage;
    (void)victim;
    // A blast already running is not requested again by further contacts.
    if (hasMetDamage(attack) && mRno2 != 1)
        requestAction(ModeAction, 1);
}

void uShellModel03::receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) {
    (void)damage;
    (void)attack;
    (void)attacker;
    // Hits are ignored while the invulnerability timer is above zero.
    if (mMutekiTimer <= 0 && mRno2 != 1)
        requestAction(ModeAction, 1);
}

void uShellModel03::splashAbove(const ZeVector3& point) {
    const cGameAreas* area = cGameAreas::getInstance();
    ZeVector3 surface;
    // The line runs from 10000 above the fragment down to the point, to find the surface overhead;
    // without a crossing there is neither splash nor sound.
    if (!area || !area->getWaterCrossing(surface, getPos() + ZeVector3(0.0f, 10000.0f, 0.0f), point))
        return;
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind4(0x0400015D, 9, &surface, nullptr, nullptr, 0, 0, 0, kEffectLine);
    sh03PlayAt(kShellWaterBank, 22, this, surface + kUp * 10.0f);
}

// A fragment that strikes a unit: the burst effect (a bubble burst and surface splash under water) and
// its sound, then the end.
void uShellModel03::onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit,
                                   u8 material) {
    (void)reversed;
    (void)unit;
    (void)material;
    const bool underWater = isUnderWater(pos);
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind3(underWater ? 0x03000047 : 0x03000017, &pos, &kUp, nullptr, 0, 0, 0,
                                   getMoveLine() + 1);
    if (underWater) {
        sh03PlayAt(kShellWaterBank, 25, this, pos);
        splashAbove(pos);
    }
    // Played in both media, so under water it joins the water sound above.
    sh03PlayAt(kShellCommonBank, 25, this, pos);
    end();
}

// The fragment's blast where it met the stage, with the floor or wall effect by medium; on water only a
// burst of spray shows.
void uShellModel03::onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
    (void)normal;
    // Spawned before the material is examined, so the early return for water still leaves a blast
    // behind.
    spawnBlast();
    if (material == kSh03WaterMaterial) {
        addBurst(pos, kUp, kSh03WaterBurst);
        end();
        return;
    }
    // Bits 0, 1 and 3: a hard surface.
    const bool hard = (attr & 0xB) != 0;
    sVelderEffect* effect = sVelderEffect::getInstance();
    if (isUnderWater(pos)) {
        if (effect)
            effect->requestEffectKind4(hard ? 0x0400015D : 0x0400015E, material, &pos, &kUp, nullptr, 0, 0, 0,
                                       kEffectLine);
        sh03PlayAt(kShellWaterBank, 25, this, pos);
        splashAbove(pos);
    } else if (effect) {
        effect->requestEffectKind4(hard ? 0x040000E6 : 0x040000E7, material, &pos, &kUp, nullptr, 0, 0, 0,
                                   kEffectLine);
    }
    sh03PlayAt(kShellCommonBank, 10, this, pos);
    end();
}
