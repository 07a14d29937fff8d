// The renderer's recording helpers of full-screen quads and the stencil words of command 2.
#include "cRenderDecls.h"
#include "cTransTexture.h"
#include "sRender.h"
#include "sShader.h"
#include "sShaderNames.h"

namespace {

constexpr u32 kWhite = 0xFFFFFFFF;

/// Four vertices over the clip space with the colour (0xAARRGGBB) and the texture corners, drawn as a strip.
void recordQuad(cTrans& trans, u32 colour, f32 u0, f32 v0, f32 u1, f32 v1) {
    // Without a shader system the vertex declaration already set in the context stays in force.
    if (sShader::spInstance)
        trans.setVertexDecl(sShader::spInstance->getDecl(3));
    u32 start = 0;
    auto* vertices = static_cast<ZeQuadVertex*>(trans.allocVertices(4, start));
    if (!vertices)
        return;
    // Vertices store red and blue the other way round: opaque red 0xFFFF0000 becomes 0xFF0000FF.
    // White is unchanged.
    const u32 c = zeSwapRedBlue(colour);
    vertices[0] = {-1.0f, 1.0f, 0.0f, c, u0, v0};
    vertices[1] = {-1.0f, -1.0f, 0.0f, c, u0, v1};
    vertices[2] = {1.0f, 1.0f, 0.0f, c, u1, v0};
    vertices[3] = {1.0f, -1.0f, 0.0f, c, u1, v1};
    trans.draw(false, cTrans::TopologyTriangleStrip, 4, start);
}

/// The whole of a texture as a quad source.
void wholeQuad(sRender& render, cTrans& trans, const cTrans::TextureBase& from, const cTrans::TextureBase& to,
               u32 drawState) {
    const f32 source[4] = {0.0f, 0.0f, f32(from.getWidth()), f32(from.getHeight())};
    // The offsets of -0.5 cancel the +0.5 that drawQuad() adds, so the coordinates run exactly
    // from 0 to 1.
    render.drawQuad(trans, {0, 0, s32(to.getWidth()), s32(to.getHeight())}, source, f32(from.getWidth()),
                    f32(from.getHeight()), kWhite, -0.5f, -0.5f, drawState);
}

}  // namespace

// Writes one packed field and leaves the others in its word alone. Field 5 with value 3 has the
// mask 0xF00 and puts 0x300 into mStencilB. Bits of the value beyond the field's width are cut
// off.
void sRender::setStencilField(u32 field, u32 value) {
    struct Field {
        u8 mWord, mShift, mBits;
    };
    // Each row holds word, shift and width. The six fields of word 1 fill its 32 bits without
    // overlap; the two of word 0 take the lowest nine.
    static constexpr Field kFields[8] = {{0, 0, 1},  {0, 1, 8}, {1, 0, 4},  {1, 4, 4},
                                         {1, 24, 8}, {1, 8, 4}, {1, 16, 8}, {1, 12, 4}};
    if (field >= 8)
        return;
    const Field& f = kFields[field];
    u32& word = f.mWord == 0 ? mStencilA : mStencilB;
    const u32 mask = ((1u << f.mBits) - 1) << f.mShift;
    word = (word & ~mask) | ((value << f.mShift) & mask);
}

void sRender::fillScreen(cTrans& trans, u32 colour, u32 blend) {
    const f32 w = f32(mBackBufferSize.w), h = f32(mBackBufferSize.h);
    trans.setViewport({0, 0, mBackBufferSize.w, mBackBufferSize.h});
    trans.setTechnique(tCvYUY2Copy, 0);
    trans.setPass(1);
    trans.getBlock().mBlend = blend;
    trans.getBlock().mDrawState = 0x07C842A0;
    // An empty back buffer would make the reciprocals divide by zero, so the constant is then left
    // as it was.
    if (w > 0.0f && h > 0.0f)
        trans.setVector(gCvScreen, {w, h, 1.0f / w, 1.0f / h});
    trans.setTexture(CvBaseSampler, mpCacheFrameTexture);
    recordQuad(trans, colour, 0.0f, 0.0f, 1.0f, 1.0f);
}

// The source is left, top, right and bottom in texels; w and h are the texture's size and must not
// be zero. With a = -0.5, a right edge of 640 in a width of 1280 gives u = 0.5. The caller sets
// technique, textures and blend beforehand.
void sRender::drawQuad(cTrans& trans, const cTrans::Rect& dest, const f32 (&source)[4], f32 w, f32 h,
                       u32 colour, f32 a, f32 b, u32 drawState) {
    trans.setViewport(dest);
    trans.getBlock().mDrawState = drawState;
    recordQuad(trans, colour, (source[0] + a + 0.5f) / w, (source[1] + b + 0.5f) / h,
               (source[2] + a + 0.5f) / w, (source[3] + b + 0.5f) / h);
}

// Copies the screen into the reduction texture and leaves that bound, so the draws that follow go
// to the smaller target until restoreScreenTarget() is called.
void sRender::reduceScreen(cTrans& trans) {
    if (!mpScreenTexture || !mpReductionScreenTexture)
        return;
    // The screen is resolved while it is still the target, because the quad below samples it as a
    // texture. Depth is resolved here just for a single-sampled target.
    trans.resolve(mpScreenTexture, 0, nullptr, nullptr, 0);
    if (trans.getBlock().getSampleCount() == 1)
        trans.resolve(mpScreenZTexture, cTrans::ResolveDepth, nullptr, nullptr, 0);
    trans.setRenderTarget(mpReductionScreenTexture, mpScreenZTexture, 0, 0, 0, -1, -1);
    trans.addClear(nullptr, cTrans::ClearColour | cTrans::ClearDepth | cTrans::ClearStencil, 0, 1.0f, 0);
    trans.setTechnique(tCvReductionZCopy, 0);
    trans.setTexture(CvBaseMipSampler, mpScreenTexture);
    trans.setTexture(CvDepthSampler, mpScreenZTexture);
    trans.getBlock().mBlend = kDefaultBlend;
    wholeQuad(*this, trans, *mpScreenTexture, *mpReductionScreenTexture, 0x03C80443);
    // The reduced depth copy is optional and is skipped when its texture does not exist.
    if (mpScreenReductionZTexture) {
        trans.setRenderTarget(mpScreenReductionZTexture, nullptr, 0, 0, 0, -1, -1);
        trans.setTechnique(tCvScreenCopy, 0);
        trans.setTexture(CvBaseSampler, mpScreenZTexture);
        trans.getBlock().mBlend = kDefaultBlend;
        wholeQuad(*this, trans, *mpScreenZTexture, *mpScreenReductionZTexture, 0x03C84440);
    }
    trans.setRenderTarget(mpReductionScreenTexture, mpScreenZTexture, cTrans::TargetHalfSize, 0, 0, -1, -1);
}

// The counterpart of reduceScreen(): binds the full-size screen again and draws the reduction
// texture over the whole of it. It tests the same two textures, so both calls do nothing together.
void sRender::restoreScreenTarget(cTrans& trans) {
    if (!mpScreenTexture || !mpReductionScreenTexture)
        return;
    u32 flags = cTrans::TargetMainColour;
    // The sample flags are added when the current target is multisampled, so the screen is bound
    // again with a matching sample mode.
    if (trans.getBlock().getSampleCount() != 1)
        flags |= cTrans::sampleFlagsOf(getMSAA());
    trans.setRenderTarget(mpScreenTexture, mpScreenZTexture, flags, 0, 0, -1, -1);
    trans.setTechnique(tCvScreenCopy, 0);
    trans.setPass(12);
    trans.setTexture(CvBaseMipSampler, mpReductionScreenTexture);
    wholeQuad(*this, trans, *mpReductionScreenTexture, *mpScreenTexture, 0x03C80443);
}

// Fills level 1 and up by drawing each level from the one above it. With a null texture or a
// single level it returns early, but technique, pass and texture are already set by then.
void sRender::generateMipMaps(cTrans& trans, cTrans::TextureBase* texture) {
    trans.setTechnique(tCvScreenCopy, 0);
    trans.setPass(6);
    trans.setTexture(CvBaseSampler, texture);
    const u32 levels = texture ? texture->getLevelCount() : 0;
    if (levels < 2)
        return;
    const u32 width = texture->getWidth(), height = texture->getHeight();
    for (u32 i = 1; i < levels; ++i) {
        // A side that shifts down to zero is held at 1: level 3 of a 256x4 texture is 32x1.
        const s32 w = s32(width >> i ? width >> i : 1), h = s32(height >> i ? height >> i : 1);
        const s32 pw = s32(width >> (i - 1) ? width >> (i - 1) : 1),
                  ph = s32(height >> (i - 1) ? height >> (i - 1) : 1);
        trans.setRenderTarget(texture, nullptr, cTrans::TargetMainColour, i, 0, -1, -1);
        trans.addClear(nullptr, cTrans::ClearColour | cTrans::ClearDepth, 0, 1.0f, 0);
        const cTrans::Rect rect = {0, 0, w, h};
        trans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), rect);
        // Tells the shader to read level i - 1 while level i of the same texture is the target.
        trans.setFloat(gCvMipMapLevel, f32(i - 1));
        const f32 source[4] = {0.0f, 0.0f, f32(pw), f32(ph)};
        drawQuad(trans, rect, source, f32(pw), f32(ph), kWhite, -0.5f, -0.5f, 0x07C80440);
        // Has to happen before the next turn of the loop, which reads this level as its source.
        trans.resolve(texture, 0, &rect, nullptr, i);
    }
}
