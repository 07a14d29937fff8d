// Message files: the set read in place and indexed, then every message laid out whole, by page and by
// line, walked as drawing does (scrolled too) and measured.
#include "ZeMemoryStream.h"
#include "cMessageSet.h"
#include "rMessage.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr u32 kMessageMax = 4096;  // enough to reach every kind of message of a small input

void layOut(const cMessageSet& set, const cMessageSet::Instruction* start) {
    const cMessageSet::Box box = {10.0f, 20.0f, 20.0f, 20.0f};
    cMessageSet::Box out;
    for (u32 mode : {cMessageSet::ModeWhole, cMessageSet::ModePage, cMessageSet::ModeLine})
        set.layout(start, box, cMessageSet::FlagRight, nullptr, mode, out);
    set.getLength(start, box, 0);
    cMessageSet::DrawState state;
    cMessageSet::resetDrawState(state, cMessageSet::FlagCentre);
    volatile f32 sum = 0.0f;
    // Page by page, at most as many pages as the area has instructions.
    u32 pages = u32(set.getAreaEnd() - set.getAreaBegin()) + 1;
    for (const cMessageSet::Instruction* page = start; page && pages-- > 0;) {
        const cMessageSet::Instruction* next = set.findPageEnd(page, state);
        set.walk(page, next, state, out.w, 40.0f, 33,
                 [&](const cMessageSet::Cell& cell) { sum = sum + cell.mScreen.x + cell.mTexels.w; });
        page = next;
    }
    cMessageSet::resetDrawState(state, cMessageSet::FlagScroll);
    set.walk(start, nullptr, state, 0.0f, 100.0f, 33,
             [&](const cMessageSet::Cell& cell) { sum = sum + cell.mScreen.y; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    auto* resource = new rMessage;
    ZeMemoryStream stream(const_cast<uint8_t*>(data), u32(size), ZeMemoryStream::AccessRead);
    if (!resource->load(stream)) {
        resource->release();
        return 0;
    }
    cMessageSet set;
    if (!set.attach(resource))
        return 0;
    for (u32 number = 0; number < set.getMessageNum() && number < kMessageMax; ++number) {
        set.hasMessage(s32(number));
        if (const cMessageSet::Instruction* start = set.getMessageStart(s32(number)))
            layOut(set, start);
    }
    return 0;
}
