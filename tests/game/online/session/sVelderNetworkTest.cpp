/*
 * Drives the network session object over a module whose peer table the cases can set and inspect,
 * and checks both directions of its message path. Outgoing messages go from build through
 * sendAction, sendPacket or queueSend into the send queue; flush moves them to the peers, where
 * sentTo reads the raw bytes back. Incoming ones are placed with receive, and receiveAll files
 * them in the item list or the rule list or drops them. setMembers takes the member count, the own
 * index and the host's index, from which hosting and sending rights follow. Cases that change
 * vdNet::state or the static sNetwork pointer put them back.
 */
#include "SessionRig.h"

#include "cPlayer.h"
#include "sAreaManager.h"
#include "sUnit.h"
#include "sVelderStorage.h"
#include "uNetMessage.h"

#include <atomic>
#include <random>
#include <thread>

namespace sessiontest {
namespace {

// Adds no state of its own; it gives these cases a suite name separate from the other users of
// SessionRig.
class SessionTest : public SessionRig {};

TEST_F(SessionTest, AloneOrWithOneMemberNothingIsQueuedAndThisMachineHosts) {
    // The own index is 0 and the host index 1, so isHost can be true here just because of the
    // member count; the same indices give false with two members below.
    for (const u32 members : {0u, 1u}) {
        SCOPED_TRACE(members);
        setMembers(members, 0, 1);
        // Without synchronisation sendAction also returns true and queues nothing, so the flag is
        // set to leave the member count as the reason for the empty queue.
        net().setSynchronized(true);
        std::vector<u8> message = build(21, 0);
        EXPECT_TRUE(net().queueSend(message.data(), 20, true));
        EXPECT_TRUE(net().sendAction(21, 0, nullptr, 0, nullptr, true, message.data()));
        EXPECT_EQ(net().getSendNum(), 0u);
        EXPECT_TRUE(net().isHost());
    }
    setMembers(2, 0, 1);
    EXPECT_FALSE(net().isHost());
}

TEST_F(SessionTest, OwnIndexFollowsOnlineModeAndKeepsTheLastIndexTheLayerHad) {
    setMembers(3, 2, 0);
    // Offline the index is 0 although the module reports 2, so single play does not depend on what
    // the layer holds.
    net().mNetFlags = 0;
    EXPECT_EQ(net().getMyIndex(), 0u);
    EXPECT_TRUE(net().isMyIndex(0));
    EXPECT_FALSE(net().isMyIndex(2));

    net().mNetFlags = sNetwork::NetFlagOnline;
    net().move();
    EXPECT_EQ(net().mId, 2);
    EXPECT_EQ(net().getMyIndex(), 2u);
    // The module has no index any more. move copies the -1 into mId but leaves mLastId at 2, and
    // getMyIndex falls back on that, so the own player keeps his identity after the session is
    // lost.
    mpModule->mMyIndex = -1;
    net().move();
    EXPECT_EQ(net().mId, -1);
    EXPECT_EQ(net().mLastId, 2);
    EXPECT_EQ(net().getMyIndex(), 2u);
    EXPECT_TRUE(net().isMyIndex(2));

    // reset drops the remembered index as well. The online flag is set again afterwards so that
    // the 0 below comes from the online path with mLastId -1, not from offline mode.
    net().reset();
    net().mNetFlags = sNetwork::NetFlagOnline;
    EXPECT_EQ(net().mLastId, -1);
    EXPECT_EQ(net().getMyIndex(), 0u);
}

TEST_F(SessionTest, OnlinePlayNeedsTheNetworkSystemInOnlineMode) {
    net().mNetFlags = 0;
    EXPECT_FALSE(sNetwork::isOnlinePlay());
    net().mNetFlags = sNetwork::NetFlagOnline;
    EXPECT_TRUE(sNetwork::isOnlinePlay());
    // The pointer is static, so it has to be put back before the case ends. The check in between
    // is an EXPECT, which carries on after a failure and so still reaches the restore.
    sNetwork* const saved = sNetwork::spInstance;
    sNetwork::spInstance = nullptr;
    EXPECT_FALSE(sNetwork::isOnlinePlay());
    sNetwork::spInstance = saved;
}

TEST_F(SessionTest, SentMessagesCarryTheirTypesBodyLengthInNetworkOrder) {
    setMembers(2, 0, 1);
    net().setSynchronized(true);
    // Pairs a message type with the byte count expected both in the queue entry's mLength and in
    // what the peer receives.
    struct Case {
        u32 type;
        u32 wire;
    };
    for (const Case c : {Case{21, 20}, Case{49, 120}, Case{0, 68}, Case{36, 17}}) {
        SCOPED_TRACE(c.type);
        std::vector<u8> message = build(c.type, 0, true);
        // Four different bytes make the byte order visible: 0x01 comes first on the wire only if
        // the value was turned to big-endian.
        M(message.data()).setU32(M::kBody, 0x01020304);
        // Fills the process bits before the send; the message must still read ProcessNew after the
        // round trip, whatever state the sender's copy was in.
        M(message.data()).setU32(M::OffHeader, M::getHeader(message.data()) | M::HeaderProcessMask);
        ASSERT_TRUE(net().sendPacket(message.data(), true));
        ASSERT_EQ(net().getSendNum(), 1u);
        EXPECT_EQ(net().getSendEntry(0).mLength, c.wire);
        EXPECT_TRUE(net().flush());
        const auto sent = sentTo(1);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].size(), c.wire);
        // The raw byte is looked at just for the types below kFirstItemType, here 21 and 0. Types
        // 49 and 36 are judged by the round trip through toHost alone.
        if (c.type < M::kFirstItemType) {
            EXPECT_EQ(sent[0][8], 0x01);  // big-endian on the wire
        }
        const std::vector<u8> back = toHost(sent[0]);
        EXPECT_EQ(M::getKind(back.data()), c.type);
        EXPECT_EQ(M::getProcess(back.data()), u32(M::ProcessNew));
        EXPECT_EQ(M::getU32(back.data(), M::kBody), 0x01020304u);
        // The peer's counters go back to 0 so that the next type again finds exactly one message
        // at peer 1.
        mpModule->mPeer[1].mReliableCount = 0;
        mpModule->mPeer[1].mUnreliableCount = 0;
    }
}

TEST_F(SessionTest, AFullQueueRefusesTheSixtyFifthMessageWithErrorTenAndKeepsTheOthers) {
    setMembers(2, 0, 1);
    for (u32 i = 0; i < sNetwork::kSendQueueSize; ++i) {
        std::vector<u8> message = build(28, 0);
        // Numbers each message in its body, so the loop at the end can tell that the refused one
        // neither replaced nor shifted an entry.
        M(message.data()).setU32(M::kBody + 12, i);
        ASSERT_TRUE(net().sendPacket(message.data(), false)) << i;
    }
    EXPECT_FALSE(net().isError());
    std::vector<u8> extra = build(28, 0);
    // No flush has run since the loop, so the queue is still full. The refusal has to show in the
    // return value as well as in the error state, and it must leave the queue as it was.
    EXPECT_FALSE(net().sendPacket(extra.data(), false));
    EXPECT_TRUE(net().isError());
    EXPECT_EQ(net().getAppError(), sVelderNetwork::AppErrorSendQueueFull);
    ASSERT_EQ(net().getSendNum(), sNetwork::kSendQueueSize);
    for (u32 i = 0; i < sNetwork::kSendQueueSize; ++i) {
        // convert works in place, so the entry is copied out first. Entries already lie in network
        // order in the queue, which is why they need converting before the number can be read.
        std::vector<u8> entry(net().getSendEntry(i).mMessage, net().getSendEntry(i).mMessage + M::kSize);
        M::convert(entry.data(), true);
        EXPECT_EQ(M::getU32(entry.data(), M::kBody + 12), i);
    }
    net().clearErrors();
    EXPECT_FALSE(net().isError());
    EXPECT_EQ(net().getAppError(), 0);
}

TEST_F(SessionTest, AFailedSendIsRecordedAndTheOtherEntriesStillLeave) {
    setMembers(2, 0, 1);
    std::vector<u8> message = build(21, 0);
    // Three entries with the bad one in the middle: the ones before and after it must both arrive,
    // which rules out a flush that stops at the first failure.
    ASSERT_TRUE(net().queueSend(message.data(), 20, true));
    ASSERT_TRUE(net().queueSend(message.data(), vdNet::kPayloadMax, true));  // the layer refuses it
    ASSERT_TRUE(net().queueSend(message.data(), 20, false));
    mpModule->mError = vdNet::ErrorSend;
    // flush reports the failure but still empties the queue, so the refused entry is not tried
    // again on the next flush.
    EXPECT_FALSE(net().flush());
    EXPECT_EQ(net().getSendNum(), 0u);
    EXPECT_EQ(sentTo(1).size(), 2u);
    EXPECT_TRUE(net().mErrorOccured);
    EXPECT_EQ(net().mError, vdNet::ErrorSend);
    EXPECT_TRUE(net().isErrorOccured());
    // The qualified name calls sNetwork's own clearError, even if a derived class has a function
    // of that name.
    net().sNetwork::clearError();
    EXPECT_FALSE(net().mErrorOccured);
}

TEST_F(SessionTest, CharacterMessagesWaitForTheSynchronisedSession) {
    setMembers(2, 0, 1);
    std::vector<u8> message = build(28, 0);
    // The call reports success although nothing is queued, so a caller cannot tell a message held
    // back before synchronisation from one that was sent.
    EXPECT_TRUE(net().sendAction(28, 2, nullptr, 0, nullptr, true, message.data()));
    EXPECT_EQ(net().getSendNum(), 0u);
    net().setSynchronized(true);
    EXPECT_TRUE(net().sendAction(28, 2, nullptr, 0, nullptr, true, message.data()));
    ASSERT_EQ(net().getSendNum(), 1u);
    const auto& entry = net().getSendEntry(0);
    EXPECT_EQ(entry.mLength, 24u);
    EXPECT_EQ(entry.mIsReliable, 1);
    std::vector<u8> back(entry.mMessage, entry.mMessage + M::kSize);
    M::convert(back.data(), true);
    EXPECT_EQ(M::getKind(back.data()), 28u);
    // The second argument of sendAction comes back as the sub-channel, and the destination is
    // filled in as DestCharacter although the caller passed none.
    EXPECT_EQ(M::getSubChannel(back.data()), 2u);
    EXPECT_EQ(M::getDestination(back.data()), u32(M::DestCharacter));
}

TEST_F(SessionTest, DelayLevelsFollowTheRoundTripButNeverTheOwnIndex) {
    setMembers(3, 1, 0);
    struct Case {
        f32 rtt;
        u32 level;
    };
    // Level 0 lies below 0.08, level 1 runs from 0.08 inclusive, and level 2 starts just above
    // 0.45. 0.45000002f is the next float after 0.45f and still gives 1, while 0.4500001f gives 2,
    // so the upper bound is exact to a few float steps.
    const Case cases[] = {{0.0f, 0},        {0.0799f, 0},    {0.08f, 1}, {0.45f, 1},
                          {0.45000002f, 1}, {0.4500001f, 2}, {0.46f, 2}, {3.0f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtt);
        net().mPacketRTT[2] = c.rtt;
        // The own index gets a round trip 5 seconds longer, which would be level 2 for another
        // player; the 0 shows that the own index is left out and not merely fast.
        net().mPacketRTT[1] = c.rtt + 5.0f;
        EXPECT_EQ(net().getDelayLevel(2), c.level);
        EXPECT_EQ(net().getDelayLevel(1), 0u);
    }
}

TEST_F(SessionTest, ConditionPointsClimbWithThirtyMessagesAnIntervalAndFallWithout) {
    setMembers(3, 0, 0);
    net().setSynchronized(true);
    // Players 1 and 2 need valid rule records, since an index without a player is given a round
    // trip of 1.0 instead of a measured one, as index 5 shows below.
    for (u32 player : {1u, 2u}) {
        cPersonalRule rule;
        rule.isValid = 1;
        mpRules->setPersonalRule(rule, player);
    }
    mpModule->mPeer[1].mMedianRoundTrip = 0.125f;
    EXPECT_EQ(net().mPacketConditionPts[1], 5);
    for (u32 interval = 0; interval < 7; ++interval) {
        for (u32 tick = 0; tick < 300; ++tick) {
            // The count is refilled before each check, so whichever of the 300 ticks closes the
            // interval finds 30. It reads 0 after the loops because the check uses it up.
            net().mPacketRecvNum[1] = 30;
            net().checkPacketDelay();
        }
        // Both players start at 5. Player 1 gains one point and then stays at the limit of 6,
        // while player 2, with no messages, goes 4, 3, 2, 1, 0 and stays at 0 for the last two
        // intervals.
        EXPECT_EQ(net().mPacketConditionPts[1], 6) << interval;
        EXPECT_EQ(net().mPacketConditionPts[2], std::max(5 - s32(interval) - 1, 0)) << interval;
    }
    EXPECT_EQ(net().mPacketRecvNum[1], 0);
    EXPECT_FLOAT_EQ(net().mPacketRTT[1], 0.125f);
    EXPECT_FLOAT_EQ(net().mPacketRTT[5], 1.0f);  // no player there
}

TEST_F(SessionTest, ReceivedMessagesReachTheirListsAndFullListsRaiseTheirErrors) {
    setMembers(3, 0, 0);
    // Exactly kReceivedMax messages fit without an error; the single one received after that is
    // what raises it.
    for (u32 i = 0; i < sItemManager::kReceivedMax; ++i)
        receive(build(36, 1, true), 1);
    EXPECT_TRUE(net().receiveAll());
    EXPECT_EQ(mpItems->getReceived().getNum(), sItemManager::kReceivedMax);
    EXPECT_FALSE(net().isError());
    receive(build(36, 1, true), 1);
    EXPECT_FALSE(net().receiveAll());
    EXPECT_EQ(net().getAppError(), sVelderNetwork::AppErrorItemListFull);

    // Clears the item error first, so that the code read next can come from the rule list alone.
    net().clearErrors();
    for (u32 i = 0; i < sNetRuleMediator::kReceivedMax + 1; ++i)
        receive(build(50, 2, true), 2);
    EXPECT_FALSE(net().receiveAll());
    EXPECT_EQ(mpRules->getReceived().getNum(), sNetRuleMediator::kReceivedMax);
    EXPECT_EQ(net().getAppError(), sVelderNetwork::AppErrorRuleListFull);

    // Once every message is processed the list starts over.
    for (u32 i = 0; i < mpItems->getReceived().getNum(); ++i)
        M(mpItems->getReceived().get(i)).setDone();
    // The item list is full but each entry is marked done, so the next arrival restarts it and
    // ends up as entry 0. The rule list stays full, which does no harm because no rule message
    // arrives.
    receive(build(37, 2, true), 2);
    EXPECT_TRUE(net().receiveAll());
    ASSERT_EQ(mpItems->getReceived().getNum(), 1u);
    EXPECT_EQ(M::getKind(mpItems->getReceived().get(0)), 37u);
}

TEST_F(SessionTest, MessagesFromPeersThatMayNotSendThemAreDropped) {
    // This machine is 0, member 1 is the host and 2 and 3 are clients, so the sender column below
    // decides which rights apply.
    setMembers(4, 0, 1);
    struct Case {
        const char* what;
        std::vector<u8> message;
        u32 sender;
        bool kept;
    };
    auto withByte = [](std::vector<u8> m, u32 offset, u8 value) {
        m[offset] = value;
        return m;
    };
    // The second argument of build is the player a message speaks for. Session rules and answers
    // are kept from the host alone, records from their owner or the host, requests and object data
    // from the player they name. withByte spoils one byte of a valid message: u8(36 << 2) is 144,
    // type 36 above two zero destination bits.
    const Case cases[] = {
        {"rule 49 from the host", build(49, 0), 1, true},
        {"rule 49 from a client", build(49, 0), 2, false},
        {"rule 51 from a client", build(51, 0), 3, false},
        {"record 50 of its sender", build(50, 3), 3, true},
        {"record 50 of another player", build(50, 2), 3, false},
        {"record 50 from the host", build(50, 2), 1, true},
        {"record 50 past the players", build(50, 16), 1, false},
        {"request 36 of its sender", build(36, 2), 2, true},
        {"request 41 for another player", build(41, 3), 2, false},
        {"request 37 of an unknown kind", withByte(build(37, 2), M::kBody + 3, 5), 2, false},
        {"answer 38 from the host", build(38, 2), 1, true},
        {"answer 38 from a client", build(38, 2), 2, false},
        {"hold state 39 of its sender", build(39, 2), 2, true},
        {"hold state 39 from a client for another player", build(39, 3), 2, false},
        {"hold state 39 from the host for another player", build(39, 3), 1, true},
        {"answer 40 for a player past the table", build(40, 16), 1, false},
        {"character message of another player", build(0, 2), 3, false},
        {"item type with a character destination", withByte(build(36, 2), M::OffHeader, u8(36 << 2)), 2,
         false},
        {"sender past the players", build(49, 0), 16, false},
        {"record 50 of a machine outside the session", build(50, 5), 5, false},
        {"object data 46 of its sender", build(46, 2), 2, true},
        {"object data 46 in another player's name", build(46, 3), 2, false},
        {"object data 46 from the host in a client's name", build(46, 3), 1, false},
        {"state request 48 in another player's name", build(48, 3), 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both lists are emptied per case, so the sum of their lengths is 0 or 1 and it does not
        // matter which list a kept message belongs to.
        mpItems->getReceived().clear();
        mpRules->getReceived().clear();
        receive(c.message, c.sender);
        net().receiveAll();
        EXPECT_EQ(mpItems->getReceived().getNum() + mpRules->getReceived().getNum(), c.kept ? 1u : 0u);
    }
}

TEST_F(SessionTest, RandomMessagesOfEveryTypeAndLengthStayWithinTheLists) {
    setMembers(4, 0, 1);
    // The fixed seed makes mt19937 give the same sequence on each run, so a failing round can be
    // repeated.
    std::mt19937 random(172);
    for (u32 round = 0; round < 600; ++round) {
        const u32 length = random() % 561;
        std::vector<u8> message(M::kSize);
        for (u8& byte : message)
            byte = u8(random());
        // Half the messages keep a valid control word for a random type.
        if (round % 2)
            M(message.data()).setControl(M::getTypeDestination(round % 52), round % 52, 0, true);
        const u32 before = mpItems->getReceived().getNum() + mpRules->getReceived().getNum();
        // The sender runs from 0 to 16, where 16 is already past the players, and the length from
        // 0 to 560 regardless of what the message's type would need.
        receive(message, random() % 17, length);
        net().receiveAll();
        const u32 after = mpItems->getReceived().getNum() + mpRules->getReceived().getNum();
        // One message may add at most one entry. The comparison is not an equality because most
        // noise is dropped and a list may also start over and get shorter.
        EXPECT_LE(after, before + 1);
        // A full list would refuse what follows and hide errors in later rounds, so it is emptied
        // as soon as it reaches its limit.
        if (mpItems->getReceived().getNum() == sItemManager::kReceivedMax)
            mpItems->getReceived().clear();
        if (mpRules->getReceived().getNum() == sNetRuleMediator::kReceivedMax)
            mpRules->getReceived().clear();
    }
    for (u32 i = 0; i < mpItems->getReceived().getNum(); ++i) {
        const u8* m = mpItems->getReceived().get(i);
        EXPECT_GE(M::getKind(m), M::kFirstItemType);
        EXPECT_LT(M::getKind(m), M::kFirstRuleType);
    }
    for (u32 i = 0; i < mpRules->getReceived().getNum(); ++i)
        EXPECT_GE(M::getKind(mpRules->getReceived().get(i)), M::kFirstRuleType);
    EXPECT_EQ(mpModule->mGameCount, 0u);
}

TEST_F(SessionTest, APeerLeavingBeforeEveryCharacterExistsOnlyLosesItsRecord) {
    setMembers(3, 0, 0);
    auto units = std::make_unique<sUnit>();
    auto areas = std::make_unique<sAreaManager>();
    areas->move();  // the first move makes the player slots
    cPlayer::resetAll();
    cPlayer::activate(2);
    cPersonalRule rule;
    rule.isValid = 1;
    // Two fields with different fates: the leave clears lobbyProcess but keeps teamKind, so the
    // team of a departed player can still be looked up.
    rule.lobbyProcess = 3;
    rule.teamKind = 1;
    mpRules->setPersonalRule(rule, 2);
    uNetMessage::clearPostLog();
    net().mIsInNetPlay = true;

    // mIsAllInstanceCreated is not set yet, so the leave stops at the record: the slot stays
    // active and nothing is posted.
    sVelderNetwork::onPeerLeft(2, 0);
    EXPECT_FALSE(mpRules->isValidPlayer(2));
    EXPECT_EQ(mpRules->getPersonalRule(2).lobbyProcess, 0);
    EXPECT_EQ(mpRules->getPersonalRule(2).teamKind, 1);
    EXPECT_TRUE(cPlayer::getSlot(2)->isActive());
    EXPECT_EQ(uNetMessage::getPostNum(), 0u);  // no versus message unit

    // With the characters in place the same call also deactivates the slot. A leave of index 0,
    // the own one, is reported through mIsOwnPlayerLeft instead.
    net().mIsAllInstanceCreated = true;
    sVelderNetwork::onPeerLeft(2, 0);
    EXPECT_FALSE(cPlayer::getSlot(2)->isActive());
    EXPECT_FALSE(net().mIsOwnPlayerLeft);
    sVelderNetwork::onPeerLeft(0, 0);
    EXPECT_TRUE(net().mIsOwnPlayerLeft);
    cPlayer::resetAll();
}

TEST_F(SessionTest, AJoiningPeerGetsTheOwnRecordAndFromTheHostTheSessionRule) {
    for (const bool host : {true, false}) {
        SCOPED_TRACE(host ? "host" : "client");
        setMembers(3, 1, host ? 1 : 0);
        // Both flags stay set after a pass, so they are cleared first or the client pass would see
        // the host pass's request.
        mpRules->mRequestSendSessionRule = false;
        mpRules->mRequestSendPersonalRule[1] = false;
        ASSERT_NE(mpModule->mpPeerJoined, nullptr);
        // Goes through the pointer registered with the module, which also proves that the session
        // installed its callback.
        mpModule->mpPeerJoined(2);
        EXPECT_TRUE(mpRules->mRequestSendPersonalRule[1]);
        EXPECT_EQ(mpRules->mRequestSendSessionRule, host);
    }
    EXPECT_EQ(mpModule->mpPeerLeft, &sVelderNetwork::onPeerLeft);
}

TEST_F(SessionTest, AnAcceptedInvitationWaitsAsTheStoragesSessionRequestForItsUser) {
    sVelderStorage storage;
    // Starts at -1 so that user 0 is recognisable as a value written by the notification.
    storage.mWantedUserIndex = -1;
    vdNet::state() = vdNet::State{};
    ASSERT_TRUE(vdNet::createNotifyListener());
    // The sign-in notifications of the start go first.
    for (u32 frame = 0; frame < 60; ++frame)
        vdNet::pollNotifications();
    ASSERT_EQ(net().mPendingInvitation, 0);
    mpModule->mLive.acceptInvite(0, FwLiveInvite{});
    vdNet::pollNotifications();
    EXPECT_EQ(net().mPendingInvitation, 1);
    EXPECT_EQ(storage.mWantedUserIndex, 0);
    EXPECT_EQ(storage.mSessionRequestKind, 1) << "from an invitation";
    // Clearing the request in the storage also has to clear the session's pending flag, or the
    // same invitation would count as waiting again.
    storage.clearSessionRequest();
    EXPECT_EQ(net().mPendingInvitation, 0);
    vdNet::closeNotifyListener();
    vdNet::state() = vdNet::State{};
}

TEST_F(SessionTest, AnAcceptedInviteIsTakenOnceAndNotWhileAnotherIsPendingOrProcessed) {
    sVelderStorage storage;
    FwLiveInvite invite;
    invite.mIsPrivate = 1;
    // A marker byte in the session id, found again in mInviteInfo once the invite has been taken.
    invite.mInfo.mSessionId.mBytes[0] = 0x77;
    mpModule->mLive.acceptInvite(0, invite);

    net().checkInvite();
    EXPECT_FALSE(net().mIsInviteReq) << "nothing pending";
    vdNet::state().mPendingInvite = 1;  // user 0 accepted
    // While mNowInvite is set the pending invite is left in place, not thrown away, so the later
    // call can still take it.
    net().mNowInvite = true;
    net().checkInvite();
    EXPECT_FALSE(net().mIsInviteReq) << "the lobby is processing an invite";
    EXPECT_EQ(vdNet::state().mPendingInvite, 1u);

    net().mNowInvite = false;
    net().checkInvite();
    EXPECT_TRUE(net().mIsInviteReq);
    EXPECT_TRUE(net().mInviteFlag);
    EXPECT_EQ(storage.mInviteUserIndex, 0);
    EXPECT_TRUE(storage.mInviteFlag);
    EXPECT_TRUE(mpModule->mHasInvite);
    EXPECT_EQ(mpModule->mInviteInfo.mSessionId.mBytes[0], 0x77);
    EXPECT_EQ(vdNet::state().mPendingInvite, 0u);

    // mIsInviteReq is still set from the invite just taken. The -1 written here must survive,
    // which shows that a second invite does not overwrite the user of the first.
    vdNet::state().mPendingInvite = 1;
    storage.mInviteUserIndex = -1;
    net().checkInvite();
    EXPECT_EQ(storage.mInviteUserIndex, -1) << "one invite at a time";
    vdNet::state().mPendingInvite = 0;
}

TEST_F(SessionTest, MessagesQueuedByAnotherThreadWhileFlushesRunEachLeaveOnceInOrder) {
    setMembers(2, 0, 0);
    constexpr u32 kMessages = 200;
    std::atomic<bool> done = false;
    std::thread producer([&] {
        for (u32 seq = 0; seq < kMessages; ++seq) {
            std::vector<u8> message = build(21, 0, true);
            M(message.data()).setU32(M::kBody, seq);
            // 200 messages do not fit a queue of 64 at once, so queueSend fails whenever the
            // producer is ahead; it then yields until a flush makes room, and no number is
            // skipped.
            while (!net().queueSend(message.data(), 20, true))
                std::this_thread::yield();
        }
        done = true;
    });
    // done is read before the queue length. It is set after the last queueSend, so once it is true
    // an empty queue means that nothing more can come.
    while (!done || net().getSendNum() > 0)
        net().flush();
    producer.join();
    const std::vector<std::vector<u8>> sent = sentTo(1);
    ASSERT_EQ(sent.size(), kMessages);
    for (u32 seq = 0; seq < kMessages; ++seq) {
        // The wire form starts at OffHeader, so the body lies at kBody - OffHeader. queueSend
        // takes the bytes as they are, unlike sendPacket, so the number is read low byte first.
        const u8* body = sent[seq].data() + (M::kBody - M::OffHeader);
        ASSERT_EQ(u32(body[0] | body[1] << 8 | body[2] << 16 | body[3] << 24), seq);
    }
}

}  // namespace
}  // namespace sessiontest
