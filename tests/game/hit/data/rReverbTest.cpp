/*
 * Tests the reverb preset list in its two forms, an XML source and a binary file. A filled source
 * is saved as a document and as native bytes, each is loaded into a fresh list, and the presets
 * are compared byte for byte with the source. Damaged copies of both files then go through the
 * same load. The source class is the one that writes native files; the binary class refuses to,
 * and its plain save succeeds without output.
 */
#include "rReverb.h"
#include "LayoutTestSupport.h"
#include "StageDataTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Lists match when the counts agree and each preset has identical bytes. A missing preset on
// either side counts as a difference, which also keeps memcmp away from null.
bool sameBlocks(const rReverb& a, const rReverb& b) {
    if (a.mReverbDataNum != b.mReverbDataNum)
        return false;
    for (u32 i = 0; i < u32(a.mReverbDataNum); ++i) {
        if (!a.getPreset(i) || !b.getPreset(i) ||
            std::memcmp(&a.getPreset(i)->mReverbData, &b.getPreset(i)->mReverbData, sizeof(rReverb::Preset)))
            return false;
    }
    return true;
}

/// A source list of three presets, every parameter set.
void fillList(rReverbXml& list) {
    // A failed ASSERT in a helper returns from the helper alone; the calling test goes on.
    ASSERT_TRUE(list.resizePresets(3));
    for (u32 i = 0; i < 3; ++i)
        fillEveryField(*list.getPreset(i), i + 1);
}

TEST(rReverb, aNewListHoldsNoPresetsAndTheBinaryClassWritesNothing) {
    rReverb list;
    EXPECT_EQ(list.getAttr(), 0x10u);
    EXPECT_STREQ(list.getExtension(), "rev_win");
    EXPECT_EQ(list.getPreset(0), nullptr);
    EXPECT_EQ(stageSaved(list, false), "");
    ZeMemoryStream out;
    EXPECT_TRUE(list.save(out));
    EXPECT_EQ(out.tell(), 0u);
    EXPECT_FALSE(list.saveNative(out));

    ASSERT_TRUE(list.resizePresets(2));
    const rReverb::Preset& block = list.getPreset(1)->mReverbData;
    const rReverb::Preset zero;
    EXPECT_EQ(std::memcmp(&block, &zero, sizeof(zero)), 0) << "a new preset is all zero";
    EXPECT_EQ(list.getPreset(u32(list.mReverbDataNum)), nullptr);
    // The largest unsigned index must be refused as well as the first one past the end.
    EXPECT_EQ(list.getPreset(u32(-1)), nullptr);
    // Resizing to zero succeeds here and empties the list.
    ASSERT_TRUE(list.resizePresets(0));
    EXPECT_EQ(list.mReverbDataNum, 0);
    EXPECT_EQ(list.getPreset(0), nullptr);

    rReverbXml twin;
    EXPECT_EQ(twin.getAttr(), 0x0Bu);
    EXPECT_STREQ(twin.getExtension(), "rev_win.xml");
    EXPECT_FALSE(twin.create());
}

TEST(rReverb, aListConvertsFromItsDocumentAndReloadsWithTheSameBlocks) {
    rReverbXml source;
    fillList(source);
    const std::string document = stageSaved(source, false);
    EXPECT_NE(document.find("name=\"rReverb\""), std::string::npos);
    EXPECT_NE(document.find("mReverbData.mSurroundOutputSwitch"), std::string::npos);

    rReverbXml twin;
    ASSERT_TRUE(stageLoadFrom(twin, document));
    EXPECT_TRUE(sameBlocks(source, twin));
    const std::string native = stageSaved(twin, true);
    // The explicit length of 4 keeps the zero byte after CVS, where a plain literal would end. The
    // format version is a 16-bit value at offset 6.
    ASSERT_EQ(native.compare(0, 4, std::string("CVS\0", 4)), 0);
    EXPECT_EQ(stageValueAt<u16>(native, 6), 1);
    rReverb list;
    ASSERT_TRUE(stageLoadFrom(list, native));
    EXPECT_EQ(list.mReverbDataNum, 3);
    EXPECT_TRUE(sameBlocks(source, list)) << "first words and parameters alike";
    EXPECT_EQ(list.getPreset(1)->mReverbData.mDiffusion, source.getPreset(1)->mReverbData.mDiffusion);
    EXPECT_EQ(list.getPreset(3), nullptr);

    rReverb again;
    ASSERT_TRUE(stageLoadFrom(again, native));
    ASSERT_TRUE(stageLoadFrom(again, native)) << "a second load replaces the first";
    EXPECT_TRUE(sameBlocks(source, again));
}

TEST(rReverb, badFilesFailCleanly) {
    rReverbXml source;
    fillList(source);
    const std::string native = stageSaved(source, true);
    const std::string document = stageSaved(source, false);
    for (size_t length = 0; length < native.size(); ++length) {
        rReverb list;
        EXPECT_FALSE(stageLoadFrom(list, native.substr(0, length))) << length;
    }
    std::string otherVersion = native;
    // Offset 6 holds the low byte of the version, so this turns 1 into 2.
    otherVersion[6] = 2;
    std::string otherMagic = native;
    otherMagic[0] = 'X';
    for (const std::string& bytes : {otherVersion, otherMagic}) {
        rReverb list;
        EXPECT_FALSE(stageLoadFrom(list, bytes));
    }
    for (size_t length = 0; length < document.size(); ++length) {
        rReverbXml twin;
        // A cut document may still load if the cut falls behind the last thing the reader needs,
        // so here the preset count is bounded instead of the result.
        if (stageLoadFrom(twin, document.substr(0, length))) {
            EXPECT_LE(twin.mReverbDataNum, 3) << length;
        }
    }
    const std::string withoutPresets = stageWithout(document, "<array name=\"mpReverbData\"", "</array>");
    ASSERT_NE(withoutPresets, "");
    // The document still claims three presets. The load must fail and leave the count at 0, or a
    // loop over the count would run into missing presets.
    rReverbXml twin;
    EXPECT_FALSE(stageLoadFrom(twin, withoutPresets)) << "a count without its presets";
    EXPECT_EQ(twin.mReverbDataNum, 0);
}

}  // namespace
