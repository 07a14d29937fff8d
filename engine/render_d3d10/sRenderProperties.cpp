// The renderer's published frame, quality and mode properties and its Direct3D 10 format tables.
#include "sRender.h"

#include "ZeProperty.h"

void sRender::registerFrameProperties(ZePropertyList& list) {
    using P = ZeProperty;
    constexpr u16 kReadOnly = P::FlagReadOnly;
    list.add(P("PassProfile", P::TypeGroup, 0, this));
    list.add(P("mPassProfile", P::TypeClass, P::FlagArray, this, &mPass[0], kPassNum));

    list.add(P("TransProfile", P::TypeGroup, 0, this));
    list.add(P("mTrans", P::TypeClass, P::FlagArray | P::FlagNoWrite, this, &mTrans[0], kTransNum));
    list.add(P("", P::TypeGroupEnd, 0, this));
    list.add(P(
        "Empty SubScene", P::TypeS32, kReadOnly | P::FlagNoWrite, this,
        [](ZeObject*, u32, void* scratch) -> const void* {
            const s32 counter = cTrans::getSubSceneCounter();
            std::memcpy(scratch, &counter, sizeof(counter));
            return scratch;
        },
        nullptr));

    registerModeProperties(list);

    list.add(P("StateObject", P::TypeGroup, 0, this));
    list.add(P("mStateObjectNum", P::TypeU32, kReadOnly, this, zePropertyGetter<&sRender::getStateObjectNum>,
               nullptr));
    list.add(
        P("mBDStateNum", P::TypeU32, kReadOnly, this, zePropertyGetter<&sRender::getBDStateNum>, nullptr));
    list.add(
        P("mRSStateNum", P::TypeU32, kReadOnly, this, zePropertyGetter<&sRender::getRSStateNum>, nullptr));
    list.add(
        P("mDSStateNum", P::TypeU32, kReadOnly, this, zePropertyGetter<&sRender::getDSStateNum>, nullptr));
    list.add(P("mVertexDeclNum", P::TypeU32, kReadOnly, this, zePropertyGetter<&sRender::getVertexDeclNum>,
               nullptr));

    list.add(P("TransElements", P::TypeGroup, 0, this));
    list.add(P("Elements", P::TypeClassRef, kReadOnly | P::FlagNoWrite | P::FlagArray, this,
               zePropertyGetter<&sRender::getElement>, nullptr,
               zePropertyCountGetter<&sRender::getElementNum>));

    list.add(P("TempTextures", P::TypeGroup, 0, this));
    list.add(P("TempTexture", P::TypeClass, kReadOnly | P::FlagNoWrite | P::FlagArray, this,
               zePropertyGetter<&sRender::getTempTextureRecord>, nullptr,
               zePropertyCountGetter<&sRender::getTempTextureNum>));

    list.add(P("FrameTexture", P::TypeGroup, 0, this));
    constexpr u16 kFrame = kReadOnly | P::FlagNoWrite | P::FlagReference;
    list.add(P("mpScreenTexture", P::TypeClassRef, kFrame, this, &mpScreenTexture));
    list.add(P("mpScreenZTexture", P::TypeClassRef, kFrame, this, &mpScreenZTexture));
    list.add(P("mpReductionScreenTexture", P::TypeClassRef, kFrame, this, &mpReductionScreenTexture));
    list.add(P("mpScreenReductionZTexture", P::TypeClassRef, kFrame, this, &mpScreenReductionZTexture));
    list.add(P("mpCacheFrameTexture", P::TypeClassRef, kFrame, this, &mpCacheFrameTexture));
    list.add(P("Store Frame", P::TypeEvent, P::FlagNoWrite, this,
               [](ZeObject* owner, u32) { static_cast<sRender*>(owner)->requestStoreFrame(); }));

    list.add(P("Shader", P::TypeGroup, 0, this));
    list.add(P("mShaderWarming", P::TypeBool, 0, this, &mShaderWarming));
    list.add(P("Save Log", P::TypeEvent, P::FlagNoWrite, this,
               [](ZeObject* owner, u32) { static_cast<sRender*>(owner)->saveShaderLog(); }));
}

void sRender::registerQualityProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.add(P("RenderQualityControl", P::TypeGroup, 0, this));
    list.add(P("RenderFps", P::TypeF32, P::FlagReadOnly | P::FlagNoWrite, this,
               zePropertyGetter<&sRender::getRenderFps>, nullptr));
    list.add(P("mQuality", P::TypeU32, 0, this, &mQuality));
    list.add(P("mQualityControl", P::TypeU32, 0, this, &mQualityControl));
    list.add(P("mMinQuality", P::TypeU32, 0, this, &mMinQuality));
    list.add(P("mMaxQuality", P::TypeU32, 0, this, &mMaxQuality));
}

void sRender::registerModeProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.add(P("RenderingMode", P::TypeGroup, 0, this));
    list.add(P("mDynamicTrans", P::TypeBool, 0, this, &mDynamicTrans));
    list.add(P("mParallelTrans", P::TypeBool, 0, this, &mParallelTrans));
    list.add(P("mParallelRendering", P::TypeBool, 0, this, &mParallelRendering));
    list.add(P("mDisableRendering", P::TypeBool, 0, this, &mDisableRendering));
    list.add(P("mPSGPRCount", P::TypeU32, 0, this, &mPSGPRCount));
    list.add(P("mPersRate", P::TypeF32, 0, this, &mPersRate));
}

u32 sRender::getHDRFormat(u32 level) {
    static constexpr u32 kFormat[] = {28, 24, 26, 10, 2};
    return level < 5 ? kFormat[level] : kFormat[0];
}

void sRender::getMSAASamples(u32 choice, u32& count, u32& quality) {
    static constexpr u32 kCount[] = {1, 2, 4, 8, 1, 4, 8, 4, 8};
    static constexpr u32 kQuality[] = {0, 0, 0, 0, 0, 8, 8, 16, 16};
    count = choice < 9 ? kCount[choice] : 1;
    quality = choice < 9 ? kQuality[choice] : 0;
}
