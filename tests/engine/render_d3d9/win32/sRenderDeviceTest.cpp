/*
 * Runs the Direct3D 9 renderer on a live device and compares what it reports with fixed
 * expectations. The first test needs no device and checks only the text made from result codes.
 * The others write settings where they need them, call create(), which reads them, and then query
 * the renderer. The renderer also publishes itself through static instance pointers, so a test
 * that builds several must delete one before it creates the next. The last test adds an
 * application object and follows the settings through registration, reading and writing back.
 */
#include "FwLive.h"
#include "RenderTestDevice.h"
#include "sAppItem.h"

#include <d3d9.h>

#include <cstring>
#include <iterator>
#include <string>

TEST(RenderDeviceResults, theCheckersCodesAreTheSystemsOwn) {
    struct Named {
        HRESULT mCode;
        const char* mpName;
    };
    // The codes come from the system headers and the names are typed out, so a wrong constant in
    // the formatter shows up as a wrong name. D3DOK_NOAUTOGEN is a success code, yet it is named
    // like the failures.
    const Named kCodes[] = {
        {E_NOTIMPL, "E_NOTIMPL"},
        {E_NOINTERFACE, "E_NOINTERFACE"},
        {E_FAIL, "E_FAIL"},
        {E_INVALIDARG, "E_INVALIDARG"},
        {D3DERR_WASSTILLDRAWING, "D3DERR_WASSTILLDRAWING"},
        {D3DERR_WRONGTEXTUREFORMAT, "D3DERR_WRONGTEXTUREFORMAT"},
        {D3DERR_UNSUPPORTEDCOLOROPERATION, "D3DERR_UNSUPPORTEDCOLOROPERATION"},
        {D3DERR_UNSUPPORTEDCOLORARG, "D3DERR_UNSUPPORTEDCOLORARG"},
        {D3DERR_UNSUPPORTEDALPHAOPERATION, "D3DERR_UNSUPPORTEDALPHAOPERATION"},
        {D3DERR_UNSUPPORTEDALPHAARG, "D3DERR_UNSUPPORTEDALPHAARG"},
        {D3DERR_TOOMANYOPERATIONS, "D3DERR_TOOMANYOPERATIONS"},
        {D3DERR_CONFLICTINGTEXTUREFILTER, "D3DERR_CONFLICTINGTEXTUREFILTER"},
        {D3DERR_UNSUPPORTEDFACTORVALUE, "D3DERR_UNSUPPORTEDFACTORVALUE"},
        {D3DERR_CONFLICTINGRENDERSTATE, "D3DERR_CONFLICTINGRENDERSTATE"},
        {D3DERR_UNSUPPORTEDTEXTUREFILTER, "D3DERR_UNSUPPORTEDTEXTUREFILTER"},
        {D3DERR_CONFLICTINGTEXTUREPALETTE, "D3DERR_CONFLICTINGTEXTUREPALETTE"},
        {D3DERR_DRIVERINTERNALERROR, "D3DERR_DRIVERINTERNALERROR"},
        {D3DERR_NOTFOUND, "D3DERR_NOTFOUND"},
        {D3DERR_MOREDATA, "D3DERR_MOREDATA"},
        {D3DERR_DEVICELOST, "D3DERR_DEVICELOST"},
        {D3DERR_DEVICENOTRESET, "D3DERR_DEVICENOTRESET"},
        {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE"},
        {D3DERR_INVALIDDEVICE, "D3DERR_INVALIDDEVICE"},
        {D3DERR_DRIVERINVALIDCALL, "D3DERR_DRIVERINVALIDCALL"},
        {D3DOK_NOAUTOGEN, "D3DOK_NOAUTOGEN"},
    };
    char text[128];
    for (const Named& named : kCodes) {
        sRender::formatResult(named.mCode, "call", text, sizeof(text));
        // For E_FAIL the text is "E_FAIL : call".
        EXPECT_EQ(std::string(text), std::string(named.mpName) + " : call");
    }
    // Both memory codes give one fixed message, which leaves out the name of the call.
    for (HRESULT code : {E_OUTOFMEMORY, D3DERR_OUTOFVIDEOMEMORY}) {
        sRender::formatResult(code, "call", text, sizeof(text));
        EXPECT_STREQ(text, "ERR08 : Memory overrun.");
    }
    sRender::formatResult(D3DERR_INVALIDCALL, "call", text, sizeof(text));
    EXPECT_STREQ(text, "ERR09 : Unsupported function.");
}

TEST_F(RenderTest, createsAWindowedDeviceWithTheAdaptersCapabilities) {
    sRender& render = create();
    ASSERT_NE(render.getDevice(), nullptr);
    EXPECT_EQ(sRender::spInstance, &render);
    // The cast yields the address of the base part, which can differ from that of the whole
    // object, so the pointers are compared as the same type.
    EXPECT_EQ(cAppRenderer::spInstance, static_cast<cAppRenderer*>(&render));
    EXPECT_EQ(fwLiveDevice(), render.getDevice());
    EXPECT_NE(render.getDeviceName()[0], '\0');

    const cRenderDisplay::Caps& caps = render.getCaps();
    EXPECT_EQ(caps.mVSVersion, 0x0300);
    EXPECT_EQ(caps.mPSVersion, 0x0300);
    EXPECT_EQ(caps.mLDRMSAA, 0x4);
    EXPECT_EQ(render.getMSAAChoices(), 0x5u);
    EXPECT_EQ(caps.mRTFormat, 7u);
    EXPECT_EQ(caps.mVTFetch, 0xEu);
    EXPECT_EQ(render.getHDRLevel(), 1u);
    EXPECT_GT(caps.mVideoMemory, 0u);

    EXPECT_FALSE(render.isFullScreen());
    EXPECT_EQ(render.getResetRequest(), 0x14u);
    EXPECT_EQ(render.getBackBufferSize().w, 1280);
    EXPECT_EQ(render.getBackBufferSize().h, 720);
    // Windowed, the back buffer is the render size, whatever the display mode.
    EXPECT_EQ(render.getDisplayModeSize().w, 1280);
    EXPECT_EQ(render.getDisplayModeSize().h, 720);
    EXPECT_EQ(render.getBufferHeight(), 720);
    EXPECT_EQ(render.getDisplayHeight(), 720);
    const cPresentRect& rect = render.getPresentRect();
    EXPECT_EQ(rect.right - rect.left, 1280);
    EXPECT_EQ(rect.bottom - rect.top, 720);
    EXPECT_GE(render.getDisplayModes().getModeNum(), 1u);
    // 0x800000 / 2 - 0x80000 = 0x380000 for each half.
    EXPECT_EQ(render.getCommandBufferSize(), 0x800000u / 2 - 0x80000u);
    // Both halves must start their command memory and their sort list on a multiple of 32.
    for (u32 half = 0; half < 2; ++half) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(render.getCommandBuffer(half)) % 32, 0u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(render.getSortList(half)) % 32, 0u);
    }

    // The position in this table is the pass number, and the loop below reads one entry for each
    // of kPassNum passes, so a new pass needs its name here at the same index.
    const char* const kPasses[] = {"BEGIN",          "ZPASS",   "SOLID",       "NUKI",
                                   "OCCLUSION",      "OVERLAP", "TRANSPARENT", "EFFECT",
                                   "TRANSPARENT_NZ", "FILTER",  "SCREEN",      "END"};
    for (u32 i = 0; i < sRender::kPassNum; ++i) {
        const sRender::Pass& pass = render.getPass(i);
        EXPECT_STREQ(pass.mName, kPasses[i]);
        EXPECT_EQ(pass.mEnable, 1) << i;
        EXPECT_EQ(pass.mFillMode, 2u) << i;
        // ZPASS (1) gets 112, FILTER (9) and SCREEN (10) get 16, and the other passes get 64.
        EXPECT_EQ(pass.mVSGPR, i == 1 ? 112u : (i == 9 || i == 10) ? 16u : 64u) << i;
    }

    IDirect3DSurface9* backBuffer = nullptr;
    // GetBackBuffer adds a reference to the surface, which has to be released before the renderer
    // and its device go. The description is a copy and stays valid after the release.
    ASSERT_EQ(render.getDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
    D3DSURFACE_DESC desc = {};
    backBuffer->GetDesc(&desc);
    backBuffer->Release();
    EXPECT_EQ(desc.Width, 1280u);
    EXPECT_EQ(desc.Height, 720u);

    // Deleted here rather than in the teardown, so that the cleared instance pointers can be
    // checked. The fixture's pointer is nulled so that it doesn't dangle, and `render` must not be
    // used from here on.
    delete mpRender;
    mpRender = nullptr;
    EXPECT_EQ(sRender::spInstance, nullptr);
    EXPECT_EQ(cAppRenderer::spInstance, nullptr);
    EXPECT_EQ(fwLiveDevice(), nullptr);
}

TEST_F(RenderTest, anHDRSettingChoosesTheModeAndAnUnknownWordKeepsTheDefault) {
    struct Case {
        const char* mpWord;
        u32 mLevel;
    };
    // Lower and upper case are both accepted. The unknown word gives level 1, the same level the
    // device test above sees without setting one.
    const Case kCases[] = {{"low", 0}, {"HIGH", 3}, {"bogus", 1}};
    for (const Case& c : kCases) {
        set("GRAPHICS", "HDR", c.mpWord);
        sRender& render = create();
        EXPECT_EQ(render.getHDRLevel(), c.mLevel) << c.mpWord;
        EXPECT_EQ(render.getResetRequest(), 0x14u) << c.mpWord;
        // The setting is read during creation, so each word needs a new renderer, and the old one
        // has to go first.
        delete mpRender;
        mpRender = nullptr;
    }
}

TEST_F(RenderTest, registersItsSettingsItemsAndReadsThemBackWithGarbageFallingBack) {
    set("GRAPHICS", "EffectDetail", "LOW");
    set("GRAPHICS", "SLI", "perhaps");
    set("GRAPHICS", "MSAA", "8X");  // not offered here: the value stays
    set("DISPLAY", "VSYNC", "sometimes");
    set("DISPLAY", "RefreshRate", "fast");
    set("DISPLAY", "AdjustAspect", "ON");
    // The application exists before the renderer, whose creation names the two section variants
    // after the device and registers the items.
    sApp app;
    // Declared after the application, so its destructor runs first and clears the window pointer
    // before the application is destroyed, even when an ASSERT leaves the test early.
    struct WindowScope {  // the window belongs to the tests, not to the application
        ~WindowScope() { sApp::spMainWindow = nullptr; }
    } windowScope;
    sRender& render = create();
    EXPECT_STREQ(app.getSectionVariant(sApp::SectionGraphics), render.getDeviceName());
    EXPECT_STREQ(app.getSectionVariant(sApp::SectionDisplay), render.getDeviceName());
    const char* const kNames[] = {"RenderingThread", "FPS",        "SLI",         "HDR",        "MSAA",
                                  "EffectDetail",    "Resolution", "RefreshRate", "FullScreen", "VSYNC",
                                  "AdjustAspect"};
    // An ASSERT, because the loop below would otherwise ask for items that don't exist.
    ASSERT_EQ(app.getItemNum(), std::size(kNames));
    for (u32 i = 0; i < std::size(kNames); ++i)
        EXPECT_STREQ(app.getItem(i)->getName(), kNames[i]);
    // Item 6, counted from 0, is Resolution, with one choice for each display mode.
    EXPECT_EQ(app.getItem(6)->getChoiceCount(), render.getDisplayModes().getModeNum());

    // The valid words arrive: LOW becomes detail 0 and ON turns the aspect adjustment on.
    // "perhaps" and "sometimes" leave their switches off, and the MSAA level that isn't offered
    // leaves 0.
    app.readItems();
    EXPECT_EQ(render.getEffectDetail(), 0u);
    EXPECT_FALSE(render.isSLI());
    EXPECT_EQ(render.getMSAA(), 0u);
    EXPECT_FALSE(render.isVSync());
    EXPECT_TRUE(render.isAdjustAspect());
    EXPECT_FALSE(render.isFullScreen());
    EXPECT_EQ(render.getHDRLevel(), 1u);
    EXPECT_STREQ(render.getDisplayModes().getMode(u32(render.findCurrentMode())).mName, "1280x720");

    // Writing stores the values in force, not the words that were read: MSAA changes from "8X" to
    // "NONE", and HDR, which this test never set, is written as MEDIUM for level 1.
    app.writeItems();
    EXPECT_EQ(get("GRAPHICS", "EffectDetail"), "LOW");
    EXPECT_EQ(get("GRAPHICS", "HDR"), "MEDIUM");
    EXPECT_EQ(get("GRAPHICS", "MSAA"), "NONE");
    EXPECT_EQ(get("DISPLAY", "Resolution"), "1280x720");
    EXPECT_EQ(get("DISPLAY", "FullScreen"), "OFF");
    EXPECT_EQ(get("DISPLAY", "AdjustAspect"), "ON");
}
