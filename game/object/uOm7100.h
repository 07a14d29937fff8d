#pragma once
// The stage object a player uses where it stands; the use search of the character base finds it.
#include "uOmBases.h"

class uOm7100 : public uOm71XX {
    ZE_CLASS(uOm7100, uOm71XX)
public:
    uOm7100() = default;
    ~uOm7100() override = default;

    /// Whether a player may use the object now.
    virtual bool isUsable() const { return false; }
};
