/*
 * Builds a terrain with boxes on it in memory and turns it into collision meshes for the
 * benchmarks to search. stage() comes first and returns a builder holding the triangles;
 * loadStage() then loads that one builder into two meshes, so a search through the trees can be
 * compared with a full pass over the same triangles. The ground's corners and the feet of the
 * boxes both take their heights from terrainHeight(), which a benchmark can also call to place its
 * own objects on the ground.
 */
#pragma once
// The collision benchmarks' stage: a rolling height field of 310 × 310 cells (40 units each) in 8 × 8
// parts, with 400 boxes standing on it, about 197,000 triangles.
#include "SbcBuilder.h"
#include "ZeRandom.h"
#include "rCollision.h"

#include <cmath>
#include <cstdio>

namespace bench {

constexpr u32 kCells = 310;
constexpr f32 kCellSize = 40.0f;
// 310 * 40 * 0.5 = 6200, so the field runs from -6200 to 6200 on x and z.
constexpr f32 kHalfExtent = kCells * kCellSize * 0.5f;
constexpr u32 kTiles = 8;
constexpr u32 kBoxes = 400;

/// Terrain height at (x, z).
inline f32 terrainHeight(f32 x, f32 z) {
    // The long wave gives hills of up to 120 and the short one ripples of up to 40, so heights
    // stay within 160 of zero.
    return 120.0f * std::sin(x * 0.0011f) * std::cos(z * 0.0013f) +
           40.0f * std::sin(x * 0.0071f + z * 0.0053f);
}

/// The stage, every triangle with attribute word `attr`.
inline SbcBuilder stage(u32 attr = 0x100) {
    ZeRandom random(4242);
    struct Box {
        ZeVector3 mLo, mHi;
    };
    Box boxes[kBoxes];
    for (Box& box : boxes) {
        // The low corner keeps within 6000 of the centre and a box is at most 190 wide, so no box
        // reaches past the field's edge at 6200.
        const f32 x = (random.nextFloat() - 0.5f) * 2.0f * (kHalfExtent - 200.0f);
        const f32 z = (random.nextFloat() - 0.5f) * 2.0f * (kHalfExtent - 200.0f);
        const ZeVector3 size(40 + random.nextFloat() * 150, 50 + random.nextFloat() * 250,
                             40 + random.nextFloat() * 150);
        // The foot is sunk 20 below the ground at the low corner, which leaves less of a gap where
        // the terrain falls away under the box.
        box.mLo = ZeVector3(x, terrainHeight(x, z) - 20.0f, z);
        box.mHi = box.mLo + size;
    }
    // Positions come from the grid indices alone, so neighbouring cells get identical corners,
    // also across the border of two parts.
    auto corner = [](u32 i, u32 j) {
        const f32 x = -kHalfExtent + f32(i) * kCellSize;
        const f32 z = -kHalfExtent + f32(j) * kCellSize;
        return ZeVector3(x, terrainHeight(x, z), z);
    };
    // Rounded up so that the parts cover every cell: 317 / 8 = 39, and 8 * 39 = 312. The last part
    // in each direction stops at cell 310 and has 37 cells.
    const u32 tileCells = (kCells + kTiles - 1) / kTiles;
    SbcBuilder builder;
    for (u32 ti = 0; ti < kTiles; ++ti) {
        for (u32 tj = 0; tj < kTiles; ++tj) {
            builder.addPart();
            for (u32 i = ti * tileCells; i < (ti + 1) * tileCells && i < kCells; ++i) {
                for (u32 j = tj * tileCells; j < (tj + 1) * tileCells && j < kCells; ++j)
                    builder.addQuad(corner(i, j), corner(i, j + 1), corner(i + 1, j + 1), corner(i + 1, j),
                                    attr);
            }
            const f32 x0 = -kHalfExtent + f32(ti * tileCells) * kCellSize,
                      x1 = x0 + f32(tileCells) * kCellSize;
            const f32 z0 = -kHalfExtent + f32(tj * tileCells) * kCellSize,
                      z1 = z0 + f32(tileCells) * kCellSize;
            for (const Box& box : boxes) {
                // A box belongs to the part that holds its low corner. The ranges are half-open
                // and meet exactly, so a box on a border is added once, and a box may stick out of
                // its part.
                if (box.mLo.x < x0 || box.mLo.x >= x1 || box.mLo.z < z0 || box.mLo.z >= z1)
                    continue;
                const ZeVector3 lo = box.mLo, hi = box.mHi;
                const ZeVector3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z},
                                        {lo.x, lo.y, hi.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z},
                                        {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
                // The corners of each face are ordered so that the cross product of its first two
                // edges points out of the box; the terrain's quads point up by the same rule.
                builder.addQuad(c[4], c[7], c[6], c[5], attr);
                builder.addQuad(c[0], c[1], c[2], c[3], attr);
                builder.addQuad(c[0], c[4], c[5], c[1], attr);
                builder.addQuad(c[1], c[5], c[6], c[2], attr);
                builder.addQuad(c[2], c[6], c[7], c[3], attr);
                builder.addQuad(c[3], c[7], c[4], c[0], attr);
            }
        }
    }
    return builder;
}

/// The stage loaded twice: with its trees, and with trees that never prune; false when it does not load.
inline bool loadStage(const SbcBuilder& stage, rCollision*& mesh, rCollision*& flatMesh) {
    // Both pointers are set before a load is tried, so they point to meshes even when the result
    // is false. The caller releases them.
    mesh = new rCollision;
    flatMesh = new rCollision;
    if (stage.load(*mesh) && stage.load(*flatMesh, true))
        return true;
    std::printf("the stage does not load\n");
    return false;
}

}  // namespace bench
