#pragma once
// A stage's sound segments ("seg"): the regions the ambient sound generator plays its sounds in.
#include "cResource.h"

class rSoundSeg : public cResource {
    ZE_CLASS(rSoundSeg, cResource)
public:
    rSoundSeg() { mAttr = AttrNative; }
    ~rSoundSeg() override = default;

    const char* getExtension() const override { return "seg"; }
};
