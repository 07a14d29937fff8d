#pragma once
// The sprite elements' draws (types 0 and 12): one sprite primitive per live particle, from the previous
// step's slot or between the last two steps.
#include "uEffectEdit.h"

class cTrans;

void drawSprite(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch);
void drawSpriteLerp(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch);
/// Facing sprites: faded by their distance and by the angle of their attitude to the eye.
void drawFacingSprite(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch);
void drawFacingSpriteLerp(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch);
