/*
 * Keeps units in 32 doubly linked move lines and runs the frame's passes over them. A unit joins
 * at the bottom of a line; the first pass starts it, moves it while it is alive and, once its end
 * is requested, retires it over two passes. On a parallel line the first two passes only collect
 * the units to be moved and run them afterwards, where timings kept per line and pass choose
 * between the job threads and the calling thread. The gathering array and the blocks serve all
 * lines in turn, so one line's pass has to finish and empty them before another's begins.
 */
#include "sUnit.h"

#include "FwOs.h"
#include "ZeProperty.h"
#include "cUnit.h"
#include "sMain.h"

#include <algorithm>
#include <atomic>

ZE_CLASS_DEFINE(sUnit, cSystem, System)
ZE_CLASS_DEFINE(sUnit::MoveLine, ZeObject, Default)

sUnit* sUnit::spInstance = nullptr;

namespace {

constexpr const char* kLineName[sUnit::kLineNum] = {
    "Line0",  "Line1",  "Line2",  "Line3",  "Line4",  "Line5",  "Line6",  "Line7",
    "Line8",  "Line9",  "Line10", "Line11", "Line12", "Line13", "Line14", "Line15",
    "Line16", "Line17", "Line18", "Line19", "Line20", "Line21", "Line22", "Line23",
    "Line24", "Line25", "Line26", "Line27", "Line28", "Line29", "Line30", "Line31",
};

// Tested by all three move passes, so a unit that is not started yet or is being retired is passed
// over in each of them.
bool isMoving(const cUnit& unit) {
    return unit.getState() == cUnit::StateAlive && (unit.getAttr() & cUnit::AttrMove) != 0;
}

/// The lesser of a timing and the one before it, so that one pass held up by other programs does not
/// count; `last` takes the new timing.
f32 lesserOfLastTwo(f32 timing, f32& last) {
    // With timings 10, 90 and 12 in a row, the costs after the second and third are 10 and 12. Two
    // slow timings in succession do raise the cost.
    const f32 cost = std::min(timing, last);
    last = timing;
    return cost;
}

}  // namespace

// Walks the links, as no count is stored, and takes no lock.
u32 sUnit::MoveLine::getUnitNum() const {
    u32 count = 0;
    for (const cUnit* unit = mpTop; unit; unit = unit->getNext())
        ++count;
    return count;
}

// Starts from the top for each index, so reading a line of 100 units one by one takes 4950 steps
// in all.
cUnit* sUnit::MoveLine::getUnit(u32 index) const {
    cUnit* unit = mpTop;
    for (; unit && index > 0; --index)
        unit = unit->getNext();
    return unit;
}

// One counter serves all lines, so no two lines share a stamp. It is atomic because units may join
// different lines from several threads. The first stamp is 1.
u64 sUnit::MoveLine::newMembersStamp() {
    static std::atomic<u64> last{0};
    return ++last;
}

// Goes through the manager, so the lock and the refusal of a unit already on a line apply here
// too. The index is ignored, and a refusal is not reported.
void sUnit::MoveLine::appendUnit(ZeObject* unit, u32) {
    if (spInstance)
        spInstance->addUnit(getLineNo(), zeCast<cUnit>(unit));
}

void sUnit::MoveLine::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mName", P::TypeCString, P::FlagReadOnly | P::FlagNoWrite, this, &mpName));
    list.add(P("mParallel", P::TypeBool, 0, this, zePropertyGetter<&MoveLine::isParallel>,
               zePropertySetter<&MoveLine::setParallel>));
    list.add(P("mPause", P::TypeBool, 0, this, zePropertyGetter<&MoveLine::isPause>,
               zePropertySetter<&MoveLine::setPause>));
    list.add(P("mTrans", P::TypeBool, 0, this, zePropertyGetter<&MoveLine::isTrans>,
               zePropertySetter<&MoveLine::setTrans>));
    list.add(P("mDeltaTime", P::TypeF32, 0, this, &mDeltaTime));
    list.add(P("UnitNum", P::TypeU32, P::FlagReadOnly | P::FlagNoWrite, this,
               zePropertyGetter<&MoveLine::getUnitNum>, nullptr));
    list.add(P("Unit", P::TypeClassRef, P::FlagReadOnly | P::FlagArray, this,
               zePropertyGetter<&MoveLine::getUnit>, zePropertySetter<&MoveLine::appendUnit>,
               zePropertyCountGetter<&MoveLine::getUnitNum>));
}

sUnit::sUnit() {
    spInstance = this;
    for (u32 i = 0; i < kLineNum; ++i) {
        mMoveLine[i].mFlags |= i << MoveLine::FlagNoShift;
        mMoveLine[i].mpName = kLineName[i];
    }
}

sUnit::~sUnit() {
    // The units go while spInstance is still set, so their destructors can still reach the
    // manager.
    sUnit::cleanup();
    spInstance = nullptr;
}

void sUnit::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    list.add(
        ZeProperty("mMoveLine", ZeProperty::TypeClass, ZeProperty::FlagArray, this, mMoveLine, kLineNum));
}

void sUnit::cleanup() {
    for (MoveLine& line : mMoveLine) {
        // The line is emptied before the first delete, so a destructor that looks at the line does
        // not meet units already freed. From here only the local pointer holds the chain.
        cUnit* unit = line.mpTop;
        line.mpTop = nullptr;
        line.mpBottom = nullptr;
        line.noteMembersChange();
        while (unit) {
            cUnit* next = unit->mpNext;
            // Off the line before it goes, so its destructor finds nothing to unlink.
            unit->setMoveLine(cUnit::kNoLine);
            unit->mpNext = nullptr;
            unit->mpPrev = nullptr;
            delete unit;
            unit = next;
        }
    }
}

// Without a main object nothing counts as paused. A step frame still pending lets the passes run
// although the pause is on.
bool sUnit::isPaused() {
    const sMain* main = sMain::spInstance;
    return main && main->isPause() && main->getStepFrame() == 0;
}

void sUnit::move() {
    if (isPaused())
        return;
    for (u32 i = 0; i < kLineNum; ++i)
        moveLine(i);
}

void sUnit::move3() {
    if (isPaused())
        return;
    for (u32 i = 0; i < kLineNum; ++i)
        moveLine3(i);
}

void sUnit::moveLine(u32 lineNo) {
    MoveLine& line = mMoveLine[lineNo];
    if (isPaused() || line.isPause() || !line.mpTop)
        return;
    sMain* main = sMain::spInstance;
    // A line scale of 0.5 and a frame step of 2 give its units a step of 1. Without a main object
    // the frame step is 1, and the line is not gathered, since runGathered needs that object.
    const f32 deltaTime = line.mDeltaTime * (main ? main->getDeltaTime() : 1.0f);
    const bool gathers = main && line.isParallel();

    for (cUnit* unit = line.mpTop; unit;) {
        // Whatever happens to this unit, the walk goes on from the link read now.
        cUnit* next = unit->mpNext;
        if (next)
            __builtin_prefetch(next);
        unit->mDeltaTime = deltaTime;
        switch (unit->getState()) {
        case cUnit::StateCreated:
            // Alive is set before init, so a state that init sets itself is not overwritten. The
            // unit then goes on to the test below and can move in this same pass, unless init took
            // away its Move attribute.
            unit->setState(cUnit::StateAlive);
            unit->init();
            break;
        // A unit whose end is requested stays linked for one more pass as Dying: pass n marks it
        // and pass n + 1 deletes it. It is moved in neither, and whoever still points to it has
        // that time to see its state.
        case cUnit::StateKillRequested:
            unit->setState(cUnit::StateDying);
            unit = next;
            continue;
        case cUnit::StateDying:
            unit->setState(cUnit::StateNone);
            // Unlinking comes before the delete because removeUnit reads the unit's links to join
            // its neighbours.
            removeUnit(unit);
            delete unit;
            unit = next;
            continue;
        default:
            break;
        }
        if (isMoving(*unit)) {
            // The state is tested now and not again when a gathered move runs later.
            if (gathers)
                gather(unit, line.mCost[0], false);
            else
                unit->move();
        }
        unit = next;
    }
    if (gathers)
        runGathered(line.mCost[0], false);
}

void sUnit::moveLine2(u32 lineNo) {
    MoveLine& line = mMoveLine[lineNo];
    if (isPaused() || line.isPause() || !line.mpTop)
        return;
    // Follows the links directly, as this pass neither starts nor deletes units. It keeps its own
    // cost entry, since move and move2 can differ greatly in time.
    const bool gathers = sMain::spInstance && line.isParallel();
    for (cUnit* unit = line.mpTop; unit; unit = unit->mpNext) {
        if (!isMoving(*unit))
            continue;
        if (gathers)
            gather(unit, line.mCost[1], true);
        else
            unit->move2();
    }
    if (gathers)
        runGathered(line.mCost[1], true);
}

void sUnit::moveUnits(cUnit* const* units, u32 count, bool second) {
    for (u32 i = 0; i < count; ++i) {
        if (second)
            units[i]->move2();
        else
            units[i]->move();
    }
}

void sUnit::moveBlockJob(void* block, uintptr_t, uintptr_t) {
    auto& run = *static_cast<MoveBlock*>(block);
    // Timed on the thread that runs the block, so the ticks hold the moves alone, without waking
    // or waiting.
    const u64 start = fwOsCounter();
    moveUnits(run.mppUnit, run.mCount, run.mIsSecond);
    run.mTicks = fwOsCounter() - start;
}

void sUnit::gather(cUnit* unit, MoveCost& cost, bool second) {
    // The 8193rd unit of a line first runs the 8192 before it and then takes slot 0, so batches
    // follow one another in line order.
    if (mGatheredNum == kGatherMax)
        runGathered(cost, second);
    mpGathered[mGatheredNum++] = unit;
}

void sUnit::runGathered(MoveCost& cost, bool second) {
    const u32 moves = mGatheredNum;
    // Cleared ahead of the moves so that both ways out leave the gathering empty. The pointers
    // themselves stay in the array until the moves have run.
    mGatheredNum = 0;
    if (moves == 0)
        return;
    static_assert(kBlockMax == sMain::kJobThreadMax);
    sMain& main = *sMain::spInstance;
    const u32 threads = std::min(main.getJobThreadNumFrame(), kBlockMax);
    const u64 start = fwOsCounter();
    // A single thread or a single move never reaches the cost test. Passes on the calling thread
    // are timed too, which keeps the move cost current.
    if (threads < 2 || moves < 2 || !cost.useThreads(threads, moves)) {
        moveUnits(mpGathered, moves, second);
        cost.recordCaller(fwOsCounter() - start, moves);
        return;
    }
    // Static jobs: job i runs on thread i, so every unit's thread follows from its place in the line.
    const u32 blocks = std::min(threads, moves);
    // Ten units on four threads are cut at 0, 2, 5, 7 and 10, so block sizes differ by one at
    // most. With no more blocks than moves, none is empty.
    for (u32 i = 0; i < blocks; ++i) {
        const u32 first = u32(u64(moves) * i / blocks);
        const u32 end = u32(u64(moves) * (i + 1) / blocks);
        mBlock[i] = MoveBlock{mpGathered + first, end - first, second, 0};
        main.addJob(&mBlock[i], moveBlockJob);
    }
    main.runJobs(sMain::JobStatic);
    // Block 0 is the calling thread's share. Its time is read here, which relies on runJobs
    // returning only after the jobs have ended.
    cost.recordThreads(threads, fwOsCounter() - start, mBlock[0].mTicks, mBlock[0].mCount, moves);
}

void sUnit::MoveCost::noteMove(f32 timing) {
    // The first timing has none before it and is taken as it is; compared with the initial 0 it
    // would give a cost of 0.
    mMoveCost = mIsMoveTimed ? lesserOfLastTwo(timing, mLastMove) : (mLastMove = timing);
    mIsMoveTimed = true;
}

bool sUnit::MoveCost::useThreads(u32 threads, u32 moves) const {
    if (!mIsMoveTimed)
        return false;
    if (threads != mThreadNum || mDispatchTimings < 2)
        return true;
    // With 100 moves of 10 ticks, the work is 1000. On 4 threads a dispatch cost of 500 gives (500
    // + 250) * 1.125 = 843.75, so the threads take it; a cost of 700 gives 1068.75, and the
    // calling thread keeps it.
    const f32 work = f32(moves) * mMoveCost;
    return (mDispatchCost + work / f32(threads)) * kThreadsMargin < work;
}

void sUnit::MoveCost::recordCaller(u64 ticks, u32 moves) {
    if (moves == 0)
        return;
    noteMove(f32(ticks) / f32(moves));
    // In the example of useThreads, 700 falls below the limit of about 639 after 47 such passes,
    // and the threads are tried again. mLastDispatch keeps the real timing.
    mDispatchCost *= 1.0f - kForget;
}

void sUnit::MoveCost::recordThreads(u32 threads, u64 ticks, u64 hereTicks, u32 hereMoves, u32 moves) {
    // The move cost is renewed first because the dispatch timing is worked out from it. If 100
    // moves on 4 threads took 900 ticks at 10 a move, the share is 250 and the dispatch cost 650.
    if (hereMoves > 0)
        noteMove(f32(hereTicks) / f32(hereMoves));
    // What the dispatch took beyond the threads' share of the moves at the calling thread's cost.
    const f32 timing = std::max(0.0f, f32(ticks) - f32(moves) * mMoveCost / f32(threads));
    // Timings for another thread count do not carry over. The count of 1 makes useThreads choose
    // the threads once more, and the lesser of both timings then stands.
    if (threads != mThreadNum) {
        mThreadNum = threads;
        mDispatchTimings = 1;
        mDispatchCost = mLastDispatch = timing;
    } else {
        mDispatchTimings = 2;
        mDispatchCost = lesserOfLastTwo(timing, mLastDispatch);
    }
}

void sUnit::moveLine3(u32 lineNo) {
    const MoveLine& line = mMoveLine[lineNo];
    if (isPaused() || line.isPause())
        return;
    for (cUnit* unit = line.mpTop; unit; unit = unit->mpNext) {
        if (isMoving(*unit))
            unit->move3();
    }
}

const char* sUnit::getLineName(u32 lineNo) const { return lineNo < kLineNum ? kLineName[lineNo] : ""; }

void sUnit::draw(cTrans* context, u32 viewportNo, u8 passMask) {
    // Neither the pause of the units nor that of a line is tested, so paused units are still
    // drawn.
    for (const MoveLine& line : mMoveLine) {
        if (!line.isTrans())
            continue;
        for (cUnit* unit = line.mpTop; unit; unit = unit->mpNext) {
            if (unit->isDrawable(viewportNo, passMask))
                unit->draw(context);
        }
    }
}

bool sUnit::addUnit(u32 lineNo, cUnit* unit) {
    if (!unit || lineNo >= kLineNum)
        return false;
    // Taken before the test below, so that two threads adding the same unit cannot both find it
    // free.
    cSystemLock lock(*this);
    if (unit->getMoveLine() != cUnit::kNoLine)
        return false;
    MoveLine& line = mMoveLine[lineNo];
    unit->mpNext = nullptr;
    unit->mpPrev = line.mpBottom;
    if (line.mpBottom)
        line.mpBottom->mpNext = unit;
    else
        line.mpTop = unit;
    line.mpBottom = unit;
    line.noteMembersChange();
    unit->setMoveLine(lineNo);
    return true;
}

bool sUnit::removeUnit(cUnit* unit) {
    if (!unit)
        return false;
    cSystemLock lock(*this);
    const u32 lineNo = unit->getMoveLine();
    // Also catches a unit on no line, which requires kNoLine to lie outside 0-31.
    if (lineNo >= kLineNum)
        return false;
    MoveLine& line = mMoveLine[lineNo];
    if (unit->mpPrev)
        unit->mpPrev->mpNext = unit->mpNext;
    else
        line.mpTop = unit->mpNext;
    if (unit->mpNext)
        unit->mpNext->mpPrev = unit->mpPrev;
    else
        line.mpBottom = unit->mpPrev;
    line.noteMembersChange();
    unit->setMoveLine(cUnit::kNoLine);
    unit->mpNext = nullptr;
    unit->mpPrev = nullptr;
    return true;
}

void sUnit::killLine(u32 lineNo) {
    if (lineNo >= kLineNum)
        return;
    cSystemLock lock(*this);
    // Nothing is unlinked here. The units go in later first passes of the line, so a paused line
    // keeps them until it runs again.
    for (cUnit* unit = mMoveLine[lineNo].mpTop; unit; unit = unit->mpNext)
        unit->kill();
}

void sUnit::killAll() {
    // Held over all lines, and killLine takes it again, so the lock has to allow nesting on one
    // thread.
    cSystemLock lock(*this);
    for (u32 i = 0; i < kLineNum; ++i)
        killLine(i);
}
