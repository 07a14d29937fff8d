#pragma once
// The online question whether to play the match again: on the host (or alone) after a wait, at once on
// the other machines; a retry the session can no longer give is shown and answered No. The flow reads
// `mIsYes` once `mStatus` is 3.
#include "uSprLayout.h"

class uIdNetRetry00 : public uSprLayout {
    ZE_CLASS(uIdNetRetry00, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 45;
    static constexpr f32 kHostWait = 209.789f;  // frames

    enum Status : u8 { StatusWaiting, StatusAsking, StatusImpossible, StatusAnswered };
    enum Phase : u32 { PhaseWait, PhaseAsk, PhaseDone, PhaseImpossible = 10 };

    /// Layout 45; the answer Yes until given.
    uIdNetRetry00();
    ~uIdNetRetry00() override = default;

    void registerProperties(ZePropertyList& list) override;
    bool setup() override;
    /// The hover highlight and the texts of the state; false once answered.
    bool canDraw(cTrans* context) override;
    void onFirstFrame() override;
    void update() override;

    virtual void playSound(s32 number);

    u32 getPhase() const { return getRnoByte(1); }

    f32 mHoverRect[4] = {};  // layout units
    bool mIsHover = false;
    u8 mStatus = StatusWaiting;
    bool mIsYes = true;
    f32 mWaitTimer = kHostWait;
    bool mIsHoverYes = false;
    bool mIsHoverNo = false;

private:
    void setPhase(u32 phase) { setRnoByte(1, phase); }
    void showPanel(bool shown);
    /// The answer's rectangle at (x, 388), grown by 4 and 2; true with the mouse inside.
    bool hover(s32 message, f32 x, f32 (&rect)[4]) const;
    void answer(bool yes);
};
