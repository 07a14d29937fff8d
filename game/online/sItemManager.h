#pragma once
// The online match's items.
#include "cSystem.h"

class sItemManager : public cSystem {
    ZE_CLASS(sItemManager, cSystem)
public:
    sItemManager();
    ~sItemManager() override;

    void move() override {}

    /// The item manager; set by the constructor, cleared by the destructor.
    static sItemManager* spInstance;
};
