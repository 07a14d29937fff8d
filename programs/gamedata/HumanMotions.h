#pragma once
// The humans' motion banks, made by a procedural generator over the figure's skeleton: each clip a pose
// function of the frame sampled into rotation tracks, the gaits with a root-translation track that alone
// moves the character.
#include "ZeTypes.h"

#include <string>

/// The joint numbers of the humans' figure (each its joint index too).
enum HumanJoint : u8 {
    kHumanHips,
    kHumanRightThigh,
    kHumanRightShin,
    kHumanRightFoot,  // the right-foot joint of the foot contacts
    kHumanLeftThigh,
    kHumanLeftShin,
    kHumanLeftFoot,
    kHumanSpine,  // the upper-body entry
    kHumanChest,
    kHumanHead,
    kHumanEye,
    kHumanRightCollar,
    kHumanRightArm,
    kHumanRightForearm,
    kHumanLeftCollar,
    kHumanLeftArm,
    kHumanLeftForearm,
    kHumanRightHand = 19,  // the primary weapon's and the anchor's hand
    kHumanLeftHand = 20,
    kHumanBackHolder = 28,  // weapon slot 7
    kHumanHipHolder = 29,   // weapon slot 6
    kHumanTail = 30,        // the scarf's cloth chain
    kHumanTailEnd = 31,
    kHumanJointNum = 32
};

/// The number of clips of every generated bank: each motion number of the bank has one.
constexpr u32 kHumanBankClipNum = 256;
/// Root travel per frame of the walk and the run, centimetres forward (+z).
constexpr f32 kHumanWalkStep = 2.5f;
constexpr f32 kHumanRunStep = 7.0f;
constexpr f32 kHumanCrouchWalkStep = 1.5f;
constexpr f32 kHumanCrouchRunStep = 3.5f;
constexpr f32 kHumanRollStep = 4.0f;

/// The motion banks of the shared human set and of the soldiers: 0 (gaits, jumps, turns and the upper-body
/// layers), 1 (the crouch), 2 (the aim layers), 3 (the enemy soldier's own actions, each a short still
/// clip but its deaths) and 8 (the ride poses).
enum class HumanBank : u8 { Main = 0, Crouch = 1, Aim = 2, Enemy = 3, Ride = 8 };

/// The motion-list file of a bank.
std::string humanMotionBank(HumanBank bank);
