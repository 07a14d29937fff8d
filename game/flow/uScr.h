#pragma once
// A static stage model: no motion, and the thermal-view look characters publish too.
#include "ZeCubic.h"
#include "uModel.h"

class uScr : public uModel {
    ZE_CLASS(uScr, uModel)
public:
    uScr() = default;
    ~uScr() override = default;

    /// The model's pages, then "Thermo".
    void registerProperties(ZePropertyList& list) override;
    /// The local, then the world matrix; a stage model never animates.
    void move() override;

    ZeEaseCurve mThermoCurve = kZeDefaultEaseCurve;
    f32 mThermoScale = 0.03f;
    f32 mThermoOffset = 0.02f;
    f32 mThermoCoreScale = 1.0f;
};
