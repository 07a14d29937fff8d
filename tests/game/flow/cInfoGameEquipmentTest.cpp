/*
 * Checks the equipment record cPlayer::PlInfo, which holds a player's characters, weapons,
 * ammunition, life and energy. Data goes both ways: storeEquipment copies the controller's live
 * characters into the record, and resetForMode creates characters again from it. applyStageLoadout
 * and the default setters rewrite the record by game mode, stage or fixed values.
 * cInfoGame::updateBestAmmo is a separate path that raises counts in the save data from the live
 * weapons. The record has parallel fields for a main and a sub character, and a loadout can move
 * one half into the other.
 */
#include "InfoGameSupport.h"
#include "cInfoGame.h"

#include <gtest/gtest.h>

ZE_CLASS_DEFINE(TestCtrlPlayer, uCtrlPlayer, Unit)

TEST(PlayerEquipment, theRecordTakesTheLiveCharactersAndKeepsTheSubFieldsOfADeadPilot) {
    InfoGameFixture f;
    TestCtrlPlayer* controller = f.controller();
    uFighter* mech = f.character(0x02080304, 7);
    // Four different numbers that add up to 100, which one sum below checks together.
    mech->mLife = 10.0f;
    mech->mLifeMax = 20.0f;
    mech->mEnergy = 30.0f;
    mech->mAddEnergy = 40.0f;
    f.weapon(mech, 0, 0x04410000, 1, 2);
    uWeapon* dropped = f.weapon(mech, 3, 0x04420000, 3, 4);
    // The weapon was put in slot 3 and then killed, so the record must take neither its class word
    // nor its counts 3 and 4.
    dropped->kill();
    uFighter* pilot = f.character(0x01000000, 14);
    pilot->mLifeMax = 700.0f;
    f.weapon(pilot, 6, 0x04000000, 9, 8);
    controller->mpChar = mech;
    controller->mpSubChar = pilot;
    cPlayer::PlInfo& info = f.slot(0).mInfo;
    info.mEquip[5] = 0x04990000;  // stale
    // A slot without a live weapon is written as 0 and not skipped, which is what removes the
    // stale word in slot 5.
    info.storeEquipment(controller);
    EXPECT_EQ(info.mClassWord, 0x02080304u);
    EXPECT_EQ(info.mEquip[0], 0x04410000u);
    EXPECT_EQ(info.mEquip[3], 0u) << "a dead weapon leaves an empty slot";
    EXPECT_EQ(info.mEquip[5], 0u);
    EXPECT_EQ(info.mAmmoA[0], 1u);
    EXPECT_EQ(info.mAmmoB[0], 2u);
    EXPECT_EQ(info.mAmmoB[3], 0u);
    EXPECT_EQ(info.mLife + info.mLifeMax + info.mEnergy + info.mAddEnergy, 100.0f);
    EXPECT_EQ(info.mSubClassWord, 0x01000000u);
    EXPECT_EQ(info.mSubEquip[6], 0x04000000u);
    EXPECT_EQ(info.mSubAmmoA[6], 9u);
    EXPECT_EQ(info.mSubLifeMax, 700.0f);

    // The pilot dies: its fields stay as they were saved; the mech's are taken again.
    pilot->kill();
    mech->mLife = 5.0f;
    // The main half is refreshed while the sub half is skipped, so the dead pilot's class, weapon
    // and maximum life of 700 remain in the record.
    info.storeEquipment(controller);
    EXPECT_EQ(info.mLife, 5.0f);
    EXPECT_EQ(info.mSubClassWord, 0x01000000u);
    EXPECT_EQ(info.mSubEquip[6], 0x04000000u);
    EXPECT_EQ(info.mSubLifeMax, 700.0f);
    // Without a controller the record is left as it was.
    info.storeEquipment(nullptr);
    EXPECT_EQ(info.mLife, 5.0f);
}

TEST(PlayerEquipment, theStageLoadoutsByGameModeAndStage) {
    struct Case {
        const char* name;
        s32 mode;
        // Shifted left by 8 for mMissionStageNo, so 0x622 becomes 0x62200 with a zero low byte.
        u32 stage;
        u32 startClass;  // before the loadout
        u32 mainClass;
        u32 equip0, equip1, equip6;
        u32 subClass;
        u32 subEquip0, subEquip1, subEquip6;
        f32 life, lifeMax, energy;
    };
    const u32 human = 0x01000000;
    // Mode and stage decide together: 0x222 gives a mech in mode 0 but changes nothing in mode 2,
    // and 0x622 gives energy 9999 in mode 2 but 1000 in mode 0. Stages 0x222 and 0x224 set life to
    // 6500 while the maximum stays at 1000, so life can exceed mLifeMax. Stage 0x223 just takes
    // the weapon out of main slot 1.
    const Case cases[] = {
        {"trial 622", 2, 0x622, human, 0x02070000, 0, 0, 0, human, 0x04010000, 0x04080000, 0x04000000,
         1000.0f, 1000.0f, 9999.0f},
        {"trial 202 in a mech", 2, 0x202, 0x02070000, human, 0x04110000, 0, 0x04120000, 0, 0, 0, 0, 800.0f,
         800.0f, 1000.0f},
        {"trial 202 on foot", 2, 0x202, human, human, 0x04010000, 0x04080004, 0x04000000, 0x01000000,
         0x04110000, 0, 0x04120000, 1000.0f, 1000.0f, 1000.0f},
        {"222", 0, 0x222, human, 0x02080000, 0x04410000, 0x04410000, 0, human, 0x04010000, 0x04080000,
         0x04000000, 6500.0f, 1000.0f, 5000.0f},
        {"224", 1, 0x224, human, 0x02080000, 0x04410000, 0x04410000, 0, human, 0x04010000, 0x04080000,
         0x04000000, 6500.0f, 1000.0f, 5000.0f},
        {"223", 0, 0x223, human, human, 0x04010000, 0, 0x04000000, 0x01000000, 0x04110000, 0, 0x04120000,
         1000.0f, 1000.0f, 1000.0f},
        {"621", 3, 0x621, human, 0x02070000, 0, 0, 0, human, 0x04010000, 0x04080000, 0x04000000, 1000.0f,
         1000.0f, 1000.0f},
        {"622 outside trial", 0, 0x622, human, 0x02070000, 0, 0, 0, human, 0x04010000, 0x04080000, 0x04000000,
         1000.0f, 1000.0f, 1000.0f},
        {"unlisted", 0, 0x101, human, human, 0x04010000, 0x04080004, 0x04000000, 0x01000000, 0x04110000, 0,
         0x04120000, 1000.0f, 1000.0f, 1000.0f},
        {"222 in trial", 2, 0x222, human, human, 0x04010000, 0x04080004, 0x04000000, 0x01000000, 0x04110000,
         0, 0x04120000, 1000.0f, 1000.0f, 1000.0f},
    };
    InfoGameFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record is a character on foot with life, maximum life and energy at 1000, which is
        // what the unchanged rows expect.
        cPlayer::PlInfo info;
        info.mClassWord = c.startClass;
        info.mSubClassWord = 0x01000000;
        // The sub weapons differ from the main defaults, so a row shows where a value came from:
        // 0x04110000 in main slot 0 means the sub character was moved over.
        info.mSubEquip[0] = 0x04110000;
        info.mSubEquip[6] = 0x04120000;
        info.mSubAmmoB[0] = 77;
        // mSubLife stays 0, so the life of 800 expected in the stage 0x202 mech row has to come
        // from this maximum.
        info.mSubLifeMax = 800.0f;
        f.areas().mGameMode = c.mode;
        aVelderGame::mMissionStageNo = c.stage << 8;
        info.applyStageLoadout();
        EXPECT_EQ(info.mClassWord, c.mainClass);
        EXPECT_EQ(info.mEquip[0], c.equip0);
        EXPECT_EQ(info.mEquip[1], c.equip1);
        EXPECT_EQ(info.mEquip[6], c.equip6);
        EXPECT_EQ(info.mSubClassWord, c.subClass);
        EXPECT_EQ(info.mSubEquip[0], c.subEquip0);
        EXPECT_EQ(info.mSubEquip[1], c.subEquip1);
        EXPECT_EQ(info.mSubEquip[6], c.subEquip6);
        EXPECT_EQ(info.mLife, c.life);
        EXPECT_EQ(info.mLifeMax, c.lifeMax);
        EXPECT_EQ(info.mEnergy, c.energy);
        // True for the row that starts stage 0x202 in a mech: the sub character takes over the
        // main half, and the sub half is emptied.
        if (c.stage == 0x202 && c.startClass != human) {
            EXPECT_EQ(info.mAmmoB[0], 77u) << "the pilot's ammunition comes along";
        }
    }
}

TEST(PlayerEquipment, aModeResetRecreatesTheFirstPlayersCharactersFromTheRecord) {
    InfoGameFixture f;
    TestCtrlPlayer* controller = f.controller();
    uFighter* oldChar = f.character(0x01000000, 7);
    controller->mpChar = oldChar;
    cPlayer& slot = f.slot(0);
    EXPECT_TRUE(slot.mInfo.resetForMode(4));
    // The old character is just asked to end, so its pointer can still be read here.
    EXPECT_EQ(oldChar->getState(), u32(cUnit::StateKillRequested));
    EXPECT_EQ(controller->mCreates, 1u);
    EXPECT_EQ(controller->mBinds, 1u);
    ASSERT_NE(controller->mpChar, nullptr);
    // Group 2 goes with the main class word 0x02000000, group 1 with the character on foot.
    EXPECT_EQ(controller->mpChar->mGroup, 2u);
    ASSERT_NE(controller->mpSubChar, nullptr);
    EXPECT_EQ(controller->mpSubChar->mGroup, 1u);
    EXPECT_EQ(slot.mInfo.mEquip[1], 0x04410000u);
    EXPECT_EQ(slot.mInfo.mSubEquip[1], 0x04080004u);

    // Mode 2 in trial battle and other modes change nothing and leave the characters.
    f.areas().mGameMode = 2;
    // The argument and the game mode decide together: the same call succeeds below once the game
    // mode is 0.
    EXPECT_FALSE(slot.mInfo.resetForMode(2));
    EXPECT_EQ(slot.mInfo.mClassWord, 0x02000000u);
    EXPECT_FALSE(slot.mInfo.resetForMode(7));
    // Still 1 after two refused calls, so neither of them created a character.
    EXPECT_EQ(controller->mCreates, 1u);
    f.areas().mGameMode = 0;
    EXPECT_TRUE(slot.mInfo.resetForMode(2));
    EXPECT_EQ(slot.mInfo.mClassWord, 0x01000000u);
    EXPECT_EQ(slot.mInfo.mSubClassWord, 0u);
    // A sub class word of 0 means that no second character is built.
    EXPECT_EQ(controller->mpSubChar, nullptr);
    EXPECT_EQ(slot.mInfo.mEquip[6], 0x04000000u);
}

TEST(PlayerEquipment, theBestAmmunitionRisesWithTheLiveWeaponsAndTheSavedEnergyIsAtLeast1000) {
    InfoGameFixture f;
    cInfoGame& game = f.game();
    TestCtrlPlayer* controller = f.controller();
    uFighter* human = f.character(0x01000000, 7);
    controller->mpChar = human;
    f.weapon(human, 0, 0x04010000, 10, 50);
    f.weapon(human, 1, 0x04080004, 10, 5);
    // Count B decides whether a slot is saved. It is 0 here, so the live count A of 7 does not
    // replace the saved 3.
    f.weapon(human, 2, 0x04000000, 7, 0);
    game.writeSave<u16>(cInfoGame::kEquipMainAmmoB, 40);
    // The saved counts are 16 bits wide, so byte offset 2 is weapon slot 1 and offset 4 is slot 2.
    game.writeSave<u16>(cInfoGame::kEquipMainAmmoB + 2, 6);
    game.writeSave<u16>(cInfoGame::kEquipMainAmmoA + 4, 3);
    game.writeSave<f32>(cInfoGame::kEquipMainEnergy, 20.0f);
    // Slot 0 rises from 40 to 50, slot 1 stays at 6 because 5 is lower, and the energy of 20 is
    // lifted to 1000.
    game.updateBestAmmo();
    EXPECT_EQ(game.readSave<f32>(cInfoGame::kEquipMainEnergy), 1000.0f);
    EXPECT_EQ(game.readSave<u16>(cInfoGame::kEquipMainAmmoA), 10u);
    EXPECT_EQ(game.readSave<u16>(cInfoGame::kEquipMainAmmoB), 50u);
    EXPECT_EQ(game.readSave<u16>(cInfoGame::kEquipMainAmmoB + 2), 6u) << "a lower count keeps the saved one";
    EXPECT_EQ(game.readSave<u16>(cInfoGame::kEquipMainAmmoA + 4), 3u) << "count B 0 saves nothing";
    game.writeSave<f32>(cInfoGame::kEquipMainEnergy, 1500.0f);
    // 1500 passes unchanged, so 1000 is a floor and not a fixed value.
    game.updateBestAmmo();
    EXPECT_EQ(game.readSave<f32>(cInfoGame::kEquipMainEnergy), 1500.0f);
}

TEST(PlayerEquipment, defaultsAndThePadCopysConstruction) {
    cPlayer::PlInfo info;
    EXPECT_EQ(info.mStart, 1u);
    EXPECT_EQ(info.mClassWord, 0x01000000u);
    const u32 equip[8] = {0x04010000, 0x04080004, 0, 0, 0, 0, 0x04000000, 0};
    for (u32 i = 0; i < 8; ++i) {
        EXPECT_EQ(info.mEquip[i], equip[i]) << i;
        EXPECT_EQ(info.mSubEquip[i], 0u) << i;
        EXPECT_EQ(info.mAmmoA[i] + info.mAmmoB[i] + info.mSubAmmoA[i] + info.mSubAmmoB[i], 0);
    }
    EXPECT_EQ(info.mSubClassWord, 0u);
    EXPECT_EQ(info.mLife + info.mLifeMax + info.mEnergy, 3000.0f);
    EXPECT_EQ(info.mAddEnergy, 0.0f);
    EXPECT_EQ(info.mSubLife + info.mSubLifeMax + info.mSubEnergy + info.mSubAddEnergy, 0.0f);
    // The defaults of an active slot's record leave it active under its number.
    info.mPlayStatus = cPlayer::StatusActive | cPlayer::StatusControllers;
    info.mPlNo = 2;
    info.mClassWord = 0x02070000;
    // Status and player number say which slot the record belongs to, so they must survive while
    // the class word goes back to its default.
    info.setDefaults();
    EXPECT_EQ(info.mPlayStatus, 3u);
    EXPECT_EQ(info.mPlNo, 2);
    EXPECT_EQ(info.mClassWord, 0x01000000u);
    // The mech default leaves main slot 0 empty and arms the sub character, with 0x04080000 in
    // slot 1 where the default on foot has 0x04080004.
    info.setMechDefault();
    EXPECT_EQ(info.mClassWord, 0x02070000u);
    EXPECT_EQ(info.mEquip[0], 0u);
    EXPECT_EQ(info.mSubEquip[1], 0x04080000u);
    cPlayer::PlPad pad;
    EXPECT_EQ(pad.mOn + pad.mTrg + pad.mRelease + pad.mChange + pad.mRep, 0u);
    EXPECT_EQ(pad.mOldDir[1].x, 0.0f);
    EXPECT_EQ(pad.mMagnitude[0], 0);
}
