// The game's chains and rope strips, in microseconds per frame:
// - 200 and 1,000 chains of eight joints (ten length passes, swinging under gravity) stepped on units of an
//   eight-joint chain model, against the model unit's own world update of the same units in the same run;
// - 500 rope strips of 16 vertices hanging over a 20,000-triangle mesh, stepped with and without the
//   collision push-out.
#include "BenchClock.h"
#include "BenchDevice.h"
#include "BenchModels.h"
#include "SbcBuilder.h"
#include "ZeHeapAllocator.h"
#include "ZeMemoryStream.h"
#include "cChain.h"
#include "cClothSim.h"
#include "rCollision.h"
#include "rModel.h"
#include "sCollision.h"
#include "uModel.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr u32 kChainJointNum = 8;
constexpr u32 kChainFrames = 200;
constexpr u32 kStripNum = 500;
constexpr u32 kStripVertexNum = 16;
constexpr u32 kStripFrames = 100;
constexpr u32 kGridQuads = 100;  // 100 x 100 quads: 20,000 triangles

/// Joint 0 at the origin and seven more, each 10 along -Z from the one before.
std::string chainModel() {
    ModelDesc d;
    for (u32 j = 0; j < kChainJointNum; ++j) {
        const ZeVector3 offset = j == 0 ? ZeVector3() : ZeVector3(0.0f, 0.0f, -10.0f);
        addPosedJoint(d, u8(j), j == 0 ? u8(0xFF) : u8(j - 1), offset, 1.0f, 10.0f);
    }
    return buildJointedModel(d);
}

struct ChainUnit {
    uModel mUnit;
    cChain mChain;
};

/// Microseconds per frame of the world updates and of the chain steps of `count` units whose anchors
/// circle.
void benchChains(rModel& model, u32 count) {
    std::vector<std::unique_ptr<ChainUnit>> units;
    for (u32 i = 0; i < count; ++i) {
        auto unit = std::make_unique<ChainUnit>();
        unit->mUnit.setModel(&model);
        unit->mUnit.setPos(ZeVector3(f32(i % 40) * 100.0f, 0.0f, f32(i / 40) * 100.0f));
        unit->mUnit.uCoord::updateLocalMatrix();
        unit->mUnit.updateWorldMatrix();
        unit->mChain.setupRange(unit->mUnit, kChainJointNum, 0, nullptr, 0, 0);
        unit->mChain.mGravity = -1.0f;
        unit->mChain.mSlowRate = 0.9f;
        units.push_back(std::move(unit));
    }
    double worldSeconds = 0.0;
    double chainSeconds = 0.0;
    for (u32 frame = 0; frame <= kChainFrames; ++frame) {
        const f32 phase = f32(frame) * 0.1f;
        for (auto& unit : units) {
            const ZeVector3& pos = unit->mUnit.getPos();
            unit->mUnit.setPos(
                ZeVector3(pos.x + std::cos(phase) * 5.0f, 0.0f, pos.z + std::sin(phase) * 5.0f));
            unit->mUnit.uCoord::updateLocalMatrix();
        }
        const auto worldStart = std::chrono::steady_clock::now();
        for (auto& unit : units)
            unit->mUnit.updateWorldMatrix();
        const double world = secondsSince(worldStart);
        const auto chainStart = std::chrono::steady_clock::now();
        for (auto& unit : units) {
            unit->mChain.mEntry = true;
            unit->mChain.move(unit->mUnit);
        }
        const double chain = secondsSince(chainStart);
        if (frame > 0) {  // the first step only places the points
            worldSeconds += world;
            chainSeconds += chain;
        }
    }
    const double worldUs = worldSeconds * 1e6 / kChainFrames;
    const double chainUs = chainSeconds * 1e6 / kChainFrames;
    std::printf("%5u chains of %u joints: %9.1f us per frame, world update %9.1f us, ratio %.2f\n", count,
                kChainJointNum, chainUs, worldUs, chainUs / worldUs);
}

/// A 2,000-wide grid of 100 x 100 quads at height 0, gently waved.
SbcBuilder groundGrid() {
    SbcBuilder builder;
    builder.addPart();
    const f32 cell = 20.0f;
    auto height = [](f32 x, f32 z) { return 5.0f * std::sin(x * 0.01f) * std::cos(z * 0.013f); };
    for (u32 i = 0; i < kGridQuads; ++i) {
        for (u32 k = 0; k < kGridQuads; ++k) {
            const f32 x0 = f32(i) * cell - 1000.0f, z0 = f32(k) * cell - 1000.0f;
            const f32 x1 = x0 + cell, z1 = z0 + cell;
            builder.addQuad({x0, height(x0, z0), z0}, {x0, height(x0, z1), z1}, {x1, height(x1, z1), z1},
                            {x1, height(x1, z0), z0}, 0x400);
        }
    }
    return builder;
}

/// Microseconds per frame of the strips, which hang between two posts over the grid.
double benchStrips(bool pushOut) {
    std::vector<std::unique_ptr<cClothSim>> strips;
    for (u32 i = 0; i < kStripNum; ++i) {
        auto strip = std::make_unique<cClothSim>();
        strip->init(kStripVertexNum, 10.0f);
        const ZeVector3 start(f32(i % 25) * 80.0f - 1000.0f, 60.0f, f32(i / 25) * 100.0f - 1000.0f);
        for (u32 v = 0; v < kStripVertexNum; ++v) {
            cClothSim::ClothSimVertex& vertex = strip->mpVertex[v];
            vertex.mHome = vertex.mPos[0] = vertex.mPos[1] = start + ZeVector3(f32(v) * 4.0f, 0.0f, 0.0f);
        }
        strip->mIsScrAdj = pushOut;
        strip->mScrRadius = 3.0f;
        strips.push_back(std::move(strip));
    }
    const auto start = std::chrono::steady_clock::now();
    for (u32 frame = 0; frame < kStripFrames; ++frame) {
        for (auto& strip : strips)
            strip->move();
    }
    return secondsSince(start) * 1e6 / kStripFrames;
}

}  // namespace

int main() {
    BenchDevice benchDevice;
    ZeHeapAllocator unitHeap("Unit", 3, 0x8000000);
    zeSetSlot(ZeHeapSlot::Unit, &unitHeap);

    std::string bytes = chainModel();
    rModel model;
    ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    model.setPath("bench\\chain");
    if (!model.load(stream)) {
        std::printf("bench_chains: the chain model did not load\n");
        return 1;
    }
    for (u32 count : {200u, 1000u})
        benchChains(model, count);

    const SbcBuilder grid = groundGrid();
    rCollision* mesh = new rCollision;
    if (!grid.load(*mesh)) {
        std::printf("bench_chains: the grid did not load\n");
        return 1;
    }
    sCollision collision;
    collision.addList(mesh, 1, false);
    const double plain = benchStrips(false);
    const double pushed = benchStrips(true);
    std::printf("%u strips of %u vertices over %u triangles: %.1f us per frame, with the push-out %.1f us, "
                "ratio %.2f\n",
                kStripNum, kStripVertexNum, grid.getTriangleNum(), plain, pushed, pushed / plain);
    collision.clearLists();
    mesh->release();
    return 0;
}
