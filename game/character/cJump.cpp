/*
 * Integrates a character's vertical speed and height and decides when a fall starts and ends.
 * move() runs first in a frame: it applies gravity, turns a spent rise into a fall and steps the
 * height. checkGround() then takes the contact the movement produced and either lands the
 * character or probes for the floor. The two talk through mRno, mSpd and mFallContinueTimer, and
 * the mLandAddGravity set by one check decides whether the next move() adds gravity on the ground.
 */
#include "cJump.h"

#include "GameMath.h"
#include "ZeProperty.h"
#include "ZeShapes.h"
#include "sCollision.h"
#include "sVelderMain.h"

ZE_CLASS_DEFINE(cJump, ZeObject, Default)

namespace {

constexpr u32 kGroundList = 1;
constexpr u32 kJumpGroundHit = 0x3;  // floor or slope
constexpr f32 kRiseHoldSpeed = 0.5f;
constexpr f32 kStuckSpeed = -80.0f;
constexpr f32 kStuckDrop = -10.0f;

/// One vertical cast from `up` above to `down` below the point; 0 without a collision system.
u32 castDown(ZePlane& plane, const ZeVector3& point, f32 up, f32 down, u32 mask) {
    const sCollision* collision = sCollision::spInstance;
    // A missing collision system counts as no hit, so a grounded character starts to fall in
    // checkGround().
    if (!collision)
        return 0;
    // Both offsets are added, so `down` is negative: a point at height 10 with 2 and -100 is cast
    // from 12 to -90.
    const ZeLineSegment segment(ZeVector3(point.x, point.y + up, point.z),
                                ZeVector3(point.x, point.y + down, point.z));
    return collision->checkSegment(segment, nullptr, &plane, nullptr, kGroundList, mask);
}

}  // namespace

void cJump::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("Rno", P::TypeU32, 0, this, &mRno));
    list.add(P("mSpd", P::TypeF32, 0, this, &mSpd));
    list.add(P("mSpdOld", P::TypeF32, 0, this, &mSpdOld));
    list.add(P("mGravity", P::TypeF32, 0, this, &mGravity));
    list.add(P("mJumpPeakHeight", P::TypeF32, 0, this, &mJumpPeakHeight));
    list.add(P("mMomentLand", P::TypeBool, 0, this, &mMomentLand));
    list.add(P("mLandAddGravity", P::TypeBool, 0, this, &mLandAddGravity));
    list.add(P("mFallContinueTimer", P::TypeF32, 0, this, &mFallContinueTimer));
    list.add(P("mInsuranceAbyss", P::TypeBool, 0, this, &mInsuranceAbyss));
}

void cJump::move(f32& height, bool riseHold) {
    mSpdOld = mSpd;
    mMomentLand = false;
    mInsuranceAbyss = false;
    if (mRno == PhaseOff)
        return;
    const f32 step = sVelderMain::getStepDelta();
    const f32 gravity = mGravity * step;
    if (riseHold) {
        mSpd += gravity;
        if (mSpd < 0.0f)
            mSpd = kRiseHoldSpeed;
    } else if ((mRno != PhaseStand && mRno != PhaseGround) || mLandAddGravity) {
        mSpd += gravity;
    }
    // The clamp keeps the speed at -200, and downward gravity pushes it below again on the next
    // move, so the timer goes on counting.
    if (mSpd < kTerminalSpeed) {
        mSpd = kTerminalSpeed;
        mFallContinueTimer += step;
    } else {
        mFallContinueTimer = 0.0f;
    }
    // The height has not been stepped yet, so the peak is where the last upward step ended.
    if ((mRno == PhaseRise || mRno == PhaseRise2) && mSpd < 0.0f) {
        mRno = PhaseFall;
        mFallContinueTimer = 0.0f;
        mJumpPeakHeight = height;
    }
    if (mRno == PhaseFall) {
        mFallFlag = 0;
        if (mFallContinueTimer > kAbyssTime)
            mInsuranceAbyss = true;
        // Falling fast while the height hardly changed: something holds the character up.
        if (mSpd < kStuckSpeed && height - mOldHeight > kStuckDrop)
            mRno = PhaseGround;
    }
    // Kept before the step, so the next move can compare it with the height handed in then. At
    // speed -100, a height only 6 lower counts as held up.
    mOldHeight = height;
    height += mSpd * step;
}

u32 cJump::probeGround(ZePlane& plane, const ZeVector3& position, const ZeVector3& second, u8 type, u8 kind,
                       u32 mask) {
    f32 up = 2.0f;
    f32 down = -100.0f;
    u32 flags = 0;
    if (type == 1) {
        down = -50.0f;
    } else if (type == 2) {
        down = -150.0f;
    } else if (type == 3 && kind >= 160 && kind <= 164) {
        up = 200.0f;
        down = -800.0f;
        // `position` is cast last, so its plane replaces the one from `second` when both rays hit.
        if (kind == 161)
            flags |= castDown(plane, second, up, down, mask);
    }
    return flags | castDown(plane, position, up, down, mask);
}

// Each frame after the move. A ground contact lands a fall (never a rise); on the ground a probe under
// the feet gives the ground plane, tilted by at most `kMaxGroundTilt`, or starts a fall when it finds
// nothing. True only when that probe finds a floor; a contact frame returns false.
bool cJump::checkGround(u8 type, u8 kind, s32 contact, const ZeVector3& position, const ZeVector3& second,
                        const ZeVector3& velocity, ZePlane* plane, u32 mask) {
    mLandAddGravity = false;
    if (mRno == PhaseOff)
        return false;
    // The sign is tested first because -1 has both low bits set and would pass as a floor.
    if (contact >= 0 && (contact & kJumpGroundHit)) {
        if (mRno == PhaseRise || mRno == PhaseRise2)
            return false;
        if (mRno != PhaseStand && mRno != PhaseGround)
            mMomentLand = true;
        // One step of gravity stays as speed, so the next move still presses the character down
        // onto the floor.
        mSpd = mGravity;
        mRno = PhaseGround;
        mFallFlag = 0;
        return false;
    }
    bool isFloor = false;
    if (mRno == PhaseGround) {
        ZePlane hit;
        isFloor = (probeGround(hit, position, second, type, kind, mask) & kJumpGroundHit) != 0;
        if (isFloor) {
            mLandAddGravity = velocity.y <= 0.0f;
            if (plane) {
                const ZeVector3 up(0.0f, 1.0f, 0.0f);
                ZeVector3 normal = up;
                rotateVecTowards(normal, up, hit.normal(), kMaxGroundTilt);
                planeFromNormalPoint(*plane, normal, position);
            }
        } else {
            mRno = PhaseFall;
            mFallContinueTimer = 0.0f;
        }
    }
    // -1 and -2 have bit 1 set and restart the timer; -4 does not.
    if (contact < 0 && (contact & 0x2))
        mFallContinueTimer = 0.0f;
    return isFloor;
}
