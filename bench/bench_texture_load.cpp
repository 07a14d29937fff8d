// Times texture loads on the device: a 2048 x 2048 A8R8G8B8 file with 12 levels (red and blue swapped on
// the way) and a 2048 x 2048 DXT5 file, each read from a memory stream, against reading the same bytes
// from the same stream into memory in the same run.
#include "BenchScratch.h"
#include "BenchWindow.h"
#include "ZeMemoryStream.h"
#include "ZeRandom.h"
#include "cTextureWriter.h"
#include "rTexture.h"
#include "sApp.h"
#include "sRender.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

double seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<u8> file(u32 format, u32 levels) {
    cTextureWriter writer(2, format, 2048, 2048, 1, levels);
    ZeRandom random(7);
    for (u32 level = 0; level < levels; ++level) {
        std::vector<u8> bytes(writer.getLevelBytes(level));
        for (u8& byte : bytes)
            byte = u8(random.next());
        writer.setLevel(0, level, bytes.data(), u32(bytes.size()));
    }
    return writer.bytes();
}

void run(const char* name, std::vector<u8>& bytes) {
    constexpr u32 kRounds = 20;
    ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    std::vector<u8> copy(bytes.size());
    double load = 0.0, read = 0.0;
    for (u32 round = 0; round < kRounds; ++round) {
        stream.seek(0, ZeStream::OriginBegin);
        auto start = std::chrono::steady_clock::now();
        stream.read(copy.data(), u32(copy.size()));
        read += seconds(start);

        rTexture texture;
        texture.setPath("bench\\texture");
        stream.seek(0, ZeStream::OriginBegin);
        start = std::chrono::steady_clock::now();
        if (!texture.load(stream)) {
            std::printf("%s: the load failed\n", name);
            return;
        }
        load += seconds(start);
    }
    const double megabytes = double(bytes.size()) * kRounds / (1024.0 * 1024.0);
    std::printf("%-28s %8.1f MB  load %8.1f MB/s  read %8.1f MB/s  load/read %.3f\n", name,
                double(bytes.size()) / (1024.0 * 1024.0), megabytes / load, megabytes / read, read / load);
}

}  // namespace

int main() {
    BenchScratch scratch;
    gZeRegistry.writeString("FullScreen", "OFF", "DISPLAY");
    sApp::spMainWindow = createBenchWindow();
    sRender render;
    render.resetDevice();
    std::vector<u8> rgba = file(21, 12);
    std::vector<u8> dxt5 = file(u32('D') | u32('X') << 8 | u32('T') << 16 | u32('5') << 24, 12);
    run("A8R8G8B8 2048^2, 12 levels", rgba);
    run("DXT5 2048^2, 12 levels", dxt5);
    return 0;
}
