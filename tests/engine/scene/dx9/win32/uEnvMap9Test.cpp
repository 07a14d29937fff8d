// The environment map in the Direct3D 9 program: its cubes and face target in this program's formats, the
// blur's four turns per level, quads as two-primitive strips, and the periodic blend with the rendering
// thread's mark of the cleared buffer cubes.
#include "FilterTestContext.h"
#include "rTexture.h"
#include "sShaderNames.h"
#include "uEnvMap.h"

#include <d3d9.h>

class EnvMap9 : public FilterTest {
protected:
    void SetUp() override {
        FilterTest::SetUp();
        mBlur = mpShader->getTechnique("tCvEnvmapCubicBlur");
        mBlend = mpShader->getTechnique("tCvEnvmapBlend");
    }
    cTrans& recording() { return start(0x80000, 0x10000); }
    std::vector<u32> drawsOf(u32 technique) const {
        std::vector<u32> out;
        for (u32 item : itemsOf(cTrans::CommandDraw)) {
            if (passOf(record<cTrans::DrawRecord>(item), technique) == 0)
                out.push_back(item);
        }
        return out;
    }
    void runCallbacks() const {
        for (u32 item : itemsOf(cTrans::CommandCallback)) {
            const auto& callback = record<cTrans::CallbackRecord>(item);
            callback.mpRoutine(callback.mArgument, callback.mSecond);
        }
    }
    FilterPtr<uEnvMap> makeEnvMap() {
        auto env = makeFilter<uEnvMap>("uEnvMap");
        env->mCameraTarget = false;
        env->init();
        return env;
    }
    u32 mBlur = 0, mBlend = 0;
};

TEST_F(EnvMap9, theCubesAreEightBitRenderTargetsRestoredBlackAndTheFaceTargetHalfFloat) {
    auto env = makeEnvMap();
    ASSERT_NE(env->getShader(), nullptr) << "the package of this program's folder";
    ASSERT_NE(env->getCubeMap(), nullptr) << "the default cube";
    env->setUpdateInterval(2);
    const cTrans::CubeTexture* const cubes[] = {env->getWorkingCube(), env->getPeriodicCube(0),
                                                env->getPeriodicCube(1)};
    for (const cTrans::CubeTexture* cube : cubes) {
        ASSERT_NE(cube, nullptr);
        EXPECT_EQ(cube->getFormat(), u32(D3DFMT_A8R8G8B8));
        EXPECT_EQ(cube->getFlags(), 0x84u);
        EXPECT_EQ(cube->getClearColor(), 0xFF000000u);
        EXPECT_EQ(cube->getWidth(), 128u);
        EXPECT_EQ(cube->getLevelCount(), 8u);
    }
    ASSERT_NE(env->getFaceTarget(), nullptr);
    EXPECT_EQ(env->getFaceTarget()->getFormat(), u32(D3DFMT_A16B16G16R16F));
    EXPECT_EQ(env->getFaceTarget()->getWidth(), 128u);
}

TEST_F(EnvMap9, eachLevelBlursInFourPassesOfSixFacesDrawnAsTwoPrimitiveStrips) {
    auto env = makeEnvMap();
    env->setTrans(true);
    env->draw(&recording());
    const std::vector<u32> blurs = drawsOf(mBlur);
    EXPECT_EQ(blurs.size(), 7u * 4 * 6) << "levels 7 to 1, four passes of six faces";
    const std::vector<u32> copies = drawsOf(tCvRGBICopy);
    EXPECT_EQ(copies.size(), 6u);
    for (const std::vector<u32>* draws : {&blurs, &copies}) {
        for (u32 item : *draws)
            ASSERT_EQ(record<cTrans::DrawRecord>(item).mTopologyCount >> 8, 2u) << "primitives, not vertices";
    }
}

TEST_F(EnvMap9, thePeriodicBlendWaitsForTheMarkOfTheClearedBuffersThenRendersOncePerInterval) {
    auto env = makeEnvMap();
    env->setUpdateInterval(4);
    env->draw(&recording());
    EXPECT_TRUE(drawsOf(mBlend).empty()) << "the first frame clears";
    env->draw(&recording());
    EXPECT_TRUE(drawsOf(mBlend).empty()) << "and keeps clearing until the rendering thread marks them";
    runCallbacks();
    ASSERT_TRUE(env->isCubeValid(0) && env->isCubeValid(1));
    struct Frame {
        bool mFaces;
        u32 mCounter;
        u32 mBuffer;
    } const frames[] = {{false, 2, 0}, {false, 3, 0}, {true, 0, 1}, {false, 1, 1}};
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.mCounter);
        EXPECT_EQ(env->getFrameCounter(), f.mCounter);
        EXPECT_EQ(env->getCurrentCube(), f.mBuffer);
        env->draw(&recording());
        EXPECT_EQ(drawsOf(tCvRGBICopy).size(), f.mFaces ? 6u : 0u);
        const std::vector<u32> blends = drawsOf(mBlend);
        ASSERT_EQ(blends.size(), 6u * 8);
        EXPECT_EQ(record<cTrans::DrawRecord>(blends[0]).mTopologyCount >> 8, 2u);
    }
}
