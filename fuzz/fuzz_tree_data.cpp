// Tree data files: the first byte picks the class (hit data, object-adjust data, or their XML twins), the
// rest is the file. A tree that loads is written again in both forms.
#include "ZeMemoryStream.h"
#include "rHit.h"
#include "rObjAdj.h"

#include <cstddef>
#include <cstdint>

// The stream starts past the class byte; a tree that loads is saved as a document and natively.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 20)
        return 0;
    ZeMemoryStream stream(const_cast<uint8_t*>(data + 1), u32(size - 1), ZeMemoryStream::AccessRead);
    cResource* tree = nullptr;
    switch (data[0] % 4) {
    case 0:
        tree = new rHit;
        break;
    case 1:
        tree = new rObjAdj;
        break;
    case 2:
        tree = new rHitXml;
        break;
    default:
        tree = new rObjAdjXml;
        break;
    }
    if (tree->load(stream)) {
        ZeMemoryStream document;
        tree->save(document);
        ZeMemoryStream native;
        tree->saveNative(native);
    }
    tree->release();
    return 0;
}
