// The capture on the Direct3D 9 device: samples read back from the back buffer or the scene texture, the
// tiles and offsets of enlarged captures, the channel rules of each source format and the written frames.
#include "sCapture.h"
#include "../../render_d3d10/RenderTestCamera.h"
#include "RenderTestDevice.h"
#include "ZeRandom.h"
#include "ZeTestFolder.h"
#include "sMain.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace {

class CaptureMain : public sMain {};

/// A rectangle of a colour (0xAARRGGBB).
struct Fill {
    // Direct3D rectangles leave out their right and bottom edge, so {5, 100, 6, 101} is a single
    // pixel.
    D3DRECT mRect;
    u32 mColour;
};

/// A windowed renderer with its frame surfaces, a camera and a main system; captures of the back buffer go
/// to the test's folder.
class Capture9 : public RenderTest {
protected:
    // The numbers setTarget expects: the back buffer, or the scene texture that screen() reaches
    // through the renderer.
    static constexpr u32 kBackBuffer = 0, kScreen = 4;

    void SetUp() override {
        RenderTest::SetUp();
        share();
        // The size is taken from the renderer, so it can only be read once share() has run; loops
        // and expected file sizes below are built on it.
        mW = u32(mpRender->getBackBufferSize().w);
        mH = u32(mpRender->getBackBufferSize().h);
        mpMain = std::make_unique<CaptureMain>();
        mpCapture = new sCapture();
        mpCapture->setFilePath(mFolder.path().string().c_str());
        mpCapture->setFormat(sCapture::FormatBmp);
        mpCapture->setTarget(kBackBuffer);
    }
    // Undoes SetUp in reverse: the capture goes first, then the main system, and the base class's
    // part last.
    void TearDown() override {
        delete mpCapture;
        mpMain.reset();
        RenderTest::TearDown();
    }
    /// Clears `surface` black and then each rectangle in its colour; releases the surface.
    void paint(IDirect3DSurface9* surface, const std::vector<Fill>& fills) {
        ASSERT_EQ(device()->SetRenderTarget(0, surface), D3D_OK);
        device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        for (const Fill& fill : fills)
            device()->Clear(1, &fill.mRect, D3DCLEAR_TARGET, fill.mColour, 1.0f, 0);
        // Puts the back buffer back as the target before the surface is released, so that later
        // drawing does not go on into the painted surface.
        device()->SetRenderTarget(0, mpRender->getBackBufferSurface());
        surface->Release();
    }
    IDirect3DSurface9* backBuffer() {
        IDirect3DSurface9* surface = mpRender->getBackBufferSurface();
        // paint and pixels release the surface they are given. The extra reference pays for that;
        // without it they would use up the renderer's own.
        surface->AddRef();
        return surface;
    }
    IDirect3DSurface9* screen() {
        IDirect3DSurface9* surface = nullptr;
        // GetSurfaceLevel already adds a reference, so unlike backBuffer this needs no AddRef.
        static_cast<IDirect3DTexture9*>(mpRender->getScreenTexture()->getView())
            ->GetSurfaceLevel(0, &surface);
        return surface;
    }
    /// The surface's pixels as 0xAARRGGBB words, rows from the top.
    std::vector<u32> pixels(IDirect3DSurface9* surface) {
        // Starts as zeros and stays so if the copy or the lock fails, which then shows up as a
        // difference in the caller.
        std::vector<u32> out(mW * mH);
        IDirect3DSurface9* copy = nullptr;
        EXPECT_EQ(
            device()->CreateOffscreenPlainSurface(mW, mH, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr),
            D3D_OK);
        D3DLOCKED_RECT locked = {};
        // A default-pool render target cannot be locked here directly, so its data is first copied
        // to system memory. GetRenderTargetData needs the same size and format on both sides,
        // which ties this helper to A8R8G8B8 surfaces of mW x mH.
        if (copy && device()->GetRenderTargetData(surface, copy) == D3D_OK &&
            copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
            // Row by row, because the locked pitch can be wider than mW * 4 while the result is
            // packed.
            for (u32 y = 0; y < mH; ++y)
                std::memcpy(&out[y * mW], static_cast<const u8*>(locked.pBits) + y * locked.Pitch, mW * 4);
            copy->UnlockRect();
        }
        if (copy)
            copy->Release();
        surface->Release();
        return out;
    }
    /// The capture's moves until it stops, `before` called ahead of each with the sample counter; the
    /// number of moves.
    u32 run(const std::function<void(s32)>& before = {}) {
        u32 calls = 0;
        // The limit of 100 moves keeps a capture that never ends from hanging the test.
        while (mpCapture->isCapturing() && calls < 100) {
            if (before)
                before(mpCapture->getSampleCounter());
            mpCapture->move();
            ++calls;
        }
        return calls;
    }
    std::string file(u32 frameNo, const char* extension) const {
        char name[64];
        // Four digits for the capture's file number and five for the frame: file number 1, frame 0
        // as a BMP gives capture0001-00000.bmp.
        std::snprintf(name, sizeof(name), "capture%04u-%05u.%s", mpCapture->getFileNo(), frameNo, extension);
        return mFolder.file(name);
    }
    /// Pixel (x, y) of a 24-bit BMP of `w` x `h` as 0xRRGGBB.
    static u32 bmpPixel(const std::vector<u8>& bmp, u32 w, u32 h, u32 x, u32 y) {
        // BMP rows are padded to a multiple of 4 bytes: 5 pixels are 15 bytes and take 16.
        const u32 rowBytes = (w * 3 + 3) & ~3u;
        // Skips the 54 header bytes and counts rows from the bottom, since a BMP stores its last
        // row first. The three bytes of a pixel are blue, green and red.
        const u8* p = bmp.data() + 54 + (h - 1 - y) * rowBytes + x * 3;
        return u32(p[2]) << 16 | u32(p[1]) << 8 | p[0];
    }

    u32 mW = 0, mH = 0;
    TestCamera mCamera;
    std::unique_ptr<CaptureMain> mpMain;
    sCapture* mpCapture = nullptr;
};

TEST_F(Capture9, twoByTwoTilesTakeOneSamplePerPixelOfTwiceTheSize) {
    mpCapture->setScaling(3);
    mpCapture->setCaptureFrame(1);
    ASSERT_TRUE(mpCapture->start());
    ASSERT_EQ(mpCapture->getSampleNum(), 4);
    // One colour per sample, so each pixel of the enlarged frame tells which sample it came from.
    const u32 colours[4] = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0};
    const f32 offsets[4][2] = {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 0.5f}};
    u32 calls = 0;
    while (mpCapture->isCapturing() && calls < 20) {
        // Read before move, which advances it. The 8 calls run from -2 to 5: two before the first
        // sample, four that set offsets, and two more until the last samples are read back.
        const s32 n = mpCapture->getSampleCounter();
        // Sample n - 2 is read back at n: the picture drawn with its offsets.
        if (n >= 2)
            paint(backBuffer(), {{{0, 0, s32(mW), s32(mH)}, colours[(n - 2) % 4]}});
        mpCapture->move();
        ++calls;
        // Offsets are set while the counter is 0 to 3, two moves before the matching picture is
        // collected.
        if (n >= 0 && n < 4) {
            EXPECT_EQ(mCamera.mAAOffsetX, offsets[n][0]) << n;
            EXPECT_EQ(mCamera.mAAOffsetY, offsets[n][1]) << n;
        }
        EXPECT_EQ(mpCapture->isCapturing(), n + 1 < 6) << "the capture ends when n reaches 6";
    }
    EXPECT_EQ(calls, 8u);
    const std::vector<u8> bmp = readTestFile(file(0, "bmp"));
    const u32 w = 2 * mW, h = 2 * mH;
    ASSERT_EQ(bmp.size(), 54 + ((w * 3 + 3) & ~3u) * h);
    for (u32 y = 0; y < h; ++y) {
        // Samples interleave instead of forming four separate quarters: pixel (1, 0) comes from
        // sample 1 and (0, 1) from sample 2, matching their half-pixel offsets. The mask removes
        // alpha, which a 24-bit BMP does not store.
        for (u32 x = 0; x < w; ++x)
            ASSERT_EQ(bmpPixel(bmp, w, h, x, y), colours[x % 2 + 2 * (y % 2)] & 0xFFFFFF) << x << "," << y;
    }
}

TEST_F(Capture9, antiAliasedSamplesJitterInTheirCellsByTheEnginesGenerator) {
    mpCapture->setAntiAliasing(4);
    mpCapture->setCaptureFrame(1);
    ASSERT_TRUE(mpCapture->start());
    ASSERT_EQ(mpCapture->getSampleNum(), 4);
    // The lead-in moves are done before seeding, so that numbers they might draw cannot shift the
    // sequence compared below.
    while (mpCapture->getSampleCounter() < 0)
        mpCapture->move();
    gZeRandom.seed(1234);
    // A second generator with the same seed foretells the draws. The capture must take exactly two
    // per sample, x before y, or the later samples no longer match.
    ZeRandom expected(1234);
    for (u32 n = 0; n < 4; ++n) {
        mpCapture->move();
        // Dividing by 2 to the power 32 brings the 32-bit draw to the range from 0 to 1; this is
        // done in double precision and rounded to float once, as the offsets are compared exactly.
        const f32 r1 = f32(f64(expected.next()) * (1.0 / 4294967296.0));
        const f32 r2 = f32(f64(expected.next()) * (1.0 / 4294967296.0));
        // The pixel is split into 2 x 2 cells and the sample falls at random inside its own.
        // Sample 3 has column 1 and row 1, so both its offsets lie between 0.5 and 1.
        EXPECT_EQ(mCamera.mAAOffsetX, (f32(n % 2) + r1) / 2.0f) << n;
        EXPECT_EQ(mCamera.mAAOffsetY, (f32(n / 2) + r2) / 2.0f) << n;
    }
}

TEST_F(Capture9, aBmpOfAStillBackBufferEqualsItPixelForPixel) {
    // Later rectangles cover earlier ones where they overlap, and the single white pixel would
    // reveal a shift by one or a flipped row order.
    const std::vector<Fill> picture = {{{0, 0, 40, 30}, 0xFFFF0000},
                                       {{20, 10, 100, 90}, 0xFF00FF80},
                                       {{90, 50, s32(mW), s32(mH)}, 0xFF123456},
                                       {{5, 100, 6, 101}, 0xFFFFFFFF}};
    paint(backBuffer(), picture);
    // Taken before the capture starts, as the reference. Nothing is painted afterwards, so
    // whichever move reads the back buffer finds the same picture.
    const std::vector<u32> shown = pixels(backBuffer());
    ASSERT_TRUE(mpCapture->start());
    run();
    const std::vector<u8> bmp = readTestFile(file(0, "bmp"));
    ASSERT_EQ(bmp.size(), 54 + ((mW * 3 + 3) & ~3u) * mH);
    for (u32 y = 0; y < mH; ++y) {
        for (u32 x = 0; x < mW; ++x)
            ASSERT_EQ(bmpPixel(bmp, mW, mH, x, y), shown[y * mW + x] & 0xFFFFFF) << x << "," << y;
    }
}

TEST_F(Capture9, sceneTextureFormatsAddTheirChannelsByTheirRules) {
    // One texel repeated over the scene texture of each HDR mode; the TGA frame's first pixel (B, G, R, A).
    auto half = [](u16 bits) { return std::vector<u8>{u8(bits), u8(bits >> 8)}; };
    struct Case {
        const char* mName;
        u32 mHdr;
        D3DFORMAT mFormat;
        std::vector<u8> mTexel;
        u8 mExpected[4];
    };
    std::vector<u8> halves;
    // Channels in the order red, green, blue, alpha. Red 1.5 is clamped to 255, green -0.5 counts
    // by its magnitude, and 0.25 * 255 = 63.75 is cut to 63.
    for (u16 bits : {0x3E00, 0xB800, 0x3400, 0x3C00}) {  // 1.5, -0.5, 0.25, 1.0
        const std::vector<u8> b = half(bits);
        halves.insert(halves.end(), b.begin(), b.end());
    }
    // Red full, green 512, blue 0 and alpha 3 of 3. Green gives 512 * 255 / 1023 = 127.6, cut to
    // 127; merely dropping two bits would give 128.
    const u32 tenBits = 1023u | 512u << 10 | 0u << 20 | 3u << 30;
    const Case cases[] = {
        {"A8R8G8B8", 0, D3DFMT_A8R8G8B8, {0x10, 0x20, 0x30, 0x40}, {0x10, 0x20, 0x30, 0x40}},
        {"A2B10G10R10",
         1,
         D3DFMT_A2B10G10R10,
         {u8(tenBits), u8(tenBits >> 8), u8(tenBits >> 16), u8(tenBits >> 24)},
         {0, 127, 255, 255}},
        {"A16B16G16R16F", 3, D3DFMT_A16B16G16R16F, halves, {63, 127, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        mpRender->setHDRLevel(c.mHdr);
        // The reset makes the scene texture again for the new level, so the texture may only be
        // looked up after it.
        reset();
        ASSERT_NE(mpRender->getScreenTexture(), nullptr);
        ASSERT_EQ(mpRender->getScreenTexture()->getFormat(), u32(c.mFormat));
        IDirect3DTexture9* source = nullptr;
        // UpdateTexture copies from system memory to the default pool and needs the same format on
        // both sides, so the source is created in the format just checked.
        ASSERT_EQ(device()->CreateTexture(mW, mH, 1, 0, c.mFormat, D3DPOOL_SYSTEMMEM, &source, nullptr),
                  D3D_OK);
        D3DLOCKED_RECT locked = {};
        ASSERT_EQ(source->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (u32 y = 0; y < mH; ++y) {
            for (u32 x = 0; x < mW; ++x)
                std::memcpy(static_cast<u8*>(locked.pBits) + y * locked.Pitch + x * c.mTexel.size(),
                            c.mTexel.data(), c.mTexel.size());
        }
        source->UnlockRect(0);
        EXPECT_EQ(device()->UpdateTexture(
                      source, static_cast<IDirect3DTexture9*>(mpRender->getScreenTexture()->getView())),
                  D3D_OK);
        source->Release();
        mpCapture->setTarget(kScreen);
        mpCapture->setFormat(sCapture::FormatTga);
        ASSERT_TRUE(mpCapture->start());
        run();
        const std::vector<u8> tga = readTestFile(file(0, "tga"));
        // An 18-byte header and then 4 bytes for each pixel. The whole texture repeats one texel,
        // so the first pixel is enough whatever the row order.
        ASSERT_EQ(tga.size(), 18 + mW * 4 * mH);
        for (u32 k = 0; k < 4; ++k)
            EXPECT_EQ(tga[18 + k], c.mExpected[k]) << k;
    }
}

TEST_F(Capture9, tenBitAndEightBitScenesGiveTheSameFrame) {
    const std::vector<Fill> picture = {
        {{0, 0, 50, 50}, 0xFF336699}, {{30, 20, 120, 110}, 0xFFC08040}, {{100, 0, s32(mW), 40}, 0xFF0A0B0C}};
    std::vector<u8> frames[2];
    // The HDR level also serves as the index into frames. The format is still the BMP chosen in
    // SetUp.
    for (u32 hdr : {0u, 1u}) {
        mpRender->setHDRLevel(hdr);
        reset();
        paint(screen(), picture);
        mpCapture->setTarget(kScreen);
        ASSERT_TRUE(mpCapture->start());
        run();
        frames[hdr] = readTestFile(file(0, "bmp"));
    }
    ASSERT_EQ(frames[0].size(), 54 + ((mW * 3 + 3) & ~3u) * mH);
    ASSERT_EQ(frames[1].size(), frames[0].size());
    // Starts behind the header and allows a difference of 1, because ten bits do not hit each
    // 8-bit value exactly: 102 is stored as 409 of 1023, which returns as 101.95 and is cut to
    // 101.
    for (size_t i = 54; i < frames[0].size(); ++i)
        ASSERT_LE(std::abs(s32(frames[0][i]) - s32(frames[1][i])), 1) << i;
    // Pixel (10, 10) lies in the first rectangle only, which proves that the frames hold the
    // picture and are not merely equal.
    EXPECT_EQ(bmpPixel(frames[0], mW, mH, 10, 10), 0x336699u);
}

}  // namespace
