#pragma once
// The falling rock family: a rock that waits until an event or the player's approach starts it, falls as a
// body and breaks on its timer or its death into smaller rocks of the family, spawned as units that break
// again into small pieces and fragments; uOm8633 and uOm8634 are the pieces.
#include "cHitParam.h"
#include "uOmBases.h"

class cResMan;
class rHavokLinkCollisionLayout;
class rTexture;

class uOm862e : public uOm86XX {
    ZE_CLASS(uOm862e, uOm86XX)
public:
    static constexpr u32 kKindNum = 13;  // piece kinds of the low byte of user word 2
    static constexpr u32 kLayoutNum = 6;
    /// Bits of user word 2 above the kind.
    enum WorkBit : u32 {
        WorkTimerShift = 8,  // bits 8-11: the whole rock's fall timer in tens of frames
        WorkFlag0Bit30 = 1u << 25,
        WorkQuiet = 1u << 26,
        WorkFallNow = 1u << 27,
        WorkShortTimer = 1u << 28,
        WorkNoThink = 1u << 29,
        WorkNoPieces = 1u << 30,
        WorkBreakOnContact = 1u << 31,
        WorkInherited = WorkNoPieces | WorkShortTimer | WorkQuiet | WorkFlag0Bit30,
    };
    /// `mFallState`: waiting without a body, falling on its timer, or started by a trigger.
    enum FallState : s32 { FallWaiting = 0, FallTimed = 1, FallTriggered = 2 };
    static constexpr f32 kTriggerReach = 300.0f;
    static constexpr u32 kTriggerStageLimit = 0x800;  // the distance trigger works below this stage
    static constexpr u32 kQuietStage = 0x111;
    static constexpr u32 kWordStart = 2;  // received block word 0: start falling at words 1-3
    static const cHitParamRecord kAttack;

    uOm862e();
    ~uOm862e() override;

    /// The damage texture with user word 3 set.
    void applyMaterial(cTrans* ctx, cMaterial* material) override;
    void onPhysicsContact(const void* record, u32 step) override;
    bool bindResources() override;
    void initRoutine() override;
    /// The triggers, then the body's pose.
    void update() override;
    /// The whole rock's body once started, the timer, the break and the fragments' fade.
    void modeAction() override;
    void modeHandler3() override;
    /// The break into pieces, then the end.
    void modeHandler4() override;
    static bool requestResources();
    static void releaseResources();

    /// The piece kind, from the low byte of user word 2.
    u32 getKind() const { return mUserWork[2] & 0xFF; }
    /// One piece of `kind` at `position` with `angles` (degrees), with this rock's velocities; false when
    /// nothing was made.
    bool spawnPiece(const ZeVector3& position, const ZeVector3& angles, u32 kind) const;
    void startFall();
    /// Hit nodes 0-2 switched off except node `node`.
    void keepHitNode(u32 node);
    /// Hit node `node` armed with the family's attack.
    void activateAttackNode(u32 node);

    ZeVector3 mAngVel;                                          // given to the body at the start
    rHavokLinkCollisionLayout* mpPieceLayout[kLayoutNum] = {};  // borrowed from the class set
    rTexture* mpDamageTexture = nullptr;                        // borrowed from the class set
    s32 mFallState = FallTimed;
    static cResMan sResMan;

protected:
    uOm862e(cResMan& set, u32 id);
    /// The set of a piece class: as the rock's, without the sound step.
    static bool requestSet(cResMan& set);
    bool bindSet(cResMan& set);
};

class uOm8633 : public uOm862e {
    ZE_CLASS(uOm8633, uOm862e)
public:
    uOm8633();
    bool bindResources() override;
    static bool requestResources();
    static cResMan sResMan;
};

class uOm8634 : public uOm862e {
    ZE_CLASS(uOm8634, uOm862e)
public:
    uOm8634();
    bool bindResources() override;
    static bool requestResources();
    static cResMan sResMan;
};
