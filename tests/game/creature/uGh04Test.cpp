/*
 * Drives the creature uGh04 and its fragments uOm4013 by setting members by hand and calling
 * single handlers, mostly without running whole frames. mRno1, mRno2 and mRno3 choose the mode,
 * the action and the step within it, and a motion is ended by writing its state, so a sequence can
 * be walked one call at a time. The break flags decide which launch joints are left, and these
 * together with mShellCnt decide where a volley starts. The stage number and the defeat flag of
 * sInfoManager are shared state that outlives the creature of a test.
 */
#include "uGh04.h"
#include "GharlRig.h"
#include "ZeProperty.h"
#include "ZePropertyTable.h"
#include "sInfoManager.h"
#include "uOm4013.h"
#include "uShellEffectA3.h"
#include "uShellModelA9.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A live creature with its parameter block and a hit set of 32 damage nodes, all switched on.
std::unique_ptr<uGh04> makeGh04Creature() {
    auto creature = std::make_unique<uGh04>();
    creature->setState(cUnit::StateAlive);
    creature->mGroup = uCharacter::GroupCreature;
    addDamageNodes(*creature, 32);
    return creature;
}

// Marks parts 0 to count - 1 as finished breaks by their flags alone, without touching their life.
// Three are enough to empty the launch list, since its nine joints belong to parts 0 to 2.
void breakLaunchParts(uGh04& creature, u32 count) {
    for (u32 part = 0; part < count; ++part)
        creature.mIsPartsBreakEnd[part] = true;
}

/// The hit sets need the collision system of the rig.
class Gh04Test : public GharlResourceTest {};

TEST(Gh04, theConstructionTakesTheRecordTheTintsAndTwoLayers) {
    const auto creature = std::make_unique<uGh04>();
    EXPECT_EQ(creature->mLifeMax, 10000.0f);
    EXPECT_EQ(creature->mEnergyMax, 2500.0f);
    const s32 lives[] = {3000, 2000, 2000, 1000, 2000, 1000, 2000, 1000, 1000, 1000, 1000, 1000, 0};
    for (u32 part = 0; part < std::size(lives); ++part)
        EXPECT_EQ(creature->getPartsLifeMax(part), lives[part]) << part;
    EXPECT_EQ(uGh04::sParam.mPartsBreakScore[11], 3000);
    EXPECT_EQ(uGh04::sParam.mPartsBreakScore[12], 0);
    EXPECT_EQ(creature->getBlendNum(), 2u);
    EXPECT_EQ(creature->mScrAdj.mRadius, 300.0f);
    EXPECT_EQ(creature->mpGhLightMapScale, creature->mGhTint);
    EXPECT_EQ(creature->mGhLightMapScaleNum, uGh04::kTintNum);
    EXPECT_EQ(creature->mJump.mRno, u32(cJump::PhaseOff));
    EXPECT_NE(creature->mUCharFlag0 & (1u << 30), 0u);
    EXPECT_NE(creature->mUCharFlag1 & (1u << 9), 0u);
    EXPECT_EQ(creature->getPartsNum(), 13u);
    EXPECT_TRUE(creature->isCoreHit(0));
    EXPECT_FALSE(creature->isCoreHit(1));
    EXPECT_FALSE(creature->acceptsHitBack());
    EXPECT_EQ(uGh04::sClassRecord.getId(), 0x03040000u);
    EXPECT_EQ(uOm4013::sClassRecord.getId(), 0x06401300u);
}

TEST(Gh04, thePagesHoldTheBombardmentAndTheSet) {
    const auto creature = std::make_unique<uGh04>();
    const std::string names = propertyNamesFrom(*creature, "Gh04");
    EXPECT_EQ(names, "Gh04,Gh04 Param,mIsShell,mShellCnt,,mResMan,,");
}

TEST_F(Gh04Test, withTheThreeLaunchPartsBrokenTheBombardmentStopsAtOnce) {
    auto creature = makeGh04Creature();
    creature->mIsShell = true;
    creature->mShellCnt = 12;
    breakLaunchParts(*creature, 3);
    creature->updateShell();
    EXPECT_FALSE(creature->mIsShell);
    EXPECT_EQ(creature->mShellCnt, 0);
}

TEST_F(Gh04Test, theLaunchListKeepsTheIntactPartsAndTheVolleyWrapsOverIt) {
    auto creature = makeGh04Creature();
    u8 list[uGh04::kLaunchJointMax];
    ASSERT_EQ(creature->getLaunchList(list), 9u);
    EXPECT_EQ(list[3], 54);
    creature->mIsPartsBreakEnd[0] = true;
    creature->mIsPartsBreakEnd[2] = true;
    ASSERT_EQ(creature->getLaunchList(list), 3u);
    EXPECT_EQ(list[0], 54);
    EXPECT_EQ(list[2], 56);
    // Shell i takes entry (mShellCnt + i) mod the list length: 4 mod 3 is entry 1, joint 55; 5 mod
    // 3 is entry 2, joint 56; 6 mod 3 wraps to entry 0, joint 54.
    creature->mShellCnt = 4;
    EXPECT_EQ(creature->getVolleyJoint(0), 55u);
    EXPECT_EQ(creature->getVolleyJoint(1), 56u);
    EXPECT_EQ(creature->getVolleyJoint(2), 54u);
    // An empty list has no length to wrap over, so the result is the marker kNoJoint, which has to
    // be told apart from a real joint.
    breakLaunchParts(*creature, 3);
    EXPECT_EQ(creature->getVolleyJoint(0), uGharl::kNoJoint);
}

TEST_F(Gh04Test, aBombardmentFiresAVolleyEveryThreeFramesUntilItsCountRunsOut) {
    auto creature = makeGh04Creature();
    creature->mIsShell = true;
    creature->mShellCnt = 3;
    // Starting from 3, the count drops in calls 0, 2 and 5. The first volley leaves at once, the
    // second two calls later, and only from there on is the gap the full three calls.
    const s16 counts[] = {2, 2, 1, 1, 1, 0, 0};
    for (u32 frame = 0; frame < std::size(counts); ++frame) {
        creature->updateShell();
        EXPECT_EQ(creature->mShellCnt, counts[frame]) << frame;
    }
    EXPECT_FALSE(creature->mIsShell) << "over once the count is used up";
}

TEST_F(Gh04Test, eachVolleyFiresItsShellsFromTheLaunchJointsByTheMotionAndTheStage) {
    writeModel("model\\test\\gh04launch", 60, false);  // joint j at (10 j, 0, 0)
    // A zero mMotion sets no motion. The rows cover three ways to fire: one blast upward, three
    // blasts behind on motion 147, and two model shells on motion 149. Stage 0x204 differs from
    // 0x101 in that its blast does not stop on contact.
    const struct {
        const char* mName;
        u16 mMotion;
        u32 mStage;
        size_t mBlasts, mModels;
        bool mIsStop;
    } cases[] = {
        {"plain", 0, 0x101, 1, 0, true},
        {"fast", 147, 0x101, 3, 0, true},
        {"model shells", 149, 0x101, 0, 2, false},
        {"the stage without the stop", 0, 0x204, 1, 0, false},
        {"the stage that drains", 147, 0x211, 3, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        aVelderGame::mMissionStageNo = c.mStage << 8;
        auto creature = makeGh04Creature();
        cResMan set;
        ASSERT_TRUE(set.create(0) && set.setModel("model\\test\\gh04launch") &&
                    set.applyModel(creature.get()));
        set.release();
        // The local matrices come first because the world ones are built from them. The shells
        // start from the joints, so both must be up to date before firing.
        creature->updateLocalMatrix();
        creature->updateWorldMatrix();
        creature->mControlStatus = uCharacter::ControlEnemy;
        creature->mTargetPos = ZeVector3(0.0f, 3000.0f, 0.0f);
        if (c.mMotion != 0)
            creature->uModel::setMotion(0, c.mMotion, 0.0f, 0.0f, 1.0f, 0);
        creature->mIsShell = true;
        creature->mShellCnt = 20;
        creature->updateShell();
        // A volley costs one count however many shells it fires, and the count goes down before
        // the joints are picked. So this volley works with 19: 19 mod 9 is entry 1, joint 51, and
        // the next two entries give joints 52 and 54.
        EXPECT_EQ(creature->mShellCnt, 19);
        const std::vector<uShellEffectA3*> blasts = unitsOf<uShellEffectA3>();
        const std::vector<uShellModelA9*> models = unitsOf<uShellModelA9>();
        ASSERT_EQ(blasts.size(), c.mBlasts);
        ASSERT_EQ(models.size(), c.mModels);
        // Launch list 5, 51, 52, 54, ...: the shells start at entries 19 + i mod 9, 200 below their joints.
        const f32 joints[] = {51.0f, 52.0f, 54.0f};
        std::vector<f32> starts;
        for (const uShellEffectA3* blast : blasts) {
            EXPECT_EQ(blast->mShellType, 12);
            EXPECT_EQ(blast->mIsStopOnContact, c.mIsStop ? 1 : 0);
            EXPECT_EQ(blast->mControlStatus, uCharacter::ControlEnemy);
            const ZeVector3 start = blast->getPos();
            EXPECT_NEAR(start.y, -200.0f, 0.01f);
            starts.push_back(start.x);
            const ZeVector3 reach = blast->mTarget - start;
            // Motion 147 disregards the target: the blast reaches 5000 along negative z at its own
            // height, although mTargetPos is 3000 up. Without it the blast goes from y -200 up to
            // the target's height and keeps its x.
            if (c.mMotion == 147) {
                EXPECT_NEAR(reach.z, -5000.0f, 0.5f) << "straight out behind";
                EXPECT_NEAR(reach.y, 0.0f, 0.01f);
            } else {
                EXPECT_NEAR(reach.x, 0.0f, 0.01f) << "straight up to the target's height";
                EXPECT_NEAR(blast->mTarget.y, 3000.0f, 0.01f);
            }
        }
        for (const uShellModelA9* shell : models) {
            EXPECT_EQ(shell->mControlStatus, uCharacter::ControlEnemy);
            EXPECT_TRUE(shell->mStatus & uCharacter::StatusControlled) << "marked controlled by the status";
            const cHitTree::Node* attack = shell->mHit.getNode(0);
            ASSERT_TRUE(attack && attack->mpAtckParam);
            const cHitParamRecord& hit = attack->mpAtckParam->mParam;
            EXPECT_EQ(hit.Point, 300);
            EXPECT_EQ(hit.ShrinkPoint, 500);
            EXPECT_EQ(hit.BlownPoint, 3000);
            EXPECT_EQ(hit.HitStopTimer, 10);
            EXPECT_EQ(hit.HitBackTimer, 3);
            EXPECT_EQ(hit.HitBackSpeed, 3.0f);
            EXPECT_EQ(hit.MutekiTimer, 25);
            EXPECT_EQ(hit.Attribute, 0u);
            EXPECT_EQ(hit.DestructionLevel, 16u);
            starts.push_back(shell->getPos().x);
        }
        // Sorting by x makes the check independent of the order in which the units are found. A
        // volley of one or two shells is compared with just the first entries of 510, 520 and 540.
        std::sort(starts.begin(), starts.end());
        for (size_t i = 0; i < starts.size(); ++i)
            EXPECT_NEAR(starts[i], 10.0f * joints[i], 0.01f) << i;
        // Removed so that the next case counts its own shells alone. The loops run over separate
        // pointer lists, so taking units away does not disturb them.
        for (uShellEffectA3* blast : blasts)
            remove(blast);
        for (uShellModelA9* shell : models)
            remove(shell);
    }
    // The stage number is static, so without this the tests that follow would run on the stage of
    // the last case.
    aVelderGame::mMissionStageNo = 0;
}

TEST_F(Gh04Test, aSoundAtAJointPlaysOnlyWhenTheModelHasThatJoint) {
    writeModel("model\\test\\gh04sound", 3, false);
    const rSoundRequest* own = writeSound("test\\gh04sound", 90);
    auto creature = makeGh04Creature();
    cResMan set;
    ASSERT_TRUE(set.create(0) && set.setModel("model\\test\\gh04sound") && set.applyModel(creature.get()) &&
                set.setSe("test\\gh04sound", 0));
    creature->mpResMan = &set;
    creature->updateLocalMatrix();
    creature->updateWorldMatrix();
    ASSERT_NE(creature->getJoint(2), nullptr);
    ASSERT_EQ(creature->getJoint(40), nullptr);
    // Drops the sounds collected so far, so that the counts start from zero. playCount has to use
    // up what it counts as well, since the second check expects 0 after the first found 1.
    takeSounds();
    creature->playSeAtJoint(86, 2, -1.0f);
    EXPECT_EQ(playCount(own, 86), 1u);
    creature->playSeAtJoint(86, 40, -1.0f);
    EXPECT_EQ(playCount(own, 86), 0u) << "joint 40 is not in the model";
    // The set is a local declared after the creature, so it is destroyed first. Clearing the
    // pointer keeps the creature from pointing at a dead object while it is destroyed itself.
    creature->mpResMan = nullptr;
    set.release();
}

TEST_F(Gh04Test, theDispatcherTurnsAroundWaitsAndPlaysThePlacedMotions) {
    // Sets the mode and the action anew but leaves mRno3 alone, so repeated calls go on through
    // the steps of the same action.
    const auto run = [](uGh04& creature, u8 action) {
        creature.mRno1 = 0;
        creature.mRno2 = action;
        creature.modeAction();
    };
    const auto endMotion = [](uGh04& creature) {
        creature.getMotion(0).mState = uModel::Motion::StateEndNear;
    };
    const auto yaw = [](const uGh04& creature) {
        const ZeVector3 f = quatToMatrix(creature.getQuat()).row(2);
        return std::atan2(f.x, f.z);
    };
    // Angles count 4096 to the full turn: 2048 is a half turn, 1024 a quarter, 3072 three
    // quarters. mOffset ends up in mTimer0 and mRotation in mTimer1, and the two add up to 4096 in
    // all four rows.
    const struct {
        u8 mAction;
        u16 mMotion;
        s16 mOffset, mRotation;
    } turns[] = {{1, 2, 2048, 2048}, {2, 3, 2048, 2048}, {3, 14, 1024, 3072}, {4, 15, 3072, 1024}};
    for (const auto& t : turns) {
        SCOPED_TRACE(int(t.mAction));
        auto creature = makeGh04Creature();
        creature->mTargetPos = creature->getPos();
        run(*creature, t.mAction);
        EXPECT_TRUE(creature->isPlaying(t.mMotion));
        EXPECT_EQ(creature->mTimer0, t.mOffset);
        EXPECT_EQ(creature->mTimer1, t.mRotation);
        EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
        endMotion(*creature);
        run(*creature, t.mAction);
        // A turn takes four calls: start the motion, notice its end, apply the rotation while
        // going to motion 0, clear the busy bit. The yaw is read between the second and the third,
        // so the difference is the rotation alone.
        ASSERT_EQ(creature->mRno3, 2);
        const f32 before = yaw(*creature);
        run(*creature, t.mAction);
        EXPECT_TRUE(creature->isPlaying(0));
        // Cosines are compared because atan2 jumps at the half turn: a rotation of 2048 may read
        // as plus or minus pi, and both have the cosine -1.
        EXPECT_NEAR(std::cos(yaw(*creature) - before), std::cos(f32(t.mRotation) * 2.0f * kZePi / 4096.0f),
                    1e-4f);
        EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
        run(*creature, t.mAction);
        EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);
    }

    auto waiting = makeGh04Creature();
    run(*waiting, 5);
    EXPECT_TRUE(waiting->isPlaying(25));
    // Running the timer below zero does not end the wait. The kill is requested from step 2, which
    // the test enters by hand.
    for (u32 frame = 0; frame < 300; ++frame)
        run(*waiting, 5);
    EXPECT_EQ(waiting->getState(), cUnit::StateAlive) << "its timer only counts";
    EXPECT_LT(waiting->mFTimer0, 0.0f);
    waiting->mRno3 = 2;
    run(*waiting, 5);
    EXPECT_EQ(waiting->getState(), cUnit::StateKillRequested);

    // Action 8 is the one that hides the creature: after its motion the draw flag is off, the busy
    // bit stays, and the creature is marked as ended within 90 more calls. The other four free the
    // busy bit at the motion's end and are not ended.
    const struct {
        u8 mAction;
        u16 mMotion;
        bool mIsHiding;
    } placed[] = {{6, 144, false}, {7, 145, false}, {8, 147, true}, {9, 148, false}, {10, 149, false}};
    for (const auto& p : placed) {
        SCOPED_TRACE(int(p.mAction));
        auto creature = makeGh04Creature();
        creature->setTrans(true);
        creature->setPos(ZeVector3(100.0f, 50.0f, -20.0f));
        run(*creature, p.mAction);
        EXPECT_EQ(creature->getPos(), ZeVector3());
        EXPECT_TRUE(creature->isPlaying(p.mMotion));
        endMotion(*creature);
        run(*creature, p.mAction);
        EXPECT_EQ((creature->getAttr() & cUnit::AttrTrans) == 0, p.mIsHiding) << "the draw flag";
        EXPECT_TRUE(creature->isDrawEnable());
        EXPECT_EQ((creature->mStatus & uGharl::kStatusBusy) == 0, !p.mIsHiding);
        for (u32 frame = 0; frame < 90; ++frame)
            run(*creature, p.mAction);
        EXPECT_EQ((creature->mStatus & uCharacter::StatusDeathHandled) != 0, p.mIsHiding) << "ended after 90";
    }

    auto idle = makeGh04Creature();
    idle->uModel::setMotion(0, 7, 0.0f, 0.0f, 1.0f, 0);
    run(*idle, 11);
    EXPECT_TRUE(idle->isPlaying(7)) << "action 11 does nothing";
    EXPECT_FALSE(idle->mStatus & uGharl::kStatusBusy);
}

TEST_F(Gh04Test, theStartHidesTheBrokenPiecesAndLightsTheFourBodyEffectsOutsideADemo) {
    for (const bool isDemo : {false, true}) {
        SCOPED_TRACE(isDemo ? "demo" : "play");
        auto creature = makeGh04Creature();
        creature->setPartsAll(true);
        creature->mDemoMode = isDemo;
        creature->mSynchroFlag = 0;
        creature->initRoutine();
        for (u32 part : {27u, 33u, 38u})
            EXPECT_EQ(creature->isPartsDisp(part), isDemo) << part;
        EXPECT_TRUE(creature->isPartsDisp(32));
        EXPECT_TRUE(creature->isPartsDisp(39));
        // The low four bits stand for the four body effects. A demo lights none and leaves mRno0
        // at 0, while in play the start hands over to RoutineUpdate.
        EXPECT_EQ(creature->mSynchroFlag & 0xFu, isDemo ? 0u : 0xFu);
        EXPECT_EQ(creature->mRno0, isDemo ? 0 : uCharacter::RoutineUpdate);
    }
}

TEST_F(Gh04Test, aPuppetStartsItsBombardmentFromItsMotionAndIntactPartsKeepTheirEffects) {
    const struct {
        const char* mName;
        u8 mControl;
        u32 mTrigger;
        bool mIsShelling;
    } cases[] = {
        {"a puppet on its trigger", uCharacter::ControlEnemy, 1u << 16, true},
        {"a puppet without it", uCharacter::ControlEnemy, 1u << 15, false},
        {"the player's on the trigger", uCharacter::ControlPlayer, 1u << 16, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto creature = makeGh04Creature();
        creature->mControlStatus = c.mControl;
        creature->mIsPartsBreakEnd[4] = true;
        creature->mMotSeqTri[0] = c.mTrigger;
        creature->mSynchroFlag = 0;
        creature->update();
        EXPECT_EQ(creature->mIsShell, c.mIsShelling);
        EXPECT_EQ(creature->mShotReq & 1, 0);
        // Parts 3 to 6 map to bits 0 to 3, so the broken part 4 leaves bit 1 clear: binary 1101 is
        // 0xD.
        EXPECT_EQ(creature->mSynchroFlag & 0xFu, 0xDu) << "parts 3, 5 and 6 intact, part 4 broken";
    }
}

TEST_F(Gh04Test, aLethalHitLeavesLifeOneExceptOnStage211WhereThePartsDrain) {
    // Two neighbouring stages, of which 0x211 is kStageDrain. There survivesKill returns false and
    // takes the unbroken parts checked here to 0 life; on 0x210 it returns true and leaves them
    // full.
    for (u32 stage : {0x210u, 0x211u}) {
        SCOPED_TRACE(stage);
        aVelderGame::mMissionStageNo = stage << 8;
        auto creature = makeGh04Creature();
        creature->mIsPartsBreakEnd[5] = true;
        const bool isKept = stage != uGh04::kStageDrain;
        EXPECT_EQ(creature->survivesKill(0, 0), isKept);
        EXPECT_EQ(creature->getPartsLife(0), isKept ? 3000 : 0);
        EXPECT_EQ(creature->getPartsLife(11), isKept ? 1000 : 0);
        EXPECT_EQ(creature->getPartsLife(5), 1000) << "a finished break is not drained again";
    }
    aVelderGame::mMissionStageNo = 0;
}

TEST_F(Gh04Test, aNodeDamagesItsPartAndABrokenLegSwitchesItsNodesOff) {
    // Nodes can share a part: 28 here and 8 further down both hit part 3. The hook returns true
    // even for nodes 0 and 20, which damage no part, so its result does not tell whether life was
    // lost.
    const struct {
        u32 mNode;
        s32 mPart;  // -1: no part takes the hit
    } cases[] = {{7, 0}, {31, 1}, {30, 2}, {28, 3}, {25, 4}, {11, 5}, {22, 6},
                 {1, 7}, {3, 9},  {6, 10}, {5, 11}, {0, -1}, {20, -1}};
    for (const auto& c : cases) {
        auto creature = makeGh04Creature();
        EXPECT_TRUE(creature->damagePartHook(c.mNode, 100, 0, 0)) << c.mNode;
        for (u32 part = 0; part < uGh04::kPartNum; ++part) {
            const s32 lost = creature->getPartsLifeMax(part) - creature->getPartsLife(part);
            EXPECT_EQ(lost, s32(part) == c.mPart ? 100 : 0) << c.mNode << " part " << part;
        }
    }
    auto creature = makeGh04Creature();
    // Part 3 has 1000 life, so this one hit uses it up exactly. The break raises bit 27 of
    // mMomentFlag and switches off nodes 8, 9, 28 and 29, not just the node that was hit.
    EXPECT_TRUE(creature->damagePartHook(8, 1000, 0, 0));
    EXPECT_TRUE(creature->isPartsBreak(3));
    EXPECT_NE(creature->mMomentFlag & (1u << 27), 0u);
    for (u32 node = 0; node < 32; ++node) {
        const bool isOff = node == 8 || node == 9 || node == 28 || node == 29;
        EXPECT_EQ(creature->mHit.getNode(node)->mEntry, !isOff) << node;
    }
    creature->mMomentFlag = 0;
    EXPECT_TRUE(creature->damagePartHook(9, 1000, 0, 0));
    EXPECT_EQ(creature->mMomentFlag, 0u) << "a broken part takes nothing more";
}

TEST_F(Gh04Test, theStagedDeathBelowTheHeightPlays146AndEndsDefeated) {
    writeEffects({298, 299});
    ASSERT_NE(sInfoManager::spInstance, nullptr);
    sInfoManager::spInstance->mIsGh04Defeated = 0;
    auto creature = makeGh04Creature();
    creature->setTrans(true);
    creature->mTargetPos = ZeVector3(0.0f, 20999.0f, 0.0f);
    creature->mRno1 = uCharacter::ModeDie;
    creature->mRno2 = 0;
    creature->mRno3 = 0;
    creature->uModel::setMotion(0, 144, 0.0f, 0.0f, 1.0f, 0);
    creature->modeHandler4();
    EXPECT_EQ(creature->mRno3, 0) << "waits for the motion's end";
    creature->getMotion(0).mState = uModel::Motion::StateEndNear;
    creature->modeHandler4();
    EXPECT_EQ(creature->mRno3, 1);
    EXPECT_TRUE(creature->isPlaying(146));
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(298)});
    EXPECT_TRUE(creature->mScrAdj.mSleep && creature->mObjAdj.mSleep);
    // Sequence bits of the motion drive the steps: bit 0 leads to step 2, bit 1 to step 3, bit 2
    // to step 4. One bit is set at a time, so each call makes one step.
    for (u32 bit = 0; bit < 3; ++bit) {
        creature->mMotSeq[0] = 1u << bit;
        creature->modeHandler4();
        EXPECT_EQ(creature->mRno3, bit + 2) << bit;
    }
    // The draw flag and isDrawEnable are separate states: the death clears the first and leaves
    // the second on.
    EXPECT_FALSE(creature->getAttr() & cUnit::AttrTrans) << "the draw flag";
    EXPECT_TRUE(creature->isDrawEnable());
    EXPECT_EQ(sInfoManager::spInstance->mIsGh04Defeated, 0);
    creature->getMotion(0).mState = uModel::Motion::StateEndNear;
    // Back at step 3 with no sequence bit set, it is the motion's end that finishes the death. The
    // defeat flag, still 0 after the earlier steps, is set by this call.
    creature->mRno3 = 3;
    creature->mMotSeq[0] = 0;
    creature->modeHandler4();
    EXPECT_EQ(sInfoManager::spInstance->mIsGh04Defeated, 1);
    EXPECT_EQ(sInfoManager::spInstance->mIsGh02Defeated, 0);
    EXPECT_NE(creature->mStatus & uCharacter::StatusDeathHandled, 0u) << "ended";
}

TEST_F(Gh04Test, thePartBreaksHideTheirPartsAndAskForTheirFragmentSets) {
    auto creature = makeGh04Creature();
    // The fragments of each set type made so far, all of this creature.
    const auto fragmentSets = [&creature] {
        std::map<u32, u32> sets;
        for (u32 line = 0; line < 32; ++line) {
            for (cUnit* u = sUnit::spInstance->getLine(line).getTop(); u; u = u->getNext()) {
                if (const auto* fragment = zeCast<uOm4013>(u)) {
                    ++sets[fragment->mPartsType];
                    EXPECT_EQ(fragment->mpParent, creature.get());
                }
            }
        }
        return sets;
    };
    for (u32 part : {0u, 3u, 7u})
        creature->mIsPartsBreakReq[part] = true;
    creature->breakParts();
    for (u32 part : {0u, 3u, 7u})
        EXPECT_FALSE(creature->mIsPartsBreakReq[part]) << part;
    const std::map<u32, u32> made = fragmentSets();
    EXPECT_EQ(made, (std::map<u32, u32>{{0, 14}, {3, 2}})) << "part 7 has no fragments";
    EXPECT_FALSE(creature->mHit.getNode(28)->mEntry);
    EXPECT_TRUE(creature->mHit.getNode(12)->mEntry);
    // A null creature or a type without fragments gives false and makes no unit, as the unchanged
    // counts show.
    EXPECT_FALSE(uOm4013::spawnSet(nullptr, 0));
    EXPECT_FALSE(uOm4013::spawnSet(creature.get(), 7));
    EXPECT_EQ(fragmentSets(), made);
}

}  // namespace
