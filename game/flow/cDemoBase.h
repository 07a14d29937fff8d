#pragma once
// A front-end flow object: the title, start-up, campaign, online, settings, records or sign-out flow that
// the front-end area runs. Each class keeps a phase-done flag of its own: a phase raises it once finished,
// and the next move starts the class's next phase.
#include "ZeObject.h"

class cUnit;

class cDemoBase : public ZeObject {
    ZE_CLASS(cDemoBase, ZeObject)
public:
    static constexpr s32 kMusicChannel = 2;
    static constexpr u32 kScreenLine = 26;
    static constexpr u32 kFadeLine = 30;

    cDemoBase() = default;
    ~cDemoBase() override = default;

    /// The flow's step of the frame.
    virtual void move() {}

    u32 phase() const { return mRno & 0xFF; }
    u32 subState() const { return (mRno >> 8) & 0xFF; }

    /// A unit made and put on `line`; null when it cannot be.
    template <class T, class... Args>
    static T* open(u32 line, Args... args);
    /// Kills a unit still created or alive and forgets it.
    template <class T>
    static void close(T*& unit) {
        cUnit* base = unit;
        closeUnit(base);
        unit = nullptr;
    }
    /// Forgets a unit that is no longer created or alive.
    template <class T>
    static void forgetGone(T*& unit) {
        if (isGone(unit))
            unit = nullptr;
    }
    /// True for a unit that exists but is no longer created or alive.
    static bool isGone(const cUnit* unit);
    /// Music `bgm` on the music channel at volume 127, unless the channel plays.
    static void startMusic(s32 bgm);
    /// The alert and the notice closed.
    static void closeAlertAndNotice();

    u32 mRno = 0;  // byte 0 the phase, byte 1 the sub-state, bytes 2 and 3 further sub-states

protected:
    /// With `done` raised: byte 0 of `mRno` becomes `next`, the sub-states are cleared, `done` is lowered.
    void takeDone(u8& done, u32 next);
    void setSubState(u32 sub) { mRno = (mRno & ~0xFF00u) | (sub & 0xFF) << 8; }

private:
    static bool addUnit(u32 line, cUnit* unit);
    static void closeUnit(cUnit* unit);
};

template <class T, class... Args>
T* cDemoBase::open(u32 line, Args... args) {
    auto* unit = new T(args...);
    if (unit && !addUnit(line, unit)) {
        delete unit;
        unit = nullptr;
    }
    return unit;
}
