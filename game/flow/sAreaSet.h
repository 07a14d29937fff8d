#pragma once
// The stage's area sets.
#include "cSystem.h"

class rAreaSetLayout;

class sAreaSet : public cSystem {
    ZE_CLASS(sAreaSet, cSystem)
public:
    sAreaSet();
    /// Releases the layout.
    ~sAreaSet() override;

    /// Releases the layout.
    void cleanup() override;
    /// Takes over the caller's reference, under the lock; the held layout is released.
    void setLayout(rAreaSetLayout* layout);
    rAreaSetLayout* getLayout() const { return mpLayout; }

    /// The step after a save has been restored.
    void applyRestoredData() {}

    /// The area sets; set by the constructor, cleared by the destructor.
    static sAreaSet* spInstance;

private:
    rAreaSetLayout* mpLayout = nullptr;  // one reference
};
