/*
 * Exercises zone queries, flag gates, fog blending, fallback fogs and the weather timer of
 * sSceneBox against a running VelderTestMain. The fixture builds the main object, a player slot, a
 * character and a camera, then each test fills a layout with box-shaped zones and hands it to
 * setLayout, which builds the cell grid that query searches. Queries take a setting mask and a
 * point, while fog and timer results appear after move, one frame per call. The tests share state
 * through the main object's flag words and viewport 0, so a flag bit set for one check is cleared
 * where later checks would feel it.
 */
#include "sSceneBox.h"
#include "GameAreaSupport.h"
#include "LayoutFill.h"
#include "VelderTestMain.h"
#include "cPlayer.h"
#include "rSceneBoxLayout.h"
#include "sAreaManager.h"
#include "sCamera.h"
#include "uCharacter.h"
#include "uCtrlPlayer.h"
#include "uFlatWater.h"
#include "uVelderCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using Zone = rSceneBoxLayout::LayoutInfo;
using Fog = sSceneBox::Fog;

/// A prism zone over x0..x1, z0..z1 from y 0 up by 1000.
Zone boxPrism(f32 x0, f32 x1, f32 z0, f32 z1, u32 priority, u32 success, u32 shape = 1) {
    // The corners run around the outline in order, (x0,z0), (x0,z1), (x1,z1), (x1,z0), so
    // consecutive entries are its edges. Passing x0 == x1 and z0 == z1 collapses all four to one
    // point, which the tests use for zones whose outline does not matter.
    Zone zone;
    zone.mShape = shape;
    zone.mSetPos[0] = ZeVector3(x0, 0, z0);
    zone.mSetPos[1] = ZeVector3(x0, 0, z1);
    zone.mSetPos[2] = ZeVector3(x1, 0, z1);
    zone.mSetPos[3] = ZeVector3(x1, 0, z0);
    zone.mHeight = 1000.0f;
    zone.mPriority = priority;
    zone.mSuccess = success;
    return zone;
}

Zone fogZone(f32 x0, f32 x1, f32 z0, f32 z1, const ZeVector4& color, f32 start, f32 end) {
    // Priority 1 and the fog setting alone, so a query for another setting gets nothing from this
    // zone.
    Zone zone = boxPrism(x0, x1, z0, z1, 1, sSceneBox::SettingFog);
    zone.mFogColor = color;
    zone.mFogStart = start;
    zone.mFogEnd = end;
    return zone;
}

Fog fogOf(const sCamera::Viewport& viewport) {
    return {viewport.mFogColor, viewport.mFogStart, viewport.mFogEnd};
}

}  // namespace

/// The main object with a camera in viewport 0 looking along -z and the local player's character.
class SceneBoxTest : public testing::Test {
protected:
    void SetUp() override {
        mpMain = std::make_unique<VelderTestMain>();
        mpMain->mIsUseTurbo = true;  // a step delta of 1
        mpBox = mpMain->getSceneBox();
        ASSERT_NE(mpBox, nullptr);
        mpCamera = new uVelderCamera;
        mpCharacter = std::make_unique<uCharacter>();
        sAreaManager::getInstance()->move();  // the first move makes the player slots
        cPlayer::resetAll();
        cPlayer* slot = cPlayer::activate(0);
        slot->createControllers(0);
        // Has to follow createControllers, which would otherwise leave its own camera in viewport
        // 0 and the probe positions set by standAt would not apply.
        sCamera::spInstance->setCamera(0, mpCamera);  // in place of the camera controller's own
        slot->mpCtrlPl->mpChar = mpCharacter.get();
        standAt({800, 0, 800});
        // The starting fog that the blend test counts from: start 100, end 1000, red 10.
        viewport().setFog({10, 20, 30, 1}, 100, 1000);
    }
    void TearDown() override {
        // The slot and the camera system hold plain pointers to objects the fixture owns, so both
        // are cleared before those objects are destroyed. The main object goes last, after the
        // calls that still use the slot and camera systems.
        cPlayer::getSlot(0)->mpCtrlPl->mpChar = nullptr;
        sCamera::spInstance->setCamera(0, nullptr);
        delete mpCamera;
        mpCharacter.reset();
        mpMain.reset();
    }
    /// The character at `feet` with the camera 400 behind it: the fog probe lands 350 ahead of it.
    void standAt(const ZeVector3& feet) {
        // With feet at z 800 the camera sits at z 1200 looking towards z 800, and the probe lands
        // at z 450. Feet at z 1200 put it at z 850.
        mpCharacter->setPos(feet);
        mpCamera->mCameraPos = feet + ZeVector3(0, 300, 400);
        mpCamera->mTargetPos = feet + ZeVector3(0, 300, 0);
    }
    /// A layout over (0, 0)-(1600, 1600): cells of 100.
    rSceneBoxLayout* layout(std::vector<Zone> zones) {
        // The caller's reference passes to the box through setLayout, so no test releases a layout
        // itself.
        auto* result = new rSceneBoxLayout;
        fillLayout(*result, zones);
        // The larger corner goes in point 0 and the smaller in point 1; the 16 cells per axis are
        // then 1600 / 16 = 100 wide.
        result->mGridPoint0 = ZeVector3(1600, 0, 1600);
        result->mGridPoint1 = ZeVector3(0, 0, 0);
        return result;
    }
    sCamera::Viewport& viewport() { return sCamera::spInstance->getViewport(0); }

    std::unique_ptr<VelderTestMain> mpMain;
    sSceneBox* mpBox = nullptr;
    uVelderCamera* mpCamera = nullptr;
    std::unique_ptr<uCharacter> mpCharacter;
};

TEST_F(SceneBoxTest, queriesFindTheLowestPriorityZoneOfTheCellOrTheDefaultOutside) {
    // Zone 5 crosses cells 12 and 13 of row 12 with no corner in them; zone 6 matches its whole cells.
    std::vector<Zone> zones = {boxPrism(100, 300, 100, 300, 5, 0x4),
                               boxPrism(200, 400, 200, 400, 2, 0x4 | 0x8),
                               boxPrism(0, 0, 0, 0, 9, 0x2, 0),
                               boxPrism(500, 600, 500, 600, 1, 0x4),
                               boxPrism(500, 600, 500, 600, 3, 0x4),
                               boxPrism(1150, 1450, 1240, 1260, 4, 0x4),
                               boxPrism(1010, 1040, 1010, 1040, 4, 0x80, 5)};
    // The wind force belongs to setting 0x8 and the generator type to setting 0x2, which are in
    // the masks of these two entries, so the copy checks further down can tell a copied value from
    // an untouched one.
    zones[1].mWindForce = 7.0f;
    zones[2].mWeatherTypeGenerator = 3;
    mpBox->setLayout(layout(zones));
    EXPECT_EQ(mpBox->getDefaultZone(), 2u);
    struct Case {
        const char* mWhat;
        ZeVector3 mPoint;
        u32 mMask;
        bool mFound;
        u32 mPriority;
    };
    // The grid covers 0 up to but not including 1600, so x = 1600 counts as outside and falls to
    // the default zone, entry 2. That entry holds 0x2 alone, hence a 0x4 query there finds
    // nothing.
    const Case cases[] = {
        {"the overlap answers with the lower priority", {250, 10, 250}, 0x4, true, 2},
        {"only the higher one reaches here", {150, 10, 150}, 0x4, true, 5},
        {"above the prism", {150, 1001, 150}, 0x4, false, 0},
        {"equal outlines: the lower priority", {550, 10, 550}, 0x4, true, 1},
        {"outside the grid: the default zone, whatever its shape", {-10, 10, 50}, 0x2, true, 9},
        {"outside the grid without the asked setting", {1600, 10, 50}, 0x4, false, 0},
        {"a crossing-only cell", {1250, 10, 1250}, 0x4, true, 4},
        {"shape 5 matches its whole cell", {1099, 5000, 1001}, 0x80, true, 4},
        {"shape 5 does not reach the next cell", {1101, 5000, 1001}, 0x80, false, 0},
    };
    for (const Case& c : cases) {
        sSceneBox::Result result;
        EXPECT_EQ(mpBox->query(result, c.mMask, c.mPoint), c.mFound) << c.mWhat;
        if (c.mFound) {
            EXPECT_EQ(result.mPriority, c.mPriority) << c.mWhat;
        }
    }
    // Entry 5 spans x 1150 to 1450, so its corners fall in columns 11 and 14. Column 12 can hold
    // it only because the build also tests edges against cells.
    const sSceneBox::Cell& crossed = mpBox->getCell(12, 12);
    EXPECT_NE(std::find(crossed.mEntry, crossed.mEntry + crossed.mNum, 5), crossed.mEntry + crossed.mNum);

    // Only the asked settings are copied; the generator type comes from the default zone outside.
    sSceneBox::Result result;
    // A marker value. Entry 1 wins both queries below and carries a wind force of 7, so the marker
    // surviving the 0x4 query shows that the mask, not the zone, decides what is written.
    result.mWindForce = -1.0f;
    ASSERT_TRUE(mpBox->query(result, 0x4, {250, 10, 250}));
    EXPECT_FLOAT_EQ(result.mWindForce, -1.0f);
    ASSERT_TRUE(mpBox->query(result, 0x8, {250, 10, 250}));
    EXPECT_FLOAT_EQ(result.mWindForce, 7.0f);
    ASSERT_TRUE(mpBox->query(result, 0x2, {-5, 0, -5}));
    EXPECT_EQ(result.mGeneratorType, 3u);

    // This system flag bit makes query fail even with a layout held. It is cleared before cleanup
    // so that the last failure can come from the missing layout alone.
    mpMain->mSystemFlag |= 0x800000;
    EXPECT_FALSE(mpBox->query(result, 0x4, {250, 10, 250}));
    mpMain->mSystemFlag &= ~0x800000u;
    mpBox->cleanup();
    EXPECT_FALSE(mpBox->query(result, 0x4, {250, 10, 250})) << "no layout";
}

TEST_F(SceneBoxTest, cellsHoldThirtyTwoZonesAndBadAreasHoldNone) {
    std::vector<Zone> zones;
    // All 33 outlines lie within x 1410 to 1443, inside cell (14, 14). Priorities fall as the
    // index rises: entry 0 has 33, entry 31 has 2 and entry 32 has 1. The limit is applied in
    // entry order before sorting, so entry 32 is lost although its priority is the best, and entry
    // 31 comes first.
    for (u32 i = 0; i < 33; ++i)
        zones.push_back(boxPrism(1410 + f32(i), 1411 + f32(i), 1410, 1411, 33 - i, 0x4));
    mpBox->setLayout(layout(zones));
    const sSceneBox::Cell& cell = mpBox->getCell(14, 14);
    ASSERT_EQ(cell.mNum, 32u);
    EXPECT_EQ(cell.mEntry[0], 31) << "sorted by ascending priority";
    EXPECT_EQ(std::find(cell.mEntry, cell.mEntry + 32, 32), cell.mEntry + 32) << "the 33rd is dropped";
    mpBox->cleanup();

    // A grid of zero width puts every point outside: the default zone answers. A zone whose corners are
    // one point builds without harm.
    rSceneBoxLayout* flat = layout({boxPrism(5, 5, 5, 5, 1, 0x4), boxPrism(0, 100, 0, 100, 2, 0x4)});
    // Point 1 also has x 0, so the width is zero. The answer is the second entry, with priority 2,
    // although (500, 500) lies outside its outline: the default zone is not tested against the
    // point.
    flat->mGridPoint0.x = 0;
    mpBox->setLayout(flat);
    sSceneBox::Result result;
    ASSERT_TRUE(mpBox->query(result, 0x4, {500, 10, 500}));
    EXPECT_EQ(result.mPriority, 2u);

    // A layout given without a clean-up first replaces the held one: no entry of the old one is left.
    mpBox->setLayout(layout({boxPrism(0, 100, 0, 100, 7, 0x4)}));
    ASSERT_TRUE(mpBox->query(result, 0x4, {50, 10, 50}));
    EXPECT_EQ(result.mPriority, 7u);
    // The point is inside the grid but in no zone, and the default zone does not step in there.
    EXPECT_FALSE(mpBox->query(result, 0x4, {500, 10, 500}));

    // The same layout given again with fewer entries than its grid was built from: the grid is built anew
    // and the system keeps one reference.
    rSceneBoxLayout* again = layout({boxPrism(0, 100, 0, 100, 3, 0x4), boxPrism(0, 100, 0, 100, 4, 0x4),
                                     boxPrism(700, 800, 700, 800, 5, 0x4)});
    mpBox->setLayout(again);
    // setLayout takes over one reference per call, so a second call with the same layout needs a
    // second one. The count goes to 2 here and back to 1 when the held reference is released.
    again->addRef();
    // Three entries shrink to one. A grid kept from the first build would still name entries 1 and
    // 2, which no longer exist.
    fillLayout(*again, {boxPrism(700, 800, 700, 800, 6, 0x4)});
    mpBox->setLayout(again);
    EXPECT_EQ(again->getRefCount(), 1);
    EXPECT_FALSE(mpBox->query(result, 0x4, {50, 10, 50}));
    ASSERT_TRUE(mpBox->query(result, 0x4, {750, 10, 750}));
    EXPECT_EQ(result.mPriority, 6u);
    // The two bounds may come in either order. The lower edge belongs to cell 0, the upper edge is
    // outside and gives -1, and 1599.99 still falls in cell 15.
    EXPECT_EQ(sSceneBox::cellOf(1600, 0, 1600), -1);
    EXPECT_EQ(sSceneBox::cellOf(1599.99f, 1600, 0), 15);
    EXPECT_EQ(sSceneBox::cellOf(0, 0, 1600), 0);
}

TEST_F(SceneBoxTest, flagTestsReadTheirBanksByKind) {
    // Flag numbers count from the top bit, so number 5 is 0x80000000 >> 5. Kind 3 reads global
    // word 3 and kind 10 reads mission word 10 - 8 = 2.
    mpMain->mGlobalEventFlag[3] = 0x80000000u >> 5;
    mpMain->mMissionEventFlag[2] = 0x80000000u >> 6;
    // Number 7 is 0x01000000. Number 8 in this word would be 0x800000, the bit that makes query
    // fail.
    mpMain->mSystemFlag |= 0x80000000u >> 7;
    mpMain->mStatusFlag |= 0x80000000u >> 8;
    mpMain->mStopMoveFlag[0] = 0x80000000u >> 9;
    mpMain->mStopTransFlag[0] = 0x80000000u >> 10;
    mpMain->mDataBoxFlag = 0x80000000u >> 11;
    mpMain->mGlobalEventFlag[0] = 0xFFFFFFFF;  // kinds 16-23 never read it
    struct Case {
        u8 mKind;
        u16 mNo;
        bool mSet;
    };
    // Number 37 wraps to 37 - 32 = 5 and reads the same bit as 5. Kinds 16, 28 and 34 have no bank
    // and read as a clear flag, so a test for clear succeeds on them.
    const Case cases[] = {{3, 5, true},   {3, 37, true},  {3, 6, false},  {10, 6, true},
                          {24, 7, true},  {25, 8, true},  {26, 9, true},  {27, 10, true},
                          {35, 11, true}, {16, 0, false}, {28, 9, false}, {34, 11, false}};
    for (const Case& c : cases) {
        // The first argument is the wanted state: 1 passes on a set flag, 0 on a clear one, and 2
        // fails either way.
        EXPECT_EQ(sSceneBox::testFlag(1, c.mKind, c.mNo), c.mSet) << u32(c.mKind) << " " << c.mNo;
        EXPECT_EQ(sSceneBox::testFlag(0, c.mKind, c.mNo), !c.mSet) << u32(c.mKind) << " " << c.mNo;
        EXPECT_FALSE(sSceneBox::testFlag(2, c.mKind, c.mNo)) << u32(c.mKind) << " " << c.mNo;
    }
    mpMain->mSystemFlag &= ~(0x80000000u >> 7);

    // A zone whose flag test fails does not answer.
    Zone gated = boxPrism(100, 300, 100, 300, 1, 0x4);
    // Check bit 0x8 turns on the second flag test, which here wants data box flag 12 set. Flag 11
    // is the one set so far, so the zone stays silent until 12 is added.
    gated.mCheck = 0x8;
    gated.mFlag2Ctrl = 1;
    gated.mFlag2Kind = 35;
    gated.mFlag2No = 12;
    mpBox->setLayout(layout({gated, boxPrism(0, 0, 0, 0, 9, 0x2, 0)}));
    sSceneBox::Result result;
    EXPECT_FALSE(mpBox->query(result, 0x4, {150, 10, 150}));
    mpMain->mDataBoxFlag |= 0x80000000u >> 12;
    EXPECT_TRUE(mpBox->query(result, 0x4, {150, 10, 150}));
}

TEST_F(SceneBoxTest, enteringAFogZoneBlendsInSixtyFramesAndSmallChangesApplyAtOnce) {
    const ZeVector4 color(100, 120, 140, 1);
    rSceneBoxLayout* zones = layout({fogZone(700, 900, 400, 500, color, 300, 3000)});
    mpBox->setLayout(zones);
    standAt({800, 0, 1200});  // the probe at z 850: outside
    mpBox->move();
    EXPECT_EQ(mpBox->getInSceneBoxFlag(), 0u);
    const Fog before = fogOf(viewport());
    EXPECT_FLOAT_EQ(before.mStart, 100.0f);

    standAt({800, 0, 800});  // the probe at z 450
    for (u32 frame = 1; frame <= 60; ++frame) {
        // One move is 1/60 of the blend because the fixture fixes the step delta at 1. The values
        // are linear from the fog held on entry: at frame 30 the start is 200, the end 2000 and
        // the red 55.
        mpBox->move();
        const f32 t = f32(frame) / 60.0f;
        const Fog now = fogOf(viewport());
        EXPECT_NEAR(now.mStart, 100.0f + 200.0f * t, 1e-3f) << frame;
        EXPECT_NEAR(now.mEnd, 1000.0f + 2000.0f * t, 1e-2f) << frame;
        EXPECT_NEAR(now.mColor.x, 10.0f + 90.0f * t, 1e-3f) << frame;
        EXPECT_EQ(mpBox->isFogLerpFinish(), frame == 60) << frame;
    }
    EXPECT_EQ(mpBox->getInSceneBoxFlag(), 4u);

    // 9 away in start and end and under 10 in colour: at once.
    Zone& zone = *zones->getInfo(0);
    zone.mFogStart += 9.0f;
    zone.mFogEnd -= 9.0f;
    // The colour change of (6, 7) has a length of about 9.2, under the limit of 10, although its
    // parts add up to 13.
    zone.mFogColor.x += 6.0f;
    zone.mFogColor.y += 7.0f;
    mpBox->move();
    EXPECT_FLOAT_EQ(fogOf(viewport()).mStart, 309.0f);
    EXPECT_FLOAT_EQ(fogOf(viewport()).mColor.y, 127.0f);
    EXPECT_TRUE(mpBox->isFogLerpFinish());
    // The end goes from 2991 to 3021, a change of 30, which starts a new blend.
    zone.mFogEnd += 30.0f;
    mpBox->move();
    EXPECT_FALSE(mpBox->isFogLerpFinish()) << "10 or more blends";
}

TEST_F(SceneBoxTest, fallbackFogsWaterFlagAndTheWeatherTimer) {
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    // The start-up area's exit killed every unit: the local player's controllers again.
    cPlayer::resetAll();
    cPlayer* slot = cPlayer::activate(0);
    slot->createControllers(0);
    slot->mpCtrlPl->mpChar = mpCharacter.get();
    sCamera::spInstance->setCamera(0, mpCamera);
    // No layout is held at this point, so the fog comes from the two fallback values. Unlike a
    // zone's fog they are not blended: the end jumps from 200 to 5000 within a single move.
    mpBox->mFogControlFlag = true;
    mpBox->mWaterFog = {{0, 0, 50, 1}, 10, 200};
    mpBox->mSchedulerFog = {{50, 50, 50, 1}, 500, 5000};
    setStageWater(true, 10.0f);
    mpBox->move();
    EXPECT_FLOAT_EQ(fogOf(viewport()).mEnd, 200.0f) << "the camera position below the water";
    setStageWater(true, -10.0f);
    mpBox->move();
    EXPECT_FLOAT_EQ(fogOf(viewport()).mEnd, 5000.0f);
    setStageWater(false);

    // The stage water's flag follows the camera eye (y 300) against the wave height.
    uFlatWater water;
    setStageWaterUnit(&water);
    Zone timer = boxPrism(0, 0, 0, 0, 9, 0x40, 0);
    timer.mWeatherTimerFix = 1;
    timer.mWeatherTimer = 77;
    mpBox->setLayout(layout({timer}));
    // Equal heights count as under water: the filter is on with water and eye both at 300, and off
    // once the water is at 299.
    water.mPos.y = 300.0f;
    mpBox->move();
    EXPECT_TRUE(water.isFilterEnable());
    water.mPos.y = 299.0f;
    mpBox->move();
    EXPECT_FALSE(water.isFilterEnable());
    // The water unit lives on this test's stack, so the stage has to let go of it before the test
    // returns.
    setStageWaterUnit(nullptr);
    EXPECT_FLOAT_EQ(mpBox->getWeatherTimer(), 77.0f) << "the fixed timer";

    // Without the fix the timer wanders between the minimum and the maximum by 0.0002 to 0.002 of the range.
    mpBox->cleanup();
    timer.mWeatherTimerFix = 0;
    timer.mWeatherTimerMin = 1000;
    timer.mWeatherTimerMax = 11000;
    mpBox->setLayout(layout({timer}));
    f32 last = mpBox->getWeatherTimer();
    // Brings the timer into the new range before measuring, so the first step compared does not
    // start from a value held under the earlier layout.
    mpBox->move();
    for (u32 frame = 0; frame < 3000; ++frame) {
        last = mpBox->getWeatherTimer();
        mpBox->move();
        const f32 now = mpBox->getWeatherTimer();
        ASSERT_GE(now, 1000.0f) << frame;
        ASSERT_LE(now, 11000.0f) << frame;
        const f32 step = std::fabs(now - last);
        // The range is 10000, so a free step is 2 to 20, checked with a margin of 0.01. Steps that
        // touch a limit are skipped because the clamp can shorten them: 10995 plus 20 stops at
        // 11000, a step of 5.
        if (now != 1000.0f && now != 11000.0f && last != 1000.0f && last != 11000.0f) {
            ASSERT_GE(step, 1.99f) << frame;
            ASSERT_LE(step, 20.01f) << frame;
        }
    }
    // The same bit that makes query fail also freezes the timer during move.
    mpMain->mSystemFlag |= 0x800000;
    last = mpBox->getWeatherTimer();
    mpBox->move();
    EXPECT_FLOAT_EQ(mpBox->getWeatherTimer(), last) << "stopped";
    mpMain->mSystemFlag &= ~0x800000u;
}
