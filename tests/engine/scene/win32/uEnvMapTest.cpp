// The environment map's records: the faces as sub-scenes, the cubic blur of the mip levels, the periodic
// blend and the targets its properties make.
#include "uEnvMap.h"
#include "FilterTestContext.h"
#include "ZeProperty.h"
#include "cTransTechnique.h"
#include "rTexture.h"
#include "sCamera.h"
#include "sShaderNames.h"
#include "sUnit.h"
#include "uFreeCamera.h"

#include <cmath>
#include <cstring>

namespace {

/// A unit of the face pass: it counts its draws and notes the cull-mirror bit and the key they see.
class FaceUnit : public cUnit {
public:
    void draw(cTrans* context) override {
        const cTrans::Block& block = context->getBlock();
        if (block.getPassKind() != cTrans::Block::PassEnvMapFace)
            return;
        ++mDraws;
        mMirrored += (block.mFlags & 0x100) ? 1 : 0;
        // Bits 20 to 23 of the key hold the pass code, the same field from which items take their
        // layer.
        mPasses += ((block.mKey >> 20) & 0xF) == 2 ? 1 : 0;
    }
    u32 mDraws = 0, mMirrored = 0, mPasses = 0;
};

/// A render-target cube of the test's as a texture resource.
rTexture* makeCube(u32 size, u32 levels) {
    // The caller owns the reference and has to release it.
    auto* cube = new rRenderTargetTexture();
    cube->createTarget(levels, rTexture::KindCube, 28, size, size, false);
    return cube;
}

}  // namespace

class EnvMapTest : public FilterTest {
protected:
    void SetUp() override {
        FilterTest::SetUp();
        // Looked up by name once the base fixture has made the shader system. The numbers found
        // here are what drawsOf() and bound() compare with.
        mBlur = mpShader->getTechnique("tCvEnvmapCubicBlur");
        mBlend = mpShader->getTechnique("tCvEnvmapBlend");
        mFactor = mpShader->getParameter("gCvEnvmapBlendFactor", sShader::TypeFloat, 1);
        mPow = mpShader->getParameter("gCvEnvmapPow", sShader::TypeFloat, 1);
        mDelta = mpShader->getParameter("gCvEnvmapDelta", sShader::TypeFloat, 1);
        mSource1 = mpShader->getParameter("CvSamplerEnvmapCubeMapSource1", sShader::TypeSampler, 1);
    }
    /// A context with room for the seven sub-scenes.
    cTrans& recording() { return start(0x80000, 0x10000); }
    /// The value a draw's shaders were given for `parameter`; 0 when none of them reads it.
    uintptr_t bound(const cTrans::DrawHeader& draw, u32 parameter) const {
        using T = cTrans::Technique;
        // The values lie in one flat array: those of the vertex shader's bindings first, then the
        // pixel shader's, then the geometry shader's.
        const uintptr_t* value = draw.mpShader->mpValue;
        for (T::Stage stage : {T::StageVertex, T::StagePixel, T::StageGeometry}) {
            const T::Shader* shader =
                draw.mpShader->mpTechnique->getShader(stage, draw.mpShader->mCombination);
            // `value` moves on with every binding that does not match and is not reset between
            // stages. With three vertex bindings, the second pixel binding is the fifth value. A
            // stage without a shader takes up no values.
            for (u32 b = 0; shader && b < shader->getBindingNum(); ++b, ++value) {
                // The parameter's number is in the low ten bits of a binding, so the rest is
                // masked off.
                if ((shader->mpBindings[b] & 0x3FF) == parameter)
                    return *value;
            }
        }
        return 0;
    }
    f32 boundFloat(const cTrans::DrawHeader& draw, u32 parameter) const {
        // A float parameter is stored as its bit pattern in the low 32 bits of the slot, so it is
        // copied back as bits; a numeric cast would turn 1.0 into 1065353216.
        const u32 bits = u32(bound(draw, parameter));
        f32 value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    FilterPtr<uEnvMap> makeEnvMap() {
        auto env = makeFilter<uEnvMap>("uEnvMap");
        // Turned off so that a draw does not wait for a viewport's camera, as it does in the first
        // test below. init() then makes the default cube.
        env->mCameraTarget = false;
        env->init();
        return env;
    }

    u32 mBlur = 0, mBlend = 0, mFactor = 0, mPow = 0, mDelta = 0, mSource1 = 0;
};

TEST_F(EnvMapTest, aNewUnitTakesTheDefaultCubeAndDrawsOnlyWhenRequested) {
    auto env = makeFilter<uEnvMap>("uEnvMap");
    EXPECT_TRUE(env->mCameraTarget);
    EXPECT_EQ(env->mNear, 1.0f);
    EXPECT_EQ(env->mFar, 500000.0f);
    EXPECT_EQ(env->mCubicBlurPow, 4096.0f);
    EXPECT_EQ(env->getUpdateInterval(), 0u);
    ASSERT_NE(env->getShader(), nullptr) << "the shader set loaded at once";
    env->init();
    ASSERT_NE(env->getCubeMap(), nullptr) << "the default cube";
    const cTrans::TextureBase* cube = env->getCubeMap()->getTexture();
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->getWidth(), 128u);
    EXPECT_EQ(cube->getLevelCount(), 8u);
    ASSERT_NE(env->getWorkingCube(), nullptr);
    EXPECT_EQ(env->getWorkingCube()->getWidth(), 128u);
    EXPECT_EQ(env->getWorkingCube()->getLevelCount(), 8u);
    EXPECT_EQ(env->getWorkingCube()->getFormat(), 28u);
    ASSERT_NE(env->getFaceTarget(), nullptr);
    EXPECT_EQ(env->getFaceTarget()->getWidth(), 128u);
    EXPECT_EQ(env->getFaceTarget()->getFormat(), 10u) << "16-bit float";

    // Three draws in turn: without a request, with a request but no camera, and with both. Only
    // the last may record anything and use up the request.
    env->draw(&recording());
    EXPECT_EQ(mTrans.getTagNum(), 0u) << "no request";
    ZePropertyList list;
    env->registerProperties(list);
    list.find("Trans")->setU8(1);
    EXPECT_TRUE(env->getTrans());
    env->draw(&recording());
    EXPECT_EQ(mTrans.getTagNum(), 0u) << "waiting for the viewport's camera";
    EXPECT_TRUE(env->getTrans()) << "still pending";

    sCamera cameras;
    uFreeCamera eye;
    cameras.setCamera(0, &eye);
    sUnit units;
    auto* unit = new FaceUnit;
    // Files the unit under the pass of the face sub-scenes; its draw() ignores other passes.
    unit->setTransMode(cTrans::Block::PassEnvMapFace);
    units.addUnit(5, unit);
    unit->setState(cUnit::StateAlive);
    env->draw(&recording());
    EXPECT_FALSE(env->getTrans());
    // Six faces and one more sub-scene of the same name. The unit counts 6 draws and not 7, so the
    // seventh does not draw it.
    EXPECT_EQ(subScenes(), (std::vector<std::string>{"EnvMapFace", "EnvMapFace", "EnvMapFace", "EnvMapFace",
                                                     "EnvMapFace", "EnvMapFace", "EnvMapFace"}));
    EXPECT_EQ(unit->mDraws, 6u) << "once per face";
    EXPECT_EQ(unit->mMirrored, 6u) << "the cull-mirror bit flipped";
    EXPECT_EQ(unit->mPasses, 6u) << "at pass code 2";
    // The flip has to be undone, or whatever is drawn after the environment map would cull the
    // wrong side.
    EXPECT_EQ(mTrans.getBlock().mFlags & 0x100, 0u) << "and flipped back";
    EXPECT_EQ(drawsOf(tCvRGBICopy).size(), 6u) << "each face into the cube";
    // 7 x 2 x 6 = 84 draws. Level 0 is missing because it gets the faces by the plain copies
    // counted above.
    const std::vector<u32> blurs = drawsOf(mBlur);
    EXPECT_EQ(blurs.size(), 7u * 2 * 6) << "levels 7 to 1, two passes of six faces";
    // Level 1 last, at the unit's power.
    EXPECT_EQ(boundFloat(record<cTrans::DrawRecord>(blurs.back()), mPow), 4096.0f);
    EXPECT_NEAR(boundFloat(record<cTrans::DrawRecord>(blurs.back()), mDelta), uEnvMap::blurDelta(4096.0f),
                1e-9f);
    // The smallest level comes first, with the lowest power: 4096 / 64 = 64 at level 7, doubling
    // with each level up to 4096 at level 1.
    EXPECT_EQ(boundFloat(record<cTrans::DrawRecord>(blurs.front()), mPow), 64.0f) << "2^(1 - 7) x 4096";

    env->draw(&recording());
    EXPECT_EQ(mTrans.getTagNum(), 0u) << "one render per request";
}

TEST_F(EnvMapTest, theBlurPowerAndDeltaFollowTheirFormulas) {
    // Solving (1 / (1 + 16 d^2))^p = 1/8 for d gives sqrt(8^(1/p) - 1) / 4, which for p = 1 is
    // sqrt(7) / 4, about 0.66.
    EXPECT_NEAR(uEnvMap::blurDelta(1.0f), std::sqrt(7.0f) / 4.0f, 1e-6f);
    const f32 delta = uEnvMap::blurDelta(4096.0f);
    EXPECT_NEAR(std::pow(1.0f / (1.0f + 16.0f * delta * delta), 4096.0f), 0.125f, 1e-3f)
        << "the outermost axis taps' squared cosine to the power is 1/8";
    auto env = makeEnvMap();
    // Already below 1 at level 1, and it would fall to 0.5 / 64 at level 7; the lower bound has to
    // hold at every level.
    env->mCubicBlurPow = 0.5f;
    env->setTrans(true);
    env->draw(&recording());
    for (u32 item : drawsOf(mBlur))
        ASSERT_EQ(boundFloat(record<cTrans::DrawRecord>(item), mPow), 1.0f) << "raised to 1";
}

TEST_F(EnvMapTest, thePeriodicModeRendersOncePerIntervalAndBlendsAcrossIt) {
    auto env = makeEnvMap();
    ZePropertyList list;
    env->registerProperties(list);
    // A non-zero interval makes the two periodic cubes at once, before any draw.
    list.find("mUpdateInterval")->setU32(4);
    ASSERT_NE(env->getPeriodicCube(0), nullptr);
    ASSERT_NE(env->getPeriodicCube(1), nullptr);

    // The first frame clears every cube and queues the callback that marks them cleared.
    env->draw(&recording());
    EXPECT_EQ(subScenes().front(), "EnvMapFace");
    EXPECT_EQ(subScenes().back(), "BlendEnvCube");
    EXPECT_TRUE(drawsOf(mBlend).empty());
    // Six face clears, then 3 x 6 x 8 = 144 for the output cube and the two periodic ones, 150 in
    // all.
    EXPECT_EQ(itemsOf(cTrans::CommandClear).size(), 6u + 3 * 6 * 8)
        << "the faces, then every level of three cubes";
    // Recording the clears is not enough: the cubes count as valid only after the callback has
    // run, and until then no blend is drawn.
    EXPECT_FALSE(env->isCubeValid(0));
    runCallbacks();
    ASSERT_TRUE(env->isCubeValid(0) && env->isCubeValid(1));

    struct Frame {
        bool mFaces;
        f32 mFactor;
        // The factor is the frame counter over the interval: 1 / 4, 2 / 4, 3 / 4, then back to 0,
        // where the faces are rendered into the other cube. Eight frames make two intervals, so
        // each cube has its turn.
        u32 mCurrent;
    } const frames[] = {{false, 0.25f, 0}, {false, 0.5f, 0}, {false, 0.75f, 0}, {true, 0.0f, 1},
                        {false, 0.25f, 1}, {false, 0.5f, 1}, {false, 0.75f, 1}, {true, 0.0f, 0}};
    for (u32 i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(i + 1);
        // Read before the draw, because the draw that ends an interval already switches to the
        // other cube.
        const u32 current = env->getCurrentCube();
        env->draw(&recording());
        const std::vector<std::string> scenes = subScenes();
        // The seven sub-scenes of a face render plus the blend, or the blend alone.
        EXPECT_EQ(scenes.size(), frames[i].mFaces ? 8u : 1u);
        EXPECT_EQ(scenes.back(), "BlendEnvCube");
        const std::vector<u32> blends = drawsOf(mBlend);
        ASSERT_EQ(blends.size(), 6u * 8) << "every face and level of the output";
        const auto& blend = record<cTrans::DrawRecord>(blends[0]);
        EXPECT_EQ(boundFloat(blend, mFactor), frames[i].mFactor);
        EXPECT_EQ(current, frames[i].mCurrent);
        EXPECT_EQ(bound(blend, mSource1),
                  reinterpret_cast<uintptr_t>(env->getPeriodicCube(current)->getView()))
            << "source 1 the cube being rebuilt";
    }

    // Interval 0 gives the periodic cubes back and returns to drawing on request; as no request is
    // pending, the next draw records nothing.
    list.find("mUpdateInterval")->setU32(0);
    EXPECT_EQ(env->getPeriodicCube(0), nullptr);
    EXPECT_EQ(env->getPeriodicCube(1), nullptr);
    env->draw(&recording());
    EXPECT_EQ(mTrans.getTagNum(), 0u) << "back on request";
}

TEST_F(EnvMapTest, writingTheIntervalAgainKeepsTheBlendGoingAndANewOneRestartsIt) {
    auto env = makeEnvMap();
    env->setUpdateInterval(4);
    // The first draw with its callbacks makes the cubes valid; the second blends at 1 / 4, so the
    // counter stands at 2 when the steps begin.
    env->draw(&recording());
    runCallbacks();
    env->draw(&recording());
    ASSERT_EQ(drawsOf(mBlend).size(), 6u * 8);

    struct Step {
        const char* mWhat;
        u32 mInterval;
        size_t mScenes;
        // The same interval goes on at 2 / 4 = 0.5. A new one sets the counter to 0, which brings
        // the faces back (7 + 1 sub-scenes) at factor 0. The cubes stay valid in both cases.
        f32 mFactor;
    } const steps[] = {{"the same interval: the counter runs on", 4, 1, 0.5f},
                       {"a new interval: faces again, still blended", 8, 8, 0.0f}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.mWhat);
        env->setUpdateInterval(step.mInterval);
        EXPECT_TRUE(env->isCubeValid(0) && env->isCubeValid(1));
        env->draw(&recording());
        EXPECT_EQ(subScenes().size(), step.mScenes);
        const std::vector<u32> blends = drawsOf(mBlend);
        ASSERT_EQ(blends.size(), 6u * 8) << "a blend, not the first-use clears";
        EXPECT_EQ(boundFloat(record<cTrans::DrawRecord>(blends[0]), mFactor), step.mFactor);
    }
}

TEST_F(EnvMapTest, cubesOfOneLevelOrOfAnotherKindDrawNothingTheyCannotHold) {
    // One level leaves nothing to blur, since blurring begins at level 1. The test keeps its own
    // reference to both textures across the cases.
    rTexture* single = makeCube(16, 1);
    auto* flat = new rRenderTargetTexture();
    flat->createTarget(1, rTexture::Kind2D, 28, 16, 16, false);
    struct Case {
        const char* mWhat;
        rTexture* mCube;
        u32 mInterval;
        bool mWorking;
        size_t mCopies, mBlurs;
    } const cases[] = {{"one level", single, 0, true, 6, 0},
                       {"one level, periodic", single, 3, true, 6, 0},
                       {"a 2D texture", flat, 0, false, 0, 0},
                       {"a 2D texture, periodic", flat, 3, false, 0, 0},
                       {"none", nullptr, 0, false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        auto env = makeEnvMap();
        // The interval is set before the cube, so setCubeMap() has to remake the periodic cubes to
        // match the new texture, or drop them when it is no cube.
        env->setUpdateInterval(c.mInterval);
        env->setCubeMap(c.mCube);
        EXPECT_EQ(env->getCubeMap(), c.mCube);
        EXPECT_EQ(env->getWorkingCube() != nullptr, c.mWorking);
        EXPECT_EQ(env->getPeriodicCube(0) != nullptr, c.mWorking && c.mInterval > 0);
        // Asks for a render in every case, so that an empty recording comes from the texture and
        // not from a missing request.
        env->setTrans(true);
        env->draw(&recording());
        EXPECT_EQ(drawsOf(tCvRGBICopy).size(), c.mCopies);
        EXPECT_EQ(drawsOf(mBlur).size(), c.mBlurs);
        if (!c.mWorking) {
            EXPECT_EQ(mTrans.getTagNum(), 0u);
        }
        env->setUpdateInterval(0);
        env->setUpdateInterval(0);
        EXPECT_EQ(env->getPeriodicCube(0), nullptr) << "zero twice releases once";
    }
    single->release();
    flat->release();
}
