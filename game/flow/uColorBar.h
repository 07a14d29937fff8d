#pragma once
// Development test cards (colour and aspect) over the whole viewport, switched by the pad.
#include "cUnit.h"

class rTexture;

class uColorBar : public cUnit {
    ZE_CLASS(uColorBar, cUnit)
public:
    static constexpr u32 kSwitchButtons = 0xF000;
    static constexpr u32 kLeaveButton = 0x8;
    static constexpr u32 kLeaveArea = 2;

    /// Loads both cards and shows the colour card.
    uColorBar();
    /// Releases both cards.
    ~uColorBar() override;

    void registerProperties(ZePropertyList& list) override;
    /// Pad 0's new buttons switch the card or leave for the front end.
    void move() override;
    /// The card over the whole viewport, opaque.
    void draw(cTrans* context) override;

    rTexture* mpTex = nullptr;  // the card shown; one of the two below
    rTexture* mpColorTex = nullptr;
    rTexture* mpAspectTex = nullptr;

private:
    u32 getRnoWord() const { return getRno(); }
    void setRnoWord(u32 rno) { setRno(rno); }
};
