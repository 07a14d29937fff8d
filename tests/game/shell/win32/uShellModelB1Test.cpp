// The timed straight shots on the shared device: the kinds the members' arguments pick, the speeding
// flight, the contact and time-out ends, the effects by set and water, and the trail across the surface.
#include "GameAreaSupport.h"
#include "GameShared.h"
#include "OmTestRig.h"
#include "uShellModelB7.h"
#include "uShellModelB8.h"
#include "uShellModelBC.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr f32 kShB1WaterHeight = 300.0f;

// Serves three classes that share one table of kinds. All three request their resources for each
// test, because a shot of one class can use the sounds of another. TearDown() clears the lines
// before it releases them and switches the stage water off again.
class ShellModelB1Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\sh\\shaf\\shaf00");
        mpBCSe = writeSound("SH\\SH_B108\\SH_B108", 6);
        mpB7Se = writeSound("SH\\SH_B718\\SH_B718", 6);
        mpB8Se = writeSound("SH\\SH_B116\\SH_B116", 6);
        writeEffects({0x02000004, 0x03000004, 0x02000001, 0x03000003, 0x02000000, 0x03000002, 0x02000089,
                      0x04000125, 0x04000115, 0x04000176, 0x04000177, 0x04000178});
        ASSERT_TRUE(uShellModelBC::requestResources());
        ASSERT_TRUE(uShellModelB7::requestResources());
        ASSERT_TRUE(uShellModelB8::requestResources());
    }
    void TearDown() override {
        takeEffects(uShellModel::kMoveLine);
        takeEffects(kEffectLine);
        uShellModelBC::releaseResources();
        uShellModelB7::releaseResources();
        uShellModelB8::releaseResources();
        setStageWater(false);
        mpBCSe = mpB7Se = mpB8Se = nullptr;
        OmTestRig::TearDown();
    }
    // The argument selects the kind through the class's own kindOf(). dir should be a unit vector,
    // since the target is set 10000 along it. The move line holds the shot after this.
    template <class T>
    T* fire(u8 argument, const ZeVector3& start = ZeVector3(0, 1000, 0), const ZeVector3& dir = {0, 0, 1}) {
        auto* shot = new T(start, start + dir * 10000.0f, nullptr, nullptr, argument);
        shot->setControlStatus(uCharacter::ControlEnemy);
        sUnit::spInstance->addUnit(uShellModel::kMoveLine, shot);
        return shot;
    }
    /// Frames until `shot` leaves its flight, at most `limit`.
    u32 flightFrames(uShellModelB1& shot, u32 limit) {
        u32 n = 0;
        while (shot.mRno2 != uShellModelB1::PhaseEnd && n < limit) {
            frame();
            ++n;
        }
        return n;
    }
    static u32 plays(const std::vector<std::pair<const cResource*, s32>>& sounds, const cResource* request,
                     s32 no) {
        return u32(std::count(sounds.begin(), sounds.end(), std::make_pair(request, no)));
    }

    rSoundRequest* mpBCSe = nullptr;
    rSoundRequest* mpB7Se = nullptr;
    rSoundRequest* mpB8Se = nullptr;
};

TEST_F(ShellModelB1Test, eachMemberTurnsItsArgumentIntoAKindOfTheSharedTable) {
    // An argument without a kind of its own falls back to kind 0, as 7 shows for the first class,
    // 2 for the second, and 4 and 255 for the third.
    const struct {
        u8 (*mKindOf)(u8);
        u8 mArgument;
        u8 mKind;
    } cases[] = {{uShellModelBC::kindOf, 1, 1}, {uShellModelBC::kindOf, 0, 0},  {uShellModelBC::kindOf, 7, 0},
                 {uShellModelB7::kindOf, 0, 3}, {uShellModelB7::kindOf, 2, 0},  {uShellModelB8::kindOf, 0, 2},
                 {uShellModelB8::kindOf, 1, 4}, {uShellModelB8::kindOf, 2, 5},  {uShellModelB8::kindOf, 3, 6},
                 {uShellModelB8::kindOf, 4, 0}, {uShellModelB8::kindOf, 255, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.mKindOf(c.mArgument), c.mKind) << u32(c.mArgument);
    // Indexed by kind: kind 6 uses set 2, for instance. The array takes its size from kKindNum, so
    // a kind added without a value here is compared with 0.
    const u8 sets[uShellModelB1::kKindNum] = {3, 3, 1, 0, 1, 1, 2};
    for (u8 kind = 0; kind < uShellModelB1::kKindNum; ++kind)
        EXPECT_EQ(uShellModelB1::effectSetOf(kind), sets[kind]) << u32(kind);
    // kKindNum is the first number past the last kind, and setup() must refuse it with false.
    uShellModelBC bad;
    EXPECT_FALSE(bad.setup(ZeVector3(), ZeVector3(), nullptr, nullptr, uShellModelB1::kKindNum));
}

TEST_F(ShellModelB1Test, kindThreeSpeedsUpByFourAtAThirdScaleAndVanishesAfterSixtyStepsWhereItStands) {
    uShellModelB7* shot = fire<uShellModelB7>(0);
    EXPECT_EQ(shot->mShellType, 3);
    EXPECT_EQ(shot->mKind, 3);
    EXPECT_FLOAT_EQ(shot->getScale().x, 0.3f);
    frame();
    std::vector<f32> steps;
    ZeVector3 last = shot->getPos();
    u32 frames = 0;
    takeEffects(kEffectLine);
    while (shot->mRno2 != uShellModelB1::PhaseEnd && frames < 100) {
        // Draining before each frame leaves just the last frame's sounds when the loop ends, which
        // is what the impact count below relies on.
        takeSounds();
        frame();
        ++frames;
        // The frame that ends the flight adds no entry, so 60 entries are 60 moves. They start at
        // 180 and grow by 4 a step: 180, 184, 188.
        if (shot->mRno2 == uShellModelB1::PhaseFly)
            steps.push_back(shot->getPos().z - last.z);
        last = shot->getPos();
    }
    ASSERT_EQ(steps.size(), 60u) << "60 frame steps of flight";
    EXPECT_NEAR(steps[0], 180.0f, 1e-2f);
    EXPECT_NEAR(steps[1], 184.0f, 1e-2f);
    EXPECT_NEAR(steps[2], 188.0f, 1e-2f);
    EXPECT_FALSE(shot->getAttr() & cUnit::AttrTrans) << "hidden at once";
    EXPECT_TRUE(shot->isDrawEnable());
    const std::vector<std::string> effects = takeEffects(kEffectLine);
    EXPECT_TRUE(has(effects, 0x04000177)) << "its impact where it stands";
    EXPECT_EQ(plays(takeSounds(), mpB7Se, 4), 1u);
    frame();
    EXPECT_EQ(shot->mRno0, uCharacter::RoutineDie) << "ended one update later";
}

TEST_F(ShellModelB1Test, aContactHidesTheModelAtTheNextUpdateAndEndsTheUnitOneLater) {
    uShellModelB8* shot = fire<uShellModelB8>(1);
    frame(3);
    takeSounds();
    // The hook is called by hand before a hit result is set, so the sound counted next comes from
    // the hook itself and not from update().
    shot->onHitGeometry(shot->getPos(), ZeVector3(0, 1, 0), 0x1000, 3);
    EXPECT_EQ(plays(takeSounds(), mpB8Se, 3), 1u) << "the hook plays the impact";
    cHitTree::Node* attack = shot->mHit.getNode(0);
    attack->mActiveOld = true;
    attack->mResult = true;
    // The end takes two updates: the first hides the model and enters PhaseEnd while the routine
    // still runs, the second retires the unit and withdraws the attack node.
    shot->update();
    EXPECT_FALSE(shot->getAttr() & cUnit::AttrTrans) << "the draw flag";
    EXPECT_TRUE(shot->isDrawEnable());
    EXPECT_EQ(shot->mRno2, uShellModelB1::PhaseEnd);
    EXPECT_EQ(shot->mRno0, uCharacter::RoutineUpdate);
    shot->update();
    EXPECT_EQ(shot->mRno0, uCharacter::RoutineDie);
    EXPECT_FALSE(attack->mEntry);
}

TEST_F(ShellModelB1Test, theTimeOutUnderWaterAndElsewhereNeverGivesTheMaterialNineteenEffect) {
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    setStageWater(true, kShB1WaterHeight);
    // The shots fly level, so each stays on its side of the surface at 300: 100 is below it and
    // 1000 above.
    const struct {
        const char* mName;
        f32 mHeight;
        u32 mEffect;
    } cases[] = {{"under water", 100.0f, 0x04000125}, {"in the air", 1000.0f, 0x04000176}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        uShellModelB8* shot = fire<uShellModelB8>(0, ZeVector3(0, c.mHeight, 0), ZeVector3(1, 0, 0));
        frame(2);
        takeEffects(kEffectLine);
        // Zeroing the timer forces the time-out on the next frame without flying the whole time.
        shot->mMoveTimer = 0.0f;
        frame();
        const std::vector<std::string> effects = takeEffects(kEffectLine);
        EXPECT_TRUE(has(effects, c.mEffect));
        EXPECT_FALSE(has(effects, 0x04000115));
        takeEffects(uShellModel::kMoveLine);
    }
}

TEST_F(ShellModelB1Test, enteringWaterLeavesTheSynchroBitClearForAFrameThenRequestsTheNewTrail) {
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    setStageWater(true, kShB1WaterHeight);
    uShellModelB8* shot = fire<uShellModelB8>(0, ZeVector3(0, 800, 0), ZeVector3(0, -1, 0));
    frame(2);
    // Taking the effects also clears them, so the launch trail cannot upset the check for an empty
    // line at the crossing.
    EXPECT_TRUE(has(takeEffects(kEffectLine), 0x02000000)) << "the air trail at launch";
    u32 frames = 0;
    // Steps one frame at a time to stop on the very frame that crosses the surface, since the bit
    // is clear for just that frame. The cap of 10 ends the loop for a shot that never gets there,
    // and the assertion after it reports that.
    while (shot->getPos().y >= kShB1WaterHeight && frames < 10) {
        frame();
        ++frames;
        if (shot->getPos().y >= kShB1WaterHeight) {
            EXPECT_TRUE(shot->mSynchroFlag & 1) << frames;
        }
    }
    ASSERT_LT(shot->getPos().y, kShB1WaterHeight);
    // The change of trail takes two frames: this one leaves bit 0 of mSynchroFlag clear and
    // requests nothing, the next requests the water trail and has the bit set again.
    EXPECT_FALSE(shot->mSynchroFlag & 1) << "the frame of the change";
    EXPECT_TRUE(takeEffects(kEffectLine).empty());
    frame();
    EXPECT_TRUE(has(takeEffects(kEffectLine), 0x02000089)) << "the water trail the next frame";
    EXPECT_TRUE(shot->mSynchroFlag & 1);
}

TEST_F(ShellModelB1Test, aQuickShotWithANonZeroArgumentFliesKindZeroWithTheOtherMembersLookButItsOwnSet) {
    uShellModelB7* shot = fire<uShellModelB7>(1);
    // Argument 1 falls back to kind 0, whose sound 5 comes from mpBCSe, while mId and mpResMan
    // stay with uShellModelB7. The test therefore depends on the files of both classes.
    EXPECT_EQ(shot->mShellType, 0);
    EXPECT_EQ(shot->mId, uShellModelB7::kModelId);
    EXPECT_FLOAT_EQ(shot->mSpeed, 130.0f);
    EXPECT_EQ(shot->mpResMan, &uShellModelB1::getMemberSet(uShellModelB1::MemberB7));
    takeSounds();
    frame(2);
    EXPECT_TRUE(has(takeEffects(kEffectLine), 0x02000004));
    const auto sounds = takeSounds();
    EXPECT_EQ(plays(sounds, mpBCSe, 5), 1u);
    EXPECT_EQ(plays(sounds, mpB7Se, 5), 0u);
}

}  // namespace
