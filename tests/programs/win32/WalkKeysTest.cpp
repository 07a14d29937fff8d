#include "TestProgram.h"

#include <cstdio>
#include <string>

namespace {

/// The folder of this executable below drive Z:, where the build puts the stand-in program.
std::string walkKeysFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string file(path);
    const size_t start = file.rfind("Z:", 0) == 0 ? 2 : 0;
    return file.substr(start, file.find_last_of('\\') - start);
}

/// The frames of the stand-in program that found `code` held.
int framesHolding(const std::string& output, WORD code) {
    char line[32];
    std::snprintf(line, sizeof(line), " holds 0x%02X", code);
    int frames = 0;
    for (size_t at = output.find(line); at != std::string::npos; at = output.find(line, at + 1))
        ++frames;
    return frames;
}

}  // namespace

// A frame of 300 ms is longer than the pads' 240 ms before a held button repeats: a press that two frames
// read held would step a menu twice.
TEST(WalkKeys, aPressToASlowProgramIsReadHeldByOneFrameOnly) {
    TestProgram program(L"SlowKeys", walkKeysFolder().c_str(), "");
    ASSERT_TRUE(program.isStarted());
    HWND window = program.findWindow();
    ASSERT_NE(window, nullptr);
    for (WORD code : {WORD(VK_DOWN), WORD(VK_LEFT), WORD(VK_RETURN), WORD(VK_BACK), WORD('A')}) {
        pressKey(window, code);
        EXPECT_EQ(framesHolding(program.output(), code), 1) << std::hex << code << "\n" << program.output();
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.waitForExit(), 0u);
}
