// Stream request tables: the "STRQ" file (first byte even) with its source records and paths, request
// records, speaker tables and random table path, or the "SoundStreamRequest" document converted into the
// same records (first byte odd). Every request is found again with its stream source and speaker set, and
// the table written as a file loads back.
#include "FuzzReload.h"
#include "FuzzSound.h"
#include "ZeMemoryStream.h"
#include "rSoundStreamRequest.h"

#include <cstddef>
#include <cstdint>

namespace {

void walk(const rSoundStreamRequest& table) {
    volatile u32 sink = 0;
    for (u32 i = 0; i < table.getRecordNum(); ++i) {
        const rSoundStreamRequest::Record& record = table.getRecord(i);
        if (!table.findRequest(record.mReqNo))
            __builtin_trap();
        sink = sink + table.getSpeakerSet(record);
        if (const rSoundStreamRequest::StreamSource* source = table.getStreamSource(record))
            sink = sink + source->getDataSize() + source->getChannelNum();
    }
    fuzzWalkSpeakerTables(table.getSpeakerTables());
}

void saveAndLoad(rSoundStreamRequest& table) {
    fuzzReload<rSoundStreamRequest>(
        [&](ZeStream& out) { return table.rSoundStreamRequest::save(out); },
        [&](const rSoundStreamRequest& copy) { return copy.getRecordNum() == table.getRecordNum(); },
        table.getRecordNum() != 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzLoadEither<rSoundStreamRequest, rSoundStreamRequestXml>(data, size,
                                                                       [](rSoundStreamRequest& resource) {
                                                                           walk(resource);
                                                                           saveAndLoad(resource);
                                                                       });
}
