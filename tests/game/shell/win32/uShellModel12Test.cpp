// The piercing straight shot: the capsule reaching ahead, the growing speed, contacts that change
// nothing, and the end after 30 frames.
#include "uShellModel12.h"
#include "OmTestRig.h"

#include <cmath>

namespace {

class ShellModel12Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeSound("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 12);
        writeEffects({uShellModel12::kLook});
        ASSERT_TRUE(uShellModel12::requestResources());
    }
    void TearDown() override {
        takeEffects(uShellModel::kMoveLine);
        takeEffects(18);
        uShellModel12::releaseResources();
        OmTestRig::TearDown();
    }
    uShellModel12* fire(const ZeVector3& start, const ZeVector3& aim) {
        auto* shot = new uShellModel12(start, aim, nullptr, nullptr);
        shot->setControlStatus(uCharacter::ControlPlayer);
        sUnit::spInstance->addUnit(uShellModel::kMoveLine, shot);
        return shot;
    }
};

TEST_F(ShellModel12Test, theCapsuleReachesAheadAndTheShotEndsAfterThirtyFramesWhateverItTouches) {
    const struct {
        const char* mName;
        ZeVector3 mAim;
        ZeVector3 mDir;
    } cases[] = {{"forward", {0, 100, 500}, {0, 0, 1}}, {"a zero direction", {0, 100, 0}, {0, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        uShellModel12* shot = fire(ZeVector3(0, 100, 0), c.mAim);
        ASSERT_EQ(shot->mHit.getNum(), 1u);
        EXPECT_EQ(shot->mHit.getNode(0)->mRadius, 50.0f);
        frame();
        const std::vector<std::string> look = takeEffects(18);
        EXPECT_EQ(look, std::vector<std::string>{effectFile(uShellModel12::kLook)});
        frame();
        EXPECT_NEAR(shot->mSpeed, 15.2f, 1e-4f) << "the first frame of flight";
        ZeVector3 tip, tail;
        shot->mHit.getNode(0)->getJointPos(0, tip);
        shot->mHit.getNode(0)->getJointPos(1, tail);
        // Joint 0 is the leading end. With a zero direction both ends have to coincide.
        EXPECT_TRUE(closeTo(tip - tail, c.mDir * uShellModel12::kReach, 0.5f));
        // Both kinds of contact are reported in mid-flight, so the frame count below would fall
        // short if either ended the shot.
        shot->onHitCharacter(shot->getPos(), ZeVector3(0, 0, -1), nullptr, 0);
        shot->onHitGeometry(shot->getPos(), ZeVector3(0, 1, 0), 1, 7);
        // Both counters start at 2 for the frames already run above.
        u32 alive = 2, kept = 2;
        // The limit of 40 ends the loop, and fails the upper bound below, if the shot never dies.
        while (shot->getState() == cUnit::StateAlive && alive < 40) {
            kept += shot->mControlStatus == uCharacter::ControlPlayer ? 1 : 0;
            frame();
            ++alive;
        }
        EXPECT_GE(kept, 30u) << "the control status is kept 30 frames";
        EXPECT_GE(alive, 30u) << "contacts change nothing";
        // Up to three frames beyond the thirty are allowed for starting and ending.
        EXPECT_LE(alive, 33u);
        EXPECT_NE(shot->getState(), cUnit::StateAlive);
        takeEffects(uShellModel::kMoveLine);
    }
}

TEST_F(ShellModel12Test, theClassRecordsShotStandsStillAtTheOriginUnderTheCodeOfTheDriftingMine) {
    auto* shot = zeCast<uShellModel12>(uShellModel12::sClassRecord.create());
    ASSERT_NE(shot, nullptr);
    // The top byte holds the group and the next one the id; the low half, zero here, is left for a
    // type.
    EXPECT_EQ(shot->getUnitCode(), 0x05100000u) << "group 5, id 0x10";
    EXPECT_TRUE(closeTo(shot->mDir, ZeVector3()));
    EXPECT_TRUE(closeTo(shot->getPos(), ZeVector3()));
    EXPECT_EQ(shot->mMoveTimer, 30.0f);
    // This shot never joined a unit line, so the test owns it.
    delete shot;
}

}  // namespace
