// The light units of the variable-frame-rate light particles: made on demand, named by checked handles and
// fed once a frame.
#include "uEffectVFR.h"

#if ZE_DX10
#include "EffectPrim.h"
#include "cEffectLightUnits.h"
#include "sEffectVFR.h"
#include "uPointLight.h"
#include "uSpotLight.h"

namespace {

using U = uEffectVFR;
using G = U::Generator;
using P = U::Particle;

}  // namespace

bool vfrAttachLight(uEffectVFR& unit, uEffectVFR::LightParticle& p, const ZeByteSpan& typeBlock) {
    if (vfrParticleLight(p))
        return true;
    p.mLight = 0;
    const bool isSpot = ((vfrRead<u32>(typeBlock, 52) >> 8) & 15) == 1;
    const sEffectVFR* system = sEffectVFR::spInstance;
    // The effect system's light line, or its event light line in EventMode.
    const u32 line = !system ? 30 : unit.isEventMode() ? system->getUnitLine() : system->getSideUnitLine();
    p.mLight = cEffectLightUnits::makeSynchroLight(isSpot, &unit, p.mIdentity, p.mTimer, line);
    uLight* light = vfrParticleLight(p);
    if (!light)
        return false;
    light->setDiffuseFactor(vfrRead<f32>(typeBlock, 96));
    return true;
}

uLight* vfrParticleLight(const uEffectVFR::LightParticle& p) {
    return cEffectLightUnits::findSynchroLight(p.mLight);
}

// After the steps of a frame: each light takes its particle's values blended between the two slots by the
// interpolation rate, so lights move smoothly between steps. Confirming the synchro keeps the light alive
// for this frame.
void vfrApplyLights(U& unit, G& g) {
    const ZeByteSpan& type = g.mTypeParam;
    const f32 t = unit.getTimeInterpolationRate();
    const bool isSpot = ((vfrRead<u32>(type, 0x34) >> 8) & 15) == 1;
    for (P* base = g.mpActiveHead; base; base = base->mpNext) {
        auto& p = static_cast<U::LightParticle&>(*base);
        uLight* light = vfrParticleLight(p);
        if (!light) {
            p.mLight = 0;
            continue;
        }
        const u32 k = p.mState & 1;
        light->setAttr(vfrRead<u8>(type, 0x30) | 0x40u);
        light->setGroup(vfrRead<u32>(type, 0x08));
        const u32 col = effectLerpColor(p.mColor[k ^ 1], p.mColor[k], t);
        // The colour's alpha scales the intensity; both bytes are taken to 0-1.
        const f32 scale = vfrLerpSlots(p.mIntensity, p, t) * f32(col >> 24) / (255.0f * 255.0f);
        light->setColor({scale * f32(col & 0xFF), scale * f32((col >> 8) & 0xFF),
                         scale * f32((col >> 16) & 0xFF), light->getColor().w});
        const ZeVector3 pos = vfrLerpPos(p, t);
        const f32 start = vfrLerpSlots(p.mReachA, p, t), end = vfrLerpSlots(p.mReachB, p, t);
        if (auto* spot = isSpot ? zeCast<uSynchroSpotLight>(light) : nullptr) {
            const auto& record =
                *reinterpret_cast<const U::SpotRecord*>(reinterpret_cast<const u8*>(&p) + g.mTypeOfs);
            spot->mPos = pos;
            spot->mStart = start;
            spot->mEnd = end;
            spot->mCone = vfrLerpSlots(record.mConeA, p, t);
            spot->mSpread = vfrLerpSlots(record.mConeB, p, t);
            spot->mDir = lerp(record.mDir[k ^ 1], record.mDir[k], t);
            spot->mSynchro.confirm(&unit, p.mIdentity, p.mTimer);
        } else if (auto* point = zeCast<uSynchroPointLight>(light)) {
            point->mPos = pos;
            point->mStart = start;
            point->mEnd = end;
            point->mSynchro.confirm(&unit, p.mIdentity, p.mTimer);
        }
    }
}
#endif
