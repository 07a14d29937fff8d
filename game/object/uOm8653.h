#pragma once
// A hard-metal prop that shakes one way and then the other when hit and, destroyed, becomes one body the
// destroying hit throws away; it tumbles for 200 frames, fades and ends. Never in network sync.
#include "uOmBases.h"

class cResMan;
class rHavokLinkCollisionLayout;

class uOm8653 : public uOm86XX {
    ZE_CLASS(uOm8653, uOm86XX)
public:
    static constexpr f32 kFlightFrames = 200.0f;
    static constexpr f32 kFadeStep = 0.02f;

    uOm8653();
    ~uOm8653() override;

    bool bindResources() override;
    void initRoutine() override;
    /// Its landings: a metal sound and the surface's sound for contacts of more than three points.
    void onPhysicsContact(const void* record, u32 step) override;
    /// The shake along `mShakeSize`, which turns around for the next hit.
    void modeHandler3() override;
    /// The throw, the tumble and the fade.
    void modeHandler4() override;
    static bool requestResources();

    ZeVector3 mShakeSize{1.0f, 0.0f, 1.0f};
    rHavokLinkCollisionLayout* mpPieceLayout = nullptr;  // borrowed from the class set
    static cResMan sResMan;
};
