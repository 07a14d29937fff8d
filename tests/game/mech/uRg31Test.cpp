/*
 * Checks two related eight-part mechs and their 0x81 and 0x82 variants, from their records and
 * files to their battle starts, with most weight on the patrol of uRg32. A patrol runs in steps:
 * actPatrol with mRno3 at 0 loads the point that mPatrolCnt selects on route mPatrolKind, with
 * mRno3 at 1 it tests for arrival, and nextPatrolPoint moves the count on until the end marker.
 * The tests enter these steps directly by setting the routine numbers, and a think object's
 * commands restore the senses or move to the next point.
 */
#include "uRg31.h"
#include "MechTestSupport.h"
#include "ZeProperty.h"
#include "aVelderGame.h"
#include "cHitParam.h"
#include "cThinkEmRg31.h"
#include "uRg32.h"

#include <cmath>
#include <cstring>

namespace {

using U = uCharacter;

TEST_F(MechTest, EightPartVariantsByIdWithTheirFilesRecordsAndPages) {
    struct Case {
        MechRecordRow row;
        f32 life;
        s32 part0;
        s32 part3;
    };
    const Case cases[] = {{{uRg31::kClassId, 0x31, uRg31::files(), 18, "Rg31 Param"}, 5000.0f, 1500, 900},
                          {{uRg81::kClassId, 0x81, uRg81::files(), 26, "uRg81 Param"}, 5000.0f, 1500, 900},
                          {{uRg32::kClassId, 0x32, uRg32::files(), 19, "Rg32 Param"}, 7000.0f, 3000, 1800},
                          {{uRg82::kClassId, 0x82, uRg82::files(), 28, "uRg82 Param"}, 7000.0f, 3000, 1800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.row.model));
        std::unique_ptr<uCharacter> unit;
        // The four ids are read through uRg04, so the expectations written as constants below hold
        // for each variant, while life and part life come from the row.
        uRg04* mech = nullptr;
        ASSERT_NO_FATAL_FAILURE(makeRecordMech(c.row, unit, mech));
        EXPECT_TRUE(hasEntry(*mech, c.row.page));
        EXPECT_FLOAT_EQ(mech->mLifeMax, c.life);
        EXPECT_EQ(mech->getPartsLifeMax(0), c.part0);
        EXPECT_EQ(mech->getPartsLifeMax(3), c.part3);
        EXPECT_EQ(mech->getPartsLifeMax(7), 400);
        EXPECT_EQ(mech->getWeaponJoint(4), -1);
        EXPECT_EQ(mech->mpAttackTable[0].Point, 300);
    }
    EXPECT_STREQ(uRg31::files().mpArchive, "rg04");
    EXPECT_EQ(uRg32::files().mpArchive, nullptr);
    EXPECT_STREQ(uRg31::files().mpMotion, "motion\\rg\\rg31\\rg31_mot");
    EXPECT_STREQ(uRg82::files().mpModel, "model\\rg\\rg82\\rg82");
    EXPECT_EQ(uRg31().mTurnSpeed, 30);
    EXPECT_EQ(uRg31().getShockEffectId(), 18u);
    EXPECT_EQ(uRg32().getShockEffectId(), 256u);
    EXPECT_EQ(uRg32().getSplashEffectId8(), 0x05000184u);
    EXPECT_EQ(uRg82().getSplashEffectId8(), 0x050001B4u);
    uRg32 patrol;
    EXPECT_TRUE(hasEntry(patrol, "mPatrolKind"));
    EXPECT_TRUE(hasEntry(patrol, "mPatrolCnt"));
    EXPECT_TRUE(nearVec(patrol.mPatrolPos, ZeVector3(), 0.0f)) << "zero before a route point";
}

TEST_F(MechTest, ToughMechKeepsItsHeadingWhileWaitingAsAnEnemy) {
    for (const u8 control : {u8(U::ControlEnemy), u8(U::ControlPlayer)}) {
        SCOPED_TRACE(int(control));
        uRg31 mech;
        mech.mControlStatus = control;
        mech.mTurnSpeed = 64;
        mech.mTargetPos = ZeVector3(1000.0f, 0.0f, 0.0f);
        // The target lies to the side of the heading, so a mech that is free to turn must end with
        // another angle within five calls.
        const s32 before = mech.getDirAngle();
        mech.mRno3 = 0;
        for (u32 i = 0; i < 5; ++i)
            mech.actWait();
        // One comparison covers both sides: the enemy must keep its angle and the player's mech
        // must have changed it.
        EXPECT_EQ(mech.getDirAngle() == before, control == U::ControlEnemy);
    }
}

TEST_F(MechTest, ToughMechStageAndTrialBattleStarts) {
    struct Case {
        u8 control;
        u32 stage;
        s32 gameMode;
        s32 detection;
        s16 turn;
    };
    // Each row differs from a neighbour in one input: the stage alone raises the enemy's detection
    // from 6000 to 50000, and game mode 2 alone doubles the player's turn from 128 to 256.
    const Case cases[] = {{U::ControlEnemy, 0x123, 0, 50000, 16},
                          {U::ControlEnemy, 0x124, 0, 6000, 16},
                          {U::ControlPlayer, 0x123, 2, 6000, 256},
                          {U::ControlPlayer, 0x123, 0, 6000, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.control) << " stage " << c.stage << " mode " << c.gameMode);
        // The stage sits above the low byte, so 0x123 is stored as 0x12300. This and the game mode
        // are shared state and are therefore written on every pass, before init reads them.
        aVelderGame::mMissionStageNo = c.stage << 8;
        sAreaManager::getInstance()->mGameMode = c.gameMode;
        Unbound<uRg31> mech;
        mech.mKind = 3;
        mech.mControlStatus = c.control;
        mech.init();
        EXPECT_EQ(mech.mCharParam.mDetectionRange, c.detection);
        EXPECT_EQ(mech.mTurnSpeed, c.turn);
    }
    // The timed run holds the routine for 120 frames.
    uRg31 runner;
    runner.mRno0 = U::RoutineUpdate;
    runner.mRno2 = 23;
    runner.mRno3 = 0;
    runner.dispatchAction();
    EXPECT_NE(runner.mStatus & uRigant::kStatusLocked, 0u);
    EXPECT_EQ(runner.mActionCategory, 9);
    // Starts at 1 because the call above was already the first frame; 119 more make 120, and the
    // last one releases the lock.
    for (u32 i = 1; i < 120; ++i)
        runner.dispatchAction();
    EXPECT_EQ(runner.mStatus & uRigant::kStatusLocked, 0u);
}

TEST_F(MechTest, PatrolMechArrivesWithinItsRangeAndEndsItsRoute) {
    // The mech stands at the origin, so z is the distance. The range includes its edge: 119 and
    // 120 arrive, 121 does not.
    for (const f32 distance : {119.0f, 120.0f, 121.0f}) {
        SCOPED_TRACE(distance);
        uRg32 mech;
        mech.mPatrolPos = ZeVector3(0.0f, 0.0f, distance);
        // Step 1 goes past the loading of a route point, which would overwrite the position set by
        // hand.
        mech.mRno3 = 1;
        mech.actPatrol();
        EXPECT_EQ(mech.mIsPatrolArrived, distance <= 120.0f);
    }
    // Route 5 holds three points: the third call meets the end marker, later ones change nothing.
    uRg32 mech;
    mech.mPatrolKind = 5;
    mech.mRno3 = 0;
    mech.actPatrol();
    EXPECT_TRUE(nearVec(mech.mPatrolPos, ZeVector3(-13073.0f, -13398.0f, 146375.0f), 0.0f));
    // The first two calls move to points 1 and 2. The third raises the count to 3 and sets the end
    // flag, and further calls leave both alone.
    const bool ends[] = {false, false, true, true, true};
    const u8 counts[] = {1, 2, 3, 3, 3};
    for (u32 i = 0; i < 5; ++i) {
        mech.nextPatrolPoint();
        EXPECT_EQ(mech.mIsPatrolEnd, ends[i]) << "call " << i + 1;
        EXPECT_EQ(mech.mPatrolCnt, counts[i]) << "call " << i + 1;
    }
    mech.mRno3 = 0;
    mech.actPatrol();
    // The position is still that of the first point, which also shows that nextPatrolPoint changes
    // only the count; loading is left to actPatrol.
    EXPECT_TRUE(nearVec(mech.mPatrolPos, ZeVector3(-13073.0f, -13398.0f, 146375.0f), 0.0f))
        << "no point is read at the end marker";
    // Route 0 and numbers past the table take no point.
    for (const u8 kind : {u8(0), u8(6), u8(200)}) {
        uRg32 none;
        none.mPatrolKind = kind;
        none.nextPatrolPoint();
        EXPECT_EQ(none.mPatrolCnt, 0) << int(kind);
        EXPECT_FALSE(none.mIsPatrolEnd) << int(kind);
    }
}

TEST_F(MechTest, PatrolMechRouteFromItsUserWordAndItsSenses) {
    struct Case {
        u32 word;
        u8 kind;
        u8 route;
        s32 view;
        s32 detection;
    };
    // User word 5 picks the route, and 6, the first number past the table, falls back to route 0.
    // Kind 5 is what narrows the senses, to 1000 and 500; the other kinds here keep 6000 and 4000.
    const Case cases[] = {{3, 0, 3, 6000, 4000}, {6, 0, 0, 6000, 4000}, {5, 5, 5, 1000, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "word " << c.word << " kind " << int(c.kind));
        Unbound<uRg32> mech;
        mech.setUserWork(5, c.word);
        mech.mKind = c.kind;
        mech.mControlStatus = U::ControlEnemy;
        mech.init();
        EXPECT_EQ(mech.mPatrolKind, c.route);
        EXPECT_EQ(mech.mCharParam.mViewRange, c.view);
        EXPECT_EQ(mech.mCharParam.mDetectionRange, c.detection);
    }
    // The think's first command 1 restores the record's senses; a second one changes nothing.
    Unbound<uRg32> mech;
    mech.mKind = 5;
    mech.mControlStatus = U::ControlEnemy;
    mech.init();
    cThinkEmRg32 think;
    think.execCommand(&mech, 1, 0);
    EXPECT_TRUE(mech.mIsSenseRestored);
    EXPECT_EQ(mech.mCharParam.mViewRange, 6000);
    EXPECT_EQ(mech.mCharParam.mViewAngle, 1024);
    EXPECT_EQ(mech.mCharParam.mDetectionRange, 4000);
    EXPECT_EQ(mech.mCharParam.mHearingRange, 5000);
    // A marker value: if the second command restored the senses again, this would return to 6000.
    mech.mCharParam.mViewRange = 10;
    think.execCommand(&mech, 1, 0);
    EXPECT_EQ(mech.mCharParam.mViewRange, 10);
    // Route 0 takes no points, so a real route is needed before command 0 can move the count from
    // 0 to 1.
    mech.mPatrolKind = 1;
    think.execCommand(&mech, 0, 0);
    EXPECT_EQ(mech.mPatrolCnt, 1);
}

TEST_F(MechTest, PatrolMechFrontPartLooksAndItsPilot) {
    uRg32 mech;
    EXPECT_TRUE(shows(mech, {0, 36, 45, 46, 47}, true));
    EXPECT_TRUE(shows(mech, {37, 44, 48, 49, 50}, false));
    // Part 0 starts with 3000 life. After 1400 damage 1600 is left, above the half of 1500, so the
    // look stays; another 200 leaves 1400 and swaps the two sets of parts.
    mech.damagePartHook(4, 1400, 0, 0);
    EXPECT_TRUE(shows(mech, {0, 36, 45, 46, 47}, true)) << "above half";
    mech.damagePartHook(4, 200, 0, 0);
    EXPECT_TRUE(shows(mech, {0, 36, 45, 46, 47}, false));
    EXPECT_TRUE(shows(mech, {37, 44, 48, 49, 50}, true));
    // The core holds while the front part does.
    EXPECT_TRUE(mech.damagePartHook(17, 100, 0, 0));
    EXPECT_EQ(mech.getPartsLife(7), 400);
    mech.mIsPartsBreakReq[0] = true;
    mech.breakParts();
    EXPECT_TRUE(shows(mech, {0, 36, 37, 44, 45, 46, 47, 48, 49, 50}, false)) << "state 2 hides both";
    // The patrol mech's pilot keeps its pose while walking; the online one follows the walk.
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online);
        // Held by the base type so that one body serves both; only the overridden behaviour
        // separates the two results.
        std::unique_ptr<uRg32> walker(online ? new uRg82 : new uRg32);
        uRg32 pilot;
        pilot.getMotion(0).mMotionNo = 2048;
        walker->mRno0 = U::RoutineUpdate;
        walker->mRno1 = 0;
        walker->mRno2 = 1;
        walker->getMotion(0).mMotionNo = 17;
        walker->syncPilotMotion(&pilot);
        EXPECT_EQ(pilot.getMotion(0).mMotionNo, online ? 2054 : 2048);
    }
}

TEST_F(MechTest, PatrolMechBadRouteNumbersStayInsideTheMech) {
    struct Case {
        u8 kind;
        u8 count;
    };
    // The rows cover a route past the table, a count far beyond a route's end, and 255, the
    // largest u8, where one more step would wrap to 0 and restart the route. Neither loading nor
    // advancing may change anything.
    for (const Case& c : {Case{9, 0}, Case{4, 40}, Case{5, 255}}) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " at " << int(c.count));
        uRg32 mech;
        mech.mPatrolKind = c.kind;
        mech.mPatrolCnt = c.count;
        mech.mRno3 = 0;
        mech.actPatrol();
        mech.nextPatrolPoint();
        EXPECT_TRUE(nearVec(mech.mPatrolPos, ZeVector3(), 0.0f));
        EXPECT_EQ(mech.mPatrolCnt, c.count);
    }
}

}  // namespace
