#include "FwTestMain.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <vector>

namespace {

struct ProcessorRecord {
    std::atomic<s32> mThread = -1;
    std::atomic<u32> mProcessor = ~0u;
};

void recordProcessor(void* object, uintptr_t, uintptr_t) {
    auto* record = static_cast<ProcessorRecord*>(object);
    record->mThread = sMain::spInstance->getJobIndex();
    record->mProcessor = GetCurrentProcessorNumber();
}

/// The `index`-th processor (modulo their number) of those the process may run on.
u32 allowedProcessor(u32 index) {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    GetProcessAffinityMask(GetCurrentProcess(), &process, &system);
    std::vector<u32> allowed;
    for (u32 bit = 0; bit < 8 * sizeof(DWORD_PTR); ++bit) {
        if (process >> bit & 1)
            allowed.push_back(bit);
    }
    return allowed[index % allowed.size()];
}

}  // namespace

TEST(MainJobs, eachJobThreadRunsOnAProcessorOfItsOwn) {
    FwTestMain main;
    main.setFrameThreads(sMain::kJobThreadMax);
    // Several rounds, with sleeps between them, so that the threads are woken again as well.
    for (u32 round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        std::vector<ProcessorRecord> records(sMain::kJobThreadMax);
        for (ProcessorRecord& record : records)
            main.addJob(&record, recordProcessor);
        main.runJobs(sMain::JobStatic);
        for (u32 i = 1; i < sMain::kJobThreadMax; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(records[i].mThread, s32(i));
            EXPECT_EQ(records[i].mProcessor, allowedProcessor(i));
        }
        Sleep(5);
    }
}
