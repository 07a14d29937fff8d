// Model particles of the variable-frame-rate effects recorded on the device: a one-quad model with a base
// texture, seen from (0, 0, -10).
#include "VfrModelDraw.h"
#include "EffectFileBuilder.h"
#include "ModelUnitTestSupport.h"
#include "QuadModelFixture.h"
#include "rEffectList.h"
#include "sEffectVFR.h"
#include "sLight.h"
#include "sMain.h"
#include "sPrim.h"
#include "sShaderNames.h"
#include "uEffectVFR.h"
#include "uPointLight.h"

#include <cstring>

using namespace effect_file;
using U = uEffectVFR;

namespace {

// Draws one hand-posed model particle into mTrans and reads the shader constants back. A test
// calls generator(), poses a particle with particle(), sets its mFrameWord, calls vfrDrawModels
// and checks the slots. The unit and the list are kept in the fixture because the generator
// returned by reference belongs to the unit.
class VfrModelDraw : public effect_test::QuadModelTest {
protected:
    void SetUp() override {
        ModelContextTest::SetUp();
        mpPrim = std::make_unique<sPrim>(1024);
        mpMain = std::make_unique<sMain>();
        mpMain->setFps(60.0f);
        mpSystem = std::make_unique<sEffectVFR>();
        mpSystem->setTempBuffSize(8192);
        writeQuadScene();
    }
    void TearDown() override {
        // The unit goes before the list it plays, and both go before the systems they were made
        // under. mpList is still null if no generator was built.
        mpUnit.reset();
        if (mpList)
            mpList->release();
        mpSystem.reset();
        mpMain.reset();
        mpPrim.reset();
        ModelContextTest::TearDown();
    }
    /// A generator of type 5 over the quad model, with the type block `setup` finishes.
    U::Generator& generator(const std::function<void(VfrEntry&)>& setup = {}) {
        // Rewrites the same file and overwrites mpList without releasing it, so a test that calls
        // this twice must drop the unit and the list in between.
        VfrEntry e;
        e.mType = 5;
        e.rate(0, 0).cycles(0, 0).interval(1000, 0).particles(4).scale({1, 1, 1}).randomScalar(1, 0);
        e.mTypeBlock.name(64, "effect\\quad");
        // Runs after the defaults, so a test can override them.
        if (setup)
            setup(e);
        writeFile("effect\\models", "efl", buildVfrList({e}, 60.0f));
        mpList = load<rEffectList>("effect\\models");
        EXPECT_NE(mpList, nullptr);
        mpUnit = std::make_unique<uEffectVFR>();
        mpUnit->setEffectList(mpList);
        EXPECT_EQ(mpUnit->getGeneratorNum(), 1u);
        return *mpUnit->getGenerator(0);
    }
    U::ModelParticle& particle(U::Generator& g, const ZeVector3& at, u32 colour, f32 intensity) {
        // The cast relies on the generator being of type 5, as generator() builds it.
        auto& p = static_cast<U::ModelParticle&>(*vfrTakeParticle(g));
        p.mState = 0;
        // Both entries get the same values, so the result does not depend on which one the draw
        // reads. The 2 on the orientation's diagonal and the 0.25 scroll are there to be
        // recognised in the constants.
        for (u32 s = 0; s < 2; ++s) {
            p.mPos[s] = {at.x, at.y, at.z, 0.0f};
            p.mOrient[s][0] = {2, 0, 0};
            p.mOrient[s][1] = {0, 2, 0};
            p.mOrient[s][2] = {0, 0, 2};
            p.mColor[s] = colour;
            p.mDrawIntensity[s] = intensity;
            p.mScrollU[s] = p.mScrollV[s] = 0.25f;
        }
        return p;
    }
    // Tests take null to mean that the constant was not set.
    const ZeVector4* slot(u32 name) const { return reinterpret_cast<const ZeVector4*>(mTrans.getSlot(name)); }

    std::unique_ptr<sPrim> mpPrim;
    std::unique_ptr<sMain> mpMain;
    std::unique_ptr<sEffectVFR> mpSystem;
    std::unique_ptr<U> mpUnit;
    rEffectList* mpList = nullptr;
};

TEST_F(VfrModelDraw, aParticleDrawsItsPrimitiveAtItsFrameTintedByItsColour) {
    U::Generator& g = generator();
    auto& p = particle(g, {10, 0, 0}, 0xFF204080, 0.5f);
    p.mFrameWord = 0xF0000000;  // scroll flags over primitive 0
    vfrDrawModels(*mpUnit, &mTrans, g, nullptr);
    const ZeVector4* world = slot(gCvWorld);
    ASSERT_NE(world, nullptr) << "primitive (word & 0x0FFFFFFF) drawn";
    EXPECT_FLOAT_EQ(world[0].w, 10.0f);
    EXPECT_FLOAT_EQ(world[0].x, 2.0f);
    // Red is the lowest byte of the colour, so x is 0x80 / 255 x 128 / 256, about 0.251.
    const ZeVector4* scale = slot(gCvBaseMapScale);
    ASSERT_NE(scale, nullptr);
    // Bytes red 0x80, green 0x40, blue 0x20; intensity trunc(0.5 x 256) = 128.
    EXPECT_NEAR(scale->x, 0x80 / 255.0f * 0.5f, 1e-5f);
    EXPECT_NEAR(scale->y, 0x40 / 255.0f * 0.5f, 1e-5f);
    EXPECT_NEAR(scale->z, 0x20 / 255.0f * 0.5f, 1e-5f);
}

TEST_F(VfrModelDraw, onlyScrollingParticlesOffsetTheirTexture) {
    for (const bool scrolls : {false, true}) {
        // Bit 0x10 of byte 236 is the one difference between the turns. The particle holds 0.25 in
        // both, so a zero result means its offsets were left unused.
        U::Generator& g = generator([&](VfrEntry& e) { e.mTypeBlock.put<u8>(236, scrolls ? 0x10 : 0); });
        particle(g, {0, 0, 0}, 0xFFFFFFFF, 1.0f).mFrameWord = 0;
        vfrDrawModels(*mpUnit, &mTrans, g, nullptr);
        const ZeVector4* scroll = slot(gCvUVScroll);
        ASSERT_NE(scroll, nullptr) << scrolls;
        const f32 expected = scrolls ? 0.25f : 0.0f;
        const f32 got[4] = {scroll->x, scroll->y, scroll->z, scroll->w};
        for (const f32 v : got)
            EXPECT_EQ(v, expected) << (scrolls ? "the particle's own offsets"
                                               : "the offsets every particle starts with");
        // The next turn writes a different file under the same name, so the unit and then the list
        // reference are dropped before it is loaded.
        mpUnit.reset();
        cResource::replaceRef(mpList);
    }
}

TEST_F(VfrModelDraw, primitivesTheModelDoesNotHaveAreNotDrawn) {
    U::Generator& g = generator();
    // The quad has one primitive, index 0, so index 1 is the first past its end.
    particle(g, {10, 0, 0}, 0xFFFFFFFF, 1.0f).mFrameWord = 1;
    vfrDrawModels(*mpUnit, &mTrans, g, nullptr);
    const ZeVector4* world = slot(gCvWorld);
    EXPECT_TRUE(!world || world[0].w != 10.0f) << "no world matrix of the particle";
}

}  // namespace

TEST_F(VfrModelDraw, theLightsAreThoseOfItsGroupsThatReachTheGeneratorsBoundingSphere) {
    sLight lights;
    uPointLight lamp;
    lamp.setState(cUnit::StateAlive);
    lamp.setGroup(0x2);
    lamp.mPos = ZeVector3(60.0f, 0.0f, 0.0f);
    lamp.mStart = 10.0f;
    lamp.mEnd = 50.0f;
    lamp.move();
    // The generator sits at the origin, 60 from the light that reaches 50.
    for (const f32 radius : {0.0f, 20.0f}) {
        // With radius 0 the lamp is 60 away and out of reach. With radius 20 the sphere's near
        // side is at 60 - 20 = 40, inside the 50. The mask 0x2 matches the lamp's group in both
        // turns, so the radius alone decides.
        U::Generator& g = generator([&](VfrEntry& e) {
            e.common(0xc8, radius);
            e.mTypeBlock.put(8, 0x2u);
        });
        particle(g, {0, 0, 0}, 0xFFFFFFFF, 1.0f).mFrameWord = 0;
        vfrDrawModels(*mpUnit, &mTrans, g, nullptr);
        EXPECT_EQ(mTrans.getSlot(gCvLightEnable0) != 0, radius > 0.0f) << radius;
        mpUnit.reset();
        cResource::replaceRef(mpList);
    }
}
