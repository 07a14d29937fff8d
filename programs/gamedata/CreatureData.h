#pragma once
// The creatures' files that the build makes: the creatures' common set, the heavy two-clawed creature
// (figure, motion list, push-apart and hit data, sound bank, effect lists) and the pieces it spawns.
#include "GameFiles.h"
#include "MotionBuilder.h"

#include <vector>

/// The joint numbers of the clawed creature's figure that its code asks for, in the figure's order.
constexpr u8 kClawedJointNumbers[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                      34, 35, 36, 37, 38, 39, 40, 41, 43, 44, 45, 46, 47,
                                      48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59};
/// The figure's size against its drawn measures (centimetres): a creature twice a man's height.
constexpr f32 kClawedScale = 2.5f;
/// The clips of the creature's motion list: each motion number below it has one.
constexpr u32 kClawedClipNum = 160;
/// Root travel per frame of the creature's slow walk (motion 1) and its walk (motion 8), forward (+z).
constexpr f32 kClawedSlowStep = 5.0f;
constexpr f32 kClawedWalkStep = 10.0f;
/// How far a claw swing or slam carries the creature forward.
constexpr f32 kClawedLunge = 150.0f;

/// A joint's turn of `x` degrees about x, then `z` about z, then `y` about the upright y, with a positive w.
ZeQuaternion creatureTurn(f32 x, f32 z, f32 y = 0.0f);

/// A joint's turn in degrees about x, then about z, then about the upright y.
struct CreatureTurn {
    u8 mNumber;
    f32 mX, mZ;
    f32 mY = 0.0f;
};
/// The turns of a pose, one per joint it moves, the same joints in the same order at every time.
using CreaturePose = std::vector<CreatureTurn>;

/// The time (0 to 1) of frame `f` of a clip of `frameNum` frames: a loop wraps to its start, a clip played
/// once holds its last frame.
f32 creatureClipTime(u32 f, u32 frameNum, bool isLoop);

/// Adds to `entry` (its frame count and loop frame set) a rotation track for each joint `pose` turns,
/// sampled at each of its frames, whose end is the turn one frame past the last.
void addCreatureTurnTracks(motion_file::EntryDesc& entry, CreaturePose (*pose)(f32 t));

/// The effect-list ids of the clawed creature, of the common set and of the pieces it spawns, each once.
std::vector<u32> clawedCreatureEffectIds();

/// Every file of the clawed creature's resource chain: its figure, motion list, push-apart and hit data,
/// its bank and the common bank, the broken arms' figures and their shared ragdoll, the ice shards' figures
/// and their six piece layouts, and each effect list as a one-entry archive.
std::vector<DataFile> clawedCreatureFiles(DataFlavour flavour);
