/*
 * Moves a blob with an energy amount through flight, rest, merging and vanishing. `modeAction`
 * picks the act from `mRno2`: `actFly` lands into `actRest`, `startStick` switches to `actStick`,
 * and that goes back to rest or ends the blob. Collection and a landing on lava go to
 * `modeHandler4`, while a run-out lifetime ends inside `actRest`. Size follows the amount:
 * `setScaleTarget` sets a goal, `updateScale` walks to it, and the scaling flag tells `update`
 * when to ask for a new glow. The launch has to come before `initRoutine`, which copies the
 * lifetime.
 */
#include "uOm7000.h"

#include "GameShared.h"
#include "OmShared.h"
#include "ZeMatrix.h"
#include "sCollision.h"
#include "sHavok.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uOmInitParam kOm7000InitParam = {0, 0, 0, 0, 0x0B, 0};
constexpr const char* kOm7000Model = "model\\om\\om7000\\om7000";
constexpr const char* kCollectSound = "SYSTEM\\SYSTEM_00\\SYSTEM_00";
constexpr s32 kCollectSoundLarge = 10;
constexpr s32 kCollectSoundSmall = 11;
constexpr u32 kCollectSoundLimit = 100;

// Both tables are indexed by `sizeClass`, so the place of an id counts and not its number.
constexpr u32 kEffectGlow[4] = {0x050000F6, 0x050000F7, 0x050000F8, 0x050000F9};
constexpr u32 kEffectMerge[4] = {0x050000FA, 0x050000FB, 0x050000FD, 0x050000FC};
constexpr u32 kEffectFadeSmall = 0x05000090;
constexpr u32 kEffectFadeMedium = 0x05000091;
constexpr u32 kEffectFadeLarge = 0x05000092;
constexpr u32 kEffectCollectHuman = 0x05000086;
constexpr u32 kEffectCollectSpecial = 0x0500013C;
constexpr u32 kEffectCollectOther = 0x0500008B;
constexpr u32 kOm7000Effects[] = {
    kEffectGlow[0],   kEffectGlow[1],      kEffectGlow[2],        kEffectGlow[3],     kEffectMerge[0],
    kEffectMerge[1],  kEffectMerge[2],     kEffectMerge[3],       kEffectFadeSmall,   kEffectFadeMedium,
    kEffectFadeLarge, kEffectCollectHuman, kEffectCollectSpecial, kEffectCollectOther};

constexpr u32 kOm7000SynchroGlow = 0x1;  // the glow lives while this is set
constexpr u32 kSynchroScaling = 0x2;     // a scale change started or ended this frame
constexpr u32 kSystemKeepSpecial = 0x1000000;
constexpr u32 kOm7000Flag1Collected = 0x8;

constexpr f32 kScaleXMax = 1.2f;
constexpr f32 kScaleYMax = 0.25f;
constexpr f32 kGlowSmall = 0.18f;
constexpr f32 kGlowMedium = 0.36f;
constexpr f32 kGlowLarge = 0.5f;
constexpr f32 kRayUp = 50.0f;
constexpr f32 kRayDown = 500.0f;
constexpr s32 kLavaMaterial = 19;
constexpr s32 kNoBody = 253;
constexpr f32 kRestScaleFrames = 7.0f;
constexpr f32 kCheckHold = 2.0f;
constexpr f32 kMoveLimit = 1.0f;
constexpr f32 kOm7000FadeFrames = 15.0f;
constexpr f32 kShrinkFrames = 10.0f;
constexpr f32 kShrinkSize = 0.01f;
constexpr f32 kVibStop = 0.005f;
constexpr f32 kVibReach = 120.0f;
constexpr f32 kVibSpringX = 0.015f;
constexpr f32 kVibSpringZ = 0.021f;
constexpr f32 kVibDamping = 0.98f;
constexpr f32 kGlideFactor = 4.5f;
constexpr f32 kLobeSearch = 1000000.0f;

// Which of the four sized effects a horizontal target scale picks.
u32 sizeClass(f32 scaleX) {
    // With the amount formula of the scale functions the classes change at amounts of about 181,
    // 431 and 625; 200 gives 0.194 and so class 1.
    return scaleX < kGlowSmall ? 0 : scaleX < kGlowMedium ? 1 : scaleX < kGlowLarge ? 2 : 3;
}

}  // namespace

uOm7000::uOm7000() {
    mGITK = uOm::kPickupClassId;
    mpResMan = &sResMan;
    mScrAdj.setup(55.0f, 0.0f, ZeVector3(), kCollisionMask, 2);
    mUCharFlag0 |= Flag0NoCull;
}

uOm7000::~uOm7000() { releaseHeldSet(sResMan); }

void uOm7000::registerProperties(ZePropertyList& list) {
    uOm::registerProperties(list);
    using P = ZeProperty;
    constexpr u16 kPageFlags = 6;
    list.addPage(this, "Om7000 Param", kPageFlags);
    list.add(P("mQuatBefore", P::TypeQuaternion, 0, this, &mQuatBefore));
    list.add(P("mQuatAfter", P::TypeQuaternion, 0, this, &mQuatAfter));
    list.add(P("mMoveSpd", P::TypeVector3, 0, this, &mMoveSpd));
    list.add(P("mVibSpd", P::TypeVector3, 0, this, &mVibSpd));
    list.add(P("mStickPos", P::TypeVector3, 0, this, &mStickPos));
    list.add(P("mStickOld", P::TypeVector3, 0, this, &mStickOld));
    list.add(P("mCheckRadius", P::TypeF32, 0, this, &mCheckRadius));
    list.add(P("mScaleTimerMax", P::TypeF32, 0, this, &mScaleTimerMax));
    list.add(P("mScaleTimer", P::TypeF32, 0, this, &mScaleTimer));
    list.add(P("mScaleBeforeX", P::TypeF32, 0, this, &mScaleBeforeX));
    list.add(P("mScaleBeforeY", P::TypeF32, 0, this, &mScaleBeforeY));
    list.add(P("mScaleAfterX", P::TypeF32, 0, this, &mScaleAfterX));
    list.add(P("mScaleAfterY", P::TypeF32, 0, this, &mScaleAfterY));
    list.add(P("mQuatTimerMax", P::TypeF32, 0, this, &mQuatTimerMax));
    list.add(P("mQuatTimer", P::TypeF32, 0, this, &mQuatTimer));
    list.add(P("mStickTimerMax", P::TypeF32, 0, this, &mStickTimerMax));
    list.add(P("mStickTimer", P::TypeF32, 0, this, &mStickTimer));
    list.add(P("mIsGetEnable", P::TypeBool, 0, this, &mIsGetEnable));
    list.add(P("mIsStickEnable", P::TypeBool, 0, this, &mIsStickEnable));
    list.add(P("mIsStickCheckEnable", P::TypeBool, 0, this, &mIsStickCheckEnable));
    list.add(P("mIsStickDie", P::TypeBool, 0, this, &mIsStickDie));
    list.add(P("mFTimer00", P::TypeF32, 0, this, &mFTimer00));
    list.add(P("mFTimer01", P::TypeF32, 0, this, &mFTimer01));
    list.add(P("mResMan", P::TypeClass, P::FlagNoWrite, this, &sResMan));
    list.addPageEnd(this);
}

bool uOm7000::requestResources() {
    constexpr auto list = packEffectIds(kOm7000Effects);
    return sResMan.create(0) && sResMan.setArchive("om7000") && sResMan.setModel(kOm7000Model) &&
           sResMan.setEffectList(list.data(), list.size());
}

bool uOm7000::bindResources() {
    return requestHeldSet(sResMan, requestResources) && sResMan.applyModel(this);
}

void uOm7000::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    // Form and lifetime are read once here, so amount and lifetime have to be set beforehand. The
    // form can change later, at the end of a merge.
    mSizeForm = getAmount() <= kLargeAmount ? FormSmall : FormLarge;
    applySizeForm();
    mLightGroup = 0;
    setInitParam(&kOm7000InitParam);
    mSynchroFlag |= kSynchroScaling;
    mUserWork[kAmountCopyWork] = getAmount();
    mTimer1 = mTimer0;
    // A lifetime of 0 leaves `mFTimer00` at 0, which `actRest` takes as a blob that does not run
    // out.
    mFTimer00 = mFTimer01 = f32(mTimer0);
    mIsGetEnable = true;
    if (isSpecial()) {
        // A special blob falls from the start, though `actFly` still turns that into a rise when
        // the launch speed has a vertical part.
        mJump.mRno = cJump::PhaseFall;
        mJump.mFallContinueTimer = 0.0f;
        mScrAdj.mSleep = false;
    }
}

void uOm7000::update() {
    applyActionRequest();
    runMode();
    // A frame with the scaling flag does not raise the glow flag here; the first frame after it
    // asks for a glow that fits the target size.
    if (!(mSynchroFlag & kSynchroScaling))
        mSynchroFlag |= kOm7000SynchroGlow;
    if ((mSynchroOldFlag & kSynchroScaling) && !(mSynchroFlag & kSynchroScaling))
        OmShared::requestAttached(kEffectGlow[sizeClass(mScaleAfterX)], this, kOm7000SynchroGlow);
    const sVelderMain* main = sVelderMain::getInstance();
    if (isSpecial() && !(main && (main->mSystemFlag & kSystemKeepSpecial)))
        kill();
}

void uOm7000::modeAction() {
    switch (mRno2) {
    case ActFly:
        actFly();
        break;
    case ActRest:
        actRest();
        drapeLobes();
        break;
    case ActStick:
        actStick();
        break;
    default:
        break;
    }
}

// The vanish: a collected blob plays the collector's pick-up effect (its own for some mechs), then the
// blob shrinks away and ends.
void uOm7000::modeHandler4() {
    if (mRno2 == 0) {
        // A blob that died on lava has no collector and shrinks without an effect.
        if (mpCollector) {
            const u32 id = mpCollector->mId;
            const u32 effect = mpCollector->mGroup == GroupHuman ? kEffectCollectHuman
                               : (id == 0x03 || id == 0x13 || id == 0x33 || id == 0x53)
                                   ? kEffectCollectSpecial
                                   : kEffectCollectOther;
            OmShared::requestAttached(effect, mpCollector, 0);
        }
        mScaleTimerMax = kShrinkFrames;
        mScaleTimer = 0.0f;
        mScaleBeforeX = getScale().x;
        mScaleBeforeY = getScale().y;
        mScaleAfterX = mScaleAfterY = kShrinkSize;
        mSynchroFlag |= kSynchroScaling;
        mRno2 = 1;
        return;
    }
    if (updateScale()) {
        setTrans(false);
        end();
    }
}

void uOm7000::setMoveSpeed(const ZeVector3& velocity) {
    mMoveSpd = velocity;
    // Zero frames sets the size at once, and it is worked out from the amount, so the amount must
    // be known before the launch.
    setFlightScale(0.0f);
}

void uOm7000::launchPickup(const ZeVector3& velocity, u16 lifetime, bool special) {
    setMoveSpeed(velocity);
    // The timer is signed 16-bit, so a lifetime above 32767 turns negative and then counts as no
    // lifetime, like 0.
    mTimer0 = s16(lifetime);
    if (special) {
        mUCharFlag1 |= Flag1AreaOverForceOff;
        mKind = kSpecialKind;
    }
}

f32 uOm7000::amountForSize() const { return f32(getAmount() ? getAmount() : 1); }

void uOm7000::setFlightScale(f32 frames) {
    const f32 a = amountForSize();
    setScaleTarget(frames, a * 0.00072f + 0.05f, a * 0.0001f + 0.0875f);
}

void uOm7000::setRestScale(f32 frames) {
    const f32 a = amountForSize();
    // The width is the same as in flight and the height differs: amount 100 goes from 0.0975 down
    // to 0.0412, so landing flattens the blob.
    setScaleTarget(frames, a * 0.00072f + 0.05f, a * 0.0001f + 0.0312f);
}

void uOm7000::setScaleTarget(f32 frames, f32 x, f32 y) {
    mScaleTimerMax = frames;
    mScaleTimer = 0.0f;
    // Starting from the current scale lets a new target interrupt a running change without a jump.
    mScaleBeforeX = getScale().x;
    mScaleBeforeY = getScale().y;
    mScaleAfterX = std::min(x, kScaleXMax);
    mScaleAfterY = std::min(y, kScaleYMax);
    mSynchroFlag |= kSynchroScaling;
    if (frames <= 0.0f)
        uCoord::setScale(ZeVector3(mScaleAfterX, mScaleAfterY, mScaleAfterX));
}

bool uOm7000::updateScale() {
    // The call that reaches the target still returns false and the next one returns true: 10
    // frames at a step of 1 take 11 calls. A target of 0 frames returns true at once.
    if (mScaleTimerMax <= mScaleTimer) {
        uCoord::setScale(ZeVector3(mScaleAfterX, mScaleAfterY, mScaleAfterX));
        return true;
    }
    mScaleTimer += frameStep();
    const f32 k = std::min(mScaleTimer / mScaleTimerMax, 1.0f);
    const f32 x = mScaleBeforeX * (1.0f - k) + mScaleAfterX * k;
    const f32 y = mScaleBeforeY * (1.0f - k) + mScaleAfterY * k;
    uCoord::setScale(ZeVector3(x, y, x));
    // Raised again on arrival, so `update` sees it fall afterwards and requests the glow of the
    // new size.
    if (mScaleTimer >= mScaleTimerMax)
        mSynchroFlag |= kSynchroScaling;
    return false;
}

void uOm7000::applySizeForm() {
    setPartsDisp(0, mSizeForm == FormSmall);
    setPartsDisp(1, mSizeForm == FormLarge);
}

// The blob flies with its launch speed, rising first by its vertical part, until it is on the ground;
// then it lands, and an ordinary blob that landed on lava or on nothing the ray can find vanishes.
void uOm7000::actFly() {
    if (mRno3 == 0) {
        // The vertical part is handed to the jump and cleared here, or the move below would add it
        // a second time. Without one the jump keeps its current phase.
        if (mMoveSpd.y != 0.0f) {
            mJump.mRno = cJump::PhaseRise;
            mJump.mSpd = mMoveSpd.y;
            mUCharFlag0 |= Flag0Falling;
            mMoveSpd.y = 0.0f;
        }
        mRno3 = 1;
    }
    if (mJump.mRno != cJump::PhaseGround) {
        setPos(getPos() + mMoveSpd * frameStep());
        return;
    }
    land();
    if (isSpecial())
        return;
    const ZeVector3 p = getPos();
    const s32 hit = sHavok::spInstance
                        ? sHavok::spInstance->castRay(nullptr, p + ZeVector3(0.0f, kRayUp, 0.0f),
                                                      p - ZeVector3(0.0f, kRayDown, 0.0f))
                        : -1;
    // With no physics system the -1 becomes 255 in the low byte, which is at or above `kNoBody`,
    // so the blob vanishes.
    const s32 low = hit & 0xFF;
    if (low == kLavaMaterial || low >= kNoBody)
        requestAction(ModeDie, 0);
}

void uOm7000::land() {
    // The landing speed becomes the first swing of the wobble; `actFly` has cleared the vertical
    // launch part, so the height comes from the jump's speed.
    mVibSpd = ZeVector3(mMoveSpd.x, mJump.mSpd + mMoveSpd.y, mMoveSpd.z);
    updateVibration();
    setRestScale(kRestScaleFrames);
    // One step is taken right away: at a step of 1 the blob is a seventh of the way to its flat
    // size in the landing frame.
    updateScale();
    requestAction(ModeAction, ActRest);
}

// The blob at rest: it can be collected and merged; it looks for partners only for two frames after it
// settles or moves. Once its lifetime runs (`mFTimer00` above 0) it waits out `mFTimer01`, then shrinks
// with the fade effect of its amount and ends.
void uOm7000::actRest() {
    const f32 step = frameStep();
    if (mRno3 == 0) {
        mIsGetEnable = mIsStickEnable = mIsStickCheckEnable = true;
        mFTimer0 = kCheckHold;
        mRno3 = 1;
    }
    updateVibration();
    if (updateScale()) {
        // The hold counts down only after the scale has settled, so partners are looked for during
        // the whole change and about two frames more.
        if (mFTimer0 > 0.0f)
            mFTimer0 -= step;
        else
            mIsStickCheckEnable = false;
    }
    if (length(getPos() - mOldPos) > kMoveLimit) {
        mIsStickCheckEnable = true;
        mFTimer0 = kCheckHold;
    }
    if (mFTimer00 <= 0.0f)
        return;
    if (mIsFading) {
        if (updateScale()) {
            mIsStickEnable = mIsGetEnable = false;
            setTrans(false);
            end();
        }
    } else if (mFTimer01 > 0.0f) {
        mFTimer01 -= step;
    } else {
        // A fading blob no longer merges but can still be collected until the shrink is done.
        mIsStickEnable = false;
        mIsFading = true;
        mFTimer00 = mFTimer01 = kOm7000FadeFrames;
        setScaleTarget(kShrinkFrames, kShrinkSize, kShrinkSize);
        const u32 amount = getAmount();
        const u32 effect = amount <= 50    ? kEffectFadeSmall
                           : amount <= 100 ? kEffectFadeMedium
                                           : kEffectFadeLarge;
        if (sVelderEffect* effects = sVelderEffect::getInstance()) {
            const ZeVector3 p = getPos();
            effects->requestEffectKind5(effect, &p, nullptr, nullptr, OmShared::kNoJoint, 0, 0, kEffectLine,
                                        0);
        }
    }
}

// Each frame at rest, the large form's lobes follow the ground under them: a lobe below the body is laid
// on the ground found under it, one level with it drops onto the ground within 50, and a lobe over
// nothing sinks on.
void uOm7000::drapeLobes() {
    const sCollision* collision = sCollision::spInstance;
    if (!mIsGrown || !collision)
        return;
    const f32 sy = getScale().y;
    // The height scale divides the offsets below, so a blob with no height is left alone.
    if (sy <= 0.0f)
        return;
    ZeVector3 base;
    getJointWorldPos(base, kLobeBase);
    for (u32 j = kLobeFirst; j <= kLobeLast; ++j) {
        Joint* joint = getJoint(j);
        if (!joint)
            continue;
        ZeVector3 lobe;
        getJointWorldPos(lobe, j);
        ZeVector3 hit;
        if (lobe.y < base.y - 1.0f) {
            const ZeVector3 from(lobe.x, base.y + 10.0f, lobe.z);
            const ZeVector3 to(lobe.x, lobe.y - 10.0f, lobe.z);
            // The offset is undone for scale: base 100, ground 96 and height scale 0.04 give -100.
            // With no ground the lobe sinks while the ray is shorter than 500 times that scale; at
            // 0.1 that is 50, so it stops once it is about 30 below the base.
            if (collision->checkSegment(ZeLineSegment(from, to), &hit, nullptr, nullptr, 2, kCollisionMask))
                joint->mTrans.y = (hit.y - base.y) / sy;
            else if (sy * 500.0f > length(to - from))
                joint->mTrans.y -= sy * 10.0f;
        } else {
            const ZeVector3 from(lobe.x, lobe.y + 10.0f, lobe.z);
            const ZeVector3 to(lobe.x, lobe.y - 50.0f, lobe.z);
            if (collision->checkSegment(ZeLineSegment(from, to), &hit, nullptr, nullptr, 2, kCollisionMask))
                joint->mTrans.y = (hit.y - getPos().y) / sy;
            else
                joint->mTrans.y -= sy * 50.0f;
        }
    }
}

// The wobble: the top joint swings on a damped spring about the reference joint, held within a reach of
// 120 times the x scale; the swing stops once its speed is all but gone.
void uOm7000::updateVibration() {
    if (length(mVibSpd) < kVibStop)
        return;
    const u32 reference = mSizeForm == FormSmall ? 0 : 2;
    const u32 top = mSizeForm == FormSmall ? 1 : 13;
    Joint* topJoint = getJoint(top);
    if (!topJoint)
        return;
    ZeMatrix world;
    getJointMatrix(world, reference);
    // The swing is worked out in the reference joint's space, where the spring pulls towards the
    // origin whichever way the blob is turned.
    const ZeMatrix toLocal = inverse(world);
    ZeVector3 topPos;
    getJointWorldPos(topPos, top);
    ZeVector3 p = transformPoint(topPos + mVibSpd, toLocal);
    ZeVector3 v = transformVector(mVibSpd, toLocal);
    const ZeVector3 scale = getScale();
    const f32 reach = scale.x * kVibReach;
    const f32 d = std::sqrt(p.x * p.x + p.z * p.z);
    // Past the reach the speed is replaced by the pull alone and the point is brought back to the
    // rim: x scale 0.1 gives a reach of 12, and a point at 15 is multiplied by 0.8.
    if (d > reach) {
        v.x = -kVibSpringX * p.x;
        v.z = -kVibSpringZ * p.z;
        const f32 k = reach / d;
        p.x *= k;
        p.z *= k;
    } else {
        v.x -= kVibSpringX * p.x;
        v.z -= kVibSpringZ * p.z;
    }
    mVibSpd = transformVector(v, world) * kVibDamping;
    // The height is pinned at 120, so the top swings sideways alone. A zero scale gives 0 instead
    // of a division by zero.
    topJoint->mTrans =
        ZeVector3(scale.x != 0.0f ? p.x / scale.x : 0.0f, kVibReach, scale.z != 0.0f ? p.z / scale.z : 0.0f);
}

void uOm7000::actStick() {
    if (updateStick()) {
        // A blob marked to die ends at the merge point; otherwise it goes back to rest, where
        // `actRest` opens merging again.
        if (mIsStickDie) {
            end();
            return;
        }
        requestAction(ModeAction, ActRest);
    }
    updateVibration();
    updateScale();
}

void uOm7000::startStick(u32 frames, const ZeVector3& mergePoint, const ZeVector3& partnerPos,
                         const ZeQuaternion& partnerQuat, u32 amount, bool die) {
    // Another merge is shut out while this one runs, but the blob may still be collected.
    mIsStickEnable = false;
    mIsGetEnable = true;
    // Stored before `setRestScale`, whose target size comes from the amount.
    mUserWork[kAmountWork] = amount;
    const f32 n = f32(frames);
    if (!die) {
        setRestScale(n);
        // Clearing the flag `setRestScale` raised keeps `update` from treating this as a scaling
        // frame, so the merge effect requested here can run on the glow flag.
        mSynchroFlag &= ~kSynchroScaling;
        OmShared::requestAttached(kEffectMerge[sizeClass(mScaleAfterX)], this, kOm7000SynchroGlow);
    }
    mQuatBefore = getQuat();
    mQuatAfter = partnerQuat;
    mQuatTimerMax = n;
    mQuatTimer = 0.0f;
    mStickTimerMax = n;
    mStickTimer = 0.0f;
    mStickOld = getPos();
    mStickPos = mergePoint;
    // The lobe nearest the merge point is the one that reaches out.
    f32 nearest = kLobeSearch;
    for (u32 j = kLobeFirst; j <= kLobeLast; ++j) {
        if (!getJoint(j))
            continue;
        ZeVector3 lobe;
        getJointWorldPos(lobe, j);
        const f32 d = length(lobe - mergePoint);
        if (d < nearest) {
            nearest = d;
            mStickJoint = u8(j);
        }
    }
    mPartnerPos = partnerPos;
    mIsStickDie = die;
    mStickPhase = 0;
    requestAction(ModeAction, ActStick);
    // The wobble is sent towards the merge point: 30 units away over 10 frames gives 3 a frame.
    // With 0 frames this is skipped, as it would divide by zero.
    if (frames)
        mVibSpd = (mergePoint - getPos()) * (1.0f / n);
}

// The merge: the lobe nearest the merge point reaches out to the partner over the merge's
// frames, then draws back over 4.5 times as long while the blob glides to the merge point. A blob that
// now holds more than `kLargeAmount` takes the large form.
bool uOm7000::updateStick() {
    // A blob without a lobe skips the reach and glides over the plain merge time; with a lobe, 10
    // frames become 10 for the reach and 45 for the glide.
    Joint* lobe = mIsGrown ? getJoint(mStickJoint) : nullptr;
    const ZeVector3 scale = getScale();
    // Lobe offsets are blended in scaled units and divided by the scale of the current frame,
    // because `actStick` also changes the scale while the merge runs.
    const auto unscaled = [&scale](const ZeVector3& v) {
        return ZeVector3(scale.x ? v.x / scale.x : 0.0f, scale.y ? v.y / scale.y : 0.0f,
                         scale.z ? v.z / scale.z : 0.0f);
    };
    const auto scaled = [&scale](const ZeVector3& v) {
        return ZeVector3(v.x * scale.x, v.y * scale.y, v.z * scale.z);
    };
    const f32 step = frameStep();
    if (mStickPhase == 0) {
        if (lobe) {
            ZeVector3 world;
            getJointWorldPos(world, mStickJoint);
            mLobeSaved = lobe->mTrans;
            mLobeStart = scaled(mLobeSaved);
            mLobeEnd = scaled(mLobeSaved + (mPartnerPos - world));
            mStickPhase = 1;
        } else {
            mStickPhase = 2;
        }
    }
    if (mStickPhase == 1) {
        if (mStickTimer < mStickTimerMax) {
            mStickTimer += step;
            const f32 k = mStickTimerMax > 0.0f ? std::min(mStickTimer / mStickTimerMax, 1.0f) : 1.0f;
            lobe->mTrans = unscaled(lerp(mLobeStart, mLobeEnd, k));
            return false;
        }
        // With 0 frames both timers are already out, so one call runs from here to the end and
        // returns true.
        lobe->mTrans = unscaled(mLobeEnd);
        mStickTimerMax *= kGlideFactor;
        mStickTimer = 0.0f;
        mStickPhase = 2;
    }
    if (mStickTimer < mStickTimerMax) {
        mStickTimer += step;
        const f32 k = std::min(mStickTimer / mStickTimerMax, 1.0f);
        if (lobe)
            lobe->mTrans = unscaled(lerp(mLobeEnd, mLobeStart, k));
        setPos(lerp(mStickOld, mStickPos, k));
        return false;
    }
    if (lobe)
        lobe->mTrans = mLobeSaved;
    mStickTimer = 0.0f;
    mStickPhase = 0;
    setPos(mStickPos);
    if (getAmount() > kLargeAmount) {
        mSizeForm = FormLarge;
        // From now on `drapeLobes` works on this blob, and its later merges reach out with a lobe.
        mIsGrown = true;
        applySizeForm();
    }
    return true;
}

void uOm7000::collect(uCharacter* character) {
    // A blob with no amount, or no character, gives no energy and no sound, yet it still vanishes
    // below.
    if (getAmount() != 0 && character) {
        mpCollector = character;
        character->gainEnergy(f32(getAmount()));
        character->mUCharFlag1 |= kOm7000Flag1Collected;
        character->mGetItemId = 0;
        mCollectorCode = character->getUnitCode();
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeByNameJoint(
                kCollectSound, getAmount() > kCollectSoundLimit ? kCollectSoundLarge : kCollectSoundSmall,
                this, this, -1, nullptr, 0);
    }
    // Both flags go down at once so the blob is not offered again while it shrinks.
    mIsStickEnable = mIsGetEnable = false;
    requestAction(ModeDie, 0);
}
