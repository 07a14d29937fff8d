/*
 * Plays mission briefings frame by frame and checks when the grid, titles, marks, text lines and
 * start prompt arrive, and with which sounds. The fixture fills the message set for one mission,
 * stores that mission's number in the global stage word and hands a new screen to the unit
 * manager, which then moves it on each frame() call. The presentation advances through getStep()
 * while mStatus is 0, then waits for the player, fades and finishes. Sound 27 marks a revealed
 * text line, so several tests count lines by it.
 */
#include "uIdInterMission00.h"
#include "MenuInput.h"
#include "ScreenTestSupport.h"
#include "aVelderGame.h"
#include "cSprAnm.h"
#include "sUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

/// A briefing screen whose sounds are recorded.
using ListeningBriefing = Listening<uIdInterMission00>;

std::vector<ItemSpec> briefingItems() {
    std::vector<ItemSpec> items = {{"015_line1", 0, 0, 300},
                                   {"016_line2", 0, 0, 420},
                                   {"002_start", 0, 500, 600, 256, 256, 0, 0xC0FFFFFF}};
    // These items need to exist by name; their shared place at (40, 40) is not checked by the
    // tests below.
    for (const char* name :
         {"013_koushi-tate", "014_koushi-yoko", "000_title", "001_title2", "008_ring0", "009_ring1",
          "010_ring-back", "017_waku1", "019_mission-no-titl", "020_suuji2", "021_suuji1", "022_mark0",
          "023_mark1", "024_mark2", "004_subtitle0", "005_subtitle1", "007_subtitle3"})
        items.push_back({name, 0, 40, 40});
    return items;
}

struct BriefingFixture : ScreenSystems {
    /// The briefing of mission `mission` with its first `lines` briefing lines; the message set ends there.
    explicit BriefingFixture(u32 mission, u32 lines = 9) {
        mData.writeLayout("tool\\SprLayout\\intrmsn00", briefingItems());
        mData.writeDefinition("etc\\intermission\\itmid_00", centreDefinition());
        std::map<s32, u32> glyphs;
        // Mission m has nine consecutive messages from 420 + 9m - 3, so mission 1 starts at 426,
        // mission 2 at 435 and mission 11 at 516.
        for (u32 i = 0; i < lines; ++i)
            glyphs[420 + s32(9 * mission - 3 + i)] = 2;
        start(glyphs, lines == 9 ? 2400 : 420 + s32(9 * mission - 3 + lines) - 1);
        // The mission number sits from bit 20 of the stage word upwards. It is stored before the
        // screen is created, and the destructor clears it because it is a global.
        aVelderGame::mMissionStageNo = mission << 20;
        mpScreen = new ListeningBriefing;
        // From here the unit manager owns the screen, so the fixture keeps a plain pointer and
        // never deletes it.
        sUnit::spInstance->addUnit(26, mpScreen);
    }
    ~BriefingFixture() { aVelderGame::mMissionStageNo = 0; }
    void frame(u32 word = 0) {
        // The pad word is held for one move and dropped afterwards, so two calls in a row with the
        // same button are two separate presses.
        mPad.hold(word);
        sUnit::spInstance->move();
        release();
        mPad.hold(0);
    }
    /// Frames until the presentation reaches `step`; 0 when it did not within `limit`.
    u32 framesToStep(u32 step, u32 limit) {
        // At least one frame is run, even if the step is already reached. A nonzero result can
        // also mean that mStatus left 0 first, which ends the count early.
        for (u32 n = 1; n <= limit; ++n) {
            frame();
            if (mpScreen->getStep() == step || mpScreen->mStatus != 0)
                return n;
        }
        return 0;
    }

    TestPad mPad;
    ListeningBriefing* mpScreen = nullptr;  // the unit manager's
};

}  // namespace

TEST(InterMission, theGridArrivesAt160AMoveWhateverTheFrameStep) {
    // The same frame counts are expected with turbo on and off, so the grid's speed must not scale
    // with the frame step.
    for (const bool turbo : {true, false}) {
        SCOPED_TRACE(turbo);
        BriefingFixture fixture(1);
        fixture.mMain.mIsUseTurbo = turbo;
        fixture.frame();  // the first frame
        ListeningBriefing& screen = *fixture.mpScreen;
        // Line i starts 32 x i beyond the screen's edge, so the lines come in one after another.
        // The last vertical line begins at -720 - 2528 = -3248 and the last horizontal one at
        // -1280 - 1408 = -2688.
        EXPECT_EQ(screen.mDataVLine[79].mPosHDTV.mY, -720 - 32 * 79);
        EXPECT_EQ(screen.mDataHLine[44].mPosHDTV.mX, -1280 - 32 * 44);
        EXPECT_EQ(screen.mDataVLine[3].mPosHDTV.mX, 48);
        ASSERT_NE(fixture.framesToStep(1, 40), 0u);
        // The last vertical line starts 720 + 2528 above and rises 160 a move: 21 moves.
        EXPECT_EQ(fixture.framesToStep(2, 40), 21u);
        EXPECT_EQ(screen.mDataVLine[0].mPosHDTV.mY, 0);
        // 2688 / 160 is 16.8, rounded up to 17 moves; the phase after it covers 1280 at 128 in
        // exactly 10.
        EXPECT_EQ(fixture.framesToStep(3, 40), 17u) << "1280 + 1408 at 160";
        EXPECT_EQ(fixture.framesToStep(4, 40), 10u) << "1280 at 128";
        EXPECT_EQ(screen.mSounds, std::vector<s32>({25}));
    }
}

TEST(InterMission, theTitlesMarksSubtitlesAndLinesComeAtTheirDelaysAndTheStartPromptBlinks) {
    BriefingFixture fixture(1);
    ListeningBriefing& screen = *fixture.mpScreen;
    ASSERT_NE(fixture.framesToStep(4, 100), 0u);
    screen.mSounds.clear();
    // Each sound with the frames since the one before (the number's sound counted from the titles).
    std::vector<std::pair<s32, u32>> heard;
    u32 since = 0;
    for (u32 i = 0; i < 400 && screen.mStatus == 0; ++i) {
        fixture.frame();
        ++since;
        // A frame adds at most one entry, so this relies on sounds never sharing a frame. If two
        // did, the next frame would record the last one again with a gap of 1, which no expected
        // row has.
        if (screen.mSounds.size() > heard.size()) {
            heard.push_back({screen.mSounds.back(), since});
            since = 0;
        }
    }
    // Sound 27 occurs four times, once and four times in the three blocks, which makes the nine
    // briefing lines. The gaps add up to 169 frames, well inside the loop's 400.
    const std::vector<std::pair<s32, u32>> expected = {
        {28, 17},                                               // titles, then 16 frames
        {26, 16}, {26, 8}, {27, 8}, {27, 4}, {27, 4}, {27, 4},  // block 0
        {26, 20}, {26, 8}, {27, 8},                             // block 1
        {26, 20}, {26, 8}, {27, 8}, {27, 4}, {27, 4}, {27, 4},  // block 2
        {28, 24},                                               // the start prompt
    };
    EXPECT_EQ(heard, expected);
    ASSERT_EQ(screen.mStatus, uIdInterMission00::StatusWaiting);
    const uSprMap& start = *screen.findItem(ZeText("002_start"));
    EXPECT_EQ(start.mIsDisp, 1);
    // Both start at the opposite extreme, so the first sample replaces them. Over 40 frames the
    // prompt's alpha swings between 64 and 192, the 0xC0 given to the item in the layout.
    u32 low = 255, high = 0;
    for (u32 i = 0; i < 40; ++i) {
        fixture.frame();
        low = std::min(low, start.mColor >> 24);
        high = std::max(high, start.mColor >> 24);
    }
    EXPECT_EQ(high, 0xC0u) << "up to the item's own alpha";
    EXPECT_EQ(low, 64u);
}

TEST(InterMission, theMissionNumberSpritesShowItsDigits) {
    const struct {
        u32 mMission;
        u16 mTens, mOnes;
    } cases[] = {{1, 17, 18}, {9, 17, 26}, {10, 18, 17}, {11, 18, 18}};
    for (const auto& c : cases) {
        BriefingFixture fixture(c.mMission);
        fixture.frame();
        EXPECT_EQ(fixture.mpScreen->mMissionNo, c.mMission);
        EXPECT_EQ(fixture.mpScreen->findItem(ZeText("020_suuji2"))->mSprId, c.mTens) << c.mMission;
        EXPECT_EQ(fixture.mpScreen->findItem(ZeText("021_suuji1"))->mSprId, c.mOnes) << c.mMission;
    }
}

TEST(InterMission, missionsOneAndElevenDrawTheirNineBriefingLines) {
    for (const u32 mission : {1u, 11u}) {
        SCOPED_TRACE(mission);
        BriefingFixture fixture(mission);
        ListeningBriefing& screen = *fixture.mpScreen;
        for (u32 i = 0; i < 400 && screen.mStatus == 0; ++i)
            fixture.frame();
        ASSERT_EQ(screen.mStatus, uIdInterMission00::StatusWaiting);
        EXPECT_EQ(screen.mDrawMessIdx, 9u);
        const s32 first = mission == 1 ? 426 : 516;
        for (u32 i = 0; i < 9; ++i)
            EXPECT_EQ(420 + screen.lineOffset(i), first + s32(i));
        EXPECT_TRUE(screen.canDraw(nullptr));
        // Decide starts the fade-out, which ends the screen.
        fixture.frame(menu::kPadA);
        EXPECT_EQ(screen.mStatus, uIdInterMission00::StatusFading);
        for (u32 i = 0; i < 10 && screen.mStatus != 3; ++i)
            fixture.frame();
        EXPECT_EQ(screen.mStatus, uIdInterMission00::StatusFinished);
        EXPECT_EQ(screen.mSounds.back(), 9);
    }
}

TEST(InterMission, decideRevealsTheRestOfTheBlockAndTheNextBlockStillWaits) {
    BriefingFixture fixture(2);
    ListeningBriefing& screen = *fixture.mpScreen;
    ASSERT_NE(fixture.framesToStep(6, 200), 0u);
    // Block 0: the mark and the subtitle, 8 frames apart, then the first line.
    while (screen.mDrawMessIdx == 0)
        fixture.frame();
    EXPECT_EQ(screen.mDrawMessIdx, 1u);
    fixture.frame(menu::kPadA);
    EXPECT_EQ(screen.mDrawMessIdx, 4u) << "lines 0-3 at once";
    EXPECT_EQ(screen.getStep(), 7u);
    EXPECT_FLOAT_EQ(screen.mFTimer, 20.0f);
    fixture.frame(menu::kPadA);
    EXPECT_EQ(screen.mDrawMessIdx, 4u) << "block 1 waits its delay";
    EXPECT_EQ(fixture.mpScreen->findItem(ZeText("023_mark1"))->mIsDisp, 0);
    // Starts at 1 because the second press already used one frame of the delay. The press does not
    // shorten it: the mark still appears on frame 20.
    u32 frames = 1;
    while (fixture.mpScreen->findItem(ZeText("023_mark1"))->mIsDisp == 0 && frames < 40) {
        fixture.frame();
        ++frames;
    }
    EXPECT_EQ(frames, 20u);
}

TEST(InterMission, aMissingLineEndsItsBlock) {
    BriefingFixture fixture(3, 2);  // only lines 0 and 1
    ListeningBriefing& screen = *fixture.mpScreen;
    ASSERT_NE(fixture.framesToStep(7, 300), 0u);
    EXPECT_EQ(screen.mDrawMessIdx, 3u) << "line 2 marked without its message";
    EXPECT_TRUE(screen.mIsDrawMess[2]);
    EXPECT_FALSE(screen.mIsDrawMess[3]);
    u32 lineSounds = 0;
    for (s32 sound : screen.mSounds)
        lineSounds += sound == 27;
    EXPECT_EQ(lineSounds, 2u);
}

TEST(InterMission, aMissionNumberOutsideTheTableRevealsNoLines) {
    // The fixture does supply messages 534 to 542 for this number, so the lines stay away because
    // of the mission number and not for want of text. The screen still reaches its waiting state
    // and can draw.
    BriefingFixture fixture(13);
    ListeningBriefing& screen = *fixture.mpScreen;
    for (u32 i = 0; i < 400 && screen.mStatus == 0; ++i)
        fixture.frame();
    EXPECT_EQ(screen.mStatus, uIdInterMission00::StatusWaiting);
    for (s32 sound : screen.mSounds)
        EXPECT_NE(sound, 27);
    EXPECT_TRUE(screen.canDraw(nullptr));
}
