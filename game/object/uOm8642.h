#pragma once
// A pre-fractured concrete wall: destroyed, it leaves a rubble object of its own class at its place, and
// its 146 fragments become heavy bodies thrown along world z away from the hit side as a growing sphere
// reaches them; then it fades. Placed with user word 1 set it is the rubble, which never breaks.
#include "uOmBases.h"

class cPhysicsBody;
class cResMan;
class rHavokLinkCollisionLayout;

class uOm8642 : public uOm86XX {
    ZE_CLASS(uOm8642, uOm86XX)
public:
    static constexpr u32 kPieceNum = 148;  // joints; 2-147 are the fragments
    static constexpr u32 kFirstPiece = 2;
    static constexpr u32 kRoleWord = 1;
    static constexpr f32 kStartLife = 100.0f;
    static constexpr f32 kBreakFrames = 200.0f;
    static constexpr f32 kStartRadius = 300.0f;
    static constexpr f32 kWideRadius = 3000.0f;
    static constexpr f32 kRadiusLimit = 10000.0f;
    static constexpr f32 kRadiusGrowth = 500.0f;  // per frame step
    static constexpr f32 kThrowSpeed = 5.0f;
    static constexpr f32 kPieceMass = 500.0f;
    static constexpr u32 kBreakEffect = 276;
    static constexpr s32 kBreakSound = 12;
    static constexpr u32 kMaterialTable = 2;

    uOm8642();
    /// Removes the piece bodies, then gives the class set back once.
    ~uOm8642() override;

    bool bindResources() override;
    /// The wall's or the rubble's part and live nodes by user word 1; the life 100 of 5000.
    void initRoutine() override;
    void update() override;
    void modeHandler3() override;
    /// The rubble, the effect, the shakes and the thrown fragments, then the fade and the end.
    void modeHandler4() override;
    void onPhysicsContact(const void* record, u32 step) override;
    /// The pieces with a body keep the poses their bodies gave them.
    void updateWorldMatrix() override;

    static bool requestResources();
    static void releaseResources();
    bool isRubble() const { return getUserWork(kRoleWord) != 0; }
    /// The throw of every fragment for a wall at `position` broken from `origin`: (0, 0, ±5), zero when
    /// they share their z.
    static ZeVector3 throwVelocity(const ZeVector3& position, const ZeVector3& origin);

    static cResMan sResMan;

    cPhysicsBody* mpPieceBody[kPieceNum] = {};
    rHavokLinkCollisionLayout* mpPieceLayout[kPieceNum] = {};  // borrowed from the class set
    ZeVector3 mBreakOrigin;
    f32 mBreakRadius = 0.0f;

private:
    void startBreak();
    void spawnRubble() const;
    void setNodes(u32 first, u32 last, bool on);
};
