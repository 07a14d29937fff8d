#pragma once
// The tread objects of the tracked mechs: one per side, parented to the mech at its tread anchor, their
// animation playing at the speed and direction the mech keeps for that side.
#include "cResMan.h"
#include "uOmBases.h"

class uOmCater : public uOmEtc {
    ZE_CLASS(uOmCater, uOmEtc)
public:
    static constexpr u32 kClassId = 0x06001400;
    static constexpr u32 kMotionRoll = 1;
    static constexpr u32 kMotionStand = 2;
    static constexpr f32 kSlowFactor = 0.7f;
    static constexpr f32 kSpeedFloor = 0.1f;  // tread speeds up to this play at 0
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
    /// The side from user word 0 and the first motion by the parent's state.
    void initRoutine() override;
    /// Ends without a parent; drawn with its parent; the tread animation at its side's speed.
    void update() override;
    void onDie() override;
    void onHit(cHitTree::Node* node) override;
    /// A think's damage reaction gives it no hit-stop or hit-back.
    bool acceptsHitBack() const override { return false; }

    u8 mSide = 0;
    u8 mRotDir = 0;  // 1: reversed
    f32 mRotSpd = 0.0f;

protected:
    bool bindSet(cResMan& set, const char* model);

private:
    /// Motion `motion` on layer 0 at `speed`, its frame kept when it already runs.
    void playTread(u32 motion, f32 speed);
};

/// The second tracked mech's treads.
class uOmCater13 : public uOmCater {
    ZE_CLASS(uOmCater13, uOmCater)
public:
    static cResMan sResMan;

    uOmCater13();
    ~uOmCater13() override;

    static bool requestResources();
    static void releaseResources();
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
};
