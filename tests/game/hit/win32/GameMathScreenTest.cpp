#include "../VelderTreeTestSupport.h"
#include "GameMath.h"
#include "RenderTestDevice.h"
#include "cTrans.h"

#include <memory>

class GameMathScreenTest : public RenderTest {
protected:
    void TearDown() override {
        sApp::spMainWindow = nullptr;  // a main object made later has no window to make a renderer for
        RenderTest::TearDown();
    }
};

TEST_F(GameMathScreenTest, pointsInViewProjectToTheirPixelAndThoseBehindOrOutsideAnswerFalse) {
    // The translator is large: it lives on the heap.
    struct Holder {
        cTrans mTrans;
    };
    const auto holder = std::make_unique<Holder>();
    cTrans& trans = holder->mTrans;
    // The camera at the origin looking down −z, a quarter turn of view on a 640 x 480 screen.
    ZeMatrix proj;
    proj.setPerspective(1.0f, 100.0f, 1.5707964f, 640.0f / 480.0f);
    trans.getBlock().mViewProj = proj;
    trans.getBlock().mViewportRect = {0, 0, 640, 480};
    ZeVector3 out;
    EXPECT_FALSE(projectToScreen(out, trans, ZeVector3(0, 0, -10))) << "no renderer";

    sRender& render = share(640, 480);
    ASSERT_EQ(render.getBackBufferSize().w, 640);
    ASSERT_EQ(render.getBackBufferSize().h, 480);
    const struct {
        const char* mWhat;
        ZeVector3 mPoint;
        bool mOnScreen;
        f32 mX, mY;
    } cases[] = {
        {"straight ahead", {0, 0, -10}, true, 320, 240},
        {"up and to the right", {5, 5, -10}, true, 440, 120},
        {"near the left edge", {-13, 0, -10}, true, 8, 240},
        {"the right edge", {13.333334f, 0, -10}, false, 640, 240},
        {"off to the right", {40, 0, -10}, false, 1280, 240},
        {"below", {0, -30, -10}, false, 320, 960},
        {"straight behind", {0, 0, 10}, false, 320, 240},
        {"behind, mirrored into view", {3, -2, 10}, false, 248, 192},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mWhat);
        EXPECT_EQ(projectToScreen(out, trans, c.mPoint), c.mOnScreen);
        EXPECT_NEAR(out.x, c.mX, 1e-2f);
        EXPECT_NEAR(out.y, c.mY, 1e-2f);
    }
}
