#pragma once
// A unit with a body in the physics world.
#include "cUnit.h"

class uHavokModel : public cUnit {
    ZE_CLASS(uHavokModel, cUnit)
public:
    uHavokModel() = default;
    ~uHavokModel() override = default;

    /// Called for each contact record of the unit's body in physics step `step`.
    virtual void onPhysicsContact(const void* record, u32 step) {
        (void)record;
        (void)step;
    }
};
