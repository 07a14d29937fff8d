// Variable-frame-rate effect draws on the Wine device: units of lists of the test builder on the effect move
// line, their particles placed by hand, drawn through real frames.
#include "EffectDrawFrameFixture.h"
#include "EffectFileBuilder.h"
#include "ModelBuilder.h"
#include "ModelSquare.h"
#include "VfrDrawFrame.h"
#include "VfrGpuParticleDraw.h"
#include "cTextureWriter.h"
#include "rEffectList.h"
#include "sEffectVFR.h"
#include "sGpuParticle.h"
#include "sLight.h"
#include "sMain.h"
#include "sShader.h"
#include "uEffectVFR.h"
#include "uLight.h"

using namespace effect_test;
using namespace effect_file;
using U = uEffectVFR;

namespace {

/// Pattern data "vcells": the texture's four 8 x 8 cells (red, green, blue, white) as set 0.
std::string frameCells() {
    DataBlock d;
    d.reserve(32);
    const u32 a = d.area(8 * 4);
    d.put<u32>(0, a);
    d.put<u16>(4, 4);
    d.put<u16>(6, 8);
    d.put<u16>(8, 8);
    for (u32 i = 0; i < 4; ++i) {
        const s16 cell[4] = {s16(8 * (i & 1)), s16(8 * (i >> 1)), 8, 8};
        for (u32 k = 0; k < 4; ++k)
            d.put<s16>(a + 8 * i + 2 * k, cell[k]);
    }
    return buildAnim(d.mBytes, 0);
}

constexpr u32 kOpaque = 0x01000000;  // source one, destination zero
constexpr u32 kAlpha = 0x54000000;   // source alpha, destination one minus source alpha

class VfrFrame : public EffectDrawFrame {
protected:
    void SetUp() override {
        EffectDrawFrame::SetUp();
        mpMain = std::make_unique<sMain>();
        mpMain->setFps(60.0f);
        mpSystem = std::make_unique<sEffectVFR>();
        mpSystem->setTempBuffSize(0x10000);
        write("vcells", "ean", frameCells());
    }
    void TearDown() override {
        mpRender->waitRender();
        mpUnits.reset();
        mpSystem.reset();
        mpMain.reset();
        EffectDrawFrame::TearDown();
    }
    /// A unit on the effect move line playing one entry of `type` at 30 steps a second, textured with "cells"
    /// over "vcells"; its particles are the test's.
    /// Without `textured` the type block names no textures.
    U::Generator& generator(u8 type, const std::function<void(VfrEntry&)>& setup = {}, bool textured = true) {
        VfrEntry e;
        e.mType = type;
        e.rate(0, 0).cycles(0, 0).interval(1000, 0).particles(4).scale({1, 1, 1}).randomScalar(1, 0);
        e.type<u8>(0, 0xFF);
        if (textured) {
            for (u32 slot = 0; slot < 3; ++slot)
                e.mTypeBlock.name(96 + 64 * slot, "cells");
            e.mTypeBlock.name(288, "vcells");
        }
        if (setup)
            setup(e);
        const std::string name = "vfr" + std::to_string(mHeld.size());
        write(name, "efl", buildVfrList({e}, 30.0f));
        auto* list = static_cast<rEffectList*>(
            mpResource->getResource(&rEffectList::sClassRecord, name.c_str(), sResource::RequestLoad));
        EXPECT_NE(list, nullptr);
        mHeld.push_back(list);
        mpUnit = place(new uEffectVFR(), 8);
        mpUnit->setEffectList(list);
        EXPECT_EQ(mpUnit->getGeneratorNum(), 1u);
        return *mpUnit->getGenerator(0);
    }
    /// A particle of the generator with both slots at `pos` (slot 1 the previous one).
    template <class T>
    T& particle(U::Generator& g, const ZeVector3& pos) {
        U::Particle* p = vfrTakeParticle(g);
        EXPECT_NE(p, nullptr);
        p->mState = 0;
        p->mPos[0] = p->mPos[1] = {pos.x, pos.y, pos.z, 0.0f};
        return static_cast<T&>(*p);
    }
    /// A sprite of cell `cell` (0 red, 3 white: the texture's corner cells, whose edges do not blend in their
    /// neighbours).
    U::SpriteParticle& sprite(U::Generator& g, const ZeVector3& pos, u32 colour, f32 size,
                              u32 blend = kOpaque, u32 cell = 3) {
        auto& p = particle<U::SpriteParticle>(g, pos);
        p.mDraw[0] = p.mDraw[1] = {1.0f, size, 0.0f, 1.0f};
        p.mColor[0] = p.mColor[1] = colour;
        p.mPattern = {0, 0, 4, 3, 0.0f, 0.0f};
        p.mPatternPos[0] = p.mPatternPos[1] = f32(cell);
        p.mKey[0] = blend;
        return p;
    }
    /// Moves the unit until its fraction is `t`.
    void fraction(f32 t) {
        for (u32 i = 0; i < 4 && (i == 0 || mpUnit->getTimeInterpolationRate() != t); ++i)
            mpUnit->move();
        ASSERT_EQ(mpUnit->getTimeInterpolationRate(), t);
    }

    /// A shape generator: the shape word, segments all drawn, rows all drawn.
    U::Generator& shapes(u32 word, u16 segments, u16 rows, const std::function<void(VfrEntry&)>& more = {}) {
        return generator(
            6,
            [&](VfrEntry& e) {
                e.type<u32>(352, word).type<u16>(368, segments).type<u16>(374, u16(segments - 1));
                e.type<u16>(376, rows).type<u16>(382, u16(rows - 1));
                if (more)
                    more(e);
            },
            false);
    }
    /// A shape particle at `pos` in the world's axes with the shape values (size 1, size 2, height 1, height
    /// 2), colour A red and colour B blue.
    U::ShapeParticle& shape(U::Generator& g, const ZeVector3& pos, const ZeVector4& values,
                            u32 blend = kOpaque) {
        auto& p = particle<U::ShapeParticle>(g, pos);
        for (u32 s = 0; s < 2; ++s) {
            p.mOrient[s][0] = {1, 0, 0};
            p.mOrient[s][1] = {0, 1, 0};
            p.mOrient[s][2] = {0, 0, 1};
            p.mValues[s] = values;
            p.mColor[s][0] = 0xFF0000FF;
            p.mColor[s][1] = 0xFFFF0000;
        }
        p.mKey[0] = blend;
        return p;
    }
    /// Every drawn pixel in `colour` within the circle of `radius` around pixel (32, 32), covering its area
    /// within 5 %.
    void expectDisc(const std::vector<u32>& picture, f32 radius, u32 colour) {
        u32 covered = 0;
        for (s32 y = 0; y < 64; ++y) {
            for (s32 x = 0; x < 64; ++x) {
                const u32 shown = at(picture, x, y);
                if (shown == (texel(kBackground) | 0xFF000000))
                    continue;
                EXPECT_TRUE(near2(shown, colour)) << x << "," << y << ": " << std::hex << shown;
                const f32 dx = f32(x) + 0.5f - 32.0f, dy = f32(y) + 0.5f - 32.0f;
                EXPECT_LE(dx * dx + dy * dy, (radius + 1) * (radius + 1)) << x << "," << y << " outside";
                ++covered;
            }
        }
        const f32 area = 3.14159265f * radius * radius;
        EXPECT_NEAR(f32(covered), area, 0.05f * area);
    }
    /// An opaque GPU particle of `colour` over the white cell of "cells" at world (4, 4), of size 20 (8 x 8
    /// pixels around pixel (36, 28)), shown in one frame; those pixels show `cell`.
    void expectGpuParticleShows(u32 colour, u32 cell) {
        sGpuParticle gpu;
        U::Generator& g = generator(8, [](VfrEntry& e) {
            e.type<u32>(16, 1u << 16);  // opaque
            e.mTypeBlock.name(144, "vcells");
            e.mTypeBlock.name(80, "cells");
        });
        auto& p = particle<U::GpuParticle>(g, {4, 4, 0});
        p.mColor[0] = p.mColor[1] = colour;
        p.mPattern = {0, 0, 4, 3, 0.0f, 0.0f};
        p.mPatternPos[0] = p.mPatternPos[1] = 3.0f;
        p.mScaledSize[0] = p.mScaledSize[1] = 20.0f;
        gpu.beginFrame();
        mpPrim->resetFrame();
        frame();
        gpu.endFrame();
        mpPrim->resetFrame();
        expectRect(shown(), 32, 24, 40, 32, cell);
        mpRender->waitRender();
        mpUnits.reset();
    }

    std::unique_ptr<sMain> mpMain;
    std::unique_ptr<sEffectVFR> mpSystem;
    U* mpUnit = nullptr;
};

/// Pattern data "vwhole": the whole 16 x 16 texture as the one cell of set 0.
std::string wholeCell() {
    DataBlock d;
    d.reserve(32);
    const u32 a = d.area(8);
    d.put<u32>(0, a);
    d.put<u16>(4, 1);
    d.put<u16>(6, 16);
    d.put<u16>(8, 16);
    const s16 cell[4] = {0, 0, 16, 16};
    for (u32 k = 0; k < 4; ++k)
        d.put<s16>(a + 2 * k, cell[k]);
    return buildAnim(d.mBytes, 0);
}

/// Model "vquad": one white square of 8 x 8 units around its origin facing +z, a standard material over a
/// white base map "vwhite".
std::string quadModel() {
    ModelDesc d;
    d.mTextures = {"vwhite"};
    cModelData::Material material = modelMaterial(sShader::hashName("tCvMaterialStandard"), 2, 2, {1});
    material.mBaseMapAlpha = 1.0f;
    material.mFresnelFactor = 0.0f;
    d.mMaterials.push_back(material);
    cModelData::Primitive primitive = modelPrimitive(0, 0, 0, 4, 0, 3, 1);
    primitive.mStride[1] = 4;
    d.mPrimitives.push_back(primitive);
    cModelData::Bound bound = {};
    bound.mSphere[3] = 8.0f;
    for (u32 k = 0; k < 4; ++k)
        bound.mObb[k][k] = 1.0f;
    bound.mExtent[0] = bound.mExtent[1] = 4.0f;
    d.mBounds.push_back(bound);
    addSquareVertices(d, {0.0f, 0.0f, 0.0f}, 4.0f, false);
    d.mVertexNum = 4;
    d.mLightGroup = 3;
    const f32 sphere[4] = {0, 0, 0, 8};
    std::memcpy(d.mSphere, sphere, sizeof(sphere));
    const f32 lo[3] = {-4, -4, 0}, hi[3] = {4, 4, 0};
    std::memcpy(d.mBoxMin, lo, sizeof(lo));
    std::memcpy(d.mBoxMax, hi, sizeof(hi));
    return buildModel(d);
}

std::string whiteTexture() {
    cTextureWriter writer(2, 21, 4, 4, 0, 1);
    const std::vector<u8> texels(64, 0xFF);
    writer.setLevel(0, 0, texels.data(), u32(texels.size()));
    const std::vector<u8> bytes = writer.bytes();
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(VfrFrame, aSpriteCoversItsProjectedSquareInItsColour) {
    U::Generator& g = generator(0);
    // World (4, 4) is pixel (36, 28); an 8-texel cell at size 1 covers 8 x 8 pixels. The particle's bytes are
    // red, green, blue, alpha: red over the red cell stays red (blue would show black).
    sprite(g, {4, 4, 0}, 0xFF0000FF, 1.0f, kOpaque, 0);
    expectRect(draw(), 32, 24, 40, 32, 0xFFFF0000);
}

TEST_F(VfrFrame, anInterpolatedSpriteLiesHalfwayBetweenItsSteps) {
    U::Generator& g = generator(0);
    fraction(0.5f);
    auto& p = sprite(g, {0, 0, 0}, 0xFFFFFFFF, 1.0f);
    p.mPos[1] = {-8, 0, 0, 0};
    p.mPos[0] = {8, 4, 0, 0};
    expectRect(draw(), 28, 26, 36, 34, 0xFFFFFFFF);
}

TEST_F(VfrFrame, aFadedSpriteAtTheMiddleOfItsRangeShowsHalfItsBrightness) {
    // A near ramp of 0 to 20 units: the camera 10 units away halves the alpha.
    U::Generator& g = generator(0, [](VfrEntry& e) {
        e.type<u8>(2, 1).type<u16>(0x36, 0x1C0).type<u32>(0x1C0, 0x10);
        e.type<f32>(0x1D0, 0.0f).type<f32>(0x1D4, 20.0f).type<f32>(0x1D8, 100.0f).type<f32>(0x1DC, 200.0f);
    });
    ASSERT_EQ(g.mDrawType, 16);
    sprite(g, {-8, 0, 0}, 0xFFFFFFFF, 1.0f, kAlpha);
    const std::vector<u32> picture = draw();
    // 0.5 x 255 + 0.5 x the grey background 0x40.
    const u32 half = (255 + 0x40) / 2;
    const u32 shown = at(picture, 24, 32) & 0xFF;
    EXPECT_NEAR(f32(shown), f32(half), 3.0f);
    EXPECT_EQ(at(picture, 40, 32) & 0xFF, 0x40u) << "nothing beyond it";
}

TEST_F(VfrFrame, lineStripsShowTheirOnePixelLinesOnTheirRows) {
    for (u8 type : {u8(4), u8(14)}) {
        SCOPED_TRACE(int(type));
        mpUnits.reset();
        mpUnits = std::make_unique<sUnit>();
        U::Generator& g = generator(type, [](VfrEntry& e) { e.type<u8>(0x41, 2).type<u8>(0x46, 1); });
        auto& p = particle<U::LineParticle>(g, {0, 0, 0});
        p.mColor[0][0] = p.mColor[0][1] = p.mColor[1][0] = p.mColor[1][1] = 0xFFFFFFFF;
        p.mKey[0] = kOpaque;
        const ZeVector4 ends[2] = {{-20.5f, 10.5f, 0, 0}, {20.5f, 10.5f, 0, 0}};
        auto* points = type == 4 ? reinterpret_cast<ZeVector4*>(reinterpret_cast<u8*>(&p) + g.mTypeOfs)
                                 : reinterpret_cast<ZeVector4*>(
                                       reinterpret_cast<U::PathRecord*>(g.mpPathTable)[p.mIndex].mpPoints);
        ASSERT_NE(points, nullptr);
        for (u32 i = 0; i < 2; ++i) {
            points[i] = ends[i];
            if (type == 4)
                points[2 + i] = ends[i];  // both history sets
        }
        const std::vector<u32> picture = draw();
        u32 lit = 0;
        for (s32 x = 0; x < 64; ++x)
            for (s32 y = 0; y < 64; ++y)
                if ((at(picture, x, y) & 0xFF) > 0x80) {
                    ++lit;
                    EXPECT_EQ(y, 21) << x;
                }
        EXPECT_GE(lit, 38u);
    }
}

TEST_F(VfrFrame, aPlaneQuadCoversItsRectangleAroundThePivot) {
    U::Generator& g = generator(2, [](VfrEntry& e) {
        e.type<u32>(400, 4);  // plane +Z, pivot 0
        for (u32 i = 0; i < 4; ++i)
            e.type<f32>(448 + 4 * i, 1.0f);
    });
    auto& p = particle<U::PolygonParticle>(g, {0, 0, 0});
    for (u32 s = 0; s < 2; ++s) {
        p.mOrient[s][0] = {1, 0, 0};
        p.mOrient[s][1] = {0, 1, 0};
        p.mOrient[s][2] = {0, 0, 1};
        p.mDraw[s] = {1.0f, 20.0f, 10.0f, 0.0f};
        p.mColor[s] = 0xFFFFFFFF;
    }
    p.mPattern = {0, 0, 4, 3, 0.0f, 0.0f};
    p.mKey[0] = kOpaque;
    const std::vector<u32> picture = draw();
    // 40 x 20 units around the origin.
    expectCovered(picture, 12, 22, 52, 42);
    EXPECT_TRUE(near2(at(picture, 20, 26), 0xFF0000FF)) << "the red cell";
}

TEST_F(VfrFrame, aLitPlaneQuadIsDarkerWhenItsNormalFacesAwayFromTheLight) {
    // Option value 3: lit quads under the lights of groups 0 and 1.
    U::Generator& g = generator(2, [](VfrEntry& e) {
        e.type<u32>(8, 3).type<u32>(400, 4);  // plane +Z, pivot 0
        for (u32 i = 0; i < 4; ++i)
            e.type<f32>(448 + 4 * i, 1.0f);
    });
    // A directional light along +z, toward the camera.
    sLight lights;
    auto* sun = place(new uInfiniteLight());
    sun->setAttr(uLight::ATTR_SH);
    sun->mDir = {0, 0, 1};
    // Two quads of the white cell, 16 x 8 units around world (-12, 0) and (12, 0); the second one's normal
    // turned to -z.
    for (f32 x : {-12.0f, 12.0f}) {
        auto& p = particle<U::PolygonParticle>(g, {x, 0, 0});
        for (u32 s = 0; s < 2; ++s) {
            p.mOrient[s][0] = {1, 0, 0};
            p.mOrient[s][1] = {0, 1, 0};
            p.mOrient[s][2] = {0, 0, x < 0.0f ? 1.0f : -1.0f};
            p.mDraw[s] = {1.0f, 8.0f, 4.0f, 3.0f};
            p.mColor[s] = 0xFFFFFFFF;
        }
        p.mPattern = {0, 0, 4, 3, 0.0f, 0.0f};
        p.mKey[0] = kOpaque | sPrim::FlagLit;
    }
    const std::vector<u32> picture = draw();
    const u32 facing = at(picture, 20, 32), away = at(picture, 44, 32);
    const u32 background = texel(kBackground) | 0xFF000000;
    EXPECT_NE(facing, background);
    EXPECT_GT(facing & 0xFF, 0xC0u) << std::hex << facing;
    EXPECT_LT(away & 0xFF, (facing & 0xFF) - 0x40) << std::hex << away << " against " << facing;
}

TEST_F(VfrFrame, aRibbonTrailRunsFromItsHeadColourToItsTailColour) {
    U::Generator& g = generator(1, [](VfrEntry& e) { e.type<u8>(353, 4).type<u8>(354, 0x01); });
    auto& p = particle<U::RibbonParticle>(g, {0, 0, 0});
    auto* history = reinterpret_cast<ZeVector4*>(reinterpret_cast<u8*>(&p) + g.mTypeOfs);
    for (u32 i = 0; i < 4; ++i)
        history[i] = history[4 + i] = {-24.0f + 16.0f * f32(i), 0, 0, 0};
    for (u32 s = 0; s < 2; ++s) {
        p.mDraw[s] = {1.0f, 4.0f, 4.0f, 3.0f};
        p.mColor[s][0] = 0xFF0000FF;  // red head
        p.mColor[s][1] = 0xFFFF0000;  // blue tail
    }
    p.mPattern = {0, 0, 4, 3, 0.0f, 0.0f};
    p.mKey[0] = kOpaque;
    const std::vector<u32> picture = draw();
    const u32 head = at(picture, 10, 32), tail = at(picture, 54, 32);
    EXPECT_GT(head & 0xFF, 0xC0u) << std::hex << head;
    EXPECT_LT((head >> 16) & 0xFF, 0x40u) << std::hex << head;
    EXPECT_GT((tail >> 16) & 0xFF, 0x90u) << std::hex << tail;
    EXPECT_LT(tail & 0xFF, 0x40u) << std::hex << tail;
    EXPECT_EQ(at(picture, 32, 20), texel(kBackground) | 0xFF000000) << "outside the band";
}

TEST_F(VfrFrame, aCurvedRibbonThroughThreePointsHasNoGap) {
    U::Generator& g = generator(15, [](VfrEntry& e) { e.type<u8>(0x160, 8).type<u8>(0x163, 8); });
    auto& p = particle<U::TrailParticle>(g, {0, 0, 0});
    auto* history = reinterpret_cast<ZeVector4*>(reinterpret_cast<u8*>(&p) + g.mTypeOfs);
    const ZeVector3 points[3] = {{-24, -8, 0}, {0, 12, 0}, {24, -8, 0}};
    for (u32 i = 0; i < 3; ++i) {
        history[i] = {points[i].x, points[i].y - 2.0f, 0, 0};
        history[8 + i] = {points[i].x, points[i].y + 2.0f, 0, 0};
    }
    p.mHistoryNum = 3;
    for (u32 s = 0; s < 2; ++s) {
        p.mColor[s][0] = p.mColor[s][1] = 0xFFFFFFFF;
        p.mDraw[s] = {1.0f, 0.0f, 0.0f, 3.0f};
    }
    p.mPattern = {0, 0, 4, 3, 0.0f, 0.0f};
    p.mKey[0] = kOpaque;
    const std::vector<u32> picture = draw();
    const u32 background = texel(kBackground) | 0xFF000000;
    for (s32 x = 32 - 23; x < 32 + 23; ++x) {
        bool covered = false;
        for (s32 y = 0; y < 64; ++y)
            covered |= at(picture, x, y) != background;
        EXPECT_TRUE(covered) << "column " << x;
    }
}

TEST_F(VfrFrame, lensFlareElementsSitAtTheCentreAndTheMirroredPoint) {
    U::Generator& g = generator(7, [](VfrEntry& e) {
        e.mTypeBlock.name(144, "vcells");
        e.mTypeBlock.name(80, "cells");
        e.type<u64>(288, 0);  // the second element, not a name
        e.type<u8>(48, 2).type<u16>(50, 16);
        for (u32 j = 0; j < 2; ++j) {
            const u32 at = 256 + 32 * j;
            e.type<s32>(at + 8, 4)
                .type<s32>(at + 12, 4)
                .type<f32>(at + 16, 1.0f)
                .type<f32>(at + 20, 0.5f + 0.5f * f32(j));
        }
    });
    // World (-10, 8) is pixel (22, 24): the mirrored point is (42, 40).
    auto& p = particle<U::ScreenRectParticle>(g, {-10, 8, 0});
    p.mFade[0] = p.mFade[1] = 1.0f;
    p.mSize[0] = p.mSize[1] = 1.0f;
    p.mDrawIntensity[0] = p.mDrawIntensity[1] = 1.0f;
    auto* colours = reinterpret_cast<u32*>(reinterpret_cast<u8*>(&p) + g.mTypeOfs);
    for (u32 i = 0; i < 4; ++i)
        colours[i] = 0xFFFFFFFF;
    p.mKey[0] = kOpaque;
    const std::vector<u32> picture = draw();
    EXPECT_TRUE(near2(at(picture, 32, 32), 0xFF0000FF)) << std::hex << at(picture, 32, 32);
    EXPECT_TRUE(near2(at(picture, 42, 40), 0xFF0000FF)) << std::hex << at(picture, 42, 40);
    EXPECT_EQ(at(picture, 22, 24), texel(kBackground) | 0xFF000000) << "no element at the light itself";
}

TEST_F(VfrFrame, gpuParticlesWriteTheirPointsOnceAndSubmitThemInEveryContext) {
    sGpuParticle gpu;
    U::Generator& g = generator(8, [](VfrEntry& e) {
        e.mTypeBlock.name(144, "vcells");
        e.mTypeBlock.name(80, "cells");
    });
    auto* list = static_cast<sGpuParticle::List*>(g.mpGpuBuffer);
    ASSERT_NE(list, nullptr);
    for (f32 x : {1.0f, 2.0f}) {
        auto& p = particle<U::GpuParticle>(g, {x, 2, 3});
        p.mColor[0] = p.mColor[1] = 0xFF0000FF;
        p.mScaledSize[0] = p.mScaledSize[1] = 1.0f;
    }
    gpu.beginFrame();
    mpPrim->resetFrame();
    ASSERT_NE(list->mpData, nullptr) << "the list has its slice of the frame";
    std::vector<u8> memory[2];
    cTrans views[2];
    for (u32 i = 0; i < 2; ++i) {
        plainView(views[i], memory[i], i);
        vfrDrawGpuParticles(*mpUnit, &views[i], g, nullptr);
        EXPECT_EQ(list->mBatch[i].mTotal, 2u) << "context " << i << " submits every particle";
        EXPECT_EQ(list->mBatch[i].mpTexture, mpTexture) << "context " << i;
    }
    f32 xyz[3];
    std::memcpy(xyz, list->mpData + 32, 12);
    EXPECT_EQ(xyz[0], 2.0f);
    EXPECT_EQ(xyz[1], 2.0f);
    EXPECT_EQ(xyz[2], 3.0f);
    gpu.endFrame();
    mpRender->waitRender();
    // The unit gives its list back before the system goes.
    mpUnits.reset();
}

TEST_F(VfrFrame, gpuParticlesShowTheirSquareInTheirColour) {
    // A point of an 8-texel cell at size s covers s x 8 x 64 / 1280 pixels of the 64-pixel target: size 20
    // is 8 x 8 pixels around world (4, 4), pixel (36, 28). A green particle over the white cell.
    expectGpuParticleShows(0xFF00FF00, kCells[1]);
}

TEST_F(VfrFrame, aRedGpuParticleShowsRedNotBlue) {
    // The particle's bytes red, green, blue, alpha: red over the white cell.
    expectGpuParticleShows(0xFF0000FF, kCells[0]);
}

TEST_F(VfrFrame, aModelParticleDrawsItsPrimitiveTintedByItsColour) {
    write("vwhite", "tex", whiteTexture());
    write("vquad", "mod", quadModel());
    // Option value 3: lit by light groups 0 and 1.
    U::Generator& g = generator(
        5, [](VfrEntry& e) { e.type<u32>(8, 3).mTypeBlock.name(64, "vquad"); }, false);
    // An even ambient light of 2 that the material's half scale brings back to 1: an irradiance of 1.5 per
    // unit of colour.
    sLight lights;
    auto* ambient = place(new uHemiSphereLight());
    ambient->setColor({4.0f / 3.0f, 4.0f / 3.0f, 4.0f / 3.0f, 0.0f});
    ambient->mRevColor = {4.0f / 3.0f, 4.0f / 3.0f, 4.0f / 3.0f};
    // World (4, 4) is pixel (36, 28): the 8 x 8 square covers pixels 32-39 and 24-31.
    auto& p = particle<U::ModelParticle>(g, {4, 4, 0});
    for (u32 s = 0; s < 2; ++s) {
        p.mOrient[s][0] = {1, 0, 0};
        p.mOrient[s][1] = {0, 1, 0};
        p.mOrient[s][2] = {0, 0, 1};
        p.mColor[s] = 0xFF0080FF;  // red 0xFF, green 0x80, blue 0
        p.mDrawIntensity[s] = 1.0f;
    }
    p.mKey[0] = kOpaque;
    p.mFrameWord = 0;
    expectRect(draw(), 32, 24, 40, 32, 0xFFFF7F00);
}

TEST_F(VfrFrame, aFaceOnDiscCoversItsCircleInColourA) {
    // 32 segments in the Z plane, one row from radius 0 to radius 20 at height 0, facing the camera.
    U::Generator& g = shapes(0x20, 32, 1);
    shape(g, {0, 0, 0}, {0, 20, 0, 0});
    expectDisc(draw(), 20.0f, texel(0xFFFF0000) | 0xFF000000);
}

TEST_F(VfrFrame, aSphereShowsACircleOfItsRadius) {
    // Radius and half-axis 16, 16 segments and 8 rows about the Z axis.
    U::Generator& g = shapes(0x22, 16, 8);
    shape(g, {0, 0, 0}, {16, 0, 16, 0});
    expectDisc(draw(), 16.0f, texel(0xFFFF0000) | 0xFF000000);
}

TEST_F(VfrFrame, aCylinderBandRunsFromColourAToColourB) {
    // The axis along Y (plane 1): circle 1 of radius 12 at y = -16, circle 2 at y = +16; a rising gradient
    // over 8 rows, seen from the side.
    U::Generator& g = shapes(0x10010, 16, 8);
    shape(g, {0, 0, 0}, {12, 12, -16, 16});
    const std::vector<u32> picture = draw();
    // World y -15 is pixel row 47, y +15 row 17.
    const u32 first = at(picture, 32, 47), second = at(picture, 32, 17);
    EXPECT_GT(first & 0xFF, 0xC0u) << std::hex << first << ": red at circle 1";
    EXPECT_LT((first >> 16) & 0xFF, 0x40u) << std::hex << first;
    EXPECT_GT((second >> 16) & 0xFF, 0xC0u) << std::hex << second << ": blue at circle 2";
    EXPECT_LT(second & 0xFF, 0x40u) << std::hex << second;
}

TEST_F(VfrFrame, aViewFadedDiscTurnedBeyondItsZeroAngleDisappears) {
    // Fully visible up to 30 degrees, gone from 60; the disc turned 75 degrees about x still covers an
    // ellipse when it is not view-faded.
    const auto covered = [&](u32 word) {
        mpUnits.reset();
        mpUnits = std::make_unique<sUnit>();
        U::Generator& g = shapes(word, 32, 1, [](VfrEntry& e) {
            e.type<f32>(544, 0.5235988f).type<f32>(548, 1.0471976f);
            e.type<f32>(552, 0.33333f).type<f32>(556, 0.66666f);
        });
        auto& p = shape(g, {0, 0, 0}, {0, 20, 0, 0}, kAlpha);
        const f32 c = std::cos(1.3089969f), s = std::sin(1.3089969f);
        for (u32 slot = 0; slot < 2; ++slot) {
            p.mOrient[slot][1] = {0, c, s};
            p.mOrient[slot][2] = {0, -s, c};
        }
        const std::vector<u32> picture = draw();
        u32 n = 0;
        for (s32 y = 0; y < 64; ++y)
            for (s32 x = 0; x < 64; ++x)
                n += at(picture, x, y) != (texel(kBackground) | 0xFF000000);
        return n;
    };
    EXPECT_GT(covered(0x20), 200u) << "not view-faded";
    EXPECT_EQ(covered(0x10000020), 0u) << "view-faded";
}

TEST_F(VfrFrame, aTexturedRingShowsTheCellsQuadrantsInSegmentOrder) {
    // The texture's four cells as one cell stretched once around 16 segments (repeat 15) and over the two
    // rows (repeat 1) of an annulus from radius 8 to 24: segments 0-7 (below the centre) show the left
    // column, red inside and blue outside, segments 8-15 the right one, green and white.
    write("vwhole", "ean", wholeCell());
    U::Generator& g = generator(6, [](VfrEntry& e) {
        e.mTypeBlock.name(288, "vwhole");
        e.type<u32>(352, 0x21).type<u16>(368, 16).type<u16>(374, 15).type<u16>(370, 15);
        e.type<u16>(376, 2).type<u16>(382, 1).type<u16>(378, 1);
    });
    auto& p = shape(g, {0, 0, 0}, {8, 24, 0, 0});
    for (u32 s = 0; s < 2; ++s)
        p.mColor[s][0] = p.mColor[s][1] = 0xFFFFFFFF;
    p.mPattern = {0, 0, 1, 0, 0.0f, 0.0f};
    const std::vector<u32> picture = draw();
    const struct {
        const char* mName;
        s32 mX, mY;
        u32 mColour;
    } cases[] = {
        {"segment 4 inside", 32, 44, kCells[0]},
        {"segment 4 outside", 32, 52, kCells[2]},
        {"segment 12 inside", 32, 20, kCells[1]},
        {"segment 12 outside", 32, 12, kCells[3]},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(near2(at(picture, c.mX, c.mY), texel(c.mColour) | 0xFF000000))
            << c.mName << ": " << std::hex << at(picture, c.mX, c.mY);
}

}  // namespace
