#pragma once
// The unit manager: 32 ordered move lines whose units it starts, moves, draws and retires.
#include "cSystem.h"

class cTrans;
class cUnit;

class sUnit : public cSystem {
    ZE_CLASS(sUnit, cSystem)
public:
    static constexpr u32 kLineNum = 32;

    /// Where the queued moves of a parallel line run: on the job threads or on the calling thread, in
    /// list order (as with one thread). Each way is timed per moved unit, kFirstTimings times at first;
    /// the faster way is used (the threads only when they win by at least an eighth, as they also take other
    /// processors from the rest of the frame), and the other one is timed again after kProbeFirst passes,
    /// then after twice as many each time the choice stands, up to kProbeMax; a probe that finds the other
    /// way kClearMargin times as dear goes to kProbeMax at once (a probe costs more than its own pass: the
    /// units it moved elsewhere slow the passes after it). A way's cost is the least of
    /// its timings, rising by an eighth with every timing above it, so that a pass held up by other programs
    /// does not decide. Lines of units with little work stay on the calling thread, where handing each unit
    /// to another processor would cost more than its move.
    class MoveCost {
    public:
        static constexpr u32 kFirstTimings = 3;
        static constexpr u32 kProbeFirst = 64;
        static constexpr u32 kProbeMax = 4096;
        /// How much dearer the calling thread must be before the threads take a line.
        static constexpr f32 kThreadsMargin = 1.125f;
        /// How much dearer the way not chosen must be for a probe to end the doubling gaps.
        static constexpr f32 kClearMargin = 2.0f;

        /// Whether the next pass runs its moves on the frame's `threads` threads (more than one).
        bool useThreads(u32 threads);
        /// The pass took `ticks` counter ticks for `moved` moves, on the job threads or not.
        void record(bool onThreads, u64 ticks, u32 moved);

    private:
        bool threadsChosen() const;

        f32 mThreadsCost = 0.0f;  // ticks per move on the job threads
        f32 mCallerCost = 0.0f;   // ticks per move on the calling thread
        u32 mThreadsTimings = 0;  // up to kFirstTimings
        u32 mCallerTimings = 0;
        u32 mThreadNum = 0;  // the frame's threads when mThreadsCost was timed
        u32 mProbeIn = 0;    // passes until the way not chosen is timed again
        u32 mProbeGap = kProbeFirst;
        bool mIsProbe = false;  // the current pass times the way not chosen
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

    private:
        friend class sUnit;

        void setFlag(u32 bit, bool on) { mFlags = on ? mFlags | bit : mFlags & ~bit; }
        /// The "Unit" entry's setter: appends the unit to this line.
        void appendUnit(ZeObject* unit, u32 index);

        const char* mpName = "";  // static text
        u32 mFlags = FlagParallel | FlagTrans;
        cUnit* mpTop = nullptr;
        cUnit* mpBottom = nullptr;
        f32 mDeltaTime = 1.0f;
        MoveCost mCost[2];  // first and second move pass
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
    /// True while the main system is paused with no single step left.
    static bool isPaused();

    MoveLine mMoveLine[kLineNum];
};
