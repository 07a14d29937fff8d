#pragma once
// The files of the flying creature of model 08 that the build makes: its figure, motion list, push-apart and
// hit data, sound bank and effect lists, and the sets its shots and its broken body ask for.
#include "GameFiles.h"

#include <vector>

/// The joints of the flier's figure: every number from 0 to this one less, its index.
constexpr u8 kFlierJointNum = 72;
/// The mouth its shots leave from and the chest, its second muzzle.
constexpr u8 kFlierMouth = 13, kFlierChest = 2;
/// The clips of its motion list: each motion number below it has one.
constexpr u32 kFlierClipNum = 120;
/// The wing pieces, each in a mesh part of its own, and the pieces of its broken body.
constexpr u32 kFlierPieceNum = 42;
constexpr u32 kFlierBodyPieceNum = 144;

/// The paths of the sets its shots and its broken body ask for.
struct cFlierShotFiles {
    static constexpr const char* kBurstBank = "SH\\SH_A8081\\SH_A8081";
    static constexpr const char* kHomingModel = "model\\sh\\sha8\\sha8";
    static constexpr const char* kHomingBank = "SH\\SH_A808\\SH_A808";
    static constexpr const char* kStraightModel = "model\\sh\\shaf\\shaf00";
    static constexpr const char* kStraightBank = "SH\\SH_B108\\SH_B108";
    static constexpr const char* kBodyModel = "model\\gh\\gh08\\om4024";
    static constexpr const char* kBodyLayoutPattern = "tool\\Havok\\LinkCollision\\om4024_%02d";
};

/// The effect-list ids of the flier and of its shots, each once.
std::vector<u32> flierEffectIds();

/// Every file of the flier's resource chain past the creatures' common set: its figure, motion list,
/// push-apart and hit data, its bank, the three shots' models and banks, its broken body's figure and piece
/// layouts, and each effect list as a one-entry archive.
std::vector<DataFile> flierFiles(DataFlavour flavour);
