#pragma once
// The small marker the player's human carries at a joint: drawn only while its owner dies.
#include "uOmBases.h"

class cResMan;

class uOmC003 : public uOmEtc {
    ZE_CLASS(uOmC003, uOmEtc)
public:
    static constexpr u32 kClassId = 0x06C00300;

    uOmC003();
    /// Carried by `owner` at its joint `joint`.
    uOmC003(uCharacter* owner, s32 joint);
    ~uOmC003() override;

    /// The marker's model.
    bool bindResources() override;

    /// Held at (3, 0, 2) from the owner's joint, turned to lie along it; draw bit 5 off.
    void initRoutine() override;

    /// Forgets an owner that is no longer alive and then ends; otherwise draws itself only while a
    /// player-controlled human owner is in its death mode.
    void update() override;

    static bool requestResources();
    static void releaseResources();
    static cResMan sResMan;

    static constexpr ZeVector3 kLocalPos{3.0f, 0.0f, 2.0f};
    static constexpr ZeQuaternion kLocalQuat{0.67438f, 0.212631f, -0.212631f, 0.67438f};

    uCharacter* mpOwner = nullptr;  // not owned
};
