/*
 * Fills a property list with the rule mediator's fields, giving each entry a name, a type tag and
 * the address of the live field, so no values are copied here. The entry point makes one
 * Registrar, which carries the mediator and the list, and passes it through helpers for the
 * session rule, the game environment and the personal rules. Groups and pages are opened and
 * closed by paired calls around their entries, and entries are added in the order the calls run.
 * Names for per-player entries come from tables filled before registration starts.
 */
#include "NetRuleProperties.h"

#include "OnlineShared.h"
#include "ZeProperty.h"
#include "sNetRuleMediator.h"

#include <cstdio>

namespace {

using RuleProp = ZeProperty;

/// The names of one array's entries, "name[0]" onwards, built once.
struct IndexedNames {
    // Size of one name, terminator included. The longest base here, "killCountinuousMax", has 18
    // characters; with "[15]" and the terminator it takes 23. snprintf would cut a longer name
    // short, not write into the next row, so two long names could end up alike.
    static constexpr u32 kLength = 32;
    char mName[sNetRuleMediator::kPlayerNum][kLength] = {};
    explicit IndexedNames(const char* base) {
        for (u32 i = 0; i < sNetRuleMediator::kPlayerNum; ++i)
            std::snprintf(mName[i], kLength, "%s[%u]", base, i);
    }
    const char* operator[](u32 i) const { return mName[i]; }
};

// Static storage keeps these texts at fixed addresses for the whole run, so a property can keep
// the pointer it is given. The rows are filled during static initialisation, so registration
// called from another source file's static initialiser could find them still unfilled.
const IndexedNames kResultPoint("resultPoint");
const IndexedNames kPersonalRanking("personalRanking");
const IndexedNames kDataPostSide("dataPostSide");
const IndexedNames kKillCountEnemy("killCountEnemy");
const IndexedNames kDieCountPerson("dieCountPerson");
const IndexedNames kGhEggTimer("ghEggTimer");
const IndexedNames kKillCountHeadShot("killCountHeadShot");
const IndexedNames kKillCountVS("killCountVS");
const IndexedNames kDataPostBootCount("dataPostBootCount");
// The text follows the spelling of the field in cGameEnvironment, not that of this constant.
const IndexedNames kKillContinuousMax("killCountinuousMax");
const IndexedNames kKillCountBuddy("killCountBuddy");
const IndexedNames kXuid("mXuid");
// Indexed by team number. If the mediator's team count grew past four without a new text here, the
// added entries would be null pointers.
constexpr const char* kTeamRanking[sNetRuleMediator::kTeamNum] = {
    "teamRanking[TEAM_RED]", "teamRanking[TEAM_BLUE]", "teamRanking[TEAM_GREEN]", "teamRanking[TEAM_YELLOW]"};
// The index in dataPostSide that gets no property; the game environment block still holds that
// entry.
constexpr u32 kUnlistedDataPost = 11;

class Registrar {
public:
    Registrar(sNetRuleMediator& owner, ZePropertyList& list) : mOwner(owner), mList(list) {}

    // A count of 0 registers a single value. Any other count adds the array flag, and `address` is
    // then the first element: the "teamMemberNum" entry covers all its teams this way. The address
    // is untyped, so the compiler cannot check `type` against the field; the two have to be kept
    // in step by hand, in width above all.
    void add(const char* name, u16 type, void* address, u16 flags = 0, u32 count = 0) {
        mList.add(
            RuleProp(name, type, u16(flags | (count ? RuleProp::FlagArray : 0)), &mOwner, address, count));
    }
    void group(const char* name) { mList.addGroup(&mOwner, name, 0); }
    void groupEnd() { mList.addGroupEnd(&mOwner); }
    /// A group of one entry per player.
    template <typename T>
    void perPlayer(const char* name, const IndexedNames& names, u16 type,
                   T (&values)[sNetRuleMediator::kPlayerNum]) {
        // Unlike an array entry made with a count, this gives every player a separately named
        // entry, such as "resultPoint[0]" to "resultPoint[15]". Taking the array by reference
        // makes a field of another length fail to compile, so the loop cannot run past its end.
        group(name);
        for (u32 i = 0; i < sNetRuleMediator::kPlayerNum; ++i)
            add(names[i], type, &values[i]);
        groupEnd();
    }

private:
    // Both are references, so a Registrar must not outlive the mediator or the list. It is made as
    // a local for one registration pass.
    sNetRuleMediator& mOwner;
    ZePropertyList& mList;
};

void registerSessionRule(Registrar& r, cSessionRule& s) {
    r.group("Session Rule");
    r.add("hostRandom", RuleProp::TypeU32, &s.hostRandom);
    r.add("gameRule", RuleProp::TypeU32, &s.gameRule);
    r.add("teamNum", RuleProp::TypeU8, &s.teamNum);
    r.add("maxMemberInTeam", RuleProp::TypeU8, &s.maxMemberInTeam);
    r.add("maxMinutes", RuleProp::TypeU32, &s.maxMinutes);
    r.add("groupMethod", RuleProp::TypeU32, &s.groupMethod);
    r.add("warPotentialGauge", RuleProp::TypeU8, &s.warPotentialGauge);
    r.add("startWeapon", RuleProp::TypeU32, &s.startWeapon);
    r.add("playStage", RuleProp::TypeU32, &s.playStage);
    r.add("objSetNo", RuleProp::TypeU32, &s.objSetNo);
    r.add("isRandomWeapon", RuleProp::TypeBool, &s.isRandomWeapon);
    r.add("isRandomStage", RuleProp::TypeBool, &s.isRandomStage);
    r.add("isRandomObjSetNo", RuleProp::TypeBool, &s.isRandomObjSetNo);
    r.add("isTeamAtckValid", RuleProp::TypeBool, &s.isTeamAtckValid);
    r.add("isHalfTimeBattle", RuleProp::TypeBool, &s.isHalfTimeBattle);
    r.add("isSuddenDeath", RuleProp::TypeBool, &s.isSuddenDeath);
    r.add("isRetry", RuleProp::TypeBool, &s.isRetry);
    r.add("isSecondBattle", RuleProp::TypeBool, &s.isSecondBattle);
    r.add("isGoldOnly", RuleProp::TypeBool, &s.isGoldOnly);
    r.add("openSlot", RuleProp::TypeU8, &s.openSlot);
    r.add("privateSlot", RuleProp::TypeU8, &s.privateSlot);
    r.add("foxTeam", RuleProp::TypeU32, &s.foxTeam);
    r.add("hostXuid", RuleProp::TypeU64, &s.hostXuid);
    // One entry for the whole array: the array name decays to its first element, and the count
    // carries the length.
    r.add("teamMemberNum", RuleProp::TypeU8, s.teamMemberNum, 0, cSessionRule::kTeamNum);
    r.add("gameStartTimer", RuleProp::TypeS8, &s.gameStartTimer);
    r.groupEnd();
}

void registerGameEnvironment(Registrar& r, cGameEnvironment& e) {
    r.group("Game Environment");
    r.add("missionTimer", RuleProp::TypeF32, &e.missionTimer);
    r.add("schedulerFrame", RuleProp::TypeU32, &e.schedulerFrame);
    r.perPlayer("Rank Point Gain", kResultPoint, RuleProp::TypeS32, e.resultPoint);
    // This group and the per-player ones are nested inside "Game Environment", which stays open
    // until the last groupEnd of this function.
    r.group("Team Ranking");
    for (u32 t = 0; t < cGameEnvironment::kTeamNum; ++t)
        r.add(kTeamRanking[t], RuleProp::TypeS8, &e.teamRanking[t]);
    r.groupEnd();
    r.perPlayer("Personal Ranking", kPersonalRanking, RuleProp::TypeS8, e.personalRanking);
    r.group("Data Post Side");
    for (u32 i = 0; i < sNetRuleMediator::kPlayerNum; ++i) {
        // Only the entry is skipped, not the index: "dataPostSide[10]" is followed by
        // "dataPostSide[12]", so each name still matches its array position.
        if (i != kUnlistedDataPost)
            r.add(kDataPostSide[i], RuleProp::TypeS8, &e.dataPostSide[i]);
    }
    r.groupEnd();
    r.perPlayer("Kill Count Enemy", kKillCountEnemy, RuleProp::TypeU8, e.killCountEnemy);
    r.perPlayer("Die Count Person", kDieCountPerson, RuleProp::TypeU8, e.dieCountPerson);
    r.perPlayer("ghEgg Timer", kGhEggTimer, RuleProp::TypeF32, e.ghEggTimer);
    r.perPlayer("kill Count HeadShot", kKillCountHeadShot, RuleProp::TypeU8, e.killCountHeadShot);
    r.perPlayer("kill Count VS", kKillCountVS, RuleProp::TypeU8, e.killCountVS);
    r.perPlayer("dataPost Boot Count", kDataPostBootCount, RuleProp::TypeU8, e.dataPostBootCount);
    r.perPlayer("kill Continuous Max", kKillContinuousMax, RuleProp::TypeU8, e.killCountinuousMax);
    r.perPlayer("kill Count Buddy", kKillCountBuddy, RuleProp::TypeU8, e.killCountBuddy);
    r.add("isGameFinished", RuleProp::TypeBool, &e.isGameFinished);
    r.add("isGameTimeOut", RuleProp::TypeBool, &e.isGameTimeOut);
    r.add("isSecondBattle", RuleProp::TypeBool, &e.isSecondBattle);
    r.groupEnd();
}

// Takes the list and owner besides the Registrar because pages are opened on the list directly;
// the Registrar wraps groups only.
void registerPersonalRule(sNetRuleMediator& owner, ZePropertyList& list, Registrar& r, cPersonalRule& p) {
    constexpr u16 ro = RuleProp::FlagReadOnly;
    list.addPage(&owner, "Personal Rule", 0);
    // The same plain names recur for each player, so an entry's page, not its name, tells whose
    // record it belongs to.
    r.add("isValid", RuleProp::TypeBool, &p.isValid, ro);
    r.add("isJoinedAtStart", RuleProp::TypeBool, &p.isJoinedAtStart, ro);
    r.add("isInvited", RuleProp::TypeBool, &p.isInvited, ro);
    r.add("isHeadsetPresent", RuleProp::TypeBool, &p.isHeadsetPresent, ro);
    r.add("id", RuleProp::TypeU8, &p.id, ro);
    r.add("modelNo", RuleProp::TypeU8, &p.modelNo);
    r.add("patternNo", RuleProp::TypeU8, &p.patternNo);
    r.add("teamKind", RuleProp::TypeU32, &p.teamKind);
    r.add("teamKindTemp", RuleProp::TypeU32, &p.teamKindTemp);
    r.add("skarrowRank", RuleProp::TypeU32, &p.skarrowRank);
    r.add("skarrowRankPoint", RuleProp::TypeS32, &p.skarrowRankPoint, ro);
    r.add("countryFlagNo", RuleProp::TypeU8, &p.countryFlagNo, ro);
    r.add("voiceEffectType", RuleProp::TypeS8, &p.voiceEffectType, ro);
    r.add("plInstanceNum", RuleProp::TypeU8, &p.plInstanceNum, ro);
    r.add("lobbyProcess", RuleProp::TypeU32, &p.lobbyProcess);
    list.addPageEnd(&owner, 0);
}

}  // namespace

// Entries point into `rules`, so it has to stay at the same address for as long as the list is
// used.
void registerRuleProperties(sNetRuleMediator& rules, ZePropertyList& list) {
    constexpr u16 ro = RuleProp::FlagReadOnly;
    Registrar r(rules, list);
    r.add("mRequestSendSessionRule", RuleProp::TypeBool, &rules.mRequestSendSessionRule);
    r.add("mRequestSendPersonalRule", RuleProp::TypeBool, rules.mRequestSendPersonalRule, 0,
          sNetRuleMediator::kPlayerNum);
    r.add("mRequestSendAllPersonalRule", RuleProp::TypeBool, &rules.mRequestSendAllPersonalRule);
    r.add("mNetUniqueId", RuleProp::TypeU32, &rules.mNetUniqueId);
    r.add("mFoxMileage", RuleProp::TypeF32, &rules.mFoxMileage);
    r.add("mFoxGoal", RuleProp::TypeF32, &rules.mFoxGoal);
    r.add("mFoxLastValidPos", RuleProp::TypeVector3, &rules.mFoxLastValidPos);
    registerSessionRule(r, rules.mSessionRule);
    registerGameEnvironment(r, rules.mGameEnvironment);
    r.add("mMyRuleIndex", RuleProp::TypeS32, &rules.mMyRuleIndex, ro);
    // One page per player, in player number order; all share the title "Personal Rule", so only
    // their position tells them apart.
    for (u32 i = 0; i < sNetRuleMediator::kPlayerNum; ++i)
        registerPersonalRule(rules, list, r, rules.mPersonalRule[i]);
    r.group("XUID");
    for (u32 i = 0; i < sNetRuleMediator::kPlayerNum; ++i)
        r.add(kXuid[i], RuleProp::TypeU64, &rules.mXuid[i], ro);
    r.groupEnd();
    r.group("Personal Data Post Num");
    r.add("mPersonalOccupiedDataPostNum", RuleProp::TypeS32, rules.mPersonalOccupiedDataPostNum, ro,
          sNetRuleMediator::kPlayerNum);
    r.groupEnd();
    r.group("Team Data Post Num");
    r.add("mTeamOccupiedDataPostNum", RuleProp::TypeS32, rules.mTeamOccupiedDataPostNum, ro,
          sNetRuleMediator::kTeamNum);
    r.groupEnd();
    r.group("Active Member Num");
    r.add("mActiveMemberNum", RuleProp::TypeS32, rules.mActiveMemberNum, ro, sNetRuleMediator::kTeamNum);
    r.groupEnd();
    r.group("Initial Equipment Bomb.");
    r.add("mBombKind", RuleProp::TypeU8, rules.mBombKind, ro, sNetRuleMediator::kPlayerNum);
    r.groupEnd();
}
