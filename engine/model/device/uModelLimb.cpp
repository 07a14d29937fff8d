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
    const f32 d = length(u);
    const f32 l1 = length(middle.mOffset), l2 = length(end.mOffset);
    // A zero segment or a target on the root gives no triangle: the chain lies straight.
    const bool reached = l1 > 0.0f && l2 > 0.0f && d > 0.0f && l1 + l2 > d;
    f32 rootAngle = 0.0f, middleAngle = 0.0f;
    if (reached) {
        const f32 cRoot = clampUnit((l1 * l1 + d * d - l2 * l2) / (2.0f * l1 * d));
        const f32 cMiddle = clampUnit((l1 * l1 + l2 * l2 - d * d) / (2.0f * l1 * l2));
        rootAngle = -std::acos(cRoot) * chain.mBendSign;
        middleAngle = (kPi - std::acos(cMiddle)) * chain.mBendSign;
    }
    const ZeVector3 axis = unitOrSelf(u);
    ZeMatrix frame = ZeMatrix::identity();
    if (chain.mIsReach) {
        const ZeVector3 n = unitOrSelf(cross(u, chain.mPole));
        const ZeVector3 m = unitOrSelf(cross(n, u));
        frame.setRow(0, axis, 0.0f);
        frame.setRow(1, m, 0.0f);
        frame.setRow(2, n, 0.0f);
    } else {
        const ZeVector3 n = unitOrSelf(cross(chain.mPole, u));
        const ZeVector3 m = unitOrSelf(cross(u, n));
        frame.setRow(0, m, 0.0f);
        frame.setRow(1, axis, 0.0f);
        frame.setRow(2, n, 0.0f);
    }
    frame.setRow(3, origin, 1.0f);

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

void uModel::solveLegIK(const ZeMatrix& frame, u32 n, f32 poleSign, f32 bendSign) {
    LimbChain chain;
    if (!findChain(chain, n, false))
        return;
    chain.mParent = ancestorMatrix(*chain.mpRoot, frame, false);
    chain.mRootPos = transformPoint(chain.mpRoot->mOffset, chain.mParent);
    chain.mPole = transformVector(chain.mpRoot->mTrans, chain.mParent) * -poleSign;
    chain.mBendSign = bendSign;
    Joint& end = *chain.mpEnd;
    end.mWorldMat = targetMatrix(end.mQuat, frame, transformPoint(end.mTrans, frame));
    adjustFoot(end, chain.mRootPos);
    solveTwoSegments(chain, end.mWorldMat);
}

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

bool uModel::findChain(LimbChain& chain, u32 n, bool isFourJoints) const {
    chain.mpRoot = getJoint(n & 0xFF);
    chain.mpMiddle = getJoint((n + 1) & 0xFF);
    chain.mpBend = isFourJoints ? getJoint((n + 2) & 0xFF) : nullptr;
    chain.mpEnd = getJoint((n + (isFourJoints ? 3 : 2)) & 0xFF);
    return chain.mpRoot && chain.mpMiddle && chain.mpEnd && (!isFourJoints || chain.mpBend);
}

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
    case 15:
    case 16:
        solveReachIK(frame, n, odd, true, true);
        break;
    case 21:
    case 22:
        solveReachIK(frame, n, odd, false, false);
        break;
    default:
        break;
    }
}
