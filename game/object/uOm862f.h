#pragma once
// The pre-fractured props that break into one rigid body: uOm862f thrown up and landing with impact
// effects, uOm8632 with its half-life swap and contact sounds, and uOm8635 of four sizes that may sink
// while the player is far and ends on a mission event.
#include "uOm86xx.h"

class rHavokLinkCollisionLayout;

class uOm862f : public uOm86xx {
    ZE_CLASS(uOm862f, uOm86xx)
public:
    uOm862f();
    ~uOm862f() override;

    bool bindResources() override;
    void onPhysicsContact(const void* record, u32 step) override;
    void modeHandler4() override;
    static bool requestResources();

    rHavokLinkCollisionLayout* mpLinkLayout = nullptr;  // borrowed from the class set
    static cResMan sResMan;
};

class uOm8632 : public uOm86xx {
    ZE_CLASS(uOm8632, uOm86xx)
public:
    uOm8632();
    ~uOm8632() override;

    bool bindResources() override;
    void onPhysicsContact(const void* record, u32 step) override;
    /// The hit shake, with the swap to the damaged mesh below half life once.
    void modeHandler3() override;
    void modeHandler4() override;
    static bool requestResources();

    rHavokLinkCollisionLayout* mpLinkLayout = nullptr;  // borrowed from the class set
    static cResMan sResMan;
};

class uOm8635 : public uOm86xx {
    ZE_CLASS(uOm8635, uOm86xx)
public:
    uOm8635();
    ~uOm8635() override;

    bool bindResources() override;
    /// With user word 1 set: sinks while the local player's character is beyond x = -49000, and ends on
    /// bit 31 of mission word 7.
    void update() override;
    void modeHandler4() override;
    static bool requestResources();

    rHavokLinkCollisionLayout* mpLinkLayout = nullptr;  // borrowed from the class set
    static cResMan sResMan;
};
