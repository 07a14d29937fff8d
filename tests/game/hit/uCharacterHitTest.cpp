/*
 * Checks the hit queries of a bare uCharacter: the ring of hit ids it remembers, the target group
 * it derives from its group and id, and the answers it gives with nothing set.
 */
#include "uCharacter.h"

#include <gtest/gtest.h>

TEST(CharacterHitQueries, theIdRingKeepsTheLastSixteenIds) {
    uCharacter character;
    character.addHitId(7);
    EXPECT_FALSE(character.isHitIdListed(7)) << "no damage-information record";
    ASSERT_TRUE(character.mHit.init(&character, 1, true));
    EXPECT_FALSE(character.isHitIdListed(0)) << "an empty ring lists nothing, not even 0";
    for (u32 id = 100; id < 120; ++id)
        character.addHitId(id);
    const cHit::DmgInfo& info = *character.mHit.mpDmgInfo;
    EXPECT_EQ(info.mHitIdNum, 16);
    // Counts the ids written and does not wrap at 16. The twentieth id, 119, lands in slot 19 % 16
    // = 3, and 100 to 103 are overwritten; the 7 added before init() does not count.
    EXPECT_EQ(info.mHitIdNext, 20);
    EXPECT_EQ(info.mHitId[3], 119u);
    for (u32 id = 100; id < 120; ++id)
        EXPECT_EQ(character.isHitIdListed(id), id >= 104) << id;
}

TEST(CharacterHitQueries, targetGroupsAndBaseAnswers) {
    const struct {
        u8 mGroup;
        u16 mId;
        s8 mTargetGroup;
    } kCases[] = {{1, 0, 1},    {2, 5, 2},    {3, 0x12, 2}, {3, 0x20, 2}, {3, 0x21, 2},
                  {3, 0x30, 2}, {3, 0x31, 6}, {3, 0x11, 3}, {4, 0x31, 4}};
    for (const auto& c : kCases) {
        uCharacter character;
        character.mGroup = c.mGroup;
        character.mId = c.mId;
        EXPECT_EQ(character.getTargetGroup(), c.mTargetGroup) << int(c.mGroup) << " " << c.mId;
    }
    uCharacter character;
    EXPECT_EQ(character.getHitFlagWord(), 0u);
    EXPECT_FALSE(character.isPriorityNode(0));
    EXPECT_FALSE(character.prefersPriorityNodes());
}
