#include "sSeGenerator.h"

ZE_CLASS_DEFINE(sSeGenerator, cSystem, System)

sSeGenerator* sSeGenerator::spInstance = nullptr;

sSeGenerator::sSeGenerator() { spInstance = this; }

sSeGenerator::~sSeGenerator() {
    if (spInstance == this)
        spInstance = nullptr;
}

f32 sSeGenerator::getOcclusion(const ZeVector3& position) const {
    (void)position;
    return 1.0f;
}
