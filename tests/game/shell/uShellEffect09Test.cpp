/*
 * Flies homing missiles through their life and checks the phases, the steering, the trail ribbon,
 * the shot records and the reaction to a hit. A missile is in MoveFlight until its time runs out
 * (MoveSpent) or it strikes something (MoveHit); after either it stays in place while its trail
 * fades, and moveShell returns false at the end. Tests of steering and timing call moveShell
 * alone, while those that need the post-move pass, where dead targets are dropped and shots
 * reported, use step, move3 or hitFrame. Aim points a million units away keep the bearing nearly
 * constant during a test.
 */
#include "uShellEffect09.h"

#include "ShellTestRig.h"
#include "sBattle.h"

#include <cmath>
#include <vector>

class ShellEffect09Test : public ShellTestRig {
protected:
    void TearDown() override {
        // Missiles can still hold a pointer to mTarget and its hit is still registered, so both
        // are undone before the rig itself is taken down.
        clearLine(kShellLine);
        mTarget.mHit.release();
        ShellTestRig::TearDown();
    }
    /// The target alive at `pos` with a damage sphere of `radius`.
    ShellTarget* targetAt(const ZeVector3& pos, f32 radius = 50.0f) {
        EXPECT_TRUE(mTarget.place(pos, radius));
        mTarget.updateLocalMatrix();
        mTarget.updateWorldMatrix();
        return &mTarget;
    }
    /// A missile of `type` from the origin along `dir` toward `aim`.
    uShellEffect09* missile(u8 type, const ZeVector3& aim, const ZeVector3& dir = ZeVector3(0, 0, 1),
                            cUnit* target = nullptr) {
        return fire<uShellEffect09>(0, 0, ZeVector3(), aim, dir, target, 0, nullptr, nullptr, type);
    }
    static f32 degreesBetween(const ZeVector3& a, const ZeVector3& b) {
        // Dividing by both lengths lets callers pass vectors of any nonzero length. The limits
        // below keep rounding from giving acos a value outside -1 to 1.
        const f32 c = dot(a, b) / (length(a) * length(b));
        return std::acos(c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c)) * 57.29578f;
    }
    static u32 shotRecords() {
        u32 n = 0;
        for (const sBattle::Shot* shot = sBattle::spInstance->getFirstShot(); shot; shot = shot->mpNext) {
            // The node without a successor closes the list and is not a record, so it is left out
            // before its kind is looked at.
            if (shot->mpNext == nullptr)
                break;  // the list's tail
            if (shot->mKind == 4)
                ++n;
        }
        return n;
    }

    ShellTarget mTarget;
};

TEST_F(ShellEffect09Test, theHomingShellKeepsItsTypeAndTypesPastTheTableKillThemselves) {
    const ZeVector3 start(1.0f, 2.0f, 3.0f);
    const ZeVector3 aim(0.0f, 0.0f, 5000.0f);
    for (const u8 type : {u8(0), u8(3), u8(4), u8(200)}) {
        SCOPED_TRACE(int(type));
        uShellEffect09* shot = fire<uShellEffect09>(0, 0, start, aim, ZeVector3(0.0f, 0.0f, 1.0f), nullptr,
                                                    17, nullptr, nullptr, type);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->mShellType, type);
        EXPECT_EQ(shot->getState(),
                  u32(type < uShellEffect09::kTypeNum ? cUnit::StateCreated : cUnit::StateKillRequested));
        if (type < uShellEffect09::kTypeNum) {
            EXPECT_EQ(shot->mTargetJoint, 17);
            EXPECT_EQ(shot->mTargetPos.z, aim.z);
            EXPECT_EQ(shot->mPointCount, 1u);
            // The start fills the trail up to its last slot although only one point counts as
            // used, so slots past the count hold a real position.
            EXPECT_EQ(shot->mTrailPoints[19], start);
            EXPECT_EQ(shot->getTransMode(), 3);
        }
    }
    EXPECT_TRUE(uShellEffect09::requestResources(4)) << "nothing to load past the types";
    uShellEffect09::releaseResources(4);
}

TEST_F(ShellEffect09Test, thePhasesTimeTheFlightAndTheFadeFollowsIt) {
    const struct {
        u8 mType;
        u32 mFlight, mFade;
        f32 mLastCone, mLastInterval;
    } cases[] = {{1, 100, 20, 360, 1}, {0, 131, 20, 180, 4}, {2, 86, 20, 90, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mType));
        uShellEffect09* shot = missile(c.mType, ZeVector3(0, 0, 1.0e6f));
        // The frame a phase starts does not count down: type 0 flies 100 + 1 + 30 frames.
        u32 flight = 0;
        // Counts the frames that end still in flight; the one that switches to MoveSpent is not
        // included.
        for (; flight < 400; ++flight) {
            ASSERT_TRUE(shot->moveShell());
            if (shot->getMoveState() != uShellEffect09::MoveFlight)
                break;
        }
        EXPECT_EQ(flight, c.mFlight);
        EXPECT_EQ(shot->getMoveState(), uShellEffect09::MoveSpent);
        EXPECT_FALSE(shot->getAttackNode()->mEntry) << "out of the hit system";
        EXPECT_EQ(shot->mConeAngle, c.mLastCone);
        EXPECT_EQ(shot->mRetargetInterval, c.mLastInterval);
        const ZeVector3 stopped = shot->getPos();
        // Starting at 1 counts the final call, the one that returns false: 19 calls that return
        // true and that one make 20.
        u32 fade = 1;
        while (shot->moveShell() && fade < 100)
            ++fade;
        EXPECT_EQ(fade, c.mFade);
        EXPECT_EQ(shot->getPos(), stopped) << "a spent missile stays";
        EXPECT_EQ(shot->mFade, 0.0f);
    }
}

TEST_F(ShellEffect09Test, theConeDecidesWhetherTheMissileHomesOnATargetBehindOrAside) {
    // The cone is measured from the flight direction to one side, not across its full width: 90
    // accepts a target 80 degrees off and refuses one at 100, and 180 already accepts every
    // direction.
    const struct {
        f32 mCone;
        f32 mOffDegrees;  // of the target from the flight direction
        bool mHoming;
    } cases[] = {{360, 170, true}, {180, 170, true}, {180, 120, true},
                 {90, 100, false}, {90, 80, true},   {90, 170, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mCone << " " << c.mOffDegrees);
        const f32 off = c.mOffDegrees / 57.29578f;
        uShellEffect09* shot = missile(0, ZeVector3(std::sin(off), 0, std::cos(off)) * 1.0e6f);
        // Set after firing, because the set-up fills these fields from the type. No delay makes
        // the very first frame home, and a ramp this far along allows a turn well over the 1
        // degree tested below; early turns can be under half a degree.
        shot->mConeAngle = c.mCone;
        shot->mHomingDelay = 0.0f;
        shot->mRampTimer = 59.0f;
        ASSERT_TRUE(shot->moveShell());
        EXPECT_EQ(shot->mIsHoming, c.mHoming);
        EXPECT_EQ(degreesBetween(shot->getDir(), ZeVector3(0, 0, 1)) > 1.0f, c.mHoming);
    }
}

TEST_F(ShellEffect09Test, homingStartsAfterTheDelayAndTheTurnLimitGrowsWithTheRamp) {
    const struct {
        // Frames are counted from 1, so a 2 means that the first frame flies straight and the
        // second one homes. A missile that does not home at all leaves the loop with 20 and fails
        // the comparison.
        u8 mType;
        u32 mFirstFrame;
    } cases[] = {{0, 2}, {1, 2}, {2, 9}, {3, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mType));
        uShellEffect09* shot = missile(c.mType, ZeVector3(0, 0, 1.0e6f));
        u32 frame = 1;
        for (; frame < 20; ++frame) {
            ASSERT_TRUE(shot->moveShell());
            if (shot->mIsHoming)
                break;
        }
        EXPECT_EQ(frame, c.mFirstFrame);
    }
    // A target 90 degrees off: the turn of each frame grows with the ramp.
    uShellEffect09* shot = missile(1, ZeVector3(1.0e6f, 0, 0));
    EXPECT_EQ(shot->mRampTimer, 0.0f);
    std::vector<f32> turns;
    ZeVector3 before = shot->getDir();
    for (u32 i = 0; i < 12; ++i) {
        ASSERT_TRUE(shot->moveShell());
        turns.push_back(degreesBetween(before, shot->getDir()));
        before = shot->getDir();
    }
    EXPECT_EQ(turns[0], 0.0f) << "no homing in the first frame";
    EXPECT_LT(turns[1], 0.5f) << "a turn limit of 2/60 of 20 degrees";
    for (size_t i = 2; i < turns.size(); ++i)
        EXPECT_GT(turns[i], turns[i - 1]) << i;
    // The ramp also counts the first frame, in which there was no homing: 12 frames give 12.
    EXPECT_FLOAT_EQ(shot->mRampTimer, 12.0f);
}

TEST_F(ShellEffect09Test, withoutATargetUnitItHomesOnTheCreatorsPointAndTurnsBackAfterPassingIt) {
    // A point off the line of flight, close enough that the slow early turns carry the missile past it.
    const ZeVector3 aim(300, 0, 300);
    uShellEffect09* shot = missile(1, aim);
    bool passed = false, turnedBack = false;
    // 80 frames stay inside the 100 that type 1 flies, so the missile is steering throughout.
    for (u32 i = 0; i < 80; ++i) {
        ASSERT_TRUE(shot->moveShell());
        // The cosine of the angle between the flight direction and the point: below 0 the point is
        // behind the missile, above 0.9 it lies within about 26 degrees of straight ahead. The
        // second only counts once the first has been seen, or the approach itself could pass for a
        // return.
        const f32 ahead = dot(normalize(aim - shot->getPos()), shot->getDir());
        passed = passed || ahead < 0.0f;
        turnedBack = turnedBack || (passed && ahead > 0.9f);
        EXPECT_EQ(shot->mTargetPos, aim);
    }
    EXPECT_TRUE(passed);
    EXPECT_TRUE(turnedBack);
    EXPECT_LT(length(shot->getPos() - aim), 3000.0f) << "it stays around the point";
}

TEST_F(ShellEffect09Test, aTargetThatDiesIsDroppedInThePostMovePassAndTheMissileKeepsItsLastPoint) {
    ShellTarget& target = *targetAt(ZeVector3(3000, 0, 3000));
    // The aim point differs from the target's position on purpose, so the check after three steps
    // shows that the unit has replaced the creator's point.
    uShellEffect09* shot = missile(0, ZeVector3(0, 0, 1000), ZeVector3(0, 0, 1), &target);
    for (u32 i = 0; i < 3; ++i)
        step(*shot);
    EXPECT_EQ(shot->mpTarget, &target);
    EXPECT_EQ(shot->mTargetPos, ZeVector3(3000, 0, 3000)) << "read from the unit";
    target.setState(cUnit::StateDying);
    // move and move3 are called one by one to show where the target is dropped: the missile still
    // holds the dying unit after move and lets go of it only in move3.
    shot->move();
    EXPECT_EQ(shot->mpTarget, &target);
    shot->move3();
    EXPECT_EQ(shot->mpTarget, nullptr);
    step(*shot);
    EXPECT_EQ(shot->mTargetPos, ZeVector3(3000, 0, 3000));
}

TEST_F(ShellEffect09Test, theTrailHoldsAtMostTwentyPointsNewestFirstAndShortensAfterAHit) {
    uShellEffect09* shot = missile(1, ZeVector3(0, 0, 1.0e6f));
    for (u32 i = 0; i < 30; ++i) {
        ASSERT_TRUE(shot->moveShell());
        // The start counts as one point and each frame adds another: 2 after the first frame, 20
        // after the nineteenth, and then the oldest is lost for each new one.
        EXPECT_EQ(shot->mPointCount, std::min(i + 2, 20u)) << i;
        EXPECT_EQ(shot->mTrailPoints[0], shot->getPos());
        EXPECT_LT(shot->mTrailPoints[1].z, shot->mTrailPoints[0].z);
    }
    // A hit shortens the trail by a point a push, its head at the stop.
    shot->setRno((shot->getRno() & ~0xFF00u) | u32(uShellEffect09::MoveHit) << 8);
    ASSERT_TRUE(shot->moveShell());
    EXPECT_EQ(shot->mPointCount, 19u);
    EXPECT_EQ(shot->mTrailPoints[0], shot->getPos());
}

TEST_F(ShellEffect09Test, theRibbonDrawsTenSpritesASegmentAndNothingBelowTwoPointsAndThreePointsStayInside) {
    // n points make n - 1 segments of ten sprites, so a full trail of 20 gives 19 x 10 = 190, and
    // fewer than two points give no segment to draw.
    const struct { u32 mPoints, mSprites; } cases[] = {{0, 0}, {1, 0}, {2, 10}, {3, 20}, {4, 30}, {20, 190}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mPoints);
        uShellEffect09* shot = missile(1, ZeVector3(0, 0, 1.0e6f));
        // The trail on a straight line; the slots past the count hold the start, as after the set-up.
        for (u32 i = 0; i < uShellEffect09::kTrailNum; ++i)
            shot->mTrailPoints[i] = ZeVector3(0, 0, 100.0f * f32(i < c.mPoints ? c.mPoints - i : 1));
        shot->mPointCount = c.mPoints;
        ZeVector3 end;
        const u32 placed = shot->forEachSprite([&](const ZeVector3& from, const ZeVector3& to) {
            EXPECT_EQ(from.x, 0.0f);
            if (c.mPoints == 3) {
                EXPECT_GE(std::fmin(from.z, to.z), 50.0f) << "near the trail";
                EXPECT_LE(std::fmax(from.z, to.z), 350.0f) << "near the trail";
            }
            end = to;
        });
        EXPECT_EQ(placed, c.mSprites);
        if (c.mPoints >= 2) {
            EXPECT_EQ(end, shot->mTrailPoints[c.mPoints - 1]) << "the last segment ends at the oldest point";
        }
    }
}

TEST_F(ShellEffect09Test, aFlyingMissileReportsOneShotAFrameOfflineAndNoneOnline) {
    ASSERT_NE(sBattle::spInstance, nullptr);
    uShellEffect09* shot = missile(1, ZeVector3(0, 0, 1.0e6f));
    // Clears the records so that the counts start from zero; the missile has not been moved yet,
    // and its post-move pass must add nothing.
    sBattle::spInstance->cleanup();
    shot->move3();
    EXPECT_EQ(shotRecords(), 0u) << "not flying before its first frame";
    for (u32 i = 1; i <= 3; ++i) {
        step(*shot);
        EXPECT_EQ(shotRecords(), i);
    }
    const sBattle::Shot* last = sBattle::spInstance->getFirstShot();
    EXPECT_EQ(last->mLife, 1.0f);
    // Drops the three offline records, so the zero below shows that the online step added none.
    sBattle::spInstance->cleanup();
    sNetwork::spInstance->mIsInNetPlay = true;
    step(*shot);
    EXPECT_EQ(shotRecords(), 0u);
    // The network object is shared, so the flag must not stay set. An EXPECT that fails does not
    // leave the function, which means this line is reached even then; an ASSERT above it would
    // skip it.
    sNetwork::spInstance->mIsInNetPlay = false;
}

TEST_F(ShellEffect09Test, aHitStopsTheMissileAtTheContactAndTheTrailFadesTwiceAsFast) {
    ShellTarget& target = *targetAt(ZeVector3(0, 0, 600), 100.0f);
    uShellEffect09* shot = missile(1, ZeVector3(0, 0, 600), ZeVector3(0, 0, 1), &target);
    u32 frames = 0;
    // The target's near surface is at 600 - 100 = 500, so contact comes well before its centre.
    // The limit of 30 frames makes a miss fail the state check.
    while (shot->getMoveState() != uShellEffect09::MoveHit && frames < 30) {
        hitFrame(*shot, {&target});
        ++frames;
    }
    ASSERT_EQ(shot->getMoveState(), uShellEffect09::MoveHit);
    EXPECT_EQ(target.mHits, 1u);
    EXPECT_LT(shot->getPos().z, 600.0f) << "at the contact";
    u32 fade = 1;
    while (shot->moveShell() && fade < 100)
        ++fade;
    // Counted like the fade of a spent missile, with the last call included: 10 frames against the
    // 20 that type 1 takes when its time runs out.
    EXPECT_EQ(fade, 10u);
}

TEST_F(ShellEffect09Test, aZeroDirectionADeadTargetOrAnAimAtTheStartNeverBreaksTheFlight) {
    ShellTarget& dead = *targetAt(ZeVector3(0, 0, 3000));
    dead.setState(cUnit::StateDying);
    // Each case sets up a different trap: a direction that has no length to normalise, a target
    // that is already dying when the missile is fired, and a vector to the aim point that is zero.
    const struct {
        const char* mpName;
        ZeVector3 mDir, mAim;
        cUnit* mpTarget;
    } cases[] = {{"zero direction", ZeVector3(), ZeVector3(0, 0, 3000), nullptr},
                 {"dead target", ZeVector3(0, 0, 1), ZeVector3(0, 0, 3000), &dead},
                 {"aim on the start", ZeVector3(0, 0, 1), ZeVector3(), nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        uShellEffect09* shot = missile(0, c.mAim, c.mDir, c.mpTarget);
        ASSERT_EQ(shot->getState(), u32(cUnit::StateCreated));
        // The dying unit is refused during the set-up, without waiting for a post-move pass.
        EXPECT_EQ(shot->mpTarget, nullptr);
        // Type 0 begins homing in its second frame, so ten frames cover the steering as well as
        // the straight start. One NaN in the direction would spread into the position and fail the
        // test below.
        for (u32 i = 0; i < 10; ++i) {
            ASSERT_TRUE(shot->moveShell());
            const ZeVector3 p = shot->getPos();
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
        }
    }
}
