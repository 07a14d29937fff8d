#pragma once
// The option part that the mech of model 40 carries on one of its joints.
#include "uOmBases.h"

class cResMan;

class uOm8214 : public uOmEtc {
    ZE_CLASS(uOm8214, uOmEtc)
public:
    static constexpr u32 kClassId = 0x06821400;

    uOm8214();
    ~uOm8214() override;

    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;

    /// The class set with its model; false when that fails.
    static bool requestResources();
    static void releaseResources();

    static cResMan sResMan;
};
