// The flat water's records: the tide, the grid, the refraction sub-scene, the faces the camera can see and
// the underwater filter.
#include "uFlatWater.h"
#include "FilterTestContext.h"
#include "ZeProperty.h"
#include "cTransBuffer.h"
#include "rTexture.h"
#include "sCamera.h"
#include "sShaderNames.h"
#include "uFreeCamera.h"

#include <cmath>

// Builds a ready water and sorts its recorded draws by pass. The surface passes are indexed draws
// and the underwater filter is pass 2, so the two helpers count separate things.
class FlatWaterTest : public FreeEyeFilterTest {
protected:
    /// A water at height 0 over (0, 0)-(1600, 1600) with its normal map.
    FilterPtr<uFlatWater> makeWater() {
        auto water = makeFilter<uFlatWater>("uFlatWater");
        water->mPos = {0.0f, 0.0f, 0.0f};
        // The position is set before move, which derives the level and the world matrix from it.
        // init supplies the normal map, without which draw records nothing.
        water->init();
        water->move();
        return water;
    }
    /// The passes of the technique's indexed draws, in order.
    std::vector<s32> gridPasses(const uFlatWater& water) const {
        // Keeps the order of recording, so a test can check that the depth pass, 3, comes before
        // the visible faces.
        std::vector<s32> out;
        for (u32 item : itemsOf(cTrans::CommandDrawIndexed))
            out.push_back(passOf(record<cTrans::DrawRecord>(item), water.getTechnique()));
        return out;
    }
    size_t filterDraws(const uFlatWater& water) const { return drawsOf(water.getTechnique(), 2).size(); }
};

TEST_F(FlatWaterTest, theLevelFollowsTheTideAndTheClockWraps) {
    auto water = makeWater();
    EXPECT_EQ(water->mIsReady, 1);
    EXPECT_TRUE(water->mFog);
    EXPECT_EQ(water->mRenderType, 2u);
    EXPECT_EQ(water->getTransMode(), 1);
    ASSERT_NE(water->getShader(), nullptr);
    ASSERT_NE(water->getNormalmapTex(), nullptr) << "the default normal map";
    water->mPos.y = 120.0f;
    water->mTimer = 0.0f;
    f32 highest = -1e9f, lowest = 1e9f;
    for (u32 frame = 0; frame < 100; ++frame) {
        water->move();
        ASSERT_EQ(water->getWaveHeight(), 120.0f) << "no tide";
        ASSERT_EQ(water->mWorldMatrix.m[3][1], 120.0f);
    }
    // A move adds 0.01 to the timer, as the wrap check below shows, so 100 moves from 0 take it to
    // 1. That is one full tide, which must reach 120 + 50 and 120 - 50.
    water->mTideAmp = 50.0f;
    water->mTimer = 0.0f;
    for (u32 frame = 0; frame < 100; ++frame) {
        water->move();
        highest = std::max(highest, water->getWaveHeight());
        lowest = std::min(lowest, water->getWaveHeight());
    }
    EXPECT_NEAR(highest, 170.0f, 0.01f);
    EXPECT_NEAR(lowest, 70.0f, 0.01f);
    // The grid's vertices run from 0 to 1, so the matrix diagonal carries the water's size.
    EXPECT_EQ(water->mWorldMatrix.m[0][0], 1600.0f);
    EXPECT_EQ(water->mWorldMatrix.m[2][2], 1600.0f);

    // 1799.995 + 0.01 - 1800 leaves 0.005. Floats near 1800 are about 0.00012 apart, hence the
    // wide tolerance.
    water->mTimer = 1799.995f;
    water->move();
    EXPECT_NEAR(water->mTimer, 0.005f, 1e-3f) << "wrapped at 1800";
    water->setFilterEnable(false);
    EXPECT_FALSE(water->isFilterEnable());
}

TEST_F(FlatWaterTest, theGridIsOneStripWithDegenerateJoins) {
    auto water = makeWater();
    ZePropertyList list;
    water->registerProperties(list);
    ASSERT_NE(list.find("Divide Num"), nullptr);
    struct Case {
        s32 mX, mZ, mClampedX, mClampedZ;
        // A band across X takes 2 * (X + 1) indices, and two more join it to the next band. For 16
        // x 16 that is 16 * 34 + 15 * 2 = 574; for 1 x 96 it is 96 * 4 + 95 * 2, also 574; a
        // single cell needs 4 and no join.
        u32 mIndices;
    } const cases[] = {{16, 16, 16, 16, 574}, {0, 200, 1, 96, 574}, {-5, 1, 1, 1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mX);
        water->setDivideNum(c.mX, c.mZ);
        EXPECT_EQ(water->getDivideNum().mX, c.mClampedX);
        EXPECT_EQ(water->getDivideNum().mZ, c.mClampedZ);
        EXPECT_EQ(water->getIndexNum(), c.mIndices);
        ASSERT_NE(water->getGrid().getVertexBuffer(), nullptr);
        EXPECT_EQ(water->getGrid().getVertexBuffer()->getSize(),
                  u32((c.mClampedX + 1) * (c.mClampedZ + 1)) * cWaterGrid::kVertexSize);
    }
    // One division across, two along: 2 x 3 vertices; the bands joined by (3, 2), then the closing pair.
    water->setDivideNum(1, 2);
    auto* indices = static_cast<const u16*>(water->getGrid().getIndexBuffer()->lock());
    ASSERT_NE(indices, nullptr);
    // Copied while the buffer is locked, since the pointer must not be used after unlock. The join
    // repeats the last index of one band and the first of the next, which gives triangles of no
    // area. Being two indices long, it starts the next band at an even position, so the winding
    // stays the same.
    const std::vector<u16> strip(indices, indices + 10);
    water->getGrid().getIndexBuffer()->unlock();
    EXPECT_EQ(strip, (std::vector<u16>{0, 2, 1, 3, 3, 2, 2, 4, 3, 5}));
    auto* vertices = static_cast<const cWaterGrid::Vertex*>(water->getGrid().getVertexBuffer()->lock());
    ASSERT_NE(vertices, nullptr);
    // Vertex 5 is the far corner of the 2 x 3 grid. Vertex 2 opens the middle row, so its V is 1 /
    // 2.
    EXPECT_EQ(vertices[5].mPosition[0], 1.0f);
    EXPECT_EQ(vertices[5].mPosition[2], 1.0f);
    EXPECT_EQ(vertices[2].mUV[1], 0.5f);
    EXPECT_EQ(vertices[2].mNormal[1], 1.0f);
    water->getGrid().getVertexBuffer()->unlock();
}

TEST_F(FlatWaterTest, theCameraDecidesWhichFacesAndTheFilterAreDrawn) {
    auto water = makeWater();
    // Within two near plane distances of the level, both ends included, the near plane may cut the
    // surface, so both faces and the filter are expected.
    const f32 margin = 2.0f * mEye.mNearPlane;
    struct Case {
        const char* mWhat;
        f32 mEyeY;
        // Pass 3 is the depth pass and leads in each case; pass 0 is the face seen from above and
        // pass 1 the one seen from below.
        std::vector<s32> mPasses;
        size_t mFilters;
    } const cases[] = {
        {"clearly above", 500.0f, {3, 0}, 0},
        {"at the level plus the margin", margin, {3, 0, 1}, 1},
        {"at the level minus the margin", -margin, {3, 0, 1}, 1},
        {"clearly below", -500.0f, {3, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        water->draw(&seenFrom(c.mEyeY));
        EXPECT_EQ(gridPasses(*water), c.mPasses);
        EXPECT_EQ(filterDraws(*water), c.mFilters);
        const std::vector<u32> scenes = itemsOf(cTrans::CommandSubScene);
        ASSERT_EQ(scenes.size(), 2u);
        EXPECT_STREQ(record<cTrans::SubSceneRecord>(scenes[0]).mpName, "FlatWaterRefraction");
        const std::vector<u32> resolves = itemsOf(cTrans::CommandResolve);
        ASSERT_GE(resolves.size(), 1u);
        EXPECT_EQ(record<cTrans::ResolveRecord>(resolves[0]).mpTarget, water->getDepthTex());
        EXPECT_EQ(record<cTrans::ResolveRecord>(resolves[0]).mFlags, 16u);
        // One resolve into the depth texture is there in each case, and the filter adds a second
        // when it is drawn.
        EXPECT_EQ(resolves.size(), c.mFilters + 1) << "the filter's copy back";
    }
    // The depth pass lies in the main scene's depth-only range.
    water->draw(&seenFrom(500.0f));
    // From clearly above, the first indexed draw is pass 3, so item 0 of the list is the depth
    // pass.
    const u32 depthKey = mTrans.getItems()[itemsOf(cTrans::CommandDrawIndexed)[0]].mKey;
    EXPECT_EQ((depthKey >> 20) & 0xF, 1u);
    EXPECT_EQ(depthKey & 0xFFFFF, 0x8000u);
    EXPECT_EQ(record<cTrans::DrawRecord>(itemsOf(cTrans::CommandDrawIndexed)[0]).mTopologyCount >> 8,
              water->getIndexNum());
}

TEST_F(FlatWaterTest, theParametersTakeTheirConversions) {
    auto water = makeWater();
    // With start equal to end the fog range is zero. The parameter must come out as four zeros,
    // not as an infinity or NaN from a division by that range.
    water->mWaterFogStart = water->mWaterFogEnd = 300.0f;
    water->mShallowColor = 0xFF3366FF;
    water->draw(&seenFrom(500.0f));
    expectVector(vector(water->getParam(uFlatWater::ParamFogStartEnd)), {0, 0, 0, 0}, "equal fog range");
    // 0x33, 0x66 and 0xFF are divided by 255. The last component is 1 / 255, not the 1.0 that the
    // alpha byte 0xFF would give by the same division.
    expectVector(vector(water->getParam(uFlatWater::ParamShallowColor)),
                 {0x33 / 255.0f, 0x66 / 255.0f, 1.0f, 0.003921569f}, "shallow colour", 1e-6f);
    expectVector(vector(water->getParam(uFlatWater::ParamCausticsParameter)), {1000, 0, 0, 0.001f},
                 "caustics", 1e-7f);
    expectVector(vector(gCvFresnelFactor), {0, 0, 16, 1}, "Fresnel");
    EXPECT_EQ(scalar(water->getParam(uFlatWater::ParamHeight)), 1.0f) << "the level + 1";
    EXPECT_EQ(scalar(water->getParam(uFlatWater::ParamNearPlane)), mEye.mNearPlane);
}

TEST_F(FlatWaterTest, withoutACubeMapTheSurfaceReadsTheShaderSystemsDefaultCube) {
    auto water = makeWater();
    // The scene's environment takes the default cube's place; the water follows it.
    rTexture* const environment = water->getNormalmapTex();
    ASSERT_NE(environment, nullptr);
    // Only the identity of the view is compared, so any loaded texture serves here. The check that
    // the view is not 0 keeps two empty slots from passing as equal.
    mpShader->setSysTexture(environment, sShader::SysEnvCube);
    water->draw(&seenFrom(500.0f));
    const auto view = reinterpret_cast<uintptr_t>(environment->getTexture()->getView());
    EXPECT_NE(view, 0u);
    EXPECT_EQ(mTrans.getSlot(water->getParam(uFlatWater::ParamCubeMapSampler)), view);
}

TEST_F(FlatWaterTest, nothingIsRecordedWithoutACameraOrANormalMap) {
    auto water = makeWater();
    cTrans& trans = seenFrom(500.0f);
    // Taken away after seenFrom has prepared the recorder, so the camera is the only thing
    // lacking. It is put back below, so that the second half fails only for want of init.
    mCameras->setCamera(0, nullptr);
    water->draw(&trans);
    EXPECT_EQ(mTrans.getTagNum(), 0u) << "no camera";
    mCameras->setCamera(0, &mEye);
    auto bare = makeFilter<uFlatWater>("uFlatWater");
    bare->draw(&seenFrom(500.0f));
    EXPECT_EQ(mTrans.getTagNum(), 0u) << "no normal map before init";
}
