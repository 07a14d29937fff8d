/*
 * Chooses, queues and draws the short battle messages and the tags over the players. Posts are
 * filtered for the local player, weighed and handed to the network object, while `pushEntry` puts
 * a message into a two-slot ring that the frame steps and the drawing share. `move` handles stored
 * reports, warnings and timers; `move3` measures and animates the entries and computes the ranks.
 * Drawing relies on the line widths, ranks and point-tag flag left by `move3`. One script painter
 * does both the measuring and the drawing, so the two follow the same layout rules.
 */
#include "uNetMessage.h"

#include "MenuInput.h"
#include "OnlineShared.h"
#include "ZeProperty.h"
#include "cCharacterState.h"
#include "cNetMessageScript.h"
#include "cOnlineChapter.h"
#include "cPlayer.h"
#include "cPlayerControls.h"
#include "sInfoManager.h"
#include "sItemManager.h"
#include "sMessage.h"
#include "sNetRuleMediator.h"
#include "sVelderMain.h"
#include "sVelderNetwork.h"
#include "sVelderSound.h"
#include "uModel.h"
#include "uSprLayout.h"
#include "vdNet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

ZE_CLASS_DEFINE(uNetMessage, cUnit, Unit)

uNetMessage::Post uNetMessage::sPostLog[kPostLogMax];
// Counts posts that no longer fit the log too, so the raw value can exceed the log's size;
// `getPostNum` clamps it.
std::atomic<u32> uNetMessage::sPostNum{0};

namespace {

constexpr u32 kDefaultMsgCol[uNetMessage::kMsgColNum] = {7, 9, 0, 28, 17};
constexpr s32 kWarningCue = 8;
constexpr s32 kLowPoints = 750;
constexpr f32 kEggKeepWarning = 899.097f;
constexpr u32 kMatchBits = 0xF0;  // the match's own warning shares bits 4-7
// Slot 8 is this program's white.
constexpr u32 kColourSlots[uNetMessage::kColourSlotNum] = {
    0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFF00FF, 0xFFFFFF,
    0xFFFFFF, 0x808080, 0xC0C0C0, 0x404040, 0x006400, 0x00008B, 0x8B0000, 0xFF8C00,
    0x008B8B, 0xFFA500, 0xFF1493, 0x87CEEB, 0x4169E1, 0x191970, 0x4B0082, 0x000080,
    0xA52A2A, 0xDC143C, 0x228B22, 0x2E8B57, 0xFF7F7F, 0x7F7FFF, 0x7FFF7F, 0xFFFF7F};
// Bit n set means that language n gets no personal messages: 3 to 6, 11 and 12.
constexpr u32 kLanguageNoPersonal = (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6) | (1u << 11) | (1u << 12);

/// Bit r set: the message weighs 1 in rule r.
u32 weightRules(s32 msgNo) {
    // One bit for each rule, so a message given this mask weighs 1 whatever the rule is. A number
    // named nowhere in the switch weighs 0 in every rule.
    constexpr u32 kEvery = (1u << kGameRuleNum) - 1;
    switch (msgNo) {
    case 1:
    case 3:
    case 4:
    case 5:
        return (1u << 1) | (1u << 3) | (1u << 7) | (1u << 10);
    case 2:
        return 1u << 1;
    case 6:
    case 7:
    case 8:
        return (1u << 1) | (1u << 3);
    case 22:
        return (1u << 0) | (1u << 4);
    case 24:
        return (1u << 1) | (1u << 4);
    default:
        return msgNo == 23 || (msgNo >= 25 && msgNo <= 30) || (msgNo >= 47 && msgNo <= 75) ? kEvery : 0;
    }
}

u32 netMessageSessionRule() {
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    return rules ? u32(rules->mSessionRule.gameRule) : 0;
}

u32 netMessageLanguage() {
    const sMessage* message = sMessage::spInstance;
    return message ? message->getLanguage() : 0;
}

// The sign is tested before the cast, since -1 as an unsigned number would be a huge index.
// Callers use this before indexing a table with the local player's number.
bool netMessageIsPlayerNo(s32 player) { return player >= 0 && u32(player) < uNetMessage::kPlayerNum; }

/// The entry's weight, or 0 for an empty one.
s32 entryWeight(const uNetMessage::Entry& entry) { return entry.mMsgNo != 0 ? entry.mWeight : 0; }

/// `value` moved toward `target` by `rate` of the distance left.
f32 netMessageApproach(f32 value, f32 target, f32 rate) { return value + (target - value) * rate; }

}  // namespace

uNetMessage::uNetMessage() { reset(); }

void uNetMessage::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "Taisen Message");
    list.add(P("mListNo", P::TypeU32, 0, this, &mListNo));
    list.add(P("mTimer", P::TypeF32, 0, this, &mTimer));
    list.add(P("mReqTimer", P::TypeF32, 0, this, &mReqTimer));
    list.add(P("mSaveMsgNo", P::TypeU32, 0, this, &mSaveMsgNo));
    list.add(P("mDispTop", P::TypeU32, 0, this, &mDispTop));
    list.add(P("mSetIndex", P::TypeU32, 0, this, &mSetIndex));
    list.add(P("mSetNum", P::TypeU32, 0, this, &mSetNum));
    list.add(P("mTimeCount", P::TypeU32, 0, this, &mTimeCount));
    list.add(P("mWPGRno", P::TypeU32, 0, this, &mWPGRno));
    list.add(P("mWPGFlag", P::TypeU32, 0, this, &mWPGFlag));
    list.add(P("mReviveFlag", P::TypeU32, 0, this, &mReviveFlag));
    list.add(P("mReviveTimer", P::TypeF32, 0, this, &mReviveTimer));
    list.addGroupEnd(this);
}

// Logs the post first and then passes it to the running message unit, so a post is recorded even
// when there is no unit to show it. A null `args` is allowed and makes the arguments zero.
void uNetMessage::postMessage(u32 no, const s32* args, u32 argNum) {
    // The atomic increment gives each caller an index of its own, so two callers never write the
    // same log slot. Once the log is full, posts are counted but not stored.
    const u32 index = sPostNum.fetch_add(1);
    if (index < kPostLogMax) {
        Post& post = sPostLog[index];
        post.mNo = no;
        post.mArgNum = argNum < kArgMax ? argNum : kArgMax;
        for (u32 i = 0; i < post.mArgNum; ++i)
            post.mArg[i] = args ? args[i] : 0;
    }
    sVelderNetwork* net = online::velderNetwork();
    uNetMessage* unit = net ? net->mpNetMessage : nullptr;
    if (!unit || !unit->isEnable())
        return;
    // Arguments that were not given reach the filter as 0, and those beyond `kParamNum` are
    // dropped. This limit is separate from the log's `kArgMax`.
    s32 params[kParamNum] = {};
    for (u32 i = 0; args && i < argNum && i < kParamNum; ++i)
        params[i] = args[i];
    unit->filterPost(s32(no), params);
}

u32 uNetMessage::getPostNum() {
    const u32 num = sPostNum.load();
    return num < kPostLogMax ? num : kPostLogMax;
}

// Decides whether the local player hears of a post and rewrites the arguments into the form that
// the message's script reads. A return before the end drops the post; what gets through still has
// to pass `requestEntry`.
void uNetMessage::filterPost(s32 msgNo, const s32 (&posted)[kParamNum]) {
    // While reentering only the reentry count passes.
    if (mReviveFlag && msgNo != MsgReentry)
        return;
    s32 params[kParamNum];
    std::memcpy(params, posted, sizeof(params));
    const s32 local = cPlayer::getLocalNo();
    // Personal messages reach only their player, whose number then drops from the arguments.
    if (msgNo >= MsgPersonal) {
        if (params[0] != local)
            return;
        // For player 3 the arguments {3, 0x04020000, 7} become {0x04020000, 7}, so the cases below
        // find their value in `params[0]` for personal and common messages alike. The ranges
        // overlap, which is why this is a `memmove`.
        std::memmove(params, params + 1, sizeof(s32) * (kParamNum - 1));
        params[kParamNum - 1] = 0;
    }
    const u32 rule = netMessageSessionRule();
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    // Read after the shift above, so a personal message takes it from its second posted argument.
    // The kind sits in bits 16 to 23: 0x01510000 gives 81.
    const s32 kind = (params[0] >> 16) & 0xFF;
    switch (msgNo) {
    // A finish by the local player becomes the own message; another's is told only under team rules, with cue
    // 2 for a team-mate and cue 3 (without argument 2) for an enemy.
    case MsgOtherDone:
    case MsgOwnDone: {
        if (params[0] == -1)
            return;
        // The posted order is set aside because both outcomes overwrite `params`. With local
        // player 2, {2, 5, 8} becomes {5, 8, 2}.
        const s32 done[kParamNum] = {params[0], params[1], params[2], params[3],
                                     params[4], params[5], params[6], params[7]};
        if (done[0] == local) {
            msgNo = MsgOwnDone;
            params[0] = done[1];
            params[1] = done[2];
            params[2] = done[0];
            // The cue sounds here, before `requestEntry` has its say, so it is heard even when the
            // message itself is turned down.
            playCue(2);
            break;
        }
        msgNo = MsgOtherDone;
        // The finisher's number stays in `params[0]` and is repeated in `params[3]`, over whatever
        // was posted there.
        params[3] = done[0];
        if (isFreeForAllRule(rule))
            return;
        if (rules && netMessageIsPlayerNo(done[0]) && netMessageIsPlayerNo(local) &&
            rules->isSameTeam(u32(done[0]), u32(local), true)) {
            playCue(2);
        } else {
            params[2] = 0;
            playCue(3);
        }
        break;
    }
    // Only the player's own side hears of it.
    case MsgSideDone: {
        const s32 player = params[0];
        if (player == -1 || !netMessageIsPlayerNo(player) || !rules || !rules->isValidPlayer(u32(player)))
            return;
        // In free-for-all rules the side is the player alone. Without a valid local number the
        // answer is no under either kind of rule.
        const bool onSide = isFreeForAllRule(rule)
                                ? player == local
                                : netMessageIsPlayerNo(local) &&
                                      rules->getTeamKind(u32(player)) == rules->getTeamKind(u32(local));
        if (!onSide)
            return;
        // The player's number was needed only to find the side; from here on the first argument is
        // the second one posted.
        params[0] = params[1];
        break;
    }
    // Some languages have no personal messages.
    case MsgPersonal:
        // The language is checked against 32 first, because shifting a 32-bit value by 32 or more
        // is undefined.
        if (netMessageLanguage() < 32 && (kLanguageNoPersonal >> netMessageLanguage() & 1))
            return;
        // After the shift a personal message holds its weapon id in `params[0]`, just as the
        // common weapon message does, so both can share the lookup.
        [[fallthrough]];
    case MsgWeapon:
        if (params[0] == -1)
            return;
        params[0] = getWeaponMessage(params[0]);
        break;
    // Special items have their own taken message, and their loss is not told.
    case MsgItemTaken:
        if (params[0] == -1)
            return;
        if (isSpecialItemKind(kind))
            msgNo = MsgSpecialTaken;
        params[0] = getItemKindMessage(kind);
        break;
    case MsgItemLost:
        if (params[0] == -1 || isSpecialItemKind(kind))
            return;
        params[0] = getItemKindMessage(kind);
        break;
    default:
        break;
    }
    requestEntry(msgNo, params);
}

// The last gate before the network object. It turns down messages during reentry, over a running
// countdown, repeats of the latest one and messages lighter than the entry on top. It changes no
// state itself; the ring is filled in `pushEntry`.
void uNetMessage::requestEntry(s32 msgNo, const s32 (&params)[kParamNum]) {
    if (mReviveFlag && msgNo != MsgReentry)
        return;
    // A push would cut the shown entry down to `kCutTime`, so requests give way while a countdown
    // message still has time left.
    if (mTimer > 0.0f && mSaveMsgNo >= u32(MsgCountdownFirst) && mSaveMsgNo <= u32(MsgCountdownLast))
        return;
    // The latest message is refused until `mReqTimer` has run down; personal and weapon messages
    // are exempt. `countReentry` clears the timer to get its own repeats past this test.
    if (u32(msgNo) == mSaveMsgNo && msgNo != MsgPersonal && msgNo != MsgWeapon && mReqTimer > 0.0f)
        return;
    // `mReqTimer` equals `kRepeatBlock` exactly only until `move` first lowers it. This therefore
    // drops a personal message that comes right behind a weapon message, before any time has
    // passed.
    if (mReqTimer == kRepeatBlock && msgNo == MsgPersonal && mSaveMsgNo == u32(MsgWeapon))
        return;
    const s32 weight = getWeight(msgNo, netMessageSessionRule());
    // Equal weight is enough to get in. An empty top entry counts as 0, so a message of weight 0
    // passes then, but not over an entry of weight 1.
    if (weight < entryWeight(mEntry[mDispTop]))
        return;
    if (sVelderNetwork* net = online::velderNetwork())
        net->pushNetMessage(msgNo, params, weight);
}

// Writes a message into the ring. An entry already on show is not replaced at once: its time is
// cut short and the new one waits behind it until `move` takes the old one away.
void uNetMessage::pushEntry(s32 msgNo, const s32 (&params)[kParamNum], s32 weight) {
    mReqTimer = kRepeatBlock;
    // Tested before the count goes up. With nothing on show the message gets its full time now;
    // otherwise `mTimer` still belongs to the entry on top, and the new one gets its time when
    // that leaves. A reentry count sets the timer to 0, so the old entry goes on the next step.
    if (mSetNum == 0)
        mTimer = showTime(weight);
    else if (msgNo == MsgReentry)
        mTimer = 0.0f;
    else
        mTimer = std::min(mTimer, kCutTime);
    mSetNum = std::min(mSetNum + 1, 2u);
    // A filled target slot means that both are taken, and it holds the older entry. With A in slot
    // 0 and B in slot 1, pushing C makes B the top and overwrites A, so the order stays B, then C.
    if (mEntry[mSetIndex].mMsgNo != 0)
        mDispTop = (mDispTop + 1) % 2;
    Entry& entry = mEntry[mSetIndex];
    entry = Entry{};
    entry.mMsgNo = msgNo;
    std::memcpy(entry.mParams, params, sizeof(entry.mParams));
    entry.mState = StateNew;
    entry.mWeight = weight;
    mSaveMsgNo = u32(msgNo);
    mSetIndex = (mSetIndex + 1) % 2;
}

// Serves the constructor and the end of net play. The message colours go back to their defaults
// too, so a change to them does not outlive the match.
void uNetMessage::reset() {
    mListNo = 0;
    mTimer = mReqTimer = 0.0f;
    mSaveMsgNo = mDispTop = mSetIndex = mSetNum = 0;
    mEntry[0] = mEntry[1] = Entry{};
    mTimeCount = mWPGRno = mWPGFlag = mReviveFlag = 0;
    mReviveTimer = 0.0f;
    std::memcpy(mMsgCol, kDefaultMsgCol, sizeof(mMsgCol));
    mLastRank = 1;
    mIsDeathPending = mIsTakePending = 0;
    mIsActive = mIsPointTagOn = 0;
}

// Stores one death for `move` to post. While one is pending, further reports are dropped, so the
// first of the frame wins.
void uNetMessage::setDeathReport(u8 victim, u8 killer, s32 cause) {
    if (mIsDeathPending)
        return;
    mDeathVictim = victim;
    mDeathKiller = killer;
    mDeathCause = cause;
    mIsDeathPending = 1;
}

// Works like `setDeathReport` but with a flag of its own, so that one death and one take can wait
// side by side.
void uNetMessage::setTakeReport(u8 taker, u8 loser, s32 objectId) {
    if (mIsTakePending)
        return;
    mTaker = taker;
    mLoser = loser;
    mTakeObjectId = objectId;
    mIsTakePending = 1;
}

// Reports stored during the frame are posted here, once each. The entry on show leaves when its time runs
// out, and the next one then gets its own time.
void uNetMessage::move() {
    const sVelderNetwork* net = online::velderNetwork();
    if (!net || !net->mIsInNetPlay) {
        // `mIsActive` limits the reset to the first frame outside net play, since `reset` clears
        // it.
        if (mIsActive)
            reset();
        return;
    }
    mIsActive = 1;
    // The flag is cleared before the post, so a report is spent even when its message is turned
    // down and does not come back on the next frame.
    if (std::exchange(mIsDeathPending, u8(0)))
        postDeathMessage(mDeathVictim, mDeathKiller, mDeathCause);
    if (std::exchange(mIsTakePending, u8(0)))
        postTakeMessage(mTaker, mLoser, mTakeObjectId);
    const f32 step = sVelderMain::getStepDelta();
    // During reentry the warnings and the repeat timer stand still, while the timer of the entries
    // below keeps running.
    if (mReviveFlag) {
        countReentry(step);
    } else {
        checkWarnings();
        mReqTimer = std::max(mReqTimer - step, 0.0f);
    }
    if (mSetNum == 0)
        return;
    // The frame in which the timer reaches 0 still returns here; the entry is removed on the
    // following one.
    if (mTimer > 0.0f) {
        mTimer = std::max(mTimer - step, 0.0f);
        return;
    }
    --mSetNum;
    mEntry[mDispTop] = Entry{};
    // The top moves on even when nothing is left. That keeps it on the slot which `pushEntry`
    // fills next: after a single message in slot 0, both indices stand at 1.
    mDispTop = (mDispTop + 1) % 2;
    if (mSetNum > 0)
        mTimer = showTime(mEntry[mDispTop].mWeight);
}

// Each frame outside reentry, the warnings of a match nearly lost or won: low points, a leader mech's low
// life, eggs nearly out of time, a team near its carry goal. The second battle checks anew.
void uNetMessage::checkWarnings() {
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    const sInfoManager* info = sInfoManager::spInstance;
    if (!rules || !info || mWPGRno == WarnDone)
        return;
    // Clearing the bits lets the second battle give its warnings again, and moving on to
    // `WarnChecking` keeps the bits from being cleared every frame.
    if (mWPGRno == WarnWaiting && rules->mSessionRule.isSecondBattle) {
        mWPGFlag = 0;
        mWPGRno = WarnChecking;
    }
    const cInfoGame::NetWork& work = info->mGame.mNetWork;
    const s32 local = cPlayer::getLocalNo();
    // Without a valid local number this is -1, which equals no team index, so no team warning
    // counts as the player's own.
    const s32 localTeam = netMessageIsPlayerNo(local) ? rules->getPersonalRule(u32(local)).teamKind : -1;
    // The own message 23 and the overtime message 49 name nobody; every other warning names its player or
    // team. A warning is given once per set of bits.
    const auto warnOnce = [&](u32 bits, bool own, s32 ownMsg, s32 otherMsg, s32 subject) {
        if ((mWPGFlag & bits) == bits)
            return;
        // Set before the post, so a warning that the filter or the weight check turns down is not
        // tried again on the next frame.
        mWPGFlag |= bits;
        if (own) {
            if (sVelderSound* sound = sVelderSound::spInstance)
                sound->playSeByName(kCueBank, kWarningCue, nullptr, nullptr, 1);
        }
        if (mReviveFlag)
            return;
        const s32 msgNo = own ? ownMsg : otherMsg;
        if (msgNo == MsgLowPointsOwn || msgNo == MsgOvertime)
            postMessage(u32(msgNo), nullptr, 0);
        else
            postMessage(u32(msgNo), subject);
    };
    const auto warn = [&](u32 bit, bool own, s32 ownMsg, s32 otherMsg, s32 subject) {
        warnOnce(1u << bit, own, ownMsg, otherMsg, subject);
    };
    // The egg held past the time limit: the mission holds the limit open.
    const auto checkOvertime = [&] {
        const cOnlineChapter* chapter = cOnlineChapter::getRunning();
        if (chapter && chapter->isTimeHeld() && info->mGame.mSingleWork.mMissionTimer >= work.gameTimerMax)
            warnOnce(kMatchBits, false, MsgOvertime, MsgOvertime, 0);
    };
    const s32 rule = rules->mSessionRule.gameRule;
    // Limited to 4 because teams own the warning bits 0 to 3; a fifth team would run into the bits
    // from 4 on, which have other uses.
    const u32 teams = std::min<u32>(rules->mSessionRule.teamNum, 4);
    switch (rule) {
    case kRuleTeamWarPotential:
        for (u32 t = 0; t < teams; ++t) {
            if (work.warPotentialTeam[t] <= kLowPoints)
                warn(t, s32(t) == localTeam, MsgLowPointsOwn, MsgLowPointsTeam, s32(t));
        }
        break;
    case kRulePersonalWarPotential:
    case kRuleUnlisted: {
        // Turns false for a valid player whose bit is not set yet. If it stays true, there is
        // nobody left to warn about, and `WarnDone` makes later calls return at the top.
        bool everyone = true;
        for (u32 i = 0; i < kPlayerNum; ++i) {
            const cPersonalRule& record = rules->getPersonalRule(i);
            if (!record.isValid)
                continue;
            // Match type 0 uses the fixed limit of 750, and every other type takes a limit that
            // depends on the player's rank. Points below zero are compared as 0.
            const s32 base = vdNet::getMatchType() != 0 ? s32(sInfoManager::calcBasePoint(record.skarrowRank))
                                                        : kLowPoints;
            if (std::max(work.warPotentialPerson[i], 0) <= base)
                warn(i, s32(i) == local, MsgLowPointsOwn, MsgLowPointsPlayer, s32(i));
            everyone = everyone && (mWPGFlag >> i & 1) != 0;
        }
        if (everyone)
            mWPGRno = WarnDone;
        break;
    }
    case kRuleLeaderMech: {
        // Marks the teams that still have a fighter with life left. The second loop reports low
        // points for those alone, so this pass has to be complete first.
        bool fighting[4] = {};
        for (u32 i = 0; i < kPlayerNum; ++i) {
            const s32 team = rules->getPersonalRule(i).teamKind;
            if (!hasLiveCharacter(i) || team < 0 || team >= 4)
                continue;
            // `hasLiveCharacter` has already established the slot, the controller and the
            // character, which is what allows these dereferences without null tests.
            const cCharacterState& character =
                *cCharacterState::of(cPlayerControls::getChar(*cPlayer::getSlot(s32(i))->mpCtrlPl));
            if (character.mLife <= 0.0f)
                continue;
            fighting[team] = true;
            // Below a fifth of full life, so 199 of 1000 warns and 200 does not. The message names
            // the player, but the bit belongs to the team, so one warning covers all of its
            // fighters.
            if (character.mLife < 0.2f * character.mLifeMax)
                warn(4 + u32(team), team == localTeam, MsgLowLife, MsgLowLife, s32(i));
        }
        for (u32 t = 0; t < 4; ++t) {
            if (fighting[t] && work.warPotentialTeam[t] <= kLowPoints)
                warn(t, s32(t) == localTeam, MsgLowPointsOwn, MsgLowPointsTeam, s32(t));
        }
        break;
    }
    case kRuleTeamEggPost:
    case kRuleTeamEggKeep: {
        const s32 msgNo = rule == kRuleTeamEggPost ? MsgEggKeepTeam : MsgEggKeepTeamShared;
        for (u32 t = 0; t < teams; ++t) {
            // Cut to a whole number first, the value passes the limit as soon as it falls below
            // 900: 899.9 becomes 899, while 900 itself does not warn.
            if (std::trunc(info->mGame.mTeamKeepTime[t]) <= kEggKeepWarning)
                warn(t, s32(t) == localTeam, msgNo, msgNo, s32(t));
        }
        checkOvertime();
        break;
    }
    case kRuleEggCarry: {
        constexpr s32 kCarryGoals[] = {5, 10, 15, 20};
        const s32 setting = rules->mCarryGoalSetting;
        // Settings 1 to 4 pick 5, 10, 15 or 20 from the table; any other setting means a goal of
        // 3.
        const s32 goal = setting >= 1 && setting <= 4 ? kCarryGoals[setting - 1] : 3;
        for (u32 t = 0; t < teams; ++t) {
            // Warns when one more is enough. With a goal of 5, a count of 4 leaves 1 and warns,
            // while 3 leaves 2 and does not.
            if (goal - work.GHEggCarryNumTeam[t] < 2)
                warn(t, s32(t) == localTeam, MsgCarryGoalOwn, MsgCarryGoalTeam, s32(t));
        }
        break;
    }
    case kRulePersonalEggKeep:
        for (u32 i = 0; i < kPlayerNum; ++i) {
            if (rules->getPersonalRule(i).isValid && std::trunc(work.GHEggKeepTime[i]) <= kEggKeepWarning)
                warn(i, s32(i) == local, MsgEggKeepPlayer, MsgEggKeepPlayer, s32(i));
        }
        checkOvertime();
        break;
    default:
        break;
    }
}

// The count shows only in its last eight seconds and not in free-for-all rules; the death timer running out
// ends the reentry.
void uNetMessage::countReentry(f32 step) {
    // This timer only spaces the checks out. It has to run down before the death timer is read and
    // the count refreshed.
    if (mReviveTimer > 0.0001f) {
        mReviveTimer -= step;
        return;
    }
    // Reloaded before the controller is looked up, so a missing controller is also looked for once
    // per period and not every frame.
    mReviveTimer = kReentryRefresh;
    const cPlayer* slot = cPlayer::getSlot(cPlayer::getLocalNo());
    const uCtrlPlayer* controller = slot ? slot->mpCtrlPl : nullptr;
    if (!controller)
        return;
    // At thirty timer units a second, a death timer of 100 gives 3 whole seconds, and the message
    // is then sent with 2.
    const s32 seconds = s32(cPlayerControls::getDeathTimer(*controller) * (1.0f / 30.0f));
    if (seconds <= 0) {
        mReviveFlag = 0;
        mReviveTimer = 0.0f;
        return;
    }
    if (seconds > 8 || isFreeForAll())
        return;
    // Each count uses the same message number, which `requestEntry` would refuse as a repeat while
    // this timer runs.
    mReqTimer = 0.0f;
    const s32 params[kParamNum] = {seconds - 1};
    requestEntry(MsgReentry, params);
}

// Messages 32-39, a special item's two above the plain one's: the local player's own take or loss with its
// points, or a team-mate's with the team's.
void uNetMessage::postTakeMessage(u32 taker, u32 loser, s32 objectId) {
    const sVelderNetwork* net = online::velderNetwork();
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    const sInfoManager* info = sInfoManager::spInstance;
    if (!net || !net->mIsInNetPlay || mReviveFlag || !rules || !info || taker == loser ||
        !hasLiveCharacter(taker) || !hasLiveCharacter(loser))
        return;
    const s32 local = cPlayer::getLocalNo();
    if (!netMessageIsPlayerNo(local))
        return;
    const bool plain = !isSpecialItemKind((objectId >> 16) & 0xFF);
    const bool freeForAll = isFreeForAll();
    const auto& work = info->mGame.mNetWork;
    // The change in points that a message quotes: the player's own in free-for-all rules, else
    // that of his team. A player outside the four teams quotes 0.
    const auto pointsOf = [&](u32 player) {
        if (freeForAll)
            return work.warPotentialPersonDelta[player];
        const s32 team = rules->getTeamKind(player);
        return team >= 0 && team < 4 ? work.warPotentialTeamDelta[team] : 0;
    };
    const s32 localTeam = rules->getTeamKind(u32(local));
    s32 params[kParamNum] = {};
    s32 msgNo = 0;
    // Tested from the nearest case outwards: the local player's own take or loss comes before a
    // team-mate's, and a taker before a loser. A take between two team-mates is thus told to a
    // third from the taker's side.
    if (taker == u32(local)) {
        msgNo = plain ? 33 : 35;
        params[0] = pointsOf(taker);
    } else if (loser == u32(local)) {
        msgNo = plain ? 32 : 34;
        params[0] = pointsOf(loser);
    } else if (!freeForAll && rules->getTeamKind(taker) == localTeam) {
        msgNo = plain ? 37 : 39;
        params[0] = s32(taker);
        params[1] = pointsOf(taker);
    } else if (!freeForAll && rules->getTeamKind(loser) == localTeam) {
        msgNo = plain ? 36 : 38;
        params[0] = s32(loser);
        params[1] = pointsOf(loser);
    } else {
        return;
    }
    requestEntry(msgNo, params);
}

// Sorts a death in fixed stages: a stage object or no killer, a self-kill, a team kill, then a
// kill by an enemy. Each stage returns, so the later ones can rely on a killer inside the player
// table who is not the victim.
void uNetMessage::postDeathMessage(u32 victim, u32 killer, s32 cause) {
    const sVelderNetwork* net = online::velderNetwork();
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    const sInfoManager* info = sInfoManager::spInstance;
    if (!net || !net->mIsInNetPlay || victim >= 128 || !rules || !info || !hasLiveCharacter(victim))
        return;
    const s32 local = cPlayer::getLocalNo();
    if (!netMessageIsPlayerNo(local))
        return;
    const u32 rule = netMessageSessionRule();
    const bool freeForAll = isFreeForAll();
    const auto& work = info->mGame.mNetWork;
    const s32 localTeam = rules->getTeamKind(u32(local));
    const bool localSide = rules->getTeamKind(victim) == localTeam;
    const s32 own = work.warPotentialPersonDelta[local];
    // This and `victimDelta` stay 0 when the victim is on another side or the rule is
    // free-for-all, so the message then carries no loss for the listener's team.
    const s32 sideDelta = localSide && !freeForAll && localTeam >= 0 && localTeam < 4
                              ? work.warPotentialTeamDelta[localTeam]
                              : 0;
    const s32 victimDelta = localSide && !freeForAll ? work.warPotentialPersonDelta[victim] : 0;
    // The early return has already ruled out a victim without a slot, controller or character, so
    // the chain is followed without further tests.
    const cCharacterState* body =
        cCharacterState::of(cPlayerControls::getChar(*cPlayer::getSlot(s32(victim))->mpCtrlPl));
    const u32 bodyKind = (body->asModel()->getClassInfo()->getId() >> 16) & 0xFF;
    const bool victimInMech = body->mRno1 == 2 && !isSpecialItemKind(s32(bodyKind));
    // The cause needs 0x02 in its top byte and a kind, in bits 16 to 23, that is not a special
    // item.
    const bool byMech = (u32(cause) >> 24) == 0x02 && !isSpecialItemKind((cause >> 16) & 0xFF);
    const bool me = victim == u32(local);
    s32 params[kParamNum] = {};
    // Lists shorter than `params` leave the rest at the 0 it was created with. The flag chooses
    // between the full filter and a direct request; the latter skips the filter's rewriting of
    // arguments.
    const auto post = [&](s32 msgNo, std::initializer_list<s32> values, bool filtered) {
        std::copy(values.begin(), values.end(), params);
        if (mReviveFlag)
            return;
        if (filtered)
            filterPost(msgNo, params);
        else
            requestEntry(msgNo, params);
    };
    const auto cue = [](s32 number) {
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeByName(kCueBank, number, nullptr, nullptr, 1);
    };
    // Deaths by a stage object or without a killer, then the players who killed themselves.
    if (killer >= kPlayerNum || getObjectCauseMessage(cause) != 0) {
        if (me)
            post(20, {own}, false);
        else
            post(19, {s32(victim), victimDelta}, false);
        return;
    }
    if (killer == victim) {
        if (me)
            post(18, {own}, false);
        else
            post(17, {s32(victim), victimDelta}, false);
        return;
    }
    const s32 streak = work.killContinuous[killer];
    // Under the rules excluded here equal team kinds mean nothing, so such a kill goes on to the
    // enemy messages below.
    const bool teamKill = rule != kRulePersonalWarPotential && rule != kRuleKfp && rule != kRuleUnlisted &&
                          rule != kRulePersonalEggKeep &&
                          rules->getTeamKind(killer) == rules->getTeamKind(victim);
    const bool localKiller = killer == u32(local);
    const s32 k = s32(killer), v = s32(victim);
    // Kills within a team; the local killer hears cue 1.
    if (teamKill) {
        if (me) {
            post(byMech ? 12 : 11, {k, streak, k, streak, own}, false);
        } else if (localKiller) {
            cue(1);
            post(victimInMech ? 10 : 9, {v, streak, streak, sideDelta}, false);
        } else {
            // For a bystander the number tells who sat in a mech: 13 for neither, 14 for the
            // victim, 15 for the killer and 16 for both.
            post(victimInMech ? (byMech ? 16 : 14) : (byMech ? 15 : 13), {k, v, streak, k, streak, sideDelta},
                 false);
        }
        return;
    }
    // Kills by an enemy. Under `kRuleKfp` a carrier of stolen KFP points has messages of its own, and those
    // go through `filterPost`.
    const bool rule5 = rule == kRuleKfp;
    if (me) {
        const bool carrier = work.keepStolenKfpPersonal[local] >= 1;
        // Under `kRuleKfp` a local victim killed by a mech gets 75 as a carrier and 74 otherwise;
        // without a mech these are 68 and 52. The other rules tell only a mech killer, 4, from the
        // rest, 3.
        const s32 msgNo = rule5 ? (byMech ? (carrier ? 75 : 74) : (carrier ? 68 : 52)) : (byMech ? 4 : 3);
        post(msgNo, {k, streak, k, streak, own}, rule5);
    } else if (localKiller) {
        cue(0);
        const bool carrier = work.keepStolenKfpPersonal[victim] >= 1;
        const s32 msgNo = rule5 ? (carrier ? 66 : 50) : (victimInMech ? 2 : 1);
        post(msgNo, {v, streak, streak, own}, rule5);
    } else {
        // What a bystander hears goes through `filterPost` under every rule, unlike the messages
        // to the victim and the killer.
        const bool carrier = work.keepStolenKfpPersonal[victim] >= 1;
        const s32 msgNo = rule5 ? (byMech ? (carrier ? 73 : 72) : (carrier ? 67 : 51))
                                : (victimInMech ? (byMech ? 8 : 6) : (byMech ? 7 : 5));
        post(msgNo, {k, v, streak, k, streak, sideDelta}, true);
    }
}

// False for a number outside the table and for a missing or disabled controller or character.
// Callers rely on a true result to dereference the slot, controller and character. Life is not
// looked at, so the leader mech check tests that for itself.
bool uNetMessage::hasLiveCharacter(u32 player) {
    const cPlayer* slot = player < kPlayerNum ? cPlayer::getSlot(s32(player)) : nullptr;
    const uCtrlPlayer* controller = slot ? slot->mpCtrlPl : nullptr;
    const uCharacter* character = controller ? cPlayerControls::getChar(*controller) : nullptr;
    return controller && cPlayerControls::getUnit(controller)->isEnable() && character &&
           cCharacterState::asModel(character)->isEnable();
}

void uNetMessage::move3() {
    const sVelderNetwork* net = online::velderNetwork();
    if (!net || !net->mIsInNetPlay || !isBattleRunning())
        return;
    // Cleared before the measuring pass, which sets it again when a shown script contains a score.
    // Without such a script the own point tag stays off.
    mIsPointTagOn = 0;
    animateEntries(sVelderMain::getStepDelta());
    computeRanks();
}

// A new entry rises from two lines below and fades in. When the first entry's time is nearly out it leaves
// upwards if another waits, else fades in place.
void uNetMessage::animateEntries(f32 step) {
    u32 shown = 0;
    for (u32 i = 0; i < 2; ++i) {
        Entry& entry = mEntry[(mDispTop + i) % 2];
        if (entry.mMsgNo == 0)
            continue;
        // The timer belongs to the first filled entry, so only that one may start to leave; the
        // one behind it just rises into place.
        const bool first = shown++ == 0;
        // Measuring draws nothing, hence the null context. It refreshes the line widths, and
        // centred drawing needs those to place each line.
        drawScript(entry, ModeMeasure, nullptr);
        if (entry.mState == StateNew) {
            entry.mY = 2.0f * kLineHeight;
            entry.mAlpha = 0.0f;
            // Becoming shown right here lets the switch below take the first step of the rise and
            // the fade in the same frame.
            entry.mState = StateShown;
        }
        switch (entry.mState) {
        case StateShown:
            // Each step covers a fifth of the distance left, so the rise slows down as it ends:
            // from 60, steps of 1 lead to 48 and then 38.4. The fade is linear and takes 8 units
            // of step.
            entry.mY = netMessageApproach(entry.mY, 0.0f, step * 0.2f);
            entry.mAlpha = std::min(entry.mAlpha + step * 0.125f, 1.0f);
            // Adding 1 leads to the leaving state and 2 to the fading one, so this depends on
            // those two following the shown state in that order.
            if (first && mTimer < kCutTime)
                entry.mState += mSetNum > 1 ? 1 : 2;
            break;
        case StateLeaving:
            entry.mY = netMessageApproach(entry.mY, -2.0f * kLineHeight, step * 0.2f);
            entry.mAlpha = std::max(entry.mAlpha - step * 0.1f, 0.0f);
            break;
        case StateFading:
            entry.mAlpha = std::max(entry.mAlpha - step * 0.1f, 0.0f);
            break;
        case StateFixed:
            entry.mY = 0.0f;
            break;
        default:
            break;
        }
    }
}

void uNetMessage::computeRanks() {
    // Built anew on each call, so 0 stands for no rank, as under team rules or for a player who is
    // not taking part.
    std::fill(std::begin(mRank), std::end(mRank), 0);
    if (!isFreeForAllRule(s32(netMessageSessionRule())))
        return;
    const sInfoManager* info = sInfoManager::spInstance;
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    if (!info || !rules)
        return;
    s32 score[kPlayerNum];
    bool ranked[kPlayerNum] = {};
    bool taking[kPlayerNum] = {};
    for (u32 i = 0; i < kPlayerNum; ++i) {
        const cPlayer* slot = cPlayer::getSlot(s32(i));
        taking[i] = slot && (slot->mInfo.mPlayStatus & cPlayer::StatusActive) && rules->isValidPlayer(i);
        // Negative points are ranked as 0. This leaves -1 free to mean in the loop below that
        // nobody remains.
        score[i] = std::max(info->mGame.mNetWork.warPotentialPerson[i], 0);
    }
    // Equal scores share a rank, and the next rank skips past them.
    s32 rank = 1;
    // Each pass ranks everyone who shares the best score left, so 300, 200, 200, 50 give 1, 2, 2,
    // 4. A pass ranks at least one player, so as many passes as players are enough.
    for (u32 group = 0; group < kPlayerNum; ++group) {
        s32 best = -1;
        for (u32 i = 0; i < kPlayerNum; ++i) {
            if (taking[i] && !ranked[i])
                best = std::max(best, score[i]);
        }
        if (best < 0)
            break;
        s32 members = 0;
        for (u32 i = 0; i < kPlayerNum; ++i) {
            if (taking[i] && !ranked[i] && score[i] == best) {
                mRank[i] = rank;
                ranked[i] = true;
                ++members;
            }
        }
        // Overwritten with every group, so it ends as the lowest place given out.
        mLastRank = rank;
        rank += members;
    }
}

// The rule is checked before it is used as a shift count. Message 22, for example, weighs 1 in
// rule 4 and 0 in rule 1.
s32 uNetMessage::getWeight(s32 msgNo, u32 gameRule) {
    if (msgNo < 0 || u32(msgNo) >= kMsgNum || gameRule >= u32(kGameRuleNum))
        return 0;
    return s32(weightRules(msgNo) >> gameRule & 1);
}

u32 uNetMessage::getColourSlot(u32 slot) { return slot < kColourSlotNum ? kColourSlots[slot] : 0xFFFFFF; }

// The fallback is white with full alpha, unlike `getColourSlot`, whose values have no alpha bits.
u32 uNetMessage::getTeamColour(s32 teamKind) {
    return teamKind >= 0 && teamKind < 4 ? menu::kTeamColours[teamKind] : 0xFF000000 | kColourSlots[7];
}

// The message naming weapon `id` (0x04 in its top byte) by its kind, and for kind 8 by its low byte; 0 for
// another id and 1080 for an unknown kind.
s32 uNetMessage::getWeaponMessage(s32 id) {
    if (((u32(id) >> 24) & 0xFF) != 0x04)
        return 0;
    const u32 kind = (u32(id) >> 16) & 0xFF;
    const u32 low = u32(id) & 0xFF;
    switch (kind) {
    case 2:
        return 1081;
    case 3:
        return 1082;
    case 4:
        return 1083;
    case 5:
        return 1084;
    case 6:
        return 1085;
    case 8: {
        // Only this kind looks at the low byte: 0x04080003 takes entry 3, message 1086. A low byte
        // of 10 or more gets the message of an unknown kind.
        constexpr s32 kByLow[] = {1088, 1087, 1086, 1086, 1086, 1089, 1086, 1090, 1871, 1870};
        return low < std::size(kByLow) ? kByLow[low] : 1080;
    }
    case 12:
        return 1862;
    case 13:
        return 1863;
    case 14:
        return 1864;
    case 15:
        return 1865;
    case 79:
    case 95:
        return 1098;
    case 96:
        return 1866;
    case 97:
        return 1868;
    case 98:
        return 1869;
    case 99:
        return 1867;
    case 100:
        return 1978;
    default:
        // Kinds 65 to 71 run in step with messages 1091 to 1097, so kind 68 gives 1094.
        return kind >= 65 && kind <= 71 ? s32(1091 + kind - 65) : 1080;
    }
}

// The message naming an item kind taken or lost; 1020 for a kind without its own.
s32 uNetMessage::getItemKindMessage(s32 kind) {
    // Several kinds that lie 80 apart share one message, such as 3 and 83 or 22 and 102.
    switch (kind) {
    case 1:
    case 81:
        return 1021;
    case 2:
    case 6:
    case 22:
    case 86:
    case 102:
        return 1025;
    case 3:
    case 83:
        return 1022;
    case 4:
    case 84:
        return 1023;
    case 5:
    case 85:
        return 1024;
    case 7:
        return 1026;
    case 224:
    case 226:
        return 1027;
    default:
        return 1020;
    }
}

s32 uNetMessage::getObjectCauseMessage(s32 cause) {
    if ((u32(cause) >> 16) != 0x0686)
        return 0;
    // The byte above the lowest picks the message: 0x06862E00 has 0x2E there, which is 46, and
    // gives 1140. A 0 tells `postDeathMessage` that no stage object was the cause.
    const u32 sub = (u32(cause) >> 8) & 0xFF;
    if (sub == 1)
        return 1141;
    return sub == 46 ? 1140 : 0;
}

bool uNetMessage::isFreeForAll() { return isFreeForAllRule(s32(netMessageSessionRule())); }

bool uNetMessage::isLastDataPost(s32 player) {
    const sItemManager* items = sItemManager::spInstance;
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    if (!items || !rules || items->getDataPostNum() == 0 || !netMessageIsPlayerNo(player))
        return false;
    const s32 team = rules->getTeamKind(u32(player));
    u32 notOwned = 0;
    for (u32 post = 0; post < items->getDataPostNum() && post < sItemManager::kDataPostNum; ++post)
        notOwned += items->getDataPostTeam(post) != team ? 1 : 0;
    // True when the player's team holds all posts but one: with five posts, four must be its own.
    // It does not matter whether the last one is neutral or an enemy's.
    return notOwned == 1;
}

bool uNetMessage::isBattleRunning() {
    const cOnlineChapter* chapter = cOnlineChapter::getRunning();
    return chapter && chapter->isBattleRunning();
}

void uNetMessage::playCue(s32 number) {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByName(kCueBank, number, this, nullptr, 1);
}

// `getWeight` yields 0 or 1, and those have times of their own. Any other weight gets no time, so
// `move` would take the entry away on its next step.
f32 uNetMessage::showTime(s32 weight) {
    if (weight == 0)
        return kShowLight;
    return weight == 1 ? kShowHeavy : 0.0f;
}

namespace {

constexpr f32 kListX0 = 40.0f;      // the list's centre line is 40 units right of the screen's
constexpr f32 kListBaseY = 115.0f;  // 16 x 7.2
constexpr f32 kTagHighHeight = 110.0f;
constexpr f32 kTagLowHeight = 60.0f;
constexpr u32 kSpaceColour = 0xC0C0C0;
constexpr u32 kUnknownTeamColour = 0xFFFF00;
// Substitute names of the fox team in rule 3 per language: at a sentence start and elsewhere.
constexpr u16 kFoxNameStart[13] = {999, 999, 999, 1001, 999, 999, 999, 999, 70, 70, 70, 999, 999};
constexpr u16 kFoxName[13] = {1000, 1000, 999, 1002, 1000, 1000, 1000, 999, 70, 70, 70, 1000, 1000};
constexpr u16 kFoxRule7NameStart = 2007;
constexpr u16 kFoxRule7Name = 2008;
constexpr u32 kNoEnemyTags = 0x8000000;  // main object status: enemies' tags hidden
constexpr u16 kNetMessageBlinkCycle = 22;
constexpr u16 kBlinkWhite = 9;
constexpr s32 kVoiceHold = 3;
constexpr u32 kSpriteTalking = 14, kSpriteSilent = 15;

/// An enemy in one of these actions blinks its tag.
bool isBlinkAction(const cCharacterState& character) {
    const u16 action = character.mActNo;
    const u32 kind = (character.asModel()->getClassInfo()->getId() >> 16) & 0xFF;
    return action == 2256 || action == 2279 || action == 2289 || (action == 2286 && kind == 102);
}

/// The colour slot of a team; white for a player without one of the four teams.
u32 teamColourOf(s32 team) {
    // Colour slots 28 to 31 belong to the four teams.
    return team >= 0 && team < 4 ? uNetMessage::getColourSlot(28 + u32(team)) : menu::kWhiteRgb;
}

/// Message id `id` as the message system's base and offset.
s32 messageBase(s32 id) {
    // Tried from the highest down, so an id gets the nearest base below it: 1191 becomes base 1130
    // with offset 61. Ids under 970 use base 0.
    for (s32 base : {1400, 1130, 970})
        if (id >= base)
            return base;
    return 0;
}

}  // namespace

/// Draws or measures one entry's script through the message system.
class NetScriptPainter final : public cNetMessageScript::Sink {
public:
    // Sets up the pen, colour and cell size from the entry. A painter is good for one run of one
    // script, because nothing moves the pen back afterwards; `drawScript` makes a new one each
    // time.
    NetScriptPainter(uNetMessage& unit, uNetMessage::Entry& entry, u32 mode, cTrans* context)
        : mUnit(unit), mEntry(entry), mMode(mode), mpContext(context), mpMessage(sMessage::spInstance),
          mpRules(sNetRuleMediator::spInstance), mRule(s32(netMessageSessionRule())),
          mLanguage(netMessageLanguage()) {
        f32 alpha = entry.mAlpha;
        // Every reentry count is a new entry that would start out transparent and two lines low.
        // Full alpha, and the base line set below, hold it steady from one number to the next
        // until it leaves.
        if (entry.mMsgNo == uNetMessage::MsgReentry && entry.mState <= uNetMessage::StateShown)
            alpha = 1.0f;
        mAlpha = u32(std::clamp(alpha, 0.0f, 1.0f) * 255.0f) << 24;
        const bool tag = entry.mMsgNo == MsgNameTag || entry.mMsgNo == MsgPointTag;
        mColour = tag ? entry.mColour & 0xFFFFFF : menu::kWhiteRgb;
        setStyle(tag ? 3 : 0);
        f32 charWidth = 0.0f, charHeight = 0.0f;
        uNetMessage::getFontCell(0, charWidth, charHeight);
        mLineStart = mode == uNetMessage::ModeCentred ? centredStart(0) : 10.0f * charWidth;
        mY = f32(s32(entry.mY + kListBaseY));
        if (entry.mMsgNo == uNetMessage::MsgReentry)
            mY = kListBaseY;
        if (tag) {
            // Tags carry their place in arguments 1 and 2 instead of using the list's position. A
            // point tag stands two cells of style 0 higher, which is 60 units.
            mLineStart = f32(entry.mParams[1]);
            mY = f32(entry.mParams[2]) - (entry.mMsgNo == MsgPointTag ? 2.0f * charHeight : 0.0f);
        }
        mX = mLineStart;
        // `advance` adds to these widths, so without clearing them each frame's measuring would
        // pile up on the last.
        if (mode == uNetMessage::ModeMeasure)
            std::fill(std::begin(entry.mLineWidth), std::end(entry.mLineWidth), 0);
    }

    static constexpr s32 MsgNameTag = 45;
    static constexpr s32 MsgPointTag = 46;

    void text(s32 id) override {
        mIsSentenceStart = false;
        drawId(id, mColour);
    }
    // A name tag puts the free-for-all rank before the name and keeps its width in argument 4. Under the fox
    // rules the fox team goes by its substitute name, except in message 40.
    void player(s32 player) override {
        const cPersonalRule record = mpRules ? mpRules->getPersonalRule(u32(player)) : cPersonalRule();
        char name[cPersonalRule::kNameLength + 8] = {};
        if (mEntry.mMsgNo == MsgNameTag) {
            u32 length = 0;
            if (isFreeForAllRule(mRule))
                length =
                    u32(std::snprintf(name, sizeof(name), "%2d : ", std::clamp(mEntry.mParams[3], -9, 99)));
            // The record's name may fill its field without a terminator, so `strnlen` bounds the
            // copy. The rank prefix takes five characters at most, which leaves the zero-filled
            // buffer terminated even after the longest name.
            std::memcpy(name + length, record.name, strnlen(record.name, cPersonalRule::kNameLength));
            const f32 x = mX;
            drawString(name, mColour);
            mEntry.mParams[4] = s32(mX - x);
            mIsSentenceStart = false;
            return;
        }
        const bool freeForAll = isFreeForAllRule(mRule);
        const u32 colour = freeForAll ? mColour : teamColourOf(record.teamKind);
        const bool foxTeam = mpRules && record.teamKind == mpRules->mSessionRule.foxTeam;
        const bool notLeft = mEntry.mMsgNo != 40;
        // In `kRuleFox` language 7 keeps the real name; in `kRuleFoxCreature` no language is
        // exempt. A language past the table's end uses row 0.
        if (foxTeam && notLeft && ((mRule == kRuleFox && mLanguage != 7) || mRule == kRuleFoxCreature)) {
            const u32 row = mLanguage < std::size(kFoxName) ? mLanguage : 0;
            const u16 id = mRule == kRuleFox ? (mIsSentenceStart ? kFoxNameStart[row] : kFoxName[row])
                                             : (mIsSentenceStart ? kFoxRule7NameStart : kFoxRule7Name);
            mIsSentenceStart = false;
            drawId(id, colour);
            return;
        }
        std::memcpy(name, record.name, strnlen(record.name, cPersonalRule::kNameLength));
        mIsSentenceStart = false;
        drawString(name, colour);
    }
    void team(s32 value, bool isPlayer) override {
        // The value is either a player's number, which is turned into his team, or the team
        // itself. Anything outside the four teams is drawn as unknown instead of picking a wrong
        // message.
        const s32 team = isPlayer ? (mpRules ? mpRules->getTeamKind(u32(value)) : -1) : value;
        if (team >= 0 && team < 4)
            drawId(1191 + team, uNetMessage::getColourSlot(28 + u32(team)));
        else
            drawString("UNKNOWN TEAM", kUnknownTeamColour);
    }
    void signedValue(s32 value, bool isScore) override {
        // Written by measuring alone, so drawing does not alter it. The last signed value measured
        // decides whether the own point tag is shown.
        if (mMode == uNetMessage::ModeMeasure)
            mUnit.mIsPointTagOn = isScore ? 1 : 0;
        if (value != 0)
            drawId(value > 0 ? cNetMessageScript::kSignPlus : cNetMessageScript::kSignMinus, mColour);
        char digits[16];
        // Subtracting as unsigned gives the magnitude even for the lowest value, whose negation
        // would overflow: -2147483648 prints 2147483648. The sign has been drawn separately, and 0
        // gets none.
        std::snprintf(digits, sizeof(digits), "%u", value < 0 ? 0u - u32(value) : u32(value));
        drawString(digits, mColour);
    }
    void number(s32 value) override {
        char digits[16];
        std::snprintf(digits, sizeof(digits), "%d", value);
        drawString(digits, mColour);
    }
    void newLine() override {
        mY += mCellH;
        // Capped so that the width index stays inside the array. Text on any further line is then
        // added to the last line's width.
        mLine = std::min(mLine + 1, cNetMessageScript::kLastLine);
        mX = mMode == uNetMessage::ModeCentred ? centredStart(mLine) : mLineStart;
    }
    void space() override { drawString(" ", kSpaceColour); }
    void colour(u32 index) override {
        if (index >= uNetMessage::kMsgColNum)
            return;
        const u32 value = mUnit.mMsgCol[index];
        // Two values are not plain slot numbers. 7 stands for the local player's team colour, or
        // white without teams, and 28 is drawn white although slot 28 is a team colour.
        if (value == 7) {
            const bool teamRule =
                mRule != kRulePersonalWarPotential && mRule != kRuleUnlisted && mRule != kRulePersonalEggKeep;
            const s32 local = cPlayer::getLocalNo();
            const s32 team = mpRules && netMessageIsPlayerNo(local) ? mpRules->getTeamKind(u32(local)) : -1;
            mColour = teamRule && team >= 0 && team < 4 ? uNetMessage::getColourSlot(28 + u32(team))
                                                        : menu::kWhiteRgb;
        } else {
            mColour = value == 28 ? menu::kWhiteRgb : uNetMessage::getColourSlot(value);
        }
    }
    void appSys(s32 app, s32 sys) override {
        char text[48];
        std::snprintf(text, sizeof(text), "APP %4d : SYS %4d", app, sys);
        const f32 w = mCellW, h = mCellH;
        // The larger cell and the raised pen apply to this one string, so both are put back before
        // the script goes on.
        mCellW = mCellH = 50.0f;
        mY -= 24.0f;
        drawString(text, mColour);
        mY += 24.0f;
        mCellW = w;
        mCellH = h;
    }
    void resetFont() override { setStyle(0); }
    void capital() override { mIsSentenceStart = true; }
    bool isLastDataPost(s32 player) const override { return uNetMessage::isLastDataPost(player); }

private:
    void setStyle(u32 style) { uNetMessage::getFontCell(style, mCellW, mCellH); }
    f32 centredStart(s32 line) const { return (1280.0f - f32(mEntry.mLineWidth[line])) * 0.5f + kListX0; }
    sMessage::TextStyle styleOf(u32 colour) const {
        sMessage::TextStyle style;
        // The entry's fade supplies the alpha, so any alpha bits in the colour passed in are
        // masked off.
        style.mColour = mAlpha | (colour & 0xFFFFFF);
        return style;
    }
    /// Adds `width` to the line in measuring mode; the pen moves on in every mode.
    void advance(f32 width) {
        if (mMode == uNetMessage::ModeMeasure)
            mEntry.mLineWidth[mLine] += s32(width);
        // `drawNameTag` gets its width from how far the pen travelled during a measuring run, so
        // the pen has to move there as well.
        mX += width;
    }
    void drawId(s32 id, u32 colour) {
        if (!mpMessage || id < 0)
            return;
        const s32 base = messageBase(id);
        const sMessage::Box box{mX, mY, mCellW, mCellH};
        sMessage::Box size;
        // Asked for in every mode, since drawing also needs the width to place whatever follows on
        // the line.
        mpMessage->getMessageLengthOffset(base, id - base, size, box, 0);
        if (mMode != uNetMessage::ModeMeasure)
            mpMessage->drawMessageOffset(mpContext, base, id - base, box, styleOf(colour));
        advance(size.w);
    }
    void drawString(const char* text, u32 colour) {
        if (!mpMessage)
            return;
        const sMessage::Box box{mX, mY, mCellW, mCellH};
        const f32 width = mpMessage->getTextWidth(text, mCellW);
        if (mMode != uNetMessage::ModeMeasure)
            mpMessage->drawText(mpContext, text, box, styleOf(colour));
        advance(width);
    }
    static u32 teamColour(s32 team) {
        return team >= 0 && team < 4 ? uNetMessage::getColourSlot(28 + u32(team)) : menu::kWhiteRgb;
    }

    uNetMessage& mUnit;
    uNetMessage::Entry& mEntry;
    u32 mMode;
    cTrans* mpContext;
    // May be null; the draw helpers then return early, the pen stays put and the measured widths
    // remain 0.
    sMessage* mpMessage;
    const sNetRuleMediator* mpRules;
    s32 mRule;
    u32 mLanguage;
    // Already shifted into the top byte, ready to be combined with an RGB colour.
    u32 mAlpha = 0;
    u32 mColour = menu::kWhiteRgb;
    f32 mCellW = 0.0f, mCellH = 0.0f;
    f32 mLineStart = 0.0f;
    f32 mX = 0.0f, mY = 0.0f;
    s32 mLine = 0;
    // Begins as true, so a name that opens the message takes its sentence-start form. Drawing text
    // or a name clears it, and `capital` sets it again.
    bool mIsSentenceStart = true;
};

void uNetMessage::getFontCell(u32 style, f32& width, f32& height) {
    switch (style) {
    case 3:
        width = height = 20.0f;
        break;
    case 4:
        width = height = 42.0f;
        break;
    case 5:
        width = height = 36.0f;
        break;
    default:
        width = height = 30.0f;
        break;
    }
}

void uNetMessage::drawScript(Entry& entry, u32 mode, cTrans* context) {
    const u16* script = cNetMessageScript::getScript(netMessageLanguage(), entry.mMsgNo);
    // Without a script for this language and number nothing is drawn, and the entry's widths keep
    // their old values.
    if (!script)
        return;
    NetScriptPainter painter(*this, entry, mode, context);
    cNetMessageScript::run(script, entry.mParams, s32(netMessageSessionRule()), painter);
}

// Works in two runs on a temporary entry: the first measures the tag, the second draws it centred
// on `x`. The rank shown is the one `computeRanks` left behind. The width is returned so that the
// caller can place something beside the tag.
s32 uNetMessage::drawNameTag(cTrans* context, s32 player, f32 x, f32 y, u32 colour) {
    Entry tag;
    tag.mMsgNo = NetScriptPainter::MsgNameTag;
    tag.mColour = colour;
    tag.mState = StateFixed;
    tag.mAlpha = 1.0f;
    tag.mParams[0] = player;
    tag.mParams[2] = s32(y);
    tag.mParams[3] = getRank(player);
    drawScript(tag, ModeMeasure, context);
    // Argument 4 now holds the measured width: with `x` at 640 and a width of 100 the text starts
    // at 590.
    tag.mParams[1] = s32(x - f32(tag.mParams[4]) * 0.5f);
    drawScript(tag, ModeAtEntry, context);
    return tag.mParams[4];
}

// Here `x` is the left edge and not the centre, so a single run is enough.
void uNetMessage::drawPointTag(cTrans* context, s32 points, f32 x, f32 y) {
    Entry tag;
    tag.mMsgNo = NetScriptPainter::MsgPointTag;
    tag.mColour = menu::kWhiteRgb;
    tag.mState = StateFixed;
    tag.mAlpha = 1.0f;
    tag.mParams[0] = points;
    tag.mParams[1] = s32(x);
    tag.mParams[2] = s32(y);
    drawScript(tag, ModeAtEntry, context);
}

// Projects a point above a joint of the model and returns it in 1280 by 720 layout units. On
// failure `x` and `y` are left alone. Without `byKind` the usual joint and the caller's height are
// used for any model.
bool uNetMessage::placeTag(cTrans* context, const uModel& unit, f32 height, bool byKind, f32& x,
                           f32& y) const {
    const cPlayer* own = cPlayer::getSlot(cPlayer::getLocalNo());
    const uCtrlCamera* camera = own ? own->mpCtrlCam : nullptr;
    if (!context || !camera)
        return false;
    u32 joint = 10;
    if (byKind) {
        // Kinds without a head joint 10 carry the tag at a joint of their own, always at the high offset.
        switch ((unit.getClassInfo()->getId() >> 16) & 0xFF) {
        case 160:
        case 161:
            joint = 11;
            height = kTagHighHeight;
            break;
        case 162:
            joint = 20;
            height = kTagHighHeight;
            break;
        case 163:
            joint = 60;
            height = kTagHighHeight;
            break;
        case 164:
            joint = 0;
            height = kTagHighHeight;
            break;
        default:
            break;
        }
    }
    ZeVector3 point;
    unit.getJointWorldPos(point, joint);
    // Added in the world before the projection, so the gap between the body and its tag follows
    // the perspective.
    point.z += height;
    ZeVector3 eye, target;
    cPlayerControls::getEye(*camera, eye);
    cPlayerControls::getTarget(*camera, target);
    // A point behind the eye can still project to coordinates inside the screen, so it has to be
    // rejected by direction first.
    if (dot(normalize(target - eye), normalize(point - eye)) < 0.0f)
        return false;
    const ZeVector4 screen = context->worldToScreenF(point);
    const f32 width = f32(sMessage::viewportWidth()), tall = f32(sMessage::viewportHeight());
    if (screen.x < 0.0f || screen.y < 0.0f || screen.x >= width || screen.y >= tall)
        return false;
    // The bounds test above works in viewport pixels; only now is the result scaled, so 960 in a
    // viewport 1920 wide becomes 640.
    x = screen.x * 1280.0f / width;
    y = screen.y * 720.0f / tall;
    return true;
}

void uNetMessage::draw(cTrans* context) {
    const sVelderNetwork* net = online::velderNetwork();
    if (!net || !net->mIsInNetPlay || !isBattleRunning())
        return;
    for (u32 i = 0; i < 2; ++i) {
        Entry& entry = mEntry[(mDispTop + i) % 2];
        if (entry.mMsgNo != 0)
            drawScript(entry, ModeCentred, context);
    }
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    const sInfoManager* info = sInfoManager::spInstance;
    const s32 local = cPlayer::getLocalNo();
    // The messages above need none of these, so they are drawn even when the tags have to be left
    // out.
    if (!rules || !info || !netMessageIsPlayerNo(local))
        return;
    // The tag stands over the pilot of a mech, higher, or over the character.
    const auto bodyOf = [](s32 player, f32& height) -> const uModel* {
        const cPlayer* slot = cPlayer::getSlot(player);
        const uCtrlPlayer* controller = slot ? slot->mpCtrlPl : nullptr;
        if (!slot || !(slot->mInfo.mPlayStatus & cPlayer::StatusActive) || !controller ||
            !cPlayerControls::getUnit(controller)->isEnable())
            return nullptr;
        const uCharacter* pilot = cPlayerControls::getSubChar(*controller);
        const uModel* body = cCharacterState::asModel(pilot ? pilot : cPlayerControls::getChar(*controller));
        height = pilot ? kTagHighHeight : kTagLowHeight;
        return body && body->isTrans() ? body : nullptr;
    };
    const cInfoGame::NetWork& work = info->mGame.mNetWork;
    const sVelderMain* main = sVelderMain::getInstance();
    const cPlayer* own = cPlayer::getSlot(local);
    const uCtrlCamera* camera = own ? own->mpCtrlCam : nullptr;
    // An enemy is tagged while the local player aims at him.
    const cUnit* aim = camera ? cPlayerControls::getAimedUnit(*camera) : nullptr;
    // With the status bit set this stays -1, which no player number equals, so enemy tags vanish
    // while team-mates keep theirs.
    const s32 aimed = aim && !(main && (main->mStatusFlag & kNoEnemyTags)) ? cPlayer::findNoByChar(aim) : -1;
    // Team-mates always carry their tags; an enemy only while aimed at, blinking white in some actions, with
    // its voice mark.
    for (u32 player = 0; player < kPlayerNum; ++player) {
        f32 height = 0.0f, x = 0.0f, y = 0.0f;
        const uModel* body = s32(player) == local ? nullptr : bodyOf(s32(player), height);
        const bool mate = body && rules->isSameTeam(u32(local), player, false);
        // `placeTag` comes last because it needs a body and writes `x` and `y`, which are read
        // only after it succeeds. Clearing the counter makes a later blink start from its
        // beginning.
        if (!body || (!mate && s32(player) != aimed) || !placeTag(context, *body, height, true, x, y)) {
            mTagBlink[player] = 0;
            continue;
        }
        u32 colour = 0xFF000000 | teamColourOf(rules->getTeamKind(player));
        if (!mate) {
            const cCharacterState* character =
                cCharacterState::of(cPlayerControls::getChar(*cPlayer::getSlot(s32(player))->mpCtrlPl));
            if (character && isBlinkAction(*character)) {
                // Counts round from 0 to 21 and shows white for 0 to 9, so ten frames in
                // twenty-two are white and the rest have the team colour.
                mTagBlink[player] = u16((mTagBlink[player] + 1) % kNetMessageBlinkCycle);
                if (mTagBlink[player] <= kBlinkWhite)
                    colour = 0xFF000000 | menu::kWhiteRgb;
            } else {
                mTagBlink[player] = 0;
            }
        }
        const s32 width = drawNameTag(context, s32(player), x, y, colour);
        const cPersonalRule record = rules->getPersonalRule(player);
        if (!mate && record.isValid && record.isHeadsetPresent && sMessage::spInstance) {
            // Talking refills the hold, and it drains by one on each drawn frame of silence. The
            // mark thus stays lit for three more frames, which bridges short gaps in speech.
            if (vdNet::isTalking(s32(record.id)))
                mVoiceHold[player] = kVoiceHold;
            const bool talking = mVoiceHold[player] > 0;
            if (talking && !vdNet::isTalking(s32(record.id)))
                --mVoiceHold[player];
            // The mark is 32 units wide and starts 40 to the left of the tag's own left edge,
            // which leaves a gap of 8.
            const sMessage::Box rect{uSprLayout::scaleX(x - f32(width) * 0.5f - 40.0f),
                                     uSprLayout::scaleY(y - 2.0f), uSprLayout::scaleX(32.0f),
                                     uSprLayout::scaleY(24.0f)};
            sMessage::spInstance->drawDesignSprite(context, talking ? kSpriteTalking : kSpriteSilent, rect, 0,
                                                   0xFF000000 | menu::kWhiteRgb, nullptr);
        }
        // Under the KFP rule a carrier's count stands above the tag.
        if (netMessageSessionRule() == 5 && work.kfpCountPersonal[player] > 0 && sMessage::spInstance) {
            char count[16];
            std::snprintf(count, sizeof(count), "%d", work.kfpCountPersonal[player]);
            f32 w = 0.0f, h = 0.0f;
            getFontCell(3, w, h);
            sMessage::TextStyle style;
            style.mColour = 0xFF000000 | menu::kWhiteRgb;
            sMessage::spInstance->drawText(context, count, {x, y - h, w, h}, style);
        }
    }
    f32 height = 0.0f, x = 0.0f, y = 0.0f;
    // The own point tag, while the shown message carries a score.
    if (mIsPointTagOn) {
        if (const uModel* body = bodyOf(local, height);
            body && placeTag(context, *body, height, false, x, y)) {
            const s32 team = rules->getTeamKind(u32(local));
            // Read from the current match data and not from the message's arguments, so the tag
            // follows the latest change in points.
            const s32 points = isFreeForAll()
                                   ? work.warPotentialPersonDelta[local]
                                   : (team >= 0 && team < 4 ? work.warPotentialTeamDelta[team] : 0);
            drawPointTag(context, points, x, y);
        }
    }
}
