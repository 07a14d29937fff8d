/*
 * Generates the data files of the player's soldier and the enemy soldier from numbers in code:
 * models, motions, cloth, collision, ragdoll, effects and tone banks. One skeleton underlies it
 * all: humanSkeleton places the joints, soldierFigure hangs boxes on them, humanRagdoll measures
 * its pivots from them, and the hit capsules and the cloth name the same joints. Moving a joint
 * therefore means checking the boxes and ragdoll sizes too, as those are written out by hand. The
 * public functions return lists of files for the caller to store; the player's sounds come from
 * soldierSoundFiles, apart from soldierFiles, while enemySoldierFiles includes its own.
 */
#include "CharacterData.h"

#include "GameFiles.h"
#include "HumanFiles.h"
#include "HumanMotions.h"
#include "ObjectFiles.h"
#include "rClothXml.h"
#include "rHavokConstraintLayout.h"
#include "rHit.h"
#include "rObjAdj.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// Frame counts of the banks are fractions of this rate: 48000 / 12 = 4000 frames is a twelfth of a
// second, 48000 / 8 = 6000 an eighth.
constexpr u32 kBankRate = 48000;

struct SoldierBank {
    const char* mpName;  // below "SoundN\se"
    f32 mHz;
    u32 mFrames;
};

constexpr SoldierBank kSoldierBanks[] = {
    {cHumanFiles::kHm00FootBank, 180.0f, kBankRate / 12},
    {cHumanFiles::kHm00Bank, 660.0f, kBankRate / 8},
    {cHumanFiles::kCommonBank, 440.0f, kBankRate / 8},
};

// Copies by range, not up to a terminator, so zero bytes inside a motion bank survive.
std::vector<u8> asBytes(const std::string& text) { return std::vector<u8>(text.begin(), text.end()); }

// The soldier's colours (0xRRGGBB): olive fatigues, dark boots and gloves, skin, a red scarf.
constexpr u32 kFatigue = 0x5A6B34, kFatigueDark = 0x434F27, kBoot = 0x2B2B2E, kSkin = 0xD6A27C,
              kScarf = 0xB02A22;

/// The skeleton of every human figure: joint n at index n, in centimetres, facing +z.
std::vector<figure_file::FigureJoint> humanSkeleton() {
    // Positions are absolute, not offsets from the parent: the right thigh is at y 90 and its shin
    // at y 48. The spare joints have to be set last because they copy the position of a hand, odd
    // numbers the right one and even numbers the left.
    std::vector<figure_file::FigureJoint> joints(kHumanJointNum);
    const auto set = [&](u8 joint, u8 parent, const ZeVector3& pos) { joints[joint] = {parent, pos}; };
    set(kHumanHips, 0xFF, {0, 95, 0});
    // Facing +z with y up, the right side is at negative x, so side -1 is the right one.
    for (const f32 side : {-1.0f, 1.0f}) {
        // Relies on thigh, shin and foot having consecutive joint numbers.
        const u8 thigh = side < 0.0f ? kHumanRightThigh : kHumanLeftThigh;
        set(thigh, kHumanHips, {10 * side, 90, 0});
        set(thigh + 1, thigh, {10 * side, 48, 0});
        set(thigh + 2, thigh + 1, {10 * side, 7, 0});
        // Collar, upper arm and forearm are also consecutive; the hand has a number of its own, so
        // it is looked up by side.
        const u8 collar = side < 0.0f ? kHumanRightCollar : kHumanLeftCollar;
        set(collar, kHumanChest, {12 * side, 143, 0});
        set(collar + 1, collar, {23 * side, 143, 0});
        set(collar + 2, collar + 1, {23 * side, 116, 0});
        set(side < 0.0f ? kHumanRightHand : kHumanLeftHand, collar + 2, {23 * side, 91, 0});
    }
    set(kHumanSpine, kHumanHips, {0, 105, 0});
    set(kHumanChest, kHumanSpine, {0, 125, 0});
    set(kHumanHead, kHumanChest, {0, 150, 0});
    set(kHumanEye, kHumanHead, {0, 163, 9});
    set(kHumanBackHolder, kHumanChest, {0, 135, -14});
    set(kHumanHipHolder, kHumanHips, {18, 95, -4});
    set(kHumanTail, kHumanHead, {0, 156, -10});
    set(kHumanTailEnd, kHumanTail, {0, 136, -13});
    // The numbers the code never asks for sit on the hands and the head, where they move with them.
    for (u8 spare : {17, 18, 21, 22, 23, 24, 25, 26, 27})
        set(spare, spare % 2 ? kHumanRightHand : kHumanLeftHand,
            joints[spare % 2 ? kHumanRightHand : kHumanLeftHand].mPos);
    return joints;
}

// The player's soldier in olive fatigues with a red scarf; the enemy soldier in grey armour with a red
// visor and a yellow tail.
constexpr SoldierColours kPlayerColours = {kFatigue, kFatigueDark, kBoot, kSkin, kScarf};
// The colours are matched by position, so they must keep the order of the player's: uniform, dark
// uniform, boots, face, accent.
constexpr SoldierColours kEnemyColours = {0x4C5058, 0x34373D, 0x1E1E22, 0xA02828, 0xD8B030};

}  // namespace

// Builds the same body for either soldier; only the colours differ. Box centres are in the
// skeleton's absolute coordinates and sizes are half extents, so the hips box at y 96 with half
// height 8 spans 88 to 104. The joint given with a box is the one that carries it when the figure
// moves.
figure_file::FigureDesc soldierFigure(const SoldierColours& c) {
    figure_file::FigureDesc d;
    d.mJoints = humanSkeleton();
    const auto box = [&](u8 joint, const ZeVector3& centre, const ZeVector3& half, u32 colour) {
        d.mBoxes.push_back({joint, centre, half, colour});
    };
    box(kHumanHips, {0, 96, 0}, {15, 8, 10}, c.mUniformDark);
    box(kHumanSpine, {0, 115, 0}, {15, 10, 10}, c.mUniform);
    // Spans y 125 to 149: it starts at the chest joint, where the spine box ends, and stops just
    // under the head joint at 150.
    box(kHumanChest, {0, 137, 0}, {19, 12, 11}, c.mUniform);
    box(kHumanHead, {0, 161, 1}, {9, 11, 10}, c.mFace);
    box(kHumanHead, {0, 170, 0}, {10, 3, 11}, c.mUniformDark);          // cap
    // Spans z -19 to -11, so its front touches the back of the chest box.
    box(kHumanBackHolder, {0, 133, -15}, {11, 13, 4}, c.mUniformDark);  // pack
    // Hangs from the tail joint at y 156 down to the tail end joint at 136, where the next box
    // takes over down to 126. These are the two joints scarfCloth swings.
    box(kHumanTail, {0, 146, -11}, {4, 10, 1.5f}, c.mAccent);
    box(kHumanTailEnd, {0, 131, -13}, {4, 5, 1.5f}, c.mAccent);
    for (const f32 side : {-1.0f, 1.0f}) {
        const bool right = side < 0.0f;
        const u8 thigh = right ? kHumanRightThigh : kHumanLeftThigh;
        box(thigh, {10 * side, 69, 0}, {6.5f, 20, 7}, c.mUniformDark);
        box(thigh + 1, {10 * side, 28, 0}, {5.5f, 20, 6}, c.mUniformDark);
        // Spans y 0 to 8, which puts the sole on the ground, and z -7 to 15, so the toes point
        // forward.
        box(thigh + 2, {10 * side, 4, 4}, {6, 4, 11}, c.mBoot);
        const u8 arm = right ? kHumanRightArm : kHumanLeftArm;
        box(arm, {23 * side, 130, 0}, {5, 13, 5.5f}, c.mUniform);
        box(arm + 1, {23 * side, 104, 0}, {4.5f, 12, 4.5f}, c.mUniform);
        box(right ? kHumanRightHand : kHumanLeftHand, {23 * side, 86, 0}, {4, 5, 4}, c.mBoot);
    }
    return d;
}

namespace {

/// The scarf's tail swings as one cloth chain of its two joints.
rClothXml* scarfCloth() {
    // The caller owns the returned object and must release it.
    auto* cloth = new rClothXml;
    cloth->appendChain();
    auto* chain = static_cast<rClothXml::Chain*>(cloth->mChains.get(0));
    chain->mFrom = kHumanTail;
    chain->mTo = kHumanTailEnd;
    // Both ends of the chain are set before its indices are appended, and the cloth is built last,
    // from itself.
    chain->appendIndices();
    cloth->build(*cloth);
    return cloth;
}

/// The ragdoll of every human: eleven boxes on the pelvis, the torso, the head, the upper and lower arms
/// and legs, each but the pelvis held to its parent by a ball socket at its joint.
std::vector<u8> humanRagdoll() {
    using Info = rHavokConstraintLayout::LayoutInfo;
    // One rigid body of the ragdoll. mParent is a row number in kBodies while mJoint and mDriven
    // are joint numbers; the two must not be mixed up.
    struct Body {
        u8 mJoint;
        s8 mParent;         // entry
        u8 mDriven;         // a second joint the body moves, or 0xFF
        // Unlike in soldierFigure, the centre is relative to the joint. The torso sits on the
        // spine joint at y 105 with centre 22 and half height 22, so it spans 105 to 149 and
        // covers both the spine and the chest.
        ZeVector3 mCentre;  // from the joint
        ZeVector3 mHalf;
        f32 mMass;
    };
    // Parents are given by row, for example 3 for the right forearm, whose upper arm is row 3.
    // Inserting or moving a row means renumbering the parents that refer to rows after it.
    static const Body kBodies[] = {
        {kHumanHips, -1, 0xFF, {0, 0, 0}, {14, 8, 10}, 12},
        {kHumanSpine, 0, kHumanChest, {0, 22, 0}, {17, 22, 11}, 20},
        {kHumanHead, 1, kHumanEye, {0, 11, 0}, {9, 11, 10}, 5},
        {kHumanRightArm, 1, 0xFF, {0, -13, 0}, {5, 13, 5}, 3},
        {kHumanRightForearm, 3, kHumanRightHand, {0, -15, 0}, {4.5f, 15, 4.5f}, 2},
        {kHumanLeftArm, 1, 0xFF, {0, -13, 0}, {5, 13, 5}, 3},
        {kHumanLeftForearm, 5, kHumanLeftHand, {0, -15, 0}, {4.5f, 15, 4.5f}, 2},
        {kHumanRightThigh, 0, 0xFF, {0, -21, 0}, {6.5f, 21, 7}, 8},
        {kHumanRightShin, 7, kHumanRightFoot, {0, -21, 0}, {5.5f, 21, 6}, 5},
        {kHumanLeftThigh, 0, 0xFF, {0, -21, 0}, {6.5f, 21, 7}, 8},
        {kHumanLeftShin, 9, kHumanLeftFoot, {0, -21, 0}, {5.5f, 21, 6}, 5},
    };
    // Read from the same skeleton as the model, so the sockets stay on its joints.
    const std::vector<figure_file::FigureJoint> skeleton = humanSkeleton();
    cLayoutResourceXml<rHavokConstraintLayout> layout;
    layout.resizeInfo(u32(std::size(kBodies)));
    for (u32 i = 0; i < std::size(kBodies); ++i) {
        const Body& body = kBodies[i];
        Info entry;
        entry.mShape = rHavokConstraintLayout::ShapeBox;
        entry.mReference = s8(body.mJoint);
        entry.mSetPos = body.mCentre;
        entry.mSize = body.mHalf;
        entry.mMass = body.mMass;
        entry.mLinearDamping = 0.1f;
        entry.mAngularDamping = 0.3f;
        entry.mFriction = 0.6f;
        // -1 marks an unused slot. Slot 0 then takes the body's own joint and slot 1 the driven
        // one, if there is one.
        std::fill(std::begin(entry.mReferenceList), std::end(entry.mReferenceList), s8(-1));
        entry.mReferenceList[0] = s8(body.mJoint);
        // These are skeleton parents, not ragdoll ones: the head lists the chest joint here, while
        // its mParent below is row 1, the torso. The skeleton's root marker 0xFF becomes -1.
        entry.mParentList[0] = s8(skeleton[body.mJoint].mParent == 0xFF ? -1 : skeleton[body.mJoint].mParent);
        if (body.mDriven != 0xFF) {
            entry.mReferenceList[1] = s8(body.mDriven);
            entry.mParentList[1] = s8(skeleton[body.mDriven].mParent);
        }
        // The pelvis has no parent row, so it gets no constraint and moves freely.
        if (body.mParent >= 0) {
            entry.mConstraint = rHavokConstraintLayout::ConstraintBallSocket;
            entry.mParent = body.mParent;
            // The socket is measured from the parent body's joint, not from the centre of its box:
            // for the head, {0, 150, 0} - {0, 105, 0} = {0, 45, 0}.
            entry.mPivot = skeleton[body.mJoint].mPos - skeleton[kBodies[body.mParent].mJoint].mPos;
        }
        layout.setInfo(&entry, i);
    }
    return savedBytes(layout, true);
}

/// Damage capsules over a soldier's torso, head and limbs.
std::vector<u8> soldierHitData() {
    // Each row names the two joints a capsule runs between and its radius. Elbows and knees are
    // not named, so a whole arm or leg is one capsule from end to end.
    return capsuleTree<rHit>({{kHumanHips, kHumanChest, 18},
                              {kHumanHead, kHumanEye, 11},
                              {kHumanRightArm, kHumanRightHand, 6},
                              {kHumanLeftArm, kHumanLeftHand, 6},
                              {kHumanRightThigh, kHumanRightFoot, 8},
                              {kHumanLeftThigh, kHumanLeftFoot, 8}});
}

/// The companion's model: a small drone of two boxes on one joint.
figure_file::FigureDesc companionFigure() {
    figure_file::FigureDesc d;
    // Its single joint is the root at the origin, so the box centres are also offsets from it.
    d.mJoints = {{0xFF, {0, 0, 0}}};
    d.mBoxes = {{0, {0, 0, 0}, {8, 4, 8}, kBoot}, {0, {0, 5, 0}, {3, 2, 3}, kScarf}};
    return d;
}

}  // namespace

std::vector<DataFile> soldierSoundFiles() {
    std::vector<DataFile> files;
    for (const SoldierBank& bank : kSoldierBanks) {
        for (DataFile& file : toneBankFiles(bank.mpName, bank.mHz, bank.mFrames))
            files.push_back(std::move(file));
    }
    return files;
}

std::vector<u32> soldierEffectIds() {
    std::vector<u32> ids(std::begin(cHumanFiles::kHm00Effects), std::end(cHumanFiles::kHm00Effects));
    ids.insert(ids.end(), std::begin(cHumanFiles::kSharedEffects), std::end(cHumanFiles::kSharedEffects));
    // unique drops only neighbours that are equal, so the merged list has to be sorted first: 5, 9
    // and 9, 2 become 2, 5, 9. Without this, an effect found in both lists would give soldierFiles
    // the same archive twice.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// The flavour reaches only the two figure files, the soldier's and the companion's; the rest come
// out the same for every flavour.
std::vector<DataFile> soldierFiles(DataFlavour flavour) {
    std::vector<DataFile> files;
    files.push_back(figureFile(flavour, cHumanFiles::kHm00Model, soldierFigure(kPlayerColours)));
    // Held until its bytes are saved, then released. The file takes the model's path with another
    // extension.
    rClothXml* cloth = scarfCloth();
    files.push_back({nativeDataPath(cHumanFiles::kHm00Model, "cdf"), savedBytes(*cloth, true)});
    cloth->release();
    files.push_back(
        {nativeDataPath(cHumanFiles::kHm00Motion, "lmt"), asBytes(humanMotionBank(HumanBank::Main))});
    // The order must match cHumanFiles::kMotionPaths, since bank i is stored under path i.
    const HumanBank shared[] = {HumanBank::Crouch, HumanBank::Aim, HumanBank::Ride};
    for (u32 i = 0; i < 3; ++i)
        files.push_back(
            {nativeDataPath(cHumanFiles::kMotionPaths[i], "lmt"), asBytes(humanMotionBank(shared[i]))});
    // The push-apart body from the hips to the head; damage capsules over the torso, head and limbs.
    files.push_back({nativeDataPath(cHumanFiles::kHm00Collision, "oba"),
                     capsuleTree<rObjAdj>({{kHumanHips, kHumanHead, 30}})});
    // Shares its path with the push-apart body above; only the extension tells them apart.
    files.push_back({nativeDataPath(cHumanFiles::kHm00Collision, "hit"), soldierHitData()});
    files.push_back(
        {nativeDataPath(cHumanFiles::kRagdoll, rHavokConstraintLayout::kForm.mpExtension), humanRagdoll()});
    files.push_back(figureFile(flavour, cObjectFiles::kCompanionModel, companionFigure()));
    for (u32 id : soldierEffectIds())
        files.push_back(effectArchiveFile(id));
    return files;
}

// Taken as listed, with no sorting or merging, so an ID repeated in kHm40Effects would yield its
// archive twice.
std::vector<u32> enemySoldierEffectIds() {
    return std::vector<u32>(std::begin(cHumanFiles::kHm40Effects), std::end(cHumanFiles::kHm40Effects));
}

// Each bank is one tone of a pitch of its own, an eighth of a second long; the five voice banks sit 20 Hz
// apart.
std::vector<DataFile> enemySoldierFiles(DataFlavour flavour) {
    std::vector<DataFile> files;
    files.push_back(figureFile(flavour, cHumanFiles::kHm40Model, soldierFigure(kEnemyColours)));
    // The same main bank as the player's soldier, stored under the enemy's own path; the second
    // path holds the moves of the Enemy bank.
    files.push_back(
        {nativeDataPath(cHumanFiles::kHm40Motions[0], "lmt"), asBytes(humanMotionBank(HumanBank::Main))});
    files.push_back(
        {nativeDataPath(cHumanFiles::kHm40Motions[1], "lmt"), asBytes(humanMotionBank(HumanBank::Enemy))});
    // The player's capsules fit because both soldiers share one skeleton. The ragdoll serves every
    // human and is written by soldierFiles.
    files.push_back({nativeDataPath(cHumanFiles::kHm40Collision, "hit"), soldierHitData()});
    // The request count is given per bank because voice banks hold a different set of requests
    // from the others; the player's banks leave it to toneBankFiles.
    const struct {
        const char* mpName;
        f32 mHz;
        u16 mRequests;
    } banks[] = {{cHumanFiles::kHm40Bank, 600.0f, kBankRequestNum},
                 {cHumanFiles::kHm40FootBank, 160.0f, kBankRequestNum},
                 {cHumanFiles::kHm40Voices[0], 300.0f, kVoiceRequestNum},
                 {cHumanFiles::kHm40Voices[1], 320.0f, kVoiceRequestNum},
                 {cHumanFiles::kHm40Voices[2], 340.0f, kVoiceRequestNum},
                 {cHumanFiles::kHm40Voices[3], 360.0f, kVoiceRequestNum},
                 {cHumanFiles::kHm40Voices[4], 380.0f, kVoiceRequestNum}};
    for (const auto& bank : banks) {
        for (DataFile& file : toneBankFiles(bank.mpName, bank.mHz, kBankRate / 8, bank.mRequests))
            files.push_back(std::move(file));
    }
    for (u32 id : enemySoldierEffectIds())
        files.push_back(effectArchiveFile(id));
    return files;
}
