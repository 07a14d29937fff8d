/*
 * Covers a large prop that topples, shows damage and breaks, along with its twin class uOm867f,
 * which does none of this. mUserWork[2] picks the variant: 1 topples when the local player falls
 * low enough, 0 when an event bit chosen by mUserWork[1] is set. In mode 0, mRno2 runs from 0
 * (waiting) over 1 (toppling, 102 frames) to 2 (toppled). Modes 3 and 4 are the hit reaction and
 * the break. The event words belong to mpMain and not to the prop, so they are cleared around the
 * tests.
 */
#include "uOm863c.h"
#include "../OmTestRig.h"
#include "GameMath.h"
#include "cThink.h"
#include "uCtrlPlayer.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using Plays = std::vector<std::pair<const cResource*, s32>>;

}  // namespace

class Om863cTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\om\\om863c\\om863c", 20, false);
        writeCollision("collision\\om\\om863c\\om863c");
        mpBank = writeSound("OM\\OM_863C\\OM_863C", 15);
        writeSound("MT\\MT_METAL\\MT_METAL", 1);
        // The pieces load their layouts under the name om8635, not om863c, and kPieceLast is
        // included in the range.
        for (u32 i = uOm863c::kPieceFirst; i <= uOm863c::kPieceLast; ++i) {
            char layout[64];
            std::snprintf(layout, sizeof(layout), "tool\\Havok\\LinkCollision\\om8635_%02u", i);
            writeBoxLayout(layout, {10.0f, 10.0f, 10.0f}, 2.0f);
        }
        writeEffects({0x06000075, 0x06000076, 241, 242});
    }
    // The words are cleared here as well because a test can end with a bit set: the hit reaction
    // test does, and a failed ASSERT would skip a reset in the test body.
    void TearDown() override {
        dropLocal();
        for (u32 word : {7u, 9u})
            mpMain->mMissionEventFlag[word] = 0;
        OmTestRig::TearDown();
    }
    uOm863c* standing(u32 variant, u32 eventWord = 0) {
        uOm863c* prop = place<uOm863c>(kAt);
        prop->mUserWork[1] = eventWord;
        prop->mUserWork[2] = variant;
        frame(2);
        EXPECT_TRUE(isOnLine(prop));
        takeSounds();
        takeEffects();
        return prop;
    }
    /// The local player's character at height `y`, with its controller.
    uCharacter* localPlayer(f32 y) { return placeLocalPlayer<uOm86XX>({0.0f, y, 0.0f}, mpControl); }
    // The intact look, the first damage look and the second, in that order; exactly one of them is
    // expected to show at a time.
    static std::vector<bool> looks(const uOm863c& prop) {
        return {prop.isPartsDisp(0), prop.isPartsDisp(1), prop.isPartsDisp(2)};
    }

    static inline const ZeVector3 kAt{0.0f, 300.0f, 0.0f};
    rSoundRequest* mpBank = nullptr;
};

TEST_F(Om863cTest, bothClassesTakeTheirRecordsInTheConstructorAndTheTwinHasNoBrain) {
    // The brain is found by a class id that ends in the prop's number. The same search for 867F
    // finds nothing, so the twin runs without one.
    EXPECT_NE(ZeClassInfo::findById(0x1B06863C), nullptr);
    EXPECT_EQ(ZeClassInfo::findById(0x1B06867F), nullptr);
    uOm863c* prop = place<uOm863c>(kAt);
    EXPECT_EQ(prop->mLifeMax, 800.0f);
    // The life is changed between construction and the first frame. If the start applied the
    // record again, it would be back at 800.
    prop->mLife = 400.0f;
    frame(2);
    EXPECT_EQ(prop->mLife, 400.0f) << "not applied again at the start";
    EXPECT_EQ(prop->getPos(), kAt + ZeVector3(0.0f, 597.6331f, 492.6511f))
        << "variant B stands at its offset";
    EXPECT_EQ(looks(*prop), (std::vector<bool>{true, false, false}));

    uOm863c* huge = standing(1);
    EXPECT_EQ(huge->mLifeMax, 2000000.0f);
    EXPECT_EQ(huge->getScale(), ZeVector3(3.7f, 1.9f, 1.0f));
    EXPECT_EQ(huge->getPos(), kAt);

    auto* twin = place<uOm867f>(kAt);
    EXPECT_EQ(twin->getAnchorReaction(), 2);
    frame(2);
    EXPECT_TRUE(isOnLine(twin));
    EXPECT_EQ(twin->mLifeMax, 2000000.0f);
    EXPECT_EQ(twin->getScale(), ZeVector3(1.7f, 1.9f, 1.5f));
    EXPECT_TRUE(twin->mScrAdj.mSleep);
    // The same requests make uOm863c react and break. The twin must keep its part and its place
    // through both.
    for (u16 mode : {3, 4}) {
        twin->requestAction(mode, 0);
        frame(3);
        EXPECT_TRUE(isOnLine(twin));
        EXPECT_TRUE(twin->isPartsDisp(0)) << "its mode handlers do nothing";
        EXPECT_EQ(twin->getPos(), kAt);
    }
}

TEST_F(Om863cTest, theDamageLooksFollowLifeAndOneDeepHitGoesStraightToTheSecond) {
    // Life is out of 800, so 400 is 50 % and brings the first look, and 200 is 25 % and brings the
    // second. An effect and a sound come only when the look changes: 300 and 100 add nothing. The
    // three lists of a case run in parallel, with one entry per hit.
    const struct {
        const char* mpName;
        std::vector<f32> mLives;
        std::vector<std::vector<bool>> mLooks;
        std::vector<u32> mEffects;  // effects and sounds per hit
    } cases[] = {
        {"step by step",
         {700.0f, 400.0f, 300.0f, 200.0f, 100.0f},
         {{true, false, false},
          {false, true, false},
          {false, true, false},
          {false, false, true},
          {false, false, true}},
         {0, 1, 0, 1, 0}},
        {"from 70 % to 20 % at once", {160.0f}, {{false, false, true}}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        uOm863c* prop = standing(0);
        for (size_t h = 0; h < c.mLives.size(); ++h) {
            SCOPED_TRACE(c.mLives[h]);
            prop->mLife = c.mLives[h];
            prop->requestAction(3, 0);
            prop->update();
            EXPECT_EQ(looks(*prop), c.mLooks[h]);
            EXPECT_EQ(takeEffects().size(), c.mEffects[h]);
            EXPECT_EQ(takeSounds(), (c.mEffects[h] ? Plays{{mpBank, 13}} : Plays{}));
            // Going back to mode 0 between hits lets the next request enter mode 3 anew.
            prop->requestAction(0, 0);
            prop->update();
        }
        prop->kill();
        frame(2);
    }
}

TEST_F(Om863cTest, variantATopplesOnThePlayersFallOrShowsTheToppledPoseAtOnce) {
    mpMain->mMissionEventFlag[7] = 0x80000000u;
    uOm863c* done = standing(1);
    ZeQuaternion toppled = ZeQuaternion::identity();
    // The toppled pose is a turn of about -89.6 degrees round x, slightly short of a right angle.
    rotateQuatX(toppled, -1.5646604f);
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared; near 1 means the same pose.
    EXPECT_GT(std::fabs(dot(done->getJoint(0)->mQuat, toppled)), 1.0f - 1e-5f);
    EXPECT_EQ(done->mRno2, 2);
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_TRUE(takeEffects().empty());
    done->kill();
    frame(2);
    // With the bit still set, the next prop would start toppled and never wait for the player.
    mpMain->mMissionEventFlag[7] = 0;

    uCharacter* player = localPlayer(-13600.0f);
    uOm863c* prop = standing(1);
    frame(5);
    EXPECT_EQ(prop->mRno2, 0) << "at exactly -13600 it waits";
    // The limit is strict: -13600 itself still waits, and one unit lower starts the topple on the
    // next frame.
    player->setPos({0.0f, -13601.0f, 0.0f});
    frame(1);
    EXPECT_EQ(prop->mRno2, 1);
    EXPECT_TRUE(prop->mHit.mSleep);
    EXPECT_EQ(takeSounds(), (Plays{{mpBank, 12}}));
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(0x06000075)});
    frame(102);
    EXPECT_EQ(prop->mRno2, 2);
    // The list holds everything requested since the last take, so this also shows that no other
    // effect came during the 102 frames.
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(0x06000076)});
    EXPECT_GT(std::fabs(dot(prop->getJoint(0)->mQuat, toppled)), 1.0f - 1e-4f);
}

TEST_F(Om863cTest, variantBWaitsForItsEventBitThenTurnsAndSlidesJointZero) {
    // Only the low five bits of the word choose the bit, counted from the top. 0 gives 0x80000000,
    // and 33 & 31 = 1 gives 0x40000000, still in flag word 9 and not in the word after it.
    for (const u32 word : {0u, 33u}) {
        SCOPED_TRACE(word);
        uOm863c* prop = standing(0, word);
        const ZeVector3 start = prop->getJoint(0)->mTrans;
        // Almost three times the length of the topple, so time alone cannot be what starts it.
        frame(300);
        EXPECT_EQ(prop->mRno2, 0) << "however long";
        mpMain->mMissionEventFlag[9] = 0x80000000u >> (word & 31);
        frame(1);
        EXPECT_EQ(prop->mRno2, 1);
        frame(102);
        EXPECT_EQ(prop->mRno2, 2);
        const uModel::Joint* joint = prop->getJoint(0);
        // The slide is measured from the joint's position before the topple. 550.8 over 102 frames
        // averages 5.4 units a frame.
        EXPECT_NEAR(joint->mTrans.z - start.z, -550.8f, 1e-2f);
        ZeQuaternion toppled = ZeQuaternion::identity();
        rotateQuatX(toppled, -1.5646604f);
        EXPECT_GT(std::fabs(dot(joint->mQuat, toppled)), 1.0f - 1e-4f);
        mpMain->mMissionEventFlag[9] = 0;
        prop->kill();
        frame(2);
    }
}

TEST_F(Om863cTest, aHitReactionSendsTheWaitingVariantBackToItsStartCheckWithTheWholeTopple) {
    uOm863c* prop = standing(0, 2);
    prop->requestAction(3, 0);
    frame(2);
    ASSERT_EQ(prop->mRno1, 3);
    prop->requestAction(0, 0);
    frame(1);
    EXPECT_EQ(prop->mRno1, 0);
    EXPECT_EQ(prop->mRno2, 0) << "back at step 0, still waiting";
    mpMain->mMissionEventFlag[9] = 0x80000000u >> 2;
    frame(1);
    EXPECT_EQ(prop->mRno2, 1);
    // The list also covers the hit before it. At full life that hit changes no look and so plays
    // nothing, which leaves the topple's sound alone.
    EXPECT_EQ(takeSounds(), (Plays{{mpBank, 12}}));
    // 101 frames after the start it is still toppling, so the time spent in the hit reaction was
    // not taken off the count.
    frame(101);
    EXPECT_EQ(prop->mRno2, 1);
    frame(1);
    EXPECT_EQ(prop->mRno2, 2) << "the full 102 frames";
}

TEST_F(Om863cTest, theBreakThrowsTheTwelvePiecesFromTheHitOnlyWithAValidRecord) {
    for (const bool isHit : {true, false}) {
        SCOPED_TRACE(isHit);
        uOm863c* prop = standing(0);
        cHit::DmgInfo* hit = prop->mHit.mpDmgInfo;
        hit->Flag = isHit ? 1 : 0;
        hit->DmgPos = prop->getPos();
        hit->AtckDestructionLevel = 0x40;
        const u32 before = bodyNum();
        prop->requestAction(4, 0);
        prop->update();
        // Without a valid record no bodies are made, yet the parts switch, the sound plays and the
        // prop ends after the same time.
        EXPECT_EQ(bodyNum() - before, isHit ? 12u : 0u);
        EXPECT_FALSE(prop->isPartsDisp(0));
        EXPECT_FALSE(prop->isPartsDisp(15));
        EXPECT_TRUE(prop->isPartsDisp(3));
        EXPECT_TRUE(prop->isPartsDisp(14));
        EXPECT_TRUE(prop->isPartsDisp(17));
        EXPECT_EQ(takeSounds(), (Plays{{mpBank, 14}}));
        // The end is bracketed: not yet at 178 frames after the break, done by 180.
        frame(178);
        EXPECT_FALSE(prop->mStatus & uCharacter::StatusDeathHandled);
        frame(2);
        EXPECT_TRUE(prop->mStatus & uCharacter::StatusDeathHandled) << "180 frames";
        frame(5);
        EXPECT_FALSE(isOnLine(prop));
        EXPECT_EQ(bodyNum(), before) << "the pieces' bodies go with it";
    }
}
