/*
 * Plays small effect resources on uEffect2D units and checks the steps, generators and particles
 * that result. E2dEntry objects are edited by byte offset, laid out by layout2D, wrapped by
 * build2D with a base rate and loaded by hold. Binding one with setEffect2D sets the unit up at
 * once, or at its first move in scheduler mode, so modes and group bits that matter to the set-up
 * are given before. After that each call of frame stands for one game frame, and the expected
 * numbers are counted in those frames.
 */
#include "uEffect2D.h"
#include "EffectVFRFixture.h"
#include "ZeProperty.h"
#include "rEffect2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

using namespace effect_test;
using U2 = uEffect2D;

namespace {

// Fixture whose units are handed to mpUnits and made alive by hand, while the tests drive each one
// directly. The raw pointers are not deleted here. Resources come from hold, and tests whose cases
// differ in content give each case its own resource name.
class Effect2DTest : public EffectVFRTest {
protected:
    /// An "e2d" of `entries` entries, each with an emitter block of the given group and material bits.
    rEffect2D* effect(const std::string& name, u32 entries, u32 group = 1, u32 material = 1) {
        DataBlock data;
        // The block words start at byte 400, with four words of four bytes for each entry, so they
        // are reserved before the blocks are placed behind them.
        data.reserve(400 + 16 * entries);
        for (u32 i = 0; i < entries; ++i) {
            const u32 at = data.area(96);
            data.put<u32>(at, group);
            data.put<u32>(at + 4, material);
            // A block word has the block's offset in its upper 24 bits and its kind in the low
            // byte, here 0. The entry's other three words stay zero, so it has no sprite to show
            // and cannot be played, which the test for units with nothing to play relies on.
            data.put<u32>(400 + 16 * i, at << 8);
        }
        return hold<rEffect2D>(name, "e2d", build2D(data, entries, 30.0f));
    }
    U2* addEffect() {
        auto* unit = new U2;
        mpUnits->addUnit(8, unit);
        unit->setState(cUnit::StateAlive);
        return unit;
    }
    /// A unit playing the entries at the game's rate (one step a frame).
    U2* playing(const std::vector<E2dEntry>& entries, const std::string& name = "play") {
        rEffect2D* e =
            hold<rEffect2D>(name, "e2d", build2D(layout2D({}, entries), u32(entries.size()), 60.0f));
        // Returning null here lets the calling test stop at its own assertion.
        if (!e)
            return nullptr;
        U2* unit = addEffect();
        unit->setEffect2D(e);
        return unit;
    }
    // One game frame for a single unit: both calls are needed, in this order, before counts and
    // particles are read.
    static void frame(U2& unit) {
        unit.move();
        unit.move3();
    }
    static std::vector<U2::Particle*> particles(const U2::Generator& g) {
        std::vector<U2::Particle*> out;
        // The active list runs from the oldest particle to the newest, which the tests use when
        // they index the result.
        for (U2::Particle* p = g.mpActiveHead; p; p = p->mpNext)
            out.push_back(p);
        return out;
    }
    /// An emitter of kind 1 with `rate` particles a step for ever.
    static E2dEntry endless(u16 rate = 1, u32 capacity = 16) {
        E2dEntry e;
        // The emitting period of 1000 steps is longer than any run below, and no pause is set, so
        // emission does not stop during a test.
        e.emitter<u16>(32, rate).emitter<u16>(40, 1000).emitter<u32>(8, capacity);
        return e;
    }
};

TEST_F(Effect2DTest, startsWithItsDefaultsAndPublishesItsProperties) {
    // Set before the unit is made, so that a base rate of 50 can be traced to the running rate and
    // not to a fixed default.
    mpMain->setFps(50.0f);
    U2* unit = addEffect();
    EXPECT_EQ(unit->getControl(), U2::kControlInit);
    EXPECT_EQ(unit->getBatchMode(), 6u);
    EXPECT_EQ(unit->getStepNum(), 1u);
    EXPECT_EQ(unit->getPassNum(), 1u);
    EXPECT_FALSE(unit->isSetUp());
    EXPECT_EQ(unit->getTimeRestorationRate(), 0.1f);
    EXPECT_EQ(unit->getTimeInterpolationRate(), 1.0f);
    EXPECT_EQ(unit->getLoopFrame(), 1u);
    EXPECT_EQ(unit->getBaseFps(), 50.0f);
    EXPECT_EQ(unit->getGroupMask(), 0xFFFFFFFFu);

    ZePropertyList list;
    unit->registerProperties(list);
    const struct {
        const char* mName;
        u16 mFlags;
    } expected[] = {{"Mode", 6},
                    {"SleepMode", 0x80},
                    {"SchedulerMode", 0x80},
                    {"EventMode", 0x80},
                    {"TimerControlMode", 0x80},
                    {"", 2},
                    {"Flag", 6},
                    {"RestartFlag", 0x80},
                    {"", 2},
                    {"Control", 6},
                    {"mDeltaTimeCoef", 0x80},
                    {"mBaseFps", 1},
                    {"mTimeRestorationRate", 0x80},
                    {"mTimeInterpolationRate", 1},
                    {"mTimer", 0x80},
                    {"mLoopFrame", 0x80},
                    {"mLifeFrame", 0x80},
                    {"mWaitFrame", 0x80},
                    {"Finish", 10},
                    {"Restart", 10},
                    {"Clear", 10},
                    {"mKillNo", 0x80},
                    {"", 2},
                    {"Resource", 6},
                    {"mpEffect2D", 0x80},
                    {"", 2},
                    {"ResourceFlag", 2},
                    {"Group", 0},
                    {"Material", 0},
                    {"", 2},
                    {"Generator", 6},
                    {"mGeneratorNum", 0x81},
                    {"mGeneratorMoveNum", 0x81},
                    {"mGeneratorBuffSize", 0x81},
                    {"", 2},
                    {"RenderTarget", 6},
                    {"mRTBaseMapColor", 0},
                    {"mRTMaskMapAlpha", 0x80},
                    {"", 2}};
    // Properties of the base classes may come first, so the sequence is located by its first name.
    // If the name is missing, the search ends at the list's count and the assertion below fails
    // before anything is read out of range.
    u32 first = 0;
    while (first < list.count() && std::strcmp(list.at(first)->getName(), "Mode") != 0)
        ++first;
    ASSERT_LE(first + std::size(expected), list.count());
    for (u32 i = 0; i < std::size(expected); ++i) {
        EXPECT_STREQ(list.at(first + i)->getName(), expected[i].mName) << i;
        // The flags of these two entries are left out of the comparison; their names and places
        // are still checked.
        const bool isIndexed =
            !std::strcmp(expected[i].mName, "Group") || !std::strcmp(expected[i].mName, "Material");
        if (!isIndexed) {
            EXPECT_EQ(list.at(first + i)->getFlags(), expected[i].mFlags) << expected[i].mName;
        }
    }
}

TEST_F(Effect2DTest, propertiesReachTheirBits) {
    U2* unit = addEffect();
    ZePropertyList list;
    unit->registerProperties(list);
    list.find("SchedulerMode")->setU8(1);
    list.find("TimerControlMode")->setU8(1);
    EXPECT_EQ(unit->getControl() & (U2::ControlScheduler | U2::ControlTimer), 0x104u);
    list.find("mTimer")->setU32(7);
    EXPECT_EQ(unit->getTimer(), 7u);
    list.find("TimerControlMode")->setU8(0);
    list.find("mTimer")->setU32(9);
    EXPECT_EQ(unit->getTimer(), 7u) << "stored only in timer control mode";
    // The kill number keeps 16 bits, so 0x12345 is stored as 0x2345.
    list.find("mKillNo")->setU32(0x12345);
    EXPECT_EQ(unit->getKillNo(), 0x2345u);
    list.find("mLifeFrame")->setU32(30);
    EXPECT_EQ(unit->getLifeCount(), 30u);
    // Writing the generator count through the list has no effect, as the number follows from the
    // set-up.
    list.find("mGeneratorNum")->setU32(5);
    EXPECT_EQ(unit->getGeneratorNum(), 0u);
    unit->setGroup(false, 3);
    EXPECT_EQ(unit->getGroupMask(), ~0x8u);
    EXPECT_FALSE(unit->getGroup(3));
    // Bit numbers run from 0 to 31. A request for bit 40 must be dropped and not wrap round to
    // another bit.
    unit->setGroup(false, 40);
    EXPECT_EQ(unit->getGroupMask(), ~0x8u);
}

TEST_F(Effect2DTest, aUnitWithNothingToPlayFinishes) {
    const struct {
        const char* mName;
        bool mIsScheduler;
        u32 mGroup;
        u32 mState;
    } cases[] = {{"group mask 0", false, 0, cUnit::StateKillRequested},
                 {"no entry playable", false, 0xFFFFFFFF, cUnit::StateKillRequested},
                 {"scheduler mode sleeps", true, 0xFFFFFFFF, cUnit::StateAlive}};
    rEffect2D* e = effect("masked", 2);
    ASSERT_NE(e, nullptr);
    for (const auto& c : cases) {
        U2* unit = addEffect();
        unit->setSchedulerMode(c.mIsScheduler);
        // The mask is built bit by bit, and before the resource is bound, because binding reads it
        // to choose the entries.
        for (u32 bit = 0; bit < 32; ++bit)
            unit->setGroup((c.mGroup >> bit) & 1, bit);
        unit->setEffect2D(e);
        EXPECT_EQ(unit->getBaseFps(), 30.0f) << c.mName;
        unit->move();
        EXPECT_EQ(unit->getState(), c.mState) << c.mName;
        EXPECT_EQ(unit->isSleep(), c.mIsScheduler) << c.mName;
        EXPECT_NE(unit->getControl() & U2::ControlNothingToPlay, 0u) << c.mName;
    }
    // Binding null counts as having nothing to play and ends the unit. A unit that was given no
    // resource at all stays alive and waits for one.
    U2* unbound = addEffect();
    unbound->setEffect2D(nullptr);
    unbound->move();
    EXPECT_EQ(unbound->getState(), u32(cUnit::StateKillRequested));
    U2* waiting = addEffect();
    waiting->move();
    EXPECT_EQ(waiting->getState(), u32(cUnit::StateAlive)) << "a unit without a resource waits";
}

TEST_F(Effect2DTest, namesItselfAfterItsResourceAndLetsGoOfIt) {
    U2* unit = addEffect();
    EXPECT_STREQ(unit->getUnitName(), "uEffect2D");
    // The resource name contains a folder, so the folder has to exist before the resource is made.
    std::filesystem::create_directories(mFolder.path() / "nativePC" / "effect");
    rEffect2D* e = effect("effect\\glow", 1);
    ASSERT_NE(e, nullptr);
    const u32 held = e->getRefCount();
    unit->setSchedulerMode(true);
    unit->setEffect2D(e);
    EXPECT_STREQ(unit->getUnitName(), "glow");
    EXPECT_EQ(e->getRefCount(), held + 1);
    // A changed group bit shows that clear resets the mask as well as dropping the resource.
    unit->setGroup(false, 0);
    unit->clear();
    EXPECT_EQ(unit->getEffect2D(), nullptr);
    EXPECT_EQ(e->getRefCount(), held);
    EXPECT_EQ(unit->getGroupMask(), 0xFFFFFFFFu);
}

TEST_F(Effect2DTest, finishingSleepsInSchedulerModeAndRestartClearsTheFlags) {
    U2* unit = addEffect();
    unit->setSchedulerMode(true);
    unit->setSleep(true);
    unit->setRestart(true);
    // In scheduler mode finish returns false and the unit stays alive for reuse. The same call
    // returns true further down, once the mode is off, and asks for the kill.
    EXPECT_FALSE(unit->finish());
    EXPECT_EQ(unit->getState(), u32(cUnit::StateAlive));
    unit->setLifeFrame(12);
    unit->restart();
    // Sleep and restart flags are gone, but the scheduler mode survives a restart. The life count
    // set before is kept too.
    EXPECT_EQ(unit->getControl() & 0xFFFF, u32(U2::ControlScheduler | U2::ControlRestartPending));
    EXPECT_EQ(unit->getLifeCount(), 12u);
    EXPECT_EQ(unit->getTimeInterpolationRate(), 1.0f);
    unit->setSchedulerMode(false);
    EXPECT_TRUE(unit->finish());
    EXPECT_EQ(unit->getState(), u32(cUnit::StateKillRequested));
}

TEST_F(Effect2DTest, theTimeBaseRunsWholeStepsAndPullsTheFractionBackAtEqualRates) {
    U2* unit = playing({endless()});
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(unit->isSetUp());
    frame(*unit);
    EXPECT_EQ(unit->getStepNum(), 1u) << "the first frame runs mLoopFrame steps";
    // The effect runs at 60, so a frame at 120 is worth half a step: no whole step is run and 0.5
    // is carried over.
    mpMain->setFps(120.0f);
    frame(*unit);
    EXPECT_EQ(unit->getStepNum(), 0u);
    EXPECT_FLOAT_EQ(unit->getTimeInterpolationRate(), 0.5f);
    mpMain->setFps(60.0f);
    // At equal rates each frame still gives one step, while the leftover fraction shrinks by the
    // restoration rate of 0.1: from 0.5 to 0.4 and on to 0 after five frames.
    for (const f32 fraction : {0.4f, 0.3f, 0.2f, 0.1f, 0.0f}) {
        frame(*unit);
        EXPECT_EQ(unit->getStepNum(), 1u) << fraction;
        EXPECT_NEAR(unit->getTimeInterpolationRate(), fraction, 1e-5f);
    }
    EXPECT_EQ(unit->getControl() & U2::ControlInterpolate, 0u);

    // Half speed adds 0.5 a frame, so the first frame has no step and interpolates, the second
    // reaches 1.0 and runs one step, and so on in turn.
    unit->setDeltaTimeCoef(0.5f);
    for (u32 i = 0; i < 4; ++i) {
        frame(*unit);
        EXPECT_EQ(unit->getStepNum(), i % 2) << i;
        EXPECT_EQ((unit->getControl() & U2::ControlInterpolate) != 0, i % 2 == 0) << i;
    }
    unit->setDeltaTimeCoef(1.0f);
    // The loop frame count applies to the first frame after a restart, which runs all 10 steps at
    // once. With one particle a step, that makes 10 emitted.
    unit->setLoopFrame(10);
    const u32 before = unit->getTimer();
    unit->restart();
    EXPECT_EQ(unit->getTimer(), 0u);
    frame(*unit);
    EXPECT_EQ(unit->getStepNum(), 10u);
    EXPECT_EQ(unit->getTimer(), 10u);
    EXPECT_GT(before, 0u);
    EXPECT_EQ(unit->getGenerator(0)->mEmittedNum, 10u) << "a restart replays from the first step";
}

TEST_F(Effect2DTest, itsLifeEndsOnTheLastFrameWithoutThatFramesStep) {
    U2* unit = playing({endless()});
    ASSERT_NE(unit, nullptr);
    unit->setLifeFrame(30);
    u32 frames = 0;
    while (unit->getState() == cUnit::StateAlive && frames < 40) {
        frame(*unit);
        ++frames;
    }
    // The life counter reaches 0 in frame 30, and that frame ends the unit before emitting, so 29
    // emitting steps are counted. The limit of 40 keeps a failure from looping for ever.
    EXPECT_EQ(frames, 30u);
    EXPECT_EQ(unit->getLifeCount(), 0u);
    EXPECT_EQ(unit->getGenerator(0)->mEmitStepNum, 29u);
}

TEST_F(Effect2DTest, theKillRangeEndsUnitsWhoseNumberLiesInIt) {
    // Both ends belong to the range, so 1 and 40 are ended while 0 and 41 live on.
    mpSystem->setKillNoMin(1);
    mpSystem->setKillNoMax(40);
    const struct {
        u32 mKillNo;
        bool mIsKilled;
    } cases[] = {{0, false}, {1, true}, {40, true}, {41, false}};
    for (const auto& c : cases) {
        U2* unit = playing({endless()});
        ASSERT_NE(unit, nullptr);
        unit->setKillNo(c.mKillNo);
        frame(*unit);
        EXPECT_EQ(unit->getState() == cUnit::StateKillRequested, c.mIsKilled) << c.mKillNo;
    }
}

TEST_F(Effect2DTest, inSchedulerModeTheFirstMoveSetsUpAndSleepsUntilWoken) {
    rEffect2D* e = hold<rEffect2D>("sched", "e2d", build2D(layout2D({}, {endless()}), 1, 60.0f));
    ASSERT_NE(e, nullptr);
    U2* unit = addEffect();
    unit->setSchedulerMode(true);
    unit->setEffect2D(e);
    // Scheduler mode puts the set-up off until the first move, which also sends the unit to sleep.
    EXPECT_FALSE(unit->isSetUp());
    frame(*unit);
    EXPECT_TRUE(unit->isSetUp());
    EXPECT_TRUE(unit->isSleep());
    // A sleeping unit passes the frame without emitting, so the first particle appears in the
    // frame after waking.
    frame(*unit);
    EXPECT_EQ(unit->getGenerator(0)->mEmittedNum, 0u);
    unit->setSleep(false);
    frame(*unit);
    EXPECT_EQ(unit->getGenerator(0)->mEmittedNum, 1u);
    EXPECT_EQ(unit->getState(), u32(cUnit::StateAlive));
}

TEST_F(Effect2DTest, theSetUpLaysOutOneBlockAndReadsTheRenderMode) {
    DataBlock head;
    head.put<u8>(384, 5);
    head.put<u8>(385, 1);
    head.put<u8>(394, 0x80);
    head.put<u32>(396, 0x11223344);
    std::vector<E2dEntry> entries(3, endless());
    entries[1].fade(1, 1, 1, 1).motion(2, {});
    // The third entry is put in group 2, which is bit 1 of the mask. Clearing that bit below,
    // before the resource is bound, leaves it out.
    entries[2].emitter<u32>(0, 2);
    rEffect2D* e = hold<rEffect2D>("layout", "e2d", build2D(layout2D(head, entries), 3, 60.0f));
    ASSERT_NE(e, nullptr);
    U2* unit = addEffect();
    unit->setGroup(false, 1);
    unit->setEffect2D(e);
    ASSERT_TRUE(unit->isSetUp());
    ASSERT_EQ(unit->getGeneratorNum(), 2u) << "the third entry's group is masked out";
    EXPECT_EQ(unit->getBatchMode(), 10u);
    EXPECT_EQ(unit->getTransMode(), 5u);
    EXPECT_EQ(unit->getPassNum(), 1u);
    EXPECT_EQ(unit->getRTBaseMapColor(), 0x11223344u);
    EXPECT_EQ(unit->getRTMaskMapAlpha(), 0x80u);
    const U2::Generator& plain = *unit->getGenerator(0);
    const U2::Generator& faded = *unit->getGenerator(1);
    EXPECT_EQ(faded.mListIndex, 1u);
    // A particle without extras takes just its own size. With both extras the fade data follows
    // the particle in 16 bytes and the motion data comes after that.
    EXPECT_EQ(plain.mRecordSize, sizeof(U2::Particle));
    EXPECT_EQ(faded.mFadeOffset, sizeof(U2::Particle));
    EXPECT_EQ(faded.mMotionOffset, sizeof(U2::Particle) + 16);
    EXPECT_EQ(faded.mRecordSize, sizeof(U2::Particle) + 16 + U2::kMotionSizeB);
    // The pools hold 16 records each. The pool of plain particles is rounded up to a multiple of
    // 16 bytes, and so is each of the two generator headers added below.
    const u32 pools = 16 * ((sizeof(U2::Particle) * 16 + 15) / 16) + 16 * faded.mRecordSize;
    EXPECT_EQ(unit->getGeneratorBuffSize(), 2 * ((sizeof(U2::Generator) + 15) & ~15u) + pools);
    u32 free = 0;
    // No frame has run yet, so all 16 records must be on the free list and marked as not alive.
    for (const U2::Particle* p = faded.mpFreeHead; p; p = p->mpNext, ++free)
        EXPECT_FALSE(p->isAlive());
    EXPECT_EQ(free, 16u);
}

TEST_F(Effect2DTest, aSingleParticleEmitterWaitsItsDelayAndStaysUntilTheParticleDies) {
    E2dEntry e;
    // Kind 0 emits one particle and is then finished, unlike the repeating kind 1.
    e.mKind[0] = 0;
    e.emitter<u16>(28, 5).fade(1, 0, 3, 0);
    U2* unit = playing({e});
    ASSERT_NE(unit, nullptr);
    const U2::Generator& g = *unit->getGenerator(0);
    for (u32 step = 1; step <= 5; ++step) {
        frame(*unit);
        EXPECT_EQ(g.mEmittedNum, 0u) << step;
    }
    frame(*unit);
    EXPECT_EQ(g.mEmittedNum, 1u);
    EXPECT_NE(g.mState & U2::GeneratorFinished, 0u);
    u32 frames = 6;
    while (unit->getState() == cUnit::StateAlive && frames < 20) {
        frame(*unit);
        ++frames;
    }
    // The particle appears in frame 6 and holds through 6, 7 and 8. Frame 9 is its dead phase, and
    // frame 10 finds the generator empty and ends the unit.
    EXPECT_EQ(frames, 10u) << "hold 3, then one step in the dead phase, then the finish";
    EXPECT_EQ(g.mpActiveHead, nullptr);
    EXPECT_EQ(g.mEmittedNum, 1u);
}

TEST_F(Effect2DTest, periodsFollowTheirRateAccumulators) {
    // Runs have a base of 4 steps and a range of 3. Rate 1 climbs from 4 to 7 and stays there,
    // rate -1 falls from 7 to 4 and stays, and rate 0 gives any length from 4 to 7.
    const struct {
        f32 mRate;
        std::vector<u32> mRuns;
    } cases[] = {{1.0f, {4, 5, 6, 7, 7, 7}}, {-1.0f, {7, 6, 5, 4, 4, 4}}, {0.0f, {}}};
    for (const auto& c : cases) {
        E2dEntry e = endless(1, 64);
        // The pause of one step at offset 44 separates the runs. Without it they would merge and
        // could not be measured.
        e.emitter<u16>(40, 4).emitter<u16>(42, 3).emitter<f32>(48, c.mRate).emitter<u16>(44, 1);
        U2* unit = playing({e}, "periods" + std::to_string(c.mRate));
        ASSERT_NE(unit, nullptr);
        const U2::Generator& g = *unit->getGenerator(0);
        std::vector<u32> runs;
        u32 run = 0;
        for (u32 step = 0; step < 60 && runs.size() < 6; ++step) {
            const u32 before = g.mEmitStepNum;
            frame(*unit);
            // The emitting step count stands still during a pause. The first such frame closes the
            // current run, and idle frames without a run are skipped.
            if (g.mEmitStepNum != before) {
                ++run;
            } else if (run) {
                runs.push_back(run);
                run = 0;
            }
        }
        if (c.mRate != 0.0f) {
            EXPECT_EQ(runs, c.mRuns) << c.mRate;
            continue;
        }
        ASSERT_FALSE(runs.empty());
        for (u32 r : runs) {
            EXPECT_GE(r, 4u);
            EXPECT_LE(r, 7u);
        }
    }
}

TEST_F(Effect2DTest, endlessPeriodsWithoutPauseEmitEveryStepAndAFullPoolSkips) {
    U2* unit = playing({endless(2, 50)});
    ASSERT_NE(unit, nullptr);
    const U2::Generator& g = *unit->getGenerator(0);
    for (u32 i = 0; i < 40; ++i)
        frame(*unit);
    // Two particles a step fill the pool of 50 after 25 steps. The step count goes on to 40, but
    // the particles that found no room are not counted as emitted.
    EXPECT_EQ(g.mEmitStepNum, 40u);
    EXPECT_EQ(g.mEmittedNum, 50u) << "a full pool skips its emissions uncounted";
    EXPECT_EQ(particles(g).size(), 50u);
    EXPECT_EQ(g.mLiveNum, 50u);
}

TEST_F(Effect2DTest, spreadStepsPlaceParticlesEvenlyBySequenceNumber) {
    E2dEntry e = endless(1, 12);
    // Sets the centre to (100, 50) and the half width to 10, and divides the width into 10 parts.
    // That makes 11 places from 90 to 110, each 2 apart.
    e.emitter<f32>(16, 100.0f)
        .emitter<f32>(20, 50.0f)
        .emitter<f32>(64, 10.0f)
        .emitter<u8>(80, 1)
        .emitter<u32>(84, 10);
    U2* unit = playing({e});
    ASSERT_NE(unit, nullptr);
    for (u32 i = 0; i < 12; ++i)
        frame(*unit);
    const std::vector<U2::Particle*> list = particles(*unit->getGenerator(0));
    ASSERT_EQ(list.size(), 12u);
    for (u32 i = 0; i < 12; ++i) {
        // The top bit of the field is not part of the number, so it is masked off.
        EXPECT_EQ(list[i]->mSequence & 0x7FFFFFFF, i);
        // Particle 0 is at 90 and particle 10 at 110. Particle 11 wraps round to 90 again, which
        // is why 12 particles are emitted.
        EXPECT_NEAR(list[i]->mX[list[i]->newest()], 100.0f - 10.0f + 2.0f * f32(i % 11), 1e-4f) << i;
        EXPECT_FLOAT_EQ(list[i]->mY[0], 50.0f) << "a zero half height";
    }
}

TEST_F(Effect2DTest, fadesScaleTheColourThroughTheirPhases) {
    E2dEntry alpha = endless(1, 4);
    alpha.mKind[0] = 0;
    // The fade takes 2 steps in, none held and 2 out, so the levels are half, full, half and then
    // dead.
    alpha.sprite<u32>(32, 0xFF2040FF).fade(1, 2, 0, 2);
    E2dEntry colour = alpha;
    colour.fade(2, 2, 0, 2);
    U2* unit = playing({alpha, colour});
    ASSERT_NE(unit, nullptr);
    // Fade kind 1 scales alpha and leaves the colour: 0xFF becomes 0x7F. Kind 2 scales the colour
    // and leaves alpha: 0x20, 0x40 and 0xFF become 0x10, 0x20 and 0x7F.
    const u32 expected[2][3] = {{0x7F2040FF, 0xFF2040FF, 0x7F2040FF}, {0xFF10207F, 0xFF2040FF, 0xFF10207F}};
    for (u32 step = 0; step < 3; ++step) {
        frame(*unit);
        for (u32 g = 0; g < 2; ++g) {
            const std::vector<U2::Particle*> list = particles(*unit->getGenerator(g));
            ASSERT_EQ(list.size(), 1u) << step;
            EXPECT_EQ(list[0]->mColor[list[0]->newest()], expected[g][step]) << g << " step " << step;
        }
    }
    frame(*unit);
    EXPECT_EQ(unit->getGenerator(0)->mpActiveHead, nullptr) << "dead on the fourth step";
    EXPECT_EQ(unit->getGenerator(1)->mpActiveHead, nullptr);
    // The generators are empty after the fourth step, and the unit needs one more frame to notice
    // and end.
    frame(*unit);
    EXPECT_EQ(unit->getState(), u32(cUnit::StateKillRequested));
}

TEST_F(Effect2DTest, aHeldParticleKeepsItsColourUntilFinish) {
    // A hold count of 0 holds until the particle is released, so the loop's limit of 100 stops the
    // count. A count of 3 gives the full fade-in step, 3 held steps and one half-faded step, 5 in
    // all.
    const struct {
        u16 mHoldCount;
        u32 mSteps;  // steps it lives after the fade-in when nothing releases it
    } cases[] = {{0, 100}, {3, 5}};
    for (const auto& c : cases) {
        E2dEntry e;
        e.mKind[0] = 0;
        e.fade(1, 1, 0, 2, 1, c.mHoldCount);
        U2* unit = playing({e}, "held" + std::to_string(c.mHoldCount));
        ASSERT_NE(unit, nullptr);
        const U2::Generator& g = *unit->getGenerator(0);
        u32 lived = 0;
        for (frame(*unit); g.mpActiveHead && lived < 100; ++lived) {
            if (lived < 4) {
                EXPECT_EQ(g.mpActiveHead->mColor[g.mpActiveHead->newest()], 0xFFFFFFFFu) << lived;
            }
            frame(*unit);
        }
        EXPECT_EQ(lived, c.mSteps) << c.mHoldCount;
        if (c.mHoldCount != 0)
            continue;
        // Releasing the generator starts the fade-out of 2 steps: half alpha shows after two
        // frames, and the third removes the particle.
        EXPECT_EQ(unit->finishGenerators(), 1u);
        frame(*unit);
        frame(*unit);
        ASSERT_NE(g.mpActiveHead, nullptr);
        EXPECT_EQ(g.mpActiveHead->mColor[g.mpActiveHead->newest()], 0x7FFFFFFFu);
        frame(*unit);
        EXPECT_EQ(g.mpActiveHead, nullptr);
    }
}

TEST_F(Effect2DTest, motionsMoveParticlesAndTheSameSeedReplaysThemAfterARestart) {
    E2dEntry ring = endless(2, 32);
    // The fixed seed 77 at offset 12 is what makes the random places and speeds repeat after a
    // restart.
    ring.emitter<s32>(12, 77).emitter<u8>(80, 3).emitter<f32>(64, 20.0f).emitter<f32>(72, 10.0f);
    ring.emitter<f32>(68, 5.0f).emitter<u8>(81, 1).emitter<f32>(88, 0.5f);
    ring.sprite<f32>(52, 2.0f).sprite<f32>(392, 0.1f).sprite<f32>(396, 0.2f);
    ring.motion(1, {0.0f, 3.14f, 2.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0.0f});
    E2dEntry accelerating = endless();
    accelerating.motion(1, {0.0f, 0.0f, 2.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f});
    E2dEntry damped = endless();
    damped.motion(2, {1.0f, 0.0f, 4.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f});
    U2* unit = playing({ring, accelerating, damped});
    ASSERT_NE(unit, nullptr);
    auto snapshot = [&] {
        std::vector<f32> values;
        for (u32 i = 0; i < 3; ++i) {
            for (const U2::Particle* p : particles(*unit->getGenerator(i))) {
                const u32 n = p->newest();
                values.insert(values.end(), {p->mX[n], p->mY[n], p->mAngle[n], p->mWidth[n], p->mSize});
            }
        }
        return values;
    };
    for (u32 i = 0; i < 6; ++i)
        frame(*unit);
    const std::vector<f32> first = snapshot();
    // Six steps give 12 particles from the ring at two a step and 6 from each of the others, with
    // five values per particle.
    ASSERT_EQ(first.size(), (12u + 6 + 6) * 5);
    unit->restart();
    for (u32 i = 0; i < 6; ++i)
        frame(*unit);
    // The comparison is exact, so a restart has to draw the random numbers again in the same order
    // from the same seed.
    EXPECT_EQ(snapshot(), first);

    // The oldest particles have taken six steps from the generator's position.
    const U2::Particle& a = *particles(*unit->getGenerator(1))[0];
    // The steps grow by 1.5, 2.0, 2.5, 3.0 and 3.5, which adds up to 44.5 after six of them.
    EXPECT_NEAR(a.mX[a.newest()], 2.0f + 3.5f + 5.5f + 8.0f + 11.0f + 14.5f, 1e-3f)
        << "acceleration and drift";
    EXPECT_NEAR(a.mY[a.newest()], 0.0f, 1e-4f);
    const U2::Particle& d = *particles(*unit->getGenerator(2))[0];
    // The direction is 1 radian and the first step 4 long. Halving each time, 1 + 0.5 + 0.25 +
    // 0.125 + 0.0625 + 0.03125 gives 1.96875.
    EXPECT_NEAR(d.mX[d.newest()], 4.0f * std::cos(1.0f) * 1.96875f, 1e-2f) << "each step half the last";
    EXPECT_NEAR(d.mY[d.newest()], 4.0f * std::sin(1.0f) * 1.96875f, 1e-2f);
}

TEST_F(Effect2DTest, badEntriesFailTheSetUpCleanly) {
    // Each case spoils one valid entry and names the expected failure bit and generator count. A
    // missing or foreign emitter or sprite block leaves nothing to play, and a capacity that
    // cannot be allocated gives no work block; 0xFFFFFFFF records would not even fit a 32-bit byte
    // count. Capacity 0 and unknown kinds are accepted, so their unit is set up and lives.
    const struct {
        const char* mName;
        std::function<void(E2dEntry&)> mEdit;
        u32 mBits;
        u32 mGenerators;
    } cases[] = {
        {"sprite block of another kind", [](E2dEntry& e) { e.mKind[1] = 1; }, U2::ControlNothingToPlay, 0},
        {"no sprite block", [](E2dEntry& e) { e.mKind[1] = 0x100; }, U2::ControlNothingToPlay, 0},
        {"no emitter block", [](E2dEntry& e) { e.mKind[0] = 0x100; }, U2::ControlNothingToPlay, 0},
        {"capacity 0xFFFFFFFF", [](E2dEntry& e) { e.emitter<u32>(8, 0xFFFFFFFF); }, U2::ControlNoWork, 0},
        {"capacity beyond the heap", [](E2dEntry& e) { e.emitter<u32>(8, 0x01000000); }, U2::ControlNoWork,
         0},
        {"capacity 0", [](E2dEntry& e) { e.emitter<u32>(8, 0); }, 0, 1},
        {"kinds out of range", [](E2dEntry& e) { e.mKind[0] = 9, e.mKind[2] = 0xEE, e.mKind[3] = 7; }, 0, 1},
        {"a missing animation", [](E2dEntry& e) { e.mBlock[1].name(288, "missing"); },
         U2::ControlGeneratorFailed, 0},
    };
    UnitHeapScope heap;
    u32 index = 0;
    for (const auto& c : cases) {
        E2dEntry e = endless();
        c.mEdit(e);
        rEffect2D* effect =
            hold<rEffect2D>("bad" + std::to_string(index++), "e2d", build2D(layout2D({}, {e}), 1, 60.0f));
        ASSERT_NE(effect, nullptr) << c.mName;
        // The unit belongs to the loop body and is destroyed before the heap scope that was opened
        // ahead of it.
        auto unit = std::make_unique<U2>();
        unit->setState(cUnit::StateAlive);
        unit->setEffect2D(effect);
        // The mask 0x7000 selects the bits for a failed set-up, so 0 means that it went through.
        EXPECT_EQ(unit->getControl() & 0x7000, c.mBits) << c.mName;
        EXPECT_EQ(unit->getGeneratorNum(), c.mGenerators) << c.mName;
        for (u32 i = 0; i < 8; ++i)
            frame(*unit);
        EXPECT_EQ(unit->getState() == cUnit::StateKillRequested, c.mGenerators == 0) << c.mName;
    }
}

TEST_F(Effect2DTest, blockWordsOutsideTheDataLeaveTheBlockOut) {
    E2dEntry e = endless();
    rEffect2D* ok = hold<rEffect2D>("words", "e2d", build2D(layout2D({}, {e}), 1, 60.0f));
    ASSERT_NE(ok, nullptr);
    const ZeByteSpan data = ok->getData();
    const u32 size = data.size();
    // Words hold an offset shifted by 8 and a kind. The cases place a block so close to the end
    // that it would run past it, far outside the data, or at 410, which is not a multiple of four.
    // Slots 0 and 1 are required, so the unit then has nothing to play. Slots 2 and 3 are
    // optional, and the unit plays without them.
    const struct {
        u32 mSlot;
        u32 mWord;
        u32 mBits;
    } cases[] = {{1, (size - 8) << 8, U2::ControlNothingToPlay},
                 {1, 0xFFFFFF00, U2::ControlNothingToPlay},
                 {0, (size - 4) << 8 | 1, U2::ControlNothingToPlay},
                 {2, (size - 4) << 8 | 1, 0},
                 {3, 0xFFFFFF02, 0},
                 {2, (408 + 2) << 8 | 1, 0}};
    for (const auto& c : cases) {
        // The word is patched in the loaded resource itself, so each case sees the damage at its
        // own slot.
        std::memcpy(const_cast<u8*>(data.data()) + 400 + 4 * c.mSlot, &c.mWord, 4);
        U2* unit = addEffect();
        unit->setEffect2D(ok);
        EXPECT_EQ(unit->getControl() & 0x7000, c.mBits) << c.mSlot << " " << c.mWord;
        for (u32 i = 0; i < 4; ++i)
            frame(*unit);
        // The unit lets go of the resource first, and then the original bytes are put back so that
        // the next case starts from valid data.
        unit->clear();
        std::memcpy(const_cast<u8*>(data.data()), layout2D({}, {e}).mBytes.data(), size);
    }
}

}  // namespace
