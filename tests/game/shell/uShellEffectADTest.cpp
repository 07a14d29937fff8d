/*
 * Exercises a lobbed shot whose set-up turns a start, an aim point and a height factor into a
 * level velocity and a height curve, and whose moveShell() then steps it along that curve until
 * its timer runs out or a contact ends it. The tests create shots through lob(), then either call
 * moveShell() directly, ask getArcHeight() for points on the curve, or call the hit hooks by hand.
 * Contacts are faked by writing the attack node, so no collision pass runs. The effect lists have
 * to be in place before a shot is made, because a missing look makes the set-up request a kill.
 */
#include "uShellEffectAD.h"

#include "ShellTestRig.h"
#include "uShellEffectAE.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

class ShellEffectADTest : public ShellTestRig {
protected:
    void SetUp() override {
        ShellTestRig::SetUp();
        for (const char* list : {"effect\\sl_SH\\shad00", "effect\\sl_SH\\shad01", "effect\\sl_GH\\gh1a00"})
            ASSERT_NE(load(list, {element()}), nullptr) << list;
        writeEffects({uShellEffectAD::kUnitHitEffect, uShellEffectAD::kStageHitEffect});
    }
    /// A shot of `type` as the creature fires it: height factor `height`, speed 50, no scatter.
    uShellEffectAD* lob(u8 type, const ZeVector3& start, const ZeVector3& aim, f32 height = 0.5f) {
        return fire<uShellEffectAD>(3, 0, start, aim, height, 50.0f, u8(0), nullptr, nullptr, type);
    }
    /// Marks the shot's node as having met a unit, or the stage, in the last post-move pass.
    static void contact(uShellEffectAD& shot, bool stage) {
        // The result is written straight into the node that moveShell() reads, and the stage flag
        // alone separates a stage contact from a unit contact.
        cHitTree::Node* node = shot.getAttackNode();
        node->mActiveOld = true;
        node->mResult = true;
        node->getAtckParam()->mScrHitFlag = stage;
    }
};

TEST_F(ShellEffectADTest, theArcRunsThroughStartRaisedMidpointAndAimAtAConstantHorizontalSpeed) {
    uShellEffectAD* shot = lob(3, ZeVector3(0, 100, 0), ZeVector3(1000, 0, 0));
    ASSERT_EQ(shot->getState(), u32(cUnit::StateCreated));
    EXPECT_NEAR(shot->getArcHeight(ZeVector3(0, 0, 0)), 100.0f, 1e-3f);
    // The midpoint rises by the height factor times half the horizontal run: 0.5 * 500 = 250 over
    // the start at 100 gives 350. The sloped distance of about 1005 would give 351.2, outside the
    // tolerance.
    EXPECT_NEAR(shot->getArcHeight(ZeVector3(500, 0, 0)), 350.0f, 0.05f)
        << "a quarter of the run above the start";
    EXPECT_NEAR(shot->getArcHeight(ZeVector3(1000, 0, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(length(shot->mVelocity), 50.0f, 1e-3f);
    EXPECT_EQ(shot->mVelocity.y, 0.0f);
    EXPECT_FLOAT_EQ(shot->getAttackNode()->mRadius, 15.0f);
    EXPECT_FLOAT_EQ(shot->mMoveTimer, 180.0f);
    ASSERT_TRUE(shot->moveShell());
    EXPECT_NEAR(shot->getPos().x, 50.0f, 1e-3f);
    // The height is looked up on the curve at the new x and z, which is why the velocity has no y
    // part.
    EXPECT_NEAR(shot->getPos().y, shot->getArcHeight(ZeVector3(50, 0, 0)), 1e-3f);
    // Starts at 1 for the move asserted above. The shot covers 50 * 180 = 9000, far past the aim
    // point at 1000, so the timer ends the flight and not the arrival; 400 only bounds the loop.
    u32 steps = 1;
    while (shot->moveShell() && steps < 400)
        ++steps;
    EXPECT_EQ(steps, 180u) << "180 frames at step 1";
}

TEST_F(ShellEffectADTest, theHeadingTakesWhole4096thsOfATurnWhileTheArcFollowsTheExactDirection) {
    // The yaw is cut toward zero, not rounded down: 92.5 becomes 92, and -1955.5 becomes -1955,
    // which wraps to 4096 - 1955 = 2141. Rounding down would give 2140 in the second case.
    const struct {
        ZeVector3 mAim;
        ZeVector3 mVelocity;  // 92 and 2141 steps: the exact yaws are 92.5 and -1955.5 steps
    } cases[] = {{{1000, 0, 7000}, {7.0329f, 0, 49.5029f}}, {{-1000, 0, -7000}, {-7.1088f, 0, -49.4921f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mAim.z);
        uShellEffectAD* shot = lob(1, ZeVector3(), c.mAim);
        ASSERT_EQ(shot->getState(), u32(cUnit::StateCreated));
        EXPECT_NEAR(shot->mVelocity.x, c.mVelocity.x, 1e-3f);
        EXPECT_EQ(shot->mVelocity.y, 0.0f);
        EXPECT_NEAR(shot->mVelocity.z, c.mVelocity.z, 1e-3f);
        // Half a step of yaw puts the flight path about 5 units aside at this distance of 7071, so
        // a curve laid along the cut heading would not have to end here.
        EXPECT_NEAR(shot->getArcHeight(c.mAim), 0.0f, 0.05f) << "the curve still ends at the aim point";
    }
}

TEST_F(ShellEffectADTest, aRunBelowOneIsMovedAndTheHeightFactorsSignAndZeroFoldOntoOthers) {
    // The run is only 0.5, too short to give a usable direction, so the aim point is shifted by 1
    // up and 10 along z. The z share of the heading is then 10 / sqrt(0.25 + 100) = 0.9988.
    uShellEffectAD* shortRun = lob(0, ZeVector3(5, 0, 5), ZeVector3(5.5f, 0, 5));
    ASSERT_EQ(shortRun->getState(), u32(cUnit::StateCreated));
    EXPECT_NEAR(shortRun->mVelocity.z / length(shortRun->mVelocity), 0.9988f, 0.001f)
        << "aimed at (5.5, 1, 15)";
    EXPECT_NEAR(shortRun->getArcHeight(ZeVector3(5.5f, 0, 15)), 1.0f, 0.01f);

    const struct { f32 mHeight, mSameAs; } cases[] = {{-2.0f, 2.0f}, {0.0f, 1.0f}, {-0.5f, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mHeight);
        uShellEffectAD* a = lob(1, ZeVector3(), ZeVector3(0, 0, 800), c.mHeight);
        uShellEffectAD* b = lob(1, ZeVector3(), ZeVector3(0, 0, 800), c.mSameAs);
        for (f32 z : {100.0f, 400.0f, 700.0f})
            EXPECT_NEAR(a->getArcHeight(ZeVector3(0, 0, z)), b->getArcHeight(ZeVector3(0, 0, z)), 1e-3f);
    }
    // The pairs above only compare two shots with each other; this pins the absolute height for
    // factor 0, which acts as 1: 1 * 800 / 2 = 400.
    EXPECT_NEAR(lob(1, ZeVector3(), ZeVector3(0, 0, 800), 0.0f)->getArcHeight(ZeVector3(0, 0, 400)), 400.0f,
                0.05f);
}

TEST_F(ShellEffectADTest, theScatterMissesBy300AboveTheDifficultysThresholdAndNeverOnTheHardest) {
    const ZeVector3 aim(100, 0, 100);
    for (u32 draw = 0; draw < 16; ++draw) {
        SCOPED_TRACE(draw);
        EXPECT_EQ(uShellEffectAD::scatterAim(aim, draw, 90, 3), aim);
        // The added 0x30 shows that bits 4 and 5 of the draw are ignored: 0x35 counts as 5 and
        // misses, 0x34 counts as 4 and keeps the aim.
        const ZeVector3 easy = uShellEffectAD::scatterAim(aim, 0x30 | draw, 90, 0);
        if (draw <= 4) {
            EXPECT_EQ(easy, aim);
        } else {
            EXPECT_NEAR(length(easy - aim), 300.0f, 1e-3f);
            EXPECT_NEAR(easy.x, 400.0f, 1e-3f) << "90 degrees turns +Z onto +X";
        }
    }
    // One difficulty up, the last draw that keeps the aim is 8 instead of 4.
    EXPECT_EQ(uShellEffectAD::scatterAim(aim, 8, 0, 1), aim);
    // Angles past a full turn wrap: 540 degrees acts as 180, so z goes from 100 to 100 - 300 =
    // -200.
    EXPECT_NEAR(uShellEffectAD::scatterAim(aim, 9, 360 + 180, 1).z, -200.0f, 1e-3f);
}

TEST_F(ShellEffectADTest, theHeavyShotFliesThroughUnitsAndTheOthersEndAtTheirFirstContact) {
    const struct {
        u8 mType;
        bool mThroughUnit;
    } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mType));
        uShellEffectAD* unitShot = lob(c.mType, ZeVector3(), ZeVector3(0, 0, 2000));
        contact(*unitShot, false);
        EXPECT_EQ(unitShot->moveShell(), c.mThroughUnit);
        // The stage case needs a new shot, since types 0 and 1 have already ended on the unit
        // contact.
        uShellEffectAD* stageShot = lob(c.mType, ZeVector3(), ZeVector3(0, 0, 2000));
        contact(*stageShot, true);
        EXPECT_FALSE(stageShot->moveShell());
    }
}

TEST_F(ShellEffectADTest, aUnitHitPlaysItsEffectAndTheHeavyShotBurstsUpwardOnTheStage) {
    uShellEffectAD* heavy = lob(3, ZeVector3(), ZeVector3(0, 0, 2000));
    heavy->onHitCharacter(ZeVector3(0, 50, 300), ZeVector3(0, 0, -1), nullptr, 0);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(uShellEffectAD::kUnitHitEffect)});
    EXPECT_EQ(firstOf<uShellEffectAE>(kShellLine), nullptr);
    // The hook is called directly, so the point handed in must turn up as the start of the burst.
    // takeEffects() has already emptied the record, so an effect found next would come from this
    // call.
    heavy->onHitGeometry(ZeVector3(0, 0, 900), ZeVector3(0, 1, 0), 0, 0);
    EXPECT_TRUE(takeEffects().empty()) << "no stage effect of its own";
    auto* burst = firstOf<uShellEffectAE>(kShellLine);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->mShellType, 0);
    EXPECT_EQ(burst->mControlStatus, 3);
    EXPECT_NEAR(length(burst->mStartPos - ZeVector3(0, 0, 900)), 0.0f, 1e-3f);

    uShellEffectAD* light = lob(0, ZeVector3(), ZeVector3(0, 0, 2000));
    light->onHitGeometry(ZeVector3(0, 0, 900), ZeVector3(0, 1, 0), 0, 0);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(uShellEffectAD::kStageHitEffect)});
}

TEST_F(ShellEffectADTest, typesPastTheTableAndAMissingLookFailTheSetUp) {
    for (u32 type : {4u, 255u}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(lob(u8(type), ZeVector3(), ZeVector3(0, 0, 100))->getState(),
                  u32(cUnit::StateKillRequested));
        // A type past the table has nothing to load, which counts as success and not as failure,
        // and its release must be accepted too.
        EXPECT_TRUE(uShellEffectAD::requestResources(u8(type)));
        uShellEffectAD::releaseResources(u8(type));
    }
    // To make the look missing, the references taken by the set-up are given back before the file
    // goes. The list of held pointers is then cleared because they are no longer owned here.
    for (cResource* held : mHeld)
        mpMain->getResource()->release(held);
    mHeld.clear();
    std::filesystem::remove(mFolder.path() / "nativePC" / "effect" / "sl_SH" / "shad00.esl");
    EXPECT_EQ(lob(0, ZeVector3(), ZeVector3(0, 0, 100))->getState(), u32(cUnit::StateKillRequested));
}
