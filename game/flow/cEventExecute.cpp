/*
 * Queues event commands in a fixed set of slots and runs them on each exec. add only copies the
 * record into a free slot; the next exec creates the command object from the class name in it,
 * calls it in the same pass and frees the slot when it answers false. A serial of -1 marks a free
 * slot.
 */
#include "cEventExecute.h"

#include "cMissionBase.h"

ZE_CLASS_DEFINE(cEventExecute, ZeObject, Area)

cEventExecute::~cEventExecute() {
    for (Work& work : mWork) {
        if (work.mSerial != -1)
            freeWork(work);
    }
}

void cEventExecute::freeWork(Work& work) {
    delete work.mpCommand;
    work.mpCommand = nullptr;
    work.mSerial = -1;
}

cEventExecute::Work* cEventExecute::add(const EventCommand& command) {
    if (!command.hasClassName())
        return nullptr;
    for (Work& work : mWork) {
        if (work.mSerial != -1)
            continue;
        work.mCommand = command;
        work.mSerial = mSerial;
        // Wrapping to 0 keeps the count from running over into negative serials, where -1 would
        // make a used slot look free.
        mSerial = mSerial >= kSerialMax ? 0 : mSerial + 1;
        return &work;
    }
    return nullptr;
}

bool cEventExecute::createCommands() {
    bool found = true;
    for (Work& work : mWork) {
        if (work.mSerial == -1 || work.mpCommand)
            continue;
        const ZeClassInfo* record = ZeClassInfo::findByName(work.mCommand.mClassName);
        if (!record) {
            found = false;
            continue;
        }
        ZeObject* object = record->create();
        work.mpCommand =
            static_cast<cEventExecBase*>(ZeClassInfo::dynamicCast(object, &cEventExecBase::sClassRecord));
        // A class outside cEventExecBase casts to null: its object is deleted here and the slot is
        // freed.
        if (!work.mpCommand) {
            delete object;
            freeWork(work);
            continue;
        }
        // Points into the slot itself, which keeps the record until freeWork has deleted the
        // command.
        work.mpCommand->mpCommand = &work.mCommand;
    }
    return found;
}

bool cEventExecute::exec() {
    createCommands();
    for (Work& work : mWork) {
        if (work.mpCommand && !work.mpCommand->exec())
            freeWork(work);
    }
    return true;
}

cEventExecute::Work* requestEventCommand(const EventCommand& command) {
    cMissionBase* mission = cMissionBase::getRunning();
    return mission && mission->mpEventExecute ? mission->mpEventExecute->add(command) : nullptr;
}

cEventExecute::Work* requestEventMessage(s32 tag, u16 number, u8 byte, s32 argument) {
    static EventCommand sCommand;
    // The record is static, so the values of the last call are cleared first; messages already
    // queued don't change, since add copies the record.
    sCommand = {};
    sCommand.mTag = tag;
    sCommand.setClassName("cEventExecMessage");
    sCommand.write(cEventExecMessage::ParamNumber, number);
    sCommand.write(cEventExecMessage::ParamByte, byte);
    sCommand.write(cEventExecMessage::ParamArgument, argument);
    return requestEventCommand(sCommand);
}
