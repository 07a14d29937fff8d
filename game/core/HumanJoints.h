#pragma once
// The weapon-joint tables of the human classes, named by the joints of their slots 6 and 7, which the human
// classes and the online lobby's previews share.
#include "ZeTypes.h"

namespace HumanJoints {

inline constexpr u32 kTableSize = 16;  // eight s16 joint numbers, low byte first

// Slots 0 and 1 on joints 19 and 20, slots 2 to 5 without a joint.
inline constexpr u8 k2928[kTableSize] = {19,   0,    20,   0,    0xFF, 0xFF, 0xFF, 0xFF,
                                         0xFF, 0xFF, 0xFF, 0xFF, 29,   0,    28,   0};
inline constexpr u8 k2028[kTableSize] = {19,   0,    20,   0,    0xFF, 0xFF, 0xFF, 0xFF,
                                         0xFF, 0xFF, 0xFF, 0xFF, 20,   0,    28,   0};
inline constexpr u8 k2021[kTableSize] = {19,   0,    20,   0,    0xFF, 0xFF, 0xFF, 0xFF,
                                         0xFF, 0xFF, 0xFF, 0xFF, 20,   0,    21,   0};

}  // namespace HumanJoints
