#include "uModel2Light.h"

#include "ZeProperty.h"
#include "cMaterialStandard.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sShader.h"
#include "sShaderNames.h"

ZE_CLASS_DEFINE(uModel2Light, uModel, Unit)

namespace {

constexpr u32 kLightMapFragment = 4;

/// The shader system's white default texture; null without the shader system.
cTrans::TextureBase* nullWhite() {
    const rTexture* texture = sShader::spInstance ? sShader::spInstance->getSysTexture(0) : nullptr;
    return texture ? texture->getTexture() : nullptr;
}

/// A light-map frame: its texture and scale × the texture's colour factor, or the white default and the
/// plain scale without one.
void bindFrame(cTrans* context, const rTexture* texture, u32 sampler, u32 scaleParameter,
               const ZeVector3& scale) {
    const cTrans::TextureBase* device = texture ? texture->getTexture() : nullptr;
    if (!texture) {
        context->setTexture(sampler, nullWhite());
        context->setVector(scaleParameter, ZeVector4(scale.x, scale.y, scale.z, 0.0f));
        return;
    }
    const ZeVector4 factor = device ? device->getRange() : ZeVector4(1.0f, 1.0f, 1.0f, 1.0f);
    context->setTexture(sampler, texture->getTexture());
    context->setVector(scaleParameter,
                       ZeVector4(scale.x * factor.x, scale.y * factor.y, scale.z * factor.z, 0.0f));
}

}  // namespace

void uModel2Light::registerProperties(ZePropertyList& list) {
    uModel::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "LightMap Animation");
    list.add(P("mBlendRate", P::TypeF32, 0, this, &mBlendRate));
}

// A material with a light-map fragment and a two-frame light map binds both frames, and a two-frame shadow
// map if it has one, blended by `mBlendRate`. The technique's variant is built from the fragments and the
// count of maps (3, or 4 with the shadow map); it is set again only when it changes.
void uModel2Light::applyMaterial(cTrans* context, cMaterial* material) {
    material->apply(context, 0);
    const auto* standard = zeCast<cMaterialStandard>(material);
    if (!standard || standard->getFragment(kLightMapFragment) == 0)
        return;
    const auto* lightMap = zeCast<r2Texture>(standard->getMap(cMaterialStandard::MapLight));
    if (!lightMap)
        return;
    const ZeVector3 s = getLightMapScale(), f = standard->getLightMapFactor();
    const ZeVector3 scale(f.x * s.x, f.y * s.y, f.z * s.z);
    bindFrame(context, lightMap->getFirst(), CvSamplerLightMap, gCvLightMapScale, scale);
    bindFrame(context, lightMap->getSecond(), CvSamplerLightMap2, gCvLightMapScale2, scale);
    u32 lightMapNum = 3;
    if (const auto* shadowMap = zeCast<r2Texture>(standard->getMap(cMaterialStandard::MapShadow))) {
        lightMapNum = 4;
        const rTexture* first = shadowMap->getFirst();
        const rTexture* second = shadowMap->getSecond();
        context->setTexture(CvSamplerShadowMap, first ? first->getTexture() : nullWhite());
        context->setTexture(CvSamplerShadowMap2, second ? second->getTexture() : nullWhite());
    }
    context->setFloat(gCvLightMapLerps, mBlendRate);
    const u32 combination = standard->getFragment(0) + 7 * standard->getFragment(1) +
                            35 * standard->getFragment(2) + 140 * standard->getFragment(3) +
                            700 * lightMapNum + 5600 * standard->getFragment(kLightMapFragment);
    const u32 technique = u32(material->getTechnique());
    const u32 select = context->getSelect();
    if (context->getTechnique() != technique || (select & cTrans::SelectPassMask) != 0 ||
        ((select >> cTrans::SelectVariantShift) & 0x1FFFFF) != combination) {
        context->setTechnique(technique, combination);
        context->setPass(0);
    }
}
