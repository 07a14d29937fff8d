#pragma once
// The machine gun: continuous effect bullets, and the special characters' own shots.
#include "uWeapon.h"

class uWp01 : public uWeapon {
    ZE_CLASS(uWp01, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp01();
    ~uWp01() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    /// Makes the attack records of its online shots known to the other machines.
    void onNetCreate() override;
    void updateFree() override;
    void updateReset() override;
    void updateHeld() override;
    void fire() override;
    void fireMuzzle() override;
    void ejectCartridge() override;
    void playReloadSound() override { playClassSe(5); }
    void playSoundHookA() override { playClassSe(8); }
    void playSoundHookC() override { playClassSe(7); }
    void playSoundHookD() override { playClassSe(4); }
    void startCartridge() override;
    bool isCartridgeMoment(u32 moment) const override { return moment == 0; }
    void setHitEnable(bool enable, u32 /*mode*/) override { setHitEnableFrom(kInfantryAttack, enable); }
    u32 getHeldEffectId() const override { return 0x05000198; }

    static cResMan sResMan;

private:
    /// Offline, the special character of mode 2 or 3 holds the gun.
    bool isHeldBySpecial(bool mode3) const;
    bool fireSpecialModel(const ZeVector3& to);
    void fireSpecialBolt(uCharacter& holder);
};
