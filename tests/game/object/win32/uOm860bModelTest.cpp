/*
 * Takes the prop uOm860b through set-up, hit, collapse and removal in a test world and checks its
 * bodies, timers and flags. A helper writes its files, places it and runs two frames; the tests
 * then request action 3 for a hit or 4 for the collapse, or raise damage flags and let the prop
 * choose. A direct update() runs the prop's step alone, while frame() also steps the physics, so
 * fresh body velocities are read after update(). Body counts are differences from a count taken
 * before the collapse, which creates the bodies.
 */
#include "../OmTestRig.h"
#include "uOm860b.h"

namespace {

constexpr const char* kOm860bModelPath = "model\\om\\om860b\\om860b";

}  // namespace

class Om860bTest : public OmTestRig {
protected:
    // The files have to exist before place(), and the two frames carry the prop through its set-up
    // into its update routine. The check is an EXPECT, so a failure is reported but the pointer is
    // still returned.
    uOm860b* standing(const ZeVector3& position) {
        writeModel(kOm860bModelPath, uOm860b::kBodyNum);
        writeCollision("collision\\om\\om860b\\om860b");
        writeMotion("motion\\om\\om860b\\om860b");
        writeChainLayout(kOm860bModelPath, uOm860b::kBodyNum);
        uOm860b* prop = place<uOm860b>(position);
        frame(2);
        EXPECT_EQ(prop->mRno0, uCharacter::RoutineUpdate);
        return prop;
    }
    static ZeVector3 rootVelocity(const uOm860b& prop, bool angular) {
        ZeVector3 velocity;
        if (angular)
            sHavok::spInstance->getAngularVelocity(velocity, prop.mpBody[0]);
        else
            sHavok::spInstance->getLinearVelocity(velocity, prop.mpBody[0]);
        return velocity;
    }
};

TEST_F(Om860bTest, theCollapseThrowsTheRootUpAndSpinsItByTheHitDirection) {
    const struct {
        const char* mpName;
        bool mIsFixed;
        ZeVector3 mDirection;
        ZeVector3 mVelocity;
        ZeVector3 mSpin;
    } cases[] = {
        {"no hit direction", false, {}, {0.0f, 50.0f, 0.0f}, {}},
        {"a fixed factor along x", true, {3.0f, 0.0f, 0.0f}, {50.0f, 50.0f, 0.0f}, {500.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        uOm860b* prop = standing({0.0f, 300.0f, 0.0f});
        EXPECT_EQ(prop->mLife, 500.0f);
        EXPECT_EQ(prop->mDestructionLevel, 0x04017FFFu);
        const u32 before = bodyNum();
        // The second row runs with the benchmark flag up: direction (3, 0, 0) must give 50 along
        // x, 50 up and a spin of 500 about x, the numbers a unit direction times 50 and 500 would
        // give. The flag is cleared again before the next frames run.
        mpMain->mSystemFlag = c.mIsFixed ? u32(sVelderMain::SystemBenchmark) : 0u;
        ASSERT_NE(prop->mHit.mpDmgInfo, nullptr);
        prop->mHit.mpDmgInfo->DmgVec = c.mDirection;
        prop->requestAction(4, 0);
        prop->update();
        ASSERT_EQ(bodyNum(), before + uOm860b::kBodyNum);
        EXPECT_LT(length(rootVelocity(*prop, false) - c.mVelocity), 1e-3f);
        EXPECT_LT(length(rootVelocity(*prop, true) - c.mSpin), 1e-3f);
        EXPECT_EQ(prop->mFTimer0, 150.0f);
        mpMain->mSystemFlag = 0;
        prop->kill();
        frame(2);
        EXPECT_EQ(bodyNum(), before) << "the destructor removes the bodies";
    }
}

TEST_F(Om860bTest, withoutItsConstraintLayoutThePropIsGoneBeforeItsSetUp) {
    writeModel(kOm860bModelPath, uOm860b::kBodyNum);
    writeCollision("collision\\om\\om860b\\om860b");
    writeMotion("motion\\om\\om860b\\om860b");
    // Everything standing() writes is here except the constraint layout, so its absence alone
    // accounts for the prop leaving its line without a body made.
    const u32 before = bodyNum();
    uOm860b* prop = place<uOm860b>({0.0f, 300.0f, 0.0f});
    frame(3);
    EXPECT_FALSE(isOnLine(prop));
    EXPECT_EQ(bodyNum(), before);
}

TEST_F(Om860bTest, theJointsFollowTheBodiesFor150FramesThenItEndsAndItsBodiesGo) {
    uOm860b* prop = standing({0.0f, 300.0f, 0.0f});
    const u32 before = bodyNum();
    prop->requestAction(4, 0);
    frame(10);
    ASSERT_EQ(bodyNum(), before + uOm860b::kBodyNum);
    ZeVector3 root;
    sHavok::spInstance->getBodyPosition(root, prop->mpBody[0]);
    // The unit took its root body's pose before the frame's physics step moved the body on.
    EXPECT_LT(length(prop->getPos() - root), 10.0f) << "the object stands where its root body is";
    EXPECT_GT(length(prop->getPos() - ZeVector3(0.0f, 300.0f, 0.0f)), 50.0f) << "thrown";
    // 10 and 135 frames make 145, still inside the 150 of the timer; 10 more make 155, past its
    // end. The margin of five on either side keeps the test independent of the exact frame of
    // removal.
    frame(135);
    EXPECT_TRUE(isOnLine(prop));
    EXPECT_EQ(prop->mRno0, uCharacter::RoutineUpdate);
    frame(10);
    EXPECT_FALSE(isOnLine(prop));
    EXPECT_EQ(bodyNum(), before) << "onDie removed the 11 bodies";
}

TEST_F(Om860bTest, aHitShakesItsAnglesFor12FramesAndKeepsItInvulnerableFor15) {
    uOm860b* prop = standing({0.0f, 300.0f, 0.0f});
    // The prop gets a speed beforehand so that the zero check after the second update proves that
    // the reaction stops it.
    prop->mSpd = ZeVector3(1.0f, 0.0f, 0.0f);
    prop->requestAction(3, 0);
    prop->update();
    EXPECT_TRUE(prop->mStatus & uCharacter::StatusDeathAction);
    EXPECT_EQ(prop->mQuakeFlag & 0x7F, uOm::QuakeAngle);
    EXPECT_EQ(prop->mQuakeMaxTimer, 12);
    EXPECT_EQ(prop->mMutekiTimer, 15.0f);
    prop->update();
    EXPECT_FALSE(prop->mStatus & uCharacter::StatusDeathAction);
    EXPECT_EQ(prop->mSpd, ZeVector3());
}

TEST_F(Om860bTest, itsBrainCollapsesItWhenItsLifeRunsOutAndOnlineSendsTheBreakOnce) {
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online);
        setOnline(online);
        writeModel(kOm860bModelPath, uOm860b::kBodyNum);
        writeCollision("collision\\om\\om860b\\om860b");
        writeMotion("motion\\om\\om860b\\om860b");
        writeChainLayout(kOm860bModelPath, uOm860b::kBodyNum);
        uOm860b* prop = place<uOm860b>({0.0f, 300.0f, 0.0f}, true);
        prop->setNetFlag(1);
        frame(2);
        // Counted before the damage and compared as a difference, so that requests made by the
        // set-up or by the earlier round do not matter.
        const u32 sent = sItemManager::spInstance->getRequestNum();
        prop->mUCharFlag0 |= uCharacter::Flag0Damaged;
        frame(2);
        EXPECT_EQ(prop->mRno1, 3) << "a counted hit shakes it";
        prop->mUCharFlag0 |= uCharacter::Flag0Damaged | uCharacter::Flag0LifeOut;
        frame(3);
        EXPECT_EQ(prop->mRno1, uCharacter::ModeDie);
        EXPECT_EQ(prop->mFTimer0 > 0.0f, true);
        EXPECT_EQ(sItemManager::spInstance->getRequestNum() - sent, online ? 1u : 0u);
        frame(160);
        EXPECT_FALSE(isOnLine(prop));
    }
}
