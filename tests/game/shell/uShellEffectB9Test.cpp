#include "uShellEffectB9.h"

#include "CollisionTestSupport.h"
#include "EffectUnitSupport.h"
#include "UnitLineSupport.h"
#include "sUnit.h"
#include "sVelderCollision.h"
#include "sVelderEffect.h"

#include <memory>
#include <vector>

namespace {

struct Wave {
    ZeVector3 mStart;
    bool mAlive;
};

}  // namespace

class ShellEffectB9Test : public EffectUnitTest {
protected:
    void TearDown() override {
        // The collision lists are dropped before the mesh they were made from, and both before the
        // base class takes down the rest.
        mpMain->getCollision()->clearLists();
        mpMesh.reset();
        EffectUnitTest::TearDown();
    }
    /// A floor at height 0 over x from `x0` to `x1`.
    void floor(f32 x0, f32 x1) {
        SbcBuilder builder;
        builder.addPart();
        // addFloor() takes a centre and a half width: from -1000 to 14000 that is 6500 and 7500.
        addFloor(builder, (x0 + x1) / 2.0f, 0.0f, (x1 - x0) / 2.0f, 0.0f, false, 0x1000);
        mpMesh = std::make_unique<MeshRef>(loadMesh(builder));
        EXPECT_NE(mpMain->getCollision()->addList(mpMesh->get(), 1, false), nullptr);
    }
    /// The waves of a chain started at `start` along `dir`, each swept until it handed over; the first is
    /// the test's own.
    std::vector<Wave> chain(const ZeVector3& start, const ZeVector3& dir) {
        std::vector<Wave> waves;
        uShellEffectB9 first(start, dir, nullptr, nullptr, 0);
        uShellEffectB9* wave = &first;
        // The limit of 40 lies above the longest chain expected, so it only matters if a chain
        // fails to end.
        while (wave && waves.size() < 40) {
            // A failed wave is recorded before the loop stops, so the last entry of a chain that
            // ended by itself is the dead one.
            waves.push_back({wave->mStartPos, wave->getState() == cUnit::StateCreated});
            if (!waves.back().mAlive)
                break;
            // Taken before the sweep, because a successor can only be told by the last unit on the
            // line having changed. An unchanged one gives a null wave and ends the loop.
            cUnit* before = lastShell();
            u32 frames = 0;
            // Counts the successful moves; the eleventh call returns false, and the successor is
            // looked for after it.
            while (wave->moveShell() && frames < 20)
                ++frames;
            EXPECT_EQ(frames, 10u) << "a wave sweeps for 10 frames";
            cUnit* after = lastShell();
            wave = after != before ? zeCast<uShellEffectB9>(after) : nullptr;
        }
        return waves;
    }
    static cUnit* lastShell() { return lastOnLine(17); }

    std::unique_ptr<MeshRef> mpMesh;
};

TEST_F(ShellEffectB9Test, overFlatGroundAChainHolds31WavesAndThe32ndFailsOnItsIndex) {
    // The floor reaches past 31 * 400 = 12400, so wave 31 still has ground under it and its index
    // is the one thing left to stop it.
    floor(-1000.0f, 14000.0f);
    const std::vector<Wave> waves = chain({0, 120, 0}, {1, 0, 0});
    ASSERT_EQ(waves.size(), 32u);
    for (u32 i = 0; i < 31; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(waves[i].mAlive);
        EXPECT_NEAR(waves[i].mStart.x, 400.0f * f32(i), 1e-2f);
        EXPECT_NEAR(waves[i].mStart.y, 350.0f, 1e-2f) << "350 above the ground below its start";
    }
    EXPECT_FALSE(waves[31].mAlive) << "index 31 kills itself";
}

TEST_F(ShellEffectB9Test, noGroundBelowTheNextStartEndsTheChain) {
    floor(-500.0f, 1000.0f);
    const std::vector<Wave> waves = chain({0, 0, 0}, {1, 0, 0});
    // The starts are 0, 400, 800 and 1200, and the last lies past the edge at 1000.
    ASSERT_EQ(waves.size(), 4u);
    EXPECT_TRUE(waves[2].mAlive);
    EXPECT_FALSE(waves[3].mAlive) << "beyond the cliff at 1000";
}

TEST_F(ShellEffectB9Test, aHalfLengthDirectionHalvesTheSweepAndTheSpacing) {
    floor(-1000.0f, 1000.0f);
    uShellEffectB9 wave({0, 0, 0}, {0.5f, 0, 0}, nullptr, nullptr, 29);
    ASSERT_EQ(wave.getState(), u32(cUnit::StateCreated));
    ASSERT_EQ(wave.mHit.getNum(), 2u);
    EXPECT_FLOAT_EQ(wave.getAttackNode()->mRadius, 1500.0f);
    EXPECT_FLOAT_EQ(wave.mHit.getNode(1)->mRadius, 2000.0f);
    EXPECT_EQ(wave.getAttackNode()->getAtckParam()->mParam.Point, 300);
    ASSERT_TRUE(wave.moveShell());
    // A full-length direction moves 90 a frame and spaces waves 400 apart. The vector is not
    // normalised, so 0.5 gives 45 a frame and starts at 200 and 400.
    EXPECT_NEAR(wave.getPos().x, 45.0f, 1e-3f);
    EXPECT_NEAR(wave.getPos().y, 350.0f, 1e-3f) << "straight along the direction";
    const std::vector<Wave> waves = chain({0, 0, 0}, {0.5f, 0, 0});
    ASSERT_GE(waves.size(), 3u);
    EXPECT_NEAR(waves[1].mStart.x, 200.0f, 1e-2f);
    EXPECT_NEAR(waves[2].mStart.x, 400.0f, 1e-2f);
}

TEST_F(ShellEffectB9Test, everyWaveStandsAboveTheGroundUnderItsOwnStartAndSweepsStraightOverAStep) {
    // The ground drops from 0 to -300 at x 600 and ends at x 3000.
    SbcBuilder builder;
    builder.addPart();
    addFloor(builder, -200.0f, 0.0f, 800.0f, 0.0f, false, 0x1000);
    addFloor(builder, 1800.0f, 0.0f, 1200.0f, -300.0f, false, 0x1000);
    mpMesh = std::make_unique<MeshRef>(loadMesh(builder));
    ASSERT_NE(mpMain->getCollision()->addList(mpMesh->get(), 1, false), nullptr);
    const std::vector<Wave> waves = chain({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(waves.size(), 9u);
    for (u32 i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(waves[i].mAlive);
        // Waves 0 and 1 start at x 0 and 400 on the upper floor. From x 800 on, the ground is at
        // -300, and -300 + 350 = 50.
        EXPECT_NEAR(waves[i].mStart.y, i < 2 ? 350.0f : 50.0f, 1e-2f);
    }
    EXPECT_FALSE(waves[8].mAlive) << "no ground under x 3200";

    uShellEffectB9 wave({400, 0, 0}, {1, 0, 0}, nullptr, nullptr, 29);
    for (u32 frame = 0; frame < 10; ++frame) {
        ASSERT_TRUE(wave.moveShell());
        // The step at x 600 is crossed on the third frame, 400 + 3 * 90 = 670. The ground is
        // looked up at the set-up and not during the sweep, so the height stays at 350.
        EXPECT_NEAR(wave.getPos().y, 350.0f, 1e-3f) << "over the step at x " << wave.getPos().x;
    }
    EXPECT_NEAR(wave.getPos().x, 1300.0f, 1e-2f);
}

TEST_F(ShellEffectB9Test, noGroundWithin10000BelowTheStartFailsTheSetUp) {
    floor(-1000.0f, 1000.0f);
    // The ground lies 10500 below this start, out of reach. The next wave starts 900 under the
    // floor and still finds it, so the search begins above the given point.
    uShellEffectB9 high({0, 10500, 0}, {1, 0, 0}, nullptr, nullptr, 0);
    EXPECT_EQ(high.getState(), u32(cUnit::StateKillRequested));
    uShellEffectB9 low({0, -900, 0}, {1, 0, 0}, nullptr, nullptr, 0);
    EXPECT_EQ(low.getState(), u32(cUnit::StateCreated)) << "ground within 1000 above";
    EXPECT_NEAR(low.mStartPos.y, 350.0f, 1e-2f);
}

TEST_F(ShellEffectB9Test, everyWaveRequestsItsEffectAtItsOwnStartAlongItsDirection) {
    floor(-1000.0f, 2000.0f);
    ASSERT_NE(load(sVelderEffect::getFilePath(0x04000114), {element()}), nullptr);
    const auto effects = [] {
        std::vector<ZeVector3> at;
        for (cUnit* unit = sUnit::spInstance->getLine(18).getTop(); unit; unit = unit->getNext()) {
            // Units of another class on the line give a null cast and are skipped.
            if (auto* edit = zeCast<uVelderEffectEdit>(unit)) {
                at.push_back(edit->getPos());
                EXPECT_EQ(edit->getDir(), ZeVector3(1, 0, 0));
            }
        }
        return at;
    };
    uShellEffectB9 wave({0, 40, 0}, {1, 0, 0}, nullptr, nullptr, 0);
    ASSERT_EQ(effects().size(), 1u);
    // The effect uses the lifted start at 350, not the 40 passed in.
    EXPECT_EQ(effects()[0], ZeVector3(0, 350, 0));
    // Ten calls sweep and the eleventh hands over, which is when the second effect appears.
    for (u32 frame = 0; frame < 11; ++frame)
        wave.moveShell();
    const std::vector<ZeVector3> at = effects();
    ASSERT_EQ(at.size(), 2u) << "the successor's own";
    EXPECT_NEAR(at[1].x, 400.0f, 1e-2f);
    EXPECT_NEAR(at[1].y, 350.0f, 1e-2f);
    for (u32 line : {17u, 18u}) {
        // The top is read anew each time, since the unit just seen has been removed and freed.
        while (cUnit* unit = sUnit::spInstance->getLine(line).getTop()) {
            sUnit::spInstance->removeUnit(unit);
            delete unit;
        }
    }
}
