#pragma once
// A metal prop that, destroyed, falls as one body for 150 frames with landing sounds and effects, then
// fades and ends.
#include "uOmBases.h"

class cResMan;
class rHavokLinkCollisionLayout;

class uOm866a : public uOm86XX {
    ZE_CLASS(uOm866a, uOm86XX)
public:
    static constexpr f32 kFallFrames = 150.0f;

    uOm866a();
    ~uOm866a() override;

    bool bindResources() override;
    void initRoutine() override;
    void onPhysicsContact(const void* record, u32 step) override;
    void modeHandler4() override;
    static bool requestResources();

    rHavokLinkCollisionLayout* mpLayout = nullptr;  // borrowed from the class set
    static cResMan sResMan;
};
