#pragma once
// The country marks in front of the rows of the lobby's session list, member list and team screen.
#include "uSprLayout.h"

class uIdNetLobby00;

class uIdNetCountry : public uSprLayout {
    ZE_CLASS(uIdNetCountry, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 54;
    static constexpr u32 kSpriteBase = 50;
    static constexpr u32 kUnknownCountry = 63;  // drawn for an index past the country set

    uIdNetCountry();
    ~uIdNetCountry() override = default;

    /// Drops the owner once it is neither created nor alive.
    void move3() override;
    bool setup() override;
    /// Draws the marks of the owner's draw mode; always true.
    bool canDraw(cTrans* context) override;

    /// The sprite of country `index`; the unknown mark past the set.
    static u16 markSprite(u32 index) {
        return u16(kSpriteBase + (index > kUnknownCountry ? kUnknownCountry : index));
    }

    uIdNetLobby00* mpOwner = nullptr;  // set by the lobby
    u32 mDrawnMarks = 0;               // marks the last `canDraw` drew
};
