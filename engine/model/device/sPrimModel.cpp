// Single primitives of model resources drawn through a primitive batch: recorded at once with the model's
// buffers and its material's technique, textures and factors, under a key chosen by the material's order
// classes and the colour's alpha.
#include "cPrimModel.h"
#include "cTransBuffer.h"
#include "cTransTexture.h"
#include "rModel.h"
#include "rTexture.h"
#include "sLight.h"
#include "sShader.h"
#include "sShaderNames.h"

namespace {

// The blend code setSortKey starts from; plain and alpha-tested materials keep it unless the
// screen kind replaces it.
constexpr u32 kNoBlend = 0x01220122;
// Upper limit of the quantised depth. It keeps 4094 - d at 1 or more, so the subtraction in the
// sort order cannot wrap.
constexpr u32 kDepthMax = 4093;
// Value of bits 22 to 25 of mPipelineWord that marks a material sampling the scene texture.
constexpr u32 kScreenMaterial = 6;

cTrans::TextureBase* systemTexture(u32 index) {
    // Null without a shader system, so deviceTexture can return null too.
    const rTexture* texture = sShader::spInstance ? sShader::spInstance->getSysTexture(index) : nullptr;
    return texture ? texture->getTexture() : nullptr;
}

/// The material's texture in `slot`, else the neutral texture `fallback`: the material shader reads every
/// map, so a missing one must not read as black.
cTrans::TextureBase* deviceTexture(const rModel& model, u32 material, u32 slot, u32 fallback) {
    const rTexture* texture = model.getMaterialTexture(material, slot);
    // A texture resource that has no device texture counts as missing and gets the fallback as
    // well.
    return texture && texture->getTexture() ? texture->getTexture() : systemTexture(fallback);
}

/// The primitive's pass, order, draw state and blend: by the material's classes, or sorted by depth when
/// blended, translucent or drawn as a volume.
void setSortKey(cTrans& trans, sPrim::Batch& batch, const ZeMatrix& world, const cModelData::Primitive& prim,
                const cModelData::Material& material, u32 primitive, u32 colour, u32 blend, u32 count) {
    cTrans::Block& block = trans.getBlock();
    const ZeMatrix& view = block.mView;
    const f32 x = world.m[3][0], y = world.m[3][1], z = world.m[3][2];
    // View-space z of the world matrix's translation, negated so that points down the view's
    // negative z axis get a positive depth, then scaled. The whole primitive is sorted by this one
    // point, not by its vertices.
    const f32 depth =
        -(x * view.m[0][2] + y * view.m[1][2] + z * view.m[2][2] + view.m[3][2]) * block.mDepthScale;
    const u32 d = depth < 0.0f ? 0 : depth >= f32(kDepthMax) ? kDepthMax : u32(depth);
    // Depth is inverted so that farther primitives get smaller orders: d = 0 gives 4094 in the
    // upper bits, d = 4093 gives 1. The low eight bits only separate primitives of equal depth.
    const u32 depthOrder = (4094 - d) << 8 | (primitive & 0xFF) | (batch.getOwnerTag() & 0xFF);

    const u32 alpha = colour >> 24;
    const u32 order = material.mPipeline;
    const u32 kind = (material.mPipelineWord >> 22) & 0xF;
    u32 pass = 2, sortOrder = order, drawState = 0x27D042A3, blendCode = kNoBlend;
    f32 blendFactor = material.mBaseMapAlpha;
    // Any code other than plain alpha blending is an explicit request from the caller and
    // overrides what the material's class would choose.
    const bool asGiven = blend != cTrans::kAlphaBlend;
    // Tested before the material's classes, so an opaque material still moves to the depth-sorted
    // pass when the colour is translucent or a volume count is given. An alpha of 128 scales
    // mBaseMapAlpha by about 0.5; the class branches below leave it unscaled.
    if (asGiven || alpha < 255 || count != 0) {
        pass = 6;
        sortOrder = depthOrder;
        drawState = 0x27D042A5;
        blendCode = asGiven ? blend : cTrans::kAlphaBlend;
        blendFactor = f32(alpha) / 255.0f * material.mBaseMapAlpha;
    } else if (material.mFlags & rModel::Material::KindBlend) {
        pass = 5;
        // Sorted by the file's offset, not by depth: the offset's low eight bits sit above nine
        // bits of the pipeline order. Offset 3 with order 5 gives 0x605.
        sortOrder = ((u32(prim.mSortOffset) << 9) & 0x1FFFF) | (order & 0x1FF);
        drawState = 0x27D042A5;
        blendCode = cTrans::kAlphaBlend;
    } else if (material.mFlags & rModel::Material::KindAlphaTest) {
        pass = 3;
        drawState = 0x27D402A5;
    } else if (material.mFlags & rModel::Material::KindBlendAlphaTest) {
        pass = 6;
        sortOrder = depthOrder;
        drawState = 0x27D042A5;
        blendCode = cTrans::kAlphaBlend;
    }
    // Comes after the chain to replace its pass, order and blend, while the draw state and blend
    // factor chosen above stay. An explicitly requested blend skips this step.
    if (!asGiven && kind == kScreenMaterial) {
        pass = 8;
        sortOrder = depthOrder;
        blendCode = cTrans::kAlphaBlend;
    }
    trans.setKeyPassOrder(pass, sortOrder);
    block.mDrawState = drawState;
    block.mBlend = blendCode;
    trans.setFloat(gCvBlendFactor, blendFactor);
}

/// The material's technique, vertex layout, textures and factors.
void bindMaterial(cTrans& trans, const rModel& model, u32 materialIndex, const cModelData::Primitive& prim,
                  u32 count, const f32 (&uvScroll)[2]) {
    const cModelData::Material& material = model.getMaterials()[materialIndex];
    const u32 kind = (material.mPipelineWord >> 22) & 0xF;
    const u32 light = material.mPipelineWord;
    // Volumes take a variant packed from five 4-bit fields with the multipliers 1, 7, 35, 140 and
    // 700. Fields 1, 2, 0, 1, 0 give 22400 + 1 + 14 + 140 = 22555. Two combinations stay distinct
    // only while the first four fields are below 7, 5, 4 and 5.
    const u32 variant = count
                            ? 22400 + (light & 0xF) + 7 * ((light >> 6) & 0xF) + 35 * ((light >> 10) & 0xF) +
                                  140 * ((light >> 14) & 0xF) + 700 * ((light >> 18) & 0xF)
                            : material.mPipeline;
    trans.setTechnique(material.mTechnique, variant);
    trans.setPass(0);
    if (sShader::spInstance)
        trans.setVertexDecl(sShader::spInstance->getDecl(prim.mDrawDecl));
    using M = cModelData;
    struct Binding {
        u32 mSampler, mSlot, mFallback;
    };
    // The detail slot feeds three samplers, and the fallback follows the sampler, not the slot:
    // white where it is read as a colour, a flat normal for the detail map.
    const Binding bindings[] = {
        {CvSamplerAlbedoMap, M::SlotBase, sShader::SysWhite},
        {CvSamplerNormalMap, M::SlotNormal, sShader::SysFlatNormal},
        {CvSamplerMaskMap, M::SlotMask, sShader::SysWhite},
        {CvSamplerLightMap, M::SlotLight, sShader::SysWhite},
        {CvSamplerShadowMap, M::SlotShadow, sShader::SysWhite},
        {CvSamplerAdditionalMap, M::SlotDetail, sShader::SysWhite},
        {CvSamplerScreenMap, M::SlotDetail, sShader::SysWhite},
        {CvSamplerDetailMap, M::SlotDetail, sShader::SysFlatNormal},
        {CvSamplerEnvironmentMap, M::SlotEnvironment, sShader::SysEnvCube},
        {CvSamplerAmbientOccMap, M::SlotOcclusion, sShader::SysWhite},
        {CvSamplerGlossMap, M::SlotGloss, sShader::SysWhite},
    };
    for (const Binding& b : bindings)
        trans.setTexture(b.mSampler, deviceTexture(model, materialIndex, b.mSlot, b.mFallback));
    const cTrans::TextureBase* environment =
        deviceTexture(model, materialIndex, M::SlotEnvironment, sShader::SysEnvCube);
    const s32 factor = s32((material.mFlags >> 22) & 0x1F);
    s32 envMap = 0;
    // Shifts the material's 5-bit factor by the cube's mip count, with six levels as the neutral
    // point, and stops at 0. Factor 4 with 9 levels gives 7; factor 2 with 3 levels gives -1, so
    // 0. A factor of 0 stays 0 whatever the texture.
    if (factor != 0 && environment) {
        envMap = factor + s32(environment->getLevelCount()) - 6;
        envMap = envMap < 0 ? 0 : envMap;
    }
    trans.setFloat(gCvEnvMapFactor, f32(envMap));
    trans.setVector(gCvDetailFactor, {material.mDetailPower, material.mDetailWrap, 0.0f, 0.0f});
    trans.setVector(gCvLightMapScale, {material.mLightMapFactor[0], material.mLightMapFactor[1],
                                       material.mLightMapFactor[2], 0});
    trans.setVector(gCvFresnelFactor, {material.mFresnelFactor, material.mFresnelBias, material.mSpecularPow,
                                       material.mEnvMapPower});
    trans.setVector(gCvParallaxFactor,
                    {material.mParallaxFactor[0], material.mParallaxFactor[1], 0.0f, 0.0f});
    // The Direct3D 9 program draws model primitives unscrolled.
    const ZeVector4 scroll =
        ZE_DX10 ? ZeVector4(uvScroll[0], uvScroll[1], uvScroll[0], uvScroll[1]) : ZeVector4();
    trans.setVector(gCvUVScroll, scroll);
    trans.setVector(gCvUVScroll2, scroll);
    trans.setSwitch(gCvFogEnable, (material.mFlags & 1) != 0);
    trans.setFloat(gCvOverlapDepthBias, 0.0f);
    // Must follow the general setup, because it replaces the detail factor and the screen map
    // bound above.
    if (kind == kScreenMaterial) {
        cTrans::Block& block = trans.getBlock();
        block.mBlend = cTrans::kAlphaBlend;
        const cTrans::Rect& r = block.mViewportRect;
        const f32 a = material.mDetailPower / 720.0f;
        // Width over height, with 0 for a viewport of no height to avoid the division. At 1280 by
        // 720 a detail power of 36 gives a = 0.05 and an x factor of about 0.089.
        const f32 aspect = r.y1 != r.y0 ? f32(r.x1 - r.x0) / f32(r.y1 - r.y0) : 0.0f;
        trans.setVector(gCvDetailFactor, {a * aspect, a, material.mDetailWrap, 0.0f});
        trans.setTexture(CvSamplerScreenMap, block.mpSceneTexture);
    }
}

/// The primitive system's drawer of model primitives, installed for as long as the program runs.
class PrimModelDraw final : public cPrimModel {
public:
    PrimModelDraw() { spInstance = this; }
    ~PrimModelDraw() override {
        // Clears the pointer only if it still names this object, so a drawer installed later is
        // not removed.
        if (spInstance == this)
            spInstance = nullptr;
    }

    void prepareLit(const ZeVector4& sphere, sPrim::Batch& batch, const rModel* model, u32 mask) override;
    u32 drawModel(sPrim& system, const ZeMatrix& world, sPrim::Batch& batch, u32 primitive, u32 colour,
                  u8 colourScale, u32 blendFlags, u32 count, const f32 (&uvScroll)[2]) override;
};

// Constructing this static object is what installs the drawer; nothing else here refers to it.
PrimModelDraw sDrawer;

}  // namespace

// Sets up the lights, depth texture and model that later drawModel calls on the batch rely on. The
// model is remembered in the batch, since drawModel takes only a primitive index.
void PrimModelDraw::prepareLit(const ZeVector4& sphere, sPrim::Batch& batch, const rModel* model, u32 mask) {
    cTrans& trans = *batch.getTrans();
    if (sLight::spInstance)
        sLight::spInstance->applyLights(&trans, sphere, mask);
    const cTrans::Block& block = trans.getBlock();
    trans.setTexture(CvDepthSampler, block.mpSecondDepth ? block.mpSecondDepth : block.mpSceneDepth);
    if (model != batch.getModel()) {
        batch.setModel(model);
        trans.setModelIndexBuffer(model ? model->getIndexBuffer() : nullptr);
        // drawModel compares material indices alone, so without this reset material 0 of the new
        // model would pass for material 0 of the old one and keep its textures.
        batch.setMaterial(-1);
    }
}

// Draws one primitive of the batch's model at `world`, tinted by `colour` (0xRRGGBB) scaled by
// `colourScale` / 256 and the base map's range. The material is bound only when it differs from the last
// one of the batch. Returns the draw key.
u32 PrimModelDraw::drawModel(sPrim& system, const ZeMatrix& world, sPrim::Batch& batch, u32 primitive,
                             u32 colour, u8 colourScale, u32 blendFlags, u32 count,
                             const f32 (&uvScroll)[2]) {
    cTrans& trans = *batch.getTrans();
    const rModel* model = batch.getModel();
    // With no model set or an index past the table nothing is recorded, and the caller gets the
    // current key unchanged.
    if (!model || primitive >= model->getPrimitiveNum())
        return trans.getKey();
    const cModelData::Primitive& prim = model->getPrimitives()[primitive];
    const u32 materialIndex = prim.mMaterial;
    const cModelData::Material& material = model->getMaterials()[materialIndex];
    trans.setFloat(system.getParameter(sPrim::ParamgCvVolumeDepth), system.getVolumeScale() * f32(count));
    trans.setMatrix(gCvWorld, world);
    // Done for each draw, outside the material check below, because depth, colour and blend can
    // differ between two draws of the same material.
    setSortKey(trans, batch, world, prim, material, primitive, colour, sPrim::blendCode(blendFlags), count);
    const rTexture* albedo = model->getMaterialTexture(materialIndex, cModelData::SlotBase);
    if (albedo && albedo->getTexture()) {
        // A scale of 128 halves the tint: 0xFF8040 gives 0.5, 0.251 and 0.125 before the range is
        // applied. The fourth component takes only the scale and range, as the colour's alpha went
        // into the blend factor.
        const f32 s = f32(colourScale) / 256.0f;
        const ZeVector4& range = albedo->getTexture()->getRange();
        trans.setVector(gCvBaseMapScale, {f32((colour >> 16) & 0xFF) / 255.0f * s * range.x,
                                          f32((colour >> 8) & 0xFF) / 255.0f * s * range.y,
                                          f32(colour & 0xFF) / 255.0f * s * range.z, s * range.w});
    }

    if (batch.getMaterial() != s32(materialIndex)) {
        batch.setMaterial(s32(materialIndex));
        bindMaterial(trans, *model, materialIndex, prim, count, uvScroll);
    }

    // Offsets and strides belong to the primitive, so both streams are set even when the material
    // was already bound.
    for (u32 stream = 0; stream < 2; ++stream)
        trans.setModelStream(stream, model->getVertexBuffer(stream), prim.mVertexOffset[stream],
                             prim.mStride[stream]);
    // The same record as first and last makes a run of one primitive. The result is ignored, so
    // the key is returned even if the strip was dropped.
    rModel::drawStrip(trans, prim, prim);
    return trans.getKey();
}
