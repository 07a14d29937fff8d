#pragma once
// The stage's area sets.
#include "cSystem.h"

class sAreaSet : public cSystem {
    ZE_CLASS(sAreaSet, cSystem)
public:
    sAreaSet();
    ~sAreaSet() override;

    /// The step after a save has been restored.
    void applyRestoredData() {}

    /// The area sets; set by the constructor, cleared by the destructor.
    static sAreaSet* spInstance;
};
