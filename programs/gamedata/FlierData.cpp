#include "FlierData.h"

#include "CreatureData.h"
#include "GharlFiles.h"
#include "MotionBuilder.h"
#include "ZeMath.h"
#include "rHavokLinkCollisionLayout.h"
#include "rHit.h"
#include "rMotion.h"
#include "rObjAdj.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <type_traits>

namespace {

// The flier's colours (0xRRGGBB): a bone-grey hide, dark wing bones, a rust membrane and a glowing mouth.
constexpr u32 kHide = 0x7A7268, kHideDark = 0x4E4842, kBone = 0x3A3430, kMembrane = 0x8A4A32,
              kMembraneDark = 0x6E3A2A, kGlow = 0xFFB040, kEye = 0xE0F040;

constexpr u32 kFlierBankRate = 48000;
constexpr u16 kFlierBankRequests = 64;

/// The first joint of each wing's three fingers (four joints each): the right wing reaches out along -x,
/// the left along +x; front, middle and back finger.
constexpr u8 kRightFingers[3] = {28, 36, 44}, kLeftFingers[3] = {32, 40, 48};
/// How much higher each finger joint lies than the one before it, 500 farther out.
constexpr f32 kFingerRise = 180.0f;
/// The two tail streamers' first joints, nine joints each.
constexpr u8 kStreamers[2] = {54, 63};
constexpr u8 kStreamerJoints = 9;

/// The joint each wing piece hangs on, piece by piece: three segments along each finger's joints.
constexpr u8 kPieceJoint[kFlierPieceNum] = {44, 45, 45, 46, 46, 46, 47, 36, 37, 37, 38, 38, 38, 38,
                                            28, 29, 29, 30, 30, 30, 31, 48, 49, 49, 50, 50, 50, 51,
                                            40, 41, 41, 42, 42, 42, 43, 32, 33, 33, 34, 34, 34, 35};

/// A wing segment: the hit node the code reads it by, its first mesh part and piece, its piece count and
/// the joints its node spans.
struct FlierSegment {
    s8 mNode;
    u16 mPart;
    u8 mPiece, mPieces;
    s8 mFrom, mTo;
};
constexpr FlierSegment kSegments[16] = {
    {25, 12, 0, 1, 44, 45},  {26, 13, 1, 2, 45, 46},  {27, 15, 3, 4, 46, 47},  {22, 28, 7, 1, 36, 37},
    {23, 29, 8, 2, 37, 38},  {24, 31, 10, 4, 38, 39}, {20, 44, 14, 3, 28, 29}, {21, 47, 17, 4, 30, 31},
    {33, 20, 21, 1, 48, 49}, {34, 21, 22, 2, 49, 50}, {35, 23, 24, 4, 50, 51}, {30, 36, 28, 1, 40, 41},
    {31, 37, 29, 2, 41, 42}, {32, 39, 31, 4, 42, 43}, {28, 52, 35, 3, 32, 33}, {29, 55, 38, 4, 34, 35},
};

/// The skeleton, facing +z round the root at the body's centre: the belly's back, the chest (its second
/// muzzle), the neck, head and mouth (13, where its shots leave), two hanging legs, the tail, the shoulders,
/// the wings' six fingers on 28-51 and the two streamers on 54-71; the numbers between hang at the root.
std::vector<figure_file::FigureJoint> flierSkeleton() {
    std::vector<figure_file::FigureJoint> joints(kFlierJointNum);
    const auto place = [&](u8 number, u8 parent, const ZeVector3& at) {
        joints[number] = {parent, at, number};
    };
    for (u8 n = 0; n < kFlierJointNum; ++n)
        place(n, n == 0 ? u8(0xFF) : u8(0), {});
    place(1, 0, {0, 0, -350});
    place(kFlierChest, 0, {0, -150, 250});
    place(3, 0, {0, 50, 400});
    place(4, 3, {0, 80, 560});
    place(5, 4, {0, 80, 700});
    place(6, 0, {-180, -200, -100});
    place(7, 6, {-200, -500, -50});
    place(8, 0, {180, -200, -100});
    place(9, 8, {200, -500, -50});
    place(10, 1, {0, 0, -700});
    place(11, 10, {0, 0, -1000});
    place(12, 5, {0, 70, 820});
    place(kFlierMouth, 12, {0, 30, 1000});
    place(14, 0, {-250, 80, 150});
    place(15, 0, {250, 80, 150});
    // The fingers rise outward by about 20 degrees: the code's wing beat strokes mostly downward from the
    // bind pose, so the beat stays about level.
    const f32 fingerZ[3] = {150, -100, -350};
    for (u32 f = 0; f < 3; ++f) {
        for (u8 k = 0; k < 4; ++k) {
            const f32 x = 400.0f + 500.0f * k, y = 80.0f + kFingerRise * k,
                      z = 200.0f + fingerZ[f] - 80.0f * k;
            place(u8(kRightFingers[f] + k), k == 0 ? 14 : u8(kRightFingers[f] + k - 1), {-x, y, z});
            place(u8(kLeftFingers[f] + k), k == 0 ? 15 : u8(kLeftFingers[f] + k - 1), {x, y, z});
        }
    }
    for (u32 s = 0; s < 2; ++s) {
        for (u8 k = 0; k < kStreamerJoints; ++k)
            place(u8(kStreamers[s] + k), k == 0 ? 1 : u8(kStreamers[s] + k - 1),
                  {s == 0 ? -120.0f : 120.0f, -50, -450.0f - 150.0f * k});
    }
    return joints;
}

/// The flier: a long body and belly, a neck and head with a glowing mouth, hanging legs, a tail and two
/// streamers; each wing's finger bones and its membrane, every piece in a mesh part of its own.
figure_file::FigureDesc flierFigure() {
    figure_file::FigureDesc d;
    d.mJoints = flierSkeleton();
    const auto box = [&](u8 joint, const ZeVector3& centre, const ZeVector3& half, u32 colour, u16 part = 0) {
        d.mBoxes.push_back({joint, centre, half, colour, part});
    };
    box(0, {0, 0, 0}, {200, 170, 380}, kHide);
    box(1, {0, -20, -450}, {150, 130, 200}, kHideDark);
    box(kFlierChest, {0, -130, 250}, {120, 60, 120}, kHideDark);
    box(3, {0, 60, 480}, {70, 70, 90}, kHide);
    box(4, {0, 80, 630}, {60, 60, 80}, kHide);
    box(12, {0, 70, 860}, {110, 90, 140}, kHide);
    box(12, {-60, 120, 960}, {15, 12, 8}, kEye);
    box(12, {60, 120, 960}, {15, 12, 8}, kEye);
    box(kFlierMouth, {0, 20, 1000}, {60, 40, 40}, kGlow);
    box(10, {0, 0, -850}, {80, 70, 180}, kHideDark);
    box(11, {0, 0, -1080}, {40, 40, 90}, kHideDark);
    for (const f32 side : {-1.0f, 1.0f}) {
        const u8 thigh = side < 0.0f ? 6 : 8;
        box(thigh, {190 * side, -350, -75}, {40, 150, 40}, kHideDark);
        box(u8(thigh + 1), {200 * side, -520, -30}, {50, 20, 70}, kBone);
    }
    const std::vector<figure_file::FigureJoint>& joints = d.mJoints;
    for (u32 f = 0; f < 3; ++f) {
        for (u8 first : {kRightFingers[f], kLeftFingers[f]}) {
            for (u8 k = 0; k < 4; ++k) {
                const u8 j = u8(first + k);
                const ZeVector3 from = joints[j].mPos;
                const ZeVector3 to = k < 3 ? joints[j + 1].mPos : from + (from - joints[j - 1].mPos) * 0.5f;
                box(j, (from + to) * 0.5f, {std::fabs(to.x - from.x) * 0.5f + 20.0f, 18, 25}, kBone);
            }
        }
    }
    for (const FlierSegment& segment : kSegments) {
        for (u8 i = 0; i < segment.mPieces; ++i) {
            const u8 piece = u8(segment.mPiece + i), joint = kPieceJoint[piece];
            // The pieces on one joint side by side out along the wing, alternately ahead and behind it.
            u8 onJoint = 0;
            for (u8 p = 0; p < piece; ++p)
                onJoint = u8(onJoint + (kPieceJoint[p] == joint));
            const f32 out = joints[joint].mPos.x < 0.0f ? -1.0f : 1.0f;
            const ZeVector3 at = joints[joint].mPos + ZeVector3(out * (120.0f + 130.0f * (onJoint / 2)),
                                                                -10.0f, onJoint % 2 ? 110.0f : -110.0f);
            box(joint, at, {115, 8, 105}, piece % 2 ? kMembrane : kMembraneDark, u16(segment.mPart + i));
        }
    }
    for (u8 first : kStreamers) {
        for (u8 k = 0; k < kStreamerJoints; ++k)
            box(u8(first + k), joints[first + k].mPos - ZeVector3(0, 0, 75), {12, 12, 75}, kHideDark);
    }
    return d;
}

using FlierPose = CreaturePose;

f32 flierWave(f32 t, f32 cycles) { return std::sin(t * cycles * 2.0f * kZePi); }

/// The six fingers' roots beaten up and down together by `degrees`, raised by `lift`, swept back by `sweep`;
/// each streamer's root swaying.
FlierPose wingBeat(f32 t, f32 cycles, f32 degrees, f32 lift = 0.0f, f32 sweep = 0.0f) {
    const f32 a = degrees * flierWave(t, cycles) + lift;
    FlierPose pose;
    for (u32 f = 0; f < 3; ++f) {
        pose.push_back({kRightFingers[f], 0, -a, sweep});
        pose.push_back({kLeftFingers[f], 0, a, -sweep});
    }
    const f32 sway = 8.0f * flierWave(t, 1.0f);
    pose.push_back({kStreamers[0], sway, 0});
    pose.push_back({kStreamers[1], -sway, 0});
    return pose;
}

/// `pose` with the root's turn, the neck's and the head's.
FlierPose withBody(FlierPose pose, f32 rootX, f32 rootZ, f32 neckX, f32 headX) {
    pose.push_back({0, rootX, rootZ});
    pose.push_back({3, neckX, 0});
    pose.push_back({12, headX, 0});
    return pose;
}

/// A rise to 1 from `from` to `to` of t, held after.
f32 ramp(f32 t, f32 from, f32 to) { return std::clamp((t - from) / (to - from), 0.0f, 1.0f); }

FlierPose hover(f32 t) {
    return withBody(wingBeat(t, 2, 30), 0, 0, 3 * flierWave(t, 1), -3 * flierWave(t, 1));
}
FlierPose rest(f32 t) { return withBody(wingBeat(t, 1, 15), 0, 0, 2 * flierWave(t, 1), 0); }
FlierPose forward(f32 t) { return withBody(wingBeat(t, 2, 35, 0, 10), 12, 0, -6, -4); }
FlierPose backward(f32 t) { return withBody(wingBeat(t, 2, 35, 0, -10), -12, 0, 6, 4); }
FlierPose leanMinus(f32 t) { return withBody(wingBeat(t, 2, 30), 0, -15, 0, 0); }
FlierPose leanPlus(f32 t) { return withBody(wingBeat(t, 2, 30), 0, 15, 0, 0); }

/// The shot: the neck rears back through the wind-up to frame 28 of 70 and thrusts forward as it fires.
FlierPose shoot(f32 t) {
    const f32 rear = ramp(t, 0.0f, 0.4f), thrust = ramp(t, 0.4f, 0.5f), back = ramp(t, 0.75f, 1.0f);
    const f32 neck = -25.0f * rear + 40.0f * thrust - 15.0f * back;
    return withBody(wingBeat(t, 3, 25), -8 * rear + 8 * back, 0, neck, neck * 0.5f);
}

/// The tackle's wind-up: reared back, wings high, then pitched into the dash.
FlierPose tackleWindUp(f32 t) {
    const f32 rear = ramp(t, 0.0f, 0.45f), pitch = ramp(t, 0.45f, 0.6f);
    return withBody(wingBeat(t, 2, 20, 30 * rear - 30 * pitch), -20 * rear + 35 * pitch, 0, -10 * rear, 0);
}
FlierPose tackle(f32 t) { return withBody(wingBeat(t, 2, 10, 0, 35), 15, 0, 10, 5); }
FlierPose recoil(f32 t) {
    const f32 k = std::sin(t * kZePi);
    return withBody(wingBeat(t, 2, 30, 20 * k), -25 * k, 0, -20 * k, -10 * k);
}

FlierPose flinch(f32 t) {
    const f32 k = std::sin(t * kZePi);
    return withBody(wingBeat(t, 1, 10, 25 * k), -10 * k, 0, 25 * k, 15 * k);
}

/// Wings folded high as it drops.
FlierPose fall(f32 t) { return withBody(wingBeat(t, 4, 10, 55 * ramp(t, 0, 0.3f)), 20, 0, 15, 10); }
/// On the ground: wings spread flat and drooping, the neck down.
FlierPose lying(f32 t) { return withBody(wingBeat(t, 1, 3, -20), 0, 0, 30 + 2 * flierWave(t, 1), 10); }
FlierPose getUp(f32 t) {
    const f32 k = ramp(t, 0.2f, 1.0f);
    return withBody(wingBeat(t, 2, 30 * k, -20 * (1 - k)), 0, 0, 30 * (1 - k), 10 * (1 - k));
}
FlierPose roar(f32 t) {
    const f32 k = std::sin(t * kZePi);
    return withBody(wingBeat(t, 3, 15, 40 * k), -15 * k, 0, -35 * k, -20 * k);
}
/// The death: a last beat, then wings drooping and the head sinking.
FlierPose death(f32 t) {
    const f32 k = ramp(t, 0.2f, 0.8f);
    return withBody(wingBeat(t, 2, 30 * (1 - k), -45 * k), 25 * k, 20 * k, 40 * k, 25 * k);
}
FlierPose still(f32 t) { return hover(t * 0.5f); }

/// A clip: its length, whether it loops, its pose at t in [0, 1], and the frames through which it turns
/// toward its target ("HOMING"), none for 0.
struct FlierClip {
    u32 mFrameNum;
    bool mIsLoop;
    FlierPose (*mpPose)(f32 t);
    u32 mHomingFrames = 0;
};

constexpr u32 kFlierHoming = 0x2;

/// The clip of each motion number the flier plays: the hover and its rest, the appearance, the flight's
/// forward, backward and two leans, the two shots, the tackle's wind-up, dash, recoil and end, the hit
/// reactions, the fall, the lying, the getting up, the roar and the deaths; every other number hovers.
FlierClip flierClipOf(u32 motion) {
    switch (motion) {
    case 0:
        return {60, true, hover};
    case 1:
        return {60, true, rest};
    case 6:
        return {90, false, getUp};
    case 16:
        return {40, true, forward};
    case 17:
        return {40, true, backward};
    case 18:
        return {40, true, leanMinus};
    case 19:
        return {40, true, leanPlus};
    case 48:
    case 49:
        return {70, false, shoot, 28};
    case 50:
        return {80, false, tackleWindUp, 36};
    case 51:
        return {30, true, tackle};
    case 52:
        return {70, false, recoil};
    case 53:
        return {40, false, getUp};
    case 96:
    case 97:
    case 98:
    case 99:
    case 100:
    case 107:
    case 5:
        return {45, false, flinch};
    case 101:
    case 102:
    case 103:
        return {90, false, flinch};
    case 109:
        return {60, false, fall};
    case 110:
        return {60, false, lying};
    case 111:
        return {90, false, getUp};
    case 112:
        return {90, false, roar};
    case 113:
    case 114:
        return {90, false, death};
    default:
        return {30, false, still};
    }
}

/// One clip sampled frame by frame: a rotation track per joint it turns, and its homing span.
motion_file::EntryDesc flierEntry(const FlierClip& clip) {
    motion_file::EntryDesc entry;
    entry.mFrameNum = clip.mFrameNum;
    entry.mLoopFrame = clip.mIsLoop ? 0 : -1;
    entry.mBaseTrans = {0.0f, 0.0f, 0.0f};
    if (clip.mHomingFrames != 0)
        entry.mSequence[0].mEntries = {{kFlierHoming, clip.mHomingFrames},
                                       {0, clip.mFrameNum - clip.mHomingFrames}};
    addCreatureTurnTracks(entry, clip.mpPose);
    return entry;
}

std::vector<u8> flierMotionList() {
    return motionListFile(kFlierClipNum, [](u32 motion) { return flierEntry(flierClipOf(motion)); });
}

/// The hit capsules by the node numbers the flier's code reads: 0-2 the core (body, chest, neck), 3-19 the
/// head, tail, legs, streamers, shoulders and finger bones, 20-35 the sixteen wing segments, then the
/// strikes: 36-38 the body, tail and wings of the tackle, and 39 the downdraft, which the code lays along the
/// ground.
std::vector<u8> flierHitData() {
    constexpr bool kStrikes = true;
    std::vector<Capsule> nodes = {
        {0, 1, 260},  {0, 2, 200},  {3, 12, 130}, {12, 13, 110}, {1, 11, 110}, {6, 7, 70},   {8, 9, 70},
        {54, 58, 40}, {58, 62, 40}, {63, 67, 40}, {67, 71, 40},  {14, 28, 60}, {15, 32, 60}, {28, 31, 40},
        {36, 39, 40}, {44, 47, 40}, {32, 35, 40}, {40, 43, 40},  {48, 51, 40}, {3, 5, 100},
    };
    nodes.resize(36);
    for (const FlierSegment& segment : kSegments)
        nodes[u32(segment.mNode)] = {segment.mFrom, segment.mTo, 220};
    nodes.push_back({0, 13, 350, kStrikes});
    nodes.push_back({1, 11, 150, kStrikes});
    nodes.push_back({14, 15, 600, kStrikes});
    nodes.push_back({0, 0, 500, kStrikes});
    return capsuleTree<rHit>(nodes);
}

/// The push-apart capsules: the body and the neck with the head.
std::vector<u8> flierPushApart() { return capsuleTree<rObjAdj>({{0, 1, 260}, {3, 13, 120}}); }

/// A shot: one joint and a glowing box of `half`.
figure_file::FigureDesc shotFigure(const ZeVector3& half, u32 colour) {
    figure_file::FigureDesc d;
    d.mJoints.push_back({0xFF, {}});
    d.mBoxes.push_back({0, {}, half, colour});
    return d;
}

/// The broken body: its pieces in six rows of 24 across the spread wings, one joint and mesh part each.
figure_file::FigureDesc bodyFigure() {
    figure_file::FigureDesc d;
    for (u32 i = 0; i < kFlierBodyPieceNum; ++i) {
        const ZeVector3 at((f32(i % 24) - 11.5f) * 200.0f, 0.0f, (f32(i / 24) - 2.5f) * 250.0f);
        d.mJoints.push_back({0xFF, at});
        const bool isWing = i % 24 < 9 || i % 24 > 14;
        d.mBoxes.push_back({u8(i), at, {90, 60, 110}, isWing ? kMembraneDark : kHide, u16(i)});
    }
    return d;
}

// The shots' own effect lists: the bursting shot's, the homing shot's start and contact, the straight
// shot's.
constexpr u32 kShotEffects[] = {0x0300002A, 0x0500004E, 0x0B00000E, 0x0B00000F, 0x0B000010,
                                0x0B000011, 0x02000051, 0x03000020, 0x02000004, 0x03000004};

}  // namespace

std::vector<u32> flierEffectIds() {
    std::vector<u32> ids(std::begin(kShotEffects), std::end(kShotEffects));
    for (u32 i = 0; i < cGharlFiles::kGh08EffectNum; ++i)
        ids.push_back(cGharlFiles::gh08EffectId(i));
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// Each bank is one tone of a pitch of its own, a sixth of a second long; an effect id without a file path
// adds no archive.
std::vector<DataFile> flierFiles(DataFlavour flavour) {
    std::vector<DataFile> files;
    files.push_back(figureFile(flavour, cGharlFiles::kGh08Model, flierFigure()));
    files.push_back({nativeDataPath(cGharlFiles::kGh08Motion, "lmt"), flierMotionList()});
    files.push_back({nativeDataPath(cGharlFiles::kGh08Collision, "oba"), flierPushApart()});
    files.push_back({nativeDataPath(cGharlFiles::kGh08Collision, "hit"), flierHitData()});
    files.push_back(figureFile(flavour, cFlierShotFiles::kHomingModel, shotFigure({30, 30, 60}, kGlow)));
    files.push_back(figureFile(flavour, cFlierShotFiles::kStraightModel, shotFigure({20, 20, 80}, kEye)));
    const struct {
        const char* mpName;
        f32 mHz;
    } banks[] = {{cGharlFiles::kGh08Bank, 110.0f},
                 {cFlierShotFiles::kBurstBank, 520.0f},
                 {cFlierShotFiles::kHomingBank, 660.0f},
                 {cFlierShotFiles::kStraightBank, 780.0f}};
    for (const auto& bank : banks) {
        for (DataFile& file : toneBankFiles(bank.mpName, bank.mHz, kFlierBankRate / 6, kFlierBankRequests))
            files.push_back(std::move(file));
    }
    files.push_back(figureFile(flavour, cFlierShotFiles::kBodyModel, bodyFigure()));
    for (u32 i = 0; i < kFlierBodyPieceNum; ++i) {
        char name[64];
        std::snprintf(name, sizeof(name), cFlierShotFiles::kBodyLayoutPattern, i);
        files.push_back({nativeDataPath(name, rHavokLinkCollisionLayout::kForm.mpExtension),
                         boxLinkLayout({90, 60, 110})});
    }
    for (u32 id : flierEffectIds()) {
        DataFile file = effectArchiveFile(id);
        if (!file.mPath.empty())
            files.push_back(std::move(file));
    }
    return files;
}
