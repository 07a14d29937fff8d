#pragma once
// An animated prop that, when its life runs out, falls apart into bodies linked by the constraints of its
// layout, thrown up and spun, and ends after 150 frames.
#include "uOmBases.h"

class cPhysicsBody;
class rHavokConstraintLayout;

class uOm860b : public uOm86XX {
    ZE_CLASS(uOm860b, uOm86XX)
public:
    static constexpr u32 kBodyNum = 11;

    uOm860b();
    ~uOm860b() override;

    bool bindResources() override;
    void initRoutine() override;
    void onDie() override;
    /// The hit shake: an angle shake of 12 frames.
    void modeHandler3() override;
    /// The collapse, then 150 frames until the end.
    void modeHandler4() override;
    /// While the bodies are active, the object and its joints where they are.
    void afterJointUpdate() override;

    cPhysicsBody* mpBody[kBodyNum] = {};  // the layout's order; the first is the root
    u8 mBodiesActive = 0;
    rHavokConstraintLayout* mpConstraint = nullptr;  // owned reference

private:
    void removeBodies();
};
