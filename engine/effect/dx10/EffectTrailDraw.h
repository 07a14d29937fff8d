#pragma once
// The trail elements' draws: ribbons (types 1 and 6), facing ribbons (13), textured and plain line trails
// (3 and 4), each particle's trail built in the draw scratch; and the lens flare (7) in screen space.
#include "uEffectEdit.h"

class cTrans;

void drawTrailRibbon(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch);
void drawTrailRibbonLerp(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch);
/// Facing ribbons: faded by their distance and by the angle of their attitude to the eye.
void drawFacingRibbon(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch);
void drawFacingRibbonLerp(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch);
void drawLineTrail(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch);
void drawLineTrailLerp(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch);
void drawPlainTrail(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch);
void drawPlainTrailLerp(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch);
/// Lens flares need no scratch.
void drawLensFlare(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch);
void drawLensFlareLerp(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch);
