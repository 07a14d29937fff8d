#pragma once
// The energy gun: weak or charged energy bolts paid from the holder's energy.
#include "uWeapon.h"

class uWp03 : public uWeapon {
    ZE_CLASS(uWp03, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp03();
    ~uWp03() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    /// Makes the attack records of its online shots known to the other machines.
    void onNetCreate() override;
    void onDrop() override;
    void onEquip() override;
    /// Charge start, charging while the trigger is held, and the two steps of the charge end.
    void beginSustainedShot() override;
    void updateSustainedShot() override;
    void finishSustainedShot() override;
    /// A weak bolt below charge level 2, a strong one at it.
    void fire() override;
    void onChargeCancel() override;
    void playSoundHookA() override { playClassSe(8); }
    void playSoundHookC() override { playClassSe(7); }
    void playSoundHookD() override { playClassSe(4); }
    void setHitEnable(bool enable, u32 /*mode*/) override { setHitEnableFrom(kInfantryAttack, enable); }
    u32 getHeldEffectId() const override { return 0x0500019A; }

    static constexpr f32 kStrongCharge = 60.0f;  // frames of `mFTimer1`
    static constexpr f32 kChargeLimit = 90.0f;
    static constexpr u32 kFullChargeEffect = 0x2000041;

    static cResMan sResMan;

    u8 mChargeStep = 0;    // 0 charging or released, 1 full charge reached or the shot's end passed
    u8 mChargeSeStep = 0;  // 0 none, 1 the charging sound, 2 the full-charge sounds too

private:
    static constexpr u32 kChargeSynchro = 1u << 1;  // the charge effects live while this bit is set

    void clearSlotLock();
    /// The charge effects' variant: online, or a holder that is not the local player's.
    bool isHolderRemote() const;
};
