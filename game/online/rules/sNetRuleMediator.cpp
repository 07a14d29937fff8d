/*
 * Keeps the match's rules in step between the machines and answers questions about teams, weapons,
 * bombs and ranks. Callers change the rule blocks and raise request flags; move() turns the flags
 * into messages, then handles what appendReceived() queued. The host writes its scores from the
 * game info into the environment block, and a receiver copies that block and writes the scores
 * into its own game info. How the block's value table is read depends on the session's game rule,
 * so both sides need the same session rule first.
 */
#include "sNetRuleMediator.h"

#include "NetRuleProperties.h"
#include "OnlineShared.h"
#include "ZeProperty.h"
#include "cGameMatch.h"
#include "cPlayer.h"
#include "sInfoManager.h"
#include "sItemManager.h"
#include "sVelderNetwork.h"
#include "vdNet.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

ZE_CLASS_DEFINE(sNetRuleMediator, cSystem, System)

sNetRuleMediator* sNetRuleMediator::spInstance = nullptr;

bool cGameMatch::getSession(Session& out) {
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    // Without a mediator `out` is left untouched.
    if (!rules)
        return false;
    out = {rules->mSessionRule.gameRule, rules->mSessionRule.foxTeam, rules->mSessionRule.playStage,
           rules->mFoxGoal};
    return true;
}

cGameMatch::Player cGameMatch::getPlayer(u32 index) {
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    if (!rules)
        return {};
    // getPersonalRule() wraps the index, so 16 reads player 0 and nothing is read past the
    // records.
    const cPersonalRule rule = rules->getPersonalRule(index);
    return {rule.teamKind, rule.roleNo, rule.isLeader != 0};
}

namespace {

constexpr u32 kNetIdMask = 0x7FFFFFF;

constexpr u32 kBombTableSize = 12;
constexpr u8 kBombTable[kBombTableSize] = {0, 1, 4, 5, 4, 0, 1, 0, 4, 7, 8, 9};
constexpr s32 kRankMax = 199;

// The host sends frames of its clock, the receivers keep frames of theirs.
constexpr u32 kSendFrameBits = 0x3D08ABA3;  // 0.03336681
// The factors of the two functions cancel out: 1800 frames go out as about 1801.8 and come back as
// about 1800. A time written with one has to be read with the other.
f32 toWireFrames(f32 frames) { return frames * std::bit_cast<f32>(kSendFrameBits) * 30.0f; }
f32 fromWireFrames(f32 value) { return value * 0.033333335f * 29.9699f; }
/// A team's sum of its players' counts, within the 32-bit range.
s32 clampSum(s64 sum) { return s32(std::clamp<s64>(sum, INT32_MIN, INT32_MAX)); }

}  // namespace

sNetRuleMediator::sNetRuleMediator() {
    mIsMultiThread = 1;
    spInstance = this;
    reset();
}

sNetRuleMediator::~sNetRuleMediator() {
    // If another mediator has taken over the pointer since, destroying this one leaves it in
    // place.
    if (spInstance == this)
        spInstance = nullptr;
}

void sNetRuleMediator::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    registerRuleProperties(*this, list);
}

void sNetRuleMediator::reset() {
    cSystemLock guard(*this);
    mRequestSendSessionRule = mRequestSendAllPersonalRule = mRequestSendGameEnvironment = false;
    for (bool& request : mRequestSendPersonalRule)
        request = false;
    mFoxMileage = 0.0f;
    mMyRuleIndex = 0;
    mIsEnvReceived = 0;
    mReceived.clear();
    mNetUniqueId = 1;
    mSessionRule = cSessionRule();
    for (u32 i = 0; i < kPlayerNum; ++i) {
        mPersonalRule[i] = cPersonalRule();
        // takePersonalRule() on the receiving side picks the slot by this id, so it has to equal
        // the record's index.
        mPersonalRule[i].id = u8(i);
        mXuid[i] = 0;
        mPersonalOccupiedDataPostNum[i] = 0;
    }
    mGameEnvironment = cGameEnvironment();
    for (u32 t = 0; t < kTeamNum; ++t)
        mTeamOccupiedDataPostNum[t] = mActiveMemberNum[t] = 0;
    mFoxGoal = kFoxGoal;
    mFoxLastValidPos = ZeVector3();
}

// The sends asked for go out before this tick's received messages are handled; the counts come last, online
// only.
void sNetRuleMediator::move() {
    sNetwork* network = sNetwork::spInstance;
    // Refreshed ahead of the sends, because sendPersonalRule() compares the requested index with
    // it.
    mMyRuleIndex = network ? s32(network->getMyIndex()) : 0;
    const bool host = network && network->isHost();
    if (mRequestSendSessionRule) {
        // Cleared whether or not this machine is the host, so a request that cannot be served is
        // dropped and does not fire after a later change of host.
        mRequestSendSessionRule = false;
        if (host)
            sendRule(TypeSessionRule, &mSessionRule, sizeof(mSessionRule));
    }
    for (u32 i = 0; i < kPlayerNum; ++i) {
        if (!mRequestSendPersonalRule[i])
            continue;
        mRequestSendPersonalRule[i] = false;
        sendPersonalRule(i, host);
    }
    if (mRequestSendAllPersonalRule) {
        mRequestSendAllPersonalRule = false;
        for (u32 i = 0; i < kPlayerNum; ++i)
            sendPersonalRule(i, host);
    }
    if (mRequestSendGameEnvironment) {
        mRequestSendGameEnvironment = false;
        if (host)
            sendRule(TypeGameEnvironment, &mGameEnvironment, sizeof(mGameEnvironment));
    }
    for (u32 i = 0; i < mReceived.getNum(); ++i) {
        u8* message = mReceived.get(i);
        // Handled messages can still be in the list on a later move(); the process mark keeps them
        // from being applied twice.
        if (cNetGameMessage::getProcess(message) != cNetGameMessage::ProcessNew)
            continue;
        cNetGameMessage(message).setTaken();
        handleReceived(message, host);
        cNetGameMessage(message).setDone();
    }
    // Offline the data-post and member counts keep their last values.
    if (!network || !network->isOnlineMode())
        return;
    countDataPosts();
    countActiveMembers();
}

void sNetRuleMediator::sendRule(u32 type, const void* block, u32 size) {
    auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance);
    // With no such network the message is dropped; move() has already cleared the request.
    if (!network)
        return;
    // Zeroed so that the bytes behind a short block go out as 0. The block has to fit between
    // kBody and kSize, which is not checked here.
    u8 message[cNetGameMessage::kSize] = {};
    cNetGameMessage out(message);
    out.setU32(cNetGameMessage::OffHeader, cNetGameMessage::getSystemControl(type));
    {
        // The lock covers the copy alone and is released before the packet is handed to the
        // network.
        cSystemLock guard(*this);
        std::memcpy(message + cNetGameMessage::kBody, block, size);
    }
    network->sendPacket(message, true);
}

void sNetRuleMediator::sendPersonalRule(u32 index, bool host) {
    // The host may send any record, a client just its own; other requests end here without a
    // message.
    if (host || s32(index) == mMyRuleIndex)
        sendRule(TypePersonalRule, &mPersonalRule[index], sizeof(cPersonalRule));
}

void sNetRuleMediator::handleReceived(u8* message, bool host) {
    const u8* body = message + cNetGameMessage::kBody;
    switch (cNetGameMessage::getKind(message)) {
    case TypeSessionRule: {
        cSystemLock guard(*this);
        std::memcpy(&mSessionRule, body, sizeof(mSessionRule));
        break;
    }
    case TypePersonalRule:
        takePersonalRule(body, host);
        break;
    case TypeGameEnvironment:
        takeGameEnvironment(body);
        break;
    default:
        break;
    }
}

void sNetRuleMediator::takePersonalRule(const u8* body, bool host) {
    cPersonalRule record;
    // Copied into a local record first: the id must be checked before it selects a slot, and the
    // message bytes need not be aligned for the struct.
    std::memcpy(&record, body, sizeof(record));
    if (record.id >= kPlayerNum)
        return;
    cPersonalRule& local = mPersonalRule[record.id];
    cSystemLock guard(*this);
    // The test concerns the player the record describes. A record about a disconnected player is
    // not stored; it can only clear the joined-at-start flag, and only while the stored lobby
    // progress is 0.
    if (!vdNet::isPeerConnected(s32(record.id))) {
        if (local.lobbyProcess == 0)
            local.isJoinedAtStart = 0;
        return;
    }
    if (cPersonalRule::isTakenOver(local, record, host))
        local = record;
}

void sNetRuleMediator::takeGameEnvironment(const u8* body) {
    // Compared in the raw message, before anything is copied. After resetGameEnvironment(true) has
    // set the local mark to 1, a late message from the first battle carries 0 and is dropped
    // whole, leaving timer and scores alone.
    if (body[offsetof(cGameEnvironment, isSecondBattle)] != mGameEnvironment.isSecondBattle)
        return;
    {
        cSystemLock guard(*this);
        std::memcpy(&mGameEnvironment, body, sizeof(mGameEnvironment));
    }
    if (sInfoManager* info = sInfoManager::spInstance)
        info->setMissionTimer(fromWireFrames(mGameEnvironment.missionTimer));
    mFoxMileage = 0.0f;
    // Needs the block copied above, since it reads the value table from mGameEnvironment.
    applyRuleValues();
    // Set last, when the timer and the scores are already in the game info.
    mIsEnvReceived = 1;
}

void sNetRuleMediator::publishGameEnvironment(bool finished, u32 schedulerFrame, bool timeOut) {
    sInfoManager* info = sInfoManager::spInstance;
    {
        // This scope ends before publishRuleValues(), which locks the game info first and this
        // object second. Holding this lock across the call would reverse that order.
        cSystemLock guard(*this);
        mGameEnvironment.missionTimer = info ? toWireFrames(info->mGame.mSingleWork.mMissionTimer) : 0.0f;
        mGameEnvironment.schedulerFrame = schedulerFrame;
        // Has to be set before publishRuleValues(), which reads it to decide whether a leaver's
        // KFP count is still taken away.
        mGameEnvironment.isGameFinished = finished;
    }
    publishRuleValues();
    mGameEnvironment.isGameTimeOut = timeOut;
    const sNetwork* network = sNetwork::spInstance;
    // With fewer than two members there is nobody to send to; the block is still filled. The
    // message itself leaves in a later move().
    if (network && network->isHost() && vdNet::getMemberCount() >= 2)
        mRequestSendGameEnvironment = true;
}

// On the host: the rule's scores into the environment's value table (the team war potentials, each player's
// KFP points, or the egg times and counts; times in wire frames). A player who left under `kRuleKfp` gives up
// the count, and the team loses it, unless the match is over.
void sNetRuleMediator::publishRuleValues() {
    sInfoManager* info = sInfoManager::spInstance;
    if (!info)
        return;
    cInfoGame::NetWork& work = info->mGame.mNetWork;
    // One table serves each rule, whatever its name says: the team rules use the first 4 entries,
    // the player rules 16. applyRuleValues() must use the same meaning for each rule as this
    // switch.
    f32* value = mGameEnvironment.ghEggTimer;
    cSystemLock infoGuard(*info);
    cSystemLock guard(*this);
    switch (mSessionRule.gameRule) {
    case kRuleTeamWarPotential:
    case kRuleLeaderMech:
        for (u32 t = 0; t < kTeamNum; ++t)
            value[t] = f32(std::max(work.warPotentialTeam[t], 0));
        break;
    case kRuleKfp:
        for (u32 i = 0; i < kPlayerNum; ++i) {
            if (cPlayer::isSlotActive(i)) {
                value[i] = f32(std::max(work.kfpCountPersonal[i], 0));
                continue;
            }
            // Once the match is finished a leaver's count and table value stay as they are. A
            // count of 0 needs no work, which also makes the deduction below happen once per
            // leaver.
            if (mGameEnvironment.isGameFinished || work.kfpCountPersonal[i] <= 0)
                continue;
            const s32 team = mPersonalRule[i].teamKind;
            // A team of 40 whose leaver held 12 drops to 28, and never below 0. A teamKind outside
            // 0 to 3 belongs to no team, so just the personal count goes.
            if (team >= 0 && u32(team) < kTeamNum)
                work.kfpCountTeam[team] = std::max(work.kfpCountTeam[team] - work.kfpCountPersonal[i], 0);
            work.kfpCountPersonal[i] = 0;
            value[i] = 0.0f;
        }
        break;
    case kRuleTeamEggPost:
    case kRuleTeamEggKeep:
        for (u32 t = 0; t < kTeamNum; ++t)
            value[t] = toWireFrames(info->mGame.mTeamKeepTime[t]);
        break;
    case kRuleEggCarry:
        for (u32 i = 0; i < kPlayerNum; ++i)
            value[i] = f32(work.GHEggCarryNumPerson[i]);
        break;
    case kRulePersonalEggKeep:
        for (u32 i = 0; i < kPlayerNum; ++i)
            value[i] = toWireFrames(work.GHEggKeepTime[i]);
        break;
    default:
        break;
    }
}

// On a client: the host's value table into the game info, with the team sums of the counts for teams with
// active members. The values are truncated within the 32-bit range, whatever the block holds.
void sNetRuleMediator::applyRuleValues() {
    sInfoManager* info = sInfoManager::spInstance;
    if (!info)
        return;
    const f32* value = mGameEnvironment.ghEggTimer;
    switch (mSessionRule.gameRule) {
    case kRuleTeamWarPotential:
    case kRuleLeaderMech:
        for (u32 t = 0; t < kTeamNum; ++t)
            info->setTeamWarPotential(t, std::max(online::truncateToS32(value[t]), 0));
        break;
    case kRuleKfp: {
        // Summed in 64 bits because 16 counts near the 32-bit limit would overflow an s32;
        // clampSum() brings the total back into range.
        s64 sum[kTeamNum] = {};
        for (u32 i = 0; i < kPlayerNum; ++i) {
            if (!cPlayer::isSlotActive(i))
                continue;
            const s32 count = online::truncateToS32(value[i]);
            info->setPlayerKfpCount(i, count);
            const s32 team = mPersonalRule[i].teamKind;
            if (team >= 0 && u32(team) < kTeamNum)
                sum[team] += count;
        }
        for (u32 t = 0; t < kTeamNum; ++t) {
            // These member counts come from an earlier move(), as countActiveMembers() runs after
            // the received messages. A team with no active member keeps the total it had.
            if (mActiveMemberNum[t] > 0)
                info->setTeamKfpCount(t, clampSum(sum[t]));
        }
        break;
    }
    case kRuleTeamEggPost:
    case kRuleTeamEggKeep:
        for (u32 t = 0; t < kTeamNum; ++t)
            info->setTeamKeepTime(t, fromWireFrames(value[t]));
        break;
    case kRuleEggCarry: {
        s64 sum[kTeamNum] = {};
        for (u32 i = 0; i < kPlayerNum; ++i) {
            // Unlike the KFP case this goes by the joined-at-start flag and not by the slot's
            // activity, so a player whose slot is no longer active still counts for the team while
            // the flag is set.
            if (!mPersonalRule[i].isJoinedAtStart)
                continue;
            const s32 count = online::truncateToS32(value[i]);
            info->setPlayerCarryCount(i, count);
            const s32 team = mPersonalRule[i].teamKind;
            if (team >= 0 && u32(team) < kTeamNum)
                sum[team] += count;
        }
        // The team totals are written straight into the game info's array here, not through a set
        // call, and the lock covers these writes.
        cSystemLock infoGuard(*info);
        for (u32 t = 0; t < kTeamNum; ++t) {
            if (mActiveMemberNum[t] > 0)
                info->mGame.mNetWork.GHEggCarryNumTeam[t] = clampSum(sum[t]);
        }
        break;
    }
    case kRulePersonalEggKeep:
        for (u32 i = 0; i < kPlayerNum; ++i)
            info->setPlayerKeepTime(i, fromWireFrames(value[i]));
        break;
    default:
        break;
    }
}

void sNetRuleMediator::countDataPosts() {
    // Counted in locals and stored at the end, so the members do not drop to 0 and climb again
    // while the posts are walked. With no item manager all counts become 0.
    s32 personal[kPlayerNum] = {};
    s32 team[kTeamNum] = {};
    if (const sItemManager* items = sItemManager::spInstance) {
        for (u32 post = 0; post < items->getDataPostNum(); ++post) {
            const s32 owner = items->getDataPostOwner(post);
            // A post with a negative or out-of-range owner counts for nobody. One whose owner has
            // no team in 0 to 3 counts for the player alone.
            if (owner < 0 || u32(owner) >= kPlayerNum)
                continue;
            ++personal[owner];
            const s32 kind = mPersonalRule[owner].teamKind;
            if (kind >= 0 && u32(kind) < kTeamNum)
                ++team[kind];
        }
    }
    for (u32 i = 0; i < kPlayerNum; ++i)
        mPersonalOccupiedDataPostNum[i] = personal[i];
    for (u32 t = 0; t < kTeamNum; ++t)
        mTeamOccupiedDataPostNum[t] = team[t];
}

void sNetRuleMediator::countActiveMembers() {
    s32 active[kTeamNum] = {};
    for (u32 i = 0; i < kPlayerNum; ++i) {
        const s32 team = mPersonalRule[i].teamKind;
        // A player counts only with both an active slot and a team in 0 to 3. applyRuleValues()
        // relies on the result to skip empty teams.
        if (cPlayer::isSlotActive(i) && team >= 0 && u32(team) < kTeamNum)
            ++active[team];
    }
    for (u32 t = 0; t < kTeamNum; ++t)
        mActiveMemberNum[t] = active[t];
}

u32 sNetRuleMediator::setPersonalRule(const cPersonalRule& rule, u32 index) {
    cSystemLock guard(*this);
    if (index < kPlayerNum)
        mPersonalRule[index] = rule;
    // Returned even when nothing was copied, so the result does not tell whether the record was
    // stored.
    return index;
}

void sNetRuleMediator::setSessionRule(const cSessionRule& rule) {
    cSystemLock guard(*this);
    mSessionRule = rule;
}

bool sNetRuleMediator::setMyPersonalRule(const cPersonalRule& rule) {
    const sNetwork* network = sNetwork::spInstance;
    // Without a network the own player is number 0, and storePersonalRule() then applies the
    // host's test.
    return storePersonalRule(rule, network ? network->getMyIndex() : 0);
}

bool sNetRuleMediator::storePersonalRule(const cPersonalRule& rule, u32 index) {
    if (index >= kPlayerNum)
        return false;
    const sNetwork* network = sNetwork::spInstance;
    const bool host = !network || network->isHost();
    cSystemLock guard(*this);
    cPersonalRule& stored = mPersonalRule[index];
    // With a stored progress of 2, the host takes 2 or 3 and refuses 1, while a client takes 2
    // alone. An outdated record thus cannot pull a player back on the host.
    if (host ? rule.lobbyProcess < stored.lobbyProcess : rule.lobbyProcess != stored.lobbyProcess)
        return false;
    stored = rule;
    return true;
}

u32 sNetRuleMediator::allocNetUniqueId(u32 kind, u32 count) {
    cSystemLock guard(*this);
    // The caller gets the block's first id, and the counter moves past the whole block: from 1
    // with a count of 3 it goes to 4.
    const u32 first = mNetUniqueId;
    // The counter runs through 1 .. 0x7FFFFFF.
    mNetUniqueId = u32((u64(first) + kNetIdMask - 1 + count) % kNetIdMask) + 1;
    return first | kind << sNetRuleMediator::kNetIdKindShift;
}

void sNetRuleMediator::updateXuids() {
    for (u32 i = 0; i < kPlayerNum; ++i) {
        // A slot that is not valid keeps the user id it had.
        if (isValidPlayer(i))
            vdNet::getPeerUserId(s32(i), mXuid[i]);
    }
}

cSessionRule sNetRuleMediator::publishedSessionRule(bool isServerLobby) const {
    constexpr s32 kUnknownCountry = 63;
    // Works on a copy, so the stored rule stays in machine order and can be used by the match
    // meanwhile.
    cSessionRule rule = mSessionRule;
    rule.writeVersion();
    const s32 country = sInfoManager::spInstance ? sInfoManager::spInstance->getCountryIndex() : -1;
    rule.hostCountry = u8(country >= 0 && country < kUnknownCountry ? country : kUnknownCountry);
    // Comes after the fields are filled in, because they are written in machine order. A searcher
    // undoes it with convert() in cSessionSearchList::fetchSessionRule().
    if (!isServerLobby)
        rule.convert();
    return rule;
}

s32 sNetRuleMediator::getWarPotential(s32 gauge) {
    constexpr s32 kPotential[] = {5000, 10000, 15000, 20000};
    return kPotential[gauge >= 0 && gauge < 4 ? gauge : 0];
}

void sNetRuleMediator::resetPersonalRules() {
    cSystemLock guard(*this);
    for (u32 i = 0; i < kPlayerNum; ++i) {
        mPersonalRule[i] = cPersonalRule();
        mPersonalRule[i].id = u8(i);
    }
}

void sNetRuleMediator::resetTeams(bool keepJoined) {
    cSystemLock guard(*this);
    for (cPersonalRule& record : mPersonalRule) {
        if (!keepJoined)
            record.isJoinedAtStart = record.isValid;
        // From here a client's storePersonalRule() takes only records that carry 2 as well, until
        // the stored progress changes.
        record.lobbyProcess = 2;
    }
}

void sNetRuleMediator::setReady(u32 instances) {
    const sNetwork* network = sNetwork::spInstance;
    cSystemLock guard(*this);
    // The remainder keeps the index inside the records. Only the local record changes; the other
    // machines learn of it after requestSendMyPersonalRule().
    cPersonalRule& own = mPersonalRule[(network ? network->getMyIndex() : 0) % kPlayerNum];
    own.plInstanceNum = u8(instances);
    own.lobbyProcess = cPersonalRule::kReady;
}

void sNetRuleMediator::resetGameEnvironment(bool secondBattle) {
    cSystemLock guard(*this);
    if (!secondBattle) {
        mGameEnvironment = cGameEnvironment();
        return;
    }
    // Cleared field by field, not assigned afresh, so that anything not named here carries over
    // into the second battle.
    mGameEnvironment.missionTimer = 0.0f;
    mGameEnvironment.schedulerFrame = 0;
    for (f32& value : mGameEnvironment.ghEggTimer)
        value = 0.0f;
    for (s8& side : mGameEnvironment.dataPostSide)
        side = -1;
    mGameEnvironment.isGameFinished = mGameEnvironment.isGameTimeOut = 0;
    // takeGameEnvironment() compares this mark with each arriving block, so until it is set the
    // second battle's blocks are refused.
    mGameEnvironment.isSecondBattle = 1;
}

bool sNetRuleMediator::requestSendSessionRule() {
    const sNetwork* network = sNetwork::spInstance;
    if (vdNet::getMemberCount() < 2 || !network || !network->isHost())
        return false;
    cSystemLock guard(*this);
    // Only notes the wish. move() sends the rule as it stands then, so changes made in between go
    // out too and repeated requests merge into one message.
    mRequestSendSessionRule = true;
    return true;
}

bool sNetRuleMediator::requestSendMyPersonalRule() {
    const sNetwork* network = sNetwork::spInstance;
    return network && requestSendPersonalRule(network->getMyIndex());
}

bool sNetRuleMediator::requestSendPersonalRule(u32 index) {
    if (vdNet::getMemberCount() < 2 || index >= kPlayerNum)
        return false;
    cSystemLock guard(*this);
    // True means that the request was noted. On a client, move() sends nothing for a record other
    // than its own.
    mRequestSendPersonalRule[index] = true;
    return true;
}

bool sNetRuleMediator::requestSendAllPersonalRules() {
    const sNetwork* network = sNetwork::spInstance;
    if (vdNet::getMemberCount() < 2 || !network || !network->isHost())
        return false;
    cSystemLock guard(*this);
    mRequestSendAllPersonalRule = true;
    return true;
}

bool sNetRuleMediator::appendReceived(const u8* message) {
    cSystemLock guard(*this);
    return mReceived.append(message);
}

bool sNetRuleMediator::isSameTeam(u32 a, u32 b, bool self) const {
    if (a >= kPlayerNum || b >= kPlayerNum)
        return false;
    // Tested ahead of the rule, so `self` is the answer for one and the same player even under
    // rules without teams.
    if (a == b)
        return self;
    // Rules 1 and 10 and those past the table are every player for themself.
    const s32 rule = mSessionRule.gameRule;
    if (isFreeForAllRule(rule) || rule < 0 || rule >= kGameRuleNum)
        return false;
    return mPersonalRule[a].teamKind == mPersonalRule[b].teamKind;
}

s32 sNetRuleMediator::getStartWeaponSet() const {
    const s32 weapon = mSessionRule.startWeapon;
    // Settings 2 to 6 name their set directly and 7 to 10 skip to 12 to 15, so 8 gives 13. The
    // rest, with 0 for a random weapon among them, give set 1.
    if (weapon >= 2 && weapon <= 6)
        return weapon;
    if (weapon >= 7 && weapon <= 10)
        return weapon + 5;
    return 1;
}

s32 sNetRuleMediator::getRankPoints(s32 rank) {
    // Below rank 100 a cubic applies, truncated to whole points: rank 0 gives 1.5625 + 150, so
    // 151, rank 1 gives 307 and rank 2 gives 471.
    if (rank < 100) {
        constexpr u32 kSixthBits = 0x3E2AAAAB;  // the float nearest 1/6
        f32 sixth;
        std::memcpy(&sixth, &kSixthBits, sizeof(sixth));
        const long double n = rank;
        const long double points = (2 * n + 3) * (n + 2) * (n + 1) * 1.5625L * sixth + 150 * (n + 1);
        return s32(points);
    }
    // From rank 100 a steeper polynomial takes over. The constant 297567 joins it to the cubic:
    // rank 99 needs 543671 points and rank 100 needs 560408.
    const f64 x = f64(rank) + 1.0;
    const f64 points =
        ((((3 * x + 6) * x * x * x - 3 * x + 1) * (2 * x + 1) * (x + 1) * 3.720238095238095e-10 + 150) * x) +
        297567;
    return s32(points);
}

s32 sNetRuleMediator::getRankFromPoints(s32 points) {
    if (points < getRankPoints(0))
        return 0;
    s32 rank = 0;
    // Climbs while the next threshold is met, which relies on getRankPoints() rising with the
    // rank. With 320 points it passes 307, stops before 471 and returns 2. The loop ends at 198,
    // so the result is at most 199.
    while (rank < kRankMax - 1 && getRankPoints(rank + 1) <= points)
        ++rank;
    return rank + 1;
}

void sNetRuleMediator::setInitialBombs(u32 offset) {
    cSystemLock guard(*this);
    // The table has 12 entries for 16 players, so players 12 to 15 repeat the kinds of 0 to 3.
    // With offset 10, player 3 gets entry 1. The 64-bit sum keeps an offset near the 32-bit limit
    // from wrapping and breaking the sequence.
    for (u32 i = 0; i < kPlayerNum; ++i)
        mBombKind[i] = kBombTable[(u64(offset) + i) % kBombTableSize];
}
