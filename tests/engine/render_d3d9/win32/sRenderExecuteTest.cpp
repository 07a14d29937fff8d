// Recorded frames executed on the Wine device: what each command does to the pixels and which device calls
// the execution filters away.
#include "../ShaderPackageDx9Fixture.h"
#include "RenderExecuteTest.h"
#include "ZeMemoryStream.h"
#include "rShader.h"

#include <d3d9.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace exectest;

constexpr u32 kBlack = 0xFF000000;
constexpr u32 kRed = 0xFFFF0000;
constexpr u32 kGreen = 0xFF00FF00;
constexpr u32 kBlue = 0xFF0000FF;
// The tests replace two fields of this word: bits 19 to 21 hold the cull mode, here 1, and bits 22
// to 25 the colour write mask, here 0xF.
constexpr u32 kCopy = 0x07C842A0;           // no depth, no culling, all colours, scissor on
constexpr u32 kAdditiveBlend = 0x02220222;  // one + one for colour and alpha

// Adds to the shared execution fixture what these tests need on Direct3D 9: a cleared target, a
// look at the device's render states and a quad with a chosen depth. The helpers that take a
// cTrans only record; the device sees their commands when execute() runs, so pixels, states and
// counters are checked after it.
class Execution9 : public Execute {
protected:
    // The new target stays bound when this returns, so the draws that follow go into it. Where a
    // test calls this twice, the second texture is the one drawn to.
    cTrans::Texture* cleared(cTrans& trans, u32 w, u32 h, u32 colour) {
        cTrans::Texture* texture = target(w, h);
        trans.setRenderTarget(texture, nullptr, 0, 0, 0, -1, -1);
        trans.addClear(nullptr, cTrans::ClearColour, colour, 1.0f, 0);
        return texture;
    }
    // Gives the value the last executed command left on the device, so it tells about the final
    // draw of a frame and not about earlier ones.
    DWORD state(D3DRENDERSTATETYPE type) {
        DWORD value = 0;
        device()->GetRenderState(type, &value);
        return value;
    }
    /// A quad of one colour at depth `z` into `rect`.
    void quadAt(cTrans& trans, const cTrans::Rect& rect, u32 colour, f32 z, u32 drawState, u32 blend) {
        // The vertex is 24 bytes: three floats of position, a packed colour and two floats of
        // texture coordinates. It has to match declaration 3, which is set below for the same
        // draw.
        struct Vertex {
            f32 x, y, z;
            u32 colour;
            f32 u, v;
        };
        trans.setTechnique(tCvScreenClear, 0);
        trans.getBlock().mBlend = blend;
        trans.getBlock().mDrawState = drawState;
        // The corners below lie at -1 and 1 of clip space, so the quad fills whatever viewport is
        // set; the rectangle reaches the draw only through this call.
        trans.setViewport(rect);
        trans.setVertexDecl(mpShader->getDecl(3));
        u32 start = 0;
        // The vertices go into memory handed out for this recording, and `start` receives the
        // place of the first one, which draw() needs. The assertion below leaves only this helper
        // when it fails; the calling test goes on.
        auto* v = static_cast<Vertex*>(trans.allocVertices(4, start));
        ASSERT_NE(v, nullptr);
        // The order is top left, top right, bottom left, bottom right, which as a strip gives two
        // triangles with the first one clockwise on the screen.
        v[0] = {-1, 1, z, colour, 0, 0};
        v[1] = {1, 1, z, colour, 1, 0};
        v[2] = {-1, -1, z, colour, 0, 1};
        v[3] = {1, -1, z, colour, 1, 1};
        trans.draw(false, cTrans::TopologyTriangleStrip, 2, start);
    }
};

TEST_F(Execution9, aClearOfARectangleChangesExactlyThatRectangleWhateverTheViewportBefore) {
    cTrans& trans = begin();
    cTrans::Texture* texture = cleared(trans, 64, 64, kBlack);
    // This small quad leaves a 4 by 4 viewport behind. Direct3D 9 clips a clear to the viewport,
    // so the green clear would miss its rectangle if the execution did not set a viewport that
    // covers it.
    colourQuad(trans, {0, 0, 4, 4}, kBlue);
    const cTrans::Rect rect = {8, 8, 24, 40};
    trans.addClear(&rect, cTrans::ClearColour, kGreen, 1.0f, 0);
    execute();
    const Picture picture = read(*texture);
    ASSERT_EQ(picture.mWidth, 64u);
    for (u32 y = 0; y < 64; ++y) {
        for (u32 x = 0; x < 64; ++x) {
            // Right and bottom are exclusive: {8, 8, 24, 40} covers 16 by 32 pixels, and column 24
            // and row 40 must still be black.
            const bool inside = x >= 8 && x < 24 && y >= 8 && y < 40;
            const u32 expected = inside ? kGreen : (x < 4 && y < 4) ? kBlue : kBlack;
            ASSERT_EQ(picture.at(x, y) | 0xFF000000, expected) << x << ", " << y;
        }
    }
}

// Records each command with a redundant twin and reads the counters. The first copy is made, the
// second is skipped because the target has not changed since, and the third is made because the
// green clear came between, which gives two copies and one skipped.
TEST_F(Execution9, targetsAndCopiesAreFilteredAndMaskedDrawsChangeNothing) {
    cTrans& trans = begin();
    cTrans::Texture* texture = target(32, 32);
    cTrans::Texture* copy = target(32, 32);
    trans.setRenderTarget(texture, nullptr, 0, 0, 0, -1, -1);
    trans.setRenderTarget(texture, nullptr, 0, 0, 0, -1, -1);
    trans.addClear(nullptr, cTrans::ClearColour, kRed, 1.0f, 0);
    trans.resolve(copy, 0, nullptr, nullptr, 0);
    trans.resolve(copy, 0, nullptr, nullptr, 0);
    trans.addBeginMarker(1);
    // Shifts bind tighter than the OR, so this is kCopy with bit 30 added. After marker 1 that bit
    // makes the execution drop the draw before it sets any state, while the clear that follows is
    // still carried out and turns the target green.
    colourQuad(trans, {0, 0, 32, 32}, kBlue, kCopy | 1u << 30);
    trans.addClear(nullptr, cTrans::ClearColour, kGreen, 1.0f, 0);
    trans.getBlock().mDrawState = kCopy;  // a copy carries the pass bits of the state it was recorded in
    trans.resolve(copy, 0, nullptr, nullptr, 0);
    execute();
    const sRender::ExecuteStats& stats = mpRender->getExecuteStats();
    EXPECT_EQ(stats.mTargets, 1u) << "two identical target commands set the target once";
    EXPECT_EQ(stats.mCopies, 2u) << "the repeated copy is done again only after the clear";
    EXPECT_EQ(stats.mSkippedCopies, 1u);
    EXPECT_EQ(stats.mDraws, 0u);
    EXPECT_EQ(stats.mSkippedDraws, 1u);
    EXPECT_EQ(stats.mRenderStates, 0u) << "a masked draw sets no state";
    EXPECT_EQ(stats.mShaders, 0u);
    EXPECT_EQ(stats.mConstants + stats.mTextures, 0u);
    EXPECT_EQ(read(*texture).at(5, 5) | 0xFF000000, kGreen);
    EXPECT_EQ(read(*copy).at(5, 5) | 0xFF000000, kGreen);
}

TEST_F(Execution9, aCopyOfTheMultisampledTargetLandsAtTheRoundedDestination) {
    // The level is chosen before reset(), and the off-screen target is looked at only after it.
    // The description then confirms that the copy below really starts from a multisampled surface.
    mpRender->setMSAA(2);  // 4X
    reset();
    ASSERT_NE(mpRender->getOffScreenTarget(), nullptr);
    D3DSURFACE_DESC desc = {};
    mpRender->getOffScreenTarget()->GetDesc(&desc);
    EXPECT_EQ(desc.MultiSampleType, D3DMULTISAMPLE_4_SAMPLES) << "this Wine multisamples A8R8G8B8 4 times";
    cTrans& trans = begin();
    cTrans::Texture* destination = target(128, 128);
    trans.setRenderTarget(destination, nullptr, 0, 0, 0, -1, -1);
    trans.addClear(nullptr, cTrans::ClearColour, kBlack, 1.0f, 0);
    trans.setRenderTarget(mpRender->getScreenTexture(), mpRender->getScreenZTexture(),
                          cTrans::TargetMainColour | cTrans::TargetSamples4, 0, 0, -1, -1);
    trans.addClear(nullptr, cTrans::ClearColour | cTrans::ClearDepth, kBlue, 1.0f, 0);
    const cTrans::Rect square = {32, 32, 64, 64};
    trans.addClear(&square, cTrans::ClearColour, kRed, 1.0f, 0);
    // The destination is rounded down to a multiple of 8 in both directions: 45 becomes 40 and 21
    // becomes 16. The 32 by 32 square therefore lands on columns 40 to 71 and rows 16 to 47.
    const s32 point[2] = {45, 21};
    trans.resolve(destination, 0, &square, point, 0);
    execute();
    EXPECT_EQ(mpRender->getExecuteStats().mCopies, 1u);
    const Picture picture = read(*destination);
    // Every third pixel still tells the rounded place from the unrounded one: column 42 must be
    // red, and would be black if the copy had started at 45.
    for (u32 y = 0; y < 128; y += 3) {
        for (u32 x = 0; x < 128; x += 3) {
            const bool inside = x >= 40 && x < 72 && y >= 16 && y < 48;
            ASSERT_EQ(picture.at(x, y) | 0xFF000000, inside ? kRed : kBlack) << x << ", " << y;
        }
    }
}

// The red quad covers the left half at depth 0.25 while colour is off, then the green quad covers
// everything at 0.5 with a less test. On the left 0.5 is not less than 0.25, so black remains; on
// the right it is less than the cleared 1.0, so green appears.
TEST_F(Execution9, depthOnlyModeWritesDepthWithoutColour) {
    cTrans& trans = begin();
    cTrans::Texture* texture = target(64, 64);
    trans.setRenderTarget(texture, texture, 0, 0, 0, -1, -1);
    trans.addClear(nullptr, cTrans::ClearColour | cTrans::ClearDepth, kBlack, 1.0f, 0);
    trans.addDepthOnly(true);
    quadAt(trans, {0, 0, 32, 64}, kRed, 0.25f, 0x03C80043, cTrans::kDefaultBlend);  // always, written
    trans.addDepthOnly(false);
    quadAt(trans, {0, 0, 64, 64}, kGreen, 0.5f, 0x03C80011, cTrans::kDefaultBlend);  // less, not written
    execute();
    const Picture picture = read(*texture);
    EXPECT_EQ(picture.at(10, 30) | 0xFF000000, kBlack)
        << "depth only: no colour, and its depth hides the quad";
    EXPECT_EQ(picture.at(50, 30) | 0xFF000000, kGreen);
}

TEST_F(Execution9, theUserPlaneCutsDrawsFromTheDynamicMemoryWhereItIsOn) {
    cTrans& trans = begin();
    cTrans::Texture* texture = cleared(trans, 64, 64, kBlack);
    // The plane keeps x >= 0 of clip space: the right half of the target.
    trans.setClipPlane({1.0f, 0.0f, 0.0f, 0.0f});
    trans.setClipPlaneEnable(true);
    // Each quad spans the full width but has its own half of the height, so one picture shows both
    // plane states. Column 10 lies at about -0.67 in clip space and is cut, column 50 at about
    // 0.58 and is kept.
    quadAt(trans, {0, 0, 64, 32}, kRed, 0.5f, kCopy, cTrans::kDefaultBlend);
    trans.setClipPlaneEnable(false);
    quadAt(trans, {0, 32, 64, 64}, kGreen, 0.5f, kCopy, cTrans::kDefaultBlend);
    execute();
    const Picture picture = read(*texture);
    EXPECT_EQ(picture.at(10, 16) | 0xFF000000, kBlack) << "cut";
    EXPECT_EQ(picture.at(50, 16) | 0xFF000000, kRed);
    EXPECT_EQ(picture.at(10, 48) | 0xFF000000, kGreen) << "not cut once the plane is off";
    EXPECT_EQ(picture.at(50, 48) | 0xFF000000, kGreen);
}

// The rectangle {2, 4, 35, 21} is 33 by 17. Halved, it starts at (1, 2) and, with the sizes
// rounded up, measures 17 by 9, so it covers columns 1 to 17 and rows 2 to 10.
TEST_F(Execution9, theReducedTargetHalvesViewportsRoundingUpAndForcesTheAlphaBlend) {
    cTrans& trans = begin();
    cTrans::Texture* texture = target(64, 64);
    trans.setRenderTarget(texture, nullptr, cTrans::TargetHalfSize, 0, 0, -1, -1);
    trans.addClear(nullptr, cTrans::ClearColour, 0x40000000, 1.0f, 0);
    // The write mask goes from 0xF to 0x7, which leaves alpha out, and the blend word asks for one
    // + one in alpha too. Both are given so that the checks below show the reduced target
    // overriding them.
    colourQuad(trans, {2, 4, 35, 21}, 0x80FF0000, (kCopy & ~(0xFu << 22)) | 0x7u << 22, kAdditiveBlend);
    execute();
    D3DVIEWPORT9 viewport = {};
    device()->GetViewport(&viewport);
    EXPECT_EQ(viewport.X, 1u);
    EXPECT_EQ(viewport.Y, 2u);
    EXPECT_EQ(viewport.Width, 17u) << "33 halved rounding up";
    EXPECT_EQ(viewport.Height, 9u);
    EXPECT_EQ(state(D3DRS_COLORWRITEENABLE), 0xFu) << "alpha is always written to a reduced target";
    EXPECT_EQ(state(D3DRS_BLENDOPALPHA), DWORD(D3DBLENDOP_ADD));
    EXPECT_EQ(state(D3DRS_SRCBLENDALPHA), DWORD(D3DBLEND_ONE));
    EXPECT_EQ(state(D3DRS_DESTBLENDALPHA), DWORD(D3DBLEND_INVSRCALPHA));
    // Alpha: 0.5 + 0.25 x (1 - 0.5), where one + one would give 0.75.
    const Picture picture = read(*texture);
    // These are the first and the last covered texel. Colour is still added, so red over black
    // stays 0xFF, while alpha comes to about 0.627 of 255, which is 0xA0; the tolerance takes up
    // the rounding.
    for (const u32 texel : {picture.at(1, 2), picture.at(17, 10)}) {
        EXPECT_EQ(texel & 0xFFFFFF, 0xFF0000u) << std::hex << texel;
        EXPECT_NEAR(s32(texel >> 24), 0xA0, 2) << std::hex << texel;
    }
    // The texels just right of, below and diagonally before the quad keep the clear value, which
    // pins its edges from both sides.
    EXPECT_EQ(picture.at(18, 10), 0x40000000u);
    EXPECT_EQ(picture.at(17, 11), 0x40000000u);
    EXPECT_EQ(picture.at(0, 1), 0x40000000u);
}

// Runs one frame for each row of the table. The default blend must switch alpha blending off. Cull
// 2 is clockwise normally and counter-clockwise when mirrored, cull 3 is clockwise when mirrored,
// and cull 1 stays off even when mirrored.
TEST_F(Execution9, blendAndCullWordsBecomeTheirRenderStates) {
    struct Case {
        u32 blend, cull;
        bool mirrored;
        DWORD alphaBlend, cullMode;
    };
    const Case cases[] = {
        {cTrans::kDefaultBlend, 2, false, FALSE, D3DCULL_CW},
        {kAdditiveBlend, 1, true, TRUE, D3DCULL_NONE},
        {kAdditiveBlend, 2, true, TRUE, D3DCULL_CCW},
        {kAdditiveBlend, 3, true, TRUE, D3DCULL_CW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "blend " << std::hex << c.blend << " cull " << c.cull);
        cTrans& trans = begin();
        cTrans::Texture* texture = cleared(trans, 16, 16, kBlack);
        // The old cull value has to be cleared first: kCopy holds 1 there, and ORing a 2 onto it
        // would give 3.
        const u32 word = (kCopy & ~(0x7u << 19)) | c.cull << 19;
        // The mirror bit comes from the scene's flags (bit 8 swaps culling).
        trans.getBlock().mFlags = c.mirrored ? 0x100 : 0;
        colourQuad(trans, {0, 0, 16, 16}, kGreen, word, c.blend);
        execute();
        EXPECT_EQ(state(D3DRS_ALPHABLENDENABLE), c.alphaBlend);
        EXPECT_EQ(state(D3DRS_CULLMODE), c.cullMode);
        if (c.alphaBlend) {
            EXPECT_EQ(state(D3DRS_SEPARATEALPHABLENDENABLE), DWORD(TRUE));
            EXPECT_EQ(state(D3DRS_SRCBLEND), DWORD(D3DBLEND_ONE));
            EXPECT_EQ(state(D3DRS_DESTBLEND), DWORD(D3DBLEND_ONE));
            EXPECT_EQ(state(D3DRS_BLENDOP), DWORD(D3DBLENDOP_ADD));
        }
        // The count is 1 in every round, so the counters cover a single execute() and do not add
        // up over the loop.
        EXPECT_EQ(mpRender->getExecuteStats().mDraws, 1u);
        // The quad's triangles run clockwise on the screen.
        EXPECT_EQ(read(*texture).at(8, 8) | 0xFF000000, c.cullMode == D3DCULL_CW ? kBlack : kGreen);
        releaseTargets();
    }
}

// Packs known values into a sampler descriptor, applies it to one pixel and one vertex sampler,
// and reads the device back. Most fields arrive as they are; the anisotropy is stored less one, so
// 7 becomes 8, and the level-of-detail bias is converted to a float.
TEST_F(Execution9, aSamplerDescriptorBecomesTheSamplerStatesOfPixelAndVertexSamplers) {
    const u32 index = mpShader->newSamplerDesc();
    sShader::SamplerDesc& desc = mpShader->getSamplerDesc(index);
    desc.mWord[0] = 3 | 4u << 4 | 1u << 8 | 5u << 12 | 7u << 20 | 2u << 24 | 3u << 27;
    // The bias is a signed 10-bit field in steps of 1/32. -16 is stored as 0x3F0 and must come
    // back as -0.5; without sign extension the same bits would read as 1008, or 31.5.
    desc.mWord[1] = 1 | (u32(-16) & 0x3FF) << 10;
    desc.mWord[2] = 0xFF102030;
    for (const u32 sampler : {3u, u32(D3DVERTEXTEXTURESAMPLER0)}) {
        SCOPED_TRACE(sampler);
        // Vertex samplers are numbered from 257 in Direct3D 9, so the last argument is true for
        // sampler 3 and false for the vertex one.
        mpRender->applySampler(index, device(), sampler, sampler < 256);
        const struct {
            D3DSAMPLERSTATETYPE type;
            DWORD value;
        } expected[] = {{D3DSAMP_ADDRESSU, 3},   {D3DSAMP_ADDRESSV, 4},
                        {D3DSAMP_ADDRESSW, 1},   {D3DSAMP_BORDERCOLOR, 0xFF102030},
                        {D3DSAMP_MAGFILTER, 2},  {D3DSAMP_MINFILTER, 3},
                        {D3DSAMP_MIPFILTER, 1},  {D3DSAMP_MAXANISOTROPY, 8},
                        {D3DSAMP_MAXMIPLEVEL, 5}};
        for (const auto& e : expected) {
            DWORD value = 0;
            device()->GetSamplerState(sampler, e.type, &value);
            EXPECT_EQ(value, e.value) << e.type;
        }
        DWORD bias = 0;
        device()->GetSamplerState(sampler, D3DSAMP_MIPMAPLODBIAS, &bias);
        f32 lodBias = 0;
        // Direct3D 9 passes the bias as the bits of a float inside a DWORD, so the bits are copied
        // and not converted. -0.5 is exact in binary, which allows the plain comparison.
        std::memcpy(&lodBias, &bias, 4);
        EXPECT_EQ(lodBias, -0.5f);
    }
}

TEST_F(Execution9, aValueDrawnTwiceIsSentOnceAndTheLdrCopyDoublesAHalvedClear) {
    cTrans& trans = begin();
    // The source is cleared first and the destination second, so that the destination is the
    // target still bound when the two copies are drawn.
    cTrans::Texture* source = cleared(trans, 32, 32, 0xFF202020);
    cTrans::Texture* texture = cleared(trans, 32, 32, kBlack);
    trans.setTechnique(tCvLDR2Copy, 0);
    trans.setTexture(CvBaseSampler, source);
    trans.getBlock().mBlend = cTrans::kDefaultBlend;
    const cTrans::Rect whole = {0, 0, 32, 32};
    mpRender->drawTexturedRect(whole, whole, trans, 32.0f, 32.0f, 0xFFFFFFFF, kCopy);
    mpRender->drawTexturedRect(whole, whole, trans, 32.0f, 32.0f, 0xFFFFFFFF, kCopy);
    execute();
    // Both draws must reach the device; only the second sending of an equal constant, texture and
    // shader pair is dropped. The picture shows that the draws still worked: 0x20 doubled is 0x40.
    const sRender::ExecuteStats& stats = mpRender->getExecuteStats();
    EXPECT_EQ(stats.mDraws, 2u);
    EXPECT_EQ(stats.mConstants, 1u) << "gCvLDR2Mapping once";
    EXPECT_EQ(stats.mTextures, 1u);
    EXPECT_EQ(stats.mShaders, 2u) << "one vertex and one pixel shader";
    const Picture picture = read(*texture);
    for (const u32 at : {0u, 17u, 31u})
        EXPECT_TRUE(closeTo(picture.at(at, at), 0xFF404040, 1)) << std::hex << picture.at(at, at);
}

TEST_F(Execution9, theScreenCopyCopiesAPatternTexelForTexel) {
    auto* pattern = new cTrans::Texture(48, 40, 1, kTestTargetFormat, cTrans::Element::FlagManaged, 0);
    u32 pitch = 0;
    auto* bits = static_cast<u8*>(pattern->lock(pitch));
    ASSERT_NE(bits, nullptr);
    for (u32 y = 0; y < 40; ++y) {
        for (u32 x = 0; x < 48; ++x) {
            // Red reaches 47 x 5 = 235 and green 39 x 6 = 234, so neither spills into its
            // neighbour. Blue can pass 255, as 63 x 7 = 441 does, and is cut to its low byte.
            const u32 texel = 0xFF000000 | (x * 5) << 16 | (y * 6) << 8 | ((x ^ y) * 7 & 0xFF);
            // Rows are stepped by the pitch that lock() returned, which may be larger than 48 x 4
            // bytes.
            std::memcpy(bits + y * pitch + x * 4, &texel, 4);
        }
    }
    pattern->unlock();
    cTrans& trans = begin();
    cTrans::Texture* texture = cleared(trans, 48, 40, kBlack);
    trans.setTechnique(tCvScreenCopy, 0);
    trans.setTexture(CvBaseSampler, pattern);
    const cTrans::Rect whole = {0, 0, 48, 40};
    mpRender->drawTexturedRect(whole, whole, trans, 48.0f, 40.0f, 0xFFFFFFFF, kCopy);
    execute();
    const Picture picture = read(*texture);
    // The comparison is exact on purpose: neighbouring columns differ by 5 in red, so a shift of
    // part of a texel, or any filtering between texels, would show.
    for (u32 y = 0; y < 40; ++y) {
        for (u32 x = 0; x < 48; ++x)
            ASSERT_EQ(picture.at(x, y), 0xFF000000 | (x * 5) << 16 | (y * 6) << 8 | ((x ^ y) * 7 & 0xFF))
                << x << ", " << y;
    }
    // The recorded commands refer to the pattern, so it is let go only after they have been
    // executed.
    mpRender->releaseElement(pattern);
}

TEST_F(Execution9, aRawTargetDrawsIntoTheBackBuffer) {
    cTrans& trans = begin();
    cleared(trans, 16, 16, kBlack);
    // This replaces the 16 by 16 target bound just before. The quad below lies wholly outside that
    // size, so it would be lost if limits of the old target still applied.
    trans.addRawTarget(mpRender->getBackBufferSurface());
    trans.addClear(nullptr, cTrans::ClearColour, kBlack, 1.0f, 0);
    colourQuad(trans, {100, 50, 300, 250}, kRed);
    execute();
    const Picture picture = read(mpRender->getBackBufferSurface());
    ASSERT_EQ(picture.mWidth, 1280u);
    // One pixel inside and the two just beyond the left and right edges are read: column 99 is
    // before the quad, and 300 is its exclusive right edge.
    EXPECT_EQ(picture.at(200, 150) | 0xFF000000, kRed);
    EXPECT_EQ(picture.at(99, 150) | 0xFF000000, kBlack);
    EXPECT_EQ(picture.at(300, 150) | 0xFF000000, kBlack);
}

// Draws the green half of a shared vertex buffer through an index strip with a base vertex, and
// hands the device a range that has to agree with both.
TEST_F(Execution9, anIndexedDrawGivesTheDeviceTheVertexRangeOfItsRecord) {
    struct Vertex {
        f32 x, y, z;
        u32 colour;
        f32 u, v;
    };
    // Vertices 0-3 a red quad, 4-7 a green one. A system-memory buffer reaches the device only through the
    // draw's range, so a range that misses vertices 4-7 draws something else.
    const Vertex corners[8] = {{-1, 1, 0, kRed, 0, 0},    {1, 1, 0, kRed, 1, 0},    {-1, -1, 0, kRed, 0, 1},
                               {1, -1, 0, kRed, 1, 1},    {-1, 1, 0, kGreen, 0, 0}, {1, 1, 0, kGreen, 1, 0},
                               {-1, -1, 0, kGreen, 0, 1}, {1, -1, 0, kGreen, 1, 1}};
    IDirect3DVertexBuffer9* vertices = nullptr;
    ASSERT_EQ(device()->CreateVertexBuffer(sizeof(corners), 0, 0, D3DPOOL_SYSTEMMEM, &vertices, nullptr),
              D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(vertices->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, corners, sizeof(corners));
    vertices->Unlock();
    auto* indices = new cTrans::IndexBuffer();
    indices->create(16, cTrans::Element::FlagManaged);
    const u16 strip[4] = {3, 4, 5, 6};  // from base vertex 1: vertices 4-7
    std::memcpy(indices->lock(), strip, sizeof(strip));
    indices->unlock();

    cTrans& trans = begin();
    cTrans::Texture* texture = cleared(trans, 16, 16, kBlack);
    trans.setTechnique(tCvScreenClear, 0);
    trans.getBlock().mBlend = cTrans::kDefaultBlend;
    trans.getBlock().mDrawState = kCopy;
    trans.setViewport({0, 0, 16, 16});
    trans.setVertexDecl(mpShader->getDecl(3));
    trans.setModelIndexBuffer(indices);
    // The buffer was created directly on the device, so the stream is first set up without an
    // engine buffer and its source is then filled in by hand. The order matters, as the direct
    // write must be the last word on stream 0.
    trans.setModelStream(0, nullptr, 0, sizeof(Vertex));
    trans.getBlock().mStream.mSource[0] = {vertices, 0, sizeof(Vertex), 8};
    // Two triangles from index 0, base vertex 1, lowest index 3, four vertices. The lowest index
    // is counted before the base is added, so the range is 3 + 1 = 4 up to 7.
    ASSERT_TRUE(trans.drawIndexed(true, cTrans::TopologyTriangleStrip, 2, 0, 1, 3, 4));
    execute();
    EXPECT_EQ(read(*texture).at(8, 8) | 0xFF000000, kGreen);
    // The test owns both buffers and gives them up only once the frame that reads them has been
    // executed.
    mpRender->releaseElement(indices);
    vertices->Release();
}

// Stores the screen in its compact form, draws it back into a second target and compares the two.
// The stored form shares chroma between two neighbouring pixels, so the bands are laid out to lose
// nothing by that: the edge at column 81 splits the pair 80 and 81 between two greys, while
// coloured bands start and end at even columns.
TEST_F(Execution9, aStoredFrameFillsTheScreenAgain) {
    const auto screen = mpRender->getScreenSize();
    cTrans& trans = begin();
    trans.setRenderTarget(mpRender->getScreenTexture(), nullptr, 0, 0, 0, -1, -1);
    trans.addClear(nullptr, cTrans::ClearColour, 0xFF808080, 1.0f, 0);
    // Grey bands split pixel pairs (their chroma stays shared); coloured bands keep pairs whole.
    const struct {
        cTrans::Rect rect;
        u32 colour;
    } bands[] = {{{0, 0, 81, 100}, 0xFF202020},     {{81, 0, 163, 100}, 0xFFE0E0E0},
                 {{200, 0, 400, 100}, 0xFFC04020},  {{400, 0, 600, 100}, 0xFF2080C0},
                 {{0, 100, 1280, 300}, 0xFF40A040}, {{600, 300, 1280, 720}, 0xFF603090}};
    for (const auto& band : bands)
        trans.addClear(&band.rect, cTrans::ClearColour, band.colour, 1.0f, 0);
    mpRender->storeFrame(trans);
    cTrans::Texture* shown = target(u32(screen.w), u32(screen.h));
    trans.setRenderTarget(shown, nullptr, 0, 0, 0, -1, -1);
    // The target starts black, so any part that the stored frame does not fill counts as a
    // difference.
    trans.addClear(nullptr, cTrans::ClearColour, kBlack, 1.0f, 0);
    mpRender->fillScreen(trans, 0xFFFFFFFF, cTrans::kDefaultBlend);
    execute();
    const Picture before = read(*mpRender->getScreenTexture());
    const Picture after = read(*shown);
    ASSERT_EQ(after.mWidth, before.mWidth);
    u32 off = 0;
    // Rows are sampled, but each column is compared, because the shared pairs run along the row.
    for (u32 y = 0; y < u32(screen.h); y += 7) {
        for (u32 x = 0; x < u32(screen.w); ++x) {
            const bool same = closeTo(after.at(x, y), before.at(x, y), 2);
            // Only the first eight differing pixels are reported in full; all of them are counted,
            // and the count is checked after the loop.
            if (!same && off < 8)
                ADD_FAILURE() << x << ", " << y << ": " << std::hex << after.at(x, y) << " for "
                              << before.at(x, y);
            off += same ? 0 : 1;
        }
    }
    EXPECT_EQ(off, 0u);
    // The two pixels of the split pair must each keep their own brightness, dark at 80 and light
    // at 81.
    EXPECT_TRUE(closeTo(after.at(80, 50), 0xFF202020, 2)) << std::hex << after.at(80, 50);
    EXPECT_TRUE(closeTo(after.at(81, 50), 0xFFE0E0E0, 2)) << std::hex << after.at(81, 50);
}

// With identity matrices the given position is already in clip space, so its z is the depth
// compared with the 0.5 in the texture: 0.25 is in front and writes 1, 0.75 is behind and writes
// 0. Each probe takes the next texel of the row.
TEST_F(Execution9, anOcclusionProbeWritesWhetherItIsInFrontOfTheDepthTexture) {
    cTrans& trans = begin();
    cTrans::Texture* depth = cleared(trans, 64, 64, 0xFF7FFFFF);  // z / w = 0.5 encoded
    cTrans::Texture* probes = mpShader->getOcclusionTex();
    ASSERT_NE(probes, nullptr);
    trans.setRenderTarget(probes, nullptr, 0, 0, 0, -1, -1);
    // The grey clear is a marker for texels without a probe: 0x80 of 255 is about 0.502, which
    // differs from both possible results.
    trans.addClear(nullptr, cTrans::ClearColour, 0xFF808080, 1.0f, 0);
    trans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, 256, 1});
    trans.getBlock().mpSceneDepth = depth;
    mpShader->drawOcclusionProbe(trans, {0.0f, 0.0f, 0.25f, 1.0f});
    mpShader->drawOcclusionProbe(trans, {0.0f, 0.0f, 0.75f, 1.0f});
    execute();
    EXPECT_EQ(mpRender->getExecuteStats().mDraws, 2u);
    const Picture picture = read(*probes);
    ASSERT_EQ(picture.mWidth, 256u);
    f32 value[3];
    // The texels of this texture are 32-bit floats, while the picture holds them as integers, so
    // the bits are copied over.
    std::memcpy(value, picture.mTexel.data(), sizeof(value));
    EXPECT_EQ(value[0], 1.0f) << "in front";
    EXPECT_EQ(value[1], 0.0f) << "behind";
    EXPECT_NEAR(value[2], 0.5f, 0.01f) << "no third probe";
}

/// The reduced-resolution effect path (EffectDetail LOW).
class Reduced9 : public Execution9 {
protected:
    /// The screen depth: nearer (0.25) on the left half, far on the right; the scene grey; then an additive
    /// red quad at depth 0.5 drawn between the reduced scene's begin and compose, resolved into the screen
    /// texture.
    Picture drawEffect(u32& pass) {
        // The encoded depth is the colour read as a 24-bit fraction: 0x3FFFFF of 0xFFFFFF is about
        // 0.25, and 0xFFFFFF is 1.
        const auto size = mpRender->getScreenSize();
        const s32 w = size.w, h = size.h;
        cTrans& trans = begin();
        trans.setRenderTarget(mpRender->getScreenZTexture(), nullptr, 0, 0, 0, -1, -1);
        const cTrans::Rect left = {0, 0, w / 2, h}, right = {w / 2, 0, w, h};
        trans.addClear(&left, cTrans::ClearColour, 0xFF3FFFFF, 1.0f, 0);
        trans.addClear(&right, cTrans::ClearColour, 0xFFFFFFFF, 1.0f, 0);
        trans.setRenderTarget(mpRender->getScreenTexture(), mpRender->getScreenZTexture(),
                              cTrans::TargetMainColour, 0, 0, -1, -1);
        // The depth buffer itself becomes 1.0 everywhere. Only the depth held in the screen's Z
        // texture can therefore hide the quad on the left half.
        trans.addClear(nullptr, cTrans::ClearColour | cTrans::ClearDepth, 0xFF404040, 1.0f, 0);
        trans.getBlock().mViewportRect = {0, 0, w, h};
        mpRender->beginReducedScene(trans);
        quadAt(trans, {0, 0, w, h}, 0xFF800000, 0.5f, 0x03C80021,
               kAdditiveBlend);  // less-or-equal, not written
        mpRender->composeReducedScene(trans);
        // Taken right after composing, while the select still carries the pass that was chosen;
        // the tests use it to tell which way of composing ran.
        pass = trans.getSelect() & cTrans::SelectPassMask;
        trans.resolve(mpRender->getScreenTexture(), 0, nullptr, nullptr, 0);
        execute();
        return read(*mpRender->getScreenTexture());
    }
};

// The quad's depth of 0.5 is behind 0.25 on the left, so the grey stays 0x404040 there. On the
// right the red is added: 0x80 + 0x40 = 0xC0. The columns from 601 to 679 are not sampled, which
// leaves out the transition at 640.
TEST_F(Reduced9, anEffectLandsAtFullSizeWhereTheCopiedDepthLetsItThrough) {
    mpRender->setEffectDetail(0);
    reset();
    ASSERT_NE(mpRender->getReductionScreenTexture(), nullptr);
    u32 pass = 0;
    const Picture picture = drawEffect(pass);
    EXPECT_EQ(pass, 12u);
    ASSERT_EQ(picture.mWidth, 1280u);
    for (const u32 y : {10u, 360u, 700u}) {
        for (const u32 x : {10u, 300u, 600u})
            EXPECT_TRUE(closeTo(picture.at(x, y), 0xFF404040, 2))
                << x << ", " << y << std::hex << picture.at(x, y);
        for (const u32 x : {680u, 1000u, 1270u})
            EXPECT_TRUE(closeTo(picture.at(x, y), 0xFFC04040, 2))
                << x << ", " << y << std::hex << picture.at(x, y);
    }
}

TEST_F(Reduced9, halfFloatsThatCannotBeFilteredAreFilteredByHandToTheSamePicture) {
    mpRender->setEffectDetail(0);
    mpRender->setHDRLevel(3);
    reset();
    u32 pass = 0;
    // Only this switch differs between the two pictures, and no reset() is needed between them.
    // Pass 12 shows that the device filters, pass 14 that the shader does it.
    mpRender->setHDRFiltering(true);
    const Picture linear = drawEffect(pass);
    EXPECT_EQ(pass, 12u);
    mpRender->setHDRFiltering(false);
    const Picture manual = drawEffect(pass);
    EXPECT_EQ(pass, 14u);
    ASSERT_EQ(manual.mTexel.size(), linear.mTexel.size());
    // Two empty pictures would also be equal in size and pass the loop below without comparing
    // anything.
    ASSERT_FALSE(manual.mTexel.empty());
    u32 off = 0;
    for (size_t i = 0; i < manual.mTexel.size(); ++i)
        off += closeTo(manual.mTexel[i], linear.mTexel[i], 2) ? 0 : 1;
    EXPECT_EQ(off, 0u);
    // Equality alone would also hold for two pictures that are wrong in the same way, so one pixel
    // is checked against the known sum.
    EXPECT_TRUE(closeTo(manual.at(1000, 300), 0xFFC04040, 2)) << std::hex << manual.at(1000, 300);
}

std::vector<u8> compiled(const char* name) {
    // Binary mode keeps Windows from translating line ends inside the bytecode. A file that cannot
    // be opened gives an empty vector, not an error.
    std::ifstream file(std::filesystem::path(HV_TEST_SHADERS) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// "tCvTestRegister": the quad vertex shader with, in pipelines 0 to 4, pixel shaders reading "gCvScreen"
/// from c0, from c5, the counted array "TestArray" (c8, two registers), and the integer "TestCount" and the
/// boolean "TestFlag" from c0 (the shader returns c0).
class Parameters9 : public Execution9 {
protected:
    void SetUp() override {
        Execution9::SetUp();
        // Parameters and technique are looked up by name before the package is loaded. The package
        // written below carries the hash of the same technique name, which ties its shaders to
        // mTechnique.
        mArray = mpShader->getParameter("TestArray", sShader::TypeFloat4Ref, 2);
        mTechnique = mpShader->getTechnique("tCvTestRegister");
        mCount = mpShader->getParameter("TestCount", sShader::TypeInt, 1);
        mFlag = mpShader->getParameter("TestFlag", sShader::TypeBool, 1);
        using W = cShaderPackageWriterDx9;
        using shader9test::reference;
        W writer;
        W::Technique& technique = writer.mTechniques.emplace_back();
        technique.mHash = sShader::hashName("tCvTestRegister");
        technique.mPipelineNum = 5;
        // Pipeline n pairs the one vertex shader with pixel shader n, so the pipeline given to
        // draw() picks the pixel shader.
        for (u32 pixel = 0; pixel < 5; ++pixel)
            technique.mCombinations.push_back(W::combination(0, pixel));
        technique.mVertexShaders.emplace_back().mCode = compiled("quad_vs.d3dbc");
        // Entries 0, 3 and 4 are the same shader. They differ only in the reference set below,
        // which decides which parameter is placed in c0.
        for (const char* name : {"screen_c0_ps.d3dbc", "screen_c5_ps.d3dbc", "array_ps.d3dbc",
                                 "screen_c0_ps.d3dbc", "screen_c0_ps.d3dbc"})
            technique.mPixelShaders.emplace_back().mCode = compiled(name);
        technique.mPixelShaders[0].mReferences = {
            reference("gCvScreen", sShader::TypeFloat4, 1, 0, W::ClassFloat)};
        technique.mPixelShaders[1].mReferences = {
            reference("gCvScreen", sShader::TypeFloat4, 1, 5, W::ClassFloat)};
        // The numbers are two elements starting at register c8; the final 2 belongs to the counted
        // array class and matches the size with which the parameter was requested.
        technique.mPixelShaders[2].mReferences = {
            reference("TestArray", sShader::TypeFloat4Ref, 2, 8, W::ClassCountedArray, 2)};
        technique.mPixelShaders[3].mReferences = {
            reference("TestCount", sShader::TypeInt, 1, 0, W::ClassInt)};
        technique.mPixelShaders[4].mReferences = {
            reference("TestFlag", sShader::TypeBool, 1, 0, W::ClassFloat)};
        std::vector<u8> bytes = shader9test::bytes(writer);
        ASSERT_FALSE(bytes.empty());
        ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
        ASSERT_TRUE(mPackage.load(stream));
    }
    void draw(cTrans& trans, u32 pipeline, const cTrans::Rect& rect) {
        trans.setTechnique(mTechnique, pipeline);
        trans.getBlock().mBlend = cTrans::kDefaultBlend;
        const cTrans::Rect unit = {0, 0, 1, 1};
        mpRender->drawTexturedRect(unit, rect, trans, 1.0f, 1.0f, 0xFFFFFFFF, kCopy);
    }

    rShader mPackage;
    u32 mArray = 0;
    u32 mCount = 0;
    u32 mFlag = 0;
    u32 mTechnique = 0;
};

TEST_F(Parameters9, aParameterReadFromAnotherRegisterIsSentAgain) {
    cTrans& trans = begin();
    cTrans::Texture* texture = cleared(trans, 32, 16, kBlack);
    trans.setVector(gCvScreen, {0.25f, 0.5f, 0.75f, 1.0f});
    draw(trans, 0, {0, 0, 16, 16});
    draw(trans, 1, {16, 0, 32, 16});
    // The third quad covers the lower half of both earlier ones, so row 4 still shows the first
    // two draws and row 12 the last.
    draw(trans, 0, {0, 8, 32, 16});
    execute();
    EXPECT_EQ(mpRender->getExecuteStats().mDraws, 3u);
    // The value is set once, but what has been sent is remembered by register too. Skipping the
    // send to c5 because c0 already holds the value would leave the second shader reading
    // something else.
    EXPECT_EQ(mpRender->getExecuteStats().mConstants, 3u) << "c0, c5, then c0 again";
    const Picture picture = read(*texture);
    for (const u32 x : {4u, 20u})
        EXPECT_TRUE(closeTo(picture.at(x, 4), 0xFF4080BF, 1)) << x << ": " << std::hex << picture.at(x, 4);
    EXPECT_TRUE(closeTo(picture.at(20, 12), 0xFF4080BF, 1)) << std::hex << picture.at(20, 12);
}

TEST_F(Parameters9, integersAndBooleansReachTheirFloatRegistersAsNumbers) {
    cTrans& trans = begin();
    cTrans::Texture* texture = cleared(trans, 32, 16, kBlack);
    trans.setInt(mCount, 1);
    trans.setBool(mFlag, true);
    draw(trans, 3, {0, 0, 16, 16});
    draw(trans, 4, {16, 0, 32, 16});
    execute();
    const Picture picture = read(*texture);
    // The number 1 must arrive as 1.0 in the first component with the others 0, hence full red
    // with alpha 0. The raw integer bits would be a float close to zero and give black.
    EXPECT_EQ(picture.at(4, 4), 0x00FF0000u) << std::hex << picture.at(4, 4);
    EXPECT_EQ(picture.at(20, 4), 0x00FF0000u) << std::hex << picture.at(20, 4);
}

// With a count of 0 the draw still runs but no constant is sent. With a count of 2 both registers
// go out in a single send, and the pixel is the sum of the two entries: 1, 1, 0 and alpha 0.5 +
// 0.5 = 1.
TEST_F(Parameters9, aCountedArrayOfCountZeroSendsNothing) {
    const ZeVector4 colours[2] = {{1.0f, 0.0f, 0.0f, 0.5f}, {0.0f, 1.0f, 0.0f, 0.5f}};
    cTrans& trans = begin();
    cTrans::Texture* texture = cleared(trans, 16, 16, kBlack);
    trans.setArray(mArray, 0, colours);
    draw(trans, 2, {0, 0, 16, 16});
    execute();
    EXPECT_EQ(mpRender->getExecuteStats().mDraws, 1u);
    EXPECT_EQ(mpRender->getExecuteStats().mConstants, 0u);

    cTrans& again = begin();
    // A new recording has to bind its target again. It is not cleared, because the quad covers all
    // of it and replaces what the first frame left.
    again.setRenderTarget(texture, nullptr, 0, 0, 0, -1, -1);
    again.setArray(mArray, 2, colours);
    draw(again, 2, {0, 0, 16, 16});
    execute();
    EXPECT_EQ(mpRender->getExecuteStats().mConstants, 1u);
    EXPECT_EQ(read(*texture).at(8, 8), 0xFFFFFF00u);
}

}  // namespace
