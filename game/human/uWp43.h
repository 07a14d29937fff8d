#pragma once
// The missile launcher: model missiles loaded in view.
#include "uWeapon.h"

class uWp43 : public uWeapon {
    ZE_CLASS(uWp43, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp43();
    ~uWp43() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    /// Makes the attack record of its online missiles known to the other machines.
    void onNetCreate() override;
    void onDrop() override;
    void onEquip() override;
    /// Shows the loaded missile of the recorded hold while the magazine holds one.
    void updateHeld() override;
    /// One missile of two network ids.
    void fire() override;
    void fireMuzzle() override;
    void playReloadSound() override;
    void playSoundHookA() override { playClassSe(8); }
    void playSoundHookB() override { playClassSe(9); }
    void playSoundHookD() override { playClassSe(4); }
    /// The motion, then the hold's smoke at the muzzle: the wet smoke under water.
    void playMotion(u32 motion) override;
    void setHitEnable(bool enable, u32 mode) override { setMechHitEnable(kMechAttack, enable, mode); }
    u32 getHeldEffectId() const override { return 0x0500015B; }

    static cResMan sResMan;

    s32 mLastOwnerKind = OwnerNone;  // the hold of the last drop or equip
    s32 mLastHandType = 1;

private:
    void recordHold();
};
