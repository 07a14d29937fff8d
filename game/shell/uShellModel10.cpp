/*
 * Lets a mine drift and bob until it bursts into fire shells along up to four horizontal
 * directions. mRno2 holds the action: 0 drifts, 1 and 2 burst with different sets. An attack
 * contact or a received hit requests action 2, while unit and stage contacts call burst directly.
 * mShellType carries the chosen set into burst, where it selects the fire kind, effect and sound,
 * so it must be written first. The sideways pattern lives in mDriftStep, mDriftSign, mBobAngle and
 * mFTimer0.
 */
#include "uShellModel10.h"

#include "GameShared.h"
#include "ZeProperty.h"
#include "ZeShapes.h"
#include "cHitParam.h"
#include "cResMan.h"
#include "sCollision.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uShellEffectAE.h"

#include <cmath>

ZE_CLASS_DEFINE(uShellModel10, uShellModel, Unit)

namespace {

constexpr f32 kSh10Probe = 100.0f;
// The factor 0.05 in drift is the inverse of this time, 20 * 0.05 = 1, so the two have to be
// changed together.
constexpr f32 kSwingTime = 20.0f;
constexpr u8 kBurstControl = 5;
const u32 kSh10Effects[] = {uShellModel10::kLook, uShellModel10::kBurst0, uShellModel10::kBurst1};
cResMan sSh10ResMan;

constexpr cShellParam sh10MakeParam() {
    cShellParam r{};
    r.mParam = cHitParamRecord::attack(1500, 2000, 1000, 5, 5, 10.0f, 10, 0x2, 64);
    r.mMoveTimer = 150.0f;
    r.mHitRadius = 30.0f;
    r.mSpeed = 2.0f;
    return r;
}

}  // namespace

const cShellParam uShellModel10::kParam = sh10MakeParam();
// Unit vectors along the world axes, a quarter turn apart; they do not turn with the mine. The
// index is shared with mIsBlocked.
const ZeVector3 uShellModel10::kBurstDir[kDirNum] = {{0, 0, 1}, {-1, 0, 0}, {0, 0, -1}, {1, 0, 0}};

uShellModel10::uShellModel10() : uShellModel10(ZeVector3(), ZeVector3(), nullptr, nullptr) {}

uShellModel10::uShellModel10(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group) {
    mpResMan = &sSh10ResMan;
    setUnitCode(kModelId, 0);
    if (!setup(start, aim, owner, group))
        kill();
}

uShellModel10::~uShellModel10() {
    releaseOnce(mIsResRequested, [] { releaseResources(); });
}

bool uShellModel10::requestResources() {
    return sSh10ResMan.create(0) && sSh10ResMan.setModel("model\\sh\\sh10\\sh10") &&
           sSh10ResMan.setSe("SH\\SH_1041\\SH_1041", 0) &&
           sSh10ResMan.setSe("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 3) &&
           sSh10ResMan.setEffectList(reinterpret_cast<const u8*>(kSh10Effects), u32(sizeof(kSh10Effects))) &&
           uShellEffectAE::requestResources(kFireKind0) && uShellEffectAE::requestResources(kFireKind1);
}

// Mirrors requestResources: the mine's own set and both fire kinds are given back together, so a
// resource added to one function belongs in the other.
void uShellModel10::releaseResources() {
    sSh10ResMan.release();
    uShellEffectAE::releaseResources(kFireKind0);
    uShellEffectAE::releaseResources(kFireKind1);
}

// Sets the mine adrift along the line to `aim`, its side axis across it, at a random point of its bob;
// it lives five seconds before it bursts by itself.
bool uShellModel10::setup(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group) {
    setPos(start);
    mStartPos = start;
    mDir = normalisedOrSelf(aim - start);
    // It is the model's Y axis, not Z, that is turned onto the direction of travel.
    setQuat(arcRotation(ZeVector3(0.0f, 1.0f, 0.0f), mDir));
    mShellType = 0;
    setAttackParam(&kParam.mParam);
    mpHitParent = owner;
    if (!initAttackCapsule(start, start, kParam.mHitRadius, group) ||
        !addBodyCapsule(getPos(), getPos(), kParam.mHitRadius, group, false))
        return false;
    mDriftStep = 0;
    sVelderMain* main = sVelderMain::getInstance();
    // Gives a start between 0 and 359 degrees, so mines laid together do not bob in step. Without
    // the main object the angle is 10.
    mBobAngle = s32((main ? main->rand() : 10u) % 360u);
    mDriftSign = 1;
    // Needs the rotation set above. For a direction of (0, 0, 1) the turn from Y to Z leaves X in
    // place, and the side vector is (1, 0, 0).
    mSideVec = transformVector(ZeVector3(1.0f, 0.0f, 0.0f), quatToMatrix(getQuat()));
    mUCharFlag1 &= ~Flag1Alive;
    mJump.mRno = cJump::PhaseOff;
    // Five seconds in frames: 300 at 60 frames a second.
    mMoveTimer = (main ? main->getFps() : 60.0f) * 5.0f;
    mSpeed = kParam.mSpeed;
    mAcceleration = kParam.mAcceleration;
    mSoundLevel = kParam.mSoundLevel;
    mChangeCtrlTimer = 30.0f;
    mRno2 = 0;
    sVelderSound* sound = sVelderSound::spInstance;
    if (rSoundRequest* request = sSh10ResMan.getSound(0); sound && request)
        sound->playSeJoint(request, 0, this, this, -1, this, 0);
    return true;
}

void uShellModel10::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.addPage(this, "uShellModel10 State");
    list.add(P("mShellType", P::TypeU8, 0, this, &mShellType));
    list.addPageEnd(this);
    uShellModel::registerProperties(list);
}

bool uShellModel10::bindResources() {
    // Held also when the request fails part way: the destructor releases what it filled.
    mIsResRequested = true;
    if (!requestResources())
        return false;
    return sSh10ResMan.applyModel(this) && sSh10ResMan.applySound(this, 0) && sSh10ResMan.applySound(this, 3);
}

void uShellModel10::initRoutine() {
    uShellModel::initRoutine();
    mRno0 = RoutineUpdate;
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind2(kLook, nullptr, nullptr, this, 0, 1, 0, 0, kEffectLine, 0);
    mSynchroFlag |= 1;
}

void uShellModel10::update() {
    const f32 dt = sVelderMain::getStepDelta();
    runTimedFlight(mMoveTimer, mChangeCtrlTimer, !isBursting(), 1, dt);
    if (mStatus & StatusDeathHandled)
        return;
    // The capsules reach from the mine to 80 ahead of it along mDir, which setup fixed. mSpd would
    // not do here, since the drift keeps turning it sideways and up or down.
    const ZeVector3 tip = getPos() + mDir * 80.0f;
    aimAttack(tip, getPos(), mDir);
    placeBody(tip, getPos());
}

void uShellModel10::modeAction() {
    switch (mRno2) {
    case 0:
        drift();
        mSynchroFlag |= 1;
        break;
    // The numbers cross over: action 1 bursts with set 1, but action 2 with set 0.
    case 1:
        actBurst(1);
        break;
    case 2:
        actBurst(0);
        break;
    default:
        break;
    }
}

// The drift pattern, one step a frame: a full bob of one degree a frame while sliding sideways, then the
// sideways slide eases out over the swing time, the side flips and the slide eases back in; the speed is
// kept to unit length.
void uShellModel10::drift() {
    const f32 dt = sVelderMain::getStepDelta();
    const f32 sign = f32(mDriftSign);
    switch (mDriftStep) {
    case 0:
        // Angle 0 is passed over and the speed of the step before is kept.
        if (mBobAngle != 0)
            mSpd = ZeVector3(mSideVec.x * sign, std::sin(f32(mBobAngle) * kDegree), mSideVec.z * sign);
        // The bob advances one degree a call whatever the step delta, unlike the swing timer
        // below. After 359 it wraps to 0, which ends this step of the pattern.
        mBobAngle = (mBobAngle + 1) % 360;
        if (mBobAngle == 0) {
            mFTimer0 = kSwingTime;
            mDriftStep = 1;
        }
        break;
    case 1:
        mFTimer0 -= dt;
        if (mFTimer0 <= 0.0f) {
            // The side flips when the slide has faded out, so the mine does not jerk across. With
            // a delta of 1 the factor runs 0.95, 0.90 and so on down to 0.05 before this point.
            mDriftSign = s16(-mDriftSign);
            mFTimer0 = 0.0f;
            mDriftStep = 2;
        } else {
            mSpd.x = mSideVec.x * sign * mFTimer0 * 0.05f;
            mSpd.z = mSideVec.z * sign * mFTimer0 * 0.05f;
        }
        break;
    case 2:
        mFTimer0 += dt;
        if (mFTimer0 > kSwingTime) {
            // The angle has been 0 since the bob ended, so the vertical part restarts at zero and
            // the next bob begins at 1 degree.
            mSpd.y = std::sin(f32(mBobAngle) * kDegree);
            mBobAngle += 1;
            mDriftStep = 0;
        } else {
            mSpd.x = mSideVec.x * sign * mFTimer0 * 0.05f;
            mSpd.z = mSideVec.z * sign * mFTimer0 * 0.05f;
        }
        break;
    default:
        break;
    }
    // While the slide fades, x and z are rewritten but y is carried over from the last step.
    // Bringing the sum back to unit length makes y gain share, so the mine turns towards the
    // vertical instead of slowing down.
    mSpd = normalisedOrSelf(mSpd);
}

void uShellModel10::actBurst(u8 set) {
    setControlStatus(kBurstControl);
    hideThenEnd(10.0f, [&] {
        // Must come before burst, which reads the type for everything it spawns.
        mShellType = set;
        burst(getPos());
    });
}

// Sends the fire shells of the current set along each horizontal direction that no wall blocks close by,
// with the burst's effect and sound.
void uShellModel10::burst(const ZeVector3& at) {
    const sCollision* collision = sCollision::spInstance;
    for (u32 i = 0; i < kDirNum; ++i) {
        // The probes start at the mine's own position, while the fire starts at the point passed
        // in; after a contact the two can differ. Without a collision object no direction counts
        // as blocked.
        const ZeLineSegment probe(getPos(), getPos() + kBurstDir[i] * kSh10Probe);
        const u32 result =
            collision ? collision->checkSegment(probe, nullptr, nullptr, nullptr, 2, kCollisionMask) : 0;
        mIsBlocked[i] = (result & 0xF) ? 1 : 0;
    }
    const u8 kind = mShellType == 0 ? kFireKind0 : kFireKind1;
    for (u32 i = 0; i < kDirNum; ++i) {
        if (!mIsBlocked[i])
            addBurst(at, kBurstDir[i], kind);
    }
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* drifting = sSh10ResMan.getSound(0);
    // Stops the sound that setup joined to this mine, under the same request and number.
    if (sound && drifting)
        sound->stopSe(drifting, 0, this);
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind3(mShellType == 0 ? kBurst0 : kBurst1, &at, nullptr, nullptr, 0, 0, 0,
                                   kEffectLine);
    if (rSoundRequest* common = sSh10ResMan.getSound(3); sound && common)
        sound->playSeAt(common, mShellType == 0 ? 25 : 26, this, at, this, 0);
    switchOffHits();
}

void uShellModel10::onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit,
                                   u8 material) {
    (void)reversed;
    (void)unit;
    (void)material;
    // Uses set 1, at the contact point and not at the mine's own position. It bursts at once,
    // without going through actBurst.
    mShellType = 1;
    burst(pos);
}

void uShellModel10::onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
    (void)attr;
    // The normal travels as the reversed direction, which onHitCharacter ignores, so stage and
    // units get the same burst.
    onHitCharacter(pos, normal, nullptr, material);
}

void uShellModel10::onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) {
    (void)damage;
    (void)victim;
    // Action 2 means set 0, so a mine set off this way burns differently from one that bursts on a
    // contact point. A burst already running is left alone.
    if (hasMetDamage(attack) && !isBursting())
        requestAction(ModeAction, 2);
}

void uShellModel10::receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) {
    (void)damage;
    (void)attack;
    (void)attacker;
    // Hits are ignored while mMutekiTimer is above zero.
    if (mMutekiTimer <= 0 && !isBursting())
        requestAction(ModeAction, 2);
}
