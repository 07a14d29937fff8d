#pragma once
// The staff roll after the campaign: a fixed timeline of 104 rows fades credit pages in and out over
// background pictures and black, then the maker's logo, while music 0 plays; START ends it early. The
// story step reads `mStatus` (1: finished).
#include "uSprLayout.h"

class rTexture;
class uFade;
class uModel;

class uIdStaffRoll00 : public uSprLayout {
    ZE_CLASS(uIdStaffRoll00, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 69;
    static constexpr u32 kRowNum = 104;
    static constexpr u32 kBgNum = 20;
    static constexpr u32 kPageNum = 34;  // 33 pages and the maker's logo
    static constexpr u8 kNoBg = 21;
    static constexpr u8 kLogoPage = '!';
    static constexpr u8 kPageOut = '#';
    static constexpr u8 kNoPage = '$';
    static constexpr u32 kFadeLine = 30;
    static constexpr u32 kScrLine = 13;
    static constexpr u32 kTemplateNum = 4;  // creature templates
    static constexpr s16 kAliveMax = 50;
    static constexpr s16 kWaveKills = 128;
    /// The hidden mode's start: seven pad buttons held at once, or ten keys typed in order.
    static constexpr u32 kPadChord = 0x0010 | 0x0020 | 0x0040 | 0x0080 | 0x0100 | 0x0200 | 0x1000;
    static constexpr u32 kKeyCodeNum = 10;
    /// Key `step` of the typed code, a virtual-key code; worked out rather than stored.
    static u8 getKeyCode(u32 step);

    enum Kind : u8 { KindWait, KindFadeIn, KindFadeOut };
    /// One row of the timeline.
    struct Row {
        u8 mKind;
        u8 mBg;    // 0-19, or kNoBg
        u8 mPage;  // 0-33, kPageOut or kNoPage
        u8 mPos;   // 0 at (592, 32), 1 centred on (640, 360), 2 at (64, 32)
        f32 mFrames;
    };

    /// The timeline, the textures, music 0 and the sound effects at 0.4 of their level.
    uIdStaffRoll00();
    /// Releases the textures; the sound level, the system flags and the collision lists back.
    ~uIdStaffRoll00() override;

    void registerProperties(ZePropertyList& list) override;
    /// Marked to die unless fixed or dying already; unless fixed, the row's fade is killed too.
    void kill() override;
    bool setup() override;
    /// The row's background and page; true.
    bool canDraw(cTrans* context) override;
    void onFirstFrame() override;
    void update() override;

    /// The timeline's rows.
    static const Row* timeline();
    /// The creature template of the spawn after `spawnNum` spawns: 2 on multiples of 30, 1 on other
    /// multiples of 20, else 0.
    static u32 spawnTemplate(s16 spawnNum);
    /// The kill counter, only once something was killed: blinking after the logo page, else growing
    /// with each kill.
    void drawCounter(cTrans* context);
    u32 getPhase() const { return getRnoByte(1); }

    u8 mStatus = 0;
    f32 mTimer = 0.0f;  // the row's wait, frames
    s32 mRowNo = 0;
    s32 mRowNum = kRowNum;
    u8 mPagePos = 0;
    rTexture* mpBgTex = nullptr;    // of mpBgTexList
    rTexture* mpPageTex = nullptr;  // of mpPageTexList
    bool mIsNoBg = false;
    bool mIsPageOut = false;
    uFade* mpRowFade = nullptr;  // not owned
    uFade* mpEndFade = nullptr;  // not owned
    bool mIsRowDone = false;
    f32 mPageAlpha = 0.0f;
    u8 mPageAlphaByte = 255;
    bool mIsGameOn = false;
    bool mIsEnded = false;
    bool mIsGameClosed = false;
    bool mIsWave3Block = false;
    bool mIsWave2 = false;
    bool mIsWave3 = false;
    u8 mEndStep = 0;
    u8 mCodeStep = 0;
    s16 mCounterSize = 20;
    s16 mAliveNum = 0;
    s16 mSpawnNum = 0;
    s16 mKillNum = 0;
    s16 mKillShown = 0;
    f32 mSpawnTimer = 0.0f;    // frames
    f32 mRowTimer = 0.0f;      // frames
    f32 mEndTimer = 0.0f;      // frames
    f32 mCounterBlink = 0.0f;  // frames
    s32 mSeLevel = 100;
    u8 mHeldSets = 0;                        // bit i: the screen holds a load of template set i
    rTexture* mpBgTexList[kBgNum] = {};      // one reference each
    rTexture* mpPageTexList[kPageNum] = {};  // one reference each
    uModel* mpScr = nullptr;                 // on the stage line

private:
    /// Requests the sets of the spawn templates' classes and the player's that are not held yet.
    void requestTemplateSets();
    void setPhase(u32 phase, u32 step = 0);
    u32 getStep() const { return getRnoByte(2); }
    void setStep(u32 step) { setRnoByte(2, step); }
    void loadTextures();
    void setRow(u32 row);
    /// True once the timeline has passed its last row.
    bool stepTimeline();
    void updateEnd();
    /// Whether the chord is held or the key code was completed on this frame.
    bool checkGameStart();
    void startGame();
    void updateGame();
    void spawn();
    void countKills();
    void updateGameEnd();
    void endGame();
    uFade* startFade(u8 type, f32 frames);
};
