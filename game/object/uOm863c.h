#pragma once
// The toppling metal structure uOm863c with its two damage looks, its topple on the player's fall or on a
// mission event, and its break into twelve thrown pieces; and uOm867f, the same model as an enlarged prop
// that does nothing.
#include "uOmBases.h"

class cPhysicsBody;
class cResMan;
class rHavokLinkCollisionLayout;

class uOm863c : public uOm86XX {
    ZE_CLASS(uOm863c, uOm86XX)
public:
    static constexpr u32 kPieceFirst = 3;
    static constexpr u32 kPieceLast = 14;
    static constexpr u32 kPieceSlotNum = 15;
    static constexpr f32 kToppleFrames = 102.0f;
    static constexpr f32 kBreakFrames = 180.0f;

    uOm863c();
    ~uOm863c() override;

    bool bindResources() override;
    void initRoutine() override;
    /// The topple: variant A (user word 2 of 1) when the local player's character falls below y = -13600
    /// or at once on bit 31 of mission word 7; variant B on its word-9 event bit.
    void modeAction() override;
    /// The shake and the damage looks at 60 % and 30 % of life.
    void modeHandler3() override;
    /// The twelve pieces thrown from the last hit, 180 frames, the fade and the end.
    void modeHandler4() override;
    static bool requestResources();

    rHavokLinkCollisionLayout* mpPieceLayout[kPieceSlotNum] = {};  // borrowed from the class set
    cPhysicsBody* mpPieceBody[kPieceSlotNum] = {};
    u32 mDamageStage = 0;  // 0 intact, 1 and 2 the damage looks
    static cResMan sResMan;
};

class uOm867f : public uOm86XX {
    ZE_CLASS(uOm867f, uOm86XX)
public:
    uOm867f();
    ~uOm867f() override;

    bool bindResources() override;
    void initRoutine() override;
    static bool requestResources();

    static cResMan sResMan;
};
