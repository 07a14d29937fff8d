#pragma once
// The metal stage objects that move along a fixed line by the stage's event flags or where the local
// player stands: shutters and lifts, the drop gate, the sliding door and the two-leaf gate.
#include "uOmBases.h"

class cResMan;

/// Shutter, lift or door by user word 0 (0-5); user word 1 names its flag bit, user word 2 its scale row.
class uOm8317 : public uOm83XX {
    ZE_CLASS(uOm8317, uOm83XX)
public:
    static constexpr f32 kTravel = 500.0f;

    uOm8317();
    ~uOm8317() override;

    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    void receiveHit(cHitTree::Node* /*damage*/, cHitTree::Node* /*attack*/, cUnit* /*attacker*/) override {}

    static bool requestResources();

    static cResMan sResMan;

private:
    void updateFlagDoor(f32 step);
    void updateDropShutter(f32 step);
    void updateMechGate(f32 step);
    void updatePresenceLift(f32 step);
    void updateOneShotDoor(f32 step);
    void updateDataBoxLift();
    /// The leaf joint's local height moved by `delta`; false without the joint.
    bool moveLeaf(f32 delta);
    f32 leafHeight() const;
    void setLeafHeight(f32 height);
    void startLoop();
    void attachLoop(s32 joint);
    void stopLoop();
    void shake();
};

/// Lift by user word 0 (0-2); user word 1 names its flag bit, user word 2 its scale row.
class uOm8318 : public uOm83XX {
    ZE_CLASS(uOm8318, uOm83XX)
public:
    static constexpr f32 kTravel = 500.0f;
    static constexpr f32 kSinkDepth = 900.0f;

    uOm8318();
    ~uOm8318() override;

    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    void receiveHit(cHitTree::Node* /*damage*/, cHitTree::Node* /*attack*/, cUnit* /*attacker*/) override {}

    static bool requestResources();

    static cResMan sResMan;

private:
    void attachLoop();
    void stopLoop();
};

/// A gate that drops behind the player and rises again on data-box bit 31; user word 0 of 0 stands still.
class uOm820e : public uOm82XX {
    ZE_CLASS(uOm820e, uOm82XX)
public:
    static constexpr f32 kRaise = 700.0f;
    static constexpr f32 kTravel = 500.0f;

    uOm820e();
    ~uOm820e() override;

    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    void receiveHit(cHitTree::Node* /*damage*/, cHitTree::Node* /*attack*/, cUnit* /*attacker*/) override {}

    static bool requestResources();

    static cResMan sResMan;
};

/// A door that slides sideways by 200, by user word 0 to its left or right; other words never slide.
class uOm8316 : public uOm83XX {
    ZE_CLASS(uOm8316, uOm83XX)
public:
    static constexpr u32 kVariantNum = 2;
    static constexpr f32 kSlide = 200.0f;

    uOm8316();
    ~uOm8316() override;

    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    void receiveHit(cHitTree::Node* /*damage*/, cHitTree::Node* /*attack*/, cUnit* /*attacker*/) override {}

    /// `base` moved by `distance` along the slide line.
    ZeVector3 slidePosition(const ZeVector3& base, f32 distance) const;

    static bool requestResources();

    static cResMan sResMan;
};

/// A two-leaf gate that stands open and closes over 300 updates once the player is 100 above it.
class uOm831a : public uOm83XX {
    ZE_CLASS(uOm831a, uOm83XX)
public:
    static constexpr f32 kOpen = 300.0f;
    static constexpr f32 kTriggerHeight = 100.0f;

    uOm831a();
    ~uOm831a() override;

    bool bindResources() override;
    void initRoutine() override;
    void update() override;

    static bool requestResources();

    static cResMan sResMan;

private:
    /// The leaves' world x moved by `delta` (joint 1 the other way), their local positions following.
    void moveLeaves(f32 delta);
};
