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
#include <vector>

ZE_CLASS_DEFINE(uRealEventCtrl, cUnit, Unit)

namespace {

/// Instruction sizes in words, the opcode included.
constexpr u8 kOpSize[uRealEventCtrl::kOpNum] = {1, 2, 2, 5, 4, 4, 4, 4, 4, 4, 4, 2, 2, 1, 2, 3, 2,
                                                2, 2, 3, 4, 4, 6, 7, 2, 5, 2, 1, 2, 2, 1, 1, 1, 2};
/// Operation sizes of the event think's scripts.
constexpr u32 kThinkOpNum = 16;
constexpr u8 kThinkOpSize[kThinkOpNum] = {1, 2, 1, 1, 4, 4, 5, 1, 4, 2, 3, 2, 2, 2, 1, 2};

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
    std::vector<u8> seen(wordNum);
    std::vector<u32> pending{0};
    while (!pending.empty()) {
        const u32 at = pending.back();
        pending.pop_back();
        if (at >= wordNum)
            return false;
        if (seen[at])
            continue;
        seen[at] = 1;
        const u32 op = script[at];
        if (op >= kThinkOpNum || kThinkOpSize[op] > wordNum - at)
            return false;
        if (op == 12 || op == 13)
            pending.push_back(script[at + 1]);
        if (op != 0 && op != 12 && op != 14)
            pending.push_back(at + kThinkOpSize[op]);
    }
    return true;
}

}  // namespace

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
    ZeProperty scheduler;
    scheduler.initCustom(this, "mpScheduler", "resource", &mpScheduler, 0, 0);
    list.add(scheduler);
    ZeProperty xml;
    xml.initCustom(this, "mpSchedulerXml", "resource", &mpSchedulerXml, 0, 0);
    list.add(xml);
}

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
        if (op >= kOpNum || kOpSize[op] > wordNum - at)
            return fail(at);
        const u32* arg = script + at + 1;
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
        if (at + kOpSize[op] >= wordNum)
            return fail(at);
        pending.push_back(at + kOpSize[op]);
    }
    return true;
}

bool uRealEventCtrl::start(const u32* script, u32 wordNum) {
    u32 bad = 0;
    if (!validate(script, wordNum, &bad)) {
        debugPrintf("uRealEventCtrl: script refused at word %u\n", bad);
        kill();
        return false;
    }
    mpScript = script;
    mWordNum = wordNum;
    mpContext = &mContext[0];
    *mpContext = {};
    mpContext->mpStart = script;
    mpContext->mState = StateRun;
    jump(script);
    return true;
}

void uRealEventCtrl::move() {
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
        if (!isLive(this))
            return;
        mpContext = &context;
        if (context.mState & StatePause)
            continue;
        if ((context.mState & StateFrames) && context.mFrame > 0 && --context.mFrame < 1)
            context.mState = StateRun;
        if (context.mState & StateTimed) {
            if (context.mTimer > 0.0f)
                context.mTimer -= sVelderMain::getStepDelta();
            if (context.mTimer <= 0.0f)
                context.mState = StateRun;
        }
        if ((context.mState & StateDemo) && !(main && (main->mSystemFlag & kDemoSystemFlag)))
            context.mState = StateRun;
        if (context.mState & StateRun)
            run();
    }
}

void uRealEventCtrl::run() {
    while (mpContext && mpContext->mpPc && (mpContext->mState & StateRun) && step()) {
    }
}

bool uRealEventCtrl::step() {
    Context& context = *mpContext;
    const u32* pc = context.mpPc;
    const u32 op = pc[0];
    const u32* arg = pc + 1;
    const u32* next = pc + kOpSize[op % kOpNum];
    switch (op) {
    case OpEnd:
        context.mIsEnd = 1;
        for (Context& thread : mContext)
            thread.mState = StateStop;
        kill();
        return false;
    case OpWait:
        jump(next);
        context.mFrame = s32(arg[0]);
        context.mState = StateFrames;
        return false;
    case OpDemo:
        if (arg[0] < kTimelineNameNum) {
            EventCommand command;
            command.setClassName("cEventExecPuppetDemo");
            const char* name = getTimelineName(arg[0]);
            std::memcpy(command.mParam, name, std::strlen(name) + 1);
            requestEventCommand(command);
        }
        break;
    case OpSpawnById: {
        const cMissionBase* mission = cMissionBase::getRunning();
        cObjSetControl* control = mission && mission->mpStage ? mission->mpStage->mpObjSetControl : nullptr;
        uCharacter* unit = nullptr;
        uControl* controller = nullptr;
        if (control && control->spawnById(arg[1], s32(arg[2]), &unit, &controller) && unit) {
            mpUnit[arg[0]] = unit;
            mpCtrl[arg[0]] = controller;
            startThink(arg[0], arg[3], true);
        }
        break;
    }
    case OpSpawnHuman:
    case OpSpawnRide:
    case OpSpawnControlled:
    case OpSpawn:
    case OpSpawnUnit:
        spawnRecord(op, arg[0], arg[1], arg[2]);
        break;
    case OpPlayer: {
        const cPlayer* player = cPlayer::getSlot(u8(arg[1]));
        mpUnit[arg[0]] = player ? player->getChar() : nullptr;
        mpCtrl[arg[0]] = nullptr;
        startThink(arg[0], arg[2], false);
        break;
    }
    case OpFlagControl:
        sAreaHit::flagControl(u8(arg[0]), u8(arg[1]), u16(arg[2]));
        break;
    case OpJump:
        jump(mpScript + arg[0]);
        return true;
    case OpCall:
        if (context.mReturnNum >= s8(kReturnNum)) {
            endThread();
            return false;
        }
        context.mpReturn[context.mReturnNum++] = next;
        jump(mpScript + arg[0]);
        return true;
    case OpReturn:
        if (context.mReturnNum <= 0) {
            endThread();
            return false;
        }
        jump(context.mpReturn[--context.mReturnNum]);
        return true;
    case OpThreadStart: {
        Context& thread = mContext[arg[0]];
        thread.mpPc = mpScript + arg[1];
        thread.mOp = s32(*thread.mpPc);
        thread.mState = StateRun;
        break;
    }
    case OpThreadStop:
        mContext[arg[0]].mState = StateStop;
        break;
    case OpThreadPause:
        mContext[arg[0]].mState |= StatePause;
        break;
    case OpThreadResume:
        mContext[arg[0]].mState &= u8(~StatePause);
        break;
    case OpThink:
        if (mpThink[arg[0]] && arg[1])
            mpThink[arg[0]]->setScript(mpScript + arg[1], arg[1] < mWordNum ? mWordNum - arg[1] : 0);
        break;
    case OpFlagCheck: {
        const u8 value = sAreaHit::flagCheck(1, arg[1], arg[2]) ? 1 : 0;
        if (arg[0] == 0)
            context.mCondition = value;
        else if (arg[0] == 1)
            context.mCondition &= value;
        else if (arg[0] == 2)
            context.mCondition |= value;
        break;
    }
    case OpBranch:
        if (context.mCondition == u8(arg[0])) {
            jump(arg[1] == 0 ? mpScript + arg[2] : pc + s32(arg[2]));
            return true;
        }
        break;
    case OpPad:
        if (sVibMgr* vib = sVibMgr::spInstance)
            vib->requestPadLocal(u8(arg[0]), u16(arg[1]), u16(arg[2]), u16(arg[3]), u8(arg[4]));
        break;
    case OpShake:
        if (sVibMgr* vib = sVibMgr::spInstance)
            vib->requestCamLocal({f32(arg[0]), f32(arg[1]), f32(arg[2])}, s16(arg[3]), f32(arg[4]) / 100.0f,
                                 u8(arg[5]));
        break;
    case OpImpact:
        impact(arg[0]);
        break;
    case OpPlace: {
        jump(next);
        const ZeVector3 position{f32(s32(arg[0])), f32(s32(arg[1])), f32(s32(arg[2]))};
        if (!cPlayer::setStartPos(position, {0.0f, f32(s32(arg[3])) * kDegree, 0.0f}, 0))
            return false;
        const cPlayer* first = cPlayer::getSlot(0);
        if (uCtrlCamera* camera = first ? first->getCtrlCam() : nullptr)
            camera->followModel(0);
        return true;
    }
    case OpResetMode:
        if (cPlayer* first = cPlayer::getSlot(0))
            first->applyLoadoutAndCamera(arg[0]);
        break;
    case OpQuake:
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeByName(kQuakeSound, 0, this, this, 0);
        break;
    case OpStopBgm:
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->stopBgm(s32(arg[0]), 0, s32(arg[1]), 1);
        break;
    case OpKillGroup:
        for (u32 line : kKillLines)
            killGroup(line, s32(arg[0]));
        break;
    case OpFollow: {
        jump(next);
        const cPlayer* local = cPlayer::getLocal();
        uCtrlCamera* camera = local ? local->getCtrlCam() : nullptr;
        if (!camera)
            return false;
        camera->followModel(0);
        return true;
    }
    case OpWaitDemo:
        jump(next);
        context.mState = StateDemo;
        return false;
    case OpPlayerDying: {
        const cPlayer* first = cPlayer::getSlot(0);
        const uCharacter* character = first ? first->getChar() : nullptr;
        context.mCondition = character && (character->mStatus & 0x2) ? 1 : 0;
        break;
    }
    case OpTimedWait:
        jump(next);
        context.mTimer = f32(s32(arg[0]));
        context.mState = StateTimed;
        return false;
    default:
        break;
    }
    jump(next);
    return true;
}

void uRealEventCtrl::spawnRecord(u32 op, u32 slot, u32 record, u32 think) {
    const u32 family = spawnFamily(op);
    cObjSetRecord read;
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
        spawned = spawnUnitFromSetRecord(read, &unit);
        break;
    }
    if (!spawned)
        return;
    if (uHuman* human = op == OpSpawnHuman ? zeCast<uHuman>(unit) : nullptr)
        human->mEventSlot = u8(slot);
    mpUnit[slot] = unit;
    mpCtrl[slot] = controller;
    startThink(slot, think, true);
}

void uRealEventCtrl::startThink(u32 slot, u32 script, bool markUnit) {
    sUnit* units = sUnit::spInstance;
    uCharacter* unit = mpUnit[slot];
    if (script == 0 || !units)
        return;
    auto* think = new cThinkEventScript;
    if (!think)
        return;
    mpThink[slot] = think;
    if (markUnit && unit)
        unit->mUCharFlag1 |= uCharacter::Flag1SkipThink;
    think->mpChar = unit;
    think->mpCtrl = mpCtrl[slot];
    think->setScript(mpScript + script, script < mWordNum ? mWordNum - script : 0);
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
    const ZeVector3 direction = normalize(start - end);
    ZeVector3 hit = end;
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
    for (cUnit* unit = units->getLine(line).getTop(); unit; unit = unit->getNext()) {
        if (!unit->isEnable())
            continue;
        const uCharacter* character = zeCast<uCharacter>(unit);
        if (const uControl* controller = zeCast<uControl>(unit))
            character = controller->mpChar;
        if (character && character->mAreaGroup == group)
            unit->kill();
    }
}
