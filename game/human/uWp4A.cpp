/*
 * Runs a single-barrel laser gun that aims by pitching its base joint when handheld, and by
 * turning the whole gun when mounted beside a mech. beforeJointUpdate picks between holdAim,
 * cutSweep and mountedAim; afterTransform then places the gun through uWp49's helper. A mounted
 * shot sets mIsCutLaser together with the sweep count in mTimer0; cutSweep runs the count down and
 * clears the flag, and updateSustainedShot waits for that before cooling down. mIsMotion then
 * holds the mounted aim still until finishSustainedShot. The synchro bits set during these steps
 * match those handed to the effects and the laser.
 */
#include "uWp4A.h"

#include "GameMath.h"
#include "cResMan.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "uShellEffect0C.h"
#include "uVelderEffectEdit.h"
#include "uWp49.h"

#include <cmath>

ZE_CLASS_DEFINE_EX(uWp4A, uWeapon, Unit, 0x044A0000, 0)
cResMan uWp4A::sResMan;

namespace {

constexpr u8 kWp4AEffects[] = {0x3A, 0x00, 0x00, 0x02, 0x3C, 0x00, 0x00, 0x02, 0x3B, 0x00,
                               0x00, 0x02, 0x50, 0x01, 0x00, 0x05, 0x51, 0x01, 0x00, 0x05,
                               0x52, 0x01, 0x00, 0x05, 0x53, 0x01, 0x00, 0x05};
// Model and motion are the same files uWp49 loads, so joint and part numbers mean the same in
// both. initRoutine here hides parts 15 to 25, where uWp49 hides 10 to 14.
constexpr uWeapon::ClassResources kWp4AFiles = {nullptr,
                                                "model\\wp\\wp49\\wp49",
                                                "motion\\wp\\wp49\\wp49",
                                                nullptr,
                                                "WP\\WP_4A00\\WP_4A00",
                                                nullptr,
                                                kWp4AEffects,
                                                sizeof(kWp4AEffects),
                                                false,
                                                0};
constexpr cWeaponParam kWp4AStandard = {2,    0,    2,    0, "Fixed-beam", 0,     1,  75, 15000.0f,
                                        0.0f, 5000, 5000, 0, -1,           -1,    -1, 90, 10,
                                        0,    0,    80,   3, 65000,        10000, 12, 0,  1};

constexpr f32 kAngleUnit = 0.0015339808f;
constexpr f32 kPitchUp = 0.17453294f;
constexpr f32 kPitchDown = -0.2617994f;
const ZeVector3 kWp4AForward(0.0f, 0.0f, 1.0f);

void requestEffect2(uWp4A& gun, u32 id, u32 synchro) {
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind2(id, nullptr, nullptr, &gun, 0, synchro, 0, 0, 18, -1);
}

void requestEffect5(uWp4A& gun, u32 id, u32 synchro) {
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind5(id, nullptr, nullptr, &gun, 0, synchro, 0, 18, -1);
}

/// `joint`'s local matrix: `rotation` with the joint's own translation.
void placeJointRotation(uModel::Joint& joint, const ZeMatrix& rotation) {
    // A pure rotation carries no offset of its own, so without row 3 the joint would collapse onto
    // its parent.
    ZeMatrix m = rotation;
    m.setRow(3, joint.mTrans, 1.0f);
    joint.setMatrix(m);
}

}  // namespace

const cWeaponParam uWp4A::kParam[cWeaponParam::RecordNum] = {
    kWp4AStandard,
    kWp4AStandard,
    withChanges(kWp4AStandard, [](cWeaponParam& r) { r.ReloadTime = 30; }),
    kWp4AStandard,
    withChanges(kWp4AStandard, [](cWeaponParam& r) { r.ShootInterval = 50; }),
};

uWp4A::uWp4A() {
    mpResMan = &sResMan;
    setParamTable(kParam);
    mUCharFlag0 |= Flag0NoCull;
    mUCharFlag1 |= Flag1AreaOverForceOff;
}

uWp4A::~uWp4A() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan, [] { uShellEffect0C::releaseResources(1); });
}

void uWp4A::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    beginClassPage(list, "uWp4A", "uWp4A Param");
    list.add(P("mIsMount", P::TypeBool, 0, this, &mIsMount));
    list.add(P("mChargeRno", P::TypeU8, 0, this, &mChargeRno));
    list.add(P("mQuatOrig", P::TypeQuaternion, 0, this, &mQuatOrig));
    list.add(P("mAimQuatLocal", P::TypeQuaternion, 0, this, &mAimQuatLocal));
    list.add(P("mCutQuatLocal", P::TypeQuaternion, 0, this, &mCutQuatLocal));
    list.add(P("mIsCutLaser", P::TypeBool, 0, this, &mIsCutLaser));
    list.add(P("mLowerCutVec", P::TypeVector3, 0, this, &mLowerCutVec));
    list.add(P("mUpperCutVec", P::TypeVector3, 0, this, &mUpperCutVec));
    list.add(P("mCutRno", P::TypeU8, 0, this, &mCutRno));
    list.add(P("mIsMotion", P::TypeBool, 0, this, &mIsMotion));
    endClassPage(list, sResMan);
}

bool uWp4A::requestResources() {
    return requestClassResources(sResMan, kWp4AFiles) && uShellEffect0C::requestResources(1);
}

bool uWp4A::bindResources() { return requestResources() && applyClassResources(sResMan, kWp4AFiles); }

void uWp4A::initRoutine() {
    ++mRno0;
    mUCharFlag1 &= ~Flag1Alive;
    mChargeRno = 0;
    mIsCutLaser = false;
    mCutRno = 0;
    mIsMotion = false;
    for (u32 part = 15; part <= 25; ++part)
        hidePart(part);
    mMuzzleJntNo = kMuzzleJoint;
    requestEffect5(*this, 0x5000152, 32);
    setSynchroFlag(0x20);
}

void uWp4A::update() {
    uWeapon::update();
    setSynchroFlag(0x20);
}

void uWp4A::updateHeldIdle() {
    uWeapon::updateHeldIdle();
    // Matches the 64 given to the held glow in onEquip, so its bit is raised again on each held
    // idle pass.
    setSynchroFlag(0x40);
}

// Before the joints update: the handheld gun aims its barrel, a mounted one sweeps its cut or turns to
// its holder's shot target, unless a motion plays.
void uWp4A::beforeJointUpdate() {
    if (!getHolderChar())
        return;
    if (!mIsMount)
        holdAim();
    else if (mIsCutLaser)
        cutSweep();
    else if (!mIsMotion)
        mountedAim();
}

void uWp4A::holdAim() {
    const uCharacter* holder = getHolderChar();
    Joint* joint = getJoint(kBaseJoint);
    const Joint* muzzle = getJoint(kMuzzleJoint);
    if (!holder || !joint || !muzzle)
        return;
    Joint& base = *joint;
    base.mAttr |= 0x1;
    // Works from the joint matrices of the last update, as this runs before the new ones are
    // built. The barrel is the line from the base joint to the muzzle joint.
    const ZeVector3 origin = base.mWorldMat.translation();
    const ZeVector3 barrel = normalize(muzzle->mWorldMat.translation() - origin);
    const ZeVector3 target = normalize(holder->mTargetPos - origin);
    ZeQuaternion q = base.mQuat;
    rotateQuatTowards(q, barrel, target, kAimStep);
    q.y = q.z = 0.0f;
    // The limits are held against the quaternion's x component, which stays between -0.2617994 and
    // 0.17453294.
    if (q.x * 57.295776f > 10.0f)
        q.x = kPitchUp;
    else if (q.x * 57.295776f < -15.0f)
        q.x = kPitchDown;
    // With y and z zero, the quaternion's matrix differs from identity in four entries only, so it
    // is written out directly: x 0.1 and w 0.995 give 0.98 on the diagonal and 0.199 beside it.
    ZeMatrix pitch = ZeMatrix::identity();
    pitch.m[1][1] = pitch.m[2][2] = 1.0f - 2.0f * q.x * q.x;
    pitch.m[1][2] = 2.0f * q.x * q.w;
    pitch.m[2][1] = -2.0f * q.x * q.w;
    placeJointRotation(base, pitch);
}

// Sweeps the laser between 30 degrees below and above the barrel's line, at a speed that grows with how
// far it has to turn (at least eight angle units a frame); only the pitch is kept.
void uWp4A::cutSweep() {
    // mTimer0 counts the strokes left. Clearing the flag at zero is what lets updateSustainedShot
    // go on to the cool-down.
    if (mTimer0 == 0) {
        mIsCutLaser = false;
        return;
    }
    Joint* joint = getJoint(kBaseJoint);
    if (!joint)
        return;
    Joint& base = *joint;
    ZeMatrix local;
    base.getMatrix(local);
    const ZeVector3 current = normalize(local.row(2));
    auto turnToward = [&](const ZeVector3& goal) {
        const f32 degrees = std::acos(std::fmax(-1.0f, std::fmin(1.0f, dot(current, goal)))) * 57.295776f;
        // An angle of 60 degrees gives 32 units, about 2.8 degrees a call, and 30 gives 16, so the
        // sweep slows toward its goal. Below 15 degrees the floor of 8 takes over, which keeps the
        // step from shrinking to zero.
        s32 units = s32(degrees / 60.0f * 32.0f);
        if (units < 8)
            units = 8;
        return rotateQuatTowards(mCutQuatLocal, current, goal, f32(units) * kAngleUnit);
    };
    switch (mCutRno) {
    case 0:
        // Unit vectors in the joint's local frame: 0.5 and 0.8660254 are the sine and cosine of 30
        // degrees. The fall-through starts the first turn in the same call.
        mLowerCutVec = ZeVector3(0.0f, -0.5f, 0.8660254f);
        mUpperCutVec = ZeVector3(0.0f, 0.5f, 0.8660254f);
        mCutRno = 1;
        [[fallthrough]];
    case 1:
        if (turnToward(mLowerCutVec))
            mCutRno = 2;
        break;
    case 2:
        if (turnToward(mUpperCutVec)) {
            // Starting from 2, the first arrival at the upper goal lowers the count to 1 and goes
            // back for another stroke; the second sees 1 and moves on to step 3. That step returns
            // the laser to straight ahead and zeroes the count, and the next call ends the sweep.
            if (mTimer0 < 2) {
                mCutRno = 3;
            } else {
                mCutRno = 1;
                --mTimer0;
            }
        }
        break;
    case 3:
        if (turnToward(kWp4AForward))
            mTimer0 = 0;
        break;
    default:
        break;
    }
    mCutQuatLocal.y = mCutQuatLocal.z = 0.0f;
    // The sweep is kept relative to the rotation stored at equip, so the two are combined for the
    // joint.
    placeJointRotation(base, quatToMatrix(mCutQuatLocal * mQuatOrig));
}

void uWp4A::mountedAim() {
    const uCharacter* holder = getHolderChar();
    const Joint* base = getJoint(kBaseJoint);
    if (!holder || !base)
        return;
    // Measures against the base joint but turns the whole gun; mAimQuatLocal holds the progress
    // between calls.
    const ZeMatrix& reference = base->mWorldMat;
    const ZeVector3 origin = reference.translation();
    const Joint* muzzle = getJoint(kMuzzleJoint);
    const ZeVector3 barrel = muzzle ? muzzle->mWorldMat.translation() - origin : ZeVector3();
    setQuat(uWp49::turnAim(mAimQuatLocal, mQuatOrig, inverse(reference), holder->mShootTargetPos - origin,
                           barrel));
}

void uWp4A::afterTransform() {
    const auto* holder = getHolderChar();
    if (!holder)
        return;
    // Hover is always on, so unlike uWp49 a mounted gun keeps following its holder while it fires.
    // Side -1 puts it at +2000 in X for a holder at yaw 0.
    uWp49::placeByHolder(*this, *holder, mIsMount, true, -1.0f);
    mWorldMatrix.setRow(3, getPos(), 1.0f);
    recalcJoints(-1);
    updateBounds();
}

// Taken up: the idle motion and the held glow; mounted beside a mech it hides its grip parts and keeps its
// mounted turn as the base of the aim and the sweep.
void uWp4A::onEquip() {
    uWeapon::onEquip();
    setMotion(0, 0, 5.0f, 0.0f, mBaseMotSpd, 0);
    mIsMount = false;
    if (!mpHolder)
        return;
    if (uWp49::isMountHolder(mpHolder)) {
        mIsMount = true;
        for (const u32 part : {3u, 8u, 9u})
            hidePart(part);
        mQuatOrig = getQuat();
        mAimQuatLocal = mCutQuatLocal = ZeQuaternion::identity();
    }
    requestEffect5(*this, 0x5000153, 64);
    setSynchroFlag(0x40);
}

void uWp4A::beginSustainedShot() {
    mChargeRno = 0;
    setMotion(0, 1, 5.0f, 0.0f, mBaseMotSpd, 4);
    playClassSeAt(10, getPos());
    requestEffect2(*this, 0x200003A, 2);
    setSynchroFlag(0x2);
}

// The charge motion with its glow (a second glow from frame 10), then the shot: a mounted gun cuts with
// the laser sweep, and the cool-down motion starts once the shot motion and any sweep are over.
void uWp4A::updateSustainedShot() {
    const Motion& layer = getMotion(0);
    const bool ended = (layer.mState & Motion::StateEndPassed) != 0;
    if (mChargeRno == 0 && ended) {
        setMotion(0, 2, 5.0f, 0.0f, mBaseMotSpd, 4);
        requestEffect2(*this, 0x200003C, 8);
        setSynchroFlag(0x8);
        if (uWp49::isMountHolder(mpHolder))
            mIsCutLaser = true;
        fire();
        mChargeRno = 1;
        // Has to be set before the next beforeJointUpdate: cutSweep would take a count of zero as
        // the end of the sweep and clear mIsCutLaser.
        mTimer0 = 2;
        mCutRno = 0;
    } else if (mChargeRno == 0) {
        if (layer.mFrame == 10.0f) {
            requestEffect2(*this, 0x200003B, 4);
            setSynchroFlag(0x4);
        } else {
            setSynchroFlag(layer.mFrame < 10.0f ? 0x2 : 0x4);
        }
    } else if (mChargeRno == 1) {
        if (ended && !mIsCutLaser) {
            setMotion(0, 3, 5.0f, 0.0f, mBaseMotSpd, 4);
            mRno3 = StepSustainEnd;
            // Stops mountedAim from turning the gun while the cool-down motion plays;
            // finishSustainedShot releases it.
            mIsMotion = true;
            playClassSeAt(11, getPos());
        } else {
            // 0x8 goes with the shot glow and 0x10 with the laser, which fire creates with the
            // same bit as 16. Once the cool-down starts 0x10 is no longer raised here, which ends
            // the laser.
            setSynchroFlag(0x8 | 0x10);
        }
    }
    ZeQuaternion q = getQuat();
    q.x = q.z = 0.0f;
    setQuat(q);
}

void uWp4A::finishSustainedShot() {
    if (getMotion(0).mState & Motion::StateEndPassed) {
        mRno3 = StepIdle;
        mMountShotActReq = false;
        mIsMotion = false;
        // Lets mountedAim carry on from where the sweep ended instead of going back to the aim
        // held before the shot.
        mAimQuatLocal = mCutQuatLocal;
    }
    ZeQuaternion q = getQuat();
    q.x = q.z = 0.0f;
    setQuat(q);
}

// The shot: a laser of type 1 starting 800 out along the muzzle joint, alive while the gun keeps synchro
// bit 16.
void uWp4A::fire() {
    if (!mpHolder)
        return;
    void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffect0C));
    if (!memory)
        return;
    const ZeVector3 offset(0.0f, 0.0f, 800.0f);
    auto* laser =
        new (memory) uShellEffect0C(this, s32(kMuzzleJoint), &offset, kWp4AForward, this, this, 16, 1);
    // Raised before the laser joins the shot line, so the bit it depends on is already set when it
    // starts.
    setSynchroFlag(0x10);
    laser->mControlStatus = mControlStatus;
    sUnit::spInstance->addUnit(kShotLine, laser);
    const Joint* muzzle = getJoint(kMuzzleJoint);
    playClassSeAt(0, muzzle ? muzzle->mWorldMat.translation() : getPos());
}
