#pragma once
// The ambient sound generator: the stage's sound regions, continuous sources and occluders around the
// local player's character.
#include "ZeVector.h"
#include "cSystem.h"

class sSeGenerator : public cSystem {
    ZE_CLASS(sSeGenerator, cSystem)
public:
    sSeGenerator();
    ~sSeGenerator() override;

    void move() override {}

    /// The attenuation of a voice at `position` by the occluders between it and the ear: 1 for none.
    f32 getOcclusion(const ZeVector3& position) const;

    /// The generator; set by the constructor, cleared by the destructor.
    static sSeGenerator* spInstance;
};
