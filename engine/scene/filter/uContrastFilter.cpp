/*
 * Remaps the scene's colours with a multiplier and an offset worked out from `mContrast` on each
 * draw.
 */
#include "uContrastFilter.h"

#include "ZeProperty.h"
#include "cTransTexture.h"
#include "sShaderNames.h"

ZE_CLASS_DEFINE(uContrastFilter, uFilter, Unit)

uContrastFilter::uContrastFilter() { mPriority = 0x20; }

void uContrastFilter::registerProperties(ZePropertyList& list) {
    uFilter::registerProperties(list);
    list.add(ZeProperty("mContrast", ZeProperty::TypeF32, 0, this, &mContrast));
}

void uContrastFilter::draw(cTrans* context) {
    cTrans::TextureBase* const screen = beginColorCorrectPass(context, "ContrastFilter", 4);
    if (!screen)
        return;
    // With 0.5 the pair is (2, -0.5): 0.25 goes to 0, 0.75 to 1, and 0.5 stays. Values below 1
    // thus raise the contrast, and the zero case avoids a division by zero.
    const ZeVector4 factor = mContrast == 0.0f
                                 ? ZeVector4(100.0f, -49.5f, 0.0f, 0.0f)
                                 : ZeVector4(1.0f / mContrast, 0.5f - 0.5f / mContrast, 0.0f, 0.0f);
    context->setVector(gCvTextureColor, factor);
    const cTrans::Block& block = context->getBlock();
    endScreenPass(*context, screen, block.mTargetWidth, block.mTargetHeight);
}
