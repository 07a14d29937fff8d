// Capsule movement over the collision benchmarks' stage, through the trees and over a copy whose trees
// never prune (every triangle's contact collected, the same resolution code); and the contact pass of one
// node list of 2,000 requests against 2,000 targets on 1 and on 4 threads.
#include "BenchMain.h"
#include "BenchScratch.h"
#include "CollisionBenchScene.h"
#include "ZeGeometry.h"
#include "rCollision.h"
#include "sCollision.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr u32 kCapsules = 1000;
constexpr u32 kFrames = 300;
// The brute-force time of these 20 is scaled up to all 1000 capsules in main().
constexpr u32 kBruteCapsules = 20;  // moving every capsule over every triangle would take hours
constexpr u32 kBruteFrames = 3;
constexpr u32 kNodes = 2000;
constexpr u32 kSteps = 200;

struct Walker {
    ZeCapsule mCapsule;
    ZeVector3 mStep;
};

std::vector<Walker> makeWalkers(ZeRandom& random) {
    std::vector<Walker> walkers(kCapsules);
    for (Walker& w : walkers) {
        // Starts lie within 2700 of the centre. At 10 units a frame for 300 frames a walker covers
        // 3000, so it ends within about 5700 and stays over the field, which reaches 6200.
        const f32 x = (random.nextFloat() - 0.5f) * 2.0f * (bench::kHalfExtent - 3500.0f);
        const f32 z = (random.nextFloat() - 0.5f) * 2.0f * (bench::kHalfExtent - 3500.0f);
        // With a radius of 40 the lower end starts 5 above the ground straight below it.
        const ZeVector3 base(x, bench::terrainHeight(x, z) + 45.0f, z);
        w.mCapsule = ZeCapsule(base, base + ZeVector3(0, 140, 0), 40);
        const f32 angle = random.nextFloat() * 6.2831853f;
        // The constant 6 down presses the capsule into the ground, so that the moves have contacts
        // to resolve, while the angle gives each walker its own heading.
        w.mStep = ZeVector3(std::cos(angle) * 10.0f, -6.0f, std::sin(angle) * 10.0f);
    }
    return walkers;
}

/// Moves the first `count` walkers for `frames` frames; µs per frame of those walkers.
double walk(const sCollision& system, std::vector<Walker> walkers, u32 count, u32 frames, u32& answers) {
    // The walkers are taken by value, so the run through the trees and the brute-force run begin
    // from the same positions.
    sCollision::MoveParam param;
    param.mListMask = 1;
    const Clock::time_point start = Clock::now();
    for (u32 frame = 0; frame < frames; ++frame) {
        for (u32 i = 0; i < count; ++i) {
            Walker& w = walkers[i];
            // The move needs both ends of the step: the capsule before it and the wanted one,
            // which is handed over as the walker's own capsule and is where the next frame starts.
            const ZeCapsule old = w.mCapsule;
            w.mCapsule.p0 += w.mStep;
            w.mCapsule.p1 += w.mStep;
            // Adds one for each move with a non-zero answer; the caller sets the count to zero
            // beforehand.
            answers += system.moveCapsule(old, w.mCapsule, 0, param, rCollision::kTypeMask, true) != 0;
        }
    }
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / frames;
}

// Atomic because the contact pass may call countContact() from several threads at once.
std::atomic<u32> gContacts = 0;

void countContact(void*, u32 event, sCollision::Node*, sCollision::Node*, ZeContact*, u32) {
    // Other events reach the callback too and are left out, so the total is one per contact event.
    if (event == sCollision::EventContact)
        ++gContacts;
}

}  // namespace

int main() {
    // The scratch folder comes first, so the settings path is already redirected when the main
    // system is made.
    BenchScratch scratch;
    BenchMain main;
    const SbcBuilder stage = bench::stage();
    rCollision* mesh = nullptr;
    rCollision* flatMesh = nullptr;
    if (!bench::loadStage(stage, mesh, flatMesh))
        return 1;
    {
        // The two systems live in a block of their own, so they are gone before the meshes in
        // their lists are released.
        sCollision system;
        system.addList(mesh, 1, false);
        sCollision flat;
        flat.addList(flatMesh, 1, false);
        ZeRandom random(8080);
        const std::vector<Walker> walkers = makeWalkers(random);
        u32 treeAnswers = 0, bruteAnswers = 0;
        const double tree = walk(system, walkers, kCapsules, kFrames, treeAnswers);
        // The time for 20 capsules is multiplied by 1000 / 20 = 50; 2000 us measured become 100000
        // us per frame for all of them.
        const double brute =
            walk(flat, walkers, kBruteCapsules, kBruteFrames, bruteAnswers) * kCapsules / kBruteCapsules;
        std::printf("capsules: %u triangles, %u capsules (radius 40, ends 140 apart), every one moving 10 "
                    "across and 6 down a frame, %u frames\n",
                    stage.getTriangleNum(), kCapsules, kFrames);
        std::printf("  trees:          %10.0f us per frame (%u answered moves)\n", tree, treeAnswers);
        std::printf("  every triangle: %10.0f us per frame (from %u capsules over %u frames)\n", brute,
                    kBruteCapsules, kBruteFrames);
        std::printf("  ratio:          %10.0f\n", brute / tree);
    }
    mesh->release();
    flatMesh->release();

    // The contact pass: spheres and capsules in a 1,500-unit cube, every node a target and a request.
    sCollision system;
    // Room for every node twice, once as a target and once as a request.
    system.setNodeListSize(1, kNodes, kNodes, 0);
    ZeRandom random(123);
    auto coordinate = [&] { return (random.nextFloat() - 0.5f) * 1500.0f; };
    // The nodes keep plain pointers to the shapes. Growing this vector moves only the owning
    // pointers, not the shapes, and the nodes are declared later, so they are destroyed first.
    std::vector<std::unique_ptr<ZeGeometry>> shapes;
    std::vector<std::unique_ptr<sCollision::Node>> nodes;
    for (u32 i = 0; i < kNodes; ++i) {
        const ZeVector3 c(coordinate(), coordinate(), coordinate());
        // Odd nodes are spheres of radius 10 to 30, even ones upright capsules of radius 15 with
        // ends 60 apart, which makes 1000 of each.
        if (i % 2) {
            auto* sphere = new ZeGeomSphere;
            sphere->mSphere = sphereAt(c, 10 + random.nextFloat() * 20);
            shapes.emplace_back(sphere);
        } else {
            auto* capsule = new ZeGeomCapsule;
            capsule->mCapsule = ZeCapsule(c, c + ZeVector3(0, 60, 0), 15);
            shapes.emplace_back(capsule);
        }
        nodes.push_back(std::make_unique<sCollision::Node>(shapes.back().get()));
    }
    std::printf("contact pass: %u requests against %u targets (spheres and capsules), one list\n", kNodes,
                kNodes);
    double single = 0.0;
    // One thread has to come first, because its time is what the ratio of the second pass is taken
    // from.
    for (const u32 threads : {1u, 4u}) {
        main.setFrameThreads(threads);
        system.mMultiThreaded = threads > 1;
        gContacts = 0;
        double total = 0.0;
        for (u32 step = 0; step < kSteps; ++step) {
            // Targets and requests hold for one frame only, so each step enters them all again;
            // this setup stays outside the measured time.
            system.beginFrame();
            for (const auto& node : nodes) {
                // Makes the node a target; the call after it makes the same node a request that
                // reports to countContact().
                sCollision::requestNode(node.get(), 1);
                system.addContact(system.getThreadWork(), node.get(), 1, nullptr, countContact, 0);
            }
            const Clock::time_point start = Clock::now();
            system.move();
            total += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        }
        const double perStep = total / kSteps;
        if (threads == 1)
            single = perStep;
        // The counter has summed all 200 steps since its reset, so it is divided by the steps,
        // rounding down.
        std::printf("  %u thread%s: %10.0f us per step (%u contacts a step)\n", threads,
                    threads > 1 ? "s" : " ", perStep, u32(gContacts / kSteps));
        // A ratio above 1 means four threads were faster: 800 us against 250 us gives 3.20.
        if (threads > 1)
            std::printf("  ratio: %.2f\n", single / perStep);
    }
    // The dispatch alone: four requests and no targets make four ranges with nothing to test.
    main.setFrameThreads(4);
    // Set again here so that this part does not depend on how the loop above ended.
    system.mMultiThreaded = true;
    double dispatch = 0.0;
    for (u32 step = 0; step < kSteps; ++step) {
        system.beginFrame();
        for (u32 i = 0; i < 4; ++i)
            system.addContact(system.getThreadWork(), nodes[i].get(), 1, nullptr, countContact, 0);
        const Clock::time_point start = Clock::now();
        system.move();
        // With nothing to test, the time is the fixed cost of handing out the ranges and waiting
        // for them, which the 4-thread steps above include as well.
        dispatch += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    }
    std::printf("  dispatch alone on 4 threads: %.0f us per step\n", dispatch / kSteps);
    return 0;
}
