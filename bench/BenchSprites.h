#pragma once
// The primitive benchmarks' sprites: alpha-blended 4 x 4 screen sprites at depths and places of their own.
#include "sPrim.h"

/// Sprites i × `streams` + `stream` for i below `count`, recorded into the batch; the number refused.
inline u32 recordBenchSprites(sPrim::Batch& batch, u32 stream, u32 streams, u32 count) {
    constexpr u32 kFlags = u32(sPrim::TypeScreenSprite) | sPrim::FlagNoDepthTest | 4u << 24 | 5u << 28;
    u32 refused = 0;
    for (u32 i = 0; i < count; ++i) {
        const u32 n = i * streams + stream;
        sPrim::Record* record = batch.allocVertices(kFlags, 1, 4, (n * 2654435761u >> 20) % 4095);
        if (!record) {
            ++refused;
            continue;
        }
        const f32 x = f32(n % 320) * 4.0f, y = f32(n / 320 % 180) * 4.0f;
        sPrim::Vertex* v = record->getVertices();
        const f32 corners[4][2] = {{x, y}, {x + 4, y}, {x, y + 4}, {x + 4, y + 4}};
        for (u32 k = 0; k < 4; ++k) {
            v[k] = sPrim::Vertex();
            v[k].x = corners[k][0];
            v[k].y = corners[k][1];
            v[k].mColour = 0x80000000 | n;
        }
    }
    return refused;
}
