/*
 * Checks the benchmark result screen through the text it draws. A report is filled by hand and
 * given to drawLines while a hook on the message system catches the strings with their height and
 * size, so the formatting is compared without a renderer. The last test instead gathers a report
 * from the main object and draws a unit that has no logo texture.
 */
#include "uIdBenchScore.h"
#include "ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Line {
    std::string mText;
    f32 mY, mGlyph;
};
// The lines drawn while a report is drawn; they live no longer than the test's game heaps.
std::vector<Line>* spLines = nullptr;
// The hook is a plain function without user data, so the destination has to be a file-wide
// pointer. The text is copied into a string and no longer depends on the caller's buffer.
void recordLine(const char* text, const sMessage::Box& box, const sMessage::TextStyle&) {
    spLines->push_back({text, box.y, box.h});
}

std::vector<Line> linesOf(const uIdBenchScore::Report& report) {
    std::vector<Line> lines;
    spLines = &lines;
    sMessage::spDrawTextHook = &recordLine;
    uIdBenchScore::drawLines(nullptr, report);
    // Hook and pointer are cleared before the local vector is gone; a later draw would otherwise
    // write through a dangling pointer.
    sMessage::spDrawTextHook = nullptr;
    spLines = nullptr;
    return lines;
}

}  // namespace

TEST(BenchScore, theLinesShowTheMachineTheBackBufferAndTheResults) {
    ScreenSystems systems;
    systems.start();
    uIdBenchScore::Report report;
    report.mpProcessor = "Test CPU";
    report.mProcessorNum = 8;
    report.mpDevice = "Test adapter";
    report.mWidth = 1920;
    report.mHeight = 1080;
    report.mFormat = 3;
    report.mAverage = 45.25f;
    report.mArea1 = 40.0f;
    report.mArea2 = 50.5f;
    report.mFps = 59.941f;
    const std::vector<Line> lines = linesOf(report);
    ASSERT_EQ(lines.size(), 6u);
    // Entries stand in drawing order, not from top to bottom: the four machine lines first, then
    // the results at 564 and the frame rate at 528. The average of 45.25 lies exactly between two
    // tenths and prints as 45.2, with the even digit.
    const Line expected[6] = {{"Test CPU x 8", 598, 16},
                              {"Test adapter", 618, 16},
                              {"1920 x 1080 x 64bit (ARGB16F)", 637, 16},
                              {"DirectX 10", 657, 16},
                              {"Average 45.2  AREA1 40.0  AREA2 50.5", 564, 24},
                              {"FPS 59.94", 528, 32}};
    for (u32 i = 0; i < 6; ++i) {
        EXPECT_EQ(lines[i].mText, expected[i].mText) << i;
        EXPECT_EQ(lines[i].mY, expected[i].mY) << i;
        EXPECT_EQ(lines[i].mGlyph, expected[i].mGlyph) << i;
    }
}

TEST(BenchScore, theResultLineNamesOnlyTheAreasThatRanAndTheFormatSetsThePixelSize) {
    ScreenSystems systems;
    systems.start();
    struct Case {
        f32 area1, area2;
        u32 format;
        const char* results;
        const char* buffer;
    };
    // AREA2 is named only along with AREA1: results of 0 and 30 leave the average alone on the
    // line. The bit count is 32 for formats 0, 1 and 2, and 128 for 4. Processor and adapter are
    // not filled in, and six lines are still drawn.
    const Case cases[] = {
        {0.0f, 30.0f, 0, "Average 12.0", "640 x 480 x 32bit (ARGB8)"},
        {20.0f, 0.0f, 4, "Average 12.0  AREA1 20.0", "640 x 480 x 128bit (ARGB32F)"},
        {20.0f, 30.0f, 1, "Average 12.0  AREA1 20.0  AREA2 30.0", "640 x 480 x 32bit (A2RGB10)"},
        {0.0f, 0.0f, 2, "Average 12.0", "640 x 480 x 32bit (RG11B10F)"},
    };
    for (const Case& c : cases) {
        uIdBenchScore::Report report;
        report.mWidth = 640;
        report.mHeight = 480;
        report.mFormat = c.format;
        report.mAverage = 12.0f;
        report.mArea1 = c.area1;
        report.mArea2 = c.area2;
        const std::vector<Line> lines = linesOf(report);
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_EQ(lines[4].mText, c.results);
        EXPECT_EQ(lines[2].mText, c.buffer);
    }
}

TEST(BenchScore, aScoreUnitDrawsInTheInterfacePassAndTheMainObjectGivesItsResults) {
    ScreenSystems systems;
    uIdBenchScore score;
    EXPECT_EQ(score.getTransMode(), 1);
    EXPECT_EQ(score.mDetail, 0u);
    EXPECT_EQ(score.mpTex, nullptr) << "no logo in the test's data";
    // The draw has to get by with a null texture.
    score.draw(nullptr);
    const uIdBenchScore::Report report = uIdBenchScore::gather();
    EXPECT_EQ(report.mArea1, systems.mMain.getBenchmarkResult(0));
    EXPECT_EQ(report.mAverage, 0.0f);
}
