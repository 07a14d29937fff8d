// Binary object files loaded into a document object.
#include "FuzzDocument.h"
#include "ZeMemoryStream.h"
#include "ZeSerializer.h"

#include <cstddef>
#include <cstdint>

// Skips inputs over 1 MiB and loads the rest into a heap root, whose graph is freed whatever the
// load returned.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    ZeMemoryStream stream(const_cast<uint8_t*>(data), u32(size), ZeMemoryStream::AccessRead);
    auto* root = new FuzzDocument;
    ZeSerializer().loadBinary(stream, 1, root);
    FuzzDocument::freeGraph(root, true);
    return 0;
}
