/*
 * Tests an object set file as rObjSet reads it and as rObjSetXml builds it. ImageBuilder writes a
 * file by hand, laid out as a 48-byte header, the records of five kinds, a table of 128 groups and
 * a list of class ids; rObjSet has to load it, expose its parts as views and save the same bytes,
 * and to refuse spoilt ones. The source tests go the other way: slots are filled, create or
 * buildImage turns those in use into an image, and that image has to load into rObjSet with equal
 * tables.
 */
#include "rObjSet.h"
#include "StageDataTestSupport.h"
#include "ZeProperty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

/// An image of two humans, one mech ridden by human 1 and one creature; group 0 holds the first human
/// and the mech, group 5 the creature, group 127 the second human.
struct ImageBuilder {
    u16 mCount[5] = {2, 1, 1, 0, 0};
    // A member word holds the kind in its upper half and the index among that kind's records in
    // its lower half: 0x20000 is the first creature, 0x00001 the second human.
    std::vector<std::vector<u32>> mMembers = std::vector<std::vector<u32>>(128);
    s32 mRider = 1;
    std::vector<u32> mClassIds = {0x01020300, 0x02050000};

    ImageBuilder() {
        mMembers[0] = {0x00000, 0x10000};
        mMembers[5] = {0x20000};
        mMembers[127] = {0x00001};
    }

    std::string build() const {
        // The header holds the magic at 0, the version at 4, five 16-bit counts from 8 to 17, the
        // number of group words at 18 and the number of class ids at 20.
        std::string image(48, '\0');
        const u32 head[2] = {rObjSet::kMagic, rObjSet::kVersion};
        std::memcpy(image.data(), head, 8);
        u32 recordNum = 0;
        for (u32 kind = 0; kind < 5; ++kind) {
            std::memcpy(image.data() + 8 + 2 * kind, &mCount[kind], 2);
            recordNum += mCount[kind];
        }
        const u16 classIdNum = u16(mClassIds.size());
        std::memcpy(image.data() + 20, &classIdNum, 2);
        const s32 groupOf[5][2] = {{0, 127}, {0, 0}, {5, 0}, {0, 0}, {0, 0}};
        for (u32 kind = 0; kind < 5; ++kind) {
            for (u32 i = 0; i < mCount[kind]; ++i) {
                std::string record(rObjSet::kRecordSize[kind], '\0');
                const s32 common[3] = {s32(kind), groupOf[kind][i % 2], 3};
                std::memcpy(record.data(), common, sizeof(common));
                const u32 slot = 10 * kind + i;
                std::memcpy(record.data() + 128, &slot, 4);
                if (kind == 1)
                    std::memcpy(record.data() + 164, &mRider, 4);
                image += record;
            }
        }
        std::vector<u32> words(128);
        for (u32 g = 0; g < 128; ++g) {
            // The first 128 words give each group's block as a word index from the start of the
            // table, so the size is taken before the block is appended. Group 0's block starts at
            // 128 and takes 3 + 2 words, which puts group 1 at 133.
            words[g] = u32(words.size());
            words.insert(words.end(), {g, 2 * g, u32(mMembers[g].size())});
            words.insert(words.end(), mMembers[g].begin(), mMembers[g].end());
        }
        // Members beyond the records (skipped words) take room of their own.
        const u16 groupWordNum = u16(std::max<size_t>(recordNum + 512, words.size()));
        // The 512 is 128 block positions plus 128 blocks of three words, and each record adds one
        // member. The default builder needs 4 + 512 = 516 words; two skipped members raise that to
        // 518, and then the larger size wins.
        std::memcpy(image.data() + 18, &groupWordNum, 2);
        // The padding has to come before the class ids, which begin right after the declared
        // number of group words.
        words.resize(groupWordNum);
        words.insert(words.end(), mClassIds.begin(), mClassIds.end());
        return image + std::string(reinterpret_cast<const char*>(words.data()), words.size() * 4);
    }
};

TEST(rObjSet, anImageLoadsAsViewsAndSavesByteExact) {
    rObjSet set;
    EXPECT_EQ(set.getAttr(), 0x16u);
    EXPECT_EQ(set.getHmSetNum(), 0);
    const std::string image = ImageBuilder().build();
    ASSERT_TRUE(stageLoadFrom(set, image));
    EXPECT_EQ(set.getHmSetNum(), 2);
    EXPECT_EQ(set.getRgSetNum(), 1);
    EXPECT_EQ(set.getGhSetNum(), 1);
    EXPECT_EQ(set.getOmSetNum(), 0);
    EXPECT_EQ(set.getWpSetNum(), 0);
    EXPECT_EQ(set.getTable(0).size(), 320u);
    // The tables are views into the loaded image and hold no bytes of their own: two humans of 160
    // bytes put the mechs at 48 + 320. A view taken earlier is of no use once unload has dropped
    // the image.
    EXPECT_EQ(set.getTable(0).data(), set.getImage() + 48);
    EXPECT_EQ(set.getTable(1).data(), set.getImage() + 48 + 320);
    EXPECT_EQ(set.getGroupTable().size(), 4u * 516);
    u32 classId = 0;
    ASSERT_TRUE(set.getClassIdList().read(4, classId));
    EXPECT_EQ(classId, 0x02050000u);
    EXPECT_EQ(set.countEntries(0, 0), 1u);
    EXPECT_EQ(set.countEntries(0, 127), 1u);
    EXPECT_EQ(set.countEntries(2, 5), 1u);
    EXPECT_EQ(set.countEntries(5, 0), 0u);
    EXPECT_EQ(stageSaved(set, false), image);
    EXPECT_FALSE(set.saveNative(*std::make_unique<ZeMemoryStream>()));
    set.unload();
    EXPECT_EQ(set.getImage(), nullptr);
    EXPECT_TRUE(set.getGroupTable().empty());
    EXPECT_EQ(set.getAttr(), 0x16u);
}

TEST(rObjSet, imagesWhoseHeaderTablesOrBlocksDoNotHoldFail) {
    struct Case {
        const char* mpName;
        std::string mImage;
    };
    // Overwrites four bytes, which may span two 16-bit fields. 0x0002007F at 18 sets 127 group
    // words and keeps the two class ids; 0x00010200 at 8 asks for 512 humans and leaves one mech.
    auto spoilt = [](u32 offset, u32 value) {
        std::string image = ImageBuilder().build();
        std::memcpy(image.data() + offset, &value, 4);
        return image;
    };
    auto built = [](auto change) {
        ImageBuilder builder;
        change(builder);
        return builder.build();
    };
    // This is 688, the header plus two humans, one mech and one creature. Word 128 of the table
    // opens group 0's block, so word 130 is its member count.
    const u32 groupTable = 48 + 320 + 176 + 144;
    const Case cases[] = {
        {"wrong magic", spoilt(0, 0x0046534E)},
        {"another version", spoilt(4, 0x20060531)},
        {"counts beyond the file", spoilt(8, 0x00010200)},
        {"fewer than 128 group words", spoilt(18, 0x0002007F)},
        {"a block outside the group table", spoilt(groupTable + 4 * 3, 600)},
        {"a member count past the table", spoilt(groupTable + 4 * (128 + 2), 1000)},
        {"a member at its table's count", built([](ImageBuilder& b) { b.mMembers[9] = {0x20001}; })},
        {"a human at the count", built([](ImageBuilder& b) { b.mMembers[9] = {0x00002}; })},
        {"a rider beyond the humans", built([](ImageBuilder& b) { b.mRider = 2; })},
        {"a rider below -1", built([](ImageBuilder& b) { b.mRider = -2; })},
    };
    for (const Case& c : cases) {
        rObjSet set;
        EXPECT_FALSE(stageLoadFrom(set, c.mImage)) << c.mpName;
        EXPECT_EQ(set.getImage(), nullptr) << c.mpName;
    }
    rObjSet set;
    EXPECT_TRUE(stageLoadFrom(set, built([](ImageBuilder& b) {
                                  b.mMembers[9] = {0x50000, 0x70003};
                                  b.mRider = -1;
                              })))
        << "words from 0x50000 on are skipped, -1 is no rider";
    std::string image = ImageBuilder().build();
    for (size_t length = 0; length < image.size(); ++length) {
        rObjSet cut;
        EXPECT_FALSE(stageLoadFrom(cut, image.substr(0, length))) << length;
    }
    CountingStream shortStream(image, 1);
    rObjSet cut;
    EXPECT_FALSE(cut.load(shortStream));
    EXPECT_EQ(cut.getImage(), nullptr) << "a short read keeps nothing";
}

}  // namespace

namespace {

struct SourceDeleter {
    void operator()(rObjSetXml* source) const { delete source; }
};
using Source = std::unique_ptr<rObjSetXml, SourceDeleter>;

Source emptySource() {
    Source source(new rObjSetXml);
    EXPECT_NE(source, nullptr);
    return source;
}

// The index counts words and read takes bytes, hence the factor 4. A failed read is reported
// through EXPECT, because an ASSERT returns without a value and would not compile in a function
// that returns one.
u32 wordAt(const ZeByteSpan& span, u32 index) {
    u32 word = 0;
    EXPECT_TRUE(span.read(4 * index, word)) << index;
    return word;
}

/// The members of group `g`.
std::vector<u32> membersOf(const rObjSet& set, u32 g) {
    const ZeByteSpan table = set.getGroupTable();
    // A block is its number, its interval, the member count and then the members, so the count is
    // at block + 2 and the first member at block + 3.
    const u32 block = wordAt(table, g);
    std::vector<u32> members;
    for (u32 m = 0; m < wordAt(table, block + 2); ++m)
        members.push_back(wordAt(table, block + 3 + m));
    return members;
}

TEST(rObjSetXml, anEmptySourceBuildsTheGroupBlocksAlone) {
    Source source = emptySource();
    EXPECT_EQ(source->getAttr(), 0x0Eu);
    for (u32 g = 0; g < 128; ++g) {
        source->mControlData[g].mNumber = g + 1;
        source->mControlData[g].mInterval = 3 * g;
    }
    ASSERT_TRUE(source->create());
    EXPECT_NE(source->getState() & rObjSetXml::kStateBuilt, 0);
    ASSERT_EQ(source->getImageSize(), 48u + 4 * 512);
    const std::string image = stageSaved(*source, true);
    EXPECT_EQ(image.substr(0, 4), std::string("OSF\0", 4));
    EXPECT_EQ(stageValueAt<u32>(image, 4), 0x20060626u);
    EXPECT_EQ(stageValueAt<u16>(image, 18), 512);
    EXPECT_EQ(stageValueAt<u16>(image, 20), 0);
    for (u32 g = 0; g < 128; ++g) {
        const u32 block = stageValueAt<u32>(image, 48 + 4 * g);
        EXPECT_EQ(block, 128 + 3 * g);
        EXPECT_EQ(stageValueAt<u32>(image, 48 + 4 * block), g + 1);
        EXPECT_EQ(stageValueAt<u32>(image, 48 + 4 * (block + 1)), 3 * g);
        EXPECT_EQ(stageValueAt<u32>(image, 48 + 4 * (block + 2)), 0u);
    }
    source->unload();
    EXPECT_EQ(source->getImage(), nullptr);
    EXPECT_EQ(source->getAttr(), 0x0Eu);
}

/// Humans in slots 2, 5 and 7 (slot 9 holds a mech id and is no human), mechs in slots 0 and 3, a creature,
/// a stage object and a weapon; groups 0, 4 and 200.
Source mixedSource() {
    Source source = emptySource();
    // An mId that matches the array's kind puts a slot in use: 0 for humans, 1 for mechs, up to 4
    // for weapons. Slots 2, 5 and 7 become records 0, 1 and 2.
    for (u32 slot : {2u, 5u, 7u}) {
        cHmSetData& human = source->mHmSetData[slot];
        human.mId = 0;
        human.mGroupNo = slot == 5 ? 4 : 0;
        human.mUcharParam = {};
        human.mUcharParam.mGroup = 1;
        human.mUcharParam.mId = u8(slot == 7 ? 2 : 1);
        human.mRightArm.mGroup = 4;
        human.mRightArm.mId = u8(slot);
        human.mUserData[15] = slot;
    }
    source->mHmSetData[9].mId = 1;
    source->mRgSetData[0].mId = 1;
    // A rider is given as a human's slot number here, whereas the image stores the record index,
    // so 7 becomes 2.
    source->mRgSetData[0].mRiderParam = 7;
    source->mRgSetData[0].mGroupNo = 4;
    source->mRgSetData[0].mUcharParam.mGroup = 2;
    source->mRgSetData[0].mLeftShoulder.mKind = 9;
    source->mRgSetData[3].mId = 1;
    source->mRgSetData[3].mRiderParam = 9;  // not a human slot in use
    source->mRgSetData[3].mGroupNo = 200;
    source->mRgSetData[3].mUcharParam.mGroup = 2;
    source->mGhSetData[11].mId = 2;
    source->mGhSetData[11].mGroupNo = 4;
    source->mGhSetData[11].mUctrlParam.mThinkGroup = 0x1A;
    source->mGhSetData[11].mUctrlParam.mThinkKind = 0x05;
    source->mGhSetData[11].mPosition = ZeVector3(1.0f, 2.0f, 3.0f);
    source->mOmSetData[511].mId = 3;
    source->mWpSetData[0].mId = 4;
    source->mWpSetData[0].mUcharParam.mGroup = 4;
    source->mControlData[4].mNumber = 6;
    return source;
}

TEST(rObjSetXml, recordsRidersGroupsAndClassIdsFollowTheSlotsInUse) {
    Source source = mixedSource();
    ASSERT_TRUE(source->buildImage());
    EXPECT_EQ(source->getHmSetNum(), 3);
    EXPECT_EQ(source->getRgSetNum(), 2);
    // One member word is reserved for each of the 8 records, although groups 0 and 4 list only
    // seven between them: the mech in group 200 lies past the 128 blocks.
    EXPECT_EQ(stageValueAt<u16>(std::string(reinterpret_cast<const char*>(source->getImage()), 48), 18),
              3 + 2 + 1 + 1 + 1 + 512);
    const ZeByteSpan humans = source->getTable(0);
    EXPECT_EQ(stageValueAt<u32>(std::string(reinterpret_cast<const char*>(humans.data()), humans.size()),
                                160 * 2 + 128),
              7u)
        << "slot numbers";
    const ZeByteSpan mechs = source->getTable(1);
    s32 rider = 0;
    ASSERT_TRUE(mechs.read(164, rider));
    EXPECT_EQ(rider, 2) << "slot 7 is the third human in use";
    ASSERT_TRUE(mechs.read(176 + 164, rider));
    EXPECT_EQ(rider, -1) << "slot 9 holds no human";
    u8 kind = 0;
    ASSERT_TRUE(mechs.read(159 + 4, kind));
    EXPECT_EQ(kind, 9);
    u32 thinkId = 0;
    ASSERT_TRUE(source->getTable(2).read(16, thinkId));
    EXPECT_EQ(thinkId, 0x1A000005u);

    // Members are ordered by kind, then by index. The stage object and the weapon are here because
    // mixedSource leaves their mGroupNo untouched.
    EXPECT_EQ(membersOf(*source, 0), (std::vector<u32>{0x00000, 0x00002, 0x30000, 0x40000}));
    EXPECT_EQ(membersOf(*source, 4), (std::vector<u32>{0x00001, 0x10000, 0x20000}));
    EXPECT_EQ(wordAt(source->getGroupTable(), wordAt(source->getGroupTable(), 4)), 6u);
    EXPECT_EQ(source->countEntries(1, 200), 1u);
    const ZeByteSpan ids = source->getClassIdList();
    // A class id has mUcharParam's mGroup in the top byte and its mId in the next, so slots 2 and
    // 5 share 0x01010000 and slot 7 adds 0x01020000. The arm ids are not gathered, and the order
    // is that of first use.
    ASSERT_EQ(ids.size(), 5u * 4) << "one id per class: the second mech and the stage object repeat ids";
    EXPECT_EQ(wordAt(ids, 0), 0x01010000u);
    EXPECT_EQ(wordAt(ids, 1), 0x01020000u);
    EXPECT_EQ(wordAt(ids, 2), 0x02000000u);
    EXPECT_EQ(wordAt(ids, 3), 0x00000000u);
    EXPECT_EQ(wordAt(ids, 4), 0x04000000u);
}

TEST(rObjSetXml, aConvertedSetLoadsEqualAndBuildsTheSameBytesTwice) {
    Source source = mixedSource();
    ASSERT_TRUE(source->buildImage());
    const std::string image = stageSaved(*source, true);
    // A second build must start afresh; anything kept from the first, such as group members, would
    // change the bytes.
    ASSERT_TRUE(source->buildImage());
    EXPECT_EQ(stageSaved(*source, true), image);

    rObjSet set;
    ASSERT_TRUE(stageLoadFrom(set, image));
    for (u32 kind = 0; kind < 5; ++kind) {
        const ZeByteSpan a = set.getTable(kind);
        const ZeByteSpan b = source->getTable(kind);
        ASSERT_EQ(a.size(), b.size()) << kind;
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size()), 0) << kind;
        for (s32 group : {0, 4, 200})
            EXPECT_EQ(set.countEntries(kind, group), source->countEntries(kind, group)) << kind;
    }
    EXPECT_EQ(set.getGroupTable().size(), source->getGroupTable().size());
    EXPECT_EQ(set.getClassIdList().size(), source->getClassIdList().size());

    Source again = emptySource();
    ASSERT_TRUE(stageLoadFrom(*again, stageSaved(*source, false)));
    EXPECT_EQ(stageSaved(*again, true), image) << "the document carries every slot";
}

}  // namespace

namespace {

TEST(ObjSetData, entriesPublishTheirFieldsInTheDataOrder) {
    EXPECT_EQ(cObjSetDataBase::sClassRecord.create(), nullptr) << "abstract";
    cRgSetData mech;
    EXPECT_EQ(mech.mId, -1);
    EXPECT_EQ(mech.mRiderParam, -1);
    ZePropertyList list;
    mech.registerProperties(list);
    std::string names;
    // Names are joined in the order they were registered. A group's end adds a bar in place of a
    // comma, so "mPosition,|" shows the group closing right after mPosition.
    for (ZeProperty* entry = list.first(); entry; entry = entry->getNewer())
        names += std::string(entry->getName()) + (entry->getType() == ZeProperty::TypeGroupEnd ? "|" : ",");
    EXPECT_NE(names.find("id,groupNo,controlStatus,mUctrlParam,mUcharParam,Position,mPosition,|Angle,mAngle,|"
                         "UserData0-7,"),
              std::string::npos)
        << names;
    EXPECT_NE(names.find("mUserData[6],mUserData[6](HEX),mUserData[7],|UserData8-15,mUserData[8],"
                         "mUserData[8](HEX),mUserData[9]"),
              std::string::npos)
        << names;
    EXPECT_NE(names.find("mUserData[15],|mRightArm,mLeftArm,mRightShoulder,mLeftShoulder,mRiderParam,"),
              std::string::npos)
        << names;
    cUcontrolCreateParam control;
    control.mThinkGroup = 0x1B;
    control.mThinkId = 0x02;
    control.mThinkType = 0x03;
    control.mThinkKind = 0x04;
    u32 thinkId = 0;
    // The four think bytes must stay in the order kind, type, id, group, starting at mThinkKind.
    // Read as a little-endian word they put 0x04 in the lowest byte and 0x1B in the top one.
    std::memcpy(&thinkId, &control.mThinkKind, 4);
    EXPECT_EQ(thinkId, 0x1B020304u) << "the think bytes read as the think class id";
}

}  // namespace
