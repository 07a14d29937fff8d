/*
 * Walks the story one step at a time for two chapter classes, and holds the step helpers in
 * `chapterstep` that the other chapters call too. Each frame `runStory` first gives way to a
 * pending file wait, then picks a runner by the first letter of the current step's name; a runner
 * that reports its step finished raises the wait again. The position in the story is shared state
 * kept by `aVelderGame`, while a chapter holds only its sub-state and the step players it owns.
 * The helpers here put the sub-state back to 0 when a step finishes, because the next runner
 * starts from it.
 */
#include "cChapterSingleGame.h"
#include "FlowShared.h"

#include "ChapterInfo.h"
#include "ZeProperty.h"
#include "aVelderGame.h"
#include "cInfoGame.h"
#include "cMoveInterMission.h"
#include "cMovePuppetDemo.h"
#include "cPlayer.h"
#include "sAreaManager.h"
#include "sDvdQueue.h"
#include "sInfoManager.h"
#include "sStorage.h"
#include "sVelderMain.h"
#include "vdNet.h"

#include <cstring>

ZE_CLASS_DEFINE(cChapterSingleGame, cChapterBase, Area)
ZE_CLASS_DEFINE(cChapterAddictiveGame, cChapterBase, Area)

namespace {

constexpr u32 kStoryStepNum = 57;
// One past the benchmark step 58, so that step can still run; the ordinary story already stops at
// 57.
constexpr u32 kBenchStepNum = 59;
constexpr u32 kMovie = 0x10000;

void clearEndedByDeath() {
    if (sInfoManager* info = sInfoManager::spInstance)
        info->mGame.mTrialWork.mIsEndByDeath = 0;
}

void clearSystemFlag(u32 flags) {
    if (sVelderMain* main = sVelderMain::getInstance())
        main->clearSystemFlag(flags);
}

/// One frame of a story step by its kind; true when the step finished.
template <class Chapter>
bool runStep(Chapter& chapter, const char* name, bool presence) {
    // A null name gives 0 and falls to the default, which never finishes, so the chapter stays on
    // that step.
    switch (name ? name[0] : 0) {
    case 'B':
        return chapter.runBenchmark();
    case 'I':
        return chapterstep::runInterMission(chapter, chapter.mpMoveInterMission, presence);
    case 'M':
        return chapter.runMission();
    case 'S':
        return chapterstep::runStaffRoll(chapter, chapter.mpMoveStaffRoll);
    case 'd':
        return chapterstep::runMovie(chapter, chapter.mpMovePuppetDemo);
    default:
        return false;
    }
}

/// The story runner of both chapters; `limit` the step count, `leaveEnds` whether leaving the chapter
/// ends this one.
template <class Chapter>
void runStory(Chapter& chapter, u32 limit, bool leaveEnds, bool presence) {
    if (chapterstep::current() >= limit) {
        chapter.mEndCode = 1;
        return;
    }
    // The wait also takes the frame on which it ends, so a step starts one frame after loading is
    // done.
    if (chapterstep::waitQueue(chapter.mIsWait))
        return;
    // Read before the step runs, because a finishing runner changes the word; the comparison below
    // then shows whether the chapter was left.
    const u32 chapterNo = flow::chapterOf(aVelderGame::mMissionStageNo);
    chapter.mIsWait = runStep(chapter, chapterstep::currentName(), presence) ? 1 : 0;
    // With `leaveEnds`, reaching the limit also ends with code 2, in the same frame. Without it,
    // the check at the top gives code 1 on the next move.
    if (leaveEnds &&
        (chapterstep::current() >= limit || flow::chapterOf(aVelderGame::mMissionStageNo) != chapterNo))
        chapter.mEndCode = 2;
}

}  // namespace

namespace chapterstep {

u32 current() { return aVelderGame::getStepNo(); }

const char* currentName() {
    const u32 step = current();
    const StepInfo* steps = aVelderGame::getStepArray();
    constexpr u32 kBenchStep = 58;  // after the story's end entry
    // Step 58 is let through without the count check only for the story's own table; other tables
    // stay bound by their count.
    if (steps && (step < aVelderGame::getStepCount() || (steps == kStorySteps && step == kBenchStep)))
        return steps[step].mpName;
    return nullptr;
}

void construct(cChapterBase& chapter) {
    const sAreaManager* areas = sAreaManager::getInstance();
    const char* name = currentName();
    // The conditional covers the whole && chain: the flag is 1 only with an area manager, a demo
    // parameter of 1 and a step name starting with 'M'.
    chapter.mIsContinue = areas && areas->mDemoParam == 1 && name && name[0] == 'M' ? 1 : 0;
    if (cPlayer* slot = cPlayer::activate(0))
        slot->mInfo.mUserValue = 0;
    if (sDvdQueue* queue = sDvdQueue::spInstance) {
        for (u32 slot = 1; slot <= 2; ++slot) {
            // An id of -1 counts as an empty slot, so nothing is released for it.
            if (queue->getSlot(slot).mId != -1)
                queue->releaseArchive(queue->getSlot(slot).mId);
        }
        queue->releaseUpperArchives();
    }
}

bool waitQueue(u8& wait) {
    if (!wait)
        return false;
    sVelderMain* main = sVelderMain::getInstance();
    if (!flow::loadingDone(main))
        return true;
    // The caller still gets true here, so its step begins on the next frame.
    wait = 0;
    if (main)
        main->clearSystemFlag(kMovie);
    return true;
}

void advance() {
    aVelderGame::nextStep(1);
    aVelderGame::loadStepWord();
}

u32 subState(const cChapterBase& chapter) { return (chapter.mRno >> 8) & 0xFF; }

void setSubState(cChapterBase& chapter, u32 state) {
    // Replaces bits 8-15 and keeps the rest, cutting `state` to its low byte: 0x0302 with state 1
    // becomes 0x0102.
    chapter.mRno = (chapter.mRno & ~0xFF00u) | (state & 0xFF) << 8;
}

namespace {

/// The 'I' runner over either briefing player; the player's answer on the frame the step advanced.
template <class Player>
s32 runBriefing(cChapterBase& chapter, Player*& player, bool presence, u32 context) {
    sDvdQueue* queue = sDvdQueue::spInstance;
    sVelderMain* main = sVelderMain::getInstance();
    switch (subState(chapter)) {
    case 0:
        if (queue)
            queue->requestInterMissionArchive();
        // Sub-state 0 lasts a single frame, so the presence is set once per briefing. An index of
        // -1 must be kept out, as the cast would turn it into a huge unsigned number.
        if (const sStorage* storage = sStorage::spInstance;
            presence && storage && storage->getUserIndex() != -1)
            vdNet::setPresence(u32(storage->getUserIndex()), context);
        setSubState(chapter, 1);
        return 0;
    case 1:
        // Returning without touching the sub-state repeats this check each frame until the load is
        // done; only then is the player made.
        if (!flow::loadingDone(main))
            return 0;
        delete player;
        player = new Player;
        setSubState(chapter, 2);
        return 0;
    default: {
        const s32 answer = player ? player->move() : 0;
        if (answer == 0)
            return 0;
        // The player goes before its archive is released; `answer` is a copy, so it outlives the
        // player.
        delete player;
        player = nullptr;
        if (queue)
            queue->releaseInterMissionArchive();
        advance();
        setSubState(chapter, 0);
        return answer;
    }
    }
}

/// A fresh `player` on sub-state 0, then its moves; true on the frame it ends, when it is deleted.
template <class Player>
bool playToEnd(cChapterBase& chapter, Player*& player) {
    // The new player makes its first move a frame later. The sub-state stays at 1 after the end,
    // so the caller must reset it once it has moved the story on.
    if (subState(chapter) == 0) {
        delete player;
        player = new Player;
        setSubState(chapter, 1);
        return false;
    }
    if (!player || player->move() == 0)
        return false;
    delete player;
    player = nullptr;
    return true;
}

}  // namespace

bool runInterMission(cChapterBase& chapter, cMoveInterMission*& player, bool presence) {
    return runBriefing(chapter, player, presence, 0) != 0;
}

s32 runTrialInterMission(cChapterBase& chapter, cMoveTrialInterMission*& player) {
    constexpr u32 kTrialPresence = 15;
    const s32 answer = runBriefing(chapter, player, true, kTrialPresence);
    // An answer of 0 means the briefing is still running, and the trial flag stays as it is until
    // then.
    if (answer != 0)
        clearSystemFlag(flow::kTrialFlag);
    return answer;
}

bool runMovie(cChapterBase& chapter, cMovePuppetDemo*& player) {
    if (!playToEnd(chapter, player))
        return false;
    sDvdQueue* queue = sDvdQueue::spInstance;
    // Must come before the step moves, or the name would be the next step's and the movie's
    // archive would stay loaded.
    if (const char* name = currentName(); queue && name)
        queue->releaseArchiveByName(name);
    sAreaManager* areas = sAreaManager::getInstance();
    // When the skip has already moved the story on, the archive wanted is at offset 0. Otherwise
    // it is asked for at offset 1 while the word still stands on the movie, and only then does the
    // step advance.
    if (areas && areas->skipStoryStep(0)) {
        if (queue)
            queue->requestStageArchive(0);
    } else {
        // The mission side asks for "Mission10_1"'s archive itself.
        const char* next = aVelderGame::getStepName(current() + 1);
        const bool missionSide = next && std::strcmp(next, "Mission10_1") == 0;
        if (queue && !missionSide)
            queue->requestStageArchive(1);
        advance();
    }
    setSubState(chapter, 0);
    return true;
}

bool runStaffRoll(cChapterBase& chapter, cMoveStaffRoll*& player) {
    if (!playToEnd(chapter, player))
        return false;
    if (sDvdQueue* queue = sDvdQueue::spInstance)
        queue->releaseArchiveByName("StaffRoll");
    // No archive is asked for the following step here, unlike after a movie.
    advance();
    setSubState(chapter, 0);
    return true;
}

}  // namespace chapterstep

namespace {

// The parts both story chapters share: their step players and the first step's wait.
template <class Chapter>
void destroyStory(Chapter& chapter) {
    cPlayer::resetAll();
    delete chapter.mpMovePuppetDemo;
    delete chapter.mpMoveInterMission;
    delete chapter.mpMoveStaffRoll;
}

// One template serves both chapters because their three player members carry the same names;
// renaming one in a single class breaks the build.
template <class Chapter>
void registerStory(Chapter& chapter, ZePropertyList& list) {
    using P = ZeProperty;
    list.add(P("mpMovePuppetDemo", P::TypeClassRef, 0, &chapter, &chapter.mpMovePuppetDemo));
    list.add(P("mpMoveInterMission", P::TypeClassRef, 0, &chapter, &chapter.mpMoveInterMission));
    list.add(P("mpMoveStaffRoll", P::TypeClassRef, 0, &chapter, &chapter.mpMoveStaffRoll));
}

template <class Chapter>
void startStory(Chapter& chapter) {
    if (sDvdQueue* queue = sDvdQueue::spInstance)
        queue->requestStageArchive(0);
    chapter.mIsWait = 1;
}

}  // namespace

cChapterSingleGame::cChapterSingleGame() {
    chapterstep::construct(*this);
    // Only this chapter lowers the trial flag at construction; the addictive one leaves it alone.
    clearSystemFlag(flow::kTrialFlag);
    clearEndedByDeath();
}

cChapterSingleGame::~cChapterSingleGame() { destroyStory(*this); }

void cChapterSingleGame::registerProperties(ZePropertyList& list) {
    cChapterBase::registerProperties(list);
    registerStory(*this, list);
}

bool cChapterSingleGame::init() {
    cChapterBase::init();
    startStory(*this);
    return true;
}

void cChapterSingleGame::move() {
    // Without the main system the ordinary limit applies. Outside mission select the story may
    // cross from chapter to chapter and ends only at the limit.
    const sVelderMain* main = sVelderMain::getInstance();
    const bool benchmark = main && (main->mSystemFlag & sVelderMain::SystemBenchmark);
    runStory(*this, benchmark ? kBenchStepNum : kStoryStepNum,
             sAreaManager::getGameMode() == cGameAreas::GameModeMissionSelect, true);
}

cChapterAddictiveGame::cChapterAddictiveGame() {
    chapterstep::construct(*this);
    clearEndedByDeath();
}

cChapterAddictiveGame::~cChapterAddictiveGame() { destroyStory(*this); }

void cChapterAddictiveGame::registerProperties(ZePropertyList& list) {
    cChapterBase::registerProperties(list);
    registerStory(*this, list);
}

bool cChapterAddictiveGame::init() {
    cChapterBase::init();
    startStory(*this);
    return true;
}

// Leaving the chapter ends it whatever the game mode, and its briefings set no presence.
void cChapterAddictiveGame::move() { runStory(*this, kStoryStepNum, true, false); }
