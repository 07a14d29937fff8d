#pragma once
// The think of the flying boss of model 08: destinations flown forward, backward and at random in three
// phases by life, a shuffle of its attacks and waiting times by difficulty.
#include "cThinkEnemy.h"

class cThinkEmGh08 : public cThinkEnemy {
    ZE_CLASS(cThinkEmGh08, cThinkEnemy)
public:
    /// An entry of the destination tables.
    struct Point {
        f32 x, y, z, pad;
    };
    static constexpr u32 kAppearNum = 9;
    static constexpr u32 kDestinationNum = 10;
    static constexpr u32 kAttackNum = 8;
    static constexpr u32 kWaitTableNum = 13;

    static Point S205AppearTbl[kAppearNum];
    static Point S205DestinationTbl[kDestinationNum];
    static Point S205TacklePos;
    /// The waiting times of tables T1 to T13 by difficulty 0 to 3.
    static const s32 kWaitTable[kWaitTableNum][4];

    /// Script variables 0 to 7 cleared.
    cThinkEmGh08();
    ~cThinkEmGh08() override = default;

    void registerProperties(ZePropertyList& list) override;
    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    void resetTargetSelect() override;
    /// 0xFFFF without an active record, none in mode 3, 2 for a blow-out, 1 for a shrink-out.
    s16 classifyHit(uCharacter* character, const cHit::DmgInfo* record) override;
    /// The standing variant (user word 11) fights at once.
    void modeStandby(uCharacter* character) override;
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    void actBattle(uCharacter* character) override;

    /// The index of a random even (`odd` false) or odd destination that never draws the current pair;
    /// -1 without a table of at least four entries.
    s32 drawDestination(bool odd) const;
    /// One of 0 to `last` (at most 7) not drawn since the counts were cleared; the counts cleared when
    /// every one was; -1 for `last` above 7.
    s32 shuffle(u32 last);

    const Point* mpDestTbl = nullptr;    // the table in use; static data
    const Point* mpTacklePos = nullptr;  // the ramming point; static data, null for the origin
    s32 mDestNum = 0;
    s32 mDestIndex = 0;
    s32 mAtckCount[kAttackNum] = {};

private:
    /// A normal (`fast` false) or high-speed move to entry `index`; nothing outside the table.
    void moveTo(uCharacter* character, s32 index, bool fast);
};
