/*
 * Exercises a creature spawner through a fixture that places it with raw user words and drives it
 * by hand, one recount and one action step per frame. The count word packs two decimal numbers,
 * the total times 100 plus the number allowed alive at once, so 1005 means 10 in all and 5
 * together. The tests read back the spawner's counters, its ended flag and the records it fills
 * for a unit and for a mech's pilot. A test has to call place before frame or hasEnded, since both
 * use the spawner that place leaves in the fixture.
 */
#include "uGh31.h"
#include "GharlRig.h"
#include "cObjSetRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr u32 kSpreadGunCode = 0x04490000;  // group 4, id 0x49

/// The spawner placed with its user words, its set-up run, not on a line.
class Gh31Test : public GharlResourceTest {
protected:
    // The spawner goes first, so its mpUnit pointers are gone before the characters they refer to
    // are removed.
    void TearDown() override {
        mpSpawner.reset();
        removeCharacters();
        GharlResourceTest::TearDown();
    }
    // Kind and user words are stored before initRoutine, because the total and the alive limit are
    // worked out from them. A second call in the same test destroys the earlier spawner, so
    // pointers from the first call must not be used afterwards.
    uGh31* place(u8 kind, u32 counts, u32 code) {
        mpSpawner = std::make_unique<uGh31>();
        mpSpawner->setState(cUnit::StateAlive);
        mpSpawner->setControlStatus(uCharacter::ControlEnemy);
        mpSpawner->mKind = kind;
        mpSpawner->mAreaGroup = 4;
        mpSpawner->mUserWork[4] = counts;
        mpSpawner->mUserWork[6] = code;
        mpSpawner->initRoutine();
        mpSpawner->mRno2 = 1;
        return mpSpawner.get();
    }
    /// One frame of the spawn action: the recount, then the step.
    void frame() {
        mpSpawner->updateCollision();
        mpSpawner->modeAction();
    }
    bool hasEnded() const { return (mpSpawner->mStatus & uCharacter::StatusDeathHandled) != 0; }

    std::unique_ptr<uGh31> mpSpawner;
};

TEST_F(Gh31Test, aTotalOfTenWithFiveAliveSpawnsTenInAllNeverMoreThanFiveAtOnceThenEnds) {
    uGh31* spawner = place(0, 1005, kSpreadGunCode);
    EXPECT_EQ(spawner->mTotalNum, 10);
    EXPECT_EQ(spawner->mAliveMax, 5);
    s32 mostAlive = 0;
    // The 40-frame bound ends the loop even if the spawner never does.
    for (u32 f = 0; f < 40 && !hasEnded(); ++f) {
        frame();
        mostAlive = std::max(mostAlive, spawner->mAliveNum);
        // Every third frame the oldest spawned unit still alive dies.
        if (f % 3 == 2) {
            for (uCharacter* unit : spawner->mpUnit) {
                if (unit && unit->isEnable()) {
                    unit->setState(cUnit::StateDying);
                    break;
                }
            }
        }
    }
    EXPECT_EQ(spawner->mSpawnedNum, 10);
    EXPECT_EQ(mostAlive, 5);
    EXPECT_TRUE(hasEnded());
    // Units fill the list from the front, so slots 0 to 9 hold the ten and slot 10 stays empty.
    EXPECT_EQ(spawner->mpUnit[10], nullptr);
}

TEST_F(Gh31Test, kindTwoNeverSpawnsNorEndsAndKindOneStaysAfterItsLastUnit) {
    uGh31* spawner = place(2, 1005, kSpreadGunCode);
    for (u32 f = 0; f < 5; ++f)
        frame();
    EXPECT_EQ(spawner->mTotalNum, 0);
    EXPECT_EQ(spawner->mSpawnedNum, 0);
    EXPECT_FALSE(spawner->canSpawn());
    EXPECT_FALSE(hasEnded());

    // 205 asks for 2 units with up to 5 alive, so the alive limit never holds this spawner back.
    spawner = place(1, 205, kSpreadGunCode);
    for (u32 f = 0; f < 5; ++f)
        frame();
    EXPECT_EQ(spawner->mSpawnedNum, 2);
    EXPECT_FALSE(hasEnded());
}

TEST_F(Gh31Test, aTotalAboveTheListIsCutToNinetyNineAndKindZeroEndsAfterTheLast) {
    // 15099 splits into a total of 150, cut to 99, and an alive limit of 99.
    uGh31* spawner = place(0, 15099, kSpreadGunCode);
    EXPECT_EQ(spawner->mTotalNum, 99);
    // No unit is killed here, so the end follows from the last spawn and does not wait for the
    // units to die.
    for (u32 f = 0; f < 120 && !hasEnded(); ++f)
        frame();
    EXPECT_EQ(spawner->mSpawnedNum, 99);
    EXPECT_TRUE(hasEnded());
    EXPECT_FALSE(spawner->canSpawn());
}

TEST_F(Gh31Test, codesOfNoSpawnableGroupMakeNothing) {
    // The group is the top byte of the code. The id byte stays 0x49, as in the code that does
    // spawn, so only the group can cause the refusal.
    for (u32 code : {0x00490000u, 0x05490000u, 0x07490000u, 0xFF490000u}) {
        SCOPED_TRACE(code);
        uGh31* spawner = place(1, 1005, code);
        EXPECT_EQ(spawner->spawnUnit(code), nullptr);
        frame();
        EXPECT_EQ(spawner->mSpawnedNum, 0);
        EXPECT_TRUE(spawner->canSpawn()) << "a failed spawn is retried";
    }
}

TEST_F(Gh31Test, theRecordTakesTheUserWordsPlaceAreaAndOnlyTheListedWeaponIds) {
    uGh31* spawner = place(1, 1005, 0x01400000);
    for (u32 i = 0; i < 4; ++i)
        spawner->mUserWork[i] = 100 + i;
    spawner->mUserWork[8] = 0x49014A02;  // human: (0x49, 1) and (0x4A, 2)
    spawner->mUserWork[9] = 7;
    spawner->setPos(ZeVector3(1.0f, 2.0f, 3.0f));
    spawner->setAngle(ZeVector3(0.0f, 0.5f, 0.0f));
    cObjSetRecord human;
    human.mGroup = 1;
    spawner->fillRecord(human);
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(human.mParam[i], 100 + i);
    EXPECT_EQ(human.mPosition[0], 1.0f);
    EXPECT_EQ(human.mPosition[2], 3.0f);
    // The spawner's angle is in radians and the record's in degrees: 0.5 becomes about 28.65.
    EXPECT_NEAR(human.mRotation[1], 0.5f * 57.295776f, 1e-3f);
    EXPECT_EQ(human.mAreaGroup, 7) << "kind 1 takes user word 9";
    EXPECT_EQ(human.mWeapon[0].mId, 0x49);
    EXPECT_EQ(human.mWeapon[0].mType, 1);
    EXPECT_EQ(human.mWeapon[1].mId, 0x4A);
    EXPECT_EQ(human.mWeapon[1].mType, 2);
    EXPECT_EQ(human.mWeapon[0].mEnable + human.mWeapon[1].mEnable, 2);

    const struct {
        u8 mId;
        bool mIsEnabled;
    } ids[] = {{0x01, false}, {0x02, true}, {0x06, true},  {0x07, false}, {0x08, true},
               {0x40, false}, {0x41, true}, {0x47, true},  {0x48, false}, {0x4B, false},
               {0x4D, true},  {0x50, true}, {0x51, false}, {0xFF, false}};
    // The kind is changed after set-up and word 9 still holds 7, so the area group of 4 below
    // shows that fillRecord reads the kind at each call.
    spawner->mKind = 0;
    for (const auto& c : ids) {
        SCOPED_TRACE(int(c.mId));
        // The top byte is the first weapon's id, so 0x02 gives 0x02000000 with type 0 and an empty
        // second weapon.
        spawner->mUserWork[8] = u32(c.mId) << 24;
        cObjSetRecord mech;
        mech.mGroup = 2;
        spawner->fillRecord(mech);
        EXPECT_EQ(mech.mWeapon[0].mId, c.mId) << "kept, not replaced";
        EXPECT_EQ(mech.mWeapon[0].mEnable, c.mIsEnabled ? 1 : 0);
        EXPECT_EQ(mech.mWeapon[0].mGroup, 4);
        EXPECT_EQ(mech.mAreaGroup, 4) << "another kind takes its own area group";
    }
}

TEST_F(Gh31Test, aMechsPilotIsTheHeavyOneWithTheRifleOnlyForItsThreeMechs) {
    // 0x33 lies between two of the heavy pilot's mechs yet takes the ordinary one, so the choice
    // is by single ids and not by a range.
    const struct {
        u8 mMech;
        u8 mPilot;
        u8 mWeapon;
    } cases[] = {{0x03, 0x42, 6}, {0x32, 0x42, 6}, {0x34, 0x42, 6}, {0x01, 0x40, 1}, {0x33, 0x40, 1}};
    uGh31* spawner = place(0, 1005, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mMech));
        const cObjSetRecord pilot = spawner->makePilotRecord(c.mMech);
        EXPECT_EQ(pilot.mGroup, 1);
        EXPECT_EQ(pilot.mId, c.mPilot);
        EXPECT_EQ(pilot.mHasController, 0);
        EXPECT_EQ(pilot.mAreaGroup, 4);
        EXPECT_EQ(pilot.mWeapon[0].mEnable, 1);
        EXPECT_EQ(pilot.mWeapon[0].mGroup, 4);
        EXPECT_EQ(pilot.mWeapon[0].mId, c.mWeapon);
    }
}

}  // namespace
