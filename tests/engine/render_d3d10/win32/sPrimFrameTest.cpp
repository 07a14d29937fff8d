/*
 * Records primitives through sPrim batches, renders them and checks the shown pixels or the sorted
 * draw records. PrimFrame creates the sPrim instance and installs screenScene, which sets the
 * camera and clears the screen before primitives land on it. A test hands addPrims() a routine,
 * which PrimUnit calls with a fresh batch whenever the unit is drawn. PrimFrame::draw() then
 * renders one frame between two resets of the primitive system and returns the picture.
 */
#include "../PrimTestWriter.h"
#include "RenderFrameTest.h"
#include "ZeMemoryStream.h"
#include "cTextureWriter.h"
#include "rTexture.h"
#include "sMain.h"
#include "sPrim.h"
#include "sShaderNames.h"

#include <functional>

using namespace frametest;
using namespace primtest;

namespace {

// Opens the frame's job thread count to the test that compares one thread with four.
class PrimFrameMain : public sMain {
public:
    void setFrameThreads(u32 count) { mJobThreadNumFrame = count; }
};

/// Every context draws into the screen texture with a camera of pixel units; context 0 clears it black
/// first.
void screenScene(cTrans* trans, s32 context) {
    cTrans::Texture* screen = sRender::spInstance->getScreenTexture();
    cTrans::Block& block = trans->getBlock();
    block.mTargetWidth = s32(screen->getWidth());
    block.mTargetHeight = s32(screen->getHeight());
    // View and projection are both identity, so world positions are already clip coordinates: -1
    // to 1 spans the whole screen.
    trans->setCamera(ZeMatrix::identity(), ZeMatrix::identity(),
                     {0, 0, s32(screen->getWidth()), s32(screen->getHeight())});
    // One clear is enough; a clear from each context could wipe what others have drawn.
    if (context != 0)
        return;
    // Pass 0 and order 0 sort the clear ahead of the primitives, whose batches begin with 10.
    trans->setKeyPass(0);
    trans->setKeyOrder(0);
    trans->setRenderTarget(screen, nullptr, 0, 0, 0, -1, -1);
    trans->addClear(nullptr, cTrans::ClearColour, 0xFF000000, 1.0f, 0);
}

/// A unit that records primitives through its batch with a routine of the test.
class PrimUnit : public cUnit {
public:
    // The routine is kept and runs during later frames, so whatever it captures by reference or
    // pointer must live until the last draw().
    explicit PrimUnit(std::function<void(sPrim::Batch&)> write) : mWrite(std::move(write)) {}
    void draw(cTrans* trans) override { mWrite(*sPrim::spInstance->begin(trans, 10, this)); }
    std::function<void(sPrim::Batch&)> mWrite;
};

class PrimFrame : public Frame {
protected:
    void SetUp() override {
        Frame::SetUp();
        mpCamera->mViewports[0].mpScene = &screenScene;
        mpPrim = new sPrim();
    }
    // Waits for the render first, then deletes the primitive system before the base fixture goes.
    void TearDown() override {
        mpRender->waitRender();
        delete mpPrim;
        Frame::TearDown();
    }
    PrimUnit* addPrims(std::function<void(sPrim::Batch&)> write) {
        return place(new PrimUnit(std::move(write)));
    }
    /// One frame recorded after the primitive system's frame start; the picture it shows.
    std::vector<u32> draw() {
        mpPrim->resetFrame();
        frame();
        // Read between the two resets, so it counts the frame just recorded.
        mPrimNum = mpPrim->getPrimNum();
        mpPrim->resetFrame();
        return shown();
    }
    // Sets the alpha byte, so tests compare colours only, whatever alpha the back buffer holds.
    // Expected values need 0xFF there too.
    u32 at(const std::vector<u32>& picture, s32 x, s32 y) const {
        return picture[u32(y * mpRender->getBackBufferSize().w + x)] | 0xFF000000;
    }

    sPrim* mpPrim = nullptr;
    u32 mPrimNum = 0;  // primitives of the frame `draw` recorded
};

TEST_F(PrimFrame, spritesAndStripsDrawWhereAndHowTheyAreRecorded) {
    addPrims([](sPrim::Batch& batch) {
        sprite(batch, kOpaque, 100, 10, 20, 50, 40, 0xFF3060C0);
        // Nearer than the opaque sprite and added to it: 0x3060C0 + 0x102030 = 0x4080F0, with no
        // channel reaching 255.
        sprite(batch, kAdditive, 50, 30, 30, 70, 50, 0xFF102030);
        // y = 100.5 is the centre of pixel row 100, so the line falls on that row.
        const sPrim::Vertex line[2] = {vertex(10, 100.5f, 0xFF00FF00), vertex(100, 100.5f, 0xFF00FF00)};
        strip(batch, flags(sPrim::TypeScreenLineStrip, 1, 0, sPrim::FlagNoDepthTest), 10, line, 2);
        const sPrim::Vertex quad[4] = {vertex(120, 10, 0xFFFF0000), vertex(140, 10, 0xFFFF0000),
                                       vertex(120, 30, 0xFFFF0000), vertex(140, 30, 0xFFFF0000)};
        strip(batch, flags(sPrim::TypeScreenTriangleStrip, 1, 0, sPrim::FlagNoDepthTest), 10, quad, 4);
    });
    const std::vector<u32> picture = draw();
    const s32 w = mpRender->getBackBufferSize().w, h = mpRender->getBackBufferSize().h;
    for (s32 y = 0; y < 60; ++y) {
        for (s32 x = 0; x < 80; ++x) {
            // Rectangles include their left and top edges but not their right and bottom ones. The
            // loops reach past both sprites, so a sprite one pixel too large fails as well.
            const bool opaque = x >= 10 && x < 50 && y >= 20 && y < 40;
            const bool added = x >= 30 && x < 70 && y >= 30 && y < 50;
            const u32 expected = texel(opaque && added ? 0xFF4080F0
                                       : opaque        ? 0xFF3060C0
                                       : added         ? 0xFF102030
                                                       : 0);
            ASSERT_EQ(at(picture, x, y), expected | 0xFF000000) << x << "," << y;
        }
    }
    EXPECT_EQ(at(picture, 50, 100), texel(0xFF00FF00));
    EXPECT_EQ(at(picture, 50, 102), 0xFF000000u);
    EXPECT_EQ(at(picture, 120, 10), texel(0xFFFF0000));
    EXPECT_EQ(at(picture, 139, 29), texel(0xFFFF0000));
    // The strip keeps the same rule as the sprites: x = 139 is the last column inside, 140 is
    // outside.
    EXPECT_EQ(at(picture, 140, 29), 0xFF000000u);
    EXPECT_EQ(at(picture, w - 1, h - 1), 0xFF000000u);
    EXPECT_GT(mpPrim->getDrawPrimitiveNum(), 0u);
}

TEST_F(PrimFrame, worldPrimitivesKeepTheSideOfTheUserClipPlane) {
    // A plane whose kept side holds no point (distance -1 everywhere), then clipping off.
    mpCamera->mViewports[0].mpScene = [](cTrans* trans, s32 context) {
        screenScene(trans, context);
        trans->setVector(gCvClipPlane, {0.0f, 0.0f, 0.0f, -1.0f});
    };
    addPrims([](sPrim::Batch& batch) {
        // Under the identity camera this quad fills the screen, so the pixel at the right edge,
        // half way down, shows whether it was drawn.
        const sPrim::Vertex quad[4] = {vertex(-1, 1, 0xFF00FF00), vertex(1, 1, 0xFF00FF00),
                                       vertex(-1, -1, 0xFF00FF00), vertex(1, -1, 0xFF00FF00)};
        strip(batch, flags(sPrim::TypeTriangleStrip, 1, 0, sPrim::FlagNoDepthTest), 10, quad, 4);
        const sPrim::Vertex line[2] = {vertex(10, 100.5f, 0xFF0000FF), vertex(100, 100.5f, 0xFF0000FF)};
        strip(batch, flags(sPrim::TypeScreenLineStrip, 1, 0, sPrim::FlagNoDepthTest), 10, line, 2);
    });
    const s32 w = mpRender->getBackBufferSize().w, h = mpRender->getBackBufferSize().h;
    const std::vector<u32> clipped = draw();
    EXPECT_EQ(at(clipped, w - 1, h / 2), 0xFF000000u) << "the world strip is cut away";
    EXPECT_EQ(at(clipped, 50, 100), texel(0xFF0000FF)) << "screen primitives are never clipped";

    // With distance +1 everywhere nothing is cut. Only the scene changes; the same unit records
    // the same primitives again.
    mpCamera->mViewports[0].mpScene = [](cTrans* trans, s32 context) {
        screenScene(trans, context);
        trans->setVector(gCvClipPlane, {0.0f, 0.0f, 0.0f, 1.0f});
    };
    const std::vector<u32> whole = draw();
    EXPECT_EQ(at(whole, w - 1, h / 2), texel(0xFF00FF00)) << "clipping off";
}

TEST_F(PrimFrame, aTexturedSpriteSamplesItsTexture) {
    // 2 x 2 texels, each a colour of its own, drawn at two pixels per texel.
    cTextureWriter writer(2, 21, 2, 2, 0, 1);
    const u32 texels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    writer.setLevel(0, 0, texels, sizeof(texels));
    std::vector<u8> bytes = writer.bytes();
    // The stream gets a pointer into `bytes`, so the vector must stay alive and unchanged until
    // the load is done.
    ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    auto* texture = new rTexture();
    texture->setPath("test\\texture");
    texture->setQuality(2);
    ASSERT_TRUE(texture->load(stream));
    addPrims([texture](sPrim::Batch& batch) {
        batch.setTextures(texture, nullptr, nullptr);
        // The last four numbers are texture coordinates in texels: 0 to 2 over four pixels gives
        // each texel a 2 x 2 block.
        sprite(batch, kOpaque, 0, 100, 100, 104, 104, 0xFFFFFFFF, 0, 0, 2, 2);
    });
    const std::vector<u32> picture = draw();
    // Halving the pixel position gives the texel: x = 3, y = 0 reads texel 1 and x = 2, y = 3
    // reads texel 3.
    for (s32 y = 0; y < 4; ++y) {
        for (s32 x = 0; x < 4; ++x)
            EXPECT_EQ(at(picture, 100 + x, 100 + y), texel(texels[(y / 2) * 2 + x / 2])) << x << "," << y;
    }
    // The frame must be finished with the texture before it is deleted. The unit still holds the
    // pointer, so no draw() may follow.
    mpRender->waitRender();
    delete texture;
}

TEST_F(PrimFrame, backToFrontOrderDecidesTwoAlphaBlendedSprites) {
    addPrims([](sPrim::Batch& batch) {
        // Alpha 0x80 is about a half. Red over black gives 0x80, and blue over that halves the red
        // to 0x40 and adds 0x80 of blue: 0x400080. In recorded order the result would be 0x800040,
        // so the overlap at 6, 6 tells the two apart.
        sprite(batch, kAlphaBlend, 10, 0, 0, 8, 8, 0x800000FF);      // near, blue, recorded first
        sprite(batch, kAlphaBlend, 2000, 4, 4, 12, 12, 0x80FF0000);  // far, red
    });
    const std::vector<u32> picture = draw();
    // The far red first, the near blue over it: blue at about half, red at about a quarter.
    EXPECT_TRUE(near2(at(picture, 6, 6), texel(0x400080))) << std::hex << at(picture, 6, 6);
    EXPECT_TRUE(near2(at(picture, 2, 2), texel(0x80))) << std::hex << at(picture, 2, 2);
    EXPECT_TRUE(near2(at(picture, 10, 10), texel(0x800000))) << std::hex << at(picture, 10, 10);
}

TEST_F(PrimFrame, oneAndFourJobThreadsGiveTheSameDraws) {
    PrimFrameMain main;
    // Each primitive is its own run (a depth bucket of its own), so chunk borders change nothing.
    for (u32 u = 0; u < 4; ++u) {
        addPrims([u](sPrim::Batch& batch) {
            for (u32 i = 0; i < 15; ++i) {
                // Numbers the sprites 0 to 59 over the four units. Sprites are 8 wide and 4 apart,
                // so neighbours overlap and a wrong order shows in the picture. The colour at n =
                // 59 is 0xECB176, so no channel overflows into the alpha.
                const u32 n = u * 15 + i;
                sprite(batch, (n % 3) ? kAlphaBlend : kAdditive, s32(n * 64 + 5), f32(n * 4), 0,
                       f32(n * 4 + 8), 8, 0x80000000 | n * 0x040302);
            }
        });
    }
    struct Draw {
        u32 mKey, mCount, mBlend;
        bool operator==(const Draw&) const = default;
    };
    std::vector<Draw> draws[2];
    std::vector<u32> pictures[2];
    for (u32 run = 0; run < 2; ++run) {
        main.setFrameThreads(run == 0 ? 1 : 4);
        // Taken before draw(), because the sort list is read after the frame and has to be the one
        // that frame filled.
        const u32 parity = mpRender->getFrameParity();
        pictures[run] = draw();
        for (u32 i = 0; i < mpRender->getSortCount(parity); ++i) {
            const sRender::SortItem& item = mpRender->getSortList(parity)[i];
            const auto* record = static_cast<const cTrans::DrawRecord*>(item.mpRecord);
            // Bits 20 to 23 of the key hold the 10 given to begin(), which picks the primitives'
            // draws out of everything in the list.
            if (((item.mKey >> 20) & 0xF) == 10 && record->mType == cTrans::CommandDrawIndexed)
                draws[run].push_back({item.mKey & ~0xFFu, record->mTopologyCount, record->mBlend});
        }
    }
    // One draw for each of the 4 x 15 sprites; this also keeps two empty lists from passing as
    // equal.
    EXPECT_EQ(draws[0].size(), 60u);
    EXPECT_TRUE(draws[0] == draws[1]);
    EXPECT_EQ(pictures[0], pictures[1]);
}

TEST_F(PrimFrame, twoFramesOfAHundredThousandSpritesKeepToTheBudget) {
    u32 accepted = 0;
    addPrims([&accepted](sPrim::Batch& batch) {
        // The routine runs once per frame, so the count starts again each time.
        accepted = 0;
        // One-pixel sprites on a grid of 300 x 200 = 60000 places, so from i = 60000 on they cover
        // earlier ones. All share one grey, so overlap doesn't change the colour.
        for (u32 i = 0; i < 100000; ++i)
            accepted += sprite(batch, kOpaque, s32(i % 4000), f32(i % 300), f32(i / 300 % 200),
                               f32(i % 300 + 1), f32(i / 300 % 200 + 1), 0xFF808080)
                            ? 1
                            : 0;
    });
    // The second frame shows that the room used by the first is available again.
    for (u32 frame = 0; frame < 2; ++frame) {
        const std::vector<u32> picture = draw();
        EXPECT_GT(accepted, 0u);
        EXPECT_LT(accepted, 100000u);
        // Refused sprites must not be counted.
        EXPECT_EQ(mPrimNum, accepted);
        // The conversion stops once the context is nearly full, so only the farthest runs draw.
        u32 drawn = 0;
        for (u32 word : picture) {
            // Only the cleared black or the sprites' grey may show. The grey has equal channels,
            // so it needs no conversion with texel().
            ASSERT_TRUE((word | 0xFF000000) == 0xFF000000 || (word | 0xFF000000) == 0xFF808080);
            drawn += (word | 0xFF000000) == 0xFF808080;
        }
        EXPECT_GT(drawn, 0u);
    }
}

}  // namespace
