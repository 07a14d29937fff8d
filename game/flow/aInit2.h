#pragma once
// The second start-up area: the start-up logos again, without the rating logo and the loading, then the
// front end with the title.
#include "cAreaBase.h"

class rTexture;
class uBrnLogo;

class aInit2 : public cAreaBase {
    ZE_CLASS(aInit2, cAreaBase)
public:
    static constexpr u32 kTextureNum = 5;

    /// The start-up bits set; the network layer's start-up byte cleared.
    aInit2();
    ~aInit2() override;

    bool initPhase() override;
    bool mainPhase() override;
    bool exitPhase() override;

    uBrnLogo* mpLogo = nullptr;  // the unit manager's
    rTexture* mpTexture[kTextureNum] = {};

private:
    void setStep(u32 step, u32 sub) { mRno = step | sub << 8; }
};
