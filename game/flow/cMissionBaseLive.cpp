// The mission's LIVE statistics and achievements.
#include "FwLiveNet.h"
#include "OnlineShared.h"
#include "ZeSemaphore.h"
#include "aVelderGame.h"
#include "cInfoGame.h"
#include "cMissionBase.h"
#include "sAreaManager.h"
#include "sInfoManager.h"
#include "sStorage.h"
#include "vdNet.h"
#include "vdNetModule.h"

#include <algorithm>

namespace {

constexpr u32 kGameModeContext = 0x800A;
constexpr u32 kGameKindContext = 0x800B;
constexpr u32 kStatsSessionFlags = 0x706;
constexpr u32 kMissionKind = 2;
constexpr u32 kScoreProperty = 0x20000002;
constexpr u32 kLiveCountryProperty = 0x10000003;
constexpr u32 kChainProperty = 0x1000001C;
// Letters of missions 0-11 found in a clear word's bits 1 and up.
constexpr u32 kLetterNum[cInfoGame::kMissionNum] = {7, 5, 5, 6, 6, 6, 7, 7, 7, 7, 8, 8};
constexpr u32 kFirstStoryMission = 1;
constexpr u32 kLastStoryMission = 11;

// The type tag picks which value member is filled. A type other than Int64 has its value cut to 32
// bits, so a large total must be passed as Int64.
FwLiveProperty property(u32 id, u8 type, s64 value) {
    FwLiveProperty made;
    made.mId = id;
    made.mValue.mType = type;
    if (type == FwLiveData::Int64)
        made.mValue.mInt64 = value;
    else
        made.mValue.mInt32 = s32(value);
    return made;
}

}  // namespace

// Writes one stats view inside a session made only for that write. It returns true only when every
// step from the join to the session end succeeded. It needs a user in sign-in state 2 or 3 and a
// link that is up, and it blocks the caller while the semaphore is held elsewhere.
bool cMissionBase::writeLiveView(u32 kind, u32 viewId, const FwLiveProperty* properties, u32 count) {
    const s32 index = online::userIndexOrNone();
    const sStorage* storage = sStorage::spInstance;
    if (index < 0 || !storage || (storage->getSignInState() != 2 && storage->getSignInState() != 3) ||
        !vdNet::isLinkUp())
        return false;
    const u32 user = u32(index);
    FwLiveNet& live = vdNet::current().mLive;
    live.setContext(user, kGameModeContext, 1);
    live.setContext(user, kGameKindContext, kind);
    ZeSemaphore semaphore;
    if (!semaphore.open(vdNet::semaphoreName()))
        return false;
    // From here to the release there must be no early return, or the semaphore would stay held.
    // That is why failures are kept in `written`.
    semaphore.wait();
    bool written = false;
    intptr_t handle = kFwLiveNoHandle;
    u64 nonce = 0;
    FwLiveSessionInfo info;
    if (live.sessionCreate(kStatsSessionFlags, user, 0, 0, nonce, info, handle) == 0) {
        const u32 users[1] = {user};
        const u32 privateSlots[1] = {0};
        u64 id = 0;
        const FwLiveStatsWrite view{viewId, count, properties};
        // The chain stops at the first step that fails. A failed join, for example, writes no
        // stats and goes straight on to the delete.
        written = live.sessionJoinLocal(handle, 1, users, privateSlots) == 0 &&
                  live.sessionStart(handle) == 0 && live.getUserId(user, id) == 0 &&
                  live.sessionWriteStats(handle, id, 1, &view) == 0 && live.sessionEnd(handle) == 0;
        // A session that was made is always given back, whatever failed.
        live.sessionDelete(handle);
        // Closed after the delete, which still needs the handle.
        live.closeHandle(handle);
    }
    semaphore.release();
    semaphore.close();
    return written;
}

void cMissionBase::writeStats() {
    const sInfoManager* manager = sInfoManager::spInstance;
    if (!manager)
        return;
    const cInfoGame& info = manager->mGame;
    const u32 difficulty = info.mSingleWork.mDifficulty;
    const u32 chapter = aVelderGame::getChapterNo();
    // Difficulty 0 and chapters outside 1-11 have no view.
    if (difficulty < 1 || difficulty > 3 || chapter < kFirstStoryMission || chapter > kLastStoryMission)
        return;
    // Each difficulty takes a run of 11 views starting at 5. Difficulty 1 chapter 1 gives 5,
    // difficulty 2 chapter 3 gives 5 + 11 + 2 = 18, and difficulty 3 chapter 11 gives 37. The
    // range check must come first, as the unsigned subtractions would wrap at 0.
    const u32 viewId = 5 + 11 * (difficulty - 1) + (chapter - 1);
    const FwLiveProperty properties[3] = {
        property(kScoreProperty, FwLiveData::Int64, s64(info.mChain.mTotal)),
        property(kLiveCountryProperty, FwLiveData::Int32, manager->getCountryIndex()),
        property(kChainProperty, FwLiveData::Int32, info.mChain.mBest),
    };
    writeLiveView(kMissionKind, viewId, properties, 3);
}

bool cMissionBase::awardAchievement(u32 achievement) {
    const s32 index = online::userIndexOrNone();
    if (index < 0)
        return false;
    const u32 users[1] = {u32(index)};
    FwLiveOverlapped overlapped;
    const s32 result = vdNet::current().mLive.writeAchievements(1, users, &achievement, overlapped);
    return result == 0 || result == kFwLivePending;
}

// Works everything out again from the saved flags and scores on each call and keeps no record of
// earlier awards, so an achievement whose condition still holds is sent again.
void cMissionBase::checkAchievements() {
    const sInfoManager* manager = sInfoManager::spInstance;
    if (!manager || online::userIndexOrNone() < 0)
        return;
    const sAreaManager* areas = sAreaManager::getInstance();
    if (areas && areas->mGameMode == cGameAreas::GameModeAddictive)
        return;
    const cInfoGame& info = manager->mGame;
    u32 cleared = 0;  // difficulties up to this one have every mission cleared
    for (u32 d = 0; d < cInfoGame::kDifficultyNum; ++d) {
        bool allLetters = true, allCleared = true;
        for (u32 mission = kFirstStoryMission; mission <= kLastStoryMission; ++mission) {
            const u32 word = info.getClearFlag(mission, d);
            // Bit 0 is the clear flag, so the letter mask is shifted up by one. With 5 letters it
            // is 31 << 1 = 0x3E: a word of 0x3F has the clear and all letters, while 0x1F is
            // cleared but lacks the last letter.
            const u32 letters = ((1u << kLetterNum[mission]) - 1) << 1;
            allCleared = allCleared && (word & 1);
            allLetters = allLetters && (word & 1) && (word & letters) == letters;
        }
        // Letters count for their own difficulty only, with nothing passed down to the lower ones.
        if (allLetters)
            awardAchievement(20 + d);
        // The highest fully cleared difficulty decides. A full clear at d = 2 alone sets 3, and
        // the loop below then awards 16, 17 and 18.
        if (allCleared)
            cleared = d + 1;
    }
    for (u32 n = 0; n < cleared; ++n)
        awardAchievement(16 + n);
    bool anyScoreClear = false;
    s32 best = 0;
    // Unlike the loop above, this one includes mission 0.
    for (u32 mission = 0; mission < cInfoGame::kMissionNum; ++mission) {
        for (u32 d = 0; d < cInfoGame::kDifficultyNum; ++d) {
            // The score blocks lie mission by mission, with the difficulties of one mission side
            // by side.
            const u32 block = cInfoGame::kScoreAttackOffset +
                              cInfoGame::kScoreAttackSize * (mission * cInfoGame::kDifficultyNum + d);
            anyScoreClear = anyScoreClear || (info.readSave<u16>(block + 16) & 1);
            best = std::max(best, info.readSave<s32>(block + 20));
        }
    }
    if (anyScoreClear)
        awardAchievement(29);
    // The score steps add up: a best of 300000000 awards 30, 31 and 32 together.
    if (best >= 10000000)
        awardAchievement(30);
    if (best >= 100000000)
        awardAchievement(31);
    if (best >= 300000000)
        awardAchievement(32);
}
