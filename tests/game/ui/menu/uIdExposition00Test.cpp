/*
 * Runs the guide window through its life: a request in the info manager, a delay that depends on
 * the kind, the pause while it shows, and a closing that gives the game back. The window picks
 * requests up in its own move, sets bits in the main object and hides some unit lines, so the
 * checks read those as much as the window. On closing, a message is logged on the local player's
 * PDA unless the request came from there. With no request left, Kind is -1 and the manager's kind
 * ~0u.
 */
#include "uIdExposition00.h"
#include "MenuInput.h"
#include "ScreenTestSupport.h"
#include "cPlayer.h"
#include "cSprAnm.h"
#include "cTrans.h"
#include "sAreaManager.h"
#include "sUnit.h"
#include "uIdPda00.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// These bits belong to two words: the first two are used with mSystemFlag, and kHud with
// mStatusFlag, where it covers two bits that are expected to be set and cleared together.
constexpr u32 kSystemWindow = 0x80000, kPuppetDemo = 0x8000000, kHud = 0x600000;

class ListeningExposition : public Listening<uIdExposition00> {
public:
    // Keeps the offsets in drawing order instead of drawing, so the texts can be compared without
    // a renderer.
    void drawText(cTrans*, s32 offset, f32, f32, u32) override { mTexts.push_back(offset); }
    std::vector<s32> mTexts;
};

struct ExpositionFixture : ScreenSystems {
    ExpositionFixture() {
        std::vector<ItemSpec> items;
        for (const char* name :
             {"000_bg00", "001_bg01", "002_bg02", "003_ring0", "004_ring1", "005_ring2", "006_controller_0",
              "007_controller_1", "008_controller_2", "009_controller_3", "010_bar_0", "011_bar_1",
              "012_bar_2", "013_bar_3", "014_bar_4", "015_bar_5", "016_bar_6", "017_bar_7", "018_bar_8"})
            items.push_back({name, 0, 300, 300});
        mData.writeLayout("tool\\SprLayout\\guide00", items);
        mData.writeDefinition("etc\\guide_bg\\guide_00", cellDefinition({{0, 0, 1, 1}}));
        start();
        sAreaManager::getInstance()->move();  // the first move makes the player slots
        mpLocal = cPlayer::activate(0);
        mpPda = std::make_unique<uIdPda00>(mpLocal);
        // activate may give no player, so the PDA is attached behind a check, and the destructor
        // repeats it.
        if (mpLocal)
            mpLocal->mpPda = mpPda.get();
        mpWindow = std::make_unique<ListeningExposition>();
        EXPECT_TRUE(mpWindow->getSprAnm()->setDefinition("etc\\guide_bg\\guide_00", &mTexture));
        mpWindow->move();  // the first frame
    }
    ~ExpositionFixture() {
        // The window goes first. The player's pointer to the PDA is then cleared before the PDA is
        // deleted, since the player is not owned here and would keep a dangling pointer.
        mpWindow.reset();
        if (mpLocal)
            mpLocal->mpPda = nullptr;
        mpPda.reset();
        mMain.mSystemFlag = 0;
        mMain.mStatusFlag = 0;
    }
    void frame(u32 word = 0) {
        mPad.hold(word);
        mpWindow->move();
        release();
        mPad.hold(0);
    }
    /// Frames until the window has paused the game; the number of frames.
    u32 untilOpen(u32 limit = 200) {
        u32 frames = 0;
        // The pause bit marks the window as open. A window that never opens gives the limit, 200,
        // which matches none of the expected delays, so the check fails instead of the test
        // hanging.
        while (!(mMain.mSystemFlag & kSystemWindow) && frames < limit) {
            frame();
            ++frames;
        }
        return frames;
    }
    bool linesDrawn() const { return sUnit::spInstance->getLine(20).isTrans(); }

    TestPad mPad;
    SizedTexture mTexture{32, 32};
    cPlayer* mpLocal = nullptr;
    std::unique_ptr<uIdPda00> mpPda;
    std::unique_ptr<ListeningExposition> mpWindow;
};

}  // namespace

TEST(Exposition, eachKindOpensAfterItsDelay) {
    // The count includes the frame that takes the request, so 1 means the window opens on its
    // first move after it.
    const struct {
        u32 mKind;
        bool mFromPda;
        u32 mFrames;
    } cases[] = {{2, false, 90}, {9, false, 30}, {5, true, 10}, {1, false, 1}, {7, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.mKind << (c.mFromPda ? " from the PDA" : ""));
        ExpositionFixture fixture;
        fixture.info().setExposition(c.mKind, true, c.mFromPda);
        EXPECT_EQ(fixture.untilOpen(), c.mFrames);
        EXPECT_EQ(fixture.mMain.mStatusFlag & kHud, kHud);
        EXPECT_EQ(fixture.mpWindow->getPhase(), u32(uIdExposition00::PhaseShow));
    }
}

TEST(Exposition, anOpenWindowPausesTheGameHidesLines18To23AndAClosesIt) {
    ExpositionFixture fixture;
    ListeningExposition& window = *fixture.mpWindow;
    fixture.info().setExposition(4, true, false);
    fixture.untilOpen();
    // untilOpen stops as soon as the game is paused; one more frame is run before the window's
    // open state is checked.
    fixture.frame();
    EXPECT_TRUE(window.mIsDispMess);
    EXPECT_EQ(window.mSounds, std::vector<s32>({1}));
    EXPECT_FALSE(fixture.linesDrawn());
    EXPECT_TRUE(sUnit::spInstance->getLine(17).isTrans());
    EXPECT_EQ(window.findItem(ZeText("010_bar_0"))->mIsDisp, 1);
    EXPECT_EQ(window.findItem(ZeText("013_bar_3"))->mIsDisp, 0);
    cTrans trans;
    // The texts are drawn from within canDraw, so the offsets compared next come from this call.
    EXPECT_TRUE(window.canDraw(&trans));
    EXPECT_EQ(window.mTexts, std::vector<s32>({7, 8, 10, 9, 11, 37, 40}));
    fixture.frame(menu::kPadA);
    EXPECT_EQ(window.getPhase(), u32(uIdExposition00::PhaseClose));
    u32 frames = 0;
    // Closing takes ten frames after the one that took A. The checks after the loop expect the
    // game's flags, the lines and the PDA entry to be settled once mIsDisp drops.
    while (window.mIsDisp && frames < 20) {
        fixture.frame();
        ++frames;
    }
    EXPECT_EQ(frames, 10u);
    EXPECT_EQ(fixture.mMain.mStatusFlag & kHud, 0u);
    EXPECT_TRUE(fixture.linesDrawn());
    ASSERT_NE(fixture.mpLocal, nullptr);
    EXPECT_TRUE(fixture.mpPda->hasMessage(1021, 2, -1)) << "logged on the local player's PDA";
    // The request outlasts the picture: two more frames are run before both the window and the
    // manager are expected to have dropped it.
    fixture.frame();
    fixture.frame();
    EXPECT_EQ(window.Kind, -1);
    EXPECT_EQ(fixture.info().mExposition.kind, ~0u);
}

TEST(Exposition, xOnKindSevenShowsKindEightAndTheGameInfoFollows) {
    ExpositionFixture fixture;
    ListeningExposition& window = *fixture.mpWindow;
    fixture.info().setExposition(7, true, true);
    fixture.untilOpen();
    fixture.frame();
    // The opening sound is dropped, so the 0 checked below is from X alone.
    window.mSounds.clear();
    fixture.frame(menu::kPadX);
    EXPECT_EQ(window.Kind, 8);
    // The manager's request has to change along with the window, or the two would disagree about
    // the kind shown. Its PDA mark must survive the change, since it decides whether closing logs
    // a message.
    EXPECT_EQ(fixture.info().mExposition.kind, 8u);
    EXPECT_TRUE(fixture.info().mExposition.isFromPda);
    EXPECT_EQ(window.mSounds, std::vector<s32>({0}));
    EXPECT_EQ(window.findItem(ZeText("015_bar_5"))->mIsDisp, 0);
    fixture.frame();
    EXPECT_EQ(window.getPhase(), u32(uIdExposition00::PhaseOpen)) << "still open";
    fixture.frame(menu::kPadA);
    // Closing takes ten frames, so twelve go past the point where a message would have been
    // logged.
    for (u32 i = 0; i < 12; ++i)
        fixture.frame();
    EXPECT_FALSE(fixture.mpPda->hasMessage(1022, 2, -1)) << "the PDA's own request is not logged again";
}

TEST(Exposition, xDoesNothingOnOtherKinds) {
    ExpositionFixture fixture;
    fixture.info().setExposition(4, true, false);
    fixture.untilOpen();
    fixture.frame();
    fixture.frame(menu::kPadX);
    EXPECT_EQ(fixture.mpWindow->Kind, 4);
    // The one sound is that of the opening; an X without effect stays silent.
    EXPECT_EQ(fixture.mpWindow->mSounds, std::vector<s32>({1}));
}

TEST(Exposition, aHideRequestClosesAnOpenWindowAtOnceAndResumesTheGame) {
    ExpositionFixture fixture;
    ListeningExposition& window = *fixture.mpWindow;
    fixture.info().setExposition(3, true, false);
    fixture.untilOpen();
    fixture.frame();
    // The request to hide names kind 5 while 3 is open and still closes it, so the kind given does
    // not matter. One frame is enough, against the ten that A needs.
    fixture.info().setExposition(5, false, false);
    fixture.frame();
    EXPECT_FALSE(window.mIsDisp);
    EXPECT_EQ(fixture.mMain.mStatusFlag & kHud, 0u);
    EXPECT_TRUE(fixture.linesDrawn());
    EXPECT_FALSE(window.mIsDispMess);
}

TEST(Exposition, underAPuppetDemoAPdaRequestIsDroppedAndOthersWait) {
    ExpositionFixture fixture;
    ListeningExposition& window = *fixture.mpWindow;
    fixture.mMain.mSystemFlag |= kPuppetDemo;
    fixture.info().setExposition(3, true, true);
    fixture.frame();
    EXPECT_EQ(window.Kind, -1);
    EXPECT_EQ(fixture.info().mExposition.kind, ~0u);
    // A request from the game is kept through the demo: Kind becomes 3, but nothing is paused.
    // Once the demo bit is cleared, the window opens on the next frame.
    fixture.info().setExposition(3, true, false);
    for (u32 i = 0; i < 5; ++i)
        fixture.frame();
    EXPECT_EQ(window.Kind, 3);
    EXPECT_FALSE(fixture.mMain.mSystemFlag & kSystemWindow);
    fixture.mMain.mSystemFlag &= ~kPuppetDemo;
    EXPECT_EQ(fixture.untilOpen(), 1u);
}

TEST(Exposition, kindsOutsideTheTableAreDroppedAndKindZeroPicksTheLanguagesPicture) {
    ExpositionFixture fixture;
    ListeningExposition& window = *fixture.mpWindow;
    // Kind 12 has no row in the table, so after one frame there is nothing to show and canDraw
    // refuses.
    fixture.info().setExposition(12, true, false);
    fixture.frame();
    EXPECT_FALSE(window.mIsDisp);
    cTrans trans;
    EXPECT_FALSE(window.canDraw(&trans));
    // Language 0 gives null, so a caller has to check for it; 1 to 3 have a picture each, and 12
    // shares that of 1.
    EXPECT_EQ(uIdExposition00::getControllerPicture(0), nullptr);
    EXPECT_STREQ(uIdExposition00::getControllerPicture(1), "etc\\controls_u_BM");
    EXPECT_STREQ(uIdExposition00::getControllerPicture(2), "etc\\controls_j_BM");
    EXPECT_STREQ(uIdExposition00::getControllerPicture(3), "etc\\controls_g_BM");
    EXPECT_STREQ(uIdExposition00::getControllerPicture(12), "etc\\controls_u_BM");
}
