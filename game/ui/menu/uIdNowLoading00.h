#pragma once
// The now-loading screen.
#include "cUnit.h"

class uIdNowLoading00 : public cUnit {
    ZE_CLASS(uIdNowLoading00, cUnit)
public:
    uIdNowLoading00() = default;
    /// Tells the game info that the screen is gone.
    ~uIdNowLoading00() override;
};
