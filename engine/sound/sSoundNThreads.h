#pragma once
// The sound system's two workers: the mixing thread and the stream decoding thread.
#include "ZeThread.h"
#include "sSoundN.h"

/// Renders mix frames as the output buffer has room: one mix step, then 1 ms of sleep.
class sSoundN::MixThread : public ZeThread {
public:
    explicit MixThread(sSoundN& owner) : ZeThread(kDefaultStackSize, "ZeThread"), mOwner(owner) {}
    ~MixThread() override { stop(); }
    void run(u32 argument) override;

private:
    sSoundN& mOwner;
};

/// Decodes the stream voices ahead of the mixer every 50 ms.
class sSoundN::StreamThread : public ZeThread {
public:
    explicit StreamThread(sSoundN& owner) : ZeThread(kDefaultStackSize, "ZeThread"), mOwner(owner) {}
    ~StreamThread() override { stop(); }
    void run(u32 argument) override;

private:
    sSoundN& mOwner;
};
