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
    Viewport* viewport = static_cast<Viewport*>(allocData(sizeof(Viewport), 16));
    if (!viewport)
        return;
    *viewport = Viewport();
    viewport->mRect[0] = rect;
    viewport->mMaxDepth[0] = 1.0f;
    viewport->mCount = 1;
    mpBlock->mpViewport = viewport;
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

cTrans::ShaderRecord* cTrans::resolveShaders() {
    sShader* shader = sShader::spInstance;
    Technique* technique = shader ? shader->getTechniqueHandle(mTechnique) : nullptr;
    if (!technique)
        return mpShaderRecord;
    technique->setUseMark();
    const u32 pass = mSelect & SelectPassMask;
    const u32 variant = (mSelect >> SelectVariantShift) & 0x1FFFFF;
    const u64 entry = u64(pass) * technique->getPipelineNum() + variant;
    // An entry past the table names no shader.
    const u32 word = entry < technique->getCombinationNum() ? technique->getCombination(u32(entry)) : ~0u;
    using T = Technique;
    const T::Shader* vertex = technique->getShader(T::StageVertex, word);
    const T::Shader* pixel = technique->getShader(T::StagePixel, word);
    const u32 valueNum = (vertex ? vertex->getReferenceNum() : 0) + (pixel ? pixel->getReferenceNum() : 0);
    auto* record = static_cast<ShaderRecord*>(
        allocData(u32(sizeof(ShaderRecord) + valueNum * sizeof(uintptr_t)), alignof(ShaderRecord)));
    if (!record)
        return nullptr;
    *record = ShaderRecord();
    record->mpTechnique = technique;
    record->mVertex = vertex ? T::vertexIndex(word) : kNoShaderIndex;
    record->mPixel = pixel ? T::pixelIndex(word) : kNoShaderIndex;
    record->mValueNum = valueNum;
    record->mpValue = reinterpret_cast<uintptr_t*>(record + 1);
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
    TextureBase* sized = colour ? colour : depth;
    if (!sized)
        return 0;
    sized->setUseMark();
    const u32 width = sized->getWidth() >> mip, height = sized->getHeight() >> mip;
    if (width != 0 && height != 0)
        setVector(gCvScreen, {f32(width), f32(height), 1.0f / f32(width), 1.0f / f32(height)});
    TargetRecord* record = allocRecord<TargetRecord>();
    if (!record)
        return 0;
    if (flags & TargetMainColour) {
        record->mSampleCount = (flags & TargetSamples8)   ? 8
                               : (flags & TargetSamples4) ? 4
                               : (flags & TargetSamples2) ? 2
                                                          : 0;
    } else {
        record->mpTexture = colour ? colour->getView() : nullptr;
        record->mMip = mip;
        record->mSlice = slice;
    }
    record->mColourFormat = colour ? (colourFormat >= 0 ? colourFormat : s32(colour->getFormat())) : -1;
    record->mWidth = width;
    record->mHeight = height;
    record->mDepthFormat = depth ? (depthFormat >= 0 ? depthFormat : kDefaultDepthFormat) : -1;
    record->mHalfSize = (flags & TargetHalfSize) ? 1 : 0;
    addItem(record);
    return mpBlock->mKey;
}

cTrans::ResolveRecord* cTrans::resolve(TextureBase* target, u32, const Rect* source, const s32* point, u32) {
    if (!target)
        return nullptr;
    target->setUseMark();
    ResolveRecord* record = allocRecord<ResolveRecord>();
    if (!record)
        return nullptr;
    record->mpTarget = target;
    record->mSource = source ? *source : Rect{0, 0, s32(target->getWidth()), s32(target->getHeight())};
    record->mX = point ? point[0] & ~7 : 0;
    record->mY = point ? point[1] & ~7 : 0;
    record->mDrawState = mpBlock->mDrawState;
    addItem(record);
    return record;
}
