// A mirror in the Direct3D 9 program's real frames: its texture, read back, holds the models in front of it
// at their mirrored places and nothing from behind the glass, a plane-clipped model cut in the reflection
// too, a softened edge under a blur, the same picture whatever the multisample request, and the reflection
// still drawn after a device reset.
#include "ModelFrame9.h"

#include "rTexture.h"
#include "uMirror.h"
#include "uModelPlaneClip.h"

using namespace frame9;

namespace {

constexpr u32 kMirrorSize = 128;
constexpr u32 kMirrorRed = 0xFFFF0000;
constexpr u32 kMirrorBlack = 0xFF000000;
// The reflected scene's clear (0xFF404040) through the copy's doubling.
constexpr u32 kGlass = 0xFF808080;

class Mirror9Frame : public ModelFrame9 {
protected:
    void SetUp() override {
        ModelFrame9::SetUp();
        writeBaseMap({255, 0, 0, 255}, {255, 0, 0, 255});
        mpOutput = new rRenderTargetTexture();
        ASSERT_TRUE(
            mpOutput->createTarget(1, rTexture::Kind2D, D3DFMT_A8R8G8B8, kMirrorSize, kMirrorSize, false));
        // The glass at z = -20 facing the camera, larger than the view through it.
        mpMirror = new uMirror();
        mpMirror->mPos = {0.0f, 0.0f, -20.0f};
        mpMirror->mRectSize[0] = mpMirror->mRectSize[1] = 1000.0f;
        mpMirror->mClearColor = 0xFF404040;
        mpMirror->setRTTex(mpOutput);
        mpUnits->addUnit(12, mpMirror);
    }
    void TearDown() override {
        // The mirror keeps its own reference until the unit system deletes it.
        if (mpOutput)
            mpOutput->release();
        ModelFrame9::TearDown();
    }
    /// A frame shown after the move passes, then the mirror's texture read back.
    std::vector<u32> reflection() {
        mpUnits->move();
        mpUnits->move3();
        show();
        IDirect3DSurface9* surface = nullptr;
        static_cast<IDirect3DTexture9*>(mpOutput->getTexture()->getView())->GetSurfaceLevel(0, &surface);
        std::vector<u32> picture = readTarget(surface);
        surface->Release();
        return picture;
    }
    /// The texel of the mirror's texture that shows world point `p`: its reflection in the glass seen
    /// through the camera.
    u32 seen(const std::vector<u32>& picture, const ZeVector3& p) const {
        const ZeVector3 mirrored(p.x, p.y, -40.0f - p.z);
        const ZeMatrix m = viewProj();
        f32 clip[4];
        for (u32 c = 0; c < 4; ++c)
            clip[c] = mirrored.x * m.m[0][c] + mirrored.y * m.m[1][c] + mirrored.z * m.m[2][c] + m.m[3][c];
        const s32 x = s32(std::floor((clip[0] / clip[3] * 0.5f + 0.5f) * f32(kMirrorSize)));
        const s32 y = s32(std::floor((0.5f - clip[1] / clip[3] * 0.5f) * f32(kMirrorSize)));
        if (x < 0 || y < 0 || x >= s32(kMirrorSize) || y >= s32(kMirrorSize) ||
            picture.size() != kMirrorSize * kMirrorSize)
            return 0;
        return picture[size_t(y) * kMirrorSize + size_t(x)];
    }

    rRenderTargetTexture* mpOutput = nullptr;
    uMirror* mpMirror = nullptr;  // owned by the unit system
};

#define EXPECT_SEEN(picture, point, colour)                                                                  \
    EXPECT_TRUE(sameColour(seen(picture, point), colour, 4))                                                 \
        << std::hex << seen(picture, point) << " not " << colour

TEST_F(Mirror9Frame, theTextureHoldsWhatStandsInFrontAtItsMirroredPlaceAndNothingFromBehind) {
    addModel("model\\front", boxModel({20, 10, 0}, 6));
    // Behind the glass: its reflection would stand in front of the camera, where the user plane cuts it.
    addModel("model\\behind", boxModel({-20, -10, -50}, 6));
    const std::vector<u32> picture = reflection();
    ASSERT_EQ(picture.size(), kMirrorSize * kMirrorSize);
    EXPECT_SEEN(picture, ZeVector3(20, 10, 0), kMirrorRed);
    EXPECT_SEEN(picture, ZeVector3(16, 6, 0), kMirrorRed);
    EXPECT_SEEN(picture, ZeVector3(-20, 10, 0), kGlass) << "not mirrored across";
    EXPECT_SEEN(picture, ZeVector3(-20, -10, -50), kGlass) << "behind the glass";
    EXPECT_SEEN(picture, ZeVector3(-20, -10, 10), kGlass);
}

TEST_F(Mirror9Frame, aPlaneClippedModelShowsOnlyItsUpperPartInTheReflection) {
    // Unlit, the box is black.
    writeBaseMap({255, 255, 255, 255}, {255, 255, 255, 255});
    rModel* box = loadModel("model\\box", boxModel({0, 0, 0}, 8));
    ASSERT_NE(box, nullptr);
    mHeld.push_back(box);
    auto* unit = new uModelPlaneClip();
    unit->setModel(box);
    unit->getRenderInfo().setVFCullLevel(0);
    unit->setPos({0, 2, 0});
    unit->mEnableClip = true;
    mpUnits->addUnit(10, unit);
    const std::vector<u32> picture = reflection();
    EXPECT_SEEN(picture, ZeVector3(0, 6, 8), kMirrorBlack);
    EXPECT_SEEN(picture, ZeVector3(0, 3, 8), kMirrorBlack);
    EXPECT_SEEN(picture, ZeVector3(0, 0, 8), kGlass) << "below the unit's height";
    EXPECT_SEEN(picture, ZeVector3(0, -4, 8), kGlass);
}

TEST_F(Mirror9Frame, aBlurSoftensTheEdgeAndTheMultisampleRequestChangesNothing) {
    addModel("model\\front", boxModel({0, 0, 0}, 10));
    const std::vector<u32> sharp = reflection();
    ASSERT_EQ(sharp.size(), kMirrorSize * kMirrorSize);
    for (const u32 msaa : {1u, 2u}) {
        mpMirror->mMSAA = msaa;
        EXPECT_EQ(reflection(), sharp) << "MSAA " << msaa;
    }
    mpMirror->mMSAA = 0;
    // The box's left edge along the middle row.
    const u32 row = kMirrorSize / 2;
    u32 edge = 0;
    while (edge < kMirrorSize && !sameColour(sharp[row * kMirrorSize + edge], kMirrorRed, 4))
        ++edge;
    ASSERT_GT(edge, 2u);
    ASSERT_LT(edge, kMirrorSize / 2);
    ASSERT_TRUE(sameColour(sharp[row * kMirrorSize + edge - 2], kGlass, 4));
    mpMirror->mBlur = 2.0f;
    const std::vector<u32> soft = reflection();
    const u32 outside = soft[row * kMirrorSize + edge - 2], inside = soft[row * kMirrorSize + edge];
    const auto green = [](u32 argb) { return s32((argb >> 8) & 0xFF); };
    EXPECT_LT(green(outside), 0x80 - 8) << std::hex << outside << ": red spreads out";
    EXPECT_GT(green(inside), 8) << std::hex << inside << ": the glass spreads in";
    EXPECT_TRUE(sameColour(soft[row * kMirrorSize + kMirrorSize / 2], kMirrorRed, 4))
        << "the middle stays red";
    EXPECT_TRUE(sameColour(soft[row * kMirrorSize + 1], kGlass, 4)) << "far from the edge nothing changes";
}

TEST_F(Mirror9Frame, theReflectionDrawsOnAfterADeviceReset) {
    addModel("model\\front", boxModel({20, 10, 0}, 6));
    const std::vector<u32> before = reflection();
    EXPECT_SEEN(before, ZeVector3(20, 10, 0), kMirrorRed);
    ASSERT_TRUE(resetDisplay(800, 600));
    const std::vector<u32> after = reflection();
    EXPECT_SEEN(after, ZeVector3(20, 10, 0), kMirrorRed);
    EXPECT_SEEN(after, ZeVector3(-20, -10, 0), kGlass);
    ASSERT_TRUE(resetDisplay(1280, 720));
}

}  // namespace
