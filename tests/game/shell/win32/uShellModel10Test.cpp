// The drifting fire mine on the shared device: the burst's probe of the four directions, the two bursts of
// a unit contact, the stage contact and the timed burst, the start phase and the bob.
#include "uShellModel10.h"
#include "CollisionTestSupport.h"
#include "GameShared.h"
#include "OmTestRig.h"
#include "SbcBuilder.h"
#include "cHitParam.h"
#include "sVelderMain.h"
#include "uShellEffectAE.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Puts real mines on the shot line and checks what each one leaves there: fire shells on that
// line, burst effects on the effect line, counted sounds and the mine's own fields. A burst is set
// off by a direct call, by a contact callback or by cutting the timer short, and the take helpers
// then drain a line, so a count covers only what came since the last drain. The walls are built
// around kStart, so a mine has to start there for its probe to meet them.
const ZeVector3 kStart(0, 500, 0);

class ShellModel10Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\sh\\sh10\\sh10");
        writeSound("SH\\SH_1041\\SH_1041", 2);
        mpCommonSe = writeSound("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 30);
        // Every model, sound and effect has to be written before requestResources, whose success
        // is asserted below.
        writeEffects(
            {uShellModel10::kLook, uShellModel10::kBurst0, uShellModel10::kBurst1, 0x0B000017, 0x0B000018});
        ASSERT_TRUE(uShellModel10::requestResources());
    }
    void TearDown() override {
        // Both lines are emptied before the resources are released, so no mine or effect outlives
        // the data it uses.
        takeEffects(uShellModel::kMoveLine);
        takeEffects(kEffectLine);
        uShellModel10::releaseResources();
        dropStageMesh();
        // The flag sits in a singleton and would carry over into later tests, so it is cleared
        // here even for tests that never set it.
        sVelderMain::getInstance()->mSystemFlag &= ~u32(sVelderMain::SystemBenchmark);
        mpCommonSe = nullptr;
        OmTestRig::TearDown();
    }

    /// A mine dropped as its mech drops it: the aim 200 further back along -z.
    uShellModel10* drop(const ZeVector3& start = kStart) {
        auto* mine = new uShellModel10(start, start + ZeVector3(0, 0, -200), nullptr, nullptr);
        // The control status is set before the mine joins the line, so its first frame already
        // runs with it.
        mine->setControlStatus(uCharacter::ControlEnemy);
        sUnit::spInstance->addUnit(uShellModel::kMoveLine, mine);
        return mine;
    }
    /// Walls 60 from the start facing it, one for each burst direction whose flag is set.
    void addWalls(const bool (&walls)[uShellModel10::kDirNum]) {
        // With no wall asked for, no stage mesh is added at all, which is the open case.
        if (std::none_of(std::begin(walls), std::end(walls), [](bool w) { return w; }))
            return;
        SbcBuilder builder;
        builder.addPart();
        const ZeVector3 up(0, 1, 0);
        for (u32 i = 0; i < uShellModel10::kDirNum; ++i) {
            if (!walls[i])
                continue;
            // The normal is the burst direction reversed, so the wall faces back at the mine.
            const ZeVector3 n = uShellModel10::kBurstDir[i] * -1.0f;
            const ZeVector3 c = kStart + uShellModel10::kBurstDir[i] * 60.0f;
            // The corners lie at c plus or minus u and v; with v 500 long upwards, each wall
            // reaches 500 above and 500 below the start height, far beyond the mine.
            const ZeVector3 u = cross(n, up) * 500.0f, v = up * 500.0f;
            builder.addQuad(c - u - v, c - u + v, c + u + v, c + u - v, 0x1000);
        }
        ASSERT_NO_FATAL_FAILURE(addStageMesh(builder, 2));
    }
    /// The fire shells of `kind` on the shots' line, taken off it.
    static u32 takeFire(u8 kind) {
        u32 count = 0;
        cUnit* unit = sUnit::spInstance->getLine(uShellModel::kMoveLine).getTop();
        while (unit) {
            // The next unit is read before the deletion below, since a deleted unit can no longer
            // be asked for it.
            cUnit* next = unit->getNext();
            // Anything that is not a fire shell, or is one of the other kind, stays on the line,
            // so the mine itself survives the count.
            if (auto* fire = zeCast<uShellEffectAE>(unit); fire && fire->mShellType == kind) {
                ++count;
                sUnit::spInstance->removeUnit(unit);
                delete unit;
            }
            unit = next;
        }
        return count;
    }
    u32 commonPlays(s32 no) const { return playCount(mpCommonSe, no); }
    rSoundRequest* mpCommonSe = nullptr;
};

TEST_F(ShellModel10Test, aBurstSendsFireOnlyAlongTheDirectionsItsProbeFindsFree) {
    const struct {
        const char* mName;
        bool mWalls[uShellModel10::kDirNum];
        u32 mFire;
    } cases[] = {{"in the open", {false, false, false, false}, 4},
                 {"in a corner", {true, true, false, false}, 2},
                 {"boxed in", {true, true, true, true}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        // The walls go up before the mine is dropped and burst, because the probe reads the stage
        // as it stands at that moment.
        addWalls(c.mWalls);
        uShellModel10* mine = drop();
        // Drops sounds played up to here, so the single play expected below is the burst's own.
        takeSounds();
        mine->burst(mine->getPos());
        for (u32 i = 0; i < uShellModel10::kDirNum; ++i)
            EXPECT_EQ(mine->mIsBlocked[i] != 0, c.mWalls[i]) << i;
        // One fire shell leaves for each free direction: four less the two walls of the corner
        // leaves 2, and four walls leave 0.
        EXPECT_EQ(takeFire(uShellModel10::kFireKind0), c.mFire);
        EXPECT_TRUE(has(takeEffects(kEffectLine), uShellModel10::kBurst0)) << "the effect plays all the same";
        EXPECT_EQ(commonPlays(25), 1u);
        // Both hit nodes are out of the hit tests once the burst is done, so a spent mine can
        // neither hit nor be hit.
        EXPECT_FALSE(mine->mHit.getNode(0)->mEntry);
        EXPECT_FALSE(mine->mHit.getNode(1)->mEntry);
        takeEffects(uShellModel::kMoveLine);
        // Removes this case's walls; otherwise they would still stand beside those of the next
        // case.
        mpMain->getCollision()->clearLists();
    }
}

TEST_F(ShellModel10Test, touchingAUnitBurstsAtTheContactThenAtTheMineOnTheNextFrame) {
    uShellModel10* mine = drop();
    frame();
    takeEffects(kEffectLine);
    takeSounds();
    cHitTree::Node* attack = mine->mHit.getNode(0);
    cHitTree::Node body;
    // The two callbacks below are called by hand, so the damage node that a real contact would
    // supply is a local one.
    attack->getAtckParam()->mpDmgNode = &body;
    const ZeVector3 contact = mine->getPos() + ZeVector3(0, 0, 40);
    mine->onHitCharacter(contact, ZeVector3(0, 0, -1), nullptr, 0);
    mine->onAttackContact(attack, &body, nullptr);
    // Cleared before the next frame runs, so that frame does not see the made-up contact again.
    attack->getAtckParam()->mpDmgNode = nullptr;
    EXPECT_EQ(mine->mRno2, 0) << "the action changes on the next frame";
    EXPECT_EQ(takeFire(uShellModel10::kFireKind1), 4u) << "set 1 at the contact";
    EXPECT_TRUE(has(takeEffects(kEffectLine), uShellModel10::kBurst1));
    EXPECT_EQ(commonPlays(26), 1u);
    // The contact only requested the new action; this frame enters it and fires the second burst,
    // from the mine's own position.
    frame();
    EXPECT_EQ(mine->mRno2, 2);
    EXPECT_EQ(takeFire(uShellModel10::kFireKind0), 4u) << "set 0 at the mine";
    EXPECT_TRUE(has(takeEffects(kEffectLine), uShellModel10::kBurst0));
    EXPECT_EQ(commonPlays(25), 1u);
    EXPECT_EQ(mine->mControlStatus, 5);
    // Twelve frames cover the ten hidden ones and leave two to spare for the ending.
    frame(12);
    EXPECT_NE(mine->getState(), cUnit::StateAlive) << "hidden ten frames, then ended";
}

TEST_F(ShellModel10Test, touchingOnlyTheStageBurstsAtOnceAndOnceMoreWhenTheTimerEnds) {
    uShellModel10* mine = drop();
    frame();
    // Only the geometry callback is called, without onAttackContact, so the mine sees a stage
    // touch and no unit.
    mine->onHitGeometry(mine->getPos() + ZeVector3(0, -30, 0), ZeVector3(0, 1, 0), 0x1000, 0);
    EXPECT_EQ(takeFire(uShellModel10::kFireKind1), 4u);
    frame(3);
    EXPECT_EQ(mine->mRno2, 0) << "it drifts on";
    EXPECT_EQ(takeFire(uShellModel10::kFireKind1) + takeFire(uShellModel10::kFireKind0), 0u);
    // The stage burst may have left a kBurst1 effect here, which would satisfy the check at the
    // end without any timed burst.
    takeEffects(kEffectLine);
    // Half a frame is left instead of five seconds, so the timer runs out within the next three
    // frames.
    mine->mMoveTimer = 0.5f;
    frame(3);
    // A timed end leads to action 1, while a unit contact leads to action 2.
    EXPECT_EQ(mine->mRno2, 1);
    EXPECT_EQ(takeFire(uShellModel10::kFireKind1), 4u) << "the timed burst is set 1";
    EXPECT_TRUE(has(takeEffects(kEffectLine), uShellModel10::kBurst1));
}

TEST_F(ShellModel10Test, theReceivingNodeStartsOutAndTheFixedRandomFlagStartsEveryMineAtPhaseTen) {
    sVelderMain::getInstance()->mSystemFlag |= sVelderMain::SystemBenchmark;
    // Three mines in a row have to agree, since a single one could start at 10 by chance.
    for (u32 i = 0; i < 3; ++i) {
        uShellModel10* mine = drop();
        EXPECT_EQ(mine->mBobAngle, 10);
        EXPECT_TRUE(mine->mHit.getNode(0)->mEntry);
        EXPECT_FALSE(mine->mHit.getNode(1)->mEntry);
        // The timer counts in frames, so five seconds at a rate of 60 would be 300.
        EXPECT_FLOAT_EQ(mine->mMoveTimer, mpMain->getFps() * 5.0f) << "five seconds";
    }
}

TEST_F(ShellModel10Test, theBobRunsADegreeAFrameWhateverTheFrameTimeAndTheSwingOnIt) {
    sVelderMain::getInstance()->mSystemFlag |= sVelderMain::SystemBenchmark;
    mpMain->mIsUseTurbo = false;
    // A frame time of 2 separates the two clocks: anything scaled by it moves twice as far, while
    // the bob must still advance by 1.
    mpMain->setDelta(2.0f);
    uShellModel10* mine = drop();
    frame(2);
    for (s32 n = 0; n < 5; ++n) {
        const s32 before = mine->mBobAngle;
        frame();
        EXPECT_EQ(mine->mBobAngle, before + 1);
        EXPECT_NEAR(length(mine->mSpd), 1.0f, 1e-4f);
    }
    // One degree short of a full turn, so the next frame completes it and moves the drift on a
    // step.
    mine->mBobAngle = 359;
    frame();
    EXPECT_EQ(mine->mDriftStep, 1);
    frame();
    EXPECT_NEAR(mine->mFTimer0, 18.0f, 1e-4f) << "the swing timer runs on the frame time";
    // Turbo and the frame time belong to the shared main object, so they are put back for whatever
    // runs next.
    mpMain->mIsUseTurbo = true;
    mpMain->setDelta(1.0f);
}

}  // namespace
