#pragma once
// Path finding over the stage's route data.
#include "cSystem.h"

class sPathFind : public cSystem {
    ZE_CLASS(sPathFind, cSystem)
public:
    sPathFind();
    ~sPathFind() override;

    void move() override {}

    /// The path finder; set by the constructor, cleared by the destructor.
    static sPathFind* spInstance;
};
