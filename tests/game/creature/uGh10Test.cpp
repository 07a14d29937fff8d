/*
 * Pins the data and behaviour of the uGh10 creature by exact values. The first two cases build a
 * bare object and read what its constructor, static records and property lists hold, so they need
 * no files. The Gh10Test cases call writeGh10() before creature(), then put the creature into a
 * mode and action with request(), advance it with runMode() and use endMotion() to get past a
 * motion without playing its frames. Stage, difficulty and system flags live outside the creature,
 * so they are set before the step that reads them.
 */
#include "uGh10.h"
#include "Gh10Rig.h"
#include "ZeProperty.h"
#include "uOmBossDieIce.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(Gh10, theRecordsTheParameterBlockAndTheAttackTable) {
    EXPECT_EQ(ZeClassInfo::findById(0x03100000), &uGh10::sClassRecord);
    EXPECT_EQ(uGh10::sClassRecord.getParent(), &uGharl::sClassRecord);
    // The lookup by name has to return the very same record, so a second class registered under
    // either name would show up here as a different pointer.
    for (const ZeClassInfo* nested :
         {static_cast<const ZeClassInfo*>(&uGh10::DmgPartsBreakControl::sClassRecord),
          static_cast<const ZeClassInfo*>(&uGh10::FootEffectControl::sClassRecord)}) {
        EXPECT_EQ(nested->getParent(), &ZeClassInfo::top());
        EXPECT_EQ(ZeClassInfo::findByName(nested->getName()), nested);
    }
    EXPECT_STREQ(uGh10::DmgPartsBreakControl::sClassRecord.getName(), "uGh10::DmgPartsBreakControl");
    const auto unit = std::make_unique<uGh10>();
    EXPECT_EQ(unit->mLifeMax, 29800.0f);
    EXPECT_EQ(unit->mEnergyMax, 5000.0f);
    // Indices 0 to 11 hold a life each, and index 12, one past them, must read 0. The break scores
    // below follow the same rule: [11] is 2000 and [12] is 0.
    const s32 lives[] = {2200, 2000, 1800, 1600, 2200, 2000, 1800, 1600, 1400, 1400, 1400, 1400, 0};
    for (u32 i = 0; i < 13; ++i)
        EXPECT_EQ(unit->getPartsLifeMax(i), lives[i]) << i;
    EXPECT_EQ(uGh10::sParam.mDetectionRange, -1);
    EXPECT_EQ(uGh10::sParam.mCoreRatio[2], 130);
    EXPECT_EQ(uGh10::sParam.mDefeatScore, 7000);
    EXPECT_EQ(uGh10::sParam.mPartsBreakScore[11], 2000);
    EXPECT_EQ(uGh10::sParam.mPartsBreakScore[12], 0);
    EXPECT_EQ(unit->getBlendNum(), 2u);
    EXPECT_EQ(unit->mGhLightMapScaleNum, 16u);
    EXPECT_EQ(unit->mScrAdj.mRadius, 800.0f);
    EXPECT_EQ(unit->mScrAdjS223.mRadius, 600.0f);
    EXPECT_EQ(unit->mScrAdjS223.OfsY, 200.0f);
    EXPECT_EQ(unit->mScrAdjSp[0].OfsZ, 1000.0f);
    EXPECT_EQ(unit->mScrAdjSp[7].OfsZ, -800.0f);
    EXPECT_EQ(unit->mAngerIcicleInterval, 7.0f);
    ASSERT_EQ(unit->mpAtkParamList, uGh10::sAttack);
    ASSERT_EQ(unit->mAtkParamNum, 11u);
    // ShrinkPoint is 10000 in all rows, so it is compared in the loop and has no column. The
    // attribute column must be 64 bits wide: cut to 32 bits, the last row's 0x2000010000020 would
    // become 0x10000020 and look like the rows above it.
    const struct {
        s32 mPoint;
        s16 mBack;
        s16 mMuteki;
        u64 mAttribute;
        u32 mDestruction;
    } rows[] = {{800, 5, 60, 0x20, 0x10},
                {900, 5, 60, 0x10000020, 0x80000010},
                {800, 5, 60, 0x10000020, 0x80000010},
                {150, 0, 60, 0x10000020, 0x80000010},
                {600, 5, 60, 0x10000020, 0x80000010},
                {3000, 10, 0, 0x10000020, 0x10},
                {3500, 10, 0, 0x10000020, 0x80000010},
                {2000, 0, 0, 0x10000020, 0x10},
                {2500, 0, 0, 0x10000020, 0x80000010},
                {1500, 5, 60, 0x10000020, 0x80000010},
                {1500, 0, 0, 0x2000010000020ull, 0x1}};
    for (u32 i = 0; i < 11; ++i) {
        const cHitParamRecord& r = uGh10::sAttack[i];
        EXPECT_EQ(r.Point, rows[i].mPoint) << i;
        EXPECT_EQ(r.ShrinkPoint, 10000) << i;
        EXPECT_EQ(r.HitBackTimer, rows[i].mBack) << i;
        EXPECT_EQ(r.MutekiTimer, rows[i].mMuteki) << i;
        EXPECT_EQ(r.Attribute, rows[i].mAttribute) << i;
        EXPECT_EQ(r.DestructionLevel, rows[i].mDestruction) << i;
    }
    EXPECT_FLOAT_EQ(unit->getDieFadeValueCarbon(), 5.6f);
    EXPECT_TRUE(unit->countsBossDefeat());
    EXPECT_FALSE(unit->acceptsHitBack());
    EXPECT_EQ(unit->getDownEffectRange(), 200.0f);
    // Tests both edges of an inclusive range: 47 and 62 lie just outside, 48 and 61 are the first
    // and last core nodes.
    for (u32 node : {47u, 48u, 61u, 62u})
        EXPECT_EQ(unit->isCoreHit(node), node >= 48 && node <= 61) << node;
}

TEST(Gh10, thePagesAndTheSequenceNames) {
    const auto unit = std::make_unique<uGh10>();
    ZePropertyList list;
    unit->registerProperties(list);
    std::string names;
    bool isOwn = false;
    // The inherited properties come first in the list. isOwn latches at the page named "Gh10" and
    // stays set, so the string holds that page and all that follows it. A page start is written
    // with its flags, as in "Common(2)", and an entry with an empty name leaves a bare comma. That
    // is why ",," stands after the last field of each inner page and once more at the end for the
    // outer one.
    for (u32 i = 0; i < list.count(); ++i) {
        const ZeProperty* p = list.at(i);
        isOwn = isOwn || std::string(p->getName()) == "Gh10";
        if (isOwn && p->getType() == ZeProperty::TypePageBegin)
            names += std::string(p->getName()) + "(" + std::to_string(p->getFlags()) + "),";
        else if (isOwn)
            names += std::string(p->getName()) + ",";
    }
    EXPECT_EQ(names, "Gh10(6),Common(2),mIsS223,mIsAngerIcicle,mAngerIcicleInterval,mAngerIcicleWaitTimer,"
                     "mAngerIcicleIndex,mAliveTimer,mRootTarget,mCoreStatus,mBreathTgtPos,mBreathTblNum,"
                     "mBreathMoveSpd,mBreathMoveLenNow,mBreathMoveLenNext,mBreathMoveNo,mCoreOpenLevel,"
                     "mCoreOpenTimer,mSeqWorkOld,mWalkBackOldPos,,Dmg Parts(2),mDmgPartsBreakControl,,"
                     "Foot Effect(2),mFootEffectControl,,SCR ADJ PARAM(2),mScrAdjActive,mScrAdjInit,"
                     "mScrAdjS223,mScrAdjSp,mScrOldPos,mClimbWallAdjustPos,mClimbWallPos,"
                     "mClimbWallAdjustDir,mClimbWallDir,mAtckUniqueIdResetTimer,,mResMan,,");
    // Each control registers a page of its own, headed by the class name without the "uGh10::"
    // prefix that its class record carries. The cast to ZeObject* is needed because the two array
    // elements are of different types.
    for (ZeObject* control : {static_cast<ZeObject*>(&unit->mDmgPartsBreakControl[0]),
                              static_cast<ZeObject*>(&unit->mFootEffectControl[0])}) {
        ZePropertyList own;
        control->registerProperties(own);
        std::string fields;
        for (u32 i = 0; i < own.count(); ++i)
            fields += std::string(own.at(i)->getName()) + ",";
        EXPECT_TRUE(fields == "DmgPartsBreakControl,mIsMove,mEfcType,mWaitTimer,mOffPartsNo,mOnPartsNo,"
                              "mSynchroFlag,," ||
                    fields == "FootEffectControl,mCheckPlane,mCheckHeight,mIsMove,mOldPos,mOfs,mJntNo,"
                              "mSeIndex,mSetOffTimer,mIsGround,,")
            << fields;
    }
    uCharacter::MotSeqName sequence[uCharacter::kMotSeqNameNum] = {};
    uCharacter::MotSeqName event[uCharacter::kMotSeqNameNum] = {};
    unit->getMotSeqNames(sequence, event);
    EXPECT_STREQ(sequence[0].mpName, "ACTION");
    EXPECT_STREQ(sequence[2].mpName, "ATCK_SP");
    EXPECT_STREQ(sequence[3].mpName, "FREE3");
    EXPECT_STREQ(event[4].mpName, "EFC_FREE0");
    EXPECT_STREQ(event[15].mpName, "EFC_FREE7");
}

// Each stage gets a freshly built creature, because these values are settled during set-up.
// kOtherStage comes last, after heights of 51 and 71, and so also shows that the shared height
// goes back to 0.
TEST_F(Gh10Test, theStageAndTheDifficultyDecideTheSetUp) {
    writeGh10();
    const struct {
        u32 mStage;
        bool mIsNode7;
        bool mIsSleeping;
        f32 mHeight;
    } cases[] = {{uGh10::kStage223, false, true, 51.0f},
                 {uGh10::kStage224, true, false, 71.0f},
                 {kOtherStage, false, false, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mStage);
        auto unit = creature(c.mStage);
        EXPECT_EQ(unit->mObjAdj.getNode(7)->mEntry, c.mIsNode7);
        // Of the two bits under the mask, 0x800 is set in both states. 0x1000 is set just when
        // node 7 is switched off.
        EXPECT_EQ(unit->mObjAdj.getNode(7)->mAttr & 0x1800, c.mIsNode7 ? 0x800u : 0x1800u);
        EXPECT_EQ(unit->mScrAdj.mSleep, c.mIsSleeping);
        EXPECT_EQ(unit->mIsS223, c.mStage == uGh10::kStage223);
        // Height and plane are static members shared by all foot controls, so the latest creature
        // to be set up decides them. The plane's w is the negated height, 51 giving -51. For
        // height 0 the expected -0.0f still compares equal to 0.0f.
        EXPECT_EQ(uGh10::FootEffectControl::mCheckHeight, c.mHeight);
        EXPECT_EQ(uGh10::FootEffectControl::mCheckPlane.w, -c.mHeight);
        EXPECT_TRUE(unit->mHit.getNode(48)->mEntry);
        EXPECT_FALSE(unit->mHit.getNode(56)->mEntry);
        EXPECT_FALSE(unit->mHit.getNode(60)->mEntry);
        EXPECT_EQ(unit->mHit.getNode(42)->mRadius, 675.0f);
        EXPECT_EQ(unit->mHit.getNode(44)->mX1, -261.0f);
        if (c.mStage == uGh10::kStage223) {
            ASSERT_NE(unit->mHit.getNode(67)->getAtckParam(), nullptr);
            EXPECT_EQ(unit->mHit.getNode(67)->getAtckParam()->mParam.Point, 1500) << "contact record 10";
        }
        EXPECT_EQ(unit->getJoint(61)->mAttr, 1u);
        EXPECT_EQ(unit->getJoint(84)->mAttr, 1u);
        // The mask covers bits 1 to 13 and bit 23. All of them must be set, while other bits in
        // the word are ignored.
        EXPECT_EQ(unit->mSynchroFlag & 0x803FFE, 0x803FFEu);
        EXPECT_FALSE(unit->isPartsDisp(18));
        EXPECT_FALSE(unit->isPartsDisp(41));
        EXPECT_EQ(unit->mFootEffectControl[10].mJntNo, 47u);
        EXPECT_EQ(unit->mFootEffectControl[19].mOfs.x, -655.0f);
        EXPECT_EQ(unit->mFootEffectControl[19].mSeIndex, 9u);
        // The answer is read before each of eleven updates and must be false after 0 to 10 of
        // them. After the eleventh it turns true, and then on stage 224 alone.
        for (u32 frame = 0; frame < 11; ++frame) {
            EXPECT_FALSE(unit->isCockpitChar()) << frame;
            unit->update();
        }
        EXPECT_EQ(unit->isCockpitChar(), c.mStage == uGh10::kStage224);
    }
    // Difficulty 7 stands for a value outside 0 to 3 and must fall to the fifth wait, 120.
    // Difficulty 0 also lowers the life of part 0 to four fifths, 2200 * 0.8 = 1760. The value is
    // written before creature() because set-up reads it.
    for (u8 difficulty : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(int(difficulty));
        mpMain->game().mSingleWork.mDifficulty = difficulty;
        auto unit = creature();
        const f32 waits[] = {150.0f, 120.0f, 100.0f, 80.0f, 120.0f};
        EXPECT_EQ(unit->mAngerIcicleWaitTimer, waits[difficulty < 4 ? difficulty : 4]);
        EXPECT_EQ(unit->getPartsLife(0), difficulty == 0 ? 1760 : 2200);
    }
    mpMain->game().mSingleWork.mDifficulty = 0;
}

// The inner block bounds the creature's life. Leaving it runs the destructor, and the checks after
// it compare the body count and the three resource managers with the state before.
TEST_F(Gh10Test, theChapterPauseAndTheExtraBodiesAndTheSetsComeBackOnDestruction) {
    writeGh10();
    const u32 bodies = bodyNum();
    {
        auto unit = creature();
        EXPECT_EQ(bodyNum(), bodies + 2) << "two bodies follow the creature";
        ASSERT_NE(uGh10::sResMan.getItem(), nullptr);
        // Both conditions are needed for the pause. The second row drops the system bit and the
        // third changes the chapter, and either one alone must leave the creature running.
        const struct {
            u32 mChapter;
            u32 mSystem;
            bool mIsPaused;
        } cases[] = {{6, 1u << 27, true}, {6, 0, false}, {5, 1u << 27, false}};
        for (const auto& c : cases) {
            // The chapter sits from bit 20 up and the stage from bit 8 up, so chapter 6
            // contributes 0x600000.
            aVelderGame::mMissionStageNo = (c.mChapter << 20) | (kOtherStage << 8);
            mpMain->mSystemFlag = c.mSystem;
            EXPECT_EQ(unit->isPaused(), c.mIsPaused) << c.mChapter << " " << c.mSystem;
        }
        mpMain->mSystemFlag = 0;
    }
    EXPECT_EQ(bodyNum(), bodies);
    EXPECT_EQ(uGh10::sResMan.getItem(), nullptr);
    EXPECT_EQ(uGharl::mResMan.getItem(), nullptr);
    EXPECT_EQ(uOm4020::sResMan.getItem(), nullptr);
}

// The roar is action 0 of the die mode. Once its motion ends, the next run moves on to action 14
// at step 0. The corpse is then made by calling onDieBody() directly, so the dissolve itself does
// not have to play out.
TEST_F(Gh10Test, theDeathRoarLeadsToTheDissolveAndTheCorpseTakesTheHit) {
    writeGh10();
    auto unit = creature();
    request(*unit, uCharacter::ModeDie, 0);
    runMode(*unit);
    EXPECT_TRUE(unit->mStatus & uGharl::kStatusBusy);
    EXPECT_EQ(unit->getMotion(0).mMotionNo, 111u);
    endMotion(*unit);
    runMode(*unit);
    EXPECT_EQ(unit->mRno2, 14u);
    EXPECT_EQ(unit->mRno3, 0u);
    // A position and yaw away from the defaults are needed here. At the origin, a corpse that
    // copied nothing could still match.
    unit->setPos(ZeVector3(100.0f, 0.0f, 200.0f));
    unit->setYawDegrees(90.0f);
    ASSERT_NE(unit->mHit.mpDmgInfo, nullptr);
    unit->mHit.mpDmgInfo->Flag = true;
    unit->mHit.mpDmgInfo->DmgPos = ZeVector3(1.0f, 2.0f, 3.0f);
    unit->mHit.mpDmgInfo->DmgVec = ZeVector3(0.0f, 0.0f, 1.0f);
    unit->onDieBody(nullptr);
    uOm4020* corpse = nullptr;
    // The corpse may stand in either line. zeCast gives null for units of other classes, and the
    // walk stops at the first match.
    for (u32 line : {kSpawnLine, kObjectLine}) {
        for (cUnit* u = sUnit::spInstance->getLine(line).getTop(); u && !corpse; u = u->getNext())
            corpse = zeCast<uOm4020>(u);
    }
    ASSERT_NE(corpse, nullptr);
    EXPECT_EQ(corpse->mpGenerator, unit.get());
    EXPECT_EQ(corpse->getPos(), unit->getPos());
    // For two quaternions of equal length, the dot product reaches the squared length only when
    // they coincide, so this compares the whole orientation in one value.
    EXPECT_EQ(dot(corpse->getQuat(), unit->getQuat()), dot(unit->getQuat(), unit->getQuat()));
    EXPECT_TRUE(corpse->mIsDamageSet);
    EXPECT_EQ(corpse->mDamagePos, ZeVector3(1.0f, 2.0f, 3.0f));
    const u32 before = lineCount(kSpawnLine);
    unit->onVanish(true);
    EXPECT_EQ(lineCount(kSpawnLine), before) << "the vanish leaves no corpse";
}

TEST_F(Gh10Test, theFlinchPicksItsMotionByTheHitsQuadrantAndTheHeavyFlinchesByAction) {
    writeGh10();
    auto unit = creature();
    ASSERT_NE(unit->mHit.mpDmgInfo, nullptr);
    // Plays one flinch from start to finish. The motion number has to be read between the two
    // runs, while the flinch is still playing. The second run must arrive at step 3 with the busy
    // bit cleared, which leaves the creature ready for the next call.
    const auto flinch = [&](const ZeVector3& push, u8 action) {
        unit->mHit.mpDmgInfo->Flag = true;
        unit->mHit.mpDmgInfo->DmgVec = push;
        request(*unit, 3, action);
        runMode(*unit);
        EXPECT_TRUE(unit->mStatus & uGharl::kStatusBusy);
        EXPECT_TRUE(unit->mMomentFlag & uGh10::kMomentAction);
        const u32 motion = unit->getMotion(0).mMotionNo;
        endMotion(*unit);
        runMode(*unit);
        EXPECT_EQ(unit->mRno3, 3u);
        EXPECT_FALSE(unit->mStatus & uGharl::kStatusBusy);
        return motion;
    };
    EXPECT_EQ(flinch({0.0f, 0.0f, -1.0f}, 2), 96u) << "from the front";
    EXPECT_EQ(flinch({0.0f, 0.0f, 1.0f}, 2), 97u) << "from behind";
    // Either assignment of 98 and 99 to the two sides is accepted, as long as opposite pushes give
    // different motions.
    const u32 left = flinch({1.0f, 0.0f, 0.0f}, 2);
    const u32 right = flinch({-1.0f, 0.0f, 0.0f}, 2);
    EXPECT_TRUE((left == 98u && right == 99u) || (left == 99u && right == 98u)) << left << " " << right;
    // Actions 128 to 130 fix the motion themselves. The push is the one from behind, for which
    // action 2 gave 97, yet the results are 98, 99 and 96.
    EXPECT_EQ(flinch({0.0f, 0.0f, 1.0f}, 128), 98u);
    EXPECT_EQ(flinch({0.0f, 0.0f, 1.0f}, 129), 99u);
    EXPECT_EQ(flinch({0.0f, 0.0f, 1.0f}, 130), 96u);
    unit->mStatus |= uGharl::kStatusBusy;
    request(*unit, 3, 7);
    runMode(*unit);
    EXPECT_TRUE(unit->mStatus & uGharl::kStatusBusy) << "an action outside the map leaves the bit";
}

// Each pair runs once with the busy bit clear and once with it set, since a single start value
// would hide a handler that writes that same value. Motion 5 is the marker that must still be
// playing afterwards.
TEST_F(Gh10Test, anActionOutsideEachModesMapLeavesTheBusyBitStepAndMotionAsTheyWere) {
    writeGh10();
    auto unit = creature();
    const struct {
        u8 mMode;
        u8 mAction;
    } cases[] = {{0, 3}, {0, 16}, {0, 18}, {1, 31}, {1, 255}, {2, 25}, {3, 0}, {3, 131}};
    for (const auto& c : cases) {
        for (bool isBusy : {false, true}) {
            SCOPED_TRACE(testing::Message() << int(c.mMode) << "/" << int(c.mAction) << " busy " << isBusy);
            unit->setMotion(5, 0.0f, 7.0f, 1.0f, 0);
            unit->mStatus =
                isBusy ? unit->mStatus | uGharl::kStatusBusy : unit->mStatus & ~uGharl::kStatusBusy;
            request(*unit, c.mMode, c.mAction);
            runMode(*unit);
            EXPECT_EQ((unit->mStatus & uGharl::kStatusBusy) != 0, isBusy);
            EXPECT_EQ(unit->mRno3, 0u);
            EXPECT_EQ(unit->getMotion(0).mMotionNo, 5u);
        }
    }
}
