/*
 * Keeps progress and running match counters, moves checkpoints and equipment between the live
 * objects and a raw save block, and rations enemy attacks and searches. Saved values sit at byte
 * offsets in mSaveData, so the methods that store and those that restore have to agree on each
 * offset and width; mCommittedSaveData is a second block laid out alike. Attack requests rely on
 * updateAttackGate to run the timers and on the counter resets to free places again. The
 * difficulty index picks the entry in the limit, timing and scale tables.
 */
#include "cInfoGame.h"

#include "ZeProperty.h"
#include "cMissionStage.h"
#include "cPlayer.h"
#include "sInfoManager.h"
#include "sVelderMain.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <span>
#include <utility>

ZE_CLASS_DEFINE_ALIGNED(cInfoGame, ZeObject, System, 32)

namespace {

// Row by attack kind, column by difficulty: on difficulty 2, kind 0 admits 5 attackers and kind 1
// admits 25. kCoolDown is indexed the same way, while both kinds share the window lengths of
// kFirstWindow.
constexpr u32 kAttackerLimit[2][cInfoGame::kDifficultyNum] = {{1, 3, 5, 10}, {5, 10, 25, 50}};
constexpr f32 kFirstWindow[cInfoGame::kDifficultyNum] = {60.0f, 90.0f, 120.0f, 180.0f};
constexpr f32 kCoolDown[2][cInfoGame::kDifficultyNum] = {{90.0f, 60.0f, 45.0f, 30.0f},
                                                         {180.0f, 120.0f, 90.0f, 60.0f}};
// Read one character at a time by getLoadoutCode. Its sizeof bound counts the terminator too, so
// the last valid index gives 0, the same as an index out of range.
constexpr char kLoadoutCode[] = "`bdcaeqrpfs";

/// A row of the character unlock table: four (threshold, byte index, bit) triples.
struct UnlockRow {
    u8 mTriple[4][3];
};
/// The table holds no rows: no character is unlocked by rank.
constexpr std::span<const UnlockRow> kUnlockTable{};

/// One global event word, through the main object's locked accessors.
void writeGlobalEvent(sVelderMain& main, u32 word, u32 value) {
    // Drops the bits that are off in value, then sets those that are on, so the word ends equal to
    // value: 0b0110 with value 0b0011 becomes 0b0010 and then 0b0011.
    main.clearGlobalEventFlag(~value, word);
    main.setGlobalEventFlag(value, word);
}

}  // namespace

namespace {

// Properties over the save data, read and written with memcpy.
template <u32 Offset, class T, u32 Count = 1>
const void* saveGet(ZeObject* owner, u32 index, void* scratch) {
    // Element index lies index * sizeof(T) bytes past Offset, so element 2 of a u16 array is 4
    // bytes in. From Count on nothing is copied and scratch comes back as it was passed.
    if (index < Count)
        std::memcpy(scratch, &static_cast<const cInfoGame*>(owner)->mSaveData[Offset + index * sizeof(T)],
                    sizeof(T));
    return scratch;
}

// The cast relies on owner being a cInfoGame, which saveProperty ensures by its parameter type. A
// write with an index past the array is dropped, so the neighbouring save bytes stay as they are.
template <u32 Offset, class T, u32 Count = 1>
void saveSet(ZeObject* owner, const void* value, u32 index) {
    if (index < Count)
        std::memcpy(&static_cast<cInfoGame*>(owner)->mSaveData[Offset + index * sizeof(T)], value, sizeof(T));
}

template <u32 Count>
u32 saveCount(ZeObject*) {
    return Count;
}

// A single value needs neither a count callback nor the array flag. For more than one, the flag is
// added to the flags already present instead of replacing them.
template <u32 Offset, class T, u32 Count = 1>
ZeProperty saveProperty(const char* name, u16 type, cInfoGame* owner) {
    if constexpr (Count == 1)
        return ZeProperty(name, type, 0, owner, &saveGet<Offset, T>, &saveSet<Offset, T>);
    ZeProperty entry(name, type, 0, owner, &saveGet<Offset, T, Count>, &saveSet<Offset, T, Count>,
                     &saveCount<Count>);
    entry.setFlags(entry.getFlags() | ZeProperty::FlagArray);
    return entry;
}

constexpr const char* kMissionPage[cInfoGame::kMissionNum] = {
    "Mission 0", "Mission 1", "Mission 2", "Mission 3", "Mission 4",  "Mission 5",
    "Mission 6", "Mission 7", "Mission 8", "Mission 9", "Mission 10", "Mission 11"};

// The mission is a template argument because its offset is built into the getter and setter, which
// are plain functions with nowhere else to keep it. Mission 2's record starts two record sizes
// past kMissionRecordOffset.
template <u32 Mission>
void addMissionRecord(ZePropertyList& list, cInfoGame* owner) {
    using P = ZeProperty;
    constexpr u32 at = cInfoGame::kMissionRecordOffset + cInfoGame::kMissionRecordSize * Mission;
    list.addPage(owner, kMissionPage[Mission], 0);
    list.add(saveProperty<at + cInfoGame::kRecordEnergy, f32>("TotalEnergy", P::TypeF32, owner));
    list.add(saveProperty<at + cInfoGame::kRecordTimer, f32>("TotalMissionTimer", P::TypeF32, owner));
    list.add(saveProperty<at + cInfoGame::kRecordKills, s32>("TotalKillEmGh", P::TypeS32, owner));
    list.add(saveProperty<at + cInfoGame::kRecordKills + 4, s32>("TotalKillEmHm", P::TypeS32, owner));
    list.add(saveProperty<at + cInfoGame::kRecordKills + 8, s32>("TotalKillEmRg", P::TypeS32, owner));
    list.add(saveProperty<at + cInfoGame::kClearFlagOffset, u16, cInfoGame::kDifficultyNum>(
        "ClearFlag", P::TypeU16, owner));
    list.addPageEnd(owner, 0);
}

// Expands to one addMissionRecord call per mission, in rising order; a run-time loop could not
// supply the template argument.
template <u32... Mission>
void addMissionRecords(ZePropertyList& list, cInfoGame* owner, std::integer_sequence<u32, Mission...>) {
    (addMissionRecord<Mission>(list, owner), ...);
}

}  // namespace

void cInfoGame::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    SingleWork& single = mSingleWork;
    NetWork& net = mNetWork;
    list.addPage(this, "Game Difficulty", 0);
    list.add(P("mSingleWork.mDifficulty", P::TypeU8, 0, this, &single.mDifficulty));
    list.add(P("mSingleWork.mDifficultyDetail", P::TypeU8, 0, this, &single.mDifficultyDetail));
    list.addPageEnd(this, 0);
    list.addPage(this, "Stage Data", 0);
    list.add(P("mSingleWork.mEnemyCnt", P::TypeS16, 0, this, &single.mEnemyCnt));
    list.add(P("mSingleWork.mAttackerCnt[0]", P::TypeS16, 0, this, &single.mAttackerCnt[0]));
    list.add(P("mSingleWork.mAttackerCnt[1]", P::TypeS16, 0, this, &single.mAttackerCnt[1]));
    list.add(P("mSingleWork.mThinkSearchCnt", P::TypeS16, 0, this, &single.mThinkSearchCnt));
    list.add(P("mSingleWork.mRouteSearchCnt", P::TypeS16, 0, this, &single.mRouteSearchCnt));
    list.addPageEnd(this, 0);
    list.addPage(this, "Mission Data", 0);
    list.add(P("mSingleWork.mMissionTimer", P::TypeF32, 0, this, &single.mMissionTimer));
    list.add(P("mSingleWork.mDamage", P::TypeS32, 0, this, &single.mDamage));
    list.add(P("mSingleWork.mEnergy", P::TypeF32, 0, this, &single.mEnergy));
    list.add(P("mSingleWork.mKillEmGh", P::TypeS32, 0, this, &single.mKillEmGh));
    list.add(P("mSingleWork.mKillEmHm", P::TypeS32, 0, this, &single.mKillEmHm));
    list.add(P("mSingleWork.mKillEmRg", P::TypeS32, 0, this, &single.mKillEmRg));
    list.add(P("mSingleWork.mRetryNum", P::TypeS16, 0, this, &single.mRetryNum));
    list.add(P("mSingleWork.mClearFlag", P::TypeS16, 0, this, &single.mClearFlag));
    list.addPageEnd(this, 0);

    list.addPage(this, "Net Game Data", 0);
    list.add(P("mNetWork.gameTimerMax", P::TypeF32, 0, this, &net.gameTimerMax));
    // The count must match the field's real length, kPlayerNum or kTeamNum, or the property would
    // reach past its array. The table itself is local, but its names are literals and its fields
    // belong to this object, so both outlive the call.
    const struct {
        const char* mpGroup;
        const char* mpName;
        u16 mType;
        void* mpField;
        u32 mCount;
    } arrays[] = {
        {"dieCountPerson", "mNetWork.dieCountPerson", P::TypeS32, net.dieCountPerson, kPlayerNum},
        {"dieCountTeam", "mNetWork.dieCountTeam", P::TypeS32, net.dieCountTeam, kTeamNum},
        {"killCountEnemy", "mNetWork.killCountEnemy", P::TypeS32, net.killCountEnemy, kPlayerNum},
        {"killCountBuddy", "mNetWork.killCountBuddy", P::TypeS32, net.killCountBuddy, kPlayerNum},
        {"killCountFox", "mNetWork.killCountFox", P::TypeS32, net.killCountFox, kTeamNum},
        {"killContinuous", "mNetWork.killContinuous", P::TypeS32, net.killContinuous, kPlayerNum},
        {"killCountHeadShot", "mNetWork.killCountHeadShot", P::TypeS32, net.killCountHeadShot, kPlayerNum},
        {"killCountVS", "mNetWork.killCountVS", P::TypeS32, net.killCountVS, kPlayerNum},
        {"dataPostBootCount", "mNetWork.dataPostBootCount", P::TypeS32, net.dataPostBootCount, kPlayerNum},
        {"killContinuousMax", "mNetWork.killContinuousMax", P::TypeS32, net.killContinuousMax, kPlayerNum},
        {"GHEggKeepTime", "mNetWork.GHEggKeepTime", P::TypeF32, net.GHEggKeepTime, kPlayerNum},
        {"GHEggCarryNumPerson", "mNetWork.GHEggCarryNumPerson", P::TypeS32, net.GHEggCarryNumPerson,
         kPlayerNum},
        {"GHEggCarryNumTeam", "mNetWork.GHEggCarryNumTeam", P::TypeS32, net.GHEggCarryNumTeam, kTeamNum},
        {"warPotentialPerson", "mNetWork.warPotentialPerson", P::TypeS32, net.warPotentialPerson, kPlayerNum},
        {"warPotentialTeam", "mNetWork.warPotentialTeam", P::TypeS32, net.warPotentialTeam, kTeamNum},
        {"warPotentialPerson Delta", "mNetWork.warPotentialPersonDelta", P::TypeS32,
         net.warPotentialPersonDelta, kPlayerNum},
        {"warPotentialTeam Delta", "mNetWork.warPotentialTeamDelta", P::TypeS32, net.warPotentialTeamDelta,
         kTeamNum},
        {"kfpCountPersonal", "mNetWork.kfpCountPersonal", P::TypeS32, net.kfpCountPersonal, kPlayerNum},
        {"kfpCountTeam", "mNetWork.kfpCountTeam", P::TypeS32, net.kfpCountTeam, kTeamNum},
        {"keepStolenKfpPersonal", "mNetWork.keepStolenKfpPersonal", P::TypeS32, net.keepStolenKfpPersonal,
         kPlayerNum},
        {"dataPostCountTeam", "mNetWork.dataPostCountTeam", P::TypeS32, net.dataPostCountTeam, kTeamNum},
        {"lifePoint", "mNetWork.lifePoint", P::TypeS16, net.lifePoint, kPlayerNum},
    };
    for (const auto& array : arrays) {
        list.addGroup(this, array.mpGroup, 0);
        list.add(P(array.mpName, array.mType, P::FlagArray, this, array.mpField, array.mCount));
    }
    list.addPageEnd(this, 0);

    list.addPage(this, "Net Char Data", 0);
    // These values are bytes within mSaveData, not typed members, so they go through accessors
    // where the pages above pass a field pointer.
    list.add(saveProperty<kNetCharNoOffset, s32>("NetCharNo", P::TypeS32, this));
    list.add(saveProperty<kNetCharPtnNoOffset, s32>("NetCharPtnNo", P::TypeS32, this));
    list.add(saveProperty<kSkarrowRankOffset, u32>("SkarrowRank", P::TypeU32, this));
    list.add(saveProperty<kSkarrowRankPointOffset, s32>("SkarrowRankPoint", P::TypeS32, this));
    list.add(
        saveProperty<kNetHaveChar, u8, kNetCharBytes>("mTmpData.mOnlineData.mNetHaveChar", P::TypeU8, this));
    list.add(
        saveProperty<kNetNewChar, u8, kNetCharBytes>("mTmpData.mOnlineData.mNetNewChar", P::TypeU8, this));
    list.addPageEnd(this, 0);

    list.addPage(this, "DataBox", 0);
    list.add(P("mSingleWork.mpDataBox", P::TypeClassRef, P::FlagArray, this, single.mpDataBox, kDataBoxNum));
    list.addPageEnd(this, 0);

    list.addPage(this, "MissionRecord", 0);
    addMissionRecords(list, this, std::make_integer_sequence<u32, kMissionNum>{});
    list.addPageEnd(this, 0);
}

// Both save blocks start alike, zeroed but for a character number of -1, which stands for none.
// The two resets at the end leave the difficulty values set just before them alone.
cInfoGame::cInfoGame() {
    std::memset(mSaveData, 0, sizeof(mSaveData));
    std::memset(mCommittedSaveData, 0, sizeof(mCommittedSaveData));
    const s32 noChar = -1;
    std::memcpy(&mSaveData[kNetCharNoOffset], &noChar, sizeof(noChar));
    std::memcpy(&mCommittedSaveData[kNetCharNoOffset], &noChar, sizeof(noChar));
    fillUnlockBits(mSaveData);
    fillUnlockBits(mCommittedSaveData);
    mSingleWork.mDifficulty = 1;
    mSingleWork.mDifficultyDetail = 6;
    resetMissionData();
    resetStageData();
}

void cInfoGame::fillUnlockBits(u8* saveData) const {
    // The rank comes through readSave whichever block is passed in. Bits are only ever added, so a
    // lower rank takes nothing away. A triple of (3, 1, 2) would set bit 2 of byte 1 from rank 3
    // upwards; the mask with 7 keeps the shift within one byte.
    const u32 rank = readSave<u32>(kSkarrowRankOffset);
    for (const UnlockRow& row : kUnlockTable) {
        for (const auto& triple : row.mTriple) {
            if (triple[0] <= rank && triple[1] < kNetCharBytes)
                saveData[kNetHaveChar + triple[1]] |= u8(1u << (triple[2] & 7));
        }
    }
}

bool cInfoGame::getUnlockRow(u32 index, u8 (&row)[12]) {
    // With an empty table every index ends here, and row is left untouched. A real row would be
    // copied as 12 bytes, four triples of three.
    if (index >= kUnlockTable.size())
        return false;
    std::memcpy(row, kUnlockTable[index].mTriple, sizeof(row));
    return true;
}

u16 cInfoGame::getClearFlag(u32 mission, u32 difficulty) const {
    // Out of range reads as 0, the same as not cleared. Each difficulty has its own u16, so
    // difficulty 3 lies 6 bytes past the first flag of the mission's record.
    if (mission >= kMissionNum || difficulty >= kDifficultyNum)
        return 0;
    return readSave<u16>(kMissionRecordOffset + kMissionRecordSize * mission + kClearFlagOffset +
                         2 * difficulty);
}

// Replaces the whole word, so a caller that wants to add a bit has to read the old flag first.
// Out-of-range missions and difficulties are ignored.
void cInfoGame::setClearFlag(u32 mission, u32 difficulty, u16 flag) {
    if (mission < kMissionNum && difficulty < kDifficultyNum)
        writeSave<u16>(
            kMissionRecordOffset + kMissionRecordSize * mission + kClearFlagOffset + 2 * difficulty, flag);
}

// Save data.

void cInfoGame::resetSaveData() {
    // Only the live block is reset; mCommittedSaveData keeps its contents.
    std::memset(mSaveData, 0, sizeof(mSaveData));
    mSaveData[kUnlockOffset] = 7;
    writeSave<s32>(kNetCharNoOffset, -1);
    writeSave<u32>(kRankWordOffset, 0);
    writeSave<u32>(kSkarrowRankOffset, 0);
    fillUnlockBits(mSaveData);
    // updateBests keeps the smaller time, so a zero left by the memset could not be beaten; each
    // difficulty starts from kBestTimeDefault instead.
    for (u32 i = 0; i < kDifficultyNum; ++i)
        writeSave<f32>(kBestTimeOffset + 4 * i, kBestTimeDefault);
}

// The mid-mission checkpoint in the save data: difficulty, energy, kills, time, damage, the word, and the
// main object's event, set and area-hit marks (global event word 0 is not kept).
void cInfoGame::storeCheckpoint() {
    const SingleWork& work = mSingleWork;
    mSaveData[kCheckpointValid] = 1;
    mSaveData[kCheckpointDifficulty] = work.mDifficulty;
    mSaveData[kCheckpointDetail] = work.mDifficultyDetail;
    writeSave<f32>(kCheckpointEnergy, work.mEnergy);
    writeSave<s32>(kCheckpointKills, work.mKillEmGh);
    writeSave<s32>(kCheckpointKills + 4, work.mKillEmHm);
    writeSave<s32>(kCheckpointKills + 8, work.mKillEmRg);
    writeSave<f32>(kCheckpointTimer, work.mMissionTimer);
    writeSave<s32>(kCheckpointDamage, work.mDamage);
    writeSave<u32>(kCheckpointStageNo, cMissionStage::mMissionStageNo);
    writeSave<s16>(kCheckpointClearFlag, work.mClearFlag);
    const sVelderMain* main = sVelderMain::getInstance();
    // Without a main object only the values above are refreshed, and the marks in the save block
    // keep their earlier contents.
    if (!main)
        return;
    writeSave<u32>(kDataBoxFlag, main->mDataBoxFlag);
    std::memcpy(&mSaveData[kMissionEventFlag], main->mMissionEventFlag, sizeof(main->mMissionEventFlag));
    std::memcpy(&mSaveData[kEnemySetFlag], main->mEnemySetFlag, sizeof(main->mEnemySetFlag));
    std::memcpy(&mSaveData[kBulletSetFlag], main->mBulletSetFlag, sizeof(main->mBulletSetFlag));
    // Storing zero has an effect later: restoreGlobalEvents goes through every word from 0, so it
    // clears word 0 in the main object.
    writeSave<u32>(kGlobalEventFlag, 0);
    for (u32 i = 1; i < sVelderMain::kEventWordNum; ++i)
        writeSave<u32>(kGlobalEventFlag + 4 * i, main->mGlobalEventFlag[i]);
    std::memcpy(&mSaveData[kAreaHitFlag], main->mAreaHitFlag, sizeof(main->mAreaHitFlag));
}

// Mode 0 also brings back the stage number, mode 1 forgets the data boxes, and any other mode does
// neither. kCheckpointValid is not looked at, so the caller has to know that a checkpoint exists.
// The global event words are left to restoreGlobalEvents.
void cInfoGame::restoreCheckpoint(u32 mode) {
    SingleWork& work = mSingleWork;
    work.mDamage = readSave<s32>(kCheckpointDamage);
    work.mEnergy = readSave<f32>(kCheckpointEnergy);
    work.mKillEmGh = readSave<s32>(kCheckpointKills);
    work.mKillEmHm = readSave<s32>(kCheckpointKills + 4);
    work.mKillEmRg = readSave<s32>(kCheckpointKills + 8);
    work.mMissionTimer = readSave<f32>(kCheckpointTimer);
    work.mDifficulty = mSaveData[kCheckpointDifficulty];
    work.mDifficultyDetail = mSaveData[kCheckpointDetail];
    // Bit 0 is the bit that the clear checks test, so a resumed mission starts as not cleared
    // while its other bits stay: 7 comes back as 6.
    work.mClearFlag = s16(readSave<s16>(kCheckpointClearFlag) & ~1);
    if (mode == 0)
        cMissionStage::mMissionStageNo = readSave<u32>(kCheckpointStageNo);
    sVelderMain* main = sVelderMain::getInstance();
    if (mode == 1) {
        // A restart of the mission: its data boxes are to be found again.
        const u32 eventAt = kMissionEventFlag + 4 * kMissionEventDataBoxWord;
        // The saved words have to be wiped as well, and before the set calls below read them;
        // clearing the main object alone would let those calls put the marks straight back.
        writeSave<u32>(kDataBoxFlag, 0);
        writeSave<u32>(eventAt, readSave<u32>(eventAt) & ~kMissionEventDataBox);
        if (main) {
            main->clearDataBoxFlag(~0u);
            main->clearMissionEventFlag(kMissionEventDataBox, kMissionEventDataBoxWord);
        }
    }
    if (!main)
        return;
    // From here on there are only set calls, with no clearing of the bits that are off in the
    // checkpoint as writeGlobalEvent does.
    main->setDataBoxFlag(readSave<u32>(kDataBoxFlag));
    for (u32 i = 0; i < sVelderMain::kMissionEventNum; ++i)
        main->setMissionEventFlag(readSave<u32>(kMissionEventFlag + 4 * i), i);
    for (u32 i = 0; i < sVelderMain::kSetBankNum; ++i) {
        main->setEnemySetFlag(readSave<u32>(kEnemySetFlag + 4 * i), i);
        main->setAreaHitFlag(readSave<u32>(kAreaHitFlag + 4 * i), i);
        main->setBulletSetFlag(readSave<u32>(kBulletSetFlag + 4 * i), i);
    }
}

void cInfoGame::restoreGlobalEvents() {
    sVelderMain* main = sVelderMain::getInstance();
    if (!main)
        return;
    // Each word is replaced, not merged, so events raised since the checkpoint are dropped.
    for (u32 i = 0; i < sVelderMain::kEventWordNum; ++i)
        writeGlobalEvent(*main, i, readSave<u32>(kGlobalEventFlag + 4 * i));
}

void cInfoGame::clearCheckpoint() {
    std::memset(mSaveData, 0, kCheckpointSize);
    if (sVelderMain* main = sVelderMain::getInstance()) {
        // Read after the memset, so words 1 and 2 of the main object end up matching what the save
        // block holds once the checkpoint is wiped. The other event words are not touched.
        writeGlobalEvent(*main, 1, readSave<u32>(kGlobalEventFlag + 4));
        writeGlobalEvent(*main, 2, readSave<u32>(kGlobalEventFlag + 8));
    }
}

void cInfoGame::updateBests(u32 difficulty) {
    // An unknown difficulty is booked under 1. The score is cut to kCountCap before it is
    // compared, and the energy loses its fraction, so 41.9 competes as 41.
    if (difficulty >= kDifficultyNum)
        difficulty = 1;
    const u32 at = 4 * difficulty;
    const TrialWork& trial = mTrialWork;
    writeSave<s32>(kBestScore + at,
                   std::max(readSave<s32>(kBestScore + at), std::min(trial.mTotalScore, kCountCap)));
    writeSave<s32>(kBestSecond + at, std::max(readSave<s32>(kBestSecond + at), s32(trial.mEnergy)));
    // 17 is binary 10001, so the shifted mask tests bit difficulty and the bit four above it:
    // difficulty 2 gives 68, bits 2 and 6. Either one is enough for the time to count, and a run
    // with neither leaves the best time alone.
    if (u32(trial.mComplete) & (17u << difficulty))
        writeSave<f32>(kBestTimeOffset + at, std::min(readSave<f32>(kBestTimeOffset + at), trial.mTime));
}

// The search starts at mission 1, so a clear of mission 0 does not count. Bit 0 of the flag marks
// the clear; the other bits are ignored.
bool cInfoGame::hasAnyClear() const {
    for (u32 mission = 1; mission < kMissionNum; ++mission) {
        for (u32 difficulty = 0; difficulty < kDifficultyNum; ++difficulty) {
            if (getClearFlag(mission, difficulty) & 1)
                return true;
        }
    }
    return false;
}

// One difficulty per mission is enough, and it may differ from mission to mission. Mission 0 is
// left out here as well.
bool cInfoGame::allMissionsCleared() const {
    for (u32 mission = 1; mission < kMissionNum; ++mission) {
        bool cleared = false;
        for (u32 difficulty = 0; difficulty < kDifficultyNum; ++difficulty)
            cleared = cleared || (getClearFlag(mission, difficulty) & 1);
        if (!cleared)
            return false;
    }
    return true;
}

// Leaves the difficulty and the per-stage counters alone, which is why the constructor calls
// resetStageData too.
void cInfoGame::resetMissionData() {
    SingleWork& work = mSingleWork;
    work.mMissionTimer = 0.0f;
    work.mDamage = 0;
    work.mEnergy = 0.0f;
    work.mKillEmGh = work.mKillEmHm = work.mKillEmRg = 0;
    work.mRetryNum = 0;
    work.mClearFlag = 0;
    mNetWork = {};
    mChain = {};
    mDataBoxCount = 0;
}

// Zeroes the same counters as clearFrameCounters and also forgets the registered data boxes. The
// box objects themselves are not deleted.
void cInfoGame::resetStageData() {
    mSingleWork.mEnemyCnt = 0;
    mSingleWork.mAttackerCnt[0] = mSingleWork.mAttackerCnt[1] = 0;
    mSingleWork.mThinkSearchCnt = 0;
    mSingleWork.mRouteSearchCnt = 0;
    for (uCharacter*& box : mSingleWork.mpDataBox)
        box = nullptr;
}

void cInfoGame::resetMissionMarks() {
    // Only the clear bit goes; the rest of the flag lasts until resetMissionData zeroes it.
    mSingleWork.mClearFlag = s16(mSingleWork.mClearFlag & ~1);
    mStageEventCount = 0;
    mTrialEventFlag = 0;
    mMissionMark = 0;
    mIsDataBoxEventDone = 0;
}

void cInfoGame::resetTrialWork() {
    mTrialWork = TrialWork();
    mTrialWork.mClass = 1;
}

void cInfoGame::resetRankState() {
    // With both halves at -1, getRankValue returns -2 until they are set.
    mRankValue[0] = mRankValue[1] = -1.0f;
    mRankCount = 1;
}

// Writes the time into both blocks, so the committed copy gets the current time without taking
// over anything else from the live one.
void cInfoGame::storeTimer() {
    std::memcpy(&mSaveData[kCheckpointTimer], &mSingleWork.mMissionTimer, sizeof(f32));
    std::memcpy(&mCommittedSaveData[kCheckpointTimer], &mSingleWork.mMissionTimer, sizeof(f32));
}

// Reads the committed block, so a stage number that storeCheckpoint has just put into mSaveData
// does not show here.
u32 cInfoGame::getCommittedStageNo() const {
    u32 word;
    std::memcpy(&word, &mCommittedSaveData[kCheckpointStageNo], sizeof(word));
    return word;
}

void cInfoGame::storeEquipment() {
    cPlayer* first = cPlayer::getSlot(0);
    if (!first)
        return;
    cPlayer::PlInfo& info = first->mInfo;
    // Has to come before the copying, since everything below is read from info and not from the
    // controlled player.
    info.storeEquipment(first->getCtrlPl());
    writeSave<u32>(kEquipMainClass, info.mClassWord);
    writeSave<u32>(kEquipSubClass, info.mSubClassWord);
    for (u32 i = 0; i < kEquipNum; ++i) {
        writeSave<u32>(kEquipMainWeapon + 4 * i, info.mEquip[i]);
        writeSave<u32>(kEquipSubWeapon + 4 * i, info.mSubEquip[i]);
        writeSave<u16>(kEquipMainAmmoA + 2 * i, info.mAmmoA[i]);
        writeSave<u16>(kEquipMainAmmoB + 2 * i, info.mAmmoB[i]);
        writeSave<u16>(kEquipSubAmmoA + 2 * i, info.mSubAmmoA[i]);
        writeSave<u16>(kEquipSubAmmoB + 2 * i, info.mSubAmmoB[i]);
    }
    writeSave<s32>(kEquipMainLifeMax, s32(info.mLifeMax));
    // Base and added energy are saved as one sum, so 80 + 20 is stored as 100 and the split is
    // lost. The life maximum is cut to a whole number, and current life is not saved at all.
    writeSave<f32>(kEquipMainEnergy, info.mEnergy + info.mAddEnergy);
    writeSave<s32>(kEquipSubLifeMax, s32(info.mSubLifeMax));
    writeSave<f32>(kEquipSubEnergy, info.mSubEnergy + info.mSubAddEnergy);
    updateBestAmmo();
}

void cInfoGame::applyEquipment() {
    cPlayer* first = cPlayer::getSlot(0);
    if (!first)
        return;
    // Reads the layout that storeEquipment writes, so a changed offset, width or order has to
    // change in both.
    cPlayer::PlInfo& info = first->mInfo;
    info.mClassWord = readSave<u32>(kEquipMainClass);
    info.mSubClassWord = readSave<u32>(kEquipSubClass);
    for (u32 i = 0; i < kEquipNum; ++i) {
        info.mEquip[i] = readSave<u32>(kEquipMainWeapon + 4 * i);
        info.mSubEquip[i] = readSave<u32>(kEquipSubWeapon + 4 * i);
        info.mAmmoA[i] = readSave<u16>(kEquipMainAmmoA + 2 * i);
        info.mAmmoB[i] = readSave<u16>(kEquipMainAmmoB + 2 * i);
        info.mSubAmmoA[i] = readSave<u16>(kEquipSubAmmoA + 2 * i);
        info.mSubAmmoB[i] = readSave<u16>(kEquipSubAmmoB + 2 * i);
    }
    // Life comes back full, as only the maximum was saved. The stored energy already holds the
    // added part, so mAddEnergy must be zero or it would count twice.
    info.mLife = info.mLifeMax = f32(readSave<s32>(kEquipMainLifeMax));
    info.mEnergy = readSave<f32>(kEquipMainEnergy);
    info.mAddEnergy = 0.0f;
    info.mSubLife = info.mSubLifeMax = f32(readSave<s32>(kEquipSubLifeMax));
    info.mSubEnergy = readSave<f32>(kEquipSubEnergy);
    info.mSubAddEnergy = 0.0f;
}

// Difficulty scales.

f32 cInfoGame::scaleStartValue(f32 value) const {
    // Like the other scales here, this has four entries and needs an index from 0 to 3. A value of
    // 100 becomes 70, 100, 115 or 135.
    static constexpr f32 kScale[] = {0.7f, 1.0f, 1.15f, 1.35f};
    return value * kScale[getDifficultyIndex()];
}

f32 cInfoGame::scaleParam(f32 value) const {
    // Much steeper at the top than scaleStartValue: 100 becomes 70, 100, 250 or 300.
    static constexpr f32 kScale[] = {0.7f, 1.0f, 2.5f, 3.0f};
    return value * kScale[getDifficultyIndex()];
}

// The fraction is cut, not rounded: 7 gives 5, 7, 8 or 10 by rising difficulty.
s32 cInfoGame::scaleDamage(s32 value) const {
    static constexpr f32 kScale[] = {0.8f, 1.0f, 1.2f, 1.5f};
    return s32(f32(value) * kScale[getDifficultyIndex()]);
}

s32 cInfoGame::scaleByDifficulty(s32 value) const {
    static constexpr f32 kScale[] = {0.8f, 1.0f, 2.0f, 2.0f};
    // -1 is a marker and has to pass through unchanged; scaled, it would turn into 0 on difficulty
    // 0 and -2 on the top two.
    return value == -1 ? -1 : s32(f32(value) * kScale[getDifficultyIndex()]);
}

// An unsigned value has no -1 marker, so even 65535 is scaled as a number. The wider result has
// room for its double, 131070.
s32 cInfoGame::scaleByDifficulty16(u16 value) const {
    static constexpr f32 kScale[] = {0.8f, 1.0f, 2.0f, 2.0f};
    return s32(f32(value) * kScale[getDifficultyIndex()]);
}

f32 cInfoGame::scaleEasyDouble(f32 value) const { return getDifficultyIndex() == 0 ? value * 2.0f : value; }

u32 cInfoGame::scaleScore(u32 value) const {
    static constexpr f32 kScale[] = {0.8f, 1.0f, 2.0f, 3.0f};
    // Computed in f64 because f32 cannot hold every whole number above 16,777,216, and large
    // scores would lose their last digits.
    return u32(f64(value) * kScale[getDifficultyIndex()]);
}

// Attacks and searches.

// An enemy asks leave to attack: refused during a cool-down or past the difficulty's number of attackers;
// the first attacker opens the window.
bool cInfoGame::requestAttack(u32 kind) {
    if (kind > 1 || mIsAttackEnable[kind] != 1)
        return false;
    const u32 difficulty = getDifficultyIndex();
    s16& count = mSingleWork.mAttackerCnt[kind];
    // Checked before counting, so a limit of 5 grants five requests and refuses the sixth.
    if (count >= s16(kAttackerLimit[kind][difficulty]))
        return false;
    // Any grant made at a count of zero starts the window afresh, so clearing the counters also
    // lets the next grant restart the timer.
    if (count == 0)
        mAttackTimer[kind] = kFirstWindow[difficulty];
    ++count;
    return true;
}

// Each frame, for the two kinds of enemy attack: while a window is open attacks are allowed; when it
// closes a cool-down by the difficulty follows, during which none are; then they are allowed again.
void cInfoGame::updateAttackGate() {
    const f32 step = sVelderMain::getStepDelta();
    const u32 difficulty = getDifficultyIndex();
    // The two kinds run independently. With a step of 1 on difficulty 1, a kind 0 window of 90
    // lasts 90 calls and the cool-down of 60 blocks the next 60, the last of which allows attacks
    // again.
    for (u32 kind = 0; kind < 2; ++kind) {
        if (mAttackTimer[kind] > 0.0f) {
            mIsAttackEnable[kind] = 1;
            mAttackTimer[kind] -= step;
            if (mAttackTimer[kind] <= 0.0f) {
                // Added, not assigned, so the overshoot of the previous cool-down is carried over:
                // one that ended at -4 makes the next last 56 instead of 60.
                mAttackCoolTimer[kind] += kCoolDown[kind][difficulty];
                mIsAttackEnable[kind] = 0;
            }
        } else if (mAttackCoolTimer[kind] > 0.0f) {
            // requestAttack refuses while this is 0, so no new window can open before the
            // cool-down has run out.
            mIsAttackEnable[kind] = 0;
            mAttackCoolTimer[kind] -= step;
            if (mAttackCoolTimer[kind] <= 0.0f)
                mIsAttackEnable[kind] = 1;
        } else {
            mIsAttackEnable[kind] = 1;
        }
    }
}

// Gives back the attack and search places, since the request methods only count up. Until this or
// resetStageData runs, a used-up allowance stays used up. The attack timers keep running.
void cInfoGame::clearFrameCounters() {
    mSingleWork.mEnemyCnt = 0;
    mSingleWork.mAttackerCnt[0] = mSingleWork.mAttackerCnt[1] = 0;
    mSingleWork.mThinkSearchCnt = 0;
    mSingleWork.mRouteSearchCnt = 0;
}

bool cInfoGame::requestThinkSearch() {
    // Tested before the increment, so counts 0, 1 and 2 pass: three searches between two clears.
    if (mSingleWork.mThinkSearchCnt > 2)
        return false;
    ++mSingleWork.mThinkSearchCnt;
    return true;
}

bool cInfoGame::requestRouteSearch() {
    // One fewer than for think searches: two route searches are granted, then the rest are
    // refused.
    if (mSingleWork.mRouteSearchCnt > 1)
        return false;
    ++mSingleWork.mRouteSearchCnt;
    return true;
}

// Data boxes.

void cInfoGame::addDataBox(uCharacter* box) {
    // Takes the first free slot. With none free the box is not registered, and the caller is not
    // told. Adding the same box twice fills two slots.
    for (uCharacter*& slot : mSingleWork.mpDataBox) {
        if (!slot) {
            slot = box;
            return;
        }
    }
}

void cInfoGame::addPost(uCharacter* post) {
    sInfoManager* info = sInfoManager::spInstance;
    // The lock can be built only when the manager exists, hence the optional. Once taken it is
    // held until the method returns, so finding a free slot and filling it happen as one step.
    std::optional<cSystemLock> guard;
    if (info)
        guard.emplace(*info);
    for (uCharacter*& slot : mpPost) {
        if (!slot) {
            slot = post;
            return;
        }
    }
}

void cInfoGame::removePost(const uCharacter* post) {
    sInfoManager* info = sInfoManager::spInstance;
    std::optional<cSystemLock> guard;
    if (info)
        guard.emplace(*info);
    // Goes on after a match so that a post added twice disappears completely. The gaps are not
    // closed up; addPost fills them again.
    for (uCharacter*& slot : mpPost) {
        if (slot == post)
            slot = nullptr;
    }
}

void cInfoGame::removeDataBox(const uCharacter* box) {
    // Clears every slot holding the box and moves none of the others, so their indexes stay valid.
    for (uCharacter*& slot : mSingleWork.mpDataBox) {
        if (slot == box)
            slot = nullptr;
    }
}

// Score attack.

s32 cInfoGame::getRankValue() const { return s32(mRankValue[0] + mRankValue[1]); }

// Online accounting.

void cInfoGame::setBestStreak(s32 value) {
    sInfoManager* info = sInfoManager::spInstance;
    // The manager's lock guards its own mGame only; any other instance, or a call made without a
    // manager, writes directly.
    if (info && &info->mGame == this) {
        cSystemLock guard(*info);
        writeSave<s32>(kBestStreak, value);
    } else {
        writeSave<s32>(kBestStreak, value);
    }
}

// The counter is the position in the list, not the kind itself: kind 12 gives 0, kind 1 gives 4
// and kind 48 gives 11. Reordering the list would move kills to other counters.
s32 cInfoGame::weaponKillIndex(u32 kind) {
    // Counters 0-11 by weapon kind; the medals of the result screen follow this order.
    static constexpr u32 kOwnCounter[] = {12, 13, 14, 15, 1, 2, 4, 5, 3, 6, 8, 48};
    for (u32 i = 0; i < std::size(kOwnCounter); ++i) {
        if (kOwnCounter[i] == kind)
            return s32(i);
    }
    // These three ranges share counter 12. Kinds 75 and 76 fall between them and give -1, which a
    // caller has to expect.
    if ((kind >= 65 && kind <= 74) || (kind >= 77 && kind <= 83) || (kind >= 95 && kind <= 99))
        return 12;
    return -1;
}

// Stores a total, not an increment. The cap of 99 comes before the cast to u8, where 256 would
// otherwise wrap to 0. A -1 from weaponKillIndex becomes a huge unsigned counter and is ignored.
void cInfoGame::setWeaponKill(u32 player, u32 counter, u32 value) {
    if (player < kPlayerNum && counter < kWeaponKindNum)
        mWeaponKill[player][counter] = u8(std::min<u32>(value, 99));
}

// Out of range reads as 0, so a kind without a counter looks like one without kills.
u8 cInfoGame::getWeaponKill(u32 player, u32 counter) const {
    return player < kPlayerNum && counter < kWeaponKindNum ? mWeaponKill[player][counter] : 0;
}

// Other.

u8 cInfoGame::getLoadoutCode(u32 index) { return index < sizeof(kLoadoutCode) ? u8(kLoadoutCode[index]) : 0; }
