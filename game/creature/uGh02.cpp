/*
 * Runs the frame-by-frame behaviour of a large burrowing creature. Update applies the pending
 * action, turns request bits into a tail volley or a breath, ticks those small state machines
 * together with the hit flash, and then runs the current mode. Hits arrive through separate hooks,
 * which wear down parts, start the flash or record a caught human in flags that later updates
 * read. Mode 1 action numbers gate much of this: 12 and 13 allow the breath, 14 and 15 the volley,
 * 16 the catch. Resources and the music count are static and shared between creatures, so
 * construction, start and stop have to stay balanced.
 */
#include "uGh02.h"
#include "GameMath.h"
#include "GameShared.h"
#include "GharlModel.h"
#include "ZeProperty.h"
#include "cMaterial.h"
#include "cPlayer.h"
#include "sHavok.h"
#include "sInfoManager.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uCtrlCamera.h"
#include "uHuman.h"
#include "uOm.h"
#include "uShellEffectA0.h"
#include "uShellModelBB.h"

#include <array>
#include <cmath>
#include <iterator>

ZE_CLASS_DEFINE_EX(uGh02, uGharl, Unit, 0x03020000, 0)

namespace {

constexpr u8 kBreathType = uShellEffectA0::kWaveType;
constexpr u32 kSynchroBreath = 1u << 1;
constexpr u32 kJointTail = 9;
constexpr u32 kJointMouth = 10;
constexpr s8 kTailShots = 20;
constexpr f32 kTailShotGap = 8.0f;
constexpr f32 kFlashStep = 0.05f;
constexpr f32 kAppearSePeriod = 45.0f;
constexpr f32 kCamRestoreFrames = 5.0f;
// The stage rectangle has no upper limit on x; only the lower x edge and the two z edges are
// tested.
constexpr f32 kSpotMinX = -33500.0f, kSpotMaxZ = 163500.0f, kSpotMinZ = 118000.0f;
constexpr f32 kSightLift = 1500.0f;
constexpr f32 kGh02Probe = 1000.0f;
// Part 17 is also hidden by update() while the tail is up, so the flash does not control it alone.
constexpr u32 kFlashParts[] = {1, 17};
constexpr u32 kMouthFirst = 18, kMouthLast = 27;
constexpr u32 kHeadPart = 16;
// Per part: the display bit it hides and the two effects of its break.
constexpr u8 kBreakBits[uGh02::kPartNum] = {8, 7, 6, 5, 4, 3, 14, 13, 12, 11, 10, 9};
// These ids must also appear in the table built by makeGh02EffectIds, which lists them as the
// ranges 0xE6-0xEB (230-235) and 0xE0-0xE5 (224-229).
constexpr u32 kBreakEffects1[uGh02::kPartNum] = {230, 231, 232, 233, 234, 235, 224, 225, 226, 227, 228, 229};
constexpr u32 kBreakEffects2[uGh02::kPartNum] = {261, 262, 263, 264, 265, 266, 267, 268, 269, 270, 271, 272};
constexpr u32 kGh02PartEffect = 0x1000024;

// Fills exactly kEffectNum entries: 15 from the head list, 12 part effects, 6 + 6 + 12 break
// effects and 2 at the end make 53. An entry too many is an out-of-bounds write that fails at
// compile time, but one too few leaves a zero id at the end without any error, so change
// kEffectNum together with the list.
constexpr std::array<u32, uGh02::kEffectNum> makeGh02EffectIds() {
    std::array<u32, uGh02::kEffectNum> ids{};
    const u32 head[] = {0x4000050, 0x4000059, 0x4000053, 0x4000054, 0x5000010,
                        0x4000057, 0x4000058, 0x4000055, 0x4000056, 0x500000F,
                        0x4000051, 0x500000E, 0x0,       0x3D,      0x2C};
    u32 n = 0;
    for (u32 id : head)
        ids[n++] = id;
    // The same twelve ids that initRoutine requests as kGh02PartEffect + i.
    for (u32 i = 0; i < 12; ++i)
        ids[n++] = 0x1000024 + i;
    for (u32 id = 0xE6; id <= 0xEB; ++id)
        ids[n++] = id;
    for (u32 id = 0xE0; id <= 0xE5; ++id)
        ids[n++] = id;
    // 0x105 to 0x110 is 261 to 272, the second effect of each part's break.
    for (u32 id = 0x105; id <= 0x110; ++id)
        ids[n++] = id;
    ids[n++] = 0x400013D;
    ids[n++] = 0x500014E;
    return ids;
}
constexpr std::array<u32, uGh02::kEffectNum> kGh02EffectTable = makeGh02EffectIds();

constexpr auto kGh02Effects = packEffectIds(kGh02EffectTable);

bool requestGh02Breath() { return uShellEffectA0::requestResources(kBreathType); }
void releaseGh02Breath() { uShellEffectA0::releaseResources(kBreathType); }
// The request and release tables pair up by index, and sFiles passes only the length of the
// request table, so both need the same number of entries in the same order.
bool (*const kGh02SpawnRequest[])() = {requestGh02Breath, uShellModelBB::requestResources};
void (*const kGh02SpawnRelease[])() = {releaseGh02Breath, uShellModelBB::releaseResources};

cCharParamData makeGh02Param() {
    cCharParamData r = gharl_model::paramRecord({.mLifeMax = 50000,
                                                 .mEnergyMax = 2500,
                                                 .mWeight = 4500,
                                                 .mAnchorReaction = 3,
                                                 .mDestructionLevel = 0x3676,
                                                 .mShrinkPointMax = 20000,
                                                 .mShrinkPointRecover = 50,
                                                 .mBlownPointMax = 20000,
                                                 .mBlownPointRecover = 1,
                                                 .mAttackRange = {5000, 12000, 20000},
                                                 .mViewRange = -1,
                                                 .mViewAngle = 0x800,
                                                 .mDetectionRange = -1,
                                                 .mLostTimeLimit = 240,
                                                 .mCoreHitEnergyValue = 300,
                                                 .mDieEnergyValue = 500,
                                                 .mFearValue = 100,
                                                 .mFearLimit = 1000,
                                                 .mTerritory = 100000,
                                                 .mHearingRange = 5000,
                                                 .mPatrolArea = 8000,
                                                 .mCoreRatio = {150, 130, 130},
                                                 .mDefeatScore = 3000,
                                                 .mSecondScore = 3000});
    // The part arrays are filled here in a loop so that they follow kPartNum.
    for (u32 i = 0; i < uGh02::kPartNum; ++i) {
        r.mPartsLife[i] = 3000;
        r.mPartsBreakScore[i] = 3000;
    }
    return r;
}

// The point value also picks the fifth argument: 1500 passes 10, while 3000 passes 3.
cHitParamRecord gh02AttackRecord(s32 point) {
    return uGharl::attackRecord(point, 3000, 3000, 5, point == 1500 ? 10 : 3, 3.0f, 25, 0, 0, 0x10);
}

// The two blasts share everything but the attribute word and the move timer.
cShellA3Param gh02BlastRecord(u64 attribute, f32 timer) {
    cShellA3Param r{};
    r.mParam.HitStopTimer = 1;
    r.mParam.HitBackTimer = 3;
    r.mParam.HitBackSpeed = 3.0f;
    r.mParam.Attribute = attribute;
    r.mParam.DestructionLevel = 0x10;
    r.mMoveTimer = timer;
    r.mHitRadius = 2000.0f;
    return r;
}

/// Every other alive burrowing creature answering `pred`.
template <class Pred>
bool anyOther(const uGh02* self, Pred pred) {
    // Walks the unit lines and stops at the first match. A null self excludes nobody, which is how
    // isOtherEating works with its default argument, and a missing unit system counts as no match.
    const sUnit* units = sUnit::spInstance;
    if (!units)
        return false;
    for (u32 line = 0; line < sUnit::kLineNum; ++line) {
        for (cUnit* unit = units->getLine(line).getTop(); unit; unit = unit->getNext()) {
            const auto* other = zeCast<uGh02>(unit);
            if (other && other != self && isAlive(other) && pred(*other))
                return true;
        }
    }
    return false;
}

}  // namespace

// One resource set serves the whole class; instances point at it through mpResMan.
cResMan uGh02::sResMan;
const GharlModelFiles uGh02::sFiles = {0,
                                       "model\\gh\\gh02\\gh02",
                                       "motion\\gh\\gh02\\gh02",
                                       "collision\\gh\\gh02\\gh02",
                                       "GH\\GH_0200\\GH_0200",
                                       kGh02Effects.data(),
                                       u32(kGh02Effects.size()),
                                       kGh02SpawnRequest,
                                       kGh02SpawnRelease,
                                       u32(std::size(kGh02SpawnRequest)),
                                       "model\\gh\\gh02\\gh02"};
const cCharParamData uGh02::sParam = makeGh02Param();
const cHitParamRecord uGh02::sAttack[kAttackNum] = {gh02AttackRecord(1500), gh02AttackRecord(3000)};
const cShellA3Param uGh02::sBlastA = gh02BlastRecord(0x01000111, 5.0f);
const cShellA3Param uGh02::sBlastB = gh02BlastRecord(0x09000111, 20.0f);

uGh02::uGh02() {
    // playOwnSe and playOwnSeAt take their sound bank through this pointer and stay silent while
    // it is null.
    mpResMan = &sResMan;
    setBlendNum(1);
    mScrAdj.setup(200.0f, 0.0f, ZeVector3(), getCollisionMask(), 1);
    applyParams(&sParam, sAttack, kAttackNum);
    setTrans(false);
    sleepAll();
    mJump.mRno = cJump::PhaseOff;
}

// The music count is static and outlives the creature, so an owner has to give up its share here;
// otherwise the count would not reach zero and the track would play on. The resource set goes
// last, after the steps that still act on the creature's state.
uGh02::~uGh02() {
    stopMusic();
    releaseEaten();
    gharl_model::releaseResourcesOnce(*this, sResMan, sFiles);
}

void uGh02::releaseResources() { gharl_model::releaseResources(sResMan, sFiles); }

void uGh02::registerProperties(ZePropertyList& list) {
    uGharl::registerProperties(list);
    using P = ZeProperty;
    gharl_model::beginPages(*this, list, "Gh02", "Gh02 Param");
    list.add(P("mIsHiding", P::TypeBool, 0, this, &mIsHiding));
    list.add(P("mIsTail", P::TypeBool, 0, this, &mIsTail));
    list.add(P("mIsHitReq", P::TypeBool, 0, this, &mIsHitReq));
    list.add(P("mIsAppearanceEfc", P::TypeBool, 0, this, &mIsAppearanceEfc));
    list.add(P("mIsInitAppear", P::TypeBool, 0, this, &mIsInitAppear));
    list.add(P("mIsInitThreat", P::TypeBool, 0, this, &mIsInitThreat));
    list.add(P("mIsEatSuccess", P::TypeBool, 0, this, &mIsEatSuccess));
    list.add(P("mIsEatPlayer", P::TypeBool, 0, this, &mIsEatPlayer));
    list.add(P("mIsAppearFailed", P::TypeBool, 0, this, &mIsAppearFailed));
    list.add(P("mAppearRetryCnt", P::TypeU8, 0, this, &mAppearRetryCnt));
    list.add(P("mHitRno", P::TypeU8, 0, this, &mHitRno));
    list.add(P("mIsBreath", P::TypeBool, 0, this, &mIsBreath));
    list.add(P("mBreathRno", P::TypeU8, 0, this, &mBreathRno));
    list.add(P("mIsTailShot", P::TypeBool, 0, this, &mIsTailShot));
    list.add(P("mTailShotRno", P::TypeU8, 0, this, &mTailShotRno));
    list.add(P("mTailShotCnt", P::TypeS8, 0, this, &mTailShotCnt));
    list.add(P("mIsLiveEfc", P::TypeBool, 0, this, &mIsLiveEfc));
    list.add(P("mExcursionY", P::TypeF32, 0, this, &mExcursionY));
    list.add(P("mExcursionDir", P::TypeS16, 0, this, &mExcursionDir));
    list.add(P("mPartsTransparency", P::TypeF32, 0, this, &mPartsTransparency));
    list.add(P("mTailShotTimer", P::TypeF32, 0, this, &mTailShotTimer));
    list.add(P("mAppearSeTimer", P::TypeF32, 0, this, &mAppearSeTimer));
    list.add(P("mChain", P::TypeClass, P::FlagArray, this, &mChain[0], kChainNum));
    gharl_model::endPages(*this, list, sResMan);
}

// Looks at the running action and at the requested one, so a creature about to eat already blocks
// another. The request word holds the mode in its low byte and the action in its high byte: 0x1001
// is mode 1, action 16, and 0x1201 is mode 1, action 18.
bool uGh02::isOtherEating(const uGh02* self) {
    return anyOther(self, [](const uGh02& other) {
        const bool isEating = other.mRno1 == 1 && other.mRno2 >= 16 && other.mRno2 <= 18;
        const u16 req = other.mActReqNo;
        const bool isAsked = u8(req) == 1 && (req >> 8) >= 16 && (req >> 8) <= 18;
        return isEating || isAsked;
    });
}

// The distance includes height, and a creature at exactly 2000 does not count as near.
bool uGh02::isOtherNear(const ZeVector3& point) const {
    return anyOther(this, [&](const uGh02& other) { return length(other.getPos() - point) < kOtherNear; });
}

// The plain bounds check comes first so that most of the stage's outside is rejected without a ray
// cast. Without the physics system no spot is valid.
bool uGh02::isValidSpot(const ZeVector3& point, f32 radius) {
    if (point.x < kSpotMinX || point.z > kSpotMaxZ || point.z < kSpotMinZ)
        return false;
    sHavok* havok = sHavok::spInstance;
    if (!havok)
        return false;
    const cPlayer* local = cPlayer::getLocal();
    const uCharacter* player = local ? local->getChar() : nullptr;
    // With no living player character the sight line starts 1500 above the world origin.
    const ZeVector3 eye =
        (isAlive(player) ? player->getPos() : ZeVector3()) + ZeVector3(0.0f, kSightLift, 0.0f);
    // Both ends are raised by 1500, so low obstacles between the player and the spot do not spoil
    // the sight line.
    if (havok->isRayBlocked(eye, point + ZeVector3(0.0f, kSightLift, 0.0f)))
        return false;
    // Ground counts when a vertical ray from 1000 above the probe to 1000 below it hits something,
    // so the surface may lie up to 1000 away from the probe's own height.
    const auto isGround = [havok](const ZeVector3& probe) {
        return havok->isRayBlocked(probe + ZeVector3(0.0f, kGh02Probe, 0.0f),
                                   probe - ZeVector3(0.0f, kGh02Probe, 0.0f));
    };
    if (!isGround(point))
        return false;
    for (f32 theta : {0.0f, 512.0f, 1024.0f}) {
        // Sine feeds x and cosine feeds z, so theta 0 probes the point `radius` along +Z.
        const f32 a = theta * kAngle12;
        if (!isGround(point + ZeVector3(std::sin(a), 0.0f, std::cos(a)) * radius))
            return false;
    }
    return true;
}

void uGh02::releaseEaten() {
    // Both flags are needed: a caught human who is not the player sets only mIsEatSuccess and
    // leaves the camera alone.
    if (!mIsEatSuccess || !mIsEatPlayer)
        return;
    const cPlayer* local = cPlayer::getLocal();
    if (auto* human = zeCast<uHuman>(local ? local->getChar() : nullptr);
        human && human->mGroup == GroupHuman && !human->mIsEatEnd)
        human->mIsEatEnd = true;
    // The camera is asked back even when the character is gone or already released.
    // updateCamRestore does the actual hand-over, and calling this again restarts the five-frame
    // wait.
    mIsCamRestoreReq = 1;
    mCamRestoreTimer = kCamRestoreFrames;
}

void uGh02::holdEatCamera() {
    const cPlayer* local = cPlayer::getLocal();
    uCtrlCamera* camera = local ? local->getCtrlCam() : nullptr;
    const ZeMatrix* mouth = getWorldMatrix(kJointMouth);
    if (!isAlive(camera))
        return;
    // Row 3 of the joint matrix is its position; without the joint the view centres on the
    // creature itself.
    const ZeVector3 at = mouth ? mouth->row(3) : getPos();
    const f32 yaw = getAngle().y;
    // The eye follows the creature's heading. With yaw 0 and the mouth at (0, 200, 0) it sits at
    // (0, 1200, 1500) and looks back at the mouth.
    camera->setFixedView(
        at + ZeVector3(std::sin(yaw), 0.0f, std::cos(yaw)) * 1500.0f + ZeVector3(0.0f, 1000.0f, 0.0f), at);
    // Reached only with a live camera, so the reticle and the action prompt stay untouched when
    // the view could not be fixed.
    if (sVelderMain* main = sVelderMain::getInstance())
        main->setStatusFlag(sVelderMain::StatusNoReticle | sVelderMain::StatusNoActionPrompt);
}

void uGh02::initRoutine() {
    if (mDemoMode)
        return;
    startRoutine();
    for (u32 part : kFlashParts)
        setPartsDisp(part, false);
    constexpr f32 kDeg = kZePi / 180.0f;
    constexpr f32 kAngles[9][2] = {{60, 5},  {-35, 5}, {0, 5},   {5, -5}, {10, -5},
                                   {15, -5}, {10, 5},  {-10, 5}, {-10, 5}};
    // The two chains mirror each other: pitch is shared and yaw changes sign. Entry 0 is 60
    // degrees of pitch with +5 degrees of yaw on the first chain and -5 on the second. The start
    // numbers 41 and 50 are nine apart, matching the nine entries.
    for (u32 c = 0; c < kChainNum; ++c) {
        ZeVector3 rotations[9];
        for (u32 j = 0; j < 9; ++j)
            rotations[j] =
                ZeVector3(kAngles[j][0] * kDeg, (c == 0 ? 1.0f : -1.0f) * kAngles[j][1] * kDeg, 0.0f);
        mChain[c].setupRange(*this, 9, c == 0 ? 41 : 50, rotations, 0, 0);
    }
    if (sVelderEffect* fx = effects()) {
        for (u32 i = 0; i < kPartNum; ++i)
            fx->requestEffectKind1(kGh02PartEffect + i, nullptr, nullptr, this, 0, 0, u8(i), 0, 0);
    }
}

void uGh02::update() {
    uGharl::update();
    // Has to run before the shot ticks below, since they compare the current action with their
    // allowed range.
    applyActionRequest();
    // A think's request starts a tail volley or a breath unless one already runs.
    if (mShotReq & 1) {
        // The bit is cleared even when a volley is already running, so a request made during one
        // is dropped rather than queued. A volley started outside actions 14 and 15 is cancelled
        // by updateTailShot in the same frame.
        mShotReq &= u8(~1u);
        if (!mIsTailShot) {
            mIsTailShot = true;
            mTailShotRno = 0;
        }
    }
    if (mShotReq & 2) {
        mShotReq &= u8(~2u);
        if (!mIsBreath) {
            mIsBreath = true;
            mBreathRno = 0;
        }
    }
    updateTailShot();
    updateBreath();
    // Must come before the tail check further down, which hides part 17 again after a running
    // flash has shown it.
    updateHitFlash();
    // Parts `kMouthFirst`-`kMouthLast` show while a player is held.
    setPartsDisp(mIsEatSuccess && mIsEatPlayer, kMouthFirst, kMouthLast);
    runMode();
    if (!isDeadState()) {
        if (!(mStatus & StatusDead))
            mSynchroFlag |= kSynchroAlive;
    } else if (!isTrans() || mRno2 == 15) {
        // A dead body out of sight, or vanishing, counts as hidden.
        mIsHidden = 1;
    }
    // The surfacing's two sounds repeat every `kAppearSePeriod` frames while its effect runs.
    if (mIsAppearanceEfc) {
        mSynchroFlag |= kSynchroAppear;
        mAppearSeTimer -= frameStep();
        if (mAppearSeTimer <= 0.0f) {
            // Adding the period instead of setting it carries the overshoot into the next wait,
            // which keeps the rhythm steady when frame steps vary.
            mAppearSeTimer += kAppearSePeriod;
            playOwnSeAt(155, getPos());
            playOwnSeAt(156, getPos());
        }
    } else {
        // Zero makes the next surfacing sound on its first frame, because the first subtraction
        // already takes the timer to zero or below.
        mAppearSeTimer = 0.0f;
    }
    // The head hides while the tail is up.
    if (mIsTail) {
        setPartsDisp(kHeadPart, false);
        // Not shown again when the tail goes down, because updateHitFlash decides when this part
        // is visible.
        setPartsDisp(17, false);
    } else if (!isDeadState()) {
        // A dead creature's head is left as it was, so this does not bring it back during the
        // death.
        setPartsDisp(kHeadPart, true);
    }
    if (!(mStatus & StatusDead)) {
        for (cChain& chain : mChain)
            chain.mEntry = true;
    }
    updateCamRestore();
}

void uGh02::updateCamRestore() {
    if (!mIsCamRestoreReq)
        return;
    // At a step of 1 the timer runs 4, 3, 2, 1, 0 and the camera returns on the fifth call.
    mCamRestoreTimer -= frameStep();
    if (mCamRestoreTimer > 0.0f)
        return;
    const cPlayer* local = cPlayer::getLocal();
    if (uCtrlCamera* camera = local ? local->getCtrlCam() : nullptr; isAlive(camera))
        camera->mMode = uCtrlCamera::ModeFollow;
    // The request ends even without a live camera, so it does not wait for one to appear.
    mIsCamRestoreReq = 0;
    mCamRestoreTimer = 0.0f;
}

void uGh02::updateWorldMatrix() { gharl_model::updateWorldMatrix(*this, mChain); }

// States: 0 loads the counter and the timer, 1 fires, and 2 ends the volley one tick after the
// counter is found empty. Leaving actions 14 and 15 cuts it in any state, and the next request
// starts again from state 0.
void uGh02::updateTailShot() {
    if (!mIsTailShot)
        return;
    if (!isMode1(14, 15)) {
        mIsTailShot = false;
        return;
    }
    switch (mTailShotRno) {
    case 0:
        mTailShotCnt = kTailShots;
        // The first shot also waits out a full gap. At a step of 1 the twenty shots therefore take
        // about 160 frames.
        mTailShotTimer = kTailShotGap;
        mTailShotRno = 1;
        break;
    case 1: {
        if (mTailShotCnt <= 0) {
            mTailShotRno = 2;
            break;
        }
        mTailShotTimer -= frameStep();
        if (mTailShotTimer > 0.0f)
            break;
        // The overshoot carries over: with a step of 3 the timer goes 8, 5, 2, -1, fires, and
        // continues from 7. At most one shot leaves per tick, however large the step.
        mTailShotTimer += kTailShotGap;
        --mTailShotCnt;
        ZeMatrix tail;
        const ZeVector3 start = getJointMatrix(tail, kJointTail).row(3);
        // Each shot aims at a random point within 50 of the target on each axis.
        const f32 x = f32(s32(nextRandomOr10() % 100) - 50);
        // A remainder of 0 gives -50 and 99 gives 49.
        const f32 y = f32(s32(nextRandomOr10() % 100) - 50);
        const f32 z = f32(s32(nextRandomOr10() % 100) - 50);
        auto* shot = new uShellModelBB(start, mTargetPos + ZeVector3(x, y, z), 30.0f, 1, this, this, 0);
        if (shot)
            gharl_model::addShell(shot, mControlStatus);
        playOwnSeAt(150, start);
        break;
    }
    default:
        mIsTailShot = false;
        break;
    }
}

// The breath shell is created once, on the first tick. After that the flag stays set until the
// action leaves 12 and 13, which also keeps a second request from spawning another shell.
void uGh02::updateBreath() {
    if (!mIsBreath)
        return;
    if (!isMode1(12, 13)) {
        mIsBreath = false;
        return;
    }
    if (mBreathRno == 0) {
        const ZeMatrix* mouth = getWorldMatrix(kJointMouth);
        // Turns the mouth joint's own +Z axis into a world direction, with world +Z as the
        // fallback when the joint is missing.
        ZeVector3 dir =
            mouth ? transformVector(ZeVector3(0.0f, 0.0f, 1.0f), *mouth) : ZeVector3(0.0f, 0.0f, 1.0f);
        // A zero-length direction is passed on as it is, since normalising it would divide by
        // zero.
        if (length(dir) > 0.0f)
            dir = normalize(dir);
        const ZeVector3 offset;
        auto* breath = new uShellEffectA0(this, s32(kJointMouth), &offset, &dir, 2, kBreathType);
        if (breath)
            gharl_model::addShell(breath, mControlStatus);
        mBreathRno = 1;
    }
    // Raised again on each tick of the breath, including the one that spawns it, and no longer
    // raised once the action has moved on.
    mSynchroFlag |= kSynchroBreath;
}

// Without a hit the flash parts stay hidden; a hit fades the flash in to full and out again.
void uGh02::updateHitFlash() {
    // A flash runs through mHitRno: 0 rises, 1 falls, 2 clears the request. At 0.05 a frame each
    // slope takes about 20 frames.
    if (!mIsHitReq) {
        for (u32 part : kFlashParts)
            setPartsDisp(part, false);
        mPartsTransparency = 0.0f;
        return;
    }
    const f32 step = kFlashStep * frameStep();
    switch (mHitRno) {
    case 0:
        mPartsTransparency += step;
        if (mPartsTransparency >= 1.0f) {
            // Clamped at both ends because applyMaterial passes this value on as the blend factor,
            // and a long frame step could overshoot.
            mPartsTransparency = 1.0f;
            mHitRno = 1;
        }
        break;
    case 1:
        mPartsTransparency -= step;
        if (mPartsTransparency <= 0.0f) {
            mPartsTransparency = 0.0f;
            mHitRno = 2;
        }
        break;
    default:
        mIsHitReq = false;
        break;
    }
    // Uses the request flag rather than true, so the tick that ends the flash hides the parts at
    // once.
    for (u32 part : kFlashParts)
        setPartsDisp(part, mIsHitReq);
}

bool uGh02::damagePartHook(u32 node, s32 damage, u32 /*flags*/, u32 /*flags2*/) {
    // Hit nodes 13 to 24 map to parts 0 to 11, so node 14 is part 1. Node 25 still counts as a
    // core hit in isCoreHit but has no part behind it.
    if (node < kPartNodeFirst || node >= kPartNodeFirst + kPartNum)
        return true;
    const u32 part = node - kPartNodeFirst;
    // Damage goes in negated, as a change to the part's life. When damagePart answers false the
    // node is switched off; the pickups, the effects and the hidden piece are left to breakParts.
    if (!isPartsBreak(part) && !damagePart(part, -damage)) {
        if (cHitTree::Node* hit = mHit.getNode(node))
            hit->mEntry = false;
    }
    return true;
}

void uGh02::breakParts() {
    sVelderEffect* fx = effects();
    for (u32 i = 0; i < kPartNum; ++i) {
        // Taking the request is meant to consume it, so the pickups and effects below belong to
        // one break.
        if (!takePartsBreakRequest(i))
            continue;
        cHitTree::Node* node = mHit.getNode(kPartNodeFirst + i);
        // Stays at the creature's position when the part has no hit node.
        ZeVector3 at = getPos();
        if (node) {
            node->mEntry = false;
            node->getShapeCenter(at);
        }
        playOwnSeAt(153, at);
        const ZeVector3 away = getPos() - at;
        ZeVector3 spread;
        randomDirection(spread, 4.0f);
        // `away` points from the part to the creature, and the factor -10 reverses it so that
        // pickups fly outward. A part 100 along +X gives (-1, 0, 0) and then (10, 0, 0) plus the
        // random spread. If the two positions coincide, only the spread remains.
        const ZeVector3 velocity = (length(away) > 0.0f ? normalize(away) : away) * -10.0f + spread;
        if (uOm::spawnPickups(at, 500, velocity, 4))
            spawnHitEffect(s32(kPartNodeFirst + i), 1);
        // The display number comes from the table because it does not follow the part order: part
        // 0 hides 8, part 6 hides 14.
        setPartsDisp(kBreakBits[i], false);
        if (fx) {
            fx->requestEffect(kBreakEffects1[i], nullptr, nullptr, this, 0, 0, 0, 0);
            fx->requestEffect(kBreakEffects2[i], nullptr, nullptr, this, 0, 0, 0, 0);
        }
    }
}

void uGh02::onHit(cHitTree::Node* node) {
    // A null node, or one outside this creature's hit tree, ends up as -1 and gives neither sound
    // nor effect.
    const s32 index = node ? mHit.indexOf(node) : -1;
    if (index < 0)
        return;
    if (isCoreHit(u32(index))) {
        playCommonSeA();
        spawnHitEffect(index, 2);
    } else {
        playCommonSeM();
        spawnHitEffect(index, 0);
    }
}

void uGh02::onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) {
    uGharl::onAttackContact(attack, damage, victim);
    // Contacts during other actions get just the base handling, so an ordinary attack cannot
    // swallow anyone.
    if (mRno1 != 1 || mRno2 != 16)
        return;
    const auto* other = zeCast<uCharacter>(victim);
    if (!other || other->mGroup != GroupHuman || other->isInvincible())
        return;
    const sVelderMain* main = sVelderMain::getInstance();
    const sInfoManager* info = sInfoManager::spInstance;
    // The player is spared only when difficulty 0 and the system's invincible flag hold together.
    // If either manager is missing the catch goes ahead.
    const bool isSpared = other->mControlStatus == ControlPlayer && info &&
                          info->mGame.mSingleWork.mDifficulty == 0 && main &&
                          (main->mSystemFlag & sVelderMain::SystemPlayerInvincible);
    if (isSpared)
        return;
    // Humans not controlled by the player can be caught too, but the mouth parts and the camera
    // hand-back need mIsEatPlayer as well.
    mIsEatSuccess = true;
    if (other->mControlStatus == ControlPlayer)
        mIsEatPlayer = true;
}

void uGh02::applyMaterial(cTrans* ctx, cMaterial* material) {
    // The base set-up has to run first, because the lines below overwrite its technique, draw
    // state and blend for the flash layer.
    uGharl::applyMaterial(ctx, material);
    if (material->getID() != kFlashGroup)
        return;
    if (const sShader* shader = sShader::spInstance) {
        const s32 technique = shader->lookupTechnique(sShader::hashName(kFlashTechnique));
        // If the technique is not found, the base one stays, while the draw state, blend and
        // factor are still set.
        if (technique >= 0) {
            ctx->setTechnique(u32(technique), material->getPipeline() & 0x1FFFFF);
            ctx->setPass(0);
        }
    }
    cTrans::Block& block = ctx->getBlock();
    block.mDrawState = kFlashDrawState | 1u << 29;
    block.mBlend = cMaterial::kBlendAlpha;
    // Despite its name the value acts as opacity: 0 leaves the layer invisible and 1 shows it in
    // full.
    ctx->setFloat(gCvBlendFactor, mPartsTransparency);
}

void uGh02::receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) {
    uGharl::receiveHit(damage, attack, attacker);
    // Hits during a running flash do not restart it, so rapid fire cannot hold the layer at its
    // faint start.
    if (mIsHitReq)
        return;
    mIsHitReq = true;
    mHitRno = 0;
    mPartsTransparency = 0.0f;
}

void uGh02::playOwnSe(s32 no) {
    if (sVelderSound* sound = sounds(); sound && mpResMan)
        sound->playSe(mpResMan->getSound(0), no, this, this, 0);
}

void uGh02::playOwnSeAt(s32 no, const ZeVector3& position) {
    if (sVelderSound* sound = sounds(); sound && mpResMan)
        sound->playSeAt(mpResMan->getSound(0), no, this, position, this, 0);
}

void uGh02::startMusic() {
    // The owner flag makes each creature count at most once, however often this is called.
    if (mIsBgmOwner)
        return;
    mIsBgmOwner = 1;
    // Counted even when the sound system is missing, so that stopMusic stays balanced.
    ++sBgmUserNum;
    if (sVelderSound* sound = sounds()) {
        // A further creature joining also stops the channel and starts the track again.
        sound->stopBgm(kBgmChannel, 0, 0, 1);
        if (sound->prepareBgm(kBgmChannel, kBgm)) {
            sound->setBgmVolume(kBgmChannel, 127, 0, 0);
            sound->startBgm(kBgmChannel, nullptr);
        }
    }
}

void uGh02::stopMusic() {
    if (!mIsBgmOwner)
        return;
    mIsBgmOwner = 0;
    // Keeps the unsigned count from wrapping from 0 to 255.
    if (sBgmUserNum == 0)
        return;
    // With two owners the first to stop brings the count to 1 and the music plays on; the second
    // brings it to 0 and ends it.
    if (--sBgmUserNum == 0) {
        if (sVelderSound* sound = sounds())
            sound->stopBgm(kBgmChannel, 0, 30, 1);
    }
}
