#pragma once
// The real-time event controller: runs one event script on four cooperative threads, once a frame on the
// real-time event line.
#include "cUnit.h"

class cResource;
class cThinkEventScript;
class uCharacter;
class uControl;

class uRealEventCtrl : public cUnit {
    ZE_CLASS(uRealEventCtrl, cUnit)
public:
    static constexpr u32 kThreadNum = 4;
    static constexpr u32 kSlotNum = 32;
    static constexpr u32 kReturnNum = 4;
    static constexpr u32 kOpNum = 34;
    static constexpr u32 kMoveLine = 3;
    static constexpr u32 kThinkLine = 4;
    static constexpr u32 kTimelineNameNum = 74;
    static constexpr u32 kShotNum = 77;
    static constexpr u32 kEffectRowNum = 26;
    static constexpr u32 kDemoSystemFlag = 0x8000000;  // `mSystemFlag` while an event demo plays

    /// Bits of a thread's state.
    enum State : u8 {
        StateStop = 0,
        StateRun = 0x1,
        StatePause = 0x2,
        StateTimed = 0x20,
        StateDemo = 0x40,
        StateFrames = 0x80,
    };

    /// One thread. Addresses point into the running script.
    struct Context {
        const u32* mpStart = nullptr;
        const u32* mpPc = nullptr;
        s32 mFrame = 0;
        f32 mTimer = 0.0f;  // frame steps
        s32 mOp = 0;
        s32 mIsEnd = 0;
        const u32* mpReturn[kReturnNum] = {};
        s8 mReturnNum = 0;
        u8 mState = StateStop;
        u8 mCondition = 0;
    };

    /// A scripted impact: a ray from start to end and the effect row of its hit.
    struct Shot {
        f32 mStart[3];
        f32 mEnd[3];
        u32 mRow;
    };
    /// The effect ids of the two columns and the sound number.
    struct EffectRow {
        u32 mId[2];
        u32 mSound;
    };

    /// An entry of the area hits' event tables: a script and its length in words; empty without words.
    struct EventScript {
        const u32* mpWords = nullptr;
        u32 mWordNum = 0;
    };
    static constexpr u32 kEventTableNum = 3;  // kind 0: trial battle, score attack, the other modes

    uRealEventCtrl() = default;
    ~uRealEventCtrl() override = default;

    void registerProperties(ZePropertyList& list) override;
    /// Validates the `wordNum` words of `script` (constant data, not owned) and starts thread 0 on its first
    /// word. A refused script does not start: a debug message names the offset and the controller kills
    /// itself. Address operands are word offsets from the first word.
    bool start(const u32* script, u32 wordNum);
    /// Forgets dead units, then steps threads 0-3 in order.
    void move() override;
    /// Interprets the current thread until an instruction yields.
    void run();
    /// Kills every live unit of move line `line` in area group `group` (a controller by its character's).
    static void killGroup(u32 line, s32 group);
    /// Whether the script's reachable instructions and their operands stay inside it; `badOffset` receives
    /// the word offset of the first fault.
    static bool validate(const u32* script, u32 wordNum, u32* badOffset = nullptr);
    /// Entry `index` of the timeline name table; empty past it.
    static const char* getTimelineName(u32 index);
    /// Entry `index` of the event table of `kind` (kind 0: of table `table`); null past the tables. Every
    /// entry is empty until stage data supplies its script.
    static EventScript* getEventScript(u32 kind, u32 index, u32 table = 0);
    /// A controller on the real-time event line running `script`; null when it cannot be made.
    static uRealEventCtrl* create(const EventScript& script);
    static const Shot& getShot(u32 index) { return sShot[index % kShotNum]; }
    static const EffectRow& getEffectRow(u32 index) { return sEffectRow[index % kEffectRowNum]; }

    Context mContext[kThreadNum];
    Context* mpContext = nullptr;
    cThinkEventScript* mpThink[kSlotNum] = {};
    uControl* mpCtrl[kSlotNum] = {};
    uCharacter* mpUnit[kSlotNum] = {};
    cResource* mpScheduler = nullptr;  // published; never set here
    cResource* mpSchedulerXml = nullptr;

private:
    /// An instruction at `mpPc`: its code, its arguments and the instruction after it.
    struct Operation {
        u32 mOp = 0;
        const u32* mpPc = nullptr;
        const u32* mpArg = nullptr;
        const u32* mpNext = nullptr;
    };
    /// One instruction's run, by its code: the instruction to go on at, or null when the thread yields or
    /// stops (its program counter set where it resumes).
    using OpStep = const u32* (uRealEventCtrl::*)(const Operation& operation);
    static const OpStep kOpSteps[];

    /// Executes the instruction at the current program counter; false when it yields or stops.
    bool step();
    const u32* opEnd(const Operation& operation);
    const u32* opWait(const Operation& operation);
    const u32* opDemo(const Operation& operation);
    const u32* opSpawnById(const Operation& operation);
    const u32* opSpawn(const Operation& operation);
    const u32* opPlayer(const Operation& operation);
    const u32* opFlagControl(const Operation& operation);
    const u32* opJump(const Operation& operation);
    const u32* opCall(const Operation& operation);
    const u32* opReturn(const Operation& operation);
    const u32* opNop(const Operation& operation);
    const u32* opThreadStart(const Operation& operation);
    const u32* opThreadStop(const Operation& operation);
    const u32* opThreadPause(const Operation& operation);
    const u32* opThreadResume(const Operation& operation);
    const u32* opThink(const Operation& operation);
    const u32* opFlagCheck(const Operation& operation);
    const u32* opBranch(const Operation& operation);
    const u32* opPad(const Operation& operation);
    const u32* opShake(const Operation& operation);
    const u32* opImpact(const Operation& operation);
    const u32* opPlace(const Operation& operation);
    const u32* opResetMode(const Operation& operation);
    const u32* opQuake(const Operation& operation);
    const u32* opStopBgm(const Operation& operation);
    const u32* opKillGroup(const Operation& operation);
    const u32* opFollow(const Operation& operation);
    const u32* opWaitDemo(const Operation& operation);
    const u32* opPlayerDying(const Operation& operation);
    const u32* opTimedWait(const Operation& operation);
    /// Creates, links and starts the event think of `slot` on `script` (an offset, 0: none).
    void startThink(u32 slot, u32 script, bool markUnit);
    void spawnRecord(u32 op, u32 slot, u32 record, u32 think);
    void impact(u32 shot);
    void jump(const u32* pc) {
        mpContext->mpPc = pc;
        mpContext->mOp = s32(*pc);
    }
    void endThread() {
        mpContext->mIsEnd = 1;
        mpContext->mState = StateStop;
    }

    static const Shot sShot[kShotNum];
    static const EffectRow sEffectRow[kEffectRowNum];

    const u32* mpScript = nullptr;
    u32 mWordNum = 0;
};
