#pragma once
// The lattice towers: one keyframed body while intact; destroyed, the pre-cut pieces become bodies pushed
// by the killing hit, blasts go off near the top and a splash plays over water, and the model follows the
// pieces until it fades out. uOm8643 has four optional sections; uOm863a is the smaller tower.
#include "uOmBases.h"

class cPhysicsBody;
class cResMan;
class rHavokLinkCollisionLayout;
struct cShellA3Param;

class uOm8643 : public uOm86XX {
    ZE_CLASS(uOm8643, uOm86XX)
public:
    static constexpr u32 kPieceNum = 62;  // entries 1-61; piece i is drawn by joint i
    static constexpr u32 kTowerSlot = 63;
    static constexpr f32 kCollapseFrames = 150.0f;
    static const cShellA3Param kBlast[2];  // offline, online

    uOm8643();
    /// Removes the piece bodies, then gives the class set back once.
    ~uOm8643() override;

    void updateWorldMatrix() override;
    void onPhysicsContact(const void* record, u32 step) override;
    bool bindResources() override;
    /// Hides the sections of user word 1, then the intact keyframed body.
    void initRoutine() override;
    void update() override;
    void modeHandler3() override;
    /// The collapse, then the pieces' write-back, the fade and the end.
    void modeHandler4() override;
    static bool requestResources();

    rHavokLinkCollisionLayout* mpLinkLayout = nullptr;         // borrowed from the class set
    rHavokLinkCollisionLayout* mpPieceLayout[kPieceNum] = {};  // borrowed from the class set
    cPhysicsBody* mpPieceBody[kPieceNum] = {};
    static cResMan sResMan;
};

class uOm863a : public uOm86XX {
    ZE_CLASS(uOm863a, uOm86XX)
public:
    static constexpr u32 kPieceNum = 31;  // piece k is drawn by joint k + 1
    static constexpr u32 kTowerSlot = 31;
    static constexpr f32 kCollapseFrames = 150.0f;
    static const cShellA3Param kBlast[2];  // offline, online

    uOm863a();
    /// Removes the piece bodies, then gives the class set back once.
    ~uOm863a() override;

    void updateWorldMatrix() override;
    void onPhysicsContact(const void* record, u32 step) override;
    bool bindResources() override;
    /// The intact keyframed body.
    void initRoutine() override;
    void update() override;
    void modeHandler3() override;
    /// The collapse, then the pieces' write-back, the fade and the end.
    void modeHandler4() override;
    static bool requestResources();

    rHavokLinkCollisionLayout* mpLinkLayout = nullptr;         // borrowed from the class set
    rHavokLinkCollisionLayout* mpPieceLayout[kPieceNum] = {};  // borrowed from the class set
    cPhysicsBody* mpPieceBody[kPieceNum] = {};
    static cResMan sResMan;
};
