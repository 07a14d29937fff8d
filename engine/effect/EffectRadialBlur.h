#pragma once
// The particle part of the radial blurs (type 11): the owner keys of the blur request and the strength of
// both state slots; and the element passes that load and withdraw the request.
#include "uEffectEdit.h"

namespace EffectRadialBlur {

struct Part {
    uintptr_t mKey0;  // the particle
    u32 mKey1;        // the system's frame count at creation
    f32 mStrength[2];
};

constexpr u32 kBlurOff = 0xC0;
constexpr u32 kPriority = 0xC4;
constexpr u32 kBlockSize = 0x100;
constexpr u32 kCancelled = 0x1000;  // particle flag: the unit withdrew the request

inline Part& part(uEffectEdit::Particle& particle) { return uEffectEdit::partOf<Part>(particle); }

}  // namespace EffectRadialBlur

/// Loads the request of every live particle with its interpolated position and strength.
void effectFeedRadialBlur(const uEffectEdit::Element& element, uEffectEdit& unit);
/// Withdraws the request of every live particle and marks it to end at its next step.
void effectCancelRadialBlurs(const uEffectEdit::Element& element, uEffectEdit& unit);
