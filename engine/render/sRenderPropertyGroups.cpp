// The property groups both renderers publish alike: quality control, gamma curves, profiles, rendering
// modes, the frame textures and the shader log.
#include "sRender.h"

#include "ZeProperty.h"
#include "cTransTexture.h"

// The register functions below call this before adding the properties of a group, so the order of
// the calls carries the grouping.
void sRender::addPropertyGroup(ZePropertyList& list, const char* name) { list.addGroup(this, name); }

void sRender::registerQualityProperties(ZePropertyList& list) {
    using P = ZeProperty;
    addPropertyGroup(list, "RenderQualityControl");
    // Computed on each read from the last render time, so it has no setter. It is not the main
    // loop's rate, which drawViewports prints on the screen.
    list.add(
        P("RenderFps", P::TypeF32, P::FlagReadOnly, this, zePropertyGetter<&sRender::getRenderFps>, nullptr));
    // A value written here lasts only while mQualityControl is 0. Otherwise controlQuality clamps
    // it to the range of mMinQuality and mMaxQuality and moves it by single steps.
    list.add(P("mQuality", P::TypeU32, 0, this, &mQuality));
    list.add(P("mQualityControl", P::TypeU32, 0, this, &mQualityControl));
    list.add(P("mMinQuality", P::TypeU32, 0, this, &mMinQuality));
    list.add(P("mMaxQuality", P::TypeU32, 0, this, &mMaxQuality));
}

void sRender::registerGammaProperties(ZePropertyList& list) {
    using P = ZeProperty;
    addPropertyGroup(list, "Gamma Correct");
    // The template argument picks the curve: 0 is red, 1 green and 2 blue. Access goes through the
    // getter and setter, so a change always passes through setCurve.
    list.add(P("CurveR", P::TypeEaseCurve, P::FlagKind1, this, zePropertyGetter<&sRender::getCurve<0>>,
               zePropertySetter<&sRender::setCurve<0>>));
    list.add(P("CurveG", P::TypeEaseCurve, P::FlagKind1, this, zePropertyGetter<&sRender::getCurve<1>>,
               zePropertySetter<&sRender::setCurve<1>>));
    list.add(P("CurveB", P::TypeEaseCurve, P::FlagKind1, this, zePropertyGetter<&sRender::getCurve<2>>,
               zePropertySetter<&sRender::setCurve<2>>));
}

void sRender::registerProfileProperties(ZePropertyList& list) {
    using P = ZeProperty;
    constexpr u16 kRecords = P::FlagArray | P::FlagNoWrite;
    addPropertyGroup(list, "PassProfile");
    // Publishes the renderer's own array in place: the address of the first record and the count,
    // as for mTrans below.
    list.add(P("mPassProfile", P::TypeClass, kRecords, this, &mPass[0], kPassNum));
    addPropertyGroup(list, "TransProfile");
    list.add(P("mTrans", P::TypeClass, kRecords, this, &mTrans[0], kTransNum));
    // Closes TransProfile, so that the counter below does not appear as part of it.
    list.addGroupEnd(this);
    // The address comes from a static function of cTrans, so the number belongs to all contexts
    // together although the renderer is named as owner.
    list.add(P("Empty SubScene", P::TypeS32, P::FlagReadOnly, this, &cTrans::subSceneCounter()));
}

void sRender::registerModeProperties(ZePropertyList& list) {
    using P = ZeProperty;
    addPropertyGroup(list, "RenderingMode");
    // Matters only together with mParallelTrans: drawUnits reads it to choose the flags for
    // running the jobs, and without parallel recording there are no jobs.
    list.add(P("mDynamicTrans", P::TypeBool, 0, this, &mDynamicTrans));
    list.add(P("mParallelTrans", P::TypeBool, 0, this, &mParallelTrans));
    // The same member as the "RenderingThread" settings item, so both show and change one value.
    list.add(P("mParallelRendering", P::TypeBool, 0, this, &mParallelRendering));
    list.add(P("mDisableRendering", P::TypeBool, 0, this, &mDisableRendering));
    list.add(P("mPSGPRCount", P::TypeU32, 0, this, &mPSGPRCount));
    list.add(P("mPersRate", P::TypeF32, 0, this, &mPersRate));
}

void sRender::registerFrameTextureProperties(ZePropertyList& list) {
    using P = ZeProperty;
    constexpr u16 kFrame = P::FlagReadOnly | P::FlagNoWrite;
    constexpr u16 kEvent = P::FlagNoWrite | P::FlagCommand;
    addPropertyGroup(list, "FrameTexture");
    list.add(P("mpScreenTexture", P::TypeClassRef, kFrame, this, &mpScreenTexture));
    list.add(P("mpScreenZTexture", P::TypeClassRef, kFrame, this, &mpScreenZTexture));
    list.add(P("mpReductionScreenTexture", P::TypeClassRef, kFrame, this, &mpReductionScreenTexture));
    list.add(P("mpScreenReductionZTexture", P::TypeClassRef, kFrame, this, &mpScreenReductionZTexture));
    list.add(P("mpCacheFrameTexture", P::TypeClassRef, kFrame, this, &mpCacheFrameTexture));
    // The lambda captures nothing, so it can serve as a plain function; it reaches the renderer
    // through the owner, which is the `this` given here.
    list.add(P("Store Frame", P::TypeEvent, kEvent, this,
               [](ZeObject* owner, u32) { static_cast<sRender*>(owner)->requestStoreFrame(); }));

    addPropertyGroup(list, "Shader");
    list.add(P("mShaderWarming", P::TypeBool, P::FlagNoWrite, this, &mShaderWarming));
    list.add(P("Save Log", P::TypeEvent, kEvent, this,
               [](ZeObject* owner, u32) { static_cast<sRender*>(owner)->saveShaderLog(); }));
}
