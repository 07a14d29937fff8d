/*
 * Covers the creature as a whole: the values its constructor takes from the class tables, its body
 * tint and joint sounds, its property page and its resource chain. The plain tests build a
 * creature without files and call its methods directly. The fixture tests first write a
 * stand-alone set of small files, then place creatures in the running game and step frames,
 * because loading and the first-frame set-up happen there. The resource set is shared by all
 * creatures of the class, so those tests also check who still holds it as units are removed.
 */
#include "uGh08.h"
#include "GharlRig.h"
#include "ZeProperty.h"
#include "ZePropertyTable.h"
#include "uOmBossDieIce.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// The class's 99 effect ids as the resource chain must ask for them.
std::vector<u32> gh08EffectIds() {
    // The count adds up as 45 + 2 + 4 + 45 + 3 = 99. The order matters too, because writeGh08()
    // leaves out ids from the end of this list.
    std::vector<u32> ids;
    for (u32 id = 0x46; id <= 0x72; ++id)
        ids.push_back(id);
    ids.push_back(0x2000004);
    ids.push_back(0x3000004);
    for (u32 id = 0x400005A; id <= 0x400005D; ++id)
        ids.push_back(id);
    for (u32 id = 0x5000022; id <= 0x500004E; ++id)
        ids.push_back(id);
    ids.push_back(0x400010A);
    ids.push_back(0x700002C);
    ids.push_back(0x8000046);
    return ids;
}

/// The creature's own files in the data folder: a model of `jointNum` joints, all effects but the last
/// `missing`.
class Gh08ResourceTest : public GharlResourceTest {
protected:
    // The files of the common set, the shells and the body piece are written as well, since the
    // creature's request pulls those sets in with its own.
    void writeGh08(u32 jointNum, u32 missing = 0) {
        writeCommon();
        writeModel("model\\gh\\gh08\\gh08", jointNum);
        writeMotion("motion\\gh\\gh08\\gh08");
        writeCollision("collision\\gh\\gh08\\gh08");
        writeSound("GH\\GH_0800\\GH_0800", 64);
        writeModel("model\\sh\\sha8\\sha8", 4);
        writeSound("SH\\SH_A808\\SH_A808", 7);
        writeSound("SH\\SH_A8081\\SH_A8081", 5);
        writeModel("model\\sh\\shaf\\shaf00");
        writeSound("SH\\SH_B108\\SH_B108", 8);
        writeModel("model\\gh\\gh08\\om4024");
        writePieces("tool\\Havok\\LinkCollision\\om4024_%02d", 144);
        // Effects needed by the other sets in the chain. An id without a path is skipped here,
        // while the class's own ids below must have one.
        for (u32 id : {0x2000051u, 0x3000020u, 0x300002Au, 0x500004Eu, 0xB00000Eu, 0xB00000Fu, 0xB000010u,
                       0xB000011u}) {
            if (const char* path = sVelderEffect::getFilePath(id))
                writeFile(path, "esl", lineTrailEffectList());
        }
        const std::vector<u32> ids = gh08EffectIds();
        // Adding to i avoids subtracting from an unsigned size: with missing = 1 the loop stops
        // after 98 files, and a value above 99 writes none rather than wrapping round.
        for (size_t i = 0; i + missing < ids.size(); ++i) {
            const char* path = sVelderEffect::getFilePath(ids[i]);
            ASSERT_NE(path, nullptr) << std::hex << ids[i];
            writeFile(path, "esl", lineTrailEffectList());
        }
    }
};

TEST(Gh08, theConstructionTakesTheRecordTheTablesAndThreeLayers) {
    const auto creature = std::make_unique<uGh08>();
    EXPECT_EQ(creature->mLifeMax, 25000.0f);
    EXPECT_EQ(creature->mEnergyMax, 2500.0f);
    EXPECT_EQ(creature->mCharParam.mWeight, 4500);
    EXPECT_EQ(creature->mCharParam.mTerritory, 100000);
    // The attack list is the class's shared table and not a copy, so a change to it would reach
    // all creatures of the class.
    EXPECT_EQ(creature->mpAtkParamList, uGh08::sAttack);
    EXPECT_EQ(creature->mAtkParamNum, 2u);
    EXPECT_EQ(creature->mpAtkParamList[0].Point, 1600);
    EXPECT_EQ(creature->mpAtkParamList[1].Attribute, 0x2000000000131ull);
    // Index 15 is the last part with a break score, and 16 the first without one.
    EXPECT_EQ(uGh08::sParam.mPartsBreakScore[15], 1000);
    EXPECT_EQ(uGh08::sParam.mPartsBreakScore[16], 0);
    EXPECT_EQ(uGh08::sParam.mPartsLife[0], 0);
    // setFlightMotion() needs all three layers: two for the direction of flight and one for the
    // hover.
    EXPECT_EQ(creature->getBlendNum(), 3u);
    EXPECT_EQ(creature->mScrAdj.mRadius, 900.0f);
    // The pointer has to lead to this creature's own four entries, otherwise several creatures
    // would share one tint.
    EXPECT_EQ(creature->mpGhLightMapScale, creature->mGhLightTint);
    EXPECT_EQ(creature->mGhLightMapScaleNum, 4u);
    EXPECT_EQ(creature->mpResMan, &uGh08::sResMan);
    EXPECT_EQ(creature->mJump.mRno, u32(cJump::PhaseOff));
    EXPECT_EQ(creature->mJump.mGravity, -1.96f);
    EXPECT_NE(creature->mUCharFlag0 & uCharacter::Flag0NoCull, 0u);
    EXPECT_NE(creature->mUCharFlag1 & uCharacter::Flag1AreaOverForceOff, 0u);
    // The same eight values stand twice, so entry i and entry i + 8 start with equal life.
    const s32 lives[uGh08::kWingLifeNum] = {1, 2, 4, 1, 2, 4, 3, 4, 1, 2, 4, 1, 2, 4, 3, 4};
    for (u32 i = 0; i < uGh08::kWingLifeNum; ++i)
        EXPECT_EQ(creature->mWingLife[i], lives[i]) << i;
    EXPECT_EQ(creature->mBlendVec, ZeVector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(uGh08::sClassRecord.getId(), 0x03080000u);
}

TEST(Gh08, withoutALifeMaximumTheBodyTintsAsAtNoLifeAndADyingBodyOnlyFades) {
    const auto creature = std::make_unique<uGh08>();
    creature->setState(cUnit::StateAlive);
    // A maximum of 0 would make the life ratio a division by zero; 500 / 0 has to count as ratio
    // 0.
    creature->mLifeMax = 0.0f;
    creature->mLife = 500.0f;
    creature->update();
    // A reference, so the checks after the second update read the new values.
    const uGharl::GhTint& body = creature->mGhLightTint[1];
    EXPECT_TRUE(creature->isLightMapEntrySet(1));
    EXPECT_EQ(body.mRed, 255.0f);
    EXPECT_EQ(body.mGreen, 0.0f) << "ratio 0: pure red";
    EXPECT_FLOAT_EQ(body.mFactor, 6.0f);

    // With 500 of 1000 life a fresh tint would no longer be pure red. Green staying at 0 therefore
    // shows that the dying bit, set next, stops the tint, while the factor still drops from 6 to
    // 5.
    creature->mLifeMax = 1000.0f;
    creature->mStatus |= 1u << 2;
    creature->update();
    EXPECT_EQ(body.mGreen, 0.0f) << "no new tint once dying";
    EXPECT_FLOAT_EQ(body.mFactor, 5.0f) << "the base fade";
}

TEST(Gh08, theWingTipsSoundNoJointSoundsWhileFlapping) {
    struct Case {
        u32 mJoint;
        bool mSoundsFlapping;
    };
    // Joints 31 and 51 are the end joints of flaps 0 and 5. Neighbours such as 30, 36 and 48 are
    // listed to show that the rule picks single joints and not a range.
    for (const Case& c : {Case{31, false}, Case{35, false}, Case{39, false}, Case{47, false}, Case{49, false},
                          Case{51, false}, Case{30, true}, Case{36, true}, Case{48, true}, Case{0, true}}) {
        const auto creature = std::make_unique<uGh08>();
        // Without the flapping bit all the listed joints may sound, so the difference below comes
        // from the flag alone.
        EXPECT_TRUE(creature->isJointSoundAllowed(c.mJoint)) << c.mJoint;
        creature->mMomentFlag = uGh08::kMomentFlapping;
        EXPECT_EQ(creature->isJointSoundAllowed(c.mJoint), c.mSoundsFlapping) << c.mJoint;
    }
}

TEST(Gh08, thePagesFollowTheirOrder) {
    const auto creature = std::make_unique<uGh08>();
    const std::string names = propertyNamesFrom(*creature, "Gh08");
    // The order is part of the expectation, and the doubled commas mark entries with an empty
    // name.
    EXPECT_EQ(names, "Gh08,Base,mBulletNo,mBulletType,mBulletTgtLen,mIsAdjustDest,mWingRecoverReq,mIsTackle,"
                     "mTacklePos,mBlendVec,mGroundWindOld,mGroundWindPos,mBulletTgtMat,mIsFallDie,,mFly,"
                     "WingFlap,mWingFlap,,Wing life,mWingBreak,mWingLife,,mSlopeAdj,mResMan,,");
}

TEST_F(Gh08ResourceTest, theChainTakesTheFilesAndTheNinetyNineEffects) {
    writeGh08(64);
    // This request is a hold of its own, separate from the one the placed creature takes.
    ASSERT_TRUE(uGh08::requestResources());
    const cResItem* own = uGh08::sResMan.getItem();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->mEffectNum, 99u);
    EXPECT_NE(own->mpModel, nullptr);
    EXPECT_STREQ(own->mpSoundName[0], "GH\\GH_0800\\GH_0800");
    EXPECT_STREQ(own->mpSoundName[3], "GH_COMMON\\GH_COMMON_00\\GH_COMMON_00");
    uGh08* unit = static_cast<uGh08*>(place(new uGh08));
    frame();
    EXPECT_EQ(unit->getState(), cUnit::StateAlive);
    EXPECT_EQ(unit->getJointNum(), 64u);
    // Removing the creature gives back its hold only; the set goes with releaseResources() below,
    // and the common and body sets go along with it.
    remove(unit);
    ASSERT_EQ(uGh08::sResMan.getItem(), own) << "the screen's load still holds the set";
    uGh08::releaseResources();
    EXPECT_EQ(uGh08::sResMan.getItem(), nullptr);
    EXPECT_EQ(uGharl::mResMan.getItem(), nullptr);
    EXPECT_EQ(uOm4024::sResMan.getItem(), nullptr) << "the body's set goes with the creature's";
}

TEST_F(Gh08ResourceTest, aMissingEffectKillsTheCreatureOnItsFirstFrame) {
    // Leaves out the last id, 0x8000046, which the extra effects do not supply either, so one load
    // of the chain must fail.
    writeGh08(64, 1);
    uGh08* unit = static_cast<uGh08*>(place(new uGh08));
    frame();
    // The failure shows only when the unit runs its first frame; placing it still succeeds.
    EXPECT_NE(unit->getState(), cUnit::StateAlive);
    remove(unit);
    // No request was made outside the creature, so removing it has to free even the partly loaded
    // set.
    EXPECT_EQ(uGh08::sResMan.getItem(), nullptr);
}

TEST_F(Gh08ResourceTest, itStartsHiddenUnlessScriptedAndStage205PutsItBackInsideItsBox) {
    writeGh08(64);
    uGh08* hidden = static_cast<uGh08*>(place(new uGh08));
    uGh08* scripted = static_cast<uGh08*>(place(new uGh08));
    // Has to be set before the first frame, because that frame decides whether the creature starts
    // hidden.
    scripted->mUserWork[11] = 1;
    EXPECT_TRUE(hidden->isCockpitChar()) << "the boss gauge follows it";
    EXPECT_FALSE(scripted->isCockpitChar());
    frame();
    EXPECT_FALSE(hidden->getAttr() & cUnit::AttrTrans) << "hidden until its appearance";
    EXPECT_TRUE(scripted->getAttr() & cUnit::AttrTrans);
    EXPECT_TRUE(hidden->mSynchroFlag & uGh08::kSynchroAlive);
    EXPECT_EQ(hidden->getRenderInfo().mMotionBlurDist, 100000);
    // Stage 0x204 is the counter-example: from the same position the creature must be left where
    // it is.
    for (u32 stage : {0x204u, 0x205u}) {
        // The stage sits above the low byte: 0x205 becomes 0x20500.
        aVelderGame::mMissionStageNo = stage << 8;
        scripted->setPos(ZeVector3(0.0f, 1000.0f, 1000.0f));
        frame();
        // The frame's later steps may still nudge it a little.
        const bool isReset = length(scripted->getPos() - ZeVector3(-15000.0f, 24000.0f, -8000.0f)) < 100.0f;
        EXPECT_EQ(isReset, stage == 0x205u) << std::hex << stage;
        if (isReset) {
            // The old position has to jump along, or the difference would look like a speed of
            // about 29000 in one frame.
            EXPECT_LT(length(scripted->mOldPos - scripted->getPos()), 100.0f) << "no speed from the jump";
        }
    }
    // The stage number is static and would otherwise carry over into later tests.
    aVelderGame::mMissionStageNo = 0;
    remove(hidden);
    remove(scripted);
    uGh08::releaseResources();
}

}  // namespace
