// The flight of the model-08 creature: hover bob, normal flight, brake, dash, homing and recoil.
#include "GameMath.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "sCollision.h"
#include "uGh08.h"

#include <algorithm>
#include <cmath>

constinit ZeClassRecord<uGh08::Fly> uGh08::Fly::sClassRecord{"uGh08::Fly", &ZeClassInfo::top(),
                                                             ZeHeapSlot::Unit, 0, 0};
// The record is constant-initialised, so it is complete before this object's constructor takes it
// during dynamic initialisation.
static const ZeClassRegistration sFlyRegistration{uGh08::Fly::sClassRecord};

namespace {

using Fly = uGh08::Fly;

constexpr f32 kUprightDot = 0.9999999f;
constexpr f32 kHomingProbe = 5000.0f;
constexpr u32 kHomingMask = 0x18F400;
constexpr f32 kHomingRiseHuman = 730.0f;
constexpr f32 kHomingRise = 750.0f;

/// `v` at length `size`; a zero vector stays as it is.
void rescale(ZeVector3& v, f32 size) {
    // The length test keeps the division off a zero vector. For (3, 0, 4) at size 10 the length is
    // 5, the factor 2 and the result (6, 0, 8).
    const f32 len = length(v);
    if (len > kTiny)
        v = v * (size / len);
}

}  // namespace

void uGh08::Fly::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    const auto tune = [&](const char* name, f32* field) { list.add(P(name, P::TypeF32, 0, this, field)); };
    list.addPage(this, "uGh08::Fly static");
    list.addGroup(this, "uGh08::Normal Move");
    tune("mSpdMax", &mSpdMax);
    tune("mSpdMin", &mSpdMin);
    tune("mSpdStop", &mSpdStop);
    tune("mSpdTimeOver", &mSpdTimeOver);
    tune("mSpdAdd", &mSpdAdd);
    tune("mSpdSubSlow", &mSpdSubSlow);
    tune("mSpdSubStop", &mSpdSubStop);
    tune("mLenSlowDown", &mLenSlowDown);
    tune("mLenWait", &mLenWait);
    tune("mAdjustRadiusMax", &mAdjustRadiusMax);
    tune("mAdjustRadiusAdd", &mAdjustRadiusAdd);
    tune("mWaitTimeMax", &mWaitTimeMax);
    tune("mWaitMoveHeight", &mWaitMoveHeight);
    tune("mMoveTimerMax", &mMoveTimerMax);
    tune("mMoveToWaitRotSpd", &mMoveToWaitRotSpd);
    tune("mMoveToWaitSubSpd", &mMoveToWaitSubSpd);
    list.addGroupEnd(this);
    list.addGroup(this, "uGh08::High Speed Move");
    tune("mHighSpdMax", &mHighSpdMax);
    tune("mHighSpdMin", &mHighSpdMin);
    tune("mHighAccel", &mHighAccel);
    tune("mHighSlow", &mHighSlow);
    tune("mHighLenSlow", &mHighLenSlow);
    tune("mHighLenWait", &mHighLenWait);
    list.addGroupEnd(this);
    list.addGroup(this, "uGh08::Homing move");
    tune("mHomingMax", &mHomingMax);
    tune("mHomingRot", &mHomingRot);
    tune("mHomingInterval", &mHomingInterval);
    tune("mHomingDist", &mHomingDist);
    tune("mHomingAccel", &mHomingAccel);
    tune("mHomingSpdStart", &mHomingSpdStart);
    tune("mHomingSpdMax", &mHomingSpdMax);
    tune("mReturnMoveDir", &mReturnMoveDir);
    tune("mTackleEndSpd", &mTackleEndSpd);
    tune("mTackleEndTimerMax", &mTackleEndTimerMax);
    list.addGroupEnd(this);
    list.addPageEnd(this);
    list.add(P("mDestination", P::TypeVector3, 0, this, &mDestination));
    list.add(P("mMoveVec", P::TypeVector3, 0, this, &mMoveVec));
    list.add(P("mRno", P::TypeU32, 0, this, &mRno));
    list.add(P("mSpdNow", P::TypeF32, 0, this, &mSpdNow));
    list.add(P("mAdjustRadiusNow", P::TypeF32, 0, this, &mAdjustRadiusNow));
    list.add(P("mHighSpdNow", P::TypeF32, 0, this, &mHighSpdNow));
    list.add(P("mWaitTime", P::TypeF32, 0, this, &mWaitTime));
    list.add(P("mIntervalFrame", P::TypeF32, 0, this, &mIntervalFrame));
    list.add(P("mTackleEndTimer", P::TypeF32, 0, this, &mTackleEndTimer));
    list.add(P("mIsThrough", P::TypeBool, 0, this, &mIsThrough));
    list.add(P("mInSlow", P::TypeBool, 0, this, &mInSlow));
    list.add(P("mInStop", P::TypeBool, 0, this, &mInStop));
}

// Speed, velocity and steering radius carry over, so a flight under way bends toward the new
// point. Clearing the flags and the timer lets updateSpeed accelerate again; a latched mIsThrough
// would keep it from gaining speed.
void uGh08::Fly::moveTo(const ZeVector3& point) {
    mDestination = point;
    mRno = StateMove;
    mMoveTimer = 0.0f;
    mIsThrough = mInSlow = mInStop = false;
}

void uGh08::Fly::dashTo(const ZeVector3& point) {
    mDestination = point;
    mRno = StateDash;
}

// mMoveVec becomes the unit facing axis, a pure direction: the homing wait turns it but does not
// add it to the position. The zero interval makes the first refreshHoming call look the target up
// again.
void uGh08::Fly::startHoming(const ZeVector3& position, const ZeQuaternion& orientation,
                             const uCharacter* target) {
    (void)position;
    mRno = StateHomingWait;
    mSpdNow = 0.0f;
    mIntervalFrame = 0.0f;
    mDestination = getHomingPoint(target);
    mMoveVec = quatToMatrix(orientation).row(2);
}

// Gives the direction aimed during the wait its starting speed. A zero vector would stay zero, so
// mMoveVec must already hold a direction.
void uGh08::Fly::startHomingDash() {
    mRno = StateHomingDash;
    mSpdNow = mHomingSpdStart;
    rescale(mMoveVec, mSpdNow);
}

void uGh08::Fly::startRecoil() {
    mRno = StateRecoil;
    mTackleEndTimer = mTackleEndTimerMax;
}

// Peak vertical speed of the hover: the amplitude of bob's cosine and the floor that brake slows
// down to. A height of 100 gives sqrt(400 / pi), about 11.3; a height of zero or less gives 0.
f32 uGh08::Fly::getWaitSpeed() {
    return mWaitMoveHeight > 0.0f ? zeSqrt(mWaitMoveHeight * 4.0f / kZePi) : 0.0f;
}

// Without a target the current destination stays in force. Otherwise a stage hit on the vertical
// ray replaces the target's position before the rise is added: ground at height 180 gives 910 for
// a human and 930 for others. On a miss the rise counts from the target's own position.
ZeVector3 uGh08::Fly::getHomingPoint(const uCharacter* target) const {
    if (!target)
        return mDestination;
    ZeVector3 point = target->getPos();
    const sCollision* collision = sCollision::spInstance;
    ZeVector3 hit;
    const ZeLineSegment probe(point + ZeVector3(0.0f, kHomingProbe, 0.0f),
                              point - ZeVector3(0.0f, kHomingProbe, 0.0f));
    if (collision && collision->checkSegment(probe, &hit, nullptr, nullptr, uGharl::kStageList, kHomingMask))
        point = hit;
    point.y += target->mGroup == uCharacter::GroupHuman ? kHomingRiseHuman : kHomingRise;
    return point;
}

void uGh08::Fly::move(ZeVector3& position, ZeQuaternion& orientation, const uCharacter* target) {
    const f32 dt = frameStep();
    switch (mRno) {
    case StateIdle:
        break;
    case StateBrake:
        brake(position, dt);
        break;
    // The bob finishes its cycle first. At that moment the phase is 0 and the velocity points
    // straight up, which is the heading the flight starts from.
    case StateHoverMove:
        if (bob(position, dt))
            mRno = StateMove;
        break;
    case StateHover:
        bob(position, dt);
        break;
    case StateMove:
        updateSpeed(dt);
        steer(position, dt);
        advance(position, dt);
        break;
    case StateHomingWait:
        // The homing states turn the velocity themselves and face along it, without the upright correction.
        refreshHoming(target, dt);
        turnHoming(position);
        faceVelocity(orientation);
        return;
    case StateHomingDash:
        // Speed and turn are settled before the facing, and the facing before the step, so the
        // body looks along the very displacement it makes this frame.
        mSpdNow = std::min(mSpdNow + mHomingAccel * dt, mHomingSpdMax);
        rescale(mMoveVec, mSpdNow);
        refreshHoming(target, dt);
        turnHoming(position);
        faceVelocity(orientation);
        position += mMoveVec * dt;
        return;
    case StateRecoil:
        recoil(position, dt);
        break;
    case StateDash:
        dash(position, dt);
        break;
    default:
        return;
    }
    correctUpright(orientation);
}

// Moves along a cosine velocity and returns true when the cycle wraps. With mWaitTimeMax at 60,
// time 0 gives full upward speed, 15 none and 30 full downward speed. Wrapping to 0 drops the
// excess time, and a non-positive period holds the phase at 0 instead of dividing by it.
bool uGh08::Fly::bob(ZeVector3& position, f32 dt) {
    bool isComplete = false;
    mWaitTime += dt;
    if (mWaitTime >= mWaitTimeMax) {
        mWaitTime = 0.0f;
        isComplete = true;
    }
    const f32 phase = mWaitTimeMax > 0.0f ? 2.0f * kZePi * mWaitTime / mWaitTimeMax : 0.0f;
    mMoveVec = ZeVector3(0.0f, getWaitSpeed() * std::cos(phase), 0.0f);
    position += mMoveVec * dt;
    return isComplete;
}

// The normal flight's speed: it gains until `mMoveTimerMax`, then falls to the time-over speed; once past
// the slow radius it slows toward the minimum, and inside the stop radius toward the stop speed.
void uGh08::Fly::updateSpeed(f32 dt) {
    // advance latches this flag on the first entry into the slow radius. From then on mSpdAdd no
    // longer applies, even outside the radius, until moveTo clears the flag.
    if (mIsThrough) {
        if (mInStop)
            mSpdNow = std::max(mSpdNow - mSpdSubStop * dt, mSpdStop);
        else if (mInSlow)
            mSpdNow = std::max(mSpdNow - mSpdSubSlow * dt, mSpdMin);
    } else if (mMoveTimer < mMoveTimerMax) {
        mSpdNow = std::min(mSpdNow + mSpdAdd * dt, mSpdMax);
    } else {
        mMoveTimer = mMoveTimerMax;
        mSpdNow = std::max(mSpdNow - mSpdSubSlow * dt, mSpdTimeOver);
    }
    rescale(mMoveVec, mSpdNow);
}

// Looks one velocity ahead and adds a correction toward the destination, capped by the steering
// radius. That radius grows from the 1 set by settleHover to its maximum, so turns start wide and
// tighten.
void uGh08::Fly::steer(const ZeVector3& position, f32 dt) {
    const ZeVector3 next = position + mMoveVec;
    const ZeVector3 offset = mDestination - next;
    const f32 d = length(offset);
    mAdjustRadiusNow = std::min(mAdjustRadiusNow + mAdjustRadiusAdd * dt, mAdjustRadiusMax);
    if (d <= kTiny)
        return;
    const ZeVector3 heading = normalize(mMoveVec);
    ZeVector3 correction = offset;
    f32 size = std::min(d, mAdjustRadiusNow);
    // For a destination behind, the part of the offset along the heading is removed, so the push
    // turns the flight instead of cancelling its speed. Heading (0, 0, 1) and offset (3, 0, -4)
    // leave (3, 0, 0), applied at the full radius.
    if (dot(offset, heading) < 0.0f) {
        correction = offset - heading * dot(offset, heading);
        if (length(correction) <= kTiny) {
            // Straight behind: pull up along the look-at frame's up axis into a loop.
            ZeMatrix frame;
            makeLookAtMatrix(frame, next, next + heading, false);
            correction = frame.row(1);
        }
        size = mAdjustRadiusNow;
    }
    mMoveVec += normalize(correction) * size;
    rescale(mMoveVec, mSpdNow);
}

// The normal flight's move: inside `mLenSlowDown` of the destination it slows, inside `mLenWait` and slow
// enough it brakes; the move time runs only outside the stop radius.
void uGh08::Fly::advance(ZeVector3& position, f32 dt) {
    // Distances are measured after the step, so the flags set here act on updateSpeed in the next
    // frame. Being inside the stop radius is not enough to brake: the speed must first have fallen
    // to mSpdStop.
    position += mMoveVec * dt;
    const f32 d = length(mDestination - position);
    if (d < mLenSlowDown)
        mIsThrough = mInSlow = true;
    else
        mInSlow = false;
    if (d <= mLenWait) {
        mInStop = true;
        if (mSpdNow <= mSpdStop)
            mRno = StateBrake;
    } else {
        mInStop = false;
    }
    if (!mInStop)
        mMoveTimer += dt;
}

// The brake: the speed down to the hover's and the heading turned straight up or down, then the hover
// starts with its bob moving the same way.
void uGh08::Fly::brake(ZeVector3& position, f32 dt) {
    bool isSlowed = false;
    mSpdNow -= mMoveToWaitSubSpd * dt;
    if (mSpdNow < getWaitSpeed()) {
        mSpdNow = getWaitSpeed();
        isSlowed = true;
    }
    ZeVector3 direction = mMoveVec;
    rescale(direction, 1.0f);
    const ZeVector3 goal = mMoveVec.y > 0.0f ? kUp : -kUp;
    const bool isTurned = rotateVecTowards(direction, direction, goal, mMoveToWaitRotSpd);
    mMoveVec = direction * mSpdNow;
    position += mMoveVec * dt;
    if (isSlowed && isTurned) {
        settleHover();
        // Picks the bob phase that continues the final direction: time 0 gives a cosine of 1, half
        // the period gives -1, so the velocity does not jump when bob takes over.
        mWaitTime = mMoveVec.y > 0.0f ? 0.0f : mWaitTimeMax * 0.5f;
    }
}

// Moves the position straight at the destination and leaves mMoveVec alone. mHighSpdNow is not
// reset by dashTo, so a new dash starts at the speed the last one left.
void uGh08::Fly::dash(ZeVector3& position, f32 dt) {
    const ZeVector3 offset = mDestination - position;
    const f32 d = length(offset);
    if (d < mHighLenSlow)
        mHighSpdNow = std::max(mHighSpdNow - mHighSlow * dt, mHighSpdMin);
    else
        mHighSpdNow = std::min(mHighSpdNow + mHighAccel * dt, mHighSpdMax);
    // At the destination there is no direction: the dash holds its position.
    if (d > kTiny)
        position += offset * (mHighSpdNow * dt / d);
    if (length(mDestination - position) < mHighLenWait && mHighSpdNow <= mHighSpdMin) {
        position = mDestination;
        settleHover();
        mWaitTime = 0.0f;
    }
}

void uGh08::Fly::refreshHoming(const uCharacter* target, f32 dt) {
    if (mIntervalFrame > 0.0f) {
        mIntervalFrame -= dt;
        return;
    }
    // Adding instead of assigning keeps the remainder below zero. With an interval of 10 and a
    // step of 1, ten calls count down and the next one looks the target up again.
    mIntervalFrame += mHomingInterval * dt;
    mDestination = getHomingPoint(target);
}

// The homing turn: the velocity turned toward the destination by `mHomingRot`, but only while it lies
// within `mHomingMax` of the heading.
void uGh08::Fly::turnHoming(const ZeVector3& position) {
    if (length(mMoveVec) < kTiny)
        return;
    const ZeVector3 heading = normalize(mMoveVec);
    const ZeVector3 way = mDestination - position;
    const ZeVector3 to = length(way) < kTiny ? heading : normalize(way);
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp.
    const f32 angle = std::acos(std::clamp(dot(heading, to), -1.0f, 1.0f));
    if (angle > mHomingMax)
        return;
    // The turn works on unit vectors, so the length is saved and put back afterwards: 1 during the
    // homing wait, the current speed during the homing dash.
    const f32 size = length(mMoveVec);
    rotateVecTowards(mMoveVec, heading, to, mHomingRot);
    rescale(mMoveVec, size);
}

void uGh08::Fly::faceVelocity(ZeQuaternion& orientation) const {
    if (length(mMoveVec) < kTiny)
        return;
    ZeMatrix frame;
    makeLookAtMatrix(frame, ZeVector3(), normalize(mMoveVec), false);
    orientation = matrixToQuat(frame);
}

// The recoil after the tackle: backing off along the velocity, slowing to nothing over the recoil's time,
// then the hover.
void uGh08::Fly::recoil(ZeVector3& position, f32 dt) {
    if (mTackleEndTimerMax <= 0.0f)
        return;
    mTackleEndTimer -= dt;
    if (mTackleEndTimer <= 0.0f) {
        mTackleEndTimer = 0.0f;
        settleHover();
        mWaitTime = 0.0f;
        return;
    }
    // The speed falls linearly with the time left: 15 of 30 remaining at an end speed of 10 gives
    // 5. The velocity still points forward, which is why the step below subtracts it.
    rescale(mMoveVec, mTackleEndTimer / mTackleEndTimerMax * mTackleEndSpd);
    position -= mMoveVec * dt;
}

// mWaitTime is left to the callers, because brake may start the bob half-way through while dash
// and recoil start it at 0.
void uGh08::Fly::settleHover() {
    mRno = StateHover;
    mAdjustRadiusNow = 1.0f;
}

// Turns the orientation by mReturnMoveDir toward world up, so a tilt left by homing fades over
// several frames instead of snapping.
void uGh08::Fly::correctUpright(ZeQuaternion& orientation) {
    const ZeVector3 up = quatToMatrix(orientation).row(1);
    if (dot(up, kUp) > kUprightDot)
        return;
    rotateQuatTowards(orientation, up, kUp, mReturnMoveDir);
}
