/*
 * Opens and closes a message window and checks which voice lines it plays, how its frames grow and
 * which sprites it picks. The fixture loads the sound banks before creating the window, then feeds
 * it by writing the shown, started, number and page fields of the message system ahead of each
 * move. The stage word selects the bank, and the bank together with the message number selects the
 * line. Playback goes to a recording subclass, which also decides whether a line still sounds.
 */
#include "uIdMessage00.h"
#include "ScreenTestSupport.h"
#include "aVelderGame.h"
#include "cPlayer.h"
#include "cSprAnm.h"
#include "rSoundRequest.h"
#include "sAreaManager.h"
#include "uIdPda00.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The position in this list is the bank index used by findBank and in the recorded plays: RV_0801
// is index 9 and RV_1001 is 12, so from index 9 on the index and the number in the name part ways.
constexpr const char* kBanks[uIdMessage00::kBankNum] = {"RV_0000", "RV_0100", "RV_0200", "RV_0300", "RV_0400",
                                                        "RV_0500", "RV_0600", "RV_0700", "RV_0800", "RV_0801",
                                                        "RV_0900", "RV_1000", "RV_1001"};

/// A window that records the sounds it plays, (bank index, number), and answers whether a line sounds.
class ListeningMessage : public uIdMessage00 {
public:
    void playVoice(rSoundRequest* bank, s32 number) override {
        for (u32 i = 0; i < kBankNum; ++i) {
            // The window passes a bank pointer, which is turned back into its index by comparing
            // it with the window's own banks. A bank that matches none of them leaves no record.
            if (getBank(i) == bank)
                mPlays.push_back({s32(i), number});
        }
    }
    // Ignores which line is asked about; a test ends the current line by setting mIsSounding to
    // false.
    bool isVoiceSounding(rSoundRequest*, s32) override { return mIsSounding; }
    std::vector<std::pair<s32, s32>> mPlays;
    bool mIsSounding = true;
};

struct MessageFixture : ScreenSystems {
    MessageFixture() {
        std::vector<ItemSpec> items = {{"000_kurowaku", 0, 400, 560, 300, 200},
                                       {"003_textwindow_1", 0, 400, 560},
                                       {"004_voicewindow_0", 0, 200, 540, 130, 100},
                                       {"006_char_name", 0, 150, 540},
                                       {"007_voicegraph", 0, 120, 560},
                                       {"008_call_0", 0, 100, 500},
                                       {"009_call_1", 0, 100, 500}};
        mData.writeLayout("tool\\SprLayout\\message", items);
        mData.writeDefinition("message\\design_jpn\\mess-design", cellDefinition({{0, 0, 1, 1}}));
        start();
        // The banks must be loaded before the window is made, as it is expected to find them all
        // on construction. mBanks keeps what was created so that the destructor can release it
        // once the window is gone.
        for (const char* bank : kBanks) {
            const std::string path = std::string("SoundN\\se\\RV\\") + bank + "\\" + bank;
            mBanks.push_back(
                sResource::spInstance->createFromEntry(&rSoundRequest::sClassRecord, path.c_str(), 0, 2));
        }
        sAreaManager::getInstance()->move();  // the first move makes the player slots
        mpLocal = cPlayer::activate(0);
        mpWindow = std::make_unique<ListeningMessage>();
        EXPECT_TRUE(mpWindow->getResource() != nullptr) << "every bank there";
        mpWindow->move();  // the first frame
    }
    ~MessageFixture() {
        mpWindow.reset();
        for (cResource* bank : mBanks) {
            if (bank)
                bank->release();
        }
        // The player outlives the fixture's window, so a PDA pointer that a test left behind is
        // dropped here.
        if (mpLocal)
            mpLocal->mpPda = nullptr;
        aVelderGame::mMissionStageNo = 0;
    }
    sMessage& messages() { return *sMessage::spInstance; }
    /// One drawn frame of an open window; `page` starts a page of `number` first.
    void frame(s32 number = -1, u8 page = 0) {
        messages().mIsWindowShown = 1;
        // A page start is visible for a single frame: it is raised when a number is given and
        // lowered at the end. Later frames then count as the same page going on.
        messages().mIsStarted = number >= 0 ? 1 : 0;
        messages().mStartedNumber = s16(number);
        messages().mPageCount = page;
        mpWindow->move();
        mpWindow->canDraw(nullptr);
        mpWindow->drawExtra(nullptr);
        messages().mIsStarted = 0;
    }
    void closedFrame() {
        messages().mIsWindowShown = 0;
        mpWindow->move();
        mpWindow->canDraw(nullptr);
        mpWindow->drawExtra(nullptr);
    }
    uSprMap& item(const char* name) { return *mpWindow->findItem(ZeText(name)); }

    std::vector<cResource*> mBanks;
    cPlayer* mpLocal = nullptr;
    std::unique_ptr<ListeningMessage> mpWindow;
};

using Plays = std::vector<std::pair<s32, s32>>;

}  // namespace

TEST(MessageVoice, theFirstPageOfAMessagePlaysItsLineOnceAndTheSecondNothing) {
    MessageFixture fixture;
    ListeningMessage& window = *fixture.mpWindow;
    // The mission is the word shifted right by 20, here 1, and that picks bank 1.
    aVelderGame::mMissionStageNo = 0x00110400;  // mission 1
    fixture.frame(45, 0);
    fixture.frame();
    fixture.frame(45, 1);
    EXPECT_EQ(window.mPlays, Plays({{1, 10}}));
    window.mIsSounding = false;
    fixture.frame();
    EXPECT_EQ(window.mPlays, Plays({{1, 10}})) << "the second page took back the end cue";
    fixture.frame(46, 0);
    fixture.frame();
    EXPECT_EQ(window.mPlays, Plays({{1, 10}, {1, 11}, {1, 4}})) << "the line ended with the window open";
}

TEST(MessageVoice, closingDuringALinePlaysSoundThreeForVariantLinesElseOne) {
    const struct {
        u32 mWord;
        s32 mMessage;
        Plays mPlays;
    } cases[] = {
        {0x00610400, 243, {{6, 8}, {6, 3}}},
        {0x00610400, 248, {{6, 14}, {6, 1}}},
        {0x00110400, 63, {{1, 27}, {1, 1}}},
        {0x00110400, 62, {}},  // no row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mMessage);
        MessageFixture fixture;
        aVelderGame::mMissionStageNo = c.mWord;
        fixture.frame(c.mMessage, 0);
        fixture.closedFrame();
        EXPECT_EQ(fixture.mpWindow->mPlays, c.mPlays);
    }
}

TEST(MessageVoice, missionsEightAndTenTakeTheirBankByStage) {
    // Mission and stage are both read from the word: 0x00850100 holds mission 8 and stage 0x501,
    // which is 1281. Missions 8 and 10 have two banks each and give -1 for stages that belong to
    // neither.
    const std::pair<u32, s32> cases[] = {
        {0x00840100, 8},  {0x00840200, 8},  {0x00850100, 9},  {0x00850200, 9},  {0x00830100, -1},
        {0x00A60100, 11}, {0x00A60300, 11}, {0x00A61100, 12}, {0x00A61200, 12}, {0x00A60200, -1},
        {0x00300000, 3},  {0x00900000, 10}, {0x00B00000, -1},
    };
    for (const auto& [word, bank] : cases)
        EXPECT_EQ(uIdMessage00::findBank(word), bank) << std::hex << word;
    MessageFixture fixture;
    aVelderGame::mMissionStageNo = 0x00850100;  // mission 8, stage 1281
    fixture.frame(341, 0);
    EXPECT_EQ(fixture.mpWindow->mPlays, Plays({{9, 6}}));
    EXPECT_EQ(fixture.mpWindow->mVoiceVariant, 1);
}

TEST(MessageVoice, theFramesGrowToTheirSizeAndTheCallIconBlinksWhileThePdaIsClosed) {
    MessageFixture fixture;
    ListeningMessage& window = *fixture.mpWindow;
    fixture.frame(0, 0);
    EXPECT_EQ(fixture.item("000_kurowaku").mScaleHDTV.mW, 0);
    u32 frames = 0;
    // 300 / 64 is 4.7, so the width needs five steps and the last one stops at the item's own
    // size. The cap of 20 keeps a window that never opens from hanging the test.
    while (window.mOpenStep != 2 && frames < 20) {
        EXPECT_EQ(fixture.item("007_voicegraph").mIsDisp, 0) << "nothing else while growing";
        fixture.frame();
        ++frames;
    }
    EXPECT_EQ(frames, 5u) << "300 wide at 64 a frame";
    EXPECT_EQ(fixture.item("000_kurowaku").mScaleHDTV.mW, 300);
    EXPECT_EQ(fixture.item("004_voicewindow_0").mScaleHDTV.mH, 100);
    EXPECT_EQ(fixture.item("003_textwindow_1").mIsDisp, 1);
    EXPECT_EQ(fixture.item("000_kurowaku").mPosHDTV.mX, 400);
    for (u32 i = 0; i < 10; ++i)
        fixture.frame();
    EXPECT_EQ(fixture.item("008_call_0").mIsDisp, 1) << "phase above 10";
    EXPECT_EQ(fixture.item("007_voicegraph").mSprId, uIdMessage00::getGraphSprite(window.mGraphFrame));

    ASSERT_NE(fixture.mpLocal, nullptr);
    // The PDA lives on this test's stack and is destroyed before the fixture, so the player's
    // pointer to it is cleared by hand at the end.
    uIdPda00 pda(fixture.mpLocal);
    pda.mStatus = uIdPda00::StatusOpen;
    fixture.mpLocal->mpPda = &pda;
    const f32 timer = window.mBlinkTimer;
    fixture.frame();
    EXPECT_FLOAT_EQ(window.mBlinkTimer, timer) << "no blink with the PDA open";
    EXPECT_EQ(fixture.item("008_call_0").mIsDisp, 0);
    // An open PDA moves the window out of its way: the frame goes from x 400 to 312 and the voice
    // window from y 540 to 224.
    EXPECT_EQ(fixture.item("000_kurowaku").mPosHDTV.mX, 312);
    EXPECT_EQ(fixture.item("004_voicewindow_0").mPosHDTV.mY, 224);
    fixture.mpLocal->mpPda = nullptr;
}

TEST(MessageVoice, spritesFollowTheSpeakerAndTheGraphFrame) {
    // Speakers 0 to 16 map to 6 plus their number; 17 and above fall back to 13, the sprite of
    // speaker 7.
    const std::pair<u32, u16> portraits[] = {{0, 6},   {6, 12},  {7, 13},  {8, 14},
                                             {16, 22}, {17, 13}, {200, 13}};
    for (const auto& [speaker, sprite] : portraits)
        EXPECT_EQ(uIdMessage00::getPortraitSprite(speaker), sprite) << speaker;
    EXPECT_EQ(uIdMessage00::getGraphSprite(0), 20);
    EXPECT_EQ(uIdMessage00::getGraphSprite(15), 35);
    // Frames 0 to 15 give 20 plus the frame, but from 16 on it is 23 plus the frame, so sprites 36
    // to 38 are skipped.
    EXPECT_EQ(uIdMessage00::getGraphSprite(16), 39);
    EXPECT_EQ(uIdMessage00::getGraphSprite(23), 46);
    // Counts the pairs of bank and message that find a row. A row repeating another's pair, or one
    // outside these ranges, could not be reached and would leave the sum short of the table's
    // size.
    u32 rows = 0;
    for (s32 bank = 0; bank < s32(uIdMessage00::kBankNum); ++bank) {
        for (s32 message = 0; message < 500; ++message)
            rows += uIdMessage00::findVoiceLine(bank, message) != nullptr;
    }
    EXPECT_EQ(rows, uIdMessage00::kVoiceRowNum);
    EXPECT_EQ(uIdMessage00::findVoiceLine(13, 0), nullptr);
    EXPECT_EQ(uIdMessage00::findVoiceLine(-1, 0), nullptr);
}
