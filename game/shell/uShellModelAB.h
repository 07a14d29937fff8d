#pragma once
// The lobbed lump: a steady horizontal speed toward its aim point on a parabola through a raised midpoint;
// it breaks into debris pieces at a unit or the stage, and apart silently when shot down or out of time.
#include "ZeMatrix.h"
#include "cCharParam.h"
#include "uShellEffectA3.h"
#include "uShellModel.h"

class uShellModelAB : public uShellModel {
    ZE_CLASS(uShellModelAB, uShellModel)
public:
    static constexpr u32 kClassId = 0x05AB0000;
    static constexpr u8 kModelId = 0xAB;
    static constexpr u8 kTypeNum = 1;
    static constexpr u32 kStageHard = 0x0300002F;  // attribute bit 2
    static constexpr u32 kStageSoft = 0x0300002E;  // attribute bits 0 and 1
    static constexpr u32 kMechHit = 0x0300002D;
    static constexpr u32 kUnitHit = 0x0300002C;
    static constexpr u32 kPieceEffect = 0x03000012;
    static constexpr u32 kPieceNum = 10;
    enum Action : u8 { ActFly = 0, ActBreak = 1, ActBreakSilent = 2 };
    static const cShellA3Param kParamTable[kTypeNum];

    /// A lump without a unit code or a set-up, for the class registry.
    uShellModelAB();
    /// From `start` toward `aim` at `speed` (0: the row's), the midpoint raised by
    /// `ratioNum` / `ratioDen` of half the run (0 counts as 1); a type past the table kills it.
    uShellModelAB(const ZeVector3& start, const ZeVector3& aim, f32 ratioNum, f32 ratioDen, f32 speed,
                  cUnit* owner, cUnit* group, u8 type);
    ~uShellModelAB() override;

    /// The class set with the pieces' set.
    static bool requestResources();
    static void releaseResources();

    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    void runMode() override { runShellMode(); }
    void modeAction() override;
    /// Nothing: the flight places the lump on its curve itself.
    void integrateMove() override {}
    void onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) override;
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override;

    /// The height of the curve at `point`'s distance along the flight.
    f32 getArcHeight(const ZeVector3& point) const;

    cCharParam mCharParam;
    ZeVector3 mFlyDir;
    f32 mMoveTimer = 0.0f;                    // flight time left
    f32 mAcceleration = 0.0f;                 // published only
    ZeMatrix mArcMtx = ZeMatrix::identity();  // turns the start-to-aim direction onto +X
    f32 mArcA = 0.0f;
    f32 mArcB = 0.0f;
    f32 mArcC = 0.0f;

private:
    bool setup(const ZeVector3& start, const ZeVector3& aim, f32 ratioNum, f32 ratioDen, f32 speed,
               cUnit* owner, cUnit* group, u8 type);
    void fitArc(const ZeVector3& start, const ZeVector3& aim, f32 ratioNum, f32 ratioDen);
    f32 arcDistance(const ZeVector3& point) const;
    void fly();
    void breakApart(bool withSound);
    using uShellModel::breakParts;
    /// The ten pieces at joint 0, with the break sound when `withSound`.
    void breakParts(bool withSound);

    bool mIsResRequested = false;  // `bindResources` requested the set
};
