/*
 * Checks treads that take motion and play speed from the mech they are attached to, each from the
 * entry of its own side. The fixture writes both tread models and a motion list and keeps the
 * mech; tread places one on a side, and tests then change the mech's values and run a frame.
 */
#include "uOmCater.h"
#include "../OmTestRig.h"
#include "MotionBuilder.h"
#include "uRg03.h"

#include <memory>

class OmCaterTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\rg\\rg03\\om0014");
        writeModel("model\\rg\\rg13\\om0024");
        writeFile("motion\\om\\om0014\\om0014", "lmt", motion_file::buildLmt({{}, {}, {}}));
        mpMech.reset(new uRg03);
        mpMech->setState(cUnit::StateAlive);
    }
    void TearDown() override {
        mpMech.reset();
        OmTestRig::TearDown();
    }
    template <class T = uOmCater>
    T* tread(u32 side) {
        auto* t = place<T>({});
        // Side and parent must be set before the first frame, because a tread without a parent
        // ends.
        t->mUserWork[0] = side;
        t->setParent(mpMech.get(), 0);
        frame(1);
        return t;
    }

    std::unique_ptr<uRg03> mpMech;
};

TEST_F(OmCaterTest, theTreadFollowsItsSidesSpeedAndDirectionWithTheStopSlowAndFloorRules) {
    struct Case {
        const char* mName;
        u8 mDir;
        f32 mSpeed;
        u8 mStop, mSlow;
        u32 mMotion;
        f32 mPlay;
    };
    // The rules traced: reversing negates 2 to -2, slow multiplies by 0.7 to give 1.4, and a speed
    // of 0.1 or less plays as 0 while 0.11 passes. Stopping changes the motion but leaves the
    // speed at 2.
    const Case cases[] = {
        {"forward", 0, 2.0f, 0, 0, uOmCater::kMotionRoll, 2.0f},
        {"reversed", 1, 2.0f, 0, 0, uOmCater::kMotionRoll, -2.0f},
        {"slow", 0, 2.0f, 0, 1, uOmCater::kMotionRoll, 1.4f},
        {"at the floor", 0, 0.1f, 0, 0, uOmCater::kMotionRoll, 0.0f},
        {"just above", 0, 0.11f, 0, 0, uOmCater::kMotionRoll, 0.11f},
        {"stopped", 0, 2.0f, 1, 0, uOmCater::kMotionStand, 2.0f},
    };
    uOmCater* left = tread(0);
    uOmCater* right = tread(1);
    ASSERT_TRUE(isOnLine(left));
    for (const Case& c : cases) {
        mpMech->mCaterRotDir[1] = c.mDir;
        mpMech->mCaterRotSpd[1] = c.mSpeed;
        // The left side keeps 5 in every case, so a tread that read the wrong entry would show.
        // The slow flag holds for both sides: 5 * 0.7 = 3.5.
        mpMech->mCaterRotSpd[0] = 5.0f;
        mpMech->mIsCaterStop = c.mStop;
        mpMech->mIsCaterSlow = c.mSlow;
        frame(1);
        EXPECT_EQ(right->getMotion(0).getMotionNo(), c.mMotion) << c.mName;
        EXPECT_NEAR(right->getMotion(0).mSpeed, c.mPlay, 1e-5f) << c.mName;
        EXPECT_EQ(right->mRotDir, c.mDir) << c.mName;
        EXPECT_NEAR(left->getMotion(0).mSpeed, c.mSlow ? 3.5f : 5.0f, 1e-5f) << c.mName << " the other side";
    }
}

TEST_F(OmCaterTest, aRunningMotionKeepsItsFrameAndATreadEndsWithoutItsParent) {
    mpMech->mCaterRotSpd[0] = 1.0f;
    uOmCater13* t = tread<uOmCater13>(0);
    ASSERT_TRUE(isOnLine(t));
    frame(5);
    // The frame must have advanced first; from 0 a restart could not be told from a motion that
    // goes on.
    const f32 frameBefore = t->getMotion(0).mFrame;
    EXPECT_GT(frameBefore, 0.0f);
    mpMech->mCaterRotSpd[0] = 2.0f;
    frame(1);
    EXPECT_GT(t->getMotion(0).mFrame, frameBefore) << "the speed changed, the motion did not restart";

    t->setParent(nullptr);
    frame(2);
    EXPECT_NE(t->getState(), cUnit::StateAlive);
}

TEST_F(OmCaterTest, aHitNeverStopsOrPushesEitherTreadOffItsMech) {
    EXPECT_FALSE(tread<uOmCater>(0)->acceptsHitBack());
    EXPECT_FALSE(tread<uOmCater13>(1)->acceptsHitBack());
}
