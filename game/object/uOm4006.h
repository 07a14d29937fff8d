#pragma once
// The shell pieces a wall-walking creature leaves at its death: nine pieces start at the creature's joints,
// fly apart, spin, fall and bounce on the stage collision until they rest; then the object dissolves, waits,
// fades and ends. The brain switches it to its death once the pieces report they are done.
#include "ZeMatrix.h"
#include "cResMan.h"
#include "uOmBases.h"

class uOm4006 : public uOm40XX {
    ZE_CLASS(uOm4006, uOm40XX)
public:
    static constexpr u32 kClassId = 0x06400600;
    static constexpr u32 kPieceNum = 9;
    /// The generator's joint each piece starts at.
    static constexpr u8 kGeneratorJoints[kPieceNum] = {13, 10, 14, 11, 15, 12, 8, 5, 2};

    uOm4006();
    ~uOm4006() override;

    static bool requestResources();
    static void releaseResources();

    bool bindResources() override;
    /// The pieces at the generator's joints with their speeds and spins; the lifetime.
    void initRoutine() override;
    /// The action request and the mode only.
    void update() override;
    /// The pieces' flight in world space, then their joint-local transforms.
    void modeAction() override;
    /// The dissolve, the wait, the fade and the end; or the standard death of action 14.
    void modeHandler4() override;

    /// The pieces' world matrices as joint-local transforms under the object's own matrix.
    void solveJointConstraints();

    static cResMan sResMan;

    ZeQuaternion mPieceSpin[kPieceNum];
    ZeVector3 mPieceVel[kPieceNum];
    ZeVector3 mPieceOldPos[kPieceNum];
    u8 mPieceRest[kPieceNum] = {};

protected:
    /// The model of `set` at `path`, applied.
    bool bindModel(cResMan& set, const char* path);
};

/// The same pieces from another creature, with its own model.
class uOm401C : public uOm4006 {
    ZE_CLASS(uOm401C, uOm4006)
public:
    static constexpr u32 kClassId = 0x06401C00;

    uOm401C();
    ~uOm401C() override;

    static bool requestResources();
    static void releaseResources();

    bool bindResources() override;

    static cResMan sResMan;
};
