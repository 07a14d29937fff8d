#pragma once
// The hard-metal prop that breaks into six loose pieces on the first qualifying hit, or when the stage
// event its placement names is raised; its top piece is an attack while it falls and raises dust where it
// first lands.
#include "uOmBases.h"

class cPhysicsBody;
class cResMan;
class rHavokLinkCollisionLayout;

class uOm8601 : public uOm86XX {
    ZE_CLASS(uOm8601, uOm86XX)
public:
    static constexpr u32 kPieceNum = 6;
    static constexpr u32 kFirstPieceJoint = 3;  // pieces 0 to 5 sit on joints 3 to 8
    static constexpr u32 kAttackNode = 2;       // the falling attack
    static constexpr f32 kBreakFrames = 150.0f;
    static constexpr u32 kEventWord = 5;  // of the mission event flags

    uOm8601();
    ~uOm8601() override;

    bool bindResources() override;
    static bool requestResources();
    /// The record, the screen adjust off; a tilted placement (or word 1 = 1) without parts 0 and 7; a
    /// placement with word 2 hidden, waiting for its event.
    void initRoutine() override;
    /// Waits for the event bit of word 2 in mission word 5: shows and breaks.
    void modeAction() override;
    /// The break: six bodies on joints 3 to 8 for 150 frames with the fade.
    void modeHandler3() override;
    /// The first stage contact of the first piece: dust by the stage material, sound 13, the attack off.
    void onPhysicsContact(const void* record, u32 step) override;
    /// Every hit that deals damage pays its score.
    u8 getHitScoreRule() const override { return HitScoreOnDamage; }

    rHavokLinkCollisionLayout* mpLayout = nullptr;  // borrowed from the class set
    cPhysicsBody* mpPieceBody[kPieceNum] = {};      // owned
    u8 mLandArmed = 1;
    u8 mWaitEvent = 0;

    static cResMan sResMan;
};
