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

/// Whether `processor` is one of job thread `index`'s: among the processors the process may run on,
/// those at places `index` modulo 8, or the one at place `index` modulo their number when there are no
/// more than `index` of them.
bool isJobThreadProcessor(u32 processor, u32 index) {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    GetProcessAffinityMask(GetCurrentProcess(), &process, &system);
    std::vector<u32> allowed;
    for (u32 bit = 0; bit < 8 * sizeof(DWORD_PTR); ++bit) {
        if (process >> bit & 1)
            allowed.push_back(bit);
    }
    for (u32 place = 0; place < allowed.size(); ++place) {
        const bool ours =
            allowed.size() > index ? place % sMain::kJobThreadMax == index : place == index % allowed.size();
        if (ours && allowed[place] == processor)
            return true;
    }
    return false;
}

}  // namespace

TEST(MainJobs, eachJobThreadRunsOnProcessorsOfItsOwn) {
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
            EXPECT_TRUE(isJobThreadProcessor(records[i].mProcessor, i))
                << "on processor " << records[i].mProcessor;
        }
        Sleep(5);
    }
}
