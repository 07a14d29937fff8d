#pragma once
// The part of the local player's think that the player's controller reads and sets: the key command it
// hands over, whether the think takes it, the step and quick-turn queries, the light key and the player's
// end. The player's think (cThinkPlayer) derives from it.
#include "ZeTypes.h"

class cKeyCommand;
class cThink;

class cThinkPlayerState {
public:
    /// `think` (may be null) as a player's think state when it is a player's think; null otherwise. Defined
    /// with the player's think, without a virtual call.
    static cThinkPlayerState* of(cThink* think);

    /// The left step by control type.
    virtual bool isTrigger40000() const = 0;
    /// The right step by control type.
    virtual bool isTrigger20000() const = 0;
    /// The back step by control type.
    virtual bool isTrigger10000() const = 0;
    /// The right-stick turn of control type 1: its yaw offset and frames; false for none.
    virtual bool getQuickTurn(f32& angle, u32& frames) const = 0;
    /// True in the frame the light button went down.
    virtual bool isLightKey() const = 0;
    /// The end of player `plNo`.
    virtual void onPlayerEnd(s32 plNo) = 0;

    cKeyCommand* mpKeyCommand = nullptr;  // the controller's; not owned
    bool mIsEnable = true;                // the think takes the controller's key command

protected:
    ~cThinkPlayerState() = default;
};
