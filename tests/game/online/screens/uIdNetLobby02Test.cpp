/*
 * Drives the online character select screen frame by frame and checks its cursors, sounds, steps
 * and the choice that ends up in the save data. A fixture writes two sprite layouts and the save
 * bytes, builds the screen, runs its first frame and then feeds it pad words or mouse positions.
 * Input passes through the screen's move into its step, cursors and result, and a newly confirmed
 * choice goes on to the save fields and the storage object. The save bytes must be in place before
 * the screen is built, because its starting cursors come from the stored choice.
 */
#include "uIdNetLobby02.h"
#include "MenuInput.h"
#include "ScreenTestSupport.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderStorage.h"
#include "uIdNetLobbyPattern.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// Direction bits for SelectFixture::frame. A word is held for one move and then let go, so one
// call with one of these bits asks for one cursor step.
constexpr u32 kUp = 0x10, kRight = 0x20, kDown = 0x40, kLeft = 0x80;

using ListeningSelect = Listening<uIdNetLobby02>;

// Builds the surroundings in a fixed order: layouts, systems, save bytes, screen, first move. A
// test that needs another stored choice or other open patterns has to pass it to the constructor,
// since the screen has already run a frame when the constructor returns.
struct SelectFixture : ScreenSystems {
    /// The stored choice, and the open (`have`) and new pattern bits of each character.
    SelectFixture(s32 charNo, s32 patternNo, const std::vector<u8>& have, const std::vector<u8>& fresh = {},
                  const std::map<s32, u32>& glyphs = {}) {
        // The items share one position and size because the tests find them by name and look at
        // whether they are shown, not at where they are.
        std::vector<ItemSpec> items;
        for (const char* name : {"000_titleback",
                                 "001_ring0",
                                 "002_ring1",
                                 "003_ring2",
                                 "004_title_0",
                                 "005_title_1",
                                 "006_sentakubar",
                                 "007_selectcasor_type0",
                                 "008_selectcasor_type1",
                                 "009_modelselect",
                                 "010_patternselect",
                                 "011_bigcasor00",
                                 "012_bigcasor01",
                                 "013_bigcasor10",
                                 "014_bigcasor11",
                                 "015_bigcasor20",
                                 "016_bigcasor21",
                                 "017_bigcasor30",
                                 "018_bigcasor31",
                                 "020_window0",
                                 "021_window1",
                                 "024_new10",
                                 "025_new11",
                                 "026_new20",
                                 "027_new21",
                                 "028_new30",
                                 "029_new31",
                                 "030_new40",
                                 "031_new41",
                                 "032_new50",
                                 "033_new51",
                                 "034_new60",
                                 "035_new61",
                                 "036_new70",
                                 "037_new71"})
            items.push_back({name, 0, 200, 160, 256, 256, 0, 0xFFC08040});
        mData.writeLayout("tool\\SprLayout\\charselect00", items);
        // Box k has its left edge at x 192 + 80 * k and its top at y 336. The test that clicks the
        // boxes computes its mouse positions from these numbers, so the two must change together.
        mData.writeLayout("tool\\SprLayout\\charPattern00",
                          {{"000_pattern_0", 0, 192, 336, 256, 256, 0, 0xFFC08040},
                           {"001_pattern_1", 0, 272, 336, 256, 256, 0, 0xFFC08040},
                           {"002_pattern_2", 0, 352, 336, 256, 256, 0, 0xFFC08040},
                           {"003_pattern_3", 0, 432, 336, 256, 256, 0, 0xFFC08040}});
        start(glyphs);
        cInfoGame& game = info().mGame;
        game.writeSave<s32>(cInfoGame::kNetCharNoOffset, charNo);
        game.writeSave<s32>(cInfoGame::kNetCharPtnNoOffset, patternNo);
        // Writes a byte for each of the kCharNum characters, so a short list closes the rest. With
        // `have` = {0x1}, character 0 has pattern 0 open and the other characters have nothing.
        for (u32 i = 0; i < uIdNetLobby02::kCharNum; ++i) {
            game.mSaveData[cInfoGame::kNetHaveChar + i] = i < have.size() ? have[i] : 0;
            game.mSaveData[cInfoGame::kNetNewChar + i] = i < fresh.size() ? fresh[i] : 0;
        }
        // From here on the save fields are live: the screen picks its starting cursors and step
        // from them.
        mpScreen = std::make_unique<ListeningSelect>();
        mpScreen->move();  // the first frame
        // Set by the fixture and not by the screen. A test that still finds ResultActive later
        // knows that the screen has reported neither a decision nor a cancel.
        mpScreen->mResult = uIdNetLobby02::ResultActive;
    }
    // Runs two moves, one with the word held and one with nothing held. Without the second, two
    // equal inputs in a row would look like one long press. Tests that count frames must count
    // double.
    void frame(u32 word = 0) {
        mPad.hold(word);
        mpScreen->move();
        mPad.hold(0);
        mpScreen->move();  // the press is over before the next input
    }
    // Gives 0 both when the box is hidden and when there is no pattern layout at all, so a test
    // can ask without checking the pointer first.
    u8 patternBoxShown(u32 k) const {
        return mpScreen->mpPattern ? mpScreen->mpPattern->getItem(k)->mIsDisp : 0;
    }
    // Reads the save field afresh on each call, so a test sees what the screen has written and not
    // the number given to the constructor.
    s32 storedChar() { return info().mGame.readSave<s32>(cInfoGame::kNetCharNoOffset); }
    s32 storedPattern() { return info().mGame.readSave<s32>(cInfoGame::kNetCharPtnNoOffset); }

    TestPad mPad;
    // Declared last, so it is destroyed first, while the pad and the systems in the base class
    // still exist.
    std::unique_ptr<ListeningSelect> mpScreen;
};

// Eleven characters, numbers 0 to 10, with bits 0 to 3 set: patterns 0 to 3 are open for each of
// them.
const std::vector<u8> kAllOpen(11, 0xF);

}  // namespace

// A stored character of -1 means that no choice was ever made. The cursor then stands on 0 with
// pattern 0, and confirming it must still write the save, although the player moved nothing. Three
// presses of A lead through the notice, the choice and the question.
TEST(NetCharSelect, aFirstTimePlayerSeesTheNoticeAndTheDefaultChoiceIsStillSaved) {
    SelectFixture fixture(-1, 0, kAllOpen);
    ListeningSelect& select = *fixture.mpScreen;
    EXPECT_EQ(select.getStep(), u32(uIdNetLobby02::StepNotice));
    EXPECT_EQ(select.findItem(ZeText("021_window1"))->mIsDisp, 1);
    EXPECT_EQ(select.mModelCursor, 0);
    fixture.frame(menu::kPadA);
    EXPECT_EQ(select.getStep(), u32(uIdNetLobby02::StepChoose));
    EXPECT_EQ(select.findItem(ZeText("021_window1"))->mIsDisp, 0);
    fixture.frame(menu::kPadA);
    EXPECT_EQ(select.getStep(), u32(uIdNetLobby02::StepConfirm));
    fixture.frame(menu::kPadA);
    EXPECT_EQ(select.getStep(), u32(uIdNetLobby02::StepSave));
    EXPECT_EQ(fixture.storedChar(), 0);
    EXPECT_EQ(fixture.storedPattern(), 0);
    // The storage instance is held through its base class pointer, so it is cast before its own
    // fields can be read. The ASSERT stops the test here if the cast gives null, as the next lines
    // dereference it.
    auto* storage = zeCast<sVelderStorage>(sStorage::spInstance);
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->mIsBusy, 1) << "a save was asked for";
    EXPECT_EQ(storage->mOperation, 2);
    // Ten moves with the storage still busy. The result must not change, because the screen
    // reports its decision only once the save is over.
    for (u32 i = 0; i < 5; ++i)
        fixture.frame();
    EXPECT_EQ(select.mResult, uIdNetLobby02::ResultActive) << "waits for the save";
    // Ends the save by hand: the busy flag stayed set through the frames above, so the test has to
    // clear it itself.
    storage->mIsBusy = 0;
    fixture.frame();
    EXPECT_EQ(select.mResult, uIdNetLobby02::ResultDecided);
    // One sound 1 for each of the three presses of A; the end of the save adds none.
    EXPECT_EQ(select.mSounds, std::vector<s32>({1, 1, 1}));
}

// The counterpart of the first-time case: the confirmed pair (2, 1) equals the stored pair, so
// there is nothing to write. The screen reports ResultDecided straight from StepConfirm, never
// enters StepSave and leaves the storage idle.
TEST(NetCharSelect, confirmingTheStoredChoiceReportsDecidedWithoutSaving) {
    SelectFixture fixture(2, 1, kAllOpen);
    ListeningSelect& select = *fixture.mpScreen;
    EXPECT_EQ(select.getStep(), u32(uIdNetLobby02::StepChoose));
    EXPECT_EQ(select.mModelCursor, 2);
    EXPECT_EQ(select.mPatternCursor, 1);
    fixture.frame(menu::kPadA);
    fixture.frame(menu::kPadA);
    EXPECT_EQ(select.mResult, uIdNetLobby02::ResultDecided);
    EXPECT_EQ(select.getStep(), u32(uIdNetLobby02::StepConfirm));
    EXPECT_EQ(zeCast<sVelderStorage>(sStorage::spInstance)->mIsBusy, 0);
}

// The two rows take the same left and right input, so Down has to come between them. Two steps
// right reach character 2, Down enters the pattern row, and three steps right reach pattern 3.
TEST(NetCharSelect, decidingAnotherCharacterStoresItsNumberAndPattern) {
    SelectFixture fixture(0, 0, kAllOpen);
    ListeningSelect& select = *fixture.mpScreen;
    fixture.frame(kRight);
    fixture.frame(kRight);
    fixture.frame(kDown);
    fixture.frame(kRight);
    fixture.frame(kRight);
    fixture.frame(kRight);  // patterns 1, 2, 3
    EXPECT_EQ(select.mModelCursor, 2);
    EXPECT_EQ(select.mPatternCursor, 3);
    fixture.frame(menu::kPadA);
    // B at the question leads back to the choice with both cursors kept, which is why two more
    // presses of A are enough to store 2 and 3.
    fixture.frame(menu::kPadB);  // back from the question
    EXPECT_EQ(select.getStep(), u32(uIdNetLobby02::StepChoose));
    EXPECT_EQ(fixture.storedChar(), 0) << "nothing stored on a no";
    fixture.frame(menu::kPadA);
    fixture.frame(menu::kPadA);
    EXPECT_EQ(fixture.storedChar(), 2);
    EXPECT_EQ(fixture.storedPattern(), 3);
    EXPECT_EQ(select.getStep(), u32(uIdNetLobby02::StepSave));
}

// Bit 0 of a character's byte decides whether the model cursor may stop there. In the first case
// byte 1 is 0x2, with bit 0 clear, and byte 2 is 0, so one step right goes from 0 straight to 3.
TEST(NetCharSelect, theModelCursorSkipsCharactersWhosePatternZeroIsClosed) {
    struct Case {
        std::vector<u8> mHave;
        s32 mFrom;
        u32 mInput;
        s32 mTo;
        // False where the search comes back to the character it started from: the cursor has not
        // moved, so no sound may play.
        bool mSound;
    };
    const Case cases[] = {
        {{0x1, 0x2, 0x0, 0x1}, 0, kRight, 3, true},  // 1 has pattern 1 only, 2 nothing
        {{0x1, 0x0, 0x0, 0x1}, 3, kRight, 0, true},  // wraps past 10
        {{0x1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1}, 0, kLeft, 10, true},
        {{0x1}, 0, kRight, 0, false},  // nothing else to choose
        {{0x1}, 0, kLeft, 0, false},
    };
    for (const Case& c : cases) {
        // The start is handed over as the stored choice. Pattern 0 of mFrom is open in all five
        // cases, so the cursor begins on a character it may stand on.
        SelectFixture fixture(c.mFrom, 0, c.mHave);
        ListeningSelect& select = *fixture.mpScreen;
        fixture.frame(c.mInput);
        EXPECT_EQ(select.mModelCursor, c.mTo) << "from " << c.mFrom;
        EXPECT_EQ(select.mSounds, c.mSound ? std::vector<s32>({0}) : std::vector<s32>());
    }
}

// 0xB is binary 1011, which opens patterns 0, 1 and 3 of character 0. 0x5 is 0101, which opens 0
// and 2 of character 1. Steps to the right therefore go 0, 1, 3 and back to 0, and a step to the
// left from 0 lands on 3.
TEST(NetCharSelect, movingToAnotherCharacterResetsThePatternAndOnlyOpenPatternsArePicked) {
    SelectFixture fixture(0, 0, {0xB, 0x5});
    ListeningSelect& select = *fixture.mpScreen;
    fixture.frame(kDown);
    fixture.frame(kRight);
    EXPECT_EQ(select.mPatternCursor, 1);
    fixture.frame(kRight);
    EXPECT_EQ(select.mPatternCursor, 3) << "pattern 2 is closed";
    fixture.frame(kRight);
    EXPECT_EQ(select.mPatternCursor, 0) << "wraps within the character";
    fixture.frame(kLeft);
    EXPECT_EQ(select.mPatternCursor, 3);
    // Picture numbers come in groups of four per character, from 1 for character 0 and from 5 for
    // character 1, plus the pattern number. Number 0 is kept for a closed pattern, so pattern 3 of
    // character 0 is 4 and pattern 2 of character 1 is 7.
    EXPECT_EQ(fixture.mpScreen->mpPattern->getItem(2)->mSprId, 0) << "a closed pattern shows no picture";
    EXPECT_EQ(fixture.mpScreen->mpPattern->getItem(3)->mSprId, 1 + 3);
    // Up returns to the model row; without it the next step right would move the pattern cursor
    // again.
    fixture.frame(kUp);
    fixture.frame(kRight);
    EXPECT_EQ(select.mModelCursor, 1);
    EXPECT_EQ(select.mPatternCursor, 0);
    EXPECT_EQ(fixture.mpScreen->mpPattern->getItem(2)->mSprId, 5 + 2) << "character 1's pictures from 5";
}

// All patterns are open here, so the row is hidden because of the character number 9 and not
// because of the save bits.
TEST(NetCharSelect, characterNineNeverShowsAPatternRow) {
    SelectFixture fixture(9, 0, kAllOpen);
    ListeningSelect& select = *fixture.mpScreen;
    for (u32 k = 0; k < 4; ++k)
        EXPECT_EQ(fixture.patternBoxShown(k), 0) << "box " << k;
    EXPECT_EQ(select.findItem(ZeText("010_patternselect"))->mIsDisp, 0);
    fixture.frame(kDown);
    EXPECT_EQ(select.mFocusRow, 0) << "the pattern row cannot be entered";
    EXPECT_TRUE(select.mSounds.empty());
    EXPECT_EQ(select.findItem(ZeText("011_bigcasor00"))->mIsDisp, 0);
    EXPECT_EQ(select.findItem(ZeText("012_bigcasor01"))->mIsDisp, 0);
    // One step on to character 10 brings the boxes and the heading back, so hiding the row for 9
    // must be undone when the cursor leaves.
    fixture.frame(kRight);
    EXPECT_EQ(select.mModelCursor, 10);
    EXPECT_EQ(fixture.patternBoxShown(0), 1);
    EXPECT_EQ(select.findItem(ZeText("010_patternselect"))->mIsDisp, 1);
    EXPECT_EQ(select.findItem(ZeText("012_bigcasor01"))->mIsDisp, 1) << "the dim arrows of the other row";
}

// While the network error flag is set, neither a step nor B has any effect, and no sound plays.
// The same press of B works as soon as the flag is cleared, so the input is ignored and not
// queued.
TEST(NetCharSelect, cancellingReportsCancelledAndTheErrorStateTakesNoInput) {
    SelectFixture fixture(0, 0, kAllOpen);
    ListeningSelect& select = *fixture.mpScreen;
    sNetwork::spInstance->mErrorOccured = true;
    fixture.frame(kRight);
    fixture.frame(menu::kPadB);
    EXPECT_EQ(select.mModelCursor, 0);
    EXPECT_EQ(select.mResult, uIdNetLobby02::ResultActive);
    EXPECT_TRUE(select.mSounds.empty());
    sNetwork::spInstance->mErrorOccured = false;
    fixture.frame(menu::kPadB);
    EXPECT_EQ(select.mResult, uIdNetLobby02::ResultCancelled);
    EXPECT_EQ(select.mSounds, std::vector<s32>({2}));
}

// The error blocks input in the other steps, but StepSave must still watch the storage. If it
// stopped, the screen would never report the choice it has already written.
TEST(NetCharSelect, aSaveInProgressGoesOnThroughANetworkError) {
    SelectFixture fixture(0, 0, kAllOpen);
    ListeningSelect& select = *fixture.mpScreen;
    // Moves off the stored character first; confirming the stored one would end the screen without
    // a save.
    fixture.frame(kRight);
    fixture.frame(menu::kPadA);
    fixture.frame(menu::kPadA);
    ASSERT_EQ(select.getStep(), u32(uIdNetLobby02::StepSave));
    sNetwork::spInstance->mErrorOccured = true;
    zeCast<sVelderStorage>(sStorage::spInstance)->mIsBusy = 0;
    fixture.frame();
    EXPECT_EQ(select.mResult, uIdNetLobby02::ResultDecided);
    // The flag belongs to the shared network object and not to the screen, so it is put back.
    sNetwork::spInstance->mErrorOccured = false;
}

TEST(NetCharSelect, newMarkersFollowTheNewPatternsAndLeaveOnceSeen) {
    // Character 1: pattern 0 open and old, pattern 2 new; character 3: pattern 0 new.
    SelectFixture fixture(1, 0, {0x1, 0x5, 0x1, 0x1}, {0x0, 0x4, 0x0, 0x1});
    ListeningSelect& select = *fixture.mpScreen;
    // isCharNew goes by the first open pattern. Character 3 has pattern 0 open and new, so it
    // counts as new. Character 1 has 0x5 open and 0x4 new: its first open pattern, 0, is old.
    EXPECT_TRUE(select.isCharNew(3));
    EXPECT_FALSE(select.isCharNew(1)) << "an old open pattern comes first";
    fixture.frame();
    EXPECT_EQ(select.findItem(ZeText("024_new10"))->mIsDisp, 1);
    EXPECT_EQ(select.findItem(ZeText("036_new70"))->mIsDisp, 0);
    EXPECT_EQ(select.findItem(ZeText("026_new20"))->mIsDisp, 1);
    EXPECT_EQ(select.findItem(ZeText("032_new50"))->mIsDisp, 1)
        << "pattern 2 of the character under the cursor";
    EXPECT_EQ(select.findItem(ZeText("028_new30"))->mIsDisp, 0);
    fixture.frame(kRight);
    fixture.frame(kRight);
    EXPECT_EQ(select.mModelCursor, 3);
    // Reaching a character clears its byte of new bits in the save data, so its marker does not
    // come back on the next frame.
    EXPECT_EQ(fixture.info().mGame.mSaveData[cInfoGame::kNetNewChar + 3], 0) << "seen";
    fixture.frame();
    EXPECT_EQ(select.findItem(ZeText("036_new70"))->mIsDisp, 0);
}

TEST(NetCharSelect, theBlinkRunsBetween64And255) {
    SelectFixture fixture(0, 0, kAllOpen);
    ListeningSelect& select = *fixture.mpScreen;
    // The limits start at the wrong ends, so a value that never changes fails at least one check.
    // The alpha is sampled after every second move and must equal both 64 and 255 exactly at some
    // sample.
    s32 low = 255, high = 0;
    for (u32 i = 0; i < 100; ++i) {
        fixture.frame();
        low = std::min(low, select.mBlinkAlpha);
        high = std::max(high, select.mBlinkAlpha);
    }
    EXPECT_EQ(low, 64);
    EXPECT_EQ(high, 255);
}

TEST(NetCharSelect, theLastRectangleHoldingTheMouseWins) {
    ScreenSystems systems;
    systems.start();
    TestPad pad;
    // Each rectangle is x, y, width, height. The point (120, 120) lies in the first, which spans 0
    // to 400, and in the third, which spans 100 to 150, so the later index 2 is expected. At (300,
    // 300) only the first is left.
    const f32 rects[3][4] = {{0, 0, 400, 400}, {500, 500, 10, 10}, {100, 100, 50, 50}};
    // A value that no hit can produce, to show that a miss leaves the caller's index untouched.
    s32 index = -7;
    EXPECT_FALSE(hitTestMouseRects(index, rects, 3)) << "the mouse is not in use";
    EXPECT_EQ(index, -7);
    systems.press({}, 120, 120);
    pad.mpPad->mIsNowMouseInput = true;
    EXPECT_TRUE(hitTestMouseRects(index, rects, 3));
    EXPECT_EQ(index, 2);
    systems.press({}, 300, 300);
    EXPECT_TRUE(hitTestMouseRects(index, rects, 3));
    EXPECT_EQ(index, 0);
    systems.press({}, 900, 100);
    EXPECT_FALSE(hitTestMouseRects(index, rects, 3));
    EXPECT_EQ(index, 0) << "left as it was";
}

TEST(NetCharSelect, outOfRangeStoredChoicesStartAtTheFirstCharacter) {
    struct Case {
        s32 mChar, mPattern;
    };
    // The cases lie just past the last character, far past it, below -1, and on both sides of the
    // pattern range. The checks ask only for cursors within 0 to 10 and 0 to 3, and the three
    // inputs after them use the cursors once more.
    for (const Case& c : {Case{11, 0}, Case{1000, 2}, Case{-5, 0}, Case{3, 9}, Case{3, -1}}) {
        SelectFixture fixture(c.mChar, c.mPattern, kAllOpen);
        ListeningSelect& select = *fixture.mpScreen;
        EXPECT_GE(select.mModelCursor, 0);
        EXPECT_LT(select.mModelCursor, 11);
        EXPECT_GE(select.mPatternCursor, 0);
        EXPECT_LT(select.mPatternCursor, 4);
        fixture.frame(kRight);
        fixture.frame(kDown);
        fixture.frame(kRight);
    }
}

TEST(NetCharSelect, hoveringTheBackTextGlowsWithOneSoundAndAClickOnItCancels) {
    // The map gives message numbers and text lengths. Message 1153 needs a length, because the
    // hover area is the box of the drawn text and an empty text would have none.
    SelectFixture fixture(0, 0, kAllOpen, {}, {{1153, 4}, {67, 2}});
    ListeningSelect& select = *fixture.mpScreen;
    sMessage::Box box;
    sMessage::spInstance->getMessageLengthOffset(1153, 0, box, {608.0f, 612.0f, 24.0f, 24.0f}, 0x4800);
    ASSERT_GT(box.w, 0.0f);
    EXPECT_LE(box.x + box.w, 609.0f) << "right-aligned at 608";
    const s32 x = s32(box.x + box.w / 2), y = s32(box.y + box.h / 2);
    fixture.mPad.mpPad->mIsNowMouseInput = true;
    // Three frames at the same place. The sound belongs to the start of the hover, so it must be
    // heard once and not three times.
    for (u32 i = 0; i < 3; ++i) {
        fixture.press({}, x, y);
        fixture.mpScreen->move();
    }
    EXPECT_TRUE(select.mIsGlow);
    EXPECT_EQ(select.mGlowPrio, 71);
    EXPECT_EQ(select.mSounds, std::vector<s32>({0})) << "once, when the hover starts";
    fixture.press({}, x, y, 1);
    fixture.mpScreen->move();
    EXPECT_EQ(select.mResult, uIdNetLobby02::ResultCancelled);
    EXPECT_EQ(select.mSounds, std::vector<s32>({0, 2}));
}

TEST(NetCharSelect, previewsWithoutTheirModelsEndOnTheirFirstFrameAndTheChoiceStillWorks) {
    SelectFixture fixture(0, 0, kAllOpen);
    ListeningSelect& select = *fixture.mpScreen;
    for (const auto* preview : select.mpModel)
        ASSERT_NE(preview, nullptr);
    // The fixture supplies no model files. Running the unit system lets the previews ask for their
    // own end, and the screen's move3 then has to drop its pointers, or it would go on using units
    // that are gone.
    for (u32 i = 0; i < 3; ++i) {
        sUnit::spInstance->move();
        select.move3();
    }
    for (const auto* preview : select.mpModel)
        EXPECT_EQ(preview, nullptr) << "killed for its missing files and forgotten";
    EXPECT_NE(select.mpPattern, nullptr);
    fixture.frame(kRight);
    fixture.frame(menu::kPadA);
    fixture.frame(menu::kPadA);
    EXPECT_EQ(fixture.storedChar(), 1);
}

TEST(NetCharSelect, aKillTakesThePreviewsAndThePatternLayoutAlong) {
    SelectFixture fixture(0, 0, kAllOpen);
    ListeningSelect& select = *fixture.mpScreen;
    // The pointers are copied before the kill, so the checks below do not depend on what the
    // screen does with its own members while it ends.
    std::vector<cUnit*> children(std::begin(select.mpModel), std::end(select.mpModel));
    children.push_back(select.mpPattern);
    select.kill();
    EXPECT_EQ(select.getState(), u32(cUnit::StateKillRequested));
    for (const cUnit* child : children)
        EXPECT_EQ(child->getState(), u32(cUnit::StateKillRequested));
}

TEST(NetCharSelect, theRightStickTurnsThePreviewUnlessTheMouseIsInUse) {
    ScreenSystems systems;
    systems.start();
    TestPad pad;
    auto preview = std::make_unique<uIdNetLobby02::uSelectModel>(96);
    struct Case {
        s16 mStick;
        bool mMouse;
        s32 mTurn;
    };
    for (const Case& c :
         {Case{32000, false, 32}, Case{-32000, false, -32}, Case{0, false, 0}, Case{32000, true, 0}}) {
        pad.mDriver.mState.mThumbRX = c.mStick;
        pad.mpPad->move();
        // Set after the pad's own move, so this is the value that update finds.
        pad.mpPad->mIsNowMouseInput = c.mMouse;
        const s32 before = preview->getDirAngle();
        preview->update();
        // The angle wraps at 4096. Adding 4096 before the remainder keeps a turn to the negative
        // side comparable: a turn of -32 becomes 4064 on both sides.
        EXPECT_EQ((preview->getDirAngle() - before + 4096) % 4096, (c.mTurn + 4096) % 4096)
            << "stick " << c.mStick << (c.mMouse ? " with the mouse" : "");
    }
}

TEST(NetCharSelect, clickingAPatternBoxPicksItWhenItIsOpen) {
    SelectFixture fixture(0, 0, {0xB});
    ListeningSelect& select = *fixture.mpScreen;
    fixture.mPad.mpPad->mIsNowMouseInput = true;
    // Aims 20 to the right of the box's left edge and 44 below its top, so box 3 is clicked at
    // (452, 380). The release and the extra move end the press, so the next click counts as a new
    // one.
    const auto click = [&](u32 box) {
        fixture.press({}, 192 + 80 * s32(box) + 20, 380, 1);
        select.move();
        fixture.release();
        select.move();
    };
    // The first click on a box only moves the focus to the pattern row; the pattern is picked by
    // the second.
    click(3);
    EXPECT_EQ(select.mFocusRow, 1) << "the mouse over the boxes focuses their row";
    EXPECT_EQ(select.mPatternCursor, 0);
    click(3);
    EXPECT_EQ(select.mPatternCursor, 3);
    click(2);
    EXPECT_EQ(select.mPatternCursor, 3) << "pattern 2 is closed";
    click(1);
    EXPECT_EQ(select.mPatternCursor, 1);
    // One sound each for taking the focus, picking 3 and picking 1. The click on the closed
    // pattern 2 is silent.
    EXPECT_EQ(select.mSounds, std::vector<s32>({0, 0, 0}));
}

// Hovering sets mIsOverNo, and the click that follows is judged by it: over the no answer it
// returns to the choice with sound 2, and at (100, 100), far from any text, it confirms with sound
// 1.
TEST(NetCharSelect, aClickAnywhereButTheNoAnswerConfirms) {
    struct Case {
        bool mOnNo;
        u8 mStep;
        std::vector<s32> mSounds;
    };
    for (const Case& c :
         {Case{true, uIdNetLobby02::StepChoose, {1, 2}}, Case{false, uIdNetLobby02::StepSave, {1, 1}}}) {
        SelectFixture fixture(0, 0, kAllOpen, {}, {{751, 3}, {752, 2}});
        ListeningSelect& select = *fixture.mpScreen;
        // Leaves the stored character, so that a confirmation leads to StepSave. The sound of this
        // step is then cleared, and the first 1 in each list is the press of A that opens the
        // question.
        fixture.frame(kRight);
        select.mSounds.clear();
        fixture.frame(menu::kPadA);
        ASSERT_EQ(select.getStep(), u32(uIdNetLobby02::StepConfirm));
        sMessage::Box box;
        sMessage::spInstance->getMessageLengthOffset(752, 0, box, {696.0f, 404.0f, 24.0f, 24.0f}, 0x4000);
        fixture.mPad.mpPad->mIsNowMouseInput = true;
        const s32 x = c.mOnNo ? s32(box.x + box.w / 2) : 100, y = c.mOnNo ? s32(box.y + box.h / 2) : 100;
        fixture.press({}, x, y);
        select.move();
        EXPECT_EQ(select.mIsOverNo, c.mOnNo);
        fixture.press({}, x, y, 1);
        select.move();
        EXPECT_EQ(select.getStep(), u32(c.mStep)) << (c.mOnNo ? "on the no answer" : "elsewhere");
        EXPECT_EQ(select.mSounds, c.mSounds);
    }
}
