#pragma once
// A rock prop with a damaged look below half life; destroyed, it hides everything, may raise a mission
// event bit, and ends 50 frames later.
#include "uOmBases.h"

class cResMan;

class uOm865e : public uOm86XX {
    ZE_CLASS(uOm865e, uOm86XX)
public:
    uOm865e();
    ~uOm865e() override;

    bool bindResources() override;
    void initRoutine() override;
    /// The shake mark, with the swap to the damaged meshes on the first reaction below half life.
    void modeHandler3() override;
    void modeHandler4() override;
    static bool requestResources();

    static cResMan sResMan;
};
