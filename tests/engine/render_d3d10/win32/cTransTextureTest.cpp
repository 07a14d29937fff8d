/*
 * Creates 2D, array, cube and volume textures on the device and checks their contents, views,
 * clear colour, behaviour over a display change, second copies and published properties. Texels go
 * in through the texture's lock or UpdateSubresource and come back through the base fixture's
 * readBack, so the comparison covers what the device holds. The back buffer starts at 1280 x 720,
 * the size the screen-sized targets are measured against. Display mode, SLI and frame indices are
 * shared state: share() restores the first two, and the SLI test resets the indices itself.
 */
#include "cTransTexture.h"
#include "RenderTestDevice.h"
#include "ZeProperty.h"

#include <numeric>

namespace {

using E = cTrans::Element;
constexpr u32 kRGBA8 = DXGI_FORMAT_R8G8B8A8_UNORM;

class TextureTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        share(1280, 720);
    }
    /// A 4 x 4 RGBA8 pattern that differs from texel to texel and from slice to slice.
    static std::vector<u8> pattern(u32 slice) {
        // A slice is 4 rows of 16 bytes, 64 in all. Slice 0 holds 1 to 64 and slice 1 holds 65 to
        // 128; the values wrap at 256, so slice 4 starts at 1 again.
        std::vector<u8> bytes(64);
        std::iota(bytes.begin(), bytes.end(), u8(slice * 64 + 1));
        return bytes;
    }
    void upload(ID3D10Resource* texture, u32 subresource, const std::vector<u8>& bytes) {
        // 16 is the row pitch and 64 the slice pitch of the 4 x 4 pattern. The kinds without a
        // lock of their own are filled this way.
        device()->UpdateSubresource(texture, subresource, nullptr, bytes.data(), 16, 64);
    }
    /// Writes the pattern through the texture's own lock.
    static void fillThroughLock(cTrans::Texture& texture) {
        u32 pitch = 0;
        auto* data = static_cast<u8*>(texture.lock(pitch));
        // A failed assertion leaves this helper only; the calling test goes on to its comparison.
        ASSERT_NE(data, nullptr);
        const std::vector<u8> bytes = pattern(0);
        // The mapped pitch may be larger than the 16 bytes of a row, so rows are copied one by
        // one.
        for (u32 y = 0; y < 4; ++y)
            std::memcpy(data + y * pitch, bytes.data() + y * 16, 16);
        texture.unlock();
    }
};

TEST_F(TextureTest, everyKindIsCreatedFilledAndReadBackExactly) {
    struct Kind {
        const char* mName;
        u32 mFlags;
        bool mThroughLock;
    };
    const Kind kinds[] = {{"default", 0, false},
                          {"managed", E::FlagManaged, true},
                          {"dynamic", E::FlagDynamic, true},
                          {"staging", E::FlagStaging, true},
                          {"render target", E::FlagRenderTarget, false}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.mName);
        auto* texture = new cTrans::Texture(4, 4, 1, kRGBA8, kind.mFlags, 0);
        EXPECT_EQ(texture->getWidth(), 4u);
        EXPECT_EQ(texture->getHeight(), 4u);
        EXPECT_EQ(texture->getDepth(), 1u);
        EXPECT_EQ(texture->getArrayCount(), 1u);
        EXPECT_EQ(texture->getLevelCount(), 1u);
        EXPECT_EQ(texture->getFormat(), kRGBA8);
        // A staging texture cannot be bound to a shader, so it is the one kind here without a
        // view.
        EXPECT_EQ(texture->getView() == nullptr, (kind.mFlags & E::FlagStaging) != 0);
        EXPECT_EQ(texture->getTargetViewNum(), (kind.mFlags & E::FlagRenderTarget) ? 1u : 0u);
        if (kind.mThroughLock)
            fillThroughLock(*texture);
        else
            upload(texture->getTexture(0), 0, pattern(0));
        EXPECT_EQ(readBack(texture->getTexture(0), 0, 16, 4), pattern(0));
        mpRender->releaseElement(texture);
    }

    auto* array = new cTrans::ArrayTexture();
    array->create(4, 4, 1, 3, kRGBA8, 0);
    EXPECT_EQ(array->getArrayCount(), 3u);
    EXPECT_EQ(array->getDepth(), 1u);
    // With one level per slice the subresource number is the slice number; with more it would be
    // slice * levels + level.
    for (u32 slice = 0; slice < 3; ++slice)
        upload(array->getTexture(0), slice, pattern(slice));
    for (u32 slice = 0; slice < 3; ++slice)
        EXPECT_EQ(readBack(array->getTexture(0), slice, 16, 4), pattern(slice)) << "slice " << slice;
    mpRender->releaseElement(array);

    auto* cube = new cTrans::CubeTexture(4, 1, kRGBA8, 0, 0);
    EXPECT_EQ(cube->getArrayCount(), 6u);
    EXPECT_EQ(cube->getDepth(), 0u);
    for (u32 face = 0; face < 6; ++face)
        upload(cube->getTexture(0), face, pattern(face));
    for (u32 face = 0; face < 6; ++face)
        EXPECT_EQ(readBack(cube->getTexture(0), face, 16, 4), pattern(face)) << "face " << face;
    mpRender->releaseElement(cube);

    auto* volume = new cTrans::VolumeTexture();
    volume->create(4, 4, 2, 1, kRGBA8, 0);
    EXPECT_EQ(volume->getDepth(), 2u);
    std::vector<u8> slices = pattern(0);
    const std::vector<u8> second = pattern(1);
    slices.insert(slices.end(), second.begin(), second.end());
    // All slices of a volume level form a single subresource, so one upload carries both; the
    // slice pitch of 64 finds the second.
    device()->UpdateSubresource(volume->getTexture(0), 0, nullptr, slices.data(), 16, 64);
    EXPECT_EQ(readBack(volume->getTexture(0), 0, 16, 4, 2), slices);
    mpRender->releaseElement(volume);
}

TEST_F(TextureTest, renderTargetsGetAViewPerLevelAndPerFace) {
    // A level count of 0 asks for a chain. It ends here at 9 levels, where level 8 is 1024 >> 8 =
    // 4 by 512 >> 8 = 2, and not at 1 x 1.
    auto* target = new cTrans::Texture(1024, 512, 0, kRGBA8, E::FlagRenderTarget, 0);
    EXPECT_EQ(target->getLevelCount(), 9u);
    ASSERT_EQ(target->getTargetViewNum(), 9u);
    D3D10_TEXTURE2D_DESC desc = {};
    static_cast<ID3D10Texture2D*>(target->getTexture(0))->GetDesc(&desc);
    EXPECT_EQ(desc.MipLevels, 9u);
    EXPECT_EQ(std::max(desc.Width >> 8, 1u), 4u);
    EXPECT_EQ(std::max(desc.Height >> 8, 1u), 2u);
    D3D10_RENDER_TARGET_VIEW_DESC view = {};
    target->getTargetView(0, 8)->GetDesc(&view);
    EXPECT_EQ(view.Texture2D.MipSlice, 8u);
    mpRender->releaseElement(target);

    auto* cube = new cTrans::CubeTexture(64, 3, kRGBA8, E::FlagRenderTarget, 0);
    // 3 levels * 6 faces = 18 views, ordered by face and then by level: view 4 is 1 * 3 + 1, face
    // 1 level 1, and view 17 is 5 * 3 + 2, face 5 level 2.
    ASSERT_EQ(cube->getTargetViewNum(), 18u);
    cube->getTargetView(0, 4)->GetDesc(&view);
    EXPECT_EQ(view.ViewDimension, D3D10_RTV_DIMENSION_TEXTURE2DARRAY);
    EXPECT_EQ(view.Texture2DArray.MipSlice, 1u);
    EXPECT_EQ(view.Texture2DArray.FirstArraySlice, 1u);
    EXPECT_EQ(view.Texture2DArray.ArraySize, 1u);
    cube->getTargetView(0, 17)->GetDesc(&view);
    EXPECT_EQ(view.Texture2DArray.MipSlice, 2u);
    EXPECT_EQ(view.Texture2DArray.FirstArraySlice, 5u);
    mpRender->releaseElement(cube);

    auto* array = new cTrans::ArrayTexture();
    array->create(16, 16, 2, 4, kRGBA8, E::FlagRenderTarget);
    // Unlike a cube, an array gets one view per level, and that view covers all 4 slices.
    ASSERT_EQ(array->getTargetViewNum(), 2u);
    array->getTargetView(0, 1)->GetDesc(&view);
    EXPECT_EQ(view.Texture2DArray.MipSlice, 1u);
    EXPECT_EQ(view.Texture2DArray.ArraySize, 4u);
    mpRender->releaseElement(array);
}

TEST_F(TextureTest, clearTurnsTheColourWordIntoFloats) {
    auto* target = new cTrans::Texture(8, 8, 1, kRGBA8, E::FlagRenderTarget, 0);
    // The word is laid out as alpha, red, green, blue from the top byte down, while the texels are
    // stored as R, G, B, A: 0x80FF0000 reads back as 255, 0, 0, 128.
    target->clear(0x80FF0000);
    const std::vector<u8> texels = readBack(target->getTexture(0), 0, 32, 8);
    for (u32 i = 0; i < 64; ++i) {
        ASSERT_EQ(texels[i * 4 + 0], 255) << i;
        ASSERT_EQ(texels[i * 4 + 1], 0) << i;
        ASSERT_EQ(texels[i * 4 + 2], 0) << i;
        ASSERT_EQ(texels[i * 4 + 3], 128) << i;
    }
    mpRender->releaseElement(target);
}

TEST_F(TextureTest, screenSizedTargetsFollowTheBackBufferThroughAReset) {
    // 640 x 360 is half of the 1280 x 720 back buffer and the array's 320 x 180 a quarter. At 1920
    // x 1080 the same shares give 960 x 540 and 480 x 270.
    auto* target =
        new cTrans::Texture(640, 360, 1, kRGBA8, E::FlagRenderTarget | E::FlagScreenSize, 0xFF20A040);
    auto* array = new cTrans::ArrayTexture();
    array->create(320, 180, 1, 2, kRGBA8, E::FlagRenderTarget | E::FlagScreenSize);
    auto* fixed = new cTrans::Texture(64, 64, 1, kRGBA8, E::FlagRenderTarget, 0);
    ID3D10Resource* fixedBefore = fixed->getTexture(0);
    mpRender->changeDisplayMode(false, 1920, 1080, true);
    // The new mode is applied by reset(), so sizes are compared after it.
    reset();
    ASSERT_EQ(mpRender->getBackBufferSize().w, 1920);
    EXPECT_EQ(target->getWidth(), 960u);
    EXPECT_EQ(target->getHeight(), 540u);
    EXPECT_EQ(array->getWidth(), 480u);
    EXPECT_EQ(array->getHeight(), 270u);
    EXPECT_EQ(array->getArrayCount(), 2u);
    ASSERT_NE(target->getTexture(0), nullptr);
    // The resized target has been cleared to its own clear colour: 0xFF20A040 reads back as 20,
    // A0, 40, FF.
    const std::vector<u8> texels = readBack(target->getTexture(0), 0, 4, 1);
    EXPECT_EQ(texels, (std::vector<u8>{0x20, 0xA0, 0x40, 0xFF}));
    // A target without the screen-size flag keeps the very same device texture.
    EXPECT_EQ(fixed->getTexture(0), fixedBefore);
    mpRender->releaseElement(target);
    mpRender->releaseElement(array);
    mpRender->releaseElement(fixed);
}

TEST_F(TextureTest, aSecondCopyExistsOnlyWhileSLIIsOn) {
    constexpr u32 kFlags = E::FlagRenderTarget | E::FlagDoubleBuffer;
    auto* single = new cTrans::Texture(8, 8, 1, kRGBA8, kFlags, 0);
    EXPECT_FALSE(single->isDoubleBuffered());
    EXPECT_EQ(single->getTexture(1), nullptr);
    EXPECT_EQ(single->getView(1), nullptr);
    // Even with the frame indices at 1 a texture with one copy must answer 0, or its users would
    // reach for a texture that does not exist.
    cTrans::setFrameIndices(1, 1);
    EXPECT_EQ(single->getCopy(), 0u);
    // The indices are static and would otherwise carry over into the next test.
    cTrans::setFrameIndices(0, 0);

    // SLI is switched on before the second texture is made, with the same flags as the first;
    // `single` was made without it and has one copy.
    mpRender->setSLI(true);
    auto* twice = new cTrans::Texture(8, 8, 1, kRGBA8, kFlags, 0);
    EXPECT_TRUE(twice->isDoubleBuffered());
    EXPECT_NE(twice->getTexture(1), nullptr);
    EXPECT_NE(twice->getView(1), nullptr);
    EXPECT_NE(twice->getTargetView(1, 0), nullptr);
    EXPECT_EQ(twice->getCopy(), 0u);
    cTrans::setFrameIndices(1, 1);
    EXPECT_EQ(twice->getCopy(), 1u);
    // Without an argument getView() follows the current copy, here copy 1.
    EXPECT_EQ(twice->getView(), twice->getView(1));
    cTrans::setFrameIndices(0, 0);
    mpRender->releaseElement(single);
    mpRender->releaseElement(twice);
}

TEST_F(TextureTest, publishesItsDescription) {
    auto* texture = new cTrans::Texture(32, 16, 2, kRGBA8, 0, 0);
    texture->setEncode(3);
    ZePropertyList list;
    texture->registerProperties(list);
    const char* const names[] = {"mWidth",      "mHeight", "mDepth", "mArrayCount",
                                 "mLevelCount", "mFormat", "mEncode"};
    // The values stand in the order of the names: a plain 2D texture has depth 1 and array count
    // 1, and the last value is the encode set above.
    const u32 values[] = {32, 16, 1, 1, 2, kRGBA8, 3};
    ASSERT_NE(list.find("Texture Desc"), nullptr);
    for (u32 i = 0; i < 7; ++i) {
        const ZeProperty* property = list.find(names[i]);
        ASSERT_NE(property, nullptr) << names[i];
        EXPECT_EQ(property->getU32(), values[i]) << names[i];
        EXPECT_EQ(property->getFlags(), ZeProperty::FlagReadOnly | ZeProperty::FlagAccessor) << names[i];
    }
    EXPECT_EQ(list.find("mRange")->getVector4().w, 1.0f);
    EXPECT_EQ(list.find("mRefCount")->getInteger(), 1);
    mpRender->releaseElement(texture);
}

}  // namespace
