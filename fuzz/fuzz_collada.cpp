// COLLADA documents: the element tree built from the XML, written back, and that writing read again.
#include "ZeMemoryStream.h"
#include "rCollada.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16)
        return 0;
    ZeMemoryStream in(const_cast<uint8_t*>(data), u32(size), ZeMemoryStream::AccessRead);
    rCollada document;
    if (!document.load(in))
        return 0;
    ZeMemoryStream out;
    document.save(out);
    ZeMemoryStream again(out.getBuffer(), out.tell(), ZeMemoryStream::AccessRead);
    rCollada copy;
    if (!copy.load(again))
        __builtin_trap();
    return 0;
}
