#pragma once
// The enemy think of the drill mech of model 33: its phase bytes and timers, the codes its scripts use,
// and the watch over how long the player's life has stayed unchanged. It never reacts to damage.
#include "cThinkEmRgCommon.h"
#include "cThinkEnemy.h"

class cThinkEmRg33 : public cThinkEnemy {
    ZE_CLASS(cThinkEmRg33, cThinkEnemy)
public:
    /// The arena's reference point.
    static constexpr f32 kPointX = -88375.0f;
    static constexpr f32 kPointZ = -75474.0f;

    cThinkEmRg33() = default;
    ~cThinkEmRg33() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    HV_THINK_EM_RG_COMMON
    /// Codes 0 to 27; the higher go to the enemy.
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    /// Codes 0 to 29; the others go to the enemy.
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    // The commands by family, `r` the command's draw of 0 to 99: the phase, the flags, the pattern, the hold
    // timer and the attack count (0-14), which answer 1 but for code 7; dashes, goals, moves, waits, aims,
    // the pattern's pick, the side angle and the walk (15-29), which answer 0 but for a goal found (16).
    u8 execStateCommand(uCharacter* character, u32 code, s32 argument, u32 r);
    u8 execActionCommand(uCharacter* character, u32 code, s32 argument, u32 r);
    void onAlive(uCharacter* character) override;
    /// Action (0, 147) every frame.
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    /// The decay reset out of the run, then the unchanged time of the player's life.
    void actBattle(uCharacter* character) override;

    u8 mPhase = 1;
    u8 mFlagP1 = 0;
    u8 mFlagP2 = 0;
    u8 mFlagP3 = 0;
    u8 mFlagP4 = 0;
    u8 mFlagP5 = 0;
    s8 mAttackCount = 0;
    u8 mPattern = 0;
    s16 mHoldTimer = 0;
    s16 mWaitCounter = 0;
    f32 mSideAngle = 0.0f;
    f32 mUnchangedTime = 0.0f;
    s32 mLastPlayerLife = 0;
};
