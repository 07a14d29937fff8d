// The renderer's screen passes recorded into a context: the stored frame, the full-screen fill and the
// reduced-resolution effect targets.
#include "cTransTexture.h"
#include "sRender.h"
#include "sShader.h"
#include "sShaderNames.h"

namespace {

/// The 24-byte screen vertex.
struct QuadVertex {
    // The field order and the 24 bytes (12 for the position, 4 for the colour, 8 for the
    // coordinates) must match vertex declaration 3, which drawTexturedRect selects.
    f32 x, y, z;
    u32 colour;  // 0xAARRGGBB
    f32 u, v;
};

constexpr u32 kWhite = 0xFFFFFFFF;
constexpr u32 kDepthCopyDrawState = 0x03C80443;
constexpr u32 kNoDepthDrawState = 0x03C84440;
// These equal the D3DFORMAT values, written as plain numbers so that this code needs no Direct3D
// header.
constexpr s32 kFormatA8R8G8B8 = 21;
constexpr s32 kFormatD24S8 = 75;

// Right and bottom are exclusive: a 1280 by 720 texture gives {0, 0, 1280, 720}.
cTrans::Rect whole(const cTrans::TextureBase& texture) {
    return {0, 0, s32(texture.getWidth()), s32(texture.getHeight())};
}

// Hands shaders the size and its reciprocals, so 1280 by 720 gives about {1280, 720, 0.00078,
// 0.00139}. An empty size would divide by zero, so it leaves the parameter as it was.
void setScreen(cTrans& trans, f32 w, f32 h) {
    if (w > 0.0f && h > 0.0f)
        trans.setVector(gCvScreen, {w, h, 1.0f / w, 1.0f / h});
}

}  // namespace

// The caller chooses target, technique, textures and blend beforehand; this sets viewport, draw
// state and declaration and records the quad. The quad spans the whole of clip space, so the
// viewport alone decides where it lands.
void sRender::drawTexturedRect(const cTrans::Rect& source, const cTrans::Rect& viewport, cTrans& trans,
                               f32 width, f32 height, u32 colour, u32 drawState) {
    trans.setViewport(viewport);
    trans.getBlock().mDrawState = drawState;
    if (sShader::spInstance)
        trans.setVertexDecl(sShader::spInstance->getDecl(3));
    u32 start = 0;
    auto* quad = static_cast<QuadVertex*>(trans.allocVertices(4, start));
    // By now the viewport and draw state have changed, even though nothing is drawn without
    // vertices or with an empty size.
    if (!quad || width <= 0.0f || height <= 0.0f)
        return;
    // Direct3D 9 puts pixel centres on whole coordinates but texel centres on halves, so half a
    // texel is added. With a source from 0 to 1280 and width 1280, u runs from 0.5/1280 to
    // 1280.5/1280, and pixel 0 reads the centre of texel 0; without the shift a 1:1 copy would
    // blur.
    const f32 u0 = (f32(source.x0) + 0.5f) / width, u1 = (f32(source.x1) + 0.5f) / width;
    const f32 v0 = (f32(source.y0) + 0.5f) / height, v1 = (f32(source.y1) + 0.5f) / height;
    // Strip order is top left, top right, bottom left, bottom right. Clip space y points up while
    // v points down, so v0 goes with y = 1.
    quad[0] = {-1.0f, 1.0f, 0.0f, colour, u0, v0};
    quad[1] = {1.0f, 1.0f, 0.0f, colour, u1, v0};
    quad[2] = {-1.0f, -1.0f, 0.0f, colour, u0, v1};
    quad[3] = {1.0f, -1.0f, 0.0f, colour, u1, v1};
    trans.draw(false, cTrans::TopologyTriangleStrip, 2, start);
}

// Uses pass 1 of the technique whose pass 0 packs the frame in storeFrame, with the same cached
// texture as its source. The colour reaches the shader through the vertices, and the caller picks
// the blend.
void sRender::fillScreen(cTrans& trans, u32 colour, u32 blend) {
    const cTrans::Rect screen = {0, 0, mScreenSize.w, mScreenSize.h};
    trans.setTechnique(tCvYUY2Copy, 0);
    trans.setPass(1);
    trans.getBlock().mBlend = blend;
    setScreen(trans, f32(mScreenSize.w), f32(mScreenSize.h));
    trans.setTexture(CvBaseSampler, mpCacheFrameTexture);
    drawTexturedRect(screen, screen, trans, f32(mScreenSize.w), f32(mScreenSize.h), colour,
                     cTrans::kCopyDrawState);
}

void sRender::storeFrame(cTrans& trans) {
    if (!mpCacheFrameTexture || !mpScreenTexture)
        return;
    const cTrans::Rect screen = {0, 0, mScreenSize.w, mScreenSize.h};
    trans.setRenderTarget(mpCacheFrameTexture, nullptr, 0, 0, 0, -1, -1);
    // The packing shader reads pixel pairs of the screen by its size.
    setScreen(trans, f32(mScreenSize.w), f32(mScreenSize.h));
    trans.setTechnique(tCvYUY2Copy, 0);
    trans.getBlock().mBlend = kDefaultBlend;
    trans.setTexture(CvBaseSampler, mpScreenTexture);
    // The source spans the full width but the viewport half of it, so a 1280 by 720 screen is
    // packed into 640 by 720, one target pixel for two screen pixels.
    drawTexturedRect(screen, {0, 0, mScreenSize.w / 2, mScreenSize.h}, trans, f32(mScreenSize.w),
                     f32(mScreenSize.h), kWhite, cTrans::kCopyDrawState);
}

// Starts drawing into the half-size scene: the scene drawn so far is resolved, its colour and depth are
// copied down into the reduced targets, and those become the context's targets.
void sRender::beginReducedScene(cTrans& trans) {
    if (!mpScreenTexture || !mpScreenZTexture || !mpReductionScreenTexture)
        return;
    // Copied before the target changes and the quads replace the viewport. The resolve then puts
    // this region at the same position in the screen texture.
    const cTrans::Rect viewport = trans.getBlock().mViewportRect;
    const s32 point[2] = {viewport.x0, viewport.y0};
    trans.resolve(mpScreenTexture, 0, &viewport, point, 0);
    trans.setRenderTarget(mpReductionScreenTexture, mpScreenZTexture, 0, 0, 0, -1, -1);
    trans.addClear(nullptr, cTrans::ClearColour | cTrans::ClearDepth | cTrans::ClearStencil, 0, 1.0f, 0);
    const cTrans::Rect screen = whole(*mpScreenTexture), reduced = whole(*mpReductionScreenTexture);
    const f32 w = f32(screen.x1), h = f32(screen.y1);
    trans.setTechnique(tCvReductionZCopy, 0);
    trans.setTexture(CvBaseMipSampler, mpScreenTexture);
    trans.setTexture(CvDepthSampler, mpScreenZTexture);
    trans.getBlock().mBlend = kDefaultBlend;
    drawTexturedRect(screen, reduced, trans, w, h, kWhite, kDepthCopyDrawState);
    // The reduced depth texture is optional. When present it is filled as a colour target from the
    // screen's depth, which is read as an ordinary texture.
    if (mpScreenReductionZTexture) {
        trans.setRenderTarget(mpScreenReductionZTexture, nullptr, 0, 0, 0, -1, -1);
        trans.setTechnique(tCvScreenCopy, 0);
        trans.setTexture(CvBaseSampler, mpScreenZTexture);
        trans.getBlock().mBlend = kDefaultBlend;
        drawTexturedRect(screen, whole(*mpScreenReductionZTexture), trans, w, h, kWhite, kNoDepthDrawState);
    }
    // Later draws land in the reduced pair until composeReducedScene binds the main targets again.
    // The depth argument is null if there is no reduced depth texture.
    trans.setRenderTarget(mpReductionScreenTexture, mpScreenReductionZTexture, cTrans::TargetHalfSize, 0, 0,
                          kFormatA8R8G8B8, kFormatD24S8);
}

void sRender::composeReducedScene(cTrans& trans) {
    if (!mpScreenTexture || !mpReductionScreenTexture)
        return;
    trans.setRenderTarget(mpScreenTexture, mpScreenZTexture,
                          cTrans::TargetMainColour | cTrans::sampleFlagsOf(getMSAA()), 0, 0, -1, -1);
    trans.setTechnique(tCvScreenCopy, 0);
    // Pass 14 is taken just for HDR level 3 on a device without HDR filtering, where the shader
    // has to filter by hand. Level 2, for example, takes pass 12 whatever the capability says.
    if (mHDRLevel != 3 || mCaps.mHDRFiltering) {
        trans.setPass(12);
        trans.setTexture(CvBaseMipSampler, mpReductionScreenTexture);
    } else {
        trans.setPass(14);
        trans.setTexture(CvBaseManualFilterSampler, mpReductionScreenTexture);
        setScreen(trans, f32(mpScreenTexture->getWidth()), f32(mpScreenTexture->getHeight()));
    }
    trans.setTexture(CvBaseSampler, mpScreenTexture);
    trans.setTexture(CvDepthSampler, mpScreenZTexture);
    trans.getBlock().mBlend = kDefaultBlend;
    // Source rectangle and divisor both use the reduced size, so the coordinates cover the whole
    // small texture while the viewport stretches it over the full screen.
    const cTrans::Rect reduced = whole(*mpReductionScreenTexture);
    drawTexturedRect(reduced, whole(*mpScreenTexture), trans, f32(reduced.x1), f32(reduced.y1), kWhite,
                     kDepthCopyDrawState);
}
