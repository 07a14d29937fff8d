#include "cMissionE0.h"
#include "FlowShared.h"
#include "GameShared.h"

#include "NetPlayerLoadout.h"
#include "aVelderGame.h"
#include "cChapter0E.h"
#include "cInfoGame.h"
#include "cPlayer.h"
#include "cScr.h"
#include "cStageBase.h"
#include "sInfoManager.h"
#include "sItemManager.h"
#include "sNetRuleMediator.h"
#include "sVelderMain.h"
#include "sVelderNetwork.h"
#include "sVelderSound.h"
#include "sVibMgr.h"
#include "uCtrlPlayer.h"
#include "uFade.h"
#include "uFighter.h"
#include "vdNet.h"

#include <cstring>

ZE_CLASS_DEFINE(cMissionE0, cMissionBase, Area)

namespace {

constexpr u32 kSlotNum = sNetRuleMediator::kPlayerNum;
constexpr u32 kOnlineChange = 0x200;
constexpr u32 kFlag0Broken = 0x4;

bool isEnvFinished() { return flow::rules() && flow::rules()->mGameEnvironment.isGameFinished; }

/// The team of `slot`, within the four teams.
u32 teamOf(u32 slot) {
    const s32 team = flow::rules() ? flow::rules()->getTeamKind(slot) : 0;
    return team >= 0 && u32(team) < sNetRuleMediator::kTeamNum ? u32(team) : 0;
}

/// A keep time counted down by the online step, not below 0.
void countDownTime(f32& time) {
    if (flow::isFrozen())
        return;
    time -= flow::netStep();
    if (time < 0.0f)
        time = 0.0f;
}

/// The goal of a setting: `goals[setting - 1]` for settings 1 .. count, else `fallback`.
s32 goalOf(s32 setting, const s32* goals, s32 count, s32 fallback) {
    return setting >= 1 && setting <= count ? goals[setting - 1] : fallback;
}

}  // namespace

cMissionE0::cMissionE0() {
    if (sInfoManager* info = sInfoManager::spInstance) {
        info->setInMission(1);
        info->mConfigChange |= kOnlineChange;
        info->mGame.mNetWork = {};
        info->mGame.mSingleWork.mMissionTimer = 0.0f;
    }
    if (sVelderMain* main = sVelderMain::getInstance())
        main->clearMissionFlags();
    mpNetObjectTable = static_cast<void**>(zeAlloc(ZeHeapSlot::Area, kNetObjectMax * sizeof(void*), 16));
    if (mpNetObjectTable)
        std::memset(mpNetObjectTable, 0, kNetObjectMax * sizeof(void*));
}

cMissionE0::~cMissionE0() {
    if (sInfoManager* info = sInfoManager::spInstance) {
        info->setInMission(0);
        info->mConfigChange |= kOnlineChange;
    }
    zeFreeAndClear(mpNetObjectTable);
}

f32 cMissionE0::getMatchTime(s32 maxMinutes, bool halfTime) {
    constexpr s32 kMinutes[] = {1, 3, 5, 7, 10, 15, 20, 30, 60, 999};
    const s32 index = maxMinutes >= 0 && maxMinutes < s32(std::size(kMinutes)) ? maxMinutes : 0;
    s32 frames = kMinutes[index] * 1800;
    if (halfTime)
        frames /= 2;
    return f32(frames);
}

bool cMissionE0::init() {
    for (u32 slot = 0; slot < kSlotNum; ++slot) {
        if (cPlayer::isSlotActive(slot))
            setNetPlayerLoadout(s32(slot));
    }
    // The players start with the stage, as every mission's do.
    cPlayer::startAll();
    createStage();
    if (sVibMgr* vib = sVibMgr::spInstance) {
        vib->stopPad();
        vib->stopCam();
    }
    createFade(uFade::TypeIn);
    const sNetRuleMediator* rule = flow::rules();
    if (cInfoGame* info = flow::game())
        info->mNetWork.gameTimerMax = getMatchTime(rule ? rule->mSessionRule.maxMinutes : 0,
                                                   rule && rule->mSessionRule.isHalfTimeBattle);
    return true;
}

bool cMissionE0::move() {
    const u32 phase = mRno & 0xFF;
    const u32 step = (mRno >> 8) & 0xFF;
    bool over = false;
    if (phase == 0) {
        if (step == 0) {
            mRno = (mRno & ~0xFF00u) | 0x100;
            if (mpStage && mpStage->mpScr)
                mpStage->mpScr->findWaterUnit();
        } else {
            const auto* chapter = zeCast<cChapter0E>(aVelderGame::getChapter());
            if (chapter && chapter->getMatchStep() >= s32(kPlayingStep)) {
                mRno = 1;
                killFade();
                if (sVibMgr* vib = sVibMgr::spInstance) {
                    vib->resumePad();
                    vib->resumeCam();
                }
                if (sVelderSound* sound = sVelderSound::spInstance)
                    sound->setBgmVolume(-1, 127, 0, 0);
            }
        }
        if (mpFade && (!isLive(mpFade) || static_cast<uFade*>(mpFade)->mIsEnd))
            killFade();
        // As in every mission's start: a slot lets go of a controller that ended (its character never came)
        // before the unit system deletes it.
        cPlayer::moveAll();
    } else if (phase == 1 && mStatus == StatusPlaying) {
        cPlayer::moveAll();
        if (!mIsFinished) {
            movePlay();
        } else {
            mFinishWaitFrame -= sVelderMain::getStepDelta();
            if (mFinishWaitFrame <= 0.0f) {
                mStatus = StatusCleared;
                over = true;
            }
        }
    }
    if (mpStage)
        mpStage->move();
    return over;
}

// Each match frame: an end reason becomes the network's application error; the match timer runs
// (not with the still timer) and the end conditions are checked.
void cMissionE0::movePlay() {
    if (const s32 reason = getEndReason()) {
        if (auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance))
            network->setAppError(reason);
    }
    const sNetRuleMediator* rule = flow::rules();
    if (cInfoGame* info = flow::game(); info && !(rule && rule->mSessionRule.maxMinutes == kTimerStill))
        info->updateMissionTimer();
    if (checkEndConditions()) {
        mIsFinished = true;
        mFinishWaitFrame = kFinishWait;
    }
}

// Each match frame, the reason the match ends now (else `EndNone`): a stalled link, fewer than two
// members or the host gone (net mode 0), this machine
// dropped, or the limit break; then whether the rule still has two sides: another team, another player,
// the fox team and its hunters, or both leaders.
s32 cMissionE0::getEndReason() {
    const sVelderMain* main = sVelderMain::getInstance();
    const sNetRuleMediator* rule = flow::rules();
    if (main && main->isOnlineStall())
        return EndStall;
    if (!isEnvFinished() && vdNet::getMemberCount() < 2)
        return EndSession;
    if (rule && rule->mSessionRule.netMode == 0 && !isEnvFinished() &&
        !vdNet::isPeerConnected(vdNet::getHostIndex()))
        return EndSession;
    if (const auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance);
        network && network->mIsOwnPlayerLeft)
        return EndDropped;
    if (main && main->mIsLimitBreak)
        return EndLimitBreak;
    if (!rule)
        return EndNone;
    const s32 own = online::myIndex();
    const u32 ownTeam = teamOf(u32(own));
    u32 others = 0, otherTeams = 0, fox = 0, active = 0, entries = 0;
    for (u32 slot = 0; slot < kSlotNum; ++slot) {
        if (!cPlayer::isSlotActive(slot))
            continue;
        ++active;
        fox += s32(teamOf(slot)) == rule->mSessionRule.foxTeam;
        entries += rule->getPersonalRule(slot).isLeader != 0;
        if (s32(slot) == own)
            continue;
        ++others;
        otherTeams += teamOf(slot) != ownTeam;
    }
    switch (rule->mSessionRule.gameRule) {
    case kRuleTeamWarPotential:
    case kRuleDataPost:
    case kRuleKfp:
    case kRuleTeamEggPost:
    case kRuleUnlisted:
    case kRuleEggCarry:
    case kRuleTeamEggKeep:
        return otherTeams ? EndNone : EndSession;
    case kRulePersonalWarPotential:
    case kRulePersonalEggKeep:
        return others ? EndNone : EndSession;
    case kRuleFox:
    case kRuleFoxCreature:
        return fox && fox != active ? EndNone : EndSession;
    case kRuleLeaderMech:
        return entries == 2 ? EndNone : EndSession;
    default:
        return EndNone;
    }
}

bool cMissionE0::checkEndConditions() {
    if (checkTimeLimit())
        return true;
    if (sNetRuleMediator::currentGameRule() == kRuleDataPost)
        storeDataPostTeams();
    if (flow::isHost() && checkHostFirst())
        return true;
    moveEggTimes();
    return flow::isHost() && checkHostSecond();
}

// The match time is up unless a holder keeps it running (`mIsTimeHold`). In the egg rules a guest in a
// net mode other than 0 leaves the end to the host, and forgets a session-end error meanwhile.
bool cMissionE0::checkTimeLimit() {
    const cInfoGame* info = flow::game();
    if (!info || info->mNetWork.gameTimerMax > info->mSingleWork.mMissionTimer || mIsTimeHold)
        return false;
    const s32 rule = sNetRuleMediator::currentGameRule();
    const bool eggRule = rule == kRuleTeamEggPost || rule == kRulePersonalEggKeep || rule == kRuleTeamEggKeep;
    if (eggRule && !flow::isHost() && flow::rules() && flow::rules()->mSessionRule.netMode != 0) {
        auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance);
        if (network && network->isAppError() && network->getAppError() == EndSession) {
            network->mIsAppliErrorOccured = 0;
            network->mAppNetErrorCode = 0;
        }
        return false;
    }
    mIsTimeOut = true;
    return true;
}

// Each frame of the data-post rule: each post's team, and the posts each manned team holds.
void cMissionE0::storeDataPostTeams() {
    cInfoGame* info = flow::game();
    const sItemManager* items = sItemManager::spInstance;
    if (!info || !items)
        return;
    s32 count[sNetRuleMediator::kTeamNum] = {};
    for (u32 post = 0; post < sItemManager::kDataPostNum; ++post) {
        const s32 team = items->getDataPostTeam(post);
        info->mDataPostTeam[post] = s8(team >= 0 && u32(team) < sNetRuleMediator::kTeamNum ? team : -1);
        if (team >= 0 && u32(team) < sNetRuleMediator::kTeamNum)
            ++count[team];
    }
    bool manned[sNetRuleMediator::kTeamNum] = {};
    for (u32 slot = 0; slot < kSlotNum; ++slot)
        manned[teamOf(slot)] |= cPlayer::isSlotActive(slot);
    for (u32 team = 0; team < sNetRuleMediator::kTeamNum; ++team) {
        if (manned[team])
            info->mNetWork.dataPostCountTeam[team] = count[team];
    }
}

// Host, before the egg times: the wins that end a match at once. Every data post held by one team, the fox
// team at its goal, a leader who died (a leader's broken mech marks `mIsDown`), or a KFP team at its goal.
bool cMissionE0::checkHostFirst() {
    cInfoGame* info = flow::game();
    const sNetRuleMediator* rule = flow::rules();
    if (!info || !rule)
        return false;
    cInfoGame::NetWork& work = info->mNetWork;
    switch (rule->mSessionRule.gameRule) {
    case kRuleDataPost: {
        const sItemManager* items = sItemManager::spInstance;
        const u32 posts = items ? items->getDataPostNum() : 0;
        if (posts == 0)
            return false;
        const s32 first = items->getDataPostTeam(0);
        for (u32 post = 0; post < posts && post < sItemManager::kDataPostNum; ++post) {
            const s32 team = items->getDataPostTeam(post);
            if (team < 0 || team != first)
                return false;
        }
        return true;
    }
    case kRuleFox:
    case kRuleFoxCreature:
        return sInfoManager::spInstance->getTeamWarPotential() >= s32(rule->mFoxGoal * 0.01f);
    case kRuleLeaderMech: {
        for (s32& potential : work.warPotentialTeam) {
            if (potential < 1)
                potential = 0;
        }
        for (u32 slot = 0; slot < kSlotNum; ++slot) {
            if (!cPlayer::isSlotActive(slot) || !rule->getPersonalRule(slot).isLeader)
                continue;
            if (work.dieCountPerson[slot] != 0)
                return true;
            const uCharacter* character = cPlayer::getSlot(s32(slot))->getChar();
            if (isLive(character) && character->mGroup == uCharacter::GroupMech &&
                ((character->mUCharFlag0 & kFlag0Broken) || character->mLife <= 0.0f))
                mIsDown = true;
        }
        return false;
    }
    case kRuleKfp: {
        constexpr s32 kGoals[] = {20, 30, 40};
        const s32 goal = goalOf(rule->mKfpGoalSetting, kGoals, 3, 10);
        for (const s32 count : work.kfpCountTeam) {
            if (count >= goal)
                return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// Each frame of the egg rules: the keep times of the holders (teams on a post, players with the egg) run
// down. Time cannot run out while a holder runs, unless the holder is the side nearest to winning.
void cMissionE0::moveEggTimes() {
    sNetRuleMediator* rule = flow::rules();
    cInfoGame* info = flow::game();
    if (!rule || !info)
        return;
    const s32 gameRuleNo = rule->mSessionRule.gameRule;
    if (gameRuleNo == kRuleTeamEggPost) {
        mIsTimeHold = false;
        const f32 delta = flow::netStep();
        s32 best = -1;
        f32 bestKeep = 0.0f;
        for (u32 team = 0; team < sNetRuleMediator::kTeamNum; ++team) {
            f32& keep = info->mTeamKeepTime[team];
            const bool holding = rule->mTeamOccupiedDataPostNum[team] > 0;
            if (holding && !rule->mGameEnvironment.isGameFinished) {
                mIsTimeHold = true;
                countDownTime(keep);
            }
            if (best < 0 || keep + (holding ? delta : 0.0f) < bestKeep) {
                best = s32(team);
                bestKeep = keep;
            }
        }
        if (best >= 0 && rule->mTeamOccupiedDataPostNum[best] > 0)
            mIsTimeHold = false;
    } else if (gameRuleNo == kRulePersonalEggKeep || gameRuleNo == kRuleTeamEggKeep) {
        mIsTimeHold = false;
        bool carrier[kSlotNum] = {};
        bool teamCarrier[sNetRuleMediator::kTeamNum] = {};
        for (u32 slot = 0; slot < kSlotNum; ++slot) {
            if (!rule->isValidPlayer(slot) || !sItemManager::isCarrier(slot))
                continue;
            carrier[slot] = teamCarrier[teamOf(slot)] = true;
            mIsTimeHold = true;
            countDownTime(info->mNetWork.GHEggKeepTime[slot]);
            if (gameRuleNo == kRuleTeamEggKeep)
                countDownTime(info->mTeamKeepTime[teamOf(slot)]);
        }
        if (gameRuleNo == kRulePersonalEggKeep) {
            s32 best = -1;
            for (u32 slot = 0; slot < kSlotNum; ++slot) {
                if (rule->isValidPlayer(slot) &&
                    (best < 0 || info->mNetWork.GHEggKeepTime[slot] < info->mNetWork.GHEggKeepTime[best]))
                    best = s32(slot);
            }
            if (best >= 0 && carrier[best])
                mIsTimeHold = false;
        } else {
            u32 best = 0;
            for (u32 team = 1; team < sNetRuleMediator::kTeamNum; ++team) {
                if (info->mTeamKeepTime[team] < info->mTeamKeepTime[best])
                    best = team;
            }
            if (teamCarrier[best])
                mIsTimeHold = false;
        }
    }
}

// Host, after the egg times: the ends by a count running out or reaching its goal. War potential at 0 (in
// the leader rule only while no leader mech is down), the data posts taken, the fox team's potential gone,
// a team's or a player's egg time out, or an egg-carry goal.
bool cMissionE0::checkHostSecond() {
    cInfoGame* info = flow::game();
    const sNetRuleMediator* rule = flow::rules();
    if (!info || !rule)
        return false;
    cInfoGame::NetWork& work = info->mNetWork;
    bool manned[sNetRuleMediator::kTeamNum] = {};
    for (u32 slot = 0; slot < kSlotNum; ++slot)
        manned[teamOf(slot)] |= cPlayer::isSlotActive(slot);
    switch (rule->mSessionRule.gameRule) {
    case kRuleTeamWarPotential:
    case kRuleLeaderMech:
        for (s32& potential : work.warPotentialTeam) {
            if (potential <= 0) {
                potential = 0;
                if (rule->mSessionRule.gameRule == kRuleTeamWarPotential || !mIsDown)
                    return true;
            }
        }
        return false;
    case kRulePersonalWarPotential:
        for (u32 slot = 0; slot < kSlotNum; ++slot) {
            if (cPlayer::isSlotActive(slot) && work.warPotentialPerson[slot] <= 0)
                return true;
        }
        return false;
    case kRuleDataPost: {
        const sItemManager* items = sItemManager::spInstance;
        const s32 posts = items ? s32(items->getDataPostNum()) : 0;
        for (u32 team = 0; posts > 0 && team < sNetRuleMediator::kTeamNum; ++team) {
            if (work.dataPostCountTeam[team] >= posts || rule->mTeamOccupiedDataPostNum[team] >= posts)
                return true;
        }
        return false;
    }
    case kRuleFox:
    case kRuleFoxCreature:
        return sInfoManager::spInstance->getTeamWarPotential() <= 0;
    case kRuleTeamEggPost:
    case kRuleTeamEggKeep:
        for (u32 team = 0; team < sNetRuleMediator::kTeamNum; ++team) {
            if (manned[team] && info->mTeamKeepTime[team] <= 0.0f)
                return true;
        }
        return false;
    case kRuleEggCarry: {
        constexpr s32 kGoals[] = {5, 10, 15, 20};
        const s32 goal = goalOf(rule->mCarryGoalSetting, kGoals, 4, 3);
        for (const s32 count : work.GHEggCarryNumTeam) {
            if (count >= goal)
                return true;
        }
        return false;
    }
    case kRulePersonalEggKeep:
        for (u32 slot = 0; slot < kSlotNum; ++slot) {
            if (cPlayer::isSlotActive(slot) && work.GHEggKeepTime[slot] <= 0.0f)
                return true;
        }
        return false;
    default:
        return false;
    }
}

void* cMissionE0::getNetObject(u16 index) const {
    if (!mpNetObjectTable || (index & 0x8000) || s32(index) >= mNetObjectNum)
        return nullptr;
    return mpNetObjectTable[index];
}

s32 cMissionE0::findNetObject(const void* object) const {
    for (s32 i = 0; mpNetObjectTable && i < mNetObjectNum; ++i) {
        if (mpNetObjectTable[i] == object)
            return i;
    }
    return -1;
}

bool cMissionE0::registerNetObject(void* object) {
    if (!mpNetObjectTable || mNetObjectNum > s16(kNetObjectMax - 1) || findNetObject(object) >= 0)
        return false;
    mpNetObjectTable[mNetObjectNum++] = object;
    return true;
}
