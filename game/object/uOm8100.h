#pragma once
// The buried-item marker: the mound over a weapon that has to be dug out (type 1 on the desert stage).
#include "uOm.h"

class uOm8100 : public uOm {
    ZE_CLASS(uOm8100, uOm)
public:
    static constexpr u32 kClassId = 0x06810000;

    uOm8100() = default;
};

class uOm8101 : public uOm8100 {
    ZE_CLASS(uOm8101, uOm8100)
public:
    static constexpr u32 kClassId = 0x06810100;

    uOm8101() = default;
};
