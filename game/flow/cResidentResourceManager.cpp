/*
 * Takes references to a fixed table of effect lists and one core archive when constructed and
 * gives them back on release. The table's order sets the slot numbers that getSlot answers for, so
 * a path that cannot be loaded still uses up its number. Destruction goes through release, which
 * empties the slots as well as the archive pointer.
 */
#include "cResidentResourceManager.h"

#include "rArchive.h"
#include "rEffectSetDataList.h"
#include "sDvdQueue.h"
#include "sVelderMain.h"

#include <cstring>

ZE_CLASS_DEFINE(cResidentResourceManager, ZeObject, System)

namespace {

// The position here is the slot index: "effect\\sl_GH\\gh0225" is slot 0 and
// "effect\\sl_EM\\em__01" slot 21. New paths go before the "--END--" entry, which ends the load
// loop, and must fit in kSlotNum slots.
constexpr const char* kEffectLists[] = {"effect\\sl_GH\\gh0225",
                                        "effect\\sl_GH\\gh0874",
                                        "effect\\sl_GH\\gh0876",
                                        "effect\\sl_GH\\gh0a00",
                                        "effect\\sl_GH\\gh0a06",
                                        "effect\\sl_GH\\gh1010",
                                        "effect\\sl_GH\\gh1a00",
                                        "effect\\sl_HM\\hm__10",
                                        "effect\\sl_HM\\hm__51",
                                        "effect\\sl_SH\\sh0040",
                                        "effect\\sl_SH\\sh0060",
                                        "effect\\sl_SH\\sh0090",
                                        "effect\\sl_SH\\sh0091",
                                        "effect\\sl_SH\\sha801",
                                        "effect\\sl_SH\\sha804",
                                        "effect\\sl_SH\\shad00",
                                        "effect\\sl_SH\\shad01",
                                        "effect\\sl_RG\\rg4240",
                                        "effect\\sl_RG\\rg0702",
                                        "effect\\sl_WP\\wp__00",
                                        "effect\\sl_EM\\em__00",
                                        "effect\\sl_EM\\em__01",
                                        "--END--"};
constexpr const char* kSysCore = "arcXml\\system\\sys_core";
// A missing file fails nothing: its slot stays null.
constexpr u32 kFindOnly = 1;

}  // namespace

cResidentResourceManager::cResidentResourceManager() {
    const sDvdQueue* queue = sDvdQueue::spInstance;
    // Without a queue the lists are loaded as well; only a queue in archive-all mode skips them,
    // and the slots then stay null.
    if (!(queue && queue->mArchiveAllMode)) {
        u32 slot = 0;
        for (const char* path : kEffectLists) {
            if (std::strcmp(path, "--END--") == 0)
                break;
            mpResource[slot++] = velderLoadOptional(&rEffectSetDataList::sClassRecord, path, kFindOnly);
        }
    }
    // Loaded in either mode, since it stands outside the test above.
    mpSysCore = static_cast<rArchive*>(velderLoadOptional(&rArchive::sClassRecord, kSysCore, kFindOnly));
}

cResidentResourceManager::~cResidentResourceManager() { release(); }

void cResidentResourceManager::release() {
    // Taken by reference, so that replaceRef acts on the slot itself and not on a copy.
    for (cResource*& resource : mpResource) {
        cResource::replaceRef(resource);
    }
    cResource::replaceRef(mpSysCore);
}
