/*
 * Places a wall at a fixed centre, runs it frame by frame and checks its angle, position and
 * facing. A user word picks the start angle, the angle then grows by one degree a frame, and the
 * position follows from it on a circle of radius 5000. Staggers and break requests are raised by
 * writing the wall's flags directly.
 */
#include "uOmEvWall.h"
#include "../OmTestRig.h"

#include <cmath>

class OmEvWallTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\om\\om0003\\om0003");
        writeCollision("collision\\om\\om830f\\om830f");
        writeEffects({uOmEvWall::kBreakEffect});
    }
    uOmEvWall* wall(u32 word) {
        auto* w = place<uOmEvWall>(kCentre);
        // The word must be in place before the first frame, which takes the start angle from it.
        // The two frames leave the wall one step on, so word 2 gives 121.
        w->mUserWork[0] = word;
        frame(2);
        return w;
    }
    static f32 angleOf(const uOmEvWall& w) {
        const ZeVector3 d = w.getPos() - kCentre;
        f32 a = std::atan2(d.x, d.z) * 57.29578f;
        // atan2 gives -180 to 180. The small tolerance keeps rounding noise just below 0 from
        // reading as almost 360.
        return a < -0.001f ? a + 360.0f : a;
    }

    static inline const ZeVector3 kCentre{1000.0f, 200.0f, -500.0f};
};

TEST_F(OmEvWallTest, theStartAngleComesFromWordZeroAndWordsPastTheTableStartAtZero) {
    struct Case {
        u32 mWord;
        f32 mAngle;
    };
    for (const Case c :
         {Case{0, 0.0f}, {1, 60.0f}, {5, 300.0f}, {6, 0.0f}, {11, 0.0f}, {12, 0.0f}, {0xFFFFFFFF, 0.0f}}) {
        EXPECT_FLOAT_EQ(uOmEvWall::startAngle(c.mWord), c.mAngle) << c.mWord;
    }
    uOmEvWall* w = wall(12);
    EXPECT_FLOAT_EQ(w->mRotY, 1.0f) << "one step from 0";
}

TEST_F(OmEvWallTest, aWallCirclesAt5000FacingTheCentreAndStandsStill60FramesAfterEachStagger) {
    uOmEvWall* w = wall(2);
    frame(9);
    EXPECT_NEAR(w->mRotY, 130.0f, 1e-3f);
    EXPECT_NEAR(length(w->getPos() - kCentre), 5000.0f, 0.05f);
    EXPECT_NEAR(angleOf(*w), 130.0f, 0.01f);
    const ZeVector3 forward = normalize(quatToMatrix(w->getQuat()).row(2));
    const ZeVector3 inward = normalize(kCentre - w->getPos());
    EXPECT_NEAR(dot(forward, inward), 1.0f, 1e-3f) << "it faces the centre";

    w->mUCharFlag0 |= uCharacter::Flag0ShrinkOut;  // a stagger
    w->update();
    const f32 stopped = w->mRotY;
    frame(30);
    EXPECT_FLOAT_EQ(w->mRotY, stopped);
    w->mUCharFlag0 |= uCharacter::Flag0ShrinkOut;  // another restarts the 60
    w->update();
    // By now 89 frames have passed since the first stagger, so only a restarted count can still
    // hold the wall.
    frame(59);
    EXPECT_FLOAT_EQ(w->mRotY, stopped);
    frame(3);
    EXPECT_GT(w->mRotY, stopped);

    w->mIsMove = false;
    w->setPos(kCentre);
    frame(3);
    EXPECT_EQ(w->getPos(), kCentre) << "a stopped wall is not placed on its circle";
}

TEST_F(OmEvWallTest, theAngleWrapsAt360AndABreakRequestEndsTheWallWithItsEffect) {
    uOmEvWall* w = wall(5);
    w->mRotY = 359.5f;
    // 359.5 plus one step is 360.5, which wraps to 0.5.
    frame(1);
    EXPECT_NEAR(w->mRotY, 0.5f, 1e-4f);
    takeEffects(uOm::kEffectLine);
    w->mIsBreakReq = true;
    frame(2);
    EXPECT_NE(w->getState(), cUnit::StateAlive);
    EXPECT_EQ(takeEffects(uOm::kEffectLine), std::vector<std::string>{effectFile(uOmEvWall::kBreakEffect)});
}
