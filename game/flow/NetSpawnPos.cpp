#include "NetSpawnPos.h"
#include "GameShared.h"
#include "OnlineShared.h"

#include "cGameAreas.h"
#include "cGameMission.h"
#include "cPlayer.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sVelderMain.h"

namespace {

constexpr u32 kHumanTable = 0;
constexpr u32 kMechTable = 1;
constexpr u32 kObjectTable = 3;
constexpr u32 kSpawnWeaponTable = 4;
constexpr s32 kSlotKind = 1;
constexpr s32 kTeamKind = 20;
constexpr s32 kMarkTeamKind = 30;
constexpr s32 kFreeKind = 40;

/// The current stage's object-set data through the running mission.
const rObjSet* currentObjSet() {
    const cGameMission* mission = cGameMission::getRunning();
    return mission ? mission->getObjSet() : nullptr;
}

u32 spawnIndex() {
    const s32 index = online::myIndex();
    return index < 0 ? 0 : u32(index);
}

/// Record `index` of `table`, or null past it.
const rObjSet::Record* recordAt(const rObjSet& set, u32 table, u32 index) {
    const u32 size = rObjSet::kRecordSize[table];
    const ZeByteSpan bytes = set.getTable(table).sub(index * size, size);
    return bytes.empty() ? nullptr : reinterpret_cast<const rObjSet::Record*>(bytes.data());
}

u32 tableCount(const rObjSet& set, u32 table) {
    return set.getTable(table).size() / rObjSet::kRecordSize[table];
}

ZeVector3 recordPosition(const rObjSet::Record& record) {
    return {record.mPosition[0], record.mPosition[1], record.mPosition[2]};
}

/// The `n`-th record of `table` whose key is `key`, or null.
const rObjSet::Record* nthWithKey(const rObjSet& set, u32 table, s32 key, u32 n) {
    for (u32 i = 0, seen = 0; i < tableCount(set, table); ++i) {
        const rObjSet::Record* record = recordAt(set, table, i);
        if (record->mGroupNo == key && seen++ == n)
            return record;
    }
    return nullptr;
}

/// The sum of the distances from `position` to every player's character.
f32 distanceToPlayers(const ZeVector3& position) {
    const cGameAreas* areas = cGameAreas::getInstance();
    return areas ? areas->sumPlayerDistances(position) : 0.0f;
}

/// Among the records of `table` (with `key`, or all for a negative key) the one farthest from the players.
const rObjSet::Record* farthest(const rObjSet& set, u32 table, s32 key) {
    const rObjSet::Record* best = nullptr;
    f32 bestSum = 0.0f;
    for (u32 i = 0; i < tableCount(set, table); ++i) {
        const rObjSet::Record* record = recordAt(set, table, i);
        if (key >= 0 && record->mGroupNo != key)
            continue;
        const f32 sum = distanceToPlayers(recordPosition(*record));
        if (!best || sum > bestSum) {
            best = record;
            bestSum = sum;
        }
    }
    return best;
}

/// `record`'s position with rand() mod `offset` added to x and to z.
ZeVector3 withOffset(const rObjSet::Record& record, u32 offset) {
    ZeVector3 position = recordPosition(record);
    position.x += f32(sVelderMain::drawRandom() % offset);
    position.z += f32(sVelderMain::drawRandom() % offset);
    return position;
}

/// The mech and stage-object pickers: the entries of key 1, else those of key 0.
const rObjSet::Record* pickKeyed(ZeVector3& out, u32 mode, u32 table, u32 offset) {
    const rObjSet* set = currentObjSet();
    if (!set || !sNetwork::isOnlinePlay() || mode > 4)
        return nullptr;
    const s32 key = set->countEntries(table, 1) ? 1 : 0;
    const u32 count = set->countEntries(table, key);
    if (count == 0)
        return nullptr;
    const rObjSet::Record* record = mode == 1
                                        ? farthest(*set, table, key)
                                        : nthWithKey(*set, table, key, sVelderMain::drawRandom() % count);
    if (record)
        out = withOffset(*record, offset);
    return record;
}

/// The second battle's team of `team` for `teamNum` teams.
s32 secondBattleTeam(s32 team, s32 teamNum) {
    switch (teamNum) {
    case 2:
        return team == 0 ? 1 : team == 1 ? 0 : team;
    case 3:
        return team >= 0 && team < 3 ? (team + 1) % 3 : team;
    case 4:
        return team >= 0 && team < 4 ? team ^ 1 : team;
    default:
        return team;
    }
}

}  // namespace

s32 getNetStartKind(bool respawn) {
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    const u32 own = spawnIndex();
    const s32 free = respawn ? kFreeKind : s32(own) + 1;
    if (!rules)
        return kSlotKind;
    s32 team = rules->getTeamKind(own);
    if (team < 0 || team >= s32(sNetRuleMediator::kTeamNum))
        team = 0;
    if (rules->mSessionRule.isSecondBattle)
        team = secondBattleTeam(team, rules->mSessionRule.teamNum);
    switch (rules->mSessionRule.gameRule) {
    case kRulePersonalWarPotential:
    case kRulePersonalEggKeep:
        return free;
    case kRuleFox:
        return rules->isFoxTeamPlayer(own) ? free : kTeamKind + team;
    case kRuleLeaderMech:
        return (rules->getPersonalRule(own).isLeader ? kMarkTeamKind : kTeamKind) + team;
    case kRuleFoxCreature:
        return rules->isFoxRule7Player(own) ? free : kTeamKind + team;
    default:
        return rules->mSessionRule.gameRule >= 0 && rules->mSessionRule.gameRule < kGameRuleNum
                   ? kTeamKind + team
                   : kSlotKind;
    }
}

// The online start of this machine's player among the object set's start records of its team or rule
// (any player's start when it has none). Mode 1 takes the one farthest from the players; otherwise the
// first start of a team game goes by player index and a respawn or free-for-all draws at random.
void placeNetPlayer(u32 mode, bool respawn) {
    const rObjSet* set = currentObjSet();
    if (!set || set->getHmSetNum() == 0 || mode > 4)
        return;
    s32 kind = getNetStartKind(respawn);
    u32 count = set->countEntries(kHumanTable, kind);
    if (count == 0) {
        kind = kSlotKind;
        count = set->countEntries(kHumanTable, kind);
        if (count == 0)
            return;
    }
    const u32 own = spawnIndex();
    const rObjSet::Record* record = nullptr;
    if (mode == 1) {
        record = farthest(*set, kHumanTable, kind);
    } else {
        const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
        const s32 rule = rules ? rules->mSessionRule.gameRule : kGameRuleNum;
        bool byIndex = !respawn;
        if (isFreeForAllRule(rule) || rule < 0 || rule >= kGameRuleNum)
            byIndex = false;
        else if (rule == kRuleFoxCreature)
            byIndex = byIndex && !rules->isFoxRule7Player(own);
        else if (rule == kRuleFox)
            byIndex = byIndex && !rules->isFoxTeamPlayer(own);
        const u32 k = byIndex ? own : sVelderMain::drawRandom();
        record = nthWithKey(*set, kHumanTable, kind, k % count);
    }
    if (!record)
        return;
    const ZeVector3 rotation(record->mAngle[0] * kDegree, record->mAngle[1] * kDegree,
                             record->mAngle[2] * kDegree);
    cPlayer::setStartPos(recordPosition(*record), rotation, s32(own));
}

// Modes 0 and 1: a weapon's spawn point, random or farthest from the players; modes 2 to 4 a start of
// kind 50, 51 or 52 at random (modes 3 and 4 swap their kinds in the second battle).
const rObjSet::Record* pickNetSpawnPos(ZeVector3& out, u32 mode) {
    const rObjSet* set = currentObjSet();
    if (!set || !sNetwork::isOnlinePlay() || mode > 4)
        return nullptr;
    if (mode <= 1) {
        const u32 count = set->getWpSetNum();
        if (count == 0)
            return nullptr;
        const rObjSet::Record* record =
            mode == 1 ? farthest(*set, kSpawnWeaponTable, -1)
                      : recordAt(*set, kSpawnWeaponTable, sVelderMain::drawRandom() % count);
        if (record)
            out = withOffset(*record, 107);
        return record;
    }
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    const bool second = rules && rules->mSessionRule.isSecondBattle;
    const s32 kind = mode == 2 ? 50 : (mode == 3) != second ? 51 : 52;
    const u32 count = set->countEntries(kHumanTable, kind);
    if (count == 0)
        return nullptr;
    u32 first = 0;
    while (first < tableCount(*set, kHumanTable) && recordAt(*set, kHumanTable, first)->mGroupNo != kind)
        ++first;
    const rObjSet::Record* record = recordAt(*set, kHumanTable, first + sVelderMain::drawRandom() % count);
    if (record)
        out = recordPosition(*record);
    return record;
}

const rObjSet::Record* pickNetMechSpawnPos(ZeVector3& out, u32 mode) {
    return pickKeyed(out, mode, kMechTable, 200);
}

const rObjSet::Record* pickNetObjSpawnPos(ZeVector3& out, u32 mode) {
    return pickKeyed(out, mode, kObjectTable, 100);
}
