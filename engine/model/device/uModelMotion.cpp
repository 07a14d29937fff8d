// The model unit's motion layers: starting, binding, the pose with root motion, and the clock.
#include "rModel.h"
#include "uModel.h"

#include <cmath>

namespace {

// Directions shorter than this are not divided by their length, which keeps a joint lying on its
// anchor from giving huge or infinite components.
constexpr f32 kDirEpsilon = 1.1920929e-7f;
// The pose pass indexes its arrays directly by joint, so a model's joint count has to stay within
// this number.
constexpr u32 kPoseMax = 256;

const ZeQuaternion kIdentity = ZeQuaternion::identity();

/// The joints' local poses of one layer's pass, left unset: the pass writes each joint's entry before it
/// reads it.
struct PoseArrays {
    PoseArrays() {}

    // An anonymous union does not construct its member by itself, so 256 quaternions and vectors
    // are not initialised on each evaluation. Such members can also delete the default
    // constructor, which is why the empty one above is written out.
    union {
        ZeQuaternion mQuat[kPoseMax];
    };
    union {
        ZeVector3 mTrans[kPoseMax];
    };
};

/// `a` towards `b` by `w` (b negated on the far side), normalised.
ZeQuaternion nlerp(const ZeQuaternion& a, ZeQuaternion b, f32 w) {
    // A quaternion and its negative are the same rotation. Flipping b when the dot product is
    // negative makes the blend take the shorter way round.
    if (dot(a, b) < 0.0f)
        b = ZeQuaternion(-b.x, -b.y, -b.z, -b.w);
    return normalize(ZeQuaternion(a.x + (b.x - a.x) * w, a.y + (b.y - a.y) * w, a.z + (b.z - a.z) * w,
                                  a.w + (b.w - a.w) * w));
}

/// The inverse rotation; zero for a zero quaternion.
ZeQuaternion inverse(const ZeQuaternion& q) {
    const f32 norm = dot(q, q);
    // Dividing the conjugate by the squared norm also inverts quaternions that are not of unit
    // length. The zero test keeps that division from producing NaN.
    if (norm == 0.0f)
        return ZeQuaternion(0.0f, 0.0f, 0.0f, 0.0f);
    return ZeQuaternion(-q.x / norm, -q.y / norm, -q.z / norm, q.w / norm);
}

/// The flag bits of the first entry whose span end exceeds `frame`; 0 when none.
u32 sequenceAt(const rMotionList::SequenceEntry* entries, u32 num, u32 frame) {
    // Entries store lengths, not positions, so the end is summed up. With lengths 10 and 5, frame
    // 9 gives the first entry, frame 10 the second and frame 15 gives 0. A null table also gives
    // 0.
    u32 end = 0;
    for (u32 i = 0; entries && i < num; ++i) {
        end += entries[i].mLength;
        if (end > frame)
            return entries[i].mFlags;
    }
    return 0;
}

/// The OR of the flag bits over the entries spanning [lo, hi].
u32 sequenceOver(const rMotionList::SequenceEntry* entries, u32 num, s64 lo, s64 hi) {
    // With lengths 10, 5 and 20 and the range 8 to 12, the ends 10 and 15 both exceed 8, so two
    // entries are merged, and the walk stops at 15 because it exceeds 12. The signed 64-bit end
    // compares correctly with a negative bound during backward play.
    u32 word = 0;
    s64 end = 0;
    for (u32 i = 0; entries && i < num; ++i) {
        end += entries[i].mLength;
        if (end > lo)
            word |= entries[i].mFlags;
        if (end > hi)
            break;
    }
    return word;
}

/// The chain members a reach-chain type marks: the types written to joints n+1, n+2 and n+3 (0 = none).
struct ChainRow {
    u8 mMember[3];
};

// A zero first member tells bindMotion that the type starts no chain. Type 11, for example, marks
// n+1 and n+2 with 2 and n+3 with 19, while type 15 puts 20 on n+3, which makes that joint a
// direction joint in the pose pass.
ChainRow chainRow(u32 type) {
    if (type == 3 || type == 4)
        return {{2, 19, 2}};
    if ((type >= 7 && type <= 10) || (type >= 29 && type <= 34))
        return {{2, 19, 0}};
    if (type == 5 || type == 6 || type == 17 || type == 18 || type == 21 || type == 22)
        return {{2, 20, 0}};
    if (type >= 11 && type <= 14)
        return {{2, 2, 19}};
    if (type == 15 || type == 16)
        return {{2, 2, 20}};
    return {{0, 0, 0}};
}

// These are the types for which chainRow marks a member with 20. The two lists must stay in step,
// or a direction joint would be measured from the wrong anchor.
bool isChainStart(u32 type) {
    return type == 5 || type == 6 || (type >= 15 && type <= 18) || type == 21 || type == 22;
}

// For a joint of this type the pose pass turns mTrans into a unit direction from the anchor and
// keeps the distance in mLength. solveReachIK multiplies the two again to get its target.
constexpr u32 kTypeDirection = 20;

/// The integer part of a frame, kept within 32 bits (0 for NaN).
s64 wholePart(f32 frame) {
    // The negated comparison is also true for NaN, which then yields 0. The limits matter because
    // converting an out-of-range float to an integer is undefined. The conversion drops the
    // fraction towards zero, so -0.5 becomes 0.
    if (!(frame > -2147483648.0f))
        return frame != frame ? 0 : -2147483648LL;
    return frame < 2147483648.0f ? s64(frame) : 2147483648LL;
}

/// The frame a layer's tracks are sampled at.
f32 sampleFrame(const uModel::Motion& layer) {
    // Rounding happens on the sampled value and not on mFrame, so slow playback still gathers its
    // fractions and reaches the next frame.
    return (layer.mAttr & uModel::Motion::AttrWholeFrames) ? std::floor(layer.mFrame) : layer.mFrame;
}

}  // namespace

// Mirrors across the plane x = 0: the x translation changes sign, and so do the turns about y and
// z, while the turn about x stays. Either pointer may be null to leave that part alone.
void uModel::mirrorTransform(ZeVector3* trans, ZeQuaternion* rot) {
    if (trans)
        trans->x = -trans->x;
    if (rot) {
        ZeVector3 angles = quatToMatrix(*rot).getEulerZYX();
        angles.y = -angles.y;
        angles.z = -angles.z;
        ZeMatrix rotation = ZeMatrix::identity();
        rotation.setRotationZYX(angles);
        *rot = matrixToQuat(rotation);
    }
}

// Records the request and leaves the tracks unbound; updateMotion binds them when it sees
// StateRestart, after saving the old pose. A false result for an unknown motion still leaves the
// layer changed: it holds the new number, with frame 0 and a length of 0.
bool uModel::setMotion(u32 layer, u32 number, f32 interFrame, f32 startFrame, f32 speed, u32 attr) {
    if (layer >= kMotionMax)
        return false;
    Motion& m = mMotion[layer];
    m.mInterFrame = interFrame;
    // Layer 0 without a motion has no earlier pose to fade from, so its fade is over at once. In
    // the other cases the weight starts at 1 and advanceMotion brings it down to 0.
    const bool fade = layer != 0 || m.mMotionNo != kNoMotion;
    m.mInterCount = fade ? interFrame : 0.0f;
    m.mInterWeight = fade ? 1.0f : 0.0f;
    m.mMotionNo = u16(number);
    m.mSpeed = speed;
    m.mAttr = u16(attr);
    // Plain assignment also clears the end bits left by the previous motion, so they cannot be
    // taken for the end of the new one.
    m.mState = Motion::StateRestart;
    m.mBlend = 1.0f;
    m.mLoopFrame = 0.0f;
    const rMotionList::Motion* motion = findMotion(m.mMotionNo);
    if (!motion) {
        m.mAttr &= u16(~Motion::AttrScale);
        m.mSequence[0] = m.mSequence[1] = 0;
        m.mFrameMax = 0.0f;
        m.mFrame = 0.0f;
        return false;
    }
    const f32 frameMax = f32(motion->getFrameNum());
    m.mFrameMax = frameMax;
    // The upper limit is applied first, so a motion of zero frames gives -1 here and is then
    // raised to 0. With 30 frames a start of 45 becomes 29. The negated test below also turns NaN
    // into 0.
    if (startFrame >= frameMax)
        startFrame = frameMax - 1.0f;
    if (!(startFrame >= 0.0f))
        startFrame = 0.0f;
    m.mFrame = startFrame;
    // A loop frame not below the frame count would never end the wrap: such a motion does not loop.
    if (motion->getLoopFrame() < 0 || f32(motion->getLoopFrame()) >= frameMax)
        m.mAttr |= Motion::AttrNoLoop;
    // The flags of the start frame are filled in here so that they can be read before the next
    // update. The restart clears the tables and bindMotion sets them again, but mSequence keeps
    // its value.
    for (u32 t = 0; t < rMotionList::kSequenceNum; ++t) {
        m.mpSequenceTable[t] = motion->mpSequence[t];
        m.mSequenceEntryNum[t] = motion->mpHeader->mSequence[t].mEntryNum;
        m.mSequence[t] = sequenceAt(m.mpSequenceTable[t], m.mSequenceEntryNum[t], u32(startFrame));
    }
    return true;
}

// Once per update: layers flagged for restart first copy the current joint pose into their work buffer
// (the cross-fade source) and rebind their tracks; then the pose is evaluated and the clocks advance.
void uModel::updateMotion() {
    if (!mpModel)
        return;
    for (u32 k = 0; k < mBlendNum; ++k) {
        Motion& m = mMotion[k];
        if (!(m.mState & Motion::StateRestart))
            continue;
        // Clearing the bit first makes the restart happen once per setMotion call.
        m.mState &= u16(~Motion::StateRestart);
        JointWork* work = m.mpWork;
        // The joints still hold the last update's blended pose here, so this copy must come before
        // evalMotionPose. It is also made when the layer's new motion is kNoMotion.
        if (work) {
            for (u32 j = 0; j < mJointNum; ++j) {
                work[j].mQuat = mpJoint[j].mQuat;
                work[j].mTrans = mpJoint[j].mTrans;
                work[j].mScale = mpJoint[j].mScale;
            }
            if (mJointNum > 0)
                work[0].mTrans.y += mWaistAdjust;
        }
        if (m.mMotionNo == kNoMotion)
            continue;
        m.mNullTrans = m.mPrevTrans = m.mBaseTrans = ZeVector3();
        m.mNullQuat = m.mPrevQuat = m.mBaseQuat = kIdentity;
        // A joint that has no track in the new motion must not go on sampling the old one; with no
        // track the pose pass falls back to the bind pose.
        m.mNullTransCursor.unbind();
        m.mNullQuatCursor.unbind();
        for (u32 j = 0; work && j < mJointNum; ++j) {
            work[j].mRotCursor.unbind();
            work[j].mTransCursor.unbind();
            work[j].mScaleCursor.unbind();
        }
        // bindMotion returns early when the motion is not found. Null tables make the sequence
        // lookups give 0 instead of reading the old motion's entries.
        for (u32 t = 0; t < rMotionList::kSequenceNum; ++t) {
            m.mpSequenceTable[t] = nullptr;
            m.mSequenceEntryNum[t] = 0;
        }
        bindMotion(m.mMotionNo, k);
    }
    // The pose is taken before the clock moves, so a new motion shows its start frame first.
    // advanceMotion then adjusts the previous root for a wrap, ready for the next evaluation.
    evalMotionPose();
    advanceMotion();
}

// Called on a layer's restart. A joint type of 2 in a track keeps the joint's own type; reach-chain types
// also mark the next joints of the chain and give them the chain's translation weight.
void uModel::bindMotion(u32 number, u32 layer) {
    const rMotionList::Motion* motion = findMotion(number);
    if (!motion || layer >= kMotionMax)
        return;
    Motion& m = mMotion[layer];
    const f32 frameMax = f32(motion->getFrameNum());
    m.mFrameMax = frameMax;
    for (u32 t = 0; t < rMotionList::kSequenceNum; ++t) {
        m.mpSequenceTable[t] = motion->mpSequence[t];
        m.mSequenceEntryNum[t] = motion->mpHeader->mSequence[t].mEntryNum;
    }
    const s32 loopFrame = motion->getLoopFrame();
    // With 60 frames a loop frame of 20 is kept and loops over 40 frames, while 60 or a negative
    // value sets AttrNoLoop.
    if (loopFrame < 0 || f32(loopFrame) >= frameMax) {
        m.mAttr |= Motion::AttrNoLoop;
        m.mLoopFrame = 0.0f;
    } else {
        m.mLoopFrame = f32(loopFrame);
    }

    // Bind each track to its joint's cursor, or to the layer's root cursors.
    JointWork* work = m.mpWork;
    for (u32 i = 0; i < motion->getTrackNum(); ++i) {
        const MotionTrack& track = motion->mpTracks[i];
        const rMotion::Track& record = *track.mpRecord;
        const u32 n = record.mJointNo;
        const u32 j = mpJointMap[n];
        // The map turns a joint number into an index, and an index not below the joint count means
        // the model lacks that joint. Root tracks are bound even then.
        const bool exists = work && j < mJointNum;
        switch (record.mUsage) {
        case rMotion::UsageRotation:
            if (exists)
                work[j].mRotCursor.bind(track, record.mWeight);
            break;
        case rMotion::UsageTranslation:
            if (exists)
                work[j].mTransCursor.bind(track, record.mWeight);
            break;
        case rMotion::UsageScale:
            if (exists) {
                work[j].mScaleCursor.bind(track, record.mWeight);
                m.mAttr |= Motion::AttrScale;
            }
            break;
        case rMotion::UsageRootRotation:
            m.mNullQuatCursor.bind(track, record.mWeight);
            break;
        case rMotion::UsageRootTranslation:
            m.mNullTransCursor.bind(track, record.mWeight);
            break;
        default:
            break;
        }
        if (!exists)
            continue;
        Joint& joint = mpJoint[j];
        // The meaning of mTrans depends on the type, for example a position or a unit direction. A
        // type change therefore resets it to the rest offset instead of carrying over the old
        // value.
        if (record.mJointType != 2 && record.mJointType != joint.mType) {
            joint.mType = record.mJointType;
            joint.mTrans = joint.mOffset;
        }
        const ChainRow row = chainRow(joint.mType);
        if (row.mMember[0] == 0)
            continue;
        // A chain is solved as a whole, so its rotation and translation blend with one weight.
        // This step repeats for each track of the joint, so a translation track bound after the
        // rotation track still passes its weight on.
        const f32 weight = work[j].mTransCursor.mWeight;
        work[j].mRotCursor.mWeight = weight;
        work[j].mTransCursor.mWeight = weight;
        for (u32 step = 0; step < 3; ++step) {
            // Members are found by joint number, not by index, and the mask wraps the number
            // within 256 as findChain does. A member the model lacks is skipped.
            const u32 member = mpJointMap[(n + 1 + step) & 0xFF];
            if (row.mMember[step] == 0 || member >= mJointNum)
                continue;
            mpJoint[member].mType = row.mMember[step];
            work[member].mRotCursor.mWeight = weight;
            work[member].mTransCursor.mWeight = weight;
        }
    }

    // The root reference the first root delta is taken from.
    const f32* baseTrans = motion->mpHeader->mBaseTrans;
    const f32* baseRot = motion->mpHeader->mBaseRot;
    // The base transform is also what advanceMotion takes off or adds to the previous root on a
    // wrap. AttrNoBaseTrans drops its translation but keeps its rotation.
    m.mBaseTrans = (m.mAttr & Motion::AttrNoBaseTrans) ? ZeVector3()
                                                       : ZeVector3(baseTrans[0], baseTrans[1], baseTrans[2]);
    m.mBaseQuat = ZeQuaternion(baseRot[0], baseRot[1], baseRot[2], baseRot[3]);

    if (m.mAttr & Motion::AttrRootFromPrev) {
        // Samples the root one step before the start, so the first update already moves the unit.
        // At frame 10 with speed 1 and a delta of 1 the reference is frame 9; at or before frame 0
        // it is the origin.
        const f32 back = m.mFrame - m.mSpeed * getDeltaTime();
        if (back <= 0.0f) {
            m.mPrevTrans = ZeVector3();
            m.mPrevQuat = kIdentity;
        } else {
            rMotion::evalVectorTrack(gZeVectorZero, m.mNullTransCursor, m.mPrevTrans, back, frameMax);
            rMotion::evalRotationTrack(m.mNullQuatCursor, m.mPrevQuat, back, frameMax);
        }
    } else if (m.mAttr & Motion::AttrRootFromZero) {
        // With the origin as reference, the first delta contains the whole root transform reached
        // at the start frame.
        m.mPrevTrans = ZeVector3();
        m.mPrevQuat = kIdentity;
    } else {
        // The reference is the start frame itself, so the unit does not jump when a motion starts
        // in the middle.
        rMotion::evalVectorTrack(gZeVectorZero, m.mNullTransCursor, m.mPrevTrans, m.mFrame, frameMax);
        rMotion::evalRotationTrack(m.mNullQuatCursor, m.mPrevQuat, m.mFrame, frameMax);
        // On the last frame the root reference also takes the frame's fraction of the base transform.
        if (m.mFrame + 1.0f >= frameMax) {
            // evalMotionPose adds the same share, and both must agree or the first delta would
            // contain it as a jump. At frame 29.25 of 30 the share is a quarter of the base
            // transform.
            const f32 u = m.mFrame - std::floor(m.mFrame);
            m.mPrevTrans = m.mPrevTrans + m.mBaseTrans * u;
            m.mPrevQuat = slerp(kIdentity, m.mBaseQuat, u) * m.mPrevQuat;
        }
    }
    // The pose pass subtracts this reference from an already mirrored root, so both have to be in
    // mirrored form.
    if (m.mAttr & Motion::AttrMirror) {
        mirrorTransform(&m.mBaseTrans, &m.mBaseQuat);
        mirrorTransform(&m.mPrevTrans, &m.mPrevQuat);
    }
}

// Works in two passes over the layers. The first blends the root motion and moves the unit; the
// second blends the joints. The order matters because direction joints are measured in world space
// from the unit's new position and rotation.
void uModel::evalMotionPose() {
    ZeVector3 rootTrans;
    ZeQuaternion rootQuat = kIdentity;
    for (u32 k = 0; k < mBlendNum; ++k) {
        Motion& m = mMotion[k];
        if (m.mMotionNo == kNoMotion)
            continue;
        const f32 frameMax = m.mFrameMax;
        // A motion that does not loop stops on its last frame, 29 of 30, while a looping one may
        // run on through the stretch between the last frame and the wrap, up to 29.999.
        if (m.mAttr & (Motion::AttrNoLoop | Motion::AttrAbsoluteRoot))
            m.mFrame = m.mFrame < frameMax - 1.0f ? m.mFrame : frameMax - 1.0f;
        else if (m.mFrame >= frameMax)
            m.mFrame = frameMax - 0.001f;
        // With zero frames the limits above give a negative frame, which is raised to 0 here.
        if (!(m.mFrame >= 0.0f))
            m.mFrame = 0.0f;
        const f32 f = sampleFrame(m);
        rMotion::evalVectorTrack(gZeVectorZero, m.mNullTransCursor, m.mNullTrans, f, frameMax);
        rMotion::evalRotationTrack(m.mNullQuatCursor, m.mNullQuat, f, frameMax);
        if (m.mAttr & Motion::AttrMirror)
            mirrorTransform(&m.mNullTrans, &m.mNullQuat);
        ZeVector3 trans = m.mNullTrans;
        ZeQuaternion quat = m.mNullQuat;
        if (f + 1.0f >= frameMax) {
            const f32 u = f - std::floor(f);
            trans = trans + m.mBaseTrans * u;
            quat = slerp(kIdentity, m.mBaseQuat, u) * quat;
        }
        if (!(m.mAttr & Motion::AttrNoRoot)) {
            const f32 wT = m.mNullTransCursor.mWeight * m.mBlend;
            const f32 wR = m.mNullQuatCursor.mWeight * m.mBlend;
            ZeVector3 layerTrans;
            ZeQuaternion layerQuat;
            if (m.mAttr & Motion::AttrAbsoluteRoot) {
                layerTrans = trans;
                layerQuat = quat;
            } else {
                // The step since the last evaluation is taken out of the root track's current
                // facing and put into the unit's, so the motion carries the unit along whichever
                // way it is turned.
                layerTrans = transformVector(trans - m.mPrevTrans, quatToMatrix(inverse(quat) * getQuat()));
                layerQuat = quat * inverse(m.mPrevQuat);
            }
            // Layer 0 sets the root outright and ignores its weights; higher layers pull the
            // result towards their own. If layer 0 gives no root, they blend from no movement.
            if (k == 0) {
                rootTrans = layerTrans;
                rootQuat = layerQuat;
            } else {
                rootTrans = rootTrans + (layerTrans - rootTrans) * wT;
                rootQuat = nlerp(rootQuat, layerQuat, wR);
            }
        }
        // Stored even with AttrNoRoot, so the reference keeps following the motion and no large
        // delta builds up while the root is ignored.
        m.mPrevTrans = trans;
        m.mPrevQuat = quat;
    }

    // Layer 0 alone decides how the blended root is applied: as a position that replaces the old
    // one, or as a step multiplied by the unit's scale.
    const u16 baseAttr = mMotion[0].mAttr;
    if (baseAttr & Motion::AttrAbsoluteRoot) {
        setPos(rootTrans);
    } else {
        const ZeVector3& scale = getScale();
        setPos(getPos() + ZeVector3(rootTrans.x * scale.x, rootTrans.y * scale.y, rootTrans.z * scale.z));
    }
    // Normalising after the product keeps rounding errors from building up over many updates.
    setQuat((baseAttr & Motion::AttrSetRotation) ? rootQuat : normalize(rootQuat * getQuat()));
    if ((baseAttr & Motion::AttrRootOnly) || !mpModel || mJointNum == 0)
        return;

    ZeMatrix world = quatToMatrix(getQuat());
    world.setRow(3, getPos(), 1.0f);
    const ZeMatrix* bind = mpModel->getLocalMatrices();
    PoseArrays pose;
    ZeQuaternion* localQuat = pose.mQuat;
    ZeVector3* localTrans = pose.mTrans;
    for (u32 k = 0; k < mBlendNum; ++k) {
        const Motion& m = mMotion[k];
        if (m.mMotionNo == kNoMotion || !m.mpWork)
            continue;
        const f32 f = sampleFrame(m);
        const f32 frameMax = m.mFrameMax;
        const bool mirror = (m.mAttr & Motion::AttrMirror) != 0;
        // A direction joint before any chain joint of the layer reaches from the unit's position.
        ZeVector3 anchor = world.translation();
        for (u32 j = 0; j < mJointNum; ++j) {
            // The pass is the frame's first look at the joints and work entries: fetch them ahead.
            constexpr u32 kAhead = 2;
            // Prefetching is a hint and changes no result. The test keeps the fetched addresses
            // inside both arrays.
            if (j + kAhead < mJointNum) {
                const char* joint = reinterpret_cast<const char*>(&mpJoint[j + kAhead]);
                const char* work = reinterpret_cast<const char*>(&m.mpWork[j + kAhead]);
                for (u32 line = 0; line < sizeof(Joint); line += 64)
                    __builtin_prefetch(joint + line);
                for (u32 line = 0; line < sizeof(JointWork); line += 64)
                    __builtin_prefetch(work + line);
            }
            Joint& joint = mpJoint[j];
            // A driven joint keeps its present pose but still fills the local arrays, because a
            // later joint's walk to its parents reads them.
            if (joint.mAttr & Joint::AttrDriven) {
                localQuat[j] = joint.mQuat;
                localTrans[j] = joint.mTrans;
                continue;
            }
            // A mirrored joint plays its partner's tracks, and the result is reflected below. A
            // joint without a partner keeps its own tracks, unreflected.
            JointWork& e = m.mpWork[mirror && joint.mSymmetry != kNoJoint ? joint.mSymmetry : j];
            ZeQuaternion q;
            ZeVector3 t, s;
            const bool rotTrack = e.mRotCursor.mpTrack != nullptr;
            const bool transTrack = e.mTransCursor.mpTrack != nullptr;
            if (rotTrack)
                rMotion::evalRotationTrack(e.mRotCursor, q, f, frameMax);
            else
                q = matrixToQuat(bind[j]);
            // joint.mTrans goes in as the base value. For layer 0 it is what the last update or a
            // type change left; for a higher layer it is the blend of the layers below.
            if (transTrack)
                rMotion::evalVectorTrack(joint.mTrans, e.mTransCursor, t, f, frameMax);
            else
                t = joint.mOffset;
            if (e.mScaleCursor.mpTrack)
                rMotion::evalVectorTrack(ZeVector3(1.0f, 1.0f, 1.0f), e.mScaleCursor, s, f, frameMax);
            else
                s = ZeVector3(1.0f, 1.0f, 1.0f);
            // Parts without a track come from this joint's own bind pose, which is already on the
            // right side, so they are not reflected.
            if (mirror && joint.mSymmetry != kNoJoint)
                mirrorTransform(transTrack ? &t : nullptr, rotTrack ? &q : nullptr);
            // Saved before a direction joint's t is replaced below, since the walk up the parents
            // needs positions.
            localQuat[j] = q;
            localTrans[j] = t;

            const bool isDirection = joint.mType == kTypeDirection;
            f32 len = 0.0f;
            if (isChainStart(joint.mType)) {
                // The joint's own pose is left out, so the anchor is the position of the chain
                // start's parent, the point solveReachIK measures from. Lower indices are already
                // filled in for this layer, which makes the walk valid.
                ZeMatrix chain = ZeMatrix::identity();
                // Parents come before their children; the walk stops at anything else.
                for (u32 a = joint.mParent, below = j; a < below; below = a, a = mpJoint[a].mParent) {
                    ZeMatrix parentLocal = quatToMatrix(localQuat[a]);
                    parentLocal.setRow(3, localTrans[a], 1.0f);
                    chain = chain * parentLocal;
                }
                anchor = transformPoint(chain.translation(), world);
            } else if (isDirection) {
                ZeVector3 dir = transformPoint(t, world) - anchor;
                // Direction and distance are kept apart so that layers blend them separately. An
                // offset of (0, 3, 4) from the anchor gives the length 5 and the direction (0,
                // 0.6, 0.8).
                len = length(dir);
                if (len >= kDirEpsilon)
                    dir = dir * (1.0f / len);
                t = dir;
            }

            // Layer 0 overwrites the joint. If it has no motion or no work buffer, higher layers
            // blend onto the pose left by the last update.
            if (k == 0) {
                joint.mQuat = q;
                joint.mTrans = t;
                joint.mScale = s;
                if (isDirection)
                    joint.mLength = len;
                continue;
            }
            const f32 wR = e.mRotCursor.mWeight * m.mBlend;
            const f32 wT = e.mTransCursor.mWeight * m.mBlend;
            const f32 wS = e.mScaleCursor.mWeight * m.mBlend;
            // With a length of 10 so far, 20 in this layer and a weight of 0.25, the result is
            // 12.5.
            if (isDirection)
                joint.mLength = joint.mLength * (1.0f - wT) + len * wT;
            joint.mQuat = nlerp(joint.mQuat, q, wR);
            joint.mScale = joint.mScale + (s - joint.mScale) * wS;
            joint.mTrans = joint.mTrans + (t - joint.mTrans) * wT;
            if (isDirection) {
                // A mix of two unit vectors is shorter than 1, about 0.71 halfway between
                // perpendicular ones, and would shorten the reach if it were not normalised again.
                const f32 dirLength = length(joint.mTrans);
                if (dirLength >= kDirEpsilon)
                    joint.mTrans = joint.mTrans * (1.0f / dirLength);
            }
        }
    }
}

void uModel::advanceMotion() {
    for (u32 k = 0; k < mBlendNum; ++k) {
        Motion& m = mMotion[k];
        const f32 step = m.mSpeed * getDeltaTime();
        if (m.mInterCount > 0.0f) {
            // The fade counts down in delta time, independent of the motion's speed. With 3 left
            // of 12 the curve is read at 0.25; a fade length of 0 skips the division.
            m.mInterCount = m.mInterCount - getDeltaTime() > 0.0f ? m.mInterCount - getDeltaTime() : 0.0f;
            m.mInterWeight =
                m.mInterFrame != 0.0f ? evalEaseCurve(m.mInterCurve, m.mInterCount / m.mInterFrame) : 0.0f;
        }
        if (m.mInterCount <= 0.0f)
            m.mInterWeight = 0.0f;
        if (m.mMotionNo == kNoMotion) {
            // An empty layer reports both end states, so code waiting for the end of its motion
            // does not wait forever.
            m.mState |= Motion::StateEndNear | Motion::StateEndPassed;
            continue;
        }
        const bool hold = (m.mAttr & Motion::AttrHold) != 0;
        if (!hold)
            m.mFrame += step;
        const f32 frameMax = m.mFrameMax;
        const f32 loopSpan = frameMax - m.mLoopFrame;
        // A loop that would not move the frame back plays as the end of the motion.
        const bool loops = !(m.mAttr & Motion::AttrNoLoop) && loopSpan > 0.0f;
        // Writes the bit both ways, so an end state lasts for one update unless its condition
        // still holds. StateEndPassed tells of the step just made, StateEndNear of the one to
        // come.
        auto setState = [&m](u16 bit, bool on) { m.mState = on ? m.mState | bit : m.mState & u16(~bit); };
        if (step >= 0.0f) {
            if (!loops) {
                const f32 last = frameMax - 1.0f;
                // With 30 frames and a step of 1, frame 28.5 is near the end because 29.5 lies
                // beyond frame 29.
                setState(Motion::StateEndNear, m.mFrame + step > last);
                setState(Motion::StateEndPassed, m.mFrame > last);
                if (m.mFrame > last)
                    m.mFrame = last > 0.0f ? last : 0.0f;
            } else {
                // Has to be tested before the wrap brings the frame back below the end.
                setState(Motion::StateEndPassed, m.mFrame >= frameMax);
                // A loop and not a single subtraction, because one step can be longer than the
                // loop span. With 60 frames and a span of 40, frame 61 becomes 21.
                while (m.mFrame >= frameMax) {
                    m.mFrame -= loopSpan;
                    // The root track starts over after a wrap, so the reference moves back by one
                    // base transform. With a base of 100, a previous x of 95 becomes -5, and a new
                    // x of 2 gives a step of 7 instead of -93.
                    m.mPrevTrans = m.mPrevTrans - m.mBaseTrans;
                    m.mPrevQuat = inverse(m.mBaseQuat) * m.mPrevQuat;
                }
                setState(Motion::StateEndNear, m.mFrame + step >= frameMax);
            }
        } else if (!loops) {
            setState(Motion::StateEndNear, m.mFrame + step < 0.0f);
            setState(Motion::StateEndPassed, m.mFrame < 0.0f);
            if (m.mFrame < 0.0f)
                m.mFrame = 0.0f;
        } else {
            setState(Motion::StateEndPassed, m.mFrame < 0.0f);
            // Backward play wraps the other way: with a span of 40, frame -1 becomes 39, and the
            // reference gains a base transform.
            while (m.mFrame < 0.0f) {
                m.mFrame += loopSpan;
                m.mPrevTrans = m.mPrevTrans + m.mBaseTrans;
                m.mPrevQuat = m.mBaseQuat * m.mPrevQuat;
            }
            setState(Motion::StateEndNear, m.mFrame + step < 0.0f);
        }
        // A motion of a single frame has nothing left to play, so it counts as near its end
        // whatever the step.
        if (frameMax == 1.0f)
            m.mState |= Motion::StateEndNear;
        // A held layer leaves here, so its current and previous sequence flags stay as they were.
        if (hold)
            continue;
        m.mPrevSequence[0] = m.mSequence[0];
        m.mPrevSequence[1] = m.mSequence[1];
        const s64 a = wholePart(m.mFrame);
        // The small amount taken off leaves the frame the next step lands on to the next update.
        // From frame 4 with a step of 2 the range is 4 to 5, so flags on skipped frames are still
        // seen.
        const s64 b = wholePart(m.mFrame + step - 0.00001f);
        // In backward play the second frame is the smaller one, and sequenceOver needs its bounds
        // in rising order.
        const s64 lo = a < b ? a : b;
        const s64 hi = a < b ? b : a;
        for (u32 t = 0; t < rMotionList::kSequenceNum; ++t)
            m.mSequence[t] = sequenceOver(m.mpSequenceTable[t], m.mSequenceEntryNum[t], lo, hi);
    }
}
