// The shader system's six system textures: their start-up paths, loads and slot accessors.
#include "ZeProperty.h"
#include "cTransBuffer.h"
#include "cTransTexture.h"
#include "cTransVertexDecl.h"
#include "rTexture.h"
#include "sRender.h"
#include "sResource.h"
#include "sShader.h"

const char* const sShader::kSysTexturePath[kSysTextureNum] = {
    "system\\texture\\NullWhite",      "system\\texture\\NullNormal_NM", "system\\texture\\NullBlack",
    "system\\texture\\DefaultCube_CM", "system\\texture\\font",          "system\\texture\\CvPCFNoise"};

rTexture* sShader::loadSysTexture(u32 index) {
    if (!sResource::spInstance)
        return nullptr;
    return static_cast<rTexture*>(sResource::spInstance->getResource(
        &rTexture::sClassRecord, kSysTexturePath[index], sResource::RequestLoad));
}

void sShader::setSysTexture(rTexture* texture, u32 index) {
    if (index >= kSysTextureNum)
        return;
    if (texture)
        texture->addRef();
    else
        texture = loadSysTexture(index);
    cResource::replaceRef(mpSysTexture[index], texture);
}

cResource* sShader::getSysTextureEntry(u32 index) const { return getSysTexture(index); }

void sShader::setSysTextureEntry(cResource* resource, u32 index) {
    if (!resource || zeCast<rTexture>(resource))
        setSysTexture(static_cast<rTexture*>(resource), index);
}

void sShader::setEnvTextureEntry(cResource* resource, u32 index) {
    if (index == 0)
        setSysTextureEntry(resource, 3);
}

void sShader::registerTexturePages(ZePropertyList& list) {
    using P = ZeProperty;
    constexpr u16 kReadOnly = P::FlagReadOnly;
    list.addResource(this, "mpEnvTexture", zePropertyGetter<&sShader::getEnvTextureEntry>,
                     zePropertySetter<&sShader::setEnvTextureEntry>, P::FlagArray,
                     zePropertyCountGetter<&sShader::getEnvTextureNum>);
    list.addGroup(this, "Common Texture", 0);
    list.addResource(this, "SysTexture", zePropertyGetter<&sShader::getSysTextureEntry>,
                     zePropertySetter<&sShader::setSysTextureEntry>, P::FlagArray,
                     zePropertyCountGetter<&sShader::getSysTextureNum>);
    list.addGroup(this, "System Texture", 0);
    list.add(P("mpOcclusionTex", P::TypeClassRef, kReadOnly, this, &mpOcclusionTex));
    list.add(P("mpBlackFp32Tex", P::TypeClassRef, kReadOnly, this, &mpBlackFp32Tex));
}
