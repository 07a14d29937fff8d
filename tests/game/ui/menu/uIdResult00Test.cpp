/*
 * Checks the mission result screen, both through its static helpers and by running it frame by
 * frame. The helpers turn saved results into clamped targets and digit sprites, so they are tested
 * without opening a screen. The other tests fill the game's work data, open the screen in the unit
 * manager and step it until it reaches a named phase. The phases run from the header through the
 * counted rows and the bonus letters to the prompt, and which rows take part depends on the game
 * mode. The mission number is a static that has to be set before the screen opens.
 */
#include "uIdResult00.h"
#include "MenuInput.h"
#include "ScreenTestSupport.h"
#include "aVelderGame.h"
#include "cSprAnm.h"
#include "sAreaManager.h"
#include "sUnit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Replaces the sound call with a list, so tests can check which sounds were asked for and in what
// order.
class ListeningResult : public uIdResult00 {
public:
    explicit ListeningResult(u32 type) : uIdResult00(type) {}
    void playSound(s32 number) override { mSounds.push_back(number); }
    std::vector<s32> mSounds;
};

std::vector<ItemSpec> resultItems() {
    // The bonus icon has a place, scale and colour of its own because the letter tests measure
    // against them; the flash is expected relative to its x of 900.
    std::vector<ItemSpec> items = {{"025_bonusicon", 0, 900, 500, 256, 256, 0, 0xFF808080},
                                   {"003_mc_bluebar", 0, 0, 300}};
    for (const char* name :
         {"000_koushi",      "001_bar0",         "002_bar1",        "004_mc_mission0", "005_mc_complete0",
          "006_mc_mission1", "007_mc_complete1", "008_result0",     "009_result1",     "010_mission_no",
          "011_energy",      "012_time",         "013_kills_gh",    "014_kills_hm",    "015_kills_rg",
          "016_bonus",       "017_nextmission",  "018_num_energy",  "019_num_time",    "020_minit",
          "021_second",      "022_num_kill_gh",  "023_num_kill_hm", "024_num_kill_rg", "026_back",
          "027_num_score",   "028_num_max_combo"})
        items.push_back({name, 0, 600, 200});
    return items;
}

// Writes the layout and definition before start(), then sets the mode and mission before open()
// creates the screen. No frames run on opening, so a test can still look at the very first ones.
struct ResultFixture : ScreenSystems {
    explicit ResultFixture(s32 gameMode = 0, u32 mission = 1) {
        mData.writeLayout("tool\\SprLayout\\singleresult", resultItems());
        mData.writeDefinition("etc\\missionselect\\missel_00", centreDefinition());
        start();
        sAreaManager::getInstance()->mGameMode = gameMode;
        // The mission number sits above the low 20 bits, so mission 10 is stored as 0xA00000. The
        // destructor sets it back to 0 because the static outlives the fixture.
        aVelderGame::mMissionStageNo = mission << 20;
    }
    ~ResultFixture() { aVelderGame::mMissionStageNo = 0; }
    ListeningResult& open(u32 type = 0) {
        mpScreen = new ListeningResult(type);
        sUnit::spInstance->addUnit(26, mpScreen);
        return *mpScreen;
    }
    // The button is held for a single move, so the next call is a new press.
    void frame(u32 word = 0) {
        mPad.hold(word);
        sUnit::spInstance->move();
        release();
        mPad.hold(0);
    }
    /// Frames until the phase is `phase`; 0 when it was not within `limit`.
    u32 framesToPhase(u32 phase, u32 limit) {
        // Counting starts at 1, which leaves 0 free to mean that the phase was not reached. At
        // least one frame runs, even if the screen is already in that phase.
        for (u32 n = 1; n <= limit; ++n) {
            frame();
            if (mpScreen->getPhase() == phase)
                return n;
        }
        return 0;
    }
    // Returns the live data, so a test can change a result while the screen is running.
    cInfoGame::SingleWork& work() { return info().mGame.mSingleWork; }
    /// The digits of a row as shown, highest first ("" for none).
    static std::string digits(const uSprMap* row, u32 count) {
        std::string text;
        // Element 0 is the ones digit, so the row is read from the top down. The test comes before
        // the decrement, which lets the unsigned index reach 0 without wrapping.
        for (u32 i = count; i-- > 0;) {
            if (row[i].mIsDisp == 1)
                text += char('0' + row[i].mSprId - uIdResult00::kDigitSprite);
        }
        return text;
    }

    TestPad mPad;
    ListeningResult* mpScreen = nullptr;  // the unit manager's
};

}  // namespace

TEST(MissionResult, countTargetsAreClampedToTheirRows) {
    ResultFixture fixture;
    cInfoGame& game = fixture.info().mGame;
    // The chain total is unsigned, so -5 becomes 4294967291 and is held at the upper limit, while
    // negative energy and kills become 0. Time goes from frames to seconds at 30 per second: 3600
    // gives 120. Its limit of 59999 seconds is 999 minutes and 59 seconds, the most that five
    // digits can show.
    const struct {
        const char* mName;
        u32 mPhase;
        void (*mSet)(cInfoGame&);
        s32 mTarget;
    } cases[] = {
        {"huge score", uIdResult00::PhaseScore, [](cInfoGame& g) { g.mChain.mTotal = 1000000000; },
         999999999},
        {"negative score", uIdResult00::PhaseScore, [](cInfoGame& g) { g.mChain.mTotal = u32(-5); },
         999999999},
        {"combo 0", uIdResult00::PhaseCombo, [](cInfoGame& g) { g.mChain.mBest = 0; }, 0},
        {"combo 1", uIdResult00::PhaseCombo, [](cInfoGame& g) { g.mChain.mBest = 1; }, 0},
        {"combo 1000", uIdResult00::PhaseCombo, [](cInfoGame& g) { g.mChain.mBest = 1000; }, 999},
        {"energy", uIdResult00::PhaseEnergy, [](cInfoGame& g) { g.mSingleWork.mEnergy = 1e9f; }, 999999},
        {"negative energy", uIdResult00::PhaseEnergy, [](cInfoGame& g) { g.mSingleWork.mEnergy = -4.0f; }, 0},
        {"time", uIdResult00::PhaseTime, [](cInfoGame& g) { g.mSingleWork.mMissionTimer = 3600.0f; }, 120},
        {"long time", uIdResult00::PhaseTime, [](cInfoGame& g) { g.mSingleWork.mMissionTimer = 1e9f; },
         59999},
        {"kills", uIdResult00::PhaseKillHm, [](cInfoGame& g) { g.mSingleWork.mKillEmHm = 123456; }, 9999},
        {"negative kills", uIdResult00::PhaseKillRg, [](cInfoGame& g) { g.mSingleWork.mKillEmRg = -3; }, 0},
    };
    for (const auto& c : cases) {
        // The cases share one game state, and each sets the field that its own phase reads.
        c.mSet(game);
        EXPECT_EQ(uIdResult00::countTarget(c.mPhase), c.mTarget) << c.mName;
    }
}

TEST(MissionResult, digitRowsHideLeadingZerosAndTheTimeReadsMinutesAndSeconds) {
    uSprMap row[9];
    // Only leading zeros are hidden: 1040 keeps its inner and last zero, and 0 still shows one
    // digit.
    const struct {
        s32 mValue;
        const char* mShown;
    } numbers[] = {{0, "0"}, {7, "7"}, {1040, "1040"}, {999999999, "999999999"}};
    for (const auto& c : numbers) {
        uIdResult00::setDigits(row, 9, c.mValue);
        EXPECT_EQ(ResultFixture::digits(row, 9), c.mShown) << c.mValue;
    }
    uSprMap time[5];
    // The lower two digits are seconds and the upper three are minutes. So 120 seconds reads 2:00,
    // 600 reads 10:00, and 6000 reads 100:00 and fills all five digits.
    const struct {
        s32 mSeconds;
        const char* mShown;
    } times[] = {{120, "200"}, {599, "959"}, {600, "1000"}, {59999, "99959"}, {6000, "10000"}};
    for (const auto& c : times) {
        uIdResult00::setTimeDigits(time, c.mSeconds);
        EXPECT_EQ(ResultFixture::digits(time, 5), c.mShown) << c.mSeconds;
    }
}

TEST(MissionResult, theRowsCountUpAndATargetOf0FinishesAtOnce) {
    ResultFixture fixture;
    fixture.work().mEnergy = 0.0f;
    fixture.work().mMissionTimer = 3600.0f;
    ListeningResult& screen = fixture.open();
    ASSERT_NE(fixture.framesToPhase(uIdResult00::PhaseEnergy, 200), 0u)
        << "normal play skips score and combo";
    // The header's sounds are dropped, so the single 8 below belongs to the energy row finishing.
    screen.mSounds.clear();
    fixture.frame();
    EXPECT_EQ(screen.getStep(), 1u) << "energy 0 is counted on its first update";
    EXPECT_EQ(ResultFixture::digits(screen.mDataEnergyNum, 6), "0");
    EXPECT_EQ(screen.mSounds, std::vector<s32>({8}));
    ASSERT_NE(fixture.framesToPhase(uIdResult00::PhaseTime, 40), 0u);
    fixture.frame();
    // The size of a step depends on the target: the first frame counts 13 towards 120 here and 3
    // towards 30 in the kill row below.
    EXPECT_EQ(screen.mNumTemp, 13);
    fixture.frame(menu::kPadA);
    EXPECT_EQ(screen.mNumTemp, 120) << "A completes the row";
    EXPECT_EQ(ResultFixture::digits(screen.mDataTime, 5), "200");
    ASSERT_NE(fixture.framesToPhase(uIdResult00::PhaseKillGh, 40), 0u);
    // Set after the phase was reached, yet still counted, so the target is read on the row's first
    // update. The 3 also shows that the earlier A press does not complete this row.
    fixture.work().mKillEmGh = 30;
    fixture.frame();
    EXPECT_EQ(screen.mNumTemp, 3) << "the next row counts normally";
}

TEST(MissionResult, theBonusLettersRevealTheMissionsSlots) {
    // Mission 10 has an eight-letter word that fills all the slots, while mission 1 has EARTH and
    // leaves three hidden.
    for (const u32 mission : {10u, 1u}) {
        SCOPED_TRACE(mission);
        ResultFixture fixture(0, mission);
        fixture.work().mDifficulty = 1;
        // Bit t stands for target t, so 0x2 is target 1 and 0x4 is target 2. The difficulty must
        // match the one the saved flag is written under, or target 2 would not count as earned
        // before.
        fixture.work().mClearFlag = 0x2;                     // target 1 earned now
        fixture.info().mGame.setClearFlag(mission, 1, 0x4);  // target 2 earned before
        ListeningResult& screen = fixture.open();
        ASSERT_NE(fixture.framesToPhase(uIdResult00::PhaseBonus, 400), 0u);
        screen.mSounds.clear();
        ASSERT_NE(fixture.framesToPhase(uIdResult00::PhasePrompt, 200), 0u);
        const std::string word = uIdResult00::bonusWord(mission);
        const u32 n = u32(word.size());
        EXPECT_EQ(n, mission == 10 ? 8u : 5u);
        for (u32 e = 0; e < uIdResult00::kBonusNum; ++e) {
            const uSprMap& slot = screen.mDataBonusTgt[e];
            EXPECT_EQ(slot.mIsDisp, e < n ? 1 : 0) << e;
            if (e >= n)
                continue;
            // The slots run backwards: with EARTH, slot 4 holds target 1, E, and slot 0 holds
            // target 5, H.
            const u32 target = n - e;
            // Letter sprites start at 60 for A, so E is 64 and Z is 85. The 86 that follows marks
            // a letter not earned.
            const u16 letter = u16(60 + word[target - 1] - 'A');
            EXPECT_EQ(slot.mSprId, target <= 2 ? letter : 86) << e;
            // A letter earned in an earlier play is shown darkened, which sets it apart from one
            // earned now.
            if (target == 2) {
                EXPECT_EQ(slot.mColor, modulateColor(slot.mBaseColor, 0xFF707070));
            }
            if (target == 1) {
                EXPECT_EQ(slot.mScaleHDTV.mW, slot.mBaseScaleHDTV.mW) << "landed";
            }
        }
        // Picks out the two landing sounds, since others may play in this phase. There must be one
        // per letter, and the first is target 1.
        std::vector<s32> landings;
        for (s32 sound : screen.mSounds) {
            if (sound == 19 || sound == 8)
                landings.push_back(sound);
        }
        // Ends the test on a wrong count, because the checks below index the list.
        ASSERT_EQ(landings.size(), n);
        EXPECT_EQ(landings[0], 19) << "the letter earned now";
        for (u32 i = 1; i < n; ++i)
            EXPECT_EQ(landings[i], 8) << i;
    }
}

TEST(MissionResult, theEarnedLetterDropsInWithTheFlash) {
    ResultFixture fixture(0, 1);
    fixture.work().mClearFlag = 0x2;
    ListeningResult& screen = fixture.open();
    ASSERT_NE(fixture.framesToPhase(uIdResult00::PhaseBonus, 400), 0u);
    // Stops on the first frame that shows the flash, while the letter is still larger than its
    // final size. Running on for a fixed time could miss the drop.
    for (u32 i = 0; i < 8 && screen.mDataBonusNon.mIsDisp == 0; ++i)
        fixture.frame();
    const uSprMap& first = screen.mDataBonusTgt[4];  // target 1 of "EARTH", leftmost
    EXPECT_EQ(screen.mDataBonusNon.mIsDisp, 1);
    EXPECT_EQ(screen.mDataBonusNon.mPosHDTV.mX, 900 - 160);
    EXPECT_GT(first.mScaleHDTV.mW, first.mBaseScaleHDTV.mW) << "dropping in from above scale 1";
    EXPECT_EQ(first.mSprId, u16(60 + 'E' - 'A'));
}

// Mode 3 also counts the score, which normal play skips. X must leave the prompt as it is, while A
// ends the screen with status 1.
TEST(MissionResult, inScoreAttackWithoutSignInOnlyTheGoOnChoiceReacts) {
    ResultFixture fixture(3, 2);
    fixture.work().mDifficulty = 2;
    ListeningResult& screen = fixture.open();
    ASSERT_NE(fixture.framesToPhase(uIdResult00::PhaseScore, 200), 0u) << "score attack counts the score";
    ASSERT_NE(fixture.framesToPhase(uIdResult00::PhasePrompt, 600), 0u);
    fixture.frame();
    EXPECT_TRUE(screen.mIsDispLabel[8]);
    EXPECT_TRUE(screen.mIsDispLabel[9]);
    fixture.frame(menu::kPadX);
    EXPECT_EQ(screen.getPhase(), u32(uIdResult00::PhasePrompt));
    fixture.frame(menu::kPadA);
    fixture.frame();
    EXPECT_EQ(screen.mStatus, 1);
    EXPECT_EQ(screen.getPhase(), u32(uIdResult00::PhaseDone));
}

TEST(MissionResult, theFailedBannerRunsBeforeTheHeader) {
    ResultFixture fixture(3, 2);
    fixture.mData.writeLayout("tool\\SprLayout\\gameover00",
                              {{"003_redline", 0, 0, 300}, {"004_title00"}, {"005_title01"}});
    // Set before the screen opens, so that it begins with the banner and not with the header.
    fixture.info().mGame.mTrialWork.mIsEndByDeath = 1;
    ListeningResult& screen = fixture.open();
    fixture.frame();
    fixture.frame();
    // Ends the test if the banner was not created, since the next check reads through the pointer.
    ASSERT_NE(screen.mpIdResultFailed00, nullptr);
    EXPECT_NE(screen.mpIdResultFailed00->getResource(), nullptr);
    // The red line's 41 steps of 32 and its 30-frame wait.
    EXPECT_GT(fixture.framesToPhase(uIdResult00::PhaseHeader, 200), 70u);
    // The 41 steps and 30 waiting frames make 71, hence the limit of more than 70 above. By the
    // time the header starts, the banner must be gone and its pointer cleared.
    EXPECT_EQ(screen.mpIdResultFailed00, nullptr);
    fixture.info().mGame.mTrialWork.mIsEndByDeath = 0;
}

// Both types reach the done phase within two frames. Type 1 also sets status 1, the same value as
// going on from the prompt, while type 2 leaves it at 0.
TEST(MissionResult, typeOneFinishesAtOnceAndTypeTwoStaysEmpty) {
    for (const u32 type : {1u, 2u}) {
        ResultFixture fixture;
        ListeningResult& screen = fixture.open(type);
        fixture.frame();
        fixture.frame();
        EXPECT_EQ(screen.mStatus, type == 1 ? 1 : 0) << type;
        EXPECT_EQ(screen.getPhase(), u32(uIdResult00::PhaseDone));
    }
}
