// Times the stream voices' decoding: a 60-second 48 kHz stereo Ogg Vorbis file made at start-up, decoded
// through its stream source by the half-filling path for 1 and 8 voices, next to one bare ov_read_float pass
// over the same file measured in the same run.
#include "SoundFile.h"
#include "SoundSystemSupport.h"
#include "ZeMemoryStream.h"
#include "rSoundSourceOggVorbis.h"
#include "sSoundNVoice.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr u32 kSeconds = 60;
constexpr u32 kHalves = kSeconds * 2;  // half a second each

/// Memory reads for a bare decoder.
struct MemoryFile {
    const std::string* mpBytes;
    size_t mAt;
};

size_t readMemory(void* to, size_t size, size_t count, void* source) {
    auto& file = *static_cast<MemoryFile*>(source);
    const size_t bytes = std::min(size * count, file.mpBytes->size() - file.mAt);
    std::memcpy(to, file.mpBytes->data() + file.mAt, bytes);
    file.mAt += bytes;
    return size ? bytes / size : 0;
}

/// One bare ov_read_float pass over the file, the samples left where the decoder puts them; frames decoded.
u64 decodeBare(const std::string& bytes) {
    MemoryFile file{&bytes, 0};
    OggVorbis_File decoder;
    if (ov_open_callbacks(&file, &decoder, nullptr, 0, {readMemory, nullptr, nullptr, nullptr}) != 0)
        return 0;
    u64 frames = 0;
    int section = 0;
    float** pcm = nullptr;
    for (long got; (got = ov_read_float(&decoder, &pcm, 4096, &section)) > 0;)
        frames += u64(got);
    ov_clear(&decoder);
    return frames;
}

f64 secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<f64>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    std::string ogg = buildOgg(sineSignal(kSeconds * 48000, {440.0f, 660.0f}, 0.4f), 48000, {}).mBytes;

    SoundTestMain main;
    auto sound = std::make_unique<sSoundN>(false);
    sound->reconfigure(128, 8, 2, true, true, true);
    holdWorkers(*sound);
    auto* source = new rSoundSourceMusic;
    ZeMemoryStream in(ogg.data(), u32(ogg.size()), ZeMemoryStream::AccessRead);
    source->load(in);
    // The voices take the stream source as a started voice holds it: their own decoder and read position.
    rSoundStreamRequest::StreamSource stream;
    stream.setSource(source, 0);
    stream.setInfo(nullptr);
    for (u32 v = 0; v < 8; ++v) {
        sSoundN::StreamVoice& voice = sound->getStreamVoice(v);
        voice.mpSource = &stream;
        voice.mChannelNum = stream.getChannelNum();
        voice.mReader = {};
        voice.mReader.mpPosition = &voice.mReadPosition;
        voice.mIsDecoderOpen = stream.openVorbis(&voice.mReader, voice.mpDecoder) == 0;
    }

    std::printf("%-26s %14s\n", "decoding", "audio s / s");
    decodeBare(ogg);  // warm
    auto start = std::chrono::steady_clock::now();
    const u64 frames = decodeBare(ogg);
    const f64 plain = f64(frames) / 48000.0 / secondsSince(start);
    std::printf("%-26s %14.1f\n", "bare ov_read_float", plain);
    for (u32 voices : {1u, 8u}) {
        for (u32 v = 0; v < voices; ++v) {
            sSoundN::StreamVoice& voice = sound->getStreamVoice(v);
            ov_pcm_seek(voice.mpDecoder, 0);
            voice.mDecodePosition = 0;
            voice.mIsEnded = false;
        }
        start = std::chrono::steady_clock::now();
        for (u32 h = 0; h < kHalves; ++h) {
            for (u32 v = 0; v < voices; ++v)
                sound->fillStreamHalf(sound->getStreamVoice(v), h % 2);
        }
        const f64 rate = kSeconds * voices / secondsSince(start);
        char what[64];
        std::snprintf(what, sizeof(what), "%u voice%s (ratio %.2fx)", voices, voices == 1 ? "" : "s",
                      rate / plain);
        std::printf("%-26s %14.1f\n", what, rate);
    }
    for (u32 v = 0; v < 8; ++v)
        sound->getStreamVoice(v).stopNow();
    sound.reset();
    source->release();
    return 0;
}
