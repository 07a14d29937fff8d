/*
 * Exercises the view, zoom and fade helpers of the camera directly, without a controller stepping
 * them. A zoom request works through the view object passed to it, choosing a view by camera type
 * and character and then blending over a number of frames; the fade runs its own state machine
 * from the distance between eye and centre. The camera type is read from the shared settings, so
 * tests that depend on it write it before making the request or resetting the fade. Blend and fade
 * expectations count calls, one call being one frame.
 */
#include "CameraTestSupport.h"
#include "sInfoManager.h"

namespace {

using View = uCtrlCamera::ViewControl;
using Zoom = uCtrlCamera::ZoomControl;
using Trans = uCtrlCamera::TransControl;

// The value stays in the shared settings after a test ends, so a test that needs a certain type
// has to set it and cannot count on a default.
void setCamType(u32 type) { sInfoManager::spInstance->mConfig.mTmpData.mCamType = type; }

/// Runs the fade with the camera `distance` units in front of the centre; the opacity each frame.
std::vector<f32> fade(Trans& trans, uCharacter* character, f32 distance, u32 frames) {
    std::vector<f32> opacity;
    (void)character;
    for (u32 i = 0; i < frames; ++i)
        opacity.push_back(trans.calcAlpha({0.0f, 0.0f, distance}, {}, false, 0.0f, 0.0f));
    return opacity;
}

}  // namespace

TEST_F(CameraTest, aViewBlendsFromTheGivenDistanceAndASameViewChangeDoesNothing) {
    auto* mech = place<TestMech>(12, {});
    View view;
    ASSERT_TRUE(view.set(mech, 0, 1));
    EXPECT_EQ(view.mParamNow.PosDist, 260.0f);
    // The given 360 replaces only the starting eye distance, while the other values start from the
    // current view. Halfway, PosDist is 360 + (640 - 360) / 2 = 500 and CheckDist is 260 + (640 -
    // 260) / 2 = 450.
    ASSERT_TRUE(view.change(mech, 360.0f, 1, 20.0f, false));
    for (u32 i = 0; i < 10; ++i)
        view.update();
    EXPECT_FLOAT_EQ(view.mParamNow.PosDist, 500.0f);
    EXPECT_FLOAT_EQ(view.mParamNow.CheckDist, 260.0f + (640.0f - 260.0f) * 0.5f);
    for (u32 i = 0; i < 10; ++i)
        view.update();
    EXPECT_EQ(view.mRno, 0u);
    EXPECT_FLOAT_EQ(view.mParamNow.PosDist, 640.0f);

    // A value that no view has serves as a marker: it survives the unforced request, which reports
    // success without touching anything, and gives way to 640 once the change is forced with a
    // length of 0.
    view.mParamNow.PosDist = 1.0f;
    EXPECT_TRUE(view.change(mech, 0.0f, 1, 20.0f, false));
    EXPECT_EQ(view.mRno, 0u) << "the same view without force";
    EXPECT_EQ(view.mParamNow.PosDist, 1.0f);
    EXPECT_TRUE(view.change(mech, 0.0f, 1, 0.0f, true));
    EXPECT_EQ(view.mParamNow.PosDist, 640.0f) << "forced at once";
}

// A refused request has to return false and leave the view exactly as it was, so that the camera
// goes on with its last good distances. That holds for a missing table, an index past the end (a
// mech has 0 to 3), a null character and a killed one, even when the change is forced.
TEST_F(CameraTest, aCharacterWithoutAViewTableOrBeyondItFailsEveryViewRequest) {
    auto* creature = place<TestCreature>(12, {});
    auto* mech = place<TestMech>(12, {});
    View view;
    const View before = view;
    EXPECT_FALSE(view.set(creature, 0, 1));
    EXPECT_FALSE(view.change(creature, 100.0f, 0, 10.0f, true));
    EXPECT_FALSE(view.set(mech, 4, 1)) << "a mech has four views";
    EXPECT_FALSE(view.change(mech, 100.0f, 99, 0.0f, true));
    EXPECT_FALSE(view.set(nullptr, 0, 1));
    EXPECT_EQ(view.mView, before.mView);
    EXPECT_EQ(view.mParamNow.PosDist, before.mParamNow.PosDist);
    mech->kill();
    EXPECT_FALSE(view.set(mech, 0, 1)) << "a killed mech has no views";
}

// Type 1 picks the near view 0 and type 0 the far view 1. A human's sniper zoom gives view 4 for
// type 2 and 5 for the other types tried, 7 included. Those indices lie beyond a mech's four
// views, so a mech falls back to 1, or to 0 for type 2.
TEST_F(CameraTest, zoomRequestsChooseTheNearFarAndSniperViewsByCameraType) {
    auto* human = place<TestHuman>(12, {});
    auto* mech = place<TestMech>(12, {});
    const struct {
        u32 mType;
        bool mSniper;
        bool mMech;
        u32 mView;
    } cases[] = {{0, false, false, 1}, {1, false, false, 0}, {2, true, false, 4}, {0, true, false, 5},
                 {7, true, false, 5},  {0, true, true, 1},   {2, true, true, 0}};
    for (const auto& c : cases) {
        setCamType(c.mType);
        View view;
        Zoom zoom;
        uCharacter* who = c.mMech ? static_cast<uCharacter*>(mech) : human;
        zoom.setZoom(view, who, 300.0f, 2.0f, c.mSniper, false, 10.0f, false);
        EXPECT_EQ(view.mView, c.mView)
            << "type " << c.mType << " sniper " << c.mSniper << " mech " << c.mMech;
        EXPECT_EQ(view.mParamOld.PosDist, 300.0f);
        EXPECT_TRUE(zoom.mIsAdjustFire);
    }
    setCamType(0);
    View view;
    Zoom zoom;
    zoom.setZoom(view, human, 300.0f, 2.0f, false, false, 4.0f, false);
    // The zoom goes from 1 to 2 in 4 frames, a quarter per call, so two calls give 1.5.
    for (u32 i = 0; i < 2; ++i)
        zoom.advance();
    EXPECT_FLOAT_EQ(zoom.mZoomNow, 1.5f);
    for (u32 i = 0; i < 2; ++i)
        zoom.advance();
    EXPECT_EQ(zoom.mRno, 0u);
    EXPECT_FLOAT_EQ(zoom.mZoomNow, 2.0f);
    // Cleared by hand, because the first request had set it; only then does a flag that stays
    // false show that the repeated request was ignored.
    zoom.mIsAdjustFire = false;
    zoom.setZoom(view, human, 300.0f, 2.0f, false, false, 4.0f, false);
    EXPECT_FALSE(zoom.mIsAdjustFire) << "the reached zoom again changes nothing";
    EXPECT_EQ(zoom.mRno, 0u);
}

TEST_F(CameraTest, theAutomaticSniperViewAndTheReleaseSetTheirViews) {
    auto* human = place<TestHuman>(12, {});
    setCamType(0);
    View view;
    Zoom zoom;
    ASSERT_TRUE(view.set(human, 1, 1));
    zoom.setAutoSniper(view, human, 250.0f, true);
    EXPECT_EQ(zoom.mRno, 2u);
    EXPECT_EQ(view.mView, 3u);
    EXPECT_EQ(view.mTimerMax, 16.0f);
    zoom.setAutoSniper(view, human, 250.0f, false);
    EXPECT_EQ(view.mView, 1u);
    // In sniper mode the release goes to the sniper view 5 and not to the far view 1, and it does
    // so without a blend, which is why mRno is already 0.
    zoom.mIsSniperMode = true;
    zoom.release(view, human);
    EXPECT_EQ(view.mView, 5u);
    EXPECT_EQ(view.mRno, 0u) << "set at once";
}

// Starting below 100 but returning only beyond 120 keeps a camera hovering around one distance
// from making the character flicker. The results of update tell the steps apart: 2 when the fade
// out starts, 1 when it is complete and 3 when the fade in starts.
TEST_F(CameraTest, theCharacterFadesOutNearTheCameraAndBackInOnlyFartherAway) {
    auto* human = place<TestHuman>(12, {});
    setCamType(0);
    Trans trans;
    trans.reset();
    // 90 from the centre: the fade starts and completes after seven frames.
    trans.update(human, {0.0f, 0.0f, 90.0f}, {}, false, 0.0f, 0.0f);
    EXPECT_EQ(trans.mRno, Trans::StateFadeOut);
    // After seven frames the timer is at 0, yet the state changes only on the call after that, so
    // the hidden state comes one frame later than opacity 0.
    for (u32 i = 0; i < 7; ++i)
        trans.update(human, {0.0f, 0.0f, 90.0f}, {}, false, 0.0f, 0.0f);
    EXPECT_EQ(trans.mRno, Trans::StateFadeOut);
    EXPECT_EQ(trans.mTimer, 0.0f);
    EXPECT_EQ(trans.update(human, {0.0f, 0.0f, 90.0f}, {}, false, 0.0f, 0.0f), 1u);
    EXPECT_EQ(trans.mRno, Trans::StateHidden);
    // Back in only beyond 120.
    EXPECT_EQ(fade(trans, human, 115.0f, 5), std::vector<f32>(5, 0.0f));
    EXPECT_EQ(trans.update(human, {0.0f, 0.0f, 125.0f}, {}, false, 0.0f, 0.0f), 3u);

    Trans quick;
    quick.reset();
    EXPECT_EQ(quick.update(human, {0.0f, 0.0f, 95.0f}, {}, false, 0.0f, 0.0f), 2u);
    quick.update(human, {0.0f, 0.0f, 70.0f}, {}, false, 0.0f, 0.0f);
    EXPECT_EQ(quick.mRno, Trans::StateHidden) << "below 80 at once";

    // The centre drop counts toward the distance.
    Trans dropped;
    dropped.reset();
    // A distance of 130 alone would not start a fade. The drop of 40 brings it down to 90, which
    // is under 100.
    dropped.update(human, {0.0f, 0.0f, 130.0f}, {}, false, 40.0f, 180.0f);
    EXPECT_EQ(dropped.mRno, Trans::StateFadeOut);
}

TEST_F(CameraTest, theFadedCharactersMaterialsTakeItsTransparencyTimesTheOpacity) {
    auto* human = place<WithMaterials<TestHuman>>(12, {});
    human->giveMaterials(2);
    // A character that is already partly transparent must not become more solid when the fade
    // begins, so the opacity is multiplied in: at half the fade the materials get 0.8 x 0.5 = 0.4.
    human->mTransparency = 0.8f;
    setCamType(0);
    Trans trans;
    trans.reset();
    trans.update(human, {0.0f, 0.0f, 90.0f}, {}, false, 0.0f, 0.0f);
    ASSERT_EQ(trans.mRno, Trans::StateFadeOut);
    for (u32 frame = 0; frame < 8; ++frame) {
        trans.update(human, {0.0f, 0.0f, 90.0f}, {}, false, 0.0f, 0.0f);
        const f32 expected =
            trans.mRno == Trans::StateFadeOut ? 0.8f * (trans.mTimer / trans.mTimerMax) : 0.0f;
        for (u32 i = 0; i < 2; ++i)
            EXPECT_NEAR(human->getMaterial(i)->getTransparency(), expected, 1e-6f) << frame << " " << i;
        // The flag goes with the opacity and not with the state: it is already set on the frame
        // whose timer has reached 0 while the state is still StateFadeOut.
        EXPECT_EQ((human->mMomentFlag & uCharacter::MomentTransparent) != 0, expected == 0.0f) << frame;
    }
    EXPECT_EQ(trans.mRno, Trans::StateHidden);
    EXPECT_TRUE(human->mMomentFlag & uCharacter::MomentTransparent) << "hidden at opacity 0";
}

TEST_F(CameraTest, cameraTypeTwoKeepsAHumanHiddenWhileAMechFadesWithLongerDistances) {
    auto* human = place<TestHuman>(12, {});
    auto* mech = place<TestMech>(12, {});
    // Has to come before the resets, because reset is where the hide lock is taken from the camera
    // type.
    setCamType(2);
    Trans humanFade, mechFade;
    humanFade.reset();
    mechFade.reset();
    EXPECT_TRUE(humanFade.mIsHideLock);
    // Even at 1000, far beyond the 120 that normally brings a character back, the opacity stays 0.
    EXPECT_EQ(fade(humanFade, human, 1000.0f, 20), std::vector<f32>(20, 0.0f));
    // 1.5 x 100 = 150: 140 starts a mech's fade, 160 does not.
    mechFade.update(mech, {0.0f, 0.0f, 160.0f}, {}, false, 0.0f, 0.0f);
    EXPECT_EQ(mechFade.mRno, Trans::StateVisible);
    mechFade.update(mech, {0.0f, 0.0f, 140.0f}, {}, false, 0.0f, 0.0f);
    EXPECT_EQ(mechFade.mRno, Trans::StateFadeOut);
    setCamType(0);
}

TEST_F(CameraTest, thePuppetsAndDeadCharactersAreNotFaded) {
    auto* human = place<TestHuman>(12, {});
    Trans trans;
    trans.reset();
    human->mUCharFlag0 |= uCharacter::Flag0Puppet;
    // Eye and centre coincide here, a distance of 0 that would hide an ordinary character at once,
    // so the result 0 and the visible state come from the puppet flag, and in the next call from
    // the null character.
    EXPECT_EQ(trans.update(human, {}, {}, false, 0.0f, 0.0f), 0u);
    EXPECT_EQ(trans.update(nullptr, {}, {}, false, 0.0f, 0.0f), 0u);
    EXPECT_EQ(trans.mRno, Trans::StateVisible);
}
