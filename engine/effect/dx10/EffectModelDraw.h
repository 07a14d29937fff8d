#pragma once
// The model particles' draws (type 5): one primitive of the element's model per live particle, lit once
// per element.
#include "uEffectEdit.h"

class cTrans;

void drawModelParticle(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch);
void drawModelParticleLerp(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch);
