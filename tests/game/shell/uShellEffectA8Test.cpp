/*
 * Fires shells through the test rig and follows the two ways a carrier ends. A strike leaves one
 * or two A3 blasts on the shell line, while a life that runs out bursts into falling, bouncing and
 * homing bomblets on the effect line. Further cases step single bomblets to check their fall,
 * bounce and homing by exact numbers. These numbers rely on fixed random values, which are in
 * force while the benchmark flag is set; the last case clears the flag to see real draws and then
 * sets it again.
 */
#include "uShellEffectA8.h"

#include "CollisionTestSupport.h"
#include "SbcBuilder.h"
#include "ShellTestRig.h"
#include "UnitLineSupport.h"
#include "uShellEffectA3.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

// Holds the burst and target records as members, so the addresses handed to the shells stay valid
// throughout a test body.
class ShellEffectA8Test : public ShellTestRig {
protected:
    void SetUp() override {
        ShellTestRig::SetUp();
        writeEffects({uShellEffectA8::kHitEffect, uShellEffectA8::kBurstEffect});
        mBurst = uShellEffectA8::kDefaultBurst;
        mBurst.mBurstAngle = 165;
        // The swarm sizes 4, 3 and 2 all differ, so bomblets built as the wrong kind show up in
        // the counts.
        mBurst.mFallNum = 4;
        mBurst.mBounceNum = 3;
        mBurst.mHomingNum = 2;
        mBurst.mChildLifeMin = 120;
        mBurst.mChildLifeMax = 150;
        mBurst.mChildSpeedMin = 20.0f;
        mBurst.mChildSpeedMax = 25.0f;
        mTarget = uShellEffectA8::kDefaultTarget;
    }
    void TearDown() override {
        // The collision list was built from the mesh, so it goes first and the mesh second. The
        // base class comes last because mpMain is still needed here.
        mpMain->getCollision()->clearLists();
        mpMesh.reset();
        ShellTestRig::TearDown();
    }
    /// A floor at height 0 that both list kinds see.
    void floor() {
        SbcBuilder builder;
        builder.addPart();
        addFloor(builder, 0.0f, 0.0f, 5000.0f, 0.0f, false, 0x1000);
        mpMesh = std::make_unique<MeshRef>(loadMesh(builder));
        // A failed ASSERT returns from this helper alone, not from the test that called it. The
        // mesh stays in mpMesh because the list keeps working on it after this function returns.
        ASSERT_NE(mpMain->getCollision()->addList(mpMesh->get(), 3, false), nullptr);
    }
    uShellEffectA8* carrier(const cShellA8TargetParam* target) {
        return fire<uShellEffectA8>(3, 0, ZeVector3(0, 2000, 0), ZeVector3(0, 0, 1), nullptr, nullptr,
                                    &mBurst, target);
    }
    /// The shells of `type` on `line`, in the order they were added.
    static std::vector<uShellEffectA8*> shells(u32 line, u8 type) {
        std::vector<uShellEffectA8*> found;
        for (cUnit* u = sUnit::spInstance->getLine(line).getTop(); u; u = u->getNext()) {
            // Other unit classes can share the line, so the cast filters them out before the type
            // is read. The pointers are borrowed and go stale once the line is cleared.
            if (auto* shell = zeCast<uShellEffectA8>(u); shell && shell->mShellType == type)
                found.push_back(shell);
        }
        return found;
    }
    static std::vector<uShellEffectA3*> blasts() { return unitsOf<uShellEffectA3>(kShellLine); }
    static void contact(uShellEffectA8& shell) {
        cHitTree::Node* node = shell.getAttackNode();
        node->mActiveOld = true;
        node->mResult = true;
    }

    cShellA8BurstParam mBurst;
    cShellA8TargetParam mTarget;
    std::unique_ptr<MeshRef> mpMesh;
};

TEST_F(ShellEffectA8Test, aCarrierThatStrikesExplodesOnceOrTwiceAtTheSceneAndNeverBursts) {
    uShellEffectA8* unitHit = carrier(&mTarget);
    ASSERT_EQ(unitHit->getState(), u32(cUnit::StateCreated));
    EXPECT_FLOAT_EQ(unitHit->getAttackNode()->mRadius, mBurst.mCarrierRadius);
    unitHit->onHitCharacter(ZeVector3(0, 2000, 100), ZeVector3(0, 0, -1), nullptr, 0);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(uShellEffectA8::kHitEffect)});
    ASSERT_EQ(blasts().size(), 1u);
    EXPECT_EQ(blasts()[0]->mShellType, 9);
    EXPECT_FLOAT_EQ(blasts()[0]->getRadius(), 200.0f);
    EXPECT_EQ(blasts()[0]->mControlStatus, 3);
    // Contact and an expired life are staged together to show that the strike wins: an expired
    // life alone would burst, as the next test shows.
    contact(*unitHit);
    unitHit->mLifeTimer = 0.0f;
    EXPECT_FALSE(unitHit->moveShell());
    EXPECT_TRUE(shells(kEffectLine, uShellEffectA8::TypeFall).empty())
        << "a carrier that struck never bursts";
    // Removes the first carrier's blast, which would otherwise be counted among the two expected
    // below.
    clearLine(kShellLine);

    uShellEffectA8* sceneHit = carrier(nullptr);
    // The normal has length 2 on purpose: scaled without normalising, the second blast would start
    // at height 60 instead of 30.
    sceneHit->onHitGeometry(ZeVector3(0, 0, 500), ZeVector3(0, 2, 0), 0, 0);
    const std::vector<uShellEffectA3*> two = blasts();
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0]->mStartPos, ZeVector3(0, 0, 500));
    EXPECT_EQ(two[1]->mStartPos, ZeVector3(0, 30, 500)) << "30 along the normalised normal";
}

TEST_F(ShellEffectA8Test, theBurstBuildsTheSwarmsOnTheNextLineWithTheFixedRandomValues) {
    uShellEffectA8* shell = carrier(&mTarget);
    shell->mLifeTimer = 0.0f;
    EXPECT_FALSE(shell->moveShell());
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(uShellEffectA8::kBurstEffect)});
    const std::vector<uShellEffectA8*> falling = shells(kEffectLine, uShellEffectA8::TypeFall);
    const std::vector<uShellEffectA8*> bouncing = shells(kEffectLine, uShellEffectA8::TypeBounce);
    const std::vector<uShellEffectA8*> homing = shells(kEffectLine, uShellEffectA8::TypeHoming);
    ASSERT_EQ(falling.size(), 4u);
    ASSERT_EQ(bouncing.size(), 3u);
    ASSERT_EQ(homing.size(), 2u);
    for (const auto* group : {&falling, &bouncing, &homing}) {
        for (const uShellEffectA8* b : *group) {
            EXPECT_FLOAT_EQ(b->mSpeed, 20.0f) << "the fraction 1.0 takes the minimum";
            // The life range 120 to 150 holds 31 whole values, and the fixed draw of 10 stays 10
            // after the modulo.
            EXPECT_FLOAT_EQ(b->mLifeTimer, 130.0f) << "120 + 10 mod 31";
            EXPECT_FLOAT_EQ(b->getAttackNode()->mRadius, mBurst.mChildRadius);
            EXPECT_EQ(b->getAttackNode()->mGroup, reinterpret_cast<uintptr_t>(shell));
            EXPECT_EQ(b->mControlStatus, 0) << "no copy of the carrier's status";
        }
    }
    // The spiral: the first leaves straight down, the others ever further from it.
    EXPECT_NEAR(length(falling[0]->getDir() - ZeVector3(0, -1, 0)), 0.0f, 1e-5f);
    f32 last = 0.0f;
    for (const uShellEffectA8* b : falling) {
        // The negated y is the cosine of the angle to straight down. Rounding can push it just
        // past 1, where acos would give NaN, hence the clamp.
        const f32 off = std::acos(std::clamp(-b->getDir().y, -1.0f, 1.0f));
        EXPECT_GE(off, last);
        EXPECT_LE(off, 165.0f * 0.017453292f * 0.5f + 1e-4f);
        last = off;
    }
    // Without this lower bound, a swarm that all fell straight down would pass the checks in the
    // loop.
    EXPECT_GT(last, 0.5f);
    // The yaw turns twice over the swarm: t = 0.75 and 0.25 share a heading, t = 0.5 faces the other way.
    const auto heading = [](const uShellEffectA8* b) {
        // The first bomblet has no horizontal part to divide by, so the comparisons below start at
        // index 1.
        const ZeVector3 d(b->getDir().x, 0.0f, b->getDir().z);
        return d * (1.0f / length(d));
    };
    EXPECT_NEAR(dot(heading(falling[1]), heading(falling[3])), 1.0f, 1e-4f);
    EXPECT_NEAR(dot(heading(falling[1]), heading(falling[2])), -1.0f, 1e-4f);
    // Bouncing bomblets: the angles (h, (k + 1) s, h).
    const f32 h = 165.0f * 0.017453292f * 0.5f;
    for (u32 i = 0; i < bouncing.size(); ++i) {
        // The bomblets were added with k counting down. With three of them the middle angle is 480
        // degrees for k = 3, 360 for k = 2 and 240 for k = 1.
        const u32 k = 3 - i;
        ZeMatrix turn;
        turn.setRotationXZY(ZeVector3(h, f32(k + 1) * (6.2831855f / 3.0f), h));
        EXPECT_NEAR(length(bouncing[i]->getDir() - transformVector(ZeVector3(0, -1, 0), turn)), 0.0f, 1e-5f);
        EXPECT_FLOAT_EQ(bouncing[i]->mBounceReach, mBurst.mChildRadius + mBurst.mBounceGap);
    }
    for (const uShellEffectA8* b : homing)
        EXPECT_TRUE(b->mIsHoming);
}

TEST_F(ShellEffectA8Test, aCarrierWithoutTargetRecordBuildsNoHomingBombletsAndRecordsAreRequired) {
    uShellEffectA8* shell = carrier(nullptr);
    shell->mLifeTimer = 0.0f;
    EXPECT_FALSE(shell->moveShell());
    EXPECT_EQ(shells(kEffectLine, uShellEffectA8::TypeFall).size(), 4u);
    EXPECT_TRUE(shells(kEffectLine, uShellEffectA8::TypeHoming).empty());

    // The cast gives the null a record type, which selects the constructor that takes a burst
    // record.
    auto* noBurst = fire<uShellEffectA8>(3, 0, ZeVector3(), ZeVector3(0, 0, 1), nullptr, nullptr,
                                         static_cast<const cShellA8BurstParam*>(nullptr), &mTarget);
    EXPECT_EQ(noBurst->getState(), u32(cUnit::StateKillRequested));
    auto* noTarget =
        fire<uShellEffectA8>(3, 0, ZeVector3(), ZeVector3(0, 0, 1), nullptr, nullptr, 10.0f, 60.0f, 20.0f,
                             0.0f, static_cast<const cShellA8TargetParam*>(nullptr), true);
    EXPECT_EQ(noTarget->getState(), u32(cUnit::StateKillRequested));
    auto* bareCarrier = fire<uShellEffectA8>(3, 0, ZeVector3(), ZeVector3(0, 0, 1), nullptr, nullptr, 10.0f,
                                             60.0f, 20.0f, 0.0f, false, u8(uShellEffectA8::TypeCarrier));
    EXPECT_EQ(bareCarrier->getState(), u32(cUnit::StateKillRequested))
        << "a carrier without its burst record";
    // A shot that reads as a carrier but holds no burst record ends at its life's end without a burst.
    auto* posing = fire<uShellEffectA8>(3, 0, ZeVector3(), ZeVector3(0, 0, 1), nullptr, nullptr, 10.0f, 0.0f,
                                        20.0f, 0.0f, true, u8(uShellEffectA8::TypeFall));
    // Built as a falling bomblet so that construction succeeds, then relabelled, which brings a
    // shell without a burst record to the carrier's end of life.
    posing->mShellType = uShellEffectA8::TypeCarrier;
    // Discards the effects requested so far. The falling bomblets of the first carrier are still
    // on the line, so their number is compared before and after and not with 0.
    takeEffects();
    const size_t before = shells(kEffectLine, uShellEffectA8::TypeFall).size();
    EXPECT_FALSE(posing->moveShell());
    EXPECT_TRUE(takeEffects().empty());
    EXPECT_EQ(shells(kEffectLine, uShellEffectA8::TypeFall).size(), before);
    // A bomblet whose life runs out vanishes without a blast.
    auto* straight = fire<uShellEffectA8>(3, 0, ZeVector3(), ZeVector3(0, 0, 1), nullptr, nullptr, 10.0f,
                                          1.0f, 20.0f, 0.0f, true, u8(1));
    // A life of 1 lasts for one step; the second finds it used up.
    EXPECT_TRUE(straight->moveShell());
    EXPECT_FALSE(straight->moveShell());
    EXPECT_TRUE(blasts().empty());
}

TEST_F(ShellEffectA8Test, aFallingBombletLosesItsAccelerationInYWhileItsSpeedGrowsByHalfAFrame) {
    auto* b = fire<uShellEffectA8>(0, 0, ZeVector3(0, 1000, 0), ZeVector3(0, -1, 0), nullptr, nullptr, 15.0f,
                                   60.0f, 20.0f, 0.1f, true, u8(uShellEffectA8::TypeFall));
    for (u32 i = 0; i < 3; ++i)
        ASSERT_TRUE(b->moveShell());
    // Three frames take 0.1 each from y, giving -1 - 0.3 = -1.3, and add 0.5 each to the speed,
    // giving 20 + 1.5 = 21.5.
    EXPECT_NEAR(b->getDir().y, -1.3f, 1e-5f) << "not normalised again";
    EXPECT_FLOAT_EQ(b->mSpeed, 21.5f);
    EXPECT_FLOAT_EQ(b->mLifeTimer, 57.0f);
}

TEST_F(ShellEffectA8Test, aBounceWithAZeroMirrorPointLeavesHorizontallyAndKeepsItsReachFromTheSurface) {
    floor();
    auto* b = fire<uShellEffectA8>(0, 0, ZeVector3(0, 60, 0), ZeVector3(0, -1, 0), nullptr, nullptr, 15.0f,
                                   60.0f, 50.0f, 0.0f, 30.0f, true);
    // Radius 15 plus gap 30. A straight fall has no sideways part to keep, so the checks below ask
    // for a level unit direction without naming a heading.
    ASSERT_FLOAT_EQ(b->mBounceReach, 45.0f);
    ASSERT_TRUE(b->moveShell());
    EXPECT_EQ(b->getDir().y, 0.0f);
    EXPECT_NEAR(length(b->getDir()), 1.0f, 1e-5f);
    EXPECT_NEAR(b->getPos().y, 45.0f, 1e-3f);
    EXPECT_NEAR(b->getPos().x, 0.0f, 1e-3f);

    auto* slanted = fire<uShellEffectA8>(0, 0, ZeVector3(0, 60, 0), ZeVector3(1, -1, 0), nullptr, nullptr,
                                         15.0f, 60.0f, 50.0f, 0.0f, 30.0f, true);
    ASSERT_TRUE(slanted->moveShell());
    EXPECT_NEAR(length(slanted->getDir() - ZeVector3(1, 0, 0)), 0.0f, 1e-4f)
        << "toward the mirrored end of the run from the start";
    // The slanted path from height 60 meets the floor at x = 60, and lifting that point by the
    // reach of 45 gives (60, 45, 0).
    EXPECT_NEAR(slanted->getPos().x, 60.0f, 0.01f);
    EXPECT_NEAR(slanted->getPos().y, 45.0f, 0.01f);
}

TEST_F(ShellEffectA8Test, aHomingBombletKeepsHomingOnADeadTargetsLastPosition) {
    ShellTarget target;
    ASSERT_TRUE(target.place(ZeVector3(1000, 0, 1000), 50.0f));
    target.updateLocalMatrix();
    target.updateWorldMatrix();
    mTarget.mpTargetUnit = &target;
    mTarget.mTargetJoint = 255;
    // Equal bounds leave no room for a random delay, so homing starts on the first step.
    mTarget.mHomingDelayMin = mTarget.mHomingDelayMax = 0;
    mTarget.mTurnRate = 90;
    auto* b = fire<uShellEffectA8>(0, 0, ZeVector3(0, 0, 0), ZeVector3(0, 0, 1), nullptr, nullptr, 15.0f,
                                   60.0f, 10.0f, 0.0f, &mTarget, true);
    ASSERT_EQ(b->mHomingDelay, 0.0f);
    ASSERT_TRUE(b->moveShell());
    EXPECT_EQ(b->mpHoming->mHomingPos, ZeVector3(1000, 0, 1000));
    // The order matters: move3 sees the dying state and drops the unit but keeps the stored point.
    // Only then is the target moved to the opposite side, so a bomblet still following it would
    // turn toward negative x.
    target.setState(cUnit::StateDying);
    b->move3();
    EXPECT_EQ(b->mpHoming->mpTargetUnit, nullptr);
    target.setPos(ZeVector3(-5000, 0, 0));
    ASSERT_TRUE(b->moveShell());
    EXPECT_EQ(b->mpHoming->mHomingPos, ZeVector3(1000, 0, 1000));
    EXPECT_TRUE(b->mIsHoming);
    EXPECT_GT(b->getDir().x, 0.5f) << "turned toward the last position";
    EXPECT_EQ(mTarget.mpTargetUnit, &target) << "the bomblet homes on its own copy";
}

TEST_F(ShellEffectA8Test, theHomingDelayUsesOnlyTheLowEightBitsOfItsOffset) {
    mpMain->mSystemFlag &= ~sVelderMain::SystemBenchmark;
    mTarget.mHomingDelayMin = 7;
    // The range is 1000 wide, yet an offset cut to its low byte adds at most 255, so the delays
    // stay between 7 and 262.
    mTarget.mHomingDelayMax = 1007;
    f32 most = 0.0f;
    for (u32 i = 0; i < 64; ++i) {
        uShellEffectA8 b(ZeVector3(), ZeVector3(0, 0, 1), nullptr, nullptr, 15.0f, 60.0f, 10.0f, 0.0f,
                         &mTarget, true);
        EXPECT_GE(b.mHomingDelay, 7.0f);
        EXPECT_LE(b.mHomingDelay, 7.0f + 255.0f);
        most = std::max(most, b.mHomingDelay);
    }
    // Guards against a constant draw, which would satisfy both bounds in the loop. Among 64 spread
    // draws, at least one should pass the middle of the byte.
    EXPECT_GT(most, 7.0f + 128.0f) << "the draws spread over the low byte";
    // Has to be set before the next shell is built, because the delay is drawn during
    // construction.
    mpMain->mSystemFlag |= sVelderMain::SystemBenchmark;
    uShellEffectA8 fixed(ZeVector3(), ZeVector3(0, 0, 1), nullptr, nullptr, 15.0f, 60.0f, 10.0f, 0.0f,
                         &mTarget, true);
    EXPECT_EQ(fixed.mHomingDelay, 17.0f) << "7 + 10";
}
