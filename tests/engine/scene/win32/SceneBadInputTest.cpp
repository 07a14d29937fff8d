// Values from data and callers that the water, mirror and screen-map units must survive: each case builds a
// unit, feeds it the value, runs its frame and draw, and checks what it kept and what it recorded.
#include "FilterTestContext.h"
#include "rTexture.h"
#include "sCamera.h"
#include "uFlatWater.h"
#include "uFreeCamera.h"
#include "uInteractiveWater.h"
#include "uMirror.h"
#include "uOceanWater.h"

#include <climits>
#include <functional>

// Fixture for bad-input cases: a free camera sits in slot 0 of a camera system made for each test,
// and view() hands out a scene seen through it.
class SceneBadInputTest : public FilterTest {
protected:
    void SetUp() override {
        FilterTest::SetUp();
        mCameras = std::make_unique<sCamera>();
        mEye.mCameraPos = {800.0f, 300.0f, 800.0f};
        // Eye and target share height 300 and lie 1000 apart along x, so the view is level.
        mEye.mTargetPos = {1800.0f, 300.0f, 800.0f};
        mCameras->setCamera(0, &mEye);
    }
    void TearDown() override {
        // The camera system was given the address of mEye, which is declared after it and so
        // destroyed before it; the reset here ends the system while the camera still exists.
        mCameras.reset();
        FilterTest::TearDown();
    }
    // Takes the matrices from mEye at each call, over a 1280 x 720 viewport. The cases call it as
    // the argument of draw, after the unit has moved.
    cTrans& view() {
        cTrans& trans = scene();
        ZeMatrix v, p;
        mEye.getViewMatrix(&v);
        mEye.getProjMatrix(&p);
        trans.setCamera(v, p, {0, 0, 1280, 720});
        return trans;
    }

    std::unique_ptr<sCamera> mCameras;
    uFreeCamera mEye;
};

TEST_F(SceneBadInputTest, outOfRangeValuesAreKeptWithinBoundsAndDrawNothingMissing) {
    struct Case {
        const char* mWhat;
        std::function<void()> mRun;
    } const cases[] = {
        {"division counts far outside 1..96",
         [this] {
             auto water = makeFilter<uFlatWater>("uFlatWater");
             water->setDivideNum(INT_MAX, INT_MIN);
             EXPECT_EQ(water->getDivideNum().mX, 96);
             EXPECT_EQ(water->getDivideNum().mZ, 1);
             // 96 columns and 1 row: each row takes 2 * (96 + 2) indices, less 2 at the end, so
             // 194.
             EXPECT_EQ(water->getIndexNum(), 2u * 1 * 98 - 2);
             water->init();
             water->move();
             water->draw(&view());
             EXPECT_GT(itemsOf(cTrans::CommandDrawIndexed).size(), 0u);
         }},
        {"a flat water of zero size and no cube or caustics map",
         [this] {
             auto water = makeFilter<uFlatWater>("uFlatWater");
             water->mSize_X = water->mSize_Z = 0.0f;
             // Start equals end, so the range is 0; the last component is expected to be 0 and the
             // start, 5, is still passed on.
             water->mCausticsStart = water->mCausticsEnd = 5.0f;
             water->init();
             water->move();
             water->draw(&view());
             EXPECT_GT(itemsOf(cTrans::CommandDrawIndexed).size(), 0u) << "the default cube stands in";
             expectVector(vector(water->getParam(uFlatWater::ParamCausticsParameter)), {1000, 0, 5, 0},
                          "no division by an empty caustics range");
         }},
        {"an ocean without a normal map",
         [this] {
             auto ocean = makeFilter<uOceanWater>("uOceanWater");
             // Both counts are below 1, and this case does not call init itself before move and
             // draw.
             ocean->setDivideNum(0, -3);
             ocean->setRefractEnable(true);
             ocean->move();
             ocean->draw(&view());
             EXPECT_EQ(mTrans.getTagNum(), 0u);
         }},
        {"a mirror reach below 1, a zero rectangle and no output",
         [this] {
             auto mirror = makeFilter<uMirror>("uMirror");
             mirror->setFar(-5.0f);
             EXPECT_EQ(mirror->getFar(), 1.0f);
             mirror->mRectSize[0] = mirror->mRectSize[1] = 0.0f;
             mirror->move();
             mirror->move3();
             mirror->draw(&view());
             // The cases share one context, so a count of 0 also needs view() to leave no tags
             // from the cases before.
             EXPECT_EQ(mTrans.getTagNum(), 0u);
         }},
        {"more than 512 drops in a frame",
         [] {
             auto water = makeFilter<uInteractiveWater>("uInteractiveWater");
             water->mDestinyOfRain = 100000;
             water->mWaveHeight = 1.0f;
             water->move();
             water->move();
             EXPECT_EQ(water->getDropNum(), uInteractiveWater::kDropMax);
             // With kDropMax at 512 this is 28 + 3072 = 3100 vertices, however large the rain
             // density.
             EXPECT_EQ(water->getStripVertexNum(), 7 * 4 + 6 * uInteractiveWater::kDropMax);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        c.mRun();
    }
}
