// The campaign's last story step in the program over the generated data: a save moved to the staff roll's
// step is continued from the start-up menu.
#include "SavedStory.h"
#include "TestProgram.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

/// The mission-stage word of the story's staff-roll step.
constexpr u32 kStaffRollWord = 0x38B00000;

/// The staff roll's backgrounds in the generated data, drawn at half strength: background i of shade
/// s = 0x20 + 6 i shows (s / 2, s / 4, 0x18) (0x00RRGGBB).
bool isBackground(uint32_t pixel) {
    for (int i = 0; i < 20; ++i) {
        const int shade = 0x20 + 6 * i;
        if (isNear(pixel, uint32_t(shade * 127 / 255) << 16 | uint32_t(shade / 2 * 127 / 255) << 8 | 0x18, 2))
            return true;
    }
    return false;
}

/// The clear colour, which shows where nothing is drawn (0x00RRGGBB).
constexpr uint32_t kClear = 0x404040;

}  // namespace

/// HVDx10 with the walks' display settings over the generated data, for each test: started to write its save,
/// then again over the save moved to the staff roll's step, continued from the start-up menu into the roll.
class HVDx10StaffRoll : public testing::Test {
protected:
    void SetUp() override {
        mpFirst = std::make_unique<SharedStart>(L"HVDx10", HV_DATA_FOLDER_DX10, kWalkDisplay);
        ASSERT_NE(mpFirst->window(), nullptr);
        expectWalkFromTheTitleToTheStartUpMenu(mpFirst->window(), mpFirst->folder());
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(closeAndConfirm(mpFirst->program(), mpFirst->window()), 0u);
        ASSERT_TRUE(moveSaveToStoryWord(savePath(mpFirst->folder()), kStaffRollWord));
        mpProgram = std::make_unique<TestProgram>(L"HVDx10", HV_DATA_FOLDER_DX10, mpFirst->arguments());
        ASSERT_TRUE(mpProgram->isStarted());
        mWindow = mpProgram->findWindow();
        ASSERT_NE(mWindow, nullptr);
        ASSERT_TRUE(skipTheLogosToTheTitle(mWindow)) << std::hex << at(8, 8);
        // The save loads (its alert answered) and the start-up menu offers the campaign; Enter opens it with
        // the ring on its continue entry and Enter decides it: the staff roll's first rows show their pages
        // where no background is drawn, the first page's title at the top left once the roll has loaded.
        ASSERT_GE(answerAlertsUntil(mWindow, [&] { return at(200, 200) == kHighlightA; }), 1);
        ASSERT_TRUE(pressUntil(
            mWindow, VK_RETURN, [&] { return showsNear(mWindow, 516, 166, kListRing); }, 3))
            << std::hex << at(516, 166);
        ASSERT_TRUE(
            pressAndWait(mWindow, VK_RETURN, [&] { return at(8, 8) == kClear && at(1200, 700) == kClear; }))
            << std::hex << at(8, 8);
        ASSERT_TRUE(waitForFrames(
            mWindow, [&] { return firstPageShown() && at(8, 8) == kClear; }, 600, 60000))
            << std::hex << at(320, 64);
    }
    void TearDown() override {
        mpProgram.reset();
        mpFirst.reset();
    }
    /// The client pixel at (x, y) of the 1280 x 720 layout.
    uint32_t at(int x, int y) const { return clientPixel(mWindow, x, y); }
    /// Whether the first page's title shows in its white letters, over the clear colour at the top left.
    bool firstPageShown() const {
        const std::vector<uint32_t> title = sampleClient(mWindow, 200, 52, 240, 24, 2);
        return std::any_of(title.begin(), title.end(), [](uint32_t p) { return isNear(p, 0xFFFFFF, 64); });
    }
    /// Waits for the roll's backgrounds over the whole screen.
    bool backgroundsShown() {
        return waitForFrames(
            mWindow, [&] { return isBackground(at(1200, 700)) && isBackground(at(8, 8)); }, 3000, 120000);
    }

    std::unique_ptr<SharedStart> mpFirst;
    std::unique_ptr<TestProgram> mpProgram;
    HWND mWindow = nullptr;
};

TEST_F(HVDx10StaffRoll, aSaveAtTheStaffRollsStepContinuesIntoTheRollAndItsBackgrounds) {
    EXPECT_TRUE(backgroundsShown()) << std::hex << at(1200, 700);
}

TEST_F(HVDx10StaffRoll, theTypedCodeStartsTheHiddenModeWhichDrawsNoBackgrounds) {
    ASSERT_TRUE(backgroundsShown()) << std::hex << at(1200, 700);
    // The roll's code: letters seven apart around the alphabet, from 'D'.
    for (const char key : {'D', 'K', 'R', 'Y', 'F', 'M', 'T', 'A', 'H', 'O'})
        pressKey(mWindow, WORD(key));
    // The backgrounds' rows go on, their pictures undrawn.
    ASSERT_TRUE(waitForFrames(
        mWindow, [&] { return at(1200, 700) == kClear; }, 120, 10000))
        << std::hex << at(1200, 700);
    EXPECT_FALSE(waitForFrames(
        mWindow, [&] { return isBackground(at(1200, 700)) || isBackground(at(8, 8)); }, 300, 5000));
}

TEST_F(HVDx10StaffRoll, startEndsTheRollAndTheStoryEndsOnTheStartUpMenu) {
    EXPECT_TRUE(pressAndWait(mWindow, VK_ESCAPE, [&] { return at(200, 200) == kHighlightA; }))
        << std::hex << at(200, 200);
    EXPECT_EQ(closeAndConfirm(*mpProgram, mWindow), 0u);
}
