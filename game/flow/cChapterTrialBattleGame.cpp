/*
 * Runs a branching series of timed battles, adding up energy, time and bonuses until a total and a
 * ranking close the run. `runBattle` starts a mission and drives it with `runPhase`, which
 * measures the battle's time; `runSelection` then reads that time and jumps to the next battle
 * through a table. What one step hands to the next lies in the game info's `mTrialWork`, so a
 * battle must be followed by its selection before the next one wipes its time. Battle and briefing
 * share one sub-state, so each has to leave it at 0.
 */
#include "cChapterTrialBattleGame.h"
#include "FlowShared.h"
#include "GameShared.h"

#include "FwLiveNet.h"
#include "RankingStep.h"
#include "ZeProperty.h"
#include "aVelderGame.h"
#include "cChapterSingleGame.h"
#include "cInfoGame.h"
#include "cMissionBase.h"
#include "cMoveInterMission.h"
#include "cPlayer.h"
#include "sDvdQueue.h"
#include "sInfoManager.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "uCharacter.h"
#include "uIdGetReady00.h"

#include <algorithm>
#include <cmath>

ZE_CLASS_DEFINE(cChapterTrialBattleGame, cChapterBase, Area)

namespace {

constexpr u32 kPadsBlanked = sVelderMain::SystemPadOff;
constexpr u32 kMissionEnd = 0x10000000;
constexpr u32 kPaused = sVelderMain::SystemPauseScreen;
constexpr u32 kBattleSetting = 0x1;
constexpr u32 kStatusBattle = 0x80000000 | 0x2000;
constexpr u32 kStatusTimerHeld = 0x2000;
constexpr u32 kEndWaitFlags = 0x22;
// Where a death or a final sends the run, whichever battles were left out.
constexpr u32 kTotalStep = 58;
// 36,000,000 seconds at 29.9699 frames each, which is 10,000 hours.
constexpr f32 kTimeCap = 1.0789164e9f;
constexpr f32 kSecondsPerFrame = 0.03336681f;
constexpr f32 kFramesPerSecond = 29.9699f;
constexpr f32 kEndCountDown = 180.0f;
// Exactly six seconds at 29.9699 frames each, slightly less than the 180 frames of the other
// countdown.
constexpr f32 kLastCountDown = 179.8194f;
constexpr f32 kNoTime = -1.0f;

// Rows 0 to 10 belong to the selections, 11 and 12 to the finals: step 54 pays 44000 and step 57
// pays 1600 before scaling.
constexpr f32 kBonusBase[13] = {2400,  4000,  4000,  5600,  5600,  8000, 12000,
                                12000, 20000, 32000, 28000, 44000, 1600};
constexpr f32 kBonusScale[4] = {1.0f, 1.25f, 1.5f, 1.875f};

/// One way out of a selection: taken when the time is below `mLimit` (the last one always).
struct Branch {
    // Exclusive: a time equal to the limit goes on to the next branch.
    f32 mLimit;
    u32 mNext;
    u16 mGrade;
    f32 mTimeLimit[2];
};
/// A selection step: its bonus row, route bits and class; whether the accumulated time decides.
struct Selection {
    u32 mStep;
    u32 mBonusRow;
    u16 mRoute;
    u16 mClass;
    bool mIsAccumulated;
    // Must be at least 1, since the last branch is read as the fallback. Entries of `mBranch` past
    // this count are zero and are not looked at.
    u32 mBranchNum;
    Branch mBranch[3];
};
// Only fills the limit of a last branch, which is taken without a comparison.
constexpr f32 kInf = 3.0e38f;
// The selection after each battle, by the battle's step. The early ones branch on the last battle's
// time, the last five on the run's total time; each branch sets the next battle's time limits.
constexpr Selection kSelections[] = {
    {7,
     0,
     1,
     2,
     false,
     2,
     {{cChapterTrialBattleGame::kTime180, 11, 4, {cChapterTrialBattleGame::kTime180, kNoTime}},
      {kInf, 8, 2, {cChapterTrialBattleGame::kTime180, kNoTime}}}},
    {10,
     1,
     2,
     3,
     false,
     2,
     {{cChapterTrialBattleGame::kTime180,
       23,
       16,
       {cChapterTrialBattleGame::kTime240, cChapterTrialBattleGame::kTime300}},
      {kInf, 18, 8, {cChapterTrialBattleGame::kTime300, kNoTime}}}},
    {13,
     2,
     4,
     3,
     false,
     2,
     {{cChapterTrialBattleGame::kTime180,
       23,
       16,
       {cChapterTrialBattleGame::kTime240, cChapterTrialBattleGame::kTime300}},
      {kInf, 15, 32, {cChapterTrialBattleGame::kTime300, kNoTime}}}},
    {17,
     3,
     32,
     4,
     false,
     2,
     {{cChapterTrialBattleGame::kTime300, 38, 1024, {cChapterTrialBattleGame::kTime720, kNoTime}},
      {kInf, 34, 512, {cChapterTrialBattleGame::kTime720, kNoTime}}}},
    {20,
     4,
     8,
     4,
     false,
     2,
     {{cChapterTrialBattleGame::kTime300, 42, 64, {cChapterTrialBattleGame::kTime720, kNoTime}},
      {kInf, 29, 128, {cChapterTrialBattleGame::kTime720, kNoTime}}}},
    {25,
     5,
     16,
     4,
     false,
     3,
     {{cChapterTrialBattleGame::kTime240, 45, 256, {cChapterTrialBattleGame::kTime720, kNoTime}},
      {cChapterTrialBattleGame::kTime300, 34, 512, {cChapterTrialBattleGame::kTime720, kNoTime}},
      {kInf, 29, 128, {cChapterTrialBattleGame::kTime720, kNoTime}}}},
    {31,
     6,
     128,
     5,
     true,
     2,
     {{cChapterTrialBattleGame::kTime720, 52, 2048, {kNoTime, kNoTime}},
      {kInf, 55, 4096, {kNoTime, kNoTime}}}},
    {36,
     7,
     512,
     5,
     true,
     2,
     {{cChapterTrialBattleGame::kTime720, 52, 2048, {kNoTime, kNoTime}},
      {kInf, 55, 4096, {kNoTime, kNoTime}}}},
    {40,
     8,
     1024,
     5,
     true,
     2,
     {{cChapterTrialBattleGame::kTime720, 52, 2048, {kNoTime, kNoTime}},
      {kInf, 55, 4096, {kNoTime, kNoTime}}}},
    {44,
     9,
     64,
     5,
     true,
     2,
     {{cChapterTrialBattleGame::kTime720, 52, 2048, {kNoTime, kNoTime}},
      {kInf, 55, 4096, {kNoTime, kNoTime}}}},
    {47,
     10,
     256,
     5,
     true,
     2,
     {{cChapterTrialBattleGame::kTime720, 52, 2048, {kNoTime, kNoTime}},
      {kInf, 55, 4096, {kNoTime, kNoTime}}}},
};
/// The two finals: the step, its bonus row and route bits, and the completion bit before the shift.
struct Final {
    u32 mStep;
    u32 mBonusRow;
    u16 mRoute;
    u16 mComplete;
};
// The completion bit is shifted by the difficulty, giving each final four bits of its own: 1 to 8
// for step 54, 16 to 128 for step 57. At difficulty 2 they are 4 and 64.
constexpr Final kFinals[] = {{54, 11, 2048, 1}, {57, 12, 4096, 16}};

// The per-step settings of a battle's start.
constexpr u32 kSettingSteps[] = {9, 16, 19, 24, 53, 56};
// Battles that go straight to the end phase once cleared; those in the next list count down first.
// Step 56 is in neither and has its own test in `runPhase`.
constexpr u32 kClearedEndSteps[] = {6, 16, 19, 24, 39, 43, 53};
constexpr u32 kCountDownSteps[] = {9, 12, 30, 35, 46};

template <size_t N>
bool contains(const u32 (&list)[N], u32 value) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

u32 difficultyOf(const cInfoGame& info) { return info.getDifficultyIndex(); }

s32 cappedTotal(const cInfoGame& info) {
    // The cap is applied while the total is still unsigned, so a very large total can't turn
    // negative in the cast.
    return s32(std::min<u32>(info.mChain.mTotal, u32(cChapterTrialBattleGame::kScoreCap)));
}

void setTimeLimit(cInfoGame& info, f32 first, f32 second) {
    info.mTrialWork.mTimeLimit[0] = first;
    info.mTrialWork.mTimeLimit[1] = second;
}

}  // namespace

cChapterTrialBattleGame::cChapterTrialBattleGame() {
    chapterstep::construct(*this);
    // Held for the chapter's whole life and released by the destructor.
    if (sDvdQueue* queue = sDvdQueue::spInstance)
        queue->requestTrialArchive();
}

cChapterTrialBattleGame::~cChapterTrialBattleGame() {
    cPlayer::resetAll();
    if (sDvdQueue* queue = sDvdQueue::spInstance)
        queue->releaseTrialArchive();
    delete mpMoveTrialInterMission;
    mpMoveTrialInterMission = nullptr;
    online::killOwned(mpIdGetReady00);
    online::killOwned(mpIdRanking);
}

void cChapterTrialBattleGame::registerProperties(ZePropertyList& list) {
    cChapterBase::registerProperties(list);
    list.add(
        ZeProperty("mpMoveTrialInterMission", ZeProperty::TypeClassRef, 0, this, &mpMoveTrialInterMission));
}

bool cChapterTrialBattleGame::init() {
    cChapterBase::init();
    if (sDvdQueue* queue = sDvdQueue::spInstance)
        queue->requestStageArchive(0);
    // Unlike in the story chapters the wait starts lowered, so the first step runs on the first
    // move; a briefing checks the loading itself before making its player.
    mIsWait = 0;
    if (cPlayer* local = cPlayer::getLocal())
        local->mInfo.setDefaults();
    if (cInfoGame* info = flow::game()) {
        info->resetRankState();
        info->resetTrialWork();
        // The limits the run starts with; after that each selection's branch writes those of the
        // next battle.
        setTimeLimit(*info, kTime180, kNoTime);
    }
    mRankingState = 0;
    mpIdRanking = nullptr;
    return true;
}

f32 cChapterTrialBattleGame::getBonus(u32 row, u32 difficultyOf) {
    // A row outside the table earns nothing.
    if (row >= std::size(kBonusBase))
        return 0.0f;
    // A difficulty above 3 takes the scale of difficulty 1. Row 5 at difficulty 2 gives 8000 * 1.5
    // = 12000.
    return kBonusBase[row] * kBonusScale[difficultyOf < 4 ? difficultyOf : 1];
}

// Each frame: the step named by the step table's first letter runs ('I' briefing, 'M' battle, 'N'
// skipped, 'S' selection, 'T' total, 'R' ranking); after a step that finished, the load queue is waited for.
void cChapterTrialBattleGame::move() {
    if (chapterstep::current() >= kStepNum) {
        mEndCode = 1;
        return;
    }
    if (chapterstep::waitQueue(mIsWait))
        return;
    const char* name = chapterstep::currentName();
    bool finished = false;
    switch (name ? name[0] : 0) {
    case 'I':
        finished = chapterstep::runTrialInterMission(*this, mpMoveTrialInterMission) != 0;
        break;
    case 'M':
        finished = runBattle();
        break;
    case 'N':
        chapterstep::advance();
        finished = true;
        break;
    case 'S':
        finished = runSelection();
        break;
    // Total and ranking leave `finished` false, so no file wait follows them; they end the chapter
    // by setting the end code themselves.
    case 'T':
        runTotal();
        break;
    case 'R':
        runRanking();
        break;
    default:
        break;
    }
    mIsWait = finished ? 1 : 0;
    // A step may have moved past the end during this frame, so the test is repeated instead of
    // costing one more move.
    if (chapterstep::current() >= kStepNum)
        mEndCode = 1;
}

// Sub-states 0 to 3 start the battle over four frames: the mission, the blanked pads and battle status,
// a frame's wait, then the get-ready screen and the settings of the step's battle. Then the mission runs
// until it ends; true on that frame.
bool cChapterTrialBattleGame::runBattle() {
    sVelderMain* main = sVelderMain::getInstance();
    cInfoGame* info = flow::game();
    const u32 step = chapterstep::current();
    // The screen can go by itself, so this comes before any use of the pointer in the frame.
    online::forgetGone(mpIdGetReady00);
    switch (chapterstep::subState(*this)) {
    case 0:
        if (main) {
            main->setSystemFlag(flow::kTrialFlag);
            main->clearSystemFlag(kBattleSetting);
        }
        startMission();
        if (info) {
            // Wiped before the new battle runs: a cleared mark left from the last one would make
            // `runPhase` end this one as soon as the fight begins.
            info->mTrialWork.mIsBattleCleared = 0;
            info->mTrialWork.mLastBattleTime = 0.0f;
        }
        mCountDown = 0.0f;
        mEndWait = 0.0f;
        chapterstep::setSubState(*this, 1);
        return false;
    case 1:
        if (main) {
            main->setSystemFlag(kPadsBlanked | flow::kTrialFlag);
            main->setStatusFlag(kStatusBattle);
        }
        chapterstep::setSubState(*this, 2);
        return false;
    case 2:
        chapterstep::setSubState(*this, 3);
        return false;
    case 3: {
        online::killOwned(mpIdGetReady00);
        auto* ready = new uIdGetReady00;
        if (ready)
            ready->mGetReadyRno = 0;
        // A screen that can't be added is deleted and not stored; phase 1 takes a missing screen
        // as finished, so the battle still starts.
        if (sUnit* units = sUnit::spInstance; units && units->addUnit(kScreenLine, ready))
            mpIdGetReady00 = ready;
        else
            delete ready;
        mBattlePhase = 0;
        if (step == 6 && info)
            setTimeLimit(*info, kTime180, kNoTime);
        // The setting bit lasts only through the get-ready screen, as phase 1 of `runPhase` lowers
        // it again. Steps 12 and 46 also raise mission event bits.
        if (main) {
            if (step == 12) {
                main->setMissionEventFlag(0x4000000, 0);
                main->setSystemFlag(kBattleSetting);
            } else if (step == 46) {
                main->setSystemFlag(kBattleSetting);
                main->setMissionEventFlag(0x1000000, 0);
                main->setMissionEventFlag(0x80000000, 7);
            } else if (contains(kSettingSteps, step)) {
                main->setSystemFlag(kBattleSetting);
            }
        }
        chapterstep::setSubState(*this, 4);
        return false;
    }
    default:
        break;
    }
    // The running battle; its phases stop while the pause screen is up.
    if (!mpMission)
        return false;
    // The mission has its frame first, and the phases then read its timer and cleared mark.
    if (!mpMission->move()) {
        if (!main || !(main->mSystemFlag & kPaused))
            runPhase();
        return false;
    }
    // Copied now because the mission is deleted below.
    const s32 status = mpMission->mStatus;
    finishMission();
    // After phase 4 the trial flag stays up until the next briefing ends and lowers it. A quit or
    // no-data exit lowers it here, together with the setting bit.
    if ((status == cMissionBase::StatusQuit || status == cMissionBase::StatusNoData) && main)
        main->clearSystemFlag(kBattleSetting | flow::kTrialFlag);
    online::killOwned(mpIdGetReady00);
    delete mpMission;
    mpMission = nullptr;
    // The selection that follows hands the same sub-state to the briefing runner, which has to
    // begin at 0.
    chapterstep::setSubState(*this, 0);
    return true;
}

// Phases run in order: 0 sends the get-ready screen off, 1 waits for it, 2 is the fight, 3 an
// optional countdown, 4 the wait for the character, and 5 does nothing more while `runBattle`
// waits for the mission to report its end.
void cChapterTrialBattleGame::runPhase() {
    sVelderMain* main = sVelderMain::getInstance();
    cInfoGame* info = flow::game();
    if (!main || !info)
        return;
    const u32 step = chapterstep::current();
    const f32 frame = sVelderMain::getStepDelta();
    auto* ready = zeCast<uIdGetReady00>(mpIdGetReady00);
    switch (mBattlePhase) {
    case 0:
        if (ready)
            ready->mGetReadyRno = 2;
        mBattlePhase = 1;
        break;
    case 1:
        // A get-ready screen that has gone by itself counts as finished.
        if (ready && ready->mStatus != 1)
            break;
        main->clearSystemFlag(kPadsBlanked | flow::kTrialFlag | kBattleSetting);
        // The battle status includes bit 0x2000, the one phase 2 tests before measuring, so the
        // clock can't run until this is lowered.
        main->clearStatusFlag(kStatusBattle);
        // The mission timer may have run during the get-ready screen, so the battle counts from
        // here: a start of 90 and a timer of 390 make 300 frames.
        mStartTimer = info->mSingleWork.mMissionTimer;
        mBattlePhase = 2;
        break;
    case 2:
        if (contains(kClearedEndSteps, step) && info->mTrialWork.mIsBattleCleared) {
            mBattlePhase = 4;
        } else if (contains(kCountDownSteps, step) && info->mTrialWork.mIsBattleCleared) {
            mBattlePhase = 3;
            mCountDown = kEndCountDown;
        } else if (step == 56 && info->mSingleWork.mEnemyCnt == 0) {
            // Step 56 is decided by the enemy count reaching 0 and not by the cleared mark.
            mBattlePhase = 3;
            mCountDown = kLastCountDown;
        }
        // Placed after the tests, so the frame that ends the fight is still measured. Later phases
        // leave the time alone, which keeps the countdown and the end wait out of it.
        if (!(main->mStatusFlag & kStatusTimerHeld))
            info->mTrialWork.mLastBattleTime =
                std::clamp(info->mSingleWork.mMissionTimer - mStartTimer, 0.0f, kBattleTimeMax);
        break;
    case 3:
        mCountDown -= frame;
        if (mCountDown <= 0.0f)
            mBattlePhase = 4;
        break;
    case 4: {
        const cPlayer* local = cPlayer::getLocal();
        const uCharacter* character = local ? local->getChar() : nullptr;
        // Either character flag bit holds the end back, but for no longer than `kEndWaitMax`, so
        // the battle can't hang on it. Without a local character it ends at once.
        if (character && (character->mUCharFlag0 & kEndWaitFlags) && mEndWait < kEndWaitMax) {
            mEndWait += frame;
            break;
        }
        main->setSystemFlag(kMissionEnd | flow::kTrialFlag);
        main->setMissionEventFlag(0x1, 7);
        mBattlePhase = 5;
        break;
    }
    default:
        break;
    }
}

// Once after each battle: the battle's energy and time join the run's, the mission result is recorded,
// and a death or a final ends the run at the total; else the step's selection adds its bonus and
// sends the run on to the next battle by the time.
bool cChapterTrialBattleGame::runSelection() {
    cInfoGame* info = flow::game();
    // With no game info there is nothing to add up, so the run just goes to the following step.
    if (!info) {
        chapterstep::advance();
        return true;
    }
    cInfoGame::TrialWork& trial = info->mTrialWork;
    trial.mEnergy = std::min(trial.mEnergy + info->mSingleWork.mEnergy, f32(kScoreCap));
    // The run's time counts in whole seconds; the 0.1 keeps the conversion back from losing a second.
    const f32 sum = trial.mLastBattleTime + trial.mTime;
    // The cast drops the part below a second after each battle. A sum of 300 frames is 10 seconds,
    // kept as 299.699; should rounding turn that back into 9, the 0.1 lifts it to 299.799, which
    // reads as 10 again.
    const s32 seconds = s32(sum * kSecondsPerFrame);
    f32 frames = f32(seconds) * kFramesPerSecond;
    if (s32(frames * kSecondsPerFrame) < seconds)
        frames += 0.1f;
    trial.mTime = std::min(frames, kTimeCap);
    const u32 word = aVelderGame::mMissionStageNo;
    const u32 level = difficultyOf(*info);
    // Bits 20 to 23 of the word select the mission: 0x00A12000 gives 10. This stands before the
    // death test, so a lost battle is recorded too.
    info->addMissionResult((word >> 20) & 0xF, level);
    const u32 step = chapterstep::current();
    // A death earns no bonus and adds no route bit, yet takes the same class and grade bit as a
    // final; `runTotal` tells the two apart by the finals' route bits 2048 and 4096.
    if (trial.mIsEndByDeath) {
        trial.mClass = 6;
        trial.mGrade |= 8192;
        aVelderGame::setStep(kTotalStep);
        return true;
    }
    for (const Final& final : kFinals) {
        if (final.mStep != step)
            continue;
        trial.mLastBonus = getBonus(final.mBonusRow, level);
        trial.mBonus += trial.mLastBonus;
        trial.mRoute |= final.mRoute;
        trial.mClass = 6;
        trial.mGrade |= 8192;
        trial.mComplete |= u16(final.mComplete << level);
        // Joined with the saved bits, so completions from earlier runs are kept.
        info->writeSave<u16>(cInfoGame::kTrialMedal,
                             u16(info->readSave<u16>(cInfoGame::kTrialMedal) | final.mComplete << level));
        aVelderGame::setStep(kTotalStep);
        return true;
    }
    for (const Selection& row : kSelections) {
        if (row.mStep != step)
            continue;
        trial.mLastBonus = getBonus(row.mBonusRow, level);
        trial.mBonus += trial.mLastBonus;
        trial.mRoute |= row.mRoute;
        trial.mClass = row.mClass;
        // The later selections go by the run's time, which already includes this battle.
        const f32 time = row.mIsAccumulated ? trial.mTime : trial.mLastBattleTime;
        // The last branch is the default, and the first earlier one whose limit lies above the
        // time replaces it, so limits must rise along the row. Step 25 leads to 45 below
        // `kTime240`, to 34 below `kTime300`, and otherwise to 29.
        const Branch* branch = &row.mBranch[row.mBranchNum - 1];
        for (u32 i = 0; i + 1 < row.mBranchNum; ++i) {
            if (time < row.mBranch[i].mLimit) {
                branch = &row.mBranch[i];
                break;
            }
        }
        trial.mGrade |= branch->mGrade;
        setTimeLimit(*info, branch->mTimeLimit[0], branch->mTimeLimit[1]);
        // Jumps straight to the chosen step, passing over those of the branches not taken.
        aVelderGame::setStep(branch->mNext);
        trial.mTotalScore = cappedTotal(*info);
        // The step has already changed, so this call does the next briefing's first sub-state, the
        // archive request, within the same frame. Returning false keeps the file wait down; the
        // briefing goes on from sub-state 1 and waits for the load itself.
        chapterstep::runTrialInterMission(*this, mpMoveTrialInterMission);
        return false;
    }
    // A step found in neither table simply moves on by one.
    chapterstep::advance();
    return true;
}

void cChapterTrialBattleGame::writeTrialStats(const cInfoGame& info) {
    constexpr u32 kTrialKind = 1;
    const u32 level = info.mSingleWork.mDifficulty;
    // Difficulty 0 has no view.
    if (level >= 1 && level <= 3) {
        FwLiveProperty properties[2];
        properties[0].mId = 0x20000002;
        properties[0].mValue.mType = FwLiveData::Int64;
        properties[0].mValue.mInt64 = info.mTrialWork.mTotalScore;
        properties[1].mId = 0x10000003;
        properties[1].mValue.mType = FwLiveData::Int32;
        properties[1].mValue.mInt32 =
            sInfoManager::spInstance ? sInfoManager::spInstance->getCountryIndex() : -1;
        // Difficulties 1 to 3 write to views 2 to 4.
        cMissionBase::writeLiveView(kTrialKind, 1 + level, properties, 2);
    }
    // Read from the save, so bits earned in earlier runs count as well; `runTotal` must store this
    // run's bits before calling here.
    const u32 medal = info.readSave<u16>(cInfoGame::kTrialMedal);
    // The low eight bits are the completions of both finals at the four difficulties.
    if (medal & 0xFF)
        cMissionBase::awardAchievement(24);
    if (medal & 0xF00)
        cMissionBase::awardAchievement(25);
    // Above 4095 means at least one of the time bits 12 to 15 is set.
    if (medal > 4095)
        cMissionBase::awardAchievement(26);
    // 0x88 is 1 << 3 and 16 << 3: either final completed at difficulty 3.
    if (medal & 0x88)
        cMissionBase::awardAchievement(27);
}

void cChapterTrialBattleGame::runTotal() {
    cInfoGame* info = flow::game();
    // This runs every frame while the total's briefing is up; the mark keeps the bests, save and
    // statistics to one pass.
    if (!mIsTotalDone && info) {
        mIsTotalDone = 1;
        cInfoGame::TrialWork& trial = info->mTrialWork;
        const u32 level = difficultyOf(*info);
        trial.mTotalScore = cappedTotal(*info);
        info->updateBests(level);
        // Only the finals set these route bits, so a run ended by death earns no medal for score
        // or time.
        if (trial.mRoute & (2048 | 4096)) {
            u16 medal = info->readSave<u16>(cInfoGame::kTrialMedal);
            // From 150000 points on; at difficulty 2 the bit is 256 << 2 = 1024.
            if (trial.mTotalScore > 149999)
                medal = u16(medal | 256u << level);
            // The stored time is in whole seconds, so 301 seconds (about 9020.9 frames) still
            // earns the bit and 302 (about 9050.9) does not.
            if (trial.mTime < 9029.97f)
                medal = u16(medal | 4096u << level);
            info->writeSave<u16>(cInfoGame::kTrialMedal, medal);
        }
        if (info->readSave<u16>(cInfoGame::kTrialPlayed) == 0)
            info->writeSave<u16>(cInfoGame::kTrialPlayed, 1);
        writeTrialStats(*info);
    }
    // Answer 1 ends the chapter. With another nonzero answer the briefing has advanced the step,
    // and the chapter goes on from there.
    if (chapterstep::runTrialInterMission(*this, mpMoveTrialInterMission) == 1)
        mEndCode = 1;
}

void cChapterTrialBattleGame::runRanking() {
    constexpr u32 kBoard = 3;
    // One past the runner's last state, so the end code is set once and later calls return at
    // once.
    constexpr s32 kEnded = rankingstep::StateDone + 1;
    if (mRankingState == kEnded)
        return;
    if (mRankingState == rankingstep::StateDone) {
        mEndCode = 1;
        mRankingState = kEnded;
        return;
    }
    const cInfoGame* info = flow::game();
    // The state goes in by reference and carries the progress from frame to frame; `init` starts
    // it at 0. Without game info the board opens for difficulty 0.
    rankingstep::run(mRankingState, mpIdRanking, mpFade, kBoard,
                     s32(info ? info->mSingleWork.mDifficulty : 0), 0);
}
