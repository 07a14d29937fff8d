// The session systems of two machines over their network layers on loopback, each stepped as the network
// thread steps it: the layer's pump, then the session system's and the rule mediator's moves.
#include "NetMachines.h"
#include "NetMessageBuilder.h"
#include "cNetGameMessage.h"
#include "sItemManager.h"
#include "sNetRuleMediator.h"
#include "sVelderNetwork.h"
#include "uCharacter.h"
#include "vdNet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using M = cNetGameMessage;

/// One machine's session system, item manager and rule mediator; the session system's handlers are
/// registered with the machine's layer.
struct GameSide {
    explicit GameSide(nettest::NetMachine& machine) : mMachine(machine) {
        machine.with([this] {
            mpNet = std::make_unique<sVelderNetwork>();
            mpNet->mNetFlags = sNetwork::NetFlagOnline;
        });
        mpItems = std::make_unique<sItemManager>();
        mpRules = std::make_unique<sNetRuleMediator>();
    }
    ~GameSide() {
        enter();
        mMachine.with([this] { mpNet.reset(); });
        mpItems.reset();
        mpRules.reset();
    }
    void enter() {
        sNetwork::spInstance = mpNet.get();
        sItemManager::spInstance = mpItems.get();
        sNetRuleMediator::spInstance = mpRules.get();
    }
    /// One network thread tick of this machine.
    void tick() {
        enter();
        mMachine.with([this] {
            if (!mpNet->isErrorOccured())
                vdNet::pump();
            mpNet->move();
            mpRules->move();
        });
    }
    /// `message` handed to the session system's send as a game would.
    bool send(std::vector<u8> message) {
        enter();
        return mMachine.with(
            [&] { return mpNet->sendPacket(message.data(), M::isReliable(message.data())); });
    }

    nettest::NetMachine& mMachine;
    std::unique_ptr<sVelderNetwork> mpNet;
    std::unique_ptr<sItemManager> mpItems;
    std::unique_ptr<sNetRuleMediator> mpRules;
};

class SessionOverLayerTest : public testing::Test {
protected:
    static constexpr u32 kMachines = 3;

    void SetUp() override {
        mpLink = std::make_unique<nettest::NetMachines>(kMachines);
        for (u32 i = 0; i < kMachines; ++i)
            mSides.push_back(std::make_unique<GameSide>((*mpLink)[i]));
    }
    void TearDown() override {
        mSides.clear();
        mpLink.reset();
        sNetwork::spInstance = mpSavedNet;
        sItemManager::spInstance = mpSavedItems;
        sNetRuleMediator::spInstance = mpSavedRules;
    }
    GameSide& side(u32 i) { return *mSides[i]; }
    /// Network thread ticks of every machine until `done` holds; false after `seconds` of their clocks.
    template <class F>
    bool runUntil(F done, f32 seconds) {
        const u32 ticks = u32(seconds * 1000.0f / f32(nettest::kTickMs));
        for (u32 i = 0; i < ticks; ++i) {
            if (done())
                return true;
            for (u32 k = 0; k < kMachines; ++k)
                (*mpLink)[k].mNow += nettest::kTickMs;
            for (auto& machine : mSides)
                machine->tick();
        }
        return done();
    }
    u32 memberCount(u32 i) {
        return (*mpLink)[i].with([] { return vdNet::getMemberCount(); });
    }
    /// Machine `i` joins machine 0's session through the session information.
    void join(u32 i) {
        ASSERT_EQ(mpLink->startJoin(i), 0);
        s32 joined = 0;
        ASSERT_TRUE(runUntil([&] { return (joined = mpLink->pollJoin(i)) != 0; }, 5.0f));
        ASSERT_EQ(joined, 1);
        ASSERT_TRUE(runUntil([&] { return memberCount(0) == i + 1; }, 5.0f));
    }
    /// Machine 0 hosts a session of three.
    void hostSession() {
        ASSERT_TRUE((*mpLink)[0].with([] {
            u8 id[8];
            return vdNet::createSession(id, kMachines, nullptr, 0) == 0;
        }));
        side(0).tick();
    }
    /// Machine 0 hosts a session of three; the others join it one after the other.
    void formSession() {
        ASSERT_NO_FATAL_FAILURE(hostSession());
        for (u32 i = 1; i < kMachines; ++i)
            ASSERT_NO_FATAL_FAILURE(join(i));
        ASSERT_TRUE(
            runUntil([&] { return memberCount(1) == kMachines && memberCount(2) == kMachines; }, 5.0f));
    }

    sNetwork* mpSavedNet = sNetwork::spInstance;
    sItemManager* mpSavedItems = sItemManager::spInstance;
    sNetRuleMediator* mpSavedRules = sNetRuleMediator::spInstance;
    std::unique_ptr<nettest::NetMachines> mpLink;
    std::vector<std::unique_ptr<GameSide>> mSides;
};

TEST_F(SessionOverLayerTest, AJoinCallsTheSessionSystemsHandlersFromThePump) {
    ASSERT_NO_FATAL_FAILURE(hostSession());
    ASSERT_NO_FATAL_FAILURE(join(1));
    for (u32 i = 0; i < 2; ++i) {
        cPersonalRule own = side(i).mpRules->getPersonalRule(i);
        own.modelNo = u8(5 + i);
        side(i).mpRules->setPersonalRule(own, i);
        side(i).mpRules->mSessionRule.gameRule = s32(9 + i);
    }
    ASSERT_NO_FATAL_FAILURE(join(2));
    ASSERT_TRUE(runUntil([&] { return memberCount(1) == kMachines; }, 5.0f));
    // The host's handler sends its own record and the session rule; the first client's, hearing of the
    // newcomer from the host, its own record only.
    const sNetRuleMediator& newcomer = *side(2).mpRules;
    EXPECT_TRUE(runUntil(
        [&] { return newcomer.getPersonalRule(0).modelNo == 5 && newcomer.getPersonalRule(1).modelNo == 6; },
        5.0f));
    EXPECT_EQ(newcomer.mSessionRule.gameRule, 9);
    EXPECT_EQ(side(1).mpRules->mSessionRule.gameRule, 9)
        << "the client takes the host's rule, never sends its own";
    for (u32 i = 0; i < kMachines; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(side(i).mpNet->getMyIndex(), i);
        EXPECT_EQ((*mpLink)[i].with([&] { return side(i).mpNet->isHost(); }), i == 0);
    }
}

TEST_F(SessionOverLayerTest, GameMessagesCrossTheLayersAndOnlyTheirRightfulSendersAreHeard) {
    ASSERT_NO_FATAL_FAILURE(formSession());
    auto& hostItems = side(0).mpItems->getReceived();
    auto& firstItems = side(1).mpItems->getReceived();
    auto& secondItems = side(2).mpItems->getReceived();
    // A client's request reaches the host's item list through the flush, the layers and the receive-all,
    // and the other client's through the host's relay.
    ASSERT_TRUE(side(1).send(netmessage::build(36, 1, true)));
    ASSERT_TRUE(runUntil([&] { return hostItems.getNum() == 1 && secondItems.getNum() == 1; }, 5.0f));
    EXPECT_EQ(M::getKind(hostItems.get(0)), 36u);
    EXPECT_EQ(hostItems.get(0)[M::kBody + 1], 1);
    EXPECT_EQ(M::getKind(secondItems.get(0)), 36u);
    // The host's answer reaches both clients.
    ASSERT_TRUE(side(0).send(netmessage::build(38, 1, true)));
    ASSERT_TRUE(runUntil([&] { return firstItems.getNum() == 1 && secondItems.getNum() == 2; }, 5.0f));
    EXPECT_EQ(M::getKind(firstItems.get(0)), 38u);
    EXPECT_EQ(M::getKind(secondItems.get(1)), 38u);
    // A request and a hold state in another player's name are dropped everywhere; the rightful
    // request sent after them arrives.
    ASSERT_TRUE(side(1).send(netmessage::build(36, 2, true)));
    ASSERT_TRUE(side(1).send(netmessage::build(39, 2, true)));
    ASSERT_TRUE(side(1).send(netmessage::build(37, 1, true)));
    ASSERT_TRUE(runUntil([&] { return hostItems.getNum() >= 2 && secondItems.getNum() >= 3; }, 5.0f));
    runUntil([] { return false; }, 1.0f);
    ASSERT_EQ(hostItems.getNum(), 2u);
    ASSERT_EQ(secondItems.getNum(), 3u);
    EXPECT_EQ(M::getKind(hostItems.get(1)), 37u);
    EXPECT_EQ(M::getKind(secondItems.get(2)), 37u);
    EXPECT_EQ(firstItems.getNum(), 1u);
    for (u32 i = 0; i < kMachines; ++i)
        EXPECT_FALSE(side(i).mpNet->isError()) << i;
}

TEST_F(SessionOverLayerTest, AJoinerTheHostAcceptedReachesNoGameBeforeItIsIn) {
    ASSERT_NO_FATAL_FAILURE(hostSession());
    ASSERT_NO_FATAL_FAILURE(join(1));
    // A stranger asks to join from its own address and takes the slot it is given, but never answers.
    nettest::Stranger stranger;
    const FwLiveSessionInfo info = (*mpLink)[0].sessionInfo();
    vdNet::JoinRequest request;
    const u16 port = stranger.port();
    const u8 address[6] = {127, 0, 0, 1, u8(port >> 8), u8(port)};
    std::memcpy(request.mAddress.mBytes, address, 6);
    for (u32 i = 0; i < 8; ++i)
        request.mAddress.mBytes[6 + i] = u8(nettest::Stranger::kMachineId >> (56 - 8 * i));
    request.mUserId = request.mSecondUserId = 0x9300;
    request.mKeyId = info.mSessionId;
    std::vector<u8> payload(vdNet::kJoinAcceptSize);
    request.write(payload.data());
    stranger.send((*mpLink)[0],
                  nettest::datagram({nettest::message(vdNet::KindJoinRequest, vdNet::kNoIndex, payload)}));
    ASSERT_TRUE(runUntil([&] { return (*mpLink)[0].module().mLivePeer[2].mLiveState == 1; }, 1.0f));
    // In that slot's name, from that address: an item request the host would otherwise queue and relay.
    std::vector<u8> item = netmessage::build(36, 2, true);
    item[M::ItemControlStatus] = uCharacter::ControlPlayer;
    ASSERT_TRUE(M::convert(item.data(), false));
    const std::vector<u8> game(item.begin() + M::OffHeader,
                               item.begin() + M::OffHeader + M::kWireHead + M::getBodyLength(36));
    for (u32 n = 0; n < 3; ++n) {
        std::vector<u8> message = nettest::message(vdNet::KindGameData | vdNet::kTypeReliable, 2, game);
        vdNet::writeAt<u32>(message.data() + 4, n);
        stranger.send((*mpLink)[0], nettest::datagram({message}));
        runUntil([] { return false; }, 0.1f);
    }
    EXPECT_EQ(side(0).mpItems->getReceived().getNum(), 0u);
    EXPECT_EQ(side(1).mpItems->getReceived().getNum(), 0u) << "nor relayed";
}

TEST_F(SessionOverLayerTest, AClientLeavingReachesTheHostsHandlerWhichInvalidatesItsRecord) {
    ASSERT_NO_FATAL_FAILURE(formSession());
    cPersonalRule rule;
    rule.isValid = 1;
    rule.lobbyProcess = 3;
    side(0).mpRules->setPersonalRule(rule, 1);
    ASSERT_TRUE(side(0).mpRules->isValidPlayer(1));

    (*mpLink)[1].with([] { vdNet::leave(); });
    ASSERT_TRUE(runUntil([&] { return !side(0).mpRules->isValidPlayer(1); }, 25.0f));
    EXPECT_EQ(side(0).mpRules->getPersonalRule(1).lobbyProcess, 0);
    EXPECT_EQ(memberCount(0), 2u);
}

}  // namespace
