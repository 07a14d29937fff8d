// The numerics of one cloth chain: set-up from the model's pose, the step, the constraint pass and the
// joint write.
#include "uCloth.h"

#include "rModel.h"
#include "sMain.h"
#include "uModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using ConstraintInfo = rCloth::ConstraintInfo;

// A chain of another type gets no dynamic step; it is still constrained and relaxed, and setup
// gives it a tail of length 1 pointing straight down.
enum ChainType : u32 { TypeFree = 0, TypeDriven = 3 };
// The target of a segment constraint is an index within the chain, while that of a joint
// constraint is a number looked up in the model. A pin uses no target.
enum ConstraintType : u8 { ConstraintPin = 0, ConstraintSegment = 1, ConstraintJoint = 2 };

constexpr u32 kAxisNum = 7;  // axis 7 uses entry 0
constexpr ZeVector3 kRestDir[kAxisNum] = {{0, 1, 0},  {1, 0, 0},  {0, 1, 0}, {0, 0, 1},
                                          {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
// Differs from kRestDir in entry 0 only, which is the z axis here and the y axis there.
constexpr ZeVector3 kDriveAxis[kAxisNum] = {{0, 0, 1},  {1, 0, 0},  {0, 1, 0}, {0, 0, 1},
                                            {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
constexpr f32 kClothDeltaMax = 4.0f;
constexpr f32 kFrame = 0.016666668f;
constexpr f32 kGravity = 9.8f;
constexpr f32 kSpeedMax = 8.0f;
constexpr f32 kRelax = 0.3f;
constexpr u32 kRelaxPasses = 8;
constexpr f32 kClothOpposite = -0.999f;
// Compared with squared lengths, so it stands for a length of 0.01.
constexpr f32 kMoveMin = 0.0001f;

u32 axisIndex(u32 axis) { return axis < kAxisNum ? axis : 0; }

/// v · R: a direction in the matrix's frame, turned by its rows as stored (with their scale).
ZeVector3 turn(const ZeVector3& v, const ZeMatrix& m) {
    return m.row(0) * v.x + m.row(1) * v.y + m.row(2) * v.z;
}

/// v · M(q).
ZeVector3 rotate(const ZeVector3& v, const ZeQuaternion& q) { return turn(v, quatToMatrix(q)); }

ZeVector3 divide(const ZeVector3& v, f32 s) { return {v.x / s, v.y / s, v.z / s}; }

// q and -q are the same rotation; choosing the one with w of at least 0 gives later comparisons a
// single sign convention.
ZeQuaternion positiveW(const ZeQuaternion& q) {
    return q.w < 0.0f ? ZeQuaternion(-q.x, -q.y, -q.z, -q.w) : q;
}

/// The rotation from direction `n` to direction `d`; a half turn about an axis across `n` when they are
/// nearly opposite.
ZeQuaternion rotationArc(const ZeVector3& n, const ZeVector3& d) {
    const f32 c = dot(n, d);
    // Near -1 the divisor s below goes to 0 and the cross product vanishes, so the half turn is
    // built separately.
    if (c < kClothOpposite) {
        // Picks a helper axis that is not parallel to n. If n has hardly any x, the x axis lies
        // across it; when both x and y are noticeable, n cannot lie along z.
        const ZeVector3 a = std::abs(n.x) < 0.01f   ? ZeVector3(1, 0, 0)
                            : std::abs(n.y) < 0.01f ? ZeVector3(0, 1, 0)
                                                    : ZeVector3(0, 0, 1);
        const ZeVector3 p = normalize(cross(n, a));
        const f32 s = std::sin(kZeHalfPi);
        return {p.x * s, p.y * s, p.z * s, std::cos(kZeHalfPi)};
    }
    // s is twice the cosine of the half angle, and the cross product has the sine of the full
    // angle as its length, so dividing yields the sine of the half angle. For a right angle c is
    // 0, s is 1.414, and both the axis part and w come to 0.707.
    const f32 s = std::sqrt((c + 1.0f) * 2.0f);
    const ZeVector3 axis = cross(n, d);
    return {axis.x / s, axis.y / s, axis.z / s, s / 2.0f};
}

/// The bind position of a joint from its inverse bind-pose matrix.
ZeVector3 bindPosition(const ZeMatrix& inverse) {
    const ZeVector3 t = inverse.translation();
    return {-dot(inverse.row(0), t), -dot(inverse.row(1), t), -dot(inverse.row(2), t)};
}

f32 length4(const f32* a, const f32* b) {
    const f32 x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2], w = a[3] - b[3];
    return std::sqrt(x * x + y * y + z * z + w * w);
}

bool hasScaleLayer(const uModel& model) {
    for (u32 layer = 0; layer < model.getBlendNum() && layer < uModel::kMotionMax; ++layer) {
        if (model.getMotion(layer).mAttr & uModel::Motion::AttrScale)
            return true;
    }
    return false;
}

/// Whether the constraint can be applied to a chain of `n` joints on the model.
bool isValid(const ConstraintInfo& c, u32 n, const uModel& model) {
    // An index below n guarantees a particle at index + 1, if only the tail. limitAngle reads that
    // neighbour without a check of its own, and the segment target below is held to the same bound
    // for the same reason.
    if (c.mIndex >= n)
        return false;
    switch (c.mType) {
    case ConstraintPin:
        return true;
    case ConstraintSegment:
        return c.mTargetJnt < n;
    case ConstraintJoint:
        return model.getJoint(c.mTargetJnt) != nullptr;
    default:
        return false;
    }
}

}  // namespace

uModel* uCloth::Chain::getModel() const { return mpCloth ? mpCloth->getModel() : nullptr; }

// The reference point is joint 0 of the model, not the first joint of the chain. Particle
// positions are stored relative to it.
ZeVector3 uCloth::Chain::getRoot() const {
    const uModel* model = getModel();
    return model && model->getJoints() ? model->getJoints()[0].mWorldMat.translation() : ZeVector3();
}

// Needs room for mNum pointers in out. On false the array may be partly filled and must not be
// used.
bool uCloth::Chain::getJointMatrices(ZeMatrix** out) const {
    const uModel* model = getModel();
    if (!model)
        return false;
    for (u32 i = 0; i < mNum; ++i) {
        uModel::Joint* joint = model->getJoint(mpJointNo[i]);
        if (!joint)
            return false;
        out[i] = &joint->mWorldMat;
    }
    return true;
}

bool uCloth::Chain::setup(uModel* model, const u32* numbers, u32 count) {
    // The record and the joint numbers may lie in the block that is about to be freed.
    const rCloth::ChainInfo* source = mpChainInfo;
    rCloth::ChainInfo header = {};
    if (source)
        header = *source;
    // Sized for the largest chain. A larger count is not copied and makes isReady false below.
    u32 joints[kJointMax] = {};
    if (count <= kJointMax && count > 0)
        std::memcpy(joints, numbers, sizeof(u32) * count);
    ConstraintInfo kept[256];
    u32 keptNum = 0;
    const rModel* resource = model ? model->getModel() : nullptr;
    const ZeMatrix* inverse = resource ? resource->getInverseMatrices() : nullptr;
    // The loops below run only while this holds, so they can use the model, the resource and the
    // record without testing them again.
    bool isReady = source && inverse && numbers && count > 0 && count <= kJointMax;
    for (u32 i = 0; isReady && i < count; ++i) {
        const uModel::Joint* joint = model->getJoint(joints[i]);
        // bindOf uses this same distance as an index into the inverse matrices, so it must lie
        // below the resource's joint count.
        isReady = joint && u32(joint - model->getJoints()) < resource->getJointNum();
    }
    for (u32 c = 0; isReady && c < header.mConstraintNum; ++c) {
        const ConstraintInfo& constraint = source->getConstraints()[c];
        if (isValid(constraint, count, *model))
            kept[keptNum++] = constraint;
    }
    // The constraints are filtered before this call because the block is sized by the number kept,
    // and because source may point into the block that is freed here.
    allocWork(isReady ? count : 0, keptNum);
    if (mNum == 0) {
        mpChainInfo = nullptr;
        return false;
    }
    const u32 n = mNum;
    rCloth::ChainInfo* copy = getRecordCopy();
    *copy = header;
    // The counts and offsets are rewritten for the copy: its joint numbers follow the header
    // directly, and both offsets count from the start of the record.
    copy->mJointNum = u8(n);
    copy->mConstraintNum = u8(keptNum);
    copy->mJointOffset = sizeof(rCloth::ChainInfo);
    copy->mConstraintOffset = rCloth::getConstraintOffset(n);
    u8* base = reinterpret_cast<u8*>(copy);
    std::memcpy(base + copy->mJointOffset, joints, sizeof(u32) * n);
    std::memcpy(base + copy->mConstraintOffset, kept, sizeof(ConstraintInfo) * keptNum);
    mpChainInfo = copy;

    const f32 b = header.mTailLength;
    const u32 type = header.getType();
    const u32 axis = axisIndex(header.getAxis());
    const ZeVector3 root = model->getJoints()[0].mWorldMat.translation();
    auto bindOf = [&](u32 i) {
        return bindPosition(inverse[model->getJoint(joints[i]) - model->getJoints()]);
    };
    for (u32 i = 0; i < n; ++i) {
        mpJointNo[i] = joints[i];
        mpRestDir[i] = type == TypeDriven ? ZeVector3(0, 0, -1) : kRestDir[axis];
        mpRestLength[i] = b;
        // Each segment is measured in the bind pose and points from joint i up to joint i - 1.
        // With bind heights 10, 7 and 5 the directions are all +y and the lengths 3 and 2. The
        // last joint keeps the direction of the segment above it and the tail length, so the
        // default direction survives only in a chain of one joint.
        if (i > 0) {
            const ZeVector3 e = bindOf(i - 1) - bindOf(i);
            mpRestDir[i] = mpRestDir[i - 1] = normalize(e);
            mpRestLength[i - 1] = length(e);
        }
        mpPos[i] = model->getJoint(joints[i])->mWorldMat.translation() - root;
        mpVel[i] = ZeVector3();
    }
    ZeVector3 d(0, -1, 0);
    f32 tail = 1.0f;
    if (type == TypeFree) {
        // A single joint has no segment to extend, so the tail goes opposite to the rest
        // direction, which points from the lower end up to the joint.
        d = n == 1 ? -mpRestDir[0] : normalize(mpPos[n - 1] - mpPos[n - 2]);
        tail = b;
    } else if (type == TypeDriven) {
        // The direction keeps the scale of the last joint's matrix, so a scaled joint places the
        // tail particle further out.
        d = turn(kDriveAxis[axis], model->getJoint(joints[n - 1])->mWorldMat);
        tail = b;
    }
    mpPos[n] = mpPos[n - 1] + d * tail;
    mpVel[n] = ZeVector3();
    mpRestLength[n] = tail;
    mRootPos = root;
    return true;
}

bool uCloth::Chain::hasNan() const {
    for (u32 i = 0; i < mNum; ++i) {
        if (std::isnan(mpPos[i].x) || std::isnan(mpPos[i].y) || std::isnan(mpPos[i].z))
            return true;
    }
    return false;
}

// One frame of the chain, from `uCloth`. Rest lengths are measured again while a scale motion plays and,
// with `isApplyWpos`, the points keep their world places as the root moves. Then `mIteration` passes a
// joint of the free or driven step, each followed by the constraints, and eight relax passes for each.
void uCloth::Chain::step() {
    const u32 n = mNum;
    const uModel* model = getModel();
    if (n == 0 || !model || !mpChainInfo)
        return;
    ZeMatrix* matrix[kJointMax];
    if (!getJointMatrices(matrix))
        return;
    const rCloth::ChainInfo& info = *mpChainInfo;
    f32 b = 8.0f;
    // A scale motion changes the distances between joints, so the rest lengths are taken from the
    // current pose and not from the bind pose.
    if (hasScaleLayer(*model)) {
        for (u32 i = 0; i < n; ++i) {
            if (i == 0)
                mpRestLength[0] = 8.0f * uModel::rowLength(*matrix[0], 1);
            else
                mpRestLength[i - 1] = length4(matrix[i - 1]->m[3], matrix[i]->m[3]);
        }
        b = uModel::rowLength(*matrix[n - 1], 1) * info.mTailLength;
        mpRestLength[n - 1] = b;
    }
    const u32 it = info.mIteration;
    const f32 g = info.mGravity;
    for (u32 j = 0; j <= n; ++j)
        mpForce[j] = ZeVector3();
    const sMain* main = sMain::spInstance;
    // The frame's delta is in 60 Hz frames, capped at four.
    const f32 delta = std::min(main ? main->getDeltaTime() : 1.0f, kClothDeltaMax);
    const ZeVector3 root = getRoot();
    if (info.isApplyWpos()) {
        // Points are relative to the root, so subtracting its movement holds them still in the
        // world. A point at 2 with the root at 10 stands at 12; when the root moves to 13 the
        // point becomes -1 and still stands at 12. Without the flag the points ride along with the
        // root.
        const ZeVector3 shift = root - mRootPos;
        for (u32 j = 0; j <= n; ++j)
            mpPos[j] -= shift;
    }
    const u32 passes = it * n;
    // Also guards the division below. With an iteration count of 2 and 5 joints there are 10
    // passes, each a tenth of the frame delta, then 80 relaxation passes.
    if (passes > 0) {
        const f32 dt = delta * kFrame / f32(passes);
        for (u32 s = 0; s < passes; ++s) {
            if (info.getType() == TypeFree)
                stepFree(dt, g);
            else if (info.getType() == TypeDriven)
                stepDriven(b, g, *matrix[0]);
            applyConstraints();
        }
        for (u32 r = 0; r < passes * kRelaxPasses; ++r) {
            relax();
            applyConstraints();
        }
    }
    // Updated whether or not the flag is set, so that turning it on later does not apply an old
    // movement in one jump.
    mRootPos = root;
}

void uCloth::Chain::stepFree(f32 dt, f32 gravity) {
    const u32 n = mNum;
    // Negative, so that a segment longer than its rest length pulls its ends together. In a chain
    // of 3 joints k is -48, and a segment 0.5 too long pulls each end with 24.
    const f32 k = -16.0f * f32(n);
    const f32 c = 0.024f * f32(n);
    for (u32 j = 0; j <= n; ++j)
        mpForce[j] = ZeVector3(0, -kGravity * gravity, 0);
    // This loop handles the link to the previous particle and the next one the link to the
    // following particle, so both ends of a segment get equal and opposite spring and damping
    // forces.
    for (u32 j = 1; j <= n; ++j) {
        const ZeVector3 e = mpPos[j] - mpPos[j - 1];
        mpForce[j] += normalize(e) * ((length(e) - mpRestLength[j - 1]) * k) - (mpVel[j] - mpVel[j - 1]) * c;
    }
    for (u32 j = 0; j < n; ++j) {
        const ZeVector3 e = mpPos[j] - mpPos[j + 1];
        mpForce[j] += normalize(e) * ((length(e) - mpRestLength[j]) * k) - (mpVel[j] - mpVel[j + 1]) * c;
    }
    for (u32 j = 0; j <= n; ++j) {
        // The position moves by the old velocity before that velocity takes up the new force.
        mpPos[j] += mpVel[j] * dt * 8.0f;
        mpVel[j] += mpForce[j] * dt * 3.0f;
        const f32 speedSq = lengthSq(mpVel[j]);
        // Caps the speed and keeps the direction.
        if (speedSq > kSpeedMax * kSpeedMax)
            mpVel[j] = divide(mpVel[j], std::sqrt(speedSq)) * kSpeedMax;
    }
}

// Moves particle 1 only; the others follow through relax and the constraints. Its velocity is a
// distance per sub-step, so no time step appears here.
void uCloth::Chain::stepDriven(f32 b, f32 gravity, const ZeMatrix& first) {
    ZeVector3 v = mpVel[1];
    const ZeVector3 a = normalize(turn(kDriveAxis[axisIndex(mpChainInfo->getAxis())], first));
    // The resting place is one rest length from particle 0 along the first joint's drive axis.
    const ZeVector3 target = mpPos[0] + a * mpRestLength[0];
    const f32 speed = length(v);
    if (speed > b)
        v = divide(v, speed) * b;
    mpPos[1] += v;
    const f32 ahead = dot(mpPos[1] - mpPos[0], a);
    // Keeps the particle at least an eighth of b ahead along the axis. With b = 8, one found at
    // 0.4 is pushed by 0.6 to 1 and loses half its speed.
    if (ahead < b * 0.125f) {
        mpPos[1] += a * (b * 0.125f - ahead);
        v = v * 0.5f;
    }
    const ZeVector3 e = mpPos[1] - mpPos[0];
    // The outer limit is one and a half times b, 12 for b = 8, and reaching it halves the speed as
    // well.
    if (length(e) > b * 1.5f) {
        mpPos[1] = mpPos[0] + normalize(e) * b * 1.5f;
        v = v * 0.5f;
    }
    mpPos[1] += (target - mpPos[1]) * 0.05f;
    const ZeVector3 f = target - mpPos[1];
    // Multiplying f by its own length makes the pull grow with the square of the remaining
    // distance; the last factor takes 5% off the velocity each sub-step.
    mpVel[1] = (v + f * length(f) * 0.01f * gravity * 0.125f) * 0.95f;
}

// Uses mpForce as scratch space for displacements, so that all corrections come from the same
// positions before any particle moves. A lone segment that is 1 too long has both ends moved by
// 0.3 and is left 0.4 too long, which is why many passes are run.
void uCloth::Chain::relax() {
    const u32 n = mNum;
    for (u32 j = 0; j <= n; ++j)
        mpForce[j] = ZeVector3();
    for (u32 j = 1; j <= n; ++j) {
        const ZeVector3 e = mpPos[j] - mpPos[j - 1];
        mpForce[j] += normalize(e) * (mpRestLength[j - 1] - length(e)) * kRelax;
    }
    for (u32 j = 0; j < n; ++j) {
        const ZeVector3 e = mpPos[j] - mpPos[j + 1];
        mpForce[j] += normalize(e) * (mpRestLength[j] - length(e)) * kRelax;
    }
    for (u32 j = 0; j <= n; ++j)
        mpPos[j] += mpForce[j];
}

void uCloth::Chain::applyConstraints() {
    const uModel* model = getModel();
    if (mNum == 0 || !model || !mpChainInfo)
        return;
    const ZeVector3 root = getRoot();
    const ConstraintInfo* constraints = mpChainInfo->getConstraints();
    // Constraints act in record order, so a later one works on positions already changed by
    // earlier ones.
    for (u32 c = 0; c < mpChainInfo->mConstraintNum; ++c) {
        const ConstraintInfo& constraint = constraints[c];
        if (constraint.mType == ConstraintPin) {
            if (const uModel::Joint* joint = model->getJoint(mpJointNo[constraint.mIndex])) {
                mpPos[constraint.mIndex] = joint->mWorldMat.translation() - root;
                // Without this a pinned particle would gather speed from the forces and pass it on
                // through damping.
                mpVel[constraint.mIndex] = ZeVector3();
            }
        } else {
            limitAngle(constraint);
        }
    }
}

// Keeps the segment below joint `mIndex` within the constraint's limits (degrees) of a reference
// direction: another segment of the chain or the y axis of a target joint. The turn is clamped per
// axis and the segment's end swung by it; its velocity against the swing is cut and halved.
void uCloth::Chain::limitAngle(const ConstraintInfo& constraint) {
    const uModel* model = getModel();
    const u32 i = constraint.mIndex;
    const uModel::Joint* joint = model->getJoint(mpJointNo[i]);
    ZeVector3 r;
    if (constraint.mType == ConstraintSegment) {
        r = mpPos[constraint.mTargetJnt] - mpPos[constraint.mTargetJnt + 1];
    } else {
        const uModel::Joint* target = model->getJoint(constraint.mTargetJnt);
        if (!target)
            return;
        r = target->mWorldMat.row(1);
    }
    if (!joint)
        return;
    r = normalize(r);
    const ZeVector3 s = normalize(mpPos[i] - mpPos[i + 1]);
    const ZeMatrix& m = joint->mWorldMat;
    const ZeQuaternion qj = matrixToQuat(m);
    const ZeVector3 n = turn(mpRestDir[i], m);
    // q1 is the joint's rotation with its rest direction laid along the actual segment, q2 the
    // same with it laid along the reference. d below is the turn that leads from q1 to q2.
    const ZeQuaternion q1 = positiveW(rotationArc(n, s) * qj);
    const ZeQuaternion q2 = positiveW(rotationArc(n, r) * qj);
    ZeQuaternion d = normalize(conjugate(q1) * q2);
    if (d.w < 0.0f)
        d = ZeQuaternion(-d.x, -d.y, -d.z, d.w);
    f32* parts[3] = {&d.x, &d.y, &d.z};
    for (u32 k = 0; k < 3; ++k) {
        // The parts of a unit quaternion are sines of half angles, hence the division by 2. Limits
        // of -30 and 30 degrees give -0.259 and 0.259, so a turn of 60 degrees about x, with d.x
        // at 0.5, is cut to 30.
        const f32 lo = std::sin(constraint.mMin[k] * kZeDegree / 2.0f);
        const f32 hi = std::sin(constraint.mMax[k] * kZeDegree / 2.0f);
        *parts[k] = std::max(std::min(*parts[k], hi), lo);
    }
    // Restores unit length after the clamp.
    d.w = std::sqrt(1.0f - (d.x * d.x + d.y * d.y + d.z * d.z));
    // Goes back from the reference by the clamped turn. If nothing was clamped this equals q1, and
    // turnBy is no rotation at all.
    const ZeQuaternion qf = q2 * conjugate(d);
    const ZeQuaternion turnBy = normalize(qf * conjugate(q1));
    const ZeVector3 old = mpPos[i + 1];
    // Swings the end about joint i, which keeps the length of the segment.
    mpPos[i + 1] = mpPos[i] + rotate(old - mpPos[i], turnBy);
    const ZeVector3 moved = mpPos[i + 1] - old;
    ZeVector3& v = mpVel[i + 1];
    if (lengthSq(moved) > kMoveMin && lengthSq(v) > kMoveMin) {
        const ZeVector3 u = normalize(moved);
        const f32 p = dot(v, u);
        // For a swing towards +x and a velocity of (-2, 4, 0), p is -2; removing that part leaves
        // (0, 4, 0), which is halved to (0, 2, 0).
        if (p < 0.0f)
            v = (v - u * p) * 0.5f;
    }
}

// Writes the points back into the model: each joint turns so that its rest direction lies along its
// segment, keeps its scale and moves to its point (points are kept relative to the root).
void uCloth::Chain::writeJoints() {
    const u32 n = mNum;
    if (n == 0)
        return;
    ZeMatrix* matrix[kJointMax];
    if (!getJointMatrices(matrix))
        return;
    const ZeVector3 root = getRoot();
    for (u32 i = 0; i < n; ++i) {
        ZeMatrix& world = *matrix[i];
        const ZeQuaternion qj = normalize(matrixToQuat(world));
        const ZeVector3 s = normalize(mpPos[i] - mpPos[i + 1]);
        const ZeVector3 nd = normalize(turn(mpRestDir[i], world));
        // The arc is applied on top of the current rotation, so the joint keeps its twist from the
        // animation.
        mpJointQuat[i] = rotationArc(nd, s) * qj;
        ZeMatrix out = quatToMatrix(mpJointQuat[i]);
        for (u32 k = 0; k < 3; ++k) {
            // The rotation matrix has unit rows, so each row's scale is read from the old matrix,
            // which must stay untouched until the end of the loop.
            const f32 scale = uModel::rowLength(world, k);
            for (u32 c = 0; c < 3; ++c)
                out.m[k][c] *= scale;
            out.m[k][3] = 0.0f;
        }
        out.setRow(3, mpPos[i] + root, 1.0f);
        mpJointMatrix[i] = out;
        world = out;
    }
}
