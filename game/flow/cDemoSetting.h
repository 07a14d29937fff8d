#pragma once
// The settings flow: the options screen or the PC settings screen, the save of changed options, then back
// to the title or the start-up menu. The screens raise the flow's phase-done flag when they close.
#include "cDemoBase.h"

class uFade;
class uIdOption00;
class uIdOption01;

class cDemoSetting : public cDemoBase {
    ZE_CLASS(cDemoSetting, cDemoBase)
public:
    static constexpr u32 kSettingsLine = 27;
    static constexpr u32 kSaveOptions = 3;
    static constexpr u32 kKeptFlags = 0x1FFE;  // the info manager's flag bits the options screen clears

    cDemoSetting() = default;
    /// Kills the screens and the fade; closes the alert and the notice.
    ~cDemoSetting() override;

    void move() override;

    uIdOption00* mpOption = nullptr;
    uIdOption01* mpPcSetting = nullptr;
    uFade* mpFade = nullptr;
    u8 mNextPhase = 0;

private:
    void finish(u8 next);
};
