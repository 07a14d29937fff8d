/*
 * Builds small object-set images in memory and loads them into rObjSet, first whole and then with
 * one thing wrong at a time. ImageBuilder holds the counts, group members, rider and class ids as
 * plain fields; a test changes a field and calls build(), or overwrites four bytes of the finished
 * image. The saved bytes have to equal the loaded ones, so build() lays the parts out in the
 * loader's order: a 48-byte header, the records by kind, the group table, then the class ids.
 */
#include "rObjSet.h"
#include "StageDataTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

/// An image of two humans, one mech ridden by human 1 and one creature; group 0 holds the first human
/// and the mech, group 5 the creature, group 127 the second human.
struct ImageBuilder {
    // Indexed by kind: 0 human, 1 mech, 2 creature. A word in mMembers holds the kind in its upper
    // 16 bits and the index within that kind in the lower 16, so 0x10000 is mech 0 and 0x00001 is
    // human 1. Counts and members are set apart from each other, which lets a test name a member
    // that has no record.
    u16 mCount[5] = {2, 1, 1, 0, 0};
    std::vector<std::vector<u32>> mMembers = std::vector<std::vector<u32>>(128);
    s32 mRider = 1;
    std::vector<u32> mClassIds = {0x01020300, 0x02050000};

    ImageBuilder() {
        mMembers[0] = {0x00000, 0x10000};
        mMembers[5] = {0x20000};
        mMembers[127] = {0x00001};
    }

    std::string build() const {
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
            // The block's start is taken before the block is appended and counts words from the
            // start of the table. Group 0 starts at 128, right after the start words, and has 3
            // head words and 2 members, so group 1 starts at 133.
            words[g] = u32(words.size());
            words.insert(words.end(), {g, 2 * g, u32(mMembers[g].size())});
            words.insert(words.end(), mMembers[g].begin(), mMembers[g].end());
        }
        // Members beyond the records (skipped words) take room of their own.
        const u16 groupWordNum = u16(std::max<size_t>(recordNum + 512, words.size()));
        // 512 is 128 start words plus 128 blocks of 3 head words. With the 4 default records that
        // gives 516, just what the default members fill; two more words in group 9 raise it to
        // 518.
        std::memcpy(image.data() + 18, &groupWordNum, 2);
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
    // Equal addresses show that a table is a view into the one image buffer, so it holds only
    // until unload().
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
    // Four bytes can cover two u16 fields, so the value repeats the neighbour: 0x00010200 at
    // offset 8 makes 512 humans and keeps 1 mech, and 0x0002007F at 18 makes 127 group words and
    // keeps the 2 class ids.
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
    const std::string image = ImageBuilder().build();
    // A cut at any length has to fail, whichever part it falls in; the full length is left out
    // because it loads.
    for (size_t length = 0; length < image.size(); ++length) {
        rObjSet cut;
        EXPECT_FALSE(stageLoadFrom(cut, image.substr(0, length))) << length;
    }
}

}  // namespace
