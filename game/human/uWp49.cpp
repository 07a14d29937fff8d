/*
 * Runs a five-barrel beam gun that is either held at a joint of its holder or hovers beside a
 * mech. onEquip picks the mode and stores the rotation that aiming builds on. beforeJointUpdate
 * turns a mounted gun toward its holder's shot target, and afterTransform then places the gun and
 * rebuilds what depends on its position. A shot runs from beginSustainedShot through the steps in
 * mChargeRno to finishSustainedShot; fire spawns the beams and leaves the length of the volley in
 * mFTimer0 for updateSustainedShot to count down. The static placement and turning helpers also
 * serve uWp4A.
 */
#include "uWp49.h"

#include "GameMath.h"
#include "GameShared.h"
#include "cPlayer.h"
#include "cResMan.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uShellEffect13.h"
#include "uVelderEffectEdit.h"

#include <cmath>

ZE_CLASS_DEFINE_EX(uWp49, uWeapon, Unit, 0x04490000, 0)
cResMan uWp49::sResMan;

namespace {

constexpr u8 kWp49Effects[] = {0x39, 0x00, 0x00, 0x02, 0x50, 0x01, 0x00, 0x05, 0x51, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kWp49Files = {nullptr,
                                                "model\\wp\\wp49\\wp49",
                                                "motion\\wp\\wp49\\wp49",
                                                nullptr,
                                                "WP\\WP_4900\\WP_4900",
                                                nullptr,
                                                kWp49Effects,
                                                sizeof(kWp49Effects),
                                                false,
                                                0};
constexpr cWeaponParam kWp49Standard = {
    2, 0, 2,  0, "Spread-beam", 0,     1,  75, 15000.0f, 0.0f, 5000, 5000, 0, -1, -1, -1, 90, 10,
    0, 0, 80, 3, 65000,         10000, 12, 0,  1};

/// The barrels: muzzle joint, rear joint and push-out distance.
struct Barrel {
    u32 mMuzzle;
    u32 mRear;
    f32 mPush;
};
// The order matters to fire: barrel 0 decides whether the volley is shown, and barrel 4 sets how
// long it lasts. The middle barrel starts its beam 500 out, the others 150.
constexpr Barrel kBarrels[5] = {
    {24, 22, 150.0f}, {23, 21, 150.0f}, {13, 15, 500.0f}, {18, 16, 150.0f}, {19, 17, 150.0f}};

// The world position of joint number `joint`; the gun's own when the model has no such joint.
ZeVector3 wp49JointPos(const uModel& model, u32 joint) {
    const uModel::Joint* record = model.getJoint(joint);
    return record ? record->mWorldMat.translation() : model.getPos();
}

// Looks through the whole shot line without comparing owners, so a live beam from another gun of
// this kind counts too. afterTransform stops the hovering while this is true.
bool isBeamAlive() {
    for (cUnit* unit = sUnit::spInstance->getLine(uWeapon::kShotLine).getTop(); unit;
         unit = unit->getNext()) {
        if (zeCast<uShellEffect13>(unit) && unit->getState() == cUnit::StateAlive)
            return true;
    }
    return false;
}

}  // namespace

const cWeaponParam uWp49::kParam[cWeaponParam::RecordNum] = {
    kWp49Standard,
    kWp49Standard,
    withChanges(kWp49Standard, [](cWeaponParam& r) { r.ReloadTime = 30; }),
    kWp49Standard,
    withChanges(kWp49Standard, [](cWeaponParam& r) { r.ShootInterval = 50; }),
};

uWp49::uWp49() {
    mpResMan = &sResMan;
    setParamTable(kParam);
    mUCharFlag0 |= Flag0NoCull;
    mUCharFlag1 |= Flag1AreaOverForceOff;
}

uWp49::~uWp49() {
    stopClassSounds();
    // Releases the gun's files together with the beam's, the counterpart of the two requests in
    // requestResources.
    releaseResourcesOnce(&sResMan, [] { uShellEffect13::releaseResources(0); });
}

void uWp49::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    beginClassPage(list, "uWp49", "uWp49 Param");
    list.add(P("mIsMount", P::TypeBool, 0, this, &mIsMount));
    list.add(P("mChargeRno", P::TypeU8, 0, this, &mChargeRno));
    list.add(P("mQuatOrig", P::TypeQuaternion, 0, this, &mQuatOrig));
    list.add(P("mQuatLocal", P::TypeQuaternion, 0, this, &mQuatLocal));
    endClassPage(list, sResMan);
}

bool uWp49::requestResources() {
    return requestClassResources(sResMan, kWp49Files) && uShellEffect13::requestResources(0);
}

bool uWp49::bindResources() { return requestResources() && applyClassResources(sResMan, kWp49Files); }

void uWp49::initRoutine() {
    ++mRno0;
    mUCharFlag1 &= ~Flag1Alive;
    mChargeRno = 0;
    mFTimer1 = 0.0f;
    for (u32 part = 10; part <= 14; ++part)
        hidePart(part);
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind5(0x5000150, nullptr, nullptr, this, 0, 1, 0, 18, -1);
    setSynchroFlag(0x1);
}

bool uWp49::isMountHolder(const cUnit* holder) {
    const auto* mech = zeCast<uCharacter>(holder);
    return mech && mech->mGroup == GroupMech && mech->mId == 0x42;
}

ZeVector3 uWp49::getHoverStep(const uCoord& gun, const uCoord& holder, f32 side) {
    // With the holder at yaw 0 and side 1 the goal lies at -2000 in X and 500 up. A gun 1000 away
    // from it moves 50, then 47.5, so it eases in without overshooting a holder that stands still.
    const f32 angle = holder.getAngle().y;
    const ZeVector3 goal = holder.getPos() + ZeVector3(-2000.0f * std::cos(angle) * side, 500.0f,
                                                       2000.0f * std::sin(angle) * side);
    const ZeVector3 way = goal - gun.getPos();
    const f32 distance = length(way);
    return distance > 0.0f ? normalize(way) * (0.05f * distance) : ZeVector3();
}

ZeQuaternion uWp49::getAwayQuat(const ZeQuaternion& quat, const ZeVector3& position,
                                const ZeVector3& holder) {
    ZeQuaternion q = quat;
    // Reflects the holder through the gun on the ground plane: gun x 10 and holder x 4 give 16.
    // Taking the gun's own height keeps the turn level, and the limit of a full turn lets one call
    // reach it.
    const ZeVector3 mirror(2.0f * position.x - holder.x, position.y, 2.0f * position.z - holder.z);
    turnQuatYawToward(q, position, mirror, 6.2831855f, 0.0f);
    q.x = 0.0f;
    q.z = 0.0f;
    return q;
}

ZeQuaternion uWp49::turnAim(ZeQuaternion& aim, const ZeQuaternion& orig, const ZeMatrix& inverseReference,
                            const ZeVector3& target, const ZeVector3& barrel) {
    // Both directions must be in the same frame before they are compared. aim is updated in place,
    // so repeated calls carry the turn on from where the last one stopped, kAimStep at a time.
    const ZeVector3 to = normalize(transformVector(target, inverseReference));
    const ZeVector3 from = normalize(transformVector(barrel, inverseReference));
    rotateQuatTowards(aim, from, to, kAimStep);
    aim.z = 0.0f;
    return aim * orig;
}

// Places a gun by its holder: a handheld one at the holder's joint of its first user work, turned away
// from the holder; a mounted one hovering beside it when `hover`.
void uWp49::placeByHolder(uCharacter& gun, const uCharacter& holder, bool isMount, bool hover, f32 side) {
    if (!isMount) {
        const ZeMatrix* joint = holder.getWorldMatrix(s32(gun.getUserWork(0)));
        gun.setPos(joint ? joint->translation() : holder.getPos());
        // The position has to be set first, since getAwayQuat works from the gun's new place.
        gun.setQuat(getAwayQuat(gun.getQuat(), gun.getPos(), holder.getPos()));
    } else if (hover) {
        gun.mSpd = getHoverStep(gun, holder, side);
        gun.setPos(gun.getPos() + gun.mSpd);
    }
}

void uWp49::update() {
    uWeapon::update();
    setSynchroFlag(0x1);
}

void uWp49::beforeJointUpdate() {
    const auto* holder = getHolderChar();
    if (!holder || !mIsMount)
        return;
    const ZeMatrix reference = inverse(getOwnWorldMatrix());
    setQuat(
        turnAim(mQuatLocal, mQuatOrig, reference, holder->mShootTargetPos - getPos(), mWorldMatrix.row(2)));
}

void uWp49::afterTransform() {
    const auto* holder = getHolderChar();
    if (!holder)
        return;
    // A mounted gun stands still while beams are alive; for a handheld one the hover argument has
    // no effect. Side 1 puts it opposite to uWp4A, which passes -1.
    placeByHolder(*this, *holder, mIsMount, !isBeamAlive(), 1.0f);
    // The gun may have moved since its matrix was built, so the translation row is rewritten
    // before the joints and bounds are computed again; otherwise fire would read muzzle joints at
    // the old place.
    mWorldMatrix.setRow(3, getPos(), 1.0f);
    recalcJoints(-1);
    updateBounds();
}

void uWp49::onEquip() {
    uWeapon::onEquip();
    setMotion(0, 4, 5.0f, 0.0f, mBaseMotSpd, 0);
    mIsMount = false;
    if (!isMountHolder(mpHolder))
        return;
    mIsMount = true;
    for (const u32 part : {3u, 8u, 9u})
        hidePart(part);
    // Identity times the stored rotation gives that rotation back, so aiming starts from the pose
    // at equip.
    mQuatOrig = getQuat();
    mQuatLocal = ZeQuaternion::identity();
}

void uWp49::beginSustainedShot() {
    mChargeRno = 0;
    setMotion(0, 5, 5.0f, 0.0f, mBaseMotSpd, 4);
    playClassSeAt(10, getPos());
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind5(0x5000151, nullptr, nullptr, this, 0, 2, 0, 18, -1);
    setSynchroFlag(0x2);
}

// The charge motion, ten frames more, then the volley with its flash; the cool-down motion and sound start
// once `mFTimer0` (twice the beams' hold time, from `fire`) has run out. The gun only turns about its
// vertical axis.
void uWp49::updateSustainedShot() {
    setSynchroFlag(0x2);
    ZeQuaternion q = getQuat();
    q.x = q.z = 0.0f;
    setQuat(q);
    const f32 step = frameStep();
    switch (mChargeRno) {
    case 0:
        if (getMotion(0).mState & Motion::StateEndPassed) {
            mChargeRno = 1;
            mFTimer1 = 10.0f;
        }
        break;
    case 1:
        // The wait shrinks by the frame step, so at a step of 2 the volley comes after five calls.
        mFTimer1 -= step;
        if (mFTimer1 <= 0.0f) {
            setMotion(0, 6, 5.0f, 0.0f, mBaseMotSpd, 4);
            if (sVelderEffect* effects = sVelderEffect::getInstance())
                effects->requestEffectKind2(0x2000039, nullptr, nullptr, this, 0, 0, 0, 0, 18, -1);
            // Runs before the move to step 2, because it writes the mFTimer0 which that step
            // counts down.
            fire();
            mChargeRno = 2;
            mFTimer1 = 0.0f;
        }
        break;
    case 2:
        mFTimer0 -= step;
        if (mFTimer0 <= 0.0f) {
            setMotion(0, 7, 5.0f, 0.0f, mBaseMotSpd, 4);
            mRno3 = StepSustainEnd;
            playClassSeAt(11, getPos());
        }
        break;
    default:
        break;
    }
}

void uWp49::finishSustainedShot() {
    // Only the end of the cool-down motion returns the gun to idle and drops the mount shot
    // request.
    if (getMotion(0).mState & Motion::StateEndPassed) {
        mRno3 = StepIdle;
        mMountShotActReq = false;
    }
    ZeQuaternion q = getQuat();
    q.x = q.z = 0.0f;
    setQuat(q);
}

// Whether the local player's aim points within 90 degrees of the direction from the gun to `start`.
bool uWp49::isLocalAimCovering(const ZeVector3& start) const {
    const cPlayer* player = cPlayer::getLocal();
    const uCharacter* character = player ? player->getChar() : nullptr;
    if (!character || !character->isEnable() || character->isDeadState())
        return false;
    const ZeVector3 aim = normalize(character->mShootTargetPos - character->getPos());
    const ZeVector3 toStart = normalize(start - wp49JointPos(*this, 0));
    // Rounding can push the dot product just past 1, where acos would return NaN; the clamp
    // prevents that.
    const f32 cosine = std::fmax(-1.0f, std::fmin(1.0f, dot(aim, toStart)));
    // A full turn is 4096 units, so 90 degrees is 1024; an angle of 60 degrees gives 682 and
    // counts as covered.
    const u32 units = u32(s32(std::acos(cosine) * (4096.0f / 6.2831855f))) & 0xFFF;
    return units <= 1024;
}

// The volley: a short beam from each of the five barrels along its bore, all left out when the local
// player's view covers the first muzzle; the last beam's hold time sets how long the volley lasts.
void uWp49::fire() {
    bool spawn = true;
    for (u32 k = 0; k < 5; ++k) {
        const Barrel& barrel = kBarrels[k];
        const ZeVector3 muzzle = wp49JointPos(*this, barrel.mMuzzle);
        const ZeVector3 direction = normalize(muzzle - wp49JointPos(*this, barrel.mRear));
        const ZeVector3 start = muzzle + direction * barrel.mPush;
        // Decided once at the first barrel and kept for the other four, so the volley is shown or
        // left out as a whole.
        if (k == 0)
            spawn = !isLocalAimCovering(start);
        if (spawn) {
            if (void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffect13))) {
                auto* beam = new (memory) uShellEffect13(start, start + direction, mpHolder, mpHolder, 0);
                beam->mControlStatus = mControlStatus;
                sUnit::spInstance->addUnit(kShotLine, beam);
                if (k == 4)
                    mFTimer0 = 2.0f * beam->mHoldTimer;
            }
        }
        // Played for each barrel even when its beam is left out or could not be allocated.
        playClassSeAt(0, start);
    }
}
