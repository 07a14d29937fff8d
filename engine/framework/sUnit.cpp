#include "sUnit.h"

#include "FwOs.h"
#include "ZeProperty.h"
#include "cUnit.h"
#include "sMain.h"

#include <algorithm>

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

void moveJob(void* unit, uintptr_t, uintptr_t) { static_cast<cUnit*>(unit)->move(); }
void move2Job(void* unit, uintptr_t, uintptr_t) { static_cast<cUnit*>(unit)->move2(); }

bool isMoving(const cUnit& unit) {
    return unit.getState() == cUnit::StateAlive && (unit.getAttr() & cUnit::AttrMove) != 0;
}

void runQueued(sMain& main, bool onThreads) {
    if (onThreads)
        main.runJobs(sMain::JobPlain);
    else
        main.runJobsHere(sMain::JobPlain);
}

/// Queues one unit's move on the main system's job list; a full list is run first, so a line may hold
/// more units than one dispatch takes.
void queueJob(sMain& main, cUnit* unit, sMain::JobRoutine routine, bool onThreads) {
    if (main.getJobNum() == sMain::kJobMax)
        runQueued(main, onThreads);
    main.addJob(unit, routine);
}

/// A parallel line's pass: where its moves run, and the timing of that choice.
class ParallelPass {
public:
    ParallelPass(sMain* main, bool parallel, sUnit::MoveCost& cost)
        : mpMain(parallel ? main : nullptr), mCost(cost) {
        if (!mpMain)
            return;
        const u32 threads = mpMain->getJobThreadNumFrame();
        mIsTimed = threads > 1;
        mOnThreads = mIsTimed && mCost.useThreads(threads);
        mStart = mIsTimed ? fwOsCounter() : 0;
    }

    bool isParallel() const { return mpMain != nullptr; }
    void queue(cUnit* unit, sMain::JobRoutine routine) {
        queueJob(*mpMain, unit, routine, mOnThreads);
        ++mMoved;
    }
    void finish() {
        if (!mpMain)
            return;
        runQueued(*mpMain, mOnThreads);
        if (mIsTimed)
            mCost.record(mOnThreads, fwOsCounter() - mStart, mMoved);
    }

private:
    sMain* mpMain;
    sUnit::MoveCost& mCost;
    bool mIsTimed = false;
    bool mOnThreads = false;
    u64 mStart = 0;
    u32 mMoved = 0;
};

}  // namespace

u32 sUnit::MoveLine::getUnitNum() const {
    u32 count = 0;
    for (const cUnit* unit = mpTop; unit; unit = unit->getNext())
        ++count;
    return count;
}

cUnit* sUnit::MoveLine::getUnit(u32 index) const {
    cUnit* unit = mpTop;
    for (; unit && index > 0; --index)
        unit = unit->getNext();
    return unit;
}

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
        cUnit* unit = line.mpTop;
        line.mpTop = nullptr;
        line.mpBottom = nullptr;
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
    const f32 deltaTime = line.mDeltaTime * (main ? main->getDeltaTime() : 1.0f);
    ParallelPass pass(main, line.isParallel(), line.mCost[0]);

    for (cUnit* unit = line.mpTop; unit;) {
        // Whatever happens to this unit, the walk goes on from the link read now.
        cUnit* next = unit->mpNext;
        if (next)
            __builtin_prefetch(next);
        unit->mDeltaTime = deltaTime;
        switch (unit->getState()) {
        case cUnit::StateCreated:
            unit->setState(cUnit::StateAlive);
            unit->init();
            break;
        case cUnit::StateKillRequested:
            unit->setState(cUnit::StateDying);
            unit = next;
            continue;
        case cUnit::StateDying:
            unit->setState(cUnit::StateNone);
            removeUnit(unit);
            delete unit;
            unit = next;
            continue;
        default:
            break;
        }
        if (isMoving(*unit)) {
            if (pass.isParallel())
                pass.queue(unit, moveJob);
            else
                unit->move();
        }
        unit = next;
    }
    pass.finish();
}

void sUnit::moveLine2(u32 lineNo) {
    MoveLine& line = mMoveLine[lineNo];
    if (isPaused() || line.isPause() || !line.mpTop)
        return;
    ParallelPass pass(sMain::spInstance, line.isParallel(), line.mCost[1]);
    for (cUnit* unit = line.mpTop; unit; unit = unit->mpNext) {
        if (!isMoving(*unit))
            continue;
        if (pass.isParallel())
            pass.queue(unit, move2Job);
        else
            unit->move2();
    }
    pass.finish();
}

bool sUnit::MoveCost::useThreads(u32 threads) {
    if (threads != mThreadNum) {
        *this = MoveCost();
        mThreadNum = threads;
    }
    mIsProbe = false;
    if (mThreadsTimings < kFirstTimings)
        return true;
    if (mCallerTimings < kFirstTimings)
        return false;
    const bool chosen = threadsChosen();
    if (mProbeIn) {
        --mProbeIn;
        return chosen;
    }
    mIsProbe = true;
    return !chosen;
}

bool sUnit::MoveCost::threadsChosen() const { return mThreadsCost * kThreadsMargin <= mCallerCost; }

void sUnit::MoveCost::record(bool onThreads, u64 ticks, u32 moved) {
    if (!moved)
        return;
    const bool wereTimed = mThreadsTimings >= kFirstTimings && mCallerTimings >= kFirstTimings;
    const bool threadsWereChosen = threadsChosen();
    const f32 sample = f32(ticks) / f32(moved);
    f32& cost = onThreads ? mThreadsCost : mCallerCost;
    u32& timings = onThreads ? mThreadsTimings : mCallerTimings;
    cost = timings ? std::min(sample, cost * 1.125f) : sample;
    timings = std::min(timings + 1, kFirstTimings);
    if (mThreadsTimings < kFirstTimings || mCallerTimings < kFirstTimings || (wereTimed && !mIsProbe))
        return;
    const bool confirmed = wereTimed && threadsWereChosen == threadsChosen();
    const bool clear =
        std::max(mThreadsCost, mCallerCost) >= kClearMargin * std::min(mThreadsCost, mCallerCost);
    if (!confirmed)
        mProbeGap = kProbeFirst;
    else
        mProbeGap = clear ? kProbeMax : std::min(mProbeGap * 2, kProbeMax);
    mProbeIn = mProbeGap;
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
    unit->setMoveLine(lineNo);
    return true;
}

bool sUnit::removeUnit(cUnit* unit) {
    if (!unit)
        return false;
    cSystemLock lock(*this);
    const u32 lineNo = unit->getMoveLine();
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
    unit->setMoveLine(cUnit::kNoLine);
    unit->mpNext = nullptr;
    unit->mpPrev = nullptr;
    return true;
}

void sUnit::killLine(u32 lineNo) {
    if (lineNo >= kLineNum)
        return;
    cSystemLock lock(*this);
    for (cUnit* unit = mMoveLine[lineNo].mpTop; unit; unit = unit->mpNext)
        unit->kill();
}

void sUnit::killAll() {
    cSystemLock lock(*this);
    for (u32 i = 0; i < kLineNum; ++i)
        killLine(i);
}
