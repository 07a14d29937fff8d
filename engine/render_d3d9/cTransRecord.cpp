// The recording operations whose records the Direct3D 9 executor reads: camera, viewport, shader
// resolution, render targets and resolves.
#include "cTrans.h"

#include "cTransTechnique.h"
#include "cTransTexture.h"
#include "sShader.h"
#include "sShaderNames.h"

void cTrans::setCamera(const ZeMatrix& view, const ZeMatrix& proj, const Rect& rect) {
    storeCamera(view, proj, rect);
    // No clip-plane parameter here: an enabled user plane goes and the stream records are rebuilt.
    Stream& stream = mpBlock->mStream;
    if (stream.mClip & 1) {
        stream.mClip &= ~1u;
        mSelect |= SelectBlockStreamStale | SelectDynamicStreamStale;
    }
    setViewport(mpBlock->mViewportRect);
}

void cTrans::setViewport(const Rect& rect) {
    if (!pushViewport(rect))
        return;
    const f32 w = f32(mpBlock->mTargetWidth), h = f32(mpBlock->mTargetHeight);
    const f32 vw = f32(rect.x1 - rect.x0), vh = f32(rect.y1 - rect.y0);
    if (w == 0.0f || h == 0.0f || vw == 0.0f || vh == 0.0f)
        return;
    // Half a pixel moves texel centres onto pixel centres.
    const f32 sx = vw / w * 0.5f + 0.5f / w, sy = vh / h * 0.5f + 0.5f / h;
    setVector(gCvScreenOfs, {f32(rect.x0) / w / sx + 1.0f, -(f32(rect.y0) / h / sy + 1.0f), 0.0f, 0.0f});
    setVector(gCvScreenScale, {sx, -sy, 0.0f, 0.0f});
    setVector(gCvViewportSizeInv, {1.0f / vw, 1.0f / vh, 0.0f, 0.0f});
}

// Records, in the command memory, the shaders of the current combination and the value each of their
// references has now. Without a technique the last record stays; null when the memory is full.
cTrans::ShaderRecord* cTrans::resolveShaders() {
    u32 word = 0;
    Technique* technique = selectCombination(word);
    if (!technique)
        return mpShaderRecord;
    using T = Technique;
    const T::Shader* vertex = technique->getShader(T::StageVertex, word);
    const T::Shader* pixel = technique->getShader(T::StagePixel, word);
    const u32 valueNum = (vertex ? vertex->getReferenceNum() : 0) + (pixel ? pixel->getReferenceNum() : 0);
    ShaderRecord* record = allocShaderRecord(technique, valueNum);
    if (!record)
        return nullptr;
    record->mVertex = vertex ? T::vertexIndex(word) : kNoShaderIndex;
    record->mPixel = pixel ? T::pixelIndex(word) : kNoShaderIndex;
    uintptr_t* value = record->mpValue;
    for (const T::Shader* s : {vertex, pixel}) {
        for (u32 r = 0; s && r < s->getReferenceNum(); ++r) {
            const u32 parameter = s->mpReferences[r] & 0xFFFF;
            *value++ = parameter < kParameterMax ? mpParam[parameter] : 0;
        }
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
    if (flags & TargetMainColour) {
        record->mSampleCount = sampleCount(flags, 0);
    } else {
        record->mpTexture = colour ? colour->getView() : nullptr;
        record->mMip = mip;
        record->mSlice = slice;
    }
    return mpBlock->mKey;
}

cTrans::ResolveRecord* cTrans::resolve(TextureBase* target, u32, const Rect* source, const s32* point, u32) {
    return addResolve(target, source, point);
}
