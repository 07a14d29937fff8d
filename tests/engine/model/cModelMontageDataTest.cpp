/*
 * Checks how montage bytes become rule and entry tables, how a rule picks a bit of its mask, and
 * how malformed files are refused. Bytes from the builder pass through a memory stream into
 * load(), and the tables are then read as pointers into the image the object keeps, so they end
 * with unload(). The bit choice is tested without any file, as it needs just one rule and one
 * entry.
 */
#include "cModelMontageData.h"
#include "ModelTestSupport.h"
#include "MontageBuilder.h"
#include "ZeMemoryStream.h"

namespace {

bool loadMontage(cModelMontageData& montage, const std::string& bytes) {
    // The stream takes a writable pointer, hence the cast, but is opened for reading. The bytes
    // need to live only for this call, because the tables point into the montage's own image.
    ZeMemoryStream in(const_cast<char*>(bytes.data()), u32(bytes.size()), ZeMemoryStream::AccessRead);
    return montage.load(in);
}

/// Three rules over two entries.
MontageDesc twoEntries() {
    MontageDesc d;
    d.mRules = {{3, 1, 0x0A}, {4, 2, 0xFFFFFFFF}, {3, 0, 0}};
    d.mEntries = {montageEntry(0.5f, {1, 35}), montageEntry(2.0f, {3, 0})};
    return d;
}

using MontageData = ResourceHeapTest;

}  // namespace

TEST_F(MontageData, tablesAreViewsOfTheKeptFile) {
    cModelMontageData montage;
    ASSERT_TRUE(loadMontage(montage, buildMontage(twoEntries())));
    ASSERT_EQ(montage.getRuleNum(), 3u);
    ASSERT_EQ(montage.getEntryNum(), 2u);
    EXPECT_EQ(reinterpret_cast<const u8*>(montage.getRule(0)), montage.getImage() + 24);
    // The header takes 24 bytes and each of the three rules 8, so the entries start at 24 + 24 =
    // 48.
    EXPECT_EQ(reinterpret_cast<const u8*>(montage.getEntry(0)), montage.getImage() + 24 + 3 * 8);
    EXPECT_EQ(montage.getRule(1)->mMask, 0xFFFFFFFFu);
    EXPECT_EQ(montage.getEntry(1)->mScale, 2.0f);
    // An index equal to the count is already outside and gives null.
    EXPECT_EQ(montage.getRule(3), nullptr);
    EXPECT_EQ(montage.getEntry(2), nullptr);
    montage.unload();
    EXPECT_EQ(montage.getImage(), nullptr);
    EXPECT_EQ(montage.getEntryNum(), 0u);
    EXPECT_EQ(heapUsed(), 0u);
}

TEST_F(MontageData, rulesPickTheirMaskBitBySelectorValue) {
    const cModelMontageData::Entry entry = montageEntry(1.0f, {1, 35, 0, 31});
    struct Case {
        const char* what;
        cModelMontageData::Rule rule;
        bool used, shown;
    };
    const Case cases[] = {
        {"selector 0 is not used", {3, 0, 0xFFFFFFFF}, false, false},
        {"value 1 picks bit 1", {3, 1, 0x2}, true, true},
        {"value 35 picks bit 3", {3, 2, 0x8}, true, true},
        {"value 35, bit 3 clear", {3, 2, 0xFFFFFFF7}, true, false},
        {"value 31 picks bit 31", {3, 4, 0x80000000}, true, true},
        {"the last part", {511, 1, 0x2}, true, true},
        {"part 512 is past the unit's bits", {512, 1, 0x2}, false, false},
        {"selector 15 is the last byte", {3, 15, 0x1}, true, true},
        {"selector 16 would read the scale", {3, 16, 0xFFFFFFFF}, false, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so a partBit that reports the rule as
        // used without writing the result fails.
        bool shown = !c.shown;
        EXPECT_EQ(cModelMontageData::partBit(c.rule, entry, shown), c.used) << c.what;
        if (c.used) {
            // For a rule that is not used, the output has no meaning and is not looked at.
            EXPECT_EQ(shown, c.shown) << c.what;
        }
    }
}

TEST_F(MontageData, badFilesFailWithoutReadingOutsideTheBlock) {
    const std::string good = buildMontage(twoEntries());
    cModelMontageData montage;
    // Covers each shorter length from the empty file up. The same object is loaded again and
    // again, so a failed load must leave it usable.
    for (size_t size = 0; size < good.size(); ++size)
        EXPECT_FALSE(loadMontage(montage, good.substr(0, size))) << "cut at " << size;
    struct Case {
        const char* what;
        MontageDesc desc;
    };
    // Six copies of a valid description, each then spoiled in one field, so a refusal can be put
    // down to that field.
    std::vector<Case> cases(6, {"", twoEntries()});
    cases[0].what = "wrong magic";
    cases[0].desc.mMagic = 0x0047544E;
    cases[1].what = "version 1";
    cases[1].desc.mVersion = 1;
    cases[2].what = "rules past the end";
    cases[2].desc.mRuleOffset = 80;
    cases[3].what = "entries past the end";
    // The right offset is 48; 4 bytes more push the end of the last entry past the file.
    cases[3].desc.mEntryOffset = 24 + 3 * 8 + 4;
    cases[4].what = "a table offset past the file";
    // Adding the size of two entries leaves the range of a signed 32-bit number.
    cases[4].desc.mEntryOffset = 0x7FFFFFF0;
    cases[5].what = "an unaligned table";
    // Three rules from 25 end at 49, still inside the file, so the alignment has to be what
    // refuses it.
    cases[5].desc.mRuleOffset = 25;
    for (const Case& c : cases) {
        EXPECT_FALSE(loadMontage(montage, buildMontage(c.desc))) << c.what;
        EXPECT_EQ(montage.getRuleNum(), 0u) << c.what;
        EXPECT_EQ(montage.getEntryNum(), 0u) << c.what;
    }
    // A rule count the file cannot hold.
    std::string huge = good;
    // 0x20000000 rules of 8 bytes make 0x100000000, which wraps to 0 in 32 bits, so a size worked
    // out in 32 bits would seem to fit.
    const u32 count = 0x20000000;
    std::memcpy(huge.data() + 8, &count, 4);
    EXPECT_FALSE(loadMontage(montage, huge));

    // A file with no rules and no entries is valid, unlike the ones above, and has nothing to hand
    // out.
    MontageDesc empty;
    ASSERT_TRUE(loadMontage(montage, buildMontage(empty)));
    EXPECT_EQ(montage.getEntryNum(), 0u);
    EXPECT_EQ(montage.getEntry(0), nullptr);
}
