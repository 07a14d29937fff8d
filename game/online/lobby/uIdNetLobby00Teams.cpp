// The lobby's routines on the players: the own personal rule, team choice and requests, the automatic team
// assignment and leaders, member and headset changes, the enter and leave sequences and the connection
// watchdog.
#include "FwLive.h"
#include "GamePacket.h"
#include "MenuInput.h"
#include "OnlineShared.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "sStorage.h"
#include "sVelderMain.h"
#include "sVelderNetwork.h"
#include "sVelderPad.h"
#include "uFade.h"
#include "uIdNetLobby00.h"
#include "vdNet.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr u32 kLobbyTeamsTeamNum = sNetRuleMediator::kTeamNum;
constexpr u32 kSystemEnterMatch = 0x10000;
constexpr s32 kLobbyTeamsErrorSignIn = 19, kErrorLinkLost = 18;

bool isTeam(s32 team) { return team >= 0 && team < s32(kLobbyTeamsTeamNum); }

/// The session's team count, kept within 2-4 whatever another machine sent.
u32 teamCount(const cSessionRule& rule) { return std::clamp<u32>(rule.teamNum, 2, kLobbyTeamsTeamNum); }

/// Rule 7's role deal table by stage.
const s32* roleDeal(s32 stage) {
    static constexpr s32 kDeal[][4] = {
        {0, 1, 2, 3}, {0, 2, 4, 0}, {2, 4, 0, 2}, {0, 0, 0, 0}, {0, 1, 2, 3}, {0, 2, 3, 4}, {4, 0, 2, 4},
        {0, 0, 0, 0}, {0, 2, 4, 0}, {2, 4, 0, 2}, {0, 4, 0, 4}, {2, 4, 2, 4}, {0, 0, 0, 0}, {0, 0, 0, 0},
        {0, 3, 0, 3}, {4, 0, 2, 4}, {0, 2, 4, 0}, {0, 2, 4, 3}, {2, 4, 0, 2}, {4, 0, 2, 4},
    };
    // Row 0 is the table of the stages without one; rows 1-19 are stages 3-21.
    return stage >= 3 && stage <= 21 ? kDeal[stage - 2] : kDeal[0];
}

/// Players 0-15 in the order of `strength` (descending, or ascending when `ascending`), slot order kept
/// among equals.
std::vector<u32> strengthOrder(const std::vector<u32>& players,
                               const s32 (&strength)[sNetRuleMediator::kPlayerNum], bool ascending) {
    std::vector<u32> order = players;
    std::stable_sort(order.begin(), order.end(), [&](u32 a, u32 b) {
        return ascending ? strength[a] < strength[b] : strength[a] > strength[b];
    });
    return order;
}

}  // namespace

cPersonalRule uIdNetLobby00::myPersonalRule() const {
    return online::rules() ? online::rules()->getPersonalRule(u32(online::myIndex())) : cPersonalRule();
}

void uIdNetLobby00::storeMyPersonalRule(const cPersonalRule& rule) const {
    if (online::rules())
        online::rules()->setMyPersonalRule(rule);
}

// The own record as the lobby starts it: the name, the class rank and record, the chosen character and
// pattern and the country from the game info, team 0, valid; sent when others are in the session.
void uIdNetLobby00::initMyPersonalRule(bool invited) {
    sNetRuleMediator* mediator = online::rules();
    if (!mediator)
        return;
    cPersonalRule rule = myPersonalRule();
    std::memset(rule.name, 0, sizeof(rule.name));
    if (const sInfoManager* info = sInfoManager::spInstance) {
        char name[cPersonalRule::kNameLength + 1] = {};
        if (info->getUserName(name, sizeof(name)))
            std::memcpy(rule.name, name, cPersonalRule::kNameLength);
        const cInfoGame& game = info->mGame;
        rule.skarrowRankPoint = game.readSave<s32>(cInfoGame::kSkarrowRankPointOffset);
        rule.skarrowRank = game.readSave<s32>(cInfoGame::kSkarrowRankOffset);
        rule.matchNum = game.readSave<s32>(cInfoGame::kRankWordOffset);
        rule.winNum = info->getMissionCounterSum();
        const u32 model = game.readSave<u32>(cInfoGame::kNetCharNoOffset);
        const u32 pattern = game.readSave<u32>(cInfoGame::kNetCharPtnNoOffset);
        rule.modelNo = u8(model == 255 ? 0 : model);
        rule.patternNo = u8(pattern == 255 ? 0 : pattern);
        rule.countryFlagNo = u8(info->getCountryIndex());
    }
    rule.teamKind = rule.teamKindTemp = 0;
    rule.isValid = 1;
    rule.isInvited = invited ? 1 : 0;
    rule.isHeadsetPresent = vdNet::isHeadsetPresent(online::userIndex()) != 0 ? 1 : 0;
    mediator->setMyPersonalRule(rule);
    if (vdNet::getMemberCount() >= 2)
        mediator->requestSendMyPersonalRule();
}

// Each frame of the team choice (none under group method 1): the pad, the keys or a click in one of the
// screen's four triangles asks for team 0-3. The request goes to the host when the team timer's count of 16
// meets the own index, so the players do not all send in one frame.
void uIdNetLobby00::selectMyTeam() {
    sNetRuleMediator* mediator = online::rules();
    if (!mediator || (!online::isHost() && vdNet::getMemberCount() < 2))
        return;
    const cSessionRule session = mediator->mSessionRule;
    if (session.groupMethod == 1)
        return;
    const sVelderPad* p = sVelderPad::spVelderInstance;
    const u32 trigger = p ? p->getOutput(0).mTrg : 0;
    const bool pointer = p && p->isMouseActive() && p->isActionOn(menu::kActionLeftClick);
    const auto key = [p](u32 code) { return p && p->isKeyTriggered(code); };
    const auto inside = [p, pointer](const f32(&points)[3][2]) {
        return pointer && p->isMouseInPolygon(points, 3);
    };
    static constexpr f32 kRed[3][2] = {{820, 355}, {1188, 596}, {1188, 112}};
    static constexpr f32 kBlue[3][2] = {{812, 355}, {440, 112}, {440, 596}};
    static constexpr f32 kGreen[3][2] = {{815, 358}, {454, 596}, {1176, 596}};
    static constexpr f32 kYellow[3][2] = {{815, 352}, {1176, 112}, {454, 112}};
    const u32 teams = teamCount(session);
    s32 choice = -1;
    if ((trigger & 0x2020) || key(menu::kKeyRight) || inside(kRed))
        choice = 0;
    else if ((trigger & 0x8080) || key(menu::kKeyLeft) || key(menu::kKeyX) || inside(kBlue))
        choice = 1;
    else if (teams > 2 && ((trigger & 0x4040) || key(menu::kKeyDown) || inside(kGreen)))
        choice = 2;
    else if (teams > 3 && ((trigger & 0x1010) || key(menu::kKeyUp) || key(menu::kKeyY) || inside(kYellow)))
        choice = 3;
    cPersonalRule own = myPersonalRule();
    if (choice >= 0) {
        own.teamKindTemp = choice;
        playSound(SoundDecide);
    }
    mediator->setMyPersonalRule(own);
    if (own.teamKindTemp != own.teamKind && s32(mTeamTimer) % 16 == online::myIndex() &&
        vdNet::getMemberCount() >= 2)
        mediator->requestSendMyPersonalRule();
    const sVelderMain* main = menu::mainObject();
    mTeamTimer += !main || main->mIsUseTurbo ? 1.0f : main->getDeltaTime();
}

void uIdNetLobby00::applyTeamRequests() {
    sNetRuleMediator* mediator = online::rules();
    if (!mediator || !online::isHost())
        return;
    for (u32 i = 0; i < sNetRuleMediator::kPlayerNum; ++i) {
        cPersonalRule rule = mediator->getPersonalRule(i);
        if (!rule.isValid || rule.teamKindTemp == rule.teamKind)
            continue;
        cSessionRule session = mediator->mSessionRule;
        const s32 wanted = rule.teamKindTemp;
        // A request past the session's teams, or one that would leave every other team empty, is refused.
        if (wanted < 0 || wanted >= s32(teamCount(session)) ||
            session.teamMemberNum[wanted] + 1 == mTermsCnt) {
            rule.teamKindTemp = rule.teamKind;
        } else {
            if (isTeam(rule.teamKind) && session.teamMemberNum[rule.teamKind] > 0)
                --session.teamMemberNum[rule.teamKind];
            ++session.teamMemberNum[wanted];
            mediator->setSessionRule(session);
            rule.teamKind = wanted;
        }
        mediator->storePersonalRule(rule, i);
        mediator->requestSendPersonalRule(i);
    }
}

// The host's deal of teams at the match start. A player's strength is the rank with a little noise, or a pure
// draw in the fox and leader rules under method 0; method 2 deals from the weakest.
void uIdNetLobby00::assignTeams() {
    sNetRuleMediator* mediator = online::rules();
    if (!mediator || !online::isHost())
        return;
    const cSessionRule session = mediator->mSessionRule;
    const s32 method = session.customValue16;
    const s32 gameRule = session.gameRule;
    std::vector<u32> players;
    s32 strength[sNetRuleMediator::kPlayerNum] = {};
    for (u32 i = 0; i < sNetRuleMediator::kPlayerNum; ++i) {
        const cPersonalRule rule = mediator->getPersonalRule(i);
        if (!rule.isValid)
            continue;
        players.push_back(i);
        const bool drawn =
            (gameRule == kRuleFox || gameRule == kRuleLeaderMech || gameRule == kRuleFoxCreature) &&
            method == 0;
        const s32 value = drawn ? s32(sVelderMain::drawRandom() % 200)
                                : rule.skarrowRank + s32(sVelderMain::drawRandom() % 10) - 5;
        strength[i] = std::clamp(value, 1, 199);
    }
    std::vector<u32> order = strengthOrder(players, strength, method == 2);
    s32 team[sNetRuleMediator::kPlayerNum] = {};
    s32 role[sNetRuleMediator::kPlayerNum] = {};
    // Fox rules: the first one to four players by the player count form team 0; under the creature rule they
    // take roles in turn from the stage's deal.
    if (isFoxRule(gameRule)) {
        const u32 count = u32(order.size());
        const u32 k = count <= 5 ? 1 : count <= 10 ? 2 : count <= 14 ? 3 : 4;
        const s32* deal = roleDeal(session.playStage);
        u32 entry = sVelderMain::drawRandom() % 4;
        for (u32 n = 0; n < count; ++n) {
            const u32 slot = order[n];
            team[slot] = n < k ? 0 : 1;
            if (gameRule == kRuleFoxCreature && n < k) {
                role[slot] = deal[entry];
                entry = (entry + 1) % 4;
            }
        }
    } else {
        // Other rules give each player in turn to the team of least strength, then even out the team sizes by
        // moving the larger team's last-dealt members.
        const u32 teams = teamCount(session);
        s32 members[kLobbyTeamsTeamNum] = {};
        s32 total[kLobbyTeamsTeamNum] = {};
        for (u32 slot : order) {
            u32 best = 0;
            for (u32 t = 1; t < teams; ++t) {
                if (total[t] < total[best])
                    best = t;
            }
            team[slot] = s32(best);
            ++members[best];
            total[best] += strength[slot] + 1;
        }
        for (u32 i = 0; i < teams; ++i) {
            for (u32 j = 0; j < teams; ++j) {
                if (i == j)
                    continue;
                while (members[i] > 0 && members[j] > 0 && std::abs(members[i] - members[j]) >= 2) {
                    const u32 from = members[i] > members[j] ? i : j;
                    const u32 to = from == i ? j : i;
                    const auto weakest = std::find_if(order.rbegin(), order.rend(),
                                                      [&](u32 slot) { return team[slot] == s32(from); });
                    const u32 slot = *weakest;
                    team[slot] = s32(to);
                    --members[from];
                    ++members[to];
                    total[from] -= strength[slot] + 1;
                    total[to] += strength[slot] + 1;
                }
            }
        }
    }
    for (u32 slot : players) {
        cPersonalRule rule = mediator->getPersonalRule(slot);
        rule.teamKind = rule.teamKindTemp = team[slot];
        rule.lobbyProcess = 1;
        rule.roleNo = role[slot];
        rule.isLeader = 0;
        mediator->storePersonalRule(rule, slot);
    }
}

// The host names one leader a team: the best strength draw (the lowest under method 2, a pure draw under
// method 0), after clearing the old leaders.
void uIdNetLobby00::chooseTeamLeaders() {
    sNetRuleMediator* mediator = online::rules();
    if (!mediator || !online::isHost())
        return;
    const s32 method = mediator->mSessionRule.customValue16;
    s32 best[kLobbyTeamsTeamNum];
    s32 leader[kLobbyTeamsTeamNum];
    std::fill(std::begin(best), std::end(best), method == 2 ? 300 : -100);
    std::fill(std::begin(leader), std::end(leader), -1);
    for (u32 i = 0; i < sNetRuleMediator::kPlayerNum; ++i) {
        cPersonalRule rule = mediator->getPersonalRule(i);
        if (!rule.isValid)
            continue;
        if (rule.isLeader) {
            rule.isLeader = 0;
            mediator->storePersonalRule(rule, i);
            mediator->requestSendPersonalRule(i);
        }
        const s32 value = method == 0 ? s32(sVelderMain::drawRandom() % 200) + 1
                                      : rule.skarrowRank + s32(sVelderMain::drawRandom() % 8) - 4;
        const s32 t = rule.teamKind;
        if (!isTeam(t))
            continue;
        if (method == 2 ? value < best[t] : value > best[t]) {
            best[t] = value;
            leader[t] = s32(i);
        }
    }
    for (s32 slot : leader) {
        if (slot < 0)
            continue;
        cPersonalRule rule = mediator->getPersonalRule(u32(slot));
        rule.isLeader = 1;
        mediator->storePersonalRule(rule, u32(slot));
        mediator->requestSendPersonalRule(u32(slot));
    }
}

void uIdNetLobby00::countTeamMembers() {
    sNetRuleMediator* mediator = online::rules();
    if (!mediator)
        return;
    cSessionRule session = mediator->mSessionRule;
    std::fill(std::begin(session.teamMemberNum), std::end(session.teamMemberNum), u8(0));
    for (u32 i = 0; i < sNetRuleMediator::kPlayerNum; ++i) {
        const cPersonalRule rule = mediator->getPersonalRule(i);
        if (rule.isValid && isTeam(rule.teamKind))
            ++session.teamMemberNum[rule.teamKind];
    }
    mediator->setSessionRule(session);
}

void uIdNetLobby00::buildTeamIcons() {
    const sNetRuleMediator* mediator = online::rules();
    u32 row = 0;
    for (u32 i = 0; mediator && i < sNetRuleMediator::kPlayerNum && row < kMemberNum; ++i) {
        const cPersonalRule rule = mediator->getPersonalRule(i);
        if (!rule.isValid)
            continue;
        uSprMap& mark = mPlayerIcon0[row];
        mark.mIsDisp = isTeam(rule.teamKind) ? 1 : 0;
        mark.mColor = (mark.mColor & 0xFF000000) | (getTeamColour(rule.teamKind) & 0x00FFFFFF);
        mPlayerIcon1[row].mIsDisp = 1;
        ++row;
    }
    for (; row < kMemberNum; ++row)
        mPlayerIcon0[row].mIsDisp = mPlayerIcon1[row].mIsDisp = 0;
}

void uIdNetLobby00::onMemberCountChange() {
    const s32 count = s32(vdNet::getMemberCount());
    if (count == mTermsCnt)
        return;
    if (count < 2) {
        mTermsCnt = 1;
        return;
    }
    if (sNetRuleMediator* mediator = online::rules()) {
        if (online::isHost())
            mediator->requestSendSessionRule();
        mediator->requestSendMyPersonalRule();
    }
    mTermsCnt = count;
}

void uIdNetLobby00::onHeadsetChange() {
    sNetRuleMediator* mediator = online::rules();
    if (!mediator)
        return;
    const u8 headset = vdNet::isHeadsetPresent(online::userIndex()) != 0 ? 1 : 0;
    cPersonalRule own = myPersonalRule();
    if (own.isHeadsetPresent == headset)
        return;
    own.isHeadsetPresent = headset;
    mediator->setMyPersonalRule(own);
    if (vdNet::getMemberCount() >= 2)
        mediator->requestSendMyPersonalRule();
}

bool uIdNetLobby00::isAllReady() const {
    return online::isHost() && mTermsCnt != 1 && mTermsCnt == s32(mValidTermsCnt);
}

bool uIdNetLobby00::isHostWithPlayers() const {
    if (vdNet::getMyIndex() != 0 || mValidTermsCnt < 2)
        return false;
    u32 present = 0;
    for (const memberDisplayEntry& entry : mMemberDisp)
        present += entry.isLobby ? 1 : 0;
    return present >= 2;
}

bool uIdNetLobby00::isSelectedPlayerValid() const {
    if (mSelectMember < 0 || mSelectMember >= s32(kMemberNum))
        return false;
    const memberDisplayEntry& entry = mMemberDisp[mSelectMember];
    // Entries name another machine's players: 255 and anything past the records fetch nothing.
    return entry.isValid && entry.ID < sNetRuleMediator::kPlayerNum && online::rules() &&
           online::rules()->isValidPlayer(entry.ID);
}

// The lobby's way into the match: a fade, the host resetting and sending the teams, the backdrop gone, then
// `StateStartMatch`.
void uIdNetLobby00::runEnterSequence() {
    switch (getSubState()) {
    case 0:
        if (sVelderMain* main = menu::mainObject())
            main->setSystemFlag(kSystemEnterMatch);
        createFade();
        if (online::isHost() && online::rules()) {
            online::rules()->resetTeams(false);
            online::rules()->requestSendAllPersonalRules();
        }
        setSubState(1);
        break;
    case 1:
        if (mpFade && !mpFade->mIsEnd)
            break;
        killSubUnit(mpBackdrop);
        setSubState(2);
        break;
    default:
        setLobbyState(StateStartMatch);
        setSubState(0);
        break;
    }
}

// The lobby's way out of online play: the session left, a fade, the backdrop gone, then `StateLeft`.
void uIdNetLobby00::runLeaveSequence() {
    switch (getStep()) {
    case 0:
        vdNet::leave();
        setStep(1);
        break;
    case 1:
        createFade();
        setStep(2);
        break;
    case 2:
        if (mpFade && !mpFade->mIsEnd)
            break;
        killSubUnit(mpBackdrop);
        setStep(3);
        break;
    default:
        setLobbyState(StateLeft);
        break;
    }
}

// Each frame: a LIVE player signed out while choosing a character or in the waiting room, or a link lost in
// the waiting room or on the way into the match, is the network's error; an error sends the lobby to its
// error state.
void uIdNetLobby00::checkConnection() {
    const u32 state = getLobbyState();
    if (state == 11 || state == StateError)
        return;
    auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance);
    if (!network)
        return;
    const bool waiting = state == StateFirstCharSelect || state == StateMemberList;
    if (waiting && isLobbyMode(ModeLive | ModeServer) && vdNet::getSigninState(online::userIndex()) == 1)
        network->setAppError(kLobbyTeamsErrorSignIn);
    else if ((state == StateMemberList || state == StateMatchStart || state == StatePreMatch) &&
             !vdNet::isLinkUp())
        network->setAppError(kErrorLinkLost);
    if (!network->isError())
        return;
    enterState(StateError);
    if (mpFade)
        mpFade->kill();
    mpFade = nullptr;
    vdNet::cancelSearch();
    clearInvitation();
}

void uIdNetLobby00::refreshUser() const { vdNet::refreshUser(online::userIndex()); }

void uIdNetLobby00::showPlayerCard(s32 row) const {
    if (row < 0 || row >= s32(kMemberNum))
        return;
    const memberDisplayEntry& entry = mMemberDisp[row];
    if (!entry.isValid || entry.ID >= sNetRuleMediator::kPlayerNum || !online::rules() ||
        !online::rules()->isValidPlayer(entry.ID))
        return;
    u64 id = 0;
    vdNet::getPeerUserId(s32(entry.ID), id);
    fwLiveShowPlayerCard(online::userIndex(), id);
}

s32 uIdNetLobby00::checkUnlocks() {
    sInfoManager* info = sInfoManager::spInstance;
    if (!info)
        return 0;
    cInfoGame& game = info->mGame;
    const u32 rank = game.readSave<u32>(cInfoGame::kSkarrowRankOffset);
    bool character = false, pattern = false;
    u8 row[12];
    for (u32 index = 0; cInfoGame::getUnlockRow(index, row); ++index) {
        for (u32 t = 0; t < 4; ++t) {
            const u8 threshold = row[3 * t], byte = row[3 * t + 1], bit = row[3 * t + 2] & 7;
            if (threshold > rank || byte >= cInfoGame::kNetCharBytes)
                continue;
            const u8 mask = u8(1u << bit);
            const u8 held = game.readSave<u8>(cInfoGame::kNetHaveChar + byte);
            if (held & mask)
                continue;
            game.writeSave<u8>(cInfoGame::kNetHaveChar + byte, u8(held | mask));
            game.writeSave<u8>(cInfoGame::kNetNewChar + byte,
                               u8(game.readSave<u8>(cInfoGame::kNetNewChar + byte) | mask));
            // Pattern 0 open is the character itself.
            (bit == 0 ? character : pattern) = true;
        }
    }
    return character ? 1 : pattern ? 2 : 0;
}

u8* uIdNetLobby00::convertRecord(u8* data, const char* format, u32 length) const {
    if (isLobbyMode(ModeServer) || !data)
        return nullptr;
    return convertByLayout(data, data + length, format, 1, nullptr);
}

bool uIdNetLobby00::isSetupState() const {
    const u32 sub = getSubSubState();
    return getLobbyState() == 3 && sub >= 4 && sub <= 6;
}
