#pragma once
// The metal gate that stands until the structure of its stage raises its event, then bursts into four
// pieces pushed from its centre, which tumble for 30 frames, fade and vanish.
#include "uOmBases.h"

class cPhysicsBody;
class cResMan;
class rHavokLinkCollisionLayout;

class uOm831d : public uOm83XX {
    ZE_CLASS(uOm831d, uOm83XX)
public:
    static constexpr u32 kPieceNum = 5;  // pieces 1-4 on joints 1-4
    static constexpr u32 kEventWord = 7;
    static constexpr u32 kEventBit = 0x80000000;
    static constexpr u32 kEndStage = 0x205;
    static constexpr u32 kStageEffect = 0x05000139;
    static constexpr f32 kFlightFrames = 30.0f;

    uOm831d();
    ~uOm831d() override;

    /// The piece joints keep their bodies' world matrices.
    void updateWorldMatrix() override;
    bool bindResources() override;
    void initRoutine() override;
    void update() override;

    static bool requestResources();

    static cResMan sResMan;

    cPhysicsBody* mpPieceBody[kPieceNum] = {};                 // owned
    rHavokLinkCollisionLayout* mpPieceLayout[kPieceNum] = {};  // borrowed from the class set

private:
    void burst();
};
