#pragma once
// The think of the sentry of model 12: posts and patrolling sentries that share an alert by route.
#include "cThinkEnemy.h"

class uGh12;

class cThinkEmGh12 : public cThinkEnemy {
    ZE_CLASS(cThinkEmGh12, cThinkEnemy)
public:
    static constexpr u32 kRouteFlagNum = 5;

    cThinkEmGh12() = default;
    ~cThinkEmGh12() override = default;

    /// The route alert: an alerted sentry raises its route's flag, a sentry not yet alerted answers it; a
    /// post whose formation mode changed starts its script over; then the enemy think.
    bool think(uCharacter* character) override;
    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    void resetTargetSelect() override;
    /// 28 while the unit is open, else 0 or 29 at even chance; none without an active record.
    s16 classifyDown(uCharacter* character, const cHit::DmgInfo* record) override;
    /// Sentries stay in the start mode while user slot 2 is 1.
    void modeStandby(uCharacter* character) override;
    /// The watch: while returning the countdown, whose end takes the local player in combat with the
    /// alarm set up; else the sensor sway, whose sight of the player starts returning, then the best
    /// target or the attacker (search).
    void modeSearch(uCharacter* character) override;
    /// The watch, the posts' sway 1.5 times faster.
    void modeAlert(uCharacter* character) override;
    /// The base test; then back to search unless returning with the countdown run out.
    void modeBattle(uCharacter* character) override;
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    void actAlert(uCharacter* character) override;
    void actBattle(uCharacter* character) override;

    /// Kinds 6 to 8.
    static bool isPost(const uCharacter* character);
    /// The route index of user slot 9 when it is 0 to 4, else -1.
    static s32 routeIndex(const uCharacter* character);

    /// The route alerted flag of `route` in the sentries' shared table (four bytes, then the further
    /// byte); null outside 0 to 4.
    static u8* routeAlertFlag(s32 route);

    static constexpr f32 kReturnTime = 45.0f;  // game ticks
    static constexpr s16 kAlarmStart = 50;
    static constexpr u32 kSweepWidthSlot = 8;

    f32 mReturnTimer = 0.0f;  // game ticks
    u8 mIsReturning = 0;
    s16 mAlarmCount = 0;
    u8 mFormationMode = 0;  // the post's formation mode last seen

private:
    void watch(uGh12* unit, f32 swayScale);
};
