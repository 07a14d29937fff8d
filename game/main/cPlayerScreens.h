#pragma once
// What a player slot asks of its cockpit, PDA and message screens: making them, seeing them as units, its
// cockpit as the characters see it, whether the PDA is open and the cockpit's lock marks. The game's screens
// (game/ui) implement it.
#include "ZeTypes.h"

#include <array>

struct ZeVector3;
class cCharacterCockpit;
class cPlayer;
class cUnit;
class uIdCockpit00;
class uIdPda00;

class cPlayerScreens {
public:
    /// The screens in the order `getUnits` lists them.
    enum Screen : u32 { ScreenCockpit, ScreenCockpit2, ScreenPda, ScreenMessage, ScreenNum };

    /// The screens' side.
    static cPlayerScreens& getInstance();

    /// Makes the four screens into the slot's fields.
    virtual void create(cPlayer& player) = 0;
    /// The slot's screens as units; null for a screen it has not.
    virtual std::array<cUnit*, ScreenNum> getUnits(const cPlayer& player) = 0;
    /// The slot's cockpit as the characters see it; null without one.
    virtual cCharacterCockpit* getCharacterCockpit(const cPlayer& player) = 0;
    /// True while `pda` is open.
    virtual bool isOpen(const uIdPda00& pda) = 0;
    /// Shows lock mark `index` of group `group` at the world `position` on `cockpit`.
    virtual void setLockMark(uIdCockpit00& cockpit, u32 group, u32 index, const ZeVector3& position) = 0;

protected:
    ~cPlayerScreens() = default;
};
