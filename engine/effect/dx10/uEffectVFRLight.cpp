// The light units of the variable-frame-rate light particles.
#include "uEffectVFR.h"

#if ZE_DX10
#include "cEffectLightUnits.h"
#include "sEffectVFR.h"
#include "uLight.h"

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
#endif
