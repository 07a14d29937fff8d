#include "SoundSystemSupport.h"
#include "ZeProperty.h"
#include "ZeThread.h"
#include "sSoundNVoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

f64 millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<f64, std::milli>(Clock::now() - start).count();
}

/// Run with the audio drivers turned off: the system has no device and is paced by the clock.
class SoundNoDevice : public testing::Test {
protected:
    void SetUp() override {
        mpSound = std::make_unique<sSoundN>(false);
        ASSERT_FALSE(mpSound->hasDevice()) << "these tests run without a sound device (HV_AUDIO=off)";
    }
    void TearDown() override { mpSound.reset(); }

    u32 readerPosition() {
        ZeScopedLock lock(mpSound->getChannelLock());
        return mpSound->getSeVoice(0).mChain.getReader().getPosition();
    }

    SoundTestMain mMain;
    std::unique_ptr<sSoundN> mpSound;
};

constexpr f32 kCentre[6] = {0, 0, 1, 0, 0, 0};

TEST_F(SoundNoDevice, theClockPacesTwoHundredFramesASecond) {
    ZePropertyList list;
    mpSound->registerProperties(list);
    EXPECT_EQ(list.find("DeviceEnable")->getU8(), 0);
    // Kept past the system: the mixing thread plays it until the fixture ends.
    static const TestSample sample(buildFwse(sineSignal(96000, {440.0f}, 0.5f), {48000, -1, -1, 0}));
    // The steps run on this thread, so every gap between them is seen: a step owing more than 20 ms drops
    // the rest by design, which only a machine too busy to run the thread brings about.
    holdWorkers(*mpSound);
    bindSample(*mpSound, 0, sample, kCentre);
    mpSound->mixStep();  // the frames owed since the system started
    const u32 first = readerPosition();
    const auto start = Clock::now();
    auto last = start;
    f64 dropped = 0.0;
    while (millisecondsSince(start) < 1000.0) {
        ZeOsThread::sleep(1);
        const auto now = Clock::now();
        // Up to a frame (5 ms) may be owed already when a gap starts.
        dropped += std::max(0.0, std::chrono::duration<f64, std::milli>(now - last).count() - 15.0);
        last = now;
        mpSound->mixStep();
    }
    const f64 elapsed = std::chrono::duration<f64, std::milli>(last - start).count();
    const f64 frames = f64((readerPosition() - first) / sSoundN::kBlockFrames);
    mpSound->resumeWorkers();
    // Compared with the time that really passed, less what late steps dropped (none on an idle machine).
    const f64 most = elapsed / 5.0;
    const f64 least = (elapsed - dropped) / 5.0;
    EXPECT_LE(frames, most + 10.0 + most * 0.15);
    EXPECT_GE(frames, least - 10.0 - least * 0.15) << dropped << " ms dropped";
}

TEST_F(SoundNoDevice, aLateStepMixesTheFramesItOwesUpToTwentyMilliseconds) {
    static const TestSample sample(buildFwse(sineSignal(96000, {440.0f}, 0.5f), {48000, -1, -1, 0}));
    holdWorkers(*mpSound);
    bindSample(*mpSound, 0, sample, kCentre);
    mpSound->mixStep();  // the frames owed since the system started
    for (const u32 late : {12u, 200u}) {
        ZeOsThread::sleep(late);
        const u32 at = readerPosition();
        mpSound->mixStep();
        // Two frames or more after 12 ms; never more than 20 ms however late (a tick may pass meanwhile).
        const u32 frames = (readerPosition() - at) / sSoundN::kBlockFrames;
        EXPECT_GE(frames, late < 20 ? 2u : 4u) << late;
        EXPECT_LE(frames, 5u) << late;
    }
    mpSound->resumeWorkers();
}

TEST_F(SoundNoDevice, aHundredMillisecondSampleEndsInRealTime) {
    static const TestSample sample(buildFwse(sineSignal(4800, {440.0f}, 0.5f), {48000, -1, -1, 0}));
    PacedSteps steps(*mpSound);
    bindSample(*mpSound, 0, sample, kCentre);
    while (!mpSound->getSeVoice(0).mChain.getReader().isFinished()) {
        ASSERT_LT(steps.elapsed(), 60000.0);
        steps.step();
    }
    // Paced, not mixed at once; a block or two of mixing ahead, and the time late steps dropped, allowed.
    EXPECT_GE(steps.elapsed(), 80.0);
    EXPECT_LE(steps.elapsed() - steps.dropped(), 400.0) << steps.dropped() << " ms dropped";
}

TEST_F(SoundNoDevice, cleanupReconfigurationAndDestructionNeverHang) {
    const TestSample sample(buildFwse(sineSignal(9600, {440.0f}, 0.5f), {48000, -1, -1, 0}));
    bindSample(*mpSound, 0, sample, kCentre);
    ZeOsThread::sleep(20);
    mpSound->cleanup();
    EXPECT_EQ(mpSound->getMixRecord(0).mState, 0);
    EXPECT_EQ(mpSound->getSeVoice(0).mChain.getReader().getDescriptor(), nullptr);
    mpSound->move();
    mpSound->reconfigure(64, 2, 1, false, true, true);
    EXPECT_EQ(mpSound->getSeVoiceNum(), 64u);
    // Ten seconds: a busy machine may stop the workers late, a hang never stops them.
    auto start = Clock::now();
    mpSound.reset();
    EXPECT_LT(millisecondsSince(start), 10000.0);

    mpSound = std::make_unique<sSoundN>(false);
    holdWorkers(*mpSound);
    start = Clock::now();
    mpSound.reset();
    EXPECT_LT(millisecondsSince(start), 10000.0);
}

TEST_F(SoundNoDevice, aWorkerHeldWhileItWaitsForTheChannelLockStepsNoMoreAndRunsOnWhenLetGo) {
    static const TestSample sample(buildFwse(sineSignal(96000, {440.0f}, 0.5f), {48000, -1, -1, 0}));
    bindSample(*mpSound, 0, sample, kCentre);
    // The mixing thread wakes every millisecond: held on the lock, it is waiting for it when the hold
    // comes. Held from outside there, it would keep the system's own wait list locked and the leave below
    // would never return.
    for (u32 round = 0; round < 400; ++round) {
        {
            ZeScopedLock lock(mpSound->getChannelLock());
            ZeOsThread::sleep(2);
            mpSound->suspendWorkers();
        }
        const u32 held = readerPosition();
        ZeOsThread::sleep(round == 0 ? 30 : 1);
        ASSERT_EQ(readerPosition(), held) << "a held worker mixed, round " << round;
        mpSound->resumeWorkers();
    }
    const u32 at = readerPosition();
    const auto start = Clock::now();
    while (readerPosition() == at)
        ASSERT_LT(millisecondsSince(start), 60000.0) << "the worker never ran again";
    holdWorkers(*mpSound);
    const auto end = Clock::now();
    mpSound.reset();
    EXPECT_LT(millisecondsSince(end), 10000.0);
}

}  // namespace
