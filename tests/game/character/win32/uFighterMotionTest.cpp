/*
 * Runs a fighter unit through real frames, from model and motion files built on the spot, and
 * checks its motion state after each step. Setup writes the files, a helper loads them into a
 * fighter and adds it to the unit system, and the tests then alternate calls on the fighter with
 * whole unit frames. The last test builds its own fighter, because the helper already spends the
 * first frame, which the start delay is counted from.
 */
#include "CharacterModelRig.h"
#include "MotionBuilder.h"
#include "cObjAdjTree.h"

namespace {

constexpr u32 kStepBit = 1u << 3;

/// Two joints, with motions 0 (30 frames, sequence bit 3 over frames 5-7) and 1 (12 frames, no loop).
class FighterMotionTest : public CharacterModelRig {
protected:
    void SetUp() override {
        CharacterModelRig::SetUp();
        writeFile("chara\\b5fighter", "mod", buildModel(chainedJoints(2, {0.0f, 10.0f, 0.0f})));
        motion_file::EntryDesc stepping;
        stepping.mFrameNum = 30;
        stepping.mLoopFrame = 0;
        // The entry lengths add up to the motion's 30 frames: 5 without the bit, 3 with it on
        // frames 5, 6 and 7, then 22 without.
        stepping.mSequence[0].mEntries = {{0, 5}, {kStepBit, 3}, {0, 22}};
        motion_file::EntryDesc once;
        once.mFrameNum = 12;
        once.mLoopFrame = -1;
        writeFile("chara\\b5fighter", "lmt", motion_file::buildLmt({stepping, once}));
    }
    /// The fighter with the model and its motion list, running.
    uFighter* running() {
        auto* fighter = new uFighter;
        EXPECT_TRUE(fighter->loadModel("chara\\b5fighter"));
        EXPECT_TRUE(fighter->loadMotion("chara\\b5fighter", 0));
        fighter->mUCharFlag0 |= uCharacter::Flag0NoCull;
        EXPECT_TRUE(sUnit::spInstance->addUnit(kLine, fighter));
        frame();
        // Set only after the first frame, so that the unit's start has run before the update
        // routine is forced.
        fighter->mRno0 = uCharacter::RoutineUpdate;
        return fighter;
    }
    void frame() { unitFrame(*mpMain); }
};

TEST_F(FighterMotionTest, motionStartsClampTheirFrameAndKeepToTheModelsLayers) {
    uFighter* fighter = running();
    ASSERT_GT(fighter->getBlendNum(), 0u);
    EXPECT_TRUE(fighter->startMotion(0, 0.0f, 50.0f, 1.0f, 0));
    // A start frame past the end is held to the last one: 50 in a 30-frame motion gives 29, and
    // below 12 in a 12-frame motion gives 11.
    EXPECT_EQ(fighter->getMotion(0).mFrame, 29.0f);
    EXPECT_TRUE(fighter->startMotionOnLayer(1, 1, 0.0f, 12.0f, 1.0f, 0));
    EXPECT_EQ(fighter->getMotion(1).mFrame, 11.0f);
    EXPECT_TRUE(fighter->startMotionOnLayer(1, 0xFFFF, 0.0f, 5.0f, 1.0f, 0));
    EXPECT_EQ(fighter->getMotion(1).mMotionNo, 0xFFFF);

    const u32 layers = fighter->getBlendNum();
    // With motion 1 on layer 0, the 0xFFFF read below cannot have come from that layer.
    fighter->getMotion(0).mMotionNo = 1;
    EXPECT_FALSE(fighter->startMotionOnLayer(layers, 0, 0.0f, 0.0f, 1.0f, 0));
    EXPECT_EQ(fighter->getMotion(layers).mMotionNo, 0xFFFF) << "nothing started";

    // A network puppet in a puppet-move action plays with attribute bit 0.
    fighter->mUCharFlag0 |= uCharacter::Flag0Puppet;
    // The shift binds before the OR, so the high byte is 24 and the low byte 0. With 24 the
    // requested 0x4 becomes 0x5; with 11 further down it stays 0x4.
    fighter->mActReqNo = u16(0 | 24 << 8);
    EXPECT_TRUE(fighter->startMotion(0, 0.0f, 0.0f, 1.0f, 0x4));
    EXPECT_EQ(fighter->getMotion(0).mAttr, 0x5);
    fighter->mActReqNo = u16(0 | 11 << 8);
    EXPECT_TRUE(fighter->startMotion(0, 0.0f, 0.0f, 1.0f, 0x4));
    EXPECT_EQ(fighter->getMotion(0).mAttr, 0x4);
}

TEST_F(FighterMotionTest, theSequenceWordsGiveEachRisingEdgeOnce) {
    uFighter* fighter = running();
    ASSERT_TRUE(fighter->startMotion(0, 0.0f, 0.0f, 1.0f, 0));
    u32 on = 0;
    u32 rises = 0;
    for (u32 i = 0; i < 30; ++i) {
        frame();
        on += (fighter->getMotSeq(0) & kStepBit) ? 1 : 0;
        rises += (fighter->getMotSeqTri(0) & kStepBit) ? 1 : 0;
        // A bit rises when it is set now and was clear a frame ago: 8 & ~0 gives 8 on the first
        // frame, 8 & ~8 gives 0 on the next.
        EXPECT_EQ(fighter->mMotSeqTri[0], fighter->mMotSeq[0] & ~fighter->mMotSeqOld[0]) << i;
    }
    EXPECT_EQ(on, 3u);
    EXPECT_EQ(rises, 1u);
    EXPECT_EQ(fighter->getMotSeq(2), 0u) << "no third word";
}

TEST_F(FighterMotionTest, aDemoMotionIsDoneWhenItEnds) {
    uFighter* fighter = running();
    fighter->requestRealTimeDemo(4, {1.0f, 0.0f, 0.0f});
    u32 frames = 0;
    // The cap of 40 frames ends the loop even if the done flag never comes up; the range check
    // below then fails.
    while (!(fighter->mUCharFlag1 & uCharacter::Flag1DemoDone) && frames < 40) {
        frame();
        ++frames;
    }
    EXPECT_EQ(fighter->getMotion(0).mMotionNo, 1);
    EXPECT_GE(frames, 11u);
    EXPECT_LE(frames, 14u);
    EXPECT_TRUE(fighter->getMotion(0).mState & uModel::Motion::StateEndNear);
}

TEST_F(FighterMotionTest, theLastPushApartNodeJoinsAfterTwentyFrames) {
    auto* fighter = new uFighter;
    ASSERT_TRUE(fighter->loadModel("chara\\b5fighter"));
    ASSERT_TRUE(fighter->mObjAdj.init(fighter, 2));
    ASSERT_NE(fighter->mObjAdj.addNode(0, 0), nullptr);
    // Both nodes are added before the first frame, so the start already finds this one as the
    // last.
    cObjAdjTree::Node* last = fighter->mObjAdj.addNode(0, 0);
    ASSERT_NE(last, nullptr);
    fighter->mUCharFlag0 |= uCharacter::Flag0NoCull;
    ASSERT_TRUE(sUnit::spInstance->addUnit(kLine, fighter));
    frame();  // the start sets the delay
    EXPECT_EQ(fighter->mObjAdjStartTimer, 19.0f);
    EXPECT_FALSE(last->mEntry);
    // One frame has run, so these 18 make 19 and the node is still out; the twentieth brings the
    // timer to 0 and lets it in.
    for (u32 i = 0; i < 18; ++i)
        frame();
    EXPECT_FALSE(last->mEntry);
    frame();
    EXPECT_TRUE(last->mEntry);
    EXPECT_EQ(fighter->mObjAdjStartTimer, 0.0f);
}

}  // namespace
