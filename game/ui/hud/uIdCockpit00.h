#pragma once
// The cockpit display of the local player: gauges, reticle, radar, marks and the reports that feed them.
#include "ZeVector.h"
#include "cCharacterCockpit.h"
#include "cResMan.h"
#include "uSprLayout.h"

class cPlayer;
class uCharacter;
class uCtrlPlayer;
class uWeapon;

class uIdCockpit00 : public uSprLayout, public cCharacterCockpit {
    ZE_CLASS(uIdCockpit00, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 6;
    static constexpr s32 kHeavyHit = 500;
    static constexpr u32 kMarkBlockNum = 2;
    static constexpr u32 kMarkNum = 100;
    static constexpr s16 kMarkAppendMax = 99;
    static constexpr u32 kTeamMarkNum = 16;
    static constexpr u32 kLockGroupNum = 2;
    static constexpr u32 kLockMarkNum = 4;
    static constexpr u32 kLockEntryNum = kLockGroupNum * kLockMarkNum;
    static constexpr u32 kOnlineRankNum = 20;
    static constexpr u8 kNoId = 0xFF;
    static constexpr s32 kPdaShiftX = 32;
    static constexpr s32 kPdaShiftY = 72;
    static constexpr f32 kHitMarkTime = 180.0f;
    static constexpr f32 kAimTime = 10.0f;
    static constexpr u32 kBaseColour = 0xFFFFFFFF;  // `showBars` keeps the bars' base colour
    static constexpr u32 kTeamNum = 4;
    static constexpr u32 kPanelRowNum = 16;
    static constexpr u32 kDataPostPairNum = 8;
    static constexpr u32 kDataPostCopyNum = kDataPostPairNum * 2;
    static constexpr f32 kPanelBlinkTime = 150.0f;

    /// The items of the team frame and of each player row of the online panel.
    enum PanelItem : u32 {
        PanelFrame0,
        PanelFrame1,
        PanelMark,
        PanelGauge,
        PanelStock,
        PanelGauge1,
        PanelItemNum
    };
    /// The items of each team row of the online panel.
    enum TeamItem : u32 { TeamMarkItem, TeamGaugeItem, TeamNameItem, TeamItemNum };

    /// Bit of the main object's `mSystemFlag` that stops the reticle and the aiming marks.
    static constexpr u32 kSystemNoAim = 0x8000000;

    /// One enemy mark of the radar.
    struct Mark {
        u8 mKind = 0;  // the marked character's `mAllyType`; 0 not shown
        u8 mGroup = 0;
        u8 mFlag = 0;  // blinks
        u8 mNumber = 0;
        ZeVector3 mOffset;  // the local character's position minus the marked one
        f32 mDistance = 0.0f;
        uSprMap mItem;  // a copy of "enemy_mark"; shown while the record is in use
    };
    /// The signal of one team-mate's slot.
    struct TeamMark {
        ZeVector3 mOffset;  // the local character's position minus the team-mate's
        uSprMap mItem;
        u16 mActive = 0;
    };
    /// One lock-on mark.
    struct LockMark {
        u8 mIsOn = 0;
        u8 mIsSeen = 0;    // reported this frame
        u8 mAnmState = 0;  // 0 start, 1 zooming, 2 settled
        ZeVector3 mPos;    // world
        uSprMap mItem;
    };

    uIdCockpit00() : uIdCockpit00(nullptr) {}
    /// The slot's live controller and its character taken; the class's resources and layout 6 set up.
    explicit uIdCockpit00(cPlayer* player);
    ~uIdCockpit00() override;

    /// Forgets the controller once it is neither created nor alive.
    void move3() override;
    bool setup() override;
    bool canDraw(cTrans* context) override;
    void drawExtra(cTrans* context) override;
    void onFirstFrame() override;
    void update() override;

    /// One enemy mark of this frame: appended while the block holds fewer than 99, else it replaces the
    /// farthest stored mark that is farther than it. Ignored without a layout, slot, controller or
    /// character, and for kind 0.
    void addEnemyMark(u8 kind, u8 group, u8 flag, const ZeVector3& position, u8 number) final;
    /// The signal of team-mate slot `slot` (0-15) at `position`.
    void setTeamMark(const ZeVector3& position, u8 slot) final;
    /// A lock-on mark of this frame: entry `group` x 4 + `index`; groups above 1 and indexes above 3 are
    /// ignored.
    void setLockMark(u32 group, u32 index, const ZeVector3& position);
    /// The auto-aim mark at `position`.
    void setAimTarget(const ZeVector3& position);
    /// The damage marks: `vector` points from the character toward its attacker (the attack's direction
    /// times -500); a power above 500 is a heavy hit.
    void setDamageMark(const ZeVector3& vector, s32 power) final;
    void startFlash(u8 frames) final { mFlashTimer = frames; }
    void showBoss(uCharacter* boss) final {
        mIsBossDisp = 1;
        mpBoss = boss;
    }
    void shakeBoss(f32 frames) final { mBossShakeTimer = frames; }
    void snapGauge() final { mIsGaugeSnap = 1; }

    /// The online panel's items for the session's rule mode.
    void initTeamPanel();
    /// Eight pairs of data-post (or egg) copies, 24 pixels apart, and a second row 50 lower; all hidden.
    void initDataPostItems();
    /// Hides the panel's copies, then updates those of the session's rule mode.
    void updateTeamPanel(bool visible);
    void drawTeamPanel(cTrans* context, bool visible);
    /// Under rule 1, the player's name in its row, scrolling in 15 characters; rows ranked 3 and lower show
    /// dashes until their name was once drawn (the local row always shows it).
    void drawPlayerName(cTrans* context, u32 slot, f32 x, f32 y);
    /// `value` in message font 9 at (x, y - 8) in a `size` x `size` cell; `digits` as `sMessage::drawNumber`.
    void drawPanelNumber(cTrans* context, f32 x, f32 y, s32 value, u32 colour, f32 size, s32 digits = -1);
    /// "+" or "-" and the magnitude padded to `width` digits with "0" or " "; plain "%d" for width -1.
    void drawSignedNumber(cTrans* context, f32 x, f32 y, s32 value, u32 colour, f32 size, s32 width,
                          bool zeroFill);
    static void formatSigned(s32 value, s32 width, bool zeroFill, char (&out)[16]);
    /// Minutes and seconds of `frames` on the four time digit copies at x offsets 0, 12, 25 and 40; a
    /// started second counts whole.
    void drawTeamTime(cTrans* context, f32 x, f32 y, f32 frames);
    /// The whole seconds `drawTeamTime` shows for `frames`.
    static s32 teamTimeSeconds(f32 frames);

    static cResMan sResMan;

    cPlayer* mpPlayer = nullptr;
    uCtrlPlayer* mpCtrlPl = nullptr;
    uCharacter* mpChar = nullptr;
    u8 mIsUpdated = 0;
    u8 mIsGaugeSnap = 0;  // the life lag bar takes the bar's width this frame
    u8 mCharId = kNoId;
    u8 mPrevCharId = kNoId;
    u8 mIsCharChanged = 0;
    u8 mIsScopeDisp = 0;
    u8 mIsRg03Family = 0;
    u8 mIsRg06Family = 0;
    u8 mIsRg07 = 0;
    u8 mFlashTimer = 0;  // frames left of the white flash

    Mark mMark[kMarkBlockNum][kMarkNum];
    s16 mMarkNum[kMarkBlockNum] = {};
    u8 mMarkBlock = 0;  // the block being filled
    TeamMark mTeamMark[kTeamMarkNum];
    LockMark mLockMark[kLockEntryNum];

    u8 mIsAimReq = 0;
    u8 mIsAimDisp = 0;
    f32 mAimTimer = 0.0f;  // frames
    ZeVector3 mAimPos;
    uSprMap mAimMark[2];  // "center01", "center02"

    u8 mIsHitMarkReq = 0;
    u8 mIsCursorReq = 0;
    u8 mIsHitMarkDisp = 0;
    u8 mIsCursorDisp = 0;
    u8 mIsHeavyHit = 0;
    u8 mHitMarkTimer = 0;  // frames
    u8 mCursorAlpha = 0;
    u8 mRingAlpha = 0;
    s32 mRingScale = 0;  // 8.8
    ZeVector3 mDamageVec;
    uSprMap mRing;

    u8 mIsBossDisp = 0;            // the boss gauge shows `mpBoss` this frame
    uCharacter* mpBoss = nullptr;  // not owned
    f32 mBossShakeTimer = 0.0f;    // frames
    f32 mBossShake[2] = {};

    s32 mDangerState = 0;  // 0 idle, 1 running, 2 done
    s32 mDangerStep = 0;
    f32 mDangerTimer = 0.0f;
    s32 mDangerRepeat = 0;

    u8 mWeaponId[3] = {kNoId, kNoId, kNoId};  // right hand, left hand, third weapon
    u8 mPrevWeaponId[3] = {kNoId, kNoId, kNoId};
    u8 mIsSliding = 0;  // the right panel slides home by `mSlideOffset`
    sprMap::Point mSlideOffset;
    const uCharacter* mpPickupSeen[2] = {};  // the candidates of the pick-up panels last update; not owned
    u8 mObjectiveAlpha = 0;
    s32 mLagWidth = 0;  // the life lag bar's width
    s8 mTeamOrder[4] = {0, 1, 2, 3};
    s32 mOnlineRank[kOnlineRankNum];

    // The online panel.
    uSprMap mTeamFrame[PanelItemNum];
    uSprMap mPanelRow[kPanelRowNum][PanelItemNum];
    uSprMap mDataPost[2][kDataPostCopyNum];  // pair k's first at 2k, its second at 2k + 1; the row below
    uSprMap mTeamItem[kTeamNum][TeamItemNum];
    uSprMap mTeamSlot[kTeamNum];  // "142_gage_team"
    uSprMap mTeamTime[4];         // minute tens, units, second tens, units
    uSprMap* mpFoxFlag = nullptr;
    uSprMap* mpPanelItem[4] = {};  // the rule's single items
    f32 mGaugeMax[kPanelRowNum] = {};
    sprMap::Point mSavedPos[4] = {};
    u8 mPlayerRank[kPanelRowNum] = {};
    u8 mTeamRank[kTeamNum] = {};
    s32 mRowOffset[kPanelRowNum] = {};  // eased row places below the base
    s32 mTeamRowOffset[kTeamNum] = {};
    s32 mStock[kPanelRowNum] = {};
    f32 mPanelBlinkTimer = 0.0f;
    s32 mBlinkTeam = -1;  // the team whose post change started the blink
    f32 mScrollTimer = 0.0f;
    u8 mIsPosTaken = 0;
    u8 mIsNameDrawn[kPanelRowNum] = {};
    s32 mPanelRule = -1;  // the rule mode the panel was prepared for

protected:
    virtual void playDangerSound();
    /// The data posts and the team holding post `post` (-1 free).
    virtual u32 dataPostNum() const;
    virtual s32 dataPostTeam(u32 post) const;

private:
    /// An item of the layout by name, or null.
    uSprMap* item(const char* name) const { return findItem(ZeText(name)); }
    void prepareMarks();
    /// What the team panel's updates of one frame share.
    struct TeamPanelFrame;
    void hideTeamPanel();
    /// The 16 player rows ranked by `value`, highest first: stocks of 5001 and a bar, or an egg-time bar.
    void updatePlayerRows(const TeamPanelFrame& frame, const s32* value, bool egg);
    /// The rows of the present teams ranked by `value`, easing toward rank x `spacing` (6 lower below the
    /// local team with `below`).
    void updateTeamRows(const TeamPanelFrame& frame, const s32* value, bool lowFirst, s32 spacing,
                        bool below);
    void updatePersonalWarPotentialPanel(const TeamPanelFrame& frame);
    void updateEggTimePanel(const TeamPanelFrame& frame);
    void updateDataPostPanel(const TeamPanelFrame& frame);
    void updateFoxPanel(const TeamPanelFrame& frame);
    void updateKfpPanel(const TeamPanelFrame& frame);
    /// Team times lowest first (rules 6 and 11) or the eggs still to deliver (rule 9).
    void updateTeamTimePanel(const TeamPanelFrame& frame);
    void updateTeamWarPotentialPanel(const TeamPanelFrame& frame);
    void prepareCopies();
    void prepareRadar();
    void prepareGauges();
    static void show(uSprMap* item, bool on);
    /// The item at its base position, or moved by the PDA offset.
    static void placeBase(uSprMap* item, bool pda);

    void prepareReticle();
    void placeReticle(cTrans* context, bool visible);
    void updateReticle(bool visible);
    /// The aim colour of the reticle's centre items, or `base`.
    u32 aimColour(u32 base) const;
    /// `count` bars of `bars` (0-9 bottom up) shown in `rgb`, or their base colour for `kBaseColour`.
    static void showBars(uSprMap* const (&bars)[10], s32 count, u32 rgb);
    void updateLockMarks(bool visible);
    void drawLockMarks(cTrans* context, bool visible);
    void updateAimMarks(bool visible);
    void drawAimMarks(cTrans* context, bool visible);
    void updateRadar(bool visible);
    void updateHitMark(bool visible);
    /// The objective's position offline, or the rule's target online (rules 6 and 9-11), with the alpha
    /// factor of its height; false without one or on stages without the arrow.
    bool findObjective(ZeVector3& target, f32& q) const;
    void updateObjectiveArrow();
    void updateDamageCursors(bool visible);
    void drawDamageCursors(cTrans* context, bool visible);
    void updateLifeGauge(bool visible, bool pda);
    void updateDangerWarning(bool danger);
    void updateEnergyDigits(bool visible, bool pda);
    void updateEnergyFrame(bool visible, bool pda);
    void updateBossGauge(bool visible);
    // The mech's boost: the fill's height follows the hover time left.
    void updateBoostGauge(bool visible);
    void updateActionPrompt(bool visible);
    void prepareWeaponPanel();
    void updateWeaponPanel(bool visible);
    /// One panel: its picture and name from the weapon's table entry, its ammunition digits or the
    /// unlimited mark; a slot without weapon hides its digits and mark.
    void updateWeaponSlot(u32 slot, const uWeapon* weapon, bool visible);
    /// The pick-up panels of the character's two candidates; a frame grows from height 0 for a new one.
    void updatePickupPanels(bool visible);
    /// The right panel's slide and the change items' shrinking.
    void animateWeaponPanel(bool visible);
    void drawFlash(cTrans* context, bool on);
    void prepareModePanels();
    void updateScorePanel(bool visible);
    void drawScorePanel(cTrans* context);
    void updateTrialPanel(bool visible);
    void drawTrialPanel(cTrans* context);
    /// A time of `frames` as minutes and seconds on time digit set `set` (0 or 1) at (x, y).
    void drawTrialTime(cTrans* context, s32 x, s32 y, f32 frames, u32 colour, u32 set);
    /// `count` digits of `value` (most significant first) on `digits`, from sprite `first`, every `step`.
    void drawDigits(cTrans* context, uSprMap* const* digits, u32 count, u32 value, u32 first, s32 x, s32 y,
                    s32 step, u32 colour);
    void drawMarks(cTrans* context);
    void swapMarks();
    /// The radar rotation applied to a world offset, on the radar's scale.
    void radarPos(const ZeVector3& offset, s32& x, s32& y) const;
    /// The 12-bit yaw from the character to its position plus `offset` turned by the radar.
    u16 radarYaw(const ZeVector3& offset) const;

    uSprMap* mpRadar = nullptr;    // "lader"
    uSprMap* mpCompass = nullptr;  // "hougaku"
    uSprMap* mpObjective = nullptr;
    uSprMap* mpMarkItem = nullptr;  // "enemy_mark"
    uSprMap* mpHitMark = nullptr;
    uSprMap* mpCursor[2] = {};  // light, heavy
    f32 mRadarScale = 0.0f;     // pixels per world unit
    f32 mRadarRange = 0.0f;
    uSprMap* mpLife[6] = {};  // bar, lag bar, soldier frame (2), mech frame (2)
    uSprMap* mpDanger = nullptr;
    uSprMap* mpEnergy[4] = {};  // thousands to units
    uSprMap* mpEnergyFrame[2] = {};
    uSprMap* mpBossItem[3] = {};  // frame, bar, lag bar
    uSprMap* mpBoost[2] = {};     // frame, fill
    uSprMap* mpSoldierReticle[5] = {};
    uSprMap* mpMechReticle[10] = {};
    uSprMap* mpBars[3][10] = {};  // soldier, left, right; bar 0 first
    uSprMap* mpEmpty[2] = {};     // the out-of-ammunition warning
    s32 mReticlePos[2] = {};      // the last aim point, screen pixels
    uSprMap* mpPrompt[3] = {};    // "101_renda", "053_b-button-action", "117_noteq_right_0"
    f32 mRendaTimer = 0.0f;       // frames
    u8 mRendaFrame = 0;
    /// The items of one weapon panel: frame, picture, name, hundreds to units, unlimited mark.
    struct WeaponPanel {
        uSprMap* mpFrame = nullptr;
        uSprMap* mpPicture = nullptr;
        uSprMap* mpName = nullptr;
        uSprMap* mpDigit[3] = {};
        uSprMap* mpUnlimited = nullptr;
    };
    /// Right hand, left hand, third weapon, the left and right pick-up panels and the extra left slot.
    enum WeaponPanelNo : u32 {
        PanelRight,
        PanelLeft,
        PanelThird,
        PanelPickupLeft,
        PanelPickupRight,
        PanelExtraLeft,
        WeaponPanelNum
    };
    WeaponPanel mWeaponPanel[WeaponPanelNum];
    uSprMap* mpChangeAnim[2] = {};  // "116_weapon_right_anim", "115_weapon_left_anim"

    /// The score-attack panel: windows, messages, the combo gauge and the digits of the score, the combo
    /// and the added score.
    enum ScoreItem : u32 {
        ScoreWin,
        ScoreMsg,
        ComboMsg,
        ComboWin,
        AddWin,
        ScorePlus,
        ComboGaugeMsg,
        ComboGaugeWin,
        ComboGauge,
        ScoreItemNum
    };
    uSprMap* mpScoreItem[ScoreItemNum] = {};
    uSprMap* mpScoreDigit[9] = {};
    uSprMap* mpComboDigit[3] = {};
    uSprMap* mpAddDigit[9] = {};
    u16 mScoreFadeA = 0;
    u16 mScoreFadeB = 0;
    /// The trial panel: the battle time's gauge and message, the total's gauge and message, and two sets
    /// of five time items (minute tens, units, colon, second tens, units).
    uSprMap* mpTrialItem[4] = {};
    uSprMap* mpTrialTime[2][5] = {};
};
