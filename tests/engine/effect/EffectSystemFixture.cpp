/*
 * Defines the class record of the test blur filter and publishes its fields by name, so that code
 * which knows only the property names can reach them on an instance.
 */
#include "EffectSystemFixture.h"

#include "ZeProperty.h"

ZE_CLASS_DEFINE(uTestBlurFilter, cUnit, Unit)

void uTestBlurFilter::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    // An entry is given the address of a field in this object, so its type must match the field's
    // width: mPass is a u16, and under TypeU32 a write would run past it.
    list.add(P("mMode", P::TypeU32, 0, this, &mMode));
    list.add(P("mPass", P::TypeU16, 0, this, &mPass));
    list.add(P("mPriority", P::TypeU32, 0, this, &mPriority));
    list.add(P("mWPos", P::TypeVector3, 0, this, &mWPos));
    list.add(P("mBlurStart", P::TypeF32, 0, this, &mBlurStart));
    list.add(P("mBlurWidth", P::TypeF32, 0, this, &mBlurWidth));
    list.add(P("mSamples", P::TypeU32, 0, this, &mSamples));
    list.add(P("mStartZ", P::TypeF32, 0, this, &mStartZ));
    list.add(P("mEndZ", P::TypeF32, 0, this, &mEndZ));
    list.add(P("mStartW", P::TypeF32, 0, this, &mStartW));
    list.add(P("mEndW", P::TypeF32, 0, this, &mEndW));
    list.add(P("mStartH", P::TypeF32, 0, this, &mStartH));
    list.add(P("mEndH", P::TypeF32, 0, this, &mEndH));
    list.add(P("mColor", P::TypeVector4, 0, this, &mColor));
    list.add(P("mBrightThreshold", P::TypeF32, 0, this, &mBrightThreshold));
    list.add(P("mSrcBlend", P::TypeU8, 0, this, &mSrcBlend));
    list.add(P("mDstBlend", P::TypeU8, 0, this, &mDstBlend));
    list.add(P("mBlendOp", P::TypeU8, 0, this, &mBlendOp));
}
