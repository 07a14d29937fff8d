/*
 * Runs the main object through frames of chosen length and checks how it divides time into steps,
 * what each step does to its units, and when the limit break, slow motion, benchmark and quit
 * paths apply. Lengths passed to frame() are in frames of 1/29.9699 second, so 1.0 is a normal
 * frame and 2.5 a slow one. Most tests build a FrameFixture, which runs one warm-up frame, then
 * set flags or counters directly on the main object and call frame(). Values are copied out while
 * the main object lives and compared once it has been deleted, so a reading taken after that point
 * would have nothing to read.
 */
#include "VelderTestMain.h"
#include "ZeGeometry.h"
#include "sCamera.h"
#include "sCollision.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "uVelderCamera.h"

#include <gtest/gtest.h>

#include <cmath>

// While the heaps are installed the test framework must not allocate (its blocks would outlive the
// heaps), so each test takes its readings into plain locals and checks them after the main object goes.

ZE_CLASS_DEFINE(RecordingUnit, cUnit, Unit)

namespace {

/// A unit that asks the collision system for contacts of a sphere in every move and counts, per
/// move, the end-of-step events that follow.
class ContactUnit : public RecordingUnit {
    ZE_CLASS(ContactUnit, RecordingUnit)
public:
    // Bounds mEnds: moves past the eighth still ask for contacts and count in mMoves, but have no
    // slot to record into.
    static constexpr u32 kStepMax = 8;

    // The radius is set here, before the unit can move, because each move hands the collision
    // system a node that points at this sphere.
    ContactUnit() { mSphere.mSphere.r = 1.0f; }
    void move() override {
        // The slot is cleared before mMoves goes up, and the callback writes to slot mMoves - 1,
        // so the events land on the move that asked for them. In the first move mMoves is 0: slot
        // 0 is cleared, mMoves becomes 1, and an end event after it raises slot 0.
        sCollision& collision = *sCollision::spInstance;
        collision.addContact(collision.getThreadWork(), &mNode, 1, this, &ContactUnit::onContact, 0);
        if (mMoves < kStepMax)
            mEnds[mMoves] = 0;
        ++mMoves;
    }

    ZeGeomSphere mSphere;
    sCollision::Node mNode{&mSphere};
    u32 mEnds[kStepMax] = {};

private:
    // Static because it is handed over as a plain function; the unit comes back through the object
    // pointer given to addContact. Other events are ignored. The range check covers both ends:
    // with mMoves at 0 the index would wrap, and above kStepMax it would pass the array.
    static void onContact(void* object, u32 event, sCollision::Node*, sCollision::Node*, ZeContact*, u32) {
        auto& unit = *static_cast<ContactUnit*>(object);
        if (event == sCollision::EventEnd && unit.mMoves > 0 && unit.mMoves <= kStepMax)
            ++unit.mEnds[unit.mMoves - 1];
    }
};

ZE_CLASS_DEFINE(ContactUnit, RecordingUnit, Unit)

constexpr u32 kTestLine = 3;

/// A main object with one alive recording unit on a line that runs on the calling thread.
struct FrameFixture {
    // Members are initialised in this order, so the main object stands before the unit is made and
    // before the constructor body reaches through sUnit::spInstance.
    VelderTestMain* mpMain = new VelderTestMain;
    RecordingUnit* mpUnit = new RecordingUnit;

    FrameFixture() {
        // With the line kept off other threads, tests can read the unit's counters straight after
        // frame() without any locking.
        sUnit::spInstance->getLine(kTestLine).setParallel(false);
        sUnit::spInstance->addUnit(kTestLine, mpUnit);
        mpUnit->setState(cUnit::StateAlive);
        // The first frame starts the clock.
        mpMain->frame(1.0);
        // The warm-up frame has already moved the unit, so the count goes back to zero and a test
        // sees only its own moves.
        mpUnit->mMoves = 0;
    }
    // Only the main object is deleted here; the unit was handed to the unit system by addUnit.
    // Anything a test wants from either must be read before the fixture leaves its scope.
    ~FrameFixture() { delete mpMain; }
};

}  // namespace

// Plants a remainder, runs one normal frame and compares the steps taken with the whole frames in
// that remainder. The system timer and the turbo count must both agree with the number of unit
// moves.
TEST(VelderMainFrame, turboRunsTheWholeFramesOfTheRemainderAtMostThreeAndKeepsTheRest) {
    struct Case {
        f32 remain;
        u32 moves;
        f32 kept;  // the remainder after the step count, before the steps add their deltas
    };
    // 4.6 holds four whole frames, is cut to three steps and keeps 1.6. 0.4 holds none, yet one
    // step still runs and nothing is taken off, so 0.4 stays.
    const Case cases[] = {{4.6f, 3, 1.6f}, {0.4f, 1, 0.4f}, {2.25f, 2, 0.25f}, {0.0f, 1, 0.0f}};
    struct Reading {
        u32 moves;
        f32 first;
        f32 last;
        f32 remain;
        s32 turboCnt;
        f32 delta;
        u32 timer;
    } reading[4] = {};
    {
        FrameFixture fixture;
        VelderTestMain& main = *fixture.mpMain;
        main.mIsUseTurbo = true;
        for (u32 i = 0; i < 4; ++i) {
            main.mRemainRate = cases[i].remain;
            fixture.mpUnit->mMoves = 0;
            const u32 timer = main.mSystemTimer;
            main.frame(1.0);
            const RecordingUnit& unit = *fixture.mpUnit;
            // The index mMoves - 1 relies on at least one step having run, which holds even for a
            // remainder of 0.0.
            reading[i] = {
                unit.mMoves,    unit.mRemainRate[0], unit.mRemainRate[unit.mMoves - 1], main.mRemainRate,
                main.mTurboCnt, main.getDeltaTime(), main.mSystemTimer - timer};
        }
    }
    for (u32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].remain);
        EXPECT_EQ(reading[i].moves, cases[i].moves);
        EXPECT_EQ(reading[i].turboCnt, s32(cases[i].moves));
        EXPECT_EQ(reading[i].timer, cases[i].moves);
        // The first step measured the frame's time, later steps the shortest frame.
        EXPECT_NEAR(reading[i].first - cases[i].kept, 1.0f, 0.01f);
        // Nothing may touch the remainder after the last step's units have moved, so the
        // comparison is exact.
        EXPECT_EQ(reading[i].remain, reading[i].last);
        // With several steps the later ones must have added time, so last is strictly greater.
        // With one step first and last are the same reading, and the small slack lets the strict
        // comparison pass.
        EXPECT_GT(reading[i].last, reading[i].first - (cases[i].moves > 1 ? 0.0f : 1e-6f));
        EXPECT_EQ(reading[i].delta, 1.0f);
    }
}

// Feeds frames of 2.5, each clamped to 2.0, until the overlong time adds up to ten seconds, then
// checks separately that the timer falls again on normal frames.
TEST(VelderMainFrame, overlongFramesAreClampedAndRaiseTheLimitBreakOnceAfterTenSeconds) {
    struct Reading {
        f32 unclamped = 0.0f;
        f32 delta = 0.0f;
        u32 raisedAt = 0;
        u32 raisedCount = 0;
        bool cancel = false;
        f32 timerBeforeDecay = 0.0f;
        f32 timerAfterDecay = 0.0f;
    } r;
    {
        FrameFixture fixture;
        VelderTestMain& main = *fixture.mpMain;
        bool was = false;
        for (u32 frame = 1; frame <= 200; ++frame) {
            main.frame(2.5);
            if (frame == 1) {
                r.unclamped = main.getUnclampedDelta();
                r.delta = main.getDeltaTime();
            }
            // Counts a raise only if the previous frame ended with the flag down; raisedAt keeps
            // the frame number of the latest counted raise.
            if (main.mIsLimitBreak && !was) {
                r.raisedAt = frame;
                ++r.raisedCount;
            }
            was = main.mIsLimitBreak;
            // The notice screen clears the flag; the cancel keeps it from coming back.
            main.mIsLimitBreak = false;
        }
        r.cancel = main.mIsLimitBreakCancel;
        // Cancel and timer are set by hand so the decay starts from known values, not from what
        // the 200 frames left. Two normal frames then take 0.5 off in all, from 10.0 to 9.5.
        main.mIsLimitBreakCancel = false;
        main.mLimitBreakTimer = 10.0f;
        r.timerBeforeDecay = main.mLimitBreakTimer;
        main.frame(1.0);
        main.frame(1.0);
        r.timerAfterDecay = main.mLimitBreakTimer;
    }
    EXPECT_NEAR(r.unclamped, 2.5f, 0.01f);
    // The clamp yields a constant, so this is exact, while the unclamped value comes from a
    // measured time and needs a tolerance.
    EXPECT_EQ(r.delta, 2.0f);
    // 299.699 frames of clamping at 2.5 a frame: the 120th frame reaches it, the next one raises.
    EXPECT_EQ(r.raisedAt, 121u);
    EXPECT_EQ(r.raisedCount, 1u);
    EXPECT_TRUE(r.cancel);
    EXPECT_NEAR(r.timerAfterDecay, r.timerBeforeDecay - 0.5f, 0.01f);
}

// The clamp is an upper limit only: a requested 5.0 becomes 2.0, but a requested 0.5 stays 0.5.
// The second frame has the same length and no new request, so it must come through at full length.
TEST(VelderMainFrame, aDeltaClampRequestLimitsOneStepToTheClampAndIsCleared) {
    struct Case {
        f64 frames;
        bool request;
        f32 delta;
    };
    constexpr Case kCases[] = {{5.0, true, 2.0f}, {5.0, false, 5.0f}, {0.5, true, 0.5f}};
    f32 delta[3] = {};
    f32 next[3] = {};
    bool left[3] = {};
    for (u32 i = 0; i < 3; ++i) {
        FrameFixture fixture;
        VelderTestMain& main = *fixture.mpMain;
        main.mIsFakeVariableFrame = false;  // only the request clamps
        main.mIsDeltaClamp = kCases[i].request;
        main.frame(kCases[i].frames);
        delta[i] = main.getDeltaTime();
        // Read between the two frames, so it shows that the very step that used the request also
        // cleared it.
        left[i] = main.mIsDeltaClamp;
        main.frame(kCases[i].frames);
        next[i] = main.getDeltaTime();
    }
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_NEAR(delta[i], kCases[i].delta, 0.01f) << i;
        EXPECT_FALSE(left[i]) << i;
        EXPECT_NEAR(next[i], f32(kCases[i].frames), 0.01f) << i << ": one step only";
    }
}

// The clamped column separates two kinds of exemption: demos and benchmarks skip the clamp as well
// and step by 2.5, while online and cancelled runs still clamp to 2.0 and merely never raise the
// flag.
TEST(VelderMainFrame, theLimitBreakNeverRisesInDemosBenchmarksOnlineOrWhenCancelled) {
    struct Case {
        const char* name;
        u32 systemFlag;
        u32 networkState;
        bool cancel;
        bool clamped;
    };
    const Case cases[] = {
        {"puppet demo", sVelderMain::SystemPuppetDemo, 0, false, false},
        {"benchmark", sVelderMain::SystemBenchmark, 0, false, false},
        {"online match", 0, sNetwork::NetFlagOnline, false, true},
        {"cancelled", 0, 0, true, true},
    };
    struct Reading {
        bool raised = false;
        f32 delta = 0.0f;
    } reading[4];
    for (u32 i = 0; i < 4; ++i) {
        FrameFixture fixture;
        VelderTestMain& main = *fixture.mpMain;
        main.setSystemFlag(cases[i].systemFlag);
        sNetwork::spInstance->mNetFlags = cases[i].networkState;
        main.mIsLimitBreakCancel = cases[i].cancel;
        // 130 frames go past the 121st, where the same 2.5 frames raise the flag when nothing
        // prevents it.
        for (u32 frame = 0; frame < 130; ++frame) {
            main.frame(2.5);
            reading[i].raised = reading[i].raised || main.mIsLimitBreak;
        }
        reading[i].delta = main.getDeltaTime();
        sNetwork::spInstance->mNetFlags = 0;
    }
    for (u32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_FALSE(reading[i].raised);
        if (cases[i].clamped)
            EXPECT_EQ(reading[i].delta, 2.0f);
        else
            EXPECT_NEAR(reading[i].delta, 2.5f, 0.01f);
    }
}

// The network step must follow the frame's own length whatever happens to the game step: a frame
// of 6.0 gives the game 2.0 but the network 6.0.
TEST(VelderMainFrame, theOnlineStepIsTheFramesTimeBeyondTheClampOfSlowFramesAndSlowMotion) {
    struct Case {
        const char* name;
        f64 frames;
        bool slowMotion;
        f32 delta;
    };
    const Case cases[] = {
        {"a quick frame", 0.5, false, 0.5f},
        {"a slow frame", 2.5, false, 2.0f},
        {"a very slow frame", 6.0, false, 2.0f},
        {"slow motion", 1.0, true, 0.0f},
    };
    struct Reading {
        f32 delta = 0.0f;
        f32 online = 0.0f;
    } reading[4];
    for (u32 i = 0; i < 4; ++i) {
        FrameFixture fixture;
        VelderTestMain& main = *fixture.mpMain;
        sNetwork::spInstance->mNetFlags = sNetwork::NetFlagOnline;
        // Slow motion ramps up over frames. In the ramp test below the first slowed step is still
        // about 0.999, which would not pass the 0.9 bound, so the request is renewed for three
        // frames.
        for (u32 frame = 0; frame < 3; ++frame) {
            main.mSlowRequest = cases[i].slowMotion ? 2 : 0;
            main.frame(cases[i].frames);
        }
        reading[i] = {main.getDeltaTime(), main.mNetDeltaTime};
        sNetwork::spInstance->mNetFlags = 0;
    }
    for (u32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_NEAR(reading[i].online, f32(cases[i].frames), 0.01f);
        if (cases[i].slowMotion)
            EXPECT_LT(reading[i].delta, 0.9f);
        else
            EXPECT_NEAR(reading[i].delta, cases[i].delta, 0.01f);
    }
}

// Each entry is one frame. Held, the rate jumps from 0 to 30 and climbs by 10 up to 120; released,
// it falls by 20 until it reaches 0. A nonzero rate makes the step 29.9699 / rate, so 100 gives
// 0.2997 and 20 gives 1.4985, longer than a normal frame; at 0 the step is 1.0 again.
TEST(VelderMainFrame, slowMotionRampsTheRateUpWhileHeldAndDownAfterRelease) {
    struct Step {
        bool held;
        f32 rate;
        f32 delta;
    };
    constexpr f32 kFps = 29.9699f;
    // `held`: the player think sets the request during that frame, after the rate was computed.
    const Step steps[] = {
        {false, 0.0f, 1.0f},  // the start-up rate falls below 20 at once
        {true, 0.0f, 1.0f},
        {true, 30.0f, kFps / 30.0f},
        {true, 40.0f, kFps / 40.0f},
        {true, 50.0f, kFps / 50.0f},
        {true, 60.0f, kFps / 60.0f},
        {true, 70.0f, kFps / 70.0f},
        {true, 80.0f, kFps / 80.0f},
        {true, 90.0f, kFps / 90.0f},
        {true, 100.0f, kFps / 100.0f},
        {true, 110.0f, kFps / 110.0f},
        {true, 120.0f, kFps / 120.0f},
        {false, 120.0f, kFps / 120.0f},  // released: the halved request is still 1
        {false, 100.0f, 0.2997f},
        {false, 80.0f, 0.3746f},
        {false, 60.0f, 0.4995f},
        {false, 40.0f, 0.7492f},
        {false, 20.0f, 1.4985f},
        {false, 0.0f, 1.0f},
    };
    constexpr u32 kStepNum = sizeof(steps) / sizeof(steps[0]);
    f32 rate[kStepNum] = {};
    f32 delta[kStepNum] = {};
    {
        FrameFixture fixture;
        VelderTestMain& main = *fixture.mpMain;
        // Turbo makes the unscaled step exactly one frame, so the delta depends on the slow rate
        // alone and not on measured time.
        main.mIsUseTurbo = true;
        for (u32 i = 0; i < kStepNum; ++i) {
            main.frame(1.0);
            rate[i] = main.getSlowRate();
            delta[i] = main.getDeltaTime();
            // Set after the readings, so it acts from the next frame on. The last hold leaves 2:
            // the following frame halves it to 1 and keeps the rate at 120, the one after halves
            // it to 0 and the rate drops to 100.
            if (steps[i].held)
                main.mSlowRequest = 2;
        }
    }
    for (u32 i = 0; i < kStepNum; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(rate[i], steps[i].rate);
        EXPECT_NEAR(delta[i], steps[i].delta, 0.001f);
    }
}

// No frame runs after the fixture's own; propagateStopFlags is called by hand in each reading, so
// every change in the unit's attributes can be tied to one change of the flags.
TEST(VelderMainFrame, aStoppedLineStaysStoppedWhileAnyClientKeepsItsBit) {
    struct Reading {
        bool move;
        bool trans;
        u32 combined;
    };
    Reading reading[6] = {};
    {
        FrameFixture fixture;
        VelderTestMain& main = *fixture.mpMain;
        RecordingUnit& unit = *fixture.mpUnit;
        const u32 bit = 0x80000000u >> kTestLine;
        auto read = [&](u32 n) {
            main.propagateStopFlags();
            reading[n] = {(unit.getAttr() & cUnit::AttrMove) != 0, (unit.getAttr() & cUnit::AttrTrans) != 0,
                          main.mStopMoveFlag[0]};
        };
        // Clients 1 and 2 both stop movement on the line, so clearing client 1 alone must leave
        // the unit stopped in reading 1.
        main.setStopMoveFlag(bit, 1);
        main.setStopMoveFlag(bit, 2);
        main.setStopTransFlag(bit, 3);
        read(0);
        main.clearStopMoveFlag(bit, 1);
        read(1);
        // Another part of the game moves the unit again; the line's bit does not change, so it keeps it.
        unit.setMove(true);
        read(2);
        // Stops the unit by hand again, so that reading 3 can find it moving only because the
        // line's bit fell when client 2 let go.
        unit.setMove(false);
        main.clearStopMoveFlag(bit, 2);
        read(3);
        main.clearStopTransFlag(bit, 3);
        read(4);
        main.setStopMoveFlag(0x1, 4);
        main.clearStopFlags4();
        read(5);
    }
    const u32 bit = 0x80000000u >> kTestLine;
    EXPECT_FALSE(reading[0].move);
    EXPECT_FALSE(reading[0].trans);
    EXPECT_EQ(reading[0].combined, bit);
    EXPECT_FALSE(reading[1].move);
    EXPECT_TRUE(reading[2].move);
    EXPECT_TRUE(reading[3].move);
    EXPECT_EQ(reading[3].combined, 0u);
    EXPECT_FALSE(reading[3].trans);
    EXPECT_TRUE(reading[4].trans);
    EXPECT_EQ(reading[5].combined, 0u);
}

// The order matters: the rate is read before the run is recorded, since recording puts it back to
// zero, and the benchmark flag is cleared before the reseed check, since under it rand() gives the
// tick count.
TEST(VelderMainFrame, benchmarkModeMeasuresTicksAndARecordedRunReseeds) {
    struct Reading {
        f32 rate = 0.0f;
        u32 count = 0;
        f32 result = 0.0f;
        f32 mark = 0.0f;
        f32 rateAfter = 0.0f;
        bool reseeded = false;
        u32 rand[3] = {};
        f32 cleared = 0.0f;
    } r;
    {
        FrameFixture fixture;
        VelderTestMain& main = *fixture.mpMain;
        main.setSystemFlag(sVelderMain::SystemBenchmark);
        // Starts the measurement here, which leaves the warm-up frame out of the count. Ten steps
        // of 50 ms make ten ticks in half a second, a rate of 20.
        main.restartTickMeasure();
        // Ten steps of 50 ms each.
        for (u32 i = 0; i < 10; ++i)
            main.frame(0.05 * 29.9699);
        r.rate = main.getTickRate();
        r.count = main.getTickCount();
        for (u32& value : r.rand)
            value = main.rand();
        main.recordBenchmarkRun(false, 1);
        r.result = main.getBenchmarkResult(1);
        r.mark = main.getBenchmarkMark(1);
        r.rateAfter = main.getTickRate();
        main.clearSystemFlag(sVelderMain::SystemBenchmark);
        // A fresh generator with the start seed gives the first value the main object must produce
        // if recording the run reseeded it.
        ZeRandom expected(sVelderMain::kSeedStart);
        r.reseeded = main.rand() == expected.next();
        main.recordBenchmarkRun(true, 0);
        r.cleared = main.getBenchmarkResult(1) + main.getBenchmarkMark(1);
    }
    EXPECT_EQ(r.count, 10u);
    EXPECT_NEAR(r.rate, 20.0f, 0.5f);
    for (u32 value : r.rand)
        EXPECT_EQ(value, 10u);
    EXPECT_EQ(r.result, r.rate);
    EXPECT_EQ(r.mark, 100.0f);
    EXPECT_EQ(r.rateAfter, 0.0f);
    EXPECT_TRUE(r.reseeded);
    EXPECT_EQ(r.cleared, 0.0f);
}

// Both generators start from the same seed and must stay in lockstep. Each round the reference
// draws twice: once for the value the step discards and once to match the test's own draw, so an
// extra or missing draw in a step shows up at once.
TEST(VelderMainFrame, eachStepOutsideBenchmarksDrawsOneDiscardedRandomValue) {
    bool same = true;
    {
        FrameFixture fixture;
        VelderTestMain& main = *fixture.mpMain;
        main.reseed(77);
        ZeRandom reference(77);
        for (u32 i = 0; i < 20; ++i) {
            main.frame(1.0);
            reference.next();
            same = same && main.rand() == reference.next();
        }
    }
    EXPECT_TRUE(same);
}

// A close request is refused and only noted; the quit flag is still down until a frame runs. Of
// the five frames that follow, none may move the unit or advance the timer, and the exit is
// counted once.
TEST(VelderMainFrame, theQuitFlagTakesTheExitPathOnceAndNoStepRunsAfterIt) {
    struct Reading {
        // Starts at the opposite of the expected value, as do several fields below, so a reading
        // that was not taken fails its check.
        bool closes = true;
        bool request = false;
        bool quitBefore = true;
        u32 moves = 0;
        u32 exitCount = 0;
        bool isExit = false;
        u32 timer = 0;
    } r;
    {
        FrameFixture fixture;
        VelderTestMain& main = *fixture.mpMain;
        r.closes = main.onCloseRequest();
        r.request = main.isQuitRequest();
        r.quitBefore = main.isQuit();
        const u32 timer = main.mSystemTimer;
        for (u32 i = 0; i < 5; ++i)
            main.frame(1.0);
        r.moves = fixture.mpUnit->mMoves;
        r.exitCount = main.getExitCount();
        r.isExit = main.isExit();
        r.timer = main.mSystemTimer - timer;
    }
    EXPECT_FALSE(r.closes);
    EXPECT_TRUE(r.request);
    EXPECT_FALSE(r.quitBefore);
    EXPECT_EQ(r.moves, 0u);
    EXPECT_EQ(r.exitCount, 1u);
    EXPECT_TRUE(r.isExit);
    EXPECT_EQ(r.timer, 0u);
}

// Repeats the fixture's set-up by hand because it needs a ContactUnit on the line. Were the lists
// not emptied, the second step would report two requests and the third three; a contact pass that
// ran before the units would leave the last step at 0.
TEST(VelderMainFrame, everyStepEmptiesTheCollisionListsFirstAndRunsTheContactPassAfterTheUnits) {
    struct Reading {
        u32 moves = 0;
        u32 ends[ContactUnit::kStepMax] = {};
    } reading;
    {
        VelderTestMain* main = new VelderTestMain;
        auto* unit = new ContactUnit;
        sUnit::spInstance->getLine(kTestLine).setParallel(false);
        sUnit::spInstance->addUnit(kTestLine, unit);
        unit->setState(cUnit::StateAlive);
        main->frame(1.0);
        // The warm-up move has already filled slot 0; restarting at 0 makes the first measured
        // move clear and reuse it.
        unit->mMoves = 0;
        main->mIsUseTurbo = true;
        // Three whole frames of remainder make the next frame run exactly three steps.
        main->mRemainRate = 3.0f;
        main->frame(1.0);
        reading.moves = unit->mMoves;
        for (u32 i = 0; i < ContactUnit::kStepMax; ++i)
            reading.ends[i] = unit->mEnds[i];
        delete main;
    }
    // Stops the test here on a wrong count, since the per-step checks below mean nothing unless
    // three moves ran.
    ASSERT_EQ(reading.moves, 3u);
    // One request per step: each step's pass reports exactly the request of that step's move.
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(reading.ends[i], 1u) << "step " << i;
}

TEST(VelderMainFrame, aCameraThatEndedLeavesItsViewportBeforeTheCamerasMove) {
    bool keptAlive = false;
    bool dropped = false;
    bool identity = false;
    {
        FrameFixture fixture;
        auto* camera = new uVelderCamera;
        camera->setState(cUnit::StateAlive);
        sCamera& cameras = *sCamera::spInstance;
        cameras.setCamera(0, camera);
        fixture.mpMain->frame(1.0);
        keptAlive = cameras.getCamera(0) == camera;
        // Moves the camera away from the origin, so its view matrix could not pass for the
        // identity if the viewport took it.
        camera->mCameraPos = ZeVector3(50.0f, 200.0f, -700.0f);
        camera->kill();
        fixture.mpMain->frame(1.0);
        dropped = cameras.getCamera(0) == nullptr;
        // Dropped before the camera system moved: the viewport never took the ended camera's matrices.
        const ZeMatrix& view = cameras.getViewport(0).mView;
        const ZeMatrix unit = ZeMatrix::identity();
        identity = true;
        for (u32 r = 0; r < 4; ++r)
            for (u32 c = 0; c < 4; ++c)
                identity = identity && view.m[r][c] == unit.m[r][c];
        // The test made this camera and never gave it to a unit line, so it deletes it itself,
        // while the main object is still there.
        delete camera;
    }
    EXPECT_TRUE(keptAlive);
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(identity);
}
