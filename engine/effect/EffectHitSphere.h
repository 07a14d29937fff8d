#pragma once
// The particle part of the hit spheres (type 8): the radius of both state slots.
#include "uEffectEdit.h"

namespace EffectHitSphere {

// Block offsets.
constexpr u32 kStartRadius = 0xC0;
constexpr u32 kMaxRadius = 0xC4;
constexpr u32 kGrowth = 0xC8;

inline f32* radius(uEffectEdit::Particle& particle) { return &uEffectEdit::partOf<f32>(particle); }

}  // namespace EffectHitSphere
