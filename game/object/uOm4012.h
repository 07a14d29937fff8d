#pragma once
// A piece broken off the sickle-armed creature: an arm, a blade segment or a plate thrown from its joints.
#include "cResMan.h"
#include "uOmBases.h"

class uOm4012 : public uOm40XX {
    ZE_CLASS(uOm4012, uOm40XX)
public:
    static constexpr u32 kClassId = 0x06401200;
    static constexpr u32 kPartTypeNum = 12;

    uOm4012();
    ~uOm4012() override;

    static bool requestResources();
    static void releaseResources();
    bool bindResources() override;

    static cResMan sResMan;

    s8 mSetPartsNo = -1;  // part type 0-11, set by the creature before the first frame
};
