// The shader system's six system textures: their start-up paths, loads and slot accessors.
#include "cTransBuffer.h"
#include "cTransTexture.h"
#include "cTransVertexDecl.h"
#include "rTexture.h"
#include "sRender.h"
#include "sResource.h"
#include "sShader.h"

// The position is the slot number used by setSysTexture, so the order is fixed: slot 3, the one
// setEnvTextureEntry fills, has to stay the cube texture.
const char* const sShader::kSysTexturePath[kSysTextureNum] = {
    "system\\texture\\NullWhite",      "system\\texture\\NullNormal_NM", "system\\texture\\NullBlack",
    "system\\texture\\DefaultCube_CM", "system\\texture\\font",          "system\\texture\\CvPCFNoise"};

template <class E>
void sShader::releaseElement(E*& element) {
    if (!element)
        return;
    if (sRender::spInstance)
        sRender::spInstance->releaseElement(element);
    else
        delete element;
    element = nullptr;
}

// The template's body is visible only in this file, so a new element type needs its own line here
// to link.
template void sShader::releaseElement(cTrans::Texture*&);
template void sShader::releaseElement(cTrans::VertexBuffer*&);
template void sShader::releaseElement(cTrans::VertexDecl*&);

rTexture* sShader::loadSysTexture(u32 index) {
    if (!sResource::spInstance)
        return nullptr;
    return static_cast<rTexture*>(sResource::spInstance->getResource(
        &rTexture::sClassRecord, kSysTexturePath[index], sResource::RequestLoad));
}

void sShader::setSysTexture(rTexture* texture, u32 index) {
    if (index >= kSysTextureNum)
        return;
    // The new reference is taken before the old one is released, so setting the texture already in
    // the slot can't drop its last reference. A null texture loads the slot's own default instead.
    if (texture)
        texture->addRef();
    else
        texture = loadSysTexture(index);
    if (mpSysTexture[index])
        mpSysTexture[index]->release();
    mpSysTexture[index] = texture;
}

cResource* sShader::getSysTextureEntry(u32 index) const { return getSysTexture(index); }

void sShader::setSysTextureEntry(cResource* resource, u32 index) {
    // Null passes through and brings back the default; a resource that fails the cast is ignored
    // and the slot keeps its texture.
    if (!resource || zeCast<rTexture>(resource))
        setSysTexture(static_cast<rTexture*>(resource), index);
}

void sShader::setEnvTextureEntry(cResource* resource, u32 index) {
    if (index == 0)
        setSysTextureEntry(resource, 3);
}
