/*
 * Runs the frame capture on a rendered pattern and checks what it leaves on disk and in the game's
 * state. The Capture fixture places a PatternUnit in the scene, and run() alternates one rendered
 * frame with one move() of the capture until the capture stops. Pixel tests compare the files,
 * read back as bytes, with the picture from still() or with another capture of the same scene. A
 * start in the AVI format opens a dialog and returns only once it is answered, so a DialogAnswer
 * must exist before that start() call.
 */
#include "sCapture.h"
#include "RenderFrameTest.h"
#include "ZeFile.h"
#include "ZeFullHeap.h"
#include "sMain.h"

#include <vfw.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

using namespace frametest;

namespace {

class CaptureMain : public sMain {};

/// A unit that fills the screen texture with 4 x 4 blocks of colours of their own every 8 pixels: few enough
/// quads for one context's share of the frame's buffers with eight job threads.
class PatternUnit : public cUnit {
public:
    void draw(cTrans* trans) override {
        sRender& render = *sRender::spInstance;
        trans->setRenderTarget(render.getScreenTexture(), nullptr, 0, 0, 0, -1, -1);
        trans->setTechnique(tCvScreenClear, 0);
        const f32 unit[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        const s32 w = render.getBackBufferSize().w, h = render.getBackBufferSize().h;
        for (s32 y = 0; y < h; y += 8) {
            for (s32 x = 0; x < w; x += 8) {
                // Each channel mixes x and y differently, so a flipped, shifted or channel-swapped
                // capture would not match. At x = 8, y = 0 the colour is 0xFF386808 (56, 104, 8).
                // Sums above 255 spill into the next byte up, which only mixes the colours
                // further; the alpha bits are already set and stay 0xFF.
                const u32 colour = 0xFF000000 | u32(x * 7 + y * 3) << 16 | u32(x * 13) << 8 | u32(y * 5 + x);
                render.drawQuad(*trans, {x, y, x + 4, y + 4}, unit, 1.0f, 1.0f, colour, -0.5f, -0.5f,
                                kNoDepth);
            }
        }
    }
};

// A file that can't be opened gives an empty vector and no error, so the size has to be checked
// before bytes are read by offset.
std::vector<u8> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), {});
}

// Copies the value out because header fields can sit at unaligned offsets, such as the u32 at
// offset 2 of a BMP. The whole value must lie inside `bytes`.
template <class T>
T at(const std::vector<u8>& bytes, size_t offset) {
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

/// Presses a button of the compressor dialog once it shows, from a thread of its own.
class DialogAnswer {
public:
    explicit DialogAnswer(int button)
        : mThread([this, button] {
              // Looks every 20 ms, at most 1000 times, so for about 20 seconds. If no dialog
              // shows, the thread ends with mPressed still false.
              for (int waited = 0; waited < 20000 && !mStop; waited += 20) {
                  HWND dialog = nullptr;
                  EnumWindows(
                      [](HWND window, LPARAM found) {
                          DWORD process = 0;
                          GetWindowThreadProcessId(window, &process);
                          char name[16] = {};
                          GetClassNameA(window, name, sizeof(name));
                          // EnumWindows visits the top-level windows of the whole desktop, so the
                          // process id keeps out dialogs of other programs. "#32770" is the window
                          // class Windows gives its standard dialogs.
                          if (process == GetCurrentProcessId() && std::strcmp(name, "#32770") == 0 &&
                              IsWindowVisible(window)) {
                              *reinterpret_cast<HWND*>(found) = window;
                              return FALSE;
                          }
                          return TRUE;
                      },
                      LPARAM(&dialog));
                  if (dialog) {
                      // Marked before the press: the dialog may close, and its caller check the mark,
                      // before this thread runs again.
                      mPressed = true;
                      // This is the message a real click sends: the button's id in the low word
                      // and BN_CLICKED in the high word. Posting returns at once, so this thread
                      // never waits for the dialog to handle it.
                      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                                   LPARAM(GetDlgItem(dialog, button)));
                      return;
                  }
                  Sleep(20);
              }
          }) {}
    // Ends the polling if no dialog came, then waits for the thread, usually no longer than one 20
    // ms sleep. Destroying a std::thread that is still joinable would terminate the program.
    ~DialogAnswer() {
        mStop = true;
        mThread.join();
    }
    std::atomic<bool> mStop = false;
    std::atomic<bool> mPressed = false;

private:
    // Declared last so that both flags are initialised before the thread that uses them starts.
    std::thread mThread;
};

/// A 322-pixel wide screen: 966 bytes of pixels in each 24-bit row.
class Capture : public Frame {
protected:
    // Takes effect only because it is set before SetUp() runs. 966 is not a multiple of 4, so a
    // BMP row needs two padding bytes and takes 968.
    Capture() { mWidth = 322; }
    void SetUp() override {
        Frame::SetUp();
        mpRender->changeDisplayMode(false, mWidth, mHeight, true);
        reset();
        mpCamera->getViewport(0).mRegion = {0, 0, mWidth, mHeight};
        mpMain = std::make_unique<CaptureMain>();
        mpCapture = new sCapture();
        mpCapture->setFilePath(mFolder.path().string().c_str());
        mpCapture->setFormat(sCapture::FormatBmp);
        place(new PatternUnit());
    }
    // Takes SetUp() back in reverse: the capture goes before the sMain object, and both before the
    // base fixture. The wait comes first, ahead of any deletion.
    void TearDown() override {
        mpRender->waitRender();
        delete mpCapture;
        mpMain.reset();
        Frame::TearDown();
    }
    /// Game frames with the capture's move after each frame end, until it stops; the frames the game may
    /// advance during the capture (not paused after the move).
    u32 run(u32& calls) {
        u32 advanced = 0;
        calls = 0;
        // The limit keeps a capture that never stops from hanging the test.
        while (mpCapture->isCapturing() && calls < 1000) {
            frame();
            mpCapture->move();
            ++calls;
            // Counted after the move, because the move decides whether the game is paused for the
            // next frame. The move that ends the capture is left out: isCapturing() is false by
            // then, even if the pause has been lifted.
            advanced += mpCapture->isCapturing() && !mpMain->isPause() ? 1 : 0;
        }
        return advanced;
    }
    // The name the capture is expected to choose: file(0, 3, "bmp") ends in capture0000-00003.bmp.
    std::string file(u32 fileNo, u32 frameNo, const char* extension) const {
        char name[64];
        std::snprintf(name, sizeof(name), "capture%04u-%05u.%s", fileNo, frameNo, extension);
        return mFolder.file(name);
    }
    /// The back buffer of the still scene as 0xAABBGGRR words, rows from the top; the pattern must show in
    /// it, or a black capture would equal it.
    std::vector<u32> still() {
        frame();
        frame();
        const std::vector<u8> bytes = shownFrame();
        std::vector<u32> out(bytes.size() / 4);
        std::memcpy(out.data(), bytes.data(), out.size() * 4);
        const auto coloured =
            std::count_if(out.begin(), out.end(), [](u32 p) { return (p & 0xFFFFFF) != 0; });
        // The pattern covers 4 x 4 of every 8 x 8 pixels, about a quarter of the screen. Asking
        // for more than an eighth leaves room for blocks that are black themselves, like the one
        // at 0, 0.
        EXPECT_GT(coloured * 8, std::ptrdiff_t(out.size())) << "the pattern on the screen";
        return out;
    }

    std::unique_ptr<CaptureMain> mpMain;
    sCapture* mpCapture = nullptr;
};

TEST_F(Capture, samplesFramesAndTheGameAdvanceFollowTheSettings) {
    mpCapture->setAntiAliasing(4);
    mpCapture->setMotionBlur(2);
    mpCapture->setCaptureFrame(3);
    mpMain->setPause(false);
    ASSERT_TRUE(mpCapture->start());
    // Samples multiply: 4 for anti-aliasing times 2 for motion blur.
    EXPECT_EQ(mpCapture->getSampleNum(), 8);
    EXPECT_TRUE(mpMain->isPause());
    EXPECT_TRUE(mpMain->isFrameWait());
    u32 calls = 0;
    EXPECT_EQ(run(calls), 3u);
    // Three frames of 8 samples take 24 moves; the other four calls are moves that add no sample.
    EXPECT_EQ(calls, 28u);
    for (u32 frame = 0; frame < 3; ++frame)
        EXPECT_TRUE(std::filesystem::exists(file(0, frame, "bmp"))) << frame;
    EXPECT_FALSE(std::filesystem::exists(file(0, 3, "bmp")));
    EXPECT_FALSE(mpMain->isPause()) << "the game's pause as it was";
    EXPECT_FALSE(mpMain->isFrameWait());
    // The camera's sample offset must be back at zero, or the game would go on drawing shifted.
    EXPECT_EQ(cRenderCamera::spInstance->mAAOffsetX, 0.0f);
}

TEST_F(Capture, bmpAndTgaFramesEqualTheBackBufferWithTheirHeaders) {
    ZeFile::createDirectory((std::string(mpResource->getResourcePath()) + "\\").c_str());
    const std::vector<u32> picture = still();
    const u32 w = u32(mpRender->getBackBufferSize().w), h = u32(mpRender->getBackBufferSize().h);
    for (bool temp : {false, true}) {
        for (u32 format : {u32(sCapture::FormatBmp), u32(sCapture::FormatTga)}) {
            SCOPED_TRACE(format);
            SCOPED_TRACE(temp);
            mpCapture->setFormat(format);
            mpCapture->setUseTempFile(temp);
            ASSERT_TRUE(mpCapture->start());
            u32 calls = 0;
            run(calls);
            // The fixed row size of 968 below holds only for this width: 322 x 3 = 966, rounded up
            // to a multiple of 4. TGA rows have no padding and take 322 x 4 = 1288 bytes.
            EXPECT_EQ(w, 322u);
            const bool isTga = format == sCapture::FormatTga;
            // All four runs write to one folder, so the number comes from the capture and is not
            // assumed to be 0.
            const std::vector<u8> bytes = readFile(file(mpCapture->getFileNo(), 0, isTga ? "tga" : "bmp"));
            const u32 rowBytes = isTga ? w * 4 : 968;
            const u32 header = isTga ? 18 : 54;
            ASSERT_EQ(bytes.size(), header + rowBytes * h);
            if (isTga) {
                // Image type 2 is uncompressed true colour; there is no id field and no colour
                // map, and the origin is 0, 0.
                const u8 fields[] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
                EXPECT_EQ(std::memcmp(bytes.data(), fields, sizeof(fields)), 0);
                EXPECT_EQ(at<u16>(bytes, 12), w);
                EXPECT_EQ(at<u16>(bytes, 14), h);
                EXPECT_EQ(bytes[16], 32);
                // A zero descriptor puts the origin at the bottom left, so TGA rows run upwards
                // just like those of the BMP.
                EXPECT_EQ(bytes[17], 0);
            } else {
                EXPECT_EQ(bytes[0], 'B');
                EXPECT_EQ(bytes[1], 'M');
                EXPECT_EQ(at<u32>(bytes, 2), 54 + rowBytes * h);
                EXPECT_EQ(at<u32>(bytes, 6), 0u);
                EXPECT_EQ(at<u32>(bytes, 10), 54u);
                EXPECT_EQ(at<u32>(bytes, 14), 40u);
                EXPECT_EQ(at<s32>(bytes, 18), s32(w));
                // A positive height in a BMP means the bottom row is stored first.
                EXPECT_EQ(at<s32>(bytes, 22), s32(h));
                EXPECT_EQ(at<u16>(bytes, 26), 1);
                EXPECT_EQ(at<u16>(bytes, 28), 24);
                // Six fields from the compression mode on are zero; for uncompressed pixels the
                // image size may be zero too.
                for (u32 offset = 30; offset < 54; offset += 4)
                    EXPECT_EQ(at<u32>(bytes, offset), 0u) << offset;
            }
            for (u32 y = 0; y < h; ++y) {
                // The picture starts at the top and the file at the bottom, so picture row 0 is
                // the last row of the file.
                const u8* row = bytes.data() + header + (h - 1 - y) * rowBytes;
                for (u32 x = 0; x < w; ++x) {
                    const u32 texel = picture[y * w + x];
                    const u8* p = row + x * (isTga ? 4 : 3);
                    // Files store blue, green, red, while the picture has red in its lowest byte,
                    // so the order is turned round here. Row padding and the TGA's alpha byte are
                    // not compared.
                    const u32 rgb = u32(p[2]) | u32(p[1]) << 8 | u32(p[0]) << 16;
                    ASSERT_EQ(rgb, texel & 0xFFFFFF) << x << "," << y;
                }
            }
            EXPECT_FALSE(
                ZeFile::exists((std::string(mpResource->getResourcePath()) + "\\acctemp.bin").c_str()));
        }
    }
}

TEST_F(Capture, halfSizeFramesAverageTheirSourcePixels) {
    const std::vector<u32> picture = still();
    const u32 w = u32(mpRender->getBackBufferSize().w), h = u32(mpRender->getBackBufferSize().h);
    mpCapture->setScaling(1);
    ASSERT_TRUE(mpCapture->start());
    EXPECT_EQ(mpCapture->getOutputWidth(), w / 2);
    EXPECT_EQ(mpCapture->getOutputHeight(), h / 2);
    u32 calls = 0;
    run(calls);
    const std::vector<u8> bytes = readFile(file(0, 0, "bmp"));
    // With w = 322, ow is 161 and a row holds 483 bytes, rounded up to 484.
    const u32 ow = w / 2, oh = h / 2, rowBytes = (ow * 3 + 3) & ~3u;
    ASSERT_EQ(bytes.size(), 54 + rowBytes * oh);
    for (u32 y = 0; y < oh; ++y) {
        for (u32 x = 0; x < ow; ++x) {
            for (u32 c = 0; c < 3; ++c) {
                u32 sum = 0;
                // k walks the 2 x 2 source block: k % 2 is the column and k / 2 the row. The
                // average is cut off, not rounded, so 10, 10, 10 and 13 give 43 / 4 = 10.
                for (u32 k = 0; k < 4; ++k)
                    sum += (picture[(2 * y + k / 2) * w + 2 * x + k % 2] >> (8 * c)) & 0xFF;
                ASSERT_EQ(bytes[54 + (oh - 1 - y) * rowBytes + x * 3 + 2 - c], sum / 4) << x << "," << y;
            }
        }
    }
}

TEST_F(Capture, superSamplingBiasesTheMipLevelsOnlyWhileItRuns) {
    mpCapture->setScaling(3);
    const auto bias = [&] { return mpShader->getParameterDesc(CvSamplerAlbedoMap).getMipLodBias(); };
    ASSERT_TRUE(mpCapture->start());
    EXPECT_EQ(mpCapture->getOutputWidth(), u32(mpRender->getBackBufferSize().w) * 2);
    EXPECT_EQ(mpCapture->getSampleNum(), 4);
    // Twice the width halves the step between pixels, which is one mip level: log2(1/2) = -1.
    EXPECT_EQ(bias(), -1.0f);
    mpCapture->stop();
    EXPECT_EQ(bias(), 0.0f);
}

TEST_F(Capture, refusedSettingsAndFailedOutputsLeaveTheGameAsItWas) {
    mpMain->setPause(false);
    struct Case {
        const char* mName;
        u32 mScaling, mAntiAliasing, mMotionBlur;
        std::string mPath;
        std::optional<ZeHeapSlot> mFullSlot = {};
        bool mUseTempFile = false;
    };
    const std::string folder = mFolder.path().string();
    // The first case adds 16 x 17 = 272 samples. The limit of 257 is where full channels still fit
    // 16 bits: 257 x 255 = 65535. At reduced size source pixels are added up as well, so 17
    // samples alone are enough to pass it.
    const Case cases[] = {
        {"sums past 257 values", 0, 16, 17, folder},
        {"quarter size sums past 257", 2, 17, 1, folder},
        {"missing folder", 0, 1, 1, mFolder.file("missing")},
        {"no room for the rows", 0, 1, 1, folder, ZeHeapSlot::Temp},
        {"no room for the sums' stream", 0, 1, 1, folder, ZeHeapSlot::Default},
        {"no room for the sums' file", 0, 1, 1, folder, ZeHeapSlot::Default, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        mpCapture->setScaling(c.mScaling);
        mpCapture->setAntiAliasing(c.mAntiAliasing);
        mpCapture->setMotionBlur(c.mMotionBlur);
        mpCapture->setFilePath(c.mPath.c_str());
        mpCapture->setUseTempFile(c.mUseTempFile);
        // The heap is full only during start(). It is released before stop() and the checks, which
        // may need memory themselves.
        std::optional<ZeFullHeap> full;
        if (c.mFullSlot)
            full.emplace(*c.mFullSlot);
        const bool isStarted = mpCapture->start();
        full.reset();
        // A failed start can leave the pause and frame wait set, so stop() has to run before they
        // are checked.
        if (!isStarted)
            mpCapture->stop();
        EXPECT_FALSE(isStarted);
        EXPECT_FALSE(mpCapture->isCapturing());
        EXPECT_FALSE(mpMain->isPause());
        EXPECT_FALSE(mpMain->isFrameWait());
    }
}

// The first round asks for zero frames, the second for a format number the capture doesn't know.
// Neither is refused by start(); the capture has to end by itself within a few moves.
TEST_F(Capture, noFramesOrAnUnknownFormatWriteNothing) {
    for (u32 c = 0; c < 2; ++c) {
        mpCapture->setCaptureFrame(c == 0 ? 0 : 1);
        mpCapture->setFormat(c == 0 ? u32(sCapture::FormatBmp) : 3);
        ASSERT_TRUE(mpCapture->start());
        u32 calls = 0;
        run(calls);
        EXPECT_LE(calls, 5u);
    }
    for (const auto& entry : std::filesystem::directory_iterator(mFolder.path()))
        EXPECT_NE(entry.path().extension(), ".bmp") << entry.path();
}

TEST_F(Capture, aFrameWithoutRoomForItsPictureIsSkipped) {
    mpCapture->setCaptureFrame(2);
    ASSERT_TRUE(mpCapture->start());
    // Two settling moves and one without a sample; the next move takes the sample that ends frame 0.
    while (mpCapture->getSampleCounter() < 2) {
        frame();
        mpCapture->move();
    }
    {
        // The heap is full for this one move only, so frame 1 finds room again.
        ZeFullHeap full(ZeHeapSlot::Temp);
        frame();
        mpCapture->move();
    }
    u32 calls = 0;
    run(calls);
    // The skipped frame keeps its number: the next picture is still 00001 and does not move up to
    // 00000.
    EXPECT_FALSE(std::filesystem::exists(file(0, 0, "bmp")));
    EXPECT_TRUE(std::filesystem::exists(file(0, 1, "bmp")));
}

TEST_F(Capture, aviFramesReadBackAndEqualTheBmpOfTheSameSettings) {
    still();
    const u32 w = u32(mpRender->getBackBufferSize().w), h = u32(mpRender->getBackBufferSize().h);
    mpCapture->setCaptureFrame(2);
    ASSERT_TRUE(mpCapture->start());
    u32 calls = 0;
    run(calls);
    const std::vector<u8> bmp = readFile(file(0, 0, "bmp"));

    // Takes the first AVI name, so the capture has to go on to number 1.
    std::ofstream(mFolder.file("capture0000.avi")) << "taken";
    mpCapture->setFormat(sCapture::FormatAvi);
    {
        DialogAnswer answer(IDOK);
        ASSERT_TRUE(mpCapture->start());
        // Shows that start() really opened the dialog and did not succeed without it.
        EXPECT_TRUE(answer.mPressed);
    }
    EXPECT_EQ(mpCapture->getFileNo(), 1u) << "capture0000.avi exists";
    run(calls);
    AVIFileInit();
    // From here `file` is the AVI and hides the fixture's method of that name, so paths are built
    // with mFolder.
    PAVIFILE file = nullptr;
    ASSERT_EQ(AVIFileOpenA(&file, mFolder.file("capture0001.avi").c_str(), OF_READ, nullptr), AVIERR_OK);
    PAVISTREAM stream = nullptr;
    ASSERT_EQ(AVIFileGetStream(file, &stream, streamtypeVIDEO, 0), AVIERR_OK);
    EXPECT_EQ(AVIStreamLength(stream), 2);
    BITMAPINFOHEADER format = {};
    LONG size = sizeof(format);
    ASSERT_EQ(AVIStreamReadFormat(stream, 0, &format, &size), AVIERR_OK);
    EXPECT_EQ(u32(format.biWidth), w);
    EXPECT_EQ(u32(format.biHeight), h);
    EXPECT_EQ(format.biBitCount, 24);
    const u32 rowBytes = 968;
    std::vector<u8> first(rowBytes * h);
    LONG bytes = 0;
    ASSERT_EQ(AVIStreamRead(stream, 0, 1, first.data(), LONG(first.size()), &bytes, nullptr), AVIERR_OK);
    EXPECT_EQ(u32(bytes), rowBytes * h);
    // Past the 54 header bytes both hold the same bottom-up rows of 968 bytes, so they can be
    // compared directly, padding included.
    EXPECT_TRUE(std::equal(first.begin(), first.end(), bmp.begin() + 54)) << "the first frame is the BMP's";
    // The stream is released before its file, and AVIFileExit() comes last to match AVIFileInit().
    AVIStreamRelease(stream);
    AVIFileRelease(file);
    AVIFileExit();

    // Cancelling the dialog fails the start; the tool's stop gives the game back its pause and timing.
    mpMain->setPause(false);
    {
        DialogAnswer answer(IDCANCEL);
        EXPECT_FALSE(mpCapture->start());
    }
    mpCapture->stop();
    EXPECT_FALSE(mpMain->isPause());
    EXPECT_FALSE(mpMain->isFrameWait());
}

}  // namespace
