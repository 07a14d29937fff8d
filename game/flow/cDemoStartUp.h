#pragma once
// The start-up menu flow: the four categories with their items, the questions, the difficulty and the
// online refusals, the alert sequence and the background movies, then the flow of the chosen item.
#include "cDemoBase.h"

class uFade;
class uIdStartUp00;
class uImagePlaneFilter;
class uMovie;

class cDemoStartUp : public cDemoBase {
    ZE_CLASS(cDemoStartUp, cDemoBase)
public:
    enum Phase : u8 { PhaseStart, PhaseMenu, PhaseLeave, PhaseTitle };
    enum Sub : u8 {
        SubOpen,
        SubFadeIn,
        SubCategory,
        SubItem,
        SubOverwrite,
        SubDifficulty,
        SubConfirm,
        SubConfirmAgain,
        SubTrialNote,
        SubScoreNote,
        SubOverlay = 11,
        SubBenchmark,
        SubSwitchA,
        SubSwitchB,
        SubFadeOut,
        SubDone,
    };
    /// Bits of pad 0's newly pressed buttons.
    enum Pad : u32 {
        PadUp = 0x10010,
        PadDown = 0x40040,
        PadSide = 0x50050,
        PadDecide = 0x4000,
        PadCancel = 0x2000,
    };
    static constexpr u8 kCategoryNum = 4;
    static constexpr u8 kItemNum[kCategoryNum] = {5, 3, 4, 5};
    static constexpr u8 kNone = 255;
    static constexpr u32 kListPlayPrivilege = 226;
    static constexpr const char* kMenuSound = "SYSTEM\\SYSTEM_00\\SYSTEM_00";
    static u8 sPhaseDone;

    /// The cursors from the area manager; the first background movie by the random generator, or the
    /// fourth with the benchmark bit.
    cDemoStartUp();
    /// Kills the screen, the movie, its plane and the fade.
    ~cDemoStartUp() override;

    void move() override;

    /// "movie\titlemenu1" to "movie\titlemenu4" for the movie index after `index`.
    static const char* nextMovie(u8 index);
    /// The start of the difficulty cursor from the profile's preference: 1 gives 0, 2 gives 2, else 1.
    static u8 preferredDifficulty(s32 preference);
    /// Starts a menu sound of the set.
    static void playSound(s32 number);

    u8 mMovieState = 0;
    u8 mAlertState = 0;
    u8 mNextPhase = 0;
    u8 mMenuNo = 0;
    u8 mItemNo = kNone;
    u8 mDifficulty = 1;
    u8 mLinkState = 0;
    u8 mEnableMask = 15;
    u8 mMovieIndex = 0;
    u8 mToggle[2] = {};  // the records' online switches
    uIdStartUp00* mpScreen = nullptr;
    uMovie* mpMovie = nullptr;
    uImagePlaneFilter* mpPlane = nullptr;
    uFade* mpFade = nullptr;
    s32 mPendingAlert = 0;

private:
    void moveMenu();
    void moveCategory(u32 pressed);
    void moveItem(u32 pressed);
    void decideItem();
    void moveDifficulty(u32 pressed);
    /// The question whether to overwrite the save data: yes goes on to the difficulty.
    void moveOverwrite(u32 pressed);
    /// The confirmations before a new game (`SubConfirmAgain` leads to `SubConfirm`, whose yes starts it); a
    /// no goes back to the difficulty.
    void moveConfirm(u32 pressed);
    /// The note before Trial Battle (then the difficulty) or Score Attack (then the leave).
    void moveNote(u32 pressed);
    /// The fade-out into the benchmark run.
    void moveBenchmark();
    void moveSwitch(u32 pressed, u8 index);
    bool moveAlert();
    void moveMovie();
    void leave();
    void refuse(s32 alert);
    /// Starts the fade-out of sub-state 15 toward phase `next`.
    void fadeOutTo(u8 next);
    bool hasSaveData() const;
    bool isOnline() const;
    u8 difficultyMask() const;
    void setSub(u32 sub) { setSubState(sub); }
};
