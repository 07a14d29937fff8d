/*
 * Builds script programs as word vectors, steps them through cThinkScript and compares what the
 * owner logged with a hand-worked trace. The mark helper emits a command that the owner logs and
 * that ends the step, so a trace entry tells both which word was reached and in which frame. Table
 * rows run on a new script with an emptied trace, while other tests use the fixture's own scripts.
 * Results that no command shows, such as variables and conditions, are read back through getFree.
 * The owner has to be set before a program can run.
 */
#include "cThinkScript.h"
#include "FighterTestSupport.h"
#include "cThink.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace {

using S = cThinkScript;

/// Logs the commands the scripts send, with the frame, and answers conditions from a table.
class TraceThink : public cThink {
    ZE_CLASS(TraceThink, cThink)
public:
    // Answers 1 for code 0, which ends the script's step for this frame, and 0 for other codes.
    // mark() sends code 0, so two marks in a row land in two different frames.
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override {
        (void)character;
        mTrace.emplace_back(mFrame, u32(argument));
        return code == 0 ? 1 : 0;
    }
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override {
        (void)character;
        return code == 5 && argument == 1;
    }
    u32 mFrame = 0;
    std::vector<std::pair<u32, u32>> mTrace;  // (frame, command argument)
};
ZE_CLASS_DEFINE(TraceThink, cThink, Unit)

using Words = std::vector<u32>;
using Trace = std::vector<std::pair<u32, u32>>;

/// A yielding command that marks the trace with `mark`.
Words mark(u32 mark) { return {S::OpCommand, 0, mark}; }
Words cat(std::initializer_list<Words> parts) {
    Words joined;
    for (const Words& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}
// Hands over the vector's own data pointer, so the vector has to stay alive for the call that uses
// the program. A temporary such as callChain(11) does: it lives to the end of the full expression.
cThinkProgram view(const Words& words, u32 entry = 0) { return {words.data(), u32(words.size()), entry}; }
/// A program, the frames it runs and the trace they give.
struct TraceCase {
    const char* mName;
    Words mWords;
    u32 mFrames;
    Trace mExpected;
};

class ThinkScriptTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        mpChar = running();
        mpOwner.reset(new TraceThink);
        mScript.setOwner(mpOwner.get());
        mInterrupt.setOwner(mpOwner.get());
    }
    void TearDown() override {
        // The owner goes before the base TearDown, because its trace has to be released while the
        // main object's heaps still exist.
        mpOwner.reset();
        CharacterTest::TearDown();
    }
    /// `frames` frames of `words`; the commands' trace.
    Trace run(const Words& words, u32 frames) {
        EXPECT_TRUE(view(words).validate());
        return runOn(mScript, words, frames);
    }
    /// The same on a new script with the trace cleared, without the validation.
    Trace runFresh(const Words& words, u32 frames) {
        // With an emptied trace and a local script, a table row can't see the position, variables
        // or marks of the row before it.
        mpOwner->mTrace.clear();
        S script;
        script.setOwner(mpOwner.get());
        return runOn(script, words, frames);
    }
    Trace runOn(S& script, const Words& words, u32 frames) {
        for (u32 frame = 0; frame < frames; ++frame) {
            mpOwner->mFrame = frame;
            script.exec(mpChar, view(words));
        }
        return mpOwner->mTrace;
    }
    TestFighter* mpChar = nullptr;
    std::unique_ptr<TraceThink> mpOwner;  // its trace lives in the main object's heaps
    S mScript;
    S mInterrupt;
};

TEST_F(ThinkScriptTest, waitsYieldForTheirFramesAndTime) {
    // A mark ends its frame, so the wait behind it starts one frame later. WaitFrames 1: mark 1 in
    // frame 0, the wait in frame 1, mark 2 in frame 2, and in frame 3 Restart goes on to mark 1
    // within the same step. WaitTime 30 fills frames 1 to 30, so mark 2 lands in 31.
    const TraceCase kCases[] = {
        {"WaitFrames 1 yields once",
         cat({mark(1), {S::OpWaitFrames, 1}, mark(2), {S::OpRestart}}),
         4,
         {{0, 1}, {2, 2}, {3, 1}}},
        {"WaitFrames 0 never yields",
         cat({mark(1), {S::OpWaitFrames, 0}, mark(2), {S::OpRestart}}),
         3,
         {{0, 1}, {1, 2}, {2, 1}}},
        {"WaitTime 30 waits 30 frames", cat({mark(1), {S::OpWaitTime, 30}, mark(2)}), 32, {{0, 1}, {31, 2}}},
        {"WaitTime 0 goes on", cat({mark(1), {S::OpWaitTime, 0}, mark(2)}), 2, {{0, 1}, {1, 2}}},
    };
    for (const auto& row : kCases)
        EXPECT_EQ(runFresh(row.mWords, row.mFrames), row.mExpected) << row.mName;
}

TEST_F(ThinkScriptTest, loopsRunTheirPassesAndBreakAndContinueFindTheirBlocks) {
    // In the row with Break and Continue, variable 0 counts the passes. Pass 1 makes it 1, Default
    // breaks out of the switch and 7 is marked in frame 0. In frame 1 pass 2 makes it 2, Case 2
    // continues past the mark, and pass 3 marks 7 in the same step. Frame 2 finds the loop used up
    // and marks 9. If Break left the loop instead, 9 would come in frame 0.
    const TraceCase kCases[] = {
        {"Repeat 3 runs a yielding body three times",
         cat({{S::OpRepeat, 3}, mark(7), {S::OpEndRepeat}, mark(9)}),
         4,
         {{0, 7}, {1, 7}, {2, 7}, {3, 9}}},
        {"Repeat 0 skips its body", cat({{S::OpRepeat, 0}, mark(7), {S::OpEndRepeat}, mark(9)}), 1, {{0, 9}}},
        {"a nested loop in a skipped body is matched",
         cat({{S::OpRepeat, 0},
              {S::OpWhile, S::CondAlways, 0},
              mark(7),
              {S::OpEndWhile},
              {S::OpEndRepeat},
              mark(9)}),
         1,
         {{0, 9}}},
        {"Break leaves the switch, Continue the switch and the pass",
         cat({{S::OpRepeat, 3, S::OpAddFree, 0, 1, S::OpSwitch, 0, S::OpCase, 2, S::OpContinue, S::OpDefault,
               S::OpBreak, S::OpEndSwitch},
              mark(7),
              {S::OpEndRepeat},
              mark(9)}),
         3,
         {{0, 7}, {1, 7}, {2, 9}}},
        {"Break in an If ends the While",
         cat({{S::OpWhile, S::CondAlways, 0, S::OpIf, S::CondAlways, 0, S::OpBreak, S::OpEndIf,
               S::OpEndWhile},
              mark(9)}),
         1,
         {{0, 9}}},
        {"WhileNot runs while the condition fails",
         cat({{S::OpWhileNot, S::CondGreaterEqual, 0, 2, S::OpAddFree, 0, 1},
              mark(7),
              {S::OpEndWhile},
              mark(9)}),
         3,
         {{0, 7}, {1, 7}, {2, 9}}},
        {"TimedLoop 2 at step 1 runs twice",
         cat({{S::OpTimedLoop, 2}, mark(7), {S::OpEndTimedLoop}, mark(9)}),
         3,
         {{0, 7}, {1, 7}, {2, 9}}},
        {"If and Else",
         cat({{S::OpIf, 5, 0}, mark(1), {S::OpElse}, mark(2), {S::OpEndIf}, mark(3)}),
         2,
         {{0, 2}, {1, 3}}},
        {"the owner's condition",
         cat({{S::OpIfNot, 5, 1}, mark(1), {S::OpElse}, mark(2), {S::OpEndIf}}),
         1,
         {{0, 2}}},
    };
    for (const auto& row : kCases) {
        EXPECT_TRUE(view(row.mWords).validate()) << row.mName;
        EXPECT_EQ(runFresh(row.mWords, row.mFrames), row.mExpected) << row.mName;
    }
}

TEST_F(ThinkScriptTest, conditionsCompareTheTruncatedVariableUnsigned) {
    // The variable is cut towards zero and both sides then compare as unsigned: -1.0 becomes -1,
    // read as 4294967295 and so greater than 5, while 2.9 becomes 2. Index 16 lies past the last
    // variable; its condition fails even for Equal 0, although getFree(16) answers 0.
    const struct {
        u32 mCode;
        u32 mIndex;
        f32 mFree;
        s32 mValue;
        bool mHolds;
    } kCases[] = {
        {S::CondGreater, 0, -1.0f, 5, true},  // -1 compares as a large number
        {S::CondGreater, 0, -1.0f, 0, true},   {S::CondLess, 0, -1.0f, 5, false},
        {S::CondEqual, 0, 2.9f, 2, true},      {S::CondEqual, 0, -2.9f, -2, true},
        {S::CondNotEqual, 0, 1.0f, 1, false},  {S::CondGreaterEqual, 3, 3.0f, 3, true},
        {S::CondLessEqual, 3, 4.0f, 3, false}, {S::CondEqual, 16, 0.0f, 0, false},  // no variable 16
    };
    for (const auto& row : kCases) {
        S script;
        script.setOwner(mpOwner.get());
        if (row.mIndex < S::kFreeNum)
            script.mFree[row.mIndex] = row.mFree;
        // Variable 15 is the witness: it becomes 1 if the condition let the body run. WaitFrames
        // then ends the step.
        const Words words = {S::OpIf, row.mCode, row.mIndex, u32(row.mValue), S::OpSetFree,
                             15,      1,         S::OpEndIf, S::OpWaitFrames, 1};
        script.exec(mpChar, view(words));
        EXPECT_EQ(script.getFree(15) == 1, row.mHolds)
            << std::hex << row.mCode << " " << row.mFree << " " << row.mValue;
    }
    // These conditions take one argument word instead of an index and a value. Code 5 is answered
    // by the owner's table. The two CondRandom rows use arguments with a fixed outcome, so the
    // test doesn't depend on the draw.
    const struct {
        u32 mCode;
        u32 mArgument;
        bool mHolds;
    } kPlain[] = {
        {S::CondNone, 0, false},
        {S::CondAlways, 0, true},
        {0x70000009, 0, false},
        {S::CondRandom, 0, false},
        {S::CondRandom, 1u << 16 | 1, true},
        {5, 1, true},
        {5, 2, false},
    };
    for (const auto& row : kPlain) {
        S script;
        script.setOwner(mpOwner.get());
        const Words words = {S::OpIf,         row.mCode, row.mArgument, S::OpSetFree, 15, 1, S::OpEndIf,
                             S::OpWaitFrames, 1};
        script.exec(mpChar, view(words));
        EXPECT_EQ(script.getFree(15) == 1, row.mHolds) << std::hex << row.mCode << " " << row.mArgument;
    }
}

TEST_F(ThinkScriptTest, aSwitchRunsTheCaseOfTheTruncatedVariableOrItsDefault) {
    const Words words = cat({{S::OpSwitch, 0, S::OpCase, 1},
                             mark(1),
                             {S::OpBreak, S::OpCase, 2},
                             mark(2),
                             {S::OpBreak, S::OpDefault},
                             mark(3),
                             {S::OpBreak, S::OpEndSwitch},
                             mark(4)});
    for (const auto& [free, expected] : {std::pair{2.9f, 2u}, {1.0f, 1u}, {7.0f, 3u}}) {
        mpOwner->mTrace.clear();
        S script;
        script.setOwner(mpOwner.get());
        script.mFree[0] = free;
        // The first step stops at the mark inside the chosen body; the second resumes at its
        // Break, leaves the switch and marks 4. mFrame isn't changed in between, so both entries
        // carry frame 0.
        script.exec(mpChar, view(words));
        script.exec(mpChar, view(words));
        EXPECT_EQ(mpOwner->mTrace, (Trace{{0, expected}, {0, 4}})) << free;
        EXPECT_EQ(script.mFreeIndex, 0u);
    }
}

TEST_F(ThinkScriptTest, anEndlessLoopStopsAt3000StepsAndRestarts) {
    const Words words = {S::OpAddFree, 0, 1, S::OpWhile, S::CondAlways, 0, S::OpAddFree, 1, 1, S::OpEndWhile};
    EXPECT_EQ(mScript.mEndlessLoopMax, 3000u);
    mScript.exec(mpChar, view(words));
    EXPECT_EQ(mScript.mEndlessLoopCount, 3000u);
    EXPECT_EQ(mScript.getFree(0), 1);
    // AddFree 1 runs at steps 3, 6 and so on up to 3000, which makes 999 + 1 = 1000 passes.
    EXPECT_EQ(mScript.getFree(1), (3000 - 2) / 3 + 1);  // AddFree 0, then While, AddFree, EndWhile
    mScript.exec(mpChar, view(words));
    // The count of starts went from 1 to 2: the program began at the top again and its variables
    // survived the restart.
    EXPECT_EQ(mScript.getFree(0), 2);
}

/// A program whose main part calls routine 1, which calls routine 2, ... down to routine `depth`, which
/// marks 10; the main part marks 100 after the calls.
Words callChain(u32 depth) {
    Words words = cat({{S::OpCall, 0}, mark(100), {S::OpRestart}});
    words[1] = u32(words.size());
    for (u32 i = 1; i < depth; ++i) {
        // Taken before the insert below: a link is 3 words long, so the next routine starts 3 past
        // the current end. Routine 1 sits at offset 6 and calls offset 9.
        const u32 next = u32(words.size()) + 3;
        words.insert(words.end(), {S::OpCall, next, S::OpReturn});
    }
    words.insert(words.end(), {S::OpCommand, 0, 10, S::OpReturn});
    return words;
}

TEST_F(ThinkScriptTest, tenNestedCallsWorkAndTheEleventhRestarts) {
    EXPECT_EQ(run(callChain(10), 2), (Trace{{0, 10}, {1, 100}}));
    mpOwner->mTrace.clear();
    S script;
    script.setOwner(mpOwner.get());
    script.exec(mpChar, view(callChain(11)));
    // The eleventh call restarts the program before mark 10 is reached, and this repeats within
    // the one step until the limit of 3000 ends it.
    EXPECT_TRUE(mpOwner->mTrace.empty());
    EXPECT_EQ(script.mEndlessLoopCount, 3000u);
}

TEST_F(ThinkScriptTest, returnInsideACalleesRepeatKeepsTheCallersBlocks) {
    Words words =
        cat({{S::OpRepeat, 2, S::OpCall, 0}, mark(1), {S::OpEndRepeat}, mark(2), {S::OpWaitFrames, 100}});
    words[3] = u32(words.size());
    // The Return in the loop leaves the routine while its Repeat is open. That block has to go
    // with the call, or the caller's EndRepeat would close the loop of 5 instead of its own loop
    // of 2. The words behind that Return are not reached, but they close the loop for the
    // validator, which run() calls first.
    words = cat({words, {S::OpRepeat, 5}, mark(3), {S::OpReturn, S::OpEndRepeat, S::OpReturn}});
    EXPECT_EQ(run(words, 5), (Trace{{0, 3}, {1, 1}, {2, 3}, {3, 1}, {4, 2}}));
}

/// Seventeen nested blocks.
Words fullStack() {
    Words words;
    // The inclusive bound opens one block more than kBlockDepthMax. The condition has to hold,
    // since a failing If would skip its body and the nesting would not build up.
    for (u32 i = 0; i <= S::kBlockDepthMax; ++i)
        words.insert(words.end(), {S::OpIf, S::CondAlways, 0});
    return words;
}

TEST_F(ThinkScriptTest, malformedProgramsRestartAndTheStepGoesOn) {
    const struct {
        const char* mName;
        Words mTail;
    } kCases[] = {
        {"a closer in state 0", {S::OpEndIf}},
        {"an unmatched EndSwitch", {S::OpIf, S::CondAlways, 0, S::OpEndSwitch}},
        {"a Case outside a switch", {S::OpCase, 1}},
        {"a second Case in a case body", {S::OpSwitch, 0, S::OpDefault, S::OpCase, 0}},
        {"a Return without a call", {S::OpReturn}},
        {"a Break outside a loop", {S::OpIf, S::CondAlways, 0, S::OpBreak}},
        {"a Continue in a switch outside a loop", {S::OpSwitch, 0, S::OpDefault, S::OpContinue}},
        {"a Call offset outside the bank", {S::OpCall, 1000}},
        {"an operation word above 36", {37}},
        {"an operand cut by the bank's end", {S::OpRepeat}},
        {"a condition cut by the bank's end", {S::OpIf, S::CondEqual, 0}},
        {"a full block stack", fullStack()},
    };
    // Mark 1 takes frame 0. In frame 1 the tail restarts the program and the same step goes on to
    // mark 1 again; if the restart ended the step, the second entry would be absent.
    for (const auto& row : kCases)
        EXPECT_EQ(runFresh(cat({mark(1), row.mTail}), 2), (Trace{{0, 1}, {1, 1}})) << row.mName;
}

TEST_F(ThinkScriptTest, theValidatorRejectsUnmatchedClosersCutOperandsAndOutsideCalls) {
    // The Call rows sit on the bound: in a program of 3 words offset 2, the Return, is accepted
    // and offset 3, one past the end, is refused.
    const struct {
        Words mWords;
        bool mValid;
    } kCases[] = {
        {{S::OpIf, S::CondEqual, 0, 1, S::OpElse, S::OpEndIf}, true},
        {{S::OpIf, S::CondAlways, 0, S::OpEndWhile}, false},
        {{S::OpRepeat, 2, S::OpEndTimedLoop}, false},
        {{S::OpEndIf}, false},
        {{S::OpSwitch, 0}, false},
        {{S::OpCase, 1}, false},
        {{S::OpCall, 3, S::OpReturn}, false},
        {{S::OpCall, 2, S::OpReturn}, true},
        {{S::OpCommand, 0}, false},
        {{40}, false},
    };
    for (const auto& row : kCases)
        EXPECT_EQ(view(row.mWords).validate(), row.mValid) << row.mWords.size() << " " << row.mWords[0];
}

TEST_F(ThinkScriptTest, anInterruptThatDoesNotEndStopsTheWaitingMainProgramUntilEndInterrupt) {
    const Words main = cat({mark(1), {S::OpWaitFrames, 3}, mark(2)});
    const Words interrupt =
        cat({{S::OpIf, S::CondEqual, 0, 0, S::OpSetFree, 0, 1}, mark(50), {S::OpEndIf}, {S::OpEndInterrupt}});
    const Words quiet = cat({mark(1), {S::OpWaitFramesNoInterrupt, 2}, mark(2)});
    std::vector<bool> stopped;
    std::vector<u32> reports;
    // Frame 0: main marks 1 and the interrupt gets no turn. Frame 1: main waits, the interrupt
    // marks 50 and yields before EndInterrupt, so the stop flag is set. Frame 2: the interrupt
    // ends and main starts from the top instead of finishing its wait. Frame 3: main waits again,
    // and the interrupt, its variable 0 now 1, skips the mark and ends at once.
    for (u32 frame = 0; frame < 4; ++frame) {
        mpOwner->mFrame = frame;
        reports.push_back(mScript.execWithInterrupt(mpChar, view(main), mInterrupt, view(interrupt)));
        stopped.push_back(mScript.mIsInterruptStop);
    }
    EXPECT_EQ(mpOwner->mTrace, (Trace{{0, 1}, {1, 50}, {2, 1}}));
    EXPECT_EQ(stopped, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(reports, (std::vector<u32>{S::OpCommand, S::OpWaitFrames, S::OpCommand, S::OpWaitFrames}))
        << "a waiting main program reports its own wait, whatever its interrupt did";

    mpOwner->mTrace.clear();
    // New scripts are needed here: variable 0 of mInterrupt is already 1 and would keep 50 out of
    // the trace whatever the wait did.
    S quietMain;
    S freshInterrupt;
    quietMain.setOwner(mpOwner.get());
    freshInterrupt.setOwner(mpOwner.get());
    for (u32 frame = 0; frame < 4; ++frame) {
        mpOwner->mFrame = frame;
        quietMain.execWithInterrupt(mpChar, view(quiet), freshInterrupt, view(interrupt));
    }
    EXPECT_EQ(mpOwner->mTrace, (Trace{{0, 1}, {3, 2}}));
}

TEST_F(ThinkScriptTest, withoutAnOwnerItAnswers8AndChangesNothing) {
    S script;
    const Words words = {S::OpSetFree, 0, 5, S::OpWaitFrames, 1};
    EXPECT_EQ(script.exec(mpChar, view(words)), S::kCannotRun);
    EXPECT_EQ(script.mLastExecOp, 0u);
    EXPECT_EQ(script.getFree(0), 0);
    script.setOwner(mpOwner.get());
    EXPECT_EQ(script.exec(nullptr, view(words)), S::kCannotRun);
    EXPECT_EQ(script.exec(mpChar, view(words)), u32(S::OpWaitFrames));
    EXPECT_EQ(script.getFree(0), 5);
}

TEST_F(ThinkScriptTest, variableOperationsIgnoreIndicesFromSixteenAndClampAtZero) {
    const Words words = {S::OpSetFree,     0, 10, S::OpSubFree, 0,  11, S::OpSetFree,     1, 3,
                         S::OpSubFree,     1, 1,  S::OpAddFree, 2,  4,  S::OpAddFreeTime, 3, 2,
                         S::OpSubFreeTime, 3, 5,  S::OpSetFree, 16, 9,  S::OpRandomFree,  4, 0x00000007,
                         S::OpWaitFrames,  1};
    mScript.exec(mpChar, view(words));
    EXPECT_EQ(mScript.getFree(0), 0);
    EXPECT_EQ(mScript.getFree(1), 2);
    EXPECT_EQ(mScript.getFree(2), 4);
    EXPECT_EQ(mScript.getFree(3), 0);
    EXPECT_EQ(mScript.getFree(4), 7);  // range 0 above the base 7
    EXPECT_EQ(mScript.getFree(16), 0);
    mScript.setFree(16, 3);
    // The clamp at zero belongs to the subtracting operations; the setter stores a negative value
    // as it is.
    mScript.setFree(5, -4);
    EXPECT_EQ(mScript.getFree(5), -4);
}

TEST_F(ThinkScriptTest, actionsRequestTheModeAndActionBytesAndYield) {
    const Words words = {S::OpAction, 0x0C03, S::OpActionForce, 0x0205};
    EXPECT_EQ(mScript.exec(mpChar, view(words)), u32(S::OpAction));
    EXPECT_EQ(mpChar->mActReqNo, u16(3 | 12 << 8));
    // The first action ended its step, so this one resumes at the second operation.
    EXPECT_EQ(mScript.exec(mpChar, view(words)), u32(S::OpActionForce));
    EXPECT_EQ(mpChar->mActReqNo, u16(5 | 2 << 8));
    EXPECT_TRUE(mpChar->mUCharFlag0 & uCharacter::Flag0ForceRequest);
}

}  // namespace
