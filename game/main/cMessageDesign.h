#pragma once
// The sprite sheet of the message windows that the message system draws through; made and drawn with the
// sprite layouts (game/ui/layout).
#include "ZeTypes.h"

class cTrans;

class cMessageDesign {
public:
    /// A sheet of `slotNum` sprite slots with `definition` and `texture` loaded (kept when they fail);
    /// null when out of memory. Defined with the sprite layouts.
    static cMessageDesign* create(u32 slotNum, const char* definition, const char* texture);
    virtual ~cMessageDesign() = default;

    /// Sprite `sprite` warped into four corners (top left, top right, bottom left, bottom right; pixels),
    /// with no owner; `isAdditive` draws without the texel inset.
    virtual void drawQuad(cTrans* context, u32 sprite, bool isAdditive, const f32 (&x)[4], const f32 (&y)[4],
                          u32 colour, u32 key, s32 priority, f32 depth) = 0;
};
