// Effect strips: every point, blend and gather of every part is asked, inside and just outside the strip,
// without a model; the save writes the data read.
#include "FuzzEffect.h"
#include "rEffectStrip.h"

// At most 64 parts, and 64 points and triangles of each, are asked, so a wild count does not make a run
// long.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    ZeMemoryStream in = fuzzEffectInput(data, size);
    rEffectStrip strip;
    if (!strip.load(in))
        return 0;
    fuzzCheckEffectSave(strip, data, rEffectStrip::kHeaderSize, strip.getParamBuffSize());
    rEffectStrip::Place place;
    place.mOffset = {1, 2, 3};
    volatile f32 sink = 0.0f;
    f32 buffer[4 * 64];
    for (u32 part = 0; part <= strip.getPartsNum() && part < 64; ++part) {
        u32 n = 0, m = 0;
        strip.getPartSize(part, n, m);
        for (u32 i = 0; i <= n && i < 64; ++i) {
            ZeVector3 pos, dir;
            const u32 four[4] = {i, i + 1, i + 2, i + 3};
            strip.getPoint(part, i, place, pos, dir);
            strip.evalLinear(part, i, i + 1, 0.5f, place, pos, dir);
            strip.evalHermite(part, i, i + 1, i + 2, 0.25f, place, pos, dir);
            strip.evalCubic(part, four, i % 3, 0.75f, place, pos, dir);
            strip.gatherPointPos(part, four, 4, place, buffer);
            sink = sink + pos.x + dir.y;
        }
        for (u32 k = 0; k <= m && k < 64; ++k) {
            ZeVector3 pos, dir;
            strip.evalTriangleLocal(part, k, {0.2f, 0.3f, 0.5f}, {1, 1, 1}, pos, dir);
            sink = sink + pos.z;
        }
        strip.fillPartPos(part, place, buffer, 64);
    }
    return 0;
}
