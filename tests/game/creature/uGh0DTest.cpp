/*
 * Drives the two creature nests, uGh0D and uGh0E, by hand and checks what they spawn, where, and
 * when they end. Most tests build a nest from its placement words with nest(), choose an action
 * with request() and call the matching mode handler once per simulated frame. The glow and
 * resource tests instead place a nest with written files and run a real frame. Children join the
 * shared unit lines and are traced back through mpGenerator, so the fixture has to empty those
 * lines. Stage meshes and fixed random values must be in place before the step that reads them.
 */
#include "uGh0D.h"
#include "GameShared.h"
#include "GharlRig.h"
#include "SbcBuilder.h"
#include "ZeProperty.h"
#include "ZePropertyTable.h"
#include "cThinkEmGh0D.h"
#include "uGh01.h"
#include "uGh02.h"
#include "uOm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The angle between neighbouring point list entries, 11.25 degrees. Entry 0 faces +z, entry 8
// faces +x (90 degrees) and entry 16 faces -z.
constexpr f32 kPointStep = 2.0f * kZePi / 32.0f;

// The third matrix row is the rotated +z axis, which is the facing that the spawn checks compare
// against.
ZeVector3 gh0DForwardOf(const ZeQuaternion& q) { return quatToMatrix(q).row(2); }

/// The nests with their children on the spawner's lines, a static stage of the test's and fixed random
/// values on demand.
class Gh0DTest : public GharlResourceTest {
protected:
    // Children and stage mesh go first, while the unit lines and the collision of the base fixture
    // still stand.
    void TearDown() override {
        clearChildren();
        dropStageMesh();
        GharlResourceTest::TearDown();
    }
    /// The spawned children and their controllers gone, so that a later nest at the same address counts
    /// only its own.
    static void clearChildren() {
        // Takes the top of the line afresh on each pass, because remove() makes the previous
        // pointer useless for getNext().
        for (u32 line : {kSpawnControlLine, kCharLine}) {
            while (cUnit* unit = sUnit::spInstance->getLine(line).getTop())
                remove(unit);
        }
    }
    // Makes the nests' random draws repeatable, so tests can name exact counts and list entries.
    // Call it before the spawn or handler whose draw matters.
    void fixRandom() { mpMain->mSystemFlag |= sVelderMain::SystemBenchmark; }
    /// A floor of 4000 square at y = 0 that the point probes see, and a wall across z = `wallZ` when given.
    void addRoom(bool withFloor, f32 wallZ = 0.0f) {
        // A `wallZ` of 0 means no wall, so a wall through the origin cannot be asked for. The
        // floor's corners run so that its normal points up.
        SbcBuilder b;
        b.addPart();
        constexpr u32 kAttr = 0x400;
        if (withFloor)
            b.addQuad({-2000.0f, 0.0f, -2000.0f}, {-2000.0f, 0.0f, 2000.0f}, {2000.0f, 0.0f, 2000.0f},
                      {2000.0f, 0.0f, -2000.0f}, kAttr);
        if (wallZ != 0.0f)
            b.addQuad({-2000.0f, -500.0f, wallZ}, {2000.0f, -500.0f, wallZ}, {2000.0f, 1000.0f, wallZ},
                      {-2000.0f, 1000.0f, wallZ}, kAttr);
        // A fatal failure here leaves addRoom() but not the test that called it.
        ASSERT_NO_FATAL_FAILURE(addStageMesh(b));
    }
    /// The nest's set-up from its placement words without its first frame.
    template <class T>
    std::unique_ptr<T> nest(u8 kind, u32 limit, u32 total, u32 selector = 0) {
        // The kind and the three words have to be set before initRoutine(), which derives the
        // first batch size, the draw attribute and uGh0E's point list from them. The nest stands
        // at the origin during this, so any setPos() in a test comes after the list is built.
        auto unit = std::make_unique<T>();
        unit->mKind = kind;
        unit->setUserWork(1, limit);
        unit->setUserWork(2, total);
        unit->setUserWork(3, selector);
        unit->initRoutine();
        return unit;
    }
    // Returns the nest's children in line order, oldest first, which lets tests use front, index
    // and back() as spawn order. Other units on the line, such as a carrier, drop out because the
    // cast yields null or their generator differs.
    static std::vector<uCharacter*> children(const cUnit* generator) {
        std::vector<uCharacter*> out;
        for (cUnit* u = sUnit::spInstance->getLine(kCharLine).getTop(); u; u = u->getNext()) {
            if (auto* c = zeCast<uCharacter>(u); c && c->mpGenerator == generator)
                out.push_back(c);
        }
        return out;
    }
    // Writes what a placed nest loads on its first frame. Both nests share model, motion and
    // collision; the sound bank and the effect ids differ, so the caller passes them.
    void writeNestFiles(const char* bank, std::initializer_list<u32> effects) {
        writeCommon();
        writeModel("model\\gh\\gh0d\\gh0d", 10);
        writeMotion("motion\\gh\\gh0d\\gh0d");
        writeCollision("collision\\gh\\gh0D\\gh0D");
        writeSound(bank, 8);
        writeEffects(effects);
    }
};

TEST(Gh0D, theNestsRecordsPagesAndFixedAnswers) {
    EXPECT_EQ(uGh0D::sClassRecord.getId(), 0x030D0000u);
    EXPECT_EQ(uGh0E::sClassRecord.getId(), 0x030E0000u);
    EXPECT_EQ(ZeClassInfo::findById(0x030E0000u), &uGh0E::sClassRecord);
    const auto d = std::make_unique<uGh0D>();
    const auto e = std::make_unique<uGh0E>();
    // The casts give both nests one element type, as the list could not mix pointers to two
    // classes.
    for (uGharl* unit : {static_cast<uGharl*>(d.get()), static_cast<uGharl*>(e.get())}) {
        EXPECT_EQ(unit->mLifeMax, 1500.0f);
        EXPECT_EQ(unit->mEnergyMax, 200.0f);
        EXPECT_EQ(unit->getBlendNum(), 1u);
        EXPECT_EQ(unit->mJump.mRno, u32(cJump::PhaseOff));
        EXPECT_TRUE(unit->mUCharFlag0 & uCharacter::Flag0NoCull);
        EXPECT_EQ(unit->getFootJointL(), 8u);
        EXPECT_EQ(unit->getFootJointR(), 4u);
        EXPECT_EQ(unit->getFootEffectScale(), 100.0f);
        EXPECT_FALSE(unit->acceptsHitBack());
    }
    // Values from before initRoutine() has read any placement word. Afterwards these fields count
    // down the children still to come.
    EXPECT_EQ(d->mRestNum, 255u);
    EXPECT_EQ(e->mTotalNum, 255u);
    // -1 marks an unused slot, so a fresh list is empty from its first entry.
    for (s8 entry : e->mGeneratePointNo)
        EXPECT_EQ(entry, -1);
    for (const cObjSetRecord* r :
         {&uGh0D::sTemplate, &uGh0E::sTemplate[0], &uGh0E::sTemplate[1], &uGh0E::sTemplate[2]}) {
        EXPECT_EQ(r->mGroup, 3);
        EXPECT_EQ(r->mType, 0);
        EXPECT_EQ(r->mControllerType, 8);
        EXPECT_EQ(r->mRotation[1], 180.0f);
    }
    // These ids reappear as the mId of spawned children, which shows which template a selector
    // picked.
    EXPECT_EQ(uGh0D::sTemplate.mId, 0x01);
    EXPECT_EQ(uGh0E::sTemplate[0].mId, 0x0B);
    EXPECT_EQ(uGh0E::sTemplate[1].mId, 0x17);
    EXPECT_EQ(uGh0E::sTemplate[2].mId, 0x1C);

    // The string also pins the order of the properties. Two commas in a row stand for an entry
    // without a name.
    EXPECT_EQ(propertyNamesFrom(*d, "uGh0D"),
              "uGh0D,mGeneratorType,mGenerationNum,mInitNum,mDieIntensityTimer,mResMan,,");
    EXPECT_EQ(propertyNamesFrom(*e, "uGh0E"),
              "uGh0E,mGeneratorType,mGenerationNum,mInitNum,mTotalNum,mDieIntensityTimer,"
              "mGeneratePointNum,Point List,mGeneratePointNo,,mResMan,,");
}

// The first batch is the smaller of limit and total: 5 and 3 give 3, 2 and 9 give 2, and a limit
// of 0 gives none. Kinds 1 and 2 are not drawn and end once their batch is out, while kind 0
// stays.
TEST_F(Gh0DTest, theLimitsAndTheFirstBatchByPlacement) {
    struct Case {
        u8 mKind;
        u32 mLimit, mTotal;
        u32 mInitNum;
        u32 mBatch;
        bool mIsEnded;
        bool mIsDrawn;
    };
    // A limit in the billions is clamped to the total; both limits in the billions make the batch stop at
    // the first refusal instead of trying forever.
    for (const Case& c : {Case{0, 5, 3, 3, 3, false, true}, Case{1, 2, 9, 2, 2, true, false},
                          Case{2, 4000000000u, 1, 1, 1, true, false}, Case{0, 0, 9, 0, 0, false, true}}) {
        auto unit = nest<uGh0D>(c.mKind, c.mLimit, c.mTotal);
        EXPECT_EQ(unit->mInitNum, c.mInitNum) << c.mLimit;
        // Hiding a nest clears its AttrTrans bit and leaves isDrawEnable() alone, so the two are
        // checked apart.
        EXPECT_EQ((unit->getAttr() & cUnit::AttrTrans) != 0, c.mIsDrawn);
        EXPECT_TRUE(unit->isDrawEnable());
        // Mode 2 is generation and action 0 the batch. One handler call releases the whole batch.
        request(*unit, 2, 0);
        unit->modeHandler2();
        EXPECT_EQ(children(unit.get()).size(), c.mBatch) << c.mLimit;
        EXPECT_EQ(unit->mGenerationNum, s32(c.mBatch));
        EXPECT_EQ(unit->mRno0 == uCharacter::RoutineDie, c.mIsEnded) << int(c.mKind);
        // Refused for different reasons: with 5 and 3 the total is used up, with 2 and 9 the limit
        // of living children is reached.
        EXPECT_FALSE(unit->canGenerate());
        EXPECT_FALSE(unit->spawnChild()) << "no further child ever";
        clearChildren();
    }
    auto huge = nest<uGh0E>(0, 4000000000u, 4000000000u);
    // The smaller of two equal limits is kept unsigned; as a signed 32-bit number 4000000000 would
    // turn negative and block generation.
    EXPECT_EQ(huge->mInitNum, 4000000000u);
    EXPECT_TRUE(huge->canGenerate());
}

// A child reports its own end: updateCollision() with kMomentGone set lowers the nest's count of
// living children.
TEST_F(Gh0DTest, aChildsDeathFrameFreesASlot) {
    auto unit = nest<uGh0D>(0, 2, 10);
    unit->setPos(ZeVector3(0.0f, 50.0f, 0.0f));
    request(*unit, 2, 0);
    unit->modeHandler2();
    const auto made = children(unit.get());
    ASSERT_EQ(made.size(), 2u);
    EXPECT_FALSE(unit->canGenerate());
    auto* winged = zeCast<uGh01>(made[0]);
    ASSERT_NE(winged, nullptr);
    EXPECT_EQ(winged->getPos(), ZeVector3(0.0f, 60.0f, 0.0f)) << "10 along the nest's up axis";
    EXPECT_EQ(winged->mGeneratorPos, unit->getPos());
    EXPECT_EQ(winged->mKind, 0);
    // Without the flag the same call must leave the count alone, so the nest stays full.
    winged->updateCollision();
    EXPECT_FALSE(unit->canGenerate());
    winged->mMomentFlag |= uGh01::kMomentGone;
    winged->updateCollision();
    EXPECT_EQ(unit->mGenerationNum, 1);
    EXPECT_TRUE(unit->canGenerate());
    // 10 in total less 2 released leaves 8. The death frees a living slot but does not put a child
    // back into the total.
    EXPECT_EQ(unit->mRestNum, 8u);

    // The think's generation condition asks the nest.
    cThinkEmGh0D think;
    EXPECT_TRUE(think.checkCondition(unit.get(), 0, 0));
    // Back at the limit of 2, so the think's answer must change with the nest's count.
    unit->mGenerationNum = 2;
    EXPECT_FALSE(think.checkCondition(unit.get(), 0, 0));
}

// Action 1 releases a child on calls 0, 15, 30 and 45. Limit and total are both 10, so the stop at
// four comes from the burst itself.
TEST_F(Gh0DTest, theBurstUnderFixedRandomValuesReleasesFourFifteenFramesApart) {
    fixRandom();
    auto unit = nest<uGh0D>(0, 10, 10);
    request(*unit, 2, 1);
    std::vector<u32> counts;
    for (u32 f = 0; f < 50; ++f) {
        unit->modeHandler2();
        // Taken after the call, so counts[15] already includes the child released by the sixteenth
        // call.
        counts.push_back(u32(unit->mGenerationNum));
    }
    EXPECT_EQ(counts[0], 1u);
    EXPECT_EQ(counts[14], 1u);
    EXPECT_EQ(counts[15], 2u);
    EXPECT_EQ(counts[30], 3u);
    EXPECT_EQ(counts[45], 4u);
    EXPECT_EQ(counts[49], 4u) << "at most four";
    EXPECT_EQ(unit->mRno3, 2);
    EXPECT_TRUE(unit->mStatus & uGharl::kStatusBusy) << "until the motion ends";
}

// Kind 3 hangs on another creature. Its hit, ground and push collision sleep, and its position
// comes from the carrier.
TEST_F(Gh0DTest, aCarriedNestRidesAboveItsCarrierAndEndsWhenItIsGone) {
    auto unit = nest<uGh0D>(3, 2, 5);
    EXPECT_FALSE(unit->getAttr() & cUnit::AttrTrans) << "the draw flag";
    EXPECT_TRUE(unit->isDrawEnable());
    EXPECT_TRUE(unit->mHit.mSleep && unit->mScrAdj.mSleep && unit->mObjAdj.mSleep);
    // The unit line holds the carrier from here on, and TearDown() empties it with the children.
    auto* carrier = new uGh02;
    ASSERT_TRUE(sUnit::spInstance->addUnit(kCharLine, carrier));
    carrier->setPos(ZeVector3(100.0f, 20.0f, -30.0f));
    cThinkEmGh0D think;
    // This condition does more than answer: it finds the carrier and stores it in mpGenerator, so
    // it must run before updateCollision() can follow anything.
    EXPECT_TRUE(think.checkCondition(unit.get(), 1, 0));
    EXPECT_EQ(unit->mpGenerator, carrier);
    unit->updateCollision();
    // The nest rides 1500 above the carrier: 20 + 1500 = 1520.
    EXPECT_EQ(unit->getPos(), ZeVector3(100.0f, 1520.0f, -30.0f));

    request(*unit, 2, 2);
    unit->modeHandler2();
    EXPECT_EQ(children(unit.get()).size(), 2u);
    unit->modeHandler2();
    EXPECT_NE(unit->mRno0, uCharacter::RoutineDie) << "the carrier lives";
    carrier->kill();
    // updateCollision() notices the dead carrier and drops the pointer. The handler below ends the
    // nest because of that, so the order matters.
    unit->updateCollision();
    EXPECT_EQ(unit->mpGenerator, nullptr);
    EXPECT_EQ(unit->getPos(), ZeVector3(100.0f, 1520.0f, -30.0f)) << "left where it was";
    unit->modeHandler2();
    EXPECT_EQ(unit->mRno0, uCharacter::RoutineDie);
}

// Of 32 directions, initRoutine() keeps those with free room ahead and a floor to land on.
TEST_F(Gh0DTest, thePointListKeepsTheDirectionsWithRoomAndGround) {
    addRoom(true);
    auto open = nest<uGh0E>(0, 1, 1);
    EXPECT_EQ(open->mGeneratePointNum, 32);
    EXPECT_EQ(open->mGeneratePointNo[31], 31);
    // Drops the first room, as otherwise its floor would remain under the next ones.
    mpMain->getCollision()->clearLists();

    addRoom(true, 400.0f);
    auto walled = nest<uGh0E>(0, 1, 1);
    // Copies the counted entries alone, leaving out the -1 that ends the list.
    std::vector<s8> listed(walled->mGeneratePointNo, walled->mGeneratePointNo + walled->mGeneratePointNum);
    const auto has = [&](s8 i) { return std::find(listed.begin(), listed.end(), i) != listed.end(); };
    // Entry 1 is 11.25 degrees off, so it still meets the wall after about 408 units (400 / cos
    // 11.25).
    EXPECT_FALSE(has(0)) << "the wall 400 ahead";
    EXPECT_FALSE(has(1));
    EXPECT_TRUE(has(8));
    EXPECT_TRUE(has(16));
    EXPECT_TRUE(has(24));
    EXPECT_LT(listed.size(), 32u);
    EXPECT_EQ(walled->mGeneratePointNo[walled->mGeneratePointNum], -1);
    mpMain->getCollision()->clearLists();

    // Even directions that point away from the wall fail without a floor, so free room alone is
    // not enough.
    addRoom(false, 400.0f);
    EXPECT_EQ(nest<uGh0E>(0, 1, 1)->mGeneratePointNum, 0) << "no ground anywhere";
}

TEST_F(Gh0DTest, wallWalkersComeOutByTheListOrAtRandomFacings) {
    // Without a point list: batch children 0 to 3 ahead at any facing, an animated one of kind 2.
    auto bare = nest<uGh0E>(0, 6, 6, 1);
    // No stage was added, so the point list is empty and the nest falls back to random facings.
    bare->setPos(ZeVector3(0.0f, 10.0f, 0.0f));
    for (u32 i = 0; i < 4; ++i)
        EXPECT_TRUE(bare->spawnChild(uGh0E::SpawnBatch));
    for (uCharacter* child : children(bare.get())) {
        // Selector 1 picks sTemplate[1], whose id is 0x17.
        EXPECT_EQ(child->mId, 0x17);
        EXPECT_EQ(child->mKind, 0);
        const ZeVector3 d = child->getPos() - bare->getPos();
        EXPECT_LE(length(d), 3.0f + 1e-3f);
        // A zero cross product means the offset lies along the facing. It also holds for a child
        // with no offset, which could not be normalized for a dot product.
        EXPECT_NEAR(length(cross(d, gh0DForwardOf(child->getQuat()))), 0.0f, 1e-3f) << "straight ahead";
    }
    ASSERT_TRUE(bare->spawnChild(uGh0E::SpawnAnimated));
    EXPECT_EQ(children(bare.get()).back()->mKind, 2);

    // With a list under fixed random values: entry 10 mod the count, 300 + 30 ahead, or at the nest.
    fixRandom();
    addRoom(true, 400.0f);
    auto listed = nest<uGh0E>(0, 4, 4, 0);
    // Fatal, because a count of 0 would make the modulo below divide by zero.
    ASSERT_GT(listed->mGeneratePointNum, 0);
    const s8 entry = listed->mGeneratePointNo[10 % listed->mGeneratePointNum];
    // The same angle rule as the list: entry 8 gives sin 90 = 1 and cos 90 = 0, so +x.
    const ZeVector3 facing(std::sin(f32(entry) * kPointStep), 0.0f, std::cos(f32(entry) * kPointStep));
    ASSERT_TRUE(listed->spawnChild(uGh0E::SpawnAnimated));
    ASSERT_TRUE(listed->spawnChild(uGh0E::SpawnBatch));
    const auto made = children(listed.get());
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->mId, 0x0B);
    // With a list the animated child is kind 1, not the 2 of the bare nest, and starts at the nest
    // itself.
    EXPECT_EQ(made[0]->mKind, 1);
    EXPECT_EQ(made[0]->getPos(), listed->getPos());
    EXPECT_NEAR(dot(gh0DForwardOf(made[0]->getQuat()), facing), 1.0f, 1e-4f);
    EXPECT_EQ(made[1]->mKind, 0);
    // The nest is at the origin, so 330 along the facing is already the world position.
    EXPECT_NEAR(length(made[1]->getPos() - facing * 330.0f), 0.0f, 1e-2f);
    EXPECT_EQ(made[1]->mpGenerator, listed.get());
    EXPECT_EQ(listed->mGenerationNum, 2);
    // uGh0E counts its total down in mTotalNum: 4 less the 2 released.
    EXPECT_EQ(listed->mTotalNum, 2u);
}

// There are three templates, 0 to 2. A larger selector refuses the child although the counts would
// allow it, and the batch gives up without counting anything.
TEST_F(Gh0DTest, aSelectorPastTheTemplatesSpawnsNothing) {
    for (u32 selector : {3u, 255u, 0xFFFFFFFFu}) {
        auto unit = nest<uGh0E>(0, 3, 3, selector);
        EXPECT_TRUE(unit->canGenerate());
        EXPECT_FALSE(unit->spawnChild(uGh0E::SpawnBatch)) << selector;
        request(*unit, 2, 0);
        unit->modeHandler2();
        EXPECT_TRUE(children(unit.get()).empty());
        EXPECT_EQ(unit->mGenerationNum, 0);
        clearChildren();
    }
    // Only the low byte selects.
    EXPECT_TRUE(nest<uGh0E>(0, 3, 3, 0x102)->spawnChild(uGh0E::SpawnBatch));
}

TEST_F(Gh0DTest, theAnimatedChildIsRetriedEveryFrameAndTypeOneEndsAfterItsBatch) {
    auto full = nest<uGh0E>(0, 1, 5);
    // Fills the single living slot by hand; the total of 5 still has room, so the limit alone
    // blocks the child.
    full->mGenerationNum = 1;
    request(*full, 2, 1);
    full->modeHandler2();
    full->modeHandler2();
    EXPECT_EQ(full->mRno3, 0) << "still trying";
    // With the slot free again, the next call spawns the child and moves the step on.
    full->mGenerationNum = 0;
    full->modeHandler2();
    EXPECT_EQ(full->mRno3, 1);
    EXPECT_EQ(full->mGenerationNum, 1);
    EXPECT_TRUE(full->mStatus & uGharl::kStatusBusy);

    auto hidden = nest<uGh0E>(1, 2, 5);
    EXPECT_FALSE(hidden->getAttr() & cUnit::AttrTrans) << "the draw flag";
    EXPECT_TRUE(hidden->isDrawEnable());
    request(*hidden, 2, 0);
    hidden->modeHandler2();
    EXPECT_EQ(hidden->mGenerationNum, 2);
    EXPECT_EQ(hidden->mRno0, uCharacter::RoutineDie);
}

// The glow's length x runs linearly from 3.33 at full life to 10 at none. Its other two axes are x
// * (10 - x) / 10, so x = 6.67 gives 2.22 and x = 10 gives 0.
TEST_F(Gh0DTest, theGlowFollowsTheLifeAndTheDeathFadesInPlace) {
    writeNestFiles("GH\\GH_0E00\\GH_0E00", {0x7D, 0x7B});
    auto* unit = static_cast<uGh0E*>(place(new uGh0E));
    frame();
    ASSERT_EQ(unit->getState(), cUnit::StateAlive);
    struct Case {
        f32 mLife;
        ZeVector3 mScale;
    };
    for (const Case& c :
         {Case{1500.0f, {3.3333333f, 2.2222222f, 2.2222222f}}, Case{0.0f, {10.0f, 0.0f, 0.0f}},
          Case{750.0f, {6.6666667f, 2.2222222f, 2.2222222f}}}) {
        unit->mLife = c.mLife;
        unit->update();
        const ZeVector3 s = unit->getLightMapScale();
        EXPECT_NEAR(s.x, c.mScale.x, 1e-4f) << c.mLife;
        EXPECT_NEAR(s.y, c.mScale.y, 1e-4f) << c.mLife;
        EXPECT_NEAR(s.z, c.mScale.z, 1e-4f) << c.mLife;
    }

    unit->setPos(ZeVector3(5.0f, 6.0f, 7.0f));
    // Empties the effect record so that the comparison below sees the death's requests alone.
    takeEffects();
    request(*unit, 4, 0);
    unit->modeHandler4();
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{effectFile(125), effectFile(123)}));
    EXPECT_FALSE(unit->isPartsDisp(0) || unit->isPartsDisp(2));
    EXPECT_TRUE(unit->isPartsDisp(3) && unit->isPartsDisp(4));
    EXPECT_TRUE(unit->mHit.mSleep && unit->mObjAdj.mSleep);
    EXPECT_TRUE(unit->getMotion(0).mAttr & uModel::Motion::AttrHold);
    // The first call starts the timer at 10 and later calls take off 0.1 each, so glow[0] is 9.9
    // and glow[49], after fifty steps, is 5.
    EXPECT_NEAR(unit->mDieIntensityTimer, 10.0f, 1e-6f);
    std::vector<ZeVector3> glow;
    for (u32 f = 0; f < 101; ++f) {
        // Pushes the nest away before each call; the handler has to put it back where its death
        // began.
        unit->setPos(ZeVector3(900.0f, 0.0f, 0.0f));
        unit->modeHandler4();
        glow.push_back(unit->getLightMapScale());
        EXPECT_EQ(unit->getPos(), ZeVector3(5.0f, 6.0f, 7.0f)) << "the nest never moves";
    }
    EXPECT_NEAR(glow[0].x, 9.9f, 1e-3f);
    EXPECT_NEAR(glow[49].x, 5.0f, 1e-3f);
    EXPECT_NEAR(glow[49].y, 2.5f, 1e-3f);
    EXPECT_NEAR(glow[49].z, 2.5f, 1e-3f);
    // Compared exactly, because the glow must end at zero and not at a rounding remainder.
    EXPECT_EQ(glow[100], ZeVector3());
    EXPECT_EQ(unit->mRno3, 2);

    // The winged creatures' nest flashes its own pair.
    writeEffects({126, 124});
    auto d = nest<uGh0D>(0, 1, 1);
    request(*d, 4, 0);
    d->modeHandler4();
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{effectFile(126), effectFile(124)}));
}

// The amount is split over sixteen pickups and cut to whole numbers: 160.9 / 16 is about 10.06, so
// 10 each. An amount of 0.5 leaves nothing to share and throws none.
TEST_F(Gh0DTest, theDropThrowsSixteenPickupsAgainstTheHit) {
    uOm::clearSpawnLog();
    auto unit = nest<uGh0E>(0, 1, 1);
    unit->setPos(ZeVector3(0.0f, 100.0f, 0.0f));
    unit->dropPickups(ZeVector3(0.0f, 0.0f, 5.0f), 160.9f);
    ASSERT_EQ(uOm::getSpawnLogNum(), 16u);
    for (u32 i = 0; i < 16; ++i) {
        const uOm::SpawnCall& call = uOm::getSpawnCall(i);
        EXPECT_EQ(call.mAmount, 10u);
        EXPECT_EQ(call.mLifetime, 600);
        EXPECT_EQ(call.mPosition, unit->getPos());
        EXPECT_LT(call.mVelocity.z, -9.9f) << "thrown back against +z";
        EXPECT_GE(call.mVelocity.y, 15.0f);
        EXPECT_LE(call.mVelocity.y, 35.0f);
    }
    // The log is static and keeps earlier calls, so the second count needs a fresh start.
    uOm::clearSpawnLog();
    unit->dropPickups(ZeVector3(0.0f, 0.0f, 1.0f), 0.5f);
    EXPECT_EQ(uOm::getSpawnLogNum(), 0u);
}

TEST_F(Gh0DTest, aNestBindsItsSetAndAWingedNestWithoutItsChildsFilesDiesOnItsFirstFrame) {
    writeNestFiles("GH\\GH_0E00\\GH_0E00", {0x7D, 0x7B});
    auto* e = static_cast<uGh0E*>(place(new uGh0E));
    frame();
    ASSERT_EQ(e->getState(), cUnit::StateAlive);
    ASSERT_NE(uGh0E::sResMan.getItem(), nullptr);
    EXPECT_EQ(uGh0E::sResMan.getItem()->mEffectNum, 2u);
    EXPECT_EQ(uGharl::mResMan.getItem(), nullptr) << "the wall walkers' nest takes no common set";
    // The nest was the set's last user, so removing it must release the set.
    remove(e);
    EXPECT_EQ(uGh0E::sResMan.getItem(), nullptr);

    // Model, motion and collision are still there from above. With the nest's own sound and
    // effects added, the child's files are all that is lacking.
    writeSound("GH\\GH_0D00\\GH_0D00", 8);
    writeEffects({0x7E, 0x7C});
    auto* d = place(new uGh0D);
    frame();
    EXPECT_NE(d->getState(), cUnit::StateAlive);
    EXPECT_EQ(uGh0D::sResMan.getItem(), nullptr) << "what the chain took given back";
    EXPECT_EQ(uGh01::sResMan.getItem(), nullptr);
}

}  // namespace
