#pragma once
// The versus message unit. Until the on-screen list exists the posts are recorded here.
#include "cUnit.h"

#include <atomic>

class uNetMessage : public cUnit {
    ZE_CLASS(uNetMessage, cUnit)
public:
    static constexpr u32 kArgMax = 7;
    static constexpr u32 kPostLogMax = 16;

    /// One posted message with its player or value arguments.
    struct Post {
        u32 mNo = 0;
        u32 mArgNum = 0;
        s32 mArg[kArgMax] = {};
    };

    uNetMessage() = default;
    ~uNetMessage() override = default;

    /// Posts message `no` with up to seven arguments (the rest are dropped) to the message list.
    static void postMessage(u32 no, const s32* args, u32 argNum);
    static void postMessage(u32 no, s32 arg0) { postMessage(no, &arg0, 1); }
    static void postMessage(u32 no, s32 arg0, s32 arg1) {
        const s32 args[] = {arg0, arg1};
        postMessage(no, args, 2);
    }

    /// The posts since the last `clearPostLog` (at most kPostLogMax are kept).
    static u32 getPostNum();
    static const Post& getPost(u32 index) { return sPostLog[index]; }
    static void clearPostLog() { sPostNum = 0; }

private:
    static Post sPostLog[kPostLogMax];
    static std::atomic<u32> sPostNum;
};
