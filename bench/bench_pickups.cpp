// Energy pick-ups at rest: N blobs of random amounts (1 to 30) on one move line, each with its controller
// and brain, so that every frame runs the brains' pairing pass (a nearest search over the line) and the
// blobs' own updates. The blobs stand on a grid wider than their merge reach, so their number holds; they are
// special blobs, which land on the static collision floor without the physics ray (the physics floor of the
// rig is smaller than the grid). The unit pass (brains and blobs) and the whole frame are timed in
// microseconds per frame, for 100, 400 and 1,000 blobs, the best of five rounds. It runs on the shared device
// the object tests use.
#include "CollisionTestSupport.h"
#include "OmTestRig.h"
#include "cThinkOm7000.h"
#include "uOm7000.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

constexpr u32 kFloorAttr = 0x1000;             // met by the blobs' mask
constexpr u32 kSystemKeepSpecial = 0x1000000;  // special blobs stay alive
constexpr f32 kSpacing = 300.0f;               // beyond two small blobs' reach of about 215
constexpr u32 kSide = 32;                      // the grid holds 1,024 blobs
constexpr f32 kHalf = kSpacing * kSide * 0.5f + 500.0f;
constexpr u32 kRounds = 5;
constexpr u32 kFrames = 100;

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
        mpMain->mSystemFlag |= kSystemKeepSpecial;
        writeModel("model\\om\\om7000\\om7000", 14);
        // The class set holds these effects; without them it does not bind.
        writeEffects({0x050000F6, 0x050000F7, 0x050000F8, 0x050000F9, 0x050000FA, 0x050000FB, 0x050000FC,
                      0x050000FD, 0x05000090, 0x05000091, 0x05000092, 0x05000086, 0x0500013C, 0x0500008B});
    }
    void TearDown() override {
        mpMain->mSystemFlag &= ~kSystemKeepSpecial;
        mpMain->getCollision()->clearLists();
        mpMesh.reset();
        OmTestRig::TearDown();
    }
    static void clearBlobs() {
        // The effects before the blobs they are attached to.
        for (u32 line : {uOm::kEffectLine, kControlLine, kObjectLine}) {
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
            blob->mKind = uOm7000::kSpecialKind;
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
        std::fflush(stdout);
        EXPECT_EQ(resting, count);
        clearBlobs();
    }
}
