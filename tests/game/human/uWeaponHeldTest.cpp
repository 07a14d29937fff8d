/*
 * Steps a gun on a fighter's hands through its per-frame update and checks what each frame leaves
 * in the routine bytes, the counters and the flags. Many tests equip the gun, run one frame so
 * that the equip step settles into idle, then set a request field such as mShotReq or mReloadReq
 * and step again to see it taken. The gun notes the hooks it runs in mHooks, so order and
 * repetition show up as a plain string. Game mode, online switch and system flags are shared state
 * that the tests set by hand before the frame that reads them.
 */
#include "WeaponTestSupport.h"
#include "cHitTree.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sVelderMain.h"

namespace {

// Kept at namespace scope because the fighters store it in a pointer and read it after the equip
// helper has returned.
const u8 kWeaponHeldJointTable[16] = {3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 10, 0};

}  // namespace

class WeaponHeldTest : public WeaponTest {
protected:
    /// The player's fighter holding a new gun in slot 0, before its first frame.
    TestGun* equip(u8 id = 0x20) {
        // The fighter is made on the first call and kept, so a test that calls equip() in a loop
        // puts each new gun on the same holder.
        if (!mpHolder) {
            mpHolder = makePlayer(0);
            mpHolder->mpWepJointTable = kWeaponHeldJointTable;
        }
        TestGun* weapon = gun(id);
        mpHolder->equipWeapon(weapon, 0);
        return weapon;
    }
    /// One weapon frame.
    static void step(TestGun* weapon) { weapon->update(); }

    // Null until the first equip(); googletest builds a new fixture for every test, so no holder
    // carries over.
    TestFighter* mpHolder = nullptr;
};

TEST_F(WeaponHeldTest, equippingRunsTheEquipStepOnceThenIdles) {
    TestGun* weapon = equip();
    // The first update runs the equip step and already ends in idle. The second must add no hook,
    // which is why mHooks is compared after it and still holds a single "equip ".
    step(weapon);
    EXPECT_EQ(weapon->mRno2, uWeapon::ActionHeld);
    EXPECT_EQ(weapon->mRno3, uWeapon::StepIdle);
    EXPECT_EQ(weapon->mpHolder, mpHolder);
    EXPECT_TRUE(weapon->mIsChange);
    step(weapon);
    EXPECT_EQ(weapon->mHooks, "equip ");
}

TEST_F(WeaponHeldTest, aHeldWeaponIsDrawnOnlyWhileItsHolderHasBothDrawBits) {
    const struct {
        bool mIsTrans;
        bool mIsDrawEnable;
        bool mIsShown;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "draw flag " << c.mIsTrans << ", draw-enable " << c.mIsDrawEnable);
        TestGun* weapon = equip();
        step(weapon);
        // The weapon takes over the holder's bits in its own update, so the change shows only
        // after the next step.
        mpHolder->setTrans(c.mIsTrans);
        mpHolder->setDrawEnable(c.mIsDrawEnable);
        step(weapon);
        EXPECT_EQ((weapon->getAttr() & cUnit::AttrTrans) != 0, c.mIsShown) << "the weapon's draw flag";
        // Hiding goes through the draw flag alone; the weapon's own draw-enable stays on in all
        // three cases.
        EXPECT_TRUE(weapon->isDrawEnable());
        // Besides checking that the weapon comes back, this leaves the shared holder visible for
        // the next case.
        mpHolder->setTrans(true);
        mpHolder->setDrawEnable(true);
        step(weapon);
        EXPECT_TRUE(weapon->getAttr() & cUnit::AttrTrans) << "shown again with its holder";
    }
}

TEST_F(WeaponHeldTest, aShotFiresOnceAndIsRecordedOnTheHolder) {
    TestGun* weapon = equip();
    step(weapon);
    weapon->mAimPos = ZeVector3(1.0f, 2.0f, 3.0f);
    mpHolder->mShootTargetPos = ZeVector3(0.0f, 0.0f, 500.0f);
    weapon->mShotReq = 1;
    // Drops the "equip " of the first frame, so that the string holds just what the shot adds.
    weapon->mHooks.clear();
    step(weapon);
    EXPECT_EQ(weapon->mHooks, "fire muzzle ") << "the shot and its first muzzle tick";
    EXPECT_EQ(weapon->mShotReq, 0);
    // One round leaves both counters: the magazine goes from 10 to 9 and the total from 30 to 29.
    EXPECT_EQ(weapon->mBulletNum, 9);
    EXPECT_EQ(weapon->mBulletMax, 29);
    // The sum is 0 after the equip, plus the record's interval of 4, plus one frame, so 5.
    // setParamTable() puts 4 into the field, and without the clearing the result would be 9.
    EXPECT_EQ(weapon->mShootInterval, 0.0f + 4.0f + 1.0f) << "the equip clears the interval";
    EXPECT_EQ(mpHolder->mShotReq2 & 1, 1);
    EXPECT_EQ(mpHolder->mShootFirePos[0].z, 3.0f);
    // The z of 500 is the target position as it was set; taking the muzzle's z of 3 away from it
    // would give 497.
    EXPECT_EQ(mpHolder->mShootTargetDir.z, 500.0f);
    // The request was cleared in the shot's own frame, so another update must leave the string
    // unchanged.
    step(weapon);
    EXPECT_EQ(weapon->mHooks, "fire muzzle ") << "no second shot";
}

TEST_F(WeaponHeldTest, muzzleTicksRunOnePerPeriod) {
    TestGun* weapon = equip();
    weapon->mMuzzleTicks = 3;
    step(weapon);
    weapon->mShotReq = 1;
    weapon->mHooks.clear();
    // The shot frame is frame 1 and carries the first tick. With a period of 2 the third tick
    // falls on frame 5, so five frames are just enough to see all three.
    for (int frame = 0; frame < 5; ++frame)
        step(weapon);
    EXPECT_EQ(weapon->mHooks, "fire muzzle muzzle muzzle ") << "frames 1, 3 and 5 at a period of 2";
}

TEST_F(WeaponHeldTest, theBulletExemptionsKeepTheMagazine) {
    const struct {
        const char* mName;
        u8 mDifficulty;
        u32 mSystemFlag;
        s32 mGameMode;
        bool mIsTaken;
    } cases[] = {
        {"normal play", 1, 0, 0, true},
        {"easy without the flag", 0, 0, 0, true},
        {"easy with the no-bullets flag", 0, 0x200, 0, false},
        {"the flag alone", 2, 0x200, 0, true},
        {"addictive mode", 1, 0, 4, false},
    };
    for (const auto& c : cases) {
        mpMain->game().mSingleWork.mDifficulty = c.mDifficulty;
        mpMain->mSystemFlag = c.mSystemFlag;
        sAreaManager::getInstance()->mGameMode = c.mGameMode;
        TestGun* weapon = equip();
        // In mode 4 the selection takes the addictive record, so it is made equal to record 0 and
        // the gun starts with the same numbers in every row. The table is then set again to choose
        // with the new contents.
        weapon->mTable[cWeaponParam::RecordAddictive] = weapon->mTable[0];
        weapon->setParamTable(weapon->mTable);
        step(weapon);
        // Read after the equip frame, so that the difference is the shot's alone.
        const s16 before = weapon->mBulletNum;
        weapon->mShotReq = 1;
        step(weapon);
        EXPECT_EQ(weapon->mBulletNum, c.mIsTaken ? before - 1 : before) << c.mName;
        weapon->kill();
        // Empties the slot by hand so that it no longer points at the killed gun when the next
        // case equips.
        mpHolder->mpWp[0] = nullptr;
    }
    mpMain->mSystemFlag = 0;
    mpMain->game().mSingleWork.mDifficulty = 1;
}

TEST_F(WeaponHeldTest, onlineTheHandGunKeepsItsRoundsWhereTheLocalPlayerIsOfTheFoxTeam) {
    const struct {
        const char* mName;
        s32 mRule;
        s32 mLocalTeam;
        bool mIsTaken;
    } cases[] = {
        {"the local player is a fox under rule 3", 3, 0, false},
        {"the local player is of the other team", 3, 1, true},
        {"another rule", 0, 0, true},
    };
    makePlayer(0);
    // The shooter is a fighter of its own, while the personal rule below is set for index 0. The
    // exemption therefore follows the local player's team and not who fires.
    TestFighter* shooter = running();
    sNetRuleMediator* rule = sNetRuleMediator::spInstance;
    ASSERT_NE(rule, nullptr);
    setOnline(true);
    for (const auto& c : cases) {
        rule->mSessionRule.gameRule = c.mRule;
        // With the fox team fixed at 0, a teamKind of 0 makes the local player a fox and 1 puts
        // him on the other side.
        rule->mSessionRule.foxTeam = 0;
        cPersonalRule personal;
        personal.teamKind = c.mLocalTeam;
        rule->setPersonalRule(personal, 0);
        TestGun* weapon = gun(0x0C);
        shooter->equipWeapon(weapon, 0);
        step(weapon);
        const s16 before = weapon->mBulletNum;
        weapon->mShotReq = 1;
        step(weapon);
        EXPECT_EQ(weapon->mBulletNum, c.mIsTaken ? before - 1 : before) << c.mName;
        weapon->kill();
        shooter->mpWp[0] = nullptr;
    }
    setOnline(false);
    rule->mSessionRule.gameRule = 0;
    rule->setPersonalRule(cPersonalRule{}, 0);
}

TEST_F(WeaponHeldTest, anUnmannedLargeWeaponTakesNoHitsWhileItsHolderIsInModeTen) {
    const struct {
        const char* mName;
        u8 mId;
        bool mIsLarge;
        u8 mControl;
        u8 mHolderMode;
        bool mIsOff;
    } cases[] = {
        {"large, unmanned, mode 10", 0x20, true, uCharacter::ControlNone, 10, true},
        {"another mode", 0x20, true, uCharacter::ControlNone, 0, false},
        {"a manned holder", 0x20, true, uCharacter::ControlEnemy, 10, false},
        {"a small weapon", 0x20, false, uCharacter::ControlNone, 10, false},
        {"the claw", 0x4F, true, uCharacter::ControlNone, 10, false},
    };
    for (const auto& c : cases) {
        TestFighter* holder = running();
        holder->mpWepJointTable = kWeaponHeldJointTable;
        holder->setControlStatus(c.mControl);
        TestGun* weapon = gun(c.mId);
        if (c.mIsLarge) {
            // Every record gets the large status, because a holder under enemy control selects a
            // different record than an unmanned one. Setting the table again makes the selection
            // run on the changed records.
            for (cWeaponParam& record : weapon->mTable)
                record.Status |= cWeaponParam::StatusLarge;
            weapon->setParamTable(weapon->mTable);
        }
        ASSERT_TRUE(weapon->mHit.init(weapon, 3, false));
        // The parts start switched on, so a part found off was switched off by the held routine.
        for (u32 n = 0; n < 3; ++n)
            weapon->mHit.addNode(cHitTree::Node::TypeDamage, cHitTree::Node::ShapeSphere)->mEntry = true;
        holder->equipWeapon(weapon, 0);
        // Builds the idle state by hand, with the applied owner kind and hand type already equal
        // to the current ones, since updateHeld() is called here without an equip frame before it.
        weapon->mRno3 = uWeapon::StepIdle;
        weapon->mAppliedOwnerKind = weapon->mOwnerKind;
        weapon->mAppliedHandType = weapon->mHandType;
        weapon->setControlStatus(c.mControl);
        holder->mRno1 = c.mHolderMode;
        weapon->updateHeld();
        for (u32 n = 0; n < 3; ++n)
            EXPECT_EQ(weapon->mHit.getNode(n)->mEntry, !c.mIsOff) << c.mName << ", part " << n;
        weapon->kill();
        holder->kill();
    }
}

TEST_F(WeaponHeldTest, anEnemyShotTakesMagazineRoundsButNotTheTotal) {
    TestGun* weapon = equip();
    mpHolder->setControlStatus(uCharacter::ControlEnemy);
    step(weapon);
    step(weapon);
    // Guards the premise of the test: had the status not reached the weapon, this would be an
    // ordinary shot that lowers the total as well.
    ASSERT_EQ(weapon->mControlStatus, uCharacter::ControlEnemy) << "copied from the holder";
    const s16 total = weapon->mBulletMax;
    weapon->mShotReq = 1;
    step(weapon);
    EXPECT_EQ(weapon->mBulletNum, 9);
    EXPECT_EQ(weapon->mBulletMax, total);
}

TEST_F(WeaponHeldTest, aTimedReloadRunsItsStepsForTheReloadTime) {
    TestGun* weapon = equip();
    step(weapon);
    weapon->mHooks.clear();
    weapon->mReloadReq = 1;
    step(weapon);
    EXPECT_EQ(weapon->mRno3, uWeapon::StepReload) << "started from the idle step";
    EXPECT_EQ(weapon->mHooks, "reload motion2 ");
    EXPECT_EQ(weapon->mReloadTimer, 3.0f);
    u32 frames = 0;
    // The limit of 10 frames turns a reload that never ends into a failed count instead of an
    // endless loop.
    while (weapon->mRno3 != uWeapon::StepIdle && frames < 10) {
        step(weapon);
        ++frames;
    }
    EXPECT_EQ(frames, 4u) << "three frames of reload, then the end step";
    EXPECT_EQ(weapon->mReloadTimer, 0.0f);

    // The gun reads its record in place, so the edit counts at once without another
    // setParamTable().
    weapon->mTable[0].Status = 0;  // no timed reload: the request is dropped
    weapon->mReloadReq = 1;
    step(weapon);
    EXPECT_EQ(weapon->mRno3, uWeapon::StepIdle);
    EXPECT_EQ(weapon->mReloadReq, 0);
}

TEST_F(WeaponHeldTest, withoutAHolderTheHeldRoutineEndsOffline) {
    TestGun* weapon = gun();
    weapon->requestActionForce(0, uWeapon::ActionHeld);
    step(weapon);
    EXPECT_EQ(weapon->mRno0, uCharacter::RoutineDie);
    weapon->consumeChargeEnergy(nullptr);  // nothing to take from
}

TEST_F(WeaponHeldTest, anUnheldWeaponEndsOnlineOnlyWhileTheMatchIsInPlay) {
    const struct {
        // Offline the play flag does not matter. Online a gun without a holder waits as long as
        // the match is not in play, and ends once it is.
        bool mIsOnline;
        u8 mIsInNetPlay;
        bool mIsEnded;
    } cases[] = {{false, 0, true}, {true, 0, false}, {true, 1, true}};
    for (const auto& c : cases) {
        setOnline(c.mIsOnline);
        sNetwork::spInstance->mIsInNetPlay = c.mIsInNetPlay;
        TestGun* weapon = gun();
        // Starts from the running routine, so that RoutineDie can only be the result of this step.
        weapon->mRno0 = uCharacter::RoutineUpdate;
        weapon->requestActionForce(0, uWeapon::ActionHeld);
        step(weapon);
        EXPECT_EQ(weapon->mRno0 == uCharacter::RoutineDie, c.mIsEnded)
            << "online " << c.mIsOnline << ", in play " << int(c.mIsInNetPlay);
        weapon->kill();
    }
    sNetwork::spInstance->mIsInNetPlay = 0;
}

TEST_F(WeaponHeldTest, equippingMarksTheAreaFlagAndDroppingClearsIt) {
    TestGun* weapon = equip();
    // 0x21 with 0x0C added gives 0x2D. The drop takes out those two bits and nothing else, which
    // leads back to 0x21.
    weapon->mAreaFlag = 0x21;
    step(weapon);
    EXPECT_EQ(weapon->mAreaFlag, 0x2D) << "bits 2 and 3 join the others";
    weapon->onDrop();
    EXPECT_EQ(weapon->mAreaFlag, 0x21);
}

TEST_F(WeaponHeldTest, aReloadPlayingTheReloadMotionWaitsForItsEnd) {
    TestGun* weapon = equip();
    step(weapon);
    weapon->mReloadReq = 1;
    step(weapon);
    uModel::Motion& layer = weapon->getMotion(0);
    // The motion is written into the layer after the reload has begun, to stand for a reload
    // motion that is still playing.
    layer.mMotionNo = uWeapon::kReloadMotion;
    layer.mState = 0;
    // Six frames are more than the reload time of 3, so past that point only the motion can hold
    // the step.
    for (int frame = 0; frame < 6; ++frame)
        step(weapon);
    EXPECT_EQ(weapon->mRno3, uWeapon::StepReload) << "the time is out but the motion still plays";
    layer.mState = uModel::Motion::StateEndNear;
    step(weapon);
    EXPECT_EQ(weapon->mRno3, uWeapon::StepReloadEnd);
    EXPECT_EQ(weapon->mReloadTimer, 0.0f);
}

TEST_F(WeaponHeldTest, aDieRequestPutsTheWeaponIntoItsDeathMode) {
    TestGun* weapon = equip();
    step(weapon);
    weapon->mIsDieReq = true;
    step(weapon);
    // The frame files the death request and this call makes it current, so the mode is seen before
    // another frame works on it.
    weapon->applyActionRequest();
    EXPECT_EQ(weapon->mRno1, uCharacter::ModeDie);
}
