// Times job dispatches of the main system: the cost of waking the threads for a few trivial jobs, and the
// throughput of a full list of small jobs, dynamic and static, on 1 to 8 threads.
#include "BenchMain.h"
#include "BenchScratch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

/// Each job's object on a cache line of its own, as units and other job objects are.
struct alignas(64) Work {
    u32 mSeed;
    u32 mResult;
};

void trivialJob(void* object, uintptr_t, uintptr_t) { ++static_cast<Work*>(object)->mResult; }

/// About a microsecond of arithmetic.
void smallJob(void* object, uintptr_t, uintptr_t) {
    auto* work = static_cast<Work*>(object);
    u32 x = work->mSeed;
    for (u32 i = 0; i < 400; ++i)
        x = x * 1664525u + 1013904223u;
    work->mResult = x;
}

/// The best of ten blocks of `rounds / 10` dispatches, so other programs' bursts on a busy machine show less.
double microsecondsPerDispatch(BenchMain& main, Work* work, u32 jobs, sMain::JobRoutine routine, u32 kind,
                               u32 rounds) {
    const u32 block = rounds / 10 > 0 ? rounds / 10 : 1;
    double best = 1e30;
    for (u32 b = 0; b < 10; ++b) {
        const auto start = std::chrono::steady_clock::now();
        for (u32 round = 0; round < block; ++round) {
            for (u32 j = 0; j < jobs; ++j)
                main.addJob(&work[j], routine);
            main.runJobs(kind);
        }
        const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count() / block);
    }
    return best;
}

}  // namespace

int main() {
    BenchScratch scratch;
    static Work work[sMain::kJobMax];
    for (u32 i = 0; i < sMain::kJobMax; ++i)
        work[i] = Work{i, 0};
    BenchMain main;
    std::printf("logical processors: %u\n", main.getCPULogicalProcessorNum());
    std::printf("%-8s %22s %24s %24s\n", "threads", "8 trivial jobs (us)", "8192 small, dynamic (ms)",
                "8192 small, static (ms)");
    for (u32 threads : {1u, 2u, 4u, 8u}) {
        main.setFrameThreads(threads);
        microsecondsPerDispatch(main, work, 8, trivialJob, sMain::JobPlain, 1000);  // warm the threads
        const double wake = microsecondsPerDispatch(main, work, 8, trivialJob, sMain::JobPlain, 20000);
        const double dynamic =
            microsecondsPerDispatch(main, work, sMain::kJobMax, smallJob, sMain::JobPlain, 200) / 1000.0;
        const double fixed =
            microsecondsPerDispatch(main, work, sMain::kJobMax, smallJob, sMain::JobStatic, 200) / 1000.0;
        std::printf("%-8u %22.2f %24.3f %24.3f\n", threads, wake, dynamic, fixed);
    }
    return 0;
}
