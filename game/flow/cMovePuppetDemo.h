#pragma once
// The 'd' step: an event movie played by its timeline with the viewports handed over to it.
#include "ZeObject.h"
#include "cViewportKeep.h"
#include "sCamera.h"

class uFade;
class uScheduler;

class cMovePuppetDemo : public ZeObject {
    ZE_CLASS(cMovePuppetDemo, ZeObject)
public:
    static constexpr u32 kViewportNum = sCamera::kViewportNum;
    static constexpr f32 kStartWait = 89.9097f;  // frames the start waits for the movie's music at most
    static constexpr u32 kTimelineLine = 2;
    static constexpr u32 kFadeLine = 30;

    /// Takes the step's word, loads the timeline "event\<step>\<step>" paused, saves the viewports and gives
    /// them the movie's fog, and holds the play.
    cMovePuppetDemo();
    /// Kills the timeline and the fade, gives the viewports back and lets the play go.
    ~cMovePuppetDemo() override;

    void registerProperties(ZePropertyList& list) override;
    /// 0 while the movie runs, 1 once it ended or was skipped and faded out. Without a timeline there is
    /// nothing to play: done as soon as it would start.
    s32 move();

    u32 mRno = 0;
    uFade* mpFade = nullptr;             // weak
    uScheduler* mpuScheduler = nullptr;  // weak
    f32 mTimer = 0.0f;                   // frames since the start

private:
    cViewportKeep mViewports;
};
