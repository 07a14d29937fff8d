// The sticky bomb on the shared device: sticking to the stage, the armed time with its one warning, the
// blast records of a touch and of the time running out, and its own nodes never setting it off.
#include "uShellModel0E.h"
#include "GameShared.h"
#include "OmTestRig.h"
#include "UnitLineSupport.h"
#include "uShellEffectA3.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class ShellModel0ETest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\sh\\sh0e\\sh0e");
        writeSound("SH\\SH_0E33\\SH_0E33", 4);
        writeSound("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 30);
        writeEffects({0x02000011, uShellModel0E::kWarning, 0x0600002C, 0x04000012, 0x0600002A});
        ASSERT_TRUE(uShellModel0E::requestResources());  // the launching mech's
    }
    void TearDown() override {
        // The bombs and their effects go before the resources they use are released.
        takeEffects(uShellModel::kMoveLine);
        takeEffects(kEffectLine);
        uShellModel0E::releaseResources();
        OmTestRig::TearDown();
    }
    /// A bomb thrown along +Z from 1000 up, through its init frame.
    uShellModel0E* launch() {
        auto* shell = new uShellModel0E(ZeVector3(0, 1000, 0), ZeVector3(0, 1000, 1000), &mOwner);
        EXPECT_TRUE(sUnit::spInstance->addUnit(uShellModel::kMoveLine, shell));
        frame();
        return shell;
    }
    /// Sticks `shell` to a floor point and runs the frame that arms it.
    void stick(uShellModel0E& shell) {
        // The touch is reported by hand, so no stage mesh is needed. It only requests the change;
        // the frame after it moves the bomb to its armed step.
        shell.onHitGeometry(ZeVector3(0, 0, 300), ZeVector3(0, 1, 0), 0, 1);
        frame();
        ASSERT_EQ(shell.mRno2, 1u) << "armed";
    }
    static std::vector<uShellEffectA3*> blasts() { return unitsOf<uShellEffectA3>(uShellModel::kMoveLine); }
    static std::string file(u32 id) {
        const std::string path = sVelderEffect::getFilePath(id);
        // Keeps what follows the last backslash. In a path without one rfind returns npos, and
        // npos + 1 wraps to 0, so the whole path is kept.
        return path.substr(path.rfind('\\') + 1);
    }

    // A member, so that it outlives the bombs that are given its address; TearDown removes them
    // before it is destroyed.
    uCharacter mOwner;
};

TEST_F(ShellModel0ETest, aStageTouchSticksItWhereItTouchedWithoutSpeed) {
    uShellModel0E* shell = launch();
    EXPECT_NEAR(shell->mRate.y, -0.98f, 1e-5f);
    EXPECT_EQ(shell->mRno2, 0u);
    stick(*shell);
    EXPECT_EQ(shell->mSpd, ZeVector3());
    EXPECT_EQ(shell->getPos(), ZeVector3(0, 0, 300));
    EXPECT_EQ(shell->mExplosionVec, ZeVector3(0, 1, 0));
    EXPECT_FLOAT_EQ(shell->mHit.getNode(0)->mRadius, 30.0f) << "the armed record";
    EXPECT_TRUE(blasts().empty());
}

TEST_F(ShellModel0ETest, theBlastRecordFollowsHowTheArmedBombIsSetOff) {
    // A touch gives radius 80 with timer 8, the time running out radius 30 with timer 10, so one
    // record cannot serve for both.
    const struct {
        const char* mName;
        bool mIsTouch;
        f32 mRadius;
        f32 mTimer;
    } cases[] = {{"a unit's touch", true, 80.0f, 8.0f}, {"its time running out", false, 30.0f, 10.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        uShellModel0E* shell = launch();
        stick(*shell);
        uCharacter other;
        // Half a frame is left on the timer in the other branch, so the next frame runs it out.
        if (c.mIsTouch)
            shell->onAttackContact(shell->mHit.getNode(0), nullptr, &other);
        else
            shell->mFTimer0 = 0.5f;
        framesUntil([&] { return !blasts().empty(); }, 5);
        const std::vector<uShellEffectA3*> found = blasts();
        ASSERT_EQ(found.size(), 1u);
        EXPECT_FLOAT_EQ(found[0]->getAttackNode()->mRadius, c.mRadius);
        EXPECT_FLOAT_EQ(found[0]->mMoveTimer, c.mTimer);
        EXPECT_FALSE(shell->mHit.getNode(0)->mEntry);
        // Hiding clears AttrTrans and leaves isDrawEnable true, so the second cannot tell whether
        // the bomb has been hidden.
        EXPECT_FALSE(shell->getAttr() & cUnit::AttrTrans) << "hidden by the draw flag";
        EXPECT_TRUE(shell->isDrawEnable());
        takeEffects(uShellModel::kMoveLine);
    }
}

TEST_F(ShellModel0ETest, whileArmedItsOwnNodesNeverSetItOffButOthersDo) {
    uShellModel0E* shell = launch();
    stick(*shell);
    // The third argument, the unit behind the node, is what counts: both calls name the bomb
    // itself and are ignored, while the later one passes a null node and another unit and still
    // sets it off.
    shell->onAttackContact(shell->mHit.getNode(0), shell->mHit.getNode(1), shell);
    shell->receiveHit(shell->mHit.getNode(1), shell->mHit.getNode(0), shell);
    frame();
    EXPECT_EQ(shell->mRno2, 1u) << "still armed";
    EXPECT_TRUE(blasts().empty());
    uCharacter other;
    shell->receiveHit(shell->mHit.getNode(1), nullptr, &other);
    frame();
    EXPECT_EQ(shell->mRno2, 2u);
    EXPECT_EQ(blasts().size(), 1u);
}

TEST_F(ShellModel0ETest, theWarningIsRequestedOnceAtThreeSecondsLeftThenOnlyTheSynchroBit) {
    uShellModel0E* shell = launch();
    stick(*shell);
    takeEffects(kEffectLine);
    const f32 fps = sVelderMain::getInstance()->getFps();
    // At 60 frames a second this is 182: the first frame leaves 181, still above three seconds,
    // and the second leaves 180, where the warning is due.
    shell->mFTimer0 = fps * 3.0f + 2.0f;
    std::vector<u32> warnings;
    for (u32 f = 1; f <= 6; ++f) {
        // Cleared before each frame so that only the bits of that frame are seen: 4 in frame 1, 8
        // from frame 2 on.
        shell->mSynchroFlag = 0;
        frame();
        const std::vector<std::string> effects = takeEffects(kEffectLine);
        if (std::count(effects.begin(), effects.end(), file(uShellModel0E::kWarning)))
            warnings.push_back(f);
        EXPECT_EQ((shell->mSynchroFlag & 8) != 0, f >= 2) << "frame " << f;
        EXPECT_EQ((shell->mSynchroFlag & 4) != 0, f == 1) << "frame " << f;
    }
    EXPECT_EQ(warnings, (std::vector<u32>{2}));
    EXPECT_TRUE(shell->mIsWarningOn);
}

}  // namespace
