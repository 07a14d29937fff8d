/*
 * Puts the same queries to a seeded scene in two ways and demands equal results with no tolerance.
 * One generator yields first the scene and then the probes, so a draw added or removed early
 * shifts what follows it. The first two tests run each probe through answer, which gathers five
 * query calls into one comparable value: tree against flat mesh, then job threads against the main
 * thread. The third draws its own segments and capsules and compares answers with and without a
 * triangle cache. The first and third also count hits, so agreement on misses alone does not pass.
 */
#include "ColQuery.h"
#include "CollisionTestSupport.h"
#include "FwTestMain.h"
#include "ZeRandom.h"

#include <cstring>
#include <vector>

namespace {

/// A rolling 32 × 32 height field over ±600 in four parts, and 40 boxes in two parts, one of them
/// turned and moved by its part matrix: about 2,500 triangles.
SbcBuilder randomScene(ZeRandom& random) {
    SbcBuilder builder;
    constexpr u32 kCells = 32;
    constexpr f32 kStep = 1200.0f / kCells;
    // There is one more height than cells each way, 33 for 32. Neighbouring quads read the same
    // corner heights, so the ground has no gaps, not even where two parts meet.
    f32 height[kCells + 1][kCells + 1];
    for (auto& row : height) {
        for (f32& h : row)
            h = (random.nextFloat() - 0.5f) * 100.0f;
    }
    auto at = [&](u32 i, u32 j) {
        return ZeVector3(-600 + f32(i) * kStep, height[i][j], -600 + f32(j) * kStep);
    };
    // Bit 0 of quarter picks the half along i and bit 1 the half along j. Quarter 2, for example,
    // covers i from 0 to 15 and j from 16 to 31, which is 256 quads.
    for (u32 quarter = 0; quarter < 4; ++quarter) {
        builder.addPart();
        for (u32 i = (quarter & 1) * kCells / 2; i < (quarter & 1 ? kCells : kCells / 2); ++i) {
            // The attribute cycles through 0x100, 0x200 and 0x400 along i. The query mask 0x300
            // shares no bit with the third, so those strips tell the narrow mask from 0x3FFFFF00,
            // which includes all three bits.
            for (u32 j = (quarter >> 1) * kCells / 2; j < (quarter & 2 ? kCells : kCells / 2); ++j)
                builder.addQuad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j), 0x100u << (i % 3));
        }
    }
    for (u32 part = 0; part < 2; ++part) {
        builder.addPart();
        for (u32 b = 0; b < 20; ++b) {
            const ZeVector3 lo((random.nextFloat() - 0.5f) * 1000.0f, (random.nextFloat() - 0.5f) * 100.0f,
                               (random.nextFloat() - 0.5f) * 1000.0f);
            const ZeVector3 hi = lo + ZeVector3(10 + random.nextFloat() * 80, 10 + random.nextFloat() * 150,
                                                10 + random.nextFloat() * 80);
            // Corners 0 to 3 run round the bottom and corner k + 4 lies straight above corner k.
            // The six quads below depend on this numbering: their corner order makes each face
            // wind outwards, and the ground quads wind upwards in the same sense.
            const ZeVector3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z},
                                    {lo.x, lo.y, hi.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z},
                                    {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
            builder.addQuad(c[4], c[7], c[6], c[5]);  // top
            builder.addQuad(c[0], c[1], c[2], c[3]);  // bottom
            builder.addQuad(c[0], c[4], c[5], c[1]);
            builder.addQuad(c[1], c[5], c[6], c[2]);
            builder.addQuad(c[2], c[6], c[7], c[3]);
            builder.addQuad(c[3], c[7], c[4], c[0]);
        }
    }
    return builder;
}

/// Everything one round of queries answers.
struct Answers {
    u32 mSegment = 0;
    ZeVector3 mPoint;
    ZePlane mPlane;
    bool mIsHit = false;
    u32 mInfo = 0;
    u32 mInfoPart = 0;
    // The triangle is kept as an index because each SceneSystem loads its own mesh, so pointers to
    // the same triangle would differ between two systems. It stays -1 on a miss.
    s64 mInfoTriangle = -1;
    f32 mInfoT = 0;
    u32 mSphere = 0;
    ZeVector3 mSpherePoint;
    ZePlane mSpherePlane;
    u8 mSweep = 0;
    ZeVector3 mSweepPosition;
};

// Plain float equality: 0 and -0 count as the same, while a NaN on both sides makes the comparison
// fail.
bool same(const ZeVector3& a, const ZeVector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool same(const ZePlane& a, const ZePlane& b) { return same(a.normal(), b.normal()) && a.dist == b.dist; }

/// Exact agreement of every answer (points and planes only where a hit defines them).
bool same(const Answers& a, const Answers& b) {
    // The sweep position is compared even without a hit, because answer gives it a value before
    // the sweep. The other points and planes may be left unwritten by a miss, so they count only
    // when the result is non-zero.
    return a.mSegment == b.mSegment &&
           (!a.mSegment || (same(a.mPoint, b.mPoint) && same(a.mPlane, b.mPlane))) && a.mIsHit == b.mIsHit &&
           a.mInfo == b.mInfo && a.mInfoPart == b.mInfoPart && a.mInfoTriangle == b.mInfoTriangle &&
           a.mInfoT == b.mInfoT && a.mSphere == b.mSphere &&
           (!a.mSphere || (same(a.mSpherePoint, b.mSpherePoint) && same(a.mSpherePlane, b.mSpherePlane))) &&
           a.mSweep == b.mSweep && same(a.mSweepPosition, b.mSweepPosition);
}

// The sphere serves twice: as it stands for the overlap query, and as the start of the sweep that
// ends at mSweepEnd.
struct Probe {
    ZeLineSegment mSegment;
    ZeSphere mSphere;
    ZeVector3 mSweepEnd;
};

std::vector<Probe> randomProbes(ZeRandom& random, u32 count) {
    auto coordinate = [&](f32 range) { return (random.nextFloat() - 0.5f) * range; };
    std::vector<Probe> probes(count);
    for (Probe& probe : probes) {
        // The range of 1300 is a little wider than the 1200 of ground, so some probes start beyond
        // its edge.
        const ZeVector3 start(coordinate(1300), coordinate(300), coordinate(1300));
        // Half the segments are foot probes straight down, the rest point anywhere.
        const ZeVector3 reach = random.next() & 1
                                    ? ZeVector3(0, -400, 0)
                                    : ZeVector3(coordinate(800), coordinate(800), coordinate(800));
        probe.mSegment = ZeLineSegment(start, start + reach);
        probe.mSphere =
            sphereAt(coordinate(1300), coordinate(200), coordinate(1300), 5 + random.nextFloat() * 60);
        probe.mSweepEnd =
            probe.mSphere.center() + ZeVector3(coordinate(400), coordinate(400), coordinate(400));
    }
    return probes;
}

// The mesh must be the one registered in the system, since the triangle index is worked out
// against its polygon array.
Answers answer(const sCollision& system, const rCollision& mesh, const Probe& probe) {
    Answers out;
    out.mSegment = system.checkSegment(probe.mSegment, &out.mPoint, &out.mPlane, nullptr, 0, 0x3FFFFF00);
    out.mIsHit = system.isSegmentHit(probe.mSegment, nullptr, 0, 0x300);
    sCollision::CheckParam param;
    param.mAttrMask = 0x300;
    sCollision::SegmentHit hit;
    // This call is static and the first test keeps two systems alive at once, so the system to
    // search is passed explicitly.
    out.mInfo = sCollision::checkSegmentInfo(param, probe.mSegment, system, &hit);
    // The hit record is read only after a hit. On a miss the defaults of Answers remain, and two
    // misses therefore compare equal.
    if (out.mInfo) {
        out.mInfoPart = hit.mPartNo;
        out.mInfoTriangle = hit.mpTriangle - mesh.getPolygons();
        out.mInfoT = hit.mT;
    }
    out.mSphere =
        system.checkSphere(probe.mSphere, &out.mSpherePoint, &out.mSpherePlane, nullptr, 0, 0x3FFFFF00);
    sCollision::CheckParam sweep;
    sweep.mListMask = 1;
    // The position goes in as the wanted end of the sweep, and whatever the call leaves in it is
    // the answer. The start is passed separately, so the sphere argument sits at the origin and
    // supplies just the radius.
    out.mSweepPosition = probe.mSweepEnd;
    out.mSweep = system.sweepSphere(out.mSweepPosition, probe.mSphere.center(),
                                    sphereAt(0, 0, 0, probe.mSphere.r), sweep);
    return out;
}

/// A system with the scene in slot 0 (type 1) and part 5 turned and moved, or left where it is.
struct SceneSystem {
    SceneSystem(const SbcBuilder& builder, bool isFlat, bool isMoved = true)
        : mMesh(loadMesh(builder, isFlat)) {
        sCollision::List* list = mSystem.addList(mMesh.get(), 1, false);
        EXPECT_NE(list, nullptr);
        // Parts 0 to 3 are the ground and 4 and 5 the boxes, so this is the second group of 20
        // boxes. The matrix belongs to the system's record, not to the mesh, and the builder must
        // have at least six parts.
        ZeMatrix& matrix = mSystem.getSbc(u32(list->getSbcIndex()))->getParts(5)->mMatrix;
        if (isMoved)
            matrix.setTransformXYZ({0, 0.7f, 0}, {40, 20, -30});
    }

    // Declared before the system so that it is destroyed after it: the mesh reference outlasts the
    // system that uses the mesh.
    MeshRef mMesh;
    sCollision mSystem;
};

}  // namespace

TEST(CollisionRandom, theTreesGiveExactlyTheAnswersOfTestingEveryTriangle) {
    ZeRandom random(20240611);
    const SbcBuilder builder = randomScene(random);
    // The ground gives 32 × 32 × 2 = 2048 triangles and the boxes 40 × 6 × 2 = 480, 2528 together.
    ASSERT_GT(builder.getTriangleNum(), 2000u);
    const std::vector<Probe> probes = randomProbes(random, 3000);
    // Without a moved part the walks also pass over the branches of parts out of reach.
    for (const bool isMoved : {true, false}) {
        SCOPED_TRACE(isMoved ? "a part moved" : "no part moved");
        SceneSystem tree(builder, false, isMoved);
        SceneSystem flat(builder, true, isMoved);
        u32 hits[4] = {};
        for (size_t i = 0; i < probes.size(); ++i) {
            const Answers a = answer(tree.mSystem, *tree.mMesh.get(), probes[i]);
            const Answers b = answer(flat.mSystem, *flat.mMesh.get(), probes[i]);
            ASSERT_TRUE(same(a, b)) << "probe " << i;
            // Counting one side is enough, as the assertion above has just shown the other equal.
            // With 3000 probes, each counter must end above 300.
            hits[0] += a.mSegment != 0;
            hits[1] += a.mInfo != 0;
            hits[2] += a.mSphere != 0;
            hits[3] += a.mSweep != 0;
        }
        // The probes meet the scene often enough for the comparison to mean something.
        for (u32 kind = 0; kind < 4; ++kind)
            EXPECT_GT(hits[kind], probes.size() / 10) << "query kind " << kind;
    }
}

TEST(CollisionRandom, jobThreadsGiveTheSameAnswersAsTheMainThread) {
    ZeRandom random(777);
    const SbcBuilder builder = randomScene(random);
    const std::vector<Probe> probes = randomProbes(random, 2000);
    FwTestMain main;
    main.setFrameThreads(4);
    SceneSystem scene(builder, false);
    struct Batch {
        const SceneSystem* mpScene;
        const std::vector<Probe>* mpProbes;
        std::vector<Answers> mAnswers;
        std::vector<s32> mThreads;
    };
    constexpr u32 kBatches = 40;
    // The vector gets its full size before the first job is added. Jobs hold pointers to its
    // elements, which a later reallocation would leave dangling.
    std::vector<Batch> batches(kBatches, Batch{&scene, &probes, {}, {}});
    for (u32 b = 0; b < kBatches; ++b) {
        main.addJob(
            &batches[b],
            [](void* object, uintptr_t, uintptr_t extra) {
                Batch& batch = *static_cast<Batch*>(object);
                // Batch b takes every fortieth probe from b on, so batch 3 answers probes 3, 43,
                // 83 and so on, 50 in all. Each job appends only to its own batch and reads the
                // shared scene and probes through const pointers, so no lock is taken.
                for (size_t i = extra; i < batch.mpProbes->size(); i += kBatches) {
                    batch.mAnswers.push_back(
                        answer(batch.mpScene->mSystem, *batch.mpScene->mMesh.get(), (*batch.mpProbes)[i]));
                    batch.mThreads.push_back(sMain::spInstance->getJobIndex());
                }
            },
            b);
    }
    main.runJobs(2);
    for (u32 b = 0; b < kBatches; ++b) {
        u32 k = 0;
        // Retraces the stride of the job: k counts the steps, so probe 83 is answer 2 of batch 3.
        // The expected answers are computed here, after runJobs, on the main thread.
        for (size_t i = b; i < probes.size(); i += kBatches, ++k) {
            const Answers expected = answer(scene.mSystem, *scene.mMesh.get(), probes[i]);
            ASSERT_TRUE(same(batches[b].mAnswers[k], expected))
                << "probe " << i << " on job thread " << batches[b].mThreads[k];
        }
    }
}

TEST(CollisionRandom, aTriangleCacheAnswersAsTheWalksAndWalksWhereItCannot) {
    ZeRandom random(4242);
    const SbcBuilder builder = randomScene(random);
    SceneSystem scene(builder, false);
    const sCollision& system = scene.mSystem;
    auto coordinate = [&](f32 range) { return (random.nextFloat() - 0.5f) * range; };
    u32 cached = 0, walked = 0, overflowed = 0, hits = 0, contacts = 0;
    for (u32 place = 0; place < 400; ++place) {
        // Mostly unit-sized boxes; now and then one over most of the scene, more than a cache holds.
        const f32 half = place % 20 == 0 ? 700.0f : 40.0f + random.nextFloat() * 200.0f;
        const ZeVector3 centre(coordinate(1300), coordinate(200), coordinate(1300));
        const ZeVector3 extent(half, half, half);
        sCollision::TriangleCache cache;
        system.gatherTriangles(ZeAabb(centre - extent, centre + extent), 1, cache);
        overflowed += !cache.isValid();
        for (u32 q = 0; q < 8; ++q) {
            // Queries around the box's centre, some reaching out of it.
            const f32 spread = half * (q < 6 ? 0.8f : 2.5f);
            const ZeVector3 a =
                centre + ZeVector3(coordinate(spread), coordinate(spread), coordinate(spread));
            const ZeVector3 b =
                q % 2 ? a - ZeVector3(0, 200, 0)
                      : a + ZeVector3(coordinate(spread), coordinate(spread), coordinate(spread));
            const u32 attr = q % 3 ? 0x3FFFFF00u : 0x300u;
            // The default list mask reaches past the gathered slots' type: those segments walk.
            const u32 lists = q % 4 == 3 ? 0u : 1u;
            // The counter tells how the cached call was answered: unchanged means from the cache,
            // moved means by a walk. It has to be compared before the second call, which walks and
            // would move it.
            const u32 before = colQueryNum();
            ZeVector3 point[2];
            ZePlane plane[2];
            const u32 hit0 =
                system.checkSegment(ZeLineSegment(a, b), &point[0], &plane[0], nullptr, lists, attr, &cache);
            (colQueryNum() == before ? cached : walked) += 1;
            const u32 hit1 =
                system.checkSegment(ZeLineSegment(a, b), &point[1], &plane[1], nullptr, lists, attr);
            ASSERT_EQ(hit0, hit1) << "segment " << place << "." << q;
            hits += hit0 != 0;
            if (hit0) {
                ASSERT_TRUE(same(point[0], point[1]) && same(plane[0], plane[1]))
                    << "segment " << place << "." << q;
            }

            const f32 r = 10.0f + random.nextFloat() * 30.0f;
            const ZeCapsule old(a + ZeVector3(0, 60, 0), a + ZeVector3(0, 140, 0), r);
            // The vertical move runs from -90 to 30, biased downwards so that capsules press onto
            // the ground more often than they leave it.
            const ZeVector3 move(coordinate(120), coordinate(120) - 30.0f, coordinate(120));
            ZeCapsule moved[2];
            u32 flags[2];
            sCollision::MoveParam param;
            param.mMode = q % 3;
            param.mListMask = 1;
            for (u32 k = 0; k < 2; ++k) {
                // Both runs start from the same wanted capsule, since moveCapsule corrects it in
                // place. Run 0 has the cache and run 1 goes without.
                moved[k] = ZeCapsule(old.p0 + move, old.p1 + move, r);
                flags[k] =
                    system.moveCapsule(old, moved[k], 0, param, attr, q % 4 != 0, k ? nullptr : &cache);
            }
            ASSERT_EQ(flags[0], flags[1]) << "capsule " << place << "." << q;
            contacts += flags[0] != 0;
            ASSERT_TRUE(same(moved[0].p0, moved[1].p0) && same(moved[0].p1, moved[1].p1))
                << "capsule " << place << "." << q;
        }
    }
    // Both ways of answering were taken often enough for the comparison to mean something.
    EXPECT_GT(cached, 800u);
    // The loops make 400 × 8 = 3200 segments, and the 800 with q of 3 or 7 pass the default list
    // mask.
    EXPECT_GT(walked, 200u);
    EXPECT_GT(overflowed, 0u);
    EXPECT_GT(hits, 400u);
    EXPECT_GT(contacts, 200u);
}
