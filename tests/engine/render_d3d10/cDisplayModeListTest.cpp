/*
 * Feeds small hand-made arrays of output modes to a mode list and checks the buffer sizes and
 * refresh rates it offers. A scan takes the wanted rate by reference and can replace it, so tests
 * read it back afterwards. The last test needs no list: it checks the function that places a
 * buffer's picture inside the display.
 */
#include "cDisplayModeList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using OutputMode = cDisplayModeList::OutputMode;

OutputMode mode(u32 w, u32 h, u32 hz, u32 scanline = 0) { return {w, h, hz * 1000, 1000, scanline, 0}; }

// The walk relies on an entry with a null name after the last choice, also for an empty list.
std::vector<std::string> resolutionNames(const cDisplayModeList& list) {
    std::vector<std::string> names;
    for (const cDisplayModeList::Choice* c = list.getResolutionChoices(); c->mpName; ++c)
        names.push_back(c->mpName);
    return names;
}

// A size that is not found fails the test but goes on with entry 0, because -1 as an unsigned
// index would be 4294967295.
const cDisplayModeList::Mode& entry(const cDisplayModeList& list, s32 w, s32 h) {
    const s32 index = list.find(w, h);
    EXPECT_GE(index, 0) << w << "x" << h;
    return list.getMode(u32(index < 0 ? 0 : index));
}

}  // namespace

// The 720-line mode is too low for 800 and 960 lines, so these take the 1024-line mode, while
// 1280x720 takes its exact fit although that is listed second. The scanline values 1 and 2 show
// which mode was used.
TEST(DisplayModeList, eachBufferEntryUsesTheTightestModeThatHoldsIt) {
    const OutputMode modes[] = {mode(1280, 1024, 60, 1), mode(1280, 720, 60, 2)};
    cDisplayModeList list;
    s32 rate = 60;
    list.scan(modes, 2, rate);
    EXPECT_EQ(resolutionNames(list),
              (std::vector<std::string>{"1280x720", "1280x800", "1280x960", "1280x1024"}));
    EXPECT_EQ(entry(list, 1280, 720).mDisplayHeight, 720u);
    EXPECT_EQ(entry(list, 1280, 720).mScanlineOrdering, 2u);
    EXPECT_EQ(entry(list, 1280, 800).mDisplayHeight, 1024u);
    EXPECT_EQ(entry(list, 1280, 960).mDisplayHeight, 1024u);
    EXPECT_EQ(entry(list, 1280, 1024).mDisplayHeight, 1024u);
    EXPECT_EQ(entry(list, 1280, 1024).mFormat, 28u);
    EXPECT_EQ(list.getLargest().w, 1280);
    EXPECT_EQ(list.getLargest().h, 1024);
    EXPECT_EQ(rate, 60);
}

// 1366 is even but not divisible by 4, and its mode adds no entry. The 16:9 height for 1360 is
// 765, which becomes 766 here.
TEST(DisplayModeList, oddWidthsAreSkippedAndHeightsAreMadeEven) {
    const OutputMode modes[] = {mode(1366, 768, 60), mode(1360, 768, 60)};
    cDisplayModeList list;
    s32 rate = 60;
    list.scan(modes, 2, rate);
    EXPECT_EQ(resolutionNames(list), (std::vector<std::string>{"1360x766", "1360x768"}));
    EXPECT_EQ(list.getLargest().w, 1360);
}

// No mode runs at 0 Hz, so the counts decide: 60 Hz occurs twice, 75 and 85 Hz once each. The
// sizes come from the 60 Hz modes, the rate choices from all modes.
TEST(DisplayModeList, withoutModesAtTheWantedRateTheMostFrequentRateIsAdoptedAndScannedAgain) {
    const OutputMode modes[] = {mode(1024, 768, 60), mode(1280, 1024, 60), mode(1280, 1024, 75),
                                mode(640, 480, 85)};
    cDisplayModeList list;
    s32 rate = 0;
    list.scan(modes, 4, rate);
    EXPECT_EQ(rate, 60);
    EXPECT_EQ(resolutionNames(list), (std::vector<std::string>{"1024x640", "1024x768", "1280x720", "1280x800",
                                                               "1280x960", "1280x1024"}));
    ASSERT_EQ(list.getRateNum(), 3u);
    const cDisplayModeList::Choice* rates = list.getRefreshRateChoices();
    EXPECT_STREQ(rates[0].mpName, "60Hz");
    EXPECT_EQ(rates[0].mValue, 60u);
    EXPECT_STREQ(rates[1].mpName, "75Hz");
    EXPECT_STREQ(rates[2].mpName, "85Hz");
    EXPECT_EQ(rates[3].mpName, nullptr);
}

TEST(DisplayModeList, anImpossibleRateThatAnotherScanCannotMendLeavesAnEmptyList) {
    // Every rate that exists only carries modes too small for an entry.
    const OutputMode modes[] = {mode(640, 480, 60), mode(720, 576, 50)};
    cDisplayModeList list;
    s32 rate = 144;
    list.scan(modes, 2, rate);
    // Both rates occur once, and the one listed first is adopted, although it yields no entry
    // either.
    EXPECT_EQ(rate, 60);
    EXPECT_EQ(list.getModeNum(), 0u);
    EXPECT_EQ(list.findNearest(800, 600), -1);
    EXPECT_EQ(list.getResolutionChoices()[0].mpName, nullptr);
}

TEST(DisplayModeList, ratesAreRoundedUpAndModesWithANinthRateAreIgnored) {
    std::vector<OutputMode> modes = {{1024, 768, 59940, 1001, 0, 0}};  // 59.94 Hz counts as 60
    for (u32 hz = 50; hz < 59; ++hz)
        modes.push_back(mode(1024, 768, hz));
    modes.push_back({1024, 768, 60, 0, 0, 0});  // no denominator: rate 0, never a division by zero
    cDisplayModeList list;
    s32 rate = 60;
    list.scan(modes.data(), u32(modes.size()), rate);
    EXPECT_EQ(rate, 60);
    // 60 and then 50 to 56 fill the eight places in order of appearance, unsorted; 57 and 58 find
    // none left.
    ASSERT_EQ(list.getRateNum(), 8u);
    EXPECT_EQ(list.getRate(0).mRate, 60u);
    EXPECT_EQ(list.getRate(7).mRate, 56u);
    EXPECT_EQ(resolutionNames(list), (std::vector<std::string>{"1024x640", "1024x768"}));
    EXPECT_EQ(entry(list, 1024, 768).mRefreshNumerator, 59940u);
}

// No modes are counted without a scan, so the rate's count, its choice value and the largest size
// are 0. After a scan the choice value is the rate itself.
TEST(DisplayModeList, fixedListOffersFourSizesAndOneSixtyHertzRate) {
    cDisplayModeList list;
    list.setFixed();
    EXPECT_EQ(resolutionNames(list),
              (std::vector<std::string>{"800x600", "1024x768", "1152x720", "1280x720"}));
    ASSERT_EQ(list.getRateNum(), 1u);
    EXPECT_STREQ(list.getRate(0).mName, "60Hz");
    EXPECT_EQ(list.getRate(0).mCount, 0u);
    EXPECT_EQ(list.getRefreshRateChoices()[0].mValue, 0u);
    EXPECT_EQ(list.getLargest().w, 0);
    EXPECT_EQ(list.getMode(2).mDisplayWidth, 1152u);
    EXPECT_EQ(list.getMode(2).mDisplayHeight, 720u);
}

// 912x684 lies 112 by 84 away from both 800x600 and 1024x768, and the earlier entry wins. An
// unfilled list answers -1.
TEST(DisplayModeList, nearestModeTakesTheFirstOnTies) {
    cDisplayModeList list;
    EXPECT_EQ(list.findNearest(800, 600), -1);
    list.setFixed();
    EXPECT_STREQ(list.getMode(u32(list.findNearest(912, 684))).mName, "800x600");
    EXPECT_STREQ(list.getMode(u32(list.findNearest(1200, 700))).mName, "1152x720");
    EXPECT_STREQ(list.getMode(u32(list.findNearest(5000, 5000))).mName, "1280x720");
}

// The adjustment compares the ratios of the largest mode and the display. In the first case 1.6 /
// 1.25 = 1.28 stretches 720 lines to 921, and (1024 - 921) / 2 leaves 51 above. In the fourth,
// 1024 * 1.28 would exceed 1024 lines, so the width becomes 1280 / 1.28 = 1000, with 140 columns
// free on each side.
TEST(PresentRect, fullScreenCentresTheBufferAndAdjustsTheAspect) {
    struct Case {
        bool mFullScreen, mAdjust;
        cDisplayModeList::Size mBuffer, mDisplay, mLargest;
        cPresentRect mExpected;
    } const cases[] = {
        {true, true, {1280, 720}, {1280, 1024}, {1920, 1200}, {0, 51, 1280, 972}},
        {true, false, {1280, 720}, {1280, 1024}, {1920, 1200}, {0, 152, 1280, 872}},
        {false, true, {1280, 720}, {1280, 1024}, {1920, 1200}, {0, 0, 1280, 720}},
        // Stretching the height would overflow the display: the width shrinks instead.
        {true, true, {1280, 1024}, {1280, 1024}, {1920, 1200}, {140, 0, 1140, 1024}},
        // Ratios outside 0.5 to 2 and a missing largest size leave the buffer as it is.
        {true, true, {800, 600}, {800, 600}, {4000, 600}, {0, 0, 800, 600}},
        {true, true, {800, 600}, {1024, 768}, {0, 0}, {112, 84, 912, 684}},
    };
    for (const Case& c : cases) {
        const cPresentRect rect =
            computePresentRect(c.mFullScreen, c.mAdjust, c.mBuffer, c.mDisplay, c.mLargest);
        EXPECT_EQ(rect.left, c.mExpected.left) << c.mBuffer.w << "x" << c.mBuffer.h;
        EXPECT_EQ(rect.top, c.mExpected.top) << c.mBuffer.w << "x" << c.mBuffer.h;
        EXPECT_EQ(rect.right, c.mExpected.right) << c.mBuffer.w << "x" << c.mBuffer.h;
        EXPECT_EQ(rect.bottom, c.mExpected.bottom) << c.mBuffer.w << "x" << c.mBuffer.h;
    }
}
