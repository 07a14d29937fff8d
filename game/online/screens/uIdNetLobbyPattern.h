#pragma once
// The four pattern boxes of the character select, a plain sprite layout the select drives.
#include "uSprLayout.h"

class uIdNetLobbyPattern : public uSprLayout {
    ZE_CLASS(uIdNetLobbyPattern, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 99;

    /// Layout 99.
    uIdNetLobbyPattern();
    ~uIdNetLobbyPattern() override = default;

    bool setup() override;
};
