/*
 * Interprets event scripts made of 32-bit words that drive spawns, the player, the camera, sound
 * and effects. start runs validate over the whole script first, and the instruction methods then
 * use operands as slot numbers and offsets on the strength of that check. Each frame move clears
 * dead units from the slots, wakes waiting threads and lets run call step until an instruction
 * returns null. The threads share the script, the 32 slots and mpContext, which must point at the
 * thread being run. An instruction that yields stores its resume address itself.
 */
#include "uRealEventCtrl.h"
#include "GameShared.h"

#include "ZeError.h"
#include "ZeProperty.h"
#include "cEventExecute.h"
#include "cMissionBase.h"
#include "cObjSetControl.h"
#include "cPlayer.h"
#include "cStageBase.h"
#include "cThinkEventScript.h"
#include "sAreaHit.h"
#include "sHavok.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "sVibMgr.h"
#include "uCtrlCamera.h"
#include "uCtrlPlayer.h"
#include "uHuman.h"

#include <cstring>
#include <iterator>
#include <vector>

ZE_CLASS_DEFINE(uRealEventCtrl, cUnit, Unit)

namespace {

/// Instruction sizes in words, the opcode included.
constexpr u8 kOpSize[uRealEventCtrl::kOpNum] = {1, 2, 2, 5, 4, 4, 4, 4, 4, 4, 4, 2, 2, 1, 2, 3, 2,
                                                2, 2, 3, 4, 4, 6, 7, 2, 5, 2, 1, 2, 2, 1, 1, 1, 2};

// The values are the opcode words found in scripts and also index kOpSize and kOpSteps. A new code
// therefore goes at the end, with a row in both tables and a higher kOpNum; one inserted in the
// middle would change the meaning of existing scripts.
enum EventOp : u32 {
    OpEnd,
    OpWait,
    OpDemo,
    OpSpawnById,
    OpSpawnHuman,
    OpSpawnRide,
    OpSpawnControlled,
    OpSpawn,
    OpSpawnUnit,
    OpPlayer,
    OpFlagControl,
    OpJump,
    OpCall,
    OpReturn,
    OpNop,
    OpThreadStart,
    OpThreadStop,
    OpThreadPause,
    OpThreadResume,
    OpThink,
    OpFlagCheck,
    OpBranch,
    OpPad,
    OpShake,
    OpImpact,
    OpPlace,
    OpResetMode,
    OpQuake,
    OpStopBgm,
    OpKillGroup,
    OpFollow,
    OpWaitDemo,
    OpPlayerDying,
    OpTimedWait,
};

constexpr u32 kKillLines[] = {11, 12, 13};
constexpr u32 kImpactLine = 18;
constexpr const char* kQuakeSound = "EF\\EF_QUAKE\\EF_QUAKE";
constexpr const char* kEventImpactSound = "WP_COMMON\\WP_COMMON_00\\WP_COMMON_00";

/// The family whose record an inline spawn reads.
u32 spawnFamily(u32 op) {
    // validate and spawnRecord both ask here, so the record length that was checked is the length
    // of the family that is read. OpSpawnUnit takes the default.
    switch (op) {
    case OpSpawnHuman:
        return cObjSetRecord::FamilyHuman;
    case OpSpawnRide:
        return cObjSetRecord::FamilyMech;
    case OpSpawnControlled:
        return cObjSetRecord::FamilyCreature;
    case OpSpawn:
        return cObjSetRecord::FamilyObject;
    default:
        return cObjSetRecord::FamilyWeapon;
    }
}

/// Whether every reachable operation of a think script lies inside it; its addresses are offsets from its
/// own first word.
bool validateThink(const u32* script, u32 wordNum) {
    // A worklist over word offsets. Marking visited ones lets the walk end on scripts that loop.
    std::vector<u8> seen(wordNum);
    std::vector<u32> pending{0};
    while (!pending.empty()) {
        const u32 at = pending.back();
        pending.pop_back();
        // Offsets are pushed unchecked and tested here, before seen or script is indexed with
        // them.
        if (at >= wordNum)
            return false;
        if (seen[at])
            continue;
        seen[at] = 1;
        using T = cThinkEventScript;
        const u32 op = script[at];
        // The opcode is tested before it indexes the size table. The subtraction cannot wrap
        // because at is below wordNum: a 3-word operation at offset 8 of 10 fails, as 3 is more
        // than the 2 words left.
        if (op >= T::EvNum || T::kOpSize[op] > wordNum - at)
            return false;
        if (op == T::EvJump || op == T::EvCall)
            pending.push_back(script[at + 1]);
        // A call comes back to the operation after it, so both its target and its successor are
        // walked. Nothing follows an end, a jump or a return.
        if (op != T::EvEnd && op != T::EvJump && op != T::EvReturn)
            pending.push_back(at + T::kOpSize[op]);
    }
    return true;
}

}  // namespace

// The index is the operand of OpImpact, so the empty rows keep shots 6 and 70 in their places. The
// last number of a row picks the line of sEffectRow: shots 1 and 6 use row 3.
const uRealEventCtrl::Shot uRealEventCtrl::sShot[kShotNum] = {
    {{100.0f, 1500.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0},
    {{-16871.0f, -11921.0f, 86132.0f}, {-16871.0f, -11921.0f, 86132.0f}, 3},
    {},
    {},
    {},
    {},
    {{-18594.0f, 1500.0f, 83650.0f}, {-18594.0f, -11908.0f, 83650.0f}, 3},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {{100.0f, 1500.0f, 0.0f}, {20194.0f, -9224.0f, 25126.0f}, 0},
    {},
    {},
    {},
    {},
    {},
    {},
};

// Row 3 is the one that differs, in both effect ids and in its sound number 26. impact picks the
// column from the result of its ray.
const uRealEventCtrl::EffectRow uRealEventCtrl::sEffectRow[kEffectRowNum] = {
    {{0x40000CD, 0x40000CF}, 0},  {{0x40000CD, 0x40000CF}, 0}, {{0x40000CD, 0x40000CF}, 0},
    {{0x40000E0, 0x40000DF}, 26}, {{0x40000CD, 0x40000CF}, 0}, {{0x40000CD, 0x40000CF}, 0},
    {{0x40000CD, 0x40000CF}, 0},  {{0x40000CD, 0x40000CF}, 0}, {{0x40000CD, 0x40000CF}, 0},
    {{0x40000CD, 0x40000CF}, 0},  {{0x40000CD, 0x40000CF}, 0}, {{0x40000CD, 0x40000CF}, 0},
    {{0x40000CD, 0x40000CF}, 0},  {{0x40000CD, 0x40000CF}, 0}, {{0x40000CD, 0x40000CF}, 0},
    {{0x40000CD, 0x40000CF}, 0},  {{0x40000CD, 0x40000CF}, 0}, {{0x40000CD, 0x40000CF}, 0},
    {{0x40000CD, 0x40000CF}, 0},  {{0x40000CD, 0x40000CF}, 0}, {{0x40000CD, 0x40000CF}, 0},
    {{0x40000CD, 0x40000CF}, 0},  {{0x40000CD, 0x40000CF}, 0}, {{0x40000CD, 0x40000CF}, 0},
    {{0x40000CD, 0x40000CF}, 0},  {{0x40000CD, 0x40000CF}, 0},
};

// The tables are function statics, so all callers share them and a script written through the
// returned pointer is found by later lookups. Only kind 0 looks at table; its last entry is table
// 2, index 11.
uRealEventCtrl::EventScript* uRealEventCtrl::getEventScript(u32 kind, u32 index, u32 table) {
    static EventScript sKind0[kEventTableNum][12];
    static EventScript sKind1[24];
    static EventScript sKind2[2];
    static EventScript sKind3[2];
    static EventScript sKind4[1];  // its second entry is empty for good
    switch (kind) {
    case 0:
        return table < kEventTableNum && index < 12 ? &sKind0[table][index] : nullptr;
    case 1:
        return index < std::size(sKind1) ? &sKind1[index] : nullptr;
    case 2:
        return index < std::size(sKind2) ? &sKind2[index] : nullptr;
    case 3:
        return index < std::size(sKind3) ? &sKind3[index] : nullptr;
    case 4:
        return index < std::size(sKind4) ? &sKind4[index] : nullptr;
    default:
        return nullptr;
    }
}

// The controller is deleted here only when addUnit refuses it. The result of start is not passed
// on: with a refused script the caller still gets a pointer, to a controller that has already
// called kill.
uRealEventCtrl* uRealEventCtrl::create(const EventScript& script) {
    sUnit* units = sUnit::spInstance;
    if (!script.mpWords || !units)
        return nullptr;
    auto* controller = new uRealEventCtrl;
    if (!controller)
        return nullptr;
    if (!units->addUnit(kMoveLine, controller)) {
        delete controller;
        return nullptr;
    }
    controller->start(script.mpWords, script.mWordNum);
    return controller;
}

// Twelve indexes have names; 12 and above give the empty string, although opDemo accepts numbers
// up to 73. Some names occur twice, such as entries 7 and 8, and must stay so because scripts
// refer to them by position.
const char* uRealEventCtrl::getTimelineName(u32 index) {
    static constexpr const char* kNamed[] = {
        "event\\d12x00\\d12x00", "event\\d12x01\\d12x01", "event\\d22x03\\d22x03", "event\\d22x04\\d22x04",
        "event\\d60x01\\d60x01", "event\\d61x00\\d61x00", "event\\c10001\\c10001", "event\\c10000\\c10000",
        "event\\c10000\\c10000", "event\\d22x01\\d22x01", "event\\d61x00\\d61x00", "event\\d22x06\\d22x06",
    };
    return index < std::size(kNamed) ? kNamed[index] : "";
}

void uRealEventCtrl::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    list.addResource(this, "mpScheduler", &mpScheduler);
    list.addResource(this, "mpSchedulerXml", &mpSchedulerXml);
}

// Follows every path from word 0 rather than reading the words in sequence, because spawn records
// and think scripts lie among the instructions and are not opcodes. An instruction that can go two
// ways, such as a call, a thread start or a branch, adds both offsets to pending.
bool uRealEventCtrl::validate(const u32* script, u32 wordNum, u32* badOffset) {
    u32 unused = 0;
    u32& bad = badOffset ? *badOffset : unused;
    if (!script || wordNum == 0) {
        bad = 0;
        return false;
    }
    std::vector<u8> seen(wordNum);
    std::vector<u32> pending{0};
    const auto fail = [&bad](u32 at) {
        bad = at;
        return false;
    };
    // Offset 0 means no think script, which is free to use since word 0 is the event script's own
    // first instruction. The nested script is checked against the words from its start to the end
    // of the event script.
    const auto think = [&](u32 offset) {
        return offset == 0 || (offset < wordNum && validateThink(script + offset, wordNum - offset));
    };
    while (!pending.empty()) {
        const u32 at = pending.back();
        pending.pop_back();
        if (seen[at])
            continue;
        seen[at] = 1;
        const u32 op = script[at];
        // This also proves that the operands read through arg below lie inside the script.
        if (op >= kOpNum || kOpSize[op] > wordNum - at)
            return fail(at);
        const u32* arg = script + at + 1;
        // Tests an offset before pushing it, so pending holds only offsets below wordNum and seen
        // can be indexed without a further test.
        const auto target = [&](u32 offset) {
            if (offset >= wordNum)
                return false;
            pending.push_back(offset);
            return true;
        };
        bool ok = true;
        switch (op) {
        case OpSpawnById:
            ok = arg[0] < kSlotNum && think(arg[3]);
            break;
        case OpSpawnHuman:
        case OpSpawnRide:
        case OpSpawnControlled:
        case OpSpawn:
        case OpSpawnUnit: {
            // sizeOf is divided by 4 to compare in words. Testing arg[1] first keeps the
            // subtraction after it from wrapping.
            const u32 words = cObjSetRecord::sizeOf(spawnFamily(op)) / 4;
            ok = arg[0] < kSlotNum && arg[1] < wordNum && words <= wordNum - arg[1] && think(arg[2]);
            break;
        }
        case OpPlayer:
            ok = arg[0] < kSlotNum && think(arg[2]);
            break;
        case OpJump:
        case OpCall:
            ok = target(arg[0]);
            break;
        case OpThreadStart:
            ok = arg[0] < kThreadNum && target(arg[1]);
            break;
        case OpThreadStop:
        case OpThreadPause:
        case OpThreadResume:
            ok = arg[0] < kThreadNum;
            break;
        case OpThink:
            ok = arg[0] < kSlotNum && think(arg[1]);
            break;
        case OpBranch:
            // Mode 0 counts from the start of the script, mode 1 from the branch itself. The
            // unsigned sum wraps, which lets a branch go back: at 20 with operand 0xFFFFFFFC it
            // gives 16. Other modes are refused here, while opBranch takes any nonzero mode as
            // relative.
            ok = arg[1] == 0 ? target(arg[2]) : arg[1] == 1 && target(at + arg[2]);
            break;
        default:
            break;
        }
        if (!ok)
            return fail(at);
        // A frame wait of 0 or less never resumes.
        if (op == OpEnd || op == OpJump || op == OpReturn || (op == OpWait && s32(arg[0]) <= 0))
            continue;
        // An instruction that goes on needs a successor inside the script. A 2-word instruction at
        // offset 8 of 10 fits, but fails here because 10 is past the end.
        if (at + kOpSize[op] >= wordNum)
            return fail(at);
        pending.push_back(at + kOpSize[op]);
    }
    return true;
}

// mpScript and mWordNum are set only after validation, so no instruction can run on a refused
// script. The words are not copied and must outlive the controller.
bool uRealEventCtrl::start(const u32* script, u32 wordNum) {
    u32 bad = 0;
    if (!validate(script, wordNum, &bad)) {
        debugPrintf("uRealEventCtrl: script refused at word %u\n", bad);
        kill();
        return false;
    }
    mpScript = script;
    mWordNum = wordNum;
    // jump writes through mpContext, so it has to be set first. Only thread 0 is given an address;
    // another thread gets one from OpThreadStart.
    mpContext = &mContext[0];
    *mpContext = {};
    mpContext->mpStart = script;
    mpContext->mState = StateRun;
    // Loads the address and the opcode only; the first instruction runs in the next move.
    jump(script);
    return true;
}

// A waiting thread wakes when its frame count or timer runs out, or when the event demo it waits for
// has ended; a thread that kills its controller ends the frame.
void uRealEventCtrl::move() {
    // Done before any thread runs, so instructions and think scripts started this frame find
    // either a live unit or null in a slot.
    for (u32 i = 0; i < kSlotNum; ++i) {
        if (!isLive(mpThink[i]))
            mpThink[i] = nullptr;
        if (!isLive(mpCtrl[i]))
            mpCtrl[i] = nullptr;
        if (!isLive(mpUnit[i]))
            mpUnit[i] = nullptr;
    }
    const sVelderMain* main = sVelderMain::getInstance();
    for (Context& context : mContext) {
        // Tested for each thread, because OpEnd in one thread kills the controller and the later
        // ones must not run after it.
        if (!isLive(this))
            return;
        mpContext = &context;
        // Skipping the whole body freezes the frame count and the timer, so a paused wait keeps
        // what was left of it.
        if (context.mState & StatePause)
            continue;
        // A wait of 2 set in frame 10 counts to 1 in frame 11 and to 0 in frame 12, and the thread
        // runs again in that same frame. The count is tested first, so a wait that began at 0
        // stays asleep.
        if ((context.mState & StateFrames) && context.mFrame > 0 && --context.mFrame < 1)
            context.mState = StateRun;
        if (context.mState & StateTimed) {
            // Unlike the frame count, a timer that starts at 0 or below wakes the thread at its
            // next turn. With a step delta of 2, a timer of 30 takes 15 frames.
            if (context.mTimer > 0.0f)
                context.mTimer -= sVelderMain::getStepDelta();
            if (context.mTimer <= 0.0f)
                context.mState = StateRun;
        }
        // Without a main system the demo counts as over, so the thread does not hang. If the flag
        // is not set by the thread's next turn, the wait ends there.
        if ((context.mState & StateDemo) && !(main && (main->mSystemFlag & kDemoSystemFlag)))
            context.mState = StateRun;
        if (context.mState & StateRun)
            run();
    }
}

void uRealEventCtrl::run() {
    // The state is read again before each step because an instruction can stop its own thread and
    // still return a next address.
    while (mpContext && mpContext->mpPc && (mpContext->mState & StateRun) && step()) {
    }
}

// Indexed by opcode, so the order must follow EventOp. Five spawn codes share opSpawn, which tells
// them apart by mOp.
const uRealEventCtrl::OpStep uRealEventCtrl::kOpSteps[] = {
    &uRealEventCtrl::opEnd,           // OpEnd
    &uRealEventCtrl::opWait,          // OpWait
    &uRealEventCtrl::opDemo,          // OpDemo
    &uRealEventCtrl::opSpawnById,     // OpSpawnById
    &uRealEventCtrl::opSpawn,         // OpSpawnHuman
    &uRealEventCtrl::opSpawn,         // OpSpawnRide
    &uRealEventCtrl::opSpawn,         // OpSpawnControlled
    &uRealEventCtrl::opSpawn,         // OpSpawn
    &uRealEventCtrl::opSpawn,         // OpSpawnUnit
    &uRealEventCtrl::opPlayer,        // OpPlayer
    &uRealEventCtrl::opFlagControl,   // OpFlagControl
    &uRealEventCtrl::opJump,          // OpJump
    &uRealEventCtrl::opCall,          // OpCall
    &uRealEventCtrl::opReturn,        // OpReturn
    &uRealEventCtrl::opNop,           // OpNop
    &uRealEventCtrl::opThreadStart,   // OpThreadStart
    &uRealEventCtrl::opThreadStop,    // OpThreadStop
    &uRealEventCtrl::opThreadPause,   // OpThreadPause
    &uRealEventCtrl::opThreadResume,  // OpThreadResume
    &uRealEventCtrl::opThink,         // OpThink
    &uRealEventCtrl::opFlagCheck,     // OpFlagCheck
    &uRealEventCtrl::opBranch,        // OpBranch
    &uRealEventCtrl::opPad,           // OpPad
    &uRealEventCtrl::opShake,         // OpShake
    &uRealEventCtrl::opImpact,        // OpImpact
    &uRealEventCtrl::opPlace,         // OpPlace
    &uRealEventCtrl::opResetMode,     // OpResetMode
    &uRealEventCtrl::opQuake,         // OpQuake
    &uRealEventCtrl::opStopBgm,       // OpStopBgm
    &uRealEventCtrl::opKillGroup,     // OpKillGroup
    &uRealEventCtrl::opFollow,        // OpFollow
    &uRealEventCtrl::opWaitDemo,      // OpWaitDemo
    &uRealEventCtrl::opPlayerDying,   // OpPlayerDying
    &uRealEventCtrl::opTimedWait,     // OpTimedWait
};

bool uRealEventCtrl::step() {
    // Catches a missing or extra row at compile time, but not two rows in the wrong order.
    static_assert(std::size(kOpSteps) == kOpNum);
    const u32* pc = mpContext->mpPc;
    const u32 op = pc[0];
    // The remainder keeps the size lookup inside the table for an unknown opcode, which the next
    // line steps over instead of calling: code 35 would advance by the size of code 1, 2 words.
    const Operation operation{op, pc, pc + 1, pc + kOpSize[op % kOpNum]};
    const u32* next = op < kOpNum ? (this->*kOpSteps[op])(operation) : operation.mpNext;
    // Null leaves the program counter alone, so an instruction that yields must already have moved
    // it.
    if (!next)
        return false;
    jump(next);
    return true;
}

// Ends the whole event, whichever thread meets it. A thread that should finish alone uses OpReturn
// with an empty return stack or stops itself.
const u32* uRealEventCtrl::opEnd(const Operation&) {
    mpContext->mIsEnd = 1;
    for (Context& thread : mContext)
        thread.mState = StateStop;
    kill();
    return nullptr;
}

const u32* uRealEventCtrl::opWait(const Operation& o) {
    // Moves past the wait before yielding; otherwise the thread would wake on the same instruction
    // and wait again without end.
    jump(o.mpNext);
    mpContext->mFrame = s32(o.mpArg[0]);
    mpContext->mState = StateFrames;
    return nullptr;
}

const u32* uRealEventCtrl::opDemo(const Operation& o) {
    if (o.mpArg[0] < kTimelineNameNum) {
        EventCommand command;
        command.setClassName("cEventExecPuppetDemo");
        const char* name = getTimelineName(o.mpArg[0]);
        // One byte more than the length, to take the terminator along.
        std::memcpy(command.mParam, name, std::strlen(name) + 1);
        requestEventCommand(command);
    }
    return o.mpNext;
}

// A unit of the running stage's object sets by id into slot `arg[0]`, with its event think.
const u32* uRealEventCtrl::opSpawnById(const Operation& o) {
    const u32* arg = o.mpArg;
    const cMissionBase* mission = cMissionBase::getRunning();
    cObjSetControl* control = mission && mission->mpStage ? mission->mpStage->mpObjSetControl : nullptr;
    uCharacter* unit = nullptr;
    uControl* controller = nullptr;
    // On failure the slot keeps what it held before, and the script goes on.
    if (control && control->spawnById(arg[1], s32(arg[2]), &unit, &controller) && unit) {
        mpUnit[arg[0]] = unit;
        mpCtrl[arg[0]] = controller;
        startThink(arg[0], arg[3], true);
    }
    return o.mpNext;
}

const u32* uRealEventCtrl::opSpawn(const Operation& o) {
    spawnRecord(o.mOp, o.mpArg[0], o.mpArg[1], o.mpArg[2]);
    return o.mpNext;
}

const u32* uRealEventCtrl::opPlayer(const Operation& o) {
    const u32* arg = o.mpArg;
    const cPlayer* player = cPlayer::getSlot(u8(arg[1]));
    // Unlike the spawns, this overwrites the slot even without a player, leaving null in it.
    mpUnit[arg[0]] = player ? player->getChar() : nullptr;
    mpCtrl[arg[0]] = nullptr;
    // The think gets no controller, and false leaves the player's Flag1SkipThink as it is.
    startThink(arg[0], arg[2], false);
    return o.mpNext;
}

const u32* uRealEventCtrl::opFlagControl(const Operation& o) {
    sAreaHit::flagControl(u8(o.mpArg[0]), u8(o.mpArg[1]), u16(o.mpArg[2]));
    return o.mpNext;
}

const u32* uRealEventCtrl::opJump(const Operation& o) { return mpScript + o.mpArg[0]; }

const u32* uRealEventCtrl::opCall(const Operation& o) {
    Context& context = *mpContext;
    // Four return addresses fit, so a fifth nested call ends this thread instead of writing past
    // mpReturn. The other threads go on.
    if (context.mReturnNum >= s8(kReturnNum)) {
        endThread();
        return nullptr;
    }
    context.mpReturn[context.mReturnNum++] = o.mpNext;
    return mpScript + o.mpArg[0];
}

const u32* uRealEventCtrl::opReturn(const Operation&) {
    Context& context = *mpContext;
    // A return without a call is the normal way for one thread to finish.
    if (context.mReturnNum <= 0) {
        endThread();
        return nullptr;
    }
    return context.mpReturn[--context.mReturnNum];
}

const u32* uRealEventCtrl::opNop(const Operation& o) { return o.mpNext; }

const u32* uRealEventCtrl::opThreadStart(const Operation& o) {
    Context& thread = mContext[o.mpArg[0]];
    // The loop in move goes upwards, so a thread with a higher number than the caller runs its
    // first instruction in this frame, and one with a lower number in the next.
    thread.mpPc = mpScript + o.mpArg[1];
    thread.mOp = s32(*thread.mpPc);
    thread.mState = StateRun;
    return o.mpNext;
}

const u32* uRealEventCtrl::opThreadStop(const Operation& o) {
    mContext[o.mpArg[0]].mState = StateStop;
    return o.mpNext;
}

const u32* uRealEventCtrl::opThreadPause(const Operation& o) {
    // Adds the bit beside the waiting state instead of replacing it, so that OpThreadResume can
    // clear it and the wait goes on.
    mContext[o.mpArg[0]].mState |= StatePause;
    return o.mpNext;
}

const u32* uRealEventCtrl::opThreadResume(const Operation& o) {
    mContext[o.mpArg[0]].mState &= u8(~StatePause);
    return o.mpNext;
}

const u32* uRealEventCtrl::opThink(const Operation& o) {
    const u32* arg = o.mpArg;
    // Gives a new script to a think that already exists; it creates none, so an empty slot ignores
    // the instruction.
    if (mpThink[arg[0]] && arg[1])
        mpThink[arg[0]]->setScript(mpScript + arg[1], arg[1] < mWordNum ? mWordNum - arg[1] : 0);
    return o.mpNext;
}

// The thread's condition from a flag bit: mode 0 sets it, 1 ands the bit in, 2 ors it in; a branch
// reads it.
const u32* uRealEventCtrl::opFlagCheck(const Operation& o) {
    const u32* arg = o.mpArg;
    Context& context = *mpContext;
    // Reduced to 0 or 1 so that the bitwise steps and the comparison in opBranch work: condition 1
    // with mode 1 and a clear bit becomes 0, and mode 2 with a set bit makes it 1 again.
    const u8 value = sAreaHit::flagCheck(1, arg[1], arg[2]) ? 1 : 0;
    if (arg[0] == 0)
        context.mCondition = value;
    else if (arg[0] == 1)
        context.mCondition &= value;
    else if (arg[0] == 2)
        context.mCondition |= value;
    return o.mpNext;
}

const u32* uRealEventCtrl::opBranch(const Operation& o) {
    const u32* arg = o.mpArg;
    // Operand 0 selects the value to branch on: 1 jumps when the condition holds, 0 when it does
    // not.
    if (mpContext->mCondition != u8(arg[0]))
        return o.mpNext;
    // The signed cast lets the relative form go backwards, matching the sum that validate checked.
    return arg[1] == 0 ? mpScript + arg[2] : o.mpPc + s32(arg[2]);
}

const u32* uRealEventCtrl::opPad(const Operation& o) {
    const u32* arg = o.mpArg;
    // As in the other instructions that use a system, a missing one skips the effect but not the
    // rest of the script.
    if (sVibMgr* vib = sVibMgr::spInstance)
        vib->requestPadLocal(u8(arg[0]), u16(arg[1]), u16(arg[2]), u16(arg[3]), u8(arg[4]));
    return o.mpNext;
}

const u32* uRealEventCtrl::opShake(const Operation& o) {
    const u32* arg = o.mpArg;
    // The fifth operand is in hundredths, since the words hold whole numbers: 50 is passed as 0.5.
    if (sVibMgr* vib = sVibMgr::spInstance)
        vib->requestCamLocal({f32(arg[0]), f32(arg[1]), f32(arg[2])}, s16(arg[3]), f32(arg[4]) / 100.0f,
                             u8(arg[5]));
    return o.mpNext;
}

const u32* uRealEventCtrl::opImpact(const Operation& o) {
    impact(o.mpArg[0]);
    return o.mpNext;
}

// The first player moves to a point (turn in degrees) and the camera follows it; when the start
// cannot be set, the thread waits a frame and goes on without the camera.
const u32* uRealEventCtrl::opPlace(const Operation& o) {
    const u32* arg = o.mpArg;
    // The signed cast comes first so that negative coordinates survive: 0xFFFFFF9C becomes -100,
    // not about 4.29 billion.
    const ZeVector3 position{f32(s32(arg[0])), f32(s32(arg[1])), f32(s32(arg[2]))};
    if (!cPlayer::setStartPos(position, {0.0f, f32(s32(arg[3])) * kDegree, 0.0f}, 0)) {
        // The state stays StateRun, so returning null delays the next instruction by one frame
        // only.
        jump(o.mpNext);
        return nullptr;
    }
    const cPlayer* first = cPlayer::getSlot(0);
    if (uCtrlCamera* camera = first ? first->getCtrlCam() : nullptr)
        camera->followModel(0);
    return o.mpNext;
}

const u32* uRealEventCtrl::opResetMode(const Operation& o) {
    if (cPlayer* first = cPlayer::getSlot(0))
        first->applyLoadoutAndCamera(o.mpArg[0]);
    return o.mpNext;
}

const u32* uRealEventCtrl::opQuake(const Operation& o) {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByName(kQuakeSound, 0, this, this, 0);
    return o.mpNext;
}

const u32* uRealEventCtrl::opStopBgm(const Operation& o) {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->stopBgm(s32(o.mpArg[0]), 0, s32(o.mpArg[1]), 1);
    return o.mpNext;
}

const u32* uRealEventCtrl::opKillGroup(const Operation& o) {
    for (u32 line : kKillLines)
        killGroup(line, s32(o.mpArg[0]));
    return o.mpNext;
}

const u32* uRealEventCtrl::opFollow(const Operation& o) {
    uCtrlCamera* camera = cPlayer::getLocalCtrlCam();
    // No second try is made: the thread gives up its frame and resumes after this instruction.
    if (!camera) {
        jump(o.mpNext);
        return nullptr;
    }
    camera->followModel(0);
    return o.mpNext;
}

const u32* uRealEventCtrl::opWaitDemo(const Operation& o) {
    // The address is moved on first, as in opWait; move then watches the system flag.
    jump(o.mpNext);
    mpContext->mState = StateDemo;
    return nullptr;
}

const u32* uRealEventCtrl::opPlayerDying(const Operation& o) {
    const cPlayer* first = cPlayer::getSlot(0);
    const uCharacter* character = first ? first->getChar() : nullptr;
    // Replaces the condition instead of combining with it, so a flag check that should be joined
    // to this one comes after it. Without a character the result is 0.
    mpContext->mCondition = character && (character->mStatus & uCharacter::StatusAbyss) ? 1 : 0;
    return o.mpNext;
}

const u32* uRealEventCtrl::opTimedWait(const Operation& o) {
    jump(o.mpNext);
    // Read as signed, so a negative operand ends the wait at the next turn instead of becoming a
    // huge time.
    mpContext->mTimer = f32(s32(o.mpArg[0]));
    mpContext->mState = StateTimed;
    return nullptr;
}

// The spawn instructions: the object-set record embedded in the script at word `record` is read for the
// instruction's unit family and spawned; the unit and its controller take slot `slot` and its event think.
void uRealEventCtrl::spawnRecord(u32 op, u32 slot, u32 record, u32 think) {
    const u32 family = spawnFamily(op);
    cObjSetRecord read;
    // The span runs from the record to the end of the script, in bytes. A record that cannot be
    // read leaves the slot untouched.
    if (!read.read(ZeByteSpan(mpScript + record, (mWordNum - record) * 4), family))
        return;
    uCharacter* unit = nullptr;
    uControl* controller = nullptr;
    bool spawned = false;
    switch (op) {
    case OpSpawnHuman:
        spawned = spawnHumanFromSetRecord(read, &unit, &controller);
        break;
    case OpSpawnRide:
        spawned = spawnFromSetRecordWithRide(read, nullptr, &unit, &controller);
        break;
    case OpSpawnControlled:
        spawned = spawnControlledFromSetRecord(read, &unit, &controller);
        break;
    case OpSpawn:
        spawned = spawnFromSetRecord(read, &unit, &controller);
        break;
    default:
        // This call returns no controller, so the slot's controller becomes null below.
        spawned = spawnUnitFromSetRecord(read, &unit);
        break;
    }
    if (!spawned)
        return;
    // The cast is tried for OpSpawnHuman alone; other units get no slot number.
    if (uHuman* human = op == OpSpawnHuman ? zeCast<uHuman>(unit) : nullptr)
        human->mEventSlot = u8(slot);
    // Both slots are filled before startThink, which takes the unit and the controller from them.
    mpUnit[slot] = unit;
    mpCtrl[slot] = controller;
    startThink(slot, think, true);
}

void uRealEventCtrl::startThink(u32 slot, u32 script, bool markUnit) {
    sUnit* units = sUnit::spInstance;
    uCharacter* unit = mpUnit[slot];
    // Offset 0 means that the unit gets no event think; the slot's mpThink is then left unchanged.
    if (script == 0 || !units)
        return;
    auto* think = new cThinkEventScript;
    if (!think)
        return;
    mpThink[slot] = think;
    if (markUnit && unit)
        unit->mUCharFlag1 |= uCharacter::Flag1SkipThink;
    // The links and the script are set before the think joins its line, so it is complete by the
    // time the line can run it.
    think->mpChar = unit;
    think->mpCtrl = mpCtrl[slot];
    think->setScript(mpScript + script, script < mWordNum ? mWordNum - script : 0);
    // The slot is cleared together with the delete, so mpThink does not keep a dangling pointer.
    if (!units->addUnit(kThinkLine, think)) {
        delete think;
        mpThink[slot] = nullptr;
    }
}

void uRealEventCtrl::impact(u32 index) {
    if (index >= kShotNum)
        return;
    const Shot& shot = sShot[index];
    const ZeVector3 start{shot.mStart[0], shot.mStart[1], shot.mStart[2]};
    const ZeVector3 end{shot.mEnd[0], shot.mEnd[1], shot.mEnd[2]};
    // Points from the end back to the start, against the ray.
    const ZeVector3 direction = normalize(start - end);
    // Starts at the end point, which is where the effect and the sound go if no ray is cast.
    ZeVector3 hit = end;
    // Without the physics system the result is -1, whose bits are all set: the test below then
    // picks column 1, and the low byte passed to the effect is 255.
    const s32 result = sHavok::spInstance ? sHavok::spInstance->castRay(&hit, start, end) : -1;
    const EffectRow& row = sEffectRow[shot.mRow % kEffectRowNum];
    const u32 id = row.mId[(result & 0x100) ? 1 : 0];
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind4(id, s32(u8(result)), &hit, &direction, nullptr, 0, 0, 0, kImpactLine);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(kEventImpactSound, s32(row.mSound), this, hit, this, 0);
}

void uRealEventCtrl::killGroup(u32 line, s32 group) {
    sUnit* units = sUnit::spInstance;
    if (!units || line >= sUnit::kLineNum)
        return;
    // getNext is read after kill, so the walk relies on kill leaving the link in place.
    for (cUnit* unit = units->getLine(line).getTop(); unit; unit = unit->getNext()) {
        if (!unit->isEnable())
            continue;
        // A controller is matched through the character it drives and is itself the unit killed.
        // One without a character is passed over by the null test below.
        const uCharacter* character = zeCast<uCharacter>(unit);
        if (const uControl* controller = zeCast<uControl>(unit))
            character = controller->mpChar;
        if (character && character->mAreaGroup == group)
            unit->kill();
    }
}
