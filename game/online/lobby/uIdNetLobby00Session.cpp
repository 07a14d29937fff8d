// The lobby's session rule defaults, the search query, the session list's pages and what a session
// advertises.
#include "FwLiveNet.h"
#include "OnlineShared.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sStorage.h"
#include "sVelderMain.h"
#include "sVelderNetwork.h"
#include "uIdNetLobby00.h"
#include "vdNet.h"

#include <iterator>

namespace {

constexpr u32 kLobbySessionGameTypeContext = 0x800A, kLobbySessionGameModeContext = 0x800B, kRuleContext = 3;
constexpr u32 kStageProperty = 0x1000000B, kTimeProperty = 0x1000000C, kWeaponProperty = 0x1000000E;
constexpr u32 kWarPotentialProperty = 0x1000000F, kGroupingProperty = 0x10000010;
constexpr u32 kTeamAttackProperty = 0x10000011, kObjSetProperty = 0x1000001D, kHalfTimeProperty = 0x1000001E;
constexpr u32 kTopologyProperty = 0x1000001F;
// An id less this base is a session property index: 0x10008210 gives 9 and 0x10008219 gives 18.
// describeSession leaves out 13, which publishSessionProperties uses along with 0 to 8, so the two
// sets do not collide.
constexpr u32 kSessionPropertyBase = 0x10008207;
constexpr u32 kSessionFlags = 0x42E;
// The position is the place in the list and the value is the rule, so rule 6 has order 4. Rule 8
// has no place.
constexpr s32 kRuleDisplayOrder[] = {0, 5, 4, 2, 6, 9, 11, 1, 10, 3, 7};

bool lobbySessionIsAnyOf(s32 value, std::initializer_list<s32> values) {
    for (s32 v : values) {
        if (v == value)
            return true;
    }
    return false;
}

FwLiveProperty intProperty(u32 id, s32 value) {
    FwLiveProperty property;
    property.mId = id;
    property.mValue.mType = FwLiveData::Int32;
    property.mValue.mInt32 = value;
    return property;
}

void addIntSessionProperty(u32 index, s32 value) { vdNet::addSessionProperty(index, 1, 4, &value); }

/// The number in the version text: digits weighted 10000 down to 1, a space a zero digit, points skipped.
s32 versionNumber(const char (&text)[8]) {
    s32 number = 0;
    s32 weight = 10000;
    // The size bounds the loop because the text may fill all 8 bytes without a terminator, and the
    // weight reaches 0 after five places. "1.02" gives 10000 + 0 + 200 = 10200, and "1.2" and
    // "1.20" both give 12000.
    for (u32 i = 0; i < sizeof(text) && text[i] != 0 && weight > 0; ++i) {
        const char c = text[i];
        if (c == '.')
            continue;
        if (c >= '0' && c <= '9')
            number += (c - '0') * weight;
        // Any character other than a point uses up a place, so a space keeps the later digits at
        // their weight.
        weight /= 10;
    }
    return number;
}

}  // namespace

// A rule missing from the table, including the filter's -1 for any rule, gives -1.
s32 uIdNetLobby00::getRuleOrder(s32 rule) {
    for (u32 i = 0; i < std::size(kRuleDisplayOrder); ++i) {
        if (kRuleDisplayOrder[i] == rule)
            return s32(i);
    }
    return -1;
}

// The host's publishing and the search both go through this mapping, so a rule has the same code
// on either side. The second range goes out one lower, and a rule outside both ranges goes out as
// 0.
s32 uIdNetLobby00::getRuleCode(s32 gameRule) {
    if (gameRule >= kRulePersonalWarPotential && gameRule <= kRuleFoxCreature)
        return gameRule;
    if (gameRule >= kRuleEggCarry && gameRule <= kRuleTeamEggKeep)
        return gameRule - 1;
    return 0;
}

// The host's starting rule: the first rule with a random stage and object set, team attack and half time on
// and every join slot open; the version, host and team counts carry over from the rule before.
void uIdNetLobby00::setDefaultSessionRule() {
    sNetRuleMediator* mediator = online::rules();
    if (!mediator)
        return;
    // A copy, since setSessionRule at the end replaces the mediator's rule. A field that is
    // neither carried over nor set below keeps the default of a fresh cSessionRule.
    const cSessionRule old = mediator->mSessionRule;
    cSessionRule rule;
    std::copy(std::begin(old.versionText), std::end(old.versionText), rule.versionText);
    rule.hostXuid = old.hostXuid;
    rule.hostRandom = sVelderMain::drawRandom();
    rule.gameRule = 0;
    rule.maxMinutes = 4;
    rule.customValue11 = 2;
    rule.customValue15 = 1;
    rule.customValue13 = 1;
    rule.customValue13b = 2;
    rule.groupMethod = 1;
    rule.startWeapon = 1;
    rule.playStage = 0;
    // No set is chosen while the random flag is on; publishSessionProperties tests that flag first
    // and sends 0 without looking at this number.
    rule.objSetNo = -1;
    rule.foxTeam = 0;
    rule.customValue16 = 0;
    rule.hostUpstream = s32(vdNet::getUpstreamBandwidth());
    std::copy(std::begin(old.hostName), std::end(old.hostName), rule.hostName);
    std::copy(std::begin(old.teamMemberNum), std::end(old.teamMemberNum), rule.teamMemberNum);
    rule.teamNum = 2;
    rule.maxMemberInTeam = 8;
    rule.warPotentialGauge = 1;
    rule.openSlot = u8(mMaxJoin);
    rule.privateSlot = 0;
    rule.hostCountry = old.hostCountry;
    rule.gameStartTimer = 10;
    rule.netMode = 1;
    rule.isRandomWeapon = 0;
    rule.isRandomStage = rule.isRandomObjSetNo = rule.isTeamAtckValid = rule.isHalfTimeBattle = 1;
    rule.isSuddenDeath = rule.isRetry = rule.isSecondBattle = rule.isGoldOnly = 0;
    rule.reserved109 = old.reserved109;
    rule.hostModeFlag = 0;
    rule.reserved111 = old.reserved111;
    mediator->setSessionRule(rule);
}

// Without the info manager the previous filter stays, and the rule index is worked out from it
// again.
s32 uIdNetLobby00::loadFilter() {
    if (const sInfoManager* info = sInfoManager::spInstance)
        mSearchCondition = info->getLobbyFilter();
    mRuleIndex = getRuleOrder(mSearchCondition.rule);
    return mRuleIndex;
}

// Conditions set to any, and those the rule does not have, stay out of the query.
void uIdNetLobby00::setConditionSearch() {
    // Room for the game type, the game mode and the rule. The property arrays below likewise hold
    // exactly the eight conditions added, so a ninth needs larger arrays.
    FwLiveContext contexts[3];
    u32 contextCount = 0;
    if (!isLobbyMode(ModeServer)) {
        contexts[contextCount++] = {kLobbySessionGameTypeContext, LobbyMenu != 0 ? 1u : 0u};
        contexts[contextCount++] = {kLobbySessionGameModeContext, 0};
    }
    const cSearchCondition& filter = mSearchCondition;
    const s32 rule = filter.rule;
    if (rule != -1)
        contexts[contextCount++] = {kRuleContext, u32(getRuleCode(rule))};
    FwLiveProperty properties[8];
    u32 fields[8] = {};
    u32 count = 0;
    // Appends without gaps and keeps the field number beside its property: with only the time and
    // half time set, count is 2 and fields starts 2, 7. The field numbers 1 to 8 are the session
    // property indices publishSessionProperties uses for the same settings.
    const auto add = [&](u32 id, s32 value, u32 field, bool excluded) {
        if (value == -1 || excluded)
            return;
        properties[count] = intProperty(id, value);
        fields[count++] = field;
    };
    add(kStageProperty, filter.stage, 1, false);
    add(kTimeProperty, filter.timeLimit, 2, false);
    add(kWeaponProperty, filter.startWeapon, 3, rule == kRuleFoxCreature);
    // The rules left out here are the ones for which publishSessionProperties sends a fixed value,
    // so a condition set under another rule cannot exclude their sessions. The two lists must
    // change together.
    add(kWarPotentialProperty, filter.warPotential, 4,
        lobbySessionIsAnyOf(rule, {kRuleDataPost, kRuleFox, kRuleKfp, kRuleTeamEggPost, kRuleFoxCreature,
                                   kRuleEggCarry, kRulePersonalEggKeep, kRuleTeamEggKeep}));
    add(kTeamAttackProperty, filter.teamAttack, 5,
        lobbySessionIsAnyOf(rule, {kRulePersonalWarPotential, kRuleFox, kRulePersonalEggKeep}));
    add(kObjSetProperty, filter.objSet, 6, lobbySessionIsAnyOf(rule, {kRuleFox, kRuleFoxCreature}));
    add(kHalfTimeProperty, filter.halfTime, 7, false);
    add(kTopologyProperty, filter.netMode, 8, false);
    vdNet::setSearchParameters(1, count, contextCount, properties, contexts, fields, nullptr);
}

s32 uIdNetLobby00::searchSessions() {
    // The conditions must be set first, because the search call itself takes none.
    setConditionSearch();
    u32 found = 0;
    return vdNet::search(mSearchData.mEntry, cSessionSearchList::kEntryNum, found);
}

// Adds to the session properties without clearing them, so it has to run after the clear in
// publishSessionProperties.
void uIdNetLobby00::describeSession(const cSessionRule& rule) {
    if (!isLobbyMode(ModeServer))
        return;
    const auto add = [](u32 id, s32 value) { addIntSessionProperty(id - kSessionPropertyBase, value); };
    add(0x10008210, versionNumber(rule.versionText));
    vdNet::setServerType(rule.isGoldOnly);
    const sInfoManager* info = sInfoManager::spInstance;
    // A machine without the info manager still sends a value, the one for no country.
    add(0x10008211, info ? info->getCountryIndex() : sInfoManager::kNoCountry);
    add(0x10008212, rule.netMode);
    add(0x10008213, rule.hostUpstream);
    // Each rule's own setting.
    switch (rule.gameRule) {
    case kRuleTeamWarPotential:
        add(0x10008215, rule.customValue11);
        break;
    case kRuleFox:
    case kRuleLeaderMech:
    case kRuleFoxCreature:
        add(0x10008217, rule.customValue15);
        break;
    case kRuleKfp:
    case kRuleEggCarry:
        add(0x10008216, rule.customValue13);
        break;
    case kRuleTeamEggPost:
        add(0x10008218, rule.customValue13b);
        break;
    case kRulePersonalEggKeep:
        add(0x10008219, rule.customValue16);
        break;
    case kRuleTeamEggKeep:
        add(0x10008215, rule.customValue11);
        add(0x10008219, rule.customValue16);
        break;
    default:
        break;
    }
}

// Pages already collected are replayed from the ring of `kPageNum` pages; a page past the collected ones
// reads the locator's next results, and the same page again starts a new search from page 0.
s32 uIdNetLobby00::updateSessionList() {
    // Cleared first so that each path which does not replay a page makes fillServerList read the
    // locator.
    mIsFromRing = 0;
    // The remainder of a negative number is negative in C++, so the ring size is added before the
    // second remainder: -1 becomes 15.
    const auto wrap = [](s32 position) { return (position % s32(kPageNum) + s32(kPageNum)) % s32(kPageNum); };
    // fillServerList leaves mRingPos one past the page shown, so mRingFirst + 1 means the oldest
    // page is on screen. A step back from there falls through to the new search.
    if (mPage < mPageShown && wrap(mRingPos) != wrap(mRingFirst + 1)) {
        mIsFromRing = 1;
        mPageRowCount = kPageNum;
        mPageShown = mPage;
        // One step undoes the advance past the shown page and one reaches the page before it: with
        // page 4 shown mRingPos is 5 and becomes 3.
        mRingPos = wrap(mRingPos - 2);
        return 1;
    }
    if (mPage > mPageShown) {
        // When the position is one past mRingLast the newest page is on screen and nothing is
        // stored ahead, so the locator has to be read; otherwise the next page is already in the
        // ring.
        if (wrap(mRingPos) != wrap(mRingLast + 1)) {
            mIsFromRing = 1;
            const vdNet::SearchRecord* rows = mPageRows[wrap(mRingPos)];
            s32 filled = 0;
            // Relies on fillServerList blanking the rows after a page's last server; a full page
            // stops at the ring size.
            while (filled < s32(kPageNum) && rows[filled].mSessionId[0] != 0)
                ++filled;
            mPageRowCount = filled;
        } else {
            u32 count = 0;
            vdNet::readServerResults(mServerRows, kPageNum, count);
            mPageRowCount = s32(count);
        }
        mPageShown = mPage;
        return 1;
    }
    u32 count = 0;
    const s32 result = vdNet::search(mServerRows, kPageNum, count);
    mPageRowCount = s32(count);
    // All three positions return to 0, which drops the collected pages and lets the next fill
    // store page 0 as both the oldest and the newest.
    mRingPos = mRingFirst = mRingLast = 0;
    mPage = mPageShown = 0;
    return result;
}

s32 uIdNetLobby00::sumFoundPlayers() {
    s32 total = 0;
    // A negative count is taken as none, and the loop also stops at the array's size should the
    // count exceed it.
    const s32 found = mSearchData.FoundCnt < 0 ? 0 : mSearchData.FoundCnt;
    for (s32 i = 0; i < found && i < s32(cSessionSearchList::kEntryNum); ++i)
        total += mSearchData.mEntry[i].mFilled;
    return total;
}

// Passing -1 asks about the current session's rule.
bool uIdNetLobby00::isTeamRule(s32 rule) const {
    if (rule == -1)
        rule = online::sessionRule().gameRule;
    return isTeamPlayRule(rule);
}

s32 uIdNetLobby00::getColumnCount(s32 n) const {
    const s32 rule = online::sessionRule().gameRule;
    // The range depends on the order of the rule values. Only these rules look at n: 17 gives 6
    // and 18 gives 4.
    if (rule >= kRuleTeamWarPotential && rule <= kRuleDataPost)
        return n < 18 ? 6 : 4;
    if (isFoxRule(rule) || rule == kRuleUnlisted)
        return 2;
    return 4;
}

void uIdNetLobby00::setSessionMode() {
    // The cast gives null when there is no network object of this type; the session settings below
    // are made regardless.
    if (auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance))
        network->mIsOwnPlayerLeft = false;
    vdNet::setContext(online::userIndex(), kLobbySessionGameModeContext, 0);
    vdNet::setMatchType(LobbyMenu == 0 && isLobbyMode(ModeLive) ? 1 : 0);
    vdNet::setSessionFlags(kSessionFlags);
    // The session's gold setting counts in server mode alone; in the other modes the type goes out
    // as 0.
    vdNet::setServerType(isLobbyMode(ModeServer) && online::sessionRule().isGoldOnly ? 1 : 0);
}

// Sets a query without the player's filter: two contexts in the ordinary modes and no conditions
// in server mode. Link mode returns before touching the search parameters.
void uIdNetLobby00::setSearchContexts() {
    if (isLobbyMode(ModeLink))
        return;
    if (isLobbyMode(ModeServer)) {
        vdNet::setSearchParameters(1, 0, 0, nullptr, nullptr, nullptr, nullptr);
        return;
    }
    const FwLiveContext contexts[2] = {{kLobbySessionGameTypeContext, LobbyMenu != 0 ? 1u : 0u},
                                       {kLobbySessionGameModeContext, 0}};
    vdNet::setSearchParameters(1, 0, 2, nullptr, contexts, nullptr, nullptr);
}

// The host's rule as the context and properties the custom search matches. Settings a rule does not have go
// out as fixed values; object set n goes out as n + 1, 0 being random.
void uIdNetLobby00::publishSessionProperties(const cSessionRule& rule) {
    // Which properties describeSession adds depends on the rule, so without the clear a change of
    // rule could leave the old rule's setting advertised.
    vdNet::clearSessionProperties();
    const u32 user = online::userIndex();
    const s32 gameRule = rule.gameRule;
    // Each setting goes out twice, as the user's property under its id and as the session's
    // property under its index, so the two cannot differ.
    const auto publish = [user](u32 liveId, u32 index, s32 value) {
        vdNet::setProperty(user, liveId, 4, &value);
        addIntSessionProperty(index, value);
    };
    const s32 code = getRuleCode(gameRule);
    vdNet::setContext(user, kRuleContext, u32(code));
    addIntSessionProperty(0, code);
    publish(kStageProperty, 1, rule.isRandomStage ? 0 : rule.playStage);
    publish(kTimeProperty, 2, rule.maxMinutes);
    // The order of the tests matters: the creature rule sends 11 even when random weapons are on.
    publish(kWeaponProperty, 3,
            gameRule == kRuleFoxCreature ? 11
            : rule.isRandomWeapon        ? 0
                                         : rule.startWeapon);
    publish(
        kWarPotentialProperty, 4,
        lobbySessionIsAnyOf(gameRule, {kRuleDataPost, kRuleFox, kRuleKfp, kRuleTeamEggPost, kRuleFoxCreature,
                                       kRuleEggCarry, kRulePersonalEggKeep, kRuleTeamEggKeep})
            ? 4
            : rule.warPotentialGauge);
    publish(kGroupingProperty, 13, rule.groupMethod);
    publish(kTeamAttackProperty, 5,
            lobbySessionIsAnyOf(gameRule, {kRulePersonalWarPotential, kRuleFox, kRulePersonalEggKeep})
                ? 2
                : rule.isTeamAtckValid);
    // The double remainder brings any number into 0 to 9 before 1 is added: 3 goes out as 4, 12 as
    // 3 and -1 as 10, so a chosen set cannot be mistaken for the random 0.
    s32 objSet = rule.isRandomObjSetNo ? 0 : (rule.objSetNo % 10 + 10) % 10 + 1;
    // Replaces the random 0 as well, and lies outside the 0 to 10 the other rules send.
    if (lobbySessionIsAnyOf(gameRule, {kRuleFox, kRuleFoxCreature}))
        objSet = 82;
    publish(kObjSetProperty, 6, objSet);
    // The 2 is distinct from the flag's 0 and 1, so these rules do not read as having half time on
    // or off.
    publish(kHalfTimeProperty, 7,
            lobbySessionIsAnyOf(gameRule,
                                {kRulePersonalWarPotential, kRuleFox, kRuleFoxCreature, kRulePersonalEggKeep})
                ? 2
                : rule.isHalfTimeBattle);
    publish(kTopologyProperty, 8, rule.netMode);
    // Comes last to add the server mode's extra properties to the ones set above.
    describeSession(rule);
}
