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
    Viewport* viewport = static_cast<Viewport*>(allocData(sizeof(Viewport), 16));
    if (!viewport)
        return;
    *viewport = Viewport();
    viewport->mRect[0] = rect;
    viewport->mMaxDepth[0] = 1.0f;
    viewport->mCount = 1;
    mpBlock->mpViewport = viewport;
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

cTrans::ShaderRecord* cTrans::resolveShaders() {
    sShader* shader = sShader::spInstance;
    Technique* technique = shader ? shader->getTechniqueHandle(mTechnique) : nullptr;
    if (!technique)
        return mpShaderRecord;
    technique->setUseMark();
    const u32 pass = mSelect & SelectPassMask;
    const u32 variant = (mSelect >> SelectVariantShift) & 0x1FFFFF;
    const u64 entry = u64(pass) * technique->getPipelineNum() + variant;
    // An entry past the table names no shader of any stage.
    const u32 word = entry < technique->getCombinationNum() ? technique->getCombination(u32(entry)) : ~0u;
    using T = Technique;
    const T::Shader* shaders[3] = {technique->getShader(T::StageVertex, word),
                                   technique->getShader(T::StagePixel, word),
                                   technique->getShader(T::StageGeometry, word)};
    u32 valueNum = 0;
    for (const T::Shader* s : shaders)
        valueNum += s ? s->getBindingNum() : 0;
    auto* record = static_cast<ShaderRecord*>(
        allocData(u32(sizeof(ShaderRecord) + valueNum * sizeof(uintptr_t)), alignof(ShaderRecord)));
    if (!record)
        return nullptr;
    *record = ShaderRecord();
    record->mpTechnique = technique;
    record->mCombination = word;
    record->mValueNum = valueNum;
    record->mpValue = reinterpret_cast<uintptr_t*>(record + 1);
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
    if (!colour)
        flags |= TargetMainColour;
    if (flags & TargetMainColour) {
        record->mViewNum = 0;
        record->mSampleCount = (flags & TargetSamples8)   ? 8
                               : (flags & TargetSamples4) ? 4
                               : (flags & TargetSamples2) ? 2
                                                          : 1;
    } else {
        record->mpView[0] = colour->getTargetView(colour->getCopy(), mip + slice * colour->getLevelCount());
        record->mViewNum = 1;
        record->mSampleCount = 1;
    }
    record->mColourFormat = colour ? (colourFormat >= 0 ? colourFormat : s32(colour->getFormat())) : -1;
    record->mWidth = width;
    record->mHeight = height;
    record->mDepthFormat = depth ? (depthFormat >= 0 ? depthFormat : 45) : -1;
    record->mHalfSize = (flags & TargetHalfSize) ? 1 : 0;
    addItem(record);
    return mpBlock->mKey;
}

cTrans::ResolveRecord* cTrans::resolve(TextureBase* target, u32 flags, const Rect* source, const s32* point,
                                       u32 mip) {
    if (!target)
        return nullptr;
    target->setUseMark();
    ResolveRecord* record = allocRecord<ResolveRecord>();
    if (!record)
        return nullptr;
    record->mpTarget = target;
    record->mFlags = flags;
    record->mSource = source ? *source : Rect{0, 0, s32(target->getWidth()), s32(target->getHeight())};
    record->mX = point ? point[0] & ~7 : 0;
    record->mY = point ? point[1] & ~7 : 0;
    record->mMip = mip;
    record->mDrawState = mpBlock->mDrawState;
    addItem(record);
    return record;
}
