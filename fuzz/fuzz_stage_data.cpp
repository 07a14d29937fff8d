// Stage data files: the first byte picks a class (FuzzStageData.h), the rest is the file. A file that
// loads is written again in each form its class writes.
#include "FuzzStageData.h"
#include "ZeMemoryStream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 20)
        return 0;
    ZeMemoryStream stream(const_cast<uint8_t*>(data + 1), u32(size - 1), ZeMemoryStream::AccessRead);
    const FuzzStageDataForm& form = kFuzzStageDataForms[data[0] % kFuzzStageDataFormNum];
    cResource* resource = form.mpMake();
    if (resource->load(stream)) {
        ZeMemoryStream document;
        if (form.mIsDocumentWritten)
            resource->save(document);
        ZeMemoryStream native;
        resource->saveNative(native);
    }
    delete resource;
    return 0;
}
