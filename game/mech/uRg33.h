#pragma once
// The drill mech of model 33; its class record and the words its enemy think reads and writes (the
// registry does not list it yet).
#include "uRg03.h"

class uRg33 : public uRg03 {
    ZE_CLASS(uRg33, uRg03)
public:
    uRg33() = default;

    s32 mStateWord = 0;
    f32 mDecayValue = 0.0f;
    f32 mDecayFactor = 0.0f;
};
