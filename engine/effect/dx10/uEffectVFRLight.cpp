// The light units of the variable-frame-rate light particles.
#include "uEffectVFR.h"

#if ZE_DX10
#include "sEffectVFR.h"
#include "sUnit.h"
#include "uPointLight.h"
#include "uSpotLight.h"

#include <new>

namespace {

/// A light of class `T` from the Unit heap, owned by `unit` under the particle's two claim words.
template <class T>
cUnit* makeLight(uEffectVFR& unit, const uEffectVFR::LightParticle& p) {
    void* block = unitAlloc(sizeof(T));
    return block ? new (block) T(&unit, p.mIdentity, p.mTimer) : nullptr;
}

}  // namespace

bool vfrAttachLight(uEffectVFR& unit, uEffectVFR::LightParticle& p, const ZeByteSpan& typeBlock) {
    if (p.mpLight)
        return true;
    const bool isSpot = ((vfrRead<u32>(typeBlock, 52) >> 8) & 15) == 1;
    cUnit* light = isSpot ? makeLight<uSynchroSpotLight>(unit, p) : makeLight<uSynchroPointLight>(unit, p);
    if (!light)
        return false;
    const sEffectVFR* system = sEffectVFR::spInstance;
    // The effect system's light line, or its event light line in EventMode.
    const u32 line = !system ? 30 : unit.isEventMode() ? system->getUnitLine() : system->getSideUnitLine();
    if (!sUnit::spInstance || !sUnit::spInstance->addUnit(line, light)) {
        delete light;
        return false;
    }
    p.mpLight = light;
    static_cast<uLight*>(light)->setDiffuseFactor(vfrRead<f32>(typeBlock, 96));
    return true;
}
#endif
