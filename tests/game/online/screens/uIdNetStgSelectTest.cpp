/*
 * Steps the stage panel by calling updatePanel directly, with a backdrop object beside it that is
 * never moved. Each test builds a fixture, sets the stage in the rule mediator's session rule,
 * updates the panel and then reads back the sprites and the target stage handed to the backdrop.
 * The backdrop's arrival and the start of a swap are set by the tests themselves, so no check
 * depends on the globe really turning.
 */
#include "uIdNetStgSelect.h"
#include "ScreenTestSupport.h"
#include "sNetRuleMediator.h"
#include "uIdNetLobby01.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The layouts are written before start(), and the panel is built only after it. The fixture owns
// both objects; the panel just borrows the backdrop.
struct PanelFixture : ScreenSystems {
    PanelFixture() {
        mData.writeLayout("tool\\SprLayout\\stageSelect00", {{"000_casor", 0, 900, 200, 256, 256},
                                                             {"001_stagewaku", 0, 900, 200, 512, 384},
                                                             {"002_stage", 0, 900, 200, 512, 384}});
        mData.writeLayout("tool\\SprLayout\\online01", {{"000_koushiBG", 0, 0, 0}});
        start();
        mpPanel = std::make_unique<uIdNetStgSelect>();
        mpPanel->move();
        mpBackdrop = std::make_unique<uIdNetLobby01>();
        mpPanel->mpBackdrop = mpBackdrop.get();
    }
    void setStage(s32 stage) { sNetRuleMediator::spInstance->mSessionRule.playStage = stage; }
    // The lookup result is dereferenced unchecked, so a name must be one of those written in the
    // stageSelect00 layout.
    uSprMap& item(const char* name) { return *mpPanel->findItem(ZeText(name)); }

    std::unique_ptr<uIdNetStgSelect> mpPanel;
    std::unique_ptr<uIdNetLobby01> mpBackdrop;
};

}  // namespace

TEST(NetStagePanel, theRulesStageIsShownAndTheGlobeTurnsToIt) {
    PanelFixture fixture;
    uIdNetStgSelect& panel = *fixture.mpPanel;
    EXPECT_EQ(fixture.item("002_stage").mIsDisp, 0) << "hidden until opened";
    fixture.setStage(5);
    panel.updatePanel(true);
    EXPECT_EQ(panel.mShownStage, 5);
    EXPECT_EQ(fixture.item("002_stage").mIsDisp, 1);
    EXPECT_EQ(fixture.item("002_stage").mSprId, 5);
    EXPECT_EQ(fixture.item("001_stagewaku").mIsDisp, 1);
    EXPECT_TRUE(fixture.mpBackdrop->mIsStageView);
    EXPECT_EQ(fixture.mpBackdrop->mTargetStage, 5);
    EXPECT_EQ(fixture.item("000_casor").mIsDisp, 0);
    // Nothing moves the backdrop here, so its arrival is set by hand; 000_casor stays hidden until
    // then.
    fixture.mpBackdrop->mIsArrived = true;
    panel.updatePanel(true);
    EXPECT_EQ(fixture.item("000_casor").mIsDisp, 1) << "the globe faces the stage";
    for (u32 i = 0; i < 30; ++i)
        panel.updatePanel(true);
    EXPECT_EQ(fixture.item("002_stage").mScaleHDTV.mW, 512) << "grown to its authored size";

    // Closing gives the globe -1 rather than 0, because 0 can be a stage number that the panel
    // passes on.
    panel.updatePanel(false);
    EXPECT_EQ(panel.mShownStage, 0);
    EXPECT_FALSE(fixture.mpBackdrop->mIsStageView);
    EXPECT_EQ(fixture.mpBackdrop->mTargetStage, -1);
    for (const char* name : {"000_casor", "001_stagewaku", "002_stage"})
        EXPECT_EQ(fixture.item(name).mIsDisp, 0) << name;
}

TEST(NetStagePanel, aStageChangeShrinksTheOldPictureForTheSwapTimeAndTheNewestStageWins) {
    PanelFixture fixture;
    uIdNetStgSelect& panel = *fixture.mpPanel;
    fixture.setStage(5);
    for (u32 i = 0; i < 20; ++i)
        panel.updatePanel(true);
    fixture.setStage(6);
    panel.mSwapTimer = uIdNetStgSelect::kSwapTime;
    for (u32 i = 0; i < 4; ++i)
        panel.updatePanel(true);
    fixture.setStage(8);
    panel.mSwapTimer = uIdNetStgSelect::kSwapTime;  // a second change restarts the timer
    // The restart shows in the counts: 4 + 7 = 11 updates after the first change stage 5 is still
    // up, and the swap comes on the eighth update after the second change, so stage 6 is never
    // shown.
    for (u32 i = 0; i < 7; ++i)
        panel.updatePanel(true);
    EXPECT_EQ(panel.mShownStage, 5) << "the old picture while the timer runs";
    EXPECT_LT(fixture.item("002_stage").mScaleHDTV.mW, 10) << "shrunk";
    panel.updatePanel(true);
    EXPECT_EQ(panel.mShownStage, 8);
    EXPECT_EQ(fixture.item("002_stage").mSprId, 8);
    EXPECT_EQ(fixture.mpBackdrop->mTargetStage, 8);
}

TEST(NetStagePanel, stagesWithoutAPictureHideTheFrameButTheGlobeStillHearsOfThem) {
    // A new fixture for each value keeps one stage's sprites and target from passing for the next
    // one's. The target is not filtered: 1000 and -3 reach the backdrop as they are.
    for (s32 stage : {0, 1, 22, 1000, -3}) {
        PanelFixture fixture;
        fixture.setStage(stage);
        fixture.mpPanel->updatePanel(true);
        EXPECT_EQ(fixture.item("002_stage").mIsDisp, 0) << "stage " << stage;
        EXPECT_EQ(fixture.item("001_stagewaku").mIsDisp, 0);
        EXPECT_EQ(fixture.mpBackdrop->mTargetStage, stage);
    }
}

TEST(NetStagePanel, withTheBackdropGoneThePanelStillShowsPictures) {
    PanelFixture fixture;
    fixture.mpBackdrop->kill();
    // The panel lets go of the killed backdrop in move3(), so this runs before the first
    // updatePanel().
    fixture.mpPanel->move3();
    EXPECT_EQ(fixture.mpPanel->mpBackdrop, nullptr);
    fixture.setStage(12);
    fixture.mpPanel->updatePanel(true);
    EXPECT_EQ(fixture.item("002_stage").mSprId, 12);
    EXPECT_EQ(fixture.item("002_stage").mIsDisp, 1);
    // Closing without a backdrop has to get through as well; no value is compared.
    fixture.mpPanel->updatePanel(false);
}
