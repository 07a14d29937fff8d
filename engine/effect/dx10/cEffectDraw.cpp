#include "cEffectDraw.h"

#include "EffectSpriteDraw.h"
#include "sRender.h"

namespace {

const cEffectDraw::Routines kRoutines[16] = {
    {&drawSprite, &drawSpriteLerp},  // 0 sprite
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},                                          // 1-11
    {&drawFacingSprite, &drawFacingSpriteLerp},  // 12 facing sprite
    {},
    {},
    {},  // 13-15
};

}  // namespace

cEffectDraw::cEffectDraw() { spInstance = this; }

cEffectDraw::~cEffectDraw() {
    if (spInstance == this)
        spInstance = nullptr;
}

cEffectRenderer::View cEffectDraw::getView(cTrans* context) const {
    View view;
    if (!context)
        return view;
    const cTrans::Block& block = context->getBlock();
    view.mPassMask = u8(block.mFlags & 0xFF);
    view.mpPlane = block.mPlane;
    view.mJobNo = s32(context->getIndex());
    return view;
}

u32 cEffectDraw::getModeWord() const { return sRender::spInstance ? 1 : 0; }

void cEffectDraw::drawElement(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch,
                              bool lerp) {
    const Routines& routines = getRoutines(element.mType);
    if (Routine routine = lerp ? routines.mLerp : routines.mPlain)
        routine(unit, context, element, scratch);
}

const cEffectDraw::Routines& cEffectDraw::getRoutines(u32 type) {
    static const Routines none;
    return type < 16 ? kRoutines[type] : none;
}
