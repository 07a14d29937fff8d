#pragma once
// The spawner creature of model 31.
#include "uGharl.h"

class uGh31 : public uGharl {
    ZE_CLASS(uGh31, uGharl)
public:
    uGh31() = default;

    /// The unit's test that lets the shot countdown run; the creature's own rule.
    virtual bool isReady() const { return mIsReady; }

    bool mIsReady = false;
};
