// Archives of both header forms read on the calling thread, with blob, configuration and archive entries.
#include "FuzzResources.h"
#include "ZeMemoryStream.h"
#include "rArchive.h"
#include "sResource.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4 << 20)
        return 0;
    fuzzResourceManager();
    ZeMemoryStream stream(const_cast<uint8_t*>(data), u32(size), ZeMemoryStream::AccessRead);
    auto* archive = new rArchive;
    archive->setAttr(cResource::AttrUnpackHere);
    archive->load(stream);
    archive->unload();
    delete archive;
    return 0;
}
