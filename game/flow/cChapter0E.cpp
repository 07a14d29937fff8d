/*
 * Runs an online session as a state machine in mRno: byte 0 the phase, byte 1 the step, byte 2 the
 * sub-step. Each frame move calls the phase's handler, leading from the lobby through loading and
 * the match to the results, with a half-time break and a second load for two-half matches. The
 * rule mediator holds what the peers share, the info manager the counters; from these come ranks,
 * rank points and statistics. The host evaluates and publishes; a guest follows its verdict or,
 * after a long silence, evaluates alone. Errors lead to kErrorStep, which leaves or reopens the
 * lobby.
 */
#include "cChapter0E.h"
#include "FlowShared.h"
#include "GameShared.h"

#include "ZeProperty.h"
#include "aVelderGame.h"
#include "cMissionE0.h"
#include "cPlayer.h"
#include "cScr.h"
#include "cStageBase.h"
#include "cThinkPlayer.h"
#include "rObjSet.h"
#include "sAreaManager.h"
#include "sCamera.h"
#include "sDvdQueue.h"
#include "sInfoManager.h"
#include "sItemManager.h"
#include "sNetRuleMediator.h"
#include "sRender.h"
#include "sShader.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderNetwork.h"
#include "sVelderSound.h"
#include "sVelderStorage.h"
#include "uCharacter.h"
#include "uCtrlPlayer.h"
#include "uFade.h"
#include "uIdGetReady00.h"
#include "uIdNetHalfEnd.h"
#include "uIdNetLobby00.h"
#include "uIdNetResult00.h"
#include "uIdNetRetry00.h"
#include "uIdWinLose00.h"
#include "uNetMessage.h"
#include "uScheduler.h"
#include "vdNet.h"

#include <algorithm>
#include <cstring>
#include <iterator>

ZE_CLASS_DEFINE(cChapter0E, cChapterBase, Area)

namespace {

constexpr u32 kMessageLine = 28;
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
constexpr s32 kErrorInstances = 11;
constexpr s32 kErrorNoVerdict = 13;
constexpr u32 kStatusMatchStart = 0x400000 | 0x200000 | 0x800000;
constexpr f32 kHostVerdictWait = 209.7893f;
constexpr f32 kClientVerdictWait = 149.8495f;
constexpr f32 kCatchUp = 89.9097f;
constexpr f32 kSpeedFactor = -0.0111222705f;
constexpr f32 kMinSpeed = 0.001f;
constexpr f32 kUnhurtTime = 2.0f;
constexpr s32 kFoxMarker = 100;
constexpr s32 kWarPotentialCap = 160000;

constexpr u32 kStatusOwnVerdict = 0x800000;
constexpr s32 kSignInError = 19;
constexpr u32 kSignedInLocally = 1;
constexpr u32 kHalfTimeFlag = 2;

constexpr f32 kLobbyFogStart = 1000.0f;
constexpr f32 kLobbyFogEnd = 30000.0f;

/// The lobby's view: the viewports cleared to the game's clear colour, each with a white fog.
void setLobbyView() {
    if (sShader* shader = sShader::spInstance)
        shader->setClearColor(shader->getClearColor());
    if (sCamera* cameras = sCamera::spInstance) {
        for (u32 i = 0; i < sCamera::kViewportNum; ++i)
            cameras->getViewport(i).setFog(ZeVector4(1.0f, 1.0f, 1.0f, 1.0f), kLobbyFogStart, kLobbyFogEnd);
    }
}

/// The egg-keep times of the egg-time settings, frames.
f32 eggKeepTime(s32 setting) {
    // These are game frames. Scaled by kToThirtyFrames, 3596.388 becomes 3600, the limit
    // eggKeepLimit gives for the same setting 1, so the two tables have to change together. A
    // setting outside 0 to 3 takes the shortest time in both.
    constexpr f32 kTimes[] = {1798.194f, 3596.388f, 5394.582f, 8990.97f};
    return kTimes[setting >= 0 && setting < 4 ? setting : 0];
}

constexpr f32 kChapterFadeLength = 30.0f;

void clearNetError() {
    if (sNetwork* net = sNetwork::spInstance)
        net->clearError();
}

void closeChapterAlerts() {
    if (sInfoManager* info = sInfoManager::spInstance) {
        info->requestAlert(0, true);
        info->requestNotice(0);
    }
}

constexpr u16 kOnlineStages[cChapter0E::kStageNum] = {0x000, 0x800, 0x810, 0x820, 0x830, 0x840, 0x850, 0x870,
                                                      0x880, 0x890, 0x900, 0x901, 0x902, 0x903, 0x904, 0x905,
                                                      0x906, 0x907, 0x920, 0x921, 0x922, 0x923};

/// `unit` on move line `line`, or null (and deleted) when the line refuses it.
template <class T>
T* addScreen(u32 line, T* unit) {
    sUnit* units = sUnit::spInstance;
    if (units && units->addUnit(line, unit))
        return unit;
    delete unit;
    return nullptr;
}

void setPresence(u32 context) { vdNet::setPresence(0, context); }

/// Sets one of the network system's flags under its lock, as the network thread reads them.
template <class Flag>
void setNetFlag(sNetwork* net, Flag& flag, bool on) {
    cSystemLock guard(*net);
    flag = Flag(on);
}

}  // namespace

// The running chapter may be a single-player one; the cast turns a chapter of another class into
// null.
const cOnlineChapter* cOnlineChapter::getRunning() { return zeCast<cChapter0E>(aVelderGame::getChapter()); }

bool cChapter0E::isPreviewHidden() const {
    return getMatchStep() == s32(kErrorStep) && (getSubStep() == 3 || getSubStep() == 4);
}

bool cChapter0E::isBattleRunning() const {
    return getPhase() == PhaseMatch && (getStep() == 7 || getStep() == 10);
}

bool cChapter0E::isTimeHeld() const {
    const auto* mission = zeCast<cMissionE0>(mpMission);
    return mission && mission->mIsTimeHold;
}

u16 cChapter0E::getOnlineStage(s32 index) {
    // The index comes from the shared session rule. One outside the table falls back to entry 0,
    // stage 0x000, instead of reading past the end.
    return kOnlineStages[index >= 0 && index < s32(kStageNum) ? index : 0];
}

cChapter0E::cChapter0E() {
    if (sNetwork* net = sNetwork::spInstance)
        net->mNetFlags |= kNetChapter;
    if (sDvdQueue* queue = sDvdQueue::spInstance) {
        // The release has to come before the request, or it would take the net base archive with
        // it. moveStart holds the lobby back until the loading is done.
        queue->releaseAllArchives();
        queue->requestNetBaseArchive();
    }
    if (sInfoManager* info = sInfoManager::spInstance)
        info->mGame.updateMissionTimer();
}

// Out of net play: the session rule block is zeroed, the session is cleared, and the chapter's flags,
// screens, alert and notice go.
cChapter0E::~cChapter0E() {
    if (sNetwork* net = sNetwork::spInstance) {
        net->mNetFlags &= ~kNetStatusMask;
        net->setSynchronized(false);
        net->setInNetPlay(false);
    }
    if (sNetRuleMediator* rule = flow::rules()) {
        cSystemLock guard(*rule);
        rule->mSessionRule = cSessionRule{};
        rule->mEggTimeSetting[0] = rule->mEggTimeSetting[1] = 0;
        rule->mKfpGoalSetting = rule->mCarryGoalSetting = 0;
    }
    vdNet::clearSession();
    if (sVelderMain* main = sVelderMain::getInstance()) {
        main->clearSystemFlag(kSystemChapter | kSystemMatch);
        main->clearStatusFlag(kStatusMatch);
    }
    killScreens();
    online::killOwned(mpIdNetLobby00);
    online::killOwned(mpIdNetRetry00);
    online::killOwned(mpIdNetHalfEnd);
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
    list.addGroup(this, "Rank Point Gain", 0);
    list.add(P("mRankPointGain", P::TypeS32, P::FlagArray, this, mRankPointGain, kPlayerNum));
    list.addGroup(this, "Personal Ranking", 0);
    list.add(P("mPersonalRanking", P::TypeU8, P::FlagArray, this, mPersonalRanking, kPlayerNum));
    list.add(P("mDataPostDistanceVioceSendMax", P::TypeF32, 0, this, &mDataPostDistanceVioceSendMax));
    list.add(P("mDataPostDistanceVioceSendMin", P::TypeF32, 0, this, &mDataPostDistanceVioceSendMin));
}

// Once: out of net play, the chapter's system bit, the online message screen and the campaign game mode
// with no special character, slow motion, save skip or frame wait.
bool cChapter0E::init() {
    cChapterBase::init();
    if (sNetwork* net = sNetwork::spInstance) {
        net->setSynchronized(false);
        net->setInNetPlay(false);
    }
    sVelderMain* main = sVelderMain::getInstance();
    if (main)
        main->setSystemFlag(kSystemChapter);
    if (sVelderNetwork* net = online::velderNetwork()) {
        // The network system keeps this screen. The chapter holds no pointer to it and does not
        // kill it in its destructor.
        if (uNetMessage* message = addScreen(kMessageLine, new uNetMessage))
            net->mpNetMessage = message;
    }
    if (main) {
        main->mSpCharMode = 0;
        main->mSlowRequest = 0;
        main->clearSystemFlag(sVelderMain::SystemNoSave | sVelderMain::SystemStorySkip);
        main->setFrameWait(false);
    }
    // With the campaign mode set, cMissionStage hands out the story tables, whatever mode was
    // played before; a trial or score-attack mode left over would select other steps.
    if (sAreaManager* areas = sAreaManager::getInstance())
        areas->mGameMode = cGameAreas::GameModeCampaign;
    if (sInfoManager* info = sInfoManager::spInstance)
        info->mGame.updateMissionTimer();
    return true;
}

// A screen can end by itself and be freed by the unit manager. move calls this before any handler,
// so that the handlers see null in place of a pointer to a dead unit. A new screen member has to
// be added to this list.
void cChapter0E::dropGoneScreens() {
    for (cUnit** screen : {&mpIdNetLobby00, &mpIdNetResult00, &mpIdGetReady00, &mpIdWinLose00,
                           &mpIdNetRetry00, &mpFade, &mpIdNetHalfEnd}) {
        if (!isLive(*screen))
            *screen = nullptr;
    }
}

// The lobby, retry and half-time screens are left out. moveHalfEnd calls this while the half-time
// screen must stay up, so callers that want those gone kill them separately.
void cChapter0E::killScreens() {
    online::killOwned(mpIdNetResult00);
    online::killOwned(mpIdGetReady00);
    online::killOwned(mpIdWinLose00);
    online::killOwned(mpFade);
}

// Each frame: the running phase's handler. Leaving the session ends the chapter with code 1, going to
// the title with code 3; the wait phase counts down into the lobby.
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
    case PhaseMatch:
        moveMatch();
        break;
    case PhaseLeave:
    case PhaseTitle:
        if (getStep() == 0) {
            leaveOnline();
            // aVelderGame::mainPhase reads mEndCode right after this move and deletes the chapter
            // in the same frame: 1 goes to the start-up menu, 3 to the title. The step raised
            // below keeps the session from being left twice.
            mEndCode = getPhase() == PhaseLeave ? 1 : 3;
            mRno |= 1u << 8;
        }
        break;
    case PhaseWait:
        mWaitFrame -= frameStep();
        if (mWaitFrame <= 0.0f)
            setPhase(PhaseLobby);
        break;
    case PhaseHalfTime:
        moveBetweenHalves();
        break;
    case PhaseSecondHalf:
        moveSecondHalf();
        break;
    case PhaseSecondLoad:
        moveSecondLoad();
        break;
    default:
        break;
    }
}

void cChapter0E::moveStart() {
    if (flow::loadingDone(sVelderMain::getInstance()))
        setPhase(PhaseLobby);
}

// Step 0 opens the lobby screen (a retry keeps the half and the loaded archive); step 1 waits for the
// stage the lobby decided and loads it; both then watch for the lobby's exit.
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
        clearNetError();
        if (sItemManager* items = sItemManager::spInstance)
            items->clearDataPosts();
        setLobbyView();
        if (sVelderNetwork* net = online::velderNetwork())
            setNetFlag(net, net->mIsAllInstanceCreated, false);
        // The screen has to be made before mIsRetry is cleared below, as it takes the flag as it
        // stood on entry.
        mpIdNetLobby00 = addScreen(kScreenLine, new uIdNetLobby00(mIsRetry, 0));
        if (sNetwork* net = sNetwork::spInstance)
            setNetFlag(net, net->mIsLobby, true);
        mIsRetry = false;
        setPresence(kPresenceLobby);
        setVoiceAll(true);
        mRno = (mRno & ~0xFF00u) | 1u << 8;
        break;
    }
    case 1:
        // The flag is cleared as it is read, so the stage is requested once per lobby visit.
        // readLobbyExit runs after the step is written because an exit sets a new phase, which
        // must not be overwritten.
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
    // The step's own word is restored first, so that nothing of an earlier stage stays in it. The
    // stage number then replaces bits 8 to 19: stage 0x921 is put in as 0x92100, with the step
    // field and the low byte kept.
    aVelderGame::loadStepWord();
    const sNetRuleMediator* rule = flow::rules();
    const u32 stage = getOnlineStage(rule ? rule->mSessionRule.playStage : 0);
    aVelderGame::mMissionStageNo = (aVelderGame::mMissionStageNo & ~0xFFF00u) | stage << 8;
    mIsHalfTimeMatch = rule && rule->mSessionRule.isHalfTimeBattle;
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
    // A lobby gone by itself (its layout was missing, say) is left as its leave code leaves it.
    const auto* lobby = zeCast<uIdNetLobby00>(mpIdNetLobby00);
    const u8 code = lobby ? u8(lobby->getLobbyState()) : u8(uIdNetLobby00::ExitLeave);
    switch (code) {
    case uIdNetLobby00::ExitStart: {
        online::killOwned(mpIdNetLobby00);
        if (sNetwork* net = sNetwork::spInstance)
            setNetFlag(net, net->mIsLobby, false);
        setPhase(PhaseFinalAnswer);
        startStage(true);
        break;
    }
    case uIdNetLobby00::ExitLeave:
        online::killOwned(mpIdNetLobby00);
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

// Used by the lobby's start with voice and by the second half without. The players have to be
// activated before the voice is set, since setVoiceByTeam passes over inactive slots. The timer
// set here is the one checkFinalAnswer counts down.
void cChapter0E::startStage(bool voice) {
    sNetRuleMediator* rule = flow::rules();
    if (sVelderSound* sound = sVelderSound::spInstance;
        sound && sound->playRandomBgm(rule ? rule->mSessionRule.playStage : 0))
        sound->setBgmVolume(-1, 127, 0, 0);
    if (sCamera* cameras = sCamera::spInstance)
        cameras->setViewportMode(0, 0);
    activatePlayers();
    if (sVelderMain* main = sVelderMain::getInstance())
        main->clearSystemFlag(kSystemLobbyKeep);
    mFinalAnswerTimeOutFrame = kFinalAnswerTime;
    if (rule)
        rule->setInitialBombs(u32(rule->mSessionRule.startWeapon));
    if (voice) {
        // Everyone is opened first, then the other teams are closed; in the other order
        // setVoiceAll would undo the separation.
        setVoiceAll(true);
        setVoiceByTeam();
    }
    setPresence(kPresenceMatch);
}

// mPlInstanceNum counts the connected slots, also one whose activation gave no player. setUpMatch
// sends the number to the peers, and step 5 of the match compares it with theirs.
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
        main->setSystemFlag(flow::kSystemLoading);
    // While files are still loading checkFinalAnswer is not called, so its timer stands still and
    // a slow disc does not use up the waiting time.
    if (flow::queueBusy() || !checkFinalAnswer())
        return;
    if (main) {
        main->clearSystemFlag(flow::kSystemLoading);
        main->setSystemFlag(kSystemMatch);
    }
    setPhase(PhaseMatch);
}

bool cChapter0E::checkFinalAnswer() {
    mFinalAnswerTimeOutFrame -= frameStep();
    // Running out of time also answers true, so the match phase begins all the same. Its first
    // steps do not look at errors; checkError in step 4 finds the one set here and turns to the
    // error step.
    if (mFinalAnswerTimeOutFrame < 0.0f) {
        if (sVelderNetwork* net = online::velderNetwork())
            net->setAppError(kErrorFinalAnswer);
        return true;
    }
    const sNetRuleMediator* rule = flow::rules();
    for (u32 slot = 0; rule && slot < kPlayerNum; ++slot) {
        // Every player with a valid record has to reach lobby progress 2. One record at 1 holds
        // all the others back until the timer runs out; empty slots do not count.
        const cPersonalRule& record = rule->getPersonalRule(slot);
        if (record.isValid && record.lobbyProcess < 2)
            return false;
    }
    mFinalAnswerTimeOutFrame = kFinalAnswerTime;
    return true;
}

void cChapter0E::leaveOnline() {
    vdNet::leave();
    if (sNetwork* net = sNetwork::spInstance)
        net->setSynchronized(false);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->stopBgm(-1, 0, 30, 1);
}

// True means that the phase has already been changed, so the caller has to return at once without
// setting a phase or step of its own.
bool cChapter0E::checkError() {
    const sVelderNetwork* net = online::velderNetwork();
    if (!net || !net->isError())
        return false;
    setPhase(PhaseMatch, kErrorStep);
    return true;
}

// Takes back what startPlay sets for the running match: net play goes off and the chapter's system
// bit comes on again, with the local player's slot at its defaults.
void cChapter0E::localReset() {
    if (cPlayer* local = cPlayer::getSlot(online::myIndex()))
        local->mInfo.setDefaults();
    if (sNetwork* net = sNetwork::spInstance)
        net->setInNetPlay(false);
    if (sVelderMain* main = sVelderMain::getInstance())
        main->setSystemFlag(kSystemChapter);
}

// The timer is set again only after it has run out, so calling this every frame keeps the local
// character unhurt without adding up time. It wears off by itself once the calls stop.
void cChapter0E::keepLocalUnhurt() {
    const cPlayer* local = cPlayer::getSlot(online::myIndex());
    uCharacter* character = local ? local->getChar() : nullptr;
    if (character && !character->isInvincible())
        character->mMutekiTimer = kUnhurtTime;
}

void cChapter0E::moveMission() {
    if (mpMission)
        mpMission->move();
}

// Called when a wait for the flag has ended, by time or because all were in. It kicks each valid
// peer still without the flag, so that nobody enters play unsynchronised; this machine is passed
// over.
void cChapter0E::dropUnsynchronized(u32 flag) {
    const sNetRuleMediator* rule = flow::rules();
    for (s32 slot = 0; rule && slot < s32(kPlayerNum); ++slot) {
        if (rule->getPersonalRule(u32(slot)).isValid && slot != online::myIndex() &&
            !vdNet::hasFlag(slot, flag))
            vdNet::kickPeer(slot);
    }
}

void cChapter0E::moveMatch() {
    switch (getStep()) {
    case 0:
        setUpMatch();
        setPhase(PhaseMatch, 1);
        break;
    case 1:
        setPhase(PhaseMatch, 2);
        break;
    case 2:
    case 3: {
        moveMission();
        const sDvdQueue* queue = sDvdQueue::spInstance;
        vdNet::setFlag(getSyncFlag(), 0, !(queue && queue->getState() == 1));
        online::killOwned(mpIdNetHalfEnd);
        if (auto* ready = addScreen(kScreenLine, new uIdGetReady00)) {
            ready->mGetReadyRno = 0;
            mpIdGetReady00 = ready;
        }
        localReset();
        setPhase(PhaseMatch, 4);
        mSyncTimeOutFrame = kSyncTime;
        break;
    }
    case 4: {
        if (checkError())
            break;
        keepLocalUnhurt();
        moveMission();
        mSyncTimeOutFrame -= frameStep();
        const u32 flag = getSyncFlag();
        // The wait ends when as many flags as members are in, or when the timer falls below zero.
        // Meanwhile the mission keeps moving and the local character cannot be hurt.
        if (vdNet::countFlag(flag) < vdNet::getMemberCount() && mSyncTimeOutFrame >= 0.0f)
            break;
        dropUnsynchronized(flag);
        setPhase(PhaseMatch, 5);
        if (sNetwork* net = sNetwork::spInstance)
            net->setSynchronized(true);
        const sVelderNetwork* net = online::velderNetwork();
        if (auto* ready = zeCast<uIdGetReady00>(mpIdGetReady00); ready && !(net && net->isError()))
            ready->mGetReadyRno = 2;
        break;
    }
    case 5: {
        const sVelderNetwork* net = online::velderNetwork();
        const auto* ready = zeCast<uIdGetReady00>(mpIdGetReady00);
        // A missing screen counts as finished, so that a lost get-ready screen cannot hold the
        // match here. An error goes on as well and is caught by movePlaying.
        if ((net && net->isError()) || !ready || ready->mStatus == 1)
            setPhase(PhaseMatch, 6);
        moveMission();
        const sNetRuleMediator* rule = flow::rules();
        const u32 own = rule ? rule->getPersonalRule(u32(online::myIndex())).plInstanceNum : 0;
        // A peer's flag can come before its record of this match, which is compared once it is here.
        for (s32 slot = 0; rule && slot < s32(kPlayerNum); ++slot) {
            const cPersonalRule& record = rule->getPersonalRule(u32(slot));
            // Each machine counted its connected slots itself in activatePlayers. If one says 4
            // and another 3, they would play with different sets of players, so the mismatch
            // becomes an error. It is not handled here: steps 6 and 7 follow, where checkError
            // picks it up.
            if (record.isValid && record.lobbyProcess == cPersonalRule::kReady &&
                vdNet::hasFlag(slot, getSyncFlag()) && record.plInstanceNum != own) {
                if (sVelderNetwork* velder = online::velderNetwork())
                    velder->setAppError(kErrorInstances);
            }
        }
        break;
    }
    case 6:
        moveMission();
        startPlay();
        break;
    case 7:
        movePlaying();
        break;
    case 8:
        moveAfterMatch();
        break;
    case 9:
        moveResults();
        break;
    case kErrorStep:
        moveError();
        break;
    case kHalfEndStep:
        moveHalfEnd();
        break;
    default:
        break;
    }
}

// Every slot back to its defaults, this machine's personal rule at lobby progress 3, a fresh environment
// and the match's mission; players whose link is gone are dropped at once.
void cChapter0E::setUpMatch() {
    for (s32 slot = 0; slot < s32(kPlayerNum); ++slot) {
        if (cPlayer* player = cPlayer::getSlot(slot))
            player->mInfo.setDefaults();
    }
    sNetRuleMediator* rule = flow::rules();
    if (rule) {
        // The record is copied, changed and set back as a whole, then sent. The count in it has to
        // be this match's, as the peers compare it with their own in step 5.
        cPersonalRule own = rule->getPersonalRule(u32(online::myIndex()));
        own.plInstanceNum = u8(mPlInstanceNum);
        own.lobbyProcess = 3;
        rule->setPersonalRule(own, u32(online::myIndex()));
        rule->requestSendMyPersonalRule();
        rule->resetGameEnvironment(mIsSecondHalf);
        cSystemLock guard(*rule);
        // An environment received before this point carries a timeline frame of an earlier match
        // or half, which followTimeline would otherwise steer towards.
        rule->mIsEnvReceived = 0;
        if (mIsSecondHalf)
            rule->mSessionRule.isSecondBattle = 1;
    }
    delete mpMission;
    auto* mission = new cMissionE0;
    mpMission = mission;
    sVelderNetwork* net = online::velderNetwork();
    // This flag goes up before init and mIsAllInstanceCreated after it, so a reader on another
    // thread can tell a mission still being built from a complete one.
    if (net)
        setNetFlag(net, net->mIsInMissionE0, true);
    if (mission)
        mission->init();
    if (net)
        setNetFlag(net, net->mIsAllInstanceCreated, true);
    for (s32 slot = 0; slot < s32(kPlayerNum); ++slot) {
        if (slot != online::myIndex() && !vdNet::isPeerConnected(slot))
            sVelderNetwork::onPeerLeft(slot, vdNet::getHostIndex());
    }
    if (sVelderMain* main = sVelderMain::getInstance())
        main->clearStatusFlag(kStatusMatchStart);
    setUpCounters();
}

// The rule's counters at the match start: war potential from the gauge, the fox team's start and goal
// from the stage's fox marker, and the egg rules' keep times; the rankings start at last place.
void cChapter0E::setUpCounters() {
    sNetRuleMediator* rule = flow::rules();
    sInfoManager* info = sInfoManager::spInstance;
    if (!rule || !info)
        return;
    const s32 potential = sNetRuleMediator::getWarPotential(rule->mSessionRule.warPotentialGauge);
    for (u32 slot = 0; slot < kPlayerNum; ++slot)
        info->setWarPotentialPerson(slot, potential);
    for (u32 team = 0; team < sNetRuleMediator::kTeamNum; ++team)
        info->setTeamWarPotential(team, potential);
    cInfoGame::NetWork& work = info->mGame.mNetWork;
    {
        cSystemLock guard(*info);
        for (s32& count : work.kfpCountPersonal)
            count = 0;
        for (s32& count : work.kfpCountTeam)
            count = 0;
    }
    switch (rule->mSessionRule.gameRule) {
    case kRuleFox:
    case kRuleFoxCreature: {
        const cStageBase* stage = mpMission ? mpMission->mpStage : nullptr;
        const rObjSet* set = stage ? stage->getObjSet() : nullptr;
        s32 start = 0;
        const ZeByteSpan table = set ? set->getTable(0) : ZeByteSpan();
        // The condition asks for a whole record, so a cut-off rest at the end of the table is not
        // read. The first fox marker found settles the values.
        for (u32 at = 0; at + sizeof(rObjSet::HmRecord) <= table.size(); at += sizeof(rObjSet::HmRecord)) {
            const auto* record = reinterpret_cast<const rObjSet::Record*>(table.data() + at);
            if (record->mGroupNo != kFoxMarker)
                continue;
            rule->mFoxGoal = f32(record->mUserData[0]) * 100.0f;
            start = s32(record->mUserData[1]);
            break;
        }
        // The goal is stored times 100 and scaled back here. A marker with 500 and 120 gives a
        // limit of 500 and a start of 120; with 500 and 0, or 500 and 700, the start becomes 250.
        const s32 limit = s32(rule->mFoxGoal * 0.01f);
        if (start < 0)
            start = 0;
        // A start of 0, or at the goal or past it, starts the fox team halfway.
        if (start == 0 || start >= limit)
            start = s32(f32(limit) * 0.5f);
        if (rule->mSessionRule.foxTeam >= 0 && rule->mSessionRule.foxTeam < s32(sNetRuleMediator::kTeamNum))
            info->setTeamWarPotential(u32(rule->mSessionRule.foxTeam),
                                      start < kWarPotentialCap ? start : kWarPotentialCap);
        break;
    }
    case kRuleTeamEggPost:
        for (f32& time : info->mGame.mTeamKeepTime)
            time = eggKeepTime(rule->mEggTimeSetting[0]);
        break;
    case kRuleEggCarry: {
        cSystemLock guard(*info);
        for (s32& count : work.GHEggCarryNumPerson)
            count = 0;
        for (s32& count : work.GHEggCarryNumTeam)
            count = 0;
        break;
    }
    case kRulePersonalEggKeep:
    case kRuleTeamEggKeep: {
        // The keep rules use egg-time setting 1, the post rule above setting 0. ruleSpecial reads
        // the same entries for its limits, so the indices have to stay paired.
        const f32 time = eggKeepTime(rule->mEggTimeSetting[1]);
        for (f32& team : info->mGame.mTeamKeepTime)
            team = time;
        cSystemLock guard(*info);
        for (f32& player : work.GHEggKeepTime)
            player = time;
        break;
    }
    default:
        break;
    }
    mRankingNum = 0;
    for (RankEntry& entry : mRanking)
        entry = RankEntry();
    cSystemLock guard(*rule);
    cGameEnvironment& env = rule->mGameEnvironment;
    std::fill(std::begin(env.resultPoint), std::end(env.resultPoint), 0);
    // Rank 0 is what isWinner takes for a win. Starting everyone at the last place, 15 for players
    // and 3 for teams, means nobody counts as a winner before the ranks are worked out.
    std::fill(std::begin(env.personalRanking), std::end(env.personalRanking), s8(kPlayerNum - 1));
    std::fill(std::begin(env.teamRanking), std::end(env.teamRanking), s8(sNetRuleMediator::kTeamNum - 1));
}

// The match begins: the host's verdict wait, the data posts rebuilt, the members at the start counted,
// net play on, and the stage's timeline paused so that `followTimeline` steps it.
void cChapter0E::startPlay() {
    mTimeOutFrame = kHostVerdictWait;
    mIsFinishedInLocal = false;
    if (sItemManager* items = sItemManager::spInstance)
        items->rebuildDataPosts();
    // Kept for endMatch, which counts the opponents of a ranked match from it; players who leave
    // during the match are still included.
    mStartMemberNum = s32(vdNet::getMemberCount());
    if (const sNetRuleMediator* rule = flow::rules())
        std::copy(std::begin(rule->mActiveMemberNum), std::end(rule->mActiveMemberNum),
                  mStartActiveMemberNum);
    if (sNetwork* net = sNetwork::spInstance)
        net->setInNetPlay(true);
    if (sVelderMain* main = sVelderMain::getInstance()) {
        main->clearSystemFlag(kSystemChapter | kSystemMatch);
        main->clearStatusFlag(kStatusMatch);
    }
    const cStageBase* stage = mpMission ? mpMission->mpStage : nullptr;
    mpSchedulerEdit = stage && stage->mpScr ? stage->mpScr->getScheduler(0) : nullptr;
    if (mpSchedulerEdit) {
        mpSchedulerEdit->setPause(true);
        mSchedulerFrame = mHostSchedulerFrame = mpSchedulerEdit->getFrameF();
    }
    mSchedulerAddFrame = 1.0f;
    mIsSchedulerForward = true;
    setPhase(PhaseMatch, 7);
}

// Each match frame: the stage's timeline is stepped by hand. A guest that receives the host's frame runs
// faster or slower to close the gap (the short way round on a looping timeline), and back at normal speed
// once it has caught up; the host always runs at normal speed.
void cChapter0E::followTimeline() {
    sNetRuleMediator* rule = flow::rules();
    const u32 count = mpSchedulerEdit ? mpSchedulerEdit->getFrameNum() : 0;
    if (rule && rule->mIsEnvReceived) {
        rule->mIsEnvReceived = 0;
        const f32 host = rule->mGameEnvironment.schedulerFrame;
        f32 d = f32(s32(mSchedulerFrame)) - host;
        const f32 distance = d < 0.0f ? -d : d;
        // On a loop the way across the seam may be shorter. With 100 frames, this machine at 95
        // and the host at 5, d is 90; as 100 is less than 180 it becomes -10, meaning ten frames
        // behind rather than ninety ahead.
        if (mpSchedulerEdit && mpSchedulerEdit->isLoop() && f32(count) < 2.0f * distance) {
            const f32 around = f32(count) - distance;
            d = d > 0.0f ? -around : around;
        }
        mSchedulerAddFrame = (d + kCatchUp) * kSpeedFactor;
        mIsSchedulerForward = mSchedulerAddFrame > 0.0f;
        if (mSchedulerAddFrame < kMinSpeed)
            mSchedulerAddFrame = kMinSpeed;
        mHostSchedulerFrame = host;
    }
    if (!mpSchedulerEdit)
        return;
    if (flow::isHost())
        mSchedulerAddFrame = 1.0f;
    const f32 delta = frameStep();
    mSchedulerFrame += delta * mSchedulerAddFrame;
    // Between two messages the host's frame is estimated by letting it run at normal speed; the
    // next environment received puts the true value back.
    mHostSchedulerFrame += delta;
    const bool loop = mpSchedulerEdit->isLoop();
    for (f32* frame : {&mSchedulerFrame, &mHostSchedulerFrame}) {
        // Past the end, a looping timeline goes back by its length and keeps the remainder, so 102
        // of 100 becomes 2. Any other stays on its last frame count, and a length of 0 leaves both
        // values alone.
        if (count && *frame >= f32(count))
            *frame = loop ? *frame - f32(count) : f32(count);
    }
    mpSchedulerEdit->setFrameF(mSchedulerFrame);
    if ((mIsSchedulerForward && mSchedulerFrame > mHostSchedulerFrame) ||
        (!mIsSchedulerForward && mHostSchedulerFrame > mSchedulerFrame))
        mSchedulerAddFrame = 1.0f;
}

void cChapter0E::movePlaying() {
    if (checkError())
        return;
    followTimeline();
    moveMission();
    bool finished = false;
    if (const auto* mission = zeCast<cMissionE0>(mpMission)) {
        mTimeOutResult = mission->mIsTimeOut;
        finished = mission->mIsFinished;
    }
    setVoiceByTeam();
    // The local end has to be remembered, because a guest's finished flag is reset below and the
    // mission's answer would otherwise be lost while it waits for the host.
    if (finished)
        mIsFinishedInLocal = true;
    sNetRuleMediator* rule = flow::rules();
    if (!flow::isHost()) {
        // A client ends on the host's verdict, or on its own once the host stays silent too long.
        finished = false;
        if (rule && rule->mGameEnvironment.isGameFinished == 1) {
            finished = true;
            mTimeOutResult = rule->mGameEnvironment.isGameTimeOut;
        } else if (mIsFinishedInLocal) {
            // The countdown starts once this machine's own match has ended, from the
            // kHostVerdictWait set in startPlay. At one frame per call, 209.7893 is still above
            // zero after 209 calls, and the 210th lets the guest go on alone.
            mTimeOutFrame -= frameStep();
            if (mTimeOutFrame > 0.0f)
                return;
            // The first half cannot be settled without the host: no result is made up for it, and
            // the guest goes to the error step with kErrorNoVerdict.
            if (mIsHalfTimeMatch && !mIsSecondHalf) {
                if (sVelderNetwork* net = online::velderNetwork())
                    net->setAppError(kErrorNoVerdict);
                setPhase(PhaseMatch, kErrorStep);
                return;
            }
            if (sVelderMain* main = sVelderMain::getInstance())
                main->setStatusFlag(kStatusOwnVerdict);
            finished = true;
            evaluate();
        }
    } else if (!finished) {
        // While playing, the host sends the environment at intervals, with its timeline frame in
        // it; this is what followTimeline on the guests steers by. The item states are asked for
        // again at the same moments.
        mSendEnvIntervalFrame -= frameStep();
        if (mSendEnvIntervalFrame <= 0.0f && rule) {
            mSendEnvIntervalFrame = kSendEnvInterval;
            rule->publishGameEnvironment(false, u32(mSchedulerFrame), false);
            if (sItemManager* items = sItemManager::spInstance)
                items->requestItemStateResend();
        }
    }
    if (!finished)
        return;
    if (mIsHalfTimeMatch && !mIsSecondHalf)
        endFirstHalf();
    else
        endMatch();
}

// The order matters. calcRankPoints reads the team places that updateTeamRanking has just written,
// and the personal ranking is refreshed after it because buildRanking can score players by the
// gains calcRankPoints stores.
void cChapter0E::evaluate() {
    updateTeamRanking();
    calcRankPoints();
    refreshPersonalRanking();
    storeDataPostSides();
}

bool cChapter0E::hasWon() const {
    for (const bool flag : mResultFlag) {
        if (flag)
            return true;
    }
    return false;
}

void cChapter0E::publishFinal() {
    if (flow::isHost()) {
        if (sNetRuleMediator* rule = flow::rules())
            rule->publishGameEnvironment(true, u32(mSchedulerFrame), mTimeOutResult != 0);
        mTimeOutFrame = kHostVerdictWait;
    } else {
        mTimeOutFrame = kClientVerdictWait;
    }
}

void cChapter0E::endFirstHalf() {
    mIsSecondHalf = true;
    setPhase(PhaseMatch, kHalfEndStep);
    if (sVelderMain* main = sVelderMain::getInstance()) {
        main->setSystemFlag(kSystemMatch);
        main->setStatusFlag(kStatusMatch | kStatusOwnVerdict);
    }
    // The life has to be taken now, while the characters still exist. moveHalfEnd saves it with
    // the other counters of the half, and calcRankPoints adds it to each player's gain at the end
    // of the match.
    storeLife();
    mpIdWinLose00 = addScreen(kScreenLine, new uIdWinLose00(hasWon(), uIdWinLose00::KindFirstRound));
    publishFinal();
}

// The match's end: a two-half match adds the first half's counters, the host evaluates, the skill is
// written and the win-or-lose banner shows; a ranked match also counts the opponents met for the save.
void cChapter0E::endMatch() {
    const bool twoHalves = mIsHalfTimeMatch;
    if (mIsSecondHalf) {
        mIsSecondHalf = false;
        // The halves have to be joined before evaluate, which ranks by the counters of the whole
        // match.
        addFirstHalf();
    }
    // The host must evaluate before it publishes, as the ranks and points travel in the
    // environment. A guest skips this and takes the received ranks over in refreshPersonalRanking
    // below, or keeps its own if it evaluated alone.
    if (flow::isHost())
        evaluate();
    publishFinal();
    if (!flow::isHost())
        refreshPersonalRanking();
    writeSkill(sNetRuleMediator::currentGameRule());
    setPhase(PhaseMatch, 8);
    if (sVelderMain* main = sVelderMain::getInstance()) {
        main->setSystemFlag(kSystemMatch);
        main->setStatusFlag(kStatusMatch | kStatusOwnVerdict);
    }
    // Needs the final ranks, and fills mResultFlag, which hasWon reads for the banner further
    // down; the banner therefore has to be made after it.
    countResult();
    sInfoManager* info = sInfoManager::spInstance;
    if (info && vdNet::getMatchType() == 1) {
        // The local player is not an opponent: eight members at the start add 7 to the save, and a
        // count of 0 or 1 adds nothing.
        const s32 opponents = mStartMemberNum - 1 > 0 ? mStartMemberNum - 1 : 0;
        info->mGame.writeSave<s32>(cInfoGame::kRankedOpponents,
                                   info->mGame.readSave<s32>(cInfoGame::kRankedOpponents) + opponents);
    }
    if (const cPlayer* local = cPlayer::getSlot(online::myIndex())) {
        const uCtrlPlayer* control = local->getCtrlPl();
        if (auto* think = control ? zeCast<cThinkPlayer>(control->mpThink) : nullptr)
            think->onMatchEnd(local->getChar());
    }
    mpIdWinLose00 =
        addScreen(kScreenLine, twoHalves ? new uIdWinLose00(hasWon(), uIdWinLose00::KindSecondRound)
                                         : new uIdWinLose00(hasWon()));
}

// Called every frame until it answers true. The mission goes on moving behind the banner, and the
// local state is reset when it reports its end. A banner that is missing counts as finished, so
// the match cannot hang on it.
bool cChapter0E::takeBanner() {
    if (mpMission && mpMission->move())
        localReset();
    const auto* banner = zeCast<uIdWinLose00>(mpIdWinLose00);
    if (banner && banner->mStatus != 2)
        return false;
    online::killOwned(mpIdWinLose00);
    if (sVelderMain* main = sVelderMain::getInstance())
        main->setStatusFlag(sVelderMain::StatusNoCockpit | sVelderMain::StatusNoMessage);
    if (sRender* render = sRender::spInstance)
        render->requestStoreFrame();
    return true;
}

// After the banner: every player's leaderboards are written and the match ends on the service, then the
// result screen. A network error other than the session's end leads to the error step.
void cChapter0E::moveAfterMatch() {
    if (sVelderNetwork* net = online::velderNetwork(); net && net->isError()) {
        if (net->getAppError() != cMissionE0::EndSession) {
            setPhase(PhaseMatch, kErrorStep);
            return;
        }
        clearNetError();
    }
    if (getSubStep() == 0) {
        if (!takeBanner())
            return;
        // The statistics of all slots are written before endMatch closes the match on the service.
        for (u32 slot = 0; slot < kPlayerNum; ++slot)
            writeLeaderboards(slot);
        vdNet::endMatch();
        setSubStep(1);
        return;
    }
    mpIdNetResult00 = addScreen(kScreenLine, new uIdNetResult00(mResultFlag));
    setPhase(PhaseMatch, 9);
}

// Sub-step 2 waits there until the storage has no operation left, so the save is complete before
// the fade. The session is already gone by then, which is why moveResults does not look at network
// errors in that sub-step.
void cChapter0E::saveAndLeave() {
    if (sVelderStorage* storage = zeCast<sVelderStorage>(sStorage::spInstance))
        storage->requestSaveLoad(2);
    if (sDvdQueue* queue = sDvdQueue::spInstance)
        queue->releaseArchive(0);
    vdNet::leave();
    setSubStep(2);
}

// The stage alone goes here; the mission object stays until moveHalfEnd or backToLobby deletes it,
// so its pointer remains valid for the result steps.
void cChapter0E::leaveMissionStage() {
    if (mpMission)
        mpMission->deleteStage();
    if (sVelderNetwork* net = online::velderNetwork())
        setNetFlag(net, net->mIsInMissionE0, false);
}

void cChapter0E::startFadeOut() {
    mpFade = addScreen(flow::kFadeLine, new uFade(uFade::TypeOut, kChapterFadeLength));
}

// Each frame of the result screen: its choice leads to the save and leaving the session, or in a player
// match to the retry question; then a fade back into the lobby. A peer that announced its leaving is no
// error here.
void cChapter0E::moveResults() {
    keepLocalUnhurt();
    if (const sNetRuleMediator* rule = flow::rules())
        buildRanking(rule->mSessionRule.gameRule);
    const u32 sub = getSubStep();
    if (sub == 0) {
        setVoiceAll(true);
        localReset();
        leaveMissionStage();
        setSubStep(1);
        return;
    }
    if (sub != 2) {
        if (sVelderNetwork* net = online::velderNetwork(); net && net->isError()) {
            if (net->isAppError() || net->mError != vdNet::ErrorAnnouncedGone) {
                setPhase(PhaseMatch, kErrorStep);
                return;
            }
            clearNetError();
            vdNet::reset();
        }
    }
    switch (sub) {
    case 1: {
        const auto* result = zeCast<uIdNetResult00>(mpIdNetResult00);
        // A missing result screen is taken as status 1, which saves and leaves. Status 2 leads to
        // the retry question in a player match, but in any other match it saves and leaves as
        // well.
        const u8 status = result ? result->mStatus : 1;
        const bool playerMatch = vdNet::getMatchType() == 0;
        if (status == 2 && playerMatch)
            setSubStep(10);
        else if (status == 1 || status == 2)
            saveAndLeave();
        break;
    }
    case 2: {
        const sVelderStorage* storage = zeCast<sVelderStorage>(sStorage::spInstance);
        if (!storage || storage->mOperation == sVelderStorage::OpNone)
            setSubStep(3);
        break;
    }
    case 3:
        startFadeOut();
        setSubStep(4);
        break;
    case 4: {
        if (!flow::fadeDone(mpFade))
            return;
        closeChapterAlerts();
        online::killOwned(mpIdNetRetry00);
        backToLobby();
        break;
    }
    case 10:
        mpIdNetRetry00 = addScreen(kRetryLine, new uIdNetRetry00);
        setSubStep(11);
        break;
    case 11: {
        const auto* retry = zeCast<uIdNetRetry00>(mpIdNetRetry00);
        if (retry && retry->mStatus != uIdNetRetry00::StatusAnswered)
            return;
        // A yes skips saveAndLeave and goes straight to the fade, so the session stays open and
        // backToLobby finds mIsRetry set. A retry screen that has gone counts as a no.
        mIsRetry = retry && retry->mIsYes;
        if (mIsRetry)
            setSubStep(3);
        else
            saveAndLeave();
        break;
    }
    default:
        break;
    }
}

void cChapter0E::moveHalfEnd() {
    if (checkError())
        return;
    switch (getSubStep()) {
    case 0:
        if (takeBanner())
            setSubStep(1);
        break;
    case 1:
        mpIdNetHalfEnd = addScreen(kScreenLine, new uIdNetHalfEnd);
        localReset();
        setSubStep(2);
        break;
    case 2:
        leaveMissionStage();
        setSubStep(3);
        break;
    case 3:
        startFadeOut();
        setSubStep(4);
        break;
    case 4: {
        if (!flow::fadeDone(mpFade))
            return;
        setPhase(PhaseHalfTime);
        mWaitFrame = kWait;
        if (sInfoManager* info = sInfoManager::spInstance) {
            // The counters are saved before the next match starts, since setUpCounters then
            // overwrites part of them. They include the life stored by endFirstHalf. addFirstHalf
            // joins them to the second half at the end.
            mFirstHalfNetWork = info->mGame.mNetWork;
            std::copy(std::begin(info->mGame.mTeamKeepTime), std::end(info->mGame.mTeamKeepTime),
                      mFirstHalfTeamKeepTime);
            std::memcpy(mFirstHalfWeaponKill, info->mGame.mWeaponKill, sizeof(mFirstHalfWeaponKill));
        }
        delete mpMission;
        mpMission = nullptr;
        cPlayer::resetAll();
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->stopBgm(-1, 0, 30, 0);
        killScreens();
        // The half-time screen stays into the next phase, in its waiting look.
        if (auto* halfEnd = zeCast<uIdNetHalfEnd>(mpIdNetHalfEnd))
            halfEnd->setWaiting(1);
        // The records of the first half are not the second half's: each peer sends its new one only after
        // this flag has reached it.
        if (sNetRuleMediator* rule = flow::rules())
            rule->resetTeams(true);
        const sDvdQueue* queue = sDvdQueue::spInstance;
        vdNet::setFlag(kHalfTimeFlag, 0, !(queue && queue->getState() == 1));
        mSyncTimeOutFrame = kSyncTime;
        break;
    }
    default:
        break;
    }
}

// Half time: each member's half-time flag is waited for (at most `kSyncTime` frames, the late ones are
// dropped), then after `kWait` frames the second half starts as a retry.
void cChapter0E::moveBetweenHalves() {
    // The check comes before checkError so that a lost sign-in, which it records as an application
    // error, is acted on in the same frame.
    checkSignIn();
    if (checkError())
        return;
    if (getStep() == 0) {
        mSyncTimeOutFrame -= frameStep();
        if (vdNet::countFlag(kHalfTimeFlag) < vdNet::getMemberCount() && mSyncTimeOutFrame >= 0.0f)
            return;
        setPhase(PhaseHalfTime, 1);
        dropUnsynchronized(kHalfTimeFlag);
        return;
    }
    mWaitFrame -= frameStep();
    if (mWaitFrame > 0.0f)
        return;
    mIsRetry = true;
    setPhase(PhaseSecondHalf);
    if (sItemManager* items = sItemManager::spInstance)
        items->clearDataPosts();
    if (sVelderMain* main = sVelderMain::getInstance()) {
        main->clearSystemFlag(kSystemChapter | kSystemMatch);
        main->clearStatusFlag(kStatusMatch);
    }
}

// The second half starts over three frames: the lobby view and the second-half flags, the stage loaded
// again, then the stage started without the lobby's voice.
void cChapter0E::moveSecondHalf() {
    checkSignIn();
    if (checkError())
        return;
    switch (getStep()) {
    case 0:
        if (sItemManager* items = sItemManager::spInstance)
            items->clearDataPosts();
        setLobbyView();
        if (sVelderNetwork* net = online::velderNetwork())
            setNetFlag(net, net->mIsAllInstanceCreated, false);
        mIsRetry = false;
        if (sNetRuleMediator* rule = flow::rules()) {
            cSystemLock guard(*rule);
            rule->mSessionRule.isRetry = 0;
            rule->mSessionRule.isSecondBattle = 1;
        }
        setPhase(PhaseSecondHalf, 1);
        break;
    case 1:
        // loadPlayStage sets mIsHalfTimeMatch from the session rule and clears mIsSecondHalf if
        // that rule names no halves. Both flags are therefore set again after it; put before it,
        // they could be lost.
        loadPlayStage();
        mIsHalfTimeMatch = true;
        mIsSecondHalf = true;
        setPhase(PhaseSecondHalf, 2);
        break;
    case 2:
        if (sNetwork* net = sNetwork::spInstance)
            setNetFlag(net, net->mIsLobby, false);
        setPhase(PhaseSecondLoad);
        startStage(false);
        break;
    default:
        break;
    }
}

// Stands in for moveFinalAnswer in the second half: it waits for the files alone and does not look
// at the lobby progress. An error found by checkSignIn is left for checkError in step 4 of the
// match.
void cChapter0E::moveSecondLoad() {
    sVelderMain* main = sVelderMain::getInstance();
    if (main)
        main->setSystemFlag(flow::kSystemLoading);
    checkSignIn();
    if (flow::queueBusy())
        return;
    if (main) {
        main->clearSystemFlag(flow::kSystemLoading);
        main->setSystemFlag(kSystemMatch);
    }
    setPhase(PhaseMatch);
}

// An application error goes before a network error. Application error 13 gives message 1113 and
// result 0; 19 gives 1119 and result 1. Network error 9 with no application error gives 1009 and
// result 6, which leaves without an alert. With neither set, the message is 1000 and the result 1.
u32 cChapter0E::mapError(s32 app, s32 net, s32& message) {
    if (app == 0) {
        message = 1000 + net;
        return net == 9 ? 6 : 1;
    }
    message = 1100 + app;
    switch (app) {
    case 7:
    case 15:
        return 2;
    case 10:
    case 12:
    case 19:
        return 1;
    case 16:
        return 3;
    case 17:
        return 5;
    case 18:
        return 4;
    default:
        return 0;
    }
}

// Results 4 and 5 show the same alert but part ways afterwards: moveError leaves the session for 4
// and goes back to the lobby for 5.
s32 cChapter0E::getErrorAlert(u32 result) {
    switch (result) {
    case 1:
        return 11;
    case 2:
        return 12;
    case 3:
        return 33;
    case 4:
    case 5:
        return 43;
    default:
        return 10;
    }
}

void cChapter0E::moveError() {
    sInfoManager* info = sInfoManager::spInstance;
    const u32 sub = getSubStep();
    // Writes byte 2 alone, so the phase and the error step below it stay as they are.
    const auto next = [this](u32 step) { mRno = (mRno & 0xFFFF) | (step & 0xFF) << 16; };
    switch (sub) {
    case 0: {
        if (flow::queueBusy())
            return;
        mIsRetry = false;
        mIsHalfTimeMatch = false;
        mTimeOutResult = 0;
        mIsSecondHalf = false;
        if (sVelderMain* main = sVelderMain::getInstance())
            main->clearSystemFlag(kSystemLobbyKeep);
        online::killOwned(mpIdNetHalfEnd);
        online::killOwned(mpFade);
        closeChapterAlerts();
        localReset();
        const sVelderNetwork* net = online::velderNetwork();
        s32 message = 0;
        // The error is read here and kept in mErrorResult, so that the later sub-steps do not
        // depend on the network system still holding it after the reset.
        mErrorResult = mapError(net ? net->getAppError() : 0, net ? net->mError : 0, message);
        if (info)
            info->mNetErrorMessageNo = message;
        if (mErrorResult == 6) {
            // The velderNetwork layer's own failure has no alert of its own: the session is left as for
            // result 1.
            clearNetError();
            vdNet::reset();
            setPhase(PhaseLeave);
            return;
        }
        if (info)
            info->requestNotice(1);
        vdNet::reset();
        next(1);
        break;
    }
    case 1:
        // Each wait in these sub-steps needs the info manager; without it the sequence runs on
        // without notice or alert and still reaches its end.
        if (info && info->mNoticeState != 0)
            return;
        if (info)
            info->requestAlert(getErrorAlert(mErrorResult), true);
        next(2);
        break;
    case 2:
        if (info && info->mAlertResult == 0)
            return;
        startFadeOut();
        next(3);
        break;
    case 3: {
        if (!flow::fadeDone(mpFade))
            return;
        closeChapterAlerts();
        online::killOwned(mpIdNetRetry00);
        if (sDvdQueue* queue = sDvdQueue::spInstance)
            queue->releaseArchive(0);
        clearNetError();
        // Results 1 and 4 end the chapter through PhaseLeave. All others reopen the lobby; as
        // sub-step 0 cleared mIsRetry, backToLobby leaves the session and the lobby starts afresh.
        if (mErrorResult == 1 || mErrorResult == 4) {
            vdNet::reset();
            setPhase(PhaseLeave);
        } else {
            backToLobby();
        }
        break;
    }
    default:
        break;
    }
}

// The lobby comes back after `kWait` frames. A retry stays in the session with every player's lobby
// progress reset; otherwise the session is left.
void cChapter0E::backToLobby() {
    setPhase(PhaseWait);
    mWaitFrame = kWait;
    if (mIsRetry) {
        if (sNetRuleMediator* rule = flow::rules()) {
            for (u32 slot = 0; slot < kPlayerNum; ++slot) {
                cPersonalRule record = rule->getPersonalRule(slot);
                // checkFinalAnswer waits for progress 2 or more. The 3 written by setUpMatch would
                // let the next match start without waiting, so it has to go back to 0, and the
                // mark of having joined at the start with it.
                record.lobbyProcess = 0;
                record.isJoinedAtStart = 0;
                rule->setPersonalRule(record, slot);
            }
        }
    } else {
        vdNet::leave();
    }
    if (sNetwork* net = sNetwork::spInstance)
        net->setSynchronized(false);
    if (sVelderMain* main = sVelderMain::getInstance()) {
        main->clearSystemFlag(kSystemChapter | kSystemMatch);
        main->clearStatusFlag(kStatusMatch);
    }
    delete mpMission;
    mpMission = nullptr;
    if (sItemManager* items = sItemManager::spInstance)
        items->clearDataPosts();
    cPlayer::resetAll();
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->stopBgm(-1, 0, 30, 0);
    killScreens();
    online::killOwned(mpIdNetHalfEnd);
}

namespace {

constexpr s32 kScoreUnit = 100000;
constexpr f32 kEggScoreLimit = 10000.0f;

/// max(value, 0).
s64 positiveOrZero(s32 value) { return value > 0 ? value : 0; }

s32 clampScore(s64 score) {
    return score > 0x7FFFFFFF ? 0x7FFFFFFF : score < -0x7FFFFFFF ? -0x7FFFFFFF : s32(score);
}

/// The egg rules' score: the less keep time left, the higher.
s32 eggScore(f32 keep, s32 potential) {
    // Keep time counts down while the egg is held. With no potential, nothing left scores
    // 1000000000, and a full 1798.194 frames left scores about 820 million. Times outside 0 to
    // 10000 are brought to the nearer end.
    const f32 kept = keep < 0.0f ? 0.0f : keep > kEggScoreLimit ? kEggScoreLimit : keep;
    return clampScore(s64((kEggScoreLimit - kept) * f32(kScoreUnit) + f32(positiveOrZero(potential))));
}

bool isTeamGameRule(s32 rule) {
    // The fox rules are not in this list, so callers that need them test isFoxRule separately.
    return rule == kRuleTeamWarPotential || rule == kRuleDataPost || rule == kRuleLeaderMech ||
           rule == kRuleKfp || rule == kRuleTeamEggPost || rule == kRuleEggCarry || rule == kRuleTeamEggKeep;
}

/// The team of `slot`, within the four teams.
u32 teamOfSlot(const sNetRuleMediator& rule, u32 slot) {
    // An unknown team becomes team 0, so that the result can index the four-entry team arrays
    // without a further check.
    const s32 team = rule.getTeamKind(slot);
    return team >= 0 && team < s32(sNetRuleMediator::kTeamNum) ? u32(team) : 0;
}

/// A team's active members from the rule mediator, within 0-16.
s32 membersOf(const sNetRuleMediator& rule, u32 team) {
    const s32 count = rule.mActiveMemberNum[team % sNetRuleMediator::kTeamNum];
    return count < 0 ? 0 : count > s32(cChapter0E::kPlayerNum) ? s32(cChapter0E::kPlayerNum) : count;
}

/// The rank a table of four places allows, within 0-3.
u32 placeOf(u32 rank) { return rank < 4 ? rank : 3; }

/// Game frames to frames at 30 per second.
constexpr f32 kToThirtyFrames = 0.03336681f * 30.0f;

/// The keep-time limit of an egg-time setting, frames at 30 per second.
f32 eggKeepLimit(s32 setting) {
    return setting == 1 ? 3600.0f : setting == 2 ? 5400.0f : setting == 3 ? 9000.0f : 1800.0f;
}

/// int(life / maximum x 10); 0 for no maximum.
s32 tenthsOf(f32 life, f32 maximum) { return maximum > 0.0f ? s32(life / maximum * 10.0f) : 0; }

}  // namespace

// Fills mRanking with one entry per manned team or active player, best score first. Empty teams
// and slots are left out, so mRankingNum may be below the number of places, and a rule that is
// neither a team nor a free-for-all rule leaves the list empty. Ranks are not set here;
// assignRanks does that.
void cChapter0E::buildRanking(s32 rule) {
    mRankingNum = 0;
    const sNetRuleMediator* rules0 = flow::rules();
    const sInfoManager* info = sInfoManager::spInstance;
    if (!rules0 || !info)
        return;
    const cInfoGame::NetWork& work = info->mGame.mNetWork;
    const bool teams = isTeamGameRule(rule);
    if (!teams && !isFreeForAllRule(rule))
        return;
    const u32 count = teams ? sNetRuleMediator::kTeamNum : kPlayerNum;
    for (u32 id = 0; id < count; ++id) {
        if (teams ? membersOf(*rules0, id) == 0 : !cPlayer::isSlotActive(id))
            continue;
        const s64 potential = teams ? positiveOrZero(work.warPotentialTeam[id]) : 0;
        s64 score = 0;
        switch (rule) {
        case kRuleTeamWarPotential:
            score = potential;
            break;
        case kRulePersonalWarPotential:
            // Scored by the rank-point gain, so calcRankPoints has to have run for the order to
            // reflect this match.
            score = positiveOrZero(mRankPointGain[id]);
            break;
        case kRuleDataPost: {
            // addFirstHalf does not join the data posts, so the first half's are added here. With
            // 3 posts now, 2 before and a potential of 40000 the score is 5 x 100000 + 40000 =
            // 540000.
            s64 posts = positiveOrZero(work.dataPostCountTeam[id]);
            if (mIsHalfTimeMatch)
                posts += positiveOrZero(mFirstHalfNetWork.dataPostCountTeam[id]);
            score = kScoreUnit * posts + potential;
            break;
        }
        case kRuleLeaderMech:
            score = potential;
            break;
        case kRuleKfp:
            score = kScoreUnit * positiveOrZero(work.kfpCountTeam[id]) + potential;
            break;
        case kRuleTeamEggPost:
        case kRuleTeamEggKeep:
            score = eggScore(info->mGame.mTeamKeepTime[id], work.warPotentialTeam[id]);
            break;
        case kRuleEggCarry:
            score = kScoreUnit * positiveOrZero(work.GHEggCarryNumTeam[id]) + potential;
            break;
        case kRulePersonalEggKeep:
            score = eggScore(work.GHEggKeepTime[id], work.warPotentialPerson[id]);
            break;
        default:
            break;
        }
        RankEntry entry;
        entry.mId = s32(id);
        entry.mScore = clampScore(score);
        s32 at = mRankingNum++;
        // Each entry moves up past lower scores and stops at an equal one, so ties keep the order
        // of their ids: scores 5, 9, 9 for ids 0, 1, 2 give the order 1, 2, 0.
        for (; at > 0 && mRanking[at - 1].mScore < entry.mScore; --at)
            mRanking[at] = mRanking[at - 1];
        mRanking[at] = entry;
    }
}

// Needs the sorted list from buildRanking. Equal scores share a rank and the next one skips: 9, 9,
// 5 become ranks 0, 0, 2.
void cChapter0E::assignRanks() {
    for (s32 i = 0; i < mRankingNum; ++i)
        mRanking[i].mRank = i > 0 && mRanking[i].mScore == mRanking[i - 1].mScore ? mRanking[i - 1].mRank : i;
}

void cChapter0E::updatePersonalRanking() {
    sNetRuleMediator* rule = flow::rules();
    if (!rule)
        return;
    // The host works the ranking out itself, and so does a guest while no verdict has come. Once
    // the environment says the game is finished, a guest takes the ranks in it over, so that all
    // machines show the same result.
    if (flow::isHost() || !rule->mGameEnvironment.isGameFinished) {
        // The number passed is not the session's own rule: apart from personal egg keep, every
        // rule ranks its players in the way of rule 1, team and fox rules included.
        buildRanking(rule->mSessionRule.gameRule == kRulePersonalEggKeep ? 10 : 1);
        assignRanks();
        for (s32 i = 0; i < mRankingNum; ++i) {
            const u32 id = u32(mRanking[i].mId) % kPlayerNum;
            rule->mGameEnvironment.personalRanking[id] = mPersonalRanking[id] = u8(mRanking[i].mRank);
        }
        return;
    }
    for (u32 slot = 0; slot < kPlayerNum; ++slot) {
        const u8 rank = u8(rule->mGameEnvironment.personalRanking[slot]);
        // The cast makes a negative rank large, so -1 becomes 255 and, like every value past the
        // end, is read as last place, 15.
        mPersonalRanking[slot] = rank < kPlayerNum ? rank : kPlayerNum - 1;
    }
}

// Team rules rank the teams by score; the fox rules put the fox team first unless its war potential ran
// out; the personal egg rule ranks the players directly.
void cChapter0E::updateTeamRanking() {
    sNetRuleMediator* rule = flow::rules();
    if (!rule)
        return;
    const s32 gameRule = rule->mSessionRule.gameRule;
    if (isTeamGameRule(gameRule)) {
        buildRanking(gameRule);
        assignRanks();
        for (s32 i = 0; i < mRankingNum; ++i)
            rule->mGameEnvironment.teamRanking[u32(mRanking[i].mId) % sNetRuleMediator::kTeamNum] =
                s8(mRanking[i].mRank);
        updatePersonalRanking();
    } else if (isFoxRule(gameRule)) {
        const bool foxDown = sInfoManager::spInstance && sInfoManager::spInstance->getTeamWarPotential() <= 0;
        // All teams get the hunters' place first and the fox team is corrected after it. With fox
        // team 2 still up the ranks are 1, 1, 0, 1; with its potential gone they are 0, 0, 1, 0.
        for (s8& rank : rule->mGameEnvironment.teamRanking)
            rank = foxDown ? 0 : 1;
        if (rule->mSessionRule.foxTeam >= 0 && rule->mSessionRule.foxTeam < s32(sNetRuleMediator::kTeamNum))
            rule->mGameEnvironment.teamRanking[rule->mSessionRule.foxTeam] = foxDown ? 1 : 0;
        updatePersonalRanking();
    } else if (gameRule == kRulePersonalWarPotential) {
        updatePersonalRanking();
    } else if (gameRule == kRulePersonalEggKeep) {
        buildRanking(10);
        assignRanks();
        for (s32 i = 0; i < mRankingNum; ++i)
            rule->mGameEnvironment.personalRanking[u32(mRanking[i].mId) % kPlayerNum] = u8(mRanking[i].mRank);
    }
}

// Host: each active player's rank-point gain, from 100 up to 99999. The gain adds a bonus for large
// sessions, the war potential won (weighted by the rule), the life left, the data posts held, the fox
// rules' win and hunt rewards by the player count, the team's or the player's place, and the rule's own.
void cChapter0E::calcRankPoints() {
    sNetRuleMediator* rule = flow::rules();
    sInfoManager* info = sInfoManager::spInstance;
    if (!rule || !info)
        return;
    const cInfoGame::NetWork& work = info->mGame.mNetWork;
    const s32 gameRule = rule->mSessionRule.gameRule;
    s32 total = 0;
    u32 manned = 0;
    for (u32 team = 0; team < sNetRuleMediator::kTeamNum; ++team) {
        total += membersOf(*rule, team);
        manned += membersOf(*rule, team) > 0;
    }
    const u32 t = total > s32(kPlayerNum) ? kPlayerNum : u32(total);
    // The starting potential is doubled for two halves because addFirstHalf has summed each
    // player's potential over both, and the difference below has to be what was won.
    const s32 potential =
        sNetRuleMediator::getWarPotential(rule->mSessionRule.warPotentialGauge) * (mIsHalfTimeMatch ? 2 : 1);
    f32 factor = 0.125f;
    if (gameRule == kRuleTeamWarPotential || gameRule == kRulePersonalWarPotential || isFoxRule(gameRule) ||
        gameRule == kRuleUnlisted)
        factor = 0.5f;
    else if (gameRule == kRuleKfp)
        factor = 0.25f;
    // By the number of players: the fox team's win and the hunters' win in the two fox rules. By the number
    // of manned teams (2 to 4): each place's share per opponent. By place: a free-for-all player's points.
    constexpr s32 kFoxWin[17] = {0,    0,    500,  1000, 1500, 2000, 1000, 1250, 1500,
                                 1750, 2000, 1350, 1500, 1650, 1850, 1400, 1500};
    constexpr s32 kHunt3[17] = {0,   0,   1000, 750, 500, 250, 750, 625, 500,
                                375, 250, 575,  500, 425, 325, 400, 500};
    constexpr s32 kHunt7[17] = {0,   0,   2000, 1500, 1000, 500, 1500, 1250, 1000,
                                750, 500, 1150, 1000, 850,  650, 800,  1000};
    constexpr s32 kPlace[3][4] = {{800, 80, 0, 0}, {600, 300, 60, 0}, {500, 250, 125, 50}};
    constexpr s32 kPersonal[16] = {2000, 1600, 1300, 1100, 1000, 900, 800, 700,
                                   600,  500,  400,  300,  200,  100, 50,  0};
    // The place table further down reads mPersonalRanking, so it has to be brought up to date
    // before the loop over the slots.
    if (isFreeForAllRule(gameRule))
        updatePersonalRanking();
    const bool foxRule = isFoxRule(gameRule);
    const u32 fox =
        rule->mSessionRule.foxTeam >= 0 && rule->mSessionRule.foxTeam < s32(sNetRuleMediator::kTeamNum)
            ? u32(rule->mSessionRule.foxTeam)
            : 0;
    const s32 foxPotential = info->getTeamWarPotential();
    const u32 posts = sItemManager::spInstance ? sItemManager::spInstance->getDataPostNum() : 0;
    for (u32 slot = 0; slot < kPlayerNum; ++slot) {
        if (!cPlayer::isSlotActive(slot)) {
            mRankPointGain[slot] = 0;
            rule->mGameEnvironment.resultPoint[slot] = 0;
            continue;
        }
        const u32 team = teamOfSlot(*rule, slot);
        s64 gain = 0;
        // Sessions of five or more get 100, and 20 more for each player above five: eight players
        // bring 160.
        if (!foxRule && t > 4)
            gain += 100 + s64(t - 5) * 20;
        // The difference can be negative. Starting at 30000 and ending at 34000 gives 2000 at a
        // factor of 0.5; ending at 26000 takes 2000 away.
        gain += s64(f32(positiveOrZero(work.warPotentialPerson[slot]) - potential) * factor);
        gain += getLifeTenths(slot, false);
        if (mIsHalfTimeMatch)
            gain += mFirstHalfNetWork.lifePoint[slot];
        if (gameRule == kRuleDataPost) {
            for (const cInfoGame::NetWork* half :
                 {&work, static_cast<const cInfoGame::NetWork*>(&mFirstHalfNetWork)}) {
                if (half == &mFirstHalfNetWork && !mIsHalfTimeMatch)
                    break;
                // Each half is judged by itself. Holding 3 of 4 posts pays 300; holding all 4
                // doubles the rate and pays 800. With no posts at all the doubling is ruled out by
                // the test for 0.
                const s64 held = positiveOrZero(half->dataPostCountTeam[team]);
                gain += held * (posts != 0 && held == s64(posts) ? 200 : 100);
            }
        }
        if (foxRule) {
            // Rank 0 of the fox team tells who won, and only the winning side is paid. In a
            // session of eight the fox team's players get 1500, and 1000 more if the potential
            // reached the goal.
            const s32 limit = s32(rule->mFoxGoal * 0.01f);
            if (rule->mGameEnvironment.teamRanking[fox] == 0) {
                if (team == fox)
                    gain += kFoxWin[t] + (foxPotential >= limit ? 1000 : 0);
            } else if (team != fox) {
                gain += (gameRule == kRuleFox ? kHunt3 : kHunt7)[t] + (foxPotential <= 0 ? 1000 : 0);
            }
        }
        if (isTeamGameRule(gameRule)) {
            // Three manned teams of 2, 2 and 4: the first place, held by a team of 2, pays 6
            // opponents x 600 / 2 = 1800 to each member. The second, held by the team of 4, pays 4
            // x 300 / 4 = 300.
            s32 others = 0;
            for (u32 other = 0; other < sNetRuleMediator::kTeamNum; ++other)
                others += other == team ? 0 : membersOf(*rule, other);
            // A team's place pays for every opponent, shared among the team's members.
            const s32 place = manned >= 2 && manned <= 4
                                  ? kPlace[manned - 2][placeOf(rule->mGameEnvironment.teamRanking[team])]
                                  : 0;
            const s32 members = membersOf(*rule, team);
            gain += s64(others) * place / (members > 1 ? members : 1);
        } else if (isFreeForAllRule(gameRule)) {
            // The table is read from its end, so that last place always gets 0 whatever the player count.
            s32 index = s32(mPersonalRanking[slot]) - s32(t) + 16;
            // With eight players the first place reads entry 0 - 8 + 16 = 8, worth 600, and the
            // last reads entry 15, worth 0. With sixteen the first place reads entry 0, worth
            // 2000.
            index = index < 0 ? 0 : index > 15 ? 15 : index;
            gain += kPersonal[index];
        }
        gain += ruleSpecial(slot, team);
        // A negative sum counts as 0 before the fixed 100 is added, so every active player gets at
        // least 100, and 99999 is the most.
        const s64 result = (gain > 0 ? gain : 0) + 100;
        mRankPointGain[slot] = rule->mGameEnvironment.resultPoint[slot] =
            s32(result < 99999 ? result : 99999);
    }
    storeCounters();
}

// The points that belong to one rule alone. It uses the rule mediator and the info manager without
// a test, so it may be called only where both are known to exist, as calcRankPoints makes sure at
// its start.
s64 cChapter0E::ruleSpecial(u32 slot, u32 team) const {
    const sNetRuleMediator* rule = flow::rules();
    const sInfoManager* info = sInfoManager::spInstance;
    const cInfoGame::NetWork& work = info->mGame.mNetWork;
    const bool first = placeOf(u32(rule->mGameEnvironment.teamRanking[team])) == 0;
    const bool two = mIsHalfTimeMatch;
    switch (rule->mSessionRule.gameRule) {
    case kRuleLeaderMech: {
        // The first-ranked team's bonus, once one of its players has a versus kill.
        if (!first)
            return 0;
        bool scored = false;
        s32 opponent = -1;
        for (u32 other = 0; other < kPlayerNum; ++other) {
            if (!cPlayer::isSlotActive(other))
                continue;
            const u32 otherTeam = teamOfSlot(*rule, other);
            if (otherTeam == team && work.killCountVS[other] > 0)
                scored = true;
            const cPersonalRule record = rule->getPersonalRule(other);
            if (otherTeam != team && record.isLeader && opponent < 0)
                opponent = record.skarrowRank;
        }
        if (!scored)
            return 0;
        // In a player match, or when no opposing leader was found, the bonus is worked out from
        // base rank 0.
        const s32 base = vdNet::getMatchType() == 0 || opponent < 0 ? 0 : opponent;
        return s64(1.5 * f64(sInfoManager::calcBasePoint(base)));
    }
    case kRuleKfp: {
        const s64 now = positiveOrZero(work.kfpCountTeam[team]);
        const s64 before = two ? positiveOrZero(mFirstHalfNetWork.kfpCountTeam[team]) : 0;
        return (first ? 20 : 2) * (now + before);
    }
    case kRuleTeamEggPost: {
        f32 limit = eggKeepLimit(rule->mEggTimeSetting[0]);
        if (two)
            limit *= 2.0f;
        // The limit less the time left is the time held, and dividing by 30 turns it into seconds.
        // With setting 0 and 899.097 frames left, 1800 - 900 leaves 30 seconds: 300 points for the
        // first team, 30 for the others.
        const f32 held = (limit - info->mGame.mTeamKeepTime[team] * kToThirtyFrames) / 30.0f;
        return 500 * positiveOrZero(work.dataPostBootCount[slot]) + s64((first ? 10.0f : 1.0f) * held);
    }
    case kRuleEggCarry: {
        const s64 now = positiveOrZero(work.GHEggCarryNumTeam[team]);
        const s64 before = two ? positiveOrZero(mFirstHalfNetWork.GHEggCarryNumTeam[team]) : 0;
        return 500 * positiveOrZero(work.GHEggCarryNumPerson[slot]) + (first ? 250 : 25) * (now + before);
    }
    case kRulePersonalEggKeep:
    case kRuleTeamEggKeep: {
        const f32 limit = eggKeepLimit(rule->mEggTimeSetting[1]);
        const f32 kept = work.GHEggKeepTime[slot] * kToThirtyFrames;
        // The keep time of a two-half match is the sum of both halves, so the first is taken off
        // again to score each by itself. In a single half, before equals the limit and its term
        // becomes 0: with a limit of 1800 and 900 left, a factor of 4 gives 120.
        const f32 before = two ? mFirstHalfNetWork.GHEggKeepTime[slot] * kToThirtyFrames : limit;
        const f32 now = two ? kept - before : kept;
        const bool ten = rule->mSessionRule.gameRule == kRulePersonalEggKeep;
        const f32 m = ten ? (mPersonalRanking[slot] == 0 ? 40.0f : 4.0f) : 10.0f;
        s64 gain = s64(m * (limit - now) / 30.0f) + s64(m * (limit - before) / 30.0f);
        if (!ten) {
            const u32 place = placeOf(u32(rule->mGameEnvironment.teamRanking[team]));
            // The team's share depends on its place: ten points a second for the first, one for
            // the second, nothing below. The limit is doubled for two halves, as the team's keep
            // times were added too.
            const f32 factor = place == 0 ? 10.0f : place == 1 ? 1.0f : 0.0f;
            const f32 limit2 = two ? limit * 2.0f : limit;
            gain += s64(factor * (limit2 - info->mGame.mTeamKeepTime[team] * kToThirtyFrames) / 30.0f);
        }
        return gain;
    }
    default:
        return 0;
    }
}

void cChapter0E::countResult() {
    // hasWon looks for any flag set, so flags of an earlier match have to go even when the
    // function returns early.
    for (bool& flag : mResultFlag)
        flag = false;
    const sNetRuleMediator* rule = flow::rules();
    sInfoManager* info = sInfoManager::spInstance;
    if (!rule || !info)
        return;
    const bool ranked = vdNet::getMatchType() == 1;
    cInfoGame& game = info->mGame;
    if (ranked) {
        cSystemLock guard(*info);
        game.writeSave<s32>(cInfoGame::kRankedMatches, game.readSave<s32>(cInfoGame::kRankedMatches) + 1);
        game.writeSave<f32>(cInfoGame::kRankedEnergy,
                            game.readSave<f32>(cInfoGame::kRankedEnergy) + game.mSingleWork.mEnergy);
    }
    // `mResultFlag` order: rules 1, 0, 2, 3, 4, 5, 6, 7, 9, 10, 11.
    constexpr s32 kFlagOfRule[kGameRuleNum] = {1, 0, 2, 3, 4, 5, 6, 7, -1, 8, 9, 10};
    const s32 gameRule = rule->mSessionRule.gameRule;
    // A rule outside the table, or the one marked -1 in it, has no flag; its matches are counted
    // but cannot be counted as won.
    const s32 flag = gameRule >= 0 && gameRule < kGameRuleNum ? kFlagOfRule[gameRule] : -1;
    const bool won = flag >= 0 && isWinner(u32(online::myIndex()) % kPlayerNum, false);
    if (won) {
        mResultFlag[flag] = true;
        if (ranked) {
            cSystemLock guard(*info);
            const u32 counter = cInfoGame::kRankedWins + 4 * u32(flag);
            game.writeSave<s32>(counter, game.readSave<s32>(counter) + 1);
        }
    }
    if (!ranked)
        return;
    if (gameRule == kRuleTeamWarPotential || gameRule == kRulePersonalWarPotential) {
        cSystemLock guard(*info);
        game.writeSave<s32>(cInfoGame::kRankedRuleMatches,
                            game.readSave<s32>(cInfoGame::kRankedRuleMatches) + 1);
    }
    ++mMatchCount;
    if (won) {
        ++mWinCount;
        // The streak is positive for wins and negative for losses, and starts over when the result
        // turns: after 3 wins a loss gives -1, a second loss -2, and the next win 1.
        mWinStreak = mWinStreak > 0 ? mWinStreak + 1 : 1;
    } else {
        mWinStreak = mWinStreak < 0 ? mWinStreak - 1 : -1;
    }
}

void cChapter0E::refreshPersonalRanking() {
    sNetRuleMediator* rule = flow::rules();
    if (!rule)
        return;
    updatePersonalRanking();
    cSystemLock guard(*rule);
    // updatePersonalRanking writes the environment for ranked players at most; this copies all
    // sixteen slots, so that it agrees with mPersonalRanking everywhere.
    for (u32 slot = 0; slot < kPlayerNum; ++slot)
        rule->mGameEnvironment.personalRanking[slot] = s8(mPersonalRanking[slot]);
}

void cChapter0E::storeCounters() {
    sNetRuleMediator* rule = flow::rules();
    const sInfoManager* info = sInfoManager::spInstance;
    if (!rule || !info || !flow::isHost())
        return;
    const cInfoGame::NetWork& work = info->mGame.mNetWork;
    // The environment carries these counters as single bytes. Capping keeps a large count from
    // wrapping: 300 is stored as 255, and a negative value as 0.
    const auto byte = [](s32 value) { return u8(value < 0 ? 0 : value > 255 ? 255 : value); };
    cGameEnvironment& env = rule->mGameEnvironment;
    cSystemLock guard(*rule);
    for (u32 slot = 0; slot < kPlayerNum; ++slot) {
        if (!cPlayer::isSlotActive(slot))
            continue;
        env.killCountEnemy[slot] = byte(work.killCountEnemy[slot]);
        env.dieCountPerson[slot] = byte(work.dieCountPerson[slot]);
        env.killCountHeadShot[slot] = byte(work.killCountHeadShot[slot]);
        env.killCountVS[slot] = byte(work.killCountVS[slot]);
        env.dataPostBootCount[slot] = byte(work.dataPostBootCount[slot]);
        env.killCountinuousMax[slot] = byte(work.killContinuousMax[slot]);
        env.killCountBuddy[slot] = byte(work.killCountBuddy[slot]);
    }
}

void cChapter0E::storeDataPostSides() {
    sNetRuleMediator* rule = flow::rules();
    const sItemManager* items = sItemManager::spInstance;
    if (!rule)
        return;
    cSystemLock guard(*rule);
    for (u32 post = 0; post < kPlayerNum; ++post)
        rule->mGameEnvironment.dataPostSide[post] = s8(items ? items->getDataPostTeam(post) : -1);
}

// The life left as whole tenths, so 7350 of 10000 gives 7. A leader under the leader rule is
// measured by the mech. Everyone else is measured by the character, and one riding a mech by its
// pilot; a character that is out, or asleep in both its parts, gives 0.
s32 cChapter0E::getLifeTenths(u32 slot, bool forStore) const {
    const cPlayer* player = cPlayer::getSlot(s32(slot));
    const sNetRuleMediator* rule = flow::rules();
    const sInfoManager* info = sInfoManager::spInstance;
    if (!player || !rule || !info)
        return 0;
    const uCharacter* character = player->getChar();
    if (rule->mSessionRule.gameRule == kRuleLeaderMech && rule->getPersonalRule(slot).isLeader) {
        // The leader's life is its mech's, kept in the slot while it has none.
        f32 maximum = character ? character->mLifeMax : player->mInfo.mLifeMax;
        s32 tenths = 0;
        if (!character)
            tenths = tenthsOf(player->mInfo.mLife, player->mInfo.mLifeMax);
        else if (character->mGroup == uCharacter::GroupMech)
            tenths = tenthsOf(character->mLife, character->mLifeMax);
        // For the store, a leader who has died at all keeps nothing, even with a new mech.
        // Otherwise a maximum below 10000 gives 0.
        if (forStore)
            return info->mGame.mNetWork.dieCountPerson[slot] > 0 ? 0 : tenths;
        return maximum < 10000.0f ? 0 : tenths;
    }
    if (!character || (character->mObjAdj.mSleep && character->mHit.mSleep))
        return 0;
    if ((character->mUCharFlag0 & uCharacter::Flag0LifeOut) || character->mLife <= 0.0f)
        return 0;
    // A puppet's life here may not yet show its death, so a negative change of its potential is
    // taken as the sign and gives 0.
    if ((character->mUCharFlag0 & uCharacter::Flag0Puppet) &&
        info->mGame.mNetWork.warPotentialPersonDelta[slot] < 0)
        return 0;
    if (character->mGroup != uCharacter::GroupMech)
        return tenthsOf(character->mLife, character->mLifeMax);
    const uCtrlPlayer* control = player->getCtrlPl();
    const uCharacter* pilot = control ? control->mpSubChar : nullptr;
    return pilot ? tenthsOf(pilot->mLife, pilot->mLifeMax) : 0;
}

void cChapter0E::storeLife() {
    sInfoManager* info = sInfoManager::spInstance;
    if (!info)
        return;
    for (u32 slot = 0; slot < kPlayerNum; ++slot)
        info->mGame.mNetWork.lifePoint[slot] =
            s16(cPlayer::isSlotActive(slot) ? getLifeTenths(slot, true) : 0);
}

// At the end of a two-half match the saved first half joins the second; the weapon kills stay capped at
// 255 and the kill streaks keep the longer of the two halves.
void cChapter0E::addFirstHalf() {
    sInfoManager* info = sInfoManager::spInstance;
    if (!info)
        return;
    cInfoGame::NetWork& now = info->mGame.mNetWork;
    const cInfoGame::NetWork& before = mFirstHalfNetWork;
    // Adds two arrays entry by entry. The length is that of the first, so both have to be equally
    // long, as the live and saved counters are.
    const auto add = [](auto& into, const auto& from) {
        for (size_t i = 0; i < std::size(into); ++i)
            into[i] += from[i];
    };
    add(now.dieCountPerson, before.dieCountPerson);
    add(now.killCountEnemy, before.killCountEnemy);
    add(now.killCountBuddy, before.killCountBuddy);
    add(now.warPotentialPerson, before.warPotentialPerson);
    add(now.killCountHeadShot, before.killCountHeadShot);
    add(now.killCountVS, before.killCountVS);
    add(now.dataPostBootCount, before.dataPostBootCount);
    add(now.GHEggKeepTime, before.GHEggKeepTime);
    add(now.GHEggCarryNumPerson, before.GHEggCarryNumPerson);
    add(now.kfpCountPersonal, before.kfpCountPersonal);
    add(now.dieCountTeam, before.dieCountTeam);
    add(now.killCountFox, before.killCountFox);
    add(now.warPotentialTeam, before.warPotentialTeam);
    add(now.GHEggCarryNumTeam, before.GHEggCarryNumTeam);
    add(now.kfpCountTeam, before.kfpCountTeam);
    add(info->mGame.mTeamKeepTime, mFirstHalfTeamKeepTime);
    for (u32 slot = 0; slot < kPlayerNum; ++slot) {
        for (u32 kind = 0; kind < cInfoGame::kWeaponKindNum; ++kind) {
            // The sum is made in 32 bits, since two bytes could wrap: 200 and 100 make 300 and are
            // stored as 255.
            const u32 sum = u32(info->mGame.mWeaponKill[slot][kind]) + mFirstHalfWeaponKill[slot][kind];
            info->mGame.mWeaponKill[slot][kind] = u8(sum < 255 ? sum : 255);
        }
        now.killContinuous[slot] = std::max(now.killContinuous[slot], before.killContinuous[slot]);
        now.killContinuousMax[slot] = std::max(now.killContinuousMax[slot], before.killContinuousMax[slot]);
    }
}

// Gives the first rank whose points are not yet reached, so the thresholds have to rise with the
// rank. Points that reach all of the first 199 give rank 199, the highest.
s32 cChapter0E::rankFromPoints(s32 points) {
    for (s32 rank = 0; rank < 199; ++rank) {
        if (points < sNetRuleMediator::getRankPoints(rank))
            return rank;
    }
    return 199;
}

// Whether the slot's side won, by ranks already worked out or received. With plainFox the fox
// rules read the rank of the slot's own team; without it they go by the fox team's rank alone. For
// the ranks updateTeamRanking writes for a valid fox team, both ways agree.
bool cChapter0E::isWinner(u32 slot, bool plainFox) const {
    const sNetRuleMediator* rule = flow::rules();
    if (!rule)
        return false;
    const cGameEnvironment& env = rule->mGameEnvironment;
    const s32 gameRule = rule->mSessionRule.gameRule;
    const u32 team = teamOfSlot(*rule, slot % kPlayerNum);
    if (isFreeForAllRule(gameRule))
        return env.personalRanking[slot % kPlayerNum] == 0;
    if (isTeamGameRule(gameRule) || (plainFox && isFoxRule(gameRule)))
        return env.teamRanking[team] == 0;
    if (isFoxRule(gameRule)) {
        const s32 foxTeam = rule->mSessionRule.foxTeam;
        const u32 fox = foxTeam >= 0 && foxTeam < s32(sNetRuleMediator::kTeamNum) ? u32(foxTeam) : 0;
        // A fox wins when the fox team is first, a hunter when it is not. With the fox team at
        // rank 1, a hunter compares false with false and wins.
        return (team == fox) == (env.teamRanking[fox] == 0);
    }
    return false;
}

// Online play needs a user signed in to the service, so one signed in locally becomes an
// application error. Nothing is checked while neither network flag is set, and with no current
// user slot 0 is asked about.
void cChapter0E::checkSignIn() {
    const sNetwork* net = sNetwork::spInstance;
    if (!net || !(net->mNetFlags & (sNetwork::NetFlagLive | sNetwork::NetFlagServer)))
        return;
    const s32 user = vdNet::getCurrentUser();
    if (vdNet::getSigninState(user < 0 ? 0 : u32(user)) == kSignedInLocally) {
        if (sVelderNetwork* velder = online::velderNetwork())
            velder->setAppError(kSignInError);
    }
}

void cChapter0E::setVoiceAll(bool on) {
    for (s32 peer = 0; peer < s32(kPlayerNum); ++peer) {
        vdNet::setVoiceEnabled(peer, on ? 1 : 0);
        vdNet::setPeerVoiceLevel(peer, 0, on ? 1.0f : 0.0f);
        vdNet::setPeerVoiceLevel(peer, 1, 0.0f);
    }
}

// Under team rules this closes the voice of active players on other teams. It does not open
// anyone's again, which is left to setVoiceAll, so it can run every frame of the match without
// undoing a closed voice.
void cChapter0E::setVoiceByTeam() {
    const sNetRuleMediator* rule = flow::rules();
    if (!rule)
        return;
    const s32 gameRule = rule->mSessionRule.gameRule;
    const bool teamsOnly = isTeamPlayRule(gameRule);
    const u32 own = u32(online::myIndex()) % kPlayerNum;
    for (u32 peer = 0; peer < kPlayerNum; ++peer) {
        if (!cPlayer::isSlotActive(peer))
            continue;
        const cPersonalRule record = rule->getPersonalRule(peer);
        vdNet::setPeerVoiceLevel(s32(peer), 2, f32(record.voiceEffectType));
        if (teamsOnly && peer != own && !rule->isSameTeam(peer, own, true)) {
            vdNet::setVoiceEnabled(s32(peer), 0);
            vdNet::setPeerVoiceLevel(s32(peer), 0, 0.0f);
        }
    }
}

namespace {

// The type tag says which member of the value is read, so the tag and the member have to match.
// The three helpers below keep each pair together, and properties should be made through them.
FwLiveProperty typedProperty(u32 id, FwLiveData::Type type) {
    FwLiveProperty property;
    property.mId = id;
    property.mValue.mType = type;
    return property;
}

FwLiveProperty int32Property(u32 id, s32 value) {
    FwLiveProperty property = typedProperty(id, FwLiveData::Int32);
    property.mValue.mInt32 = value;
    return property;
}

FwLiveProperty int64Property(u32 id, s64 value) {
    FwLiveProperty property = typedProperty(id, FwLiveData::Int64);
    property.mValue.mInt64 = value;
    return property;
}

FwLiveProperty doubleProperty(u32 id, f64 value) {
    FwLiveProperty property = typedProperty(id, FwLiveData::Double);
    property.mValue.mDouble = value;
    return property;
}

constexpr u32 kSkillView = 0xFFFF0000;
constexpr u32 kSkillScore = 0x1000800A;
constexpr u32 kSkillTeam = 0x1000800B;

/// The won view of each rule and its property; 0 for none.
struct WonView {
    u32 mView, mProperty;
};
// Indexed by the game rule's number, like kFlagOfRule in countResult. The entry that is zero here
// is the one marked -1 there, and a win under that rule writes no view.
constexpr WonView kWonView[kGameRuleNum] = {{197, 0x20000006}, {196, 0x20000005}, {198, 0x20000007},
                                            {199, 0x20000008}, {74, 0x2000001A},  {73, 0x20000019},
                                            {67, 0x20000013},  {75, 0x20000012},  {0, 0},
                                            {72, 0x20000018},  {68, 0x20000015},  {69, 0x20000016}};

}  // namespace

void cChapter0E::writeSkill(s32 rule) {
    const sNetRuleMediator* rules0 = flow::rules();
    if (!rules0 || vdNet::getMatchType() == 0)
        return;
    // The service wants a higher score for a better result, while rank 0 is the best here.
    // Subtracting from the lowest rank present turns this round: ranks 0, 1, 2 are written as 2,
    // 1, 0.
    s32 lowest = 0;
    for (u32 slot = 0; slot < kPlayerNum; ++slot) {
        if (cPlayer::isSlotActive(slot) && mPersonalRanking[slot] > lowest)
            lowest = mPersonalRanking[slot];
    }
    for (u32 slot = 0; slot < kPlayerNum; ++slot) {
        if (!cPlayer::isSlotActive(slot))
            continue;
        // In a free-for-all each player is a side of its own, named by the slot; otherwise members
        // of one team share its number.
        const s32 side = isFreeForAllRule(rule) ? s32(slot) : rules0->getTeamKind(slot);
        mSkillProperty[0] = int32Property(kSkillScore, lowest - s32(mPersonalRanking[slot]));
        mSkillProperty[1] = int32Property(kSkillTeam, side);
        mSkillView.mViewId = kSkillView;
        mSkillView.mCount = 2;
        mSkillView.mpProperties = mSkillProperty;
        vdNet::writeStats(s32(slot), 1, &mSkillView);
    }
}

// Not in player matches, and only for players who were there from the start. This machine's player writes
// its points views (and the kill ratio for the war-potential rules); a win writes the rule's win view.
u32 cChapter0E::writeLeaderboards(u32 slot) {
    const sNetRuleMediator* rule = flow::rules();
    const sInfoManager* info = sInfoManager::spInstance;
    if (!rule || !info || slot >= kPlayerNum || vdNet::getMatchType() == 0)
        return 0;
    const cPersonalRule record = rule->getPersonalRule(slot);
    if (!record.isValid || !record.isJoinedAtStart)
        return 0;
    // Added in 64 bits, because the stored points may be near the 32-bit limit; the cap below
    // comes before the cast back for the rank.
    const s64 points = s64(record.skarrowRankPoint) + rule->mGameEnvironment.resultPoint[slot];
    const s32 rank = rankFromPoints(s32(points > 0x7FFFFFFF ? 0x7FFFFFFF : points));
    const bool won = isWinner(slot, true);
    const s64 divisor = s64(record.matchNum) + 1;
    // The rate includes the match just played. With 9 wins in 19 matches on record, a win now
    // gives (1 + 9) x 100 / 20 = 50.
    const s32 winRate = divisor != 0 ? s32((s64(won) + record.winNum) * 100 / divisor) : 0;
    const cInfoGame& game = info->mGame;
    const s32 matches = game.readSave<s32>(cInfoGame::kRankedRuleMatches);
    f64 ratio = 0.0;
    if (matches != 0) {
        ratio = f64(game.readSave<s32>(cInfoGame::kRankedRuleKills) -
                    game.readSave<s32>(cInfoGame::kRankedRuleDeaths)) /
                f64(matches);
        // The clamp holds the hundredths to four digits, so the 10000 added to them below keeps
        // the packed high word positive. A ratio of 1.25 is packed as 10125.
        ratio = std::clamp(ratio, -99.99, 99.99);
    }
    // The high word holds 10000 plus the kill ratio in hundredths, the low word the ranked match count.
    const u64 packed = u64(u32(10000 - s32(ratio * -100.0))) << 32 | u32(matches);
    const s32 gameRule = rule->mSessionRule.gameRule;
    const bool own = s32(slot) == online::myIndex();
    u32 count = 0;
    const auto addView = [&](u32 view, const FwLiveProperty& value) {
        // Each view gets a row of properties of its own, because the view keeps a pointer to it
        // until writeStats is called at the end. At most five are made: four for this machine's
        // player and one for a win.
        FwLiveProperty* properties = mStatsProperty[count];
        properties[0] = value;
        properties[1] = int32Property(0x10000003, record.countryFlagNo);
        properties[2] = int32Property(0x10000004, rank);
        properties[3] = int32Property(0x10000009, record.modelNo);
        properties[4] = int32Property(0x1000001B, winRate);
        u32 used = 5;
        if (view == 70 || view == 76)
            properties[used++] = int64Property(0x20000014, s64(packed));
        mStatsView[count].mViewId = view;
        mStatsView[count].mCount = used;
        mStatsView[count].mpProperties = properties;
        ++count;
    };
    if (own) {
        addView(1, int64Property(0x20000002, points));
        addView(131, int64Property(0x20000002, points));
        if (gameRule == kRuleTeamWarPotential || gameRule == kRulePersonalWarPotential) {
            addView(76, doubleProperty(0x30000017, ratio));
            addView(70, doubleProperty(0x30000017, ratio));
        }
    }
    if (won && gameRule >= 0 && gameRule < kGameRuleNum && kWonView[gameRule].mView != 0)
        addView(kWonView[gameRule].mView, int64Property(kWonView[gameRule].mProperty, 1));
    if (count != 0)
        vdNet::writeStats(s32(slot), count, mStatsView);
    return count;
}
