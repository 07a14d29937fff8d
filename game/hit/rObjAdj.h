#pragma once
// Push-apart volumes of a unit class ("oba").
#include "cResource.h"

class rObjAdj : public cResource {
    ZE_CLASS(rObjAdj, cResource)
public:
    rObjAdj() { mAttr = AttrNative; }
    ~rObjAdj() override = default;

    const char* getExtension() const override { return "oba"; }
};
