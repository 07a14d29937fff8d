/*
 * Draws a model's materials as a sky that blends two base maps. The constructor looks up the
 * technique once, and each applyMaterial() call lays it and the sky's constants over what the
 * material has set. The unit holds its own references to the maps and the shader package, and a
 * property list reaches the maps by index.
 */
#include "uModelSky.h"

#include "ZeProperty.h"
#include "cMaterialStandard.h"
#include "cTransTexture.h"
#include "rShader.h"
#include "rTexture.h"
#include "sShader.h"
#include "sShaderNames.h"

ZE_CLASS_DEFINE(uModelSky, uModel, Unit)

uModelSky::uModelSky() {
    // Without a shader system the package stays null and the technique 0.
    if (sShader* shader = sShader::spInstance) {
        mpSkyShader = shader->loadPackage("system\\cvshader\\CvMaterialSky");
        mSkyTechnique = shader->getTechnique("tCvMaterialSky");
    }
}

uModelSky::~uModelSky() {
    for (rTexture*& texture : mpBaseMap) {
        cResource::replaceRef(texture);
    }
    if (mpSkyShader)
        mpSkyShader->release();
}

void uModelSky::registerProperties(ZePropertyList& list) {
    uModel::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "BaseMaps");
    list.addResource(this, "mpBaseMap", zePropertyGetter<&uModelSky::getBaseMapEntry>,
                     zePropertySetter<&uModelSky::setBaseMapEntry>, P::FlagAccessor | P::FlagArray,
                     zePropertyCountGetter<&uModelSky::getBaseMapNum>);
    list.add(P("mLerp", P::TypeF32, 0, this, &mLerp));
}

void uModelSky::updateWorldMatrix() {
    uModel::updateWorldMatrix();
    // Set again on every world update, so a material exchanged in between gets the priority at the
    // next one.
    for (u32 i = 0; i < getMaterialNum(); ++i)
        getMaterial(i)->setSolidPriority(kSkyPriority);
}

// Draws with the sky technique and the unit's two base maps blended by `mLerp`; the pass has one bit per
// base map of encoding 2. Each map's scale is the material's light-map scale and factor times the map's
// range, and the blend factor is the base map alpha times the first material's transparency.
void uModelSky::applyMaterial(cTrans* context, cMaterial* material) {
    // The material goes first, so that the sky's technique, textures and constants set below are
    // the ones left in force.
    material->apply(context, 0);
    auto isEncoded = [](const rTexture* map) {
        return map && map->getTexture() && map->getTexture()->getEncode() == 2;
    };
    // Only the second map encoded gives pass 2, both give 3, neither or missing maps give 0.
    const u32 variant = (isEncoded(mpBaseMap[0]) ? 1 : 0) + (isEncoded(mpBaseMap[1]) ? 2 : 0);
    const u32 select = context->getSelect();
    // Skips the switch when technique and pass already match. The 21 variant bits must be zero
    // too, as a leftover variant would select something else.
    if (context->getTechnique() != mSkyTechnique || (select & cTrans::SelectPassMask) != variant ||
        ((select >> cTrans::SelectVariantShift) & 0x1FFFFF) != 0) {
        context->setTechnique(mSkyTechnique, 0);
        context->setPass(variant);
    }
    context->setFloat(gCvLightMapLerps, mLerp);
    const u32 samplers[kBaseMapNum] = {CvSamplerAlbedoMap, CvSamplerAlbedoMap2};
    for (u32 i = 0; i < kBaseMapNum; ++i) {
        // A missing map leaves its sampler as it was.
        if (mpBaseMap[i])
            context->setTexture(samplers[i], mpBaseMap[i]->getTexture());
    }
    // Other material types leave both scale constants untouched.
    if (const auto* standard = zeCast<cMaterialStandard>(material)) {
        const ZeVector3 own = standard->getLightMapScale(), factor = standard->getLightMapFactor();
        const ZeVector3 s(own.x * factor.x, own.y * factor.y, own.z * factor.z);
        const u32 scales[kBaseMapNum] = {gCvLightMapScale, gCvLightMapScale2};
        for (u32 i = 0; i < kBaseMapNum; ++i) {
            const cTrans::TextureBase* device = mpBaseMap[i] ? mpBaseMap[i]->getTexture() : nullptr;
            // A map without a device texture counts as range 1. With scale 2, factor 0.5 and range
            // 4, the component sent is 2 * 0.5 * 4 = 4.
            const ZeVector4 c = device ? device->getRange() : ZeVector4(1.0f, 1.0f, 1.0f, 1.0f);
            context->setVector(scales[i], ZeVector4(s.x * c.x, s.y * c.y, s.z * c.z, 0.0f));
        }
    }
    // The first material's transparency fades every material of the sky alike; the base map alpha
    // is each material's own.
    const f32 transparency = getMaterialNum() > 0 ? getMaterial(0)->getTransparency() : 1.0f;
    context->setFloat(gCvBlendFactor, material->getBaseMapFactor().w * transparency);
}

// The index is not checked here: callers pass 0 or 1.
void uModelSky::replaceBaseMap(u32 index, rTexture* texture) {
    rTexture*& held = mpBaseMap[index];
    cResource::holdRef(held, texture);
}

cResource* uModelSky::getBaseMapEntry(u32 index) const { return getBaseMap(index); }

// An index above 1 is ignored.
void uModelSky::setBaseMapEntry(cResource* resource, u32 index) {
    rTexture* texture = zeCast<rTexture>(resource);
    if (index == 0)
        setBaseMap0(texture);
    else if (index == 1)
        setBaseMap1(texture);
}
