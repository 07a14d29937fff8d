#pragma once
// The drum shotgun: fifteen pellets a shot from an eight-shot drum.
#include "uWeapon.h"

class uWp44 : public uWeapon {
    ZE_CLASS(uWp44, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp44();
    ~uWp44() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    /// Makes the attack records of its online shots known to the other machines.
    void onNetCreate() override;
    void onDrop() override;
    void onEquip() override;
    /// The post-shot cycle: the drum turns on by one shot and throws out one case.
    void beginSustainedShot() override;
    void updateSustainedShot() override;
    void finishSustainedShot() override { mRno3 = StepIdle; }
    void startReload() override;
    void endReload() override;
    /// Fifteen pellets, the first at the aim point.
    void fire() override;
    void fireMuzzle() override;
    void ejectCartridge() override;
    void playReloadSound() override { playClassSe(isPairedOtherHand() ? 11 : 5); }
    void playSoundHookA() override { playClassSe(8); }
    void playSoundHookB() override { playClassSe(9); }
    void playSoundHookD() override { playClassSe(4); }
    void startCartridge() override;
    void playMotion(u32 motion) override;
    void turnDrum(u32 motion) override;
    /// The drum has passed its case point.
    bool ejectsOnReload() const override { return getMotion(0).mFrame >= getCaseFrame(); }
    void setHitEnable(bool enable, u32 mode) override { setMechHitEnable(kMechAttack, enable, mode); }
    u32 getHeldEffectId() const override { return 0x0500015C; }

    static constexpr u32 kDrumNum = 8;

    /// The shots in the drum: a full drum for an enemy's weapon.
    u32 getLoaded() const;
    /// The drum's frame with the loaded shots, and the frame past which a shot's case is thrown out.
    f32 getDrumFrame() const { return 240.0f - 30.0f * f32(getLoaded()); }
    f32 getCaseFrame() const { return 215.0f - 30.0f * f32(getLoaded()); }

    static cResMan sResMan;

private:
    /// In a mech's other hand with a shotgun in its first slot.
    bool isPairedOtherHand() const;
    void showSet(u32 side);
    /// Hides one shot part per spent shot in the layout of `side`.
    void hideSpent(u32 side);
    void setDrum() { setMotion(0, 1, 0.0f, getDrumFrame(), mBaseMotSpd, 16); }
};
