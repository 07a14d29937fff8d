/*
 * Checks the size a texture's surface gets from its requested size, level count and format, with
 * and without the power-of-two restriction.
 */
#include "cTransTexture.h"

#include <gtest/gtest.h>

namespace {

constexpr u32 kSurfaceA8R8G8B8 = 21;
constexpr u32 kDXT1 = 0x31545844;
constexpr u32 kDXT5 = 0x35545844;

}  // namespace

TEST(RenderTextureSurface, powerOfTwoDevicesRoundEveryTextureButSingleLevelPlainOnes) {
    struct Case {
        u32 mWidth, mHeight, mLevels, mFormat;
        bool mPow2;
        u32 mExpectedWidth, mExpectedHeight;
    };
    // 300 x 200 rounds up to 512 x 256 unless the texture is uncompressed with exactly one level;
    // a level count of 0 is rounded too. Sizes that are already powers of two stay. 40000 also
    // stays, since the next power, 65536, no longer fits in 16 bits, while its height of 3 still
    // becomes 4.
    const Case kCases[] = {
        {300, 200, 1, kSurfaceA8R8G8B8, true, 300, 200},
        {300, 200, 1, kDXT1, true, 512, 256},
        {300, 200, 2, kSurfaceA8R8G8B8, true, 512, 256},
        {300, 200, 0, kSurfaceA8R8G8B8, true, 512, 256},
        {300, 200, 1, kDXT5, true, 512, 256},
        {300, 200, 2, kSurfaceA8R8G8B8, false, 300, 200},
        {256, 1, 3, kSurfaceA8R8G8B8, true, 256, 1},
        {40000, 3, 2, kSurfaceA8R8G8B8, true, 40000, 4},
    };
    for (const Case& c : kCases) {
        const auto size =
            cTrans::TextureBase::surfaceSize(c.mWidth, c.mHeight, c.mLevels, c.mFormat, c.mPow2);
        EXPECT_EQ(size.w, c.mExpectedWidth) << c.mWidth << "x" << c.mHeight << " " << c.mLevels;
        EXPECT_EQ(size.h, c.mExpectedHeight) << c.mWidth << "x" << c.mHeight << " " << c.mLevels;
    }
}
