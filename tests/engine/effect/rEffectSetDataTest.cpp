/*
 * Checks how element blocks are laid out, loaded, linked to the resources they name and saved
 * again, for single set data files and for lists of them. The layout test comes first, since its
 * section sizes explain the offsets used further down. The other files are built in memory,
 * loaded, and compared through the resolved references, the error bits and the saved bytes.
 * Reference counts taken after release or unload show that each resolved name was given back.
 * Damaged copies of a good file must be refused and leave the object empty.
 */
#include "rEffectSetData.h"
#include "EffectResourceFixture.h"
#include "ModelTestSupport.h"
#include "SetDataBuilder.h"
#include "ZeProperty.h"
#include "rEffectAnimation.h"
#include "rEffectSetDataList.h"
#include "rEffectStrip.h"

#include <gtest/gtest.h>

using namespace effect_file;

namespace {

namespace P = ElementParam;

/// A strip, a pattern animation and a child list in the data folder.
class SetDataTest : public EffectResourceTest {
protected:
    void SetUp() override {
        // The base class goes first, as the files below are written into the folder it prepares.
        // Names such as "noanim" or "nostrip" in the tests are deliberately never written, so
        // looking them up fails.
        EffectResourceTest::SetUp();
        StripPart part;
        part.mPoints = {stripPoint({0, 0, 0}, {0, 0, 1})};
        write("strip", "efs", buildStrip({part}));
        AnimationDesc animation;
        animation.mPatterns = {{}};
        write("anim", "efa", buildAnimation(animation));
        ListDesc child;
        write("child", "esl", buildSetDataList(child));
    }
};

TEST(ElementParam, laysOutTheSectionsAfterTheMainBlock) {
    P::Shape shape;
    shape.mType = 4;
    shape.mShapeKind = 3;
    shape.mOffsetNum = 1;
    shape.mTextureSetNum = 1;
    P::Layout layout;
    ASSERT_TRUE(P::layout(shape, layout));
    EXPECT_EQ(layout.mSizeA, 0u);
    EXPECT_EQ(layout.mB, 208u);
    EXPECT_EQ(layout.mSizeB, 48u);
    EXPECT_EQ(layout.mC, 256u);
    // Section C holds 16 bytes for the one offset and 192 for the one texture set, which is three
    // names of 64 bytes. The names therefore start at 256 + 16 = 272 and the total is 256 + 208 =
    // 464.
    EXPECT_EQ(layout.mSizeC, 208u);
    EXPECT_EQ(layout.mTextures, 272u);
    EXPECT_EQ(layout.mTotal, 464u);

    shape = {};
    shape.mType = 10;
    shape.mKindA = 2;
    shape.mShapeKind = 10;
    shape.mTextureSetNum = 3;
    shape.mSizeD = 40;
    shape.mSizeE = 8;
    ASSERT_TRUE(P::layout(shape, layout));
    // Three texture sets and no offsets: 3 x 192 = 576. Section C starts at 752, so D is at 1328,
    // E at 1368 and the total is 1376.
    EXPECT_EQ(layout.mSizeC, 576u);
    EXPECT_EQ(layout.mC, 448u + 16 + 288);
    EXPECT_EQ(layout.mD, layout.mC + 576);
    EXPECT_EQ(layout.mE, layout.mD + 40);
    EXPECT_EQ(layout.mTotal, layout.mE + 8);

    shape = {};
    ASSERT_TRUE(P::layout(shape, layout));
    EXPECT_EQ(layout.mC, 320u);
    EXPECT_EQ(layout.mSizeC, 0u);
    // Each row puts one value out of range and leaves the other two at 0, which the layout above
    // has just accepted.
    for (const auto& [type, kindA, kind] : {std::tuple{16u, 0u, 0u}, {0u, 5u, 0u}, {0u, 0u, 11u}}) {
        shape = {};
        shape.mType = type;
        shape.mKindA = kindA;
        shape.mShapeKind = kind;
        EXPECT_FALSE(P::layout(shape, layout)) << type << " " << kindA << " " << kind;
    }
    shape = {};
    // The two sizes add up to 0x100000F00, which 32 bits would cut to 0xF00. The layout has to
    // refuse this instead of returning a small total.
    shape.mSizeD = 0xFFFFFF00u;
    shape.mSizeE = 0x1000;
    EXPECT_FALSE(P::layout(shape, layout));
    EXPECT_EQ(P::sectionASize(3), 0u);
}

TEST_F(SetDataTest, setDataResolvesItsNamesAndSavesTheSameBytes) {
    // One block with the error bits and the resolved references expected from it. A name that is
    // not found does not fail the load: it sets a bit and leaves its pointer null.
    struct Case {
        const char* mName;
        BlockDesc mBlock;
        u32 mErrors;
        bool mHasAnim, mHasStrip, mHasShapeStrip, mHasChild0, mHasChild1;
    };
    // Offsets in `names` count from the start of the main block; those in `shapeNames` belong to
    // the shape section.
    auto block = [](u8 type, u8 shapeKind, std::vector<std::pair<u32, std::string>> names,
                    std::vector<std::pair<u32, std::string>> shapeNames = {}) {
        BlockDesc d;
        d.mType = type;
        d.mShapeKind = shapeKind;
        d.mNames = std::move(names);
        d.mShapeNames = std::move(shapeNames);
        return d;
    };
    BlockDesc textures = block(4, 0, {});
    textures.mTextureSetNum = 9;
    // Nine sets of three names. A texture name that is not found sets the bit of its own index, so
    // names 3 and 24 give 0x8 and 0x01000000. The latter is also the bit of a missing animation,
    // so it has to be read together with the element's type.
    textures.mTextures.assign(27, "");
    textures.mTextures[3] = "notex";
    textures.mTextures[24] = "notex";
    // Both mesh blocks name an existing animation at 288, so the byte at 364 alone decides whether
    // it is taken.
    BlockDesc mesh = block(10, 0, {{288, "anim"}});
    mesh.mBytes = {{364, 2}};
    BlockDesc meshAnim = block(10, 0, {{288, "anim"}});
    meshAnim.mBytes = {{364, 3}};
    // A name that is not found has its own bit: animation 0x01000000, model 0x02000000, strip
    // 0x04000000, shape strip 0x08000000, first child 0x10000000, second child 0x20000000. Leaving
    // out an animation or model that the type needs sets 0x40000000 or 0x80000000, while a shape
    // strip or child left out sets nothing. The type and shape kind choose which offsets are read,
    // so a bad name at an offset they do not use is ignored.
    const Case cases[] = {
        {"animation and strip", block(0, 0, {{192, "anim"}, {48, "strip"}}), 0, true, true, false, false,
         false},
        {"missing animation and strip", block(13, 1, {{192, "noanim"}, {48, "nostrip"}}),
         0x01000000 | 0x04000000, false, false, false, false, false},
        {"empty animation", block(2, 0, {}), 0x40000000, false, false, false, false, false},
        {"missing model", block(5, 0, {{288, "nomodel"}}), 0x02000000, false, false, false, false, false},
        {"empty model", block(5, 0, {}), 0x80000000, false, false, false, false, false},
        {"type 11 takes no animation", block(11, 0, {{192, "noanim"}}), 0, false, false, false, false, false},
        {"mesh with mode 2 takes none", mesh, 0, false, false, false, false, false},
        {"mesh with mode 3 takes one", meshAnim, 0, true, false, false, false, false},
        {"shape strip of kind 5", block(4, 5, {}, {{48, "strip"}}), 0, false, false, true, false, false},
        {"missing shape strip", block(4, 8, {}, {{48, "nostrip"}}), 0x08000000, false, false, false, false,
         false},
        {"children of kind 2", block(4, 2, {}, {{80, "child"}, {144, "nochild"}}), 0x20000000, false, false,
         false, true, false},
        {"children of kind 8", block(4, 8, {}, {{176, "nochild"}, {240, "child"}}), 0x10000000, false, false,
         false, false, true},
        {"children of kind 10", block(4, 10, {}, {{160, "child"}, {224, "child"}}), 0, false, false, false,
         true, true},
        {"kind 7 names nothing", block(4, 7, {}, {{48, "nostrip"}}), 0, false, false, false, false, false},
        {"texture names 3 and 24", textures, 0x8 | 0x01000000, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const std::string file = buildSetData(elementBlock(c.mBlock));
        auto* data = new rEffectSetData;
        ASSERT_TRUE(loadBytes(*data, file)) << c.mName;
        const SetDataRefs& refs = data->getRefs();
        EXPECT_EQ(refs.mErrorFlags, c.mErrors) << c.mName;
        EXPECT_EQ(refs.mpAnim != nullptr, c.mHasAnim) << c.mName;
        EXPECT_EQ(refs.mpStrip != nullptr, c.mHasStrip) << c.mName;
        EXPECT_EQ(refs.mpShapeStrip != nullptr, c.mHasShapeStrip) << c.mName;
        EXPECT_EQ(refs.mpChildList[0] != nullptr, c.mHasChild0) << c.mName;
        EXPECT_EQ(refs.mpChildList[1] != nullptr, c.mHasChild1) << c.mName;
        EXPECT_EQ(refs.mTextureSetNum, u32(c.mBlock.mTextureSetNum)) << c.mName;
        // The parameter buffer is the file without its 32-byte header.
        EXPECT_EQ(data->getParamBuffSize(), file.size() - 32) << c.mName;
        EXPECT_EQ(saveBytes(*data), file) << c.mName;
        if (c.mHasChild0 && c.mHasChild1) {
            // Both slots name the same list, so they share one object, yet each holds a reference
            // of its own.
            EXPECT_EQ(refs.mpChildList[0], refs.mpChildList[1]);
            EXPECT_EQ(refCount(rEffectSetDataList::sClassRecord, "child"), 2) << c.mName;
        }
        // Dropping the object must give back what it resolved, so both counts fall to 0 before the
        // next case.
        data->release();
        EXPECT_EQ(refCount(rEffectStrip::sClassRecord, "strip"), 0) << c.mName;
        EXPECT_EQ(refCount(rEffectAnimation::sClassRecord, "anim"), 0) << c.mName;
    }
}

TEST_F(SetDataTest, setDataRefusesFilesThatDoNotMatchTheirHeader) {
    BlockDesc d;
    d.mType = 4;
    d.mShapeKind = 3;
    d.mOffsetNum = 1;
    d.mTextureSetNum = 1;
    d.mSizeD = 16;
    const std::string good = buildSetData(elementBlock(d));
    // The 464 bytes of the first layout above, with a 32-byte header before them and section D's
    // 16 bytes after.
    ASSERT_EQ(good.size(), 32u + 464 + 16);
    std::vector<std::pair<std::string, std::string>> files = everyCut(good);
    // Returns a copy of the good file with one byte replaced. Offsets below 32 hit the header, and
    // 32 + n hits byte n of the block.
    auto with = [&](u32 at, u8 value) {
        std::string bytes = good;
        bytes[at] = char(value);
        return bytes;
    };
    files.push_back({"one byte more", good + '\0'});
    files.push_back({"magic", with(0, 'F')});
    files.push_back({"version", with(4, 0x15)});
    files.push_back({"header type 16", with(8, 16)});
    files.push_back({"header kind A 5", with(9, 5)});
    files.push_back({"header shape kind 11", with(10, 11)});
    files.push_back({"block type 16", with(32 + 0, 16)});
    files.push_back({"block shape kind 11", with(32 + 2, 11)});
    // Two sets in the header ask for 192 bytes more than the file has.
    files.push_back({"header texture sets disagree in size", with(12, 2)});
    for (const auto& [name, bytes] : files) {
        rEffectSetData data;
        EXPECT_FALSE(loadBytes(data, bytes)) << name;
        EXPECT_EQ(data.getParamBuffSize(), 0u) << name;
    }
    // The header decides the layout: a block claiming one more texture set than its header reads names
    // past section C as not found.
    std::string disagreeing = with(32 + 176, 2);
    rEffectSetData data;
    ASSERT_TRUE(loadBytes(data, disagreeing));
    // The count in the references comes from the block, while the total still follows the header's
    // single set: 464 + 16 = 480.
    EXPECT_EQ(data.getRefs().mTextureSetNum, 2u);
    EXPECT_EQ(data.getLayout().mTotal, 480u);
}

TEST_F(SetDataTest, setDataListsResolveSetsAndRoots) {
    ListDesc list;
    BlockDesc sprite;
    sprite.mNames = {{192, "anim"}, {48, "strip"}};
    BlockDesc flare;
    flare.mType = 7;
    flare.mShapeKind = 2;
    flare.mNames = {{192, "noanim"}};
    flare.mShapeNames = {{80, "child"}, {144, "child"}};
    // The first set belongs to group 2. The second names an animation that does not exist but two
    // children that do, so one set covers both a failed and a successful lookup.
    list.mSets = {{elementBlock(sprite), 2, -1, {{12, u32(-1)}}}, {elementBlock(flare), -1, 3, {}}};
    list.mRoot.reserve(176);
    // Bytes 0 and 1 are the kinds of the two root shapes and have to agree with the shapes built
    // below.
    list.mRoot.put<u8>(0, 8);
    list.mRoot.put<u8>(1, 10);
    list.mRoot.name(64, "strip");
    list.mShape[0] = rootShape(8, {{48, "strip"}, {176, "nochild"}});
    list.mShape[1] = rootShape(10, {{160, "child"}});
    list.mTail = std::string(16, '\x5');
    list.mGeneratorMode = true;
    const std::string file = buildSetDataList(list);

    auto* loaded = new rEffectSetDataList;
    ASSERT_TRUE(loadBytes(*loaded, file));
    EXPECT_EQ(loaded->getSetDataNum(), 2u);
    EXPECT_TRUE(loaded->getGeneratorMode());
    // One entry for each of the two sets, followed by one for each of the two roots.
    EXPECT_EQ(loaded->getRefsNum(), 4u);
    EXPECT_EQ(saveBytes(*loaded), file);
    rEffectSetDataList::SetDataEntry entry;
    ASSERT_TRUE(loaded->getEntry(0, entry));
    EXPECT_EQ(entry.mGroupNo, 2);
    EXPECT_FALSE(loaded->getEntry(2, entry));
    ZeByteSpan block;
    P::Layout layout;
    ASSERT_TRUE(loaded->getBlock(1, block, layout));
    // 304 bytes of main block for type 7 and 208 for shape kind 2.
    EXPECT_EQ(block.size(), 304u + 208);
    EXPECT_EQ(block.data()[0], 7u);
    // The root area runs in order: 176 bytes of root block, 304 for the shape of kind 8, 288 for
    // the shape of kind 10, then the tail.
    EXPECT_EQ(loaded->getRootShape(1), loaded->getRootParam() + 176 + 304);
    EXPECT_EQ(loaded->getTail(), loaded->getRootShape(1) + 288);

    EXPECT_EQ(loaded->getRefs(0)->mErrorFlags, 0u);
    EXPECT_NE(loaded->getRefs(0)->mpAnim, nullptr);
    // The missing animation is flagged without stopping the children of the same set from being
    // resolved.
    EXPECT_EQ(loaded->getRefs(1)->mErrorFlags, 0x01000000u);
    EXPECT_NE(loaded->getRefs(1)->mpChildList[1], nullptr);
    const SetDataRefs& rootA = *loaded->getRefs(2);
    EXPECT_EQ(rootA.mErrorFlags, 0x10000000u);
    EXPECT_NE(rootA.mpStrip, nullptr);
    EXPECT_NE(rootA.mpShapeStrip, nullptr);
    const SetDataRefs& rootB = *loaded->getRefs(3);
    EXPECT_EQ(rootB.mErrorFlags, 0u);
    EXPECT_EQ(rootB.mpChildList[0], nullptr);  // a root's kind 10 names no children
    // Set 0 holds one reference and root A two, for its strip and its shape strip. The fourth is
    // root B's, since both roots read the strip name in the one root block.
    EXPECT_EQ(refCount(rEffectStrip::sClassRecord, "strip"), 4);
    EXPECT_EQ(refCount(rEffectSetDataList::sClassRecord, "child"), 2);

    // Loading into a filled object has to release the earlier references; if they were kept, the
    // count would be 8.
    ASSERT_TRUE(loadBytes(*loaded, file));
    EXPECT_EQ(refCount(rEffectStrip::sClassRecord, "strip"), 4);
    loaded->unload();
    EXPECT_EQ(refCount(rEffectStrip::sClassRecord, "strip"), 0);
    EXPECT_EQ(refCount(rEffectSetDataList::sClassRecord, "child"), 0);
    EXPECT_FALSE(loaded->getGeneratorMode());
    loaded->release();

    rEffectSetDataList empty;
    ASSERT_TRUE(loadBytes(empty, buildSetDataList({})));
    // Even a list without sets has entries for its two roots, unlike a refused list, which has
    // none.
    EXPECT_EQ(empty.getRefsNum(), 2u);
}

TEST_F(SetDataTest, setDataListsRefuseBrokenLayouts) {
    ListDesc list;
    BlockDesc sprite;
    sprite.mNames = {{48, "strip"}};
    list.mSets = {{elementBlock(sprite), -1, -1, {}}};
    list.mRoot.reserve(176);
    const std::string good = buildSetDataList(list);
    // Header offset 16 holds the size of the set area, which starts right after the 32-byte
    // header. The root block follows it at 32 + area.
    const u32 area = getValue<u32>(good, 16);
    std::vector<std::pair<std::string, std::string>> files = everyCut(good);
    auto with = [&](u32 at, u32 value) {
        std::string bytes = good;
        putValue(bytes, at, value);
        return bytes;
    };
    // Changes a single byte, where `with` overwrites four and would spoil the neighbouring kinds.
    auto withByte = [&](u32 at, u8 value) {
        std::string bytes = good;
        bytes[at] = char(value);
        return bytes;
    };
    files.push_back({"one byte less", good.substr(0, good.size() - 1)});
    files.push_back({"one byte more", good + '\0'});
    files.push_back({"magic", with(0, 0x004C5346)});
    files.push_back({"sets beyond the set area", with(8, 0x10000000)});
    files.push_back({"set area beyond the data", with(16, area + 1)});
    files.push_back({"block outside the set area", with(32, area)});
    // The block takes 320 bytes, so starting it at area - 319 leaves it one byte short.
    files.push_back({"block not fitting the set area", with(32, area - 319)});
    files.push_back({"block type 16", withByte(32 + 64, 16)});
    files.push_back({"header root kind 11", withByte(12, 11)});
    // Byte 1 of the root block is the kind of the second root shape; the header is left valid
    // here, so the block's own byte must be checked too.
    files.push_back({"root block kind 11", withByte(32 + area + 1, 11)});
    for (const auto& [name, bytes] : files) {
        rEffectSetDataList loaded;
        EXPECT_FALSE(loadBytes(loaded, bytes)) << name;
        EXPECT_EQ(loaded.getRefsNum(), 0u) << name;
    }
    // None of the refused lists may still hold the strip named by its set.
    EXPECT_EQ(refCount(rEffectStrip::sClassRecord, "strip"), 0);
}

TEST(SetData, publishesItsSizes) {
    rEffectSetData data;
    rEffectSetDataList list;
    ZePropertyList dataProperties, listProperties;
    data.registerProperties(dataProperties);
    list.registerProperties(listProperties);
    // The same property name carries different flags in the two classes: 3 here and 1 in the list.
    EXPECT_EQ(dataProperties.find("mParamBuffSize")->getFlags(), 3u);
    for (const char* name : {"mSetDataNum", "mParamBuffSize", "mGeneratorMode"})
        EXPECT_EQ(listProperties.find(name)->getFlags(), 1u) << name;
    EXPECT_EQ(listProperties.find("mGeneratorMode")->getType(), ZeProperty::TypeBool);
    EXPECT_EQ(data.getAttr(), 0x16u);
}

}  // namespace
