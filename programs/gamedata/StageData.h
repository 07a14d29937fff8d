#pragma once
// The campaign's stages, each with its light, fog, start point, bounds, collision for characters and for the
// physics world, route graph, sounds, trigger areas and the object set that places its enemies and props.
// Stage 0x223: a walled yard of grass tiles with a pit, a raised block and the goal's platform, each reached
// by a ramp, low walls and crates for cover, and behind the start a trench over the physics world's abyss,
// under a sky. Stage 0x104: a quay town standing on its sea wall above the water, its street between
// houses running north to the beacon's platform, areas up it cueing the second mission's messages.
#include "DataFiles.h"
#include "ZeVector.h"

#include <vector>

/// The stage's corners in centimetres: every character stays inside.
constexpr f32 kStageMinX = -4000.0f, kStageMaxX = 4000.0f, kStageMinZ = -4000.0f, kStageMaxZ = 6000.0f;
/// Where the player starts, facing +z down the yard toward the goal.
constexpr f32 kStageStartZ = -3400.0f;
/// The goal area on the platform at the far end: the mission is cleared there.
constexpr f32 kGoalMinX = -800.0f, kGoalMaxX = 800.0f, kGoalMinZ = 5000.0f, kGoalMaxZ = 5700.0f;

/// Stage 0x104: the quay's corners, its ground's height above the water and the lowest floor below it.
constexpr f32 kQuayMinX = -3000.0f, kQuayMaxX = 3000.0f, kQuayMinZ = -3000.0f, kQuayMaxZ = 7000.0f;
constexpr f32 kQuayGround = -20650.0f, kQuayWater = -21000.0f, kQuayFloor = -22066.0f;
/// Where the player starts on the quay, facing +z up the street.
constexpr f32 kQuayStartZ = -2400.0f;
/// Where the empty light mech waits, facing up the street: beside the soldier's way up it, its cockpit in
/// boarding reach of a soldier who has run a few steps from the start.
constexpr ZeVector3 kQuayMech = {-200.0f, kQuayGround, -1700.0f};
/// The beacon's area on the platform at the street's north end: the mission is cleared there.
constexpr f32 kBeaconMinX = -600.0f, kBeaconMaxX = 600.0f, kBeaconMinZ = 6000.0f, kBeaconMaxZ = 6600.0f;
/// The messages the quay's areas send up the street, which the second mission takes as its cues to show,
/// some frames later, its messages of the same numbers: the snipers' and the beacon's.
constexpr u32 kQuaySnipersCue = 50, kQuayBeaconCue = 60;

/// One flat face of the stage seen from outside: lower left, lower right, upper left, upper right.
struct StageFace {
    ZeVector3 mCorner[4];
    u32 mColour;  // 0xRRGGBB
};

/// Every face of the stage's ground, walls, ramps and cover (0x223 or 0x104); the same faces make its
/// model, its collision and its physics mesh.
std::vector<StageFace> stageFaces(u32 stage = 0x223);

/// Whether the segment from `from` to `to` meets any of the faces.
bool facesMeetSegment(const std::vector<StageFace>& faces, const ZeVector3& from, const ZeVector3& to);

/// A ramp over x from `mMinX` to `mMaxX` whose surface runs from height `mLowY` at z `mLowZ` to `mHighY` at
/// `mHighZ`, standing on `mBaseY`; without sides it lies between walls of its own.
struct StageRamp {
    f32 mMinX, mMaxX, mLowZ, mHighZ, mLowY, mHighY, mBaseY;
    bool mHasSides;
};

/// A box standing on the stage, from `mMin` to `mMax` in its colour (0xRRGGBB): a wall, a house, a crate.
struct StageSolid {
    ZeVector3 mMin, mMax;
    u32 mColour;
};

/// The five faces of a box from `lo` to `hi` that can be seen (all but its bottom); without its top, the
/// four sides.
void addBoxFaces(std::vector<StageFace>& faces, const ZeVector3& lo, const ZeVector3& hi, u32 colour,
                 bool hasTop = true);
/// The ramp's surface and, with sides, its two sides and its high end.
void addRampFaces(std::vector<StageFace>& faces, const StageRamp& ramp);

/// A stage's ground plan: its corners and the height its ground lies about (the route graph looks for
/// ground within 1000 of it).
struct StagePlan {
    f32 mMinX, mMinZ, mMaxX, mMaxZ, mGroundY;
};

/// One entry of a stage's script list: its type, name and four parameters.
struct StageScript {
    u32 mType;
    const char* mpName;
    s32 mPara[4];
};

class cObjSetDataBase;

/// "<path>.mod": the stage model, one joint at the origin, every face in its colour.
DataFile stageModelFile(DataFlavour flavour, const char* path, const std::vector<StageFace>& faces);
/// "<path>.sbc": the static collision of every face, one part per 500 triangles.
DataFile stageCollisionFile(const char* path, const std::vector<StageFace>& faces);
/// "havokdata\<name>.hkx" and ".hkm": the physics world's stage, one fixed mesh of every face in metres,
/// each triangle of the ground's material, then the `abyss` faces of the abyss material.
std::vector<DataFile> stagePhysicsFiles(const char* name, const std::vector<StageFace>& faces,
                                        const std::vector<StageFace>& abyss);
/// "<layout>.rsl": the script list of `entries`.
DataFile stageScriptFile(const char* layout, const std::vector<StageScript>& entries);
/// "<layout><suffix>.sdl": the script timeline, a sun from the upper left behind the start and a
/// sky-and-ground ambient light, set once at its first frame.
DataFile stageLightFile(const char* layout, const char* suffix = "scr");
/// "<model>.mod" and "<texture>.tex": the sky, a box 60 km wide around the plan seen from inside, its sides
/// running from the zenith's blue down to the pale horizon of a gradient texture at the ground's height.
std::vector<DataFile> stageSkyFiles(const char* model, const char* texture, const StagePlan& plan);
/// "<path>.sbl": the scene boxes, one zone over every point that fogs the distance toward the horizon.
DataFile stageSceneBoxFile(const char* path, const StagePlan& plan);
/// "<path>.route": the route graph, a node over every 500 cm cell of the plan whose ground lies open, linked
/// to each of its eight neighbours that can be walked to without meeting a wall; nodes beside cover are
/// marked 0x1000000.
DataFile stageRouteFile(const char* path, const std::vector<StageFace>& faces, const StagePlan& plan);
/// An object-set entry of `kind` (0 human, 2 creature) for the character (group, id, type) in group 0 of
/// the set, at `at` turned `yaw` degrees; and its controller with its think.
void placeSetEntry(cObjSetDataBase& entry, s32 kind, u8 group, u8 id, u8 type, const ZeVector3& at, f32 yaw);
void thinkSetEntry(cObjSetDataBase& entry, u8 controller, u32 thinkId);

/// Every file of each stage: its model and sky, collision, physics data, script list, light timeline,
/// scene boxes, trigger areas, route graph, sound segments and bank, and the object set.
std::vector<DataFile> stageFiles(DataFlavour flavour);
