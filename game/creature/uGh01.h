#pragma once
// The common creature: the benchmark fills its stages with it and turns each one by its quaternion.
#include "uGharl.h"

class uGh01 : public uGharl {
    ZE_CLASS(uGh01, uGharl)
public:
    uGh01() = default;

    // The points the creature think asks for.
    /// A new wander point around the generator into `mTargetPoint`.
    virtual void chooseWanderPoint() {}
    /// A point near the target into `mTargetPoint`.
    virtual void chooseTargetPoint() {}
    /// A random point in a ring around `mTargetPos` into `mTargetPoint`.
    virtual void chooseRingPoint() {}

    bool mIsReturn = false;
    cUnit* mpGenerator = nullptr;  // the generator the swarm belongs to; not owned
    ZeVector3 mTargetPoint;
};
