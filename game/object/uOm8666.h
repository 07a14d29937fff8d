#pragma once
// A glass prop that plays the timeline its placement names in a scheduler unit of its own; destroyed, it
// hides its glass, stops the timeline and stays.
#include "uOmBases.h"

class cResMan;
class uScheduler;

class uOm8666 : public uOm86XX {
    ZE_CLASS(uOm8666, uOm86XX)
public:
    static constexpr u32 kTimelineLine = 2;

    uOm8666();
    ~uOm8666() override;

    /// Also kills the timeline's unit, unless the object is fixed.
    void kill() override;
    bool bindResources() override;
    /// The start, with the timeline "tool\missione0\om8666_NN" of user word 0.
    void initRoutine() override;
    /// Forgets a timeline unit that is no longer alive.
    void update() override;
    void modeHandler4() override;
    static bool requestResources();

    uScheduler* mpScheduler = nullptr;  // fixed while held: it ends only through `stopTimeline`
    static cResMan sResMan;

private:
    /// Kills the timeline's unit and forgets it.
    void stopTimeline();
};
