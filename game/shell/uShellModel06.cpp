/*
 * Flies a shell on a gently falling path and turns it into several uShellModel03 fragments. Each
 * frame update requests the burst at the range, applies requested actions, runs modeAction and
 * then moves the shell by gravity steps. The action number mRno2 links the parts: 0 is flight, 1
 * the burst at the range, 2 the burst after a contact, and burst reads it to choose the fan. A
 * contact goes through actBurst and onHitCharacter, which drops the shell to the ground before the
 * fragments are thrown.
 */
#include "uShellModel06.h"

#include "GameShared.h"
#include "ZeProperty.h"
#include "ZeShapes.h"
#include "cGameAreas.h"
#include "cHitParam.h"
#include "cResMan.h"
#include "cShellResSets.h"
#include "sCollision.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uShellEffectAE.h"
#include "uShellModel03.h"

#include <algorithm>
#include <cmath>

ZE_CLASS_DEFINE(uShellModel06, uShellModel, Unit)

namespace {

constexpr u8 kSh06WaterBurst = 3;
constexpr s32 kSh06WaterMaterial = 19;
constexpr u32 kSh06Trail = 0x02000019;
constexpr u32 kSh06WaterTrail = 0x0200001A;
const u32 kSh06Effects[] = {0x02000019, 0x0200001A, 0x0200003D, 0x04000126};
const char* const kSh06BurstSe[uShellModel06::kTypeNum] = {"SH\\SH_0645\\SH_0645", "SH\\SH_0645\\SH_0645",
                                                           "SH\\SH_0645\\SH_0645", "SH\\SH_0641\\SH_0641",
                                                           "SH\\SH_0617\\SH_0617"};
cResMan sSh06ResSets[uShellModel06::kTypeNum];

// A row differs only in damage and in the upper half of the 64-bit attribute: 0x408 becomes
// 0x40800000000. The fields not set here keep the value that r starts with.
constexpr cShellParam sh06MakeRow(s32 point, u32 attrHigh) {
    cShellParam r{};
    r.mParam = cHitParamRecord::attack(point, 2500, 2500, 1, 3, 3.0f, 0, u64(attrHigh) << 32, 64);
    r.mHitRadius = 15.0f;
    r.mSpeed = 100.0f;
    return r;
}

}  // namespace

const cShellParam uShellModel06::kParamTable[kTypeNum] = {sh06MakeRow(500, 0x408), sh06MakeRow(500, 0x8),
                                                          sh06MakeRow(400, 0x8), sh06MakeRow(400, 0x48),
                                                          sh06MakeRow(400, 0x8)};

// Subtracted from the spread in burst, so the negative values open the fan: -40, -20, -20, -40 and
// -60 degrees with a spread of 10 give tilts of 50, 30, 30, 50 and 70 degrees from the axis.
const f32 uShellModel06::kElevation[kSplitMax] = {-0.6981317f, -0.3490659f, -0.3490659f, -0.6981317f,
                                                  -1.0471976f};

uShellModel06::uShellModel06()
    : uShellModel06(ZeVector3(), ZeVector3(), 0.0f, 0, 0, 0.0f, nullptr, nullptr, 0) {}

uShellModel06::uShellModel06(const ZeVector3& start, const ZeVector3& target, f32 range, u8 mode, u32 count,
                             f32 spread, cUnit* owner, cUnit* group, u8 type) {
    mpResMan = type < kTypeNum ? &sSh06ResSets[type] : nullptr;
    setUnitCode(kModelId, 0);
    if (!setup(start, target, range, mode, count, spread, owner, group, type))
        kill();
    mStepTime = 0.0f;
    mStepCount = -1;
}

uShellModel06::~uShellModel06() {
    // mResTaken is 0 until bindResources runs, and a release of 0 steps does nothing. mShellType
    // picks the set, so it must not change between the two.
    releaseOnce(mResTaken, [&] { releaseResources(mShellType, mResTaken); });
}

// Loads the type's set, then the fragments' and the water burst's, counting in `taken` the steps that were
// made so that a failed load can be given back.
bool uShellModel06::requestResources(u8 type, u8* taken) {
    u8 local = 0;
    u8& steps = taken ? *taken : local;
    steps = 0;
    if (type >= kTypeNum)
        return false;
    cResMan& set = sSh06ResSets[type];
    if (!set.create(0))
        return false;
    // The count rises before a step's loads are tried, so a step that fails half way is among
    // those released. If create itself fails the count stays 0.
    steps = kTakenSet;
    if (!(set.setModel("model\\sh\\sh06\\sh06") &&
          set.setEffectList(reinterpret_cast<const u8*>(kSh06Effects), u32(sizeof(kSh06Effects))) &&
          set.setSe(kSh06BurstSe[type], 0)))
        return false;
    steps = kTakenFragment;
    if (!uShellModel03::requestResources())
        return false;
    steps = kTakenAll;
    return uShellEffectAE::requestResources(kSh06WaterBurst);
}

void uShellModel06::releaseResources(u8 type, u8 taken) {
    if (type >= kTypeNum)
        return;
    if (taken >= kTakenSet)
        sSh06ResSets[type].release();
    if (taken >= kTakenFragment)
        uShellModel03::releaseResources();
    if (taken >= kTakenAll)
        uShellEffectAE::releaseResources(kSh06WaterBurst);
}

// Aims 150 above `target` and draws each fragment's random angle offset now, from the owner's random
// numbers where it is a character.
bool uShellModel06::setup(const ZeVector3& start, const ZeVector3& target, f32 range, u8 mode, u32 count,
                          f32 spread, cUnit* owner, cUnit* group, u8 type) {
    if (type >= kTypeNum)
        return false;
    const cShellParam& row = kParamTable[type];
    setPos(start);
    mStartPos = start;
    mSplitRange = range;
    mDir = normalisedOrSelf(target + ZeVector3(0.0f, 150.0f, 0.0f) - start);
    setQuat(arcRotation(ZeVector3(0.0f, 0.0f, 1.0f), mDir));
    mShellType = type;
    setAttackParam(&row.mParam);
    mJump.mRno = cJump::PhaseOff;
    mSpd = mDir * row.mSpeed;
    mLaunchSpd = mSpd;
    mRate.y = -0.098f;
    mpHitParent = owner;
    if (!initAttackCapsule(rootTail(owner, start), getPos() + mSpd, row.mHitRadius, group) ||
        !addBodyCapsule(getPos(), getPos(), 50.0f, nullptr, true))
        return false;
    mUCharFlag1 &= ~Flag1Alive;
    mSplitMode = mode;
    // Keeps mSplitNum within 1 to 5: a count of 0 or 7 becomes 5. burst divides by it and indexes
    // mSplitRand and kElevation up to it, so both ends of the range matter.
    mSplitNum = count >= 1 && count <= kSplitMax ? count : kSplitMax;
    auto* character = zeCast<uCharacter>(owner);
    sVelderMain* main = sVelderMain::getInstance();
    for (u32 i = 0; i < mSplitNum; ++i)
        mSplitRand[i] = character ? character->getRandom() : main ? main->rand() : 10;
    mSplitSpread = spread * kDegree;
    mMoveTimer = row.mMoveTimer;
    mSplitVec = kUp;
    mSoundLevel = row.mSoundLevel;
    requestAction(ModeAction, 0);
    return true;
}

void uShellModel06::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.addGroup(this, "ShellModel06 Parameter");
    list.add(P("mMoveTimer", P::TypeF32, 0, this, &mMoveTimer));
    list.add(P("mDir", P::TypeVector3, P::FlagReadOnly, this, &mDir));
    list.add(P("mSplitVec", P::TypeVector3, P::FlagReadOnly, this, &mSplitVec));
    list.addGroupEnd(this);
    uShellModel::registerProperties(list);
}

bool uShellModel06::bindResources() {
    // What the request took is held also when it fails part way: the destructor releases it.
    if (!requestResources(mShellType, &mResTaken))
        return false;
    cResMan& set = sSh06ResSets[mShellType];
    return set.applyModel(this) && set.applySound(this, 0);
}

void uShellModel06::requestTrail() { lightTrail(mIsInWater ? kSh06WaterTrail : kSh06Trail, mIsTrailOn); }

void uShellModel06::initRoutine() {
    uShellModel::initRoutine();
    mRno0 = RoutineUpdate;
    // The water state has to be known before requestTrail, which picks the trail by it. The old
    // state starts equal, so a launch under water does not look like a crossing.
    mIsInWater = isUnderWater(getPos()) ? 1 : 0;
    mIsInWaterOld = mIsInWater;
    requestTrail();
}

u32 uShellModel06::pendingSteps() const { return dueSteps(mStepTime, mStepCount, kGravitySteps); }

// Each frame: reaching the split range calls for the burst; the flight runs in whole gravity steps of
// the time since the launch, at most `kGravitySteps` a frame, splashing where it crosses water.
void uShellModel06::update() {
    const f32 dt = frameStep();
    if (mRno2 != 1 && mRno2 != 2) {
        // Height is left out, so a shell fired steeply flies farther before it splits. The test on
        // mRno2 keeps a burst that has begun from being requested again.
        const ZeVector3 flown = getPos() - mStartPos;
        if (std::sqrt(flown.x * flown.x + flown.z * flown.z) >= mSplitRange)
            requestAction(ModeAction, 1);
    }
    applyActionRequest();
    runMode();
    if (!(mStatus & StatusDeathHandled)) {
        const ZeVector3 from = getPos();
        ZeVector3 end = from;
        // mStepCount starts at -1, so the first update takes one step at time 0. After that a
        // frame step of 0.5 gives a gravity step on every second frame, while one of 30 gives 20
        // steps now and leaves 10 for the following frames.
        for (u32 taken = 0; mStepCount < s32(mStepTime) && taken < kGravitySteps; ++taken) {
            // Gravity works only in flight; once a burst has begun it no longer changes the speed.
            // Each step moves 0.98 of the speed, so 100 carries the shell 98 units, and the speed
            // itself is not reduced.
            if (mRno2 == 0)
                mSpd = mSpd + mRate;
            ++mStepCount;
            end = end + mSpd * 0.98f;
        }
        aimAttack(from, end, normalisedOrSelf(mSpd));
        placeBody(from, end);
        const cGameAreas* area = cGameAreas::getInstance();
        ZeVector3 surface;
        if (area && area->hasWater() && area->getWaterCrossing(surface, from, end)) {
            if (sVelderEffect* effect = sVelderEffect::getInstance())
                effect->requestEffectKind4(0x04000126, 9, &surface, nullptr, nullptr, 0, 0, 0, kEffectLine);
            if (sVelderSound* sound = sVelderSound::spInstance) {
                sound->playSeByNameAt(kShellWaterBank, 21, this, surface + kUp * 10.0f, this, 0);
                sound->playSeByNameAt(kShellWaterBank, 32, this, surface, this, 0);
            }
        }
        // Tested at the point the frame began from, so the trail changes on the update after the
        // one that crossed the surface.
        mIsInWater = isUnderWater(from) ? 1 : 0;
        keepTrailAcrossWater(mIsInWater, mIsInWaterOld, mIsTrailOn, [this] { requestTrail(); });
    }
    // Added last, so pendingSteps in modeAction and the loop above count from the same total.
    mStepTime += dt;
}

// Action 0 flies and looks ahead along this frame's path: a surface there stops the shell on it and calls
// for the contact burst, fanned around the surface's normal. Actions 1 and 2 are the range and contact
// bursts.
void uShellModel06::modeAction() {
    switch (mRno2) {
    case 0: {
        const ZeVector3 reach = mSpd + mRate * f32(pendingSteps());
        if (const sCollision* collision = sCollision::spInstance) {
            const ZeVector3 pos = getPos();
            ZeVector3 hit;
            ZePlane plane;
            if (collision->checkSegment(ZeLineSegment(pos, pos + reach), &hit, &plane, nullptr, 2,
                                        kCollisionMask) &
                0xF) {
                // applyActionRequest has already run this frame, so the burst starts on the next
                // update. The speed is cleared so that the shell does not fly on through the
                // surface meanwhile.
                requestAction(ModeAction, 2);
                mSplitVec = plane.normal();
                setPos(hit);
                mSpd = ZeVector3();
            }
        }
        mSynchroFlag |= 2;
        break;
    }
    case 1:
        actBurst(false);
        break;
    case 2:
        actBurst(true);
        break;
    default:
        break;
    }
}

// The burst at the split range or, after a contact, at the surface it met; the shell hides and ends ten
// frames later.
void uShellModel06::actBurst(bool isContact) {
    hideThenEnd(10.0f, [&] {
        if (auto* target = zeCast<uCharacter>(mpTarget))
            target->mStatus &= ~StatusFamily25;
        if (isContact) {
            mHit.mSleep = true;
            onHitCharacter(getPos(), mSplitVec, nullptr, u8(-1));
        } else {
            burst();
        }
    });
}

// The base handler is not called, so meeting a victim does not by itself set off the burst here;
// that takes the range, a surface ahead or a damaging hit received.
void uShellModel06::onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) {
    (void)attack;
    (void)damage;
    (void)victim;
}

// Any damaging contact or ray hit sets off the contact burst in the air.
void uShellModel06::receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) {
    (void)damage;
    (void)attacker;
    if (mMutekiTimer > 0 || !attack ||
        (attack->mType != cHitTree::Node::TypeContact && attack->mType != cHitTree::Node::TypeRay))
        return;
    // A hit of 0 points is ignored. mSplitVec still points up from setup when no surface was met,
    // so the contact fan then opens around the vertical.
    const cAtckParam* block = attack->getAtckParam();
    if (block && block->mParam.Point >= 1 && mRno2 != 1 && mRno2 != 2)
        requestAction(ModeAction, 2);
}

void uShellModel06::spawnWaterBurst(const ZeVector3& pos) { addBurst(pos, kUp, kSh06WaterBurst); }

// The contact burst: the shell drops to the ground below it and splits there, fanned around the way back;
// over water only the water burst shows.
void uShellModel06::onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit,
                                   u8 material) {
    (void)unit;
    (void)material;
    ZeVector3 ground = getPos();
    const s32 below = checkGround(ground, -100.0f, 100.0f);
    setPos(ground);
    mSpd = ZeVector3();
    // Neither fragments nor endShell on water: when the call comes from actBurst, its hideThenEnd
    // is what ends the shell.
    if (below == kSh06WaterMaterial) {
        spawnWaterBurst(pos);
        return;
    }
    mSplitVec = reversed;
    burst();
    endShell();
}

void uShellModel06::onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
    (void)attr;
    if (material == kSh06WaterMaterial) {
        spawnWaterBurst(pos);
        return;
    }
    onHitCharacter(pos, normal, nullptr, material);
}

uShellModel03* uShellModel06::throwFragment(const ZeVector3& from, const ZeVector3& dir, u8 type) {
    // `from + dir` only gives the fragment its direction. The shell passes itself as the group,
    // which the fragments of one burst so have in common, and its own owner as theirs.
    auto* fragment = new uShellModel03(from, from + dir, mpHitParent, this, type);
    if (!fragment)
        return nullptr;
    fragment->setControlStatus(mControlStatus);
    if (sUnit* units = sUnit::spInstance)
        units->addUnit(kMoveLine, fragment);
    return fragment;
}

// Throws the fragments from one launch step behind the shell. Mode 0 fans them around the flight, or after
// a contact sends one back and fans the rest around the surface's normal; mode 1 fans them around the
// vertical (a single one flies straight on). Modes 2 and up split into nothing.
void uShellModel06::burst() {
    if (mSplitMode >= 2)
        return;
    // mLaunchSpd is the speed at the start, unaffected by gravity or by the stop at a surface, so
    // the fragments start 100 units back even when mSpd is zero.
    const ZeVector3 from = getPos() - mLaunchSpd;
    const f32 step = 360.0f / f32(mSplitNum);
    const auto angleOf = [&](u32 i, u32 jitter) {
        // With 5 fragments the step is 72 degrees, so the first one with a random number of 47 and
        // a jitter of 30 gets 72 + 17 = 89 degrees.
        return (step * f32(i + 1) + f32(mSplitRand[i] % jitter)) * kDegree;
    };
    const auto tiltOf = [&](u32 i) { return mSplitSpread - kElevation[i]; };
    const auto aroundY = [&](u32 i, u32 jitter) {
        const f32 a = angleOf(i, jitter), t = tiltOf(i);
        return ZeVector3(-std::sin(a) * std::sin(t), std::cos(t), -std::cos(a) * std::sin(t));
    };
    if (mSplitMode == 0) {
        // The action decides and not the caller: onHitCharacter run outside action 2 gives the fan
        // around the flight, with mSplitVec used only for the effect. The fragment thrown here
        // comes on top of mSplitNum, so a count of 5 makes 6.
        const bool isContact = mRno2 == 2;
        throwFragment(from, isContact ? -mDir : mDir, mShellType);
        if (isContact) {
            const ZeMatrix turn = quatToMatrix(arcRotation(kUp, mSplitVec));
            for (u32 i = 0; i < mSplitNum; ++i)
                throwFragment(from, transformVector(aroundY(i, 15), turn), mShellType);
        } else {
            ZeMatrix turn;
            turn.setRotationZXY(getAngle());
            for (u32 i = 0; i < mSplitNum; ++i) {
                if (!mpHitParent)
                    return;
                const f32 a = angleOf(i, 30), t = tiltOf(i);
                const ZeVector3 local(-std::sin(a) * std::sin(t), std::cos(a) * std::sin(t), std::cos(t));
                throwFragment(from, transformVector(local, turn), mShellType);
            }
        }
    } else if (mSplitNum == 1) {
        if (uShellModel03* fragment = throwFragment(from, mDir, mShellType))
            fragment->setControlStatus(mControlStatus);
    } else {
        // Types 1 and 2 throw type-0 fragments here; 3 and 4 keep their own.
        const u8 type = mShellType == 3 || mShellType == 4 ? mShellType : 0;
        ZeMatrix turn;
        // Only the heading turns this fan, so it stays upright however steeply the shell flies.
        turn.setRotationZXY(ZeVector3(0.0f, getAngle().y, 0.0f));
        for (u32 i = 0; i < mSplitNum; ++i)
            throwFragment(from, transformVector(aroundY(i, 15), turn), type);
    }
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind2(kBurstEffect, &from, &mSplitVec, nullptr, 0, 0, 0, 0, kEffectLine, 0);
    if (sVelderSound* sound = sVelderSound::spInstance) {
        if (rSoundRequest* request = mShellType < kTypeNum ? sSh06ResSets[mShellType].getSound(0) : nullptr) {
            sound->playSeAt(request, 0, this, from, this, 0);
            sound->playSeAt(request, 1, this, from, this, 0);
        }
    }
}
