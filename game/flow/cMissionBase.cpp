/*
 * Runs a mission from init() until move() returns true. init() clears the mission marks, restores
 * a checkpoint if there is one, and sets up players, stage and event executor. move() then picks a
 * handler by mStatus: start, play, stage change or an ending. Handlers pass on by writing mStatus
 * with the sub-state in mRno at 0, so the next one begins at its first step. Event bits in the
 * main system trigger hints, messages and the mission's end. The stage and the executor are
 * deleted here, while fades and screens live in the unit lists.
 */
#include "cMissionBase.h"
#include "FlowShared.h"
#include "GameShared.h"

#include "NetSpawnPos.h"
#include "RankingStep.h"
#include "ZeError.h"
#include "ZeProperty.h"
#include "aVelderGame.h"
#include "cChapterBase.h"
#include "cEventExecute.h"
#include "cInfoGame.h"
#include "cPlayer.h"
#include "cStageBase.h"
#include "sAreaHit.h"
#include "sAreaManager.h"
#include "sBattle.h"
#include "sDvdQueue.h"
#include "sInfoManager.h"
#include "sMessage.h"
#include "sNetwork.h"
#include "sRender.h"
#include "sStorage.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "sVelderStorage.h"
#include "sVibMgr.h"
#include "uFade.h"
#include "uIdContinue00.h"
#include "uIdPause00.h"
#include "uIdResult00.h"

#include <cstdio>
#include <cstring>
#include <iterator>

ZE_CLASS_DEFINE(cMissionBase, ZeObject, Area)

namespace {

// Status bits that are up while play is held and taken off together when it resumes.
constexpr u32 kPlayStatus =
    sVelderMain::StatusNoPda | sVelderMain::StatusNoCockpit | sVelderMain::StatusNoMessage;
// A stage change sets both bits. holdPlay sets SystemOutOfPlay alone, but releasePlay takes both
// off.
constexpr u32 kMissionPlayLock = sVelderMain::SystemNoEnergyUse | sVelderMain::SystemOutOfPlay;
// Status bit that goes with the event executor: up while it runs, taken off by move() in other
// frames.
constexpr u32 kEventRunning = 0x8000;
constexpr u32 kStageFrames = 4;
constexpr u32 kRankingBoard = 4;

// The steps in running order. isStageChangeFadingIn compares with >=, so a new step has to go in
// at its place in the sequence.
enum StageChange : u32 {
    ChangeStart,
    ChangeFadeOut,
    ChangeWait,
    ChangeRequest,
    ChangeLoad,
    ChangeCreate,
    ChangeFadeIn,
    ChangeEnd
};

bool isBenchmarkRun(const sVelderMain* main) {
    return main && (main->mSystemFlag & sVelderMain::SystemBenchmark);
}

template <class T>
void forgetMissionUnit(T*& unit) {
    // Drops the pointer and deletes nothing.
    if (!isLive(unit))
        unit = nullptr;
}

// A missing fade counts as done, so a fade the unit lists refused cannot hold up a step that waits
// for it.
bool fadeGoneOrDone(const cUnit* fade) { return !isLive(fade) || flow::fadeDone(fade); }

/// Play on: the lock and play status bits off, the warm-up bit on.
void releasePlay(sVelderMain& main) {
    // Both flag words change under one lock, so code that takes the same lock does not see one
    // changed without the other.
    cSystemLock guard(main);
    main.mSystemFlag = (main.mSystemFlag & ~kMissionPlayLock) | sVelderMain::SystemWarmUp;
    main.mStatusFlag &= ~kPlayStatus;
}

/// Play held: the pause-lock bit and the play status bits on, the warm-up bit off.
void holdPlay(sVelderMain& main) {
    cSystemLock guard(main);
    main.mSystemFlag = (main.mSystemFlag | sVelderMain::SystemOutOfPlay) & ~sVelderMain::SystemWarmUp;
    main.mStatusFlag |= kPlayStatus;
}

void resetWindows() {
    if (sMessage* messages = sMessage::spInstance)
        messages->resetWindow(0xFF);
}

void stopVibration() {
    if (sVibMgr* vib = sVibMgr::spInstance) {
        vib->stopPad();
        vib->stopCam();
    }
}

void resumeVibration() {
    if (sVibMgr* vib = sVibMgr::spInstance) {
        vib->resumePad();
        vib->resumeCam();
    }
}

void fullBgmVolume() {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->setBgmVolume(-1, 127, 0, 0);
}

/// The renderer's one-shot byte: its next frame stores the picture the end screens show.
void storeFrame() {
    if (sRender::spInstance)
        sRender::spInstance->requestStoreFrame();
}

// Bits are numbered from the top: bit 0 is 0x80000000 and bit 2 is 0x20000000. The mask keeps the
// shift within 0 to 31.
bool bitSet(u32 word, u32 bit) { return (word >> ((31 - bit) & 31)) & 1; }

// mCondition and mShown are bit numbers in the chapter event word: the first asks for the message,
// the second records that it was requested. mDelay is in the units of getStepDelta().
struct Message {
    u8 mShown, mCondition;
    s16 mId;
    s16 mDelay;
};
struct MessageTable {
    const Message* mpMessages;
    u32 mCount;
};

// The second entry waits for bit 2, is held for 280, then sets bit 3 and requests message 50. In
// these tables a shown bit directly follows its condition bit, and earlier entries are tried
// first.
constexpr Message kChapter1[] = {{1, 0, 42, 0}, {3, 2, 50, 280}, {5, 4, 60, 100}};
constexpr Message kChapter2[] = {{1, 0, 98, 0},    {3, 2, 99, 0},    {5, 4, 100, 0},   {7, 6, 105, 300},
                                 {9, 8, 106, 0},   {11, 10, 110, 0}, {13, 12, 111, 0}, {15, 14, 112, 0},
                                 {17, 16, 113, 0}, {19, 18, 116, 0}};
constexpr Message kChapter3[] = {
    {1, 0, 140, 0}, {3, 2, 141, 150}, {5, 4, 142, 150}, {7, 6, 144, 150}, {9, 8, 145, 150}};
constexpr Message kChapter4[] = {{1, 0, 172, 390}, {3, 2, 175, 0}, {5, 4, 178, 0}, {7, 6, 180, 0}};
constexpr Message kChapter6[] = {{1, 0, 249, 0}, {3, 2, 250, 0}};
constexpr Message kChapter7[] = {{1, 0, 284, 0}, {3, 2, 285, 0}, {5, 4, 286, 0},
                                 {7, 6, 287, 0}, {9, 8, 288, 0}, {11, 10, 290, 150}};
constexpr Message kChapter9[] = {{1, 0, 375, 150}, {3, 2, 376, 0}};
constexpr Message kChapter10[] = {{1, 0, 405, 510}, {3, 2, 406, 1260}, {5, 4, 420, 0},   {7, 6, 421, 0},
                                  {9, 8, 422, 0},   {11, 10, 423, 0},  {13, 12, 424, 0}, {15, 14, 425, 0},
                                  {17, 16, 403, 0}, {19, 18, 404, 0},  {21, 20, 407, 0}};
// Indexed by chapter number. The counts are written by hand and must match the array lengths,
// since tryChapterMessages trusts them as its loop bound.
constexpr MessageTable kMessageTables[12] = {{nullptr, 0},   {kChapter1, 3}, {kChapter2, 10},  {kChapter3, 5},
                                             {kChapter4, 4}, {nullptr, 0},   {kChapter6, 2},   {kChapter7, 6},
                                             {nullptr, 0},   {kChapter9, 2}, {kChapter10, 11}, {nullptr, 0}};

// Works like Message but across two words: the condition is a bit of global event word 1, the
// shown mark a bit of word 2.
struct Hint {
    u8 mShown, mCondition, mKind;
};
// Kind 6 appears twice, for bits 5 and 8, so the kind cannot be worked out from the bit number.
constexpr Hint kHints[] = {{0, 0, 1}, {1, 1, 2}, {2, 2, 3}, {3, 3, 4}, {4, 4, 5},
                           {5, 5, 6}, {6, 6, 7}, {7, 7, 9}, {8, 8, 6}};

}  // namespace

cMissionBase::cMissionBase() {
    // A benchmark run keeps the play flags it was started with.
    if (sVelderMain* main = sVelderMain::getInstance(); main && !isBenchmarkRun(main))
        releasePlay(*main);
    if (sInfoManager* info = sInfoManager::spInstance)
        info->setInMission(1);
}

cMissionBase::~cMissionBase() {
    killFade();
    online::killOwned(mpIdPause00);
    online::killOwned(mpResult);
    online::killOwned(mpContinue);
    online::killOwned(mpRanking);
    delete mpEventExecute;
    mpEventExecute = nullptr;
    resumeVibration();
    resetWindows();
    // Hints raised but not yet shown are withdrawn, so they do not pop up in a later mission.
    dropUnshownHints();
    deleteStage();
    if (sVelderSound* sound = sVelderSound::spInstance) {
        sound->stopAllSe();
        sound->releaseAllBgm();
    }
    if (sVelderMain* main = sVelderMain::getInstance()) {
        cSystemLock guard(*main);
        // Takes the warm-up bit off as well, whereas releasePlay sets it.
        main->mSystemFlag &= ~(kMissionPlayLock | sVelderMain::SystemWarmUp);
        main->mStatusFlag &= ~kPlayStatus;
    }
    if (sInfoManager* info = sInfoManager::spInstance)
        info->setInMission(0);
}

void cMissionBase::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mRno", P::TypeU32, 0, this, &mRno));
    list.add(P("mpStage", P::TypeClassRef, 0, this, &mpStage));
    list.add(P("mNextStageNo", P::TypeU16, 0, this, &mNextStageNo));
    list.add(P("mpIdPause00", P::TypeClassRef, 0, this, &mpIdPause00));
    list.add(P("mpEventExecute", P::TypeClassRef, 0, this, &mpEventExecute));
    list.add(P("mStatus", P::TypeS32, 0, this, &mStatus));
}

bool cMissionBase::init() {
    sVelderMain* main = sVelderMain::getInstance();
    sInfoManager* info = sInfoManager::spInstance;
    // Marks of the previous mission go first; a leftover mission-end bit would otherwise end this
    // one in its first frame of play.
    if (main)
        main->clearMissionFlags();
    if (info)
        info->mGame.resetMissionMarks();
    const bool online = sNetwork::isOnlinePlay();
    if (!online) {
        cPlayer* local = cPlayer::getLocal();
        // Comes before restoreCheckpoint(), so that restored values replace the defaults and not
        // the other way round. A trial battle keeps the equipment it was given.
        if (local && !cGameAreas::isTrialBattle())
            local->mInfo.setDefaults();
        createPause();
        // Offline play starts locked; moveStart takes this bit off after the fade-in.
        if (main)
            main->setSystemFlag(sVelderMain::SystemOutOfPlay);
    }
    // A mission begun from its start continues from no checkpoint that an earlier one left.
    if (!aVelderGame::getChapterMark() && sAreaHit::spInstance)
        sAreaHit::spInstance->mHasRestart = false;
    // Must come before cPlayer::startAll(), because it can change the start mode in the local
    // player's info.
    restoreCheckpoint();
    dropUnshownHints();
    cPlayer::startAll();
    // A failure is not reported through the return value: missing stage data sets StatusNoData,
    // and the first move() then goes to moveNoData.
    createStage();
    mpEventExecute = new cEventExecute;
    stopVibration();
    createFade(uFade::TypeIn);
    return true;
}

bool cMissionBase::restoreCheckpoint() {
    sInfoManager* info = sInfoManager::spInstance;
    if (!info)
        return false;
    // A set chapter mark restores with mode 0. Otherwise bit 3 of the stage word, a saved chapter
    // equal to the running one and a valid checkpoint are needed together for mode 1; if one
    // fails, nothing is restored.
    if (aVelderGame::getChapterMark()) {
        info->restoreFromSave(0);
    } else if ((aVelderGame::mMissionStageNo & 8) &&
               flow::chapterNo() == ((info->getSavedStoryWord() >> 20) & 0xF) &&
               info->mGame.mSaveData[cInfoGame::kCheckpointValid] == 1) {
        info->restoreFromSave(1);
    } else {
        return false;
    }
    // The saved weapons keep their saved rounds; without saved equipment the defaults come full.
    cPlayer* local = cPlayer::getLocal();
    if (local && info->mGame.hasSavedEquipment())
        local->mInfo.mStart = 0;
    return true;
}

void cMissionBase::dropUnshownHints() {
    sVelderMain* main = sVelderMain::getInstance();
    if (!main)
        return;
    // Collects the word 1 bits whose shown mark in word 2 is still off, to clear them in one call.
    // Condition 2 adds 0x20000000.
    u32 drop = 0;
    for (const Hint& hint : kHints) {
        if (bitSet(main->mGlobalEventFlag[1], hint.mCondition) &&
            !bitSet(main->mGlobalEventFlag[2], hint.mShown))
            drop |= 0x80000000u >> hint.mCondition;
    }
    if (drop)
        main->clearGlobalEvent1Flag(drop);
}

void cMissionBase::dropGoneUnits() {
    forgetMissionUnit(mpFade);
    forgetMissionUnit(mpIdPause00);
    forgetMissionUnit(mpResult);
    forgetMissionUnit(mpContinue);
    forgetMissionUnit(mpRanking);
}

// Each frame: the start, the play, the stage change or the ending by `mStatus`; the event executor runs
// only while the mission plays.
bool cMissionBase::move() {
    // Done first, so the handlers below meet a null pointer instead of a unit that has ended.
    dropGoneUnits();
    bool ended = false;
    // Byte 0 of mRno stays 0 until moveStart finishes. The bytes above it hold the sub-state and
    // the stage change's frame count.
    if ((mRno & 0xFF) == 0) {
        moveStart();
    } else {
        switch (mStatus) {
        case StatusPlaying:
            movePlaying();
            break;
        case StatusStageChange:
            moveStageChange();
            break;
        default:
            // The ending handlers alone can finish the mission; the start, play and stage change
            // leave the result false.
            ended = moveEnding();
            break;
        }
    }
    sVelderMain* main = sVelderMain::getInstance();
    // Tested after the handlers, so in the frame that leaves play the event executor does not run
    // again.
    if (mStatus == StatusPlaying) {
        if (mpEventExecute)
            mpEventExecute->exec();
        if (main)
            main->setStatusFlag(kEventRunning);
    } else if (main) {
        main->clearStatusFlag(kEventRunning);
    }
    return ended;
}

// The first frames: warm-up and full music volume, the fade-in waited for, then play is released (not in
// the benchmark or a puppet demo). The players and the stage already run meanwhile.
void cMissionBase::moveStart() {
    sVelderMain* main = sVelderMain::getInstance();
    switch (getSubState()) {
    case 0:
        if (main)
            main->setSystemFlag(sVelderMain::SystemWarmUp);
        fullBgmVolume();
        setSubState(1);
        break;
    case 1:
        if (fadeGoneOrDone(mpFade)) {
            killFade();
            setSubState(2);
        }
        break;
    default:
        // The benchmark and the puppet demo keep the lock, but the start still counts as finished
        // below.
        if (main && !isBenchmarkRun(main) && !(main->mSystemFlag & sVelderMain::SystemPuppetDemo)) {
            cSystemLock guard(*main);
            // SystemNoEnergyUse is left as it is, unlike in releasePlay.
            main->mSystemFlag =
                (main->mSystemFlag & ~sVelderMain::SystemOutOfPlay) | sVelderMain::SystemWarmUp;
            main->mStatusFlag &= ~kPlayStatus;
            resumeVibration();
        }
        // Writes the whole word: byte 0 marks the start as done and the sub-state goes back to 0
        // for the handler that follows.
        mRno = 1;
        break;
    }
    cPlayer::moveAll();
    moveStage();
}

void cMissionBase::moveStage() {
    if (mpStage)
        mpStage->move();
}

// Each frame of play. While the local player has its controllers, the mission-end event bit ends the
// mission by the word's kind; without them the player is out: trial and score-attack runs end, the
// campaign goes to the continue screen. The pause screen can restart or quit; then hints and messages.
void cMissionBase::movePlaying() {
    sVelderMain* main = sVelderMain::getInstance();
    sInfoManager* info = sInfoManager::spInstance;
    // The players move before the tests, so controllers lost in this frame are acted on at once.
    cPlayer::moveAll();
    const cPlayer* local = cPlayer::getLocal();
    if (local && (local->mInfo.mPlayStatus & cPlayer::StatusControllers)) {
        if (main && (main->mMissionEventFlag[sVelderMain::kMissionEndWord] & sVelderMain::kMissionEndBit)) {
            const u32 kind = aVelderGame::mMissionStageNo & 7;
            // The low three bits of the stage word pick the ending: 1 ends short without recording
            // a clear, 7 records the clear with the short result, and the rest get the full
            // result. The stage is not moved in this frame.
            mStatus = kind == 1 ? StatusEndedShort : kind == 7 ? StatusClearedShort : StatusCleared;
            holdPlay(*main);
            resetWindows();
            storeFrame();
            // Must be set before moveResult runs, because addMissionResult copies mClearFlag into
            // the records.
            if (info)
                info->mGame.mSingleWork.mClearFlag |= 1;
        } else {
            moveStage();
            if (info)
                info->mGame.updateMissionTimer();
        }
    } else if (local) {
        const s32 mode = sAreaManager::getGameMode();
        if (mode == cGameAreas::GameModeTrialBattle || mode == cGameAreas::GameModeScoreAttack) {
            if (info)
                info->mGame.mTrialWork.mIsEndByDeath = 1;
            // A score attack run ended by death still goes through the full result, so its score
            // is recorded; a trial battle gets the short one.
            mStatus = mode == cGameAreas::GameModeTrialBattle ? StatusEndedShort : StatusCleared;
            resetWindows();
        } else {
            // The windows are not reset here because moveContinueScreen does it in its first step.
            mStatus = StatusContinueScreen;
        }
        if (main)
            holdPlay(*main);
        // Requested while the stage still exists; the ending handlers delete it later.
        storeFrame();
    }
    // Checked after the ending tests, so a restart or quit chosen in the same frame replaces the
    // status set above. Other choices change nothing here.
    if (auto* pause = zeCast<uIdPause00>(mpIdPause00); pause && pause->mStatus == uIdPause00::kStatusChosen) {
        if (pause->mSelect == uIdPause00::SelectRestart || pause->mSelect == uIdPause00::SelectQuit) {
            mStatus = pause->mSelect == uIdPause00::SelectRestart ? StatusRestart : StatusQuit;
            if (main)
                main->setSystemFlag(sVelderMain::SystemOutOfPlay);
        }
    }
    // An ending chosen above has set SystemOutOfPlay if there is a main system, which also stops
    // hints and messages. At most one request goes out per frame, and hints come first.
    if (main && !(main->mSystemFlag & (sVelderMain::SystemOutOfPlay | sVelderMain::SystemPauseScreen))) {
        if (!tryHints())
            tryChapterMessages();
    }
}

bool cMissionBase::tryHints() {
    sVelderMain* main = sVelderMain::getInstance();
    if (!main || cGameAreas::isTrialBattle())
        return false;
    for (const Hint& hint : kHints) {
        // Stops at the first hint that is due; the others keep their condition bits and get their
        // turn in later frames.
        if (requestExposition(hint.mShown, hint.mCondition, hint.mKind))
            return true;
    }
    return false;
}

bool cMissionBase::requestExposition(u32 shownBit, u32 conditionBit, u32 kind) {
    sVelderMain* main = sVelderMain::getInstance();
    if (!main || bitSet(main->mGlobalEventFlag[2], shownBit) ||
        !bitSet(main->mGlobalEventFlag[1], conditionBit))
        return false;
    // Marked before the request, so the same hint is not asked for again in the next frame. Shown
    // bit 2 sets 0x20000000.
    main->setGlobalEvent2Flag(1u << ((31 - shownBit) & 31));
    if (sInfoManager* info = sInfoManager::spInstance)
        info->setExposition(kind, true, false);
    return true;
}

bool cMissionBase::tryChapterMessages() {
    const u32 chapter = flow::chapterNo();
    // Chapters beyond the table have no messages; those with an empty table fall through the loop.
    if (chapter >= std::size(kMessageTables))
        return false;
    const MessageTable& table = kMessageTables[chapter];
    for (u32 i = 0; i < table.mCount; ++i) {
        const Message& message = table.mpMessages[i];
        // False also means "held back by its delay". The loop then goes on, so a later entry
        // without a delay can be shown while an earlier one waits.
        if (!requestMessage(message.mShown, message.mCondition, message.mId, f32(message.mDelay)))
            continue;
        // 0x20000000 is bit 2, the condition of this chapter's second entry, so message 375 brings
        // 376 after it.
        if (chapter == 9 && i == 0) {
            if (sVelderMain* main = sVelderMain::getInstance())
                main->setMissionEventFlag(0x20000000, flow::kChapterEventWord);
        }
        return true;
    }
    return false;
}

// Messages with a delay wait one at a time: the first is held for its frames, and another one arriving
// meanwhile fires the held one at once and takes its place.
bool cMissionBase::requestMessage(u32 shownBit, u32 conditionBit, s32 messageId, f32 delay) {
    sVelderMain* main = sVelderMain::getInstance();
    if (!main)
        return false;
    // True means that some message was requested, which can be the held one rather than the one
    // passed in.
    const u32 word = main->mMissionEventFlag[flow::kChapterEventWord];
    if (bitSet(word, shownBit) || !bitSet(word, conditionBit))
        return false;
    s32 fireId = messageId;
    u32 fireBit = shownBit;
    if (delay > 0.0f) {
        // With a step of 1 and a delay of 280, the first call stores the message, the next 280
        // count down to 0, and the one after that requests it. It depends on being called again
        // while the condition holds.
        if (mPendingMessage == -1) {
            mPendingMessage = messageId;
            mPendingBit = s32(shownBit);
            mPendingDelay = delay;
            return false;
        }
        if (mPendingDelay <= 0.0f) {
            mPendingMessage = -1;
        } else if (mPendingMessage == messageId) {
            mPendingDelay -= sVelderMain::getStepDelta();
            return false;
        } else {
            // The held message goes out early with its own shown bit, and the new one takes the
            // slot with its full delay.
            fireId = mPendingMessage;
            fireBit = u32(mPendingBit);
            mPendingMessage = messageId;
            mPendingBit = s32(shownBit);
            mPendingDelay = delay;
        }
    }
    // Sets the bit of the message that really goes out. After a swap the newly held message stays
    // unmarked, so later calls still find it due.
    main->setMissionEventFlag(1u << ((31 - fireBit) & 31), flow::kChapterEventWord);
    requestEventMessage(0, u16(fireId), 0, 0);
    return true;
}

// A stage change over several frames: fade out with play locked, drop the old stage, wait `kStageFrames`
// frames, load the new stage's archives, build it with the local player at the asked place, and fade in
// while the event executor and the stage already run; then play resumes.
void cMissionBase::moveStageChange() {
    // Each case does its work once and moves the sub-state on, or breaks and is entered again next
    // frame while it waits.
    sVelderMain* main = sVelderMain::getInstance();
    sDvdQueue* queue = sDvdQueue::spInstance;
    switch (getSubState()) {
    case ChangeStart: {
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->stopStageSound();
        createFade(uFade::TypeOut);
        if (cPlayer* local = cPlayer::getLocal())
            local->mPad.reset();
        if (main) {
            cSystemLock guard(*main);
            // Sets SystemNoEnergyUse too, which holdPlay does not; the last step takes both off
            // again.
            main->mSystemFlag = (main->mSystemFlag | kMissionPlayLock) & ~sVelderMain::SystemWarmUp;
            main->mStatusFlag |= kPlayStatus;
        }
        resetWindows();
        stopVibration();
        setSubState(ChangeFadeOut);
        break;
    }
    case ChangeFadeOut:
        // The old stage may go only once the fade has covered it. The finished fade stays up
        // through the loading and is removed in ChangeCreate.
        if (!fadeGoneOrDone(mpFade))
            break;
        online::killOwned(mpIdPause00);
        deleteStage();
        // Zeroes byte 2, where the wait keeps its frame count, so that the count starts from 0.
        mRno &= 0xFFFF;
        setSubState(ChangeWait);
        break;
    case ChangeWait: {
        // The wait's frame count lives in byte 2 of `mRno`.
        const u32 frames = (mRno >> 16) & 0xFF;
        // The first three calls store 1, 2 and 3; the fourth finds 3 + 1 >= 4, clears the count
        // and goes on.
        if (frames + 1 >= kStageFrames) {
            mRno &= 0xFFFF;
            setSubState(ChangeRequest);
        } else {
            mRno = (mRno & 0xFFFF) | (frames + 1) << 16;
        }
        break;
    }
    case ChangeRequest:
        if (queue) {
            queue->requestStageSetArchive(mNextStageNo, 0);
            queue->refreshMissionArchive(mNextStageNo);
        }
        setSubState(ChangeLoad);
        break;
    case ChangeLoad:
        if (!flow::loadingDone(main))
            break;
        // The new stage starts without the caution mode of the old one.
        if (sBattle* battle = main ? main->getBattle() : nullptr)
            battle->mIsModeCaution = false;
        setSubState(ChangeCreate);
        break;
    case ChangeCreate:
        // Replaces bits 8 to 19 and keeps the chapter and the low byte: stage 0x224 turns
        // 0x00322203 into 0x00322403. It has to happen before createStage(), which reads the stage
        // number from this word.
        aVelderGame::mMissionStageNo = (aVelderGame::mMissionStageNo & ~0xFFF00u) | u32(mNextStageNo & 0xFFF)
                                                                                        << 8;
        // With missing data the black fade is removed so that the alert can be seen, and
        // moveNoData takes over at its first step. A stage name without a class also gives null
        // but leaves the status alone, and the change goes on without a stage.
        if (!createStage() && mStatus == StatusNoData) {
            killFade();
            break;
        }
        // The player is placed after the stage has been initialised and before it first moves.
        cPlayer::setStartPos(mNextPos, mNextRot, cPlayer::getLocalNo());
        fullBgmVolume();
        // The old fade has to be removed before createFade(), which overwrites mpFade without
        // looking at it.
        killFade();
        createFade(uFade::TypeIn);
        createPause();
        if (mpEventExecute)
            mpEventExecute->exec();
        // Set before moveStage() so that the stage sees it. move() takes it off again at the end
        // of the frame, because the status is still the stage change.
        if (main)
            main->setStatusFlag(kEventRunning);
        moveStage();
        setSubState(ChangeFadeIn);
        break;
    case ChangeFadeIn:
        if (!fadeGoneOrDone(mpFade)) {
            if (mpEventExecute)
                mpEventExecute->exec();
            if (main)
                main->setStatusFlag(kEventRunning);
            moveStage();
            break;
        }
        killFade();
        setSubState(ChangeEnd);
        break;
    default:
        // The frame after this one runs movePlaying. In a benchmark the lock set in the first step
        // is left on.
        mStatus = StatusPlaying;
        setSubState(0);
        if (main && !isBenchmarkRun(main)) {
            cSystemLock guard(*main);
            main->mSystemFlag = (main->mSystemFlag & ~kMissionPlayLock) | sVelderMain::SystemWarmUp;
            main->mStatusFlag &= ~kPlayStatus;
        }
        resumeVibration();
        break;
    }
}

void cMissionBase::requestStageChange(u16 stage, const ZeVector3& position, const ZeVector3& rotation) {
    mStatus = StatusStageChange;
    mNextStageNo = stage;
    mNextPos = position;
    mNextRot = rotation;
    // Keeps the start byte and zeroes the sub-state and frame count, so the change begins at
    // ChangeStart. A request made during a change starts it over with the new target.
    mRno &= 0xFF;
}

bool cMissionBase::isStageChangeFadingIn() const {
    return mStatus == StatusStageChange && getSubState() >= ChangeFadeIn;
}

bool cMissionBase::checkStageData() {
    const u32 stage = aVelderGame::getStageNo();
    sVelderMain* main = sVelderMain::getInstance();
    // Online stages, the benchmark's flights and group 7 run on whatever data they have.
    if (stage >= 0x800 || (stage >> 8) == 7 || flow::chapterNo() == flow::kOnlineChapter ||
        isBenchmarkRun(main))
        return true;
    char path[128];
    // hasScrList also fills `path`, which the message below prints.
    if (cStageBase::hasScrList(path, sizeof(path)))
        return true;
    debugPrintf("stage 0x%03X: \"%s\" missing, the mission ends\n", unsigned(stage), path);
    mStatus = StatusNoData;
    // Marks the start as done with sub-state 0. When this happens inside init(), moveStart is
    // skipped and moveNoData begins at its first step.
    mRno = 1;
    if (main)
        holdPlay(*main);
    return false;
}

cStageBase* cMissionBase::createStage() {
    if (!checkStageData())
        return nullptr;
    const u32 stage = aVelderGame::getStageNo();
    char name[16];
    const u32 hundreds = (stage >> 8) & 0xF;
    // Stages 0x800 to 0x9FF share one class. Elsewhere the last digit is dropped, so 0x224 becomes
    // cStage220 and stages that differ in that digit use the same class.
    if (hundreds == 8 || hundreds == 9)
        std::snprintf(name, sizeof(name), "cStage8xx");
    else
        std::snprintf(name, sizeof(name), "cStage%03X", stage & 0xFF0);
    const ZeClassInfo* record = ZeClassInfo::findByName(name);
    ZeObject* object = record ? record->create() : nullptr;
    // The cast is checked: a class of that name that is no stage gives null, and the object made
    // from it is deleted below.
    mpStage = static_cast<cStageBase*>(ZeClassInfo::dynamicCast(object, &cStageBase::sClassRecord));
    if (!mpStage) {
        delete object;
        return nullptr;
    }
    mpStage->init();
    return mpStage;
}

void cMissionBase::deleteStage() {
    delete mpStage;
    // Set to null because screens and storage go on for many frames without a stage: moveStage()
    // then does nothing, and a second delete is harmless.
    mpStage = nullptr;
}

void cMissionBase::createFade(u8 type) {
    auto* fade = new uFade(type, kFadeLength);
    // Once added, the unit belongs to the list and mpFade merely refers to it. If it is refused it
    // is deleted here and mpFade keeps its old value.
    if (sUnit* units = sUnit::spInstance; units && units->addUnit(kFadeLine, fade))
        mpFade = fade;
    else
        delete fade;
}

void cMissionBase::killFade() { online::killOwned(mpFade); }

void cMissionBase::createPause() {
    auto* pause = new uIdPause00;
    // Follows the same ownership rule as createFade.
    if (sUnit* units = sUnit::spInstance; units && units->addUnit(kPauseLine, pause))
        mpIdPause00 = pause;
    else
        delete pause;
}

const rObjSet* cMissionBase::getObjSet() const { return mpStage ? mpStage->getObjSet() : nullptr; }

bool cMissionBase::pickNetSpawnPos(NetSpawn kind, ZeVector3& out, u32 mode) const {
    switch (kind) {
    case NetSpawnWeapon:
        // The leading :: picks the free function; without it the name would be looked up in this
        // class first.
        return ::pickNetSpawnPos(out, mode) != nullptr;
    case NetSpawnMech:
        return ::pickNetMechSpawnPos(out, mode) != nullptr;
    case NetSpawnObject:
        return ::pickNetObjSpawnPos(out, mode) != nullptr;
    }
    return false;
}

void cMissionBase::placeNetPlayer(u32 mode, bool respawn) { ::placeNetPlayer(mode, respawn); }

// This class keeps no network objects: the lookups answer null and -1, and registering is refused.
void* cMissionBase::getNetObject(u16 /*index*/) const { return nullptr; }

s32 cMissionBase::findNetObject(const void* /*object*/) const { return -1; }

bool cMissionBase::registerNetObject(void* /*object*/) { return false; }

cMissionBase* cMissionBase::getRunning() {
    cChapterBase* chapter = aVelderGame::getChapter();
    // Null when no chapter runs, or when the chapter has no mission at the moment.
    return chapter ? chapter->mpMission : nullptr;
}

cGameMission* cGameMission::getRunning() { return cMissionBase::getRunning(); }

void cMissionBase::requestEventMessage(s32 tag, u16 number, u8 byte, s32 argument) {
    ::requestEventMessage(tag, number, byte, argument);
}

void cMissionBase::setChapterEventBit(u32 n, u32 chapter, bool clearPending) {
    // The held message is dropped even if `chapter` is not the running one; the event bit is set
    // for the running chapter alone.
    if (clearPending) {
        mPendingMessage = -1;
        mPendingBit = 0;
        mPendingDelay = 0.0f;
    }
    sVelderMain* main = sVelderMain::getInstance();
    if (main && chapter == flow::chapterNo())
        main->setMissionEventFlag(1u << ((31 - n) & 31), flow::kChapterEventWord);
}

// Statuses 2-8.

namespace {

constexpr u32 kResultShown = 0x4000;  // `mStatusFlag` while a result screen is up
constexpr u32 kNoSave = 0x8;          // `mSystemFlag`: the session keeps no save

// Builds a T from the arguments and gives it to the screen line. Returns null without a unit
// system or when the line refuses it, so callers have to allow for a missing screen.
template <class T, class... Args>
cUnit* openScreen(Args... args) {
    sUnit* units = sUnit::spInstance;
    auto* screen = units ? new T(args...) : nullptr;
    if (screen && !units->addUnit(flow::kScreenLine, screen)) {
        delete screen;
        screen = nullptr;
    }
    return screen;
}

void clearPadCopy() {
    if (cPlayer* local = cPlayer::getLocal())
        local->mPad.reset();
}

bool storageBusy() {
    const sVelderStorage* saving = sVelderStorage::getInstance();
    return saving && saving->mIsBusy == 1;
}

void requestSave() {
    if (sVelderStorage* saving = sVelderStorage::getInstance()) {
        // The block has to be built first, since the request that follows is for the data it
        // holds.
        saving->buildSaveBlock();
        saving->requestSaveLoad(2);
    }
}

void restoreGameData() {
    if (sVelderStorage* saving = sVelderStorage::getInstance())
        saving->restoreGameData();
}

void closeMissionAlerts() {
    if (sInfoManager* info = sInfoManager::spInstance) {
        info->requestAlert(0, false);
        info->requestNotice(0);
    }
}

void clearStatusFlag(u32 flags) {
    if (sVelderMain* main = sVelderMain::getInstance())
        main->clearStatusFlag(flags);
}

}  // namespace

bool cMissionBase::moveEnding() {
    switch (mStatus) {
    case StatusContinueScreen:
        return moveContinueScreen();
    case StatusRestart:
        return moveRestart();
    case StatusContinue:
        return moveContinue();
    case StatusQuit:
        return moveQuit();
    case StatusNoData:
        return moveNoData();
    // StatusCleared, StatusClearedShort and StatusEndedShort share moveResult, which tells them
    // apart itself.
    default:
        return moveResult();
    }
}

// The stage is gone while the screen is up; continuing counts a retry and goes back to the last saved
// data.
bool cMissionBase::moveContinueScreen() {
    switch (getSubState()) {
    case 0:
        if (sVelderSound* s = sounds())
            s->stopGameSound();
        clearPadCopy();
        resetWindows();
        stopVibration();
        deleteStage();
        mpContinue = openScreen<uIdContinue00>();
        setSubState(1);
        return false;
    case 1:
        // One frame passes before the screen's choice is read.
        setSubState(2);
        return false;
    default: {
        const auto* screen = zeCast<uIdContinue00>(mpContinue);
        // Keeps waiting until the screen reports status 1. A selection above 2 is ignored, because
        // it would index past kNext.
        if (!screen || screen->mStatus != 1 || screen->mSelect > 2)
            return false;
        if (screen->mSelect == 0) {
            if (sInfoManager* info = sInfoManager::spInstance) {
                // The retry count lives outside mSaveData, so copying the committed data back does
                // not undo it.
                ++info->mGame.mSingleWork.mRetryNum;
                std::memcpy(info->mGame.mSaveData, info->mGame.mCommittedSaveData, cInfoGame::kSaveDataSize);
            }
        }
        static constexpr s32 kNext[3] = {StatusContinue, StatusRestart, StatusQuit};
        // Selection 0 continues, 1 restarts and 2 quits. The screen is left open here, and the
        // handler chosen closes it.
        mStatus = kNext[screen->mSelect];
        resumeVibration();
        setSubState(0);
        return false;
    }
    }
}

bool cMissionBase::moveRestart() {
    switch (getSubState()) {
    case 0:
        if (sVelderSound* s = sounds())
            s->fadeOutAllBgm(60);
        clearPadCopy();
        resetWindows();
        // The picture is taken by the renderer's next frame, so the stage has to survive this
        // step; it is deleted in the next one.
        storeFrame();
        setSubState(1);
        return false;
    case 1:
        mpResult = openScreen<uIdResult00>(2u);
        deleteStage();
        createFade(uFade::TypeOut);
        setSubState(2);
        return false;
    default:
        if (!fadeGoneOrDone(mpFade))
            return false;
        online::killOwned(mpContinue);
        killFade();
        online::killOwned(mpResult);
        // Released after the screens and the fade are gone. A restart loads its archives afresh.
        flow::releaseAllArchives();
        resumeVibration();
        clearStatusFlag(kResultShown);
        return true;
    }
}

bool cMissionBase::moveContinue() {
    // Needs two steps only, and unlike a restart or quit it leaves the archives loaded.
    if (getSubState() == 0) {
        if (sVelderSound* s = sounds())
            s->fadeOutAllSound(60);
        createFade(uFade::TypeOut);
        clearPadCopy();
        resetWindows();
        stopVibration();
        setSubState(1);
        return false;
    }
    if (!fadeGoneOrDone(mpFade))
        return false;
    online::killOwned(mpContinue);
    killFade();
    resumeVibration();
    clearStatusFlag(kResultShown);
    return true;
}

// Campaign progress is saved on the way out; with saving off, or in the other modes, the game data goes
// back to what it was.
bool cMissionBase::moveQuit() {
    const sVelderMain* main = sVelderMain::getInstance();
    switch (getSubState()) {
    case 0:
        if (sVelderSound* s = sounds())
            s->resetReverbAndFadeOutAllBgm(60);
        clearPadCopy();
        resetWindows();
        // Coming from the continue screen, the picture was already stored when play ended and the
        // stage is gone. From the pause screen it has to be stored now.
        if (mpContinue)
            online::killOwned(mpContinue);
        else
            storeFrame();
        setSubState(1);
        return false;
    case 1:
        mpResult = openScreen<uIdResult00>(2u);
        stopVibration();
        deleteStage();
        // Restoring needs no wait and goes straight to step 3; a save passes through step 2, which
        // holds until the storage is no longer busy.
        if ((main && (main->mSystemFlag & kNoSave)) ||
            sAreaManager::getGameMode() != cGameAreas::GameModeCampaign) {
            restoreGameData();
            setSubState(3);
        } else {
            requestSave();
            setSubState(2);
        }
        return false;
    case 2:
        clearStatusFlag(kResultShown);
        if (!storageBusy())
            setSubState(3);
        return false;
    case 3:
        clearStatusFlag(kResultShown);
        createFade(uFade::TypeOut);
        setSubState(4);
        return false;
    default:
        if (!fadeGoneOrDone(mpFade))
            return false;
        killFade();
        online::killOwned(mpResult);
        // Alerts raised during the save are closed before the mission ends.
        closeMissionAlerts();
        flow::releaseAllArchives();
        resumeVibration();
        return true;
    }
}

bool cMissionBase::moveNoData() {
    sInfoManager* info = sInfoManager::spInstance;
    // Without the alert screen nothing can answer: the mission ends at once.
    const bool shown = info && info->canConfirmQuit();
    if (shown && getSubState() == 0) {
        resetWindows();
        info->requestNotice(1);
        info->requestAlert(kAlertLoadFailed, true);
        setSubState(1);
        return false;
    }
    // Waits until the alert has closed and left an answer; which answer it was makes no
    // difference.
    if (shown && (info->mAlertState != 0 || info->mAlertResult == 0))
        return false;
    closeMissionAlerts();
    flow::releaseAllArchives();
    return true;
}

bool cMissionBase::moveResult() {
    sVelderMain* main = sVelderMain::getInstance();
    sInfoManager* info = sInfoManager::spInstance;
    switch (getSubState()) {
    case 0: {
        // The full result suspends the game sound, so that step 1 can resume it, and frees
        // archives. The short one stops all sound and differs only in whether a clear is recorded.
        if (mStatus == StatusCleared) {
            if (main)
                main->setStatusFlag(kResultShown);
            if (sVelderSound* s = sounds())
                s->suspendGameSound();
            mpResult = openScreen<uIdResult00>(0u);
            if (info)
                info->mGame.onMissionClear();
            // Comes after onMissionClear(), so the statistics and achievements are worked out on
            // the updated progress.
            writeStats();
            checkAchievements();
            if (sDvdQueue* queue = sDvdQueue::spInstance) {
                for (u32 slot = 1; slot <= 2; ++slot) {
                    // An id of -1 marks an empty slot with nothing to release.
                    if (queue->getSlot(slot).mId != -1)
                        queue->releaseArchive(queue->getSlot(slot).mId);
                }
                queue->releaseUpperArchives();
            }
        } else {
            // StatusEndedShort records nothing.
            if (mStatus == StatusClearedShort && info)
                info->mGame.onMissionClear();
            if (sVelderSound* s = sounds())
                s->stopAllSound();
            mpResult = openScreen<uIdResult00>(1u);
        }
        clearPadCopy();
        // Taken before deleteStage(), while the player's controller still has its units to read
        // from.
        if (cPlayer* local = cPlayer::getLocal())
            local->mInfo.storeEquipment(local->getCtrlPl());
        stopVibration();
        deleteStage();
        if (sDvdQueue* queue = sDvdQueue::spInstance)
            queue->requestStageArchive(1);
        setSubState(1);
        return false;
    }
    case 1: {
        // A screen that could not be made or has ended by itself chooses the next step.
        const auto* screen = zeCast<uIdResult00>(mpResult);
        if (screen && screen->mStatus != 1 && screen->mStatus != 2)
            return false;
        // Copied because the screen is destroyed in step 5, before the choice is used. A missing
        // screen counts as choice 1.
        mResultChoice = screen ? u8(screen->mStatus) : u8(1);
        clearStatusFlag(kResultShown);
        if (sVelderSound* s = sounds())
            s->resumeGameSound(90);
        resumeVibration();
        // Step 4 starts the fade; step 3 first waits for the storage. There is no step 2.
        u32 next = 4;
        // After a full clear, GameModeAddictive puts the game data back, a trial battle leaves it
        // alone, and the remaining modes save. A session without saves, or a short ending, goes
        // directly to the fade.
        if (mStatus == StatusCleared && !(main && (main->mSystemFlag & kNoSave))) {
            const s32 mode = sAreaManager::getGameMode();
            if (mode == cGameAreas::GameModeAddictive) {
                restoreGameData();
                next = 3;
            } else if (mode != cGameAreas::GameModeTrialBattle) {
                requestSave();
                next = 3;
            }
        }
        setSubState(next);
        return false;
    }
    case 3:
        if (!storageBusy())
            setSubState(4);
        return false;
    case 4:
        createFade(uFade::TypeOut);
        setSubState(5);
        return false;
    case 5:
        if (!fadeGoneOrDone(mpFade))
            return false;
        if (sVelderSound* s = sounds())
            s->stopAllSe();
        killFade();
        online::killOwned(mpResult);
        closeMissionAlerts();
        // Choice 2 goes on to the ranking; with another choice the mission is over here.
        if (mResultChoice != 2)
            return true;
        // The ranking has its own step counter, which must start at 0 before its first run.
        mRankingRno = 0;
        setSubState(6);
        return false;
    case 6:
        setSubState(7);
        return false;
    default: {
        const u32 difficulty = info ? info->mGame.mSingleWork.mDifficulty : 0;
        // Called once a frame from step 7 on; the mission ends when it returns true.
        return rankingstep::run(mRankingRno, mpRanking, mpFade, kRankingBoard, s32(difficulty),
                                s32(flow::chapterNo()));
    }
    }
}
