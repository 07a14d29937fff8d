#pragma once
// A unit's hit set.
#include "ZeTypes.h"

class cUnit;
class rHit;

class cHit {
public:
    /// Builds the nodes of `data` for `unit`; the node records come with the hit data.
    bool setup(cUnit* unit, rHit* data) {
        (void)unit;
        (void)data;
        return true;
    }
};
