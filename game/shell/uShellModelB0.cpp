/*
 * Flies one lobbed shell through launch, flight and ending, with mRno2 naming the phase. setup
 * fixes the velocity once, and update then adds gravity to it and moves the shell. Contacts are
 * read from the two attack nodes inside update, so the onHit callbacks do no more than silence the
 * flight sound. Model, hit data, effects and sounds sit in one static set shared by the shells of
 * the class; bindResources requests it, and the destructor releases it for a shell that did so.
 */
#include "uShellModelB0.h"

#include "GameMath.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "cResMan.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"

#include <algorithm>
#include <cmath>

ZE_CLASS_DEFINE(uShellModelB0, uShellModel, Unit)

namespace {

constexpr f32 kShB0HalfPi = 1.5707964f;
constexpr f32 kMaxTurn = 2.0943952f;  // 120 degrees
constexpr u8 kShB0DrawPassBit2 = 0x4;
constexpr s32 kShB0FlightSe = 0;
constexpr s32 kShB0BurstSe = 1;
const u32 kShB0Effects[] = {uShellModelB0::kTrail, uShellModelB0::kBurst};
cResMan sShB0ResMan;

// The rows differ only in attack points and gravity. Gravity is negative because update adds it to
// the vertical speed: -4 takes 4 off that speed for each unit of step.
constexpr cShellA3Param shB0MakeRow(s32 point, f32 gravity) {
    cShellA3Param r{};
    r.mParam = cHitParamRecord::attack(point, 10000, 6000, 2, 2, 5.0f, 0, 0x4, 16);
    r.mMoveTimer = 150.0f;
    r.mAcceleration = gravity;  // the gravity word of the record
    return r;
}

constexpr cCharParamData shB0MakeCharParam() {
    cCharParamData record{};
    record.mLifeMax = 100;
    return record;
}
const cCharParamData kShB0CharParam = shB0MakeCharParam();

}  // namespace

const cShellA3Param uShellModelB0::kFirstParam = shB0MakeRow(300, -4.0f);
const cShellA3Param uShellModelB0::kSecondParam = shB0MakeRow(200, -5.0f);
// The bounds are static, so a change made through one shell's property page holds for later
// launches of the whole class.
f32 uShellModelB0::mSpeedMin = 50.0f;
f32 uShellModelB0::mSpeedMax = 200.0f;

uShellModelB0::uShellModelB0() {
    mpResMan = &sShB0ResMan;
    setUnitCode(kModelId, 0);
    kill();
}

uShellModelB0::uShellModelB0(const ZeVector3& start, const ZeVector3& target, const ZeVector3& axis,
                             cUnit* owner, cUnit* group, const cShellA3Param* param) {
    (void)group;
    mpResMan = &sShB0ResMan;
    setUnitCode(kModelId, 0);
    if (!setup(start, target, axis, owner, param))
        kill();
}

uShellModelB0::~uShellModelB0() {
    // Only the load this shell's binding took.
    if (mIsResRequested)
        releaseResources();
}

// The chain stops at the first step that fails and leaves the earlier ones in the set, so even a
// false result has to be paired with releaseResources.
bool uShellModelB0::requestResources() {
    return sShB0ResMan.create(0) && sShB0ResMan.setModel("model\\sh\\shb0\\shb0") &&
           sShB0ResMan.setHit("collision\\sh\\shb0\\shb0") &&
           sShB0ResMan.setEffectList(reinterpret_cast<const u8*>(kShB0Effects), u32(sizeof(kShB0Effects))) &&
           sShB0ResMan.setSe("SH\\SH_B010\\SH_B010", 0);
}

void uShellModelB0::releaseResources() { sShB0ResMan.release(); }

f32 uShellModelB0::solveSpeed(f32 elevation, f32 run, f32 rise, f32 gravity) {
    const f32 d = 2.0f * (run * std::tan(elevation) - rise);
    // Under negative gravity d turns negative when the target lies above the launch line, where no
    // speed reaches it. The maximum speed is taken then, instead of the root of a negative number;
    // a d of zero skips the division.
    const f32 e = d != 0.0f ? -gravity / d : 1.0f;
    const f32 v = e < 0.0f ? mSpeedMax : std::sqrt(e) * run / std::cos(elevation);
    return std::clamp(v, mSpeedMin, mSpeedMax);
}

// Aims the lob: the launch axis keeps its elevation and turns by at most `kMaxTurn` toward the target's
// bearing, and the speed is solved for that elevation. A target straight above or below fails.
bool uShellModelB0::setup(const ZeVector3& start, const ZeVector3& target, const ZeVector3& axis,
                          cUnit* owner, const cShellA3Param* param) {
    setStartPos(start);
    mUCharFlag1 &= ~Flag1Alive;
    mJump.mRno = cJump::PhaseOff;
    mpHitParent = owner;
    if (!param)
        return false;
    setAttackParam(&param->mParam);
    setPos(start);
    // mDir keeps the axis as given, before the turn below; the flight itself follows mAddVec.
    mDir = normalisedOrSelf(axis);
    faceAlong(mDir);
    mMoveTimer = param->mMoveTimer;
    mAcceleration = 0.0f;
    mSoundLevel = param->mSoundLevel;
    mGravity = param->mAcceleration;
    mRno2 = PhaseLaunch;
    mRno3 = 0;
    // The angle is measured from straight down, so a level axis gives 90 - 90 = 0 degrees,
    // straight up gives 90 and straight down -90.
    const f32 elevation = angleBetween(ZeVector3(0.0f, -1.0f, 0.0f), axis) - kShB0HalfPi;
    const ZeVector3 run(target.x - start.x, 0.0f, target.z - start.z);
    const f32 l = length(run);
    if (l < kTiny)
        return false;
    const f32 v = solveSpeed(elevation, l, target.y - start.y, mGravity);
    ZeVector3 launch = axis;
    const ZeVector3 flat(axis.x, 0.0f, axis.z);
    // An axis pointing straight up or down has no bearing to turn, so it is launched as it is. A
    // target 150 degrees off the axis in bearing gets only 120 of them, and the shell flies 30
    // degrees wide.
    if (length(flat) > kTiny)
        rotateVecTowards(launch, flat, run, kMaxTurn);
    mAddVec = normalisedOrSelf(launch) * v;
    mSpeed = v;
    return true;
}

void uShellModelB0::faceAlong(const ZeVector3& dir) { setQuat(arcRotation(kUp, dir * -1.0f)); }

void uShellModelB0::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    uShellModel::registerProperties(list);
    list.addPage(this, "SH B0");
    list.add(P("mCharParamShellModelB0", P::TypeClass, 0, this, &mCharParamShellModelB0));
    list.add(P("mDir", P::TypeVector3, 0, this, &mDir));
    list.add(P("mAddVec", P::TypeVector3, 0, this, &mAddVec));
    list.add(P("mMoveTimer", P::TypeF32, 0, this, &mMoveTimer));
    list.add(P("mSpeed", P::TypeF32, 0, this, &mSpeed));
    list.add(P("mAcceleration", P::TypeF32, 0, this, &mAcceleration));
    list.add(P("mGravity", P::TypeF32, 0, this, &mGravity));
    list.add(P("mSpeedMin", P::TypeF32, 0, this, &mSpeedMin));
    list.add(P("mSpeedMax", P::TypeF32, 0, this, &mSpeedMax));
    list.addPageEnd(this);
}

bool uShellModelB0::bindResources() {
    // Held also when the request fails part way: the destructor releases what it filled.
    mIsResRequested = true;
    if (!requestResources())
        return false;
    return sShB0ResMan.applyModel(this) && sShB0ResMan.applyHit(this) && sShB0ResMan.applySound(this, 0);
}

void uShellModelB0::initRoutine() {
    uShellModel::initRoutine();
    mpCharParam = &mCharParamShellModelB0;
    applyCharParam(&kShB0CharParam);
    mDrawPassReq &= u8(~kShB0DrawPassBit2);
    mRno0 = RoutineUpdate;
    mRno2 = PhaseLaunch;
}

void uShellModelB0::stopFlightSound() {
    sVelderSound* sound = sVelderSound::spInstance;
    if (rSoundRequest* request = sShB0ResMan.getSound(0); sound && request)
        sound->stopSe(request, kShB0FlightSe, this);
}

void uShellModelB0::burst(const ZeVector3& at, const ZeVector3& dir) {
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind3(kBurst, &at, &dir, nullptr, 0, 0, 0, kEffectLine);
    sVelderSound* sound = sVelderSound::spInstance;
    // The burst is silent once its owner has died.
    if (rSoundRequest* request = sShB0ResMan.getSound(0); isOwnerAlive() && sound && request)
        sound->playSeAt(request, kShB0BurstSe, this, at, this, 1);
}

// An owner that is not a uCharacter has no death status to read, so being alive as a unit is
// enough. A character whose death is already handled counts as dead even while its unit is still
// alive.
bool uShellModelB0::isOwnerAlive() const {
    if (!isAlive(mpHitParent))
        return false;
    const auto* owner = zeCast<uCharacter>(mpHitParent);
    return !owner || !(owner->mStatus & StatusDeathHandled);
}

// Writes `at` and `dir` only when it returns true, so update can ask node 2 after node 1 has
// failed. Without mScrHitFlag the direction points back along the flight.
bool uShellModelB0::findContact(u32 index, ZeVector3& at, ZeVector3& dir) const {
    cHitTree::Node* node = mHit.getNode(index);
    if (!isNodeHit(node) || !isAttackNode(node))
        return false;
    const cAtckParam* block = node->getAtckParam();
    if (!block)
        return false;
    at = block->mPos;
    dir = block->mScrHitFlag ? normalisedOrSelf(block->mScrNormal) : normalisedOrSelf(mAddVec) * -1.0f;
    return true;
}

// Each frame: arms both attack nodes under one hit id and starts the trail and sound at the launch, then
// falls freely until it is shot down, strikes something or its time runs out; the frame after that ends it.
void uShellModelB0::update() {
    const f32 step = getDeltaTime();
    switch (mRno2) {
    case PhaseLaunch: {
        const u32 id = cHitUniqueID::newId();
        for (u32 i = 1; i <= 2; ++i) {
            if (cHitTree::Node* node = mHit.getNode(i)) {
                node->mEntry = true;
                node->mUniqueID = id;
                applyAttackParam(node);
            }
        }
        if (sVelderEffect* effect = sVelderEffect::getInstance())
            effect->requestEffectKind2(kTrail, nullptr, nullptr, this, 0, 1, 0, 0, kEffectLine, 0);
        sVelderSound* sound = sVelderSound::spInstance;
        if (rSoundRequest* request = sShB0ResMan.getSound(0); sound && request) {
            sound->playSeJoint(request, kShB0FlightSe, this, this, -1, this, 1);
            sound->setSeParam14(request, kShB0FlightSe, this, 10.0f, 1);
        }
        // The launch frame flies as well. With a step of 1 a timer of 150 gives 150 moves, this
        // frame's included, and the update after them ends the shell.
        mRno2 = PhaseFly;
        [[fallthrough]];
    }
    case PhaseFly: {
        mSynchroFlag |= 1;
        // Shot down: it bursts in the air.
        if (mLife <= 0.0f) {
            mRno2 = PhaseDone;
            burst(getPos(), normalisedOrSelf(mAddVec) * -1.0f);
            return;
        }
        if (mMoveTimer > 0.0f) {
            mMoveTimer -= step;
            ZeVector3 at, dir;
            if (findContact(1, at, dir) || findContact(2, at, dir)) {
                mRno2 = PhaseContact;
                burst(at, dir);
            } else {
                // The move uses the velocity from before this frame's gravity: a vertical speed of
                // 40 under -4 with a step of 1 climbs 40, then 36, then 32.
                setPos(getPos() + mAddVec * step);
                mAddVec.y += mGravity * step;
                faceAlong(normalisedOrSelf(mAddVec));
            }
        }
        // This may replace PhaseContact set just above, which changes nothing because both phases
        // share one ending. Without a contact it leads there with no burst.
        if (mMoveTimer <= 0.0f)
            mRno2 = PhaseDone;
        break;
    }
    case PhaseContact:
    case PhaseDone:
        // A shell that runs out of time gets no hit callback, so its flight sound has to be
        // stopped here.
        stopFlightSound();
        setTrans(false);
        endShell();
        break;
    default:
        break;
    }
}

// The burst is left to update, which finds the contact on the node; starting it here too would
// show it twice.
void uShellModelB0::onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit,
                                   u8 material) {
    (void)pos;
    (void)reversed;
    (void)unit;
    (void)material;
    stopFlightSound();
}

void uShellModelB0::onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
    (void)pos;
    (void)normal;
    (void)attr;
    (void)material;
    stopFlightSound();
}
