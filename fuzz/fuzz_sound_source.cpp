// Sound sources: an FWSE ADPCM file (first byte even) whose header and loop record are checked and whose
// sample is then played through the voices' reader, or an Ogg Vorbis file (first byte odd) whose headers
// and loop comments are read and whose audio is then decoded as the stream thread decodes it.
#include "FuzzSound.h"
#include "ZeMemoryStream.h"
#include "rSoundSourceADPCM.h"
#include "rSoundSourceOggVorbis.h"
#include "rSoundStreamRequest.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void playAdpcm(rSoundSourceADPCM& source) {
    const FwseHeader& header = source.getHeader();
    const u8* bytes = source.getMemoryData();
    SampleDescriptor descriptor;
    descriptor.set(bytes, header.mHeaderSize, bytes + header.mHeaderSize, source.getDataSize());
    fuzzPlaySample(&descriptor);
}

/// Decodes up to 16 blocks of 1024 frames.
void decodeVorbis(rSoundSource& source) {
    rSoundStreamRequest::StreamSource stream;
    stream.setSource(&source, 0);
    stream.setInfo(nullptr);
    rSoundStreamRequest::StreamSource::Reader reader;
    OggVorbis_File file;
    if (stream.openVorbis(&reader, &file) == 0) {
        constexpr u32 kFrames = 1024;
        std::vector<f32> storage(6 * kFrames);
        f32* outputs[6];
        for (u32 c = 0; c < 6; ++c)
            outputs[c] = storage.data() + c * kFrames;
        for (u32 b = 0; b < 16 && stream.decode(&file, outputs, kFrames) == kFrames; ++b) {
        }
    }
    ov_clear(&file);
    stream.close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 20)
        return 0;
    ZeMemoryStream in(const_cast<uint8_t*>(data + 1), u32(size - 1), ZeMemoryStream::AccessRead);
    if ((data[0] & 1) == 0) {
        auto* source = new rSoundSourceSE;
        if (source->load(in))
            playAdpcm(*source);
        source->release();
        return 0;
    }
    auto* source = new rSoundSourceMusic;
    if (source->load(in))
        decodeVorbis(*source);
    source->release();
    return 0;
}
