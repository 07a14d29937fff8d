/*
 * Checks how a uGh10 moves: turns in place, wall climbs, the walk back and the push out of walls,
 * and then runs every action on a small model with extreme inputs. Movement tests place the unit,
 * request an action and count runMode steps until the busy status drops or a position is reached.
 * The collision and difficulty used by the last two tests live in the shared main object, so those
 * tests put them back when done.
 */
#include "GameMath.h"
#include "Gh10Rig.h"
#include "SbcBuilder.h"
#include "uGh10.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Compares row by row with the length of the difference, so the tolerance bounds a row's whole
// error and not that of each element.
bool nearMatrix(const ZeMatrix& a, const ZeMatrix& b, f32 tolerance) {
    for (u32 r = 0; r < 4; ++r) {
        if (length(a.row(r) - b.row(r)) > tolerance)
            return false;
    }
    return true;
}

}  // namespace

// Angles count 4096 to a full turn, so the three cases are a quarter, a half and three quarters of
// a turn.
TEST_F(Gh10Test, aTurnInPlaceHandsItsAngleOverWithoutMovingTheRootJoint) {
    writeGh10();
    for (s32 angle : {1024, 2048, 3072}) {
        SCOPED_TRACE(angle);
        auto unit = creature();
        unit->setPos(ZeVector3(300.0f, 0.0f, -200.0f));
        // The root joint is moved off the creature's origin, so that turning the creature alone
        // would swing the joint around. handOverTurn must make up for both the turn and that swing
        // to leave the world matrix as it was.
        unit->getJoint(0)->mTrans = ZeVector3(0.0f, 100.0f, 50.0f);
        unit->uCoord::updateLocalMatrix();
        unit->updateWorldMatrix();
        const ZeMatrix before = unit->getJoint(0)->mWorldMat;
        const u16 facing = unit->getDirAngle();
        unit->handOverTurn(angle);
        unit->uCoord::updateLocalMatrix();
        unit->updateWorldMatrix();
        // The 8192 keeps the left side of the remainder positive. An error of one unit either way
        // is allowed for rounding: facing 0, turned by 3072 and ending at 3071 gives 4095, which
        // is one unit short.
        const s32 turned = (s32(unit->getDirAngle()) - s32(facing) - angle + 8192) % 4096;
        EXPECT_TRUE(turned <= 1 || turned >= 4095) << unit->getDirAngle();
        EXPECT_TRUE(nearMatrix(unit->getJoint(0)->mWorldMat, before, 0.01f));
    }
}

TEST_F(Gh10Test, aWallClimbToItsOwnPositionStillPlaysAndAttacks) {
    writeGh10();
    auto unit = creature();
    unit->setPos(ZeVector3(500.0f, 0.0f, 500.0f));
    // Climbing to where it already stands leaves nothing to move per frame, but the motion and the
    // attack must run all the same.
    unit->mClimbWallPos = unit->getPos();
    unit->mClimbWallDir = 0.0f;
    request(*unit, 1, 13);
    runMode(*unit);
    EXPECT_EQ(unit->getMotion(0).mMotionNo, 63u);
    EXPECT_EQ(unit->mClimbWallAdjustPos, ZeVector3());
    for (u32 frame = 0; frame < 60; ++frame) {
        runMode(*unit);
        ASSERT_TRUE(unit->mHit.getNode(42)->mEntry) << frame;
        EXPECT_TRUE(unit->mMomentFlag & (1u << 3));
    }
    EXPECT_EQ(unit->getPos(), ZeVector3(500.0f, 0.0f, 500.0f));
    // Two steps after the motion's end the action must have given up both the busy status and its
    // attack nodes.
    endMotion(*unit);
    runMode(*unit);
    runMode(*unit);
    EXPECT_FALSE(unit->mStatus & uGharl::kStatusBusy);
    EXPECT_FALSE(unit->mHit.getNode(42)->mEntry);
    unit->setPos(ZeVector3());
    unit->mClimbWallPos = ZeVector3(600.0f, 0.0f, 0.0f);
    request(*unit, 1, 14);
    // This makes 61 steps: the first sets up the move and the other sixty each cover 600 / 60 = 10
    // units.
    for (u32 frame = 0; frame <= 60; ++frame)
        runMode(*unit);
    EXPECT_NEAR(unit->getPos().x, 600.0f, 0.01f) << "one sixtieth of the way a frame";
}

TEST_F(Gh10Test, theWalkBackEndsAfterNinetyFramesOrBeyond3100) {
    writeGh10();
    for (bool isFar : {false, true}) {
        SCOPED_TRACE(isFar);
        auto unit = creature();
        request(*unit, 2, 18);
        runMode(*unit);
        ASSERT_TRUE(unit->mStatus & uGharl::kStatusBusy);
        u32 frames = 0;
        while ((unit->mStatus & uGharl::kStatusBusy) && frames < 200) {
            // The unit is put one unit past the limit before the eleventh step, and that same step
            // must end the action. The start step before the loop is not counted.
            if (isFar && frames == 10)
                unit->setPos(ZeVector3(0.0f, 0.0f, -3101.0f));
            runMode(*unit);
            ++frames;
        }
        EXPECT_EQ(frames, isFar ? 11u : 90u);
    }
}

TEST_F(Gh10Test, onlyStage223PushesTheBodyOutAndNeverOnTheFirstPassOrInDemoMode) {
    writeGh10();
    SbcBuilder b;
    // The quad is a wall at z = 300, 4000 wide and reaching below the floor; the body placed at z
    // = 100 is near enough to be pushed by it.
    b.addQuad({-2000.0f, -500.0f, 300.0f}, {-2000.0f, 3000.0f, 300.0f}, {2000.0f, 3000.0f, 300.0f},
              {2000.0f, -500.0f, 300.0f}, 0x18F400);
    // The lists are emptied first so that this wall is the only collision, and again at the end
    // while the mesh is still held, so no later test meets it.
    mpMain->getCollision()->clearLists();
    MeshRef mesh = loadMesh(b);
    ASSERT_NE(mpMain->getCollision()->addList(mesh.get(), 1, false), nullptr);
    for (u32 stage : {kOtherStage, uGh10::kStage223}) {
        for (bool isDemo : {false, true}) {
            SCOPED_TRACE(testing::Message() << std::hex << stage << (isDemo ? " demo" : ""));
            auto unit = creature(stage);
            unit->mDemoMode = isDemo;
            unit->mOldPos = ZeVector3(0.0f, 0.0f, -500.0f);
            unit->setPos(ZeVector3(0.0f, 50.0f, 100.0f));
            // The first pass only sets mScrAdjInit and moves nothing; the second is the one that
            // may push. In demo mode the flag stays down and neither pass moves the body.
            unit->afterJointUpdate();
            EXPECT_EQ(unit->getPos(), ZeVector3(0.0f, 50.0f, 100.0f)) << "never on the first pass";
            EXPECT_EQ(unit->mScrAdjInit, !isDemo);
            unit->afterJointUpdate();
            const ZeVector3 p = unit->getPos();
            // A push may change x and z but must leave the height alone.
            EXPECT_EQ(p.y, 50.0f);
            const bool moved = p.x != 0.0f || p.z != 100.0f;
            EXPECT_EQ(moved, stage == uGh10::kStage223 && !isDemo);
        }
    }
    mpMain->getCollision()->clearLists();
}

// There are no expectations in the body: the test passes when every action gets through its frames
// without a crash.
TEST_F(Gh10Test, aSmallModelAndOutOfRangeThinkFieldsAreSkippedInEveryAction) {
    writeGh10(10, 30, 2);
    mpMain->game().mSingleWork.mDifficulty = 9;
    TestGharl target;
    target.setPos(ZeVector3(0.0f, 0.0f, -3000.0f));
    // Number of actions in each mode, indexed by the mode: 221 in all, each run with and without a
    // target.
    const u8 counts[] = {18, 31, 25, 131, 16};
    for (bool hasTarget : {false, true}) {
        auto unit = creature(uGh10::kStage223);
        unit->mpTarget = hasTarget ? &target : nullptr;
        unit->mTargetPos = target.getPos();
        unit->mRootTarget = ZeVector4(1e9f, -1e9f, 1e9f, 0.0f);
        unit->mClimbWallDir = 1e7f;
        unit->mClimbWallPos = ZeVector3(-1e8f, 0.0f, 1e8f);
        unit->mIsAngerIcicle = true;
        for (u8 mode = 0; mode < 5; ++mode) {
            for (u32 action = 0; action < counts[mode]; ++action) {
                SCOPED_TRACE(testing::Message()
                             << int(mode) << "/" << action << (hasTarget ? " target" : ""));
                request(*unit, mode, u8(action));
                // Ending the motion and moving its frame far on before each update drives the
                // action through several of its steps in only four frames.
                for (u32 frame = 0; frame < 4; ++frame) {
                    unit->getMotion(0).mFrame = 200.0f;
                    endMotion(*unit);
                    unit->getMotion(0).mInterWeight = 0.0f;
                    unit->mMomentFlag = 0;
                    unit->update();
                    unit->updateTransform();
                }
            }
        }
        takeEffects(kShellLine);
    }
    // The difficulty belongs to the shared game object, so it is put back for the tests that
    // follow.
    mpMain->game().mSingleWork.mDifficulty = 0;
}
