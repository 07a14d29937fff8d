#pragma once
// Three pipes at one of six fixed stage positions: destroyed, they drop as three bodies swinging out
// along the object's own axes, striking what they land on while the object moves, until they fade out.
#include "cHitParam.h"
#include "uOmBases.h"

class cPhysicsBody;
class cResMan;
class rHavokLinkCollisionLayout;

class uOm863b : public uOm86XX {
    ZE_CLASS(uOm863b, uOm86XX)
public:
    static constexpr u32 kPieceNum = 3;  // piece k is drawn by joint k; joints 1 and 2 hang under joint 0
    static constexpr u32 kRowNum = 6;
    static constexpr u32 kAttackNode = 1;
    static constexpr f32 kFallFrames = 540.0f;
    static constexpr f32 kRearmFrames = 5.0f;
    static constexpr f32 kRearmMove = 5.0f;  // the object's own move a frame above which the attack re-arms
    struct Placement {
        f32 mX, mY, mZ;
        f32 mAngle;  // degrees about y
    };
    static const Placement kPlacement[kRowNum];
    static const cHitParamRecord kAttack;

    uOm863b();
    /// Removes the pipe bodies, then gives the class set back once.
    ~uOm863b() override;

    void updateWorldMatrix() override;
    /// The impact sound at twice the volume, then the impact effect.
    void onPhysicsContact(const void* record, u32 step) override;
    bool bindResources() override;
    /// Placed by the row of user word 1 (row 0 above 5); the set position is not used.
    void initRoutine() override;
    void update() override;
    void modeAction() override;
    void modeHandler3() override;
    /// The drop, then the write-back with the attack re-armed while the object moves.
    void modeHandler4() override;
    static bool requestResources();

    rHavokLinkCollisionLayout* mpPieceLayout[kPieceNum] = {};  // borrowed from the class set
    cPhysicsBody* mpPieceBody[kPieceNum] = {};
    static cResMan sResMan;
};
