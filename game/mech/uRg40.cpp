#include "uRg40.h"
#include "ZeAngle.h"

#include <cmath>

constinit ZeClassRecord<uRg40> uRg40::sClassRecord{"uRg40", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   0x02400000, 0};

bool uRg40::isFront(const ZeVector3& point) const {
    const f32 yaw = f32(getDirAngle() & kZeAngleMask) * kZeAngleStep;
    const ZeVector3 to = point - getPos();
    return to.x * std::sin(yaw) + to.z * std::cos(yaw) > 0.0f;
}
