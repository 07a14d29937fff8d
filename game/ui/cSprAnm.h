#pragma once
// Sprite animation objects: sprite layouts with their texture, drawn entry by entry into a render context.
// The layouts come with the menus; until then nothing loads and nothing is drawn.
#include "ZeTypes.h"

class cTrans;

class cSprAnm {
public:
    explicit cSprAnm(u32 slotNum) : mSlotNum(slotNum) {}

    /// Loads the layout and its texture by name; false while no layout can be read.
    bool load(const char* layout, const char* texture);
    /// Draws entry `index` over the four corners (top left, top right, bottom left, bottom right) with
    /// blend mode 0 or 64 and the colour.
    void draw(cTrans* context, u32 index, u32 blend, const f32 (&x)[4], const f32 (&y)[4], u32 colour);

    u32 getSlotNum() const { return mSlotNum; }

private:
    u32 mSlotNum;
};
