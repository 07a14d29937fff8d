#pragma once
// What the element draw tests on the devices of both programs share: the four-cell texture, the GPU sprites'
// pattern table, blocks emitting one particle and recording views over plain memory.
#include "EffectGpuSprite.h"
#include "EffectResourceFixture.h"
#include "SetDataBuilder.h"
#include "cTextureWriter.h"
#include "cTrans.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace effect_test {

/// A texture file of 2 x 2 square cells of `cell` texels: red, green, blue and white.
inline std::string cellTexture(u32 cell) {
    const u32 colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    const u32 side = 2 * cell;
    cTextureWriter writer(2, 21, side, side, 0, 1);
    std::vector<u32> texels(side * side);
    for (u32 y = 0; y < side; ++y) {
        for (u32 x = 0; x < side; ++x)
            texels[y * side + x] = colours[(y / cell) * 2 + x / cell];
    }
    writer.setLevel(0, 0, texels.data(), u32(texels.size() * 4));
    const std::vector<u8> bytes = writer.bytes();
    return std::string(bytes.begin(), bytes.end());
}

/// The GPU sprites' pattern table: animations 0-2 show patterns 0-2; its pattern list: two cells a row,
/// four cells of `cell` texels, first pattern 0.
inline std::string gpuCellAnimation(u16 cell) {
    effect_file::AnimationDesc cells;
    cells.mPatterns = {{}, {}, {}, {}};
    cells.mSeqTable = {0, 1, 2};
    cells.mFrames = {0u | 31u << 16, 1u | 31u << 16, 2u | 31u << 16};
    std::array<u8, 16> list{};
    const u16 words[4] = {2, 4, cell, 0};
    std::memcpy(list.data() + 8, words, 8);
    cells.mPatLists = {list};
    return effect_file::buildAnimation(cells);
}

/// The block of `d` emitting one particle of `colour` in its first step, drawn in pass 1.
inline std::string oneParticleBlock(const effect_file::BlockDesc& d, u32 colour) {
    std::string block = effect_file::elementBlock(d);
    auto put = [&block](u32 at, auto value) { std::memcpy(block.data() + at, &value, sizeof(value)); };
    effectEmitOne(block);
    put(ElementParam::kColorPair, colour);
    put(ElementParam::kColorPair + 4, colour);
    block[ElementParam::kPassMask] = 1;
    return block;
}

/// A pattern table whose one animation shows the cell record `cell` (16 bytes).
inline std::string oneCellAnimation(const std::array<u8, 16>& cell) {
    effect_file::AnimationDesc table;
    table.mPatterns = {cell};
    table.mSeqTable = {0};
    table.mFrames = {31u << 16};
    return effect_file::buildAnimation(table);
}

/// An opaque GPU sprite block over texture "cells" and pattern table "gpucells" (`gpuCellAnimation`)
/// showing cell `cell` at size `size`.
inline std::string gpuSpriteBlock(u8 cell, f32 size) {
    effect_file::BlockDesc d;
    d.mType = 9;
    d.mTextureSetNum = 1;
    d.mTextures = {"cells", "", ""};
    d.mNames = {{192, "gpucells"}};
    std::string block = oneParticleBlock(d, 0xFFFFFFFF);
    block[ElementParam::kKeyBytes] = 1;  // one, zero: opaque
    block[ElementParam::kKeyBytes + 1] = 0;
    block[272] = char(cell);  // the animation showing pattern `cell`
    std::memcpy(block.data() + EffectGpuSprite::kSize, &size, 4);
    return block;
}

/// Context `index` over `memory` (64 KB), an identity camera on a 64 x 64 viewport, depth scale 1.
inline void plainView(cTrans& view, std::vector<u8>& memory, u32 index) {
    memory.assign(0x10000, 0);
    view.setCommandMemory(memory.data(), u32(memory.size()), memory.data(), nullptr, nullptr, 0, 0, nullptr,
                          nullptr, 0, 0);
    view.setIndex(index);
    view.resetScene(2, 0);
    view.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, 64, 64});
    view.getBlock().mDepthScale = 1.0f;
}

}  // namespace effect_test
