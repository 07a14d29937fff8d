/*
 * Defines the shared zero vector and blends quaternions with weights taken from the angle between
 * them.
 */
#include "ZeVector.h"

#include <cmath>

constinit const ZeVector3 gZeVectorZero;

ZeQuaternion slerp(const ZeQuaternion& q, const ZeQuaternion& e, f32 t) {
    constexpr f64 kLinear = 0.9999998807907104;
    f32 d = dot(q, e);
    f32 sign = 1.0f;
    if (d < 0.0f) {
        d = -d;
        sign = -1.0f;
    }
    f32 k0 = 1.0f - t;
    f32 k1 = t;
    // At d = 1 theta and sine are 0 and the division would be 0 / 0, so the linear weights stay.
    if (f64(d) < kLinear) {
        const f32 theta = std::acos(d);
        const f32 sine = std::sin(theta);
        k0 = std::sin((1.0f - t) * theta) / sine;
        k1 = std::sin(t * theta) / sine;
    }
    k0 *= sign;
    return {k0 * q.x + k1 * e.x, k0 * q.y + k1 * e.y, k0 * q.z + k1 * e.z, k0 * q.w + k1 * e.w};
}
