/*
 * Checks a claw weapon together with the claw queries of the mech that carries it. claw() builds
 * both, pose() writes mode, action, motion and frame straight into the mech, and attackBit()
 * writes the weapon's motion sequence. The next update of the weapon turns these inputs into hit
 * node state, an effect request, grab steps and a sound mark, so a test sets its inputs first and
 * updates afterwards.
 */
#include "uWp4f.h"
#include "WeaponTestSupport.h"
#include "cHitParam.h"
#include "uRigant.h"
#include "uWp5f.h"

class ClawTest : public WeaponTest {
protected:
    /// A claw of `code` in weapon slot 6 of a mech of `model`, past its equip step, with hit node 0.
    uWp4f* claw(u8 model, u32 code = 0x044F0000) {
        mpMech = new uRigant;
        mpMech->mGroup = uCharacter::GroupMech;
        mpMech->mId = model;
        mpMech->setState(cUnit::StateAlive);
        EXPECT_TRUE(sUnit::spInstance->addUnit(13, mpMech));
        mpMech->setControlStatus(uCharacter::ControlPlayer);
        // The table has to be static, since the mech keeps the bare pointer after claw() has
        // returned.
        static const u8 kJoints[16] = {};
        mpMech->mpWepJointTable = kJoints;
        // The cast has to succeed for 0x045F0000 too, which the last test passes in, so the unit
        // created for that code must also be a uWp4f.
        auto* weapon = zeCast<uWp4f>(uCharacter::createByClassId(code));
        EXPECT_NE(weapon, nullptr);
        weapon->setState(cUnit::StateAlive);
        sUnit::spInstance->addUnit(13, weapon);
        // The hit tree gets its one node before the weapon is equipped and updated, so node 0
        // exists from the first update on.
        EXPECT_TRUE(weapon->mHit.init(weapon, 1, false));
        EXPECT_NE(weapon->mHit.addNode(cHitTree::Node::TypeContact, cHitTree::Node::ShapeSphere), nullptr);
        mpMech->equipWeapon(weapon, 6);
        weapon->update();
        return weapon;
    }
    /// The mech in mode 1, action `action`, playing `motion` at `frame`.
    void pose(u8 action, u16 motion, f32 frame) {
        mpMech->mRno1 = 1;
        mpMech->mRno2 = action;
        mpMech->getMotion(0).mMotionNo = motion;
        mpMech->getMotion(0).mFrame = frame;
    }
    // Writes the whole word: 2 sets bit 1, the attack bit, and 0 clears it along with the others.
    static void attackBit(uWp4f* weapon, bool on) { weapon->getMotion(0).mSequence[0] = on ? 2u : 0u; }

    // Names the mech of the latest claw() call. A further call replaces it, and pose() acts on the
    // new one.
    uRigant* mpMech = nullptr;
};

TEST_F(ClawTest, theClawMechsAnswerTheClawPhaseAndStrikeQueries) {
    // The strike is narrower than the phase. In motion 0x92, frame 6 is phase only, frames 7 and
    // 11.5 are both, and at frame 12 both are over. Motion 0x10 can be in the phase but does not
    // strike. Mode 2, action 4 and the models 0x04 and 0x42 each fail on their own.
    const struct {
        u8 mModel;
        u8 mMode;
        u8 mAction;
        u16 mMotion;
        f32 mFrame;
        bool mIsPhase;
        bool mIsStrike;
    } cases[] = {
        {0x00, 1, 0, 0x92, 6.0f, true, false},  {0x08, 1, 3, 0x92, 7.0f, true, true},
        {0x50, 1, 2, 0x92, 11.5f, true, true},  {0x00, 1, 1, 0x92, 12.0f, false, false},
        {0x00, 1, 4, 0x92, 8.0f, false, false}, {0x00, 2, 0, 0x92, 8.0f, false, false},
        {0x00, 1, 0, 0x10, 8.0f, true, false},  {0x04, 1, 0, 0x92, 8.0f, false, false},
        {0x42, 1, 0, 0x92, 8.0f, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "model " << u32(c.mModel) << " action " << u32(c.mAction) << " frame " << c.mFrame);
        claw(c.mModel);
        pose(c.mAction, c.mMotion, c.mFrame);
        // pose() sets mode 1, so the mode of the case has to be written after it.
        mpMech->mRno1 = c.mMode;
        EXPECT_EQ(mpMech->isClawPhase(), c.mIsPhase);
        EXPECT_EQ(mpMech->isClawStrike(), c.mIsStrike);
    }
}

TEST_F(ClawTest, theHitNodeStrikesWithRecordZeroOnlyInAClawMechsStrikeWindow) {
    // The attack bit alone switches the node on, and the mech decides which record it carries.
    // Model 0x00 gives 2000 points at frame 8 but 150 at frame 3, and model 0x04 gives 150 even at
    // frame 8.
    const struct {
        u8 mModel;
        f32 mFrame;
        s32 mPoint;
    } cases[] = {{0x00, 8.0f, 2000}, {0x08, 8.0f, 2000}, {0x50, 8.0f, 2000},
                 {0x00, 3.0f, 150},  {0x04, 8.0f, 150},  {0x42, 8.0f, 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << u32(c.mModel) << " frame " << c.mFrame);
        uWp4f* weapon = claw(c.mModel);
        pose(0, 0x92, c.mFrame);
        cHitTree::Node* node = weapon->mHit.getNode(0);
        attackBit(weapon, true);
        weapon->update();
        EXPECT_TRUE(node->mEntry);
        ASSERT_NE(node->getAtckParam(), nullptr);
        EXPECT_EQ(node->getAtckParam()->mParam.Point, c.mPoint);
        attackBit(weapon, false);
        weapon->update();
        EXPECT_FALSE(node->mEntry) << "off with the attack bit";
    }
}

TEST_F(ClawTest, theStrikeEffectIsRequestedOncePerAttack) {
    uWp4f* weapon = claw(0x00);
    pose(0, 0x92, 3.0f);
    // The request follows the rising edge of the bit. Frame 0 requests, frames 1 and 2 are the
    // same attack, frame 3 lets the bit go, and frame 4 starts a new attack that requests again.
    const bool bits[] = {true, true, true, false, true, true};
    const bool requested[] = {true, false, false, false, true, false};
    for (u32 frame = 0; frame < std::size(bits); ++frame) {
        // Cleared before each update so that 0x40 tells of this frame's request and not of one
        // left from an earlier frame.
        weapon->mSynchroFlag = 0;
        attackBit(weapon, bits[frame]);
        weapon->update();
        EXPECT_EQ((weapon->mSynchroFlag & 0x40) != 0, requested[frame]) << "frame " << frame;
    }
}

TEST_F(ClawTest, aGrabRequestClosesTheClawOnlyInTheClawPhaseAndIsDroppedOtherwise) {
    const struct {
        u8 mModel;
        u8 mAction;
        bool mIsClosing;
    } cases[] = {{0x00, 0, true}, {0x50, 3, true}, {0x00, 5, false}, {0x04, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << u32(c.mModel) << " action " << u32(c.mAction));
        uWp4f* weapon = claw(c.mModel);
        pose(c.mAction, 0x10, 0.0f);
        weapon->mIsGrabReq = 1;
        weapon->update();
        // The request is used up in both outcomes, so a refused one cannot close the claw later,
        // when the mech enters the phase.
        EXPECT_EQ(weapon->mIsGrabReq, 0);
        EXPECT_EQ(weapon->mRno3 == uWeapon::StepMelee, c.mIsClosing);
        EXPECT_EQ(weapon->getMotion(0).getMotionNo() == 1, c.mIsClosing);
        weapon->update();
        EXPECT_EQ(weapon->mRno3 == uWeapon::StepMelee, c.mIsClosing) << "a dropped request stays dropped";
    }
}

TEST_F(ClawTest, theHoldByteClosesTheClawAndItsLossGrabsThenAnUncontrolledHolderResetsIt) {
    uWp4f* weapon = claw(0x00);
    pose(5, 0x10, 0.0f);  // no claw phase
    // The hold byte works without the phase: action 5 refuses a grab request in the test above,
    // yet the claw closes here.
    mpMech->mClawHold = 1;
    weapon->update();
    EXPECT_EQ(weapon->mRno3, uWeapon::StepMelee);
    EXPECT_EQ(weapon->getMotion(0).getMotionNo(), 1u);
    // Losing the byte during the closing motion leads to StepMeleeEnd and motion 3. A claw closed
    // by a request goes on to motion 2 when its closing motion ends, as the next test shows.
    mpMech->mClawHold = 0;
    weapon->update();
    EXPECT_EQ(weapon->mRno3, uWeapon::StepMeleeEnd);
    EXPECT_EQ(weapon->getMotion(0).getMotionNo(), 3u) << "the hold motion";
    // Taking control from the mech reaches the weapon with its next update, which returns it to
    // the idle step and motion 0 and clears its own controlled bit.
    mpMech->setControlStatus(uCharacter::ControlNone);
    weapon->update();
    EXPECT_EQ(weapon->mRno3, uWeapon::StepIdle);
    EXPECT_EQ(weapon->getMotion(0).getMotionNo(), 0u);
    EXPECT_EQ(weapon->mStatus & uCharacter::StatusControlled, 0u);
}

TEST_F(ClawTest, onlyThePublicClawMarksItsOpeningSoundAndClearsTheMarkWhenItStops) {
    for (const u32 code : {0x044F0000u, 0x045F0000u}) {
        SCOPED_TRACE(testing::Message() << std::hex << code);
        uWp4f* weapon = claw(0x00, code);
        pose(0, 0x10, 0.0f);
        weapon->mIsGrabReq = 1;
        weapon->update();
        weapon->getMotion(0).mState = uModel::Motion::StateEndPassed;  // the closing motion ended
        weapon->update();
        EXPECT_EQ(weapon->getMotion(0).getMotionNo(), 2u) << "opening";
        EXPECT_EQ(weapon->mIsLoopSe, code == 0x045F0000u ? 1 : 0);
        // The opening is cut short by writing the step from outside, so the update itself has to
        // notice the stop and clear the mark that 0x045F0000 has set.
        weapon->mRno3 = uWeapon::StepIdle;
        weapon->update();
        EXPECT_EQ(weapon->mIsLoopSe, 0);
    }
}
