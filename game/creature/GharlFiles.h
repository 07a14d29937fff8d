#pragma once
// The file paths and effect lists of the creatures' common set, of the heavy clawed creature and of the
// flying creature of model 08, read by the creature classes and by the data tool that makes the files.
#include "ObjectFiles.h"
#include "ZeTypes.h"

struct cGharlFiles {
    // The common set of every creature (its sound bank is in the objects' table, whose pieces load it too).
    static constexpr const char* kCommonBank = cObjectFiles::kCreatureCommonBank;
    static constexpr u32 kCommonEffects[50] = {
        0x0000002D, 0x0000002E, 0x0000002F, 0x00000030, 0x00000031, 0x00000032, 0x0000001E, 0x0000001F,
        0x00000020, 0x00000021, 0x00000022, 0x00000023, 0x00000024, 0x00000025, 0x00000026, 0x00000027,
        0x00000028, 0x00000029, 0x0000002A, 0x0000002B, 0x0000002C, 0x00000000, 0x00000001, 0x00000002,
        0x0300002A, 0x04000033, 0x04000034, 0x04000035, 0x04000036, 0x04000037, 0x04000038, 0x04000039,
        0x0400003A, 0x040000FD, 0x040000FE, 0x040000FF, 0x04000100, 0x04000002, 0x0400011D, 0x04000003,
        0x04000004, 0x0400011F, 0x04000120, 0x04000162, 0x04000105, 0x04000106, 0x04000107, 0x04000108,
        0x04000104, 0x04000113};

    // The heavy two-clawed creature.
    static constexpr const char* kGh00Model = "model\\gh\\gh00\\gh00";
    static constexpr const char* kGh00Motion = "motion\\gh\\gh00\\gh00_mot";
    static constexpr const char* kGh00Collision = "collision\\gh\\gh00\\gh00";
    static constexpr const char* kGh00Bank = "GH\\GH_0000\\GH_0000";
    static constexpr u32 kGh00Effects[38] = {
        0x00000033, 0x00000034, 0x00000035, 0x00000036, 0x00000037, 0x0400003B, 0x0400003C, 0x0400003D,
        0x0400003E, 0x0400003F, 0x04000040, 0x04000041, 0x04000043, 0x04000044, 0x04000045, 0x04000046,
        0x04000047, 0x04000048, 0x04000049, 0x0400004A, 0x0400004B, 0x0500000C, 0x07000000, 0x07000001,
        0x07000002, 0x07000003, 0x08000000, 0x08000001, 0x08000002, 0x08000003, 0x08000004, 0x08000005,
        0x08000006, 0x08000007, 0x05000112, 0x05000110, 0x05000111, 0x04000042};

    // The flying creature of model 08.
    static constexpr const char* kGh08Model = "model\\gh\\gh08\\gh08";
    static constexpr const char* kGh08Motion = "motion\\gh\\gh08\\gh08";
    static constexpr const char* kGh08Collision = "collision\\gh\\gh08\\gh08";
    static constexpr const char* kGh08Bank = "GH\\GH_0800\\GH_0800";
    static constexpr u32 kGh08EffectNum = 99;
    /// Entry `i` of its effect list: general 0x46-0x72, then the kinds 2 and 3, 0x400005A-0x400005D,
    /// 0x5000022-0x500004E and three more.
    static constexpr u32 gh08EffectId(u32 i) {
        return i < 45    ? 0x46 + i
               : i == 45 ? 0x2000004
               : i == 46 ? 0x3000004
               : i < 51  ? 0x400005A + (i - 47)
               : i < 96  ? 0x5000022 + (i - 51)
               : i == 96 ? 0x400010A
               : i == 97 ? 0x700002C
                         : 0x8000046;
    }
};
