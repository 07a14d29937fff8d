#pragma once
// The hard-metal props that, destroyed, fall as one body pushed along the last hit: uOm8646 with its
// damaged look from the first damage and one contact sound in its life, and the sister models uOm8677 and
// uOm8678 sharing one layout.
#include "uOmBases.h"

class cResMan;
class rHavokLinkCollisionLayout;

class uOm8646 : public uOm86XX {
    ZE_CLASS(uOm8646, uOm86XX)
public:
    static constexpr f32 kFallFrames = 150.0f;

    uOm8646();
    ~uOm8646() override;

    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    /// The impact effect of each landing, and its own sound on the first.
    void onPhysicsContact(const void* record, u32 step) override;
    /// The shake, with the damaged look from the first damage on.
    void modeHandler3() override;
    /// The fall, the fade and the end; step 2 restores the intact object.
    void modeHandler4() override;
    static bool requestResources();

    rHavokLinkCollisionLayout* mpLinkLayout = nullptr;  // borrowed from the class set
    u8 mContactSePlayed = 0;
    static cResMan sResMan;
};

/// The two sister models falling from the layout "om8677_10".
class uOm8677 : public uOm86XX {
    ZE_CLASS(uOm8677, uOm86XX)
public:
    uOm8677();
    ~uOm8677() override;

    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    void onPhysicsContact(const void* record, u32 step) override;
    void modeHandler3() override;
    void modeHandler4() override;
    static bool requestResources();

    rHavokLinkCollisionLayout* mpLinkLayout = nullptr;  // borrowed from the class set
    static cResMan sResMan;

protected:
    /// The set and the id of the model, for the sister class.
    uOm8677(cResMan& set, u32 id);
    /// The start of both sisters; only uOm8677 sets its scale.
    void startSister(bool isScaled);
};

class uOm8678 : public uOm8677 {
    ZE_CLASS(uOm8678, uOm8677)
public:
    uOm8678();

    bool bindResources() override;
    /// As its sister's, without the scale.
    void initRoutine() override;
    static bool requestResources();

    static cResMan sResMan;
};
