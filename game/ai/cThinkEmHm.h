#pragma once
// The enemy soldiers on foot: the command-driven soldier of model 05 (and 08, 09), and the regular soldier
// of models 40, 42 and 43 with its poses, reactions by pose and hit part, voice cues and think programs.
#include "ZeVector.h"
#include "cThinkEnemy.h"

class cThinkEmHm05 : public cThinkEnemy {
    ZE_CLASS(cThinkEmHm05, cThinkEnemy)
public:
    cThinkEmHm05() = default;
    ~cThinkEmHm05() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    bool isForcedDownAction(u16 action) override { return action == 150; }
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    void resetTargetSelect() override;
    s16 classifyDown(uCharacter* character, const cHit::DmgInfo* record) override;
    void actSearch(uCharacter* character) override;
    void actBattle(uCharacter* character) override;

    u8 mPoseType = 0;  // 0, 1 or 2
};

class cThinkEmHm08 : public cThinkEmHm05 {
    ZE_CLASS(cThinkEmHm08, cThinkEmHm05)
};

class cThinkEmHm09 : public cThinkEmHm05 {
    ZE_CLASS(cThinkEmHm09, cThinkEmHm05)
};

class cThinkEmHm40 : public cThinkEnemy {
    ZE_CLASS(cThinkEmHm40, cThinkEnemy)
public:
    cThinkEmHm40();
    ~cThinkEmHm40() override = default;

    void registerProperties(ZePropertyList& list) override;

    /// The enemy think; both scripts start over while the soldier is in action (0, 10).
    bool think(uCharacter* character) override;
    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    bool isForcedDamageAction(u16 action) override;
    bool isForcedDownAction(u16 action) override { return action == 193; }
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    void resetTargetSelect() override;
    s16 classifyDown(uCharacter* character, const cHit::DmgInfo* record) override;
    void modeStandby(uCharacter* character) override;
    void modeSearch(uCharacter* character) override;
    void modeAlert(uCharacter* character) override;
    void modeBattle(uCharacter* character) override;
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    void actAlert(uCharacter* character) override;
    void actBattle(uCharacter* character) override;
    /// `mWepRangeType` from the model of the weapon in the first slot.
    void onAlive(uCharacter* character) override;

    /// The soldier's voice cue `kind`; nothing for a character that is no soldier.
    static void playVoice(uCharacter* character, u32 kind);
    /// The one-time battle entry: a wide territory and, in battle, the battle shout at 1 in 6.
    void enterBattle(uCharacter* character);

    /// The programs a member hands to its runners.
    struct Programs {
        cThinkProgram mPatrolA;
        cThinkProgram mPatrolB;
        cThinkProgram mMobileBattle;
    };

    u32 mNowPose = 0;
    u32 mWepRangeType = 1;
    s32 mTargetedTime = 0;
    bool mIsBattle = false;
    ZeVector3 mWorkPos;

protected:
    virtual const Programs& getPrograms() const;

private:
    /// The soldier's motion pose to 1.
    static void setBattleStance(uCharacter* character);
    /// A random number of the main object; 10 under its fixed random numbers.
    static u32 random();
    static bool oneIn(u32 n) { return random() % n == 0; }

    bool mIsStaggerHit = false;  // the last damage choice met the stagger moment bit
};

class cThinkEmHm42 : public cThinkEmHm40 {
    ZE_CLASS(cThinkEmHm42, cThinkEmHm40)

protected:
    const Programs& getPrograms() const override;
};

class cThinkEmHm43 : public cThinkEmHm40 {
    ZE_CLASS(cThinkEmHm43, cThinkEmHm40)
};
