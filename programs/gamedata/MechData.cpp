#include "MechData.h"

#include "MotionBuilder.h"
#include "RigantFiles.h"
#include "WeaponData.h"
#include "ZeMath.h"
#include "rHavokConstraintLayout.h"
#include "rHit.h"
#include "rMotion.h"
#include "rObjAdj.h"
#include "rSoundWed.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace {

// The mech's colours (0xRRGGBB): olive plates over a dark frame, a glazed cockpit and an amber lamp.
constexpr u32 kPlate = 0x6B7042, kFrame = 0x3A3D32, kGlass = 0x8FB8C8, kLamp = 0xE8A030, kGun = 0x2A2A2A;

// The mech vulcan on the light mech's arms: its own sets, and those of its bullets (shell group 3).
constexpr const char* kVulcanModel = "model\\wp\\wp41\\wp41";
constexpr const char* kVulcanCollision = "collision\\wp\\wp41\\wp41";
constexpr const char* kVulcanBank = "WP\\WP_4100\\WP_4100";
constexpr u32 kVulcanEffects[] = {0x02000005, 0x02000006, 0x0200006F, 0x05000159, 0x0B000004,
                                  0x0300001A, 0x040000C4, 0x040000C5, 0x040000C6, 0x040000C7,
                                  0x040000F3, 0x03000045, 0x04000152, 0x04000153};

constexpr u32 kMechBankRate = 48000;
constexpr u16 kMechBankRequests = 128;  // the banks' sounds reach past 80

/// Where the mech's joints stand (facing +z): the hips (0), the right leg on 1-5 (foot 5) and the left on
/// 6-10 (foot 10), the waist and body up to the top (11-14), the arms from the shoulders 29 and 33 by the
/// elbows 30 and 34 to the hands 37 and 38 that hold the arm weapons, the shoulder mounts 35 and 36, the
/// engine at the back (55) and the cockpit in the chest (62). Every other number hangs at the body.
struct MechJoint {
    u8 mNumber, mParent;
    ZeVector3 mPos;
};
constexpr MechJoint kPlaced[] = {
    {0, 0xFF, {0, 190, 0}},     {1, 0, {-55, 185, 0}},     {2, 1, {-60, 130, 0}},
    {3, 2, {-60, 80, 15}},      {4, 3, {-60, 35, 0}},      {5, 4, {-60, 0, 10}},
    {6, 0, {55, 185, 0}},       {7, 6, {60, 130, 0}},      {8, 7, {60, 80, 15}},
    {9, 8, {60, 35, 0}},        {10, 9, {60, 0, 10}},      {11, 0, {0, 215, 0}},
    {12, 11, {0, 260, 0}},      {13, 12, {0, 300, 0}},     {14, 13, {0, 335, 0}},
    {29, 12, {-110, 290, 10}},  {30, 29, {-125, 240, 40}}, {33, 12, {110, 290, 10}},
    {34, 33, {125, 240, 40}},   {35, 13, {-80, 335, -10}}, {36, 13, {80, 335, -10}},
    {37, 30, {-125, 225, 110}}, {38, 34, {125, 225, 110}}, {55, 12, {0, 270, -70}},
    {62, 12, {0, 225, 20}}};

std::vector<figure_file::FigureJoint> mechSkeleton() {
    std::vector<figure_file::FigureJoint> joints(kLightMechLastJoint + 1);
    for (u8 j = 0; j <= kLightMechLastJoint; ++j)
        joints[j] = {12, {0, 260, 0}};
    joints[12].mParent = 11;
    for (const MechJoint& placed : kPlaced)
        joints[placed.mNumber] = {placed.mParent, placed.mPos};
    return joints;
}

/// The mech: a plated body round its glazed cockpit, the engine pack on its back, two legs on broad feet
/// and two arms ending in gun hands, a gun pod on each shoulder.
figure_file::FigureDesc mechFigure() {
    figure_file::FigureDesc d;
    d.mJoints = mechSkeleton();
    const auto box = [&](u8 joint, const ZeVector3& centre, const ZeVector3& half, u32 colour) {
        d.mBoxes.push_back({joint, centre, half, colour});
    };
    box(0, {0, 195, 0}, {60, 20, 40}, kFrame);
    box(12, {0, 275, 5}, {80, 60, 60}, kPlate);
    box(12, {0, 255, 66}, {40, 25, 2}, kGlass);
    box(13, {0, 340, 0}, {60, 10, 45}, kPlate);
    box(55, {0, 270, -80}, {45, 40, 20}, kFrame);
    box(13, {0, 352, 30}, {5, 4, 5}, kLamp);
    for (const f32 side : {-1.0f, 1.0f}) {
        const bool right = side < 0.0f;
        const u8 thigh = right ? 2 : 7, shin = right ? 4 : 9, foot = right ? 5 : 10;
        box(thigh, {60 * side, 135, 5}, {18, 45, 20}, kFrame);
        box(shin, {60 * side, 55, 5}, {20, 35, 22}, kPlate);
        box(foot, {60 * side, 8, 20}, {26, 8, 40}, kFrame);
        const u8 shoulder = right ? 29 : 33, elbow = right ? 30 : 34, hand = right ? 37 : 38;
        const u8 mount = right ? 35 : 36;
        box(shoulder, {115 * side, 280, 10}, {25, 25, 30}, kPlate);
        box(elbow, {125 * side, 232, 70}, {14, 14, 40}, kFrame);
        box(hand, {125 * side, 225, 130}, {10, 10, 25}, kGun);
        box(mount, {80 * side, 352, -10}, {15, 12, 30}, kGun);
    }
    return d;
}

/// A clip of the mech: its length, whether it loops, and its root travel per frame (in the mech's own
/// frame); the legs stride while it travels and sway a little while it stands.
struct MechClip {
    u32 mFrameNum;
    bool mIsLoop;
    ZeVector3 mStep;
};

/// The clip of motion `motion`: the walks (16-19: forward, back, right, left) and runs (20-23), each motion
/// that boarding, kneeling and alighting play once, and the stand for every other.
MechClip mechClipOf(u32 motion) {
    const auto travel = [](u32 direction, f32 step) {
        const ZeVector3 kDirections[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
        return kDirections[direction] * step;
    };
    if (motion >= 16 && motion <= 19)
        return {40, true, travel(motion - 16, kLightMechWalkStep)};
    if (motion >= 20 && motion <= 23)
        return {30, true, travel(motion - 20, kLightMechRunStep)};
    if (motion >= 96)
        return {30, false, {}};
    return {60, true, {}};
}

ZeQuaternion aboutX(f32 degrees) {
    const f32 h = degrees * kZeDegree * 0.5f;
    return ZeQuaternion(std::sin(h), 0.0f, 0.0f, std::cos(h));
}

motion_file::EntryDesc mechEntry(const MechClip& clip) {
    motion_file::EntryDesc entry;
    entry.mFrameNum = clip.mFrameNum;
    entry.mLoopFrame = clip.mIsLoop ? 0 : -1;
    entry.mBaseTrans = {0.0f, 0.0f, 0.0f};
    // Any action may cut every clip short.
    entry.mSequence[0].mEntries = {{0xF0000000, clip.mFrameNum}};
    const bool moves = clip.mStep != ZeVector3();
    const f32 swing = moves ? 25.0f : 2.0f;
    for (const u8 joint : {u8(1), u8(6)}) {
        motion_file::TrackDesc track;
        track.mKind = rMotion::KindRotationFrames;
        track.mUsage = rMotion::UsageRotation;
        track.mJointNo = joint;
        const f32 sign = joint == 1 ? 1.0f : -1.0f;
        for (u32 f = 0; f <= clip.mFrameNum; ++f) {
            const f32 t = f32(f % clip.mFrameNum) / f32(clip.mFrameNum);
            const ZeQuaternion q = aboutX(sign * swing * std::sin(t * 2.0f * kZePi));
            if (f < clip.mFrameNum)
                track.mKeys += motion_file::samples({ZeVector3(q.x, q.y, q.z)});
            else
                track.mEnd = {q.x, q.y, q.z, q.w};
        }
        entry.mTracks.push_back(track);
    }
    if (moves) {
        motion_file::TrackDesc travel;
        travel.mKind = rMotion::KindVectorFrames;
        travel.mUsage = rMotion::UsageRootTranslation;
        std::vector<ZeVector3> steps;
        for (u32 f = 0; f < clip.mFrameNum; ++f)
            steps.push_back(clip.mStep * f32(f));
        travel.mKeys = motion_file::samples(steps);
        const ZeVector3 end = clip.mStep * f32(clip.mFrameNum);
        travel.mEnd = {end.x, end.y, end.z, 0.0f};
        entry.mBaseTrans = {end.x, end.y, end.z};
        entry.mTracks.push_back(travel);
    }
    return entry;
}

std::vector<u8> mechMotionList() {
    return motionListFile(kLightMechClipNum, [](u32 motion) { return mechEntry(mechClipOf(motion)); });
}

/// The hit capsules by the node kinds the mech's code reads: 0 the hips, 1, 2 and 4 the right leg and 5, 6
/// and 7 the left (thigh, shin, foot), 3 the waist's armour, 8-12 the arms, 13 the core in the engine pack,
/// 14 and 15 the shoulders' armour, 16 the body, 17 and 18 the gun pods, 19 the cockpit.
std::vector<u8> mechHitData() {
    return capsuleTree<rHit>({{0, 0, 60},   {1, 3, 25},   {3, 5, 25},   {0, 11, 55},  {5, 5, 30},
                              {6, 8, 25},   {8, 10, 25},  {10, 10, 30}, {29, 30, 20}, {30, 37, 15},
                              {33, 34, 20}, {34, 38, 15}, {12, 13, 40}, {55, 55, 45}, {29, 29, 30},
                              {33, 33, 30}, {12, 13, 80}, {35, 35, 20}, {36, 36, 20}, {62, 62, 40}});
}

/// The push-apart capsules: 0 the body, 1 and 2 the legs.
std::vector<u8> mechPushApart() { return capsuleTree<rObjAdj>({{0, 14, 100}, {1, 5, 35}, {6, 10, 35}}); }

/// The wreck's ragdoll: the hips, the body and each leg's thigh and shin as boxes, each held by a ball
/// socket to the one above it.
std::vector<u8> mechRagdoll() {
    using Info = rHavokConstraintLayout::LayoutInfo;
    struct Body {
        s8 mJoint, mParent;
        ZeVector3 mSize;
    };
    constexpr Body kBodies[] = {{0, -1, {60, 20, 40}}, {12, 0, {80, 60, 60}}, {2, 0, {18, 45, 20}},
                                {4, 2, {20, 35, 22}},  {7, 0, {18, 45, 20}},  {9, 7, {20, 35, 22}}};
    cLayoutResourceXml<rHavokConstraintLayout> layout;
    layout.resizeInfo(u32(std::size(kBodies)));
    for (u32 i = 0; i < std::size(kBodies); ++i) {
        Info entry;
        entry.mShape = rHavokConstraintLayout::ShapeBox;
        entry.mReference = kBodies[i].mJoint;
        entry.mSize = kBodies[i].mSize;
        entry.mMass = 200;
        entry.mLinearDamping = 0.1f;
        entry.mAngularDamping = 0.3f;
        entry.mFriction = 0.8f;
        std::fill(std::begin(entry.mReferenceList), std::end(entry.mReferenceList), s8(-1));
        entry.mReferenceList[0] = kBodies[i].mJoint;
        entry.mParentList[0] = kBodies[i].mParent;
        if (kBodies[i].mParent >= 0) {
            entry.mConstraint = rHavokConstraintLayout::ConstraintBallSocket;
            entry.mParent = s8(i == 3 ? 2 : i == 5 ? 4 : 0);
        }
        layout.setInfo(&entry, i);
    }
    return savedBytes(layout, true);
}

/// The engine's envelope: each layer's volume rising with the engine level (0-1000) and its pitch a few
/// semitones higher, behind the file's four-byte header.
std::vector<u8> engineEnvelope() {
    std::vector<u8> bytes(4 + rSoundWed::kDataSize, 0);
    for (u32 layer = 0; layer < rSoundWed::kLayerNum; ++layer) {
        rSoundWed::Layer l{};
        for (u32 k = 0; k < 4; ++k) {
            l.mX[k] = s32(k * 333);
            l.mVol[k] = layer == 0 ? s32(40 + k * 20) : 0;
            l.mSemitone[k] = k;
        }
        std::memcpy(bytes.data() + 4 + layer * sizeof(l), &l, sizeof(l));
    }
    return bytes;
}

/// The engine's control curve: the level straight through, behind the file's four-byte header.
std::vector<u8> engineCurve() {
    std::vector<u8> bytes(4 + rSoundRrd::kDataSize, 0);
    for (u32 k = 0; k < rSoundRrd::kPointNum; ++k) {
        const rSoundRrd::Point point = {s16(k * 1023 / (rSoundRrd::kPointNum - 1)),
                                        s16(k * 1023 / (rSoundRrd::kPointNum - 1))};
        std::memcpy(bytes.data() + 4 + k * sizeof(point), &point, sizeof(point));
    }
    return bytes;
}

/// The vulcan: three guns in one figure, each a set of parts with its own joints, of which the weapon
/// shows the one of how it is held: parts 0-2 with the grip 0, the barrel 1 and the muzzle 2 in one mech
/// hand, parts 3-5 with joints 3-5 in the other, parts 6-8 with joints 6-8 for a soldier; joints 9-12 are
/// the casings' ports. Each barrel runs along +z from its grip.
figure_file::FigureDesc vulcanFigure() {
    figure_file::FigureDesc d;
    for (u8 set = 0; set < 3; ++set) {
        const u8 grip = u8(set * 3);
        d.mJoints.push_back({0xFF, {0, 0, 0}});
        d.mJoints.push_back({grip, {0, 0, 20}});
        d.mJoints.push_back({u8(grip + 1), {0, 0, 70}});
        d.mBoxes.push_back({grip, {0, 0, 10}, {9, 9, 14}, kGun, u16(grip)});
        d.mBoxes.push_back({u8(grip + 1), {0, 0, 45}, {5, 5, 25}, kFrame, u16(grip + 1)});
        d.mBoxes.push_back({u8(grip + 2), {0, 0, 70}, {6, 6, 2}, kGun, u16(grip + 2)});
    }
    for (u8 port = 0; port < 4; ++port)
        d.mJoints.push_back({0, {10, 0, 10}});
    return d;
}

}  // namespace

std::vector<u32> lightMechEffectIds() {
    std::vector<u32> ids(std::begin(cRigantFiles::kRg05Effects), std::end(cRigantFiles::kRg05Effects));
    ids.insert(ids.end(), std::begin(cRigantFiles::kCommonEffects), std::end(cRigantFiles::kCommonEffects));
    ids.insert(ids.end(), std::begin(kVulcanEffects), std::end(kVulcanEffects));
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

std::vector<DataFile> lightMechFiles(DataFlavour flavour) {
    std::vector<DataFile> files;
    files.push_back(figureFile(flavour, cRigantFiles::kRg05Model, mechFigure()));
    files.push_back({nativeDataPath(cRigantFiles::kRg05Motion, "lmt"), mechMotionList()});
    files.push_back({nativeDataPath(cRigantFiles::kRg05Collision, "oba"), mechPushApart()});
    files.push_back({nativeDataPath(cRigantFiles::kRg05Collision, "hit"), mechHitData()});
    files.push_back({nativeDataPath(cRigantFiles::kRg05Constraint, rHavokConstraintLayout::kForm.mpExtension),
                     mechRagdoll()});
    const struct {
        const char* mpName;
        f32 mHz;
    } banks[] = {{cRigantFiles::kRg04Bank, 110.0f},
                 {cRigantFiles::kCommonBank, 180.0f},
                 {cRigantFiles::kRg04EngineBank, 60.0f}};
    for (const auto& bank : banks) {
        for (DataFile& file : toneBankFiles(bank.mpName, bank.mHz, kMechBankRate / 6, kMechBankRequests))
            files.push_back(std::move(file));
    }
    files.push_back(figureFile(flavour, kVulcanModel, vulcanFigure()));
    files.push_back({nativeDataPath(kVulcanCollision, "hit"), capsuleTree<rHit>({{0, 2, 12}, {3, 5, 12}})});
    for (DataFile& file : toneBankFiles(kVulcanBank, 240.0f, kMechBankRate / 16))
        files.push_back(std::move(file));
    const std::string rave = std::string("SoundN\\rave\\") + cRigantFiles::kRg04Engine;
    files.push_back({nativeDataPath(rave, "wed"), engineEnvelope()});
    files.push_back({nativeDataPath(rave, "rrd"), engineCurve()});
    // The soldier's weapons make the archives the vulcan's bullets share with the machine gun's.
    const std::vector<u32> made = weaponEffectIds();
    for (u32 id : lightMechEffectIds()) {
        if (std::binary_search(made.begin(), made.end(), id))
            continue;
        DataFile file = effectArchiveFile(id);
        if (!file.mPath.empty())
            files.push_back(std::move(file));
    }
    return files;
}
