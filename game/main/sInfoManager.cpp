/*
 * Keeps the state shared by the rest of the game: options, save data, mission and match counters,
 * and requests to the loading, exposition, alert and notice screens. Setters take the system lock,
 * store a value and, for options, raise a bit in mConfigChange that tells which setting has to be
 * applied again. Progress lives twice, as working data and as a committed copy; storeForSave() and
 * storeNewGame() fill the copy and restoreFromSave() reads it back. The screens are units held by
 * cInfoScreens, and a gone flag for each records that its unit no longer exists for this object.
 * preStep(), move() and postStep() run the parts of the game data that change every frame.
 */
#include "sInfoManager.h"

#include "FwLive.h"
#include "ZeMemory.h"
#include "ZeProperty.h"
#include "cCharacterState.h"
#include "cGameAreas.h"
#include "cGameMatch.h"
#include "cGameNetwork.h"
#include "cGameSystems.h"
#include "cInfoScreens.h"
#include "cMissionStage.h"
#include "cPlayer.h"
#include "sStorage.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "uModel.h"

#include <algorithm>
#include <cstring>

namespace {

// An upper limit only: the setters that use it let negative values through, and
// getTeamWarPotential() raises those to 0 when it reads.
constexpr s32 kWarPotentialMax = 160000;
constexpr s32 kKfpMax = 99;
constexpr f32 kMapPostRange = 10000.0f;
constexpr u32 kPostNoWork = 1;  // a post's number among the user words

}  // namespace

ZE_CLASS_DEFINE(sInfoManager, cSystem, System)

sInfoManager* sInfoManager::spInstance = nullptr;

namespace {

// getCountryIndex() returns the position of a code in this table, so the order of the entries is
// part of the result and must stay. Code 6 gives 0, code 5 gives 1 and code 103 gives 26. The
// closing -1 is not an entry to be found; the search stops before it.
constexpr s32 kCountryCode[64] = {6,  5,  8,  16, 21, 25, 32, 34, 24,  37,  39,  44, 50,  53, 56,  71,
                                  74, 76, 75, 84, 91, 31, 90, 18, 101, 35,  103, 88, 102, 82, 87,  23,
                                  93, 41, 92, 19, 42, 62, 49, 66, 99,  58,  20,  97, 46,  48, 89,  10,
                                  86, 57, 52, 69, 1,  13, 4,  85, 28,  104, 22,  30, 98,  65, 109, -1};

// Both ends of a range belong to it, so a single number is written with mFirst equal to mLast. The
// ranges in the table don't overlap, which keeps the result independent of their order; a new
// range should keep to that.
struct Multiplier {
    f32 mKind1;
    f32 mKind2;
    u8 mFirst;
    u8 mLast;
};
// Ranges of numbers with their kind 1 and kind 2 multipliers; any other number gives 1.0.
constexpr Multiplier kMultiplier[] = {
    {3.0f, 0.8f, 0, 0},     {3.0f, 0.8f, 3, 3},     {3.0f, 0.8f, 19, 19},   {3.0f, 0.8f, 51, 51},
    {3.0f, 0.8f, 80, 80},   {3.0f, 0.8f, 83, 83},   {2.4f, 0.6f, 1, 1},     {2.4f, 0.6f, 4, 4},
    {2.4f, 0.6f, 48, 50},   {2.4f, 0.6f, 52, 52},   {2.4f, 0.6f, 55, 55},   {2.4f, 0.6f, 81, 81},
    {2.4f, 0.6f, 84, 84},   {2.4f, 0.6f, 128, 130}, {2.4f, 0.6f, 132, 132}, {1.2f, 0.4f, 2, 2},
    {1.2f, 0.2f, 224, 224}, {1.2f, 0.2f, 226, 226}, {2.0f, 0.4f, 5, 6},     {2.0f, 0.4f, 22, 22},
    {2.0f, 0.4f, 32, 32},   {2.0f, 0.4f, 85, 86},   {2.0f, 0.4f, 102, 102}, {8.0f, 10.0f, 7, 8},
    {10.0f, 10.0f, 64, 66},
};

// The number sits in bits 16 to 23 of the value and the other bits are ignored. For 0x00310000 it
// is 49, which falls into the range 48 to 50 and gives 2.4 for kind 1 and 0.6 for kind 2. Null
// means no range holds the number, and the callers turn that into 1.0.
const Multiplier* findMultiplier(u32 value) {
    const u32 number = (value >> 16) & 0xFF;
    for (const Multiplier& entry : kMultiplier) {
        if (number >= entry.mFirst && number <= entry.mLast)
            return &entry;
    }
    return nullptr;
}

/// The value of a profile setting by the data type in the top four bits of its id.
s32 profileSettingValue(const FwLiveProfileSetting& setting) {
    // A setting without a source holds no value to read, so the result is 0 whatever its type.
    // That differs from the -1 for a type not handled below, but neither is in the country table.
    if (setting.mSource == 0)
        return 0;
    switch (setting.mSettingId >> 28) {
    case 1:
    case 2:
        return setting.mInt32;
    case 3:
        return s32(setting.mDouble);
    case 5:
        return s32(setting.mFloat);
    default:
        return -1;
    }
}

// Ends a screen unit unless there is none or it has already gone. The flag is tested before the
// unit is used, so a pointer to a unit that no longer exists is not followed.
void killScreen(cUnit* screen, bool isGone) {
    if (!screen || isGone)
        return;
    screen->setFix(false);
    screen->kill();
}

}  // namespace

// spInstance is set before the rest of the setup, so code called from here on can already find the
// object through it. The scope around the option defaults ends before resetSelections() and
// clearExposition(), which take the lock themselves.
sInfoManager::sInfoManager() {
    spInstance = this;
    mIsMultiThread = 1;
    cleanup();
    mConfigChange = kChangeAll;
    {
        cSystemLock guard(*this);
        mConfig.setDefaults(0);
        mConfigChange |= kChangeAll;
    }
    mGame.resetSaveData();
    resetSelections();
    clearExposition();
}

// Ends the screens that cleanup() created. The gone flags matter here: a screen reported through
// one of the mark functions is skipped.
sInfoManager::~sInfoManager() {
    const auto screens = cInfoScreens::getInstance().getUnits(*this);
    killScreen(screens[cInfoScreens::ScreenNowLoading], mIsNowLoadingGone);
    killScreen(screens[cInfoScreens::ScreenExposition], mIsExpositionGone);
    killScreen(screens[cInfoScreens::ScreenAlert], mIsAlertGone);
    mUserName.release();
    // Another instance may have taken over the pointer since; it then stays registered.
    if (spInstance == this)
        spInstance = nullptr;
}

void sInfoManager::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    using P = ZeProperty;
    // Each entry carries the address of the member itself together with a type tag, so the tag has
    // to change whenever the member's type does.
    list.add(P("mConfigChange", P::TypeU32, 0, this, &mConfigChange));
    list.add(P("mGame", P::TypeClass, 0, this, &mGame));
    list.add(P("mConfig", P::TypeClass, 0, this, &mConfig));
    list.add(P("mpNowLoading", P::TypeClassRef, 0, this, &mpNowLoading));
    list.add(P("mpExposition", P::TypeClassRef, 0, this, &mpExposition));
    list.add(P("mpAlert00", P::TypeClassRef, 0, this, &mpAlert00));
    list.add(P("mUserName", P::TypeString, 0, this, &mUserName));
    list.addPage(this, "Exposition Data", 0);
    list.add(P("kind", P::TypeU32, 0, this, &mExposition.kind));
    list.add(P("dispFlag", P::TypeBool, 0, this, &mExposition.dispFlag));
    list.add(P("isFromPda", P::TypeBool, 0, this, &mExposition.isFromPda));
    list.addPageEnd(this, 0);
    list.addPage(this, "Alert Data", 0);
    list.add(P("mType", P::TypeS32, 0, this, &mType));
    list.add(P("mAlertData.mIsYes", P::TypeBool, 0, this, &mAlertData.mIsYes));
    list.add(P("mAlertData.mTypeChangeReq", P::TypeBool, 0, this, &mAlertData.mTypeChangeReq));
    list.addPageEnd(this, 0);
}

// Creates the screens anew and clears the gone flags, which speak of the units from an earlier
// creation. Without a unit system the screens exist but are on no move line; attachScreens() puts
// them there later.
void sInfoManager::cleanup() {
    sUnit* units = sUnit::spInstance;
    cInfoScreens& screens = cInfoScreens::getInstance();
    screens.create(*this);
    mIsNowLoadingGone = false;
    mIsExpositionGone = false;
    mIsAlertGone = false;
    if (!units)
        return;
    for (cUnit* screen : screens.getUnits(*this))
        units->addUnit(kScreenLine, screen);
}

// Completes what cleanup() could not do: sets up the layouts, then adds the screens that are still
// on no move line. A screen already on a line is passed over, so a repeated call doesn't add it
// twice.
void sInfoManager::attachScreens() {
    sUnit* units = sUnit::spInstance;
    if (!units)
        return;
    cInfoScreens& screens = cInfoScreens::getInstance();
    screens.setupLayouts(*this);
    for (cUnit* screen : screens.getUnits(*this)) {
        if (screen && screen->getMoveLine() == cUnit::kNoLine)
            units->addUnit(kScreenLine, screen);
    }
}

// The three values change under one lock, so a reader holding the lock doesn't see a kind from one
// request with flags from another.
void sInfoManager::setExposition(u32 kind, bool dispFlag, bool isFromPda) {
    cSystemLock guard(*this);
    mExposition = {kind, dispFlag, isFromPda};
}

// True as soon as one enabled post within 10000 units of the position belongs to the player's
// side. Online that is decided by the owning team, offline by a bit stored for the post. With no
// such post in range the result is false.
bool sInfoManager::isMapAvailable(const ZeVector3& position) {
    cSystemLock guard(*this);
    const bool online = cGameNetwork::isOnlinePlay();
    const s32 local = cPlayer::getLocalNo();
    cGameMatch::Session session;
    const bool hasRules = cGameMatch::getSession(session);
    const sVelderMain* main = sVelderMain::getInstance();
    for (u32 i = 0; i < cInfoGame::kPostNum; ++i) {
        const uCharacter* post = mGame.getPost(i);
        const uModel* model = cCharacterState::asModel(post);
        if (!model || !model->isEnable() || length(model->getPos() - position) > kMapPostRange)
            continue;
        // A local number below 0 or a missing session means no team can be compared, so online
        // posts then don't count.
        if (online) {
            // Held by the local player's team: the post's owner as the item manager lists it.
            if (local >= 0 && hasRules &&
                cGameMatch::isDataPostOfTeam(post, cGameMatch::getPlayer(u32(local)).mTeamKind))
                return true;
        } else {
            // Active: captured by the player, as the main object remembers it across area loads.
            const u32 number = cCharacterState::of(post)->getUserWork(kPostNoWork);
            // Post 0 is the highest bit and later posts go downwards: number 3 tests 0x10000000.
            // The check against 32 must come before the shift, as shifting a 32-bit value by 32 or
            // more is undefined.
            if (main && number < 32 && (main->mDataBoxFlag & (0x80000000u >> number)))
                return true;
        }
    }
    return false;
}

void sInfoManager::clearExposition() {
    cSystemLock guard(*this);
    mExposition = {};
}

// Starts an alert and discards the answer to the one before, since the result goes back to 0. A
// second request before the first is handled replaces its type and isYes value. The return value
// is 1 in every case and says nothing about whether the alert could be shown.
s32 sInfoManager::requestAlert(s32 type, bool isYes) {
    cSystemLock guard(*this);
    mType = type;
    mAlertData.mIsYes = isYes;
    mAlertResult = 0;
    mAlertState = 1;
    // Raised after the type, result and state are in place; the lock makes them visible together.
    mAlertData.mTypeChangeReq = true;
    return 1;
}

void sInfoManager::raiseQuitRequest() {
    cSystemLock guard(*this);
    mIsQuitReq = true;
}

// The quit question needs an alert object, a screen that hasn't gone and a layout to show it with.
// The layout is looked up last, only when the first two conditions hold.
bool sInfoManager::canConfirmQuit() const {
    return mpAlert00 && !mIsAlertGone && cInfoScreens::getInstance().hasAlertLayout(*this);
}

// Works like requestAlert() but with fields of its own, so a notice and an alert can be pending
// together. A new notice replaces the kind of a pending one.
s32 sInfoManager::requestNotice(s32 kind) {
    cSystemLock guard(*this);
    mNoticeKind = kind;
    mNoticeState = 1;
    mNoticeReq = true;
    return 1;
}

// Changes the working options in mTmpData; the saved options follow when storeForSave() copies
// them.
void sInfoManager::setLimitBreakCancel(u8 value) {
    cSystemLock guard(*this);
    mConfig.mTmpData.mIsLimitBreakCancel = value;
    mConfigChange |= kChangeLimitBreakCancel;
}

namespace {

/// Stores `value` into an option field under the game info's lock and raises `bit`.
template <class T, class V>
void setOption(sInfoManager& info, T cInfoConfig::Options::*field, V value, u32 bit) {
    cSystemLock guard(info);
    info.mConfig.mTmpData.*field = T(value);
    info.mConfigChange |= bit;
}

}  // namespace

// This setter and those down to setSubtitle() each pair one working option with the change bit of
// that option. A new option needs its own bit, or its change would be taken for another's.
void sInfoManager::setCamReverse(u32 value) {
    setOption(*this, &cInfoConfig::Options::mIsCamReverse, value, kChangeCamReverse);
}
void sInfoManager::setCamSpeed(u32 value) {
    setOption(*this, &cInfoConfig::Options::mCamSpeed, value, kChangeCamSpeed);
}
void sInfoManager::setCamType(u32 value) {
    setOption(*this, &cInfoConfig::Options::mCamType, value, kChangeCamType);
}
void sInfoManager::setAutoLock(bool value) {
    setOption(*this, &cInfoConfig::Options::mIsAutoLock, value ? 1 : 0, kChangeAutoLock);
}
void sInfoManager::setCtrlType(u32 value) {
    setOption(*this, &cInfoConfig::Options::mCtrlType, value, kChangeCtrlType);
}
void sInfoManager::setVib(bool value) {
    setOption(*this, &cInfoConfig::Options::mIsVib, value ? 1 : 0, kChangeVib);
}
void sInfoManager::setBgmVolume(u32 value) {
    setOption(*this, &cInfoConfig::Options::mBgmVolume, value, kChangeBgmVolume);
}
void sInfoManager::setSeVolume(u32 value) {
    setOption(*this, &cInfoConfig::Options::mSeVolume, value, kChangeSeVolume);
}
void sInfoManager::setBrightness(u32 value) {
    setOption(*this, &cInfoConfig::Options::mBrightness, value, kChangeBrightness);
}
void sInfoManager::setSubtitle(bool value) {
    setOption(*this, &cInfoConfig::Options::mIsSubtitle, value ? 1 : 0, kChangeSubtitle);
}

// The mode is kept outside the options, so resetOptions() doesn't touch it through mConfig. It
// shares the brightness bit with setBrightness(), setInMission() and setView(), because each of
// them calls for the brightness to be applied again.
void sInfoManager::setBrightnessMode(s32 mode) {
    cSystemLock guard(*this);
    mCurveSelect = mode;
    mConfigChange |= kChangeBrightness;
}

// Goes through bits 22 to 31 and clears those set in word 1 but not in word 2, so word 2 acts as a
// list of events to keep. With bits 22 and 23 set in word 1 and only 23 in word 2, bit 22 is
// cleared. Bits 0 to 21 are left alone.
void sInfoManager::clearGlobalEvents() {
    sVelderMain* main = sVelderMain::getInstance();
    if (!main)
        return;
    for (u32 bit = 22; bit < 32; ++bit) {
        const u32 mask = 1u << bit;
        if ((main->mGlobalEventFlag[1] & mask) && !(main->mGlobalEventFlag[2] & mask))
            main->clearGlobalEvent1Flag(mask);
    }
}

void sInfoManager::resetOptions(u32 kind) {
    cSystemLock guard(*this);
    mConfig.setDefaults(kind);
    mConfigChange |= kChangeAll;
}

// -1 stands for no selection, as 0 could be a valid one.
void sInfoManager::resetSelections() {
    cSystemLock guard(*this);
    for (s32& selection : mSelection)
        selection = -1;
}

void sInfoManager::setGameSaveMark(u8 value) {
    cSystemLock guard(*this);
    mGame.mSaveMark = value;
}

void sInfoManager::setSingleDifficulty(u8 difficulty) {
    cSystemLock guard(*this);
    mGame.mSingleWork.mDifficulty = difficulty;
}

void sInfoManager::setNetCharNo(s32 index) {
    cSystemLock guard(*this);
    // The value is placed by offset and written as an s32, so whoever reads this offset has to use
    // the same width.
    mGame.writeSave<s32>(cInfoGame::kNetCharNoOffset, index);
}

void sInfoManager::setNetCharPtnNo(s32 pattern) {
    cSystemLock guard(*this);
    mGame.writeSave<s32>(cInfoGame::kNetCharPtnNoOffset, pattern);
}

void sInfoManager::markNowLoadingGone(const cUnit* unit) {
    // The null test is needed because a screen's slot can itself be empty; a null argument would
    // otherwise match it and mark the screen as gone. Other units are ignored, so the caller may
    // report any unit.
    if (unit && unit == cInfoScreens::getInstance().getUnits(*this)[cInfoScreens::ScreenNowLoading])
        mIsNowLoadingGone = true;
}

void sInfoManager::markExpositionGone(const cUnit* unit) {
    if (unit && unit == cInfoScreens::getInstance().getUnits(*this)[cInfoScreens::ScreenExposition])
        mIsExpositionGone = true;
}

void sInfoManager::markAlertGone(const cUnit* unit) {
    if (unit && unit == cInfoScreens::getInstance().getUnits(*this)[cInfoScreens::ScreenAlert])
        mIsAlertGone = true;
}

// Commits the current progress. Equipment and checkpoint are stored before the copy, so whatever
// they write into mSaveData is part of the committed block. The options are committed in the same
// step, from mTmpData to mSaveData.
void sInfoManager::storeForSave() {
    cSystemLock guard(*this);
    mGame.mSaveMark = 1;
    mGame.storeEquipment();
    mGame.storeCheckpoint();
    std::memcpy(mGame.mCommittedSaveData, mGame.mSaveData, sizeof(mGame.mSaveData));
    mConfig.mSaveData = mConfig.mTmpData;
}

// Puts options and progress back to their defaults and commits them at once. A later
// restoreFromSave() therefore returns to the new game and not to the progress committed before it.
void sInfoManager::storeNewGame() {
    cSystemLock guard(*this);
    mConfig.setDefaults(0);
    mConfigChange |= kChangeAll;
    mGame.resetSaveData();
    std::memcpy(mGame.mCommittedSaveData, mGame.mSaveData, sizeof(mGame.mSaveData));
    mConfig.mSaveData = mConfig.mTmpData;
}

// Brings back the committed progress; the options stay as they are. The block is copied first
// because the equipment and checkpoint steps work from the restored data. Equipment is applied
// only if some was saved, while the checkpoint is restored for every mode.
void sInfoManager::restoreFromSave(u32 mode) {
    std::memcpy(mGame.mSaveData, mGame.mCommittedSaveData, sizeof(mGame.mSaveData));
    if (mGame.hasSavedEquipment()) {
        cSystemLock guard(*this);
        mGame.applyEquipment();
    }
    {
        cSystemLock guard(*this);
        mGame.restoreCheckpoint(mode);
    }
    // Mode 0 needs this extra step, and it comes after the checkpoint has been restored and the
    // lock released.
    if (mode == 0)
        cGameSystems::fixContinueSets();
}

// Starts at 750 and gains 4 for each step of n up to the cap: n = 50 gives 950, n = 100 gives
// 1150, and larger values stay at 1150.
u32 sInfoManager::calcBasePoint(s32 n) {
    const u32 point = u32(750 + 4 * n);
    return point > 1150 ? 1150 : point;
}

f32 sInfoManager::getPointMultiplier1(u32 value) {
    const Multiplier* entry = findMultiplier(value);
    return entry ? entry->mKind1 : 1.0f;
}

f32 sInfoManager::getPointMultiplier2(u32 value) {
    const Multiplier* entry = findMultiplier(value);
    return entry ? entry->mKind2 : 1.0f;
}

// Reads the same bits 16 to 23 as the other two multipliers but has its own values. Number 22,
// from 0x00160000, gives 5.5 here, while the table gives it 2.0 and 0.4.
f32 sInfoManager::getPointMultiplier3(u32 value) {
    switch ((value >> 16) & 0xFF) {
    case 0:
        return 3.0f;
    case 9:
        return 3.5f;
    case 17:
        return 4.5f;
    case 21:
        return 6.5f;
    case 22:
        return 5.5f;
    default:
        return 1.0f;
    }
}

s32 sInfoManager::getTeamWarPotential() const {
    cGameMatch::Session session;
    // The team is used as an index below, so a session without a valid team gives 0.
    if (!cGameMatch::getSession(session) || session.mFoxTeam < 0 ||
        session.mFoxTeam >= s32(cInfoGame::kTeamNum))
        return 0;
    // The value shown can't exceed a hundredth of the goal, with the fraction dropped. A goal of
    // 5000 limits a stored 70 to 50.
    const s32 limit = s32(session.mFoxGoal * 0.01f);
    s32 potential = mGame.mNetWork.warPotentialTeam[session.mFoxTeam];
    if (potential > limit)
        potential = limit;
    return potential < 0 ? 0 : potential;
}

// Finds the order number of the objective near `from` and asks for the marker that follows it:
// order 2 leads to marker 3. False means that no objective was found nearby or that the next one
// has no marker.
bool sInfoManager::getNextObjectivePos(ZeVector3& out, const ZeVector3& from) {
    cSystemLock guard(*this);
    const u8 highest = mGame.getNearObjectiveOrder(from);
    if (highest == cInfoGame::kNoObjective)
        return false;
    return mGame.getObjectiveMarkerPos(out, u8(highest + 1));
}

bool sInfoManager::getObjectivePos(ZeVector3& out, u8 order) {
    cSystemLock guard(*this);
    return mGame.getObjectiveMarkerPos(out, order);
}

s32 sInfoManager::getMissionCounterSum() const {
    s32 sum = 0;
    for (s32 counter : mGame.mMissionCounter)
        sum += counter;
    return sum;
}

void sInfoManager::setProgressBit(u32 bit) {
    if (bit > 15)
        return;
    cSystemLock guard(*this);
    // The flags are handled as unsigned so that bit 15, the sign bit of the stored s16, can be set
    // like the others.
    mGame.mSingleWork.mClearFlag = s16(u16(mGame.mSingleWork.mClearFlag) | (1u << bit));
}

// Each index has four flags in the low bits of its byte. An index or bit out of range is ignored
// here, and testUnlock1() reports it as not set.
void sInfoManager::setUnlock1(u32 index, u32 bit) {
    if (index >= cInfoGame::kUnlock1Num || bit > 3)
        return;
    cSystemLock guard(*this);
    mGame.mUnlock1[index] |= u8(1u << bit);
}

bool sInfoManager::testUnlock1(u32 index, u32 bit) const {
    return index < cInfoGame::kUnlock1Num && bit <= 3 && (mGame.mUnlock1[index] >> bit) & 1;
}

void sInfoManager::setUnlock2(u32 index, u32 bit) {
    if (index >= cInfoGame::kUnlock2Num || bit > 3)
        return;
    cSystemLock guard(*this);
    mGame.mUnlock2[index] |= u8(1u << bit);
}

void sInfoManager::clearUnlock2(u32 index, u32 bit) {
    if (index >= cInfoGame::kUnlock2Num || bit > 3)
        return;
    cSystemLock guard(*this);
    mGame.mUnlock2[index] &= u8(~(1u << bit));
}

bool sInfoManager::testUnlock2(u32 index, u32 bit) const {
    return index < cInfoGame::kUnlock2Num && bit <= 3 && (mGame.mUnlock2[index] >> bit) & 1;
}

// Only adds the lock; recordKill() does the work. The order of the arguments has to match on both
// sides, since they are all u32 and a swap would compile.
void sInfoManager::reportEventA(u32 victim, u32 killer, u32 team, u32 weaponKind, u32 killKind, u32 item,
                                u32 hitKind, u32 hitPart) {
    cSystemLock guard(*this);
    mGame.recordKill(victim, killer, team, weaponKind, killKind, item, hitKind, hitPart);
}

void sInfoManager::reportEventB(u32 victim, u32 killer, u32 weaponClass, u32 weaponKind) {
    cSystemLock guard(*this);
    mGame.transferWarPotential(victim, killer, weaponClass, weaponKind);
}

void sInfoManager::setKillContinuous(u32 slot, s32 value) {
    if (slot >= cInfoGame::kPlayerNum)
        return;
    cSystemLock guard(*this);
    mGame.mNetWork.killContinuous[slot] = value;
}

// An entry out of range gives 0, which a caller can't tell from a stored 0.
s32 sInfoManager::getBounty(u32 entry) {
    cSystemLock guard(*this);
    return entry < kBountyEntryNum ? mBounty[entry] : 0;
}

void sInfoManager::setBounty(u32 entry, s32 value) {
    cSystemLock guard(*this);
    if (entry < kBountyEntryNum)
        mBounty[entry] = value;
}

// Uses up one of a fixed number of turns: counter 0 allows three, counter 1 two. The third call
// for counter 1 returns false and leaves the count at 2. Test and increment share one lock, so two
// threads can't both take the last turn.
bool sInfoManager::takeLimitedUse(u32 counter) {
    static constexpr u32 kLimit[2] = {3, 2};
    cSystemLock guard(*this);
    if (counter >= 2 || mLimitedUse[counter] >= kLimit[counter])
        return false;
    ++mLimitedUse[counter];
    return true;
}

// Values above the maximum are cut, so 200000 is stored as 160000. A player out of range is
// ignored.
void sInfoManager::setWarPotentialPerson(u32 player, s32 value) {
    cSystemLock guard(*this);
    if (player < cInfoGame::kPlayerNum)
        mGame.mNetWork.warPotentialPerson[player] = std::min(value, kWarPotentialMax);
}

void sInfoManager::setTeamWarPotential(u32 team, s32 value) {
    cSystemLock guard(*this);
    if (team < cInfoGame::kTeamNum)
        mGame.mNetWork.warPotentialTeam[team] = std::min(value, kWarPotentialMax);
}

void sInfoManager::setMissionTimer(f32 frames) {
    cSystemLock guard(*this);
    mGame.mSingleWork.mMissionTimer = frames;
}

void sInfoManager::setPlayerKeepTime(u32 player, f32 frames) {
    cSystemLock guard(*this);
    if (player < cInfoGame::kPlayerNum)
        mGame.mNetWork.GHEggKeepTime[player] = frames;
}

void sInfoManager::setTeamKeepTime(u32 team, f32 frames) {
    cSystemLock guard(*this);
    if (team < cInfoGame::kTeamNum)
        mGame.mTeamKeepTime[team] = frames;
}

void sInfoManager::setPlayerCarryCount(u32 player, s32 count) {
    cSystemLock guard(*this);
    if (player < cInfoGame::kPlayerNum)
        mGame.mNetWork.GHEggCarryNumPerson[player] = count;
}

void sInfoManager::setPlayerKfpCount(u32 player, s32 count) {
    cSystemLock guard(*this);
    if (player < cInfoGame::kPlayerNum)
        mGame.mNetWork.kfpCountPersonal[player] = std::min(count, kKfpMax);
}

void sInfoManager::setTeamKfpCount(u32 team, s32 count) {
    cSystemLock guard(*this);
    if (team < cInfoGame::kTeamNum)
        mGame.mNetWork.kfpCountTeam[team] = std::min(count, kKfpMax);
}

// Stored without the limit applied to the team's total, since a delta may be negative.
void sInfoManager::setWarPotentialTeamDelta(u32 team, s32 value) {
    cSystemLock guard(*this);
    if (team < cInfoGame::kTeamNum)
        mGame.mNetWork.warPotentialTeamDelta[team] = value;
}

void sInfoManager::addDataPostBootCount(u32 player) {
    cSystemLock guard(*this);
    mGame.countDataPostBoot(player);
}

// A trial battle records just that it was cleared; other modes count each defeat. When no area
// object exists, the defeat is counted.
void sInfoManager::addBossDefeat() {
    const cGameAreas* areas = cGameAreas::getInstance();
    cSystemLock guard(*this);
    if (areas && areas->mGameMode == cGameAreas::GameModeTrialBattle)
        mGame.mTrialWork.mIsBattleCleared = 1;
    else
        ++mBossDefeatNum;
}

void sInfoManager::addKill() {
    constexpr u32 kModeShift = 30;
    constexpr u32 kModeOnline = 1;
    cSystemLock guard(*this);
    // The top two bits of the stage number give the mode. Numbers from 0x40000000 to 0x7FFFFFFF
    // are online, where a flag is set and mKillNum stays as it is.
    if ((cMissionStage::mMissionStageNo >> kModeShift) == kModeOnline)
        mIsOnlineKill = 1;
    else
        ++mKillNum;
}

void sInfoManager::setGh02Defeated() {
    cSystemLock guard(*this);
    mIsGh02Defeated = 1;
}

void sInfoManager::setGh04Defeated() {
    cSystemLock guard(*this);
    mIsGh04Defeated = 1;
}

// Like addBossDefeat(), it sets a flag in a trial battle and counts otherwise, so repeated events
// in a trial battle make no difference.
void sInfoManager::countStageEvent() {
    cSystemLock guard(*this);
    const cGameAreas* areas = cGameAreas::getInstance();
    if (areas && areas->mGameMode == cGameAreas::GameModeTrialBattle)
        mGame.mTrialEventFlag = 1;
    else
        ++mGame.mStageEventCount;
}

void sInfoManager::setLobbyFilter(const cSearchCondition& filter) {
    cSystemLock guard(*this);
    mLobbyFilter = filter;
}

// Without storage, or with no user chosen there, the name of user 0 is returned.
bool sInfoManager::getUserName(char* buffer, u32 size) const {
    const s32 user = sStorage::spInstance ? sStorage::spInstance->getUserIndex() : 0;
    return cGameNetwork::getUserName(user < 0 ? 0 : u32(user), buffer, size);
}

// Reads the user's region setting and turns it into a position in kCountryCode. Any failure on the
// way leaves the code at -1, which ends in kNoCountry.
s32 sInfoManager::getCountryIndex() const {
    const s32 index = sStorage::spInstance ? sStorage::spInstance->getUserIndex() : 0;
    const u32 user = index < 0 ? 0 : u32(index);
    s32 code = -1;
    u32 size = 0;
    const u32 setting = kRegionSetting;
    // The first call passes no buffer and is expected to fail, filling in the size needed. Only
    // then is memory allocated and the setting read by the second call.
    if (fwLiveReadProfileSettings(user, 1, &setting, size, nullptr) == kFwLiveInsufficientBuffer && size) {
        void* buffer = zeAlloc(ZeHeapSlot::Default, size, 16);
        if (buffer && fwLiveReadProfileSettings(user, 1, &setting, size, buffer) == kFwLiveOk) {
            const auto* results = static_cast<const FwLiveProfileResults*>(buffer);
            // The number has to be taken out before the buffer is freed, as the results lie in it.
            if (results->mCount == 1)
                code = profileSettingValue(results->mpSettings[0]);
        }
        zeFree(buffer);
    }
    // The United States and Korea count only on a machine located there.
    const char* iso = sStorage::spInstance ? sStorage::spInstance->getGeoIsoCode() : nullptr;
    if (code == 103 && !(iso && std::strcmp(iso, "US") == 0))
        return kNoCountry;
    if (code == 56 && !(iso && std::strcmp(iso, "KR") == 0))
        return kNoCountry;
    // Stops at 63 so that the -1 of a failed read doesn't match the closing -1 and come back as
    // country 63.
    for (s32 i = 0; i < 63; ++i) {
        if (kCountryCode[i] == code)
            return i;
    }
    return kNoCountry;
}

// Drops the loading screen once it has gone or is disabled, then prepares the game data for the
// frame. Each of the three steps takes the lock on its own, so other threads can get in between
// them.
void sInfoManager::preStep() {
    if (mpNowLoading &&
        (mIsNowLoadingGone ||
         !cInfoScreens::getInstance().getUnits(*this)[cInfoScreens::ScreenNowLoading]->isEnable()))
        mpNowLoading = nullptr;
    {
        cSystemLock guard(*this);
        mGame.clearFrameCounters();
    }
    {
        cSystemLock guard(*this);
        mGame.countEnemies();
    }
    {
        cSystemLock guard(*this);
        mGame.updateAttackGate();
    }
}

void sInfoManager::move() {
    cSystemLock guard(*this);
    mGame.updateChain();
}

void sInfoManager::postStep() {
    cSystemLock guard(*this);
    mGame.markDataBoxEvent();
}

// The brightness bit is raised although no option changes, so that the brightness is applied again
// for the new state.
void sInfoManager::setInMission(u32 value) {
    cSystemLock guard(*this);
    mInMission = value;
    mConfigChange |= kChangeBrightness;
}

void sInfoManager::setView(u32 value) {
    cSystemLock guard(*this);
    mView = value;
    mConfigChange |= kChangeBrightness;
}

void sInfoManager::setOptionsChanged(bool changed) {
    cSystemLock guard(*this);
    // Touches the save bit alone; bits for options still waiting to be applied are kept.
    mConfigChange = changed ? mConfigChange | kChangeSave : mConfigChange & ~kChangeSave;
}

void sInfoManager::setContinuePos(const ZeVector3& position) {
    cSystemLock guard(*this);
    mContinuePos = position;
}

void sInfoManager::setContinueAngle(const ZeVector3& rotation) {
    cSystemLock guard(*this);
    mContinueAngle = rotation;
}

void sInfoManager::setSaveExists(u8 value) {
    cSystemLock guard(*this);
    mIsSaveExist = value;
}
