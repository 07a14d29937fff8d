#pragma once
// The mission-select screen of the campaign (game mode 1) and of score attack (3): three rows of a
// scrolling mission list with the difficulties, clear marks, medals and bonus letters, the world map
// scrolled to the selected mission, and the game-mode choice or the easy confirmation before it starts.
#include "uSprLayout.h"

class rTexture;
class uFade;

class uIdMissionSelect00 : public uSprLayout {
    ZE_CLASS(uIdMissionSelect00, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 30;
    static constexpr u32 kMissionNum = 11;
    static constexpr u32 kDifficultyNum = 4;
    static constexpr u32 kRowNum = 3;
    static constexpr u32 kRowItemNum = 31;
    static constexpr u32 kBgNum = 60;
    static constexpr u32 kMapPointNum = 24;
    static constexpr u32 kBonusIconNum = 8;
    static constexpr f32 kFadeFrames = 30.0f;
    static constexpr u32 kFadeLine = 30;
    static constexpr f32 kMapW = 800.0f, kMapH = 960.0f;  // the world map's texels

    enum Status : u8 { StatusSelecting, StatusChosen, StatusCancelled };
    enum Routine : u32 {
        RoutineFadeIn,
        RoutineSelect,
        RoutineDecide,
        RoutineCancel,
        RoutineModeChoice,
        RoutineEasyConfirm
    };

    /// One mission row: its 31 items, copies of the layout's templates.
    struct Row {
        uSprMap mItem[kRowItemNum];
    };
    struct Rect {
        f32 fx = 0, fy = 0, fw = 0, fh = 0;
    };

    /// The mission table from the game info, the default difficulty, the rows and a 30-frame fade-in;
    /// inert without its layout.
    uIdMissionSelect00();
    /// Releases the textures and the copied items' names.
    ~uIdMissionSelect00() override;

    void registerProperties(ZePropertyList& list) override;
    /// Forgets the fade once it is neither created nor alive.
    void move3() override;
    /// Marked to die unless fixed or dying already; unless fixed, the running fade is killed too.
    void kill() override;
    bool setup() override;
    /// The background, the map, the own items and the texts; true, so the layout's items go on top.
    bool canDraw(cTrans* context) override;
    void onFirstFrame() override;
    void update() override;

    virtual void playSound(s32 number);

    u32 getRoutine() const { return getRnoByte(1); }
    /// Bonus word of mission 1-11; null outside.
    static const char* bonusWord(u32 mission);
    /// Row `row`'s item `index`; null outside.
    uSprMap* rowItem(u32 row, u32 index);
    u16 clearWord(u32 mission, u32 difficulty) const;
    /// The line of the selected mission and difficulty under the list, laid out for language `language`.
    void drawInfoLine(cTrans* context, u32 language);
    bool isComplete(u32 mission, u32 difficulty) const;

    u8 mStatus = StatusSelecting;
    s8 mSelect = 1;
    s8 mSelectOld = 1;
    s8 mSelectDisp = 0;  // row 0-2 of the selected mission
    s8 mDifficulty = 1;
    u32 mStageNo = 0;  // first step's mission-stage word of the selected mission's chapter
    f32 mTimer = 0.0f;
    u16 mClearStageMax = 0;
    f32 mChangeTimer = 0.0f;
    s32 mBlinkAlpha = 191;
    s8 mBlinkVal = 8;
    Rect mMapUVRect = {0.0f, 0.0f, 400.0f, 480.0f};  // world-map texels
    uSprMap mDataBG[kBgNum];
    uSprMap mMapPoint[kMapPointNum];
    uFade* mpFade = nullptr;  // not owned; on the fade line
    rTexture* mpTexBG = nullptr;
    rTexture* mpTexMap = nullptr;

    u8 mModeRequest = 0;  // 1: the flow switches to game mode 4
    Rect mMapRect;        // viewport pixels
    Rect mDecideRect;     // layout units, of the last draw
    Rect mBackRect;
    bool mIsOnBack = false;
    bool mIsOnDecide = false;
    bool mIsOnChoice0 = false;
    bool mIsOnChoice1 = false;
    u16 mClearWord[kMissionNum + 1][kDifficultyNum] = {};
    u8 mComplete[kMissionNum + 1][kDifficultyNum] = {};
    Row mRow[kRowNum];

private:
    void setRoutine(u32 routine, u32 step = 0);
    u32 getStep() const { return getRnoByte(2); }
    void setStep(u32 step) { setRnoByte(2, step); }
    void loadTextures();
    void buildMissionTable();
    void chooseDefaultDifficulty();
    void buildRows();
    void applyLanguage();
    void startFade(u8 type);
    void killFade();
    bool isFadeEnd() const;
    u32 stageWord(u32 mission) const;

    void updateSelect();
    void cancelSelect();
    /// The mouse's hover over decide and back, and a decide or cancel by pad or mouse: true when the screen
    /// leaves the selection.
    bool takeDecideOrCancel(u32 trigger, bool leftClick, bool rightClick);
    /// The mission the mouse points at or scrolls to (the selected one when none); `byMouse` set when
    /// the mouse chose it.
    s32 pointedMission(bool& byMouse);
    /// The difficulty of the selected row, by pad or by the mouse over its labels.
    void selectRowDifficulty();
    /// The selection's timers, blink, rows, scroll bar and map.
    void animateSelect();
    s32 selectMission(s32 current, s32 max, s32 min);
    s32 selectDifficulty(s32 current, s32 max, s32 min);
    void decide();
    void updateFadeOut(u8 status);
    void updateModeChoice();
    void updateEasyConfirm();
    /// The hover of the dialog's two options: `first` at (455, 416), `second` ending at x 800.
    void checkChoiceHover(s32 first, s32 second);
    void showConfirmWindow(bool show);
    void updateRows();
    void setBonusLetters(u32 row, u32 mission, u32 difficulty, bool show);
    void updateScrollBar();
    void scrollMap(f32 fraction);
    void placeMapPoints();
    void updateMapCursor();
    s32 topMission() const { return mSelect - mSelectDisp; }
    u32 openDifficulties(u32 mission) const;

    void drawTexts(cTrans* context);
    void drawPrompts(cTrans* context);
    void drawDialog(cTrans* context);
    void drawScore(cTrans* context);
    void drawHighlight(cTrans* context, const Rect& rect) const;
};
