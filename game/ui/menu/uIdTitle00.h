#pragma once
// The title screen: the title logo over a dark backdrop with its fade-in and fade-out, run phase by phase
// as the title flow asks through `mStatus`.
#include "uSprLayout.h"

class rTexture;
class uFade;

class uIdTitle00 : public uSprLayout {
    ZE_CLASS(uIdTitle00, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 63;
    static constexpr u32 kBackdrop = 0xFF252527;
    static constexpr u32 kDefaultClearColor = 0xFF404040;  // the viewports' clear colour
    static constexpr f32 kFadeFrames = 30.0f;
    static constexpr u32 kFadeLine = 30;

    /// Layout 63 and the logo texture "etc\title_00".
    uIdTitle00();
    /// Releases the logo.
    ~uIdTitle00() override;

    void registerProperties(ZePropertyList& list) override;
    /// Forgets the fade once it is neither created nor alive.
    void move3() override;
    /// Marked to die unless fixed or dying already; unless fixed, the running fade is killed too.
    void kill() override;

    bool setup() override;
    /// The logo while `mIsLogoDisp` is 1.
    bool canDraw(cTrans* context) override;
    void onFirstFrame() override;
    void update() override;

    /// The logo's rectangle on viewport 0: (112, 96) and the texture's size, scaled from 1280 x 720.
    static void logoRect(const rTexture& texture, f32 (&rect)[4]);

    rTexture* mpTex = nullptr;  // one reference
    uFade* mpFade = nullptr;    // not owned; on the fade line
    u8 mStatus = 0;             // the phase the flow asks for
    u8 mEndFlag = 0;            // 1 once the phase has finished
    u8 mSelect = 0;             // the title flow's choice byte
    bool mIsLogoDisp = false;
    u8 mWork[2] = {0, 8};

private:
    void loadLogo();
    void killFade();
    /// A fade of `type` on the fade line.
    void startFade(u8 type);
    bool isFadeEnd() const;
};
