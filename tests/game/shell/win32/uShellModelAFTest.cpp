// The arcing shots on the shared device: the fitted curve by height factor, the scatter by difficulty, the
// blow on the reacting node, the flight time, and the launch trail's direction.
#include "GameShared.h"
#include "OmTestRig.h"
#include "sVelderMain.h"
#include "uShellModelB6.h"
#include "uShellModelBB.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Writes the model, both sound files and the effects before the two classes request their
// resources. The benchmark bit and the difficulty live in shared objects, so TearDown() has to
// undo them as well as clear the lines.
class ShellModelAFTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\sh\\shaf\\shaf00");
        mpBBSe = writeSound("SH\\SH_AF1A\\SH_AF1A", 4);
        mpB6Se = writeSound("SH\\SH_B617\\SH_B617", 4);
        writeEffects({0x02000002, 0x03000000, 0x02000003, 0x03000001, 0x04000174, 0x04000175});
        ASSERT_TRUE(uShellModelBB::requestResources());
        ASSERT_TRUE(uShellModelB6::requestResources());
    }
    void TearDown() override {
        takeEffects(uShellModel::kMoveLine);
        takeEffects(kEffectLine);
        uShellModelBB::releaseResources();
        uShellModelB6::releaseResources();
        sVelderMain::getInstance()->mSystemFlag &= ~u32(sVelderMain::SystemBenchmark);
        mpMain->game().mSingleWork.mDifficulty = 1;
        mpBBSe = mpB6Se = nullptr;
        OmTestRig::TearDown();
    }
    // The shot is allocated here and handed to the move line, which holds it until takeEffects()
    // clears that line; do not use the returned pointer after that.
    template <class T, class... Args>
    T* fire(Args&&... args) {
        auto* shot = new T(std::forward<Args>(args)...);
        shot->setControlStatus(uCharacter::ControlEnemy);
        sUnit::spInstance->addUnit(uShellModel::kMoveLine, shot);
        return shot;
    }

    rSoundRequest* mpBBSe = nullptr;
    rSoundRequest* mpB6Se = nullptr;
};

TEST_F(ShellModelAFTest, theHeightFactorRaisesOrLowersTheMidpointAndANegativeOneBendsTheCurveDown) {
    const f32 l = 2000.0f;
    const ZeVector3 start(0, 1000, 0);
    const ZeVector3 target = start + ZeVector3(0, 0, l);
    // Both rows fit a midpoint rise of (1 - factor) * l / 2: with l = 2000, factor 0 gives 1000
    // and a height of 2000, factor 0.5 gives 500 and a height of 1500.
    const struct {
        const char* mName;
        f32 mFactor;
        f32 mMid;
    } cases[] = {{"factor 0", 0.0f, l / 2.0f}, {"factor 0.5", 0.5f, l / 4.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto* shot = fire<uShellModelBB>(start, target, c.mFactor, 30.0f, u8(0), nullptr, nullptr, u8(0));
        EXPECT_NEAR(shot->getArcHeight(start + ZeVector3(0, 0, l / 2.0f)), 1000.0f + c.mMid, 0.05f);
        EXPECT_NEAR(shot->getArcHeight(target), 1000.0f, 0.05f) << "through the target";
    }
    auto* low = fire<uShellModelBB>(start, target, -0.5f, 30.0f, u8(0), nullptr, nullptr, u8(0));
    EXPECT_LT(low->mArcA, 0.0f) << "negated";
    EXPECT_LT(low->getArcHeight(start + ZeVector3(0, 0, l / 2.0f)), 1000.0f) << "below the start";
    EXPECT_LT(low->getArcHeight(target), 1000.0f) << "short of the target";
    // The target is 300 up but just 0.5 aside, so the curve has almost no horizontal run. The
    // stored target is expected 1 higher and 10 further along z, and mDir must be built from that
    // moved point, not from the argument.
    auto* above = fire<uShellModelB6>(start, start + ZeVector3(0.5f, 300, 0), nullptr, nullptr, u8(0));
    EXPECT_TRUE(closeTo(above->mTargetPos, start + ZeVector3(0.5f, 301, 10), 1e-2f));
    EXPECT_TRUE(closeTo(above->mDir, normalize(ZeVector3(0.5f, 301, 10)), 1e-4f))
        << "the launch trail takes the start-to-target direction";
}

TEST_F(ShellModelAFTest, theScatterFollowsTheSingleGamesDifficulty) {
    sVelderMain::getInstance()->mSystemFlag |= sVelderMain::SystemBenchmark;
    const ZeVector3 start(0, 1000, 0), target(0, 1000, 3000);
    // With the benchmark bit set the test counts on a draw of 10 for each shot. A shift of 300 at
    // 10 degrees is about 52.1 along x and 295.4 along z, so the moved target is (52.1, 1000,
    // 3295.4).
    const ZeVector3 moved =
        target + ZeVector3(std::sin(10.0f * kDegree), 0, std::cos(10.0f * kDegree)) * 300.0f;
    for (u8 difficulty = 0; difficulty < 4; ++difficulty) {
        SCOPED_TRACE(u32(difficulty));
        mpMain->game().mSingleWork.mDifficulty = difficulty;
        auto* shot = fire<uShellModelBB>(start, target, 30.0f, u8(1), nullptr, nullptr, u8(0));
        // The difficulty picks the table entry: 10 exceeds 4 and 8, so difficulties 0 and 1
        // scatter, while 12 and 16 keep the shot on target at 2 and 3.
        EXPECT_TRUE(closeTo(shot->mTargetPos, difficulty < 2 ? moved : target, 1e-2f))
            << "10 exceeds only the entries 4 and 8";
    }
    // Without the fixed draw one shot would prove little, so 40 are fired; not one of their draws
    // may exceed entry 16.
    sVelderMain::getInstance()->mSystemFlag &= ~u32(sVelderMain::SystemBenchmark);
    mpMain->game().mSingleWork.mDifficulty = 3;
    for (u32 i = 0; i < 40; ++i) {
        auto* shot = fire<uShellModelBB>(start, target, 30.0f, u8(1), nullptr, nullptr, u8(0));
        EXPECT_TRUE(closeTo(shot->mTargetPos, target, 1e-2f)) << "difficulty 3 never scatters";
    }
    for (const s32 entry : uShellModelAF::kScatterTable)
        EXPECT_LE(entry, 16);
    EXPECT_EQ(
        std::vector<s32>(std::begin(uShellModelAF::kScatterTable), std::end(uShellModelAF::kScatterTable)),
        (std::vector<s32>{4, 8, 12, 16}));
}

TEST_F(ShellModelAFTest, aBlowOnTheReactingNodeEndsItAtTheBlowsPointWithTheBurst) {
    const struct {
        const char* mName;
        u8 mSelector;
        u32 mBurst;
        std::vector<bool> mForShell;  // each play of sound 2: for the shell, or for no unit
    } cases[] = {{"the small shot", 0, 0x03000001, {true}},
                 {"selector 1 of the small shot", 1, 0x03000000, {false, true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto* shot = fire<uShellModelB6>(ZeVector3(0, 1000, 0), ZeVector3(0, 1000, 3000), nullptr, nullptr,
                                         c.mSelector);
        // Node 1 is the reacting node. Its margin over node 0 is 10 before scaling, so the check
        // multiplies by the shell's scale.
        cHitTree::Node* body = shot->mHit.getNode(1);
        EXPECT_NEAR(body->mRadius - shot->mHit.getNode(0)->mRadius, 10.0f * shot->getScale().x, 1e-4f)
            << "slightly larger, at the shell's scale";
        frame(3);
        takeEffects(kEffectLine);
        takeSounds();
        // The blow is written straight into the node and update() is called directly, so no whole
        // frame runs between the fake result and the reaction.
        body->mActiveOld = true;
        body->mResult = true;
        body->mpAtckParam->mPos = ZeVector3(5, 1005, 60);
        body->mpAtckParam->mVec = ZeVector3(0, 0, -1);
        shot->update();
        EXPECT_FALSE(shot->getAttr() & cUnit::AttrTrans) << "the draw flag";
        EXPECT_TRUE(shot->isDrawEnable());
        EXPECT_EQ(shot->mRno2, uShellModelAF::PhaseEnd);
        EXPECT_TRUE(has(takeEffects(kEffectLine), c.mBurst));
        // move() lets the sound system take up the requests before its voices are read. The voices
        // are needed because the pairs from takeSounds() do not tell which unit a play belongs to.
        sVelderSound::spInstance->move();
        std::vector<bool> forShell;
        const sSoundN& voices = *sVelderSound::spInstance->getSoundN();
        for (u32 v = 0; v < voices.getSeVoiceNum(); ++v) {
            const sSoundN::Voice& voice = voices.getSeVoice(v);
            // mArgument is compared with the shot's address as a ZeObject, so the pointer is
            // converted to that base before it becomes an integer; the derived address could
            // differ.
            if (voice.isAlive() && voice.mpRequest == mpB6Se && voice.mRequestNo == 2)
                forShell.push_back(voice.mArgument ==
                                   reinterpret_cast<uintptr_t>(static_cast<ZeObject*>(shot)));
        }
        // The order of the voices is not part of the check, so the flags are sorted; false comes
        // before true, which is why the expected pair is {false, true}.
        std::sort(forShell.begin(), forShell.end());
        EXPECT_EQ(forShell, c.mForShell);
        const auto sounds = takeSounds();
        EXPECT_GE(std::count(sounds.begin(), sounds.end(), std::make_pair<const cResource*, s32>(mpB6Se, 2)),
                  1);
        shot->update();
        EXPECT_EQ(shot->mRno0, uCharacter::RoutineDie);
        takeEffects(uShellModel::kMoveLine);
    }
}

TEST_F(ShellModelAFTest, kindsZeroAndTwoFlyUpToThreeHundredStepsAndTheSmallShotNinety) {
    const struct {
        const char* mName;
        u8 mKind;
        u32 mSteps;
    } cases[] = {{"kind 0", 0, 300}, {"kind 2", 2, 300}, {"kind 1", 1, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        // The cast gives both branches of the conditional the base type they share. For the other
        // class the last argument decides the kind: 1 gives kind 2 and 0 gives kind 0.
        uShellModelAF* shot =
            c.mKind == 1 ? static_cast<uShellModelAF*>(
                               fire<uShellModelB6>(ZeVector3(0, 100000, 0), ZeVector3(0, 100000, 10), 0.0f,
                                                   1.0f, u8(0), nullptr, nullptr, u8(0)))
                         : fire<uShellModelBB>(ZeVector3(0, 100000, 0), ZeVector3(0, 100000, 10), 0.0f, 1.0f,
                                               u8(0), nullptr, nullptr, u8(c.mKind == 2 ? 1 : 0));
        EXPECT_EQ(shot->mShellType, c.mKind);
        EXPECT_EQ(shot->mId, uShellModelAF::kModelId);
        frame();
        u32 steps = 0;
        // The cap of 400 lies above the longest expected count, 301, and stops the loop for a shot
        // that never ends.
        while (shot->mRno2 != uShellModelAF::PhaseEnd && steps < 400) {
            frame();
            ++steps;
        }
        // The setup frame before the loop is left out, but the frame that enters PhaseEnd is
        // counted: 300 steps make 301 and 90 make 91.
        EXPECT_EQ(steps, c.mSteps + 1) << "the flight steps, then the end";
        takeEffects(uShellModel::kMoveLine);
        takeEffects(kEffectLine);
    }
}

}  // namespace
