/*
 * Drives the damage, death and respawn routines of a mech and checks their motions, status bits,
 * effects and length in calls. A damage or death routine is called repeatedly and answers true
 * once it is done, with its step kept in mRno3; actRespawn keeps its step in mResetRno instead. No
 * game loop runs, so the tests write jump phases, motion ends and network answers themselves.
 * Shells, the defeat counter, the game mode and the network flags live in shared managers, so
 * helpers measure differences or empty the line.
 */
#include "GameShared.h"
#include "MechTestSupport.h"
#include "sInfoManager.h"
#include "sNetwork.h"
#include "uShellEffectA3.h"
#include "uShellModelAC.h"
#include "vdNet.h"

#include <cmath>

namespace {

using U = uCharacter;
using Motion = uModel::Motion;

/// A mech running the base's reactions, with a damage record whose hit came along `vector`; the record
/// is active unless `isActive` says otherwise.
std::unique_ptr<TestRigMech> struckMech(std::unique_ptr<TestRigMech> m, const ZeVector3& vector,
                                        bool isActive = true) {
    m->mRunsReactions = true;
    // The init comes before the two writes below, which go through the record pointer it is given
    // to set up.
    EXPECT_TRUE(m->mHit.init(m.get(), 1, true));
    m->mHit.mpDmgInfo->DmgVec = vector;
    m->mHit.mpDmgInfo->Flag = isActive;
    return m;
}

/// Calls `routine` until it answers done; the number of calls, at most `limit`.
u32 runUntilDone(const std::function<bool()>& routine, u32 limit = 500) {
    // The finishing call is counted. A result equal to the limit may also mean that the routine
    // never finished, so the limit must lie above the expected count.
    u32 calls = 0;
    while (calls < limit) {
        ++calls;
        if (routine())
            break;
    }
    return calls;
}

TEST_F(MechTest, FlinchMotionsAndWeightByHitSide) {
    struct Case {
        const char* name;
        ZeVector3 vector;
        u16 body;
        u16 side;
        f32 weight;
        const char* start;
    };
    // Positive z is the front and positive x the right. The weight is the angle from the
    // front-back axis divided by 90 degrees: front left is 45 degrees off and gives 0.5, the right
    // side is 90 off and gives 1.
    const Case cases[] = {
        {"straight behind", {0.0f, 0.0f, -1.0f}, 96, 99, 0.0f, "onFlinchStart1"},
        {"right side", {1.0f, 0.0f, 0.0f}, 96, 99, 1.0f, "onFlinchStart3"},
        {"front left", {-1.0f, 0.0f, 1.0f}, 97, 98, 0.5f, "onFlinchStart2"},
        {"front", {0.0f, 0.0f, 1.0f}, 97, 99, 0.0f, "onFlinchStart0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = struckMech(mech(), c.vector);
        m->mSpd = ZeVector3(3.0f, 0.0f, 0.0f);
        EXPECT_FALSE(m->dmgFlinch());
        EXPECT_EQ(m->getMotion(0).mMotionNo, c.body);
        EXPECT_EQ(m->getMotion(1).mMotionNo, c.side);
        EXPECT_FLOAT_EQ(m->getMotion(0).mBlend, 1.0f);
        EXPECT_NEAR(m->getMotion(1).mBlend, c.weight, 1e-5f);
        EXPECT_EQ(m->takeCalls(), c.start);
        EXPECT_TRUE(m->mStatus & uRigant::kStatusLocked);
        EXPECT_FLOAT_EQ(lengthSq(m->mSpd), 0.0f);
        // Without the end mark the flinch goes on; the next call, with the mark set, finishes it
        // and frees the lock.
        EXPECT_FALSE(m->dmgFlinch());
        m->getMotion(0).mState |= Motion::StateEndNear;
        EXPECT_TRUE(m->dmgFlinch());
        EXPECT_FALSE(m->mStatus & uRigant::kStatusLocked);
    }
    // An inactive record's vector is not read: the side is measured as without a record, toward the
    // world yaw 0, and not as the hit from straight behind that the vector names.
    auto inactive = struckMech(mech(), {0.0f, 0.0f, -1.0f}, false);
    auto bare = mech();
    // This mech gets no damage record at all, so it supplies the reference values for the inactive
    // one.
    bare->mRunsReactions = true;
    EXPECT_FALSE(inactive->dmgFlinch());
    EXPECT_FALSE(bare->dmgFlinch());
    EXPECT_EQ(inactive->getMotion(0).mMotionNo, bare->getMotion(0).mMotionNo);
    EXPECT_EQ(inactive->getMotion(1).mMotionNo, bare->getMotion(1).mMotionNo);
    EXPECT_FLOAT_EQ(inactive->getMotion(1).mBlend, bare->getMotion(1).mBlend);
    EXPECT_EQ(inactive->takeCalls(), bare->takeCalls());
    EXPECT_NE(inactive->getMotion(1).mBlend, 0.0f) << "the weight of a hit from behind";
}

/// Removes the units on the shell line; the number of blast shells among them.
u32 takeRigantReactionShells() {
    u32 shells = 0;
    // The top is fetched anew each round because the removal changes the line; an empty line gives
    // null and ends the loop.
    while (cUnit* unit = sUnit::spInstance->getLine(17).getTop()) {
        if (zeCast<uShellEffectA3>(unit))
            ++shells;
        // A unit is unlinked before it is deleted, so the line never points to freed memory. Units
        // of other types are deleted too but not counted.
        sUnit::spInstance->removeUnit(unit);
        delete unit;
    }
    return shells;
}

TEST_F(MechTest, HeavyHitOnTheGroundEndsWithItsMotion) {
    auto m = struckMech(mech(), {0.0f, 0.0f, 1.0f});
    // The jump phase picks the course of the reaction: on the ground a single motion plays and no
    // landing shock is made.
    m->mJump.mRno = cJump::PhaseGround;
    EXPECT_FALSE(m->dmgHeavy());
    EXPECT_EQ(m->getMotion(0).mMotionNo, 109);
    EXPECT_FALSE(m->dmgHeavy());
    m->getMotion(0).mState |= Motion::StateEndNear;
    EXPECT_TRUE(m->dmgHeavy());
    EXPECT_FALSE(m->mStatus & uRigant::kStatusLocked);
    EXPECT_EQ(takeRigantReactionShells(), 0u);
}

TEST_F(MechTest, HeavyHitOnARisingMechFallsAndLands) {
    auto m = struckMech(mech(), {0.0f, 0.0f, -1.0f});
    m->mJump.mRno = cJump::PhaseRise;
    EXPECT_FALSE(m->dmgHeavy());
    EXPECT_EQ(m->getMotion(0).mMotionNo, 108);  // from behind
    // Off the ground the end of the hit motion doesn't finish the reaction but leads to the
    // falling motion 30, which lasts until the phase is ground.
    m->getMotion(0).mState |= Motion::StateEndNear;
    EXPECT_FALSE(m->dmgHeavy());
    EXPECT_EQ(m->getMotion(0).mMotionNo, 30);  // falling
    EXPECT_FALSE(m->dmgHeavy());
    // The landing is simulated by setting the phase; the next call answers with motion 31 and one
    // blast shell.
    m->mJump.mRno = cJump::PhaseGround;
    EXPECT_FALSE(m->dmgHeavy());
    EXPECT_EQ(m->getMotion(0).mMotionNo, 31);
    EXPECT_EQ(takeRigantReactionShells(), 1u);  // the landing shock
    EXPECT_FALSE(m->dmgHeavy());
    m->getMotion(0).mState |= Motion::StateEndNear;
    EXPECT_TRUE(m->dmgHeavy());
}

TEST_F(MechTest, BlownAwayRisesFallsAndLands) {
    auto m = struckMech(mech(), {-1.0f, 0.0f, 1.0f});
    // Unlike the heavy hit, this reaction lifts a standing mech itself: it changes the phase from
    // ground to rise and marks it as falling.
    m->mJump.mRno = cJump::PhaseGround;
    EXPECT_FALSE(m->dmgBlownAway());
    EXPECT_EQ(m->mJump.mRno, u32(cJump::PhaseRise));
    EXPECT_TRUE(m->mUCharFlag0 & uRigant::kFlag0Falling);
    EXPECT_EQ(m->getMotion(0).mMotionNo, 134);
    EXPECT_EQ(m->getMotion(1).mMotionNo, 135);
    // The vector points 45 degrees to the front left, which gives half the weight, as in the
    // flinch.
    EXPECT_NEAR(m->getMotion(1).mBlend, 0.5f, 1e-5f);
    m->getMotion(0).mState |= Motion::StateEndNear;
    EXPECT_FALSE(m->dmgBlownAway());
    EXPECT_EQ(m->getMotion(0).mMotionNo, 30);
    m->mJump.mRno = cJump::PhaseGround;
    EXPECT_FALSE(m->dmgBlownAway());
    EXPECT_EQ(m->getMotion(0).mMotionNo, 31);
    EXPECT_EQ(takeRigantReactionShells(), 1u);
    m->getMotion(0).mState |= Motion::StateEndNear;
    EXPECT_TRUE(m->dmgBlownAway());
    EXPECT_FALSE(m->mStatus & uRigant::kStatusLocked);
}

TEST_F(MechTest, ReactionsWithoutMotionsWaitTheirFrames) {
    struct Case {
        const char* name;
        std::function<bool(TestRigMech&)> routine;
        u32 calls;  // the step-0 call included
        bool holds;
    };
    // Each count is the starting call plus the frames waited, so the flinch takes 1 + 30 = 31 and
    // the stun 1 + 90 = 91. The stun and the shock also hold the damage state, which must be
    // released at the end.
    const Case cases[] = {
        {"flinch", [](TestRigMech& m) { return m.dmgFlinch(); }, 31, false},
        {"long flinch", [](TestRigMech& m) { return m.dmgFlinchLong(); }, 46, false},
        {"lava", [](TestRigMech& m) { return m.dmgLava(); }, 31, false},
        {"directional flinch", [](TestRigMech& m) { return m.dmgFlinchDirectional(); }, 31, false},
        {"stun", [](TestRigMech& m) { return m.dmgStun(); }, 91, true},
        {"electric shock", [](TestRigMech& m) { return m.dmgElectric(); }, 61, true},
        {"landing pose", [](TestRigMech& m) { return m.dmgLanding(); }, 11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = struckMech(mech(), {1.0f, 0.0f, 0.0f});
        // Without damage motions there is no motion end to wait for, so the routines count frames
        // instead.
        m->mHasDamageMotions = false;
        m->mRno3 = 0;
        EXPECT_FALSE(c.routine(*m));
        EXPECT_EQ((m->mStatus & uRigant::kStatusDamageKeep) != 0, c.holds);
        // The 1 added is the call made two lines above, which started the reaction.
        EXPECT_EQ(runUntilDone([&] { return c.routine(*m); }) + 1, c.calls);
        EXPECT_FALSE(m->mStatus & (uRigant::kStatusLocked | uRigant::kStatusDamageKeep));
    }
}

TEST_F(MechTest, LandingPoseIsInvincibleEveryFrameAndEndsAtFrame10OfItsMotion) {
    auto m = mech();
    m->mHasFallMotion = true;
    u32 frames = 0;
    bool done = false;
    while (!done && frames < 20) {
        // Zeroed before each call, the last one included, so one call that didn't renew the timer
        // would be noticed.
        m->mMutekiTimer = 0.0f;
        done = m->dmgLanding();
        EXPECT_FLOAT_EQ(m->mMutekiTimer, 1.0f);
        // The frame is raised after the call, so call n sees frame n - 1 and the eleventh is the
        // first to see frame 10.
        m->getMotion(0).mFrame = f32(++frames);
    }
    EXPECT_EQ(frames, 11u);  // the call that sees frame 10
    EXPECT_EQ(m->getMotion(0).mMotionNo, 44);
}

TEST_F(MechTest, DirectionalFlinchMotionsByAngle) {
    struct Case {
        f32 a;
        u16 body;
        u16 side;
        f32 weight;
    };
    // The sign of the angle picks the side motion, 123 for negative and 126 for positive. The
    // weight is the distance from the front-back axis over 90 degrees: 22.5 gives 0.25, 135 is 45
    // from the back and gives 0.5, and 180 gives 0.
    const Case cases[] = {{-kPi / 4.0f, 122, 123, 0.5f},
                          {-3.0f * kPi / 4.0f, 124, 123, 0.5f},
                          {kPi / 8.0f, 125, 126, 0.25f},
                          {kPi, 127, 126, 0.0f}};
    for (const Case& c : cases) {
        auto m = mech();
        EXPECT_TRUE(m->startDirectionalFlinch(c.a));
        EXPECT_EQ(m->getMotion(0).mMotionNo, c.body) << c.a;
        EXPECT_EQ(m->getMotion(1).mMotionNo, c.side) << c.a;
        EXPECT_NEAR(m->getMotion(1).mBlend, c.weight, 1e-5f) << c.a;
    }
}

TEST_F(MechTest, LandingMotionStopsTheUpperLayersAndDeathMotionIs113) {
    auto m = mech();
    // Puts a marker motion on the layers above 0, so each of them can be seen to have been
    // stopped.
    for (u32 layer = 1; layer < uRigant::kMechLayerNum; ++layer)
        m->startMotionOnLayer(layer, 50, 0.0f, 0.0f, 1.0f, 0);
    // The qualified call reaches the base's routine; the test class has its own version, which
    // records the call.
    m->uRigant::playLandingMotion();
    EXPECT_EQ(m->getMotion(0).mMotionNo, m->getLandingMotion());
    for (u32 layer = 1; layer < uRigant::kMechLayerNum; ++layer)
        EXPECT_NE(m->getMotion(layer).mMotionNo, 50) << layer;
    m->startDeathMotion();
    EXPECT_EQ(m->getMotion(0).mMotionNo, 113);
    EXPECT_TRUE(m->getMotion(0).mAttr & 4u);
}

}  // namespace

namespace {

// Totals of one death as collected by runDeath. The step is the value of mRno3 after the last
// call, which shows where an unfinished death is resting.
struct DeathRun {
    u32 reports = 0;  // defeat reports
    u32 shells = 0;   // death-explosion shells
    u32 frames = 0;   // calls until done, or the limit
    bool done = false;
    u32 step = 0;
};

/// Runs `routine` (by default `dieStandard`) of `m` for at most `limit` calls.
DeathRun runDeath(TestRigMech& m, u32 limit, bool (uRigant::*routine)() = &uRigant::dieStandard) {
    DeathRun run;
    // The counter belongs to a shared manager and may not be zero here, so the difference is what
    // counts.
    const u32 before = sInfoManager::spInstance->mBossDefeatNum;
    while (run.frames < limit && !run.done) {
        ++run.frames;
        run.done = (m.*routine)();
        m.getMotion(0).mState |= Motion::StateEndNear;  // the death motion ends at once
        // Collected after each call, so no shell is left on the line for the next run.
        run.shells += takeRigantReactionShells();
    }
    run.reports = sInfoManager::spInstance->mBossDefeatNum - before;
    run.step = m.mRno3;
    return run;
}

TEST_F(MechTest, StandardDeathWaitsExplodesReportsAndEnds) {
    auto m = mech(0x00);
    m->mRunsReactions = true;
    m->mStatus |= uRigant::kStatusReportDefeat;
    const DeathRun run = runDeath(*m, 200);
    EXPECT_TRUE(run.done);
    // The sum is 78 calls. The explosion and the defeat report happen once each on the way,
    // although the routine is called all the time.
    EXPECT_EQ(run.frames, 1u + 1u + 45u + 30u + 1u);  // start, motion end, delay, wait, done
    EXPECT_EQ(run.shells, 1u);
    EXPECT_EQ(run.reports, 1u);
    EXPECT_EQ(m->takeCalls(), "");  // the handler finishes the death

    auto quiet = mech(0x00);  // without the report bit nothing is reported
    quiet->mRunsReactions = true;
    EXPECT_EQ(runDeath(*quiet, 200).reports, 0u);
}

TEST_F(MechTest, BossDeathsReportAndNeverEndByThemselves) {
    struct Case {
        const char* name;
        u8 id;
        u32 shells;
    };
    // A limit of 300 is far beyond the 78 calls of a standard death, so resting in step 5 is a
    // real stop and not a slow end.
    const Case cases[] = {{"0x41", 0x41, 1}, {"0x40 outside the trial battle", 0x40, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = mech(c.id);
        m->mRunsReactions = true;
        m->mStatus |= uRigant::kStatusReportDefeat;
        const DeathRun run = runDeath(*m, 300);
        EXPECT_FALSE(run.done);
        EXPECT_EQ(run.step, 5u);
        EXPECT_EQ(run.shells, c.shells);
        EXPECT_EQ(run.reports, 1u);
    }
}

TEST_F(MechTest, TrialBattleDeathOfflineFinishesAtOnce) {
    // The mode stays set for both mechs of this test.
    sAreaManager::getInstance()->mGameMode = 2;
    auto m = mech(0x00);
    m->mRunsReactions = true;
    // The limit of 77 is one call short of the usual finish. The routine has not answered done by
    // then, but end() has already been called.
    const DeathRun run = runDeath(*m, 1u + 1u + 45u + 30u);
    EXPECT_FALSE(run.done);
    EXPECT_EQ(m->takeCalls(), "end");
    EXPECT_TRUE(m->mIsBreakReq);

    auto boss = mech(0x40);  // in the trial battle the boss 0x40 waits for its explosion too
    boss->mRunsReactions = true;
    boss->mStatus |= uRigant::kStatusReportDefeat;
    const DeathRun bossRun = runDeath(*boss, 1u + 1u + 45u + 30u);
    EXPECT_EQ(bossRun.shells, 1u);
    // The boss's death also marks the trial battle as won, on top of its single explosion.
    EXPECT_EQ(sInfoManager::spInstance->mGame.mTrialWork.mIsBattleCleared, 1u);
    EXPECT_EQ(boss->takeCalls(), "end");
}

TEST_F(MechTest, FallDownDeathMotionBySideAndModel) {
    struct Case {
        const char* name;
        u8 id;
        bool record;
        bool isActive;
        ZeVector3 vector;
        u16 motion;
    };
    // Motion 128 is the default: it serves the left side, a missing record and an inactive one,
    // whose vector is ignored. A hit from the right gives 129, or 130 on model 0x30.
    const Case cases[] = {{"hit from the left", 0x00, true, true, {-1.0f, 0.0f, 0.0f}, 128},
                          {"hit from the right", 0x00, true, true, {1.0f, 0.0f, 0.0f}, 129},
                          {"no record", 0x00, false, false, {}, 128},
                          {"an inactive record from the right", 0x00, true, false, {1.0f, 0.0f, 0.0f}, 128},
                          {"cannon model from the right", 0x30, true, true, {1.0f, 0.0f, 0.0f}, 130}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = c.record ? struckMech(mech(c.id), c.vector, c.isActive) : mech(c.id);
        // Set here as well because a mech without a record doesn't pass through struckMech.
        m->mRunsReactions = true;
        EXPECT_FALSE(m->dieFallDown());
        EXPECT_EQ(m->getMotion(0).mMotionNo, c.motion);
        EXPECT_FLOAT_EQ(m->getMotion(0).mSpeed, 0.5f);
        EXPECT_FLOAT_EQ(m->mBaseMotSpd, 0.5f);
    }
    auto m = mech();
    m->mRunsReactions = true;
    m->mStatus |= uRigant::kStatusReportDefeat;
    const DeathRun run = runDeath(*m, 200, &uRigant::dieFallDown);
    EXPECT_TRUE(run.done);
    // The sum is 33 calls. The explosion comes with the motion's end, so the 45 frames of delay in
    // the standard death are missing.
    EXPECT_EQ(run.frames, 1u + 1u + 30u + 1u);  // start, motion end with the explosion, wait, done
    EXPECT_EQ(run.shells, 1u);
    EXPECT_EQ(run.reports, 1u);
}

TEST_F(MechTest, AirborneDeathFallsWaitsExplodesAndReports) {
    auto m = mech();
    m->mStatus |= uRigant::kStatusReportDefeat;
    m->mJump.mRno = cJump::PhaseRise;
    // A leftover time that the first call must clear when it turns the rise into a fall.
    m->mJump.mFallContinueTimer = 12.0f;
    EXPECT_FALSE(m->dieAirborne());
    EXPECT_EQ(m->mJump.mRno, u32(cJump::PhaseFall));
    EXPECT_FLOAT_EQ(m->mJump.mFallContinueTimer, 0.0f);
    EXPECT_EQ(m->getMotion(0).mMotionNo, 113);
    // Back to the first step, so the run below counts the starting call again and comes to the
    // same 78 as the standard death.
    m->mRno3 = 0;
    const DeathRun run = runDeath(*m, 200, &uRigant::dieAirborne);
    EXPECT_TRUE(run.done);
    EXPECT_EQ(run.frames, 1u + 1u + 45u + 30u + 1u);
    EXPECT_EQ(run.shells, 1u);
    EXPECT_EQ(run.reports, 1u);

    // A mech already on the ground must keep its phase and not be sent into a fall.
    auto grounded = mech();
    grounded->mJump.mRno = cJump::PhaseGround;
    grounded->dieAirborne();
    EXPECT_EQ(grounded->mJump.mRno, u32(cJump::PhaseGround));
}

}  // namespace

namespace {

/// Calls `actRespawn` until its step is `step`; the number of calls, at most `limit`.
u32 respawnUntil(TestRigMech& m, u8 step, u32 limit = 2000) {
    // Returns 0 if the step is already reached. As with the other helper, a result equal to the
    // limit may mean that it never was.
    u32 calls = 0;
    while (m.mResetRno != step && calls < limit) {
        m.actRespawn();
        ++calls;
    }
    return calls;
}

TEST_F(MechTest, OfflineRespawnFadesOutHidesAndEnds) {
    auto m = mech();
    auto weapon = mech();
    m->mRunsReactions = true;
    m->mpWp[2] = weapon.get();
    m->mStatus |= uRigant::kStatusBoardable;
    m->actRespawn();
    // One call takes 0.02 off the transparency, so fading from 1 to 0 needs 50 calls. The weapon
    // in slot 2 fades along with the mech.
    EXPECT_NEAR(m->mTransparency, 0.98f, 1e-5f);
    EXPECT_NEAR(weapon->mTransparency, 0.98f, 1e-5f);
    // The 1 added is the call above, which already did the first part of the fade.
    EXPECT_EQ(respawnUntil(*m, 2) + 1, 50u);
    EXPECT_FLOAT_EQ(weapon->mTransparency, 0.0f);
    // Empties the record of the fading calls, so the next check sees a single call.
    m->takeCalls();
    m->actRespawn();
    EXPECT_FALSE(m->getAttr() & U::AttrTrans);
    EXPECT_TRUE(m->mHit.mSleep && m->mScrAdj.mSleep && m->mObjAdj.mSleep);
    EXPECT_FALSE(m->isBoardable());
    EXPECT_EQ(m->takeCalls(), "actRespawn");
    m->actRespawn();
    EXPECT_EQ(m->takeCalls(), "actRespawn end");
    // The weapon was declared after the mech and is destroyed first, so the slot is cleared to
    // leave no pointer to it.
    m->mpWp[2] = nullptr;
}

TEST_F(MechTest, OnlineRespawnOnTheHostMovesTheMechAfterTheSameWaitDeadOrNot) {
    sNetwork::spInstance->mNetFlags = sNetwork::NetFlagOnline;
    for (const bool dead : {false, true}) {
        SCOPED_TRACE(dead ? "already dead" : "alive");
        auto m = mech();
        m->mRunsReactions = true;
        m->setPos(ZeVector3(5.0f, 0.0f, 5.0f));
        if (dead)
            m->mUCharFlag0 |= U::Flag0LifeOut;
        u32 calls = respawnUntil(*m, 3);
        // A living mech fades out first and needs 51 calls to reach the wait; a dead one skips the
        // fade and is there after 2.
        EXPECT_EQ(calls, dead ? 2u : 51u);
        EXPECT_TRUE(m->mStatus & (1u << 27));           // waiting for the respawn
        m->mResetPos = ZeVector3(100.0f, 0.0f, 50.0f);  // the position no stage data changes
        calls += respawnUntil(*m, 5);
        // Both ways add up to the same total: 51 + 301 for the living mech and 2 + 350 for the
        // dead one.
        EXPECT_EQ(calls, 352u);  // a fade time the dead mech did not use is added to its wait
        EXPECT_FALSE(m->mStatus & (1u << 27));
        EXPECT_FLOAT_EQ(m->getPos().x, 100.0f);
        EXPECT_FLOAT_EQ(m->getPos().z, 50.0f);
        // The reset position is used up by the move and returns to zero.
        EXPECT_FLOAT_EQ(lengthSq(m->mResetPos), 0.0f);
        EXPECT_EQ(m->getMotion(0).mMotionNo, 40);  // the ride wait
        // Step 0 comes again after the fade in, which takes 50 calls like the fade out.
        EXPECT_EQ(respawnUntil(*m, 0), 50u);
        EXPECT_FLOAT_EQ(m->mTransparency, 1.0f);
        EXPECT_TRUE(m->isBoardable());
        EXPECT_EQ(m->mRno1, 5);
    }
    sNetwork::spInstance->mNetFlags = 0;
}

TEST_F(MechTest, OnlineRespawnOnAnotherMachineWaitsForTheHostOrItsTimeout) {
    sNetwork::spInstance->mNetFlags = sNetwork::NetFlagOnline;
    // Two members with this machine at index 0 and the host at 1, so the mech has to wait for
    // someone else's decision.
    vdNet::current().mMemberCount = 2;
    vdNet::current().mMyIndex = 0;
    vdNet::current().mHostIndex = 1;
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "host answers" : "no answer");
        auto m = mech();
        m->mRunsReactions = true;
        respawnUntil(*m, 3);
        m->mResetPos = ZeVector3(70.0f, 0.0f, 0.0f);
        // Ten calls without an answer must leave the step alone; they are included in the counts
        // below.
        for (u32 i = 0; i < 10; ++i)
            m->actRespawn();
        EXPECT_EQ(m->mResetRno, 3);
        u32 calls = 10;
        if (answered) {
            // Plays the host's answer. The next call consumes the flag and moves on, so the total
            // is 10 + 1 = 11, while without an answer it takes 900 calls.
            m->mUCharFlag1 |= U::Flag1ReturnToReset;
            m->actRespawn();
            ++calls;
            EXPECT_FALSE(m->mUCharFlag1 & U::Flag1ReturnToReset);
        } else {
            calls += respawnUntil(*m, 4);
        }
        EXPECT_EQ(m->mResetRno, 4);
        EXPECT_EQ(calls, answered ? 11u : 900u);
        respawnUntil(*m, 5);
        EXPECT_FLOAT_EQ(m->getPos().x, 70.0f);
    }
    // Restores the shared session and network state, which would otherwise make later tests run as
    // a guest.
    vdNet::current().mMemberCount = 0;
    vdNet::current().mMyIndex = -1;
    vdNet::current().mHostIndex = 0;
    sNetwork::spInstance->mNetFlags = 0;
}

TEST_F(MechTest, OnlineRespawnOfTheFixedCannonsEndsWithoutWaiting) {
    sNetwork::spInstance->mNetFlags = sNetwork::NetFlagOnline;
    auto m = mech(0xE0);
    m->mRunsReactions = true;
    // Requests and status bits are set beforehand so that their clearing can be seen.
    m->mShotReq = m->mChargeReq = m->mReloadReq = 3;
    m->mStatus |= uRigant::kStatusBoardable | uRigant::kStatusArmShoot;
    respawnUntil(*m, 2);
    m->actRespawn();
    // Step 6 follows the hiding directly, without the wait of step 3 that other models go through
    // online.
    EXPECT_EQ(m->mResetRno, 6);
    // Or-ing the three requests checks them together: the result is 0 only if each of them is.
    EXPECT_EQ(m->mShotReq | m->mChargeReq | m->mReloadReq, 0);
    EXPECT_FALSE(m->mStatus & (uRigant::kStatusBoardable | uRigant::kStatusArmShoot));
    sNetwork::spInstance->mNetFlags = 0;
}

}  // namespace

namespace {

TEST_F(MechTest, AbyssDeathWaitsThirtyFramesThenLeavesTheMechGrounded) {
    // Both abyss types must give the same result, down to the number of calls.
    for (const s32 abyss : {0, 255}) {
        SCOPED_TRACE(abyss);
        auto m = mech();
        m->mRunsReactions = true;
        m->mAbyssType = abyss;
        // The values from here to the hidden state are the opposite of what is expected
        // afterwards, so each check shows a change made by the routine.
        m->mIsEjectSuccess = true;
        m->mStatus |= uRigant::kStatusReportDefeat;
        m->mUCharFlag0 |= uRigant::kFlag0Falling;
        m->mJump.mRno = cJump::PhaseFall;
        m->setTrans(false);
        const DeathRun run = runDeath(*m, 100, &uRigant::dieAbyss);
        EXPECT_TRUE(run.done);
        // The 30 frames of waiting and one more call. The motion ends forced by runDeath must not
        // shorten the wait.
        EXPECT_EQ(run.frames, 31u);
        EXPECT_EQ(run.reports, 1u);
        EXPECT_FALSE(m->mIsEjectSuccess);
        EXPECT_FLOAT_EQ(m->mScrAdj.mRadius, 10.0f);  // offline
        EXPECT_TRUE(m->getAttr() & U::AttrTrans);
        EXPECT_FALSE(m->mStatus & uRigant::kStatusLocked);
        EXPECT_FALSE(m->mUCharFlag0 & uRigant::kFlag0Falling);
        EXPECT_EQ(m->mJump.mRno, u32(cJump::PhaseGround));
    }
}

}  // namespace

namespace {

TEST_F(MechTest, CapturedMechWaitsForTheAdhesionToEnd) {
    auto m = mech();
    m->mUCharFlag0 |= U::Flag0Adhesion;
    m->mSpd = {2.0f, 0.0f, 0.0f};
    EXPECT_FALSE(m->dmgCaptured());
    EXPECT_TRUE(m->mStatus & uRigant::kStatusLocked);
    EXPECT_EQ(m->getMotion(0).mMotionNo, 0);
    EXPECT_FLOAT_EQ(lengthSq(m->mSpd), 0.0f);
    // The first call creates a shell that refers to the captured mech. The cast gives null for
    // another type or an empty line, and the assert then stops the test before the pointer is
    // used.
    auto* shell = zeCast<uShellModelAC>(sUnit::spInstance->getLine(uShellModelAC::kLine).getTop());
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->mpOyaChar, m.get());
    // Taken off its line before it is deleted, so the unit manager keeps no pointer to it.
    sUnit::spInstance->removeUnit(shell);
    delete shell;
    // Set by hand to show that the release clears it together with the lock.
    m->mStatus |= uRigant::kStatusDamageKeep;
    // The capture has no time limit within these calls; clearing the adhesion flag is what ends
    // it, on the very next call.
    for (u32 i = 0; i < 5; ++i)
        EXPECT_FALSE(m->dmgCaptured());
    m->mUCharFlag0 &= ~U::Flag0Adhesion;
    EXPECT_TRUE(m->dmgCaptured());
    EXPECT_FALSE(m->mStatus & (uRigant::kStatusLocked | uRigant::kStatusDamageKeep));
}

}  // namespace
