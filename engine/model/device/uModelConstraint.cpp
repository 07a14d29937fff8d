// The model unit's local-matrix pass: waist adjustment, the constraint solvers, rotation-inverse steps and
// the cross-fade from the poses the motion layers captured.
#include "uModel.h"

void uModel::updateLocalMatrix() {
    uCoord::updateLocalMatrix();
    if (!mpModel || mJointNum == 0)
        return;
    updateWaistAdjust();
    // The constraint frame: the local matrix with the waist lowering taken off.
    ZeMatrix frame = getLocalMatrix();
    frame.m[3][1] -= mWaistAdjust;
    for (u32 j = 0; j < mJointNum; ++j) {
        // Types outside 3-40 have no solver.
        if (u32(mpJoint[j].mType) - 3u <= 37u)
            solveJoint(frame, mpJoint[j]);
        if (mpJoint[j].mAttr & Joint::AttrRotInverse)
            applyRotInverse(mpJoint[j]);
    }
    crossFade();
    mpJoint[0].mTrans.y -= mWaistAdjust;
}

// Once per update. The target lowering grows with the ground's slope (1 less the plane normal's height)
// through the ease curve; the waist moves towards it by the speed per update, whatever the frame time.
void uModel::updateWaistAdjust() {
    f32 slope = 1.0f - mBasePlane.y;
    if (slope < 0.0f)
        slope = 0.0f;
    const f32 target = evalEaseCurve(mWaistAdjustCurve, slope) * mWaistAdjustFactor - mWaistOffset;
    if (mWaistAdjust < target) {
        mWaistAdjust += mWaistAdjustSpeed;
        if (mWaistAdjust > target)
            mWaistAdjust = target;
    } else if (mWaistAdjust > target) {
        mWaistAdjust -= mWaistAdjustSpeed;
        if (mWaistAdjust < target)
            mWaistAdjust = target;
    }
}

void uModel::applyRotInverse(Joint& joint) const {
    // A joint without a parent has nothing to cancel.
    if (joint.mParent >= mJointNum)
        return;
    const ZeQuaternion& r = mpJoint[joint.mParent].mQuat;
    const f32 norm = dot(r, r);
    if (!(norm > 0.0f))
        return;
    const ZeQuaternion q = joint.mQuat;
    ZeQuaternion d = ZeQuaternion(-r.x / norm, -r.y / norm, -r.z / norm, r.w / norm) * q;
    if (dot(q, d) < 0.0f)
        d = ZeQuaternion(-d.x, -d.y, -d.z, -d.w);
    const f32 w = mRotInverseWeight;
    joint.mQuat = normalize(ZeQuaternion(q.x + (d.x - q.x) * w, q.y + (d.y - q.y) * w, q.z + (d.z - q.z) * w,
                                         q.w + (d.w - q.w) * w));
}

void uModel::crossFade() {
    enum { Rot, Trans, Scale };
    // Only layers still fading in take part; most frames have none.
    u32 active[kMotionMax], activeNum = 0;
    for (u32 k = 0; k < mBlendNum; ++k) {
        if (mMotion[k].mInterCount != 0.0f && mMotion[k].mpWork)
            active[activeNum++] = k;
    }
    if (activeNum == 0)
        return;
    for (u32 j = 0; j < mJointNum; ++j) {
        f32 weight[kMotionMax][3];
        for (u32 a = 0; a < activeNum; ++a) {
            const u32 k = active[a];
            const Motion& layer = mMotion[k];
            const JointWork& work = layer.mpWork[j];
            const f32 own[3] = {k == 0 ? 1.0f : work.mRotCursor.mWeight * layer.mBlend,
                                k == 0 ? 1.0f : work.mTransCursor.mWeight * layer.mBlend,
                                k == 0 ? 1.0f : work.mScaleCursor.mWeight * layer.mBlend};
            for (u32 c = 0; c < 3; ++c) {
                weight[a][c] = own[c];
                for (u32 earlier = 0; earlier < a; ++earlier)
                    weight[earlier][c] *= 1.0f - own[c];
            }
        }
        Joint& joint = mpJoint[j];
        ZeQuaternion q = joint.mQuat;
        ZeVector3 t = joint.mTrans, s = joint.mScale;
        for (u32 a = 0; a < activeNum; ++a) {
            const Motion& layer = mMotion[active[a]];
            const JointWork& work = layer.mpWork[j];
            const f32 wR = weight[a][Rot] * layer.mInterWeight;
            const f32 wT = weight[a][Trans] * layer.mInterWeight;
            const f32 wS = weight[a][Scale] * layer.mInterWeight;
            if (wR > 0.0f) {
                ZeQuaternion c = work.mQuat;
                if (dot(q, c) < 0.0f)
                    c = ZeQuaternion(-c.x, -c.y, -c.z, -c.w);
                q = normalize(ZeQuaternion(q.x + (c.x - q.x) * wR, q.y + (c.y - q.y) * wR,
                                           q.z + (c.z - q.z) * wR, q.w + (c.w - q.w) * wR));
            }
            if (wT > 0.0f)
                t = t + (work.mTrans - t) * wT;
            if (wS > 0.0f)
                s = s + (work.mScale - s) * wS;
        }
        joint.mQuat = q;
        joint.mTrans = t;
        joint.mScale = s;
    }
}
