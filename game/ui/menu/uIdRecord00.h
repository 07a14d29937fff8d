#pragma once
// The record screen's seam: the records flow creates it and waits for its phase-done flag, which the
// screen raises once it has closed. Its pages, layout and input come with the screen itself.
#include "cUnit.h"

class uFade;

/// The records flow's step-done flag: the record screen raises it once it has closed.
inline u8 gRecordStepDone = 0;

class uIdRecord00 : public cUnit {
    ZE_CLASS(uIdRecord00, cUnit)
public:
    uIdRecord00() = default;
    ~uIdRecord00() override = default;

    void registerProperties(ZePropertyList& list) override;

    u8 mStatus = 0;  // 0 running, 1 finished
    f32 mTimer = 0.0f;
    uFade* mpFade = nullptr;
    s32 mBlinkAlpha = 191;
    s8 mBlinkVal = 8;
};
