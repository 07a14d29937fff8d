/*
 * Plays the start-up logos frame by frame and checks which ones appear, for how long, when Enter
 * skips them and where the program goes afterwards. The rig notes the logos it saw in mShown, with
 * their first and last frame, and the area tests read order and lifetimes from there once
 * runToFrontEnd or runToLogo has stepped it far enough. The BrnLogo tests leave the areas out:
 * they move single logos by hand and read the brightness, the end state and the rectangle
 * directly. The rating system is chosen before the first frame, since the first area's list of
 * logos depends on it.
 */
#include "FrontEndRig.h"
#include "aInit.h"
#include "aInit2.h"
#include "sDvdQueue.h"
#include "sInfoManager.h"
#include "sVelderMain.h"
#include "uIdAlert00.h"
#include "uIdExposition00.h"
#include "uIdNowLoading00.h"
#include "vdNet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// Frames until the front-end area is current; 0 when it is not within `limit`.
u32 runToFrontEnd(FrontEndRig& rig, u32 limit) {
    // Counts from 1, so that 0 stays free to mean failure.
    for (u32 n = 1; n <= limit; ++n) {
        rig.frame();
        // The index alone is not enough: callers go on to use the area object, so it has to exist
        // as well.
        if (rig.areas().mAreaIdx == aInit::kFrontEnd && rig.areas().getDemoArea())
            return n;
    }
    return 0;
}

std::vector<s32> types(const FrontEndRig& rig) {
    std::vector<s32> out;
    for (const FrontEndRig::Shown& shown : rig.mShown)
        out.push_back(shown.mType);
    return out;
}

/// Frames until the logo on the logo line is one of `type`; false when it is not within `limit`.
bool runToLogo(FrontEndRig& rig, s32 type, u32 limit) {
    // Looks before it steps: a logo already on the line costs no frame, and what the last allowed
    // frame brings is not looked at.
    for (u32 n = 0; n < limit; ++n) {
        if (const uBrnLogo* logo = FrontEndRig::logo(); logo && logo->mType == type)
            return true;
        rig.frame();
    }
    return false;
}

}  // namespace

TEST(StartUpLogos, theSequenceFollowsTheRatingSystemAndHandsOverToTheTitle) {
    using L = uBrnLogo;
    // Systems 0 and 1 differ only in the rating texture; system 2 has none, so its sequence starts
    // with the maker's logo.
    const struct {
        s32 mRating;
        const char* mRatingTexture;
        std::vector<s32> mTypes;
    } cases[] = {
        {0,
         "etc\\logo\\ratinglogo_u_BM_HQ",
         {L::TypeRating, L::TypeMaker, L::TypeMovie, L::TypeSound, L::TypeSoundCredit, L::TypeLast}},
        {1,
         "etc\\logo\\ratinglogo_j_BM_HQ",
         {L::TypeRating, L::TypeMaker, L::TypeMovie, L::TypeSound, L::TypeSoundCredit, L::TypeLast}},
        {2, nullptr, {L::TypeMaker, L::TypeMovie, L::TypeSound, L::TypeSoundCredit, L::TypeLast}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mRating);
        FrontEndRig rig;
        rig.mpMain->setRatingSystem(c.mRating);
        // Set to a value the area has to clear, so that finding 0 after the first frame proves the
        // reset.
        vdNet::state().mStartUp = 1;
        rig.frame();
        ASSERT_EQ(rig.areas().mpArea->getClassInfo(), &aInit::sClassRecord);
        EXPECT_EQ(rig.mpMain->mSystemFlag & aInit::kStartUpBits, aInit::kStartUpBits);
        EXPECT_EQ(vdNet::state().mStartUp, 0);
        if (c.mRatingTexture)
            EXPECT_STREQ(uBrnLogo::ratingTexture(c.mRating), c.mRatingTexture);
        else
            EXPECT_EQ(uBrnLogo::ratingTexture(c.mRating), nullptr);
        // The longest case takes about 4 x 103 + 4 + 73 = 489 frames plus the changes between
        // logos; 1000 leaves room and still ends a hang.
        EXPECT_NE(runToFrontEnd(rig, 1000), 0u);
        EXPECT_EQ(types(rig), c.mTypes);
        EXPECT_EQ(rig.areas().mDemoType, 0);
        EXPECT_EQ(rig.areas().mDemoParam, 255);
        EXPECT_EQ(rig.mpMain->mSystemFlag & (aInit::kLoading | aInit::kLoadingMark), 0u);
        // Every texture logo lives its 101 frames (the last one 71) and two more: its first step and its
        // end; the movie logo without its movie ends at once.
        for (const FrontEndRig::Shown& shown : rig.mShown) {
            // Both end frames count: a logo seen first at 10 and last at 112 lived 112 - 10 + 1 =
            // 103 frames.
            const u32 life = shown.mLast - shown.mFirst + 1;
            if (shown.mType == L::TypeMovie)
                EXPECT_LE(life, 4u);
            else
                EXPECT_EQ(life, shown.mType == L::TypeLast ? 73u : 103u) << shown.mType;
        }
    }
}

TEST(StartUpLogos, enterDuringTheMakersLogoDoesNothingAndDuringALaterOneSkipsTheRest) {
    FrontEndRig rig;
    rig.mpMain->setRatingSystem(2);
    ASSERT_TRUE(runToLogo(rig, uBrnLogo::TypeMaker, 20));
    // Twenty frames here and two after the press are far fewer than the logo's 103, so it cannot
    // have ended by itself when it is checked.
    for (u32 i = 0; i < 20; ++i)
        rig.frame();
    rig.press(FrontEndRig::kEnter);
    rig.frame();
    rig.frame();
    ASSERT_NE(FrontEndRig::logo(), nullptr);
    EXPECT_EQ(FrontEndRig::logo()->mType, uBrnLogo::TypeMaker) << "the maker's logo cannot be skipped";

    ASSERT_TRUE(runToLogo(rig, uBrnLogo::TypeSound, 200));
    rig.frame();
    // While the file queue is busy the press is ignored.
    sDvdQueue& queue = *sDvdQueue::spInstance;
    // The request shows as busy only after the queue's own step, hence the frame before isBusy is
    // checked.
    ASSERT_TRUE(queue.requestStageSetArchive(0x120, 0));
    rig.frame();
    ASSERT_TRUE(queue.isBusy());
    rig.press(FrontEndRig::kEnter);
    rig.frame();
    rig.frame();
    ASSERT_NE(FrontEndRig::logo(), nullptr);
    EXPECT_EQ(FrontEndRig::logo()->mType, uBrnLogo::TypeSound);
    // These 60 frames and the few already spent stay below the sound logo's 103, so it is still on
    // the line for the next press.
    for (u32 i = 0; i < 60 && queue.isBusy(); ++i)
        rig.frame();
    ASSERT_FALSE(queue.isBusy());
    // The queue takes the request after the area's step: the press counts, and the wait for the archives
    // then holds the hand-over while the queue is busy.
    rig.press(FrontEndRig::kEnter);
    ASSERT_TRUE(queue.requestStageSetArchive(0x130, 0));
    rig.frame();
    EXPECT_EQ(FrontEndRig::logo(), nullptr) << "skipped";
    // Counts only frames that end with the queue still busy; in each of them the first area must
    // still be current with both loading flags up.
    u32 waited = 0;
    while (waited < 100 && !rig.areas().getDemoArea()) {
        rig.frame();
        if (queue.isBusy()) {
            ++waited;
            EXPECT_EQ(rig.areas().mAreaIdx, 0u);
            EXPECT_EQ(rig.mpMain->mSystemFlag & (aInit::kLoading | aInit::kLoadingMark),
                      aInit::kLoading | aInit::kLoadingMark);
        }
    }
    // Without this floor the loop could pass with hardly a busy frame seen and prove nothing about
    // the wait.
    EXPECT_GE(waited, 10u);
    EXPECT_NE(rig.areas().getDemoArea(), nullptr);
    // The sound credit and the last logo are missing: one accepted press drops everything that
    // would follow, not just the logo on the screen.
    const std::vector<s32> expected = {uBrnLogo::TypeMaker, uBrnLogo::TypeMovie, uBrnLogo::TypeSound};
    EXPECT_EQ(types(rig), expected);
}

TEST(StartUpLogos, theSecondAreaPlaysTheLogosWithoutTheRatingAndItsLastOneToTheEnd) {
    FrontEndRig rig;
    // System 0 does give the first area a rating logo, so its absence from the list at the end is
    // the second area's doing.
    rig.mpMain->setRatingSystem(0);
    ASSERT_NE(runToFrontEnd(rig, 1000), 0u);
    rig.mShown.clear();
    rig.areas().jump(1);
    for (u32 i = 0; i < 10 && !(rig.areas().mpArea && rig.areas().mAreaIdx == 1); ++i)
        rig.frame();
    ASSERT_EQ(rig.areas().mpArea->getClassInfo(), &aInit2::sClassRecord);
    // Up to 3 x 103 + 4 = 313 frames of other logos come before the last one.
    ASSERT_TRUE(runToLogo(rig, uBrnLogo::TypeLast, 600));
    rig.press(FrontEndRig::kEnter);
    rig.frame();
    rig.frame();
    ASSERT_NE(FrontEndRig::logo(), nullptr);
    EXPECT_EQ(FrontEndRig::logo()->mType, uBrnLogo::TypeLast) << "the last logo plays to its end";
    EXPECT_NE(runToFrontEnd(rig, 200), 0u);
    const std::vector<s32> expected = {uBrnLogo::TypeMaker, uBrnLogo::TypeMovie, uBrnLogo::TypeSound,
                                       uBrnLogo::TypeSoundCredit, uBrnLogo::TypeLast};
    EXPECT_EQ(types(rig), expected);
    EXPECT_EQ(rig.areas().mDemoParam, 255);
}

TEST(StartUpLogos, theInfoScreensOutliveBothLogoAreasAndShowTheAlertsAndNoticesRaisedAfterThem) {
    FrontEndRig rig;
    sResource::spInstance->setRootDirectory(HV_DATA_FOLDER);
    sInfoManager& info = *sInfoManager::spInstance;
    info.attachScreens();  // the layouts, as the program's main object finds them at its start
    // The pointers are kept to compare identity later: a screen that was removed and made again
    // should not pass for one that survived.
    const cUnit* screens[] = {info.mpNowLoading, info.mpExposition, info.mpAlert00};
    // An ASSERT in here leaves only the lambda, not the test, and needs it to return nothing.
    const auto expectScreensKept = [&] {
        EXPECT_FALSE(info.mIsNowLoadingGone || info.mIsExpositionGone || info.mIsAlertGone);
        const cUnit* held[] = {info.mpNowLoading, info.mpExposition, info.mpAlert00};
        for (u32 i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(held[i], screens[i]);
            ASSERT_NE(held[i], nullptr);
            EXPECT_TRUE(held[i]->isEnable());
            EXPECT_EQ(held[i]->getMoveLine(), sInfoManager::kScreenLine);
        }
    };
    rig.mpMain->setRatingSystem(2);
    ASSERT_NE(runToFrontEnd(rig, 1000), 0u);
    expectScreensKept();
    rig.areas().jump(1);
    for (u32 i = 0; i < 10 && rig.areas().mAreaIdx != 1; ++i)
        rig.frame();
    ASSERT_EQ(rig.areas().mAreaIdx, 1u);
    ASSERT_NE(runToFrontEnd(rig, 1000), 0u);
    expectScreensKept();
    // An alert with an answer opens on the screen and Enter answers it; a notice runs to its end.
    info.requestNotice(1);
    info.requestAlert(2, true);
    rig.frame();
    rig.frame();
    EXPECT_EQ(info.mpAlert00->mAlertType, 2);
    EXPECT_EQ(info.mAlertState, 2);
    // Enter goes down at i = 9, 19, 29 and so on, which leaves the alert time to open and gives it
    // another press if one comes too early.
    for (u32 i = 0; i < 60 && info.mAlertState != 0; ++i) {
        if (i % 10 == 9)
            rig.press(FrontEndRig::kEnter);
        rig.frame();
    }
    EXPECT_EQ(info.mAlertState, 0);
    EXPECT_EQ(info.mAlertResult, 1);
    for (u32 i = 0; i < 120 && info.mNoticeState != 0; ++i)
        rig.frame();
    EXPECT_EQ(info.mNoticeState, 0) << "the notice was shown";
}

TEST(BrnLogo, aTextureLogoWaitsFadesInHoldsAndFadesOutInFrameUnits) {
    FrontEndRig rig;
    const struct {
        s32 mType;
        u32 mEndMove;  // the move that raises the end: its first step, its timed frames, then the end
    } cases[] = {{uBrnLogo::TypeMaker, 103}, {uBrnLogo::TypeSound, 103}, {uBrnLogo::TypeLast, 73}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mType);
        uBrnLogo logo(c.mType);
        std::vector<u8> bright;
        u32 moves = 0;
        while (!logo.mEnded && moves < 200) {
            logo.move();
            // Entry i holds the brightness after move i + 1, so the last entry belongs to the move
            // that raised the end.
            bright.push_back(logo.mBright);
            ++moves;
        }
        EXPECT_EQ(moves, c.mEndMove);
        // Waiting, half-way into the fade-in, held, half-way out, and gone.
        const u32 hold = c.mEndMove - 44;
        EXPECT_EQ(bright[14], 0);
        EXPECT_EQ(bright[21], 127) << "7 x 255 / 14";
        EXPECT_EQ(bright[29], 255);
        EXPECT_EQ(bright[29 + hold / 2], 255);
        EXPECT_EQ(bright[c.mEndMove - 9], 128) << "255 - 7 x 255 / 14";
        EXPECT_EQ(bright.back(), 0);
    }
}

TEST(BrnLogo, theQuadIsCentredOnTheLayoutScreenAndScaledToViewportZero) {
    const struct {
        s32 mWidth, mHeight, mViewWidth, mViewHeight;
        // Left, top, width and height. The layout is 1280 x 720, so 512 x 128 sits at (1280 - 512)
        // / 2 = 384 and (720 - 128) / 2 = 296. Each axis scales by itself: a 640 x 720 view halves
        // only the horizontal values. Odd sizes drop the half, (1280 - 511) / 2 giving 384.
        f32 mRect[4];
    } cases[] = {
        {512, 128, 1280, 720, {384, 296, 512, 128}},
        {512, 128, 1920, 1080, {576, 444, 768, 192}},
        {511, 127, 1280, 720, {384, 296, 511, 127}},
        {512, 128, 640, 720, {192, 296, 256, 128}},
    };
    for (const auto& c : cases) {
        f32 rect[4];
        uBrnLogo::quadRect(c.mWidth, c.mHeight, c.mViewWidth, c.mViewHeight, rect);
        for (u32 i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(rect[i], c.mRect[i]) << c.mViewWidth << " x " << c.mViewHeight << " " << i;
    }
}

TEST(BrnLogo, theMovieLogoWithoutItsMovieEndsAtOnceAndTheFactoryMakesABareUnit) {
    FrontEndRig rig;
    uBrnLogo movie(uBrnLogo::TypeMovie);
    EXPECT_TRUE(movie.mIsMovie);
    // A movie logo starts with a non-zero end state; the moves below have to bring it from 2 to 1,
    // so testing mEnded for non-zero would not tell the two apart.
    EXPECT_EQ(movie.mEnded, 2);
    for (u32 i = 0; i < 3; ++i)
        movie.move();
    EXPECT_EQ(movie.mEnded, 1);
    EXPECT_EQ(movie.mpMovie, nullptr);
    // The class record's factory passes no type, so the unit has neither movie nor texture, and
    // the test has to delete it.
    auto* bare = static_cast<uBrnLogo*>(uBrnLogo::sClassRecord.create());
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->mIsMovie);
    EXPECT_EQ(bare->mpTex, nullptr);
    delete bare;
}
