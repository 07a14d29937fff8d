#pragma once
// Small stage props that cannot be hurt: the turning prop, the animated prop, the mech trolley and the lift
// that starts it, the attached prop, the invisible push box, the static prop and the turning gate.
#include "uOmBases.h"

class cResMan;

/// A prop in one of fifteen sizes by user word 0, turning slowly about Z.
class uOm8207 : public uOm82XX {
    ZE_CLASS(uOm8207, uOm82XX)
public:
    static constexpr u32 kScaleNum = 15;
    static constexpr u32 kStage = 0x123;

    uOm8207();
    ~uOm8207() override;

    bool bindResources() override;
    /// A word 0 past the scale table keeps scale 1.
    void initRoutine() override;
    void update() override;
    void receiveHit(cHitTree::Node* /*damage*/, cHitTree::Node* /*attack*/, cUnit* /*attacker*/) override {}

    static bool requestResources();

    static cResMan sResMan;
};

/// An animated prop whose motion starts at a random frame; no per-frame logic.
class uOm820a : public uOm82XX {
    ZE_CLASS(uOm820a, uOm82XX)
public:
    uOm820a();
    ~uOm820a() override;

    bool bindResources() override;
    void initRoutine() override;
    void update() override {}
    void receiveHit(cHitTree::Node* /*damage*/, cHitTree::Node* /*attack*/, cUnit* /*attacker*/) override {}

    static bool requestResources();

    static cResMan sResMan;

    u32 mWork = 0;
    ZeVector3 mJoint1Pos;  // joint 1's local position at set-up
};

/// Carries the first mech of its kind found near it along x once mission bank 5 bit 31 is raised.
class uOm820b : public uOm82XX {
    ZE_CLASS(uOm820b, uOm82XX)
public:
    static constexpr f32 kFindRange = 200.0f;
    static constexpr f32 kCarryHeight = 50.0f;
    static constexpr f32 kSpeed = 3.0f;  // per frame step, toward -x
    static constexpr f32 kEndX = -42000.0f;
    static constexpr u32 kSearchLine = 13;
    static constexpr u8 kCarriedMechId = 0xE0;  // the mech it carries

    uOm820b();
    ~uOm820b() override;

    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    void receiveHit(cHitTree::Node* /*damage*/, cHitTree::Node* /*attack*/, cUnit* /*attacker*/) override {}

    static bool requestResources();

    static cResMan sResMan;

    uCharacter* mpCarried = nullptr;  // not owned
};

/// Rises once the local player passed x -43000, raising the trolley's start event on its way up.
class uOm820c : public uOm82XX {
    ZE_CLASS(uOm820c, uOm82XX)
public:
    static constexpr f32 kTriggerX = -43000.0f;
    static constexpr f32 kSpeed = 3.0f;  // per frame step
    static constexpr f32 kEventHeight = -12500.0f;
    static constexpr f32 kTopHeight = -11900.0f;

    uOm820c();
    ~uOm820c() override;

    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    void receiveHit(cHitTree::Node* /*damage*/, cHitTree::Node* /*attack*/, cUnit* /*attacker*/) override {}

    static bool requestResources();

    static cResMan sResMan;
};

/// A prop that lives only while it is attached to a parent unit; loaded with the mech that carries it.
class uOm8214 : public uOm82XX {
    ZE_CLASS(uOm8214, uOm82XX)
public:
    uOm8214();
    ~uOm8214() override;

    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    /// A think's damage reaction gives the prop no hit-stop or hit-back.
    bool acceptsHitBack() const override { return false; }

    static bool requestResources();
    static void releaseResources();

    static cResMan sResMan;
};

/// An invisible push-apart box sized and coloured by user words 1-6, ending after word 7's frames when
/// that is not 0.
class uOm8220 : public uOm82XX {
    ZE_CLASS(uOm8220, uOm82XX)
public:
    static constexpr u32 kDefaultColour = 0xFF0000;
    static constexpr u32 kTimedStage = 0x611;
    static constexpr u32 kTimedStageFrames = 60;
    static constexpr u32 kTimerWord = 7;

    uOm8220();
    ~uOm8220() override = default;

    bool bindResources() override { return true; }
    void initRoutine() override;
    void update() override;
    /// A think's damage reaction gives the box no hit-stop or hit-back.
    bool acceptsHitBack() const override { return false; }

    /// 0xRRGGBB of the colour bytes.
    u32 getColour() const { return u32(mColour[2]) << 16 | u32(mColour[1]) << 8 | mColour[0]; }

    ZeVector3 mBoxSize;
    u8 mColour[3] = {};  // blue, green, red
    u8 mIsTimed = 0;
};

/// A static stage prop with collision.
class uOm8210 : public uOm82XX {
    ZE_CLASS(uOm8210, uOm82XX)
public:
    uOm8210();
    ~uOm8210() override;

    bool bindResources() override;
    void initRoutine() override;
    void update() override {}

    static bool requestResources();

    static cResMan sResMan;
};

/// A gate that stands turned by 90 degrees about Y and turns back once the player is 100 above it.
class uOm831b : public uOm83XX {
    ZE_CLASS(uOm831b, uOm83XX)
public:
    static constexpr u32 kHardMetalTable = 22;
    static constexpr f32 kTurnFrames = 450.0f;
    static constexpr f32 kTriggerHeight = 100.0f;
    static constexpr f32 kTurnStep = 0.0034906587f;  // radians per update

    uOm831b();
    ~uOm831b() override;

    bool bindResources() override;
    void initRoutine() override;
    void update() override;

    static bool requestResources();

    static cResMan sResMan;
};
