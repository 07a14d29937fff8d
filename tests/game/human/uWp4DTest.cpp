/*
 * Drives two arm weapons, class codes 0x044D0000 and 0x044E0000, through their update calls and
 * checks muzzle joint, motion, missiles and sound number afterwards. arm() puts the weapon on a
 * mech holder in slot 0 or 1, shoot() turns one update into one shot, and drop() ends a loop pass
 * before the next weapon is armed. The online test does without a holder, because it looks only at
 * the parameter record a weapon has after creation.
 */
#include "uWp4D.h"
#include "WeaponTestSupport.h"
#include "uShellModelBA.h"
#include "uWp4E.h"

class ArmWeaponTest : public WeaponTest {
protected:
    /// A weapon of `code` in slot 0 (main hand) or 1 of a mech of `model`.
    template <class T>
    T* arm(u32 code, bool main, u8 model = 0x01, u8 control = uCharacter::ControlPlayer) {
        // Group and model are written before held() runs, so what the weapon reads from its holder
        // on being equipped already belongs to a mech of this model. holder() comes first because
        // the next line uses mpHolder.
        holder()->mGroup = uCharacter::GroupMech;
        mpHolder->mId = model;
        T* weapon = held<T>(code, control, main ? 0 : 1);
        return weapon;
    }
    static void shoot(uWeapon* weapon) {
        // The interval is cleared before the request, so back-to-back calls each give a shot
        // instead of waiting for the last one to run out.
        weapon->mShootInterval = 0.0f;
        weapon->mShotReq = 1;
        weapon->update();
    }
};

TEST_F(ArmWeaponTest, theLaserRifleFiresItsThreeBarrelsInTurnAndStartsAgainAtTheFirst) {
    for (const bool main : {true, false}) {
        SCOPED_TRACE(main ? "main hand" : "other hand");
        auto* rifle = arm<uWp4D>(0x044D0000, main);
        EXPECT_EQ(rifle->mMuzzleJntNo, main ? 8 : 11) << "equipped";
        const s16 first = main ? 8 : 11;
        // In the main hand the four shots use joints 8, 9, 10 and 8, in the other hand 11, 12, 13
        // and 11. The motion number is the barrel's index plus one.
        const u32 motions[] = {1, 2, 3, 1};
        const s16 muzzles[] = {s16(first), s16(first + 1), s16(first + 2), s16(first)};
        for (u32 shot = 0; shot < 4; ++shot) {
            shoot(rifle);
            EXPECT_EQ(rifle->getMotion(0).getMotionNo(), motions[shot]) << "shot " << shot;
            EXPECT_EQ(rifle->mMuzzleJntNo, muzzles[shot]) << "shot " << shot;
        }
        // The barrel number already points at the next barrel: four shots over three barrels leave
        // 4 mod 3 = 1.
        EXPECT_EQ(rifle->mBarrelNo, 1);
        drop(rifle);
    }
}

TEST_F(ArmWeaponTest, theLauncherCyclesItsFourTubesAndFiresOneMissileAShot) {
    for (const bool main : {true, false}) {
        SCOPED_TRACE(main ? "main hand" : "other hand");
        auto* launcher = arm<uWp4E>(0x044E0000, main);
        // The joint set on equip is not that of the first tube. In the main hand it starts as 2,
        // and the first shot changes it to 4.
        EXPECT_EQ(launcher->mMuzzleJntNo, main ? 2 : 3) << "equipped";
        const s16 mainTubes[] = {4, 2, 5, 3, 4};
        const s16 otherTubes[] = {6, 8, 7, 9, 6};
        // Missiles of the main-hand pass may still be on the shot line, so each pass counts from
        // here instead of from zero.
        const size_t before = unitsOf<uShellModelBA>(uWeapon::kShotLine).size();
        for (u32 shot = 0; shot < 5; ++shot) {
            shoot(launcher);
            EXPECT_EQ(launcher->mMuzzleJntNo, main ? mainTubes[shot] : otherTubes[shot]) << "shot " << shot;
        }
        const auto missiles = unitsOf<uShellModelBA>(uWeapon::kShotLine);
        ASSERT_EQ(missiles.size(), before + 5);
        EXPECT_EQ(missiles.back()->mpHitParent, mpHolder);
        EXPECT_EQ(missiles.back()->mShellType, 7);
        drop(launcher);
    }
}

TEST_F(ArmWeaponTest, theLauncherFiresWhenItsModelLacksTheLaunchJointOrTheTubesMuzzleJoint) {
    const struct {
        const char* mName;
        u32 mMissing;  // a joint number below the model's joint count that maps to no joint
    } cases[] = {
        {"no launch joint", 20},
        {"no muzzle joint of the first tube", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        static u8 map[256];
        // The table is static and keeps its content between passes, so it is filled with the
        // identity again. Otherwise the hole at 20 would still be there when the case for joint 4
        // runs.
        for (u32 i = 0; i < 256; ++i)
            map[i] = u8(i);
        map[c.mMissing] = uModel::kNoJoint;
        auto* launcher = arm<uWp4E>(0x044E0000, true);
        giveModelJoints(*launcher, kTestWeaponJointNum);
        setModelJointMap(*launcher, map);
        ASSERT_EQ(launcher->getJoint(c.mMissing), nullptr);
        const size_t before = unitsOf<uShellModelBA>(uWeapon::kShotLine).size();
        shoot(launcher);
        // A missing joint must not cost the shot: one missile still appears, and the tube number
        // steps from 0 to 1.
        EXPECT_EQ(unitsOf<uShellModelBA>(uWeapon::kShotLine).size(), before + 1);
        EXPECT_EQ(launcher->mTubeNo, 1);
        drop(launcher);
    }
}

TEST_F(ArmWeaponTest, theLauncherSoundsByHandOnlyForALocalHolder) {
    const struct {
        u8 mControl;
        bool mIsMain;
        bool mIsPuppet;
        s32 mSound;
    } cases[] = {
        {uCharacter::ControlPlayer, true, false, 0},
        {uCharacter::ControlPlayer, false, false, 1},
        {uCharacter::ControlEnemy, true, false, 16},
        {uCharacter::ControlPlayer, false, true, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "control " << u32(c.mControl) << " puppet " << c.mIsPuppet);
        auto* launcher = arm<uWp4E>(0x044E0000, c.mIsMain, 0x01, c.mControl);
        // The flag is set after arming, so the sound choice has to follow the holder's state at
        // the time of the call.
        if (c.mIsPuppet)
            mpHolder->mUCharFlag0 |= uCharacter::Flag0Puppet;
        EXPECT_EQ(launcher->getShotSeNo(), c.mSound);
        mpHolder->mUCharFlag0 &= ~uCharacter::Flag0Puppet;
        drop(launcher);
    }
}

TEST_F(ArmWeaponTest, onlineBothTakeTheirOnlineRecord) {
    // The mode is set before creation because the record is picked then. Both weapons take entry 1
    // of their own kParam.
    setOnline(true);
    auto* rifle = zeCast<uWeapon>(uCharacter::createByClassId(0x044D0000));
    auto* launcher = zeCast<uWeapon>(uCharacter::createByClassId(0x044E0000));
    ASSERT_NE(rifle, nullptr);
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(rifle->mpParam, &uWp4D::kParam[1]);
    EXPECT_EQ(launcher->mpParam, &uWp4E::kParam[1]);
    EXPECT_EQ(launcher->getRange(), 20000.0f);
    delete rifle;
    delete launcher;
    setOnline(false);
    // A launcher created after the switch back has the shorter range, 15000 instead of 20000.
    launcher = zeCast<uWeapon>(uCharacter::createByClassId(0x044E0000));
    EXPECT_EQ(launcher->getRange(), 15000.0f);
    delete launcher;
}
