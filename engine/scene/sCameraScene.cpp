// What a viewport records of its scene: the camera of every context and, on the main context, the frame
// around the scene for viewports on the renderer's screen targets (the depth-texture form without
// multisampling): the scene surface and its clear, the depth-only half of the depth pass, the depth and
// colour copies, the occlusion target and the copy back to display range at the start of the filters.
#include "cTransTexture.h"
#include "cTransVertexDecl.h"
#include "sCamera.h"
#include "sRender.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <cstring>

namespace {

// Layers of the sort key.
enum Layer : u32 {
    LayerBegin = 0,
    LayerZPass = 1,
    LayerNuki = 3,
    LayerOcclusion = 4,
    LayerEffect = 7,
    LayerTransparentNZ = 8,
    LayerFilter = 9,
    LayerScreen = 10,
};
constexpr u32 kLayerMiddle = 0x80000;
constexpr u32 kLayerEnd = 0xFFFFF;

void at(cTrans& trans, u32 layer, u32 order) {
    trans.setKeyPass(layer);
    trans.setKeyOrder(order);
}

/// One screen quad over the context's viewport showing `region` of a `width` × `height` texture.
void drawCopyQuad(const cTrans::Rect& region, u32 width, u32 height, cTrans& trans, u32 colour) {
    if (sShader::spInstance && trans.getBlock().mStream.mpDecl != sShader::spInstance->getDecl(3))
        trans.setVertexDecl(sShader::spInstance->getDecl(3));
    trans.getBlock().mDrawState = 0x47C80440;
    u32 start = 0;
    auto* v = static_cast<f32*>(trans.allocVertices(4, start));
    if (!v)
        return;
    const f32 left = f32(region.x0) / f32(width), right = f32(region.x1) / f32(width);
    const f32 top = f32(region.y0) / f32(height), bottom = f32(region.y1) / f32(height);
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
    trans.draw(false, cTrans::TopologyTriangleStrip, 4, start);
}

/// The target flags of the anti-aliasing choice.
u32 sampleFlags(u32 choice) {
    switch (choice) {
    case 1:
        return cTrans::TargetSamples2;
    case 2:
    case 5:
    case 7:
        return cTrans::TargetSamples4;
    case 3:
    case 6:
    case 8:
        return cTrans::TargetSamples8;
    default:
        return 0;
    }
}

/// Red, green and blue halved, alpha kept.
u32 halved(u32 argb) { return (argb & 0xFF000000) | ((argb >> 1) & 0x007F7F7F); }

}  // namespace

void sCamera::Viewport::drawScene(cTrans* trans, s32 context) {
    sRender* render = sRender::spInstance;
    if (!(mAttr & AttrFullScreen) || !render || !render->getScreenTexture())
        return;
    cTrans::Texture* colour = render->getScreenTexture();
    cTrans::Texture* depth = (mAttr & AttrNoDepth) ? nullptr : render->getScreenZTexture();
    cTrans::Block& block = trans->getBlock();
    block.mpSceneTexture = colour;
    block.mpSceneDepth = depth;
    block.mpExtraTexture = nullptr;
    block.mpSecondDepth = nullptr;
    block.mTargetWidth = s32(colour->getWidth());
    block.mTargetHeight = s32(colour->getHeight());
    u32 flags = block.mFlags & ~(0x200u | 0x1C00u | 0x1E000u);
    if (colour->getFormat() == 10)
        flags |= 0xC00;
    else if (mAttr & AttrMediumRange)
        flags |= 0x400;
    block.mFlags = flags | 0x2000;  // the ordinary scene
    const cTrans::Rect region = {mRegion.left, mRegion.top, mRegion.right, mRegion.bottom};
    trans->setCamera(mView, mProj, region);
    const ZeMatrix& eye = block.mViewI;
    trans->setViewerPos({eye.m[3][0], eye.m[3][1], eye.m[3][2]});
    if (context != 0)
        return;

    const u32 surface = sampleFlags(render->getMSAA()) | cTrans::TargetMainColour;
    const s32 point[2] = {region.x0, region.y0};
    at(*trans, LayerBegin, 0);
    trans->addBeginMarker(0);
    trans->setRenderTarget(colour, colour, surface, 0, 0, -1, -1);
    const u32 clear = ((mAttr & AttrClearColor) ? cTrans::ClearColour : 0u) |
                      ((mAttr & AttrClearDepth) ? cTrans::ClearDepth | cTrans::ClearStencil : 0u);
    if (clear)
        trans->addClear(&region, clear, halved(mClearColor), mClearZ, mClearStencil);
    trans->addScissor(block.mViewportRect);
    at(*trans, LayerZPass, 0);
    trans->addDepthOnly(true);
    at(*trans, LayerZPass, kLayerMiddle);
    trans->addDepthOnly(false);
    if (depth) {
        for (u32 layer : {u32(LayerNuki), u32(LayerEffect)}) {
            at(*trans, layer, kLayerEnd);
            trans->resolve(depth, cTrans::ResolveDepth, &region, point, 0);
        }
    }
    if (sShader* shader = sShader::spInstance) {
        at(*trans, LayerOcclusion, 0);
        trans->setRenderTarget(shader->getOcclusionTex(), nullptr, 0, 0, 0, -1, -1);
        trans->addClear(nullptr, cTrans::ClearColour, 0xFF000000, 1.0f, 0);
        at(*trans, LayerOcclusion, kLayerEnd);
        trans->setRenderTarget(colour, colour, surface, 0, 0, -1, -1);
    }
    for (u32 order : {0u, kLayerEnd}) {
        at(*trans, LayerTransparentNZ, order);
        trans->resolve(colour, 0, &block.mViewportRect, point, 0);
    }
    at(*trans, LayerFilter, 0);
    trans->setRenderTarget(colour, nullptr, cTrans::TargetMainColour, 0, 0, -1, -1);
    trans->setViewport(region);
    trans->setTechnique(tCvLDR2Copy, 0);
    trans->setTexture(CvBaseSampler, colour);
    block.mBlend = cTrans::kDefaultBlend;
    drawCopyQuad(region, colour->getWidth(), colour->getHeight(), *trans, 0xFFFFFFFF);
    trans->resolve(colour, 0, &block.mViewportRect, point, 0);
    block.mDrawState = 0x07C842A0;
    trans->setRenderTarget(colour, nullptr, 0, 0, 0, -1, -1);
    at(*trans, LayerScreen, 0);
    trans->setRenderTarget(colour, nullptr, 0, 0, 0, -1, -1);
}
