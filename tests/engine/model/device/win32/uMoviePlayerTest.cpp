/*
 * Runs the movie player against a scripted reader and a clock that moves only when a test sets it,
 * so due times can be compared as exact numbers. A test fills the script, starts a player and
 * waits for a state; the reader works off the test thread, so state changes are awaited by
 * polling. Frames are then pulled one at a time, and the plane bytes tell which script entry each
 * came from. The reader and clock hooks are static and shared by all players of a test. The last
 * test goes without the scripted reader and feeds noise files to the system one.
 */
#include "uMoviePlayer.h"

#include "ZeFullHeap.h"
#include "ZeMemoryStream.h"
#include "ZeTestFolder.h"
#include "rMovie.h"
#include "sResource.h"
#include "sSoundN.h"
#include "sSoundNVoice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr u32 kW = 16, kH = 8;
// Stream numbers the reader reports from `open` and stamps on each sample, which is how the two
// kinds of sample are told apart.
constexpr u32 kVideo = 1, kAudio = 2;

/// One sample of a script: a frame whose planes carry its number (Y n, U n + 64, V n + 128), audio of
/// known bytes, or a failure.
struct PlayerItem {
    // DataLoss delivers complete planes with the loss flag set, Short delivers the luma plane
    // alone, and Fail delivers no sample at all.
    enum Kind { Frame, DataLoss, Short, Audio, Fail } mKind = Frame;
    u32 mTime = 0;  // milliseconds
    u32 mDuration = 40;
    // Plane values are cut to a byte, so V repeats from number 128 on: 128 + 128 gives 0 again.
    // For audio this is the value of every byte.
    u8 mNumber = 0;
    u32 mBytes = 0;  // audio
};

/// What the scripted reader plays and what the test watches of it.
struct Script {
    uMovie::ClipDesc mDesc = {kW, kH, 25.0f, 0, 0, 0, 1.0f};
    s32 mAudioStream = -1;
    std::vector<PlayerItem> mItems;
    // Atomic because the reader's thread polls or writes these three while the test thread sets or
    // reads them.
    std::atomic<bool> mIsOpenHeld = false;
    std::atomic<bool> mIsInOpen = false;
    std::atomic<u32> mRewinds = 0;
};

// The reader factory is a lambda without captures, so it can reach the running test's script only
// through this global.
Script* gpScript = nullptr;
std::atomic<u32> gPlayerNow = 0;

class ScriptedReader : public uMovie::Reader {
public:
    explicit ScriptedReader(Script& script) : mScript(script) {}
    bool open(uMovie::Stream* stream, uMovie::ClipDesc& desc, s32& videoStream, s32& audioStream) override {
        // Raised before the wait below, so a test that sees it knows the reader is inside `open`
        // and held there.
        mScript.mIsInOpen = true;
        while (mScript.mIsOpenHeld)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        desc = mScript.mDesc;
        videoStream = s32(kVideo);
        audioStream = mScript.mAudioStream;
        return stream != nullptr;
    }
    // Starts the script over from its first item; the count lets a test see that the player really
    // went back.
    bool rewind() override {
        ++mScript.mRewinds;
        mNext = 0;
        return true;
    }
    // Plays one item per call. Past the last item it keeps answering ResultEnd until a rewind, and
    // a Fail item is consumed without touching the sample.
    Result next(Sample& sample) override {
        if (mNext >= mScript.mItems.size())
            return ResultEnd;
        const PlayerItem& item = mScript.mItems[mNext++];
        if (item.mKind == PlayerItem::Fail)
            return ResultFail;
        sample = Sample();
        // Script times are milliseconds and sample times are units of 100 ns: 40 becomes 400,000.
        // Widening before the multiplication matters, since a 32-bit product would overflow from
        // 429,497 ms on.
        sample.mTime = u64(item.mTime) * 10000;
        sample.mDuration = u64(item.mDuration) * 10000;
        if (item.mKind == PlayerItem::Audio) {
            sample.mStream = kAudio;
            mBuffer.assign(item.mBytes, item.mNumber);
        } else {
            sample.mStream = kVideo;
            // Each chroma plane has half the width and half the height: 128 bytes of luma and
            // twice 32 of chroma make 192. V lies before U, so a player that mixed them up would
            // return 129 for U of frame 1 instead of 65.
            const u32 luma = kW * kH, chroma = luma / 4;
            mBuffer.assign(luma + 2 * chroma, 0);
            std::fill(mBuffer.begin(), mBuffer.begin() + luma, item.mNumber);
            std::fill(mBuffer.begin() + luma, mBuffer.begin() + luma + chroma, u8(item.mNumber + 128));  // V
            std::fill(mBuffer.begin() + luma + chroma, mBuffer.end(), u8(item.mNumber + 64));            // U
            if (item.mKind == PlayerItem::DataLoss)
                sample.mFlags = kFlagDataLoss;
            // Leaves 128 of the 192 bytes, a sample that ends where the chroma should begin.
            if (item.mKind == PlayerItem::Short)
                mBuffer.resize(luma);
        }
        // The sample points into the reader's own buffer, which the next call overwrites; its
        // bytes hold only until then.
        sample.mpData = mBuffer.data();
        sample.mLength = u32(mBuffer.size());
        return ResultOk;
    }
    // Nothing to free, as the buffer stays with the reader; clearing the sample only drops the
    // pointer.
    void release(Sample& sample) override { sample = Sample(); }

private:
    Script& mScript;
    size_t mNext = 0;
    std::vector<u8> mBuffer;
};

// Frames spaced `step` apart, numbered from 0 whatever the first time is: frames(13, 120) runs
// from 120 to 600 ms with numbers 0 to 12.
std::vector<PlayerItem> frames(u32 count, u32 first = 0, u32 step = 40) {
    std::vector<PlayerItem> out;
    for (u32 i = 0; i < count; ++i)
        out.push_back({PlayerItem::Frame, first + i * step, step, u8(i)});
    return out;
}

/// A player over a scripted reader, the manual clock and a movie held in memory.
class MoviePlayer : public testing::Test {
protected:
    void SetUp() override {
        gpScript = &mScript;
        // A start other than 0 makes a due time that left out the start offset come out wrong by
        // 1000.
        gPlayerNow = 1000;
        uMovie::Player::spClock = [] { return gPlayerNow.load(); };
        uMovie::Player::spCreateReader = []() -> uMovie::Reader* { return new ScriptedReader(*gpScript); };
        std::vector<u8> bytes(64, 7);
        ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
        mpMovie = new rMovieOnMemory();
        mpMovie->setPath("movie\\test");
        ASSERT_TRUE(mpMovie->load(stream));
    }
    // Players go first: their readers hold a reference to the script and they were started on the
    // movie. Only then can the movie be released and the hooks be cleared.
    void TearDown() override {
        for (uMovie::Player* player : mPlayers)
            delete player;
        mpMovie->release();
        uMovie::Player::spClock = nullptr;
        uMovie::Player::spCreateReader = nullptr;
        gpScript = nullptr;
    }
    // The fixture owns the player until TearDown, so tests must not delete it. The returned
    // reference survives later starts because the vector holds pointers.
    uMovie::Player& start(bool loop, bool audioEnable) {
        mPlayers.push_back(new uMovie::Player());
        mPlayers.back()->start(loop, audioEnable, mpMovie);
        return *mPlayers.back();
    }
    // Polls every millisecond for up to 5 seconds. The condition may have side effects, such as
    // taking a frame, because polling ends with the first call that returns true.
    static bool waitFor(const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Suits only states the player rests in; one that is entered and left between two polls would
    // be missed.
    static bool waitState(uMovie::Player& player, s32 state) {
        return waitFor([&] { return player.getState() == state; });
    }
    /// A frame once one is handed out; its due time and its planes' first bytes.
    struct Got {
        bool mIsFrame = false;
        s32 mDue = 0;
        u8 mY = 0, mU = 0, mV = 0;
    };
    // With `wait` it polls until a frame comes, otherwise it asks exactly once. The planes start
    // as 0xEE, so one the player never wrote cannot pass for a zero plane, and comparing first and
    // last byte catches a plane filled only in part.
    Got frame(uMovie::Player& player, bool wait = true) {
        std::vector<u8> y(kW * kH, 0xEE), u(kW * kH / 4, 0xEE), v(kW * kH / 4, 0xEE);
        uMovie::Player::Frame record = {0, y.data(), u.data(), v.data()};
        Got got;
        got.mIsFrame = wait ? waitFor([&] { return player.getFrame(record); }) : player.getFrame(record);
        got.mDue = record.mDue;
        got.mY = y[0];
        got.mU = u[0];
        got.mV = v[0];
        EXPECT_EQ(y.back(), y[0]);
        EXPECT_EQ(u.back(), u[0]);
        EXPECT_EQ(v.back(), v[0]);
        return got;
    }

    Script mScript;
    rMovieOnMemory* mpMovie = nullptr;
    std::vector<uMovie::Player*> mPlayers;
};

TEST_F(MoviePlayer, buffersUntilTheRingIsFullThenHandsOutFramesDueAtTheirTimes) {
    mScript.mItems = frames(40);
    uMovie::Player& player = start(false, false);
    ASSERT_TRUE(waitState(player, uMovie::Player::StateReady));
    EXPECT_EQ(player.getDesc().mVideoWidth, kW);
    // Asking for the first frame is what turns Ready into Playing and fixes the clock's start at
    // 1000.
    Got got = frame(player);
    EXPECT_EQ(player.getState(), uMovie::Player::StatePlaying);
    EXPECT_EQ(got.mDue, 0) << "the clock starts at the first frame";
    EXPECT_EQ(got.mY, 0);
    // Frame 1 has time 40, so 40 + 1000 - 1010 leaves 30 ms.
    gPlayerNow = 1010;
    got = frame(player);
    EXPECT_EQ(got.mDue, 30) << "presentation time + start - now";
    EXPECT_EQ(got.mY, 1);
    EXPECT_EQ(got.mU, 65);
    EXPECT_EQ(got.mV, 129);
}

TEST_F(MoviePlayer, damagedFramesAreZeroPlanesAndAFailureClosesThePlayer) {
    // The damaged items carry numbers 6 and 7, so any of their bytes getting through would show up
    // as a value other than 0. They still take their places in the sequence.
    mScript.mItems = {
        {PlayerItem::Frame, 0, 40, 5}, {PlayerItem::DataLoss, 40, 40, 6}, {PlayerItem::Short, 80, 40, 7}};
    for (const PlayerItem& item : frames(13, 120))
        mScript.mItems.push_back(item);
    uMovie::Player& player = start(false, false);
    ASSERT_TRUE(waitState(player, uMovie::Player::StateReady));
    EXPECT_EQ(frame(player).mY, 5);
    for (u32 i = 0; i < 2; ++i) {
        const Got got = frame(player);
        EXPECT_EQ(got.mY | got.mU | got.mV, 0) << "no picture: zero planes";
    }

    // The good frame ahead of the failure is not handed out either: once closed, the player gives
    // no frames.
    mScript.mItems = {{PlayerItem::Frame, 0}, {PlayerItem::Fail}};
    uMovie::Player& failing = start(false, false);
    ASSERT_TRUE(waitState(failing, uMovie::Player::StateClosed));
    EXPECT_EQ(failing.getDesc().mVideoWidth, 0u) << "closed: the description is cleared";
    EXPECT_FALSE(frame(failing, false).mIsFrame);

    mPlayers.push_back(new uMovie::Player());
    {
        // The wait stays inside this scope so that the heap is still full while the player tries
        // to open.
        ZeFullHeap full(ZeHeapSlot::Resource);
        mPlayers.back()->start(false, false, mpMovie);
        EXPECT_TRUE(waitState(*mPlayers.back(), uMovie::Player::StateClosed)) << "no room for the stream";
    }
}

TEST_F(MoviePlayer, clipsOfSizesTheRingCannotTakeAreRefusedAndOtherAudioPlaysWithoutSound) {
    // An odd width, an empty height and a width of 8194 close the player. The last row shows that
    // the same script opens at a valid size, and it leaves that size in the description for the
    // formats below.
    const struct {
        u32 mW, mH;
        s32 mState;
    } cases[] = {{15, 8, uMovie::Player::StateClosed},
                 {16, 0, uMovie::Player::StateClosed},
                 {8194, 8, uMovie::Player::StateClosed},
                 {16, 8, uMovie::Player::StateReady}};
    mScript.mItems = frames(20);
    for (const auto& c : cases) {
        // Changing the shared description is possible here because the previous player has already
        // left `open`, where it is copied.
        mScript.mDesc.mVideoWidth = c.mW;
        mScript.mDesc.mVideoHeight = c.mH;
        uMovie::Player& player = start(false, true);
        EXPECT_TRUE(waitState(player, c.mState)) << c.mW << " x " << c.mH;
    }
    // Only 48000 Hz with 16 or 24 bits counts as sound. The result follows the format alone, since
    // all four players start with audio disabled.
    const struct {
        u32 mRate, mBits;
        bool mIsSound;
    } formats[] = {{44100, 16, false}, {48000, 8, false}, {48000, 16, true}, {48000, 24, true}};
    for (const auto& f : formats) {
        mScript.mDesc.mAudioChannels = 2;
        mScript.mDesc.mAudioSampleRate = f.mRate;
        mScript.mDesc.mAudioBitsPerSample = f.mBits;
        mScript.mAudioStream = s32(kAudio);
        uMovie::Player& player = start(false, false);
        ASSERT_TRUE(waitState(player, uMovie::Player::StateReady)) << f.mRate << " " << f.mBits;
        EXPECT_EQ(player.hasAudio(), f.mIsSound) << f.mRate << " " << f.mBits;
        EXPECT_EQ(frame(player).mY, 0) << "the video plays either way";
    }
}

TEST_F(MoviePlayer, aClipWithoutLoopEndsAndIsReadyAgainFromTheStartAfterAStop) {
    mScript.mItems = frames(3);
    uMovie::Player& player = start(false, false);
    ASSERT_TRUE(waitState(player, uMovie::Player::StateReady)) << "the end of the clip ends buffering";
    for (u8 n = 0; n < 3; ++n)
        EXPECT_EQ(frame(player).mY, n);
    EXPECT_FALSE(frame(player, false).mIsFrame);
    EXPECT_TRUE(player.isEndOfStream());
    // The last frame starts at 80 and lasts 40 ms.
    EXPECT_EQ(player.getLastSampleEnd(), 120u);
    player.stop();
    EXPECT_FALSE(player.isEndOfStream());
    ASSERT_TRUE(waitState(player, uMovie::Player::StateReady));
    // The stop discarded the old start time: counted from 1000, frame 0 would now be 4000 ms late
    // instead of due at once.
    gPlayerNow = 5000;
    const Got got = frame(player);
    EXPECT_EQ(got.mY, 0) << "rewound";
    EXPECT_EQ(got.mDue, 0);
    EXPECT_GE(mScript.mRewinds.load(), 2u);
}

TEST_F(MoviePlayer, aLoopingClipDuesTheNextPassRightAfterTheLastSample) {
    mScript.mItems = frames(3);
    uMovie::Player& player = start(true, false);
    ASSERT_TRUE(waitState(player, uMovie::Player::StateReady));
    // Frame k is due at 40 k: read at that moment it is due now, across passes and the rewinds made while
    // the clock runs.
    for (u32 k = 0; k < 24; ++k) {
        // A pass lasts 120 ms. For k = 4 the clock reads 1160 and frame 1 of the second pass is
        // due at 1000 + 120 + 40, so 0 ms remain; 24 frames make eight passes.
        gPlayerNow = 1000 + 40 * k;
        const Got got = frame(player);
        ASSERT_TRUE(got.mIsFrame) << k;
        EXPECT_EQ(got.mDue, 0) << k;
        EXPECT_EQ(got.mY, k % 3) << k;
    }
    EXPECT_EQ(player.getState(), uMovie::Player::StatePlaying);
}

TEST_F(MoviePlayer, aPauseMovesTheDueTimesByItsLength) {
    mScript.mItems = frames(40);
    uMovie::Player& player = start(false, false);
    ASSERT_TRUE(waitState(player, uMovie::Player::StateReady));
    EXPECT_EQ(frame(player).mDue, 0);
    gPlayerNow = 1010;
    player.pause();
    EXPECT_EQ(player.getState(), uMovie::Player::StatePausing);
    ASSERT_TRUE(waitState(player, uMovie::Player::StatePaused));
    gPlayerNow = 1510;
    // Asking for a frame is also what resumes a paused player. The 500 ms between 1010 and 1510
    // are added to the start time.
    const Got got = frame(player);
    EXPECT_EQ(player.getState(), uMovie::Player::StatePlaying);
    EXPECT_EQ(got.mDue, 30) << "40 + (1000 + 500) - 1510";
    EXPECT_EQ(got.mY, 1);
}

TEST_F(MoviePlayer, theAudioQueueEndsBufferingAndTheVoiceBelongsToTheFirstPlayer) {
    // Lives only as long as the test body, while players are deleted later in TearDown, so the
    // player holding the voice is terminated before the body ends.
    sSoundN sound(false);
    mScript.mDesc.mAudioChannels = 2;
    mScript.mDesc.mAudioSampleRate = 48000;
    mScript.mDesc.mAudioBitsPerSample = 16;
    mScript.mAudioStream = s32(kAudio);
    // Four audio samples of 300,000 bytes before the video: the queue passes 864,000 bytes first.
    for (u32 i = 0; i < 4; ++i)
        mScript.mItems.push_back({PlayerItem::Audio, 10 * i, 10, u8(i + 1), 300000});
    for (const PlayerItem& item : frames(20, 40))
        mScript.mItems.push_back(item);
    uMovie::Player& player = start(false, true);
    ASSERT_TRUE(waitState(player, uMovie::Player::StateReady));
    const sSoundN::MovieVoice& voice = sound.getMovieVoice();
    EXPECT_EQ(voice.mpOwner, &player);
    // Three samples make 900,000 bytes, which is past the limit, so the fourth is not queued. The
    // frames come after it in the script and have not been read yet.
    EXPECT_EQ(voice.getWaiting(), 900000u);
    EXPECT_FALSE(frame(player, false).mIsFrame) << "ready before any frame";

    // The voice starts once the clock has passed the first audio sample.
    EXPECT_EQ(voice.mState, sSoundN::MovieVoice::StateStopped);
    // The first audio sample has time 0 and the clock started at 1000, so 1001 is the first moment
    // past it.
    gPlayerNow = 1001;
    frame(player, false);
    EXPECT_EQ(voice.mState, sSoundN::MovieVoice::StatePlaying);

    // A second player while the voice plays: no audio for it, its video plays; with audio disabled only
    // the ring counts.
    uMovie::Player& second = start(false, false);
    ASSERT_TRUE(waitState(second, uMovie::Player::StateReady));
    EXPECT_EQ(voice.mpOwner, &player) << "the first player keeps the voice";
    EXPECT_EQ(frame(second).mY, 0);
    player.terminate();
    EXPECT_EQ(voice.mpOwner, nullptr) << "closing gives the voice back";
}

TEST_F(MoviePlayer, terminatingEndsInEveryStateAlsoWhileTheReaderIsStillOpening) {
    mScript.mItems = frames(40);
    // Set before the start, otherwise the reader could run through `open` before the hold takes
    // effect.
    mScript.mIsOpenHeld = true;
    uMovie::Player& opening = start(false, false);
    ASSERT_TRUE(waitFor([&] { return mScript.mIsInOpen.load(); }));
    std::atomic<bool> isDone = false;
    // Needs a thread of its own, as `terminate` blocks until the reader returns from `open` and
    // the hold is lifted only further down.
    std::thread terminator([&] {
        opening.terminate();
        isDone = true;
    });
    // The terminating thread may start late on a busy machine: its request is awaited, then given time.
    EXPECT_TRUE(waitState(opening, uMovie::Player::StateShutDown));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(isDone) << "waiting for the reader";
    EXPECT_EQ(opening.getState(), uMovie::Player::StateShutDown);
    mScript.mIsOpenHeld = false;
    terminator.join();
    EXPECT_EQ(opening.getState(), uMovie::Player::StateClosed) << "the shutdown stayed in force";

    // Terminates from Ready, from Playing and from Paused, in this order.
    const std::vector<std::function<void(uMovie::Player&)>> steps = {
        [](uMovie::Player&) {},
        [this](uMovie::Player& p) { frame(p); },
        [this](uMovie::Player& p) {
            frame(p);
            p.pause();
            waitState(p, uMovie::Player::StatePaused);
        },
    };
    for (const auto& step : steps) {
        uMovie::Player& player = start(false, false);
        ASSERT_TRUE(waitState(player, uMovie::Player::StateReady));
        step(player);
        player.terminate();
        EXPECT_EQ(player.getState(), uMovie::Player::StateClosed);
    }
    // A player that never started has nothing to wait for and must still end up closed. It is not
    // in the fixture's list, so it is deleted here.
    uMovie::Player* unstarted = new uMovie::Player();
    unstarted->terminate();
    EXPECT_EQ(unstarted->getState(), uMovie::Player::StateClosed);
    delete unstarted;
}

TEST_F(MoviePlayer, theSystemReaderClosesThePlayerOnBytesThatAreNoMovie) {
    // Without a factory the player falls back to the system's reader.
    uMovie::Player::spCreateReader = nullptr;
    ZeTestFolder folder;
    const std::filesystem::path data = folder.path() / "nativePC";
    std::filesystem::create_directories(data);
    std::vector<char> noise(4096);
    // The same bytes on each run, computed from the index alone.
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = char(i * 2654435761u >> 13);
    for (const char* name : {"noise.mem.wmv", "noise.wmv", "gone.wmv"})
        std::ofstream(data / name, std::ios::binary).write(noise.data(), std::streamsize(noise.size()));
    // Declared after the folder, so it is destroyed before it.
    sResource manager;
    manager.setRootDirectory(folder.path().string().c_str());
    const struct {
        const ZeClassInfo* mpClass;
        const char* mpName;
    } movies[] = {{&rMovieOnMemory::sClassRecord, "noise"},
                  {&rMovieOnDisk::sClassRecord, "noise"},
                  {&rMovieOnDisk::sClassRecord, "gone"}};
    for (const auto& m : movies) {
        auto* movie = static_cast<rMovie*>(manager.getResource(m.mpClass, m.mpName, sResource::RequestLoad));
        ASSERT_NE(movie, nullptr) << m.mpName;
        // The resource has loaded by now, so it is the player that meets the missing file.
        if (std::string(m.mpName) == "gone")
            std::filesystem::remove(data / "gone.wmv");  // deleted after its resource loaded
        // Kept out of the fixture's list because the movie and its manager end with this test,
        // before TearDown would delete the player.
        auto* player = new uMovie::Player();
        player->start(false, true, movie);
        EXPECT_TRUE(waitState(*player, uMovie::Player::StateClosed)) << m.mpName;
        delete player;
        movie->release();
    }
}

}  // namespace
