#include "uGh09.h"
#include "GharlRig.h"
#include "ZeProperty.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

/// The hit sets need the collision system of the rig.
class Gh09Test : public GharlResourceTest {
protected:
    template <class T = uGh09>
    static std::unique_ptr<T> makeCreature() {
        auto creature = std::make_unique<T>();
        creature->setState(cUnit::StateAlive);
        creature->mGroup = uCharacter::GroupCreature;
        EXPECT_TRUE(creature->mHit.init(creature.get(), 28, true));
        for (u32 i = 0; i < 28; ++i) {
            cHitTree::Node* node = creature->mHit.addNode(cHitTree::Node::TypeDamage, 0);
            EXPECT_NE(node, nullptr);
            node->mEntry = true;
        }
        return creature;
    }
};

}  // namespace

TEST(Gh09, theThreeFormsTakeTheirRecordsAndAttackLists) {
    const auto creature = std::make_unique<uGh09>();
    EXPECT_EQ(creature->mLifeMax, 7500.0f);
    EXPECT_EQ(creature->mEnergyMax, 150.0f);
    const s32 lives[] = {800, 800, 800, 800, 4000, 4000, 0};
    for (u32 part = 0; part < std::size(lives); ++part)
        EXPECT_EQ(creature->getPartsLifeMax(part), lives[part]) << part;
    EXPECT_EQ(creature->mAtkParamNum, 3u);
    EXPECT_EQ(creature->mpAtkParamList[2].DestructionLevel, 2048u);
    EXPECT_EQ(creature->getBlendNum(), 2u);
    EXPECT_EQ(creature->mScrAdj.mRadius, 180.0f);
    EXPECT_EQ(creature->mGhLightMapScaleNum, uGh09::kTintNum);
    EXPECT_EQ(creature->getCollisionMask(), 0x18F400u);
    EXPECT_EQ(creature->getMotionNo(0), 4);
    EXPECT_EQ(creature->getMotionNo(29), 150);
    EXPECT_EQ(uGh09::sFootWave.mHitRadius, 50.0f);
    EXPECT_EQ(uGh09::sRollBody.mMoveTimer, 10000.0f);
    const auto rolling = std::make_unique<uGh89>();
    EXPECT_EQ(rolling->mpResMan, &uGh89::sResMan89);
    EXPECT_EQ(rolling->mLifeMax, 7500.0f);
    const auto player = std::make_unique<uGhA2>();
    EXPECT_EQ(player->mLifeMax, 16500.0f);
    EXPECT_EQ(player->getPartsLifeMax(0), 0);
    EXPECT_EQ(player->mAtkParamNum, 6u);
    EXPECT_EQ(player->mpAtkParamList[4].Point, 50);
    EXPECT_EQ(player->getPartsNum(), 0u);
    EXPECT_EQ(uGh09::sClassRecord.getId(), 0x03090000u);
    EXPECT_EQ(uGh89::sClassRecord.getId(), 0x03890000u);
    EXPECT_EQ(uGhA2::sClassRecord.getId(), 0x03A20000u);
}

TEST(Gh09, thePageFollowsItsOrder) {
    const auto creature = std::make_unique<uGh09>();
    ZePropertyList list;
    creature->registerProperties(list);
    std::string names;
    bool isOwn = false;
    for (u32 i = 0; i < list.count(); ++i) {
        const std::string name = list.at(i)->getName();
        isOwn = isOwn || name == "uGh09";
        if (isOwn)
            names += name + ",";
    }
    EXPECT_EQ(names, "uGh09,mGh09Status,mFTimerGh09,mAppearRno,mIsAppearRolling,mDmgDir,mTgtPoint,mSlopeAdj,"
                     "mResMan,,");
}

TEST(Gh09, rollingTakesNoDamageAndHalfTheShrinkButTheLoopingRollTakesBoth) {
    const struct {
        u8 mAction;
        bool mIsAppearRolling;
        s32 mDamage;
        s16 mShrink;
    } cases[] = {{7, false, 0, 50},     {9, false, 0, 50},     {16, true, 0, 50},    {17, true, 0, 50},
                 {16, false, 100, 101}, {20, false, 100, 101}, {22, true, 100, 101}, {6, false, 100, 101}};
    for (const auto& c : cases) {
        const auto creature = std::make_unique<uGh09>();
        creature->mActNo = u16(c.mAction << 8 | 1);
        creature->mIsAppearRolling = c.mIsAppearRolling;
        const cHitParam record;
        EXPECT_EQ(creature->filterDamageByNode(100, 3, record), c.mDamage) << int(c.mAction);
        EXPECT_EQ(creature->filterShrink(101, 3, record), c.mShrink) << int(c.mAction);
        EXPECT_EQ(creature->isRollTurn(), c.mAction == 20 || c.mAction == 22) << int(c.mAction);
    }
}

TEST_F(Gh09Test, breakingPartTwoHidesItsBitsAndItsNodeButThePlayerKeepsItsParts) {
    auto creature = makeCreature();
    creature->mIsPartsBreakReq[2] = true;
    creature->mIsPartsBreakReq[5] = true;
    creature->breakParts();
    EXPECT_FALSE(creature->mIsPartsBreakReq[2] || creature->mIsPartsBreakReq[5]);
    EXPECT_FALSE(creature->isPartsDisp(8));
    EXPECT_FALSE(creature->isPartsDisp(38));
    EXPECT_TRUE(creature->isPartsDisp(7));
    EXPECT_FALSE(creature->mHit.getNode(23)->mEntry);
    EXPECT_TRUE(creature->mHit.getNode(22)->mEntry);
    auto player = makeCreature();
    player->mControlStatus = uCharacter::ControlPlayer;
    player->mIsPartsBreakReq[2] = true;
    player->breakParts();
    EXPECT_TRUE(player->mIsPartsBreakReq[2]);
    EXPECT_TRUE(player->mHit.getNode(23)->mEntry);
}

TEST_F(Gh09Test, onlyTheFourPartNodesWearTheirParts) {
    auto creature = makeCreature();
    for (u32 node : {0u, 20u, 21u, 24u, 25u, 27u})
        EXPECT_TRUE(creature->damagePartHook(node, 100, 0, 0)) << node;
    EXPECT_EQ(creature->getPartsLife(0), 700);
    EXPECT_EQ(creature->getPartsLife(3), 700);
    EXPECT_EQ(creature->getPartsLife(1), 800);
    EXPECT_EQ(creature->getPartsLife(4), 4000);
}
