// Think-script words as outside data gives them: the form check reads only inside the words, and a program
// it accepts is walked operation by operation, as the interpreter steps through it, without leaving the bank.
#include "FuzzCheck.h"
#include "cThinkProgram.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    // The first byte picks the entry; the rest are the words, cut to whole words.
    std::vector<u32> words((size - 1) / sizeof(u32));
    if (!words.empty())
        std::memcpy(words.data(), data + 1, words.size() * sizeof(u32));
    cThinkProgram program;
    program.mpBank = words.data();
    program.mWordNum = u32(words.size());
    program.mEntry = words.empty() ? 0 : data[0] % u32(words.size());
    const bool valid = program.validate();
    for (u32 at = 0; at < program.mWordNum; ++at)
        check(program.operandCount(at) <= 3);
    if (!valid)
        return 0;
    u32 depth = 0;
    for (u32 at = 0; at < program.mWordNum;) {
        const s32 operands = program.operandCount(at);
        check(operands >= 0 && at + 1 + u32(operands) <= program.mWordNum);
        const u32 op = words[at];
        if (op == cThinkProgram::OpCall)
            check(words[at + 1] < program.mWordNum);
        if (op == cThinkProgram::OpIf || op == cThinkProgram::OpIfNot || op == cThinkProgram::OpWhile ||
            op == cThinkProgram::OpWhileNot || op == cThinkProgram::OpRepeat ||
            op == cThinkProgram::OpTimedLoop || op == cThinkProgram::OpSwitch)
            ++depth;
        if (op == cThinkProgram::OpEndIf || op == cThinkProgram::OpEndWhile ||
            op == cThinkProgram::OpEndRepeat || op == cThinkProgram::OpEndTimedLoop ||
            op == cThinkProgram::OpEndSwitch) {
            check(depth > 0);
            --depth;
        }
        at += 1 + u32(operands);
    }
    check(depth == 0);
    return 0;
}
