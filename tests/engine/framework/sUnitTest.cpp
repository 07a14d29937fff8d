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
#include <new>
#include <set>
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

TEST_F(UnitManager, threadIMovesTheIthRunOfAParallelLineInLineOrderAndSerialLinesStayOnTheCaller) {
    // Ten units on parallel line 4 and ten on serial line 5; each move notes its thread and a ticket.
    struct Note {
        s32 mThread = -1;
        u32 mTicket = 0;
    };
    std::atomic<u32> tickets = 0;
    std::vector<Note> notes(20);
    for (u32 i = 0; i < 20; ++i) {
        TestUnit* unit = add(i < 10 ? 4 : 5, newProbe());
        unit->mOnMove = [&, i](TestUnit&) { notes[i] = Note{sMain::spInstance->getJobIndex(), ++tickets}; };
    }
    mUnits.getLine(5).setParallel(false);
    mMain.setFrameThreads(4);
    // The first pass times the moves on the calling thread, the second times a dispatch to 4 threads:
    // runs of 2, 3, 2 and 3 units.
    const std::vector<s32> threads[] = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 1, 2, 2, 3, 3, 3}};
    for (const std::vector<s32>& expected : threads) {
        mUnits.move();
        std::vector<s32> parallel, serial;
        for (u32 i = 0; i < 20; ++i)
            (i < 10 ? parallel : serial).push_back(notes[i].mThread);
        EXPECT_EQ(parallel, expected);
        EXPECT_EQ(serial, std::vector<s32>(10, 0));
        for (u32 i = 1; i < 20; ++i) {
            const bool sameRun = i != 10 && notes[i].mThread == notes[i - 1].mThread;
            EXPECT_TRUE(!sameRun || notes[i].mTicket > notes[i - 1].mTicket)
                << "unit " << i << " moved before unit " << i - 1;
        }
    }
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

TEST_F(UnitManager, aUnitDeletedWhileOnItsLineLeavesItSoTheNextUnitAtItsAddressLinksOnlyOnce) {
    TestUnit* before = add(6, newProbe());
    // Two units in turn in the same storage, as a stack or a heap gives the next one the freed place.
    alignas(TestUnit) unsigned char place[sizeof(TestUnit)];
    auto* gone = new (place) TestUnit;
    gone->mpProbe = &newProbe();
    ASSERT_TRUE(mUnits.addUnit(6, gone));
    gone->~TestUnit();
    EXPECT_EQ(lineUnits(6), std::vector<cUnit*>{before}) << "taken off its line";
    EXPECT_EQ(before->getNext(), nullptr);
    auto* next = new (place) TestUnit;
    next->mpProbe = &newProbe();
    ASSERT_TRUE(mUnits.addUnit(6, next));
    ASSERT_NE(next->getPrev(), next) << "linked to itself";
    EXPECT_EQ(lineUnits(6), (std::vector<cUnit*>{before, next}));
    next->~TestUnit();
    EXPECT_EQ(lineUnits(6), std::vector<cUnit*>{before});
}

TEST_F(UnitManager, aLinesMembersStampChangesWheneverAUnitJoinsOrLeavesAndIsNeverReused) {
    std::vector<u64> stamps;
    // Whether line 8's stamp changed to one that no line had before, and no other line's changed.
    auto changes = [&] {
        const u64 stamp = mUnits.getLine(8).getMembersStamp();
        const bool isNew = std::find(stamps.begin(), stamps.end(), stamp) == stamps.end();
        const bool othersKept = mUnits.getLine(9).getMembersStamp() == stamps[9];
        stamps[8] = stamp;
        stamps.push_back(stamp);
        return isNew && othersKept;
    };
    for (u32 i = 0; i < sUnit::kLineNum; ++i)
        stamps.push_back(mUnits.getLine(i).getMembersStamp());
    ASSERT_EQ(std::set<u64>(stamps.begin(), stamps.end()).size(), size_t(sUnit::kLineNum));

    TestUnit* first = add(8, newProbe());
    EXPECT_TRUE(changes()) << "joined";
    TestUnit* second = add(8, newProbe());
    EXPECT_TRUE(changes()) << "joined";
    EXPECT_FALSE(mUnits.addUnit(8, first));
    first->setState(cUnit::StateAlive);
    frame();
    EXPECT_FALSE(changes()) << "a refused add and a move keep the members";
    EXPECT_TRUE(mUnits.removeUnit(first));
    EXPECT_TRUE(changes()) << "left";
    delete first;
    second->setState(cUnit::StateDying);
    frame();
    EXPECT_TRUE(changes()) << "left at the end of its life";
    add(8, newProbe());
    EXPECT_TRUE(changes()) << "joined";
    mUnits.cleanup();
    for (u32 line : {8u, 9u})
        EXPECT_EQ(std::find(stamps.begin(), stamps.end(), mUnits.getLine(line).getMembersStamp()),
                  stamps.end())
            << "line " << line << " emptied";
    {
        const sUnit other;
        for (u32 i = 0; i < sUnit::kLineNum; ++i)
            EXPECT_EQ(std::find(stamps.begin(), stamps.end(), other.getLine(i).getMembersStamp()),
                      stamps.end());
    }
    sUnit::spInstance = &mUnits;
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

/// A line's passes for a cost model: each move costs `move` ticks wherever it runs, and a dispatch adds
/// `dispatch` ticks to the threads' equal shares. The numbers of the passes that ran on the job threads.
std::vector<u32> threadPasses(sUnit::MoveCost& cost, u32 first, u32 end, f32 move, f32 dispatch,
                              u32 moves = 100, u32 threads = 4) {
    std::vector<u32> passes;
    for (u32 pass = first; pass < end; ++pass) {
        if (!cost.useThreads(threads, moves)) {
            cost.recordCaller(u64(move * f32(moves)), moves);
            continue;
        }
        const u32 share = moves / threads;
        cost.recordThreads(threads, u64(dispatch + move * f32(share)), u64(move * f32(share)), share, moves);
        passes.push_back(pass);
    }
    return passes;
}

TEST(UnitMoveCost, theThreadsTakeTheMovesWhenTheirSharePlusTheDispatchWinsByAnEighth) {
    // 100 moves of 10 ticks on 4 threads: 1,000 ticks on the caller, 250 + dispatch on the threads, which
    // win by an eighth while the dispatch stays below 639. Pass 0 times the moves, passes 1 and 2 a dispatch.
    const struct {
        f32 mMove;
        f32 mDispatch;
        bool mOnThreads;
    } cases[] = {{10.0f, 100.0f, true},   {10.0f, 630.0f, true},    {10.0f, 800.0f, false},
                 {10.0f, 5000.0f, false}, {1000.0f, 5000.0f, true}, {0.0f, 0.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mMove << " ticks a move, " << c.mDispatch << " a dispatch");
        sUnit::MoveCost cost;
        std::vector<u32> expected = {1, 2};
        for (u32 pass = 3; c.mOnThreads && pass < 100; ++pass)
            expected.push_back(pass);
        EXPECT_EQ(threadPasses(cost, 0, 100, c.mMove, c.mDispatch), expected);
        EXPECT_EQ(cost.getMoveCost(), c.mMove);
    }
}

TEST(UnitMoveCost, oneHeldUpTimingDoesNotDecideButTwoInARowDo) {
    sUnit::MoveCost threads;
    EXPECT_EQ(threadPasses(threads, 0, 10, 10.0f, 100.0f).size(), 9u);
    // A dispatch held up by other programs, then normal ones: the threads keep the moves.
    EXPECT_EQ(threadPasses(threads, 10, 11, 10.0f, 5000.0f), (std::vector<u32>{10}));
    EXPECT_EQ(threadPasses(threads, 11, 20, 10.0f, 100.0f).size(), 9u);
    // Two dear dispatches in a row send them to the caller.
    EXPECT_EQ(threadPasses(threads, 20, 30, 10.0f, 5000.0f), (std::vector<u32>{20, 21}));

    sUnit::MoveCost caller;
    EXPECT_EQ(threadPasses(caller, 0, 10, 10.0f, 1000.0f), (std::vector<u32>{1, 2}));
    // Moves held up once stay cheap; moves that stay ten times as dear go to the threads.
    EXPECT_TRUE(threadPasses(caller, 10, 11, 100.0f, 1000.0f).empty());
    EXPECT_TRUE(threadPasses(caller, 11, 12, 10.0f, 1000.0f).empty());
    EXPECT_EQ(threadPasses(caller, 12, 15, 100.0f, 1000.0f), (std::vector<u32>{14}));
}

TEST(UnitMoveCost, aDispatchKeptOffIsTimedAgainOnceItWouldPayAndKeptIfItDoes) {
    // A dispatch of 1,000 ticks keeps the moves on the caller; it loses 1/512 a pass until it is below
    // 638, 230 passes later. Timed again at that cost it sends them back at once, and the next timing
    // comes as many passes later.
    sUnit::MoveCost cost;
    EXPECT_EQ(threadPasses(cost, 0, 500, 10.0f, 1000.0f), (std::vector<u32>{1, 2, 233, 464}));
    // Once the threads are cheaper to reach, the next timing finds it and they keep the moves.
    const std::vector<u32> onThreads = threadPasses(cost, 500, 800, 10.0f, 100.0f);
    ASSERT_FALSE(onThreads.empty());
    EXPECT_EQ(onThreads.front(), 695u);
    EXPECT_EQ(onThreads.size(), 800u - 695u);
}

TEST(UnitMoveCost, aNewThreadCountTimesTheDispatchAgain) {
    sUnit::MoveCost cost;
    EXPECT_EQ(threadPasses(cost, 0, 10, 10.0f, 1000.0f), (std::vector<u32>{1, 2}));
    // 8 threads: 125 + 100 ticks; 2 threads: 500 + 400 ticks, not an eighth below 1,000.
    EXPECT_EQ(threadPasses(cost, 10, 20, 10.0f, 100.0f, 100, 8).size(), 10u);
    EXPECT_EQ(threadPasses(cost, 20, 30, 10.0f, 400.0f, 100, 2), (std::vector<u32>{20, 21}));
}

}  // namespace
