#pragma once
// The file paths and effect lists of the humans' shared set, of the player's soldier and of the enemy
// soldier, read by the human classes and by the data tool that makes the files.
#include "ZeTypes.h"

struct cHumanFiles {
    static constexpr const char* kRagdoll = "tool\\Havok\\Constraint\\hm40";
    static constexpr u32 kMotionSlots[3] = {1, 2, 8};
    static constexpr const char* kMotionPaths[3] = {"motion\\hm\\hm00\\hm00_01", "motion\\hm\\hm00\\hm00_02",
                                                    "motion\\hm\\hmE0\\hmE0"};
    static constexpr u32 kSharedEffects[31] = {
        0x4000027, 0x4000028, 0x400002A, 0x4000032, 0x4000030, 0x4000031, 0x4000026, 0x4000102,
        0x5000003, 0x5000007, 0x3000042, 0x3000048, 0x1D,      0x1C,      0xF8,      0x4000102,
        0x40000F6, 0x40000F7, 0x40000F8, 0x40000F9, 0x40000FA, 0x4000117, 0x4000118, 0x400011A,
        0x4000116, 0x4000119, 0x4000029, 0x400011B, 0x5000005, 0x5000006, 0x5000180,
    };
    static constexpr const char* kCommonBank = "HM_COMMON\\HM_COMMON_00\\HM_COMMON_00";

    // The player's soldier.
    static constexpr const char* kHm00Model = "model\\hm\\hm00\\hm00";
    static constexpr const char* kHm00Motion = "motion\\hm\\hm00\\hm00_motion";
    static constexpr const char* kHm00Collision = "collision\\hm\\hm00\\hm00";
    static constexpr const char* kHm00Bank = "HM\\HM_0000\\HM_0000";
    static constexpr const char* kHm00FootBank = "MT_FOOT\\MT_FOOT_BOOTS\\MT_FOOT_BOOTS";
    static constexpr u32 kHm00Effects[5] = {0x05000004, 0x05000005, 0x000000F9, 0x05000006, 0x05000001};

    // The enemy soldier.
    static constexpr const char* kHm40Model = "model\\hm\\hm62\\hm62";
    static constexpr const char* kHm40Motions[2] = {"motion\\hm\\hm40\\hm40_00", "motion\\hm\\hm40\\hm40_03"};
    static constexpr u8 kHm40MotionSlots[2] = {0, 3};
    static constexpr const char* kHm40Collision = "collision\\hm\\hm40\\hm40";
    static constexpr const char* kHm40Bank = "HM\\HM_4000\\HM_4000";
    static constexpr const char* kHm40FootBank = "MT_FOOT\\MT_FOOT_HM40\\MT_FOOT_HM40";
    static constexpr const char* kHm40Voices[5] = {
        "HM_VOICE\\HM4000_VOICE\\HM4000_VOICE", "HM_VOICE\\HM4001_VOICE\\HM4001_VOICE",
        "HM_VOICE\\HM4002_VOICE\\HM4002_VOICE", "HM_VOICE\\HM4003_VOICE\\HM4003_VOICE",
        "HM_VOICE\\HM4004_VOICE\\HM4004_VOICE"};
    static constexpr u32 kHm40Effects[3] = {0x0600008D, 0x00000019, 0x000000FD};

    // The first online soldier, model 0: its figure, one texture per colour pattern A to D, its second
    // motion bank (slot 7; slot 0 is the player's soldier's), banks and effects.
    static constexpr const char* kHm60Model = "model\\hm\\hm60\\hm60";
    static constexpr const char* kHm60Textures[4] = {
        "model\\hm\\hm60\\hm60-00_BM_A", "model\\hm\\hm60\\hm60-00_BM_B", "model\\hm\\hm60\\hm60-00_BM_C",
        "model\\hm\\hm60\\hm60-00_BM_D"};
    static constexpr const char* kHm01Motion = "motion\\hm\\hm01\\hm01_motion";
    static constexpr const char* kHm60Bank = "HM\\HM_6000\\HM_6000";
    static constexpr const char* kHm60FootBank = "MT_FOOT\\MT_FOOT_HM60\\MT_FOOT_HM60";
    static constexpr u32 kHm60Effects[7] = {0xFA,       0x06000090, 0x06000091, 0x06000092,
                                            0x06000093, 0x060000CB, 0x060000CC};
};
