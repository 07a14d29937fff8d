/*
 * Fires homing bolts at one movable target and checks when they chase it, how far they turn, how
 * often they reread its position and when they give up. The first moveShell after firing only
 * waits, so each test spends one call before it counts steps or expects movement. The target is
 * shared by the whole fixture, and bolts keep a pointer to it, so they are cleared before it is
 * moved for another case or destroyed.
 */
#include "uShellEffect04.h"

#include "ShellTestRig.h"

#include <cmath>
#include <memory>
#include <vector>

class ShellEffect04Test : public ShellTestRig {
protected:
    void SetUp() override {
        ShellTestRig::SetUp();
        mpTarget = std::make_unique<ShellTarget>();
    }
    void TearDown() override {
        // The bolts go first because they may still point at the target, which is freed on the
        // next line.
        clearLine(kShellLine);
        mpTarget.reset();
        ShellTestRig::TearDown();
    }
    /// The target at `degrees` off +Z in the horizontal plane, `distance` from the origin.
    ShellTarget* targetAt(f32 degrees, f32 distance = 5000.0f) {
        const f32 a = degrees * 0.017453292f;
        mpTarget->setPos(ZeVector3(std::sin(a), 0.0f, std::cos(a)) * distance);
        mpTarget->setState(cUnit::StateAlive);
        // These tests step only the bolt, so nothing else would bring the target's matrices up to
        // date after setPos.
        mpTarget->updateLocalMatrix();
        mpTarget->updateWorldMatrix();
        return mpTarget.get();
    }
    /// A bolt of `type` from the origin aimed along +Z.
    uShellEffect04* bolt(u8 type, cUnit* target) {
        return fire<uShellEffect04>(0, 0, ZeVector3(), ZeVector3(0, 0, 1000), target, -1, nullptr, nullptr,
                                    type);
    }
    static f32 degreesOff(const ZeVector3& dir, f32 degrees) {
        const f32 a = degrees * 0.017453292f;
        // Rounding can push the dot product of two unit vectors slightly past 1, and acos would
        // then return NaN.
        return std::acos(
                   std::clamp(dot(normalize(dir), ZeVector3(std::sin(a), 0, std::cos(a))), -1.0f, 1.0f)) *
               57.29578f;
    }

    std::unique_ptr<ShellTarget> mpTarget;
};

TEST_F(ShellEffect04Test, theConeEndsTheChaseAndTheTurnIsLimitedByTheType) {
    // Each pair of angles brackets a cone limit: between 85 and 95 degrees for type 0, 105 and 115
    // for type 3, 125 and 135 for type 6. Outside it the angle left equals the angle at the start.
    // The turn is not one fixed angle: type 6 closes 30 - 20.10 = 9.90 degrees in one case but
    // only 125 - 120.71 = 4.29 in the other.
    const struct {
        u8 mType;
        f32 mOff;
        bool mHoming;
        f32 mLeftOff;  // degrees between the new direction and the target
    } cases[] = {
        {0, 85, true, 21.83f},  {0, 95, false, 95},    {0, 30, true, 0},
        {3, 105, true, 41.95f}, {3, 115, false, 115},  {6, 125, true, 120.71f},
        {6, 135, false, 135},   {6, 30, true, 20.10f}, {8, 5, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mType) << " at " << c.mOff);
        uShellEffect04* shot = bolt(c.mType, targetAt(c.mOff));
        ASSERT_EQ(shot->getState(), u32(cUnit::StateCreated));
        ASSERT_TRUE(shot->moveShell());
        EXPECT_EQ(shot->getPos(), ZeVector3()) << "the first frame waits";
        ASSERT_TRUE(shot->moveShell());
        EXPECT_EQ(shot->mIsHoming, c.mHoming);
        EXPECT_NEAR(degreesOff(shot->getDir(), c.mOff), c.mLeftOff, 0.3f);
        EXPECT_NEAR(length(shot->getPos()), uShellEffect04::getRow(c.mType).mSpeed, 1e-3f);
        clearLine(kShellLine);
    }
}

TEST_F(ShellEffect04Test, theTargetPointIsRefreshedOnTheFirstStepAndThenEveryInterval) {
    const struct {
        u8 mType;
        std::vector<u32> mSteps;
    } cases[] = {{0, {1, 4, 7}}, {6, {1, 3, 5, 7}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mType));
        uShellEffect04* shot = bolt(c.mType, targetAt(0, 20000));
        shot->moveShell();
        std::vector<u32> refreshed;
        for (u32 step = 1; step <= 7; ++step) {
            // The target moves one unit farther before each step, so a stored z of 20000 + step
            // can only have been read in that very step. Whole numbers of this size are exact in a
            // float, which makes the equality test valid.
            targetAt(0, 20000.0f + f32(step));
            shot->moveShell();
            if (shot->mTargetPos.z == 20000.0f + f32(step))
                refreshed.push_back(step);
        }
        EXPECT_EQ(refreshed, c.mSteps);
        clearLine(kShellLine);
    }
}

TEST_F(ShellEffect04Test, aDyingTargetIsDroppedInThePostMovePassAndTheShotFliesStraightOn) {
    uShellEffect04* shot = bolt(0, targetAt(40));
    shot->moveShell();
    shot->moveShell();
    const ZeVector3 dir = shot->getDir();
    mpTarget->setState(cUnit::StateDying);
    // moveShell alone is not what lets go of the target; the pointer is cleared here, and the next
    // step then keeps the last direction.
    shot->move3();
    EXPECT_EQ(shot->mpTarget, nullptr);
    shot->moveShell();
    EXPECT_FALSE(shot->mIsHoming);
    EXPECT_EQ(shot->getDir(), dir);

    uShellEffect04* free = bolt(3, nullptr);
    free->moveShell();
    free->moveShell();
    EXPECT_FALSE(free->mIsHoming);
    EXPECT_EQ(free->getDir(), ZeVector3(0, 0, 1)) << "straight at the aim point";
}

TEST_F(ShellEffect04Test, theFlightTimeEndsTheShotAndTypesPastTheTableFailTheSetUp) {
    uShellEffect04* shot = bolt(6, nullptr);
    EXPECT_EQ(shot->mMoveTimer, 150.0f);
    shot->moveShell();
    u32 steps = 0;
    // The waiting frame does not use up flight time: 150 more calls return true and the one after
    // them returns false.
    while (shot->moveShell() && steps < 400)
        ++steps;
    EXPECT_EQ(steps, 150u);
    // Type 8 still flies in the cone test, so 9 is the first type without a row.
    for (u32 type : {9u, 255u}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(bolt(u8(type), nullptr)->getState(), u32(cUnit::StateKillRequested));
        EXPECT_TRUE(uShellEffect04::requestResources(u8(type)));
        uShellEffect04::releaseResources(u8(type));
    }
}
