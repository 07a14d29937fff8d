#include "sUnit.h"
#include "FwTestMain.h"
#include "ZeHeapAllocator.h"
#include "ZeProperty.h"
#include "cUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// The draw pass only hands the render context through; the tests need nothing of it but its address.
class cTrans {};

namespace {

/// What happened to one unit; it outlives the unit.
struct Probe {
    u32 inits = 0;
    u32 moves = 0;
    u32 moves2 = 0;
    u32 moves3 = 0;
    u32 draws = 0;
    bool deleted = false;
    f32 deltaTime = 0;
    cTrans* context = nullptr;
};

class TestUnit : public cUnit {
    ZE_CLASS(TestUnit, cUnit)
public:
    ~TestUnit() override {
        if (mpProbe)
            mpProbe->deleted = true;
    }
    void init() override {
        ++mpProbe->inits;
        if (mOnInit)
            mOnInit(*this);
    }
    void move() override {
        ++mpProbe->moves;
        mpProbe->deltaTime = getDeltaTime();
        if (mOnMove)
            mOnMove(*this);
    }
    void move2() override { ++mpProbe->moves2; }
    void move3() override { ++mpProbe->moves3; }
    void draw(cTrans* context) override {
        ++mpProbe->draws;
        mpProbe->context = context;
        if (mpDrawOrder)
            mpDrawOrder->push_back(this);
    }

    Probe* mpProbe = nullptr;
    std::function<void(TestUnit&)> mOnInit;
    std::function<void(TestUnit&)> mOnMove;
    std::vector<const cUnit*>* mpDrawOrder = nullptr;
};

/// A unit with a little arithmetic in its move, for comparing parallel and serial lines.
class TestWorkUnit : public cUnit {
    ZE_CLASS(TestWorkUnit, cUnit)
public:
    void move() override {
        ++mMoves;
        f32 x = mValue;
        for (u32 i = 0; i < 16; ++i)
            x = x * 0.999f + f32(mSeed % 97) * getDeltaTime();
        mValue = x;
        if (mpLineBefore)
            mSeenBefore = mpLineBefore->load();
        if (mpCounter)
            ++*mpCounter;
    }

    u32 mSeed = 0;
    u32 mMoves = 0;
    f32 mValue = 0;
    std::atomic<u32>* mpCounter = nullptr;           // counts this line's moves
    const std::atomic<u32>* mpLineBefore = nullptr;  // the previous line's count
    u32 mSeenBefore = 0;
};

/// A "Unit" heap in the unit slot while it lives, so that thousands of units stay cheap to make.
class UnitHeap {
public:
    UnitHeap() { zeSetSlot(ZeHeapSlot::Unit, &mHeap); }
    ~UnitHeap() { zeSetSlot(ZeHeapSlot::Unit, nullptr); }

private:
    ZeHeapAllocator mHeap{"Unit", 3, 0x400000};
};

class UnitManager : public testing::Test {
protected:
    /// A probe that outlives the manager, which deletes the units still on its lines.
    Probe& newProbe() { return mProbes.emplace_back(); }
    TestUnit* add(u32 line, Probe& probe) {
        auto* unit = new TestUnit;
        unit->mpProbe = &probe;
        EXPECT_TRUE(mUnits.addUnit(line, unit));
        return unit;
    }
    /// One frame: the frame timing, then the three move passes as the main object runs them.
    void frame() {
        mMain.move();
        mUnits.move();
        for (u32 i = 0; i < sUnit::kLineNum; ++i)
            mUnits.moveLine2(i);
        mUnits.move3();
    }
    std::vector<cUnit*> lineUnits(u32 line) const {
        std::vector<cUnit*> units;
        for (cUnit* unit = mUnits.getLine(line).getTop(); unit; unit = unit->getNext())
            units.push_back(unit);
        return units;
    }

    std::deque<Probe> mProbes;
    UnitHeap mHeap;
    FwTestMain mMain;
    sUnit mUnits;
};

}  // namespace

ZE_CLASS_DEFINE(TestUnit, cUnit, Unit)
ZE_CLASS_DEFINE(TestWorkUnit, cUnit, Unit)

TEST_F(UnitManager, unitIsCreatedThenAliveThenKilledThenDyingThenDeletedFrameByFrame) {
    Probe& probe = newProbe();
    Probe& fixProbe = newProbe();
    TestUnit* unit = add(3, probe);
    TestUnit* fixed = add(3, fixProbe);
    fixed->setFix(true);
    EXPECT_EQ(unit->getState(), cUnit::StateCreated);
    EXPECT_EQ(unit->getMoveLine(), 3u);

    frame();
    EXPECT_EQ(unit->getState(), cUnit::StateAlive);
    EXPECT_EQ(probe.inits, 1u);
    EXPECT_EQ(probe.moves, 1u);  // moved in the frame it became alive
    EXPECT_EQ(probe.moves2, 1u);
    EXPECT_EQ(probe.moves3, 1u);

    frame();
    EXPECT_EQ(probe.inits, 1u);
    EXPECT_EQ(probe.moves, 2u);

    unit->kill();
    fixed->kill();
    EXPECT_EQ(unit->getState(), cUnit::StateKillRequested);
    EXPECT_EQ(fixed->getState(), cUnit::StateAlive);

    frame();
    EXPECT_EQ(unit->getState(), cUnit::StateDying);
    EXPECT_EQ(probe.moves, 2u);
    EXPECT_EQ(probe.moves2, 2u);
    EXPECT_EQ(probe.moves3, 2u);
    EXPECT_FALSE(probe.deleted);

    frame();
    EXPECT_TRUE(probe.deleted);
    EXPECT_EQ(lineUnits(3), std::vector<cUnit*>{fixed});
    EXPECT_EQ(fixProbe.moves, 4u);
    EXPECT_EQ(fixed->getState(), cUnit::StateAlive);
}

TEST_F(UnitManager, unitKilledBeforeItsFirstFrameIsRetiredWithoutInit) {
    Probe& probe = newProbe();
    add(0, probe)->kill();
    frame();
    EXPECT_EQ(probe.inits, 0u);
    frame();
    EXPECT_TRUE(probe.deleted);
    EXPECT_EQ(probe.inits + probe.moves + probe.moves2 + probe.moves3, 0u);
}

TEST_F(UnitManager, unitsThatKillOrRemoveThemselvesInInitOrMove) {
    Probe& killsInInit = newProbe();
    Probe& removesInMove = newProbe();
    Probe& follower = newProbe();
    add(2, killsInInit)->mOnInit = [](TestUnit& self) { self.kill(); };
    TestUnit* removed = add(2, removesInMove);
    removed->mOnMove = [this](TestUnit& self) { mUnits.removeUnit(&self); };
    add(2, follower);
    frame();
    EXPECT_EQ(killsInInit.moves, 0u);
    EXPECT_EQ(removesInMove.moves, 1u);
    EXPECT_EQ(follower.moves, 1u);  // the walk went on past the removed unit
    EXPECT_EQ(lineUnits(2).size(), 2u);
    frame();
    frame();
    EXPECT_TRUE(killsInInit.deleted);
    EXPECT_EQ(removesInMove.moves, 1u);
    EXPECT_FALSE(removesInMove.deleted);
    delete removed;
    EXPECT_EQ(follower.moves, 3u);
}

TEST_F(UnitManager, unitAddedToALaterLineRunsInTheSameFrameButNotBehindTheCurrentLastUnit) {
    Probe& creator = newProbe();
    Probe& later = newProbe();
    Probe& sameLine = newProbe();
    TestUnit* made[2] = {};
    add(3, creator)->mOnMove = [&](TestUnit&) {
        if (made[0])
            return;
        made[0] = add(5, later);
        made[1] = add(3, sameLine);
    };
    mMain.move();
    mUnits.move();
    EXPECT_EQ(made[0]->getState(), cUnit::StateAlive);
    EXPECT_EQ(later.inits, 1u);
    EXPECT_EQ(later.moves, 1u);
    EXPECT_EQ(made[1]->getState(), cUnit::StateCreated);
    EXPECT_EQ(sameLine.inits, 0u);

    mUnits.move();
    EXPECT_EQ(sameLine.inits, 1u);
    EXPECT_EQ(sameLine.moves, 1u);
}

TEST_F(UnitManager, pausedLineKeepsItsUnitsAsTheyAreUntilReleased) {
    Probe& fresh = newProbe();
    Probe& killed = newProbe();
    add(7, killed);
    frame();
    mUnits.getLine(7).setPause(true);
    add(7, fresh);
    lineUnits(7)[0]->kill();
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(fresh.inits, 0u);
    EXPECT_EQ(lineUnits(7)[0]->getState(), cUnit::StateKillRequested);
    EXPECT_EQ(killed.moves, 1u);
    EXPECT_EQ(killed.moves3, 1u);

    mUnits.getLine(7).setPause(false);
    frame();
    EXPECT_EQ(fresh.inits, 1u);
    frame();
    EXPECT_TRUE(killed.deleted);
}

TEST_F(UnitManager, pausedMainSystemMovesNothingExceptOneFramePerSkip) {
    Probe& probe = newProbe();
    add(1, probe);
    mMain.setPause(true);
    frame();
    frame();
    EXPECT_EQ(probe.inits + probe.moves + probe.moves2 + probe.moves3, 0u);

    mMain.skipFrame();
    frame();
    EXPECT_EQ(probe.moves, 1u);
    EXPECT_EQ(probe.moves2, 1u);
    EXPECT_EQ(probe.moves3, 1u);
    frame();
    EXPECT_EQ(probe.moves, 1u);
    EXPECT_EQ(probe.moves2, 1u);
    EXPECT_EQ(probe.moves3, 1u);

    mMain.setPause(false);
    frame();
    EXPECT_EQ(probe.moves, 2u);
}

TEST_F(UnitManager, lineScaleMultipliesTheFrameTimeStep) {
    Probe& full = newProbe();
    Probe& half = newProbe();
    add(4, full);
    add(9, half);
    mUnits.getLine(9).setDeltaTime(0.5f);
    mMain.setSpeed(1.5f);
    mMain.move();
    mUnits.move();
    EXPECT_EQ(full.deltaTime, mMain.getDeltaTime());
    EXPECT_EQ(half.deltaTime, 0.5f * mMain.getDeltaTime());
    EXPECT_GT(mMain.getDeltaTime(), 0.0f);
}

TEST_F(UnitManager, onlyAliveUnitsWithMoveGetTheSecondAndThirdPasses) {
    Probe& moving = newProbe();
    Probe& still = newProbe();
    Probe& killed = newProbe();
    add(6, moving);
    add(6, still)->setMove(false);
    add(6, killed);
    mUnits.move();
    lineUnits(6)[2]->kill();
    for (u32 i = 0; i < sUnit::kLineNum; ++i)
        mUnits.moveLine2(i);
    mUnits.move3();
    EXPECT_EQ(moving.moves2, 1u);
    EXPECT_EQ(moving.moves3, 1u);
    EXPECT_EQ(still.inits, 1u);
    EXPECT_EQ(still.moves + still.moves2 + still.moves3, 0u);
    EXPECT_EQ(killed.moves2 + killed.moves3, 0u);
}

TEST_F(UnitManager, parallelLineMovesEveryUnitOnceWithTheResultsOfTheSerialRun) {
    // More units than one dispatch takes, on two lines so the second can see the first has finished.
    constexpr u32 kFirst = sMain::kJobMax + 1500;
    constexpr u32 kSecond = 700;
    std::atomic<u32> firstCount = 0, secondCount = 0;
    auto build = [&](sUnit& units, bool parallel) {
        std::vector<TestWorkUnit*> made;
        for (u32 i = 0; i < kFirst + kSecond; ++i) {
            auto* unit = new TestWorkUnit;
            unit->mSeed = i * 2654435761u;
            const bool first = i < kFirst;
            unit->mpCounter = first ? &firstCount : &secondCount;
            unit->mpLineBefore = first ? nullptr : &firstCount;
            units.addUnit(first ? 10 : 11, unit);
            made.push_back(unit);
        }
        units.getLine(10).setParallel(parallel);
        units.getLine(11).setParallel(parallel);
        units.getLine(11).setDeltaTime(0.25f);
        return made;
    };

    const std::vector<TestWorkUnit*> parallel = build(mUnits, true);
    mMain.setFrameThreads(4);
    for (u32 frame = 0; frame < 3; ++frame) {
        firstCount = 0;
        mUnits.move();
        EXPECT_EQ(firstCount, kFirst);
    }
    std::vector<f32> parallelValues;
    u32 wrong = 0;
    for (const TestWorkUnit* unit : parallel) {
        parallelValues.push_back(unit->mValue);
        wrong += unit->mMoves != 3 || (unit->mpLineBefore && unit->mSeenBefore != kFirst);
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(mMain.getJobNum(), 0u);
    mUnits.cleanup();

    const std::vector<TestWorkUnit*> serial = build(mUnits, false);
    for (u32 frame = 0; frame < 3; ++frame)
        mUnits.move();
    u32 differ = 0;
    for (u32 i = 0; i < serial.size(); ++i)
        differ += serial[i]->mValue != parallelValues[i];
    EXPECT_EQ(differ, 0u);
}

TEST_F(UnitManager, drawPassCallsExactlyTheUnitsWhoseBitsAndMasksMatch) {
    struct Case {
        const char* what;
        u32 line;
        bool alive;
        bool trans;
        bool drawEnable;
        u8 view;
        u8 mode;
        bool drawn;
    };
    // Drawn for viewport 2 and pass mask 0x06.
    const Case cases[] = {
        {"match", 0, true, true, true, 0x04, 0x02, true},
        {"match on a later line", 30, true, true, true, 0x0F, 0x04, true},
        {"line without Trans", 12, true, true, true, 0x04, 0x02, false},
        {"created", 0, false, true, true, 0x04, 0x02, false},
        {"no Trans", 0, true, false, true, 0x04, 0x02, false},
        {"no draw enable", 0, true, true, false, 0x04, 0x02, false},
        {"other viewport", 0, true, true, true, 0x0B, 0x02, false},
        {"empty view mask", 0, true, true, true, 0x00, 0x02, false},
        {"draw-pass byte 0", 0, true, true, true, 0x04, 0x00, false},
        {"other pass", 0, true, true, true, 0x04, 0x01, false},
    };
    mUnits.getLine(12).setTrans(false);
    std::vector<Probe*> probes;
    std::vector<const cUnit*> order;
    std::vector<const cUnit*> expectedOrder[2];
    for (u32 i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        probes.push_back(&newProbe());
        TestUnit* unit = add(c.line, *probes[i]);
        unit->setState(c.alive ? cUnit::StateAlive : cUnit::StateCreated);
        unit->setTrans(c.trans);
        unit->setDrawEnable(c.drawEnable);
        unit->setTransView(c.view);
        unit->setTransMode(c.mode);
        unit->mpDrawOrder = &order;
        if (c.drawn)
            expectedOrder[c.line == 0 ? 0 : 1].push_back(unit);
    }
    mMain.setPause(true);  // drawing ignores the pause
    cTrans context;
    mUnits.draw(&context, 2, 0x06);
    for (u32 i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(probes[i]->draws, cases[i].drawn ? 1u : 0u);
        EXPECT_EQ(probes[i]->context, cases[i].drawn ? &context : nullptr);
    }
    expectedOrder[0].insert(expectedOrder[0].end(), expectedOrder[1].begin(), expectedOrder[1].end());
    EXPECT_EQ(order, expectedOrder[0]);
}

TEST_F(UnitManager, addAndRemoveKeepTheLineLinked) {
    TestUnit* unit[4];
    for (u32 i = 0; i < 4; ++i)
        unit[i] = add(8, newProbe());
    EXPECT_FALSE(mUnits.addUnit(8, nullptr));
    EXPECT_FALSE(mUnits.addUnit(9, unit[0]));  // already on a line
    EXPECT_FALSE(mUnits.removeUnit(nullptr));

    EXPECT_TRUE(mUnits.removeUnit(unit[1]));
    EXPECT_EQ(lineUnits(8), (std::vector<cUnit*>{unit[0], unit[2], unit[3]}));
    EXPECT_EQ(unit[1]->getMoveLine(), cUnit::kNoLine);
    EXPECT_EQ(unit[1]->getNext(), nullptr);
    EXPECT_EQ(unit[1]->getPrev(), nullptr);
    EXPECT_EQ(unit[1]->getState(), cUnit::StateCreated);
    EXPECT_FALSE(mUnits.removeUnit(unit[1]));

    EXPECT_TRUE(mUnits.removeUnit(unit[0]));
    EXPECT_TRUE(mUnits.removeUnit(unit[3]));
    EXPECT_EQ(mUnits.getLine(8).getTop(), unit[2]);
    EXPECT_EQ(mUnits.getLine(8).getBottom(), unit[2]);
    EXPECT_EQ(unit[2]->getPrev(), nullptr);
    EXPECT_EQ(unit[2]->getNext(), nullptr);

    EXPECT_FALSE(mUnits.addUnit(sUnit::kLineNum, unit[1]));
    EXPECT_TRUE(mUnits.addUnit(31, unit[1]));
    EXPECT_EQ(unit[1]->getMoveLine(), 31u);
    EXPECT_EQ(unit[1]->getPrev(), nullptr);
    for (TestUnit* loose : {unit[0], unit[3]})
        delete loose;
}

TEST_F(UnitManager, killLineAndKillAllRequestTheEndOfTheirUnits) {
    TestUnit* a = add(4, newProbe());
    TestUnit* b = add(4, newProbe());
    TestUnit* c = add(5, newProbe());
    mUnits.killLine(4);
    EXPECT_EQ(a->getState(), cUnit::StateKillRequested);
    EXPECT_EQ(b->getState(), cUnit::StateKillRequested);
    EXPECT_EQ(c->getState(), cUnit::StateCreated);
    mUnits.killAll();
    EXPECT_EQ(c->getState(), cUnit::StateKillRequested);
}

TEST_F(UnitManager, cleanupDeletesUnitsInEveryStateAndEmptiesTheLines) {
    Probe* p[5];
    for (u32 state = cUnit::StateNone; state <= cUnit::StateDying; ++state) {
        p[state] = &newProbe();
        add(state * 7, *p[state])->setState(state);
    }
    mUnits.cleanup();
    for (u32 i = 0; i < 5; ++i)
        EXPECT_TRUE(p[i]->deleted) << "state " << i;
    for (u32 i = 0; i < sUnit::kLineNum; ++i)
        EXPECT_EQ(mUnits.getLine(i).getTop(), nullptr);
}

TEST_F(UnitManager, managerAndLinesStartWithTheirDefaultsAndPublishTheirFields) {
    EXPECT_EQ(sUnit::spInstance, &mUnits);
    for (u32 i = 0; i < sUnit::kLineNum; ++i) {
        const sUnit::MoveLine& line = mUnits.getLine(i);
        const std::string name = "Line" + std::to_string(i);
        EXPECT_EQ(line.getLineNo(), i);
        EXPECT_EQ(line.getName(), name);
        EXPECT_STREQ(mUnits.getLineName(i), name.c_str());
        EXPECT_TRUE(line.isParallel());
        EXPECT_FALSE(line.isPause());
        EXPECT_TRUE(line.isTrans());
        EXPECT_EQ(line.getDeltaTime(), 1.0f);
    }

    ZePropertyList list;
    mUnits.registerProperties(list);
    ZeProperty* lines = list.find("mMoveLine");
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->getType(), ZeProperty::TypeClass);
    EXPECT_EQ(lines->getFlags(), ZeProperty::FlagArray);
    EXPECT_EQ(lines->getCount(), sUnit::kLineNum);
    lines->setIndex(17);
    EXPECT_EQ(lines->getObject(), &mUnits.getLine(17));
}

TEST_F(UnitManager, linePropertiesReachTheLineAndItsUnits) {
    TestUnit* first = add(17, newProbe());
    auto* second = new TestUnit;
    second->mpProbe = &newProbe();
    sUnit::MoveLine& line = mUnits.getLine(17);
    ZePropertyList list;
    line.registerProperties(list);

    struct Entry {
        const char* name;
        u16 type;
        u16 flags;
    };
    const Entry expected[] = {
        {"mName", ZeProperty::TypeCString, 0x03}, {"mParallel", ZeProperty::TypeBool, 0x80},
        {"mPause", ZeProperty::TypeBool, 0x80},   {"mTrans", ZeProperty::TypeBool, 0x80},
        {"mDeltaTime", ZeProperty::TypeF32, 0},   {"UnitNum", ZeProperty::TypeU32, 0x83},
        {"Unit", ZeProperty::TypeClassRef, 0xA1},
    };
    ASSERT_EQ(list.count(), std::size(expected));
    for (u32 i = 0; i < list.count(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(list.at(i)->getName(), expected[i].name);
        EXPECT_EQ(list.at(i)->getType(), expected[i].type);
        EXPECT_EQ(list.at(i)->getFlags(), expected[i].flags);
    }

    EXPECT_STREQ(list.find("mName")->getText(), "Line17");
    list.find("mPause")->setInteger(1);
    list.find("mParallel")->setInteger(0);
    EXPECT_TRUE(line.isPause());
    EXPECT_FALSE(line.isParallel());
    EXPECT_EQ(line.getLineNo(), 17u);

    ZeProperty* units = list.find("Unit");
    units->setIndex(1);
    units->setObject(second);
    EXPECT_EQ(list.find("UnitNum")->getU32(), 2u);
    EXPECT_EQ(units->getCount(), 2u);
    EXPECT_EQ(units->getObject(), second);
    units->setIndex(0);
    EXPECT_EQ(units->getObject(), first);
    EXPECT_EQ(second->getMoveLine(), 17u);
}

namespace {

/// Runs passes whose moves cost `threadsCost` or `callerCost` ticks each, 10 moves a pass; the numbers
/// of the passes that ran on the job threads.
std::vector<u32> threadPasses(sUnit::MoveCost& cost, u32 first, u32 end, f32 threadsCost, f32 callerCost,
                              u32 threads = 4) {
    std::vector<u32> passes;
    for (u32 pass = first; pass < end; ++pass) {
        const bool onThreads = cost.useThreads(threads);
        cost.record(onThreads, u64((onThreads ? threadsCost : callerCost) * 10), 10);
        if (onThreads)
            passes.push_back(pass);
    }
    return passes;
}

/// The passes among [first, end) that did not run on the job threads.
std::vector<u32> callerPasses(const std::vector<u32>& onThreads, u32 first, u32 end) {
    std::vector<u32> passes;
    for (u32 pass = first; pass < end; ++pass) {
        if (std::find(onThreads.begin(), onThreads.end(), pass) == onThreads.end())
            passes.push_back(pass);
    }
    return passes;
}

}  // namespace

TEST(UnitMoveCost, theFasterWayRunsAndTheSlowerIsTimedAgainAfterDoublingGaps) {
    // Passes 0 to 2 time the threads, 3 to 5 the caller; a slower way less than twice as dear runs again
    // after 64, 128, 256, ... passes, one at least twice as dear after 64 and then after 4,096.
    const struct {
        f32 mDearer;
        std::vector<u32> mProbes;
    } cases[] = {{15.0f, {70, 199, 456, 969, 1994, 4043}},
                 {19.9f, {70, 199, 456, 969, 1994, 4043}},
                 {20.0f, {70, 4167}},
                 {100.0f, {70, 4167}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mDearer);
        sUnit::MoveCost cheapMoves;
        std::vector<u32> expected = {0, 1, 2};
        expected.insert(expected.end(), c.mProbes.begin(), c.mProbes.end());
        EXPECT_EQ(threadPasses(cheapMoves, 0, 4200, c.mDearer, 10.0f), expected);
        sUnit::MoveCost heavyMoves;
        const std::vector<u32> onThreads = threadPasses(heavyMoves, 0, 4200, 10.0f, c.mDearer);
        expected = {3, 4, 5};
        expected.insert(expected.end(), c.mProbes.begin(), c.mProbes.end());
        EXPECT_EQ(callerPasses(onThreads, 0, 4200), expected);
    }
}

TEST(UnitMoveCost, aProbeThatFindsTheOtherWayFasterSwitchesAndRestartsTheGaps) {
    sUnit::MoveCost cost;
    threadPasses(cost, 0, 100, 15.0f, 10.0f);  // on the caller, threads timed at 0-2 and 70, next at 199
    // The threads become faster while the caller's moves cost the same: only the probe at 199 sees it.
    const std::vector<u32> onThreads = threadPasses(cost, 100, 300, 5.0f, 10.0f);
    ASSERT_FALSE(onThreads.empty());
    EXPECT_EQ(onThreads.front(), 199u);
    EXPECT_EQ(callerPasses(onThreads, 199, 300), (std::vector<u32>{264}));
}

TEST(UnitMoveCost, aPassHeldUpOnceDoesNotDecideButLastingCostsDo) {
    sUnit::MoveCost cost;
    threadPasses(cost, 0, 10, 10.0f, 100.0f);  // on the threads
    // One pass ten times as long, as when other programs took the processors: the threads stay.
    ASSERT_TRUE(cost.useThreads(4));
    cost.record(true, 1000, 10);
    EXPECT_TRUE(cost.useThreads(4));
    cost.record(true, 100, 10);
    // Moves that stay dear raise the threads' cost by an eighth a pass; after 19 passes it is no longer
    // an eighth below the caller's.
    const std::vector<u32> onThreads = threadPasses(cost, 12, 40, 300.0f, 100.0f);
    EXPECT_EQ(onThreads.size(), 19u);
    EXPECT_EQ(onThreads.back(), 30u);
}

TEST(UnitMoveCost, threadsThatWinByLessThanAnEighthLeaveTheLineOnTheCaller) {
    // Threads as fast as the caller, 10 % faster, and 20 % faster: only the last runs on them after the
    // first timings.
    const struct {
        f32 mThreadsCost;
        bool mOnThreads;
    } cases[] = {{100.0f, false}, {90.0f, false}, {80.0f, true}};
    for (const auto& c : cases) {
        sUnit::MoveCost cost;
        threadPasses(cost, 0, 6, c.mThreadsCost, 100.0f);
        EXPECT_EQ(cost.useThreads(4), c.mOnThreads) << c.mThreadsCost;
    }
}

TEST(UnitMoveCost, aNewThreadCountTimesBothWaysAgain) {
    sUnit::MoveCost cost;
    threadPasses(cost, 0, 10, 100.0f, 10.0f);
    EXPECT_EQ(threadPasses(cost, 10, 16, 100.0f, 10.0f, 8), (std::vector<u32>{10, 11, 12}));
    EXPECT_TRUE(threadPasses(cost, 16, 70, 100.0f, 10.0f, 8).empty());
}
