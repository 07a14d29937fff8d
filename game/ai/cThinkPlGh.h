/*
 * Builds the player thinks of five creature models from one shared base and a table of leaves. The
 * base owns the frame, its timers and neutral virtual hooks for the button actions; a leaf
 * overrides those hooks with one-line calls back into protected helpers of the base. Models that
 * need extra state keep it in the leaf and lend it to the helpers by reference, so two models can
 * share one helper body without sharing data.
 */
#pragma once
// The player thinks of the creatures: a two-button combo, a held button for a short or a long leap, the
// jump, the fall and a three-speed movement step, with one leaf per player creature model mapping the
// fire buttons and triggers to its actions.
#include "cThinkPlayer.h"

class cThinkPlGh : public cThinkPlayer {
    ZE_CLASS(cThinkPlGh, cThinkPlayer)
public:
    /// Kinds of the hold of button 0x2.
    enum Hold : u8 { HoldNone, HoldShort, HoldLong };
    static constexpr f32 kComboTime = 5.0f;
    static constexpr f32 kLongHold = 30.0f;
    static constexpr f32 kWalkRepeat = 30.0f;
    static constexpr f32 kFallTime = 7.0f;
    static constexpr f32 kJumpLockTime = 5.0f;

    cThinkPlGh() = default;
    ~cThinkPlGh() override = default;

    bool think(uCharacter* character) override;
    // The charge and A4 leaves inherit this answer as it stands; the repeat leaves replace it with
    // `selectRepeatDamage`.
    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    // All three leaf kinds override this, so a change here reaches a model only where its own
    // helper calls this version by qualified name.
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;

    /// True when it started an action.
    virtual bool startButtonAction(uCharacter* character) {
        (void)character;
        // The neutral default: a leaf without an override never starts an action of its own.
        return false;
    }
    /// True when the running action keeps the frame.
    virtual bool continueButtonAction(uCharacter* character) {
        (void)character;
        return false;
    }
    // Empty because the base has no charge to drop; only the charge leaves override it, so calling
    // it on the other models does nothing.
    virtual void releaseCharges(uCharacter* character) { (void)character; }
    virtual u8 pollFireSlot1(uCharacter* character) {
        (void)character;
        // The answer is a u8, not a bool, so an override may return more than the 0 and 1 given
        // here. The charge leaves do override it; the others keep this plain trigger test.
        return isTrg(0x200) ? 1 : 0;
    }
    virtual u8 pollFireSlot0(uCharacter* character) {
        (void)character;
        return isTrg(0x100) ? 1 : 0;
    }
    /// The answer `selectDownAction` starts from.
    virtual u16 selectDownBase(uCharacter* character, const cHit::DmgInfo* record) {
        // The qualified call skips virtual dispatch. On a leaf that overrides `selectDamageAction`
        // it still runs the `cThink` version, not the leaf's own reaction.
        return cThink::selectDamageAction(character, record);
    }

    u8 mFireAnswer1 = 0;
    u8 mFireAnswer0 = 0;
    // Starts at 0, which is neither of the two codes.
    u8 mComboFirst = 0;  // 1 button 0x200 opened the window, 2 button 0x100
    bool mIsComboBoth = false;
    f32 mFallTimer = 0.0f;
    f32 mHoldTimer = 0.0f;
    f32 mComboWindow = 0.0f;
    f32 mJumpLock = 0.0f;
    // Starts at the full 30, unlike the other timers here, which start at 0.
    f32 mWalkTimer = kWalkRepeat;

protected:
    /// The charged shots of models A0 and A1.
    struct ChargeWork {
        // The fields with suffix 1 and 0 keep the two fire slots apart, while the press count is a
        // single one for both.
        f32 mTimer1 = 0.0f;
        f32 mTimer0 = 0.0f;
        bool mIsBlock1 = false;
        bool mIsBlock0 = false;
        u8 mPressCount = 0;
    };
    /// The repeating attack of models A2 and A3.
    struct RepeatWork {
        // A new leaf starts with 15 on this timer, not with 0.
        f32 mRepeatTimer = 15.0f;
        bool mIsFollowUp = false;
    };
    static u8 getMode(const uCharacter* character);
    /// The current motion's sequence flags.
    static u32 getSeqFlags(const uCharacter* character);
    // Both fire polls of a leaf come here with the same `work` and differ only in `slot`, 1 or 0,
    // so a change made for one slot is visible to the other. The result goes back unchanged as the
    // poll's answer.
    u8 pollCharge(uCharacter* character, ChargeWork& work, u32 slot);
    void releaseChargeWork(uCharacter* character, ChargeWork& work);
    bool startCharge(uCharacter* character, ChargeWork& work);
    bool continueCharge(uCharacter* character, ChargeWork& work);
    // Gets no `ChargeWork`, and `mCharge` belongs to the leaf, so the charge state has to be
    // reached through a hook such as `releaseCharges`.
    u16 selectChargeDown(uCharacter* character, const cHit::DmgInfo* record);
    bool startRepeat(uCharacter* character, RepeatWork& work);
    bool continueRepeat(uCharacter* character, RepeatWork& work);
    u16 selectRepeatDamage(uCharacter* character, const cHit::DmgInfo* record);
    u16 selectRepeatDown(uCharacter* character, const cHit::DmgInfo* record);
    // The repeat leaves return this from `selectDownBase`, in place of the plain `cThink` answer.
    u16 selectRepeatDownBase(uCharacter* character, const cHit::DmgInfo* record);
    bool startA4(uCharacter* character);
    bool continueA4(uCharacter* character);
    // Takes no record, so the hit that caused the fall is not passed on to the choice; the leaf
    // drops it.
    u16 selectA4Down(uCharacter* character);

private:
    // The kind of hold is returned and handed to `moveStep` as an argument; no field stores it.
    Hold updateHold();
    void updateCombo();
    /// Steps 11 to 18 of the frame once no button action took it.
    bool moveStep(uCharacter* character, Hold hold);
};

// Keep `//` comments out of these macro bodies: the backslashes join the lines first, so such a
// comment would swallow the rest of the class.
#define HV_THINK_PL_GH_CHARGE(Name)                                                                          \
    class Name : public cThinkPlGh {                                                                         \
        ZE_CLASS(Name, cThinkPlGh)                                                                           \
    public:                                                                                                  \
        u16 selectDownAction(uCharacter* c, const cHit::DmgInfo* r) override {                               \
            return selectChargeDown(c, r);                                                                   \
        }                                                                                                    \
        bool startButtonAction(uCharacter* c) override { return startCharge(c, mCharge); }                   \
        bool continueButtonAction(uCharacter* c) override { return continueCharge(c, mCharge); }             \
        void releaseCharges(uCharacter* c) override { releaseChargeWork(c, mCharge); }                       \
        u8 pollFireSlot1(uCharacter* c) override { return pollCharge(c, mCharge, 1); }                       \
        u8 pollFireSlot0(uCharacter* c) override { return pollCharge(c, mCharge, 0); }                       \
        ChargeWork mCharge;                                                                                  \
    };
// This kind leaves the fire polls and `releaseCharges` at their base versions.
#define HV_THINK_PL_GH_REPEAT(Name)                                                                          \
    class Name : public cThinkPlGh {                                                                         \
        ZE_CLASS(Name, cThinkPlGh)                                                                           \
    public:                                                                                                  \
        u16 selectDamageAction(uCharacter* c, const cHit::DmgInfo* r) override {                             \
            return selectRepeatDamage(c, r);                                                                 \
        }                                                                                                    \
        u16 selectDownAction(uCharacter* c, const cHit::DmgInfo* r) override {                               \
            return selectRepeatDown(c, r);                                                                   \
        }                                                                                                    \
        bool startButtonAction(uCharacter* c) override { return startRepeat(c, mRepeat); }                   \
        bool continueButtonAction(uCharacter* c) override { return continueRepeat(c, mRepeat); }             \
        u16 selectDownBase(uCharacter* c, const cHit::DmgInfo* r) override {                                 \
            return selectRepeatDownBase(c, r);                                                               \
        }                                                                                                    \
        RepeatWork mRepeat;                                                                                  \
    };
// Has no work member: whatever `startA4` and `continueA4` must remember between frames has to live
// in the base fields or in the character.
#define HV_THINK_PL_GH_A4(Name)                                                                              \
    class Name : public cThinkPlGh {                                                                         \
        ZE_CLASS(Name, cThinkPlGh)                                                                           \
    public:                                                                                                  \
        u16 selectDownAction(uCharacter* c, const cHit::DmgInfo*) override { return selectA4Down(c); }       \
        bool startButtonAction(uCharacter* c) override { return startA4(c); }                                \
        bool continueButtonAction(uCharacter* c) override { return continueA4(c); }                          \
    };
// One row per model. The third column must be CHARGE, REPEAT or A4, because it is pasted into a
// macro name.
#define HV_THINK_PL_GH_LEAVES(X)                                                                             \
    X(cThinkPlGhA0, 0x1803A000, CHARGE)                                                                      \
    X(cThinkPlGhA1, 0x1803A100, CHARGE)                                                                      \
    X(cThinkPlGhA2, 0x1803A200, REPEAT)                                                                      \
    X(cThinkPlGhA3, 0x1803A300, REPEAT)                                                                      \
    X(cThinkPlGhA4, 0x1803A400, A4)
// The row of `cThinkPlGhA2` has the kind REPEAT, so it becomes
// `HV_THINK_PL_GH_REPEAT(cThinkPlGhA2)` and declares that class. The id is dropped here.
#define HV_THINK_PL_GH_DECLARE(Name, Id, Kind) HV_THINK_PL_GH_##Kind(Name)
// The kind macros must still be defined at this point, as they expand here and not where the table
// is written. The table itself stays defined afterwards, so an including file can expand it again
// with another macro.
HV_THINK_PL_GH_LEAVES(HV_THINK_PL_GH_DECLARE)
#undef HV_THINK_PL_GH_DECLARE
#undef HV_THINK_PL_GH_CHARGE
#undef HV_THINK_PL_GH_REPEAT
#undef HV_THINK_PL_GH_A4
