// Device resets on the Wine device: the frame surfaces and textures for the settings, device objects given
// up around Reset and made again, a lost device.
#include "RenderTestDevice.h"
#include "cRenderCamera.h"
#include "cTransBuffer.h"
#include "cTransTexture.h"

#include <d3d9.h>

#include <cstring>

namespace {

using E = cTrans::Element;

/// A renderer whose TestCooperativeLevel answer the test chooses.
class LosableRender : public sRender {
public:
    // Until a test sets mForced the real device answers; from then on mState does, whatever
    // condition the device is in.
    DeviceState getDeviceState() const override { return mForced ? mState : sRender::getDeviceState(); }
    bool mForced = false;
    DeviceState mState = DeviceState::Ready;
};

/// A renderer whose present reports a lost device.
class LostPresentRender : public sRender {
protected:
    // The base is not called, so the device itself stays healthy and only the answer says it is
    // lost.
    long presentBackBuffer() override { return D3DERR_DEVICELOST; }
};

class TestViewport : public cRenderViewport {
public:
    // Draws nothing: the reset tests look at the viewport's region and not at pictures.
    void drawScene(cTrans*, s32) override {}
};

// A camera that makes itself the current one for as long as it lives, so that a reset finds it and
// can resize its viewports.
class ResetCamera : public cRenderCamera {
public:
    ResetCamera() {
        // Just this viewport gets the attribute, so it is the one expected to follow the screen
        // size.
        mViewport[0].mAttr = cRenderViewport::AttrDrawAlways;
        spInstance = this;
    }
    // The camera is a local of the test, so the pointer has to be withdrawn before the object is
    // gone.
    ~ResetCamera() override { spInstance = nullptr; }
    cRenderViewport& getViewport(u32 index) override { return mViewport[index]; }
    TestViewport mViewport[kViewportNum];
};

class RenderReset : public RenderTest {
protected:
    // The description starts zeroed, so a failed query gives a size of 0 by 0, which matches none
    // of the expected sizes.
    static D3DSURFACE_DESC desc(IDirect3DSurface9* surface) {
        D3DSURFACE_DESC out = {};
        surface->GetDesc(&out);
        return out;
    }
    static D3DSURFACE_DESC desc(const cTrans::Texture& texture) {
        D3DSURFACE_DESC out = {};
        // The view of a texture is its IDirect3DTexture9 here; level 0 is the full-size one.
        static_cast<IDirect3DTexture9*>(texture.getView())->GetLevelDesc(0, &out);
        return out;
    }
};

// Makes a new renderer for each row, sets the options and resets once, so each row sees surfaces
// built from nothing and not ones changed from the row before.
TEST_F(RenderReset, theFirstResetBuildsTheFrameSurfacesOfTheSettings) {
    struct Case {
        u32 hdr, msaa, effectDetail;
        bool sli;
        D3DFORMAT target, screen, reduction;
    };
    // HDR level 0 gives 8-bit targets, 1 gives 10-bit and 3 gives 16-bit float. The second row is
    // the one where the reduction texture departs from the screen format: the screen is 10-bit,
    // the reduction 16-bit float. Only the first row has effect detail 1, which goes without
    // reduction textures.
    const Case cases[] = {
        {0, 0, 1, false, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8},
        {1, 2, 0, true, D3DFMT_A2B10G10R10, D3DFMT_A2B10G10R10, D3DFMT_A16B16G16R16F},
        {3, 0, 0, false, D3DFMT_A16B16G16R16F, D3DFMT_A16B16G16R16F, D3DFMT_A16B16G16R16F},
        {0, 2, 0, false, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8},
    };
    for (const Case& c : cases) {
        create();
        mpRender->setHDRLevel(c.hdr);
        mpRender->setMSAA(c.msaa);
        mpRender->setEffectDetail(c.effectDetail);
        mpRender->setSLI(c.sli);
        // The settings above only take effect here, so they have to come before this call.
        reset();
        SCOPED_TRACE(testing::Message() << "HDR " << c.hdr << ", MSAA " << c.msaa << ", detail "
                                        << c.effectDetail << ", SLI " << c.sli);
        EXPECT_EQ(mpRender->getResetRequest(), 0u);
        // Multisampling depends on the device: level 2 means 4 samples where it is supported, and
        // otherwise the row expects the same plain surfaces as level 0.
        const bool sampled = c.msaa != 0 && mpRender->isMSAASupported(c.msaa);
        ASSERT_NE(mpRender->getOffScreenTarget(), nullptr);
        const D3DSURFACE_DESC target = desc(mpRender->getOffScreenTarget());
        EXPECT_EQ(target.Format, c.target);
        EXPECT_EQ(target.Width, 1280u);
        EXPECT_EQ(target.Height, 720u);
        EXPECT_EQ(target.MultiSampleType, sampled ? D3DMULTISAMPLE_4_SAMPLES : D3DMULTISAMPLE_NONE);
        // A depth surface of its own exists only beside a multisampled target.
        EXPECT_EQ(mpRender->getOffScreenDepth() != nullptr, sampled);
        const D3DSURFACE_DESC depth = desc(mpRender->getDepthStencilSurface());
        EXPECT_EQ(depth.Format, D3DFMT_D24S8);
        // Larger than the 1280 by 720 target, which Direct3D 9 allows: a depth surface must be at
        // least as large as the target it is used with.
        EXPECT_EQ(depth.Width, 2048u);
        EXPECT_EQ(depth.Height, 2048u);
        EXPECT_EQ(mpRender->getRenderTargetSurface() != nullptr, c.sli);

        ASSERT_NE(mpRender->getScreenTexture(), nullptr);
        EXPECT_EQ(desc(*mpRender->getScreenTexture()).Format, c.screen);
        // The depth texture keeps this format at every HDR level, unlike the colour textures.
        EXPECT_EQ(desc(*mpRender->getScreenZTexture()).Format, D3DFMT_A8R8G8B8);
        ASSERT_EQ(mpRender->getReductionScreenTexture() != nullptr, c.effectDetail != 1);
        if (c.effectDetail != 1) {
            const D3DSURFACE_DESC reduction = desc(*mpRender->getReductionScreenTexture());
            EXPECT_EQ(reduction.Format, c.reduction);
            // Half the screen in both directions: 1280 / 2 = 640 and 720 / 2 = 360.
            EXPECT_EQ(reduction.Width, 640u);
            EXPECT_EQ(reduction.Height, 360u);
            EXPECT_EQ(desc(*mpRender->getScreenReductionZTexture()).Width, 640u);
        }
        const cTrans::Texture& cache = *mpRender->getCacheFrameTexture();
        // Half the width but the full height, and filled with a fixed value as soon as it is made.
        EXPECT_EQ(desc(cache).Width, 640u);
        EXPECT_EQ(desc(cache).Height, 720u);
        EXPECT_EQ(readTexel(cache), 0x80008000u);
        delete mpRender;
        // Cleared because the fixture keeps using this pointer after the loop.
        mpRender = nullptr;
    }
}

// Puts one object of each kind through a reset: a write-only buffer that has to be created again,
// a managed texture that keeps its content, and a render target that follows the new size.
TEST_F(RenderReset, deviceObjectsGiveUpTheirDeviceObjectsAroundAResolutionChange) {
    create();
    reset();
    // Has to exist before the resolution change, because the reset adjusts the camera that is
    // current at that time.
    ResetCamera camera;
    auto* buffer = new cTrans::VertexBuffer();
    buffer->create(4096, E::FlagWriteOnly);
    auto* managed = new cTrans::Texture(4, 4, 1, D3DFMT_A8R8G8B8, E::FlagManaged, 0);
    u32 pitch = 0;
    auto* texels = static_cast<u32*>(managed->lock(pitch));
    ASSERT_NE(texels, nullptr);
    // A mark in the second texel, looked for again after the reset.
    texels[1] = 0xFF123456;
    managed->unlock();
    auto* target =
        new cTrans::Texture(640, 360, 1, D3DFMT_A8R8G8B8, 0x4000 | E::FlagRenderTarget, 0xFF00FF00);

    // This only files the request; the mode changes in the reset call below.
    mpRender->changeDisplayMode(false, 1280, 960, false);
    ASSERT_NE(mpRender->getResetRequest(), 0u);
    reset();
    EXPECT_EQ(mpRender->getResetRequest(), 0u);
    EXPECT_EQ(mpRender->getBackBufferSize().h, 960);
    EXPECT_NE(buffer->getBuffer(), nullptr) << "made again in the default pool";
    // Direct3D keeps a system-memory copy of managed resources, so the texel has to come back
    // without the test writing it again.
    texels = static_cast<u32*>(managed->lock(pitch));
    ASSERT_NE(texels, nullptr);
    EXPECT_EQ(texels[1], 0xFF123456u) << "managed texels survive";
    managed->unlock();
    // The target was 360 high on a screen of 720, which is half. On the new screen of 960 half is
    // 480.
    EXPECT_EQ(target->getHeight(), 480u) << "screen-relative targets follow the render size";
    // The colour given at construction is filled in again, since a default-pool target loses its
    // content in a reset.
    EXPECT_EQ(readTexel(*target), 0xFF00FF00u);
    EXPECT_EQ(desc(*mpRender->getScreenTexture()).Height, 960u);
    EXPECT_EQ(camera.getScreenRect().bottom, 960);
    EXPECT_EQ(camera.mViewport[0].mRegion.bottom, 960) << "viewports drawn always take the screen";
    for (E* element : {static_cast<E*>(buffer), static_cast<E*>(managed), static_cast<E*>(target)})
        mpRender->releaseElement(element);
}

TEST_F(RenderReset, fullScreenAndBackResetsWithTheModesBackBufferAndTheWindowedOneAgain) {
    create();
    reset();
    auto* buffer = new cTrans::VertexBuffer();
    buffer->create(4096, E::FlagWriteOnly);
    // Reads what the live swap chain was really given instead of trusting the renderer's own
    // members. On failure the zeroed struct comes back; its format of 0 then fails the full-screen
    // check, though its zero Windowed flag would pass.
    const auto presentParameters = [&] {
        D3DPRESENT_PARAMETERS out = {};
        IDirect3DSwapChain9* chain = nullptr;
        if (SUCCEEDED(device()->GetSwapChain(0, &chain))) {
            chain->GetPresentParameters(&out);
            chain->Release();
        }
        return out;
    };
    const u32 resets = mpRender->getResetCount();

    mpRender->setFullScreen(true);
    reset();
    EXPECT_EQ(mpRender->getResetRequest(), 0u);
    EXPECT_TRUE(mpRender->isFullScreen());
    EXPECT_EQ(mpRender->getResetCount(), resets + 1);
    D3DPRESENT_PARAMETERS present = presentParameters();
    EXPECT_FALSE(present.Windowed);
    EXPECT_EQ(present.BackBufferFormat, D3DFMT_A8R8G8B8);
    // In full screen the back buffer takes the size of the display mode, while the screen size and
    // the frame textures stay at 1280 by 720 inside it.
    EXPECT_EQ(s32(present.BackBufferWidth), mpRender->getDisplayModeSize().w);
    EXPECT_EQ(s32(present.BackBufferHeight), mpRender->getDisplayModeSize().h)
        << present.BackBufferWidth << "x" << present.BackBufferHeight;
    EXPECT_EQ(mpRender->getScreenSize().w, 1280);
    EXPECT_EQ(mpRender->getScreenSize().h, 720);
    EXPECT_EQ(desc(*mpRender->getScreenTexture()).Height, 720u) << "the render size inside the mode";
    EXPECT_NE(buffer->getBuffer(), nullptr);

    mpRender->setFullScreen(false);
    reset();
    EXPECT_EQ(mpRender->getResetRequest(), 0u);
    EXPECT_FALSE(mpRender->isFullScreen());
    present = presentParameters();
    EXPECT_TRUE(present.Windowed);
    EXPECT_EQ(present.BackBufferWidth, 1280u);
    EXPECT_EQ(present.BackBufferHeight, 720u);
    EXPECT_NE(buffer->getBuffer(), nullptr);
    mpRender->releaseElement(buffer);
}

// Full screen is entered first, since the two-step reset belongs to that state, and the resets are
// counted from there.
TEST_F(RenderReset, aRefreshRateChangeInFullScreenResetsTwice) {
    create();
    reset();
    mpRender->setFullScreen(true);
    reset();
    ASSERT_TRUE(mpRender->isFullScreen());
    const s32 offered = mpRender->getRefreshRate();
    const u32 resets = mpRender->getResetCount();
    // The display offers one rate: another asked for falls back to it, and the change still resets.
    mpRender->setRefreshRate(offered + 15);
    // The request stands although the rate falls back to the one already in use, so it is the call
    // that asks for the reset and not a changed value.
    EXPECT_NE(mpRender->getResetRequest() & cRenderDisplay::ResetRefreshRate, 0u);
    EXPECT_EQ(mpRender->getRefreshRate(), offered);
    reset();
    EXPECT_EQ(mpRender->getResetRequest(), 0u);
    // One reset call does both steps: with n resets before, the first makes n + 1 and the second n
    // + 2. Leaving full screen later makes n + 3.
    EXPECT_EQ(mpRender->getResetCount(), resets + 2) << "once at rate 0, then at the rate";
    D3DPRESENT_PARAMETERS present = {};
    IDirect3DSwapChain9* chain = nullptr;
    ASSERT_EQ(device()->GetSwapChain(0, &chain), D3D_OK);
    chain->GetPresentParameters(&present);
    chain->Release();
    EXPECT_FALSE(present.Windowed);
    EXPECT_EQ(s32(present.FullScreen_RefreshRateInHz), offered);

    mpRender->setFullScreen(false);
    reset();
    EXPECT_EQ(mpRender->getResetCount(), resets + 3) << "leaving full screen resets once";
}

TEST_F(RenderReset, theGammaRampSetIsTheOneTheDeviceReadsBack) {
    // The device's ramp is the display's: a display without one (Xvfb's, through Wine) reads back nothing.
    HDC screen = GetDC(nullptr);
    // Keeps the display's ramp so that it can be put back: the ramp belongs to the display and
    // would outlast the test.
    WORD display[3][256] = {};
    const bool hasRamp = GetDeviceGammaRamp(screen, display) != FALSE;
    ReleaseDC(nullptr, screen);
    // Skips before a renderer is made, so there is nothing to undo.
    if (!hasRamp)
        GTEST_SKIP() << "the display has no gamma ramp";
    create();
    reset();
    // Three different curves, so that swapped colour channels would show.
    mpRender->setGammaCurves({0.1f, 0.2f}, {0.25f, 0.75f}, {0.9f, 0.95f});
    u16 ramp[3][256];
    // The expected ramp is computed from the curves as the renderer stored them.
    sRender::computeGammaRamp(
        {mpRender->getGammaCurve(0), mpRender->getGammaCurve(1), mpRender->getGammaCurve(2)}, ramp);
    for (const bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen ? "full screen" : "windowed");
        mpRender->setFullScreen(fullScreen);
        reset();
        // Comes after the reset, so that the ramp is set on the device in its new mode.
        mpRender->applyGamma();
        D3DGAMMARAMP read = {};
        device()->GetGammaRamp(0, &read);
        EXPECT_EQ(std::memcmp(read.red, ramp[0], sizeof(read.red)), 0);
        EXPECT_EQ(std::memcmp(read.green, ramp[1], sizeof(read.green)), 0);
        EXPECT_EQ(std::memcmp(read.blue, ramp[2], sizeof(read.blue)), 0);
    }
    mpRender->setFullScreen(false);
    reset();
    HDC restore = GetDC(nullptr);
    SetDeviceGammaRamp(restore, display);
    ReleaseDC(nullptr, restore);
}

// The real device is fine throughout; only the answer about its state changes. Lost means that it
// cannot be reset yet, NotReset that it can.
TEST_F(RenderReset, aLostDeviceWaitsUntilItCanBeReset) {
    sApp::spMainWindow = TestWindow::show(1280, 720);
    auto* render = new LosableRender();
    mpRender = render;
    // Forced before the first reset, so the renderer has not built any frame surface yet.
    render->mForced = true;
    render->mState = cRenderDisplay::DeviceState::Lost;
    reset();
    // The request keeps its bits, which lets the later call carry out the same reset without being
    // asked again.
    EXPECT_EQ(render->getResetRequest(), 0x14u) << "postponed";
    EXPECT_EQ(render->getScreenTexture(), nullptr);
    render->mState = cRenderDisplay::DeviceState::NotReset;
    reset();
    EXPECT_EQ(render->getResetRequest(), 0u);
    EXPECT_NE(render->getScreenTexture(), nullptr);
}

TEST_F(RenderReset, aPaintThatFindsTheDeviceLostAsksForAReset) {
    create();
    reset();
    mpRender->presentOnce();
    EXPECT_EQ(mpRender->getResetRequest(), 0u) << "presented";
    // The first renderer goes before the second is made, so the two never exist side by side.
    delete mpRender;

    sApp::spMainWindow = TestWindow::show(1280, 720);
    mpRender = new LostPresentRender();
    reset();
    // A new renderer starts with a request of its own. It has to be served first, or the bit found
    // at the end might be left over from it.
    ASSERT_EQ(mpRender->getResetRequest(), 0u);
    mpRender->presentOnce();
    EXPECT_EQ(mpRender->getResetRequest(), 0x10u);
}

}  // namespace
