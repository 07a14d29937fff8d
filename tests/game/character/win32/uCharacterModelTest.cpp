/*
 * Runs a fighter with a ten-joint model and one looping motion through its frame update, checking
 * how the motion frame advances and where the joints land. The hooks add their names to the same
 * call list as the fighter's mode routine, so one string shows whether that routine ran and in
 * what order the hooks followed. The fixture loads the resources, gives them to the fighter and
 * detaches them in its teardown.
 */
#include "../FighterTestSupport.h"
#include "ModelUnitTestSupport.h"

namespace {

constexpr u32 kModelJointNum = 10;

/// Ten joints, each 10 above the one before.
ModelDesc tenJoints() { return chainedJoints(kModelJointNum, {0.0f, 10.0f, 0.0f}); }

/// A fighter that notes the hooks around its joint update.
class JointFighter : public TestFighter {
public:
    void beforeJointUpdate() override { mCalls.emplace_back("before"); }
    void afterJointUpdate() override { mCalls.emplace_back("after"); }
    void afterTransform() override { mCalls.emplace_back("afterTransform"); }
};

class CharacterModelTest : public ModelUnitTest {
protected:
    /// The fighter of the ten-joint model with one looping motion of 30 frames on layer 0, running.
    JointFighter& makeFighter() {
        rModel* model = loadModel("chara\\tenjoints", tenJoints());
        EXPECT_NE(model, nullptr);
        motion_file::EntryDesc motion;
        // Longer than any test runs, so the expected frames, 4 at most, never meet the loop.
        motion.mFrameNum = 30;
        motion.mLoopFrame = 0;
        rMotionList* motions = loadMotionList("chara\\tenjoints", {motion});
        EXPECT_NE(motions, nullptr);
        mFighter.setModel(model);
        mFighter.setMotionList(motions, 0);
        // The fighter goes on using both resources, so from here it relies on the references it
        // holds itself.
        model->release();
        motions->release();
        mFighter.mUCharFlag0 |= uCharacter::Flag0MotionLoaded | uCharacter::Flag0NoCull;
        mFighter.mRno0 = uCharacter::RoutineUpdate;
        EXPECT_TRUE(mFighter.setMotion(0, 0, 0.0f, 0.0f, 1.0f, 0));
        mFighter.keepOnly({"mode0", "before", "after", "afterTransform"});
        return mFighter;
    }
    // The fighter is a member and outlives this call, so it must let go of the model and every
    // motion bank before the base teardown.
    void TearDown() override {
        mFighter.setModel(nullptr);
        for (u32 bank = 0; bank < uModel::kMotionListMax; ++bank)
            mFighter.setMotionList(nullptr, bank);
        ModelUnitTest::TearDown();
    }

    JointFighter mFighter;
};

TEST_F(CharacterModelTest, motionsStepEachFrameHoldThroughAHitStopAndStopWithTheModelsOwnJoints) {
    JointFighter& fighter = makeFighter();
    ASSERT_EQ(fighter.getJointNum(), kModelJointNum);
    for (u32 i = 1; i <= 3; ++i) {
        fighter.move();
        EXPECT_FLOAT_EQ(fighter.getMotion(0).mFrame, f32(i));
    }
    // Three moves of four calls each.
    EXPECT_EQ(fighter.mCalls.size(), 12u);
    EXPECT_EQ(fighter.takeCalls(),
              "mode0 before after afterTransform mode0 before after afterTransform mode0 before "
              "after afterTransform");

    // A hit stop holds the motion; a layer paused before it stays paused after.
    fighter.getMotion(1).mAttr |= uCharacter::kLayerPauseBit;
    // Two moves use up the timer: the mode routine is skipped in both while the joint hooks still
    // run, and the third move steps from 3 to 4.
    fighter.mHitStopTimer = 2.0f;
    fighter.move();
    fighter.move();
    EXPECT_FLOAT_EQ(fighter.getMotion(0).mFrame, 3.0f);
    EXPECT_EQ(fighter.takeCalls(), "before after afterTransform before after afterTransform");
    fighter.move();
    EXPECT_FLOAT_EQ(fighter.getMotion(0).mFrame, 4.0f);
    EXPECT_TRUE(fighter.getMotion(1).mAttr & uCharacter::kLayerPauseBit);

    // The dissolve's own joints stop the motion step; so does a list that was not loaded.
    fighter.mUCharFlag1 |= uCharacter::Flag1OwnJoints;
    fighter.move();
    EXPECT_FLOAT_EQ(fighter.getMotion(0).mFrame, 4.0f);
    // Cleared first, so that the next hold can come only from the missing loaded flag.
    fighter.mUCharFlag1 &= ~uCharacter::Flag1OwnJoints;
    fighter.mUCharFlag0 &= ~uCharacter::Flag0MotionLoaded;
    fighter.move();
    EXPECT_FLOAT_EQ(fighter.getMotion(0).mFrame, 4.0f);
}

TEST_F(CharacterModelTest, theJointsFollowTheUnitAndTheDropPointIsTheFirstJoint) {
    JointFighter& fighter = makeFighter();
    fighter.setPos({100, 0, 50});
    fighter.move();
    ZeVector3 drop;
    fighter.getDropPos(drop);
    EXPECT_TRUE(nearVec(drop, ZeVector3(100, 0, 50), 1e-4f));
    ZeVector3 top;
    // The last joint is nine links of 10 above the first, hence y = 90.
    fighter.getJointWorldPos(top, kModelJointNum - 1);
    EXPECT_TRUE(nearVec(top, ZeVector3(100, 90, 50), 1e-3f));
}

}  // namespace
