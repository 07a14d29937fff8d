// Shadows and the velocity image in the Direct3D 9 program's real frames: a white ground that receives, a
// square above it that casts, under each shadow kind at each quality level; a square that only the blocker
// map holds; a device reset; and the screen motion of a moved skinned bar in a pass of its own.
#include "ModelFrame9.h"
#include "VelocityPass.h"
#include "cTransTexture.h"
#include "sShader.h"
#include "uShadow.h"

#include <memory>

using namespace frame9;

namespace {

constexpr u8 kCasts = 0x20, kReceives = 0x40;
constexpr u32 kShadowed = 0xFF808080;  // half the white ground under a shadow colour of alpha 0.5

/// A square of half size `half` at height z facing +z (vertex kind 2), one primitive of the given flags.
ModelDesc squareModel(f32 z, f32 half, u8 flags) {
    ModelDesc d;
    d.mTextures = {"texture\\base"};
    d.mMaterials = {plainMaterial(2)};
    cModelData::Primitive primitive = modelPrimitive(0, 0, 0, 4, 0, 3, 1);
    primitive.mStride[1] = 4;
    primitive.mFlags = flags;
    d.mPrimitives.push_back(primitive);
    d.mBounds.push_back(sphereBound({0, 0, z}, 2.0f * half));
    // Counter-clockwise seen from +z.
    const f32 corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const auto& c : corners) {
        const f32 position[3] = {c[0] * half, c[1] * half, z};
        put(d.mVertex[0], position);
        const u8 normal[4] = {0x80, 0x80, 0xFF, 0xFF}, tangent[4] = {0xFF, 0x80, 0x80, 0xFF};
        put(d.mVertex[0], normal);
        put(d.mVertex[0], tangent);
        const u16 uv[6] = {c[0] < 0 ? kHalfZero : kHalfOne, c[1] > 0 ? kHalfZero : kHalfOne, 0, 0, 0, 0};
        put(d.mVertex[0], uv);
        put(d.mVertex[1], u32(0));
        d.mIndices.push_back(u16(d.mIndices.size()));
    }
    d.mVertexNum = 4;
    setBox(d, {-half, -half, z}, {half, half, z});
    return d;
}

/// A ground of half size 30 at height 0 that receives shadows and a square of half size 5 at height 10
/// that casts them, seen from 100 above; a light travelling down and toward +x puts the square's shadow
/// 10 to its right, over x 5 to 15 and y -5 to 5.
class ModelShadow9 : public ModelFrame9 {
protected:
    void SetUp() override {
        ModelFrame9::SetUp();
        writeBaseMap({255, 255, 255, 255}, {255, 255, 255, 255});
        addModel("model\\ground", squareModel(0.0f, 30.0f, kReceives))->setTransMode(1 | 4);
        mpCaster = addModel("model\\caster", squareModel(10.0f, 5.0f, kCasts));
        mpCaster->setTransMode(1 | 8);
        mpShader->setShadowQuality(2);
    }
    /// `shadow` on line 11, drawn after the models, darkening by half.
    template <class T>
    T* addShadow(T* shadow) {
        shadow->mShadowColor = {0.0f, 0.0f, 0.0f, 0.5f};
        shadow->mInfiniteLightDir = normalize(ZeVector3(1.0f, 0.0f, -1.0f));
        shadow->mShadowViewSize = {50.0f, 50.0f, 0.0f, 0.0f};
        // A spot 30 up and 30 to the left, through the square: its shadow over x 7.5 to 22.5, |y| to 7.5.
        shadow->mSpotLightPos = {-30.0f, 0.0f, 30.0f};
        shadow->mSpotLightDir = normalize(ZeVector3(45.0f, 0.0f, -30.0f));
        mpUnits->addUnit(11, shadow);
        return shadow;
    }

    LitModel9* mpCaster = nullptr;
};

#define EXPECT_NEAR_COLOUR(picture, point, colour, tolerance)                                                \
    EXPECT_TRUE(sameColour(at(picture, point), colour, tolerance))                                           \
        << std::hex << at(picture, point) << " not " << colour

TEST_F(ModelShadow9, everyKindDarkensTheGroundUnderTheSquareAndNowhereElseAtEveryQuality) {
    struct Kind {
        const char* mName;
        uShadow* (*mMake)();
        ZeVector3 mShadowed;
    } const kinds[] = {
        {"cascade", []() -> uShadow* { return new uCascadeLSM(); }, {10, 0, 0}},
        {"single", []() -> uShadow* { return new uSingleLSM(); }, {10, 0, 0}},
        {"uniform", []() -> uShadow* { return new uUniformShadow(); }, {10, 0, 0}},
        {"spot", []() -> uShadow* { return new uSpotShadow(); }, {15, 0, 0}},
    };
    for (const Kind& kind : kinds) {
        uShadow* shadow = addShadow(kind.mMake());
        for (const u32 quality : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::string(kind.mName) + " at quality " + std::to_string(quality));
            mpShader->setShadowQuality(quality);
            const std::vector<u32> picture = show();
            ASSERT_FALSE(picture.empty());
            EXPECT_NEAR_COLOUR(picture, kind.mShadowed, kShadowed, 6);
            EXPECT_NEAR_COLOUR(picture, ZeVector3(-15, 0, 0), 0xFFFFFFFFu, 2);
            EXPECT_NEAR_COLOUR(picture, ZeVector3(12, 14, 0), 0xFFFFFFFFu, 2);
            EXPECT_NEAR_COLOUR(picture, ZeVector3(0, 0, 10), 0xFFFFFFFFu, 2) << "the square receives nothing";
        }
        mpShader->setShadowQuality(0);
        EXPECT_NEAR_COLOUR(show(), kind.mShadowed, 0xFFFFFFFFu, 2) << kind.mName << " at quality 0: none";
        mpUnits->removeUnit(shadow);
        delete shadow;
    }
}

TEST_F(ModelShadow9, aSquareInTheBlockerMapAloneShadesOnlyWithBlockers) {
    // Drawn in the blocker pass (kind 128) but not the cast pass: its shadow falls over y 9 to 19.
    LitModel9* blocker = addModel("model\\blocker", squareModel(10.0f, 5.0f, kCasts));
    blocker->setTransMode(1 | 0x80);
    blocker->setPos({0, 14, 0});
    auto* shadow = addShadow(new uUniformShadow());
    const ZeVector3 behindBlocker(10, 14, 0), behindCaster(10, 0, 0);
    std::vector<u32> picture = show();
    EXPECT_NEAR_COLOUR(picture, behindCaster, kShadowed, 6);
    EXPECT_NEAR_COLOUR(picture, behindBlocker, 0xFFFFFFFFu, 2) << "no blocker maps";
    shadow->setBlockerEnable(true);
    picture = show();
    EXPECT_NEAR_COLOUR(picture, behindCaster, kShadowed, 6);
    EXPECT_NEAR_COLOUR(picture, behindBlocker, kShadowed, 6) << "the blocker map's square";
    EXPECT_NEAR_COLOUR(picture, ZeVector3(-15, 14, 0), 0xFFFFFFFFu, 2);
}

TEST_F(ModelShadow9, shadowsDrawOnAfterADeviceReset) {
    addShadow(new uCascadeLSM());
    EXPECT_NEAR_COLOUR(show(), ZeVector3(10, 0, 0), kShadowed, 6);
    ASSERT_TRUE(resetDisplay(800, 600));
    const std::vector<u32> picture = show();
    EXPECT_NEAR_COLOUR(picture, ZeVector3(10, 0, 0), kShadowed, 6);
    EXPECT_NEAR_COLOUR(picture, ZeVector3(-15, 0, 0), 0xFFFFFFFFu, 2);
}

TEST_F(ModelFrame9, aMovedSkinnedBarWritesItsScreenMotionOnItsPixels) {
    writeBaseMap({255, 255, 255, 255}, {255, 255, 255, 255});
    LitModel9* bar = addModel("model\\bar", barModel(2, 20));
    auto* pass = new VelocityPass();
    const sRender::Size size = mpRender->getBackBufferSize();
    pass->mpTarget =
        mpRender->getTempTexture("test", "Velocity", u32(size.w), u32(size.h), D3DFMT_A8R8G8B8, 0);
    ASSERT_NE(pass->mpTarget, nullptr);
    mpUnits->addUnit(11, pass);
    auto velocity = [&] {
        IDirect3DSurface9* surface = nullptr;
        static_cast<IDirect3DTexture9*>(pass->mpTarget->getView())->GetSurfaceLevel(0, &surface);
        std::vector<u32> texels = readTarget(surface);
        surface->Release();
        return texels;
    };
    // The bar waits out its first frames after the attach, then moves 4 to the right.
    show();
    EXPECT_EQ(at(velocity(), ZeVector3(0, 10, 0)) >> 24, 0u) << "waiting after the attach";
    show();
    show();
    bar->setPos({4, 0, 0});
    show();
    const std::vector<u32> moved = velocity();
    const u32 on = at(moved, ZeVector3(4, 10, 0));
    EXPECT_EQ(on >> 24, 0xFFu) << "drawn";
    EXPECT_GT((on >> 16) & 0xFF, 0x82u) << "moving right: red above one half";
    EXPECT_NEAR(s32((on >> 8) & 0xFF), 0x80, 2) << "not up or down";
    EXPECT_EQ(at(moved, ZeVector3(-12, 10, 0)) >> 24, 0u) << "beside the bar";
    mpRender->releaseElement(pass->mpTarget);
    pass->mpTarget = nullptr;
}

}  // namespace
