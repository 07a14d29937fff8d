#pragma once
// Soft-metal props with damage stages: their meshes turn dented and torn as their life falls, a placement
// can start them damaged, and destroyed they burst into pieces pushed from the hit, set off a blast, drop
// their energy as a pick-up and fade. The four other members differ only in the values of one table.
#include "uOmBases.h"

class cPhysicsBody;
class cResMan;
class rHavokLinkCollisionLayout;
class rTexture;
struct cShellA3Param;
struct Om8602Member;

class uOm8602 : public uOm86XX {
    ZE_CLASS(uOm8602, uOm86XX)
public:
    static constexpr u32 kPieceMax = 32;
    static constexpr u32 kTextureNum = 2;
    static constexpr u32 kLookWord = 1;
    static constexpr u32 kPreDamageWord = 3;
    static constexpr f32 kWreckFrames = 180.0f;
    static constexpr f32 kPickupFrames = 140.0f;  // the energy drops once the timer falls below it
    static constexpr u32 kBlastEffect = 0x040000B5;
    static const cShellA3Param kBlast;

    uOm8602();
    /// Removes the piece bodies, then gives the class set back once.
    ~uOm8602() override;

    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    /// Clears the silent reaction.
    void modeAction() override;
    /// The damage stages the life has passed.
    void modeHandler3() override;
    /// The destruction parts, the pieces and the blast, the pick-up, then the fade and the end.
    void modeHandler4() override;
    void onPhysicsContact(const void* record, u32 step) override;
    /// The damage texture of user word 1 on every material that is not opaque-only.
    void applyMaterial(cTrans* ctx, cMaterial* material) override;
    void updateWorldMatrix() override;

    const Om8602Member& member() const;
    /// The blast effect on the ground's material, the quake and the blast shell.
    void explode();
    /// Each piece joint takes its body's pose; the countdown, the fade and the end.
    void followPieces();

    static cResMan sResMan;

    rHavokLinkCollisionLayout* mpPieceLayout[kPieceMax] = {};  // borrowed from the class set
    cPhysicsBody* mpPieceBody[kPieceMax] = {};                 // owned, by joint number
    rTexture* mpDamageTexture[kTextureNum] = {};               // borrowed from the class set
    u8 mIsSilentReaction = 0;
    s32 mGroundMaterial = 0;  // what the ground check met at the start

protected:
    uOm8602(cResMan& set, u32 id);

private:
    void showParts(u64 mask, bool on);
    void startDestruction();
};

/// The other members: their own set and table row, `uOm8602`'s code.
#define OM8602_MEMBER(Digits)                                                                                \
    class uOm##Digits : public uOm8602 {                                                                     \
        ZE_CLASS(uOm##Digits, uOm8602)                                                                       \
    public:                                                                                                  \
        uOm##Digits();                                                                                       \
        static bool requestResources();                                                                      \
        static cResMan sResMan;                                                                              \
    };

OM8602_MEMBER(8613)
OM8602_MEMBER(8614)
OM8602_MEMBER(8615)
OM8602_MEMBER(8644)

#undef OM8602_MEMBER
