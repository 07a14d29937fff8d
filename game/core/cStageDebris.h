#pragma once
// What the folders below the stage objects ask of them: the debris pieces thrown from a matrix and the
// broken pieces of a character's kind. The stage objects implement it.
#include "ZeMatrix.h"

class uCharacter;

class cStageDebris {
public:
    /// The stage objects' debris spawners.
    static cStageDebris& getInstance();

    /// A debris piece of type `type` thrown from `matrix`; false when none was made.
    virtual bool spawnDebris(u8 type, const ZeMatrix& matrix, bool virtualHit, f32 floorHeight) = 0;
    /// `spawnDebris` with the matrix of a turn by `yaw` radians about Y at `position`.
    virtual bool spawnDebrisAtYaw(u8 type, const ZeVector3& position, f32 yaw, bool virtualHit,
                                  f32 floorHeight) = 0;
    /// A broken piece of `character`'s kind, drawing model part `partsNo`; false for no character or no
    /// piece.
    virtual bool spawnPart(const uCharacter* character, u8 partsNo, u8 size, const ZeMatrix& matrix) = 0;
    /// The class set of the projectile's broken piece.
    virtual bool requestShellPartResources() = 0;
    virtual void releaseShellPartResources() = 0;

protected:
    ~cStageDebris() = default;
};
