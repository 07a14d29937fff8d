#pragma once
// The first start-up area: the rating, maker, movie and sound logos while the core and title archives
// load, then the front end with the title.
#include "cAreaBase.h"

class rTexture;
class uBrnLogo;

class aInit : public cAreaBase {
    ZE_CLASS(aInit, cAreaBase)
public:
    static constexpr u32 kTextureNum = 6;
    static constexpr u32 kLogoLine = 26;
    static constexpr u32 kFrontEnd = 2;
    /// Bits of the main object's `mSystemFlag` the start-up areas use.
    static constexpr u32 kFirstStart = 0x4000;
    static constexpr u32 kLoading = 0x1000000;
    static constexpr u32 kLoadingMark = 0x40;
    static constexpr u32 kStartUpBits = 0x10000 | 0x80;

    /// The start-up bits set; the network layer's start-up byte cleared.
    aInit();
    ~aInit() override;

    /// Two calls: the second loads the logos, asks for the core and title archives and the language.
    bool initPhase() override;
    /// The logo sequence, then the wait for the archives and the jump to the front end.
    bool mainPhase() override;
    /// Releases the textures and kills every unit.
    bool exitPhase() override;

    /// The logo of `type` on the logo line (null without a unit system).
    static uBrnLogo* createLogo(s32 type);
    /// Kills a logo and forgets it.
    static void killLogo(uBrnLogo*& logo);
    /// The textures of a start-up area into `textures` (the rest null); the sound-credit logo is the third.
    static void loadTextures(rTexture** textures, u32 count, const char* const* names, u32 nameNum);
    static void releaseTextures(rTexture** textures, u32 count);

    uBrnLogo* mpLogo = nullptr;  // the unit manager's
    rTexture* mpTexture[kTextureNum] = {};
    bool mIsMessageLoaded = false;
    bool mIsSoundLoaded = false;
    bool mIsInitStarted = false;

private:
    /// Step 3's logos after the maker's; the odd sub-steps wait for the logo or its skip.
    void moveLogoSequence(u32 sub);
    void setStep(u32 step, u32 sub) { mRno = step | sub << 8; }
};
