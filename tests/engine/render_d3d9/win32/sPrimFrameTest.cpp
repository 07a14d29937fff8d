// Primitives recorded through batches, flushed into a recording context and executed on the Wine device:
// what each kind of primitive leaves in the target.
#include "../../render_d3d10/PrimTestWriter.h"
#include "RenderExecuteTest.h"
#include "SystemTextures.h"
#include "ZeMemoryStream.h"
#include "cTextureWriter.h"
#include "rTexture.h"
#include "sPrim.h"
#include "sToolBase.h"

#include <utility>
#include <vector>

using namespace exectest;
using namespace primtest;

namespace {

constexpr u32 kWidth = 128, kHeight = 64;
constexpr u32 kLineStrip = flags(sPrim::TypeScreenLineStrip, 1, 0, sPrim::FlagNoDepthTest);
constexpr u32 kTriangleStrip = flags(sPrim::TypeScreenTriangleStrip, 1, 0, sPrim::FlagNoDepthTest);

struct Point {
    f32 x, y;
};

/// One primitive: a sprite over the first two points (texel corners in `mUV`), or a strip of the points.
struct Shape {
    u32 mFlags;
    s32 mDepthKey;
    u32 mColour;  // ARGB
    std::vector<Point> mPoints;
    bool mIsSprite = true;
    s16 mUV[4] = {};
    bool mIsTextured = false;
};

/// A pixel and the colour it must have (red, green and blue within the tolerance).
struct Probe {
    u32 mX, mY, mColour, mTolerance = 0;
};

struct Case {
    const char* mName;
    std::vector<Shape> mShapes;
    std::vector<Probe> mProbes;
};

// 2 x 2 texels, each a colour of its own.
constexpr u32 kTexels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};

class PrimFrame9 : public Execute {
protected:
    void SetUp() override {
        Execute::SetUp();
        mpPrim = new sPrim();
        cTextureWriter writer(2, 21, 2, 2, 0, 1);
        writer.setLevel(0, 0, kTexels, sizeof(kTexels));
        std::vector<u8> bytes = writer.bytes();
        ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
        mpTexture = new rTexture();
        mpTexture->setPath("test\\texture");
        mpTexture->setQuality(2);
        ASSERT_TRUE(mpTexture->load(stream));
    }
    void TearDown() override {
        releaseTargets();
        delete mpTexture;
        delete mpPrim;
        Execute::TearDown();
    }

    /// A batch of kind 10 recording into a target of pixel units of this size cleared to `clear`.
    sPrim::Batch& open(u32 clear, u32 width = kWidth, u32 height = kHeight) {
        cTrans& trans = begin();
        mpTarget = target(width, height);
        trans.setKeyPass(0);
        trans.setKeyOrder(0);
        trans.setRenderTarget(mpTarget, nullptr, 0, 0, 0, -1, -1);
        trans.addClear(nullptr, cTrans::ClearColour, clear, 1.0f, 0);
        trans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, s32(width), s32(height)});
        trans.getBlock().mTargetWidth = width;
        trans.getBlock().mTargetHeight = height;
        trans.getBlock().mDepthScale = 1.0f;
        mpPrim->resetFrame();
        return *mpPrim->begin(&trans, 10, this);
    }
    /// The batch flushed, executed and the target read.
    Picture close() {
        mpPrim->flush(&mpRender->getTrans(0));
        execute();
        return read(*mpTarget);
    }
    /// The shapes recorded by one batch into a black target.
    Picture draw(const std::vector<Shape>& shapes) {
        sPrim::Batch& batch = open(0xFF000000);
        for (const Shape& s : shapes) {
            batch.setTextures(s.mIsTextured ? mpTexture : nullptr, nullptr, nullptr);
            if (s.mIsSprite) {
                EXPECT_TRUE(sprite(batch, s.mFlags, s.mDepthKey, s.mPoints[0].x, s.mPoints[0].y,
                                   s.mPoints[1].x, s.mPoints[1].y, s.mColour, s.mUV[0], s.mUV[1], s.mUV[2],
                                   s.mUV[3]));
                continue;
            }
            std::vector<sPrim::Vertex> points;
            for (const Point& p : s.mPoints)
                points.push_back(vertex(p.x, p.y, s.mColour));
            EXPECT_TRUE(strip(batch, s.mFlags, s.mDepthKey, points.data(), u32(points.size())));
        }
        return close();
    }

    sPrim* mpPrim = nullptr;
    rTexture* mpTexture = nullptr;
    cTrans::Texture* mpTarget = nullptr;
};

TEST_F(PrimFrame9, primitivesDrawWhereAndHowTheyAreRecorded) {
    const u32 black = 0xFF000000;
    const Case cases[] = {
        {"an opaque sprite covers exactly its pixels",
         {{kOpaque, 100, 0xFF3060C0, {{10, 20}, {50, 40}}}},
         {{10, 20, 0xFF3060C0}, {49, 39, 0xFF3060C0}, {9, 20, black}, {50, 39, black}, {49, 40, black}}},
        {"an additive sprite adds its colour",
         {{kOpaque, 100, 0xFF3060C0, {{10, 20}, {50, 40}}},
          {kAdditive, 50, 0xFF102030, {{30, 30}, {70, 50}}}},
         {{20, 25, 0xFF3060C0}, {40, 35, 0xFF4080F0}, {60, 45, 0xFF102030}, {70, 45, black}}},
        {"two line strips join without a line between them",
         {{kLineStrip, 10, 0xFF00FF00, {{10, 10.5f}, {40, 10.5f}}, false},
          {kLineStrip, 10, 0xFF00FF00, {{60, 30.5f}, {100, 30.5f}}, false}},
         {{20, 10, 0xFF00FF00}, {80, 30, 0xFF00FF00}, {50, 20, black}, {45, 15, black}, {55, 25, black}}},
        {"two triangle strips join without a triangle between them",
         {{kTriangleStrip, 10, 0xFFFF0000, {{10, 10}, {30, 10}, {10, 30}, {30, 30}}, false},
          {kTriangleStrip, 10, 0xFFFF0000, {{80, 30}, {100, 30}, {80, 50}, {100, 50}}, false}},
         {{10, 10, 0xFFFF0000},
          {29, 29, 0xFFFF0000},
          {80, 30, 0xFFFF0000},
          {99, 49, 0xFFFF0000},
          {30, 29, black},
          {55, 30, black},
          {40, 20, black},
          {70, 40, black}}},
        {"a point-sampled textured sprite reproduces its texels",
         {{kOpaque, 0, 0xFFFFFFFF, {{100, 40}, {104, 44}}, true, {0, 0, 2, 2}, true}},
         {{100, 40, kTexels[0]},
          {101, 41, kTexels[0]},
          {102, 40, kTexels[1]},
          {103, 41, kTexels[1]},
          {100, 42, kTexels[2]},
          {101, 43, kTexels[2]},
          {102, 42, kTexels[3]},
          {103, 43, kTexels[3]}}},
        {"back to front: the far sprite first whatever the recording order",
         {{kAlphaBlend, 10, 0x800000FF, {{0, 0}, {8, 8}}},
          {kAlphaBlend, 2000, 0x80FF0000, {{4, 4}, {12, 12}}}},
         {{6, 6, 0xFF400080, 2}, {2, 2, 0xFF000080, 2}, {10, 10, 0xFF800000, 2}}},
        // Stored as the bytes 00 00 FF 80.
        {"a half-transparent red draws red",
         {{kAlphaBlend, 10, 0x80FF0000, {{0, 0}, {8, 8}}}},
         {{4, 4, 0xFF800000, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        const Picture picture = draw(c.mShapes);
        ASSERT_EQ(picture.mWidth, kWidth);
        for (const Probe& p : c.mProbes)
            EXPECT_TRUE(closeTo(picture.at(p.mX, p.mY), p.mColour, s32(p.mTolerance)))
                << p.mX << ", " << p.mY << ": " << std::hex << picture.at(p.mX, p.mY);
    }
}

TEST_F(PrimFrame9, debugTextDrawsTheFontsGlyphsInItsColourWithABlackOutline) {
    // Each cell as the tool paints it: four black copies one pixel off, then the glyph in white.
    std::vector<u32> expected(kWidth * kHeight, 0x404040);
    const char* text = "FPS:";
    const s32 offsets[5][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {0, 0}};
    for (u32 c = 0; c < 4; ++c) {
        const u8* glyph = debugGlyph(u8(text[c]));
        for (u32 q = 0; q < 5; ++q) {
            for (u32 y = 0; y < 8; ++y) {
                for (u32 x = 0; x < 8; ++x) {
                    if (glyph[y] & (0x80u >> x))
                        expected[(24 + y + offsets[q][1]) * kWidth + 40 + c * 8 + x + offsets[q][0]] =
                            q < 4 ? 0x000000 : 0xFFFFFF;
                }
            }
        }
    }
    // Pixel centres sample texel centres whatever the target's size: at 1280 x 720 (the frame's screen) a
    // pixel's edge is no exact number, so a sample on a texel's edge falls either way. The top-left corner
    // of each target is compared.
    for (const auto& [width, height] : {std::pair{kWidth, kHeight}, std::pair{1280u, 720u}}) {
        SCOPED_TRACE(width);
        sToolBase tool;
        open(0xFF404040, width, height);
        tool.drawText(40, 24, text, 0x00FFFFFF, 8, 8);
        const Picture picture = close();
        ASSERT_EQ(picture.mWidth, width);
        for (u32 y = 0; y < kHeight; ++y) {
            for (u32 x = 0; x < kWidth; ++x)
                ASSERT_TRUE(closeTo(picture.at(x, y), expected[y * kWidth + x], 2))
                    << x << ", " << y << ": " << std::hex << picture.at(x, y);
        }
        releaseTargets();
    }
}

}  // namespace
