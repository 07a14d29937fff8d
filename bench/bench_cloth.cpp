// Cloth units against plain particle springs: 32 units of 6 chains of 6 joints, `mIteration` 2, one model
// each; per frame the units' moves (two steps and the joint write), and a baseline that integrates the
// same particles for the same sub-steps with gravity and neighbour springs over flat arrays.
#include "ClothFixtures.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr u32 kUnits = 32;
constexpr u32 kChains = 6;
constexpr u32 kJoints = 6;
constexpr u32 kIteration = 2;
constexpr u32 kFrames = 300;
constexpr u32 kWarmUp = 30;
constexpr f32 kFrame = 16.7f;  // ms

double seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// A root joint with six chains of six joints leaving it in six directions.
std::vector<ChainModel::JointDesc> skeleton() {
    std::vector<ChainModel::JointDesc> joints = {{0xFF, {0, 100, 0}}};
    const ZeVector3 step[kChains] = {{5, 0, 0}, {-5, 0, 0}, {0, 0, 5}, {0, 0, -5}, {4, 0, 3}, {-4, 0, -3}};
    for (u32 c = 0; c < kChains; ++c) {
        for (u32 j = 0; j < kJoints; ++j)
            joints.push_back({u8(j == 0 ? 0 : joints.size() - 1), step[c]});
    }
    return joints;
}

/// Free chains over those joints, each pinned at its first joint.
std::vector<ChainSpec> definition() {
    std::vector<ChainSpec> chains;
    for (u32 c = 0; c < kChains; ++c) {
        ChainSpec chain;
        chain.mJoints.clear();
        for (u32 j = 0; j < kJoints; ++j)
            chain.mJoints.push_back(1 + c * kJoints + j);
        chain.mIteration = kIteration;
        chain.mTailLength = 5.0f;
        chain.mConstraints = {pin(0)};
        chains.push_back(chain);
    }
    return chains;
}

}  // namespace

int main() {
    rClothXml* cloth = makeDefinition(definition());
    std::vector<std::unique_ptr<ClothModel>> models;
    std::vector<std::unique_ptr<uCloth>> units;
    for (u32 u = 0; u < kUnits; ++u) {
        models.push_back(std::make_unique<ClothModel>(skeleton()));
        auto unit = std::make_unique<uCloth>();
        unit->setModel(models.back().get());
        unit->setInfoFile(cloth);
        units.push_back(std::move(unit));
    }
    cloth->release();

    // Warm up, then time the moves alone; the models sway so the chains keep moving.
    double clothSeconds = 0.0;
    for (u32 frame = 0; frame < kFrames + kWarmUp; ++frame) {
        for (u32 u = 0; u < kUnits; ++u) {
            models[u]->setPos({20.0f * std::sin(0.05f * f32(frame + u)), 0.0f, 0.0f});
            models[u]->updateWorldMatrix();
        }
        const auto start = std::chrono::steady_clock::now();
        for (auto& unit : units)
            unit->move();
        if (frame >= kWarmUp)
            clothSeconds += seconds(start);
    }
    for (auto& unit : units) {
        if (unit->getChainNum() != kChains || unit->getChain(0)->mNum != kJoints) {
            std::printf("bench_cloth: the chains were not built\n");
            return 1;
        }
    }

    // The baseline: the same n + 1 particles per chain, 2 x it x n sub-steps per frame with the solver's
    // spring, damping and speed cap, the first particle following the swaying root.
    constexpr u32 kParticles = kJoints + 1;
    constexpr u32 kSubSteps = 2 * kIteration * kJoints;
    const u32 count = kUnits * kChains * kParticles;
    std::vector<ZeVector3> pos(count);
    std::vector<ZeVector3> vel(count);
    std::vector<ZeVector3> force(kParticles);
    for (u32 i = 0; i < count; ++i)
        pos[i] = ZeVector3(5.0f * f32(i % kParticles + 1), 0.0f, 0.0f);
    const f32 dt = kFrame * 0.001f / f32(kIteration * kJoints);
    double baseSeconds = 0.0;
    for (u32 frame = 0; frame < kFrames; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        for (u32 c = 0; c < kUnits * kChains; ++c) {
            ZeVector3* p = &pos[c * kParticles];
            ZeVector3* v = &vel[c * kParticles];
            p[0] = ZeVector3(20.0f * std::sin(0.05f * f32(frame + c / kChains)), 0.0f, 0.0f);
            for (u32 s = 0; s < kSubSteps; ++s) {
                for (u32 j = 0; j < kParticles; ++j)
                    force[j] = ZeVector3(0, -9.8f, 0);
                for (u32 j = 1; j < kParticles; ++j) {
                    const ZeVector3 d = p[j] - p[j - 1];
                    const f32 len = length(d);
                    const ZeVector3 spring = len > 0.0f ? d * ((5.0f - len) * 96.0f / len) : ZeVector3();
                    const ZeVector3 damping = (v[j] - v[j - 1]) * 0.144f;
                    force[j] += spring - damping;
                    force[j - 1] -= spring - damping;
                }
                for (u32 j = 1; j < kParticles; ++j) {
                    p[j] += v[j] * dt * 8.0f;
                    v[j] += force[j] * dt * 3.0f;
                    const f32 speedSq = lengthSq(v[j]);
                    if (speedSq > 64.0f)
                        v[j] *= 8.0f / std::sqrt(speedSq);
                }
            }
        }
        baseSeconds += seconds(start);
    }
    f32 checksum = 0.0f;
    for (const ZeVector3& p : pos)
        checksum += p.y;

    const double clothUs = clothSeconds / kFrames * 1e6;
    const double baseUs = baseSeconds / kFrames * 1e6;
    std::printf("cloth units: %u units x %u chains x %u joints, mIteration %u\n", kUnits, kChains, kJoints,
                kIteration);
    std::printf("  cloth units per frame  %10.1f us (%.1f%% of a %.1f ms frame)\n", clothUs,
                clothUs / (kFrame * 10.0), kFrame);
    std::printf("  particle baseline      %10.1f us (%.1f%% of the frame; checksum %.1f)\n", baseUs,
                baseUs / (kFrame * 10.0), checksum);
    std::printf("  ratio                  %10.2f\n", baseUs > 0.0 ? clothUs / baseUs : 0.0);
    return 0;
}
