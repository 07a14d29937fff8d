#include "PropData.h"

#include "GameFiles.h"
#include "StageData.h"
#include "rHavokLinkCollisionLayout.h"
#include "rHit.h"
#include "rObjAdj.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

constexpr u32 kBall = 0x06860300, kWall = 0x06860C00, kGlass = 0x06864C00, kContainer = 0x06860F00;
constexpr u32 kWallBrain = 0x1B06860C, kGlassBrain = 0x1B06864C, kContainerBrain = 0x1B06860F;

// The wall's break, the glass's shatter, and the container's hit, vanish and glow.
constexpr u32 kPropEffects[] = {206, 213, 197, 198, 0x0500010A};

constexpr u32 kBallOrange = 0xD8742C, kConcreteSand = 0xA08A50, kConcreteLight = 0xB09858,
              kGlassBlue = 0xB4DCEC, kContainerGlow = 0x3CC8B4, kContainerRim = 0x2C5A50;

/// The wall's pieces: four rows of 40 cm blocks, five in each of the lower three and four on top.
constexpr u32 kWallPieceNum = 19;
constexpr f32 kBlockHalf = 20.0f;
/// A block's mass: 40 cm of concrete. A break's push, 30 times its force, throws it a few metres.
constexpr f32 kBlockMass = 150.0f;
/// Joint 20 stands over the wall's middle: its push-apart and hit capsules reach up to it from joint 0.
constexpr u8 kWallTopJoint = 20;

ZeVector3 wallBlock(u32 piece) {
    const u32 row = piece / 5, column = piece % 5;
    const f32 x = row < 3 ? (f32(column) - 2.0f) * 40.0f : (f32(column) - 1.5f) * 40.0f;
    return {x, kBlockHalf + 40.0f * f32(row), 0.0f};
}

/// The ball: one box about joint 0, where its body holds it.
figure_file::FigureDesc ballFigure() {
    figure_file::FigureDesc d;
    d.mJoints = {{0xFF, {0, 0, 0}}};
    d.mBoxes = {{0, {0, 0, 0}, {10, 10, 10}, kBallOrange}};
    return d;
}

/// The wall: the whole wall in part 19 on joint 0; piece i + 1 the block of joint i + 1 in part i, the
/// blocks checkered in two tones of sand-coloured concrete, which the paving does not have.
figure_file::FigureDesc wallFigure() {
    figure_file::FigureDesc d;
    d.mJoints.push_back({0xFF, {0, 0, 0}});
    for (u32 i = 0; i < kWallPieceNum; ++i)
        d.mJoints.push_back({0xFF, wallBlock(i)});
    d.mJoints.push_back({0xFF, {0, 160, 0}});
    const ZeVector3 half(kBlockHalf, kBlockHalf, kBlockHalf);
    for (u32 i = 0; i < kWallPieceNum; ++i) {
        const u32 colour = (i + i / 5) % 2 ? kConcreteLight : kConcreteSand;
        d.mBoxes.push_back({0, wallBlock(i), half, colour, u16(kWallPieceNum)});
        d.mBoxes.push_back({u8(i + 1), wallBlock(i), half, colour, u16(i)});
    }
    return d;
}

/// The glass: a pane 160 wide and 200 high in two halves, parts 0 and 1, on joint 0; joint 1 at its top.
figure_file::FigureDesc glassFigure() {
    figure_file::FigureDesc d;
    d.mJoints = {{0xFF, {0, 0, 0}}, {0xFF, {0, 200, 0}}};
    d.mBoxes = {{0, {-40, 100, 0}, {40, 100, 2}, kGlassBlue, 0},
                {0, {40, 100, 0}, {40, 100, 2}, kGlassBlue, 1}};
    return d;
}

/// The container: a glowing drum with a dark rim at its foot and its top; joint 1 at its top.
figure_file::FigureDesc containerFigure() {
    figure_file::FigureDesc d;
    d.mJoints = {{0xFF, {0, 0, 0}}, {0xFF, {0, 60, 0}}};
    d.mBoxes = {{0, {0, 30, 0}, {25, 26, 25}, kContainerGlow},
                {0, {0, 2, 0}, {28, 2, 28}, kContainerRim},
                {0, {0, 58, 0}, {28, 2, 28}, kContainerRim}};
    return d;
}

/// The push-apart and hit data of one capsule (joint 0 to `top`, of `radius`) at `path`.
void addCapsule(std::vector<DataFile>& files, const char* path, u8 top, f32 radius) {
    files.push_back({nativeDataPath(path, "oba"), capsuleTree<rObjAdj>({{0, s8(top), radius}})});
    files.push_back({nativeDataPath(path, "hit"), capsuleTree<rHit>({{0, s8(top), radius}})});
}

}  // namespace

std::vector<StageProp> quayProps() {
    const f32 g = kQuayGround;
    return {{kBall, {250, g + 10, -2000}, 0, 0},
            {kWall, {450, g, -1500}, 0, kWallBrain},
            {kGlass, {-800, g, -1300}, 0, kGlassBrain},
            {kContainer, {-700, g, -1750}, 0, kContainerBrain}};
}

std::vector<u32> quayPropEffectIds() {
    std::vector<u32> ids(std::begin(kPropEffects), std::end(kPropEffects));
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// The wall breaks into `kWallPieceNum` blocks, each with its own box link layout; an effect id without a
// file path adds no archive.
std::vector<DataFile> quayPropFiles(DataFlavour flavour) {
    std::vector<DataFile> files = {
        figureFile(flavour, "model\\om\\om8603\\om8603", ballFigure()),
        figureFile(flavour, "model\\om\\om860c\\om860c", wallFigure()),
        figureFile(flavour, "model\\om\\om864a\\om864c", glassFigure()),
        figureFile(flavour, "model\\om\\om860f\\om860f", containerFigure()),
    };
    addCapsule(files, "collision\\om\\om8603\\om8603", 0, 12);
    addCapsule(files, "collision\\om\\om860c\\om860c", kWallTopJoint, 100);
    addCapsule(files, "collision\\om\\om864c\\om864c", 1, 80);
    addCapsule(files, "collision\\om\\om860f\\om860f", 1, 30);
    for (u32 i = 0; i < kWallPieceNum; ++i) {
        char name[64];
        std::snprintf(name, sizeof(name), "tool\\Havok\\LinkCollision\\om860c_%u", i);
        files.push_back({nativeDataPath(name, rHavokLinkCollisionLayout::kForm.mpExtension),
                         boxLinkLayout({kBlockHalf, kBlockHalf, kBlockHalf}, kBlockMass)});
    }
    const struct {
        const char* mpName;
        f32 mHz;
    } banks[] = {{"OM\\om_860c\\om_860c", 70.0f},
                 {"MT\\MT_CONC\\MT_CONC", 95.0f},
                 {"OM\\OM_864A\\OM_864A", 1400.0f},
                 {"MT\\MT_GLASS\\MT_GLASS", 1800.0f},
                 {"OM\\om_860f\\om_860f", 520.0f}};
    for (const auto& bank : banks) {
        for (DataFile& file : toneBankFiles(bank.mpName, bank.mHz, 4800))
            files.push_back(std::move(file));
    }
    for (u32 id : quayPropEffectIds()) {
        DataFile file = effectArchiveFile(id);
        if (!file.mPath.empty())
            files.push_back(std::move(file));
    }
    return files;
}
