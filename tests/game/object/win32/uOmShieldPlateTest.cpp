/*
 * Runs plates frame by frame against a stub master and reads their state back. The shield type
 * follows the master's guard query through hidden, closing, closed and opening, while the ring
 * type spins round its centre and keeps joint effects alive. Tests get their object from plate(),
 * which has already run one frame, so the frame counts in the tests start after that one.
 */
#include "uOmShieldPlate.h"
#include "../OmPlayer.h"
#include "../OmTestRig.h"

#include <cmath>
#include <memory>

/// A master that asks for its shield while `mAsks` is set; it has no model, so its joint 26 is the origin.
class ShieldMaster : public OmPlayer {
public:
    bool isGuarding() const override { return mAsks; }
    bool mAsks = false;
};

class OmShieldPlateTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\om\\om0004\\om0004", 16, false);
        writeModel("model\\om\\om0015\\om0015", 16, false);
        for (const char* model :
             {"model\\om\\om0016\\om0016", "model\\om\\om0017\\om0017", "model\\om\\om0018\\om0018"})
            writeModel(model);
        writeEffects({0x6000039, 0x6000049, 0x6000048});
        mpMaster.reset(new ShieldMaster);
        mpMaster->setState(cUnit::StateAlive);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the master was built on top of the rig, so it goes before the
        // rig does.
        mpMaster.reset();
        OmTestRig::TearDown();
    }
    // Number, type and master go in before the first frame, which sets the plate up from them.
    // That frame does not turn a ring: two frames later plate 1 stands at 62 degrees, its start of
    // 60 plus two steps.
    uOmShieldPlate* plate(u32 type, u32 number) {
        auto* p = place<uOmShieldPlate>({});
        p->mUserWork[0] = number;
        p->mUserWork[1] = type;
        p->mpMaster = mpMaster.get();
        frame(1);
        return p;
    }

    std::unique_ptr<ShieldMaster> mpMaster;
};

TEST_F(OmShieldPlateTest, aShieldAskedForFromTheStartWaitsUntilTheQueryWasFalseOnceThenClosesAndOpens) {
    mpMaster->mAsks = true;
    uOmShieldPlate* p = plate(uOmShieldPlate::TypeShield, 0);
    frame(3);
    EXPECT_EQ(p->mMode, 0);
    EXPECT_TRUE(p->mIsChangeModeReq);
    EXPECT_FALSE(p->isTrans());
    EXPECT_EQ(p->mIsHidden, 1);

    // A single frame with the query false drops the pending request; only then does a true query
    // count as a new one and start mode 1.
    mpMaster->mAsks = false;
    frame(1);
    EXPECT_TRUE(p->mIsChangeModeEnd);
    EXPECT_FALSE(p->mIsChangeModeReq);
    mpMaster->mAsks = true;
    frame(1);
    EXPECT_EQ(p->mMode, 1);
    EXPECT_TRUE(p->isTrans());
    EXPECT_FLOAT_EQ(p->mLength, 5000.0f);

    u32 closing = 0;
    // The cap of 100 turns a plate that never leaves the state into a wrong count instead of an
    // endless loop.
    while (p->mRno1 == uOmShieldPlate::StateClosing && closing < 100) {
        frame(1);
        ++closing;
    }
    EXPECT_EQ(closing, 36u);
    EXPECT_FLOAT_EQ(p->mLength, 1500.0f);
    frame(5);
    EXPECT_EQ(p->mRno1, uOmShieldPlate::StateClosed) << "closed until a change request";

    // The request is set by hand because the master is still guarding. Opening ends at 5100, a
    // little beyond the 5000 from which closing began.
    p->mIsChangeModeReq = true;
    frame(1);
    u32 opening = 0;
    while (p->mRno1 == uOmShieldPlate::StateOpening && opening < 100) {
        frame(1);
        ++opening;
    }
    EXPECT_EQ(opening, 36u);
    EXPECT_FLOAT_EQ(p->mLength, 5100.0f);
    frame(1);
    EXPECT_TRUE(p->mIsChangeModeEnd);

    mpMaster->mAsks = false;
    frame(1);
    EXPECT_EQ(p->mMode, 0) << "the query going false hides it at once";
    EXPECT_FALSE(p->isTrans());
}

TEST_F(OmShieldPlateTest,
       aRingSpinsAtRadius2500WithFourPartsAndItsJointsLieOnTheTiltedCircleFacingTheCentre) {
    uOmShieldPlate* p = plate(uOmShieldPlate::TypeRing, 1);
    frame(2);
    EXPECT_FLOAT_EQ(p->mLength, 2500.0f);
    EXPECT_NEAR(p->mRotY, 60.0f + 2.0f, 1e-4f) << "60 per plate number, one per frame";
    for (u32 part = 0; part < 16; ++part)
        EXPECT_EQ(p->isPartsDisp(part), part % 4 == 0) << part;

    const f32 tilt = 30.0f * 0.017453292f;
    for (u32 k = 0; k < 16; ++k) {
        const ZeMatrix& world = p->getJoint(k)->mWorldMat;
        // Joints sit 22 degrees apart, so 16 of them span 330 and leave a gap of 30. One
        // subtraction is enough to wrap: joint 15 reaches 330 + 62 = 392, which becomes 32.
        f32 a = 22.0f * f32(k) + p->mRotY;
        a = (a >= 360.0f ? a - 360.0f : a) * 0.017453292f;
        // The vector is (sin a, 0, cos a) turned 30 degrees about z. It keeps length 1, so the
        // factor 2500 is the radius.
        const ZeVector3 expected =
            p->getPos() +
            ZeVector3(std::sin(a) * std::cos(tilt), std::sin(a) * std::sin(tilt), std::cos(a)) * 2500.0f;
        EXPECT_NEAR(length(world.translation() - expected), 0.0f, 0.05f) << "joint " << k;
        // Negating the joint's offset from the plate gives the direction to the centre, which the
        // joint's z axis must match.
        const ZeVector3 inward = normalize(-expected + p->getPos());
        EXPECT_NEAR(dot(normalize(world.row(2)), inward), 1.0f, 1e-4f) << "joint " << k;
    }
}

TEST_F(OmShieldPlateTest, aRingKeepsItsFourJointEffectsAliveFrameAfterFrame) {
    uOmShieldPlate* p = plate(uOmShieldPlate::TypeRing, 0);
    frame(10);
    EXPECT_NE(p->mSynchroFlag & 4u, 0u) << "the ring's effects live on bit value 4";
    u32 alive = 0;
    // Counting exactly four live effects after ten frames shows that they neither run out nor pile
    // up.
    for (cUnit* unit = sUnit::spInstance->getLine(uOm::kEffectLine).getTop(); unit; unit = unit->getNext()) {
        if (zeCast<uVelderEffectEdit>(unit) && unit->getState() == cUnit::StateAlive)
            ++alive;
    }
    EXPECT_EQ(alive, 4u) << "one effect at each of joints 0, 4, 8 and 12";
}

TEST_F(OmShieldPlateTest, aPlateOfAnotherTypeFailsToBindAndAPlateEndsWithoutItsMaster) {
    uOmShieldPlate* bad = plate(2, 0);
    frame(1);
    EXPECT_NE(bad->getState(), cUnit::StateAlive);

    uOmShieldPlate* p = plate(uOmShieldPlate::TypeRing, 0);
    frame(1);
    // Proves the ring was running first, so that the end seen below comes from the master's state.
    ASSERT_TRUE(isOnLine(p));
    mpMaster->setState(cUnit::StateDying);
    frame(2);
    EXPECT_EQ(p->mpMaster, nullptr);
    EXPECT_EQ(p->mRno0, uCharacter::RoutineDie);
}
