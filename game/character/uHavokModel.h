#pragma once
// A unit with a body in the physics world.
#include "uCoord.h"

class uHavokModel : public uCoord {
    ZE_CLASS(uHavokModel, uCoord)
public:
    uHavokModel() = default;
    ~uHavokModel() override = default;

    /// Called for each contact record of the unit's body in physics step `step`.
    virtual void onPhysicsContact(const void* record, u32 step) {
        (void)record;
        (void)step;
    }
};
