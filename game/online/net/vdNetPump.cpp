/*
 * Drives the session by one tick per pump() call: upkeep that runs in any state, then the user and
 * link checks, then one step chosen by the state. The step runs between receiving and flushing, so
 * what it queues can leave in the same tick. Control messages pass through controlHandler, whose
 * result tells the caller whether the session ended, the message was consumed, or the caller must
 * look at it itself. Leaving and closing queue a notice and flush it before the session is
 * released.
 */
#include "vdNetModule.h"

#include <algorithm>

namespace vdNet {

namespace {

// Leaving or closing in one of these states returns early, so no notice is sent and nothing is
// released a second time.
bool hasNoSession(const Module& m) {
    return m.mState == StateIdle || m.mState == StateFailed || m.mState == StateClosed;
}

/// One working tick: keep-alive, receiving, the state's step and the flush.
void work(Module& m, void (*step)(Module&)) {
    checkKeepAlive(m);
    const s32 before = m.mState;
    if (receiveTick(m) < 0) {
        setState(m, StateFailed);
        return;
    }
    // The step was picked for the state the tick began in, so it must not run once receiving has
    // moved the module to another one.
    if (m.mState != before)
        return;
    if (step)
        step(m);
    if (flush(m) < 0)
        setState(m, StateFailed);
}

void listenStep(Module& m) { handleControls(m); }

// clockSyncStep sets step 3 once its wait is over and the ready message is queued; that is the
// sign to start playing.
void syncStep(Module& m) {
    clockSyncStep(m);
    if (m.mStep == 3)
        setState(m, StatePlaying);
}

void checkUser(Module& m) {
    if (!isSessionLive(m))
        return;
    // Signing out fails the session in every mode, while being offline matters in LIVE mode alone.
    if (m.mLive.getSignInState(m.mUser) == kFwLiveSignedOut) {
        setState(m, StateFailed);
    } else if (m.mLiveMode && !isAnyUserOnline(m)) {
        setState(m, StateFailed);
        setError(m, ErrorNotOnline);
    }
}

}  // namespace

s32 pump() {
    Lock lock;
    Module& m = current();
    // Taken before any work, so a failure inside work() still returns 0 from this call, and the
    // next call reports -1 if the state is still failed. A link that is down is the exception and
    // returns -1 at once.
    const bool wasFailed = m.mState == StateFailed;
    voiceUpkeep(m);
    liveHostMigration(m);
    completeAdvertisement(m);
    const bool online = isAnyUserOnline(m);
    // The address is asked for again when the online state changes, in either direction, and not
    // on every tick.
    if (online != m.mWasOnline) {
        m.mWasOnline = online;
        waitOwnAddress(m);
    }
    // Voice goes on with the user's session, ahead of the link check and the state's work.
    checkUser(m);
    voiceStep(m);
    // This comes before the link check, so a module that is off is not turned into a failed one by
    // a missing link.
    if (m.mState == StateOff)
        return 0;
    if (!m.mLive.isLinkUp()) {
        setState(m, StateFailed);
        setError(m, ErrorLinkDown);
        return -1;
    }
    advanceClock(m);
    switch (m.mState) {
    case StateHosting:
        work(m, hostStep);
        break;
    case StateJoining:
        work(m, joinStep);
        break;
    case StateSynchronising:
        work(m, syncStep);
        break;
    case StatePlaying:
    case StateBetweenMatches:
        work(m, memberStep);
        break;
    case StateListening:
        work(m, listenStep);
        break;
    case StateStarting:
        work(m, startStep);
        break;
    case StateSearching:
    case StateQuerying:
        work(m, searchingStep);
        break;
    default:
        break;
    }
    return wasFailed ? -1 : 0;
}

// When nothing has gone to a peer (to the host, for a client of a star) for half the link timeout, a
// keep-alive goes out.
void checkKeepAlive(Module& m) {
    if (m.mMyIndex < 0 || !m.mIsKeepAlive)
        return;
    // A peer with queued bytes needs no keep-alive, since traffic for it is already waiting.
    const auto isIdle = [](const vdNetPeer& peer) {
        return peer.mUnreliableCount == 0 && peer.mReliableCount == 0;
    };
    f32 idle = 0.0f;
    if (m.mMemberCount <= 1) {
        idle = 0.0f;
    } else if (isStarClient(m)) {
        if (isConnected(m, m.mHostIndex) && isIdle(m.mPeer[m.mHostIndex]))
            idle = m.mClock - m.mPeer[m.mHostIndex].mLastSendTime;
    } else {
        for (s32 i = 0; i < std::min(m.mUsedSlots, s32(kPeerMax)); ++i) {
            if (i != m.mMyIndex && m.mPeer[i].mState == 1 && isIdle(m.mPeer[i]))
                idle = std::max(idle, m.mClock - m.mPeer[i].mLastSendTime);
        }
    }
    // The longest idle time decides. With a timeout of 10 seconds, a peer last sent to at 4.0 is
    // due once the clock passes 9.0.
    if (idle > m.mLinkTimeout * 0.5f)
        queueReliableControl(m, KindKeepAlive, nullptr, 0);
}

s32 checkTimeouts(Module& m) {
    // A timeout of zero turns off the whole check, the lost-connection test included.
    if (m.mMyIndex < 0 || m.mLinkTimeout == 0.0f)
        return 0;
    // A star client watches the host's slot alone: with host 2 the range is 2 up to but not
    // including 3. Other machines go through every used slot.
    const s32 first = isStarClient(m) ? m.mHostIndex : 0;
    const s32 last = isStarClient(m) ? m.mHostIndex + 1 : std::min(m.mUsedSlots, s32(kPeerMax));
    for (s32 i = first; i < last; ++i) {
        if (i == m.mMyIndex || !isConnected(m, i))
            continue;
        const bool silent = m.mClock - m.mPeer[i].mLastReceiveTime > m.mLinkTimeout;
        // A connection reported lost drops the peer without waiting for the silence to reach the
        // timeout. A failed drop ends the loop, and the caller gets -1.
        if ((silent || m.mLive.getConnectStatus(m.mLivePeer[i].mInAddress) == kFwLiveConnectLost) &&
            dropPeer(m, i) < 0)
            return -1;
    }
    return 0;
}

s32 nextHost(const Module& m, s32 leaving) {
    // In a star session the host role does not move, and a leaving machine that is not the host
    // changes nothing.
    if (m.mNetMode == 0 || leaving != m.mHostIndex)
        return m.mHostIndex;
    // The lowest connected slot wins. If host 0 leaves while slot 1 is gone and slot 2 is
    // connected, the result is 2; with nobody left it is the old host.
    for (s32 i = 0; i < std::min(m.mUsedSlots, s32(kPeerMax)); ++i) {
        if (i != leaving && m.mPeer[i].mState == 1)
            return i;
    }
    return m.mHostIndex;
}

void markGone(Module& m, s32 peer) {
    // reset() keeps the state, so the slot ends up as gone (-1) and not free (0). The member count
    // drops on every call, so callers must first check that the peer is connected.
    m.mPeer[peer].mState = -1;
    --m.mMemberCount;
    releasePeer(m, peer);
    m.mPeer[peer].reset();
}

void endSession(Module& m, s32 state, s32 error) {
    // An error already held wins over the one passed in. It is read first, so nothing the teardown
    // does to the field can lose it.
    const s32 kept = m.mError;
    releaseSession(m);
    clearSessionData(m);
    setState(m, state);
    m.mError = kept ? kept : error;
}

bool handleControls(Module& m) {
    u8 message[kDatagramMax];
    // False means a message ended the session, and the caller must stop working on it. Messages
    // the handler does not know (result 0) are dropped here.
    while (nextControl(m, message)) {
        if (controlHandler(m, message) < 0)
            return false;
    }
    return true;
}

s32 controlHandler(Module& m, const u8* message) {
    // Returns -1 when the message ended the session, 1 when it was consumed and 0 when its kind is
    // not handled here. Callers waiting for a clock, search or query message examine the zeros.
    const vdNetHeader header = vdNetHeader::read(message);
    const u8* payload = message + kHeaderSize;
    const s32 sender = header.mSender;
    switch (header.mType & kTypeKind) {
    case KindAck:
        takeAck(m, sender, readAt<u16>(payload + 2), readAt<u32>(payload + 4));
        return 1;
    case KindPeerFlag:
        // The sender's index comes from the message, so it is checked before it selects a slot.
        // The value picks one bit modulo 32: 33 sets bit 1.
        if (sender < m.mUsedSlots)
            m.mPeer[sender].mFlags |= 1u << (readAt<u32>(payload) & 31);
        return 1;
    case KindReady:
        if (sender < m.mUsedSlots)
            m.mPeer[sender].mReadyValue = readAt<u32>(payload);
        return 1;
    case KindKeepAlive:
        return 1;
    case KindHostCloses:
        // Only the host closes the session; a star host relays what its clients send.
        if (sender != m.mHostIndex)
            return 1;
        // The callback runs before the teardown, while the host index is still that of the session
        // that is closing.
        if (m.mpPeerLeft)
            m.mpPeerLeft(m.mHostIndex, m.mHostIndex);
        endSession(m, StateClosed, ErrorHostLeft);
        return -1;
    case KindPeerLeft:
        break;
    default:
        return 0;
    }
    // Just the peer-left message gets here. It names the machine that is gone and the host to use
    // afterwards.
    const s32 leaving = payload[0];
    const s32 next = payload[1];
    if (leaving == m.mMyIndex) {
        // The others consider this machine gone; in a star session only the host names a machine so.
        if (m.mNetMode == 0 && sender != m.mHostIndex)
            return 1;
        if (m.mpPeerLeft)
            m.mpPeerLeft(m.mMyIndex, m.mHostIndex);
        // The notice goes out at once: no message of another machine holds this one in a wait.
        if (m.mMemberCount > 1) {
            const u8 notice[kPeerLeftSize] = {u8(m.mMyIndex), u8(nextHost(m, m.mMyIndex))};
            sendToPeers(m, KindPeerLeft, notice, sizeof(notice));
        }
        endSession(m, StateClosed, ErrorAnnouncedGone);
        return -1;
    }
    if (isConnected(m, leaving) && sender == leaving) {
        // Noted now because the host index may change a few lines below.
        const bool wasHost = leaving == m.mHostIndex;
        markGone(m, leaving);
        // The named successor is tested after the leaver is marked gone. If host 0 leaves naming a
        // connected 2, the callback receives 0 and 2.
        if (m.mNetMode != 0 && (m.mState == StatePlaying || m.mState == StateBetweenMatches) &&
            next != m.mHostIndex && isConnected(m, next))
            m.mHostIndex = next;
        if (m.mpPeerLeft)
            m.mpPeerLeft(leaving, m.mHostIndex);
        // A star session has no host after its host left.
        if (wasHost && (m.mState == StateJoining || m.mNetMode == 0)) {
            endSession(m, StateClosed, ErrorHostLeft);
            return -1;
        }
        return 1;
    }
    if (m.mNetMode == 0) {
        // Here someone else names the machine. In a star session a client takes that from its host
        // and from nobody else.
        if (isConnected(m, leaving) && m.mMyIndex != m.mHostIndex && sender == m.mHostIndex) {
            markGone(m, leaving);
            // Set after markGone, whose reset clears this flag.
            m.mPeer[leaving].mReportedGone = 1;
            if (m.mpPeerLeft)
                m.mpPeerLeft(leaving, m.mHostIndex);
        }
    } else if (m.mNetMode == 1) {
        // The report is passed on but the peer is not marked gone here. The flag lets each machine
        // forward it once, which keeps notices from circling, and reports from a peer that was
        // itself reported are ignored.
        if (isConnected(m, leaving) && !m.mPeer[leaving].mReportedGone &&
            !(isPeer(sender) && m.mPeer[sender].mReportedGone)) {
            m.mPeer[leaving].mReportedGone = 1;
            const u8 notice[kPeerLeftSize] = {u8(leaving), u8(m.mHostIndex)};
            queueReliableControl(m, KindPeerLeft, notice, sizeof(notice));
        }
    }
    return 1;
}

void clockSyncStep(Module& m) {
    u8 message[kDatagramMax];
    if (m.mStep == 0 && m.mMyIndex == m.mHostIndex) {
        m.mClockOffset = 0.0f;
        m.mSessionClock = m.mClock;
        u8 payload[kClockSyncSize];
        writeAt<f32>(payload, m.mSessionClock);
        // Half the round trip stands for the trip to a client. With an average of 0.2 the host
        // waits 1.2 seconds, while a client waits 1.1 from arrival; if the message took 0.1, both
        // finish together.
        writeAt<f32>(payload + 4, m.mAverageRoundTrip * 0.5f);
        queueReliableControl(m, KindClockSync, payload, sizeof(payload));
        m.mSyncWait = m.mAverageRoundTrip + 1.0f;
        // On false the session has already been torn down, so the step must not be moved on.
        if (!handleControls(m))
            return;
        m.mSyncStart = m.mSessionClock;
        m.mStep = 2;
        return;
    }
    while (nextControl(m, message)) {
        const s32 handled = controlHandler(m, message);
        if (handled < 0)
            return;
        // The host's clock only: a star host relays what its clients send.
        if (handled == 0 && m.mStep == 0 && (message[2] & kTypeKind) == KindClockSync &&
            message[3] == m.mHostIndex) {
            const u8* payload = message + kHeaderSize;
            // A client clock of 50 and a received 12 give an offset of 38, so the session clock
            // starts at 12. Step 0 is required, so a second clock message changes nothing.
            m.mClockOffset = m.mClock - readAt<f32>(payload);
            m.mSessionClock = m.mClock - m.mClockOffset;
            m.mSyncWait = readAt<f32>(payload + 4) + 1.0f;
            m.mSyncStart = m.mSessionClock;
            m.mStep = 2;
        }
    }
    if (m.mStep == 2 && m.mSessionClock - m.mSyncStart > m.mSyncWait) {
        // The message is for the others, so this machine marks its own slot ready itself.
        if (m.mMyIndex >= 0)
            m.mPeer[m.mMyIndex].mReadyValue = 1;
        u8 payload[kReadySize];
        writeAt<u32>(payload, 1);
        queueReliableControl(m, KindReady, payload, sizeof(payload));
        m.mStep = 3;
    }
}

void leaveSession(Module& m) {
    if (hasNoSession(m))
        return;
    // A host that is still hosting closes the session for everyone. In later states it leaves like
    // any member: star clients end on its notice, and other modes can move to the named host.
    if (m.mState == StateHosting && m.mMyIndex == m.mHostIndex) {
        closeSessionNow(m);
        return;
    }
    // The notice is queued and flushed before the release, while the session's data is still
    // there.
    if (m.mMemberCount > 1) {
        const u8 notice[kPeerLeftSize] = {u8(m.mMyIndex), u8(nextHost(m, m.mMyIndex))};
        queueControl(m, KindPeerLeft, notice, sizeof(notice), false);
        flushAndWait(m, false, true);
    }
    releaseSession(m);
    clearSessionData(m);
    setState(m, StateClosed);
}

void closeSessionNow(Module& m) {
    if (hasNoSession(m) || m.mMyIndex != m.mHostIndex)
        return;
    // A kept error (a send the socket would not take at once) leaves the clients to be told all the same.
    if (m.mMemberCount > 1) {
        queueControl(m, KindHostCloses, nullptr, 0, false);
        flushAndWait(m, false, true);
    }
    releaseSession(m);
    clearSessionData(m);
    setState(m, StateClosed);
}

void leave() {
    // The lock is taken here; leaveSession itself takes none and expects its caller to hold it.
    Lock lock;
    leaveSession(current());
}

void closeSession() {
    Lock lock;
    closeSessionNow(current());
}

}  // namespace vdNet
