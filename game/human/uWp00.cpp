// The anchor weapon's placements as another machine reports them.
#include "uWeapon.h"

void uWp00::placeAnchor(u8 action, const ZeVector3& position, const ZeQuaternion& turn) {
    mpAnchorHook = nullptr;
    setPos(position);
    setQuat(turn);
    mAnchorQuat = turn;
    requestActionForce(ModeAction, action);
}

void uWp00::hookAnchor(cUnit* unit, u8 joint, const ZeVector3& position, const ZeQuaternion& turn) {
    mpAnchorHook = unit;
    mAnchorJoint = joint;
    mAnchorHookPos = position;
    mAnchorHookQuat = turn;
    requestActionForce(ModeAction, 6);
}
