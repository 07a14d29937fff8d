/*
 * Runs two creature nests, uGh0D and uGh0E, that stay in place, release young and glow by their
 * remaining life. Free functions hold what they share: construction, resource binding, the
 * per-frame update, the glow, the death and the pick-ups. Set-up reads the batch size and the
 * total from the placement's user work before anything is spawned. After that, mRno2 picks a
 * routine in each mode handler and mRno3 holds the step inside it. The classes differ in how
 * spawnChild places a child: uGh0D raises it along its own up axis, while uGh0E sends it out in a
 * direction tested against the stage. A successful request marks the nest as holding its
 * resources, and the destructor releases them only under that mark.
 */
#include "uGh0D.h"
#include "GameMath.h"
#include "GameShared.h"
#include "GharlModel.h"
#include "ZeProperty.h"
#include "cObjSetSpawner.h"
#include "sCollision.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uGh01.h"
#include "uOm.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kGh0DModel = "model\\gh\\gh0d\\gh0d";
constexpr const char* kGh0DMotion = "motion\\gh\\gh0d\\gh0d";
constexpr const char* kGh0DCollision = "collision\\gh\\gh0D\\gh0D";
constexpr const char* kSound0D = "GH\\GH_0D00\\GH_0D00";
constexpr const char* kSound0E = "GH\\GH_0E00\\GH_0E00";
constexpr u32 kEffectIds0D[uGh0D::kEffectNum] = {0x7E, 0x7C};
constexpr u32 kEffectIds0E[uGh0E::kEffectNum] = {0x7D, 0x7B};
constexpr auto kEffects0D = packEffectIds(kEffectIds0D);
constexpr auto kEffects0E = packEffectIds(kEffectIds0E);

constexpr u32 kDeadParts[] = {3, 4};
constexpr u32 kLiveParts[] = {0, 1, 2};
constexpr u8 kDrawPassCleared = (1u << 2) | (1u << 3);
constexpr f32 kGlowFull = 10.0f;
constexpr f32 kGlowLifeShare = 1.5f;
constexpr f32 kDieGlowStep = 0.1f;
constexpr s32 kDieSe = 6;
constexpr u32 kDieCommonSe[] = {4, 8};
constexpr s32 kHitCommonSe = 10;
constexpr u32 kGh0DPickupNum = 16;
constexpr f32 kChildRise = 10.0f;
constexpr f32 kBurstGap = 15.0f;
constexpr s16 kBurstMax = 3;  // further children after the first
constexpr u32 kBurstStopDraw = 6;
constexpr u16 kGh0DAttrNoLoop = uModel::Motion::AttrNoLoop;
// Angle between neighbouring entries of the point list. buildPointList stores an index and
// spawnChild multiplies it by this step again, so both must use the same value.
constexpr f32 kPointStep = 2.0f * kZePi / f32(uGh0E::kPointMax);
constexpr f32 kListedReach = 300.0f, kListedScatter = 30.0f, kOpenScatter = 3.0f;

// The stored words of the class records beyond life and energy.
cCharParamData makeGh0DParam() {
    // Designated initializers have to keep the declaration order of the fields, so a new one goes
    // in at its place in the struct and not simply at the end.
    return gharl_model::paramRecord({.mLifeMax = 1500,
                                     .mEnergyMax = 200,
                                     .mWeight = 1000,
                                     .mAnchorReaction = 0,
                                     .mDestructionLevel = 0x17F77,
                                     .mShrinkPointMax = 30000,
                                     .mShrinkPointRecover = 0,
                                     .mBlownPointMax = 30000,
                                     .mBlownPointRecover = 0,
                                     .mAttackRange = {1000, 2000, 3000},
                                     .mViewRange = 5000,
                                     .mViewAngle = 4096,
                                     .mDetectionRange = 5000,
                                     .mLostTimeLimit = 600,
                                     .mCoreHitEnergyValue = 20,
                                     .mDieEnergyValue = 160,
                                     .mFearLimit = 30000,
                                     .mTerritory = 10000,
                                     .mHearingRange = 3000,
                                     .mPatrolArea = 0,
                                     .mCoreRatio = {1000, 100, 100},
                                     .mDefeatScore = 50,
                                     .mSecondScore = 50});
}

// The children's template; the think and controller words beyond the named ones are the class's.
cObjSetRecord makeTemplate(u8 id) {
    // The id is the only difference between templates. spawnChild works on a copy and fills in
    // area group, kind and position there.
    cObjSetRecord r;
    r.mState = 3;
    r.mControlStatus = uCharacter::ControlEnemy;
    r.mHasController = 1;
    r.mControllerType = 8;
    r.mEnabled = 1;
    r.mGroup = uCharacter::GroupCreature;
    r.mId = id;
    r.mType = 0;
    r.mRotation[1] = 180.0f;
    return r;
}

/// `q` turned by `angle` about its own up axis.
ZeQuaternion turnAboutUp(const ZeQuaternion& q, f32 angle) {
    return normalize(q * uGharl::aboutAxis(ZeVector3(0.0f, 1.0f, 0.0f), angle));
}

// The rows of the rotation matrix are the object's axes in world space; callers here use row 1 as
// up and row 2 as the way ahead.
ZeVector3 axisOf(const ZeQuaternion& q, u32 row) { return quatToMatrix(q).row(row); }

/// A nest's own set: the shared files, its bank in slot 0 with the common bank in slot 3, its effects.
bool requestGh0DOwnSet(cResMan& set, const char* bank, const u8* effects, u32 effectSize) {
    // The chain stops at the first step that fails and drops to the release below, so a false
    // return leaves the caller nothing of this set to give back.
    if (set.create(0) && set.setModel(kGh0DModel) && set.setMotion(kGh0DMotion, 0) &&
        set.setObjAdj(kGh0DCollision) && set.setHit(kGh0DCollision) && set.setSe(bank, 0) &&
        set.setSe(uGharl::kCommonBank, uGharl::kCommonSoundSlot) && set.setEffectList(effects, effectSize))
        return true;
    set.release();
    return false;
}

/// A nest's chain `request`, marked as held, then its set's model, motion, push-apart, hit and sound slots 0
/// and 3 bound.
bool bindOwnSet(uGharl& nest, cResMan& set, bool (*request)()) {
    if (!request())
        return false;
    // Marked before the apply calls: if one of those fails, the destructor still knows that the
    // request succeeded and has to be released. A failed request returns earlier and leaves the
    // mark unset.
    nest.mIsChainHeld = true;
    return set.applyModel(&nest) && set.applyMotion(&nest, 0) && set.applyObjAdj(&nest) &&
           set.applyHit(&nest) && set.applySound(&nest, 0) && set.applySound(&nest, uGharl::kCommonSoundSlot);
}

/// The construction both nests share.
void constructNest(uGharl& nest, cResMan& set, const cCharParamData& param) {
    nest.mpResMan = &set;
    nest.setBlendNum(1);
    nest.applyCharParam(&param);
    nest.mUCharFlag0 |= uCharacter::Flag0NoCull;
    nest.mJump.mRno = cJump::PhaseOff;
}

/// Action 0's first step: motion 0 over six frames.
void startIdle(uGharl& nest) {
    // Without this test the motion would start again on every call and never get past its first
    // frames.
    if (nest.mRno3 != 0)
        return;
    nest.setMotion(0, 6.0f, 0.0f, nest.mBaseMotSpd, 0);
    nest.mRno3 = 1;
}

/// The set-up steps before and after the limits: motion 0, the dead parts hidden.
void startNest(uGharl& nest) {
    nest.startRoutine();
    // The qualified call picks uModel's own setMotion, not the one uGharl offers, which startIdle
    // uses.
    nest.uModel::setMotion(0, 0, 0.0f, 0.0f, nest.mBaseMotSpd, 0);
}

void hideDeadParts(uGharl& nest) {
    for (u32 part : kDeadParts)
        nest.setPartsDisp(part, false);
}

/// The life ratio's glow: (x, x r, x r) with r = life / (1.5 max) and x = (1 - r) 10, r then clamped.
void updateLifeGlow(uGharl& nest) {
    // A maximum of zero would divide by zero below, so the light map scale is left as it is.
    if (nest.mLifeMax <= 0.0f)
        return;
    // With 1500 maximum life, full life gives r = 1500 / 2250 = 0.67 and a scale of about (3.3,
    // 2.2, 2.2). Half life gives r = 0.33 and (6.7, 2.2, 2.2), and no life gives (10, 0, 0), which
    // is where the fade in dieInPlace takes over.
    f32 r = nest.mLife / (nest.mLifeMax * kGlowLifeShare);
    const f32 x = (1.0f - r) * kGlowFull;
    r = std::clamp(r, 0.0f, 1.0f);
    nest.uModel::setLightMapScale(ZeVector3(x, x * r, x * r));
}

void finishInit(uGharl& nest) {
    updateLifeGlow(nest);
    // The complement is computed as an int, hence the cast back to u8. Bits 2 and 3 are cleared
    // and the other pass requests stay.
    nest.mDrawPassReq &= u8(~kDrawPassCleared);
}

void updateNest(uGharl& nest) {
    nest.uGharl::update();
    nest.applyActionRequest();
    nest.runMode();
    // This comes after runMode, so without the test it would overwrite the fading scale that
    // dieInPlace sets there.
    if (!(nest.mUCharFlag0 & uCharacter::Flag0LifeOut))
        updateLifeGlow(nest);
}

/// The death: the dead parts shown, the flash, sounds and the glow fading from 10 by 0.1 a frame step; the
/// nest then holds its place for good.
void dieInPlace(uGharl& nest, f32& timer, ZeVector3& diePos, u32 flashId, u32 glowId) {
    // Step 0 runs once and returns, so the fade starts on the next call.
    if (nest.mRno3 == 0) {
        for (u32 part : kLiveParts)
            nest.setPartsDisp(part, false);
        for (u32 part : kDeadParts)
            nest.setPartsDisp(part, true);
        nest.mHit.mSleep = true;
        nest.mObjAdj.mSleep = true;
        timer = kGlowFull;
        nest.getMotion(0).mAttr |= uModel::Motion::AttrHold;
        const ZeVector3 pos = nest.getPos();
        const ZeVector3 up = axisOf(nest.getQuat(), 1);
        // The effect and sound managers may be absent. Then only their output is skipped, and the
        // step still advances.
        if (sVelderEffect* fx = sVelderEffect::getInstance()) {
            fx->requestEffect(flashId, &pos, &up, nullptr, 0, 0, 0, 0);
            fx->requestEffect(glowId, &pos, nullptr, nullptr, 0, 0, 0, 0);
        }
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeAt(nest.mpResMan ? nest.mpResMan->getSound(0) : nullptr, kDieSe, &nest, pos, &nest,
                            0);
        for (u32 kind : kDieCommonSe)
            nest.playCommonSe(kind, pos);
        // Nothing in this routine clears the busy bit again.
        nest.mStatus |= uGharl::kStatusBusy;
        diePos = pos;
        nest.mRno3 = 1;
        return;
    }
    if (nest.mRno3 == 1) {
        // From 10 down by 0.1 per frame step takes about 100 frame steps, whatever the length of a
        // single frame.
        timer -= kDieGlowStep * frameStep();
        if (timer > 0.0f) {
            // The same curve as the life glow, with r = 1 - timer / 10. At timer 5 it gives 5 *
            // 0.1 * 5 = 2.5, so the scale is (5, 2.5, 2.5); y and z are near zero at both ends.
            const f32 c = (kGlowFull - timer) * 0.1f * timer;
            nest.uModel::setLightMapScale(ZeVector3(timer, c, c));
        } else {
            nest.uModel::setLightMapScale(ZeVector3());
            // Step 2 has no branch of its own, so from here on only the position is written.
            nest.mRno3 = 2;
        }
    }
    // Repeated on each later call, which undoes any movement the nest was given since the last
    // one.
    nest.setPos(diePos);
}

void hitNest(uGharl& nest, cHitTree::Node* node) {
    // A negative index means the node is not one of this nest's, and the hit then gives neither
    // effect nor sound.
    const s32 n = nest.mHit.indexOf(node);
    if (n < 0)
        return;
    ZeVector3 at = nest.getPos();
    // Takes the address of `at`, which the sound below reads afterwards, so the two calls should
    // keep this order.
    nest.spawnHitEffect(n, 0, &at);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeAt(nest.getCommonSeBank(), kHitCommonSe, &nest, at, &nest, 0);
}

// The nest's energy as `kGh0DPickupNum` pick-ups thrown up and away along `direction` (backward without
// one), scattered at random.
void throwPickups(const uGharl& nest, const ZeVector3& direction, f32 amount) {
    // The sign is tested first because converting a negative float to an unsigned type is
    // undefined. Fractions are cut off, so an amount below 1 throws nothing.
    const u32 whole = amount > 0.0f ? u32(amount) : 0u;
    if (whole == 0)
        return;
    const ZeVector3 back(0.0f, 0.0f, -1.0f);
    // A direction of almost no length cannot be normalized, so the fixed backward one stands in
    // for it.
    const bool isTurned = length(direction) >= kTiny;
    const ZeVector3 to = isTurned ? normalize(direction) : back;
    for (u32 i = 0; i < kGh0DPickupNum; ++i) {
        const f32 x = 16.0f * uGharl::drawUnit() - 8.0f;
        const f32 z = 15.0f * uGharl::drawUnit() + 10.0f;
        ZeVector3 v(x, 0.0f, z);
        rotateVecTowards(v, back, to, 2.0f * kZePi);
        // Set after the turn, so the upward speed does not depend on the direction.
        v.y = 20.0f * uGharl::drawUnit() + 15.0f;
        // Integer division shares out the energy: 160 gives sixteen pick-ups of 10 each.
        uOm::spawnPickup(nest.getPos(), whole / kGh0DPickupNum, v, uOm::kPickupLifetime, false);
    }
}

/// `mInitNum` attempts; once one fails every later one would fail alike, so the batch stops there.
template <class Spawn>
void spawnBatch(u32 count, Spawn&& spawn) {
    // The condition does the work and the body stays empty. The count is tested first, so a count
    // of 0 makes no attempt at all.
    for (u32 i = 0; i < count && spawn(); ++i) {
    }
}

// Keeps the first batch within the total: a batch of 5 with a total of 3 becomes 3.
void clampLimit(u32& limit, u32 total) { limit = std::min(limit, total); }

}  // namespace

// ---- uGh0D

const cCharParamData uGh0D::sParam = makeGh0DParam();
const cObjSetRecord uGh0D::sTemplate = makeTemplate(0x01);

uGh0D::uGh0D() { constructNest(*this, sResMan, sParam); }

uGh0D::~uGh0D() {
    // The flag makes the release happen once; mIsChainHeld limits it to a nest whose bindResources
    // got its request through.
    if (mMomentFlag & kMomentReleased)
        return;
    if (mIsChainHeld) {
        sResMan.release();
        uGh01::releaseResources();
    }
    mIsChainHeld = false;
    mMomentFlag |= kMomentReleased;
}

bool uGh0D::requestResources() {
    // A failed own set has already released itself, so nothing is left to undo here.
    if (!requestGh0DOwnSet(sResMan, kSound0D, kEffects0D.data(), u32(kEffects0D.size())))
        return false;
    if (uGh01::requestResources())
        return true;
    // The own set was loaded but the children's resources were not, so it is given back and the
    // caller sees all or nothing.
    sResMan.release();
    return false;
}

// Gives back both parts that requestResources took. It tests no mark, so call it once for each
// request that succeeded.
void uGh0D::releaseResources() {
    sResMan.release();
    uGh01::releaseResources();
}

bool uGh0D::bindResources() { return bindOwnSet(*this, sResMan, requestResources); }

void uGh0D::registerProperties(ZePropertyList& list) {
    uGharl::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "uGh0D");
    list.add(P("mGeneratorType", P::TypeU8, 0, this, &mGeneratorType));
    list.add(P("mGenerationNum", P::TypeS32, 0, this, &mGenerationNum));
    list.add(P("mInitNum", P::TypeU32, 0, this, &mInitNum));
    list.add(P("mDieIntensityTimer", P::TypeF32, 0, this, &mDieIntensityTimer));
    list.add(P("mResMan", P::TypeClass, 0, this, &sResMan));
    list.addPageEnd(this);
}

void uGh0D::initRoutine() {
    startNest(*this);
    mGeneratorType = mKind;
    mInitNum = getUserWork(1);
    mRestNum = getUserWork(2);
    // Must follow both reads, since it cuts the batch to the total just stored.
    clampLimit(mInitNum, mRestNum);
    hideDeadParts(*this);
    if (mGeneratorType == 1 || mGeneratorType == 2) {
        // Types 1 and 2 exist only for their first batch; firstBatch ends them right after it.
        setTrans(false);
    } else if (mGeneratorType == 3) {
        // Type 3 rides on its generator: updateCollision sets its position, so its own collision,
        // push-apart and hit parts sleep.
        mScrAdj.mSleep = true;
        mObjAdj.mSleep = true;
        mHit.mSleep = true;
        setTrans(false);
    }
    finishInit(*this);
}

void uGh0D::update() { updateNest(*this); }

void uGh0D::updateCollision() {
    uGharl::updateCollision();
    // Runs after the base class's collision step, so the carrier's position has the last word. If
    // the generator is gone or is no uCoord, the cast gives null and the nest stays where it is.
    if (mGeneratorType != 3)
        return;
    if (const auto* carrier = zeCast<uCoord>(mpGenerator))
        setPos(carrier->getPos() + ZeVector3(0.0f, kCarrierHeight, 0.0f));
}

bool uGh0D::spawnChild() {
    if (!canGenerate())
        return false;
    // A copy, as the template is shared by every uGh0D.
    cObjSetRecord record = sTemplate;
    record.mAreaGroup = mAreaGroup;
    record.mKind = mKind;
    record.mIsBoss = (mStatus & StatusBoss) ? 1 : 0;
    // The offset follows the nest's own up axis and not the world's, so on a tilted nest the child
    // still starts 10 away from its base.
    const ZeVector3 pos = mPos + axisOf(mQuat, 1) * kChildRise;
    gharl_model::setRecordPosition(record, pos);
    uCharacter* child = nullptr;
    if (!spawnControlledFromSetRecord(record, &child) || !child)
        return false;
    child->mpGenerator = this;
    // The child gets the nest's own position and rotation, not the raised spawn point. A child of
    // another class skips this.
    if (auto* winged = zeCast<uGh01>(child)) {
        winged->mGeneratorPos = mPos;
        winged->mGeneratorQuat = mQuat;
    }
    // Counted only after a successful spawn, so a refused one uses up nothing of the total.
    ++mGenerationNum;
    --mRestNum;
    return true;
}

void uGh0D::modeAction() {
    if (mRno2 == 0)
        act0();
}

void uGh0D::act0() { startIdle(*this); }

void uGh0D::modeHandler2() {
    switch (mRno2) {
    case 0:
        firstBatch();
        break;
    case 1:
        burst();
        break;
    case 2:
        batchForCarrier();
        break;
    default:
        break;
    }
}

void uGh0D::firstBatch() {
    // The batch is made once; later calls in this routine return here.
    if (mRno3 != 0)
        return;
    spawnBatch(mInitNum, [this] { return spawnChild(); });
    mRno3 = 1;
    if (mGeneratorType == 1 || mGeneratorType == 2)
        end();
}

// A burst of young: one at once, then one every `kBurstGap` frames, each with the spawning motion, until
// a one-in-seven draw stops it, a spawn is refused or `kBurstMax` more have come.
void uGh0D::burst() {
    switch (mRno3) {
    case 0:
        // A refused first child leaves the step at 0, so the next call tries again. The nest
        // becomes busy only once a child is out.
        if (spawnChild()) {
            setMotion(1, 4.0f, 6.0f, mBaseMotSpd * 2.0f, kGh0DAttrNoLoop);
            mStatus |= kStatusBusy;
            mFTimer0 = kBurstGap;
            mTimer0 = 1;
            mRno3 = 1;
        }
        break;
    case 1:
        mFTimer0 -= frameStep();
        if (mFTimer0 > 0.0f)
            break;
        // Drawn before the spawn, so a burst may end with the first child alone.
        if (nextRandom() % 7 == kBurstStopDraw) {
            mRno3 = 2;
            break;
        }
        mFTimer0 = kBurstGap;
        if (!spawnChild()) {
            mRno3 = 2;
            break;
        }
        setMotion(1, 12.0f, 6.0f, mBaseMotSpd * 2.0f, kGh0DAttrNoLoop);
        // The count starts at 1 and is compared before it rises: after the further children it
        // reads 1, 2 and 3, and the third one matches kBurstMax. A burst therefore makes four
        // young at most.
        if (mTimer0++ == kBurstMax)
            mRno3 = 2;
        break;
    case 2:
        endBusyWithMotion();
        break;
    default:
        break;
    }
}

// The young of a carrier's nest all at once; the nest ends when its generator is gone.
void uGh0D::batchForCarrier() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        spawnBatch(mInitNum, [this] { return spawnChild(); });
        mRno3 = 1;
        return;
    }
    // Checked from the call after the batch onwards, so the young are released even if the
    // generator is already gone.
    if (!mpGenerator)
        end();
}

void uGh0D::modeHandler4() {
    if (mRno2 == 0)
        dieInPlace(*this, mDieIntensityTimer, mDiePos, 126, 124);
    else
        uGharl::modeHandler4();
}

void uGh0D::onHit(cHitTree::Node* node) { hitNest(*this, node); }

void uGh0D::dropPickups(const ZeVector3& direction, f32 amount) { throwPickups(*this, direction, amount); }

// ---- uGh0E

const cCharParamData uGh0E::sParam = makeGh0DParam();
// The order is the meaning of the selector: 0 makes id 0x0B, 1 makes 0x17 and 2 makes 0x1C.
const cObjSetRecord uGh0E::sTemplate[kTemplateNum] = {makeTemplate(0x0B), makeTemplate(0x17),
                                                      makeTemplate(0x1C)};

uGh0E::uGh0E() {
    constructNest(*this, sResMan, sParam);
    // -1 marks an unused entry, so the list reads as empty until initRoutine builds it.
    std::fill(std::begin(mGeneratePointNo), std::end(mGeneratePointNo), s8(-1));
}

uGh0E::~uGh0E() {
    if (mMomentFlag & kMomentReleased)
        return;
    // Unlike uGh0D, this nest requests only its own set, so there is no second release.
    if (mIsChainHeld)
        sResMan.release();
    mIsChainHeld = false;
    mMomentFlag |= kMomentReleased;
}

bool uGh0E::requestResources() {
    return requestGh0DOwnSet(sResMan, kSound0E, kEffects0E.data(), u32(kEffects0E.size()));
}

void uGh0E::releaseResources() { sResMan.release(); }

bool uGh0E::bindResources() { return bindOwnSet(*this, sResMan, requestResources); }

void uGh0E::registerProperties(ZePropertyList& list) {
    uGharl::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "uGh0E");
    list.add(P("mGeneratorType", P::TypeU8, 0, this, &mGeneratorType));
    list.add(P("mGenerationNum", P::TypeS32, 0, this, &mGenerationNum));
    list.add(P("mInitNum", P::TypeU32, 0, this, &mInitNum));
    list.add(P("mTotalNum", P::TypeU32, 0, this, &mTotalNum));
    list.add(P("mDieIntensityTimer", P::TypeF32, 0, this, &mDieIntensityTimer));
    list.add(P("mGeneratePointNum", P::TypeU8, 0, this, &mGeneratePointNum));
    list.addGroup(this, "Point List");
    // Shows the whole array, including the entries still at -1; mGeneratePointNum tells how many
    // are in use.
    list.add(P("mGeneratePointNo", P::TypeS8, P::FlagArray, this, mGeneratePointNo, kPointMax));
    list.addGroupEnd(this);
    list.add(P("mResMan", P::TypeClass, 0, this, &sResMan));
    list.addPageEnd(this);
}

void uGh0E::initRoutine() {
    startNest(*this);
    mGeneratorType = mKind;
    mSelector = getUserWork(3);
    mInitNum = getUserWork(1);
    mTotalNum = getUserWork(2);
    clampLimit(mInitNum, mTotalNum);
    // Built once, from the position and rotation the nest has now. Moving or turning it later does
    // not test the directions again.
    buildPointList();
    hideDeadParts(*this);
    if (mGeneratorType == 1)
        setTrans(false);
    finishInit(*this);
}

void uGh0E::update() { updateNest(*this); }

// The directions around the nest that young may leave by: each of `kPointMax` turns whose way out is clear
// of the stage for 490 ahead and whose four points ahead all stand over ground.
void uGh0E::buildPointList() {
    mGeneratePointNum = 0;
    std::fill(std::begin(mGeneratePointNo), std::end(mGeneratePointNo), s8(-1));
    // Without collision the list stays empty, and spawnChild falls back to a random direction.
    const sCollision* collision = sCollision::spInstance;
    if (!collision)
        return;
    struct Probe {
        ZeVector3 mFrom, mTo;
    };
    // Probe points are in the nest's own space, with z as the way ahead. These segments must hit
    // nothing: straight ahead at two heights and towards both sides.
    static const Probe kClear[] = {{{0.0f, 100.0f, 0.0f}, {0.0f, 100.0f, 490.0f}},
                                   {{0.0f, 100.0f, 0.0f}, {130.0f, 100.0f, 230.0f}},
                                   {{0.0f, 100.0f, 0.0f}, {-130.0f, 100.0f, 230.0f}},
                                   {{0.0f, 200.0f, 0.0f}, {0.0f, 200.0f, 490.0f}}};
    // Each of these drops from 100 above to 150 below the nest and must hit something. Ground that
    // ends 400 ahead passes at 330 but fails at 490, so that direction is left out.
    static const Probe kGround[] = {{{0.0f, 100.0f, 330.0f}, {0.0f, -150.0f, 330.0f}},
                                    {{0.0f, 100.0f, 490.0f}, {0.0f, -150.0f, 490.0f}},
                                    {{130.0f, 100.0f, 230.0f}, {130.0f, -150.0f, 230.0f}},
                                    {{-130.0f, 100.0f, 230.0f}, {-130.0f, -150.0f, 230.0f}}};
    for (u32 i = 0; i < kPointMax; ++i) {
        ZeMatrix frame = quatToMatrix(turnAboutUp(mQuat, f32(i) * kPointStep));
        // With the position in row 3 the matrix takes probe points from the nest's space into the
        // world.
        frame.setRow(3, mPos, 1.0f);
        const auto hits = [&](const Probe& p) {
            return collision->isSegmentHit(
                ZeLineSegment(transformPoint(p.mFrom, frame), transformPoint(p.mTo, frame)), nullptr, 0,
                kPointMask);
        };
        if (std::none_of(std::begin(kClear), std::end(kClear), hits) &&
            std::all_of(std::begin(kGround), std::end(kGround), hits))
            mGeneratePointNo[mGeneratePointNum++] = s8(i);
    }
}

bool uGh0E::spawnChild(SpawnMode mode) {
    // The selector comes from placement data; one past the templates makes nothing.
    if (!canGenerate() || (mSelector & 0xFF) >= kTemplateNum)
        return false;
    // Only the low byte selects: 0x102 picks entry 2, while 3 has already been turned away above.
    cObjSetRecord record = sTemplate[mSelector & 0xFF];
    record.mKind = mode;
    f32 angle = 0.0f;
    const bool isListed = mGeneratePointNum > 0;
    if (isListed) {
        // The modulo is reached only with a non-empty list, so it never divides by zero. The upper
        // bound keeps the index inside the array.
        const s8 entry = mGeneratePointNo[std::min<u32>(nextRandom() % mGeneratePointNum, kPointMax - 1)];
        angle = entry >= 0 ? f32(entry) * kPointStep : 0.0f;
    } else {
        angle = f32(nextRandom() & 0xFFF) * kAngle12;
        // An animated child without a tested direction is given kind 2 instead of the mode's own
        // value.
        if (mode == SpawnAnimated)
            record.mKind = 2;
    }
    const ZeQuaternion quat = turnAboutUp(mQuat, angle);
    ZeVector3 pos = mPos;
    // Only batch children are moved out, about 300 ahead on a tested direction but just a few
    // units on an untested one. An animated child starts at the nest itself.
    if (mode == SpawnBatch) {
        const f32 reach = isListed ? kListedReach + kListedScatter * drawUnit() : kOpenScatter * drawUnit();
        pos = pos + axisOf(quat, 2) * reach;
    }
    gharl_model::setRecordPosition(record, pos);
    record.mAreaGroup = mAreaGroup;
    uCharacter* child = nullptr;
    if (!spawnControlledFromSetRecord(record, &child) || !child)
        return false;
    // The record was given only a position, so the chosen direction is set on the child after the
    // spawn.
    child->setQuat(quat);
    child->mpGenerator = this;
    ++mGenerationNum;
    --mTotalNum;
    return true;
}

void uGh0E::modeAction() {
    if (mRno2 == 0)
        act0();
}

void uGh0E::act0() { startIdle(*this); }

void uGh0E::modeHandler2() {
    if (mRno2 == 0)
        firstBatch();
    else if (mRno2 == 1)
        animatedChild();
}

void uGh0E::firstBatch() {
    if (mRno3 != 0)
        return;
    spawnBatch(mInitNum, [this] { return spawnChild(SpawnBatch); });
    // Set before end() so that the batch is not repeated if this routine is called again.
    mRno3 = 1;
    if (mGeneratorType == 1)
        end();
}

// One young by the spawning motion, free as the motion ends.
void uGh0E::animatedChild() {
    if (mRno3 == 0) {
        // A refused spawn leaves the step at 0 and the nest free, so the next call tries again.
        if (spawnChild(SpawnAnimated)) {
            setMotion(1, 4.0f, 6.0f, mBaseMotSpd, kGh0DAttrNoLoop);
            enterBusy(1);
        }
        return;
    }
    endBusyWithMotion();
}

void uGh0E::modeHandler4() {
    if (mRno2 == 0)
        dieInPlace(*this, mDieIntensityTimer, mDiePos, 125, 123);
    else
        uGharl::modeHandler4();
}

void uGh0E::onHit(cHitTree::Node* node) { hitNest(*this, node); }

void uGh0E::dropPickups(const ZeVector3& direction, f32 amount) { throwPickups(*this, direction, amount); }
