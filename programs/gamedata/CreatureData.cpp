#include "CreatureData.h"

#include "GharlFiles.h"
#include "MotionBuilder.h"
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

/// The creature's skeleton, four-legged no more than a beetle: the root over the hips, the right legs on
/// joints 2-4 (foot 4), the left on 5-8 (foot 8), the spine, neck and head (11, where its shots start),
/// the chest, the right arm on 34-37 and the left on 38-41 ending in claws, the tail (43) and the first
/// four points of each feeler (44-47, 52-55); facing +z, centimetres.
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
        {46, 45, {-40, 240, 230}},  {47, 46, {-50, 250, 265}}, {52, 11, {20, 205, 175}},
        {53, 52, {30, 225, 200}},   {54, 53, {40, 240, 230}},  {55, 54, {50, 250, 265}},
    };
    static_assert(std::size(kPlaced) == std::size(kClawedJointNumbers), "one joint per number");
    std::vector<figure_file::FigureJoint> joints;
    for (const Placed& p : kPlaced)
        joints.push_back({p.mParent == 0xFF ? u8(0xFF) : clawedIndex(p.mParent), p.mPos, p.mNumber});
    return joints;
}

/// The creature: a wide shell and belly, a head with two eyes, thick legs, long arms with bone claws, a
/// tail and thin feelers.
figure_file::FigureDesc clawedFigure() {
    figure_file::FigureDesc d;
    d.mJoints = clawedSkeleton();
    const auto box = [&](u8 number, const ZeVector3& centre, const ZeVector3& half, u32 colour) {
        d.mBoxes.push_back({clawedIndex(number), centre, half, colour});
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
        for (u8 k = 0; k < 4; ++k) {
            const ZeVector3 at = d.mJoints[clawedIndex(u8(feeler + k))].mPos;
            box(u8(feeler + k), at, {2, 2, 10}, kBelly);
        }
    }
    return d;
}

/// A joint's turn in degrees about x, then about z.
struct ClawedTurn {
    u8 mNumber;
    f32 mX, mZ;
};

ZeQuaternion clawedQuat(f32 x, f32 z) {
    const f32 hx = x * kZeDegree * 0.5f, hz = z * kZeDegree * 0.5f;
    ZeQuaternion q = ZeQuaternion(std::sin(hx), 0.0f, 0.0f, std::cos(hx)) *
                     ZeQuaternion(0.0f, 0.0f, std::sin(hz), std::cos(hz));
    if (q.w < 0.0f)
        q = ZeQuaternion(-q.x, -q.y, -q.z, -q.w);  // the frame encoding rebuilds a positive w
    return q;
}

/// A clip of the creature: its length, looping, root travel per frame, whether any action may cut it
/// short, the joints it turns and their turns at t in [0, 1), and how far the root sinks at t.
struct ClawedClip {
    u32 mFrameNum;
    bool mIsLoop;
    f32 mStep;
    bool mIsFree;
    std::vector<ClawedTurn> (*mpPose)(f32 t);
    f32 (*mpSink)(f32 t);
};

f32 clawedWave(f32 t) { return std::sin(t * 2.0f * kZePi); }

std::vector<ClawedTurn> clawedBreathe(f32 t) {
    const f32 w = clawedWave(t);
    return {{9, 2 * w, 0}, {11, -2 * w, 0}, {35, 4 * w, 0}, {39, 4 * w, 0}};
}

std::vector<ClawedTurn> clawedStride(f32 t) {
    const f32 w = clawedWave(t) * 22.0f;
    return {{2, -w, 0},        {5, w, 0},         {3, w * 0.4f, 0},
            {7, -w * 0.4f, 0}, {35, w * 0.3f, 0}, {39, -w * 0.3f, 0}};
}

std::vector<ClawedTurn> clawedSwing(f32 t) {
    // Raised over the first half, struck down and forward over the second.
    const f32 lift = t < 0.5f ? t * 2.0f : 2.0f - t * 2.0f;
    return {{35, -70 * lift, 0},
            {36, -40 * lift, 0},
            {39, -70 * lift, 0},
            {40, -40 * lift, 0},
            {9, -8 * lift, 0}};
}

std::vector<ClawedTurn> clawedFlinch(f32 t) {
    const f32 k = std::sin(t * kZePi);
    return {{9, 12 * k, 0}, {11, 15 * k, 0}, {35, 20 * k, 0}, {39, 20 * k, 0}};
}

std::vector<ClawedTurn> clawedCollapse(f32 t) {
    const f32 k = std::min(t * 1.5f, 1.0f);
    return {{2, -40 * k, -20 * k},
            {5, -40 * k, 20 * k},
            {35, 30 * k, -30 * k},
            {39, 30 * k, 30 * k},
            {11, 25 * k, 0}};
}

f32 clawedNoSink(f32) { return 0.0f; }
f32 clawedSinkDown(f32 t) { return 90.0f * std::min(t * 1.5f, 1.0f); }

const ClawedClip kClawedStand = {60, true, 0.0f, true, clawedBreathe, clawedNoSink};
const ClawedClip kClawedSlow = {40, true, kClawedSlowStep, true, clawedStride, clawedNoSink};
const ClawedClip kClawedWalk = {30, true, kClawedWalkStep, true, clawedStride, clawedNoSink};
const ClawedClip kClawedAttack = {40, false, 0.0f, false, clawedSwing, clawedNoSink};
const ClawedClip kClawedHurt = {20, false, 0.0f, false, clawedFlinch, clawedNoSink};
const ClawedClip kClawedDown = {60, false, 0.0f, false, clawedCollapse, clawedSinkDown};
const ClawedClip kClawedStill = {30, false, 0.0f, false, clawedBreathe, clawedNoSink};

/// The clip of each motion number the creature plays by its own name: the stand, the two walks, the claw
/// swings and slams, the flinches and knock-backs, and the downs and deaths; every other number stands.
const ClawedClip& clawedClipOf(u32 motion) {
    static const std::map<u32, const ClawedClip*> kRoles = {
        {0, &kClawedStand},   {1, &kClawedSlow},    {8, &kClawedWalk},    {50, &kClawedAttack},
        {51, &kClawedAttack}, {52, &kClawedAttack}, {53, &kClawedAttack}, {54, &kClawedAttack},
        {55, &kClawedAttack}, {87, &kClawedAttack}, {88, &kClawedAttack}, {89, &kClawedAttack},
        {90, &kClawedAttack}, {12, &kClawedHurt},   {14, &kClawedHurt},   {16, &kClawedHurt},
        {73, &kClawedHurt},   {104, &kClawedDown},  {108, &kClawedDown},  {109, &kClawedDown},
        {128, &kClawedDown},  {129, &kClawedDown},  {130, &kClawedDown},  {131, &kClawedDown},
        {144, &kClawedDown}};
    const auto found = kRoles.find(motion);
    return found == kRoles.end() ? kClawedStill : *found->second;
}

constexpr u32 kClawedAnyActionCancels = 0xF0000000;

/// One clip sampled frame by frame: a rotation track per joint it turns, the root joint's height when it
/// sinks, and the root's travel when it walks.
motion_file::EntryDesc clawedEntry(const ClawedClip& clip) {
    motion_file::EntryDesc entry;
    entry.mFrameNum = clip.mFrameNum;
    entry.mLoopFrame = clip.mIsLoop ? 0 : -1;
    if (clip.mIsFree)
        entry.mSequence[0].mEntries = {{kClawedAnyActionCancels, clip.mFrameNum}};
    entry.mBaseTrans = {0.0f, 0.0f, clip.mStep * f32(clip.mFrameNum)};
    const auto timeOf = [&](u32 f) {
        return clip.mIsLoop ? f32(f % clip.mFrameNum) / f32(clip.mFrameNum)
                            : f32(std::min(f, clip.mFrameNum - 1)) / f32(std::max(clip.mFrameNum - 1, 1u));
    };
    const std::vector<ClawedTurn> shape = clip.mpPose(0.0f);
    for (size_t j = 0; j < shape.size(); ++j) {
        motion_file::TrackDesc track;
        track.mKind = rMotion::KindRotationFrames;
        track.mUsage = rMotion::UsageRotation;
        track.mJointNo = shape[j].mNumber;
        for (u32 f = 0; f <= clip.mFrameNum; ++f) {
            const ClawedTurn turn = clip.mpPose(timeOf(f))[j];
            const ZeQuaternion q = clawedQuat(turn.mX, turn.mZ);
            if (f < clip.mFrameNum)
                track.mKeys += motion_file::samples({ZeVector3(q.x, q.y, q.z)});
            else
                track.mEnd = {q.x, q.y, q.z, q.w};
        }
        entry.mTracks.push_back(track);
    }
    if (clip.mpSink != clawedNoSink) {
        motion_file::TrackDesc root;
        root.mKind = rMotion::KindVectorFrames;
        root.mUsage = rMotion::UsageTranslation;
        root.mJointNo = 0;
        std::vector<ZeVector3> heights;
        for (u32 f = 0; f < clip.mFrameNum; ++f)
            heights.push_back({0.0f, 150.0f - clip.mpSink(timeOf(f)), 0.0f});
        root.mKeys = motion_file::samples(heights);
        root.mEnd = {0.0f, 150.0f - clip.mpSink(timeOf(clip.mFrameNum)), 0.0f, 0.0f};
        entry.mTracks.push_back(root);
    }
    if (clip.mStep != 0.0f)
        entry.mTracks.push_back(motion_file::rootTravelTrack(clip.mStep, clip.mFrameNum, entry.mLoopFrame));
    return entry;
}

std::vector<u8> clawedMotionList() {
    std::vector<motion_file::EntryDesc> clips(kClawedClipNum);
    for (u32 motion = 0; motion < kClawedClipNum; ++motion)
        clips[motion] = clawedEntry(clawedClipOf(motion));
    const std::string list = motion_file::buildLmt(clips);
    return std::vector<u8>(list.begin(), list.end());
}

/// The damage capsules by the node numbers the creature's code reads: 0 the core, 8-11 the left arm, 12-15
/// the right arm, 16 and 17 the feelers; the head, tail, legs and chest between.
std::vector<u8> clawedHitData() {
    return capsuleTree<rHit>({{{0, 12, 110}},
                              {{10, 11, 60}},
                              {{1, 43, 60}},
                              {{2, 3, 35}},
                              {{3, 4, 30}},
                              {{5, 7, 35}},
                              {{7, 8, 30}},
                              {{9, 12, 90}},
                              {{38, 39, 35}},
                              {{39, 40, 35}},
                              {{40, 41, 40}},
                              {{38, 41, 30}},
                              {{34, 35, 35}},
                              {{35, 36, 35}},
                              {{36, 37, 40}},
                              {{34, 37, 30}},
                              {{44, 47, 10}},
                              {{52, 55, 10}}});
}

/// A broken arm: its four joints at the creature arm's bind places (`first` the shoulder's number), the
/// upper arm, forearm and claw as boxes.
figure_file::FigureDesc brokenArmFigure(u8 first) {
    const std::vector<figure_file::FigureJoint> creature = clawedSkeleton();
    figure_file::FigureDesc d;
    for (u8 k = 0; k < 4; ++k)
        d.mJoints.push_back({k == 0 ? u8(0xFF) : u8(k - 1), creature[clawedIndex(u8(first + k))].mPos});
    const f32 side = first == 34 ? -1.0f : 1.0f;
    d.mBoxes = {{1, {130 * side, 150, 150}, {14, 22, 40}, kShell},
                {2, {140 * side, 110, 230}, {12, 20, 40}, kShell},
                {3, {140 * side, 80, 285}, {6, 18, 20}, kClaw}};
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
        entry.mSize = {14, 20, 30};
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
    for (u8 i = 0; i < cGharlFiles::kShardPieceNum; ++i) {
        const ZeVector3 at((f32(i % 3) - 1.0f) * 40.0f, 20.0f, i < 3 ? 20.0f : -20.0f);
        d.mJoints.push_back({0xFF, at});
        d.mBoxes.push_back({i, at, {18, 18, 18}, 0xBFE4F2});
    }
    return d;
}

/// A shard's body: one box.
std::vector<u8> shardLayout() {
    cLayoutResourceXml<rHavokLinkCollisionLayout> layout;
    layout.resizeInfo(1);
    rHavokLinkCollisionLayout::LayoutInfo entry;
    entry.mShape = rHavokLinkCollisionLayout::ShapeBox;
    entry.mSize = {18, 18, 18};
    layout.setInfo(&entry, 0);
    return savedBytes(layout, true);
}

}  // namespace

std::vector<u32> clawedCreatureEffectIds() {
    std::vector<u32> ids(std::begin(cGharlFiles::kGh00Effects), std::end(cGharlFiles::kGh00Effects));
    ids.insert(ids.end(), std::begin(cGharlFiles::kCommonEffects), std::end(cGharlFiles::kCommonEffects));
    for (const auto& arm : cGharlFiles::kArmEffects)
        ids.insert(ids.end(), std::begin(arm), std::end(arm));
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

std::vector<DataFile> clawedCreatureFiles() {
    std::vector<DataFile> files;
    files.push_back(figureFile(cGharlFiles::kGh00Model, clawedFigure()));
    files.push_back({nativeDataPath(cGharlFiles::kGh00Motion, "lmt"), clawedMotionList()});
    files.push_back(
        {nativeDataPath(cGharlFiles::kGh00Collision, "oba"), capsuleTree<rObjAdj>({{{0, 11, 120}}})});
    files.push_back({nativeDataPath(cGharlFiles::kGh00Collision, "hit"), clawedHitData()});
    const struct {
        const char* mpName;
        f32 mHz;
    } banks[] = {{cGharlFiles::kGh00Bank, 140.0f}, {cGharlFiles::kCommonBank, 90.0f}};
    for (const auto& bank : banks) {
        for (DataFile& file : toneBankFiles(bank.mpName, bank.mHz, kClawedBankRate / 6, kClawedBankRequests))
            files.push_back(std::move(file));
    }
    files.push_back(figureFile(cGharlFiles::kArmModels[0], brokenArmFigure(34)));
    files.push_back(figureFile(cGharlFiles::kArmModels[1], brokenArmFigure(38)));
    files.push_back({nativeDataPath(cGharlFiles::kArmLayout, rHavokConstraintLayout::kForm.mpExtension),
                     brokenArmRagdoll()});
    for (const char* model : cGharlFiles::kShardModels)
        files.push_back(figureFile(model, shardFigure()));
    for (u32 i = 0; i < cGharlFiles::kShardPieceNum; ++i) {
        char name[64];
        std::snprintf(name, sizeof(name), cGharlFiles::kShardLayoutPattern, i);
        files.push_back({nativeDataPath(name, rHavokLinkCollisionLayout::kForm.mpExtension), shardLayout()});
    }
    for (u32 id : clawedCreatureEffectIds()) {
        DataFile file = effectArchiveFile(id);
        if (!file.mPath.empty())
            files.push_back(std::move(file));
    }
    return files;
}
