/*
 * Draws ids from several job threads at once to show that none is lost or repeated, then checks
 * that the id ring is published read-only.
 */
#include "cHitUniqueID.h"
#include "FwTestMain.h"
#include "ZeProperty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(cHitUniqueID, idsFromFourJobThreadsAreAllDistinct) {
    constexpr u32 kJobNum = 4;
    constexpr u32 kCallNum = 10000;
    FwTestMain main;
    main.setFrameThreads(kJobNum);
    std::vector<u32> ids[kJobNum];
    // Taken before the jobs run, so their 40000 ids must be exactly first + 1 to first + 40000.
    const u32 first = cHitUniqueID::newId();
    for (auto& list : ids) {
        // Each job fills its own vector, leaving the id source as the only thing the jobs contend
        // for.
        main.addJob(&list, [](void* object, uintptr_t, uintptr_t) {
            auto& out = *static_cast<std::vector<u32>*>(object);
            out.reserve(kCallNum);
            for (u32 i = 0; i < kCallNum; ++i)
                out.push_back(cHitUniqueID::newId());
        });
    }
    main.runJobs(sMain::JobPlain);
    std::vector<u32> all;
    for (const auto& list : ids) {
        ASSERT_EQ(list.size(), kCallNum);
        all.insert(all.end(), list.begin(), list.end());
    }
    std::sort(all.begin(), all.end());
    // After sorting, duplicates would be neighbours; distinct values with these two ends and this
    // count leave no gaps.
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(all.front(), first + 1);
    EXPECT_EQ(all.back(), first + kJobNum * kCallNum);
    EXPECT_EQ(cHitUniqueID::newId(), first + kJobNum * kCallNum + 1);
}

TEST(cHitUniqueID, publishesTheIdRingReadOnly) {
    cHitUniqueID ring;
    ring.mQueue[15] = 77;
    ZePropertyList list;
    ring.registerProperties(list);
    ZeProperty* queue = list.find("mQueue");
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->getCount(), 16u);
    // Selects the last of the 16 elements, so getU32 reads the 77 stored above.
    queue->setIndex(15);
    EXPECT_EQ(queue->getU32(), 77u);
    for (const char* name : {"mQueue", "mStart", "mRegistNum"})
        EXPECT_TRUE(list.find(name)->getFlags() & ZeProperty::FlagReadOnly) << name;
    EXPECT_EQ(ZeClassInfo::findByName("cHitUniqueID")->getParent(), &ZeObject::sClassRecord);
}
