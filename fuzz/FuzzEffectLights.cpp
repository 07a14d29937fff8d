// The light particles' light units for the native build, which has no light units: none can be made, so a
// light particle ends at its birth.
#include "uEffectVFR.h"

bool vfrAttachLight(uEffectVFR&, uEffectVFR::LightParticle&, const ZeByteSpan&) { return false; }

uLight* vfrParticleLight(const uEffectVFR::LightParticle&) { return nullptr; }

void vfrApplyLights(uEffectVFR&, uEffectVFR::Generator&) {}
