// The interactive water's frame step (strips, rain and border waves, bounds) and the simulation's
// sub-scenes.
#include "uInteractiveWater.h"
#include "FilterTestContext.h"
#include "ZeFullHeap.h"
#include "cTransBuffer.h"
#include "sCamera.h"
#include "uFreeCamera.h"

#include <cmath>
#include <cstdlib>

// Gives the water a camera in view 0, above the surface and away from it, so that distance and
// side can be changed through mEye.
class InteractiveWaterTest : public FilterTest {
protected:
    void SetUp() override {
        FilterTest::SetUp();
        mCameras = std::make_unique<sCamera>();
        mCameras->setCamera(0, &mEye);
        mEye.mCameraPos = {0.0f, 500.0f, -500.0f};
        mEye.mTargetPos = {0.0f, 0.0f, 0.0f};
    }
    void TearDown() override {
        // The camera system holds a pointer to mEye, and mEye is destroyed before mCameras by
        // member order. Releasing it here means it never outlives the camera it points to.
        mCameras.reset();
        FilterTest::TearDown();
    }
    FilterPtr<uInteractiveWater> makeWater() {
        auto water = makeFilter<uInteractiveWater>("uInteractiveWater");
        water->setState(cUnit::StateAlive);
        return water;
    }

    std::unique_ptr<sCamera> mCameras;
    uFreeCamera mEye;
};

TEST_F(InteractiveWaterTest, theFrameStepWritesTheStripsAndTheDrops) {
    auto water = makeWater();
    ASSERT_NE(water->getShader(), nullptr);
    ASSERT_NE(water->getHeightTexture(), nullptr);
    EXPECT_EQ(water->getHeightTexture()->getFormat(), 41u) << "R32 float";
    EXPECT_EQ(water->getForceTexture()->getFormat(), 28u);

    // The first move only prepares the clear: two quads of 4 vertices. Later moves write seven
    // quads, 28 vertices, followed by 6 vertices for each drop.
    water->move();
    EXPECT_EQ(water->mIsReady, 1);
    EXPECT_TRUE(water->isInitPending());
    EXPECT_EQ(water->getStripVertexNum(), 8u) << "the two clear quads only";

    struct Case {
        const char* mWhat;
        u32 mRain;
        f32 mWaveHeight;
        // Waves give 8 drops on each of the four sides, 32 in all. Rain of 600 with waves would
        // pass the list's end, so the count stops at 512, and the vertices at 28 + 6 * 512 = 3100.
        u32 mDrops;
    } const cases[] = {
        {"the defaults", 0, 0.0f, 0},
        {"three rain drops", 3, 0.0f, 3},
        {"border waves", 0, 2.0f, 32},
        {"rain fills the list", 600, 2.0f, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        water->mDestinyOfRain = c.mRain;
        water->mWaveHeight = c.mWaveHeight;
        water->mFrameCounter = 0xFFFF;  // the next step counts 0
        std::srand(7);
        water->move();
        EXPECT_FALSE(water->isInitPending());
        EXPECT_EQ(water->mFrameCounter, 0u) << "16 bits";
        EXPECT_EQ(water->getDropNum(), c.mDrops);
        EXPECT_EQ(water->isDropPending(), c.mDrops > 0);
        EXPECT_EQ(water->getDropTriangleNum(), 2 * c.mDrops);
        EXPECT_EQ(water->getStripVertexNum(), 7 * 4 + 6 * c.mDrops);
    }

    // Rain: the shared generator's values mod 256 over 128, half size 0.001, strength 0.2.
    water->mDestinyOfRain = 3;
    water->mWaveHeight = 0.0f;
    // The generator is seeded twice alike, so the test can draw the six numbers that move will
    // draw. This holds only while move takes x and then y for each drop and nothing in between. A
    // value of 192 gives 192 / 128 - 1 = 0.5.
    std::srand(11);
    std::vector<s32> expected;
    for (u32 i = 0; i < 6; ++i)
        expected.push_back(std::rand() % 256);
    std::srand(11);
    water->move();
    for (u32 i = 0; i < 3; ++i) {
        const uInteractiveWater::Drop& drop = water->getDrops()[i];
        EXPECT_EQ(drop.mX, f32(expected[2 * i]) / 128.0f - 1.0f);
        EXPECT_EQ(drop.mY, f32(expected[2 * i + 1]) / 128.0f - 1.0f);
        EXPECT_EQ(drop.mHalf, 0.001f);
        EXPECT_EQ(drop.mValue, 0.2f);
    }

    // Border waves at frame 0: phase 0 plus 0, 13, 26 and 39 on the four sides.
    water->mDestinyOfRain = 0;
    water->mWaveHeight = 2.0f;
    water->mFrameCounter = 0xFFFF;
    water->move();
    const uInteractiveWater::Drop* d = water->getDrops();
    // Drops are stored in groups of four, one for each side, so d[4] is the first side's next
    // drop, 0.25 further along. From -1 to 1 that makes 8 steps.
    EXPECT_EQ(d[0].mX, -1.0f);
    EXPECT_EQ(d[0].mY, 0.99f);
    EXPECT_EQ(d[0].mValue, 0.0f);
    EXPECT_EQ(d[1].mValue, std::sin(13.0f) * 2.0f);
    EXPECT_EQ(d[2].mValue, std::sin(26.0f) * 2.0f);
    EXPECT_EQ(d[3].mValue, std::sin(39.0f) * 2.0f);
    EXPECT_EQ(d[3].mX, -0.99f);
    EXPECT_EQ(d[4].mX, -0.75f);

    // The flow strips sit at the flow offset.
    water->mFlow = {0.01f, -0.02f, 0.0f, 0.0f};
    water->move();
    // Vertex 4 opens the second quad. Its corner (-1, 1) moves by the flow to (-0.99, 0.98).
    const uInteractiveWater::StripVertex& flow = water->getStrips()[4];
    EXPECT_EQ(flow.mX, 0.01f - 1.0f);
    EXPECT_EQ(flow.mY, -0.02f + 1.0f);
}

TEST_F(InteractiveWaterTest, theBoundsAndTheSurfaceMesh) {
    auto water = makeWater();
    water->move();
    EXPECT_EQ(water->mBoundsMin.x, -1000.0f);
    // A flat box has no height, so its lower side is moved down by 0.01 while the upper one stays
    // at the level.
    EXPECT_EQ(water->mBoundsMin.y, -0.01f) << "widened where flat";
    EXPECT_EQ(water->mBoundsMin.z, -1000.0f);
    EXPECT_EQ(water->mBoundsMax.x, 1000.0f);
    EXPECT_EQ(water->mBoundsMax.y, 0.0f);
    water->mScale = {0.5f, 7.0f, 2.0f};
    water->mPos = {10.0f, 20.0f, 30.0f};
    water->move();
    // The half width of 1000 is scaled and then moved: 1000 * 0.5 + 10 = 510, and 1000 * 2 + 30 =
    // 2030 along z. The y scale of 7 must have no effect.
    EXPECT_EQ(water->mBoundsMax.x, 510.0f);
    EXPECT_EQ(water->mBoundsMax.z, 2030.0f);
    EXPECT_EQ(water->mWorldMatrix.m[1][1], 1.0f) << "no y scale";

    // The fade is 1 up to 0.5 and falls to 0 at 0.875, a slope of 1 / 0.375 = 2.6666667. Beyond
    // that it is held at 0 and does not turn negative.
    struct Fade {
        f32 mA, mF;
    } const fades[] = {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.875f, 1.0f - 0.375f * 2.6666667f}, {0.9f, 0.0f}};
    for (const Fade& f : fades)
        EXPECT_EQ(uInteractiveWater::borderFade(f.mA), f.mF) << f.mA;
    ASSERT_NE(water->getSurfaceVertexBuffer(), nullptr);
    EXPECT_EQ(water->getSurfaceVertexBuffer()->getSize(), 129u * 129 * 24);
    std::vector<uInteractiveWater::SurfaceVertex> vertices(129 * 129);
    uInteractiveWater::fillSurfaceVertices(vertices.data());
    EXPECT_EQ(vertices[0].mX, -1000.0f);
    EXPECT_EQ(vertices[0].mColour, 0u) << "faded out at the corner";
    EXPECT_EQ(vertices[64 * 129 + 64].mColour, 0xFFFFFFFFu) << "full at the centre";
    // Column 100 is 36 of 64 steps from the centre, 0.5625, so the fade is 1 - 0.0625 * 2.6666667
    // = 0.8333. The result 212 = 0xD4 fills all four colour bytes.
    EXPECT_EQ(vertices[64 * 129 + 100].mColour, 0xD4D4D4D4u) << "f(0.5625) x 255 = 212.5, truncated";
    EXPECT_EQ(vertices[128 * 129 + 128].mV, 1.0f);
    std::vector<u16> indices(uInteractiveWater::kSurfaceIndexNum);
    uInteractiveWater::fillSurfaceIndices(indices.data());
    // A row takes 2 * 129 = 258 indices, so its last pair starts at 256: vertex 128 and, one row
    // down, 257. The join repeats 257 and then 129, where the next row starts.
    EXPECT_EQ((std::vector<u16>(indices.begin() + 256, indices.begin() + 262)),
              (std::vector<u16>{128, 257, 257, 129, 129, 258}))
        << "the row's last pair, the join, the next row";
    // The join is written after the last row too, so the list ends with the first vertex of the
    // bottom row, 16512, which still fits 16 bits.
    EXPECT_EQ(indices.back(), 128u * 129);
    // The centres are 3 apart and the radii add up to 3, so the comparison has to be strict.
    EXPECT_FALSE(overlapSphereSphere(sphereAt({0, 0, 0}, 1.0f), sphereAt({3, 0, 0}, 2.0f))) << "touching";
    EXPECT_TRUE(overlapSphereSphere(sphereAt({0, 0, 0}, 1.0f), sphereAt({2.9f, 0, 0}, 2.0f)));
}

TEST_F(InteractiveWaterTest, withoutRoomForItsSurfaceBuffersTheWaterStandsAndDrawsNothing) {
    FilterPtr<uInteractiveWater> water;
    {
        // Keeps the resource heap full only while the water is built. By the time of the frames
        // below there is room again, and still nothing may be recorded.
        ZeFullHeap full(ZeHeapSlot::Resource);
        water = makeWater();
    }
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->getSurfaceVertexBuffer(), nullptr);
    for (u32 frame = 0; frame < 2; ++frame) {
        water->move();
        water->draw(&start(0x20000, 0x4000));
        EXPECT_EQ(mTrans.getTagNum(), 0u) << frame;
    }
}

TEST_F(InteractiveWaterTest, theSimulationAndTheMirrorsTakeThreeSubScenesAFrame) {
    const std::vector<std::string> mirrors = {"IWaterReflaction", "IWaterReflection"};
    // Puts the simulation's sub-scene in front of the two mirrors, the order in which a full frame
    // records them.
    auto with = [&](const char* first) {
        std::vector<std::string> out = {first};
        out.insert(out.end(), mirrors.begin(), mirrors.end());
        return out;
    };
    auto water = makeWater();
    water->draw(&start(0x20000, 0x4000));
    EXPECT_EQ(mTrans.getTagNum(), 0u) << "not ready before the first step";
    water->move();
    water->draw(&start(0x20000, 0x4000));
    EXPECT_EQ(subScenes(), with("IWaterInit")) << "the mirrors without any test";
    // The counter runs downward from the main scene's number. The draw before the first move took
    // none.
    EXPECT_EQ(cTrans::getSubSceneCounter(), s32(cTrans::kSubSceneMain) - 3) << "three numbers a frame";
    EXPECT_EQ(itemsOf(cTrans::CommandDraw).size(), 2u);
    EXPECT_TRUE(itemsOf(cTrans::CommandDrawIndexed).empty()) << "no surface in the init frame";

    water->move();
    water->draw(&start(0x20000, 0x4000));
    EXPECT_EQ(subScenes(), with("IWaterUpdate"));
    // One draw for each of the seven strips; drops would add to this.
    EXPECT_EQ(itemsOf(cTrans::CommandDraw).size(), 7u) << "no drops at the defaults";
    const std::vector<u32> surface = itemsOf(cTrans::CommandDrawIndexed);
    ASSERT_EQ(surface.size(), 1u);
    const auto& draw = record<cTrans::DrawRecord>(surface[0]);
    EXPECT_EQ(draw.mTopologyCount >> 8, uInteractiveWater::kSurfaceIndexNum);
    EXPECT_EQ(draw.mDrawState, 0x07C802A7u);
    EXPECT_EQ(draw.mBlend, 0x02A20625u);

    // The limit is set to exactly the eye's distance, so equality must already stop the update.
    water->mUpdateLimitDistance = length(mEye.mCameraPos - water->mPos);
    water->move();
    water->draw(&start(0x20000, 0x4000));
    EXPECT_TRUE(subScenes().empty()) << "at the limit distance: no update, no mirrors";
    EXPECT_EQ(itemsOf(cTrans::CommandDrawIndexed).size(), 1u) << "the surface still";

    // The limit is lifted again, so what is lacking next comes from the eye's height alone: the
    // simulation still runs, but the mirrors and the surface are left out.
    water->mUpdateLimitDistance = 1000000.0f;
    mEye.mCameraPos = {0.0f, 0.0f, -500.0f};
    water->move();
    water->draw(&start(0x20000, 0x4000));
    EXPECT_EQ(subScenes(), std::vector<std::string>{"IWaterUpdate"}) << "the eye in the surface plane";
    EXPECT_TRUE(itemsOf(cTrans::CommandDrawIndexed).empty());

    // Two moves before the first draw: the init was never recorded.
    mEye.mCameraPos = {0.0f, 500.0f, -500.0f};
    auto late = makeWater();
    late->move();
    // The second move clears the pending init whether or not a draw took place, so the first draw
    // records an update.
    late->move();
    late->draw(&start(0x20000, 0x4000));
    EXPECT_EQ(subScenes(), with("IWaterUpdate"));
}
