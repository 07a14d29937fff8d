/*
 * Checks where a pilot ends up after leaving a mech or being thrown out of it. The fixture puts a
 * turned mech and a separate pilot into the unit system; each row picks the mech's id and seat
 * joint, starts the action, runs it to its end and compares the pilot's position, initial
 * position, turn and parent.
 */
#include "FighterTestSupport.h"
#include "OmTestRig.h"
#include "cThink.h"
#include "uRigant.h"

#include <cmath>

namespace {

class SeatThink : public cThink {
    ZE_CLASS(SeatThink, cThink)
};
ZE_CLASS_DEFINE(SeatThink, cThink, Unit)

/// A mech whose seat (its cockpit joint) is the joint the test names.
class SeatMech : public uRigant {
    ZE_CLASS(SeatMech, uRigant)
public:
    SeatMech() { mGroup = GroupMech; }
    bool bindResources() override { return true; }
    // Answers from a plain member, so a row can name any joint, even one the model does not have.
    u8 getCockpitJoint() const override { return mSeat; }
    u8 mSeat = 0;
};
ZE_CLASS_DEFINE(SeatMech, uRigant, Unit)

bool nearPoint(const ZeVector3& a, const ZeVector3& b) { return length(a - b) < 1e-3f; }

/// A mech of six loose joints 10 apart along its own x, turned a quarter about the up axis, and its pilot.
class ThinkSeatTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        mpMain->setDelta(1.0f);
        writeModel("chara\\mech", 6, false);
        writeModel("chara\\pilot", 2);
        mpThink = std::make_unique<SeatThink>();
        mpMech = new SeatMech;
        mpMech->setPos(kMechPos);
        mpMech->setQuat(kMechTurn);
        mpMech->mUCharFlag0 |= uCharacter::Flag0NoCull;
        ASSERT_TRUE(mpMech->loadModel("chara\\mech"));
        ASSERT_TRUE(sUnit::spInstance->addUnit(kObjectLine, mpMech));
        mpPilot = new TestFighter;
        mpPilot->mGroup = uCharacter::GroupHuman;
        mpPilot->mUCharFlag0 |= uCharacter::Flag0NoCull;
        mpPilot->setPos(kPilotPos);
        ASSERT_TRUE(mpPilot->loadModel("chara\\pilot"));
        ASSERT_TRUE(sUnit::spInstance->addUnit(kObjectLine, mpPilot));
        frame(2);
    }
    void TearDown() override {
        // The think points at the pilot, so it goes before the rig takes the units down.
        mpThink.reset();
        OmTestRig::TearDown();
    }

    static inline const ZeVector3 kMechPos{300.0f, 0.0f, 0.0f};
    static inline const ZeVector3 kPilotPos{100.0f, 20.0f, 0.0f};
    // A quaternion holds half the angle: 0.7853982 is 45 degrees, which gives a turn of 90 about
    // y, with y and w both about 0.7071.
    static inline const ZeQuaternion kMechTurn{0.0f, std::sin(0.7853982f), 0.0f, std::cos(0.7853982f)};
    std::unique_ptr<SeatThink> mpThink;
    SeatMech* mpMech = nullptr;
    TestFighter* mpPilot = nullptr;
};

TEST_F(ThinkSeatTest, thePilotLeavesAtTheSeatJointOrBesideTheMech) {
    // The mech's joint 4 lies 40 along its own x: a quarter turn puts it 40 along -z of the world.
    const ZeVector3 seat = kMechPos + ZeVector3(0.0f, 0.0f, -40.0f);
    // The model has joints 0 to 5, so seat 9 falls back to the mech's position. For id 3 the seat
    // is ignored: the pilot goes from (100, 20, 0) to (100, -80, 0) with no turn.
    const struct {
        const char* mName;
        bool mIsKnockOff;
        u8 mId;
        u8 mSeat;
        ZeVector3 mPos;
        ZeQuaternion mTurn;
    } kCases[] = {
        {"leaving at the seat joint", false, 22, 4, seat, {0.0f, kMechTurn.y, 0.0f, kMechTurn.w}},
        {"a seat the model lacks: the mech's position", false, 22, 9, kMechPos, kMechTurn},
        {"thrown out at the seat joint", true, 22, 4, seat, kMechTurn},
        {"model 3: beside, lowered by 100 and turned back",
         false,
         3,
         4,
         kPilotPos - ZeVector3(0, 100, 0),
         {0.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const auto& row : kCases) {
        mpMech->mId = row.mId;
        mpMech->mSeat = row.mSeat;
        // Earlier rows move and turn the pilot, and the last row's result is measured from this
        // start.
        mpPilot->setPos(kPilotPos);
        mpPilot->setQuat(ZeQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
        frame();
        ZeVector3 fixtureSeat;
        // Confirms the expected point against the model itself: joint 4 must be at (300, 0, -40),
        // or the rows below would prove nothing.
        mpMech->getJointWorldPos(fixtureSeat, 4);
        ASSERT_TRUE(nearPoint(fixtureSeat, seat)) << "the fixture's seat";
        mpThink->mpPilot = mpPilot;
        mpThink->mItemPost.clearEntries();
        ASSERT_TRUE(row.mIsKnockOff ? mpThink->startKnockOff(mpMech) : mpThink->startDismount(mpMech))
            << row.mName;
        // Stops when the action flag clears and after two runs at most, so an action that never
        // ends fails the checks below instead of hanging the test.
        for (u32 i = 0; i < 2 && mpThink->mActFlag; ++i)
            EXPECT_TRUE(mpThink->runAction(mpMech)) << row.mName;
        EXPECT_EQ(mpThink->mStatus, 0x80000000u) << row.mName;
        EXPECT_TRUE(nearPoint(mpPilot->getPos(), row.mPos)) << row.mName;
        ZeVector3 init;
        mpPilot->getInitPos(init);
        EXPECT_TRUE(nearPoint(init, row.mPos)) << row.mName;
        const ZeQuaternion& turn = mpPilot->getQuat();
        // The expected turns are all about the up axis, so y and w describe them. The signs count
        // too: the negated quaternion, though the same rotation, would fail.
        EXPECT_NEAR(turn.y, row.mTurn.y, 1e-5f) << row.mName;
        EXPECT_NEAR(turn.w, row.mTurn.w, 1e-5f) << row.mName;
        EXPECT_EQ(mpPilot->getParent(), nullptr) << row.mName;
    }
}

}  // namespace
