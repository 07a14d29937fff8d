#include "CreatureData.h"

#include "GharlFiles.h"
#include "MotionBuilder.h"
#include "ObjectFiles.h"
#include "ZeMath.h"
#include "rHavokConstraintLayout.h"
#include "rHavokLinkCollisionLayout.h"
#include "rHit.h"
#include "rMotion.h"
#include "rObjAdj.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <type_traits>

namespace {

// The creature's colours (0xRRGGBB): a dark violet shell over a paler belly, bone claws and amber eyes.
constexpr u32 kShell = 0x4A2F5C, kShellDark = 0x33203F, kBelly = 0x8A6A9A, kClaw = 0xD8CFA8, kEye = 0xF0A020;

constexpr u32 kClawedBankRate = 48000;
constexpr u16 kClawedBankRequests = 64;

/// The figure's index of joint number `number`.
u8 clawedIndex(u8 number) {
    const auto* at = std::find(std::begin(kClawedJointNumbers), std::end(kClawedJointNumbers), number);
    return u8(at - std::begin(kClawedJointNumbers));
}

/// A point of the drawn measures at the figure's size.
ZeVector3 clawedSized(const ZeVector3& v) { return v * kClawedScale; }

/// The creature's skeleton, four-legged no more than a beetle: the root over the hips, the right legs on
/// joints 2-4 (foot 4), the left on 5-8 (foot 8), the spine, neck and head (11, where its shots start),
/// the chest, the right arm on 34-37 and the left on 38-41 ending in claws, the tail (43) and the eight
/// points of each feeler (44-51 on the right, 52-59 on the left) arching up and forward; facing +z.
std::vector<figure_file::FigureJoint> clawedSkeleton() {
    struct Placed {
        u8 mNumber, mParent;
        ZeVector3 mPos;
    };
    static const Placed kPlaced[] = {
        {0, 0xFF, {0, 150, 0}},     {1, 0, {0, 150, -60}},     {2, 1, {-70, 150, -40}},
        {3, 2, {-110, 60, -30}},    {4, 3, {-110, 0, -20}},    {5, 1, {70, 150, -40}},
        {6, 5, {110, 100, -35}},    {7, 6, {110, 60, -30}},    {8, 7, {110, 0, -20}},
        {9, 0, {0, 170, 40}},       {10, 9, {0, 185, 110}},    {11, 10, {0, 185, 160}},
        {12, 9, {0, 180, 70}},      {34, 12, {-70, 185, 80}},  {35, 34, {-120, 170, 110}},
        {36, 35, {-140, 130, 190}}, {37, 36, {-140, 90, 270}}, {38, 12, {70, 185, 80}},
        {39, 38, {120, 170, 110}},  {40, 39, {140, 130, 190}}, {41, 40, {140, 90, 270}},
        {43, 1, {0, 140, -170}},    {44, 11, {-20, 205, 175}}, {45, 44, {-30, 225, 200}},
        {46, 45, {-40, 240, 230}},  {47, 46, {-50, 250, 265}}, {48, 47, {-55, 255, 300}},
        {49, 48, {-58, 255, 335}},  {50, 49, {-60, 250, 370}}, {51, 50, {-60, 240, 400}},
        {52, 11, {20, 205, 175}},   {53, 52, {30, 225, 200}},  {54, 53, {40, 240, 230}},
        {55, 54, {50, 250, 265}},   {56, 55, {55, 255, 300}},  {57, 56, {58, 255, 335}},
        {58, 57, {60, 250, 370}},   {59, 58, {60, 240, 400}},
    };
    static_assert(std::size(kPlaced) == std::size(kClawedJointNumbers), "one joint per number");
    std::vector<figure_file::FigureJoint> joints;
    for (const Placed& p : kPlaced)
        joints.push_back(
            {p.mParent == 0xFF ? u8(0xFF) : clawedIndex(p.mParent), clawedSized(p.mPos), p.mNumber});
    return joints;
}

/// The creature: a wide shell and belly, a head with two eyes, thick legs, long arms with bone claws, a
/// tail and thin feelers.
figure_file::FigureDesc clawedFigure() {
    figure_file::FigureDesc d;
    d.mJoints = clawedSkeleton();
    const auto box = [&](u8 number, const ZeVector3& centre, const ZeVector3& half, u32 colour) {
        d.mBoxes.push_back({clawedIndex(number), clawedSized(centre), clawedSized(half), colour});
    };
    box(0, {0, 165, 0}, {80, 35, 90}, kShell);
    box(0, {0, 130, 0}, {65, 12, 75}, kBelly);
    box(1, {0, 150, -80}, {60, 30, 45}, kShellDark);
    box(12, {0, 190, 75}, {60, 25, 40}, kShell);
    box(11, {0, 185, 150}, {30, 22, 30}, kShellDark);
    box(11, {-14, 195, 181}, {6, 5, 2}, kEye);
    box(11, {14, 195, 181}, {6, 5, 2}, kEye);
    box(43, {0, 140, -150}, {18, 14, 35}, kShellDark);
    for (const f32 side : {-1.0f, 1.0f}) {
        const bool right = side < 0.0f;
        const u8 hip = right ? 2 : 5, shin = right ? 3 : 7, foot = right ? 4 : 8;
        box(hip, {95 * side, 105, -35}, {14, 45, 14}, kShellDark);
        box(shin, {110 * side, 30, -25}, {12, 30, 12}, kShellDark);
        box(foot, {110 * side, 5, -10}, {16, 5, 22}, kClaw);
        const u8 arm = right ? 34 : 38;
        box(arm + 1, {130 * side, 150, 150}, {14, 22, 40}, kShell);
        box(arm + 2, {140 * side, 110, 230}, {12, 20, 40}, kShell);
        box(arm + 3, {140 * side, 80, 285}, {6, 18, 20}, kClaw);
        const u8 feeler = right ? 44 : 52;
        for (u8 k = 0; k < 8; ++k) {
            const ZeVector3 at = d.mJoints[clawedIndex(u8(feeler + k))].mPos * (1.0f / kClawedScale);
            box(u8(feeler + k), at, {2, 2, 10}, kBelly);
        }
    }
    return d;
}

// Sequence bits of the creature's clips: the first word's "HOMING" and its two claws' attack windows,
// the effect word's claw-down bits (the left claw at joint 41, the right at joint 37).
constexpr u32 kClawedHoming = 0x2, kClawedAttackLeft = 0x100, kClawedAttackRight = 0x200;
constexpr u32 kClawedDownLeft = 0x40, kClawedDownRight = 0x80;
constexpr u32 kClawedAnyActionCancels = 0xF0000000;

/// A claw strike: which arm, the attack record its window strikes with, and its frames: the wind-up to
/// `mStrikeFrom` (turning toward the target), the window to `mStrikeTo` (lunging forward) and the frame
/// the claw meets the ground.
struct ClawedStrike {
    bool mIsLeft;
    u16 mRecord;
    u32 mStrikeFrom, mStrikeTo, mDownAt;
};

/// A clip of the creature: its length, looping, root travel per frame, whether any action may cut it
/// short, the joints it turns and their turns at t in [0, 1), how far the root sinks at t, and its strike.
struct ClawedClip {
    u32 mFrameNum;
    bool mIsLoop;
    f32 mStep;
    bool mIsFree;
    CreaturePose (*mpPose)(f32 t);
    f32 (*mpSink)(f32 t);
    const ClawedStrike* mpStrike = nullptr;
};

f32 clawedWave(f32 t) { return std::sin(t * 2.0f * kZePi); }

CreaturePose clawedBreathe(f32 t) {
    const f32 w = clawedWave(t);
    return {{9, 2 * w, 0}, {11, -2 * w, 0}, {35, 4 * w, 0}, {39, 4 * w, 0}};
}

CreaturePose clawedStride(f32 t) {
    const f32 w = clawedWave(t) * 22.0f;
    return {{2, -w, 0},        {5, w, 0},         {3, w * 0.4f, 0},
            {7, -w * 0.4f, 0}, {35, w * 0.3f, 0}, {39, -w * 0.3f, 0}};
}

const ClawedStrike kClawedSwingLeft = {true, 0, 30, 45, 40}, kClawedSwingRight = {false, 0, 30, 45, 40};
const ClawedStrike kClawedSlamLeft = {true, 1, 45, 80, 76}, kClawedSlamRight = {false, 1, 45, 80, 76};
const ClawedStrike kClawedSweepNear = {true, 2, 30, 45, 40};
constexpr u32 kClawedSwingFrames = 70, kClawedSlamFrames = 100;

/// The strike's arm raised and drawn out through its wind-up, struck down and swept in across the front
/// through its window, back at rest by the clip's end (of `frames` frames).
CreaturePose clawedStrikePose(f32 t, const ClawedStrike& strike, u32 frames) {
    const f32 from = f32(strike.mStrikeFrom) / f32(frames), to = f32(strike.mStrikeTo) / f32(frames);
    f32 sweep, shoulder, elbow, spine;
    if (t < from) {
        const f32 k = t / from;
        sweep = -25 * k, shoulder = -70 * k, elbow = -40 * k, spine = -8 * k;
    } else if (t < to) {
        const f32 k = (t - from) / (to - from);
        sweep = -25 + 60 * k, shoulder = -70 + 95 * k, elbow = -40 + 50 * k, spine = -8 + 14 * k;
    } else {
        const f32 k = 1.0f - (t - to) / (1.0f - to);
        sweep = 35 * k, shoulder = 25 * k, elbow = 10 * k, spine = 6 * k;
    }
    // The right arm sweeps in turning to +y, the left to -y.
    const u8 arm = strike.mIsLeft ? 38 : 34;
    return {{arm, 0, 0, strike.mIsLeft ? -sweep : sweep},
            {u8(arm + 1), shoulder, 0},
            {u8(arm + 2), elbow, 0},
            {9, spine, 0}};
}

CreaturePose clawedSwingLeft(f32 t) { return clawedStrikePose(t, kClawedSwingLeft, kClawedSwingFrames); }
CreaturePose clawedSwingRight(f32 t) { return clawedStrikePose(t, kClawedSwingRight, kClawedSwingFrames); }
CreaturePose clawedSlamLeft(f32 t) { return clawedStrikePose(t, kClawedSlamLeft, kClawedSlamFrames); }
CreaturePose clawedSlamRight(f32 t) { return clawedStrikePose(t, kClawedSlamRight, kClawedSlamFrames); }

CreaturePose clawedFlinch(f32 t) {
    const f32 k = std::sin(t * kZePi);
    return {{9, 12 * k, 0}, {11, 15 * k, 0}, {35, 20 * k, 0}, {39, 20 * k, 0}};
}

CreaturePose clawedCollapse(f32 t) {
    const f32 k = std::min(t * 1.5f, 1.0f);
    return {{2, -40 * k, -20 * k},
            {5, -40 * k, 20 * k},
            {35, 30 * k, -30 * k},
            {39, 30 * k, 30 * k},
            {11, 25 * k, 0}};
}

f32 clawedNoSink(f32) { return 0.0f; }
f32 clawedSinkDown(f32 t) { return 90.0f * kClawedScale * std::min(t * 1.5f, 1.0f); }

const ClawedClip kClawedStand = {60, true, 0.0f, true, clawedBreathe, clawedNoSink};
const ClawedClip kClawedSlow = {40, true, kClawedSlowStep, true, clawedStride, clawedNoSink};
const ClawedClip kClawedWalk = {30, true, kClawedWalkStep, true, clawedStride, clawedNoSink};
const ClawedClip kClawedClawLeft = {kClawedSwingFrames, false, 0.0f, false, clawedSwingLeft, clawedNoSink,
                                    &kClawedSwingLeft};
const ClawedClip kClawedClawRight = {kClawedSwingFrames, false, 0.0f, false, clawedSwingRight, clawedNoSink,
                                     &kClawedSwingRight};
const ClawedClip kClawedSweepNearClip = {
    kClawedSwingFrames, false, 0.0f, false, clawedSwingLeft, clawedNoSink, &kClawedSweepNear};
const ClawedClip kClawedSlamLeftClip = {kClawedSlamFrames, false,           0.0f, false, clawedSlamLeft,
                                        clawedNoSink,      &kClawedSlamLeft};
const ClawedClip kClawedSlamRightClip = {kClawedSlamFrames, false, 0.0f, false, clawedSlamRight, clawedNoSink,
                                         &kClawedSlamRight};
const ClawedClip kClawedHurt = {20, false, 0.0f, false, clawedFlinch, clawedNoSink};
const ClawedClip kClawedKnocked = {30, false, 0.0f, false, clawedFlinch, clawedNoSink};
const ClawedClip kClawedDown = {60, false, 0.0f, false, clawedCollapse, clawedSinkDown};
const ClawedClip kClawedStill = {30, false, 0.0f, false, clawedBreathe, clawedNoSink};

/// The clip of each motion number the creature plays by its own name: the stand, the two walks, the claw
/// swings (left arm on the even numbers, right on the odd), the close sweep and the slams, the flinches and
/// knock-backs, the electric downs and the deaths; every other number stands.
const ClawedClip& clawedClipOf(u32 motion) {
    static const std::map<u32, const ClawedClip*> kRoles = [] {
        std::map<u32, const ClawedClip*> roles = {
            {0, &kClawedStand},          {1, &kClawedSlow},           {8, &kClawedWalk},
            {50, &kClawedClawLeft},      {51, &kClawedClawRight},     {54, &kClawedClawLeft},
            {52, &kClawedSlamLeftClip},  {53, &kClawedSlamRightClip}, {55, &kClawedSlamRightClip},
            {69, &kClawedSweepNearClip}, {87, &kClawedSlamRightClip}, {88, &kClawedSlamLeftClip},
            {89, &kClawedSlamRightClip}, {90, &kClawedSlamLeftClip},  {110, &kClawedKnocked},
            {111, &kClawedKnocked},      {122, &kClawedKnocked},      {125, &kClawedKnocked},
            {104, &kClawedDown},         {128, &kClawedDown},         {129, &kClawedDown},
            {114, &kClawedDown},         {116, &kClawedDown},         {117, &kClawedDown}};
        for (u32 flinch : {96, 97, 98, 99, 100, 101, 102, 103, 106, 107, 108, 109, 118, 119, 120, 121})
            roles[flinch] = &kClawedHurt;
        return roles;
    }();
    const auto found = kRoles.find(motion);
    return found == kRoles.end() ? kClawedStill : *found->second;
}

/// The root's travel at frame f of a strike: still through the wind-up, the lunge over the window.
f32 clawedLungeAt(const ClawedStrike& strike, u32 f) {
    if (f <= strike.mStrikeFrom)
        return 0.0f;
    if (f >= strike.mStrikeTo)
        return kClawedLunge;
    const f32 k = f32(f - strike.mStrikeFrom) / f32(strike.mStrikeTo - strike.mStrikeFrom);
    return kClawedLunge * (0.5f - 0.5f * std::cos(k * kZePi));
}

/// A strike's sequences: "HOMING" through the wind-up, the arm's attack window with its record, and the
/// claw-down bit on the frame it meets the ground.
void clawedStrikeSequences(motion_file::EntryDesc& entry, const ClawedStrike& strike) {
    const u32 window = strike.mIsLeft ? kClawedAttackLeft : kClawedAttackRight;
    motion_file::SequenceDesc& first = entry.mSequence[0];
    first.mParam[strike.mIsLeft ? 8 : 9] = strike.mRecord;
    first.mEntries = {{kClawedHoming, strike.mStrikeFrom},
                      {window, strike.mStrikeTo - strike.mStrikeFrom},
                      {0, entry.mFrameNum - strike.mStrikeTo}};
    entry.mSequence[1].mEntries = {{0, strike.mDownAt},
                                   {strike.mIsLeft ? kClawedDownLeft : kClawedDownRight, 1},
                                   {0, entry.mFrameNum - strike.mDownAt - 1}};
}

/// One clip sampled frame by frame: a rotation track per joint it turns, the root joint's height when it
/// sinks, and the root's travel when it walks or lunges.
motion_file::EntryDesc clawedEntry(const ClawedClip& clip) {
    motion_file::EntryDesc entry;
    entry.mFrameNum = clip.mFrameNum;
    entry.mLoopFrame = clip.mIsLoop ? 0 : -1;
    if (clip.mIsFree)
        entry.mSequence[0].mEntries = {{kClawedAnyActionCancels, clip.mFrameNum}};
    entry.mBaseTrans = {0.0f, 0.0f, clip.mStep * f32(clip.mFrameNum)};
    const auto timeOf = [&](u32 f) { return creatureClipTime(f, clip.mFrameNum, clip.mIsLoop); };
    addCreatureTurnTracks(entry, clip.mpPose);
    const f32 rootHeight = 150.0f * kClawedScale;
    if (clip.mpSink != clawedNoSink) {
        motion_file::TrackDesc root;
        root.mKind = rMotion::KindVectorFrames;
        root.mUsage = rMotion::UsageTranslation;
        root.mJointNo = 0;
        std::vector<ZeVector3> heights;
        for (u32 f = 0; f < clip.mFrameNum; ++f)
            heights.push_back({0.0f, rootHeight - clip.mpSink(timeOf(f)), 0.0f});
        root.mKeys = motion_file::samples(heights);
        root.mEnd = {0.0f, rootHeight - clip.mpSink(timeOf(clip.mFrameNum)), 0.0f, 0.0f};
        entry.mTracks.push_back(root);
    }
    if (clip.mStep != 0.0f)
        entry.mTracks.push_back(motion_file::rootTravelTrack(clip.mStep, clip.mFrameNum, entry.mLoopFrame));
    if (const ClawedStrike* strike = clip.mpStrike) {
        clawedStrikeSequences(entry, *strike);
        motion_file::TrackDesc lunge;
        lunge.mKind = rMotion::KindVectorFrames;
        lunge.mUsage = rMotion::UsageRootTranslation;
        std::vector<ZeVector3> travel;
        for (u32 f = 0; f < clip.mFrameNum; ++f)
            travel.push_back({0.0f, 0.0f, clawedLungeAt(*strike, f)});
        lunge.mKeys = motion_file::samples(travel);
        lunge.mEnd = {0.0f, 0.0f, kClawedLunge, 0.0f};
        entry.mBaseTrans = {0.0f, 0.0f, kClawedLunge};
        entry.mTracks.push_back(lunge);
    }
    return entry;
}

std::vector<u8> clawedMotionList() {
    return motionListFile(kClawedClipNum, [](u32 motion) { return clawedEntry(clawedClipOf(motion)); });
}

/// A capsule of the creature's collision between two joint numbers, its radius at the drawn measures,
/// for the hit data whether it strikes (a contact attack) rather than takes damage, and how far below the
/// joints its ends hang.
struct ClawedCapsule {
    s8 mFrom, mTo;
    f32 mRadius;
    bool mIsAttack = false;
    f32 mDrop = 0.0f;
};

// The capsules as nodes of a hit or push-apart tree, in the creature's scale, each hanging `mDrop` below
// its joints; only hit data tells attacks (type 0) from damage (type 1).
template <class Tree>
std::vector<u8> clawedTree(std::initializer_list<ClawedCapsule> capsules) {
    Tree tree;
    tree.resizeNodes(u32(capsules.size()));
    u32 i = 0;
    for (const ClawedCapsule& capsule : capsules) {
        auto* node = static_cast<typename Tree::Node*>(tree.getNode(i++));
        node->mShape = 1;
        node->mJnt0 = capsule.mFrom;
        node->mJnt1 = capsule.mTo;
        node->mRadius = capsule.mRadius * kClawedScale;
        node->mY0 = node->mY1 = -capsule.mDrop * kClawedScale;
        if constexpr (std::is_same_v<Tree, rHit>)
            node->mType = s8(capsule.mIsAttack ? 0 : 1);
    }
    return savedBytes(tree, false);
}

/// The hit capsules by the node numbers the creature's code reads. Damage: 0 and 35 the core, 8-11 the
/// arm at joint 34, 12-15 the arm at joint 38, 16 and 17 the feelers, the head, tail, legs, chest and
/// shoulders between. Attacks, off until a clip's window turns them on: 18-20, 25 and 26 along the arm at
/// joint 34, 21-23, 27 and 28 along the arm at joint 38, 24 and 37 the head, 36 the whole body, 38 and 39
/// the two claws' slam reach. The claws' own nodes, 25 and 27, reach as far as the creature stands off to
/// strike.
std::vector<u8> clawedHitData() {
    constexpr bool kStrikes = true;
    return clawedTree<rHit>({{0, 12, 110},
                             {10, 11, 60},
                             {1, 43, 60},
                             {2, 3, 35},
                             {3, 4, 30},
                             {5, 7, 35},
                             {7, 8, 30},
                             {9, 12, 90},
                             {34, 35, 35},
                             {35, 36, 35},
                             {36, 37, 40},
                             {34, 37, 30},
                             {38, 39, 35},
                             {39, 40, 35},
                             {40, 41, 40},
                             {38, 41, 30},
                             {44, 51, 10},
                             {52, 59, 10},
                             {34, 35, 40, kStrikes},
                             {35, 36, 40, kStrikes},
                             {36, 37, 50, kStrikes},
                             {38, 39, 40, kStrikes},
                             {39, 40, 40, kStrikes},
                             {40, 41, 50, kStrikes},
                             {10, 11, 70, kStrikes},
                             {37, 37, 190, kStrikes},
                             {35, 37, 40, kStrikes},
                             {41, 41, 190, kStrikes},
                             {39, 41, 40, kStrikes},
                             {1, 2, 40},
                             {1, 5, 40},
                             {9, 10, 50},
                             {12, 34, 40},
                             {12, 38, 40},
                             {1, 9, 70},
                             {0, 1, 80},
                             {0, 12, 130, kStrikes},
                             {10, 11, 80, kStrikes},
                             {36, 37, 70, kStrikes},
                             {40, 41, 70, kStrikes}});
}

/// The push-apart capsules: 0 the body, hung low so that nobody slips under the belly, 1 the tail, 2 and 5
/// the legs, 3 and 7 the arm at joint 34, 4 and 8 the arm at joint 38 (off while that arm strikes), 6 the
/// head.
std::vector<u8> clawedPushApart() {
    return clawedTree<rObjAdj>({{0, 11, 90, false, 80},
                                {1, 43, 50},
                                {2, 4, 35},
                                {34, 36, 35},
                                {38, 40, 35},
                                {5, 8, 35},
                                {10, 11, 60},
                                {36, 37, 35},
                                {40, 41, 35}});
}

/// A broken arm: its four joints at the creature arm's bind places (`first` the shoulder's number), the
/// upper arm, forearm and claw as boxes.
figure_file::FigureDesc brokenArmFigure(u8 first) {
    const std::vector<figure_file::FigureJoint> creature = clawedSkeleton();
    figure_file::FigureDesc d;
    for (u8 k = 0; k < 4; ++k)
        d.mJoints.push_back({k == 0 ? u8(0xFF) : u8(k - 1), creature[clawedIndex(u8(first + k))].mPos});
    const f32 side = first == 34 ? -1.0f : 1.0f;
    d.mBoxes = {{1, clawedSized({130 * side, 150, 150}), clawedSized({14, 22, 40}), kShell},
                {2, clawedSized({140 * side, 110, 230}), clawedSized({12, 20, 40}), kShell},
                {3, clawedSized({140 * side, 80, 285}), clawedSized({6, 18, 20}), kClaw}};
    return d;
}

/// The broken arm's ragdoll: three boxes on joints 0-2, each after the first held by a ball socket.
std::vector<u8> brokenArmRagdoll() {
    using Info = rHavokConstraintLayout::LayoutInfo;
    cLayoutResourceXml<rHavokConstraintLayout> layout;
    layout.resizeInfo(3);
    for (u32 i = 0; i < 3; ++i) {
        Info entry;
        entry.mShape = rHavokConstraintLayout::ShapeBox;
        entry.mReference = s8(i);
        entry.mSize = clawedSized({14, 20, 30});
        entry.mMass = 30;
        entry.mLinearDamping = 0.1f;
        entry.mAngularDamping = 0.3f;
        entry.mFriction = 0.6f;
        std::fill(std::begin(entry.mReferenceList), std::end(entry.mReferenceList), s8(-1));
        entry.mReferenceList[0] = s8(i);
        entry.mParentList[0] = s8(s32(i) - 1);
        if (i > 0) {
            entry.mConstraint = rHavokConstraintLayout::ConstraintBallSocket;
            entry.mParent = s8(i - 1);
        }
        layout.setInfo(&entry, i);
    }
    return savedBytes(layout, true);
}

/// The ice shards: six pieces, one joint each, in two rows of three.
figure_file::FigureDesc shardFigure() {
    figure_file::FigureDesc d;
    for (u8 i = 0; i < cObjectFiles::kShardPieceNum; ++i) {
        const ZeVector3 at((f32(i % 3) - 1.0f) * 40.0f, 20.0f, i < 3 ? 20.0f : -20.0f);
        d.mJoints.push_back({0xFF, at});
        d.mBoxes.push_back({i, at, {18, 18, 18}, 0xBFE4F2});
    }
    return d;
}

}  // namespace

ZeQuaternion creatureTurn(f32 x, f32 z, f32 y) {
    const f32 hx = x * kZeDegree * 0.5f, hz = z * kZeDegree * 0.5f, hy = y * kZeDegree * 0.5f;
    ZeQuaternion q = ZeQuaternion(0.0f, std::sin(hy), 0.0f, std::cos(hy)) *
                     ZeQuaternion(std::sin(hx), 0.0f, 0.0f, std::cos(hx)) *
                     ZeQuaternion(0.0f, 0.0f, std::sin(hz), std::cos(hz));
    if (q.w < 0.0f)
        q = ZeQuaternion(-q.x, -q.y, -q.z, -q.w);  // the frame encoding rebuilds a positive w
    return q;
}

f32 creatureClipTime(u32 f, u32 frameNum, bool isLoop) {
    return isLoop ? f32(f % frameNum) / f32(frameNum)
                  : f32(std::min(f, frameNum - 1)) / f32(std::max(frameNum - 1, 1u));
}

void addCreatureTurnTracks(motion_file::EntryDesc& entry, CreaturePose (*pose)(f32 t)) {
    const bool isLoop = entry.mLoopFrame == 0;
    // Each frame's pose once, over the track of every joint it turns.
    const CreaturePose shape = pose(0.0f);
    const size_t first = entry.mTracks.size();
    for (const CreatureTurn& turn : shape) {
        motion_file::TrackDesc& track = entry.mTracks.emplace_back();
        track.mKind = rMotion::KindRotationFrames;
        track.mUsage = rMotion::UsageRotation;
        track.mJointNo = turn.mNumber;
    }
    for (u32 f = 0; f <= entry.mFrameNum; ++f) {
        const CreaturePose frame = pose(creatureClipTime(f, entry.mFrameNum, isLoop));
        for (size_t j = 0; j < shape.size(); ++j) {
            const ZeQuaternion q = creatureTurn(frame[j].mX, frame[j].mZ, frame[j].mY);
            motion_file::TrackDesc& track = entry.mTracks[first + j];
            if (f < entry.mFrameNum)
                track.mKeys += motion_file::samples({ZeVector3(q.x, q.y, q.z)});
            else
                track.mEnd = {q.x, q.y, q.z, q.w};
        }
    }
}

std::vector<u32> clawedCreatureEffectIds() {
    std::vector<u32> ids(std::begin(cGharlFiles::kGh00Effects), std::end(cGharlFiles::kGh00Effects));
    ids.insert(ids.end(), std::begin(cGharlFiles::kCommonEffects), std::end(cGharlFiles::kCommonEffects));
    for (const auto& arm : cObjectFiles::kArmEffects)
        ids.insert(ids.end(), std::begin(arm), std::end(arm));
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

std::vector<DataFile> clawedCreatureFiles(DataFlavour flavour) {
    std::vector<DataFile> files;
    files.push_back(figureFile(flavour, cGharlFiles::kGh00Model, clawedFigure()));
    files.push_back({nativeDataPath(cGharlFiles::kGh00Motion, "lmt"), clawedMotionList()});
    files.push_back({nativeDataPath(cGharlFiles::kGh00Collision, "oba"), clawedPushApart()});
    files.push_back({nativeDataPath(cGharlFiles::kGh00Collision, "hit"), clawedHitData()});
    const struct {
        const char* mpName;
        f32 mHz;
    } banks[] = {{cGharlFiles::kGh00Bank, 140.0f}, {cGharlFiles::kCommonBank, 90.0f}};
    for (const auto& bank : banks) {
        for (DataFile& file : toneBankFiles(bank.mpName, bank.mHz, kClawedBankRate / 6, kClawedBankRequests))
            files.push_back(std::move(file));
    }
    files.push_back(figureFile(flavour, cObjectFiles::kArmModels[0], brokenArmFigure(34)));
    files.push_back(figureFile(flavour, cObjectFiles::kArmModels[1], brokenArmFigure(38)));
    files.push_back({nativeDataPath(cObjectFiles::kArmLayout, rHavokConstraintLayout::kForm.mpExtension),
                     brokenArmRagdoll()});
    for (const char* model : cObjectFiles::kShardModels)
        files.push_back(figureFile(flavour, model, shardFigure()));
    for (u32 i = 0; i < cObjectFiles::kShardPieceNum; ++i) {
        char name[64];
        std::snprintf(name, sizeof(name), cObjectFiles::kShardLayoutPattern, i);
        files.push_back({nativeDataPath(name, rHavokLinkCollisionLayout::kForm.mpExtension),
                         boxLinkLayout({18, 18, 18})});  // a shard's body
    }
    for (u32 id : clawedCreatureEffectIds()) {
        DataFile file = effectArchiveFile(id);
        if (!file.mPath.empty())
            files.push_back(std::move(file));
    }
    return files;
}
