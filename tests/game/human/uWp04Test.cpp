/*
 * Fires a rocket launcher and a hand cannon and checks the projectiles on the shot line along with
 * the weapon's own state afterwards. The shot goes through mShotReq and update() where the
 * magazine and the shown part matter, and straight through fire() where the projectile does.
 * Rockets of earlier cases may still be on the line, so the looped test compares against a count
 * taken before its shots.
 */
#include "uWp04.h"
#include "WeaponTestSupport.h"
#include "uShellModel.h"
#include "uShellModelB2.h"
#include "uShellModelB3.h"
#include "uWp0E.h"

using RocketTest = WeaponTest;

TEST_F(RocketTest, theLoadedRocketShowsOnlyWhileTheMagazineHoldsIt) {
    auto* launcher = held<uWp04>(0x04040000);
    ASSERT_EQ(launcher->mBulletNum, 1);
    launcher->update();
    EXPECT_TRUE(launcher->isPartsDisp(uWp04::kRocketPart));
    launcher->mShotReq = 1;
    launcher->update();
    EXPECT_EQ(launcher->mBulletNum, 0);
    EXPECT_FALSE(launcher->isPartsDisp(uWp04::kRocketPart)) << "gone in the shot's frame";
    launcher->reload();
    launcher->update();
    EXPECT_EQ(launcher->mBulletNum, 1);
    EXPECT_TRUE(launcher->isPartsDisp(uWp04::kRocketPart));
}

TEST_F(RocketTest, aRocketTakesTheSelectorOfThePlayAndTwoNetworkIds) {
    const struct {
        const char* mName;
        bool mIsOnline;
        u8 mControl;
        u8 mType;
    } cases[] = {{"offline", false, 1, 0}, {"online", true, 1, 1}, {"an enemy", false, 3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        setOnline(c.mIsOnline);
        auto* launcher = held<uWp04>(0x04040000, c.mControl);
        const size_t before = unitsOf<uShellModelB3>(uWeapon::kShotLine).size();
        launcher->fire();
        // Two direct shots come out although the magazine holds one, and the pair shows the id
        // step: if the first rocket has id n, the next has n + 2.
        launcher->fire();
        const auto rockets = unitsOf<uShellModelB3>(uWeapon::kShotLine);
        ASSERT_EQ(rockets.size(), before + 2);
        const uShellModelB3& rocket = *rockets[before];
        EXPECT_EQ(rocket.mShellType, c.mType);
        EXPECT_EQ(rocket.mControlStatus, c.mControl);
        EXPECT_TRUE(rocket.mStatus & uCharacter::StatusControlled);
        EXPECT_EQ(rocket.mpHitParent, mpHolder);
        EXPECT_EQ(rockets[before + 1]->mNetUniqueId, rocket.mNetUniqueId + 2)
            << "the blast takes the second id";
        mpHolder->mpWp[0] = nullptr;
        launcher->kill();
    }
}

TEST_F(RocketTest, aHandCannonBallFliesAtHalfScaleWithoutANetworkId) {
    auto* cannon = held<uWp0E>(0x040E0000);
    // Set by hand so that the return to 0 at the end can only come from fire().
    cannon->mReloadRno = 3;
    cannon->fire();
    const auto balls = unitsOf<uShellModelB2>(uWeapon::kShotLine);
    ASSERT_EQ(balls.size(), 1u);
    const uShellModelB2& ball = *balls[0];
    EXPECT_EQ(ball.mShellType, uWp0E::kBallType);
    EXPECT_EQ(ball.mNetUniqueId, 0u);
    EXPECT_EQ(ball.getScale(), ZeVector3(0.5f, 0.5f, 0.5f));
    EXPECT_FALSE(ball.isPartsDisp(1));
    EXPECT_EQ(ball.mpHitParent, mpHolder);
    EXPECT_EQ(cannon->mReloadRno, 0);
}

TEST_F(RocketTest, aHandCannonWhoseModelLacksItsMuzzleJointStillFires) {
    // Joint numbers 5 and 6 lead to array entries 0 and 1 and the other numbers to no joint, so
    // number 0 is missing although entry 0 exists. Static storage keeps the table alive past the
    // end of the test body.
    static const auto kNoJointZero = [] {
        std::array<u8, 256> map;
        map.fill(0xFF);
        map[5] = 0;
        map[6] = 1;
        return map;
    }();
    auto* cannon = held<uWp0E>(0x040E0000);
    giveModelJoints(*cannon, 2);
    setModelJointMap(*cannon, kNoJointZero.data());
    cannon->mMuzzleJntNo = 0;  // as its init sets it
    ASSERT_EQ(cannon->getJoint(0), nullptr);
    cannon->mReloadRno = 3;
    cannon->fire();
    EXPECT_EQ(unitsOf<uShellModelB2>(uWeapon::kShotLine).size(), 1u);
    EXPECT_EQ(cannon->mReloadRno, 0);
}
