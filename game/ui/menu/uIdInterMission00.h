#pragma once
// The briefing before a campaign or score-attack mission: a grid of lines slides in, two lines sweep
// across, the titles, the mission number, three marks with their subtitles, then the mission's briefing
// lines revealed one by one and a blinking start prompt. The story step reads `mStatus` (3: finished).
#include "BriefingGrid.h"

class rTexture;
class uFade;

class uIdInterMission00 : public uSprLayout {
    ZE_CLASS(uIdInterMission00, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 9;
    static constexpr u32 kVLineNum = 80;
    static constexpr u32 kHLineNum = 45;
    static constexpr u32 kLineNum = 9;  // briefing lines of a mission
    static constexpr s32 kMessageBase = 420;
    static constexpr f32 kFadeFrames = 30.0f;
    static constexpr u32 kFadeLine = 30;

    enum Status : u8 { StatusPresenting, StatusWaiting, StatusFading, StatusFinished };

    /// Layout 9, the background, the grid lines, a 30-frame fade-in and music 1.
    uIdInterMission00();
    /// Releases the background and the copied items' names.
    ~uIdInterMission00() override;

    void registerProperties(ZePropertyList& list) override;
    /// Forgets the fade once it is neither created nor alive.
    void move3() override;
    bool setup() override;
    /// The background, the grid and the revealed lines; true, so the layout's items go on top.
    bool canDraw(cTrans* context) override;
    void onFirstFrame() override;
    void update() override;

    virtual void playSound(s32 number);

    u32 getStep() const { return briefing::step(*this); }
    /// Message offset from base 420 of briefing line `line` of the mission.
    s32 lineOffset(u32 line) const { return 9 * s32(mMissionNo) - 3 + s32(line); }

    u8 mStatus = StatusPresenting;
    u16 mMissionNo = 0;  // 1-11
    f32 mFTimer = 0.0f;  // frames to the next presentation step
    f32 mSpeed = 0.0f;
    s8 mBlinkVal = 8;
    u32 mDrawMessIdx = 0;
    bool mIsDrawMess[kLineNum] = {};
    rTexture* mpTexBG = nullptr;
    uFade* mpFade = nullptr;  // not owned; on the fade line
    uSprMap mDataVLine[kVLineNum];
    uSprMap mDataHLine[kHLineNum];

private:
    void setStep(u32 step, u32 sub = 0);
    u32 getSub() const { return briefing::subStep(*this); }
    void setSub(u32 sub) { briefing::setSubStep(*this, sub); }
    void loadTexture();
    void startFade(u8 type);
    void killFade();
    void showItem(const char* name);
    /// True once the timer has run out; counts it down otherwise.
    bool timerDone();
    void present();
    /// Block `block`'s marks, subtitle and lines; true when it has ended.
    bool updateBlock(u32 block);
    void updateStartWait();
    void updateFadeOut();
};
