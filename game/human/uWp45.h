#pragma once
// The grenade launcher: split-shot grenades from a five-shot drum.
#include "uWeapon.h"

class uWp45 : public uWeapon {
    ZE_CLASS(uWp45, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp45();
    ~uWp45() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    void onDrop() override;
    void onEquip() override;
    /// The post-shot cycle: the drum turns on by one shot.
    void beginSustainedShot() override;
    void updateSustainedShot() override;
    void finishSustainedShot() override { mRno3 = StepIdle; }
    /// One split-shot grenade at the holder's shot target.
    void fire() override;
    void fireMuzzle() override;
    /// Five pieces a reload.
    void ejectCartridge() override;
    void playReloadSound() override { playClassSe(isPairedOtherHand() ? 11 : 5); }
    void playReloadEffect() override;
    void playSoundHookA() override { playClassSe(8); }
    void playSoundHookB() override { playClassSe(9); }
    void playSoundHookD() override { playClassSe(4); }
    void startCartridge() override;
    void playMotion(u32 motion) override;
    void turnDrum(u32 motion) override;
    bool isCartridgeMoment(u32 moment) const override { return moment == 1; }
    /// The reload motion has passed its case point.
    bool ejectsOnReload() const override {
        return getMotion(0).mFrame >= (mOwnerKind == OwnerHuman ? 10.0f : 20.0f);
    }
    void setHitEnable(bool enable, u32 mode) override { setMechHitEnable(kMechAttack, enable, mode); }
    u32 getHeldEffectId() const override { return 0x0500015D; }

    static constexpr u32 kDrumNum = 5;
    static constexpr u32 kPieceNum = 5;

    u32 getLoaded() const {
        return mBulletNum <= 0 ? 0 : mBulletNum > s16(kDrumNum) ? kDrumNum : u32(mBulletNum);
    }

    static cResMan sResMan;

private:
    bool isPairedOtherHand() const;
    /// The smoke of a reload or a motion by hold, wet or dry.
    void requestSmoke(bool wet, const ZeVector3* position);
};
