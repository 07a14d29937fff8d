// The parts of the shader package resource that both renderers share: its record, its property and the
// release of its techniques.
#include "rShader.h"

#include "ZeProperty.h"
#include "cShaderPackageLoad.h"

ZE_CLASS_DEFINE(rShader, cResource, Resource)

rShader::rShader() { mAttr = AttrNative; }

rShader::~rShader() { unload(); }

void rShader::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    list.add(
        ZeProperty("mTechniqueNum", ZeProperty::TypeU32, ZeProperty::FlagReadOnly, this, &mTechniqueNum));
}

void rShader::unload() { shaderpackage::releaseTechniques(mpTechnique, mppHandle, mTechniqueNum); }
