// Shape-weight files read, evaluated at frames around every key and written back to the same bytes.
#include "ZeMemoryStream.h"
#include "rShapeWeight.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4 << 20)
        return 0;
    ZeMemoryStream in(const_cast<uint8_t*>(data), u32(size), ZeMemoryStream::AccessRead);
    rShapeWeight weight;
    if (!weight.load(in))
        return 0;
    volatile f32 sink = 0.0f;
    // The two caps of 64 hold one input to at most 64 * 64 * 3 = 12288 evaluations, however many
    // curves and keys it declares.
    for (u32 c = 0; c < weight.getWeightNum() && c < 64; ++c) {
        const ZeKeyRecord* keys = weight.getKeys(c);
        for (u32 k = 0; k < weight.getCurves()[c].mKeyNum && k < 64; ++k) {
            for (f32 offset : {-0.5f, 0.0f, 0.5f})
                sink = sink + weight.evalWeight(weight.getFirstId() + c, keys[k].frame + offset);
        }
    }
    ZeMemoryStream out;
    weight.save(out);
    // The length test comes first so that memcmp cannot read past the input; a shorter output
    // passes if it matches the input's start, so trailing bytes are tolerated.
    if (out.tell() > size || std::memcmp(out.getBuffer(), data, out.tell()) != 0)
        __builtin_trap();
    return 0;
}
