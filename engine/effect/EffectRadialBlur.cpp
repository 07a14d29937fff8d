// The radial blurs' initialiser, update and element passes (type 11).
#include "EffectRadialBlur.h"

#include "ElementParam.h"
#include "sEffect.h"

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;

}  // namespace

namespace EffectRadialBlur {
namespace {

// A view into the element's own block, not a copy; mpParam must have kBlockSize bytes behind it.
ZeByteSpan blockOf(const Element& element) { return {element.mpParam, kBlockSize}; }

}  // namespace
}  // namespace EffectRadialBlur

void uEffectEdit::initRadialBlur(Element& element, Particle& particle, f32 fade) {
    using namespace EffectRadialBlur;
    Part& p = part(particle);
    sEffect* system = sEffect::spInstance;
    // The two keys together name the request in later update and cancel calls. The address alone
    // could recur when particle storage is reused, and the birth frame count helps tell such
    // particles apart.
    p.mKey0 = reinterpret_cast<uintptr_t>(&particle);
    p.mKey1 = system ? system->getFrameCount() : 0;
    p.mStrength[0] = p.mStrength[1] = fade;
    // The tests short-circuit, so no request is made when the blur is off or the system is absent.
    // In those cases, and when the request is refused, the particle is dead from birth.
    if (element.mpParam[kBlurOff] || !system ||
        !system->requestRadialBlur(this, p.mKey0, p.mKey1,
                                   ElementParam::read<u16>(element.mpParam, kPriority))) {
        particle.mLive = 0;
        return;
    }
    // Loads position and strength at once, so the request holds data before effectFeedRadialBlur
    // first runs.
    system->updateRadialBlur(this, p.mKey0, p.mKey1, particle.mPos[0], fade, blockOf(element));
}

// Each step a radial-blur particle moves and keeps its fade as the blur's strength. When it ends, its blur
// request is cancelled (with `kBlurOff` set none was made); a particle whose blur was cancelled just ends.
void uEffectEdit::updateRadialBlurs(Element& element) {
    using namespace EffectRadialBlur;
    for (Particle* particle = element.mpActiveTop; particle;) {
        particle->mCur ^= 1;
        ++particle->mWork;
        Part& p = part(*particle);
        if (particle->mPtclFlag & kCancelled) {
            particle->mLive = 0;
        } else {
            f32 fade = 1.0f;
            const u32 moved = moveParticle(element, *particle);
            // A particle whose motion has ended skips the fade step; either end leads to the same
            // cancel.
            if ((moved & StepEnd) || (getFadeRate(element, *particle, fade, moved) & StepEnd)) {
                if (!element.mpParam[kBlurOff] && sEffect::spInstance)
                    sEffect::spInstance->cancelRadialBlur(this, p.mKey0, p.mKey1);
                particle->mLive = 0;
            } else {
                p.mStrength[particle->mCur & 1] = fade;
            }
        }
        ++element.mParticleNum;
        // The next pointer of a dead particle is not read here, because freeParticle hands back
        // where to continue.
        particle = particle->mLive ? particle->mpNext : freeParticle(element, particle);
    }
}

// Blends from the previous slot to the current one: strengths 0.8 and 0.6 at t 0.25 give 0.75.
void effectFeedRadialBlur(const Element& element, uEffectEdit& unit) {
    using namespace EffectRadialBlur;
    sEffect* system = sEffect::spInstance;
    if (element.mpParam[kBlurOff] || !system)
        return;
    const f32 t = unit.getTimeInterpolationRate();
    for (Particle* particle = element.mpActiveTop; particle; particle = particle->mpNext) {
        Part& p = part(*particle);
        const u32 c = particle->mCur & 1, s = c ^ 1;
        const ZeVector3 pos = particle->mPos[s] + (particle->mPos[c] - particle->mPos[s]) * t;
        const f32 strength = p.mStrength[s] + (p.mStrength[c] - p.mStrength[s]) * t;
        system->updateRadialBlur(&unit, p.mKey0, p.mKey1, pos, strength, blockOf(element));
    }
}

// Frees nothing itself. The flag makes updateRadialBlurs end the particle without cancelling
// twice, and it is set even when the system is gone.
void effectCancelRadialBlurs(const Element& element, uEffectEdit& unit) {
    using namespace EffectRadialBlur;
    sEffect* system = sEffect::spInstance;
    if (element.mpParam[kBlurOff])
        return;
    for (Particle* particle = element.mpActiveTop; particle; particle = particle->mpNext) {
        Part& p = part(*particle);
        if (system)
            system->cancelRadialBlur(&unit, p.mKey0, p.mKey1);
        particle->mPtclFlag |= kCancelled;
    }
}
