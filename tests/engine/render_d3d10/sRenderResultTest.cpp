/*
 * Checks how sRender turns device result codes into messages and which codes end the program.
 * formatResult writes the message for a fatal code and returns its length, or 0 for a code that
 * checkResult hands back to its caller. One table of codes and texts drives the message test,
 * while the other tests cover the ending itself, the codes that return and a short buffer.
 */
#include "sRender.h"

#include "../render/RenderResultChecks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct FatalCase {
    u32 mCode;
    const char* mpMessage;  // what the program ends with for the call text "pDevice->Call(x)"
};

// The ERR08 and ERR09 messages leave out the call text; the others are the code's name, " : " and
// the call.
const FatalCase kFatalCases[] = {
    {0x8007000E, "ERR08 : Memory overrun."},
    {0x887A0004, "ERR09 : Unsupported function."},
    {0x887A0001, "ERR09 : Unsupported function."},
    {0x8876086C, "ERR09 : Unsupported function."},
    {0x80004005, "E_FAIL : pDevice->Call(x)"},
    {0x80070057, "E_INVALIDARG : pDevice->Call(x)"},
    {0x8876021C, "D3DERR_WASSTILLDRAWING : pDevice->Call(x)"},
    {0x88790001, "D3D10_ERROR_TOO_MANY_UNIQUE_STATE_OBJECTS : pDevice->Call(x)"},
    {0x88790002, "D3D10_ERROR_FILE_NOT_FOUND : pDevice->Call(x)"},
    {0x887A0002, "DXGI_ERROR_NOT_FOUND : pDevice->Call(x)"},
    {0x887A0003, "DXGI_ERROR_MORE_DATA : pDevice->Call(x)"},
    {0x887A0005, "DXGI_ERROR_DEVICE_REMOVED : pDevice->Call(x)"},
    {0x887A0006, "DXGI_ERROR_DEVICE_HUNG : pDevice->Call(x)"},
    {0x887A0007, "DXGI_ERROR_DEVICE_RESET : pDevice->Call(x)"},
    {0x887A000A, "DXGI_ERROR_WAS_STILL_DRAWING : pDevice->Call(x)"},
    {0x887A0020, "DXGI_ERROR_DRIVER_INTERNAL_ERROR : pDevice->Call(x)"},
    {0x887A0021, "DXGI_ERROR_NONEXCLUSIVE : pDevice->Call(x)"},
};

}  // namespace

TEST(RenderCheckResult, everyNamedFailureMapsToItsMessage) {
    for (const FatalCase& c : kFatalCases) {
        char text[256];
        EXPECT_EQ(sRender::formatResult(s32(c.mCode), "pDevice->Call(x)", text, sizeof(text)),
                  std::strlen(c.mpMessage))
            << std::hex << c.mCode;
        EXPECT_STREQ(text, c.mpMessage) << std::hex << c.mCode;
    }
}

TEST(RenderCheckResult, fatalResultsEndTheProgramWithTheirMessage) {
    // One code for each kind of message: ERR08, ERR09 and a name with the call text.
    expectFatalResults({0x8007000E, 0x887A0001, 0x887A0006}, "pDevice->Call(x)");
}

TEST(RenderCheckResult, successStatusAndUnnamedFailuresReturnUnchanged) {
    // Failures are among them: 0x80004001 has its top bit set, yet it has no message and so does
    // not end the program.
    const u32 kReturned[] = {
        0x0,        0x1,       0x087A0001 /* DXGI_STATUS_OCCLUDED */, 0x80004001 /* E_NOTIMPL */, 0x887A0022,
        0x8007000F, 0xFFFFFFFF};
    for (u32 code : kReturned) {
        // Filled beforehand to show that formatResult clears the buffer even when it has no
        // message.
        char text[16] = "untouched";
        EXPECT_EQ(sRender::formatResult(s32(code), "call", text, sizeof(text)), 0u) << std::hex << code;
        EXPECT_STREQ(text, "") << std::hex << code;
        EXPECT_EQ(sRender::checkResult(s32(code), "call"), s32(code)) << std::hex << code;
    }
}

TEST(RenderCheckResult, longCallTextsAreCutToTheBuffer) {
    char text[12];
    // Twelve bytes hold 11 characters and the terminator. The result is the length actually
    // written, not that of the full message.
    EXPECT_EQ(sRender::formatResult(s32(0x80004005), "pDevice->LongCall()", text, sizeof(text)), 11u);
    EXPECT_STREQ(text, "E_FAIL : pD");
}
