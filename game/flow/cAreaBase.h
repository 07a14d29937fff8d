#pragma once
// One top-level scene run by the area switcher through four phases: init, load, main and exit.
#include "ZeCriticalSection.h"
#include "ZeObject.h"

class cAreaBase : public ZeObject {
    ZE_CLASS(cAreaBase, ZeObject)
public:
    /// Phases in `mState`.
    enum Phase : u32 { PhaseInit, PhaseLoad, PhaseMain, PhaseExit, PhaseFinished };

    cAreaBase() = default;
    ~cAreaBase() override = default;

    void registerProperties(ZePropertyList& list) override;
    /// Runs the current phase and advances to the next when it answers true; once finished, asks the
    /// switcher every frame to release the area.
    virtual void move();
    virtual bool initPhase() { return true; }
    virtual bool loadPhase() { return true; }
    /// Ends when a jump was requested.
    virtual bool mainPhase() { return mJumpFlg; }
    virtual bool exitPhase() { return true; }

    u32 mState = PhaseInit;
    u32 mRno = 0;  // byte 0 the area's step, byte 1 its sub-step
    bool mJumpFlg = false;
    ZeCriticalSection mCriticalSection;
};
