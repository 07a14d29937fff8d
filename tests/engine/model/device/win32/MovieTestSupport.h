#pragma once
// The movie tests' clip for both programs: a reader of frames of known planes, paced by a manual clock, and
// the colour each frame's planes make.
#include "ZeMemoryStream.h"
#include "rMovie.h"
#include "uMovie.h"
#include "uMoviePlayer.h"
#include "uMovieReader.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace movietest {

inline u32 gWidth = 16, gHeight = 8;  // the clip's size (a test may change it)

/// Frames of known planes: frame n carries Y, U and V of `kPlanes[n % 4]`; every frame lasts 40 ms.
struct Planes {
    u8 y, u, v;
};
constexpr Planes kPlanes[4] = {{235, 128, 128}, {81, 90, 240}, {145, 54, 34}, {41, 240, 110}};

inline std::atomic<u32> gNow = 0;
inline u32 gFrames = 40;

class FrameReader : public uMovie::Reader {
public:
    bool open(uMovie::Stream*, uMovie::ClipDesc& desc, s32& videoStream, s32& audioStream) override {
        desc = {gWidth, gHeight, 25.0f, 0, 0, 0, 1.0f};
        videoStream = 1;
        audioStream = -1;
        return true;
    }
    bool rewind() override {
        mNext = 0;
        return true;
    }
    Result next(Sample& sample) override {
        if (mNext >= gFrames)
            return ResultEnd;
        const Planes& p = kPlanes[mNext % 4];
        const u32 luma = gWidth * gHeight, chroma = luma / 4;
        mBuffer.assign(luma, p.y);
        mBuffer.insert(mBuffer.end(), chroma, p.v);
        mBuffer.insert(mBuffer.end(), chroma, p.u);
        sample = Sample();
        sample.mStream = 1;
        sample.mTime = u64(mNext) * 400000;
        sample.mDuration = 400000;
        sample.mpData = mBuffer.data();
        sample.mLength = u32(mBuffer.size());
        ++mNext;
        return ResultOk;
    }
    void release(Sample& sample) override { sample = Sample(); }

private:
    u32 mNext = 0;
    std::vector<u8> mBuffer;
};

/// The BT.601 limited-range colour of a Y, U, V triple as 0xAARRGGBB.
inline u32 bt601(const Planes& p) {
    const f64 y = 1.164383 * (p.y - 16), u = p.u - 128.0, v = p.v - 128.0;
    const f64 rgb[3] = {y + 1.596027 * v, y - 0.391762 * u - 0.812968 * v, y + 2.017232 * u};
    u32 out = 0xFF000000;
    for (u32 c = 0; c < 3; ++c)
        out |= u32(std::clamp(rgb[c] + 0.5, 0.0, 255.0)) << (16 - 8 * c);
    return out;
}

/// The players read the test's clip on the manual clock: 40 frames of 16 x 8 from 1,000 ms.
inline void useTestClip() {
    gNow = 1000;
    gFrames = 40;
    gWidth = 16;
    gHeight = 8;
    uMovie::Player::spClock = [] { return gNow.load(); };
    uMovie::Player::spCreateReader = []() -> uMovie::Reader* { return new FrameReader(); };
}

inline void dropTestClip() {
    uMovie::Player::spClock = nullptr;
    uMovie::Player::spCreateReader = nullptr;
}

/// A movie resource of a few bytes, which the test's reader stands for; null when it does not load.
inline rMovieOnMemory* testMovie() {
    std::vector<u8> bytes(64, 1);
    ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    auto* movie = new rMovieOnMemory();
    movie->setPath("movie\\test");
    if (movie->load(stream))
        return movie;
    movie->release();
    return nullptr;
}

/// Moves `unit` until it reaches `status` (the player works on its own thread), for five seconds at most.
inline bool moveUntil(uMovie& unit, u32 status) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (unit.getStatus() != status) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        unit.move();
    }
    return true;
}

}  // namespace movietest
