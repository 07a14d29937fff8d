#pragma once
// The file paths and effect lists of the mechs' common set and of the light mech, read by the mech classes
// and by the data tool that makes the files.
#include "ZeTypes.h"

struct cRigantFiles {
    // The common set of every mech.
    static constexpr const char* kCommonBank = "RG_COMMON\\RG_COMMON";
    static constexpr u32 kCommonEffects[42] = {
        0x04000002, 0x04000004, 0x04000003, 0x04000006, 0x04000007, 0x00000007, 0x00000002,
        0x00000001, 0x0000001C, 0x00000009, 0x00000008, 0x04000008, 0x04000000, 0x04000001,
        0x00000005, 0x00000006, 0x03000005, 0x0400011C, 0x04000005, 0x0400011D, 0x0400011E,
        0x0400011F, 0x04000120, 0x04000121, 0x04000122, 0x00000135, 0x00000131, 0x00000130,
        0x00000132, 0x00000133, 0x00000134, 0x00000136, 0x00000137, 0x03000043, 0x0500008E,
        0x00000125, 0x00000126, 0x04000139, 0x04000162, 0x04000163, 0x04000164, 0x04000165};

    // The light mech: its own files, the eight-part body's banks and engine sound.
    static constexpr const char* kRg05Model = "model\\rg\\rg05\\rg05";
    static constexpr const char* kRg05Motion = "motion\\rg\\rg05\\rg05_mot";
    static constexpr const char* kRg05Collision = "collision\\rg\\rg05\\rg05";
    static constexpr const char* kRg05Constraint = "tool\\Havok\\Constraint\\rg05";
    static constexpr const char* kRg04Bank = "RG\\RG04\\RG_0400";
    static constexpr const char* kRg04Engine = "EG_RG0400";  // the envelope's and the curve's name
    static constexpr const char* kRg04EngineBank = "RG_ENGINE\\RG04_ENGINE\\EG_RG0400";
    static constexpr u32 kRg05Effects[12] = {0x00000001, 0x00000014, 0x05000113, 0x05000114,
                                             0x04000105, 0x04000106, 0x04000107, 0x04000108,
                                             0x04000104, 0x04000113, 0x05000185, 0x05000196};
};
