// Speaker sets: the XML document of speakers with their positions, orientations and directional curves,
// converted into speaker tables as a request table does and every speaker placed from them.
#include "FuzzSound.h"
#include "ZeMemoryStream.h"
#include "rSoundSpeakerSetXml.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    ZeMemoryStream in(const_cast<uint8_t*>(data), u32(size), ZeMemoryStream::AccessRead);
    auto* set = new rSoundSpeakerSetXml;
    if (set->load(in)) {
        const rSoundSpeakerSetXml* const sets[] = {set, nullptr, set};
        SoundSpeakerTables tables;
        if (tables.convert(sets, 3))
            fuzzWalkSpeakerTables(tables);
    }
    set->release();
    return 0;
}
