#pragma once
// The particle part of the point lights (type 15): the light's colour, intensity and reach per state slot,
// the owner keys, the light and the reach animation; and the element passes that feed and drop the lights.
#include "uEffectEdit.h"

#include <cstddef>

namespace EffectPointLight {

struct Part {
    u32 mColor[2];  // after fading
    f32 mIntensity[2];
    f32 mReachStart[2];
    f32 mReachEnd[2];
    uintptr_t mKey0;  // the particle
    u32 mKey1;        // the system's frame count at creation
    void* mpLight;
    u32 mBaseColor;
    f32 mStart;
    f32 mEnd;
    f32 mStartSpeed;
    f32 mEndSpeed;
    f32 mScale;
    f32 mScaleSpeed;
    f32 mSeeds[4];  // the larger layout only: wave, colour, scale, scale speed
};
// The type part of rows 0 and 1 (80 and 96 bytes with 32-bit pointers) grows by 16 bytes on 64 bits.
static_assert(offsetof(Part, mSeeds) <= 80 + 16 && sizeof(Part) <= 96 + 16);

// Block offsets.
constexpr u32 kAttr = 0xC0;
constexpr u32 kReachStart = 0xD0;
constexpr u32 kReachStartSpeed = 0xD8;
constexpr u32 kReachEnd = 0xE0;
constexpr u32 kReachEndSpeed = 0xE8;
constexpr u32 kScale = 0xF0;
constexpr u32 kScaleSpeed = 0xF8;

// Particle flag bits.
enum Flag : u32 {
    FlagScaleMoves = 0x1,
    FlagWaveCurve = 0x4,
    FlagColorCurve = 0x8,
    FlagScaleSpeedCurve = 0x20,
    FlagScaleCurve = 0x40,
    FlagReachMoves = 0x1000,
};

inline Part& part(uEffectEdit::Particle& particle) { return uEffectEdit::partOf<Part>(particle); }

}  // namespace EffectPointLight

/// Confirms and loads the light of every live particle, interpolated between the state slots; a light
/// that is gone leaves its particle without one.
void effectFeedPointLight(const uEffectEdit::Element& element, uEffectEdit& unit);
/// Lets go of the light of every live particle (each light ends itself a frame later).
void effectDropPointLights(const uEffectEdit::Element& element);
