#pragma once
// The oriented and glare quads' draws (types 2 and 14): one lit quad per live particle over the corners the
// quad pass placed.
#include "uEffectEdit.h"

class cTrans;

void drawOrientedQuad(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch);
void drawOrientedQuadLerp(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch);
/// Glare quads: faded by their distance and by the angle of their attitude to the eye.
void drawGlareQuad(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch);
void drawGlareQuadLerp(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch);
