/*
 * Drives the rule mediator as host and as client and checks what it sends, accepts and applies.
 * Going out, a request sets a flag, the mediator's move() turns it into messages, and the session
 * system's move() sends them. Coming in, the session system delivers first and the mediator then
 * takes the block. Kind 49 carries the session rule, 50 one personal record and 51 the game
 * environment. The environment's ghEggTimer array holds different values depending on gameRule, so
 * sender and receiver must agree on the rule before it is read.
 */
#include "SessionRig.h"

#include "cPlayer.h"
#include "sAreaManager.h"
#include "sInfoManager.h"
#include "sUnit.h"

#include <cstring>
#include <limits>

namespace sessiontest {
namespace {

class RuleMessageTest : public SessionRig {
public:
    void SetUp() override {
        SessionRig::SetUp();
        mpUnits = std::make_unique<sUnit>();
        mpAreas = std::make_unique<sAreaManager>();
        mpAreas->move();  // the first move makes the player slots
        cPlayer::resetAll();
        mpInfo = new sInfoManager;
    }
    void TearDown() override {
        // Players are reset while the area and unit systems still exist; those go afterwards, in
        // the reverse order of SetUp.
        cPlayer::resetAll();
        delete mpInfo;
        mpAreas.reset();
        mpUnits.reset();
        SessionRig::TearDown();
    }

    /// Rule message `type` with `size` bytes of `block` as its body.
    static std::vector<u8> ruleMessage(u32 type, const void* block, u32 size) {
        // build() sizes the message by its type and the copy is not checked against it, so `size`
        // has to fit that type's body.
        std::vector<u8> message = build(type, 0, true);
        std::memcpy(message.data() + M::kBody, block, size);
        return message;
    }
    /// The rule messages this machine sent to `peer`, in host order.
    std::vector<std::vector<u8>> sentRules(s32 peer) const {
        std::vector<std::vector<u8>> out;
        for (const std::vector<u8>& payload : sentTo(peer))
            out.push_back(toHost(payload));
        return out;
    }
    /// One network tick: the session system's move, then the mediator's.
    void tick() {
        // This order suits receiving: a message delivered by the first call is handled in the same
        // tick. What the mediator queues here waits for another net().move().
        net().move();
        mpRules->move();
    }
    cInfoGame::NetWork& work() { return mpInfo->mGame.mNetWork; }

    std::unique_ptr<sUnit> mpUnits;
    std::unique_ptr<sAreaManager> mpAreas;
    sInfoManager* mpInfo = nullptr;
};

TEST_F(RuleMessageTest, TheHostSendsTheSessionRuleEveryRecordAndTheEnvironmentReliableWithTheRuleSubKind) {
    setMembers(3, 0, 0);
    mpRules->mSessionRule.gameRule = 5;
    mpRules->mSessionRule.hostRandom = 0x12345678;
    mpRules->mSessionRule.hostXuid = 0x0102030405060708;
    mpRules->mGameEnvironment.missionTimer = 1234.5f;
    EXPECT_TRUE(mpRules->requestSendSessionRule());
    EXPECT_TRUE(mpRules->requestSendAllPersonalRules());
    mpRules->mRequestSendGameEnvironment = true;
    // Sending needs the opposite order to tick(): the mediator fills the queue first, then the
    // session system empties it.
    mpRules->move();
    net().move();
    const std::vector<std::vector<u8>> payloads = sentTo(1);
    // One session rule, sixteen personal records and one environment. All sixteen records go out
    // although the session has three members.
    ASSERT_EQ(payloads.size(), 18u);
    EXPECT_EQ(payloads[0].size(), 120u);
    EXPECT_EQ(payloads[1].size(), 68u);
    EXPECT_EQ(payloads[17].size(), 296u);
    const std::vector<std::vector<u8>> sent = sentRules(1);
    for (u32 i = 0; i < sent.size(); ++i) {
        // Payload 0 is the session rule, 17 the environment, and the sixteen between them are
        // records.
        const u32 type = i == 0 ? 49 : (i == 17 ? 51 : 50);
        EXPECT_EQ(M::getKind(sent[i].data()), type) << i;
        EXPECT_EQ(M::getDestination(sent[i].data()), u32(M::DestRule)) << i;
        EXPECT_TRUE(M::isReliable(sent[i].data())) << i;
        EXPECT_EQ(M::getSubChannel(sent[i].data()), M::kRuleSubKind) << i;
    }
    EXPECT_EQ(std::memcmp(sent[0].data() + M::kBody, &mpRules->mSessionRule, sizeof(cSessionRule)), 0);
    // The session rule takes the first place, so record n is payload n + 1.
    EXPECT_EQ(sent[5][M::kRecordId], 4) << "the records go in player order";
    EXPECT_EQ(std::memcmp(sent[17].data() + M::kBody, &mpRules->mGameEnvironment, sizeof(cGameEnvironment)),
              0);
    EXPECT_FALSE(mpRules->mRequestSendSessionRule || mpRules->mRequestSendAllPersonalRule ||
                 mpRules->mRequestSendGameEnvironment);
}

TEST_F(RuleMessageTest, AClientSendsOnlyItsOwnRecordAndNeverTheHostsBlocks) {
    setMembers(3, 1, 0);
    EXPECT_FALSE(mpRules->requestSendSessionRule());
    EXPECT_FALSE(mpRules->requestSendAllPersonalRules());
    // Asking for another player's record is accepted here and dropped later, when the mediator
    // moves.
    EXPECT_TRUE(mpRules->requestSendPersonalRule(2));
    EXPECT_TRUE(mpRules->requestSendMyPersonalRule());
    // Set directly, as there is no refusal at this point; the mediator itself must hold the block
    // back on a client.
    mpRules->mRequestSendGameEnvironment = true;
    tick();
    // Sends what the mediator queued during the tick.
    net().move();
    const std::vector<std::vector<u8>> sent = sentRules(0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(M::getKind(sent[0].data()), 50u);
    EXPECT_EQ(sent[0][M::kRecordId], 1);
    EXPECT_FALSE(mpRules->mRequestSendPersonalRule[2]) << "cleared though not sent";

    setMembers(1, 0, 0);
    EXPECT_FALSE(mpRules->requestSendMyPersonalRule()) << "alone nothing is asked for";
}

TEST_F(RuleMessageTest, ARecordIsTakenByItsProgressAndOnlyFromAConnectedPeer) {
    // `local` and `incoming` are values of lobbyProcess. In these cases a client takes a record
    // that is level or ahead, while the host takes one that is level or has reached 3: from 1 it
    // accepts 3 but not 2.
    struct Case {
        const char* what;
        bool host;
        s32 local;
        s32 incoming;
        bool connected;
        bool taken;
        bool joinedKept;
    };
    const Case cases[] = {
        {"a client takes equal progress", false, 2, 2, true, true, true},
        {"a client takes more progress", false, 1, 2, true, true, true},
        {"a client ignores a record that went back", false, 2, 1, true, false, true},
        {"the host takes equal progress", true, 2, 2, true, true, true},
        {"the host takes a ready record", true, 1, 3, true, true, true},
        {"the host ignores other progress", true, 1, 2, true, false, true},
        {"the host ignores a record that went back", true, 2, 1, true, false, true},
        {"a gone peer before the lobby loses its start mark", false, 0, 2, false, false, false},
        {"a gone peer later keeps its record", true, 2, 2, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setMembers(4, c.host ? 0 : 1, 0);
        // Player 2 is the one whose record is tested, so only that peer's connection changes.
        mpModule->mPeer[2].mState = c.connected ? 1 : 0;
        cPersonalRule local = mpRules->getPersonalRule(2);
        local.lobbyProcess = c.local;
        local.isJoinedAtStart = 1;
        // modelNo tells the two records apart, 1 for the local and 7 for the incoming one. With
        // equal progress lobbyProcess could not show which was kept.
        local.modelNo = 1;
        mpRules->setPersonalRule(local, 2);
        cPersonalRule incoming = local;
        incoming.lobbyProcess = c.incoming;
        incoming.modelNo = 7;
        // A gone peer speaks no more: its record reaches a client from the host.
        receive(ruleMessage(50, &incoming, sizeof(incoming)), c.connected || c.host ? 2 : 0);
        tick();
        const cPersonalRule now = mpRules->getPersonalRule(2);
        EXPECT_EQ(now.modelNo, c.taken ? 7 : 1);
        EXPECT_EQ(now.lobbyProcess, c.taken ? c.incoming : c.local);
        // Checked apart from `taken`: a refused record normally leaves the start mark alone, but a
        // peer gone at progress 0 loses it.
        EXPECT_EQ(now.isJoinedAtStart, c.joinedKept ? 1 : 0);
    }
}

TEST_F(RuleMessageTest, TheSessionRuleIsCopiedAndAnEnvironmentOfTheOtherHalfIsDropped) {
    setMembers(2, 1, 0);
    cSessionRule rule;
    rule.gameRule = 9;
    rule.playStage = 14;
    rule.isSecondBattle = 1;
    receive(ruleMessage(49, &rule, sizeof(rule)), 0);
    tick();
    EXPECT_EQ(std::memcmp(&mpRules->mSessionRule, &rule, sizeof(rule)), 0);

    // Marker values that the dropped block must leave alone. The accepted block later replaces the
    // timer and sets the mileage to 0.
    mpRules->mFoxMileage = 50.0f;
    mpInfo->mGame.mSingleWork.mMissionTimer = 10.0f;
    cGameEnvironment environment;
    environment.missionTimer = 900.0f;
    environment.resultPoint[3] = 77;
    environment.isSecondBattle = 1;
    receive(ruleMessage(51, &environment, sizeof(environment)), 0);
    tick();
    EXPECT_FALSE(mpRules->mIsEnvReceived);
    EXPECT_EQ(mpRules->mGameEnvironment.resultPoint[3], 0);
    EXPECT_EQ(mpInfo->mGame.mSingleWork.mMissionTimer, 10.0f);
    EXPECT_EQ(mpRules->mFoxMileage, 50.0f);

    // The session rule received above says isSecondBattle 1, yet the block with 1 was dropped and
    // this one with 0 is taken. The half is therefore not judged by that field of the rule.
    environment.isSecondBattle = 0;
    receive(ruleMessage(51, &environment, sizeof(environment)), 0);
    tick();
    EXPECT_TRUE(mpRules->mIsEnvReceived);
    EXPECT_EQ(mpRules->mGameEnvironment.resultPoint[3], 77);
    // The receiver scales the timer, so 900 becomes about 899.1.
    EXPECT_FLOAT_EQ(mpInfo->mGame.mSingleWork.mMissionTimer, 900.0f * 0.033333335f * 29.9699f);
    EXPECT_EQ(mpRules->mFoxMileage, 0.0f);
}

TEST_F(RuleMessageTest, TheRuleValuesThatTheHostPublishesAreAppliedByTheReceivers) {
    // Players 0-2 play from the start, 0 and 1 on team 0, 2 on team 1; player 3 of team 1 has left.
    const s32 teams[] = {0, 0, 1, 1};
    // Player 3 has a team but is neither valid nor activated. The values set for that player below
    // show which rules skip players who left.
    for (u32 i = 0; i < 4; ++i) {
        cPersonalRule record = mpRules->getPersonalRule(i);
        record.teamKind = teams[i];
        record.isValid = record.isJoinedAtStart = i < 3;
        mpRules->setPersonalRule(record, i);
        if (i < 3)
            cPlayer::activate(s32(i));
    }
    // Covers zero and a large time. The tolerance used later is relative, so zero has to come back
    // exactly.
    const f32 keep[4] = {100.0f, 250.0f, 0.0f, 4000.0f};
    struct Case {
        s32 rule;
        // Plain function pointers take lambdas without captures, so the times are handed in as a
        // parameter.
        void (*set)(cInfoGame& game, const f32 (&keep)[4]);
        void (*check)(const cInfoGame& game, const f32 (&keep)[4]);
    };
    const Case cases[] = {
        {0,
         [](cInfoGame& g, const f32(&)[4]) {
             // Team values are held between 0 and 160000: -5 arrives as 0 and 170000 as 160000.
             const s32 potential[] = {-5, 170000, 300, 40};
             std::memcpy(g.mNetWork.warPotentialTeam, potential, sizeof(potential));
         },
         [](const cInfoGame& g, const f32(&)[4]) {
             const s32 expected[] = {0, 160000, 300, 40};
             for (u32 t = 0; t < 4; ++t)
                 EXPECT_EQ(g.mNetWork.warPotentialTeam[t], expected[t]) << t;
         }},
        {5,
         [](cInfoGame& g, const f32(&)[4]) {
             const s32 kfp[] = {60, 50, 5, 7};
             std::memcpy(g.mNetWork.kfpCountPersonal, kfp, sizeof(kfp));
             // The host's own team total must not survive the trip. The receiver sums the players
             // still taking part, so team 1 gets 5, without the 7 of player 3.
             g.mNetWork.kfpCountTeam[1] = 12;
         },
         [](const cInfoGame& g, const f32(&)[4]) {
             const s32 expected[] = {60, 50, 5, 0};
             for (u32 i = 0; i < 4; ++i)
                 EXPECT_EQ(g.mNetWork.kfpCountPersonal[i], expected[i]) << i;
             EXPECT_EQ(g.mNetWork.kfpCountTeam[0], 99) << "the sum 110 is stored as 99";
             EXPECT_EQ(g.mNetWork.kfpCountTeam[1], 5);
         }},
        {6, [](cInfoGame& g, const f32(&keep)[4]) { std::memcpy(g.mTeamKeepTime, keep, sizeof(keep)); },
         [](const cInfoGame& g, const f32(&keep)[4]) {
             for (u32 t = 0; t < 4; ++t)
                 EXPECT_NEAR(g.mTeamKeepTime[t], keep[t], keep[t] * 1e-5f) << t;
         }},
        {9,
         [](cInfoGame& g, const f32(&)[4]) {
             const s32 carry[] = {3, 4, 2, 9};
             std::memcpy(g.mNetWork.GHEggCarryNumPerson, carry, sizeof(carry));
         },
         [](const cInfoGame& g, const f32(&)[4]) {
             // Player 3's 9 is dropped, so team 0 has 3 + 4 = 7 and team 1 just 2.
             const s32 expected[] = {3, 4, 2, 0};
             for (u32 i = 0; i < 4; ++i)
                 EXPECT_EQ(g.mNetWork.GHEggCarryNumPerson[i], expected[i]) << i;
             EXPECT_EQ(g.mNetWork.GHEggCarryNumTeam[0], 7);
             EXPECT_EQ(g.mNetWork.GHEggCarryNumTeam[1], 2);
         }},
        {10,
         [](cInfoGame& g, const f32(&keep)[4]) { std::memcpy(g.mNetWork.GHEggKeepTime, keep, sizeof(keep)); },
         [](const cInfoGame& g, const f32(&keep)[4]) {
             // Slot 3 comes back as well, so unlike rules 5 and 9 these times are not filtered by
             // who still plays.
             for (u32 i = 0; i < 4; ++i)
                 EXPECT_NEAR(g.mNetWork.GHEggKeepTime[i], keep[i], keep[i] * 1e-5f) << i;
         }},
        {11, [](cInfoGame& g, const f32(&keep)[4]) { std::memcpy(g.mTeamKeepTime, keep, sizeof(keep)); },
         [](const cInfoGame& g, const f32(&keep)[4]) {
             for (u32 t = 0; t < 4; ++t)
                 EXPECT_NEAR(g.mTeamKeepTime[t], keep[t], keep[t] * 1e-5f) << t;
         }},
        {2, [](cInfoGame&, const f32(&)[4]) {}, [](const cInfoGame&, const f32(&)[4]) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // All cases share one game info and one mediator, so values left by the previous rule are
        // cleared first.
        mpInfo->mGame.mNetWork = cInfoGame::NetWork();
        for (f32& time : mpInfo->mGame.mTeamKeepTime)
            time = 0.0f;
        mpRules->mSessionRule.gameRule = c.rule;
        mpRules->resetGameEnvironment(false);
        setMembers(4, 0, 0);
        c.set(mpInfo->mGame, keep);
        mpInfo->mGame.mSingleWork.mMissionTimer = 600.0f;
        mpRules->publishGameEnvironment(false, 77, true);
        EXPECT_TRUE(mpRules->mRequestSendGameEnvironment);
        // A copy, because the same mediator plays the client below and overwrites its block on
        // receipt.
        const cGameEnvironment published = mpRules->mGameEnvironment;
        // Sending scales by about 1.001, so 600 leaves as about 600.6. Receiving scales by about
        // 0.999, and the two cancel to within the tolerance of the keep-time checks.
        EXPECT_FLOAT_EQ(published.missionTimer, 600.0f * 0.03336681f * 30.0f);
        EXPECT_EQ(published.schedulerFrame, 77u);
        EXPECT_TRUE(published.isGameTimeOut);
        if (c.rule == 6) {
            EXPECT_FLOAT_EQ(published.ghEggTimer[1], 250.0f * 0.03336681f * 30.0f);
        }
        // Rule 2 has no values of its own to carry, so the array must stay at zero and hold
        // nothing from the rule before it.
        if (c.rule == 2) {
            for (const f32 value : published.ghEggTimer)
                EXPECT_EQ(value, 0.0f);
        }

        // The same block arrives at a client whose game info knows nothing yet.
        mpRules->mRequestSendGameEnvironment = false;
        // The same machine turns from host into client. Its game info is wiped next, so the check
        // sees only what the block brought.
        setMembers(4, 1, 0);
        mpInfo->mGame.mNetWork = cInfoGame::NetWork();
        for (f32& time : mpInfo->mGame.mTeamKeepTime)
            time = 0.0f;
        // Has to run before the block arrives, because the per-player values are applied to active
        // members.
        tick();  // counts the active members
        receive(ruleMessage(51, &published, sizeof(published)), 0);
        tick();
        EXPECT_TRUE(mpRules->mIsEnvReceived);
        c.check(mpInfo->mGame, keep);
    }
}

// Converting a NaN or a float beyond the integer range to an integer is undefined in C++, so the
// receiver has to limit the value before converting it. The blocks are written by hand here, which
// bypasses anything the publishing side does.
TEST_F(RuleMessageTest, RuleValuesPastTheIntegerRangeAreAppliedWithinIt) {
    // Players 0 and 1 of team 0 play from the start.
    for (u32 i = 0; i < 2; ++i) {
        cPersonalRule record = mpRules->getPersonalRule(i);
        // Both players share team 0, so the team totals below add up both values.
        record.teamKind = 0;
        record.isValid = record.isJoinedAtStart = 1;
        mpRules->setPersonalRule(record, i);
        cPlayer::activate(s32(i));
    }
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    struct Case {
        s32 rule;
        f32 values[2];
        void (*check)(const cInfoGame& game);
    };
    // Rule 4 fills the same team field as rule 0, within the same limits. A NaN counts as 0 and
    // does not spoil a total: 5 and NaN give a team count of 5.
    const Case cases[] = {
        {0,
         {1e10f, nan},
         [](const cInfoGame& g) {
             EXPECT_EQ(g.mNetWork.warPotentialTeam[0], 160000);
             EXPECT_EQ(g.mNetWork.warPotentialTeam[1], 0);
         }},
        {4,
         {-1e10f, 3e9f},
         [](const cInfoGame& g) {
             EXPECT_EQ(g.mNetWork.warPotentialTeam[0], 0);
             EXPECT_EQ(g.mNetWork.warPotentialTeam[1], 160000);
         }},
        {5,
         {3e9f, 3e9f},
         [](const cInfoGame& g) {
             EXPECT_EQ(g.mNetWork.kfpCountPersonal[0], 99);
             EXPECT_EQ(g.mNetWork.kfpCountPersonal[1], 99);
             EXPECT_EQ(g.mNetWork.kfpCountTeam[0], 99);
         }},
        {5,
         {5.0f, nan},
         [](const cInfoGame& g) {
             EXPECT_EQ(g.mNetWork.kfpCountPersonal[0], 5);
             EXPECT_EQ(g.mNetWork.kfpCountPersonal[1], 0);
             EXPECT_EQ(g.mNetWork.kfpCountTeam[0], 5);
         }},
        {9,
         {3e9f, 3e9f},
         [](const cInfoGame& g) {
             // 3e9 is above INT32_MAX and is held there. The team total must be held too, as
             // adding two such values in 32 bits would overflow.
             EXPECT_EQ(g.mNetWork.GHEggCarryNumPerson[0], INT32_MAX);
             EXPECT_EQ(g.mNetWork.GHEggCarryNumPerson[1], INT32_MAX);
             EXPECT_EQ(g.mNetWork.GHEggCarryNumTeam[0], INT32_MAX);
         }},
    };
    setMembers(2, 1, 0);
    tick();  // counts the active members
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        mpInfo->mGame.mNetWork = cInfoGame::NetWork();
        mpRules->mSessionRule.gameRule = c.rule;
        // Cleared for each case, so the assertion below proves that this block was taken and not
        // an earlier one.
        mpRules->mIsEnvReceived = 0;
        cGameEnvironment environment;
        // Slots 0 and 1 stand for teams under rules 0 and 4 and for players under rules 5 and 9.
        environment.ghEggTimer[0] = c.values[0];
        environment.ghEggTimer[1] = c.values[1];
        receive(ruleMessage(51, &environment, sizeof(environment)), 0);
        tick();
        ASSERT_TRUE(mpRules->mIsEnvReceived);
        c.check(mpInfo->mGame);
    }
}

}  // namespace
}  // namespace sessiontest
