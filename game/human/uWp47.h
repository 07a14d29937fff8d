#pragma once
// The homing laser: tubes opened while the trigger is held, one missile each at its target.
#include "uWeapon.h"

class uWp47 : public uWeapon {
    ZE_CLASS(uWp47, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp47();
    ~uWp47() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    void onDrop() override;
    void onEquip() override;
    /// Lock start, a tube opened every 15 frames while the trigger is held, and the release and recovery.
    void beginSustainedShot() override;
    void updateSustainedShot() override;
    void finishSustainedShot() override;
    /// One missile per opened tube at the target its tube locked; one quick shot without a tube.
    void fire() override;
    void fireMuzzle() override;
    void onChargeCancel() override;
    void cancelCharge() override;
    void onChargeEnd() override { clearHolderLocks(); }
    void playSoundHookA() override { playClassSe(8); }
    void playSoundHookB() override { playClassSe(9); }
    void playSoundHookD() override { playClassSe(4); }
    void setHitEnable(bool enable, u32 mode) override { setMechHitEnable(kMechAttack, enable, mode); }
    bool isOverHeat() const override { return mIsOverHeat; }
    void coolDown() override { coolGauge(mOverHeatGage, mIsOverHeat); }
    u32 getHeldEffectId() const override { return 0x0500015F; }
    /// The muzzle and rear joints of tube 1 to 4 for the hold; -1 for other tubes.
    virtual s32 getTubeMuzzleJoint(u32 tube) const;
    virtual s32 getTubeRearJoint(u32 tube) const;
    /// Where tube `tube`'s missile starts and the way it leaves.
    virtual void getTubeLaunch(u32 tube, ZeVector3& point, ZeVector3& direction) const;

    static constexpr u32 kTubeNum = 4;
    static constexpr f32 kTubeTime = 15.0f;  // frames between two tubes
    static constexpr f32 kRecoverTime = 60.0f;

    static cResMan sResMan;

    u8 mLockState = 0;
    bool mIsOverHeat = false;
    f32 mRecoverTimer = 0.0f;
    f32 mOverHeatGage = 0.0f;
    u8 mSoundFlag = 0;  // bits 0-3 the tubes' lock tones play, 4-7 their open sound has played

private:
    /// The parent holding the weapon when it is alive and no network copy.
    uCharacter* getLockingParent() const;
    /// Multi-lock slot `index` of the parent's slots of this weapon; null outside a weapon slot.
    void storeLock(uCharacter& parent, u32 index);
    void clearHolderLocks();
    void openTube(u32 tube);
    void updateLockMarkers();
    void playNamedSe(s32 no, u32 tube, bool param14);
    void startLayer(u32 layer, u32 motion, f32 blend) {
        setMotion(layer, motion, blend, 0.0f, mBaseMotSpd, 4);
    }
};
