// The ballistic lob shell on the shared device: the solved launch speed and its bounds, the turn toward the
// target, the node order of its bursts, the owner's death and the shell made by class name.
#include "uShellModelB0.h"
#include "GameShared.h"
#include "OmTestRig.h"
#include "rHit.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

/// The generator creature: a live character.
class Generator : public uCharacter {
public:
    Generator() {
        mControlStatus = ControlEnemy;
        setState(cUnit::StateAlive);
    }
};

// Builds a hit file with three nodes so that tests can fake hits on nodes 1 and 2. The model, hit,
// sound and effect files are written before requestResources() asks for them.
class ShellModelB0Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\sh\\shb0\\shb0");
        // Node 0 a damage node, nodes 1 and 2 the contact attacks.
        rHit hit;
        hit.resizeNodes(3);
        for (u32 i = 1; i < 3; ++i)
            static_cast<rHit::Node*>(hit.getNode(i))->mType = 0;
        writeFile("collision\\sh\\shb0\\shb0", "hit", saveBytes(hit));
        mpSe = writeSound("SH\\SH_B010\\SH_B010", 2);
        writeEffects({uShellModelB0::kTrail, uShellModelB0::kBurst});
        ASSERT_TRUE(uShellModelB0::requestResources());
    }
    void TearDown() override {
        takeEffects(uShellModel::kMoveLine);
        takeEffects(kEffectLine);
        uShellModelB0::releaseResources();
        mpSe = nullptr;
        OmTestRig::TearDown();
    }
    // Launches from (0, 500, 0), by default with an axis 45 degrees up toward +z. The line takes
    // the shell; the owner stays with the caller and is passed for both unit arguments.
    uShellModelB0* throwAt(const ZeVector3& target, cUnit* owner,
                           const ZeVector3& axis = ZeVector3(0, std::sin(45.0f * kDegree),
                                                             std::cos(45.0f * kDegree))) {
        auto* shell =
            new uShellModelB0(ZeVector3(0, 500, 0), target, axis, owner, owner, &uShellModelB0::kFirstParam);
        shell->setControlStatus(uCharacter::ControlEnemy);
        sUnit::spInstance->addUnit(uShellModel::kMoveLine, shell);
        return shell;
    }
    // Writes a hit into a node as if a collision had been found; the caller then runs update(). A
    // failed ASSERT_NE leaves just this helper, not the test.
    static void touch(uShellModelB0& shell, u32 index, const ZeVector3& at) {
        cHitTree::Node* node = shell.mHit.getNode(index);
        ASSERT_NE(node, nullptr);
        node->mActiveOld = true;
        node->mResult = true;
        node->getAtckParam()->mPos = at;
    }
    /// The positions of the bursts on the effect line, taken off it.
    static std::vector<ZeVector3> takeBursts() {
        std::vector<ZeVector3> at;
        // Empties the whole line, trails included, and keeps the burst positions in line order.
        // Each unit is removed before it is deleted, so the line keeps no pointer to freed memory.
        while (cUnit* unit = sUnit::spInstance->getLine(kEffectLine).getTop()) {
            if (auto* edit = zeCast<uVelderEffectEdit>(unit);
                edit && edit->getUnitName() == effectFile(uShellModelB0::kBurst))
                at.push_back(edit->getPos());
            sUnit::spInstance->removeUnit(unit);
            delete unit;
        }
        return at;
    }
    // Play number 1 is the burst's. takeSounds() drains the log, so plays before the last drain do
    // not count.
    u32 burstPlays() const {
        u32 count = 0;
        for (const auto& [request, number] : takeSounds())
            count += request == mpSe && number == 1;
        return count;
    }

    rSoundRequest* mpSe = nullptr;
};

TEST_F(ShellModelB0Test, theSolvedSpeedAndItsBounds) {
    const f32 c = 45.0f * kDegree;
    // With D = run * tan(elevation) - rise and gravity 4, the cases fit sqrt(4 / (2 * D)) * run /
    // cos(elevation), held between 50 and 200. The usual case has D = 2000 and gives about 89.4.
    // The slow one has D = 1000 and gives 0.45, raised to 50; the fast one has D = 10 and gives
    // 4472, lowered to 200. A negative D, here 100 - 500, has no real root and takes 200.
    const struct {
        const char* mName;
        f32 mElevation, mRun, mRise, mSpeed;
    } cases[] = {{"a target above the axis line", c, 100.0f, 500.0f, 200.0f},
                 {"D = 0 gives L / cos C", c, 100.0f, 100.0f, 100.0f / std::cos(c)},
                 {"too slow is raised to 50", 0.0f, 10.0f, -1000.0f, 50.0f},
                 {"too fast is lowered to 200", 0.0f, 10000.0f, -10.0f, 200.0f},
                 {"the usual case", c, 2000.0f, 0.0f, std::sqrt(4.0f / 4000.0f) * 2000.0f / std::cos(c)}};
    for (const auto& k : cases)
        EXPECT_NEAR(uShellModelB0::solveSpeed(k.mElevation, k.mRun, k.mRise, -4.0f), k.mSpeed, 1e-2f)
            << k.mName;
    Generator owner;
    uShellModelB0* shell = throwAt(ZeVector3(0, 5000, 100), &owner);
    EXPECT_FLOAT_EQ(shell->mSpeed, 200.0f);
    // The axis points toward z and the target lies along x, so the horizontal direction has to
    // change while the elevation survives the turn.
    uShellModelB0* turned = throwAt(ZeVector3(2000, 500, 0), &owner);
    EXPECT_NEAR(turned->mAddVec.z, 0.0f, 1e-2f) << "turned toward the target horizontally";
    EXPECT_GT(turned->mAddVec.x, 0.0f);
    EXPECT_NEAR(turned->mAddVec.y / length(turned->mAddVec), std::sin(c), 1e-3f) << "at the axis's elevation";
    // With no horizontal run there is no direction to turn to, and the constructor reports that
    // through the state. This shell is not put on a line; it is destroyed with the scope.
    uShellModelB0 above(ZeVector3(0, 0, 0), ZeVector3(0, 500, 0), ZeVector3(0, 1, 0), nullptr, nullptr,
                        &uShellModelB0::kFirstParam);
    EXPECT_EQ(above.getState(), cUnit::StateKillRequested) << "a target straight above";
    uShellModelB0 bare(ZeVector3(0, 0, 0), ZeVector3(500, 0, 0), ZeVector3(0, 1, 0), nullptr, nullptr,
                       nullptr);
    EXPECT_EQ(bare.getState(), cUnit::StateKillRequested) << "no record";
}

TEST_F(ShellModelB0Test, nodeOneIsTestedBeforeNodeTwoAndOneBurstPlaysAFrame) {
    Generator owner;
    uShellModelB0* shell = throwAt(ZeVector3(0, 500, 3000), &owner);
    frame(2);
    ASSERT_EQ(shell->mHit.getNum(), 3u);
    EXPECT_TRUE(shell->mHit.getNode(1)->mEntry);
    EXPECT_EQ(shell->mHit.getNode(1)->mUniqueID, shell->mHit.getNode(2)->mUniqueID) << "one id for both";
    takeEffects(kEffectLine);
    takeSounds();
    // Node 2 is touched before node 1, so a burst at node 1's point shows that the shell's own
    // test order decides, not the order of the hits.
    touch(*shell, 2, ZeVector3(20, 500, 200));
    touch(*shell, 1, ZeVector3(10, 500, 100));
    shell->update();
    const std::vector<ZeVector3> bursts = takeBursts();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_TRUE(closeTo(bursts[0], ZeVector3(10, 500, 100), 1e-2f));
    EXPECT_EQ(burstPlays(), 1u);
    EXPECT_EQ(shell->mRno2, uShellModelB0::PhaseContact);
    shell->update();
    EXPECT_EQ(shell->mRno0, uCharacter::RoutineDie);
}

TEST_F(ShellModelB0Test, aShotDownShellBurstsWhereItIsAndADeadOwnersShellBurstsSilently) {
    const struct {
        const char* mName;
        bool mOwnerAlive;
        u32 mPlays;
    } cases[] = {{"a live owner", true, 1}, {"a dead owner", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        Generator owner;
        uShellModelB0* shell = throwAt(ZeVector3(0, 500, 3000), &owner);
        frame(2);
        takeEffects(kEffectLine);
        takeSounds();
        // The status bit alone marks the owner dead; the object lasts to the end of the case, so
        // the shell can still read it. The burst must show either way, but its sound needs a live
        // owner.
        if (!c.mOwnerAlive)
            owner.mStatus |= uCharacter::StatusDeathHandled;
        shell->mLife = 0.0f;
        shell->update();
        const std::vector<ZeVector3> bursts = takeBursts();
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_TRUE(closeTo(bursts[0], shell->getPos(), 1e-2f));
        EXPECT_EQ(burstPlays(), c.mPlays);
        EXPECT_EQ(shell->mRno2, uShellModelB0::PhaseDone);
        shell->update();
        EXPECT_FALSE(shell->getAttr() & cUnit::AttrTrans) << "hidden by the draw flag";
        EXPECT_TRUE(shell->isDrawEnable());
        // Clears the shell while its owner, local to this pass of the loop, still exists.
        takeEffects(uShellModel::kMoveLine);
    }
}

TEST_F(ShellModelB0Test, itFallsFreelyAndEndsSilentlyAtTimeOutAndAShellMadeByClassNameKillsItself) {
    Generator owner;
    // For this range the solved speed would be about 1095, so the shell leaves at the bound of 200
    // and times out long before the target.
    uShellModelB0* shell = throwAt(ZeVector3(0, 500, 300000), &owner);
    frame(2);
    const ZeVector3 v = shell->mAddVec;
    frame();
    EXPECT_NEAR(shell->mAddVec.y, v.y - 4.0f, 1e-3f) << "gravity a step";
    takeEffects(kEffectLine);
    takeSounds();
    // Three frames have already run, so a count of 148 puts the end near frame 151.
    const u32 frames = framesUntil([&] { return shell->mRno0 != uCharacter::RoutineUpdate; }, 200);
    EXPECT_NEAR(frames, 148u, 2u);
    EXPECT_TRUE(takeBursts().empty()) << "silent at time-out";
    EXPECT_EQ(burstPlays(), 0u);
    const ZeClassInfo* record = ZeClassInfo::findByName("uShellModelB0");
    ASSERT_NE(record, nullptr);
    cUnit* made = static_cast<cUnit*>(record->create());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getState(), cUnit::StateKillRequested);
    delete made;
}

}  // namespace
