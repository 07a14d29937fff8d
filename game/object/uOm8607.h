#pragma once
// A soft-metal tank that shows its damage in stages: at 75 % and 35 % of its life it turns to the next
// stage's parts with a sound and an effect; destroyed, it shows the wreck, throws every second loose piece
// away from the hit, sets off a blast and fades. uOm865c is the second model, always variant 1.
#include "uOmBases.h"

class cPhysicsBody;
class cResMan;
class rHavokLinkCollisionLayout;
struct cShellA3Param;

class uOm8607 : public uOm86XX {
    ZE_CLASS(uOm8607, uOm86XX)
public:
    static constexpr u32 kJointMax = 25;   // the piece arrays' joint numbers
    static constexpr u32 kLayoutNum = 24;  // layouts 07-30 in entries 0-23
    static constexpr u32 kFirstLayout = 7;
    static constexpr u32 kVariantParts = 50;  // part numbers of one variant's block
    static constexpr u32 kTablePartNum = 39;
    /// Bits of a part's table entry: shown in the state.
    enum PartState : u16 {
        PartIntact = 0x0001,
        PartStage1 = 0x0010,
        PartStage2 = 0x0100,
        PartWreck = 0x1000
    };
    static constexpr u32 kVariantWord = 1;
    static constexpr u32 kPreDamageWord = 3;
    static constexpr u8 kSecondModelType = 92;
    static constexpr u32 kStageEffect = 205;
    static constexpr u32 kWreckEffect = 193;
    static constexpr s32 kStage1Sound = 12;
    static constexpr s32 kStage2Sound = 13;
    static constexpr s32 kWreckSound = 14;
    static constexpr f32 kWreckFrames = 180.0f;
    static const cShellA3Param kBlast;

    uOm8607();
    /// Removes the piece bodies, then gives the class set back once.
    ~uOm8607() override;

    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    /// Clears the silent reaction.
    void modeAction() override;
    /// The shake and the damage stages the life has passed.
    void modeHandler3() override;
    /// The wreck, its thrown pieces and the blast, then the fade and the end.
    void modeHandler4() override;
    void onPhysicsContact(const void* record, u32 step) override;
    /// The pieces with a body keep the poses their bodies gave them.
    void updateWorldMatrix() override;
    /// Every hit node counts as a core hit, so each hit drains the tank's energy into pick-ups.
    bool isCoreHit(u32 /*node*/) const override { return true; }

    /// The table entry of part `i` of a variant's block; 0 past the table.
    static u16 partFlags(u32 i);
    /// Each part of the block is shown when its entry has any of `state`, else hidden.
    void showState(u16 state);
    /// The joint numbers the piece loops run over: the model's, at most kJointMax (a layer above gives
    /// its own limit).
    virtual u32 pieceJointNum() const;

    static cResMan sResMan;

    u8 mIsSilentReaction = 0;  // a pre-damaged start: no shake and no stage effect
    rHavokLinkCollisionLayout* mpPieceLayout[kJointMax] = {};  // borrowed from the class set
    cPhysicsBody* mpPieceBody[kJointMax] = {};                 // owned, by joint number
    u32 mDamageStage = 0;                                      // 0 intact, 1 below 75 %, 2 below 35 %

protected:
    uOm8607(cResMan& set, u32 id);
    /// The reaction's shake and invulnerability, unless the reaction is silent.
    void startReactionShake();
    /// Step 0 of the wreck: the wreck's parts, the thrown pieces into the layer's bodies, the blast.
    virtual void startWreck();
    /// The body of joint `joint` (below `pieceJointNum`) in the layer's own piece array.
    virtual cPhysicsBody* getPieceBody(u32 joint) const { return mpPieceBody[joint]; }

private:
    void showPart(u32 i, bool on);
};

class uOm865c : public uOm8607 {
    ZE_CLASS(uOm865c, uOm8607)
public:
    uOm865c();

    static bool requestResources();

    static cResMan sResMan;
};
