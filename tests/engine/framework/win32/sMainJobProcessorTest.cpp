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

}  // namespace

TEST(MainJobs, eachJobThreadRunsOnAProcessorOfItsOwn) {
    FwTestMain main;
    const u32 processors = main.getCPULogicalProcessorNum();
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
            EXPECT_EQ(records[i].mProcessor, i % processors);
        }
        Sleep(5);
    }
}
