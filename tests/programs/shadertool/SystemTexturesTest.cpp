/*
 * Checks the generated system and filter textures and the environment cube's description: their
 * paths, headers, sizes and characteristic texels, and that they equal the installed files. The
 * generators return DataFile values, a path with its bytes, in a fixed order that the tests rely
 * on when they pick a file by index. In the files with pixels, the word right after the header
 * gives the offset of the first texel, and the texel checks start from there.
 */
#include "SystemTextures.h"
#include "InstalledFiles.h"
#include "rTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <tuple>

namespace {

// Copies the header out because a byte buffer promises no alignment for the struct. The caller
// must pass at least sizeof(rTexture::Header) bytes; nothing here checks it.
rTexture::Header header(const std::vector<u8>& bytes) {
    rTexture::Header value;
    std::memcpy(&value, bytes.data(), sizeof(value));
    return value;
}

// Reads four bytes in the machine's own byte order, at any alignment. All four must lie inside the
// vector.
u32 word(const std::vector<u8>& bytes, u32 at) {
    u32 value = 0;
    std::memcpy(&value, &bytes[at], 4);
    return value;
}

}  // namespace

TEST(SystemTextures, everyFileIsTheSameOnEveryRunAndAsInstalled) {
    const std::vector<DataFile> files = systemTextures();
    const std::vector<DataFile> again = systemTextures();
    struct Expected {
        const char* mName;
        u32 mKind, mSize, mHeight, mLevels;
    };
    // The rows follow the order of systemTextures(). A level count of 3 at size 4 is the full mip
    // chain: 4, 2, 1.
    const Expected expected[] = {{"NullWhite", 2, 4, 4, 3},        {"NullBlack", 2, 4, 4, 3},
                                 {"NullNormal_NM", 2, 4, 4, 3},    {"DefaultCube_CM", 3, 4, 4, 3},
                                 {"font", 2, 128, 64, 1},          {"CvPCFNoise", 2, 64, 64, 1},
                                 {"LightShaftNoise", 4, 16, 16, 1}};
    ASSERT_EQ(files.size(), std::size(expected));
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(expected[i].mName);
        EXPECT_EQ(files[i].mPath, std::string("nativePC/system/texture/") + expected[i].mName + ".tex");
        EXPECT_EQ(files[i].mBytes, again[i].mBytes);
        const rTexture::Header h = header(files[i].mBytes);
        EXPECT_EQ(h.mMagic, rTexture::kMagic);
        EXPECT_EQ(h.mVersion, rTexture::kVersion);
        EXPECT_EQ(h.mKindEncode, expected[i].mKind);
        EXPECT_EQ(h.mWidth, expected[i].mSize);
        EXPECT_EQ(h.mHeight, expected[i].mHeight);
        EXPECT_EQ(h.mLevelNum, expected[i].mLevels);
        EXPECT_EQ(h.mFormat, 21u);
        // Each program's data folder holds them.
        expectInstalled(files[i]);
    }
}

TEST(SystemTextures, theFontHoldsEachGlyphInItsCellAsAlphaOnWhite) {
    // Index 4 is the font's place in the list checked by the test above.
    const std::vector<u8> font = systemTextures()[4].mBytes;
    const u32 pixels = word(font, sizeof(rTexture::Header));
    ASSERT_EQ(font.size(), pixels + 128 * 64 * 4);
    // Gives the four bytes of a texel, with alpha last. Rows are 128 texels wide, without padding.
    auto texel = [&](u32 x, u32 y) { return &font[pixels + (y * 128 + x) * 4]; };
    for (u32 c = 32; c < 128; ++c) {
        // Cells are 8 x 8, sixteen to a row, starting with the space. For 'A' (65), g is 33, so
        // its cell begins at x0 = 8, y0 = 16.
        const u32 g = c - 32, x0 = (g % 16) * 8, y0 = (g / 16) * 8;
        const u8* glyph = debugGlyph(c);
        ASSERT_NE(glyph, nullptr);
        for (u32 y = 0; y < 8; ++y) {
            for (u32 x = 0; x < 8; ++x) {
                const u8* bgra = texel(x0 + x, y0 + y);
                // The AND is 0xFF only if all three colour bytes are, so one check covers white.
                ASSERT_EQ(bgra[0] & bgra[1] & bgra[2], 0xFF);
                // The highest bit of a glyph's row is its leftmost pixel, hence the shift to the
                // right with x.
                ASSERT_EQ(bgra[3], (glyph[y] & (0x80 >> x)) ? 0xFF : 0x00) << c << " " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(debugGlyph(31), nullptr);
    EXPECT_EQ(debugGlyph(128), nullptr);
    EXPECT_EQ(std::memcmp(debugGlyph(' '), std::vector<u8>(8, 0).data(), 8), 0);
    // Printable glyphs are all different and none but the space is empty.
    for (u32 a = 33; a < 128; ++a) {
        EXPECT_NE(std::memcmp(debugGlyph(a), debugGlyph(' '), 8), 0) << a;
        // Stopping below a compares each pair once and never a glyph with itself.
        for (u32 b = 33; b < a; ++b)
            EXPECT_NE(std::memcmp(debugGlyph(a), debugGlyph(b), 8), 0) << a << " " << b;
    }
    // 96 glyphs at sixteen to a row fill six rows of cells, 6 * 8 = 48 lines, so the texture's
    // last 16 lines are left over.
    for (u32 y = 48; y < 64; ++y)
        EXPECT_EQ(texel(0, y)[3], 0) << "rows past the last glyph are empty";
}

// After the common checks of path, header and size, each picture but the noise is tested for its
// shape by a few texels or by all of them, using its index in the list.
TEST(SystemTextures,
     theFiltersTexturesAreTheApertureTheRampTheGhostMaskTheNoiseTheScanlinesAndASmoothVolume) {
    const std::vector<DataFile> files = filterTextures();
    const std::vector<DataFile> again = filterTextures();
    struct Expected {
        const char* mName;
        u32 mKind, mWidth, mHeight, mDepth;
    };
    const Expected expected[] = {{"diaphragm_MM", 2, 64, 64, 1}, {"NullToneCurve", 1, 256, 1, 1},
                                 {"GhostMask", 2, 128, 128, 1},  {"TVNoise", 2, 256, 256, 1},
                                 {"TVMask", 2, 4, 4, 1},         {"VolumeNoise", 4, 32, 32, 32}};
    ASSERT_EQ(files.size(), std::size(expected));
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(expected[i].mName);
        const char* folder = i == 0 ? "nativePC/system/texture/" : "nativePC/system/filter/";
        EXPECT_EQ(files[i].mPath, std::string(folder) + expected[i].mName + ".tex");
        EXPECT_EQ(files[i].mBytes, again[i].mBytes);
        const rTexture::Header h = header(files[i].mBytes);
        EXPECT_EQ(h.mKindEncode, expected[i].mKind);
        EXPECT_EQ(h.mWidth, expected[i].mWidth);
        EXPECT_EQ(h.mHeight, expected[i].mHeight);
        // The table keeps a depth of 1 for flat textures so that the size product below works,
        // while their header must say 0.
        EXPECT_EQ(h.mDepth, expected[i].mKind == 4 ? expected[i].mDepth : 0u) << "a depth for volumes only";
        EXPECT_EQ(h.mLevelNum, 1u);
        const u32 pixels = word(files[i].mBytes, sizeof(rTexture::Header));
        ASSERT_EQ(files[i].mBytes.size(),
                  pixels + expected[i].mWidth * expected[i].mHeight * expected[i].mDepth * 4);
        expectInstalled(files[i]);
    }
    // The pointer reaches into files, which stays unchanged for the rest of the test.
    auto texels = [&](size_t file) {
        return &files[file].mBytes[word(files[file].mBytes, sizeof(rTexture::Header))];
    };
    const u8* aperture = texels(0);
    // Row 32, column 32 of a picture 64 wide, at its alpha byte.
    EXPECT_EQ(aperture[(32 * 64 + 32) * 4 + 3], 0xFF) << "opaque at the centre";
    EXPECT_EQ(aperture[3], 0) << "clear in the corner";
    const u8* ramp = texels(1);
    for (u32 x = 0; x < 256; ++x) {
        // An identity ramp: texel 200 holds 200 in each colour byte, and so does their AND.
        ASSERT_EQ(ramp[x * 4] & ramp[x * 4 + 1] & ramp[x * 4 + 2], x) << x;
        ASSERT_EQ(ramp[x * 4 + 3], 0xFF);
    }
    const u8* ghost = texels(2);
    EXPECT_GT(ghost[(64 * 128 + 64) * 4], 250) << "white at the centre";
    EXPECT_EQ(ghost[0], 0) << "black in the corner";
    // Both texels lie on the middle row, 32 and 16 to the right of the centre.
    EXPECT_LT(ghost[(64 * 128 + 96) * 4], ghost[(64 * 128 + 80) * 4]) << "falling off outward";
    const u8* mask = texels(4);
    for (u32 y = 0; y < 4; ++y) {
        for (u32 x = 0; x < 4; ++x)
            EXPECT_EQ(mask[(y * 4 + x) * 4], y < 2 ? 0xFF : 0x00) << x << "," << y;
    }
    // Neighbouring texels of the volume differ little, also across its wrapping edges, and it spans a
    // good part of the range.
    const u8* volume = texels(5);
    // The remainders wrap each coordinate, so x = 32 reads column 0 and the last texel is compared
    // with the first. The signed result lets differences go below zero.
    auto at = [&](u32 x, u32 y, u32 z, u32 c) {
        return s32(volume[(((z % 32) * 32 + y % 32) * 32 + x % 32) * 4 + c]);
    };
    // Each extreme starts at the opposite end of the byte range, so the first texel already
    // replaces it.
    s32 low = 255, high = 0, largest = 0;
    for (u32 z = 0; z < 32; ++z) {
        for (u32 y = 0; y < 32; ++y) {
            for (u32 x = 0; x < 32; ++x) {
                for (u32 c = 0; c < 4; ++c) {
                    low = std::min(low, at(x, y, z, c));
                    high = std::max(high, at(x, y, z, c));
                    // One step forward along each axis is enough: the step back is measured from
                    // the neighbour's own turn.
                    for (const auto& [dx, dy, dz] : {std::tuple{1u, 0u, 0u}, {0u, 1u, 0u}, {0u, 0u, 1u}})
                        largest = std::max(largest, std::abs(at(x + dx, y + dy, z + dz, c) - at(x, y, z, c)));
                }
            }
        }
    }
    EXPECT_LT(largest, 128) << "smooth";
    EXPECT_LT(low, 64);
    EXPECT_GT(high, 192);
}

TEST(SystemTextures, theEnvironmentCubeIsARenderTargetCubeWithItsFullMipChain) {
    const DataFile file = envCubeTarget();
    EXPECT_EQ(file.mPath, "nativePC/system/texture/CvEnvCube.rtex");
    ASSERT_EQ(file.mBytes.size(), sizeof(rTexture::Header)) << "a description only";
    const rTexture::Header h = header(file.mBytes);
    EXPECT_EQ(h.mMagic, rRenderTargetTexture::kMagic);
    EXPECT_EQ(h.mVersion, rTexture::kVersion);
    EXPECT_EQ(h.mKindEncode, rTexture::KindCube);
    EXPECT_EQ(h.mFlags, rRenderTargetTexture::FlagRenderTarget) << "an absolute size";
    EXPECT_EQ(h.mWidth, 128u);
    EXPECT_EQ(h.mHeight, 128u);
    // The chain is 128, 64, 32, 16, 8, 4, 2, 1.
    EXPECT_EQ(h.mLevelNum, 8u) << "128 down to 1";
    EXPECT_EQ(rTexture::mapFormat(h.mFormat), 28u) << "R8G8B8A8";
    EXPECT_EQ(readTestFile(std::string("Z:") + HV_DATA_FOLDER_DX10 + "/" + file.mPath), file.mBytes);
}
