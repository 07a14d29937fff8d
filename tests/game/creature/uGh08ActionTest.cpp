/*
 * Drives a uGh08 by hand and checks what it shoots, how its volley and tackle advance, how it
 * turns and what body it leaves. The tests write the creature's fields directly (mRno1 to mRno3
 * for the step, mBulletNo for the place in a volley, mTargetPos for the aim), then call a method,
 * with modeHandler1 standing for one frame. Shots are read from the shell line of sUnit. The
 * fixture takes them off that line and owns them, so a shot pointer lasts only until the next
 * take.
 */
#include "GameMath.h"
#include "GameShared.h"
#include "GharlRig.h"
#include "uGh08.h"
#include "uOmBossDieIce.h"
#include "uShellEffectA8.h"
#include "uShellModelA8.h"
#include "uShellModelBC.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

/// A live creature at the origin facing +Z, with a target unit standing at `mTargetPos`.
class Gh08Action : public GharlResourceTest {
protected:
    void SetUp() override {
        GharlResourceTest::SetUp();
        mpTarget = std::make_unique<TestGharl>();
        mpCreature = std::make_unique<uGh08>();
        mpCreature->setState(cUnit::StateAlive);
        mpCreature->mpTarget = mpTarget.get();
    }
    // Shots still on the line are taken first so that they are freed with the rest. The creature
    // goes before the target, to which it holds a plain pointer, and the base class is torn down
    // last.
    void TearDown() override {
        takeShells();
        for (cUnit* unit : mTaken)
            delete unit;
        std::vector<cUnit*>().swap(mTaken);  // its storage is on the main object's heaps
        mpCreature.reset();
        mpTarget.reset();
        GharlResourceTest::TearDown();
    }
    /// The shots fired since the last call, taken off their line.
    std::vector<cUnit*> takeShells() {
        std::vector<cUnit*> shells;
        while (cUnit* unit = sUnit::spInstance->getLine(kShellLine).getTop()) {
            sUnit::spInstance->removeUnit(unit);
            shells.push_back(unit);
        }
        // Shots handed out by the previous call die here, so a test must finish with them before
        // it calls this or fire again. The new ones live on in mTaken even if the caller drops the
        // returned vector, which lets a test read takeShells()[0] directly.
        for (cUnit* unit : mTaken)
            delete unit;
        mTaken = shells;
        return shells;
    }
    u32 fire(u32 pattern) {
        mpCreature->firePattern(pattern);
        return u32(takeShells().size());
    }

    std::unique_ptr<uGh08> mpCreature;
    std::unique_ptr<TestGharl> mpTarget;
    std::vector<cUnit*> mTaken;
};

TEST_F(Gh08Action, theLineAndFanPatternsKeepTheirAimAwayFromTheCreature) {
    struct Case {
        u32 mPattern;
        ZeVector3 mTarget;
        f32 mAimDistance;
    };
    // A near target is pushed out along its own direction to a minimum distance: 4500 for pattern
    // 0, 2500 for 1 and 2, 500 for 3 and 4. At 1000 away pattern 0 aims at 4500, while a target at
    // 6000 is past the minimum and stays there.
    const Case cases[] = {
        {0, {0, 0, 1000}, 4500.0f}, {1, {0, 0, 1000}, 2500.0f}, {2, {1000, 0, 0}, 2500.0f},
        {3, {0, 0, 100}, 500.0f},   {4, {0, 0, 300}, 500.0f},   {0, {0, 0, 6000}, 6000.0f},
    };
    for (const Case& c : cases) {
        // Number 0 marks a first shot, which builds the aim frame anew; with a later number the
        // frame of the case before could stand.
        mpCreature->mBulletNo = 0;
        mpCreature->mTargetPos = c.mTarget;
        fire(c.mPattern);
        const ZeVector3 aim = mpCreature->mBulletTgtMat.translation();
        EXPECT_NEAR(length(aim), c.mAimDistance, 0.01f) << "pattern " << c.mPattern;
        EXPECT_NEAR(dot(normalize(aim), normalize(c.mTarget)), 1.0f, 1.0e-5f) << "pattern " << c.mPattern;
    }
}

TEST_F(Gh08Action, eachPatternFiresItsShotsAndNothingPastTwelve) {
    struct Case {
        u32 mPattern;
        u32 mShots;
    };
    const Case cases[] = {{0, 1}, {1, 1},  {2, 1},  {3, 5},  {4, 6},   {5, 1},  {6, 7},  {7, 14},
                          {8, 5}, {9, 10}, {10, 8}, {11, 8}, {12, 12}, {13, 0}, {255, 0}};
    mpCreature->mTargetPos = ZeVector3(0.0f, 0.0f, 8000.0f);
    for (const Case& c : cases) {
        mpCreature->mBulletNo = 0;
        EXPECT_EQ(fire(c.mPattern), c.mShots) << "pattern " << c.mPattern;
    }
    mpCreature->mBulletNo = 0;
    mpCreature->firePattern(0);
    const std::vector<cUnit*> line = takeShells();
    ASSERT_EQ(line.size(), 1u);
    const auto* strong = zeCast<uShellModelBC>(line[0]);
    ASSERT_NE(strong, nullptr);
    EXPECT_EQ(strong->mKind, 1u) << "pattern 0 fires the stronger kind";
    EXPECT_EQ(strong->mId, uShellModelBC::kModelId);
    mpCreature->firePattern(1);
    EXPECT_EQ(zeCast<uShellModelBC>(takeShells()[0])->mKind, 0u);
    mpCreature->firePattern(6);
    EXPECT_EQ(zeCast<uShellModelA8>(takeShells()[0])->mKind, 2u);
    mpCreature->firePattern(10);
    EXPECT_EQ(zeCast<uShellModelA8>(takeShells()[0])->mKind, 1u);
}

TEST_F(Gh08Action, theClusterCarrierCarriesTheCreaturesBurstRecord) {
    mpCreature->mTargetPos = ZeVector3(0.0f, 0.0f, 8000.0f);
    mpCreature->firePattern(5);
    const std::vector<cUnit*> line = takeShells();
    ASSERT_EQ(line.size(), 1u);
    const auto* carrier = zeCast<uShellEffectA8>(line[0]);
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(carrier->mpBurst, nullptr);
    EXPECT_EQ(carrier->mpHoming, nullptr);
    const cShellA8BurstParam& b = *carrier->mpBurst;
    EXPECT_EQ(b.mReserved[0], 5);
    EXPECT_EQ(b.mReserved[1], 5);
    EXPECT_EQ(b.mBurstAngle, 165);
    EXPECT_EQ(b.mFallNum, 16);
    EXPECT_EQ(b.mBounceNum, 0);
    EXPECT_EQ(b.mHomingNum, 0);
    EXPECT_EQ(b.mCarrierSpeed, 150.0f);
    EXPECT_EQ(b.mCarrierAccel, 0.0f);
    EXPECT_EQ(b.mCarrierRadius, 15.0f);
    EXPECT_EQ(b.mChildLifeMin, 120);
    EXPECT_EQ(b.mChildLifeMax, 150);
    EXPECT_EQ(b.mChildSpeedMin, 20.0f);
    EXPECT_EQ(b.mChildSpeedMax, 25.0f);
    EXPECT_EQ(b.mChildAccel, 0.01f);
    EXPECT_EQ(b.mChildRadius, 40.0f);
    EXPECT_EQ(b.mBounceGap, 4000.0f);
    // The carrier flies its whole frames to 300 short of the point 2000 above the ground under the target.
    const ZeVector3 way = mpCreature->getGroundBelow(mpCreature->mTargetPos) +
                          ZeVector3(0.0f, 2000.0f, 0.0f) - mpCreature->getMuzzlePos(0);
    // The quotient is cut to whole frames, not rounded: a way of 8230 leaves 7930 after the 300,
    // and 7930 / 150 = 52.87 gives 52. The 150 is the carrier speed checked above, so the two
    // change together.
    EXPECT_EQ(b.mCarrierLife, f32(s32((length(way) - 300.0f) / 150.0f)));
}

TEST_F(Gh08Action, aLineVolleyEndsAfterSixShotsAndALaterRequestReusesItsAimFrame) {
    mpCreature->mTargetPos = ZeVector3(0.0f, 0.0f, 8000.0f);
    u32 shots = 0;
    // The creature's own counter is the loop variable, because firePattern reads its place in the
    // volley from it. Numbers 0 to 8 are offered and six of them fire. The counter is left at 9,
    // so the next request is no first shot.
    for (mpCreature->mBulletNo = 0; mpCreature->mBulletNo < 9; ++mpCreature->mBulletNo)
        shots += fire(2);
    EXPECT_EQ(shots, 6u);
    // The target moves from +Z to +X. A newly built aim would follow it, so a middle shot still
    // sent to z 8000 shows that the old frame was used.
    mpCreature->mTargetPos = ZeVector3(8000.0f, 0.0f, 0.0f);
    mpCreature->firePattern(3);
    const std::vector<cUnit*> fan = takeShells();
    ASSERT_EQ(fan.size(), 5u);
    EXPECT_EQ(zeCast<uShellModelBC>(fan[2])->mTargetPos, ZeVector3(0.0f, 200.0f, 8000.0f))
        << "the aim frame of the volley still stands";
}

TEST_F(Gh08Action, theVolleyFiresEveryThirdFrameBetweenFrames28And50) {
    mpCreature->mRno1 = 1;
    mpCreature->mRno2 = 4;
    mpCreature->mBulletType = 13;  // counts without shots
    mpCreature->modeHandler1();
    EXPECT_TRUE(mpCreature->mStatus & uGharl::kStatusBusy);
    // The handler goes by the motion's frame, which is fed in here from 15 to 54 to cover both
    // sides of the firing window. The eighth count falls on 28 + 3 * 7 = 49; the next would be 52,
    // past 50.
    for (f32 frame = 15.0f; frame < 55.0f; frame += 1.0f) {
        mpCreature->getMotion(0).mFrame = frame;
        mpCreature->modeHandler1();
        EXPECT_NE(mpCreature->mMomentFlag & uGh08::kMomentFlight, 0u);
    }
    EXPECT_EQ(mpCreature->mBulletNo, 8u) << "frames 28, 31, ... 49";
    EXPECT_EQ(mpCreature->mRno3, 1);
    mpCreature->getMotion(0).mFrame = 55.0f;
    mpCreature->modeHandler1();
    EXPECT_EQ(mpCreature->mRno3, 2);
    EXPECT_FALSE(mpCreature->mStatus & uGharl::kStatusBusy);
}

TEST_F(Gh08Action, aTackleWithoutATargetOnlyPlaysTheWaitMotion) {
    mpCreature->mpTarget = nullptr;
    mpCreature->mIsTackle = true;
    mpCreature->mRno1 = 1;
    mpCreature->mRno2 = 7;
    for (u32 i = 0; i < 3; ++i) {
        // Clearing the flags first proves that each call raises all four bits itself; bits left by
        // the call before would hide a missing one.
        mpCreature->mMomentFlag = 0;
        mpCreature->modeHandler1();
        const u32 kept = uGh08::kMomentFlight | uGh08::kMomentFlapping | uGh08::kMomentNoReaction |
                         uGh08::kMomentKeepParts;
        EXPECT_EQ(mpCreature->mMomentFlag & kept, kept) << "the flight goes on while it waits";
    }
    EXPECT_EQ(mpCreature->mRno3, 0);
    EXPECT_EQ(mpCreature->mFly.mRno, u32(uGh08::Fly::StateIdle));
    EXPECT_FALSE(mpCreature->mStatus & uGharl::kStatusBusy);
}

TEST_F(Gh08Action, aTackleEndsInTheFrameItMeetsAWallOrAfterSixtyFrames) {
    // Both passes use the same creature, the wall first, so each puts back the step, the tackle
    // request and the wall contact. A contact kept from the first pass would end the open-air
    // tackle at once.
    for (bool isWall : {true, false}) {
        SCOPED_TRACE(isWall ? "wall" : "open air");
        mpCreature->mRno3 = 0;
        mpCreature->mIsTackle = true;
        mpCreature->mScrAdj.mHitFlag = 0;
        mpCreature->mRno1 = 1;
        mpCreature->mRno2 = 7;
        mpCreature->mFly.mDestination = ZeVector3(0.0f, 0.0f, 5000.0f);
        mpCreature->modeHandler1();
        EXPECT_EQ(mpCreature->mFly.mRno, u32(uGh08::Fly::StateHomingWait));
        EXPECT_EQ(mpCreature->mTacklePos, ZeVector3(0.0f, 0.0f, 5000.0f));
        EXPECT_EQ(mpCreature->mScrAdj.mRadius, 800.0f);
        // The first call only prepares the tackle and waits; frame 39 of the motion turns the wait
        // into the dash.
        mpCreature->getMotion(0).mFrame = 39.0f;
        mpCreature->modeHandler1();
        EXPECT_EQ(mpCreature->mFly.mRno, u32(uGh08::Fly::StateHomingDash));
        EXPECT_NE(mpCreature->mMomentFlag & uGh08::kMomentNoStaticAdj, 0u) << "within 14000 of the start";
        u32 frames = 0;
        // The contact is set once the dash is under way, so the very next call must end it.
        // Without it the dash lasts 60 calls, and the limit of 61 below keeps an endless tackle
        // from hanging the test.
        if (isWall)
            mpCreature->mScrAdj.mHitFlag = 4;
        while (mpCreature->mRno3 == 2) {
            mpCreature->modeHandler1();
            ++frames;
            ASSERT_LE(frames, 61u);
        }
        EXPECT_EQ(frames, isWall ? 1u : 60u);
        EXPECT_FALSE(mpCreature->mIsTackle);
        EXPECT_EQ(mpCreature->mFly.mRno, u32(uGh08::Fly::StateRecoil));
        EXPECT_EQ(mpCreature->mFly.mTackleEndTimer, uGh08::Fly::mTackleEndTimerMax);
        mpCreature->mMomentFlag = 0;
        mpCreature->modeHandler1();
        EXPECT_NE(mpCreature->mMomentFlag & uGh08::kMomentNoDowndraft, 0u);
        EXPECT_EQ(mpCreature->mMomentFlag & uGh08::kMomentFlapping, 0u);
    }
}

TEST_F(Gh08Action, theDestinationAdjustmentFacesTheDestinationAtOnceAndTurnsBackWithoutTurning) {
    // Destination and target lie in different directions, +X and -Z, so the yaw check tells which
    // one was faced. The call with true turns all the way at once; the call with false leaves the
    // rotation alone.
    mpCreature->mFly.mDestination = ZeVector3(1000.0f, 0.0f, 0.0f);
    mpCreature->mTargetPos = ZeVector3(0.0f, 0.0f, -1000.0f);
    EXPECT_TRUE(mpCreature->setAdjustDest(true));
    EXPECT_LE(getYawGap(mpCreature->getQuat(), ZeVector3(), mpCreature->mFly.mDestination), 1u);
    const ZeQuaternion facing = mpCreature->getQuat();
    EXPECT_FALSE(mpCreature->setAdjustDest(false));
    EXPECT_EQ(mpCreature->getQuat().y, facing.y);
    EXPECT_FALSE(mpCreature->mIsAdjustDest);
    mpCreature->mpTarget = nullptr;
    EXPECT_FALSE(mpCreature->turnTowardAim(64, 0)) << "no aim point without a target";
    EXPECT_EQ(mpCreature->getQuat().y, facing.y);
}

TEST_F(Gh08Action, theScriptedIndividualTurnsThreeTimesAsFast) {
    u32 turned[2] = {};
    for (u32 scripted = 0; scripted < 2; ++scripted) {
        // A fresh creature per pass gives both turns the same starting gap. The difference is
        // unsigned, so a turn the wrong way would wrap to a huge number and fail the checks.
        auto creature = std::make_unique<uGh08>();
        creature->mpTarget = mpTarget.get();
        creature->mUserWork[11] = scripted;
        creature->mTargetPos = ZeVector3(1000.0f, 0.0f, 0.0f);
        const u32 before = getYawGap(creature->getQuat(), ZeVector3(), creature->mTargetPos);
        creature->turnTowardAim(16, 0);
        turned[scripted] = before - getYawGap(creature->getQuat(), ZeVector3(), creature->mTargetPos);
    }
    EXPECT_NEAR(f32(turned[0]), 16.0f, 1.0f);
    EXPECT_NEAR(f32(turned[1]), 48.0f, 1.0f) << "three times the step";
}

TEST_F(Gh08Action, aMuzzleWithoutItsJointSitsOnTheBodyAndOtherMuzzlesAreZero) {
    // The creature stands unturned at the origin, so the results are the bare offsets: 35 down and
    // 26 ahead for muzzle 0, 644 behind for muzzle 1.
    EXPECT_EQ(mpCreature->getMuzzlePos(0), ZeVector3(0.0f, -35.0f, 26.0f));
    EXPECT_EQ(mpCreature->getMuzzlePos(1), ZeVector3(0.0f, 0.0f, -644.0f));
    for (u32 muzzle : {2u, 99u})
        EXPECT_EQ(mpCreature->getMuzzlePos(muzzle), ZeVector3()) << muzzle;
}

TEST_F(Gh08Action, theBodyOfADeathWithoutImpactOrSpeedBreaksFrom2000StraightBelowAtSpeed13) {
    writeModel("model\\gh\\gh08\\om4024");
    mpCreature->setPos(ZeVector3(100.0f, 5000.0f, 0.0f));
    mpCreature->spawnBody();
    uOm4024* body = nullptr;
    u32 bodies = 0;
    for (u32 line = 0; line < 32; ++line) {
        for (cUnit* unit = sUnit::spInstance->getLine(line).getTop(); unit; unit = unit->getNext()) {
            if (auto* found = zeCast<uOm4024>(unit)) {
                body = found;
                ++bodies;
            }
        }
    }
    ASSERT_EQ(bodies, 1u);
    EXPECT_EQ(body->mpGenerator, mpCreature.get());
    EXPECT_EQ(body->getPos(), ZeVector3(100.0f, 5000.0f, 0.0f));
    EXPECT_TRUE(body->mIsDamageSet);
    // The break point keeps the body's x and z and lies 2000 lower: 5000 - 2000 = 3000.
    EXPECT_EQ(body->mDamagePos, ZeVector3(100.0f, 3000.0f, 0.0f));
    EXPECT_EQ(body->mDamageVec, ZeVector3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(body->getBreakSpeed(), 13.0f);
}

}  // namespace
