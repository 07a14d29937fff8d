/*
 * Drives a uGh10 through its attacks and checks the hit nodes they switch on, the shells they
 * make, the breath's aim, the icicles and the look-at joints. Tests write the creature's data with
 * writeGh10, build a unit with creature(), then either call one method directly or choose a mode
 * and action with request and step it with runMode or the fuller update. Motion marks, motion
 * frames and motion ends are put in place by hand, so a test reaches a given step without playing
 * the motion through. Shells pile up on the shell line, so a test that counts them again empties
 * that line with takeEffects first.
 */
#include "GameMath.h"
#include "Gh10Rig.h"
#include "TestGharl.h"
#include "uGh10.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

/// Layer 0 on `motion` with this frame's and the last frame's sequence words.
void window(uGh10& unit, u32 motion, u32 now, u32 before) {
    // A repeated call for the motion already on layer 0 changes only the two sequence words and
    // does not restart the motion. The words are written after setMotion, so they hold whatever
    // the start of a motion leaves there.
    if (unit.getMotion(0).mMotionNo != motion)
        unit.setMotion(motion, 0.0f, 0.0f, 1.0f, 0);
    unit.getMotion(0).mSequence[0] = now;
    unit.getMotion(0).mPrevSequence[0] = before;
}

// Works in degrees because the limits and tolerances of the tests are written in degrees.
f32 gh10AttackDegreesBetween(const ZeVector3& a, const ZeVector3& b) {
    return angleBetween(a, b) * kDegreesPerRadian;
}

}  // namespace

// The pair of sequence words decides what a call of checkAttackWindow sees: the bit now but not
// before is a window opening, the bit in both is a window held open, and the bit only before is a
// window closing.
TEST_F(Gh10Test, anOpenWindowKeepsItsIdAndTheCountdownOrANewWindowGivesANewOne) {
    writeGh10();
    auto unit = creature();
    const u32 set1 = kAttackSetMotion + 1;
    const u32 bit = uGh10::kSeqAttack;
    window(*unit, set1, bit, 0);
    unit->checkAttackWindow();
    const cHitTree::Node* node = unit->mHit.getNode(40);
    ASSERT_TRUE(node->mEntry);
    const u32 first = node->mUniqueID;
    EXPECT_EQ(node->getAtckParam()->mParam.Point, 900) << "set 1 takes record 1";
    window(*unit, set1, bit, bit);
    unit->checkAttackWindow();
    EXPECT_EQ(node->mUniqueID, first) << "an open window keeps its id";
    // Clearing the flags and the timer leaves countAttackReset as the only source of the reset
    // bit. With the timer at 0 it reloads it to 8 and raises the bit in mMomentFlag, which the
    // next checkAttackWindow reads while the window is still held.
    unit->mMomentFlag = 0;
    unit->mAtckUniqueIdResetTimer = 0.0f;
    unit->countAttackReset(8.0f);
    EXPECT_EQ(unit->mAtckUniqueIdResetTimer, 8.0f);
    unit->checkAttackWindow();
    const u32 second = node->mUniqueID;
    EXPECT_NE(second, first) << "the countdown's bit gives a new id";
    // The reset bit is dropped again, so the new id expected after the reopening can only come
    // from the new window.
    unit->mMomentFlag = 0;
    window(*unit, set1, 0, bit);
    unit->checkAttackWindow();
    EXPECT_FALSE(node->mEntry) << "the window closes";
    window(*unit, set1, bit, 0);
    unit->checkAttackWindow();
    EXPECT_NE(node->mUniqueID, second) << "a new window, a new id";
    // The mark is held here, not fresh, yet the set has changed from 1 to 2: node 40 goes off,
    // node 42 goes on, and mSeqWorkOld remembers the set, which is the motion number less
    // kAttackSetMotion.
    window(*unit, kAttackSetMotion + 2, bit, bit);
    unit->checkAttackWindow();
    EXPECT_FALSE(node->mEntry) << "a change of set switches every node off first";
    EXPECT_TRUE(unit->mHit.getNode(42)->mEntry);
    EXPECT_EQ(unit->mSeqWorkOld, 2u);
    // Once the creature's life is out, even a freshly opened window must switch nothing on, and
    // the nodes left on by set 2 must be off as well.
    unit->mUCharFlag0 |= uCharacter::Flag0LifeOut;
    window(*unit, kAttackSetMotion + 5, bit, 0);
    unit->checkAttackWindow();
    for (u32 n : {39u, 40u, 41u, 42u, 43u, 44u, 45u, 46u, 47u, 62u})
        EXPECT_FALSE(unit->mHit.getNode(n)->mEntry) << n;
}

// Each row names one node from each of two groups. Set 1 gives nodes 40 and 39 the same 900 points
// and one id on the other stage, but 3000 and 3500 points with two ids on stage 223. Set 3 is the
// counterexample on stage 223: both of its nodes take 3000 points and share an id.
TEST_F(Gh10Test, theSetsTakeTheirNodesAndRecordsAndStage223GivesTheSecondGroupItsOwnId) {
    writeGh10();
    const struct {
        u32 mStage;
        u32 mSet;
        u32 mFirstNode;
        s32 mFirstPoint;
        u32 mSecondNode;
        s32 mSecondPoint;
        bool mIsOwnId;
    } cases[] = {
        {kOtherStage, 1, 40, 900, 39, 900, false},        {uGh10::kStage223, 1, 40, 3000, 39, 3500, true},
        {kOtherStage, 4, 40, 150, 62, 150, false},        {uGh10::kStage223, 4, 46, 2000, 41, 2500, true},
        {uGh10::kStage223, 3, 40, 3000, 41, 3000, false}, {kOtherStage, 7, 44, 1500, 62, 1500, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mStage << " set " << c.mSet);
        auto unit = creature(c.mStage);
        unit->setAttackSet(true, true, c.mSet);
        const cHitTree::Node* a = unit->mHit.getNode(c.mFirstNode);
        const cHitTree::Node* b = unit->mHit.getNode(c.mSecondNode);
        ASSERT_TRUE(a->mEntry && b->mEntry);
        EXPECT_EQ(a->getAtckParam()->mParam.Point, c.mFirstPoint);
        EXPECT_EQ(b->getAtckParam()->mParam.Point, c.mSecondPoint);
        EXPECT_EQ(a->mUniqueID != b->mUniqueID, c.mIsOwnId);
    }
    // Set numbers outside the table, just below it, just above it and at the top of a byte, must
    // leave all of nodes 39 to 47 off.
    auto unit = creature();
    for (u32 set : {0u, 8u, 255u})
        unit->setAttackSet(true, true, set);
    for (u32 n = 39; n <= 47; ++n)
        EXPECT_FALSE(unit->mHit.getNode(n)->mEntry) << n;
}

TEST_F(Gh10Test, theContactNodesOfStage223TakeANewIdEveryFifteenFrames) {
    writeGh10();
    auto unit = creature(uGh10::kStage223);
    const cHitTree::Node* node = unit->mHit.getNode(65);
    // The id is read before the first update, so the new id taken on that update counts as a
    // change. Index 0 of the loop is frame 1 and index 44 is frame 45, which gives the four
    // changes.
    u32 id = node->mUniqueID;
    u32 changes = 0;
    for (u32 frame = 0; frame < 45; ++frame) {
        unit->update();
        if (node->mUniqueID != id) {
            ++changes;
            id = node->mUniqueID;
        }
        EXPECT_EQ(node->getAtckParam()->mParam.Point, 1500);
    }
    EXPECT_EQ(changes, 4u) << "frames 1, 15, 30 and 45";
}

TEST_F(Gh10Test, theBreathAimsAheadWithoutATargetAndAtMost45DegreesOffTheFacing) {
    writeGh10();
    auto unit = creature();
    // With no target the aim point lies 10000 ahead on +z and 500 up.
    unit->calcBreathTarget();
    EXPECT_EQ(unit->mBreathTgtPos, ZeVector3(0.0f, 500.0f, 10000.0f));
    TestGharl target;
    unit->mpTarget = &target;
    // The target stands straight behind, 180 degrees off the facing. The direction is held at 45
    // degrees while the distance of 2000 is kept.
    unit->mTargetPos = ZeVector3(0.0f, 0.0f, -2000.0f);
    unit->calcBreathTarget();
    EXPECT_NEAR(gh10AttackDegreesBetween(unit->mBreathTgtPos, ZeVector3(0.0f, 0.0f, 1.0f)), 45.0f, 0.01f);
    EXPECT_NEAR(length(unit->mBreathTgtPos), 2000.0f, 0.5f);
    unit->mpTarget = nullptr;
    // The blend of layer 1 is the angle's size over 45, held at 1: 22.5 gives 0.5 and -60 gives 1.
    // The sign plays no part in the blend and only picks the motion, 0x49 for positive angles and
    // 0x48 for negative ones.
    for (const auto& c : {std::pair{90.0f, 1.0f}, std::pair{45.0f, 1.0f}, std::pair{22.5f, 0.5f},
                          std::pair{-22.5f, 0.5f}, std::pair{-60.0f, 1.0f}}) {
        const f32 a = c.first / kDegreesPerRadian;
        // Sine on x and cosine on z make angle 0 point along +z and positive angles lean towards
        // +x.
        unit->mBreathTgtPos = ZeVector3(std::sin(a) * 1000.0f, 300.0f, std::cos(a) * 1000.0f);
        unit->aimBreath();
        EXPECT_NEAR(unit->getMotion(1).mBlend, c.second, 1e-4f) << c.first;
        EXPECT_EQ(unit->getMotion(0).mMotionNo, 57u);
        EXPECT_EQ(unit->getMotion(1).mMotionNo, c.first > 0.0f ? 0x49u : 0x48u) << "by the target's side";
    }
}

TEST_F(Gh10Test, theTableSweepLingersNearTheTargetEndsAtTheLastPointAndAimsThirtyFramesMore) {
    writeGh10();
    auto unit = creature();
    TestGharl target;
    unit->mpTarget = &target;
    const uGh10::BreathPoint& p1 = uGh10::sBreathTableA[1];
    // The target sits 50 above the second point of the table, so the sweep passes close to it
    // early and is far from it by the last point. That shows both the slow and the full speed in
    // one run.
    unit->mTargetPos = ZeVector3(p1.x, p1.y + 50.0f, p1.z);
    request(*unit, 1, 19);
    runMode(*unit);
    EXPECT_EQ(unit->mBreathTblNum, 9u);
    EXPECT_EQ(unit->mBreathTgtPos,
              ZeVector3(uGh10::sBreathTableA[0].x, uGh10::sBreathTableA[0].y, uGh10::sBreathTableA[0].z));
    // The breath shell appears only once the opening motion has ended, in the same step that takes
    // mRno3 to 2.
    endMotion(*unit);
    runMode(*unit);
    ASSERT_EQ(unit->mRno3, 2u);
    const auto breaths = shells<uShellEffectA0>();
    ASSERT_EQ(breaths.size(), 1u);
    EXPECT_EQ(breaths[0]->mShellType, 5u);
    runMode(*unit);
    EXPECT_EQ(unit->mBreathMoveSpd, 5.0f) << "near the target";
    u32 frames = 0;
    // The bound keeps a sweep that never ends from hanging the test; the check of mRno3 after the
    // loop then fails instead.
    while (unit->mRno3 == 2 && frames < 100000) {
        runMode(*unit);
        ++frames;
        EXPECT_LE(unit->mBreathMoveSpd, 100.0f);
    }
    EXPECT_EQ(unit->mRno3, 3u);
    // The table has nine points, so the last one has index 8.
    EXPECT_EQ(unit->mBreathMoveNo, 8u);
    EXPECT_EQ(unit->mBreathMoveSpd, 100.0f) << "far from the target at the end";
    u32 aimed = 0;
    while (unit->mRno3 != 5 && aimed < 100) {
        runMode(*unit);
        // The step that moves mRno3 to 5 is counted too, so thirty frames of aiming come out as
        // 31, and the breath flag must still be up on that last step.
        ++aimed;
        EXPECT_TRUE(unit->mSynchroFlag & uGh10::kSynchroBreath);
    }
    EXPECT_EQ(aimed, 31u) << "thirty frames of aiming after the sweep";
    runMode(*unit);
    EXPECT_EQ(unit->getMotion(0).mMotionNo, 58u);
}

TEST_F(Gh10Test, eachBlastAndBreathShotIsMadeWithItsRecordOnLine17) {
    writeGh10();
    auto unit = creature();
    request(*unit, 1, 0);
    runMode(*unit);
    // The action mark is raised by hand for one step, which is when the body blast is made. It is
    // cleared before the next request so that it cannot set off anything in the tail action.
    unit->mMotPrevSeqTri[0] = uGh10::kSeqAction;
    runMode(*unit);
    auto blasts = shells<uShellEffectA3>();
    ASSERT_EQ(blasts.size(), 1u);
    // Rows are compared by address, so the shell must point into sShot itself; a copy with equal
    // values would fail.
    EXPECT_EQ(blasts[0]->getRow(), &uGh10::sShot[uGh10::ShotBodyBlast]);
    EXPECT_EQ(blasts[0]->mShellType, 9u);
    takeEffects(kShellLine);
    unit->mMotPrevSeqTri[0] = 0;
    request(*unit, 1, 24);
    // Ten steps are enough to pass the 8 frames the tail blast waits.
    for (u32 frame = 0; frame < 10; ++frame)
        runMode(*unit);
    blasts = shells<uShellEffectA3>();
    ASSERT_EQ(blasts.size(), 1u) << "the tail blast 8 frames in";
    EXPECT_EQ(blasts[0]->getRow(), &uGh10::sShot[uGh10::ShotTailBlast]);
    takeEffects(kShellLine);
    request(*unit, 1, 11);
    runMode(*unit);
    endMotion(*unit);
    runMode(*unit);
    const auto breaths = shells<uShellEffectA0>();
    ASSERT_EQ(breaths.size(), 1u);
    EXPECT_EQ(breaths[0]->mShellType, 4u);
    // The shell must aim at the very point the creature is aiming at, not at a point worked out
    // separately.
    EXPECT_EQ(breaths[0]->getTargetPos(), unit->mBreathTgtPos);
    EXPECT_TRUE(unit->mSynchroFlag & uGh10::kSynchroBreath);
    takeEffects(kShellLine);
    request(*unit, 1, 21);
    for (u32 frame = 0; frame < 30; ++frame) {
        unit->getMotion(0).mInterWeight = 0.0f;
        runMode(*unit);
    }
    blasts = shells<uShellEffectA3>();
    ASSERT_EQ(blasts.size(), 3u);
    // The three beams may come in any order, so the loop accepts either row and counts the end
    // beam, which alone has a fixed target point. Exactly one of the three may be that beam.
    u32 ends = 0;
    for (const uShellEffectA3* beam : blasts) {
        EXPECT_TRUE(beam->getRow() == &uGh10::sShot[uGh10::ShotBeam] ||
                    beam->getRow() == &uGh10::sShot[uGh10::ShotBeamEnd]);
        if (beam->getRow() == &uGh10::sShot[uGh10::ShotBeamEnd]) {
            ++ends;
            EXPECT_EQ(beam->mTarget, ZeVector3(6507.8f, 2570.1f, -60765.4f));
            EXPECT_EQ(beam->mShellType, 13u);
        }
    }
    EXPECT_EQ(ends, 1u);
    EXPECT_FALSE(unit->mStatus & uGharl::kStatusBusy);
}

TEST_F(Gh10Test, iciclesNeedATargetAndFallFromTheSideItStandsOn) {
    writeGh10();
    auto unit = creature();
    request(*unit, 1, 5);
    runMode(*unit);
    // Jumps the motion forward so that all the drops of this action fall within the 40 steps
    // below.
    unit->getMotion(0).mFrame = 31.0f;
    for (u32 frame = 0; frame < 40; ++frame)
        runMode(*unit);
    EXPECT_TRUE(shells<uShellModelB0>().empty()) << "no target, no icicle";
    // The volley counts its drops whether or not an icicle is made, so without a target it still
    // reaches 6 and the action can go on to its end.
    EXPECT_EQ(unit->mTimer1, 6) << "but the counters advance";
    TestGharl target;
    target.setPos(ZeVector3(0.0f, 0.0f, 3000.0f));
    unit->mpTarget = &target;
    unit->mTargetPos = target.getPos();
    // The two actions drop from opposite sides. At x = 0 the target belongs to both sides, so each
    // action makes its full six icicles.
    for (u8 action : {7, 8}) {
        SCOPED_TRACE(int(action));
        takeEffects(kShellLine);
        request(*unit, 1, action);
        runMode(*unit);
        unit->getMotion(0).mFrame = 41.0f;
        for (u32 frame = 0; frame < 40; ++frame)
            runMode(*unit);
        EXPECT_EQ(shells<uShellModelB0>().size(), 6u) << "straight ahead both sides drop";
    }
    // The first argument is refused just below and just above the accepted range. For 11, launch
    // index 0 is accepted with a target, as the next test shows, while index 6 lies past the end
    // of its row.
    EXPECT_FALSE(unit->dropIcicle(10, 0));
    EXPECT_FALSE(unit->dropIcicle(17, 0));
    EXPECT_FALSE(unit->dropIcicle(11, 6)) << "no launch joint past the row";
}

TEST_F(Gh10Test, anIcicleIsMarkedControlledExactlyWhenTheCreaturesStatusIsNotZero) {
    writeGh10();
    TestGharl target;
    target.setPos(ZeVector3(0.0f, 0.0f, 3000.0f));
    // The creature's own bit set against its status, so that only the status can give the icicle its bit.
    for (u8 status : {uCharacter::ControlNone, uCharacter::ControlPlayer, uCharacter::ControlEnemy}) {
        SCOPED_TRACE(int(status));
        auto unit = creature();
        unit->mpTarget = &target;
        unit->mControlStatus = status;
        unit->mStatus = status ? unit->mStatus & ~uCharacter::StatusControlled
                               : unit->mStatus | uCharacter::StatusControlled;
        ASSERT_TRUE(unit->dropIcicle(11, 0));
        const std::vector<uShellModelB0*> icicles = shells<uShellModelB0>();
        ASSERT_EQ(icicles.size(), 1u);
        // With ControlNone the creature carries the bit and the icicle must not; with the other
        // two the creature lacks it and the icicle must have it. Copying the creature's bit would
        // therefore fail for every status.
        EXPECT_EQ(icicles[0]->mControlStatus, status);
        EXPECT_EQ((icicles[0]->mStatus & uCharacter::StatusControlled) != 0, status != 0);
        takeEffects(kShellLine);
    }
}

TEST_F(Gh10Test, angerIciclesStopInActionFramesAndTheFirstPairFallsAfterSevenFramesAndAWait) {
    writeGh10();
    auto unit = creature();
    TestGharl target;
    target.setPos(ZeVector3(0.0f, 0.0f, 3000.0f));
    unit->mpTarget = &target;
    unit->mTargetPos = target.getPos();
    unit->mIsAngerIcicle = true;
    // The wait is read before the first update, because the countdown later changes the timer.
    const u32 wait = u32(unit->mAngerIcicleWaitTimer);
    request(*unit, 3, 5);  // an action of mode 3: bit 27 every frame
    for (u32 frame = 0; frame < 20; ++frame) {
        // The moment flags are cleared by hand before each update, so a bit seen in a frame was
        // raised in that frame.
        unit->mMomentFlag = 0;
        unit->update();
    }
    EXPECT_EQ(unit->mAngerIcicleInterval, 7.0f) << "stopped by bit 27";
    request(*unit, 0, 0);
    u32 fallsAt = 0;
    // Frames are numbered from 1 so that 0 can mean that nothing has fallen yet, and the loop
    // stops at the first fall.
    for (u32 frame = 1; frame < 400 && !fallsAt; ++frame) {
        unit->mMomentFlag = 0;
        unit->update();
        EXPECT_TRUE(unit->mMomentFlag & uGh10::kMomentIcicle);
        if (!shells<uShellModelB0>().empty())
            fallsAt = frame;
    }
    // The interval of 7 and the wait run one after the other, and the pair falls on the frame
    // after both: with a wait of 20 that would be frame 28.
    EXPECT_EQ(fallsAt, 8 + wait);
    EXPECT_EQ(shells<uShellModelB0>().size(), 2u);
}

TEST_F(Gh10Test, theLookAtJointsNeverPassFortyDegreesAndRelaxAtOneDegreeAFrame) {
    writeGh10();
    auto unit = creature();
    unit->updateTransform();
    const u32 joint = uGh10::kLookJointFirst;
    // Row 1 of the world matrix is the direction the joint is judged by; the angle between it and
    // this resting value is the joint's deflection.
    const ZeVector3 rest = unit->getJoint(joint)->mWorldMat.row(1);
    // A point far below and only slightly ahead needs more than 40 degrees, so the limit is what
    // stops the joint, not its arrival on the point.
    const ZeVector3 point =
        unit->getJoint(joint)->mWorldMat.translation() + ZeVector3(0.0f, -5000.0f, 100.0f);
    f32 last = 0.0f;
    // At 2 degrees a frame the limit is reached after 20 frames; the other 40 check that the joint
    // stays there without creeping past it. The world matrix is read after updateTransform, since
    // aiming shows in it only then.
    for (u32 frame = 0; frame < 60; ++frame) {
        unit->aimLookJoints(point, 40.0f, 2.0f);
        unit->updateTransform();
        const f32 angle = gh10AttackDegreesBetween(unit->getJoint(joint)->mWorldMat.row(1), rest);
        EXPECT_LE(angle, 40.05f) << frame;
        EXPECT_LE(angle - last, 2.05f) << frame;
        last = angle;
    }
    EXPECT_NEAR(last, 40.0f, 0.1f);
    // Ten frames at 1 degree bring the joint from 40 back to about 30, so it never reaches rest
    // and each step can be checked for the full degree.
    for (u32 frame = 0; frame < 10; ++frame) {
        unit->relaxLookJoints(1.0f);
        unit->updateTransform();
        const f32 angle = gh10AttackDegreesBetween(unit->getJoint(joint)->mWorldMat.row(1), rest);
        EXPECT_NEAR(last - angle, 1.0f, 0.05f) << frame;
        last = angle;
    }
}

TEST_F(Gh10Test, theIcicleActionsRunNoAttackWindowCheckAndTheOthersDo) {
    writeGh10();
    const struct {
        u8 mAction;
        bool mIsChecked;
    } cases[] = {{1, true},   {3, true},  {4, true},  {5, false}, {6, false}, {7, false},
                 {10, false}, {11, true}, {12, true}, {19, true}, {24, true}, {25, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mAction));
        auto unit = creature();
        request(*unit, 1, c.mAction);
        runMode(*unit);
        // The first step lets the action start its own motion. Only then is the motion replaced by
        // that of set 1 with a fresh mark, so node 40 comes on in the second step exactly if the
        // action checks its window.
        window(*unit, kAttackSetMotion + 1, uGh10::kSeqAttack, 0);
        runMode(*unit);
        EXPECT_EQ(unit->mHit.getNode(40)->mEntry, c.mIsChecked);
        EXPECT_TRUE(unit->mMomentFlag & uGh10::kMomentAction);
    }
    // A wall climb keeps its own set on: a closing attack mark of its motion switches nothing off.
    for (u8 action : {13, 18}) {
        SCOPED_TRACE(int(action));
        auto unit = creature();
        unit->mClimbWallPos = unit->getPos();
        request(*unit, 1, action);
        runMode(*unit);
        // Passing the motion already playing keeps it running, so only the closing mark is new to
        // the action.
        window(*unit, unit->getMotion(0).mMotionNo, 0, uGh10::kSeqAttack);
        runMode(*unit);
        EXPECT_TRUE(unit->mHit.getNode(40)->mEntry);
    }
}

TEST_F(Gh10Test, inAngerTheLookAtJointsTrackOnlyInFramesThatDropIciclesAndRelaxWithoutATarget) {
    writeGh10();
    auto unit = creature();
    unit->updateTransform();
    const u32 joint = uGh10::kLookJointFirst;
    const ZeVector3 rest = unit->getJoint(joint)->mWorldMat.row(1);
    TestGharl target;
    target.setPos(unit->getJoint(joint)->mWorldMat.translation() + ZeVector3(0.0f, -5000.0f, 100.0f));
    unit->mpTarget = &target;
    unit->mTargetPos = target.getPos();
    unit->mIsAngerIcicle = true;
    // Plays whole frames and returns the joint's angle from rest. The unit keeps its state between
    // calls, so each call goes on from where the last one stopped.
    const auto frames = [&](u32 count) {
        for (u32 frame = 0; frame < count; ++frame) {
            unit->mMomentFlag = 0;
            unit->update();
            unit->updateTransform();
        }
        return gh10AttackDegreesBetween(unit->getJoint(joint)->mWorldMat.row(1), rest);
    };
    request(*unit, 3, 5);  // bit 27 without bit 25: the anger icicles stop and nothing aims
    EXPECT_NEAR(frames(10), 0.0f, 0.05f);
    request(*unit, 1, 5);  // the icicle volley sets bit 25 from its second frame
    // Aiming starts on the second of the 11 frames, which leaves 10 frames at 2 degrees: 20
    // degrees.
    const f32 aimed = frames(11);
    EXPECT_NEAR(aimed, 20.0f, 0.2f) << "2 degrees a frame";
    unit->mpTarget = nullptr;
    // Without a target the joint goes back while the icicle action is still running: 5 frames at 1
    // degree take 20 down to 15.
    EXPECT_NEAR(aimed - frames(5), 5.0f, 0.2f) << "1 degree a frame back to rest";
}
