// Times frames of 100,000 screen sprites recorded into four of the Direct3D 9 renderer's contexts, then
// sorted, merged and drawn in chunks as merged indexed draws on 1 and 4 job threads; the 4-thread figure is
// given as a ratio against the 1-thread one measured in the same run.
#include "BenchRender.h"
#include "BenchScratch.h"
#include "BenchSprites.h"
#include "BenchWindow.h"
#include "ZeMemoryStream.h"
#include "rShader.h"
#include "sPrim.h"
#include "sRender.h"
#include "sShader.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr u32 kBatches = 4;
constexpr u32 kSpritesPerBatch = 25000;
constexpr u32 kFrames = 30;
// The job threads record and draw into contexts 0-3; with one thread context 0 takes the whole frame.
constexpr u32 kContexts = 4;
constexpr u32 kSlice = 0x2000000, kVertexSlice = 0x1000000, kIndexSlice = 0x100000;  // in indices

/// Contexts 0-3 of the renderer over one command buffer and one vertex and index memory.
struct Memory {
    std::vector<u8> mCommand = std::vector<u8>(kContexts * kSlice);
    std::vector<u8> mVertices = std::vector<u8>(kContexts * kVertexSlice);
    std::vector<u8> mIndices = std::vector<u8>(kContexts * kIndexSlice * 2);

    void layout(sRender& render) {
        for (u32 i = 0; i < kContexts; ++i) {
            cTrans& trans = render.getTrans(i);
            trans.setCommandMemory(mCommand.data() + i * kSlice, kSlice, mCommand.data(), nullptr,
                                   mVertices.data(), i * kVertexSlice, kVertexSlice, nullptr, mIndices.data(),
                                   i * kIndexSlice, kIndexSlice);
            trans.resetScene(2, 0);
            trans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, 1280, 720});
            trans.getBlock().mTargetWidth = 1280;
            trans.getBlock().mTargetHeight = 720;
            trans.getBlock().mDepthScale = 1.0f;
        }
    }
};

}  // namespace

int main() {
    BenchScratch scratch;
    openBenchWindow();
    BenchMain main;
    sRender render;
    sShader shader;
    std::ifstream file(std::filesystem::path(HV_DATA_FOLDER) / "nativePC/system/shader.bfx",
                       std::ios::binary);
    std::vector<u8> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    rShader package;
    if (!package.load(stream)) {
        std::printf("the build's shader package is missing\n");
        return 1;
    }
    sPrim prim(0x20000);
    Memory memory;
    u32 refused = 0;
    // The batches record as units on the job threads would: all into context 0 with one thread.
    auto frames = [&](u32 count, u32 threads) {
        const auto start = std::chrono::steady_clock::now();
        for (u32 i = 0; i < count; ++i) {
            memory.layout(render);
            prim.resetFrame();
            for (u32 b = 0; b < kBatches; ++b)
                refused += recordBenchSprites(*prim.begin(&render.getTrans(b % threads), 6, &memory), b,
                                              kBatches, kSpritesPerBatch);
            prim.flush(&render.getTrans(0));
        }
        return benchMilliseconds(start) / count;
    };
    double ms[2] = {};
    for (u32 run = 0; run < 2; ++run) {
        const u32 threads = run == 0 ? 1 : 4;
        main.setFrameThreads(threads);
        frames(3, threads);
        refused = 0;
        ms[run] = frames(kFrames, threads);
        std::printf("%u job thread(s): %7.2f ms per frame (%u sprites drawn, %u draws, %u refused)\n",
                    run == 0 ? 1 : 4, ms[run], prim.getPrimNum(), prim.getDrawPrimitiveNum(),
                    refused / kFrames);
    }
    std::printf("4 threads / 1 thread: %.2f\n", ms[1] / ms[0]);
    return 0;
}
