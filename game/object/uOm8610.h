#pragma once
// A five-part prop that, when destroyed, hides its parts one after another with a small effect at each,
// then ends.
#include "uOmBases.h"

class cResMan;

class uOm8610 : public uOm86XX {
    ZE_CLASS(uOm8610, uOm86XX)
public:
    static constexpr u32 kPartNum = 5;

    uOm8610();
    ~uOm8610() override;

    bool bindResources() override;
    void initRoutine() override;
    void modeHandler3() override;
    /// The removal stages: parts 0, 4, 1, 2, 3 two frames apart, then the end 20 frames later.
    void modeHandler4() override;

    /// Hides part `p` with its effect at joint p + 1 while it is still shown; nothing otherwise.
    void removePart(u32 p);
    static bool requestResources();

    u32 mPartsLeft = ~0u;  // bit p: part p not yet removed

    static cResMan sResMan;
};
