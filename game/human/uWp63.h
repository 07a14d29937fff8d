/*
 * Declares the rifle as a set of overrides on `uWeapon`; it adds no fields of its own, so its
 * changing state lives in the base class.
 */
#pragma once
// The mech rifle: single effect bullets from a mech arm.
#include "uWeapon.h"

class uWp63 : public uWeapon {
    ZE_CLASS(uWp63, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp63();
    ~uWp63() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    void onNetCreate() override;
    u32 getHeldEffectId() const override { return 0x05000199; }
    // Uses the common `kMechAttack` table, so a change to those values reaches other mech arm
    // weapons that pass it too.
    void setHitEnable(bool enable, u32 mode) override { setMechHitEnable(kMechAttack, enable, mode); }
    void playReloadSound() override { playClassSe(5); }
    void playSoundHookA() override { playClassSe(8); }
    void playSoundHookB() override { playClassSe(9); }
    void playSoundHookD() override { playClassSe(4); }
    bool ejectsOnReload() const override { return true; }
    // The case goes at moment 0; how many there are is set by `startCartridge`.
    bool isCartridgeMoment(u32 moment) const override { return moment == 0; }
    void onEquip() override;
    void onDrop() override;
    void fire() override;
    void fireMuzzle() override;
    void ejectCartridge() override;
    void startCartridge() override;
    void playMotion(u32 motion) override;

    static cResMan sResMan;
};
