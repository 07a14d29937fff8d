#pragma once
// The alert dialog and notices.
#include "cUnit.h"

class uIdAlert00 : public cUnit {
    ZE_CLASS(uIdAlert00, cUnit)
public:
    uIdAlert00() = default;
    /// Tells the game info that the screen is gone.
    ~uIdAlert00() override;
};
