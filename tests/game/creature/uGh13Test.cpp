/*
 * Drives one creature, uGh13, step by step and checks the flags, timers, motion numbers and
 * spawned units that result. A typical test builds a walker, requests a mode and an action, writes
 * the motion's frame or end state by hand, calls the mode handler and reads the fields back. Time
 * therefore moves by the calls a test makes, and the order of those calls is part of what is
 * checked. The walker is owned by the test's unique_ptr, while its children, strands and spit
 * lumps live in the lines of the global sUnit. These lines are shared state, so tests that count
 * units over several cases empty them in between.
 */
#include "uGh13.h"
#include "GameShared.h"
#include "GharlRig.h"
#include "SbcBuilder.h"
#include "ZeFullHeap.h"
#include "ZeProperty.h"
#include "ZePropertyTable.h"
#include "sCamera.h"
#include "uGh0BVariants.h"
#include "uShellModelAA.h"
#include "uShellModelAB.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

/// The walker with a hit set of 44 damage nodes, set up without its first frame.
class Gh13Test : public GharlResourceTest {
protected:
    // The lines are emptied first because clearLines reaches them through sUnit::spInstance, which
    // has to be there still when it runs.
    void TearDown() override {
        clearLines();
        GharlResourceTest::TearDown();
    }
    static void clearLines() {
        for (u32 line : {kSpawnControlLine, kCharLine, kShellLine}) {
            // Asks for the top again after each removal instead of following getNext, so no
            // pointer into a removed unit is used. The loop ends because remove takes the unit out
            // of its line.
            while (cUnit* unit = sUnit::spInstance->getLine(line).getTop())
                remove(unit);
        }
    }
    // Builds a walker that the caller owns and that is not entered in a unit line here. State,
    // group and damage nodes are in place before initRoutine runs, so a test sees the unit as its
    // own setup leaves it.
    static std::unique_ptr<uGh13> walker() {
        auto unit = std::make_unique<uGh13>();
        unit->setState(cUnit::StateAlive);
        unit->mGroup = uCharacter::GroupCreature;
        // Gives nodes 0 to 43; the damage tests address nodes by number up to 43, so a smaller set
        // would leave them without a node to hit.
        addDamageNodes(*unit, 44);
        unit->initRoutine();
        return unit;
    }
    // With a null generator this counts every unit in the line; otherwise it counts just the
    // characters whose mpGenerator is the given unit. The cast yields null for a unit of another
    // class, which then adds 0.
    static u32 countLine(u32 line, const cUnit* generator) {
        u32 n = 0;
        for (cUnit* u = sUnit::spInstance->getLine(line).getTop(); u; u = u->getNext()) {
            const auto* c = zeCast<uCharacter>(u);
            n += !generator || (c && c->mpGenerator == generator);
        }
        return n;
    }
    // The generation tests call this before they ask for children, so that a closed wound cannot
    // be the reason for a refusal.
    static void openAllWounds(uGh13& unit) {
        for (u32 leg = 0; leg < uGh13::kLegNum; ++leg)
            unit.openWound(leg);
    }
};

/// The point at 12-bit angle `angle` off the facing at distance `d`, to one side or the other by the sign.
ZeVector3 pointAt(const uGh13& unit, s32 angle, f32 d) {
    // Row 2 of the rotation matrix is the facing. Its height is dropped and the rest normalised
    // below, so a tilted body still gives a point at the full distance `d` on the ground plane.
    const ZeVector3 forward = quatToMatrix(unit.getQuat()).row(2);
    const ZeVector3 f = normalize(ZeVector3(forward.x, 0.0f, forward.z));
    // A quarter unit further out, so that the angle reads back as `angle` however it is rounded.
    const f32 t = (f32(angle) + (angle < 0 ? -0.25f : 0.25f)) * (2.0f * kZePi / 4096.0f);
    // 4096 units make a full circle, so an angle of 1024 is a quarter turn. The quarter unit added
    // above is about 0.02 degrees and moves the point by very little.
    const f32 c = std::cos(t), s = std::sin(t);
    // Rotates the facing about Y. For a body facing +Z the offset is (s, 0, c) * d, so a positive
    // angle leans toward +X and a negative one toward -X. The point keeps the unit's own height.
    return unit.getPos() + ZeVector3(f.x * c + f.z * s, 0.0f, f.z * c - f.x * s) * d;
}

TEST(Gh13, theRecordTheTablesAndThePage) {
    // Asserted rather than expected, since the parent check that follows makes sense just for a
    // record that is registered under its id.
    ASSERT_EQ(ZeClassInfo::findById(0x03130000u), &uGh13::sClassRecord);
    EXPECT_EQ(uGh13::sClassRecord.getParent(), &uGharl::sClassRecord);
    const auto unit = std::make_unique<uGh13>();
    EXPECT_EQ(unit->mLifeMax, 32000.0f);
    EXPECT_EQ(unit->mEnergyMax, 2500.0f);
    EXPECT_EQ(unit->getBlendNum(), 3u);
    EXPECT_EQ(unit->mScrAdj.mRadius, 2600.0f);
    EXPECT_TRUE(unit->mIsDieForceCarbon);
    EXPECT_TRUE(unit->mUCharFlag0 & (1u << 30));
    EXPECT_EQ(unit->getPartsNum(), 8u);
    EXPECT_TRUE(unit->hasBreakableParts());
    EXPECT_TRUE(unit->isCockpitChar());
    EXPECT_EQ(unit->getDieFadeValueCarbon(), 3.6f);
    EXPECT_EQ(unit->mGenerationMaxNum, 60);
    EXPECT_EQ(unit->mActiveGeneratorNum, 4u);
    EXPECT_EQ(uGh13::sEffectIds[0], 0x05000073u);
    EXPECT_EQ(uGh13::sEffectIds[15], 165u);
    EXPECT_EQ(uGh13::sEffectIds[47], 0x0400008Au);
    // 48 ids of 4 bytes each, which is why index 47 above is the last entry looked at.
    EXPECT_EQ(uGh13::sFiles.mEffectSize, 48u * 4u);
    EXPECT_STREQ(uGh13::sFiles.mpCloth, "model\\gh\\gh13\\gh13");
    EXPECT_EQ(uGh13::sTemplate[1].mGroup, 3);
    EXPECT_EQ(uGh13::sTemplate[1].mId, 0x1C);
    EXPECT_EQ(uGh13::sFootBlast.mParam.Attribute, 0x10030u);
    EXPECT_EQ(uGh13::sFootBlast.mParam.HitBackTimer, 10);
    EXPECT_EQ(uGh13::sFootBlast.mParam.HitBackSpeed, 5.0f);
    EXPECT_EQ(uGh13::sFootBlast.mMoveTimer, 15.0f);
    EXPECT_EQ(uGh13::sFootBlast.mHitRadius, 500.0f);

    // The whole property list is compared as one string, so adding, renaming or reordering a
    // property fails here, and so does a change in the empty names at its end.
    const std::string names = propertyNamesFrom(*unit, "Gh13");
    EXPECT_EQ(names,
              "Gh13,mChain[0],mChain[1],mTargetPoint,mAnchorCmd,mIKFlag,mIKJntNo,mIKTimer,mIKTargetPos,"
              "mGenerationNum,mGenerationMaxNum,mActiveGeneratorNum,mIsWire,mWalkBlendRate,"
              "mWalkMotFrameRate,mWalkLR,mResMan,,");

    uCharacter::MotSeqName sequence[uCharacter::kMotSeqNameNum];
    uCharacter::MotSeqName event[uCharacter::kMotSeqNameNum];
    // Fills both arrays, which must have room for kMotSeqNameNum entries; the checks below look at
    // the sequence names.
    unit->getMotSeqNames(sequence, event);
    EXPECT_STREQ(sequence[0].mpName, "QUAKE FR");
    EXPECT_STREQ(sequence[4].mpName, "EFC LEG FR");
    EXPECT_STREQ(sequence[11].mpName, "EFC_FREE7");
}

TEST_F(Gh13Test, theCameraBitIsSetWhileAWalkerLives) {
    ASSERT_NE(sCamera::spInstance, nullptr);
    // A reference into the live viewport, so the reads below see what the walker's setup and its
    // destruction do to the bit.
    u32& attr = sCamera::spInstance->getViewport(0).mAttr;
    // Cleared first, so that a bit left over from earlier cannot make the check inside the block
    // pass.
    attr &= ~uGh13::kCameraAttrLargeEnemy;
    {
        // The inner block limits the walker's life: its unique_ptr destroys it at the closing
        // brace, before the last check reads the bit again.
        const auto unit = walker();
        EXPECT_TRUE(attr & uGh13::kCameraAttrLargeEnemy);
        EXPECT_TRUE(unit->mFootAdjust);
        EXPECT_EQ(unit->mGhLightMapScaleNum, uGh13::kTintNum);
        // These parts start hidden. Part 11, for example, appears when armour 0 breaks and part 7
        // disappears, as the next test shows.
        for (u32 part : {11u, 14u, 23u, 26u})
            EXPECT_FALSE(unit->isPartsDisp(part)) << part;
        EXPECT_EQ(unit->mChain[0].mSpring, 0.24f);
        EXPECT_EQ(unit->mChain[1].mPull, 0.5f);
        EXPECT_EQ(unit->mChain[1].mLoop, 10);
    }
    EXPECT_FALSE(attr & uGh13::kCameraAttrLargeEnemy);
}

TEST_F(Gh13Test, aThirdArmourBreakWithTwoLegsCrippledIsIgnoredAndItsRequestStays) {
    auto unit = walker();
    unit->mIsPartsBreakReq[0] = true;
    unit->mIsPartsBreakReq[1] = true;
    // One call serves both waiting requests and fills the rows in index order: row 0 takes leg 0
    // and row 1 takes leg 1.
    unit->breakParts();
    ASSERT_EQ(unit->mCrippledNum, 2u);
    EXPECT_EQ(unit->mCrippledLeg[0].mLeg, 0);
    EXPECT_EQ(unit->mCrippledLeg[1].mLeg, 1);
    EXPECT_FALSE(unit->isPartsDisp(7));
    EXPECT_TRUE(unit->isPartsDisp(11));
    // Node order differs from armour order: armours 0, 1, 2 and 3 belong to nodes 19, 21, 20 and
    // 22. Breaking armours 0 and 1 therefore switches off 19 and 21 and leaves 20 on.
    EXPECT_FALSE(unit->mHit.getNode(19)->mEntry);
    EXPECT_FALSE(unit->mHit.getNode(21)->mEntry);
    // Both rows are taken by now, so this break has nowhere to go. It must change neither the
    // count, nor the part display, nor node 20.
    unit->mIsPartsBreakReq[2] = true;
    unit->breakParts();
    EXPECT_TRUE(unit->mIsPartsBreakReq[2]) << "the request stays";
    EXPECT_EQ(unit->mCrippledNum, 2u);
    EXPECT_TRUE(unit->isPartsDisp(8)) << "armour 2 still on";
    EXPECT_TRUE(unit->mHit.getNode(20)->mEntry);

    // Repairing the first row brings its armour back and moves the second row up.
    unit->repairRow(0);
    // Row 1, which held leg 1, has become row 0. Code that keeps a row number across a repair
    // would point at another leg afterwards.
    EXPECT_EQ(unit->mCrippledNum, 1u);
    EXPECT_EQ(unit->mCrippledLeg[0].mLeg, 1);
    EXPECT_TRUE(unit->isPartsDisp(7));
    EXPECT_FALSE(unit->isPartsDisp(11));
    EXPECT_TRUE(unit->mHit.getNode(19)->mEntry);
    // No new request is made here: the one for armour 2 that was left set above is served now that
    // a row is free.
    unit->breakParts();
    EXPECT_FALSE(unit->mIsPartsBreakReq[2]) << "room for the waiting break now";
    EXPECT_EQ(unit->mCrippledNum, 2u);
}

TEST_F(Gh13Test, theCapAllowsAQuarterOfTheMaximumPerActiveGenerator) {
    auto unit = walker();
    openAllWounds(*unit);
    unit->mGenerationMaxNum = 60;
    unit->mActiveGeneratorNum = 2;
    u32 made = 0;
    // 40 tries against a cap of 60 / 4 * 2 = 30, so the last ten have to be refused. Each success
    // adds 1 to `made`.
    for (u32 i = 0; i < 40; ++i)
        made += unit->generateCreature(1, 43);
    EXPECT_EQ(made, 30u);
    EXPECT_EQ(unit->mGenerationNum, 30);
    // The counter in the walker and the units in the line have to agree, as the cap is worked out
    // from the counter alone.
    EXPECT_EQ(countLine(kCharLine, unit.get()), 30u);
    auto* child = zeCast<uGh1C>(sUnit::spInstance->getLine(kCharLine).getTop());
    ASSERT_NE(child, nullptr);
    // A child that ends gives its place back.
    child->mMomentFlag |= uGh0B::kMomentGone;
    // The child reports its end to its generator from here, which takes the counter from 30 to 29.
    // One more child then fits, and the try after it meets the cap of 30 again.
    child->updateCollision();
    EXPECT_EQ(unit->mGenerationNum, 29);
    EXPECT_TRUE(unit->generateCreature(1, 42));
    EXPECT_FALSE(unit->generateCreature(1, 42));

    // Think-written counts: none active allows none, a huge count is held by the maximum.
    struct Case {
        s32 mMax;
        u32 mActive;
        s32 mNum;
        bool mIsAllowed;
    };
    // The cap is a quarter of the maximum times the active count, held to the maximum. With 60 and
    // 0xFFFFFFFF it stays 60, so 59 living children allow one more and 60 do not. A maximum of 0
    // or -5 allows none.
    for (const Case& c : {Case{60, 0, 0, false}, Case{60, 0xFFFFFFFFu, 59, true},
                          Case{60, 0xFFFFFFFFu, 60, false}, Case{0, 4, 0, false}, Case{-5, 4, 0, false}}) {
        // The fields are written directly, and isGenerationAllowed is asked without making a
        // child, so the cases do not depend on each other.
        unit->mGenerationMaxNum = c.mMax;
        unit->mActiveGeneratorNum = c.mActive;
        unit->mGenerationNum = c.mNum;
        EXPECT_EQ(unit->isGenerationAllowed(), c.mIsAllowed) << c.mMax << " " << c.mActive << " " << c.mNum;
    }
    EXPECT_FALSE(unit->generateCreature(uGh13::kTemplateNum, 42)) << "no template past the table";
}

TEST_F(Gh13Test, woundTimersReopenOnZeroAndHoldAnOpenWoundAtZero) {
    auto unit = walker();
    // With a delta of 1, one update takes exactly 1 off a running timer, which the exact
    // comparisons below rely on.
    mpMain->setDelta(1.0f);
    for (u32 leg = 0; leg < uGh13::kLegNum; ++leg)
        unit->closeWound(leg);
    for (u32 leg = 0; leg < uGh13::kLegNum; ++leg) {
        EXPECT_FALSE(unit->isWoundOpen(leg));
        // Closing a wound starts its timer at the full closed time; from there update counts it
        // down to the reopening.
        EXPECT_EQ(unit->mLegTimer[leg], uGh13::kWoundClosedTime);
    }
    // Leg 0 lands on 0 exactly, leg 1 steps past it, leg 2 is open, leg 3 keeps counting.
    unit->mLegTimer[0] = 1.0f;
    unit->mLegTimer[1] = 0.5f;
    unit->openWound(2);
    unit->mLegTimer[2] = 40.0f;
    unit->mLegTimer[3] = 500.0f;
    // Traced for one step: leg 0 goes from 1 to 0 and opens, leg 1 from 0.5 to -0.5 and stays
    // closed, open leg 2 drops from 40 to 0, and leg 3 goes from 500 to 499.
    unit->update();
    EXPECT_TRUE(unit->isWoundOpen(0)) << "landing on 0 opens the same frame";
    EXPECT_EQ(unit->mLegTimer[0], 0.0f);
    EXPECT_FALSE(unit->isWoundOpen(1));
    EXPECT_LT(unit->mLegTimer[1], 0.0f);
    EXPECT_EQ(unit->mLegTimer[2], 0.0f) << "an open wound holds 0";
    EXPECT_EQ(unit->mLegTimer[3], 499.0f);
    // Leg 1 enters this update at -0.5. The negative value is replaced by 0, and the wound opens
    // in this call, one frame later than leg 0 did.
    unit->update();
    EXPECT_EQ(unit->mLegTimer[1], 0.0f);
    EXPECT_TRUE(unit->isWoundOpen(1)) << "below 0 is set to 0 and opens the next frame";
    EXPECT_TRUE(unit->isPartsDisp(uGh13::sLegs[1].mWoundBits[1]));
    EXPECT_FALSE(unit->isPartsDisp(uGh13::sLegs[1].mClosedBit));
    // Parts 0 to 3 are the armours and 4 to 7 the wounds, so leg 1's wound is part 5. Once open,
    // it has its full life to lose.
    EXPECT_EQ(unit->getPartsLife(5), uGh13::kWoundLife);
    EXPECT_TRUE(unit->mSynchroFlag & uGh13::sLegs[1].mOpenBit);
}

TEST_F(Gh13Test, crippledRowsCountToTheLegPainAndStopWhileDown) {
    auto unit = walker();
    mpMain->setDelta(1.0f);
    unit->mIsPartsBreakReq[3] = true;
    unit->breakParts();
    ASSERT_EQ(unit->mCrippledNum, 1u);
    // Set 1.5 below the 900 at which the pain comes, so that neither the first nor the second
    // counted frame lands on it exactly.
    unit->mCrippledLeg[0].mTimer = 898.5f;
    unit->mDownTimer = 5.0f;
    unit->update();
    EXPECT_EQ(unit->mCrippledLeg[0].mTimer, 898.5f) << "not while down";
    // The leg's synchro bit is set although the down timer holds its row's count still.
    EXPECT_TRUE(unit->mSynchroFlag & 8u);
    unit->mDownTimer = 0.0f;
    // The first counted frame brings the row to 899.5, just short of the pain. The next would
    // reach 900.5, so the timer is held at 900 and mIsLegPain is set.
    unit->update();
    EXPECT_FALSE(unit->mIsLegPain);
    unit->update();
    EXPECT_TRUE(unit->mIsLegPain);
    EXPECT_EQ(unit->mCrippledLeg[0].mTimer, 900.0f);
}

TEST_F(Gh13Test, theWalksTurningLatchHasHysteresis) {
    auto unit = walker();
    request(*unit, 0, 1);
    struct Step {
        s32 mAngle;
        bool mIsTurning;
    };
    // The latch sets at 456, about 40 degrees, and clears at 340, about 30 degrees. In between it
    // keeps its state, so 400 reads true after 456 and false after 340. The sign does not matter:
    // -700 sets it too. The steps share one unit and work in this order only.
    for (const Step& s : {Step{455, false}, Step{456, true}, Step{400, true}, Step{341, true},
                          Step{340, false}, Step{400, false}, Step{-700, true}}) {
        unit->mTargetPos = pointAt(*unit, s.mAngle, 5000.0f);
        unit->modeAction();
        EXPECT_EQ(unit->mIsTurning, s.mIsTurning) << s.mAngle;
    }
}

TEST_F(Gh13Test, generationTriesFallOnEvenFramesOfTheirWindow) {
    auto unit = walker();
    // With all four generators active and a maximum of 60 the cap is 60, so neither the cap nor a
    // closed wound hides a try.
    openAllWounds(*unit);
    request(*unit, 1, 38);
    // The first call starts the action and moves mRno3 to 1; the tries belong to the calls after
    // it.
    unit->modeHandler1();
    ASSERT_EQ(unit->mRno3, 1);
    // Runs past both ends of the window. Of these 21 frames, 90, 92, 94, 96 and 98 make a child,
    // while 88, 100 and the odd ones make none.
    for (s32 f = 85; f <= 105; ++f) {
        unit->getMotion(0).mFrame = f32(f);
        unit->modeHandler1();
    }
    EXPECT_EQ(unit->mGenerationNum, 5) << "frames 90, 92, 94, 96 and 98";
    EXPECT_EQ(countLine(kCharLine, unit.get()), 5u);
    // Fractional frames within one even frame try once.
    for (f32 f : {146.0f, 146.25f, 146.5f, 147.0f}) {
        unit->getMotion(0).mFrame = f;
        unit->modeHandler1();
    }
    // Frame 146 gives the sixth child. 146.25 and 146.5 still belong to that even frame and 147 is
    // odd, so a motion that advances by fractions does not make extra children.
    EXPECT_EQ(unit->mGenerationNum, 6);
}

TEST_F(Gh13Test, theJumpClampsItsLengthAndGoesSidewaysForATargetFarOff) {
    auto unit = walker();
    struct Case {
        s32 mAngle;
        f32 mDistance;
        f32 mLength;
        s32 mOffFacing;  // the jump's angle off the facing, 12-bit
    };
    // Length is held between 3000 and 8000: 1000 becomes 3000, 5000 stays, 20000 becomes 8000. The
    // direction follows the target at 200, but targets at 911 and -1900 both give a jump 910 units
    // off the facing, about 80 degrees.
    for (const Case& c :
         {Case{0, 1000.0f, 3000.0f, 0}, Case{200, 5000.0f, 5000.0f, 200}, Case{0, 20000.0f, 8000.0f, 0},
          Case{911, 4000.0f, 4000.0f, 910}, Case{-1900, 1000.0f, 3000.0f, -910}}) {
        unit->mTargetPos = pointAt(*unit, c.mAngle, c.mDistance);
        const ZeVector3 v = unit->getJumpVector();
        EXPECT_NEAR(std::hypot(v.x, v.z), c.mLength, 0.5f) << c.mAngle;
        EXPECT_EQ(v.y, 0.0f);
        // Adding the vector to the position turns it into a point, so the jump's direction can be
        // measured with the same function as the target's.
        const s32 off = unit->getSignedAngleTo(unit->getPos() + v);
        EXPECT_NEAR(f32(std::abs(off)), f32(std::abs(c.mOffFacing)), 2.0f) << c.mAngle;
        if (c.mOffFacing != 0) {
            // The check above compares magnitudes, so the side is checked separately. It is left
            // out for a jump straight ahead, where the sign of an angle near 0 means nothing.
            EXPECT_EQ(off > 0, unit->getSignedAngleTo(unit->mTargetPos) > 0) << "toward the target's side";
        }
    }
}

TEST_F(Gh13Test, theChargeCoversAtMost2200InItsLast40Frames) {
    for (f32 distance : {1000.0f, 2200.0f, 9000.0f}) {
        auto unit = walker();
        unit->mTargetPos = pointAt(*unit, 0, distance);
        request(*unit, 1, 46);
        unit->modeHandler1();
        // The charge turns part damage off from its start; damageRoutingByHitKind shows what that
        // does to a hit on armour.
        ASSERT_TRUE(unit->mIsPartDamageOff);
        // The frame before the run starts, so that the next call sees the motion arrive at 170.
        unit->getMotion(0).mFrame = 169.0f;
        unit->modeHandler1();
        unit->getMotion(0).mFrame = 170.0f;
        unit->modeHandler1();
        // The speed is fixed at frame 170 and lasts until 210, which is 40 frames. A target at
        // 1000 gives 25 a frame, and those at 2200 and 9000 both give 55.
        const f32 covered = std::hypot(unit->mSpd.x, unit->mSpd.z) * 40.0f;
        EXPECT_NEAR(covered, std::min(distance, 2200.0f), 0.5f) << distance;
        EXPECT_GE(unit->mMutekiTimer, 2.0f);
        // Frame 210 ends the run: the speed returns to zero and the strands are told to let go.
        // Action 46 does not cut them when it starts, as the table in the next test shows.
        unit->getMotion(0).mFrame = 210.0f;
        unit->modeHandler1();
        EXPECT_EQ(unit->mSpd, ZeVector3());
        EXPECT_TRUE(unit->mAnchorCmd & uGh13::kAnchorCut);
    }
}

TEST_F(Gh13Test, theStrandsCountOnTheAnchorCommandOfTheirThrower) {
    auto unit = walker();
    // The strands start from joints, so the walker needs a model that has them; 20 joints cover
    // the feet used here.
    writeModel("model\\gh\\gh13\\legs", 20, false);
    ASSERT_TRUE(unit->loadModel("model\\gh\\gh13\\legs"));
    // Brings the joints' world positions up to date before the strands are thrown from them.
    unit->updateWorldMatrix();
    unit->fireStrands(0);
    EXPECT_EQ(countLine(kShellLine, nullptr), 6u) << "three strands each way";
    for (cUnit* u = sUnit::spInstance->getLine(kShellLine).getTop(); u; u = u->getNext()) {
        auto* strand = zeCast<uShellModelAA>(u);
        ASSERT_NE(strand, nullptr);
        // Each strand points back to the walker, which is the unit whose mAnchorCmd decides when
        // it lets go.
        EXPECT_EQ(strand->mpHitParent, unit.get());
    }
    // The commands of the modes: the pose, the heavy attacks, the light hits and the wound's closing keep the
    // strands, the rest cut them.
    struct Case {
        u8 mMode, mAction;
        bool mIsCut;
    };
    // Expected result for the first call of each mode and action. Two heavy reactions of mode 3
    // differ, for example: action 2 keeps the strands and action 3 cuts them.
    for (const Case& c : {Case{0, 3, false}, Case{0, 0, true}, Case{1, 42, false}, Case{1, 41, true},
                          Case{2, 0, true}, Case{1, 46, false}, Case{3, 0, false}, Case{3, 2, false},
                          Case{3, 128, false}, Case{3, 3, true}, Case{3, 1, true}, Case{3, 22, true}}) {
        // Both fields are set anew for each case, because a case that cuts leaves the command set
        // and the wire flag clear for the one after it.
        unit->mAnchorCmd = 0;
        unit->mIsWire = true;
        request(*unit, c.mMode, c.mAction);
        unit->runMode();
        EXPECT_EQ((unit->mAnchorCmd & uGh13::kAnchorCut) != 0, c.mIsCut)
            << int(c.mMode) << " " << int(c.mAction);
        // The wire flag goes out together with the cut command, so the two must not be changed
        // apart from each other.
        EXPECT_EQ(unit->mIsWire, !c.mIsCut);
    }
    clearLines();
    // This walker has no model loaded. fireStrands must notice that the joints are missing and add
    // nothing, for either argument.
    const auto bare = walker();
    bare->fireStrands(1);
    bare->fireStrands(7);
    EXPECT_EQ(countLine(kShellLine, nullptr), 0u) << "no joints, no strands";
}

TEST_F(Gh13Test, theFootReachMovesOnlyXAndZOfTheReachingFoot) {
    auto unit = walker();
    const ZeVector3 target(1000.0f, 500.0f, 2000.0f);
    unit->mIKFlag = uGh13::IKReaching;
    unit->setIKTarget(12, target, 4.0f);
    // The rate is one over the frame count: 1 / 4 = 0.25. Each accepted contact of the reaching
    // foot adds it to the blend toward the target.
    EXPECT_EQ(unit->mIKRate, 0.25f);
    uCharacter::Contact other;
    other.mKind = 4;
    other.mPos = ZeVector3(0.0f, 30.0f, 0.0f);
    // The reach is set on foot 12, and the contact's mKind names the foot it belongs to, so a
    // contact of foot 4 passes through unchanged.
    EXPECT_FALSE(unit->acceptContact(other, ZeVector3()));
    EXPECT_EQ(other.mPos, ZeVector3(0.0f, 30.0f, 0.0f)) << "another foot stays";
    uCharacter::Contact foot;
    foot.mKind = 12;
    foot.mFlag = uCharacter::Contact::kTouch;
    foot.mPos = ZeVector3(0.0f, 30.0f, 0.0f);
    EXPECT_FALSE(unit->acceptContact(foot, ZeVector3()));
    // A quarter of 1000 is 250 and a quarter of 2000 is 500. The target's height of 500 is
    // ignored, which leaves the foot on the ground its own contact found.
    EXPECT_EQ(foot.mPos, ZeVector3(250.0f, 30.0f, 500.0f)) << "a quarter of the way, Y kept";
    // While the foot is being moved, its touch flag is taken away, so the contact does not count
    // as standing.
    EXPECT_EQ(foot.mFlag & uCharacter::Contact::kTouch, 0u);
    // acceptContact writes the blended point back into the contact, so the foot's own point has to
    // be restored before each call. Three more calls take the blend through 0.5 and 0.75 to 1.
    for (u32 i = 0; i < 3; ++i) {
        foot.mPos = ZeVector3(0.0f, 30.0f, 0.0f);
        unit->acceptContact(foot, ZeVector3());
    }
    EXPECT_EQ(foot.mPos, ZeVector3(1000.0f, 30.0f, 2000.0f));
    // A planted foot takes the target's X and Z outright, wherever its own contact lies, and still
    // keeps its own Y.
    unit->mIKFlag = uGh13::IKPlanted;
    foot.mPos = ZeVector3(-40.0f, 7.0f, 9.0f);
    unit->acceptContact(foot, ZeVector3());
    EXPECT_EQ(foot.mPos, ZeVector3(1000.0f, 7.0f, 2000.0f));
    // The return over 8 frames: the foot's own point at the end.
    unit->mIKFlag = uGh13::IKReturning;
    // Hands the current target back in, so that the return starts from the planted point and just
    // the rate changes, to 1 / 8.
    unit->setIKTarget(12, unit->getIKTargetPos(), 8.0f);
    for (u32 i = 1; i <= 8; ++i) {
        foot.mPos = ZeVector3(0.0f, 30.0f, 0.0f);
        unit->acceptContact(foot, ZeVector3());
        const f32 t = f32(i) / 8.0f;
        // The target's share shrinks by an eighth per call: X is 875 after the first, 500 after
        // the fourth and 0 after the eighth.
        EXPECT_NEAR(foot.mPos.x, 1000.0f * (1.0f - t), 0.01f) << i;
        EXPECT_NEAR(foot.mPos.z, 2000.0f * (1.0f - t), 0.01f) << i;
        EXPECT_EQ(foot.mPos.y, 30.0f);
    }
    unit->mIKFlag = uGh13::IKOff;
    foot.mPos = ZeVector3(5.0f, 6.0f, 7.0f);
    unit->acceptContact(foot, ZeVector3());
    EXPECT_EQ(foot.mPos, ZeVector3(5.0f, 6.0f, 7.0f));
}

TEST_F(Gh13Test, theReachIsABoxInTheYawFrameMirroredForTheLeftFoot) {
    auto unit = walker();
    struct Case {
        u32 mFoot;
        ZeVector3 mOffset;
        bool mIsIn;
    };
    // The limits belong to the box: Z runs from -2000 to 3000, and foot 4 reaches to +1800 in X.
    // For foot 12 the X range is mirrored, so its limit is -1800, and +1900, out of reach for foot
    // 4, is within it.
    for (const Case& c : {Case{4, {1800.0f, 0.0f, 3000.0f}, true}, Case{4, {1801.0f, 0.0f, 0.0f}, false},
                          Case{4, {-2000.0f, 0.0f, -2000.0f}, true}, Case{4, {0.0f, 0.0f, 3001.0f}, false},
                          Case{12, {-1800.0f, 0.0f, 0.0f}, true}, Case{12, {1900.0f, 0.0f, 0.0f}, true},
                          Case{12, {-1900.0f, 0.0f, 0.0f}, false}, Case{12, {0.0f, 0.0f, -2001.0f}, false}}) {
        ZeVector3 offset;
        EXPECT_EQ(unit->isInReach(c.mFoot, ZeVector3(), c.mOffset, offset), c.mIsIn)
            << c.mFoot << " " << c.mOffset.x << " " << c.mOffset.z;
    }
    // With the body turned by 90 degrees, a point 2500 ahead lies 2500 along the world's X axis.
    // It must still come back as Z in the body's frame, which shows that the yaw is taken out
    // before the box is tested.
    unit->setYawDegrees(90.0f);
    ZeVector3 offset;
    EXPECT_TRUE(unit->isInReach(4, ZeVector3(),
                                unit->getPos() + quatToMatrix(unit->getQuat()).row(2) * 2500.0f, offset));
    EXPECT_NEAR(offset.z, 2500.0f, 0.5f) << "forward in the body's frame";
}

TEST_F(Gh13Test, damageRoutingByHitKind) {
    struct Case {
        u32 mNode;
        bool mIsDown;
        s32 mPart;  // -1: none
        s32 mPartLoss;
        bool mIsKept;
        s32 mBodyDamage;  // the body's share of a kept hit
    };
    // 500 breaks no part: one break a frame would keep the next part at 1.
    for (const Case& c : {Case{19, false, 0, 500, true, 100}, Case{20, false, 2, 500, true, 100},
                          Case{21, true, 1, 50, true, 100}, Case{22, true, 3, 50, true, 100},
                          Case{23, false, 4, 500, true, 0}, Case{26, true, 7, 500, true, 0},
                          Case{12, false, -1, 0, false, 0}, Case{15, false, -1, 0, false, 0},
                          Case{43, false, -1, 0, true, 500}, Case{5, false, -1, 0, true, 500}}) {
        auto unit = walker();
        unit->mDownTimer = c.mIsDown ? 10.0f : 0.0f;
        const f32 life = unit->mLife;
        // Life of all parts before the hit, so that the loss can be checked for the part that was
        // hit and for the seven that must not change.
        std::vector<s32> parts;
        for (u32 p = 0; p < uGh13::kPartNum; ++p)
            parts.push_back(unit->getPartsLife(p));
        // The hook lowers the part's life and says whether the hit goes on. The body's share is a
        // separate question, put to getBodyDamage below.
        EXPECT_EQ(unit->damagePartHook(c.mNode, 500, 0, 0), c.mIsKept) << c.mNode;
        EXPECT_EQ(unit->mLife, life) << "the hit path takes the body's share " << c.mNode;
        if (c.mIsKept) {
            EXPECT_EQ(unit->getBodyDamage(c.mNode, 500), c.mBodyDamage) << c.mNode;
        }
        for (u32 p = 0; p < uGh13::kPartNum; ++p)
            EXPECT_EQ(parts[p] - unit->getPartsLife(p), s32(p) == c.mPart ? c.mPartLoss : 0)
                << c.mNode << " " << p;
        // Bit 0x400 is raised by a hit while the walker is down and must stay clear otherwise,
        // even for a hit that is refused.
        EXPECT_EQ((unit->mMomentFlag & 0x400) != 0, c.mIsDown) << c.mNode;
    }
    auto off = walker();
    off->mIsPartDamageOff = true;
    const s32 armour = off->getPartsLife(0);
    // With part damage off the hit is still accepted, but the armour keeps its life and the body
    // takes the whole 1000 instead of a fifth.
    EXPECT_TRUE(off->damagePartHook(19, 1000, 0, 0));
    EXPECT_EQ(off->getPartsLife(0), armour);
    EXPECT_EQ(off->getBodyDamage(19, 1000), 1000);

    const cHitParam record;
    auto unit = walker();
    // A standing walker takes a fifth of a hit on node 43: 1000 becomes 200. The filter leaves
    // armour node 19 alone, since armour has its own split, and node 27 passes in full while the
    // walker is down.
    EXPECT_EQ(unit->filterDamageByNode(1000, 43, record), 200);
    EXPECT_EQ(unit->filterDamageByNode(1000, 19, record), 1000);
    unit->mDownTimer = 3.0f;
    EXPECT_EQ(unit->filterDamageByNode(1000, 27, record), 1000);
}

TEST_F(Gh13Test, theCarcassMaskNamesTheIntactParts) {
    auto unit = walker();
    EXPECT_EQ(unit->getIntactMask(), 0xFFu);
    struct Case {
        u32 mPart;
        u32 mBit;
    };
    // The bits do not follow the part numbers: parts 1 and 2 trade places, and so do 5 and 6.
    // Breaking part 1 clears bit 4 and leaves 0xFB; shifting 1 by the part number would name the
    // wrong leg.
    for (const Case& c : {Case{0, 1}, Case{1, 4}, Case{2, 2}, Case{3, 8}, Case{4, 16}, Case{5, 64},
                          Case{6, 32}, Case{7, 128}}) {
        auto broken = walker();
        broken->setPartsBreak(c.mPart, true);
        EXPECT_EQ(broken->getIntactMask(), 0xFFu & ~c.mBit) << c.mPart;
        // Hit kinds of armours 0 to 3, in the same crossed order. The wounds follow plainly: part
        // 4 has kind 42 and part 7 has kind 45.
        static constexpr u32 kArmourKinds[4] = {2, 10, 6, 14};
        EXPECT_FALSE(broken->isPartHit(c.mPart < 4 ? kArmourKinds[c.mPart] : 42 + c.mPart - 4)) << c.mPart;
    }
    // A kind that belongs to no part cannot be broken off, so it remains open to hits.
    EXPECT_TRUE(unit->isPartHit(30)) << "an unmapped kind";
}

TEST_F(Gh13Test, energyDropsAsSixteenPickupsFannedOut) {
    auto unit = walker();
    // The spawn log is static and outlasts a test, so it is emptied before counting.
    uOm::clearSpawnLog();
    unit->dropEnergy(ZeVector3(1.0f, 2.0f, 3.0f), 1000.9f);
    ASSERT_EQ(uOm::getSpawnLogNum(), 16u);
    for (u32 i = 0; i < 16; ++i) {
        const uOm::SpawnCall& call = uOm::getSpawnCall(i);
        // 1000.9 shared among 16 is about 62.56, and the fraction is dropped. The sixteen pickups
        // carry 992 together, so a little of the energy is lost to rounding.
        EXPECT_EQ(call.mAmount, 62u);
        EXPECT_EQ(call.mLifetime, 600);
        EXPECT_FALSE(call.mIsSpecial);
        // The velocities vary within these ranges, so the limits are checked and not the values. Z
        // stays 0, which keeps the fan in one plane.
        EXPECT_GE(call.mVelocity.x, -8.0f);
        EXPECT_LE(call.mVelocity.x, 8.0f);
        EXPECT_GE(call.mVelocity.y, 15.0f);
        EXPECT_LE(call.mVelocity.y, 35.0f);
        EXPECT_EQ(call.mVelocity.z, 0.0f);
    }
    uOm::clearSpawnLog();
    // An amount that leaves nothing for a single pickup throws none at all, instead of sixteen
    // empty ones.
    unit->dropEnergy(ZeVector3(), 0.9f);
    EXPECT_EQ(uOm::getSpawnLogNum(), 0u);
}

TEST_F(Gh13Test, badWordsAndMissingDataAreSkipped) {
    auto unit = walker();
    // Action numbers past every table and a step word out of range do nothing.
    for (u8 mode : {0, 1, 3, 4}) {
        for (u8 action : {13, 17, 19, 47, 200, 255}) {
            request(*unit, mode, action);
            // Written after the request, so that the handlers meet a step number that none of them
            // has. The loop has no expectation of its own: returning is the result.
            unit->mRno3 = 250;
            unit->runMode();
        }
    }
    // Rows naming legs past the table are masked onto the four legs.
    unit->mCrippledLeg[0] = {99, 1, 0.0f};
    // Keeping the low two bits turns 99 into leg 3 and -7 into leg 1, so the update and the
    // repairs below stay inside the leg tables.
    unit->mCrippledLeg[1] = {-7, 1, 0.0f};
    unit->mCrippledNum = 2;
    unit->update();
    // Row 5 lies past the two rows in use and must not lower the count; the two repairs of row 0
    // then bring it to 0.
    unit->repairRow(5);
    unit->repairRow(0);
    unit->repairRow(0);
    EXPECT_EQ(unit->mCrippledNum, 0u);
    // The count is unsigned, so a repair with no rows left has to stop at 0 rather than wrap to a
    // huge number.
    unit->repairRow(0);
    EXPECT_EQ(unit->mCrippledNum, 0u);
    // The get-up with one row stands at once and leaves that leg crippled.
    unit->mIsPartsBreakReq[1] = true;
    // A single row is below the two that the full get-up needs, so action 18 ends up in motion 6
    // and repairs nothing. The two-row path has its own test,
    // gettingUpTakesTheMotionOfItsTwoCrippledLegs.
    unit->breakParts();
    request(*unit, 0, 18);
    for (u32 i = 0; i < 3; ++i)
        unit->modeAction();
    EXPECT_EQ(unit->getMotion(0).getMotionNo(), 6u);
    EXPECT_EQ(unit->mCrippledNum, 1u);
    EXPECT_FALSE(unit->isPartsDisp(uGh13::sArmour[1].mHiddenBit));
    // A reach target or stomp side from the think that is out of reach leaves the foot alone.
    unit->mTargetPos = ZeVector3(1e30f, 0.0f, -1e30f);
    // No foot has this number. The target lies far outside the reach box as well, so the stomp has
    // to leave the reach off.
    unit->mTimer0 = 77;
    request(*unit, 1, 40);
    unit->modeHandler1();
    EXPECT_EQ(unit->mIKFlag, u32(uGh13::IKOff));
    // The results of these two calls are not looked at; they have to return when given 200 as an
    // index.
    unit->generateCreature(1, 200);
    unit->requestGroundEffect(0x0400008B, 200, nullptr);
}

TEST_F(Gh13Test, aTurnSwitchesOffTheAttackNodeOfTheFirstBareFoot) {
    // Motions 2 and 12 count as turns; motion 1 does not and serves as the counterexample.
    for (u16 motion : {2, 12, 1}) {
        auto unit = walker();
        unit->mIsPartsBreakReq[2] = true;  // the armour of the foot with bit 8: node 40
        unit->breakParts();
        // All four nodes are switched on after the break, so a node found off below was switched
        // off by the update and not by the break.
        for (u32 node : {38u, 39u, 40u, 41u})
            unit->mHit.getNode(node)->mEntry = true;
        // With the step already at 1 the update does not start the idle's own motion, which would
        // replace the number written next.
        unit->mRno3 = 1;  // the idle's motion already started
        unit->getMotion(0).mMotionNo = motion;
        unit->update();
        for (u32 node : {38u, 39u, 40u, 41u})
            EXPECT_EQ(unit->mHit.getNode(node)->mEntry, node != 40 || motion == 1) << motion << " " << node;
    }
}

TEST_F(Gh13Test, aHeavyHitWithTwoLegsCrippledFellsTheWalkerForItsDownTime) {
    for (u32 crippled : {2u, 1u}) {
        auto unit = walker();
        // With two rows filled the hit fells the walker; with one it is a plain heavy reaction.
        for (u32 leg = 0; leg < crippled; ++leg)
            unit->mIsPartsBreakReq[leg] = true;
        unit->breakParts();
        // A hit on the armour node of leg 1.
        unit->applyDamage(unit->mHit.getNode(21), nullptr, 100, false);
        request(*unit, 3, 3);
        unit->modeHandler3();
        EXPECT_EQ(unit->mRno3, crippled == 2 ? 20 : 10) << crippled;
        EXPECT_TRUE(unit->mIsHeavyReaction);
        EXPECT_TRUE(unit->mAnchorCmd & uGh13::kAnchorCut);
        EXPECT_EQ(unit->getMotion(0).getMotionNo(), crippled == 2 ? 101u : 97u) << "code 21";
        // Reports the motion as ending, so the next call leaves the fall and sets the down time.
        unit->getMotion(0).mState = uModel::Motion::StateEndNear;
        unit->modeHandler3();
        EXPECT_EQ(unit->mDownTimer, crippled == 2 ? 300.0f : 0.0f) << crippled;
        // The life at the moment of going down is kept as the mark from which the next test's 30
        // percent is measured. Without a fall it stays 0.
        EXPECT_EQ(unit->mDownLife, crippled == 2 ? s32(unit->mLife) : 0);
    }
}

TEST_F(Gh13Test, aDownEndsOnceThirtyPercentOfTheLifeIsLost) {
    auto unit = walker();
    // Marks the damage record as filled; its code of 19 selects the down motion 107.
    unit->mHit.mpDmgInfo->Flag = true;
    unit->mHit.mpDmgInfo->NodeNo = 19;
    // The mark is set by hand because this test enters the down step directly, without the fall
    // that would set it.
    unit->mDownLife = s32(unit->mLife);
    unit->setDownTimer(300.0f);
    request(*unit, 3, 5);
    unit->modeHandler3();
    EXPECT_EQ(unit->getMotion(0).getMotionNo(), 107u);
    // 29 percent of the maximum life is not enough to end the down. The further 2 percent below
    // makes 31, which sets the timer to 0 and gives a moment of invincibility.
    unit->mLife -= 0.29f * unit->mLifeMax;
    unit->modeHandler3();
    EXPECT_GT(unit->mDownTimer, 0.0f);
    unit->mLife -= 0.02f * unit->mLifeMax;
    unit->modeHandler3();
    EXPECT_EQ(unit->mDownTimer, 0.0f);
    EXPECT_GE(unit->mMutekiTimer, 1.0f);
    unit->mHit.mpDmgInfo->NodeNo = 3;
    request(*unit, 3, 5);
    // Set by hand so that its clearing shows: with code 3 in the record the action ends in its
    // first call.
    unit->mStatus |= uGharl::kStatusBusy;
    unit->modeHandler3();
    EXPECT_FALSE(unit->mStatus & uGharl::kStatusBusy) << "another kind ends at once";
}

TEST_F(Gh13Test, theDeathHooksAddAnEffectForEachIntactArmour) {
    // Effect files for all five ids exist, so a missing one below was not asked for, rather than
    // not found.
    writeEffects({0x07000027, 0x07000028, 0x07000029, 0x0700002A, 0x0700002B});
    auto unit = walker();
    unit->setPartsBreak(1, true);
    unit->onDieStart();
    auto effects = takeEffects();
    // Both lists are sorted because the order in which the effects start is not part of the check.
    std::sort(effects.begin(), effects.end());
    std::vector<std::string> expected{effectFile(0x07000027), effectFile(0x07000028), effectFile(0x07000029),
                                      effectFile(0x0700002B)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(effects, expected) << "armour 1's 0x0700002A is gone with it";
}

TEST_F(Gh13Test, theStrandsAnchorOnAWallAndLetGoOnTheFirstCutCommand) {
    // The strands need their own model, sound and effect before they can run frames. The resources
    // are released again at the end of the test.
    writeModel("model\\sh\\shaa_16\\shaa_16", uShellModelAA::kVertexNum);
    writeSound("SH\\SH_AA13\\SH_AA13", 2);
    writeCommon();
    writeEffects({uShellModelAA::kHitEffect});
    ASSERT_TRUE(uShellModelAA::requestResources());
    // A wall across z = 1000 between the front feet 4 and 12.
    SbcBuilder builder;
    builder.addPart();
    builder.addQuad({-5000, -5000, 1000}, {-5000, 5000, 1000}, {5000, 5000, 1000}, {5000, -5000, 1000},
                    0x1000);
    // The same quad with its corners in reverse order gives the wall a second face, so strands
    // coming from either side can hit it.
    builder.addQuad({5000, -5000, 1000}, {5000, 5000, 1000}, {-5000, 5000, 1000}, {-5000, -5000, 1000},
                    0x1000);
    MeshRef mesh = loadMesh(builder);
    ASSERT_NE(mpMain->getCollision()->addList(mesh.get(), 2, false), nullptr);

    std::vector<u8> parents(20, 0xFF);
    std::vector<ZeVector3> offsets(20, ZeVector3(0.0f, 500.0f, 0.0f));
    // Joints 11 and 12 sit at z = 2000 and the others at 0. The wall at 1000 stands between them,
    // and strands thrown either way run into it.
    offsets[11] = offsets[12] = ZeVector3(0.0f, 500.0f, 2000.0f);
    writeJointModel("model\\gh\\gh13\\walls", parents, offsets);
    auto unit = walker();
    ASSERT_TRUE(unit->loadModel("model\\gh\\gh13\\walls"));
    unit->updateWorldMatrix();
    unit->fireStrands(0);
    std::vector<uShellModelAA*> strands;
    for (cUnit* u = sUnit::spInstance->getLine(kShellLine).getTop(); u; u = u->getNext())
        strands.push_back(zeCast<uShellModelAA>(u));
    ASSERT_EQ(strands.size(), 6u);
    // Gives the strands time to fly the 1000 units and settle; all six must be anchored before the
    // cut is tried.
    for (u32 n = 0; n < 20; ++n)
        frame();
    for (const uShellModelAA* strand : strands)
        ASSERT_EQ(strand->mRno2, uShellModelAA::ActAnchored);
    // One more frame with no command given: an anchored strand must hold on by itself.
    frame();
    for (const uShellModelAA* strand : strands)
        EXPECT_FALSE(strand->mIsCut) << "the command is clear";
    request(*unit, 2, 0);
    // The handler just sets the cut command on the walker. The strands read it when they are
    // moved, so they let go in the frame() that follows.
    unit->modeHandler2();
    frame();
    for (const uShellModelAA* strand : strands) {
        EXPECT_TRUE(strand->mIsCut);
        // The high byte of mActReqNo holds the requested step, so the strand has asked to fade but
        // need not have begun.
        EXPECT_EQ(u8(strand->mActReqNo >> 8), uShellModelAA::ActFade);
    }
    // The strands go first, then the collision list that refers to the mesh, then the strands'
    // resources, so nothing is taken away while it is still in use.
    clearLines();
    mpMain->getCollision()->clearLists();
    uShellModelAA::releaseResources();
}

TEST_F(Gh13Test, theRoarsShakeByTheirKind) {
    struct Case {
        u32 mKind;
        u16 mTime;
        f32 mScale;
        u16 mStart, mEnd;
    };
    // Kind 1 is the stronger roar in every value: a longer and harder camera shake, and a pad
    // rumble that starts and ends higher.
    for (const Case& c : {Case{0, 300, 10.0f, 8000, 500}, Case{1, 330, 15.0f, 15000, 1000}}) {
        auto unit = walker();
        unit->roar(c.mKind);
        EXPECT_TRUE(unit->mCamRequestAt.mActive) << c.mKind;
        EXPECT_EQ(unit->mCamRequestAt.mTime, c.mTime);
        EXPECT_EQ(unit->mCamRequestAt.mVector, ZeVector3(0.0f, c.mScale, 0.0f)) << "the strength upward";
        EXPECT_EQ(unit->mPadRequestAt.mStart, c.mStart);
        EXPECT_EQ(unit->mPadRequestAt.mEnd, c.mEnd);
    }
    auto unit = walker();
    unit->roar(2);
    EXPECT_FALSE(unit->mCamRequestAt.mActive) << "no third kind";
    EXPECT_TRUE(unit->canTakeHit());
    // modeHandler3 sets this flag for a heavy reaction; while it is set the walker takes no
    // further hit.
    unit->mIsHeavyReaction = true;
    EXPECT_FALSE(unit->canTakeHit());
}

TEST_F(Gh13Test, gettingUpTakesTheMotionOfItsTwoCrippledLegs) {
    struct Case {
        u32 mFirst, mSecond;
        u32 mMotion;
    };
    // The motion depends on the pair of legs and not on which broke first: 0 with 1 and 1 with 0
    // both give 149. The seven cases cover all six pairs.
    for (const Case& c : {Case{0, 1, 149}, Case{1, 0, 149}, Case{0, 2, 151}, Case{2, 3, 150}, Case{3, 0, 153},
                          Case{1, 2, 154}, Case{3, 1, 152}}) {
        auto unit = walker();
        unit->mIsPartsBreakReq[c.mFirst] = true;
        // Each break gets a call of its own, so that the rows are filled in the order first,
        // second. One call for both would fill them by leg number.
        unit->breakParts();
        unit->mIsPartsBreakReq[c.mSecond] = true;
        unit->breakParts();
        ASSERT_EQ(unit->mCrippledNum, 2u);
        request(*unit, 0, 18);
        unit->modeAction();
        // The first call plays a common opening, motion 115; the second goes on to the motion of
        // the pair.
        EXPECT_EQ(unit->getMotion(0).getMotionNo(), 115u);
        unit->modeAction();
        EXPECT_EQ(unit->getMotion(0).getMotionNo(), c.mMotion) << c.mFirst << " " << c.mSecond;
        EXPECT_EQ(unit->mCrippledNum, 2u);
        // The repair waits for frame 7 of the motion, so until then both legs still count as
        // crippled.
        unit->getMotion(0).mFrame = 7.0f;
        unit->modeAction();
        EXPECT_EQ(unit->mCrippledNum, 0u) << "both rows repaired at frame 7";
        EXPECT_TRUE(unit->isPartsDisp(uGh13::sArmour[c.mFirst].mHiddenBit));
        // Cleared so that the bits found below were raised in this very call, after the repair.
        unit->mMomentFlag = 0;
        unit->getMotion(0).mFrame = 8.0f;
        unit->modeAction();
        EXPECT_EQ(unit->mMomentFlag & 0x4C0, 0x4C0u) << "after the repair until the motion ends";
    }
}

TEST_F(Gh13Test, theSpitVolleyThrowsTenLumpsAtOnceFromTheMouthJoint) {
    const struct {
        const char* mName;
        u32 mJointNum;
        u32 mLumps;
    } cases[] = {{"with the mouth joint", uGh13::kSpitJoint + 1, 10}, {"without it", uGh13::kSpitJoint, 0}};
    // A model with kSpitJoint + 1 joints has that joint as its last; with one joint less it is
    // missing, and the volley must throw nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto unit = walker();
        writeModel("model\\test\\gh13spit", c.mJointNum, false);
        cResMan set;
        // Gives the walker its model through a resource set. The set is released straight after,
        // and the unit goes on with the model it was given.
        ASSERT_TRUE(set.create(0) && set.setModel("model\\test\\gh13spit") && set.applyModel(unit.get()));
        set.release();
        unit->mTargetPos = pointAt(*unit, 0, 1000.0f);
        request(*unit, 1, 37);
        unit->modeHandler1();
        EXPECT_EQ(countLine(kShellLine, nullptr), c.mLumps);
        unit->modeHandler1();
        EXPECT_EQ(countLine(kShellLine, nullptr), c.mLumps) << "only at the start";
        clearLines();
    }
}

TEST_F(Gh13Test, theSpitAimIsRaisedForAMechTargetAndLessForAnyOtherTargetUnit) {
    // Declared before the loop, so the targets outlive every walker that points at them.
    cUnit plain;
    uCharacter human, mech;
    human.mGroup = uCharacter::GroupHuman;
    mech.mGroup = uCharacter::GroupMech;
    const struct {
        const char* mName;
        cUnit* mpTarget;
        f32 mLift;
    } cases[] = {{"no target unit", nullptr, 0.0f},
                 {"a unit that is no character", &plain, 100.0f},
                 {"a human", &human, 100.0f},
                 {"a mech", &mech, 200.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto unit = walker();
        writeModel("model\\test\\gh13mouth", uGh13::kSpitJoint + 1, false);
        ASSERT_TRUE(unit->loadModel("model\\test\\gh13mouth"));
        unit->updateWorldMatrix();
        unit->mTargetPos = pointAt(*unit, 0, 4000.0f);
        // The target unit decides the lift alone; where the lump goes comes from mTargetPos, which
        // pointAt puts at the walker's own height. The difference in Y is therefore exactly the
        // lift.
        unit->mpTarget = c.mpTarget;
        unit->fireSpit();
        const std::vector<uShellModelAB*> lumps = unitsOf<uShellModelAB>(kShellLine);
        // fireSpit throws a single lump; the volley of ten comes from the attack's handler.
        ASSERT_EQ(lumps.size(), 1u);
        EXPECT_FLOAT_EQ(lumps[0]->mTargetPos.y, unit->getPos().y + c.mLift);
        clearLines();
    }
}

TEST_F(Gh13Test, theSpitAndTheStrandsAreMarkedControlledExactlyWhenTheWalkersStatusIsNotZero) {
    // The walker's own bit set against its status, so that only the status can give the shells theirs.
    for (u8 status : {uCharacter::ControlNone, uCharacter::ControlPlayer, uCharacter::ControlEnemy}) {
        SCOPED_TRACE(int(status));
        auto unit = walker();
        writeModel("model\\test\\gh13mouth", uGh13::kSpitJoint + 1, false);
        ASSERT_TRUE(unit->loadModel("model\\test\\gh13mouth"));
        unit->updateWorldMatrix();
        unit->mTargetPos = pointAt(*unit, 0, 4000.0f);
        // The shells take over this status as it is, and their controlled bit is set for any value
        // but 0, whether a player or an enemy has control.
        unit->mControlStatus = status;
        unit->mStatus = status ? unit->mStatus & ~uCharacter::StatusControlled
                               : unit->mStatus | uCharacter::StatusControlled;
        unit->fireSpit();
        unit->fireStrands(0);
        const std::vector<uShellModelAB*> lumps = unitsOf<uShellModelAB>(kShellLine);
        const std::vector<uShellModelAA*> strands = unitsOf<uShellModelAA>(kShellLine);
        ASSERT_EQ(lumps.size(), 1u);
        ASSERT_EQ(strands.size(), 6u);
        // Strands and lump are gathered as plain characters, so the same two checks run on all
        // seven shells.
        std::vector<uCharacter*> shells(strands.begin(), strands.end());
        shells.push_back(lumps[0]);
        for (const uCharacter* shell : shells) {
            EXPECT_EQ(shell->mControlStatus, status);
            EXPECT_EQ((shell->mStatus & uCharacter::StatusControlled) != 0, status != 0);
        }
        clearLines();
    }
}

TEST_F(Gh13Test, withoutRoomTheSpitTheStrandsAndTheFootBlastAreSkipped) {
    const struct {
        const char* mName;
        ZeHeapSlot mSlot;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*mFire)(uGh13&);
    } cases[] = {
        {"spit", ZeHeapSlot::Unit, [](uGh13& unit) { unit.fireSpit(); }},
        {"strands", ZeHeapSlot::Unit, [](uGh13& unit) { unit.fireStrands(0); }},
        {"foot", ZeHeapSlot::Effect,
         [](uGh13& unit) {
             // Sets a motion trigger that the following update answers with the foot blast, the
             // way a footstep in a motion would.
             unit.mMotSeqTri[0] = 1;
             unit.update();
         }},
    };
    writeModel("model\\test\\gh13mouth", uGh13::kSpitJoint + 1, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto unit = walker();
        ASSERT_TRUE(unit->loadModel("model\\test\\gh13mouth"));
        unit->updateWorldMatrix();
        unit->mTargetPos = pointAt(*unit, 0, 4000.0f);
        {
            // Keeps the chosen heap slot full until the end of the inner block. The spit and the
            // strands need room in the unit slot, the foot blast in the effect slot.
            ZeFullHeap full(c.mSlot);
            c.mFire(*unit);
        }
        EXPECT_EQ(countLine(kShellLine, nullptr), 0u);
        // The same walker fires again once there is room. This shows that the first shot failed
        // for lack of memory and that skipping it left the walker able to fire.
        c.mFire(*unit);
        EXPECT_GT(countLine(kShellLine, nullptr), 0u) << "with room";
        clearLines();
    }
}

TEST_F(Gh13Test, theReachingStompReachesAtFrame34PlantsAt38AndReturnsOver8) {
    auto unit = walker();
    unit->mTargetPos = pointAt(*unit, 0, 1000.0f);
    request(*unit, 1, 40);
    unit->modeHandler1();
    EXPECT_EQ(unit->mTimer0, 12) << "a target on the non-negative side takes foot 12";
    EXPECT_EQ(unit->mIKFlag, u32(uGh13::IKPending));
    EXPECT_NEAR(unit->getMotion(1).mBlend, 0.5f, 1e-3f) << "1000 forward of the foot";
    // Puts the motion on a frame and runs one step of the attack at it.
    const auto at = [&](f32 f) {
        unit->getMotion(0).mFrame = f;
        unit->modeHandler1();
    };
    at(33.0f);
    EXPECT_EQ(unit->mIKFlag, u32(uGh13::IKPending));
    at(34.0f);
    EXPECT_EQ(unit->mIKFlag, u32(uGh13::IKReaching));
    EXPECT_EQ(unit->mIKJntNo, 12u);
    // Four frames of reach lead from frame 34 to 38, where the foot is planted; both numbers have
    // to change together.
    EXPECT_EQ(unit->mIKTimer, 4.0f);
    EXPECT_EQ(unit->getIKTargetPos(), unit->mStompPos);
    at(38.0f);
    EXPECT_EQ(unit->mIKFlag, u32(uGh13::IKPlanted));
    unit->getMotion(0).mState = uModel::Motion::StateEndNear;
    unit->modeHandler1();
    // The end state is taken back, or the next call would end the following motion before its
    // frame 13.
    unit->getMotion(0).mState = 0;
    at(13.0f);
    EXPECT_EQ(unit->mIKFlag, u32(uGh13::IKReturning));
    EXPECT_EQ(unit->mIKTimer, 8.0f);
    unit->getMotion(0).mState = uModel::Motion::StateEndNear;
    unit->modeHandler1();
    EXPECT_EQ(unit->mIKFlag, u32(uGh13::IKOff));

    // Out of reach: the stomp plays without the foot.
    auto away = walker();
    // An angle of -300 picks foot 4, and 9000 lies far beyond the 3000 the box allows. The reach
    // is then never pending, so frame 34 has nothing to start.
    away->mTargetPos = pointAt(*away, -300, 9000.0f);
    request(*away, 1, 40);
    away->modeHandler1();
    EXPECT_EQ(away->mTimer0, 4);
    EXPECT_EQ(away->mIKFlag, u32(uGh13::IKOff));
    away->getMotion(0).mFrame = 34.0f;
    away->modeHandler1();
    EXPECT_EQ(away->mIKFlag, u32(uGh13::IKOff));
}

TEST_F(Gh13Test, theDoubleStompStampsOnceInEachOfItsTwoMotionsAndEndsWithTheSecond) {
    auto unit = walker();
    unit->mTargetPos = pointAt(*unit, -300, 1000.0f);
    request(*unit, 1, 41);
    // A stomp asks for a camera shake. Clearing the request before the call makes the return value
    // tell whether this one frame stamped.
    const auto stampsAt = [&](f32 f) {
        unit->mCamRequestAt.mActive = false;
        unit->getMotion(0).mFrame = f;
        unit->modeHandler1();
        return unit->mCamRequestAt.mActive;
    };
    unit->modeHandler1();
    EXPECT_EQ(unit->getMotion(0).getMotionNo(), 58u) << "a target on the negative side takes foot 4";
    EXPECT_FALSE(stampsAt(39.0f));
    EXPECT_TRUE(stampsAt(40.0f)) << "the first stomp";
    // The target moves to the other side between the stomps. The next call starts the second
    // motion without waiting for an end state, and it has to look at the target anew.
    unit->mTargetPos = pointAt(*unit, 300, 1000.0f);
    unit->modeHandler1();
    EXPECT_EQ(unit->getMotion(0).getMotionNo(), 59u) << "the side is chosen again";
    EXPECT_FALSE(stampsAt(39.0f));
    EXPECT_TRUE(stampsAt(40.0f)) << "the second stomp";
    // The frame is still 40, so the stamp has to be remembered as done and not judged by the frame
    // alone.
    EXPECT_FALSE(stampsAt(40.0f)) << "no third";
    EXPECT_EQ(unit->getMotion(0).getMotionNo(), 59u);
    EXPECT_TRUE(unit->mStatus & uGharl::kStatusBusy) << "busy until the second motion ends";
    unit->getMotion(0).mState = uModel::Motion::StateEndNear;
    unit->modeHandler1();
    EXPECT_FALSE(unit->mStatus & uGharl::kStatusBusy);
}

TEST_F(Gh13Test, theEmergenceHoldsItsFirstFrameFor150Frames) {
    auto unit = walker();
    request(*unit, 0, 5);
    unit->modeAction();
    // While the walker emerges, foot adjustment and the jump's ground phase are off; the end of
    // the motion brings both back.
    EXPECT_FALSE(unit->mFootAdjust);
    EXPECT_EQ(unit->mJump.mRno, u32(cJump::PhaseOff)) << "move class 4";
    EXPECT_GE(unit->mMutekiTimer, 1.0f);
    // Makes 149 calls after the starting one, and the step is still 1. The 150th moves on to step
    // 2.
    for (u32 frame = 1; frame < 150; ++frame)
        unit->modeAction();
    EXPECT_EQ(unit->mRno3, 1);
    unit->modeAction();
    EXPECT_EQ(unit->mRno3, 2);
    unit->getMotion(0).mState = uModel::Motion::StateEndNear;
    unit->modeAction();
    EXPECT_TRUE(unit->mFootAdjust);
    EXPECT_EQ(unit->mJump.mRno, u32(cJump::PhaseGround));
    EXPECT_FALSE(unit->mStatus & uGharl::kStatusBusy);
}

TEST_F(Gh13Test, lightReactionsByTheRecordsDirectionCode) {
    struct Case {
        s32 mCode;  // -1: no record
        u32 mMotion;
    };
    // Codes in three ranges share a reaction: 1, 9 and 20 give motion 98, 2 and 21 give 97, 3 and
    // 22 give 99, 0 and 19 give 96. The rest of those listed, and a missing record, fall back to
    // 106.
    for (const Case& c : {Case{0, 96}, Case{1, 98}, Case{9, 98}, Case{20, 98}, Case{2, 97}, Case{21, 97},
                          Case{3, 99}, Case{22, 99}, Case{12, 106}, Case{18, 106}, Case{23, 106},
                          Case{255, 106}, Case{19, 96}, Case{-1, 106}}) {
        auto unit = walker();
        unit->mHit.mpDmgInfo->Flag = c.mCode >= 0;
        unit->mHit.mpDmgInfo->NodeNo = u8(c.mCode);
        // A hit can arrive while a stomp holds a foot to the ground. The reaction has to let go of
        // it, or the foot would stay pinned to the old target.
        unit->mIKFlag = uGh13::IKPlanted;
        request(*unit, 3, 0);
        unit->modeHandler3();
        EXPECT_EQ(unit->getMotion(0).getMotionNo(), c.mMotion) << c.mCode;
        EXPECT_EQ(unit->mIKFlag, u32(uGh13::IKOff));
        EXPECT_FALSE(unit->mAnchorCmd & uGh13::kAnchorCut) << "a light hit keeps the strands";
    }
}

TEST_F(Gh13Test, theRandomStandTakesItsMotionAndSideFromOneDraw) {
    for (u32 seed = 1; seed <= 40; ++seed) {
        for (const u8 action : {8, 9}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " action " << u32(action));
            auto unit = walker();
            // Reads the first two numbers of the seed in advance; the same seed is set again
            // below, so the walker draws the same ones. The walker is built before that, so its
            // setup cannot use any of them up.
            mpMain->reseed(seed);
            const u32 first = mpMain->rand();
            const u32 second = mpMain->rand();
            const u32 r = action == 9 ? 0 : first % 100;
            // Below 20 gives motion 4, 20 to 59 gives 2 or 3, and 60 to 99 gives 7 or 8, the odd
            // number taking the higher one. A draw of 47 gives 3 and one of 60 gives 7. Action 9
            // counts as 0 and so gives 4.
            const u32 expected = r < 20 ? 4 : r < 60 ? 2 + (r & 1) : 7 + (r & 1);
            mpMain->reseed(seed);
            request(*unit, 0, action);
            unit->modeAction();
            EXPECT_EQ(unit->getMotion(0).getMotionNo(), expected);
            // The next number from the generator tells how many were used: still the first if none
            // was drawn, the second if one was.
            EXPECT_EQ(mpMain->rand(), action == 9 ? first : second) << "action 9 draws nothing, 8 once";
        }
    }
}

TEST_F(Gh13Test, aSetWalkBlendRateTurnsTheBodyAtTheCyclesEnd) {
    auto unit = walker();
    unit->mTargetPos = pointAt(*unit, 5, 5000.0f);  // within the latch: no turn of its own
    request(*unit, 0, 1);
    unit->modeAction();
    EXPECT_EQ(unit->mRno3, 1);
    const s32 before = unit->getDirAngle();
    unit->mWalkBlendRate = 0.5f;  // from the property list
    // The turn waits for the walk cycle to end: this call moves to step 2, and the one after it
    // turns the body, clears the rate and returns to step 1.
    unit->getMotion(0).mState = uModel::Motion::StateEndNear;
    unit->modeAction();
    EXPECT_EQ(unit->mRno3, 2);
    unit->getMotion(0).mState = 0;
    unit->modeAction();
    EXPECT_EQ(unit->mRno3, 1);
    EXPECT_EQ(unit->mWalkBlendRate, 0.0f);
    // Wraps the difference into -2048 to 2047, as the angle starts over at 4096. From 4000 to 160,
    // for example, the difference is -3840; adding 6144 gives 2304, and the result is 256.
    const s32 turned = (s32(unit->getDirAngle()) - before + 6144) % 4096 - 2048;
    // 45 degrees are 512 units, and the rate of 0.5 takes half of them.
    EXPECT_EQ(std::abs(turned), 256) << "half of 45 degrees";
    // The target was 5 units off, so a turn of 256 toward it overshoots and leaves it 251 off on
    // the other side.
    EXPECT_NEAR(f32(unit->getAngleTo(unit->mTargetPos)), 251.0f, 1.5f) << "toward the target, past it";
    // A facing error of 11 or more clears a set rate during the cycle.
    unit->mWalkBlendRate = 1.0f;
    unit->mTargetPos = pointAt(*unit, 100, 5000.0f);
    unit->modeAction();
    EXPECT_EQ(unit->mWalkBlendRate, 0.0f);
}

}  // namespace
