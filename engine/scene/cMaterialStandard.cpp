/*
 * Turns a material's stored maps and factors into the shader constants and sampler bindings of one
 * draw. Setters and property edits change the material's own fields; apply carries them into a
 * context through applyStandard, which runs the base material first and then adds its constants,
 * maps and light-map scale. The environment level offset is derived from the bias and the
 * environment map, so both setters recompute it. The upload reads the context's viewport index,
 * and for some fragment selections its viewport rectangle or scene texture, so these must be set
 * beforehand. The Direct3D 10 freeze material reuses the upload with its own scale.
 */
#include "cMaterialStandard.h"

#include "ZeProperty.h"
#include "cRenderCamera.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sShader.h"
#include "sShaderNames.h"

ZE_CLASS_DEFINE(cMaterialStandard, cMaterial, Material)

namespace {

/// Fog is drawn only where the context's viewport has a fog colour with alpha above 0.
bool isViewportFogged(const cTrans* context) {
    // The index is tested before getViewport is called, so a context with an index outside the
    // camera's viewports counts as unfogged, as does a missing camera.
    cRenderCamera* camera = cRenderCamera::spInstance;
    const u32 index = context->getViewportIndex();
    return camera && index < cRenderCamera::kViewportNum && camera->getViewport(index).mFogColor.w > 0.0f;
}

}  // namespace

cMaterialStandard::cMaterialStandard() {
    // Without the shader system the technique stays at -1, the value that stands for no technique.
    mTechnique = sShader::spInstance ? s32(tCvMaterialStandard) : -1;
    setPipeline(0);
}

cMaterialStandard::~cMaterialStandard() {
    for (rTexture* map : mpMap) {
        if (map)
            map->release();
    }
}

template <u32 Index>
cResource* cMaterialStandard::getMapResource() const {
    return mpMap[Index];
}

template <u32 Index>
void cMaterialStandard::setMapResource(cResource* resource) {
    // Going through setMap rather than writing the slot keeps mEnvMapLod in step when the
    // environment map is edited as a property.
    setMap(Index, zeCast<rTexture>(resource));
}

void cMaterialStandard::registerProperties(ZePropertyList& list) {
    cMaterial::registerProperties(list);
    using P = ZeProperty;
    using M = cMaterialStandard;
    constexpr u16 kAccess = P::FlagAccessor;
    // The map index is a template argument because the accessors are bound at compile time, one
    // getter and setter pair per slot. Nothing in the call lets the compiler deduce it, hence the
    // explicit operator() calls below.
    auto map = [&]<u32 Index>(const char* name) {
        list.addResource(this, name, zePropertyGetter<&M::getMapResource<Index>>,
                         zePropertySetter<&M::setMapResource<Index>>, kAccess);
    };
    auto real = [&]<auto Get, auto Set>(const char* name) {
        list.add(P(name, P::TypeF32, kAccess, this, zePropertyGetter<Get>, zePropertySetter<Set>));
    };
    list.addGroup(this, "Bump");
    map.operator()<MapNormal>("NormalMap");
    map.operator()<MapDetail>("DetailMap");
    map.operator()<MapHeight>("HeightMap");
    list.add(P("NormalMapFlip", P::TypeBool, kAccess, this, zePropertyGetter<&M::getNormalMapFlip>,
               zePropertySetter<&M::setNormalMapFlip>));
    list.add(P("ParallaxFactor", P::TypeFloat2, kAccess, this, zePropertyGetter<&M::getParallaxFactor>,
               zePropertySetter<&M::setParallaxFactor>));
    real.operator()<&M::getDetailWrap, &M::setDetailWrap>("DetailWrap");
    real.operator()<&M::getDetailPower, &M::setDetailPower>("DetailPower");
    list.addGroup(this, "Specular");
    map.operator()<MapMask>("MaskMap");
    map.operator()<MapGloss>("GlossMap");
    real.operator()<&M::getSpecularPow, &M::setSpecularPow>("SpecularPow");
    real.operator()<&M::getFresnelFactor, &M::setFresnelFactor>("FresnelFactor");
    real.operator()<&M::getFresnelBias, &M::setFresnelBias>("FresnelBias");
    list.addGroup(this, "Environment");
    map.operator()<MapEnv>("EnvMap");
    real.operator()<&M::getEnvMapPower, &M::setEnvMapPower>("EnvMapPower");
    list.add(P("EnvMapBias", P::TypeU32, kAccess, this, zePropertyGetter<&M::getEnvMapBias>,
               zePropertySetter<&M::setEnvMapBias>));
    list.addGroup(this, "Lighting");
    map.operator()<MapLight>("LightMap");
    map.operator()<MapShadow>("ShadowMap");
    map.operator()<MapOcclusion>("OcclusionMap");
    list.add(P("LightMapFactor", P::TypeVector3, kAccess, this, zePropertyGetter<&M::getLightMapFactor>,
               zePropertySetter<&M::setLightMapFactor>));
    real.operator()<&M::getAmbientOccBias, &M::setAmbientOccBias>("AmbientOccBias");
    list.addGroup(this, "Etc");
    map.operator()<MapAdditional>("AdditionalMap");
    // The count getter returns 3, matching the three indices that getUVOffset and setUVOffset
    // accept.
    list.add(P("UVOffset", P::TypeFloat2, kAccess | P::FlagArray, this, zePropertyGetter<&M::getUVOffset>,
               zePropertySetter<&M::setUVOffset>, zePropertyCountGetter<&M::getUVOffsetNum>));
    real.operator()<&M::getBaseBlendFactor, &M::setBaseBlendFactor>("BaseBlendFactor");
    list.add(
        P("Fog", P::TypeBool, kAccess, this, zePropertyGetter<&M::getFog>, zePropertySetter<&M::setFog>));
}

void cMaterialStandard::setMap(u32 map, rTexture* texture) {
    if (map >= kMapNum)
        return;
    replaceTexture(mpMap[map], texture);
    // The level offset depends on this map's mip count, so a new environment map would otherwise
    // keep the old map's offset.
    if (map == MapEnv)
        updateEnvMapLod();
}

void cMaterialStandard::setEnvMapBias(u32 bias) {
    // The bias sits in bits 1-3, between the fog bit and the UV-offset flag, and is cut to 0..7.
    // With only fog set, a bias of 5 turns 0x1 into 0xB; a bias of 9 is stored as 1.
    mStdAttr = (mStdAttr & ~(7u << AttrEnvMapBiasShift)) | (bias & 7) << AttrEnvMapBiasShift;
    updateEnvMapLod();
}

void cMaterialStandard::updateEnvMapLod() {
    const u32 bias = getEnvMapBias();
    // Bias 0 switches the derivation off: the offset is 0 whatever the map's size.
    if (bias == 0) {
        mEnvMapLod = 0.0f;
        return;
    }
    // A map without a device texture takes the default cube's level count, as a missing map does.
    const rTexture* map = mpMap[MapEnv];
    if (!map || !map->getTexture())
        map = getSysTexture(sShader::SysEnvCube);
    const s32 levels = map && map->getTexture() ? s32(map->getTexture()->getLevelCount()) : 0;
    // Signed arithmetic matters here, since the sum can fall below zero before it is clamped. A
    // map of 7 levels with bias 3 gives 4; one of 4 levels with bias 1 gives -1, which becomes 0.
    const s32 lod = levels + s32(bias) - 6;
    mEnvMapLod = lod < 0 ? 0.0f : f32(lod);
}

// Offsets 1 and 2 share mUVScroll1, in xy and zw, while offset 0 has the xy of mUVScroll0.
// setUVOffset must keep the same layout, because applyStandard uploads both vectors whole.
ZeFloat2 cMaterialStandard::getUVOffset(u32 index) const {
    switch (index) {
    case 0:
        return {mUVScroll0.x, mUVScroll0.y};
    case 1:
        return {mUVScroll1.x, mUVScroll1.y};
    case 2:
        return {mUVScroll1.z, mUVScroll1.w};
    default:
        return {};
    }
}

void cMaterialStandard::setUVOffset(const ZeFloat2& offset, u32 index) {
    switch (index) {
    case 0:
        mUVScroll0.x = offset.x;
        mUVScroll0.y = offset.y;
        break;
    case 1:
        mUVScroll1.x = offset.x;
        mUVScroll1.y = offset.y;
        break;
    case 2:
        mUVScroll1.z = offset.x;
        mUVScroll1.w = offset.y;
        break;
    default:
        break;
    }
}

void cMaterialStandard::setParallaxFactor(const ZeFloat2& factor) {
    mParallaxParam.x = factor.x;
    // Only x and y are written: z holds the normal-map sign, which setNormalMapFlip owns.
    mParallaxParam.y = factor.y;
}

void cMaterialStandard::setSortKey(cTrans* context, u32 order) const {
    cMaterial::setSortKey(context, order);
    if (getFragment(kScreenFragment) == kScreenMap) {
        // A screen-map draw replaces the base class's layer and order bits but keeps the key's top
        // 8 bits. The order is raised by 2, held to 19 bits and marked with bit 19. An order of 5
        // gives 0x80007, and with layer 8 in bits 20-23 the low 24 bits become 0x880007.
        const u32 bits = 0x80000 | ((order + 2) & 0x7FFFF);
        context->setKey((context->getKey() & 0xFF000000) | LayerTransparentNZ << 20 | bits);
    }
}

ZeVector4 cMaterialStandard::screenDetailFactor(const cTrans* context) const {
    const cTrans::Rect& rect = context->getBlock().mViewportRect;
    const f32 height = f32(rect.y1 - rect.y0);
    // An empty viewport rectangle yields an aspect of 0 instead of a division by zero.
    const f32 aspect = height != 0.0f ? f32(rect.x1 - rect.x0) / height : 0.0f;
    // The constant is 1/720. With DetailWrap 4 in a 1280 by 720 viewport, wrap is about 0.00556
    // and the x factor about 0.00988, so the detail pattern repeats equally often per pixel in
    // both directions.
    const f32 wrap = mDetailParam.y * 0.0013888889f;
    return {aspect * wrap, wrap, mDetailParam.z, 0.0f};
}

void cMaterialStandard::apply(cTrans* context, u8 passSelector) const {
    applyStandard(context, passSelector, nullptr);
}

void cMaterialStandard::applyStandard(cTrans* context, u8 passSelector,
                                      const ZeVector4* lightMapScale) const {
    // The base call comes first because it writes the state codes, one of which the screen-map
    // branch below overrides.
    cMaterial::apply(context, passSelector);
    const bool isScreenMap = getFragment(kScreenFragment) == kScreenMap;
    // The detail factor is written once, in its final form, so that repeated draws add no copies.
    const bool isScreenDetail = isScreenMap || getFragment(kDetailFragment) == kDetailScreen;
    context->setVector(gCvFresnelFactor, mFresnelParam);
    context->setVector(gCvDetailFactor, isScreenDetail ? screenDetailFactor(context) : mDetailParam);
    context->setVector(gCvParallaxFactor, mParallaxParam);
    context->setFloat(gCvEnvMapFactor, mEnvMapLod);
    context->setFloat(gCvBaseBlendFactor, mBaseBlendFactor);
    context->setVector(gCvUVScroll, mUVScroll0);
    context->setVector(gCvUVScroll2, mUVScroll1);
    // Fog needs both the material's own flag and a fogged viewport, so the same material can
    // differ between viewports.
    context->setSwitch(gCvFogEnable, getFog() && isViewportFogged(context));

    struct Sampler {
        u32 mParameter;
        u32 mMap;
        u32 mFallback;
    };
    const Sampler samplers[] = {
        {CvSamplerNormalMap, MapNormal, sShader::SysFlatNormal},
        {CvSamplerMaskMap, MapMask, sShader::SysWhite},
        {CvSamplerDetailMap, MapDetail, sShader::SysFlatNormal},
        {CvSamplerGlossMap, MapGloss, sShader::SysWhite},
        {CvSamplerEnvironmentMap, MapEnv, sShader::SysEnvCube},
        {CvSamplerLightMap, MapLight, sShader::SysWhite},
        {CvSamplerShadowMap, MapShadow, sShader::SysWhite},
        {CvSamplerAmbientOccMap, MapOcclusion, sShader::SysWhite},
        {CvSamplerAdditionalMap, MapAdditional, sShader::SysWhite},
    };
    // An empty slot binds a system texture instead, so the shader samples a defined default, such
    // as white or a flat normal.
    for (const Sampler& sampler : samplers) {
        const rTexture* map = mpMap[sampler.mMap];
        bindMap(context, sampler.mParameter, map ? map : getSysTexture(sampler.mFallback));
    }
    if (isScreenMap) {
        // The override goes into the context's block, not into mBlendState: the material is const
        // here and its stored blend code stays as set.
        context->getBlock().mBlend = kBlendAlpha;
        context->setTexture(CvSamplerScreenMap, context->getBlock().mpSceneTexture);
    } else {
        const rTexture* additional = mpMap[MapAdditional];
        bindMap(context, CvSamplerScreenMap, additional ? additional : getSysTexture(sShader::SysWhite));
    }

    // A caller's scale is uploaded as given; the light-map factor, the model's scale and the
    // texture's range then play no part.
    if (lightMapScale) {
        context->setVector(gCvLightMapScale, *lightMapScale);
    } else {
        const ZeVector4 scale(mLightMapFactor.x * mLightMapScale.x, mLightMapFactor.y * mLightMapScale.y,
                              mLightMapFactor.z * mLightMapScale.z, 1.0f);
        const rTexture* light = mpMap[MapLight];
        const cTrans::TextureBase* texture = light ? light->getTexture() : nullptr;
        if (texture) {
            const ZeVector4& t = texture->getRange();
            // The texture's range multiplies the combined scale in xyz, while w comes from the
            // range alone. A range x of 4, a factor of 0.5 and a model scale of 2 give 4. Without
            // a device texture the combined scale goes up with w 1.
            context->setVector(gCvLightMapScale, ZeVector4(t.x * scale.x, t.y * scale.y, t.z * scale.z, t.w));
        } else {
            context->setVector(gCvLightMapScale, scale);
        }
    }
    // The comparison is with TypeBlend exactly, so TypeBlendAlphaTest, which the freeze material
    // uses, gets a bias of 0.
    context->setFloat(gCvOverlapDepthBias, getType() == TypeBlend ? 1.0f / 65535.0f : 0.0f);
}

cMaterial* cMaterialStandard::clone() const {
    auto* copy = static_cast<cMaterialStandard*>(cloneBase());
    if (!copy)
        return nullptr;
    copy->mFresnelParam = mFresnelParam;
    copy->mDetailParam = mDetailParam;
    copy->mParallaxParam = mParallaxParam;
    copy->mUVScroll0 = mUVScroll0;
    copy->mUVScroll1 = mUVScroll1;
    copy->mLightMapFactor = mLightMapFactor;
    copy->mBaseBlendFactor = mBaseBlendFactor;
    // The derived offset is copied directly, since the map loop below bypasses setMap and so does
    // not recompute it.
    copy->mEnvMapLod = mEnvMapLod;
    copy->mLightMapScale = mLightMapScale;
    constexpr u32 kCopied = 7u << AttrEnvMapBiasShift | AttrUVOffset;
    copy->mStdAttr = (copy->mStdAttr & ~kCopied) | (mStdAttr & kCopied);
    // The copy holds its own reference to each map, because each material's destructor releases
    // what its slots hold.
    for (u32 i = 0; i < kMapNum; ++i)
        replaceTexture(copy->mpMap[i], mpMap[i]);
    return copy;
}

#if ZE_DX10

ZE_CLASS_DEFINE(cMaterialFreeze, cMaterialStandard, Material)

cMaterialFreeze::cMaterialFreeze() {
    if (sShader* shader = sShader::spInstance) {
        static const char kName[] = "tCvMaterialFreeze";
        mTechnique = s32(shader->getTechnique(kName));
    }
    // The base constructor already set pipeline 0, but for the standard technique. Setting it
    // again splits it by the fragments of the technique just chosen.
    setPipeline(0);
    // The type bits are written directly, and the depth and blend codes below are set by hand. A
    // later updateRenderState would replace both codes with ones derived from the attributes.
    mRenderAttr = (mRenderAttr & ~0xFFu) | TypeBlendAlphaTest;
    mFresnelParam = ZeVector4(0.0f, 0.0f, 8.0f, 1.0f);
    mDetailParam.x = 0.0f;
    mDetailParam.y = 5.0f;
    mDepthState = kDepthOverlap;
    mBlendState = kBlendAlpha;
}

void cMaterialFreeze::registerProperties(ZePropertyList& list) {
    cMaterialStandard::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "Freeze Sphere");
    list.add(P("mSphereCenter", P::TypeVector3, 0, this, &mSphereCenter));
    list.add(P("mSphereRadius", P::TypeF32, 0, this, &mSphereRadius));
    list.add(P("mSphereBandWidth", P::TypeF32, 0, this, &mSphereBandWidth));
    list.add(P("mTransmit", P::TypeVector4, 0, this, &mTransmit));
}

void cMaterialFreeze::apply(cTrans* context, u8 passSelector) const {
    // mTransmit takes the place of the light-map scale, so the inherited light-map factor and
    // model scale do not affect this material.
    applyStandard(context, passSelector, &mTransmit);
    context->setVector(gCvSphericalSectioningCenter,
                       ZeVector4(mSphereCenter.x, mSphereCenter.y, mSphereCenter.z, 0.0f));
    context->setVector(gCvSphericalSectioningRadius, ZeVector4(mSphereRadius, mSphereBandWidth, 0.0f, 0.0f));
    context->setVector(gCvLightMapScale2, mTransmit2);
}

#endif
