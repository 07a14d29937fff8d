#pragma once
// The trial battle's screen between battles: the briefing's grid and sweeping lines, then by kind the
// trial's opening text (1), the last battle's results with the route map and the next battles (2-5), or
// the whole trial's results (6); then the choice of going on, or at the end of saving with the online
// path. The story step reads `mStatus` (4: go on, 6: the online path was taken).
#include "BriefingGrid.h"

class cInfoGame;
class rTexture;
class uFade;

class uIdTrialBattle00 : public uSprLayout {
    ZE_CLASS(uIdTrialBattle00, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 108;
    static constexpr u32 kVLineNum = 80;
    static constexpr u32 kHLineNum = 45;
    static constexpr u32 kBattleNum = 13;
    static constexpr u32 kLineNum = 15;
    static constexpr s32 kMessageBase = 420;
    static constexpr f32 kFadeFrames = 30.0f;
    static constexpr u32 kFadeLine = 30;

    enum Status : u8 {
        StatusPresenting,
        StatusChoosing,
        StatusSaving,
        StatusFading,
        StatusFinished,
        StatusFadingOnline,
        StatusOnline,
    };
    enum Kind : u16 { KindFirst = 1, KindLast = 6 };

    /// Layout 108, both backgrounds, the grid, route and plate items, a 30-frame fade-in and music 1.
    uIdTrialBattle00();
    /// Releases both backgrounds and the copied items' names.
    ~uIdTrialBattle00() override;

    void registerProperties(ZePropertyList& list) override;
    /// Forgets the fade once it is neither created nor alive.
    void move3() override;
    /// The kill request (unless fixed) and the fade's.
    void kill() override;
    bool setup() override;
    /// The backgrounds, the grid, the route map and the revealed texts; true, so the items go on top.
    bool canDraw(cTrans* context) override;
    void onFirstFrame() override;
    void update() override;

    virtual void playSound(s32 number);

    u32 getStep() const { return briefing::step(*this); }
    /// The number of the kind's text lines.
    u32 getLineNum() const;
    /// The message offset from base 420 of text line `line`; -1 past the kind's lines.
    s32 getLine(u32 line) const;
    /// Option 2 (the online path) is offered: not on easy, the link up and signed in online.
    static bool isOnlineOffered();
    /// `mMissionNo`, `mNextMissionNo` and `mTrialBattleNo` from the trial's work.
    void readTrial(const cInfoGame& info);

    u8 mStatus = StatusPresenting;
    u16 mMissionNo = 0;      // the highest battle cleared, 0-12
    u16 mNextMissionNo = 0;  // 0-12
    f32 mFTimer = 0.0f;
    f32 mSpeed = 0.0f;
    s8 mBlinkVal = 8;
    u32 mDrawMessIdx = 0;
    bool mIsDrawMess[kLineNum] = {};
    u16 mTrialBattleNo = 0;  // the screen kind
    rTexture* mpTexBG = nullptr;
    rTexture* mpTexVarnis = nullptr;
    uFade* mpFade = nullptr;  // not owned; on the fade line
    uSprMap mDataVLine[kVLineNum];
    uSprMap mDataHLine[kHLineNum];
    uSprMap mDataRoot[kBattleNum];
    uSprMap mDataLine[kBattleNum];
    uSprMap mDataMissionName[kBattleNum];
    uSprMap mDataMissionNameS[kBattleNum];

    u8 mOnlineRequest = 0;
    u8 mIsOnChoice = 0;
    u8 mIsOnOption[3] = {};
    f32 mChoiceRect[4] = {};  // x, y, w, h of the hovered option

private:
    void setStep(u32 step, u32 sub = 0);
    u32 getSub() const { return briefing::subStep(*this); }
    void setSub(u32 sub) { briefing::setSubStep(*this, sub); }
    rTexture* loadTexture(rTexture* held, const char* path);
    void startFade(u8 type);
    void killFade();
    void showItem(const char* name, s32 dy = 0);
    /// Shows the kind's two titles, the rings and the frame, sets the timer to `wait` and goes on to step 5.
    void showTitles(const char* title, const char* title2, f32 wait);
    bool timerDone();
    void present();
    void presentFirst(u32 step);
    void presentBetween(u32 step);
    void presentLast(u32 step);
    /// Mark pair `pair` (none when negative) shifted by `dy`, then text block `block`; true when ended.
    bool updatePair(s32 pair, s32 dy, u32 block);
    bool revealBlock(u32 block);
    void endPresentation();
    void updateChoice();
    void updateSave();
    void updateFadeOut();
    void drawRouteMap(cTrans* context, bool dimmed);
    void drawLine(cTrans* context, u32 line, f32 x, f32 y, u32 colour, u32 flags = 0);
    void drawValue(cTrans* context, s32 value, f32 x, f32 y);
    void drawTime(cTrans* context, f32 frames, f32 x, f32 y);
    void drawNextBattles(cTrans* context);
};
