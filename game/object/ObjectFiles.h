#pragma once
// The file paths and effect lists of the pieces the heavy clawed creature spawns and of the companion
// object, and the creatures' common sound bank they share, read by the object classes and by the data tool
// that makes the files.
#include "ZeTypes.h"

struct cObjectFiles {
    /// The sound bank every creature loads, and the broken arms with them.
    static constexpr const char* kCreatureCommonBank = "GH_COMMON\\GH_COMMON_00\\GH_COMMON_00";

    // The heavy creature's broken arms (one constraint layout for both) and its ice shards (one layout file
    // per piece).
    static constexpr const char* kArmModels[2] = {"model\\gh\\gh00\\om4007", "model\\gh\\gh00\\om4008"};
    static constexpr u32 kArmEffects[2][4] = {{0x07000004, 0x08000008, 0x08000009, 0x33},
                                              {0x07000005, 0x0800000A, 0x0800000B, 0x33}};
    static constexpr const char* kArmLayout = "tool\\Havok\\Constraint\\om4007";
    static constexpr const char* kShardModels[2] = {"model\\om\\om4016\\om4016", "model\\om\\om4021\\om4021"};
    static constexpr const char* kShardLayoutPattern = "tool\\Havok\\LinkCollision\\om4016_%u";
    static constexpr u32 kShardPieceNum = 6;

    static constexpr const char* kCompanionModel = "model\\om\\omc003\\omc003";
};
