/*
 * Breaks the two panes of a glass and follows their pieces through flight, fade and network
 * reports. Most tests call damagePartHook() directly, which starts a pane's break, and then count
 * frames until its bodies go and its faded copies are hidden. Each pane has two pieces, its own
 * timer and its own material entry, so one can be in flight while the other is whole. Online tests
 * compare the number of requests in the shared sItemManager before and after, because the list may
 * already hold some.
 */
#include "uOm8647.h"
#include "../OmTestRig.h"
#include "cHitTree.h"
#include "cObjAdjTree.h"
#include "cThink.h"

#include <cstdio>
#include <vector>

namespace {

using Plays = std::vector<std::pair<const cResource*, s32>>;

}  // namespace

class Om8647Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\om\\om8647\\om8647", 5, false);
        writeCollision("collision\\om\\om8647\\om8647", 2);
        // Four layouts, two for each pane: pieces 0 and 1 belong to pane 0, pieces 2 and 3 to pane
        // 1. Layout i makes piece i - 1.
        for (u32 i = 1; i <= 4; ++i) {
            char path[64];
            std::snprintf(path, sizeof(path), "tool\\Havok\\LinkCollision\\om8647_%02u", i);
            writeBoxLayout(path, {5.0f, 5.0f, 1.0f}, 1.0f);
        }
        mpBank = writeSound("OM\\OM_8647\\OM_8647", 13);
        writeSound("MT\\MT_GLASS\\MT_GLASS", 1);
        writeEffects({318, 319});
    }
    void TearDown() override {
        // The online test leaves the mode on, and it would carry over into the next test.
        setOnline(false);
        OmTestRig::TearDown();
    }
    uOm8647* standing(bool controlled = true) {
        uOm8647* glass = place<uOm8647>({0.0f, 300.0f, 0.0f}, controlled);
        frame(2);
        EXPECT_TRUE(isOnLine(glass));
        takeSounds();
        takeEffects(uOm::kEffectLine);
        return glass;
    }
    // A broken pane adds two bodies, so the count goes from 0 to 2 to 4 and falls when a flight
    // ends.
    static u32 bodies(const uOm8647& glass) {
        u32 n = 0;
        for (const cPhysicsBody* body : glass.mpPieceBody)
            n += body ? 1 : 0;
        return n;
    }
    // Word 1 is the mask of broken panes, bit 0 for pane 0 and bit 1 for pane 1. The other words
    // stay 0.
    static void deliver(uOm8647& to, u32 word1) {
        const u32 words[uOm::kDataWordNum] = {0, word1, 0, 0, 0};
        to.receiveObjectData(uOm::kSubCodeState, words);
    }

    rSoundRequest* mpBank = nullptr;
};

TEST_F(Om8647Test, itStartsWithItsRecordBrainAndBothPanesCapsules) {
    uOm8647* glass = spawnFromRecord<uOm8647>({0.0f, 300.0f, 0.0f});
    ASSERT_NE(glass, nullptr);
    const cThink* brain = spawnedBrain(glass);
    ASSERT_NE(brain, nullptr);
    EXPECT_STREQ(brain->getClassInfo()->getName(), "cThinkOm8647");
    frame(2);
    EXPECT_EQ(glass->mLifeMax, 160.0f);
    EXPECT_EQ(glass->mCharMaterial, 6u);
    // Still at least 29 after two frames, so a new glass is protected for a while. The tests that
    // call damagePartHook() directly are not held up by this timer.
    EXPECT_GE(glass->mMutekiTimer, 29.0f);
    EXPECT_TRUE(glass->mNetFlag);
    EXPECT_FALSE(glass->isPartsDisp(5));
    EXPECT_FALSE(glass->isPartsDisp(6));
    const cHitTree::Node* left = glass->mHit.getNode(0);
    const cHitTree::Node* right = glass->mHit.getNode(1);
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->mX0, 170.0f);
    EXPECT_EQ(left->mY0, 330.0f);
    EXPECT_EQ(right->mX0, -170.0f);
    EXPECT_EQ(right->mX1, 0.0f);
    EXPECT_EQ(right->mY1, 0.0f);
}

TEST_F(Om8647Test, eachPaneBreaksOnceIntoTwoBodiesWithItsOwnTimerAndTheLifeNeverChanges) {
    uOm8647* glass = standing(false);
    // The false result goes with the life staying whole, as the last line of this test checks: a
    // pane breaks without the glass losing life.
    EXPECT_FALSE(glass->damagePartHook(1, 50, 0, 0));
    EXPECT_EQ(glass->mBreakSide, uOm8647::kSidePart1);
    // The timers are indexed the other way round from the panes: entry 0 is for pane 1 and entry 1
    // for pane 0.
    EXPECT_EQ(glass->mPieceTimer[0], 160.0f);
    EXPECT_NE(glass->mpPieceBody[2], nullptr);
    EXPECT_NE(glass->mpPieceBody[3], nullptr);
    EXPECT_EQ(bodies(*glass), 2u);
    EXPECT_FALSE(glass->isPartsDisp(3));
    EXPECT_FALSE(glass->isPartsDisp(4));
    EXPECT_TRUE(glass->isPartsDisp(6));
    EXPECT_FALSE(glass->mHit.getNode(1)->mEntry);
    EXPECT_FALSE(glass->mObjAdj.getNode(1)->mEntry);
    EXPECT_EQ(takeEffects(uOm::kEffectLine), std::vector<std::string>{effectFile(318)});
    EXPECT_EQ(takeSounds(), (Plays{{mpBank, 12}}));

    frame(10);
    EXPECT_FALSE(glass->damagePartHook(1, 50, 0, 0));
    EXPECT_EQ(takeEffects(uOm::kEffectLine), std::vector<std::string>{}) << "a broken pane breaks once";
    EXPECT_FALSE(glass->damagePartHook(2, 50, 0, 0));
    EXPECT_EQ(glass->mBreakSide, uOm8647::kSidePart1) << "no third pane";
    EXPECT_FALSE(glass->damagePartHook(0, 50, 0, 0));
    EXPECT_EQ(glass->mBreakSide, uOm8647::kSidePart1 | uOm8647::kSidePart0);
    EXPECT_EQ(takeEffects(uOm::kEffectLine), std::vector<std::string>{effectFile(319)});
    EXPECT_EQ(bodies(*glass), 4u);
    EXPECT_EQ(glass->mPieceTimer[1], 160.0f);
    // Ten frames passed between the two breaks: 160 - 10 = 150.
    EXPECT_EQ(glass->mPieceTimer[0], 150.0f) << "the first pane's timer runs on its own";
    EXPECT_EQ(glass->mLife, glass->mLifeMax);
}

TEST_F(Om8647Test, thePiecesFlyFor160FramesThenTheirCopiesFadeFrom255In84FramesUnderTurbo) {
    uOm8647* glass = standing(false);
    glass->damagePartHook(0, 1, 0, 0);
    // Joint 1 follows piece 0, as joint k + 1 does for piece k.
    const ZeVector3 start = glass->getJoint(1)->mWorldMat.translation();
    frame(159);
    EXPECT_LT(glass->getJoint(1)->mWorldMat.translation().y, start.y) << "the joint follows its body";
    EXPECT_EQ(bodies(*glass), 2u);
    frame(1);
    EXPECT_EQ(bodies(*glass), 0u);
    EXPECT_FALSE(glass->isPartsDisp(7));
    EXPECT_TRUE(glass->isPartsDisp(11));
    EXPECT_TRUE(glass->isPartsDisp(12));
    const ZeVector3 rest = glass->getJoint(1)->mWorldMat.translation();
    // 255 - 83 * 3 = 6. The next step reaches 3, and the fade ends there without going on to 0.
    frame(83);
    EXPECT_EQ(glass->mMaterialTransparency[0], 6);
    EXPECT_EQ(glass->mBreakSide, uOm8647::kSidePart0);
    EXPECT_TRUE(nearVec(glass->getJoint(1)->mWorldMat.translation(), rest, 0.01f)) << "frozen where it lay";
    frame(1);
    EXPECT_EQ(glass->mMaterialTransparency[0], 3);
    EXPECT_EQ(glass->mBreakSide, 0);
    EXPECT_FALSE(glass->isPartsDisp(11));
    EXPECT_FALSE(glass->isPartsDisp(12));
    EXPECT_EQ(glass->mMaterialTransparency[2], 255) << "the other pane's entry";
}

TEST_F(Om8647Test, theFadeStepIsThreeTimesTheGameSpeedInWholeUnitsAndNeverLessThanOne) {
    const struct {
        bool mIsTurbo;
        f32 mDelta;
        u8 mStep;
    } cases[] = {{true, 0.2f, 3}, {false, 1.0f, 3}, {false, 0.5f, 1}, {false, 0.2f, 1}, {false, 2.0f, 6}};
    // Under turbo the delta is ignored and the step is 3. Otherwise it is 3 * delta cut to a whole
    // number: 0.5 gives 1.5 and so 1, while 0.2 gives 0.6, which would be 0 and never end the
    // fade, so it is raised to 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mIsTurbo << " " << c.mDelta);
        mpMain->mIsUseTurbo = c.mIsTurbo;
        mpMain->setDelta(c.mDelta);
        uOm8647* glass = standing(false);
        glass->damagePartHook(0, 1, 0, 0);
        // Entry 1 is pane 0's timer. 0.1 is less than the smallest delta in the table, so one
        // frame ends the flight at any of these speeds.
        glass->mPieceTimer[1] = 0.1f;  // the flight ends on the next frame
        frame(1);
        ASSERT_EQ(bodies(*glass), 0u);
        // The frame that ends the flight does not fade yet; the first step comes one frame later.
        EXPECT_EQ(glass->mMaterialTransparency[0], 255);
        frame(1);
        EXPECT_EQ(glass->mMaterialTransparency[0], 255 - c.mStep);
        glass->kill();
        frame(2);
    }
    mpMain->mIsUseTurbo = true;
    mpMain->setDelta(1.0f);
}

TEST_F(Om8647Test, onlineBreaksAreReportedOnceAndBreaksTakenFromTheBlockAreNeverSentBack) {
    setOnline(true);
    uOm8647* glass = standing();
    sItemManager& items = *sItemManager::spInstance;
    items.move();
    u32 from = items.getRequestNum();
    glass->damagePartHook(1, 1, 0, 0);
    // Two frames, so that a report repeated each frame would be counted twice.
    frame(2);
    ASSERT_EQ(items.getRequestNum() - from, 1u);
    EXPECT_EQ(items.getRequest(from).mWords[1], 0x02u) << "damage part 1 goes as bit 0x02";

    uOm8647* other = standing();
    takeEffects(uOm::kEffectLine);
    from = items.getRequestNum();
    // The word is 0xFC03. The high bits stand for no pane and must leave no trace in mBreakSide.
    deliver(*other, 0x03 | 0xFC00);
    frame(1);
    EXPECT_EQ(other->mBreakSide, uOm8647::kSidePart0 | uOm8647::kSidePart1);
    EXPECT_EQ(takeEffects(uOm::kEffectLine), (std::vector<std::string>{effectFile(319), effectFile(318)}))
        << "part 0, then part 1";
    // The same panes again: they are already broken, so the block must change nothing.
    deliver(*other, 0x03);
    frame(1);
    EXPECT_EQ(takeEffects(uOm::kEffectLine), std::vector<std::string>{});
    EXPECT_EQ(items.getRequestNum(), from) << "nothing sent";
}

TEST_F(Om8647Test, aVariantBindsNothingDrawsNothingAndNeverBreaks) {
    uOm8672* variant = spawnFromRecord<uOm8672>({0.0f, 300.0f, 0.0f});
    ASSERT_NE(variant, nullptr);
    const cThink* brain = spawnedBrain(variant);
    ASSERT_NE(brain, nullptr);
    EXPECT_STREQ(brain->getClassInfo()->getName(), "cThinkOm8672");
    frame(2);
    EXPECT_EQ(variant->getState(), cUnit::StateAlive);
    EXPECT_EQ(variant->getModel(), nullptr);
    EXPECT_EQ(variant->mHit.getNode(0), nullptr) << "no hit set: no pane to break";
    EXPECT_EQ(uOm8647::sResMan.getItem(), nullptr);
    // Further frames show that the variant also runs without a model or a hit set.
    frame(5);
    EXPECT_EQ(variant->mBreakSide, 0);
}

TEST_F(Om8647Test, aPieceWithoutABodyStopsItsPaneFollowingButTheFlightAndFadeStillEnd) {
    // Replaces the layout from SetUp, and has to come before the glass is placed.
    writeShapelessLayout("tool\\Havok\\LinkCollision\\om8647_01");
    uOm8647* glass = standing(false);
    glass->damagePartHook(0, 1, 0, 0);
    EXPECT_EQ(glass->mpPieceBody[0], nullptr);
    EXPECT_NE(glass->mpPieceBody[1], nullptr);
    // Joint 2 belongs to the second piece, which does have a body. It stays in place all the same,
    // because following stops at the first piece without one.
    const ZeVector3 start = glass->getJoint(2)->mWorldMat.translation();
    frame(159);
    EXPECT_TRUE(nearVec(glass->getJoint(2)->mWorldMat.translation(), start, 0.01f))
        << "the second piece is not followed past the first";
    frame(1);
    EXPECT_EQ(bodies(*glass), 0u);
    EXPECT_TRUE(glass->isPartsDisp(11));
    EXPECT_TRUE(glass->isPartsDisp(12));
    frame(84);
    EXPECT_EQ(glass->mBreakSide, 0);
    EXPECT_FALSE(glass->isPartsDisp(11));
}
