#pragma once
// The small model the player's human carries: shown only while its owner rushes in the second melee
// series.
#include "uOmBases.h"

class uHuman;

class uOmC003 : public uOmEtc {
    ZE_CLASS(uOmC003, uOmEtc)
public:
    static constexpr u32 kClassId = 0x06C00300;

    uOmC003() = default;
    /// Carried by `owner` at its joint `joint`.
    uOmC003(uHuman* owner, s32 joint);
    ~uOmC003() override;

    /// Forgets an owner that is no longer alive and then ends; otherwise shows itself only while a
    /// player-controlled human owner rushes.
    void update() override;

    static bool requestResources();
    static void releaseResources();

    uHuman* mpOwner = nullptr;  // not owned
};
