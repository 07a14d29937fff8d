// The lens flare's initialiser and update.
#include "EffectLensFlare.h"

#include "EffectParticleInit.h"
#include "ElementParam.h"

#include <algorithm>
#include <cstring>

namespace EffectLensFlare {

// Integer division drops a partial record: a count byte of 5 with 80 bytes in section E gives
// min(5, 80 / 32) = 2.
u32 flareCount(const u8* block) {
    return std::min<u32>(block[kFlareNum],
                         ElementParam::read<u32>(block, ElementParam::kSectionESize) / u32(sizeof(Record)));
}

Record record(const uEffectEdit::Element& element, u32 k) {
    Record r;
    // The copy means section E needs no particular alignment, and k is not checked here.
    std::memcpy(&r, element.mpParamE + sizeof(Record) * k, sizeof(Record));
    return r;
}

// The two slots lie back to back, so with 3 flares slot 1 starts at word 3. The stride comes from
// the block, so a change of the flare count would move slot 1.
u32* colors(const uEffectEdit::Element& element, uEffectEdit::Particle& particle, u32 slot) {
    return &uEffectEdit::partOf<u32>(particle, element.mExtOffset) +
           size_t(slot) * flareCount(element.mpParam);
}

}  // namespace EffectLensFlare

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;

}  // namespace

namespace EffectLensFlare {
namespace {

/// The slot's colours from the records; the count in use.
u32 loadColors(const Element& element, Particle& particle, u32 slot) {
    // Without section E or a colour part the count is 0, and callers then skip the hook and the
    // slot copy.
    const u32 m = element.mpParamE && element.mExtOffset ? flareCount(element.mpParam) : 0;
    u32* out = m ? colors(element, particle, slot) : nullptr;
    for (u32 k = 0; k < m; ++k)
        out[k] = record(element, k).mColor;
    return m;
}

}  // namespace
}  // namespace EffectLensFlare

void uEffectEdit::initLensFlare(Element& element, Particle& particle, f32 fade) {
    using namespace EffectLensFlare;
    Part& p = part(particle);
    p.mFade[0] = p.mFade[1] = fade;
    p.mAttitude[0] = p.mAttitude[1] = effectAttitudeDirection(*this, element, kAttitude);
    const u32 m = loadColors(element, particle, 0);
    if (m == 0)
        return;
    if (const u8 hook = element.mpParam[ElementParam::kHookNo])
        colorHook(hook, colors(element, particle, 0), m, 1.0f, particle.mPos[0]);
    // Copied after the hook, so both slots start with the hooked colours.
    std::memcpy(colors(element, particle, 1), colors(element, particle, 0), sizeof(u32) * m);
}

void uEffectEdit::updateLensFlares(Element& element) {
    stepParticles(element, &uEffectEdit::updateLensFlare);
}

void uEffectEdit::updateLensFlare(Particle& particle, Element& element) {
    using namespace EffectLensFlare;
    Part& p = part(particle);
    const u32 c = particle.mCur & 1;
    f32 fade;
    u32 result;
    // On false the particle is marked dead and this slot keeps its old fade and attitude.
    if (!effectStepMoveFade(*this, element, particle, nullptr, fade, result)) {
        particle.mLive = 0;
        return;
    }
    p.mFade[c] = fade;
    p.mAttitude[c] = effectAttitudeDirection(*this, element, kAttitude);
    // Without a hook the birth colours stay as they are. With one, the slot is reloaded from the
    // records first, so the hook does not work on its own earlier result.
    if (const u8 hook = element.mpParam[ElementParam::kHookNo]) {
        if (const u32 m = loadColors(element, particle, c))
            colorHook(hook, colors(element, particle, c), m, 1.0f, particle.mPos[c]);
    }
}
