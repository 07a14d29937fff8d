#pragma once
// The angle between two vectors, shared by the game's maths and the key command.
#include "ZeVector.h"

#include <algorithm>
#include <cmath>

/// Radians between the two vectors: acos of the dot of the normalised vectors clamped to [−1, 1].
inline f32 angleBetween(const ZeVector3& a, const ZeVector3& b) {
    return std::acos(std::clamp(dot(normalize(a), normalize(b)), -1.0f, 1.0f));
}
