/*
 * Checks the pattern animation resource against files built in memory: what a load yields, that
 * saving gives the same bytes back, and that damaged files are refused. The description from
 * twoAnimations() serves both tests: the first reads it back through the getters, the second
 * spoils its bytes in one way at a time. Each test sets up its load heaps before it loads
 * anything. A refused load must leave no pattern behind.
 */
#include "rEffectAnimation.h"
#include "EffectFileBuilder.h"
#include "EffectResourceFixture.h"
#include "ModelTestSupport.h"
#include "ZeProperty.h"

#include <gtest/gtest.h>

using namespace effect_file;

namespace {

/// Two patterns, two animations over three frame entries (hold, jump and end bits) and one pattern list.
AnimationDesc twoAnimations() {
    AnimationDesc d;
    std::array<u8, 16> pattern = {};
    // Bytes 8 and 9 form the little-endian 0xFFFE, read back as a pivot of -2; byte 12 is the
    // texture set.
    pattern[0] = 16, pattern[4] = 32, pattern[6] = 32, pattern[8] = 0xFE, pattern[9] = 0xFF, pattern[12] = 2;
    d.mPatterns = {pattern, {}};
    // First frame entry of each animation: the second one starts at entry 2.
    d.mSeqTable = {0, 2};
    // The second entry, 0x03200001, reads from the top as jump 3, flags 0x20 and pattern 1.
    d.mFrames = {0x00030001u, 0x03200000u | 1, 0x00800001u};
    d.mPatLists = {{7}};
    return d;
}

}  // namespace

TEST(EffectAnimation, loadsSectionsAndSavesTheSameBytes) {
    ScopedLoadHeaps heaps;
    const std::string file = buildAnimation(twoAnimations());
    rEffectAnimation animation;
    ASSERT_TRUE(loadBytes(animation, file));
    EXPECT_EQ(animation.getPatNum(), 2u);
    EXPECT_EQ(animation.getSeqNum(), 2u);
    EXPECT_EQ(animation.getSeqDataNum(), 3u);
    EXPECT_EQ(animation.getPatListNum(), 1u);
    EXPECT_EQ(saveBytes(animation), file);

    const rEffectAnimation::Pattern* pattern = animation.getPattern(0);
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->mX, 16u);
    EXPECT_EQ(pattern->mW, 32u);
    EXPECT_EQ(pattern->mPivotX, -2);
    EXPECT_EQ(pattern->mTextureSet, 2u);
    u32 first = 0;
    EXPECT_TRUE(animation.getFirstFrame(1, first));
    EXPECT_EQ(first, 2u);
    const rEffectAnimation::FrameEntry* entry = animation.getFrameEntry(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->mPattern, 1u);
    EXPECT_EQ(entry->mFlags, 0x20u);
    EXPECT_EQ(entry->mJump, 3u);
    EXPECT_EQ(animation.getPatternList(0)[0], 7u);
    // Outside the counts.
    EXPECT_EQ(animation.getPattern(2), nullptr);
    EXPECT_FALSE(animation.getFirstFrame(2, first));
    EXPECT_EQ(animation.getFrameEntry(3), nullptr);
    EXPECT_EQ(animation.getPatternList(1), nullptr);

    ZePropertyList list;
    animation.registerHeaderProperties(list);
    const char* const names[] = {"Header", "mPatNum", "mSeqNum", "mSeqDataNum", "mPatListNum", ""};
    const u16 types[] = {ZeProperty::TypeGroup, ZeProperty::TypeU16, ZeProperty::TypeU8,
                         ZeProperty::TypeU16,   ZeProperty::TypeU32, ZeProperty::TypeGroupEnd};
    ASSERT_EQ(list.count(), 6u);
    for (u32 i = 0; i < 6; ++i) {
        EXPECT_STREQ(list.at(i)->getName(), names[i]);
        EXPECT_EQ(list.at(i)->getType(), types[i]) << names[i];
        EXPECT_EQ(list.at(i)->getFlags(), i == 0 || i == 5 ? 2u : 1u) << names[i];
    }
}

TEST(EffectAnimation, keepsSectionsOfOddCountsAndRefusesWrongSizes) {
    ScopedLoadHeaps heaps;
    // Patterns only, and one animation entry taking a whole 16-byte row.
    AnimationDesc patterns;
    patterns.mPatterns = {{}};
    AnimationDesc one = patterns;
    one.mSeqTable = {0};
    one.mFrames = {0x00800000u};
    // Header, one pattern, and a padded row for each of the two one-entry tables: 64 bytes.
    EXPECT_EQ(buildAnimation(one).size(), 16u + 16 + 16 + 16);
    for (const AnimationDesc& d : {patterns, one}) {
        rEffectAnimation animation;
        EXPECT_TRUE(loadBytes(animation, buildAnimation(d)));
        EXPECT_EQ(animation.getPatternList(0), nullptr);
    }

    const std::string good = buildAnimation(twoAnimations());
    std::vector<std::pair<std::string, std::string>> files = everyCut(good);
    // Adding a char appends a real zero byte; a string literal holding it would append nothing.
    files.push_back({"one byte more", good + '\0'});
    files.push_back({"sections of 0 bytes", buildAnimation({})});
    std::string magic = good, version = good;
    // Each copy spoils one field and keeps the rest valid, so the refusal can be put down to that
    // field.
    putValue<u32>(magic, 0, 0x00414646);
    putValue<u32>(version, 4, 0x20051117);
    files.push_back({"magic", magic});
    files.push_back({"version", version});
    for (const auto& [name, bytes] : files) {
        rEffectAnimation animation;
        EXPECT_FALSE(loadBytes(animation, bytes)) << name;
        EXPECT_EQ(animation.getPattern(0), nullptr) << name;
    }
}
