#pragma once
// The think of a player's input: the queries the player controller reads and the key command it hands over.
#include "cThink.h"

class cKeyCommand;

class cThinkPlayer : public cThink {
    ZE_CLASS(cThinkPlayer, cThink)
public:
    /// Side and back steps of `getStep`.
    enum Step : u8 { StepNone, StepLeft, StepRight, StepBack };

    cThinkPlayer() = default;
    ~cThinkPlayer() override = default;

    /// True in the frame the light key went down.
    virtual bool isLightKey() const { return false; }
    /// The side or back step the think started this frame.
    virtual Step getStep() const { return StepNone; }
    /// The camera swing toward the think's target: its yaw offset and frames; false for none.
    virtual bool getTargetTurn(f32& angle, u32& frames) const {
        (void)angle;
        (void)frames;
        return false;
    }
    /// The player's character ended offline: the end of player `plNo`.
    virtual void onPlayerEnd(s32 plNo) { (void)plNo; }

    cKeyCommand* mpKeyCommand = nullptr;  // the controller's; not owned
    bool mIsEnable = true;
};
