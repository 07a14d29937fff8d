/*
 * Tests two large props that break into falling rubble: how a killing hit sets the direction and
 * strength of the push, when the rubble can crush, how it fades, and how the break travels online.
 * The fixture writes synthetic files for both props and keeps a separate striker whose attack node
 * strike() loads and lands through the normal hit path. Tests that break a prop by requestAction
 * or by a received message go round that path, so there the damage record is empty or filled by
 * hand. Both props share the sound bank written here.
 */
#include "uOm8663.h"
#include "../OmTestRig.h"
#include "ZeGeometry.h"
#include "cHit.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cHitUniqueID.h"
#include "cThinkOm8663.h"
#include "sHavok.h"
#include "sItemManager.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

class Om8663Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        mpBank = writeSound("OM\\OM_8663\\OM_8663", 13);
        writeSound("MT\\MT_CONC\\MT_CONC", 1);
        writeEffects({323, 324});
        writeProp("om8663", 36, 9, 7);
        writeProp("om8664", 32, 16, 14);
        // The helper makes fatal assertions of its own, and those leave just the helper; the
        // wrapper stops SetUp as well, before a test can use a null attack.
        ASSERT_NO_FATAL_FAILURE(makeStriker(mpStriker, mpAttack, 3));
    }
    void TearDown() override {
        // Undone here rather than in the online test, so a failed assertion there cannot leave the
        // online state on for later tests.
        setOnline(false);
        // The striker goes while the rig it was made with is still standing.
        mpStriker.reset();
        OmTestRig::TearDown();
    }
    /// Loose joints 30 apart along x, so that no two pieces' boxes (with the physics world's convex
    /// radius) touch: joint 0 holds the base body, joint i + 1 fragment i.
    /// Hit nodes `crush` and `crush` + 1 are the contact attacks of the falling rubble; the model's light
    /// group `lightGroup`.
    void writeProp(const std::string& name, u32 pieces, u32 nodes, u32 crush, u32 lightGroup = 0) {
        std::vector<ZeVector3> offsets;
        // Runs to `pieces` inclusive, one joint more than there are fragments, because joint 0 is
        // the base's. For 36 fragments the last joint lies at x = 1080.
        for (u32 j = 0; j <= pieces; ++j)
            offsets.push_back({30.0f * f32(j), 0.0f, 0.0f});
        writeJointModel("model\\om\\" + name + "\\" + name, std::vector<u8>(pieces + 1, 0xFF), offsets,
                        lightGroup);
        const std::string file = "collision\\om\\" + name + "\\" + name;
        writeCollision(file, nodes);
        rHit hit;
        hit.resizeNodes(nodes);
        // The caller must leave room for two nodes: 7 and 8 of 9 for the first prop, 14 and 15 of
        // 16 for the second.
        for (u32 node = crush; node <= crush + 1; ++node)
            static_cast<rHit::Node*>(hit.getNode(node))->mType = cHitTree::Node::TypeContact;
        // Written after writeCollision, so that the version with the contact nodes is the one left
        // on disk.
        writeFile(file, "hit", saveBytes(hit));
        writePieces(("tool\\Havok\\LinkCollision\\" + name + "-%02u").c_str(), pieces + 3);
    }
    template <class T = uOm8663>
    T* standing() {
        T* prop = spawnFromRecord<T>({0.0f, 200.0f, 0.0f});
        EXPECT_NE(prop, nullptr);
        frame(32);  // past the 30 frames without damage it starts with
        takeSounds();
        takeEffects(uOm::kEffectLine);
        return prop;
    }
    /// A counted hit of `damage` on node 0 through the hit path, its attack of `level` along `along`.
    void strike(uOm8663& prop, s32 damage, u32 level, const ZeVector3& along = {1.0f, 0.0f, 0.0f},
                u64 attribute = 0) {
        cHitTree::Node* node = prop.mHit.getNode(0);
        ASSERT_NE(node, nullptr);
        // The attack is shared by all strikes, so each call sets every field it relies on; the
        // default attribute of 0 also clears one left by an earlier strike.
        cAtckParam& record = *mpAttack->getAtckParam();
        record.mParam.Point = damage;
        record.mParam.DestructionLevel = level;
        record.mParam.Attribute = attribute;
        mpAttack->setAtckVec(along);
        ASSERT_NO_FATAL_FAILURE(landHit(mpAttack, node, prop));
    }
    static u32 bodies(const uOm8663& prop) {
        // Counts the fragments alone. The base body has the index mPieceNum, one past the last
        // fragment, and is left out.
        u32 n = 0;
        for (u32 i = 0; i < prop.prop().mPieceNum; ++i)
            n += prop.mpPieceBody[i] ? 1 : 0;
        return n;
    }

    rSoundRequest* mpBank = nullptr;
    std::unique_ptr<uOm86XX> mpStriker;
    cHitTree::Node* mpAttack = nullptr;
};

TEST_F(Om8663Test, bothStandOnTheirFixedBaseBodyWithTheIntactPartsShown) {
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "uOm8664" : "uOm8663");
        // The second class is handled through the first, whose members it shares; its piece count
        // comes from prop().
        uOm8663* prop = second ? standing<uOm8664>() : standing();
        ASSERT_NE(prop, nullptr);
        const u32 n = prop->prop().mPieceNum;
        EXPECT_EQ(n, second ? 32u : 36u);
        EXPECT_NE(prop->mpPieceBody[n], nullptr) << "the base body";
        // No fragment has a body until the break makes them.
        EXPECT_EQ(bodies(*prop), 0u);
        EXPECT_TRUE(prop->isPartsDisp(2));
        EXPECT_FALSE(prop->isPartsDisp(3));
        EXPECT_FLOAT_EQ(prop->mLife, 5000.0f);
        EXPECT_NEAR(prop->getPos().y, 200.0f, 0.01f) << "the fixed body holds it";
        EXPECT_NE(dynamic_cast<const cThinkOm8663*>(spawnedBrain(prop)), nullptr);
        EXPECT_EQ(prop->mHit.mpCallback != nullptr, second) << "only the second places its box nodes";
    }
}

TEST_F(Om8663Test, initClearsBits1And13OfTheModelsLightGroupAndSetsBit15LeavingTheRest) {
    // Replaces the model SetUp wrote, before the prop is spawned and loads it.
    writeProp("om8663", 36, 9, 7, 0x80012003);
    uOm8663* prop = standing();
    ASSERT_NE(prop, nullptr);
    // 0x80012003 has bits 0, 1, 13, 16 and 31. Without bits 1 and 13 it is 0x80010001, and bit 15
    // makes it 0x80018001.
    EXPECT_EQ(prop->mLightGroup, 0x80018001u);
}

TEST_F(Om8663Test, theKillingHitsStrengthChoosesThePushAndTheFragmentsFlyAlongIt) {
    const struct {
        u32 mLevel;
        u8 mPower;
    } kCases[] = {{0x2460, 2}, {0x4A14, 1}, {0x1, 0}};  // 0x4B14 without bit 0x100, which does no damage
    // Larger than any expected speed, so the first case passes the comparison. The table has to
    // run from the strongest class to the weakest, as each speed is compared with the one before.
    f32 previous = 1e9f;
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mLevel);
        uOm8663* prop = standing();
        // Taken while the prop stands, so it includes the base body. The break removes that one
        // and adds 36, hence the - 1 + 36 below.
        const u32 worldBodies = bodyNum();
        // 60000 is far above the life of 5000, so one hit kills at whatever level is tested.
        strike(*prop, 60000, c.mLevel);
        frame(3);
        EXPECT_EQ(prop->mBroken, 1);
        EXPECT_EQ(prop->mBreakPower, c.mPower);
        EXPECT_EQ(prop->mBreakDir, uOm::packDir({1.0f, 0.0f, 0.0f}));
        EXPECT_EQ(prop->mpPieceBody[36], nullptr) << "the base body is gone";
        EXPECT_EQ(bodies(*prop), 36u);
        EXPECT_EQ(bodyNum(), worldBodies - 1 + 36);
        EXPECT_FALSE(prop->isPartsDisp(0));
        // Parts 0 to 2 are the intact look and the fragments follow from 3, so the last of 36 is 3
        // + 35 = 38.
        EXPECT_TRUE(prop->isPartsDisp(38));
        ZeVector3 v;
        sHavok::spInstance->getLinearVelocity(v, prop->mpPieceBody[0]);
        EXPECT_GT(v.x, 0.0f);
        EXPECT_LT(v.x, previous) << "a weaker class pushes less";
        previous = v.x;
        prop->kill();
        frame(3);
        EXPECT_EQ(bodyNum(), worldBodies - 1) << "the destructor removes every body";
    }
}

TEST_F(Om8663Test, attacksOfDestructionBit100NeitherDamageNorShowAHitEffect) {
    // The second level is the first with bit 0x100 added, so that bit alone makes the difference.
    // The third case keeps the damaging level and sets the no-effect attribute, which this prop
    // does not heed.
    const struct {
        u32 mLevel;
        u64 mAttribute;
        bool mIsCounted;
    } kCases[] = {{0x1, 0, true}, {0x101, 0, false}, {0x1, uOm::kHitAttrNoEffect, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mLevel << " " << c.mAttribute);
        uOm8663* prop = standing();
        // Gives the hit an effect to show, one of those SetUp wrote; the count below depends on
        // it.
        prop->mDmgHmEfc = uOm::EffectGeneral | uOm::EffectWorldPos | 323;
        strike(*prop, 100, c.mLevel, {1.0f, 0.0f, 0.0f}, c.mAttribute);
        frame(1);
        EXPECT_FLOAT_EQ(prop->mLife, c.mIsCounted ? 4900.0f : 5000.0f);
        const std::vector<std::string> effects = takeEffects(uOm::kEffectLine);
        EXPECT_EQ(effects.size(), c.mIsCounted ? 1u : 0u)
            << "the base's skip of the no-effect bit is not taken";
        prop->kill();
        frame(3);
    }
}

TEST_F(Om8663Test, theCrushStrikesForOneUpdateThirtyFramesAfterTheBreakThenTheRubbleFadesAndEnds) {
    uOm8663* prop = standing();
    prop->requestAction(4, 0);
    frame(1);
    ASSERT_EQ(prop->mBroken, 1);
    EXPECT_EQ(prop->mBreakPower, 0) << "no record: class 0";
    using Play = std::pair<const cResource*, s32>;
    EXPECT_EQ(takeSounds(), (std::vector<Play>{{mpBank, uOm8663::kBreakSound}}));
    EXPECT_EQ(takeEffects(uOm::kEffectLine), (std::vector<std::string>{effectFile(323)}));
    std::vector<u32> entered;
    u32 endFrame = 0;
    // Stops as soon as the prop starts to die, because a few frames later the pointer could no
    // longer be read. If the prop does not end within 200 frames, endFrame stays 0 and fails the
    // bounds below.
    for (u32 f = 1; f <= 200 && !endFrame; ++f) {
        frame(1);
        // Both contact nodes must be entered in the same frame for it to count as a strike.
        if (prop->mHit.getNode(7)->mEntry && prop->mHit.getNode(8)->mEntry)
            entered.push_back(f);
        if (prop->mRno0 == uCharacter::RoutineDie || prop->getState() != cUnit::StateAlive)
            endFrame = f;
    }
    // Fatal on failure, since entered[0] is read next.
    ASSERT_EQ(entered.size(), 1u) << "one update only";
    EXPECT_GE(entered[0], 30u);
    EXPECT_LE(entered[0], 32u);
    EXPECT_TRUE(prop->mObjAdj.mSleep) << "after ten updates";
    EXPECT_GE(endFrame, 136u) << "not before the fade ends";
    EXPECT_LE(endFrame, 142u);
}

TEST_F(Om8663Test, onlineTheBreakGoesOutOnceAndAReceiverUsesTheReceivedDirectionWithoutSending) {
    setOnline(true);
    sItemManager& items = *sItemManager::spInstance;
    uOm8663* prop = standing();
    items.move();
    // Requests are counted from here, so that those of the spawn are not taken for the break's.
    u32 from = items.getRequestNum();
    strike(*prop, 6000, 0x2460, {0.0f, 0.0f, 1.0f});
    frame(4);
    ASSERT_EQ(items.getRequestNum() - from, 1u);
    const u16 dir = uOm::packDir({0.0f, 0.0f, 1.0f});
    EXPECT_EQ(items.getRequest(from).mWords[0], cThinkOm8663::kWordBreak);
    // The third word carries the strength class above the low 16 bits and the packed direction
    // within them: class 2 gives 0x20000 | dir.
    EXPECT_EQ(items.getRequest(from).mWords[2], 2u << 16 | dir);

    const u16 alongX = uOm::packDir({1.0f, 0.0f, 0.0f});
    // The first two words unpack to direction 0x4321 with class 1 and 0xFF; the latter is stored
    // as received. In the third case the receiver's own hit wins, with its direction along x and
    // class 2 from level 0x2460.
    const struct {
        u32 mWord;
        bool mIsHitHeld;  // the receiver's own damage record holds a strong hit along x
        u16 mDir;
        u8 mPower;
    } kCases[] = {{1u << 16 | 0x4321u, false, 0x4321, 1},
                  {0xFF0000u | 0x4321u, false, 0x4321, 0xFF},
                  {1u << 16 | 0x4321u, true, alongX, 2}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.mWord << " " << c.mIsHitHeld);
        // Spawning also drains the sound list, so the break of the sender or of the previous
        // receiver is not counted here.
        uOm8663* other = standing<uOm8664>();
        from = items.getRequestNum();
        cHit::DmgInfo* held = other->mHit.mpDmgInfo;
        // The vector and level below are filled in every case; with Flag 0 they must have no
        // influence.
        held->Flag = c.mIsHitHeld ? 1 : 0;
        held->DmgVec = ZeVector3(1.0f, 0.0f, 0.0f);
        held->AtckDestructionLevel = 0x2460;
        const u32 words[uOm::kDataWordNum] = {cThinkOm8663::kWordBreak, 0, c.mWord, 0, 0};
        other->receiveObjectData(uOm::kSubCodeState, words);
        frame(3);
        EXPECT_EQ(other->mBroken, 1);
        EXPECT_EQ(other->mBreakDir, c.mDir) << "a hit held at that moment takes precedence";
        EXPECT_EQ(other->mBreakPower, c.mPower) << "a byte above 2 pushes as class 0";
        EXPECT_EQ(bodies(*other), 32u);
        EXPECT_EQ(takeSounds(), (std::vector<std::pair<const cResource*, s32>>{{mpBank, 12}}))
            << "from the first prop's bank";
        frame(2);
        EXPECT_EQ(items.getRequestNum(), from) << "the receiver never sends";
    }
}

TEST_F(Om8663Test, aBoxNodeIsTurnedAboutItsJointsYAxisByItsRadiusInDegrees) {
    // The striker merely lends its hit tree to hold the nodes; placeBoxNode needs nothing but the
    // node.
    cHitTree::Node* box = mpStriker->mHit.addNode(cHitTree::Node::TypeDamage, cVelderTree::Node::ShapeObb);
    ASSERT_NE(box, nullptr);
    box->mX0 = 5.0f;
    // Two of the three sizes are negative, to show that the extents come out as absolute values:
    // 2, 3 and 4.
    box->mX1 = -2.0f;
    box->mY1 = 3.0f;
    box->mZ1 = -4.0f;
    box->mRadius = 90.0f;
    uOm8664::placeBoxNode(box);
    const ZeObb& obb = zeCast<ZeGeomOBB>(box->mpGeometry)->mOBB;
    EXPECT_EQ(obb.extent, ZeVector3(2.0f, 3.0f, 4.0f));
    EXPECT_NEAR(obb.matrix.row(0).x, 0.0f, 1e-6f);
    // Takes either sign, so the test fixes the quarter turn but not its sense.
    EXPECT_NEAR(std::fabs(obb.matrix.row(0).z), 1.0f, 1e-6f) << "a quarter turn";
    EXPECT_NEAR(obb.matrix.row(1).y, 1.0f, 1e-6f) << "about Y";
    // The offset of 5 turns with the box: it lies along the box's own first axis, here the joint's
    // z, and not along the joint's x.
    EXPECT_NEAR(length(obb.matrix.translation() - obb.matrix.row(0) * 5.0f), 0.0f, 1e-5f);

    cHitTree::Node* sphere =
        mpStriker->mHit.addNode(cHitTree::Node::TypeDamage, cVelderTree::Node::ShapeSphere);
    ASSERT_NE(sphere, nullptr);
    sphere->mRadius = 90.0f;
    uOm8664::placeBoxNode(sphere);
    EXPECT_EQ(sphere->mRadius, 90.0f) << "other shapes are left alone";
}
