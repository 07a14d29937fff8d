/*
 * Checks how a uEffectVFR unit turns an effect list into generators, and how frames, properties
 * and commands then drive or end it. A test builds VfrEntry values, packs them into an
 * rEffectList, hands that to a unit, steps the unit with frame and reads its state back. Outside
 * scheduler mode setEffectList does the set-up at once, so bits, waits, life, seeds and the parent
 * go in before it. The frame rate, the event random generator and the kill range belong to mpMain
 * and mpSystem rather than to the unit, so tests that depend on them set them first.
 */
#include "EffectVFRFixture.h"
#include "ZeProperty.h"
#include "ZeRandom.h"
#include "ZeShapes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>

using namespace effect_test;
using namespace effect_file;
using U = uEffectVFR;

namespace {

// Rounds up to a multiple of 16: 207 becomes 208, and 208 stays 208. The 64-bit type keeps the
// pool sums from wrapping.
constexpr u64 align16(u64 n) { return (n + 15) & ~u64(15); }

// Keeps just the failure bits of the mode flags, so 0 means the set-up reported no failure
// whatever other modes are on.
u32 failure(const uEffectVFR& unit) { return unit.getModeFlags() & U::ModeFailureMask; }

}  // namespace

TEST_F(EffectVFRTest, entriesThatFailTheMasksLeaveNothingToRun) {
    VfrEntry e = endlessEntry();
    // A mask is met when it shares a bit with the unit's value: 0x3 & 0x1 is 1 and passes, 0x2 &
    // 0x1 is 0 and drops the entry.
    e.masks(0x1, 0x1);
    rEffectList* l = list("masked", {e});
    const struct {
        const char* mName;
        u32 mGroup, mMaterial;
        bool mIsUsed;
    } cases[] = {{"group misses", 0x2, 0x1, false},
                 {"material misses", 0x1, 0x2, false},
                 {"both meet", 0x3, 0x1, true}};
    for (const auto& c : cases) {
        uEffectVFR* unit = addUnit();
        // Both sets of bits must be in place before the list, because the entries are filtered
        // during setEffectList.
        unit->setGroupBits(c.mGroup);
        unit->setMaterialBits(c.mMaterial);
        unit->setEffectList(l);
        EXPECT_EQ(unit->getGeneratorNum(), c.mIsUsed ? 1u : 0u) << c.mName;
        EXPECT_EQ(failure(*unit), c.mIsUsed ? 0u : u32(U::ModeNothingToRun)) << c.mName;
        // The failure flag is there right after the set-up, while the kill request is looked for
        // only after a frame has run.
        frame(*unit);
        EXPECT_EQ(unit->getState(), c.mIsUsed ? u32(cUnit::StateAlive) : u32(cUnit::StateKillRequested))
            << c.mName;
    }
    uEffectVFR* waiting = addUnit();
    frame(*waiting);
    EXPECT_EQ(waiting->getState(), u32(cUnit::StateAlive)) << "a unit without a list waits";
}

TEST_F(EffectVFRTest, seedChoicesDrawFromTheUnitsGeneratorOnlyWhenTheyMust) {
    const struct {
        const char* mName;
        std::vector<s32> mSeeds;
        u32 mDraws;
    } cases[] = {{"one seed", {7}, 0},
                 {"two seeds", {7, 9}, 1},
                 {"a drawn seed", {-1}, 1},
                 {"two drawn", {-1, -1}, 2}};
    // Gives each case's list a name of its own.
    u32 n = 0;
    for (const auto& c : cases) {
        VfrEntry e = endlessEntry();
        e.seeds(c.mSeeds);
        rEffectList* l = list("seeds" + std::to_string(n++), {e});
        uEffectVFR* unit = addUnit();
        // With event mode on, seed draws come from the system's event generator, which the test
        // can reseed and copy.
        unit->setEventMode(true);
        mpSystem->setEventRandomSeed(1234);
        // Two copies of the same generator state: pick replays the choice of seed, and before is
        // later advanced by the expected number of draws.
        ZeRandom before = mpSystem->getEventRandom();
        ZeRandom pick = before;
        // A single seed is taken without a draw. With {-1, -1} one draw picks the index and, since
        // the picked seed is negative, a second supplies the value, cut to 0..4095; that makes the
        // 2 draws in the table.
        s32 seed = c.mSeeds.size() > 1 ? c.mSeeds[pick.next() % c.mSeeds.size()] : c.mSeeds[0];
        if (seed < 0)
            seed = s32(pick.next() & 0xFFF);
        unit->setEffectList(l);
        ASSERT_EQ(unit->getGeneratorNum(), 1u) << c.mName;
        EXPECT_EQ(unit->getGenerator(0)->mSeed, u16(seed)) << c.mName;
        for (u32 i = 0; i < c.mDraws; ++i)
            before.next();
        // If the unit had drawn once too often or too seldom, its next output would come from
        // another place in the sequence than the copy's.
        EXPECT_EQ(mpSystem->getEventRandom().next(), before.next()) << c.mName << ": outputs consumed";
    }
}

TEST_F(EffectVFRTest, startDelayIsTheCommonDelayItsSpreadAndTheWaitFrame) {
    VfrEntry fixed = endlessEntry(), spread = endlessEntry();
    // Both entries share delay 5 and seed 40 and differ only in the spread, so a difference in
    // mWait comes from the spread draw alone.
    fixed.delay(5, 0).seeds({40});
    spread.delay(5, 4).seeds({40});
    rEffectList* l = list("delays", {fixed, spread});
    uEffectVFR* unit = addUnit();
    unit->setWaitFrame(3);
    unit->setEffectList(l);
    ASSERT_EQ(unit->getGeneratorNum(), 2u);
    // 5 for the common delay, 0 for the spread and 3 for the wait frame give 8.
    EXPECT_EQ(unit->getGenerator(0)->mWait, 8u) << "no draw for a spread of 0";
    // Seed 40: the random scalar draws entry 41, the delay spread the word at 42.
    EXPECT_EQ(unit->getGenerator(1)->mWait, 5u + mpSystem->getRandomTable()[42] % 5 + 3);
}

TEST_F(EffectVFRTest, childrenTakeTheirHostsRecordedOverrides) {
    VfrEntry entry = endlessEntry(), unitGenerator = endlessEntry();
    entry.seeds({33});
    unitGenerator.placement(0x300).endType(2);
    // Passing a unit generator makes the unit that plays this list a host: it runs one generator
    // of its own type, and the listed entry is left to units that have the host as parent.
    rEffectList* l = list("host", {entry}, 60.0f, &unitGenerator);
    uEffectVFR* host = playing(l);
    ASSERT_TRUE(host->isHost());
    EXPECT_EQ(host->getGeneratorNum(), 1u);
    EXPECT_EQ(host->getGenerator(0)->mType, U::kUnitGeneratorType);
    EXPECT_EQ(host->getGenerator(0)->mMotionOfs, U::kHostParticleOfs);
    // The 3 is the value held in bits 8 and up of the 0x300 given to placement.
    EXPECT_EQ(host->getRelationType(), 3u);
    EXPECT_EQ(host->getEndType(), 2u);
    ASSERT_EQ(host->getChildUnitGeneratorNum(), 1u);
    U::ChildUnitGenerator* record = host->getChildUnitGenerator(0);
    // A fresh record has no flags and neutral values, so a child set up now keeps what its entry
    // says.
    EXPECT_EQ(record->mFlags, 0u);
    EXPECT_EQ(record->mSeed, -1);
    EXPECT_EQ(record->mMotionScale, 1.0f);
    EXPECT_EQ(record->mTripleC, ZeVector3(1, 1, 1));
    // One generator record and nothing more: no particle pool is counted in the host's buffer.
    EXPECT_EQ(host->getGeneratorBuffSize(), u32(sizeof(U::Generator)));

    uEffectVFR* plain = addUnit(9);
    // The parent has to be known before the list is set, since that decides between becoming a
    // host and playing the entry as a child. Without the parent this same list would make another
    // host.
    plain->setParentEffect(host);
    plain->setEffectList(l);
    ASSERT_EQ(plain->getGeneratorNum(), 1u);
    EXPECT_FALSE(plain->isHost());
    EXPECT_EQ(plain->getGenerator(0)->mSeed, 33u);
    EXPECT_TRUE(plain->isHostValid());
    EXPECT_NE(plain->getChildParticle(), nullptr) << "the child's own particle record";

    // The flags decide which fields of the record override the entry. Only children set up after
    // this point see the change; the one above was already built with seed 33.
    record->mFlags = U::ChildUnitGenerator::FlagSeed | U::ChildUnitGenerator::FlagTripleC;
    record->mSeed = 77;
    record->mTripleC = {2, 3, 4};
    uEffectVFR* child = addUnit(9);
    child->setParentEffect(host);
    child->setEffectList(l);
    EXPECT_EQ(child->getGenerator(0)->mSeed, 77u);
    EXPECT_EQ(child->getGenerator(0)->mTripleC, ZeVector3(2, 3, 4));

    // The child is not told directly. It finds its host gone during its own next frame and then
    // asks to be killed.
    host->kill();
    frame(*child);
    EXPECT_EQ(child->getState(), u32(cUnit::StateKillRequested)) << "a child whose host is gone";
}

TEST_F(EffectVFRTest, workBlockAndRecordOffsetsFollowTheSizeRules) {
    // The three entries use different types, emit modes and motion modes so that each optional
    // block of a particle record is present in some rows and absent in others.
    VfrEntry line = endlessEntry(4);
    line.type<u8>(2, 0x24).type<u8>(0x40, 1).type<u8>(0x41, 3).particles(5);
    line.mEmitMode = 1;
    line.envelope<u16>(0, 2);
    line.mMotionMode = 1;
    VfrEntry value = endlessEntry(11);
    value.particles(3);
    value.mMotionMode = 2;
    VfrEntry trail = endlessEntry(15);
    trail.type<u8>(2, 0x24).type<u8>(0x160, 4).particles(2);
    trail.mEmitMode = 3;
    trail.envelope<u32>(0, 1);
    trail.envelope<u32>(4, 0);
    trail.envelope<f32>(8, 1.0f);
    trail.mMotionMode = 6;
    rEffectList* l = list("sizes", {line, value, trail});
    uEffectVFR* unit = playing(l);
    ASSERT_EQ(unit->getGeneratorNum(), 3u);
    // An offset is the sum of the blocks before it, and 0 marks a block the entry does not have.
    // In the first row 80 + 64 puts the type block at 144, its 176 bytes put the rotation at 320,
    // then 48, 16 and 96 more lead to 368, 384 and a record of 480.
    const struct {
        u32 mType, mTypeOfs, mRotOfs, mEmitOfs, mMotionOfs, mRecordSize, mCount;
    } rows[] = {
        // 80 + 64 + (32 x 3 + 80) + 48 + 16 + 96
        {4, 144, 320, 368, 384, 480, 5},
        // 80 + 32 + 80
        {11, 0, 0, 0, 112, 192, 3},
        // the trail record + 32 x 4 + 48 + 16 + 112
        {15, u32(sizeof(U::TrailParticle)), 432, 480, 496, 608, 2},
    };
    // Starts with the generator array and adds each pool rounded up on its own: 5 x 480, 3 x 192
    // and 2 x 608 give 2400, 576 and 1216 bytes.
    u64 total = align16(3 * sizeof(U::Generator));
    for (u32 i = 0; i < 3; ++i) {
        const U::Generator& g = *unit->getGenerator(i);
        EXPECT_EQ(g.mType, rows[i].mType) << i;
        EXPECT_EQ(g.mTypeOfs, rows[i].mTypeOfs) << i;
        EXPECT_EQ(g.mRotOfs, rows[i].mRotOfs) << i;
        EXPECT_EQ(g.mEmitOfs, rows[i].mEmitOfs) << i;
        EXPECT_EQ(g.mMotionOfs, rows[i].mMotionOfs) << i;
        EXPECT_EQ(g.mRecordSize, rows[i].mRecordSize) << i;
        EXPECT_EQ(g.mParticleSize, rows[i].mRecordSize) << i;
        EXPECT_EQ(g.mParticleMax, rows[i].mCount) << i;
        total += align16(u64(rows[i].mCount) * rows[i].mRecordSize);
    }
    EXPECT_EQ(unit->getGeneratorBuffSize(), total);
    // The line's three point records (80 bytes each) beat the trail's scratch align16(40 x 4 + 47).
    EXPECT_EQ(unit->getDrawWorkSize(), 240u);
    // Pools lie back to back behind the records, each in index order.
    const U::Generator& first = *unit->getGenerator(0);
    // The first pool begins at the rounded end of the generator array, so the address can be
    // worked out from generator 0 alone.
    const u8* pool = reinterpret_cast<const u8*>(unit->getGenerator(0)) + align16(3 * sizeof(U::Generator));
    EXPECT_EQ(reinterpret_cast<const u8*>(first.mpFreeHead), pool);
    EXPECT_EQ(first.mpFreeHead->mpNext->mIndex, 1u);
    // Pool 0 takes 5 x 480 = 2400 bytes, so the free list of generator 1 has to start exactly that
    // far in.
    EXPECT_EQ(reinterpret_cast<const u8*>(unit->getGenerator(1)->mpFreeHead), pool + align16(5 * 480));
    EXPECT_EQ(unit->getTransMode(), 0u) << "no pass bytes in the type blocks";
}

TEST_F(EffectVFRTest, releaseGivesEveryBlockBackToTheUnitHeap) {
    StripPart part;
    for (u32 i = 0; i < 3; ++i)
        part.mPoints.push_back(stripPoint({f32(i), 0, 0}, {0, 1, 0}));
    // The strip must be held under this name before a list whose path refers to "rail" is set up.
    hold<rEffectStrip>("rail", "efs", buildStrip({part}));
    VfrEntry pathLine = endlessEntry(14);
    pathLine.type<u8>(0x41, 4).type<u8>(0x46, 1).particles(6);
    pathLine.mMotionMode = 3;
    pathLine.path("rail").motion<u32>(0x78, 1).motion<u32>(0x7c, 4);
    rEffectList* l = list("side", {pathLine, endlessEntry()});
    UnitHeapScope heap;
    {
        // Made directly rather than through addUnit, so that the unit is destroyed inside this
        // block, while the heap scope is still open.
        auto unit = std::make_unique<uEffectVFR>();
        // Taken once the unit exists but before its set-up, so the later comparisons count only
        // what setEffectList allocated.
        const u32 before = heap.used();
        unit->setEffectList(l);
        ASSERT_EQ(unit->getGeneratorNum(), 2u);
        const U::Generator& g = *unit->getGenerator(0);
        ASSERT_NE(g.mpSideBlock, nullptr);
        EXPECT_NE(g.mpMotionRecord, nullptr) << "the arc-length table";
        ASSERT_NE(g.mpPathTable, nullptr);
        const auto* paths = reinterpret_cast<const U::PathRecord*>(g.mpPathTable);
        EXPECT_EQ(paths[2].mSubMode, 1u);
        EXPECT_EQ(paths[2].mPointNum, 4u);
        // A distance of 64 for 4 points is 16 per point: each particle's points have their own
        // stretch, right behind those of the particle before.
        EXPECT_EQ(paths[2].mpPoints - paths[1].mpPoints, 64);
        EXPECT_GT(heap.used(), before);
        unit->releaseWork();
        EXPECT_EQ(heap.used(), before);
        EXPECT_EQ(unit->getGeneratorNum(), 0u);
        // After releaseWork the unit can be set up again. The second round checks that clear gives
        // the memory back too, and that it also forgets the list.
        unit->setEffectList(l);
        unit->clear();
        EXPECT_EQ(heap.used(), before);
        EXPECT_EQ(unit->getEffectList(), nullptr);
    }
}

TEST_F(EffectVFRTest, publishesItsPropertiesInGroups) {
    uEffectVFR* unit = playing(list("properties", {endlessEntry()}));
    // The base list holds what a plain cUnit registers. The unit registers those first, so its own
    // properties begin at index base.count().
    ZePropertyList base, props;
    cUnit plain;
    plain.registerProperties(base);
    unit->registerProperties(props);
    using P = ZeProperty;
    // Rows stand in registration order, and a row with an empty name closes the group opened
    // before it. Type 0 means the loop skips the type check; mpEffectList is checked by its type
    // name instead.
    const struct {
        const char* mName;
        u16 mType, mFlags;
    } expected[] = {
        {"Coord", P::TypeGroup, 6},
        {"mPos", P::TypeVector3, 0x600},
        {"mAngle", P::TypeVector3, 0x82},
        {"mScale", P::TypeVector3, 0x600},
        {"mQuat", P::TypeQuaternion, 0x600},
        {"mOrder", P::TypeU32, 0},
        {"mParentNo", P::TypeS32, 0},
        {"mpParent", P::TypeClassRef, 0x90},
        {"", P::TypeGroupEnd, 2},
        {"Mode", P::TypeGroup, 6},
        {"SleepMode", P::TypeBool, 0x80},
        {"SchedulerMode", P::TypeBool, 0x80},
        {"EventMode", P::TypeBool, 0x80},
        {"TimerControlMode", P::TypeBool, 0x80},
        {"SyncUpdateMode", P::TypeBool, 0x80},
        {"UGInvalidMode", P::TypeBool, 0x80},
        {"DecreaseMode", P::TypeBool, 0x80},
        {"", P::TypeGroupEnd, 2},
        {"Flag", P::TypeGroup, 6},
        {"RestartFlag", P::TypeBool, 0x80},
        {"ChainResetFlag", P::TypeBool, 0x80},
        {"", P::TypeGroupEnd, 2},
        {"Control", P::TypeGroup, 6},
        {"mDeltaTimeCoef", P::TypeF32, 0x80},
        {"mBaseFps", P::TypeF32, 1},
        {"mTimeRestorationRate", P::TypeF32, 0x80},
        {"mTimeInterpolationRate", P::TypeF32, 1},
        {"mAxisType", P::TypeU32, 0x80},
        {"mRelationType", P::TypeU32, 0x80},
        {"mEndType", P::TypeU32, 0x80},
        {"mTimer", P::TypeU32, 0x80},
        {"mParticleScale", P::TypeF32, 0x80},
        {"mEffectScale", P::TypeF32, 0x80},
        {"mParticle3DScale", P::TypeVector3, 0x80},
        {"mLoopFrame", P::TypeU32, 0x80},
        {"mLifeFrame", P::TypeU32, 0x80},
        {"mWaitFrame", P::TypeU32, 0x80},
        {"mChildLoopFrame", P::TypeU32, 0x80},
        {"mChildLifeFrame", P::TypeU32, 0x80},
        {"mChildWaitFrame", P::TypeU32, 0x80},
        {"mOfs", P::TypeVector3, 0x80},
        {"mDir", P::TypeVector3, 0x80},
        {"mKillNo", P::TypeU32, 0x80},
        {"", P::TypeGroupEnd, 2},
        {"ResourceFlag", P::TypeGroup, 2},
        {"Group", P::TypeBool, 0xa0},
        {"Material", P::TypeBool, 0xa0},
        {"", P::TypeGroupEnd, 2},
        {"Resource", P::TypeGroup, 6},
        {"mpEffectList", 0, 0x80},
        {"", P::TypeGroupEnd, 2},
        {"Command", P::TypeGroup, 6},
        {"Finish", P::TypeEvent, 0xa},
        {"Restart", P::TypeEvent, 0xa},
        {"Clear", P::TypeEvent, 0xa},
        {"KeepHoldOff", P::TypeEvent, 0xa},
        {"", P::TypeGroupEnd, 2},
        {"Generator", P::TypeGroup, 6},
        {"mGeneratorNum", P::TypeU32, 0x81},
        {"mGeneratorMoveNum", P::TypeU32, 0x81},
        {"mGeneratorBuffSize", P::TypeU32, 0x81},
        {"mChildUnitGeneratorNum", P::TypeU32, 0x81},
        {"", P::TypeGroupEnd, 2},
    };
    // Fatal on a mismatch, because the loops below index props by these counts.
    ASSERT_EQ(props.count(), base.count() + std::size(expected));
    for (u32 i = 0; i < base.count(); ++i)
        EXPECT_STREQ(props.at(i)->getName(), base.at(i)->getName());
    for (u32 i = 0; i < std::size(expected); ++i) {
        const ZeProperty* p = props.at(base.count() + i);
        EXPECT_STREQ(p->getName(), expected[i].mName) << i;
        if (expected[i].mType != 0) {
            EXPECT_EQ(p->getType(), expected[i].mType) << expected[i].mName;
        }
        EXPECT_EQ(p->getFlags(), expected[i].mFlags) << expected[i].mName;
    }
    EXPECT_STREQ(ZeProperty::typeName(props.find("mpEffectList")->getType()), "custom");

    // One write reaches two values: the particle scale and all three axes of the unit's scale.
    props.find("mEffectScale")->setF32(2.0f);
    EXPECT_EQ(unit->getParticleScale(), 2.0f);
    EXPECT_EQ(unit->getScale(), ZeVector3(2, 2, 2));
    // This write is dropped; the same write takes effect once TimerControlMode is on.
    props.find("mTimer")->setU32(9);
    EXPECT_EQ(unit->getTimer(), 0u) << "only in TimerControlMode";
    props.find("TimerControlMode")->setU8(1);
    props.find("mTimer")->setU32(9);
    EXPECT_EQ(unit->getTimer(), 9u);
    // One property stands for 32 booleans, one for each group bit. Index 5 set to 0 clears 1 << 5
    // = 0x20 and leaves the other bits set.
    ZeProperty* group = props.find("Group");
    EXPECT_EQ(group->getCount(), 32u);
    group->setIndex(5);
    group->setU8(0);
    EXPECT_EQ(unit->getGroupBits(), ~0x20u);
    // Writing the generator count has no effect; the unit still reports the one generator it
    // built.
    props.find("mGeneratorNum")->setU32(7);
    EXPECT_EQ(unit->getGeneratorNum(), 1u);
    props.find("Finish")->callEvent();
    EXPECT_EQ(unit->getGenerator(0)->getEmitState(), u32(U::EmitFinished));
    props.find("mLifeFrame")->setU32(12);
    EXPECT_EQ(unit->getLifeCount(), 12u) << "a new life reloads the count";
    props.find("mAxisType")->setU32(2);
    EXPECT_EQ(unit->getAxisType(), 2u);
}

// A frame is worth base rate / frame rate steps. At 30 over 60 that is 0.5, so frames alternate
// between no step with 0.5 left over and one step with 0 left. The first frame is different: it
// runs mLoopFrame steps whatever the rates, which is why 60 at 30 opens with 1 and not 2.
TEST_F(EffectVFRTest, timeBaseRunsTheStepsDueAndKeepsTheFraction) {
    const struct {
        const char* mName;
        f32 mBaseFps, mFps;
        u16 mLoopFrame;
        std::vector<u32> mSteps;
        std::vector<f32> mFractions;
    } cases[] = {
        {"60 at 30", 60, 30, 1, {1, 2, 2, 2}, {0, 0, 0, 0}},
        {"30 at 60", 30, 60, 1, {1, 0, 1, 0, 1}, {0, 0.5f, 0, 0.5f, 0}},
        {"loop frame 30", 60, 60, 30, {30, 1, 1}, {0, 0, 0}},
        {"30 at 120", 30, 120, 1, {1, 0, 0, 0, 1}, {0, 0.25f, 0.5f, 0.75f, 0}},
    };
    u32 n = 0;
    for (const auto& c : cases) {
        mpMain->setFps(c.mFps);
        uEffectVFR* unit = addUnit();
        unit->setLoopFrame(c.mLoopFrame);
        unit->setEffectList(list("rate" + std::to_string(n++), {endlessEntry()}, c.mBaseFps));
        EXPECT_EQ(unit->getBaseFps(), c.mBaseFps) << c.mName;
        // Adds up steps, not frames, because the unit's timer stands still in a frame that runs no
        // step.
        u32 timer = 0;
        for (size_t f = 0; f < c.mSteps.size(); ++f) {
            frame(*unit);
            timer += c.mSteps[f];
            EXPECT_EQ(unit->getStepNum(), c.mSteps[f]) << c.mName << " frame " << f;
            EXPECT_FLOAT_EQ(unit->getTimeInterpolationRate(), c.mFractions[f]) << c.mName << " frame " << f;
            // The interpolating bit must be set exactly in the frames that leave a fraction over.
            EXPECT_EQ((unit->getUnitState() & U::UnitInterpolating) != 0, c.mFractions[f] != 0.0f) << c.mName;
            EXPECT_EQ(unit->getTimer(), timer) << c.mName;
        }
        EXPECT_EQ(unit->getState(), u32(cUnit::StateAlive)) << c.mName;
    }
}

TEST_F(EffectVFRTest, aStepRateOfOneWalksTheLeftoverFractionBackToWholeSteps) {
    mpMain->setFps(60.0f);
    uEffectVFR* unit = playing(list("restore", {endlessEntry()}, 30.0f));
    // At 30 over 60 the first frame runs one step and the second runs none, leaving the 0.5 the
    // test starts from.
    frame(*unit);
    frame(*unit);
    ASSERT_FLOAT_EQ(unit->getTimeInterpolationRate(), 0.5f);
    // Now a frame is worth exactly one step, so the fraction would stay at 0.5 for good if nothing
    // reduced it. It shrinks by 0.1 a frame, and the sixth value shows that it stays at 0 and does
    // not go below.
    mpMain->setFps(30.0f);
    for (f32 expected : {0.4f, 0.3f, 0.2f, 0.1f, 0.0f, 0.0f}) {
        frame(*unit);
        EXPECT_EQ(unit->getStepNum(), 1u) << expected;
        EXPECT_NEAR(unit->getTimeInterpolationRate(), expected, 1e-5f);
    }
    // Exact on purpose: the walk has to end on 0 itself, not on a small rounding remainder.
    EXPECT_EQ(unit->getTimeInterpolationRate(), 0.0f);
}

TEST_F(EffectVFRTest, lifeEndsTheUnitByItsEndType) {
    // A pool of no particles: a finishing generator has none left and stops at once.
    VfrEntry empty = endlessEntry();
    empty.particles(0);
    rEffectList* l = list("life", {empty});
    // End type 0 finishes every generator when the life runs out; the unit ends once none runs.
    uEffectVFR* finishing = addUnit();
    finishing->setLifeFrame(10);
    finishing->setEffectList(l);
    // A life of 10 leaves the unit untouched for nine frames; the tenth, after the loop, uses it
    // up.
    for (u32 f = 1; f < 10; ++f) {
        frame(*finishing);
        EXPECT_EQ(finishing->getGenerator(0)->getEmitState(), u32(U::EmitEmitting)) << f;
        EXPECT_EQ(finishing->getState(), u32(cUnit::StateAlive)) << f;
    }
    frame(*finishing);
    EXPECT_EQ(finishing->getGenerator(0)->getEmitState(), u32(U::EmitFinished));
    EXPECT_FALSE(finishing->getGenerator(0)->mGenFlags & U::GenRunning);
    EXPECT_EQ(finishing->getState(), u32(cUnit::StateKillRequested));

    uEffectVFR* ending = addUnit();
    ending->setLifeFrame(3);
    // With end type 1 the third frame kills the unit itself and leaves its generator's emit state
    // alone.
    ending->setEndType(1);
    ending->setEffectList(l);
    frame(*ending);
    frame(*ending);
    EXPECT_EQ(ending->getState(), u32(cUnit::StateAlive));
    frame(*ending);
    EXPECT_EQ(ending->getState(), u32(cUnit::StateKillRequested));
    EXPECT_EQ(ending->getGenerator(0)->getEmitState(), u32(U::EmitEmitting)) << "ended at once, not finished";
}

TEST_F(EffectVFRTest, killNumbersInTheSystemsRangeEndTheUnit) {
    mpSystem->setKillNoMin(3);
    mpSystem->setKillNoMax(5);
    rEffectList* l = list("kill", {endlessEntry()});
    // The range includes both ends, so 3 and 5 end the unit, while 0 below it and 6 above it do
    // not.
    for (const auto& [no, ends] : {std::pair<u32, bool>{5, true}, {3, true}, {0, false}, {6, false}}) {
        uEffectVFR* unit = playing(l);
        unit->setKillNo(no);
        for (u32 f = 0; f < 3; ++f)
            frame(*unit);
        EXPECT_EQ(unit->getState(), ends ? u32(cUnit::StateKillRequested) : u32(cUnit::StateAlive)) << no;
    }
}

TEST_F(EffectVFRTest, schedulerModeSetsUpOnItsFirstMoveSleepsAtItsEndAndRestarts) {
    uEffectVFR* unit = addUnit();
    // Has to be on before the list is set; otherwise setEffectList would build the generators at
    // once.
    unit->setSchedulerMode(true);
    unit->setLifeFrame(2);
    unit->setEndType(1);
    unit->setEffectList(list("scheduler", {endlessEntry()}));
    EXPECT_EQ(unit->getGeneratorNum(), 0u) << "set up by the first move";
    frame(*unit);
    EXPECT_EQ(unit->getGeneratorNum(), 1u);
    EXPECT_EQ(unit->getTimer(), 1u);
    // The second frame uses up the life of 2. End type 1 would kill an ordinary unit here, but in
    // scheduler mode it goes to sleep and stays alive so it can be restarted.
    frame(*unit);
    EXPECT_TRUE(unit->isSleepMode());
    EXPECT_EQ(unit->getState(), u32(cUnit::StateAlive));
    const u32 timer = unit->getTimer();
    frame(*unit);
    frame(*unit);
    EXPECT_EQ(unit->getTimer(), timer) << "a sleeping unit does not play";
    // The flag is only a request. The next frame wakes the unit, clears the flag, resets the play
    // and already runs one step, so the timer reads 1 and the life count 2 - 1 = 1.
    unit->setRestartFlag(true);
    frame(*unit);
    EXPECT_FALSE(unit->isSleepMode());
    EXPECT_FALSE(unit->isRestartFlag());
    EXPECT_EQ(unit->getTimer(), 1u) << "played again from the start";
    EXPECT_EQ(unit->getLifeCount(), 1u);
}

TEST_F(EffectVFRTest, commandsChangeTheGeneratorsInPlace) {
    VfrEntry held = endlessEntry();
    held.particles(3);
    held.mEmitMode = 1;
    held.envelope<u16>(0x0c, 1);
    uEffectVFR* unit = playing(list("commands", {held}));
    // This reference stays usable across finish and restart because they change the generator
    // where it lies. It must not be used after clear, which drops the generators.
    U::Generator& g = *unit->getGenerator(0);
    EXPECT_TRUE(g.mDrawFlags & U::DrawHold);
    unit->keepHoldOff();
    EXPECT_FALSE(g.mDrawFlags & U::DrawHold);
    unit->restart();
    EXPECT_TRUE(g.mDrawFlags & U::DrawHold) << "the emission reset takes the hold again";

    // Takes two of the three particles, a before b, leaving one on the free list; the order
    // matters for the list checks after the restart.
    U::Particle* a = vfrTakeParticle(g);
    U::Particle* b = vfrTakeParticle(g);
    ASSERT_TRUE(a && b);
    unit->finish();
    EXPECT_EQ(g.getEmitState(), u32(U::EmitFinished));
    EXPECT_TRUE(g.mGenFlags & U::GenFinishing);
    EXPECT_FALSE(g.mDrawFlags & U::DrawHold);
    // Unlike a generator with an empty pool, this one still has two active particles, so finishing
    // stops the emission without ending the unit.
    frame(*unit);
    EXPECT_EQ(unit->getState(), u32(cUnit::StateAlive)) << "its particles still live";

    unit->restart();
    EXPECT_EQ(g.getEmitState(), u32(U::EmitStart));
    EXPECT_EQ(g.mGenFlags & (U::GenRunning | U::GenDrawable | U::GenFinishing),
              U::GenRunning | U::GenDrawable);
    EXPECT_EQ(g.mpActiveHead, nullptr);
    // The free list held one particle, and a and b are appended behind it, so b is the tail with a
    // just before it.
    EXPECT_EQ(g.mpFreeTail, b) << "active particles go to the free tail in list order";
    EXPECT_EQ(b->mpPrev, a);
    EXPECT_EQ(unit->getGeneratorMoveNum(), 1u);
    EXPECT_EQ(unit->getTimeInterpolationRate(), 1.0f);

    // Moves the bits away from their default so that the check after clear shows them being reset
    // to all ones.
    unit->setGroupBits(1);
    unit->clear();
    EXPECT_EQ(unit->getGeneratorNum(), 0u);
    EXPECT_EQ(unit->getEffectList(), nullptr);
    EXPECT_EQ(unit->getGroupBits(), 0xFFFFFFFFu);
}

TEST_F(EffectVFRTest, namesItselfAfterItsListAndHasAFixedBoundingSphere) {
    uEffectVFR* unit = addUnit();
    EXPECT_STREQ(unit->getUnitName(), "uEffectVFR");
    // The list's name below has a folder part, so that folder is made first.
    std::filesystem::create_directories(mFolder.path() / "nativePC" / "effect");
    unit->setEffectList(list("effect\\sparks", {endlessEntry()}));
    // Only the part after the last backslash is used; before a list is set the class name stands
    // in.
    EXPECT_STREQ(unit->getUnitName(), "sparks");
    unit->setPos({1, 2, 3});
    ZeSphere sphere;
    EXPECT_TRUE(unit->getBoundingSphere(sphere));
    EXPECT_EQ(sphere.center(), ZeVector3(1, 2, 3));
    // The centre follows the unit's position, while the radius stays 100 although nothing has
    // played yet.
    EXPECT_EQ(sphere.r, 100.0f);
    EXPECT_EQ(mpSystem->createEffectVFR()->getClassInfo(), &uEffectVFR::sClassRecord);
}

TEST_F(EffectVFRTest, theSameListSeedAndRatesGiveTheSameGenerators) {
    VfrEntry a = endlessEntry(), b = endlessEntry(4);
    // The -1 seeds make the set-up draw random numbers, so the result can repeat only if the
    // generator's state does.
    a.seeds({-1, 3, -1}).scale({1, 1, 1}, {0.5f, 0.5f, 0.5f}).randomScalar(1.0f, 2.0f);
    a.commonTrack(0x148, vfrTrack({vectorKey(0, {0, 0, 0}, {1, 1, 1}), vectorKey(20, {5, 0, 0})}, 1));
    b.rate(2, 3).cycles(2, 1).interval(3, 2).pause(2, 2).type<u8>(0x41, 2).type<u8>(0x40, 1);
    rEffectList* l = list("repeat", {a, b}, 45.0f);
    auto run = [&] {
        // Put back at the start of each run; otherwise the second run would go on from where the
        // first left the sequence.
        mpSystem->setEventRandomSeed(99);
        uEffectVFR* unit = addUnit();
        unit->setEventMode(true);
        unit->setEffectList(l);
        for (u32 f = 0; f < 20; ++f)
            frame(*unit);
        std::string bytes;
        for (u32 i = 0; i < unit->getGeneratorNum(); ++i) {
            // Works on an aligned copy, so clearing the links below does not damage the lists of a
            // unit that is still in use.
            alignas(16) u8 copy[sizeof(U::Generator)];
            std::memcpy(copy, unit->getGenerator(i), sizeof(copy));
            auto* g = reinterpret_cast<U::Generator*>(copy);
            // The list heads and tails are addresses and differ between two units even when they
            // play alike. The rest of the record is compared byte for byte.
            g->mpActiveHead = g->mpActiveTail = g->mpFreeHead = g->mpFreeTail = nullptr;
            bytes.append(reinterpret_cast<const char*>(copy), sizeof(copy));
        }
        return bytes;
    };
    const std::string first = run();
    // Two runs that built no generators would both return an empty string and compare equal, so
    // that is ruled out first.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(run(), first);
}

TEST_F(EffectVFRTest, brokenListsFailTheSetUpOrLeaveTheirPieceOut) {
    StripPart rail;
    for (u32 i = 0; i < 3; ++i)
        rail.mPoints.push_back(stripPoint({f32(i), 0, 0}, {0, 1, 0}));
    // The second part has no points and serves the empty point list case below.
    hold<rEffectStrip>("rail", "efs", buildStrip({rail, StripPart()}));
    // Takes the bytes by value, so the good list can be patched several times. The copy by memcpy
    // works at any offset, aligned or not.
    auto patch = [](std::string bytes, u32 at, u32 value) {
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    auto dataSize = [](const std::string& bytes) { return u32(bytes.size()) - 32; };
    constexpr u32 kEntries = 32;  // the entry words follow the 32-byte header
    // Failure 0 together with one generator means that the bad piece was left out and the rest of
    // the entry still plays; a nonzero failure stops the whole set-up.
    struct Case {
        std::string mName;
        std::string mBytes;
        u32 mFailure;
        u32 mGenerators;
    };
    std::vector<Case> cases;
    auto add = [&](const std::string& name, const std::vector<VfrEntry>& entries, u32 failure, u32 generators,
                   f32 fps = 60.0f) {
        cases.push_back({name, buildVfrList(entries, fps), failure, generators});
    };
    VfrEntry e = endlessEntry();
    e.mType = 18;
    add("type byte 18", {e}, U::ModeNothingToRun, 0);
    e.mType = 17;
    add("type 17 in an entry", {e}, U::ModeNothingToRun, 0);
    e = endlessEntry();
    e.mMotionMode = 7;
    add("motion mode 7", {e}, 0, 1);
    VfrEntry strip = endlessEntry(4);
    strip.type<u8>(0x40, 3).type<u8>(0x41, 255);
    add("strip count 255", {strip}, 0, 1);
    // Four pools of 65535 large records must be refused as too big. A total that wrapped around
    // would pass as a small block, and the particles would then run past its end.
    VfrEntry huge = endlessEntry(3);
    huge.type<u8>(0x160, 3).type<u8>(0x161, 255).particles(0xFFFF);
    add("pools past 32 bits", {huge, huge, huge, huge}, U::ModeNoMemory, 0);
    std::string longTrack;
    // The header claims 200 keys, yet a single one follows.
    append(longTrack, u32(200 | 1u << 24));
    longTrack += vectorKey(0, {2, 2, 2});
    e = endlessEntry();
    e.commonTrack(0x13c, longTrack);
    add("key count beyond its track", {e}, 0, 1);
    e = endlessEntry();
    e.common<u32>(0x148, 0x7FFFFFF0).common<u32>(0x14c, 0xFFFFFFFF).common<u32>(0x140, 0x151);
    add("track offsets outside the data", {e}, 0, 1);
    e = endlessEntry();
    // The byte at 0x0b is written after the seeds, so it claims 255 of them while 52 are stored.
    e.seeds(std::vector<s32>(52, -1)).common<u8>(0x0b, 255);  // the seeds end below the point-set name
    add("255 seeds, most beyond the list", {e}, 0, 1);
    VfrEntry faded = endlessEntry(4);
    faded.type<u8>(2, 0x21).type<u16>(0x36, 0xFFFF);
    add("fade block outside the type block", {faded}, 0, 1);
    VfrEntry longPath = endlessEntry();
    longPath.mMotionMode = 3;
    // At 4 bytes or more a point, 0x40000000 points need at least 2^32 bytes for one particle, so
    // the size check has to be done in a wider type.
    longPath.path("rail").motion<u32>(0x78, 0x801).motion<u32>(0x7c, 0x40000000);
    add("a path table past 32 bits", {longPath}, U::ModeGeneratorRefused, 0);
    VfrEntry emptyPath = longPath;
    // The 16-bit write at 0x7a lands in the upper half of the word just written at 0x78, so it
    // must come second. Its 1 matches the index of the strip's empty part.
    emptyPath.motion<u32>(0x78, 0x003).motion<u16>(0x7a, 1).motion<u32>(0x7c, 8);
    add("an empty point list", {emptyPath}, 0, 1);
    add("frame rate NaN", {endlessEntry()}, 0, 1, std::numeric_limits<f32>::quiet_NaN());
    add("frame rate 1e30", {endlessEntry()}, 0, 1, 1e30f);
    const std::string good = buildVfrList({endlessEntry()}, 60.0f);
    cases.push_back({"no entries", patch(good, 12, 0), U::ModeNothingToRun, 0});
    // The entry word keeps an offset into the data above its low byte. This one leaves 0x130 bytes
    // to the end, too few for a common block whose fields are used up to 0x14c.
    cases.push_back({"common block cut at the end", patch(good, kEntries, (dataSize(good) - 0x130) << 8 | 2),
                     U::ModeNothingToRun, 0});
    // Here only 8 bytes are left, and the envelope reaches past 0x0c. The block is dropped and the
    // generator goes on without it.
    cases.push_back(
        {"envelope block cut at the end", patch(good, kEntries + 8, (dataSize(good) - 8) << 8 | 1), 0, 1});

    UnitHeapScope heap;
    u32 n = 0;
    for (const Case& c : cases) {
        rEffectList* l = hold<rEffectList>("broken" + std::to_string(n++), "efl", c.mBytes);
        ASSERT_NE(l, nullptr) << c.mName << ": the list loads";
        auto unit = std::make_unique<uEffectVFR>();
        // This unit does not come from addUnit, so the test makes it alive by hand before stepping
        // it.
        unit->setState(cUnit::StateAlive);
        unit->setEffectList(l);
        EXPECT_EQ(failure(*unit), c.mFailure) << c.mName;
        EXPECT_EQ(unit->getGeneratorNum(), c.mGenerators) << c.mName;
        // Setting up is not enough: the generators that remain must also play a few frames with
        // their bad piece missing.
        for (u32 f = 0; f < 4; ++f)
            frame(*unit);
        EXPECT_EQ(unit->getState() == cUnit::StateKillRequested, c.mFailure != 0) << c.mName;
        // These two extra checks find their case by its name. Renaming a case without changing the
        // string here would skip the check without any test failing.
        if (c.mGenerators != 0 && c.mName == "envelope block cut at the end") {
            EXPECT_EQ(unit->getGenerator(0)->mEmitOfs, 0u) << c.mName;
        }
        if (c.mGenerators != 0 && c.mName == "fade block outside the type block") {
            EXPECT_FALSE(unit->getGenerator(0)->mDrawFlags & U::DrawDirPair) << c.mName;
        }
    }
}
