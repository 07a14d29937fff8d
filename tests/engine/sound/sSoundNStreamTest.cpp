/*
 * Drives the streaming side of the sound system by hand and compares what it decodes and mixes
 * with a direct decode of the same Ogg file. The workers are held, so most tests decide each step
 * themselves: playStream() hands in a request, move() brings it into effect and advances states
 * and fades, decodeStreams() fills the rings of the voices by halves, and mixFrame() reads them. A
 * half has to be read before new samples can replace it, so the tests alternate consumeHalf() and
 * decodeStreams(). Requests must be added before the table is converted.
 */
#include "SoundFile.h"
#include "SoundSystemSupport.h"
#include "SoundTestSupport.h"
#include "ZeProperty.h"
#include "rSoundRandom.h"
#include "rSoundSourceOggVorbis.h"
#include "rSoundStreamRequest.h"
#include "sResource.h"
#include "sSoundNVoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using Voice = sSoundN::Voice;
// Each ring holds two halves of 24000 samples, half a second each at 48 kHz, so that one can be
// refilled while the other is played.
constexpr u32 kHalf = 24000;

/// A sound system with its workers held over a resource manager that holds the test's Ogg files, and a
/// stream table converted from elements the test adds; frames at 60 a second.
class SoundStreams : public SoundResourceTest {
protected:
    void SetUp() override {
        SoundResourceTest::SetUp();
        mMain.setActualFps(60.0f);
        mpSound = std::make_unique<sSoundN>(false);
        holdWorkers(*mpSound);
        ZePropertyList list;
        mpSound->registerProperties(list);
        // With the correction off, the levels are plain products of volumes out of 127, as the
        // peak checks expect.
        list.find("CorrectVolume")->setU8(0);
        mpTable = new rSoundStreamRequestXml;
        mpTable->mElementList.setAutoDelete(true);
    }
    void TearDown() override {
        // The sound system goes first, since its voices may still be playing from the table and
        // the sources that are released next.
        mpSound.reset();
        mpTable->release();
        for (rSoundSource* source : mSources)
            source->release();
        SoundResourceTest::TearDown();
    }
    /// Writes `bytes` as a music file and loads it.
    rSoundSource* addSource(const char* name, const std::string& bytes) {
        writeData(name, "sngw", bytes);
        auto* source = static_cast<rSoundSource*>(
            mpManager->getResource(&rSoundSourceMusic::sClassRecord, name, sResource::RequestLoad));
        EXPECT_NE(source, nullptr) << name;
        mSources.push_back(source);
        return source;
    }
    // The defaults make an entry that simply plays its source at the full volume of 127. An entry
    // with a null source brings no sound of its own: depending on its command it resumes, fades,
    // picks another entry or only passes on its link.
    rSoundStreamRequestXml::ElementData* addRequest(u16 number, cResource* source, u32 command = 1) {
        auto* element = new rSoundStreamRequestXml::ElementData;
        element->mReqNo = number;
        element->mCommand = command;
        element->mVol = 127;
        soundHold(element->mpSource, source);
        mpTable->mElementList.add(element);
        return element;
    }
    // One move stands for one game frame of 1/60 second, the unit in which fades advance.
    void frames(u32 count) {
        for (u32 i = 0; i < count; ++i)
            mpSound->move();
    }
    sSoundN::StreamVoice& voice(u32 index = 0) const { return mpSound->getStreamVoice(index); }
    /// Mixes until the reader has read half a ring more (silent blocks while a half is missing do not count).
    void consumeHalf(u32 index = 0) {
        u32 read = 0;
        // A half takes 100 blocks of 240 samples; the limit of 400 ends the loop when the voice
        // has stopped and the position no longer moves.
        for (u32 i = 0; i < 400 && read < kHalf; ++i) {
            const u32 before = voice(index).mChain.getReader().getPosition();
            mpSound->mixFrame();
            read += voice(index).mChain.getReader().getPosition() != before ? sSoundN::kBlockFrames : 0;
        }
    }
    /// Expects half `half` of every ring to hold `signal` from `from` on (zeros past its end).
    void expectHalf(const Signal& signal, u32 half, const std::vector<u32>& positions, const char* what) {
        for (u32 c = 0; c < signal.size(); ++c) {
            const f32* ring = voice().ring(c) + half * kHalf;
            // Mismatches are counted, so a bad half gives one failure instead of up to 24000. The
            // comparison is exact: the stream has to give the very samples of the direct decode.
            u32 wrong = 0;
            for (u32 i = 0; i < kHalf; ++i) {
                const u32 at = positions[i];
                const f32 expected = at < signal[c].size() ? signal[c][at] : 0.0f;
                wrong += ring[i] != expected;
            }
            EXPECT_EQ(wrong, 0u) << what << " channel " << c;
        }
    }

    SoundTestMain mMain;
    std::unique_ptr<sSoundN> mpSound;
    rSoundStreamRequestXml* mpTable = nullptr;
    std::vector<rSoundSource*> mSources;
};

std::vector<u32> run(u32 from, u32 count = kHalf) {
    std::vector<u32> positions(count);
    for (u32 i = 0; i < count; ++i)
        positions[i] = from + i;
    return positions;
}

TEST_F(SoundStreams, theRingsHoldTheDirectDecodeHalfByHalf) {
    const OggFile ogg = buildOgg(sineSignal(150000, {440.0f, 660.0f}, 0.5f), 48000, {});
    const Signal direct = decodeOggDirect(ogg.mBytes);
    addRequest(1, addSource("bgm\\plain", ogg.mBytes));
    mpTable->convert();
    mpSound->playStream(mpTable, 1, nullptr);
    frames(1);
    ASSERT_EQ(voice().mState, Voice::StatePlaying);
    mpSound->decodeStreams();
    expectHalf(direct, 0, run(0), "first half");
    // Halves alternate, so half k of the file lies in ring half k % 2. With the first one, six
    // halves cover 144000 of the 150000 samples, which leaves 6000 for the last.
    for (u32 k = 1; k <= 5; ++k) {
        consumeHalf();
        mpSound->decodeStreams();
        expectHalf(direct, k % 2, run(k * kHalf), "later half");
    }
    // Past the end: the rest of the last half is silence and the voice stops once the reader ends.
    for (u32 k = 0; k < 4 && voice().mState == Voice::StatePlaying; ++k) {
        consumeHalf();
        mpSound->decodeStreams();
        frames(1);
    }
    EXPECT_EQ(voice().mState, Voice::StateIdle);
    // The mix records of the streams come after those of the sound effects, so stream 0 has index
    // kSeVoiceMax.
    EXPECT_EQ(mpSound->getMixRecord(sSoundN::kSeVoiceMax).mState, 0);
}

TEST_F(SoundStreams, aLoopedSourceGoesOnFromItsLoopStart) {
    const OggFile ogg =
        buildOgg(sineSignal(60000, {440.0f}, 0.5f), 48000, {"LoopStart=10000", "LoopEnd=40000"});
    const Signal direct = decodeOggDirect(ogg.mBytes);
    addRequest(1, addSource("bgm\\loop", ogg.mBytes));
    mpTable->convert();
    mpSound->playStream(mpTable, 1, nullptr);
    frames(1);
    std::vector<u32> order;
    // LoopEnd is exclusive: 39999 is followed by 10000. The first half is 0 to 23999; the second
    // holds 24000 to 39999 and then 10000 to 17999, so the jump falls inside a half and not at its
    // edge.
    for (u32 at = 0; order.size() < 6 * kHalf; at = at + 1 == 40000 ? 10000 : at + 1)
        order.push_back(at);
    for (u32 k = 0; k < 6; ++k) {
        if (k > 0)
            consumeHalf();
        mpSound->decodeStreams();
        expectHalf(direct, k % 2,
                   std::vector<u32>(order.begin() + k * kHalf, order.begin() + (k + 1) * kHalf), "looped");
    }
    frames(1);
    EXPECT_EQ(voice().mState, Voice::StatePlaying);
}

TEST_F(SoundStreams, musicPlaysAtItsVolumeAndPreparedStreamsWaitPaused) {
    const OggFile ogg = buildOgg(sineSignal(96000, {1000.0f, 1000.0f}, 0.5f), 48000, {});
    const Signal direct = decodeOggDirect(ogg.mBytes);
    rSoundSource* source = addSource("bgm\\tone", ogg.mBytes);
    addRequest(1, source)->mVol = 100;
    auto* prepared = addRequest(2, source, 10);
    // Entries 2 and 3 carry the same mID_1; that is how entry 3, which has no source, finds the
    // voice that entry 2 prepared.
    prepared->mID_1 = 2;
    auto* resume = addRequest(3, nullptr);
    resume->mID_1 = 2;
    mpTable->convert();
    mpSound->setMasterVolume(1, 64);
    mpSound->playStream(mpTable, 1, nullptr);
    frames(1);
    mpSound->decodeStreams();
    f32 peak = 0.0f;
    f32 directPeak = 0.0f;
    // Forty blocks are 9600 samples, well inside the 24000 decoded, so no further decode is
    // needed. At 1000 Hz a cycle is 48 samples, so every block holds full peaks.
    for (u32 k = 0; k < 40; ++k) {
        mpSound->mixFrame();
        for (u32 i = 0; i < sSoundN::kBlockFrames; ++i) {
            peak = std::max(peak, std::fabs(mpSound->getMainBus().mBuffer[0].mpData[i]));
            directPeak = std::max(directPeak, std::fabs(direct[0][k * sSoundN::kBlockFrames + i]));
        }
    }
    // Master volume 64 and entry volume 100 multiply: 64/127 * 100/127 is about 0.397 of the
    // direct peak.
    EXPECT_NEAR(peak, directPeak * 64.0f / 127.0f * 100.0f / 127.0f, directPeak * 0.01f);
    mpSound->stopStream(nullptr, -1, sSoundN::anyOwner());
    frames(1);
    EXPECT_EQ(voice().mState, Voice::StateIdle);

    // Command 10 prepares and waits paused once the first half is there; a second start is refused.
    mpSound->playStream(mpTable, 2, nullptr);
    frames(1);
    EXPECT_EQ(voice().mState, Voice::StatePreparing);
    mpSound->decodeStreams();
    frames(1);
    EXPECT_EQ(voice().mState, Voice::StatePaused);
    mpSound->playStream(mpTable, 2, nullptr);
    frames(1);
    EXPECT_EQ(voice(1).mState, Voice::StateIdle);
    EXPECT_FALSE(voice(1).isAlive());
    // An entry of the same identifiers without a source starts it.
    mpSound->playStream(mpTable, 3, nullptr);
    frames(1);
    EXPECT_EQ(voice().mState, Voice::StatePlaying);
    EXPECT_EQ(mpSound->getStreamState(mpTable, 2, sSoundN::anyOwner()), Voice::StatePlaying);
}

TEST_F(SoundStreams, stereoMusicKeepsItsVolumeFrameAfterFrame) {
    const OggFile ogg = buildOgg(sineSignal(96000, {1000.0f, 1000.0f}, 0.5f), 48000, {});
    addRequest(1, addSource("bgm\\tone", ogg.mBytes))->mVol = 64;
    mpTable->convert();
    mpSound->playStream(mpTable, 1, nullptr);
    frames(1);
    mpSound->decodeStreams();
    // The peaks are taken anew after each move, so a volume that drifts or is applied twice on a
    // later frame is seen. Four frames of four blocks use 3840 samples, all from the first half.
    for (u32 frame = 0; frame < 4; ++frame) {
        frames(1);
        f32 peak[2] = {};
        for (u32 k = 0; k < 4; ++k) {
            mpSound->mixFrame();
            for (u32 c = 0; c < 2; ++c) {
                for (u32 i = 0; i < sSoundN::kBlockFrames; ++i)
                    peak[c] = std::max(peak[c], std::fabs(mpSound->getMainBus().mBuffer[c].mpData[i]));
            }
        }
        for (u32 c = 0; c < 2; ++c)
            EXPECT_NEAR(peak[c], 0.5f * 64.0f / 127.0f, 0.02f) << "frame " << frame << " channel " << c;
    }
}

TEST_F(SoundStreams, aPausedStreamWithAStopPendingNeitherRefusesAStartNorIsResumed) {
    const OggFile ogg = buildOgg(sineSignal(96000, {1000.0f}, 0.5f), 48000, {});
    rSoundSource* source = addSource("bgm\\restart", ogg.mBytes);
    auto* prepared = addRequest(2, source, 10);
    prepared->mID_1 = 2;
    auto* resume = addRequest(3, nullptr);
    resume->mID_1 = 2;
    mpTable->convert();
    // After the stop, entry 2 starts a new voice, and entry 3 (no source: a resume) leaves the stop alone.
    const struct {
        u16 mNumber;
        bool mIsStarted;
    } cases[] = {{2, true}, {3, false}};
    for (const auto& c : cases) {
        mpSound->playStream(mpTable, 2, nullptr);
        frames(1);
        mpSound->decodeStreams();
        frames(1);
        ASSERT_EQ(voice().mState, Voice::StatePaused) << c.mNumber;
        // The stop and the start are both handed in before the next move, so the start meets a
        // voice that is still paused but already due to stop.
        mpSound->stopStream(mpTable, 2, sSoundN::anyOwner());
        mpSound->playStream(mpTable, c.mNumber, nullptr);
        frames(1);
        EXPECT_EQ(voice().mState, Voice::StateIdle) << c.mNumber;
        EXPECT_EQ(voice(1).isAlive(), c.mIsStarted) << c.mNumber;
        mpSound->stopStream(nullptr, -1, sSoundN::anyOwner());
        frames(1);
    }
}

TEST_F(SoundStreams, aFadeInRisesToTheEntryVolumeWithoutItsRandomSpread) {
    const OggFile ogg = buildOgg(sineSignal(48000, {440.0f}, 0.5f), 48000, {});
    auto* fadeIn = addRequest(1, addSource("bgm\\rise", ogg.mBytes), 5);
    // Equal limits make the random part a fixed -60: if the fade took it in, the target would be
    // 127 - 60 = 67 instead of 127.
    fadeIn->mRandomVolumeMin = fadeIn->mRandomVolumeMax = -60;
    mpTable->convert();
    mpSound->playStream(mpTable, 1, nullptr);
    frames(1);
    EXPECT_EQ(voice().mVolume, 0);
    EXPECT_EQ(voice().mFadeTarget, 127);
    frames(1);
    EXPECT_EQ(voice().mVolume, 127);
}

TEST_F(SoundStreams, aRandomPicksLinksRunPastEntriesThatDoNothing) {
    const OggFile ogg = buildOgg(sineSignal(9600, {1000.0f}, 0.5f), 48000, {});
    rSoundSource* source = addSource("bgm\\pick", ogg.mBytes);
    auto* random = new rSoundRandomXml;
    random->mElementList.setAutoDelete(true);
    auto* set = new rSoundRandomXml::ElementData;
    set->mReqNo = 1;
    // A single choice at 100 percent makes the pick certain: entry 5 draws from set 1 and gets
    // entry 11.
    set->mRandomReqNo[0] = 11;
    set->mPercent[0] = 100;
    set->mIsSimpleRandomMode = true;
    random->mElementList.add(set);
    random->convert();
    soundHold(mpTable->mpRandomRequestTable, random);
    random->release();
    auto* entry = addRequest(5, nullptr, 4);
    entry->mRandomReqNo = 1;
    // The chain is 11, 12, 13. Entry 12 has command 0 and no source, so it starts nothing, yet its
    // link has to be followed; voices 0 and 1 belong to 11 and 13.
    addRequest(11, source)->mLink = 12;
    addRequest(12, nullptr, 0)->mLink = 13;
    addRequest(13, source);
    mpTable->convert();
    mpSound->playStream(mpTable, 5, nullptr);
    frames(1);
    for (u32 i = 0; i < 2; ++i) {
        EXPECT_TRUE(voice(i).isAlive()) << i;
        EXPECT_EQ(voice(i).mAnswerNo, 5) << "found by the random entry's number";
    }
}

TEST_F(SoundStreams, fadesMoveTheVolumeFrameByFrame) {
    const OggFile ogg = buildOgg(sineSignal(48000, {440.0f}, 0.5f), 48000, {"LoopStart=0", "LoopEnd=47000"});
    rSoundSource* source = addSource("bgm\\fade", ogg.mBytes);
    auto* fadeIn = addRequest(1, source, 5);
    // 2000 ms at 60 frames a second are the 120 frames expected below.
    fadeIn->mTime = 2000;
    fadeIn->mVol = 127;
    const struct {
        u16 mNumber;
        u32 mCommand;
        s16 mVol;
    } fades[] = {{6, 6, 0}, {7, 7, 100}, {8, 8, 50}, {9, 9, 50}};
    for (const auto& f : fades) {
        auto* entry = addRequest(f.mNumber, nullptr, f.mCommand);
        entry->mVol = f.mVol;
        // 500 ms are 30 frames, so the 40 frames run for each step let the fade finish.
        entry->mTime = 500;
    }
    mpTable->convert();
    mpSound->playStream(mpTable, 1, nullptr);
    frames(1);
    u32 frame = 0;
    s32 last = 0;
    // Bounded so that a fade that stalls fails the check on the count instead of hanging.
    while (voice().mVolume < 127 && frame < 200) {
        frames(1);
        ++frame;
        const s32 volume = mpSound->getStreamVolume(mpTable, 1, sSoundN::anyOwner());
        EXPECT_EQ(volume, voice().mVolume);
        EXPECT_GE(volume, last);
        last = volume;
    }
    EXPECT_NEAR(f64(frame), 120.0, 1.0);

    // Command 7 to 100; 9 with 50 % of 100 gives 50; 8 adds 50 and clamps at 127.
    const struct {
        u16 mNumber;
        s32 mTarget;
    } steps[] = {{7, 100}, {9, 50}, {8, 100}, {8, 127}};
    for (const auto& s : steps) {
        mpSound->playStream(mpTable, s.mNumber, nullptr);
        frames(40);
        EXPECT_EQ(voice().mVolume, s.mTarget) << s.mNumber;
    }
    mpSound->playStream(mpTable, 6, nullptr);
    frames(40);
    // Command 6 does more than fade: once the volume is down, the voice stops.
    EXPECT_EQ(voice().mState, Voice::StateIdle);
}

TEST_F(SoundStreams, damagedAudioAndReconfigurationEndCleanly) {
    OggFile ogg = buildOgg(sineSignal(48000, {440.0f}, 0.5f), 48000, {});
    // The headers and the first 200 bytes after them stay whole, so the file still loads and the
    // damage is met only while decoding.
    for (u32 i = ogg.mHeaderSize + 200; i < ogg.mBytes.size(); ++i)
        ogg.mBytes[i] = char(i * 7);
    addRequest(1, addSource("bgm\\damaged", ogg.mBytes));
    const OggFile good = buildOgg(sineSignal(96000, {440.0f}, 0.5f), 48000, {});
    addRequest(2, addSource("bgm\\good", good.mBytes));
    mpTable->convert();
    mpSound->playStream(mpTable, 1, nullptr);
    frames(1);
    for (u32 k = 0; k < 4; ++k) {
        mpSound->decodeStreams();
        consumeHalf();
        frames(1);
    }
    EXPECT_EQ(voice().mState, Voice::StateIdle);

    mpSound->playStream(mpTable, 2, nullptr);
    // The other owner lets the same entry play a second time, so the reconfiguration finds two
    // voices to stop.
    mpSound->playStream(mpTable, 2, &mMain);
    frames(1);
    mpSound->decodeStreams();
    mpSound->reconfigure(128, 6, 2, true, true, true);
    holdWorkers(*mpSound);
    EXPECT_EQ(voice().mState, Voice::StateIdle);
    EXPECT_EQ(voice(1).mState, Voice::StateIdle);
    mpSound->playStream(mpTable, 2, nullptr);
    frames(1);
    mpSound->decodeStreams();
    const Signal direct = decodeOggDirect(good.mBytes);
    expectHalf(direct, 0, run(0), "after the reconfiguration");
}

class SoundNoDeviceStreams : public SoundStreams {
protected:
    void SetUp() override {
        SoundStreams::SetUp();
        ASSERT_FALSE(mpSound->hasDevice()) << "these tests run without a sound device (HV_AUDIO=off)";
    }
};

TEST_F(SoundNoDeviceStreams, aStreamEndsAfterItsLengthOfRealTime) {
    const OggFile ogg = buildOgg(sineSignal(24000, {440.0f}, 0.5f), 48000, {});  // 500 ms
    addRequest(1, addSource("bgm\\short", ogg.mBytes));
    mpTable->convert();
    mpSound->playStream(mpTable, 1, nullptr);
    mpSound->move();
    // The steps run on this thread: the stream fills its first half at once and the mixer then plays 500 ms.
    PacedSteps steps(*mpSound);
    // move() has to run besides the mixing steps, as it turns an ended voice idle; every 16 ms
    // comes close to the 60 frames a second set in SetUp().
    for (f64 nextMove = 16.0; voice().mState != Voice::StateIdle;) {
        ASSERT_LT(steps.elapsed(), 60000.0);
        steps.step();
        if (steps.elapsed() >= nextMove) {
            mpSound->move();
            nextMove = steps.elapsed() + 16.0;
        }
    }
    // Real time: never early, nor late by more than the time that late steps dropped.
    EXPECT_GE(steps.elapsed(), 425.0);
    EXPECT_LE(steps.elapsed() - steps.dropped(), 2500.0) << steps.dropped() << " ms dropped";
}

TEST_F(SoundStreams, twoVoicesOnOneFileReadSourceDecodeTheirOwnSamples) {
    const OggFile ogg = buildOgg(sineSignal(96000, {440.0f}, 0.5f), 48000, {});
    const Signal direct = decodeOggDirect(ogg.mBytes);
    // Read type 1 makes the source read from its file while playing, so both voices draw on one
    // shared source and each needs a read position of its own.
    addRequest(1, addSource("bgm\\shared", ogg.mBytes))->mReadType = 1;
    mpTable->convert();
    const int other = 0;
    mpSound->playStream(mpTable, 1, nullptr);
    frames(1);
    mpSound->decodeStreams();
    consumeHalf(0);
    mpSound->decodeStreams();  // voice 0 is a half ahead when voice 1 starts
    mpSound->playStream(mpTable, 1, &other);
    frames(1);
    // This decode runs with the voices at different places: voice 0 has to keep samples 24000 to
    // 47999 in its second half, and voice 1 has to start from sample 0.
    mpSound->decodeStreams();
    EXPECT_EQ(std::memcmp(voice(0).ring(0) + kHalf, direct[0].data() + kHalf, kHalf * sizeof(f32)), 0);
    EXPECT_EQ(std::memcmp(voice(1).ring(0), direct[0].data(), kHalf * sizeof(f32)), 0);
}

}  // namespace
