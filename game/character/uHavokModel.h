#pragma once
// A model unit that can be bound to bodies of the physics world.
#include "cPhysicsModel.h"
#include "uModel.h"

class cPhysicsBody;
class cPhysicsConstraint;
class cPhysicsGenericData;
class cPhysicsVehicle;
class cResource;
class rHavokConstraintLayout;
class rHavokVehicleData;

class uHavokModel : public uModel, public cPhysicsModel {
    ZE_CLASS(uHavokModel, uModel)
public:
    static constexpr u32 kJointTableNum = 64;  // joint numbers the ragdoll mapping can address
    static constexpr f32 kImpactSpeedMin = 3.0f;

    uHavokModel();
    /// Removes the unit's body and releases its physics resource.
    ~uHavokModel() override;

    /// Page "HavokModel" after the model unit's list.
    void registerProperties(ZePropertyList& list) override;
    void move() override {}

    /// Whether the model's joint map gives a joint for `jointNo` (taken modulo 256).
    virtual bool hasJoint(u32 jointNo) const { return getJoint(jointNo) != nullptr; }
    /// The joint update: the model's joints from their motions and constraints.
    void solveJointConstraints() { uModel::updateLocalMatrix(); }
    /// Called before the joint update of a frame.
    virtual void beforeJointUpdate() {}
    /// Called after the joint update, before the world matrices are built.
    virtual void afterJointUpdate() {}
    /// One frame of a driver on `vehicle`: gears, throttle and steering from the six input queries, into
    /// the vehicle's driver input. `steer` and `throttle` (-1 to 1) and `gear` (0-2) are the caller's from
    /// frame to frame. With the data's balance system, `axisSet` takes the upright frame at `axisIndex` and
    /// its steered turn at `steerIndex` (the two bases of `balance`).
    virtual void driveVehicle(cPhysicsVehicle* vehicle, const rHavokVehicleData* data, f32& steer,
                              f32& throttle, s8& gear, cPhysicsConstraint* balance,
                              cPhysicsGenericData* axisSet, u32 axisIndex, u32 steerIndex);
    // The vehicle inputs: pad 0's newly pressed bits 4 and 6 shift; its held bits 13, 14, 7 and 5 brake,
    // accelerate and steer.
    virtual bool isShiftUpInput() const;
    virtual bool isShiftDownInput() const;
    virtual bool isBrakeInput() const;
    virtual bool isAccelInput() const;
    virtual bool isSteerMinusInput() const;
    virtual bool isSteerPlusInput() const;
    virtual void reservedHook(u32 argument) { (void)argument; }

    /// The body's pose into `mPos` and `mQuat`.
    void readBodyTransform();
    /// `mPos` and `mQuat` onto the body.
    void writeBodyTransform();
    /// The ragdoll mapping: `bodies[i]` is the body of layout entry i, `bodies[0]` the root, whose pose
    /// becomes the unit's. Each listed joint takes its body's rotation in the frame of its parent body (or
    /// of the unit) and keeps its translation. References or parents naming a joint number the model lacks
    /// or past the table, parent codes below -3, and -2 or -3 on the first reference handled are skipped.
    void applyBodiesToJoints(const rHavokConstraintLayout* layout, cPhysicsBody* const* bodies);
    /// The wheel mapping: each wheel joint takes the rotation of the vehicle's wheel in the frame of its
    /// parent joint. Tyre records naming joints the model lacks are skipped.
    void applyVehicleWheels(const rHavokVehicleData* data, cPhysicsVehicle* vehicle);
    /// The effect of a contact record (`sHavok::ContactRecord`): -1 for a slow one, else by its material.
    static s32 getImpactEffectId(const void* record);

    cPhysicsBody* mpHavokBody = nullptr;
    cResource* mpHavokResource = nullptr;

private:
    /// The joint's rotation from `matrix`; its translation stays.
    static void setJointRotation(Joint& joint, const ZeMatrix& matrix);
    /// The balance constraint's upright frame and its steered turn.
    static void writeBalanceAxes(cPhysicsConstraint* balance, cPhysicsGenericData* axisSet, u32 axisIndex,
                                 u32 steerIndex, f32 steer);
};
