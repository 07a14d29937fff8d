/*
 * Drives the alert dialog frame by frame through its jobs: asking with one or two answers, sliding
 * a notice's grid lines, and asking before the game quits. Requests go through the info manager,
 * the alert's next move picks them up, and the outcome is read back from the manager. An alert
 * state of 1 is a request that takes no input, 2 one waiting for an answer and 0 none; a result of
 * 1 is yes, 2 no and 0 unanswered. Input is set before a frame and released after it.
 */
#include "uIdAlert00.h"
#include "ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr u32 kAlertEnter = 0x0D, kBackspace = 0x08, kAlertRight = 0x27;

/// An alert screen whose sounds are recorded, and whose type 1 may be given another row.
class ListeningAlert : public Listening<uIdAlert00> {
public:
    // Swapping the row of type 1 lets a test force a kind without touching the shared table. The
    // row is borrowed, so it must stay alive for as long as frames are run.
    const Type& getType(s32 type) const override {
        return type == 1 && mpTypeOne ? *mpTypeOne : uIdAlert00::getType(type);
    }
    const Type* mpTypeOne = nullptr;
};

/// The alert's layout: the grid lines, the cursor, the rings and the quit window.
std::vector<ItemSpec> alertItems() {
    return {{"010_koushi_1", 0, 0, 0, 256, 256},
            {"009_koushi", 1, 0, 0, 256, 256},
            {"001_casor_off", 2},
            {"006_casor_off_1", 2},
            {"002_casor_on", 2},
            {"007_casor_on_1", 2},
            {"008_casor_on_2", 2},
            {"003_ring0", 3},
            {"004_ring1", 3},
            {"005_ring2", 3},
            {"011_error_window", 4, 320, 280, 256, 256}};
}

/// The systems with the alert layout and labels of known widths: message n of the map holds that many
/// glyphs of a 24-wide cell.
struct AlertFixture : ScreenSystems {
    explicit AlertFixture(bool withLayout = true) {
        // The layout is written before mpAlert is made, because an alert loads it while being
        // built. The info manager's own alert is made earlier and stays without it until setup is
        // called again.
        if (withLayout)
            mData.writeLayout("tool\\SprLayout\\alert00", alertItems());
        // The answers measured below use these lengths: 4 and 6 glyphs for type 1, 2 for type 5,
        // and 3 and 2 for type 45.
        start({{101, 4}, {102, 6}, {67, 2}, {751, 3}, {752, 2}});
        mpAlert = std::make_unique<ListeningAlert>();
        mpAlert->move();  // the first frame
    }
    ListeningAlert& alert() { return *mpAlert; }
    void frame() {
        // Releasing after the move makes a press last one frame; input that should go on has to be
        // pressed again before the next one.
        mpAlert->move();
        release();
    }
    void request(s32 type, bool yes) {
        info().requestAlert(type, yes);
        frame();
    }

    std::unique_ptr<ListeningAlert> mpAlert;
};

}  // namespace

TEST(AlertDialog, constructionResetsTheRequestsAndBuildsTheGrid) {
    AlertFixture fixture;
    uIdAlert00& alert = fixture.alert();
    EXPECT_TRUE(alert.isFix());
    EXPECT_EQ(alert.getClassInfo(), &uIdAlert00::sClassRecord);
    EXPECT_EQ(fixture.info().mAlertState, 0);
    EXPECT_EQ(fixture.info().mNoticeState, 0);
    EXPECT_FALSE(fixture.info().mIsQuitReq);
    EXPECT_EQ(alert.mAlertType, 0);
    EXPECT_EQ(alert.mNoticeKind, 0);
    // The sprite numbers come from the layout: vertical lines take that of 010_koushi_1, which is
    // 0, and horizontal lines that of 009_koushi, which is 1.
    EXPECT_EQ(alert.mVLines[79].mSprId, 0);
    EXPECT_EQ(alert.mHLines[44].mSprId, 1);
    EXPECT_EQ(alert.mVLines[0].mPrio, 2u);
    EXPECT_EQ(alert.findItem(ZeText("002_casor_on"))->mPrio, 1u);
    EXPECT_EQ(alert.findItem(ZeText("011_error_window"))->mPrio, 1u);
    for (u32 i = 0; i < alert.getItemNum(); ++i)
        EXPECT_EQ(alert.getItem(i)->mIsDisp, 0) << "hidden on the first frame";
    EXPECT_EQ(uIdAlert00::kAlertTypeTable[45].mText, 2183);
    EXPECT_EQ(uIdAlert00::kAlertTypeTable[37].mKind, uIdAlert00::KindAnyInput);
    EXPECT_EQ(uIdAlert00::kAlertTypeTable[43].mFlag, 1);
}

TEST(AlertDialog, aRequestOfTheTypeShownRunsItAgain) {
    AlertFixture fixture;
    sInfoManager& info = fixture.info();
    fixture.request(5, true);
    EXPECT_EQ(info.mAlertState, 2);
    fixture.press({kAlertEnter});
    fixture.frame();
    EXPECT_EQ(info.mAlertState, 0);
    EXPECT_EQ(info.mAlertResult, 1);
    // Type 5 is also the type last shown, so comparing types would miss this request. Opening
    // again must also put the old result of 1 back to 0.
    fixture.request(5, true);
    EXPECT_EQ(info.mAlertState, 2) << "the request flag decides, not the type";
    EXPECT_EQ(info.mAlertResult, 0);
    EXPECT_FALSE(info.mAlertData.mTypeChangeReq);
    // Opening makes no sound: the single 1 comes from the Enter that closed the first run.
    EXPECT_EQ(fixture.alert().mSounds, std::vector<s32>({1}));
}

// Keys answer by their meaning wherever the mouse is. A left click answers by position: inside the
// second area it is the cancel, and elsewhere, even far from both labels, it counts as yes. Result
// and sound have the same number in these cases.
TEST(AlertDialog, twoAnswersTakeTheKeyboardAndAClickOnTheSecondIsItsCancel) {
    struct Case {
        const char* name;
        std::vector<u32> keys;
        s32 x, y;
        u32 buttons;
        s32 result;
        s32 sound;
    };
    // Within the second answer's area of type 1 (its labels measured below).
    const s32 sx = 748, sy = 512;
    const Case cases[] = {
        {"Enter over the second", {kAlertEnter}, sx, sy, 0, 1, 1},
        {"A", {0x41}, 10, 10, 0, 1, 1},
        {"a click on the second", {}, sx, sy, sVelderPad::MouseLeft, 2, 2},
        {"a click elsewhere", {}, 10, 10, sVelderPad::MouseLeft, 1, 1},
        {"Backspace", {kBackspace}, 10, 10, 0, 2, 2},
        {"B", {0x42}, 10, 10, 0, 2, 2},
        {"a right click", {}, 10, 10, sVelderPad::MouseRight, 2, 2},
    };
    for (const Case& c : cases) {
        AlertFixture fixture;
        fixture.request(1, true);
        // The mouse is put in place one frame early with no button down. The dialog must still be
        // waiting afterwards, which shows that hovering answers nothing, and the next frame then
        // differs by the key or button alone.
        fixture.press({}, c.x, c.y, 0);
        fixture.frame();
        ASSERT_EQ(fixture.info().mAlertState, 2) << c.name;
        fixture.press(c.keys, c.x, c.y, c.buttons);
        fixture.frame();
        EXPECT_EQ(fixture.info().mAlertState, 0) << c.name;
        EXPECT_EQ(fixture.info().mAlertResult, c.result) << c.name;
        EXPECT_EQ(fixture.alert().mSounds, std::vector<s32>({c.sound})) << c.name;
    }
}

TEST(AlertDialog, theCursorKindMovesTheSelectionOnCancelAndDecidesWhatIsSelected) {
    AlertFixture fixture;
    sInfoManager& info = fixture.info();
    // A copy of row 1 with another kind keeps the same two answers and labels, so what differs
    // below comes from the kind.
    uIdAlert00::Type cursor = uIdAlert00::kAlertTypeTable[1];
    cursor.mKind = uIdAlert00::KindCursor;
    fixture.alert().mpTypeOne = &cursor;
    fixture.request(1, true);
    ASSERT_EQ(info.mAlertState, 2);
    EXPECT_EQ(fixture.alert().findItem(ZeText("002_casor_on"))->mIsDisp, 1)
        << "the cursor kind shows its cursor";
    EXPECT_EQ(fixture.alert().findItem(ZeText("002_casor_on"))->mPosHDTV.mX,
              s32(fixture.alert().mButtonX[0]));
    fixture.press({kBackspace});
    fixture.frame();
    EXPECT_EQ(info.mAlertState, 2) << "cancel only moves the cursor";
    EXPECT_FALSE(info.mAlertData.mIsYes);
    EXPECT_EQ(fixture.alert().findItem(ZeText("002_casor_on"))->mPosHDTV.mX,
              s32(fixture.alert().mButtonX[1]));
    fixture.press({kBackspace});
    fixture.frame();
    EXPECT_EQ(info.mAlertState, 2);
    EXPECT_EQ(fixture.alert().mSounds, std::vector<s32>({2})) << "a second cancel changes nothing";
    // Enter takes whatever is selected, now the second answer, so the result is 2. With the
    // table's own row for type 1, Enter gives 1.
    fixture.press({kAlertEnter});
    fixture.frame();
    EXPECT_EQ(info.mAlertState, 0);
    EXPECT_EQ(info.mAlertResult, 2);
    // Left over the first answer, with the key.
    fixture.request(1, false);
    fixture.press({0x25});
    fixture.frame();
    EXPECT_TRUE(info.mAlertData.mIsYes);
    fixture.press({kAlertRight});
    fixture.frame();
    EXPECT_FALSE(info.mAlertData.mIsYes);
    // In order: 2 for the cancel that moved the cursor, 1 for Enter although it chose the second
    // answer, then 0 for the moves left and right.
    EXPECT_EQ(fixture.alert().mSounds, std::vector<s32>({2, 1, 0, 0}));
}

// Areas of a pair are 40 wider than their labels and stand 100 apart; a single answer's area is
// the bare label. For type 1, 4 glyphs are 97.5 wide and give 137.5, and 6 are 146.5 and give
// 186.5. From x 418 the first ends at 555.5, the second starts at 655.5 and ends at 842, so the
// pair is centred on 630. For type 5, 2 glyphs are 48.5 wide, and 615.75 + 24.25 centres them on
// 640.
TEST(AlertDialog, answerAreasFollowTheMeasuredLabels) {
    AlertFixture fixture;
    // Labels of n glyphs 24 wide, half a unit apart: 24.5 n - 0.5 wide and 24 high.
    struct Case {
        s32 type;
        uIdAlert00::Rect first, second;
    };
    const Case cases[] = {
        {1, {418.0f, 500.0f, 137.5f, 24.0f}, {655.5f, 500.0f, 186.5f, 24.0f}},
        {5, {615.75f, 500.0f, 48.5f, 24.0f}, {}},
        {45, {479.25f, 398.0f, 113.0f, 24.0f}, {692.25f, 398.0f, 88.5f, 24.0f}},
    };
    for (const Case& c : cases) {
        fixture.request(c.type, true);
        const uIdAlert00::Rect* got = fixture.alert().mButtonRect;
        const uIdAlert00::Rect* want[2] = {&c.first, &c.second};
        // Type 5 has one answer, so its second rectangle is left out of the comparison rather than
        // expected to be empty.
        for (u32 i = 0; i < (c.type == 5 ? 1u : 2u); ++i) {
            EXPECT_FLOAT_EQ(got[i].x, want[i]->x) << c.type << " " << i;
            EXPECT_FLOAT_EQ(got[i].y, want[i]->y) << c.type << " " << i;
            EXPECT_FLOAT_EQ(got[i].w, want[i]->w) << c.type << " " << i;
            EXPECT_FLOAT_EQ(got[i].h, want[i]->h) << c.type << " " << i;
        }
    }
}

TEST(AlertDialog, aSlideInNoticeDarkensAndBringsItsLinesInOnTime) {
    AlertFixture fixture;
    sInfoManager& info = fixture.info();
    uIdAlert00& alert = fixture.alert();
    info.requestNotice(1);
    u32 vertical = 0, horizontal = 0, dark = 0;
    // Frames count from 1 so that 0 can mean "not reached yet" in the three counters. The limit of
    // 40 turns a notice that never ends into a failed check instead of a hang.
    for (u32 frame = 1; frame <= 40 && info.mNoticeState != 0; ++frame) {
        fixture.frame();
        if (frame == 1) {
            EXPECT_EQ(info.mNoticeState, 2);
            EXPECT_EQ(alert.mVLines[79].mPosHDTV.mY, -3248 + 320);
            EXPECT_EQ(alert.mHLines[44].mPosHDTV.mX, -2688);
            // The top byte of the colour is its alpha, so the line is already half opaque on the
            // first frame while the backdrop is still darkening.
            EXPECT_EQ(alert.mVLines[3].mColor >> 24, 128u);
            EXPECT_EQ(alert.mHLines[0].mIsDisp, 1);
        }
        if (!vertical && alert.mVLines[79].mPosHDTV.mY == 0)
            vertical = frame;
        if (!horizontal && alert.mHLines[44].mPosHDTV.mX == 0)
            horizontal = frame;
        if (!dark && alert.mDimLevel == 192)
            dark = frame;
    }
    EXPECT_EQ(dark, 16u);
    EXPECT_EQ(vertical, 11u);
    EXPECT_EQ(horizontal, 20u);
    EXPECT_EQ(info.mNoticeState, 0);
    // The same kind again finishes at once.
    info.requestNotice(1);
    EXPECT_EQ(info.mNoticeState, 1);
    // Lines that are already in place need no slide, so a single frame takes the request from
    // state 1 to 0.
    fixture.frame();
    EXPECT_EQ(info.mNoticeState, 0);
    EXPECT_EQ(alert.mHLines[44].mPosHDTV.mX, 0) << "no animation";
    // Sliding out takes the lines away and clears the backdrop.
    info.requestNotice(2);
    for (u32 frame = 0; frame < 40 && info.mNoticeState != 0; ++frame)
        fixture.frame();
    EXPECT_EQ(info.mNoticeState, 0);
    EXPECT_EQ(alert.mDimLevel, 0);
    EXPECT_EQ(alert.mVLines[0].mIsDisp, 0);
    // The line leaves on the far side: it came in from the left, at -2688 on the first frame, and
    // ends at 1280 on the right instead of going back.
    EXPECT_EQ(alert.mHLines[44].mPosHDTV.mX, 1280);
}

TEST(AlertDialog, closingTheWindowAsksAndNoReturnsToTheAlertAsItWas) {
    AlertFixture fixture;
    sInfoManager& info = fixture.info();
    uIdAlert00& alert = fixture.alert();
    fixture.request(2, false);
    info.raiseQuitRequest();
    u32 frames = 0;
    while (alert.mQuitState != 2 && frames < 30) {
        fixture.frame();
        ++frames;
    }
    EXPECT_EQ(frames, 12u) << "the window opens over ten frames";
    EXPECT_TRUE(alert.mIsQuitDisp);
    EXPECT_EQ(alert.findItem(ZeText("011_error_window"))->mIsDisp, 1);
    // The alert takes no input while the window is up.
    fixture.press({kAlertEnter});
    fixture.frame();
    EXPECT_EQ(info.mAlertState, 2);
    // Cancel starts the closing of the quit window, state 10. The menu flag is raised by hand, so
    // it is also dropped by hand to make it last one frame.
    fixture.pad().mMenuCancel = true;
    fixture.frame();
    fixture.pad().mMenuCancel = false;
    EXPECT_EQ(alert.mQuitState, 10);
    frames = 0;
    while (info.mIsQuitReq && frames < 30) {
        fixture.frame();
        ++frames;
    }
    // The quit request stays raised while the window closes and drops at the end, so the loop
    // times the closing: 13 frames after the one that took the cancel.
    EXPECT_EQ(frames, 13u);
    EXPECT_FALSE(alert.mIsQuitDisp);
    EXPECT_EQ(alert.mQuitState, 0);
    EXPECT_EQ(info.mAlertState, 2) << "the alert is still open";
    EXPECT_EQ(info.mAlertResult, 0);
    EXPECT_FALSE(info.mAlertData.mIsYes);
    EXPECT_FALSE(fixture.mMain.isQuit());
    // The alert was opened with mIsYes false and still has it, yet Enter answers 1.
    fixture.press({kAlertEnter});
    fixture.frame();
    EXPECT_EQ(info.mAlertResult, 1) << "and takes its input again";
}

TEST(AlertDialog, yesToTheQuitWindowQuitsTheGame) {
    struct Case {
        const char* name;
        bool decide, click;
        s32 x, y;
        bool quits;
    };
    // The quit answers' areas are those of type 45.
    const Case cases[] = {{"the decide key", true, false, 700, 410, true},
                          {"a click on yes", false, true, 500, 410, true},
                          {"a click on no", false, true, 700, 410, false}};
    // Here x 500 lies in the first area, 479.25 to 592.25, and x 700 in the second, 692.25 to
    // 780.75; y 410 is within 398 to 422. The decide key quits even with the mouse over no.
    for (const Case& c : cases) {
        AlertFixture fixture;
        fixture.info().raiseQuitRequest();
        // The window needs twelve frames to reach its waiting state, as timed in the test above,
        // so 13 leave one to spare.
        for (u32 frame = 0; frame < 13; ++frame)
            fixture.frame();
        ASSERT_EQ(fixture.alert().mQuitState, 2) << c.name;
        fixture.pad().mFrameStartMousePos[0] = c.x;
        fixture.pad().mFrameStartMousePos[1] = c.y;
        fixture.pad().mMenuDecide = c.decide;
        fixture.pad().mMenuLeftClick = c.click;
        fixture.frame();
        EXPECT_EQ(fixture.mMain.isQuit(), c.quits) << c.name;
        // On yes the state stays at 2 and the window does not start closing; on no it goes to 10.
        EXPECT_EQ(fixture.alert().mQuitState, c.quits ? 2 : 10) << c.name;
        EXPECT_EQ(fixture.alert().mSounds, std::vector<s32>({c.quits ? 1 : 2})) << c.name;
    }
}

TEST(AlertDialog, waitingAndTextAlertsTakeNoInputNorLetTheQuitWindowIn) {
    for (u8 kind : {u8(uIdAlert00::KindWait), u8(uIdAlert00::KindText)}) {
        AlertFixture fixture;
        // Row 19 supplies the other fields and its kind is overwritten, so the two passes differ
        // by the kind alone.
        uIdAlert00::Type row = uIdAlert00::kAlertTypeTable[19];
        row.mKind = kind;
        fixture.alert().mpTypeOne = &row;
        fixture.request(1, true);
        EXPECT_EQ(fixture.info().mAlertState, 1) << int(kind);
        EXPECT_EQ(fixture.alert().findItem(ZeText("003_ring0"))->mIsDisp,
                  kind == uIdAlert00::KindWait ? 1 : 0);
        fixture.info().raiseQuitRequest();
        // Twenty frames are more than the twelve in which the window opens over an ordinary alert,
        // so a quit state still at 0 means the request was held back and not merely slow.
        for (u32 frame = 0; frame < 20; ++frame) {
            fixture.press({kAlertEnter}, 640, 512, sVelderPad::MouseLeft);
            fixture.frame();
        }
        EXPECT_EQ(fixture.info().mAlertState, 1) << int(kind);
        EXPECT_EQ(fixture.alert().mQuitState, 0) << int(kind);
        EXPECT_TRUE(fixture.alert().mSounds.empty()) << int(kind);
    }
}

TEST(AlertDialog, withoutItsLayoutTheDialogCannotAskSoTheQuitRequestEndsTheGame) {
    for (bool layout : {false, true}) {
        AlertFixture fixture(layout);
        // The game info's own alert was made before the files were there: it loads them again.
        ASSERT_NE(fixture.info().mpAlert00, nullptr);
        // Even with the layout on disk this alert cannot confirm yet, since it found nothing when
        // it was made. Calling setup reads the layout again, which helps in the second pass alone.
        EXPECT_FALSE(fixture.info().canConfirmQuit());
        fixture.info().mpAlert00->setup();
        EXPECT_EQ(fixture.info().canConfirmQuit(), layout);
    }
}
