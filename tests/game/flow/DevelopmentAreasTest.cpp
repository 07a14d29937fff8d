/*
 * Steps the cursor, the colour bar card and the development areas by hand and reads their public
 * members back. The screen fixture comes up before any cursor or area, because those are handed no
 * reference to the systems they work with. A test then writes a pad word, calls move, draw or a
 * phase method, and checks position, texture, camera or requested area. Areas are reached in two
 * ways: through a small switcher that creates them on a jump, or by calling initPhase and
 * exitPhase directly.
 */
#include "TestPadDriver.h"
#include "ZeTestFolder.h"
#include "aVelderColorBar.h"
#include "aVelderConvertBase.h"
#include "aVelderGrid.h"
#include "rArchive.h"
#include "rTexture.h"
#include "sAreaManager.h"
#include "sCamera.h"
#include "sPad.h"
#include "sPrim.h"
#include "sResource.h"
#include "sUnit.h"
#include "uColorBar.h"
#include "uCursor.h"
#include "uFreeCamera.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

/// The unit, camera and pad systems over a 640 x 480 screen.
struct ScreenFixture {
    sUnit mUnits;
    sCamera mCamera;
    TestPadDriver mDriver;
    // Takes the driver in its constructor, so it must stay declared after mDriver: members are
    // built in declaration order and destroyed in reverse.
    sPad mPad{mDriver};

    // The rectangle is set and the camera system moved once before a test body runs. The cursor
    // tests count on it: they expect a start at 320, 240, half of 640 by 480, and a stop at 640
    // and 480.
    ScreenFixture() {
        mCamera.setScreenRect({0, 0, 640, 480});
        mCamera.move();
    }
    // Writes the held word straight into pad 0. No test here moves mPad itself, so one call serves
    // the several moves that follow it.
    void hold(u32 buttons) { mPad.getPad(0).mButtons.On = buttons; }
    // Sets the newly pressed word alone; the held word keeps its value.
    void press(u32 buttons) { mPad.getPad(0).mButtons.Trg = buttons; }
};

/// A switcher that makes the development area `T` for index 7.
template <class T>
class DevSwitcher : public sAreaBase {
public:
    // Gives a new object for index 7 and null for all others, including index 2, which the areas
    // under test ask for next. The object is handed over raw and the tests do not delete it.
    cAreaBase* createArea(u32 index) override { return index == 7 ? new T : nullptr; }
};

}  // namespace

TEST(Cursor, theCursorStepsByTheHeldButtonsAndStaysOnViewportZero) {
    ScreenFixture f;
    uCursor cursor;
    EXPECT_EQ(cursor.mX, 320);
    EXPECT_EQ(cursor.mY, 240);
    EXPECT_TRUE(cursor.mIsDisp);
    // The rows build on each other. A move steps 10, or 4 with ButtonSlow: 320 becomes 330, then
    // 334; two moves up and left give 314, 220; three slow ones down give 232. Forty to the right
    // would reach 714 and stop at 640, and eighty back stop at 0. Up and down held together at the
    // top edge leave the cursor at 0.
    const struct {
        u32 mHeld;
        u32 mMoves;
        s32 mX, mY;
    } steps[] = {
        {uCursor::ButtonRight, 1, 330, 240},
        {uCursor::ButtonRight | uCursor::ButtonSlow, 1, 334, 240},
        {uCursor::ButtonUp | uCursor::ButtonLeft, 2, 314, 220},
        {uCursor::ButtonDown | uCursor::ButtonSlow, 3, 314, 232},
        {uCursor::ButtonRight, 40, 640, 232},
        {uCursor::ButtonDown, 40, 640, 480},
        {uCursor::ButtonLeft | uCursor::ButtonUp, 80, 0, 0},
        {uCursor::ButtonUp | uCursor::ButtonDown, 1, 0, 0},
    };
    // One cursor runs through all rows, so reordering or dropping a row changes the expected
    // positions of those after it.
    for (const auto& step : steps) {
        f.hold(step.mHeld);
        for (u32 i = 0; i < step.mMoves; ++i)
            cursor.move();
        EXPECT_EQ(cursor.mX, step.mX) << std::hex << step.mHeld;
        EXPECT_EQ(cursor.mY, step.mY) << std::hex << step.mHeld;
    }
}

TEST(Cursor, aDragReportsItsRectangleOnlyInTheReleaseFrame) {
    ScreenFixture f;
    uCursor cursor;
    // A move with nothing held comes first, so the drag below begins from a released button.
    f.hold(0);
    cursor.move();
    EXPECT_FALSE(cursor.mIsDrag) << "a press and release between two frames is never seen";
    f.hold(uCursor::ButtonDrag);
    cursor.move();
    EXPECT_TRUE(cursor.mIsDrag);
    EXPECT_EQ(cursor.mDragStartX, 320);
    EXPECT_EQ(cursor.mDragStartY, 240);
    // Two moves of 10 each way carry the cursor from 320, 240 to 340, 260 while the start corner
    // stays put.
    f.hold(uCursor::ButtonDrag | uCursor::ButtonRight | uCursor::ButtonDown);
    cursor.move();
    cursor.move();
    EXPECT_FALSE(cursor.mIsRectEnd);
    // The end corner is taken in this move. No direction is held any more, so it equals the last
    // dragged position.
    f.hold(0);
    cursor.move();
    EXPECT_FALSE(cursor.mIsDrag);
    EXPECT_TRUE(cursor.mIsRectEnd);
    EXPECT_EQ(cursor.mDragStartX, 320);
    EXPECT_EQ(cursor.mDragStartY, 240);
    EXPECT_EQ(cursor.mDragEndX, 340);
    EXPECT_EQ(cursor.mDragEndY, 260);
    // The flag lasts for a single move, so whoever uses the rectangle has to read it before the
    // cursor moves again.
    cursor.move();
    EXPECT_FALSE(cursor.mIsRectEnd) << "for one frame";
}

TEST(Cursor, theCrossIsThreeLinePairsAndADragAddsTheRectangle) {
    ScreenFixture f;
    sPrim prim{1024};
    // Handed over by address, so the vector must keep its size and outlive the draws.
    std::vector<u8> memory(0x20000, 0);
    cTrans trans;
    trans.setCommandMemory(memory.data(), u32(memory.size()), memory.data(), nullptr, nullptr, 0, 0, nullptr,
                           nullptr, 0, 0);
    trans.resetScene(2, 0);
    trans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, 640, 480});
    // Draws the cursor once and returns a line of text for each batch item: flags, vertex count,
    // both end points, first colour and the two u coordinates. An item stores a byte offset, which
    // has to be added to the frame base to reach its record.
    auto lines = [&](uCursor& cursor) {
        // Without this reset a second call would also list the lines of the one before.
        prim.resetFrame();
        cursor.draw(&trans);
        const sPrim::Batch& batch = prim.getBatch(trans.getIndex());
        std::vector<std::string> out;
        for (u32 i = 0; i < batch.getCount(); ++i) {
            const auto* record =
                reinterpret_cast<const sPrim::Record*>(trans.getFrameBase() + batch.getItems()[i].mOffset);
            const sPrim::Vertex* v = record->getVertices();
            char text[96];
            std::snprintf(text, sizeof(text), "%u %u (%g %g)-(%g %g) %08X %d-%d", record->mFlags,
                          record->mCount, v[0].x, v[0].y, v[1].x, v[1].y, v[0].mColour, v[0].mUV[0],
                          v[1].mUV[0]);
            out.push_back(text);
        }
        return out;
    };
    uCursor cursor;
    cursor.mX = 100;
    cursor.mY = 50;
    // Around 100, 50 the diagonals run 10 to each side. The three pairs differ by one pixel in y
    // (39 to 59, 40 to 60, 41 to 61).
    const std::vector<std::string> cross = {
        "9 2 (90 39)-(110 59) FFFFFFFF 0-256", "9 2 (90 59)-(110 39) FFFFFFFF 0-256",
        "9 2 (90 40)-(110 60) FFFFFFFF 0-256", "9 2 (90 60)-(110 40) FFFFFFFF 0-256",
        "9 2 (90 41)-(110 61) FFFFFFFF 0-256", "9 2 (90 61)-(110 41) FFFFFFFF 0-256"};
    EXPECT_EQ(lines(cursor), cross);
    // The rectangle runs from the start corner 20, 30 to the cursor at 100, 50, as four lines
    // after the cross.
    cursor.mIsDrag = true;
    cursor.mDragStartX = 20;
    cursor.mDragStartY = 30;
    std::vector<std::string> dragging = cross;
    // Green 0xFF00FF00 keeps its bytes when red and blue trade places.
    for (const char* side : {"9 2 (20 30)-(100 30) FF00FF00 0-256", "9 2 (100 30)-(100 50) FF00FF00 0-256",
                             "9 2 (100 50)-(20 50) FF00FF00 0-256", "9 2 (20 50)-(20 30) FF00FF00 0-256"})
        dragging.push_back(side);
    EXPECT_EQ(lines(cursor), dragging);
    // mIsDrag is still set here, so hiding the cursor drops the rectangle along with the cross.
    cursor.mIsDisp = false;
    EXPECT_TRUE(lines(cursor).empty());

    // The line's own rules: the colour's red and blue swapped, depths kept within 0-4095.
    prim.resetFrame();
    sPrim::Batch* batch = prim.begin(&trans, 10, &cursor);
    const struct {
        s32 mDepth;
        u32 mKey;
    } depths[] = {{5000, 4095}, {-7, 0}, {300, 300}};
    for (const auto& d : depths)
        ASSERT_TRUE(batch->addLine({0, 0, 0}, {1, 1, 0}, 0x80112233, 5, d.mDepth));
    for (u32 i = 0; i < 3; ++i) {
        // The depth sits in 12 bits of the key, from bit 8 up. If 5000 were merely cut to 12 bits
        // it would read back as 904 instead of 4095.
        EXPECT_EQ((batch->getItems()[i].mKey >> 8) & 0xFFF, depths[i].mKey) << depths[i].mDepth;
        const auto* record =
            reinterpret_cast<const sPrim::Record*>(trans.getFrameBase() + batch->getItems()[i].mOffset);
        // 0x11 and 0x33 change places while alpha 0x80 and green 0x22 stay; the second vertex is
        // read to show that the colour reaches both ends.
        EXPECT_EQ(record->getVertices()[1].mColour, 0x80332211u);
        EXPECT_EQ(record->mTextureSet, 5u);
    }
}

TEST(DevelopmentAreas, theEtcConverterLeavesForTheFrontEndAtOnce) {
    ScreenFixture f;
    DevSwitcher<aVelderConvertEtc> areas;
    areas.jump(7);
    // Four moves cover creation, the main phase and the step to the exit phase. The area is still
    // held then, so its state can be read.
    for (u32 frame = 0; frame < 4; ++frame)
        areas.move();
    ASSERT_NE(areas.mpArea, nullptr);
    EXPECT_EQ(areas.mNextAreaIdx, 2u);
    EXPECT_EQ(areas.mpArea->mState, cAreaBase::PhaseExit) << "the main phase ended in its first frame";
}

TEST(DevelopmentAreas, theGridMakesItsFreeCameraTheCameraOfViewportZero) {
    ScreenFixture f;
    // Written beforehand so that the ModeWhole check below does not rest on the viewport's
    // default.
    f.mCamera.getViewport(0).mMode = 1;
    aVelderGrid grid;
    ASSERT_TRUE(grid.initPhase());
    ASSERT_NE(grid.mpCamera, nullptr);
    EXPECT_EQ(f.mCamera.getCamera(0), grid.mpCamera);
    EXPECT_EQ(f.mCamera.getViewport(0).mMode, sCamera::ModeWhole);
    EXPECT_EQ(grid.mpCamera->getMoveLine(), aVelderGrid::kCameraLine);
    // Kept aside because exitPhase clears grid.mpCamera. The unit itself can still be read
    // afterwards, since its kill is merely requested.
    uFreeCamera* camera = grid.mpCamera;
    EXPECT_TRUE(grid.exitPhase());
    EXPECT_EQ(camera->getState(), cUnit::StateKillRequested);
    EXPECT_EQ(grid.mpCamera, nullptr);
}

TEST(DevelopmentAreas, theEffectAndModelConvertersReleaseTheResidentResources) {
    ZeTestFolder folder;
    ScreenFixture f;
    sResource resources;
    resources.setRootDirectory(folder.path().string().c_str());
    // The archive converter is the counter-example: it leaves the core archive resident.
    const struct {
        const char* mName;
        std::unique_ptr<cAreaBase> mpArea;
        bool mReleases;
    } cases[] = {{"effect", std::make_unique<aVelderConvertEffect>(), true},
                 {"model", std::make_unique<aVelderConvertModel>(), true},
                 {"archive", std::make_unique<aVelderConvertArchive>(), false}};
    for (const auto& c : cases) {
        // A registered entry stands in for the core archive, which the manager then holds.
        cResource* core =
            resources.createFromEntry(&rArchive::sClassRecord, "arcXml\\system\\sys_core", 0, 2);
        ASSERT_NE(core, nullptr);
        // Built after the entry is registered, because it is expected to hold the core archive as
        // soon as it is constructed. The areas in the table are older than this manager and first
        // need it in initPhase.
        sAreaManager areas;
        ASSERT_EQ(areas.getResident().getSysCore(), core) << c.mName;
        EXPECT_TRUE(c.mpArea->initPhase()) << c.mName;
        EXPECT_EQ(areas.getResident().getSysCore() == nullptr, c.mReleases) << c.mName;
        // Two references are the test's own from createFromEntry and the manager's; after a
        // release by the area just the test's is left.
        EXPECT_EQ(core->getRefCount(), c.mReleases ? 1 : 2) << c.mName;
        c.mpArea->exitPhase();
        core->release();
    }
}

TEST(DevelopmentAreas, theColourBarAreaShowsTheCardsThatPadZeroSwitchesOrLeaves) {
    ScreenFixture f;
    DevSwitcher<aVelderColorBar> areas;
    areas.jump(7);
    // Two moves are enough for the switcher to make the area and for the area to make its card.
    areas.move();
    areas.move();
    auto* area = static_cast<aVelderColorBar*>(areas.mpArea);
    ASSERT_NE(area, nullptr);
    uColorBar* card = area->mpColorBar;
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getMoveLine(), aVelderColorBar::kCardLine);
    EXPECT_EQ(card->mpTex, nullptr) << "no cards in the data";
    // Two stand-ins for the cards, taken back before the card unit goes.
    rTexture colour, aspect;
    card->mpColorTex = card->mpTex = &colour;
    card->mpAspectTex = &aspect;
    // 0x1000 picks the aspect card and 0x8000 the colour card; 0x0 and 0x4 change nothing. 0x3000
    // shows that the bit is tested within the word, not the whole word compared.
    const struct {
        u32 mPressed;
        const rTexture* mShown;
    } presses[] = {{0x1000, &aspect}, {0x0, &aspect}, {0x8000, &colour}, {0x4, &colour}, {0x3000, &aspect}};
    for (const auto& p : presses) {
        f.press(p.mPressed);
        card->move();
        EXPECT_EQ(card->mpTex, p.mShown) << std::hex << p.mPressed;
    }
    EXPECT_EQ(areas.mNextAreaIdx, sAreaBase::kNoArea);
    f.press(0x8);
    card->move();
    EXPECT_EQ(areas.mNextAreaIdx, 2u);
    EXPECT_TRUE(area->mJumpFlg);
    // The two textures live on the stack and are destroyed before the areas and the fixture, so
    // the card must not point at them any longer.
    card->mpTex = card->mpColorTex = card->mpAspectTex = nullptr;
    EXPECT_TRUE(area->exitPhase());
    EXPECT_EQ(card->getState(), cUnit::StateKillRequested);
}
