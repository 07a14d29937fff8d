#pragma once
// The rig of the tests of pieces that fly free on the spawner's line of units without a controller, with
// the draws fixed and a floor mesh.
#include "../OmTestRig.h"
#include "CollisionTestSupport.h"
#include "sVelderMain.h"

#include <memory>

template <class Piece>
class OmFreePieceRig : public OmTestRig {
protected:
    static constexpr u32 kFreeLine = 13;
    // Fixed random values, with the spawners still making objects.
    static constexpr u32 kSystemFixedRandom = 0x20 | 0x1000000;

    void TearDown() override {
        mpMain->mSystemFlag &= ~kSystemFixedRandom;
        clearLine(kFreeLine);
        clearLine(uOm::kEffectLine);
        dropStageMesh();
        OmTestRig::TearDown();
    }
    /// The newest piece on the free line.
    static Piece* newest() {
        Piece* found = nullptr;
        for (cUnit* u = sUnit::spInstance->getLine(kFreeLine).getTop(); u; u = u->getNext()) {
            if (auto* piece = zeCast<Piece>(u))
                found = piece;
        }
        return found;
    }
    static bool onFreeLine(const cUnit* unit) { return movesOnLine(kFreeLine, unit); }
    /// Frames while `piece` stays on its line, at most `limit`.
    u32 framesLived(const cUnit* piece, u32 limit) {
        u32 n = 0;
        while (n < limit && onFreeLine(piece)) {
            frame();
            ++n;
        }
        return n;
    }
    /// A static collision floor at y = 0.
    void addFloorMesh() {
        SbcBuilder builder;
        builder.addPart();
        addFloor(builder, 0, 0, 5000, 0.0f, false, 0x400);  // an attribute the bounce meets
        ASSERT_NO_FATAL_FAILURE(addStageMesh(builder));
    }
    /// A matrix with no turn at `position`.
    static ZeMatrix at(const ZeVector3& position) {
        ZeMatrix matrix = ZeMatrix::identity();
        matrix.setRow(3, position, 1.0f);
        return matrix;
    }
};
