#pragma once
// The mission's result screen: the complete banner (or the failed banner first), the tallies counted up
// row by row, the bonus letters revealed one by one and the prompt to go on; in score attack also the
// score, the maximum combo, text labels and the ranking choice. Type 0 the full result, 1 finished at
// once, 2 an empty backdrop. The flow reads `mStatus`: 1 go on, 2 the ranking.
#include "uSprLayout.h"

class uFade;

/// The failed banner of the game-over layout; `mStatus` 1 once it has been shown.
class uIdResultFailed00 : public uSprLayout {
    ZE_CLASS(uIdResultFailed00, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 45;

    uIdResultFailed00();
    ~uIdResultFailed00() override = default;

    void registerProperties(ZePropertyList& list) override;
    bool setup() override;
    void onFirstFrame() override;
    void update() override;

    virtual void playSound(s32 number);

    u8 mStatus = 0;
    f32 mTimer = 0.0f;  // frames
};

class uIdResult00 : public uSprLayout {
    ZE_CLASS(uIdResult00, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 57;
    static constexpr u32 kBgNum = 60;
    static constexpr u32 kEnergyNum = 6, kTimeNum = 5, kKillNum = 4, kBonusNum = 8, kScoreNum = 9,
                         kComboNum = 3;
    static constexpr u32 kLabelNum = 10;
    static constexpr u16 kDigitSprite = 120;
    static constexpr u16 kLetterSprite = 60;
    static constexpr u16 kNoLetterSprite = 86;

    enum Phase : u32 {
        PhaseBanner,
        PhaseHeader,
        PhaseScore,
        PhaseCombo,
        PhaseEnergy,
        PhaseTime,
        PhaseKillGh,
        PhaseKillHm,
        PhaseKillRg,
        PhaseBonus,
        PhasePrompt,
        PhaseFinish,
        PhaseDone,
        PhaseFinishRanking,
    };

    /// The class factory's full result.
    uIdResult00() : uIdResult00(0) {}
    /// Layout 57; type 0 also copies the items it draws itself.
    explicit uIdResult00(u32 type);
    /// Kills the failed banner; releases the copies' names.
    ~uIdResult00() override;

    void registerProperties(ZePropertyList& list) override;
    /// Forgets the fade and the failed banner once they are neither created nor alive.
    void move3() override;
    /// Marked to die unless fixed or dying already; unless fixed, the fade is killed too.
    void kill() override;
    bool setup() override;
    /// Type 0: the dark cover, the grid, the copies and the score-attack labels; true.
    bool canDraw(cTrans* context) override;
    /// The continue prompt's screen fill.
    void drawExtra(cTrans* context) override;
    void onFirstFrame() override;
    void update() override;

    virtual void playSound(s32 number);

    u32 getPhase() const { return getRnoByte(1); }
    u32 getStep() const { return getRnoByte(2); }
    /// Bonus word of mission 0-11; null outside.
    static const char* bonusWord(u32 mission);
    /// The count target of phase 2-8 from the game info, clamped.
    static s32 countTarget(u32 phase);
    /// `value` into the digit row: sprite 120 + digit, leading zeros hidden, a lone "0" for 0.
    static void setDigits(uSprMap* row, u32 count, s32 value);
    /// Seconds as minutes:seconds into the five time digits.
    static void setTimeDigits(uSprMap (&row)[kTimeNum], s32 seconds);

    u8 mType = 0;
    u8 mStatus = 0;
    f32 mTimer = 0.0f;  // frames
    s32 mNumTemp = 0;
    s8 mBlinkVal = 8;
    s32 mBlinkAlpha = 128;
    s32 mMissionNo = 0;
    u8 mDifficulty = 0;
    bool mIsScoreAttack = false;
    bool mIsDispLabel[kLabelNum] = {};
    uFade* mpFade = nullptr;  // not owned
    uSprMap mDataBG[kBgNum];
    uSprMap mDataEnergyNum[kEnergyNum];
    uSprMap mDataTime[kTimeNum];
    uSprMap mDataKillGhNum[kKillNum];
    uSprMap mDataKillHmNum[kKillNum];
    uSprMap mDataKillRgNum[kKillNum];
    uSprMap mDataBonusTgt[kBonusNum];
    uSprMap mDataBonusNon;
    uSprMap mDataScoreAttackBg;
    uSprMap mDataScore[kScoreNum];
    uSprMap mDataMaxCombo[kComboNum];
    uIdResultFailed00* mpIdResultFailed00 = nullptr;  // on the screen line; killed with the screen
    f32 mHoverRect[4] = {};                           // layout units
    bool mIsHover = false;
    bool mIsHoverChoice[2] = {};

private:
    void setPhase(u32 phase, u32 step = 0);
    void setStep(u32 step) { setRnoByte(2, step); }
    bool waitDone();
    void bindCopies();
    void killFade();
    uSprMap* item(const char* name) const { return findItem(ZeText(name)); }
    /// Every copy of the screen.
    template <class F>
    void forEachCopy(F apply);
    u32 bonusCount() const;
    bool isRankingOpen() const;

    void updateBanner();
    void runFailed();
    void updateHeader();
    void updateCount(u32 phase);
    void revealBonus();
    void setBonusIcon(u32 slot, s32 state, f32 scale);
    void waitNext();
    void finish(u32 phase);
    void drawHover(cTrans* context) const;
    void drawLabels(cTrans* context);
};
