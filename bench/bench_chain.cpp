// Chain units against plain point masses: 32 models with 4 chains of 8 joints each, `mSolve` 4, six
// collision shapes on a second model; per frame the chain units' moves, and a baseline that integrates the
// same joints for the same sub-steps with gravity and one damped spring per link over flat arrays.
#include "ChainFixtures.h"
#include "ZeRandom.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr u32 kModels = 32;
constexpr u32 kChains = 4;
constexpr u32 kJoints = 8;
constexpr u32 kSolve = 4;
constexpr u32 kFrames = 300;
constexpr f32 kFrame = 16.7f;  // ms

double seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// A root joint with four chains of eight joints hanging off it in four directions.
std::vector<ChainModel::JointDesc> skeleton() {
    std::vector<ChainModel::JointDesc> joints = {{0xFF, {0, 100, 0}}};
    const ZeVector3 step[kChains] = {{5, 0, 0}, {-5, 0, 0}, {0, 0, 5}, {0, 0, -5}};
    for (u32 c = 0; c < kChains; ++c) {
        for (u32 j = 0; j < kJoints - 1; ++j)
            joints.push_back({u8(j == 0 ? 0 : joints.size() - 1), step[c]});
    }
    return joints;
}

/// Each chain: the shared root (fixed) and its seven joints, linked to their neighbours, capsule mode.
std::string definition() {
    std::vector<ChainDesc> chains;
    for (u32 c = 0; c < kChains; ++c) {
        ChainDesc chain;
        for (u32 j = 0; j < kJoints; ++j) {
            const u8 number = j == 0 ? 0 : u8(1 + c * (kJoints - 1) + (j - 1));
            const u8 previous = j <= 1 ? 0 : u8(number - 1);
            JointDesc joint;
            joint.mJointNo = number;
            joint.mIsFixed = j == 0;
            joint.mModeBits = uChain::JointCapsuleMode | uChain::JointAngleLimit;
            for (u32 a = 0; a < 3; ++a) {
                joint.mMin[a] = -1.0f;
                joint.mMax[a] = 1.0f;
            }
            if (j > 0)
                joint.mLinks.push_back(previous);
            if (j + 1 < kJoints)
                joint.mLinks.push_back(u8(number + 1));
            chain.mJoints.push_back(joint);
        }
        chains.push_back(chain);
    }
    return chainFile(chains);
}

}  // namespace

int main() {
    gZeRandom.seed(5);
    rChain* chain = loadResource<rChain>(definition());
    const std::vector<ShapeDesc> shapes = {{uChain::ShapeSphere, {0, 0, 0}, {}, 8.0f, 1, 0},
                                           {uChain::ShapeSphere, {0, -20, 0}, {}, 6.0f, 1, 0},
                                           {uChain::ShapeCapsule, {0, -10, 0}, {0, -30, 0}, 4.0f, 1, 0},
                                           {uChain::ShapeCapsule, {10, -10, 0}, {10, -30, 0}, 3.0f, 1, 0},
                                           {uChain::ShapeBox, {0, -40, 0}, {20, 4, 20}, 0.0f, 1, 0},
                                           {uChain::ShapeBox, {0, -5, 15}, {6, 6, 6}, 0.0f, 0, 0}};
    rChainCol* collision = loadResource<rChainCol>(collisionFile(shapes));
    if (!chain || !collision) {
        std::printf("bench_chain: the definitions do not load\n");
        return 1;
    }
    std::vector<std::unique_ptr<ChainModel>> models;
    std::vector<std::unique_ptr<ChainModel>> bodies;
    std::vector<std::unique_ptr<uChain>> units;
    for (u32 m = 0; m < kModels; ++m) {
        models.push_back(std::make_unique<ChainModel>(skeleton()));
        bodies.push_back(
            std::make_unique<ChainModel>(std::vector<ChainModel::JointDesc>{{0xFF, {0, 100, 0}}}));
        auto unit = std::make_unique<uChain>();
        unit->mSolve = kSolve;
        unit->mpChainModel = models.back().get();
        unit->mpColModel = bodies.back().get();
        unit->setChain(chain);
        unit->setCollision(collision);
        units.push_back(std::move(unit));
    }
    chain->release();
    collision->release();

    // Warm up, then time the moves alone; the models sway so the joints keep moving.
    double chainSeconds = 0.0;
    for (u32 frame = 0; frame < kFrames + 30; ++frame) {
        for (u32 m = 0; m < kModels; ++m) {
            models[m]->setPos({20.0f * std::sin(0.05f * f32(frame + m)), 0.0f, 0.0f});
            models[m]->updateWorldMatrix();
            bodies[m]->setPos(models[m]->getPos());
            bodies[m]->updateWorldMatrix();
        }
        const auto start = std::chrono::steady_clock::now();
        for (auto& unit : units)
            unit->move();
        if (frame >= 30)
            chainSeconds += seconds(start);
    }

    // The baseline: the same free joints, the same n x mSolve sub-steps per chain and frame.
    const u32 free = kModels * kChains * (kJoints - 1);
    std::vector<ZeVector3> pos(free);
    std::vector<ZeVector3> vel(free);
    for (u32 i = 0; i < free; ++i)
        pos[i] = ZeVector3(5.0f * f32(i % (kJoints - 1) + 1), 100.0f, 0.0f);
    const f32 h = 1.0f / f32(kJoints * kSolve);
    double baseSeconds = 0.0;
    for (u32 frame = 0; frame < kFrames; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        for (u32 c = 0; c < kModels * kChains; ++c) {
            ZeVector3* p = &pos[c * (kJoints - 1)];
            ZeVector3* v = &vel[c * (kJoints - 1)];
            // The root sways with its model, as the chain units' do.
            const ZeVector3 root(20.0f * std::sin(0.05f * f32(frame + c / kChains)), 100.0f, 0.0f);
            for (u32 s = 0; s < kJoints * kSolve; ++s) {
                for (u32 j = 0; j < kJoints - 1; ++j) {
                    const ZeVector3 anchor = j == 0 ? root : p[j - 1];
                    const ZeVector3 anchorVelocity = j == 0 ? ZeVector3() : v[j - 1];
                    const ZeVector3 d = anchor - p[j];
                    const f32 len = length(d);
                    const ZeVector3 spring = len > 0.0f ? d * ((len - 5.0f) * 10.0f / len) : ZeVector3();
                    const ZeVector3 force = ZeVector3(0, -0.98f, 0) + spring - (v[j] - anchorVelocity) * 0.5f;
                    v[j] += force * h;
                    p[j] += v[j] * h;
                }
            }
        }
        baseSeconds += seconds(start);
    }
    f32 checksum = 0.0f;
    for (const ZeVector3& p : pos)
        checksum += p.y;

    const double chainUs = chainSeconds / kFrames * 1e6;
    const double baseUs = baseSeconds / kFrames * 1e6;
    std::printf("chain units: %u models x %u chains x %u joints, mSolve %u, 6 shapes\n", kModels, kChains,
                kJoints, kSolve);
    std::printf("  chain units per frame  %10.1f us (%.1f%% of a %.1f ms frame)\n", chainUs,
                chainUs / (kFrame * 10.0), kFrame);
    std::printf("  point-mass baseline    %10.1f us (%.1f%% of the frame; checksum %.1f)\n", baseUs,
                baseUs / (kFrame * 10.0), checksum);
    std::printf("  ratio                  %10.2f\n", baseUs > 0.0 ? chainUs / baseUs : 0.0);
    return 0;
}
