#pragma once
// Event commands: the fixed-size record a sender fills with a command class name and its parameters, the
// command base and the simple commands that act once.
#include "ZeObject.h"

#include <cstring>

/// The record senders build and the executor copies whole.
struct EventCommand {
    static constexpr u32 kNameSize = 256;
    static constexpr u32 kParamSize = 256;

    s32 mTag = 0;
    char mClassName[kNameSize] = {};
    u8 mParam[kParamSize] = {};

    /// The class name and a terminator within the name field.
    void setClassName(const char* name);
    bool hasClassName() const { return std::memchr(mClassName, 0, kNameSize) != nullptr; }
    /// The value at `offset` of the parameter area; zero past its end.
    template <class T>
    T read(u32 offset) const {
        T value{};
        if (offset <= kParamSize && sizeof(T) <= kParamSize - offset)
            std::memcpy(&value, mParam + offset, sizeof(T));
        return value;
    }
    template <class T>
    void write(u32 offset, const T& value) {
        if (offset <= kParamSize && sizeof(T) <= kParamSize - offset)
            std::memcpy(mParam + offset, &value, sizeof(T));
    }
};
static_assert(sizeof(EventCommand) == 516);

class cEventExecBase : public ZeObject {
    ZE_CLASS(cEventExecBase, ZeObject)
public:
    cEventExecBase() = default;
    ~cEventExecBase() override = default;

    /// One step; true while the command runs, false once it is finished.
    virtual bool exec() = 0;

    const EventCommand* mpCommand = nullptr;  // the executor's copy
};

/// Changes the stage through the mission (mode 1) or switches the stage script in place.
class cEventExecChangeStage : public cEventExecBase {
    ZE_CLASS(cEventExecChangeStage, cEventExecBase)
public:
    enum Param : u32 { ParamStage = 0, ParamPos = 4, ParamRot = 16, ParamMode = 28 };
    bool exec() override;
    u8 mStep = 0;
};

/// Stores the two filter values into the running stage's filter pair.
class cEventExecChangeFilter : public cEventExecBase {
    ZE_CLASS(cEventExecChangeFilter, cEventExecBase)
public:
    enum Param : u32 { ParamFrom = 0, ParamTo = 4 };
    bool exec() override;
    u8 mStep = 0;
};

/// Shows a message of set 2 in the local player's window and logs it on the PDA, unless it is logged already.
class cEventExecMessage : public cEventExecBase {
    ZE_CLASS(cEventExecMessage, cEventExecBase)
public:
    enum Param : u32 { ParamNumber = 0, ParamByte = 2, ParamArgument = 4 };
    static constexpr u32 kSet = 2;
    static constexpr u8 kListNo = 2;  // the PDA log's list of event messages
    bool exec() override;
    u8 mStep = 0;
};

/// Requests an additional object set of the running stage.
class cEventExecObjSet : public cEventExecBase {
    ZE_CLASS(cEventExecObjSet, cEventExecBase)
public:
    enum Param : u32 { ParamSet = 0 };
    bool exec() override;
    u8 mStep = 0;
};
