// Times ZeHeapAllocator alloc/free against the C runtime's malloc/free on one mixed-size pattern. The two
// take turns for a few rounds and each keeps its best round, so that other programs on the machine
// disturb both alike.
#include "ZeHeapAllocator.h"
#include "ZeRandom.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr u32 kSlots = 4096;
constexpr u32 kOps = 4000000;
constexpr u32 kRounds = 5;

struct Op {
    u32 mSlot;
    u32 mSize;
};

// Mostly small blocks with a tail of larger ones, freed and reused at random slots.
std::vector<Op> makePattern() {
    ZeRandom random(12345);
    std::vector<Op> ops(kOps);
    for (Op& op : ops) {
        const u32 roll = random.next() % 100;
        const u32 size = roll < 70   ? 16 + random.next() % 112
                         : roll < 95 ? 128 + random.next() % 896
                                     : 1024 + random.next() % 15360;
        op = Op{random.next() % kSlots, size};
    }
    return ops;
}

template <class Alloc, class Free>
double run(const std::vector<Op>& ops, Alloc alloc, Free release) {
    std::vector<void*> slot(kSlots, nullptr);
    const auto start = std::chrono::steady_clock::now();
    for (const Op& op : ops) {
        release(slot[op.mSlot]);
        slot[op.mSlot] = alloc(op.mSize);
    }
    for (void* block : slot)
        release(block);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    const std::vector<Op> ops = makePattern();
    double heapSeconds = 1e9;
    double mallocSeconds = 1e9;
    for (u32 round = 0; round < kRounds; ++round) {
        // A fresh heap each round, so every round replays the same placements.
        ZeHeapAllocator heap("Bench", 3, 0x10000000);
        const auto heapAlloc = [&](u32 size) { return heap.alloc(size, 16); };
        const auto heapFree = [&](void* block) { heap.free(block); };
        heapSeconds = std::min(heapSeconds, run(ops, heapAlloc, heapFree));
        const auto mallocAlloc = [](u32 size) { return std::malloc(size); };
        const auto mallocFree = [](void* block) { std::free(block); };
        mallocSeconds = std::min(mallocSeconds, run(ops, mallocAlloc, mallocFree));
    }
    std::printf("best of %u rounds each\n", kRounds);
    std::printf("ZeHeapAllocator: %.1f ns per alloc/free pair\n", heapSeconds * 1e9 / kOps);
    std::printf("malloc/free:     %.1f ns per alloc/free pair\n", mallocSeconds * 1e9 / kOps);
    std::printf("malloc time / heap time: %.2f\n", mallocSeconds / heapSeconds);
    return 0;
}
