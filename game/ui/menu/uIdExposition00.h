#pragma once
// The exposition panel.
#include "cUnit.h"

class uIdExposition00 : public cUnit {
    ZE_CLASS(uIdExposition00, cUnit)
public:
    /// Fixed: the kill requests of area changes leave it.
    uIdExposition00();
    /// Tells the game info that the screen is gone.
    ~uIdExposition00() override;
};
