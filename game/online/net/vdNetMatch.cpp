/*
 * Takes a session through a match: the agreed start, the end, the return to waiting with the same
 * members, and the statistics written in between. startMatch on the host and takeStartMatch on a
 * client enter StateStarting, and repeated startStep calls then move mStep forward as messages
 * arrive or time limits pass. A finished start ends in StateSynchronising and a failed one in
 * StateFailed. endMatch leads to StateBetweenMatches, the one state nextMatch accepts.
 */
#include "vdNetModule.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vdNet {

namespace {

// Step numbers do not run in order. The host goes 3, 4, 5 and then 6, with 1 and 2 before 6 in a
// ranked match; a client goes straight to 6, or through 1 and 2 when ranked.
constexpr s32 kStepFinal = 6;
constexpr f32 kAnswerLimit = 5.0f;  // seconds a member has to answer a check or a nonce
constexpr f32 kDoneLimit = 10.0f;   // seconds a client waits for the host's arbitration
constexpr u32 kStatsViewMax = 100;  // views one match writes

bool isOwnHost(const Module& m) { return m.mMyIndex >= 0 && m.mMyIndex == m.mHostIndex; }

/// Every sub-step notes when it began; its time limits count from there.
void enterStep(Module& m, s32 step) {
    m.mStep = step;
    // The own slot's join time doubles as the step's start time, so it no longer tells when this
    // machine joined.
    if (isPeer(m.mMyIndex))
        m.mLivePeer[m.mMyIndex].mJoinTime = m.mClock;
}

f32 stepAge(const Module& m) {
    // Without an own slot the age stays 0, so no time limit can run out.
    return isPeer(m.mMyIndex) ? m.mClock - m.mLivePeer[m.mMyIndex].mJoinTime : 0.0f;
}

void failStart(Module& m) {
    // setError keeps an earlier error, so ErrorMatchStart shows only when nothing failed before.
    setState(m, StateFailed);
    setError(m, ErrorMatchStart);
}

/// Registers the own machine for arbitration: a first call for the size, then the filled buffer.
s32 registerArbitration(Module& m) {
    u32 size = 0;
    s32 result = m.mLive.sessionArbitrationRegister(m.mSessionHandle, 0, m.mSessionNonce, size, nullptr);
    // Only the "buffer too small" answer leads to the second call; any other result, success
    // included, goes straight back to the caller.
    if (result != kFwLiveInsufficientBuffer)
        return result;
    std::vector<u8> buffer(size);
    result = m.mLive.sessionArbitrationRegister(m.mSessionHandle, 0, m.mSessionNonce, size, buffer.data());
    return result;
}

/// Whether every other connected member passes `test`.
template <class Test>
bool allOthers(const Module& m, Test test) {
    // With nobody else connected the loop finds no one to test and the answer is true, so a lone
    // host does not wait.
    for (s32 i = 0; i < std::min(m.mUsedSlots, s32(kPeerMax)); ++i) {
        if (i != m.mMyIndex && isConnected(m, i) && !test(m.mLivePeer[i]))
            return false;
    }
    return true;
}

/// Drops every other connected member that fails `test`; false when that ended the session.
template <class Test>
bool dropOthers(Module& m, Test test) {
    for (s32 i = 0; i < std::min(m.mUsedSlots, s32(kPeerMax)); ++i) {
        // dropPeer runs only for a connected member that failed the test. Its negative answer
        // means the session is gone, and the caller must stop touching the start.
        if (i != m.mMyIndex && isConnected(m, i) && !test(m.mLivePeer[i]) && dropPeer(m, i) < 0)
            return false;
    }
    return true;
}

void finalStep(Module& m) {
    // A LIVE start that fails does not hold the match back.
    m.mLive.sessionStart(m.mSessionHandle);
    // Zeroed for each match, which gives it its full allowance of statistics views.
    m.mStatsViews = m.mStatsCalls = 0;
    setState(m, StateSynchronising);
}

// The host's start: while the members' counts differ it names every member to all first, then sends the mask
// of the connected members; a ranked match goes through the extra steps.
void sendStart(Module& m) {
    // A differing count means some member's list is out of date, so the descriptions are queued
    // ahead of the start message.
    if (!m.mAllCountsEqual) {
        u8 info[kMemberInfoSize];
        for (s32 i = 0; i < std::min(m.mUsedSlots, s32(kPeerMax)); ++i) {
            if (i == m.mMyIndex || !isConnected(m, i))
                continue;
            describeMember(m, i, info);
            queueReliableControl(m, KindMemberInfo, info, sizeof(info));
        }
    }
    // Built after silent members were dropped, so they are not in it. Connected slots 0, 1 and 3
    // give binary 1011, which is 11.
    m.mStartMask = 0;
    for (s32 i = 0; i < std::min(m.mUsedSlots, s32(kPeerMax)); ++i) {
        if (isConnected(m, i))
            m.mStartMask |= 1u << i;
    }
    u8 payload[4];
    writeAt<u32>(payload, m.mStartMask);
    queueReliableControl(m, KindStartMatch, payload, sizeof(payload));
    // A ranked match waits at step 1 until the next startStep call, because the block for that
    // step stands earlier in the function.
    enterStep(m, m.mMatchType != 0 ? 1 : kStepFinal);
}

void takeNonce(Module& m, const u8* payload) {
    m.mSessionNonce = readAt<u64>(payload);
    const s32 result = registerArbitration(m);
    u8 answer[4];
    writeAt<u32>(answer, u32(result));
    // The result goes out before the failure is acted on, so the host learns of it and can drop
    // this machine without waiting for its time limit.
    queueReliableTo(m, m.mHostIndex, KindArbitrationResult, answer, sizeof(answer));
    if (result != 0)
        failStart(m);
    else
        enterStep(m, 2);
}

/// The start step's messages; false when one ended the session.
bool takeStartMessages(Module& m) {
    const bool host = isOwnHost(m);
    u8 message[kDatagramMax];
    // Stops reading as soon as a message brings the final step or another state; what remains
    // queued is left for later handling.
    while (m.mState == StateStarting && m.mStep != kStepFinal && nextControl(m, message)) {
        const s32 handled = controlHandler(m, message);
        // Negative means the session ended, positive that the message was dealt with; only 0
        // leaves it to the switch below.
        if (handled < 0)
            return false;
        if (handled > 0)
            continue;
        const vdNetHeader header = vdNetHeader::read(message);
        const u8* payload = message + kHeaderSize;
        const s32 sender = header.mSender;
        switch (header.mType & kTypeKind) {
        case KindMemberCountCheck:
            // The step test ignores answers that come too early or too late, and the sender must
            // be another connected member.
            if (host && m.mStep == 4 && isConnected(m, sender) && sender != m.mMyIndex) {
                // A different count does not fail the member, it only makes sendStart describe
                // everyone. With 4 members here and 3 reported, the sender still counts as having
                // answered.
                if (payload[1] != m.mMemberCount)
                    m.mAllCountsEqual = 0;
                m.mLivePeer[sender].mCountChecked = 1;
            }
            break;
        case KindArbitrationResult:
            if (host && m.mStep == 2 && isConnected(m, sender) && sender != m.mMyIndex) {
                m.mLivePeer[sender].mArbitrationOk = readAt<u32>(payload) == 0 ? 1 : 0;
                // Zero is the success value. A member that could not register is dropped at once
                // instead of holding up the others.
                if (!m.mLivePeer[sender].mArbitrationOk && dropPeer(m, sender) < 0)
                    return false;
            }
            break;
        case KindArbitrationNonce:
            // Accepted from the host at step 1 only, so a repeated nonce does not register this
            // machine twice.
            if (!host && m.mStep == 1 && sender == m.mHostIndex)
                takeNonce(m, payload);
            break;
        case KindArbitrationDone:
            if (!host && m.mStep == 2 && sender == m.mHostIndex)
                enterStep(m, kStepFinal);
            break;
        default:
            break;
        }
    }
    return m.mState == StateStarting;
}

}  // namespace

void startStep(Module& m) {
    const bool host = isOwnHost(m);
    // setState left the step at 0, which marks the first call of this start; the role and the
    // match type pick where to begin.
    if (m.mStep == 0)
        enterStep(m, host ? 3 : (m.mMatchType != 0 ? 1 : kStepFinal));
    if (m.mStep == 3) {
        // Old answers are wiped before any message of this start is read, so a reply from an
        // earlier match cannot pass for a new one.
        m.mAllCountsEqual = 1;
        for (vdNetLivePeer& live : m.mLivePeer)
            live.mCountChecked = 0;
        enterStep(m, 4);
    }
    if (host && m.mStep == 1) {
        for (vdNetLivePeer& live : m.mLivePeer)
            live.mArbitrationOk = 0;
        // The arbitration marks are cleared before the nonce goes out, so only answers to this
        // nonce count.
        u8 payload[8];
        writeAt<u64>(payload, m.mSessionNonce);
        queueReliableControl(m, KindArbitrationNonce, payload, sizeof(payload));
        enterStep(m, 2);
    }
    // The final step needs no more messages. In the other steps a false answer means the state has
    // changed, and going on would act on a start that is over.
    if (m.mStep != kStepFinal && !takeStartMessages(m))
        return;
    const auto answered = [](const vdNetLivePeer& live) { return live.mCountChecked != 0; };
    const auto arbitrated = [](const vdNetLivePeer& live) { return live.mArbitrationOk != 0; };
    // Moves on as soon as everyone has answered, or after 5 seconds without those who have not. In
    // the first case dropOthers finds nobody to drop.
    if (host && m.mStep == 4 && (allOthers(m, answered) || stepAge(m) > kAnswerLimit)) {
        if (!dropOthers(m, answered))
            return;
        enterStep(m, 5);
    }
    if (host && m.mStep == 5)
        sendStart(m);
    if (host && m.mStep == 2 && (allOthers(m, arbitrated) || stepAge(m) > kAnswerLimit)) {
        if (!dropOthers(m, arbitrated))
            return;
        // The host registers last, once the remaining members have registered, and a failure here
        // ends the start with an error.
        if (registerArbitration(m) != 0) {
            failStart(m);
            return;
        }
        queueReliableControl(m, KindArbitrationDone, nullptr, 0);
        enterStep(m, kStepFinal);
    }
    // The wait at step 2 is the longer one because the host may itself spend 5 seconds on slow
    // members before it reports that arbitration is done.
    if (!host && ((m.mStep == 1 && stepAge(m) > kAnswerLimit) || (m.mStep == 2 && stepAge(m) > kDoneLimit))) {
        failStart(m);
        return;
    }
    // Tested last, so a step that became final earlier in this call finishes in the same call.
    if (m.mStep == kStepFinal)
        finalStep(m);
}

void takeStartMatch(Module& m, const u8* payload) {
    m.mStartMask = readAt<u32>(payload);
    tidySlots(m);
    // Leaves the step at 0, from which startStep chooses the client's first step.
    setState(m, StateStarting);
}

void answerCountCheck(Module& m, s32 sender) {
    // One check is answered per match; nextMatch clears the mark so that the next one is answered
    // again.
    if (m.mIsCountChecked || !isConnected(m, sender))
        return;
    m.mIsCountChecked = 1;
    // The count sits in the second byte, where the host reads it, and a negative count is sent as
    // 0.
    const u8 payload[2] = {0, u8(std::max(m.mMemberCount, 0))};
    queueReliableTo(m, sender, KindMemberCountCheck, payload, sizeof(payload));
}

s32 startMatch() {
    Lock lock;
    Module& m = current();
    if (!hasSessionId(m) || !isOwnHost(m) || m.mState != StateHosting)
        return -1;
    for (s32 i = 0; i < s32(kPeerMax); ++i) {
        // Slots in this state are emptied before the member count is read and sent below.
        if (m.mLivePeer[i].mLiveState != 1)
            continue;
        releasePeer(m, i);
        m.mPeer[i].reset();
        m.mLivePeer[i].mVoiceAllowed = 1;
    }
    const u8 payload[2] = {0, u8(std::max(m.mMemberCount, 0))};
    queueReliableControl(m, KindMemberCountCheck, payload, sizeof(payload));
    // Only the machine at index 0 stops its QoS answers here; nextMatch turns them on again under
    // the same condition.
    if (m.mMyIndex == 0)
        m.mLive.qosListen(nullptr, nullptr, 0, 0, kFwLiveQosListenDisable);
    setState(m, StateStarting);
    return 0;
}

s32 endMatch() {
    Lock lock;
    Module& m = current();
    if (!hasSessionId(m))
        return -1;
    // A repeated call answers success without ending the LIVE session a second time.
    if (m.mState == StateBetweenMatches)
        return 1;
    m.mLive.sessionEnd(m.mSessionHandle);
    if (m.mServerMode)
        advertise(m);
    modifyToFilled(m);
    m.mIsLocked = 1;
    setState(m, StateBetweenMatches);
    return 1;
}

// With the same members after a match: the host of index 0 reopens the session and its QoS answers, and a
// joiner unlocks if the host's ready value is already 0. The own ready value goes to 0 and is sent.
void nextMatch() {
    Lock lock;
    Module& m = current();
    if (m.mState != StateBetweenMatches)
        return;
    if (isOwnHost(m)) {
        setState(m, StateHosting);
        // Has to follow setState, which resets the step to 0.
        m.mStep = 1;
        if (m.mMyIndex == 0) {
            m.mIsLocked = 0;
            if (m.mServerMode)
                advertise(m);
            modifyToTotals(m);
            FwLiveKeyId id;
            // The session id's bytes serve as the key id under which the QoS answers are offered
            // again, together with the user data.
            std::memcpy(id.mBytes, m.mSessionId, sizeof(id.mBytes));
            m.mLive.qosListen(&id, m.mUserData, m.mUserDataSize, 0,
                              kFwLiveQosListenEnable | kFwLiveQosListenSetData);
        }
    } else {
        setState(m, StateJoining);
        m.mStep = 3;
        // The host is looked for in slot 0. If its ready value is not 0 yet, the session stays
        // locked here.
        if (isConnected(m, 0) && m.mPeer[0].mReadyValue == 0) {
            m.mIsLocked = 0;
            modifyToTotals(m);
        }
    }
    m.mIsClosed = 0;
    if (isPeer(m.mMyIndex))
        m.mPeer[m.mMyIndex].mReadyValue = 0;
    // Lets answerCountCheck reply again when the next match starts.
    m.mIsCountChecked = 0;
    u8 payload[kReadySize];
    writeAt<u32>(payload, 0);
    queueReliableControl(m, KindReady, payload, sizeof(payload));
}

void lockSession() {
    Lock lock;
    Module& m = current();
    // Sets both flags, where endMatch sets only mIsLocked; unlockSession and nextMatch clear
    // mIsClosed again.
    m.mIsClosed = 1;
    m.mIsLocked = 1;
    if (m.mServerMode)
        advertise(m);
    modifyToFilled(m);
}

void unlockSession() {
    Lock lock;
    Module& m = current();
    m.mIsClosed = 0;
    m.mIsLocked = 0;
    if (m.mServerMode)
        advertise(m);
    modifyToTotals(m);
}

s32 writeStats(s32 peer, u32 viewCount, const FwLiveStatsWrite* views) {
    Lock lock;
    Module& m = current();
    // The allowance is shared by the calls of one match: after 60 views another 40 still fit,
    // while 41 are refused whole. A null pointer passes only with a count of 0.
    if (m.mSessionHandle == kFwLiveNoHandle || !isPeer(peer) || (viewCount && !views) ||
        m.mStatsViews + viewCount > kStatsViewMax)
        return -1;
    if (m.mLive.sessionWriteStats(m.mSessionHandle, m.mLivePeer[peer].mUserId, viewCount, views) != 0)
        return -1;
    // Counted only after a successful write, so a failed one uses up nothing.
    m.mStatsViews += viewCount;
    ++m.mStatsCalls;
    return 1;
}

}  // namespace vdNet
