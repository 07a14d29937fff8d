/*
 * The tests drive the sound engine by hand, on the test's own thread, and read its state back
 * after each step. Requests are only queued when they are made; the next move() runs them and
 * updates voices and mix records, and mixFrame() then renders one block of the main bus from those
 * records. A typical test adds splits and requests, calls convert(), issues a command, runs frames
 * and then looks at a voice, its gains or the bus. The movie ring test stands apart and reads a
 * hand-filled ring without an engine, while the last test paces the engine by the clock.
 */
#include "SoundFile.h"
#include "SoundSystemSupport.h"
#include "ZeMemoryStream.h"
#include "ZeProperty.h"
#include "rSoundPackage.h"
#include "rSoundRandom.h"
#include "rSoundSourceADPCM.h"
#include "sSoundNEqualizer.h"
#include "sSoundNVoice.h"
#include "uCoord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace {

using Voice = sSoundN::Voice;

/// Envelope and timers of a test split; times in milliseconds.
struct SplitShape {
    u32 mAttack = 0;
    u32 mDecay = 0;
    // Negative values fade instead of holding: -100 takes the level from full to nothing in 100
    // ms.
    s32 mSustainTime = 0;
    // Given below zero: -50 makes the envelope settle at 0.5.
    s32 mSustainLevel = 0;
    u32 mRelease = 0;
    u32 mFlanging = 0;
};

/// A sound system with its workers held, a package of program 1 whose splits play test tones, and a
/// request table converted from elements the test adds; every frame is one move at 60 frames a second.
class SoundVoices : public testing::Test {
protected:
    void SetUp() override {
        // A move therefore counts 1000 / 60 = 16.7 ms on the timers, the figure behind the frame
        // counts in the tests.
        mMain.setActualFps(60.0f);
        mpSound = std::make_unique<sSoundN>(false);
        holdWorkers(*mpSound);
        // Without the loudness tables the gains are plain ratios such as 50 / 127, which most
        // expectations rely on; the test of the correction switches it on for itself.
        setProperty("CorrectVolume", 0);
        mpPackage = new rSoundPackageXml;
        // The lists own what is added to them, so the raw pointers made in addSplit() and
        // addRequest() are not deleted by the tests.
        mpPackage->mProgramList.setAutoDelete(true);
        mpPackage->mSplitList.setAutoDelete(true);
        mpTable = new rSoundRequestXml;
        mpTable->mElementList.setAutoDelete(true);
    }
    // The sound system goes first, because its voices still hold references to the table; after
    // that the fixture gives up its own references.
    void TearDown() override {
        mpSound.reset();
        mpTable->release();
        mpPackage->release();
    }

    // Looks the property up in a freshly registered list and writes it with the width its type
    // needs. The name has to be one that registerProperties() adds.
    void setProperty(const char* name, u32 value) {
        ZePropertyList list;
        mpSound->registerProperties(list);
        ZeProperty* property = list.find(name);
        if (property->getType() == ZeProperty::TypeBool)
            property->setU8(u8(value));
        else
            property->setU32(value);
    }
    /// Program 1 at `programVolume`; each call adds split `id` over a tone of `frames` samples.
    void addSplit(u32 id, u32 frames, const SplitShape& shape = {}, u32 volume = 127, u32 programVolume = 127,
                  u32 channelNum = 1) {
        // The program is made by the first call alone, so `programVolume` has no effect in later
        // calls. A test that has already put programs in the list gets none from here.
        if (mpPackage->mProgramList.getLength() == 0) {
            auto* program = new rSoundPackageXml::ProgramData;
            program->mProgramID = 1;
            program->mVolume = programVolume;
            mpPackage->mProgramList.add(program);
        }
        // The source reads its bytes where they lie until the package is built.
        std::string& fwse =
            mWaves.emplace_back(buildFwse(sineSignal(frames, std::vector<float>(channelNum, 1000.0f), 0.5f)));
        auto* source = new rSoundSourceSE;
        ZeMemoryStream in(fwse.data(), u32(fwse.size()), ZeMemoryStream::AccessRead);
        EXPECT_TRUE(source->load(in));
        auto* split = new rSoundPackageXml::SplitData;
        split->mProgramID = 1;
        split->mSplitID = id;
        split->mVolume = volume;
        split->mAttackTime = shape.mAttack;
        split->mDecayTime = shape.mDecay;
        split->mSustainTime = shape.mSustainTime;
        split->mSustainLevel = shape.mSustainLevel;
        split->mReleaseTime = shape.mRelease;
        split->mFlangingTimer = shape.mFlanging;
        split->setSource(source);
        // The split holds the source from here on, so the local reference is given up.
        source->release();
        mpPackage->mSplitList.add(split);
    }
    /// A request playing split `split` at full volume.
    rSoundRequestXml::ElementData* addRequest(u16 number, s16 split = 1) {
        auto* element = new rSoundRequestXml::ElementData;
        element->mReqNo = number;
        element->mProgramNo = 1;
        element->mSplitNo = split;
        element->mVol = 127;
        soundHold(element->mpPackage, mpPackage);
        mpTable->mElementList.add(element);
        // Callers set further fields through this pointer, and must do so before convert() turns
        // the elements into the table.
        return element;
    }
    /// Builds the package from its splits and converts the table.
    void convert() {
        // Calling this again in the middle of a test stops the voices playing from this data at
        // once, without a move.
        mpPackage->build();
        mpTable->convert();
    }
    // Moves alone advance timers and envelopes but not the readers, so a voice does not reach the
    // end of its wave here, however many frames run.
    void frames(u32 count) {
        for (u32 i = 0; i < count; ++i)
            mpSound->move();
    }
    /// Frames with the mix run alongside (four 5 ms blocks a frame), so that the readers move on.
    void framesWithMix(u32 count) {
        // Four blocks are 20 ms of sound against 16.7 ms of timer time, so waves run ahead of the
        // timers: 20 frames read 400 ms of wave while the timers count 333 ms. A wave of 100 ms is
        // used up in five frames.
        for (u32 i = 0; i < count; ++i) {
            mpSound->move();
            for (u32 k = 0; k < 4; ++k)
                mpSound->mixFrame();
        }
    }
    /// Voices in use that are playing, paused or waiting.
    u32 liveVoices() const {
        u32 count = 0;
        for (u32 v = 0; v < mpSound->getSeVoiceNum(); ++v)
            count += mpSound->getSeVoice(v).isAlive();
        return count;
    }
    // Gains of the voice's first source channel, one for each speaker: 0 is front left, 1 front
    // right, 2 centre, 4 rear left and 5 rear right.
    const f32* gains(u32 voice) const { return mpSound->getMixRecord(voice).mGain[0]; }

    SoundTestMain mMain;
    std::unique_ptr<sSoundN> mpSound;
    rSoundPackageXml* mpPackage = nullptr;
    rSoundRequestXml* mpTable = nullptr;
    // A deque leaves the strings it holds in place when another is added, so the sources made
    // earlier can go on reading their bytes until the package is built.
    std::deque<std::string> mWaves;
};

void expectGains(const f32* gains, std::initializer_list<f32> expected, const char* what) {
    // The index moves on inside the comparison, and the message is put together afterwards, so it
    // takes 1 off to name the channel that was compared.
    u32 j = 0;
    for (f32 value : expected)
        EXPECT_NEAR(gains[j++], value, 1e-5f) << what << " channel " << j - 1;
}

/// A positioned unit whose joints all stand where it stands.
class TestEmitter : public uCoord {
public:
    const ZeMatrix* getWorldMatrix(s32) const override { return &mWorldMatrix; }
    // Row 3 of the matrix holds the position. An attached voice notices the change at its next
    // move.
    void moveTo(const ZeVector3& at) { mWorldMatrix.setRow(3, at, 1.0f); }
};

/// A unit made where a deleted emitter lay: it counts every call a voice makes on it.
class ReusedEmitter : public TestEmitter {
public:
    bool isEnable() const override {
        ++mCalls;
        return true;
    }
    const ZeMatrix* getWorldMatrix(s32) const override {
        ++mCalls;
        return &mWorldMatrix;
    }
    // Mutable because the overridden methods that count are const.
    mutable u32 mCalls = 0;
};

TEST_F(SoundVoices, aRequestPlaysAtTheNextMoveWithItsVolumePanAndPlace) {
    addSplit(1, 48000, {}, 64);
    addSplit(2, 48000);
    addRequest(1)->mVol = 100;
    addRequest(2, 2)->mPan = 0;
    addRequest(3, 2)->mPan = 128;
    addRequest(4, 2);
    addRequest(5, 2)->mInteriorDistance = 10.0f;
    convert();
    mpSound->play(mpTable, 1, nullptr);
    // play() has only queued the request; the voice and its record change in the next move.
    EXPECT_EQ(mpSound->getMixRecord(0).mState, 0);
    frames(1);
    ASSERT_EQ(mpSound->getMixRecord(0).mState, 1);
    // trunc(127 / 127 × 64 / 127 × 100) = 50, on the centre only.
    EXPECT_EQ(mpSound->getSeVoice(0).mVolume, 50);
    // One source channel with the default pan goes to the centre alone, and the volume of 50
    // becomes a gain of 50 / 127 = 0.394.
    expectGains(gains(0), {0, 0, 50.0f / 127.0f, 0, 0, 0}, "centre");
    mpSound->mixFrame();
    const SampleBufferList& bus = mpSound->getMainBus();
    f32 peak[6] = {};
    for (u32 c = 0; c < 6; ++c) {
        for (u32 i = 0; i < sSoundN::kBlockFrames; ++i)
            peak[c] = std::max(peak[c], std::fabs(bus.mBuffer[c].mpData[i]));
    }
    // The tone has a level of 0.5, so this asks for a fifth of its full peak: enough to show that
    // it is heard, without depending on how its first block begins.
    EXPECT_GT(peak[2], 0.1f * 50.0f / 127.0f);
    for (u32 c : {0u, 1u, 3u, 4u, 5u})
        EXPECT_EQ(peak[c], 0.0f) << c;

    // Forward is negative z: a sound at z = 10 is behind and goes half to each rear speaker, while
    // one at z = -10 is in front and goes to the centre. At the listener's own place, inside the
    // interior distance of 10, the centre, both fronts and both rears share it.
    const struct {
        s32 mNumber;
        bool mIsAt;
        ZeVector3 mAt;
        std::initializer_list<f32> mGains;
        const char* mWhat;
    } cases[] = {
        {2, false, {}, {0.5f, 0, 0, 0, 0.5f, 0}, "pan 0"},
        {3, false, {}, {0, 0.5f, 0, 0, 0, 0.5f}, "pan 128"},
        {4, true, {0, 0, 10}, {0, 0, 0, 0, 0.5f, 0.5f}, "behind"},
        {5, true, {0, 0, 0}, {0.2458309f, 0.2458309f, 0.2458309f, 0, 0.36875f, 0.36875f}, "inside"},
        {5, true, {0, 0, -10}, {0, 0, 1, 0, 0, 0}, "at the interior distance"},
    };
    for (const auto& c : cases) {
        // The old voice is stopped in a frame of its own, so that it is free again and the next
        // start lands in voice 0, the one that gains(0) reads.
        mpSound->stop(nullptr, -1, sSoundN::anyOwner());
        frames(1);
        if (c.mIsAt)
            mpSound->playAt(mpTable, c.mNumber, nullptr, c.mAt);
        else
            mpSound->play(mpTable, c.mNumber, nullptr);
        frames(1);
        expectGains(gains(0), c.mGains, c.mWhat);
    }
}

TEST_F(SoundVoices, aSeveralChannelVoicePlaysEachChannelToItsOwnSpeakerAtItsVolume) {
    addSplit(1, 48000, {}, 64, 127, 2);
    addSplit(2, 48000, {}, 64, 127, 6);
    addRequest(1);
    addRequest(2, 2);
    convert();
    for (u32 channels : {2u, 6u}) {
        mpSound->stop(nullptr, -1, sSoundN::anyOwner());
        frames(1);
        mpSound->play(mpTable, channels == 2 ? 1 : 2, nullptr);
        // The first frame and those after it.
        for (u32 frame = 0; frame < 3; ++frame) {
            frames(1);
            ASSERT_EQ(mpSound->getMixRecord(0).mState, 1) << channels;
            f32 peak[6] = {};
            // Four blocks cover 20 ms, or 20 periods of the 1000 Hz tone, so the true peak of 0.5
            // × 64 / 127 = 0.252 is met in each frame.
            for (u32 k = 0; k < 4; ++k) {
                mpSound->mixFrame();
                for (u32 c = 0; c < 6; ++c) {
                    for (u32 i = 0; i < sSoundN::kBlockFrames; ++i)
                        peak[c] = std::max(peak[c], std::fabs(mpSound->getMainBus().mBuffer[c].mpData[i]));
                }
            }
            // A tone of level 0.5 at volume 64 of 127.
            for (u32 c = 0; c < 6; ++c) {
                if (c < channels)
                    EXPECT_NEAR(peak[c], 0.5f * 64.0f / 127.0f, 0.03f)
                        << channels << " channels, frame " << frame << ", channel " << c;
                else
                    EXPECT_EQ(peak[c], 0.0f) << channels << " channels, frame " << frame << ", channel " << c;
            }
        }
    }
}

TEST_F(SoundVoices, aSplitPlaysWithTheProgramItIsFoundUnderWhenProgramIdsRepeat) {
    // Program 7 listed twice gives two all-zero records of id 0 ahead of the real program 0.
    for (const u32 id : {7u, 7u, 0u}) {
        auto* program = new rSoundPackageXml::ProgramData;
        program->mProgramID = id;
        program->mVolume = 64;
        mpPackage->mProgramList.add(program);
    }
    addSplit(1, 48000);
    // addSplit() files the split under program 1, so it is moved to program 0 before the package
    // is built.
    static_cast<rSoundPackageXml::SplitData*>(mpPackage->mSplitList.get(0))->mProgramID = 0;
    addRequest(1)->mProgramNo = 0;
    convert();
    // The first record also carries id 0, but with volume 0. A lookup by id that stopped at it
    // would play the split at volume 0 instead of 64.
    ASSERT_EQ(mpPackage->getProgram(0).mProgramID, 0u);
    ASSERT_EQ(mpPackage->getProgram(0).mVolume, 0u);
    mpSound->play(mpTable, 1, nullptr);
    frames(1);
    ASSERT_EQ(mpSound->getMixRecord(0).mState, 1);
    // trunc(64 / 127 × 127 / 127 × 127) = 64: the volume of program 0's own record.
    EXPECT_EQ(mpSound->getSeVoice(0).mVolume, 64);
}

TEST_F(SoundVoices, dopplerFollowsTheDistanceAndListenersRefuseScaledAxes) {
    addSplit(1, 48000);
    addRequest(1)->mDopplerScaler = 1.0f;
    convert();
    mpSound->playAt(mpTable, 1, nullptr, {0, 0, -100});
    frames(1);
    // The first frame gave the voice a distance of 100 to compare with; now it is 200, so the
    // pitch has to fall.
    mpSound->setPosition(mpTable, 1, sSoundN::anyOwner(), {0, 0, -200});
    frames(1);
    EXPECT_LT(mpSound->getMixRecord(0).mPitch, 0);  // receding
    // This step only puts the sound far away, so that the next one can bring it 10,000 units
    // closer within a single frame.
    mpSound->setPosition(mpTable, 1, sSoundN::anyOwner(), {0, 0, -100000});
    frames(1);
    mpSound->setPosition(mpTable, 1, sSoundN::anyOwner(), {0, 0, -90000});
    frames(1);
    // The pitch is in cents: 1200 × log2(10) = 3986.3, kept as 3986.
    EXPECT_EQ(mpSound->getMixRecord(0).mPitch, 3986);  // ratio 10

    ZeMatrix scaled = ZeMatrix::identity();
    scaled.m[1][1] = 2.0f;
    EXPECT_FALSE(mpSound->setListenerMatrix(0, scaled));
    // The matrix is a valid one here, so the refusal is due to the listener index 4 alone.
    EXPECT_FALSE(mpSound->setListenerMatrix(4, ZeMatrix::identity()));
    ZeMatrix moved = ZeMatrix::identity();
    moved.setRow(3, {0, 0, -90000}, 1.0f);
    EXPECT_TRUE(mpSound->setListenerMatrix(0, moved));
    // Undoing a move to z = -90000 takes a shift of +90000, found in the same place of the
    // inverse.
    EXPECT_EQ(mpSound->getListener(0).mInverse.m[3][2], 90000.0f);
}

TEST_F(SoundVoices, correctVolumeFollowsTheLoudnessTables) {
    // One array holds two tables of 128 entries each: T at 0 to 127 and U at 128 to 255, both
    // indexed by a volume from 0 to 127.
    const f32* table = sSoundN::getLoudnessTable();
    const struct {
        u32 mIndex;
        f32 mT;
        f32 mU;
    } rows[] = {{1, 0.01949f, 0.00088f},  {10, 0.15173f, 0.04073f}, {32, 0.43866f, 0.11177f},
                {64, 0.75366f, 0.23151f}, {100, 0.95378f, 0.4276f}, {127, 1.0f, 1.0f}};
    for (const auto& row : rows) {
        EXPECT_FLOAT_EQ(table[row.mIndex], row.mT) << row.mIndex;
        EXPECT_FLOAT_EQ(table[128 + row.mIndex], row.mU) << row.mIndex;
    }
    EXPECT_EQ(table[0], 0.0f);
    EXPECT_EQ(table[128], 0.0f);
    // Both tables must rise strictly. Starting at 1 keeps each comparison inside its own table:
    // for U the first pair is 129 against 128, not 128 against the last entry of T.
    for (u32 i = 1; i < 128; ++i) {
        EXPECT_GT(table[i], table[i - 1]) << i;
        EXPECT_GT(table[128 + i], table[127 + i]) << i;
    }

    addSplit(1, 48000);
    auto* request = addRequest(1);
    request->mPan = 0;
    request->mCenterVolume = 64;
    addRequest(2)->mCenterVolume = 64;
    convert();
    // Set before the plays, so that the gains of both voices are worked out with the correction
    // on.
    setProperty("CorrectVolume", 1);
    mpSound->play(mpTable, 1, nullptr);
    mpSound->play(mpTable, 2, nullptr);
    frames(1);
    // Pan 0: half on front left and rear left, through T.
    expectGains(gains(0), {table[63], 0, 0, 0, table[63], 0}, "corrected");
    // The centre keeps 64 / 127 of itself and folds the rest into both fronts.
    const f32 c = 64.0f / 127.0f;
    // The part the centre gives up is split between the two fronts: (1 - 64 / 127) / 2 = 0.248,
    // and 0.248 × 127 = 31.5 is cut down to entry 31 of T. The centre goes through T and then also
    // through U.
    const f32 fold = (1.0f - c) * 0.5f;
    expectGains(gains(1),
                {table[u32(s32(fold * 127.0f))], table[u32(s32(fold * 127.0f))],
                 table[u32(s32(c * 127.0f))] * table[128 + u32(s32(c * 127.0f))], 0, 0, 0},
                "centre fold-down");
}

TEST_F(SoundVoices, anAttachedVoiceFollowsItsUnitAndKeepsItsLastPlace) {
    addSplit(1, 48000);
    addRequest(1);
    convert();
    TestEmitter emitter;
    emitter.moveTo({0, 0, 10});
    mpSound->playAttached(mpTable, 1, nullptr, &emitter, 3);
    frames(1);
    expectGains(gains(0), {0, 0, 0, 0, 0.5f, 0.5f}, "behind");
    // The unit moves without a new command to the voice; the next frame alone has to bring the
    // sound to the right.
    emitter.moveTo({10, 0, 0});
    frames(1);
    expectGains(gains(0), {0, 0.5f, 0, 0, 0, 0.5f}, "right");  // 2048 lies between 1536 and 2560
    EXPECT_EQ(mpSound->getSeVoice(0).mPosition.x, 10.0f);
    // The unit is killed before it moves, so the voice has to let go of it and stay at x = 10
    // rather than follow it to -10.
    emitter.kill();
    emitter.moveTo({-10, 0, 0});
    frames(1);
    EXPECT_EQ(mpSound->getSeVoice(0).mPosition.x, 10.0f);
    EXPECT_EQ(mpSound->getSeVoice(0).mpAttach, nullptr);
}

TEST_F(SoundVoices, aDeletedEmitterIsForgottenWhetherItsVoiceWaitsOrPlays) {
    addSplit(1, 48000);
    addRequest(1);
    convert();
    const struct {
        const char* mName;
        u32 mFramesBeforeDelete;
    } cases[] = {{"deleted before the start ran", 0}, {"deleted while it plays", 1}};
    // With no frame before the deletion the start is still waiting in the queue, holding the unit;
    // with one frame the voice is already playing and holds it itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        // Room for the larger of the two types, so that both objects can be built at exactly the
        // same address. A pointer kept after the deletion would then reach the new object and be
        // counted.
        alignas(ReusedEmitter) u8 memory[sizeof(ReusedEmitter)];
        auto* emitter = new (memory) TestEmitter;
        emitter->moveTo({10, 0, 0});
        mpSound->playAttached(mpTable, 1, nullptr, emitter, 3);
        frames(c.mFramesBeforeDelete);
        // The memory is a local array, so the destructor is called directly and nothing is freed.
        emitter->~TestEmitter();
        auto* reused = new (memory) ReusedEmitter;
        // The new unit stands on the opposite side, so a voice that still followed the address
        // would show x = -10.
        reused->moveTo({-10, 0, 0});
        // Two frames let a waiting start run first and then give the playing voice an update in
        // which it might look at its unit.
        frames(2);
        EXPECT_EQ(reused->mCalls, 0u) << "the voice touched the memory the emitter lay in";
        u32 playing = 0;
        for (u32 v = 0; v < mpSound->getSeVoiceNum(); ++v) {
            const Voice& voice = mpSound->getSeVoice(v);
            if (voice.mState != Voice::StatePlaying)
                continue;
            ++playing;
            EXPECT_EQ(voice.mpAttach, nullptr);
            EXPECT_EQ(voice.mPosition.x, 10.0f) << "the emitter's last place";
        }
        EXPECT_EQ(playing, 1u);
        reused->~ReusedEmitter();
        // The next case expects exactly one playing voice, so this one must be gone before it
        // starts.
        mpSound->stop(mpTable, -1, sSoundN::anyOwner());
        frames(2);
    }
}

TEST_F(SoundVoices, limitsPrioritiesAndStealing) {
    SplitShape released;
    // A long release keeps the voice pushed out by the limit in existence, so that isReleasing()
    // can be seen.
    released.mRelease = 1000;
    addSplit(1, 48000, released);
    auto* limited = addRequest(1);
    limited->mLimit = 2;
    auto* strict = addRequest(2);
    strict->mLimit = 2;
    strict->mPrioMode = 0;
    strict->mID_1 = 2;
    convert();
    const void* owner = &mMain;
    // Third start of a limit of two: the oldest is released.
    for (u32 i = 0; i < 3; ++i) {
        mpSound->play(mpTable, 1, owner);
        frames(1);
    }
    EXPECT_TRUE(mpSound->getSeVoice(0).isReleasing());
    EXPECT_FALSE(mpSound->getSeVoice(1).isReleasing());
    EXPECT_EQ(mpSound->getSeVoice(2).mState, Voice::StatePlaying);
    // Equal priority without priority mode 1: refused.
    for (u32 i = 0; i < 3; ++i) {
        mpSound->play(mpTable, 2, owner);
        frames(1);
    }
    u32 strictVoices = 0;
    for (u32 v = 0; v < mpSound->getSeVoiceNum(); ++v)
        strictVoices += mpSound->getSeVoice(v).isAlive() && mpSound->getSeVoice(v).mRequestNo == 2;
    EXPECT_EQ(strictVoices, 2u);

    // Every voice busy: a stronger entry takes the weakest oldest voice, an equal one only in mode 1.
    mpSound->reconfigure(2, 4, 2, true, true, true);
    // The system now has two voices, so two starts leave none free. The workers are held again, as
    // they were after construction.
    holdWorkers(*mpSound);
    // The elements behind `limited` and `strict` are deleted here; those pointers must not be used
    // from now on.
    mpTable->mElementList.clear();
    for (u16 number = 1; number <= 3; ++number) {
        auto* element = addRequest(number);
        // Request 3 is the strong one, and requests 1 and 2 are equal in priority and differ in
        // mode, which separates taking a voice by strength from taking it by mode.
        element->mPriority = number == 3 ? 5 : 1;
        element->mPrioMode = number == 2 ? 1 : 0;
        element->mID_1 = s16(number);
    }
    convert();
    mpSound->play(mpTable, 1, nullptr);
    frames(1);
    // Each start gets its own frame, which gives the two voices different ages and makes "the
    // oldest" well defined.
    mpSound->play(mpTable, 1, nullptr);
    frames(1);
    mpSound->play(mpTable, 1, nullptr);  // equal, mode 0: refused
    frames(1);
    EXPECT_EQ(mpSound->getSeVoice(0).mRequestNo, 1);
    EXPECT_EQ(mpSound->getSeVoice(1).mRequestNo, 1);
    mpSound->play(mpTable, 2, nullptr);  // equal, mode 1: takes the oldest
    frames(1);
    EXPECT_EQ(mpSound->getSeVoice(0).mRequestNo, 2);
    mpSound->play(mpTable, 3, nullptr);  // stronger: takes voice 1, now the oldest
    frames(1);
    EXPECT_EQ(mpSound->getSeVoice(1).mRequestNo, 3);
}

TEST_F(SoundVoices, flangingBookingDelayAndPause) {
    SplitShape flanged;
    flanged.mFlanging = 1000;
    addSplit(1, 48000, flanged);
    addSplit(2, 4800);  // 100 ms
    addRequest(1);
    addRequest(2, 1);  // another request of the same wave
    auto* booked = addRequest(3, 2);
    booked->mBookingTimer = 500;
    booked->mID_1 = 3;
    auto* delayed = addRequest(4, 2);
    delayed->mDelayTimer = 510;
    delayed->mID_1 = 4;
    convert();
    mpSound->play(mpTable, 1, nullptr);
    frames(1);
    mpSound->play(mpTable, 2, nullptr);
    frames(1);
    // Request 2 came 16.7 ms after request 1 and plays the same split, whose flanging time of 1000
    // ms goes by the wave and not by the request number.
    EXPECT_EQ(liveVoices(), 1u);  // the wave is still inside its flanging time

    mpSound->stop(nullptr, -1, sSoundN::anyOwner());
    frames(1);
    EXPECT_EQ(liveVoices(), 0u);
    // Booking: a second start is refused; the voice lives on past its 100 ms wave for the 500 ms.
    mpSound->play(mpTable, 3, nullptr);
    frames(1);
    mpSound->play(mpTable, 3, nullptr);
    frames(1);
    EXPECT_EQ(liveVoices(), 1u);
    framesWithMix(20);  // 333 ms: the wave has ended
    EXPECT_TRUE(mpSound->getSeVoice(0).mChain.getReader().isFinished());
    EXPECT_TRUE(mpSound->getSeVoice(0).isAlive());
    // At this point 1 + 1 + 20 + 12 = 34 frames have passed since the start, 567 ms, which is
    // beyond the booked 500; before these twelve it was 22 frames, 367 ms.
    frames(12);
    EXPECT_FALSE(mpSound->getSeVoice(0).isAlive());

    // A 510 ms delay counts down by the frame's 16.7 ms from its start frame on; a pause holds it.
    mpSound->play(mpTable, 4, nullptr);
    frames(10);
    mpSound->pause(mpTable, 4, sSoundN::anyOwner());
    frames(1);
    frames(30);
    EXPECT_EQ(mpSound->getSeVoice(0).mState, Voice::StateIdle);
    // Eleven frames count, the one that takes the pause among them: 510 - 183.3 = 326.7 ms remain,
    // and the 30 frames after that take nothing off.
    EXPECT_NEAR(mpSound->getSeVoice(0).mStartDelay, 510.0f - 11.0f * 1000.0f / 60.0f, 0.01f);
    mpSound->pause(mpTable, 4, sSoundN::anyOwner());
    frames(1);
    // The 326.7 ms left are more than 19 frames (316.7 ms) and less than 20 (333.3 ms), so the
    // voice must still be waiting here and play one frame later.
    frames(19);
    EXPECT_EQ(mpSound->getSeVoice(0).mState, Voice::StateIdle);
    frames(1);
    EXPECT_EQ(mpSound->getSeVoice(0).mState, Voice::StatePlaying);
    // Pausing twice resumes.
    mpSound->pause(mpTable, 4, sSoundN::anyOwner());
    frames(1);
    EXPECT_EQ(mpSound->getSeVoice(0).mState, Voice::StatePaused);
    // The mixer's record has to follow the voice's state, since the mix works from the record.
    EXPECT_EQ(mpSound->getMixRecord(0).mState, Voice::StatePaused);
    mpSound->pause(mpTable, 4, sSoundN::anyOwner());
    frames(1);
    EXPECT_EQ(mpSound->getSeVoice(0).mState, Voice::StatePlaying);
}

TEST_F(SoundVoices, theEnvelopeStepsFrameByFrame) {
    SplitShape shape;
    shape.mAttack = 100;
    shape.mDecay = 100;
    shape.mSustainLevel = -50;
    shape.mRelease = 200;
    addSplit(1, 48000, shape);
    SplitShape fading;
    fading.mSustainTime = -100;
    addSplit(2, 48000, fading);
    addRequest(1);
    addRequest(2, 2);
    convert();
    mpSound->play(mpTable, 1, nullptr);
    frames(1);  // starts playing; the envelope runs from the next frame on
    // 1/6 a frame up to full (six sixths stay just below 1.0 in single precision, so the seventh frame goes
    // over), then down by 1/6 to the sustain level 0.5; after 30 frames a release of 200 ms from 0.5 takes
    // 1/24 a frame.
    const f32 sixth = 1.0f / 6.0f;
    std::vector<f32> expected = {sixth,     2 * sixth, 3 * sixth, 4 * sixth,
                                 5 * sixth, 1.0f,      5 * sixth, 4 * sixth};
    while (expected.size() < 30)
        expected.push_back(0.5f);
    // The twelfth step would bring 0.5 down to 0, where the voice ends, so the list stops at the
    // eleventh, 1 / 24 = 0.042.
    for (u32 k = 1; k <= 11; ++k)
        expected.push_back(0.5f - f32(k) / 24.0f);
    for (u32 frame = 0; frame < expected.size(); ++frame) {
        // The stop is queued ahead of this frame's move, so index 30 already shows the first
        // release step: 0.5 - 1 / 24 = 0.458.
        if (frame == 30)
            mpSound->queueRequest(mpTable, 1, sSoundN::anyOwner(), {}, sSoundN::CommandStop, 1, nullptr, 0);
        frames(1);
        ASSERT_NEAR(mpSound->getSeVoice(0).mEnvelopeLevel, expected[frame], 1e-4f) << "frame " << frame + 1;
    }
    // The release is due to end in the first of these; the second leaves room for a rounding
    // remainder.
    frames(2);
    EXPECT_FALSE(mpSound->getSeVoice(0).isAlive());

    // A negative sustain time fades from full to nothing over its 100 ms, and the voice ends.
    // (Six steps of 1/6 leave a rounding remainder above 0, so the seventh ends it.)
    mpSound->play(mpTable, 2, nullptr);
    // One frame starts the voice and six fade it, which leaves the remainder; the eighth frame is
    // the one that ends it.
    frames(7);
    EXPECT_TRUE(mpSound->getSeVoice(0).isAlive());
    frames(1);
    EXPECT_FALSE(mpSound->getSeVoice(0).isAlive());
}

struct Visits {
    std::vector<s32> mFreeArea;
    std::vector<const void*> mOwners;
};

// The callback is a plain function, so the place to collect results travels through its integer
// argument. The "current" getters answer for the voice being visited and belong inside such a
// call; afterwards getCurrentVoice() is null.
void visit(uintptr_t argument) {
    auto& visits = *reinterpret_cast<Visits*>(argument);
    const sSoundN& sound = *sSoundN::spInstance;
    // The test sets area 3 and leaves area 8 alone, so a sum of 42 checks both at once.
    visits.mFreeArea.push_back(sound.getCurrentFreeArea(3) + sound.getCurrentFreeArea(8));
    visits.mOwners.push_back(sound.getCurrentOwner());
}

TEST_F(SoundVoices, commandsFindTheirVoices) {
    addSplit(1, 48000);
    addRequest(1)->mFreeArea[3] = 42;
    addRequest(10)->mLink = 10;
    addRequest(20)->mLink = 21;
    addRequest(21)->mLink = 20;
    convert();
    // A parameter command queued before the play in the same frame reaches the new voice.
    mpSound->setVolume(mpTable, 1, sSoundN::anyOwner(), 40);
    // Owners are told apart by address alone; the values of these two do not matter.
    const int ownerA = 0;
    const int ownerB = 0;
    mpSound->play(mpTable, 1, &ownerA);
    mpSound->play(mpTable, 1, &ownerB);
    frames(1);
    EXPECT_EQ(mpSound->getSeVoice(0).mVolume, 40);
    EXPECT_EQ(mpSound->getSeVoice(1).mVolume, 40);

    Visits visits;
    mpSound->forEachVoice(mpTable, 1, sSoundN::anyOwner(), visit, reinterpret_cast<uintptr_t>(&visits));
    EXPECT_EQ(visits.mOwners, (std::vector<const void*>{&ownerA, &ownerB}));
    EXPECT_EQ(visits.mFreeArea, (std::vector<s32>{42, 42}));
    EXPECT_EQ(mpSound->getCurrentVoice(), nullptr);
    visits = {};
    // A null table and number -1 leave the owner as the sole filter, so the voice of the first
    // owner is passed over.
    mpSound->forEachVoice(nullptr, -1, &ownerB, visit, reinterpret_cast<uintptr_t>(&visits));
    EXPECT_EQ(visits.mOwners, (std::vector<const void*>{&ownerB}));

    mpSound->stop(nullptr, -1, sSoundN::anyOwner());
    frames(1);
    EXPECT_EQ(liveVoices(), 0u);

    // One queued after the play reaches the new voice once, through the dispatch.
    mpSound->play(mpTable, 1, &ownerA);
    mpSound->scaleVolume(mpTable, 1, &ownerA, 0.5f);
    frames(1);
    ASSERT_EQ(liveVoices(), 1u);
    for (u32 v = 0; v < mpSound->getSeVoiceNum(); ++v) {
        if (mpSound->getSeVoice(v).isAlive()) {
            // 127 × 0.5 = 63.5 is cut to 63. Applied twice, the command would have left 31.
            EXPECT_EQ(mpSound->getSeVoice(v).mVolume, 63);
        }
    }
    mpSound->stop(nullptr, -1, sSoundN::anyOwner());
    frames(1);

    // A chain linking to itself plays once; a two-entry cycle ends.
    mpSound->play(mpTable, 10, nullptr);
    frames(1);
    EXPECT_EQ(liveVoices(), 1u);
    mpSound->play(mpTable, 20, nullptr);
    frames(1);
    // One voice is still playing from the request before. The cycle must add at least its two
    // entries, giving 3, and at most one voice for each record of the table.
    EXPECT_LE(liveVoices(), 1u + mpTable->getRecordNum());
    EXPECT_GE(liveVoices(), 3u);

    // The 1,025th command of a frame is lost.
    for (u32 i = 0; i < sSoundN::kSeQueueMax + 1; ++i)
        mpSound->setPitch(mpTable, 1, nullptr, 0);
    // The queue stops growing at its limit, and the move below empties it.
    EXPECT_EQ(mpSound->getRequestNum(), sSoundN::kSeQueueMax);
    frames(1);
    EXPECT_EQ(mpSound->getRequestNum(), 0u);
    // The 1 is the fixture's own reference. With the queue empty, the remaining ones belong to
    // live voices.
    EXPECT_EQ(mpTable->getRefCount(), s32(1 + liveVoices()));  // one reference per voice

    // Converting the table again stops its voices at once.
    convert();
    EXPECT_EQ(liveVoices(), 0u);
    mpSound->play(mpTable, 1, nullptr);
    frames(1);
    EXPECT_EQ(liveVoices(), 1u);
    mpPackage->build();
    EXPECT_EQ(liveVoices(), 0u);
}

TEST_F(SoundVoices, randomEntriesAnswerToTheirOwnNumber) {
    addSplit(1, 48000);
    auto* random = new rSoundRandomXml;
    random->mElementList.setAutoDelete(true);
    for (u32 number : {1u, 2u}) {
        auto* set = new rSoundRandomXml::ElementData;
        set->mReqNo = number;
        set->mRandomReqNo[0] = 11;
        // Set 1 chooses evenly between 11 and 12; set 2 gives all its weight to 11 and uses simple
        // mode.
        set->mPercent[0] = number == 1 ? 50 : 100;
        set->mRandomReqNo[1] = 12;
        set->mPercent[1] = number == 1 ? 50 : 0;
        set->mIsSimpleRandomMode = number == 2;
        random->mElementList.add(set);
    }
    random->convert();
    soundHold(mpTable->mpRandomRequestTable, random);
    // The table now keeps the random list alive, so the local reference can go.
    random->release();
    for (u16 number : {5, 6}) {
        auto* entry = addRequest(number);
        // An entry with command 4 has no sound of its own here: it draws its number from the
        // random set named in the next line, so 5 uses set 1 and 6 uses set 2.
        entry->mCommand = 4;
        entry->mRandomReqNo = number == 5 ? 1 : 2;
    }
    addRequest(11);
    addRequest(12);
    convert();
    std::vector<s32> picks;
    for (u32 i = 0; i < 6; ++i) {
        mpSound->play(mpTable, 5, nullptr);
        frames(1);
        const Voice& voice = mpSound->getSeVoice(0);
        // The voice keeps two numbers: mAnswerNo, the entry that was asked for, and mRequestNo,
        // the one drawn, here 11 or 12. Commands that name the random entry find the voice by the
        // first.
        EXPECT_EQ(voice.mAnswerNo, 5);
        picks.push_back(voice.mRequestNo);
        mpSound->stop(mpTable, 5, sSoundN::anyOwner());  // found by the random entry's number
        frames(1);
        EXPECT_EQ(liveVoices(), 0u);
    }
    // Outside simple mode a set does not repeat its last pick, so with two choices the numbers
    // alternate.
    for (u32 i = 1; i < picks.size(); ++i)
        EXPECT_NE(picks[i], picks[i - 1]);
    // Simple mode may give the same number again.
    for (u32 i = 0; i < 2; ++i) {
        mpSound->play(mpTable, 6, nullptr);
        frames(1);
        // Set 2 draws 11 both times. The first voice is still playing at the second start, so the
        // two are found in voices 0 and 1.
        EXPECT_EQ(mpSound->getSeVoice(i).mRequestNo, 11);
    }
}

TEST_F(SoundVoices, anEqualiserCommandShowsOnATone) {
    addSplit(1, 48000);
    addRequest(1)->mEqNo = 1;
    convert();
    mpSound->play(mpTable, 1, nullptr);
    // Eight blocks are 40 ms of the 1000 Hz tone. Each call mixes on from where the one before
    // ended, so the plain level is taken before the command is sent.
    auto centrePeak = [&] {
        f32 peak = 0.0f;
        for (u32 k = 0; k < 8; ++k) {
            mpSound->mixFrame();
            for (u32 i = 0; i < sSoundN::kBlockFrames; ++i)
                peak = std::max(peak, std::fabs(mpSound->getMainBus().mBuffer[2].mpData[i]));
        }
        return peak;
    };
    frames(1);
    const f32 plain = centrePeak();
    sSoundN::DspCommand command = {};
    command.mKind = 1;
    command.mEq.mUnit = 1;
    // Bit 2 selects mBand[2], which is filled in next; unit 1 is the one the request names in
    // mEqNo.
    command.mEq.mBandFlags = 4;  // mid-high
    command.mEq.mBand[2] = {1000.0f, 12.0f, 1.0f};
    mpSound->setDsp(command);
    EXPECT_TRUE(mpSound->getCategoryEq(1).isActive());
    const f32 boosted = centrePeak();
    // 10^(12 / 20) = 3.98 at the band's 1000 Hz, the tone's own frequency. The boosted peak is
    // near 0.5 × 3.98 = 2, so the bus must carry values above 1 unclipped.
    EXPECT_NEAR(boosted / plain, 3.98f, 0.4f);  // +12 dB
    // Clearing the band flags is what switches the unit off again.
    command.mEq.mBandFlags = 0;
    mpSound->setDsp(command);
    EXPECT_FALSE(mpSound->getCategoryEq(1).isActive());
}

TEST_F(SoundVoices, theMovieVoiceReadsItsRingAtTheMusicVolume) {
    const int player = 0;
    const int other = 0;
    mpSound->setMasterVolume(1, 64);
    // Samples lie in the ring with the lowest byte first: 0x4000 of 32768, 0x400000 of 8388608,
    // and the float 0x3F000000 are each 0.5.
    const struct {
        u32 mBits;
        std::vector<u8> mSample;  // one sample of 0.5
    } cases[] = {{16, {0x00, 0x40}}, {24, {0x00, 0x00, 0x40}}, {32, {0x00, 0x00, 0x00, 0x3F}}};
    for (const auto& c : cases) {
        mpSound->openMovieAudio(&player, c.mBits);
        mpSound->setMovieAudioParam(&player, 1);
        mpSound->setMovieAudioVolume(&player, 127);
        // Had this been obeyed, the block would be silent and the level check below would fail.
        mpSound->setMovieAudioVolume(&other, 0);  // not the owner: ignored
        std::vector<u8> block;
        for (u32 i = 0; i < sSoundN::kBlockFrames; ++i)
            block.insert(block.end(), c.mSample.begin(), c.mSample.end());
        mpSound->writeMovieAudio(&player, block.data(), u32(block.size()));
        mpSound->playMovieAudio(&player);
        frames(1);
        mpSound->mixFrame();
        const SampleBufferList& bus = mpSound->getMainBus();
        EXPECT_NEAR(bus.mBuffer[2].mpData[100], 0.5f * 64.0f / 127.0f, 1e-5f) << c.mBits;
        EXPECT_EQ(bus.mBuffer[0].mpData[100], 0.0f) << c.mBits;
        mpSound->closeMovieAudio(&player);
    }
    // Writes and silence wrap at the ring's end; the reading side returns the bytes in order.
    mpSound->openMovieAudio(&player, 16);
    std::vector<u8> run(700000);
    // A pattern that changes from byte to byte shows a shifted or swapped piece after the wrap.
    for (u32 i = 0; i < run.size(); ++i)
        run[i] = u8(i * 13 + 1);
    std::vector<u8> back(run.size());
    for (u32 pass = 0; pass < 2; ++pass) {
        mpSound->writeMovieAudio(&player, run.data(), u32(run.size()));
        // Ten bytes more than were written are asked for; the count returned must be what the ring
        // held.
        EXPECT_EQ(mpSound->readMovieAudio(back.data(), u32(back.size()) + 10), u32(run.size()));
        EXPECT_EQ(back, run) << "pass " << pass;  // the second pass wraps at 1,152,000
    }
    mpSound->writeMovieSilence(&player);
    // `back` still holds the pattern from the last pass, so the zeros counted next must have come
    // out of the ring.
    EXPECT_EQ(mpSound->readMovieAudio(back.data(), u32(back.size())), sSoundN::kMovieSilenceBytes);
    EXPECT_EQ(std::count(back.begin(), back.begin() + sSoundN::kMovieSilenceBytes, 0),
              s32(sSoundN::kMovieSilenceBytes));
    mpSound->closeMovieAudio(&player);

    mpSound->openMovieAudio(&player, 16);
    // Two bytes above the limit are enough to turn the answer from room to no room.
    std::vector<u8> bytes(sSoundN::kMovieRoomBytes + 2);
    EXPECT_TRUE(mpSound->isMovieAudioRoom(&player));
    mpSound->writeMovieAudio(&player, bytes.data(), u32(bytes.size()));
    EXPECT_FALSE(mpSound->isMovieAudioRoom(&player));
    // A caller that does not own the movie voice is told there is room, whatever the ring holds.
    EXPECT_TRUE(mpSound->isMovieAudioRoom(&other));
    mpSound->closeMovieAudio(&player);
}

TEST(SoundMovieRing, aBlockConvertsEachSampleSizeWrapsByItsRuleAndAdvancesByTheFullBlock) {
    constexpr u32 kRing = sSoundN::kRingBytes;
    constexpr u32 kFrames = sSoundN::kBlockFrames;
    struct Case {
        // Each case puts a few bytes into an otherwise zero ring, reads one block from mRead and
        // states the first frame and the new read position.
        const char* mName;
        u32 mBits, mChannels, mVolume, mRead;
        std::vector<std::pair<u32, u8>> mBytes;  // ring offset, byte
        std::vector<f32> mFirstFrame;            // per data channel, in the order of the scaling steps
        u32 mReadAfter;
    };
    // How a sample meets the end depends on its size. With one byte left, a 16-bit sample is taken
    // whole from offset 0 and the stray 0x7F is skipped; a 24-bit one is joined from both sides. A
    // 32-bit one with two bytes left also starts at 0. The position still moves by the full block,
    // so from the last byte 16-bit mono ends at 2 × kFrames - 1.
    const Case cases[] = {
        {"16-bit stereo",
         16,
         2,
         76,
         0,
         {{0, 0xE8}, {1, 0x03}, {2, 0x00}, {3, 0xC0}},
         {1000.0f * 76.0f / 127.0f / 32768.0f, -16384.0f * 76.0f / 127.0f / 32768.0f},
         2 * 2 * kFrames},
        {"16-bit, one byte left: from the start",
         16,
         1,
         127,
         kRing - 1,
         {{kRing - 1, 0x7F}, {0, 0x00}, {1, 0x40}},
         {0.5f},
         kFrames * 2 - 1},
        {"24-bit sign-extended",
         24,
         1,
         76,
         0,
         {{0, 0x9E}, {1, 0x3C}, {2, 0xFE}},
         {-115554.0f * 76.0f / 127.0f / 8388608.0f},
         3 * kFrames},
        {"24-bit across the end",
         24,
         1,
         127,
         kRing - 1,
         {{kRing - 1, 0x00}, {0, 0x00}, {1, 0x40}},
         {0.5f},
         3 * kFrames - 1},
        {"32-bit float unscaled",
         32,
         1,
         0,
         kRing - 2,
         {{0, 0x00}, {1, 0x00}, {2, 0x80}, {3, 0xBE}},
         {-0.25f},
         4 * kFrames - 2},
        {"six channels in order",
         16,
         6,
         127,
         0,
         {{1, 0x08}, {3, 0x10}, {5, 0x18}, {7, 0x20}, {9, 0x28}, {11, 0x30}},
         {0.0625f, 0.125f, 0.1875f, 0.25f, 0.3125f, 0.375f},
         6 * 2 * kFrames},
        {"unknown size: silence, nothing consumed", 8, 1, 127, 40, {{40, 0x7F}, {41, 0x7F}}, {0.0f}, 40},
    };
    std::vector<u8> ring(kRing);
    std::vector<f32> buffers(sSoundN::kChannelMax * kFrames);
    f32* channels[sSoundN::kChannelMax];
    for (u32 c = 0; c < sSoundN::kChannelMax; ++c)
        channels[c] = buffers.data() + c * kFrames;
    for (const Case& c : cases) {
        std::fill(ring.begin(), ring.end(), u8(0));
        // A value that no case expects, so a channel the block leaves unwritten is noticed.
        std::fill(buffers.begin(), buffers.end(), 9.0f);
        for (const auto& [at, byte] : c.mBytes)
            ring[at] = byte;
        // readBlock() needs no sound system, only a ring, the format, the volume and a position,
        // all set here by hand.
        sSoundN::MovieVoice voice;
        voice.mpRing = ring.data();
        voice.mBitsPerSample = c.mBits;
        voice.mChannelNum = c.mChannels;
        voice.mVolume = c.mVolume;
        voice.mReadPosition = c.mRead;
        voice.readBlock(channels);
        for (u32 ch = 0; ch < sSoundN::kChannelMax; ++ch) {
            // Channels beyond the data must come back as silence, not keep their old content.
            const f32 first = ch < c.mFirstFrame.size() ? c.mFirstFrame[ch] : 0.0f;
            EXPECT_EQ(channels[ch][0], first) << c.mName << ", channel " << ch;
            // The second frame lies on zero bytes, so this catches samples read with the wrong
            // stride.
            EXPECT_EQ(channels[ch][1], 0.0f) << c.mName << ", channel " << ch;
        }
        EXPECT_EQ(voice.mReadPosition, c.mReadAfter % kRing) << c.mName;
    }
}

/// The same requests on a system without a device, paced by the clock.
class SoundNoDeviceRequests : public SoundVoices {
protected:
    void SetUp() override {
        // The fixture must exist before its device can be asked for. A failed assertion in SetUp
        // keeps the test body from running.
        SoundVoices::SetUp();
        ASSERT_FALSE(mpSound->hasDevice()) << "these tests run without a sound device (HV_AUDIO=off)";
    }
};

void countFrame(uintptr_t argument) { ++*reinterpret_cast<u32*>(argument); }

TEST_F(SoundNoDeviceRequests, aRequestPlaysItsCallbackEveryFrameAndEndsInRealTime) {
    addSplit(1, 9600);  // 200 ms
    addRequest(1);
    convert();
    u32 calls = 0;
    mpSound->play(mpTable, 1, nullptr, countFrame, reinterpret_cast<uintptr_t>(&calls));
    mpSound->move();  // the voice plays from the end of this move on
    // The steps run on this thread, with a move every 16 ms.
    PacedSteps steps(*mpSound);
    // Counts the move above as well. The check at the end allows one callback fewer than moves,
    // for the move in which the voice ends.
    u32 moves = 1;
    for (f64 nextMove = 16.0; mpSound->getSeVoice(0).isAlive();) {
        // Turns a voice that does not end into a failure after a minute instead of an endless
        // loop.
        ASSERT_LT(steps.elapsed(), 60000.0);
        steps.step();
        if (steps.elapsed() >= nextMove) {
            mpSound->move();
            ++moves;
            // Counted from now and not from the planned time, so a late step is not followed by a
            // burst of moves to catch up.
            nextMove = steps.elapsed() + 16.0;
        }
    }
    // Real time: never early, nor late by more than the time that late steps dropped.
    EXPECT_GE(steps.elapsed(), 150.0);
    EXPECT_LE(steps.elapsed() - steps.dropped(), 1000.0) << steps.dropped() << " ms dropped";
    // Once at the start, then every frame while the voice lived.
    EXPECT_GE(calls, moves - 1);
}

}  // namespace
