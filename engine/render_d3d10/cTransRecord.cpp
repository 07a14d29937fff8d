// The recording operations whose records the Direct3D 10 executor reads: camera, viewports, shader
// resolution, render targets and resolves.
#include "cTrans.h"

#include "cTransTechnique.h"
#include "cTransTexture.h"
#include "sRender.h"
#include "sShader.h"
#include "sShaderNames.h"

void cTrans::setCamera(const ZeMatrix& view, const ZeMatrix& proj, const Rect& rect) {
    storeCamera(view, proj, rect);
    setVector(gCvClipPlane, {0.0f, 0.0f, 0.0f, 1.0f});
    setViewport(rect);
}

void cTrans::setViewport(const Rect& rect) {
    if (!pushViewport(rect))
        return;
    const f32 vw = f32(rect.x1 - rect.x0), vh = f32(rect.y1 - rect.y0);
    const f32 w = f32(mpBlock->mTargetWidth), h = f32(mpBlock->mTargetHeight);
    if (vw == 0.0f || vh == 0.0f)
        return;
    setVector(gCvScreenOfs,
              {2.0f * f32(rect.x0) / vw + 1.0f, -(2.0f * f32(rect.y0) / vh + 1.0f), 0.0f, 0.0f});
    setVector(gCvScreenScale,
              {w != 0.0f ? vw / (2.0f * w) : 0.0f, h != 0.0f ? -vh / (2.0f * h) : 0.0f, 0.0f, 0.0f});
    setVector(gCvViewportSizeInv, {1.0f / vw, 1.0f / vh, 0.0f, 0.0f});
}

bool cTrans::setViewports(u32 count, const Rect* rects) {
    if (count > kViewportMax)
        return false;
    Viewport* viewport = static_cast<Viewport*>(allocData(sizeof(Viewport), 16));
    if (!viewport)
        return false;
    *viewport = Viewport();
    for (u32 i = 0; i < count; ++i) {
        viewport->mRect[i] = rects[i];
        viewport->mMaxDepth[i] = 1.0f;
    }
    viewport->mCount = count;
    mpBlock->mpViewport = viewport;
    return true;
}

// Records, in the command memory, the shaders of the current combination and the value each of their
// references has now. Without a technique the last record stays; null when the memory is full.
cTrans::ShaderRecord* cTrans::resolveShaders() {
    u32 word = 0;
    Technique* technique = selectCombination(word);
    if (!technique)
        return mpShaderRecord;
    using T = Technique;
    const T::Shader* shaders[3] = {technique->getShader(T::StageVertex, word),
                                   technique->getShader(T::StagePixel, word),
                                   technique->getShader(T::StageGeometry, word)};
    u32 valueNum = 0;
    for (const T::Shader* s : shaders)
        valueNum += s ? s->getBindingNum() : 0;
    ShaderRecord* record = allocShaderRecord(technique, valueNum);
    if (!record)
        return nullptr;
    record->mCombination = word;
    uintptr_t* value = record->mpValue;
    for (const T::Shader* s : shaders) {
        for (u32 b = 0; s && b < s->getBindingNum(); ++b)
            *value++ = mpParam[s->mpBindings[b] & 0x3FF];
    }
    mpShaderRecord = record;
    mSelect &= ~u32(SelectShaderStale);
    return record;
}

u32 cTrans::setRenderTarget(TextureBase* colour, TextureBase* depth, u32 flags, u32 mip, u32 slice,
                            s32 colourFormat, s32 depthFormat) {
    TargetRecord* record = addTarget(colour, depth, flags, mip, colourFormat, depthFormat);
    if (!record)
        return 0;
    if (!colour || (flags & TargetMainColour)) {
        record->mViewNum = 0;
        record->mSampleCount = sampleCount(flags, 1);
    } else {
        record->mpView[0] = colour->getTargetView(colour->getCopy(), mip + slice * colour->getLevelCount());
        record->mViewNum = 1;
        record->mSampleCount = 1;
    }
    return mpBlock->mKey;
}

cTrans::ResolveRecord* cTrans::resolve(TextureBase* target, u32 flags, const Rect* source, const s32* point,
                                       u32 mip) {
    ResolveRecord* record = addResolve(target, source, point);
    if (record) {
        record->mFlags = flags;
        record->mMip = mip;
    }
    return record;
}
