/*
 * Checks the uGh00 creature and its armoured forms by setting a few fields, calling a hook or mode
 * handler and reading the result. Many tests use a bare creature without a model; the fixtures add
 * resources, hit and push-apart nodes, feeler joints or a physics ground. An action is picked with
 * mRno1 (the mode) and mRno2 (the action), while mRno3 holds its step and starts at 0. A handler
 * call stands for one frame, and the tests mark the motion of layer 0 as ended by hand to move an
 * action on. The busy status bit shows whether the action still holds the creature.
 */
#include "uGh00.h"
#include "CollisionTestSupport.h"
#include "GharlRig.h"
#include "ZeProperty.h"
#include "sHavok.h"
#include "sNetwork.h"
#include "sVelderMain.h"
#include "uGh16.h"
#include "uGhA0.h"
#include "uOmKamaBreakParts.h"
#include "uOmKamaIceBreak.h"
#include "uShellModelB8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

/// The two-clawed creature with its plates in use.
class ArmoredGh00 : public uGh00 {
    ZE_CLASS(ArmoredGh00, uGh00)
public:
    // The one override of this class, so a difference between it and a plain creature in these
    // tests comes from this answer.
    bool isArmored() const override { return true; }
};

ZE_CLASS_DEFINE_EX(ArmoredGh00, uGh00, Unit, 0x03FB0000, 0)

template <class T = uGh00>
std::unique_ptr<T> makeGh00Creature() {
    // The creature is put on no line and binds no resources, so the caller owns it and it gets no
    // frames of its own. Lookups of joints and motions find nothing unless a test applies a model.
    auto creature = std::make_unique<T>();
    creature->setState(cUnit::StateAlive);
    creature->mGroup = uCharacter::GroupCreature;
    // Gives each part the same known life, so a hit of 100 shows as 900 on the part that took it
    // and 1000 on the others.
    for (u32 part = 0; part < uGh00::kBreakablePartNum; ++part)
        creature->setPartsLife(part, 1000);
    return creature;
}

TEST(Gh00, theConstructionTakesTheRecordTheTablesAndFourLayers) {
    const auto creature = makeGh00Creature();
    EXPECT_EQ(creature->mLifeMax, 18000.0f);
    EXPECT_EQ(creature->mEnergyMax, 350.0f);
    EXPECT_EQ(creature->mCharParam.mWeight, 1500);
    EXPECT_EQ(creature->mCharParam.mCoreDamageRatio, 400);
    EXPECT_EQ(creature->mpAtkParamList, uGh00::sAttack);
    // Bit 32 is set in this value, so the check fails if the attribute is ever cut down to 32
    // bits.
    EXPECT_EQ(creature->mpAtkParamList[6].Attribute, 0x100000006u);
    EXPECT_EQ(creature->mpBlast[3].mHitRadius, 2860.0f);
    EXPECT_EQ(creature->getBlendNum(), 4u);
    EXPECT_EQ(creature->mScrAdj.mRadius, 380.0f);
    EXPECT_EQ(creature->mpGhLightMapScale, creature->mGh00LightMapScale);
    EXPECT_EQ(creature->mGhLightMapScaleNum, 5u);
    EXPECT_EQ(creature->mpResMan, &uGh00::sResMan);
    const u16 motions[] = {0,  36, 35, 1,  7,  28, 27, 8,  29, 31, 30,  37,  38,  39,  40,
                           41, 42, 43, 44, 45, 46, 32, 18, 34, 33, 132, 133, 134, 104, 105};
    for (u16 n = 0; n < 30; ++n)
        EXPECT_EQ(creature->getMotionNo(n), motions[n]) << n;
    // The table covers the numbers 0 to 29. The first number past it comes back unchanged.
    EXPECT_EQ(creature->getMotionNo(30), 30);
}

TEST(Gh00, ThePagesShowTheLocalFieldsTheRecordAndTheSet) {
    auto creature = makeGh00Creature();
    ZePropertyList list;
    creature->registerProperties(list);
    std::vector<std::string> names;
    bool isOwn = false;
    u32 partsLife = 0;
    for (u32 i = 0; i < list.count(); ++i) {
        const std::string name = list.at(i)->getName();
        // Collecting starts at the "Gh00" page, so what the base classes register before it does
        // not matter to the expected list. "PartsLife" repeats and is counted over the whole list
        // instead, and entries without a name are left out.
        isOwn = isOwn || name == "Gh00";
        if (name == "PartsLife")
            ++partsLife;
        else if (isOwn && !name.empty())
            names.push_back(name);
    }
    const std::vector<std::string> expected = {"Gh00",
                                               "Gh00 Local",
                                               "mIsDieDown",
                                               "mCheckTateStick",
                                               "mIsTateStick",
                                               "mIsBgmSet",
                                               "mIsGroundMove",
                                               "mGroundPos",
                                               "mShotRand",
                                               "mAntenna",
                                               "mAliveTimer",
                                               "LightMapScale",
                                               "mGh00LightMapScale",
                                               "mSlopeAdj",
                                               "Gh00 Param",
                                               "LifeMax",
                                               "EnergyMax",
                                               "ShrinkPointMax",
                                               "ShrinkPointRecover",
                                               "BlownPointMax",
                                               "BlownPointRecover",
                                               "CoreDamageRatio",
                                               "CoreShrinkRatio",
                                               "CoreBlownRatio",
                                               "mResMan"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(partsLife, 32u);
    ASSERT_NE(list.find("mGh00LightMapScale"), nullptr);
    EXPECT_EQ(list.find("mGh00LightMapScale")->getCount(), 5u);
}

TEST(Gh00, aCoreHitMarksTheMomentAndArmourPlatesTakeTheirNodesHitsFirst) {
    // mIsBodyHit is the hook's return value: true when the hit goes on to the body, false when a
    // plate has taken it. On a plain creature node 8 wears part 1 and still hits the body. On an
    // armoured one the same node wears plate 5 and the hit stops there.
    const struct {
        const char* mName;
        bool mIsArmored;
        u32 mNode;
        bool mIsBodyHit;
        s32 mWornPart;  // -1: none
        bool mIsCore;
    } cases[] = {
        {"plain core 0", false, 0, true, -1, true},    {"plain core 35", false, 35, true, -1, true},
        {"plain arm node 8", false, 8, true, 1, true}, {"plain arm node 12", false, 12, true, 0, true},
        {"feeler node 16", false, 16, true, 3, false}, {"feeler node 17", false, 17, true, 2, false},
        {"another node", false, 20, true, -1, false},  {"armoured core", true, 0, false, 6, false},
        {"armoured arm 8", true, 8, false, 5, false},  {"armoured arm 12", true, 12, false, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        std::unique_ptr<uGh00> creature =
            c.mIsArmored ? std::unique_ptr<uGh00>(makeGh00Creature<ArmoredGh00>()) : makeGh00Creature();
        EXPECT_EQ(creature->isCoreHit(c.mNode), c.mIsCore);
        EXPECT_EQ(creature->damagePartHook(c.mNode, 100, 0, 0), c.mIsBodyHit);
        // The core moment needs a hit that reaches the body, on a core node, with no part worn.
        // Arm node 8 of the plain form counts as core for isCoreHit() but wears part 1, so it does
        // not set the bit.
        EXPECT_EQ((creature->mMomentFlag & uGh00::kMomentCoreHit) != 0,
                  c.mIsBodyHit && c.mWornPart < 0 && c.mIsCore);
        for (u32 part = 0; part < uGh00::kBreakablePartNum; ++part)
            EXPECT_EQ(creature->getPartsLife(part), s32(part) == c.mWornPart ? 900 : 1000) << part;
    }

    // Once the core plate is broken the armoured core is hit, and online every plate counts as gone.
    auto armored = makeGh00Creature<ArmoredGh00>();
    armored->setPartsBreak(6, true);
    EXPECT_TRUE(armored->isCoreHit(0));
    EXPECT_TRUE(armored->damagePartHook(0, 100, 0, 0));
    EXPECT_TRUE(armored->mMomentFlag & uGh00::kMomentCoreHit);
    // Only plate 6 was broken, so the plate over node 8 still covers it. The online flag below is
    // the sole change before the answer turns to true.
    EXPECT_FALSE(armored->isCoreHit(8));
    sNetwork network;
    network.mNetFlags = sNetwork::NetFlagOnline;
    EXPECT_TRUE(armored->isCoreHit(8));
    network.mNetFlags = 0;
}

TEST(Gh00, WithoutArmsTheCreatureNeverRecoversAndTakesTenfoldDamageWhileDown) {
    auto creature = makeGh00Creature();
    const cHitParam record;
    // The flag and a running mDownTimer put the creature down. testFlag1Bit4() then stays true
    // while at least one arm is left. The factor of ten needs both arms broken and the timer above
    // 0: 100 becomes 1000, and falls back to 100 once the timer is 0.
    creature->mUCharFlag1 |= uCharacter::Flag1Bit4;
    creature->mDownTimer = 20.0f;
    EXPECT_TRUE(creature->testFlag1Bit4());
    EXPECT_EQ(creature->filterDamageByNode(100, 0, record), 100);
    creature->setPartsBreak(0, true);
    EXPECT_TRUE(creature->testFlag1Bit4()) << "one arm left";
    EXPECT_EQ(creature->filterDamageByNode(100, 0, record), 100);
    creature->setPartsBreak(1, true);
    EXPECT_FALSE(creature->testFlag1Bit4());
    EXPECT_EQ(creature->filterDamageByNode(100, 0, record), 1000);
    creature->mDownTimer = 0.0f;
    EXPECT_EQ(creature->filterDamageByNode(100, 0, record), 100) << "not down";
}

TEST(Gh00, ABrokenArmsClawJointsNeitherSoundNorTouchTheGround) {
    struct Case {
        bool mIsArm0Broken, mIsArm1Broken;
        u32 mJoint;
        bool mSounds, mIsFoot;
    };
    // The rows probe the edges of two joint ranges. With arm 1 broken, joint 35 is silent but
    // still counts as a foot, while 37 does neither; with arm 0 broken, 39 and 41 behave the same
    // way. A joint of the arm that still stands is not affected, and with both broken the
    // neighbours 34, 38 and 42 keep their sound and contact.
    for (const Case& c : {Case{false, false, 37, true, true}, Case{false, false, 41, true, true},
                          Case{false, true, 35, false, true}, Case{false, true, 37, false, false},
                          Case{false, true, 41, true, true}, Case{true, false, 39, false, true},
                          Case{true, false, 41, false, false}, Case{true, false, 36, true, true},
                          Case{true, true, 34, true, true}, Case{true, true, 38, true, true},
                          Case{true, true, 42, true, true}, Case{true, true, 8, true, true}}) {
        auto creature = makeGh00Creature();
        creature->setPartsBreak(0, c.mIsArm0Broken);
        creature->setPartsBreak(1, c.mIsArm1Broken);
        EXPECT_EQ(creature->isJointSoundAllowed(c.mJoint), c.mSounds)
            << c.mIsArm0Broken << c.mIsArm1Broken << " joint " << c.mJoint;
        EXPECT_EQ(creature->acceptContactKind(c.mJoint), c.mIsFoot)
            << c.mIsArm0Broken << c.mIsArm1Broken << " joint " << c.mJoint;
    }
}

TEST(Gh00, APlayersCreatureLeavesTheArmAndFeelerBreaksToItsThink) {
    const struct {
        u8 mControl;
        bool mIsArmTaken;
    } cases[] = {{uCharacter::ControlPlayer, false}, {uCharacter::ControlEnemy, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mControl));
        auto creature = makeGh00Creature();
        creature->mControlStatus = c.mControl;
        // A turn other than zero, so that straightening the feeler can be seen at the end.
        creature->mAntenna.mJnt[0].setRot(ZeVector3(1.0f, 0.0f, 0.0f));
        for (u32 part : {0u, 3u, 5u})
            creature->mIsPartsBreakReq[part] = true;
        creature->breakParts();
        // Parts 0 and 3 are the arm and the feeler. For a player's creature breakParts() leaves
        // their requests raised, so that they can still be taken elsewhere; the request of plate 5
        // is taken under both kinds of control.
        EXPECT_EQ(creature->mIsPartsBreakReq[0], !c.mIsArmTaken);
        EXPECT_EQ(creature->mIsPartsBreakReq[3], !c.mIsArmTaken);
        EXPECT_FALSE(creature->mIsPartsBreakReq[5]);
        EXPECT_EQ(creature->isPartsBreak(5), c.mControl == uCharacter::ControlPlayer)
            << "a player's creature marks its break";
        EXPECT_EQ(creature->mAntenna.mJnt[0].mRot == ZeVector3(), c.mIsArmTaken) << "feeler 1 straightened";
    }
}

TEST(Gh00, TheChargeSaturatesAtThirtyFramesAndAShotWhileChargingReleasesLevelOne) {
    auto creature = makeGh00Creature();
    // Bit n of mChargeReq starts slot n. The first pass already moves the slot to charging at
    // level 1.
    creature->mChargeReq = 0x1;
    creature->updateCharge();
    EXPECT_EQ(creature->mChargeState, uGh00::ChargeSlot0);
    EXPECT_EQ(creature->mChargeStep[0], uGh00::ChargeCharging);
    EXPECT_EQ(creature->mWepChargeLevel[0], 1);
    EXPECT_TRUE(creature->mSynchroFlag & 0x80);
    // Forty passes go beyond the limit on purpose: the timer must stop at 30, where the step
    // becomes charged and the level 2.
    for (u32 i = 0; i < 40; ++i)
        creature->updateCharge();
    EXPECT_EQ(creature->mChargeTimer[0], 30.0f);
    EXPECT_EQ(creature->mChargeStep[0], uGh00::ChargeCharged);
    EXPECT_EQ(creature->mWepChargeLevel[0], 2);
    EXPECT_TRUE(creature->mSynchroFlag & 0x200);

    // Slot 1: a shot while charging releases at level 1, then the level falls back.
    creature->mChargeReq = 0x2;
    creature->updateCharge();
    for (u32 i = 0; i < 5; ++i)
        creature->updateCharge();
    EXPECT_EQ(creature->mChargeStep[1], uGh00::ChargeCharging);
    creature->mShotReq = 0x2;
    // The shot ends the charging in this pass. The released step lasts until the next
    // updateCharge(), and the level is still 1 during it; one pass later both step and level are
    // back to their idle values. Whatever needs the level of the shot has to read it in between.
    creature->updateCharge();
    EXPECT_EQ(creature->mChargeStep[1], uGh00::ChargeReleased);
    EXPECT_EQ(creature->mWepChargeLevel[1], 1) << "the level the shot leaves with";
    creature->updateCharge();
    EXPECT_EQ(creature->mChargeStep[1], uGh00::ChargeIdle);
    EXPECT_EQ(creature->mWepChargeLevel[1], 0);
}

TEST(Gh00, TheTintsFollowTheLifeAndTheArmsAndADeadCreatureStopsItsFeelers) {
    auto creature = makeGh00Creature();
    creature->mLife = creature->mLifeMax * 0.5f;
    creature->setPartsLife(1, 1000);
    // damagePart() takes a signed change, unlike damagePartHook(), which is given the damage as a
    // positive number. Part 1 keeps 100 of its 1000, which is the ratio of 0.1 used for the arm's
    // tint below.
    creature->damagePart(1, -900);
    creature->updateTints();
    const uGharl::GhTint half = uGharl::calcTint(0.5f), arm = uGharl::calcTint(0.1f);
    // Entries 1 and 2 follow the creature's life, here one half. Entry 3 follows part 1, and entry
    // 4 the other arm.
    for (u32 entry : {1u, 2u})
        EXPECT_EQ(creature->mGh00LightMapScale[entry].mGreen, half.mGreen) << entry;
    EXPECT_EQ(creature->mGh00LightMapScale[3].mGreen, arm.mGreen);
    EXPECT_EQ(creature->mGh00LightMapScale[4].mFactor, 3.0f) << "the other arm is whole";
    EXPECT_FALSE(creature->isLightMapEntrySet(0));

    creature->update();
    EXPECT_TRUE(creature->mAntenna.mEntry);
    // Nothing runs a feeler step here to use up the request, so it is cleared by hand. If it is
    // set after the next update(), that update must have raised it in spite of the death bit.
    creature->mAntenna.mEntry = false;
    creature->mStatus |= 1u << 3;
    creature->update();
    EXPECT_FALSE(creature->mAntenna.mEntry) << "dead: no more steps";
}

TEST(Gh00, TheShakeIsThePlayersOwnAndDoubledWhenArmoured) {
    const struct {
        bool mIsArmored;
        u8 mControl;
        f32 mY;
    } cases[] = {{false, uCharacter::ControlPlayer, 20.0f},
                 {true, uCharacter::ControlPlayer, 40.0f},
                 {true, uCharacter::ControlEnemy, 20.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mIsArmored << " " << int(c.mControl));
        std::unique_ptr<uGh00> creature =
            c.mIsArmored ? std::unique_ptr<uGh00>(makeGh00Creature<ArmoredGh00>()) : makeGh00Creature();
        creature->mControlStatus = c.mControl;
        // Two things vary in the request. Control decides where it goes: a player's creature fills
        // mCamRequest and mPadRequest, another one the pair with "At" in the name. The armour
        // doubles the shake from 20 to 40 for a player only, so the armoured enemy stays at 20.
        creature->onGroundEffect(0x70000002, 0, creature->getPos());
        const bool isPlayer = c.mControl == uCharacter::ControlPlayer;
        const uCharacter::CamRequest& quake =
            isPlayer ? creature->mCamRequest
                     : static_cast<const uCharacter::CamRequest&>(creature->mCamRequestAt);
        EXPECT_EQ(quake.mActive, 1);
        EXPECT_EQ(quake.mVector.y, c.mY);
        EXPECT_EQ(quake.mTime, 10);
        EXPECT_EQ(isPlayer ? creature->mPadRequest.mStart : creature->mPadRequestAt.mStart, 20000);
    }
    auto other = makeGh00Creature();
    other->onGroundEffect(0x70000000, 0, other->getPos());
    EXPECT_EQ(other->mCamRequestAt.mActive, 0) << "only the footstep's ground effect shakes";
}

/// A bound test creature whose model carries the feeler joints 44-59: a chain 10 apart along -z from
/// joint 43, which stands on a chain 10 apart upward.
class Gh00AntennaTest : public GharlResourceTest {
protected:
    // The order matters. writeMember(false) leaves out the model because writeFeelerModel() writes
    // its own under the same name; the files must be there before the creature is placed and its
    // first frame runs; and setup() comes last, since it takes the joints of the bound model.
    void SetUp() override {
        GharlResourceTest::SetUp();
        writeCommon();
        writeMember(false);
        writeFeelerModel();
        mpCreature = static_cast<TestGharl*>(place(new TestGharl));
        frame();
        ASSERT_EQ(mpCreature->getState(), cUnit::StateAlive);
        mAntenna.setup(*mpCreature);
    }
    void TearDown() override {
        remove(mpCreature);
        GharlResourceTest::TearDown();
    }
    void writeFeelerModel() {
        ModelDesc d;
        // Joint 0 is the root, 1 to 43 climb by 10 each, and 44 to 51 and 52 to 59 are the two
        // feelers. Joint 44 hangs on 43 by the j - 1 rule, but 52 has to name 43 itself, or the
        // second feeler would continue the first.
        for (u32 j = 0; j < 60; ++j) {
            const ZeVector3 offset = j == 0   ? ZeVector3()
                                     : j < 44 ? ZeVector3(0.0f, 10.0f, 0.0f)
                                              : ZeVector3(0.0f, 0.0f, -10.0f);
            const u8 parent = j == 0 ? u8(0xFF) : j == 52 ? u8(43) : u8(j - 1);
            addPosedJoint(d, u8(j), parent, offset, 1.0f, 1.0f);
        }
        // A palette takes at most 32 joints here, so the 60 joints need two: 0 to 31, then the
        // remaining 28 from 32 to 59.
        for (u32 first = 0; first < 60; first += 32) {
            cModelData::Palette palette = {};
            palette.mJointNum = std::min(60 - first, 32u);
            for (u32 i = 0; i < palette.mJointNum; ++i)
                palette.mJoint[i] = u8(first + i);
            d.mPalettes.push_back(palette);
        }
        // The tests read joints and not geometry, so one material and one primitive over four
        // vertices of 32 bytes are enough.
        d.mMaterials.push_back(modelMaterial(0x1234ABCD, 0, 0));
        d.mPrimitives.push_back(modelPrimitive(0, 0, 0, 4, 0, 3));
        d.mVertex[0].assign(4 * 32, 0x11);
        d.mIndices = {0, 1, 2, 3};
        d.mVertexNum = 4;
        writeFile(TestGharl::kModel, "mod", buildModel(d));
    }
    /// One requested step after the model's world update.
    void step() {
        // The world matrices are refreshed first because the feelers start from the joints' world
        // positions. The request must be raised again for each step, since update() clears it.
        mpCreature->updateWorldMatrix();
        mAntenna.mEntry = true;
        mAntenna.update(*mpCreature);
    }
    // The last entry of a chain: 7 for chain 0, and 1 * 8 + 7 = 15 for chain 1.
    ZeVector3 tip(u32 chain) const { return mAntenna.mJnt[chain * 8 + 7].mPos; }

    TestGharl* mpCreature = nullptr;
    uGh00::Antenna mAntenna;
};

TEST_F(Gh00AntennaTest, TheSetUpBindsTwoMirroredChainsOfEight) {
    EXPECT_EQ(mAntenna.mSpring, 0.48f);
    EXPECT_EQ(mAntenna.mPull, 0.5f);
    EXPECT_EQ(mAntenna.mLoop, 10);
    for (u32 i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const uGh00::Antenna::Joint& joint = mAntenna.mJnt[i];
        EXPECT_EQ(joint.mpJnt, mpCreature->getJoint(44 + i));
        // Entries 0 and 8 start a chain and have no parent; 7 and 15 end one and have no child.
        // Without the break between 7 and 8 the two feelers would pull on each other.
        EXPECT_EQ(joint.mpParent == nullptr, i == 0 || i == 8);
        EXPECT_EQ(joint.mpChild == nullptr, i == 7 || i == 15);
        EXPECT_NEAR(joint.mLength, 10.0f, 1e-5f);
        EXPECT_TRUE(joint.mpJnt->mAttr & 0x01);
    }
    // 0.40142575 radians are 23 degrees. The opposite signs bend the two feelers as mirror images.
    EXPECT_NEAR(mAntenna.mJnt[0].getRot().z, 0.40142575f, 1e-6f);
    EXPECT_NEAR(mAntenna.mJnt[8].getRot().z, -0.40142575f, 1e-6f);
    EXPECT_NEAR(length(mAntenna.mJnt[1].mOfs), 10.0f, 1e-4f) << "the rest offset keeps the link's length";
}

TEST_F(Gh00AntennaTest, AStepRunsOnlyWhenRequestedAndTheFirstSnapsOntoTheModel) {
    // update() is called without a request here, so it must return without even taking its
    // starting positions.
    mAntenna.update(*mpCreature);
    EXPECT_FALSE(mAntenna.mInit) << "no request";
    step();
    EXPECT_TRUE(mAntenna.mInit);
    // The first step copies the joints' positions exactly, which is why these are compared for
    // equality and not within a tolerance.
    for (const auto& joint : mAntenna.mJnt)
        EXPECT_TRUE(joint.mPos == joint.mpJnt->mWorldMat.translation());
    EXPECT_FALSE(mAntenna.mEntry);
    for (u32 i = 0; i < 30; ++i)
        step();
    // Starts at 1 because entry 0 has no parent to measure from. The links need not be exact after
    // 30 steps, just within 0.5 of their length of 10.
    for (u32 i = 1; i < 8; ++i) {
        const auto& joint = mAntenna.mJnt[i];
        EXPECT_NEAR(length(joint.mPos - joint.mpParent->mPos), 10.0f, 0.5f) << "link " << i;
    }
    EXPECT_FALSE(std::isnan(tip(0).x) || std::isnan(tip(1).y));
    EXPECT_NE(tip(0).x, tip(1).x) << "the feelers mirror each other";
}

TEST_F(Gh00AntennaTest, WithoutRetentionNoVelocityCarriesButALimpFeelerSwingsUnderGravity) {
    // Enough steps for the feeler to come to rest, so that any movement measured after the speed
    // is given to the tip is caused by that speed.
    for (u32 i = 0; i < 200; ++i)
        step();
    const ZeVector3 rest = tip(0);
    mAntenna.mJnt[7].mSpd = ZeVector3(0.0f, 500.0f, 0.0f);
    step();
    EXPECT_NEAR(length(tip(0) - rest), 0.0f, 0.05f) << "retention 0: the speed is dropped";

    // makeLimp() sets gravity, lowers the spring from 0.48 to 0.4 and raises the retention to 0.4,
    // so that part of the speed now lasts from step to step. It also clears the rotations of both
    // feelers, which would otherwise hold their bent shape.
    mAntenna.makeLimp();
    EXPECT_EQ(mAntenna.mGravity, -5.0f);
    EXPECT_EQ(mAntenna.mSlowRate, 0.4f);
    EXPECT_EQ(mAntenna.mSpring, 0.4f);
    for (const auto& joint : mAntenna.mJnt)
        EXPECT_TRUE(joint.getRot() == ZeVector3());
    step();
    EXPECT_NE(mAntenna.mJnt[7].mSpd.y, 0.0f) << "the limp feeler carries speed";
}

TEST_F(Gh00AntennaTest, ABrokenFeelerStraightensAndSettlingStopsEveryPoint) {
    step();
    // Straightens entries 0 to 7 and leaves 8 to 15 as they are, so the second feeler serves as
    // the comparison at the end of the test.
    mAntenna.relaxFirst();
    for (u32 i = 0; i < 8; ++i)
        EXPECT_TRUE(mAntenna.mJnt[i].getRot() == ZeVector3()) << i;
    EXPECT_FALSE(mAntenna.mJnt[8].getRot() == ZeVector3()) << "the other feeler keeps its shape";
    for (auto& joint : mAntenna.mJnt)
        joint.mSpd = ZeVector3(1.0f, 2.0f, 3.0f);
    mpCreature->updateWorldMatrix();
    // settle() must clear all the speeds given just above, again after a refresh of the world
    // matrices.
    mAntenna.settle(*mpCreature);
    for (const auto& joint : mAntenna.mJnt)
        EXPECT_TRUE(joint.mSpd == ZeVector3());
    for (u32 i = 0; i < 40; ++i)
        step();
    // Straight along the base offsets: the tip lies 70 behind the feeler's root.
    const ZeVector3 root = mAntenna.mJnt[0].mPos;
    // Entry 7 is seven links of 10 away from entry 0, and the offsets run along -z: 7 * -10 = -70.
    EXPECT_NEAR(tip(0).z - root.z, -70.0f, 1.0f);
    EXPECT_NEAR(tip(0).x, root.x, 1.0f);
    EXPECT_NEAR(tip(0).y, root.y, 1.0f);
    EXPECT_GT(std::fabs(tip(1).x - mAntenna.mJnt[8].mPos.x), 5.0f) << "the other feeler stays bent";
}

TEST_F(Gh00AntennaTest, AZeroLengthLinkStaysFinite) {
    // A zero offset and a zero length are the input for which taking a link's direction would
    // divide by zero. The steps still have to give real numbers, both in the points and in the
    // joints' matrices.
    for (auto& joint : mAntenna.mJnt) {
        joint.mJntBaseOfs = ZeVector3();
        joint.mLength = 0.0f;
        joint.setRot(joint.getRot());
    }
    step();
    for (u32 i = 0; i < 5; ++i)
        step();
    for (const auto& joint : mAntenna.mJnt) {
        EXPECT_FALSE(std::isnan(joint.mPos.x) || std::isnan(joint.mPos.y) || std::isnan(joint.mPos.z));
        EXPECT_FALSE(std::isnan(joint.mpJnt->mWorldMat.row(0).x));
    }
}

TEST(Gh00, LyingDownWaitsForTheDownTimerThenGetsUpBusy) {
    const struct {
        u8 mControl;
        u32 mLyingFrames;  // frames before the get-up starts
    } cases[] = {{uCharacter::ControlEnemy, 3}, {uCharacter::ControlPlayer, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mControl));
        auto creature = makeGh00Creature();
        creature->mControlStatus = c.mControl;
        creature->mDownTimer = 3.0f;
        u32 frames = 0;
        // An enemy's creature lies for the 3 frames of mDownTimer and starts to get up in the
        // next, so the loop runs 3 + 1 times. A player's creature does not wait for the timer and
        // needs one pass. Both must be busy, with bit 9 of the moment flags set, in each of these
        // frames; the limit of 10 ends a loop that gets stuck.
        while (creature->mRno3 < 3) {
            creature->act18();
            EXPECT_TRUE(creature->mMomentFlag & (1u << 9));
            EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
            ASSERT_LE(++frames, 10u);
        }
        EXPECT_EQ(frames, c.mLyingFrames + 1);
        creature->getMotion(0).mState = uModel::Motion::StateEndNear;
        creature->act18();
        EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);
    }
}

TEST(Gh00, TheRouteWalkPlaysTheStandTheSlowWalkAndTheWalkByItsGait) {
    // The action gives the gait and the goal can override it. With the goal 3000 ahead, action 112
    // plays motion 1 and action 118 motion 8. With the goal behind, 118 falls back to motion 1
    // while it turns, and a goal 10 away counts as reached and gives motion 0.
    const struct {
        const char* mName;
        u8 mAction;
        ZeVector3 mGoal;
        u16 mMotion;
    } cases[] = {
        {"walking ahead", 112, {0.0f, 0.0f, 3000.0f}, 1},
        {"running ahead", 118, {0.0f, 0.0f, 3000.0f}, 8},
        {"turning to a goal behind", 118, {0.0f, 0.0f, -3000.0f}, 1},
        {"arrived", 112, {0.0f, 0.0f, 10.0f}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto creature = makeGh00Creature();
        // A number that none of the rows expects, so a pass that sets no motion at all is noticed.
        creature->getMotion(0).mMotionNo = 99;
        creature->mRno1 = uCharacter::ModeAction;
        creature->mRno2 = c.mAction;
        creature->mGoalPos = c.mGoal;
        creature->runMode();
        creature->runMode();
        EXPECT_EQ(creature->getMotion(0).mMotionNo, c.mMotion);
    }
}

TEST(Gh00, TheEasedTurnRunsTwentyFramesAndTheTurnInPlaceIsCapped) {
    auto creature = makeGh00Creature();
    creature->startTurnCurve();
    EXPECT_EQ(creature->mFTimer1, 7.175f);
    const f32 total = 1.0f;
    // Five calls more than the twenty frames of the curve: the timer must stop at 0 and the extra
    // calls must not turn the body any further.
    for (u32 i = 0; i < 25; ++i)
        creature->turnBodyStep(total);
    EXPECT_EQ(creature->mFTimer0, 0.0f);
    // Shares of 19, 18, ... 1 twentieths over the easing sum.
    const f32 turned = 2.0f * std::atan2(creature->getQuat().y, creature->getQuat().w);
    EXPECT_NEAR(turned, 190.0f * 0.05f / 7.175f * total, 1e-3f);

    auto turner = makeGh00Creature();
    // The target is 45 degrees to the side, about 0.785 radians, far more than the cap of
    // 0.13962634, which is 8 degrees a frame. The first act17() sets the step size, the second
    // turns, and the third sees the end of the motion and gives up the busy bit.
    turner->mTargetPos = turner->getPos() + ZeVector3(1000.0f, 0.0f, 1000.0f);
    turner->act17();
    EXPECT_EQ(turner->mRno3, 1);
    EXPECT_TRUE(turner->mStatus & uGharl::kStatusBusy);
    EXPECT_LE(turner->mWork[0], 0.13962634f) << "no motion frames to spread over: the cap";
    const ZeQuaternion before = turner->getQuat();
    turner->act17();
    EXPECT_FALSE(turner->getQuat().y == before.y && turner->getQuat().w == before.w);
    turner->getMotion(0).mState = uModel::Motion::StateEndNear;
    turner->act17();
    EXPECT_EQ(turner->mRno3, 3);
    EXPECT_FALSE(turner->mStatus & uGharl::kStatusBusy);
}

TEST(Gh00, TheShotAimsAtTheScatteredTargetFromTheMuzzle) {
    auto creature = makeGh00Creature();
    const ZeVector3 muzzle = creature->getMuzzlePos();
    EXPECT_TRUE(muzzle == ZeVector3(0.0f, 0.0f, 150.0f)) << "without joint 11 the body's frame";
    creature->setShotScatter(40.0f, 25.0f);
    // The scatter lies on a radius of 40 around a point raised by 25. Its direction is not fixed,
    // so only the distance from that point is checked.
    EXPECT_NEAR(length(creature->mShotRand - ZeVector3(0.0f, 25.0f, 0.0f)), 40.0f, 1e-3f);
    creature->mTargetPos = ZeVector3(0.0f, 0.0f, 500.0f);
    // The two targets are on opposite sides, so using the wrong one cannot pass: a player's
    // creature shoots at mShootTargetPos, another one at mTargetPos, and both add the scatter.
    creature->mShootTargetPos = ZeVector3(0.0f, 0.0f, -500.0f);
    EXPECT_TRUE(creature->getShotTarget() == creature->mTargetPos + creature->mShotRand);
    creature->mControlStatus = uCharacter::ControlPlayer;
    EXPECT_TRUE(creature->getShotTarget() == creature->mShootTargetPos + creature->mShotRand);
}

TEST(Gh00, TheKnockBackSlowsFromAlmostTwentyTwoToTenAndEndsDown) {
    auto creature = makeGh00Creature();
    // Mode 3 is the damage mode, and action 3 in it is the knock-back. The first call only sets up
    // the 30 frame timer; the movement is measured from the second.
    creature->mRno1 = 3;
    creature->mRno2 = 3;
    creature->modeHandler3();
    EXPECT_EQ(creature->mFTimer1, 30.0f) << "no hit record: quadrant 0, motion 122";
    EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
    f32 z = creature->getPos().z;
    creature->modeHandler3();
    // The speed is 10 plus a share of 12 that shrinks with the timer. On this pass 29 of 30 frames
    // are left, so the creature moves 29 / 30 * 12 + 10 = 21.6 backwards.
    EXPECT_NEAR(creature->getPos().z - z, -(29.0f / 30.0f * 12.0f + 10.0f), 1e-3f);
    // Forty passes are more than the timer has left, so the shrinking share is gone and the
    // constant 10 remains. The speed must not fall below that or change direction.
    for (u32 i = 0; i < 40; ++i)
        creature->modeHandler3();
    z = creature->getPos().z;
    creature->modeHandler3();
    EXPECT_NEAR(creature->getPos().z - z, -10.0f, 1e-3f) << "the timer has run out";
    // Two motions have to end, the knock-back and then the follow-up. Only after the second is the
    // creature free, lying with 120 frames on the down timer and Flag1Bit4 set.
    creature->getMotion(0).mState = uModel::Motion::StateEndNear;
    creature->modeHandler3();  // the follow-up motion
    creature->getMotion(0).mState = uModel::Motion::StateEndNear;
    creature->modeHandler3();
    EXPECT_EQ(creature->mRno3, 6);
    EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);
    EXPECT_EQ(creature->mDownTimer, 120.0f);
    EXPECT_TRUE(creature->mUCharFlag1 & uCharacter::Flag1Bit4);
}

TEST(Gh00, AFlinchWithoutAHitRecordTakesNodeSixsFrontMotionAndACoreFlinchRests) {
    auto creature = makeGh00Creature();
    creature->mRno1 = 3;
    creature->mRno2 = 2;
    creature->modeHandler3();
    // Either of the two motions is right, because one of them is picked at run time.
    const u16 motion = creature->getMotion(0).mMotionNo;
    EXPECT_TRUE(motion == 118 || motion == 120) << motion;
    creature->getMotion(0).mState = uModel::Motion::StateEndNear;
    creature->modeHandler3();
    EXPECT_EQ(creature->mRno3, 4) << "no turn: done";
    EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);

    auto core = makeGh00Creature();
    core->mRno1 = 3;
    core->mRno2 = 2;
    // init() is what gives the creature a damage record to fill in. Without it the flinch takes
    // the fallback checked in the first half of this test.
    core->mHit.init(core.get(), 1, true);
    core->mHit.mpDmgInfo->Flag = true;
    core->mHit.mpDmgInfo->NodeNo = 0;
    core->mHit.mpDmgInfo->DmgVec = ZeVector3(0.0f, 0.0f, -1.0f);  // from the front
    core->modeHandler3();
    EXPECT_EQ(core->getMotion(0).mMotionNo, 108);
    core->getMotion(0).mState = uModel::Motion::StateEndNear;
    core->modeHandler3();
    // A flinch of the core has one more step than the others: it rests in motion 0 at step 3,
    // where the first creature went straight to 4.
    EXPECT_EQ(core->mRno3, 3) << "the rest after the core flinch";
    EXPECT_EQ(core->getMotion(0).mMotionNo, 0);
}

TEST(Gh00, AFlinchTakesItsMotionFromTheStruckNodeAndTheHitsQuarter) {
    // The vectors give the way the hit travels. The creature faces +z, so a hit that travels along
    // -z comes from the front.
    const ZeVector3 front(0.0f, 0.0f, -1.0f), back(0.0f, 0.0f, 1.0f);  // the hit's direction of travel
    const ZeVector3 fromPlusX(-1.0f, 0.0f, 0.0f), fromMinusX(1.0f, 0.0f, 0.0f);
    // The nodes are taken from the edges of the ranges. 8 and 11 share motion 107, and 12 and 15
    // share 106, both followed by the arm's turn; their neighbours 7 and 16 belong to neither arm.
    // The side counts as well: node 35 struck from behind plays 121 and is done, but struck from
    // +x it plays the core flinch 108 and rests.
    const struct {
        u32 mNode;
        ZeVector3 mDir;
        std::vector<u16> mMotions;  // any one of them
        u8 mStepAfter;              // 2: the arm's turn follows, 3: the rest, 4: done
    } cases[] = {
        {0, front, {108}, 3},
        {35, back, {121}, 4},
        {35, fromPlusX, {108}, 3},
        {7, front, {118, 120}, 4},
        {8, back, {107}, 2},
        {11, front, {107}, 2},
        {12, front, {106}, 2},
        {15, back, {106}, 2},
        {16, back, {119, 121}, 4},
        {34, fromPlusX, {99, 101, 97, 102}, 4},
        {36, fromMinusX, {98, 100, 96, 103}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "node " << c.mNode << " from " << c.mDir.x << "," << c.mDir.z);
        auto creature = makeGh00Creature();
        creature->mRno1 = 3;
        creature->mRno2 = 2;
        creature->mHit.init(creature.get(), 1, true);
        creature->mHit.mpDmgInfo->Flag = true;
        creature->mHit.mpDmgInfo->NodeNo = c.mNode;
        creature->mHit.mpDmgInfo->DmgVec = c.mDir;
        creature->modeHandler3();
        const u16 motion = creature->getMotion(0).mMotionNo;
        EXPECT_NE(std::find(c.mMotions.begin(), c.mMotions.end(), motion), c.mMotions.end()) << motion;
        EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
        creature->getMotion(0).mState = uModel::Motion::StateEndNear;
        // With the first motion over, the step reached tells which of the three endings the node
        // and the side have chosen.
        creature->modeHandler3();
        EXPECT_EQ(creature->mRno3, c.mStepAfter);
    }
}

TEST(Gh00, TheStandingDeathHangsTheFeelersAndTheActionsOutsideTheTablesDoNothing) {
    auto creature = makeGh00Creature();
    creature->mRno1 = uCharacter::ModeDie;
    creature->mRno2 = 0;
    creature->modeHandler4();
    EXPECT_EQ(creature->getMotion(0).mMotionNo, 117);
    // The same gravity that makeLimp() sets, so the feelers hang as soon as the death starts. Once
    // the motion has ended, mRno2 moves on to action 14.
    EXPECT_EQ(creature->mAntenna.mGravity, -5.0f);
    creature->getMotion(0).mState = uModel::Motion::StateEndNear;
    creature->modeHandler4();
    EXPECT_EQ(creature->mRno2, 14) << "the generic death";

    auto idle = makeGh00Creature();
    for (u8 mode : {u8(3), u8(uCharacter::ModeDie)}) {
        idle->mRno1 = mode;
        idle->mRno2 = 200;
        idle->mRno3 = 0;
        // Cleared for each mode, so a busy bit left from before cannot hide or fake the result. An
        // action without an entry in the tables must neither advance the step nor make the
        // creature busy, or nothing would ever release it.
        idle->mStatus = 0;
        idle->runMode();
        EXPECT_EQ(idle->mRno3, 0) << int(mode);
        EXPECT_FALSE(idle->mStatus & uGharl::kStatusBusy);
    }
}

/// The collision system the hit and push-apart nodes are made by.
class Gh00NodeTest : public GharlResourceTest {};

/// A two-clawed creature with forty attack spheres and ten push-apart spheres.
std::unique_ptr<uGh00> makeArmedCreature() {
    auto creature = makeGh00Creature();
    // Forty attack nodes and ten push-apart nodes reach the highest numbers the tests touch, 39
    // and 9. The nodes are made by the collision system, so this is called from tests of
    // Gh00NodeTest.
    creature->mHit.init(creature.get(), 40, true);
    for (u32 i = 0; i < 40; ++i)
        EXPECT_NE(creature->mHit.addNode(cHitTree::Node::TypeContact, 0), nullptr);
    creature->mObjAdj.init(creature.get(), 10);
    for (u32 i = 0; i < 10; ++i)
        EXPECT_NE(creature->mObjAdj.addNode(0, 0), nullptr);
    return creature;
}

std::vector<u32> activeHitNodes(const uGh00& creature) {
    std::vector<u32> nodes;
    // Walks the forty nodes that makeArmedCreature() adds. The result is in rising order and can
    // be compared directly with the lists in the tests.
    for (u32 i = 0; i < 40; ++i) {
        if (creature.mHit.getNode(i)->mEntry)
            nodes.push_back(i);
    }
    return nodes;
}

TEST_F(Gh00NodeTest, TheStartHidesByKindAndNumberAndWidensTheLoneCreature) {
    // Each row changes one input. Kinds 2, 7 and 5 hide the creature but kind 8 does not. Kind 5
    // and a user word 3 other than zero both widen the radius, but the user word does not hide it.
    // Ids 0x80 and 0x96 swap the hidden range of parts, while 0x16 does not.
    const struct {
        const char* mName;
        u8 mId, mKind;
        u32 mWork3;
        bool mIsHidden;  // not drawn, invincible for a while
        bool mIsSkin;    // parts 0-20 hidden instead of 30-50
        bool mIsWide;    // stage radius 320 and, for kind 5, no random size
    } cases[] = {
        {"plain", 0x00, 0, 0, false, false, false}, {"kind 2", 0x00, 2, 0, true, false, false},
        {"kind 7", 0x00, 7, 0, true, false, false}, {"kind 8", 0x00, 8, 0, false, false, false},
        {"alone", 0x00, 5, 0, true, false, true},   {"user word 3", 0x00, 0, 7, false, false, true},
        {"0x80", 0x80, 0, 0, false, true, false},   {"0x96", 0x96, 0, 0, false, true, false},
        {"0x16", 0x16, 0, 0, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto creature = makeArmedCreature();
        creature->mId = c.mId;
        creature->mKind = c.mKind;
        creature->mUserWork[3] = c.mWork3;
        // Everything is switched on and the radius set to 100 beforehand, so each hidden part,
        // closed node or radius of 320 found afterwards is the work of initRoutine().
        creature->setTrans(true);
        creature->setPartsAll(true);
        creature->mScrAdj.mRadius = 100.0f;
        for (u32 node = 0; node < 40; ++node)
            creature->mHit.getNode(node)->mEntry = true;
        creature->initRoutine();
        EXPECT_EQ(creature->getState(), cUnit::StateAlive);
        EXPECT_EQ(!creature->isTrans(), c.mIsHidden);
        EXPECT_EQ(creature->mMutekiTimer >= 10.0f, c.mIsHidden);
        for (u32 part : {0u, 20u})
            EXPECT_EQ(creature->isPartsDisp(part), !c.mIsSkin) << part;
        for (u32 part : {30u, 50u})
            EXPECT_EQ(creature->isPartsDisp(part), c.mIsSkin) << part;
        EXPECT_TRUE(creature->isPartsDisp(25)) << "between the ranges";
        EXPECT_FALSE(creature->mHit.getNode(16)->mEntry || creature->mHit.getNode(17)->mEntry)
            << "the feelers";
        EXPECT_TRUE(creature->mHit.getNode(15)->mEntry);
        EXPECT_EQ(creature->mScrAdj.mRadius == 320.0f, c.mIsWide);
        if (c.mKind == 5) {
            EXPECT_EQ(creature->getScale().x, 1.0f) << "no random size";
        }
    }
}

TEST_F(Gh00NodeTest, TheArmWindowsSwitchTheirAttackNodesWithTheirRecordsAndThePushApartTheOtherWay) {
    // The part, 8 or 9, chooses the arm and the record chooses the extra nodes. Record 0 opens
    // five nodes on either arm; record 1 on part 8 adds node 39, record 9 on part 9 adds 38.
    // Record 3 opens node 24 for part 8 and nothing for part 9, and record 12 opens nothing at
    // all.
    const struct {
        u32 mPart, mRecord;
        std::vector<u32> mNodes;
    } cases[] = {
        {8, 0, {21, 22, 23, 27, 28}},
        {9, 0, {18, 19, 20, 25, 26}},
        {8, 1, {21, 22, 23, 27, 28, 39}},
        {9, 9, {18, 19, 20, 25, 26, 38}},
        {8, 3, {24}},
        {9, 3, {}},
        {8, 6, {18, 19, 20, 21, 22, 23, 36}},
        {8, 7, {37}},
        {8, 12, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mPart << " " << c.mRecord);
        auto creature = makeArmedCreature();
        ASSERT_EQ(creature->mHit.getNode(39) != nullptr && creature->mObjAdj.getNode(9) != nullptr, true);
        creature->updatePartDisp(c.mPart, c.mRecord, true, true, 77);
        EXPECT_EQ(activeHitNodes(*creature), c.mNodes);
        for (u32 node : c.mNodes) {
            EXPECT_EQ(creature->mHit.getNode(node)->mUniqueID, 77u);
            // Records from kAttackNum on have no row in sAttack, so there is nothing to compare
            // for them.
            if (c.mRecord < uGh00::kAttackNum) {
                EXPECT_EQ(creature->mHit.getNode(node)->getAtckParam()->mParam.Point,
                          uGh00::sAttack[c.mRecord].Point);
            }
        }
    }
    // The arm's push-apart nodes give way while its window is open, only while the arm stands.
    auto creature = makeArmedCreature();
    // These are switched on first, because opening the attack window has to switch them off: the
    // push-apart nodes run opposite to the attack nodes.
    for (u32 node : {4u, 8u})
        creature->mObjAdj.getNode(node)->mEntry = true;
    creature->updatePartDisp(8, 0, true, false, 0);
    EXPECT_FALSE(creature->mObjAdj.getNode(4)->mEntry);
    EXPECT_FALSE(creature->mObjAdj.getNode(8)->mEntry);
    // The arm breaks while its window is still open. The closing call then leaves node 4 off,
    // since it must not give a push-apart sphere back to an arm that is gone.
    creature->setPartsBreak(0, true);
    creature->updatePartDisp(8, 0, false, false, 0);
    EXPECT_FALSE(creature->mObjAdj.getNode(4)->mEntry) << "a broken arm's node stays as it is";

    // The damage mode closes every window at once.
    auto hurt = makeArmedCreature();
    hurt->updatePartDisp(8, 11, true, false, 0);
    EXPECT_EQ(activeHitNodes(*hurt).size(), 14u);
    // Being hit can cut an attack short, so its closing call may never come. In mode 3
    // updateSeqHit() therefore shuts all the windows, here the 14 nodes of record 11.
    hurt->mRno1 = 3;
    hurt->updateSeqHit();
    EXPECT_TRUE(activeHitNodes(*hurt).empty());
}

TEST(Gh00, AClawSwingRunsUntilItsMotionEndsAndThePlayerAlwaysTurns) {
    const struct {
        const char* mName;
        u8 mControl;
        u8 mAction;
        bool mIsTurning;
    } cases[] = {
        {"a think's claw without homing", uCharacter::ControlEnemy, 0, false},
        {"a player's claw", uCharacter::ControlPlayer, 0, true},
        {"a player's slam", uCharacter::ControlPlayer, 26, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto creature = makeGh00Creature();
        creature->mControlStatus = c.mControl;
        creature->mTurnSpeed = 64;
        // At a right angle to the way the creature faces, so any turn towards it makes
        // getAngleTo() smaller. The enemy's claw must keep the same angle.
        creature->mTargetPos = ZeVector3(1000.0f, 0.0f, 0.0f);
        creature->mRno1 = 1;
        creature->mRno2 = c.mAction;
        const u32 before = creature->getAngleTo(creature->mTargetPos);
        creature->modeHandler1();
        EXPECT_EQ(creature->mRno3, 1);
        EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
        creature->modeHandler1();
        EXPECT_EQ(creature->mRno3, 1) << "no ground met, the swing goes on";
        EXPECT_EQ(creature->getAngleTo(creature->mTargetPos) < before, c.mIsTurning);
        creature->getMotion(0).mState = uModel::Motion::StateEndNear;
        // Until this call the swing stayed in step 1, as no ground was touched. The end of the
        // motion is what finishes it.
        creature->modeHandler1();
        EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);
    }
}

TEST(Gh00, TravelUnderTheGroundMovesThirtyAFrameAndArmouredHomingNeedsATarget) {
    auto creature = makeGh00Creature();
    creature->mRno1 = 2;
    creature->mRno2 = 4;
    creature->mGroundPos = ZeVector3(0.0f, 0.0f, 95.0f);
    creature->modeHandler2();
    EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
    // The way to the ground point is 95 long at 30 a frame, a budget of 95 / 30 = 3.17 frames.
    // Three full moves reach 90, the fourth covers the last 5, and the call after that ends the
    // travel.
    for (f32 z : {30.0f, 60.0f, 90.0f, 95.0f}) {
        creature->modeHandler2();
        EXPECT_NEAR(creature->getPos().z, z, 1e-3f);
        EXPECT_EQ(creature->mRno3, 1);
    }
    creature->modeHandler2();
    EXPECT_EQ(creature->mRno3, 2) << "the budget of 95 / 30 frames is used up";
    EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);

    auto armored = makeGh00Creature<ArmoredGh00>();
    armored->mRno1 = 2;
    armored->mRno2 = 4;
    armored->modeHandler2();
    // The first call enters step 1, the second finds no target. It must end there without having
    // moved, as the position check shows.
    armored->modeHandler2();
    EXPECT_EQ(armored->mRno3, 2) << "no target: over on the first step-1 frame";
    EXPECT_TRUE(armored->getPos() == ZeVector3());

    // The homing keeps the offset of the ground point from the aimed point, around the target's place.
    uCoord target;
    target.setPos(ZeVector3(1000.0f, 0.0f, 0.0f));
    auto homing = makeGh00Creature<ArmoredGh00>();
    // mpTarget is a plain pointer. The target is declared before the creature and so is destroyed
    // after it, which keeps the pointer valid.
    homing->mpTarget = &target;
    homing->mTargetPos = ZeVector3(400.0f, 0.0f, 0.0f);
    // The ground point is 500 - 400 = 100 away from the aimed point in x. That offset is kept
    // around the target's place at 1000, so the creature comes up at 1100 and not at the ground
    // point itself.
    homing->mGroundPos = ZeVector3(500.0f, 0.0f, 0.0f);
    homing->mRno1 = 2;
    homing->mRno2 = 4;
    for (u32 frame = 0; frame < 20 && homing->mRno3 < 2; ++frame)
        homing->modeHandler2();
    EXPECT_EQ(homing->mRno3, 2);
    EXPECT_NEAR(homing->getPos().x, 1100.0f, 1e-2f);
}

TEST_F(Gh00NodeTest, TheModeTwoPosesHidingsAndTheSheddingOfThePlates) {
    // Sets the mode and the action but not the step, so calling it again with the same action
    // continues that action where it stands.
    const auto run = [](uGh00& creature, u8 action) {
        creature.mRno1 = 2;
        creature.mRno2 = action;
        creature.modeHandler2();
    };
    const struct {
        u8 mAction;
        u16 mMotion;
    } poses[] = {{1, 126}, {2, 72}, {8, 25}, {9, 24}, {18, 1}, {19, 26}};
    for (const auto& p : poses) {
        auto creature = makeArmedCreature();
        run(*creature, p.mAction);
        EXPECT_TRUE(creature->getMotion(0).getMotionNo() == p.mMotion) << int(p.mAction);
    }
    auto turning = makeArmedCreature();
    run(*turning, 7);
    EXPECT_TRUE(turning->getMotion(0).getMotionNo() == 21 || turning->getMotion(0).getMotionNo() == 22);

    const struct {
        u8 mAction;
        u16 mMotion;
        bool mIsDrawn, mIsGroundMove;
    } hides[] = {{6, 15, false, true}, {10, 12, false, false}, {15, 12, true, false}};
    for (const auto& h : hides) {
        SCOPED_TRACE(int(h.mAction));
        auto creature = makeArmedCreature();
        creature->setTrans(true);
        // The jump starts in its ground phase, so that switching it off can be seen. Action 6, the
        // one that goes on to move under the ground, leaves the jump alone; 10 and 15 turn it off.
        creature->mJump.mRno = cJump::PhaseGround;
        run(*creature, h.mAction);
        EXPECT_TRUE(creature->getMotion(0).getMotionNo() == h.mMotion);
        EXPECT_EQ(creature->isTrans(), h.mIsDrawn);
        EXPECT_GE(creature->mMutekiTimer, 4.0f);
        // 0xE covers the bits 1, 2 and 3 of the moment flags, all three of which must be set while
        // the creature hides.
        EXPECT_EQ(creature->mMomentFlag & 0xEu, 0xEu);
        EXPECT_NE(creature->mUCharFlag0 & 2u, 0u);
        EXPECT_EQ(creature->mIsGroundMove, h.mIsGroundMove);
        EXPECT_EQ(creature->mJump.mRno == u32(cJump::PhaseOff), !h.mIsGroundMove);
    }

    auto lying = makeArmedCreature();
    run(*lying, 12);
    EXPECT_TRUE(lying->getMotion(0).getMotionNo() == 128);
    EXPECT_EQ(lying->mDownTimer, 1800.0f);

    auto shedding = makeGh00Creature<uGh16>();
    // The plates start at their full life, so a plate at 0 or below later on can only have been
    // shed by the action.
    for (u32 part = 4; part <= 6; ++part)
        shedding->setPartsLife(part, shedding->getPartsLifeMax(part));
    run(*shedding, 17);
    EXPECT_TRUE(shedding->getMotion(0).getMotionNo() == 144);
    run(*shedding, 17);
    EXPECT_GT(shedding->getPartsLife(6), 0) << "waits for the action bit";
    shedding->mMotSeq[0] = 1;  // "ACTION"
    const u32 order[] = {6, 4, 5};
    for (u32 frame = 0; frame < 3; ++frame) {
        // The moment flags hold the limit of one break a frame. Left uncleared, they would keep
        // the second and third plate from coming off. The order is 6, 4, 5, so after two frames 6
        // and 4 are gone and 5 still holds.
        shedding->mMomentFlag = 0;  // a new frame: one part may break in each
        run(*shedding, 17);
        for (u32 i = 0; i < 3; ++i)
            EXPECT_EQ(shedding->getPartsLife(order[i]) <= 0, i <= frame)
                << "frame " << frame << " part " << order[i];
    }
}

TEST_F(Gh00NodeTest, TheElectricAndTheLightReactionsHoldUntilTheirEnds) {
    const auto run = [](uGh00& creature, u8 action) {
        creature.mRno1 = 3;
        creature.mRno2 = action;
        creature.modeHandler3();
    };
    const auto motion = [](const uGh00& creature) { return creature.getMotion(0).getMotionNo(); };
    for (const bool isDown : {false, true}) {
        SCOPED_TRACE(isDown ? "electric while down" : "electric standing");
        auto creature = makeArmedCreature();
        creature->mDownTimer = isDown ? 100.0f : 0.0f;
        creature->mUCharFlag0 |= uCharacter::Flag0Electric;
        run(*creature, 8);
        EXPECT_EQ(motion(*creature), isDown ? 104u : 129u);
        creature->getMotion(0).mState = uModel::Motion::StateEndNear;
        // The motion has ended, but Flag0Electric is still set and keeps the creature busy. Both
        // conditions have to be met before it is freed, which is why the flag is cleared only
        // after this call.
        run(*creature, 8);
        EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy) << "while the shock lasts";
        creature->mUCharFlag0 &= ~uCharacter::Flag0Electric;
        run(*creature, 8);
        EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);
    }
    const struct {
        u8 mAction;
        u16 mMotion;
        bool mIsMarked;  // mUCharFlag1 bit 4 at the end
    } lights[] = {{128, 108, false}, {129, 104, true}, {130, 108, false}, {131, 109, false}};
    for (const auto& l : lights) {
        SCOPED_TRACE(int(l.mAction));
        auto creature = makeArmedCreature();
        // A speed left from before the hit. The first pass must clear it, or the creature would
        // slide through the reaction.
        creature->mSpd = ZeVector3(4.0f, 0.0f, 0.0f);
        run(*creature, l.mAction);
        EXPECT_TRUE(creature->mSpd == ZeVector3());
        EXPECT_EQ(motion(*creature), l.mMotion);
        // A pass with the motion still running must change nothing. The creature is released after
        // the motion ends, and only action 129 leaves the down flag set.
        run(*creature, l.mAction);
        EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
        creature->getMotion(0).mState = uModel::Motion::StateEndNear;
        run(*creature, l.mAction);
        EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);
        EXPECT_EQ((creature->mUCharFlag1 & (1u << 4)) != 0, l.mIsMarked);
    }
}

TEST_F(Gh00NodeTest, TheLyingDeathAndTheEndingDeathOfModeFour) {
    auto lying = makeArmedCreature();
    lying->mRno1 = uCharacter::ModeDie;
    lying->mRno2 = 128;
    lying->modeHandler4();
    EXPECT_EQ(lying->getMotion(0).getMotionNo(), 116u);
    EXPECT_TRUE(lying->mIsDieDown);
    EXPECT_TRUE(lying->mStatus & uGharl::kStatusBusy);

    auto ending = makeArmedCreature();
    // Hidden and with energy left, so that the single call below has something to undo: it draws
    // the creature again, empties the energy and marks the death as handled.
    ending->setTrans(false);
    ending->mEnergy = 50.0f;
    ending->mRno1 = uCharacter::ModeDie;
    ending->mRno2 = 129;
    ending->modeHandler4();
    EXPECT_TRUE(ending->isTrans()) << "drawn again";
    EXPECT_EQ(ending->mEnergy, 0.0f);
    EXPECT_NE(ending->mStatus & uCharacter::StatusDeathHandled, 0u) << "ended";
}

TEST_F(Gh00NodeTest, TheEntranceRaisesTheThreeEventFlagsAndLandsWithTheLandingBlast) {
    auto creature = makeGh00Creature();
    creature->mRno1 = 2;
    creature->mRno2 = 16;
    sVelderMain* main = sVelderMain::getInstance();
    ASSERT_NE(main, nullptr);
    // The word is cleared so that the comparison below sees exactly the three bits the entrance
    // raises, 31, 30 and 28.
    main->mMissionEventFlag[5] = 0;
    creature->mWork[2] = 10.0f;  // left by an earlier travel under the ground
    u32 frames = 0;
    // Runs the entrance up to its fall at step 7. The limit of 400 frames turns a step that never
    // ends into a failure instead of an endless loop.
    while (creature->mRno3 < 7) {
        creature->modeHandler2();
        ASSERT_LE(++frames, 400u);
    }
    EXPECT_EQ(main->mMissionEventFlag[5], 0x10000000u | 0x80000000u | 0x40000000u);
    EXPECT_EQ(creature->mInitPos.y, -17160.0f);
    EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
    creature->modeHandler2();
    EXPECT_EQ(creature->mRno3, 7) << "still falling";
    // No stage is there to land on, so the landing is given by hand through the jump's phase.
    // Until then step 7 must not end by itself.
    creature->mJump.mRno = cJump::PhaseGround;
    creature->modeHandler2();
    EXPECT_EQ(creature->mRno3, 8);
    EXPECT_TRUE(creature->mIsBgmSet);
    u32 blasts = 0;
    for (cUnit* unit = sUnit::spInstance->getLine(17).getTop(); unit; unit = unit->getNext()) {
        if (auto* blast = zeCast<uShellEffectA3>(unit)) {
            EXPECT_EQ(blast->getRow(), &creature->mpBlast[3]);
            ++blasts;
        }
    }
    EXPECT_EQ(blasts, 1u);
    // The blasts belong to the line and not to the creature, so the test takes them off and
    // deletes them. The top is read anew each time because removal changes it.
    while (cUnit* unit = sUnit::spInstance->getLine(17).getTop()) {
        sUnit::spInstance->removeUnit(unit);
        delete unit;
    }
    creature->getMotion(0).mState = uModel::Motion::StateEndNear;
    creature->modeHandler2();
    EXPECT_EQ(creature->mRno3, 9);
    // Cleared so that a shake left from the landing is not taken for the closing one. The loop
    // allows 26 calls, one more than the 25 frames of waiting.
    creature->mCamRequestAt.mActive = 0;
    for (u32 wait = 0; wait < 26 && !creature->mCamRequestAt.mActive; ++wait)
        creature->modeHandler2();
    EXPECT_EQ(creature->mCamRequestAt.mActive, 1) << "the closing shake after 25 frames";
    EXPECT_EQ(creature->mCamRequestAt.mTime, 40);
    EXPECT_EQ(creature->mCamRequestAt.mVector.y, 5.0f);
}

TEST(Gh00, BadInputTouchesNothingOutsideTheCreature) {
    // The lambdas capture nothing and so convert to plain function pointers. Each row runs on a
    // new creature, so the damage done by one case cannot reach the next.
    const struct {
        const char* mName;
        void (*mRun)(uGh00&);
    } cases[] = {
        {"tint entries past the count",
         [](uGh00& c) {
             // The creature has 5 entries, 0 to 4, so 5 is the first number past the end. The
             // calls with 63 and 64 go far beyond it.
             c.setPartTint(5, 0.1f);
             c.setLightMapScale(63, 1.0f, 1.0f, 1.0f, 1.0f);
             c.setLightMapScale(64, 1.0f, 1.0f, 1.0f, 1.0f);
         }},
        {"a pad entry without a table", [](uGh00& c) { c.requestPadVibEntry(uGharl::PadVibFoot); }},
        {"no parameter block",
         [](uGh00& c) {
             c.mpCharParam = nullptr;
             c.updateTints();
             c.damagePartHook(8, 100, 0, 0);
             // Put back because the checks after each case compare this pointer, and so that the
             // creature does not end with a null block.
             c.mpCharParam = &c.mCharParam;
         }},
        {"a number outside the size tables",
         [](uGh00& c) {
             c.mId = 0xEE;
             c.setRandomSize();
         }},
        {"no hit nodes", [](uGh00& c) { c.dropCoreEnergy(nullptr); }},
        {"no joints",
         [](uGh00& c) {
             for (u32 part = 0; part < uGh00::kBreakablePartNum; ++part)
                 c.mIsPartsBreakReq[part] = true;
             c.breakParts();
             c.onShock();
             c.groundImpact(1);
             c.mAntenna.setup(c);
             // The request is raised and update() called twice, because the first step takes the
             // positions and later steps move them; both have to cope with feelers that have no
             // joints.
             c.mAntenna.mEntry = true;
             c.mAntenna.update(c);
             c.mAntenna.mEntry = true;
             c.mAntenna.update(c);
             c.mAntenna.settle(c);
         }},
        {"actions outside the mode tables",
         [](uGh00& c) {
             // Runs the modes 0 to 4, each with action 250 from step 0, through the same runMode()
             // that a frame uses.
             for (u8 mode = 0; mode <= 4; ++mode) {
                 c.mRno1 = mode;
                 c.mRno2 = 250;
                 c.mRno3 = 0;
                 c.runMode();
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto creature = makeGh00Creature();
        creature->mGh00LightMapScale[4].mFactor = 7.0f;
        c.mRun(*creature);
        EXPECT_FALSE(creature->isLightMapEntrySet(5));
        EXPECT_EQ(creature->mLightMapScaleMaterialD, 0u);
        EXPECT_EQ(creature->mPadRequest.mActive, 0);
        EXPECT_EQ(creature->mpCharParam, &creature->mCharParam);
    }
}

TEST_F(Gh00NodeTest, SurfacingBreaksOutWithItsBlastAfterSixFrames) {
    auto creature = makeGh00Creature();
    creature->mRno1 = 2;
    creature->mRno2 = 5;
    // The state that the travel under the ground leaves behind. The first pass of the surfacing
    // must end it.
    creature->mIsGroundMove = true;
    creature->mUCharFlag0 |= 1u << 1;
    creature->modeHandler2();
    EXPECT_FALSE(creature->mIsGroundMove);
    EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
    const auto blasts = [] {
        std::vector<const uShellEffectA3*> found;
        for (cUnit* unit = sUnit::spInstance->getLine(17).getTop(); unit; unit = unit->getNext()) {
            if (auto* blast = zeCast<uShellEffectA3>(unit))
                found.push_back(blast);
        }
        return found;
    };
    for (u32 i = 0; i < 5; ++i)
        creature->modeHandler2();
    EXPECT_TRUE(blasts().empty()) << "five frames";
    creature->modeHandler2();
    ASSERT_EQ(blasts().size(), 1u);
    EXPECT_EQ(blasts()[0]->getRow(), &creature->mpBlast[2]);
    // The blast does not end the action. It stays busy until the motion is over, and then stands
    // at step 3.
    creature->getMotion(0).mState = uModel::Motion::StateEndNear;
    creature->modeHandler2();
    EXPECT_EQ(creature->mRno3, 3);
    EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);
    while (cUnit* unit = sUnit::spInstance->getLine(17).getTop()) {
        sUnit::spInstance->removeUnit(unit);
        delete unit;
    }
}

TEST_F(Gh00NodeTest, AHitGlancesOffOrWoundsByTheNodeAndTheAttacksDestructionLevel) {
    writeCommon();
    // The effects can be spawned only after the common files are loaded, so they are written
    // first. The release at the end of the test pairs with this request.
    ASSERT_TRUE(uGharl::requestCommonResources()) << "the common effects loaded";
    // Node 20 shows both outcomes: a level of 0x80000000, far above the creature's, gives the
    // spark 50, and a level of 1 gives the wound 30. The core node 0 and the feeler node 16 give
    // effect 39, one with the high level and one with the low.
    const struct {
        const char* mName;
        u8 mNode;
        u32 mLevel;  // of the attack; the creature's is 95863
        u64 mAttribute;
        u32 mEffect;
    } cases[] = {
        {"a glancing spark", 20, 0x80000000, 0x10000, 50},
        {"a wound on another node", 20, 1, 0, 30},
        {"the bare core smokes", 0, 0x80000000, 0, 39},
        {"a feeler sparks and smokes", 16, 1, 0, 39},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto creature = makeGh00Creature();
        creature->mCharParam.mWeight = 0;
        ASSERT_TRUE(creature->mHit.init(creature.get(), 40, true));
        for (u32 i = 0; i < 40; ++i) {
            cHitTree::Node* node = creature->mHit.addNode(cHitTree::Node::TypeDamage, 0);
            ASSERT_NE(node, nullptr);
            node->mJnt0 = 0;
            node->getDmgParam()->mPos = ZeVector3(0.0f, 100.0f, 0.0f);
        }
        cHit::DmgInfo& info = *creature->mHit.mpDmgInfo;
        info.Flag = true;
        info.NodeNo = c.mNode;
        info.AtckDestructionLevel = c.mLevel;
        info.Attribute = c.mAttribute;
        info.DmgPos = ZeVector3(0.0f, 100.0f, 0.0f);
        // Throws away whatever effects are already waiting, so that the list read after onHitAlt()
        // holds its own effect alone.
        takeEffects();
        creature->onHitAlt(creature->mHit.getNode(c.mNode));
        EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(c.mEffect)});
    }
    uGharl::releaseCommonResources();
}

TEST(Gh00, TheContactAndFootstepEffectsFollowTheFormTheCodeAndTheMoment) {
    struct Case {
        bool mIsArmored;
        u32 mCode;
        bool mIsMoment;
        s32 mContact, mFootstep;
    };
    // Two separate choices are in these rows. The contact effect changes to 0x0400003C only for
    // the codes 4 and 41 with moment bit 25 set; the same bit with code 5 or 1 changes nothing.
    // The footstep ignores the bit: code 1 takes the next id after the other codes, and the
    // armoured form is one id higher again, up to 0x04000100.
    for (const Case& c :
         {Case{false, 4, false, 0x0400003B, 0x040000FE}, Case{false, 4, true, 0x0400003C, 0x040000FE},
          Case{false, 41, true, 0x0400003C, 0x040000FE}, Case{false, 5, true, 0x0400003B, 0x040000FE},
          Case{false, 1, true, 0x0400003B, 0x040000FF}, Case{true, 1, false, 0x0400003B, 0x04000100},
          Case{true, 0, false, 0x0400003B, 0x040000FF}}) {
        const std::unique_ptr<uGh00> creature =
            c.mIsArmored ? std::unique_ptr<uGh00>(makeGh00Creature<ArmoredGh00>()) : makeGh00Creature();
        creature->mMomentFlag = c.mIsMoment ? 1u << 25 : 0u;
        EXPECT_EQ(creature->getEffectId(c.mCode), c.mContact) << c.mIsArmored << " " << c.mCode;
        EXPECT_EQ(creature->getDownEffectId(c.mCode), c.mFootstep) << c.mIsArmored << " " << c.mCode;
    }
    const auto plain = makeGh00Creature();
    EXPECT_EQ(plain->getDownEffectJoint(0), 11u);
    EXPECT_EQ(plain->getDownEffectJoint(1), 11u);
    EXPECT_EQ(plain->getDownEffectJoint(2), 43u);
    EXPECT_EQ(plain->getDownEffectRange(), 200.0f);
}

TEST_F(Gh00NodeTest, ABrokenArmIsThrownOffAsItsSidesObjectAlongTheHit) {
    const struct {
        const char* mName;
        bool mIsArmoured;
        u8 mControl;
        u32 mPart;
        const ZeClassInfo* mpClass;  // null: no arm thrown
    } cases[] = {
        {"part 0", false, uCharacter::ControlEnemy, 0, &uOm4008::sClassRecord},
        {"part 1", false, uCharacter::ControlEnemy, 1, &uOm4007::sClassRecord},
        {"armoured part 0", true, uCharacter::ControlEnemy, 0, &uOm401F::sClassRecord},
        {"armoured part 1", true, uCharacter::ControlEnemy, 1, &uOm401E::sClassRecord},
        {"a player's creature keeps its arms", false, uCharacter::ControlPlayer, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        std::unique_ptr<uGh00> creature;
        if (c.mIsArmoured)
            creature = makeGh00Creature<ArmoredGh00>();
        else
            creature = makeGh00Creature();
        creature->mControlStatus = c.mControl;
        creature->setPos(ZeVector3(100.0f, 20.0f, -300.0f));
        creature->setScale(ZeVector3(1.5f, 1.5f, 1.5f));
        ASSERT_TRUE(creature->mHit.init(creature.get(), 1, true));
        // Four long on purpose: the thrown arm must take the direction and not the strength, so
        // (0, 0, -4) becomes a speed of (0, 0, -5).
        creature->mHit.mpDmgInfo->DmgVec = ZeVector3(0.0f, 0.0f, -4.0f);
        creature->mIsPartsBreakReq[c.mPart] = true;
        creature->breakParts();
        const std::vector<uOmKamaBreakParts*> arms = unitsOf<uOmKamaBreakParts>();
        // For a player's creature the request stays up and nothing is thrown, so there is no arm
        // to look at further.
        if (!c.mpClass) {
            EXPECT_TRUE(arms.empty());
            continue;
        }
        ASSERT_EQ(arms.size(), 1u);
        const uOmKamaBreakParts* arm = arms[0];
        EXPECT_EQ(arm->getClassInfo(), c.mpClass);
        EXPECT_EQ(arm->mpGenerator, creature.get());
        EXPECT_TRUE(arm->mSpd == ZeVector3(0.0f, 0.0f, -5.0f)) << "the hit direction, five long";
        EXPECT_TRUE(arm->getPos() == creature->getPos());
        EXPECT_TRUE(arm->getScale() == creature->getScale());
        // The arm points back to the creature through mpGenerator, so it is removed while the
        // creature still exists. It also lets the next row count from zero.
        removeCharacters();
    }
}

TEST_F(Gh00NodeTest, TheBurstLeavesTheShardsOfTheArmsStillOn) {
    // The type tells which arms were still on: 1 for both, 2 for part 1 alone, 3 for part 0 alone.
    // Freezing changes the class of the shards but not their type.
    const struct {
        const char* mName;
        bool mIsArm0Broken, mIsArm1Broken, mIsFrozen;
        u32 mType;  // 0: no shards
        const ZeClassInfo* mpClass;
    } cases[] = {
        {"both arms", false, false, false, 1, &uOm4016::sClassRecord},
        {"only arm part 1", true, false, false, 2, &uOm4016::sClassRecord},
        {"only arm part 0", false, true, false, 3, &uOm4016::sClassRecord},
        {"both arms, frozen", false, false, true, 1, &uOm4021::sClassRecord},
        {"no arm left", true, true, false, 0, nullptr},
    };
    for (const bool isArmoured : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.mName << (isArmoured ? ", armoured form" : ""));
            std::unique_ptr<uGh00> creature;
            if (isArmoured)
                creature = makeGh00Creature<uGh16>();
            else
                creature = makeGh00Creature();
            creature->setPos(ZeVector3(0.0f, 50.0f, 400.0f));
            creature->setScale(ZeVector3(2.0f, 2.0f, 2.0f));
            creature->setPartsBreak(0, c.mIsArm0Broken);
            creature->setPartsBreak(1, c.mIsArm1Broken);
            if (c.mIsFrozen)
                creature->mStatus |= 1u << 6;
            ASSERT_TRUE(creature->mHit.init(creature.get(), 1, true));
            // (3, 0, 4) is 5 long, so its unit vector is exactly (0.6, 0, 0.8).
            creature->mHit.mpDmgInfo->DmgVec = ZeVector3(3.0f, 0.0f, 4.0f);
            creature->onDieBody(nullptr);
            const std::vector<uOmKamaIceBreak*> shards = unitsOf<uOmKamaIceBreak>();
            if (!c.mpClass) {
                EXPECT_TRUE(shards.empty());
                continue;
            }
            ASSERT_EQ(shards.size(), 1u);
            const uOmKamaIceBreak* piece = shards[0];
            EXPECT_EQ(piece->getClassInfo(), c.mpClass);
            EXPECT_EQ(piece->mSetType, c.mType);
            // Three pieces for each arm that is left: 6 with both and 3 with one.
            EXPECT_EQ(piece->mCtrlNum, c.mType == 1 ? 6u : 3u);
            EXPECT_TRUE(piece->mDmgVec == ZeVector3(0.6f, 0.0f, 0.8f)) << "the hit direction, normalised";
            EXPECT_TRUE(piece->mPieceScale == creature->getScale());
            EXPECT_TRUE(piece->getPos() == creature->getPos());
            removeCharacters();
        }
    }
}

TEST_F(Gh00NodeTest, TheShotsAndFansFireOnTheShellLineWhenTheActionFires) {
    const struct {
        const char* mName;
        u8 mAction;
        u16 mMotion;
        size_t mShots;
    } cases[] = {
        {"shot A", 12, 48, 1},      {"shot B", 17, 48, 1},      {"shot C", 18, 48, 1}, {"fan D", 19, 63, 7},
        {"aimed fan B", 21, 48, 7}, {"aimed fan C", 22, 48, 7}, {"fan D", 23, 63, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto creature = makeGh00Creature();
        creature->mControlStatus = uCharacter::ControlEnemy;
        creature->mTargetPos = ZeVector3(0.0f, 0.0f, 3000.0f);
        creature->mRno1 = 1;
        creature->mRno2 = c.mAction;
        creature->mRno3 = 0;
        creature->modeHandler1();
        EXPECT_EQ(creature->getMotion(0).mMotionNo, c.mMotion);
        EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
        EXPECT_TRUE(unitsOf<uShellModelB8>().empty()) << "nothing before the action fires";
        // The shot hangs on this trigger and not on the step, so the first call starts the motion
        // and makes no shell. Single shots then give one shell and fans give seven, all in the
        // same call.
        creature->mMotSeqTri[0] = 1;  // "ACTION"
        creature->modeHandler1();
        const std::vector<uShellModelB8*> shells = unitsOf<uShellModelB8>();
        ASSERT_EQ(shells.size(), c.mShots);
        for (const uShellModelB8* shell : shells) {
            EXPECT_TRUE(movesOnLine(uShellModel::kMoveLine, shell));
            EXPECT_EQ(shell->mKind, uShellModelB8::kindOf(0)) << "type 0 for a creature of a think";
            EXPECT_EQ(shell->mControlStatus, uCharacter::ControlEnemy);
            EXPECT_TRUE(shell->mStatus & (1u << 31));
        }
        // The shells live on their own line and would be counted again by unitsOf() in the next
        // row.
        for (uShellModelB8* shell : shells)
            remove(shell);
    }
}

TEST_F(Gh00NodeTest, UnderFixedRandomValuesEveryFanShotRollsTheSameWay) {
    const ZeVector3 muzzle(0.0f, 0.0f, 0.0f), target(0.0f, 0.0f, 3000.0f);
    for (const bool isFixed : {false, true}) {
        SCOPED_TRACE(isFixed ? "fixed" : "random");
        // The flag is not cleared inside the loop, so the random pass has to come first.
        if (isFixed)
            mpMain->mSystemFlag |= sVelderMain::SystemBenchmark;
        auto creature = makeGh00Creature();
        creature->mControlStatus = uCharacter::ControlEnemy;
        creature->fireFan(muzzle, target);
        const std::vector<uShellModelB8*> shells = unitsOf<uShellModelB8>();
        ASSERT_EQ(shells.size(), 7u);
        f32 widest = 0.0f;
        std::vector<f32> heights;
        for (const uShellModelB8* shell : shells) {
            // The sideways spread tells the two cases apart. If all shots share one roll, x stays
            // near 0 and the fan is a flat upright one; if each rolls by itself, some of them
            // leave that plane.
            widest = std::max(widest, std::fabs(shell->mTargetPos.x));
            heights.push_back(shell->mTargetPos.y);
        }
        if (isFixed) {
            EXPECT_LT(widest, 0.01f) << "one roll for all: the fan stays in the upright plane";
            // Sorted because the order in which the shells are found is not part of the check. The
            // seven angles then run from -30 to 30 degrees in steps of 10: the middle shot is at
            // height 0 and the highest at 900 * sin(30) = 450.
            std::sort(heights.begin(), heights.end());
            for (size_t i = 0; i < heights.size(); ++i)
                EXPECT_NEAR(heights[i], 900.0f * std::sin((f32(i) - 3.0f) * 0.17453294f), 0.5f)
                    << "the cone angles at a third of their height";
        } else {
            EXPECT_GT(widest, 1.0f) << "each shot rolls on its own";
        }
        for (uShellModelB8* shell : shells)
            remove(shell);
    }
}

TEST_F(Gh00NodeTest, APlayersCreatureRequestsItsShotAndFiresTheTypeOfItsForm) {
    for (const bool isArmoured : {false, true}) {
        SCOPED_TRACE(isArmoured ? "armoured" : "plain");
        std::unique_ptr<uGh00> creature;
        if (isArmoured)
            creature = makeGh00Creature<ArmoredGh00>();
        else
            creature = makeGh00Creature();
        creature->mControlStatus = uCharacter::ControlPlayer;
        creature->mShootTargetPos = ZeVector3(0.0f, 0.0f, 3000.0f);
        creature->mRno1 = 1;
        creature->mRno2 = 12;
        creature->mRno3 = 0;
        creature->modeHandler1();
        // 0x80 is bit 7, the eighth slot. The request is already raised in the first call, before
        // the action trigger lets the shell out.
        EXPECT_TRUE(creature->mShotReq & 0x80) << "the eighth slot's shot request";
        EXPECT_TRUE(creature->mShotRand == ZeVector3()) << "a player's shot A is not scattered";
        creature->mMotSeqTri[0] = 1;
        creature->modeHandler1();
        const std::vector<uShellModelB8*> shells = unitsOf<uShellModelB8>();
        ASSERT_EQ(shells.size(), 1u);
        // The type depends on who controls the creature and on its form: 2 for a player's plain
        // one and 3 for the armoured one, where a creature of a think fires type 0.
        EXPECT_EQ(shells[0]->mKind, uShellModelB8::kindOf(isArmoured ? 3 : 2));
        remove(shells[0]);
    }
}

TEST_F(Gh00NodeTest, TheAimLayersFollowTheTargetsSideAndHeight) {
    // The first target is at height 180, level with the point the aim is measured from. Aiming
    // down therefore shares the motions 77 and 80 with aiming ahead, and only the target up and to
    // the side brings in 78 and 81.
    const struct {
        const char* mName;
        ZeVector3 mTarget;
        u16 mSideMotion, mHighMotion;
        bool mIsUpward;
    } cases[] = {
        {"ahead", ZeVector3(0.0f, 180.0f, 3000.0f), 77, 80, false},
        {"up and to the side", ZeVector3(800.0f, 1500.0f, 3000.0f), 78, 81, true},
        {"down to the other side", ZeVector3(-800.0f, -1500.0f, 3000.0f), 77, 80, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto creature = makeGh00Creature();
        const ZeVector3 aim = creature->aimWeapon(creature->getMuzzlePos(), c.mTarget);
        EXPECT_EQ(creature->getMotion(1).mMotionNo, 79);
        EXPECT_EQ(creature->getMotion(2).mMotionNo, c.mSideMotion);
        EXPECT_EQ(creature->getMotion(3).mMotionNo, c.mHighMotion);
        const ZeVector3 origin(0.0f, 180.0f, 0.0f);
        // The aim keeps the target's distance but is at least 2000 away. All three targets are
        // farther than that, from 3000 to about 3530, so here it is their own distance that is
        // compared.
        EXPECT_NEAR(length(aim - origin), std::max(length(c.mTarget - origin), 2000.0f), 1.0f);
        EXPECT_GT(aim.z, 0.0f) << "the aim stays ahead";
        EXPECT_EQ(aim.y > 180.0f + 1.0f, c.mIsUpward) << aim.y;
        for (u32 layer = 1; layer <= 3; ++layer) {
            EXPECT_GE(creature->getMotion(layer).mBlend, 0.0f);
            EXPECT_LE(creature->getMotion(layer).mBlend, 1.0f);
        }
    }
}

/// A floor at height -40 for the stage collision and a physics box of body id `body` under it, around
/// (0, 0, z), given up before the rig goes.
class Gh00GroundTest : public GharlResourceTest {
protected:
    void TearDown() override {
        // A test may leave effects on any line, so all lines are emptied before the ground and
        // then the rig are given up.
        for (u32 line = 0; line < sUnit::kLineNum; ++line)
            takeEffects(line);
        removeGround();
        GharlResourceTest::TearDown();
    }
    void addGround(s32 body, f32 z) {
        // The body id is what the creature later asks the ground for, so each case can choose
        // which kind of ground it stands on. The floor for the stage collision is a separate mesh
        // and has to be added at the same z.
        mpBody = sHavok::spInstance->createBoxBody(body, {3000.0f, 50.0f, 3000.0f}, 0.0f, {0.0f, -90.0f, z},
                                                   2, 0.0f, 0.0f, 0.5f, 0.0f);
        ASSERT_NE(mpBody, nullptr);
        SbcBuilder builder;
        builder.addPart();
        addFloor(builder, 0.0f, z, 3000.0f, -40.0f, false, 0x1000);
        ASSERT_NO_FATAL_FAILURE(addStageMesh(builder));
    }
    /// The names of the effect units on every line, taken off them.
    static std::vector<std::string> takeAllEffects() {
        std::vector<std::string> names;
        for (u32 line = 0; line < sUnit::kLineNum; ++line) {
            for (const std::string& name : takeEffects(line))
                names.push_back(name);
        }
        return names;
    }

    void removeGround() {
        // The test calls this after each case and TearDown() calls it once more, so finding no
        // body here is normal.
        if (mpBody)
            sHavok::spInstance->removeBody(&mpBody);
        dropStageMesh();
    }
    cPhysicsBody* mpBody = nullptr;
};

TEST_F(Gh00GroundTest, ASlamSticksOnlyOnTheGroundBodiesItMayAndTheStickEffectFollows) {
    writeModel("model\\test\\gh00claws", 60, false);  // joint j at (10 j, 0, 0)
    writeEffects({0x04000048, 0x04000049});           // the stick effects of motions 53 and 52
    const struct {
        const char* mName;
        s32 mBody;
        bool mIsCheck, mIsStuck;
    } cases[] = {
        {"body 0", 0, true, true},
        {"body 2 never", 2, true, false},
        {"body 0 without the check", 0, false, false},
    };
    f32 z = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        z += 10000.0f;  // away from the bodies of the cases before
        addGround(c.mBody, z);
        auto creature = makeGh00Creature();
        creature->setPos(ZeVector3(0.0f, 0.0f, z));
        cResMan set;
        // The model is applied to the creature directly, without its resource files, because the
        // claws need joints with places in the world. The local set is released again as soon as
        // it has been applied.
        ASSERT_TRUE(set.create(0) && set.setModel("model\\test\\gh00claws") &&
                    set.applyModel(creature.get()));
        set.release();
        // Local matrices come first, as the world matrices are built from them. Without this step
        // the claw joints would not stand above the new ground at z.
        creature->updateLocalMatrix();
        creature->updateWorldMatrix();
        creature->mCheckTateStick = c.mIsCheck;
        creature->mRno1 = 1;
        creature->mRno2 = 2;  // the claw of motion 53 with a slam's contact
        creature->mRno3 = 0;
        creature->modeHandler1();
        // Drops the effects of the first pass, so those counted below come from the frame in which
        // the claw lands.
        takeAllEffects();
        creature->mMotSeq[1] = 0x40;  // "EFC_DOWN2": the claw at joint 41 comes down
        creature->modeHandler1();
        // Sticking needs both the right ground and the check flag: body 2 refuses it with the flag
        // set, and body 0 refuses it without.
        EXPECT_EQ(creature->mIsTateStick, c.mIsStuck);
        const std::vector<std::string> names = takeAllEffects();
        // Once, the claw's own: the slam's contact adds none of its own while stuck.
        EXPECT_EQ(std::count(names.begin(), names.end(), effectFile(0x04000048)), c.mIsStuck ? 1 : 0);
        EXPECT_EQ(std::count(names.begin(), names.end(), effectFile(0x04000049)), 0);
        // The creature goes before the ground it may be stuck in, and both go before the next case
        // builds new ones.
        creature.reset();
        removeGround();
    }
}

TEST_F(Gh00GroundTest, ThePlayersFormMarksTheLavaUnderItsClawsAndWhereItStandsOnItsSteps) {
    writeModel("model\\test\\gh00claws", 60, false);  // joint j at (10 j, 0, 0)
    writeEffects({0x04000187, 0x04000188});
    // The two marks have different sources. The claw marks come from the ground body under each
    // claw, so body 19 gives two; the standing mark comes from the creature's own lava state and
    // appears even though the body below is rock.
    const struct {
        const char* mName;
        s32 mBody;
        bool mIsInLava;
        size_t mClawMarks, mStandMarks;
    } cases[] = {
        {"lava under both claws", 19, false, 2, 0},
        {"rock", 2, false, 0, 0},
        {"standing in lava on rock", 2, true, 0, 1},
    };
    f32 z = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        z += 10000.0f;
        mpBody = sHavok::spInstance->createBoxBody(c.mBody, {3000.0f, 50.0f, 3000.0f}, 0.0f,
                                                   {0.0f, -55.0f, z}, 2, 0.0f, 0.0f, 0.5f, 0.0f);
        ASSERT_NE(mpBody, nullptr);
        // Built by hand because the marks belong to this class, and makeGh00Creature() does not
        // set an id.
        auto creature = std::make_unique<uGhA0>();
        creature->setState(cUnit::StateAlive);
        creature->mGroup = uCharacter::GroupCreature;
        creature->mId = 0xA0;
        creature->setPos(ZeVector3(0.0f, 0.0f, z));
        cResMan set;
        ASSERT_TRUE(set.create(0) && set.setModel("model\\test\\gh00claws") &&
                    set.applyModel(creature.get()));
        set.release();
        creature->updateLocalMatrix();
        creature->updateWorldMatrix();
        // Stands in for the lava check of a normal frame: the flag says that the creature is in
        // lava, and mLavaPos says where the mark goes.
        if (c.mIsInLava) {
            creature->mUCharFlag0 |= uCharacter::Flag0Lava;
            creature->mLavaPos = ZeVector3(0.0f, 0.0f, z);
        }
        // Emptied just before the step, so the counts below hold what onStepTick() itself has
        // made.
        takeAllEffects();
        creature->onStepTick();
        const std::vector<std::string> names = takeAllEffects();
        EXPECT_EQ(size_t(std::count(names.begin(), names.end(), effectFile(0x04000187))), c.mClawMarks);
        EXPECT_EQ(size_t(std::count(names.begin(), names.end(), effectFile(0x04000188))), c.mStandMarks);
        creature.reset();
        removeGround();
    }
}

}  // namespace
