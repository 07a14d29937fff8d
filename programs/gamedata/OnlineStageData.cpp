#include "OnlineStageData.h"

#include "CharacterData.h"
#include "GameFiles.h"
#include "HumanFiles.h"
#include "HumanMotions.h"
#include "WeaponData.h"
#include "rObjSet.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <utility>

namespace {

constexpr const char* kArenaModel = "scr\\stage8\\s810\\s810";
constexpr const char* kArenaSky = "scr\\stage8\\s810\\s810sky";
constexpr const char* kArenaSkyTexture = "scr\\stage8\\s810\\s810sky_BM";
constexpr const char* kArenaLayout = "tool\\missione0\\s810";  // script list, scene boxes, object sets, light
constexpr const char* kArenaBank = "ST\\ST_0810\\ST_0810";

constexpr f32 kTile = 500.0f;
constexpr f32 kWallHeight = 600.0f, kWallThick = 200.0f;
/// Each base's depth from its end wall, painted in its team's colour.
constexpr f32 kBaseDepth = 1000.0f;

// Colours (0xRRGGBB): two concretes, the walls' dark concrete, the two teams' paints on the bases and their
// cover, and the crates' steel.
constexpr u32 kConcreteA = 0x8E8A82, kConcreteB = 0x7E7A73, kWall = 0x55534F, kRed = 0x9A3B32,
              kRedCover = 0x7A2E28, kBlue = 0x36578E, kBlueCover = 0x2B4570, kSteel = 0x5E6670;

constexpr f32 kG = kArenaGroundY;

/// The walls round the arena.
constexpr StageSolid kArenaWalls[] = {
    {{kArenaMinX - kWallThick, kG, kArenaMinZ - kWallThick},
     {kArenaMaxX + kWallThick, kG + kWallHeight, kArenaMinZ},
     kWall},
    {{kArenaMinX - kWallThick, kG, kArenaMaxZ},
     {kArenaMaxX + kWallThick, kG + kWallHeight, kArenaMaxZ + kWallThick},
     kWall},
    {{kArenaMinX - kWallThick, kG, kArenaMinZ}, {kArenaMinX, kG + kWallHeight, kArenaMaxZ}, kWall},
    {{kArenaMaxX, kG, kArenaMinZ}, {kArenaMaxX + kWallThick, kG + kWallHeight, kArenaMaxZ}, kWall},
};

/// The south half's cover, which the north half mirrors through the middle: the base's two low walls with a
/// gap between, the crates on the flanks and half of the middle block.
constexpr StageSolid kSouthCover[] = {
    {{-1300, kG, -2060}, {-300, kG + 120, -2000}, kRedCover},
    {{300, kG, -2060}, {1300, kG + 120, -2000}, kRedCover},
    {{-1900, kG, -1100}, {-1660, kG + 240, -860}, kSteel},
    {{1660, kG, -1100}, {1900, kG + 240, -860}, kSteel},
    {{-300, kG, -1600}, {300, kG + 120, -1540}, kSteel},
};

/// The middle block, full cover from either end.
constexpr StageSolid kMiddleBlock = {{-400, kG, -400}, {400, kG + 300, 400}, kWall};

/// `solid` turned half round the middle, onto the north half.
StageSolid mirrored(const StageSolid& solid, u32 colour) {
    return {
        {-solid.mMax.x, solid.mMin.y, -solid.mMax.z}, {-solid.mMin.x, solid.mMax.y, -solid.mMin.z}, colour};
}

/// Where a weapon lying about is put back: on the flanks, before each base and at the far corners.
constexpr ZeVector3 kWeaponSpawns[] = {{-1200, kG, 0}, {1200, kG, 0},      {0, kG, -1200},
                                       {0, kG, 1200},  {-2000, kG, -2000}, {2000, kG, 2000}};

/// The depths of the free-for-all pairs, the first two players' first: clear of the cover between them.
constexpr f32 kPairZ[kArenaPlayerNum / 2] = {-1200, 1200, -1800, 1800, -600, 600, -2400, 2400};

/// The object set's start points: each end team's across its base facing the middle, the third and fourth
/// teams' on the west and east sides facing across, the free-for-all players' in pairs across the open
/// ground, where each comes back too; and the weapons' spawn positions. None is in a set group that spawns:
/// nothing is placed.
DataFile arenaObjectSet(u32 number) {
    auto* set = new rObjSetXml;
    u32 slot = 0;
    const auto point = [&](s32 kind, const ZeVector3& at, f32 yaw) {
        cHmSetData& entry = set->mHmSetData[slot++];
        entry.mId = 0;
        entry.mGroupNo = kind;
        entry.mPosition = at;
        entry.mAngle = {0, yaw, 0};
    };
    for (u32 i = 0; i < kArenaEndStartNum; ++i) {
        const f32 x = -900.0f + 600.0f * f32(i);
        point(kArenaTeamStartKind, {x, kG, -kArenaStartLineZ}, 0);
        point(kArenaTeamStartKind + 1, {-x, kG, kArenaStartLineZ}, 180);
    }
    for (const f32 z : {-500.0f, 500.0f}) {
        point(kArenaTeamStartKind + 2, {kArenaMinX + 500.0f, kG, z}, 90);
        point(kArenaTeamStartKind + 3, {kArenaMaxX - 500.0f, kG, -z}, -90);
    }
    for (u32 player = 0; player < kArenaPlayerNum; ++player) {
        const bool west = player % 2 == 0;
        const ZeVector3 at = {west ? -kArenaPairX : kArenaPairX, kG, kPairZ[player / 2]};
        point(kArenaPlayerStartKind + s32(player), at, west ? 90 : -90);
        point(kArenaRespawnKind, at, west ? 90 : -90);
    }
    for (u32 i = 0; i < std::size(kWeaponSpawns); ++i) {
        cWpSetData& entry = set->mWpSetData[i];
        entry.mId = 4;
        entry.mGroupNo = -1;
        entry.mPosition = kWeaponSpawns[i];
    }
    set->buildImage();
    char suffix[8];
    std::snprintf(suffix, sizeof(suffix), "-%02u", number);
    DataFile file{nativeDataPath(std::string(kArenaLayout) + suffix, "osf"), savedBytes(*set, true)};
    delete set;
    return file;
}

/// The online soldier's colours: steel-grey fatigues, black boots, a white tail; the patterns' textures in
/// red, blue, yellow and green.
constexpr SoldierColours kOnlineColours = {0x6A7078, 0x4A4F56, 0x1C1C1E, 0xD6A27C, 0xE8E8E0};
constexpr u32 kPatternColours[4] = {0xB83A30, 0x3A62B0, 0xD0B040, 0x4A9A48};

// The heavy shell's and the plasma shell's sets but those the campaign's grenade has already.
constexpr u32 kOnlineShellEffects[] = {0x060000EE, 0x060000EF, 0x03000050, 0x03000051, 0x03000052,
                                       0x03000053, 0x0400017D, 0x0400017E, 0x0400017F, 0x04000180,
                                       0x060000F0, 0x060000F1, 0x060000EC, 0x060000ED, 0x04000181,
                                       0x04000182, 0x03000054, 0x03000055};

}  // namespace

std::vector<StageFace> arenaFaces() {
    std::vector<StageFace> faces;
    for (f32 x = kArenaMinX; x < kArenaMaxX; x += kTile) {
        for (f32 z = kArenaMinZ; z < kArenaMaxZ; z += kTile) {
            const bool odd = (s32((x - kArenaMinX) / kTile) + s32((z - kArenaMinZ) / kTile)) % 2 != 0;
            u32 colour = odd ? kConcreteB : kConcreteA;
            if (z < kArenaMinZ + kBaseDepth)
                colour = kRed;
            else if (z + kTile > kArenaMaxZ - kBaseDepth)
                colour = kBlue;
            faces.push_back(
                {{{x, kG, z + kTile}, {x + kTile, kG, z + kTile}, {x, kG, z}, {x + kTile, kG, z}}, colour});
        }
    }
    for (const StageSolid& wall : kArenaWalls)
        addBoxFaces(faces, wall.mMin, wall.mMax, wall.mColour);
    for (const StageSolid& cover : kSouthCover) {
        addBoxFaces(faces, cover.mMin, cover.mMax, cover.mColour);
        const StageSolid north = mirrored(cover, cover.mColour == kRedCover ? kBlueCover : cover.mColour);
        addBoxFaces(faces, north.mMin, north.mMax, north.mColour);
    }
    addBoxFaces(faces, kMiddleBlock.mMin, kMiddleBlock.mMax, kMiddleBlock.mColour);
    return faces;
}

std::vector<DataFile> arenaFiles(DataFlavour flavour) {
    const std::vector<StageFace> faces = arenaFaces();
    constexpr StagePlan plan = {kArenaMinX, kArenaMinZ, kArenaMaxX, kArenaMaxZ, kArenaGroundY};
    // The script list: the model and sky, the collision, the first team's start (the match places every
    // player on a start point of the object set), the bounds and the stage's bank.
    const std::vector<StageScript> scripts = {
        {1, kArenaModel, {0, 0, 0, 0}},
        {1, kArenaSky, {1, 0, 1, 0}},
        {2, kArenaModel, {0, 3, 0, 0}},
        {5, "", {0, s32(kG), -s32(kArenaStartLineZ), 0}},
        {6, "", {0, 0, 0, 0}},
        {7, "", {s32(kArenaMinX) - 400, s32(kG) - 1000, s32(kArenaMinZ) - 400, 0}},
        {8, "", {s32(kArenaMaxX) + 400, s32(kG) + 6000, s32(kArenaMaxZ) + 400, 0}},
        {9, kArenaBank, {0, 0, 0, 0}},
    };
    std::vector<DataFile> files = {stageModelFile(flavour, kArenaModel, faces),
                                   stageCollisionFile(kArenaModel, faces)};
    const auto add = [&](std::vector<DataFile> more) {
        for (DataFile& file : more)
            files.push_back(std::move(file));
    };
    add(stageSkyFiles(kArenaSky, kArenaSkyTexture, plan));
    add(stagePhysicsFiles("havs810", faces, {}));
    files.insert(files.end(),
                 {stageScriptFile(kArenaLayout, scripts), stageSceneBoxFile(kArenaLayout, plan)});
    // A match reads the object set and the light timeline of the number it picked.
    for (u32 number = 0; number < kArenaObjectSetNum; ++number) {
        char suffix[8];
        std::snprintf(suffix, sizeof(suffix), "scr-%02u", number);
        files.insert(files.end(), {arenaObjectSet(number), stageLightFile(kArenaLayout, suffix)});
    }
    add(toneBankFiles(kArenaBank, 92.0f, 48000, 2));
    return files;
}

std::vector<DataFile> onlineSoldierFiles(DataFlavour flavour) {
    std::vector<DataFile> files;
    files.push_back(figureFile(flavour, cHumanFiles::kHm60Model, soldierFigure(kOnlineColours)));
    for (u32 i = 0; i < std::size(cHumanFiles::kHm60Textures); ++i) {
        const u32 texel = 0xFF000000u | kPatternColours[i];
        files.push_back({nativeDataPath(cHumanFiles::kHm60Textures[i], "tex"),
                         squareTexture(16, [&](u32, u32) { return texel; })});
    }
    const std::string motions = humanMotionBank(HumanBank::Main);
    files.push_back({nativeDataPath(cHumanFiles::kHm01Motion, "lmt"), {motions.begin(), motions.end()}});
    for (DataFile& file : toneBankFiles(cHumanFiles::kHm60Bank, 620.0f, 48000 / 8))
        files.push_back(std::move(file));
    for (DataFile& file : toneBankFiles(cHumanFiles::kHm60FootBank, 170.0f, 48000 / 12))
        files.push_back(std::move(file));
    for (u32 id : cHumanFiles::kHm60Effects)
        files.push_back(effectArchiveFile(id));
    return files;
}

std::vector<u32> onlineWeaponEffectIds() {
    return std::vector<u32>(std::begin(kOnlineShellEffects), std::end(kOnlineShellEffects));
}

std::vector<DataFile> onlineWeaponFiles(DataFlavour flavour) {
    std::vector<DataFile> files = {
        figureFile(flavour, "model\\om\\om8224\\om8224", weaponPiece({0.6f, 0.6f, 1.6f}, 0xC8C8D0)),
        figureFile(flavour, "model\\sh\\sh18\\sh18", weaponPiece({3, 3, 3}, 0x3C4436)),
        figureFile(flavour, "model\\sh\\sh19\\sh19", weaponPiece({2.5f, 2.5f, 2.5f}, 0xC050E0)),
    };
    const std::pair<const char*, f32> banks[] = {{"SH\\SH_0818\\SH_0818", 190.0f},
                                                 {"WP\\WP_0818\\WP_0818", 290.0f},
                                                 {"MT\\MT_HAVOK_WP_0818\\MT_HAVOK_WP_0818", 340.0f},
                                                 {"SH\\SH_0819\\SH_0819", 200.0f},
                                                 {"WP\\WP_0819\\WP_0819", 295.0f},
                                                 {"MT\\MT_HAVOK_WP_0819\\MT_HAVOK_WP_0819", 350.0f}};
    for (const auto& [name, hz] : banks) {
        for (DataFile& file : toneBankFiles(name, hz, 48000 / 16))
            files.push_back(std::move(file));
    }
    for (u32 id : onlineWeaponEffectIds())
        files.push_back(effectArchiveFile(id));
    return files;
}
