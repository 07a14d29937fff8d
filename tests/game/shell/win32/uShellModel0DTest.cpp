// The impact grenade made by class name on the shared device: its fall under gravity, the sweep that sets
// it off against the stage, the blast the frame after, and its end.
#include "uShellModel0D.h"
#include "CollisionTestSupport.h"
#include "GameShared.h"
#include "OmTestRig.h"
#include "SbcBuilder.h"
#include "UnitLineSupport.h"
#include "uShellEffectA3.h"

#include <memory>
#include <vector>

namespace {

class ShellModel0DTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\sh\\sh0D\\sh0d");
        writeSound("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 30);
        writeEffects({0x02000045, 0x040000DF, 0x040000E0, 0x03000018});
    }
    void TearDown() override {
        // The lines are emptied while the stage mesh and the device still exist; the mesh goes
        // next and the rig last.
        takeEffects(uShellModel::kMoveLine);
        takeEffects(kEffectLine);
        dropStageMesh();
        OmTestRig::TearDown();
    }
    /// A static floor at `height` of the shells' collision list.
    void addFloor(f32 height) {
        // This member hides the free function of the same name, so the call below needs its
        // leading ::.
        SbcBuilder builder;
        builder.addPart();
        ::addFloor(builder, 0.0f, 0.0f, 5000.0f, height, false, 0x1000);
        ASSERT_NO_FATAL_FAILURE(addStageMesh(builder, 2));
    }
    /// A grenade made through the class registry and put on the shells' line.
    static uShellModel0D* make() {
        // The checks are EXPECT and not ASSERT because ASSERT can only be used in a function
        // returning void; a failed lookup therefore goes on as a null shell, which the callers
        // assert on.
        const ZeClassInfo* info = ZeClassInfo::findByName("uShellModel0D");
        EXPECT_NE(info, nullptr);
        auto* shell = info ? zeCast<uShellModel0D>(info->create()) : nullptr;
        EXPECT_NE(shell, nullptr);
        if (shell) {
            EXPECT_TRUE(sUnit::spInstance->addUnit(uShellModel::kMoveLine, shell));
        }
        return shell;
    }
    /// The blasts on the shells' line.
    static std::vector<uShellEffectA3*> blasts() { return unitsOf<uShellEffectA3>(uShellModel::kMoveLine); }
};

TEST_F(ShellModel0DTest, madeByClassNameItFallsFromTheOriginUnderAnUnscaledPullOf098AFrame) {
    uShellModel0D* shell = make();
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->getPos(), ZeVector3());
    EXPECT_EQ(shell->mSpd, ZeVector3()) << "start and aim at the origin";
    EXPECT_EQ(shell->mId, uShellModel0D::kModelId);
    sUnit::spInstance->getLine(uShellModel::kMoveLine)
        .setDeltaTime(2.0f);  // the pull is a frame's, whatever the delta
    frame();                  // its init
    f32 speed = 0.0f;
    for (u32 flight = 1; flight <= 4; ++flight) {
        SCOPED_TRACE(flight);
        frame();
        // Each flying frame adds the same 0.98, so after four of them the speed is -3.92; scaled
        // by the delta of 2 it would be -7.84.
        speed -= 0.98f;
        EXPECT_NEAR(shell->mSpd.y, speed, 1e-3f);
        EXPECT_EQ(shell->mRno2, 0u) << "still flying";
    }
    sUnit::spInstance->getLine(uShellModel::kMoveLine).setDeltaTime(1.0f);
    EXPECT_TRUE(blasts().empty());
}

TEST_F(ShellModel0DTest, aSweepHitOnTheStageSetsItOffAndTheBlastComesTheFrameAfter) {
    addFloor(-100.0f);
    uShellModel0D* shell = make();
    ASSERT_NE(shell, nullptr);
    // The pull is added before the move, so the fall is 89.18 after 13 flying frames and 102.9
    // after 14, the first to pass the floor at 100. With the init frame in front that makes 15.
    const u32 frames = framesUntil([&] { return requestedAction(*shell) == 1; }, 40);
    ASSERT_EQ(requestedAction(*shell), 1u) << "the sweep crossed the floor";
    EXPECT_EQ(frames, 15u) << "its init, then 0.49 n (n + 1) first passes 100 on flying frame 14";
    EXPECT_EQ(shell->mControlStatus, 5u);
    EXPECT_TRUE(shell->mStatus & uCharacter::StatusControlled);
    EXPECT_NEAR(shell->mExplosionVec.y, 1.0f, 1e-4f) << "the floor's normal";
    // The sweep only requests the action; the blast is made when that action runs in the next
    // frame, with control status 5 handed on to it.
    EXPECT_TRUE(blasts().empty()) << "not yet";
    frame();
    const std::vector<uShellEffectA3*> after = blasts();
    ASSERT_EQ(after.size(), 1u) << "the frame after the sweep hit";
    EXPECT_EQ(after[0]->mShellType, uShellModel0D::kBlastType);
    EXPECT_FLOAT_EQ(after[0]->getAttackNode()->mRadius, 30.0f) << "the record's radius";
    EXPECT_EQ(after[0]->mControlStatus, 5u);
    EXPECT_FALSE(shell->mHit.getNode(0)->mEntry) << "from here only the blast does damage";
    EXPECT_FALSE(shell->mHit.getNode(1)->mEntry);
}

TEST_F(ShellModel0DTest, inTheAirItExplodesWhenItsTimeRunsOutPointingUpAndEndsTenFramesLater) {
    uShellModel0D* shell = make();
    ASSERT_NE(shell, nullptr);
    // No floor is added, so nothing but the timer can end the flight, and with no surface normal
    // to take the blast points straight up.
    const u32 frames = framesUntil([&] { return !blasts().empty(); }, 120);
    EXPECT_EQ(frames, 92u) << "its init, 90 frames of flight, then the explosion";
    EXPECT_EQ(shell->mExplosionVec, ZeVector3(0, 1, 0));
    EXPECT_EQ(shell->mRno2, 1u);
    u32 left = 0;
    // The bound of 20 ends the loop if the grenade never dies. The count of 11 is the ten frames
    // of explosion and the one in which it turns to RoutineDie.
    while (shell->mRno0 != uCharacter::RoutineDie && left < 20) {
        frame();
        ++left;
    }
    EXPECT_EQ(shell->mRno0, uCharacter::RoutineDie);
    EXPECT_EQ(left, 11u) << "ten frames of explosion";
}

}  // namespace
