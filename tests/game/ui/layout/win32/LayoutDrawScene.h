#pragma once
// The layout both renderers' drawing tests show, and where its items must read back: a white cell (sprite
// 0) and a cell white on its left half, black on its right (sprite 1, drawn mirrored) in a 256 x 256
// texture, under the title's row (layout 63); red, green and blue items, the blue one of a larger priority
// under the red one, and the mirrored cell.
#include "ZeMemoryStream.h"
#include "cSprAnmWriter.h"
#include "cTextureWriter.h"
#include "rSprLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace layoutdraw {

constexpr u32 kLayoutNumber = 63;

/// The screens the layout is drawn on.
struct Screen {
    s32 w, h;
};
inline std::string screenName(const testing::TestParamInfo<Screen>& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

inline void writeFile(const std::string& root, const std::string& path, const std::vector<u8>& bytes) {
    std::filesystem::path file = root + "\\nativePC\\" + path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

/// The texture, the definition and the layout into the data folder `root`.
inline void writeLayoutFiles(const std::string& root) {
    std::vector<u32> texels(256 * 256, 0);
    for (u32 y = 0; y < 16; ++y) {
        for (u32 x = 0; x < 48; ++x)
            texels[y * 256 + x] = x < 32 ? 0xFFFFFFFF : 0xFF000000;
    }
    cTextureWriter texture(2, 21, 256, 256, 0, 1);
    texture.setLevel(0, 0, texels.data(), u32(texels.size() * 4));
    writeFile(root, "etc\\titleflow\\titleflow_00_BM.tex", texture.bytes());
    cSprAnmWriter definition;
    definition.mTextureSizeCode = cSprAnmWriter::textureSizeCode(256, 256);
    definition.addFrame(true);
    cSprAnmWriter::Piece white;
    white.mX = white.mY = 128;
    white.mWidth = white.mHeight = 16;
    definition.addSprite({white});
    cSprAnmWriter::Piece mirrored;
    mirrored.mTexX = 16;
    mirrored.mX = 128 + 32;
    mirrored.mY = 128;
    mirrored.mWidth = 32;
    mirrored.mHeight = 16;
    mirrored.mScaleX = -4096;
    definition.addSprite({mirrored});
    writeFile(root, "etc\\titleflow\\titleflow_00.anm", definition.bytes());
    rSprLayoutXml layout;
    ASSERT_TRUE(layout.resizeItems(4));
    const struct {
        u16 sprite;
        s32 x, y, w, h;
        u32 colour, prio;
    } items[4] = {{0, 100, 100, 64 * 16, 32 * 16, 0xFFFF0000, 64},
                  {0, 300, 100, 64 * 16, 32 * 16, 0xFF00FF00, 64},
                  {0, 120, 110, 64 * 16, 32 * 16, 0xFF0000FF, 100},
                  {1, 500, 300, 512, 512, 0xFFFFFFFF, 64}};
    for (u32 i = 0; i < 4; ++i) {
        sprMap& item = *layout.getItem(i);
        item.mSprId = items[i].sprite;
        item.mPosHDTV = {items[i].x, items[i].y};
        item.mScaleHDTV = {items[i].w, items[i].h};
        item.mColor = items[i].colour;
        item.mPrio = items[i].prio;
        item.mAttrFlag = 0x4;
    }
    ZeMemoryStream out;
    ASSERT_TRUE(layout.saveNative(out));
    const u8* bytes = static_cast<const u8*>(out.getBuffer());
    writeFile(root, "tool\\SprLayout\\title00.sprmap", std::vector<u8>(bytes, bytes + out.tell()));
}

/// A point of the 1280 x 720 layout and the colour it reads back (ARGB; `kBackground` where nothing
/// covers it).
struct Point {
    s32 x, y;
    u32 colour;
    const char* what;
};
constexpr u32 kBackground = 0;
constexpr Point kPoints[] = {
    {104, 104, 0xFFFF0000, "red"},
    {160, 128, 0xFFFF0000, "red over blue"},
    {180, 138, 0xFF0000FF, "blue behind"},
    {332, 116, 0xFF00FF00, "green"},
    {96, 116, kBackground, "left of red"},
    {368, 116, kBackground, "right of green"},
    {504, 316, 0xFF000000, "mirrored left"},
    {560, 316, 0xFFFFFFFF, "mirrored right"},
    {570, 316, kBackground, "past the mirrored piece"},
};

}  // namespace layoutdraw
