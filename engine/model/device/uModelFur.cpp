// The model unit's screen-space fur: the fur parts into the fur texture, strands over their screen
// rectangle, then their depth. The Direct3D 10 program only.
#include "cMaterial.h"
#include "cTransTexture.h"
#include "rFurTable.h"
#include "rModel.h"
#include "rTexture.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "uModel.h"

#include <algorithm>

#if ZE_DX10

namespace {

constexpr u32 kFurTextureDepth = 0x07D00423;
// The same value that uModelEdge::getBlendCode gives for its default settings.
constexpr u32 kStrandBlend = 0x02A20625;
constexpr u32 kStrandDepth = 0x07C80421;
constexpr u32 kStrandDepthMultisampled = 0x20000000;
constexpr u32 kFurDepth = 0x04100423;
// Added to kFurDepth this gives 0x07D00423, which is kFurTextureDepth, so a multisampled depth
// pass draws with the same state as the fur texture pass.
constexpr u32 kFurDepthMultisampled = 0x03C00000;
constexpr u32 kPointIndexDecl = 15;
constexpr u32 kPointIndexStride = 4;
constexpr s32 kRectStart = 10000;

/// The target flags of a sub-scene's sample count, with the renderer's own colour target.
u32 sceneTargetFlags(u32 samples) {
    const u32 flags = samples == 2   ? u32(cTrans::TargetSamples2)
                      : samples == 4 ? u32(cTrans::TargetSamples4)
                      : samples == 8 ? u32(cTrans::TargetSamples8)
                                     : 0u;
    return flags | cTrans::TargetMainColour;
}

}  // namespace

// drawFur runs this pass twice through drawLoop and changes only mVariant in between, so the depth
// is drawn with the same filter that chose the primitives for the fur texture.
struct uModel::FurPass final : PrimitivePass {
    FurPass(const rFurTable::FurTable& fur, u32 technique, rTexture* noise)
        : mFur(fur), mTechnique(technique), mpNoise(noise) {
        mBatchMask = 0x29;
        mIsDrawDecl = true;
    }
    // Neither blended Type (4, 16), nor translucent materials drawn through the depth.
    bool takes(const cMaterial& material, u32) const override {
        return !(material.getType() & (cMaterial::TypeBlend | cMaterial::TypeStretchOnly)) &&
               !(material.getZThrough() && isTranslucent(material));
    }
    bool takesPart(u32 part) const override { return mFur.isFurPart(part); }
    void bind(cTrans* ctx, cMaterial& material, bool cached) override {
        ctx->setTechnique(mTechnique, skinDigit(material, cached));
        ctx->setPass(mVariant);
        ctx->setTexture(CvSamplerAlbedoMap, mpNoise ? mpNoise->getTexture() : nullptr);
    }

    const rFurTable::FurTable& mFur;
    u32 mTechnique;  // "tCvMaterialFur"
    rTexture* mpNoise;
    u32 mVariant = 0;  // 0 the fur texture, 1 the depth
};

// The steps depend on their order: the screen rectangle bounds the later work, the fur parts fill
// the fur texture, the strands read that texture, and the parts' depth comes last. Returns 0 on
// every path, so the result does not tell whether fur was drawn.
s32 uModel::drawFur(cTrans* ctx, const ZeVector3& pos, s32 mask) {
    sShader* shader = sShader::spInstance;
    if (!mpModel || mJointNum == 0 || !shader || shader->getFurQuality() != 1)
        return 0;
    cTrans::Block& block = ctx->getBlock();
    cTrans::TextureBase* sceneTexture = block.mpSceneTexture;
    cTrans::TextureBase* sceneDepth = block.mpSceneDepth;
    const auto* table = zeCast<rFurTable>(shader->getFurTable());
    if (!sceneTexture || !sceneDepth || !table || !table->isLoaded())
        return 0;
    const rFurTable::FurTable* fur = table->findTable(getUnitName());
    if (!fur)
        return 0;
    const s32 depth = getViewDepth(ctx, pos);
    FurPass pass(*fur, shader->getTechnique("tCvMaterialFur"), shader->getSysTexture(sShader::SysNoise));
    pass.mLodMask = getLod(depth);

    // The screen rectangle of the fur primitives' oriented boxes, clipped to the viewport.
    const s32 width = block.mViewportRect.x1 - block.mViewportRect.x0;
    const s32 height = block.mViewportRect.y1 - block.mViewportRect.y0;
    // Starts inside out, so the first projected corner replaces all four sides.
    cTrans::Rect rect{kRectStart, kRectStart, -kRectStart, -kRectStart};
    for (u32 p = 0; p < mpModel->getPrimitiveNum(); ++p) {
        // Tests with the pass and detail mask that drawLoop gets below, so the rectangle follows
        // the primitives to be drawn.
        if (!takesPrimitive(ctx, p, mask, pass, pass.mLodMask))
            continue;
        const rModel::Bound* bounds = mpModel->getPrimitiveBounds(p);
        const u32 boundNum = bounds ? mpModel->getPrimitives()[p].mBoundNum : 0;
        for (u32 b = 0; b < boundNum; ++b) {
            const rModel::Bound& bound = bounds[b];
            // A bound whose joint index is out of range follows the unit's own world matrix.
            const ZeMatrix& carrier =
                bound.mJoint < mJointNum ? mpJoint[bound.mJoint].mWorldMat : *uCoord::getWorldMatrix(-1);
            ZeMatrix box;
            for (u32 r = 0; r < 4; ++r) {
                for (u32 c = 0; c < 4; ++c)
                    box.m[r][c] = bound.mObb[r][c];
            }
            box = box * carrier * block.mViewProj;
            // Each bit of the corner number picks the sign of one axis: corner 5, binary 101, is
            // +x, -y, +z. The clip position is the box centre in row 3 plus the three axis rows
            // scaled by the signed extents.
            for (u32 corner = 0; corner < 8; ++corner) {
                f32 clip[4];
                for (u32 c = 0; c < 4; ++c) {
                    clip[c] = box.m[3][c];
                    for (u32 axis = 0; axis < 3; ++axis) {
                        const f32 sign = (corner >> axis & 1) ? 1.0f : -1.0f;
                        clip[c] += sign * bound.mExtent[axis] * box.m[axis][c];
                    }
                }
                // Corners on or behind the eye plane are left out, because dividing by their w
                // would fail or mirror them. The negated test drops a NaN too.
                if (!(clip[3] > 0.0f))
                    continue;
                // Maps -1 to 1 onto the viewport size, with y turned over. At 1280 by 720, a
                // corner at (0.5, 0.5) after the divide lands on (960, 180).
                const s32 x = s32(f32(width) * (clip[0] / clip[3] + 1.0f) * 0.5f);
                const s32 y = s32(f32(height) * (1.0f - clip[1] / clip[3]) * 0.5f);
                rect.x0 = std::min(rect.x0, x);
                rect.y0 = std::min(rect.y0, y);
                rect.x1 = std::max(rect.x1, x);
                rect.y1 = std::max(rect.y1, y);
            }
        }
    }
    rect.x0 = std::max(rect.x0, 0);
    rect.y0 = std::max(rect.y0, 0);
    // Holding the far sides at or above the near ones keeps the size from going negative. If no
    // corner was projected, x0 stays 10000 and x1 is raised from -10000 to 10000, so the check
    // below sees an empty rectangle and returns before the render target is changed.
    rect.x1 = std::max(std::min(rect.x1, width), rect.x0);
    rect.y1 = std::max(std::min(rect.y1, height), rect.y0);
    if (rect.x1 == rect.x0 || rect.y1 == rect.y0)
        return 0;

    // The fur parts into the fur texture, under the fur depth key.
    ctx->setKeyPassOrder(6, getDepthKey(depth) | 0xFF);
    cTrans::Texture* furTexture = shader->getFurTex();
    ctx->setRenderTarget(furTexture, furTexture, 0, 0, 0, -1, -1);
    ctx->addClear(&rect, cTrans::ClearColour, 0, 1.0f, 0);
    // gCvFurFactor is set again for each of the three stages, and its components change meaning:
    // map scales and shifts here, limit, length and thickness for the strands, depth scaling at
    // the end.
    ctx->setVector(gCvFurFactor,
                   ZeVector4(fur->mLengthMapScale, fur->mDirMapScale, fur->mDirShift, fur->mLengthShift));
    block.mDrawState = kFurTextureDepth;
    block.mBlend = cTrans::kDefaultBlend;
    bindStream(ctx, 1, nullptr, 0, 0);
    drawLoop(ctx, mask, pass);

    // Strands from the fur texture over the rectangle: a point per column, an instance per row.
    const u32 samples = block.getSampleCount();
    const bool multisampled = samples != 1;
    const u32 sceneFlags = sceneTargetFlags(samples);
    ctx->setRenderTarget(sceneTexture, sceneDepth, sceneFlags, 0, 0, -1, -1);
    ctx->setTechnique(shader->getTechnique("tCvFilterI2GFur"), 0);
    ctx->setVertexDecl(shader->getDecl(kPointIndexDecl));
    ctx->setModelStream(0, shader->getVertexIndexStream(), 0, kPointIndexStride);
    ctx->setTexture(CvSamplerScreenMap, sceneTexture);
    ctx->setTexture(CvSamplerNormalMap, furTexture);
    ctx->setTexture(CvDepthSampler, sceneDepth);
    block.mBlend = kStrandBlend;
    block.mDrawState = kStrandDepth + (multisampled ? kStrandDepthMultisampled : 0);
    ctx->setViewport({0, 0, width, height});
    ctx->setVector(gCvFurLightColor,
                   ZeVector4(fur->mSpecColor1.x, fur->mSpecColor1.y, fur->mSpecColor1.z, fur->mSpecExp1));
    ctx->setVector(gCvFurLightDir, ZeVector4(0.0f, 1.0f, 0.0f, 0.0f));
    ctx->setVector(gCvFurFactor, ZeVector4(fur->mLimite, 0.0f, fur->mLength, fur->mThick));
    const u32 columns = u32(rect.x1 - rect.x0), rows = u32(rect.y1 - rect.y0);
    // Two draws cover the same rectangle, pass 1 starting from its last row and pass 0 from its
    // first. y1 is exclusive, hence the - 1: with y0 = 100 and y1 = 300 the starts are 299 and
    // 100, with 200 instances each.
    ctx->setPass(1);
    ctx->setInt(gCvColumnOfs, rect.x0);
    ctx->setInt(gCvRowOfs, rect.y1 - 1);
    ctx->drawInstanced(true, cTrans::TopologyPoints, columns, 0, 0, rows);
    ctx->setPass(0);
    ctx->setInt(gCvColumnOfs, rect.x0);
    ctx->setInt(gCvRowOfs, rect.y0);
    ctx->drawInstanced(true, cTrans::TopologyPoints, columns, 0, 0, rows);

    // The fur parts' depth, into the depth texture while the sub-scene is multisampled.
    if (multisampled)
        ctx->setRenderTarget(sceneDepth, sceneDepth, 0, 0, 0, -1, -1);
    ctx->setVector(gCvFurFactor, ZeVector4(fur->mLengthMapScale, 0.0f, fur->mDepthScale * fur->mLength * 0.5f,
                                           fur->mLengthShift));
    block.mDrawState = kFurDepth + (multisampled ? kFurDepthMultisampled : 0);
    block.mBlend = cTrans::kDefaultBlend;
    bindStream(ctx, 1, nullptr, 0, 0);
    countDraw(ctx, pass.mLodMask);
    // Makes bind select the depth pass, so it has to be set before the loop starts.
    pass.mVariant = 1;
    drawLoop(ctx, mask, pass);
    // Only the multisampled case moved the target away, so only that case has to put the scene
    // target back.
    if (multisampled)
        ctx->setRenderTarget(sceneTexture, sceneDepth, sceneFlags, 0, 0, -1, -1);
    return 0;
}

#endif
