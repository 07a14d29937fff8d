// A character's orientation: turns toward points, targets and hits, steps along its own axes, and the
// angles to points and directions.
#include "GameShared.h"
#include "uCharacter.h"

#include "GameMath.h"
#include "ZeAngle.h"
#include "cPlayer.h"
#include "sVelderMain.h"

#include <cmath>

namespace {

constexpr u32 kAxisNum = 3;

/// Radians of a 12-bit step, times the frame step when scaled.
f32 stepRadians(s32 step, bool scaled) {
    // The 12-bit steps divide a full turn into 4096, so 1024 is a quarter turn. With `scaled` the
    // step counts as a speed and shrinks or grows with the frame step; without it the step is a
    // fixed angle.
    const f32 radians = f32(step) * kZeAngleStep;
    return scaled ? radians * frameStep() : radians;
}

/// A quaternion turned about its own axis `axis` (0 X, 1 Y, 2 Z) by `angle` radians.
ZeQuaternion turnedAboutOwnAxis(const ZeQuaternion& q, u32 axis, f32 angle) {
    // A turn about the world axis after the identity is the turn about q's own axis when applied first.
    ZeQuaternion turn = ZeQuaternion::identity();
    if (axis == 0)
        rotateQuatX(turn, angle);
    else if (axis == 1)
        rotateQuatY(turn, angle);
    else
        rotateQuatZ(turn, angle);
    return q * turn;
}

/// Root axis `axis` of the orientation, normalised unless degenerate.
ZeVector3 rootAxis(const ZeQuaternion& q, u32 axis) { return normalize(quatToMatrix(q).row(axis)); }

}  // namespace

bool uCharacter::turnTowardQuat(ZeQuaternion& quat, const ZeVector3& from, const ZeVector3& target, s32 step,
                                s32 offset) {
    // Only the step is scaled by the frame time. The offset is a fixed angle to aim beside the
    // target, so scaling it would make the final heading depend on the frame rate.
    return turnQuatYawToward(quat, from, target, stepRadians(step, true), stepRadians(offset, false));
}

bool uCharacter::turnTowardFrom(const ZeVector3& from, const ZeVector3& target, s32 step, s32 offset) {
    ZeQuaternion q = getQuat();
    const bool reached = turnTowardQuat(q, from, target, step, offset);
    // Written back whether or not the target was reached, since the turn so far has to carry over
    // to the next call.
    setQuat(q);
    return reached;
}

bool uCharacter::turnTowardFromRaw(const ZeVector3& from, const ZeVector3& target, s32 step, s32 offset) {
    ZeQuaternion q = getQuat();
    const bool reached =
        turnQuatYawToward(q, from, target, stepRadians(step, false), stepRadians(offset, false));
    setQuat(q);
    return reached;
}

bool uCharacter::turnToward(const ZeVector3& target, s32 step, s32 offset) {
    return turnTowardFrom(getPos(), target, step, offset);
}

bool uCharacter::turnTowardRaw(const ZeVector3& target, s32 step, s32 offset) {
    return turnTowardFromRaw(getPos(), target, step, offset);
}

bool uCharacter::turnTowardPlayer(s32 step, s32 offset) {
    const uCharacter* player = getLocalChar();
    // Without a local character the turn counts as finished, so a caller waiting for true does not
    // wait forever. The turns toward `mpTarget` below answer false in the same case.
    return !player || turnToward(player->getPos(), step, offset);
}

bool uCharacter::turnTowardHit(s32 step) {
    const cHit::DmgInfo* info = mHit.mpDmgInfo;
    if (!info || !info->Flag)
        return false;
    // The damage vector is followed backwards to face where the hit came from: at (10, 0, 0) with
    // a vector of (1, 0, 0) the point to face is (9, 0, 0).
    return turnToward(getPos() - info->DmgVec, step, 0);
}

bool uCharacter::turnTowardTarget(s32 step, s32 offset) {
    return mpTarget && turnTowardRaw(mTargetPos, step, offset);
}

bool uCharacter::turnTowardTargetScaled(s32 step, s32 offset) {
    return mpTarget && turnToward(mTargetPos, step, offset);
}

// Here `step` and `offset` are already radians and no frame step is applied. Both axis numbers
// must be below 3; otherwise nothing turns and the answer is false.
bool uCharacter::rotateTowardPointAboutAxis(u32 rotationAxis, u32 referenceAxis, const ZeVector3& target,
                                            f32 step, f32 offset) {
    if (rotationAxis >= kAxisNum || referenceAxis >= kAxisNum)
        return false;
    ZeQuaternion q = getQuat();
    const ZeVector3 axis = rootAxis(q, rotationAxis);
    ZeVector3 reference = rootAxis(q, referenceAxis);
    // The reference direction turned by `offset` about the rotation axis: the reference axis of the frame
    // turned so.
    if (offset != 0.0f)
        reference = rootAxis(turnedAboutOwnAxis(q, rotationAxis, offset), referenceAxis);
    const bool reached = rotateQuatAboutAxisTowards(q, axis, reference, target - getPos(), step);
    setQuat(q);
    return reached;
}

// Runs the plain angle through a quaternion so that the turn takes the same path as a character's
// own. While under way the yaw comes back from atan2 within -pi to pi; on arrival it becomes
// `targetYaw` exactly, even if that lies outside the range.
bool uCharacter::stepYawToward(f32& yaw, f32 targetYaw, s32 step) {
    ZeQuaternion q = ZeQuaternion::identity();
    rotateQuatY(q, yaw);
    // Yaw 0 looks along +Z and a quarter turn along +X, which matches the atan2(x, z) that reads
    // the facing back below.
    const ZeVector3 goal(std::sin(targetYaw), 0.0f, std::cos(targetYaw));
    if (turnQuatYawToward12(q, ZeVector3(), goal, step, 0)) {
        yaw = targetYaw;
        return true;
    }
    const ZeVector3 facing = quatToMatrix(q).row(2);
    yaw = std::atan2(facing.x, facing.z);
    return false;
}

void uCharacter::rotateY(s32 angle) {
    ZeQuaternion q = getQuat();
    rotateQuatY(q, stepRadians(angle, true));
    setQuat(q);
}

void uCharacter::rotateYRaw(s32 angle) {
    ZeQuaternion q = getQuat();
    rotateQuatY(q, stepRadians(angle, false));
    setQuat(q);
}

void uCharacter::rotateAboutAxis(u32 axis, s32 angle) {
    if (axis < kAxisNum)
        setQuat(turnedAboutOwnAxis(getQuat(), axis, stepRadians(angle, false)));
}

void uCharacter::rotateBodyKeepJoint(u32 axis, s32 angle) {
    if (axis >= kAxisNum)
        return;
    rotateAboutAxis(axis, angle);
    Joint* joint = getJoint(0);
    if (!joint)
        return;
    // The body turned about its own axis after the joint's frame: the joint's local frame takes the
    // opposite turn about the same axis, which keeps its world frame.
    ZeQuaternion back = ZeQuaternion::identity();
    // The mask wraps the negative angle into one positive turn: 100 becomes 3996, the same
    // rotation as -100.
    const s32 opposite = -angle & s32(kZeAngleMask);
    if (axis == 0)
        rotateQuatX(back, stepRadians(opposite, false));
    else if (axis == 1)
        rotateQuatY(back, stepRadians(opposite, false));
    else
        rotateQuatZ(back, stepRadians(opposite, false));
    ZeMatrix local;
    joint->getMatrix(local);
    // The order matters: the counter-turn sits between the joint's local frame and the body's new
    // turn, so the two cancel. It also turns the joint's offset from the body.
    joint->setMatrix(local * quatToMatrix(back));
}

void uCharacter::moveForward(f32 distance) {
    setPos(getPos() + rootAxis(getQuat(), 2) * (distance * frameStep()));
}

void uCharacter::setMoveDirTo(const ZeVector3& point) {
    const ZeVector3 d = point - getPos();
    // A point at the character's own place gives no direction, so the previous `mMoveVec` stays.
    if (length(d) >= 1.1920929e-7f)
        mMoveVec = normalize(d);
}

void uCharacter::moveSide(f32 distance) {
    setPos(getPos() + rootAxis(getQuat(), 0) * (distance * frameStep()));
}

u32 uCharacter::getAngleTo(const ZeVector3& point) const { return getYawGap(getQuat(), getPos(), point); }

s32 uCharacter::getSignedAngleTo(const ZeVector3& point) const {
    return getYawDiff(getQuat(), getPos(), point);
}

s32 uCharacter::getAngleFromDir(const ZeVector3& direction) const {
    return getYawToReverseDir(getQuat(), direction);
}

s32 uCharacter::getHitAngle() const {
    const cHit::DmgInfo* info = mHit.mpDmgInfo;
    // A result of 0 stands both for no hit and for a hit at angle 0.
    return info && info->Flag ? getAngleFromDir(info->DmgVec) : 0;
}

u16 uCharacter::getDirAngle() const {
    const ZeVector3 facing = quatToMatrix(getQuat()).row(2);
    // The mask brings negative angles into 0 to 4095: facing -X gives about -1024, which becomes
    // 3072.
    return u16(s32(std::atan2(facing.x, facing.z) * kZeAnglePerRadian) & s32(kZeAngleMask));
}

f32 uCharacter::getAngleToPos(const ZeVector3& point) const {
    const ZeVector3 d = normalize(ZeVector3(point.x - getPos().x, 0.0f, point.z - getPos().z));
    // Rounding can leave z slightly beyond 1, where acos would return NaN. acos itself gives only
    // 0 to pi, so the sign of x then picks the side.
    const f32 z = d.z > 1.0f ? 1.0f : d.z < -1.0f ? -1.0f : d.z;
    f32 yaw = std::acos(z);
    if (d.x < 0.0f)
        yaw = -yaw;
    return yaw > kZePi ? yaw - (2.0f * kZePi) : yaw;
}

f32 uCharacter::getAngleYDiff(f32 yaw) const {
    // One wrap is enough while both yaws lie within -pi to pi: a yaw of 3.0 against an own yaw of
    // -3.0 differs by 6.0, which becomes about -0.28.
    const f32 diff = yaw - getAngle().y;
    if (diff > kZePi)
        return diff - (2.0f * kZePi);
    if (diff < -kZePi)
        return diff + (2.0f * kZePi);
    return diff;
}

// The target is first projected onto the plane through the character with the rotation axis as
// normal, so its distance along that axis has no effect. The angle is positive when turning from
// the reference to the target is a positive turn about the axis.
f32 uCharacter::getSignedAngleAboutAxis(u32 rotationAxis, u32 referenceAxis, const ZeVector3& target) const {
    if (rotationAxis >= kAxisNum || referenceAxis >= kAxisNum)
        return 0.0f;
    const ZeVector3 axis = rootAxis(getQuat(), rotationAxis);
    const ZeVector3 reference = rootAxis(getQuat(), referenceAxis);
    ZePlane plane;
    planeFromNormalPoint(plane, axis, getPos());
    ZeVector3 projected;
    projectOnPlane(projected, plane, target);
    const ZeVector3 direction = normalize(projected - getPos());
    const f32 angle = angleBetween(reference, direction);
    return dot(cross(reference, direction), axis) < 0.0f ? -angle : angle;
}

void uCharacter::setYawDegrees(f32 degrees) {
    // Starting from the identity discards any pitch and roll the character had.
    ZeQuaternion q = ZeQuaternion::identity();
    rotateQuatY(q, degrees * kDegree);
    setQuat(q);
}
