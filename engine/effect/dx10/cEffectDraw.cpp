/*
 * Serves the effect unit as its renderer: it reduces a render context to the few values a View
 * holds, picks a draw routine from the element's type number and passes GPU particle lists to
 * sGpuParticle. Construction publishes the object through spInstance, after its member mLights has
 * published itself in the same way. A null context, an absent sGpuParticle or a type without
 * routines gives a default view, a null list or no drawing.
 */
#include "cEffectDraw.h"

#include "EffectGpuSpriteDraw.h"
#include "EffectMeshDraw.h"
#include "EffectModelDraw.h"
#include "EffectQuadDraw.h"
#include "EffectSpriteDraw.h"
#include "EffectTrailDraw.h"
#include "sRender.h"

cEffectDraw::cEffectDraw() { spInstance = this; }

cEffectDraw::~cEffectDraw() {
    // A renderer constructed later has replaced the pointer, and clearing it then would cut that
    // one off.
    if (spInstance == this)
        spInstance = nullptr;
}

cEffectRenderer::View cEffectDraw::getView(cTrans* context) const {
    View view;
    if (!context)
        return view;
    const cTrans::Block& block = context->getBlock();
    view.mPassMask = u8(block.getPassKind());
    view.mpPlane = block.mPlane;
    view.mJobNo = s32(context->getIndex());
    return view;
}

u32 cEffectDraw::getModeWord() const { return sRender::spInstance ? 1 : 0; }

void cEffectDraw::drawElement(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch,
                              bool lerp) {
    const Routines routines = getRoutines(element.mType);
    if (Routine routine = lerp ? routines.mLerp : routines.mPlain)
        routine(unit, context, element, scratch);
}

void* cEffectDraw::createGpuList(u32 capacity) {
    return sGpuParticle::spInstance ? sGpuParticle::spInstance->createList(capacity) : nullptr;
}

// Marks the list for removal and frees nothing here; `list` must not be null, although
// createGpuList can return null.
void cEffectDraw::releaseGpuList(void* list) { static_cast<sGpuParticle::List*>(list)->mRemove = true; }

cEffectDraw::Routines cEffectDraw::getRoutines(u32 type) {
    switch (type) {
    case 0:
        return {&drawSprite, &drawSpriteLerp};
    case 1:
    case 6:
        return {&drawTrailRibbon, &drawTrailRibbonLerp};
    case 2:
        return {&drawOrientedQuad, &drawOrientedQuadLerp};
    case 3:
        return {&drawLineTrail, &drawLineTrailLerp};
    case 4:
        return {&drawPlainTrail, &drawPlainTrailLerp};
    case 5:
        return {&drawModelParticle, &drawModelParticleLerp};
    case 7:
        return {&drawLensFlare, &drawLensFlareLerp};
    case 9:
        return {&drawGpuSprite, &drawGpuSpriteLerp};
    case 10:
        return {&drawMesh, &drawMeshLerp};
    case 12:
        return {&drawFacingSprite, &drawFacingSpriteLerp};
    case 13:
        return {&drawFacingRibbon, &drawFacingRibbonLerp};
    case 14:
        return {&drawGlareQuad, &drawGlareQuadLerp};
    default:
        return {};
    }
}
