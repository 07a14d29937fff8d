#pragma once
// Base of the controllers: units that drive a character.
#include "cUnit.h"

class uCamera;
struct ZeVector3;

class uControl : public cUnit {
    ZE_CLASS(uControl, cUnit)
public:
    enum Type : u32 { TypePlayer = 0 };

    uControl() = default;
    ~uControl() override = default;

    /// A new controller of `type` (0: the class named "uCtrlPlayer"); null for other types or when no
    /// such class makes one.
    static uControl* create(u32 type);

    /// Binds the controller's think to its character.
    virtual void bindThink() {}
    /// The camera unit's eye position; the zero vector without a camera unit.
    void getCameraPos(ZeVector3& out) const;
    /// The camera unit's target position; the zero vector without a camera unit.
    void getTargetPos(ZeVector3& out) const;

    uCamera* mpCamera = nullptr;  // the camera unit of a camera controller; not owned
};
