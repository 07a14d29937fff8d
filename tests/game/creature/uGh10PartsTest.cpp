/*
 * Checks the breakable parts, the core behind them, the feet and the reaction to hits. Damage to a
 * part runs in two stages: limitPartDamage cuts the body's loss to what the part has left, then
 * damagePartHook takes that amount from the part. Broken parts are handled by breakParts, and
 * update then moves the core from closed to open to destroyed as the outer and the core parts run
 * out. Tests that need no loaded data use a bare uGh10; the others use the fixture with writeGh10.
 */
#include "GameShared.h"
#include "Gh10Rig.h"
#include "cHitUniqueID.h"
#include "uGh10.h"
#include "uOm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// Part `part` broken through the character's damage, its request raised as the controller raises it,
/// then the creature's break pass.
void gh10PartsBreakPart(uGh10& unit, u32 part) {
    // The order matters: the damage empties the part, the request is raised from the part's state,
    // and only then does breakParts act on it. Damage is passed as a negative amount, here large
    // enough to empty any part used.
    unit.mMomentFlag = 0;
    unit.damagePart(part, -100000);
    unit.mIsPartsBreakReq[part] = unit.isPartsBreak(part);
    unit.breakParts();
}

/// The model-10 creature with its common sounds recorded by kind.
class RecordingGh10 : public uGh10 {
public:
    // Keeps the kinds in the order of the calls, so a test can check the sequence of sounds as
    // well as which ones were played.
    void playCommonSe(u32 kind, const ZeVector3& /*position*/) override { mKinds.push_back(kind); }
    std::vector<u32> mKinds;
};

}  // namespace

TEST(Gh10Parts, theHookMapsNodesToPartsAndTheBodyLosesAtMostWhatThePartHad) {
    // The outer nodes run upwards with their parts, 48 to part 0 and 55 to part 7, while the core
    // nodes run backwards, 56 to part 11 and 59 to part 8. Nodes 60 and 61 have no part, yet the
    // hook still answers true for them.
    const struct {
        u32 mNode;
        s32 mPart;  // -1: none
        bool mIsKept;
    } cases[] = {{48, 0, true}, {55, 7, true},  {56, 11, true}, {57, 10, true},  {58, 9, true},
                 {59, 8, true}, {60, -1, true}, {61, -1, true}, {40, -1, false}, {62, -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mNode);
        auto unit = std::make_unique<uGh10>();
        if (c.mPart >= 0)
            unit->setPartsLife(u32(c.mPart), 300);
        // A hit of 500 on a part with 300 left costs the body 300; a node without a part passes
        // the full 500.
        const s32 body = unit->limitPartDamage(c.mNode, 500);
        EXPECT_EQ(body, c.mPart >= 0 ? 300 : 500);
        EXPECT_EQ(unit->damagePartHook(c.mNode, body, 0, 0), c.mIsKept);
        if (c.mPart >= 0) {
            EXPECT_EQ(unit->getPartsLife(u32(c.mPart)), 0);
            EXPECT_TRUE(unit->isPartsBreak(u32(c.mPart)));
        }
    }
    auto unit = std::make_unique<uGh10>();
    EXPECT_EQ(unit->limitPartDamage(51, 200), 200) << "a part with life to spare takes it all";
    EXPECT_TRUE(unit->damagePartHook(51, 200, 0, 0));
    // An unloaded creature's part starts at 1600, so 200 leaves 1400.
    EXPECT_EQ(unit->getPartsLife(3), 1400);
}

TEST_F(Gh10Test, theCoreOpensAfterTheEighthOuterPartAndShowsItsNodesOnlyWhenFullyOpen) {
    writeGh10();
    auto unit = creature();
    uOm::clearSpawnLog();
    for (u32 part = 0; part < 7; ++part)
        gh10PartsBreakPart(*unit, part);
    // Parts 0 to 7 are the outer ones; seven breaks leave one intact and log one spawn each.
    EXPECT_EQ(unit->countIntactOuterParts(), 1u);
    EXPECT_EQ(uOm::getSpawnLogNum(), 7u);
    EXPECT_EQ(uOm::getSpawnCall(0).mAmount, 650u);
    EXPECT_EQ(uOm::getSpawnCall(0).mCount, 4u);
    EXPECT_FALSE(unit->mHit.getNode(48)->mEntry);
    gh10PartsBreakPart(*unit, 7);
    EXPECT_EQ(unit->countIntactOuterParts(), 0u);
    // The last part's break is still running its delay here, yet the part already counts as
    // broken.
    EXPECT_TRUE(unit->mDmgPartsBreakControl[7].mIsMove);
    unit->update();
    EXPECT_EQ(unit->mCoreStatus, 1u) << "the status changes on the next update";
    EXPECT_EQ(unit->countIntactOuterParts(), 0u);
    u32 switchedAt = 0;
    u32 openAt = 0;
    // Starts at 2 because the update above was the first. Node 59 is compared before each update,
    // so every opening level short of 6 is seen with the node still off.
    for (u32 frame = 2; frame <= 20; ++frame) {
        EXPECT_EQ(unit->mHit.getNode(59)->mEntry, unit->mCoreOpenLevel == 6) << frame;
        unit->update();
        if (!switchedAt && !unit->mDmgPartsBreakControl[7].mIsMove)
            switchedAt = frame;
        if (!openAt && unit->mCoreOpenLevel == 6)
            openAt = frame;
    }
    EXPECT_EQ(switchedAt, 13u) << "a delay of 12 switches on the 13th update";
    // When the delay ends the broken display group 21 takes over from the intact group 13.
    EXPECT_TRUE(unit->isPartsDisp(21));
    EXPECT_FALSE(unit->isPartsDisp(13));
    // Six opening steps at 2 frames each take 12 frames after the first update, which gives 13.
    EXPECT_EQ(openAt, 13u) << "one opening step every 2 frames";
    for (u32 n = 56; n <= 59; ++n)
        EXPECT_TRUE(unit->mHit.getNode(n)->mEntry) << n;
    // Parts 8 to 11 are the core's own; breaking all four takes the status to 2 on the next update
    // and brings in nodes 60 and 61.
    for (u32 part = 8; part < 12; ++part)
        gh10PartsBreakPart(*unit, part);
    unit->update();
    EXPECT_EQ(unit->mCoreStatus, 2u);
    EXPECT_TRUE(unit->mHit.getNode(60)->mEntry);
    EXPECT_TRUE(unit->mHit.getNode(61)->mEntry);
    EXPECT_FALSE(unit->isPartsDisp(9));
    EXPECT_TRUE(unit->isPartsDisp(41));
    EXPECT_NE(unit->mSynchroFlag & uGh10::kSynchroCoreDestroyed, 0u);
    EXPECT_EQ(unit->countIntactOuterParts(), 0u);
    // The tint of the two material entries follows the remaining life, so it is checked at full
    // life and at a quarter.
    for (f32 ratio : {1.0f, 0.25f}) {
        unit->mLife = unit->mLifeMax * ratio;
        unit->update();
        const ZeVector3 expected = uGharl::calcTintScale(ratio);
        for (u32 entry : {14u, 15u})
            EXPECT_LT(length(unit->getMaterialLightMapScale(entry) - expected), 1e-4f)
                << entry << " " << ratio;
    }
}

TEST_F(Gh10Test, aHitOf500OnAPartWith300LeftBreaksItAndTakes300FromTheBody) {
    writeGh10();
    auto unit = creature();
    auto other = creature();
    // Switching set 1 on gives node 40 of the second creature the attack record that the loop
    // below edits.
    other->setAttackSet(true, true, 1);
    // Part nodes are core nodes and take 130 %: 650, limited to the 300 part 3 has left; part 11 and the
    // final core have more.
    const struct {
        // The lives run on from row to row on one unit: 29500 - 650 = 28850, and 28850 - 650 =
        // 28200.
        u32 mNode;
        f32 mLife;
    } cases[] = {{51, 29500.0f}, {56, 28850.0f}, {60, 28200.0f}};
    unit->setPartsLife(3, 300);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mNode);
        cHitTree::Node* attack = other->mHit.getNode(40);
        cHitTree::Node* damage = unit->mHit.getNode(c.mNode);
        ASSERT_NE(damage->getDmgParam(), nullptr);
        cAtckParam& record = *attack->getAtckParam();
        record.mParam.Point = 500;
        record.mStart = other->getPos();
        // A new id, together with the cleared count and flag, makes each hit stand alone, so
        // nothing recorded in the previous pass bears on this one.
        attack->mUniqueID = cHitUniqueID::newId();
        damage->getDmgParam()->mNum = 0;
        unit->mHit.mpDmgInfo->Flag = false;
        unit->mMomentFlag = 0;
        ASSERT_TRUE(cHit::applyDamage(attack, damage, &record, unit->getPos()));
        unit->receiveHit(damage, attack, other.get());
        EXPECT_EQ(unit->mLife, c.mLife);
    }
    EXPECT_TRUE(unit->isPartsBreak(3));
}

// Damage on this stage stops at 1 life however often it is repeated, so no part ever breaks, all 8
// outer parts stay intact and the core stays closed.
TEST_F(Gh10Test, onStage223NoPartBreaks) {
    writeGh10();
    auto unit = creature(uGh10::kStage223);
    for (u32 frame = 0; frame < 3; ++frame) {
        unit->update();
        unit->damagePart(0, -100000);
        EXPECT_EQ(unit->getPartsLife(0), 1) << frame;
    }
    unit->update();
    EXPECT_EQ(unit->mCoreStatus, 0u);
    EXPECT_EQ(unit->countIntactOuterParts(), 8u);
}

TEST(Gh10Feet, aFootLandsOnceRisesBeforeLandingAgainAndNotWithinEightFrames) {
    auto unit = std::make_unique<uGh10>();
    // The height and the plane are shared by all foot controls, so the test sets both itself: the
    // floor is y = 0 with its normal up.
    uGh10::FootEffectControl::mCheckHeight = 0.0f;
    uGh10::FootEffectControl::mCheckPlane = ZeVector4(0.0f, 1.0f, 0.0f, 0.0f);
    // Without the joint the foot point is the offset itself.
    uGh10::FootEffectControl foot;
    foot.mJntNo = 200;
    foot.mIsMove = true;
    const auto at = [&](f32 x, f32 y) {
        foot.mOfs = ZeVector3(x, y, 0.0f);
        foot.update(*unit);
        return foot.mIsGround;
    };
    EXPECT_FALSE(at(0.0f, 500.0f));
    // Going from 500 to -5 in one update is a jump far over the limit of 20, so being below the
    // floor is not enough. The next update moves only 1 and lands.
    EXPECT_FALSE(at(0.0f, -5.0f)) << "a move of 505 is no landing";
    EXPECT_TRUE(at(0.0f, -6.0f));
    EXPECT_EQ(foot.mSetOffTimer, 8.0f);
    EXPECT_TRUE(at(5.0f, -6.0f)) << "staying down lands once";
    EXPECT_FALSE(at(5.0f, 5.0f)) << "above the floor it lifts off";
    EXPECT_FALSE(at(5.0f, -1.0f)) << "not within 8 frames of the last landing";
    // The landing set the timer to 8. The seven updates after it, these four included, cannot
    // land; the eighth can.
    for (u32 i = 0; i < 4; ++i)
        EXPECT_FALSE(at(5.0f, -1.0f));
    EXPECT_TRUE(at(5.0f, -1.0f));
    EXPECT_FALSE(at(5.0f, 30.0f));
    // From (5, 30) to (30, -3) the foot moves about 41 units, over the limit.
    EXPECT_FALSE(at(30.0f, -3.0f)) << "a foot moving 20 or more does not land";
    foot.mIsMove = false;
    foot.mOfs = ZeVector3(999.0f, 999.0f, 0.0f);
    foot.update(*unit);
    EXPECT_EQ(foot.mOldPos, ZeVector3(30.0f, -3.0f, 0.0f)) << "an idle control keeps its point";
}

TEST(Gh10Feet, theFootstepTablesByRowAndTheHeavyStep) {
    // Each heavy step is the normal one of the same row plus 5. Row 10 lies past the table and
    // gives 185, the same sound as heavy row 0.
    const s32 normal[] = {180, 181, 182, 182, 182, 183, 183, 183, 184, 184};
    const s32 heavy[] = {185, 186, 187, 187, 187, 188, 188, 188, 189, 189};
    for (u32 row = 0; row < 10; ++row) {
        EXPECT_EQ(uGh10::FootEffectControl::getFootstepSe(row, false), normal[row]) << row;
        EXPECT_EQ(uGh10::FootEffectControl::getFootstepSe(row, true), heavy[row]) << row;
    }
    EXPECT_EQ(uGh10::FootEffectControl::getFootstepSe(10, true), 185) << "no read past the table";
}

TEST_F(Gh10Test, aRefusedAttackGlancesOffByItsDestructionLevelAndAPartNodeShowsTheWound) {
    writeGh10();
    writeEffects({42, 50});
    struct Case {
        const char* mName;
        u32 mNode;
        // A level is accepted when it shares a bit with the mask: 0x10 does, 0x1 does not. Bit 16
        // lies outside the mask, so 0x10001 is still refused, but it changes the glancing effect
        // from 42 to 50. The same bit in the attribute has no such influence.
        u32 mLevel;  // the attack's destruction level; the creature's mask is 0x3676
        u64 mAttribute;
        u32 mEffect;  // 0: the creature's wound effect
        std::vector<u32> mKinds;
    };
    const Case cases[] = {
        {"refused with the spark bit", 48, 0x10001, 0, 50, {}},
        {"refused without it, bit 16 only in the attribute", 48, 0x1, 0x10000, 42, {}},
        {"accepted on a node outside the parts", 5, 0x10, 0, 42, {1}},
        {"accepted on a part node", 48, 0x10, 0, 0, {4, 2}},
        {"accepted on a final core node", 60, 0x10, 0x10000, 0, {4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        aVelderGame::mMissionStageNo = kOtherStage << 8;
        // The unit is built step by step because it has to be the recording class.
        auto unit = std::make_unique<RecordingGh10>();
        unit->setState(cUnit::StateAlive);
        unit->mGroup = uCharacter::GroupCreature;
        ASSERT_TRUE(unit->bindResources());
        unit->initRoutine();
        unit->updateTransform();
        // Both effect lines are emptied so that nothing made during setup is counted with the hit.
        takeEffects();
        takeEffects(kEffectLine);
        cHitTree::Node* node = unit->mHit.getNode(c.mNode);
        cHitTree::Node* attack = unit->mHit.getNode(40);
        ASSERT_NE(node->getDmgParam(), nullptr);
        ASSERT_NE(attack->getAtckParam(), nullptr);
        // The node is tied to joint 0 with a known radius, and updateShape must follow for its
        // shape to take these values.
        node->mJnt0 = 0;
        node->mRadius = 20.0f;
        node->updateShape();
        const ZeVector3 from = unit->getPos() + ZeVector3(0.0f, 0.0f, 100.0f);
        node->getDmgParam()->mPos = from;
        node->getDmgParam()->mVec = ZeVector3(0.0f, 0.0f, 1.0f);
        // The damage record has to point at the attacking node; the level and attribute set next
        // are on that node's own attack record.
        node->getDmgParam()->mpAtckNode = attack;
        attack->getAtckParam()->mParam.DestructionLevel = c.mLevel;
        attack->getAtckParam()->mParam.Attribute = c.mAttribute;
        attack->getAtckParam()->mPos = from;
        attack->getAtckParam()->mVec = ZeVector3(0.0f, 0.0f, 1.0f);
        unit->mHit.mpDmgInfo->DmgPos = from;
        unit->mHit.mpDmgInfo->DmgVec = ZeVector3(0.0f, 0.0f, 1.0f);
        unit->onHit(node);
        // A call without a node must add no effect and no sound to those of the real hit.
        unit->onHit(nullptr);
        // The effect may be on either line, so both are gathered before checking that the hit made
        // exactly one.
        std::vector<std::string> effects = takeEffects();
        for (const std::string& file : takeEffects(kEffectLine))
            effects.push_back(file);
        ASSERT_EQ(effects.size(), 1u);
        if (c.mEffect != 0)
            EXPECT_EQ(effects[0], effectFile(c.mEffect));
        else
            EXPECT_TRUE(effects[0] != effectFile(42) && effects[0] != effectFile(50)) << effects[0];
        EXPECT_EQ(unit->mKinds, c.mKinds);
    }
}
