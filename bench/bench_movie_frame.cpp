// Times the movie unit's per-frame path (ring slot -> staging planes under the player lock -> the plane
// textures' staging copies row by row -> unlock) at 1280 x 720 and 1920 x 1080, against one memcpy of the
// same bytes in the same run.
#include "BenchDevice.h"
#include "BenchRender.h"
#include "ZeMemoryStream.h"
#include "rMovie.h"
#include "uMovie.h"
#include "uMoviePlayer.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr u32 kFrames = 100;
// BenchReader::open() takes its frame size from these, so main sets them before it makes the unit
// for that size.
u32 gWidth = 0, gHeight = 0;

/// Endless frames of the current size, one every 40 ms.
class BenchReader : public uMovie::Reader {
public:
    bool open(uMovie::Stream*, uMovie::ClipDesc& desc, s32& videoStream, s32& audioStream) override {
        desc = {gWidth, gHeight, 25.0f, 0, 0, 0, 0.0f};
        videoStream = 1;
        audioStream = -1;
        // One and a half bytes a pixel, as in 4:2:0 video: 1280 x 720 gives 1,382,400 bytes and
        // 1920 x 1080 gives 3,110,400.
        mBuffer.assign(gWidth * gHeight * 3 / 2, 0x80);
        return true;
    }
    bool rewind() override { return true; }
    Result next(Sample& sample) override {
        sample = Sample();
        sample.mStream = 1;
        // Times count in units of 100 ns, so 400000 is the 40 ms between frames and the fourth
        // frame is stamped 1200000. rewind() leaves mNext alone, so the times keep rising.
        sample.mTime = u64(mNext++) * 400000;
        sample.mDuration = 400000;
        // Samples all point into the one buffer, which stays the reader's own and keeps its size
        // after open(); release() therefore has nothing to free.
        sample.mpData = mBuffer.data();
        sample.mLength = u32(mBuffer.size());
        return ResultOk;
    }
    void release(Sample& sample) override { sample = Sample(); }

private:
    u64 mNext = 0;
    std::vector<u8> mBuffer;
};

double microseconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    BenchDevice benchDevice(benchDataFolder());
    sRender& render = benchDevice.render();
    uMovie::Player::spCreateReader = []() -> uMovie::Reader* { return new BenchReader(); };
    // Dummy contents for the movie resource: BenchReader::open() ignores its stream, so these
    // bytes are never decoded as video.
    std::vector<u8> bytes(64, 1);
    ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    auto* movie = new rMovieOnMemory();
    movie->setPath("movie\\bench");
    movie->load(stream);
    const u32 sizes[2][2] = {{1280, 720}, {1920, 1080}};
    for (const auto& size : sizes) {
        gWidth = size[0];
        gHeight = size[1];
        uMovie unit;
        unit.mPresentationMode = 1;  // one frame per move
        unit.setMovie(movie);
        // Opening takes an unknown number of moves, so the status is polled; the 1 ms sleep leaves
        // time for other threads between tries.
        while (unit.getStatus() != uMovie::StatusOpened) {
            unit.move();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        unit.play();
        unit.move();  // the first frame staged
        double path = 0;
        u32 shown = 0;
        for (u32 i = 0; i < kFrames; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the player refills its ring
            const u32 before = unit.mDrawFrame;
            const auto start = std::chrono::steady_clock::now();
            unit.move();
            const double time = microseconds(start);
            // Only moves that changed the drawn frame count; a move that found nothing new would
            // pull the mean down.
            if (unit.mDrawFrame != before) {
                path += time;
                ++shown;
            }
        }
        const u32 frameBytes = gWidth * gHeight * 3 / 2;
        std::vector<u8> from(frameBytes, 1), to(frameBytes);
        double copy = 0;
        for (u32 i = 0; i < kFrames; ++i) {
            // A changed source byte makes each copy differ from the last, so the compiler can't
            // treat the repeats as one.
            from[i] = u8(i);
            const auto start = std::chrono::steady_clock::now();
            std::memcpy(to.data(), from.data(), frameBytes);
            copy += microseconds(start);
        }
        volatile u8 sink = to[frameBytes / 2];  // the copies are used
        (void)sink;
        // With no frame shown the divisor becomes 1, and the path time prints as 0 instead of
        // dividing by zero.
        path /= shown ? shown : 1;
        copy /= kFrames;
        std::printf(
            "%u x %u: %8.1f us per frame (%u frames shown), memcpy of %u bytes %8.1f us, ratio %.2f\n",
            gWidth, gHeight, path, shown, frameBytes, copy, path / copy);
        // Runs while the unit is still alive; its destructor follows at the end of this pass.
        render.waitRender();
    }
    movie->release();
    uMovie::Player::spCreateReader = nullptr;
    return 0;
}
