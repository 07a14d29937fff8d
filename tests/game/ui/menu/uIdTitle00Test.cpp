#include "uIdTitle00.h"
#include "ScreenTestSupport.h"
#include "rSchedulerWriter.h"
#include "sUnit.h"
#include "uFade.h"

#include <gtest/gtest.h>

namespace {

/// The title's layout, the fades' 30-frame timelines, and the title on the screen line.
struct TitleFixture : ScreenSystems {
    TitleFixture() {
        mData.writeLayout("tool\\SprLayout\\title00",
                          {{"000_start_0", 0, 0, 0, 256, 256, 0, 0x80FFFFFF}, {"logo", 1}});
        rSchedulerWriter writer;
        writer.mFrameNum = 30;
        const std::string bytes = writer.build();
        for (const char* name : {"etc\\fade\\fade_in", "etc\\fade\\fade_out"})
            mData.write(name, "sdl", std::vector<u8>(bytes.begin(), bytes.end()));
        start();
        mpTitle = new uIdTitle00;
        sUnit::spInstance->addUnit(26, mpTitle);
    }
    /// One frame of every unit; the title's first frame is the first.
    void frame() { sUnit::spInstance->move(); }
    /// Frames until the end flag is raised; 0 when it was not within `limit`.
    u32 framesToEnd(u32 limit) {
        // The frame runs before the flag is read, so a flag still raised by the previous phase
        // does not count as the end of the new one.
        for (u32 n = 1; n <= limit; ++n) {
            frame();
            if (mpTitle->mEndFlag)
                return n;
        }
        return 0;
    }

    uIdTitle00* mpTitle = nullptr;  // the unit manager's
};

}  // namespace

TEST(TitleScreen, theFirstFrameHidesTheItemsAndResetsTheMainObject) {
    TitleFixture fixture;
    uIdTitle00& title = *fixture.mpTitle;
    EXPECT_EQ(title.getTransMode(), 1);
    EXPECT_EQ(title.mWork[1], 8);
    fixture.mMain.mSpCharMode = 2;
    // The first frame must clear the two bits of 0xC and leave 0x100 as it was.
    fixture.mMain.mSystemFlag = 0xC | 0x100;
    fixture.frame();  // made alive and moved: the first frame
    EXPECT_EQ(fixture.mMain.mSpCharMode, 0);
    EXPECT_EQ(fixture.mMain.mSystemFlag, 0x100u);
    for (u32 i = 0; i < title.getItemNum(); ++i)
        EXPECT_EQ(title.getItem(i)->mIsDisp, 0);
    EXPECT_EQ(title.mEndFlag, 0) << "phase 0 runs from the next frame";
    fixture.frame();
    EXPECT_EQ(title.mEndFlag, 1);
    EXPECT_FALSE(title.mIsLogoDisp);
}

TEST(TitleScreen, theFadeInPhaseEndsAfterItsFadeAndRunsOnce) {
    TitleFixture fixture;
    uIdTitle00& title = *fixture.mpTitle;
    fixture.framesToEnd(5);
    title.mStatus = 1;
    EXPECT_EQ(fixture.framesToEnd(60), 31u)
        << "the fade's 30 frames from the one it starts on, then the look";
    EXPECT_TRUE(title.mIsLogoDisp);
    EXPECT_EQ(title.mpFade, nullptr);
    // Writing the same phase again starts nothing.
    title.mStatus = 1;
    // A phase starts only when its number changes: with 1 written again no fade appears and the
    // end flag stays up.
    fixture.frame();
    EXPECT_EQ(title.mpFade, nullptr);
    EXPECT_EQ(title.mEndFlag, 1);
    // The fade-out hides the logo at its end.
    title.mStatus = 2;
    fixture.frame();
    // A different number lowers the end flag at once, in the frame that starts the fade-out.
    EXPECT_EQ(title.mEndFlag, 0);
    ASSERT_NE(title.mpFade, nullptr);
    EXPECT_EQ(title.mpFade->mType, uFade::TypeOut);
    EXPECT_NE(fixture.framesToEnd(60), 0u);
    EXPECT_FALSE(title.mIsLogoDisp);
}

TEST(TitleScreen, theShowPhaseEndsOnItsFirstFrameAndRestoresTheStartItem) {
    TitleFixture fixture;
    uIdTitle00& title = *fixture.mpTitle;
    fixture.framesToEnd(5);
    uSprMap* start = title.findItem(ZeText("000_start_0"));
    // Changes the alpha from the loaded 0x80 to 0x10, so that the restoring can be seen.
    start->mColor = 0x10FFFFFF;
    title.mStatus = 4;
    EXPECT_EQ(fixture.framesToEnd(5), 1u);
    EXPECT_TRUE(title.mIsLogoDisp);
    EXPECT_EQ(start->mColor, 0x80FFFFFFu) << "the alpha as loaded";
    // An unknown number still lowers the end flag, but leaves the logo as it is.
    title.mStatus = 7;  // no such phase
    fixture.frame();
    EXPECT_EQ(title.mEndFlag, 0);
    EXPECT_TRUE(title.mIsLogoDisp);
}

TEST(TitleScreen, killingTakesTheFadeAlongUnlessFixed) {
    TitleFixture fixture;
    uIdTitle00& title = *fixture.mpTitle;
    fixture.framesToEnd(5);
    title.mStatus = 1;
    fixture.frame();
    // Kept aside because kill() clears the title's own pointer. Both units are only marked for
    // removal at that point, so the fade's state can still be read.
    uFade* fade = title.mpFade;
    ASSERT_NE(fade, nullptr);
    title.kill();
    EXPECT_EQ(title.getState(), u32(cUnit::StateKillRequested));
    EXPECT_EQ(fade->getState(), u32(cUnit::StateKillRequested));
    EXPECT_EQ(title.mpFade, nullptr);
}

TEST(TitleScreen, theLogoScalesWithViewportZero) {
    TitleFixture fixture;
    SizedTexture logo(512, 128);
    struct Case {
        s32 width, height;
        f32 rect[4];
    };
    // The rectangle is laid out for 1280 by 720 and grows with the screen: at 1920 by 1080
    // everything is multiplied by 1.5, so x goes from 112 to 168 and the width from 512 to 768.
    const Case cases[] = {{1280, 720, {112, 96, 512, 128}}, {1920, 1080, {168, 144, 768, 192}}};
    for (const Case& c : cases) {
        fixture.mData.setScreen(c.width, c.height);
        f32 rect[4];
        uIdTitle00::logoRect(logo, rect);
        for (u32 i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(rect[i], c.rect[i]) << c.width << " " << i;
    }
}
