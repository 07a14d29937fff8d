/*
 * Tests the uGh11 creature and the uGhA4 form derived from it, mostly by entering an action at a
 * chosen step and comparing the motion, speed, flags and effects it leaves. The fixture writes the
 * files of both classes, and creature() sets the stage, binds and runs initRoutine(). From there
 * request() writes mode, action and step, runMode() advances the action, and endMotion() stands in
 * for a finished motion. Effects and sounds collect until takeEffects() or takeSounds() fetches
 * them, so cases empty them before the step they measure.
 */
#include "uGh11.h"
#include "CollisionTestSupport.h"
#include "GharlRig.h"
#include "ModelTestSupport.h"
#include "MotionBuilder.h"
#include "ZeProperty.h"
#include "aVelderGame.h"
#include "rHit.h"
#include "rObjAdj.h"
#include "sUnit.h"
#include "uOm4019.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr f32 kTurn = 6.2831853f / 4096.0f;

/// The four-legged creature bound to its files: a model of joints 0-60, hit data of 43 nodes with node 29
/// the stream's contact attack, push-apart data of 29 nodes and 135 motions of 120 frames that end.
class Gh11Test : public GharlResourceTest {
protected:
    // The stage number is static and would carry over into the next test, so it is put back to 0
    // here. The base class tears down last, after the stage mesh is dropped.
    void TearDown() override {
        aVelderGame::mMissionStageNo = 0;
        dropStageMesh();
        GharlResourceTest::TearDown();
    }
    /// `footParams` are the event parameters of motion 0's four feet.
    void writeGh11(std::array<u16, 4> footParams = {}) {
        // Everything both classes bind is written here, so creature<uGh11>() and creature<uGhA4>()
        // work after the same call. It has to run before either, as binding reads these files.
        writeCommon();
        writeModel("model\\gh\\gh11\\gh11", 61, false);
        rObjAdj adjust;
        adjust.resizeNodes(29);
        rHit hit;
        hit.resizeNodes(43);
        static_cast<rHit::Node*>(hit.getNode(uGh11::kStreamNode))->mType = 0;
        std::vector<motion_file::EntryDesc> motions(135);
        for (auto& m : motions) {
            m.mFrameNum = 120;
            m.mLoopFrame = -1;
        }
        // Foot i takes slot 1 + i of sequence 1, so the four feet fill slots 1 to 4 and slot 0 is
        // left alone.
        for (u32 i = 0; i < 4; ++i)
            motions[0].mSequence[1].mParam[1 + i] = footParams[i];
        // The player's form reuses the gh11 model but names its own motion set, so collision and
        // motion files are written under both names while the model is written once.
        for (const char* name : {"collision\\gh\\gh11\\gh11", "collision\\gh\\gha4\\gha4"}) {
            writeFile(name, "oba", saveBytes(adjust));
            writeFile(name, "hit", saveBytes(hit));
        }
        for (const char* name : {"motion\\gh\\gh11\\gh11", "motion\\gh\\gha4\\gha4"})
            writeFile(name, "lmt", motion_file::buildLmt(motions));
        // The set of the shell the third part drops, part of both classes' chains.
        writeModel("model\\gh\\gh11\\om401A", 1, false);
        writeMotion("motion\\gh\\gh11\\om401A");
        writeEffects({153, 0x09000008, 0x09000007, 0x07000015, 0x07000014, 0x0A00000F, 0x0A00000C, 0x0A00000E,
                      0x08000025, 0x08000022, 0x08000024});
        // Only the first bank is remembered, because the part-break case compares its sound
        // against it.
        mpBank = writeSound("GH\\GH_1100\\GH_1100", 60);
        writeSound("GH\\GH_1100\\GH_A4", 60);
        // Every id of both lists, loaded only by the binding of the class that lists it.
        const u8* list = uGhA4::sFilesA4.mpEffects;
        // mEffectSize counts bytes and an id takes four, lowest byte first: bytes 1, 2, 0, 4 would
        // make 0x04000201. Each byte is widened to u32 before the shift, since a byte of 0x80 or
        // more moved up by 24 would not fit a signed int.
        for (u32 i = 0; i < uGhA4::sFilesA4.mEffectSize / 4; ++i) {
            const u32 id = u32(list[4 * i]) | u32(list[4 * i + 1]) << 8 | u32(list[4 * i + 2]) << 16 |
                           u32(list[4 * i + 3]) << 24;
            writeFile(sVelderEffect::getFilePath(id), "esl", lineTrailEffectList());
        }
    }
    // Returns a creature that is alive, bound and past initRoutine(). The stage goes in first,
    // shifted to bit 8 (0x101 becomes 0x10100), because set-up depends on it. The caller owns the
    // unit, and it is not placed in the unit manager's lines here.
    template <class T = uGh11>
    std::unique_ptr<T> creature(u32 stage = 0x101) {
        aVelderGame::mMissionStageNo = stage << 8;
        auto unit = std::make_unique<T>();
        unit->setState(cUnit::StateAlive);
        unit->mGroup = uCharacter::GroupCreature;
        // EXPECT is used because a fatal ASSERT returns without a value and cannot stand in a
        // function that returns one. A failed bind therefore still hands back the unit, but skips
        // initRoutine().
        const bool isBound = unit->bindResources();
        EXPECT_TRUE(isBound);
        if (isBound)
            unit->initRoutine();
        return unit;
    }
    // Writes the routine numbers directly, so a case can enter an action at any step. The packed
    // number has the mode in the low byte and the action above it: mode 1, action 39 is 0x2701.
    // Current and requested number start out equal, so a later change of mActReqNo shows that the
    // handler asked for another action.
    static void request(uGh11& unit, u8 mode, u8 action, u8 step = 0) {
        unit.mRno1 = mode;
        unit.mRno2 = action;
        unit.mRno3 = step;
        unit.mActNo = unit.mActReqNo = u16(mode | (action << 8));
    }
    // Marks layer 0 as near its end, so the next runMode() takes the branch for a finished motion
    // without 120 frames being played. Layer 1 is not touched.
    static void endMotion(uGh11& unit) { unit.getMotion(0).mState |= uModel::Motion::StateEndNear; }
    /// A wall across the way at z = `z`, and a floor 4000 across at y = 0.
    void addWall(f32 z) {
        // The quad reaches from y = -4000 to 8000, so it stands in the way at both heights the
        // pounce case flies at, 500 and 2000.
        SbcBuilder b;
        b.addPart();
        b.addQuad({-4000.0f, -4000.0f, z}, {-4000.0f, 8000.0f, z}, {4000.0f, 8000.0f, z},
                  {4000.0f, -4000.0f, z}, 0x400);
        ASSERT_NO_FATAL_FAILURE(addStageMesh(b));
    }

    /// A stage floor 8000 across at y = `y` that the ground probes take, just under the physics floor.
    void addStageFloor(f32 y) {
        SbcBuilder b;
        b.addPart();
        addFloor(b, 0.0f, 0.0f, 4000.0f, y, false, 0x1000);
        ASSERT_NO_FATAL_FAILURE(addStageMesh(b));
    }
    // Set by writeGh11() and null before it. It is kept just for comparison with the sounds that
    // takeSounds() returns.
    const rSoundRequest* mpBank = nullptr;
};

// Both objects are bare, with no files bound, so every value comes from constructors, static
// tables or plain hooks. Reading the two side by side shows which values the derived form
// replaces, such as life, radius and parts, and which it keeps, such as the energy of 400.
TEST(Gh11, theRecordsTablesAndHooksOfBothForms) {
    struct Case {
        u32 mId;
        const ZeClassInfo* mRecord;
        const ZeClassInfo* mParent;
    };
    for (const Case& c : {Case{0x03110000, &uGh11::sClassRecord, &uGharl::sClassRecord},
                          Case{0x03A40000, &uGhA4::sClassRecord, &uGh11::sClassRecord}}) {
        const ZeClassInfo* record = ZeClassInfo::findById(c.mId);
        ASSERT_EQ(record, c.mRecord) << std::hex << c.mId;
        EXPECT_EQ(record->getParent(), c.mParent) << std::hex << c.mId;
    }
    EXPECT_EQ(uGh11::sFiles.mEffectSize, 33u * 4u);
    EXPECT_EQ(uGhA4::sFilesA4.mEffectSize, 43u * 4u);
    EXPECT_STREQ(uGh11::sFiles.mpSound, "GH\\GH_1100\\GH_1100");
    EXPECT_STREQ(uGhA4::sFilesA4.mpSound, "GH\\GH_1100\\GH_A4");
    EXPECT_STREQ(uGhA4::sFilesA4.mpModel, "model\\gh\\gh11\\gh11");
    EXPECT_STREQ(uGhA4::sFilesA4.mpMotion, "motion\\gh\\gha4\\gha4");

    const auto plain = std::make_unique<uGh11>();
    const auto player = std::make_unique<uGhA4>();
    EXPECT_EQ(plain->mLifeMax, 6000.0f);
    EXPECT_EQ(plain->mEnergyMax, 400.0f);
    EXPECT_EQ(player->mLifeMax, 19500.0f);
    EXPECT_EQ(player->mEnergyMax, 400.0f);
    EXPECT_EQ(plain->mScrAdj.mRadius, 300.0f);
    EXPECT_EQ(player->mScrAdj.mRadius, 240.0f);
    EXPECT_EQ(plain->mScrAdj.OfsZ, -30.0f);
    EXPECT_EQ(plain->mScrOfsZTarget, -30.0f);
    EXPECT_EQ(plain->mCullingRangeY, 5000.0f);
    EXPECT_NE(plain->mUCharFlag0 & (1u << 30), 0u);
    EXPECT_EQ(plain->getBlendNum(), 2u);
    EXPECT_EQ(plain->mWaterProbeNum, uGh11::kWaterProbeNum);
    EXPECT_EQ(plain->mpResMan, &uGh11::sResMan);
    EXPECT_EQ(player->mpResMan, &uGhA4::sResManA4);
    EXPECT_TRUE(plain->hasBreakableParts());
    EXPECT_EQ(plain->getPartsNum(), 3u);
    EXPECT_FALSE(player->hasBreakableParts()) << "the player's form has no parts";
    EXPECT_EQ(player->getPartsNum(), 0u);
    EXPECT_EQ(plain->getFootJointL(), 8u);
    EXPECT_EQ(plain->getFootJointR(), 4u);
    EXPECT_EQ(plain->getFootEffectScale(), 100.0f);
    EXPECT_EQ(plain->getDownEffectRange(), 200.0f);
    EXPECT_EQ(plain->getDieFadeValueIce(), 2.7f);
    EXPECT_EQ(plain->getDieFadeValueCarbon(), 2.4f);
    for (u32 kind : {0u, 1u, 7u})
        EXPECT_EQ(plain->getEffectId(kind), -1) << "no contact effect of kind " << kind;
    EXPECT_EQ(plain->getStopMotion(), 0);
    EXPECT_EQ(plain->getWalkMotion(), 16);
    EXPECT_EQ(plain->getRoutePos(), ZeVector3(0.0f, 30.0f, 0.0f));
    // The core nodes are not one range: 30 and 31 are neighbours and 42 stands apart. Walking all
    // the numbers also catches a node accepted by mistake between them.
    for (u32 node = 0; node < 45; ++node)
        EXPECT_EQ(plain->isCoreHit(node), node == 30 || node == 31 || node == 42) << node;
    // Index is the common motion number, value the creature's own: common motion 1 plays 36. The
    // mapping cannot be inverted, as 40 appears at both 14 and 19. Number 30 is the first past the
    // table and comes back unchanged.
    const u16 common[uGh11::kCommonMotionNum] = {0,  36, 35, 16, 19, 21,  20,  22,  23,  25,
                                                 24, 28, 29, 30, 40, 31,  37,  38,  39,  40,
                                                 41, 46, 47, 27, 26, 130, 131, 132, 133, 134};
    for (u16 n = 0; n < uGh11::kCommonMotionNum; ++n)
        EXPECT_EQ(plain->getMotionNo(n), common[n]) << n;
    EXPECT_EQ(plain->getMotionNo(30), 30) << "past the table the number passes";

    u32 views = 0;
    const CameraViewParam* table = player->getCameraViewTable(views);
    ASSERT_EQ(views, 2u);
    EXPECT_EQ(table[0].CheckDist, 900.0f);
    EXPECT_EQ(table[1].CenterOfsY, 640.0f);
    // Twelve values for two views, six to a view. The 900 checked above is the first value of view
    // 0, and the 640 is index 9, the fourth value of view 1.
    const f32 camera[12] = {900, 1000, 600, 0, 650, 1700, 1800, 600, 0, 640, 900, 0};
    for (u32 i = 0; i < 12; ++i)
        EXPECT_EQ(uGhA4::sCameraParam[i], camera[i]) << i;

    uCharacter::MotSeqName sequence[uCharacter::kMotSeqNameNum], event[uCharacter::kMotSeqNameNum];
    plain->getMotSeqNames(sequence, event);
    EXPECT_STREQ(event[4].mpName, "EFC_FOOT_L_F");
    EXPECT_STREQ(event[7].mpName, "EFC_FOOT_R_B");
    EXPECT_STREQ(event[3].mpName, "EFC_DOWN");

    ZePropertyList list;
    plain->registerProperties(list);
    // Guards the two lookups below: with fewer than two entries, the unsigned count() - 2 would
    // wrap round to a huge index. The class's own properties follow the inherited ones, so they
    // are looked up from the end.
    ASSERT_GE(list.count(), 2u);
    EXPECT_STREQ(list.at(list.count() - 2)->getName(), "mSlopeAdj");
    EXPECT_STREQ(list.at(list.count() - 1)->getName(), "mResMan");

    const cObjSetRecord& drop = uGh11::sDropRecord;
    EXPECT_EQ(drop.mState, 3);
    EXPECT_EQ(drop.mControlStatus, 5);
    EXPECT_EQ(drop.mHasController, 1);
    EXPECT_EQ(drop.mControllerType, 0x20);
    EXPECT_EQ(drop.mThinkId, 0x1B06401Au) << "the dropped shell's own think";
    EXPECT_EQ(drop.mEnabled, 1);
    // Group, id and type are packed into one word from the top byte down, so 0x06401A00 means
    // group 0x06, id 0x40 and type 0x1A.
    EXPECT_EQ((u32(drop.mGroup) << 24) | (u32(drop.mId) << 16) | (u32(drop.mType) << 8), 0x06401A00u);
}

// Phases 2, 3 and 4 of the jump multiply by five, so 7 becomes 35, while 0, 1 and 5 pass the value
// through. The result is kept in 16 signed bits: 10000 * 5 = 50000 comes out as 50000 - 65536 =
// -15536. Shrink and blown damage follow the same rule.
TEST(Gh11, damageFiltersMultiplyByFiveOffTheGround) {
    const auto unit = std::make_unique<uGh11>();
    const cHitParam record;
    struct Case {
        u32 mJump;
        s16 mIn, mOut;
    };
    for (const Case& c : {Case{0, 7, 7}, Case{1, 7, 7}, Case{2, 7, 35}, Case{3, 7, 35}, Case{4, 7, 35},
                          Case{5, 7, 7}, Case{3, 10000, s16(-15536)}}) {
        unit->mJump.mRno = c.mJump;
        EXPECT_EQ(unit->filterShrink(c.mIn, 0, record), c.mOut) << c.mJump << " " << c.mIn;
        EXPECT_EQ(unit->filterBlown(c.mIn, 0, record), c.mOut) << c.mJump << " " << c.mIn;
    }
}

// Covers what initRoutine() leaves behind. The mesh word may hold no bit outside kMeshGroupStart,
// nodes 13 to 28 start switched off, and both ends of node 29 lie at z = -100, so the stream has
// no length yet.
TEST_F(Gh11Test, theStartMasksTheMeshGroupsSwitchesNodesAndSetsTheStagesTerritory) {
    writeGh11();
    auto unit = creature();
    EXPECT_EQ(unit->meshGroupWord() & ~uGh11::kMeshGroupStart, 0u);
    for (u32 node = 13; node <= 28; ++node)
        EXPECT_FALSE(unit->mHit.getNode(node)->mEntry) << node;
    EXPECT_EQ(unit->mHit.getNode(29)->mZ0, -100.0f);
    EXPECT_EQ(unit->mHit.getNode(29)->mZ1, -100.0f);
    EXPECT_EQ(unit->mChain[0].mNum, 10u);
    EXPECT_EQ(unit->mRno0, uCharacter::RoutineUpdate);
    struct Case {
        u32 mStage;
        s32 mBefore, mAfter;
    };
    // Stage 0x402 raises the territory to 50000. Stage 0x601 replaces 1500 with 100000 but leaves
    // 1501 alone, which puts the limit exactly between the two. Stage 0x101 changes nothing.
    for (const Case& c : {Case{0x402, 20000, 50000}, Case{0x601, 1500, 100000}, Case{0x601, 1501, 1501},
                          Case{0x101, 1500, 1500}}) {
        aVelderGame::mMissionStageNo = c.mStage << 8;
        // Built by hand instead of through creature(), because the territory has to be written
        // after binding and before initRoutine() reads it.
        auto u = std::make_unique<uGh11>();
        u->setState(cUnit::StateAlive);
        ASSERT_TRUE(u->bindResources());
        u->setTerritory(c.mBefore);
        u->mUserWork[0] = u->mUserWork[1] = 0;
        u->initRoutine();
        EXPECT_EQ(u->getTerritory(), c.mAfter) << std::hex << c.mStage << " " << std::dec << c.mBefore;
    }
    // The flag must be set before initRoutine(), which then returns without reaching the update
    // routine. That is also why this object needs no files.
    auto demo = std::make_unique<uGh11>();
    demo->mDemoMode = true;
    demo->initRoutine();
    EXPECT_NE(demo->mRno0, uCharacter::RoutineUpdate) << "nothing in demo mode";
}

// Two independent choices are made from one angle. Layer 0 plays 96 for a hit from the front half
// and 97 for the back half, while layer 1 adds 99 below 2048 and 98 above it. Angle 1500, about
// 132 degrees, therefore gives 97 with 99.
TEST_F(Gh11Test, aLightHitPlaysTheFrontOrBackAndTheSideMotion) {
    writeGh11();
    auto unit = creature();
    ASSERT_NE(unit->mHit.mpDmgInfo, nullptr);
    struct Case {
        s32 mAngle;
        u32 mBody, mSide;
    };
    for (const Case& c : {Case{100, 96, 99}, Case{1500, 97, 99}, Case{2100, 97, 98}, Case{3500, 96, 98}}) {
        const f32 a = f32(c.mAngle) * kTurn;
        unit->mHit.mpDmgInfo->Flag = true;
        s32 hit = -1;
        // Tries the four mirror images of the direction until getHitAngle() reports the wanted
        // angle, so the case does not depend on the sign convention of the push vector. The
        // matching vector stays in DmgVec for the run below. The tolerance of 2 units is under a
        // fifth of a degree and absorbs rounding.
        for (const ZeVector3& v :
             {ZeVector3(std::sin(a), 0.0f, std::cos(a)), ZeVector3(-std::sin(a), 0.0f, std::cos(a)),
              ZeVector3(std::sin(a), 0.0f, -std::cos(a)), ZeVector3(-std::sin(a), 0.0f, -std::cos(a))}) {
            unit->mHit.mpDmgInfo->DmgVec = v;
            hit = unit->getHitAngle();
            if (std::abs(hit - c.mAngle) <= 2)
                break;
        }
        ASSERT_LE(std::abs(hit - c.mAngle), 2) << c.mAngle;
        request(*unit, 3, 2);
        unit->runMode();
        EXPECT_EQ(unit->getMotion(0).getMotionNo(), c.mBody) << c.mAngle;
        EXPECT_EQ(unit->getMotion(1).getMotionNo(), c.mSide) << c.mAngle;
        EXPECT_EQ(unit->getMotion(1).mBlend, 0.5f);
        EXPECT_NE(unit->mStatus & uGharl::kStatusBusy, 0u);
        EXPECT_EQ(unit->mScrOfsZTarget, uGh11::kZNeutral);
    }
}

// Runs the same steps for a normal and a player-controlled creature. Damage reaches a part through
// its node: 30 feeds part 2, 33 part 1 and 36 part 0. The player's pass ends at the continue,
// because its break request stays pending and leaves nothing more to look at.
TEST_F(Gh11Test, partDamageBreaksAndTheirRowsButNotForAPlayersCreature) {
    writeGh11();
    writeEffects({0x96, 0x97, 0x98});
    for (bool isPlayer : {false, true}) {
        auto unit = creature();
        if (isPlayer)
            unit->setControlStatus(uCharacter::ControlPlayer);
        unit->mHit.getNode(30)->mEntry = true;
        const s32 life = unit->getPartsLife(2);
        ASSERT_GT(life, 0);
        // One point more than the remaining life guarantees the break. Node 30 was switched on
        // just before, so finding it off afterwards is the hook's doing.
        EXPECT_TRUE(unit->damagePartHook(30, life + 1, 0, 0));
        EXPECT_TRUE(unit->isPartsBreak(2));
        EXPECT_EQ(unit->mHit.getNode(30)->mEntry, isPlayer) << "a player's creature keeps node 30";
        EXPECT_TRUE(unit->damagePartHook(33, 1, 0, 0));
        EXPECT_EQ(unit->getPartsLife(1), unit->getPartsLifeMax(1) - 1);
        EXPECT_TRUE(unit->damagePartHook(36, 1, 0, 0));
        EXPECT_EQ(unit->getPartsLife(0), unit->getPartsLifeMax(0) - 1);
        EXPECT_TRUE(unit->damagePartHook(12, 1000, 0, 0)) << "other nodes feed nothing";

        // The joints need current matrices before effects and sounds are placed on them. The two
        // calls after it throw away whatever the set-up and the damage produced, so that only
        // breakParts() is measured.
        unit->updateWorldMatrix();
        takeEffects();
        takeSounds();
        unit->mIsPartsBreakReq[2] = true;
        unit->breakParts();
        const auto sounds = takeSounds();
        if (isPlayer) {
            EXPECT_TRUE(unit->mIsPartsBreakReq[2]) << "no breaks for a player's creature";
            EXPECT_TRUE(takeEffects().empty());
            continue;
        }
        EXPECT_FALSE(unit->mIsPartsBreakReq[2]);
        EXPECT_EQ(sounds, (std::vector<std::pair<const cResource*, s32>>{{mpBank, 51}})) << "at joint 26";
        EXPECT_NE(unit->meshGroupWord() & uGh11::kMeshPart2Broken, 0u);
        EXPECT_EQ(unit->meshGroupWord() & 0xC00000u, 0u);
        for (u32 node : {30u, 3u, 4u})
            EXPECT_FALSE(unit->mHit.getNode(node)->mEntry) << node;
        EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(0x98)});
        const uOm401A* shell = nullptr;
        // The line the shell lands in is not assumed, so all lines are searched. Just x and z are
        // compared with the creature, as the shell's height may differ.
        for (u32 line = 0; line < sUnit::kLineNum && !shell; ++line) {
            for (cUnit* other = sUnit::spInstance->getLine(line).getTop(); other && !shell;
                 other = other->getNext())
                shell = zeCast<uOm401A>(other);
        }
        ASSERT_NE(shell, nullptr) << "the third part drops its shell";
        EXPECT_EQ(shell->mpGenerator, unit.get());
        EXPECT_EQ(shell->getPos().x, unit->getPos().x);
        EXPECT_EQ(shell->getPos().z, unit->getPos().z);
        // With part 2 gone, joints 26 and 27 stop taking part hits, while their neighbour 25 still
        // does.
        EXPECT_FALSE(unit->isPartHit(26));
        EXPECT_FALSE(unit->isPartHit(27));
        EXPECT_TRUE(unit->isPartHit(25));
        for (u32 part : {0u, 1u}) {
            unit->mIsPartsBreakReq[part] = true;
            unit->breakParts();
            EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(part == 0 ? 0x96 : 0x97)}) << part;
        }
        EXPECT_FALSE(unit->mHit.getNode(35)->mEntry);
        EXPECT_FALSE(unit->mHit.getNode(33)->mEntry);
        // The mesh groups of the broken parts by motion.
        unit->mIsPartsBreakEnd[0] = unit->mIsPartsBreakEnd[1] = true;
        unit->update();
        // Once both breaks are marked as ended, update() chooses the groups of the broken look. Of
        // the mask, 0x3C0000 remains, and the unbroken groups in 0xFF0 must be off.
        EXPECT_EQ(unit->meshGroupWord() & 0x3FCFF0u, 0x0C0000u | 0x300000u);
    }
}

// Each update closes 0.3 of the remaining gap: from -30 to 200 is 230, so the first step goes to
// -30 + 69 = 39. At 199.2 the gap is 0.8, less than 1, and the value stays where it is.
TEST_F(Gh11Test, theBackgroundOffsetEasesTowardItsTargetAndStopsWithinOneUnit) {
    writeGh11();
    auto unit = creature();
    request(*unit, 0, 0, 1);  // the wait past its start sets no target
    unit->mScrOfsZTarget = 200.0f;
    unit->mScrAdj.OfsZ = -30.0f;
    unit->update();
    EXPECT_FLOAT_EQ(unit->mScrAdj.OfsZ, -30.0f + 230.0f * 0.3f);
    unit->mScrAdj.OfsZ = 199.2f;
    unit->update();
    EXPECT_EQ(unit->mScrAdj.OfsZ, 199.2f) << "within 1 it stays";
    // This comes last because the flag belongs to the shared network object and stays set: with it
    // on, the offset holds at -30 in spite of a gap of 230.
    sNetwork::spInstance->mNetFlags = sNetwork::NetFlagOnline;
    unit->mScrAdj.OfsZ = -30.0f;
    unit->update();
    EXPECT_EQ(unit->mScrAdj.OfsZ, -30.0f) << "not online";
}

// The first run starts the wind-up and the second, after its end, launches at step 2. Actions 16
// and 33 move along the body's forward axis, row 2 of its matrix, and 17 and 34 move backwards at
// the same speed.
TEST_F(Gh11Test, theLungesMoveAt140AndABlockedBodySlamForcesTheFall) {
    writeGh11();
    struct Case {
        u8 mMode, mAction;
        f32 mSpeed;
    };
    for (const Case& c :
         {Case{0, 16, 140.0f}, Case{0, 17, -140.0f}, Case{1, 33, 140.0f}, Case{1, 34, -140.0f}}) {
        auto unit = creature();
        request(*unit, c.mMode, c.mAction);
        unit->runMode();
        endMotion(*unit);
        unit->runMode();
        const ZeVector3 f = quatToMatrix(unit->getQuat()).row(2);
        EXPECT_NEAR(unit->mSpd.x, f.x * c.mSpeed, 0.01f) << int(c.mAction);
        EXPECT_NEAR(unit->mSpd.z, f.z * c.mSpeed, 0.01f) << int(c.mAction);
        EXPECT_EQ(unit->mRno3, 2) << int(c.mAction);
    }
    for (bool isBlocked : {true, false}) {
        auto unit = creature();
        request(*unit, 1, 39, 3);
        unit->mJump.mRno = cJump::PhaseFall;
        // The slam counts as blocked when the body has not moved since the last frame. An equal
        // previous position gives that, and one 100 behind gives a free flight. Blocked, the
        // creature forces mode 0, action 245, packed as 0xF500; free, the request stays as it was.
        unit->mPrevFramePos = isBlocked ? unit->getPos() : unit->getPos() - ZeVector3(0.0f, 0.0f, 100.0f);
        unit->runMode();
        EXPECT_EQ(unit->mActReqNo == u16(0 | (245 << 8)), isBlocked);
        EXPECT_EQ((unit->mUCharFlag0 & uCharacter::Flag0ForceRequest) != 0, isBlocked);
        EXPECT_EQ(unit->mPrevFramePos, unit->getPos());
    }
}

// The creature starts with a sideways speed on purpose, so that finding zero shows the action
// cleared it. A jump speed of -1.96 marks the actions that give no launch speed of their own.
// Actions 7, 8 and 9 do set one, and 9 sets it to 0 while still entering the rise.
TEST_F(Gh11Test, theGroundActionsTakeTheirMotionsOffsetsAndJumps) {
    writeGh11();
    const struct {
        u8 mAction;
        u32 mMotion;
        f32 mZTarget;
        bool mIsBusy;
        u32 mJump;
        f32 mJumpSpeed;
    } cases[] = {
        {1, 16, uGh11::kZForward, false, cJump::PhaseGround, -1.96f},
        {4, 16, uGh11::kZBack, false, cJump::PhaseGround, -1.96f},
        {5, 16, uGh11::kZBack, false, cJump::PhaseGround, -1.96f},
        {6, 4, uGh11::kZNeutral, true, cJump::PhaseOff, -1.96f},
        {7, 5, uGh11::kZNeutral, true, cJump::PhaseRise, 10.0f},
        {8, 6, uGh11::kZNeutral, true, cJump::PhaseRise, 40.0f},
        {9, 7, uGh11::kZNeutral, true, cJump::PhaseRise, 0.0f},
        {32, 16, uGh11::kZNeutral, false, cJump::PhaseGround, -1.96f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mAction));
        auto unit = creature();
        unit->mJump.mRno = cJump::PhaseGround;
        unit->mpTarget = nullptr;
        unit->mSpd = ZeVector3(30.0f, 0.0f, -30.0f);
        request(*unit, 0, c.mAction);
        unit->runMode();
        EXPECT_EQ(unit->mSpd, ZeVector3()) << "the action starts still";
        EXPECT_EQ(unit->getMotion(0).getMotionNo(), c.mMotion);
        EXPECT_EQ(unit->mScrOfsZTarget, c.mZTarget);
        EXPECT_EQ((unit->mStatus & uGharl::kStatusBusy) != 0, c.mIsBusy);
        EXPECT_EQ(unit->mJump.mRno, c.mJump);
        EXPECT_FLOAT_EQ(unit->mJump.mSpd, c.mJumpSpeed);
    }
    f32 spins[2] = {};
    // A new creature faces along +z, so atan2 of its forward axis is the yaw gained in a single
    // run. Each action turns 40 of the 4096 units, about 0.061 radians, one to each side.
    for (const u8 action : {4, 5}) {
        auto unit = creature();
        unit->mpTarget = nullptr;
        request(*unit, 0, action);
        unit->runMode();
        const ZeVector3 f = quatToMatrix(unit->getQuat()).row(2);
        spins[action - 4] = std::atan2(f.x, f.z);
    }
    EXPECT_NEAR(spins[0], -spins[1], 1e-5f) << "the two turns spin opposite ways";
    EXPECT_NEAR(std::fabs(spins[0]), 40.0f * 2.0f * 3.14159265f / 4096.0f, 1e-4f);

    auto creeping = creature();
    creeping->mMoveVec = ZeVector3(1.0f, 0.0f, 0.0f);
    request(*creeping, 0, 32);
    creeping->runMode();
    // The second run is needed: the first one only starts the action and leaves the speed at zero.
    creeping->runMode();
    const ZeVector3 side = quatToMatrix(creeping->getQuat()).row(0) * 7.0f;
    EXPECT_NEAR(creeping->mSpd.x, side.x, 1e-3f) << "the move vector times 7 in the body's frame";
    EXPECT_NEAR(creeping->mSpd.z, side.z, 1e-3f);
}

// The run that is measured is the second one, still in the wind-up at step 1, so the launch cannot
// be the cause of a change in direction.
TEST_F(Gh11Test, onlyTheModeZeroLungesTurnTowardTheTargetDuringTheWindUp) {
    writeGh11();
    const struct {
        u8 mMode, mAction;
        bool mIsTurning;
    } cases[] = {{0, 16, true}, {0, 17, true}, {1, 33, false}, {1, 34, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mAction));
        auto unit = creature();
        request(*unit, c.mMode, c.mAction);
        unit->runMode();
        ASSERT_EQ(unit->mRno3, 1);
        unit->mTargetPos = unit->getPos() + ZeVector3(1000.0f, 0.0f, 0.0f);
        // The target pointer merely has to be non-null, so the creature itself serves. The
        // direction comes from mTargetPos, 1000 to the side along +x.
        unit->mpTarget = unit.get();
        unit->mTurnSpeed = 0;  // the mode-1 handler's own turn held still
        const ZeVector3 before = quatToMatrix(unit->getQuat()).row(2);
        unit->runMode();
        EXPECT_EQ(unit->mRno3, 1) << "the wind-up runs on";
        const ZeVector3 after = quatToMatrix(unit->getQuat()).row(2);
        EXPECT_EQ(length(after - before) > 1e-3f, c.mIsTurning);
        if (c.mIsTurning) {
            EXPECT_GT(after.x, before.x) << "toward the target's side";
        }
    }
}

// The elevation is measured from a point 770 behind the creature. With the target at z = 1000 -
// 770 = 230, it lies 1000 ahead of that point, and a height of 1000 * tan(a) gives exactly the
// angle a. The weight is a / 40 degrees held between 0 and 1, so 20 gives 0.5 and both 40 and 60
// give 1.
TEST_F(Gh11Test, theAimWeightFollowsTheTargetsElevationFromBehindTheCreature) {
    writeGh11();
    auto unit = creature();
    const f32 back = 770.0f;
    struct Case {
        f32 mDegrees;
        f32 mWeight;
    };
    for (const Case& c :
         {Case{-10.0f, 0.0f}, Case{0.0f, 0.0f}, Case{20.0f, 0.5f}, Case{40.0f, 1.0f}, Case{60.0f, 1.0f}}) {
        const f32 d = 1000.0f;
        const f32 a = c.mDegrees * 0.017453292f;
        // The start value of -1 lies outside the range, so an expected 0 shows that the function
        // really wrote it.
        unit->mAimBlend = -1.0f;
        unit->updateAimBlend(ZeVector3(0.0f, d * std::tan(a), d - back));
        EXPECT_NEAR(unit->mAimBlend, c.mWeight, 0.001f) << c.mDegrees;
    }
    // The same through the action itself, at 0.6981317 radians, which is 40 degrees. The full
    // weight lands on layer 1, where motion 52 plays over 51.
    request(*unit, 1, 12);
    unit->mTargetPos = ZeVector3(0.0f, 1000.0f * std::tan(0.6981317f), 1000.0f - back);
    unit->runMode();
    EXPECT_EQ(unit->getMotion(0).getMotionNo(), 51u);
    EXPECT_EQ(unit->getMotion(1).getMotionNo(), 52u);
    EXPECT_NEAR(unit->getMotion(1).mBlend, 1.0f, 0.001f);
}

TEST_F(Gh11Test, theStreamsImpactShowsOnlyTheEffectsTheClassLoads) {
    writeGh11();
    // Fakes a hit of the stream on the stage: the node must be switched on and report a result,
    // and its attack record must carry the stage hit flag with the material. The material then
    // decides the effect. A failed ASSERT leaves this lambda, not the test.
    const auto contact = [](uGh11& unit, s32 material) {
        cHitTree::Node* node = unit.mHit.getNode(uGh11::kStreamNode);
        node->mEntry = node->mResult = true;
        cAtckParam* record = node->getAtckParam();
        ASSERT_NE(record, nullptr);
        record->mScrHitFlag = true;
        record->mScrAttr = 1;
        record->mScrMaterial = material;
        record->mScrHitPos = ZeVector3(0.0f, 0.0f, 500.0f);
    };
    {
        auto plain = creature();
        request(*plain, 1, 35, 2);
        contact(*plain, 19);
        plain->runMode();
        EXPECT_TRUE(takeEffects().empty()) << "the lava impact is the player's form's";
        EXPECT_EQ(plain->getMotion(0).getMotionNo(), 57u);
        EXPECT_EQ(plain->getMotion(0).mFrame, 102.0f) << "both layers restart at 102";
        EXPECT_EQ(plain->getMotion(1).mFrame, 102.0f);
        request(*plain, 1, 12, 2);
        contact(*plain, 3);
        plain->runMode();
        EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(0x4000089)});
    }
    auto player = creature<uGhA4>();
    request(*player, 1, 35, 2);
    contact(*player, 19);
    player->runMode();
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(0xB000020)});
}

// A wall ahead ends the pounce in one of two ways: there is no floor within 1000 below, or the
// timers have run out. At height 500 with 150 on the timers the wall is ignored, and with 0 it
// counts. On stage 0x401, a kind of 16 keeps the busy bit even though the wall was found, while 15
// loses it.
TEST_F(Gh11Test, aPounceFindsTheWallAheadByItsTimersAndTheStagesRule) {
    writeGh11();
    struct Case {
        const char* mName;
        bool mWall;
        f32 mHeight;  // the physics floor lies within 1000 under the look-ahead below 1000
        f32 mTimer;
        u32 mStage;
        u8 mKind;
        bool mIsWallHit, mIsBusy;
    };
    for (const Case& c : {Case{"no wall", false, 2000.0f, 150.0f, 0x101, 0, false, true},
                          Case{"free below", true, 2000.0f, 150.0f, 0x101, 0, true, false},
                          Case{"floor below", true, 500.0f, 150.0f, 0x101, 0, false, true},
                          Case{"floor below, timers out", true, 500.0f, 0.0f, 0x101, 0, true, false},
                          Case{"stage 0x401 kind 16", true, 2000.0f, 150.0f, 0x401, 16, true, true},
                          Case{"stage 0x401 kind 15", true, 2000.0f, 150.0f, 0x401, 15, true, false}}) {
        // The wall of the previous row would otherwise still stand in the "no wall" kind of set-up
        // and for rows that add their own.
        dropStageMesh();
        if (c.mWall)
            addWall(600.0f);
        auto unit = creature(c.mStage);
        unit->mKind = c.mKind;
        unit->setPos(ZeVector3(0.0f, c.mHeight, 0.0f));
        // Entering at step 4 skips the take-off, so the busy bit, the fall phase and the timers it
        // needs are written by hand.
        request(*unit, 1, 14, 4);
        unit->mStatus |= uGharl::kStatusBusy;
        unit->mJump.mRno = cJump::PhaseFall;
        unit->mFTimer0 = unit->mFTimer1 = c.mTimer;
        unit->mIsWallHit = 0;
        // With 1 left, the timer runs out in this very run, so the probe is made now. It is then
        // wound up to 3 again whether or not a wall was found.
        unit->mProbeTimer = 1.0f;
        unit->runMode();
        EXPECT_EQ(unit->mIsWallHit != 0, c.mIsWallHit) << c.mName;
        EXPECT_EQ((unit->mStatus & uGharl::kStatusBusy) != 0, c.mIsBusy) << c.mName;
        EXPECT_EQ(unit->mRno3, 4) << c.mName << ": it flies on until it lands";
        EXPECT_EQ(unit->mProbeTimer, 3.0f) << c.mName;
    }
}

// The quadrant is ((angle + 512) >> 10) & 3: 1100 gives 1612 >> 10 = 1 and 2000 gives 2512 >> 10 =
// 2. Each quadrant has its own three motions for launch, flight and landing, and the hit from
// behind alone adds a rise of 60. Under a player, a frontal hit flies at 20 instead of 100, and a
// side hit is just the flinch 98 or 99, marked here by a flight of 0.
TEST_F(Gh11Test, theBlowAwayLaunchesByQuadrantAndThePlayersFormOnlyFlinchesSideways) {
    writeGh11();
    struct Case {
        s32 mAngle;
        bool mIsPlayer;
        u32 mFirst, mFlight, mLanding;
        f32 mRise, mSpeed;
    };
    for (const Case& c :
         {Case{0, false, 108, 109, 110, 0.0f, 100.0f}, Case{1100, false, 117, 118, 119, 0.0f, 100.0f},
          Case{2000, false, 111, 112, 113, 60.0f, 100.0f}, Case{3072, false, 114, 115, 116, 0.0f, 100.0f},
          Case{0, true, 108, 109, 110, 0.0f, 20.0f}, Case{1024, true, 99, 0, 0, 0.0f, 0.0f},
          Case{3100, true, 98, 0, 0, 0.0f, 0.0f}}) {
        auto unit = creature();
        if (c.mIsPlayer)
            unit->setControlStatus(uCharacter::ControlPlayer);
        const f32 a = f32(c.mAngle) * kTurn;
        unit->mHit.mpDmgInfo->Flag = true;
        for (const ZeVector3& v :
             {ZeVector3(std::sin(a), 0.0f, std::cos(a)), ZeVector3(-std::sin(a), 0.0f, std::cos(a)),
              ZeVector3(std::sin(a), 0.0f, -std::cos(a)), ZeVector3(-std::sin(a), 0.0f, -std::cos(a))}) {
            unit->mHit.mpDmgInfo->DmgVec = v;
            if (std::abs(unit->getHitAngle() - c.mAngle) <= 2)
                break;
        }
        ASSERT_LE(std::abs(unit->getHitAngle() - c.mAngle), 2) << c.mAngle;
        // Taken before the run, because the launch turns the body and getHitAngle() then gives a
        // different result. mBlowAngle must keep this first value.
        const s32 hitAngle = unit->getHitAngle();
        request(*unit, 3, 3);
        unit->runMode();
        EXPECT_EQ(unit->getMotion(0).getMotionNo(), c.mFirst) << c.mAngle;
        EXPECT_EQ(s32(unit->mBlowAngle), hitAngle) << c.mAngle;
        if (c.mFlight == 0) {
            EXPECT_NE(unit->mJump.mRno, cJump::PhaseFall) << "the player's side hit launches nothing";
            endMotion(*unit);
            unit->runMode();
            EXPECT_EQ(unit->mStatus & uGharl::kStatusBusy, 0u);
            EXPECT_EQ(unit->mDownTimer, 0.0f);
            continue;
        }
        // The launch snaps the body so that the hit comes squarely from its quadrant. For an angle
        // of 1100 in quadrant 1, the reading afterwards is 1024.
        const u32 quadrant = ((u32(c.mAngle) + 0x200) >> 10) & 3;
        EXPECT_LE(std::abs(unit->getHitAngle() - s32(quadrant * 1024)), 2)
            << "the hit comes from its quadrant";
        EXPECT_EQ(unit->mJump.mRno, cJump::PhaseFall);
        EXPECT_EQ(unit->mSpd.y, c.mRise) << c.mAngle;
        endMotion(*unit);
        unit->runMode();
        EXPECT_EQ(unit->getMotion(0).getMotionNo(), c.mFlight) << c.mAngle;
        EXPECT_NEAR(std::hypot(unit->mSpd.x, unit->mSpd.z), c.mSpeed, 0.01f) << c.mAngle;
        unit->mJump.mRno = cJump::PhaseGround;
        unit->runMode();
        EXPECT_EQ(unit->getMotion(0).getMotionNo(), c.mLanding) << c.mAngle;
        endMotion(*unit);
        unit->runMode();
        EXPECT_EQ(unit->mDownTimer, 180.0f) << c.mAngle;
        EXPECT_EQ(unit->mStatus & uGharl::kStatusBusy, 0u);
    }
    // Enters action 20 at step 3 with moment bit 0x100 set, which leads to the die mode: mode 4
    // with action 0 packs to 4.
    auto dying = creature();
    request(*dying, 3, 20, 3);
    endMotion(*dying);
    dying->mMomentFlag |= 0x100;
    dying->runMode();
    EXPECT_EQ(dying->mActReqNo, u16(4 | (0 << 8))) << "on to the flip death";
}

// Bits 4 to 7 of the trigger word are the four feet, bit 3 the body. Each foot looks up its effect
// by its own event parameter, so 7 and 18 both give 0x4000082, 11 gives 0x4000083 and 99 gives
// none: three effects from four feet. The floor is there for the ground probes to find.
TEST_F(Gh11Test, theFeetTakeTheirEffectFromTheEventParameterAndTheBodyDownItsOwn) {
    writeGh11({7, 18, 11, 99});
    addStageFloor(-5.0f);
    auto unit = creature();
    unit->updateWorldMatrix();
    takeEffects();
    unit->mMotPrevSeqTri[1] = 0x10 | 0x20 | 0x40 | 0x80;
    unit->downEffect();
    std::vector<std::string> effects = takeEffects();
    // Both lists are sorted because the order in which the feet fire is not part of the rule.
    std::sort(effects.begin(), effects.end());
    std::vector<std::string> expected = {effectFile(0x4000082), effectFile(0x4000082), effectFile(0x4000083)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(effects, expected) << "parameters 7 and 18 the front, 11 the back, 99 none";
    unit->mMotPrevSeqTri[1] = 0x8;
    unit->downEffect();
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(0x40000FF)});
    unit->mStatus |= uCharacter::StatusDead;
    // 0xF8 is all five bits at once, feet and body, so a single call covers every trigger used
    // above.
    unit->mMotPrevSeqTri[1] = 0xF8;
    unit->downEffect();
    EXPECT_TRUE(takeEffects().empty()) << "nothing once dead";
}

TEST_F(Gh11Test, aDripInItsWindowSplashesTheDryStageForThePlayersFormOnly) {
    writeGh11();
    addStageFloor(-5.0f);
    for (bool isPlayer : {false, true}) {
        // The first branch is converted explicitly, as the two arms of the conditional would
        // otherwise have different pointer types. The unit keeps its derived behaviour behind the
        // base pointer.
        std::unique_ptr<uGh11> unit = isPlayer ? std::unique_ptr<uGh11>(creature<uGhA4>()) : creature();
        unit->updateWorldMatrix();
        takeEffects();
        request(*unit, 1, 36, 1);
        unit->runMode();
        EXPECT_TRUE(takeEffects().empty()) << "outside the drip window";
        // Bit 0x1000 of the sequence word opens the drip window. The run before it had the bit
        // clear, so the effect can be put down to the window and not to the action as such.
        unit->mMotPrevSeq[1] = 0x1000;
        unit->runMode();
        const std::vector<std::string> effects = takeEffects();
        if (isPlayer)
            EXPECT_EQ(effects, std::vector<std::string>{effectFile(0x4000044)});
        else
            EXPECT_TRUE(effects.empty()) << "0x4000044 is the player's form's";
    }
}

// Each leap crouches with motion 28 and rises with 29, and the leaps differ in the launch speed
// and in the landing. Action 2 lands with motion 31 at twice the base motion speed, action 3 with
// the same motion at normal speed.
TEST_F(Gh11Test, theLeapsTakeOffAtTheirSpeedsAndLandWithTheirMotions) {
    writeGh11();
    struct Case {
        u8 mMode, mAction;
        f32 mRise;
        u32 mLanding;
        f32 mLandingSpeed;
    };
    for (const Case& c :
         {Case{0, 2, 60.0f, 31, 2.0f}, Case{0, 3, 120.0f, 31, 1.0f}, Case{1, 14, 160.0f, 64, 1.0f},
          Case{1, 15, 140.0f, 50, 1.0f}, Case{1, 39, 80.0f, 50, 1.0f}}) {
        auto unit = creature();
        request(*unit, c.mMode, c.mAction);
        unit->runMode();
        EXPECT_EQ(unit->getMotion(0).getMotionNo(), 28u) << int(c.mAction);
        EXPECT_EQ(unit->mScrOfsZTarget, uGh11::kZForward) << int(c.mAction);
        endMotion(*unit);
        unit->runMode();
        EXPECT_EQ(unit->getMotion(0).getMotionNo(), 29u) << int(c.mAction);
        EXPECT_EQ(unit->mJump.mRno, cJump::PhaseRise) << int(c.mAction);
        EXPECT_EQ(unit->mJump.mSpd, c.mRise) << int(c.mAction);
        EXPECT_NE(unit->mUCharFlag0 & uCharacter::Flag0Falling, 0u) << int(c.mAction);
        // Down to the landing: every step on until the ground.
        unit->mJump.mSpd = -1.0f;
        // Actions pass through different numbers of steps, so the loop runs until the landing
        // motion appears, with eight passes as the limit. The first four report falling, the rest
        // ground. The previous position is moved 100 back on each pass, or the body slam would
        // count as blocked and ask for another action.
        for (u32 i = 0; i < 8 && unit->getMotion(0).getMotionNo() != c.mLanding; ++i) {
            endMotion(*unit);
            unit->mJump.mRno = i < 4 ? cJump::PhaseFall : cJump::PhaseGround;
            unit->mPrevFramePos = unit->getPos() - ZeVector3(0.0f, 0.0f, 100.0f);
            unit->runMode();
        }
        EXPECT_EQ(unit->getMotion(0).getMotionNo(), c.mLanding) << int(c.mAction);
        EXPECT_EQ(unit->mSpd, ZeVector3()) << int(c.mAction);
        EXPECT_NEAR(unit->getMotion(0).mSpeed, unit->mBaseMotSpd * c.mLandingSpeed, 0.001f) << int(c.mAction);
    }
}

TEST_F(Gh11Test, theDownTurnsRoundOnceAndTheDeathChoosesItsFade) {
    writeGh11();
    for (bool isPlayer : {false, true}) {
        auto unit = creature();
        if (isPlayer)
            unit->setControlStatus(uCharacter::ControlPlayer);
        // A stored blow angle of 1024 is quadrant 1 and asks for a half turn, 2048 units. It is
        // replaced by kNoBlowAngle in the same run, so the turn cannot be repeated.
        unit->mBlowAngle = 1024;
        unit->mDownTimer = 5.0f;
        unit->mSpd = ZeVector3(30.0f, 0.0f, -30.0f);
        const u16 yaw = unit->getDirAngle();
        request(*unit, 0, 18);
        unit->runMode();
        EXPECT_EQ(unit->mSpd, ZeVector3()) << "it lies down still";
        EXPECT_EQ(unit->mBlowAngle, uGh11::kNoBlowAngle);
        // The mask brings the difference back into 0 to 4095, so the check also holds when the yaw
        // wraps past a full circle.
        EXPECT_NEAR(f32((unit->getDirAngle() - yaw) & 0xFFF), 2048.0f, 1.0f) << "a half turn for quadrant 1";
        EXPECT_EQ(unit->getMotion(0).getMotionNo(), 33u);
        EXPECT_NEAR(unit->getMotion(0).mSpeed, unit->mBaseMotSpd * (isPlayer ? 0.8f : 1.0f), 0.001f);
        EXPECT_EQ(unit->mDownTimer, isPlayer ? 0.0f : 5.0f) << "a player's creature gets up at once";
        EXPECT_NE(unit->mMomentFlag & 0x200, 0u);
    }
    struct Case {
        u32 mJump;
        u16 mMotion;
        bool mIsShort;
    };
    // The short death is chosen when the creature is in jump phase 2, 3 or 4, or when one of the
    // motions 10, 13 or 33 is playing. Motion 34, right next to 33, gives the normal one. The
    // motion is started before the request because the death looks at what is playing when it
    // begins.
    for (const Case& c : {Case{1, 0, false}, Case{2, 0, true}, Case{3, 0, true}, Case{4, 0, true},
                          Case{1, 10, true}, Case{1, 13, true}, Case{1, 33, true}, Case{1, 34, false}}) {
        auto unit = creature();
        unit->startMotion(c.mMotion, 0.0f, 0.0f, 1.0f, 0);
        unit->mJump.mRno = c.mJump;
        request(*unit, 4, 14);
        unit->runMode();
        EXPECT_EQ(unit->mIsShortDie != 0, c.mIsShort) << c.mJump << " " << c.mMotion;
        if (c.mJump == 4) {
            EXPECT_EQ(unit->mJump.mRno, cJump::PhaseFall) << "the falling jump becomes a fall";
        }
    }
}

// The step effect needs the lava flag, so the first tick must stay silent. The second half
// compares the two forms under the same shock action.
TEST_F(Gh11Test, thePlayersFormStepsInLavaAndTakesItsOwnShock) {
    writeGh11();
    auto player = creature<uGhA4>();
    takeEffects();
    player->onStepTick();
    EXPECT_TRUE(takeEffects().empty()) << "not in lava";
    player->mUCharFlag0 |= uCharacter::Flag0Lava;
    player->mLavaPos = ZeVector3(0.0f, -5.0f, 0.0f);
    player->onStepTick();
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(0x4000191)});
    player->onShock();
    EXPECT_NE(player->mSynchroFlag & 0x80000000u, 0u);
    takeEffects();
    for (bool isPlayer : {false, true}) {
        std::unique_ptr<uGh11> unit = isPlayer ? std::unique_ptr<uGh11>(creature<uGhA4>()) : creature();
        // The flag is cleared first, so that finding it after the run means the action set it. For
        // the plain creature it is then set by hand, and from there both forms behave alike: busy
        // as long as the flag stands, released in the run after it goes.
        unit->mUCharFlag0 &= ~uCharacter::Flag0Electric;
        request(*unit, 3, 8);
        unit->runMode();
        EXPECT_EQ(unit->getMotion(0).getMotionNo(), 120u);
        EXPECT_EQ((unit->mUCharFlag0 & uCharacter::Flag0Electric) != 0, isPlayer)
            << "only the player's form starts the shock itself";
        unit->mUCharFlag0 |= uCharacter::Flag0Electric;
        unit->runMode();
        EXPECT_NE(unit->mStatus & uGharl::kStatusBusy, 0u) << "busy while shocked";
        unit->mUCharFlag0 &= ~uCharacter::Flag0Electric;
        unit->runMode();
        EXPECT_EQ(unit->mStatus & uGharl::kStatusBusy, 0u);
        takeEffects();
    }
}

// One of two groups is shown depending on the motion, from a separate pair once the parts are
// broken: 0x0F0 or 0xF00 intact, 0x3C000 or 0x3C0000 broken. The stream swaps 0x400000 for
// 0x800000 and leaves the body groups as they are for motion 0.
TEST_F(Gh11Test, theMeshGroupsFollowTheMotionTheBrokenPartsAndTheStream) {
    writeGh11();
    constexpr u32 kPartGroups = 0x3FCFF0, kStreamGroups = 0xC00000;
    struct Case {
        u16 mMotion;
        bool mIsBroken;
        bool mIsStream;
        u32 mGroups, mStream;
    };
    for (const Case& c :
         {Case{17, false, false, 0x0F0, 0x400000}, Case{0, false, false, 0xF00, 0x400000},
          Case{48, true, false, 0xC000 | 0x30000, 0x400000},
          Case{0, true, false, 0xC0000 | 0x300000, 0x400000}, Case{0, false, true, 0xF00, 0x800000}}) {
        auto unit = creature();
        // Turns on both candidates beforehand, 0xFF0 being 0x0F0 and 0xF00 together, so update()
        // has to clear the one that is not wanted instead of just leaving it off.
        unit->meshGroupWord() |= c.mIsBroken ? kPartGroups : 0xFF0u;
        unit->mIsPartsBreakEnd[0] = unit->mIsPartsBreakEnd[1] = c.mIsBroken;
        if (c.mIsStream) {
            request(*unit, 1, 12, 2);
        } else {
            // Step 1 is the wait past its start, so the motion set on the next line is still
            // playing when update() reads it.
            request(*unit, 0, 0, 1);
            unit->startMotion(c.mMotion, 0.0f, 0.0f, 1.0f, 0);
        }
        unit->update();
        EXPECT_EQ(unit->meshGroupWord() & kPartGroups, c.mGroups) << c.mMotion << " " << c.mIsBroken;
        EXPECT_EQ(unit->meshGroupWord() & kStreamGroups, c.mStream) << c.mMotion << " " << c.mIsStream;
    }
}

// Here the creature goes through the unit manager: place() puts it in and frame() does the
// binding. Without the shell's motion file the whole chain fails, and then the creature must not
// hold its own set either. After remove() both managers must be empty in either case.
TEST_F(Gh11Test, theDroppedShellsSetIsPartOfTheChainAndItsAbsenceFailsTheCreatureCleanly) {
    for (const bool isShellWritten : {true, false}) {
        SCOPED_TRACE(isShellWritten);
        writeGh11();
        // Deleted after writeGh11(), which writes the file anew on each pass.
        if (!isShellWritten)
            std::filesystem::remove(mFolder.path() / "nativePC/motion/gh/gh11/om401A.lmt");
        uGharl* unit = place(new uGh11);
        frame();
        EXPECT_EQ(unit->getState() == cUnit::StateAlive, isShellWritten);
        EXPECT_EQ(uOm401A::sResMan.getItem() != nullptr, isShellWritten) << "held only by a bound creature";
        EXPECT_EQ(uGh11::sResMan.getItem() != nullptr, isShellWritten);
        remove(unit);
        EXPECT_EQ(uOm401A::sResMan.getItem(), nullptr) << "given back with the creature";
        EXPECT_EQ(uGh11::sResMan.getItem(), nullptr);
    }
}

}  // namespace
