// The hit spheres' update (type 8): a radius per slot growing to its maximum.
#include "EffectHitSphere.h"

#include "ElementParam.h"

#include <algorithm>

// Each step a hit sphere moves and grows by `kGrowth` up to `kMaxRadius`; it ends with its motion or fade,
// or when its radius shrinks to zero.
void uEffectEdit::updateHitSpheres(Element& element) {
    using ElementParam::read;
    const f32 growth = read<f32>(element.mpParam, EffectHitSphere::kGrowth);
    const f32 maximum = read<f32>(element.mpParam, EffectHitSphere::kMaxRadius);
    for (Particle* particle = element.mpActiveTop; particle;) {
        particle->mCur ^= 1;
        ++particle->mWork;
        f32* radius = EffectHitSphere::radius(*particle);
        const u32 c = particle->mCur & 1;
        f32 fade = 1.0f;
        const u32 moved = moveParticle(element, *particle);
        if ((moved & StepEnd) || (getFadeRate(element, *particle, fade, moved) & StepEnd)) {
            particle->mLive = 0;
        } else {
            const f32 r = radius[c ^ 1] + growth;
            if (r <= 0.0f)
                particle->mLive = 0;
            else
                radius[c] = std::min(r, maximum);
        }
        ++element.mParticleNum;
        particle = particle->mLive ? particle->mpNext : freeParticle(element, particle);
    }
}
