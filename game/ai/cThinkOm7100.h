#pragma once
// The capture posts' brains: the standard stage-object think.
#include "cThinkOm.h"

class cThinkOm7100 : public cThinkOm86xx {
    ZE_CLASS(cThinkOm7100, cThinkOm86xx)
};

class cThinkOm7101 : public cThinkOm7100 {
    ZE_CLASS(cThinkOm7101, cThinkOm7100)
};

class cThinkOm7105 : public cThinkOm7101 {
    ZE_CLASS(cThinkOm7105, cThinkOm7101)
};
