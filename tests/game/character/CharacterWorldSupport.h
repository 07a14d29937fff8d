#pragma once
// The character tests' family classes (a human, a mech, a creature, weapons, stage objects and a model
// projectile) and a fixture that places them, alive and drawn, straight onto the unit manager's lines.
#include "CharacterServicesSupport.h"
#include "cCharParam.h"
#include "uGharl.h"
#include "uHuman.h"
#include "uOm7100.h"
#include "uOm8320.h"
#include "uRigant.h"
#include "uShellModel.h"
#include "uWeapon.h"
#include "uWp00.h"

#include <string>

class TestHuman : public uHuman {
    ZE_CLASS(TestHuman, uHuman)
public:
    /// Without the human's own parameter block, as the character base's tests expect.
    TestHuman() {
        mGroup = GroupHuman;
        mpCharParam = nullptr;
    }
    /// The controller tests load no human resources.
    bool bindResources() override { return true; }
    // The character base's damage tables, which the human's own zone rule replaces.
    s32 getDamageTableIndex(u32 node) const override { return uCharacter::getDamageTableIndex(node); }
    s32 scaleDamage(s32 index, s32 value) const override { return uCharacter::scaleDamage(index, value); }
    s16 scaleShrink(s32 index, s16 value) const override { return uCharacter::scaleShrink(index, value); }
    s16 scaleBlown(s32 index, s16 value) const override { return uCharacter::scaleBlown(index, value); }
    bool refusesPickupMessage() const override { return mRefuses; }
    bool mRefuses = false;
};

class TestMech : public uRigant {
    ZE_CLASS(TestMech, uRigant)
public:
    TestMech() { mGroup = GroupMech; }
    /// The tests' mechs bind no files.
    bool bindResources() override { return true; }
};

class TestCreature : public uGharl {
    ZE_CLASS(TestCreature, uGharl)
public:
    TestCreature() { mGroup = GroupCreature; }
};

/// A weapon that records its hooks.
class TestWeapon : public uWeapon {
    ZE_CLASS(TestWeapon, uWeapon)
public:
    TestWeapon() { mGroup = GroupWeapon; }
    void holster() override { mHooks += "holster "; }
    void takeOff() override { mHooks += "takeOff "; }
    void onDrop() override { mHooks += "drop "; }
    void setCharge(u8 level) override {
        mHooks += "charge" + std::to_string(level) + " ";
        uWeapon::setCharge(level);
    }
    std::string mHooks;
    cWeaponParam mParam{};
};

class TestAnchor : public uWp00 {
    ZE_CLASS(TestAnchor, uWp00)
public:
    TestAnchor() { mGroup = GroupWeapon; }
};

class TestOm7100 : public uOm7100 {
    ZE_CLASS(TestOm7100, uOm7100)
public:
    TestOm7100() { mGroup = GroupObject; }
    bool isUsable() const override { return mUsable; }
    bool mUsable = true;
};

class TestOm8320 : public uOm8320 {
    ZE_CLASS(TestOm8320, uOm8320)
public:
    TestOm8320() { mGroup = GroupObject; }
};

class TestShellModel : public uShellModel {
    ZE_CLASS(TestShellModel, uShellModel)
public:
    // A member shown on the radar sets the bit the base clears.
    TestShellModel() {
        mGroup = GroupShell;
        mUCharFlag0 |= Flag0Radar;
    }
    bool isRadarShown() const override { return mShown; }
    bool mShown = true;
};

class CharacterFamilyTest : public CharacterServicesTest {
protected:
    /// A unit of `T` at `position` on `line`, alive and drawn, with model `id` and control status `control`.
    template <typename T>
    T* place(u32 line, const ZeVector3& position, u8 id = 0, u8 control = 0) {
        auto* unit = new T;
        unit->setPos(position);
        unit->mOldPos = position;
        unit->mInitPos = position;
        unit->mId = id;
        unit->mType = 0;
        unit->mKind = 0;
        unit->mControlStatus = control;
        unit->setState(cUnit::StateAlive);
        unit->setTrans(true);
        unit->setDrawEnable(true);
        EXPECT_TRUE(sUnit::spInstance->addUnit(line, unit));
        return unit;
    }
    /// A block that sees 1000 ahead within a quarter turn, detects within 300 and has no territory.
    static void setSenses(cCharParam& block) {
        block.mViewRange = 1000;
        block.mViewAngle = 1024;
        block.mDetectionRange = 300;
        block.mTerritory = -1;
    }
};
