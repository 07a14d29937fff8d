/*
 * Tests a post that is captured by hits, in single play, trial battle and online missions. Hits
 * move a destination level in steps of 16 between 0 for the enemy, 80 for neutral and 160 for the
 * player, and the current level follows frame by frame. Ownership changes as soon as the
 * destination gets there, while energy, score and flags are checked after the level has caught up.
 * The tests reach the post through modeHandler3() for counted hits, hitStep() for whole steps and
 * receiveObjectData() for network messages. Mode, stage word, rules and data-box flags are
 * globals, so they are set before a post is made and restored in TearDown.
 */
#include "uOm7100.h"
#include "../OmPlayer.h"
#include "../OmTestRig.h"
#include "GameMath.h"
#include "aVelderGame.h"
#include "cThinkOm7100.h"
#include "sInfoManager.h"
#include "sItemManager.h"
#include "sNetRuleMediator.h"
#include "sVelderNetwork.h"
#include "uNetMessage.h"
#include "vdNet.h"

namespace {

constexpr const char* kOm7100Model = "model\\om\\om7100\\om7100";
constexpr const char* kCollision = "collision\\om\\om7100\\om7100";
// Bit 30 puts 1 into the two mode bits at the top of the stage word, and the chapter number starts
// at bit 20.
constexpr u32 kOnlineMission = 1u << 30;
constexpr u32 kChapter1 = 1u << 20;

}  // namespace

class uOm7100Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        // Eleven joints give indexes 0 to 10, and the rotor test needs joint 10.
        writeModel(kOm7100Model, 11);
        writeCollision(kCollision);
        writeMotion("motion\\om\\om7100\\om7100");
        mpTones = writeSound("OM\\OM_7100\\OM_7100", 20);
        mpCommon = writeSound("RG_COMMON\\RG_COMMON", 126);
        writeSound("MT\\MT_METAL\\MT_METAL", 1);
        writeEffects({0x050000E9, 0x050000EA, 0x050000EB, 0x050000EC, 0x0500013B, 0x0500013A, 0x050000F4,
                      0x050000F2, 0x050000F0, 0x050000EE, 0x050000F5, 0x050000F3, 0x050000F1, 0x050000EF,
                      0x05000086});
        mpInfo = sInfoManager::spInstance;
        mpMain->mDataBoxFlag = 0;
        uNetMessage::clearPostLog();
    }
    void TearDown() override {
        OmPlayer::clearAll();
        // Each unit is taken off its line before it is deleted. Otherwise getTop() would return
        // the deleted unit again.
        while (cUnit* unit = sUnit::spInstance->getLine(uOm::kEffectLine).getTop()) {
            sUnit::spInstance->removeUnit(unit);
            delete unit;
        }
        aVelderGame::mMissionStageNo = 0;
        sAreaManager::getInstance()->mGameMode = 0;
        vdNet::current().mMemberCount = 0;
        vdNet::current().mMyIndex = -1;
        sNetRuleMediator::spInstance->mSessionRule.gameRule = 0;
        sNetRuleMediator::spInstance->mGameEnvironment.isGameFinished = 0;
        // The online test stores the address of a local message unit here, which is gone by the
        // time TearDown runs.
        velderNetwork().mpNetMessage = nullptr;
        velderNetwork().mIsVersusMessageDisp = 0;
        mpInfo->mGame.mSingleWork.mDifficulty = 1;
        OmTestRig::TearDown();
    }
    static sVelderNetwork& velderNetwork() { return *zeCast<sVelderNetwork>(sNetwork::spInstance); }
    /// A post past its first frame, with user words 0-3.
    uOm7100* post(u32 energy, u32 number, s32 turn = 0, u32 start = 0) {
        auto* p = place<uOm7100>({0.0f, 0.0f, 0.0f}, true);
        p->mKind = 0;
        // Kind and words are set between placing the post and its first frame, because that frame
        // already picks the starting side from them.
        p->mUserWork[0] = energy;
        p->mUserWork[1] = number;
        p->mUserWork[2] = u32(turn);
        p->mUserWork[3] = start;
        frame();
        return p;
    }
    /// Frames until the level reaches the destination; the tone numbers played on the way, in order.
    std::vector<s32> settle(uOm7100* p) {
        std::vector<s32> tones;
        // The limit of 200 frames ends the loop if the level never arrives. The longest way here,
        // 80 levels at one per frame, fits well inside it.
        for (u32 i = 0; i < 200 && p->mNowOccupiesLevel != p->mDestOccupiesLevel; ++i) {
            frame();
            for (const auto& [request, number] : takeSounds()) {
                if (request == mpTones)
                    tones.push_back(number);
            }
        }
        // One more frame lets the post act on the level it has reached. Sounds from this frame are
        // not part of the result.
        frame();
        return tones;
    }
    /// The post and the controllers off their lines.
    static void remove(uOm7100* p) {
        // Empties the whole control line, not just the units of this post, so a test should hold
        // one post at a time when it calls this.
        while (cUnit* unit = sUnit::spInstance->getLine(kControlLine).getTop()) {
            sUnit::spInstance->removeUnit(unit);
            delete unit;
        }
        sUnit::spInstance->removeUnit(p);
        delete p;
    }

    sInfoManager* mpInfo = nullptr;
    rSoundRequest* mpTones = nullptr;
    rSoundRequest* mpCommon = nullptr;
};

// Follows a post through capture, loss and recapture. The first capture scores 600 and the second
// 1000, while the energy of word 0 is paid both times.
TEST_F(uOm7100Test, singlePlayHitsClimbTheLevelAndTheCapturePaysTheLocalPlayer) {
    sAreaManager::getInstance()->mGameMode = 3;  // the score chain counts
    OmPlayer* player = OmPlayer::place(0, {50.0f, 0.0f, 0.0f});
    uOm7100* p = post(300, 4);
    settle(p);
    ASSERT_EQ(p->mNowOccupiesLevel, 80);
    EXPECT_TRUE(p->isUsable());
    EXPECT_EQ(mpInfo->mGame.getPost(0), p);
    // In single play two hits make one step: hit 1 leaves 80, hit 2 gives 96 and hit 10 gives 160.
    // Life is back at its maximum after each hit, so the post is never destroyed.
    for (u32 hit = 1; hit <= 10; ++hit) {
        SCOPED_TRACE(hit);
        p->modeHandler3();
        EXPECT_EQ(p->mDestOccupiesLevel, s32(80 + 16 * (hit / 2)));
        EXPECT_EQ(p->mLife, p->mLifeMax);
    }
    // The player owns the post as soon as the destination is full, though the level has not moved
    // yet.
    EXPECT_EQ(p->mNowOccupiesPlayer, 0);
    // An empty chain makes the last score come from this capture alone.
    mpInfo->mGame.mChain = {};
    u32 frames = 0;
    std::vector<s32> tones;
    while (p->mNowOccupiesLevel < 160 && frames < 200) {
        frame();
        ++frames;
        for (const auto& [request, number] : takeSounds()) {
            if (request == mpTones)
                tones.push_back(number);
        }
    }
    // From 80 to 160 at one level per frame is 80 frames. The way covers five steps of 16, and
    // five tones are heard, in rising order.
    EXPECT_EQ(frames, 80u);
    EXPECT_EQ(tones, (std::vector<s32>{12, 13, 14, 15, 16}));
    EXPECT_EQ(player->mAddEnergy, 300.0f);
    EXPECT_EQ(mpInfo->mGame.mChain.mLastScore, 600u);
    // Data-box bits count from the top, so post number 4 has the bit 0x80000000 >> 4 = 0x08000000.
    EXPECT_TRUE(mpMain->mDataBoxFlag & (0x80000000u >> 4));
    EXPECT_TRUE(mpMain->mGlobalEventFlag[1] & 0x80000000u);
    EXPECT_TRUE(mpMain->mMissionEventFlag[5] & 0x10);
    frame();
    EXPECT_EQ(p->mExecFlag, 1u);
    EXPECT_FALSE(p->isUsable());

    // Full: the owner's hit returns 0; the other side brings it back to neutral and it remembers its owner.
    EXPECT_EQ(p->hitStep(0), 0u);
    EXPECT_EQ(p->mDestOccupiesLevel, 160);
    // hitStep() takes a whole step per call, without the hit counting of modeHandler3(): 160 - 5 ×
    // 16 = 80.
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(p->hitStep(1), 1u);
    EXPECT_EQ(p->mNowOccupiesPlayer, -1);
    EXPECT_EQ(p->mPrevOccupiesPlayer, 0);
    EXPECT_EQ(p->mDestOccupiesLevel, 80);
    settle(p);
    for (u32 i = 0; i < 5; ++i)
        p->hitStep(0);
    // Cleared after the five steps but before the level climbs, since the score arrives with the
    // full level.
    mpInfo->mGame.mChain = {};
    settle(p);
    EXPECT_EQ(mpInfo->mGame.mChain.mLastScore, 1000u);
    // mAddEnergy accumulates: 300 from the first capture and 300 from this one.
    EXPECT_EQ(player->mAddEnergy, 600.0f);
}

// Single play steps on every second hit. Trial battle steps on the first hit and then on every
// sixth after it, so hits 1 and 7 move the destination. Word 3 picks the side: 1 is the enemy at
// level 0, and 2 is the player at 160, but in chapter 0 only.
TEST_F(uOm7100Test, theHitsPerStepAndTheStartingSideFollowTheModeAndTheWords) {
    OmPlayer* player = OmPlayer::place(0, {50.0f, 0.0f, 0.0f});
    const struct {
        const char* mpWhat;
        u32 mStage;
        s32 mGameMode;
        u32 mStart;
        bool mIsRemembered;
        s32 mOwner;
        s32 mDest;
        std::vector<s32> mDestAfterHits;  // after hits 1, 2, ...
    } kCases[] = {
        {"single play", 0, 0, 0, false, -1, 80, {80, 96, 96, 112}},
        {"trial battle", 0, 2, 0, false, -1, 80, {96, 96, 96, 96, 96, 96, 112}},
        {"started by the player", 0, 0, 2, false, 0, 160, {}},
        {"started by the enemy", 0, 0, 1, false, 1, 0, {}},
        {"word 3 = 2 outside chapter 0", kChapter1, 0, 2, false, 1, 0, {}},
        {"remembered capture", 0, 0, 0, true, 0, 160, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        aVelderGame::mMissionStageNo = c.mStage;
        sAreaManager::getInstance()->mGameMode = c.mGameMode;
        // The posts below have number 7, so this is the bit that marks them as captured earlier.
        mpMain->mDataBoxFlag = c.mIsRemembered ? 0x80000000u >> 7 : 0;
        player->mAddEnergy = 0.0f;
        // Word 0 is 200, so a payment made by mistake would show in mAddEnergy.
        uOm7100* p = post(200, 7, 0, c.mStart);
        EXPECT_EQ(p->mNowOccupiesPlayer, c.mOwner);
        EXPECT_EQ(p->mDestOccupiesLevel, c.mDest);
        for (u32 i = 0; i < c.mDestAfterHits.size(); ++i) {
            p->modeHandler3();
            EXPECT_EQ(p->mDestOccupiesLevel, c.mDestAfterHits[i]) << "hit " << i + 1;
        }
        settle(p);
        // A post started captured by the player pays nothing the first time.
        EXPECT_EQ(player->mAddEnergy, 0.0f);
        remove(p);
    }
}

// A capture with at least two members adds 500 to the person and the team. Rule 3 changes only the
// points in the message, not this reward. Hidden versus messages suppress the post but not the
// reward.
TEST_F(uOm7100Test, onlineCapturesRewardThePlayerAndTheTeamAndPostTheirMessages) {
    aVelderGame::mMissionStageNo = kOnlineMission;
    setOnline(true);
    // The match's message unit as the online chapter stores it.
    uNetMessage messages;
    messages.setState(cUnit::StateAlive);
    velderNetwork().mpNetMessage = &messages;
    OmPlayer::place(0, {50.0f, 0.0f, 0.0f});
    cInfoGame::NetWork& net = mpInfo->mGame.mNetWork;
    const struct {
        const char* mpWhat;
        u32 mMembers;
        s32 mRule;
        s32 mPersonBefore;
        s32 mPoints;
        bool mIsRewarded;
        bool mIsShown = true;  // versus messages are shown
    } kCases[] = {
        {"two members", 2, 0, 0, 500, true},
        {"rule 3 pays no message points", 2, 3, 0, 0, true},
        {"a negative value counts as 0", 2, 0, -300, 500, true},
        {"the cap", 2, 0, 159800, 500, true},
        {"one member", 1, 0, 0, 500, false},
        {"versus messages not shown", 2, 0, 0, 500, true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        messages.reset();
        velderNetwork().mIsVersusMessageDisp = c.mIsShown;
        vdNet::current().mMemberCount = s32(c.mMembers);
        vdNet::current().mMyIndex = 0;  // the host applies its own hits at once
        sNetRuleMediator::spInstance->mSessionRule.gameRule = c.mRule;
        // The totals are emptied for each row, so the team values are exactly one capture's worth.
        net = {};
        net.warPotentialPerson[0] = c.mPersonBefore;
        uNetMessage::clearPostLog();
        uOm7100* p = post(100, 2);
        EXPECT_EQ(p->mRendaCnt, 4);
        // Each hit reaches this machine's post through the item manager's queue.
        for (u32 i = 0; i < 20; ++i) {
            // Four hits make a step online, so 20 hits are five steps, 80 + 5 × 16 = 160. Without
            // move() after each hit the request would stay in the queue and the destination would
            // not change.
            p->modeHandler3();
            sItemManager::spInstance->move();
        }
        EXPECT_EQ(p->mNowOccupiesPlayer, 0);
        if (!c.mIsRewarded) {
            EXPECT_EQ(net.warPotentialPerson[0], c.mPersonBefore);
        } else {
            // The old value is raised to 0 first and the sum is capped: -300 gives 500, and 159800
            // + 500 gives 160000. The delta stays 500 even when the cap cuts the total.
            EXPECT_EQ(net.warPotentialPerson[0], std::min(std::max(c.mPersonBefore, 0) + 500, 160000));
            EXPECT_EQ(net.warPotentialPersonDelta[0], 500);
            EXPECT_EQ(net.warPotentialTeam[0], 500);
            EXPECT_EQ(net.warPotentialTeamDelta[0], 500);
            EXPECT_EQ(net.dataPostBootCount[0], 1);
        }
        if (!c.mIsRewarded || !c.mIsShown) {
            EXPECT_EQ(uNetMessage::getPostNum(), 0u);
            EXPECT_EQ(messages.mSetNum, 0u);
        } else {
            ASSERT_EQ(uNetMessage::getPostNum(), 1u);
            const uNetMessage::Post& message = uNetMessage::getPost(0);
            EXPECT_EQ(message.mNo, 26u);
            EXPECT_EQ(message.mArg[0], 0);
            // The message carries the post number counted from 1, so post 2 appears as 3.
            EXPECT_EQ(message.mArg[1], 3);
            EXPECT_EQ(message.mArg[2], c.mPoints);
            // The own capture shows in the match's list: the post number, then the points.
            ASSERT_EQ(messages.mSetNum, 1u);
            const uNetMessage::Entry& shown = messages.getEntry(messages.mDispTop);
            EXPECT_EQ(shown.mMsgNo, 26);
            EXPECT_EQ(shown.mParams[0], 3);
            EXPECT_EQ(shown.mParams[1], c.mPoints);
        }
        // Losing it to the other team posts message 27.
        uNetMessage::clearPostLog();
        // Player 1 joins team 1, which makes the steps below come from the opposing side.
        cPersonalRule other;
        other.teamKind = 1;
        sNetRuleMediator::spInstance->setPersonalRule(other, 1);
        for (u32 i = 0; i < 5; ++i) {
            // The first word is the player index. With sub-code 1 each message counts as one step,
            // so five of them bring 160 down to 80 and the post has no owner.
            const u32 words[5] = {1, 0, 0, 0, 0};
            p->receiveObjectData(1, words);
        }
        EXPECT_EQ(p->mNowOccupiesPlayer, -1);
        // The loss message depends only on versus messages being shown. It is posted in the
        // one-member row too, where the capture posted nothing.
        ASSERT_EQ(uNetMessage::getPostNum(), c.mIsShown ? 1u : 0u);
        if (c.mIsShown) {
            EXPECT_EQ(uNetMessage::getPost(0).mNo, 27u);
        }
        // The personal rule outlives the post, so player 1 is put back to the default before the
        // next row.
        sNetRuleMediator::spInstance->setPersonalRule({}, 1);
        remove(p);
    }
}

// The size of word 2 sets how many calls turn the rotor, and its sign the direction. Zero means no
// limit within the five calls made here.
TEST_F(uOm7100Test, theRotorTurnsWhileCapturedAndTouchingFollowsTheOwner) {
    const struct {
        const char* mpWhat;
        u32 mStage;
        s32 mTurn;
        u32 mJoint;
        // The steps are 2π / 512 in single play and 2π / 256 online, where the rotor turns twice
        // as fast.
        f32 mStep;  // radians per call
        u32 mCalls;
    } kCases[] = {
        {"single play", 0, 3, 10, 0.012271847f, 3},
        {"single play reversed", 0, -3, 10, -0.012271847f, 3},
        {"online", kOnlineMission, 0, 6, 0.024543693f, 5},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        aVelderGame::mMissionStageNo = c.mStage;
        OmPlayer::place(0, {5000.0f, 0.0f, 0.0f});
        uOm7100* p = post(0, 1, c.mTurn);
        const ZeQuaternion start = p->getJoint(c.mJoint)->mQuat;
        EXPECT_TRUE(p->isUsable());
        for (u32 i = 0; i < 5; ++i)
            p->hitStep(0);
        settle(p);
        // settle() has already run frames with the post captured, so angle and timer are set back
        // to a known start before the calls are counted.
        p->mRotor = start;
        p->mFTimer0 = f32(c.mTurn < 0 ? -c.mTurn : c.mTurn);
        // The motion puts the joint back to its pose before every call; the flag keeps its turned angle.
        for (u32 i = 0; i < 5; ++i) {
            p->getJoint(c.mJoint)->mQuat = start;
            p->afterJointUpdate();
        }
        ZeQuaternion expected = start;
        // With word 2 = 3, five calls give three turns: 3 × 0.01227 = 0.0368 radians. Joint 10
        // turns about z and joint 6 about y.
        for (u32 i = 0; i < c.mCalls; ++i) {
            if (c.mJoint == 10)
                rotateQuatZ(expected, c.mStep);
            else
                rotateQuatY(expected, c.mStep);
        }
        const ZeQuaternion turned = p->getJoint(c.mJoint)->mQuat;
        EXPECT_NEAR(turned.x, expected.x, 1e-5f);
        EXPECT_NEAR(turned.y, expected.y, 1e-5f);
        EXPECT_NEAR(turned.z, expected.z, 1e-5f);
        EXPECT_NEAR(turned.w, expected.w, 1e-5f);
        EXPECT_EQ(p->mExecFlag, 1u);
        EXPECT_FALSE(p->isUsable());
        // Giving the post to the other side makes it usable again in single play, since the player
        // can now win it back.
        p->mNowOccupiesPlayer = 1;
        if (c.mStage == 0) {
            EXPECT_TRUE(p->isUsable());
        }
        remove(p);
        OmPlayer::clearAll();
    }
    // The stage word is still the online mission of the last row, so this post is made online. A
    // finished game must make even a neutral post unusable.
    setOnline(true);
    sNetRuleMediator::spInstance->mGameEnvironment.isGameFinished = 1;
    OmPlayer::place(0, {5000.0f, 0.0f, 0.0f});
    EXPECT_FALSE(post(0, 1)->isUsable());
}

TEST_F(uOm7100Test, badWordsAndMessagesTouchNothingOutsideTheTables) {
    // Difficulty 3 outside chapter 0 removes the post at once; in trial battle it stays.
    mpInfo->mGame.mSingleWork.mDifficulty = 3;
    aVelderGame::mMissionStageNo = kChapter1;
    uOm7100* removed = post(0, 1);
    // Removal may take a few frames, so the loop waits up to 20 for the post to leave its line.
    for (u32 i = 0; i < 20 && isOnLine(removed); ++i)
        frame();
    EXPECT_FALSE(isOnLine(removed));
    EXPECT_EQ(mpInfo->mGame.getPost(0), nullptr);
    sAreaManager::getInstance()->mGameMode = 2;
    uOm7100* kept = post(0, 1);
    EXPECT_TRUE(isOnLine(kept));
    sAreaManager::getInstance()->mGameMode = 0;
    mpInfo->mGame.mSingleWork.mDifficulty = 1;
    aVelderGame::mMissionStageNo = 0;

    // Post number 32 and up names no data-box bit: nothing remembered, nothing marked.
    mpMain->mDataBoxFlag = 0xFFFFFFFF;
    OmPlayer::place(0, {5000.0f, 0.0f, 0.0f});
    // All 32 flag bits are set, so if number 32 wrapped round to some bit, the post would start
    // captured instead of neutral.
    uOm7100* distant = post(0, 32);
    EXPECT_EQ(distant->mNowOccupiesPlayer, -1);
    mpMain->mDataBoxFlag = 0;
    // A real capture follows with the flag cleared. The owner changes as usual, but no bit may
    // appear.
    for (u32 i = 0; i < 5; ++i)
        distant->hitStep(0);
    settle(distant);
    EXPECT_EQ(distant->mNowOccupiesPlayer, 0);
    EXPECT_EQ(mpMain->mDataBoxFlag, 0u);

    // Player 16 and up in a message, other sub-codes and messages outside an online mission change nothing.
    aVelderGame::mMissionStageNo = kOnlineMission;
    uOm7100* online = post(0, 1);
    const s32 dest = online->mDestOccupiesLevel;
    const struct {
        u32 mSubCode;
        u32 mPlayer;
    } kMessages[] = {{1, 16}, {1, 0xFFFFFFFF}, {3, 0}, {2, 0}};
    // The first two rows have a valid sub-code and a bad player, the last two a valid player and
    // another sub-code, so each check is tested by itself.
    for (const auto& m : kMessages) {
        const u32 words[5] = {m.mPlayer, 7, 7, 7, 7};
        online->receiveObjectData(m.mSubCode, words);
        EXPECT_EQ(online->mDestOccupiesLevel, dest) << m.mSubCode << " " << m.mPlayer;
        EXPECT_EQ(online->mFirstTouchPlayer, -1);
        EXPECT_FALSE(online->mReceiveFlag);
    }
    aVelderGame::mMissionStageNo = 0;
    const u32 words[5] = {0, 0, 0, 0, 0};
    // Sub-code 1 from player 0 would be a valid step online, so here the stage word alone makes
    // the post ignore it.
    online->receiveObjectData(1, words);
    EXPECT_EQ(online->mDestOccupiesLevel, dest);
}
