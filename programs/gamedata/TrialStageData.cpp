#include "TrialStageData.h"

#include "GameFiles.h"
#include "rAreaHitLayout.h"
#include "rAreaSetLayout.h"
#include "rObjSet.h"

#include <iterator>

namespace {

constexpr const char* kTrialModel = "scr\\stage1\\s111\\s111";
constexpr const char* kTrialSecondCollision = "scr\\stage1\\s111\\ataris111_e3";
constexpr const char* kTrialLayout = "tool\\mission10\\s111";  // script list, scene boxes, light
constexpr const char* kTrialSets = "tool\\mission10\\s110t";   // object-set areas and object sets
constexpr const char* kTrialBank = "ST\\ST_0111\\ST_0111";
/// The stage's lowest floor height: the bounds' bottom lies 1000 below it.
constexpr s32 kTrialFloorHeight = -2179;

constexpr f32 kTrialTile = 500.0f;
constexpr f32 kTrialWallHeight = 700.0f, kTrialWallThick = 200.0f;
// The ledge along the shelf's west side, with its ramp down toward the start.
constexpr f32 kLedgeTop = kTrialGroundY + 300.0f;
constexpr f32 kLedgeMinX = -3000.0f, kLedgeMaxX = -1500.0f, kLedgeMinZ = -36500.0f, kLedgeMaxZ = -34000.0f;

// Colours (0xRRGGBB): two basalts, a dark rock for the walls and the ledge, and ash-grey blocks.
constexpr u32 kBasaltA = 0x4A4440, kBasaltB = 0x3E3935, kRock = 0x2C2826, kAsh = 0x8A847C;

constexpr f32 kG = kTrialGroundY;

/// The walls around the shelf, the ledge and the blocks that give cover on the way across.
constexpr StageSolid kTrialSolids[] = {
    {{kTrialMinX - kTrialWallThick, kG, kTrialMinZ - kTrialWallThick},
     {kTrialMaxX + kTrialWallThick, kG + kTrialWallHeight, kTrialMinZ},
     kRock},
    {{kTrialMinX - kTrialWallThick, kG, kTrialMaxZ},
     {kTrialMaxX + kTrialWallThick, kG + kTrialWallHeight, kTrialMaxZ + kTrialWallThick},
     kRock},
    {{kTrialMinX - kTrialWallThick, kG, kTrialMinZ}, {kTrialMinX, kG + kTrialWallHeight, kTrialMaxZ}, kRock},
    {{kTrialMaxX, kG, kTrialMinZ}, {kTrialMaxX + kTrialWallThick, kG + kTrialWallHeight, kTrialMaxZ}, kRock},
    {{kLedgeMinX, kG, kLedgeMinZ}, {kLedgeMaxX, kLedgeTop, kLedgeMaxZ}, kRock},
    {{1500, kG, -32260}, {2500, kG + 120, -32200}, kAsh},
    {{1500, kG, -33400}, {2500, kG + 120, -33340}, kAsh},
    {{2900, kG, -34900}, {3020, kG + 240, -34780}, kAsh},
    {{-240, kG, -35200}, {-120, kG + 120, -35080}, kAsh},
};

/// The ramp from the shelf up onto the ledge, rising toward -z.
constexpr StageRamp kTrialRamp = {-2800, -1900, -33000, kLedgeMaxZ, kG, kLedgeTop, kG, true};

/// The trigger areas: a continue point at the start over the shelf's whole width.
DataFile trialTriggerAreas() {
    cLayoutResourceXml<rAreaHitLayout> layout;
    layout.resizeInfo(1);
    rAreaHitLayout::LayoutInfo start;
    // The corners go round from the near left one along +z first: the way round the area test takes.
    start.mShape = 1;
    start.mSetPos[0] = {kTrialMinX, 0, kTrialStartZ - 500};
    start.mSetPos[1] = {kTrialMinX, 0, kTrialMaxZ};
    start.mSetPos[2] = {kTrialMaxX, 0, kTrialMaxZ};
    start.mSetPos[3] = {kTrialMaxX, 0, kTrialStartZ - 500};
    start.mPosY = kG - 500;
    start.mHeight = 1500;
    start.mSuccess = 0x200;
    start.mContinuePos = {kTrialStartX, kTrialStartY, kTrialStartZ};
    layout.setInfo(&start, 0);
    return {nativeDataPath(std::string(kTrialLayout) + "t", "ahl"), savedBytes(layout, true)};
}

/// The object-set area: the shelf's far half, which places object set 1, the creature, once.
DataFile trialSetAreas() {
    cLayoutResourceXml<rAreaSetLayout> layout;
    layout.resizeInfo(1);
    rAreaSetLayout::LayoutInfo beyond;
    beyond.mShape = 1;
    beyond.mSetPos[0] = {kTrialMinX, 0, kTrialMinZ};
    beyond.mSetPos[1] = {kTrialMinX, 0, kTrialCreatureAreaZ};
    beyond.mSetPos[2] = {kTrialMaxX, 0, kTrialCreatureAreaZ};
    beyond.mSetPos[3] = {kTrialMaxX, 0, kTrialMinZ};
    beyond.mPosY = kG - 500;
    beyond.mHeight = 2000;
    beyond.mSuccess = 0x80;
    beyond.mObjSetNo = 1;
    layout.setInfo(&beyond, 0);
    return {nativeDataPath(kTrialSets, "asl"), savedBytes(layout, true)};
}

/// The object sets: in set 0, which the stage spawns at its start, two enemy soldiers with machine guns, the
/// first their leader under a boss's controller 1900 ahead of the start, facing it: its fall clears the
/// battle; in set 1 the clawed creature at the shelf's far end.
DataFile trialObjectSet() {
    auto* set = new rObjSetXml;
    const ZeVector3 soldiers[] = {{kTrialBossX, kG, kTrialBossZ}, {1800, kG, -34400}};
    const f32 soldierYaw[] = {33, -20};
    for (u32 i = 0; i < std::size(soldiers); ++i) {
        cHmSetData& soldier = set->mHmSetData[i];
        placeSetEntry(soldier, 0, 1, 0x40, 0, soldiers[i], soldierYaw[i]);
        thinkSetEntry(soldier, 0x08, 0x1A014000);
        soldier.mRightArm.mIsEnable = true;
        soldier.mRightArm.mGroup = 4;
        soldier.mRightArm.mId = 0x01;
    }
    set->mHmSetData[0].mUctrlParam.mIsBoss = true;
    cGhSetData& creature = set->mGhSetData[0];
    placeSetEntry(creature, 2, 3, 0x00, 0, {600, kG, -35800}, 0);
    thinkSetEntry(creature, 0x08, 0x1A030000);
    creature.mGroupNo = 1;
    set->buildImage();
    DataFile file{nativeDataPath(kTrialSets, "osf"), savedBytes(*set, true)};
    delete set;
    return file;
}

}  // namespace

std::vector<StageFace> trialStageFaces() {
    std::vector<StageFace> faces;
    for (f32 x = kTrialMinX; x < kTrialMaxX; x += kTrialTile) {
        for (f32 z = kTrialMinZ; z < kTrialMaxZ; z += kTrialTile) {
            const bool odd =
                (s32((x - kTrialMinX) / kTrialTile) + s32((z - kTrialMinZ) / kTrialTile)) % 2 != 0;
            faces.push_back({{{x, kG, z + kTrialTile},
                              {x + kTrialTile, kG, z + kTrialTile},
                              {x, kG, z},
                              {x + kTrialTile, kG, z}},
                             odd ? kBasaltB : kBasaltA});
        }
    }
    for (const StageSolid& solid : kTrialSolids)
        addBoxFaces(faces, solid.mMin, solid.mMax, solid.mColour);
    addRampFaces(faces, kTrialRamp);
    return faces;
}

std::vector<DataFile> trialStageFiles(DataFlavour flavour) {
    const std::vector<StageFace> faces = trialStageFaces();
    constexpr StagePlan plan = {kTrialMinX, kTrialMinZ, kTrialMaxX, kTrialMaxZ, kTrialGroundY};
    // The second collision: the walls alone; the script loads it switched off.
    std::vector<StageFace> walls;
    for (u32 i = 0; i < 4; ++i)
        addBoxFaces(walls, kTrialSolids[i].mMin, kTrialSolids[i].mMax, kTrialSolids[i].mColour);
    // The script list: the model, its collision, the start, the bounds with the bottom 1000 below the lowest
    // floor, and the stage's bank.
    const std::vector<StageScript> scripts = {
        {1, kTrialModel, {0, 0, 0, 0}},
        {2, kTrialModel, {0, 3, 0, 0}},
        {5, "", {s32(kTrialStartX), s32(kTrialStartY), s32(kTrialStartZ), 0}},
        {6, "", {0, -147, 0, 0}},
        {7, "", {s32(kTrialMinX) - 400, kTrialFloorHeight - 1000, s32(kTrialMinZ) - 400, 0}},
        {8, "", {s32(kTrialMaxX) + 400, s32(kTrialGroundY) + 6000, s32(kTrialMaxZ) + 400, 0}},
        {9, kTrialBank, {0, 0, 0, 0}},
    };
    std::vector<DataFile> files = {stageModelFile(flavour, kTrialModel, faces),
                                   stageCollisionFile(kTrialModel, faces),
                                   stageCollisionFile(kTrialSecondCollision, walls)};
    for (DataFile& file : stagePhysicsFiles("havs111", faces, {}))
        files.push_back(std::move(file));
    files.insert(files.end(),
                 {trialObjectSet(), trialSetAreas(), stageRouteFile("tool\\route\\route_0111", faces, plan),
                  stageScriptFile(kTrialLayout, scripts), stageLightFile(kTrialLayout),
                  stageSceneBoxFile(kTrialLayout, plan), trialTriggerAreas()});
    for (DataFile& file : toneBankFiles(kTrialBank, 98.0f, 48000, 2))
        files.push_back(std::move(file));
    return files;
}
