#pragma once
// The record screen of the front end's record menu: the mission, trial-battle or score-attack records of
// the single-player modes, or the online profile with its class meter, win and medal lists and
// statistics. It reads the game record and writes nothing back.
#include "uSprLayout.h"

class rTexture;
class uFade;

/// The records flow's step-done flag: the record screen raises it once it has closed.
inline u8 gRecordStepDone = 0;

class uIdRecord00 : public uSprLayout {
    ZE_CLASS(uIdRecord00, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 75;
    static constexpr u32 kTileNum = 60;
    static constexpr u32 kLetterNum = 32;  // 4 rows of 8
    static constexpr u32 kListNum = 11;
    static constexpr u32 kMissionNum = 11;
    static constexpr u32 kFadeLine = 30;
    static constexpr f32 kTimeCap = 1078916352.0f;  // frames shown as 9999:59:59
    static constexpr s32 kCountCap = 999999999;

    enum Mode : u32 { ModeFadeIn, ModeInput, ModeFadeOut, ModeFinish, ModeDone };
    enum Page : u8 { PageRecords, PageProfile };
    enum RecordMode : u8 { RecordMissions, RecordTrial, RecordScore };

    /// The page by the area manager's game mode, the tiles and a 10-frame fade-in.
    uIdRecord00();
    /// Releases the background.
    ~uIdRecord00() override;

    void registerProperties(ZePropertyList& list) override;
    /// Forgets the fade once it is neither created nor alive.
    void move3() override;
    /// Marked to die unless fixed or dying already; unless fixed, the fade is killed too.
    void kill() override;
    bool setup() override;
    /// The background, the tiles and the page; true, so the layout's items go on top.
    bool canDraw(cTrans* context) override;
    void onFirstFrame() override;
    void update() override;

    virtual void playSound(s32 number);

    /// The 8 letter items from `first`: the first `count` show their letter of `word` when bit k + 1 of
    /// `flags` is set, else the blank; the rest are hidden.
    void showLetters(u32 first, u32 count, const char* word, u32 flags);
    /// `frames` as H:MM:SS right-aligned at the box's x.
    void drawTime(cTrans* context, f32 frames, f32 x, f32 y);
    void drawNoTime(cTrans* context, f32 x, f32 y);
    void drawRatio(cTrans* context, f32 value, f32 x, f32 y);
    void updateClassMeter();
    void showCursor(u32 n);
    void placeRing();
    /// The records page's or the profile page's texts and items.
    void drawRecords(cTrans* context);
    void drawProfile(cTrans* context);

    u32 getMode() const { return getRnoByte(1); }
    void setMode(u32 mode) { setRnoPhase(mode, 0); }
    /// Game rule kind and medal kind of list item `i`.
    s32 winKindAt(u32 i) const { return (s32(i) + mWinScroll) % 11; }
    s32 medalKindAt(u32 i) const { return (mMedalScroll + s32(i) + 15) % 20; }
    uSprMap* letterItem(u32 i) { return &mLetter[i % kLetterNum]; }
    uSprMap* winItem(u32 i) { return &mWinItem[i % kListNum]; }
    uSprMap* medalItem(u32 i) { return &mMedalItem[i % kListNum]; }

    u8 mStatus = 0;  // 0 running, 1 finished
    f32 mTimer = 0.0f;
    uFade* mpFade = nullptr;  // not owned; on the fade line
    s32 mBlinkAlpha = 191;
    s8 mBlinkVal = 8;
    u8 mPage = PageRecords;
    u8 mRecordMode = RecordMissions;
    s32 mRowNum = 0;  // rows of the records list + 1; 0 when nothing is recorded
    s32 mRowSel = 1;
    u8 mDiffSel = 0;
    bool mIsBackHover = false;
    f32 mRatio = -1.0f;
    u8 mListFocus = 0;  // 0 win list, 1 medal list
    s32 mWinScroll = 0;
    s32 mMedalScroll = 0;
    u16 mMedalCount[20] = {};
    uSprMap mTile[kTileNum];
    uSprMap mLetter[kLetterNum];
    uSprMap mWinItem[kListNum];
    uSprMap mMedalItem[kListNum];
    uSprMap mSelectBg;
    rTexture* mpTexBG = nullptr;

private:
    void startFade(u8 type, f32 frames);
    bool isFadeEnd() const;
    void updateRecords();
    void updateProfile();
    /// The back label's hover; true when a click or Enter there starts closing.
    bool checkBack();
    void close();
    void showMissionLetters();
    u16 clearWord(u32 mission, u32 difficulty) const;

    void drawBack(cTrans* context);
    void drawCount(cTrans* context, s64 value, f32 x, f32 y, bool zeroBelowOne = false);

    bool mIsFadeOutStarted = false;
};
