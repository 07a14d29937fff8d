// Shape files on the Direct3D 9 device: key textures in the key's own device format, managed, filled row by
// row at the texture's pitch; sizes the level cannot hold and cut files refused; every seed of the shape
// fuzz target loads or fails without leaving anything behind.
#include "RenderTestDevice.h"
#include "ShapeTestSupport.h"

#include <d3d9.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

/// Part 3 of 4 x 2 with two float keys, part 511 of 5 x 3 with one L8 key (rows of five texels padded to
/// whole words, as texture files lay them out), and part 9 of 8 x 8 with a DXT1 key of two rows of blocks.
ShapeDesc threeTargets() {
    ShapeDesc d;
    d.mUnusedWord = 0xBEEF;
    d.addTarget(3, 4, 2, 2, 0);
    d.addTarget(511, 5, 3, 1, 2);
    d.addTarget(9, 8, 8, 1, 3);
    d.addKey(0, D3DFMT_A32B32G32R32F, floatTexels(std::vector<f32>(32, 0.25f)));
    d.addKey(0, D3DFMT_A32B32G32R32F, floatTexels(rampValues(32, -8.0f)));
    d.addKey(1, D3DFMT_L8, countingTexels(24, 7));
    d.addKey(2, D3DFMT_DXT1, countingTexels(32, 1));
    return d;
}

class ShapeResource9 : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        share(640, 480);
    }
    rShape* load(const std::string& bytes) { return loadNew<rShape>("test\\shape", bytes); }
    /// Level 0 of a key texture as rows of `rowBytes`, read by locking it.
    static std::vector<u8> texels(cTrans::Texture& texture, u32 rowBytes, u32 rows) {
        u32 pitch = 0;
        const auto* bits = static_cast<const u8*>(texture.lock(pitch));
        std::vector<u8> out;
        for (u32 y = 0; bits && y < rows; ++y)
            out.insert(out.end(), bits + y * pitch, bits + y * pitch + rowBytes);
        texture.unlock();
        return out;
    }
};

TEST_F(ShapeResource9, keysBecomeManagedTexturesOfTheirFormatRowByRowAndSaveBack) {
    const ShapeDesc d = threeTargets();
    const std::string file = buildShape(d);
    rShape* shape = load(file);
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->getTotalKeyNum(), 4u);
    struct Rows {
        u32 mRowBytes, mRows;
    } const rows[4] = {{64, 2}, {64, 2}, {8, 3}, {16, 2}};
    for (u32 k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        cTrans::Texture* texture = shape->getKeyTexture(k);
        ASSERT_NE(texture, nullptr);
        expectKeyTexture(*texture, d, k);
        EXPECT_EQ(texture->getClearColor(), 0xFF000000u);
        EXPECT_EQ(texels(*texture, rows[k].mRowBytes, rows[k].mRows), d.mKeys[k].mTexels);
    }
    EXPECT_EQ(saveBytes(*shape), file);
    const u32 elements = mpRender->getElementNum();
    shape->unload();
    EXPECT_EQ(mpRender->getElementNum(), elements - 4);
    shape->release();
}

TEST_F(ShapeResource9, aKeyShorterThanItsLevelFillsItsFirstRows) {
    // 40 bytes of a 5 x 3 A8R8G8B8 key: the first row whole, half the second, nothing of the third.
    ShapeDesc d;
    d.addTarget(0, 5, 3, 1, 0);
    d.addKey(0, D3DFMT_A8R8G8B8, countingTexels(30, 2));
    rShape* shape = load(buildShape(d));
    ASSERT_NE(shape, nullptr);
    const std::vector<u8> read = texels(*shape->getKeyTexture(0), 20, 2);
    EXPECT_EQ(std::vector<u8>(read.begin(), read.begin() + 30), d.mKeys[0].mTexels);
    EXPECT_EQ(saveBytes(*shape), buildShape(d));
    shape->release();
}

TEST_F(ShapeResource9, badFilesFailWithTheirPlaceAndLeaveNothingBehind) {
    const ShapeDesc d = threeTargets();
    const std::string good = buildShape(d);
    auto variant = [&d](auto change) { return changedShape(d, change); };
    const u32 keyAt = cShapeData::kHeaderSize + 3 * 16;
    std::string version = good;
    putValue<u16>(version, 4, 1);
    std::vector<BadFile> cases = {
        {"version 1", version, BadFile::kNoLine},
        {"a key of a target past the targets", variant([](ShapeDesc& c) { c.mKeys[1].mRecord.mTarget = 3; }),
         s32(keyAt + 36 + 2)},
        {"more texels than the level's rows hold", variant([](ShapeDesc& c) {
             c.mKeys[2].mTexels.resize(25);
             c.mKeys[2].mRecord.mDataSize = 25;
         }),
         s32(keyAt + 72 + 32)},
        {"a data size of 0", variant([](ShapeDesc& c) {
             c.mKeys[2].mTexels.clear();
             c.mKeys[2].mRecord.mDataSize = 0;
         }),
         s32(keyAt + 72 + 32)},
        {"a format the device refuses", variant([](ShapeDesc& c) { c.mKeys[0].mRecord.mFormat = 300; }),
         s32(keyAt + 28)},
        {"a size beyond the file", variant([](ShapeDesc& c) { c.mKeys[3].mRecord.mDataSize = 0x7FFFFFFF; }),
         s32(keyAt + 108 + 32)},
        {"width 0", variant([](ShapeDesc& c) { c.mTargets[1].mWidth = 0; }),
         s32(cShapeData::kHeaderSize + 16 + 8)},
    };
    addCuts(cases, good, 6);
    std::string many = good;
    putValue<u16>(many, 6, 0xFFFF);
    putValue<u16>(many, 8, 0xFFFF);
    cases.push_back({"65,535 targets and keys", many});

    expectShapesRefused(*mpRender, cases);
}

TEST_F(ShapeResource9, everySeedOfTheShapeFuzzTargetLoadsOrFailsCleanly) {
    // The seeds in this program's formats load; the others are refused at their format.
    const std::filesystem::path seeds = std::filesystem::path(HV_FUZZ_CORPUS) / "shape";
    ASSERT_TRUE(std::filesystem::is_directory(seeds));
    const u32 elements = mpRender->getElementNum();
    u32 loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        testing::internal::CaptureStdout();
        if (rShape* shape = load(bytes)) {
            ++loaded;
            EXPECT_EQ(saveBytes(*shape), bytes) << entry.path();
            shape->release();
        }
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(mpRender->getElementNum(), elements) << entry.path();
    }
    EXPECT_GT(loaded, 0u);
}

}  // namespace
