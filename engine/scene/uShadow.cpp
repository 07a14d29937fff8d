/*
 * Sets up shadow rendering for one light: it looks up shader parameters, owns the depth and
 * blocker maps, and picks a map-building method and PCF level before handing a draw to that
 * method. Construction leaves the maps uncreated; `init`, or a setter that changes a value, builds
 * them from the current method, sizes and blocker flag. In the general unit `move` reapplies the
 * quality settings and then copies the target light, so `draw` works with settled values. The
 * derived kinds keep a fixed method, follow only the light type they need, and take their PCF
 * level from the quality setting at draw time.
 */
#include "uShadow.h"

#include "ZeProperty.h"
#include "ZeRandom.h"
#include "cRenderRelease.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sCamera.h"
#include "sRender.h"
#include "sResource.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "uCamera.h"
#include "uLight.h"
#include "uSpotLight.h"

#include <cmath>

ZE_CLASS_DEFINE(uShadow, cUnit, Unit)
ZE_CLASS_DEFINE(uCascadeLSM, uShadow, Unit)
ZE_CLASS_DEFINE(uSingleLSM, uShadow, Unit)
ZE_CLASS_DEFINE(uUniformShadow, uShadow, Unit)
ZE_CLASS_DEFINE(uSpotShadow, uShadow, Unit)

namespace {

using P = ZeProperty;
// One 32-bit float channel.
#if ZE_DX10
constexpr u32 kMapFormat = 41;
#else
constexpr u32 kMapFormat = 114;
#endif

// One lookup row; a matrix counts as four float4 elements. Rows match `Param` by position alone,
// so an entry added to one must take the same place in the other, inside the same `ZE_DX10` block.
// The array size is explicit, so a forgotten row would still compile and leave a null name at the
// end.
struct ShadowParam {
    const char* mpName;
    u32 mType;
    u32 mCount;
};

// In lookup order, as `uShadow::Param` lists them.
constexpr ShadowParam kShadowParams[uShadow::ParamNum] = {
    {"CvShadowType", sShader::TypeFloat, 1},
    {"CvShadowPCF", sShader::TypeFloat, 1},
    {"CvShadowProjectionMatrixNear", sShader::TypeFloat4, 4},
    {"CvShadowProjectionMatrixMiddle", sShader::TypeFloat4, 4},
    {"CvShadowProjectionMatrixFar", sShader::TypeFloat4, 4},
    {"CvShadowPCFRadius", sShader::TypeFloat4, 1},
    {"CvShadowDepthBias", sShader::TypeFloat, 1},
    {"CvShadowLightDir", sShader::TypeFloat4, 1},
    {"CvShadowLightPos", sShader::TypeFloat4, 1},
    {"CvShadowMapRange", sShader::TypeFloat4, 1},
    {"CvShadowMapRangeGrad", sShader::TypeFloat4, 1},
    {"CvShadowThreshold", sShader::TypeFloat, 1},
    {"CvShadowSpotLightParam", sShader::TypeFloat4, 1},
    {"CvShadowBorderGradation", sShader::TypeFloat, 1},
    {"CvShadowMaskPow", sShader::TypeFloat, 1},
    {"CvShadowRandomTable", sShader::TypeFloat4Ref, 16},
    {"CvShadowRandomFactor", sShader::TypeFloat4, 1},
    {"CvShadowInvFactorNear", sShader::TypeFloat4, 1},
    {"CvShadowInvFactorMiddle", sShader::TypeFloat4, 1},
    {"CvShadowInvFactorFar", sShader::TypeFloat4, 1},
    {"CvSamplerShadowNear", sShader::TypeSampler, 1},
    {"CvSamplerShadowMiddle", sShader::TypeSampler, 1},
    {"CvSamplerShadowFar", sShader::TypeSampler, 1},
#if ZE_DX10
    {"CvSamplerPointShadowNear", sShader::TypeSampler, 1},
    {"CvSamplerPointShadowMiddle", sShader::TypeSampler, 1},
    {"CvSamplerPointShadowFar", sShader::TypeSampler, 1},
#endif
    {"CvSamplerShadowBlockerNear", sShader::TypeSampler, 1},
    {"CvSamplerShadowBlockerMiddle", sShader::TypeSampler, 1},
    {"CvSamplerShadowBlockerFar", sShader::TypeSampler, 1},
    {"CvSamplerShadowRandom", sShader::TypeSampler, 1},
};

// Without a shader system the quality reads as 0, which makes both draw paths return early.
u32 shadowQuality() { return sShader::spInstance ? sShader::spInstance->getShadowQuality() : 0; }

/// Filters, addressing and (unless it is `kKeep`) the comparison function of a sampler parameter.
constexpr u32 kKeep = 0xFFFFFFFF;
void setSampler(sShader& shader, u32 parameter, u32 filter, u32 address, u32 comparison) {
    sShader::ParameterDesc& record = shader.getParameterDesc(parameter);
    record.setMinFilter(filter);
    record.setMagFilter(filter);
    record.setMipFilter(filter);
    record.setAddressU(address);
    record.setAddressV(address);
#if ZE_DX10
    // On Direct3D 10 the comparison sits in a separate sampler description, reached through the
    // index held in the parameter's record.
    if (comparison != kKeep)
        shader.getSamplerDesc(record.mSamplerIndex).mWord[4] = comparison;
#else
    // Direct3D 9 samplers have no comparison function.
    (void)comparison;
#endif
}

}  // namespace

uShadow::uShadow() {
    if (sShader* shader = sShader::spInstance) {
        for (u32 i = 0; i < ParamNum; ++i)
            mParam[i] = shader->getParameter(kShadowParams[i].mpName, kShadowParams[i].mType,
                                             kShadowParams[i].mCount);
        // Adding `i` to a Near parameter reaches Middle and Far, which holds only while the three
        // stay consecutive in `Param`.
        for (u32 i = 0; i < kMapNum; ++i) {
#if ZE_DX10
            setSampler(*shader, mParam[ParamSamplerNear + i], sShader::FilterLinear, sShader::AddressClamp,
                       5);
            setSampler(*shader, mParam[ParamPointSamplerNear + i], sShader::FilterPoint,
                       sShader::AddressClamp, 5);
#else
            // The shaders filter the maps themselves.
            setSampler(*shader, mParam[ParamSamplerNear + i], sShader::FilterPoint, sShader::AddressClamp,
                       kKeep);
#endif
            setSampler(*shader, mParam[ParamBlockerSamplerNear + i], sShader::FilterPoint,
                       sShader::AddressClamp, kKeep);
        }
        // The noise wraps so that it can repeat across a surface, while the map samplers clamp so
        // that lookups past the edge reuse the border texel.
        setSampler(*shader, mParam[ParamRandomSampler], sShader::FilterPoint, sShader::AddressWrap, kKeep);
    }
    // Two points inside the unit disc per entry, their radius uniformly distributed.
    for (ZeVector4& entry : mRandomTable) {
        // Each entry packs two points as xy and zw. A radius of 0.5 with a quarter turn gives
        // about (0, 0.5). Because the radius itself is uniform, the points crowd towards the
        // centre instead of covering the disc evenly.
        const f32 r1 = gZeRandom.nextFloat(), a1 = gZeRandom.nextFloat() * 6.283185f,
                  r2 = gZeRandom.nextFloat(), a2 = gZeRandom.nextFloat() * 6.283185f;
        entry = ZeVector4(f32(r1 * std::cos(f64(a1))), f32(r1 * std::sin(f64(a1))),
                          f32(r2 * std::cos(f64(a2))), f32(r2 * std::sin(f64(a2))));
    }
    if (sResource::spInstance)
        mpNoiseTexture = zeCast<rTexture>(
            sResource::spInstance->getResource(&rTexture::sClassRecord, "system\\texture\\CvPCFNoise", 1));
    setTransMode(cTrans::Block::PassMain);
    // Settings 0, 1 and 2 give 512, 1024 and 2048 texels a side; a larger setting keeps the
    // field's default of 1024.
    const u32 resolution = sShader::spInstance ? sShader::spInstance->getShadowResolution() : 1;
    if (resolution <= 2)
        mMapSize = 512u << resolution;
}

uShadow::~uShadow() {
    releaseMaps();
    cResource::replaceRef(mpNoiseTexture);
}

// Writes the fields directly instead of going through `changeMethod` and `setPCFType`, which would
// create maps during construction. `init` then builds the number of maps this method needs.
void uShadow::fixMethod(u32 method) {
    mShadowMethod = method;
    mPCFType = 1;
}

void uShadow::registerProperties(ZePropertyList& list) { addProperties(list, false); }

void uShadow::registerKindProperties(ZePropertyList& list) { addProperties(list, true); }

// Builds both lists so that their shared groups cannot drift apart. With `isKind` the type, the
// light direction and the method-specific groups are left out, and the PCF level is published
// directly as "mPCFType" instead of through the "mPCF" switch.
void uShadow::addProperties(ZePropertyList& list, bool isKind) {
    cUnit::registerProperties(list);
    auto real = [&](const char* name, f32* field) { list.add(P(name, P::TypeF32, 0, this, field)); };
    list.addGroup(this, "Common");
    list.add(P("mShadowGroup", P::TypeU32, 0, this, &mShadowGroup));
    if (!isKind)
        list.add(P("mShadowType", P::TypeU32, 0, this, zePropertyGetter<&uShadow::getShadowType>,
                   zePropertySetter<&uShadow::setShadowType>));
    list.add(P("mMapSize", P::TypeU32, 0, this, zePropertyGetter<&uShadow::getMapSize>,
               zePropertySetter<&uShadow::setMapSize>));
    list.add(P("mBlockerMapSize", P::TypeU32, 0, this, zePropertyGetter<&uShadow::getBlockerMapSize>,
               zePropertySetter<&uShadow::setBlockerMapSize>));
    if (!isKind)
        list.add(P("mInfiniteLightDir", P::TypeVector3, 0, this, &mInfiniteLightDir));
    real("mShadowViewDistance", &mShadowViewDistance);
    real("mShadowDepthBias", &mShadowDepthBias);
    real("mViewDepthBias", &mViewDepthBias);
    real("mAlphaThreshold", &mAlphaThreshold);
    real("mBackforwardViewDistance", &mBackforwardViewDistance);
    list.add(P("mForceHiZ", P::TypeBool, 0, this, &mForceHiZ));
    list.add(P("mBlockerEnable", P::TypeBool, 0, this, zePropertyGetter<&uShadow::getBlockerEnable>,
               zePropertySetter<&uShadow::setBlockerEnable>));
    list.addGroupEnd(this);
    list.addGroup(this, "PCF");
    if (isKind)
        list.add(P("mPCFType", P::TypeU32, 0, this, zePropertyGetter<&uShadow::getPCFType>,
                   zePropertySetter<&uShadow::setPCFType>));
    else
        list.add(P("mPCF", P::TypeU32, 0, this, zePropertyGetter<&uShadow::getPCF>,
                   zePropertySetter<&uShadow::setPCF>));
    real("mRandomPCFRadius", &mRandomPCFRadius);
    list.addGroupEnd(this);
    list.addGroup(this, "Color");
    list.add(P("mShadowColor", P::TypeVector4, 0, this, &mShadowColor));
    list.add(P("mShadowColorEx", P::TypeVector4, 0, this, &mShadowColorEx));
    list.add(P("mSeparateShadowColor", P::TypeBool, 0, this, &mSeparateShadowColor));
    real("mBorderGradation", &mBorderGradation);
    list.addGroupEnd(this);
    list.addGroup(this, "Mask");
    list.add(P("mShadowMask", P::TypeBool, 0, this, &mShadowMask));
    real("mShadowMaskPow", &mShadowMaskPow);
    list.addGroupEnd(this);
    if (!isKind) {
        list.addGroup(this, "Target");
        list.add(P("mTargetLightEnable", P::TypeBool, 0, this, &mTargetLightEnable));
        list.add(P("mpTargetLight", P::TypeClassRef, P::FlagReference, this, &mpTargetLight));
        list.addGroupEnd(this);
        list.addGroup(this, "LSM");
        real("mShadowSlopeDepthBias", &mShadowSlopeDepthBias);
        real("mThreshold0", &mThreshold0);
        real("mThreshold1", &mThreshold1);
        real("mLSMMaxReduction", &mLSMMaxReduction);
        list.add(P("mLSMReductionCurve", P::TypeEaseCurve, 0, this, &mLSMReductionCurve));
        list.addGroupEnd(this);
        list.addGroup(this, "Uniform");
        list.add(P("mShadowViewSize", P::TypeVector4, 0, this, &mShadowViewSize));
        list.addGroupEnd(this);
        list.addGroup(this, "Spot");
        list.add(P("mSpotLightPos", P::TypeVector3, 0, this, &mSpotLightPos));
        list.add(P("mSpotLightDir", P::TypeVector3, 0, this, &mSpotLightDir));
        real("mSpotLightCone", &mSpotLightCone);
        real("mSpotLightSpread", &mSpotLightSpread);
        list.addGroupEnd(this);
    }
    // The map pointers are published for viewing only, because the unit creates and releases them
    // itself. Slots the current method does not use stay in the array.
    constexpr u16 kMaps = P::FlagReadOnly | P::FlagNoWrite | P::FlagArray;
    list.addGroup(this, "DepthMap");
    list.add(P("mpDepthMap", P::TypeClassRef, kMaps, this, &mpDepthMap[0], kMapNum));
    list.addGroupEnd(this);
    list.addGroup(this, "BlockerMap");
    list.add(P("mpBlockerMap", P::TypeClassRef, kMaps, this, &mpBlockerMap[0], kMapNum));
    list.addGroupEnd(this);
}

/// The kind's own closed group: `entries` of the unit's published fields, by name, in order.
void uShadow::addKindGroup(ZePropertyList& list, const char* name,
                           std::initializer_list<const char*> entries) {
    ZePropertyList all;
    addProperties(all, false);
    list.addGroup(this, name);
    // The full list serves as a lookup table, so a kind's entry keeps the type, flags and
    // accessors given in `addProperties`. The result of `find` is dereferenced untested: a name
    // must be spelled exactly as published there.
    for (const char* entry : entries)
        list.add(*all.find(entry));
    list.addGroupEnd(this);
}

// The shared groups come first, then the kind's own. This kind also lists the two thresholds,
// which the single-map kind omits.
void uCascadeLSM::registerProperties(ZePropertyList& list) {
    registerKindProperties(list);
    addKindGroup(list, "CascadeLSM",
                 {"mInfiniteLightDir", "mTargetLightEnable", "mpTargetLight", "mShadowSlopeDepthBias",
                  "mThreshold0", "mThreshold1", "mLSMMaxReduction", "mLSMReductionCurve"});
}

void uSingleLSM::registerProperties(ZePropertyList& list) {
    registerKindProperties(list);
    addKindGroup(list, "uSingleLSM",
                 {"mInfiniteLightDir", "mTargetLightEnable", "mpTargetLight", "mShadowSlopeDepthBias",
                  "mLSMMaxReduction", "mLSMReductionCurve"});
}

void uUniformShadow::registerProperties(ZePropertyList& list) {
    registerKindProperties(list);
    addKindGroup(list, "uUniformShadow",
                 {"mInfiniteLightDir", "mTargetLightEnable", "mpTargetLight", "mShadowViewSize"});
}

void uSpotShadow::registerProperties(ZePropertyList& list) {
    registerKindProperties(list);
    addKindGroup(list, "uSpotShadow",
                 {"mSpotLightPos", "mSpotLightDir", "mSpotLightCone", "mSpotLightSpread",
                  "mTargetLightEnable", "mpTargetLight"});
}

void uShadow::releaseMaps() {
    // Covers every slot, whatever the method. `changeMethod` has already stored the new method by
    // now, so counting by it would strand two cascade maps on a switch to a single-map method.
    for (u32 i = 0; i < kMapNum; ++i) {
        for (cTrans::Texture** map : {&mpDepthMap[i], &mpBlockerMap[i]})
            releaseElementToRenderer(*map);
    }
}

// Overwrites the slots without releasing what they held, so `releaseMaps` must run first if maps
// exist. The cascade method with blockers enabled makes six textures, three depth and three
// blocker; the other methods make one of each.
void uShadow::createMaps() {
    const u32 count = mShadowMethod == MethodCascadeLSM ? kMapNum : 1;
    for (u32 i = 0; i < count; ++i) {
        mpDepthMap[i] = new cTrans::Texture(mMapSize, mMapSize, 1, kMapFormat,
                                            cTrans::Element::FlagRenderTarget, 0xFFFFFFFF);
        if (mBlockerEnable)
            mpBlockerMap[i] = new cTrans::Texture(mBlockerMapSize, mBlockerMapSize, 1, kMapFormat,
                                                  cTrans::Element::FlagRenderTarget, 0xFFFFFFFF);
    }
}

void uShadow::init() {
    // A setter may already have built the maps before this runs; creating them again would lose
    // those textures.
    if (!mpDepthMap[0])
        createMaps();
}

// Quality chooses only between the two LSM methods: 1 forces the single map, 2 and 3 force the
// cascade, and other values leave the candidate alone. Uniform and spot pass through, since they
// stand for another kind of projection, not another level of detail.
u32 uShadow::qualityMethod(u32 candidate) {
    if (candidate > MethodSingleLSM)
        return candidate;
    const u32 q = shadowQuality();
    if (q == 1)
        return MethodSingleLSM;
    if (q == 2 || q == 3)
        return MethodCascadeLSM;
    return candidate;
}

void uShadow::changeMethod(u32 method) {
    if (method == mShadowMethod)
        return;
    // Stored before the rebuild because `createMaps` reads it to decide how many maps to make.
    mShadowMethod = method;
    releaseMaps();
    createMaps();
}

void uShadow::setShadowType(u32 type) {
    struct Row {
        u32 mMethod, mOn, mOff;
    };
    // Indexed by shadow type: the method, then the PCF level for `mPCF` zero and for `mPCF`
    // non-zero. Type 1 with `mPCF` 0 asks for the uniform method at level 2; with `mPCF` 1 it asks
    // for level 1. A type of 5 or more keeps the current method and level.
    constexpr Row kRows[] = {{0, 1, 0}, {2, 2, 1}, {3, 1, 0}, {3, 2, 1}, {1, 1, 0}};
    u32 method = mShadowMethod, level = mPCFType;
    if (type < 5) {
        method = kRows[type].mMethod;
        level = mPCF == 0 ? kRows[type].mOn : kRows[type].mOff;
    }
    // The method goes first because `setPCFType` looks at it when quality is 4. Both values are
    // requests that the quality setting may override.
    changeMethod(qualityMethod(method));
    setPCFType(level);
    mShadowType = type;
}

// Repeats the on and off levels of the table in `setShadowType`, so the two must be changed
// together. Zero selects the higher level: type 3 gives 2 for zero and 1 otherwise. Unknown types
// keep the current level.
void uShadow::setPCF(u32 pcf) {
    u32 level = mPCFType;
    if (mShadowType == 0 || mShadowType == 2 || mShadowType == 4)
        level = pcf == 0 ? 1 : 0;
    else if (mShadowType == 1 || mShadowType == 3)
        level = pcf == 0 ? 2 : 1;
    setPCFType(level);
    mPCF = pcf;
}

// Quality 1 and 2 force level 1, and quality 3 forces level 2. On Direct3D 10, quality 4 gives the
// LSM methods level 3 and the others level 2. In the remaining cases the requested level stands.
void uShadow::setPCFType(u32 level) {
    const u32 q = shadowQuality();
    if (q == 1 || q == 2)
        level = 1;
    else if (q == 3)
        level = 2;
    else if (ZE_DX10 && q == 4)
        level = mShadowMethod <= MethodSingleLSM ? 3 : 2;
    if (level == mPCFType)
        return;
    mPCFType = level;
    releaseMaps();
    createMaps();
}

void uShadow::setMapSize(u32 size) {
    // A resolution setting of 0 to 2 overrides the request: with setting 1, asking for 4096 still
    // stores 1024. The fallback of 3 lets the request through when there is no shader system.
    const u32 r = sShader::spInstance ? sShader::spInstance->getShadowResolution() : 3;
    if (r <= 2)
        size = 512u << r;
    if (size == mMapSize)
        return;
    mMapSize = size;
    releaseMaps();
    createMaps();
}

void uShadow::setBlockerMapSize(u32 size) {
    if (size == mBlockerMapSize)
        return;
    // Stored even while blockers are disabled, so that enabling them later uses this size.
    mBlockerMapSize = size;
    releaseMaps();
    createMaps();
}

void uShadow::setBlockerEnable(bool enable) {
    if (enable == mBlockerEnable)
        return;
    mBlockerEnable = enable;
    releaseMaps();
    createMaps();
}

// Looks at quality alone, so on Direct3D 10 quality 4 gives level 3 for uniform and spot maps too,
// where `setPCFType` would give 2.
u32 uShadow::getQualityPCF() {
    switch (shadowQuality()) {
    case 1:
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return ZE_DX10 ? 3 : 0;
    default:
        return 0;
    }
}

void uShadow::followTarget(bool infinite, bool spot) {
    // Done before the enable test, so a dead light is forgotten even while following is switched
    // off.
    mpTargetLight = uLight::dropDead(mpTargetLight);
    if (!mTargetLightEnable || !mpTargetLight)
        return;
    // The sign flips because the shadow stores the way the light travels: a light `mDir` of (0, 1,
    // 0) becomes (0, -1, 0).
    if (const auto* light = zeCast<uInfiniteLight>(static_cast<const ZeObject*>(mpTargetLight));
        light && infinite)
        mInfiniteLightDir = -light->mDir;
    if (const auto* light = zeCast<uSpotLight>(static_cast<const ZeObject*>(mpTargetLight)); light && spot) {
        mSpotLightPos = light->mWorldPos;
        mSpotLightDir = light->mWorldDir;
        // The spread is taken off the cone and kept separately, so a cone of 45 with a spread of
        // 15 is stored as 30 and 15. The light's `mEnd` also replaces the shadow view distance.
        mSpotLightCone = light->mCone - light->mSpread;
        mSpotLightSpread = light->mSpread;
        mShadowViewDistance = light->mEnd;
    }
}

// Passing the stored values back through the rules lets a changed quality or resolution setting
// take effect on the next move. When nothing changed, the setters return early and the maps are
// kept.
void uShadow::move() {
    changeMethod(qualityMethod(mShadowMethod));
    setPCFType(mPCFType);
    setMapSize(mMapSize);
    followTarget(true, true);
}

uCamera* uShadow::viewportCamera(const cTrans* context) {
    return sCamera::spInstance ? sCamera::spInstance->getCamera(context->getViewportIndex()) : nullptr;
}

void uShadow::draw(cTrans* context) {
    const u32 kind = context->getBlock().getPassKind();
    // The camera test belongs here because `drawMethod` dereferences the camera without checking
    // it.
    if (shadowQuality() == 0 ||
        (kind != cTrans::Block::PassMain && kind != cTrans::Block::PassReflection &&
         kind != cTrans::Block::PassEnvMapFace) ||
        !viewportCamera(context))
        return;
    drawMethod(context, mPCFType);
}

// Unlike `draw`, this skips environment-map faces and ignores `mPCFType`, so a level set on a kind
// does not reach the shader from here.
void uShadow::drawKind(cTrans* context) {
    const u32 kind = context->getBlock().getPassKind();
    if (shadowQuality() == 0 || (kind != cTrans::Block::PassMain && kind != cTrans::Block::PassReflection) ||
        !viewportCamera(context))
        return;
    drawMethod(context, getQualityPCF());
}

void uShadow::drawMethod(cTrans* context, u32 pcf) {
    // Without the noise texture random-disc PCF falls back to the 3 x 3 grid.
    if (pcf == 3 && !isRandomDiscReady())
        pcf = 2;
    context->setFloat(mParam[ParamType], f32(mShadowMethod));
    context->setFloat(mParam[ParamPCF], f32(pcf));
    uCamera* camera = viewportCamera(context);
    switch (mShadowMethod) {
    case MethodCascadeLSM:
        drawCascadeLSM(context, *camera);
        break;
    case MethodSingleLSM:
        drawSingleLSM(context, *camera);
        break;
    case MethodUniform:
        drawUniform(context, *camera);
        break;
    // The spot method works from its own position and cone, so it is the one routine that takes no
    // camera.
    default:
        drawSpot(context);
        break;
    }
}
