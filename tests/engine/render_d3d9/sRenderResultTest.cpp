/*
 * Checks how sRender turns Direct3D result codes into error text and which codes it lets pass. One
 * table drives the first test: formatResult must produce the listed message, or an empty one for
 * codes the checker ignores. Only the ignored codes are also handed to checkResult in that test,
 * because the others do not return. The second test passes three codes with messages to the shared
 * helper for fatal results.
 */
#include "sRender.h"

#include "../render/RenderResultChecks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct ResultCase {
    u32 mCode;
    const char* mpMessage;  // for the call text "CreateTexture(...)"; null when the checker returns
};

// Having a message does not follow from the failure bit: E_POINTER has the bit set and is ignored,
// while D3DOK_NOAUTOGEN has it clear and is reported. The ERR08 and ERR09 texts leave out the
// call, the others end with it.
const ResultCase kResultCases[] = {
    {0x00000000, nullptr},
    {0x00000001, nullptr},
    {0x80004003, nullptr},  // E_POINTER
    {0x8007000F, nullptr},
    {0x887A0001, nullptr},  // a Direct3D 10 code
    {0x8007000E, "ERR08 : Memory overrun."},
    {0x8876017C, "ERR08 : Memory overrun."},
    {0x8876086C, "ERR09 : Unsupported function."},
    {0x0876086F, "D3DOK_NOAUTOGEN : CreateTexture(...)"},
    {0x80004001, "E_NOTIMPL : CreateTexture(...)"},
    {0x80004002, "E_NOINTERFACE : CreateTexture(...)"},
    {0x80004005, "E_FAIL : CreateTexture(...)"},
    {0x80070057, "E_INVALIDARG : CreateTexture(...)"},
    {0x8876021C, "D3DERR_WASSTILLDRAWING : CreateTexture(...)"},
    {0x88760818, "D3DERR_WRONGTEXTUREFORMAT : CreateTexture(...)"},
    {0x88760819, "D3DERR_UNSUPPORTEDCOLOROPERATION : CreateTexture(...)"},
    {0x8876081A, "D3DERR_UNSUPPORTEDCOLORARG : CreateTexture(...)"},
    {0x8876081B, "D3DERR_UNSUPPORTEDALPHAOPERATION : CreateTexture(...)"},
    {0x8876081C, "D3DERR_UNSUPPORTEDALPHAARG : CreateTexture(...)"},
    {0x8876081D, "D3DERR_TOOMANYOPERATIONS : CreateTexture(...)"},
    {0x8876081E, "D3DERR_CONFLICTINGTEXTUREFILTER : CreateTexture(...)"},
    {0x8876081F, "D3DERR_UNSUPPORTEDFACTORVALUE : CreateTexture(...)"},
    {0x88760821, "D3DERR_CONFLICTINGRENDERSTATE : CreateTexture(...)"},
    {0x88760822, "D3DERR_UNSUPPORTEDTEXTUREFILTER : CreateTexture(...)"},
    {0x88760826, "D3DERR_CONFLICTINGTEXTUREPALETTE : CreateTexture(...)"},
    {0x88760827, "D3DERR_DRIVERINTERNALERROR : CreateTexture(...)"},
    {0x88760866, "D3DERR_NOTFOUND : CreateTexture(...)"},
    {0x88760867, "D3DERR_MOREDATA : CreateTexture(...)"},
    {0x88760868, "D3DERR_DEVICELOST : CreateTexture(...)"},
    {0x88760869, "D3DERR_DEVICENOTRESET : CreateTexture(...)"},
    {0x8876086A, "D3DERR_NOTAVAILABLE : CreateTexture(...)"},
    {0x8876086B, "D3DERR_INVALIDDEVICE : CreateTexture(...)"},
    {0x8876086D, "D3DERR_DRIVERINVALIDCALL : CreateTexture(...)"},
};

}  // namespace

TEST(RenderCheckResult, eachCodeGivesItsMessageOrReturns) {
    for (const ResultCase& c : kResultCases) {
        // The filler shows that an ignored code still writes an empty string; a buffer left alone
        // would keep this text and fail the comparison.
        char text[256] = "untouched";
        const u32 length = sRender::formatResult(s32(c.mCode), "CreateTexture(...)", text, sizeof(text));
        const char* expected = c.mpMessage ? c.mpMessage : "";
        EXPECT_EQ(length, std::strlen(expected)) << std::hex << c.mCode;
        EXPECT_STREQ(text, expected) << std::hex << c.mCode;
        if (!c.mpMessage)
            sRender::checkResult(s32(c.mCode), "CreateTexture(...)");
    }
}

TEST(RenderCheckResult, fatalResultsEndTheProgramWithTheirMessage) {
    // One code from each form of message: memory, unsupported function, and a name followed by the
    // call text.
    expectFatalResults({0x8876017C, 0x8876086C, 0x0876086F}, "CreateTexture(...)");
}
