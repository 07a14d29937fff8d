#pragma once
// What the flow's chapters, missions, demos and steps share: move lines, flags of the main object and small
// queries of the game state. Included by the flow's .cpp files only.
#include "OnlineShared.h"
#include "aVelderGame.h"
#include "cPlayer.h"
#include "sDvdQueue.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sResource.h"
#include "sVelderMain.h"
#include "uBrnLogo.h"
#include "uFade.h"

namespace flow {

// Move lines of the screens and of the fades.
constexpr u32 kScreenLine = 26;
constexpr u32 kFadeLine = 30;

// Bits of the main object's `mSystemFlag` the flow sets or tests.
constexpr u32 kSystemLoading = 0x1000000;
constexpr u32 kFreezeCounters = sVelderMain::SystemPauseScreen;  // the game counters stand still

/// Bit of the mission word of a trial battle.
constexpr u32 kTrialFlag = 0x200000;
/// The chapter of the online matches.
constexpr u32 kOnlineChapter = 0xE;
/// The word of the main object's event flags that holds the chapter's events.
constexpr u32 kChapterEventWord = 8;
constexpr s32 kMenuMusic = 1;
constexpr s32 kMusicFade = 60;
/// The pad buttons that skip a logo or the title's movie.
constexpr u32 kSkipButtons = 0xFF09;
/// How far above the deep water's surface a character counts as in it.
constexpr f32 kDeepWaterRise = 250.0f;
/// The logos of the start-up, in order.
constexpr s32 kLogoSequence[] = {uBrnLogo::TypeMovie, uBrnLogo::TypeSound, uBrnLogo::TypeSoundCredit,
                                 uBrnLogo::TypeLast};

/// The chapter of a mission word.
inline u32 chapterOf(u32 word) { return (word >> 20) & 0xF; }
/// The chapter of the current mission.
inline u32 chapterNo() { return chapterOf(aVelderGame::mMissionStageNo); }

/// The resource `name` of class T loaded at once, or null.
template <class T>
T* loadOptional(const char* name) {
    return static_cast<T*>(velderLoadOptional(&T::sClassRecord, name, sResource::RequestLoad));
}

/// The fade has ended, or is no fade.
inline bool fadeDone(const cUnit* fade) {
    const auto* unit = zeCast<uFade>(fade);
    return !unit || unit->mIsEnd;
}

inline bool queueBusy() { return sDvdQueue::spInstance && sDvdQueue::spInstance->isBusy(); }
/// Every stage archive of the file queue released.
inline void releaseAllArchives() {
    if (sDvdQueue* queue = sDvdQueue::spInstance)
        queue->releaseAllArchives();
}
/// Raises `main`'s loading flag while the file queue is busy; once it is idle, lowers the flag and is true.
inline bool loadingDone(sVelderMain* main) {
    if (main)
        main->setSystemFlag(kSystemLoading);
    if (queueBusy())
        return false;
    if (main)
        main->clearSystemFlag(kSystemLoading);
    return true;
}

/// The counters stand still (`kFreezeCounters`).
inline bool isFrozen() {
    const sVelderMain* main = sVelderMain::getInstance();
    return main && (main->mSystemFlag & kFreezeCounters);
}

inline cInfoGame* game() { return sInfoManager::spInstance ? &sInfoManager::spInstance->mGame : nullptr; }
using online::rules;
/// The online frame step: 1.0 with the fixed step (or without a main object).
inline f32 netStep() {
    const sVelderMain* main = sVelderMain::getInstance();
    return !main || main->mIsUseTurbo ? 1.0f : main->mNetDeltaTime;
}
/// This machine hosts the match, or plays offline.
using online::isHost;

}  // namespace flow
