#include "NetRuleProperties.h"

#include "ZeProperty.h"
#include "sNetRuleMediator.h"

#include <cstdio>

namespace {

using NetRulePropertiesP = ZeProperty;
constexpr u32 kNetRulePropertiesPlayerNum = sNetRuleMediator::kPlayerNum;

/// The names of one array's entries, "name[0]" onwards, built once.
struct IndexedNames {
    static constexpr u32 kLength = 32;
    char mName[kNetRulePropertiesPlayerNum][kLength] = {};
    explicit IndexedNames(const char* base) {
        for (u32 i = 0; i < kNetRulePropertiesPlayerNum; ++i)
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
        mList.add(NetRulePropertiesP(name, type, u16(flags | (count ? NetRulePropertiesP::FlagArray : 0)),
                                     &mOwner, address, count));
    }
    void group(const char* name) {
        mList.add(NetRulePropertiesP(name, NetRulePropertiesP::TypeGroup, 0, &mOwner));
    }
    void groupEnd() {
        mList.add(NetRulePropertiesP("", NetRulePropertiesP::TypeGroupEnd, NetRulePropertiesP::FlagNoWrite,
                                     &mOwner));
    }
    /// A group of one entry per player.
    template <typename T>
    void perPlayer(const char* name, const IndexedNames& names, u16 type,
                   T (&values)[kNetRulePropertiesPlayerNum]) {
        group(name);
        for (u32 i = 0; i < kNetRulePropertiesPlayerNum; ++i)
            add(names[i], type, &values[i]);
        groupEnd();
    }

private:
    sNetRuleMediator& mOwner;
    ZePropertyList& mList;
};

void registerSessionRule(Registrar& r, cSessionRule& s) {
    r.group("Session Rule");
    r.add("hostRandom", NetRulePropertiesP::TypeU32, &s.hostRandom);
    r.add("gameRule", NetRulePropertiesP::TypeU32, &s.gameRule);
    r.add("teamNum", NetRulePropertiesP::TypeU8, &s.teamNum);
    r.add("maxMemberInTeam", NetRulePropertiesP::TypeU8, &s.maxMemberInTeam);
    r.add("maxMinutes", NetRulePropertiesP::TypeU32, &s.maxMinutes);
    r.add("groupMethod", NetRulePropertiesP::TypeU32, &s.groupMethod);
    r.add("warPotentialGauge", NetRulePropertiesP::TypeU8, &s.warPotentialGauge);
    r.add("startWeapon", NetRulePropertiesP::TypeU32, &s.startWeapon);
    r.add("playStage", NetRulePropertiesP::TypeU32, &s.playStage);
    r.add("objSetNo", NetRulePropertiesP::TypeU32, &s.objSetNo);
    r.add("isRandomWeapon", NetRulePropertiesP::TypeBool, &s.isRandomWeapon);
    r.add("isRandomStage", NetRulePropertiesP::TypeBool, &s.isRandomStage);
    r.add("isRandomObjSetNo", NetRulePropertiesP::TypeBool, &s.isRandomObjSetNo);
    r.add("isTeamAtckValid", NetRulePropertiesP::TypeBool, &s.isTeamAtckValid);
    r.add("isHalfTimeBattle", NetRulePropertiesP::TypeBool, &s.isHalfTimeBattle);
    r.add("isSuddenDeath", NetRulePropertiesP::TypeBool, &s.isSuddenDeath);
    r.add("isRetry", NetRulePropertiesP::TypeBool, &s.isRetry);
    r.add("isSecondBattle", NetRulePropertiesP::TypeBool, &s.isSecondBattle);
    r.add("isGoldOnly", NetRulePropertiesP::TypeBool, &s.isGoldOnly);
    r.add("openSlot", NetRulePropertiesP::TypeU8, &s.openSlot);
    r.add("privateSlot", NetRulePropertiesP::TypeU8, &s.privateSlot);
    r.add("foxTeam", NetRulePropertiesP::TypeU32, &s.foxTeam);
    r.add("hostXuid", NetRulePropertiesP::TypeU64, &s.hostXuid);
    r.add("teamMemberNum", NetRulePropertiesP::TypeU8, s.teamMemberNum, 0, cSessionRule::kTeamNum);
    r.add("gameStartTimer", NetRulePropertiesP::TypeS8, &s.gameStartTimer);
    r.groupEnd();
}

void registerGameEnvironment(Registrar& r, cGameEnvironment& e) {
    r.group("Game Environment");
    r.add("missionTimer", NetRulePropertiesP::TypeF32, &e.missionTimer);
    r.add("schedulerFrame", NetRulePropertiesP::TypeU32, &e.schedulerFrame);
    r.perPlayer("Rank Point Gain", kResultPoint, NetRulePropertiesP::TypeS32, e.resultPoint);
    r.group("Team Ranking");
    for (u32 t = 0; t < cGameEnvironment::kTeamNum; ++t)
        r.add(kTeamRanking[t], NetRulePropertiesP::TypeS8, &e.teamRanking[t]);
    r.groupEnd();
    r.perPlayer("Personal Ranking", kPersonalRanking, NetRulePropertiesP::TypeS8, e.personalRanking);
    r.group("Data Post Side");
    for (u32 i = 0; i < kNetRulePropertiesPlayerNum; ++i) {
        if (i != kUnlistedDataPost)
            r.add(kDataPostSide[i], NetRulePropertiesP::TypeS8, &e.dataPostSide[i]);
    }
    r.groupEnd();
    r.perPlayer("Kill Count Enemy", kKillCountEnemy, NetRulePropertiesP::TypeU8, e.killCountEnemy);
    r.perPlayer("Die Count Person", kDieCountPerson, NetRulePropertiesP::TypeU8, e.dieCountPerson);
    r.perPlayer("ghEgg Timer", kGhEggTimer, NetRulePropertiesP::TypeF32, e.ghEggTimer);
    r.perPlayer("kill Count HeadShot", kKillCountHeadShot, NetRulePropertiesP::TypeU8, e.killCountHeadShot);
    r.perPlayer("kill Count VS", kKillCountVS, NetRulePropertiesP::TypeU8, e.killCountVS);
    r.perPlayer("dataPost Boot Count", kDataPostBootCount, NetRulePropertiesP::TypeU8, e.dataPostBootCount);
    r.perPlayer("kill Continuous Max", kKillContinuousMax, NetRulePropertiesP::TypeU8, e.killCountinuousMax);
    r.perPlayer("kill Count Buddy", kKillCountBuddy, NetRulePropertiesP::TypeU8, e.killCountBuddy);
    r.add("isGameFinished", NetRulePropertiesP::TypeBool, &e.isGameFinished);
    r.add("isGameTimeOut", NetRulePropertiesP::TypeBool, &e.isGameTimeOut);
    r.add("isSecondBattle", NetRulePropertiesP::TypeBool, &e.isSecondBattle);
    r.groupEnd();
}

void registerPersonalRule(sNetRuleMediator& owner, ZePropertyList& list, Registrar& r, cPersonalRule& p) {
    constexpr u16 ro = NetRulePropertiesP::FlagReadOnly;
    list.add(NetRulePropertiesP("Personal Rule", NetRulePropertiesP::TypePageBegin, 0, &owner));
    r.add("isValid", NetRulePropertiesP::TypeBool, &p.isValid, ro);
    r.add("isJoinedAtStart", NetRulePropertiesP::TypeBool, &p.isJoinedAtStart, ro);
    r.add("isInvited", NetRulePropertiesP::TypeBool, &p.isInvited, ro);
    r.add("isHeadsetPresent", NetRulePropertiesP::TypeBool, &p.isHeadsetPresent, ro);
    r.add("id", NetRulePropertiesP::TypeU8, &p.id, ro);
    r.add("modelNo", NetRulePropertiesP::TypeU8, &p.modelNo);
    r.add("patternNo", NetRulePropertiesP::TypeU8, &p.patternNo);
    r.add("teamKind", NetRulePropertiesP::TypeU32, &p.teamKind);
    r.add("teamKindTemp", NetRulePropertiesP::TypeU32, &p.teamKindTemp);
    r.add("skarrowRank", NetRulePropertiesP::TypeU32, &p.skarrowRank);
    r.add("skarrowRankPoint", NetRulePropertiesP::TypeS32, &p.skarrowRankPoint, ro);
    r.add("countryFlagNo", NetRulePropertiesP::TypeU8, &p.countryFlagNo, ro);
    r.add("voiceEffectType", NetRulePropertiesP::TypeS8, &p.voiceEffectType, ro);
    r.add("plInstanceNum", NetRulePropertiesP::TypeU8, &p.plInstanceNum, ro);
    r.add("lobbyProcess", NetRulePropertiesP::TypeU32, &p.lobbyProcess);
    list.add(NetRulePropertiesP("", NetRulePropertiesP::TypePageEnd, 0, &owner));
}

}  // namespace

void registerRuleProperties(sNetRuleMediator& rules, ZePropertyList& list) {
    constexpr u16 ro = NetRulePropertiesP::FlagReadOnly;
    Registrar r(rules, list);
    r.add("mRequestSendSessionRule", NetRulePropertiesP::TypeBool, &rules.mRequestSendSessionRule);
    r.add("mRequestSendPersonalRule", NetRulePropertiesP::TypeBool, rules.mRequestSendPersonalRule, 0,
          kNetRulePropertiesPlayerNum);
    r.add("mRequestSendAllPersonalRule", NetRulePropertiesP::TypeBool, &rules.mRequestSendAllPersonalRule);
    r.add("mNetUniqueId", NetRulePropertiesP::TypeU32, &rules.mNetUniqueId);
    r.add("mFoxMileage", NetRulePropertiesP::TypeF32, &rules.mFoxMileage);
    r.add("mFoxGoal", NetRulePropertiesP::TypeF32, &rules.mFoxGoal);
    r.add("mFoxLastValidPos", NetRulePropertiesP::TypeVector3, &rules.mFoxLastValidPos);
    registerSessionRule(r, rules.mSessionRule);
    registerGameEnvironment(r, rules.mGameEnvironment);
    r.add("mMyRuleIndex", NetRulePropertiesP::TypeS32, &rules.mMyRuleIndex, ro);
    for (u32 i = 0; i < kNetRulePropertiesPlayerNum; ++i)
        registerPersonalRule(rules, list, r, rules.mPersonalRule[i]);
    r.group("XUID");
    for (u32 i = 0; i < kNetRulePropertiesPlayerNum; ++i)
        r.add(kXuid[i], NetRulePropertiesP::TypeU64, &rules.mXuid[i], ro);
    r.groupEnd();
    r.group("Personal Data Post Num");
    r.add("mPersonalOccupiedDataPostNum", NetRulePropertiesP::TypeS32, rules.mPersonalOccupiedDataPostNum, ro,
          kNetRulePropertiesPlayerNum);
    r.groupEnd();
    r.group("Team Data Post Num");
    r.add("mTeamOccupiedDataPostNum", NetRulePropertiesP::TypeS32, rules.mTeamOccupiedDataPostNum, ro,
          sNetRuleMediator::kTeamNum);
    r.groupEnd();
    r.group("Active Member Num");
    r.add("mActiveMemberNum", NetRulePropertiesP::TypeS32, rules.mActiveMemberNum, ro,
          sNetRuleMediator::kTeamNum);
    r.groupEnd();
    r.group("Initial Equipment Bomb.");
    r.add("mBombKind", NetRulePropertiesP::TypeU8, rules.mBombKind, ro, kNetRulePropertiesPlayerNum);
    r.groupEnd();
}
