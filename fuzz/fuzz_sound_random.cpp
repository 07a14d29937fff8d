// Random request sets: the "DNRS" file (first byte even) or the "SoundRandom" document converted into the
// same records (first byte odd). Every set draws a few picks, and the table written as a file loads back.
#include "FuzzReload.h"
#include "ZeMemoryStream.h"
#include "rSoundRandom.h"

#include <cstddef>
#include <cstdint>

namespace {

void walk(rSoundRandom& table) {
    volatile u32 sink = 0;
    for (u32 i = 0; i < table.getRecordNum() && i < 256; ++i) {
        for (u32 pick = 0; pick < 4; ++pick)
            sink = sink + u32(table.pickRequest(table.getRecord(i).mNumber));
    }
}

void saveAndLoad(rSoundRandom& table) {
    if (table.getRecordNum() == 0)
        return;
    fuzzReload<rSoundRandom>(
        [&](ZeStream& out) { return table.rSoundRandom::save(out); },
        [&](const rSoundRandom& copy) { return copy.getRecordNum() == table.getRecordNum(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzLoadEither<rSoundRandom, rSoundRandomXml>(data, size, [](rSoundRandom& resource) {
        walk(resource);
        saveAndLoad(resource);
    });
}
