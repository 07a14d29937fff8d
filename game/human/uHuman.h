#pragma once
// The on-foot human: the fighter class that push-apart nodes with bit 0x10 meet.
#include "uFighter.h"

class uHuman : public uFighter {
    ZE_CLASS(uHuman, uFighter)
public:
    uHuman() = default;
};
