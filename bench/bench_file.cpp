// Reads one 256 MB file through ZeFile's unbuffered overlapped mode and through the C runtime's fread,
// adding up every byte in both, and prints the throughputs.
#include "BenchClock.h"
#include "ZeFile.h"
#include "ZeMemory.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// Must stay a whole multiple of kChunk: makeFile writes only full chunks, 64 of them here, and the
// throughput divides by this constant, not by a count of bytes read.
constexpr u32 kFileSize = 256u << 20;
constexpr u32 kChunk = 4u << 20;
constexpr int kRounds = 5;

// The total needs 64 bits: 256 MB of bytes at 255 would add up to 68,451,041,280.
u64 sum(const u8* bytes, u32 size) {
    u64 total = 0;
    for (u32 i = 0; i < size; ++i)
        total += bytes[i];
    return total;
}

void makeFile(const std::string& path) {
    std::vector<u8> chunk(kChunk);
    // The shifted term makes each 256-byte row differ from the one before: i = 0 gives 0, i = 256
    // gives 7936 ^ 1, whose low byte is 1.
    for (u32 i = 0; i < kChunk; ++i)
        chunk[i] = u8(i * 31u ^ (i >> 8));
    std::FILE* out = std::fopen(path.c_str(), "wb");
    for (u32 written = 0; written < kFileSize; written += kChunk)
        std::fwrite(chunk.data(), 1, kChunk, out);
    std::fclose(out);
}

// Two buffers: the next chunk lands in one while the other is summed.
u64 readAsync(const std::string& path, u8* buffers[2]) {
    ZeFile file(path.c_str(), ZeFile::ModeRead | ZeFile::ModeAsync);
    u64 total = 0;
    u32 got = file.readAsync(buffers[0], kChunk);
    for (u32 turn = 0; got > 0; ++turn) {
        // The wait must come before the buffer is summed and before the next request is issued. On
        // turn 0 it completes buffers[0], then buffers[1] starts filling while buffers[0] is
        // summed.
        file.wait();
        const u8* ready = buffers[turn & 1];
        // Saved because the next request overwrites got with the size of its own chunk.
        const u32 readySize = got;
        got = file.readAsync(buffers[(turn + 1) & 1], kChunk);
        total += sum(ready, readySize);
    }
    return total;
}

u64 readStdio(const std::string& path, u8* buffer) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    u64 total = 0;
    for (size_t got; (got = std::fread(buffer, 1, kChunk, in)) > 0;)
        total += sum(buffer, u32(got));
    std::fclose(in);
    return total;
}

// The time includes opening and closing the file, since read does both. A run of 0.5 s gives 512
// MB/s, in units of 2^20 bytes.
template <class Read>
double megabytesPerSecond(Read read, u64& total) {
    const auto start = std::chrono::steady_clock::now();
    total = read();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return kFileSize / 1048576.0 / seconds;
}

}  // namespace

int main() {
    const std::string path = (std::filesystem::temp_directory_path() / "hv-bench-file.bin").string();
    makeFile(path);
    // Unbuffered reads need buffers aligned to the volume's sector size; 65536 is a multiple of
    // both 512 and 4096.
    u8* buffers[2] = {static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, kChunk, 65536)),
                      static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, kChunk, 65536))};
    std::vector<double> async;
    std::vector<double> stdio;
    u64 asyncTotal = 0;
    u64 stdioTotal = 0;
    for (int round = 0; round < kRounds; ++round) {
        async.push_back(megabytesPerSecond([&] { return readAsync(path, buffers); }, asyncTotal));
        stdio.push_back(megabytesPerSecond([&] { return readStdio(path, buffers[0]); }, stdioTotal));
    }
    std::printf("file: 256 MB, %u MB chunks, %d rounds, every byte summed\n", kChunk >> 20, kRounds);
    std::printf("ZeFile asynchronous: median %.0f MB/s, best %.0f MB/s\n", median(async),
                *std::max_element(async.begin(), async.end()));
    std::printf("fread:               median %.0f MB/s, best %.0f MB/s\n", median(stdio),
                *std::max_element(stdio.begin(), stdio.end()));
    // Compares the totals of the last round only; a difference also makes the exit code 1.
    std::printf("sums %s\n", asyncTotal == stdioTotal ? "agree" : "DIFFER");
    zeFree(buffers[0]);
    zeFree(buffers[1]);
    std::filesystem::remove(path);
    return asyncTotal == stdioTotal ? 0 : 1;
}
