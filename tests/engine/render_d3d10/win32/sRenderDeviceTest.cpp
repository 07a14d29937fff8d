/*
 * Drives a live Direct3D 10 renderer through creation, window and full-screen switches, resolution
 * changes and settings, and checks that the device still draws. A test stores settings before
 * create(), makes a change, reads the change flags it leaves pending, then calls reset() to carry
 * them out. expectUsable() then compares the swap chain with the renderer's own sizes and reads
 * one cleared texel back through clearAndReadBack(). It also demands that no change flag is left,
 * so it belongs after reset().
 */
#include "../RenderTestCamera.h"
#include "RenderTestDevice.h"
#include "ZeProperty.h"
#include "ZeRegistry.h"
#include "sApp.h"
#include "sAppItem.h"
#include "sKeyboard.h"
#include "sRender.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <d3d10.h>
#include <dxgi.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace {

class RenderDevice : public RenderTest {
protected:
    DXGI_SWAP_CHAIN_DESC swapChainDesc() const {
        DXGI_SWAP_CHAIN_DESC desc = {};
        mpRender->getSwapChain()->GetDesc(&desc);
        return desc;
    }
    bool isSwapChainFullScreen() const {
        BOOL fullScreen = FALSE;
        mpRender->getSwapChain()->GetFullscreenState(&fullScreen, nullptr);
        return fullScreen != FALSE;
    }

    /// Clears the back buffer, copies it to a staging texture and returns the texel at (x, y).
    u32 clearAndReadBack(const FLOAT (&color)[4], u32 x, u32 y) {
        ID3D10Device* device = mpRender->getDevice();
        device->ClearRenderTargetView(mpRender->getBackBufferView(), color);
        ID3D10Texture2D* backBuffer = nullptr;
        // GetBuffer adds a reference, which is released below before Present. A back buffer
        // reference still held would make a later resize of the swap chain fail.
        EXPECT_EQ(mpRender->getSwapChain()->GetBuffer(0, __uuidof(ID3D10Texture2D), (void**)&backBuffer),
                  S_OK);
        if (!backBuffer)
            return 0;
        D3D10_TEXTURE2D_DESC desc = {};
        backBuffer->GetDesc(&desc);
        // The description keeps the back buffer's size and format, as CopyResource needs, and
        // changes just what a CPU-readable copy requires: staging usage, read access and no bind
        // flags. The render target itself cannot be mapped for reading.
        desc.Usage = D3D10_USAGE_STAGING;
        desc.BindFlags = 0;
        desc.CPUAccessFlags = D3D10_CPU_ACCESS_READ;
        desc.MiscFlags = 0;
        ID3D10Texture2D* staging = nullptr;
        EXPECT_EQ(device->CreateTexture2D(&desc, nullptr, &staging), S_OK);
        u32 texel = 0;
        if (staging) {
            device->CopyResource(staging, backBuffer);
            D3D10_MAPPED_TEXTURE2D mapped = {};
            EXPECT_EQ(staging->Map(0, D3D10_MAP_READ, 0, &mapped), S_OK);
            // EXPECT_EQ does not stop the function, so a failed Map arrives here and the null
            // pointer has to be tested.
            if (mapped.pData) {
                // Rows are RowPitch bytes apart, which may be more than width * 4. Texel (3, 5)
                // lies at 5 * RowPitch + 12.
                std::memcpy(&texel, static_cast<const u8*>(mapped.pData) + y * mapped.RowPitch + x * 4, 4);
                staging->Unmap(0);
            }
            staging->Release();
        }
        backBuffer->Release();
        // Presenting comes after the read-back, because a swap chain with the discard effect
        // leaves the buffer's contents undefined once it is presented.
        mpRender->getSwapChain()->Present(0, 0);
        return texel;
    }
    void expectUsable(const char* when) {
        const DXGI_SWAP_CHAIN_DESC desc = swapChainDesc();
        // The swap chain's buffer is the display mode; the back buffer is shown in the present rectangle.
        EXPECT_EQ(s32(desc.BufferDesc.Width), mpRender->getDisplayModeSize().w) << when;
        EXPECT_EQ(s32(desc.BufferDesc.Height), mpRender->getDisplayModeSize().h) << when;
        EXPECT_EQ(desc.BufferDesc.Format, DXGI_FORMAT_R8G8B8A8_UNORM) << when;
        // Magenta is stored as the bytes FF 00 FF FF, which a little-endian u32 reads as
        // 0xFFFF00FF. The last texel of the buffer is read, so a buffer smaller than its
        // description would show up here.
        const FLOAT color[4] = {1.0f, 0.0f, 1.0f, 1.0f};
        // R8G8B8A8 in memory: red, green, blue, alpha.
        EXPECT_EQ(clearAndReadBack(color, desc.BufferDesc.Width - 1, desc.BufferDesc.Height - 1), 0xFFFF00FFu)
            << when;
        EXPECT_EQ(mpRender->getChangeFlags(), 0u) << when;
    }
};

TEST_F(RenderDevice, clearsTheBackBufferToAKnownColourAndReadsItBackThroughAStagingCopy) {
    sRender& render = create();
    ASSERT_NE(render.getDevice(), nullptr);
    ASSERT_NE(render.getSwapChain(), nullptr);
    EXPECT_EQ(sRender::spInstance, &render);
    EXPECT_TRUE(render.isMultiThread());
    EXPECT_FALSE(render.isFullScreen());
    // Creation itself leaves these two changes pending, which is why reset() runs before the clear
    // is tested.
    EXPECT_EQ(render.getChangeFlags(), u32(sRender::ChangeSize | sRender::ChangeCreated));
    EXPECT_GT(render.getDisplayModes().getModeNum(), 0u);
    EXPECT_GE(render.getModeIndex(), 0);
    EXPECT_NE(render.getCaps().mDeviceName[0], '\0');
    EXPECT_EQ(render.getCaps().mRTFormat, 15u);
    EXPECT_NE(render.getCaps().mLDRMSAA & 0x1, 0);
    reset();
    // In 8 bits, 0.5 becomes 128 (0x80), so the bytes are 00 80 FF FF and the texel reads
    // 0xFFFF8000.
    const FLOAT color[4] = {0.0f, 0.5f, 1.0f, 1.0f};
    EXPECT_EQ(clearAndReadBack(color, 3, 5), 0xFFFF8000u);
}

TEST_F(RenderDevice, switchingBetweenWindowAndFullScreenKeepsTheDeviceUsable) {
    sRender& render = create();
    reset();
    expectUsable("windowed");
    sKeyboard keyboard;
    // The display switch locks and unlocks the Windows key through the global keyboard instance.
    // The lock is cleared first, so finding it set later proves that setFullScreen(true) did it.
    sKeyboard::spInstance = &keyboard;
    keyboard.setWindowsKeyLock(false);

    render.setFullScreen(true);
    // The renderer reports the new mode at once and marks the change as pending; the swap chain's
    // own state is checked after reset() has carried it out.
    EXPECT_TRUE(render.isFullScreen());
    EXPECT_TRUE(keyboard.isWindowsKeyLock());
    EXPECT_NE(render.getChangeFlags() & sRender::ChangeFullScreen, 0u);
    reset();
    EXPECT_TRUE(isSwapChainFullScreen());
    expectUsable("full screen");
    // Entering full screen marks the gamma curves for sending again, and applyGamma() clears the
    // mark.
    EXPECT_TRUE(render.isGammaDirty());
    render.applyGamma();
    EXPECT_FALSE(render.isGammaDirty());
    expectUsable("full screen after gamma");

    render.setFullScreen(false);
    EXPECT_EQ(render.getChangeFlags() & (sRender::ChangeFullScreen | sRender::ChangeWentWindowed),
              u32(sRender::ChangeFullScreen | sRender::ChangeWentWindowed));
    // After the switch back the mode index is -1, whereas a renderer freshly created in a window
    // has an index of 0 or more. Code that looks up a mode must therefore test the index first.
    EXPECT_EQ(render.getModeIndex(), -1);
    EXPECT_FALSE(keyboard.isWindowsKeyLock());
    reset();
    EXPECT_FALSE(isSwapChainFullScreen());
    expectUsable("windowed again");
}

TEST_F(RenderDevice, resolutionChangesKeepTheDeviceUsable) {
    TestCamera camera;
    sRender& render = create();
    reset();
    // find() gives a negative index when the size is not offered, so the assertion stops the test
    // before such an index reaches setResolution().
    const s32 index = render.getDisplayModes().find(1280, 720);
    ASSERT_GE(index, 0);
    render.setResolution(index);
    EXPECT_EQ(render.findCurrentMode(), index);
    EXPECT_NE(render.getChangeFlags() & sRender::ChangeSize, 0u);
    reset();
    expectUsable("1280x720");
    // The camera was built before the renderer, so its screen rectangle can hold the new size only
    // if the change reached an existing camera.
    EXPECT_EQ(camera.mScreenRect.right, 1280);
    EXPECT_EQ(camera.mScreenRect.bottom, 720);

    render.changeDisplayMode(false, 800, 600, true);
    EXPECT_NE(render.getChangeFlags() & sRender::ChangeForcedWindowed, 0u);
    reset();
    EXPECT_EQ(render.getBackBufferSize().w, 800);
    EXPECT_EQ(render.getBackBufferSize().h, 600);
    expectUsable("forced 800x600");

    // These are the two indices just outside the valid range, one below 0 and one equal to the
    // number of modes. Both are refused without leaving a change pending.
    render.setResolution(-1);
    render.setResolution(s32(render.getDisplayModes().getModeNum()));
    EXPECT_EQ(render.getChangeFlags(), 0u);
}

TEST_F(RenderDevice, impossibleResolutionsInTheSettingsFallBackToAnOfferedMode) {
    // The desktop is 1280 x 1024: too wide a width takes the desktop's and a 16:9 height.
    set("DISPLAY", "FullScreen", "ON");
    set("DISPLAY", "Resolution", "9999x9999");
    sRender& render = create();
    EXPECT_TRUE(render.isFullScreen());
    // The height follows from the width: 1280 * 9 / 16 = 720.
    EXPECT_EQ(render.getBackBufferSize().w, 1280);
    EXPECT_EQ(render.getBackBufferSize().h, 720);
    EXPECT_EQ(render.getChangeFlags(),
              u32(sRender::ChangeFullScreen | sRender::ChangeSize | sRender::ChangeCreated));
    // The swap chain starts windowed; the first reset enters the offered mode.
    EXPECT_FALSE(isSwapChainFullScreen());
    const cDisplayModeList::Mode& mode = render.getDisplayModes().getMode(u32(render.getModeIndex()));
    EXPECT_STREQ(mode.mName, "1280x720");
    // The monitor's mode is compared with the list entry and not with 1280 x 720, since a mode
    // keeps its display size apart from the size of its back buffer.
    EXPECT_EQ(render.getDisplayModeSize().w, s32(mode.mDisplayWidth));
    EXPECT_EQ(render.getDisplayModeSize().h, s32(mode.mDisplayHeight));
}

TEST_F(RenderDevice, unreadableResolutionsTakeTheNearestOfferedMode) {
    // One value holds no number, one holds negative sizes and one lacks the height.
    const char* const kValues[] = {"abc", "-5x-7", "1280"};
    for (const char* value : kValues) {
        set("DISPLAY", "FullScreen", "ON");
        set("DISPLAY", "Resolution", value);
        sRender& render = create();
        const s32 nearest = render.getModeIndex();
        // The index is cast to u32 below, where a negative one would turn into a huge position in
        // the mode list.
        ASSERT_GE(nearest, 0) << value;
        EXPECT_EQ(render.getBackBufferSize().w,
                  s32(render.getDisplayModes().getMode(u32(nearest)).mBufferWidth))
            << value;
        EXPECT_TRUE(render.isFullScreen()) << value;
        // Each value needs a renderer created from scratch, as the settings are read during
        // creation. The pointer is cleared so that the fixture keeps no reference to the deleted
        // object.
        delete mpRender;
        mpRender = nullptr;
        EXPECT_EQ(sRender::spInstance, nullptr);
    }
}

TEST_F(RenderDevice, anImpossibleRefreshRateFallsBackToTheMostFrequentRate) {
    set("DISPLAY", "RefreshRate", "1000");
    sRender& render = create();
    ASSERT_GT(render.getDisplayModes().getRateNum(), 0u);
    EXPECT_NE(render.getRefreshRate(), 1000);
    // Entry 0 of the rate list is the most frequent rate, and an unavailable setting falls back to
    // it.
    EXPECT_EQ(render.getRefreshRate(), s32(render.getDisplayModes().getRate(0).mRate));
    EXPECT_GT(render.getDisplayModes().getModeNum(), 0u);
    reset();
    expectUsable("after the refresh-rate fallback");
}

TEST_F(RenderDevice, settingsFromTheFileAndTheSetterRules) {
    set("GRAPHICS", "HDR", "mEdIuM");
    set("DISPLAY", "VSYNC", "ON");
    sRender& render = create();
    // Setting texts are matched without regard to case. Neither HDR nor VSYNC from the file adds a
    // change flag to the two that creation leaves.
    EXPECT_EQ(render.getHDRLevel(), 1u);
    EXPECT_TRUE(render.isVSync());
    EXPECT_EQ(render.getChangeFlags(), u32(sRender::ChangeSize | sRender::ChangeCreated));
    reset();

    // An interval out of range is replaced by 0 and does not keep the previous value; 3 is still
    // accepted.
    render.setPresentInterval(7);
    EXPECT_EQ(render.getPresentInterval(), 0u);
    render.setPresentInterval(3);
    EXPECT_EQ(render.getPresentInterval(), 3u);
    render.setHDRLevel(3);
    EXPECT_EQ(render.getHDRLevel(), 3u);
    EXPECT_EQ(render.getChangeFlags(), u32(sRender::ChangeTargets));
    // 0xB has bits 0, 1 and 3 set, which agrees with levels 1 and 3 both being accepted in this
    // test.
    EXPECT_EQ(render.getHDRChoices(), 0xBu);
    render.setMSAA(4);  // no such choice
    EXPECT_EQ(render.getMSAA(), 0u);
    render.setEffectDetail(0);
    render.setSLI(true);
    EXPECT_EQ(render.getChangeFlags(), u32(sRender::ChangeTargets | sRender::ChangeSLI));
    render.setGammaCurves({0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f});
    EXPECT_TRUE(render.isGammaDirty());
    EXPECT_EQ(render.getGammaCurve(2).p2, 0.6f);
    reset();
    EXPECT_EQ(render.getChangeFlags(), 0u);
    render.applyGamma();  // windowed: nothing reaches the monitor
    EXPECT_FALSE(render.isGammaDirty());

    ZePropertyList list;
    render.registerProperties(list);
    const ZeEaseCurve green = {0.25f, 0.75f};
    // Writing the property has the same effect as the setter: the curve at index 1 changes and the
    // gamma is marked for sending. The interval below likewise obeys the setter's range rule, so 9
    // becomes 0.
    list.find("CurveG")->setValue(&green);
    EXPECT_EQ(render.getGammaCurve(1).p2, 0.75f);
    EXPECT_TRUE(render.isGammaDirty());
    list.find("PresentInterval")->setU32(9);
    EXPECT_EQ(render.getPresentInterval(), 0u);
    EXPECT_STREQ(list.find("DeviceName")->getText(), render.getCaps().mDeviceName);
    EXPECT_EQ(list.find("RTFormat")->getU32(), 15u);
    sRender::Size screen;
    ASSERT_TRUE(list.find("mScreenSize")->getValue(&screen));
    EXPECT_EQ(screen.w, render.getBackBufferSize().w);
}

TEST_F(RenderDevice, registersItsSettingsItemsWithTheApplicationAndReadsThemFromTheFile) {
    set("GRAPHICS", "EffectDetail", "low");
    set("GRAPHICS", "MSAA", "8X");  // not offered here: the value stays
    set("DISPLAY", "VSYNC", "OFF");
    set("DISPLAY", "AdjustAspect", "ON");
    set("DISPLAY", "Resolution", "1280x720");
    sApp app;
    struct WindowScope {  // the window belongs to the tests, not to the application
        ~WindowScope() { sApp::spMainWindow = nullptr; }
    } windowScope;
    // The application exists before the renderer, which registers its items during creation.
    // Locals are destroyed in reverse order, so windowScope clears the window pointer before the
    // application's destructor runs.
    sRender& render = create();
    EXPECT_STREQ(app.getSectionVariant(sApp::SectionGraphics), render.getCaps().mDeviceName);
    EXPECT_STREQ(app.getSectionVariant(sApp::SectionDisplay), render.getCaps().mDeviceName);
    const char* const kNames[] = {"RenderingThread", "FPS",        "SLI",         "HDR",        "MSAA",
                                  "EffectDetail",    "Resolution", "RefreshRate", "FullScreen", "VSYNC",
                                  "AdjustAspect"};
    // Both the number and the order of the items are fixed here; the lookups by position below, 6
    // for Resolution and 4 for MSAA, depend on them.
    ASSERT_EQ(app.getItemNum(), std::size(kNames));
    for (u32 i = 0; i < std::size(kNames); ++i)
        EXPECT_STREQ(app.getItem(i)->getName(), kNames[i]);
    EXPECT_EQ(app.getItem(6)->getChoiceCount(), render.getDisplayModes().getModeNum());

    // VSync is switched on by hand first, so finding it off afterwards proves that readItems()
    // applied the stored OFF.
    render.setVSync(true);
    app.readItems();
    EXPECT_EQ(render.getEffectDetail(), 0u);
    EXPECT_EQ(render.getMSAA(), 0u);
    EXPECT_FALSE(render.isVSync());
    EXPECT_TRUE(render.isAdjustAspect());
    EXPECT_FALSE(render.isFullScreen());
    EXPECT_STREQ(render.getDisplayModes().getMode(u32(render.findCurrentMode())).mName, "1280x720");
    char text[sApp::Item::kTextMax];
    app.getItem(4)->toText(text, sizeof(text));
    EXPECT_STREQ(text, "NONE");
    reset();
    expectUsable("after the settings");
}

}  // namespace
