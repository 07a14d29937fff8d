#pragma once
// The blade mech: a hovering mech with two arm blades whose motion blurs it switches on and off through
// its request bytes.
#include "uRigant.h"

class uRg07 : public uRigant {
    ZE_CLASS(uRg07, uRigant)
public:
    uRg07() = default;

    bool mIsBlurAppearReq = false;  // read and cleared by its blurs
    bool mIsBlurOffReq = false;
};
