/*
 * Checks a gate that waits for a mission event bit, bursts into four pieces and fades out. The bit
 * lives in mpMain, so a test raises it by hand, before or after the gate exists, and the fixture
 * clears it afterwards. Body counts are compared with the number the bare stage holds, taken
 * before a gate is placed. The push on the pieces is checked against a reference body given the
 * same force, and the contact reports against the pieces' own bodies.
 */
#include "uOm831d.h"
#include "../OmTestRig.h"
#include "sHavok.h"

#include <set>

namespace {

constexpr u32 kOm831dSystemFixedRandom = 0x20 | 0x1000000;

}  // namespace

class Om831dTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\om\\om831d\\om831d", 5, false);
        writeCollision("collision\\om\\om831d\\om831d");
        writeSound("OM\\OM_831D\\OM_831D", 13);
        writeSound("MT\\MT_METAL\\MT_METAL", 1);
        writeBoxLayout("tool\\Havok\\LinkCollision\\om831d_00", {4.0f, 4.0f, 4.0f}, 1.0f);
        writeEffects({uOm831d::kStageEffect});
        mStageBodies = bodyNum();
    }
    // Both flags are held by mpMain and outlast the gate. Left set, the event bit would burst the
    // next test's gate on its first update.
    void TearDown() override {
        mpMain->mMissionEventFlag[uOm831d::kEventWord] = 0;
        mpMain->mSystemFlag &= ~kOm831dSystemFixedRandom;
        OmTestRig::TearDown();
    }
    // Assigns the whole word, so other bits in it are cleared as well.
    void raise() { mpMain->mMissionEventFlag[uOm831d::kEventWord] = uOm831d::kEventBit; }

    u32 mStageBodies = 0;
};

TEST_F(Om831dTest, theGateBurstsOnTheFirstUpdateThatFindsTheBit) {
    // In the first pass the burst must happen within the gate's first two frames; in the second
    // those frames must leave it waiting at step 0.
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before ? "set before creation" : "set later");
        if (before)
            raise();
        uOm831d* gate = place<uOm831d>({0.0f, 300.0f, 0.0f});
        frame(2);
        EXPECT_EQ(gate->mRno2, before ? 1 : 0);
        if (!before) {
            raise();
            frame(1);
            EXPECT_EQ(gate->mRno2, 1);
        }
        EXPECT_EQ(bodyNum(), mStageBodies + 4);
        EXPECT_FALSE(gate->isPartsDisp(0));
        for (u32 part = 1; part < 5; ++part)
            EXPECT_TRUE(gate->isPartsDisp(part)) << part;
        // The two lines are summed, so the effect may be on either one but must have been set
        // exactly once.
        EXPECT_EQ(takeEffects(18).size() + takeEffects(21).size(), 1u) << "the stage effect set";
        // In the pass that raises the bit later, the burst frame and these 28 make 29, so the gate
        // is still drawn; two more pass the limit of 30.
        frame(28);
        EXPECT_TRUE(gate->getAttr() & cUnit::AttrTrans);
        EXPECT_LT(gate->mOmTransparency, 1.0f) << "fading";
        frame(2);
        EXPECT_EQ(gate->mRno2, 2);
        EXPECT_FALSE(gate->getAttr() & cUnit::AttrTrans) << "the unit's draw bit, after 30 frames";
        // The gate stays in step 2 instead of leaving by itself, so it is taken off its line and
        // deleted here. The body count then shows that its pieces went with it.
        sUnit::spInstance->removeUnit(gate);
        delete gate;
        EXPECT_EQ(bodyNum(), mStageBodies);
        mpMain->mMissionEventFlag[uOm831d::kEventWord] = 0;
    }
}

TEST_F(Om831dTest, initClearsBits1And13OfTheModelsLightGroupAndSetsBit15LeavingTheRest) {
    // 0x80012003 has bits 31, 16, 13, 1 and 0 set. Without 13 and 1 it is 0x80010001, and bit 15
    // makes that 0x80018001.
    writeModel("model\\om\\om831d\\om831d", 5, false, 0x80012003);
    uOm831d* gate = place<uOm831d>({0.0f, 300.0f, 0.0f});
    frame(2);
    EXPECT_EQ(gate->mLightGroup, 0x80018001u);
}

TEST_F(Om831dTest, underFixedRandomEachPieceIsPushedByPointOneFourTimesItsOffset) {
    mpMain->mSystemFlag |= kOm831dSystemFixedRandom;
    uOm831d* gate = place<uOm831d>({0.0f, 300.0f, 0.0f});
    frame(2);
    raise();
    // Calls update() directly instead of frame(), so the velocities are read straight after the
    // push.
    gate->update();
    sHavok& havok = *sHavok::spInstance;
    cResource* found = nullptr;
    ASSERT_TRUE(uOm831d::sResMan.getOtherHavokLinkCollisionLayout(1, &found));
    const auto* layout = static_cast<const rHavokLinkCollisionLayout*>(found);
    for (u32 i = 1; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(gate->mpPieceBody[i], nullptr);
        const ZeVector3 at = gate->getJoint(i)->mWorldMat.translation();
        // Built with the material, layout, position and angle of the piece, so the same force
        // should give the same velocity and no mass has to be worked out here.
        cPhysicsBody* reference = havok.createShapeBody(s32(gate->mCharMaterial), layout, -1.0f, at,
                                                        gate->getAngle(), 0x200, -1.0f, -1.0f, -1.0f, -1.0f);
        ASSERT_NE(reference, nullptr);
        // A piece 10 units from the gate along x gets a force of 1.4 along x.
        havok.applyForce((at - gate->getPos()) * 0.14f, gate->getPos(), 30.0f, reference);
        ZeVector3 expected, pushed;
        havok.getLinearVelocity(expected, reference);
        havok.getLinearVelocity(pushed, gate->mpPieceBody[i]);
        EXPECT_GT(length(expected), 0.0f);
        EXPECT_LT(length(pushed - expected), 1e-3f * length(expected));
        // Removed within the pass, so that reference bodies do not pile up among the pieces.
        havok.removeBody(&reference);
    }
}

TEST_F(Om831dTest, onlyPiecesOneAndThreeReportContacts) {
    // Placed at 30 instead of 300, so that pieces can reach the floor within the 29 frames
    // watched.
    uOm831d* gate = place<uOm831d>({0.0f, 30.0f, 0.0f});
    frame(2);
    raise();
    std::set<const cPhysicsBody*> reporting;
    const sHavok& havok = *sHavok::spInstance;
    for (u32 f = 0; f < 29; ++f) {
        frame(1);
        for (u32 c = 0; c < havok.getContactNum(); ++c) {
            const sHavok::ContactRecord& record = havok.getContact(c);
            for (u32 i = 1; i < 5 && record.mpUnit == gate; ++i) {
                if (record.mpBodyA == gate->mpPieceBody[i] || record.mpBodyB == gate->mpPieceBody[i])
                    reporting.insert(gate->mpPieceBody[i]);
            }
        }
    }
    // Without this check an empty set would pass the loop below.
    EXPECT_FALSE(reporting.empty());
    for (const cPhysicsBody* body : reporting)
        EXPECT_TRUE(body == gate->mpPieceBody[1] || body == gate->mpPieceBody[3]);
}
