#pragma once
// The authoring form of the think programs: words written through named operations, with routines that
// the program calls placed once after its main words.
#include "cThinkProgram.h"

#include <initializer_list>

/// Assembles a program into a fixed bank: the main words, then each routine it calls once, with `Return`
/// after it. The banks are static data, built once without the heaps.
class cThinkAsm {
public:
    static constexpr u32 kBankWordMax = 6144;
    static constexpr u32 kCallMax = 1024;
    using Routine = void (*)(cThinkAsm&);

    explicit cThinkAsm(u32* bank) : mpWords(bank) {}

    /// A program assembled once by `main` into static words.
    struct Bank {
        explicit Bank(void (*main)(cThinkAsm&)) {
            cThinkAsm a(mWords);
            main(a);
            mProgram = cThinkProgram{mWords, a.finish(), 0};
        }
        Bank(const Bank&) = delete;  // the program points into the bank's own words
        Bank& operator=(const Bank&) = delete;
        u32 mWords[kBankWordMax] = {};
        cThinkProgram mProgram;
    };

    cThinkAsm& w(std::initializer_list<u32> words) {
        for (const u32 word : words) {
            if (mNum < kBankWordMax)
                mpWords[mNum] = word;
            ++mNum;
        }
        return *this;
    }
    cThinkAsm& act(u8 mode, u8 action) { return w({cThinkProgram::OpAction, u32(mode) | u32(action) << 8}); }
    cThinkAsm& actForce(u8 mode, u8 action) {
        return w({cThinkProgram::OpActionForce, u32(mode) | u32(action) << 8});
    }
    cThinkAsm& cmd(u32 code, s32 argument = 0) { return w({cThinkProgram::OpCommand, code, u32(argument)}); }
    cThinkAsm& voice(u32 cue) { return cmd(18, s32(cue)); }
    cThinkAsm& when(u32 code, s32 argument = 0) { return w({cThinkProgram::OpIf, code, u32(argument)}); }
    cThinkAsm& unless(u32 code, s32 argument = 0) { return w({cThinkProgram::OpIfNot, code, u32(argument)}); }
    /// True at `a` in `b`.
    cThinkAsm& chance(u32 a, u32 b) { return when(cThinkProgram::CondRandom, s32(a << 16 | b)); }
    cThinkAsm& freeIs(u32 code, u32 index, s32 value) {
        return w({cThinkProgram::OpIf, code, index, u32(value)});
    }
    cThinkAsm& otherwise() { return w({cThinkProgram::OpElse}); }
    cThinkAsm& end() { return w({cThinkProgram::OpEndIf}); }
    cThinkAsm& whileNot(u32 code, s32 argument = 0) {
        return w({cThinkProgram::OpWhileNot, code, u32(argument)});
    }
    cThinkAsm& untilChance(u32 b) { return whileNot(cThinkProgram::CondRandom, s32(1u << 16 | b)); }
    cThinkAsm& endWhile() { return w({cThinkProgram::OpEndWhile}); }
    cThinkAsm& repeat(u32 n) { return w({cThinkProgram::OpRepeat, n}); }
    cThinkAsm& endRepeat() { return w({cThinkProgram::OpEndRepeat}); }
    cThinkAsm& leave() { return w({cThinkProgram::OpBreak}); }
    cThinkAsm& wait(u32 frames) { return w({cThinkProgram::OpWaitFrames, frames}); }
    cThinkAsm& ret() { return w({cThinkProgram::OpReturn}); }
    cThinkAsm& startOver() { return w({cThinkProgram::OpRestart}); }
    cThinkAsm& giveWay() { return w({cThinkProgram::OpEndInterrupt}); }
    /// Holds for good: the program is done.
    cThinkAsm& hold() { return w({cThinkProgram::OpWhile, cThinkProgram::CondAlways, 0}).wait(1).endWhile(); }
    cThinkAsm& call(Routine routine) {
        w({cThinkProgram::OpCall, 0});
        if (mCallNum < kCallMax)
            mCalls[mCallNum] = {mNum - 1, routine};
        ++mCallNum;
        return *this;
    }
    /// The main words end by starting over; the routines follow. The word count, or 0 when the bank is
    /// too small.
    u32 finish() {
        startOver();
        for (u32 i = 0; i < mCallNum && i < kCallMax; ++i) {
            const Routine routine = mCalls[i].mRoutine;
            u32 at = mNum;
            for (u32 j = 0; j < i; ++j) {
                if (mCalls[j].mRoutine == routine) {
                    at = mCalls[j].mTarget;
                    break;
                }
            }
            if (at == mNum) {
                routine(*this);
                ret();
            }
            mCalls[i].mTarget = at;
            if (mCalls[i].mOperand < kBankWordMax)
                mpWords[mCalls[i].mOperand] = at;
        }
        return mNum <= kBankWordMax && mCallNum <= kCallMax ? mNum : 0;
    }

private:
    struct Call {
        u32 mOperand = 0;
        Routine mRoutine = nullptr;
        u32 mTarget = 0;
    };
    u32* mpWords;
    u32 mNum = 0;
    Call mCalls[kCallMax];
    u32 mCallNum = 0;
};
