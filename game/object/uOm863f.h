#pragma once
// The prop that stands intact until a mission event bursts it into five pieces thrown from its centre,
// which tumble for 260 frames and fade in the last 20.
#include "uOmBases.h"

class cPhysicsBody;
class cResMan;
class rHavokLinkCollisionLayout;

class uOm863f : public uOm86XX {
    ZE_CLASS(uOm863f, uOm86XX)
public:
    static constexpr u32 kPieceNum = 6;  // slot 0 stays empty: the pieces are joints 1-5
    static constexpr u32 kEventWord = 6;
    static constexpr u32 kEventBit = 0x20000000;
    static constexpr f32 kFlightFrames = 260.0f;
    static constexpr s32 kContactSteps = 5;

    uOm863f();
    ~uOm863f() override;

    bool bindResources() override;
    void initRoutine() override;
    /// Waits for the event, bursts, then drives the piece joints from their bodies until it ends.
    void update() override;
    /// The piece joints keep their bodies' world matrices.
    void updateWorldMatrix() override;
    void onPhysicsContact(const void* record, u32 step) override;
    void receiveHit(cHitTree::Node* /*damage*/, cHitTree::Node* /*attack*/, cUnit* /*attacker*/) override {}
    /// Only mechs' attacks count, and only while `mKind` is clear.
    f32 filterDamage(cVelderTree::Node* own, cVelderTree::Node* otherNode, cUnit* other, f32 damage) override;

    static bool requestResources();

    static cResMan sResMan;

    rHavokLinkCollisionLayout* mpPieceLayout[kPieceNum] = {};  // borrowed from the class set
    cPhysicsBody* mpPieceBody[kPieceNum] = {};                 // owned, by joint number

private:
    void burst();
};
