#pragma once
// The think of the route-following creature of model 18 with its blast and three tests of its parts.
#include "cThinkEnemy.h"

class cThinkEmGh18 : public cThinkEnemy {
    ZE_CLASS(cThinkEmGh18, cThinkEnemy)
public:
    cThinkEmGh18() = default;
    ~cThinkEmGh18() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    void resetTargetSelect() override;
    s16 classifyHit(uCharacter* character, const cHit::DmgInfo* record) override;
    /// Kinds up to 8 keep the start mode; their start programs decide.
    void modeStandby(uCharacter* character) override;
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    void actBattle(uCharacter* character) override;

    /// `mMomentFlag` bit 25.
    virtual bool isMoment25(const uCharacter* character) const;
    /// Always false.
    virtual bool testNever(const uCharacter* character) const;
    /// Part `part` broken.
    virtual bool isPartBroken(const uCharacter* character, s32 part) const;

    static constexpr u8 kBlastType = 9;
    static constexpr u32 kShotLine = 17;
};
