#pragma once
// Float helpers and the constants shared by the vector, matrix and shape code.
#include "ZeTypes.h"

#include <cmath>

/// Lengths below this are never normalised: the vector is used as it is.
constexpr f32 kZeEpsilon = 1.1920929e-7f;
constexpr f32 kZePi = 3.14159265f;
constexpr f32 kZeHalfPi = 1.5707964f;
constexpr f32 kZeDegree = 0.017453292f;  // radians
constexpr f32 kZeFloatMax = 3.4028235e38f;

inline f32 zeAbs(f32 value) { return std::fabs(value); }
/// Every length of the maths and shape code goes through here.
inline f32 zeSqrt(f32 value) { return std::sqrt(value); }
inline f32 zeTan(f32 value) { return std::tan(value); }
