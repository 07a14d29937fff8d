// A new campaign in the program over the generated data: its first stage has no character class for the
// local player, so the player is lost at once and the continue prompt comes; Retry plays the stage again.
#include "TestProgram.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

/// The continue prompt's red line in the generated data (0x00RRGGBB), across the screen at y 296-303.
constexpr uint32_t kRedLine = 0xC02010;

class HVDx10Campaign : public testing::Test {
protected:
    static void SetUpTestSuite() {
        spStart = std::make_unique<SharedStart>(L"HVDx10", HV_DATA_FOLDER_DX10,
                                                "[DISPLAY]\r\nFullScreen=OFF\r\nResolution=1280x720\r\n");
    }
    static void TearDownTestSuite() { spStart.reset(); }

    static inline std::unique_ptr<SharedStart> spStart;
};

/// Whether most of the line's row reads back in the line's colour.
bool showsRedLine(HWND window) {
    const std::vector<uint32_t> row = sampleClient(window, 16, 299, 1248, 2, 16);
    return !row.empty() && std::count(row.begin(), row.end(), kRedLine) * 4 >= std::ptrdiff_t(row.size()) * 3;
}

}  // namespace

TEST_F(HVDx10Campaign, aNewGamesLostPlayerReachesTheContinuePromptAndRetryPlaysTheStageAgain) {
    HWND window = spStart->window();
    ASSERT_NE(window, nullptr);
    expectWalkFromTheTitleToTheStartUpMenu(window, spStart->folder());
    ASSERT_FALSE(HasFatalFailure());
    // The campaign, a new game, its normal difficulty and the start.
    for (int key = 0; key < 4; ++key) {
        pressEnter(window);
        Sleep(1000);
    }
    ASSERT_TRUE(waitFor([&] { return showsRedLine(window); }, 180000)) << "the continue prompt";
    // The menu opens after its wait; there the A key decides Retry, the stage fades out and is played again.
    EXPECT_TRUE(waitFor(
        [&] {
            if (!showsRedLine(window))
                return true;
            pressKey(window, 'A');
            Sleep(1000);
            return false;
        },
        90000))
        << "the prompt gone";
    EXPECT_TRUE(waitFor([&] { return showsRedLine(window); }, 180000)) << "the stage again, lost again";
    EXPECT_EQ(closeAndConfirm(spStart->program(), window), 0u);
}
