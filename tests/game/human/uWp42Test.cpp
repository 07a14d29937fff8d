/*
 * Runs the same checks over two laser rifles of different classes: the beam chosen by the charge
 * time, the recovery after a shot, and the heat gauge with its overheat state. kRifles holds what
 * differs between them, and gaugeOf() and shotStateOf() reach the fields that each class keeps for
 * itself. Charging goes through chargeAndRelease() with real updates, while the heat tests set the
 * charge level and call fire() directly, so that no update comes between the shots.
 */
#include "uWp42.h"
#include "WeaponTestSupport.h"
#include "uShellEffect02.h"
#include "uWp46.h"

namespace {

/// The two laser rifles' shared view: their class, beam types and gauge.
struct Rifle {
    u32 mCode;
    u8 mNormalType;
    u8 mChargedType;
    f32 mChargeLimit;    // the charge timer stops growing above it
    u32 mRecoverFrames;  // from the shot to the held step
};
constexpr Rifle kRifles[] = {{0x04420000, 0, 6, 60.0f, 61}, {0x04460000, 9, 15, 90.0f, 60}};

f32& gaugeOf(uWeapon* rifle) {
    // The cast doubles as the class test, and what is not a uWp42 is taken to be a uWp46, so no
    // other weapon may be passed. Returning a reference lets a test overwrite the gauge.
    if (auto* laser = zeCast<uWp42>(rifle))
        return laser->mOverHeatGage;
    return zeCast<uWp46>(rifle)->mOverHeatGage;
}

u8 shotStateOf(const uWeapon* rifle) {
    if (const auto* laser = zeCast<uWp42>(rifle))
        return laser->mShotState;
    return zeCast<uWp46>(rifle)->mShotState;
}

}  // namespace

class LaserRifleTest : public WeaponTest {
protected:
    uWeapon* rifle(const Rifle& r) {
        auto* weapon = held<uWeapon>(r.mCode);
        // Enough energy that these tests' shots are not refused for lack of it; the refusal test
        // sets it to 0 afterwards.
        mpHolder->mEnergy = mpHolder->mEnergyMax = 1.0e6f;
        return weapon;
    }
    /// Charges `rifle` for `frames` frames after its charge start, then releases it.
    static void chargeAndRelease(uWeapon* rifle, u32 frames) {
        rifle->mShotReadyReq = true;
        rifle->update();
        for (u32 i = 0; i < frames; ++i)
            rifle->update();
        rifle->mShotReadyReq = false;
        rifle->mShotReq = 1;
        rifle->update();
    }
    /// The beams shot since the last call.
    std::vector<uShellEffect02*> beams() {
        auto shots = unitsOf<uShellEffect02>(uWeapon::kShotLine);
        shots.erase(shots.begin(), shots.begin() + long(mSeen));
        mSeen += shots.size();
        return shots;
    }
    void drop(uWeapon* weapon) {
        mpHolder->mpWp[0] = nullptr;
        weapon->kill();
    }

    size_t mSeen = 0;
};

TEST_F(LaserRifleTest, aReleaseBeforeSixtyFramesFiresTheNormalBeamAndFromSixtyTheChargedOne) {
    for (const Rifle& r : kRifles) {
        // The charge start counts as the first frame: 58 frames release at 59 with the normal
        // beam, 59 at 60 with the charged one.
        for (const auto& [frames, charged] : {std::pair{58u, false}, std::pair{59u, true}}) {
            SCOPED_TRACE(std::hex);
            uWeapon* weapon = rifle(r);
            chargeAndRelease(weapon, frames);
            const auto shots = beams();
            ASSERT_EQ(shots.size(), 1u) << r.mCode;
            EXPECT_EQ(shots[0]->mShellType, charged ? r.mChargedType : r.mNormalType) << r.mCode;
            EXPECT_NE(shots[0]->mNetUniqueId, 0u) << r.mCode;
            EXPECT_EQ(gaugeOf(weapon), charged ? 150.0f : 10.0f) << r.mCode;
            EXPECT_EQ(weapon->mLastChargeLevel, charged ? 2 : 1) << r.mCode;
            drop(weapon);
        }
    }
}

TEST_F(LaserRifleTest, theChargeTimerStopsAboveItsLimit) {
    for (const Rifle& r : kRifles) {
        uWeapon* weapon = rifle(r);
        weapon->mShotReadyReq = true;
        for (u32 i = 0; i < 200; ++i)
            weapon->update();
        // The step past the limit is still taken, so the timer rests at 61 for one rifle and at 91
        // for the other.
        EXPECT_EQ(weapon->mFTimer1, r.mChargeLimit + 1.0f) << std::hex << r.mCode;
        EXPECT_EQ(weapon->mChargeLevel, 2);
        EXPECT_EQ(weapon->mReaction, 3);
        drop(weapon);
    }
}

TEST_F(LaserRifleTest, theShotRecoversOverSixtyFramesToTheHeldStep) {
    for (const Rifle& r : kRifles) {
        SCOPED_TRACE(std::hex);
        uWeapon* weapon = rifle(r);
        chargeAndRelease(weapon, 70);
        // Written by hand, so that for 0x04460000 the 0 found later shows the byte was cleared on
        // the way to idle.
        mpHolder->mWepChargeLevel[0] = 2;
        u32 frames = 0;
        // The bound turns a rifle that never gets back to idle into a failed count instead of an
        // endless loop.
        while (weapon->mRno3 != uWeapon::StepIdle && frames < 100) {
            weapon->update();
            ++frames;
        }
        EXPECT_EQ(frames, r.mRecoverFrames) << r.mCode;
        EXPECT_EQ(shotStateOf(weapon), 0) << r.mCode;
        EXPECT_EQ(weapon->mChargeLevel, 0) << r.mCode;
        if (r.mCode == 0x04460000) {
            EXPECT_EQ(mpHolder->mWepChargeLevel[0], 0) << "the holder's charge byte";
        }
        drop(weapon);
    }
}

TEST_F(LaserRifleTest, theGaugeOverheatsAboveTwoHundred) {
    // Overheating needs more than 200: twenty normal shots at 10 reach exactly 200 and do not
    // count, one more gives 210. A charged shot adds 150, so the second one, at 300, is over.
    const struct {
        const char* mName;
        u8 mLevel;
        u32 mShots;
        f32 mGauge;
        bool mIsOverHeat;
    } cases[] = {
        {"two charged", 2, 2, 300.0f, true},
        {"one charged", 2, 1, 150.0f, false},
        {"twenty normal", 1, 20, 200.0f, false},
        {"twenty-one normal", 1, 21, 210.0f, true},
    };
    for (const Rifle& r : kRifles) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.mName);
            uWeapon* weapon = rifle(r);
            for (u32 i = 0; i < c.mShots; ++i) {
                weapon->mChargeLevel = c.mLevel;
                weapon->fire();
            }
            EXPECT_EQ(gaugeOf(weapon), c.mGauge) << std::hex << r.mCode;
            EXPECT_EQ(weapon->isOverHeat(), c.mIsOverHeat) << std::hex << r.mCode;
            drop(weapon);
        }
    }
}

TEST_F(LaserRifleTest, aRefusedShotAddsNoHeatButStillStartsTheRecovery) {
    for (const Rifle& r : kRifles) {
        for (bool online : {false, true}) {
            SCOPED_TRACE(online);
            setOnline(online);
            uWeapon* weapon = rifle(r);
            // Must follow rifle(), which has just filled the holder's energy.
            mpHolder->mEnergy = 0.0f;
            weapon->mChargeLevel = 2;
            weapon->fire();
            EXPECT_TRUE(beams().empty()) << std::hex << r.mCode;
            EXPECT_EQ(gaugeOf(weapon), 0.0f);
            EXPECT_EQ(weapon->mRno3, uWeapon::StepSustainEnd);
            EXPECT_EQ(weapon->mSkipShotRecord, online) << "online the shot goes unrecorded";
            drop(weapon);
        }
    }
}

TEST_F(LaserRifleTest, coolingLowersTheGaugeByOneAndEndsTheOverheatAtZero) {
    // The overheat is a state of its own and not a comparison with 200: at 3 the rifle cools to 2
    // and stays overheated. It ends in the call that brings the gauge down to 0, where 0.5 stops
    // at 0 and does not go to -0.5. A gauge already at 0 ends nothing.
    const struct {
        f32 mGauge;
        f32 mCooled;
        bool mIsOverHeat;
    } cases[] = {{0.5f, 0.0f, false}, {1.0f, 0.0f, false}, {3.0f, 2.0f, true}, {0.0f, 0.0f, true}};
    for (const Rifle& r : kRifles) {
        for (const auto& c : cases) {
            uWeapon* weapon = rifle(r);
            // Three charged shots make 450, well above the 200 that starts the overheat.
            for (u32 i = 0; i < 3; ++i) {
                weapon->mChargeLevel = 2;
                weapon->fire();
            }
            ASSERT_TRUE(weapon->isOverHeat());
            gaugeOf(weapon) = c.mGauge;
            weapon->coolDown();
            EXPECT_EQ(gaugeOf(weapon), c.mCooled) << c.mGauge;
            EXPECT_EQ(weapon->isOverHeat(), c.mIsOverHeat) << c.mGauge << ": a gauge of 0 is left alone";
            drop(weapon);
        }
    }
}

TEST_F(LaserRifleTest, eachHoldShowsItsPartsAndSetsItsJoints) {
    // mFirst and mLast both belong to the shown range, and the other parts from 0 to 39 must be
    // hidden.
    const struct {
        u32 mCode;
        u32 mSide;
        u32 mFirst;
        u32 mLast;
        s16 mMuzzle;
        u8 mMoveDir;
    } cases[] = {
        {0x04420000, 0, 18, 25, 17, 23}, {0x04420000, 1, 0, 8, 3, 0},  {0x04420000, 2, 9, 17, 9, 8},
        {0x04460000, 0, 24, 36, 26, 18}, {0x04460000, 1, 0, 11, 8, 1}, {0x04460000, 2, 12, 23, 17, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::hex);
        holder()->mGroup = c.mSide == 0 ? uCharacter::GroupHuman : uCharacter::GroupMech;
        auto* weapon = held<uWeapon>(c.mCode, uCharacter::ControlPlayer, c.mSide == 2 ? 1 : 0);
        for (u32 part = 0; part < 40; ++part)
            EXPECT_EQ(weapon->isPartsDisp(part), part >= c.mFirst && part <= c.mLast)
                << c.mCode << " side " << c.mSide << " part " << part;
        EXPECT_EQ(weapon->mMuzzleJntNo, c.mMuzzle) << c.mCode << " side " << c.mSide;
        EXPECT_EQ(weapon->mMoveDirJntNo, c.mMoveDir) << c.mCode << " side " << c.mSide;
        // A rifle in the other hand does not sit in slot 0, which is the only one drop() clears,
        // so its slot is searched for before the rifle is killed.
        for (uCharacter*& slot : mpHolder->mpWp) {
            if (slot == weapon)
                slot = nullptr;
        }
        weapon->kill();
    }
}
