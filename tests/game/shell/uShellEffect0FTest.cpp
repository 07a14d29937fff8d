/*
 * Checks a homing missile by driving its frame functions by hand and reading its public state
 * back. Each moveShell call turns the flight direction toward the aim point and then moves the
 * missile, and move3 drops a target that has died. Contacts are written straight into the attack
 * node or passed to onHitCharacter, so no collision pass is run here. The turn rhythm depends on
 * the main unit's turbo flag and delta time, which the last test sets before it fires.
 */
#include "uShellEffect0F.h"

#include "ShellTestRig.h"

#include <cmath>
#include <vector>

class ShellEffect0FTest : public ShellTestRig {
protected:
    void SetUp() override {
        ShellTestRig::SetUp();
        // The burst test compares unit names with the files for 0x0300003D and 0x0300003E, so they
        // are written before a missile is fired. The rig's own SetUp comes first because
        // writeEffects relies on the rig.
        writeEffects({0x0B000007, 0x0B000008, 0x0300003D, 0x0300003E});
    }
    /// A missile of `type` from the origin along +Z toward `aim`.
    uShellEffect0F* missile(u8 type, const ZeVector3& aim, cUnit* target = nullptr) {
        return fire<uShellEffect0F>(0, 0, ZeVector3(), ZeVector3(0, 0, 1), aim, target, 0, nullptr, nullptr,
                                    type);
    }
    // Divides the dot product by both lengths, so the vectors need not be normalized, but neither
    // may be zero. 57.29578 turns radians into degrees.
    static f32 degreesBetween(const ZeVector3& a, const ZeVector3& b) {
        return std::acos(dot(a, b) / (length(a) * length(b))) * 57.29578f;
    }
};

TEST_F(ShellEffect0FTest, theTypeChoosesRowGroupAndBodyAndTypesPastTheTableKillThemselves) {
    const struct {
        u8 mType;
        f32 mRadius, mSpeed;
    } cases[] = {{0, 500, 550}, {1, 500, 550}, {2, 800, 600}, {3, 800, 600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mType));
        uShellEffect0F* shot = missile(c.mType, ZeVector3(0, 0, 100));
        ASSERT_EQ(shot->getState(), u32(cUnit::StateCreated));
        EXPECT_FLOAT_EQ(shot->getAttackNode()->mRadius, c.mRadius);
        EXPECT_FLOAT_EQ(uShellEffect0F::getRow(c.mType).mSpeed, c.mSpeed);
        EXPECT_FLOAT_EQ(uShellEffect0F::getRow(c.mType).mTurnRate, 10.0f);
        EXPECT_FLOAT_EQ(shot->mFlyTimer, 45.0f);
        EXPECT_EQ(shot->getDir(), ZeVector3(0, 1, 0)) << "the body's look, not the travel";
        EXPECT_EQ(shot->mFlyDir, ZeVector3(0, 0, 1));
        EXPECT_FALSE(shot->isFlyEnd());
        EXPECT_FALSE(shot->isHit());
    }
    // 4 is the first type past the four rows and 255 the largest a u8 holds. Requesting resources
    // for them still reports success; the refusal shows in the shell's state.
    for (u32 type : {4u, 255u}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(missile(u8(type), ZeVector3())->getState(), u32(cUnit::StateKillRequested));
        EXPECT_TRUE(uShellEffect0F::requestResources(u8(type)));
        uShellEffect0F::releaseResources(u8(type));
    }
}

TEST_F(ShellEffect0FTest, aTurnStepBlendsByRateOverAngleAndPointsStraightAtATargetWithinTheRate) {
    // The new direction mixes the old and the wanted one with weight rate / angle. At 90 degrees
    // the weight is 10 / 90, so the mix is 0.889 forward and 0.111 sideways and turns atan(0.125)
    // = 7.125 degrees; at 45 the weight is 10 / 45 and the turn 9.54. Within the rate of 10 the
    // wanted direction is taken as it is, so 9 gives 9.
    const struct { f32 mOffDegrees, mTurnDegrees; } cases[] = {{90, 7.125f}, {45, 9.54f}, {9, 9}, {5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mOffDegrees);
        const f32 off = c.mOffDegrees / 57.29578f;
        // The aim point lies so far off that the 550 units flown hardly change the angle to it.
        uShellEffect0F* shot = missile(0, ZeVector3(std::sin(off), 0, std::cos(off)) * 100000.0f);
        ASSERT_TRUE(shot->moveShell());
        EXPECT_NEAR(degreesBetween(shot->mFlyDir, ZeVector3(0, 0, 1)), c.mTurnDegrees, 0.3f);
        // The step follows the new direction, so the distance along Z is the speed times the
        // cosine of the turn.
        EXPECT_NEAR(shot->getPos().z,
                    550.0f * std::cos(degreesBetween(shot->mFlyDir, ZeVector3(0, 0, 1)) / 57.29578f), 1.0f);
    }
    // Under turbo a step every frame: a target 90 degrees off is reached in about 13 steps.
    uShellEffect0F* shot = missile(2, ZeVector3(100000, 0, 0));
    std::vector<f32> turned;
    for (u32 i = 0; i < 20; ++i) {
        ASSERT_TRUE(shot->moveShell());
        turned.push_back(degreesBetween(shot->mFlyDir, ZeVector3(0, 0, 1)));
    }
    for (size_t i = 1; i < turned.size(); ++i)
        EXPECT_GE(turned[i], turned[i - 1]) << i;
    EXPECT_GT(turned[5], 30.0f);
    // The missile drifts along +Z while it turns, so the aim point ends up slightly behind a right
    // angle, at about 92 degrees.
    EXPECT_NEAR(turned.back(), 92.0f, 1.0f) << "the target seen from where the missile went";
    EXPECT_LT(degreesBetween(shot->mFlyDir, shot->mAimPos - shot->getPos()), 1.0f) << "points at it";
}

TEST_F(ShellEffect0FTest, after45FramesItFliesOnStraightUnableToHitAndAHitStopsItWhereItIs) {
    uShellEffect0F* shot = missile(0, ZeVector3(0, 0, 100000));
    u32 frames = 0;
    while (!shot->isFlyEnd() && frames < 100) {
        ASSERT_TRUE(shot->moveShell());
        ++frames;
    }
    EXPECT_EQ(frames, 46u) << "45 frames of homing, the 46th finds the time used up";
    EXPECT_FALSE(shot->getAttackNode()->mEntry);
    EXPECT_FALSE(shot->isHit());
    const f32 z = shot->getPos().z;
    ASSERT_TRUE(shot->moveShell());
    EXPECT_FLOAT_EQ(shot->getPos().z, z + 550.0f) << "flies on at its speed";

    uShellEffect0F* hit = missile(0, ZeVector3(0, 0, 100000));
    ASSERT_TRUE(hit->moveShell());
    // These two flags report a contact without a collision pass. The next moveShell reads them and
    // ends the flight before it moves, so z stays at the 550 of the first frame.
    hit->getAttackNode()->mActiveOld = true;
    hit->getAttackNode()->mResult = true;
    ASSERT_TRUE(hit->moveShell());
    EXPECT_TRUE(hit->isFlyEnd());
    EXPECT_TRUE(hit->isHit());
    EXPECT_FALSE(hit->getAttackNode()->mEntry);
    EXPECT_FLOAT_EQ(hit->getPos().z, 550.0f) << "stays at its contact";
}

TEST_F(ShellEffect0FTest,
       aUnitHitBurstsIntoNineOrSixExplosionsAndTheFixedRandomFlagPutsTheScatterOnOnePoint) {
    const struct {
        u8 mType;
        u32 mEffects;
        f32 mSpread;
        u32 mFile;
    } cases[] = {{2, 9, 1000.0f, 0x0300003D}, {0, 6, 600.0f, 0x0300003E}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mType));
        // Empties the effect line of units left by earlier shots, so the count below belongs to
        // this burst.
        takeEffects();
        uShellEffect0F* shot = missile(c.mType, ZeVector3(0, 0, 100000));
        const ZeVector3 contact(100, 0, 200);
        shot->onHitCharacter(contact, ZeVector3(0, 0, -1), nullptr, 0);
        const std::vector<uVelderEffectEdit*> units = effectUnits(kEffectLine);
        ASSERT_EQ(units.size(), c.mEffects);
        u32 atContact = 0;
        // Ten angle steps about the vertical axis of the reversed direction (0, 0, -1).
        const f32 angle = 10.0f * 0.0015339808f;
        // With spread 1000 the angle of 0.0153 radians puts this point at about (84.7, 0, -799.9),
        // the contact moved by (-15.3, 0, -999.9).
        const ZeVector3 scatter = contact + ZeVector3(-std::sin(angle), 0, -std::cos(angle)) * c.mSpread;
        for (uVelderEffectEdit* unit : units) {
            EXPECT_EQ(std::string(unit->getUnitName()), effectFile(c.mFile));
            if (length(unit->getPos() - contact) < 0.01f) {
                ++atContact;
                continue;
            }
            EXPECT_NEAR(length(unit->getPos() - scatter), 0.0f, 0.1f);
        }
        EXPECT_EQ(atContact, 1u);
        takeEffects();
    }
}

TEST_F(ShellEffect0FTest, aTargetThatDiesIsDroppedInThePostMoveAndTheMissileKeepsItsAimPoint) {
    ShellTarget target;
    ASSERT_TRUE(target.place(ZeVector3(0, 0, 5000), 50));
    uShellEffect0F* shot = missile(0, ZeVector3(0, 0, 5000), &target);
    ASSERT_EQ(shot->mpTarget, &target);
    ASSERT_TRUE(shot->moveShell());
    target.setState(cUnit::StateKillRequested);
    const ZeVector3 aim = shot->mAimPos;
    shot->move3();
    EXPECT_EQ(shot->mpTarget, nullptr);
    ASSERT_TRUE(shot->moveShell());
    EXPECT_EQ(shot->mAimPos, aim);
    EXPECT_EQ(missile(0, ZeVector3(), &target)->mpTarget, nullptr) << "a dead target is never taken";
}

TEST_F(ShellEffect0FTest, aTurnStepWaitsForAWholeFrameOfGameTimeButTurboTurnsEveryFrame) {
    // With half a frame of time per call a turn comes on the second call, as 0.5 + 0.5 reaches 1,
    // hence frames 2, 4 and 6.
    const struct {
        bool mTurbo;
        f32 mDelta;
        std::vector<u32> mTurns;
    } cases[] = {
        {false, 0.5f, {2, 4, 6}}, {false, 1.0f, {1, 2, 3, 4, 5, 6}}, {true, 0.5f, {1, 2, 3, 4, 5, 6}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mDelta << (c.mTurbo ? " with turbo" : ""));
        mpMain->mIsUseTurbo = c.mTurbo;
        mpMain->setDelta(c.mDelta);
        // Six steps of at most 10 degrees cannot finish a turn of 90, so a step that is allowed
        // still changes the direction.
        uShellEffect0F* shot = missile(0, ZeVector3(100000, 0, 0));
        std::vector<u32> turns;
        ZeVector3 before = shot->mFlyDir;
        for (u32 frame = 1; frame <= 6; ++frame) {
            ASSERT_TRUE(shot->moveShell());
            if (!(shot->mFlyDir == before))
                turns.push_back(frame);
            before = shot->mFlyDir;
        }
        EXPECT_EQ(turns, c.mTurns);
    }
}
