/*
 * Checks the cannon of class code 0x04500000: the parts and joints of each hold, the stages of its
 * reload, and the shell, recoil motion and sound number of a shot. cannon() equips it on a mech,
 * then a test writes a step or a shot request into the weapon and lets update act on it. Part
 * visibility is read either as a bit mask, one bit a part, or part by part.
 */
#include "uWp50.h"
#include "WeaponTestSupport.h"
#include "sNetwork.h"
#include "uShellModel.h"
#include "uShellModelB2.h"

class CannonTest : public WeaponTest {
protected:
    /// A cannon in slot 0 (main hand) or 1 of a mech of `model`.
    uWp50* cannon(u8 model, bool main, u8 control = uCharacter::ControlPlayer) {
        holder()->mGroup = uCharacter::GroupMech;
        mpHolder->mId = model;
        auto* weapon = held<uWp50>(0x04500000, control, main ? 0 : 1);
        return weapon;
    }
};

TEST_F(CannonTest, theFullCannonMechsShowAllEightPartsOfASideAndOthersHideTheLastTwo) {
    const struct {
        u8 mModel;
        bool mIsMain;
        u32 mParts;
        s16 mMuzzle;
        u8 mMoveDir;
    } cases[] = {
        {0x04, true, 0xFF00, 16, 9}, {0x54, true, 0xFF00, 16, 9}, {0x04, false, 0x00FF, 7, 0},
        {0x54, false, 0x00FF, 7, 0}, {0x01, true, 0x3F00, 16, 9}, {0x01, false, 0x003F, 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << u32(c.mModel) << (c.mIsMain ? " main" : " other"));
        uWp50* weapon = cannon(c.mModel, c.mIsMain);
        // The main hand uses parts 8 to 15 and the other hand 0 to 7. Model 0x01 in the main hand
        // gives 0x3F00, parts 8 to 13, so 14 and 15 are hidden. Bits from 16 up are left out while
        // the cannon is held.
        EXPECT_EQ(shownParts(*weapon, 32) & 0xFFFF, c.mParts);
        EXPECT_EQ(weapon->mMuzzleJntNo, c.mMuzzle);
        EXPECT_EQ(weapon->mMoveDirJntNo, c.mMoveDir);
        weapon->onDrop();
        // A lying cannon shows the full main-hand side whatever hand or model held it. The mask is
        // not cut here, so the parts from 16 up must be hidden as well.
        EXPECT_EQ(shownParts(*weapon, 32), 0xFF00u) << "lying";
        drop(weapon);
    }
}

TEST_F(CannonTest, theReloadShowsTheNextShell22FramesAfterTheFirstMotionEndsWhateverTheFrameRate) {
    // The wait is measured in time, not in updates: delta times frames is 22 in each row, as in
    // 2.0 * 11 and 0.5 * 44.
    const struct {
        f32 mDelta;
        u32 mFrames;  // frames after the first motion's end until the shells are due
    } cases[] = {{1.0f, 22}, {2.0f, 11}, {0.5f, 44}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "delta " << c.mDelta);
        mpMain->mIsUseTurbo = false;
        mpMain->setDelta(c.mDelta);
        uWp50* weapon = cannon(0x04, true);
        weapon->mRno3 = uWeapon::StepReloadBegin;
        weapon->update();
        EXPECT_EQ(weapon->getMotion(0).getMotionNo(), 2u);
        EXPECT_TRUE(weapon->isPartsDisp(18)) << "the first shell at the start";
        EXPECT_FALSE(weapon->isPartsDisp(19));
        // The second shell must not depend on time since the reload began, so a few updates pass
        // before the motion's end is forced.
        for (u32 frame = 0; frame < 5; ++frame)
            weapon->update();
        EXPECT_FALSE(weapon->isPartsDisp(19)) << "the first motion still runs";
        weapon->getMotion(0).mState = uModel::Motion::StateEndPassed;
        weapon->update();
        u32 frames = 0;
        // Counts the updates spent in step 1. The limit of 100 ends the loop if the step never
        // moves on, and the frame check then fails.
        while (weapon->mReloadStep == 1 && frames < 100) {
            EXPECT_FALSE(weapon->isPartsDisp(19));
            weapon->update();
            ++frames;
        }
        EXPECT_EQ(frames, c.mFrames);
        // The wait is over but its result needs one more update, which shows part 19, starts
        // motion 3 and brings the step to 3.
        weapon->update();
        EXPECT_TRUE(weapon->isPartsDisp(18) && weapon->isPartsDisp(19)) << "both shells";
        EXPECT_EQ(weapon->getMotion(0).getMotionNo(), 3u) << "the second stage";
        EXPECT_EQ(weapon->mReloadStep, 3);
        drop(weapon);
    }
}

// A player's own cannon gives 17 in the main hand and 16 in the other. An enemy or a puppet gives
// 0.
TEST_F(CannonTest, aShotFiresOneShellWithRecoilAndOnlyALocalHolderHearsTheHandSound) {
    const struct {
        u8 mControl;
        bool mIsMain;
        bool mIsPuppet;
        s32 mSound;
    } cases[] = {
        {uCharacter::ControlPlayer, true, false, 17},
        {uCharacter::ControlPlayer, false, false, 16},
        {uCharacter::ControlEnemy, true, false, 0},
        {uCharacter::ControlPlayer, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "control " << u32(c.mControl) << " puppet " << c.mIsPuppet);
        uWp50* weapon = cannon(0x04, c.mIsMain, c.mControl);
        if (c.mIsPuppet)
            mpHolder->mUCharFlag0 |= uCharacter::Flag0Puppet;
        EXPECT_EQ(weapon->getShotSeNo(), c.mSound);
        const size_t before = unitsOf<uShellModelB2>(uWeapon::kShotLine).size();
        weapon->mShotReq = 1;
        weapon->update();
        const auto shells = unitsOf<uShellModelB2>(uWeapon::kShotLine);
        ASSERT_EQ(shells.size(), before + 1);
        EXPECT_FALSE(shells.back()->isPartsDisp(1));
        // The shell type depends on who controls the holder, not on the puppet flag: the last case
        // is a puppet player and still fires type 0.
        EXPECT_EQ(shells.back()->mShellType, c.mControl == uCharacter::ControlEnemy ? 2 : 0);
        EXPECT_EQ(weapon->getMotion(0).getMotionNo(), 1u) << "recoil";
        // Cleared before the next case, which would otherwise start with a puppet if the holder is
        // used again.
        mpHolder->mUCharFlag0 &= ~uCharacter::Flag0Puppet;
        drop(weapon);
    }
}
