/*
 * Shifts the colours of the view's image in one colour-correction pass, with the shift vector set
 * between the base class's begin and end helpers.
 */
#include "uHSVFilter.h"

#include "ZeProperty.h"
#include "cTransTexture.h"
#include "sShaderNames.h"

ZE_CLASS_DEFINE(uHSVFilter, uFilter, Unit)

uHSVFilter::uHSVFilter() { mPriority = 32; }

void uHSVFilter::registerProperties(ZePropertyList& list) {
    uFilter::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "ColorCorrect HSV");
    list.add(P("mShiftHue", P::TypeF32, 0, this, &mShiftHue));
    list.add(P("mShiftSaturation", P::TypeF32, 0, this, &mShiftSaturation));
    list.add(P("mShiftValue", P::TypeF32, 0, this, &mShiftValue));
}

void uHSVFilter::draw(cTrans* context) {
    cTrans::TextureBase* const screen = beginColorCorrectPass(context, "HSVFilter", 0);
    if (!screen)
        return;
    // The factor is 1/360, so a hue shift of 90 degrees is sent as 0.25 turns; the other two go
    // unchanged.
    context->setVector(gCvShiftHSV, {mShiftHue * 0.0027777778f, mShiftSaturation, mShiftValue, 0.0f});
    endScreenPass(*context, screen, s32(screen->getWidth()), s32(screen->getHeight()));
}
