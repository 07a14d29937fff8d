#pragma once
// The GPU sprites' draws (type 9): the first view of a frame writes every particle's point into the
// element's GPU particle list, every view draws the list.
#include "sGpuParticle.h"
#include "uEffectEdit.h"

void drawGpuSprite(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch);
void drawGpuSpriteLerp(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch);
/// The depth key of a GPU sprite draw: 4,095 in batch mode 5, the fixed key with key flag bit 5, else the
/// view depth of the element (at most 4,094; a negative one 0 with key flag bit 1, else negative).
s32 effectGpuElementKey(const sGpuParticle::Batch& batch, const uEffectEdit::Element& element);
/// The flag word of the element's blend bytes 172-174 and primitive flags.
u32 effectGpuFlagWord(const uEffectEdit::Element& element);
