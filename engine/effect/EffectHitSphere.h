#pragma once
// The particle part of the hit spheres (type 8): the radius of both state slots.
#include "uEffectEdit.h"

namespace EffectHitSphere {

// Block offsets.
constexpr u32 kStartRadius = 0xC0;
constexpr u32 kMaxRadius = 0xC4;
constexpr u32 kGrowth = 0xC8;

inline f32* radius(uEffectEdit::Particle& particle) {
    return reinterpret_cast<f32*>(reinterpret_cast<u8*>(&particle) + sizeof(uEffectEdit::Particle));
}

}  // namespace EffectHitSphere
