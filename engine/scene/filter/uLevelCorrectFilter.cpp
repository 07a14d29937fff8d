/*
 * Maps each channel of the view's image from an input range through a gamma to an output range in
 * one colour-correction pass. The fields hold levels on a 0 to 1 scale, and the 0..255 properties
 * reach the same fields through scaling accessors. draw turns the levels into offsets and factors
 * before it sends them.
 */
#include "uLevelCorrectFilter.h"

#include "ZeProperty.h"
#include "cTransTexture.h"
#include "sShaderNames.h"

ZE_CLASS_DEFINE(uLevelCorrectFilter, uFilter, Unit)

uLevelCorrectFilter::uLevelCorrectFilter() { mPriority = 32; }

void uLevelCorrectFilter::registerProperties(ZePropertyList& list) {
    uFilter::registerProperties(list);
    using P = ZeProperty;
    using F = uLevelCorrectFilter;
    list.addGroup(this, "Input");
    list.add(P("mInBlack", P::TypeVector4, 0, this, &mInBlack));
    list.add(P("mInWhite", P::TypeVector4, 0, this, &mInWhite));
    list.add(P("mInputGamma", P::TypeVector4, 0, this, &mInputGamma));
    list.addGroup(this, "Output");
    list.add(P("mOutBlack", P::TypeVector4, 0, this, &mOutBlack));
    list.add(P("mOutWhite", P::TypeVector4, 0, this, &mOutWhite));
    // These four repeat levels listed above on another scale, so setting either form changes the
    // same field: 51 here is stored as about 0.2.
    list.add(P("mInputBlack", P::TypeVector4, P::FlagNoWrite, this, zePropertyGetter<&F::getInputBlack>,
               zePropertySetter<&F::setInputBlack>));
    list.add(P("mInputWhite", P::TypeVector4, P::FlagNoWrite, this, zePropertyGetter<&F::getInputWhite>,
               zePropertySetter<&F::setInputWhite>));
    list.add(P("mOutputBlack", P::TypeVector4, P::FlagNoWrite, this, zePropertyGetter<&F::getOutputBlack>,
               zePropertySetter<&F::setOutputBlack>));
    list.add(P("mOutputWhite", P::TypeVector4, P::FlagNoWrite, this, zePropertyGetter<&F::getOutputWhite>,
               zePropertySetter<&F::setOutputWhite>));
}

void uLevelCorrectFilter::draw(cTrans* context) {
    cTrans::TextureBase* const screen = beginColorCorrectPass(context, "LevelCorrectFilter", 1);
    if (!screen)
        return;
    // Unguarded reciprocals: equal black and white points or a zero gamma send infinities.
    const ZeVector4& b = mInBlack;
    const ZeVector4& w = mInWhite;
    context->setVector(gCvInBlack, mInBlack);
    // Sent as reciprocals: a gamma of 2 gives 0.5.
    context->setVector(gCvInGamma, {1.0f / mInputGamma.x, 1.0f / mInputGamma.y, 1.0f / mInputGamma.z, 0.0f});
    // The input range goes out as a factor: black 0.2 and white 0.7 send 1 / 0.5 = 2.
    context->setVector(gCvInWhite,
                       {1.0f / (w.x - b.x), 1.0f / (w.y - b.y), 1.0f / (w.z - b.z), 1.0f / (w.w - b.w)});
    context->setVector(gCvOutBlack, mOutBlack);
    // The output range goes out as its length above black: black 0.1 and white 0.9 send 0.8.
    context->setVector(gCvOutWhite, {mOutWhite.x - mOutBlack.x, mOutWhite.y - mOutBlack.y,
                                     mOutWhite.z - mOutBlack.z, mOutWhite.w - mOutBlack.w});
    endScreenPass(*context, screen, s32(screen->getWidth()), s32(screen->getHeight()));
}
