#pragma once
// The part of the grappling anchor that the folders below the human read and set: its turn, the joint of
// the hooked unit with the hook's point and turn in it, and the placings another machine reports. The
// anchor (uWp00) derives from it.
#include "ZeVector.h"

class ZeObject;
class cUnit;

class cAnchorState {
public:
    // Defined with the anchor, without a virtual call.
    /// `unit` as an anchor's state when it is the anchor; null otherwise.
    static cAnchorState* of(ZeObject* unit);
    static const cAnchorState* of(const ZeObject* unit);

    /// Actions 3, 4 and 5: the anchor placed at `position` with `turn` (another machine's report).
    virtual void placeAnchor(u8 action, const ZeVector3& position, const ZeQuaternion& turn) = 0;
    /// Action 6: the anchor hooked at joint `joint` of `unit`, at `position` with `turn` from the joint.
    virtual void hookAnchor(cUnit* unit, u8 joint, const ZeVector3& position, const ZeQuaternion& turn) = 0;

    ZeQuaternion mAnchorQuat = ZeQuaternion::identity();
    cUnit* mpAnchorHook = nullptr;  // the hooked unit; not owned
    u8 mAnchorJoint = 0xFF;         // its joint; 0xFF none
    ZeVector3 mAnchorHookPos;       // the hook's point and turn in the joint's frame
    ZeQuaternion mAnchorHookQuat = ZeQuaternion::identity();

protected:
    ~cAnchorState() = default;
};
