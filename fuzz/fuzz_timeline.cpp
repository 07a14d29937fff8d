// Timelines: the track records, names, key and value arrays and the string area checked at load, then
// every key and value read as the scheduler unit reads them. There is no resource manager: a missing file
// it was asked for would stop the process, so referenced resources stay null.
#include "ZeMemoryStream.h"
#include "rScheduler.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Reads each track's name and every key's frame, mode and value by the track's type, as the scheduler
// unit does; the volatile sums keep the reads from being left out.
void walk(const rScheduler& timeline) {
    volatile u32 sink = 0;
    volatile f32 values = 0.0f;
    for (u32 i = 0; i < timeline.getTrackNum(); ++i) {
        const rScheduler::Track& track = timeline.getTrack(i);
        if (track.mpName)
            sink = sink + u32(std::strlen(track.mpName));
        if (!track.mpKeys)
            continue;
        for (u32 k = 0; k < track.getKeyNum(); ++k) {
            sink = sink + track.getKeyFrame(k) + track.getKeyMode(k);
            switch (track.getType()) {
            case rScheduler::TypeVector:
                values = values + track.getComponent(k, 0) + track.getComponent(k, 3);
                break;
            case rScheduler::TypeBool:
                sink = sink + track.getByte(k);
                break;
            case rScheduler::TypeFloat:
                values = values + track.getFloat(k);
                break;
            case rScheduler::TypeString:
                if (track.mppStrings[k])
                    sink = sink + u32(std::strlen(track.mppStrings[k]));
                break;
            case rScheduler::TypeResource:
                if (track.mppResources[k])
                    sink = sink + track.mppResources[k]->getAttr();
                break;
            default:
                sink = sink + track.getWord(k);
                break;
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    ZeMemoryStream in(const_cast<uint8_t*>(data), u32(size), ZeMemoryStream::AccessRead);
    rScheduler timeline;
    if (timeline.load(in))
        walk(timeline);
    return 0;
}
