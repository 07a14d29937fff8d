#pragma once
// A hard-metal structure of twenty loose plates, destroyed by its first counted hit: the plates near the
// hit come loose at once and more as a growing sphere reaches them, the rest leans toward the hit, one hit
// node strikes what the fall meets for 20 frames, then the plates freeze and the object sinks and ends.
#include "cHitParam.h"
#include "uOmBases.h"

class cPhysicsBody;
class cResMan;
class rHavokLinkCollisionLayout;

class uOm8637 : public uOm86XX {
    ZE_CLASS(uOm8637, uOm86XX)
public:
    static constexpr u32 kPieceNum = 21;  // joints; 1-20 are the plates
    static constexpr u32 kAttackNode = 6;
    static constexpr f32 kBreakFrames = 200.0f;
    static constexpr f32 kAttackEnd = 180.0f;
    static constexpr f32 kFreezeFrames = 22.0f;  // the plates get and follow bodies while above it
    static constexpr f32 kStartRadius = 300.0f;
    static constexpr f32 kRadiusGrowth = 50.0f;  // per frame step, below 1500
    static constexpr f32 kSinkSpeed = 0.5f;      // per frame step
    static constexpr u32 kBreakEffect = 259;
    static constexpr s32 kBreakSound = 12;
    static constexpr u32 kEventWord = 5;
    static constexpr u32 kEventBit = 1u << 7;
    static const cHitParamRecord kAttack;

    uOm8637();
    /// Removes the plate bodies, then gives the class set back once.
    ~uOm8637() override;

    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    /// Ends on the story condition.
    void modeAction() override;
    /// A short shake.
    void modeHandler3() override;
    /// The break, the fall with its attack, the freeze and the sinking.
    void modeHandler4() override;
    void onHit(cHitTree::Node* /*node*/) override {}
    void updateWorldMatrix() override;

    static bool requestResources();
    static void releaseResources();

    static cResMan sResMan;

    cPhysicsBody* mpPieceBody[kPieceNum] = {};
    rHavokLinkCollisionLayout* mpPieceLayout[kPieceNum] = {};  // borrowed from the class set
    ZeVector3 mBreakOrigin;
    f32 mBreakRadius = 0.0f;

private:
    void startBreak();
    void armAttack();
    /// A body for plate `piece` at its joint; with `isPushed` the push away from the origin.
    void loosen(u32 piece, bool isPushed);
    void removeBodies();
};
