#pragma once
// The brains of the recovery item, the energy posts and the delivery post: they decide nothing, the
// objects act in their own mode 0.
#include "cThinkOm.h"

class cThinkOm7002 : public cThinkOm {
    ZE_CLASS(cThinkOm7002, cThinkOm)
public:
    bool think(uCharacter* /*character*/) override { return false; }
};

class cThinkOm7103 : public cThinkOm {
    ZE_CLASS(cThinkOm7103, cThinkOm)
public:
    bool think(uCharacter* /*character*/) override { return false; }
};

class cThinkOm7106 : public cThinkOm {
    ZE_CLASS(cThinkOm7106, cThinkOm)
public:
    bool think(uCharacter* /*character*/) override { return false; }
};

class cThinkOm7107 : public cThinkOm {
    ZE_CLASS(cThinkOm7107, cThinkOm)
public:
    bool think(uCharacter* /*character*/) override { return false; }
};
