#pragma once
// Hit volumes of a unit class ("hit").
#include "cResource.h"

class rHit : public cResource {
    ZE_CLASS(rHit, cResource)
public:
    rHit() { mAttr = AttrNative; }
    ~rHit() override = default;

    const char* getExtension() const override { return "hit"; }
};
