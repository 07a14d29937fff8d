#include "StageData.h"

#include "GameFiles.h"
#include "PropData.h"
#include "SbcBuilder.h"
#include "ZeClassInfo.h"
#include "cPhysicsPack.h"
#include "cTextureWriter.h"
#include "rAreaHitLayout.h"
#include "rAreaSetLayout.h"
#include "rObjSet.h"
#include "rRouteNode.h"
#include "rSceneBoxLayout.h"
#include "rScheduler.h"
#include "rSchedulerWriter.h"
#include "rScrList.h"
#include "rSoundRequest.h"
#include "rSoundSeg.h"
#include "rTexture.h"
#include "sResource.h"
#include "sShader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr const char* kStageModel = "scr\\stage2\\s223\\s223";
constexpr const char* kSkyModel = "scr\\stage2\\s223\\s223sky";
constexpr const char* kSkyTexture = "scr\\stage2\\s223\\s223sky_BM";
constexpr const char* kStageLayout = "tool\\mission00\\s223";  // script list, trigger areas, scene boxes
constexpr const char* kStageBank = "ST\\ST_0223\\ST_0223";

/// The attribute of every stage triangle: the soldiers' bit, which both the characters' mask (0x18F400) and
/// the foot and ground probes' (0x63000) take, and the mechs' bit, which the mechs' own mask (0x106000) takes
/// too: without it a mech sinks through the ground.
constexpr u32 kStageAttr = 0x1000 | 0x2000;
constexpr f32 kTile = 500.0f;
constexpr f32 kWallHeight = 700.0f, kWallThick = 200.0f;
// The pit, its floor above the stage's lowest floor height of -434, and the ramp up out of it along +z.
constexpr f32 kPitMinX = 1500.0f, kPitMaxX = 3500.0f, kPitMinZ = -500.0f, kPitMaxZ = 1500.0f;
constexpr f32 kPitFloor = -400.0f, kPitRampZ = 500.0f;
// The trench along the south wall behind the start: no ground, its walls down to the stage's lowest floor
// height, and the physics world's abyss plane between.
constexpr f32 kTrenchMaxZ = -3500.0f, kTrenchBottom = -434.0f, kAbyssY = -300.0f;
constexpr u8 kAbyssMaterial = 254, kGroundMaterial = 1;
// The creature's lair: the ground east of the start, walled off to the north so the soldiers' fire down the
// yard does not reach it; the creature lies buried there until the player comes near. A rail along the
// trench's edge keeps a run from the start to the lair out of the trench.
constexpr f32 kLairMinX = 1400.0f, kLairNorthZ = -2440.0f, kRailMinX = 300.0f, kRailTop = 240.0f;
constexpr ZeVector3 kLairCreature = {3000.0f, 0.0f, -3000.0f};
constexpr u8 kBuriedUntilNear = 7;
// The raised block and the goal's platform.
constexpr f32 kBlockTop = 300.0f, kPlatformTop = 150.0f;

// Colours (0xRRGGBB): two grasses, concrete, dark concrete, earth, wood and the ramps' steel.
constexpr u32 kGrassA = 0x587034, kGrassB = 0x4C622D, kConcrete = 0x9A968C, kConcreteDark = 0x6C6A64,
              kEarth = 0x7A5C3A, kWood = 0x8C6238, kSteel = 0x5A6470, kGoalPaint = 0xC8A030;

/// The values a campaign stage's files differ by: their paths, its ground plan, the lowest floor under it,
/// the start on the ground's centre line and the model slot of the sky.
struct CampaignStage {
    const char* mpModel;
    const char* mpSky;
    const char* mpSkyTexture;
    const char* mpLayout;  // script list, trigger areas, scene boxes; the light timeline adds "scr"
    const char* mpBank;
    const char* mpPhysics;
    const char* mpRoute;
    const char* mpSegment;
    StagePlan mPlan;
    f32 mFloor;
    f32 mStartZ;
    s32 mSkySlot;
};

constexpr CampaignStage kYardStage = {kStageModel,
                                      kSkyModel,
                                      kSkyTexture,
                                      kStageLayout,
                                      kStageBank,
                                      "havs223",
                                      "tool\\route\\route_0223",
                                      "SoundN\\seg\\m00s223",
                                      {kStageMinX, kStageMinZ, kStageMaxX, kStageMaxZ, 0.0f},
                                      -434.0f,
                                      kStageStartZ,
                                      1};

// Stage 0x104, the quay town. Its script shows model slot 0 or 1 by a mission flag, so the sky takes slot 2.
constexpr CampaignStage kQuayStage = {"scr\\stage1\\s104\\s104",
                                      "scr\\stage1\\s104\\s104sky",
                                      "scr\\stage1\\s104\\s104sky_BM",
                                      "tool\\mission10\\s104",
                                      "ST\\ST_0104\\ST_0104",
                                      "havs104",
                                      "tool\\route\\route_0104",
                                      "SoundN\\seg\\m01s104",
                                      {kQuayMinX, kQuayMinZ, kQuayMaxX, kQuayMaxZ, kQuayGround},
                                      kQuayFloor,
                                      kQuayStartZ,
                                      2};
// The sea wall drops from the ground to the seabed, which lies above the lowest floor and reaches out under
// the water; a parapet runs round the quay's edge.
constexpr f32 kSeabed = -22000.0f, kSeaReach = 3000.0f, kParapetHeight = 240.0f, kParapetThick = 60.0f;
// The beacon's platform at the street's north end, its ramp, and the beacon's mast behind the goal.
constexpr f32 kOutpostTop = 300.0f, kOutpostRampZ = 4600.0f, kOutpostMinZ = 5600.0f, kOutpostMaxZ = 6800.0f;
constexpr u32 kPavingA = 0x8A8478, kPavingB = 0x7C766C, kSeaWall = 0x5E5A52, kSand = 0x6E6450,
              kWater = 0x2C5A78, kBrick = 0x9A6E56, kPlaster = 0x8C9AA0;

/// The quay's solids, their heights over its ground: the parapets round its edge, four houses along the
/// street, crates and low walls for cover beside it, the beacon's platform and its mast.
constexpr StageSolid kQuaySolids[] = {
    {{kQuayMinX - kParapetThick, 0, kQuayMinZ - kParapetThick},
     {kQuayMaxX + kParapetThick, kParapetHeight, kQuayMinZ},
     kSeaWall},
    {{kQuayMinX - kParapetThick, 0, kQuayMaxZ},
     {kQuayMaxX + kParapetThick, kParapetHeight, kQuayMaxZ + kParapetThick},
     kSeaWall},
    {{kQuayMinX - kParapetThick, 0, kQuayMinZ}, {kQuayMinX, kParapetHeight, kQuayMaxZ}, kSeaWall},
    {{kQuayMaxX, 0, kQuayMinZ}, {kQuayMaxX + kParapetThick, kParapetHeight, kQuayMaxZ}, kSeaWall},
    {{-3000, 0, -1000}, {-1800, 600, 500}, kBrick},
    {{-3000, 0, 1500}, {-1800, 700, 3200}, kPlaster},
    {{1800, 0, -500}, {3000, 600, 1200}, kPlaster},
    {{1800, 0, 2400}, {3000, 650, 3800}, kBrick},
    {{-600, 0, -800}, {-480, 120, -680}, kWood},
    {{300, 0, 1000}, {1200, 120, 1060}, kConcrete},
    {{-1200, 0, 2600}, {-400, 120, 2660}, kConcrete},
    {{600, 0, 3800}, {720, 120, 3920}, kWood},
    {{-1000, 0, 4600}, {-880, 240, 4720}, kWood},
    {{-1200, 0, kOutpostMinZ}, {1200, kOutpostTop, kOutpostMaxZ}, kConcreteDark},
    {{-75, kOutpostTop, 6700}, {75, kOutpostTop + 600, 6800}, kGoalPaint},
};
// The creature lies buried between the east houses, off the street.
constexpr ZeVector3 kQuayCreature = {2400.0f, kQuayGround, 1800.0f};
// The flier hovers high over the middle of the street.
constexpr ZeVector3 kQuayFlier = {0.0f, kQuayGround + 1800.0f, 3000.0f};
constexpr u8 kQuayFlierClass = 0x08;
constexpr u32 kQuayFlierThink = 0x1A030800;
// The enemy's light mech, its think the light mech's own, is in object set 1, which the area behind the
// empty mech places once: play from the start runs up the street, and only a mech backed from its place past
// the start comes there (a soldier turned or knocked back at the start, beside the area's edge, brought the
// enemy's over him). The enemy's stands up the street ahead of it, facing it, where the empty mech stood.
constexpr ZeVector3 kQuayEnemyMech = {-200.0f, kQuayGround, -1500.0f};
constexpr u32 kEnemyMechThink = 0x1A020500;
constexpr s32 kQuayEnemyMechSet = 1;
constexpr f32 kQuayEnemyMechAreaMinX = -1500.0f, kQuayEnemyMechAreaMaxX = -100.0f,
              kQuayEnemyMechAreaZ = kQuayStartZ - 250.0f;

/// The solids standing on the ground: the walls around the yard, the raised block, the goal's platform, the
/// low walls and crates that give cover, two pillars, the wall that shuts the creature's lair east of the
/// start off from the yard's north, and the rail along the trench's edge from beside the start to the lair.
constexpr StageSolid kSolids[] = {
    {{kStageMinX - kWallThick, 0, kStageMinZ - kWallThick},
     {kStageMaxX + kWallThick, kWallHeight, kStageMinZ},
     kConcrete},
    {{kStageMinX - kWallThick, 0, kStageMaxZ},
     {kStageMaxX + kWallThick, kWallHeight, kStageMaxZ + kWallThick},
     kConcrete},
    {{kStageMinX - kWallThick, 0, kStageMinZ}, {kStageMinX, kWallHeight, kStageMaxZ}, kConcrete},
    {{kStageMaxX, 0, kStageMinZ}, {kStageMaxX + kWallThick, kWallHeight, kStageMaxZ}, kConcrete},
    {{-3500, 0, 1000}, {-1500, kBlockTop, 2500}, kConcreteDark},
    {{-1000, 0, 4800}, {1000, kPlatformTop, 5800}, kConcreteDark},
    {{-2200, 0, -1500}, {-1200, 120, -1440}, kConcrete},
    {{1200, 0, -2200}, {2200, 120, -2140}, kConcrete},
    {{1800, 0, 2800}, {2800, 120, 2860}, kConcrete},
    {{-1300, 0, 3000}, {-1240, 120, 4000}, kConcrete},
    {{-660, 0, 140}, {-540, 120, 260}, kWood},
    {{2440, 0, 3440}, {2560, 120, 3560}, kWood},
    {{-3060, 0, -2560}, {-2940, 120, -2440}, kWood},
    {{-3060, 0, -2440}, {-2940, 240, -2320}, kWood},
    {{2940, 0, 4740}, {3060, 120, 4860}, kWood},
    {{-2675, 0, 4125}, {-2525, 600, 4275}, kConcreteDark},
    {{2525, 0, 4125}, {2675, 600, 4275}, kConcreteDark},
    {{kLairMinX, 0, kLairNorthZ - 60}, {kStageMaxX, kWallHeight, kLairNorthZ}, kConcrete},
    {{kRailMinX, 0, kTrenchMaxZ}, {kStageMaxX, kRailTop, kTrenchMaxZ + 60}, kConcreteDark},
};

constexpr StageRamp kRamps[] = {
    {kPitMinX, kPitMaxX, kPitRampZ, kPitMaxZ, kPitFloor, 0, kPitFloor, false},
    {-3500, -2500, 3700, 2500, 0, kBlockTop, 0, true},
    {-600, 600, 4000, 4800, 0, kPlatformTop, 0, true},
};
constexpr StageRamp kQuayRamp = {-500, 500, kOutpostRampZ, kOutpostMinZ, 0, kOutpostTop, 0, true};

/// Whether the yard's ground tile with its lower corner at (x, z) is cut away: it lies in the pit, whose
/// floor is lower, or in the trench, which has none.
bool isCutTile(f32 x, f32 z) {
    return (x >= kPitMinX && x < kPitMaxX && z >= kPitMinZ && z < kPitMaxZ) || z < kTrenchMaxZ;
}

}  // namespace

void addBoxFaces(std::vector<StageFace>& faces, const ZeVector3& lo, const ZeVector3& hi, u32 colour,
                 bool hasTop) {
    const f32 x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    if (hasTop)
        faces.push_back({{{x0, y1, z1}, {x1, y1, z1}, {x0, y1, z0}, {x1, y1, z0}}, colour});
    faces.push_back({{{x0, y0, z1}, {x1, y0, z1}, {x0, y1, z1}, {x1, y1, z1}}, colour});  // +z
    faces.push_back({{{x1, y0, z0}, {x0, y0, z0}, {x1, y1, z0}, {x0, y1, z0}}, colour});  // -z
    faces.push_back({{{x1, y0, z1}, {x1, y0, z0}, {x1, y1, z1}, {x1, y1, z0}}, colour});  // +x
    faces.push_back({{{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z0}, {x0, y1, z1}}, colour});  // -x
}

void addRampFaces(std::vector<StageFace>& faces, const StageRamp& r) {
    // The surface from its +z edge to its -z edge, whichever end is high.
    const bool risesToZ = r.mHighZ > r.mLowZ;
    const f32 z0 = std::min(r.mLowZ, r.mHighZ), z1 = std::max(r.mLowZ, r.mHighZ);
    const f32 y0 = risesToZ ? r.mLowY : r.mHighY, y1 = risesToZ ? r.mHighY : r.mLowY;
    faces.push_back({{{r.mMinX, y1, z1}, {r.mMaxX, y1, z1}, {r.mMinX, y0, z0}, {r.mMaxX, y0, z0}}, kSteel});
    if (!r.mHasSides)
        return;
    const f32 b = r.mBaseY;
    faces.push_back({{{r.mMinX, b, z0}, {r.mMinX, b, z1}, {r.mMinX, y0, z0}, {r.mMinX, y1, z1}}, kSteel});
    faces.push_back({{{r.mMaxX, b, z1}, {r.mMaxX, b, z0}, {r.mMaxX, y1, z1}, {r.mMaxX, y0, z0}}, kSteel});
    // The end that stands above the ground.
    const f32 highZ = r.mHighZ, highY = r.mHighY;
    if (risesToZ)
        faces.push_back(
            {{{r.mMinX, b, highZ}, {r.mMaxX, b, highZ}, {r.mMinX, highY, highZ}, {r.mMaxX, highY, highZ}},
             kSteel});
    else
        faces.push_back(
            {{{r.mMaxX, b, highZ}, {r.mMinX, b, highZ}, {r.mMaxX, highY, highZ}, {r.mMinX, highY, highZ}},
             kSteel});
}

namespace {

/// Twice the area of the triangle (a, b, c).
f32 doubleArea(const ZeVector3& a, const ZeVector3& b, const ZeVector3& c) {
    return length(cross(b - a, c - a));
}

/// The face's two triangles (lower left, lower right, upper right) and (lower left, upper right, upper
/// left), outward by (B - A) x (C - B), leaving out those without area.
template <class Emit>
void forEachTriangle(const StageFace& face, Emit emit) {
    const ZeVector3* c = face.mCorner;
    if (doubleArea(c[0], c[1], c[3]) > 1.0f)
        emit(c[0], c[1], c[3]);
    if (doubleArea(c[0], c[3], c[2]) > 1.0f)
        emit(c[0], c[3], c[2]);
}

std::vector<u8> asBytes(const std::string& text) { return std::vector<u8>(text.begin(), text.end()); }

}  // namespace

DataFile stageModelFile(DataFlavour flavour, const char* path, const std::vector<StageFace>& faces) {
    figure_file::FigureDesc d;
    d.mJoints = {{0xFF, {0, 0, 0}}};
    for (const StageFace& face : faces)
        d.mQuads.push_back(
            {0, {face.mCorner[0], face.mCorner[1], face.mCorner[2], face.mCorner[3]}, face.mColour});
    return figureFile(flavour, path, d);
}

namespace {

/// An IEEE half of `v` (0 to 65504, no denormals), as the sky's texture coordinates are stored.
u16 halfOf(f32 v) {
    if (v <= 0.0f)
        return 0;
    u32 bits;
    std::memcpy(&bits, &v, 4);
    const s32 exponent = s32((bits >> 23) & 0xFF) - 127 + 15;
    if (exponent <= 0)
        return 0;
    return u16(u32(exponent) << 10 | ((bits >> 13) & 0x3FF));
}

}  // namespace

std::vector<DataFile> stageSkyFiles(const char* model, const char* texture, const StagePlan& plan) {
    constexpr u32 kWidth = 4, kHeight = 32;
    std::vector<u8> texels(kWidth * kHeight * 4);
    for (u32 y = 0; y < kHeight; ++y) {
        const f32 t = f32(y) / f32(kHeight - 1);  // 0 at the top
        const u8 r = u8(70 + 150 * t), g = u8(110 + 115 * t), b = u8(190 + 45 * t);
        for (u32 x = 0; x < kWidth; ++x) {
            u8* texel = &texels[(y * kWidth + x) * 4];
            texel[0] = b, texel[1] = g, texel[2] = r, texel[3] = 255;
        }
    }
    cTextureWriter writer(rTexture::Kind2D, 21, kWidth, kHeight, 1, 1);
    writer.setLevel(0, 0, texels.data(), u32(texels.size()));

    constexpr f32 kHalf = 30000.0f;
    const f32 centreZ = (plan.mMinZ + plan.mMaxZ) * 0.5f, base = plan.mGroundY;
    ModelDesc m;
    const auto put = [&](const ZeVector3& p, const ZeVector3& n, f32 v) {
        std::vector<u8>& out = m.mVertex[0];
        const f32 position[3] = {p.x, p.y, p.z};
        const u8* bytes = reinterpret_cast<const u8*>(position);
        out.insert(out.end(), bytes, bytes + sizeof(position));
        out.insert(out.end(),
                   {figure_file::unitByte(n.x), figure_file::unitByte(n.y), figure_file::unitByte(n.z), 255});
        out.insert(out.end(), {255, 128, 128, 255});  // tangent along +x
        const u16 coordinates[6] = {halfOf(0.5f), halfOf(v), 0, 0, 0, 0};
        bytes = reinterpret_cast<const u8*>(coordinates);
        out.insert(out.end(), bytes, bytes + sizeof(coordinates));
        m.mVertex[1].insert(m.mVertex[1].end(), {0, 0, 0, 0});
    };
    // Four walls from the zenith's row at their tops to the horizon's at ground level, a lid above and a
    // floor below, each seen from inside.
    const f32 lo = -kHalf, hi = kHalf, top = kHalf, low = -2000.0f;
    const ZeVector3 corners[4] = {{lo, base, lo + centreZ},
                                  {hi, base, lo + centreZ},
                                  {hi, base, hi + centreZ},
                                  {lo, base, hi + centreZ}};
    u32 vertex = 0;
    const auto strip = [&](const ZeVector3 quad[4], f32 vLow, f32 vHigh) {
        const ZeVector3 n = normalize(cross(quad[1] - quad[0], quad[2] - quad[0]));
        if (!m.mIndices.empty()) {
            m.mIndices.push_back(m.mIndices.back());
            m.mIndices.push_back(u16(vertex));
        }
        const f32 v[4] = {vLow, vLow, vHigh, vHigh};
        for (u32 i = 0; i < 4; ++i) {
            put(quad[i], n, v[i]);
            m.mIndices.push_back(u16(vertex++));
        }
        m.mPolygonNum += 2;
    };
    for (u32 side = 0; side < 4; ++side) {
        const ZeVector3 a = corners[side], b = corners[(side + 1) % 4];
        const ZeVector3 quad[4] = {a + ZeVector3(0, low, 0), b + ZeVector3(0, low, 0),
                                   a + ZeVector3(0, top, 0), b + ZeVector3(0, top, 0)};
        strip(quad, 1.0f, 0.0f);
    }
    const ZeVector3 lid[4] = {corners[0] + ZeVector3(0, top, 0), corners[1] + ZeVector3(0, top, 0),
                              corners[3] + ZeVector3(0, top, 0), corners[2] + ZeVector3(0, top, 0)};
    strip(lid, 0.0f, 0.0f);
    const ZeVector3 floor[4] = {corners[3] + ZeVector3(0, low, 0), corners[2] + ZeVector3(0, low, 0),
                                corners[0] + ZeVector3(0, low, 0), corners[1] + ZeVector3(0, low, 0)};
    strip(floor, 1.0f, 1.0f);
    m.mVertexNum = vertex;
    m.mTextures = {texture};
    constexpr u32 kSkyVertexKind = 2;
    m.mMaterials.push_back(
        modelMaterial(sShader::hashName("tCvMaterialStandard"), kSkyVertexKind, kSkyVertexKind, {1}));
    cModelData::Bound bound = {};
    const f32 boundSphere[4] = {0, base, centreZ, kHalf * 1.8f};
    std::copy(boundSphere, boundSphere + 4, bound.mSphere);
    const f32 boundMin[3] = {lo, base + low, lo + centreZ}, boundMax[3] = {hi, base + top, hi + centreZ};
    std::copy(boundMin, boundMin + 3, bound.mMin);
    std::copy(boundMax, boundMax + 3, bound.mMax);
    for (u32 axis = 0; axis < 3; ++axis) {
        bound.mObb[axis][axis] = 1.0f;
        bound.mExtent[axis] = (boundMax[axis] - boundMin[axis]) * 0.5f;
        bound.mObb[3][axis] = (boundMax[axis] + boundMin[axis]) * 0.5f;
    }
    bound.mObb[3][3] = 1.0f;
    m.mBounds.push_back(bound);
    cModelData::Primitive primitive = modelPrimitive(0, 0, 0, u32(m.mIndices.size()), 0, u16(vertex - 1), 1);
    primitive.mStride[0] = 32;
    primitive.mStride[1] = 4;
    m.mPrimitives.push_back(primitive);
    std::copy(boundSphere, boundSphere + 4, m.mSphere);
    std::copy(boundMin, boundMin + 3, m.mBoxMin);
    std::copy(boundMax, boundMax + 3, m.mBoxMax);
    m.mLightGroup = 1;
    return {{nativeDataPath(model, "mod"), asBytes(buildModel(m))},
            {nativeDataPath(texture, "tex"), writer.bytes()}};
}

// Faces are cut into triangles in order; a new part starts after every 500 of them.
DataFile stageCollisionFile(const char* path, const std::vector<StageFace>& faces) {
    SbcBuilder builder;
    u32 inPart = 0;
    builder.addPart();
    for (const StageFace& face : faces) {
        forEachTriangle(face, [&](const ZeVector3& a, const ZeVector3& b, const ZeVector3& c) {
            if (inPart == 500) {
                builder.addPart();
                inPart = 0;
            }
            builder.addTriangle(a, b, c, kStageAttr);
            ++inPart;
        });
    }
    return {nativeDataPath(path, "sbc"), asBytes(builder.build())};
}

// Every triangle gets vertices of its own (none are shared), and the material file holds four bytes a
// triangle, the material first.
std::vector<DataFile> stagePhysicsFiles(const char* name, const std::vector<StageFace>& faces,
                                        const std::vector<StageFace>& abyss) {
    std::vector<ZeFloat3> vertices;
    std::vector<u32> indices;
    std::vector<u8> materials;
    const auto addFace = [&](const StageFace& face, u8 material) {
        forEachTriangle(face, [&](const ZeVector3& a, const ZeVector3& b, const ZeVector3& c) {
            for (const ZeVector3& p : {a, b, c}) {
                indices.push_back(u32(vertices.size()));
                vertices.push_back({p.x * 0.01f, p.y * 0.01f, p.z * 0.01f});
            }
            materials.insert(materials.end(), {material, 0, 0, 0});
        });
    };
    for (const StageFace& face : faces)
        addFace(face, kGroundMaterial);
    for (const StageFace& face : abyss)
        addFace(face, kAbyssMaterial);
    const u32 triangles = u32(indices.size() / 3);
    cPhysicsPackWriter writer;
    writer.setWorld({{0.0f, -9.8f, 0.0f}, 2000.0f, 0.1f, 4, 1, 1});
    const u32 mesh = writer.mesh(vertices.data(), u32(vertices.size()), indices.data(), triangles);
    writer.addBody(writer.addSystem(), {}, mesh);
    const std::string path = std::string("havokdata\\") + name;
    return {{nativeDataPath(path, "hkx"), writer.finish()}, {nativeDataPath(path, "hkm"), materials}};
}

DataFile stageScriptFile(const char* layout, const std::vector<StageScript>& entries) {
    rScrList list;
    list.create();
    for (u32 i = 0; i < entries.size(); ++i) {
        auto* entry = static_cast<rScrList::ScrListTable*>(list.mScrListTable.get(i));
        entry->mType = entries[i].mType;
        entry->mListName.set(entries[i].mpName);
        entry->mPara1 = entries[i].mPara[0];
        entry->mPara2 = entries[i].mPara[1];
        entry->mPara3 = entries[i].mPara[2];
        entry->mPara4 = entries[i].mPara[3];
    }
    return {nativeDataPath(layout, "rsl"), savedBytes(list, false)};
}

// Each light is a unit track on line 29 whose child vector tracks set its properties with one step key
// at frame 0.
DataFile stageLightFile(const char* layout, const char* suffix) {
    using W = rSchedulerWriter;
    W writer;
    writer.mFrameNum = 1;
    const auto unitTrack = [&](const char* className) {
        W::TrackSpec unit;
        unit.mType = rScheduler::TypeUnit;
        unit.mLineOrParent = 29;
        unit.mName = writer.string(className);
        unit.mClassOrIndex = ZeClassInfo::hashName(className);
        return writer.add(unit);
    };
    const auto vectorTrack = [&](u32 parent, const char* property, u8 type, const ZeVector4& value) {
        W::TrackSpec track;
        track.mType = rScheduler::TypeVector;
        track.mPropertyType = type;
        track.mLineOrParent = parent;
        track.mName = writer.string(property);
        track.mKeys = {{0, rScheduler::ModeStep}};
        track.mValues = W::values(std::vector<f32>{value.x, value.y, value.z, value.w});
        writer.add(track);
    };
    const ZeVector3 sun = normalize(ZeVector3(-0.35f, 0.8f, -0.5f));
    const u32 sunTrack = unitTrack("uInfiniteLight");
    vectorTrack(sunTrack, "mDir", ZeProperty::TypeVector3, {sun.x, sun.y, sun.z, 0.0f});
    vectorTrack(sunTrack, "mColor", ZeProperty::TypeVector4, {0.8f, 0.76f, 0.68f, 1.0f});
    const u32 ambientTrack = unitTrack("uHemiSphereLight");
    vectorTrack(ambientTrack, "mColor", ZeProperty::TypeVector4, {0.42f, 0.46f, 0.54f, 0.0f});
    vectorTrack(ambientTrack, "mRevColor", ZeProperty::TypeVector3, {0.24f, 0.22f, 0.18f, 0.0f});
    vectorTrack(ambientTrack, "mDir", ZeProperty::TypeVector3, {0.0f, 1.0f, 0.0f, 0.0f});
    return {nativeDataPath(std::string(layout) + suffix, "sdl"), asBytes(writer.build())};
}

DataFile stageSceneBoxFile(const char* path, const StagePlan& plan) {
    cLayoutResourceXml<rSceneBoxLayout> layout;
    layout.mGridPoint0 = {plan.mMinX, plan.mGroundY, plan.mMinZ};
    layout.mGridPoint1 = {plan.mMaxX, plan.mGroundY, plan.mMaxZ};
    layout.resizeInfo(1);
    rSceneBoxLayout::LayoutInfo zone;
    zone.mShape = 5;
    zone.mSuccess = 0x4;
    zone.mFogStart = 2500.0f;
    zone.mFogEnd = 20000.0f;
    zone.mFogColor = {0.84f, 0.86f, 0.9f, 1.0f};
    layout.setInfo(&zone, 0);
    return {nativeDataPath(path, "sbl"), savedBytes(layout, true)};
}

namespace {

/// An upright prism over the rectangle from (x0, z0) to (x1, z1), from height y up by h. The corners go
/// round from the near left one along +z first: the way round the area and zone tests take.
template <class Area>
void setPrism(Area& area, f32 x0, f32 z0, f32 x1, f32 z1, f32 y, f32 h, f32 cornerY) {
    area.mShape = 1;
    area.mSetPos[0] = {x0, cornerY, z0};
    area.mSetPos[1] = {x0, cornerY, z1};
    area.mSetPos[2] = {x1, cornerY, z1};
    area.mSetPos[3] = {x1, cornerY, z0};
    area.mPosY = y;
    area.mHeight = h;
}

/// A trigger area's prism; its corners lie at height 0, the prism's own height is its test.
rAreaHitLayout::LayoutInfo areaHit(f32 x0, f32 z0, f32 x1, f32 z1, f32 y, f32 h) {
    rAreaHitLayout::LayoutInfo area;
    setPrism(area, x0, z0, x1, z1, y, h, 0.0f);
    return area;
}

/// The goal's area, which sets the mission's clear flag (bit 0x1 of mission word 7: flag kind 15, bit 31).
rAreaHitLayout::LayoutInfo goalArea(f32 x0, f32 z0, f32 x1, f32 z1, f32 y, f32 h) {
    rAreaHitLayout::LayoutInfo goal = areaHit(x0, z0, x1, z1, y, h);
    goal.mSuccess = 0x40;
    goal.mSuccessFlag1Ctrl = 1;
    goal.mSuccessFlag1Kind = 15;
    goal.mSuccessFlag1No = 31;
    return goal;
}

/// An area across the stage from z0 to z1, from below its ground to above a soldier's head.
rAreaHitLayout::LayoutInfo bandArea(const CampaignStage& stage, f32 z0, f32 z1) {
    return areaHit(stage.mPlan.mMinX, z0, stage.mPlan.mMaxX, z1, stage.mPlan.mGroundY - 500, 1500);
}

/// A checkpoint across the stage from z0 to z1 that continues play at its middle.
rAreaHitLayout::LayoutInfo checkpointArea(const CampaignStage& stage, f32 z0, f32 z1) {
    rAreaHitLayout::LayoutInfo checkpoint = bandArea(stage, z0, z1);
    checkpoint.mSuccess = 0x200;
    checkpoint.mContinuePos = {0, stage.mPlan.mGroundY, (z0 + z1) * 0.5f};
    return checkpoint;
}

/// An area across the stage from z0 to z1 that sends message `number` once; the mission's chapter may take
/// the number as a cue for a message of its own.
rAreaHitLayout::LayoutInfo messageArea(const CampaignStage& stage, f32 z0, f32 z1, u32 number) {
    rAreaHitLayout::LayoutInfo area = bandArea(stage, z0, z1);
    area.mSuccess = 0x1;
    area.mMessageNo = number;
    return area;
}

DataFile triggerAreaFile(const CampaignStage& stage, const std::vector<rAreaHitLayout::LayoutInfo>& areas) {
    cLayoutResourceXml<rAreaHitLayout> layout;
    layout.resizeInfo(u32(areas.size()));
    for (u32 i = 0; i < areas.size(); ++i)
        layout.setInfo(&areas[i], i);
    return {nativeDataPath(stage.mpLayout, "ahl"), savedBytes(layout, true)};
}

/// The yard's trigger areas: a checkpoint halfway down the yard and the goal on the platform.
DataFile yardTriggerAreas() {
    return triggerAreaFile(kYardStage,
                           {checkpointArea(kYardStage, 1500, 2000),
                            goalArea(kGoalMinX, kGoalMinZ, kGoalMaxX, kGoalMaxZ, kPlatformTop - 50, 600)});
}

/// The quay's trigger areas up the street: the cue of the snipers' message past the start, a checkpoint
/// halfway, the cue of the beacon's message before the ramp and the beacon's goal.
DataFile quayTriggerAreas() {
    return triggerAreaFile(
        kQuayStage,
        {messageArea(kQuayStage, -2000, -1500, kQuaySnipersCue), checkpointArea(kQuayStage, 2000, 2500),
         messageArea(kQuayStage, 4000, 4500, kQuayBeaconCue),
         goalArea(kBeaconMinX, kBeaconMinZ, kBeaconMaxX, kBeaconMaxZ, kQuayGround + kOutpostTop - 50, 600)});
}

/// The quay's object-set area: behind the empty mech's place to the sea wall, right of the start, which
/// places the enemy's mech once.
DataFile quaySetAreas() {
    cLayoutResourceXml<rAreaSetLayout> layout;
    layout.resizeInfo(1);
    rAreaSetLayout::LayoutInfo behind;
    setPrism(behind, kQuayEnemyMechAreaMinX, kQuayMinZ, kQuayEnemyMechAreaMaxX, kQuayEnemyMechAreaZ,
             kQuayGround - 500, 2000, 0.0f);
    behind.mSuccess = 0x80;
    behind.mObjSetNo = u16(kQuayEnemyMechSet);
    layout.setInfo(&behind, 0);
    return {nativeDataPath("tool\\mission10\\s100", "asl"), savedBytes(layout, true)};
}

/// A sound zone's prism, its centre in the middle.
rSoundSeg::LayoutInfo soundZone(f32 x0, f32 z0, f32 x1, f32 z1, f32 y, f32 h) {
    rSoundSeg::LayoutInfo item;
    setPrism(item, x0, z0, x1, z1, y, h, y);
    item.mSetPosC = {(x0 + x1) * 0.5f, y + h * 0.5f, (z0 + z1) * 0.5f};
    return item;
}

/// The sound segments: a hum from the nearest point of the first prism, and a chime once on entering the
/// second, both from the stage's bank.
DataFile soundSegments(const CampaignStage& stage, rSoundSeg::LayoutInfo hum, rSoundSeg::LayoutInfo chime) {
    cLayoutResourceXml<rSoundSeg> layout;
    layout.resizeInfo(2);
    const u64 bank = sResource::makeKey(&rSoundRequest::sClassRecord,
                                        (std::string("SoundN\\se\\") + stage.mpBank).c_str());
    hum.mCheck = 0xC0000001;
    hum.mSeRequestSndFileId = bank;
    hum.mSeRequestNo = 0;
    layout.setInfo(&hum, 0);
    chime.mCheck = 0xC0000010;
    chime.mSuccess = 0x1;
    chime.mSeRequestSndFileId = bank;
    chime.mSeRequestNo = 1;
    layout.setInfo(&chime, 1);
    return {nativeDataPath(stage.mpSegment, "seg"), savedBytes(layout, true)};
}

/// Where the segment from `from` to `to` first meets the triangle (a, b, c), as a fraction of its length;
/// 2 when it does not.
f32 segmentMeets(const ZeVector3& from, const ZeVector3& to, const ZeVector3& a, const ZeVector3& b,
                 const ZeVector3& c) {
    const ZeVector3 d = to - from, e1 = b - a, e2 = c - a;
    const ZeVector3 p = cross(d, e2);
    const f32 det = dot(e1, p);
    if (std::fabs(det) < 1e-6f)
        return 2.0f;
    const ZeVector3 s = from - a;
    const f32 u = dot(s, p) / det;
    const ZeVector3 q = cross(s, e1);
    const f32 v = dot(d, q) / det;
    const f32 t = dot(e2, q) / det;
    return u < 0.0f || v < 0.0f || u + v > 1.0f || t < 0.0f || t > 1.0f ? 2.0f : t;
}

}  // namespace

DataFile stageRouteFile(const char* path, const std::vector<StageFace>& faces, const StagePlan& plan) {
    struct Cell {
        f32 mX, mZ, mY;
        bool mIsOpen;
        u32 mNode;
        bool mIsCover;
    };
    const s32 kColumns = s32((plan.mMaxX - plan.mMinX) / kTile),
              kRows = s32((plan.mMaxZ - plan.mMinZ) / kTile);
    const auto firstHit = [&](const ZeVector3& from, const ZeVector3& to, bool floors, f32& at) {
        at = 2.0f;
        for (const StageFace& face : faces) {
            const ZeVector3 n =
                normalize(cross(face.mCorner[1] - face.mCorner[0], face.mCorner[2] - face.mCorner[0]));
            if ((n.y > 0.5f) != floors)
                continue;
            forEachTriangle(face, [&](const ZeVector3& a, const ZeVector3& b, const ZeVector3& c) {
                at = std::min(at, segmentMeets(from, to, a, b, c));
            });
        }
        return at <= 1.0f;
    };
    std::vector<Cell> cells;
    for (s32 row = 0; row < kRows; ++row) {
        for (s32 column = 0; column < kColumns; ++column) {
            Cell cell{plan.mMinX + (f32(column) + 0.5f) * kTile,
                      plan.mMinZ + (f32(row) + 0.5f) * kTile,
                      0,
                      false,
                      0,
                      false};
            f32 at = 0;
            const ZeVector3 top(cell.mX, plan.mGroundY + 1000, cell.mZ),
                bottom(cell.mX, plan.mGroundY - 1000, cell.mZ);
            if (firstHit(top, bottom, true, at)) {
                cell.mY = plan.mGroundY + 1000.0f - at * 2000.0f;
                // Open ground: nothing stands in the cell up to head height.
                f32 wall = 0;
                const ZeVector3 foot(cell.mX, cell.mY + 20, cell.mZ), head(cell.mX, cell.mY + 180, cell.mZ);
                cell.mIsOpen = !firstHit(foot, head, false, wall) && !firstHit(foot, head, true, wall);
            }
            cells.push_back(cell);
        }
    }
    const s32 steps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    std::vector<std::vector<u32>> links(cells.size());
    for (s32 row = 0; row < kRows; ++row) {
        for (s32 column = 0; column < kColumns; ++column) {
            Cell& cell = cells[size_t(row * kColumns + column)];
            if (!cell.mIsOpen)
                continue;
            for (const auto& step : steps) {
                const s32 c = column + step[0], r = row + step[1];
                if (c < 0 || r < 0 || c >= kColumns || r >= kRows)
                    continue;
                const u32 other = u32(r * kColumns + c);
                const Cell& next = cells[other];
                if (!next.mIsOpen || std::fabs(next.mY - cell.mY) > 260.0f)
                    continue;
                // Knee, waist and chest high: a low wall between marks both ends as cover.
                bool isBlocked = false;
                for (const f32 rise : {40.0f, 100.0f, 160.0f}) {
                    f32 at = 0;
                    if (firstHit({cell.mX, cell.mY + rise, cell.mZ}, {next.mX, next.mY + rise, next.mZ},
                                 false, at)) {
                        isBlocked = true;
                        if (rise < 150.0f)
                            cell.mIsCover = true;
                    }
                }
                if (!isBlocked)
                    links[size_t(row * kColumns + column)].push_back(other);
            }
        }
    }
    std::vector<u32> used;
    for (u32 i = 0; i < cells.size(); ++i) {
        if (!links[i].empty()) {
            cells[i].mNode = u32(used.size());
            used.push_back(i);
        }
    }
    rRouteNodeXml route;
    route.create();
    route.resizeNodes(u32(used.size()));
    route.mRouteHead.mNodeNum = u32(used.size());
    route.mRouteHead.mFileSize = route.mRouteHead.mHeadSize + 256 * u32(used.size());
    for (u32 n = 0; n < used.size(); ++n) {
        const Cell& cell = cells[used[n]];
        nodeData node;
        node.mMinPos = {cell.mX - kTile * 0.5f, cell.mY - 50.0f, cell.mZ - kTile * 0.5f};
        node.mMaxPos = {cell.mX + kTile * 0.5f, cell.mY + 250.0f, cell.mZ + kTile * 0.5f};
        node.mHitFlag = 2;
        for (u32 other : links[used[n]]) {
            if (node.mLinkNum == nodeData::kUsedLinkMax || links[other].empty())
                continue;
            const Cell& next = cells[other];
            nodeLink& link = node.mNodeLink[node.mLinkNum++];
            link.mLinkId = u16(next.mNode);
            link.mFCost = length(ZeVector3(next.mX - cell.mX, next.mY - cell.mY, next.mZ - cell.mZ));
        }
        route.setNode(&node, n);
        route.getNode(n)->mAttribute = cell.mIsCover ? 0x1000000 : 0;
    }
    return {nativeDataPath(path, "route"), savedBytes(route, true)};
}

void placeSetEntry(cObjSetDataBase& entry, s32 kind, u8 group, u8 id, u8 type, const ZeVector3& at, f32 yaw) {
    entry.mId = kind;
    entry.mGroupNo = 0;
    entry.mControlStatus = 3;
    entry.mUcharParam.mIsEnable = true;
    entry.mUcharParam.mGroup = group;
    entry.mUcharParam.mId = id;
    entry.mUcharParam.mType = type;
    entry.mPosition = at;
    entry.mAngle = {0, yaw, 0};
}

void thinkSetEntry(cObjSetDataBase& entry, u8 controller, u32 thinkId) {
    entry.mUctrlParam.mIsEnable = true;
    entry.mUctrlParam.mId = controller;
    entry.mUctrlParam.mThinkGroup = u8(thinkId >> 24);
    entry.mUctrlParam.mThinkId = u8(thinkId >> 16);
    entry.mUctrlParam.mThinkType = u8(thinkId >> 8);
    entry.mUctrlParam.mThinkKind = u8(thinkId);
}

namespace {

/// An enemy's place in an object set: where it stands, its yaw in degrees and, for a creature, its kind,
/// its class's id byte, its think and user word 11 (non-zero: the individual fights where it is placed).
struct StageEnemy {
    ZeVector3 mAt;
    f32 mYaw;
    u8 mKind;
    u8 mClass = 0x00;
    u32 mThink = 0x1A030000;
    u32 mStanding = 0;
    s32 mSet = 0;  // the object set that places it: 0 at the stage's start
};

/// An object set at `path` whose entries are in group 0, which the stage spawns at its start, but for mechs
/// placed by a set of their own: enemy soldiers with machine guns who patrol, clawed creatures, light mechs
/// with a vulcan in each hand, empty ones that a soldier may board and enemy ones with their own think, and
/// stage objects, those with a brain under a stage-object controller.
DataFile objectSet(const char* path, const std::vector<StageEnemy>& soldiers,
                   const std::vector<StageEnemy>& creatures, const std::vector<StageEnemy>& mechs = {},
                   const std::vector<StageProp>& props = {}) {
    auto* set = new rObjSetXml;
    for (u32 i = 0; i < soldiers.size(); ++i) {
        cHmSetData& soldier = set->mHmSetData[i];
        placeSetEntry(soldier, 0, 1, 0x40, 0, soldiers[i].mAt, soldiers[i].mYaw);
        thinkSetEntry(soldier, 0x08, 0x1A014000);
        soldier.mRightArm.mIsEnable = true;
        soldier.mRightArm.mGroup = 4;
        soldier.mRightArm.mId = 0x01;
    }
    for (u32 i = 0; i < creatures.size(); ++i) {
        cGhSetData& creature = set->mGhSetData[i];
        placeSetEntry(creature, 2, 3, creatures[i].mClass, 0, creatures[i].mAt, creatures[i].mYaw);
        creature.mUcharParam.mKind = creatures[i].mKind;
        creature.mUserData[11] = creatures[i].mStanding;
        thinkSetEntry(creature, 0x08, creatures[i].mThink);
    }
    for (u32 i = 0; i < props.size(); ++i) {
        cOmSetData& prop = set->mOmSetData[i];
        const u32 id = props[i].mClassId;
        placeSetEntry(prop, 3, u8(id >> 24), u8(id >> 16), u8(id >> 8), props[i].mAt, props[i].mYaw);
        prop.mControlStatus = 0;
        if (props[i].mBrainId)
            thinkSetEntry(prop, 0x20, props[i].mBrainId);  // the stage-object controller
    }
    u32 pilotNum = 0;
    for (u32 i = 0; i < mechs.size(); ++i) {
        cRgSetData& mech = set->mRgSetData[i];
        placeSetEntry(mech, 1, 2, 0x05, 0, mechs[i].mAt, mechs[i].mYaw);
        mech.mUcharParam.mKind = mechs[i].mKind;
        mech.mGroupNo = mechs[i].mSet;
        if (mechs[i].mThink == kEnemyMechThink) {
            // An enemy soldier at its controls, in no group so the stage never spawns him on foot.
            const u32 slot = u32(soldiers.size()) + pilotNum++;
            cHmSetData& pilot = set->mHmSetData[slot];
            placeSetEntry(pilot, 0, 1, 0x40, 0, mechs[i].mAt, mechs[i].mYaw);
            pilot.mGroupNo = -1;
            thinkSetEntry(pilot, 0x08, 0x1A014000);
            thinkSetEntry(mech, 0x08, kEnemyMechThink);
            mech.mRiderParam = s32(slot);
        } else {
            mech.mControlStatus = 0;  // empty: no controller, waiting for a rider
        }
        for (cUcharcterCreateParam* arm : {&mech.mRightArm, &mech.mLeftArm}) {
            arm->mIsEnable = true;  // a vulcan in each hand
            arm->mGroup = 4;
            arm->mId = 0x41;
        }
    }
    set->buildImage();
    DataFile file{nativeDataPath(path, "osf"), savedBytes(*set, true)};
    delete set;
    return file;
}

/// The yard's enemies (stage group 0x220): three soldiers, one ahead of the start, one by the pit and one
/// on the raised block; the creature lies buried in its lair and rises facing the start when the player
/// comes near.
DataFile yardObjectSet() {
    return objectSet("tool\\mission00\\s220",
                     {{{0, 0, -1500}, 180, 0}, {{2600, 0, 2300}, -90, 0}, {{-2500, kBlockTop, 1800}, 180, 0}},
                     {{kLairCreature, -90, kBuriedUntilNear}});
}

/// The quay's enemies (stage group 0x100): a soldier in the street, one by the west houses and one on the
/// beacon's platform; the creature lies buried between the east houses and rises facing the street; the
/// flier hovers over the street's far end facing down it and fights from there. An empty light mech armed
/// with two vulcans waits beside the street ahead of the start, facing up it; the enemy's, piloted, comes
/// there facing down the street once the area behind it is entered.
DataFile quayObjectSet() {
    return objectSet(
        "tool\\mission10\\s100",
        {{{0, kQuayGround, 1000}, 180, 0},
         {{-1200, kQuayGround, 3800}, 180, 0},
         {{600, kQuayGround + kOutpostTop, 6300}, 180, 0}},
        {{kQuayCreature, -90, kBuriedUntilNear}, {kQuayFlier, 180, 0, kQuayFlierClass, kQuayFlierThink, 1}},
        {{kQuayMech, 0, 0}, {kQuayEnemyMech, 180, 0, 0x05, kEnemyMechThink, 0, kQuayEnemyMechSet}},
        quayProps());
}

/// The yard's faces: its ground tiles, the pit and the trench, its solids and ramps and the goal's mark.
std::vector<StageFace> yardFaces() {
    std::vector<StageFace> faces;
    for (f32 x = kStageMinX; x < kStageMaxX; x += kTile) {
        for (f32 z = kStageMinZ; z < kStageMaxZ; z += kTile) {
            if (isCutTile(x, z))
                continue;
            const bool odd = (s32((x - kStageMinX) / kTile) + s32((z - kStageMinZ) / kTile)) % 2 != 0;
            faces.push_back({{{x, 0, z + kTile}, {x + kTile, 0, z + kTile}, {x, 0, z}, {x + kTile, 0, z}},
                             odd ? kGrassB : kGrassA});
        }
    }
    // The pit: its floor and its three walls facing in; the ramp closes its +z side.
    const f32 x0 = kPitMinX, x1 = kPitMaxX, z0 = kPitMinZ, z1 = kPitMaxZ, y0 = kPitFloor;
    faces.push_back({{{x0, y0, kPitRampZ}, {x1, y0, kPitRampZ}, {x0, y0, z0}, {x1, y0, z0}}, kEarth});
    faces.push_back({{{x0, y0, z1}, {x0, y0, z0}, {x0, 0, z1}, {x0, 0, z0}}, kEarth});
    faces.push_back({{{x1, y0, z0}, {x1, y0, z1}, {x1, 0, z0}, {x1, 0, z1}}, kEarth});
    faces.push_back({{{x0, y0, z0}, {x1, y0, z0}, {x0, 0, z0}, {x1, 0, z0}}, kEarth});
    // The trench: its walls facing in, from its bottom up to the ground.
    const f32 t0 = kStageMinZ, t1 = kTrenchMaxZ, b = kTrenchBottom;
    faces.push_back(
        {{{kStageMaxX, b, t1}, {kStageMinX, b, t1}, {kStageMaxX, 0, t1}, {kStageMinX, 0, t1}}, kEarth});
    faces.push_back(
        {{{kStageMinX, b, t0}, {kStageMaxX, b, t0}, {kStageMinX, 0, t0}, {kStageMaxX, 0, t0}}, kEarth});
    faces.push_back(
        {{{kStageMinX, b, t1}, {kStageMinX, b, t0}, {kStageMinX, 0, t1}, {kStageMinX, 0, t0}}, kEarth});
    faces.push_back(
        {{{kStageMaxX, b, t0}, {kStageMaxX, b, t1}, {kStageMaxX, 0, t0}, {kStageMaxX, 0, t1}}, kEarth});
    for (const StageSolid& solid : kSolids)
        addBoxFaces(faces, solid.mMin, solid.mMax, solid.mColour);
    for (const StageRamp& ramp : kRamps)
        addRampFaces(faces, ramp);
    // The goal's mark on the platform, a finger above it.
    faces.push_back({{{kGoalMinX, kPlatformTop + 1, kGoalMaxZ},
                      {kGoalMaxX, kPlatformTop + 1, kGoalMaxZ},
                      {kGoalMinX, kPlatformTop + 1, kGoalMinZ},
                      {kGoalMaxX, kPlatformTop + 1, kGoalMinZ}},
                     kGoalPaint});
    return faces;
}

/// The quay's faces: its paving, the sea wall down to the seabed, which reaches out under the water all
/// round, its solids, the ramp up to the beacon's platform and the goal's mark there.
std::vector<StageFace> quayFaces() {
    std::vector<StageFace> faces;
    const f32 g = kQuayGround;
    for (f32 x = kQuayMinX; x < kQuayMaxX; x += kTile) {
        for (f32 z = kQuayMinZ; z < kQuayMaxZ; z += kTile) {
            const bool odd = (s32((x - kQuayMinX) / kTile) + s32((z - kQuayMinZ) / kTile)) % 2 != 0;
            faces.push_back({{{x, g, z + kTile}, {x + kTile, g, z + kTile}, {x, g, z}, {x + kTile, g, z}},
                             odd ? kPavingB : kPavingA});
        }
    }
    addBoxFaces(faces, {kQuayMinX - kParapetThick, kSeabed, kQuayMinZ - kParapetThick},
                {kQuayMaxX + kParapetThick, g, kQuayMaxZ + kParapetThick}, kSeaWall, false);
    const f32 x0 = kQuayMinX - kSeaReach, x1 = kQuayMaxX + kSeaReach, z0 = kQuayMinZ - kSeaReach,
              z1 = kQuayMaxZ + kSeaReach;
    faces.push_back({{{x0, kSeabed, z1}, {x1, kSeabed, z1}, {x0, kSeabed, z0}, {x1, kSeabed, z0}}, kSand});
    const ZeVector3 up(0, g, 0);
    for (const StageSolid& solid : kQuaySolids)
        addBoxFaces(faces, solid.mMin + up, solid.mMax + up, solid.mColour);
    StageRamp ramp = kQuayRamp;
    ramp.mLowY += g, ramp.mHighY += g, ramp.mBaseY += g;
    addRampFaces(faces, ramp);
    const f32 mark = g + kOutpostTop + 1;
    faces.push_back({{{kBeaconMinX, mark, kBeaconMaxZ},
                      {kBeaconMaxX, mark, kBeaconMaxZ},
                      {kBeaconMinX, mark, kBeaconMinZ},
                      {kBeaconMaxX, mark, kBeaconMinZ}},
                     kGoalPaint});
    return faces;
}

/// The water's surface round the quay, as far as the sky: seen, not stood on.
StageFace quayWater() {
    constexpr f32 kReach = 25000.0f;
    const f32 x0 = -kReach, x1 = kReach, z0 = 2000.0f - kReach, z1 = 2000.0f + kReach, y = kQuayWater;
    return {{{x0, y, z1}, {x1, y, z1}, {x0, y, z0}, {x1, y, z0}}, kWater};
}

}  // namespace

std::vector<StageFace> stageFaces(u32 stage) { return stage == 0x104 ? quayFaces() : yardFaces(); }

bool facesMeetSegment(const std::vector<StageFace>& faces, const ZeVector3& from, const ZeVector3& to) {
    bool meets = false;
    for (const StageFace& face : faces)
        forEachTriangle(face, [&](const ZeVector3& a, const ZeVector3& b, const ZeVector3& c) {
            meets = meets || segmentMeets(from, to, a, b, c) <= 1.0f;
        });
    return meets;
}

namespace {

/// A campaign stage's files: its model of the faces `seen`, its sky, the collision and physics mesh of
/// `faces` with the `abyss` faces below, the route graph, script list, light timeline and scene boxes, and
/// the stage's object set, trigger areas and sound segments with its bank's tone at `toneHz`.
std::vector<DataFile> campaignStageFiles(DataFlavour flavour, const CampaignStage& stage,
                                         const std::vector<StageFace>& faces,
                                         const std::vector<StageFace>& seen,
                                         const std::vector<StageFace>& abyss, std::vector<DataFile> own,
                                         f32 toneHz) {
    std::vector<DataFile> files;
    const auto add = [&](std::vector<DataFile> more) {
        for (DataFile& file : more)
            files.push_back(std::move(file));
    };
    files.push_back(stageModelFile(flavour, stage.mpModel, seen));
    add(stageSkyFiles(stage.mpSky, stage.mpSkyTexture, stage.mPlan));
    files.push_back(stageCollisionFile(stage.mpModel, faces));
    add(stagePhysicsFiles(stage.mpPhysics, faces, abyss));
    // The script list: the stage model and sky, the collision, the start, the bounds with the bottom 1000
    // below the lowest floor, and the stage's bank.
    const StagePlan& plan = stage.mPlan;
    const std::vector<StageScript> scripts = {
        {1, stage.mpModel, {0, 0, 0, 0}},
        {1, stage.mpSky, {stage.mSkySlot, 0, 1, 0}},
        {2, stage.mpModel, {0, 3, 0, 0}},
        {5, "", {0, s32(plan.mGroundY), s32(stage.mStartZ), 0}},
        {6, "", {0, 0, 0, 0}},
        {7, "", {s32(plan.mMinX) - 400, s32(stage.mFloor) - 1000, s32(plan.mMinZ) - 400, 0}},
        {8, "", {s32(plan.mMaxX) + 400, s32(plan.mGroundY) + 6000, s32(plan.mMaxZ) + 400, 0}},
        {9, stage.mpBank, {0, 0, 0, 0}},
    };
    files.insert(files.end(),
                 {stageRouteFile(stage.mpRoute, faces, plan), stageScriptFile(stage.mpLayout, scripts),
                  stageLightFile(stage.mpLayout), stageSceneBoxFile(stage.mpLayout, plan)});
    add(std::move(own));
    add(toneBankFiles(stage.mpBank, toneHz, 48000, 2));
    return files;
}

}  // namespace

std::vector<DataFile> stageFiles(DataFlavour flavour) {
    // The yard: the abyss plane lies under the trench behind the start.
    const std::vector<StageFace> yard = yardFaces();
    std::vector<DataFile> files = campaignStageFiles(
        flavour, kYardStage, yard, yard,
        {{{{kStageMinX, kAbyssY, kTrenchMaxZ},
           {kStageMaxX, kAbyssY, kTrenchMaxZ},
           {kStageMinX, kAbyssY, kStageMinZ},
           {kStageMaxX, kAbyssY, kStageMinZ}},
          0}},
        {yardObjectSet(), yardTriggerAreas(),
         soundSegments(kYardStage, soundZone(kPitMinX, kPitMinZ, kPitMaxX, kPitMaxZ, kPitFloor, 600),
                       soundZone(kGoalMinX, kGoalMinZ, kGoalMaxX, kGoalMaxZ, kPlatformTop - 50, 600))},
        110.0f);
    // The quay: its model shows the water too; the seabed is the physics world's ground. The water laps along
    // the sea wall behind the start; the beacon chimes on reaching it.
    const std::vector<StageFace> quay = quayFaces();
    std::vector<StageFace> seen = quay;
    seen.push_back(quayWater());
    std::vector<DataFile> quayFiles = campaignStageFiles(
        flavour, kQuayStage, quay, seen, {},
        {quayObjectSet(), quayTriggerAreas(), quaySetAreas(),
         soundSegments(kQuayStage,
                       soundZone(kQuayMinX, kQuayMinZ - 500, kQuayMaxX, kQuayMinZ, kQuayWater, 600),
                       soundZone(kBeaconMinX, kBeaconMinZ, kBeaconMaxX, kBeaconMaxZ,
                                 kQuayGround + kOutpostTop - 50, 600))},
        82.0f);
    for (DataFile& file : quayFiles)
        files.push_back(std::move(file));
    return files;
}
