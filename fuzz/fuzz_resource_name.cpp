// Resource names as data gives them: keys, paths and the lookups that must never open or create anything.
#include "FuzzResources.h"
#include "rArchive.h"
#include "rConfig.h"
#include "sResource.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096)
        return 0;
    sResource& manager = fuzzResourceManager();
    const u32 flags = data[0] & 1 ? sResource::RequestFlatten : 0;
    // The name may hold zero bytes, but c_str() passes no length: the bytes 'a', 0, 'b' are looked
    // up as "a". An input of one byte gives an empty name.
    const std::string name(reinterpret_cast<const char*>(data + 1), size - 1);
    const ZeClassInfo* const records[] = {&rFuzzBlob::sClassRecord, &rConfig::sClassRecord,
                                          &rArchive::sClassRecord};
    for (const ZeClassInfo* record : records) {
        // A hit is released at once, so the lookup's reference is not kept past this iteration.
        if (cResource* found = manager.getResource(record, name.c_str(), sResource::RequestFindOnly | flags))
            found->release();
        manager.hasFile(record, name.c_str(), sResource::RequestLoad | flags);
    }
    return 0;
}
