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

/// Colours of the generated data (0x00RRGGBB): the menus' ring at the chosen entry, and the continue
/// prompt's red line across the screen at y 296-303 and its cursor square.
constexpr uint32_t kRing = 0xFFA500, kRedLine = 0xC02010, kCursor = 0xFFA500;
/// The start-up menu's ground at its top-left corner and the panel of its start confirmation.
constexpr uint32_t kMenuGround = 0x101418, kConfirmPanel = 0x0C1116;

class HVDx10Campaign : public testing::Test {
protected:
    void SetUp() override {
        mpStart = std::make_unique<SharedStart>(L"HVDx10", HV_DATA_FOLDER_DX10,
                                                "[DISPLAY]\r\nFullScreen=OFF\r\nResolution=1280x720\r\n");
    }
    void TearDown() override { mpStart.reset(); }

    std::unique_ptr<SharedStart> mpStart;
};

/// Whether most of the line's row reads back in the line's colour.
bool showsRedLine(HWND window) {
    const std::vector<uint32_t> row = sampleClient(window, 16, 299, 1248, 2, 16);
    return !row.empty() && std::count(row.begin(), row.end(), kRedLine) * 4 >= std::ptrdiff_t(row.size()) * 3;
}

}  // namespace

TEST_F(HVDx10Campaign, aNewGamesLostPlayerReachesTheContinuePromptAndRetryPlaysTheStageAgain) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    expectWalkFromTheTitleToTheStartUpMenu(window, mpStart->folder());
    ASSERT_FALSE(HasFatalFailure());
    RECT client = {};
    GetClientRect(window, &client);
    const int cw = client.right, ch = client.bottom;
    const auto at = [&](int x, int y) { return clientPixel(window, x * cw / 1280, y * ch / 720); };
    // The campaign's list with the ring on its new game, the difficulties with the ring on normal, the
    // confirmation, then the start: each key once the screen shows what the one before did.
    ASSERT_TRUE(pressAndWait(window, VK_RETURN, [&] { return at(516, 134) == kRing; }))
        << std::hex << at(516, 134);
    ASSERT_TRUE(pressAndWait(window, VK_RETURN, [&] { return at(870, 174) == kRing; }))
        << std::hex << at(870, 174);
    ASSERT_TRUE(pressAndWait(window, VK_RETURN, [&] { return at(640, 400) == kConfirmPanel; }))
        << std::hex << at(640, 400);
    ASSERT_TRUE(pressAndWait(window, VK_RETURN,
                             [&] { return at(640, 400) != kConfirmPanel && at(8, 8) != kMenuGround; }))
        << std::hex << at(640, 400);
    ASSERT_TRUE(waitForFrames(
        window, [&] { return showsRedLine(window); }, 3000, 240000))
        << "the continue prompt";
    // Its menu opens after its wait with the cursor on Retry; there the A key decides it: the stage fades
    // out and is played again.
    ASSERT_TRUE(waitForFrames(
        window, [&] { return at(454, 374) == kCursor; }, 600, 60000))
        << std::hex << at(454, 374);
    EXPECT_TRUE(pressUntil(
        window, 'A', [&] { return !showsRedLine(window); }, 3, 120, 5000))
        << "the prompt gone";
    EXPECT_TRUE(waitForFrames(
        window, [&] { return showsRedLine(window); }, 3000, 240000))
        << "the stage again, lost again";
    EXPECT_EQ(closeAndConfirm(mpStart->program(), window), 0u);
}
