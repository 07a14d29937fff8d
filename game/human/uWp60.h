/*
 * Declares a weapon that plugs into the `uWeapon` routine through overrides and adds a two-field
 * timer for its reload.
 */
#pragma once
// The pile bunker: a mech arm's close-range stake.
#include "uWeapon.h"

class uWp60 : public uWeapon {
    ZE_CLASS(uWp60, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];
    /// Hit nodes 3 and 4: local, online and other records each.
    static const cHitParamRecord kAttack[6];

    uWp60();
    ~uWp60() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    void onNetCreate() override;
    u32 getHeldEffectId() const override { return 0x05000199; }
    // Passes this class's own attack table to the shared mech arm code, so `kAttack` must keep its
    // six rows in the order given above.
    void setHitEnable(bool enable, u32 mode) override { setMechHitEnable(kAttack, enable, mode); }
    void playReloadSound() override { playClassSe(5); }
    void playSoundHookA() override { playClassSe(8); }
    void playSoundHookB() override { playClassSe(9); }
    void playSoundHookD() override { playClassSe(4); }
    bool ejectsOnReload() const override { return true; }
    // Moment 0 is the one moment accepted for the case; the number of cases comes from
    // `mCartridgeNum`, which `startCartridge` and `updateReload` set.
    bool isCartridgeMoment(u32 moment) const override { return moment == 0; }
    void onEquip() override;
    void onDrop() override;
    void fire() override;
    void fireMuzzle() override;
    void ejectCartridge() override;
    void startCartridge() override;
    void playMotion(u32 motion) override;
    void startReload() override;
    void updateReload() override;

    static cResMan sResMan;

    // Grows by the frame step while `mLoadStep` is 0 and stands still after that.
    f32 mLoadTime = 0.0f;  // frames of the reload's first sub-step
    u8 mLoadStep = 0;      // the reload's sub-step, 0 to 2
};
