/*
 * Checks that the resident manager fills its effect list slots from files on disk and gives the
 * references back on release. The fixture writes three lists into a temporary data folder, so the
 * other slots have to stay empty. Reference counts show who holds a list at each point, and the
 * resource manager must exist before a resident manager is made.
 */
#include "cResidentResourceManager.h"
#include "SetDataBuilder.h"
#include "ZeTestFolder.h"
#include "rEffectSetDataList.h"
#include "sAreaManager.h"
#include "sDvdQueue.h"
#include "sResource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

/// A data folder holding three of the resident effect lists.
struct ResidentFixture {
    // Declared before the resources, so the folder is removed after they are destroyed.
    ZeTestFolder mFolder;
    std::unique_ptr<sResource> mpResources = std::make_unique<sResource>();

    ResidentFixture() {
        mpResources->setRootDirectory(mFolder.path().string().c_str());
        for (const char* name : {"sl_GH/gh0225", "sl_SH/sh0060", "sl_EM/em__01"}) {
            const std::filesystem::path file =
                mFolder.path() / "nativePC" / "effect" / (std::string(name) + ".esl");
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << effect_file::buildSetDataList(effect_file::ListDesc{});
        }
    }
};

}  // namespace

TEST(ResidentResources, theListsThereFillTheirSlotsAndTheReleaseGivesEveryReferenceBack) {
    ResidentFixture f;
    // One list is held already: its count starts at 1.
    cResource* held = f.mpResources->getResource(&rEffectSetDataList::sClassRecord, "effect\\sl_SH\\sh0060",
                                                 sResource::RequestLoad);
    ASSERT_NE(held, nullptr);
    // Making the area manager loads the resident lists, so the extra reference above has to be
    // taken first.
    sAreaManager areas;
    const cResidentResourceManager& resident = areas.getResident();
    const struct {
        u32 mSlot;
        const char* mPath;
        s32 mCount;
    } present[] = {
        {0, "effect\\sl_GH\\gh0225", 1}, {10, "effect\\sl_SH\\sh0060", 2}, {21, "effect\\sl_EM\\em__01", 1}};
    // Walks the slots with a cursor into the table, which therefore must be sorted by slot. The
    // list held beforehand has count 2, the others 1.
    for (u32 slot = 0, next = 0; slot < cResidentResourceManager::kSlotNum; ++slot) {
        const cResource* resource = resident.getSlot(slot);
        if (next < std::size(present) && present[next].mSlot == slot) {
            ASSERT_NE(resource, nullptr) << slot;
            EXPECT_STREQ(resource->getPath(), present[next].mPath);
            EXPECT_EQ(resource->getClassInfo(), &rEffectSetDataList::sClassRecord);
            EXPECT_EQ(resource->getRefCount(), present[next].mCount) << slot;
            ++next;
        } else {
            EXPECT_EQ(resource, nullptr) << slot;
        }
    }
    EXPECT_EQ(resident.getSysCore(), nullptr) << "no core archive";
    areas.releaseResident();
    // The second release must do nothing. Without cleared slots it would drop the reference the
    // test holds, and the count of 1 below would be wrong.
    areas.releaseResident();
    for (u32 slot = 0; slot < cResidentResourceManager::kSlotNum; ++slot)
        EXPECT_EQ(resident.getSlot(slot), nullptr) << slot;
    EXPECT_EQ(held->getRefCount(), 1);
    EXPECT_EQ(f.mpResources->getResourceById(
                  sResource::makeKey(&rEffectSetDataList::sClassRecord, "effect\\sl_GH\\gh0225")),
              nullptr)
        << "its last reference went";
    held->release();
}

TEST(ResidentResources, theArchiveAllModeSkipsTheEffectLists) {
    ResidentFixture f;
    sDvdQueue queue;
    for (bool allMode : {true, false}) {
        // Set before the manager is constructed, because construction does the loading. The files
        // exist in both rounds, so the mode alone decides.
        queue.mArchiveAllMode = allMode;
        cResidentResourceManager resident;
        EXPECT_EQ(resident.getSlot(0) != nullptr, !allMode) << allMode;
        EXPECT_EQ(resident.getSlot(21) != nullptr, !allMode) << allMode;
    }
}
