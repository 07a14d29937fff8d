/*
 * Holds an energy weapon in a test fighter's hands, drives it with update() or fires it directly,
 * and checks the bolts on the shot line, the energy taken and the step the weapon ends in.
 * chargedShot() plays a whole charge and release, while bolts() hands out only the units added
 * since its last call. A case in a loop must therefore collect its bolts before the next one
 * fires, even when it expects none. The loops also empty the holder's slot 0 and kill the weapon
 * before another is held.
 */
#include "uWp03.h"
#include "WeaponTestSupport.h"
#include "uShellEffect04.h"
#include "uWp06.h"

class EnergyGunTest : public WeaponTest {
protected:
    /// An energy gun charged for `frames` frames after its charge start, then released.
    uWp03* chargedShot(u32 frames, u8 control = uCharacter::ControlPlayer) {
        auto* gun = held<uWp03>(0x04030000, control);
        // A full gauge of 1000 lets a test read a shot's cost as the difference from it.
        mpHolder->mEnergy = mpHolder->mEnergyMax = 1000.0f;
        gun->mShotReadyReq = true;
        gun->update();  // the charge start
        for (u32 i = 0; i < frames; ++i)
            gun->update();
        // The request is dropped and the shot asked for ahead of one update(), so the release and
        // the shot fall in the same frame.
        gun->mShotReadyReq = false;
        gun->mShotReq = 1;
        gun->update();
        return gun;
    }
    /// The bolts shot since the last call.
    std::vector<uShellEffect04*> bolts() {
        auto shots = unitsOf<uShellEffect04>(uWeapon::kShotLine);
        // Counts on the older bolts still being on the line, ahead of the new ones: mSeen is how
        // many to skip.
        shots.erase(shots.begin(), shots.begin() + long(mSeen));
        mSeen += shots.size();
        return shots;
    }

    size_t mSeen = 0;
};

// A release after 58 frames reads 59 and gives the weak bolt; 59 frames read 60, which is level 2.
// Offline that leaves 1000 - 12.1 = 987.9 of energy, online 1000 - 250.25 = 749.75.
TEST_F(EnergyGunTest, theChargeTimeChoosesTheWeakOrTheStrongBoltAndItsCost) {
    const struct {
        u32 mFrames;  // the charge timer reads 1 + frames at the release
        bool mIsOnline;
        u8 mType;
        f32 mCost;  // the shot's, and at level 2 one frame of holding the charge
    } cases[] = {{58, false, 0, 2.0f}, {59, false, 3, 12.1f}, {58, true, 1, 20.0f}, {59, true, 4, 250.25f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mFrames);
        setOnline(c.mIsOnline);
        uWp03* gun = chargedShot(c.mFrames);
        const auto shots = bolts();
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0]->mShellType, c.mType);
        EXPECT_TRUE(shots[0]->mModeFlag & uEffectEdit::ModeNoFog);
        EXPECT_EQ(shots[0]->mControlStatus, uCharacter::ControlPlayer);
        EXPECT_NEAR(mpHolder->mEnergy, 1000.0f - c.mCost, 1e-3f);
        EXPECT_EQ(gun->mChargeSeStep, 0) << "the charge sounds stop at the shot";
        mpHolder->mpWp[0] = nullptr;
        gun->kill();
    }
}

TEST_F(EnergyGunTest, theFullChargeIsReachedOnceAndTheTimerStopsAboveNinety) {
    auto* gun = held<uWp03>(0x04030000);
    gun->mShotReadyReq = true;
    gun->update();
    EXPECT_EQ(gun->mChargeSeStep, 1) << "the charging sound";
    u32 fullAt = 0;
    for (u32 frameNo = 1; frameNo <= 200; ++frameNo) {
        gun->update();
        if (gun->mChargeSeStep == 2 && fullAt == 0)
            fullAt = frameNo;
        EXPECT_EQ(gun->mChargeLevel, gun->mFTimer1 < 60.0f ? 1 : 2) << frameNo;
        EXPECT_EQ(gun->mReaction, gun->mChargeLevel) << frameNo;
    }
    EXPECT_EQ(fullAt, 59u) << "the timer reads 60";
    EXPECT_EQ(gun->mChargeStep, 1);
    // Growth ends only once the timer is past 90: frame 90 takes it to 91 and the other 110 frames
    // leave it there.
    EXPECT_EQ(gun->mFTimer1, 91.0f);
    EXPECT_TRUE(gun->mSynchroFlag & 2) << "the charge effects stay";
}

TEST_F(EnergyGunTest, theShotsEndReturnsToIdleWithTheLevelKeptAndTheSlotsLocksCleared) {
    uWp03* gun = chargedShot(70);
    EXPECT_EQ(gun->mRno3, uWeapon::StepSustainEnd);
    EXPECT_EQ(gun->mLastChargeLevel, 2);
    // Planted after the shot, so the update() that ends the shot must be what clears the entry;
    // the holder is just a convenient non-null target.
    mpHolder->mpMultiLockTarget[0][1] = mpHolder;
    gun->update();
    EXPECT_EQ(gun->mRno3, uWeapon::StepIdle);
    EXPECT_EQ(gun->mChargeLevel, 0);
    EXPECT_EQ(gun->mLastChargeLevel, 2);
    EXPECT_EQ(mpHolder->mpMultiLockTarget[0][1], nullptr);
}

TEST_F(EnergyGunTest, theBoltsChaseTheHoldersLockTarget) {
    TestFighter* target = running({0.0f, 0.0f, 3000.0f});
    for (u32 code : {0x04030000u, 0x04060000u}) {
        SCOPED_TRACE(std::hex);
        auto* gun = held<uWeapon>(code);
        mpHolder->mEnergy = mpHolder->mEnergyMax = 1000.0f;
        mpHolder->mpLockTarget = target;
        mpHolder->mLockTargetJntNo = 3;
        // Fired without a charge, so the 0x04030000 gun shoots its weak offline bolt, type 0.
        gun->fire();
        const auto shots = bolts();
        ASSERT_EQ(shots.size(), 1u) << code;
        EXPECT_EQ(shots[0]->mpTarget, target) << code;
        EXPECT_EQ(shots[0]->mTargetJoint, 3) << code;
        EXPECT_EQ(shots[0]->mShellType, code == 0x04060000 ? 6 : 0) << code;
        EXPECT_NE(shots[0]->mNetUniqueId, 0u) << code;
        mpHolder->mpWp[0] = nullptr;
        gun->kill();
    }
}

TEST_F(EnergyGunTest, anEmptyHolderShootsNoBoltUnlessAnEnemyOrOfflineInTheAddictiveMode) {
    const struct {
        const char* mName;
        bool mIsOnline;
        s32 mGameMode;
        u8 mControl;
        f32 mEnergy;
        bool mIsShot;
    } cases[] = {
        {"with energy", false, 0, 1, 5.0f, true},    {"spent", false, 0, 1, 0.0f, false},
        {"spent online", true, 0, 1, 0.0f, false},   {"an enemy", false, 0, 3, 0.0f, true},
        {"addictive", false, 4, 1, 0.0f, true},      {"addictive online", true, 4, 1, 0.0f, false},
        {"an enemy online", true, 0, 3, 0.0f, true},
    };
    for (u32 code : {0x04030000u, 0x04060000u}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.mName);
            setOnline(c.mIsOnline);
            // Set in every case, so that mode 4 does not carry over into the next one.
            sAreaManager::getInstance()->mGameMode = c.mGameMode;
            auto* gun = held<uWeapon>(code, c.mControl);
            mpHolder->mEnergyMax = 100.0f;
            mpHolder->mEnergy = c.mEnergy;
            gun->fire();
            const auto shots = bolts();
            EXPECT_EQ(shots.size(), c.mIsShot ? 1u : 0u) << std::hex << code;
            mpHolder->mpWp[0] = nullptr;
            gun->kill();
        }
    }
}

TEST_F(EnergyGunTest, theEnergyGunScoresLockOnByDistanceAndAngle) {
    auto* gun = held<uWp03>(0x04030000);
    gun->initRoutine();
    // One value goes to both functions, once as a distance and once as an angle. The score changes
    // at the bound itself: a distance of 499 still scores 7 and 500 scores 5, an angle of 9 scores
    // 1 and 10 scores 0.
    const struct {
        f32 mValue;
        f32 mDistance;
        f32 mAngle;
    } cases[] = {{0.0f, 7.0f, 14.0f},   {2.9f, 7.0f, 14.0f},   {4.0f, 7.0f, 9.0f},   {6.0f, 7.0f, 4.0f},
                 {9.0f, 7.0f, 1.0f},    {10.0f, 7.0f, 0.0f},   {499.0f, 7.0f, 0.0f}, {500.0f, 5.0f, 0.0f},
                 {2999.0f, 3.0f, 0.0f}, {4999.0f, 1.0f, 0.0f}, {5000.0f, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(gun->getDistanceScore(c.mValue), c.mDistance) << c.mValue;
        EXPECT_EQ(gun->getAngleScore(c.mValue), c.mAngle) << c.mValue;
    }
}
