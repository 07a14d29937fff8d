/*
 * Checks that a fatal error formats its message, passes it to the installed handler and ends the
 * process with code 1, and that handler slots fall back to the debug printer. The exit tests run
 * in a child process, so handlers set there do not leak into later tests.
 */
#include "ZeError.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Writes to standard error because that is the stream EXPECT_EXIT matches its pattern against.
void recordingHandler(const char* text, uintptr_t user) {
    std::fprintf(stderr, "handler(%u) [%u]: %s\n", unsigned(user), unsigned(std::strlen(text)), text);
}

}  // namespace

TEST(FatalError, defaultHandlerPrintsAndExitsWithOne) {
    EXPECT_EXIT(fatalError("ERR0A : Failed to open file %s\n", "nativePC\\missing.arc"),
                testing::ExitedWithCode(1), "");
}

TEST(FatalError, installedHandlerGetsTheMessageAndUserValue) {
    EXPECT_EXIT(
        {
            zeSetMessageHandler(kZeFatalHandler, recordingHandler, 7);
            fatalError("ERR04 : Invalid display mode. %dx%d", 640, 480);
        },
        testing::ExitedWithCode(1), "handler\\(7\\) \\[37\\]: ERR04 : Invalid display mode. 640x480");
}

TEST(FatalError, longMessagesAreCutAt1023Characters) {
    // With the bar the message has 3001 characters, so the cut removes the bar as well.
    const std::string longText(3000, 'y');
    EXPECT_EXIT(
        {
            zeSetMessageHandler(kZeFatalHandler, recordingHandler, 0);
            fatalError("%s|", longText.c_str());
        },
        testing::ExitedWithCode(1), "handler\\(0\\) \\[1023\\]: yyy");
}

TEST(MessageHandlers, nullRestoresTheDebugPrinter) {
    zeSetMessageHandler(1, recordingHandler, 3);
    EXPECT_EQ(zeGetMessageHandler(1).mpFunc, recordingHandler);
    EXPECT_EQ(zeGetMessageHandler(1).mUser, 3u);
    zeSetMessageHandler(1, nullptr, 0);
    EXPECT_EQ(zeGetMessageHandler(1).mpFunc, &debugPrint);
    for (u32 slot = 0; slot < kZeMessageHandlerNum; ++slot)
        EXPECT_EQ(zeGetMessageHandler(slot).mpFunc, &debugPrint) << slot;
}

TEST(DebugPrint, writesTextToStandardOutput) {
    testing::internal::CaptureStdout();
    // Text is printed as it stands, so the %s survives; only debugPrintf expands formats.
    debugPrint("plain %s text\n");
    debugPrintf("formatted %d\n", 12);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "plain %s text\nformatted 12\n");
}
