#pragma once
// The title flow: the title screen until a press, a choice or the attract time, the attract movie, the
// sign-in and the load of the user's save, then the start-up menu; the options and benchmark shortcuts.
#include "cDemoBase.h"

class uFade;
class uIdTitle00;
class uImagePlaneFilter;
class uMovie;

class cDemoTitle : public cDemoBase {
    ZE_CLASS(cDemoTitle, cDemoBase)
public:
    enum Phase : u8 {
        PhaseStart,
        PhaseTitle,
        PhaseAttract,
        PhaseReturn,
        PhaseSignIn,
        PhaseSignedIn,
        PhaseSignInScreen,
        PhaseLoad,
        PhaseOptions,
        PhaseBenchmark,
        PhaseMenu,
        PhaseQuit,
    };
    /// The screen's choice byte: 2 options, 3 benchmark, 4 quit; a press is 1.
    enum Choice : u8 { ChoiceNone, ChoiceStart, ChoiceOptions, ChoiceBenchmark, ChoiceQuit };
    static constexpr f32 kAttractFrames = 2637.0f;
    static constexpr s32 kTitleMusic = 33;
    static constexpr s32 kMusicFade = 89;
    static constexpr u32 kStartWait = 5;
    static constexpr u32 kBenchmarkWord = 0x3AE92100;
    static constexpr u32 kLoadKind = 4;
    static constexpr const char* kAttractMovie = "movie\\demoloop";
    static u8 sPhaseDone;

    cDemoTitle() = default;
    /// Kills the screen, the movie, its plane and the fade.
    ~cDemoTitle() override;

    void move() override;

    /// The press the title reads itself: the skip inputs without Escape.
    static bool isStartPressed();
    /// The user's LIVE name, or "----", into the info manager.
    static void copyUserName();

    u8 mNextPhase = 0;
    f32 mFrame = 0.0f;
    uMovie* mpMovie = nullptr;
    uImagePlaneFilter* mpPlane = nullptr;
    uIdTitle00* mpTitle = nullptr;
    uFade* mpFade = nullptr;
    bool mIsSkipped = false;

private:
    void moveTitle();
    void moveAttract();
    void moveSignIn();
    /// Phases 8-10: the fade-out, then `leave`.
    template <class F>
    void fadeOut(F leave);
    void finish(u8 next);
    void setWait(u32 frames) { mRno = (mRno & 0xFFFFu) | frames << 16; }
    u32 getWait() const { return mRno >> 16; }
};
