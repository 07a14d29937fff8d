#pragma once
// The stage's area sets.
#include "ZeVector.h"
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

    /// Runs every record the local player stands in, each frame it stands there.
    void move() override;
    /// After a continue: the object sets listed for the continue point of the current stage are cleared
    /// so that they are placed again.
    void fixContinueSets();

    /// The area sets; set by the constructor, cleared by the destructor.
    static sAreaSet* spInstance;

    ZeVector3 mPlayerPos;
    ZeVector3 mPlayerRot;  // radians

private:
    void run(const void* record);

    rAreaSetLayout* mpLayout = nullptr;  // one reference
};
