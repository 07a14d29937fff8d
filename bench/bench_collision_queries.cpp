// Static collision queries over a stage of about 200,000 triangles in 64 parts: foot probes, lines of
// sight, sphere contacts and sphere sweeps, each through the trees and through the same queries over a
// copy of the stage whose trees never prune (every triangle tested with the same per-triangle code).
#include "CollisionBenchScene.h"
#include "rCollision.h"
#include "sCollision.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Which fields hold data depends on the kind: foot probes and sight lines fill the segment, sphere
// contacts the sphere, sweeps the sphere and the end point. The rest keep their defaults, and
// run() reads just the ones its kind filled.
struct Query {
    ZeLineSegment mSegment;
    ZeSphere mSphere;
    ZeVector3 mEnd;  // sweep target
};

// The values index the three tables below, so a new kind goes before KindNum and needs an entry in
// each table at the same position.
enum Kind : u32 { Foot, Sight, Sphere, Sweep, KindNum };
constexpr const char* kKindName[KindNum] = {"foot probe 400", "line of sight 2000", "checkSphere r50",
                                            "sweepSphere r30"};
constexpr u32 kCount[KindNum] = {100000, 10000, 10000, 10000};
// Each entry must stay at or below its neighbour in kCount, since run() takes this many queries
// from the front of the same vector.
constexpr u32 kBruteCount[KindNum] = {300, 100, 300, 300};  // testing every triangle is slow

std::vector<Query> makeQueries(Kind kind, ZeRandom& random) {
    auto coordinate = [&] { return (random.nextFloat() - 0.5f) * 2.0f * (bench::kHalfExtent - 300.0f); };
    std::vector<Query> queries(kCount[kind]);
    for (Query& q : queries) {
        const f32 x = coordinate(), z = coordinate();
        const ZeVector3 ground(x, bench::terrainHeight(x, z), z);
        switch (kind) {
        case Foot:
            // The probe crosses the terrain height at its midpoint, 200 above to 200 below, which
            // makes the 400 in the kind's name.
            q.mSegment = ZeLineSegment(ground + ZeVector3(0, 200, 0), ground - ZeVector3(0, 200, 0));
            break;
        case Sight: {
            const f32 angle = random.nextFloat() * 6.2831853f;
            const ZeVector3 eye = ground + ZeVector3(0, 150, 0);
            // The line falls 100 over its 2000 of horizontal run, so from an eye 150 up it ends 50
            // above the ground height it started from.
            q.mSegment =
                ZeLineSegment(eye, eye + ZeVector3(std::cos(angle) * 2000, -100, std::sin(angle) * 2000));
            break;
        }
        case Sphere:
            // With the centre 30 up and a radius of 50, the sphere reaches 20 below level ground,
            // so a contact is the usual case.
            q.mSphere = sphereAt(ground + ZeVector3(0, 30, 0), 50);
            break;
        case Sweep: {
            const f32 angle = random.nextFloat() * 6.2831853f;
            q.mSphere = sphereAt(ground + ZeVector3(0, 80, 0), 30);
            // The sphere starts with 50 of clearance (80 less its radius of 30) and drops 120, so
            // over level ground it meets the surface partway.
            q.mEnd = q.mSphere.center() + ZeVector3(std::cos(angle) * 150, -120, std::sin(angle) * 150);
            break;
        }
        default:
            break;
        }
    }
    return queries;
}

/// Runs the first `count` queries; returns their answers folded into one number and the seconds taken.
double run(const sCollision& system, Kind kind, const std::vector<Query>& queries, u32 count, u64& fold) {
    const Clock::time_point start = Clock::now();
    sCollision::CheckParam param;
    param.mListMask = 1;
    for (u32 i = 0; i < count; ++i) {
        const Query& q = queries[i];
        ZeVector3 point;
        switch (kind) {
        case Foot:
        case Sight:
            // Multiplying by 31 before adding makes the order of answers count: hit then miss
            // folds to 31, miss then hit to 1. Unsigned wrap-around is harmless here.
            fold = fold * 31 +
                   system.checkSegment(q.mSegment, &point, nullptr, nullptr, 0, rCollision::kTypeMask);
            break;
        case Sphere:
            fold =
                fold * 31 + system.checkSphere(q.mSphere, &point, nullptr, nullptr, 0, rCollision::kTypeMask);
            break;
        case Sweep:
            point = q.mEnd;
            fold = fold * 31 +
                   system.sweepSphere(point, q.mSphere.center(), sphereAt(ZeVector3(), q.mSphere.r), param);
            break;
        default:
            break;
        }
        // Heights are folded in sixteenths, so 10.03 and 10.05 both count as 160. Going through
        // s64 matters for points below zero, as converting a negative float straight to an
        // unsigned type is undefined.
        fold = fold * 31 + u64(s64(point.y * 16.0f));
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main() {
    const Clock::time_point buildStart = Clock::now();
    const SbcBuilder stage = bench::stage();
    rCollision* mesh = nullptr;
    rCollision* flatMesh = nullptr;
    if (!bench::loadStage(stage, mesh, flatMesh))
        return 1;
    std::printf("stage: %u triangles in %u parts, %u nodes; built and loaded twice in %.1f s\n",
                stage.getTriangleNum(), u32(mesh->getPartNum()), mesh->getNodeNum(),
                std::chrono::duration<double>(Clock::now() - buildStart).count());
    sCollision flat;
    flat.addList(flatMesh, 1, false);
    sCollision system;
    system.addList(mesh, 1, false);

    // One generator with a fixed seed feeds the kinds in turn, so runs repeat, but changing one
    // kind's count shifts the queries of the kinds after it.
    ZeRandom random(31337);
    std::printf("%-20s %14s %14s %10s\n", "query", "tree /s", "every tri /s", "ratio");
    for (u32 k = 0; k < KindNum; ++k) {
        const Kind kind = Kind(k);
        const std::vector<Query> queries = makeQueries(kind, random);
        u64 treeFold = 0;
        const double treeSeconds = run(system, kind, queries, kCount[k], treeFold);
        u64 sampleFold = 0, bruteFold = 0;
        // This untimed pass repeats the short sample through the trees. The timed fold covers,
        // say, 100000 foot probes against the flat copy's 300, so the two could not be compared.
        run(system, kind, queries, kBruteCount[k], sampleFold);
        const double bruteSeconds = run(flat, kind, queries, kBruteCount[k], bruteFold);
        const double treeRate = kCount[k] / treeSeconds;
        const double bruteRate = kBruteCount[k] / bruteSeconds;
        std::printf("%-20s %14.0f %14.1f %10.0f%s\n", kKindName[k], treeRate, bruteRate, treeRate / bruteRate,
                    sampleFold == bruteFold ? "" : "  (answers differ!)");
    }
    // Both systems empty their lists before the meshes are released, so neither still lists a mesh
    // that main has given up.
    system.clearLists();
    flat.clearLists();
    mesh->release();
    flatMesh->release();
    return 0;
}
