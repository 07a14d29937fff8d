#pragma once
// The tread objects of the drill mechs: one per side, parented to the mech at its tread anchor, turning
// with the speed and direction the mech keeps for that side.
#include "cResMan.h"
#include "uOmBases.h"

class uOmCater : public uOmEtc {
    ZE_CLASS(uOmCater, uOmEtc)
public:
    static constexpr u32 kClassId = 0x06001400;
    static cResMan sResMan;

    uOmCater();
    ~uOmCater() override;

    static bool requestResources();
    static void releaseResources();
    /// The tread of side `side` (0 left, 1 right) spawned for `mech` from the tread's object-set record
    /// with `side` as its parameter, parented at `joint`, with the mech's demo byte (a demo mech's tread
    /// is a demo unit too); null when none was made.
    static uOmCater* spawnFor(uCharacter* mech, u8 side, u32 joint);

    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    /// The tread's turn: its side's speed, backward for direction 1.
    void update() override;

    u8 mSide = 0;
    f32 mRotation = 0.0f;  // the tread's travel, in turns of its texture

protected:
    bool bindSet(cResMan& set, const char* model);
};

/// The second drill mech's treads.
class uOmCater13 : public uOmCater {
    ZE_CLASS(uOmCater13, uOmCater)
public:
    static cResMan sResMan;

    uOmCater13();
    ~uOmCater13() override;

    static bool requestResources();
    static void releaseResources();
    bool bindResources() override;
};
