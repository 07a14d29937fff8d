/*
 * Checks that texture files become the right Direct3D 9 textures, or are refused with the offset
 * of the damage. Test files are built in memory by file and rtex, loaded with load, and compared
 * with pattern, which produces the expected bytes from a format, a length and a seed. The
 * fixture's level helper locks a loaded texture and strips the padding between rows, so that
 * device memory can be compared with file bytes. Other cases cover the row rules of the formats,
 * the levels dropped by quality, and render targets sized to the screen. The tests delete the
 * textures they load.
 */
#include "rTexture.h"
#include "../../render/TextureFileFixture.h"
#include "RenderTestDevice.h"
#include "cTransTexture.h"

#include <d3d9.h>

#include <string>

namespace {

using E = cTrans::Element;
using texturetest::file;
using texturetest::load;
using texturetest::pattern;
using texturetest::rtex;

constexpr u32 kRT = rRenderTargetTexture::FlagRenderTarget;
constexpr u32 kRel = rRenderTargetTexture::FlagRelative;

/// Texture loads on a 1280 x 720 device without a shader system (texture detail 0).
class TextureResource : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The expected sizes below rest on this screen: relative targets become 640 x 360, and
        // fixed ones must fit 720 lines.
        share(1280, 720);
    }

    /// The rows of a level as the file lays them out, read from locked memory of `pitch`.
    static std::vector<u8> rowsOf(const D3DLOCKED_RECT& locked, u32 format, u32 width, u32 height,
                                  u32 level) {
        u32 rowBytes = 0, rows = 0;
        // For block formats a row is a row of 4 x 4 blocks, so a 256 x 256 DXT1 level has 64 rows
        // of 512 bytes.
        rTexture::levelLayout(format, width, height, level, rowBytes, rows);
        std::vector<u8> bytes;
        const u8* row = static_cast<const u8*>(locked.pBits);
        // Steps by the pitch but copies only rowBytes, which leaves out whatever padding the
        // device puts behind a row.
        for (u32 r = 0; r < rows; ++r, row += locked.Pitch)
            bytes.insert(bytes.end(), row, row + rowBytes);
        return bytes;
    }
    /// The bytes of `level` of a loaded 2D texture, or of a cube face's level.
    static std::vector<u8> level(const rTexture& texture, u32 level, s32 face = -1) {
        // Size and format come from the device texture, not from the file's header, so level 0
        // means the largest level kept after a quality drop.
        const cTrans::TextureBase& base = *texture.getTexture();
        D3DLOCKED_RECT locked = {};
        std::vector<u8> bytes;
        if (face < 0) {
            auto* plain = static_cast<IDirect3DTexture9*>(base.getView());
            // A failed lock returns an empty vector, which then fails the caller's comparison with
            // the pattern.
            if (plain->LockRect(level, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK)
                return bytes;
            bytes = rowsOf(locked, base.getFormat(), base.getWidth(), base.getHeight(), level);
            plain->UnlockRect(level);
        } else {
            auto* cube = static_cast<IDirect3DCubeTexture9*>(base.getView());
            if (cube->LockRect(D3DCUBEMAP_FACES(face), level, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK)
                return bytes;
            bytes = rowsOf(locked, base.getFormat(), base.getWidth(), base.getHeight(), level);
            cube->UnlockRect(D3DCUBEMAP_FACES(face), level);
        }
        return bytes;
    }
};

TEST(TextureLayout, levelsFollowTheFormatsRowRules) {
    struct Case {
        const char* mWhat;
        u32 mFormat, mWidth, mHeight, mLevel;
        u32 mRowBytes, mRows;
    };
    // Plain formats round a row up to 4 bytes: three R5G6B5 texels take 6 bytes and count 8. Block
    // formats round the size up to whole blocks: DXT5 12 wide is 6 wide at level 1, which makes 2
    // blocks of 16 bytes, so 32 bytes in each of 2 rows. Even a 1 x 1 level of DXT3 takes a full
    // block of 16.
    const Case cases[] = {
        {"DXT1 256 x 256 level 0", rTexture::kDXT1, 256, 256, 0, 512, 64},
        {"DXT1 256 x 256 level 7", rTexture::kDXT1, 256, 256, 7, 8, 1},
        {"DXT5 12 wide, level 1 ends in a part block", rTexture::kDXT5, 12, 12, 1, 32, 2},
        {"DXT3 4 x 4 level 2", rTexture::kDXT3, 4, 4, 2, 16, 1},
        {"A8R8G8B8 3 wide", 21, 3, 5, 0, 12, 5},
        {"A8 3 wide rounds up to a word", 28, 3, 5, 0, 4, 5},
        {"R5G6B5 3 wide", 23, 3, 1, 0, 8, 1},
        {"A4R4G4B4 has 16-bit texels", 26, 6, 1, 0, 12, 1},
        {"A32B32G32R32F", 116, 3, 2, 0, 48, 2},
        {"A16B16G16R16F level 1", 113, 8, 8, 1, 32, 4},
        {"R16F", 111, 5, 1, 0, 12, 1},
        {"L8 5 wide rounds up to a word", 50, 5, 3, 0, 8, 3},
        {"A8L8 has 16-bit texels", 51, 3, 1, 0, 8, 1},
        {"R8G8B8 has 24-bit texels", 20, 4, 1, 0, 12, 1},
        {"an unknown code counts 32 bits", 77, 3, 1, 0, 12, 1},
    };
    for (const Case& c : cases) {
        u32 rowBytes = 0, rows = 0;
        rTexture::levelLayout(c.mFormat, c.mWidth, c.mHeight, c.mLevel, rowBytes, rows);
        EXPECT_EQ(rowBytes, c.mRowBytes) << c.mWhat;
        EXPECT_EQ(rows, c.mRows) << c.mWhat;
    }
    // A format with row rules maps to itself; 0 stands for one that cannot be loaded.
    EXPECT_EQ(rTexture::mapFormat(21), 21u);
    EXPECT_EQ(rTexture::mapFormat(rTexture::kDXT5), rTexture::kDXT5);
    EXPECT_EQ(rTexture::mapFormat(0x59565955), 0u) << "UYVY: a four-character code without row rules";
}

TEST_F(TextureResource, everyFormatLoadsTexelExactIntoManagedTextures) {
    const u32 formats[] = {21, 23, 26, 28, 113, 116, rTexture::kDXT1, rTexture::kDXT3, rTexture::kDXT5};
    for (u32 format : formats) {
        SCOPED_TRACE(format);
        // Levels of 16 x 8, 8 x 4 and 4 x 2. The last is lower than a DXT block and so still takes
        // a whole one.
        rTexture* texture = load(file(2, format, 16, 8, 1, 3));
        ASSERT_NE(texture, nullptr);
        const cTrans::TextureBase& base = *texture->getTexture();
        EXPECT_EQ(base.getFormat(), format) << "codes are used as they stand";
        EXPECT_EQ(base.getWidth(), 16u);
        EXPECT_EQ(base.getHeight(), 8u);
        EXPECT_EQ(base.getLevelCount(), 3u);
        EXPECT_EQ(base.getFlags() & 0xFF, 0x41u);
        D3DSURFACE_DESC desc = {};
        static_cast<IDirect3DTexture9*>(base.getView())->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
        for (u32 i = 0; i < 3; ++i)
            EXPECT_EQ(level(*texture, i), pattern(format, u32(rTexture::levelBytes(format, 16, 8, 1, i)), i))
                << "level " << i;
        delete texture;
    }
}

TEST_F(TextureResource, cubeFacesAndVolumeSlicesLoadThroughTheirLocks) {
    // A file of shape 1 has no class of its own and loads as a 2D texture one texel high. Its
    // level 1 is 8 texels of 4 bytes, the 32 bytes compared below.
    rTexture* line = load(file(1, 21, 16, 1, 1, 2));
    ASSERT_NE(line, nullptr);
    EXPECT_NE(zeCast<cTrans::Texture>(line->getTexture()), nullptr);
    EXPECT_EQ(level(*line, 1), pattern(21, 32, 1));
    delete line;

    rTexture* cube = load(file(3, 21, 8, 8, 1, 2));
    ASSERT_NE(cube, nullptr);
    ASSERT_NE(zeCast<cTrans::CubeTexture>(cube->getTexture()), nullptr);
    EXPECT_EQ(cube->getTexture()->getLevelCount(), 2u);
    // The seed face * 16 + level differs for each of the 12 images, so swapped faces or levels are
    // noticed. A face holds 8 x 8 x 4 = 256 bytes at level 0 and 64 at level 1.
    for (u32 face = 0; face < 6; ++face) {
        for (u32 i = 0; i < 2; ++i)
            EXPECT_EQ(level(*cube, i, s32(face)), pattern(21, i == 0 ? 256 : 64, face * 16 + i))
                << "face " << face << " level " << i;
    }
    delete cube;

    rTexture* volume = load(file(4, 21, 4, 4, 4, 3));
    ASSERT_NE(volume, nullptr);
    auto* box = static_cast<IDirect3DVolumeTexture9*>(volume->getTexture()->getView());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(volume->getTexture()->getDepth(), 4u);
    // The depth halves along with width and height, so the levels hold 256, 32 and 4 bytes.
    const u32 sizes[3] = {4, 2, 1};
    for (u32 i = 0; i < 3; ++i) {
        const u32 s = sizes[i];
        D3DLOCKED_BOX locked = {};
        ASSERT_EQ(box->LockBox(i, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        std::vector<u8> bytes;
        for (u32 z = 0; z < s; ++z) {
            // Slices and rows can both be padded, so each slice is found by SlicePitch and each
            // row in it by RowPitch; only s * 4 bytes of a row are texels.
            const u8* slice = static_cast<const u8*>(locked.pBits) + z * u32(locked.SlicePitch);
            for (u32 y = 0; y < s; ++y)
                bytes.insert(bytes.end(), slice + y * u32(locked.RowPitch),
                             slice + y * u32(locked.RowPitch) + s * 4);
        }
        box->UnlockBox(i);
        EXPECT_EQ(bytes, pattern(21, s * s * s * 4, i)) << "level " << i;
    }
    delete volume;
}

TEST_F(TextureResource, qualityDropsTheLargestLevelsOfBigTexturesOnly) {
    struct Case {
        const char* mWhat;
        u32 mSize, mLevels, mQuality;
        u32 mLoadedSize, mLoadedLevels;
    };
    // Quality 0 drops two levels, 2048 to 512 and 12 to 10, quality 1 drops one and quality 2
    // none. Textures of 8 levels or fewer stay whole; 256 with 9 levels loses one and ends at
    // exactly 8.
    const Case cases[] = {
        {"a drop of 2 skips two of 12", 2048, 12, 0, 512, 10},
        {"8 levels are never reduced", 2048, 8, 0, 2048, 8},
        {"a drop of 1 keeps at least 8", 256, 9, 1, 128, 8},
        {"quality 2 without detail drops nothing", 2048, 12, 2, 2048, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        rTexture* texture = load(file(2, 28, c.mSize, c.mSize, 1, c.mLevels), c.mQuality);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getTexture()->getWidth(), c.mLoadedSize);
        EXPECT_EQ(texture->getTexture()->getLevelCount(), c.mLoadedLevels);
        // The resource goes on reporting the file's size although the device texture is smaller,
        // so the inverse width stays right for coordinates given in the file's texels.
        EXPECT_EQ(texture->getWidth(), s32(c.mSize));
        EXPECT_FLOAT_EQ(texture->getInverseWidth(), 1.0f / f32(c.mSize));
        const u32 skipped = c.mLevels - c.mLoadedLevels;
        // The first kept level carries the file's level number as its seed. With two levels
        // skipped from 2048, that is 512 x 512 bytes of A8 with seed 2.
        const u32 keptBytes = u32(rTexture::levelBytes(28, c.mSize, c.mSize, 1, skipped));
        EXPECT_EQ(level(*texture, 0), pattern(28, keptBytes, skipped)) << "the first kept level is level 0";
        delete texture;
    }
}

TEST_F(TextureResource, renderTargetFilesFollowTheScreen) {
    auto* relative = load<rRenderTargetTexture>(rtex(2, kRT | kRel, 3, 2048, 2048, 21));
    ASSERT_NE(relative, nullptr);
    cTrans::TextureBase* target = relative->getTexture();
    // The 2048 x 2048 in the file does not become the pixel size of a relative target: it comes
    // out at half the screen in both directions, with its 3 levels kept.
    EXPECT_EQ(target->getWidth(), 640u);
    EXPECT_EQ(target->getHeight(), 360u);
    EXPECT_EQ(target->getLevelCount(), 3u) << "no reduction";
    EXPECT_EQ(target->getFormat(), u32(D3DFMT_A8R8G8B8));
    EXPECT_EQ(target->getFlags() & 0xFFFF, u32(E::FlagRenderTarget | E::FlagScreenSize));
    D3DSURFACE_DESC desc = {};
    static_cast<IDirect3DTexture9*>(target->getView())->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Usage, DWORD(D3DUSAGE_RENDERTARGET));
    delete relative;

    // Without a drop: 2048 is halved twice to fit 720 lines, losing two levels.
    auto* fixed = load<rRenderTargetTexture>(rtex(2, kRT, 4, 2048, 2048, 21));
    ASSERT_NE(fixed, nullptr);
    // 2048 and 1024 are both above 720 and 512 is not, so two halvings leave 2 of the 4 levels.
    EXPECT_EQ(fixed->getTexture()->getWidth(), 512u);
    EXPECT_EQ(fixed->getTexture()->getHeight(), 512u);
    EXPECT_EQ(fixed->getTexture()->getLevelCount(), 2u);
    delete fixed;

    auto* cube = load<rRenderTargetTexture>(rtex(3, kRT, 1, 256, 256, 21));
    ASSERT_NE(cube, nullptr);
    EXPECT_NE(zeCast<cTrans::CubeTexture>(cube->getTexture()), nullptr);
    delete cube;
}

TEST_F(TextureResource, damagedFilesFailWithTheirOffsetAndLeaveNothing) {
    texturetest::Refusals refusals(*mpRender);
    const std::vector<u8> shapes[] = {file(2, 21, 4, 4, 1, 2), file(3, 28, 4, 4, 1, 1),
                                      file(4, 23, 2, 2, 2, 2), rtex(2, kRT, 1, 64, 64, 21)};
    // The flag is true for the last shape only, the one built by rtex, and tells the helper which
    // kind of file it gets.
    for (size_t s = 0; s < std::size(shapes); ++s)
        refusals.cutsRefused(shapes[s], s == 3, "shape " + std::to_string(s));

    // The 2D file: 40 header bytes, two offsets, 64 and 16 level bytes.
    const texturetest::Refusals::Patch patches[] = {
        {"magic", 0, 4, 0x00584554 + 1, 0},
        {"version", 4, 2, 111, 0},
        {"shape 0", 6, 1, 0x00, 6},
        {"shape 5", 6, 1, 0x05, 6},
        {"zero width", 12, 2, 0, 12},
        {"zero height", 14, 2, 0, 12},
        {"no levels", 8, 1, 0, 8},
        {"more levels than 4 x 4 allows", 8, 1, 4, 8},
        {"a cube without six faces", 6, 1, 0x03, 9},
        {"a level offset into the header", 40, 4, 20, 40},
        {"a level offset into the table", 44, 4, 40, 44},
        {"a level offset past the file", 44, 4, 200, 44},
        {"a last level that runs past the end", 44, 4, 113, 44},
        {"a four-character code without row rules", 20, 4, 0x59565955, 20},
        {"a code the device does not know", 20, 4, 1, 20},
    };
    // Each patch gives a place, a byte count, the value to write and the offset the error must
    // name. The last two can differ from the place: a zero height is written at 14 but reported at
    // 12, and the cube's shape byte at 6 is reported at 9. The file has 40 + 8 + 64 + 16 = 128
    // bytes, so a last level of 16 bytes starting at 113 would end at 129.
    refusals.patchesRefused(shapes[0], patches);
    std::vector<u8> invalid = rtex(2, kRT, 1, 64, 64, 21);
    // Clears the whole byte that holds the valid bit and leaves the rest as built, so the missing
    // bit has to be the reason for the refusal.
    invalid[7] = 0;
    refusals.refused(invalid, true, "an rtex without the valid bit");
    refusals.refused(rtex(5, kRT, 1, 64, 64, 21), true, "an rtex of shape 5");
}

}  // namespace
