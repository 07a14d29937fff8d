// Times the renderer's per-frame tables on the device: the sweep of a full element table with random use
// marks on 1 and 4 job threads, and state-combination lookups, each against a plain loop over the same
// data in the same run.
#include "BenchRender.h"
#include "BenchScratch.h"
#include "BenchWindow.h"
#include "ZeRandom.h"
#include "cTransElement.h"
#include "sApp.h"
#include "sMain.h"
#include "sRender.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

double elapsedMicroseconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

/// The random marks of one frame, set before each sweep and before each plain pass alike.
void markRandomly(std::vector<cTrans::Element*>& elements, ZeRandom& random) {
    for (cTrans::Element* element : elements) {
        const u32 bits = random.next();
        element->setUseMark(0, u16(bits & 1));
        element->setUseMark(1, u16((bits >> 1) & 1));
    }
}

}  // namespace

int main() {
    BenchScratch scratch;
    openBenchWindow();
    BenchMain main;
    sRender render;
    render.resetDevice();

    // Held elements: the sweep clears marks but deletes nothing, so every round sees a full table.
    std::vector<cTrans::Element*> elements;
    while (render.getElementNum() < sRender::kElementMax)
        elements.push_back(new cTrans::Element());
    ZeRandom random(7);
    constexpr u32 kRounds = 2000;
    double plain = 0;
    for (u32 round = 0; round < kRounds; ++round) {
        markRandomly(elements, random);
        const auto start = std::chrono::steady_clock::now();
        u32 free = 0;
        for (cTrans::Element* element : elements) {
            element->setUseMark(1, 0);
            free += element->getRefCount() <= 0 && !element->isProtected();
        }
        plain += elapsedMicroseconds(start);
        if (free != 0)
            std::printf("unexpected free elements\n");
    }
    std::printf("sweep of %u elements, plain loop: %8.2f us\n", render.getElementNum(), plain / kRounds);
    for (const u32 threads : {1u, 4u}) {
        main.setFrameThreads(threads);
        double swept = 0;
        for (u32 round = 0; round < kRounds; ++round) {
            markRandomly(elements, random);
            const auto start = std::chrono::steady_clock::now();
            render.sweepElements();
            swept += elapsedMicroseconds(start);
        }
        std::printf("sweep on %u job thread(s):        %8.2f us (%.2f x the plain loop)\n", threads,
                    swept / kRounds, swept / plain);
    }
    for (cTrans::Element* element : elements)
        render.releaseElement(element);

    // 200 combinations: depth functions, cull modes and colour write masks, with two blend codes.
    std::vector<u32> codes;
    std::vector<u32> blends;
    for (u32 i = 0; i < 200; ++i) {
        codes.push_back(0x24004003 | (1 + i % 8) << 3 | (1 + i / 8 % 3) << 19 | (i / 24 % 9) << 22);
        blends.push_back(i % 2 ? sRender::kDefaultBlend : 0x06250625);
    }
    constexpr u32 kLookups = 100000;
    for (u32 i = 0; i < 200; ++i)
        render.applyStates(codes[i], blends[i]);
    auto start = std::chrono::steady_clock::now();
    for (u32 i = 0; i < kLookups; ++i)
        render.applyStates(codes[i % 200], blends[i % 200]);
    const double looked = elapsedMicroseconds(start);
    // The plain loop: the same linear search over the same keys, without binding anything.
    u32 found = 0;
    start = std::chrono::steady_clock::now();
    for (u32 i = 0; i < kLookups; ++i) {
        const u32 code = codes[i % 200], blend = blends[i % 200];
        for (u32 j = 0; j < 200; ++j) {
            if (codes[j] == code && blends[j] == blend) {
                found += j;
                break;
            }
        }
    }
    const double searched = elapsedMicroseconds(start);
    std::printf("%u state lookups over %u combinations: %8.2f ms (%.2f x the plain search, %u)\n", kLookups,
                render.getStateObjectNum(), looked / 1000.0, looked / searched, found % 2);
    return 0;
}
