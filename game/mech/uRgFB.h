#pragma once
// The mech that loads its own model, motion and collision without a resource set of its own.
#include "uRigant.h"

class uRgFB : public uRigant {
    ZE_CLASS(uRgFB, uRigant)
public:
    static constexpr u32 kClassId = 0x02FB0000;

    uRgFB();

    /// The common set, then the model, motion and collision loaded directly.
    bool bindResources() override;
    void setupModelParams() override;
    /// The common start, waiting for a rider when empty, then motion 0.
    void init() override;
    const CameraViewParam* getCameraViewTable(u32& count) const override;
};
