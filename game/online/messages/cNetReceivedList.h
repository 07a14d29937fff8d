#pragma once
// A system's list of received game messages: appended on the network thread, processed on the main thread;
// each message's control word carries its processing state.
#include "cNetGameMessage.h"

#include <cstring>

template <u32 N>
class cNetReceivedList {
public:
    static constexpr u32 kMax = N;

    /// Appends a copy of the 552-byte `message`; the list starts over first when every message in it is
    /// processed. False when it is full.
    bool append(const u8* message) {
        if (mNum > 0 && isAllProcessed())
            mNum = 0;
        if (mNum >= N)
            return false;
        std::memcpy(mMessage[mNum++], message, cNetGameMessage::kSize);
        return true;
    }
    bool isAllProcessed() const {
        for (u32 i = 0; i < mNum; ++i) {
            if (cNetGameMessage::getProcess(mMessage[i]) != cNetGameMessage::ProcessDone)
                return false;
        }
        return true;
    }
    u32 getNum() const { return mNum; }
    u8* get(u32 index) { return mMessage[index % N]; }
    void clear() { mNum = 0; }

private:
    u8 mMessage[N][cNetGameMessage::kSize] = {};
    u32 mNum = 0;
};
