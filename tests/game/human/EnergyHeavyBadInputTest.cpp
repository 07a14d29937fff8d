/*
 * Drives heavy and energy weapons with charge levels, round counts, tube numbers and holder groups
 * outside their ranges, and checks that each ends on a value within its bounds. Each case names a
 * weapon id, the holder's group, an action and a check. The loop sets up the holder, makes the
 * weapon, runs both functions and then takes the weapon away, so that the one holder serves all
 * cases.
 */
#include "WeaponTestSupport.h"
#include "uWp03.h"
#include "uWp42.h"
#include "uWp44.h"
#include "uWp45.h"
#include "uWp47.h"

#include <functional>

using EnergyHeavyBadInputTest = WeaponTest;

// Values from holders, peers and data out of their ranges: nothing breaks and the weapons keep to their
// bounds.
TEST_F(EnergyHeavyBadInputTest, outOfRangeLevelsCountsAndHoldersKeepTheWeaponsInTheirBounds) {
    const struct {
        const char* mName;
        u32 mCode;
        u32 mGroup;
        std::function<void(uWeapon&)> mAct;
        std::function<bool(const uWeapon&)> mCheck;
    } cases[] = {
        {"an energy gun at charge level 7", 0x04030000, uCharacter::GroupHuman,
         [](uWeapon& w) {
             w.mChargeLevel = 7;
             w.fire();
         },
         [](const uWeapon& w) { return w.mRno3 == uWeapon::StepSustainEnd; }},
        {"a laser rifle at charge level 9", 0x04420000, uCharacter::GroupHuman,
         [](uWeapon& w) {
             w.mChargeLevel = 9;
             w.fire();
         },
         [](const uWeapon& w) { return zeCast<uWp42>(&w)->mOverHeatGage == 10.0f; }},
        {"a homing laser at charge level 9", 0x04470000, uCharacter::GroupMech,
         [](uWeapon& w) {
             w.mChargeLevel = 9;
             w.fire();
             w.mLastChargeLevel = 9;
             zeCast<uWp47>(&w)->mLockState = 2;
             w.finishSustainedShot();
             w.fireMuzzle();
         },
         [](const uWeapon& w) { return zeCast<uWp47>(&w)->mOverHeatGage == 150.0f; }},
        {"tubes past the four", 0x04470000, uCharacter::GroupHuman,
         [](uWeapon& w) {
             ZeVector3 point, direction;
             zeCast<uWp47>(&w)->getTubeLaunch(9, point, direction);
         },
         [](const uWeapon& w) { return zeCast<const uWp47>(&w)->getTubeMuzzleJoint(9) == -1; }},
        {"a shotgun with 50 rounds", 0x04440000, uCharacter::GroupHuman,
         [](uWeapon& w) {
             // Too many rounds leave the drum at frame 0, and the -3 rounds of the next case leave
             // it at 240, the other end.
             w.mBulletNum = 50;
             w.onEquip();
         },
         [](const uWeapon& w) { return zeCast<const uWp44>(&w)->getDrumFrame() == 0.0f; }},
        {"a shotgun with -3 rounds", 0x04440000, uCharacter::GroupMech,
         [](uWeapon& w) {
             w.mBulletNum = -3;
             w.onEquip();
         },
         [](const uWeapon& w) { return zeCast<const uWp44>(&w)->getDrumFrame() == 240.0f; }},
        {"a launcher with 99 rounds", 0x04450000, uCharacter::GroupHuman,
         [](uWeapon& w) {
             w.mBulletNum = 99;
             w.turnDrum(1);
         },
         [](const uWeapon& w) { return zeCast<const uWp45>(&w)->getLoaded() == 5; }},
        {"a holder of neither family", 0x04470000, 9,
         [](uWeapon& w) {
             // Group 9 is neither GroupHuman nor GroupMech, so nothing chosen by family fits this
             // holder; equipping and firing still have to end with muzzle joint 6.
             w.onEquip();
             w.mChargeLevel = 4;
             w.fire();
         },
         [](const uWeapon& w) { return w.mMuzzleJntNo == 6; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        holder()->mGroup = u8(c.mGroup);
        // Plenty of energy, so that a charged shot is not held back for want of it and the charge
        // level alone decides the outcome.
        mpHolder->mEnergy = mpHolder->mEnergyMax = 1.0e6f;
        auto* weapon = held<uWeapon>(c.mCode);
        c.mAct(*weapon);
        EXPECT_TRUE(c.mCheck(*weapon));
        EXPECT_EQ(mpHolder->mpWp[0], weapon) << "the holder keeps its weapon";
        // The slot is emptied before the kill, so that the holder does not keep a pointer to a
        // dead weapon when the next case starts.
        mpHolder->mpWp[0] = nullptr;
        weapon->kill();
    }
}
