// Energy pick-ups at rest: N blobs of random amounts (1 to 30) on one move line, each with its controller
// and brain, so that every frame runs the brains' pairing pass (a nearest search over the line) and the
// blobs' own updates. The blobs stand on a grid wider than their merge reach, so their number holds. The
// unit pass (brains and blobs) and the whole frame are timed in microseconds per frame, for 100, 400 and
// 1,000 blobs, the best of five rounds. It runs on the shared device the object tests use.
#include "CollisionTestSupport.h"
#include "OmTestRig.h"
#include "cThinkOm7000.h"
#include "uOm7000.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

constexpr u32 kFloorAttr = 0x1000;  // met by the blobs' mask
constexpr f32 kSpacing = 300.0f;    // beyond two small blobs' reach of about 215
constexpr u32 kSide = 32;           // the grid holds 1,024 blobs
constexpr f32 kHalf = kSpacing * kSide * 0.5f + 500.0f;
constexpr u32 kRounds = 5;
constexpr u32 kFrames = 100;

/// The physics floor under the whole grid, 1 below the collision floor.
std::vector<u8> floorPack() {
    cPhysicsPackWriter writer;
    writer.setWorld({{0.0f, -9.8f, 0.0f}, 15000.0f, 0.1f, 4, 0, 1});
    const f32 h = kHalf * sHavok::kToWorld;
    const ZeFloat3 vertices[] = {{-h, -0.01f, -h}, {-h, -0.01f, h}, {h, -0.01f, h}, {h, -0.01f, -h}};
    const u32 indices[] = {0, 1, 2, 0, 2, 3};
    const u32 mesh = writer.mesh(vertices, 4, indices, 2);
    writer.addBody(writer.addSystem(), cPhysicsPackWriter::BodyDesc{}, mesh);
    return writer.finish();
}

}  // namespace

class PickupBench : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        SbcBuilder builder;
        builder.addPart();
        addFloor(builder, 0.0f, 0.0f, kHalf, 0.0f, false, kFloorAttr);
        mpMesh = std::make_unique<MeshRef>(loadMesh(builder));
        ASSERT_NE(mpMain->getCollision()->addList(mpMesh->get(), 3, false), nullptr);
        sHavok::spInstance->destroyWorld();
        mPack = floorPack();
        ASSERT_TRUE(sHavok::spInstance->loadPhysicsData(mPack.data(), u32(mPack.size())));
        writeModel("model\\om\\om7000\\om7000", 14);
    }
    void TearDown() override {
        mpMain->getCollision()->clearLists();
        OmTestRig::TearDown();
        mpMesh.reset();
    }
    static void clearBlobs() {
        for (u32 line : {kControlLine, kObjectLine}) {
            while (cUnit* unit = sUnit::spInstance->getLine(line).getTop()) {
                sUnit::spInstance->removeUnit(unit);
                delete unit;
            }
        }
    }
    static u32 restingNum() {
        u32 n = 0;
        for (cUnit* u = sUnit::spInstance->getLine(kObjectLine).getTop(); u; u = u->getNext()) {
            const auto* blob = zeCast<uOm7000>(u);
            n += blob && blob->mRno2 == uOm7000::ActRest ? 1 : 0;
        }
        return n;
    }
    /// Microseconds per frame of the unit pass and of the whole frame.
    std::pair<double, double> timeFrames() {
        double units = 0.0, whole = 0.0;
        for (u32 i = 0; i < kFrames; ++i) {
            sVelderCollision* collision = mpMain->getCollision();
            const Clock::time_point start = Clock::now();
            collision->beginFrame();
            const Clock::time_point before = Clock::now();
            sUnit::spInstance->move();
            const Clock::time_point after = Clock::now();
            sHavok::spInstance->move();
            collision->move();
            sUnit::spInstance->move3();
            sItemManager::spInstance->move();
            const Clock::time_point end = Clock::now();
            units += std::chrono::duration<double, std::micro>(after - before).count();
            whole += std::chrono::duration<double, std::micro>(end - start).count();
        }
        return {units / kFrames, whole / kFrames};
    }

    std::unique_ptr<MeshRef> mpMesh;
    std::vector<u8> mPack;
};

TEST_F(PickupBench, restingBlobsOnOneLine) {
    u32 seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    std::printf("blobs  resting  units us/frame  whole frame us/frame\n");
    for (u32 count : {100u, 400u, 1000u}) {
        for (u32 i = 0; i < count; ++i) {
            const f32 x = (f32(i % kSide) - kSide * 0.5f) * kSpacing;
            const f32 z = (f32(i / kSide) - kSide * 0.5f) * kSpacing;
            uOm7000* blob = place<uOm7000>({x, 0.0f, z}, true);
            blob->mKind = 0;
            blob->mUserWork[uOm7000::kAmountWork] = 1 + next() % 30;
            blob->mTimer0 = 0;  // no lifetime: they stay
            blob->setMoveSpeed({});
        }
        for (u32 i = 0; i < 300 && restingNum() < count; ++i)
            frame();
        const u32 resting = restingNum();
        double best = 1e30, bestWhole = 1e30;
        for (u32 round = 0; round < kRounds; ++round) {
            const auto [units, whole] = timeFrames();
            best = std::min(best, units);
            bestWhole = std::min(bestWhole, whole);
        }
        std::printf("%5u  %7u  %14.1f  %20.1f\n", count, restingNum(), best, bestWhole);
        EXPECT_EQ(resting, count);
        clearBlobs();
    }
}
