/*
 * Builds the scene's texture files in memory and checks them against the installed copies and for
 * the properties of their pixels. The list is used by position: 0 is the render target, 1 and 3
 * are normal maps, 2 is the force pattern. The path check in the first loop therefore guards the
 * indices used after it.
 */
#include "SceneTextures.h"
#include "InstalledFiles.h"
#include "rTexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>

namespace {

template <class T>
T readAs(const std::vector<u8>& bytes, u32 at = 0) {
    // Copied bytewise because a place in a byte vector need not be aligned for T. T must be
    // trivially copyable, and the caller must make sure that `at` plus its size stays within the
    // bytes.
    T value;
    std::memcpy(&value, &bytes[at], sizeof(value));
    return value;
}

/// The texel bytes (B, G, R, A) of a texture file of one level.
const u8* texels(const DataFile& file) {
    // The u32 right behind the header is the offset of the pixels from the start of the file. The
    // pointer is valid only as long as the file's bytes.
    return &file.mBytes[readAs<u32>(file.mBytes, sizeof(rTexture::Header))];
}

}  // namespace

TEST(SceneTextures, theScreenTargetTheNormalMapsAndTheForcePatternAreInstalledAsBuilt) {
    const std::vector<DataFile> files = sceneDataFiles();
    // A second build shows that the bytes do not vary from one run of the generator to the next.
    const std::vector<DataFile> again = sceneDataFiles();
    const char* const paths[] = {"nativePC/system/filter/CvTempSceneTexture.rtex",
                                 "nativePC/sample/texture/waves2_NM.tex",
                                 "nativePC/system/texture/InteractiveWaterDefaultForce.tex",
                                 "nativePC/system/texture/FlowingWaterNormal_NM.tex"};
    ASSERT_EQ(files.size(), std::size(paths));
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        EXPECT_EQ(files[i].mPath, paths[i]);
        EXPECT_EQ(files[i].mBytes, again[i].mBytes);
        expectInstalled(files[i]);
    }
    const auto target = readAs<rRenderTargetTexture::Header>(files[0].mBytes);
    EXPECT_EQ(target.mMagic, rRenderTargetTexture::kMagic);
    EXPECT_EQ(target.mFlags, rRenderTargetTexture::FlagRenderTarget | rRenderTargetTexture::FlagRelative);
    EXPECT_EQ(target.mWidth, 4096u) << "the whole screen";
    EXPECT_EQ(target.mHeight, 4096u);

    // The normal maps: unit normals facing out of the surface, the same on opposite edges (they tile).
    for (size_t i : {size_t(1), size_t(3)}) {
        SCOPED_TRACE(paths[i]);
        const u32 size = readAs<rTexture::Header>(files[i].mBytes).mWidth;
        const u8* t = texels(files[i]);
        for (u32 y = 0; y < size; y += 7) {
            for (u32 x = 0; x < size; x += 5) {
                const u8* p = &t[(y * size + x) * 4];
                // Bytes lie as B, G, R, so x comes from p[2]. 0 becomes -1 and 255 becomes 1; one
                // byte step is about 0.008, which the tolerance of 0.02 on the length allows for.
                const f32 n[3] = {p[2] / 127.5f - 1.0f, p[1] / 127.5f - 1.0f, p[0] / 127.5f - 1.0f};
                ASSERT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0f, 0.02f)
                    << x << ", " << y;
                ASSERT_GT(n[2], 0.5f);
            }
        }
        const u8* left = &t[(10 * size) * 4];
        const u8* right = &t[(10 * size + size - 1) * 4];
        EXPECT_NEAR(left[2], right[2], 12) << "the x slope continues across the edge";
    }
    const u32 side = readAs<rTexture::Header>(files[2].mBytes).mWidth;
    const u8* force = texels(files[2]);
    // Row side / 2, column side / 2, red byte: with a side of 4 that is (2 * 4 + 2) * 4 + 2 = 42.
    EXPECT_GT(force[(side / 2 * side + side / 2) * 4 + 2], 250) << "full at the centre";
    EXPECT_EQ(force[2], 0) << "none in the corner";
}
