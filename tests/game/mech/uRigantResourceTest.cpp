/*
 * Exercises the mech units against generated data files: how they bind and release counted
 * resource sets, and which effects, sounds, bodies and poses their actions produce. A test writes
 * the files first, places a unit, and lets frame() run the bind, so a change to paths or flags has
 * to come between placing and stepping. The sets sit in static managers shared by the units of a
 * class, with one common set on top, so the load counts read there show who still holds what. The
 * action tests skip that path where they can: they set the state numbers by hand, call one action,
 * then drain the effect line or the sound queue. Units belong to the test, which unlinks and
 * deletes them so that the counts fall again.
 */
#include "GameAreaSupport.h"
#include "MechTestSupport.h"
#include "OmTestRig.h"
#include "rHavokConstraintLayout.h"
#include "rSoundWed.h"
#include "sInfoManager.h"
#include "uGh12.h"
#include "uOmRgParts.h"
#include "uRg00.h"
#include "uRg02.h"
#include "uRg03.h"
#include "uRg04.h"
#include "uRg20.h"
#include "uRg41.h"
#include "uRgE0.h"
#include "uRgE3.h"
#include "uRgFB.h"

#include <algorithm>
#include <vector>

namespace {

// The order matters. The list is written from the front and a shortened set loses its last ids,
// while the tests address load counters by position: index 0 for the first entry and 41 for the
// last of the 42.
const std::vector<u32> kCommonIds = {0x04000002, 0x04000004, 0x04000003, 0x04000006, 0x04000007, 0x00000007,
                                     0x00000002, 0x00000001, 0x0000001C, 0x00000009, 0x00000008, 0x04000008,
                                     0x04000000, 0x04000001, 0x00000005, 0x00000006, 0x03000005, 0x0400011C,
                                     0x04000005, 0x0400011D, 0x0400011E, 0x0400011F, 0x04000120, 0x04000121,
                                     0x04000122, 0x00000135, 0x00000131, 0x00000130, 0x00000132, 0x00000133,
                                     0x00000134, 0x00000136, 0x00000137, 0x03000043, 0x0500008E, 0x00000125,
                                     0x00000126, 0x04000139, 0x04000162, 0x04000163, 0x04000164, 0x04000165};

/// The common mech files written into the data folder: the common bank and one effect file per id,
/// all but the last `missing`.
class MechResourceTest : public OmTestRig {
protected:
    // The base set-up has to run first because it provides mpMain. A delta of 1 makes one frame()
    // one whole step, which the frame counts and exact values expected further down build on.
    void SetUp() override {
        OmTestRig::SetUp();
        mpMain->setDelta(1.0f);
    }
    // With missing = 1 the loop stops at index 40, so 41 files exist and 0x04000165 has none.
    // Adding on the left side of the comparison, not subtracting from the size, keeps the unsigned
    // arithmetic from wrapping: a count above 42 simply writes no effect file.
    void writeCommon(u32 missing = 0) {
        writeSound("RG_COMMON\\RG_COMMON", 128);
        for (size_t i = 0; i + missing < kCommonIds.size(); ++i) {
            const char* path = sVelderEffect::getFilePath(kCommonIds[i]);
            // A failed ASSERT leaves only this helper, not the test that called it, so the id is
            // printed to show which entry has no path.
            ASSERT_NE(path, nullptr) << kCommonIds[i];
            writeFile(path, "esl", lineTrailEffectList());
        }
    }
    /// Every file `files` declares: a model of 60 joints, 40 hit nodes, the banks, a two-box constraint
    /// layout, the engine's envelope, curve and bank, and the listed effects.
    void writeModelFiles(const RigantModelFiles& files) {
        writeModel(files.mpModel, 60);
        writeMotion(files.mpMotion);
        writeCollision(files.mpHit, 40);
        // The bank table may have empty slots, which are null and passed over.
        for (const char* bank : files.mpSound) {
            if (bank)
                writeSound(bank, 128);
        }
        if (files.mpConstraint)
            writeChainLayout(files.mpConstraint, 2);
        // The envelope's name decides for the whole engine sound. When it is set, the curve and
        // bank names must be set too, since both are used without a test of their own.
        if (files.mpEngineWed)
            writeEngine(files.mpEngineWed, files.mpEngineRrd, files.mpEngineSe);
        // The ids are packed as four bytes each, lowest byte first: 25 01 00 04 gives 0x04000125.
        // Comparing i + 4 with the size ignores an incomplete group at the end and copes with a
        // size of zero. Each byte is widened before its shift, so a high top byte does not run
        // into a sign bit.
        for (u32 i = 0; i + 4 <= files.mEffectSize; i += 4) {
            const u8* b = files.mpEffects + i;
            writeEffects({u32(b[0]) | u32(b[1]) << 8 | u32(b[2]) << 16 | u32(b[3]) << 24});
        }
    }
    /// An engine sound's envelope, curve and bank.
    void writeEngine(const char* envelope, const char* curve, const char* bank) {
        // The content is a plain run of bytes with value 1. Only the length follows the loader's
        // own constant, so the file keeps up with a change of kDataSize.
        writeFile(std::string("SoundN\\rave\\") + envelope, "wed",
                  std::string(rSoundWed::kDataSize + 4, '\1'));
        writeFile(std::string("SoundN\\rave\\") + curve, "rrd", std::string(rSoundRrd::kDataSize + 4, '\1'));
        writeSound(bank, 8);
    }
    // The unit is not bound on return; that happens in the next frame(). Callers use the gap to
    // change mpModelPath, mUsesFiles, the position or the work values. The no-cull flag is set
    // before the unit joins its line, so being out of view cannot stop it from running. The caller
    // gets rid of it with remove().
    TestRigMech* placeMech() {
        auto* unit = static_cast<TestRigMech*>(uCharacter::createByClassId(TestRigMech::kClassId));
        EXPECT_NE(unit, nullptr);
        unit->mUCharFlag0 |= uCharacter::Flag0NoCull;
        EXPECT_TRUE(sUnit::spInstance->addUnit(kObjectLine, unit));
        return unit;
    }
    /// The file names of the effect units the mech requested since the last call, off its effect line.
    static std::vector<std::string> takeMechEffects() {
        // The top of the line is fetched anew on each pass because the previous unit has just been
        // deleted. Units of another kind on this line are deleted as well but not listed, so the
        // loop ends with an empty line and the next call sees new requests only.
        std::vector<std::string> files;
        while (cUnit* unit = sUnit::spInstance->getLine(kMechEffectLine).getTop()) {
            if (auto* edit = zeCast<uVelderEffectEdit>(unit))
                files.push_back(edit->getUnitName());
            remove(unit);
        }
        return files;
    }
    static constexpr u32 kMechEffectLine = 18;
    // Unlinking comes before the delete so that the line never points at freed memory. The
    // caller's pointer is dead afterwards. For a bound mech this is also the step that gives its
    // loads back.
    static void remove(cUnit* unit) {
        sUnit::spInstance->removeUnit(unit);
        delete unit;
    }
    /// Every triangle of the stage's physics floor at y = 0 of `material`.
    void setFloorMaterial(u32 material) {
        // The four triangles get the same material, so the result of a floor probe does not depend
        // on which of them a unit stands over.
        std::fill(std::begin(mFloorMaterials), std::end(mFloorMaterials), material);
        sHavok::spInstance->setStageMaterials(mFloorMaterials, 4);
    }
    /// How many of `files` are the file of effect `id`.
    static size_t countOf(const std::vector<std::string>& files, u32 id) {
        // Names are compared whole, so an effect with a similar name is not counted.
        return size_t(std::count(files.begin(), files.end(), effectFile(id)));
    }

    u32 mFloorMaterials[4] = {};
};

// Follows the counters from two holders to none: both units bind in one frame, giving 2 loads for
// the bank and for the last effect, then 1 after the first removal, then no item at all.
TEST_F(MechResourceTest, TwoMechsShareTheCommonSetAndTheLastReleasesIt) {
    writeCommon();
    TestRigMech* first = placeMech();
    TestRigMech* second = placeMech();
    frame();
    for (TestRigMech* unit : {first, second})
        EXPECT_EQ(unit->getState(), cUnit::StateAlive);
    const cResItem* item = uRigant::mResMan.getItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->mEffectNum, 42u);
    // Slot 3 is the common bank's place in the set, and the load counters use the same index.
    EXPECT_STREQ(item->mpSoundName[3], "RG_COMMON\\RG_COMMON");
    EXPECT_EQ(item->mLoadSoundNum[3], 2u);  // one load for each unit
    EXPECT_EQ(item->mpLoadEffectNum[41], 2u);
    remove(first);
    // The same item pointer shows that the set stayed loaded, and was not freed and built again
    // for the second mech.
    ASSERT_EQ(uRigant::mResMan.getItem(), item);
    EXPECT_EQ(item->mLoadSoundNum[3], 1u);  // one release for the whole chain of the deleted unit
    EXPECT_EQ(item->mpLoadEffectNum[0], 1u);
    remove(second);
    EXPECT_EQ(uRigant::mResMan.getItem(), nullptr);
    // The class's own set has to go together with the common one, because the last unit held a
    // load in each.
    EXPECT_EQ(TestRigMech::sResMan.getItem(), nullptr);
}

// One absent file out of 42 is enough to fail the whole bind. The mech must then leave the alive
// state and keep no part of a set.
TEST_F(MechResourceTest, MissingEffectFileKillsTheMechOnItsFirstFrame) {
    writeCommon(1);
    TestRigMech* unit = placeMech();
    frame();
    EXPECT_NE(unit->getState(), cUnit::StateAlive);
    // Accepts two outcomes of the failed request: no item at all, or an item that counts no
    // effects. Reading mEffectNum directly would crash in the first case.
    EXPECT_EQ(uRigant::mResMan.getItem() ? uRigant::mResMan.getItem()->mEffectNum : 0u, 0u);
    remove(unit);
    EXPECT_EQ(TestRigMech::sResMan.getItem(), nullptr);
}

// Two mechs of one class share both sets, but only one of them binds. The failing one must give
// back just what it took itself, or the live one would lose files it is still using.
TEST_F(MechResourceTest, FailedBindLeavesTheLoadsOfALiveMech) {
    writeCommon();
    TestRigMech* failing = placeMech();
    // The path is swapped after placing and before frame(), so the bind of this unit alone asks
    // for a model that was not written.
    failing->mpModelPath = "model\\rg\\rgfe\\missing";  // its chain stops before the common set
    TestRigMech* live = placeMech();
    frame();
    EXPECT_NE(failing->getState(), cUnit::StateAlive);
    ASSERT_EQ(live->getState(), cUnit::StateAlive);
    const cResItem* common = uRigant::mResMan.getItem();
    const cResItem* own = TestRigMech::sResMan.getItem();
    ASSERT_NE(common, nullptr);
    ASSERT_NE(own, nullptr);
    // Already 1 and not 2 before the removal, since the failing unit never got as far as the
    // common bank. Its removal must therefore take nothing off this counter.
    EXPECT_EQ(common->mLoadSoundNum[3], 1u);
    remove(failing);
    ASSERT_EQ(uRigant::mResMan.getItem(), common);
    // The class set is the sharper check: both units asked for it, so a release that does not look
    // at how far its own bind came would free it here.
    ASSERT_EQ(TestRigMech::sResMan.getItem(), own);
    EXPECT_EQ(common->mLoadSoundNum[3], 1u);
    EXPECT_EQ(common->mpLoadEffectNum[0], 1u);
    EXPECT_EQ(own->mLoadSoundNum[3], 1u);
    remove(live);
    EXPECT_EQ(uRigant::mResMan.getItem(), nullptr);
}

// Deleting an object that never bound must not touch the counters of its class. The loads are
// taken through the static request with no unit behind them, so any change can only come from the
// two deletes.
TEST_F(MechResourceTest, AFixedMechObjectThatNeverBoundReleasesNoneOfItsClassSet) {
    writeCommon();
    writeModel("model\\rg\\rge3\\rge3", 2);
    writeCollision("collision\\rg\\rge3\\rge3", 2);
    ASSERT_TRUE(uRgE3::requestResources());  // the set a live object holds
    const cResItem* own = uRgE3::sResMan.getItem();
    ASSERT_NE(own, nullptr);
    // The lambda keeps the item pointer and reads the counters afresh on each call. The item has
    // to be alive at that point, which is why the pointer is checked again before the second
    // reading.
    const auto loads = [own] {
        return std::vector<u32>{own->mLoadModelNum, own->mLoadObjAdjNum, own->mLoadHitNum,
                                own->mpLoadEffectNum[0]};
    };
    const std::vector<u32> before = loads();
    EXPECT_EQ(before, (std::vector<u32>{1, 1, 1, 1}));
    delete new uRgE3;  // never bound
    // A second class is held to the same rule: its destructor must leave this set alone too.
    delete new uRgE4;
    ASSERT_EQ(uRgE3::sResMan.getItem(), own);
    EXPECT_EQ(loads(), before) << "the holder's loads stay";
    // No unit owns these loads, so the test returns them itself, first the class set and then the
    // common one.
    uRgE3::sResMan.release();
    uRigant::mResMan.release();
    EXPECT_EQ(uRgE3::sResMan.getItem(), nullptr);
    EXPECT_EQ(uRigant::mResMan.getItem(), nullptr);
}

// The same rule for a full mech while another is alive: the single common load belongs to the live
// unit and must still be 1 after the unbound one is deleted.
TEST_F(MechResourceTest, UnboundMechReleasesNothing) {
    writeCommon();
    TestRigMech* live = placeMech();
    frame();
    ASSERT_EQ(live->getState(), cUnit::StateAlive);
    delete new TestRigMech;  // never bound
    ASSERT_NE(uRigant::mResMan.getItem(), nullptr);
    EXPECT_EQ(uRigant::mResMan.getItem()->mLoadSoundNum[3], 1u);
    remove(live);
    EXPECT_EQ(uRigant::mResMan.getItem(), nullptr);
}

// No frame() runs here, so the mechs stay unbound and actStartUp is called directly. That leaves
// the model id and the motion state as the only inputs to the choice of effect.
TEST_F(MechResourceTest, StartUpEffectsByModel) {
    writeEffects({0x050000C4, 0x05000113, 0x05000129, 0x050000C3, 0x05000136, 0x05000134, 0x05000135});
    using Files = std::vector<std::string>;
    // Three ids have a rise effect of their own, while id 0x00 stands for models without one and
    // must request nothing.
    const std::pair<u8, Files> rises[] = {{0x04, {effectFile(0x050000C4)}},
                                          {0x55, {effectFile(0x05000113)}},
                                          {0x82, {effectFile(0x05000129)}},
                                          {0x00, {}}};
    for (const auto& [id, files] : rises) {
        TestRigMech* unit = placeMech();
        unit->mId = id;
        unit->actStartUp();
        EXPECT_EQ(takeMechEffects(), files) << int(id);
        remove(unit);
    }
    struct Steam {
        u8 id;
        s32 motion;
        u32 sequence;
        Files files;
    };
    // Steam needs the model, the motion number and the sequence value to agree. Model 0x01 in
    // motion 127 gives two effects with sequence 2 and none with sequence 1, and model 0x34 gives
    // none even with matching motion values.
    const Steam steams[] = {
        {0x01, 127, 2, {effectFile(0x050000C3), effectFile(0x05000136)}},
        {0x30, 127, 2, {effectFile(0x050000C3)}},
        {0x84, 202, 2, {effectFile(0x05000134), effectFile(0x05000135)}},
        {0x34, 127, 2, {}},
        {0x01, 127, 1, {}},
    };
    for (const Steam& steam : steams) {
        TestRigMech* unit = placeMech();
        unit->mId = steam.id;
        // Goes straight to the step of the start-up that looks at the motion, without playing the
        // steps before it.
        unit->mRno3 = 2;
        unit->getMotion(0).mMotionNo = steam.motion;
        unit->getMotion(0).mSequence[0] = steam.sequence;
        unit->actStartUp();
        auto files = takeMechEffects();
        // Both lists are sorted because the order in which the two effects are requested does not
        // matter. Their number still does, so a doubled request fails.
        std::sort(files.begin(), files.end());
        Files expected = steam.files;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(files, expected) << int(steam.id) << " " << steam.motion;
        remove(unit);
    }
}

// Walks one blow-up death call by call: the first call creates the bodies, the 151st sets off the
// explosion, and the 181st finishes and reports the defeat.
TEST_F(MechResourceTest, BlowUpFlingsTheBodiesThenExplodesAndReports) {
    writeModel("model\\rg\\rgfe\\rgfe", 2);
    writeChainLayout("tool\\Havok\\Constraint\\rgfe", 2);
    TestRigMech* unit = placeMech();
    // With files off the unit comes alive without any resource set, so the test hands it the
    // model, the hit data and the layout itself.
    unit->mUsesFiles = false;
    ASSERT_TRUE(unit->loadModel("model\\rg\\rgfe\\rgfe"));
    ASSERT_TRUE(unit->mHit.init(unit, 1, true));
    frame();
    rHavokConstraintLayout* layout = nullptr;
    // The pointer obtained here stays the test's to release. The unit only borrows it through
    // mpRagdollLayout.
    ASSERT_TRUE(unit->loadHavokConstraint(&layout, "tool\\Havok\\Constraint\\rgfe"));
    unit->mpRagdollLayout = layout;
    // A hit along +X with 2000 blow points has to come out as a speed of 6 along X and 10 upwards,
    // with a spin of 60 about X.
    unit->mHit.mpDmgInfo->DmgVec = {1.0f, 0.0f, 0.0f};
    unit->mHit.mpDmgInfo->BlownPoint = 2000;
    // Without this status bit the death would not count as a boss defeat, and the counter checked
    // at the end would not move.
    unit->mStatus |= uRigant::kStatusReportDefeat;
    unit->mRno3 = 0;
    // Taken before the first call so that the rise can be measured: the layout has two boxes,
    // hence two more bodies, and removal must come back to this number.
    const u32 bodies = bodyNum();
    EXPECT_FALSE(unit->actDieBlowUp());
    ASSERT_NE(unit->mpRagdollBody[0], nullptr);
    EXPECT_EQ(bodyNum(), bodies + 2);
    ZeVector3 linear, angular;
    sHavok::spInstance->getLinearVelocity(linear, unit->mpRagdollBody[0]);
    sHavok::spInstance->getAngularVelocity(angular, unit->mpRagdollBody[0]);
    EXPECT_NEAR(linear.x, 6.0f, 1e-3f);
    EXPECT_NEAR(linear.y, 10.0f, 1e-3f);
    EXPECT_NEAR(linear.z, 0.0f, 1e-3f);
    EXPECT_NEAR(angular.x, 60.0f, 1e-3f);
    EXPECT_NEAR(angular.y, 0.0f, 1e-3f);

    const auto shells = [] { return sUnit::spInstance->getLine(17).getTop() != nullptr; };
    // Call 1 was made above and this loop makes 149 more. The blast must still be absent after
    // call 150 and appear on call 151.
    for (u32 i = 1; i < 150; ++i)
        EXPECT_FALSE(unit->actDieBlowUp());
    EXPECT_FALSE(shells());
    EXPECT_FALSE(unit->actDieBlowUp());
    EXPECT_TRUE(shells());  // the death explosion's blast shell
    const u32 defeats = sInfoManager::spInstance->mBossDefeatNum;
    // Calls 152 to 180. They must neither end the action nor touch the counter; only call 181, the
    // 30th after the explosion, does both.
    for (u32 i = 1; i < 30; ++i)
        EXPECT_FALSE(unit->actDieBlowUp());
    EXPECT_EQ(sInfoManager::spInstance->mBossDefeatNum, defeats);
    EXPECT_TRUE(unit->actDieBlowUp());
    EXPECT_EQ(sInfoManager::spInstance->mBossDefeatNum, defeats + 1);
    EXPECT_TRUE(unit->actDieBlowUp());  // done on every later call, reported once
    EXPECT_EQ(sInfoManager::spInstance->mBossDefeatNum, defeats + 1);

    // A quarter turn about Y has w near 0.707. It is set so that the reset to w = 1 by
    // removeBodies can be seen; from an unturned pose the check would pass by itself.
    unit->setQuat(ZeQuaternion(0.0f, 0.7071068f, 0.0f, 0.7071068f));
    unit->removeBodies();
    EXPECT_EQ(bodyNum(), bodies);
    EXPECT_EQ(unit->mpRagdollBody[0], nullptr);
    EXPECT_FLOAT_EQ(unit->getQuat().w, 1.0f);
    // The blast shells are units of their own and do not go away with the mech, so their line is
    // emptied by hand.
    while (cUnit* shell = sUnit::spInstance->getLine(17).getTop())
        remove(shell);
    // The unit gives up its borrowed layout before it is deleted, because the test releases it
    // afterwards.
    unit->mpRagdollLayout = nullptr;
    remove(unit);
    layout->release();
}

// The ring speed moves by 1 per call towards a target: 16 in action category 0 and 256 in category
// 1. Without a controller it drops to zero at once.
TEST_F(MechResourceTest, RingSettlesAcceleratesAndStopsWithoutAController) {
    writeModel("model\\rg\\rgfe\\rgfe", 2);
    TestRigMech* unit = placeMech();
    unit->mUsesFiles = false;
    ASSERT_TRUE(unit->loadModel("model\\rg\\rgfe\\rgfe"));
    // Joint 1 is the second and last joint of this two-joint model.
    unit->mRingJoint = 1;
    unit->mControlStatus = uCharacter::ControlEnemy;
    const auto run = [&](u32 frames) {
        for (u32 i = 0; i < frames; ++i)
            unit->rotateRing();
    };
    unit->mActionCategory = 0;
    // From rest, 15 calls give exactly 15, one short of the target. Five more calls must then stop
    // at 16 and not run on to 20.
    run(15);
    EXPECT_FLOAT_EQ(unit->mRingInc, 15.0f);
    run(5);
    EXPECT_FLOAT_EQ(unit->mRingInc, 16.0f);  // settled from below
    unit->mActionCategory = 1;
    // 16 + 239 = 255, the last value below the limit. One further call reaches 256, and the ten
    // after that must leave it there.
    run(239);
    EXPECT_FLOAT_EQ(unit->mRingInc, 255.0f);
    run(1);
    EXPECT_FLOAT_EQ(unit->mRingInc, 256.0f);
    run(10);
    EXPECT_FLOAT_EQ(unit->mRingInc, 256.0f);
    // The ring's position wraps within 0 to 4096 and excludes the upper end, however long it
    // turns.
    EXPECT_LT(unit->mRingCnt, 4096.0f);
    EXPECT_GE(unit->mRingCnt, 0.0f);
    unit->mActionCategory = 0;
    // 256 - 240 = 16, so slowing down uses the same step of 1 as speeding up.
    run(240);
    EXPECT_FLOAT_EQ(unit->mRingInc, 16.0f);  // settled from above
    // A copy and not a reference, since the next call changes the joint's rotation in place.
    const ZeQuaternion before = unit->getJoint(1)->mQuat;
    run(1);
    EXPECT_NE(unit->getJoint(1)->mQuat.x, before.x);  // turned about its X axis
    unit->mControlStatus = uCharacter::ControlNone;
    // A single call clears both the speed and the position; there is no gradual slowing in this
    // case.
    run(1);
    EXPECT_FLOAT_EQ(unit->mRingInc, 0.0f);
    EXPECT_FLOAT_EQ(unit->mRingCnt, 0.0f);
    remove(unit);
}

// The voice entry depends on the model id: 0x00 plays 114, 0x01 plays 99, and -1 in the table
// marks a model that stays silent.
TEST_F(MechResourceTest, CommonVoiceByModel) {
    rSoundRequest* bank = writeSound("RG_COMMON\\RG_COMMON", 128);
    // Empties the queue, so that the first case counts only its own request.
    takeSounds();
    for (const auto& [id, se] : {std::pair<u8, s32>{0x00, 114}, {0x01, 99}, {0x02, -1}}) {
        // This unit never joins a line, so a unique_ptr can own it and no removal is needed.
        auto unit = std::unique_ptr<TestRigMech>(new TestRigMech);
        unit->mId = id;
        unit->mControlStatus = uCharacter::ControlEnemy;
        unit->playCommonVoice(3);
        const auto plays = takeSounds();
        if (se < 0) {
            EXPECT_TRUE(plays.empty()) << int(id);
        } else {
            ASSERT_EQ(plays.size(), 1u) << int(id);
            // Both halves of the request are checked, because the right entry number played from
            // another bank would be a different sound.
            EXPECT_EQ(plays[0].first, bank);
            EXPECT_EQ(plays[0].second, se);
        }
    }
}

}  // namespace

namespace {

/// Rows 0 to 2 of `a` and `b` alike.
bool sameRotation(const ZeMatrix& a, const ZeMatrix& b) {
    // Row 3 holds the translation and is left out, so callers can compare the place separately and
    // with their own tolerance.
    for (u32 r = 0; r < 3; ++r) {
        if (!nearVec(a.row(r), b.row(r), 1e-5f))
            return false;
    }
    return true;
}

// After the call both joints must have the same rotation, with one axis along the line between
// them, while each keeps its own position. The kinds tried are held to these rules alike, and kind
// 7 must give the plain identity as well.
TEST_F(MechResourceTest, JointPairSharesOneBasisAndKeepsItsPlaces) {
    writeModel("model\\rg\\rgfe\\rgfe", 2, false);
    TestRigMech* unit = placeMech();
    unit->mUsesFiles = false;
    ASSERT_TRUE(unit->loadModel("model\\rg\\rgfe\\rgfe"));
    frame();
    for (const u32 kind : {0u, 1u, 0x10u, 0x20u, 0x11u, 7u}) {
        SCOPED_TRACE(kind);
        ZeVector3 a, b;
        // Read again for every kind, before the call, because the joints still carry the matrices
        // left by the previous kind.
        unit->getJointWorldPos(a, 1);
        unit->getJointWorldPos(b, 0);
        unit->alignJointPair(kind, 1, 0);
        // References to the live matrices. They are bound after the call here, but they would show
        // its result either way.
        const ZeMatrix& first = unit->getJoint(1)->mWorldMat;
        const ZeMatrix& second = unit->getJoint(0)->mWorldMat;
        EXPECT_TRUE(nearVec(first.translation(), a, 1e-4f));
        EXPECT_TRUE(nearVec(second.translation(), b, 1e-4f));
        EXPECT_TRUE(sameRotation(first, second));
        bool alongPair = false;
        // The joints of this model lie apart along X, so some row must have an X part of 1 or -1.
        // The inner fabs lets the axis point either way: -1 gives |1 - 1| = 0 and passes.
        for (u32 r = 0; r < 3; ++r)
            alongPair |= std::fabs(std::fabs(first.row(r).x) - 1.0f) < 1e-4f;
        EXPECT_TRUE(alongPair);
        if (kind == 7u) {
            EXPECT_TRUE(sameRotation(first, ZeMatrix::identity()));
        }
    }
    const ZeMatrix before = unit->getJoint(0)->mWorldMat;
    // The model has joints 0 and 1 only. A pair that names joint 5 must leave its valid partner as
    // it was, compared with the copy taken just before.
    unit->alignJointPair(1, 5, 0);
    EXPECT_TRUE(sameRotation(unit->getJoint(0)->mWorldMat, before));
    remove(unit);
}

// afterTransform gives joint 0 the rotation of the initial placement but keeps its position, and
// leaves joint 1 alone.
TEST_F(MechResourceTest, CannonBaseJointKeepsThePlacementDirection) {
    writeModel("model\\rg\\rgfe\\rgfe", 2);
    uRgE0 cannon;
    ASSERT_TRUE(cannon.loadModel("model\\rg\\rgfe\\rgfe"));
    // Identity differs from the quarter turn put into the joints, so a restored base cannot be
    // mistaken for an untouched one.
    cannon.mInitQuat = ZeQuaternion::identity();
    ZeMatrix turned = quatToMatrix(ZeQuaternion(0.0f, 0.7071068f, 0.0f, 0.7071068f));
    turned.setRow(3, ZeVector3(5.0f, 6.0f, 7.0f), 1.0f);
    // Both joints get the same matrix, so any difference between them afterwards is the work of
    // afterTransform.
    cannon.getJoint(0)->mWorldMat = turned;
    cannon.getJoint(1)->mWorldMat = turned;
    cannon.afterTransform();
    EXPECT_TRUE(sameRotation(cannon.getJoint(0)->mWorldMat, ZeMatrix::identity()));
    EXPECT_TRUE(nearVec(cannon.getJoint(0)->mWorldMat.translation(), {5.0f, 6.0f, 7.0f}, 1e-5f));
    EXPECT_TRUE(sameRotation(cannon.getJoint(1)->mWorldMat, turned));
}

}  // namespace

namespace {

// A mech whose work value holds a dig count starts a companion unit in its first frame, at its own
// position and aimed at itself. With a count of 0 there is no companion.
TEST_F(MechResourceTest, DigCountStartsItsCompanionOnLine13) {
    writeCommon();
    for (const u32 count : {7u, 0u}) {
        SCOPED_TRACE(count);
        TestRigMech* unit = placeMech();
        unit->mUsesFiles = false;
        // The count is the low 16 bits. The upper half is filled so that a reader which forgets to
        // mask is caught: 0xABCD0007 must give 7, both in the mech and in the value handed on.
        unit->setUserWork(3, 0xABCD0000u | count);
        // Has to precede frame(), since the companion takes over the position the mech has when it
        // starts.
        unit->setPos({30.0f, 0.0f, 40.0f});
        frame();
        EXPECT_EQ(unit->mItemDigCnt, s16(count));
        uCharacter* companion = nullptr;
        for (cUnit* other = sUnit::spInstance->getLine(13).getTop(); other; other = other->getNext()) {
            // Other units may share the line, so the companion is recognised by its target and not
            // by its place in the list.
            if (auto* character = zeCast<uCharacter>(other); character && character->mpTarget == unit)
                companion = character;
        }
        EXPECT_EQ(companion != nullptr, count != 0);
        if (companion) {
            EXPECT_EQ(companion->mGroup, 6);
            EXPECT_EQ(companion->mId, 0x81);
            EXPECT_EQ(companion->mUserWork[3], count);
            EXPECT_TRUE(nearVec(companion->getPos(), {30.0f, 0.0f, 40.0f}, 1e-4f));
            // Removed before the mech, because it still holds a pointer to it.
            remove(companion);
        }
        remove(unit);
    }
}

}  // namespace

namespace {

// Two mechs that load their class set, a set of parts and the common set. The first removal must
// lower each count and free none of the three; the second must free them all.
TEST_F(MechResourceTest, TwoEightPartMechsShareOneSetAndTheLastReleasesIt) {
    writeCommon();
    writeModelFiles(uRg04::files());
    // The part's model is not listed among the mech's own files, so it is written separately.
    writeModel("model\\rg\\rg04\\om0001");
    cUnit* mechs[2] = {};
    for (cUnit*& unit : mechs) {
        unit = uCharacter::createByClassId(uRg04::kClassId);
        ASSERT_NE(unit, nullptr);
        ASSERT_TRUE(sUnit::spInstance->addUnit(kObjectLine, unit));
    }
    frame();
    for (cUnit* unit : mechs)
        EXPECT_EQ(unit->getState(), cUnit::StateAlive);
    const cResItem* set = uRg04::sResMan.getItem();
    ASSERT_NE(set, nullptr);
    ASSERT_NE(set->mpModel, nullptr);
    EXPECT_STREQ(set->mpModel->getPath(), "model\\rg\\rg04\\rg04");
    EXPECT_EQ(set->mEffectNum, 25u);
    EXPECT_EQ(set->mLoadModelNum, 2u) << "one load for each unit";
    EXPECT_EQ(set->mLoadSoundNum[0], 2u);
    // Checks the sound object inside the unit, not just the set: loading the envelope is not
    // enough if it is never handed to the engine.
    EXPECT_NE(static_cast<uRg04*>(mechs[0])->mEngine.mpWed, nullptr) << "the engine's envelope bound";
    ASSERT_NE(uOmRgParts32::sResMan.getItem(), nullptr);
    remove(mechs[0]);
    ASSERT_EQ(uRg04::sResMan.getItem(), set);
    EXPECT_EQ(set->mLoadModelNum, 1u);
    // The part set has to outlive the first mech, as the second one still depends on it.
    EXPECT_NE(uOmRgParts32::sResMan.getItem(), nullptr);
    EXPECT_NE(uRigant::mResMan.getItem(), nullptr);
    remove(mechs[1]);
    EXPECT_EQ(uRg04::sResMan.getItem(), nullptr);
    EXPECT_EQ(uOmRgParts32::sResMan.getItem(), nullptr);
    EXPECT_EQ(uRigant::mResMan.getItem(), nullptr);
}

// A bind that breaks off at the engine's curve must fail the mech and leave neither the class set
// nor the common set behind.
TEST_F(MechResourceTest, EightPartMechWithoutItsEngineCurveFailsCleanly) {
    writeCommon();
    // This is a copy, so renaming the curve changes only what gets written. The mech still asks
    // for the name in its own list and does not find it.
    RigantModelFiles files = uRg04::files();
    files.mpEngineRrd = "EG_RGFFFF";  // writes a curve under another name
    writeModelFiles(files);
    writeModel("model\\rg\\rg04\\om0001");
    cUnit* unit = uCharacter::createByClassId(uRg04::kClassId);
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(sUnit::spInstance->addUnit(kObjectLine, unit));
    frame();
    EXPECT_NE(unit->getState(), cUnit::StateAlive);
    remove(unit);
    EXPECT_EQ(uRg04::sResMan.getItem(), nullptr);
    EXPECT_EQ(uRigant::mResMan.getItem(), nullptr);
}

// Covers three ways to bind extra files: a layout from a given slot, an engine from given slots,
// and an engine from the names in the file list. The result of the bind and the pointers it fills
// are checked separately, since a bind can succeed without an engine.
TEST_F(MechResourceTest, EngineSoundsAndTheLayoutBindFromTheFurtherSlotsTheFilesName) {
    writeCommon();
    writeEngine("EG_RGFE", "EG_RGFE", "RG_ENGINE\\RGFE_ENGINE\\EG_RGFE");
    writeChainLayout("tool\\Havok\\Constraint\\rgfe", 2);
    // An engine sound in further slots 2-4, the layout in slot 5; or the engine in slots 1-3 unnamed.
    const auto engineAt2 = [](cResMan& set) {
        // Starting at 2, the envelope, curve and bank take slots 2, 3 and 4. That leaves slot 5
        // for the layout, and a shift of the start would make the two collide.
        return RigantEngineSe::requestSlots(set, 2, "EG_RGFE", "EG_RGFE",
                                            "RG_ENGINE\\RGFE_ENGINE\\EG_RGFE") &&
               set.setOther(5, &rHavokConstraintLayout::sClassRecord, "tool\\Havok\\Constraint\\rgfe");
    };
    const auto engineAt1 = [](cResMan& set) {
        return RigantEngineSe::requestSlots(set, 1, "EG_RGFE", "EG_RGFE", "RG_ENGINE\\RGFE_ENGINE\\EG_RGFE");
    };
    const auto curveMissing = [](cResMan& set) {
        // No curve was written under this name, so the request fails although the envelope and the
        // bank exist.
        return RigantEngineSe::requestSlots(set, 2, "EG_RGFE", "EG_RGFF", "RG_ENGINE\\RGFE_ENGINE\\EG_RGFE");
    };
    enum Bind { Layout, EngineSlots, Engine };
    struct Case {
        const char* name;
        // A plain function pointer, so the request helpers must be lambdas without captures.
        bool (*others)(cResMan& set);
        Bind bind;
        bool bound, layout, engine;
    };
    const Case cases[] = {
        {"layout of slot 5", engineAt2, Layout, true, true, false},
        {"engine of slots 2-4", engineAt2, EngineSlots, true, false, true},
        {"engine the files do not name", engineAt1, Engine, true, false, false},
        {"engine without its curve", curveMissing, EngineSlots, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRigMech* unit = placeMech();
        unit->mUsesFiles = false;
        // With files off this frame loads nothing, and the bind below starts from an empty class
        // set.
        frame();
        RigantModelFiles files;
        // The highest slot in use is 5, and counting from 0 that makes six.
        files.mOtherNum = 6;
        files.mpRequestOthers = c.others;
        RigantEngineSe engine;
        cResMan& set = TestRigMech::sResMan;
        bool bound = false;
        if (c.bind == Layout)
            bound = rigant_model::bindWithLayout(*unit, set, files, 5);
        else if (c.bind == EngineSlots)
            bound = rigant_model::bindWithEngineSlots(*unit, set, files, engine, 2);
        else
            bound = rigant_model::bindWithEngine(*unit, set, files, engine);
        EXPECT_EQ(bound, c.bound);
        EXPECT_EQ(unit->mpRagdollLayout != nullptr, c.layout);
        // The three engine pointers must agree. With the curve absent even the envelope that could
        // be loaded must not stay bound.
        EXPECT_EQ(engine.mpWed != nullptr, c.engine);
        EXPECT_EQ(engine.mpRrd != nullptr, c.engine);
        EXPECT_EQ(engine.mpRequest != nullptr, c.engine);
        remove(unit);
        // Holds for the failed bind as well: removing the unit gives back the slots that were
        // filled before the failure.
        EXPECT_EQ(set.getItem(), nullptr);
    }
}

// No file is written at all, so this class must come alive without asking for the common set.
TEST_F(MechResourceTest, MinimalMechLivesWithoutLoadingAFile) {
    cUnit* unit = uCharacter::createByClassId(uRg02::kClassId);
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(sUnit::spInstance->addUnit(kObjectLine, unit));
    frame();
    EXPECT_EQ(unit->getState(), cUnit::StateAlive);
    EXPECT_EQ(uRigant::mResMan.getItem(), nullptr);
    remove(unit);
}

}  // namespace

namespace {

// Each of the two classes shows the model file numbered after the other one and carries its own
// saw. The table pairs class, model and saw, so that an exchange put straight by mistake shows up.
TEST_F(MechResourceTest, ChainSawMechsLoadEachOthersModelFileAndCarryTheirSaws) {
    writeCommon();
    writeModel("model\\rg\\rg00\\om0009");
    writeSound("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 8);
    writeSound("WP\\WP_4F00\\WP_4F00", 8);
    writeMotion("motion\\wp\\wp4f\\wp4f");
    writeCollision("collision\\wp\\wp4f\\wp4f");
    writeEffects({0x05000117, 0x00000012});
    struct Case {
        u32 id;
        RigantModelFiles files;
        const cResMan* set;
        const char* model;
        const char* saw;
        u8 sawId;
    };
    // The first class asks for the rg08 model and a wp5f saw with id 0x5F; the second asks for the
    // rg00 model and a wp4f saw with id 0x4F.
    const Case cases[] = {
        {uRg00::kClassId, uRg00::files(), &uRg00::sResMan, "model\\rg\\rg08\\rg08", "model\\wp\\wp5f\\wp5f",
         0x5F},
        {uRg08::kClassId, uRg08::files(), &uRg08::sResMan, "model\\rg\\rg00\\rg00", "model\\wp\\wp4f\\wp4f",
         0x4F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        writeModelFiles(c.files);
        writeModel(c.saw);
        // Both cases are read through uRg00, which supplies the saw slot.
        auto* mech = static_cast<uRg00*>(uCharacter::createByClassId(c.id));
        ASSERT_NE(mech, nullptr);
        ASSERT_TRUE(sUnit::spInstance->addUnit(kObjectLine, mech));
        frame();
        ASSERT_EQ(mech->getState(), cUnit::StateAlive);
        const cResItem* set = c.set->getItem();
        ASSERT_NE(set, nullptr);
        ASSERT_NE(set->mpModel, nullptr);
        EXPECT_STREQ(set->mpModel->getPath(), c.model);
        EXPECT_EQ(set->mEffectNum, 45u);
        uCharacter* saw = mech->mpWp[uRg00::kSawSlot];
        ASSERT_NE(saw, nullptr);
        EXPECT_EQ(saw->mId, c.sawId);
        remove(mech);
        // Checked inside the loop, so one case cannot pass on loads left by the other.
        EXPECT_EQ(c.set->getItem(), nullptr);
    }
}

// The splash needs both the abyss type 255 and the floor material 255, and comes once per death,
// on the first frame where both hold.
TEST_F(MechResourceTest, AbyssDeathSplashesOnceOnlyOverWaterOfTheWaterAbyss) {
    writeEffects({0x4000008});
    struct Case {
        s32 abyss;
        u32 floor;
        u32 laterFloor;  // from the sixth frame on
        size_t splashes;
        size_t laterSplashes;
    };
    // In the first case the floor is water throughout and still gives 1 and then 0. In the last it
    // turns to water later, so the splash moves from the first count to the second.
    const Case cases[] = {{255, 255, 255, 1, 0}, {255, 0, 0, 0, 0}, {0, 255, 255, 0, 0}, {255, 0, 255, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.abyss << " " << c.floor << " " << c.laterFloor);
        setFloorMaterial(c.floor);
        TestRigMech* unit = placeMech();
        unit->mRunsReactions = true;
        unit->mAbyssType = c.abyss;
        unit->setPos({0.0f, 500.0f, 0.0f});
        unit->mOldPos = unit->getPos();
        EXPECT_FALSE(unit->dieAbyss());
        EXPECT_EQ(countOf(takeMechEffects(), 0x4000008), c.splashes);
        u32 frames = 1;
        std::vector<std::string> later;
        // The limit of 100 keeps the test from hanging if the death never ends. A normal run stops
        // long before it.
        for (bool done = false; !done && frames < 100;) {
            // Five calls have been made at this point, so the new floor is first seen by the
            // sixth.
            if (frames == 5)
                setFloorMaterial(c.laterFloor);
            done = unit->dieAbyss();
            for (const std::string& file : takeMechEffects())
                later.push_back(file);
            if (!done)
                ++frames;
        }
        // Only unfinished calls are counted: 30 calls return false and the 31st ends the death,
        // whatever the floor is.
        EXPECT_EQ(frames, 30u);
        EXPECT_EQ(countOf(later, 0x4000008), c.laterSplashes);
        // The total must equal the splash count, which rules out effects of any other kind.
        EXPECT_EQ(later.size(), c.laterSplashes);
        remove(unit);
    }
}

// A hovering mech over floor material 19 splashes again on every frame, unlike the abyss death.
// The model id selects the effect: 0x03 has its own, 0xFE takes the usual one.
TEST_F(MechResourceTest, HoverOverLavaSplashesEveryFrame) {
    writeEffects({0x4000163, 0x4000167});
    struct Case {
        u8 id;
        u32 floor;
        u32 splash;  // 0: none
    };
    const Case cases[] = {{0xFE, 19, 0x4000163}, {0x03, 19, 0x4000167}, {0xFE, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.id) << " " << c.floor);
        setFloorMaterial(c.floor);
        TestRigMech* unit = placeMech();
        unit->mId = c.id;
        unit->setPos({0.0f, 300.0f, 0.0f});
        // The jump phase and the state numbers place the mech directly in the hover action, so no
        // real jump has to be played first.
        unit->mJump.mRno = cJump::PhaseRise;
        unit->mRno1 = 0;
        unit->mRno2 = 9;
        unit->mRno3 = 0;
        for (u32 frame = 0; frame < 5; ++frame) {
            unit->dispatchAction();
            const auto files = takeMechEffects();
            // The sum over both effects catches a frame that shows the two forms together, and the
            // check after it tells which one it was.
            EXPECT_EQ(countOf(files, 0x4000163) + countOf(files, 0x4000167), c.splash ? 1u : 0u) << frame;
            if (c.splash) {
                EXPECT_EQ(countOf(files, c.splash), 1u) << frame;
            }
        }
        remove(unit);
    }
}

// The dust has a dry and a water form, and the variant sets the depth that counts as water. At a
// surface of 50 the plain variant stays dry, while the one with the shallow flag changes to the
// water form.
TEST_F(MechResourceTest, LandingDustTakesItsWaterFormByTheDepthTheVariantAsks) {
    writeEffects({0x400011F, 0x4000004});
    // The water set for each case belongs to the game area, so the area has to be entered first.
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    struct Case {
        const char* name;
        bool water;
        f32 surface;
        u32 variant;
        u32 effect;
    };
    constexpr u32 kDust = uRigant::LandingDust;
    const Case cases[] = {
        {"dry", false, 0.0f, kDust, 0x4000004},
        {"deep", true, 500.0f, kDust, 0x400011F},
        {"shallow, deep asked", true, 50.0f, kDust, 0x4000004},
        {"shallow, shallow asked", true, 50.0f, kDust | uRigant::LandingShallow, 0x400011F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setStageWater(c.water, c.surface);
        TestRigMech* unit = placeMech();
        unit->playLandingSequence(c.variant, 0);
        const auto files = takeMechEffects();
        EXPECT_EQ(countOf(files, c.effect), 1u);
        // Exactly one of the two forms may appear; the water form replaces the dust and is not
        // added to it.
        EXPECT_EQ(countOf(files, 0x400011F) + countOf(files, 0x4000004), 1u);
        remove(unit);
    }
    setStageWater(false);
}

// On a dry stage the impact shows at any height. With water at 500, a hit at 100 takes the
// underwater effect and a hit at 900 shows nothing.
TEST_F(MechResourceTest, BodyImpactShowsOnAStageWithWaterOnlyUnderTheSurface) {
    writeEffects({0x3000005, 0x3000043});
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    struct Case {
        const char* name;
        bool water;
        f32 height;
        u32 effect;  // 0: none
    };
    const Case cases[] = {
        {"dry stage", false, 900.0f, 0x3000005},
        {"under the water", true, 100.0f, 0x3000043},
        {"above the water", true, 900.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setStageWater(c.water, 500.0f);
        TestRigMech* unit = placeMech();
        // The qualified name calls the uRigant version itself, even if the test mech's class
        // overrides it.
        unit->uRigant::requestImpactEffect({0.0f, c.height, 0.0f}, {1.0f, 0.0f, 0.0f});
        const auto files = takeMechEffects();
        EXPECT_EQ(countOf(files, 0x3000005) + countOf(files, 0x3000043), c.effect ? 1u : 0u);
        if (c.effect) {
            EXPECT_EQ(countOf(files, c.effect), 1u);
        }
        remove(unit);
    }
    setStageWater(false);
}

// The blast depends on the model, the water and the skip argument. Under water it has two parts,
// and the one tied to the surface drops out when the surface is too far up: 500 gives 294 and 309,
// while 20000 gives 309 alone.
TEST_F(MechResourceTest, BlastTakesItsWaterFormUnderWaterEvenWithoutASurfaceAbove) {
    writeEffects({9, 10, 294, 309});
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    struct Case {
        const char* name;
        u8 id;
        bool water;
        f32 surface;
        bool skip;
        std::vector<u32> effects;
    };
    const Case cases[] = {
        {"dry", 0x00, false, 0.0f, false, {9}},
        {"dry, light model", 0x06, false, 0.0f, false, {10}},
        {"above the water", 0x00, true, -100.0f, false, {9}},
        {"under the water", 0x00, true, 500.0f, false, {294, 309}},
        {"surface out of reach", 0x00, true, 20000.0f, false, {309}},
        {"a boss skips it", 0x00, false, 0.0f, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setStageWater(c.water, c.surface);
        TestRigMech* unit = placeMech();
        unit->mId = c.id;
        unit->requestBlastEffect(c.skip, 0);
        const auto files = takeMechEffects();
        std::vector<std::string> expected;
        for (u32 id : c.effects)
            expected.push_back(effectFile(id));
        // The lists are compared unsorted, so the two underwater effects must also come in this
        // order.
        EXPECT_EQ(files, expected);
        remove(unit);
    }
    setStageWater(false);
}

// Two separate conditions are at work. The model id decides whether entry 83 precedes 84, and the
// report bit decides whether the blast is left out, so model 0x41 without the bit still gets its
// blast.
TEST_F(MechResourceTest, StandardDeathOpensWithItsSoundsAndABlastThatABossGoesWithout) {
    writeCommon();
    writeEffects({9});
    struct Case {
        const char* name;
        u8 id;
        bool reports;
        std::vector<s32> sounds;
        u32 blasts;
    };
    const Case cases[] = {
        {"plain mech", 0x00, false, {84}, 1},
        {"giant drill", 0x33, false, {83, 84}, 1},
        {"boss", 0x41, true, {83, 84}, 0},
        {"boss model that does not report", 0x41, false, {83, 84}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRigMech* unit = placeMech();
        frame();
        ASSERT_EQ(unit->getState(), cUnit::StateAlive);
        const rSoundRequest* common = TestRigMech::sResMan.getSound(uRigant::kCommonSoundSlot);
        // Drops whatever the first frame requested, so the lists below hold only what the death
        // adds.
        takeMechEffects();
        takeSounds();
        // Set after the bind, so the files loaded are the same for every case and only the choice
        // of sounds changes.
        unit->mId = c.id;
        unit->mRunsReactions = true;
        if (c.reports)
            unit->mStatus |= uRigant::kStatusReportDefeat;
        unit->mRno3 = 0;
        unit->dieStandard();
        EXPECT_EQ(playsOf(common), c.sounds);
        EXPECT_EQ(countOf(takeMechEffects(), 9), c.blasts);
        remove(unit);
    }
}

// The variant takes its model from a file of its own but its collision from the shared one.
// Different sizes tell them apart: 4 joints against 6 for the models, and 4 hit nodes against 7
// for the collisions.
TEST_F(MechResourceTest, FixedObjectVariantShowsItsOwnModelWithTheSharedCollision) {
    writeCommon();
    writeModel("model\\rg\\rge3\\rge3", 4);
    writeCollision("collision\\rg\\rge3\\rge3", 4);
    writeCollision("collision\\rg\\rge3\\rge7", 7);  // a collision of the variant's own name
    // The pass without the model has to run first, because the file stays on disk once it is
    // written.
    for (const bool ownModel : {false, true}) {
        SCOPED_TRACE(ownModel);
        if (ownModel)
            writeModel("model\\rg\\rge3\\rge7", 6);
        auto* variant = zeCast<uRgE7>(uCharacter::createByClassId(0x02E70000));
        ASSERT_NE(variant, nullptr);
        variant->mUCharFlag0 |= uCharacter::Flag0NoCull;
        cUnit* unit = variant;
        ASSERT_TRUE(sUnit::spInstance->addUnit(kObjectLine, unit));
        frame();
        // Without its own model the variant must fail and not fall back on the shared one.
        EXPECT_EQ(unit->getState() == cUnit::StateAlive, ownModel);
        if (ownModel) {
            // Joint 5 exists only in the six-joint model, so finding it proves which file was
            // loaded.
            EXPECT_NE(variant->getJoint(5), nullptr);
            EXPECT_EQ(variant->mHit.getNum(), 4u);
            EXPECT_LT(variant->mObjAdj.getNum(), 7u);
        }
        remove(unit);
        EXPECT_EQ(uRgE7::sResMan.getItem(), nullptr);
    }
}

// This class loads its model, motion and collision outside the usual file list, yet must still
// hold one load of the common set and play from its bank.
TEST_F(MechResourceTest, LoaderMechLoadsItsFilesDirectlyAndPlaysTheCommonSounds) {
    writeCommon();
    writeModel("model\\rg\\rgfb\\rgfb", 40);
    writeMotion("motion\\rg\\rgfb\\rgfb");
    writeCollision("collision\\rg\\rgfb\\rgfb", 4);
    cUnit* unit = uCharacter::createByClassId(uRgFB::kClassId);
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(sUnit::spInstance->addUnit(kObjectLine, unit));
    frame();
    ASSERT_EQ(unit->getState(), cUnit::StateAlive);
    auto* loader = static_cast<uRgFB*>(unit);
    // The last of the 40 joints written, so the model was read to its end.
    EXPECT_NE(loader->getJoint(39), nullptr);
    const cResItem* item = uRigant::mResMan.getItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->mLoadSoundNum[3], 1u);
    takeSounds();
    loader->playImpactSe(loader->getPos());
    const auto plays = takeSounds();
    ASSERT_EQ(plays.size(), 1u);
    // Comparing with the bank in the set's slot 3 shows that the sound is taken from the shared
    // load.
    EXPECT_EQ(plays[0].first, item->mpSound[3]);
    EXPECT_EQ(plays[0].second, 89);
    remove(unit);
    EXPECT_EQ(uRigant::mResMan.getItem(), nullptr);
}

// Every hit sound plays one entry of the common bank. Model 0x07 replaces the small, medium and
// large ones with entry 113 of its own bank, but keeps the common armour and weak sounds.
TEST_F(MechResourceTest, HitSoundsPlayTheirCommonEntriesAndTheBladeMechsOwnEntry) {
    writeCommon();
    const rSoundRequest* blade = writeSound("RG\\RG07\\RG_0700", 128);
    TestRigMech* unit = placeMech();
    frame();
    ASSERT_EQ(unit->getState(), cUnit::StateAlive);
    const rSoundRequest* common = TestRigMech::sResMan.getSound(uRigant::kCommonSoundSlot);
    ASSERT_NE(common, nullptr);
    using Play = void (uRigant::*)(s32);
    struct Case {
        const char* name;
        Play play;
        s32 se;
        bool bladeOwn;  // model 0x07 plays SE 113 of its own bank instead
    };
    const Case cases[] = {
        {"armour", &uRigant::playHitSeArmour, 75, false}, {"weak", &uRigant::playHitSeWeak, 85, false},
        {"small", &uRigant::playHitSeSmall, 25, true},    {"medium", &uRigant::playHitSeMedium, 26, true},
        {"large", &uRigant::playHitSeLarge, 27, true},
    };
    takeSounds();
    for (const Case& c : cases) {
        for (const u8 id : {u8(0xFE), u8(0x07)}) {
            SCOPED_TRACE(testing::Message() << c.name << " " << int(id));
            unit->mId = id;
            (unit->*c.play)(0);
            const auto plays = takeSounds();
            ASSERT_EQ(plays.size(), 1u);
            // Both conditions are needed: model 0x07 with the armour sound still expects entry 75
            // from the common bank.
            const bool own = id == 0x07 && c.bladeOwn;
            EXPECT_EQ(plays[0].first, own ? blade : common);
            EXPECT_EQ(plays[0].second, own ? 113 : c.se);
        }
    }
    remove(unit);
}

// The creature's class set has its own bank in slot 3, where other mechs have the common one. The
// shock must therefore look in the common set, or the creature would play entry 84 of an unrelated
// bank.
TEST_F(MechResourceTest, ElectricShockSoundsFromTheCommonMechBankWhateverTheClassSetHoldsInSlotThree) {
    writeCommon();
    const RigantModelFiles creature = uRg20::files();
    writeModelFiles(creature);
    writeSound(creature.mpCommonSound, 128);
    writeModel("model\\sh\\shaf\\shaf00");
    writeSound("SH\\SH_B116\\SH_B116", 8);
    writeEffects({0x02000000, 0x03000002, 0x02000089, 0x04000125, 0x04000115});
    TestRigMech* rig = placeMech();
    rig->mRunsReactions = true;
    cUnit* body = uCharacter::createByClassId(uRg20::kClassId);
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(sUnit::spInstance->addUnit(kObjectLine, body));
    frame();
    // Read from the common set and not from a class set, since the class sets are what differs
    // between the two units.
    const rSoundRequest* common = uRigant::mResMan.getSound(uRigant::kCommonSoundSlot);
    ASSERT_NE(common, nullptr);
    // Without this difference the test would prove nothing, as either lookup would then find the
    // same bank.
    ASSERT_NE(uRg20::sResMan.getSound(uRigant::kCommonSoundSlot), common) << "the creature's bank";
    takeSounds();
    for (cUnit* unit : {static_cast<cUnit*>(rig), body}) {
        ASSERT_EQ(unit->getState(), cUnit::StateAlive);
        auto* mech = static_cast<uRigant*>(unit);
        SCOPED_TRACE(int(mech->mId));
        // Puts the reaction back to its first step, where the sound is started.
        mech->mRno3 = 0;
        EXPECT_FALSE(mech->dmgElectric());
        const auto plays = takeSounds();
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].first, common);
        EXPECT_EQ(plays[0].second, 84);
    }
    remove(rig);
    remove(body);
}

}  // namespace

// Any depth of water changes this dust, so 50 counts the same as 500, unlike the landing dust with
// its depth limit. The ground code changes along with the effect.
TEST_F(MechResourceTest, DrillMechStandingJumpDustTakesItsWaterFormInAnyWater) {
    writeEffects({0x4000002, 0x400011D});
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    struct Case {
        const char* name;
        bool water;
        f32 surface;
        u32 effect;
        u32 ground;  // the ground code asked for
    };
    const Case cases[] = {{"dry", false, 0.0f, 0x4000002, 2},
                          {"shallow", true, 50.0f, 0x400011D, 33},
                          {"deep", true, 500.0f, 0x400011D, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setStageWater(c.water, c.surface);
        uRg03 mech;
        // In the dry case this floor material must pass through as ground code 2. In water it must
        // be replaced by 33.
        mech.mScrAdj.mFloorMaterial = 2;
        mech.mMode = 1;
        mech.mRno1 = 1;
        mech.mRno2 = 3;
        mech.mRno3 = 0;
        mech.modeHandler1();
        // The second call only moves on with this bit set in the motion state. It is set by hand
        // because no motion is playing.
        mech.getMotion(0).mState |= 1u;  // the crouch ended
        mech.modeHandler1();
        // Confirms that the two calls reached the step that raises the dust, so an empty list
        // below could not be blamed on the set-up.
        ASSERT_EQ(mech.mRno3, 2);
        std::vector<std::pair<std::string, s32>> dust;
        // Drained here and not through takeMechEffects, because the material number has to be read
        // from each unit before it is deleted.
        while (cUnit* unit = sUnit::spInstance->getLine(kMechEffectLine).getTop()) {
            if (auto* edit = zeCast<uVelderEffectEdit>(unit)) {
                ZePropertyList list;
                edit->registerProperties(list);
                const ZeProperty* material = list.find("mMaterialNo");
                // A -1 marks an effect without the property, so its absence shows up as a mismatch
                // and not as a crash.
                dust.emplace_back(edit->getUnitName(), material ? material->getInteger() : -1);
            }
            remove(unit);
        }
        // The expected material goes through the same translation from ground code to effect
        // material that the effects use, so the case table can hold plain ground codes.
        const std::pair<std::string, s32> foot{effectFile(c.effect),
                                               sVelderEffect::groundMaterialFull(c.ground, false)};
        EXPECT_EQ(dust, (std::vector<std::pair<std::string, s32>>{foot, foot})) << "one at each foot";
    }
    setStageWater(false);
}

namespace {

/// The large boss mech whose request chain completed its extra sets.
struct BossMechHoldingExtras : uRg41 {
    // Marks the extra sets as held without running the request chain, so the destructor acts as it
    // would after a complete bind.
    BossMechHoldingExtras() { mHeldSets = kHeldExtraSets; }
};

// The release must depend on the mark alone. A mech without it leaves both loads in place, and one
// with it takes off exactly one, so the creature's own load survives.
TEST_F(MechResourceTest, LargeBossMechReleasesTheSetOfTheCreatureItSummons) {
    writeModel("model\\gh\\gh12\\gh12");
    cResMan& creature = uGh12::sResMan;
    // One load for a live creature, one for the mech.
    for (u32 load = 0; load < 2; ++load)
        ASSERT_TRUE(creature.create(0) && creature.setModel("model\\gh\\gh12\\gh12"));
    // The loop above asked for the same model twice, which gives one item with a count of 2 and
    // not two items.
    const cResItem* set = creature.getItem();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->mLoadModelNum, 2u);
    delete new uRg41;  // never bound: holds none of it
    ASSERT_EQ(creature.getItem(), set);
    EXPECT_EQ(set->mLoadModelNum, 2u);
    delete new BossMechHoldingExtras;
    ASSERT_EQ(creature.getItem(), set) << "the creature's load stays";
    EXPECT_EQ(set->mLoadModelNum, 1u);
    // Returns the load that stood for the live creature. Being the last one, it also frees the
    // item.
    creature.release();
    EXPECT_EQ(creature.getItem(), nullptr);
}

}  // namespace
