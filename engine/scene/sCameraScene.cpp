// What a viewport records of its scene: the camera, planes, fog and camera values of every context and, on
// the main context, the frame around the scene: the scene surface with its depth and clear, the depth-only
// half of the depth pass, the depth and colour copies, the half-size effect layer, the occlusion target and
// the copy back to display range at the start of the filters.
#include "cTransTexture.h"
#include "cTransVertexDecl.h"
#include "rTexture.h"
#include "sCamera.h"
#include "sRender.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "uCamera.h"
#include "uFilter.h"

#include <cstring>

namespace {

// Layers of the sort key.
enum Layer : u32 {
    LayerBegin = 0,
    LayerZPass = 1,
    LayerSolid = 2,
    LayerNuki = 3,
    LayerOcclusion = 4,
    LayerTransparent = 6,
    LayerEffect = 7,
    LayerTransparentNZ = 8,
    LayerFilter = 9,
    LayerScreen = 10,
};
constexpr u32 kLayerMiddle = 0x80000;
constexpr u32 kLayerEnd = 0xFFFFF;
// The screen vertex declaration and the draw state of the copy quad.
constexpr u32 kCameraCopyDecl = 3;
constexpr u32 kCameraCopyDrawState = 0x47C80440;
constexpr u32 kCameraCopyColour = 0xFFFFFFFF;
#if ZE_DX10
constexpr f32 kTexelCentre = 0.0f;
#else
constexpr f32 kTexelCentre = 0.5f;      // texel centres on pixel centres
#endif

/// One screen quad over the context's viewport showing `region` of a `width` × `height` texture.
void drawCopyQuad(const cTrans::Rect& region, u32 width, u32 height, cTrans& trans, u32 colour) {
    if (sShader::spInstance &&
        trans.getBlock().mStream.mpDecl != sShader::spInstance->getDecl(kCameraCopyDecl))
        trans.setVertexDecl(sShader::spInstance->getDecl(kCameraCopyDecl));
    trans.getBlock().mDrawState = kCameraCopyDrawState;
    u32 start = 0;
    auto* v = static_cast<f32*>(trans.allocVertices(4, start));
    if (!v)
        return;
    const f32 left = (f32(region.x0) + kTexelCentre) / f32(width),
              right = (f32(region.x1) + kTexelCentre) / f32(width);
    const f32 top = (f32(region.y0) + kTexelCentre) / f32(height),
              bottom = (f32(region.y1) + kTexelCentre) / f32(height);
    const f32 corners[4][4] = {
        {-1, 1, left, top}, {-1, -1, left, bottom}, {1, 1, right, top}, {1, -1, right, bottom}};
    for (u32 i = 0; i < 4; ++i) {
        f32* vertex = v + i * 6;
        vertex[0] = corners[i][0];
        vertex[1] = corners[i][1];
        vertex[2] = 0.0f;
        std::memcpy(&vertex[3], &colour, 4);
        vertex[4] = corners[i][2];
        vertex[5] = corners[i][3];
    }
    trans.draw(false, cTrans::TopologyTriangleStrip, cTrans::kQuadCount, start);
}

/// The render state's multisample bit (13 to 16) of target flags.
u32 sampleBit(u32 flags) {
    if (flags & cTrans::TargetSamples8)
        return cTrans::Block::kSampleMode8;
    if (flags & cTrans::TargetSamples4)
        return cTrans::Block::kSampleMode4;
    if (flags & cTrans::TargetSamples2)
        return cTrans::Block::kSampleMode2;
    return cTrans::Block::kSampleModeNone;
}

/// Red, green and blue halved, alpha kept.
u32 halved(u32 argb) { return (argb & 0xFF000000) | ((argb >> 1) & 0x007F7F7F); }

ZeMatrix transposed(const ZeMatrix& m) {
    ZeMatrix t;
    for (u32 i = 0; i < 4; ++i) {
        for (u32 j = 0; j < 4; ++j)
            t.m[i][j] = m.m[j][i];
    }
    return t;
}

/// a × c + b × (1 - c), element by element.
ZeMatrix blend(const ZeMatrix& a, const ZeMatrix& b, f32 c) {
    ZeMatrix r;
    for (u32 i = 0; i < 4; ++i) {
        for (u32 j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][j] * c + b.m[i][j] * (1.0f - c);
    }
    return r;
}

template <class T>
uintptr_t address(const T& value) {
    return reinterpret_cast<uintptr_t>(&value);
}

}  // namespace

void sCamera::Viewport::drawScene(cTrans* trans, s32 context) {
    sRender* render = sRender::spInstance;
    if (!render)
        return;
    // Targets; the reduced depth follows the reduction bit of the previous frame.
    cTrans::TextureBase* colour = nullptr;
    cTrans::TextureBase* depth = nullptr;
    cTrans::TextureBase* reducedDepth = nullptr;
    if (mAttr & AttrFullScreen) {
        colour = render->getScreenTexture();
        depth = render->getScreenZTexture();
        if (mAttr & AttrReduced)
            reducedDepth = render->getScreenReductionZTexture();
    } else if (mpRenderTarget) {
        colour = mpRenderTarget->getTexture();
        depth = mpSceneZBuffer;
    }
    if (mAttr & AttrNoDepth)
        depth = reducedDepth = nullptr;
    if (!colour)
        return;
    const u32 samples = cTrans::sampleFlagsOf(render->getMSAA());
    const cTrans::Texture* half = render->getReductionScreenTexture();
    const bool isReduced =
        half && colour->getWidth() / 2 == half->getWidth() && colour->getHeight() / 2 == half->getHeight();
    mAttr = isReduced ? mAttr | AttrReduced : mAttr & ~u32(AttrReduced);

    // The capture's motion blur and sub-pixel offset.
    const cRenderCamera* cameras = cRenderCamera::spInstance;
    const f32 blurRate = cameras ? cameras->mViewBlurRate : 0.0f;
    const ZeMatrix view = blurRate > 0.0f ? blend(mPrevView, mView, blurRate) : mView;
    ZeMatrix proj = blurRate > 0.0f ? blend(mPrevProj, mProj, blurRate) : mProj;
    const f32 w = f32(mRegion.right - mRegion.left), h = f32(mRegion.bottom - mRegion.top);
    const f32 ox = (1.0f - (cameras ? cameras->mAAOffsetX : 0.0f)) * 2.0f / w;
    const f32 oy = (cameras ? cameras->mAAOffsetY : 0.0f) * 2.0f / h;
    // The previous camera is seen with the same shift, so that the shift is no motion: a still camera
    // moves nothing in the velocity image or the camera's motion blur.
    ZeMatrix prevProj = mPrevProj;
    for (ZeMatrix* shifted : {&proj, &prevProj}) {
        for (u32 i = 0; i < 4; ++i) {
            shifted->m[i][0] += shifted->m[i][3] * ox;
            shifted->m[i][1] += shifted->m[i][3] * oy;
        }
    }

    cTrans::Block& block = trans->getBlock();
    u32 flags = block.mFlags & ~(cTrans::Block::kTargetBit9 | cTrans::Block::kTargetRangeMask |
                                 cTrans::Block::kSampleModeMask);
    if (colour->getFormat() == uFilter::kHalfFloatFormat)
        flags |= cTrans::Block::kTargetRangeFloat;
    else if (mAttr & AttrMediumRange)
        flags |= cTrans::Block::kTargetRangeMedium;
    block.mFlags = flags | sampleBit(samples);
    block.mpSceneTexture = colour;
    block.mTargetWidth = s32(colour->getWidth());
    block.mTargetHeight = s32(colour->getHeight());
    block.mpSceneDepth = depth;
    block.mpExtraTexture = nullptr;
    block.mpSecondDepth = reducedDepth;
    const cTrans::Rect region = {mRegion.left, mRegion.top, mRegion.right, mRegion.bottom};
    trans->setCamera(view, proj, region);
    const ZeMatrix& eye = block.mViewI;
    trans->setViewerPos({eye.m[3][0], eye.m[3][1], eye.m[3][2]});
    // Culling planes from a camera unit's own matrices.
#if ZE_DX10
    const uCamera* culling = mpTestCamera;
#else
    const uCamera* culling = mpCamera;  // its volume without the blend and the sub-pixel shift
#endif
    if (culling) {
        ZeMatrix cullView, cullProj;
        culling->getProjMatrix(&cullProj);
        culling->getViewMatrix(&cullView);
        frustumPlanes(inverse(cullView * cullProj), block.mPlane, kZeFrustumSideNum);
    }

    // The shader values of frame buffer b: filled by the main context, bound in every context.
#if ZE_DX10
    const u32 b = render->getFrameParity() & 1;
#else
    const u32 b = cTrans::getRecordIndex() & 1;
#endif
    if (context == 0) {
        mFogFactorParam[b] =
            ZeVector4(mFogStart, 0.0f, mFogEnd != mFogStart ? 1.0f / (mFogEnd - mFogStart) : 0.0f,
                      mFogPlaneWidth > 0.0f ? -1.0f / mFogPlaneWidth : 0.0f);
        mFogPlaneParam[b] = ZeVector4(mFogPlaneDir.x, mFogPlaneDir.y, mFogPlaneDir.z, mFogPlaneDist);
        mFogColorParam[b] = mFogColor;
        mViewParam[b] = transposed(view);
        mProjParam[b] = transposed(proj);
        mViewProjParam[b] = transposed(view * proj);
        mPrevViewParam[b] = transposed(mPrevView);
        mPrevProjParam[b] = transposed(prevProj);
        mPrevViewProjParam[b] = transposed(mPrevView * prevProj);
        mEyePosParam[b] = ZeVector4(eye.m[3][0], eye.m[3][1], eye.m[3][2], eye.m[3][3]);
    }
    trans->setSlot(gCvFogFactor, address(mFogFactorParam[b]));
    trans->setSlot(gCvFogPlane, address(mFogPlaneParam[b]));
    trans->setSlot(gCvFogColor, address(mFogColorParam[b]));
    trans->setSlot(gCvView, address(mViewParam[b]));
    trans->setSlot(gCvProj, address(mProjParam[b]));
    trans->setSlot(gCvViewProj, address(mViewProjParam[b]));
    trans->setSlot(gCvPrevView, address(mPrevViewParam[b]));
    trans->setSlot(gCvPrevProj, address(mPrevProjParam[b]));
    trans->setSlot(gCvPrevViewProj, address(mPrevViewProjParam[b]));
    trans->setSlot(gCvEyePos, address(mEyePosParam[b]));
    trans->setSwitch(gCvFogEnable, mFogColor.w > 0.0f);
    if (context != 0)
        return;

    const u32 surface = samples | cTrans::TargetMainColour;
    const s32 point[2] = {region.x0, region.y0};
    const u32 clear = ((mAttr & AttrClearColor) ? cTrans::ClearColour : 0u) |
                      ((mAttr & AttrClearDepth) ? cTrans::ClearDepth | cTrans::ClearStencil : 0u);
    auto clearRegion = [&] {
        if (clear)
            trans->addClear(&region, clear, halved(mClearColor), mClearZ, mClearStencil);
    };
    trans->setKeyPassOrder(LayerBegin, 0);
    trans->addBeginMarker(0);

    // The copy back to display range at the start of the filters.
    trans->setKeyPassOrder(LayerFilter, 0);
    trans->setRenderTarget(colour, nullptr, cTrans::TargetMainColour, 0, 0, -1, -1);
    trans->setViewport(region);
    trans->setTechnique(tCvLDR2Copy, 0);
    trans->setTexture(CvBaseSampler, colour);
    block.mBlend = cTrans::kDefaultBlend;
    drawCopyQuad(region, colour->getWidth(), colour->getHeight(), *trans, kCameraCopyColour);
    trans->resolve(colour, 0, &block.mViewportRect, point, 0);
    block.mDrawState = cTrans::kCopyDrawState;
    trans->setRenderTarget(colour, nullptr, 0, 0, 0, -1, -1);
    trans->setKeyPassOrder(LayerScreen, 0);
    trans->setRenderTarget(colour, nullptr, 0, 0, 0, -1, -1);

    // Effects at half size: the screen reduced at the start of EFFECT and drawn back at its end.
    if ((mAttr & AttrReduced) && depth) {
        trans->setKeyPassOrder(LayerEffect, 0);
#if ZE_DX10
        render->reduceScreen(*trans);
#else
        render->beginReducedScene(*trans);
#endif
        trans->setKeyPassOrder(LayerEffect, kLayerEnd);
#if ZE_DX10
        render->restoreScreenTarget(*trans);
#else
        render->composeReducedScene(*trans);
#endif
    }

    // Depth and clears.
    if (ZE_DX10 && depth && samples == 0) {
        trans->setKeyPassOrder(LayerBegin, 0);
        trans->setRenderTarget(colour, colour, surface, 0, 0, -1, -1);
        clearRegion();
        trans->setKeyPassOrder(LayerZPass, 0);
        trans->addDepthOnly(true);
        trans->setKeyPassOrder(LayerZPass, kLayerMiddle);
        trans->addDepthOnly(false);
        for (u32 layer : {u32(LayerNuki), u32(LayerEffect)}) {
            trans->setKeyPassOrder(layer, kLayerEnd);
            trans->resolve(depth, cTrans::ResolveDepth, &region, point, 0);
        }
    } else if (depth) {
        trans->setKeyPassOrder(LayerZPass, 0);
        trans->setRenderTarget(depth, depth, 0, 0, 0, -1, -1);
        if (clear & cTrans::ClearDepth)
            trans->addClear(&region, clear | cTrans::ClearColour, 0xFFFFFF00, mClearZ, mClearStencil);
        trans->setKeyPassOrder(LayerSolid, 0);
        trans->setRenderTarget(colour, colour, surface, 0, 0, -1, -1);
        clearRegion();
    } else {
        trans->setKeyPassOrder(LayerBegin, 0);
        trans->setRenderTarget(colour, colour, surface, 0, 0, -1, -1);
        trans->setKeyPassOrder(LayerZPass, 0);
        trans->addDepthOnly(true);
        clearRegion();
        trans->setKeyPassOrder(LayerZPass, kLayerMiddle);
        trans->addDepthOnly(false);
    }
    if (ZE_DX10 && sShader::spInstance && sShader::spInstance->getFurQuality() == 1) {
        trans->setKeyPassOrder(LayerTransparent, 0);
        trans->resolve(colour, 0, &block.mViewportRect, point, 0);
    }
    for (u32 order : {0u, kLayerEnd}) {
        trans->setKeyPassOrder(LayerTransparentNZ, order);
        trans->resolve(colour, 0, &block.mViewportRect, point, 0);
    }
    if (sShader* shader = sShader::spInstance) {
        trans->setKeyPassOrder(LayerOcclusion, 0);
        trans->setRenderTarget(shader->getOcclusionTex(), nullptr, 0, 0, 0, -1, -1);
        trans->addClear(nullptr, cTrans::ClearColour, 0xFF000000, 1.0f, 0);
        trans->setKeyPassOrder(LayerOcclusion, kLayerEnd);
        trans->setRenderTarget(colour, colour, surface, 0, 0, -1, -1);
    }
    trans->setKeyPassOrder(LayerBegin, 0);
    trans->addScissor(block.mViewportRect);
}
