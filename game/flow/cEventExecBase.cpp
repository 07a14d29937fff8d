/*
 * Carries out the short event commands that cEventExecute creates from queued records. Each reads
 * its parameters from the record behind mpCommand, which must be set before the first exec, and
 * acts on the running mission, its stage or the local player. mStep makes the work happen once:
 * the first call normally answers true and the second false, on which cEventExecute deletes the
 * command.
 */
#include "cEventExecBase.h"
#include "FlowShared.h"
#include "GameShared.h"

#include "aVelderGame.h"
#include "cMissionBase.h"
#include "cObjSetControl.h"
#include "cPlayer.h"
#include "cStageBase.h"
#include "sAreaManager.h"
#include "sMessage.h"
#include "sVelderMain.h"
#include "uIdPda00.h"

ZE_CLASS_DEFINE(cEventExecBase, ZeObject, Area)
ZE_CLASS_DEFINE(cEventExecChangeStage, cEventExecBase, Area)
ZE_CLASS_DEFINE(cEventExecChangeFilter, cEventExecBase, Area)
ZE_CLASS_DEFINE(cEventExecMessage, cEventExecBase, Area)
ZE_CLASS_DEFINE(cEventExecObjSet, cEventExecBase, Area)

namespace {

constexpr u32 kStartPosSkip = sVelderMain::SystemStartPosSkip;

// Null without a running mission as well as without a stage, so callers test the result.
cStageBase* runningStage() {
    const cMissionBase* mission = cMissionBase::getRunning();
    return mission ? mission->mpStage : nullptr;
}

ZeVector3 readVector(const EventCommand& command, u32 offset) {
    return {command.read<f32>(offset), command.read<f32>(offset + 4), command.read<f32>(offset + 8)};
}

}  // namespace

void EventCommand::setClassName(const char* name) {
    // The whole field is cleared and at most 255 characters are copied, so the last byte stays
    // zero and hasClassName finds a terminator even for a name that was cut.
    std::memset(mClassName, 0, kNameSize);
    std::strncpy(mClassName, name, kNameSize - 1);
}

// Once: mode 1 is a full stage change by the mission (the stage loads with a fade); otherwise only the
// script changes to the new sub-stage's and the player keeps its place.
bool cEventExecChangeStage::exec() {
    if (mStep != 0)
        return false;
    mStep = 1;
    const EventCommand& command = *mpCommand;
    const u16 stage = command.read<u16>(ParamStage);
    sVelderMain* main = sVelderMain::getInstance();
    if (command.read<u8>(ParamMode) == 1) {
        if (main)
            main->clearSystemFlag(kStartPosSkip);
        const ZeVector3 rot = readVector(command, ParamRot);
        if (cMissionBase* mission = cMissionBase::getRunning())
            mission->requestStageChange(stage, readVector(command, ParamPos),
                                        {rot.x * kDegree, rot.y * kDegree, rot.z * kDegree});
        return true;
    }
    // Both branches write this flag, so a value left by an earlier stage change doesn't decide
    // this one.
    if (main)
        main->setSystemFlag(kStartPosSkip);
    // Only bits 8 to 19 take the stage: 0x223 goes in as 0x22300, and the bits around it keep
    // their values.
    aVelderGame::mMissionStageNo = (aVelderGame::mMissionStageNo & ~0xFFF00u) | u32(stage & 0xFFF) << 8;
    if (cStageBase* running = runningStage())
        running->changeScr(stage);
    return true;
}

bool cEventExecChangeFilter::exec() {
    if (mStep != 0)
        return false;
    mStep = 1;
    if (cStageBase* stage = runningStage())
        stage->setFilter(s32(mpCommand->read<u32>(ParamFrom)), s32(mpCommand->read<u32>(ParamTo)));
    return true;
}

bool cEventExecMessage::exec() {
    if (mStep != 0)
        return false;
    mStep = 1;
    const u16 number = mpCommand->read<u16>(ParamNumber);
    sMessage* messages = sMessage::spInstance;
    const u8 window = messages ? messages->getMessageAttribute(number, kSet) : 255;
    // This and the mode test below drop the message with false, so the command is freed within the
    // same pass.
    if (flow::chapterNo() != 0 && number == 7)
        return false;
    const sAreaManager* areas = sAreaManager::getInstance();
    if (areas && (areas->mGameMode == cGameAreas::GameModeTrialBattle ||
                  areas->mGameMode == cGameAreas::GameModeScoreAttack))
        return false;
    const cPlayer* local = cPlayer::getLocal();
    uIdPda00* pda = local ? local->mpPda : nullptr;
    if (!pda)
        return true;
    // The window byte is the sender's face type; 255 (none) reads as -1.
    const s8 face = s8(window);
    // In chapter 0 the log isn't consulted, so the same message can be queued again there.
    if (flow::chapterNo() != 0 && pda->hasMessage(s16(number), kListNo, face))
        return true;
    if (messages)
        messages->queueMessage(number, kSet, u8(mpCommand->read<s32>(ParamArgument)));
    pda->addMessage(s16(number), kListNo, face);
    return true;
}

bool cEventExecObjSet::exec() {
    if (mStep != 0)
        return false;
    mStep = 1;
    const cStageBase* stage = runningStage();
    // Without a stage or its control the request is dropped, and the command still ends in the
    // usual way.
    if (stage && stage->mpObjSetControl)
        stage->mpObjSetControl->requestAdditionalSet(mpCommand->read<u32>(ParamSet), 1);
    return true;
}
