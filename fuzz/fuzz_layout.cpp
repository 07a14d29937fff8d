// Layout tables: the first byte picks a table and its form (FuzzLayout.h), the rest is the file. A table
// that loads is written again in both forms.
#include "FuzzLayout.h"
#include "ZeMemoryStream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 20)
        return 0;
    ZeMemoryStream stream(const_cast<uint8_t*>(data + 1), u32(size - 1), ZeMemoryStream::AccessRead);
    cResource* table = kFuzzLayoutForms[data[0] % kFuzzLayoutFormNum].mpMake();
    if (table->load(stream)) {
        ZeMemoryStream document;
        table->save(document);
        ZeMemoryStream native;
        table->saveNative(native);
    }
    table->release();
    return 0;
}
