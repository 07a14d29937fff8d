#pragma once
// The device result checks both renderers' tests share.
#include "../base/ZeTestFolder.h"
#include "ZeError.h"
#include "sRender.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

/// Each code ends the program through the result check of `call`, with exactly the message the renderer
/// formats for it.
inline void expectFatalResults(std::initializer_list<u32> codes, const char* call) {
    for (u32 code : codes) {
        char text[256];
        sRender::formatResult(s32(code), call, text, sizeof(text));
        std::string pattern = "^";
        for (const char* c = text; *c; ++c)
            pattern += (*c == '(' || *c == ')' || *c == '.') ? std::string("\\") + *c : std::string(1, *c);
        EXPECT_EXIT(
            {
                zeSetMessageHandler(kZeFatalHandler, fatalToStderr, 0);
                sRender::checkResult(s32(code), call);
            },
            testing::ExitedWithCode(1), pattern + "$")
            << std::hex << code;
    }
}
