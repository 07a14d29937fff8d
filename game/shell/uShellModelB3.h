#pragma once
// The rocket: a straight-flying explosive shell of the selector's type.
#include "uShellModel40.h"

class uShellModelB3 : public uShellModel40 {
    ZE_CLASS(uShellModelB3, uShellModel40)
public:
    static constexpr u32 kTypeNum = 4;

    uShellModelB3();
    /// `selector` 0 offline, 1 online, 2 for an enemy's weapon, 3 for a creature's shot.
    uShellModelB3(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group, u8 selector);

    /// The type's set; false for a type past the table.
    static bool requestResources(u8 type);
    static void releaseResources(u8 type);

    bool bindResources() override;
    void playHitSe(s32 no, const ZeVector3& pos) override;
    void startFlightSe() override;
    void stopFlightSe() override;
};
