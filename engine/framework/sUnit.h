#pragma once
// The unit manager: 32 ordered move lines whose units it starts, moves, draws and retires.
#include "cSystem.h"

class cTrans;
class cUnit;

class sUnit : public cSystem {
    ZE_CLASS(sUnit, cSystem)
public:
    static constexpr u32 kLineNum = 32;

    /// Where a parallel line's moves run: on the job threads, each taking one run of the line's units, or
    /// on the calling thread in list order. The choice comes from two timings kept per line and pass: the
    /// cost of one move on the calling thread, and what a dispatch to the threads adds to its share of the
    /// moves (waking and waiting for the threads, moving units between processors). The threads take the
    /// moves when their predicted time, cost of the dispatch plus the moves' share per thread, is an eighth
    /// below that of the calling thread, as they also take processors from the rest of the frame. Each
    /// cost is the lesser of its last two timings, so one pass held up by other programs does not decide.
    /// A dispatch cost that keeps the moves on the calling thread shrinks a little with every pass there,
    /// so that it is timed again once it would pay.
    class MoveCost {
    public:
        /// How much dearer the calling thread must be before the threads take the moves.
        static constexpr f32 kThreadsMargin = 1.125f;
        /// The share a dispatch cost loses with each pass on the calling thread.
        static constexpr f32 kForget = 1.0f / 512.0f;

        /// Whether `moves` moves run on the frame's `threads` threads (more than one). The moves are timed
        /// on the calling thread first, then two dispatches for each new thread count: the first one also
        /// wakes threads that slept, which a dispatch to running threads does not pay.
        bool useThreads(u32 threads, u32 moves) const;
        /// The calling thread moved `moves` units in `ticks` counter ticks.
        void recordCaller(u64 ticks, u32 moves);
        /// A dispatch of `moves` moves to `threads` threads took `ticks`; the calling thread's share was
        /// `hereMoves` moves in `hereTicks`.
        void recordThreads(u32 threads, u64 ticks, u64 hereTicks, u32 hereMoves, u32 moves);

        f32 getMoveCost() const { return mMoveCost; }

    private:
        void noteMove(f32 timing);

        f32 mMoveCost = 0.0f;      // ticks per move on the calling thread
        f32 mLastMove = 0.0f;      // the last timing of it
        f32 mDispatchCost = 0.0f;  // ticks a dispatch on mThreadNum threads adds to their share of the moves
        f32 mLastDispatch = 0.0f;  // the last timing of it
        u32 mThreadNum = 0;        // 0 until a dispatch is timed
        u32 mDispatchTimings = 0;  // dispatches timed on mThreadNum threads, up to 2
        bool mIsMoveTimed = false;
    };

    /// One move line: a doubly linked list of units with its own switches and time scale.
    class MoveLine : public ZeObject {
        ZE_CLASS(MoveLine, ZeObject)
    public:
        enum : u32 {
            FlagParallel = 0x1,
            FlagPause = 0x2,
            FlagTrans = 0x4,
            FlagNoShift = 3,
            FlagNoMask = 0x1F8
        };

        MoveLine() = default;
        ~MoveLine() override = default;

        void registerProperties(ZePropertyList& list) override;

        /// The moves of a parallel line run on the job threads.
        bool isParallel() const { return (mFlags & FlagParallel) != 0; }
        void setParallel(bool on) { setFlag(FlagParallel, on); }
        /// A paused line keeps its units as they are.
        bool isPause() const { return (mFlags & FlagPause) != 0; }
        void setPause(bool on) { setFlag(FlagPause, on); }
        /// Only lines with Trans are drawn.
        bool isTrans() const { return (mFlags & FlagTrans) != 0; }
        void setTrans(bool on) { setFlag(FlagTrans, on); }
        /// The line's time scale, multiplied into the frame's time step.
        f32 getDeltaTime() const { return mDeltaTime; }
        void setDeltaTime(f32 scale) { mDeltaTime = scale; }
        u32 getLineNo() const { return (mFlags & FlagNoMask) >> FlagNoShift; }
        const char* getName() const { return mpName; }
        cUnit* getTop() const { return mpTop; }
        cUnit* getBottom() const { return mpBottom; }
        u32 getUnitNum() const;
        /// The unit `index` places from the top, or null.
        cUnit* getUnit(u32 index) const;
        /// Changes whenever a unit joins or leaves the line and differs from every other line's, so a copy
        /// of the line's units stays true while the stamp is the same.
        u64 getMembersStamp() const { return mMembersStamp; }

    private:
        friend class sUnit;

        void setFlag(u32 bit, bool on) { mFlags = on ? mFlags | bit : mFlags & ~bit; }
        void noteMembersChange() { mMembersStamp = newMembersStamp(); }
        static u64 newMembersStamp();
        /// The "Unit" entry's setter: appends the unit to this line.
        void appendUnit(ZeObject* unit, u32 index);

        const char* mpName = "";  // static text
        u32 mFlags = FlagParallel | FlagTrans;
        cUnit* mpTop = nullptr;
        cUnit* mpBottom = nullptr;
        f32 mDeltaTime = 1.0f;
        MoveCost mCost[2];  // first and second move pass
        u64 mMembersStamp = newMembersStamp();
    };

    sUnit();
    ~sUnit() override;

    void registerProperties(ZePropertyList& list) override;
    /// Deletes every unit on every line, whatever its state, and empties the lines.
    void cleanup() override;
    /// First move pass: lines 0 to 31 in order, unless the units are paused.
    void move() override;

    /// First move pass of one line: starts created units, moves alive ones, retires killed ones.
    virtual void moveLine(u32 lineNo);
    /// Third move pass of one line: move3 of every alive unit with Move, on the calling thread.
    virtual void moveLine3(u32 lineNo);
    /// Third move pass: lines 0 to 31 in order, unless the units are paused.
    virtual void move3();
    virtual const char* getLineName(u32 lineNo) const;
    /// Draw pass for one recording context: calls `draw(context)` of every unit on a Trans line that is
    /// drawable in viewport `viewportNo` for the scene kinds `passMask` (the context's block flags).
    virtual void draw(cTrans* context, u32 viewportNo, u8 passMask);
    /// Second move pass of one line: move2 of every alive unit with Move, on the job threads for a
    /// parallel line. The main object decides whether it runs.
    virtual void moveLine2(u32 lineNo);

    /// Appends the unit to line `lineNo` (0-31); false for a null unit, a line outside 0-31 or a unit
    /// already on a line. The unit's state is not changed.
    bool addUnit(u32 lineNo, cUnit* unit);
    /// Takes the unit off its line without deleting it; false for a null unit or a unit on no line.
    bool removeUnit(cUnit* unit);
    /// Requests the end of every unit on the line.
    void killLine(u32 lineNo);
    /// Requests the end of every unit on every line, line 0 first.
    void killAll();

    MoveLine& getLine(u32 lineNo) { return mMoveLine[lineNo]; }
    const MoveLine& getLine(u32 lineNo) const { return mMoveLine[lineNo]; }

    /// The unit manager; set by the constructor, cleared by the destructor.
    static sUnit* spInstance;

private:
    static constexpr u32 kGatherMax = 8192;  // moves of a parallel line run in one go
    static constexpr u32 kBlockMax = 8;      // the job threads' most, the calling thread included

    /// One thread's run of the gathered units.
    struct MoveBlock {
        cUnit* const* mppUnit = nullptr;
        u32 mCount = 0;
        bool mIsSecond = false;  // move2 instead of move
        u64 mTicks = 0;          // the run's time, written by the thread that ran it
    };

    /// True while the main system is paused with no single step left.
    static bool isPaused();
    static void moveUnits(cUnit* const* units, u32 count, bool second);
    static void moveBlockJob(void* block, uintptr_t, uintptr_t);
    /// Notes a unit of a parallel line whose move runs after the walk; a full gathering is run first.
    void gather(cUnit* unit, MoveCost& cost, bool second);
    /// Runs the gathered moves: on the job threads, thread i taking the i-th run of them in line order,
    /// or on the calling thread, as the line's cost says.
    void runGathered(MoveCost& cost, bool second);

    MoveLine mMoveLine[kLineNum];
    cUnit* mpGathered[kGatherMax] = {};
    u32 mGatheredNum = 0;
    MoveBlock mBlock[kBlockMax];
};
