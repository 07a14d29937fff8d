#pragma once
// A concrete structure without a body of its own that crumbles, destroyed, into 25 pieces nudged upward
// and falling under physics until they fade out.
#include "uOmBases.h"

class cPhysicsBody;
class cResMan;
class rHavokLinkCollisionLayout;

class uOm8649 : public uOm86XX {
    ZE_CLASS(uOm8649, uOm86XX)
public:
    static constexpr u32 kPieceNum = 25;  // piece k is drawn by joint k
    static constexpr u32 kOffNode = 3;    // the hit and push-apart node switched off at the crumble
    static constexpr f32 kFallFrames = 240.0f;

    uOm8649();
    /// Removes the piece bodies, then gives the class set back once.
    ~uOm8649() override;

    void updateWorldMatrix() override;
    void onPhysicsContact(const void* record, u32 step) override;
    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    /// A small shake.
    void modeHandler3() override;
    /// The crumble, then the pieces' write-back, the fade and the end.
    void modeHandler4() override;
    static bool requestResources();

    rHavokLinkCollisionLayout* mpPieceLayout[kPieceNum] = {};  // borrowed from the class set
    cPhysicsBody* mpPieceBody[kPieceNum] = {};
    static cResMan sResMan;
};
