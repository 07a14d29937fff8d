#pragma once
// The mission's event executor: up to 32 pending command records, each made into its command object by
// class name and run once a frame until it finishes.
#include "ZeObject.h"
#include "cEventExecBase.h"

class cEventExecute : public ZeObject {
    ZE_CLASS(cEventExecute, ZeObject)
public:
    static constexpr u32 kWorkNum = 32;
    static constexpr s32 kSerialMax = 100000;

    /// One slot: free (serial -1, no command), pending (a serial, no command) or running (both).
    struct Work {
        virtual ~Work() = default;
        s32 mSerial = -1;
        cEventExecBase* mpCommand = nullptr;  // owned
        EventCommand mCommand;
    };

    cEventExecute() = default;
    /// Deletes every command and frees its slot.
    ~cEventExecute() override;
    cEventExecute(const cEventExecute&) = delete;
    cEventExecute& operator=(const cEventExecute&) = delete;

    /// Copies `command` into the lowest free slot; null when all are used or its class name has no
    /// terminator.
    Work* add(const EventCommand& command);
    /// Makes the command of every pending slot; false when a class name was not found (those slots stay
    /// pending). A class that is no command, or whose creation fails, frees its slot.
    bool createCommands();
    /// Makes the pending commands, then runs every command once; finished ones are deleted. True.
    virtual bool exec();

    const Work& getWork(u32 index) const { return mWork[index % kWorkNum]; }

private:
    static void freeWork(Work& work);

    Work mWork[kWorkNum];
    s32 mSerial = 0;
};

/// Adds `command` to the running mission's executor; null without one.
cEventExecute::Work* requestEventCommand(const EventCommand& command);
/// A message command of `number` with `byte` and the queue `argument`.
cEventExecute::Work* requestEventMessage(s32 tag, u16 number, u8 byte, s32 argument);
