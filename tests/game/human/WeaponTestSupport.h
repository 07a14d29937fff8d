#pragma once
// The weapon tests' gun class over a table the test fills, recording its hooks, and a fixture with a
// holder fighter in player slot 0.
#include "CharacterServicesSupport.h"
#include "ModelJointSupport.h"
#include "UnitLineSupport.h"
#include "cWeaponParam.h"
#include "sAreaManager.h"
#include "sUnit.h"
#include "uWeapon.h"

#include <string>
#include <vector>

/// Joints enough for every joint-table entry the weapon classes name.
constexpr u32 kTestWeaponJointNum = 24;

/// A gun whose five records start as `base()` with a marker in `Type`; the test changes them freely.
class TestGun : public uWeapon {
    ZE_CLASS(TestGun, uWeapon)
public:
    /// The records' shared values: a timed-reload gun of 30 rounds, magazines of 10, 60 at most.
    static cWeaponParam base() {
        cWeaponParam record{};
        record.Status = cWeaponParam::StatusTimedReload;
        record.ShootNum = 1;
        record.ShootInterval = 4;
        record.Range = 1000.0f;
        record.Durability = record.DurabilityMax = 100;
        record.DestructionLevel = 0x10;
        record.BulletNum = 30;
        record.BulletReload = 10;
        record.BulletMax = 60;
        record.ReloadTime = 3;
        record.ZoomType = 3;
        return record;
    }

    TestGun() {
        mGroup = GroupWeapon;
        for (u32 i = 0; i < cWeaponParam::RecordNum; ++i) {
            mTable[i] = base();
            mTable[i].Type = u8(i);
        }
    }
    void fire() override { mHooks += "fire "; }
    void fireMuzzle() override { mHooks += "muzzle "; }
    void ejectCartridge() override { mHooks += "cartridge "; }
    void startMuzzle() override {
        uWeapon::startMuzzle();
        mMuzzleNum = s8(mMuzzleTicks);
        mMuzzleIntervalOrg = 2.0f;
    }
    void startReload() override {
        mHooks += "reload ";
        uWeapon::startReload();
    }
    void playMotion(u32 motion) override { mHooks += "motion" + std::to_string(motion) + " "; }
    void onEquip() override {
        mHooks += "equip ";
        uWeapon::onEquip();
    }

    /// The record the table selects now, by its marker.
    s32 selected() const { return mpParam ? mpParam->Type : -1; }

    cWeaponParam mTable[cWeaponParam::RecordNum];
    u32 mMuzzleTicks = 1;
    std::string mHooks;
};

class WeaponTest : public CharacterServicesTest {
protected:
    void SetUp() override {
        CharacterServicesTest::SetUp();
        mpMain->setDelta(1.0f);
    }
    void TearDown() override {
        sAreaManager::getInstance()->mGameMode = 0;
        CharacterServicesTest::TearDown();
    }
    /// `unit` a soldier on the character line of control status `control`, alive in its update routine.
    template <class T>
    static T* placeHuman(T* unit, u8 control) {
        unit->mGroup = uCharacter::GroupHuman;
        unit->setControlStatus(control);
        unit->mUCharFlag0 |= uCharacter::Flag0NoCull;
        unit->setState(cUnit::StateAlive);
        unit->mRno0 = uCharacter::RoutineUpdate;
        EXPECT_TRUE(sUnit::spInstance->addUnit(kLine, unit));
        return unit;
    }
    /// `unit` forced to `action` of `mode`, the request applied and the mode run once.
    template <class T>
    static void request(T* unit, u8 mode, u8 action) {
        unit->requestActionForce(mode, action);
        unit->applyActionRequest();
        unit->runMode();
    }
    /// A gun with its table set, on the item line.
    TestGun* gun(u8 id = 0x20) {
        auto* weapon = new TestGun;
        weapon->mId = id;
        weapon->setParamTable(weapon->mTable);
        weapon->setState(cUnit::StateAlive);
        EXPECT_TRUE(sUnit::spInstance->addUnit(13, weapon));
        return weapon;
    }
    /// The player's fighter that holds the weapons, made on the first call.
    TestFighter* holder() {
        static const u8 kJointTable[16] = {0, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 10, 0};
        if (!mpHolder) {
            mpHolder = makePlayer(0);
            mpHolder->mpWepJointTable = kJointTable;
        }
        return mpHolder;
    }
    /// `weapon` taken out of the player's fighter's slots and killed.
    void drop(uWeapon* weapon) {
        for (uCharacter*& slot : mpHolder->mpWp) {
            if (slot == weapon)
                slot = nullptr;
        }
        weapon->kill();
    }
    /// A weapon of class `code` in `slot` (0 unless given) of the player's fighter, past its equip step,
    /// aimed along +z.
    template <class T>
    T* held(u32 code, u8 control = uCharacter::ControlPlayer, u32 slot = 0) {
        holder();
        auto* weapon = zeCast<T>(uCharacter::createByClassId(code));
        EXPECT_NE(weapon, nullptr);
        weapon->setState(cUnit::StateAlive);
        sUnit::spInstance->addUnit(13, weapon);
        mpHolder->setControlStatus(control);
        mpHolder->equipWeapon(weapon, slot);
        weapon->update();
        weapon->mTargetPos = ZeVector3(0.0f, 0.0f, 10000.0f);
        return weapon;
    }
    /// A gun held in slot 0 of the player's fighter, past its equip step.
    TestGun* heldGun(TestFighter*& holder, u8 id = 0x20) {
        holder = makePlayer(0);
        TestGun* weapon = gun(id);
        holder->equipWeapon(weapon, 0);
        weapon->update();
        return weapon;
    }

    TestFighter* mpHolder = nullptr;
};

/// The parts 0 to `count` - 1 of `weapon` shown, as bits.
inline u64 shownParts(const uWeapon& weapon, u32 count) {
    u64 bits = 0;
    for (u32 part = 0; part < count; ++part)
        bits |= weapon.isPartsDisp(part) ? u64(1) << part : 0;
    return bits;
}
/// A mode and an action as one word.
inline u16 packed(u8 mode, u8 action) { return u16(mode | action << 8); }
