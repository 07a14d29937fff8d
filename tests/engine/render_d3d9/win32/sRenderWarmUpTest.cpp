// The shader log and warm-up of the Direct3D 9 renderer on the Wine device: a logged package's shaders are
// made and drawn once each before the game frame runs, and "Save Log" writes the combinations in use.
#include "../ShaderPackageDx9Fixture.h"
#include "RenderTestDevice.h"
#include "ZeFile.h"
#include "ZeProperty.h"
#include "ZeTestFolder.h"
#include "cShaderLog.h"
#include "cShaderWarmUp.h"
#include "cTransTechnique.h"
#include "rShader.h"
#include "sResource.h"
#include "sShader.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>

namespace {

using T = cTrans::Technique;

/// The colour bits of a 32-bit render-target surface.
struct Picture {
    u32 mWidth = 0, mHeight = 0;
    std::vector<u32> mPixels;
    // Drops the top byte, so expected colours are written without alpha. The coordinates are not
    // checked and must lie inside the picture.
    u32 at(s32 x, s32 y) const { return mPixels[size_t(y) * mWidth + size_t(x)] & 0xFFFFFF; }
};

/// A surface's picture read through a system-memory copy; empty when it cannot be read.
Picture readPicture(IDirect3DDevice9* device, IDirect3DSurface9* surface) {
    Picture picture;
    D3DSURFACE_DESC desc = {};
    surface->GetDesc(&desc);
    IDirect3DSurface9* copy = nullptr;
    // GetRenderTargetData needs a system-memory surface of the same size and format as its source.
    if (device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                            nullptr) != D3D_OK)
        return picture;
    D3DLOCKED_RECT locked = {};
    // Fails for a multisampled surface among others. The sizes are filled in only on success, so
    // an unreadable surface gives an empty picture of 0 by 0.
    if (device->GetRenderTargetData(surface, copy) == D3D_OK &&
        copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
        picture.mWidth = desc.Width;
        picture.mHeight = desc.Height;
        picture.mPixels.resize(size_t(desc.Width) * desc.Height);
        // Copied row by row because the pitch may be larger than the row: 1280 pixels take 5120
        // bytes, but the next row can start further on. The 4 bytes per pixel hold for 32-bit
        // formats only.
        for (u32 y = 0; y < desc.Height; ++y)
            std::memcpy(&picture.mPixels[size_t(y) * desc.Width],
                        static_cast<const u8*>(locked.pBits) + size_t(y) * u32(locked.Pitch), desc.Width * 4);
        copy->UnlockRect();
    }
    copy->Release();
    return picture;
}

/// The renderer with a shader system, a resource manager rooted in the test's folder, and a package of
/// the compiled test shaders: "tCvWarmTest", one pass of two pipelines over one vertex shader and two pixel
/// shaders.
class ShaderWarmUp9 : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        makeRender();
        mpShader = new sShader();  // before the resource manager: it asks for no package of its own
        mpResource = new sResource();
        mpResource->setRootDirectory(mFolder.path().string().c_str());
        // The shader log is written to this directory, so it has to exist before a test saves one.
        ZeFile::createDirectory((std::string(mpResource->getNativePath()) + "\\").c_str());
        shader9test::W writer;
        shader9test::W::Technique& technique = writer.mTechniques.emplace_back();
        technique.mHash = sShader::hashName("tCvWarmTest");
        technique.mPipelineNum = 2;
        // Both combinations use vertex shader 0; the first goes with pixel shader 0, the second
        // with pixel shader 1.
        technique.mCombinations = {shader9test::W::combination(0, 0), shader9test::W::combination(0, 1)};
        technique.mVertexShaders.emplace_back().mCode =
            readTestFile(std::string(HV_TEST_SHADERS) + "/quad_vs.d3dbc");
        technique.mPixelShaders.emplace_back().mCode =
            readTestFile(std::string(HV_TEST_SHADERS) + "/quad_ps.d3dbc");
        technique.mPixelShaders.emplace_back().mCode =
            readTestFile(std::string(HV_TEST_SHADERS) + "/uniforms_ps.d3dbc");
        mPackageBytes = shader9test::bytes(writer);
        ZeMemoryStream stream(mPackageBytes.data(), u32(mPackageBytes.size()), ZeMemoryStream::AccessRead);
        ASSERT_TRUE(mPackage.load(stream));
    }
    void TearDown() override {
        // The package is unloaded while the shader system, the resource manager and the renderer
        // still exist; the renderer goes last, in the base class.
        mPackage.unload();
        delete mpShader;
        delete mpResource;
        RenderTest::TearDown();
    }
    /// The renderer, with the warm-up enabled as the game does.
    virtual void makeRender() {
        // Virtual, so that a derived fixture can supply another renderer or leave the warm-up off.
        // SetUp calls it before the shader system is made.
        create();
        mpRender->setWarmUpEnable(true);
    }
    T* technique() const { return mPackage.getTechniqueHandle(0); }
    std::string logPath() const { return std::string(mpResource->getNativePath()) + "\\shaderlog.slg"; }
    // Writes the entries in the given order, unusable ones included. A failed save is reported but
    // ends only this helper, not the test that called it.
    void writeLog(const std::vector<cShaderLog::Entry>& entries) {
        ASSERT_TRUE(cShaderLog::save(logPath().c_str(), [&](const cShaderLog::Emit& emit) {
            for (const cShaderLog::Entry& entry : entries)
                emit(entry.mTechnique, entry.mCombination);
        }));
    }
    /// Passes of the warm-up until it lets the frame run; their count.
    u32 warmUp() {
        // Starts at 1 because the call that finally returns true is a pass as well: with two
        // entries the first call returns false, the second true, and the count is 2. The limit of
        // 100 turns a warm-up that does not finish into a failure instead of a hang.
        u32 passes = 1;
        while (!mpRender->warmUpShaders() && passes < 100)
            ++passes;
        return passes;
    }

    sResource* mpResource = nullptr;
    sShader* mpShader = nullptr;
    std::vector<u8> mPackageBytes;
    rShader mPackage;
};

// With no log file in the folder, loading leaves no log behind and nothing pending, so the first
// call lets the frame run.
TEST_F(ShaderWarmUp9, withoutALogTheFrameRunsAtOnce) {
    mpRender->loadShaderLog();
    EXPECT_EQ(mpRender->getShaderLog(), nullptr);
    EXPECT_FALSE(mpRender->isWarmUpPending());
    EXPECT_TRUE(mpRender->warmUpShaders());
}

/// A renderer as it is made, before the game enables the warm-up.
class ShaderWarmUpAtStart9 : public ShaderWarmUp9 {
protected:
    void makeRender() override { create(); }
};

// A loaded log is not enough by itself. Enabling the warm-up afterwards makes it pending without
// loading the log again.
TEST_F(ShaderWarmUpAtStart9, aNewRendererWarmsNothingUpUntilTheGameEnablesIt) {
    writeLog({{sShader::hashName("tCvWarmTest"), 0}});
    mpRender->loadShaderLog();
    ASSERT_NE(mpRender->getShaderLog(), nullptr);
    EXPECT_FALSE(mpRender->isWarmUpPending());
    EXPECT_TRUE(mpRender->warmUpShaders()) << "the frame runs at once";
    EXPECT_EQ(mpRender->getWarmUpDrawn(), 0u);
    mpRender->setWarmUpEnable(true);
    EXPECT_TRUE(mpRender->isWarmUpPending());
}

TEST_F(ShaderWarmUp9, everyLoggedCombinationIsDrawnOnceAndWarmsUpAgainWhenAsked) {
    const u32 hash = sShader::hashName("tCvWarmTest");
    // The column of the combination table sits above the low 8 bits: 0 << 8 and 1 << 8 are the two
    // pipelines, while 2 << 8 lies past the end. With the unknown technique that leaves two usable
    // entries out of four.
    writeLog({{hash, 0 << 8}, {sShader::hashName("tCvNoSuchTechnique"), 0}, {hash, 1 << 8}, {hash, 2 << 8}});
    mpRender->loadShaderLog();
    ASSERT_NE(mpRender->getShaderLog(), nullptr);
    EXPECT_TRUE(mpRender->isWarmUpPending());
    // Unusable entries are passed over within a pass, so they neither cost a frame nor add to the
    // total.
    EXPECT_EQ(warmUp(), 2u) << "one pass per usable entry";
    EXPECT_EQ(mpRender->getWarmUpTotal(), 2u)
        << "the unknown technique and the column past the table count nothing";
    EXPECT_EQ(mpRender->getWarmUpDrawn(), 2u);
    // getShaderAt only looks at the shader's record. getDeviceShader would create a missing shader
    // itself and hide a warm-up that had not.
    for (u32 i = 0; i < 2; ++i)
        EXPECT_NE(technique()->getShaderAt(T::StagePixel, i)->mpDevice, nullptr) << "pixel shader " << i;
    EXPECT_NE(technique()->getShaderAt(T::StageVertex, 0)->mpDevice, nullptr);
    EXPECT_TRUE(mpRender->warmUpShaders());

    mpShader->setLighting(1);
    EXPECT_TRUE(mpRender->isWarmUpPending()) << "a lighting change warms the shaders up again";
    EXPECT_EQ(warmUp(), 2u);
    mpRender->setWarmUpEnable(false);
    // Marked as not done on purpose, so that the disabled state alone is what lets the frame run.
    mpRender->setWarmUpDone(false);
    EXPECT_TRUE(mpRender->warmUpShaders()) << "while disabled the frame runs";
}

// Compares the off-screen target before and after the warm-up: points must appear there, and the
// progress bar must not.
TEST_F(ShaderWarmUp9, thePointsAreDrawnIntoTheOffScreenTarget) {
    // No HDR and no multisampling give a plain 32-bit target, the kind readPicture can copy.
    mpRender->setHDRLevel(0);
    mpRender->setMSAA(0);
    reset();
    IDirect3DSurface9* target = mpRender->getOffScreenTarget();
    ASSERT_NE(target, nullptr);
    const u32 hash = sShader::hashName("tCvWarmTest");
    // The second point comes after the bar's last present.
    writeLog({{hash, 0}, {hash, 0}});
    mpRender->loadShaderLog();
    // The first pixel shader draws its colour, red, wherever the point lands.
    const f32 colour[2][4] = {{1.0f, 0.0f, 0.0f, 1.0f}, {}};
    // Sets two registers: the red in register 0 and zeros in register 1.
    device()->SetPixelShaderConstantF(0, colour[0], 2);
    // Switches off the tests and the blending that could drop or tint a point, and lets all four
    // channels be written, so that a drawn pixel ends up exactly red.
    const std::pair<D3DRENDERSTATETYPE, DWORD> states[] = {
        {D3DRS_ZENABLE, D3DZB_FALSE}, {D3DRS_ALPHABLENDENABLE, FALSE},  {D3DRS_ALPHATESTENABLE, FALSE},
        {D3DRS_STENCILENABLE, FALSE}, {D3DRS_SCISSORTESTENABLE, FALSE}, {D3DRS_COLORWRITEENABLE, 0xF}};
    for (const auto& [state, value] : states)
        device()->SetRenderState(state, value);
    // Setting a target also resets the viewport to the whole surface, so the clear reaches every
    // pixel.
    device()->SetRenderTarget(0, target);
    device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    // The back buffer is bound again, so the points can reach the off-screen target only if the
    // warm-up binds it itself.
    device()->SetRenderTarget(0, mpRender->getBackBufferSurface());
    const std::vector<u32> before = readPicture(device(), target).mPixels;
    // An unreadable surface gives no pixels; without this check two empty pictures would compare
    // as equal.
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(warmUp(), 2u);
    ASSERT_EQ(mpRender->getWarmUpDrawn(), 2u);
    const std::vector<u32> after = readPicture(device(), target).mPixels;
    ASSERT_EQ(after.size(), before.size());
    u32 red = 0, other = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        // Whole pixels are compared, so a change in the alpha byte alone counts as well. A changed
        // pixel is red when its colour bits are 0xFF0000, and anything else goes into the other
        // count.
        if (before[i] != after[i])
            ++((after[i] & 0xFFFFFF) == 0xFF0000 ? red : other);
    }
    EXPECT_GT(red, 0u) << "no point reached the off-screen target";
    EXPECT_EQ(other, 0u) << "the bar is drawn on the back buffer only";
}

// Finishes one warm-up, resets the device through a VSync change and expects the whole log to be
// drawn a second time.
TEST_F(ShaderWarmUp9, aDeviceResetWarmsTheShadersUpAgain) {
    const u32 hash = sShader::hashName("tCvWarmTest");
    writeLog({{hash, 0}, {hash, 1 << 8}});
    mpRender->loadShaderLog();
    reset();  // the reset every new device asks for
    EXPECT_EQ(warmUp(), 2u);
    ASSERT_FALSE(mpRender->isWarmUpPending());
    mpRender->setVSync(!mpRender->isVSync());
    ASSERT_NE(mpRender->getResetRequest(), 0u);
    reset();
    EXPECT_TRUE(mpRender->isWarmUpPending()) << "the reset starts the warm-up again";
    EXPECT_EQ(warmUp(), 2u);
    // The count has started over: going on from the first run would have given 4.
    EXPECT_EQ(mpRender->getWarmUpDrawn(), 2u) << "from the first entry";
}

TEST_F(ShaderWarmUp9, saveLogWritesTheCombinationsWhoseShadersExist) {
    // These calls create the two device shaders. Pixel shader 0 is left out, so the combination
    // that needs it must be missing from the saved log.
    ASSERT_NE(technique()->getDeviceShader(T::StageVertex, 0), nullptr);
    ASSERT_NE(technique()->getDeviceShader(T::StagePixel, 1), nullptr);
    ASSERT_TRUE(mpRender->saveShaderLog());
    const std::vector<u8> file = readTestFile(logPath());
    ASSERT_EQ(cShaderLog::entryNum(file.data(), u32(file.size())), 1u) << "pixel shader 0 was never made";
    const cShaderLog::Entry entry = cShaderLog::entry(file.data(), 0);
    EXPECT_EQ(entry.mTechnique, sShader::hashName("tCvWarmTest"));
    // Column 1, the pair of vertex shader 0 and pixel shader 1, in the same form that writeLog
    // uses.
    EXPECT_EQ(entry.mCombination, 1u << 8);
    mpRender->loadShaderLog();
    ASSERT_NE(mpRender->getShaderLog(), nullptr);
    EXPECT_EQ(mpRender->getShaderLogSize(), u32(file.size())) << "the saved log loads back";
}

/// A renderer that keeps a copy of the back buffer (its colour bits) at every present.
class BarReadingRender : public sRender {
public:
    std::vector<Picture> mPresented;

    /// A back buffer of another size than the screen, as a display mode gives one, from the next reset.
    void setBackBufferSize(s32 w, s32 h) {
        // Only notes the size and asks for a reset; the back buffer changes when the test resets
        // the device.
        mBackBufferSize = {w, h};
        mResetRequest |= ResetSize;
    }

protected:
    // The copy is made before the base presents, while the back buffer still holds the picture
    // just drawn.
    long presentBackBuffer() override {
        IDirect3DSurface9* back = nullptr;
        if (getDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back) == D3D_OK) {
            Picture picture = readPicture(getDevice(), back);
            // A picture that cannot be read is left out, so it shows up as a wrong number of
            // presents.
            if (!picture.mPixels.empty())
                mPresented.push_back(std::move(picture));
            // GetBackBuffer adds a reference, and one kept here would make the next device reset
            // fail.
            back->Release();
        }
        return sRender::presentBackBuffer();
    }
};

class ShaderWarmUpBar9 : public ShaderWarmUp9 {
protected:
    void makeRender() override {
        sApp::spMainWindow = TestWindow::show(1280, 720);
        mpRender = new BarReadingRender();
        mpRender->setWarmUpEnable(true);
    }
    /// Pixels of the bar of `progress` in the picture's bottom right corner, with its surroundings 4 pixels
    /// wide, that are not as drawn; the first few are reported.
    static u32 wrongBarPixels(const Picture& picture, u32 progress) {
        // Takes the rectangles from cShaderWarmUp::bar, so this checks that the bar is drawn where
        // it was laid out, not the layout itself.
        const s32 w = s32(picture.mWidth), h = s32(picture.mHeight);
        cShaderWarmUp::Rect lines[4], fill;
        cShaderWarmUp::bar(w, h, progress, lines, fill);
        const auto inside = [](const cShaderWarmUp::Rect& r, s32 x, s32 y) {
            // Left and top belong to the rectangle, right and bottom do not.
            return x >= r.mLeft && x < r.mRight && y >= r.mTop && y < r.mBottom;
        };
        u32 wrong = 0;
        // On a 1280 by 720 picture this covers columns 1009 to 1268 and rows 683 to 708. Without
        // the margin of 4 pixels the bar itself has columns 1013 to 1264 and rows 687 to 704.
        for (s32 y = h - 37; y < h - 11; ++y) {
            for (s32 x = w - 271; x < w - 11; ++x) {
                u32 expected = 0;
                // Black unless a line covers the pixel; the fill is looked at last and so wins
                // where the two overlap.
                for (const cShaderWarmUp::Rect& line : lines)
                    expected = inside(line, x, y) ? 0xCCCCCC : expected;
                expected = inside(fill, x, y) ? 0x808080 : expected;
                // The counter goes up only on a mismatch, and only the first four are reported, so
                // a misplaced bar does not flood the output.
                if (picture.at(x, y) != expected && wrong++ < 4)
                    ADD_FAILURE() << "progress " << progress << " at (" << x << ", " << y << "): " << std::hex
                                  << picture.at(x, y) << " for " << expected;
            }
        }
        return wrong;
    }
};

TEST_F(ShaderWarmUpBar9, theBackBufferShowsTheBarAtEveryNewProgressValue) {
    const u32 hash = sShader::hashName("tCvWarmTest");
    // Five usable entries: progress 20, 30, 40 and 50, the fifth held at 50 and not drawn again.
    writeLog({{hash, 0}, {hash, 1 << 8}, {hash, 0}, {hash, 1 << 8}, {hash, 0}});
    mpRender->loadShaderLog();
    EXPECT_EQ(warmUp(), 5u);
    // The cast holds because this fixture's makeRender creates a BarReadingRender.
    const auto& presented = static_cast<BarReadingRender*>(mpRender)->mPresented;
    const u32 kProgress[] = {20, 30, 40, 50};
    // Four presents for five passes: the last pass draws its point without showing the bar again.
    ASSERT_EQ(presented.size(), std::size(kProgress));
    for (u32 k = 0; k < std::size(kProgress); ++k) {
        const Picture& picture = presented[k];
        ASSERT_EQ(picture.mWidth, 1280u);
        ASSERT_EQ(picture.mHeight, 720u);
        EXPECT_EQ(wrongBarPixels(picture, kProgress[k]), 0u) << kProgress[k];
        EXPECT_EQ(picture.at(0, 0), 0u) << "the rest of the back buffer is cleared black";
        EXPECT_EQ(picture.at(640, 360), 0u);
    }
}

TEST_F(ShaderWarmUpBar9, onABackBufferTallerThanTheScreenTheBarKeepsToTheBackBuffersCorner) {
    auto& render = static_cast<BarReadingRender&>(*mpRender);
    // Makes the back buffer 80 rows taller than the screen; the two sizes differ only after the
    // reset.
    render.setBackBufferSize(1280, 800);
    reset();
    ASSERT_EQ(render.getDisplayModeSize().h, 800);
    ASSERT_EQ(render.getScreenSize().h, 720);
    writeLog({{sShader::hashName("tCvWarmTest"), 0}});
    render.loadShaderLog();
    EXPECT_EQ(warmUp(), 1u);
    ASSERT_EQ(render.mPresented.size(), 1u);
    const Picture& picture = render.mPresented[0];
    ASSERT_EQ(picture.mWidth, 1280u);
    ASSERT_EQ(picture.mHeight, 800u);
    // A single entry goes straight to 50, the highest value the bar shows here.
    EXPECT_EQ(wrongBarPixels(picture, 50), 0u);
    // The point (1180, 696) would lie inside a bar placed for 720 rows, which spans rows 687 to
    // 704. On 800 rows the bar spans 767 to 784, so this place has to be black.
    EXPECT_EQ(picture.at(1280 - 100, 720 - 24), 0u) << "nothing where the bar of the screen's size would be";
}

TEST_F(ShaderWarmUp9, theSaveLogEventOfThePropertyListWritesTheLog) {
    ZePropertyList list;
    mpRender->registerProperties(list);
    ASSERT_NE(list.find("Save Log"), nullptr);
    // The log must not exist yet, so that the file read below can only come from the event.
    ASSERT_FALSE(std::filesystem::exists(logPath()));
    // Creates the shaders of one combination, so that the event has exactly one entry to write.
    ASSERT_NE(technique()->getDeviceShader(T::StageVertex, 0), nullptr);
    ASSERT_NE(technique()->getDeviceShader(T::StagePixel, 1), nullptr);
    list.find("Save Log")->callEvent();
    const std::vector<u8> file = readTestFile(logPath());
    EXPECT_TRUE(cShaderLog::check(file.data(), u32(file.size())));
    EXPECT_EQ(cShaderLog::entryNum(file.data(), u32(file.size())), 1u);
}

}  // namespace
