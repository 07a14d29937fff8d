/*
 * Checks the display settings against made-up adapter modes, with the device state and client size
 * supplied by the test. TestDisplay feeds its mode table to the scan, and the mode tests read the
 * resolution and rate lists that come out. The settings tests change a setting and read it back,
 * often with the reset request bits that the change raised. Where those bits matter, start() or
 * clearResetRequest() empties them before the change that is measured. The creation tests call
 * static helpers with plain values and need no display object.
 */
#include "cRenderDisplay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Size = cRenderDisplay::Size;
using OutputMode = cRenderDisplay::OutputMode;

OutputMode mode(u32 w, u32 h, u32 hz) { return {w, h, hz, 1, 0, 0}; }

/// The display settings over a table of adapter modes, a client size and a device state of the test's.
class TestDisplay : public cRenderDisplay {
public:
    // The rate is set before the scan because the scan picks its resolutions by it. The virtual
    // call reaches the override below, since the base class is complete by now and mAdapterModes
    // is filled.
    explicit TestDisplay(std::vector<OutputMode> modes, s32 refreshRate = 60)
        : mAdapterModes(std::move(modes)) {
        mRefreshRate = refreshRate;
        enumDisplayModes();
    }
    void enumDisplayModes() override { scanDisplayModes(mAdapterModes.data(), u32(mAdapterModes.size())); }

    Caps& caps() { return mCaps; }
    void setState(DeviceState state) { mState = state; }
    void setClientSize(Size size) { mClient = size; }
    void clearResetRequest() { mResetRequest = 0; }
    /// A device made at this render size, windowed or full screen, as creation leaves it.
    void start(Size size, bool fullScreen) {
        // Starting from a window makes the full-screen change a real one, run through the same
        // code as a later switch. The request bits it raises are cleared at the end, so that a
        // test sees only its own.
        mFullScreen = 0;
        mScreenSize = mBackBufferSize = size;
        if (fullScreen)
            changeDisplayMode(true, size, false);
        mResetRequest = 0;
    }
    std::vector<std::string> modeNames() const {
        std::vector<std::string> names;
        // The choice list ends with an entry whose name is null, so no count is needed.
        for (const Choice* c = mModes.getResolutionChoices(); c->mpName; ++c)
            names.push_back(c->mpName);
        return names;
    }

protected:
    DeviceState getDeviceState() const override { return mState; }
    Size getClientSize() const override { return mClient; }

private:
    std::vector<OutputMode> mAdapterModes;
    DeviceState mState = DeviceState::Ready;
    Size mClient = {1000, 700};
};

/// The mode record of a nominal size; null when none.
const cDisplayModeList::Mode* findMode(const cRenderDisplay& display, s32 w, s32 h) {
    // An unknown size gives a negative index, so the sign is tested before the cast to u32. The
    // returned pointer leads into the display's own list and must not outlive it.
    const s32 index = display.getDisplayModes().find(w, h);
    return index < 0 ? nullptr : &display.getDisplayModes().getMode(u32(index));
}

}  // namespace

TEST(RenderDisplayModes, modeTablesGiveTheOfferedResolutions) {
    struct Case {
        const char* mpName;
        std::vector<OutputMode> mModes;
        std::vector<std::string> mExpected;
    };
    // These widths yield the 16:9, 16:10 and 4:3 heights that fit into the mode, plus the mode's
    // own height: 1280x1024 gives 720, 800, 960 and 1024. A width of 1366 is not divisible by 8
    // and yields nothing. The third mode reports rate 0 although 60 is asked for, and its sizes
    // are still offered.
    const Case kCases[] = {
        {"width not a multiple of 8", {mode(1366, 768, 60)}, {}},
        {"16:10 mode", {mode(1280, 800, 60)}, {"1280x720", "1280x800"}},
        {"this machine's one mode", {mode(1280, 1024, 0)}, {"1280x720", "1280x800", "1280x960", "1280x1024"}},
        {"two modes, sorted",
         {mode(1600, 1200, 60), mode(1280, 960, 60)},
         {"1280x720", "1280x800", "1280x960", "1600x900", "1600x1000", "1600x1200"}},
    };
    for (const Case& c : kCases) {
        const TestDisplay display(c.mModes);
        EXPECT_EQ(display.modeNames(), c.mExpected) << c.mpName;
        // 22 is the Direct3D 9 format X8R8G8B8.
        for (u32 i = 0; i < display.getDisplayModes().getModeNum(); ++i)
            EXPECT_EQ(display.getDisplayModes().getMode(i).mFormat, 22u) << c.mpName;
    }
    const TestDisplay wide({mode(1280, 800, 60)});
    for (const char* name : {"1280x720", "1280x800"}) {
        // The sixth character tells the two names apart. Both nominal sizes are carried by the one
        // 1280x800 mode, so 1280x720 also has a display height of 800.
        const cDisplayModeList::Mode* m = findMode(wide, 1280, name[5] == '7' ? 720 : 800);
        ASSERT_NE(m, nullptr) << name;
        EXPECT_EQ(m->mDisplayWidth, 1280u) << name;
        EXPECT_EQ(m->mDisplayHeight, 800u) << name;
    }
}

TEST(RenderDisplayModes, aNominalSizeKeepsTheSmallestDisplayModeThatHoldsIt) {
    // The larger mode comes first and could hold 1280x960 as well, so a scan that kept its first
    // match would report a display height of 1024. The largest display size is tracked apart from
    // the records.
    const TestDisplay display({mode(1280, 1024, 60), mode(1280, 960, 60)});
    u32 records = 0;
    for (u32 i = 0; i < display.getDisplayModes().getModeNum(); ++i)
        records += std::strcmp(display.getDisplayModes().getMode(i).mName, "1280x960") == 0 ? 1 : 0;
    EXPECT_EQ(records, 1u);
    const cDisplayModeList::Mode* m = findMode(display, 1280, 960);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->mDisplayHeight, 960u);
    EXPECT_EQ(display.getLargestDisplaySize().h, 1024);
}

TEST(RenderDisplayModes, aRateWithoutResolutionsFallsBackOnceToTheMostCommonRate) {
    // Rate 50 matches nothing; 75 occurs twice and 60 once, so 75 is taken. For the width 1024 the
    // list has the heights 640 and 768, but not the 16:9 height 576.
    const TestDisplay fallback({mode(1280, 1024, 60), mode(1280, 1024, 75), mode(1024, 768, 75)}, 50);
    EXPECT_EQ(fallback.getRefreshRate(), 75);
    EXPECT_EQ(fallback.modeNames(), (std::vector<std::string>{"1024x640", "1024x768", "1280x720", "1280x800",
                                                              "1280x960", "1280x1024"}));
    // The common rate has no resolution either: the lists stay empty after one more scan.
    const TestDisplay empty({mode(1280, 1024, 60), mode(640, 480, 75), mode(720, 480, 75)}, 50);
    EXPECT_EQ(empty.getRefreshRate(), 75);
    EXPECT_TRUE(empty.modeNames().empty());
}

TEST(RenderDisplayModes, theNinthRateAndTheSixtyFifthRecordAreDropped) {
    std::vector<OutputMode> rates;
    for (u32 hz = 60; hz < 68; ++hz)
        rates.push_back(mode(1280, 1024, hz));
    // The ninth rate is the only one with a 1600-wide mode, so a largest width of 1280 shows that
    // a dropped rate takes its mode with it.
    rates.push_back(mode(1600, 1200, 68));
    const TestDisplay nine(rates);
    EXPECT_EQ(nine.getDisplayModes().getRateNum(), 8u);
    EXPECT_EQ(nine.getLargestDisplaySize().w, 1280);
    // The pointer walks in step with the rates and ends on the null-named entry, which the check
    // after the loop reads.
    const cDisplayModeList::Choice* rate = nine.getDisplayModes().getRefreshRateChoices();
    for (u32 hz = 60; hz < 68; ++hz, ++rate)
        EXPECT_EQ(rate->mValue, hz);
    EXPECT_EQ(rate->mpName, nullptr);

    // Tall modes give four records each.
    std::vector<OutputMode> sizes;
    // 17 modes with four records each make 68, more than the list holds. The sizes grow in steps
    // of 8 because other widths would yield no records.
    for (u32 i = 0; i < 17; ++i)
        sizes.push_back(mode(1280 + 8 * i, 1280 + 8 * i, 60));
    const TestDisplay many(sizes);
    EXPECT_EQ(many.getDisplayModes().getModeNum(), cDisplayModeList::kModeMax);
    const cDisplayModeList::Choice* choices = many.getDisplayModes().getResolutionChoices();
    // Width outweighs height in the key, so the strict comparison below demands an order by width,
    // then height, with no size listed twice.
    auto key = [&many](const cDisplayModeList::Choice& c) {
        const cDisplayModeList::Mode& m = many.getDisplayModes().getMode(c.mValue);
        return u64(m.mBufferWidth) * 65536 + m.mBufferHeight;
    };
    for (u32 i = 1; i < cDisplayModeList::kModeMax; ++i)
        EXPECT_LT(key(choices[i - 1]), key(choices[i])) << i;
    EXPECT_EQ(choices[cDisplayModeList::kModeMax].mpName, nullptr);
}

TEST(RenderDisplaySettings, multisampleChoicesFollowTheHDRModesFormat) {
    struct Case {
        u32 mHDRLevel;
        u32 mChoices;
    };
    // Bit n of the result stands for choice n, and bit 0 for no multisampling. Level 0 reads the
    // LDR mask, levels 1 and 2 the MDR mask, levels 3 and 4 the HDR mask: LDR 0x2 gives 0x3. Bit 3
    // brings bit 4 with it, so HDR 0x8 gives 0x19.
    const Case kCases[] = {{0, 0x3}, {1, 0x5}, {2, 0x5}, {3, 0x19}, {4, 0x19}};
    TestDisplay display({mode(1280, 1024, 60)});
    cRenderDisplay::Caps& caps = display.caps();
    caps.mRTFormat = 0x7;
    caps.mLDRMSAA = 0x2;
    caps.mMDRMSAA = 0x4;
    caps.mHDRMSAA = 0x8;
    for (const Case& c : kCases) {
        display.setHDRLevel(c.mHDRLevel);
        EXPECT_EQ(display.getMSAAChoices(), c.mChoices) << c.mHDRLevel;
        // The loop stops at 3 because the two answers part at choice 4: with the full masks below,
        // its bit is set in 0x1F while isMSAASupported(4) is false.
        for (u32 choice = 1; choice <= 3; ++choice)
            EXPECT_EQ(display.isMSAASupported(choice), (c.mChoices & (1u << choice)) != 0)
                << c.mHDRLevel << " " << choice;
    }
    // The level is still 4 from the loop. The four CSAA bits become choices 5 to 8, so the list
    // grows to 0x1F | 0xF << 5 = 0x1FF, but only for a device name with NVIDIA in capitals.
    // isMSAASupported(8) is already true before a name is set.
    caps.mLDRMSAA = caps.mMDRMSAA = caps.mHDRMSAA = 0x1E;
    caps.mLDRCSAA = caps.mHDRCSAA = 0xF;
    caps.mMDRCSAA = 0xF;
    EXPECT_FALSE(display.isMSAASupported(4));
    EXPECT_FALSE(display.isMSAASupported(9));
    EXPECT_TRUE(display.isMSAASupported(8));
    EXPECT_EQ(display.getMSAAChoices(), 0x1Fu);
    std::strcpy(caps.mDeviceName, "NVIDIA GeForce");
    EXPECT_EQ(display.getMSAAChoices(), 0x1FFu);
    std::strcpy(caps.mDeviceName, "nvidia GeForce");
    EXPECT_EQ(display.getMSAAChoices(), 0x1Fu);
}

TEST(RenderDisplaySettings, aMultisampleChoiceOfTheOldHDRModeReadsAsNone) {
    TestDisplay display({mode(1280, 1024, 60)});
    display.caps().mRTFormat = 0x7;
    display.caps().mLDRMSAA = 0x4;
    display.setMSAA(2);
    EXPECT_EQ(display.getMSAA(), 2u);
    // The LDR mask allows choice 2 but the HDR mask is empty, so the choice no longer counts at
    // level 3. Without the format bits set above, the level change itself would be refused.
    display.setHDRLevel(3);
    EXPECT_EQ(display.getMSAA(), 0u);
}

TEST(RenderDisplaySettings, hdrLevelsNeedTheirTargetFormat) {
    struct Case {
        u32 mRTFormat;
        u32 mLevel;
        bool mAccepted;
    };
    // Level 0 needs format bit 0x1, level 1 needs 0x4 and level 3 needs 0x2; levels 2 and 4 are
    // taken with no bit at all.
    const Case kCases[] = {{0x0, 1, false}, {0x4, 1, true}, {0x0, 3, false}, {0x2, 3, true},
                           {0x0, 2, true},  {0x0, 4, true}, {0x6, 0, false}, {0x1, 0, true}};
    for (const Case& c : kCases) {
        TestDisplay display({mode(1280, 1024, 60)});
        display.caps().mRTFormat = c.mRTFormat;
        // The start must differ from the tested level, or setting that level would be no change.
        // Level 2 serves as the start for level 0 because it needs no format bit.
        const u32 start = c.mLevel == 0 ? 2 : 0;
        display.setHDRLevel(start);
        display.clearResetRequest();
        display.setHDRLevel(c.mLevel);
        EXPECT_EQ(display.getHDRLevel(), c.mAccepted ? c.mLevel : start) << c.mRTFormat << " " << c.mLevel;
        EXPECT_EQ(display.getResetRequest(), c.mAccepted ? 0x40u : 0u) << c.mRTFormat << " " << c.mLevel;
    }
    TestDisplay display({mode(1280, 1024, 60)});
    display.caps().mRTFormat = 0x4;
    // 0x4 gives levels 0 and 1, and 0x2 gives levels 0 and 3. Bit 0 is set here without format bit
    // 0x1, and levels 2 and 4 are not listed although the setter takes them.
    EXPECT_EQ(display.getHDRChoices(), 0x3u);
    display.caps().mRTFormat = 0x2;
    EXPECT_EQ(display.getHDRChoices(), 0x9u);
}

TEST(RenderDisplaySettings, hdrSettingWordsAndCapabilityDefaults) {
    struct Word {
        const char* mpText;
        u32 mLevel;
    };
    // Words match as a whole and without regard to case. The others, prefixes such as "hig" and
    // longer words such as "lowest" included, return the fallback passed in, here 2.
    const Word kWords[] = {{"high", 3},  {"HIGH", 3}, {"Medium", 1}, {"low", 0},
                           {"ultra", 2}, {"hig", 2},  {"lowest", 2}, {"", 2}};
    for (const Word& w : kWords)
        EXPECT_EQ(cRenderDisplay::parseHDRLevel(w.mpText, 2), w.mLevel) << w.mpText;

    cRenderDisplay::Caps caps;
    // Level 1 wins when its bit 0x4 is there, even beside 0x2. Without 0x4, blending alone still
    // gives level 0, and level 3 follows once HDR sample bits are added.
    caps.mRTFormat = 0x7;
    EXPECT_EQ(cRenderDisplay::defaultHDRLevel(caps), 1u);
    caps.mRTFormat = 0x3;
    caps.mHDRBlending = 1;
    EXPECT_EQ(cRenderDisplay::defaultHDRLevel(caps), 0u);
    caps.mHDRMSAA = 0x4;
    EXPECT_EQ(cRenderDisplay::defaultHDRLevel(caps), 3u);
}

TEST(RenderDisplaySettings, eachSetterSetsOnlyItsResetBit) {
    struct Case {
        const char* mpName;
        void (*mpChange)(cRenderDisplay&);
        u32 mBit;
    };
    // The unchanged cases rely on VSYNC and SLI being off in a new display. Choice 3 is refused
    // because the LDR mask 0x4 set below holds only choice 2.
    const Case kCases[] = {
        {"VSYNC", [](cRenderDisplay& d) { d.setVSync(true); }, 0x20},
        {"interval", [](cRenderDisplay& d) { d.setPresentInterval(2); }, 0x20},
        {"HDR", [](cRenderDisplay& d) { d.setHDRLevel(1); }, 0x40},
        {"effect detail", [](cRenderDisplay& d) { d.setEffectDetail(0); }, 0x40},
        {"MSAA", [](cRenderDisplay& d) { d.setMSAA(2); }, 0x80},
        {"SLI", [](cRenderDisplay& d) { d.setSLI(true); }, 0x100},
        {"unchanged VSYNC", [](cRenderDisplay& d) { d.setVSync(false); }, 0},
        {"unchanged SLI", [](cRenderDisplay& d) { d.setSLI(false); }, 0},
        {"unsupported MSAA", [](cRenderDisplay& d) { d.setMSAA(3); }, 0},
        {"aspect", [](cRenderDisplay& d) { d.setAdjustAspect(true); }, 0},
    };
    for (const Case& c : kCases) {
        // A new display for each case keeps the request bits of one change from adding to the
        // next.
        TestDisplay display({mode(1280, 1024, 60)});
        display.caps().mRTFormat = 0x7;
        display.caps().mLDRMSAA = 0x4;
        display.start({1280, 720}, false);
        c.mpChange(display);
        EXPECT_EQ(display.getResetRequest(), c.mBit) << c.mpName;
    }
}

TEST(RenderDisplaySettings, presentIntervalsAboveThreeBecomeZero) {
    TestDisplay display({mode(1280, 1024, 60)});
    display.setPresentInterval(3);
    EXPECT_EQ(display.getPresentInterval(), 3u);
    // A value above the range is not held at 3 but falls to 0.
    display.setPresentInterval(4);
    EXPECT_EQ(display.getPresentInterval(), 0u);
    display.setPresentInterval(7);
    EXPECT_EQ(display.getPresentInterval(), 0u);
}

TEST(RenderDisplaySettings, requestsWhileTheDeviceIsLostAreDropped) {
    TestDisplay display({mode(1280, 1024, 60), mode(1280, 1024, 75)});
    display.start({1280, 720}, true);
    display.setState(cRenderDisplay::DeviceState::Lost);
    // Each of these four requests asks for something other than the present state, so the
    // unchanged values below show that all of them were dropped.
    display.setResolution(display.getDisplayModes().find(1280, 960));
    display.setFullScreen(false);
    display.setRefreshRate(75);
    display.changeDisplayMode(true, {1280, 1024}, false);
    EXPECT_EQ(display.getResetRequest(), 0u);
    EXPECT_TRUE(display.isFullScreenMode());
    EXPECT_EQ(display.getScreenSize().h, 720);
    EXPECT_EQ(display.getRefreshRate(), 60);

    // Window activation goes ahead; a device waiting for its reset takes requests.
    display.changeDisplayMode(false, {1280, 800}, true);
    // The call above gets through in the lost state because its last argument is true; the earlier
    // one with false was dropped.
    EXPECT_EQ(display.getResetRequest(), 0x1u | 0x4 | 0x8 | 0x200);
    display.setState(cRenderDisplay::DeviceState::NotReset);
    display.setResolution(display.getDisplayModes().find(1280, 960));
    EXPECT_EQ(display.getScreenSize().h, 960);
}

TEST(RenderDisplaySettings, leavingFullScreenClearsAPendingRefreshRateChange) {
    TestDisplay display({mode(1280, 1024, 60), mode(1280, 1024, 75)});
    display.start({1280, 720}, true);
    display.setRefreshRate(75);
    EXPECT_EQ(display.getRefreshRate(), 75);
    EXPECT_EQ(display.getResetRequest(), 0x2u);
    // Bit 0x2 is the pending rate change. The switch to a window removes it, while the rate value
    // stays at 75. The mask below leaves out bits that this test does not judge.
    display.setFullScreen(false);
    EXPECT_FALSE(display.isFullScreenMode());
    EXPECT_EQ(display.getResetRequest() & (0x1u | 0x2 | 0x8), 0x1u | 0x8);
    // The client size 1000 x 700 snaps to the nearest mode's nominal size.
    EXPECT_EQ(display.getScreenSize().w, 1280);
    EXPECT_EQ(display.getScreenSize().h, 720);
    EXPECT_EQ(display.getBackBufferSize().h, 720);
    EXPECT_EQ(display.getModeIndex(), -1);
    // A rate change waits while a full-screen switch is pending.
    display.setRefreshRate(60);
    EXPECT_EQ(display.getRefreshRate(), 75);
}

TEST(RenderDisplaySettings, fullScreenTakesTheModesDisplaySizeForTheBackBuffer) {
    TestDisplay display({mode(1280, 1024, 60)});
    display.start({1280, 720}, false);
    // The picture keeps its nominal 720 lines, while the back buffer grows to the 1024 lines of
    // the display mode that carries it.
    display.setFullScreen(true);
    EXPECT_TRUE(display.isFullScreenMode());
    EXPECT_EQ(display.getResetRequest(), 0x1u | 0x4);
    EXPECT_EQ(display.getScreenSize().h, 720);
    EXPECT_EQ(display.getBackBufferSize().h, 1024);
    EXPECT_EQ(display.getModeIndex(), display.getDisplayModes().find(1280, 720));
    EXPECT_EQ(display.findCurrentMode(), display.getModeIndex());

    // With an empty mode list there is nothing to switch to, so the display stays windowed and no
    // reset bit is raised.
    TestDisplay noModes({});
    noModes.start({1280, 720}, false);
    noModes.setFullScreen(true);
    EXPECT_FALSE(noModes.isFullScreenMode());
    EXPECT_EQ(noModes.getResetRequest(), 0u);
}

TEST(RenderDisplaySettings, presentRectangleLetterboxesAWidePictureOnANarrowDisplay) {
    TestDisplay display({mode(1280, 960, 60)});
    display.start({1280, 720}, true);
    display.setAdjustAspect(true);
    // A 720-line picture on 960 lines leaves 240, split into two bars of 120, so it spans 120 to
    // 840. In the windowed case below the back buffer has the picture's own size and there are no
    // bars.
    const cPresentRect& rect = display.getPresentRect();
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 120);
    EXPECT_EQ(rect.right, 1280);
    EXPECT_EQ(rect.bottom, 840);

    TestDisplay windowed({mode(1280, 960, 60)});
    windowed.start({1280, 720}, false);
    windowed.setAdjustAspect(true);
    EXPECT_EQ(windowed.getPresentRect().top, 0);
    EXPECT_EQ(windowed.getPresentRect().bottom, 720);
}

TEST(RenderDisplayCreation, fullScreenSizeFromTheResolutionSetting) {
    struct Case {
        const char* mpResolution;
        Size mDesktop;
        Size mExpected;
    };
    const Size kPreset = {1280, 720};
    // "Unknown", in capitals or not, takes the third argument. Otherwise each side is read by
    // itself, a missing or negative one falls back to the preset, and the result is limited to the
    // desktop. The width is then rounded up to a multiple of 8: 2560 is cut to 1366 and becomes
    // 1368.
    const Case kCases[] = {
        {"Unknown", {1920, 1080}, {1000, 700}},    {"UNKNOWN", {1920, 1080}, {1000, 700}},
        {"1600x900", {1920, 1080}, {1600, 900}},   {"", {1920, 1080}, {1280, 720}},
        {nullptr, {1920, 1080}, {1280, 720}},      {"garbage", {1920, 1080}, {1280, 720}},
        {"1024x", {1920, 1080}, {1024, 720}},      {"x600", {1920, 1080}, {1280, 600}},
        {"-5x-7", {1920, 1080}, {1280, 720}},      {"2560x1440", {1366, 768}, {1368, 768}},
        {"1920x1200", {1900, 1000}, {1904, 1000}}, {"1280x1024", {1280, 1000}, {1280, 1000}},
    };
    for (const Case& c : kCases) {
        const Size size =
            cRenderDisplay::resolveFullScreenSize(c.mpResolution, kPreset, {1000, 700}, c.mDesktop);
        EXPECT_EQ(size.w, c.mExpected.w) << (c.mpResolution ? c.mpResolution : "(absent)");
        EXPECT_EQ(size.h, c.mExpected.h) << (c.mpResolution ? c.mpResolution : "(absent)");
    }
}

TEST(RenderDisplayCreation, shaderVersionsChooseVertexProcessingOrEndTheProgram) {
    struct Case {
        u16 mVS, mPS;
        bool mOk, mSoftware;
        const char* mpText;
    };
    // A vertex version of 0 selects software processing, but only if the pixel version passes: 0
    // with pixel 1.1 fails and leaves the flag false. The high byte is the major number, so 0x0101
    // prints as 1.1.
    const Case kCases[] = {
        {0x0300, 0x0300, true, false, ""},
        {0x0000, 0x0300, true, true, ""},
        {0x0200, 0x0300, false, false, "ERR07 : Unsupported vertex shader version detected. 2.0"},
        {0x0300, 0x0200, false, false, "ERR06 : Unsupported pixel shader version detected. 2.0"},
        {0x0000, 0x0101, false, false, "ERR06 : Unsupported pixel shader version detected. 1.1"},
    };
    for (const Case& c : kCases) {
        char text[128] = "";
        // Starting from the opposite value shows that the function writes the flag itself, on
        // failure too.
        bool software = !c.mSoftware;
        EXPECT_EQ(cRenderDisplay::checkShaderVersions(c.mVS, c.mPS, software, text, sizeof(text)), c.mOk)
            << c.mpText;
        EXPECT_EQ(software, c.mSoftware) << c.mpText;
        EXPECT_STREQ(text, c.mpText);
    }
}

TEST(RenderDisplayCreation, sampleMasksNeedTheDepthFormatAndBothWindowModes) {
    using F = cRenderDisplay::SampleFormat;
    cRenderDisplay::SampleAnswers answers;
    // Sample index 0, 1 and 2 stand for 2, 4 and 8 samples. The levels are a count, so the highest
    // quality is one less. Answers that are not filled in count as unsupported.
    auto answer = [&answers](u32 windowed, u32 sampleIndex, F format, u32 levels) {
        answers.mAnswer[windowed][sampleIndex][format] = {true, levels};
    };
    for (u32 windowed = 0; windowed < 2; ++windowed) {
        answer(windowed, 1, F::SampleDepth, 5);  // 4 samples
        answer(windowed, 2, F::SampleDepth, 3);  // 8 samples
        answer(windowed, 1, F::SampleLDR, 3);
        answer(windowed, 1, F::SampleHDR, 5);
        answer(windowed, 2, F::SampleHDR, 3);
        answer(windowed, 0, F::SampleMDR, 1);  // 2 samples, but not for the depth format
    }
    answer(1, 2, F::SampleLDR, 1);  // 8 samples windowed only
    cRenderDisplay::Caps caps;
    cRenderDisplay::computeSampleMasks(answers, caps);
    // 4 samples are mask bit 0x4 and 8 samples 0x8. LDR lacks 0x8 because its 8-sample answer is
    // missing for full screen, and MDR lacks 2 samples because the depth format has no such
    // answer.
    EXPECT_EQ(caps.mLDRMSAA, 0x4);
    EXPECT_EQ(caps.mHDRMSAA, 0xC);
    EXPECT_EQ(caps.mMDRMSAA, 0x0);
    EXPECT_EQ(caps.mLDRCSAA, 0x1);  // C8X: 4 samples over quality 2
    // Five levels at 4 samples and three at 8 are enough for all four bits; LDR, with three levels
    // at 4 samples only, reaches just the first.
    EXPECT_EQ(caps.mHDRCSAA, 0xF);
    EXPECT_EQ(caps.mMDRCSAA, 0x0u);
}
