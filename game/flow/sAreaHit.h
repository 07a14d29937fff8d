#pragma once
// The stage's area hits and the restart point they keep.
#include "ZeVector.h"
#include "cSystem.h"

class sAreaHit : public cSystem {
    ZE_CLASS(sAreaHit, cSystem)
public:
    sAreaHit();
    ~sAreaHit() override;

    /// The area hits; set by the constructor, cleared by the destructor.
    static sAreaHit* spInstance;

    ZeVector3 mRestartPos;
    ZeVector3 mRestartRot;
};
