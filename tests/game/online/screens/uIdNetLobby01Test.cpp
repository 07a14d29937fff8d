/*
 * Runs the online lobby backdrop frame by frame and checks what it picks, shows and requests from
 * the player's records, the clock and the display. The fixture writes the layout and the light
 * timeline, starts the systems and builds a recording backdrop, whose overrides log effect
 * requests and replace the local clock. Records that choose levels are set before the backdrop's
 * first move, while player counts, view flags and the clock are changed afterwards. Globe
 * behaviour is tested on a separate model that shares its state with the backdrop through the
 * backdrop's fields.
 */
#include "uIdNetLobby01.h"
#include "GameAreaSupport.h"
#include "ScreenTestSupport.h"
#include "cChapter0E.h"
#include "rSchedulerWriter.h"
#include "sUnit.h"
#include "uScheduler.h"
#include "uVelderCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

/// A backdrop that records its effect requests by update and reads a clock the test sets.
class RecordingBackdrop : public uIdNetLobby01 {
public:
    // One effect request, stamped with the number of the update that made it, counted from 1.
    struct Request {
        u32 mUpdate;
        u32 mKind;
        u32 mId;
        ZeVector3 mPosition;
    };
    void update() override {
        // Counted before the base update, so that requests made inside it carry the number of the
        // running update.
        ++mUpdates;
        uIdNetLobby01::update();
    }
    void requestEffect(u32 kind, u32 id, const ZeVector3& position) override {
        mRequests.push_back({mUpdates, kind, id, position});
    }
    void getLocalTime(s32& hour, s32& minute) const override {
        hour = mClock[0];
        minute = mClock[1];
    }
    std::vector<u32> updatesOf(u32 kind) const {
        std::vector<u32> updates;
        for (const Request& request : mRequests) {
            if (request.mKind == kind)
                updates.push_back(request.mUpdate);
        }
        return updates;
    }

    u32 mUpdates = 0;
    std::vector<Request> mRequests;
    // Hour and minute handed to the backdrop in place of the real clock, which keeps the light
    // tests independent of the time of day.
    s32 mClock[2] = {12, 0};
};

/// The online chapter's record of the player's matches in the game area.
struct ChapterRecord {
    s32 mStreak, mMatches, mWins;
};

// Both data files are written before start(), so they are in place when the systems come up. A
// test then sets its records, calls make() for the first frame and uses frames() for the rest.
struct BackdropFixture : ScreenSystems {
    BackdropFixture() {
        mData.writeLayout("tool\\SprLayout\\online01", {{"000_koushiBG", 0, 0, 0},
                                                        {"001_redline_back1", 0, 0, 60},
                                                        {"002_redline_back2", 0, 0, 680},
                                                        {"003_other", 0, 0, 0},
                                                        {"006_pdawaku_l", 0, 0, 0},
                                                        {"007_pdawaku_r", 0, 1240, 0}});
        rSchedulerWriter light;
        // One frame for each minute of a day, so hour * 60 + minute is a valid frame from 0 to
        // 1439.
        light.mFrameNum = 1440;
        const std::string bytes = light.build();
        mData.write("etc\\online\\earth_light", "sdl", std::vector<u8>(bytes.begin(), bytes.end()));
        start();
    }
    ~BackdropFixture() {
        // The backdrop goes first, while the chapter and the base class's systems still exist. The
        // chapter is then deleted and its pointer cleared, so the game area is not left with a
        // dangling one.
        mpBackdrop.reset();
        if (mpChapterGame) {
            delete mpChapterGame->mpChapter;
            mpChapterGame->mpChapter = nullptr;
        }
    }
    /// The online chapter runs in the game area with this record.
    void runChapter(const ChapterRecord& record) {
        sAreaManager* areas = sAreaManager::getInstance();
        ASSERT_TRUE(areas && enterGameArea(*areas));
        mpChapterGame = areas->getGameArea();
        // The area's current chapter is replaced, so it is deleted here; the new one is deleted by
        // the fixture's destructor.
        delete mpChapterGame->mpChapter;
        auto* chapter = new cChapter0E;
        chapter->mWinStreak = record.mStreak;
        chapter->mMatchCount = record.mMatches;
        chapter->mWinCount = record.mWins;
        mpChapterGame->mpChapter = chapter;
    }
    // Call it after runChapter() and after setting the counters, because the first move reads them
    // to choose the stars, globe, models and fireworks.
    RecordingBackdrop& make() {
        mpBackdrop = std::make_unique<RecordingBackdrop>();
        mpBackdrop->move();  // the first frame
        return *mpBackdrop;
    }
    /// `count` updates of a shown backdrop.
    void frames(u32 count) {
        for (u32 i = 0; i < count; ++i) {
            // Set before every move, so a run stays visible even if the flag changes during a
            // frame.
            mpBackdrop->mIsVisible = true;
            mpBackdrop->move();
        }
    }

    // Stays null unless runChapter() was called, which tells the destructor whether there is a
    // chapter to remove.
    aVelderGame* mpChapterGame = nullptr;
    std::unique_ptr<RecordingBackdrop> mpBackdrop;
};

}  // namespace

TEST(NetLobbyBackdrop, theOnlineChaptersStreakAndWinRatioPickTheStarsAndTheGlobe) {
    struct Case {
        ChapterRecord mRecord;
        u32 mStars, mGlobe;
    };
    // The streak picks the stars: -5 gives 0, -4 to 4 give 1, 5 and 19 give 2, and 20 gives 3. The
    // globe follows wins per match: 29 of 100 gives 0, 30 of 100 gives 1, one half gives 2, and 7
    // of 10 gives 3. With no matches there is no ratio to take, and the level is 2.
    const Case cases[] = {
        {{-5, 0, 0}, 0, 2}, {{-4, 100, 30}, 1, 1}, {{4, 100, 29}, 1, 0},
        {{5, 10, 5}, 2, 2}, {{20, 10, 7}, 3, 3},   {{19, 4, 3}, 2, 3},
    };
    for (const Case& c : cases) {
        BackdropFixture fixture;
        fixture.runChapter(c.mRecord);
        const RecordingBackdrop& backdrop = fixture.make();
        EXPECT_EQ(backdrop.mStarBGNo, c.mStars) << "streak " << c.mRecord.mStreak;
        EXPECT_EQ(backdrop.mGlobeLevel, c.mGlobe) << c.mRecord.mWins << " wins in " << c.mRecord.mMatches;
    }
    BackdropFixture alone;
    EXPECT_EQ(alone.make().mGlobeLevel, 2u) << "without the online chapter";
}

TEST(NetLobbyBackdrop, theResultCountersGiveCelebrationModelsAndTheMatchCounterFireworks) {
    struct Case {
        s32 mResults[4];
        s32 mMatches;
        u32 mModels, mFireworks;
    };
    // The four results are added up: 10 + 10 + 20 + 10 = 50 gives one model, 100 gives two and 300
    // gives three. Levels belong to particular totals and are not thresholds: a sum of 150 gives
    // no model, and 101 matches give no fireworks although 100 give level 2.
    const Case cases[] = {
        {{10, 10, 20, 10}, 50, 1, 1}, {{100, 0, 0, 0}, 100, 2, 2}, {{150, 150, 0, 0}, 400, 3, 3},
        {{150, 0, 0, 0}, 49, 0, 0},   {{0, 0, 0, 0}, 101, 0, 0},
    };
    for (const Case& c : cases) {
        BackdropFixture fixture;
        cInfoGame& game = fixture.info().mGame;
        std::copy(std::begin(c.mResults), std::end(c.mResults), game.mNetResultCounter);
        game.mNetMatchCounter = c.mMatches;
        const RecordingBackdrop& backdrop = fixture.make();
        EXPECT_EQ(backdrop.mModelNum, c.mModels);
        EXPECT_EQ(backdrop.mFireworksLevel, c.mFireworks);
        u32 models = 0;
        for (const auto* model : backdrop.mpModel)
            models += model ? 1 : 0;
        EXPECT_EQ(models, c.mModels) << "one celebration model each";
        EXPECT_NE(backdrop.getGlobe(), nullptr);
    }
}

TEST(NetLobbyBackdrop, shootingStarsComeInWavesByThePlayersFound) {
    struct Case {
        s32 mPlayers;
        std::vector<u32> mUpdates;  // of the stars in the first 135 updates
    };
    // The first star comes 30 frames into a wave. With one star a wave, the two extra frames
    // between waves make the period 32: 31, 63, 95. With three, the last star at 53 is followed by
    // the next wave's first at 53 + 32 = 85.
    const Case cases[] = {
        {0, {}},
        {49, {}},
        {50, {31, 63, 95, 127}},           // one a wave; the wave ends and the next starts a frame each
        {100, {31, 39, 53, 85, 93, 107}},  // three a wave
        {200, {31, 39, 53, 73, 98, 130}},  // five a wave at 30, 8, 14, 20 and 25 frames
        {5000, {31, 39, 53, 73, 98, 130}},
    };
    for (const Case& c : cases) {
        BackdropFixture fixture;
        RecordingBackdrop& backdrop = fixture.make();
        backdrop.mPlayerSum = c.mPlayers;
        // Ends before update 138, when the second star of the second five-star wave would be due
        // (130 + 8).
        fixture.frames(135);
        EXPECT_EQ(backdrop.updatesOf(6), c.mUpdates) << c.mPlayers << " players";
        // Checking every request works because no match counter is set here, so there are no
        // fireworks among them.
        for (const RecordingBackdrop::Request& star : backdrop.mRequests) {
            EXPECT_EQ(star.mId, uIdNetLobby01::kStarEffect);
            EXPECT_NEAR(length(star.mPosition - backdrop.getGlobe()->getPos()), 501.0f, 0.1f)
                << "from the globe";
        }
    }
}

TEST(NetLobbyBackdrop, noStarsInStageViewOrWhileHidden) {
    BackdropFixture fixture;
    RecordingBackdrop& backdrop = fixture.make();
    // Enough players for five stars a wave, so an empty list can only come from the view and
    // visibility flags. Both runs of 100 frames go well past the first star's usual update, 31.
    backdrop.mPlayerSum = 300;
    backdrop.mIsStageView = true;
    fixture.frames(100);
    backdrop.mIsStageView = false;
    backdrop.mIsVisible = false;
    // Moves directly, because frames() would make the backdrop visible again.
    for (u32 i = 0; i < 100; ++i)
        backdrop.move();
    EXPECT_TRUE(backdrop.mRequests.empty());
}

TEST(NetLobbyBackdrop, fireworksOfLevelThreeBurstFiveTimesOnce) {
    BackdropFixture fixture;
    fixture.info().mGame.mNetMatchCounter = 300;
    RecordingBackdrop& backdrop = fixture.make();
    // Runs far beyond the last burst at 166, so a second round of fireworks would show up as extra
    // entries.
    fixture.frames(600);
    EXPECT_EQ(backdrop.updatesOf(2), std::vector<u32>({91, 107, 121, 141, 166}));
    for (const RecordingBackdrop::Request& burst : backdrop.mRequests) {
        EXPECT_EQ(burst.mId, uIdNetLobby01::kFireworksEffect);
        EXPECT_GE(burst.mPosition.x, -2500.0f);
        EXPECT_LT(burst.mPosition.x, 2500.0f);
        EXPECT_GE(burst.mPosition.y, -1000.0f);
        EXPECT_LT(burst.mPosition.y, 1500.0f);
        EXPECT_GE(burst.mPosition.z, 3000.0f);
        EXPECT_LT(burst.mPosition.z, 13000.0f);
    }
}

TEST(NetLobbyBackdrop, theLightShowsTheLocalClockWithMidnightAsOneMinutePast) {
    struct Case {
        s32 mHour, mMinute;
        bool mStageView;
        s32 mShownHour, mShownMinute;
    };
    // Midnight is shown as 0:01, so frame 0 is not used, and stage view holds the light at that
    // same minute whatever the clock says. 13:45 gives frame 13 * 60 + 45 = 825.
    const Case cases[] = {
        {0, 0, false, 0, 1},  {13, 45, false, 13, 45}, {23, 59, false, 23, 59},
        {13, 45, true, 0, 1}, {0, 0, true, 0, 1},
    };
    for (const Case& c : cases) {
        BackdropFixture fixture;
        RecordingBackdrop& backdrop = fixture.make();
        ASSERT_NE(backdrop.getLight(), nullptr) << "the light timeline is in the data folder";
        backdrop.mClock[0] = c.mHour;
        backdrop.mClock[1] = c.mMinute;
        backdrop.mIsStageView = c.mStageView;
        fixture.frames(1);
        EXPECT_EQ(backdrop.mHour, c.mShownHour) << c.mHour << ":" << c.mMinute;
        EXPECT_EQ(backdrop.mMinute, c.mShownMinute);
        EXPECT_EQ(backdrop.getLight()->getFrameF(), f32(c.mShownHour * 60 + c.mShownMinute));
    }
}

TEST(NetLobbyBackdrop, theLightGoesWhileHiddenOrSuspendedAndComesBackWhenShown) {
    BackdropFixture fixture;
    RecordingBackdrop& backdrop = fixture.make();
    // Remembered here because the backdrop forgets its light when it is hidden, and the old unit's
    // state is checked afterwards.
    uScheduler* light = backdrop.getLight();
    ASSERT_NE(light, nullptr);
    backdrop.mIsVisible = false;
    backdrop.move3();
    EXPECT_EQ(backdrop.getLight(), nullptr);
    EXPECT_EQ(light->getState(), u32(cUnit::StateKillRequested));
    backdrop.mIsVisible = true;
    // Visible again but suspended: either condition alone is enough to keep the light away.
    backdrop.mIsSuspend = true;
    backdrop.move3();
    EXPECT_EQ(backdrop.getLight(), nullptr);
    backdrop.mIsSuspend = false;
    backdrop.move3();
    EXPECT_NE(backdrop.getLight(), nullptr) << "made again";
}

TEST(NetLobbyBackdrop, theFieldOfViewFollowsTheDisplayAspect) {
    struct Case {
        s32 mWidth, mHeight;
        f32 mFov;
    };
    // Two sizes of the same 16:10 shape share a field of view, so only the ratio counts; the
    // narrower 4:3 display gets a wider angle than 16:9.
    const Case cases[] = {{1280, 800, 44.1f}, {1680, 1050, 44.1f}, {1280, 720, 40.0f}, {1024, 768, 51.84f}};
    for (const Case& c : cases) {
        BackdropFixture fixture;
        RecordingBackdrop& backdrop = fixture.make();
        // Changed after the first frame, so the backdrop has to follow the display on a later
        // update and not just at creation.
        fixture.mData.setScreen(c.mWidth, c.mHeight);
        fixture.frames(1);
        ASSERT_NE(backdrop.getCamera(), nullptr);
        EXPECT_NEAR(backdrop.getCamera()->mFov, c.mFov, 0.01f) << c.mWidth << " x " << c.mHeight;
    }
}

TEST(NetLobbyBackdrop, theFirstFrameShowsTheFramesAndTheLattice) {
    BackdropFixture fixture;
    RecordingBackdrop& backdrop = fixture.make();
    EXPECT_EQ(backdrop.findItem(ZeText("000_koushiBG"))->mIsDisp, 0);
    EXPECT_EQ(backdrop.findItem(ZeText("003_other"))->mIsDisp, 0);
    for (const char* name : {"001_redline_back1", "002_redline_back2", "006_pdawaku_l", "007_pdawaku_r"})
        EXPECT_EQ(backdrop.findItem(ZeText(name))->mIsDisp, 1) << name;
    // Both checked entries fit rows of nine, 128 apart, starting at x = 64 and y = 0: entry 10 is
    // column 1 of row 1, at (192, 128), and the last is column 8 of row 5, at (1088, 640).
    const uSprMap& last = backdrop.mDataLattice[uIdNetLobby01::kLatticeNum - 1];
    EXPECT_EQ(last.mPosHDTV.mX, 1088);
    EXPECT_EQ(last.mPosHDTV.mY, 640);
    EXPECT_EQ(last.mPrio, 4092u);
    EXPECT_EQ(last.mIsDisp, 1);
    EXPECT_EQ(backdrop.mDataLattice[10].mPosHDTV.mX, 192);
    EXPECT_EQ(backdrop.mDataLattice[10].mPosHDTV.mY, 128);
}

TEST(NetLobbyBackdrop, aKillTakesTheOwnedUnitsAlongAndAFixedBackdropIgnoresIt) {
    BackdropFixture fixture;
    RecordingBackdrop& backdrop = fixture.make();
    backdrop.setFix(true);
    backdrop.kill();
    EXPECT_EQ(backdrop.getState(), u32(cUnit::StateCreated));
    ASSERT_NE(backdrop.getLight(), nullptr);
    backdrop.setFix(false);
    // Collected before the kill, since the backdrop drops its light and globe pointers during it.
    cUnit* owned[] = {backdrop.getCamera(), backdrop.getGlobe(), backdrop.getLight()};
    backdrop.kill();
    EXPECT_EQ(backdrop.getState(), u32(cUnit::StateKillRequested));
    for (const cUnit* unit : owned) {
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->getState(), u32(cUnit::StateKillRequested));
    }
    EXPECT_EQ(backdrop.getLight(), nullptr);
    EXPECT_EQ(backdrop.getGlobe(), nullptr);
}

TEST(NetLobbyBackdrop, theGlobeDriftsAlongTheCurveAndTurnsToTheStage) {
    BackdropFixture fixture;
    RecordingBackdrop& backdrop = fixture.make();
    // A second globe, driven by hand. It reads its requests from the backdrop's fields and reports
    // arrival there, so the backdrop itself need not be moved.
    uIdNetLobby01::uLobbyModel globe(uIdNetLobby01::uLobbyModel::KindGlobe, 1, &backdrop);
    backdrop.mIsVisible = true;
    backdrop.mGlobePosPrev = -1;
    backdrop.mGlobePosNext = 2;
    backdrop.mIsGlobeMoveReq = true;
    // Half of a ten-update drift from level -1 to level 2, which puts the globe at -1 + 3 * 0.5 =
    // 0.5 on the curve.
    for (u32 i = 0; i < 5; ++i)
        globe.update();
    const ZeVector3 half = uIdNetLobby01::uLobbyModel::driftPosition(0.5f);
    EXPECT_NEAR(globe.getPos().x, half.x, 0.01f);
    EXPECT_NEAR(globe.getPos().z, half.z, 0.01f);
    for (u32 i = 0; i < 5; ++i)
        globe.update();
    EXPECT_NEAR(globe.getPos().x, 500.0f, 0.01f);
    EXPECT_NEAR(globe.getPos().z, -1200.0f, 0.01f);
    EXPECT_EQ(backdrop.mGlobePosPrev, 2) << "the drift arrived";
    EXPECT_FALSE(backdrop.mIsGlobeMoveReq);

    backdrop.mIsStageView = true;
    backdrop.mTargetStage = 7;
    u32 frames = 0;
    // The cap of 400 keeps the test from hanging if the globe never arrives.
    while (!backdrop.mIsArrived && frames < 400) {
        globe.update();
        ++frames;
    }
    EXPECT_TRUE(backdrop.mIsArrived) << "facing stage 7";
    const ZeQuaternion target = uIdNetLobby01::uLobbyModel::stageOrientation(7);
    // The absolute value is needed because a quaternion and its negative describe the same
    // rotation; for unit quaternions a result near 1 means they match.
    EXPECT_GT(std::fabs(dot(globe.mOrientation, target)), 0.99999f);
    EXPECT_EQ(globe.mFadeFactor, 0.3f) << "faded out once the fade timer ran out";

    backdrop.mIsStageView = false;
    for (u32 i = 0; i < 31; ++i)
        globe.update();
    EXPECT_FALSE(backdrop.mIsArrived);
    EXPECT_EQ(globe.mFadeFactor, 1.0f);
    EXPECT_EQ(globe.mOrientation.w, 1.0f) << "turned back to the rest orientation";
}

TEST(NetLobbyBackdrop, theGlobeAndTheCelebrationModelsCarryTheObjectClassBytes) {
    BackdropFixture fixture;
    RecordingBackdrop& backdrop = fixture.make();
    using Model = uIdNetLobby01::uLobbyModel;
    // Nothing is updated here, so the bytes must already be set by the constructor, and they are
    // the same for both kinds.
    for (const u8 kind : {Model::KindGlobe, Model::KindModel}) {
        const Model model(kind, 0, &backdrop);
        EXPECT_EQ(model.mGroup, cCharacterState::GroupObject) << int(kind);
        EXPECT_EQ(model.mId, 199) << int(kind);
        EXPECT_EQ(model.mType, 0) << int(kind);
        EXPECT_EQ(model.mKind, 0) << int(kind);
    }
}

TEST(NetLobbyBackdrop, stageAndPositionIndicesOutsideTheTablesIndexNothing) {
    BackdropFixture fixture;
    RecordingBackdrop& backdrop = fixture.make();
    uIdNetLobby01::uLobbyModel globe(uIdNetLobby01::uLobbyModel::KindGlobe, 7, &backdrop);
    backdrop.mIsVisible = true;
    backdrop.mGlobePosPrev = -7;
    backdrop.mGlobePosNext = 99;
    backdrop.mIsGlobeMoveReq = true;
    backdrop.mIsStageView = true;
    // For each of these stages, 0 and 1 included, the globe keeps its rest orientation and never
    // reports arrival. The sixty updates in total also give the drift time to finish before its
    // end position is checked.
    for (s32 stage : {22, 1000, -5, 1, 0}) {
        backdrop.mTargetStage = stage;
        for (u32 i = 0; i < 12; ++i)
            globe.update();
        EXPECT_FALSE(backdrop.mIsArrived) << "stage " << stage;
        EXPECT_EQ(globe.mOrientation.w, 1.0f);
    }
    EXPECT_NEAR(globe.getPos().z, -1200.0f, 0.01f) << "an index past 2 drifts to the last level";
}

TEST(NetLobbyBackdrop, aGlobeAndModelsWithoutTheirFilesEndOnTheirFirstFrameAndAreForgotten) {
    BackdropFixture fixture;
    // A sum of 300 asks for all three models, so the last slot is filled too.
    fixture.info().mGame.mNetResultCounter[0] = 300;
    RecordingBackdrop& backdrop = fixture.make();
    ASSERT_NE(backdrop.getGlobe(), nullptr);
    ASSERT_NE(backdrop.mpModel[2], nullptr);
    for (u32 i = 0; i < 3; ++i) {
        // The units move before the backdrop's move3(), so those that end on their first frame can
        // be noticed and their pointers cleared.
        sUnit::spInstance->move();
        backdrop.mIsVisible = true;
        backdrop.move3();
    }
    EXPECT_EQ(backdrop.getGlobe(), nullptr);
    for (const auto* model : backdrop.mpModel)
        EXPECT_EQ(model, nullptr);
    EXPECT_NE(backdrop.getCamera(), nullptr);
    EXPECT_EQ(sCamera::spInstance->getCamera(0), backdrop.getCamera()) << "the current camera";
    backdrop.mPlayerSum = 60;
    // Long enough for the first star, 30 frames into the wave, but not for the second, which comes
    // 32 frames later.
    fixture.frames(40);
    EXPECT_EQ(backdrop.updatesOf(6).size(), 1u) << "the stars go on from the globe's rest position";
}
