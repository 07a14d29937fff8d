// Collapsing concrete structures: 1, 2 and 4 structures of 157 fragments collapsing at once with the wide
// pattern on the object tests' rig (its physics floor and frame). Timed in microseconds per frame over the
// first 100 collapse frames, the best of three rounds: the physics step, the unit pass (the structures'
// piece-pose and model world-matrix updates) and the post-move pass (the collapse pattern, which makes and
// follows the bodies). It runs on the shared device the object tests use.
#include "OmTestRig.h"
#include "uOm8303.h"
#include "uOm8604.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr u32 kRounds = 3;
constexpr u32 kFrames = 100;
constexpr u32 kWideVariant = 0;  // pattern 1
constexpr f32 kSpacing = 3000.0f;

double micros(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

}  // namespace

class PropsBench : public OmTestRig {
protected:
    // The collapsing structure's model, collision, sounds, effects and fragment layouts, the stage's physics
    // world, and the model and collision of om8606.
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\om\\om8604\\om8604", uOm8604::kPieceNum, false);
        writeCollision("collision\\om\\om8604\\om8604", 2);
        writeSound("OM\\OM_8604\\OM_8604", 13);
        writeSound("MT\\MT_CONC\\MT_CONC", 1);
        writeEffects({uOm8604::kRightEffect, uOm8604::kLeftEffect, uOm8604::kDustEffect});
        writePieces("tool\\Havok\\LinkCollision\\om8604_%03u", uOm8604::kPieceNum);
        const StagePack pack;
        for (const char* name : {"havokdata\\havs223", "havokdata\\havs223_1"})
            writeFile(name, "hkx", std::string(pack.mImage.begin(), pack.mImage.end()));
        writeFile("havokdata\\havs223", "hkm", std::string(16, '\0'));
        writeModel("model\\om\\om8606\\om8606");
        writeCollision("collision\\om\\om8606\\om8606");
    }
};

// Each round places the structures 3000 apart, lets them settle two frames and starts all their collapses
// at once; the collision and item passes run each frame but are not timed, and the bodies made are
// counted.
TEST_F(PropsBench, structuresCollapsingAtOnce) {
    std::printf("structures  bodies  physics us/frame  units us/frame  collapse us/frame\n");
    for (u32 count : {1u, 2u, 4u}) {
        double bestPhysics = 1e30, bestUnits = 1e30, bestCollapse = 1e30;
        u32 bodies = 0;
        for (u32 round = 0; round < kRounds; ++round) {
            std::vector<uOm8604*> structures;
            for (u32 i = 0; i < count; ++i) {
                uOm8604* s = spawnFromRecord<uOm8604>({f32(i) * kSpacing, 100.0f, 0.0f});
                ASSERT_NE(s, nullptr);
                s->mUserWork[uOm8604::kVariantWord] = kWideVariant;
                structures.push_back(s);
            }
            frame(2);
            const u32 before = bodyNum();
            for (uOm8604* s : structures) {
                s->mRno1 = 4;
                s->mRno2 = 0;
            }
            double physics = 0.0, units = 0.0, collapse = 0.0;
            for (u32 f = 0; f < kFrames; ++f) {
                sVelderCollision* collision = mpMain->getCollision();
                collision->beginFrame();
                const Clock::time_point t0 = Clock::now();
                sUnit::spInstance->move();
                const Clock::time_point t1 = Clock::now();
                sHavok::spInstance->move();
                const Clock::time_point t2 = Clock::now();
                collision->move();
                const Clock::time_point t3 = Clock::now();
                sUnit::spInstance->move3();
                const Clock::time_point t4 = Clock::now();
                sItemManager::spInstance->move();
                units += micros(t0, t1);
                physics += micros(t1, t2);
                collapse += micros(t3, t4);
            }
            bodies = bodyNum() - before;
            bestPhysics = std::min(bestPhysics, physics / kFrames);
            bestUnits = std::min(bestUnits, units / kFrames);
            bestCollapse = std::min(bestCollapse, collapse / kFrames);
            for (uOm8604* s : structures)
                s->kill();
            frame(3);
        }
        std::printf("%10u  %6u  %16.1f  %14.1f  %17.1f\n", count, bodies, bestPhysics, bestUnits,
                    bestCollapse);
        std::fflush(stdout);
        EXPECT_EQ(bodies, count * 91u) << "pattern 1 takes the fragments below 123 but every fourth";
    }
}
