/*
 * Plays a facial animation on a model's joints: the pattern supplies joint values and the
 * animation's tracks supply their weights. Each frame move drops a model that is no longer usable,
 * matches slots and cursors to the loaded data, writes the pattern, turns the eyes, updates the
 * model's world matrix and only then steps the frame. Work slots keep the base values that later
 * tracks measure their targets from, and key cursors hold each track's current key for evaluation.
 * A pattern must be set before an animation, because setAnimation ignores the call otherwise.
 */
#include "uFacial.h"

#include "ZeMatrix.h"
#include "ZeProperty.h"
#include "rFacialAnimation.h"
#include "rFacialPattern.h"
#include "uModel.h"

#include <cmath>
#include <cstring>
#include <new>

ZE_CLASS_DEFINE_ALIGNED(uFacial, cUnit, Unit, 32)

namespace {

constexpr u16 kAnimationInUse = 0x20;
// A track whose weight is below this counts as idle, and applyPattern skips its whole pass over
// the entries.
constexpr f32 kWeightEpsilon = 1e-9f;

ZeQuaternion quatAt(const f32* v) { return {v[0], v[1], v[2], v[3]}; }
ZeVector3 vectorAt(const f32* v) { return {v[0], v[1], v[2]}; }

/// The base value sign-matched to the joint's current rotation, normalised.
ZeQuaternion matchedBase(const ZeQuaternion& base, const ZeQuaternion& current) {
    // q and -q are the same rotation, so the base takes the sign nearer the current value: base
    // (0, 0, 0, -1) against current (0, 0, 0, 1) gives a dot product of -1 and the result (0, 0,
    // 0, 1).
    const f32 sign = dot(base, current) < 0.0f ? -1.0f : 1.0f;
    return normalize(ZeQuaternion(base.x * sign, base.y * sign, base.z * sign, base.w * sign));
}

/// Row-vector rotations: a positive angle about x turns +y toward +z, about y turns +z toward +x.
ZeMatrix rotationX(f32 angle) {
    const f32 c = std::cos(angle), s = std::sin(angle);
    ZeMatrix m = ZeMatrix::identity();
    m.m[1][1] = c;
    m.m[1][2] = s;
    m.m[2][1] = -s;
    m.m[2][2] = c;
    return m;
}

ZeMatrix rotationY(f32 angle) {
    const f32 c = std::cos(angle), s = std::sin(angle);
    ZeMatrix m = ZeMatrix::identity();
    m.m[0][0] = c;
    // The sines have the opposite signs to those in rotationX because this turn runs from z to x:
    // at a quarter turn row 2 becomes (1, 0, 0).
    m.m[0][2] = -s;
    m.m[2][0] = s;
    m.m[2][2] = c;
    return m;
}

}  // namespace

uFacial::~uFacial() {
    zeFree(mpWork);
    zeFree(mpKeyCursor);
    if (mpPattern)
        mpPattern->release();
    if (mpAnimation)
        mpAnimation->release();
}

void uFacial::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    using U = uFacial;
    list.add(P("mpModel", P::TypeClassRef, P::FlagAccessor, this, zePropertyGetter<&U::getModel>,
               zePropertySetter<&U::setModel>));
    // The pattern is listed ahead of the animation. Values applied in list order need that, as an
    // animation is refused while no pattern is set.
    list.addResource(this, "mpPattern", zePropertyGetter<&U::getPatternResource>,
                     zePropertySetter<&U::setPatternResource>);
    list.addResource(this, "mpAnimation", zePropertyGetter<&U::getAnimationResource>,
                     zePropertySetter<&U::setAnimationResource>);
    // Taking an animation overwrites the eye joints and the frame count, so these entries follow
    // it and can replace what it brought.
    list.add(P("mEyeJointNumRight", P::TypeS32, 0, this, &mEyeJointNumRight));
    list.add(P("mEyeJointNumLeft", P::TypeS32, 0, this, &mEyeJointNumLeft));
    list.add(P("mFrame", P::TypeU32, P::FlagAccessor, this, zePropertyGetter<&U::getFrame>,
               zePropertySetter<&U::setFrame>));
    list.add(P("mSpeed", P::TypeF32, 0, this, &mSpeed));
    list.add(P("mFrameNum", P::TypeU32, 0, this, &mFrameNum));
    list.add(P("mLoop", P::TypeBool, 0, this, &mLoop));
    list.add(P("mPause", P::TypeBool, 0, this, &mPause));
}

cResource* uFacial::getPatternResource() const { return mpPattern; }

void uFacial::setPatternResource(cResource* resource) { setPattern(zeCast<rFacialPattern>(resource)); }

cResource* uFacial::getAnimationResource() const { return mpAnimation; }

void uFacial::setAnimationResource(cResource* resource) { setAnimation(zeCast<rFacialAnimation>(resource)); }

void uFacial::setPattern(rFacialPattern* pattern) {
    if (pattern) {
        // The new reference is taken before the old one is given up, so setting the pattern
        // already held cannot free it in between.
        pattern->addRef();
        zeFreeAndClear(mpWork);
        mWorkNum = 0;
    }
    cResource::replaceRef(mpPattern, pattern);
    if (pattern)
        makeWork();
}

// Needs a pattern. If the allocation fails the count falls to 0, which no longer matches the entry
// count, so move tries again on its next call.
void uFacial::makeWork() {
    zeFree(mpWork);
    mWorkNum = mpPattern->getEntryNum();
    mpWork = mWorkNum ? static_cast<WorkSlot*>(zeAlloc(ZeHeapSlot::Resource, sizeof(WorkSlot) * mWorkNum, 16))
                      : nullptr;
    if (!mpWork)
        mWorkNum = 0;
    for (u32 i = 0; i < mWorkNum; ++i)
        new (mpWork + i) WorkSlot;
}

// Without a pattern no animation is taken. A new animation is marked in use, and its key cursors are
// found for the current frame.
void uFacial::setAnimation(rFacialAnimation* animation) {
    if (!mpPattern)
        return;
    if (animation) {
        animation->addRef();
        animation->addState(kAnimationInUse);
    }
    // Null drops the animation but leaves the cursors allocated; move and setFrame both test
    // mpAnimation before they use them.
    cResource::replaceRef(mpAnimation, animation);
    if (animation) {
        adoptAnimation();
        seekCursors();
    }
}

// Takes the new animation's frame count, its eye joints (none without data) and one key cursor per track,
// each at the first key; `seekCursors` then moves them to the current frame.
void uFacial::adoptAnimation() {
    const bool hasData = mpAnimation->hasData();
    mFrameNum = mpAnimation->getFrameNum();
    mEyeJointNumRight = hasData ? mpAnimation->getEyeJointNum(0) : 0;
    mEyeJointNumLeft = hasData ? mpAnimation->getEyeJointNum(1) : 0;
    zeFree(mpKeyCursor);
    mCursorNum = mpAnimation->getTrackNum();
    mpKeyCursor =
        mCursorNum ? static_cast<u32*>(zeAlloc(ZeHeapSlot::Unit, sizeof(u32) * mCursorNum, 32)) : nullptr;
    // The count must never exceed the memory behind it, since getKeyCursor and the loops are
    // bounded by the count alone.
    if (!mpKeyCursor)
        mCursorNum = 0;
    if (mCursorNum)
        std::memset(mpKeyCursor, 0, sizeof(u32) * mCursorNum);
}

// Looks the key up afresh for each track, which a jump of the frame needs; in normal play move
// only steps the cursors forward.
void uFacial::seekCursors() {
    for (u32 t = 0; t < mCursorNum; ++t)
        mpKeyCursor[t] = mpAnimation->findKey(t, mFrame);
}

u32 uFacial::getFrame() const {
    // Written as a negated comparison so that NaN also gives 0, like zero and negative frames.
    if (!(mFrame > 0.0f))
        return 0;
    // 4294967040 is the largest float below 2^32. From there on the result saturates, as
    // converting a float too large for u32 is undefined.
    return mFrame < 4294967040.0f ? u32(mFrame) : 0xFFFFFFFFu;
}

void uFacial::setFrame(u32 frame) {
    // With mFrame at 12.75, setFrame(40) gives 40.75.
    mFrame = f32(frame) + (mFrame - std::trunc(mFrame));
    if (mpAnimation)
        seekCursors();
}

const char* uFacial::getUnitName() const {
    if (!mpAnimation)
        return cUnit::getUnitName();
    const char* path = mpAnimation->getPath();
    const char* slash = std::strrchr(path, '\\');
    return slash ? slash + 1 : path;
}

f32 uFacial::trackValue(u32 track) const {
    return mpAnimation->evalTrack(track, getKeyCursor(track), mFrame);
}

void uFacial::move() {
    // No reference keeps the model alive, so a model in any state but created or alive is
    // forgotten before its joints are touched.
    if (mpModel && mpModel->getState() != StateCreated && mpModel->getState() != StateAlive)
        mpModel = nullptr;
    if (!mpModel || !mpPattern || !mpAnimation || !mpPattern->hasData() || !mpAnimation->hasData())
        return;
    // Data that arrived after the resource was set: slots and cursors for what it holds now.
    if (mWorkNum != mpPattern->getEntryNum())
        makeWork();
    if (mCursorNum != mpAnimation->getTrackNum()) {
        adoptAnimation();
        seekCursors();
    }
    applyPattern();
    // The eyes come after the pattern because applyEye resets its joint to the base values,
    // discarding weights added there. The right eye reads tracks 0 and 1, the left eye 2 and 3.
    applyEye(mEyeJointNumRight, 0);
    applyEye(mEyeJointNumLeft, 2);
    mpModel->updateWorldMatrix();

    if (!mPause) {
        mFrame += mSpeed * getDeltaTime();
        const f32 whole = std::trunc(mFrame);
        for (u32 t = 0; t < mCursorNum; ++t) {
            // A cursor moves on by at most one key per call, and only once the whole frame has
            // passed the next key: with that key at 10, frame 10.5 stays and frame 11 moves.
            const u32 k = mpKeyCursor[t];
            if (k + 1 < mpAnimation->getTrack(t)->mKeyNum &&
                whole > f32(mpAnimation->getKeys(t)[k + 1].mFrame))
                mpKeyCursor[t] = k + 1;
        }
    }
    // Also runs while paused, so a frame set past the end is still brought back. With 100 frames,
    // 100.5 loops to 0.5 with the cursors at the first key; without looping the frame becomes 99.
    if (mFrame >= f32(mFrameNum)) {
        if (mLoop) {
            mFrame -= f32(mFrameNum);
            if (mCursorNum)
                std::memset(mpKeyCursor, 0, sizeof(u32) * mCursorNum);
        } else {
            mFrame = f32(mFrameNum) - 1.0f;
        }
    }
}

void uFacial::applyPattern() {
    const bool hasMotion = mpModel->getMotionList(0) != nullptr;
    const u32 trackNum = mpAnimation->getTrackNum();
    for (u32 t = kBaseTrack; t < trackNum; ++t) {
        // Track 3 also turns the left eye, so its value is not read as a weight here; its pass
        // only lays down the base values.
        const f32 weight = t == kBaseTrack ? 0.0f : trackValue(t);
        if (t > kBaseTrack && std::fabs(weight) < kWeightEpsilon)
            continue;
        for (u32 i = 0; i < mWorkNum; ++i) {
            const rFacialPattern::Entry& entry = *mpPattern->getEntry(i);
            uModel::Joint* joint = mpModel->getJoint(entry.mJointNo);
            if (!joint)
                continue;
            WorkSlot& slot = mpWork[i];
            const f32* base = mpPattern->getValue(i, 0);
            if (t == kBaseTrack) {
                switch (entry.mChannel) {
                case rFacialPattern::ChannelRotation:
                    // With a motion on the model the joint keeps the motion's rotation and only
                    // the slot takes the base, so the weighted offsets are added on top of the
                    // motion.
                    if (hasMotion) {
                        slot.mQuat = quatAt(base);
                    } else {
                        joint->mQuat = matchedBase(quatAt(base), joint->mQuat);
                        slot.mQuat = joint->mQuat;
                    }
                    break;
                case rFacialPattern::ChannelTranslation:
                    joint->mTrans = slot.mTrans = vectorAt(base);
                    break;
                case rFacialPattern::ChannelScale:
                    slot.mScale = vectorAt(base);
                    if (!hasMotion)
                        joint->mScale = slot.mScale;
                    break;
                default:
                    break;
                }
                continue;
            }
            // A joint without a parent gets base values but no weighted offsets.
            if (joint->mParent == uModel::kNoJoint)
                continue;
            // A per-track entry with fewer values than the track needs is skipped for that track.
            const f32* target =
                rFacialPattern::isPerTrack(entry) ? mpPattern->getValue(i, t - kBaseTrack) : base;
            if (!target)
                continue;
            switch (entry.mChannel) {
            case rFacialPattern::ChannelRotation:
                // Each track adds its weighted distance from the base, so several tracks can act
                // on one joint: base 2, target 5 and weight 0.5 add 1.5.
                joint->mQuat.x += (target[0] - slot.mQuat.x) * weight;
                joint->mQuat.y += (target[1] - slot.mQuat.y) * weight;
                joint->mQuat.z += (target[2] - slot.mQuat.z) * weight;
                joint->mQuat.w += (target[3] - slot.mQuat.w) * weight;
                break;
            case rFacialPattern::ChannelTranslation:
                for (u32 a = 0; a < 3; ++a)
                    joint->mTrans[a] += (target[a] - slot.mTrans[a]) * weight;
                break;
            case rFacialPattern::ChannelScale:
                for (u32 a = 0; a < 3; ++a)
                    joint->mScale[a] += (target[a] - slot.mScale[a]) * weight;
                break;
            default:
                break;
            }
        }
    }
}

// Sets an eye joint to the pattern's base values for it, then turns it by two animation tracks:
// `firstTrack` about X and the next one about Y. A number outside 0-255 or without a joint does nothing.
void uFacial::applyEye(s32 jointNo, u32 firstTrack) {
    // getJoint keeps only the low eight bits of a number, so without this test 256 would turn
    // joint 0.
    if (jointNo < 0 || jointNo > 0xFF)
        return;
    uModel::Joint* joint = mpModel->getJoint(u32(jointNo));
    if (!joint)
        return;
    for (u32 i = 0; i < mpPattern->getEntryNum(); ++i) {
        const rFacialPattern::Entry& entry = *mpPattern->getEntry(i);
        if (entry.mJointNo != u32(jointNo))
            continue;
        const f32* base = mpPattern->getValue(i, 0);
        if (entry.mChannel == rFacialPattern::ChannelRotation)
            joint->mQuat = matchedBase(quatAt(base), joint->mQuat);
        else if (entry.mChannel == rFacialPattern::ChannelTranslation)
            joint->mTrans = vectorAt(base);
        else if (entry.mChannel == rFacialPattern::ChannelScale)
            joint->mScale = vectorAt(base);
    }
    // With row vectors the product applies left to right: the joint's own rotation, then the turn
    // about X, then the one about Y.
    const ZeMatrix turned = quatToMatrix(joint->mQuat) * rotationX(trackValue(firstTrack)) *
                            rotationY(trackValue(firstTrack + 1));
    joint->mQuat = matrixToQuat(turned);
}
