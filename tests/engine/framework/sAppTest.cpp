/*
 * Checks how a resolution text is fitted to the screen, and that a fatal error ends the process
 * with code 1 when an sApp exists without a main system.
 */
#include "sApp.h"
#include "ZeError.h"

#include <gtest/gtest.h>

#include <string>

TEST(AppResolution, theRuleKeepsTheWindowOnTheScreenInMultiplesOfEight) {
    struct Case {
        const char* text;
        sApp::Size screen;
        sApp::Size expected;
    };
    const sApp::Size desktop = {1280, 1024};
    // A part that cannot be read keeps its 720 or 1280. A side cut to the screen ends on a
    // multiple of eight, even slightly past it: 700 gives 704 and 1366 gives 1368. Sizes that fit
    // are not rounded, as 1001x601 shows.
    const Case cases[] = {
        {"1920x1080", desktop, {1280, 720}},    {"Unknown", desktop, {1280, 720}},
        {"unknown", desktop, {1280, 720}},      {"", desktop, {1280, 720}},
        {nullptr, desktop, {1280, 720}},        {"1000", desktop, {1000, 720}},
        {"800x600", desktop, {800, 600}},       {"x480", desktop, {1280, 480}},
        {"1280x720", {1280, 700}, {1280, 704}}, {"1920x1080", {1366, 768}, {1368, 768}},
        {"640x3000", desktop, {640, 1024}},     {"1001x601", desktop, {1001, 601}},
        {"abcxdef", desktop, {1280, 720}},      {"-5x-5", desktop, {1280, 720}},
        {"0x0", desktop, {1280, 720}},          {"99999999999999999999x5", desktop, {1280, 5}},
        {"1024x768x32", desktop, {1024, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        sApp::Size size = {1280, 720};
        sApp::applyResolution(c.text, c.screen, size);
        EXPECT_EQ(size.mWidth, c.expected.mWidth);
        EXPECT_EQ(size.mHeight, c.expected.mHeight);
    }
}

TEST(AppFatalError, withoutAMainSystemTheHandlerShowsNoBoxAndTheProcessEnds) {
    // The block runs in a child process, so its exit does not end the test program.
    EXPECT_EXIT(
        {
            sApp app;
            fatalError("ERR01 : Failed to create DirectInput device.");
        },
        testing::ExitedWithCode(1), "");
}
