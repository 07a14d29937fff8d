#pragma once
// A drivable physics vehicle placed as a stage object: a convex chassis, the physics vehicle of its data
// with the balance lock, driven from the pad and its wheels on the model's wheel joints.
#include "uOmBases.h"

class cPhysicsConstraint;
class cPhysicsGenericData;
class cPhysicsVehicle;
class rHavokVehicleData;
class rHavokVertexLayout;

class uOm860d : public uOm86XX {
    ZE_CLASS(uOm860d, uOm86XX)
public:
    /// The family's screen adjuster: radius 1, height 1.
    uOm860d();
    /// The data, the layout, the balance objects and the vehicle let go, the vehicle out of the world.
    ~uOm860d() override;

    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    /// The driving step.
    void modeAction() override;
    void onHit(cHitTree::Node* /*node*/) override {}
    /// The wheel joints from the vehicle, from the second frame on.
    void afterJointUpdate() override;

    rHavokVertexLayout* mpVertexLayout = nullptr;       // owned reference
    cPhysicsVehicle* mpVehicle = nullptr;               // one reference
    rHavokVehicleData* mpVehicleData = nullptr;         // owned reference
    cPhysicsConstraint* mpBalanceConstraint = nullptr;  // one reference
    cPhysicsGenericData* mpBalanceData = nullptr;       // one reference
    u32 mBalanceAxis0 = 0;
    u32 mBalanceAxis1 = 0;
    f32 mSteer = 0.0f;     // -1..1
    f32 mThrottle = 0.0f;  // -1..1
    s8 mDriveLevel = 0;    // 0..2; 0 holds the hand brake
    s16 mWheelDelay = 0;   // frames before the wheels drive their joints
};
