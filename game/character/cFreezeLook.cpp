/*
 * Finds the freeze technique, recognises materials that use it, and hands the look's sphere, light
 * and texture values to the shader context. write only reads the look, so it can be repeated for
 * each draw.
 */
#include "cFreezeLook.h"

#include "ZeProperty.h"
#include "cMaterialStandard.h"
#include "rTexture.h"
#include "sShader.h"
#include "sShaderNames.h"

const char* const cFreezeLook::kMapNames[kMapNum] = {"model\\ice_BM-01",    "model\\ice_NM-01",
                                                     "model\\ice_MM-01",    "model\\carbon_CMM-01",
                                                     "model\\carbon_NM-01", "model\\carbon_MM-01"};

void cFreezeLook::addTextureProperties(ZePropertyList& list, ZeObject* owner,
                                       rTexture** const (&fields)[kTextureFieldNum]) {
    // Name i is paired with fields[i], so the caller's array must follow this order; index 3, for
    // example, has to be the mpIceBase field.
    static const char* const kNames[kTextureFieldNum] = {
        "mpFreezeTexBase", "mpFreezeTexNormal", "mpFreezeTexMask", "mpIceBase",   "mpIceNormal",
        "mpIceMask",       "mpCarbonBase",      "mpCarbonNormal",  "mpCarbonMask"};
    for (u32 i = 0; i < kTextureFieldNum; ++i)
        list.addResource(owner, kNames[i], fields[i]);
}

s32 cFreezeLook::findTechnique() {
    sShader* shader = sShader::spInstance;
    if (!shader)
        return -1;
    const s32 technique = shader->lookupTechnique(sShader::hashName("tCvMaterialFreeze"));
    // The sign test must come first, since -1 cast to u32 would ask for index 4294967295. A
    // technique without a handle also counts as not found.
    return technique >= 0 && shader->getTechniqueHandle(u32(technique)) ? technique : -1;
}

bool cFreezeLook::isFreezeMaterial(const cMaterial& material) {
#if ZE_DX10
    return zeCast<cMaterialFreeze>(&material) != nullptr;
#else
    (void)material;
    return false;  // the freeze technique is a Direct3D 10 one
#endif
}

void cFreezeLook::write(cTrans* ctx) const {
    ctx->setVector(gCvSphericalSectioningCenter,
                   ZeVector4(mSphereCenter.x, mSphereCenter.y, mSphereCenter.z, 0.0f));
    // One vector carries two values, the radius in x and the band width in y.
    ctx->setVector(gCvSphericalSectioningRadius, ZeVector4(mSphereRadius, mSphereBandWidth, 0.0f, 0.0f));
    ctx->setVector(gCvLightMapScale, ZeVector4(mTransmit.x, mTransmit.y, mTransmit.z, 1.0f));
    ctx->setVector(gCvFresnelFactor, mFresnel);
    ctx->setVector(gCvDetailFactor, mNormal);
    ctx->setFloat(gCvBlendFactor, mTransparency);
    const struct {
        u32 mSampler;
        const rTexture* mpTexture;
    } maps[] = {{CvSamplerAlbedoMap, mpBase}, {CvSamplerNormalMap, mpNormal}, {CvSamplerMaskMap, mpMask}};
    for (const auto& map : maps) {
        // A null map is skipped, so this call leaves that sampler's binding as it was.
        if (map.mpTexture)
            ctx->setTexture(map.mSampler, map.mpTexture->getTexture());
    }
}
