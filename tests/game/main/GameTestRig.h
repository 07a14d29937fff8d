#pragma once
// Keeps the test framework's own records out of the game's heaps. While a main object lives, the default
// slot names one of its heaps, and a heap goes with its object; a failure record made then, or the
// framework's per-thread state made on a first use then, would be read after that. Every game test
// program includes this through the main object's test header: it installs a listener that makes that
// state before each test and reports each failure with global allocations from the system. It also keeps
// the main object's network layer on loopback and its pad system off the system's controllers.
#include "ZeAllocator.h"
#include "ZeInputDevice.h"
#include "sVelderMain.h"
#include "vdNetModule.h"

#include <gtest/gtest.h>

#include <memory>

namespace gametestrig {

/// Global allocations of its scope come from the system rather than from the heap the default slot names.
class OutsideHeaps {
public:
    OutsideHeaps() : mpSlot(zeGetSlot(ZeHeapSlot::Default)) { zeSetSlot(ZeHeapSlot::Default, nullptr); }
    ~OutsideHeaps() { zeSetSlot(ZeHeapSlot::Default, mpSlot); }
    OutsideHeaps(const OutsideHeaps&) = delete;
    OutsideHeaps& operator=(const OutsideHeaps&) = delete;

private:
    ZeAllocator* mpSlot;
};

/// The test thread's reporter while it is installed: hands each result on to the one it replaced.
class Reporter final : public testing::internal::HasNewFatalFailureHelper {
public:
    void ReportTestPartResult(const testing::TestPartResult& result) override {
        OutsideHeaps outside;
        HasNewFatalFailureHelper::ReportTestPartResult(result);
    }
};

class Rig final : public testing::EmptyTestEventListener {
public:
    /// Trace scopes open at once that fit the trace stack made here (no test nests more).
    static constexpr int kTraceDepth = 8;

    void OnTestStart(const testing::TestInfo&) override {
        OutsideHeaps outside;
        openTraces(kTraceDepth);
        mpReporter = std::make_unique<Reporter>();
    }
    void OnTestEnd(const testing::TestInfo&) override {
        OutsideHeaps outside;
        mpReporter.reset();
    }

private:
    /// Grows the trace stack to `depth` entries; it keeps that room once they are closed.
    static void openTraces(int depth) {
        if (depth == 0)
            return;
        SCOPED_TRACE("");
        openTraces(depth - 1);
    }

    std::unique_ptr<Reporter> mpReporter;
};

inline const bool gInstalled = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new Rig);
    // The main object's network layer talks on loopback only, on a port of its own, with its link up.
    FwLiveNetConfig& net = vdNet::programModule().mLive.config();
    net.mBindAddress = 0x7F000001;
    net.mIsSystemLinkPortBound = false;
    net.mPort = 0;
    net.mLink = 1;
    // No test plays on a controller of the system's, and asking the system for them costs every main
    // object more than the rest of its systems; a test of the pads makes a pad system over a driver of its
    // own.
    sVelderMain::spPadDriver = &zeNoPadDriver();
    return true;
}();

}  // namespace gametestrig
