#include "uShellEffectAE.h"

#include "EffectUnitSupport.h"

#include <cmath>
#include <vector>

namespace {

struct Frame {
    f32 mRadius, mLength;
};

/// The radius and length after each move until the burst ends; the frame that ended it is not listed.
std::vector<Frame> run(uShellEffectAE& burst) {
    std::vector<Frame> frames;
    while (frames.size() < 200 && burst.moveShell())
        frames.push_back({burst.mBurstRadius, burst.mLength});
    return frames;
}

}  // namespace

class ShellEffectAETest : public EffectUnitTest {};

TEST_F(ShellEffectAETest, kindZeroGrowsItsWholeLifeAndStopsEachValuePastItsMaximum) {
    uShellEffectAE burst({0, 0, 0}, nullptr, nullptr, 0);
    ASSERT_EQ(burst.getState(), u32(cUnit::StateCreated));
    const std::vector<Frame> frames = run(burst);
    ASSERT_EQ(frames.size(), 40u) << "ends on the frame after its 40";
    EXPECT_FLOAT_EQ(frames[0].mRadius, 35.0f);
    EXPECT_FLOAT_EQ(frames[19].mRadius, 605.0f) << "20 steps";
    EXPECT_FLOAT_EQ(frames[39].mRadius, 605.0f);
    EXPECT_FLOAT_EQ(frames[33].mLength, 1020.0f) << "34 steps";
    EXPECT_FLOAT_EQ(frames[39].mLength, 1020.0f) << "no shrink";
    EXPECT_EQ(burst.mTipPos, ZeVector3(0, 1020, 0));
    const cHitTree::Node* node = burst.getAttackNode();
    ASSERT_NE(node, nullptr);
    EXPECT_FLOAT_EQ(node->mRadius, 605.0f);
    EXPECT_EQ(node->getAtckParam()->mParam.Point, 700);
}

TEST_F(ShellEffectAETest, kindTwoStopsGrowingThenShrinksTowardItsOriginAndEndsOnFrame46) {
    uShellEffectAE burst({0, 0, 0}, nullptr, nullptr, 2);
    const std::vector<Frame> frames = run(burst);
    ASSERT_EQ(frames.size(), 45u);
    EXPECT_FLOAT_EQ(frames[7].mRadius, 445.0f);
    EXPECT_FLOAT_EQ(frames[8].mRadius, 445.0f);
    EXPECT_FLOAT_EQ(frames[18].mLength, 1045.0f);
    EXPECT_FLOAT_EQ(frames[39].mLength, 1045.0f);
    const f32 lengths[5] = {800, 600, 400, 200, 0};
    const f32 radii[5] = {356.0f, 213.6f, 85.44f, 17.088f, 0.0f};
    for (u32 i = 0; i < 5; ++i) {
        SCOPED_TRACE(41 + i);
        EXPECT_NEAR(frames[40 + i].mLength, lengths[i], 1e-3f);
        EXPECT_NEAR(frames[40 + i].mRadius, radii[i], 1e-3f);
    }
}

TEST_F(ShellEffectAETest, theTipRunsAlongTheUnnormalisedDirectionFromTheOrigin) {
    uShellEffectAE burst({10, 0, 0}, {2, 0, 0}, nullptr, nullptr, 0);
    ASSERT_TRUE(burst.moveShell());
    EXPECT_FLOAT_EQ(burst.mLength, 30.0f);
    EXPECT_EQ(burst.mTipPos, ZeVector3(70, 0, 0));
    EXPECT_EQ(burst.getPos(), ZeVector3(10, 0, 0)) << "the shell itself never moves";
    EXPECT_FLOAT_EQ(burst.mMoveTimer, 39.0f);
}

TEST_F(ShellEffectAETest, kindsPastTheTableFailTheirSetUpAndTheirResourcesLoadNothing) {
    const struct {
        u8 mKind;
        bool mMade;
    } cases[] = {{0, true}, {6, true}, {7, false}, {255, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mKind));
        uShellEffectAE burst({0, 0, 0}, nullptr, nullptr, c.mKind);
        EXPECT_EQ(burst.getState(), u32(c.mMade ? cUnit::StateCreated : cUnit::StateKillRequested));
    }
    EXPECT_TRUE(uShellEffectAE::requestResources(7));
    uShellEffectAE::releaseResources(7);
    uShellEffectAE plain;
    EXPECT_EQ(plain.getState(), u32(cUnit::StateCreated));
    EXPECT_FLOAT_EQ(plain.getAttackNode()->mRadius, 50.0f);
    EXPECT_FLOAT_EQ(plain.mMoveTimer, 60.0f);
}
