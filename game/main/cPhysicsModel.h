#pragma once
// What the physics world and the resource sets ask of a physics-bound model unit: the joints that get bodies,
// the largest joint number, the material of its bodies and the contacts of its body. The physics-bound model
// (uHavokModel) derives from it.
#include "ZeTypes.h"

class cUnit;
class uModel;

class cPhysicsModel {
public:
    /// The unit as a physics-bound model, or null (defined with the model, without a virtual call).
    static cPhysicsModel* of(cUnit* unit);
    /// The model unit.
    uModel* asModelUnit();
    /// Stores the largest joint number of the model's joints in `mJointNoMax` (0 without joints).
    void updateJointNoMax();

    /// Called for each contact record of the unit's body in physics step `step`.
    virtual void onPhysicsContact(const void* record, u32 step) {
        (void)record;
        (void)step;
    }

    /// Whether joint `joint` gets a joint body.
    bool isJointOn(s32 joint) const {
        return joint < 32 ? (mJointOn0 >> joint) & 1 : (mJointOn1 >> (joint - 32)) & 1;
    }

    u32 mJointOn0 = 0xFFFFFFFF;  // bit n: joint n gets a joint body
    u32 mJointOn1 = 0xFFFFFFFF;  // bit n: joint 32 + n
    u32 mCharMaterial = 0;       // the shape user data of the unit's bodies
    u16 mJointNoMax = 0;         // the largest joint number of the model, by `updateJointNoMax`

protected:
    ~cPhysicsModel() = default;
};
