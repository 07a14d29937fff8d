#include "HumanMotions.h"

#include "MotionBuilder.h"
#include "ZeMath.h"
#include "rMotion.h"

#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace {

/// A joint's turn in degrees: about x (positive swings a hanging limb back, leans an upright one
/// forward), then about z (positive swings a hanging limb toward +x).
struct JointTurn {
    f32 mX = 0.0f;
    f32 mZ = 0.0f;
};

struct HumanPose {
    std::array<JointTurn, kHumanJointNum> mTurn = {};
    f32 mHipsDrop = 0.0f;  // centimetres below the hips' bind height
};

/// A clip: its length, whether it loops, the root travel per frame and the pose at t in [0, 1).
struct ClipShape {
    u32 mFrameNum;
    bool mIsLoop;
    f32 mStep;
    std::vector<u8> mJoints;  // the joints it moves; a layer clip leaves the others to the layers below
    bool mMovesHips;
    std::function<void(f32, HumanPose&)> mPose;
};

constexpr f32 kHipsHeight = 95.0f;
constexpr f32 kTwoPi = 2.0f * kZePi;

ZeQuaternion turnQuat(const JointTurn& turn) {
    const f32 x = turn.mX * kZeDegree * 0.5f, z = turn.mZ * kZeDegree * 0.5f;
    const ZeQuaternion qx(std::sin(x), 0.0f, 0.0f, std::cos(x)), qz(0.0f, 0.0f, std::sin(z), std::cos(z));
    ZeQuaternion q = qx * qz;
    if (q.w < 0.0f)
        q = ZeQuaternion(-q.x, -q.y, -q.z, -q.w);  // the frame encoding rebuilds a positive w
    return q;
}

const std::vector<u8> kLegJoints = {kHumanRightThigh, kHumanRightShin, kHumanRightFoot,
                                    kHumanLeftThigh,  kHumanLeftShin,  kHumanLeftFoot};
const std::vector<u8> kArmJoints = {kHumanRightArm, kHumanRightForearm, kHumanLeftArm, kHumanLeftForearm};

std::vector<u8> joined(std::initializer_list<std::vector<u8>> parts) {
    std::vector<u8> all;
    for (const std::vector<u8>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

/// Arms hanging a little away from the body.
void relaxedArms(HumanPose& p) {
    p.mTurn[kHumanRightArm].mZ = -6.0f;
    p.mTurn[kHumanLeftArm].mZ = 6.0f;
    p.mTurn[kHumanRightForearm].mX = -8.0f;
    p.mTurn[kHumanLeftForearm].mX = -8.0f;
}

/// Both arms forward along the weapon: the right hand at the grip, the left under the barrel.
void aimingArms(HumanPose& p) {
    p.mTurn[kHumanRightArm] = {-80.0f, 0.0f};
    p.mTurn[kHumanRightForearm] = {-10.0f, 0.0f};
    p.mTurn[kHumanLeftArm] = {-72.0f, -28.0f};
    p.mTurn[kHumanLeftForearm] = {-30.0f, 0.0f};
}

/// Legs folded under a dropped body; `depth` 0 stands, 1 squats.
void foldedLegs(HumanPose& p, f32 depth) {
    for (u8 thigh : {kHumanRightThigh, kHumanLeftThigh}) {
        p.mTurn[thigh].mX = -70.0f * depth;
        p.mTurn[thigh + 1].mX = 110.0f * depth;
        p.mTurn[thigh + 2].mX = -40.0f * depth;
    }
    p.mTurn[kHumanSpine].mX = 18.0f * depth;
    p.mHipsDrop = 33.0f * depth;
}

/// A stride at phase t: legs and arms swing opposite, the knee of the leg behind bends.
void stride(HumanPose& p, f32 t, f32 swing, f32 knee, f32 arm) {
    const f32 s = std::sin(kTwoPi * t);
    p.mTurn[kHumanRightThigh].mX = -swing * s;
    p.mTurn[kHumanLeftThigh].mX = swing * s;
    p.mTurn[kHumanRightShin].mX = knee * std::fmax(0.0f, std::sin(kTwoPi * t + kZeHalfPi));
    p.mTurn[kHumanLeftShin].mX = knee * std::fmax(0.0f, -std::sin(kTwoPi * t + kZeHalfPi));
    p.mTurn[kHumanRightArm].mX = arm * s;
    p.mTurn[kHumanLeftArm].mX = -arm * s;
}

const ClipShape kStand = {
    60, true, 0.0f, joined({{kHumanSpine}, kArmJoints}), false, [](f32 t, HumanPose& p) {
        p.mTurn[kHumanSpine].mX = 1.5f * std::sin(kTwoPi * t);
        relaxedArms(p);
    }};
const ClipShape kWalk = {32,
                         true,
                         kHumanWalkStep,
                         joined({{kHumanSpine}, kLegJoints, kArmJoints}),
                         false,
                         [](f32 t, HumanPose& p) {
                             relaxedArms(p);
                             stride(p, t, 25.0f, 35.0f, 18.0f);
                             p.mTurn[kHumanSpine].mX = 3.0f;
                         }};
const ClipShape kRun = {
    20, true, kHumanRunStep, joined({{kHumanSpine}, kLegJoints, kArmJoints}), false, [](f32 t, HumanPose& p) {
        relaxedArms(p);
        stride(p, t, 45.0f, 75.0f, 35.0f);
        p.mTurn[kHumanRightForearm].mX = p.mTurn[kHumanLeftForearm].mX = -60.0f;
        p.mTurn[kHumanSpine].mX = 12.0f;
    }};
// The upper-body sets of the gaits: the arms only, the legs left to the base layer.
const ClipShape kUpperStand = {60, true, 0.0f, kArmJoints, false, [](f32, HumanPose& p) { relaxedArms(p); }};
const ClipShape kUpperSwing = {32, true, 0.0f, kArmJoints, false, [](f32 t, HumanPose& p) {
                                   relaxedArms(p);
                                   p.mTurn[kHumanRightArm].mX = 18.0f * std::sin(kTwoPi * t);
                                   p.mTurn[kHumanLeftArm].mX = -18.0f * std::sin(kTwoPi * t);
                               }};
const ClipShape kAim = {30, true, 0.0f, joined({{kHumanSpine}, kArmJoints}), false, [](f32, HumanPose& p) {
                            aimingArms(p);
                            p.mTurn[kHumanSpine].mX = 4.0f;
                        }};
const ClipShape kTurnStep = {
    16, false, 0.0f, kLegJoints, false, [](f32 t, HumanPose& p) { stride(p, t, 15.0f, 25.0f, 0.0f); }};
const ClipShape kTakeOff = {8,    false,
                            0.0f, joined({{kHumanSpine}, kLegJoints}),
                            true, [](f32 t, HumanPose& p) { foldedLegs(p, 0.5f * std::sin(kZePi * t)); }};
const ClipShape kAir = {
    20, true, 0.0f, joined({{kHumanSpine}, kLegJoints, kArmJoints}), false, [](f32 t, HumanPose& p) {
        for (u8 thigh : {kHumanRightThigh, kHumanLeftThigh}) {
            p.mTurn[thigh].mX = -50.0f + 4.0f * std::sin(kTwoPi * t);
            p.mTurn[thigh + 1].mX = 80.0f;
        }
        p.mTurn[kHumanRightArm] = {-30.0f, -25.0f};
        p.mTurn[kHumanLeftArm] = {-30.0f, 25.0f};
    }};
const ClipShape kLand = {12,   false,
                         0.0f, joined({{kHumanSpine}, kLegJoints}),
                         true, [](f32 t, HumanPose& p) { foldedLegs(p, 0.6f * (1.0f - t)); }};
const ClipShape kCrouch = {
    60, true, 0.0f, joined({{kHumanSpine}, kLegJoints, kArmJoints}), true, [](f32 t, HumanPose& p) {
        foldedLegs(p, 1.0f);
        relaxedArms(p);
        p.mTurn[kHumanSpine].mX += 1.5f * std::sin(kTwoPi * t);
    }};
const ClipShape kCrouchWalk = {40,
                               true,
                               kHumanCrouchWalkStep,
                               joined({{kHumanSpine}, kLegJoints, kArmJoints}),
                               true,
                               [](f32 t, HumanPose& p) {
                                   foldedLegs(p, 0.8f);
                                   relaxedArms(p);
                                   const f32 s = std::sin(kTwoPi * t);
                                   p.mTurn[kHumanRightThigh].mX -= 15.0f * s;
                                   p.mTurn[kHumanLeftThigh].mX += 15.0f * s;
                               }};
const ClipShape kCrouchRun = {28,
                              true,
                              kHumanCrouchRunStep,
                              joined({{kHumanSpine}, kLegJoints, kArmJoints}),
                              true,
                              [](f32 t, HumanPose& p) {
                                  foldedLegs(p, 0.6f);
                                  relaxedArms(p);
                                  const f32 s = std::sin(kTwoPi * t);
                                  p.mTurn[kHumanRightThigh].mX -= 25.0f * s;
                                  p.mTurn[kHumanLeftThigh].mX += 25.0f * s;
                              }};
void sitting(f32, HumanPose& p) {
    for (u8 thigh : {kHumanRightThigh, kHumanLeftThigh}) {
        p.mTurn[thigh].mX = -90.0f;
        p.mTurn[thigh + 1].mX = 90.0f;
    }
    p.mTurn[kHumanRightArm].mX = p.mTurn[kHumanLeftArm].mX = -45.0f;
    p.mTurn[kHumanRightForearm].mX = p.mTurn[kHumanLeftForearm].mX = -30.0f;
}
const ClipShape kSit = {30, true, 0.0f, joined({kLegJoints, kArmJoints}), false, sitting};
/// Climbing into a mech's seat: the sit played once, so that the boarding ends with it.
const ClipShape kClimbIn = {30, false, 0.0f, joined({kLegJoints, kArmJoints}), false, sitting};

const ClipShape kFire = {6, true, 0.0f, joined({{kHumanSpine}, kArmJoints}), false, [](f32 t, HumanPose& p) {
                             aimingArms(p);
                             p.mTurn[kHumanSpine].mX = 4.0f;
                             // The recoil kicks the forearms up and back once a cycle.
                             const f32 kick = 6.0f * std::sin(kZePi * t);
                             p.mTurn[kHumanRightForearm].mX -= kick;
                             p.mTurn[kHumanLeftForearm].mX -= kick;
                         }};
const ClipShape kReload = {40, false, 0.0f, kArmJoints, false, [](f32 t, HumanPose& p) {
                               // The gun comes down, the left hand goes to the magazine and back.
                               const f32 reach = std::sin(kZePi * t);
                               aimingArms(p);
                               p.mTurn[kHumanRightArm].mX += 35.0f * reach;
                               p.mTurn[kHumanLeftArm].mX += 40.0f * reach;
                               p.mTurn[kHumanLeftArm].mZ *= 1.0f - reach;
                               p.mTurn[kHumanLeftForearm].mX -= 50.0f * reach;
                           }};
const ClipShape kRoll = {30,
                         false,
                         kHumanRollStep,
                         joined({{kHumanHips, kHumanSpine}, kLegJoints, kArmJoints}),
                         true,
                         [](f32 t, HumanPose& p) {
                             // Down into a tuck leaning forward and up again.
                             const f32 tuck = std::sin(kZePi * t);
                             foldedLegs(p, tuck);
                             p.mTurn[kHumanHips].mX = 70.0f * tuck;
                             p.mTurn[kHumanRightArm].mX = p.mTurn[kHumanLeftArm].mX = -60.0f * tuck;
                         }};
/// Lying on the back: the hips turned flat, the body dropped to the ground.
void lyingPose(HumanPose& p, f32 amount) {
    p.mTurn[kHumanHips].mX = -90.0f * amount;
    p.mHipsDrop = 83.0f * amount;
    p.mTurn[kHumanRightArm].mZ = -30.0f * amount;
    p.mTurn[kHumanLeftArm].mZ = 30.0f * amount;
}
const ClipShape kKnockDown = {30,   false,
                              0.0f, joined({{kHumanHips}, kArmJoints}),
                              true, [](f32 t, HumanPose& p) { lyingPose(p, std::min(1.0f, 1.5f * t)); }};
const ClipShape kGetUp = {40,
                          false,
                          0.0f,
                          joined({{kHumanHips, kHumanSpine}, kLegJoints, kArmJoints}),
                          true,
                          [](f32 t, HumanPose& p) {
                              lyingPose(p, 1.0f - t);
                              foldedLegs(p, std::sin(kZePi * t) * 0.8f);
                              p.mHipsDrop = std::max(p.mHipsDrop, 83.0f * (1.0f - t));
                          }};

/// The four cancel levels of a clip's first sequence: any action may start from it (moving, jumping and
/// dodging, the action buttons, firing).
constexpr u32 kAnyActionCancels = 0xF0000000;

/// The stances and gaits any action may cut short; the one-shot clips play to their end.
bool isCancelledByAnyAction(const ClipShape& shape) {
    for (const ClipShape* free :
         {&kStand, &kWalk, &kRun, &kTurnStep, &kAim, &kCrouch, &kCrouchWalk, &kCrouchRun})
        if (free == &shape)
            return true;
    return false;
}

/// The clip of a shape: one frame-sampled rotation track per joint it moves, the hips' height when it
/// drops them, the root's travel when it walks, and the cancel levels over its whole length when any action
/// may cut it short.
motion_file::EntryDesc clipEntry(const ClipShape& shape) {
    motion_file::EntryDesc entry;
    entry.mFrameNum = shape.mFrameNum;
    if (isCancelledByAnyAction(shape))
        entry.mSequence[0].mEntries = {{kAnyActionCancels, shape.mFrameNum}};
    entry.mLoopFrame = shape.mIsLoop ? 0 : -1;
    entry.mBaseTrans = {0.0f, 0.0f, shape.mStep * f32(shape.mFrameNum)};
    std::vector<HumanPose> poses(shape.mFrameNum + 1);
    for (u32 f = 0; f <= shape.mFrameNum; ++f) {
        // A loop ends where it began; a clip played once ends on its last pose.
        const f32 t = shape.mIsLoop
                          ? f32(f % shape.mFrameNum) / f32(shape.mFrameNum)
                          : f32(std::min(f, shape.mFrameNum - 1)) / f32(std::max(shape.mFrameNum - 1, 1u));
        shape.mPose(t, poses[f]);
    }
    for (u8 joint : shape.mJoints) {
        motion_file::TrackDesc track;
        track.mKind = rMotion::KindRotationFrames;
        track.mUsage = rMotion::UsageRotation;
        track.mJointNo = joint;
        for (u32 f = 0; f < shape.mFrameNum; ++f) {
            const ZeQuaternion q = turnQuat(poses[f].mTurn[joint]);
            track.mKeys += motion_file::samples({ZeVector3(q.x, q.y, q.z)});
        }
        const ZeQuaternion end = turnQuat(poses[shape.mFrameNum].mTurn[joint]);
        track.mEnd = {end.x, end.y, end.z, end.w};
        entry.mTracks.push_back(track);
    }
    if (shape.mMovesHips) {
        motion_file::TrackDesc hips;
        hips.mKind = rMotion::KindVectorFrames;
        hips.mUsage = rMotion::UsageTranslation;
        hips.mJointNo = kHumanHips;
        std::vector<ZeVector3> heights;
        for (u32 f = 0; f < shape.mFrameNum; ++f)
            heights.push_back({0.0f, kHipsHeight - poses[f].mHipsDrop, 0.0f});
        hips.mKeys = motion_file::samples(heights);
        hips.mEnd = {0.0f, kHipsHeight - poses[shape.mFrameNum].mHipsDrop, 0.0f, 0.0f};
        entry.mTracks.push_back(hips);
    }
    if (shape.mStep != 0.0f)
        entry.mTracks.push_back(motion_file::rootTravelTrack(shape.mStep, shape.mFrameNum, entry.mLoopFrame));
    return entry;
}

struct ClipRole {
    const ClipShape* mpShape;
    std::vector<u16> mIndices;  // within the bank
};

/// Bank 0: the stand, walk and run with their second and upper sets, quick and in-place turns, the jumps
/// (takeoff, air, landing; the heavy weapon's too), the roll, the fire and reload layers, the knock-down and
/// the get-up, and the upper-body aim poses of layer 1.
const std::vector<ClipRole> kMainRoles = {
    {&kStand, {0, 1, 2}},
    {&kWalk, {4, 5, 6, 26, 27, 28}},
    {&kRun, {8, 9, 10, 29, 30, 31}},
    {&kUpperStand, {33, 34, 35}},
    {&kUpperSwing, {36, 37, 38, 39, 40, 41}},
    {&kTurnStep, {44, 45, 46, 47, 176, 177, 198, 199, 202, 203}},
    {&kTakeOff, {16, 18, 227}},
    {&kAir, {19, 23, 228}},
    {&kLand, {20, 24, 229}},
    {&kRoll, {42}},
    // The upper-body fire layers of the machine gun and the other long guns, and their reloads.
    {&kFire, {48, 49, 50, 51, 52, 54,  55,  56,  57,  58,  76,  77,  78,  79,  80,
              81, 82, 83, 84, 85, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154}},
    {&kReload,
     {53, 59, 60, 61, 62, 63, 86, 88, 94, 95, 130, 131, 132, 133, 138, 139, 140, 141, 142, 143, 194, 195}},
    {&kKnockDown, {114, 115}},
    {&kGetUp, {116, 117}},
    {&kAim, {240, 241, 242, 243, 244, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255}},
};
/// Bank 1: crouched stand, walk and run and the crouched get-up; the rest of the bank crouches still, its
/// last rows aiming.
const std::vector<ClipRole> kCrouchRoles = {
    {&kCrouchWalk, {4, 5, 6}},
    {&kGetUp, {117}},
    {&kCrouchRun, {8, 9, 10}},
    {&kAim, {224, 226, 233, 250, 251, 252, 253, 254, 255}},
};
/// Bank 8: the boardings from the left, from the right and into a kneeling mech play once.
const std::vector<ClipRole> kRideRoles = {{&kClimbIn, {13, 14, 19}}};
/// Bank 3: the enemy soldier's deaths fall onto its back; its other own actions are still.
const std::vector<ClipRole> kEnemyRoles = {
    {&kKnockDown, {103, 104, 105, 106, 107, 121, 127, 128}},
};

}  // namespace

std::string humanMotionBank(HumanBank bank) {
    const std::vector<ClipRole>* roles = nullptr;
    const ClipShape* rest = nullptr;  // the shape of every other clip; none: a clip of no tracks
    switch (bank) {
    case HumanBank::Main:
        roles = &kMainRoles;
        break;
    case HumanBank::Crouch:
        roles = &kCrouchRoles;
        rest = &kCrouch;
        break;
    case HumanBank::Aim:
        rest = &kAim;
        break;
    case HumanBank::Enemy:
        roles = &kEnemyRoles;
        break;
    case HumanBank::Ride:
        roles = &kRideRoles;
        rest = &kSit;
        break;
    }
    std::vector<motion_file::EntryDesc> clips(kHumanBankClipNum);
    std::vector<s32> first(kHumanBankClipNum, -1);
    const auto place = [&](const ClipShape& shape, u16 index, s32& owner) {
        if (owner < 0) {
            clips[index] = clipEntry(shape);
            owner = index;
            return;
        }
        clips[index] = clips[u32(owner)];
        clips[index].mTracks.clear();
        clips[index].mShareTracksOf = owner;  // the same tracks, named once
        clips[index].mIsShareCopied = false;
    };
    if (roles) {
        for (const ClipRole& role : *roles) {
            s32 owner = -1;
            for (u16 index : role.mIndices) {
                place(*role.mpShape, index, owner);
                first[index] = owner;
            }
        }
    }
    s32 restOwner = -1;
    for (u16 index = 0; index < kHumanBankClipNum; ++index) {
        if (first[index] >= 0)
            continue;
        if (rest) {
            place(*rest, index, restOwner);
        } else {
            clips[index].mFrameNum = 20;
            clips[index].mLoopFrame = -1;
            clips[index].mBaseTrans = {0.0f, 0.0f, 0.0f};
        }
    }
    return motion_file::buildLmt(clips);
}
