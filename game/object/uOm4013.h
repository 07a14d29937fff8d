#pragma once
// The shell fragments the shell-launching creature bursts into; until the fragments fly, a set request is
// only recorded.
#include "cResMan.h"
#include "uOmBases.h"

class uCharacter;

class uOm4013 : public uOm40XX {
    ZE_CLASS(uOm4013, uOm40XX)
public:
    static constexpr u32 kClassId = 0x06401300;
    static constexpr u32 kSetTypeNum = 7;
    static constexpr u32 kSetLogMax = 16;
    /// One recorded `spawnSet` call.
    struct SetCall {
        const uCharacter* mpCreature;
        u32 mType;
    };

    uOm4013();
    ~uOm4013() override;

    static bool requestResources();
    static void releaseResources();

    /// The fragments of set `type` (0-6) around `creature`; false for a null creature or another type.
    static bool spawnSet(uCharacter* creature, u32 type);

    /// The calls recorded since the last `clearSetLog` (at most kSetLogMax are kept).
    static u32 getSetLogNum() { return sSetLogNum < kSetLogMax ? sSetLogNum : kSetLogMax; }
    static const SetCall& getSetCall(u32 index) { return sSetLog[index]; }
    static void clearSetLog() { sSetLogNum = 0; }

    static cResMan sResMan;

private:
    static SetCall sSetLog[kSetLogMax];
    static u32 sSetLogNum;
};
