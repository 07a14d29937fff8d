/*
 * Checks the soldier and companion models as the class registry builds them: ids, parents,
 * parameter records, weapon joints and the resource set that a class shares. The larger part steps
 * uHm40 through falling, dying, voice lines, turning and sight. Most units come from
 * createByClassId by their id, while RouteSoldier is built directly to record its motions.
 * Handlers are called by hand after mRno1 to mRno3 name the mode, action and step, and a second
 * call then acts on a motion that has already ended.
 */
#include "HumanJointSupport.h"
#include "WeaponTestSupport.h"
#include "cCharParam.h"
#include "cHitParam.h"
#include "cHmResources.h"
#include "cResMan.h"
#include "rSoundRequest.h"
#include "uHm01.h"
#include "uHm05.h"
#include "uHm40.h"
#include "uHm60.h"
#include "uWp00.h"
#include "uWp01.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

class HmVariantTest : public WeaponTest {
protected:
    /// A variant of `code` on the character line, alive and updating.
    template <class T = uHuman>
    T* make(u32 code, u8 control = uCharacter::ControlEnemy) {
        auto* unit = zeCast<T>(uCharacter::createByClassId(code));
        EXPECT_NE(unit, nullptr) << std::hex << code;
        // ASSERT_NE returns without a value and cannot be used in a function that has a result.
        // The EXPECT reports the failure, and the null tells the caller that the id made nothing
        // or a unit of another class.
        if (!unit)
            return nullptr;
        return placeHuman(unit, control);
    }
};

TEST_F(HmVariantTest, eachIdMakesItsClassWithItsRecordJointsAndEnergy) {
    // Each row ties an id to its record, and the values are compared with that record instead of
    // being repeated here. Ids 00, 06, 08 and 09 share one record. The uHm40 family starts with no
    // energy and carries the flag that says so, although its energy maximum still comes from the
    // record.
    const struct {
        u32 mCode;
        const char* mpName;
        const char* mpParent;
        const cCharParamData* mpRecord;
        s16 mJoint6, mJoint7;
        f32 mEnergy;
        bool mIsNoEnergyFlag;
    } cases[] = {
        {0x01000000, "uHm00", "uHuman", &cHmResources::kRecordA, 29, 28, 1000.0f, false},
        {0x01010000, "uHm01", "uHuman", &cHmResources::kRecordB, 20, 28, 1000.0f, false},
        {0x01020000, "uHm02", "uHuman", &cHmResources::kRecordC, 20, 28, 1000.0f, false},
        {0x01030000, "uHm03", "uHuman", &cHmResources::kRecordD, 20, 28, 1000.0f, false},
        {0x01040000, "uHm04", "uHuman", &cHmResources::kRecordE04, 20, 28, 1000.0f, false},
        {0x01050000, "uHm05", "uHuman", &cHmResources::kRecordF, 20, 28, 1000.0f, false},
        {0x01060000, "uHm06", "uHuman", &cHmResources::kRecordA, 29, 28, 1000.0f, false},
        {0x01080000, "uHm08", "uHuman", &cHmResources::kRecordA, 29, 28, 1000.0f, false},
        {0x01090000, "uHm09", "uHuman", &cHmResources::kRecordA, 29, 28, 1000.0f, false},
        {0x01400000, "uHm40", "uHuman", &cHmResources::kRecordG, 20, 21, 0.0f, true},
        {0x01420000, "uHm42", "uHm40", &cHmResources::kRecordH, 20, 21, 0.0f, true},
        {0x01430000, "uHm43", "uHm40", &cHmResources::kRecordI, 20, 21, 0.0f, true},
        {0x01410000, "uHm41", "uHuman", &cHmResources::kRecordE41, 20, 28, 1000.0f, false},
    };
    for (const auto& c : cases) {
        std::unique_ptr<uCharacter> unit(uCharacter::createByClassId(c.mCode));
        ASSERT_NE(unit, nullptr) << c.mpName;
        const ZeClassInfo* record = unit->getClassInfo();
        EXPECT_STREQ(record->getName(), c.mpName);
        EXPECT_EQ(record->getId(), c.mCode) << c.mpName;
        EXPECT_STREQ(record->getParent()->getName(), c.mpParent);
        auto* human = zeCast<uHuman>(unit.get());
        ASSERT_NE(human, nullptr);
        EXPECT_EQ(human->mLifeMax, f32(c.mpRecord->mLifeMax)) << c.mpName;
        EXPECT_EQ(human->mLife, human->mLifeMax) << c.mpName;
        EXPECT_EQ(human->mEnergyMax, f32(c.mpRecord->mEnergyMax)) << c.mpName;
        EXPECT_EQ(human->mEnergy, c.mEnergy) << c.mpName;
        EXPECT_EQ((human->mUCharFlag0 & cHmResources::kFlag0NoEnergy) != 0, c.mIsNoEnergyFlag) << c.mpName;
        const cCharParam& block = human->mCharParam;
        EXPECT_EQ(block.mWeight, c.mpRecord->mWeight) << c.mpName;
        EXPECT_EQ(block.mViewRange, c.mpRecord->mViewRange) << c.mpName;
        EXPECT_EQ(block.mAttackRangeFar, c.mpRecord->mAttackRange[2]) << c.mpName;
        EXPECT_EQ(block.mDefeatScore, c.mpRecord->mDefeatScore) << c.mpName;
        EXPECT_EQ(block.mPartsBreakScore[0], c.mpRecord->mPartsBreakScore[0]) << c.mpName;
        EXPECT_EQ(block.mFearValue, 0) << c.mpName << ": the record's fear is never taken over";
        ASSERT_NE(human->mpWepJointTable, nullptr);
        EXPECT_EQ(human->getWeaponJoint(0), 19);
        EXPECT_EQ(human->getWeaponJoint(1), 20);
        // Slots 2 to 5 have no joint, and -1 stands for that.
        for (u32 slot = 2; slot < 6; ++slot)
            EXPECT_EQ(human->getWeaponJoint(slot), -1) << c.mpName << " slot " << slot;
        EXPECT_EQ(human->getWeaponJoint(6), c.mJoint6) << c.mpName;
        EXPECT_EQ(human->getWeaponJoint(7), c.mJoint7) << c.mpName;
        EXPECT_EQ(human->mScrAdj.mHeight, 100.0f) << c.mpName;
    }
}

TEST(HmRegistration, theModelClassesAreListedUnderTheirParentsInTheFamilysOrder) {
    // The model classes among the children of `parent`, in the registry's order.
    const auto modelChildren = [](const ZeClassInfo& parent) {
        std::vector<std::string> names;
        for (const ZeClassInfo* child = parent.getFirstChild(); child; child = child->getNextSibling()) {
            // rfind with position 0 matches only at the start of the name, so this is a prefix
            // test that leaves out other children of uHuman.
            if (std::string(child->getName()).rfind("uHm", 0) == 0)
                names.push_back(child->getName());
        }
        return names;
    };
    // uHm42 and uHm43 are missing here because their parent is uHm40. The comparison covers the
    // order too, so a class registered in another place fails the test.
    const std::vector<std::string> humans = {"uHm00", "uHm01", "uHm02", "uHm03", "uHm04", "uHm05", "uHm06",
                                             "uHm08", "uHm09", "uHm40", "uHm41", "uHm60", "uHm61", "uHm62",
                                             "uHm63", "uHm64", "uHm65", "uHm66", "uHm67", "uHm68", "uHm69",
                                             "uHm6A", "uHm70", "uHm71", "uHm72", "uHm73"};
    EXPECT_EQ(modelChildren(uHuman::sClassRecord), humans);
    EXPECT_EQ(modelChildren(uHm40::sClassRecord), (std::vector<std::string>{"uHm42", "uHm43"}));
    EXPECT_TRUE(uHuman::sClassRecord.isAbstract());
    EXPECT_EQ(ZeClassInfo::findByName("uHuman"), &uHuman::sClassRecord);
    // An abstract record has no object to make and returns null, so a caller that creates by
    // record has to check the result.
    EXPECT_EQ(uHuman::sClassRecord.create(), nullptr);
}

TEST_F(HmVariantTest, aNewSoldierStartsFromTheMaximaOfItsRecord) {
    std::unique_ptr<uCharacter> unit(uCharacter::createByClassId(0x01400000));
    auto* soldier = zeCast<uHm40>(unit.get());
    ASSERT_NE(soldier, nullptr);
    const cCharParam& block = soldier->mCharParam;
    EXPECT_EQ(block.mShrinkPoint, 650);
    EXPECT_EQ(block.mBlownPoint, 240);
    EXPECT_EQ(block.mPartsLife[0], 200);
    EXPECT_EQ(block.mPartsLifeMax[0], 200);
    EXPECT_EQ(block.mPartsLife[1], 0);
    EXPECT_EQ(block.mEnergyDecTimer, 60.0f);
    EXPECT_EQ(block.mLifeDecTimer, 1.0f);
    EXPECT_EQ(block.mFearValue, 0) << "its record holds 60";
    EXPECT_EQ(soldier->mIsFallCheck, 1);
    EXPECT_EQ(soldier->mPose, 0u);
    EXPECT_EQ(soldier->mpVoice, nullptr);
    EXPECT_TRUE(ZeClassInfo::isKindOf(uCharacter::createByClassId(0x01420000), &uHm40::sClassRecord));
}

TEST_F(HmVariantTest, theMachineGunnersCarryAMachineGunInSlotZero) {
    for (u32 code : {0x01010000u, 0x01030000u}) {
        uHuman* gunner = make(code);
        ASSERT_NE(gunner, nullptr);
        EXPECT_NE(zeCast<uWp01>(gunner->mpWp[0]), nullptr) << std::hex << code;
    }
    // Slot 0 is empty for this model, which shows that the gun belongs to the two classes above
    // and not to soldiers in general.
    uHuman* plain = make(0x01020000);
    EXPECT_EQ(plain->mpWp[0], nullptr);
}

TEST_F(HmVariantTest, aMissingModelKillsTheUnitOnItsFirstFrame) {
    for (u32 code : {0x01010000u, 0x01040000u, 0x01050000u, 0x01090000u, 0x01400000u, 0x01410000u,
                     0x01430000u, 0x01600000u, 0x01620000u, 0x01690000u, 0x016A0000u, 0x01730000u}) {
        uCharacter* unit = uCharacter::createByClassId(code);
        ASSERT_NE(unit, nullptr);
        unit->mUCharFlag0 |= uCharacter::Flag0NoCull;
        sUnit::spInstance->addUnit(kLine, unit);
        frame();
        EXPECT_NE(unit->getState(), cUnit::StateAlive) << std::hex << code;
        // The routine number is still at its first stage, so the unit gave up during its setup and
        // did not reach its normal routine.
        EXPECT_EQ(unit->mRno0, uCharacter::RoutineInit) << std::hex << code;
    }
}

TEST_F(HmVariantTest, soldiersShareOneSetAndEachGivesBackOnlyTheLoadsItsBindingTook) {
    cResMan& set = uHm02::sResMan;
    ASSERT_TRUE(set.create(0));
    // Each bound object's request counted one load of the class bank.
    auto* bank = new rSoundRequest;
    // The test holds a reference of its own, so the bank outlives the set and can be released at
    // the end.
    bank->addRef();
    ASSERT_TRUE(set.getItem()->setSound(bank, "bank", 0));
    ASSERT_TRUE(set.getItem()->setSound(bank, "bank", 0));
    auto* first = new uHm02;
    auto* second = new uHm02;
    // Setting this flag by hand stands for a completed binding; without it the destructor leaves
    // the set alone.
    first->mIsClassHeld = true;
    second->mIsClassHeld = true;
    // A third object comes and goes while the load count is 2. If its destructor gave back a load
    // it had not taken, the count would fall to 1 and the two bound soldiers would lose one of
    // theirs.
    delete new uHm02;  // never bound: its going takes nothing
    ASSERT_NE(set.getItem(), nullptr);
    EXPECT_EQ(set.getItem()->mLoadSoundNum[0], 2u);
    delete first;
    ASSERT_NE(set.getItem(), nullptr) << "the second soldier's reference keeps the set";
    EXPECT_EQ(set.getItem()->mLoadSoundNum[0], 1u);
    auto* released = new uHm02;
    released->mIsClassHeld = true;
    // The moment flag overrides the held flag: the destructor must not give the load back a second
    // time, so the count stays at 1.
    released->mMomentFlag |= uHuman::kMomentSetReleased;  // released already: nothing more goes
    delete released;
    ASSERT_NE(set.getItem(), nullptr);
    EXPECT_EQ(set.getItem()->mLoadSoundNum[0], 1u);
    delete second;
    EXPECT_EQ(set.getItem(), nullptr) << "the last reference went";
    bank->release();
}

TEST_F(HmVariantTest, theSoldiersVoiceLinesFollowTheirRowAndSet) {
    const struct {
        u8 mId;
        u32 mSet, mKind;
        s32 mLine;
    } cases[] = {
        {0x40, 0, 0, 2},  {0x42, 3, 4, 6},   {0x40, 0, 5, -1},   {0x40, 1, 5, 50},  {0x40, 4, 18, 63},
        {0x42, 2, 5, 51}, {0x42, 0, 9, -1},  {0x43, 0, 13, 73},  {0x43, 2, 18, 61}, {0x43, 3, 6, -1},
        {0x05, 0, 6, 56}, {0x40, 0, 19, -1}, {0x40, 0, 255, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(uHm40::getVoiceLine(c.mId, c.mSet, c.mKind), c.mLine)
            << "row " << std::hex << u32(c.mId) << std::dec << " set " << c.mSet << " kind " << c.mKind;
    for (u32 kind = 5; kind < uHm40::kVoiceKindNum; ++kind)
        EXPECT_EQ(uHm40::getVoiceLine(0x42, 4, kind), -1) << "model 42 has no fifth set, kind " << kind;
}

TEST_F(HmVariantTest, aSoldierHeldInTheAirFallsOnTheFifthFrame) {
    auto* soldier = make<uHm40>(0x01400000);
    ASSERT_NE(soldier, nullptr);
    for (u32 i = 0; i < 4; ++i) {
        // State 3 is written before every update, so the soldier counts as held in the air on each
        // frame whatever the update did to the jump. The request is cleared as well, so that one
        // from an earlier frame cannot be mistaken for the fall.
        soldier->mJump.mRno = 3;
        soldier->mActReqNo = uCharacter::kNoAction;
        soldier->update();
        EXPECT_NE(soldier->mActReqNo, packed(0, 10)) << "frame " << i + 1;
    }
    soldier->mJump.mRno = 3;
    soldier->update();
    EXPECT_EQ(soldier->mActReqNo, packed(0, 10));
    // The counter goes back to zero with the request, so the next fall needs its full five frames
    // again.
    EXPECT_EQ(soldier->mFallCount, 0u);

    soldier->mActReqNo = uCharacter::kNoAction;
    soldier->mIsFallCheck = 0;
    // Six frames are one more than the check needs, so a check that still ran would have made its
    // request by now.
    for (u32 i = 0; i < 6; ++i) {
        soldier->mJump.mRno = 3;
        soldier->update();
    }
    EXPECT_NE(soldier->mActReqNo, packed(0, 10)) << "the think turned the check off";
}

TEST_F(HmVariantTest, theDamageFiltersFollowThePoseAndTheDownState) {
    uHm40 soldier;
    const cHitParam record{};
    EXPECT_EQ(soldier.filterDamageByNode(30, 0, record), 30);
    soldier.mMomentFlag |= uHuman::kMomentDown;
    // Lying down halves the damage by node, 30 to 15, and cuts the shrink value to 60 %, 100 to
    // 60.
    EXPECT_EQ(soldier.filterDamageByNode(30, 0, record), 15);
    EXPECT_EQ(soldier.filterShrink(100, 0, record), 60);
    // The down flag is still set here, so the pose has to win over the halving: 1 point becomes
    // 700 and not 0. The shrink value follows the flag alone and is back at 100 once the flag is
    // cleared, even in pose 2.
    soldier.mPose = 2;
    EXPECT_EQ(soldier.filterDamageByNode(1, 0, record), 700) << "pose 2: the whole life";
    soldier.mMomentFlag = 0;
    EXPECT_EQ(soldier.filterShrink(100, 0, record), 100);
}

TEST_F(HmVariantTest, theDyingReplayEndsAfterThreeReplaysIntoTheNextDeath) {
    const struct {
        const char* mName;
        bool mIsPlaying;  // layer 0 already plays 870, with the count of an earlier run left over
    } cases[] = {{"a fresh start", false}, {"870 already playing", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto* soldier = make<uHm40>(0x01400000);
        soldier->mRno1 = uHuman::ModeDeath;
        soldier->mRno2 = 193;
        soldier->mRno3 = 0;
        soldier->mMutekiTimer = -5.0f;
        if (c.mIsPlaying) {
            soldier->getMotion(0).mMotionNo = 870;
            // The old count of 3 already equals the limit. If the opening step did not reset it,
            // the action would end too early instead of playing its three replays.
            soldier->mTimer1 = 3;
        }
        soldier->modeHandler4();
        // A negative timer left over from before has to be lifted to zero by the opening step.
        EXPECT_EQ(soldier->mMutekiTimer, 0.0f);
        EXPECT_NE(soldier->mStatus & uHuman::kStatusBusy, 0u);
        for (u32 i = 0; i < 2; ++i) {
            soldier->modeHandler4();
            EXPECT_NE(soldier->mActReqNo, packed(4, 194)) << "replay " << i + 1;
        }
        soldier->modeHandler4();  // without the motion every frame ends it: the third replay
        EXPECT_EQ(soldier->mActReqNo, packed(4, 194));
    }

    mpMain->mIsUseTurbo = false;
    // The action has two ways to end, three replays or eight frames. At 4 frames a step, the first
    // step after the opening leaves 4 and the second leaves 0, so the time runs out while mTimer1
    // still says 1.
    mpMain->setDelta(4.0f);  // the eight frames pass in two steps
    auto* slow = make<uHm40>(0x01400000);
    slow->mRno1 = uHuman::ModeDeath;
    slow->mRno2 = 193;
    slow->mRno3 = 0;
    slow->modeHandler4();
    slow->modeHandler4();
    EXPECT_NE(slow->mActReqNo, packed(4, 194)) << "one replay, half the time left";
    slow->modeHandler4();
    EXPECT_EQ(slow->mActReqNo, packed(4, 194)) << "the time ran out before the third replay";
    EXPECT_EQ(slow->mTimer1, 1);
}

TEST_F(HmVariantTest, anAnchorSoldierGetsOneAnchorOnly) {
    auto* soldier = make<uHm40>(0x01400000);
    soldier->mKind = 32;
    // The anchor is made here on the first call. The second call has to see the filled slot and
    // keep the same object, otherwise each new run of the routine would add another anchor.
    soldier->initRoutine();
    uCharacter* anchor = soldier->mpWp[6];
    ASSERT_NE(zeCast<uWp00>(anchor), nullptr);
    anchor->setState(cUnit::StateAlive);
    sUnit::spInstance->addUnit(13, anchor);
    soldier->initRoutine();
    EXPECT_EQ(soldier->mpWp[6], anchor) << "no second anchor";
    EXPECT_NE(soldier->mUCharFlag0 & cHmResources::kFlag0NoEnergy, 0u);
    EXPECT_EQ(soldier->mHeelHeight, 8.2f);

    auto* plain = make<uHm40>(0x01400000);
    plain->initRoutine();
    EXPECT_EQ(plain->mpWp[6], nullptr) << "only kind 32 carries one";
}

TEST_F(HmVariantTest, badVoiceKindsAndAMissingSetPlayNothing) {
    uHm40 soldier;
    for (u32 kind : {0u, 5u, 18u, 19u, 200u, 0xFFFFFFFFu})
        soldier.playVoice(kind);  // no voice set bound
    // Model 0x42 has no fifth set, so from kind 5 on the line lookup gives -1, which must not be
    // used as an index. Kinds 19 to 24 lie past the table as well.
    soldier.mVoiceNo = 4;
    soldier.mId = 0x42;
    for (u32 kind = 0; kind < 25; ++kind)
        soldier.playVoice(kind);
    // There is no result to compare; the test passes when all the calls return.
    SUCCEED();
}

TEST_F(HmVariantTest, theSoldiersRagdollLaunchFollowsItsStrengthRule) {
    // The rows fit a speed of 10 + strength / 20 with a cap of 50: 400 gives 30, 800 gives 50 and
    // 5000 stays at 50. The length of the direction does not matter, since 2 along z still gives
    // 10. Lift counts from 100 on, where it gives 10 upwards, and 1000 gives 30. A zero direction
    // gives a zero launch, so it must not be divided by its length.
    const struct {
        ZeVector3 mDirection;
        s32 mStrength, mLift;
        ZeVector3 mVelocity;
    } cases[] = {
        {ZeVector3(0.0f, 0.0f, 2.0f), 0, 0, ZeVector3(0.0f, 0.0f, 10.0f)},
        {ZeVector3(3.0f, 0.0f, 0.0f), 400, 99, ZeVector3(30.0f, 0.0f, 0.0f)},
        {ZeVector3(0.0f, 0.0f, 1.0f), 5000, 100, ZeVector3(0.0f, 10.0f, 50.0f)},
        {ZeVector3(0.0f, 0.0f, 1.0f), 800, 1000, ZeVector3(0.0f, 30.0f, 50.0f)},
        {ZeVector3(), 300, 0, ZeVector3()},
    };
    for (const auto& c : cases) {
        const ZeVector3 v = uHm40::getSoldierLaunch(c.mDirection, c.mStrength, c.mLift);
        EXPECT_NEAR(v.x, c.mVelocity.x, 1e-4f) << c.mStrength << " " << c.mLift;
        EXPECT_NEAR(v.y, c.mVelocity.y, 1e-4f) << c.mStrength << " " << c.mLift;
        EXPECT_NEAR(v.z, c.mVelocity.z, 1e-4f) << c.mStrength << " " << c.mLift;
    }
}

/// A soldier that records the motions it starts on layer 0.
class RouteSoldier : public uHm40 {
public:
    // The call is virtual, so the starts made inside uHm40 arrive here too. The number is noted
    // before the base class runs, whether or not that class accepts the motion.
    bool startMotion(s32 motion, f32 interFrame, f32 startFrame, f32 speed, u32 attr) override {
        mMotions.push_back(motion);
        return uHm40::startMotion(motion, interFrame, startFrame, speed, attr);
    }
    std::vector<s32> mMotions;
};

TEST_F(HmVariantTest, theSoldiersRouteStepNeverTurnsInPlace) {
    const struct {
        u32 mPose;
        bool mIsWalk;
        s32 mMotion;  // -1: the gait layers, not a motion on layer 0 alone
    } cases[] = {{0, true, 789}, {2, true, 795}, {0, false, 789}, {1, true, -1}, {1, false, -1}};
    for (const auto& c : cases) {
        // RouteSoldier has no class id for createByClassId, so the group, the state and the unit
        // line are set here by hand.
        auto* soldier = new RouteSoldier;
        soldier->mGroup = uCharacter::GroupHuman;
        soldier->setState(cUnit::StateAlive);
        sUnit::spInstance->addUnit(kLine, soldier);
        soldier->mPose = c.mPose;
        const u32 before = soldier->getDirAngle();
        // A unit that turned in place would first play a turn motion here. The soldier has to
        // start its walking motion at once and turn while it moves.
        soldier->moveToward(ZeVector3(-1000.0f, 0.0f, 0.0f), c.mIsWalk, false);  // a quarter turn away
        if (c.mMotion >= 0) {
            EXPECT_EQ(soldier->mMotions, std::vector<s32>{c.mMotion}) << "pose " << c.mPose;
        }
        for (s32 motion : soldier->mMotions)
            EXPECT_TRUE(motion == c.mMotion || c.mMotion < 0) << "no turn motion, pose " << c.mPose;
        // This brings the difference into the range -2048 to 2047 across the wrap of the angle:
        // from 100 to 4068 is 3968, which becomes -128. The check allows one unit either way
        // around the step of 128, far less than the 1024 still to turn.
        const s32 turned = s32(u32(soldier->getDirAngle() - before + 2048) & 0xFFF) - 2048;
        EXPECT_LE(std::abs(turned), 129) << "step 128";
        EXPECT_GE(std::abs(turned), 127);
    }
}

TEST_F(HmVariantTest, theDyingShotFiresOnceTheMotionMarksItFromTheWeaponsMuzzle) {
    const struct {
        bool mIsMarked;
        bool mIsPuppet;  // its shots otherwise start at its last fire point
    } cases[] = {{false, false}, {true, false}, {true, true}};
    for (const auto& c : cases) {
        auto* soldier = make<uHm40>(0x01400000);
        TestGun* weapon = gun();
        soldier->equipWeapon(weapon, 0);
        weapon->update();  // the equip step takes the holder
        ASSERT_EQ(weapon->mpHolder, soldier);
        if (c.mIsPuppet)
            soldier->mUCharFlag0 |= uCharacter::Flag0Puppet;
        weapon->setPos(ZeVector3(10.0f, 20.0f, 30.0f));
        // The last fire point lies far away from the weapon, so a shot that used it would miss the
        // comparison with the muzzle below.
        soldier->mShootFirePos[0] = ZeVector3(9000.0f, 9000.0f, 9000.0f);
        soldier->mRno1 = uHuman::ModeDeath;
        soldier->mRno2 = 197;
        soldier->mRno3 = 0;
        soldier->modeHandler4();
        EXPECT_EQ(soldier->mShotReq & 1, 0);
        // The sequence word of layer 0 is written after the opening call, as a playing motion
        // would do when it reaches its mark. Bit 0 is the mark, and only with it does the second
        // call raise bit 0 of mShotReq.
        soldier->mMotSeq[0] = c.mIsMarked ? 1u : 0u;
        soldier->modeHandler4();
        EXPECT_EQ((soldier->mShotReq & 1) != 0, c.mIsMarked);
        EXPECT_EQ(soldier->mActReqNo, packed(4, 18)) << "an enemy holds dying after its last motion";
        ZeVector3 muzzle;
        weapon->getMuzzlePos(muzzle);
        if (c.mIsMarked) {
            EXPECT_TRUE(nearVec(soldier->mShootTargetPos, muzzle, 1e-3f)) << "puppet " << c.mIsPuppet;
        }
    }
}

// The first table pairs an action with its motion and with whether the soldier stays busy during
// it. Action 165 is different: it chooses one of four turns from the direction to mTargetPos.
TEST_F(HmVariantTest, theSoldiersUseTablePlaysItsMotionsBusyOrFree) {
    const struct {
        u8 mAction;
        s32 mMotion;
        bool mIsBusy;
    } cases[] = {{128, 784, false}, {131, 787, true},  {137, 795, false}, {138, 126, true},
                 {146, 771, true},  {147, 768, false}, {160, 809, false}, {162, 811, false},
                 {164, 813, true},  {176, 776, true},  {179, 819, true}};
    for (const auto& c : cases) {
        auto* soldier = new RouteSoldier;
        soldier->mGroup = uCharacter::GroupHuman;
        soldier->setState(cUnit::StateAlive);
        sUnit::spInstance->addUnit(kLine, soldier);
        soldier->mRno1 = uHuman::ModeUse;
        soldier->mRno2 = c.mAction;
        soldier->mRno3 = 0;
        soldier->modeHandler2();
        ASSERT_FALSE(soldier->mMotions.empty()) << u32(c.mAction);
        // The last start is compared, so motions started earlier in the same call do not matter.
        EXPECT_EQ(soldier->mMotions.back(), c.mMotion) << u32(c.mAction);
        EXPECT_EQ((soldier->mStatus & uHuman::kStatusBusy) != 0, c.mIsBusy) << u32(c.mAction);
    }
    const struct {
        ZeVector3 mTarget;
        s32 mMotion;
    } turns[] = {{ZeVector3(-1000.0f, 0.0f, 0.0f), 799},
                 {ZeVector3(1000.0f, 0.0f, 0.0f), 801},
                 {ZeVector3(-10.0f, 0.0f, -1000.0f), 798},
                 {ZeVector3(10.0f, 0.0f, -1000.0f), 800}};
    for (const auto& t : turns) {
        auto* soldier = new RouteSoldier;
        soldier->mGroup = uCharacter::GroupHuman;
        soldier->setState(cUnit::StateAlive);
        sUnit::spInstance->addUnit(kLine, soldier);
        soldier->mTargetPos = t.mTarget;
        soldier->mRno1 = uHuman::ModeUse;
        soldier->mRno2 = 165;
        soldier->mRno3 = 0;
        soldier->modeHandler2();
        const s32 side = soldier->getSignedAngleTo(t.mTarget);
        ASSERT_FALSE(soldier->mMotions.empty());
        EXPECT_EQ(soldier->mMotions.back(), t.mMotion) << "signed angle " << side;
        EXPECT_NE(soldier->mStatus & uHuman::kStatusBusy, 0u);
    }
}

TEST_F(HmVariantTest, theSoldiersSightLooksAlongTheirEyeOrientation) {
    // Each body faces +z; the point lies 1000 behind it. A quarter circle of view, 5000 of range.
    const ZeVector3 behind(0.0f, 0.0f, -1000.0f);
    // A half turn about the vertical axis: the x and z rows are negated, and the position is
    // raised to 160. The z row is the facing, so this joint looks at the point behind the body.
    ZeMatrix turned = ZeMatrix::identity();
    turned.setRow(0, ZeVector3(-1.0f, 0.0f, 0.0f), 0.0f);
    turned.setRow(2, ZeVector3(0.0f, 0.0f, -1.0f), 0.0f);
    turned.setRow(3, ZeVector3(0.0f, 160.0f, 0.0f), 1.0f);
    // Joint 10 has to exist, so there are eleven matrices. The other ten keep the default facing,
    // and reading any of them would leave the point unseen.
    std::vector<ZeMatrix> joints(11, placedAt(ZeVector3(0.0f, 100.0f, 0.0f)));
    joints[10] = turned;

    uHm01 plain;
    uHm05 special;
    JointedHuman<uHm40> soldier;
    soldier.giveJoints(joints);
    uHm40 soldierWithoutJoints;
    const struct {
        const char* mpName;
        uHuman* mpUnit;
        bool mIsSeen;
    } cases[] = {{"uHm01 looks along its body", &plain, false},
                 {"uHm05 looks at its target", &special, true},
                 {"uHm40 looks along joint 10", &soldier, true},
                 {"uHm40 without joints looks along its body", &soldierWithoutJoints, false}};
    for (const auto& c : cases) {
        uHuman& unit = *c.mpUnit;
        unit.setControlStatus(uCharacter::ControlPlayer);
        // 1024 of 4096 units is the quarter circle, so a point straight behind lies well outside
        // it, while 1000 is well within the range of 5000. The direction of the eye alone decides
        // each row.
        unit.mCharParam.mViewAngle = 1024;
        unit.mCharParam.mViewRange = 5000;
        unit.mTargetPos = behind;
        EXPECT_EQ(unit.seesPos(behind, true, true), c.mIsSeen) << c.mpName;
    }
    EXPECT_TRUE(plain.seesPos(-behind, true, true)) << "ahead of the body";
    ZeQuaternion eye;
    // A target on the side separates the eye from the body: the eye's forward axis has to point
    // along +x while the body has not turned.
    special.mTargetPos = ZeVector3(1000.0f, 0.0f, 0.0f);
    special.getQuat(eye);
    const ZeVector3 forward = transformVector(ZeVector3(0.0f, 0.0f, 1.0f), quatToMatrix(eye));
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
}

TEST_F(HmVariantTest, theMechPartCharactersHaveTheirOwnWaterContactEffect) {
    uHm60 hm60;
    uHm62 hm62;
    uHm63 hm63;
    uHm01 hm01;
    // uHm60 and uHm01 share the effect 0x05000180, and uHm62 and uHm63 each give a number of their
    // own. The call goes through a uCharacter pointer, so the answer has to come from the actual
    // class.
    const struct {
        const uCharacter* mpUnit;
        u32 mEffect;
    } cases[] = {{&hm60, 0x05000180}, {&hm62, 0x050001AC}, {&hm63, 0x050001AD}, {&hm01, 0x05000180}};
    for (const auto& c : cases)
        EXPECT_EQ(c.mpUnit->getWadeEffectId(), c.mEffect) << c.mpUnit->getClassInfo()->getName();
}
