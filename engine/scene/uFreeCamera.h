#pragma once
// A camera flown with a pad's sticks, or carried by other units: a parent carries the eye point (and the
// target point without a target unit), a target unit carries the target point.
#include "uCamera.h"

class uFreeCamera : public uCamera {
    ZE_CLASS(uFreeCamera, uCamera)
public:
    /// Pad buttons the camera reads.
    enum Button : u32 {
        ButtonForward = 0x4,   // right stick pressed: the left stick's vertical axis moves forward
        ButtonFast = 0x100,    // left shoulder: motion x 4
        ButtonFaster = 0x200,  // right shoulder: motion x 4
    };
    static constexpr s32 kStickStep = 8191;  // stick units per motion or turning step

    uFreeCamera() = default;
    ~uFreeCamera() override = default;

    /// The camera's list, then the groups "Coord" and "Control".
    void registerProperties(ZePropertyList& list) override;
    /// Drops links to units no longer created or alive, then flies the camera with pad `mControlPad`.
    void move() override;
    ZeMatrix* getViewMatrix(ZeMatrix* out) const override;
    ZeMatrix* getProjMatrix(ZeMatrix* out) const override;

    cUnit* mpParent = nullptr;  // not owned; carries the eye point
    s32 mParentNo = -1;         // joint number for the parent's world matrix; -1 = the unit itself
    cUnit* mpTarget = nullptr;  // not owned; carries the target point
    s32 mTargetNo = -1;
    s32 mControlPad = -1;                       // pad 0 or 1; any other number = no pad control
    ZeVector3 mControlSpeed{1.0f, 1.0f, 1.0f};  // sideways, vertical and forward speed factors

private:
    /// Moves eye and target by the left stick, then turns the target and the up vector about the eye
    /// by the right stick.
    void fly(u32 buttons, s32 lx, s32 ly, s32 rx, s32 ry);
};
