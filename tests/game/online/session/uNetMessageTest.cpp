/*
 * Checks the versus message unit from posting to drawing. postMessage drops or rewrites a message
 * and puts it into a ring of two entries, move and animateEntries age and slide those entries, and
 * drawScript measures and draws their text. The death, take and warning cases feed reports or
 * match values in and let move turn them into posts, read back from the ring or from the static
 * post log. The drawing cases add a font with known widths and capture glyphs and texts instead of
 * rendering. Controllers and characters belong to the single case, so the player slots must drop
 * their pointers before it ends.
 */
#include "uNetMessage.h"
#include "GameAreaSupport.h"
#include "MessageTestSupport.h"
#include "SessionRig.h"
#include "aVelderGame.h"
#include "cChapter0E.h"
#include "cMissionE0.h"
#include "cPlayer.h"
#include "cTrans.h"
#include "sAreaManager.h"
#include "sCamera.h"
#include "sInfoManager.h"
#include "sMessage.h"
#include "sUnit.h"
#include "uCharacter.h"
#include "uCtrlCamera.h"
#include "uCtrlPlayer.h"
#include "vdNetModule.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using sessiontest::SessionRig;

}  // namespace

// Three active players with the local one at index 0. Teams are index % 2, so player 2 is the
// local player's team-mate and player 1 an enemy; the cases below lean on that split.
class NetMessageTest : public SessionRig {
protected:
    void SetUp() override {
        SessionRig::SetUp();
        mpAreas = std::make_unique<sAreaManager>();
        mpInfo = std::make_unique<sInfoManager>();
        // Needs mpInfo, and runs before the message unit exists so that its first move does not
        // see values low enough for a warning.
        quietMatch();
        for (u32 i = 0; i < 3; ++i) {
            mSlots[i] = std::make_unique<cPlayer>();
            mpAreas->mpPlayer[i] = mSlots[i].get();
            mpAreas->mpPlayer[i]->mInfo.mPlayStatus |= cPlayer::StatusActive;
            // The mediator's record and the slot's active status are set together, since the cases
            // rely on players counting both as valid and as active.
            cPersonalRule rule = mpRules->getPersonalRule(i);
            rule.isValid = 1;
            rule.teamKind = s32(i % 2);
            mpRules->setPersonalRule(rule, i);
        }
        mpMessage = std::make_unique<uNetMessage>();
        net().mpNetMessage = mpMessage.get();
        net().mIsInNetPlay = true;
        ASSERT_EQ(cPlayer::getLocalNo(), 0);
    }
    void TearDown() override {
        // The session holds a plain pointer to the unit, so it is cleared before the unit is
        // destroyed.
        net().mpNetMessage = nullptr;
        mpMessage.reset();
        mpInfo.reset();
        // The players belong to mSlots, so the area manager's pointers are emptied before it is
        // destroyed and it never handles players it does not own.
        for (cPlayer*& slot : mpAreas->mpPlayer)
            slot = nullptr;
        mpAreas.reset();
        SessionRig::TearDown();
    }
    void setRule(s32 rule) { mpRules->mSessionRule.gameRule = rule; }
    /// The posts since the log was cleared: each message number, then its parameters.
    static std::vector<std::vector<s32>> posted() {
        std::vector<std::vector<s32>> posts;
        for (u32 i = 0; i < uNetMessage::getPostNum(); ++i) {
            const uNetMessage::Post& post = uNetMessage::getPost(i);
            std::vector<s32> row = {s32(post.mNo)};
            for (u32 a = 0; a < post.mArgNum; ++a)
                row.push_back(post.mArg[a]);
            posts.push_back(row);
        }
        return posts;
    }
    /// Points and egg times far from every warning.
    void quietMatch() {
        cInfoGame::NetWork& work = mpInfo->mGame.mNetWork;
        std::fill(std::begin(work.warPotentialPerson), std::end(work.warPotentialPerson), 10000);
        std::fill(std::begin(work.warPotentialTeam), std::end(work.warPotentialTeam), 10000);
        std::fill(std::begin(work.GHEggKeepTime), std::end(work.GHEggKeepTime), 5000.0f);
        std::fill(std::begin(mpInfo->mGame.mTeamKeepTime), std::end(mpInfo->mGame.mTeamKeepTime), 5000.0f);
    }
    /// One frame of the list and its animation.
    void frame() {
        mpMessage->move();
        mpMessage->animateEntries(1.0f);
    }
    // Counts from the oldest displayed entry, so 0 is the one that leaves next and 1 the one
    // waiting behind it.
    const uNetMessage::Entry& shown(u32 k) const { return mpMessage->getEntry(mpMessage->mDispTop + k); }
    /// The list holds nothing for `msgNo` 0, else the one entry `msgNo` whose parameters begin with
    /// `params`.
    template <class Params>
    void expectOnly(s32 msgNo, const Params& params) const {
        if (msgNo == 0) {
            EXPECT_EQ(mpMessage->mSetNum, 0u);
            return;
        }
        // A failed ASSERT leaves just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop as well. Each value handed in is compared, including trailing zeros.
        ASSERT_EQ(mpMessage->mSetNum, 1u);
        EXPECT_EQ(shown(0).mMsgNo, msgNo);
        for (u32 i = 0; i < std::size(params); ++i)
            EXPECT_EQ(shown(0).mParams[i], params[i]) << i;
    }

    std::unique_ptr<sAreaManager> mpAreas;
    std::unique_ptr<sInfoManager> mpInfo;
    std::unique_ptr<cPlayer> mSlots[3];
    std::unique_ptr<uNetMessage> mpMessage;
};

TEST_F(NetMessageTest, twoMessagesInOneFrameShareTheRingAndAThirdDropsTheOldest) {
    setRule(0);
    // Alone in the ring the message gets the full light display time; it is the second post that
    // shortens it.
    uNetMessage::postMessage(5, 1, 2);
    EXPECT_EQ(mpMessage->mTimer, uNetMessage::kShowLight);
    uNetMessage::postMessage(17, 2);
    ASSERT_EQ(mpMessage->mSetNum, 2u);
    EXPECT_EQ(mpMessage->mTimer, uNetMessage::kCutTime) << "the first is cut to 10 frames";
    EXPECT_EQ(shown(0).mMsgNo, 5);
    EXPECT_EQ(shown(1).mMsgNo, 17);

    // One frame is enough for the states to part: the first entry is on its way out while the
    // second is already shown but has not reached its line.
    frame();
    EXPECT_EQ(shown(0).mState, u32(uNetMessage::StateLeaving)) << "leaves upward while the second waits";
    EXPECT_EQ(shown(1).mState, u32(uNetMessage::StateShown));
    EXPECT_LT(shown(1).mY, 2.0f * uNetMessage::kLineHeight) << "the second slides in";
    for (u32 f = 0; f < 3; ++f)
        frame();
    EXPECT_LT(shown(0).mY, 0.0f);

    // The ring holds two entries, so 5 makes way although it was still leaving; 17 moves up to be
    // the oldest and 18 comes in behind it.
    uNetMessage::postMessage(18, 0);
    EXPECT_EQ(mpMessage->mSetNum, 2u);
    EXPECT_EQ(shown(0).mMsgNo, 17) << "the oldest is dropped";
    EXPECT_EQ(shown(1).mMsgNo, 18);

    // Alone, an entry fades in place when its time runs out.
    for (u32 f = 0; f < 40 && mpMessage->mSetNum > 1; ++f)
        frame();
    ASSERT_EQ(mpMessage->mSetNum, 1u);
    EXPECT_EQ(shown(0).mMsgNo, 18);
    // The timer starts afresh for the entry left behind, so 18 gets its own full display time
    // however long it waited.
    EXPECT_EQ(mpMessage->mTimer, uNetMessage::kShowLight);
    // Runs until the timer is below kCutTime. The frame after that must fade the entry in place,
    // since nothing is waiting to push it upwards.
    while (mpMessage->mTimer >= uNetMessage::kCutTime)
        frame();
    frame();
    EXPECT_EQ(shown(0).mState, u32(uNetMessage::StateFading));
}

TEST_F(NetMessageTest, theWeightAndTheRepeatBlockDropMessages) {
    setRule(1);
    uNetMessage::postMessage(1, 1, 0);
    ASSERT_EQ(mpMessage->mSetNum, 1u);
    EXPECT_EQ(mpMessage->mTimer, uNetMessage::kShowHeavy);
    // Message 1 has weight 1 in this rule and 17 has weight 0, so the lighter one is refused
    // outright and not queued for later.
    uNetMessage::postMessage(17, 1);
    EXPECT_EQ(mpMessage->mSetNum, 1u) << "weight 0 during a weight-1 display";
    // After 50 frames the same number is still inside its block of 105. The different first
    // parameter does not help, because the block goes by message number.
    for (u32 f = 0; f < 50; ++f)
        frame();
    uNetMessage::postMessage(1, 2, 0);
    EXPECT_EQ(mpMessage->mSetNum, 1u) << "the same number within 105 frames";

    // 110 frames have now passed since the first post and the refused repeat left nothing behind,
    // so the list is empty.
    for (u32 f = 0; f < 60; ++f)
        frame();
    ASSERT_EQ(mpMessage->mSetNum, 0u);

    // Message 86 repeats at once; a personal message for another player is dropped.
    uNetMessage::postMessage(86, 0, 0x04020000);
    // Both posts stay because 86 is free of the repeat block. The weapon codes are replaced by
    // message ids on the way in: 0x04020000 becomes 1081 and 0x04030000 becomes 1082.
    uNetMessage::postMessage(86, 0, 0x04030000);
    ASSERT_EQ(mpMessage->mSetNum, 2u);
    EXPECT_EQ(shown(0).mParams[0], 1081) << "the weapon's message id";
    EXPECT_EQ(shown(1).mParams[0], 1082);
    // Player 1 is not the local player, so the post is dropped and the newest entry still shows
    // 1082.
    uNetMessage::postMessage(86, 1, 0x04040000);
    EXPECT_EQ(shown(1).mParams[0], 1082);
}

TEST_F(NetMessageTest, achievementsAreRewrittenForTheLocalPlayerAndHisSide) {
    const struct {
        const char* mName;
        s32 mRule;
        s32 mPlayer;
        s32 mMsgNo;  // 0: dropped
        s32 mParams[4];
    } cases[] = {
        {"the local player", 0, 0, 26, {7, 8, 0, 9}},
        {"a team-mate", 0, 2, 25, {2, 7, 8, 2}},
        {"an enemy", 0, 1, 25, {1, 7, 0, 1}},
        {"another player in a rule without teams", 1, 1, 0, {}},
        {"nobody", 0, -1, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        setRule(c.mRule);
        mpMessage->reset();
        // The same post for each row, with just the player changed. For the local player 25 turns
        // into 26 and loses the player number; for others it stays 25, ends with the player
        // number, and an enemy's third value is replaced by 0.
        const s32 args[] = {c.mPlayer, 7, 8, 9};
        uNetMessage::postMessage(25, args, 4);
        ASSERT_NO_FATAL_FAILURE(expectOnly(c.mMsgNo, c.mParams));
    }
}

TEST_F(NetMessageTest, tiedScoresShareARankInRulesWithoutTeams) {
    auto& work = mpInfo->mGame.mNetWork;
    work.warPotentialPerson[0] = 500;
    work.warPotentialPerson[1] = 300;
    work.warPotentialPerson[2] = 500;
    // The highest score belongs to an index that is not playing. It must get rank 0 and must not
    // push the real players down.
    work.warPotentialPerson[5] = 900;  // not an active player
    setRule(10);
    mpMessage->computeRanks();
    // 500, 300 and 500 give ranks 1, 3 and 1: the tie shares a place and the next player takes his
    // position, so the last rank is 3.
    EXPECT_EQ(mpMessage->getRank(0), 1);
    EXPECT_EQ(mpMessage->getRank(2), 1);
    EXPECT_EQ(mpMessage->getRank(1), 3);
    EXPECT_EQ(mpMessage->getRank(5), 0);
    EXPECT_EQ(mpMessage->mLastRank, 3);
    // -40 is raised to 0 before comparing, so players 1 and 2 tie for second place behind the 500
    // of player 0.
    work.warPotentialPerson[1] = -40;
    work.warPotentialPerson[2] = 0;
    mpMessage->computeRanks();
    EXPECT_EQ(mpMessage->getRank(1), 2) << "a negative score counts as 0";
    EXPECT_EQ(mpMessage->getRank(2), 2);
    // Rule 0 is played in teams, and the ranks computed before must be wiped, not kept.
    setRule(0);
    mpMessage->computeRanks();
    EXPECT_EQ(mpMessage->getRank(0), 0) << "no ranks with teams";
}

TEST_F(NetMessageTest, theMatchEndResetsTheListOnceAndTheRingStartsEmpty) {
    setRule(0);
    uNetMessage::postMessage(5, 1, 2);
    frame();
    // Changes a colour away from its reset value, so that the 7 below shows that the reset ran.
    mpMessage->mMsgCol[0] = 3;
    // Nothing calls reset directly here; move has to notice by itself that the match is over.
    net().mIsInNetPlay = false;
    mpMessage->move();
    EXPECT_EQ(mpMessage->mSetNum, 0u);
    EXPECT_EQ(mpMessage->getEntry(0).mMsgNo, 0);
    EXPECT_EQ(mpMessage->mMsgCol[0], 7u);
    EXPECT_EQ(mpMessage->mIsActive, 0);
}

TEST_F(NetMessageTest, theMessageIdsOfWeaponsItemsAndStageObjects) {
    // One row per lookup: which function, the code and the message id. Weapon codes outside the
    // 0x04 class give 0, while an unlisted one inside it gives the fallback 1080, as 0x0408000A
    // and 0x04FF0000 do. Unknown item kinds fall back to 1020.
    const struct {
        s32 (*mLookUp)(s32);
        s32 mValue;
        s32 mId;
    } cases[] = {
        {uNetMessage::getWeaponMessage, 0x03020000, 0},
        {uNetMessage::getWeaponMessage, 0x04020000, 1081},
        {uNetMessage::getWeaponMessage, 0x04080000, 1088},
        {uNetMessage::getWeaponMessage, 0x04080005, 1089},
        {uNetMessage::getWeaponMessage, 0x04080009, 1870},
        {uNetMessage::getWeaponMessage, 0x0408000A, 1080},
        {uNetMessage::getWeaponMessage, 0x04410000, 1091},
        {uNetMessage::getWeaponMessage, 0x04470000, 1097},
        {uNetMessage::getWeaponMessage, 0x045F0000, 1098},
        {uNetMessage::getWeaponMessage, 0x04640000, 1978},
        {uNetMessage::getWeaponMessage, 0x04FF0000, 1080},
        {uNetMessage::getItemKindMessage, 81, 1021},
        {uNetMessage::getItemKindMessage, 102, 1025},
        {uNetMessage::getItemKindMessage, 226, 1027},
        {uNetMessage::getItemKindMessage, -1, 1020},
        {uNetMessage::getObjectCauseMessage, 0x06860100, 1141},
        {uNetMessage::getObjectCauseMessage, 0x06862E00, 1140},
        {uNetMessage::getObjectCauseMessage, 0x06870100, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.mLookUp(c.mValue), c.mId) << std::hex << c.mValue;
    EXPECT_EQ(uNetMessage::getWeight(23, 5), 1);
    EXPECT_EQ(uNetMessage::getWeight(2, 3), 0);
    EXPECT_EQ(uNetMessage::getTeamColour(1), 0xFF7F7FFFu);
}

TEST_F(NetMessageTest, messageNumbersAndPlayersOutOfRangeIndexNoTable) {
    // Values just past and far past each range: player 16, weapon codes without a table entry, a
    // message number after the last one, and negative numbers that become huge when cast to
    // unsigned.
    const struct {
        s32 mMsgNo;
        s32 mArgs[3];
    } cases[] = {
        {-1, {0, 0, 0}},    {96, {16, 16, 16}},
        {1000, {0, -7, 0}}, {27, {16, 0, 0}},
        {27, {-9, 1, 0}},   {25, {99, 0, 0}},
        {81, {0, -1, 0}},   {82, {0, 0x04E00000, 0}},
        {86, {0, -1, 0}},   {0x7FFFFFFF, {0, 1 << 30, 0}},
        {31, {-1, -1, -1}},
    };
    // The loop has no expectation of its own; it passes by running through without an access
    // outside a table. The rules 12 and -3 are out of range as well, so rule-indexed lookups are
    // covered too.
    for (s32 rule : {0, 1, 11, 12, -3}) {
        setRule(rule);
        for (const auto& c : cases) {
            uNetMessage::postMessage(u32(c.mMsgNo), c.mArgs, 3);
            frame();
        }
    }
    EXPECT_EQ(mpMessage->getRank(16), 0);
    EXPECT_EQ(mpMessage->getRank(-1), 0);
    EXPECT_FALSE(uNetMessage::isLastDataPost(16));
    EXPECT_FALSE(uNetMessage::isLastDataPost(-1));
    EXPECT_EQ(uNetMessage::getWeight(-1, 0), 0);
    EXPECT_EQ(uNetMessage::getWeight(25, 12), 0);
}

TEST_F(NetMessageTest, theNetworksMessageResetStartsAReentryCountdownOfSevenToZeroAndNothingWithoutTeams) {
    // The countdown is read from the local player's controller, so slot 0 needs one for this case.
    auto controller = std::make_unique<uCtrlPlayer>();
    mSlots[0]->mpCtrlPl = controller.get();
    for (s32 rule : {0, 1, 10}) {
        SCOPED_TRACE(rule);
        setRule(rule);
        mpMessage->reset();
        net().mIsVersusMessageDisp = 1;
        // With the display flag set, the reset raises mReviveFlag, and that flag keeps the
        // countdown going until the timer runs out.
        net().resetVersusMessages();
        // 300 frames, ten seconds at 30 a second. The first number shown is 7, so the seconds
        // before that pass without a message.
        controller->mDeathTimer = 10.0f * 30.0f;
        std::vector<s32> shownSeconds;
        // 400 frames are more than the 300 on the timer, so the loop ends through the flag unless
        // the countdown hangs.
        for (u32 f = 0; f < 400 && mpMessage->mReviveFlag; ++f) {
            mpMessage->move();
            const uNetMessage::Entry& newest = mpMessage->getEntry(mpMessage->mSetIndex + 1);
            // A number stays up for many frames; it is noted only when it differs from the last
            // one, which gives one entry per second.
            if (newest.mMsgNo == uNetMessage::MsgReentry &&
                (shownSeconds.empty() || shownSeconds.back() != newest.mParams[0]))
                shownSeconds.push_back(newest.mParams[0]);
            controller->mDeathTimer -= 1.0f;
        }
        // Rules without teams show no countdown, yet the flag has to be cleared there too.
        EXPECT_EQ(mpMessage->mReviveFlag, 0u) << "cleared at 0 seconds";
        if (rule == 0)
            EXPECT_EQ(shownSeconds, (std::vector<s32>{7, 6, 5, 4, 3, 2, 1, 0}));
        else
            EXPECT_TRUE(shownSeconds.empty());
    }
    // The controller is destroyed at the end of the case while the slot lives on in the fixture.
    mSlots[0]->mpCtrlPl = nullptr;
}

TEST_F(NetMessageTest, takesShowOnlyWhenTheyConcernTheLocalPlayerOrHisTeam) {
    std::unique_ptr<uCtrlPlayer> controllers[3];
    std::unique_ptr<uCharacter> characters[3];
    for (u32 i = 0; i < 3; ++i) {
        controllers[i] = std::make_unique<uCtrlPlayer>();
        characters[i] = std::make_unique<uCharacter>();
        controllers[i]->mpChar = characters[i].get();
        mSlots[i]->mpCtrlPl = controllers[i].get();
    }
    auto& work = mpInfo->mGame.mNetWork;
    // The two deltas differ so that the shown value tells its source: -70 is the team's and
    // appears in rule 0, 15 is the player's own and appears in rule 1.
    work.warPotentialTeamDelta[0] = -70;
    work.warPotentialPersonDelta[0] = 15;
    constexpr s32 kPlain = 0x07010000, kSpecial = 0x07E00000;
    // The taker comes before the loser. 33 and 34 speak to the local player himself; 37 and 38
    // name the team-mate first and then the points. An enemy's take from another player in a rule
    // without teams shows nothing.
    const struct {
        const char* mName;
        s32 mRule;
        u32 mTaker, mLoser;
        s32 mObject;
        s32 mMsgNo;  // 0: nothing
        s32 mParams[2];
    } cases[] = {
        {"the local player took", 0, 0, 1, kPlain, 33, {-70, 0}},
        {"the local player lost a special", 0, 1, 0, kSpecial, 34, {-70, 0}},
        {"a team-mate took", 0, 2, 1, kPlain, 37, {2, -70}},
        {"a team-mate lost a special", 0, 1, 2, kSpecial, 38, {2, -70}},
        {"without teams", 1, 1, 2, kPlain, 0, {}},
        {"without teams, the local player", 1, 0, 2, kPlain, 33, {15, 0}},
        {"a take from oneself", 0, 0, 0, kPlain, 0, {}},
        {"a player past the table", 0, 0, 16, kPlain, 0, {}},
        {"a player past the table", 0, 127, 0, kPlain, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        setRule(c.mRule);
        mpMessage->reset();
        mpMessage->setTakeReport(u8(c.mTaker), u8(c.mLoser), c.mObject);
        // On its own this report would show a message, because the local player loses. It is
        // ignored even where the first report was invalid or a take from oneself, so the first one
        // occupies the frame whether or not it shows.
        mpMessage->setTakeReport(1, 0, kPlain);  // the first report of a frame wins
        mpMessage->move();
        ASSERT_NO_FATAL_FAILURE(expectOnly(c.mMsgNo, c.mParams));
    }
    // A dead character takes part in no take.
    setRule(0);
    mpMessage->reset();
    // The take itself is the one shown as 33 in the first row; only the state of character 1
    // differs, so the empty list is due to the dying character.
    characters[1]->setState(cUnit::StateDying);
    net().postTakeMessage(0, 1, kPlain);
    EXPECT_EQ(mpMessage->mSetNum, 0u);
    // The controllers and characters are locals and go away before the fixture's slots do.
    for (cPlayer* slot : {mSlots[0].get(), mSlots[1].get(), mSlots[2].get()})
        slot->mpCtrlPl = nullptr;
}

TEST_F(NetMessageTest, deathsShowByWhoKilledWhomAndByWhat) {
    std::unique_ptr<uCtrlPlayer> controllers[3];
    std::unique_ptr<uCharacter> characters[3];
    for (u32 i = 0; i < 3; ++i) {
        controllers[i] = std::make_unique<uCtrlPlayer>();
        characters[i] = std::make_unique<uCharacter>();
        controllers[i]->mpChar = characters[i].get();
        mSlots[i]->mpCtrlPl = controllers[i].get();
    }
    cPersonalRule mate = mpRules->getPersonalRule(2);
    mate.teamKind = 0;  // on the local player's team
    mpRules->setPersonalRule(mate, 2);
    auto& work = mpInfo->mGame.mNetWork;
    // Each source has its own number, so the expected parameters show where a value came from: 15
    // and 9 are personal deltas, -70 is the team's, and the streaks 2, 4 and 6 belong to players
    // 0, 1 and 2.
    work.warPotentialPersonDelta[0] = 15;
    work.warPotentialPersonDelta[2] = 9;
    work.warPotentialTeamDelta[0] = -70;
    work.killContinuous[0] = 2;
    work.killContinuous[1] = 4;
    work.killContinuous[2] = 6;
    // The first byte of the cause separates the kinds: 0x04 for a fighter on foot, 0x02 for a
    // mech, 0x06 for a stage object, which counts as no killer.
    constexpr s32 kFoot = 0x04010000, kMech = 0x02010000, kObject = 0x06860100;
    // A killed local player sees the killer, his streak, both again and the own points: {1, 4, 1,
    // 4, 15}. When the local player kills, the victim is followed by his own streak twice, {1, 2,
    // 2, 15}. A carrier in rule 5 changes the number: 52 becomes 68 when the victim carried, and
    // 66 stands for killing a carrier.
    const struct {
        const char* mName;
        s32 mRule;
        u32 mVictim, mKiller;
        s32 mCause;
        s32 mCarrier;    // player whose carry count is 1
        u8 mVictimRide;  // the victim's mode byte
        s32 mMsgNo;      // 0: nothing
        std::vector<s32> mParams;
    } cases[] = {
        {"killed by an enemy on foot", 0, 0, 1, kFoot, -1, 0, 3, {1, 4, 1, 4, 15}},
        {"killed by an enemy's mech", 0, 0, 1, kMech, -1, 0, 4, {1, 4, 1, 4, 15}},
        {"the local player killed", 0, 1, 0, kFoot, -1, 0, 1, {1, 2, 2, 15}},
        {"the local player killed a mech rider", 0, 1, 0, kFoot, -1, 2, 2, {1, 2, 2, 15}},
        {"others: an enemy killed a team-mate", 0, 2, 1, kFoot, -1, 0, 5, {1, 2, 4, 1, 4, -70}},
        {"a team-mate killed the local player", 0, 0, 2, kFoot, -1, 0, 11, {2, 6, 2, 6, 15}},
        {"the local player killed a team-mate", 0, 2, 0, kFoot, -1, 0, 9, {2, 2, 2, -70}},
        {"no team kill without teams", 1, 0, 2, kFoot, -1, 0, 3, {2, 6, 2, 6, 15}},
        {"no killer", 0, 0, 255, 0, -1, 0, 20, {15}},
        {"a killing stage object", 0, 2, 1, kObject, -1, 0, 19, {2, 9}},
        {"another player alone, not on the local side", 0, 1, 255, 0, -1, 0, 19, {1, 0}},
        {"a killer past the table counts as none", 0, 0, 16, kFoot, -1, 0, 20, {15}},
        {"the local player killed himself", 0, 0, 0, kFoot, -1, 0, 18, {15}},
        {"another killed himself", 0, 2, 2, kFoot, -1, 0, 17, {2, 9}},
        {"rule 5: killed", 5, 0, 1, kFoot, -1, 0, 52, {1, 4, 1, 4, 15}},
        {"rule 5: killed carrying", 5, 0, 1, kFoot, 0, 0, 68, {1, 4, 1, 4, 15}},
        {"rule 5: killed by a mech carrying", 5, 0, 1, kMech, 0, 0, 75, {1, 4, 1, 4, 15}},
        {"rule 5: killed a carrier", 5, 1, 0, kFoot, 1, 0, 66, {1, 2, 2, 15}},
        {"a victim past 127", 0, 200, 1, kFoot, -1, 0, 0, {}},
        {"a victim without a controller", 0, 5, 1, kFoot, -1, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        setRule(c.mRule);
        mpMessage->reset();
        // Carry counts and ride modes stay from the row before, so both are cleared before this
        // row's own are set.
        for (s32& carry : work.keepStolenKfpPersonal)
            carry = 0;
        if (c.mCarrier >= 0)
            work.keepStolenKfpPersonal[c.mCarrier] = 1;
        for (auto& character : characters)
            character->mRno1 = 0;
        // Some victims are deliberately past the three characters, 5 and 200, and have no mode
        // byte to set.
        if (c.mVictim < 3)
            characters[c.mVictim]->mRno1 = c.mVictimRide;
        mpMessage->setDeathReport(u8(c.mVictim), u8(c.mKiller), c.mCause);
        // Alone this would show message 1, the local player killing player 1. It must stay unseen
        // even after a first report that shows nothing.
        mpMessage->setDeathReport(1, 0, kFoot);  // the first report of a frame wins
        mpMessage->move();
        ASSERT_NO_FATAL_FAILURE(expectOnly(c.mMsgNo, c.mParams));
    }
    for (cPlayer* slot : {mSlots[0].get(), mSlots[1].get(), mSlots[2].get()})
        slot->mpCtrlPl = nullptr;
}

TEST_F(NetMessageTest, warningsComeOncePerSubjectAndHalfWithTheOwnMessageCued) {
    struct Case {
        s32 rule;
        u8 teamNum;
        // Lowers one value of an otherwise quiet match, so a post can be traced to that value.
        std::function<void(cInfoGame::NetWork&)> lower;
        std::vector<std::vector<s32>> posts;  // message number, then its parameters
    };
    // 750 points already warn and 751 do not, while egg time has to be below 900. The own side
    // gets 23 without parameters, another team 22 and another player 24 with its number. Team 2 of
    // two teams and the invalid player 5 are not looked at, and rule 3 has no such warning.
    const Case cases[] = {
        {0, 2, [](cInfoGame::NetWork& w) { w.warPotentialTeam[1] = 750; }, {{22, 1}}},
        {0, 2, [](cInfoGame::NetWork& w) { w.warPotentialTeam[0] = 100; }, {{23}}},
        {0, 2, [](cInfoGame::NetWork& w) { w.warPotentialTeam[0] = 751; }, {}},
        {0, 2, [](cInfoGame::NetWork& w) { w.warPotentialTeam[2] = 0; }, {}},
        {1, 0, [](cInfoGame::NetWork& w) { w.warPotentialPerson[2] = -5; }, {{24, 2}}},
        {8, 0, [](cInfoGame::NetWork& w) { w.warPotentialPerson[0] = 750; }, {{23}}},
        {1, 0, [](cInfoGame::NetWork& w) { w.warPotentialPerson[5] = 0; }, {}},
        {10, 0, [](cInfoGame::NetWork& w) { w.GHEggKeepTime[1] = 899.9f; }, {{57, 1}}},
        {10, 0, [](cInfoGame::NetWork& w) { w.GHEggKeepTime[1] = 900.0f; }, {}},
        {3, 2, [](cInfoGame::NetWork& w) { w.warPotentialTeam[1] = 0; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        setRule(c.rule);
        mpRules->mSessionRule.teamNum = c.teamNum;
        // reset forgets the warnings already given, and quietMatch undoes the previous row's low
        // value; without either, rows would influence each other.
        mpMessage->reset();
        quietMatch();
        c.lower(mpInfo->mGame.mNetWork);
        uNetMessage::clearPostLog();
        // The value stays low over all three frames, so a single post shows that the subject is
        // remembered as warned.
        for (u32 f = 0; f < 3; ++f)
            mpMessage->move();
        EXPECT_EQ(posted(), c.posts) << "once in three frames";
    }
    mpRules->mSessionRule.teamNum = 0;
}

TEST_F(NetMessageTest, theEggRulesWarnOfShortKeepTimesNearCarryGoalsAndTheHeldTimeLimit) {
    struct Case {
        const char* what;
        s32 rule;
        std::function<void(cInfoGame&, sNetRuleMediator&)> lower;
        std::vector<std::vector<s32>> posts;
    };
    // Egg time warns below 900 frames, and exactly 900 does not. 1e12 and a value that is no
    // number cannot be converted to an integer in a defined way, so neither may end in a warning.
    // Carry goals warn one egg short: setting 0 means a goal of 3 and warns at 2, setting 4 means
    // 20 and warns at 19.
    const Case cases[] = {
        {"an enemy team's egg time",
         6,
         [](cInfoGame& g, sNetRuleMediator&) { g.mTeamKeepTime[1] = 899.9f; },
         {{55, 1}}},
        {"the own team's egg time",
         11,
         [](cInfoGame& g, sNetRuleMediator&) { g.mTeamKeepTime[0] = 10.0f; },
         {{56, 0}}},
        {"a whole 900 frames left",
         6,
         [](cInfoGame& g, sNetRuleMediator&) { g.mTeamKeepTime[1] = 900.0f; },
         {}},
        {"an egg time past the integer range",
         6,
         [](cInfoGame& g, sNetRuleMediator&) { g.mTeamKeepTime[1] = 1e12f; },
         {}},
        {"an egg time that is no number",
         11,
         [](cInfoGame& g, sNetRuleMediator&) { g.mTeamKeepTime[1] = std::numeric_limits<f32>::quiet_NaN(); },
         {}},
        {"a team past the teams in play",
         6,
         [](cInfoGame& g, sNetRuleMediator&) { g.mTeamKeepTime[2] = 0.0f; },
         {}},
        {"one egg short of the default goal 3",
         9,
         [](cInfoGame& g, sNetRuleMediator&) { g.mNetWork.GHEggCarryNumTeam[1] = 2; },
         {{58, 1}}},
        {"two eggs short",
         9,
         [](cInfoGame& g, sNetRuleMediator&) { g.mNetWork.GHEggCarryNumTeam[1] = 1; },
         {}},
        {"the own team near goal 20",
         9,
         [](cInfoGame& g, sNetRuleMediator& r) {
             r.mCarryGoalSetting = 4;
             g.mNetWork.GHEggCarryNumTeam[0] = 19;
         },
         {{59, 0}}},
        {"18 of goal 20",
         9,
         [](cInfoGame& g, sNetRuleMediator& r) {
             r.mCarryGoalSetting = 4;
             g.mNetWork.GHEggCarryNumTeam[0] = 18;
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setRule(c.rule);
        mpRules->mSessionRule.teamNum = 2;
        // Back to setting 0, since the goal-20 rows change it in the mediator itself and
        // quietMatch does not touch it.
        mpRules->mCarryGoalSetting = 0;
        mpMessage->reset();
        quietMatch();
        c.lower(mpInfo->mGame, *mpRules);
        uNetMessage::clearPostLog();
        for (u32 f = 0; f < 3; ++f)
            mpMessage->move();
        EXPECT_EQ(posted(), c.posts) << "once in three frames";
    }

    // The limit held open by the egg past the match time: message 49 once, in rules 6, 10 and 11.
    ASSERT_TRUE(enterGameArea(*mpAreas));
    aVelderGame* game = mpAreas->getGameArea();
    // The mission hangs on the chapter and the chapter on the game area; the chapter is deleted by
    // hand at the end and its pointer cleared so that the area does not keep it.
    auto* chapter = new cChapter0E;
    auto* mission = new cMissionE0;
    chapter->mpMission = mission;
    game->mpChapter = chapter;
    for (s32 rule : {6, 10, 11, 0}) {
        for (bool held : {false, true}) {
            SCOPED_TRACE(rule);
            setRule(rule);
            mpMessage->reset();
            quietMatch();
            mission->mIsTimeHold = held;
            // Timer and maximum are equal, so the limit counts as reached; whether message 49
            // follows depends on mIsTimeHold and the rule.
            mpInfo->mGame.mNetWork.gameTimerMax = 100.0f;
            mpInfo->mGame.mSingleWork.mMissionTimer = 100.0f;
            uNetMessage::clearPostLog();
            for (u32 f = 0; f < 3; ++f)
                mpMessage->move();
            // Rule 0 is the counter-example: the same held limit gives no message there.
            const bool warned = held && rule != 0;
            EXPECT_EQ(posted(),
                      warned ? std::vector<std::vector<s32>>{{49}} : std::vector<std::vector<s32>>{});
        }
    }
    mpInfo->mGame.mSingleWork.mMissionTimer = 99.0f;
    mpMessage->reset();
    uNetMessage::clearPostLog();
    mpMessage->move();
    EXPECT_EQ(uNetMessage::getPostNum(), 0u) << "before the limit";
    delete game->mpChapter;
    game->mpChapter = nullptr;
    mpRules->mSessionRule.teamNum = 0;
}

TEST_F(NetMessageTest, aTeamWhoseFighterIsLowOnLifeOrPointsIsWarnedInTheMechRule) {
    setRule(4);
    std::unique_ptr<uCtrlPlayer> controllers[3];
    std::unique_ptr<uCharacter> characters[3];
    for (u32 i = 0; i < 3; ++i) {
        controllers[i] = std::make_unique<uCtrlPlayer>();
        characters[i] = std::make_unique<uCharacter>();
        // Life is judged against the maximum, so a full 100 of 100 keeps the fighters that a row
        // does not change out of the warnings.
        characters[i]->mLifeMax = 100.0f;
        characters[i]->mLife = 100.0f;
        controllers[i]->mpChar = characters[i].get();
        mSlots[i]->mpCtrlPl = controllers[i].get();
    }
    struct Case {
        f32 life1;
        s32 points1;
        std::vector<std::vector<s32>> posts;
    };
    // 19 of 100 life warns with 53, but 20 does not, and neither does 0, where the fighter is
    // already beaten. The last row shows that a beaten fighter also silences the points warning,
    // although 0 points are far below 750.
    for (const Case& c : {Case{19.0f, 10000, {{53, 1}}}, Case{20.0f, 10000, {}}, Case{0.0f, 10000, {}},
                          Case{100.0f, 750, {{22, 1}}}, Case{0.0f, 0, {}}}) {
        SCOPED_TRACE(c.life1);
        mpMessage->reset();
        quietMatch();
        characters[1]->mLife = c.life1;
        mpInfo->mGame.mNetWork.warPotentialTeam[1] = c.points1;
        uNetMessage::clearPostLog();
        for (u32 f = 0; f < 2; ++f)
            mpMessage->move();
        EXPECT_EQ(posted(), c.posts);
    }
    for (const auto& slot : mSlots)
        slot->mpCtrlPl = nullptr;
}

TEST_F(NetMessageTest, aSecondHalfWarnsAgainAndEveryWarnedPlayerEndsTheChecks) {
    setRule(1);
    cInfoGame::NetWork& work = mpInfo->mGame.mNetWork;
    work.warPotentialPerson[1] = 0;
    uNetMessage::clearPostLog();
    mpMessage->move();
    EXPECT_EQ(uNetMessage::getPostNum(), 1u);
    // The switch to the second half clears the record of warned players, so player 1, still at 0
    // points, is reported again. It happens once: the next frame adds nothing.
    mpRules->mSessionRule.isSecondBattle = 1;
    mpMessage->move();
    EXPECT_EQ(uNetMessage::getPostNum(), 2u) << "the second half clears the given warnings once";
    mpMessage->move();
    EXPECT_EQ(uNetMessage::getPostNum(), 2u);
    // Players 0 and 2 bring the posts from 2 to 4. With the three valid players warned nothing is
    // left to check, and the state moves to WarnDone.
    work.warPotentialPerson[0] = work.warPotentialPerson[2] = 0;
    mpMessage->move();
    EXPECT_EQ(mpMessage->mWPGRno, u32(uNetMessage::WarnDone)) << "every valid player warned";
    EXPECT_EQ(uNetMessage::getPostNum(), 4u);
    mpRules->mSessionRule.isSecondBattle = 0;
}

/// The message system with a test font: character messages without glyphs (each character one unit wide),
/// message id n from 970 up with 1 + n % 4 glyphs, every glyph recorded instead of drawn.
class RecordingMessage : public sMessage {
public:
    // The cTrans pointer is not used, which lets the cases draw with a null one.
    void drawGlyphOutlined(cTrans*, const Glyph& glyph) override { mGlyphs.push_back(glyph); }
    std::vector<Glyph> mGlyphs;
};

namespace {

struct DrawnText {
    std::string mText;
    sMessage::Box mBox;
    u32 mColour;
};
// Lies outside the fixture because the text hook is a lambda without captures and can reach
// nothing but globals.
std::vector<DrawnText> gDrawnTexts;

}  // namespace

// Adds a font with predictable widths and a hook that collects drawn texts, so layout can be
// checked as plain arithmetic. The players are called Ann, Bob and Cy, three, three and two units
// wide.
class NetMessageDrawTest : public NetMessageTest {
protected:
    void SetUp() override {
        NetMessageTest::SetUp();
        // The unit manager is created only if the rig has not already made one, so there is never
        // a second instance.
        if (!sUnit::spInstance)
            mpUnits = std::make_unique<sUnit>();
        mpText = std::make_unique<RecordingMessage>();
        mpText->mLanguage = 0;
        cMessageWriter writer = fontWriter();
        for (s32 n = 0; n <= 2100; ++n) {
            writer.beginMessage();
            // Each id gets a message so that position and id agree, but only these two ranges get
            // glyphs. The rest stay empty, and the names drawn as characters count one unit each.
            const bool word = (n >= 970 && n < 1400) || (n >= 1862 && n <= 2100);
            for (s32 i = 0; word && i < 1 + n % 4; ++i)
                writer.glyph(u16(1 + i), 118);
        }
        ASSERT_TRUE(mpText->attachMessageSet(0, messageResource(writer.bytes()), nullptr));
        // Has to follow attachMessageSet, since the widths are built from the set just attached.
        mpText->buildCharWidths();
        const char* names[] = {"Ann", "Bob", "Cy"};
        for (u32 i = 0; i < 3; ++i) {
            cPersonalRule rule = mpRules->getPersonalRule(i);
            std::snprintf(rule.name, sizeof(rule.name), "%s", names[i]);
            mpRules->setPersonalRule(rule, i);
        }
        gDrawnTexts.clear();
        sMessage::spDrawTextHook = [](const char* text, const sMessage::Box& box,
                                      const sMessage::TextStyle& style) {
            gDrawnTexts.push_back({text, box, style.mColour});
        };
    }
    void TearDown() override {
        // The hook is static and would outlive the fixture, so it is removed before the objects
        // behind it go.
        sMessage::spDrawTextHook = nullptr;
        mpText.reset();
        mpUnits.reset();
        NetMessageTest::TearDown();
    }
    /// Width of message id `id` at style 0's cell.
    s32 w(s32 id) const {
        sMessage::Box out;
        mpText->getMessageLengthOffset(0, id, out, {0.0f, 0.0f, 30.0f, 30.0f}, 0);
        return s32(out.w);
    }
    // Full alpha keeps the colours unchanged. The parameters are copied without a bounds check, so
    // there may be no more of them than mParams holds.
    static uNetMessage::Entry entryOf(s32 msgNo, std::initializer_list<s32> params) {
        uNetMessage::Entry entry;
        entry.mMsgNo = msgNo;
        entry.mAlpha = 1.0f;
        std::copy(params.begin(), params.end(), entry.mParams);
        return entry;
    }

    std::unique_ptr<sUnit> mpUnits;
    std::unique_ptr<RecordingMessage> mpText;
};

TEST_F(NetMessageDrawTest, theEnglishScriptsMeasureTheirLinesWithTheTestFont) {
    // If the words had no width or shared one, wrong ids in the scripts would add up to the same
    // sums and go unnoticed.
    ASSERT_GT(w(970), 0);
    ASSERT_GT(w(973), w(972)) << "the test font gives ids different widths";
    struct Case {
        const char* mWhat;
        s32 mRule;
        s32 mMsgNo;
        std::initializer_list<s32> mParams;
        std::vector<s32> mLines;
    } const cases[] = {
        {"a kill with a streak and points", 0, 1, {1, 3, 3, 40}, {w(970) + 1 + 3, w(993) + w(1014) + 9}},
        {"no points in rule 2", 2, 5, {1, 2, 5, 1, 5, 30}, {3 + 1 + w(973), 2, 3 + 1 + w(993) + 1 + 1}},
        {"the fox team's substitute names", 3, 24, {1}, {w(999) + 1 + w(985)}},
        {"a fox team name inside a sentence", 3, 5, {0, 1, 0, 0, 0, 0}, {3 + 1 + w(973), w(1000)}},
        {"the player who left keeps his name", 3, 40, {1}, {3 + 1 + w(992)}},
        {"a team's name by its player", 0, 25, {1, 7, 0, 1}, {w(1192) + 1 + w(981) + 1 + w(978) + 1 + 1, 0}},
        {"a team out of the four", 0, 22, {9}, {12 + 1 + w(985)}},
        {"a third player 16 ends the measure", 0, 5, {0, 2, 16, 16}, {3 + 1 + w(973), 2}},
        {"the countdown", 0, 31, {6}, {1 + 1 + w(997)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        setRule(c.mRule);
        mpRules->mSessionRule.foxTeam = 1;
        uNetMessage::Entry entry = entryOf(c.mMsgNo, c.mParams);
        // Measuring only fills mLineWidth, which ModeCentred reads later, so it comes first
        // whenever an entry is drawn.
        mpMessage->drawScript(entry, uNetMessage::ModeMeasure, nullptr);
        // Lines the script does not use must read 0, so no width is left over from elsewhere.
        for (u32 line = 0; line < uNetMessage::kLineNum; ++line)
            EXPECT_EQ(entry.mLineWidth[line], line < c.mLines.size() ? c.mLines[line] : 0) << "line " << line;
    }
    EXPECT_TRUE(mpText->mGlyphs.empty()) << "measuring draws nothing";
    EXPECT_TRUE(gDrawnTexts.empty());
}

TEST_F(NetMessageDrawTest, theListCentresItsLinesInTheirColoursAndAScoreTurnsThePointTagOn) {
    setRule(0);
    // The countdown is grey at full alpha while it comes in, on the list's base line.
    uNetMessage::Entry countdown = entryOf(31, {6});
    // Alpha 0 would make another entry invisible; the colour 0xFF808080 below shows that the
    // countdown ignores it.
    countdown.mAlpha = 0.0f;
    countdown.mY = 60.0f;
    mpMessage->drawScript(countdown, uNetMessage::ModeMeasure, nullptr);
    mpMessage->drawScript(countdown, uNetMessage::ModeCentred, nullptr);
    ASSERT_FALSE(gDrawnTexts.empty());
    EXPECT_EQ(gDrawnTexts[0].mText, "6");
    // The line is centred on a width of 1280 and moved 40 to the right. Vertically the entry's 60
    // and the list's own 55 give 115.
    EXPECT_FLOAT_EQ(gDrawnTexts[0].mBox.x, (1280.0f - f32(countdown.mLineWidth[0])) * 0.5f + 40.0f);
    EXPECT_FLOAT_EQ(gDrawnTexts[0].mBox.y, 115.0f);
    EXPECT_EQ(gDrawnTexts[0].mColour, 0xFF808080u);
    EXPECT_EQ(gDrawnTexts[1].mColour, 0xFFC0C0C0u) << "the space is silver";

    // COLOUR 0 is the local player's team colour in a team rule, white without teams; half alpha.
    for (s32 rule : {0, 1}) {
        setRule(rule);
        mpText->mGlyphs.clear();
        uNetMessage::Entry entry = entryOf(23, {});
        entry.mAlpha = 0.5f;
        entry.mY = 10.4f;
        mpMessage->drawScript(entry, uNetMessage::ModeCentred, nullptr);
        // Message 23 draws word 984, and 984 % 4 is 0, so there is exactly one glyph. Half alpha
        // turns 0xFF into 0x7F, since 127.5 is cut down.
        ASSERT_EQ(mpText->mGlyphs.size(), size_t(1 + 984 % 4)) << rule;
        EXPECT_EQ(mpText->mGlyphs[0].mColour, rule == 0 ? 0x7FFF7F7Fu : 0x7FFFFFFFu) << rule;
    }

    setRule(0);
    // Measuring a plain score turns the tag on, measuring a signed value turns it off, and drawing
    // leaves it as it is, so the state depends on which entry was measured last.
    uNetMessage::Entry score = entryOf(46, {-25});
    mpMessage->drawScript(score, uNetMessage::ModeMeasure, nullptr);
    EXPECT_EQ(mpMessage->mIsPointTagOn, 1);
    uNetMessage::Entry signedPoints = entryOf(17, {2, -30});
    mpMessage->drawScript(signedPoints, uNetMessage::ModeMeasure, nullptr);
    EXPECT_EQ(mpMessage->mIsPointTagOn, 0) << "a signed value clears it";
    mpMessage->drawScript(score, uNetMessage::ModeCentred, nullptr);
    EXPECT_EQ(mpMessage->mIsPointTagOn, 0) << "only measuring sets it";
}

TEST_F(NetMessageDrawTest, nameTagsCarryTheSharedRankInRulesWithoutTeamsAndAreCentred) {
    auto& work = mpInfo->mGame.mNetWork;
    work.warPotentialPerson[0] = 500;
    work.warPotentialPerson[1] = 500;
    work.warPotentialPerson[2] = 300;
    // A name of the full 16 bytes without an end from another machine.
    cPersonalRule rule = mpRules->getPersonalRule(1);
    // Fills the name field to its last byte, so there is no terminator and the tag must stop after
    // kNameLength characters by itself.
    std::memcpy(rule.name, "ABCDEFGHIJKLMNOP", cPersonalRule::kNameLength);
    mpRules->setPersonalRule(rule, 1);
    const struct {
        s32 mRule;
        s32 mPlayer;
        const char* mText;
    } cases[] = {
        {1, 0, " 1 : Ann"}, {1, 2, " 3 : Cy"},          {10, 1, " 1 : ABCDEFGHIJKLMNOP"},
        {0, 0, "Ann"},      {0, 1, "ABCDEFGHIJKLMNOP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mText);
        setRule(c.mRule);
        // Ranks depend on the rule, so they are computed again after each setRule; the two players
        // with 500 share 1 and the one with 300 gets 3.
        mpMessage->computeRanks();
        gDrawnTexts.clear();
        const s32 width = mpMessage->drawNameTag(nullptr, c.mPlayer, 640.0f, 300.0f, 0xFF7F7FFF);
        ASSERT_EQ(gDrawnTexts.size(), 1u);
        EXPECT_EQ(gDrawnTexts[0].mText, c.mText);
        EXPECT_EQ(width, s32(std::strlen(c.mText)));
        // The start is cut to a whole number: " 1 : Ann" has 8 units and starts at 636, " 3 : Cy"
        // has 7 and starts at 636.5, cut to 636.
        EXPECT_FLOAT_EQ(gDrawnTexts[0].mBox.x, f32(s32(640.0f - f32(width) * 0.5f)));
        EXPECT_FLOAT_EQ(gDrawnTexts[0].mBox.y, 300.0f);
        EXPECT_FLOAT_EQ(gDrawnTexts[0].mBox.w, 20.0f) << "font style 3";
        EXPECT_EQ(gDrawnTexts[0].mColour, 0xFF7F7FFFu) << "the tag's colour, no team colour of its own";
    }
    gDrawnTexts.clear();
    // Player 16 is past the table, so the tag reports a width of 0 and draws nothing, not even a
    // part.
    EXPECT_EQ(mpMessage->drawNameTag(nullptr, 16, 640.0f, 300.0f, 0xFFFFFFFF), 0);
    EXPECT_TRUE(gDrawnTexts.empty()) << "player 16 stops the tag";

    // The point tag two style-0 lines above its point, signed.
    setRule(0);
    mpMessage->drawPointTag(nullptr, 40, 500.0f, 400.0f);
    ASSERT_FALSE(gDrawnTexts.empty());
    EXPECT_EQ(gDrawnTexts.back().mText, "40");
    EXPECT_FLOAT_EQ(gDrawnTexts.back().mBox.y, 340.0f);
}

TEST_F(NetMessageDrawTest, postsWithEveryParameterOutOfRangeMeasureAndDrawInsideTheirTables) {
    // The first number past the players, values around the byte limits, both ends of the integer
    // range and two numbers that are meaningful elsewhere, an id and a weapon code.
    const s32 extremes[] = {16, -1, 128, 255, 0x7FFFFFFF, s32(0x80000000u), 1191, 0x04080009};
    // Nine rules, 99 message numbers and eight values make 7128 combinations. The widths must not
    // be negative; otherwise the case passes by running to its end.
    for (s32 rule : {0, 1, 2, 3, 5, 7, 10, 12, -1}) {
        setRule(rule);
        for (s32 msgNo = -1; msgNo <= 97; ++msgNo) {
            for (s32 value : extremes) {
                uNetMessage::Entry entry =
                    entryOf(msgNo, {value, value, value, value, value, value, value, value});
                mpMessage->drawScript(entry, uNetMessage::ModeMeasure, nullptr);
                // Drawn directly after measuring, so the centring works with widths that came from
                // the same extreme values.
                mpMessage->drawScript(entry, uNetMessage::ModeCentred, nullptr);
                for (s32 width : entry.mLineWidth)
                    EXPECT_GE(width, 0);
                const s32 args[] = {value, value, value, value};
                // The same values also go through posting, which looks them up in its own tables
                // before an entry exists, and through one frame of movement.
                uNetMessage::postMessage(u32(msgNo), args, 4);
                frame();
            }
        }
    }
    EXPECT_EQ(mpMessage->getRank(16), 0);
}

TEST_F(NetMessageDrawTest, theWeaponMessageNeverShowsInTheLanguagesWithoutIt) {
    setRule(0);
    for (s32 language = 0; language <= 12; ++language) {
        SCOPED_TRACE(language);
        // True for languages 3 to 6, 11 and 12, so both edges of each group are walked: 2, 3, 6,
        // 7, 10 and 11.
        const bool without = language >= 3 && (language <= 6 || language >= 11);
        mpText->mLanguage = language;
        mpMessage->reset();
        uNetMessage::postMessage(80, 0, 0x04020000);
        EXPECT_EQ(mpMessage->mSetNum, without ? 0u : 1u);
        if (!without) {
            EXPECT_EQ(shown(0).mParams[0], 1081) << "the weapon's message id in place of the weapon";
        }
        mpMessage->reset();
        // Posted with the same weapon in the same language, so an empty list for 80 is a matter of
        // that message and not of the weapon.
        uNetMessage::postMessage(86, 0, 0x04020000);
        EXPECT_EQ(mpMessage->mSetNum, 1u) << "message 86 shows in every language";
    }
}

TEST_F(NetMessageDrawTest, teamMatesAndTheAimedEnemyAreTaggedOverTheirHeadsAndTheOwnPointsOverTheOwn) {
    sCamera camera;
    camera.setScreenRect({0, 0, 1280, 720});
    camera.move();
    cTrans trans;
    // An identity matrix with a viewport of the full screen puts the origin at the middle, 640 by
    // 360, and tag positions follow from that.
    trans.getBlock().mViewProj = ZeMatrix::identity();
    trans.getBlock().mViewportRect = {0, 0, 1280, 720};
    ASSERT_TRUE(enterGameArea(*mpAreas));
    aVelderGame* game = mpAreas->getGameArea();
    auto* chapter = new cChapter0E;
    // Two steps packed into one number, 3 in the low byte and 7 in the next. The check of
    // isBattleRunning makes sure that this combination really counts as a running battle.
    chapter->mRno = 3 | 7 << 8;  // the battle runs
    game->mpChapter = chapter;
    ASSERT_TRUE(uNetMessage::isBattleRunning());
    setMembers(3, 0, 0);
    std::unique_ptr<uCtrlPlayer> controllers[3];
    std::unique_ptr<uCharacter> characters[3];
    for (u32 i = 0; i < 3; ++i) {
        controllers[i] = std::make_unique<uCtrlPlayer>();
        characters[i] = std::make_unique<uCharacter>();
        // Tags are given to living units only, so character and controller are both set alive; the
        // dying team-mate further down loses his tag.
        characters[i]->setState(cUnit::StateAlive);
        controllers[i]->setState(cUnit::StateAlive);
        controllers[i]->mpChar = characters[i].get();
        mSlots[i]->mpCtrlPl = controllers[i].get();
        cPersonalRule rule = mpRules->getPersonalRule(i);
        rule.id = u8(i);
        rule.isHeadsetPresent = 1;
        mpRules->setPersonalRule(rule, i);
    }
    auto ownCamera = std::make_unique<uCtrlCamera>();
    ownCamera->setState(cUnit::StateAlive);
    mSlots[0]->mpCtrlCam = ownCamera.get();
    setRule(0);
    // The head (no joints: the origin) raised by 60 lies at the screen's centre.
    const auto tags = [&] {
        gDrawnTexts.clear();
        mpMessage->draw(&trans);
        std::vector<std::string> out;
        for (const DrawnText& text : gDrawnTexts)
            out.push_back(text.mText);
        return out;
    };
    EXPECT_EQ(tags(), std::vector<std::string>{"Cy"}) << "the team-mate only";
    // "Cy" is 2 units wide, so it starts one unit left of the centre, at 639.
    EXPECT_FLOAT_EQ(gDrawnTexts[0].mBox.x, f32(s32(640.0f - 1.0f)));
    EXPECT_FLOAT_EQ(gDrawnTexts[0].mBox.y, 360.0f);
    EXPECT_EQ(gDrawnTexts[0].mColour, 0xFFFF7F7Fu) << "his team's colour";

    // The enemy is tagged once the own camera aims at him. He comes out before Cy, so index 0
    // below is Bob.
    ownCamera->mpFireUnit = characters[1].get();
    EXPECT_EQ(tags(), (std::vector<std::string>{"Bob", "Cy"})) << "the aimed enemy too";
    EXPECT_EQ(gDrawnTexts[0].mColour, 0xFF7F7FFFu);

    // An enemy in a blinking action is white for 10 frames of 22.
    characters[1]->mActNo = 2279;
    // Frames 0 and 21 are white and frame 9 is not, so the ten white frames are not one run from
    // the start: the cycle of 22 is already under way at the first draw.
    std::vector<u32> colours;
    for (u32 f = 0; f < 22; ++f) {
        tags();
        colours.push_back(gDrawnTexts[0].mColour);
    }
    EXPECT_EQ(std::count(colours.begin(), colours.end(), 0xFFFFFFFFu), 10);
    EXPECT_EQ(colours[0], 0xFFFFFFFFu);
    EXPECT_EQ(colours[9], 0xFF7F7FFFu);
    EXPECT_EQ(colours[21], 0xFFFFFFFFu);
    // Ends the blinking action so that it has no effect on the parts that follow.
    characters[1]->mActNo = uCharacter::kNoAction;

    // The talking marker is held three frames after the talk.
    vdNet::current().mLivePeer[1].mIsTalking = true;
    tags();
    EXPECT_EQ(mpMessage->mVoiceHold[1], 3);
    vdNet::current().mLivePeer[1].mIsTalking = false;
    // Three draws without talk use up the hold of 3, one each, and the counter must stop at 0.
    tags();
    tags();
    tags();
    EXPECT_EQ(mpMessage->mVoiceHold[1], 0);

    // A player out of sight or hidden is not tagged.
    characters[2]->setState(cUnit::StateDying);
    // With the team-mate dying and no enemy aimed at, nobody is left to tag, so the point tag
    // below is the only text.
    ownCamera->mpFireUnit = nullptr;
    EXPECT_TRUE(tags().empty());

    // The point tag over the own character, two lines above.
    mpMessage->mIsPointTagOn = 1;
    // Rule 0 is a team rule, so the team's delta is the number shown. It stands at 300, two lines
    // of 30 above the 360 of a name tag.
    mpInfo->mGame.mNetWork.warPotentialTeamDelta[0] = 40;
    EXPECT_EQ(tags(), std::vector<std::string>{"40"});
    EXPECT_FLOAT_EQ(gDrawnTexts[0].mBox.y, 300.0f);

    // Controllers and the camera are locals that go before the slots, so both pointers are cleared
    // in each slot.
    for (const auto& slot : mSlots) {
        slot->mpCtrlPl = nullptr;
        slot->mpCtrlCam = nullptr;
    }
    delete game->mpChapter;
    game->mpChapter = nullptr;
}
