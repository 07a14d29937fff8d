#pragma once
// A model unit that can be bound to bodies of the physics world.
#include "uModel.h"

class cPhysicsBody;
class cResource;

class uHavokModel : public uModel {
    ZE_CLASS(uHavokModel, uModel)
public:
    uHavokModel();
    /// Removes the unit's body and releases its physics resource.
    ~uHavokModel() override;

    /// Page "HavokModel" after the model unit's list.
    void registerProperties(ZePropertyList& list) override;
    void move() override {}

    /// Whether the model's joint map gives a joint for `jointNo` (taken modulo 256).
    virtual bool hasJoint(u32 jointNo) const {
        (void)jointNo;
        return false;
    }
    /// Stores the largest joint number of the model's joints in `mJointNoMax` (0 without joints).
    void updateJointNoMax();
    /// The joint update: the model's joints from their motions and constraints.
    void solveJointConstraints() { uModel::updateLocalMatrix(); }
    /// Called before the joint update of a frame.
    virtual void beforeJointUpdate() {}
    /// Called after the joint update, before the world matrices are built.
    virtual void afterJointUpdate() {}
    /// The vehicle's gear inputs: bits 4 and 6 of pad 0's newly pressed buttons.
    virtual bool isGearUpInput() const;
    virtual bool isGearDownInput() const;
    /// Called for each contact record of the unit's body in physics step `step`.
    virtual void onPhysicsContact(const void* record, u32 step) {
        (void)record;
        (void)step;
    }

    cPhysicsBody* mpHavokBody = nullptr;
    cResource* mpHavokResource = nullptr;
    u32 mJointOn0 = 0xFFFFFFFF;  // bit n: joint n gets a joint body
    u32 mJointOn1 = 0xFFFFFFFF;  // bit n: joint 32 + n
    u32 mCharMaterial = 0;       // the shape user data of the unit's bodies
    u16 mJointNoMax = 0;
};
