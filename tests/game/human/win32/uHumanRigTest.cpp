/*
 * Runs the base human class through a minimal variant to check its shared resources, ragdoll
 * death, standing jump and rush dust. SetUp writes the variant's own model and clips, while the
 * shared files wait for writeShared, so that a test can leave out the ragdoll layout. A test
 * writes the files, places a human, steps a frame to bind it and then requests an action. Both
 * resource sets are static and counted, so a unit has to give back exactly what it took when it is
 * deleted.
 */
#include "MotionBuilder.h"
#include "OmTestRig.h"
#include "aVelderGame.h"
#include "cResMan.h"
#include "uHuman.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr u32 kHumanRigJointNum = 30;
// Used for the layout that is written and for the bodies that are checked, so the two stay in
// step.
constexpr u32 kRagdollNum = 11;
constexpr u32 kNearEffectLine = 18;
}  // namespace

/// A soldier variant whose own set holds a 30-joint model and a motion list of short clips, bound with the
/// human's shared set on its first frame.
class RigHuman : public uHuman {
    ZE_CLASS(RigHuman, uHuman)
public:
    ~RigHuman() override {
        // Releases the class set only if this unit took it and it has not gone back already.
        // Without both checks a unit deleted early, or one already released, would take a load
        // from the others.
        if (!(mMomentFlag & kMomentSetReleased) && mIsClassHeld)
            sSet.release();
        releaseSharedResourcesOnce();
    }
    bool bindResources() override {
        // The flag keeps a repeated call from taking a second load that the destructor would not
        // give back.
        if (!mIsClassHeld) {
            if (!sSet.create(0) || !sSet.setModel("model\\hm\\hmtest\\hmtest") ||
                !sSet.setMotion("motion\\hm\\hmtest\\hmtest", 0))
                return false;
            mIsClassHeld = true;
        }
        // The class set is marked as held before the shared one is requested, so when the shared
        // files are missing the destructor still releases the class set. The human's own binding
        // comes last, once the model and motions are on the unit.
        return requestHeldSharedResources() && sSet.applyModel(this) && sSet.applyMotion(this, 0) &&
               uHuman::bindResources();
    }
    /// The variants' init: the human's, then the routine byte advances.
    void initRoutine() override {
        uHuman::initRoutine();
        // The base init leaves this step to its variants; the tests' actions run on a human that
        // has been through both.
        ++mRno0;
    }

    // One set for all units of the class. Its item is gone once the last holder has released it.
    static inline cResMan sSet;
    bool mIsClassHeld = false;
};
ZE_CLASS_DEFINE_EX(RigHuman, uHuman, Unit, 0x01F50000, 0)

/// The human's shared files and the variant's own at their paths, on the rig's stage.
class HumanRigTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        mpMain->setDelta(1.0f);
        writeModel("model\\hm\\hmtest\\hmtest", kHumanRigJointNum);
        // Clips 0 to 169 of 12 frames: every motion of bank 0 the actions play.
        std::vector<motion_file::EntryDesc> clips(170);
        for (motion_file::EntryDesc& clip : clips)
            clip.mFrameNum = 12;
        writeFile("motion\\hm\\hmtest\\hmtest", "lmt", motion_file::buildLmt(clips));
        writeModel("model\\om\\omc003\\omc003");
    }
    // Has to be called before the first frame of a placed human. Passing false leaves out the
    // ragdoll layout alone, which is enough to make the binding fail.
    void writeShared(bool withLayout = true) {
        if (withLayout)
            writeChainLayout("tool\\Havok\\Constraint\\hm40", kRagdollNum);
        for (const char* path :
             {"motion\\hm\\hm00\\hm00_01", "motion\\hm\\hm00\\hm00_02", "motion\\hm\\hmE0\\hmE0"})
            writeMotion(path);
        writeSound("HM_COMMON\\HM_COMMON_00\\HM_COMMON_00", 8);
        writeHumanSharedEffects();
    }
    // Hides the rig's place template of the same name, since this fixture places only its own
    // variant. The group, control and flags are set before the unit joins its line.
    RigHuman* place(const ZeVector3& position = {}) {
        auto* unit = new RigHuman;
        unit->mGroup = uCharacter::GroupHuman;
        unit->setControlStatus(uCharacter::ControlEnemy);
        unit->mUCharFlag0 |= uCharacter::Flag0NoCull;
        unit->setPos(position);
        // An expectation and not an assertion, because a fatal assertion cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(sUnit::spInstance->addUnit(kObjectLine, unit));
        return unit;
    }
    static void remove(cUnit* unit) {
        sUnit::spInstance->removeUnit(unit);
        delete unit;
    }
    /// The file names of the effect units on the near effect line, taken off it.
    static std::vector<std::string> takeNearEffects() {
        std::vector<std::string> files;
        // Each pass takes the top unit off, so the loop ends when the line is empty. Units that
        // are not effects are deleted as well but add no name.
        while (cUnit* unit = sUnit::spInstance->getLine(kNearEffectLine).getTop()) {
            if (auto* edit = zeCast<uVelderEffectEdit>(unit))
                files.push_back(edit->getUnitName());
            sUnit::spInstance->removeUnit(unit);
            delete unit;
        }
        // Sorted so that callers can compare without relying on the order in which the effects
        // were made.
        std::sort(files.begin(), files.end());
        return files;
    }
    // The load count of the shared set's first other resource, the ragdoll layout, or 0 when the
    // set is not loaded.
    static u32 layoutLoads() {
        const cResItem* item = uHuman::getSharedResources().getItem();
        return item && item->mpLoadOtherNum ? item->mpLoadOtherNum[0] : 0;
    }
};

TEST_F(HumanRigTest, humansBindTheSharedSetOnTheirFirstFrameAndEachReleasesItOnce) {
    writeShared();
    RigHuman* first = place();
    RigHuman* second = place(ZeVector3(300.0f, 0.0f, 0.0f));
    frame();
    for (RigHuman* unit : {first, second}) {
        EXPECT_EQ(unit->getState(), cUnit::StateAlive);
        EXPECT_TRUE(unit->mIsSharedHeld);
        EXPECT_EQ(unit->getJointNum(), kHumanRigJointNum);
        EXPECT_NE(unit->mpRagdollLayout, nullptr);
    }
    EXPECT_EQ(layoutLoads(), 2u);
    // Placed and removed with no frame between, so it never binds and the count has to stay at 2.
    RigHuman* early = place();
    remove(early);  // gone before its first frame
    EXPECT_EQ(layoutLoads(), 2u);
    remove(first);
    EXPECT_EQ(layoutLoads(), 1u);
    EXPECT_NE(second->mpRagdollLayout, nullptr);
    remove(second);
    // The count went 2, 1 and now nothing: the last human frees the shared set and the class set
    // together.
    EXPECT_EQ(uHuman::getSharedResources().getItem(), nullptr);
    EXPECT_EQ(RigHuman::sSet.getItem(), nullptr);
}

TEST_F(HumanRigTest, aHumanWithoutTheRagdollLayoutIsKilledOnItsFirstFrameHoldingNothing) {
    writeShared(false);
    RigHuman* unit = place();
    frame();
    EXPECT_NE(unit->getState(), cUnit::StateAlive);
    EXPECT_FALSE(unit->mIsSharedHeld);
    // The shared set is already gone while the unit still exists. The class set, which did load,
    // goes only when the unit is removed below.
    EXPECT_EQ(uHuman::getSharedResources().getItem(), nullptr);
    remove(unit);
    EXPECT_EQ(RigHuman::sSet.getItem(), nullptr);
}

TEST_F(HumanRigTest, aRagdollDeathBuildsTheLayoutsBodiesAndTheJointsFollowThemUntilTheFinish) {
    writeShared();
    RigHuman* unit = place(ZeVector3(0.0f, 200.0f, 0.0f));
    frame();
    ASSERT_EQ(unit->getState(), cUnit::StateAlive);
    ASSERT_TRUE(unit->mHit.init(unit, 1, true));
    cHit::DmgInfo& info = *unit->mHit.mpDmgInfo;
    // A hit along +x, written into the record by hand, gives the throw a direction that the
    // velocity and position checks can test.
    info.Flag = true;
    info.DmgVec = ZeVector3(1.0f, 0.0f, 0.0f);
    info.DmgPoint = 5000;
    unit->requestActionForce(uHuman::ModeDeath, 17);
    frame();
    for (u32 i = 0; i < kRagdollNum; ++i)
        EXPECT_NE(unit->mpRagdollBody[i], nullptr) << i;
    ZeVector3 velocity;
    sHavok::spInstance->getLinearVelocity(velocity, unit->mpRagdollBody[0]);
    EXPECT_GT(velocity.x, 0.0f) << "thrown along the hit";
    frame(9);
    ZeVector3 body;
    ZeQuaternion turn;
    // The pose is read before the next frame, because that frame moves the joints to it and only
    // then steps the world. Read afterwards, the body would be one step ahead of the human.
    sHavok::spInstance->getBodyTransform(body, turn, unit->mpRagdollBody[0]);
    frame();  // its joints take the bodies' poses before the world steps again
    EXPECT_NEAR(length(unit->getPos() - body), 0.0f, 1e-3f) << "the human follows its first body";
    EXPECT_GT(unit->getPos().x, 0.0f);
    // Frames since the request: 1 + 9 + 1 + 139 = 150. The action is still number 17 here, and the
    // next frame turns it to 18.
    frame(139);
    // The request packs the mode into the low byte and the action number into the high one, so 17
    // stands as 0x1100 beside the mode.
    EXPECT_EQ(unit->mActReqNo, u16(uHuman::ModeDeath | 17 << 8));
    frame();
    EXPECT_EQ(unit->mActReqNo, u16(uHuman::ModeDeath | 18 << 8)) << "an enemy fades out after 150 frames";
}

TEST_F(HumanRigTest, aStandingJumpTakesOffWhenItsClipEnds) {
    writeShared();
    RigHuman* unit = place();
    frame();
    ASSERT_EQ(unit->getState(), cUnit::StateAlive);
    unit->requestActionForce(uHuman::ModeMove, 3);
    frame();
    EXPECT_EQ(unit->getMotion(0).mMotionNo, 18) << "the take-off";
    EXPECT_NE(unit->mStatus & uHuman::kStatusBusy, 0u);
    // The bound of 20 frames is longer than the 12-frame clip, so a jump that never takes off
    // fails the check below instead of looping on.
    for (int n = 0; n < 20 && unit->getMotion(0).mMotionNo == 18; ++n)
        frame();
    EXPECT_EQ(unit->getMotion(0).mMotionNo, 19) << "in the air after the 12-frame clip";
    EXPECT_EQ(unit->mJump.mRno, u32(cJump::PhaseRise));
}

TEST_F(HumanRigTest, theRushRaisesTheDustOfItsTriggeredBitsAndStage0x905HasItsOwn) {
    writeShared();
    const u32 kDust[4] = {0x400002C, 0x400002D, 0x400002E, 0x400002F};
    const u32 kStageDust[4] = {0x400016C, 0x400016D, 0x400016E, 0x400016F};
    // Both groups of files exist for both stages, so a wrong choice shows up as a wrong name and
    // not as a missing effect.
    writeEffects(
        {kDust[0], kDust[1], kDust[2], kDust[3], kStageDust[0], kStageDust[1], kStageDust[2], kStageDust[3]});
    for (u32 stage : {0x101u, 0x905u}) {
        SCOPED_TRACE(stage);
        // The stage number sits above the low byte of the word: 0x905 becomes 0x90500.
        aVelderGame::mMissionStageNo = stage << 8;
        RigHuman* unit = place();
        frame();
        unit->requestActionForce(uHuman::ModeUse, 22);
        frame();
        // Clears the effects raised so far, leaving only those of the bits set next.
        takeNearEffects();
        // The trigger bits are set by hand. Bits 4 and 6 must raise the first and third dust, and
        // the second and fourth must stay out.
        unit->mMotSeqTri[0] = (1u << 4) | (1u << 6);
        frame();
        const u32* ids = stage == 0x905 ? kStageDust : kDust;
        std::vector<std::string> expected = {effectFile(ids[0]), effectFile(ids[2])};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(takeNearEffects(), expected);
        // Each stage gets a fresh human, so no action or trigger carries over from the one before.
        remove(unit);
    }
    // The stage word is static and would otherwise stay set for the tests that follow.
    aVelderGame::mMissionStageNo = 0;
}
