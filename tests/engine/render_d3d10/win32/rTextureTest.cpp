/*
 * Builds texture and render-target files in memory, loads them as resources and checks the device
 * textures, the files saved from them and the refusal of damaged ones. The fixture makes the
 * shared renderer first and the shader system over it, because loads depend on the back buffer
 * size and the texture detail. Expected texels come from the same pattern generator as the file,
 * keyed by format code, byte count and a number for the image and level, so a level read from the
 * wrong place shows up. A test deletes the resources it loads before the fixture takes the shader
 * system and the renderer down.
 */
#include "rTexture.h"
#include "../../render/TextureFileFixture.h"
#include "RenderTestDevice.h"
#include "ZeMemoryStream.h"
#include "cTextureWriter.h"
#include "cTransTexture.h"
#include "sShader.h"

namespace {

using E = cTrans::Element;
using texturetest::file;
using texturetest::load;
using texturetest::pattern;
using texturetest::rtex;

// The first character lands in the lowest byte: "DXT1" gives 0x31545844. The casts to u8 keep a
// negative char from spreading its sign into the upper bytes, and the array size of 5 admits just
// four characters and their terminator.
constexpr u32 fourCC(const char (&code)[5]) {
    return u32(u8(code[0])) | u32(u8(code[1])) << 8 | u32(u8(code[2])) << 16 | u32(u8(code[3])) << 24;
}

/// Texture loads on a 1280 x 720 device, with a shader system for the texture detail.
class TextureResource : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        share(1280, 720);
        mpShader = new sShader();
    }
    // The shader system is deleted while the renderer is still published; the base TearDown hides
    // it.
    void TearDown() override {
        delete mpShader;
        RenderTest::TearDown();
    }

    /// The bytes of one level of a loaded 2D texture (or of a cube face's level), rows of the load's pitch.
    std::vector<u8> level(const rTexture& texture, u32 subresource, u32 level) {
        const cTrans::TextureBase& base = *texture.getTexture();
        u32 pitch = 0, rows = 0;
        // `level` selects the layout and `subresource` the image: they are equal for a 2D texture,
        // but face * levels + level for a cube. Block formats count rows of blocks, so level 0 of
        // a 12 x 12 DXT1 texture is 3 rows of 24 bytes.
        rTexture::levelLayout(base.getFormat(), base.getWidth(), base.getHeight(), level, pitch, rows);
        return readBack(base.getTexture(0), subresource, pitch, rows);
    }
    sShader* mpShader = nullptr;
};

TEST_F(TextureResource, everyMappedFormatLoadsTexelExact) {
    struct Format {
        u32 mCode;
        u32 mDxgi;
    };
    // Pairs of the code in the file and the format expected on the device. The last row shows that
    // a code outside the mapping is taken as a DXGI format itself.
    const Format formats[] = {{21, DXGI_FORMAT_R8G8B8A8_UNORM},
                              {23, DXGI_FORMAT_B5G6R5_UNORM},
                              {28, DXGI_FORMAT_A8_UNORM},
                              {113, DXGI_FORMAT_R16G16B16A16_FLOAT},
                              {116, DXGI_FORMAT_R32G32B32A32_FLOAT},
                              {fourCC("DXT1"), DXGI_FORMAT_BC1_UNORM},
                              {fourCC("DXT3"), DXGI_FORMAT_BC2_UNORM},
                              {fourCC("DXT5"), DXGI_FORMAT_BC3_UNORM},
                              {DXGI_FORMAT_R16G16_UNORM, DXGI_FORMAT_R16G16_UNORM}};
    for (const Format& format : formats) {
        SCOPED_TRACE(format.mCode);
        // The arguments are kind, format code, width, height, depth and level count; kind 1 is a
        // line, 2 a 2D texture, 3 a cube and 4 a volume.
        rTexture* texture = load(file(2, format.mCode, 16, 8, 1, 3));
        ASSERT_NE(texture, nullptr);
        const cTrans::TextureBase& base = *texture->getTexture();
        EXPECT_EQ(base.getFormat(), format.mDxgi);
        EXPECT_EQ(base.getWidth(), 16u);
        EXPECT_EQ(base.getHeight(), 8u);
        EXPECT_EQ(base.getLevelCount(), 3u);
        EXPECT_EQ(base.getFlags() & 0xFF, 0x1u);
        for (u32 i = 0; i < 3; ++i) {
            std::vector<u8> expected =
                pattern(format.mCode, u32(rTexture::levelBytes(format.mDxgi, 16, 8, 1, i)), i);
            if (format.mCode == 21) {
                // Stored B, G, R, A arrives as R, G, B, A.
                for (u32 t = 0; t < expected.size(); t += 4)
                    std::swap(expected[t], expected[t + 2]);
            }
            EXPECT_EQ(level(*texture, i, i), expected) << "level " << i;
        }
        delete texture;
    }
}

TEST_F(TextureResource, everyKindLoadsItsImagesAndSlices) {
    rTexture* line = load(file(1, 21, 16, 1, 1, 2));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getTexture()->getHeight(), 1u);
    // A one-dimensional file becomes an ordinary 2D texture of height 1.
    EXPECT_NE(zeCast<cTrans::Texture>(line->getTexture()), nullptr);
    delete line;

    rTexture* cube = load(file(3, 28, 8, 8, 1, 2));
    ASSERT_NE(cube, nullptr);
    ASSERT_NE(zeCast<cTrans::CubeTexture>(cube->getTexture()), nullptr);
    EXPECT_EQ(cube->getTexture()->getLevelCount(), 2u);
    for (u32 face = 0; face < 6; ++face) {
        // With 2 levels per face, face 3 level 1 is subresource 3 * 2 + 1 = 7. At one byte per
        // texel the levels take 8 * 8 = 64 and 4 * 4 = 16 bytes.
        for (u32 i = 0; i < 2; ++i)
            EXPECT_EQ(level(*cube, face * 2 + i, i), pattern(28, i == 0 ? 64 : 16, face * 16 + i))
                << "face " << face << " level " << i;
    }
    delete cube;

    rTexture* volume = load(file(4, 21, 4, 4, 4, 3));
    ASSERT_NE(volume, nullptr);
    const cTrans::TextureBase& base = *volume->getTexture();
    EXPECT_EQ(base.getDepth(), 4u);
    EXPECT_EQ(volume->getDepth(), 4);
    const u32 sizes[3] = {4, 2, 1};
    // Depth shrinks with width and height, so the levels hold 4 * 4 * 4, 2 * 2 * 2 and 1 texels:
    // 256, 32 and 4 bytes.
    for (u32 i = 0; i < 3; ++i) {
        const u32 s = sizes[i];
        std::vector<u8> expected = pattern(21, s * s * s * 4, i);
        // Code 21 stores blue first, so red and blue change places here too.
        for (u32 t = 0; t < expected.size(); t += 4)
            std::swap(expected[t], expected[t + 2]);
        EXPECT_EQ(readBack(base.getTexture(0), i, s * 4, s, s), expected) << "level " << i;
    }
    delete volume;
}

TEST_F(TextureResource, bigTexturesLoseTheirLargestLevelsByQualityAndDetail) {
    struct Case {
        const char* mWhat;
        u32 mSize, mLevels, mQuality, mDetail;
        const char* mPath;
        u32 mLoadedSize, mLoadedLevels;
    };
    // Skipping a level halves the size and takes one off the count: 2048 with 12 levels at quality
    // 2 and detail 2 skips two and becomes 2048 >> 2 = 512 with 10. Quality 3 skips one, and
    // detail 0 switches the reduction off.
    const Case cases[] = {
        {"8 levels are never reduced", 128, 8, 0, 2, "test\\texture", 128, 8},
        {"reduction 2 skips two of 12", 2048, 12, 2, 2, "test\\texture", 512, 10},
        {"detail 0 keeps all 12", 2048, 12, 2, 0, "test\\texture", 2048, 12},
        {"reduction 1 skips one", 1024, 11, 3, 2, "test\\texture", 512, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        // The detail is read during the load, so it has to be set before it.
        mpShader->setTextureDetail(c.mDetail);
        rTexture* texture = load(file(2, 28, c.mSize, c.mSize, 1, c.mLevels), c.mQuality, c.mPath);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getTexture()->getWidth(), c.mLoadedSize);
        EXPECT_EQ(texture->getTexture()->getLevelCount(), c.mLoadedLevels);
        // The resource goes on reporting the size in the file, and its inverse, although the
        // device texture may be smaller. Code that needs the real size must ask the texture.
        EXPECT_EQ(texture->getWidth(), s32(c.mSize));
        EXPECT_FLOAT_EQ(texture->getInverseWidth(), 1.0f / f32(c.mSize));
        // The first kept level of the file is the texture's level 0.
        const u32 skipped = c.mLevels - c.mLoadedLevels;
        // 16 bytes are 16 texels of this one-byte format. The pattern is keyed by the level's
        // number in the file, so it tells which level came first.
        const std::vector<u8> first = readBack(texture->getTexture()->getTexture(0), 0, 16, 1);
        EXPECT_EQ(first, std::vector<u8>(pattern(28, 16, skipped)));
        delete texture;
    }
}

TEST_F(TextureResource, renderTargetFilesMakeTargetsOfTheBackBuffersScale) {
    constexpr u32 kRT = rRenderTargetTexture::FlagRenderTarget, kRel = rRenderTargetTexture::FlagRelative;
    // A relative size counts in 4096ths of the back buffer: 2048 / 4096 * 1280 = 640 and 1024 /
    // 4096 * 720 = 180. At 1920 x 1080 the same file gives 960 x 270.
    auto* relative = load<rRenderTargetTexture>(rtex(2, kRT | kRel, 1, 2048, 1024, 113));
    ASSERT_NE(relative, nullptr);
    cTrans::TextureBase* target = relative->getTexture();
    EXPECT_EQ(target->getWidth(), 640u);
    EXPECT_EQ(target->getHeight(), 180u);
    EXPECT_EQ(target->getFormat(), u32(DXGI_FORMAT_R16G16B16A16_FLOAT));
    EXPECT_EQ(target->getFlags() & 0xFFFF, u32(E::FlagRenderTarget | E::FlagScreenSize));
    EXPECT_EQ(target->getClearColor(), 0xFF000000u);
    EXPECT_EQ(relative->getWidth(), 640);
    EXPECT_EQ(relative->getDepth(), 0);
    // Saved with the texture's DXGI format, which no file code maps to another format.
    ZeMemoryStream saved;
    ASSERT_TRUE(relative->save(saved));
    const std::vector<u8> savedBytes(saved.getBuffer(), saved.getBuffer() + saved.tell());
    // The file keeps the relative 2048 x 1024 and not the 640 x 180 in use, so a saved target
    // still scales when it is loaded on another back buffer.
    EXPECT_EQ(savedBytes, rtex(2, kRT | kRel, 1, 2048, 1024, DXGI_FORMAT_R16G16B16A16_FLOAT));
    auto* again = load<rRenderTargetTexture>(savedBytes);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getTexture()->getWidth(), 640u);
    EXPECT_EQ(again->getTexture()->getHeight(), 180u);
    EXPECT_EQ(again->getTexture()->getFormat(), target->getFormat());
    EXPECT_EQ(again->getTexture()->getFlags(), target->getFlags());
    EXPECT_EQ(again->getTexture()->getLevelCount(), target->getLevelCount());
    delete again;

    mpRender->changeDisplayMode(false, 1920, 1080, true);
    reset();
    // `target` was fetched before the change: the texture object survives the reset and takes its
    // new size in place.
    EXPECT_EQ(target->getWidth(), 960u);
    EXPECT_EQ(target->getHeight(), 270u);
    EXPECT_NE(target->getTexture(0), nullptr);
    delete relative;

    // The cases below are worked out for 1280 x 720, so that mode is put back first.
    mpRender->changeDisplayMode(false, 1280, 720, true);
    reset();
    struct Case {
        u32 mQuality;
        u32 mSize, mLevels;
    };
    // 4096 x 4096 with 4 levels: halved until it fits 1280 x 720, after the reduction.
    for (const Case& c : {Case{2, 512, 1}, Case{0, 512, 3}}) {
        SCOPED_TRACE(c.mQuality);
        auto* fixed = load<rRenderTargetTexture>(rtex(2, kRT, 4, 4096, 4096, 21), c.mQuality);
        ASSERT_NE(fixed, nullptr);
        EXPECT_EQ(fixed->getTexture()->getWidth(), c.mSize);
        EXPECT_EQ(fixed->getTexture()->getHeight(), c.mSize);
        EXPECT_EQ(fixed->getTexture()->getLevelCount(), c.mLevels);
        // A fixed target reports the file's width, while the relative one above reports its scaled
        // width.
        EXPECT_EQ(fixed->getWidth(), 4096);
        delete fixed;
    }
    auto* tiny = load<rRenderTargetTexture>(rtex(2, kRT, 1, 4096, 4096, 21), 2);
    ASSERT_NE(tiny, nullptr);
    EXPECT_EQ(tiny->getTexture()->getLevelCount(), 1u) << "the halvings never take the count below 1";
    delete tiny;

    auto* cube = load<rRenderTargetTexture>(rtex(3, kRT, 1, 256, 256, 21));
    ASSERT_NE(cube, nullptr);
    ASSERT_NE(zeCast<cTrans::CubeTexture>(cube->getTexture()), nullptr);
    EXPECT_EQ(cube->getTexture()->getFlags() & 0xFF, 0x84u);
    ZeMemoryStream cubeSaved;
    ASSERT_TRUE(cube->save(cubeSaved));
    // The low four bits of byte 6 hold the kind, so the saved file is still a cube.
    EXPECT_EQ(cubeSaved.getBuffer()[6] & 0xF, 3);
    delete cube;
}

TEST_F(TextureResource, blockLevelsOfPartBlocksArriveInWholeBlocks) {
    const u32 dxt1 = u32('D') | u32('X') << 8 | u32('T') << 16 | u32('1') << 24;
    // 12, 6 and 3 texels: the second and third levels end in part blocks.
    rTexture* texture = load(file(2, dxt1, 12, 12, 1, 3));
    ASSERT_NE(texture, nullptr);
    // Sides round up to whole 4 x 4 blocks of 8 bytes: 12 texels make 3 * 3 = 9 blocks, 6 make 2 *
    // 2 = 4, and 3 make a single one.
    const u32 bytes[] = {9 * 8, 4 * 8, 8};
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(level(*texture, i, i), pattern(dxt1, bytes[i], i)) << "level " << i;
    delete texture;
}

TEST_F(TextureResource, savedTargetsReadBackInTheirFormat) {
    constexpr u32 kRT = rRenderTargetTexture::FlagRenderTarget;
    // R8G8B8A8 (DXGI 28) is written as code 21: code 28 is A8.
    auto* target = load<rRenderTargetTexture>(rtex(2, kRT, 1, 64, 32, 21));
    ASSERT_NE(target, nullptr);
    ZeMemoryStream saved;
    ASSERT_TRUE(target->save(saved));
    const std::vector<u8> bytes(saved.getBuffer(), saved.getBuffer() + saved.tell());
    // The round trip must give the very bytes loaded; writing the DXGI number 28 instead would
    // make the next load read A8.
    EXPECT_EQ(bytes, rtex(2, kRT, 1, 64, 32, 21));
    auto* again = load<rRenderTargetTexture>(bytes);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getTexture()->getFormat(), u32(DXGI_FORMAT_R8G8B8A8_UNORM));
    delete again;
    // R11G11B10 (DXGI 26) has no code: 26 is the unsupported A4R4G4B4.
    ASSERT_TRUE(target->createTarget(1, 2, DXGI_FORMAT_R11G11B10_FLOAT, 16, 16, false));
    ZeMemoryStream none;
    EXPECT_FALSE(target->save(none));
    delete target;
}

TEST_F(TextureResource, twoTextureResourcesHoldAndReleaseTheirPair) {
    rTexture* first = load(file(2, 21, 4, 4, 1, 1));
    rTexture* second = load(file(2, 21, 4, 4, 1, 1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto* pair = new r2Texture();
    pair->setTextures(first, second);
    // One reference is the loader's and one the pair's.
    EXPECT_EQ(first->getRefCount(), 2);
    pair->setTextures(first, second);
    EXPECT_EQ(first->getRefCount(), 2) << "the same pair again keeps one reference each";
    delete pair;
    // Deleting the pair gives back just its own references, so both textures are still alive and
    // have to be deleted here.
    EXPECT_EQ(first->getRefCount(), 1);
    EXPECT_EQ(second->getRefCount(), 1);
    delete first;
    delete second;
}

TEST_F(TextureResource, damagedFilesFailWithTheirOffsetAndLeaveNothing) {
    texturetest::Refusals refusals(*mpRender);
    // The 40-byte header is followed by a table of two 4-byte offsets, so level 0 starts at 48,
    // level 1 at 48 + 64 = 112, and the file ends at 128.
    const std::vector<u8> good = file(2, 21, 4, 4, 1, 2);  // 40 + 8 + 64 + 16 bytes
    const std::vector<u8> goodTarget = rtex(2, rRenderTargetTexture::FlagRenderTarget, 1, 64, 64, 21);
    refusals.cutsRefused(good, false, "tex");
    refusals.cutsRefused(goodTarget, true, "rtex");

    // The columns are a label, the offset and byte count of the patch, the value written and the
    // offset the failure must name. That is not always the patched place: width and height are
    // checked as a pair, so a zero height at 14 is reported at 12. A 4 x 4 texture has at most 3
    // levels (4, 2, 1), so 4 is refused. A last level at 113 would end at 113 + 16 = 129, one byte
    // past the file.
    const texturetest::Refusals::Patch patches[] = {
        {"magic", 0, 4, 0x00584554 + 1, 0},
        {"version", 4, 2, 111, 0},
        {"kind 0", 6, 1, 0x00, 6},
        {"kind 5", 6, 1, 0x05, 6},
        {"zero width", 12, 2, 0, 12},
        {"zero height", 14, 2, 0, 12},
        {"no levels", 8, 1, 0, 8},
        {"more levels than 4 x 4 allows", 8, 1, 4, 8},
        {"two images of a 2D texture with one table", 9, 1, 2, 40},
        {"no images", 9, 1, 0, 9},
        {"a level offset into the header", 40, 4, 20, 40},
        {"a level offset into the table", 44, 4, 40, 44},
        {"a level offset past the file", 44, 4, 200, 44},
        {"a last level that runs past the end", 44, 4, 113, 44},
        {"format 26", 20, 4, 26, 20},
        {"a DXGI format no texture takes", 20, 4, DXGI_FORMAT_R32G32B32_TYPELESS + 300, 20},
        // The row rules give every format they do not name 32 bits: the device would read 96.
        {"a DXGI format of 96-bit texels", 20, 4, DXGI_FORMAT_R32G32B32_FLOAT, 20},
    };
    refusals.patchesRefused(good, patches);
    std::vector<u8> cube = file(3, 21, 4, 4, 1, 1);
    // Byte 9 is the image count, as in the patches above; a cube needs six.
    cube[9] = 5;
    refusals.refused(cube, false, "a cube of five images");

    struct TargetCase {
        const char* mWhat;
        std::vector<u8> mBytes;
    };
    constexpr u32 kRT = rRenderTargetTexture::FlagRenderTarget;
    std::vector<u8> badMagic = goodTarget;
    badMagic[0] = 'T';
    // Each file differs from goodTarget in one value, so a refusal has a single possible cause.
    // Kind 4 is valid for a texture file but not for a render target.
    const TargetCase targets[] = {{"magic", badMagic},
                                  {"no render-target bit", rtex(2, 0, 1, 64, 64, 21)},
                                  {"a volume", rtex(4, kRT, 1, 64, 64, 21)},
                                  {"kind 5", rtex(5, kRT, 1, 64, 64, 21)},
                                  {"zero width", rtex(2, kRT, 1, 0, 64, 21)},
                                  {"format 26", rtex(2, kRT, 1, 64, 64, 26)}};
    for (const TargetCase& c : targets)
        refusals.refused(c.mBytes, true, c.mWhat);
}

}  // namespace
