#pragma once
// Development area "Color Bar": the test cards on a grey clear colour.
#include "cAreaBase.h"

class uColorBar;

class aVelderColorBar : public cAreaBase {
    ZE_CLASS(aVelderColorBar, cAreaBase)
public:
    static constexpr u32 kClearColor = 0xFF404040;
    static constexpr u32 kCardLine = 9;

    aVelderColorBar() = default;
    ~aVelderColorBar() override = default;

    /// The grey clear colour and the card unit; false while the card cannot be made.
    bool initPhase() override;
    /// Every unit goes, the card with them.
    bool exitPhase() override;

    uColorBar* mpColorBar = nullptr;  // the unit manager's
};
