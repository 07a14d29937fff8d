// The step of one chain: forces, sub-steps, angle limits, damping and the write-back.
#include "uChain.h"

#if ZE_DX10
#include "ZeRandom.h"
#include "uModel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr f32 kTinySq = 1.4210855e-14f;  // 2^-46
constexpr f32 kOpposite = -0.999f;
constexpr f32 kDeltaMax = 4.0f;

/// The low 16 bits of one draw of the shared generator, in [0, 65535/65536].
f32 randomDraw() { return f32(gZeRandom.next() & 0xFFFF) * (1.0f / 65536.0f); }

/// The shortest rotation from unit `r` to unit `c`; a half turn about an axis across `r` for nearly
/// opposite directions.
ZeQuaternion arc(const ZeVector3& r, const ZeVector3& c) {
    const f32 cosine = dot(r, c);
    if (cosine >= kOpposite) {
        const f32 s = std::sqrt(2.0f * (1.0f + cosine));
        const ZeVector3 axis = cross(r, c) * (1.0f / s);
        return {axis.x, axis.y, axis.z, s * 0.5f};
    }
    const ZeVector3 e = std::abs(r.x) < 0.01f   ? ZeVector3(1, 0, 0)
                        : std::abs(r.y) < 0.01f ? ZeVector3(0, 1, 0)
                                                : ZeVector3(0, 0, 1);
    const ZeVector3 a = normalize(cross(r, e));
    const f32 s = std::sin(1.5707964f);
    return {a.x * s, a.y * s, a.z * s, std::cos(1.5707964f)};
}

/// The rows of a matrix as a rotation, each divided by its four-component length.
ZeMatrix unitRows(const ZeMatrix& m) {
    ZeMatrix r = m;
    for (u32 i = 0; i < 3; ++i) {
        const f32 len = uModel::rowLength(m, i);
        const f32 inv = len > 0.0f ? 1.0f / len : 0.0f;
        for (u32 j = 0; j < 4; ++j)
            r.m[i][j] = m.m[i][j] * inv;
    }
    return r;
}

ZeVector3 intoRows(const ZeVector3& v, const ZeMatrix& m) {
    return {dot(v, m.row(0)), dot(v, m.row(1)), dot(v, m.row(2))};
}

ZeVector3 fromRows(const ZeVector3& v, const ZeMatrix& m) {
    return m.row(0) * v.x + m.row(1) * v.y + m.row(2) * v.z;
}

}  // namespace

void uChain::stepChain(u32 chain) {
    const u32 n = getJointNum(chain);
    if (n > 0) {
        JointWork* work = mpJointWork[chain];
        const f32 dt = mTimeScale * std::min(getDeltaTime(), kDeltaMax);
        for (u32 j = 0; j < n; ++j) {
            JointWork& w = work[j];
            if (record(chain, j).mWord & JointFixed)
                w.mPos = mpChainModel->getJoint(w.mJointNo)->mWorldMat.translation();
            else if (!mTransApplyWorld)
                w.mPos += mModelMove;
            if (mExforceFlag) {
                const f32 ux = randomDraw();
                const f32 uy = randomDraw();
                const f32 uz = randomDraw();
                ZeVector3 force = mConstantExforce + ZeVector3(ux * mRandomExforce.x, uy * mRandomExforce.y,
                                                               uz * mRandomExforce.z);
                if (!mExforceApplyWorld)
                    force = fromRows(force, mModelRot);
                w.mExforce = force;
            } else {
                w.mExforce = ZeVector3();
            }
        }
        const f32 h = mSolve > 0 ? dt / (f32(n) * f32(mSolve)) : 0.0f;
        if (mSolve > 0)
            updateCollisionPose(1.0f / f32(mSolve));
        auto integrate = [&] {
            for (u32 j = 0; j < n; ++j) {
                if (record(chain, j).mWord & JointFixed)
                    continue;
                JointWork& w = work[j];
                w.mVelocity += w.mForce * (h / record(chain, j).mMass);
                w.mPos += w.mVelocity * h;
            }
        };
        for (u32 outer = 0; outer < mSolve; ++outer) {
            advanceCollisionPose();
            if (mForceRevise) {
                collide(chain);
                for (u32 i = 0; i < n; ++i) {
                    calcForce(chain);
                    integrate();
                }
                limitAngle(chain);
            } else {
                for (u32 i = 0; i < n; ++i) {
                    calcForce(chain);
                    collide(chain);
                    limitAngle(chain);
                    integrate();
                }
            }
        }
        for (u32 j = 0; j < n; ++j) {
            const f32 u = mRandomDumpingFlag ? randomDraw() : 1.0f;
            work[j].mVelocity = work[j].mVelocity * (1.0f - u * mSpeedDump * dt);
        }
    }
    const bool isDeferred = chain < mChainInfoNum && (mpChainState[chain].mHeader & ChainDeferred) != 0;
    if (!isDeferred)
        applyToJoints(chain);
    else if (chain + 1 == mChainInfoNum)
        applyToJoints(kAllChains);
}

// Gravity, a damped spring along each link and the joint's external force. A sibling link stretched or
// squeezed by less than `mLooseRange` of its length pulls nothing; beyond that only the excess pulls.
void uChain::calcForce(u32 chain) {
    const u32 n = getJointNum(chain);
    JointWork* work = mpJointWork[chain];
    for (u32 j = 0; j < n; ++j) {
        const JointRecord& r = record(chain, j);
        if (r.mWord & JointFixed)
            continue;
        JointWork& w = work[j];
        ZeVector3 force(0.0f, -r.mMass * mGravity, 0.0f);
        const u32 linkNum = (r.mWord >> JointLinkShift) & 7;
        for (u32 k = 0; k < linkNum; ++k) {
            const JointWork& other = work[w.mLinkIndex[k]];
            const ZeVector3 d = other.mPos - w.mPos;
            const f32 len = length(d);
            const ZeVector3 dir = len < kZeEpsilon ? w.mLinkDir[k] : d * (1.0f / len);
            f32 stretch = len - w.mLinkLength[k];
            if (w.mLinkType[k] == LinkSibling && mLooseRange > kZeEpsilon) {
                const f32 slack = w.mLinkLength[k] * mLooseRange;
                if (std::abs(stretch) < slack)
                    stretch = 0.0f;
                else
                    stretch = stretch > 0.0f ? stretch - slack : stretch + slack;
            }
            force += dir * (stretch * r.mSpring) - (w.mVelocity - other.mVelocity) * r.mDamping;
        }
        w.mForce = w.mExforce + force;
    }
}

// Keeps each limited joint's direction to its parent within the record's limits: the turn from its rest
// link is clamped per axis (as sines of half angles) and the joint swung about its parent, and a share of
// the velocity against that swing is taken away.
void uChain::limitAngle(u32 chain) {
    const u32 n = getJointNum(chain);
    JointWork* work = mpJointWork[chain];
    for (u32 j = 0; j < n; ++j) {
        const JointRecord& r = record(chain, j);
        JointWork& w = work[j];
        const u32 linkNum = (r.mWord >> JointLinkShift) & 7;
        if ((r.mWord & JointFixed) || !(r.mWord & JointAngleLimit) || linkNum == 0 ||
            w.mLinkType[0] != LinkParent)
            continue;
        const JointWork& parent = work[w.mLinkIndex[0]];
        const ZeMatrix& m = mpChainModel->getJoint(w.mJointNo)->mWorldMat;
        const ZeMatrix mp = unitRows(mpChainModel->getJoint(parent.mJointNo)->mWorldMat);
        ZeVector3 d = parent.mPos - w.mPos;
        if (lengthSq(d) < kTinySq)
            d = w.mLinkDir[0];
        const ZeVector3 c = normalize(intoRows(d, m));
        const ZeVector3& rest = w.mLinkDir[0];
        ZeQuaternion q = arc(rest, c);
        if (q.w < 0.0f) {
            q.x = -q.x;
            q.y = -q.y;
            q.z = -q.z;
        }
        f32 limited[3] = {q.x, q.y, q.z};
        for (u32 a = 0; a < 3; ++a) {
            limited[a] = std::min(limited[a], std::sin(r.mMax[a] * 0.5f));
            limited[a] = std::max(limited[a], std::sin(r.mMin[a] * 0.5f));
        }
        ZeQuaternion qc(
            limited[0], limited[1], limited[2],
            std::sqrt(1.0f - (limited[0] * limited[0] + limited[1] * limited[1] + limited[2] * limited[2])));
        if (std::isnan(qc.x) || std::isnan(qc.y) || std::isnan(qc.z) || std::isnan(qc.w))
            qc = ZeQuaternion::identity();
        const f32 norm = dot(q, q);
        const ZeQuaternion inverse(-q.x / norm, -q.y / norm, -q.z / norm, q.w / norm);
        const ZeQuaternion delta = qc * inverse;
        const ZeVector3 v = intoRows(w.mPos - parent.mPos, mp);
        const ZeVector3 turned = fromRows(transformVector(v, quatToMatrix(delta)), mp);
        const ZeVector3 before = w.mPos;
        w.mPos = parent.mPos + turned;
        const ZeVector3 moved = w.mPos - before;
        if (lengthSq(moved) > kTinySq) {
            const ZeVector3 normal = normalize(moved);
            const f32 along = dot(w.mVelocity, normal);
            if (along < 0.0f)
                w.mVelocity = w.mVelocity - normal * (along / f32(mSolve));
        }
    }
}

// Writes the simulated positions back into the model: each parent joint turns so that the link to its
// child lies along the simulated one. With no motion blend the parent (and a tip) moves to its simulated
// position; otherwise the turn is blended with the animated rotation, keeping the animated scale and
// position.
void uChain::applyToJoints(u32 chain) {
    if (chain == kAllChains) {
        for (u32 c = 0; c < mChainInfoNum; ++c)
            applyToJoints(c);
        return;
    }
    const u32 n = getJointNum(chain);
    JointWork* work = mpJointWork[chain];
    for (u32 j = 0; j < n; ++j) {
        const JointRecord& r = record(chain, j);
        const JointWork& w = work[j];
        const u32 linkNum = (r.mWord >> JointLinkShift) & 7;
        if ((r.mWord & JointFixed) || linkNum == 0 || w.mLinkType[0] != LinkParent)
            continue;
        const JointWork& parent = work[w.mLinkIndex[0]];
        uModel::Joint& jp = *mpChainModel->getJoint(parent.mJointNo);
        uModel::Joint& jc = *mpChainModel->getJoint(w.mJointNo);
        const ZeMatrix mp = jp.mWorldMat;
        const ZeVector3 rest = normalize(fromRows(w.mLinkDir[0], jc.mWorldMat));
        ZeVector3 d = parent.mPos - w.mPos;
        d = lengthSq(d) < kTinySq ? w.mLinkDir[0] : normalize(d);
        const ZeMatrix turn = quatToMatrix(arc(rest, d));
        if (mMotionBlendRatio <= kZeEpsilon) {
            ZeMatrix out = mp * turn;
            out.setRow(3, parent.mPos, 1.0f);
            for (u32 i = 0; i < 3; ++i)
                out.m[i][3] = 0.0f;
            jp.mWorldMat = out;
            if (w.mIsTip) {
                out.setRow(3, w.mPos, 1.0f);
                jc.mWorldMat = out;
            }
            continue;
        }
        // Blend the rotation alone; the child sits at the link length down the blended y axis.
        const f32 scale[3] = {uModel::rowLength(mp, 0), uModel::rowLength(mp, 1), uModel::rowLength(mp, 2)};
        const ZeMatrix mn = unitRows(mp);
        const ZeQuaternion simulated = matrixToQuat(mn * turn);
        const ZeQuaternion animated = matrixToQuat(mn);
        const ZeQuaternion blended = slerp(simulated, animated, mMotionBlendRatio);
        const ZeMatrix rotation = quatToMatrix(blended);
        ZeMatrix out = rotation;
        for (u32 i = 0; i < 3; ++i)
            out.setRow(i, rotation.row(i) * scale[i], 0.0f);
        out.setRow(3, mp.translation(), 1.0f);
        jp.mWorldMat = out;
        if (w.mIsTip)
            jc.mWorldMat = out;
        jc.mWorldMat.setRow(
            3, mp.translation() + transformVector(ZeVector3(0.0f, -w.mLinkLength[0], 0.0f), rotation), 1.0f);
    }
}
#endif
