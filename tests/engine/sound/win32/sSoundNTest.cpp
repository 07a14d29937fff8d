/*
 * Checks the sound system against a running audio device: how mixed floats become 16-bit samples
 * in the looping buffer, how the write cursor stays ahead of the play cursor, and how a lost
 * device or buffer comes back. Tests that step the mixer hold its worker threads first and call
 * mixStep, mixFrame, writeBlock or move themselves, while the device goes on playing in real time.
 * Written samples are checked by reading the output buffer back behind a cursor. Settings are
 * exercised through the property list and a temporary ini file.
 */
#include "SoundSystemSupport.h"
#include "TestSoundOutput.h"
#include "ZeProperty.h"
#include "ZeRegistry.h"
#include "ZeTestFolder.h"
#include "ZeThread.h"
#include "rSoundCurveSet.h"
#include "rSoundDirectionalSet.h"
#include "sApp.h"
#include "sAppItem.h"
#include "sSoundNEqualizer.h"
#include "sSoundNReverb.h"
#include "sSoundNVoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

namespace {

constexpr u32 kBlock = sSoundN::kBlockFrames;

/// A sound system over the run's audio device, through an output the test can steer.
class SoundDevice : public testing::Test {
protected:
    void SetUp() override { make(0); }
    void TearDown() override { mpSound.reset(); }

    // The old system goes first, taking its output with it, before a new one opens the device. The
    // configuration must be set before the constructor runs, because that already tries to create
    // the device.
    void make(u32 speakerConfig) {
        mpSound.reset();
        mpOutput = new TestSoundOutput;
        mpOutput->mSpeakerConfig = speakerConfig;
        mpSound = std::make_unique<sSoundN>(true, mpOutput);
        ASSERT_TRUE(mpSound->hasDevice()) << "no sound device: the run's audio server is missing";
    }
    /// Holds the workers and fills the main bus: channel c sample i = value(c, i).
    template <class Value>
    void fillMainBus(Value value) {
        // The samples go straight into the mixer's own buffers and no lock is taken here, so the
        // tests call holdWorkers beforehand. Six channels are filled even for a stereo device,
        // since the fold-down happens later, in writeBlock.
        const SampleBufferList& bus = mpSound->getMainBus();
        for (u32 c = 0; c < 6; ++c) {
            for (u32 i = 0; i < kBlock; ++i)
                bus.mBuffer[c].mpData[i] = value(c, i);
        }
    }
    /// Writes the main bus as one block and reads it back as 16-bit samples.
    std::vector<s16> writeAndRead() {
        mpSound->writeBlock();
        const u32 bytes = mpSound->getChannelNum() * kBlock * 2;
        // writeBlock has moved the cursor past the new block, so the block starts one length
        // before it. Adding the buffer size first keeps the unsigned subtraction from wrapping:
        // with the cursor at 0, the block is the last one in the buffer.
        const u32 at =
            (mpSound->getWriteCursor() + mpSound->getBufferSize() - bytes) % mpSound->getBufferSize();
        const std::string raw = readOutput(*mpSound, at, bytes);
        std::vector<s16> samples(raw.size() / 2);
        std::memcpy(samples.data(), raw.data(), samples.size() * 2);
        return samples;
    }

    SoundTestMain mMain;
    TestSoundOutput* mpOutput = nullptr;  // owned by the system
    std::unique_ptr<sSoundN> mpSound;
};

TEST_F(SoundDevice, theDeviceGivesAStereoLoopingBufferAndItsCaps) {
    ZePropertyList list;
    mpSound->registerProperties(list);
    EXPECT_EQ(list.find("DeviceEnable")->getU8(), 1);
    EXPECT_EQ(mpSound->getCaps().mFlags, 0xF5Fu);
    EXPECT_EQ(list.find("DSCAPS_PRIMARYSTEREO")->getU8(), 1);
    // The expected value is worked out from the flags: 0xF5F contains bit 0x40, so the property
    // must read 1.
    EXPECT_EQ(list.find("DSCAPS_CERTIFIED")->getU8(), (0xF5Fu & 0x40) != 0);
    EXPECT_EQ(list.find("DSCAPS_PRIMARY8BIT")->getU8(), 1);
    EXPECT_EQ(list.find("MaxSecondarySampleRate")->getU32(), mpSound->getCaps().mMaxSecondarySampleRate);
    EXPECT_EQ(mpSound->getChannelNum(), 2u);
    // Half a second: 24000 frames of two 16-bit samples at 48 kHz.
    EXPECT_EQ(mpSound->getBufferSize(), 96000u);
    u32 status = 0;
    ASSERT_TRUE(mpSound->getOutput().getStatus(status));
    EXPECT_TRUE(status & SoundOutput::StatusPlaying);
    EXPECT_TRUE(status & SoundOutput::StatusLooping);
}

TEST_F(SoundDevice, aToneKeepsItsLevelJustBehindThePlayCursor) {
    // A 1 kHz tone looping on whole periods, at half level, given half gain on both front channels.
    // Kept past the system: the mixing thread plays it until the fixture ends.
    static const TestSample tone(buildFwse(sineSignal(48200, {1000.0f}, 0.5f), {48000, 96, 96 + 47904}));
    const f32 gains[6] = {0.5f, 0.5f, 0, 0, 0, 0};
    // The steps run on this thread, which follows the writer: a block counts once it is written right after
    // the one before while the writer stays ahead of the play cursor. A busy machine may hold the steps up
    // until the play cursor nears the writer, which then moves on and leaves stale blocks; only blocks of an
    // unbroken run are checked.
    holdWorkers(*mpSound);
    bindSample(*mpSound, 0, tone, gains);
    // 8191.75: the tone's half level times the half gain, at 16-bit full scale.
    const f32 expected = 0.5f * 0.5f * 32767.0f;
    using Clock = std::chrono::steady_clock;
    const auto playAhead = [&] {
        u32 play = 0;
        u32 write = 0;
        EXPECT_TRUE(mpSound->getOutput().getCurrentPosition(play, write));
        // The distance from the play cursor forward to the write cursor, taken round the ring.
        // With the writer at 4800 and play at 90800 it is (4800 + 96000 - 90800) % 96000 = 10000.
        return std::make_pair(play, (mpSound->getWriteCursor() + 96000 - play) % 96000);
    };
    // Behind the play cursor (more than half the buffer ahead) or within a block of it.
    const auto isNear = [](u32 ahead) { return ahead < 1920 || ahead > 48000; };
    u32 run = 0;  // bytes written in an unbroken run up to the write cursor
    const auto step = [&] {
        const u32 before = mpSound->getWriteCursor();
        mpSound->mixStep();
        const u32 written = (mpSound->getWriteCursor() + 96000 - before) % 96000;
        // A step that writes anything other than one stereo block has moved the cursor, and a play
        // cursor that is near may already have run into stale data, so both restart the run. A
        // step with nothing due writes 0 bytes and leaves the run as it was.
        run = isNear(playAhead().second) || (written != 0 && written != kBlock * 4) ? 0 : run + written;
    };
    const auto start = Clock::now();
    u32 checks = 0;
    // Only accepted checks count towards the 100. The time limit ends the loop on a machine that
    // keeps breaking the run.
    while (checks < 100 && Clock::now() - start < std::chrono::seconds(60)) {
        for (const auto until = Clock::now() + std::chrono::milliseconds(20); Clock::now() < until;) {
            step();
            ZeOsThread::sleep(0);
        }
        step();
        const auto [play, ahead] = playAhead();
        // 1920 bytes are 480 stereo frames, or 10 ms. That covers ten periods of the tone, so its
        // full peak lies inside whatever the phase.
        const std::string behind = readOutput(*mpSound, (play + 96000 - 1920) % 96000, 1920);
        f32 peak = 0.0f;
        for (u32 i = 0; i + 4 <= behind.size(); i += 4) {
            s16 left;
            std::memcpy(&left, behind.data() + i, 2);
            peak = std::max(peak, std::fabs(f32(left)));
        }
        // Tested before any check is skipped, because a silent or stale block may lower the peak
        // but must not raise it above the tone's level.
        EXPECT_LE(peak, expected * 1.05f) << "check " << checks;
        // The run has to cover everything from the start of the bytes read up to the writer. With
        // the writer 9600 bytes ahead, at least 11520 unbroken bytes are needed before the level
        // can be judged.
        if (isNear(ahead) || ahead + 1920 > run)
            continue;
        // At most 50 ms ahead when a frame is due, a block more once it is written and up to a block of
        // rounding when the writer has moved the cursor; no stale or silent block behind the play cursor.
        EXPECT_LE(ahead, 9600u + 1920u) << "check " << checks;
        EXPECT_NEAR(peak, expected, expected * 0.05f) << "check " << checks;
        ++checks;
    }
    mpSound->resumeWorkers();
    EXPECT_EQ(checks, 100u) << "the machine never ran the test for long enough";
}

TEST_F(SoundDevice, theWriterConvertsFoldsAndLimits) {
    holdWorkers(*mpSound);
    // Known values: truncated to 16 bits, interleaved left and right.
    fillMainBus([](u32 c, u32 i) {
        return c == 0 ? f32(i) / 300.0f - 0.4f : (c == 1 ? 0.3f - f32(i) / 400.0f : 0.0f);
    });
    std::vector<s16> out = writeAndRead();
    ASSERT_EQ(out.size(), 2 * kBlock);
    for (u32 i = 0; i < kBlock; ++i) {
        // The cast cuts towards zero instead of rounding: the first left sample is -0.4 * 32767 =
        // -13106.8 and must come out as -13106.
        ASSERT_EQ(out[2 * i], s16((f32(i) / 300.0f - 0.4f) * 32767.0f)) << i;
        ASSERT_EQ(out[2 * i + 1], s16((0.3f - f32(i) / 400.0f) * 32767.0f)) << i;
    }
    // The fold-down: centre and rears into both sides, the LFE nowhere.
    fillMainBus([](u32 c, u32) {
        // Each channel has its own value, so a swapped pair or a leaking LFE changes the result.
        // The left side sums to 0.07 + 0.174 + 0.147 = 0.391 and gives 12811, the right side to
        // 0.429 and gives 14057. Both stay under the limiter's threshold.
        const f32 values[6] = {0.0f, 0.0f, 0.1f, 0.5f, 0.2f, 0.3f};
        return values[c];
    });
    out = writeAndRead();
    EXPECT_EQ(out[0], s16((0.0f + 0.7f * 0.1f + 0.87f * 0.2f + 0.49f * 0.3f) * 32767.0f));
    EXPECT_EQ(out[1], s16((0.0f + 0.7f * 0.1f + 0.49f * 0.2f + 0.87f * 0.3f) * 32767.0f));
    EXPECT_EQ(mpSound->getCurrentLimitterScale(), 1.0f);

    // A peak of 1.8 over the threshold 0.9 halves the scale, ramped over 47 samples at the default rate.
    fillMainBus([](u32 c, u32 i) { return c == 0 ? (i == 0 ? 1.8f : 0.1f) : 0.0f; });
    out = writeAndRead();
    EXPECT_EQ(mpSound->getCurrentLimitterScale(), 0.5f);
    // 47 and not 48: 0.8f lies slightly above 0.8, so the product falls just short of 48 and the
    // cast drops the fraction.
    const u32 ramp = u32((1.0f - 0.8f) * 240.0f);
    EXPECT_EQ(ramp, 47u);
    // Sample 0 is left out because 1.8 at an almost full scale is beyond the 16-bit range. The
    // ramp counts from i + 1, so sample 46 has taken all 47 steps and sits exactly on half scale,
    // where the constant branch carries on.
    for (u32 i = 1; i < kBlock; ++i) {
        const f32 factor =
            i < ramp ? 32767.0f + f32(i + 1) * (0.5f - 1.0f) * 32767.0f / f32(ramp) : 0.5f * 32767.0f;
        ASSERT_EQ(out[2 * i], s16(0.1f * factor)) << i;
    }
    // Back under the threshold with response 1.0: the new scale at once.
    mpSound->setLimitter(0.9f, 1.0f);
    fillMainBus([](u32 c, u32) { return c == 0 ? 0.25f : 0.0f; });
    out = writeAndRead();
    EXPECT_EQ(mpSound->getCurrentLimitterScale(), 1.0f);
    EXPECT_EQ(out[0], s16(0.25f * 32767.0f));
    EXPECT_EQ(out[2 * 100], s16(0.25f * 32767.0f));
}

TEST_F(SoundDevice, aWriteCursorLeftBehindMovesFiftyMillisecondsAheadOnABlock) {
    holdWorkers(*mpSound);
    ZeOsThread::sleep(200);  // the play cursor passes the write cursor
    fillMainBus([](u32, u32) { return 0.0f; });
    // The estimate of the play cursor: the one read at the last frame moved on by the time since.
    const u32 before = soundMilliseconds();
    mpSound->writeBlock();
    const u32 after = soundMilliseconds();
    const u32 block = 2 * kBlock * 2;
    // The cursor now stands after the block, so stepping back one block length gives the place
    // where the writer put it.
    const u32 written = (mpSound->getWriteCursor() + 96000 - block) % 96000;
    EXPECT_EQ(written % block, 0u);
    bool isExpected = false;
    // The writer reads the clock somewhere between the two readings taken here, so each
    // millisecond in that span is tried and one match is enough.
    for (u32 now = before; now <= after; ++now) {
        // Stereo 16-bit sound at 48 kHz plays 192 bytes per millisecond, hence 2 * 96.
        const u32 estimate =
            (mpSound->getLastPlayCursor() + (now - mpSound->getLastFrameTime()) * 2 * 96) % 96000;
        // The estimate is rounded up to a block boundary, staying put if it is already on one, and
        // then moved on by 9600 bytes, which is 50 ms.
        isExpected |= written == ((estimate + block - 1) / block * block + 9600) % 96000;
    }
    EXPECT_TRUE(isExpected) << written;
}

TEST_F(SoundDevice, aCategoryWithItsEqualiserOffGoesStraightToTheMainBus) {
    const TestSample tone(buildFwse(sineSignal(48000, {1000.0f}, 0.5f), {48000, -1, -1, 0}));
    const f32 gains[6] = {1, 0, 0, 0, 0, 0};
    auto frameOf = [&](s32 category) {
        holdWorkers(*mpSound);
        bindSample(*mpSound, 0, tone, gains);
        // A category of -1 routes the voice past the category equalisers and gives the reference
        // the other frames are compared with.
        mpSound->getSeVoice(0).mEqNo = category;
        mpSound->mixFrame();
        const f32* left = mpSound->getMainBus().mBuffer[0].mpData;
        return std::vector<f32>(left, left + kBlock);
    };
    const std::vector<f32> plain = frameOf(-1);
    // Guards against comparing silence with silence. Zero crossings of the tone are 24 samples
    // apart, so two samples 10 apart cannot both be zero.
    EXPECT_GT(plain[100] * plain[100] + plain[110] * plain[110], 0.0f);
    EXPECT_EQ(frameOf(1), plain);  // no band on: the equaliser is not active
    mpSound->getCategoryEq(1).setBand(sSoundN::MultiBandEQUnit::BandMidHigh, true, 1000.0f, 12.0f, 1.0f, 0);
    EXPECT_NE(frameOf(1), plain);
    mpSound->reconfigure(128, 4, 2, false, true, true);  // category equalisers bypassed
    // The same band is switched on again after the reconfigure, so a match with the plain frame is
    // down to the bypass and not to a band that is off.
    mpSound->getCategoryEq(1).setBand(sSoundN::MultiBandEQUnit::BandMidHigh, true, 1000.0f, 12.0f, 1.0f, 0);
    EXPECT_EQ(frameOf(1), plain);
}

TEST_F(SoundDevice, aFiveOneLayoutWritesTheSixChannelsAsTheyAre) {
    make(6);  // DSSPEAKER_5POINT1
    EXPECT_EQ(mpSound->getChannelNum(), 6u);
    // Still half a second: 24000 frames, now of six 16-bit samples.
    EXPECT_EQ(mpSound->getBufferSize(), 288000u);
    holdWorkers(*mpSound);
    const f32 values[6] = {0.1f, -0.2f, 0.3f, 0.4f, -0.5f, 0.6f};
    fillMainBus([&](u32 c, u32) { return values[c]; });
    const std::vector<s16> out = writeAndRead();
    ASSERT_EQ(out.size(), 6 * kBlock);
    // With six channels nothing is folded, so the LFE value 0.4 must show up in its own slot.
    for (u32 i : {0u, 1u, 239u}) {
        for (u32 c = 0; c < 6; ++c)
            EXPECT_EQ(out[6 * i + c], s16(values[c] * 32767.0f)) << "frame " << i << " channel " << c;
    }
}

TEST_F(SoundDevice, failingStatusOrPositionLosesTheDeviceUntilTheNextMoves) {
    holdWorkers(*mpSound);
    // Both failures must take the same path. mixStep only marks the device as lost, the first move
    // drops it, and the second move, with the failure lifted, makes it again.
    for (bool* failure : {&mpOutput->mIsStatusFailing, &mpOutput->mIsPositionFailing}) {
        *failure = true;
        mpSound->mixStep();
        EXPECT_TRUE(mpSound->isDeviceLost());
        EXPECT_TRUE(mpSound->hasDevice());
        mpSound->move();
        EXPECT_FALSE(mpSound->hasDevice());
        EXPECT_FALSE(mpSound->isDeviceLost());
        *failure = false;
        mpSound->move();
        ASSERT_TRUE(mpSound->hasDevice());
        // The new writer starts 9600 bytes in, 50 ms of stereo sound.
        EXPECT_EQ(mpSound->getWriteCursor(), 2u * 4800u);
        u32 status = 0;
        ASSERT_TRUE(mpSound->getOutput().getStatus(status));
        EXPECT_TRUE(status & SoundOutput::StatusPlaying);
    }
}

TEST_F(SoundDevice, aDeviceThatCannotBeMadeAgainLeavesNoCapsAndAStereoCount) {
    make(6);  // DSSPEAKER_5POINT1
    holdWorkers(*mpSound);
    ASSERT_EQ(mpSound->getChannelNum(), 6u);
    ASSERT_NE(mpSound->getCaps().mFlags, 0u);
    mpOutput->mIsStatusFailing = true;
    mpSound->mixStep();
    mpSound->move();
    mpOutput->mIsStatusFailing = false;
    // The first move has only dropped the device. This makes the attempt in the next move fail
    // once, so the state without a device can be examined before a later move succeeds.
    mpOutput->mCreateFailNum = 1;
    mpSound->move();
    ASSERT_FALSE(mpSound->hasDevice());
    ZePropertyList list;
    mpSound->registerProperties(list);
    EXPECT_EQ(list.find("DeviceEnable")->getU8(), 0);
    EXPECT_EQ(mpSound->getCaps().mFlags, 0u);
    EXPECT_EQ(list.find("DSCAPS_PRIMARYSTEREO")->getU8(), 0);
    EXPECT_EQ(list.find("MaxSecondarySampleRate")->getU32(), 0u);
    // Without a device the count falls back to 2, although the output is still set to the
    // six-channel configuration. That configuration counts again once a device is made.
    EXPECT_EQ(mpSound->getChannelNum(), 2u);
    mpSound->move();
    ASSERT_TRUE(mpSound->hasDevice());
    EXPECT_EQ(mpSound->getChannelNum(), 6u);
    EXPECT_EQ(mpSound->getCaps().mFlags, 0xF5Fu);
}

TEST(SoundSystem, withoutADeviceEachMoveTriesOnceUntilOneIsMadeAndPlays) {
    SoundTestMain main;
    auto* output = new TestSoundOutput;
    output->mCreateFailNum = 3;
    sSoundN sound(true, output);
    holdWorkers(sound);
    // The constructor has already used up the first of the three failures.
    EXPECT_EQ(output->mCreateNum, 1u);
    // Attempts 2 and 3 fail here, so the fourth, in the move after the loop, is the first to reach
    // the real device.
    for (u32 tries = 2; tries <= 3; ++tries) {
        sound.move();
        EXPECT_EQ(output->mCreateNum, tries);
        EXPECT_FALSE(sound.hasDevice());
    }
    sound.move();
    ASSERT_TRUE(sound.hasDevice()) << "no sound device: the run's audio server is missing";
    EXPECT_EQ(sound.getWriteCursor(), sound.getChannelNum() * 4800u);
    u32 status = 0;
    ASSERT_TRUE(sound.getOutput().getStatus(status));
    EXPECT_TRUE(status & SoundOutput::StatusPlaying);
    sound.move();
    sound.move();
    // Once a device exists, further moves must not create another, so the count stays at 4.
    EXPECT_EQ(output->mCreateNum, 4u);
}

TEST_F(SoundDevice, aLostBufferIsRestoredInPlace) {
    holdWorkers(*mpSound);
    mpOutput->mIsBufferLost = true;
    mpOutput->mForcedPlay = 90800;  // 10,000 bytes behind the restored cursor: no frame is due afterwards
    mpSound->mixStep();
    // The first step only notices the loss. The buffer is restored on the following step, through
    // the same device and without a call to move.
    EXPECT_EQ(mpOutput->mRestoreNum, 0u);
    mpSound->mixStep();
    EXPECT_EQ(mpOutput->mRestoreNum, 1u);
    EXPECT_EQ(mpSound->getWriteCursor(), 4800u);
    EXPECT_TRUE(mpSound->hasDevice());
    EXPECT_FALSE(mpSound->isDeviceLost());
}

TEST(SoundSystem, speakerConfigurationsChooseTheChannelCount) {
    const struct {
        u32 mConfig;
        // The last two cases carry extra data in the high bits, where DirectSound packs the
        // speaker geometry. Only the low byte may decide: 0x140004 counts as 4 and gives 2
        // channels, 0x50006 counts as 6 and gives 6.
        u32 mChannels;
    } cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 6},  {4, 2},    {5, 6},        {6, 6},
                 {7, 6}, {8, 6}, {9, 6}, {10, 2}, {0xFF, 2}, {0x140004, 2}, {0x50006, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(sSoundN::channelsForSpeakerConfig(c.mConfig), c.mChannels) << std::hex << c.mConfig;
}

TEST_F(SoundDevice, qualitySettingsReconfigureAndKeepSetsAndReverb) {
    auto* curves = new rSoundCurveSet;
    auto* directional = new rSoundDirectionalSet;
    mpSound->setCurveSet(curves);
    mpSound->setDirectionalSet(directional);
    ZePropertyList list;
    mpSound->registerProperties(list);
    list.find("ReverbTime")->setF32(2.0f);
    EXPECT_FLOAT_EQ(mpSound->getReverbParam().mReverbTime, 2.0f);
    const struct {
        const char* mName;
        u32 mValue;
        // What the property reads back after limiting: 200 voices become 128, while the final 40
        // is in range and is kept as it is.
        u32 mStored;
    } cases[] = {
        {"SeVoiceNum", 200, 128}, {"StreamVoiceNum", 9, 8}, {"ReverbQuality", 7, 3}, {"SeVoiceNum", 40, 40}};
    for (const auto& c : cases) {
        list.find(c.mName)->setU32(c.mValue);
        EXPECT_EQ(list.find(c.mName)->getU32(), c.mStored) << c.mName;
        EXPECT_EQ(mpSound->getCurveSet(), curves) << c.mName;
        EXPECT_EQ(mpSound->getDirectionalSet(), directional) << c.mName;
        // One reference belongs to this test and one to the system. A reconfigure that leaked or
        // dropped a reference would change the count.
        EXPECT_EQ(curves->getRefCount(), 2) << c.mName;
        EXPECT_EQ(directional->getRefCount(), 2) << c.mName;
        EXPECT_FLOAT_EQ(mpSound->getReverbParam().mReverbTime, 2.0f) << c.mName;
    }
    EXPECT_EQ(mpSound->getReverbQuality(), 3u);
    list.find("CategoryEQ")->setU8(0);
    EXPECT_FALSE(mpSound->isCategoryEq());
    EXPECT_TRUE(mpSound->getCategoryEq(0).isBypass());

    for (const char* name : {"SeMasterVol", "BgmMasterVol", "EnvMasterVol", "VoiceMasterVol"}) {
        list.find(name)->setU32(300);
        EXPECT_EQ(list.find(name)->getU32(), 127u) << name;
        // A value in range after the limited one shows that the setter stores what it is given and
        // does not just stick at 127.
        list.find(name)->setU32(40);
        EXPECT_EQ(list.find(name)->getU32(), 40u) << name;
    }
    list.find("DopplerMasterScaler")->setF32(5.0f);
    EXPECT_EQ(mpSound->getDopplerMasterScaler(), 1.0f);
    list.find("DopplerMasterScaler")->setF32(-1.0f);
    EXPECT_EQ(mpSound->getDopplerMasterScaler(), 0.0f);
    list.find("ITU-R")->callEvent();
    // Angles are fractions of half a turn: 0.611111 * 180 is 110 degrees, and the 0.1666667 below
    // is 30 degrees.
    EXPECT_FLOAT_EQ(mpSound->getSpeakerAngle(2), 0.611111f);
    list.find("LeftFront")->setF32(0.3f);
    EXPECT_FLOAT_EQ(mpSound->getSpeakerAngle(0), 0.3f);
    // Setting one front speaker must leave the other at the angle the layout event gave it.
    EXPECT_FLOAT_EQ(mpSound->getSpeakerAngle(1), 0.1666667f);
    // The system lets go of its references first, then the test releases its own.
    mpSound->setCurveSet(nullptr);
    mpSound->setDirectionalSet(nullptr);
    curves->release();
    directional->release();
}

TEST(SoundSystem, settingsItemsComeFromTheSoundsSection) {
    ZeTestFolder folder;
    // The registry is global, so its path is kept here and put back at the end for the tests that
    // follow.
    const std::string previous = gZeRegistry.getPath();
    gZeRegistry.setPath(ZeRegistry::KindPath, folder.file("config.ini").c_str());
    {
        std::ofstream config(folder.file("config.ini"), std::ios::binary);
        config << "[SOUNDS]\r\nSeVoiceNum=64\r\nReverbQuality=LOW\r\n";
    }
    SoundTestMain main;
    auto app = std::make_unique<sApp>();
    auto sound = std::make_unique<sSoundN>(false);
    const sApp::Item* items[3] = {};
    for (u32 i = 0; i < app->getItemNum(); ++i) {
        const sApp::Item* item = app->getItem(i);
        for (u32 k = 0; k < 3; ++k) {
            const char* names[3] = {"SeVoiceNum", "ReverbQuality", "CategoryEQ"};
            if (std::strcmp(item->getName(), names[k]) == 0)
                items[k] = item;
        }
    }
    ASSERT_TRUE(items[0] && items[1] && items[2]);
    EXPECT_EQ(items[0]->getKind(), sApp::Item::KindInteger);
    EXPECT_EQ(items[0]->getSection(), sApp::SectionSounds);
    // Both ends of the range 16 to 128 are allowed, and the values just outside are refused.
    EXPECT_TRUE(items[0]->isAllowed(16));
    EXPECT_TRUE(items[0]->isAllowed(128));
    EXPECT_FALSE(items[0]->isAllowed(15));
    EXPECT_FALSE(items[0]->isAllowed(129));
    EXPECT_EQ(items[1]->getKind(), sApp::Item::KindChoice);
    ASSERT_EQ(items[1]->getChoiceCount(), 3u);
    EXPECT_STREQ(items[1]->getChoice(0).mpName, "NONE");
    EXPECT_STREQ(items[1]->getChoice(2).mpName, "HIGH");
    EXPECT_EQ(items[1]->getChoice(2).mValue, 2u);
    EXPECT_EQ(items[2]->getKind(), sApp::Item::KindOnOff);
    // Reading the items carries the file's values into the sound system: 64 voices, and LOW as
    // quality 1, between NONE and HIGH.
    app->readItems();
    EXPECT_EQ(sound->getSeVoiceNum(), 64u);
    EXPECT_EQ(sound->getReverbQuality(), 1u);
    app.reset();
    sound.reset();
    gZeRegistry.setPath(ZeRegistry::KindPath, previous.c_str());
}

}  // namespace
