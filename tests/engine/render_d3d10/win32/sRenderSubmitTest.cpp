/*
 * Records commands into one context, submits them through the renderer and checks both the pixels
 * read back and the counters of the submission. begin() maps the dynamic vertex and index buffers
 * and opens a scene, the test records its targets, clears, draws and resolves, and submit() unmaps
 * the buffers, sorts, merges and renders. The buffers are thus mapped during recording and
 * unmapped while the device uses them. Changes to device settings go through resetAndBegin(),
 * which discards whatever has been recorded so far.
 */
#include "RenderTestData.h"
#include "RenderTestDevice.h"
#include "cRenderDecls.h"
#include "cTransBuffer.h"
#include "cTransTechnique.h"
#include "cTransTexture.h"
#include "cTransVertexDecl.h"
#include "sResource.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <cmath>

namespace {

using E = cTrans::Element;
using VD = cTrans::VertexDecl;
constexpr u32 kSubmitRGBA8 = DXGI_FORMAT_R8G8B8A8_UNORM;
constexpr u32 kSubmitNoDepth = 0x03C80040;  // colour writes, no culling, no depth test
// Colours are written as 0xAARRGGBB, while texels read back have red in the lowest byte.
// submitTexel() swaps the two, so kRed, 0xFFFF0000, is compared as 0xFF0000FF.
constexpr u32 kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

/// A texel read back as R | G << 8 | B << 16 | A << 24, from a colour 0xAARRGGBB.
u32 submitTexel(u32 argb) { return (argb & 0xFF00FF00) | (argb & 0xFF) << 16 | ((argb >> 16) & 0xFF); }

/// The engine's package on the test device, and one recording context over dynamic buffers of the
/// device whose frame the renderer submits.
class Submit : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        share(640, 480, 0);  // HDR level 0: the main colour target in 8-bit RGBA
        // The resource system gets its root directory before the shader system is built, and
        // TearDown() deletes the two in the opposite order.
        mpResource = new sResource();
        mpResource->setRootDirectory(dataFolder().c_str());
        mpShader = new sShader();
        mpVertices = new cTrans::VertexBuffer();
        mpVertices->create(0x40000, E::FlagDynamic);
        mpIndices = new cTrans::IndexBuffer();
        mpIndices->create(0x4000, E::FlagDynamic);
        // The context keeps a raw pointer into this block, so the vector must not be resized while
        // commands are recorded in it.
        mMemory.assign(0x40000, 0);
        begin();
    }
    void TearDown() override {
        // The elements are handed back through the renderer, so this has to happen before the base
        // class ends its own part of the test.
        for (cTrans::Element* element : mElements)
            mpRender->releaseElement(element);
        mpRender->releaseElement(mpVertices);
        mpRender->releaseElement(mpIndices);
        delete mpShader;
        delete mpResource;
        RenderTest::TearDown();
    }

    /// A new frame: the dynamic buffers mapped afresh and a fresh scene.
    cTrans& begin() {
        mTrans.clearCommands();
        // The buffers may already be unmapped here, at the first call from SetUp() and after
        // submit(), so unlock() has to accept that. Locking again yields new addresses, which is
        // why the context is given its memory afresh for each frame.
        mpVertices->unlock();
        mpIndices->unlock();
        void* vertices = mpVertices->lock();
        void* indices = mpIndices->lock();
        mTrans.setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), mpVertices, vertices, 0,
                                0x40000, mpIndices, indices, 0, 0x2000);
        mTrans.resetScene(2, 0);
        return mTrans;
    }
    /// Applies the pending device changes with the dynamic buffers unmapped, then begins a frame.
    void resetAndBegin() {
        // A reset with the buffers still mapped would leave the context writing through old
        // addresses; begin() maps them again afterwards and clears the recorded commands.
        mpVertices->unlock();
        mpIndices->unlock();
        reset();
        begin();
    }
    /// Sorts what was recorded, hands it to the renderer as the other parity's list and submits it.
    const sRender::SubmitStats& submit() {
        // Direct3D 10 does not allow a draw to read a buffer that is still mapped.
        mpVertices->unlock();
        mpIndices->unlock();
        // The merge expects each context's items in key order already.
        mTrans.sortItems();
        cTrans* contexts[1] = {&mTrans};
        // render() submits the list of the last frame, which is the one under the opposite parity.
        // Storing the list under the current parity would leave it out of this submission.
        mpRender->mergeSortList(mpRender->getFrameParity() ^ 1, contexts, 1);
        mpRender->render();
        // The merged list points at records inside the context's memory, so they can be cleared no
        // earlier than after render().
        mTrans.clearCommands();
        // The reference is to the renderer's own counters, which the next submission replaces.
        // Tests that submit more than once copy them.
        return mpRender->getSubmitStats();
    }

    /// A render-target texture, its level 0 filled with `texels` (R | G << 8 | B << 16 | A << 24) when
    /// given; released with the fixture.
    cTrans::Texture* target(u32 w, u32 h, const std::vector<u32>& texels = {}, u32 levels = 1,
                            u32 format = kSubmitRGBA8) {
        auto* texture = new cTrans::Texture(w, h, levels, format, E::FlagRenderTarget, 0);
        // The upload fills level 0 with rows of w * 4 bytes, so the format must have four bytes to
        // a texel. Lower levels are left unset.
        if (!texels.empty())
            device()->UpdateSubresource(texture->getTexture(0), 0, nullptr, texels.data(), w * 4, 0);
        mElements.push_back(texture);
        return texture;
    }
    std::vector<u32> pixels(ID3D10Resource* resource, u32 w, u32 h, u32 subresource = 0) {
        const std::vector<u8> bytes = readBack(resource, subresource, w * 4, h);
        std::vector<u32> out(w * h);
        // The copy stops at the shorter of the two sizes, so texels missing from the read-back
        // stay 0 and fail a comparison without reading past the end.
        std::memcpy(out.data(), bytes.data(), bytes.size() < out.size() * 4 ? bytes.size() : out.size() * 4);
        return out;
    }
    std::vector<u32> pixels(const cTrans::TextureBase& texture, u32 level = 0) {
        // Each level halves the size by a shift, so level 2 of a 4 x 4 texture is 1 x 1. Both
        // sides must be at least 1 << level, or the result would be empty.
        return pixels(texture.getTexture(0), texture.getWidth() >> level, texture.getHeight() >> level,
                      level);
    }
    /// The renderer's own colour target.
    std::vector<u32> mainColour(u32 w, u32 h) {
        ID3D10Resource* resource = nullptr;
        // GetResource adds a reference to the texture behind the view, and it is released once the
        // pixels have been copied out.
        mpRender->getOffScreenTarget()->GetResource(&resource);
        std::vector<u32> out = pixels(resource, w, h);
        resource->Release();
        return out;
    }
    static std::vector<u32> pattern(u32 w, u32 h) {
        std::vector<u32> texels(w * h);
        // The factors are odd, so each channel runs through 256 different values before it
        // repeats, and no two texels of a 16 x 16 image are equal. Texel 1 has red 37, green 11
        // and blue 5, which is 0xFF050B25.
        for (u32 i = 0; i < texels.size(); ++i)
            texels[i] = 0xFF000000 | (i * 37 % 256) | (i * 11 % 256) << 8 | (i * 5 % 256) << 16;
        return texels;
    }
    /// A quad of one colour over `rect` through "tCvScreenClear".
    void flat(const cTrans::Rect& rect, u32 colour, u32 drawState = kSubmitNoDepth) {
        mTrans.setTechnique(tCvScreenClear, 0);
        // The source is the unit square of a texture counted as 1 x 1, since the flat colour needs
        // no real texture.
        const f32 unit[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        mpRender->drawQuad(mTrans, rect, unit, 1.0f, 1.0f, colour, -0.5f, -0.5f, drawState);
    }
    /// The whole of a `w` × `h` texture copied over `rect` with the context's technique.
    void copy(const cTrans::Rect& rect, f32 w, f32 h, u32 drawState = kSubmitNoDepth) {
        // The source rectangle is given in texels together with the texture's size. A destination
        // of a different size scales the image, as in the 8 x 8 to 16 x 16 copy of one test.
        const f32 source[4] = {0.0f, 0.0f, w, h};
        mpRender->drawQuad(mTrans, rect, source, w, h, kWhite, -0.5f, -0.5f, drawState);
    }
    /// Four 24-byte vertices of a strip over clip space at depth `z` in the quad layout, and their draw.
    void strip(f32 z, u32 colour, u32 drawState) {
        mTrans.getBlock().mDrawState = drawState;
        mTrans.setVertexDecl(mpShader->getDecl(3));
        u32 start = 0;
        auto* v = static_cast<f32*>(mTrans.allocVertices(4, start));
        ASSERT_NE(v, nullptr);
        // The order is top left, bottom left, top right, bottom right, so the strip's two
        // triangles cover the whole viewport.
        const f32 corners[4][2] = {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
        const u32 c = submitTexel(colour);
        for (u32 i = 0; i < 4; ++i) {
            // A vertex is six floats long: the position in the first three, the packed colour in
            // the fourth and the texture coordinate in the last two. The colour is copied as raw
            // bytes, since an assignment would convert the integer to a float value.
            v[i * 6 + 0] = corners[i][0];
            v[i * 6 + 1] = corners[i][1];
            v[i * 6 + 2] = z;
            std::memcpy(&v[i * 6 + 3], &c, 4);
            v[i * 6 + 4] = v[i * 6 + 5] = 0.0f;
        }
        mTrans.draw(false, cTrans::TopologyTriangleStrip, 4, start);
    }
    static void expectRect(const std::vector<u32>& image, u32 w, const cTrans::Rect& rect, u32 inside,
                           u32 outside) {
        for (u32 i = 0; i < image.size(); ++i) {
            const s32 x = s32(i % w), y = s32(i / w);
            // The right and bottom edges do not belong to the rectangle, the same rule that
            // rasterised quads follow.
            const bool in = x >= rect.x0 && x < rect.x1 && y >= rect.y0 && y < rect.y1;
            ASSERT_EQ(image[i], in ? inside : outside) << x << "," << y;
        }
    }

    sResource* mpResource = nullptr;
    sShader* mpShader = nullptr;
    cTrans::VertexBuffer* mpVertices = nullptr;
    cTrans::IndexBuffer* mpIndices = nullptr;
    // Declared before mTrans and therefore destroyed after it, so the context does not outlive the
    // memory it points into.
    std::vector<u8> mMemory;
    cTrans mTrans;
    // Textures and declarations a test has made or asked for; TearDown() releases each of them
    // once, so a test must not release them itself.
    std::vector<cTrans::Element*> mElements;
};

TEST_F(Submit, clearsWholeTargetsDirectlyAndRectanglesWithAQuad) {
    cTrans::Texture* colour = target(16, 16);
    // The depth clear needs the second argument; the part below that works on colour alone passes
    // null.
    mTrans.setRenderTarget(colour, colour, 0, 0, 0, -1, -1);
    mTrans.addClear(nullptr, cTrans::ClearDepth, 0, 1.0f, 0);
    sRender::SubmitStats stats = submit();
    // A clear without a rectangle goes straight to the device and counts neither as a quad nor as
    // a draw.
    EXPECT_EQ(stats.mDirectClears, 1u);
    EXPECT_EQ(stats.mQuadClears, 0u);
    EXPECT_EQ(stats.mDraws, 0u);

    begin();
    mTrans.setRenderTarget(colour, nullptr, 0, 0, 0, -1, -1);
    mTrans.addClear(nullptr, cTrans::ClearColour, kBlue, 1.0f, 0);
    const cTrans::Rect rect = {4, 3, 10, 8};
    // ClearRenderTargetView in Direct3D 10 clears a whole view, so a clear limited to a rectangle
    // has to be drawn as a quad.
    mTrans.addClear(&rect, cTrans::ClearColour, kRed, 1.0f, 0);
    stats = submit();
    EXPECT_EQ(stats.mQuadClears, 1u);
    expectRect(pixels(*colour), 16, rect, submitTexel(kRed), submitTexel(kBlue));

    // A limited stencil clear marks its rectangle; a draw tested against that value lands only there.
    begin();
    mTrans.setRenderTarget(colour, colour, 0, 0, 0, -1, -1);
    mTrans.addClear(nullptr, cTrans::ClearColour | cTrans::ClearDepth | cTrans::ClearStencil, kBlue, 1.0f, 0);
    const cTrans::Rect marked = {2, 5, 9, 12};
    // The stencil is 0 everywhere from the clear before and becomes 7 inside this rectangle. The
    // green quad covers the full target but passes where the stencil equals 7, so blue remains
    // outside.
    mTrans.addClear(&marked, cTrans::ClearStencil, 0, 1.0f, 7);
    mTrans.addStencilField(128, 1);                       // enable
    mTrans.addStencilField(129, 7);                       // reference
    mTrans.addStencilField(130, D3D10_COMPARISON_EQUAL);  // function
    mTrans.addStencilField(134, 0xFF);                    // read mask
    flat({0, 0, 16, 16}, kGreen);
    submit();
    expectRect(pixels(*colour), 16, marked, submitTexel(kGreen), submitTexel(kBlue));
}

TEST_F(Submit, backBufferCopiesCopyCurveAndScale) {
    const std::vector<u32> image = pattern(16, 16);
    cTrans::Texture* source = target(16, 16, image);
    cTrans::Texture* out = target(16, 16);
    mTrans.setRenderTarget(out, nullptr, 0, 0, 0, -1, -1);
    mTrans.setTechnique(tCvBackBufferCopy, 0);
    mTrans.setTexture(CvBaseSampler, source);
    copy({0, 0, 16, 16}, 16, 16);
    submit();
    EXPECT_EQ(pixels(*out), image) << "variant 0 copies texel for texel";

    cTrans::Texture* grey = target(4, 4, std::vector<u32>(16, 0xFF808080));
    begin();
    mTrans.setRenderTarget(out, nullptr, 0, 0, 0, -1, -1);
    mTrans.setTechnique(tCvBackBufferCopy, 1);
    mTrans.setTexture(CvBaseSampler, grey);
    // With both factor vectors at zero the curve reduces to the cube of the input. Grey 128 is
    // 0.502, its cube is about 0.127, and that gives about 32 of 255.
    mTrans.setVector(gCvGammaFactor0, {0.0f, 0.0f, 0.0f, 0.0f});
    mTrans.setVector(gCvGammaFactor1, {0.0f, 0.0f, 0.0f, 0.0f});
    copy({0, 0, 4, 4}, 4, 4);
    submit();
    const u32 curved = pixels(*out)[0];
    for (u32 shift : {0u, 8u, 16u})
        EXPECT_NEAR(f32((curved >> shift) & 0xFF), 0.502f * 0.502f * 0.502f * 255.0f, 1.0f) << shift;

    // A half-size image of two flat halves, scaled up with the linear filter.
    std::vector<u32> halves(8 * 8);
    // Columns 0 to 3 are red and 4 to 7 are blue; scaled by two, the seam falls at column 8 of the
    // output.
    for (u32 i = 0; i < halves.size(); ++i)
        halves[i] = i % 8 < 4 ? submitTexel(kRed) : submitTexel(kBlue);
    cTrans::Texture* half = target(8, 8, halves);
    begin();
    mTrans.setRenderTarget(out, nullptr, 0, 0, 0, -1, -1);
    mTrans.setTechnique(tCvBackBufferCopy, 2);
    mTrans.setTexture(CvBaseMipSampler, half);
    copy({0, 0, 16, 16}, 8, 8);
    submit();
    const std::vector<u32> scaled = pixels(*out);
    for (u32 y = 0; y < 16; ++y) {
        // Six columns on each side are compared. Columns 6 to 9 around the seam are left out,
        // because the linear filter may mix the two colours there.
        for (u32 x = 0; x < 6; ++x) {
            EXPECT_EQ(scaled[y * 16 + x], submitTexel(kRed)) << x << "," << y;
            EXPECT_EQ(scaled[y * 16 + 15 - x], submitTexel(kBlue)) << 15 - x << "," << y;
        }
    }
}

TEST_F(Submit, quadsShowTheirSourceTexelsWhereTheViewportPutsThem) {
    const std::vector<u32> image = pattern(16, 16);
    cTrans::Texture* source = target(16, 16, image);
    cTrans::Texture* out = target(8, 8);
    mTrans.setRenderTarget(out, nullptr, 0, 0, 0, -1, -1);
    mTrans.addClear(nullptr, cTrans::ClearColour, 0, 1.0f, 0);
    mTrans.setTechnique(tCvScreenCopy, 0);
    mTrans.setTexture(CvBaseSampler, source);
    // The part is 6 x 4 texels and the destination 6 x 4 pixels, so each pixel shows exactly one
    // texel.
    const f32 part[4] = {5.0f, 3.0f, 11.0f, 7.0f};
    mpRender->drawQuad(mTrans, {1, 2, 7, 6}, part, 16.0f, 16.0f, kWhite, -0.5f, -0.5f, kSubmitNoDepth);
    submit();
    const std::vector<u32> shown = pixels(*out);
    for (u32 y = 0; y < 8; ++y) {
        for (u32 x = 0; x < 8; ++x) {
            const bool in = x >= 1 && x < 7 && y >= 2 && y < 6;
            // The offsets are the source corner minus the destination corner, 5 - 1 = 4 across and
            // 3 - 2 = 1 down. Pixel (1, 2) therefore shows texel (5, 3).
            EXPECT_EQ(shown[y * 8 + x], in ? image[(y + 1) * 16 + x + 4] : 0u) << x << "," << y;
        }
    }

    // The shader system's screen quad as a model stream: (0, 0) top left, (1, 1) bottom right.
    const std::vector<u32> corners = {submitTexel(kRed), submitTexel(kGreen), submitTexel(kBlue),
                                      submitTexel(kWhite)};
    cTrans::Texture* four = target(2, 2, corners);
    begin();
    mTrans.setRenderTarget(out, nullptr, 0, 0, 0, -1, -1);
    mTrans.setViewport({0, 0, 8, 8});
    mTrans.setTechnique(tCvScreenCopy, 0);
    mTrans.setTexture(CvBaseSampler, four);
    mTrans.getBlock().mDrawState = kSubmitNoDepth;
    mTrans.setVertexDecl(mpShader->getDecl(3));
    mTrans.setModelStream(0, mpShader->getScreenQuad(), 0, 24);
    // The first argument is true for vertices taken from the model stream; draws from the
    // context's own dynamic vertices pass false.
    mTrans.draw(true, cTrans::TopologyTriangleStrip, 4, 0);
    submit();
    const std::vector<u32> covered = pixels(*out);
    for (u32 y = 0; y < 8; ++y) {
        // Each of the four texels covers a 4 x 4 block, so pixel (6, 1) shows texel (1, 0), which
        // is green.
        for (u32 x = 0; x < 8; ++x)
            EXPECT_EQ(covered[y * 8 + x], corners[(y / 4) * 2 + x / 4]) << x << "," << y;
    }
}

TEST_F(Submit, resolvesCopyRectanglesDepthAndWholeTargets) {
    const std::vector<u32> image = pattern(64, 64);
    cTrans::Texture* source = target(64, 64, image);
    // Each begin() clears the recorded commands, so the pattern is drawn again for each frame that
    // resolves it. It fills just the top left 64 x 64 of the renderer's main colour target.
    auto drawPattern = [&] {
        mTrans.setRenderTarget(mpRender->getScreenTexture(), mpRender->getScreenTexture(),
                               cTrans::TargetMainColour, 0, 0, -1, -1);
        mTrans.addClear(nullptr, cTrans::ClearColour | cTrans::ClearDepth, 0, 1.0f, 0);
        mTrans.setTechnique(tCvScreenCopy, 0);
        mTrans.setTexture(CvBaseSampler, source);
        copy({0, 0, 64, 64}, 64, 64);
    };
    // A sub-rectangle lands at the destination point.
    cTrans::Texture* out = target(32, 32);
    drawPattern();
    const cTrans::Rect part = {16, 8, 32, 24};
    const s32 point[2] = {8, 16};
    // A resolve of part of the target is carried out by a draw. Source texel (16, 8) lands at (8,
    // 16), and the loop below follows that offset.
    mTrans.resolve(out, 0, &part, point, 0);
    sRender::SubmitStats stats = submit();
    EXPECT_EQ(stats.mResolveDraws, 1u);
    const std::vector<u32> copied = pixels(*out);
    for (u32 y = 0; y < 16; ++y) {
        for (u32 x = 0; x < 16; ++x)
            ASSERT_EQ(copied[(y + 16) * 32 + x + 8], image[(y + 8) * 64 + x + 16]) << x << "," << y;
    }

    // A whole-area resolve of the single-sample target copies it.
    begin();
    drawPattern();
    mTrans.resolve(mpRender->getScreenTexture(), 0, nullptr, nullptr, 0);
    stats = submit();
    // With neither rectangle nor point given, the resolve is counted in mResolves and no draw is
    // made.
    EXPECT_EQ(stats.mResolves, 1u);
    EXPECT_EQ(stats.mResolveDraws, 0u);
    const std::vector<u32> screen = pixels(*mpRender->getScreenTexture());
    // The screen texture is wider than the pattern, so rows are found with its own width and not
    // with 64.
    const u32 width = mpRender->getScreenTexture()->getWidth();
    for (u32 y = 0; y < 64; ++y) {
        for (u32 x = 0; x < 64; ++x)
            ASSERT_EQ(screen[y * width + x], image[y * 64 + x]) << x << "," << y;
    }

    // The depth into the R16 screen depth: 1.0 where cleared, about 0.5 under a quad drawn at that depth.
    begin();
    mTrans.setRenderTarget(mpRender->getScreenTexture(), mpRender->getScreenTexture(),
                           cTrans::TargetMainColour, 0, 0, -1, -1);
    mTrans.addClear(nullptr, cTrans::ClearColour | cTrans::ClearDepth, 0, 1.0f, 0);
    // strip() covers clip space, so the viewport alone limits the quad to the top left 32 x 32
    // pixels.
    mTrans.setViewport({0, 0, 32, 32});
    mTrans.setTechnique(tCvScreenClear, 0);
    strip(0.5f, kWhite, 0x03C80043);  // depth test and write, function always
    mTrans.resolve(mpRender->getScreenZTexture(), cTrans::ResolveDepth, nullptr, nullptr, 0);
    // The same resolve again with nothing drawn between is skipped.
    mTrans.resolve(mpRender->getScreenZTexture(), cTrans::ResolveDepth, nullptr, nullptr, 0);
    stats = submit();
    EXPECT_EQ(stats.mResolveDraws, 1u);
    EXPECT_EQ(stats.mSkippedResolves, 1u);
    const std::vector<u8> depth = readBack(mpRender->getScreenZTexture()->getTexture(0), 0, 64 * 2, 40);
    auto value = [&](u32 x, u32 y) {
        // A depth value has two bytes with the low one first, and the rows read back are 64 values
        // long.
        return u32(depth[(y * 64 + x) * 2]) | u32(depth[(y * 64 + x) * 2 + 1]) << 8;
    };
    // Pixel (36, 36) lies outside the viewport and keeps the cleared depth, 1.0 or 65535. Pixel
    // (10, 10) holds 0.5, which is about 32768 in 16 bits.
    EXPECT_EQ(value(36, 36), 65535u);
    EXPECT_NEAR(f32(value(10, 10)), 32768.0f, 64.0f);
}

TEST_F(Submit, withSLIEveryResolveIsACopyByDrawing) {
    mpRender->setSLI(true);
    // The setting has to be applied before anything is recorded, because a pending change makes
    // the renderer submit nothing.
    resetAndBegin();
    ASSERT_EQ(mpRender->getOffScreenSampleCount(), 1u);
    const std::vector<u32> image = pattern(64, 64);
    cTrans::Texture* source = target(64, 64, image);
    mTrans.setRenderTarget(mpRender->getScreenTexture(), nullptr, cTrans::TargetMainColour, 0, 0, -1, -1);
    mTrans.setTechnique(tCvScreenCopy, 0);
    mTrans.setTexture(CvBaseSampler, source);
    copy({0, 0, 64, 64}, 64, 64);
    mTrans.resolve(mpRender->getScreenTexture(), 0, nullptr, nullptr, 0);
    const sRender::SubmitStats& stats = submit();
    // The same whole-area resolve that counts in mResolves without SLI is carried out by a draw
    // here.
    EXPECT_EQ(stats.mResolveDraws, 1u);
    EXPECT_EQ(stats.mResolves, 0u);
    const std::vector<u32> screen = pixels(*mpRender->getScreenTexture());
    EXPECT_EQ(screen[5 * mpRender->getScreenTexture()->getWidth() + 7], image[5 * 64 + 7]);
    // The setting is put back and applied, so the renderer does not leave this test in SLI mode.
    mpRender->setSLI(false);
    resetAndBegin();
}

TEST_F(Submit, aMultisampledTargetIsResolvedByItsSampleRow) {
    // Choice 2 means 4 samples, as the check of the sample count below confirms. A device without
    // them skips the test and does not fail it.
    if (!mpRender->isMSAASupported(2))
        GTEST_SKIP() << "no 4-sample targets on this device";
    mpRender->setMSAA(2);
    resetAndBegin();
    ASSERT_EQ(mpRender->getOffScreenSampleCount(), 4u);
    const std::vector<u32> image = pattern(32, 32);
    cTrans::Texture* source = target(32, 32, image);
    cTrans::Texture* out = target(32, 32);
    mTrans.setRenderTarget(mpRender->getScreenTexture(), mpRender->getScreenTexture(),
                           cTrans::TargetMainColour | cTrans::TargetSamples4, 0, 0, -1, -1);
    mTrans.setTechnique(tCvScreenCopy, 0);
    mTrans.setTexture(CvBaseSampler, source);
    copy({0, 0, 32, 32}, 32, 32);
    const cTrans::Rect part = {0, 0, 32, 32};
    // An explicit rectangle leads to a resolve by drawing even though it covers the whole output;
    // the one after it, with no rectangle, takes the direct path. Each path is thus counted once.
    mTrans.resolve(out, 0, &part, nullptr, 0);
    mTrans.resolve(mpRender->getScreenTexture(), 0, nullptr, nullptr, 0);
    const sRender::SubmitStats& stats = submit();
    EXPECT_EQ(stats.mResolveDraws, 1u);
    EXPECT_EQ(stats.mResolves, 1u);
    EXPECT_EQ(pixels(*out), image) << "the samples of a flat texel average to it";
    EXPECT_EQ(pixels(*mpRender->getScreenTexture())[3 * mpRender->getScreenTexture()->getWidth() + 9],
              image[3 * 32 + 9]);
    mpRender->setMSAA(0);
    resetAndBegin();
}

TEST_F(Submit, theStoredFrameUnpacksToItsImage) {
    const u32 w = u32(mpRender->getBackBufferSize().w), h = u32(mpRender->getBackBufferSize().h);
    // Horizontal pixel pairs share their chroma: one colour per pair, brighter on the right.
    std::vector<u32> image(w * h);
    for (u32 i = 0; i < image.size(); ++i) {
        const u32 x = i % w, y = i / w;
        // Both pixels of a pair share x / 2 and so the same base, and the lift adds 30 to all
        // three channels of the right one, changing mainly its brightness. At (2, 1) the base is
        // 50 and the colour (50, 85, 175); at (3, 1) it is (80, 115, 205). No channel exceeds 255.
        const u32 base = 40 + (x / 2 * 7 + y * 3) % 120, lift = x % 2 ? 30 : 0;
        image[i] = 0xFF000000 | (base + lift) | (base / 2 + 60 + lift) << 8 | (200 - base / 2 + lift) << 16;
    }
    cTrans::Texture* source = target(w, h, image);
    cTrans::Texture* shown = target(w, h);
    cTrans::Texture* store = mpRender->getCacheFrameTexture();
    mTrans.setRenderTarget(store, nullptr, 0, 0, 0, -1, -1);
    mTrans.setTechnique(tCvYUY2Copy, 0);
    mTrans.setTexture(CvBaseSampler, source);
    // The destination is the store's own size, while the source is the whole screen image.
    copy({0, 0, s32(store->getWidth()), s32(store->getHeight())}, f32(w), f32(h));
    mTrans.setRenderTarget(shown, nullptr, 0, 0, 0, -1, -1);
    mpRender->fillScreen(mTrans, kWhite, sRender::kDefaultBlend);
    submit();
    const std::vector<u32> back = pixels(*shown);
    // The step of 97 is odd, so left and right pixels of pairs are both sampled. Two steps of
    // difference allow for rounding in the conversion there and back.
    for (u32 i = 0; i < image.size(); i += 97) {
        for (u32 shift : {0u, 8u, 16u})
            ASSERT_NEAR(s32((back[i] >> shift) & 0xFF), s32((image[i] >> shift) & 0xFF), 2)
                << i % w << "," << i / w;
    }
}

TEST_F(Submit, mipMapsAverageTheLevelAbove) {
    std::vector<u32> blocks(16);
    const u32 colours[4] = {submitTexel(kRed), submitTexel(kGreen), submitTexel(kBlue), submitTexel(kWhite)};
    // The image consists of four flat 2 x 2 blocks: texel 10, at column 2 of row 2, takes colour 1
    // * 2 + 1 = 3, white. Level 1 averages equal texels and must therefore give the four colours
    // exactly.
    for (u32 i = 0; i < 16; ++i)
        blocks[i] = colours[(i / 8) * 2 + (i % 4) / 2];
    cTrans::Texture* texture = target(4, 4, blocks, 3);
    mpRender->generateMipMaps(mTrans, texture);
    submit();
    EXPECT_EQ(pixels(*texture, 1), std::vector<u32>(colours, colours + 4));
    const u32 average = pixels(*texture, 2)[0];
    // Of the four colours red and white have full red, so the average is 2 * 255 / 4 = 127.5.
    // Green and white give the same for the green channel.
    EXPECT_NEAR(f32(average & 0xFF), 127.5f, 1.0f);
    EXPECT_NEAR(f32((average >> 8) & 0xFF), 127.5f, 1.0f);
}

TEST_F(Submit, occlusionProbesWriteWhetherTheirPointIsInFrontOfTheDepth) {
    // The texels are uploaded as raw bits, and 0x3F000000 is 0.5 as a float, so the scene depth is
    // 0.5 throughout.
    cTrans::Texture* depth = target(4, 4, std::vector<u32>(16, 0x3F000000), 1, DXGI_FORMAT_R32_FLOAT);
    mTrans.setRenderTarget(mpShader->getOcclusionTex(), nullptr, 0, 0, 0, -1, -1);
    mTrans.addClear(nullptr, cTrans::ClearColour, 0xFF808080, 1.0f, 0);
    // With identity matrices a probe's z is its depth directly: 0.25 lies in front of 0.5 and 0.75
    // behind it.
    mTrans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, 256, 1});
    mTrans.getBlock().mpSceneDepth = depth;
    mpShader->drawOcclusionProbe(mTrans, {0.0f, 0.0f, 0.25f, 1.0f});
    mpShader->drawOcclusionProbe(mTrans, {0.0f, 0.0f, 0.75f, 1.0f});
    submit();
    const std::vector<u8> bytes = readBack(mpShader->getOcclusionTex()->getTexture(0), 0, 256 * 4, 1);
    f32 results[3];
    std::memcpy(results, bytes.data(), sizeof(results));
    EXPECT_EQ(results[0], 1.0f) << "in front of the depth";
    EXPECT_EQ(results[1], 0.0f) << "behind it";
    // The two probes took texels 0 and 1 in the order they were drawn. Texel 2 keeps the clear
    // colour, 128 of 255, and so stands apart from both possible results.
    EXPECT_NEAR(results[2], 128.0f / 255.0f, 1e-6f) << "no probe";
}

TEST_F(Submit, screenPrimitivesLandOnTheirPixelsAndFollowTheScreenSize) {
    cTrans::Texture* out = target(32, 16);
    cTrans::VertexDecl* decl = mpRender->getVertexDecl(kZeDeclPrim);
    mElements.push_back(decl);
    mTrans.setRenderTarget(out, nullptr, 0, 0, 0, -1, -1);
    mTrans.addClear(nullptr, cTrans::ClearColour, 0, 1.0f, 0);
    mTrans.setViewport({0, 0, 32, 16});
    mTrans.setTechnique(mpShader->getTechnique("tCvPrimStandard"), 1);  // screen positions, no texture
    mTrans.getBlock().mDrawState = kSubmitNoDepth;
    mTrans.setVertexDecl(decl);
    auto primitive = [&](const cTrans::Rect& r, u32 colour) {
        u32 start = 0;
        auto* v = static_cast<u8*>(mTrans.allocVertices(4, start));
        ASSERT_NE(v, nullptr);
        // A vertex takes 32 bytes. Position and colour are written below, and the zero fill gives
        // the remaining elements a known value, as the mapped memory may hold anything.
        std::memset(v, 0, 4 * 32);
        const s32 corners[4][2] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x0, r.y1}, {r.x1, r.y1}};
        for (u32 i = 0; i < 4; ++i) {
            VD::writeElement({f32(corners[i][0]), f32(corners[i][1]), 0.0f, 1.0f}, *decl, v, i, 0);
            const u32 c = submitTexel(colour);
            std::memcpy(v + i * 32 + 12, &c, 4);
        }
        mTrans.draw(false, cTrans::TopologyTriangleStrip, 4, start);
    };
    mTrans.setVector(gCvScreen, {32.0f, 16.0f, 1.0f / 32.0f, 1.0f / 16.0f});
    primitive({4, 2, 12, 6}, kRed);
    // The screen is now described as 64 x 32 over a target of 32 x 16, so positions are halved:
    // {40, 20, 56, 28} lands on {20, 10, 28, 14}.
    mTrans.setVector(gCvScreen, {64.0f, 32.0f, 1.0f / 64.0f, 1.0f / 32.0f});
    primitive({40, 20, 56, 28}, kGreen);
    submit();
    const std::vector<u32> shown = pixels(*out);
    for (u32 y = 0; y < 16; ++y) {
        for (u32 x = 0; x < 32; ++x) {
            const bool red = x >= 4 && x < 12 && y >= 2 && y < 6,
                       green = x >= 20 && x < 28 && y >= 10 && y < 14;
            ASSERT_EQ(shown[y * 32 + x], red     ? submitTexel(kRed)
                                         : green ? submitTexel(kGreen)
                                                 : 0u)
                << x << "," << y;
        }
    }
}

TEST_F(Submit, redundantStateIsNotSetAgain) {
    cTrans::Texture* out = target(16, 16);
    mTrans.setRenderTarget(out, nullptr, 0, 0, 0, -1, -1);
    mTrans.setViewport({0, 0, 16, 16});
    mTrans.setTechnique(tCvScreenClear, 0);
    strip(0.0f, kRed, kSubmitNoDepth);
    strip(0.0f, kGreen, kSubmitNoDepth);
    mTrans.setViewport({0, 0, 16, 16});  // a second block with the same bytes
    strip(0.0f, kBlue, kSubmitNoDepth);
    mTrans.setViewport({0, 0, 8, 16});
    strip(0.0f, kRed, kSubmitNoDepth);
    // Of the three viewports recorded, the second repeats the first and is not set again, which
    // leaves two. The four draws share one draw state and one vertex layout, so each of those is
    // set once.
    const sRender::SubmitStats& stats = submit();
    EXPECT_EQ(stats.mDraws, 4u);
    EXPECT_EQ(stats.mViewports, 2u);
    EXPECT_EQ(stats.mStates, 1u);
    EXPECT_EQ(stats.mShaderSets, 2u) << "the last viewport changes the screen parameters";
    EXPECT_EQ(stats.mLayouts, 1u);
    const std::vector<u32> shown = pixels(*out);
    // Without a depth test the latest draw wins. The last strip covers columns 0 to 7 in red, and
    // column 12 keeps the blue of the one before.
    EXPECT_EQ(shown[3], submitTexel(kRed));
    EXPECT_EQ(shown[12], submitTexel(kBlue));
}

TEST_F(Submit, depthOnlyDrawsGetNoAlphaToCoverage) {
    cTrans::Texture* out = target(8, 8);
    mTrans.setRenderTarget(out, out, 0, 0, 0, -1, -1);
    mTrans.setViewport({0, 0, 8, 8});
    mTrans.setTechnique(tCvScreenClear, 0);
    mTrans.addDepthOnly(true);
    strip(0.5f, kRed, kSubmitNoDepth | 0x4);
    // The starting values are the opposite of what is expected, so the test also fails if the
    // callback does not run or finds no blend state. The object has to live until submit()
    // returns, since the callback writes to it then.
    struct Seen {
        BOOL mCoverage = TRUE;
        UINT8 mWriteMask = 0xFF;
    } seen;
    // Recorded after the draw, the callback reads the blend state that the draw left bound on the
    // device.
    mTrans.addCallback(
        [](uintptr_t argument, uintptr_t) {
            ID3D10BlendState* state = nullptr;
            FLOAT factor[4];
            UINT mask = 0;
            // OMGetBlendState adds a reference to the state it returns, hence the Release below; a
            // null state means the device default is bound.
            sRender::spInstance->getDevice()->OMGetBlendState(&state, factor, &mask);
            if (!state)
                return;
            D3D10_BLEND_DESC desc;
            state->GetDesc(&desc);
            reinterpret_cast<Seen*>(argument)->mCoverage = desc.AlphaToCoverageEnable;
            reinterpret_cast<Seen*>(argument)->mWriteMask = desc.RenderTargetWriteMask[0];
            state->Release();
        },
        reinterpret_cast<uintptr_t>(&seen), 0, false);
    submit();
    EXPECT_FALSE(seen.mCoverage);
    EXPECT_EQ(seen.mWriteMask, 0) << "and no colour writes";
}

TEST_F(Submit, skipMasksBadDrawsAndPendingChangesDrawNothing) {
    cTrans::Texture* out = target(8, 4);
    mTrans.setRenderTarget(out, nullptr, 0, 0, 0, -1, -1);
    mTrans.addClear(nullptr, cTrans::ClearColour, 0, 1.0f, 0);
    mTrans.addBeginMarker(1);
    mTrans.setTechnique(tCvScreenClear, 0);
    flat({0, 0, 2, 4}, kRed, kSubmitNoDepth | 1u << 30);    // pass bits 1: skipped
    flat({2, 0, 4, 4}, kGreen, kSubmitNoDepth | 2u << 30);  // pass bits 2: drawn
    flat({4, 0, 6, 4}, kBlue, kSubmitNoDepth);
    // The technique exists, but the variant is far beyond its pipelines, so the draw finds no
    // shaders and is counted as skipped.
    mTrans.setTechnique(mpShader->getTechnique("tCvPrimStandard"), 5000);  // past the pipelines: no shaders
    mTrans.setVertexDecl(mpShader->getDecl(3));
    u32 start = 0;
    ASSERT_NE(mTrans.allocVertices(4, start), nullptr);
    mTrans.draw(false, cTrans::TopologyTriangleStrip, 4, start);
    mTrans.addReserved(1, 2, 3);
    // The first word of a record is its command type. Overwriting it in the newest item gives a
    // command the renderer does not know, and the white quad recorded after it shows that
    // submission carries on.
    const_cast<u32&>(*static_cast<const u32*>(mTrans.getRecord(mTrans.getItems()[mTrans.getTagNum() - 1]))) =
        99;
    flat({6, 0, 8, 4}, kWhite);
    const sRender::SubmitStats& stats = submit();
    // Skipped are the quad with pass bits 1 and the draw without shaders; green, blue and white
    // are drawn. Columns 0 and 1 therefore keep the cleared 0.
    EXPECT_EQ(stats.mSkippedDraws, 2u);
    EXPECT_EQ(stats.mDraws, 3u);
    const std::vector<u32> shown = pixels(*out);
    const u32 expected[4] = {0, submitTexel(kGreen), submitTexel(kBlue), submitTexel(kWhite)};
    for (u32 x = 0; x < 8; ++x)
        EXPECT_EQ(shown[x], expected[x / 2]) << x;

    begin();
    mTrans.setRenderTarget(out, nullptr, 0, 0, 0, -1, -1);
    mTrans.addClear(nullptr, cTrans::ClearColour, kRed, 1.0f, 0);
    // The change arrives after the red clear was recorded. The texel still has its 0 from the
    // previous submission, so a red one would mean that the list was run.
    mpRender->changeDisplayMode(false, 800, 600, true);
    submit();
    EXPECT_EQ(pixels(*out)[0], 0u) << "a pending change submits nothing";
    resetAndBegin();
}

TEST_F(Submit, oneVertexShaderDrawsWithEveryDeclarationItMeets) {
    // Five layouts of the same three inputs.
    using W = VD;
    const u32 p = VD::SemanticPosition, c = VD::SemanticColor, t = VD::SemanticTexCoord;
    // Each list ends with a zero word, and its second argument is the element's byte offset. The
    // lists differ in the order of position, colour and texture coordinate, and the last one also
    // has a four-component position, which moves the others back by 4 bytes.
    const u32 lists[5][5] = {
        {W::makeWord(0, 0, 3, p, 0), W::makeWord(0, 12, 19, c, 0), W::makeWord(0, 16, 2, t, 0), 0},
        {W::makeWord(0, 0, 19, c, 0), W::makeWord(0, 4, 3, p, 0), W::makeWord(0, 16, 2, t, 0), 0},
        {W::makeWord(0, 0, 2, t, 0), W::makeWord(0, 8, 19, c, 0), W::makeWord(0, 12, 3, p, 0), 0},
        {W::makeWord(0, 0, 3, p, 0), W::makeWord(0, 12, 2, t, 0), W::makeWord(0, 20, 19, c, 0), 0},
        {W::makeWord(0, 0, 4, p, 0), W::makeWord(0, 16, 19, c, 0), W::makeWord(0, 20, 2, t, 0), 0}};
    const u32 colours[5] = {kRed, kGreen, kBlue, kWhite, 0xFF808080};
    cTrans::Texture* out = target(10, 2);
    mTrans.setRenderTarget(out, nullptr, 0, 0, 0, -1, -1);
    mTrans.setViewport({0, 0, 10, 2});
    mTrans.setTechnique(tCvScreenClear, 0);
    mTrans.getBlock().mDrawState = kSubmitNoDepth;
    for (u32 k = 0; k < 5; ++k) {
        cTrans::VertexDecl* decl = mpRender->getVertexDecl(lists[k]);
        mElements.push_back(decl);
        mTrans.setVertexDecl(decl);
        u32 start = 0;
        void* v = mTrans.allocVertices(4, start);
        ASSERT_NE(v, nullptr);
        // Columns 2k and 2k + 1 of the ten.
        const f32 left = -1.0f + 0.4f * f32(k), right = left + 0.4f;
        const f32 corners[4][2] = {{left, 1}, {left, -1}, {right, 1}, {right, -1}};
        const u32 colour = colours[k];
        // The colour element packs 0xAARRGGBB; given blue first, its bytes read as red, green, blue.
        const ZeVector4 rgba(f32(colour & 0xFF) / 255.0f, f32((colour >> 8) & 0xFF) / 255.0f,
                             f32((colour >> 16) & 0xFF) / 255.0f, 1.0f);
        for (u32 i = 0; i < 4; ++i) {
            for (u32 e = 0; e < 3; ++e) {
                // The elements come in a different order in each list, so the value is chosen by
                // the element's semantic and not by its position.
                const u32 semantic = VD::wordSemantic(lists[k][e]);
                const ZeVector4 value = semantic == p   ? ZeVector4(corners[i][0], corners[i][1], 0.0f, 1.0f)
                                        : semantic == c ? rgba
                                                        : ZeVector4();
                VD::writeElement(value, *decl, v, i, e);
            }
        }
        mTrans.draw(false, cTrans::TopologyTriangleStrip, 4, start);
    }
    const sRender::SubmitStats& stats = submit();
    EXPECT_EQ(stats.mShaderSets, 1u) << "only the declaration changes";
    // Each declaration needs its own input layout for the same vertex shader, so five layouts are
    // set while the shaders are set once.
    EXPECT_EQ(stats.mLayouts, 5u);
    const std::vector<u32> shown = pixels(*out);
    for (u32 k = 0; k < 5; ++k)
        EXPECT_EQ(shown[k * 2], submitTexel(colours[k])) << k;
}

TEST_F(Submit, theScreenReductionRecordsItsPassesAndTargets) {
    // The half-size texture is checked after a reset with this detail level. The test never
    // submits; it inspects the commands that reduceScreen() leaves in the context.
    mpRender->setEffectDetail(0);
    resetAndBegin();
    ASSERT_NE(mpRender->getReductionScreenTexture(), nullptr);
    using C = cTrans::Command;
    auto types = [&] {
        std::vector<u32> out;
        // The first word of each record is its command type, so this lists the commands in
        // recorded order.
        for (u32 i = 0; i < mTrans.getTagNum(); ++i)
            out.push_back(*static_cast<const u32*>(mTrans.getRecord(mTrans.getItems()[i])));
        return out;
    };
    auto targetAt = [&](u32 item) -> const cTrans::TargetRecord& {
        return *static_cast<const cTrans::TargetRecord*>(mTrans.getRecord(mTrans.getItems()[item]));
    };
    // The scene kind is a four-bit field at bits 13 to 16 of the block's flags, so it is cleared
    // before another kind is put in.
    constexpr u32 kSceneKind = 0xFu << 13;
    // A scene of kind 1 also resolves its depth, and returns to the screen without multisampling.
    mTrans.getBlock().mFlags = (mTrans.getBlock().mFlags & ~kSceneKind) | 1u << 13;
    mpRender->reduceScreen(mTrans);
    // Two resolves come first, one of them for the depth. The eighth command, item 7, binds the
    // half-size target that later draws go to.
    EXPECT_EQ(types(), (std::vector<u32>{C::CommandResolve, C::CommandResolve, C::CommandRenderTarget,
                                         C::CommandClear, C::CommandDraw, C::CommandRenderTarget,
                                         C::CommandDraw, C::CommandRenderTarget}));
    const cTrans::TargetRecord& half = targetAt(7);
    EXPECT_EQ(half.mHalfSize, 1u);
    EXPECT_EQ(half.mWidth, mpRender->getReductionScreenTexture()->getWidth());
    mpRender->setMSAA(2);
    mpRender->restoreScreenTarget(mTrans);
    // Item 8 is the target that restoreScreenTarget() added. Its sample count is 1 although choice
    // 2 is set, because this scene is of kind 1.
    EXPECT_EQ(targetAt(8).mSampleCount, 1u);

    // Other scenes take the sample count of the anti-aliasing choice on the way back.
    for (const auto& [choice, samples] : {std::pair{1u, 2u}, {2u, 4u}, {3u, 8u}}) {
        if (!mpRender->isMSAASupported(choice))
            continue;
        mpRender->setMSAA(choice);
        begin();
        mTrans.getBlock().mFlags &= ~kSceneKind;
        mpRender->reduceScreen(mTrans);
        EXPECT_EQ(types().size(), 7u) << "one resolve";
        mpRender->restoreScreenTarget(mTrans);
        // Without the depth resolve there are seven commands, items 0 to 6, so the restored target
        // is item 7 here and not item 8.
        const cTrans::TargetRecord& back = targetAt(7);
        EXPECT_EQ(back.mViewNum, 0u) << choice;
        EXPECT_EQ(back.mSampleCount, samples) << choice;
    }
    // Both settings are put back and applied, since the loop changed the anti-aliasing choice
    // without a reset and would otherwise leave that change pending.
    mpRender->setMSAA(0);
    mpRender->setEffectDetail(1);
    resetAndBegin();
}

}  // namespace
