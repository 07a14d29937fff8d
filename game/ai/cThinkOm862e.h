#pragma once
// The falling rocks' brain: a received start moves and starts the rock, damage breaks it (a waiting rock
// broken here is reported and starts falling), a counted hit shakes it.
#include "cThinkOm.h"

class cThinkOm862e : public cThinkOm {
    ZE_CLASS(cThinkOm862e, cThinkOm)
public:
    bool think(uCharacter* character) override;
};

class cThinkOm8633 : public cThinkOm862e {
    ZE_CLASS(cThinkOm8633, cThinkOm862e)
};

class cThinkOm8634 : public cThinkOm862e {
    ZE_CLASS(cThinkOm8634, cThinkOm862e)
};
