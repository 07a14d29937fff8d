/*
 * Starts a burner's flame with one shot and counts frames until it ends, then checks the flame
 * time, the step and the effect flags. The shot leads to StepSustain, the end of the flame to
 * StepSustainEnd and the update after that to StepIdle, while cancelCharge() goes to idle
 * directly. Energy and the trigger bit keep the flame alive for the local player, but a puppet's
 * flame runs without them.
 */
#include "uWp0F.h"
#include "WeaponTestSupport.h"
#include "uOm8201.h"
#include "uShellEffect00.h"

class BurnerTest : public WeaponTest {
protected:
    /// A burner in the player's fighter's hands after one shot; the trigger bit held.
    uWp0F* burning(bool puppet, f32 energy) {
        auto* burner = held<uWp0F>(0x040F0000);
        mpHolder->mEnergyMax = 10000.0f;
        mpHolder->mEnergy = energy;
        mpHolder->mStatus |= uWp0F::kTriggerStatus;
        if (puppet)
            mpHolder->mUCharFlag0 |= uCharacter::Flag0Puppet;
        burner->mShotReq = 1;
        burner->update();
        return burner;
    }
    /// Frames until the flame ends (step 7), at most 100.
    static u32 framesToEnd(uWp0F* burner) {
        // Frame 1 is the one after the shot; a result of 0 means the flame was still burning after
        // 100.
        for (u32 frameNo = 1; frameNo <= 100; ++frameNo) {
            burner->update();
            if (burner->mRno3 == uWeapon::StepSustainEnd)
                return frameNo;
        }
        return 0;
    }
};

TEST_F(BurnerTest, theFlameLastsByTheHoldersKindEnergyAndTrigger) {
    const struct {
        const char* mName;
        bool mIsPuppet;
        f32 mEnergy;
        bool mIsTriggerHeld;
        f32 mFlameTime;  // when it ends
    } cases[] = {
        {"the local player", false, 5000.0f, true, 20.0f},
        {"no energy", false, 0.0f, true, 1.0f},
        {"the trigger dropped", false, 5000.0f, false, 1.0f},
        {"a remote puppet without energy or trigger", true, 0.0f, false, 30.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        uWp0F* burner = burning(c.mIsPuppet, c.mEnergy);
        EXPECT_EQ(burner->mRno3, uWeapon::StepSustain) << "the shot starts the flame";
        // The shot has already been made, so this lets go of the trigger while the flame is
        // burning.
        if (!c.mIsTriggerHeld)
            mpHolder->mStatus &= ~uWp0F::kTriggerStatus;
        EXPECT_NE(framesToEnd(burner), 0u);
        EXPECT_EQ(burner->mFlameTime, c.mFlameTime);
        burner->update();
        EXPECT_EQ(burner->mRno3, uWeapon::StepIdle);
        EXPECT_EQ(burner->mSynchroFlag, 0u) << "the flame effect goes";
        // burning() only sets the puppet flag, so it is taken off here before the next case.
        mpHolder->mUCharFlag0 &= ~uCharacter::Flag0Puppet;
        mpHolder->mpWp[0] = nullptr;
        burner->kill();
    }
}

TEST_F(BurnerTest, eachShotRefreshesTheFlameAndEjectsNothing) {
    uWp0F* burner = burning(false, 5000.0f);
    const u32 pieces = u32(unitsOf<uOm8201>(13).size());
    for (u32 frameNo = 0; frameNo < 15; ++frameNo)
        burner->update();
    burner->mShotReq = 1;
    burner->update();
    EXPECT_EQ(burner->mFlameTime, 1.0f) << "counted again from the shot";
    // The fifteen frames already burnt are forgotten: the second shot set the time back to 1, so
    // the end at 20 is 19 frames away.
    EXPECT_EQ(framesToEnd(burner), 19u);
    const auto flames = unitsOf<uShellEffect00>(uWeapon::kShotLine);
    ASSERT_EQ(flames.size(), 2u);
    EXPECT_EQ(flames[0]->mShellType, 27);
    EXPECT_EQ(flames[1]->mShellType, 27);
    for (u32 frameNo = 0; frameNo < 5; ++frameNo)
        burner->update();
    EXPECT_EQ(unitsOf<uOm8201>(13).size(), pieces) << "no casings";
}

TEST_F(BurnerTest, cancellingTheFlameReturnsToIdleAtOnce) {
    uWp0F* burner = burning(false, 5000.0f);
    burner->update();
    burner->update();
    EXPECT_TRUE(burner->mSynchroFlag & 2);
    // Raised by hand to show that cancelCharge() lowers it; no update() runs before the checks.
    burner->mStatus |= 1u << 11;
    burner->cancelCharge();
    EXPECT_EQ(burner->mRno3, uWeapon::StepIdle);
    EXPECT_EQ(burner->mFlameStep, 0);
    EXPECT_EQ(burner->mSynchroFlag, 0u);
    EXPECT_FALSE(burner->mStatus & (1u << 11));
}
