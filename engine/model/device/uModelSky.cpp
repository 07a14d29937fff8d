#include "uModelSky.h"

#include "ZeProperty.h"
#include "cMaterial.h"
#include "rShader.h"
#include "rTexture.h"
#include "sResource.h"
#include "sShader.h"

ZE_CLASS_DEFINE(uModelSky, uModel, Unit)

uModelSky::uModelSky() {
    if (sResource* resources = sResource::spInstance)
        mpSkyShader = static_cast<rShader*>(resources->getResource(
            &rShader::sClassRecord, "system\\cvshader\\CvMaterialSky", sResource::RequestLoad));
    if (sShader* shader = sShader::spInstance)
        mSkyTechnique = shader->getTechnique("tCvMaterialSky");
}

uModelSky::~uModelSky() {
    for (rTexture*& texture : mpBaseMap) {
        if (texture)
            texture->release();
        texture = nullptr;
    }
    if (mpSkyShader)
        mpSkyShader->release();
}

void uModelSky::registerProperties(ZePropertyList& list) {
    uModel::registerProperties(list);
    using P = ZeProperty;
    list.add(P("BaseMaps", P::TypeGroup, P::FlagNoWrite | P::FlagSection, this));
    ZeProperty baseMap;
    baseMap.initCustomAccessor(this, "mpBaseMap", "resource", zePropertyGetter<&uModelSky::getBaseMapEntry>,
                               zePropertySetter<&uModelSky::setBaseMapEntry>, P::FlagAccessor | P::FlagArray,
                               zePropertyCountGetter<&uModelSky::getBaseMapNum>, nullptr);
    list.add(baseMap);
    list.add(P("mLerp", P::TypeF32, 0, this, &mLerp));
}

void uModelSky::updateWorldMatrix() {
    uModel::updateWorldMatrix();
    for (u32 i = 0; i < getMaterialNum(); ++i)
        getMaterial(i)->setSolidPriority(kSkyPriority);
}

void uModelSky::replaceBaseMap(u32 index, rTexture* texture) {
    rTexture*& held = mpBaseMap[index];
    if (texture)
        texture->addRef();
    if (held)
        held->release();
    held = texture;
}

cResource* uModelSky::getBaseMapEntry(u32 index) const { return getBaseMap(index); }

void uModelSky::setBaseMapEntry(cResource* resource, u32 index) {
    rTexture* texture = zeCast<rTexture>(resource);
    if (index == 0)
        setBaseMap0(texture);
    else if (index == 1)
        setBaseMap1(texture);
}
