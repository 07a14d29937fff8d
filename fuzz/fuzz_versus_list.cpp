// The versus list's scripts over message numbers and parameters as other machines send them: a player or
// team parameter reaches the drawing only inside 0-15, and a script never reads past its end or its
// parameters. The bytes after the header run as a script of their own, as a script table from data would.
// Input: language, game rule, message number, the last data post's player, eight little-endian parameters,
// then the codes of the extra script.
#include "FuzzCheck.h"
#include "cNetMessageScript.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

class CheckingSink final : public cNetMessageScript::Sink {
public:
    explicit CheckingSink(s32 lastPost) : mLastPost(lastPost) {}
    void text(s32) override { ++mDrawn; }
    void player(s32 player) override { check(player >= 0 && player < 16); }
    void team(s32 value, bool isPlayer) override { check(!isPlayer || (value >= 0 && value < 16)); }
    void signedValue(s32, bool) override { ++mDrawn; }
    void number(s32) override { ++mDrawn; }
    void newLine() override { ++mLines; }
    void space() override {}
    void colour(u32 index) override { check(index <= 0xFFFF); }
    void appSys(s32, s32) override {}
    void resetFont() override {}
    void capital() override {}
    bool isLastDataPost(s32 player) const override { return player == mLastPost; }

    u32 mDrawn = 0;
    u32 mLines = 0;

private:
    s32 mLastPost;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kHead = 4 + 4 * cNetMessageScript::kParamNum;
    if (size < kHead || size > 4096)
        return 0;
    const u32 language = data[0];
    const s32 rule = s8(data[1]);
    const s32 msgNo = s8(data[2]);
    const s32 lastPost = s8(data[3]);
    s32 params[cNetMessageScript::kParamNum];
    for (u32 i = 0; i < cNetMessageScript::kParamNum; ++i) {
        const uint8_t* p = data + 4 + 4 * i;
        params[i] = s32(u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24);
    }
    CheckingSink sink(lastPost);
    cNetMessageScript::run(cNetMessageScript::getScript(language, msgNo), params, rule, sink);
    // The extra script in a block of exactly its codes and the end code.
    std::vector<u16> script((size - kHead) / 2 + 1, cNetMessageScript::End);
    for (size_t i = 0; i + 1 < script.size(); ++i)
        script[i] = u16(data[kHead + 2 * i] | data[kHead + 2 * i + 1] << 8);
    CheckingSink extra(lastPost);
    cNetMessageScript::run(script.data(), params, rule, extra);
    check(extra.mLines < script.size());
    return 0;
}
