/*
 * Places players in slots 0 and 1, checks that each slot has its controller, then checks that
 * OmPlayer::clearAll leaves both slots' pointers null.
 */
#include "../OmPlayer.h"
#include "../OmTestRig.h"

class OmPlayerTest : public OmTestRig {};

TEST_F(OmPlayerTest, clearingThePlayersLeavesNoSlotNamingTheirGoneControllers) {
    ASSERT_NE(OmPlayer::place(0, {}), nullptr);
    ASSERT_NE(OmPlayer::place(1, {100.0f, 0.0f, 0.0f}), nullptr);
    for (s32 slot : {0, 1})
        ASSERT_NE(cPlayer::getSlot(slot)->mpCtrlPl, nullptr) << slot;
    OmPlayer::clearAll();
    for (s32 slot : {0, 1})
        EXPECT_EQ(cPlayer::getSlot(slot)->mpCtrlPl, nullptr) << slot;
}
