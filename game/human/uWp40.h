#pragma once
// The mech anchor: hangs on a joint of its parent, flies out on its cable when shot and sticks where the
// cable meets the stage; placed in world space by itself.
#include "uWeapon.h"

class uWp40 : public uWeapon {
    ZE_CLASS(uWp40, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];
    enum AnchorAction : u8 { ActHang = 0, ActFly = 1, ActStick = 3, ActRetract = 8, ActBack = 10 };
    static constexpr f32 kMaxLength = 5000.0f;
    static constexpr f32 kFlySpeed = 100.0f;  // a frame
    static constexpr u32 kCableMask = 0x18F400;
    static constexpr u32 kStatusFlying = StatusAnchorOut;
    static constexpr u32 kStatusStuck = StatusAnchorPull;

    uWp40();
    ~uWp40() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override { return true; }
    void initRoutine() override;
    /// Its own action machine instead of the weapon's.
    void update() override;
    /// Rotation and position alone.
    void updateLocalMatrix() override;
    /// The local matrix is the world matrix: the parent's transform is never applied.
    void updateWorldMatrix() override;
    void onDie() override {}
    f32 getRange() const override { return kMaxLength; }
    bool isItem() const override { return false; }

    /// Hangs the anchor on `oya` and its joint of `mParentNo`; the model's joints go to their rest pose.
    void setOya(cUnit* oya);
    cUnit* getOya() const { return mpOya; }
    const uModel::Joint* getParentJoint() const { return mpParentJoint; }

    cUnit* mpOya = nullptr;  // not owned
    f32 mLength = 0.0f;      // from the parent joint to the anchor

private:
    void updateFlight();

    const Joint* mpParentJoint = nullptr;  // of `mpOya`; not owned
    f32 mMaxLength = kMaxLength;
};
