// Sound request tables: the "SREQ" file (first byte even) with its records, speaker tables, package paths
// and random table path, or the "SoundRequest" document converted into the same records (first byte odd).
// Every request is found again, its speaker set placed, and the table written as a file loads back.
#include "FuzzReload.h"
#include "FuzzSound.h"
#include "ZeMemoryStream.h"
#include "rSoundRequest.h"

#include <cstddef>
#include <cstdint>

namespace {

void walk(const rSoundRequest& table) {
    volatile u32 sink = 0;
    for (u32 i = 0; i < table.getRecordNum(); ++i) {
        const rSoundRequest::Record& record = table.getRecord(i);
        if (!table.findRequest(record.mReqNo))
            __builtin_trap();
        sink = sink + table.getSpeakerSet(record) + (table.getPackage(record) ? 1 : 0);
    }
    fuzzWalkSpeakerTables(table.getSpeakerTables());
}

void saveAndLoad(rSoundRequest& table) {
    fuzzReload<rSoundRequest>(
        [&](ZeStream& out) { return table.rSoundRequest::save(out); },
        [&](const rSoundRequest& copy) { return copy.getRecordNum() == table.getRecordNum(); },
        table.getRecordNum() != 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzLoadEither<rSoundRequest, rSoundRequestXml>(data, size, [](rSoundRequest& resource) {
        walk(resource);
        saveAndLoad(resource);
    });
}
