/*
 * Takes a small shape file through the device and back, and feeds damaged variants that must be
 * refused. Both tests start from the description made by twoTargets(). The first loads it,
 * compares records and texels read back from the textures with the description, then saves and
 * loads again. The second changes the description or its bytes and states for most cases the file
 * position at which loading must fail.
 */
#include "rShape.h"
#include "RenderTestDevice.h"
#include "ShapeTestSupport.h"
#include "ZeProperty.h"

namespace {

/// Two targets: part 3 of 4 x 2 with two float keys, part 511 of 5 x 3 with one single-byte key whose
/// rows are narrower than any device pitch.
ShapeDesc twoTargets() {
    ShapeDesc d;
    // Not zero, so that the byte comparison after saving also covers this word.
    d.mUnusedWord = 0xBEEF;
    d.addTarget(3, 4, 2, 2, 0);
    d.addTarget(511, 5, 3, 1, 2);
    // 4 x 2 texels of four floats make 32 values; the one-byte key below has 5 x 3 = 15.
    d.addKey(0, DXGI_FORMAT_R32G32B32A32_FLOAT, floatTexels(std::vector<f32>(32, 0.25f)));
    d.addKey(0, DXGI_FORMAT_R32G32B32A32_FLOAT, floatTexels(rampValues(32, -8.0f)));
    d.addKey(1, DXGI_FORMAT_R8_UNORM, countingTexels(15, 7));
    return d;
}

class ShapeResource : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        share(640, 480);
    }
    rShape* load(const std::string& bytes) { return loadNew<rShape>("test\\shape", bytes); }
};

TEST_F(ShapeResource, keysBecomeTexturesRowByRowAndSaveBackTheSameBytes) {
    const ShapeDesc d = twoTargets();
    const std::string file = buildShape(d);
    rShape* shape = load(file);
    ASSERT_NE(shape, nullptr);
    EXPECT_STREQ(shape->getExtension(), "shp");
    EXPECT_EQ(shape->getAttr(), 0x12u);
    ASSERT_EQ(shape->getTargetNum(), 2u);
    ASSERT_EQ(shape->getTotalKeyNum(), 3u);
    EXPECT_EQ(std::memcmp(shape->getTargets(), d.mTargets.data(), 2 * sizeof(cShapeData::Target)), 0);
    for (u32 k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(std::memcmp(&shape->getKeys()[k], &d.mKeys[k].mRecord, sizeof(cShapeData::Key)), 0);
        cTrans::Texture* texture = shape->getKeyTexture(k);
        ASSERT_NE(texture, nullptr);
        expectKeyTexture(*texture, d, k);
        const cShapeData::Target& target = d.mTargets[d.mKeys[k].mRecord.mTarget];
        // The row size without padding: 128 / 2 = 64 bytes for the float keys and 15 / 3 = 5 for
        // the narrow one.
        const u32 rowBytes = u32(d.mKeys[k].mTexels.size()) / target.mHeight;
        EXPECT_EQ(readBack(texture->getTexture(0), 0, rowBytes, target.mHeight), d.mKeys[k].mTexels);
    }
    // Locked only to learn the pitch. If it were 5, the narrow key would not prove that rows are
    // copied one at a time.
    u32 pitch = 0;
    shape->getKeyTexture(2)->lock(pitch);
    shape->getKeyTexture(2)->unlock();
    EXPECT_GT(pitch, 5u) << "the narrow key's rows must be narrower than the pitch";
    EXPECT_EQ(shape->getKeyTexture(3), nullptr);

    const std::string saved = saveBytes(*shape);
    EXPECT_EQ(saved, file);
    rShape* again = load(saved);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(readBack(again->getKeyTexture(2)->getTexture(0), 0, 5, 3), d.mKeys[2].mTexels);
    again->release();

    ZePropertyList list;
    shape->registerProperties(list);
    EXPECT_EQ(list.findTyped("mTargetNum", ZeProperty::TypeU32)->getU32(), 2u);
    EXPECT_EQ(list.findTyped("mTotalKeyNum", ZeProperty::TypeU32)->getU32(), 3u);
    EXPECT_EQ(list.findTyped("mTotalKeyNum", ZeProperty::TypeU32)->getFlags(), ZeProperty::FlagReadOnly);
    const u32 elements = mpRender->getElementNum();
    shape->unload();
    // One texture per key is given back. Unloading the emptied shape again must do no harm.
    EXPECT_EQ(mpRender->getElementNum(), elements - 3);
    EXPECT_EQ(shape->getTargetNum(), 0u);
    shape->unload();
    shape->release();
}

TEST_F(ShapeResource, badFilesFailWithTheirPlaceAndLeaveNothingBehind) {
    const ShapeDesc d = twoTargets();
    const std::string good = buildShape(d);
    auto variant = [&d](auto change) { return changedShape(d, change); };
    // The key records start after the header and two target records of 16 bytes, and follow each
    // other every 36 bytes. Key 1's target is thus at keyAt + 36 + 2.
    const u32 keyAt = cShapeData::kHeaderSize + 2 * 16;
    std::string magic = good;
    magic[1] = 'X';
    std::string version = good;
    putValue<u16>(version, 4, 3);
    // The order matters, as the third case is patched by its index below. A bad width and a bad
    // height are both reported at byte 8 of their target's record.
    std::vector<BadFile> cases = {
        {"wrong magic", magic, BadFile::kNoLine},
        {"version 3", version, BadFile::kNoLine},
        {"more keys than the file holds", variant([](ShapeDesc& c) { c.mKeys.resize(2); })},
        {"a key of a target past the targets", variant([](ShapeDesc& c) { c.mKeys[1].mRecord.mTarget = 2; }),
         s32(keyAt + 36 + 2)},
        {"a data size other than rows x width x texel size", variant([](ShapeDesc& c) {
             // The data and the stated size both grow from 15 to 16, so they agree with each other
             // and only the size worked out from 5 x 3 texels differs.
             c.mKeys[2].mTexels.push_back(0);
             c.mKeys[2].mRecord.mDataSize = 16;
         }),
         s32(keyAt + 72 + 32)},
        {"a block-compressed format", variant([](ShapeDesc& c) { c.mKeys[0].mRecord.mFormat = 71; }),
         s32(keyAt + 28)},
        {"a typeless format", variant([](ShapeDesc& c) { c.mKeys[0].mRecord.mFormat = 1; }), s32(keyAt + 28)},
        {"an unknown format", variant([](ShapeDesc& c) { c.mKeys[0].mRecord.mFormat = 300; }),
         s32(keyAt + 28)},
        {"width 0", variant([](ShapeDesc& c) { c.mTargets[1].mWidth = 0; }),
         s32(cShapeData::kHeaderSize + 16 + 8)},
        {"height 8,193", variant([](ShapeDesc& c) { c.mTargets[0].mHeight = 8193; }),
         s32(cShapeData::kHeaderSize + 8)},
    };
    // The header says three keys while only two records follow.
    putValue<u16>(cases[2].mBytes, 8, 3);
    addCuts(cases, good, 6);

    expectShapesRefused(*mpRender, cases);
}

}  // namespace
