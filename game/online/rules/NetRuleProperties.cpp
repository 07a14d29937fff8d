#include "NetRuleProperties.h"

#include "ZeProperty.h"
#include "sNetRuleMediator.h"

#include <cstdio>

namespace {

using P = ZeProperty;
constexpr u32 kPlayerNum = sNetRuleMediator::kPlayerNum;

/// The names of one array's entries, "name[0]" onwards, built once.
struct IndexedNames {
    static constexpr u32 kLength = 32;
    char mName[kPlayerNum][kLength] = {};
    explicit IndexedNames(const char* base) {
        for (u32 i = 0; i < kPlayerNum; ++i)
            std::snprintf(mName[i], kLength, "%s[%u]", base, i);
    }
    const char* operator[](u32 i) const { return mName[i]; }
};

const IndexedNames kResultPoint("resultPoint");
const IndexedNames kPersonalRanking("personalRanking");
const IndexedNames kDataPostSide("dataPostSide");
const IndexedNames kKillCountEnemy("killCountEnemy");
const IndexedNames kDieCountPerson("dieCountPerson");
const IndexedNames kGhEggTimer("ghEggTimer");
const IndexedNames kKillCountHeadShot("killCountHeadShot");
const IndexedNames kKillCountVS("killCountVS");
const IndexedNames kDataPostBootCount("dataPostBootCount");
const IndexedNames kKillContinuousMax("killCountinuousMax");
const IndexedNames kKillCountBuddy("killCountBuddy");
const IndexedNames kXuid("mXuid");
constexpr const char* kTeamRanking[sNetRuleMediator::kTeamNum] = {
    "teamRanking[TEAM_RED]", "teamRanking[TEAM_BLUE]", "teamRanking[TEAM_GREEN]", "teamRanking[TEAM_YELLOW]"};
constexpr u32 kUnlistedDataPost = 11;

class Registrar {
public:
    Registrar(sNetRuleMediator& owner, ZePropertyList& list) : mOwner(owner), mList(list) {}

    void add(const char* name, u16 type, void* address, u16 flags = 0, u32 count = 0) {
        mList.add(P(name, type, u16(flags | (count ? P::FlagArray : 0)), &mOwner, address, count));
    }
    void group(const char* name) { mList.add(P(name, P::TypeGroup, 0, &mOwner)); }
    void groupEnd() { mList.add(P("", P::TypeGroupEnd, P::FlagNoWrite, &mOwner)); }
    /// A group of one entry per player.
    template <typename T>
    void perPlayer(const char* name, const IndexedNames& names, u16 type, T (&values)[kPlayerNum]) {
        group(name);
        for (u32 i = 0; i < kPlayerNum; ++i)
            add(names[i], type, &values[i]);
        groupEnd();
    }

private:
    sNetRuleMediator& mOwner;
    ZePropertyList& mList;
};

void registerSessionRule(Registrar& r, cSessionRule& s) {
    r.group("Session Rule");
    r.add("hostRandom", P::TypeU32, &s.hostRandom);
    r.add("gameRule", P::TypeU32, &s.gameRule);
    r.add("teamNum", P::TypeU8, &s.teamNum);
    r.add("maxMemberInTeam", P::TypeU8, &s.maxMemberInTeam);
    r.add("maxMinutes", P::TypeU32, &s.maxMinutes);
    r.add("groupMethod", P::TypeU32, &s.groupMethod);
    r.add("warPotentialGauge", P::TypeU8, &s.warPotentialGauge);
    r.add("startWeapon", P::TypeU32, &s.startWeapon);
    r.add("playStage", P::TypeU32, &s.playStage);
    r.add("objSetNo", P::TypeU32, &s.objSetNo);
    r.add("isRandomWeapon", P::TypeBool, &s.isRandomWeapon);
    r.add("isRandomStage", P::TypeBool, &s.isRandomStage);
    r.add("isRandomObjSetNo", P::TypeBool, &s.isRandomObjSetNo);
    r.add("isTeamAtckValid", P::TypeBool, &s.isTeamAtckValid);
    r.add("isHalfTimeBattle", P::TypeBool, &s.isHalfTimeBattle);
    r.add("isSuddenDeath", P::TypeBool, &s.isSuddenDeath);
    r.add("isRetry", P::TypeBool, &s.isRetry);
    r.add("isSecondBattle", P::TypeBool, &s.isSecondBattle);
    r.add("isGoldOnly", P::TypeBool, &s.isGoldOnly);
    r.add("openSlot", P::TypeU8, &s.openSlot);
    r.add("privateSlot", P::TypeU8, &s.privateSlot);
    r.add("foxTeam", P::TypeU32, &s.foxTeam);
    r.add("hostXuid", P::TypeU64, &s.hostXuid);
    r.add("teamMemberNum", P::TypeU8, s.teamMemberNum, 0, cSessionRule::kTeamNum);
    r.add("gameStartTimer", P::TypeS8, &s.gameStartTimer);
    r.groupEnd();
}

void registerGameEnvironment(Registrar& r, cGameEnvironment& e) {
    r.group("Game Environment");
    r.add("missionTimer", P::TypeF32, &e.missionTimer);
    r.add("schedulerFrame", P::TypeU32, &e.schedulerFrame);
    r.perPlayer("Rank Point Gain", kResultPoint, P::TypeS32, e.resultPoint);
    r.group("Team Ranking");
    for (u32 t = 0; t < cGameEnvironment::kTeamNum; ++t)
        r.add(kTeamRanking[t], P::TypeS8, &e.teamRanking[t]);
    r.groupEnd();
    r.perPlayer("Personal Ranking", kPersonalRanking, P::TypeS8, e.personalRanking);
    r.group("Data Post Side");
    for (u32 i = 0; i < kPlayerNum; ++i) {
        if (i != kUnlistedDataPost)
            r.add(kDataPostSide[i], P::TypeS8, &e.dataPostSide[i]);
    }
    r.groupEnd();
    r.perPlayer("Kill Count Enemy", kKillCountEnemy, P::TypeU8, e.killCountEnemy);
    r.perPlayer("Die Count Person", kDieCountPerson, P::TypeU8, e.dieCountPerson);
    r.perPlayer("ghEgg Timer", kGhEggTimer, P::TypeF32, e.ghEggTimer);
    r.perPlayer("kill Count HeadShot", kKillCountHeadShot, P::TypeU8, e.killCountHeadShot);
    r.perPlayer("kill Count VS", kKillCountVS, P::TypeU8, e.killCountVS);
    r.perPlayer("dataPost Boot Count", kDataPostBootCount, P::TypeU8, e.dataPostBootCount);
    r.perPlayer("kill Continuous Max", kKillContinuousMax, P::TypeU8, e.killCountinuousMax);
    r.perPlayer("kill Count Buddy", kKillCountBuddy, P::TypeU8, e.killCountBuddy);
    r.add("isGameFinished", P::TypeBool, &e.isGameFinished);
    r.add("isGameTimeOut", P::TypeBool, &e.isGameTimeOut);
    r.add("isSecondBattle", P::TypeBool, &e.isSecondBattle);
    r.groupEnd();
}

void registerPersonalRule(sNetRuleMediator& owner, ZePropertyList& list, Registrar& r, cPersonalRule& p) {
    constexpr u16 ro = P::FlagReadOnly;
    list.add(P("Personal Rule", P::TypePageBegin, 0, &owner));
    r.add("isValid", P::TypeBool, &p.isValid, ro);
    r.add("isJoinedAtStart", P::TypeBool, &p.isJoinedAtStart, ro);
    r.add("isInvited", P::TypeBool, &p.isInvited, ro);
    r.add("isHeadsetPresent", P::TypeBool, &p.isHeadsetPresent, ro);
    r.add("id", P::TypeU8, &p.id, ro);
    r.add("modelNo", P::TypeU8, &p.modelNo);
    r.add("patternNo", P::TypeU8, &p.patternNo);
    r.add("teamKind", P::TypeU32, &p.teamKind);
    r.add("teamKindTemp", P::TypeU32, &p.teamKindTemp);
    r.add("skarrowRank", P::TypeU32, &p.skarrowRank);
    r.add("skarrowRankPoint", P::TypeS32, &p.skarrowRankPoint, ro);
    r.add("countryFlagNo", P::TypeU8, &p.countryFlagNo, ro);
    r.add("voiceEffectType", P::TypeS8, &p.voiceEffectType, ro);
    r.add("plInstanceNum", P::TypeU8, &p.plInstanceNum, ro);
    r.add("lobbyProcess", P::TypeU32, &p.lobbyProcess);
    list.add(P("", P::TypePageEnd, 0, &owner));
}

}  // namespace

void registerRuleProperties(sNetRuleMediator& rules, ZePropertyList& list) {
    constexpr u16 ro = P::FlagReadOnly;
    Registrar r(rules, list);
    r.add("mRequestSendSessionRule", P::TypeBool, &rules.mRequestSendSessionRule);
    r.add("mRequestSendPersonalRule", P::TypeBool, rules.mRequestSendPersonalRule, 0, kPlayerNum);
    r.add("mRequestSendAllPersonalRule", P::TypeBool, &rules.mRequestSendAllPersonalRule);
    r.add("mNetUniqueId", P::TypeU32, &rules.mNetUniqueId);
    r.add("mFoxMileage", P::TypeF32, &rules.mFoxMileage);
    r.add("mFoxGoal", P::TypeF32, &rules.mFoxGoal);
    r.add("mFoxLastValidPos", P::TypeVector3, &rules.mFoxLastValidPos);
    registerSessionRule(r, rules.mSessionRule);
    registerGameEnvironment(r, rules.mGameEnvironment);
    r.add("mMyRuleIndex", P::TypeS32, &rules.mMyRuleIndex, ro);
    for (u32 i = 0; i < kPlayerNum; ++i)
        registerPersonalRule(rules, list, r, rules.mPersonalRule[i]);
    r.group("XUID");
    for (u32 i = 0; i < kPlayerNum; ++i)
        r.add(kXuid[i], P::TypeU64, &rules.mXuid[i], ro);
    r.groupEnd();
    r.group("Personal Data Post Num");
    r.add("mPersonalOccupiedDataPostNum", P::TypeS32, rules.mPersonalOccupiedDataPostNum, ro, kPlayerNum);
    r.groupEnd();
    r.group("Team Data Post Num");
    r.add("mTeamOccupiedDataPostNum", P::TypeS32, rules.mTeamOccupiedDataPostNum, ro,
          sNetRuleMediator::kTeamNum);
    r.groupEnd();
    r.group("Active Member Num");
    r.add("mActiveMemberNum", P::TypeS32, rules.mActiveMemberNum, ro, sNetRuleMediator::kTeamNum);
    r.groupEnd();
    r.group("Initial Equipment Bomb.");
    r.add("mBombKind", P::TypeU8, rules.mBombKind, ro, kPlayerNum);
    r.groupEnd();
}
