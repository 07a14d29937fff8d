// Grid-lighting files read, queried over the grid box and inside every volume, and files in the writer's
// layout written back to the same bytes.
#include "ZeMemoryStream.h"
#include "rGridEnvLight.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

u32 wordAt(const uint8_t* data, u32 offset) {
    u32 value;
    std::memcpy(&value, data + offset, 4);
    return value;
}

/// True when the sections lie one after the other in the writer's order and end with the file.
bool isWriterLayout(const rGridEnvLight& grid, const uint8_t* data, size_t size) {
    u64 at = sizeof(rGridEnvLight::Header);
    if (wordAt(data, 52) != at)
        return false;
    at += u64(grid.getVolumeNum()) * sizeof(rGridEnvLight::Record);
    for (u32 i = 0; i < grid.getVolumeNum(); ++i) {
        const rGridEnvLight::Volume& volume = *grid.getVolume(i);
        if (wordAt(data, u32(sizeof(rGridEnvLight::Header) + i * sizeof(rGridEnvLight::Record) + 80)) != at)
            return false;
        at += u64(volume.mSampleNum[0]) * volume.mSampleNum[1] * volume.mSampleNum[2] * 108;
    }
    if (wordAt(data, 56) != at)
        return false;
    at += u64(grid.getVolumeListNum()) * 4;
    if (wordAt(data, 60) != at)
        return false;
    at += u64(grid.getGridSize(0)) * grid.getGridSize(1) * grid.getGridSize(2) * 4;
    return at == size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4 << 20)
        return 0;
    ZeMemoryStream in(const_cast<uint8_t*>(data), u32(size), ZeMemoryStream::AccessRead);
    rGridEnvLight grid;
    if (!grid.load(in))
        return 0;
    volatile f32 sink = 0.0f;
    ZeShCoef record;
    const ZeVector3 &low = grid.getMin(), &high = grid.getMax();
    for (u32 step = 0; step <= 8; ++step) {
        const f32 t = f32(step) / 8.0f;
        const ZeVector3 p(low.x + (high.x - low.x) * t, low.y + (high.y - low.y) * (1.0f - t),
                          low.z + (high.z - low.z) * t * t);
        if (grid.getSH(record, p))
            sink = sink + record.v[0] + record.v[35];
    }
    for (u32 i = 0; i < grid.getVolumeNum() && i < 64; ++i) {
        // The volume's origin, where its matrix is a pure translation.
        const ZeMatrix& m = grid.getVolume(i)->mMatrix;
        if (grid.getSH(record, ZeVector3(-m.m[3][0], -m.m[3][1], -m.m[3][2])))
            sink = sink + record.v[12];
    }
    if (!isWriterLayout(grid, data, size))
        return 0;
    ZeMemoryStream out;
    if (!grid.save(out) || out.tell() != size || std::memcmp(out.getBuffer(), data, size) != 0)
        __builtin_trap();
    return 0;
}
