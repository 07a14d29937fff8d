// XML object documents loaded into a document object, in the default and the settings selection.
#include "FuzzDocument.h"
#include "ZeMemoryStream.h"
#include "ZeSerializer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 20)
        return 0;
    const u32 kind = data[0] & 1 ? ZeSerializer::KindConfig : ZeSerializer::KindDefault;
    ZeMemoryStream stream(const_cast<uint8_t*>(data + 1), u32(size - 1), ZeMemoryStream::AccessRead);
    auto* root = new FuzzDocument;
    ZeSerializer().loadXml(stream, "Fuzz", root, kind);
    FuzzDocument::freeGraph(root, true);
    return 0;
}
