#pragma once
// The enemy thinks of the drill mechs of models 03 and 13: their choice bytes and timers, the arena of
// the kind-1 fight, and the codes and scripts of every placement kind.
#include "ZeVector.h"
#include "cThinkEmRgCommon.h"
#include "cThinkEnemy.h"

class cThinkEmRg03 : public cThinkEnemy {
    ZE_CLASS(cThinkEmRg03, cThinkEnemy)
public:
    static constexpr u32 kRallyNum = 3;
    static constexpr f32 kDivideX = -54355.0f;

    cThinkEmRg03();
    ~cThinkEmRg03() override = default;

    void registerProperties(ZePropertyList& list) override;
    /// The base think; for model 0x13 timers D and E then count down.
    bool think(uCharacter* character) override;
    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    HV_THINK_EM_RG_COMMON
    /// 17 at 2 in 3 while jumping in the drill's mode 1, else 0.
    s16 classifyDown(uCharacter* character, const cHit::DmgInfo* record) override;
    /// Placement kinds 1, 4 and 5 wait in standby.
    void modeStandby(uCharacter* character) override;
    /// Codes 0 to 39; the others go to the enemy.
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    /// Codes 0 to 48, none of which yields; the others go to the enemy.
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    /// The mech's command kept, then the pair of the placement kind.
    void actBattle(uCharacter* character) override;

    /// Whether `pos` stands at rally point `index` (0 to 2).
    static bool isAtRally(const ZeVector3& pos, u32 index);
    static ZeVector3 rallyPoint(u32 index);
    /// Condition 30: `isIncomingShot` under the rule `ShotInFront`.
    bool isShotIncomingInFront(uCharacter* character, s32 argument);
    // The commands by family; each answers whether `code` is one of its own.
    /// The script's own words: start flag, attack choice, selector, octant, odds, drive style, skips, steps.
    bool execScriptCommand(uCharacter* character, u32 code, s32 argument);
    bool execTimerCommand(u32 code, s32 argument);
    bool execAimCommand(uCharacter* character, u32 code, s32 argument);
    /// Goals, lanes, rally points, speed and the jump state.
    bool execMoveCommand(uCharacter* character, u32 code, s32 argument);
    /// The drill mech's own fields.
    bool execDrillCommand(uCharacter* character, u32 code, s32 argument);

    u8 mSkipCount = 0;  // further command-0 calls that send 0
    f32 mTimerA = 140.0f;
    f32 mTimerB = 20.0f;
    s16 mStepCount = 0;  // shots of the current burst
    u16 mOdds = 0;       // low byte numerator, high byte denominator
    ZeVector3 mAimPoint;
    u8 mStartFlag = 1;
    s8 mAttackChoice = 0;
    u8 mSelector = 0;
    u8 mOctant = 0;
    u8 mSpare = 0;
    f32 mTimerC = 0.0f;
    u8 mDriveStyle = 0;
    f32 mTimerD = 0.0f;  // counted by the think for model 0x13 only
    f32 mTimerE = 0.0f;  // counted by the think for model 0x13 only
    f32 mTimerF = 0.0f;
};

class cThinkEmRg13 : public cThinkEmRg03 {
    ZE_CLASS(cThinkEmRg13, cThinkEmRg03)
public:
    cThinkEmRg13() = default;
    ~cThinkEmRg13() override = default;
};
