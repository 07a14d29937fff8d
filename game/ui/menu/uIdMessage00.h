#pragma once
// The message window of the local player, with the history of the messages it has shown.
#include "cUnit.h"

class uIdMessage00 : public cUnit {
    ZE_CLASS(uIdMessage00, cUnit)
public:
    static constexpr u32 kHistoryNum = 64;

    /// A shown message: its number, its set and its window byte.
    struct History {
        s32 mNumber = -1;
        u32 mSet = 0;
        u8 mWindow = 0;
    };

    uIdMessage00() = default;
    ~uIdMessage00() override = default;

    bool hasHistory(s32 number, u32 set, u8 window) const;
    /// Puts the message first; the oldest of a full history falls out.
    void pushHistory(s32 number, u32 set, u8 window);
    const History& getHistory(u32 index) const { return mHistory[index % kHistoryNum]; }

private:
    History mHistory[kHistoryNum];
    u32 mHistoryNum = 0;
};
