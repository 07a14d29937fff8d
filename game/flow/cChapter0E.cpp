#include "cChapter0E.h"

#include "ZeProperty.h"
#include "aVelderGame.h"
#include "cMissionBase.h"
#include "cPlayer.h"
#include "sAreaManager.h"
#include "sDvdQueue.h"
#include "sInfoManager.h"
#include "sItemManager.h"
#include "sNetRuleMediator.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderNetwork.h"
#include "sVelderSound.h"
#include "uIdNetLobby00.h"
#include "uNetMessage.h"
#include "vdNet.h"

#include <iterator>

ZE_CLASS_DEFINE(cChapter0E, cChapterBase, Area)

namespace {

constexpr u32 kMessageLine = 28;
constexpr u32 kSystemLoading = 0x1000000;
constexpr u32 kSystemStageDecided = 0x40000;
constexpr u32 kSystemMatch = 0x200000;
constexpr u32 kSystemChapter = 0x100000;
constexpr u32 kSystemLobbyKeep = 0x10000;
constexpr u32 kStatusMatch = 0x80000000;
constexpr u32 kNetStatusMask = 0x2 | 0x4 | 0x8 | 0x10;
constexpr u32 kArchiveByNumber = 0xA00;
constexpr s32 kErrorFinalAnswer = 14;
constexpr u32 kPresenceLobby = 13;
constexpr u32 kPresenceMatch = 14;

constexpr u16 kOnlineStages[cChapter0E::kStageNum] = {0x000, 0x800, 0x810, 0x820, 0x830, 0x840, 0x850, 0x870,
                                                      0x880, 0x890, 0x900, 0x901, 0x902, 0x903, 0x904, 0x905,
                                                      0x906, 0x907, 0x920, 0x921, 0x922, 0x923};

bool isLive(const cUnit* unit) {
    const u32 state = unit ? unit->getState() : 0;
    return state == cUnit::StateCreated || state == cUnit::StateAlive;
}

void killUnit(cUnit*& unit) {
    if (isLive(unit))
        unit->kill();
    unit = nullptr;
}

/// `unit` on move line `line`, or null (and deleted) when the line refuses it.
template <class T>
T* addScreen(u32 line, T* unit) {
    sUnit* units = sUnit::spInstance;
    if (units && units->addUnit(line, unit))
        return unit;
    delete unit;
    return nullptr;
}

sVelderNetwork* network() { return zeCast<sVelderNetwork>(sNetwork::spInstance); }
sNetRuleMediator* rules() { return sNetRuleMediator::spInstance; }

f32 stepDelta() { return sVelderMain::getStepDelta(); }

void setPresence(u32 context) { vdNet::setPresence(0, context); }

}  // namespace

u16 cChapter0E::getOnlineStage(s32 index) {
    return kOnlineStages[index >= 0 && index < s32(kStageNum) ? index : 0];
}

cChapter0E::cChapter0E() {
    if (sNetwork* net = sNetwork::spInstance)
        net->setState(net->getState() | kNetChapter);
    if (sDvdQueue* queue = sDvdQueue::spInstance) {
        queue->releaseAllArchives();
        queue->requestNetBaseArchive();
    }
    if (sInfoManager* info = sInfoManager::spInstance)
        info->mGame.updateMissionTimer();
}

cChapter0E::~cChapter0E() {
    if (sNetwork* net = sNetwork::spInstance) {
        net->setState(net->getState() & ~kNetStatusMask);
        net->mIsSynchronized = false;
        net->mIsInNetPlay = 0;
    }
    if (sNetRuleMediator* rule = rules()) {
        cSystemLock guard(*rule);
        rule->mGameRule = 0;
        rule->mTeamNum = 2;
        rule->mObjSetNo = 0;
        rule->mMaxMinutes = 0;
        rule->mPlayStage = 0;
        rule->mStartWeapon = 0;
        rule->mFoxTeam = 0;
        rule->mWarPotentialGauge = 0;
        rule->mIsHalfTimeBattle = rule->mIsRetry = rule->mIsSecondBattle = 0;
        rule->mEggTimeSetting[0] = rule->mEggTimeSetting[1] = 0;
        rule->mKfpGoalSetting = rule->mCarryGoalSetting = 0;
        rule->mIsHostVerdict = 0;
    }
    vdNet::clearSession();
    if (sVelderMain* main = sVelderMain::getInstance()) {
        main->clearSystemFlag(kSystemChapter | kSystemMatch);
        main->clearStatusFlag(kStatusMatch);
    }
    killScreens();
    killUnit(mpIdNetLobby00);
    killUnit(mpIdNetRetry00);
    killUnit(mpIdNetHalfEnd);
    if (sInfoManager* info = sInfoManager::spInstance) {
        info->requestAlert(0, true);
        info->requestNotice(0);
    }
    if (sVelderMain* main = sVelderMain::getInstance())
        main->clearSystemFlag(kSystemLobbyKeep);
}

void cChapter0E::registerProperties(ZePropertyList& list) {
    cChapterBase::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mpIdNetResult00", P::TypeClassRef, 0, this, &mpIdNetResult00));
    list.add(P("mpIdGetReady00", P::TypeClassRef, 0, this, &mpIdGetReady00));
    list.add(P("mpIdWinLose00", P::TypeClassRef, 0, this, &mpIdWinLose00));
    list.add(P("mpIdNetRetry00", P::TypeClassRef, 0, this, &mpIdNetRetry00));
    list.add(P("mpFade", P::TypeClassRef, 0, this, &mpFade));
    list.add(P("mpIdNetHalfEnd", P::TypeClassRef, 0, this, &mpIdNetHalfEnd));
    list.add(P("mpSchedulerEdit", P::TypeClassRef, 0, this, &mpSchedulerEdit));
    list.add(P("mSendEnvIntervalFrame", P::TypeF32, 0, this, &mSendEnvIntervalFrame));
    list.add(P("mHostSchedulerFrame", P::TypeF32, 0, this, &mHostSchedulerFrame));
    list.add(P("mSchedulerFrame", P::TypeF32, 0, this, &mSchedulerFrame));
    list.add(P("mSchedulerAddFrame", P::TypeF32, 0, this, &mSchedulerAddFrame));
    list.add(P("mSyncTimeOutFrame", P::TypeF32, 0, this, &mSyncTimeOutFrame));
    list.add(P("mTimeOutFrame", P::TypeF32, 0, this, &mTimeOutFrame));
    list.add(P("mFinalAnswerTimeOutFrame", P::TypeF32, 0, this, &mFinalAnswerTimeOutFrame));
    list.add(P("mIsFinishedInLocal", P::TypeBool, 0, this, &mIsFinishedInLocal));
    list.add(P("mIsRetry", P::TypeBool, 0, this, &mIsRetry));
    list.add(P("mPlInstanceNum", P::TypeU32, 0, this, &mPlInstanceNum));
    list.add(P("Rank Point Gain", P::TypeGroup, 0, this));
    list.add(P("mRankPointGain", P::TypeS32, P::FlagArray, this, mRankPointGain, kPlayerNum));
    list.add(P("Personal Ranking", P::TypeGroup, 0, this));
    list.add(P("mPersonalRanking", P::TypeU8, P::FlagArray, this, mPersonalRanking, kPlayerNum));
    list.add(P("mDataPostDistanceVioceSendMax", P::TypeF32, 0, this, &mDataPostDistanceVioceSendMax));
    list.add(P("mDataPostDistanceVioceSendMin", P::TypeF32, 0, this, &mDataPostDistanceVioceSendMin));
}

bool cChapter0E::init() {
    cChapterBase::init();
    if (sNetwork* net = sNetwork::spInstance) {
        net->mIsSynchronized = false;
        net->mIsInNetPlay = 0;
    }
    sVelderMain* main = sVelderMain::getInstance();
    if (main)
        main->setSystemFlag(kSystemChapter);
    if (sVelderNetwork* net = network()) {
        if (uNetMessage* message = addScreen(kMessageLine, new uNetMessage))
            net->mpVersusMessage = message;
    }
    if (main) {
        main->mSpCharMode = 0;
        main->clearSystemFlag(0x8 | 0x4);
        main->setFrameWait(false);
    }
    if (sAreaManager* areas = sAreaManager::getInstance())
        areas->mGameMode = 0;
    if (sInfoManager* info = sInfoManager::spInstance)
        info->mGame.updateMissionTimer();
    return true;
}

void cChapter0E::dropGoneScreens() {
    for (cUnit** screen : {&mpIdNetLobby00, &mpIdNetResult00, &mpIdGetReady00, &mpIdWinLose00,
                           &mpIdNetRetry00, &mpFade, &mpIdNetHalfEnd}) {
        if (!isLive(*screen))
            *screen = nullptr;
    }
}

void cChapter0E::killScreens() {
    killUnit(mpIdNetResult00);
    killUnit(mpIdGetReady00);
    killUnit(mpIdWinLose00);
    killUnit(mpFade);
}

void cChapter0E::move() {
    dropGoneScreens();
    cChapterBase::move();
    switch (getPhase()) {
    case PhaseStart:
        moveStart();
        break;
    case PhaseLobby:
        moveLobby();
        break;
    case PhaseFinalAnswer:
        moveFinalAnswer();
        break;
    case PhaseLeave:
    case PhaseTitle:
        if (getStep() == 0) {
            leaveOnline();
            mEndCode = getPhase() == PhaseLeave ? 1 : 3;
            mRno |= 1u << 8;
        }
        break;
    case PhaseWait:
        mWaitFrame -= stepDelta();
        if (mWaitFrame <= 0.0f)
            setPhase(PhaseLobby);
        break;
    default:
        break;
    }
}

void cChapter0E::moveStart() {
    sVelderMain* main = sVelderMain::getInstance();
    if (main)
        main->setSystemFlag(kSystemLoading);
    const sDvdQueue* queue = sDvdQueue::spInstance;
    if (queue && queue->isBusy())
        return;
    if (main)
        main->clearSystemFlag(kSystemLoading);
    setPhase(PhaseLobby);
}

void cChapter0E::moveLobby() {
    sVelderMain* main = sVelderMain::getInstance();
    switch (getStep()) {
    case 0: {
        if (sVelderSound* sound = sVelderSound::spInstance) {
            sound->playRandomBgm(-2);
            sound->setBgmVolume(-1, 127, 0, 0);
        }
        if (!mIsRetry) {
            mIsSecondHalf = false;
            vdNet::reset();
            if (sDvdQueue* queue = sDvdQueue::spInstance)
                queue->releaseArchive(0);
        }
        if (sVelderNetwork* net = network()) {
            cSystemLock guard(*net);
            net->mIsAppliErrorOccured = 0;
            net->mAppNetErrorCode = 0;
            net->mIsAllInstanceCreated = 0;
        }
        if (sItemManager* items = sItemManager::spInstance)
            items->clearDataPosts();
        mpIdNetLobby00 = addScreen(kScreenLine, new uIdNetLobby00(mIsRetry, 0));
        if (sNetwork* net = sNetwork::spInstance)
            net->mIsLobby = 1;
        mIsRetry = false;
        setPresence(kPresenceLobby);
        mRno = (mRno & ~0xFF00u) | 1u << 8;
        break;
    }
    case 1:
        if (main && (main->mSystemFlag & kSystemStageDecided)) {
            main->clearSystemFlag(kSystemStageDecided);
            loadPlayStage();
            mRno = (mRno & ~0xFF00u) | 2u << 8;
        }
        readLobbyExit();
        break;
    case 2:
        readLobbyExit();
        break;
    default:
        break;
    }
}

void cChapter0E::loadPlayStage() {
    aVelderGame::loadStepWord();
    const sNetRuleMediator* rule = rules();
    const u32 stage = getOnlineStage(rule ? rule->mPlayStage : 0);
    aVelderGame::mMissionStageNo = (aVelderGame::mMissionStageNo & ~0xFFF00u) | stage << 8;
    mIsHalfTimeMatch = rule && rule->mIsHalfTimeBattle;
    if (!mIsHalfTimeMatch)
        mIsSecondHalf = false;
    mTimeOutResult = 0;
    if (sDvdQueue* queue = sDvdQueue::spInstance) {
        if (stage >= kArchiveByNumber)
            queue->requestStageArchiveByNo(stage);
        else
            queue->requestStageSetArchive(stage, 0);
    }
}

void cChapter0E::readLobbyExit() {
    const auto* lobby = zeCast<uIdNetLobby00>(mpIdNetLobby00);
    const u8 code = lobby ? lobby->mExitCode : 0;
    switch (code) {
    case uIdNetLobby00::ExitStart: {
        killUnit(mpIdNetLobby00);
        if (sNetwork* net = sNetwork::spInstance)
            net->mIsLobby = 0;
        setPhase(PhaseFinalAnswer);
        const sNetRuleMediator* rule = rules();
        if (sVelderSound* sound = sVelderSound::spInstance;
            sound && sound->playRandomBgm(rule ? rule->mPlayStage : 0))
            sound->setBgmVolume(-1, 127, 0, 0);
        activatePlayers();
        if (sVelderMain* main = sVelderMain::getInstance())
            main->clearSystemFlag(kSystemLobbyKeep);
        mFinalAnswerTimeOutFrame = kFinalAnswerTime;
        setPresence(kPresenceMatch);
        break;
    }
    case uIdNetLobby00::ExitLeave:
        killUnit(mpIdNetLobby00);
        setPhase(PhaseLeave);
        break;
    case uIdNetLobby00::ExitTitle:
        setPhase(PhaseTitle);
        break;
    case uIdNetLobby00::ExitError:
        setPhase(PhaseMatch, kErrorStep);
        break;
    default:
        break;
    }
}

void cChapter0E::activatePlayers() {
    mPlInstanceNum = 0;
    for (s32 slot = 0; slot < s32(kPlayerNum); ++slot) {
        if (!vdNet::isPeerConnected(slot))
            continue;
        if (cPlayer* player = cPlayer::activate(slot))
            player->mInfo.mUserValue = 0;
        ++mPlInstanceNum;
    }
}

void cChapter0E::moveFinalAnswer() {
    sVelderMain* main = sVelderMain::getInstance();
    if (main)
        main->setSystemFlag(kSystemLoading);
    const sDvdQueue* queue = sDvdQueue::spInstance;
    if ((queue && queue->isBusy()) || !checkFinalAnswer())
        return;
    if (main) {
        main->clearSystemFlag(kSystemLoading);
        main->setSystemFlag(kSystemMatch);
    }
    setPhase(PhaseMatch);
}

bool cChapter0E::checkFinalAnswer() {
    mFinalAnswerTimeOutFrame -= stepDelta();
    if (mFinalAnswerTimeOutFrame < 0.0f) {
        if (sVelderNetwork* net = network())
            net->setAppError(kErrorFinalAnswer);
        return true;
    }
    const sNetRuleMediator* rule = rules();
    for (u32 slot = 0; rule && slot < kPlayerNum; ++slot) {
        const sNetRuleMediator::PersonalRule& record = rule->getPersonalRule(slot);
        if (record.mInUse && record.mLobbyProcess < 2)
            return false;
    }
    mFinalAnswerTimeOutFrame = kFinalAnswerTime;
    return true;
}

void cChapter0E::leaveOnline() {
    vdNet::leave();
    if (sNetwork* net = sNetwork::spInstance)
        net->mIsSynchronized = false;
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->stopBgm(-1, 0, 30, 1);
}
