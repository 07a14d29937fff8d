/*
 * Runs a boss that takes its basic behaviour from uGh15 and uGh09 and adds three scripted actions:
 * an entrance, a frozen death and the vanish that the death requests. Each action is a sequence of
 * steps on mRno3, advanced by timers, motion ends and contact flags. The timers are reused from
 * step to step, so a step sets the next one's timer before it moves on. crawlMove carries the body
 * in both the entrance and the death. The collapse leaves its side in mDmgDir and its running time
 * in mFTimerGh09, and spawnIceBody reads both to pose the ice body, so the vanish has to come
 * after it.
 */
#include "uGh40.h"
#include "GameMath.h"
#include "GameShared.h"
#include "GharlModel.h"
#include "cMissionStage.h"
#include "cObjSetSpawner.h"
#include "cPlayer.h"
#include "rCollision.h"
#include "sInfoManager.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uOm862e.h"
#include "uOmBossDieIce.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr u32 kScrAdjWalls = (1u << 2) | (1u << 3);
constexpr u32 kGh40StatusDying = 1u << 2;
constexpr u32 kGh40StatusGone = 1u << 4;
constexpr u32 kSeqCrawl = 0x8000;
// In radians and used as a half angle: 50 degrees here turn the body by 100.
constexpr f32 kEntranceTurn = 0.8726646f;
// In radians per frame, about 4.2 degrees.
constexpr f32 kLandingTurn = 0.07363108f;

constexpr u32 kEffectIds40[] = {0x4000096, 0x40000FF, 0x2,       0x73,      0x19,      0xA9,
                                0xAA,      0xAB,      0xAC,      0xAD,      0x5000081, 0x4000094,
                                0x4000095, 0x4000093, 0x4000091, 0x700002F, 0x7000030, 0x800004B};
static_assert(std::size(kEffectIds40) == 18);
constexpr auto kGh40Effects40 = packEffectIds(kEffectIds40);

bool (*const kGh40SpawnRequest[])() = {gharl_model::requestSpawnSet<uOm862e>,
                                       gharl_model::requestSpawnSet<uOm4023>};
void (*const kGh40SpawnRelease[])() = {uOm862e::releaseResources, uOm4023::releaseResources};

// Fields not set here keep the values of the uGh15 record, so a change there reaches this boss
// too.
cCharParamData bossParam() {
    cCharParamData r = uGh15::sParam15;
    r.mLifeMax = 40000;
    r.mEnergyMax = 1500;
    r.mWeight = 20000;
    r.mTerritory = -1;
    r.mDefeatScore = 20000;
    r.mSecondScore = 10000;
    return r;
}

}  // namespace

const ZeVector3 uGh40::kRecoveryPos(-600.0f, 4800.0f, -33600.0f);
const ZeVector3 uGh40::kLandingPoint(-260.0f, 1200.0f, -33450.0f);
// Model, motion and collision come from the gh15 folders; the effect list and the spawn sets are
// this boss's own.
const GharlModelFiles uGh40::sFiles40 = {1,
                                         "model\\gh\\gh15\\gh15",
                                         "motion\\gh\\gh15\\gh15",
                                         "collision\\gh\\gh15\\gh15",
                                         "GH\\GH_1500\\GH_1500",
                                         kGh40Effects40.data(),
                                         u32(kGh40Effects40.size()),
                                         kGh40SpawnRequest,
                                         kGh40SpawnRelease,
                                         u32(std::size(kGh40SpawnRequest))};
const cCharParamData uGh40::sParam40 = bossParam();
const ZeVector3 uGh40::sSlopeProbe40[cSlopeAdj::kProbeNum] = {
    {300.0f, 0.0f, 480.0f}, {-300.0f, 0.0f, 480.0f}, {-300.0f, 0.0f, -480.0f}, {300.0f, 0.0f, -480.0f}};
const cObjSetRecord uGh40::sIceBodyTemplate = gharl_model::stageObjectRecord(uOm4023::kClassId);

uGh40::uGh40() : uGh15(sResMan40) { applyCharParam(&sParam40); }

uGh40::~uGh40() { gharl_model::releaseResourcesOnce(*this, sResMan40, sFiles40); }

bool uGh40::requestResources() {
    if (!gharl_model::requestResources(sResMan40, sFiles40))
        return false;
    // The arena collision is requested last, so when it is refused everything taken before it is
    // given back.
    if (sResMan40.setOther(0, &rCollision::sClassRecord, kArenaCollision))
        return true;
    releaseResources();
    return false;
}

void uGh40::releaseResources() { gharl_model::releaseResources(sResMan40, sFiles40); }

bool uGh40::bindResources() {
    if (!requestResources())
        return false;
    // Marked before the sets are applied, so the chain counts as held even when one of the steps
    // below fails and ends the expression early.
    mIsChainHeld = true;
    cResMan& set = sResMan40;
    return set.applyModel(this) && set.applyObjAdj(this) && set.applyHit(this) && set.applyMotion(this, 0) &&
           set.applySound(this, 0) && set.applySound(this, kCommonSoundSlot);
}

void uGh40::initRoutine() {
    startRoutine();
    uModel::setMotion(0, 0, 0.0f, 0.0f, mBaseMotSpd, 0);
    uModel::setMotion(2, 81, 10.0f, 0.0f, 1.0f, uModel::Motion::AttrHold);
    setScale(1.2f, 1.2f, 1.2f, 1.2f);
    mSlopeAdj.setup(sSlopeProbe40, 0.7853982f, 0.02617994f);
    if (cMissionStage::getStageNo() == kStageBoss) {
        if (sVelderMain* main = sVelderMain::getInstance())
            main->setMissionEventFlag(kBossEventBit, kBossEventWord);
    }
}

// Each frame: the lava creature's frame, then a boss that fell below the arena is put back on it.
void uGh40::update() {
    uGh15::update();
    if (mPos.y < kFallLimit) {
        setPos(kRecoveryPos);
        // The old position moves too, so that the difference between the two does not show the
        // whole jump as one frame's movement.
        mOldPos = kRecoveryPos;
    }
}

void uGh40::stoneTick() { tickStones(); }

void uGh40::modeHandler2() {
    if (mRno2 == 64)
        actEntrance();
    else
        uGh09::modeHandler2();
}

// The scripted entrance out of the lava (mode 2 action 64): unhurt, it rises for 45 frames, then rolls with
// stones falling (turning for the landing point after 240 frames) until it lands; it roars once someone
// comes within `kRoarReach` and is free 45 frames after its stand.
void uGh40::actEntrance() {
    mMomentFlag |= kMomentHidden;
    switch (mRno3) {
    case 0: {
        // Stays set through the whole entrance; only the last step clears it.
        mStatus |= kStatusBusy;
        // Set again in every step up to the landing, and no longer from step 3 on.
        mSynchroFlag |= kSynchroSlopeOff;
        mJump.mRno = cJump::PhaseOff;
        mHit.mSleep = true;
        // A quaternion holds the sine and cosine of half the angle, so this is a turn of -100
        // degrees about z.
        const f32 s = std::sin(kEntranceTurn), c = std::cos(kEntranceTurn);
        setQuat(matrixToQuat(quatToMatrix(normalize(ZeQuaternion(0.0f, 0.0f, -s, c)))));
        uModel::setMotion(0, 63, 4.0f, 0.0f, mBaseMotSpd * 1.5f, Motion::AttrNoRoot);
        mFTimer0 = mFTimer1 = 0.0f;
        updateRollRumble();
        updateRollGroundEffect();
        mFTimerGh09 = 45.0f;
        mStoneTimer = 30.0f;
        mRno3 = 1;
        break;
    }
    case 1:
        // The rise out of the lava, without root motion.
        updateRollRumble();
        updateRollGroundEffect();
        stoneTick();
        mSynchroFlag |= kSynchroSlopeOff;
        mJump.mRno = cJump::PhaseOff;
        mFTimerGh09 -= frameStep();
        if (mFTimerGh09 <= 0.0f) {
            // Root motion comes back for the roll; the rise had it switched off.
            getMotion(0).mAttr &= u16(~Motion::AttrNoRoot);
            mFTimerGh09 = 240.0f;
            mStoneTimer = 30.0f;
            mRno3 = 2;
        }
        break;
    case 2:
        // The roll toward the arena until the ground is touched.
        updateRollRumble();
        updateRollGroundEffect();
        stoneTick();
        mSynchroFlag |= kSynchroSlopeOff;
        // Contact ends the roll at once: the break below skips this frame's crawlMove, so the body
        // is levelled and handed to the fall without another crawl step.
        if (mScrAdj.mHitFlag & kScrAdjGround) {
            if (uCharacter* player = localChar())
                mpTarget = player;
            mFTimerGh09 = 0.0f;
            levelBody();
            turnTowardPlayer(312, 0);
            mJump.mRno = cJump::PhaseFall;
            mJump.mFallContinueTimer = 0.0f;
            mRno3 = 3;
            break;
        }
        crawlMove();
        // The timer is not set again when it runs out, so from 240 frames on the turn is applied
        // each frame until the ground is touched.
        mFTimerGh09 -= frameStep();
        if (mFTimerGh09 <= 0.0f) {
            ZeQuaternion q = mQuat;
            turnQuatYawToward(q, mPos, kLandingPoint, kLandingTurn * frameStep(), 0.0f);
            setQuat(q);
        }
        break;
    case 3: {
        // Landed: facing the player until someone comes within `kRoarReach`, then the roar.
        if (uCharacter* player = localChar()) {
            mpTarget = player;
            mTargetPos = player->getPos();
        }
        turnTowardPlayer(96, 0);
        updateRollRumble();
        updateRollGroundEffect();
        f32 distance = 0.0f;
        // There is no time limit here: with no one near enough the boss waits in this step, busy
        // and with its hit tree still asleep.
        if (findNearestChar(this, distance, false, false) && distance < kRoarReach) {
            if (sVelderSound* sound = sVelderSound::spInstance) {
                rSoundRequest* bank = bankOf(*this, 0);
                for (s32 no : {55, 63, 26})
                    sound->playSeAt(bank, no, this, mPos, this, 0);
            }
            uModel::setMotion(0, 69, 16.0f, 10.0f, mBaseMotSpd, kAttrAction);
            mRno3 = 4;
        }
        break;
    }
    case 4:
        // The roar, then the hit tree wakes for the stand.
        if (isMotionEnded()) {
            mHit.mSleep = false;
            uModel::setMotion(0, 70, 12.0f, 0.0f, mBaseMotSpd, kAttrAction);
            mRno3 = 5;
        }
        break;
    case 5:
        if (isMotionEnded()) {
            uModel::setMotion(0, 0, 4.0f, 0.0f, mBaseMotSpd, 0);
            mFTimerGh09 = 45.0f;
            mRno3 = 6;
        }
        break;
    // No further action is requested from here; clearing the busy bit is what frees the boss.
    default:
        mFTimerGh09 -= frameStep();
        if (mFTimerGh09 <= 0.0f) {
            mStatus &= ~kStatusBusy;
            mFTimerGh09 = 0.0f;
        }
        break;
    }
}

void uGh40::modeHandler4() {
    if (mRno2 == 64)
        actFrozenDeath();
    else if (mRno2 == 65)
        actVanish40();
    else
        uGh09::modeHandler4();
}

// The freeze: the death's start, and the ice spreading over 1200 for 210 frames with the ice textures.
void uGh40::freezeSetUp() {
    onDieStart();
    mStatus |= kGh40StatusDying;
    mFreezeRadius = 1200.0f;
    mSphereRadius = 0.0f;
    mSphereBandWidth = 0.0f;
    mFreezeTimeMax = mFreezeTimeNow = 210.0f;
    mIceTransparency = 0.0f;
    mpFreezeTexBase = mpIceBase;
    mpFreezeTexNormal = mpIceNormal;
    mpFreezeTexMask = mpIceMask;
}

// The frozen death (mode 4 action 64): the boss freezes and crawls until a wall stops it for 8 frames or
// 270 frames pass free of walls, then drops and collapses facing the player; it vanishes (action 65) when
// that motion ends or the target comes within 1000.
void uGh40::actFrozenDeath() {
    mMomentFlag |= kMomentHidden;
    // Raised to at least 2 on each frame without cutting a longer time short: 0.5 becomes 2, while
    // 5 stays 5.
    mMutekiTimer = std::max(mMutekiTimer, 2.0f);
    const auto twins = [this] {
        updateRollGroundEffect();
        lavaQuake();
    };
    switch (mRno3) {
    case 0:
        levelBody();
        mStatus |= kStatusBusy;
        uModel::setMotion(0, 144, 10.0f, 0.0f, mBaseMotSpd, kAttrAction);
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->stopBgm(-1, -1, 30, 1);
        mFTimer0 = 90.0f;
        mRno3 = 1;
        break;
    // Step 1 waits for the freeze and step 2 follows it; both watch the same motion, because it
    // may end before or after the 90 frames.
    case 1:
    case 2:
        if (mRno3 == 1) {
            mFTimer0 -= frameStep();
            if (mFTimer0 <= 0.0f) {
                freezeSetUp();
                mRno3 = 2;
            }
        }
        updateDieFade();
        if (isMotionEnded()) {
            // Time left means that the freeze has not started yet. A motion ending after 60 frames
            // leaves 30 and starts it here; one ending after 120 finds the timer spent, so the
            // freeze is not set up twice.
            if (mFTimer0 > 0.0f)
                freezeSetUp();
            uModel::setMotion(0, 145, 10.0f, 0.0f, mBaseMotSpd, 0);
            mRno3 = 3;
        }
        break;
    case 3:
        // Start the crawl at the motion's crawl mark.
        updateDieFade();
        if (mMotSeqTri[1] & kSeqCrawl) {
            // Zeroed ahead of the first twins call, as the entrance does before its first rumble
            // and ground effect.
            mFTimer0 = mFTimer1 = 0.0f;
            twins();
            uModel::setMotion(0, 146, 4.0f, 0.0f, mBaseMotSpd, 0);
            mSynchroFlag |= kSynchroSlopeOff;
            if (sVelderEffect* fx = sVelderEffect::getInstance())
                fx->requestEffectKind7(0x7000030, this, 0, 0);
            crawlMove();
            mWallTimer = 8.0f;
            mFTimerGh09 = 270.0f;
            mRno3 = 4;
        }
        break;
    case 4:
    case 5: {
        mSynchroFlag |= kSynchroSlopeOff;
        updateDieFade();
        twins();
        crawlMove();
        if (mRno3 == 4) {
            // The wall time is not refilled when contact is lost, so touches add up: 5 frames, a
            // gap and 3 more make the 8. The 270 frames run only while no wall is touched.
            if (mScrAdj.mHitFlag & kScrAdjWalls) {
                mWallTimer -= frameStep();
                // The rest of the 270 frames becomes the time limit of step 5: after 100 free
                // frames, 170 are left for reaching the ground.
                if (mWallTimer <= 0.0f)
                    mRno3 = 5;
            } else {
                mFTimerGh09 -= frameStep();
                if (mFTimerGh09 <= 0.0f) {
                    mJump.mRno = cJump::PhaseFall;
                    mJump.mFallContinueTimer = 0.0f;
                    mRno3 = 5;
                }
            }
            break;
        }
        // Falling: turn to the player and collapse once grounded, or after the fall's time.
        turnTowardPlayer(10, 0);
        mFTimerGh09 -= frameStep();
        if ((mScrAdj.mHitFlag & kScrAdjGround) || mFTimerGh09 <= 0.0f) {
            turnTowardPlayer(128, 0);
            const bool isRight = getSignedAngleTo(mTargetPos) < 1;
            // Kept for spawnIceBody, which picks the tilt and offset of the same side. An angle of
            // 0 counts as right.
            mDmgDir = isRight ? 1 : 0;
            uModel::setMotion(0, isRight ? 148 : 147, 10.0f, 0.0f, mBaseMotSpd, kAttrAction);
            // From here the timer counts up instead of down and measures how long the collapse has
            // been running.
            mFTimerGh09 = 0.0f;
            mRno3 = 6;
        }
        break;
    }
    default:
        mFTimerGh09 += frameStep();
        twins();
        turnTowardPlayer(48, 0);
        if (isMotionEnded() || length(mTargetPos - mPos) < 1000.0f) {
            requestAction(4, 65);
            playFixedOwnSe(85, mPos);
        }
        break;
    }
}

// The vanish after the frozen death (mode 4 action 65): the ice body left behind, the boss hidden; 120
// frames later the kill is counted and it ends.
void uGh40::actVanish40() {
    mMutekiTimer = std::max(mMutekiTimer, 2.0f);
    if (mRno3 == 0) {
        // Done while mFTimerGh09 and mDmgDir still hold the collapse's values. The wait below
        // therefore uses mFTimer0.
        onDieBody(nullptr);
        mStatus |= kGh40StatusGone;
        // The boss is hidden rather than ended at once; for the next 120 frames it still exists as
        // the generator the ice body points to.
        setTrans(false);
        mObjAdj.mSleep = true;
        mFTimer0 = 120.0f;
        mRno3 = 1;
        return;
    }
    mFTimer0 -= frameStep();
    if (mFTimer0 <= 0.0f) {
        // Counted once, since the boss ends in the same frame; without an info manager it ends all
        // the same.
        if (sInfoManager* info = sInfoManager::spInstance)
            info->addKill();
        end();
    }
}

void uGh40::onDieStart() {
    if (sVelderEffect* fx = sVelderEffect::getInstance())
        fx->requestEffectKind7(0x700002F, this, 0x20000000, 0);
    playFixedCommonSe(28, mPos);
}

// The position goes to the effect alone; the ice body is placed from mPos whatever is passed.
void uGh40::onDieBody(const ZeVector3* position) {
    spawnIceBody();
    if (sVelderEffect* fx = sVelderEffect::getInstance())
        fx->requestEffectKind8(0x800004B, this, position, 0);
    playFixedCommonSe(29, mPos);
}

// A set bit is a whole part: with only part 0 broken, bit 0 is clear and the others are set.
u32 uGh40::getIntactMask() const {
    u32 mask = 0;
    for (u32 part = 0; part < kBodyPartNum; ++part) {
        if (!isPartsBreak(part))
            mask |= 1u << part;
    }
    return mask;
}

void uGh40::spawnIceBody() {
    // A copy, so that the mask written below does not change the shared template.
    cObjSetRecord record = sIceBodyTemplate;
    record.mParam[0] = getIntactMask();
    uCharacter* body = nullptr;
    if (!spawnFromSetRecord(record, &body) || !body)
        return;
    body->mpGenerator = this;
    // The share of the fall already done, so that the ice body takes over the lean the boss had.
    // It is full after 18 frames; at 9 frames it is 0.5, which gives the right side -36.5 and -45.
    const f32 f = std::min(5.0f * mFTimerGh09, 90.0f) / 90.0f;
    const bool isRight = mDmgDir != 0;
    ZeMatrix m = ZeMatrix::identity();
    m.setRotationXYZ(isRight ? ZeVector3(0.0f, -73.0f * f, -90.0f * f)
                             : ZeVector3(0.0f, 60.0f * f, 90.0f * f));
    body->setQuat(matrixToQuat(m));
    // The offset is added along the world axes and is not turned with the boss.
    body->setPos(mPos + (isRight ? ZeVector3(-270.0f, 270.0f, -370.0f) : ZeVector3(336.0f, 270.0f, -298.0f)));
    if (auto* ice = zeCast<uOm4023>(body)) {
        ice->setDamage(mPos, quatToMatrix(mQuat).row(1));
        ice->mIntactMask = getIntactMask();
    }
}

// One frame of crawling with three outcomes: no surface found, which leads to a fall; ground or
// wall touched, where touchGroundOrWall has the frame; or a tilt along the surface that was found.
void uGh40::crawlMove() {
    ZePlane plane;
    ZeVector3 direction;
    const f32 step = frameStep();
    if (!probeCrawl(1.0f, 1, &plane, direction)) {
        // A gap shorter than 6 frames is ridden out, so a brief miss of the probe does not start a
        // fall.
        mNoGroundCounter += step;
        if (mNoGroundCounter >= 6.0f) {
            mJump.mRno = cJump::PhaseFall;
            mJump.mFallContinueTimer = 0.0f;
        }
        // A falling body keeps moving forward; during the tolerated gap it does not.
        if (mJump.mRno != cJump::PhaseOff)
            walkForward(6.0f);
        return;
    }
    // Cleared on each hit, so only misses in a row add up.
    mNoGroundCounter = 0.0f;
    if (touchGroundOrWall(step))
        return;
    tiltToward(direction, plane.normal());
    // A surface found again cancels a fall that the branch above has started.
    mJump.mRno = cJump::PhaseOff;
}
