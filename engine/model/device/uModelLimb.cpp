// The limb solvers of the joint-constraint pass: two-segment leg and reach chains bent in a plane fixed by a
// pole direction, their end placed on a target taken from the motion pose.
#include "uModel.h"

#include <cmath>

namespace {

constexpr f32 kEpsilon = 1.1920929e-7f;
constexpr f32 kPi = 3.14159265358979f;

ZeVector3 unitOrSelf(const ZeVector3& v) {
    const f32 len = length(v);
    return len >= kEpsilon ? v * (1.0f / len) : v;
}

ZeMatrix localOf(const uModel::Joint& joint) {
    ZeMatrix m;
    joint.getMatrix(m);
    return m;
}

/// A rotation about the local x axis (`aboutY` false) or y axis, with a translation.
ZeMatrix bend(bool aboutY, f32 angle, const ZeVector3& translation) {
    const f32 c = std::cos(angle), s = std::sin(angle);
    ZeMatrix m = ZeMatrix::identity();
    if (aboutY) {
        m.m[0][0] = c;
        m.m[0][2] = -s;
        m.m[2][0] = s;
        m.m[2][2] = c;
    } else {
        m.m[1][1] = c;
        m.m[1][2] = s;
        m.m[2][1] = -s;
        m.m[2][2] = c;
    }
    m.setRow(3, translation, 1.0f);
    return m;
}

/// The rotation of `q` times the rotation part of `frame`, placed at `translation`.
ZeMatrix targetMatrix(const ZeQuaternion& q, const ZeMatrix& frame, const ZeVector3& translation) {
    ZeMatrix rotation = frame;
    rotation.setRow(3, ZeVector3(), 1.0f);
    ZeMatrix m = quatToMatrix(q) * rotation;
    m.setRow(3, translation, 1.0f);
    return m;
}

f32 clampUnit(f32 value) { return value < -1.0f ? -1.0f : (value > 1.0f ? 1.0f : value); }

/// The angles of a triangle of sides `a` (from the root) and `b` closing at distance `d`: the root's turn
/// away from the root-to-target line and the middle's bend. A zero side or distance, or `a` + `b` not above
/// `d`, is out of reach: no bend.
struct Triangle {
    bool mReached = false;
    f32 mRoot = 0.0f;
    f32 mMiddle = 0.0f;
};

Triangle solveTriangle(f32 a, f32 b, f32 d) {
    Triangle t;
    t.mReached = a > 0.0f && b > 0.0f && d > 0.0f && a + b > d;
    if (t.mReached) {
        t.mRoot = -std::acos(clampUnit((a * a + d * d - b * b) / (2.0f * a * d)));
        t.mMiddle = kPi - std::acos(clampUnit((a * a + b * b - d * d) / (2.0f * a * b)));
    }
    return t;
}

/// The bend frame at `origin`: rows (m, unit(u), n) of a leg bending about x, (unit(u), m, n) of a reach
/// chain bending about y.
ZeMatrix bendFrame(bool isReach, const ZeVector3& u, const ZeVector3& pole, const ZeVector3& origin) {
    const ZeVector3 axis = unitOrSelf(u);
    ZeMatrix frame = ZeMatrix::identity();
    if (isReach) {
        const ZeVector3 n = unitOrSelf(cross(u, pole));
        frame.setRow(0, axis, 0.0f);
        frame.setRow(1, unitOrSelf(cross(n, u)), 0.0f);
        frame.setRow(2, n, 0.0f);
    } else {
        const ZeVector3 n = unitOrSelf(cross(pole, u));
        frame.setRow(0, unitOrSelf(cross(u, n)), 0.0f);
        frame.setRow(1, axis, 0.0f);
        frame.setRow(2, n, 0.0f);
    }
    frame.setRow(3, origin, 1.0f);
    return frame;
}

}  // namespace

ZeMatrix uModel::ancestorMatrix(const Joint& root, const ZeMatrix& frame, bool fromGrandparent) const {
    ZeMatrix m = ZeMatrix::identity();
    u32 a = root.mParent;
    if (fromGrandparent && a < mJointNum)
        a = mpJoint[a].mParent;
    // Parents come before their children; the walk stops at anything else.
    for (u32 below = u32(&root - mpJoint); a < below; below = a, a = mpJoint[a].mParent)
        m = m * localOf(mpJoint[a]);
    return m * frame;
}

void uModel::solveTwoSegments(const LimbChain& chain, const ZeMatrix& target) {
    Joint& root = *chain.mpRoot;
    Joint& middle = *chain.mpMiddle;
    Joint& end = *chain.mpEnd;
    const ZeVector3 origin = chain.mRootPos;
    const ZeVector3 u = (origin - target.translation()) * chain.mSide;
    const Triangle triangle = solveTriangle(length(middle.mOffset), length(end.mOffset), length(u));
    const bool reached = triangle.mReached;
    const f32 rootAngle = triangle.mRoot * chain.mBendSign, middleAngle = triangle.mMiddle * chain.mBendSign;
    const ZeMatrix frame = bendFrame(chain.mIsReach, u, chain.mPole, origin);

    const ZeMatrix& parent = chain.mParent;
    const ZeMatrix rootWorld = bend(chain.mIsReach, rootAngle, ZeVector3()) * frame;
    ZeMatrix rootLocal = rootWorld * rigidInverse(parent);
    // A reach root keeps its own motion rotation, applied before the solved one.
    if (chain.mIsReach)
        rootLocal = quatToMatrix(root.mQuat) * rootLocal;
    root.setMatrix(rootLocal);

    ZeMatrix middleWorld;
    const ZeMatrix* endParent = &middleWorld;
    ZeMatrix bendWorld;
    if (!chain.mIsReach) {
        const ZeMatrix middleLocal = bend(false, middleAngle, middle.mOffset);
        middle.setMatrix(middleLocal);
        middleWorld = middleLocal * rootWorld;
    } else {
        ZeMatrix segment = chain.mpBend ? ZeMatrix::identity() : bend(true, middleAngle, ZeVector3());
        segment.setRow(3, middle.mOffset, 1.0f);
        middleWorld = segment * rootWorld;
        middle.setMatrix(middleWorld * rigidInverse(rootLocal * parent));
        if (chain.mpBend) {
            const ZeMatrix bendLocal = bend(true, middleAngle, ZeVector3());
            chain.mpBend->setMatrix(bendLocal);
            bendWorld = bendLocal * middleWorld;
            endParent = &bendWorld;
        }
    }

    ZeMatrix endLocal = target * rigidInverse(*endParent);
    end.mWorldMat = target;
    if (!reached && !chain.mpBend) {
        endLocal.setRow(3, end.mOffset, 1.0f);
        end.mWorldMat = endLocal * *endParent;
    }
    end.setMatrix(endLocal);
}

// Finds the leg's chain from joint `n`, its root position and pole in the constraint frame, and puts the
// end joint at the motion's pose there, set on the ground; false when a joint is missing.
bool uModel::prepareLeg(LimbChain& chain, const ZeMatrix& frame, u32 n, f32 poleSign, bool isFourJoints) {
    if (!findChain(chain, n, isFourJoints))
        return false;
    chain.mParent = ancestorMatrix(*chain.mpRoot, frame, false);
    chain.mRootPos = transformPoint(chain.mpRoot->mOffset, chain.mParent);
    chain.mPole = transformVector(chain.mpRoot->mTrans, chain.mParent) * -poleSign;
    Joint& end = *chain.mpEnd;
    end.mWorldMat = targetMatrix(end.mQuat, frame, transformPoint(end.mTrans, frame));
    adjustFoot(end, chain.mRootPos);
    return true;
}

void uModel::solveLegIK(const ZeMatrix& frame, u32 n, f32 poleSign, f32 bendSign) {
    LimbChain chain;
    if (!prepareLeg(chain, frame, n, poleSign, false))
        return;
    chain.mBendSign = bendSign;
    solveTwoSegments(chain, chain.mpEnd->mWorldMat);
}

void uModel::solveLegUpperPairIK(const ZeMatrix& frame, u32 n, f32 poleSign) {
    LimbChain chain;
    if (!prepareLeg(chain, frame, n, poleSign, true))
        return;
    Joint& knee = *chain.mpMiddle;
    Joint& ankle = *chain.mpBend;
    const ZeMatrix target = chain.mpEnd->mWorldMat;
    const ZeVector3 u = chain.mRootPos - target.translation();
    // The knee and ankle segments together make the triangle's first side.
    const f32 upper = length(knee.mOffset) + length(ankle.mOffset);
    const Triangle triangle = solveTriangle(upper, length(chain.mpEnd->mOffset), length(u));
    const f32 bendAngle = triangle.mMiddle;
    const ZeMatrix solved =
        bend(false, triangle.mRoot, ZeVector3()) * bendFrame(false, u, chain.mPole, chain.mRootPos);
    const ZeMatrix rootLocal =
        solved * rigidInverse(chain.mParent) * bend(false, -0.2f * bendAngle, ZeVector3());
    chain.mpRoot->setMatrix(rootLocal);
    const ZeMatrix kneeLocal = bend(false, 0.35f * bendAngle, knee.mOffset);
    knee.setMatrix(kneeLocal);
    const ZeMatrix kneeWorld = kneeLocal * rootLocal * chain.mParent;
    const ZeMatrix ankleWorld = bend(false, bendAngle, ZeVector3(0.0f, -upper, 0.0f)) * solved;
    ankle.setMatrix(ankleWorld * rigidInverse(kneeWorld));
    placeEnd(*chain.mpEnd, target, ankleWorld, triangle.mReached);
}

void uModel::solveLegLowerPairIK(const ZeMatrix& frame, u32 n, f32 poleSign) {
    constexpr f32 kRestBend = 0.87266463f;
    LimbChain chain;
    if (!prepareLeg(chain, frame, n, poleSign, true))
        return;
    Joint& knee = *chain.mpMiddle;
    Joint& ankle = *chain.mpBend;
    const Joint& end = *chain.mpEnd;
    const ZeMatrix target = end.mWorldMat;
    const ZeVector3 u = chain.mRootPos - target.translation();
    // The ankle and foot segments together make the triangle's second side.
    const Triangle triangle =
        solveTriangle(length(knee.mOffset), length(ankle.mOffset) + length(end.mOffset), length(u));
    const ZeMatrix rootWorld =
        bend(false, triangle.mRoot, ZeVector3()) * bendFrame(false, u, chain.mPole, chain.mRootPos);
    chain.mpRoot->setMatrix(rootWorld * rigidInverse(chain.mParent));
    // Past the rest bend the excess is shared between the knee and the ankle.
    f32 kneeAngle = triangle.mMiddle, ankleAngle = 0.0f;
    if (triangle.mMiddle > kRestBend) {
        const f32 excess = triangle.mMiddle - kRestBend;
        kneeAngle = triangle.mMiddle - 0.7f * excess;
        ankleAngle = excess * 0.25f + 0.7f * excess;
    }
    const ZeMatrix kneeLocal = bend(false, kneeAngle, knee.mOffset);
    knee.setMatrix(kneeLocal);
    const ZeMatrix kneeWorld = kneeLocal * rootWorld;
    // The ankle sits where the foot at its rest offset reaches the target.
    ZeMatrix ankleWorld = bend(false, ankleAngle, ZeVector3()) * kneeWorld;
    ankleWorld.setRow(3, target.translation() - transformVector(end.mOffset, ankleWorld), 1.0f);
    ZeMatrix ankleLocal = ankleWorld * rigidInverse(kneeWorld);
    if (!triangle.mReached) {
        ankleLocal.setRow(3, ankle.mOffset, 1.0f);
        ankleWorld = ankleLocal * kneeWorld;
    }
    ankle.setMatrix(ankleLocal);
    placeEnd(*chain.mpEnd, target, ankleWorld, triangle.mReached);
}

void uModel::placeEnd(Joint& end, const ZeMatrix& target, const ZeMatrix& parentWorld, bool reached) {
    ZeMatrix local = target * rigidInverse(parentWorld);
    if (!reached)
        local.setRow(3, end.mOffset, 1.0f);
    end.setMatrix(local);
    end.mWorldMat = local * parentWorld;
}

void uModel::solveReachOffsetIK(const ZeMatrix& frame, u32 n, f32 side, bool takesRotation) {
    LimbChain chain;
    if (!findChain(chain, n, false))
        return;
    Joint& root = *chain.mpRoot;
    Joint& middle = *chain.mpMiddle;
    Joint& end = *chain.mpEnd;
    const ZeMatrix parent = ancestorMatrix(root, frame, false);
    const ZeVector3 origin = transformPoint(root.mOffset, parent);
    const ZeVector3 pole = -transformVector(root.mTrans, parent);
    end.mWorldMat = targetMatrix(end.mQuat, frame, parent.translation() + end.mTrans * length(end.mOffset));
    extraQuery(end, origin);
    const ZeMatrix target = end.mWorldMat;
    const ZeVector3 u = (origin - target.translation()) * side;
    const Triangle triangle = solveTriangle(length(middle.mOffset), length(end.mOffset), length(u));
    const ZeMatrix solved = bend(true, triangle.mRoot * side, ZeVector3()) * bendFrame(true, u, pole, origin);
    // The root keeps its own motion rotation, applied before the solved one.
    const ZeMatrix rootLocal = quatToMatrix(root.mQuat) * (solved * rigidInverse(parent));
    root.setMatrix(rootLocal);
    const ZeMatrix middleWorld = bend(true, triangle.mMiddle * side, middle.mOffset) * solved;
    middle.setMatrix(middleWorld * rigidInverse(rootLocal * parent));
    const ZeMatrix toTarget = target * rigidInverse(middleWorld);
    ZeMatrix endLocal = takesRotation ? toTarget : ZeMatrix::identity();
    endLocal.setRow(3, triangle.mReached ? toTarget.translation() : end.mOffset, 1.0f);
    end.setMatrix(endLocal);
    end.mWorldMat = endLocal * middleWorld;
}

// A leg with a toe (joint n + 3): the toe takes the motion's ankle pose in the constraint frame and is set
// on the ground, then the leg reaches for the ankle the toe's placement implies.
void uModel::solveLegToeIK(const ZeMatrix& frame, u32 n, f32 poleSign) {
    LimbChain chain;
    Joint* toe = getJoint((n + 3) & 0xFF);
    if (!toe || !findChain(chain, n, false))
        return;
    chain.mParent = ancestorMatrix(*chain.mpRoot, frame, false);
    chain.mRootPos = transformPoint(chain.mpRoot->mOffset, chain.mParent);
    chain.mPole = transformVector(chain.mpRoot->mTrans, chain.mParent) * -poleSign;
    const Joint& ankle = *chain.mpEnd;
    toe->mWorldMat = targetMatrix(ankle.mQuat, frame, transformPoint(ankle.mTrans, frame));
    adjustFoot(*toe, chain.mRootPos);
    ZeMatrix toeLocal = quatToMatrix(ZeQuaternion(-toe->mQuat.x, -toe->mQuat.y, -toe->mQuat.z, toe->mQuat.w));
    toeLocal.setRow(3, toe->mOffset, 1.0f);
    toe->setMatrix(toeLocal);
    solveTwoSegments(chain, rigidInverse(toeLocal) * toe->mWorldMat);
}

void uModel::solveReachIK(const ZeMatrix& frame, u32 n, f32 side, bool poleFromGrandparent,
                          bool isFourJoints) {
    LimbChain chain;
    // A reach chain measures from the root's parent.
    if (!findChain(chain, n, isFourJoints) || chain.mpRoot->mParent >= mJointNum)
        return;
    chain.mIsReach = true;
    chain.mSide = side;
    chain.mBendSign = side;
    chain.mParent = ancestorMatrix(*chain.mpRoot, frame, false);
    chain.mRootPos = transformPoint(chain.mpRoot->mOffset, chain.mParent);
    const ZeMatrix& poleSpace =
        poleFromGrandparent ? ancestorMatrix(*chain.mpRoot, frame, true) : chain.mParent;
    chain.mPole = -transformVector(chain.mpRoot->mTrans, poleSpace);
    Joint& end = *chain.mpEnd;
    end.mWorldMat = targetMatrix(end.mQuat, frame, chain.mParent.translation() + end.mTrans * end.mLength);
    extraQuery(end, chain.mRootPos);
    solveTwoSegments(chain, end.mWorldMat);
}

void uModel::solveAxisIK(const ZeMatrix& frame, u32 n, u32 type, bool isLeg) {
    LimbChain chain;
    if (!findChain(chain, n, isLeg))
        return;
    Joint& root = *chain.mpRoot;
    Joint& middle = *chain.mpMiddle;
    Joint& end = *chain.mpEnd;
    // The leg's lower joint carries the end as an ankle carries a foot.
    Joint& lower = isLeg ? *chain.mpBend : end;
    const ZeMatrix parent = ancestorMatrix(root, frame, false);
    const ZeVector3 origin = transformPoint(root.mOffset, parent);
    end.mWorldMat = targetMatrix(end.mQuat, frame, transformPoint(end.mTrans, frame));
    adjustFoot(end, origin);
    const ZeMatrix target = end.mWorldMat;
    // A leg's two segments reach the lower joint, which keeps its own rotation on top of the target's.
    ZeMatrix lowerRotation = ZeMatrix::identity();
    ZeVector3 reachPoint = target.translation();
    if (isLeg) {
        lowerRotation = quatToMatrix(lower.mQuat) * target;
        lowerRotation.setRow(3, ZeVector3(), 1.0f);
        reachPoint = reachPoint - transformVector(end.mOffset, lowerRotation);
    }
    const ZeVector3 u = origin - reachPoint;
    const f32 a = length(middle.mOffset), b = length(lower.mOffset);
    const Triangle triangle = solveTriangle(a, b, length(u));

    // The reference basis: the hinge w, the rest direction e back to the root, and z.
    static const ZeVector3 kPoles[6] = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
    const ZeVector3 e = -unitOrSelf(middle.mOffset);
    const ZeVector3 w = cross(e, kPoles[(type - 23) % 6]);
    ZeMatrix basis = ZeMatrix::identity();
    basis.setRow(0, w, 0.0f);
    basis.setRow(1, e, 0.0f);
    basis.setRow(2, cross(w, e), 0.0f);
    const ZeMatrix basisInverse = inverse(basis);
    // The root's incoming rotation turns the hinge.
    const ZeVector3 hinge = transformVector(w, quatToMatrix(root.mQuat) * parent);
    const ZeMatrix solved = bend(false, triangle.mRoot, ZeVector3()) * bendFrame(false, u, hinge, origin);
    const ZeMatrix rootWorld = basisInverse * solved;
    root.setMatrix(rootWorld * rigidInverse(parent));
    const ZeMatrix segment = bend(false, triangle.mMiddle, ZeVector3(0.0f, -a, 0.0f)) * solved;
    const ZeMatrix middleWorld = basisInverse * segment;
    middle.setMatrix(middleWorld * rigidInverse(rootWorld));
    const ZeVector3 restEnd = transformVector(ZeVector3(0.0f, -b, 0.0f), basis);

    if (!isLeg) {
        ZeMatrix local = target * rigidInverse(middleWorld);
        local.setRow(3, triangle.mReached ? restEnd : end.mOffset, 1.0f);
        end.mWorldMat = local * middleWorld;
        end.setMatrix(triangle.mReached ? local : end.mWorldMat * rigidInverse(middleWorld));
        return;
    }
    ZeMatrix lowerWorld = lowerRotation;
    lowerWorld.setRow(3, transformPoint(ZeVector3(0.0f, -b, 0.0f), segment), 1.0f);
    ZeMatrix lowerLocal = lowerWorld * rigidInverse(middleWorld);
    if (triangle.mReached) {
        lowerLocal.setRow(3, restEnd, 1.0f);
    } else {
        lowerLocal.setRow(3, lower.mOffset, 1.0f);
        lowerWorld = lowerLocal * middleWorld;
        lowerLocal = lowerWorld * rigidInverse(middleWorld);
    }
    lower.setMatrix(lowerLocal);
    end.setMatrix(target * rigidInverse(lowerWorld));
}

bool uModel::findChain(LimbChain& chain, u32 n, bool isFourJoints) const {
    chain.mpRoot = getJoint(n & 0xFF);
    chain.mpMiddle = getJoint((n + 1) & 0xFF);
    chain.mpBend = isFourJoints ? getJoint((n + 2) & 0xFF) : nullptr;
    chain.mpEnd = getJoint((n + (isFourJoints ? 3 : 2)) & 0xFF);
    return chain.mpRoot && chain.mpMiddle && chain.mpEnd && (!isFourJoints || chain.mpBend);
}

// The chain starts at the joint of number `n`. Types come in pairs: the odd member passes +1 to its solver
// (as the side or the pole's sign) and the even one -1; the axis solvers take the type itself. Types 19 and
// 20 mark chain members and solve nothing.
void uModel::solveJoint(const ZeMatrix& frame, const Joint& joint) {
    const u32 n = joint.mNo;
    const f32 odd = joint.mType % 2 ? 1.0f : -1.0f;
    switch (joint.mType) {
    case 3:
    case 4:
        solveLegToeIK(frame, n, odd);
        break;
    case 5:
    case 6:
        solveReachIK(frame, n, odd, true, false);
        break;
    case 7:
    case 8:
    case 9:
    case 10:
        solveLegIK(frame, n, odd, joint.mType < 9 ? 1.0f : -1.0f);
        break;
    case 11:
    case 12:
        solveLegUpperPairIK(frame, n, odd);
        break;
    case 13:
    case 14:
        solveLegLowerPairIK(frame, n, odd);
        break;
    case 15:
    case 16:
        solveReachIK(frame, n, odd, true, true);
        break;
    case 17:
    case 18:
        solveReachOffsetIK(frame, n, odd, joint.mType == 17);
        break;
    case 21:
    case 22:
        solveReachIK(frame, n, odd, false, false);
        break;
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 35:
    case 36:
    case 37:
    case 38:
    case 39:
    case 40:
        solveAxisIK(frame, n, joint.mType, false);
        break;
    case 29:
    case 30:
    case 31:
    case 32:
    case 33:
    case 34:
        solveAxisIK(frame, n, joint.mType, true);
        break;
    default:
        break;
    }
}
