#pragma once
// The in-game demo command: fades out, plays a timeline with the game held, and gives the play back.
#include "cEventExecBase.h"
#include "cViewportKeep.h"
#include "sCamera.h"

class sVelderMain;
class uFade;
class uScheduler;

class cEventExecPuppetDemo : public cEventExecBase {
    ZE_CLASS(cEventExecPuppetDemo, cEventExecBase)
public:
    static constexpr u32 kViewportNum = sCamera::kViewportNum;
    static constexpr f32 kStartWait = 89.9097f;  // frames the start waits for the music at most
    static constexpr u32 kTimelineLine = 2;
    static constexpr u32 kFadeLine = 30;
    static constexpr u32 kHeldStop = 0xFFFFFFC7;  // every stop bit but 3, 4 and 5

    /// Saves the eight viewports' cameras and fog.
    cEventExecPuppetDemo();
    /// Gives back what an unfinished demo holds: the flags, the stop masks, the vibration, the viewports,
    /// the view word and the sound; kills the timeline and the fade.
    ~cEventExecPuppetDemo() override;

    bool exec() override;
    /// The timeline `name` paused at frame 0 on move line 2; false without it or its unit.
    bool loadTimeline(const char* name);

    uScheduler* mpTimeline = nullptr;
    u8 mStep = 0;
    cViewportKeep mViewports;
    uFade* mpFade = nullptr;
    f32 mWait = 0.0f;
    f32 mElapsed = 0.0f;

private:
    /// The demo's steps, by name; the fade-in's answers false once the play is given back.
    void stepStart(sVelderMain* main);
    void stepWaitIdle(sVelderMain* main);
    void stepFadeOut(sVelderMain* main);
    void stepLoad();
    void stepPlay(sVelderMain* main);
    void stepWaitMusic();
    void stepRun();
    void stepEnd(sVelderMain* main);
    void stepWaitFade();
    bool stepFadeIn(sVelderMain* main);
    void saveViewports();
    void restoreViewports();
    void createFade(u8 type);
    void killFade();
    bool mIsFinished = false;
};
