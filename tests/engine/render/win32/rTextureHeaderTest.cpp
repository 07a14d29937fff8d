/*
 * Writes cube textures in memory, loads them through the resource loader and checks that encoding,
 * range and lighting reach the loaded texture, including the cases where the loader changes the
 * encoding.
 */
#include "../TextureFileFixture.h"
#include "RenderTestDevice.h"
#include "cTransTexture.h"
#include "rTexture.h"

#include <cstring>

namespace {

using texturetest::load;

class TextureFileHeader : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        create(1280, 720);
    }
};

TEST_F(TextureFileHeader, valuesReachTheTexture) {
    cTextureWriter writer(3, 21, 4, 4, 1, 1);
    writer.setEncode(2);
    writer.setRange(1.0f, 0.5f, 0.5f, 1.0f);
    f32 lighting[27];
    // -3.5 to 22.5 in steps of one, all exact in a float, so the bytes can be compared later.
    for (u32 i = 0; i < 27; ++i)
        lighting[i] = f32(i) - 3.5f;
    writer.setLighting(lighting);
    const std::vector<u8> texels(64, 0x40);
    for (u32 face = 0; face < 6; ++face)
        writer.setLevel(face, 0, texels.data(), 64);
    rTexture* cube = load(writer.bytes());
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->getTexture()->getEncode(), 0u) << "encoding 2 with range x and w of 1 becomes 0";
    const ZeVector4& range = cube->getTexture()->getRange();
    EXPECT_EQ((std::vector<f32>{range.x, range.y, range.z, range.w}),
              (std::vector<f32>{1.0f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(std::memcmp(cube->getLighting(), lighting, sizeof(lighting)), 0);
    delete cube;

    // With x at 0.5 the range no longer has both x and w at 1, so encoding 2 stays.
    writer.setRange(0.5f, 0.5f, 0.5f, 1.0f);
    cube = load(writer.bytes());
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->getTexture()->getEncode(), 2u);
    delete cube;

    // 10 is binary 1010, whose low three bits are 2. The comparison with 2 sees the whole value,
    // so this range does not reset it.
    writer.setEncode(10);
    writer.setRange(1.0f, 0.5f, 0.5f, 1.0f);
    cube = load(writer.bytes());
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->getTexture()->getEncode(), 2u) << "encoding 10 is not 2 and keeps its low three bits";
    cube->unload();
    EXPECT_EQ(cube->getTexture(), nullptr);
    delete cube;
}

}  // namespace
