/*
 * Synthesises audio test content in memory. A Signal, for example from sineSignal, goes through
 * buildFwse or buildOgg and comes out as the bytes of a sound file; decodeOggDirect turns Ogg
 * bytes back into a Signal. buildPackage wraps FWSE bytes as program 1, split 1, and
 * buildRequestTable writes requests that point at that same pair, so the numbers in the two must
 * stay equal. Signals are indexed by channel first, and both encoders take the frame count from
 * channel 0, so the other channels must be at least as long.
 */
#include "SoundBuilder.h"

#include "AdpcmDecoder.h"
#include "FwseFormat.h"
#include "ZeMemoryStream.h"
#include "rSoundPackage.h"
#include "rSoundRequest.h"
#include "rSoundSourceADPCM.h"

#include <vorbis/vorbisenc.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

Signal sineSignal(u32 frames, const std::vector<float>& hz, float level, u32 rate) {
    Signal signal(hz.size(), std::vector<float>(frames));
    for (size_t c = 0; c < hz.size(); ++c) {
        for (u32 i = 0; i < frames; ++i)
            signal[c][i] = level * float(std::sin(2.0 * 3.14159265358979323846 * hz[c] * i / rate));
    }
    return signal;
}

// Shifts the bytes out lowest first, so the result is little-endian on any host: 0x11223344 is
// appended as 44 33 22 11.
void putU32(std::string& out, u32 value) {
    for (u32 i = 0; i < 4; ++i)
        out.push_back(char(value >> (8 * i)));
}

// Overwrites four bytes in place and never grows the string, so `bytes` must already reach offset
// + 4.
void setU32(std::string& bytes, u32 offset, u32 value) { std::memcpy(&bytes[offset], &value, 4); }

std::string buildFwse(const Signal& signal, const FwseOptions& options) {
    const u32 channels = u32(signal.size());
    const u32 frames = channels ? u32(signal[0].size()) : 0;
    const u32 headerSize =
        options.mHeaderSize ? options.mHeaderSize : FwseLoopRecord::headerSizeFor(channels);

    // The nibble stream, channel by channel and frame by frame, and the decoder that follows it.
    std::vector<u8> nibbles;
    // One decoder state per channel, carried through the whole signal; the signal may have at most
    // kChannelMax channels.
    AdpcmDecoder::Channel state[AdpcmDecoder::kChannelMax];
    FwseLoopRecord loop;
    loop.mLoopStart = options.mLoopStart;
    loop.mLoopEnd = options.mLoopEnd;
    for (u32 i = 0; i < frames; ++i) {
        for (u32 c = 0; c < channels; ++c) {
            // Scales the sample to the range of the decoder's output, so the two can be subtracted
            // directly: 0.5 becomes 245760.
            const double target = double(signal[c][i]) * 491520.0;
            u32 best = 0;
            double bestError = 1e300;
            for (u32 n = 0; n < 16; ++n) {
                // step changes the state it is given, so each of the 16 candidates is tried on a
                // copy. Only the winner is then run on the real state, which keeps the encoder in
                // the state a player will reach and stops errors from adding up unseen.
                AdpcmDecoder::Channel trial = state[c];
                const double error = std::fabs(AdpcmDecoder::step(trial, n) - target);
                // The strict comparison lets the lowest nibble win a tie.
                if (error < bestError) {
                    bestError = error;
                    best = n;
                }
            }
            nibbles.push_back(u8(best));
            const s32 value = AdpcmDecoder::step(state[c], best);
            // Decoded values, not the input, go into the loop record, interleaved by channel. In
            // stereo with loop start 100, frame 103 of channel 1 lands in slot (103 - 100) * 2 + 1
            // = 7.
            if (options.mLoopStart >= 0 && i >= u32(options.mLoopStart) &&
                i < u32(options.mLoopStart) + FwseLoopRecord::kFrameNum)
                loop.mFrames[(i - u32(options.mLoopStart)) * channels + c] = value;
        }
        // Taken after every channel has stepped through the last recorded frame, so the saved
        // state is the one needed to decode the frame that follows the record. A negative loop
        // start skips this.
        if (options.mLoopStart >= 0 && i + 1 == u32(options.mLoopStart) + FwseLoopRecord::kFrameNum) {
            for (u32 c = 0; c < channels; ++c) {
                loop.mSample[c] = state[c].mSample;
                loop.mStepIndex[c] = state[c].mStepIndex;
            }
        }
    }
    // Two nibbles share a byte, the earlier one in the high half, and an odd count is rounded up:
    // 3, 10, 5 become 0x3A, 0x50.
    std::string data((nibbles.size() + 1) / 2, '\0');
    for (size_t k = 0; k < nibbles.size(); ++k)
        data[k / 2] = char(u8(data[k / 2]) | (k % 2 ? nibbles[k] : nibbles[k] << 4));

    FwseHeader header;
    header.mMagic = FwseHeader::kMagic;
    header.mVersion = FwseHeader::kVersion;
    header.mFileSize = headerSize + u32(data.size());
    header.mHeaderSize = headerSize;
    header.mChannelNum = channels;
    // Counts frames, not nibbles: one second of stereo at 48000 gives 48000 here and 96000
    // nibbles.
    header.mSampleNum = frames;
    header.mSampleRate = options.mRate;
    header.mBitsPerSample = FwseHeader::kBitsPerSample;
    std::string bytes(headerSize, '\0');
    std::memcpy(bytes.data(), &header, sizeof(header));
    // The copy stops at the end of the header, so a short header keeps just the front of the loop
    // record; in a longer one the bytes after the record stay zero.
    std::memcpy(bytes.data() + sizeof(header), &loop,
                std::min<size_t>(sizeof(loop), headerSize - sizeof(header)));
    return bytes + data;
}

// The three header packets are flushed onto pages of their own, so `mHeaderSize` ends where the audio
// starts; the signal then goes to the encoder 1024 frames at a time.
OggFile buildOgg(const Signal& signal, u32 rate, const std::vector<std::string>& comments, float quality) {
    const int channels = int(signal.size());
    const long frames = channels ? long(signal[0].size()) : 0;
    vorbis_info info;
    vorbis_info_init(&info);
    // The encoder refuses some combinations of channels, rate and quality; the caller then gets an
    // OggFile with no bytes.
    if (vorbis_encode_init_vbr(&info, channels, long(rate), quality) != 0) {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    for (const std::string& text : comments)
        vorbis_comment_add(&comment, text.c_str());
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The serial number is written into each page, so a fixed one keeps the file the same from run
    // to run.
    ogg_stream_init(&stream, 12345);

    OggFile file;
    file.mNominalBitRate = s32(info.bitrate_nominal);
    // A page points into the stream's own storage, which the next call on the stream may reuse, so
    // its bytes are copied at once.
    auto putPage = [&file](const ogg_page& page) {
        file.mBytes.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
        file.mBytes.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
    };
    ogg_packet packets[3];
    vorbis_analysis_headerout(&dsp, &comment, &packets[0], &packets[1], &packets[2]);
    for (ogg_packet& packet : packets)
        ogg_stream_packetin(&stream, &packet);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page))
        putPage(page);
    file.mHeaderSize = u32(file.mBytes.size());

    // A last write of no frames tells the encoder the signal has ended, so it flushes its final packets.
    constexpr long kChunk = 1024;
    // For 2500 frames the writes are 1024, 1024, 452 and 0. The exit test sits below the packet
    // loop so that the packets released by the closing write of 0 are still collected.
    for (long at = 0;; at += kChunk) {
        const long n = std::min(kChunk, frames - at);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (int c = 0; c < channels; ++c)
                std::memcpy(buffer[c], signal[size_t(c)].data() + at, size_t(n) * sizeof(float));
        }
        vorbis_analysis_wrote(&dsp, n > 0 ? int(n) : 0);
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                // pageout yields a page only once enough data has gathered; what is left after the
                // last packet is flushed below the loop.
                while (ogg_stream_pageout(&stream, &page))
                    putPage(page);
            }
        }
        if (n <= 0)
            break;
    }
    while (ogg_stream_flush(&stream, &page))
        putPage(page);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    // The info goes last because the DSP state keeps a pointer to it.
    vorbis_info_clear(&info);
    return file;
}

namespace {

// Read cursor over a string owned by the caller. mPosition never passes the end of the string:
// reads are clamped and seeks outside it are refused, so the subtraction in oggMemoryRead cannot
// wrap.
struct OggMemoryFile {
    const std::string* mpBytes;
    size_t mPosition;
};

size_t oggMemoryRead(void* buffer, size_t size, size_t count, void* source) {
    auto* file = static_cast<OggMemoryFile*>(source);
    const size_t n = std::min(size * count, file->mpBytes->size() - file->mPosition);
    std::memcpy(buffer, file->mpBytes->data() + file->mPosition, n);
    file->mPosition += n;
    // vorbisfile asks for items of one byte, so a byte count is the right answer; 0 at the end of
    // the string means end of file.
    return n;
}

int oggMemorySeek(void* source, ogg_int64_t offset, int whence) {
    auto* file = static_cast<OggMemoryFile*>(source);
    const s64 base =
        whence == SEEK_SET ? 0 : (whence == SEEK_CUR ? s64(file->mPosition) : s64(file->mpBytes->size()));
    const s64 target = base + offset;
    // The end itself is a valid target: vorbisfile seeks there and then asks for the position to
    // learn the file's length.
    if (target < 0 || target > s64(file->mpBytes->size()))
        return -1;
    file->mPosition = size_t(target);
    return 0;
}

long oggMemoryTell(void* source) { return long(static_cast<OggMemoryFile*>(source)->mPosition); }

}  // namespace

Signal decodeOggDirect(const std::string& bytes) {
    OggMemoryFile file{&bytes, 0};
    OggVorbis_File decoder;
    // No close callback, since the string belongs to the caller. With seek and tell present the
    // decoder treats the source as seekable.
    const ov_callbacks callbacks{oggMemoryRead, oggMemorySeek, nullptr, oggMemoryTell};
    Signal signal;
    if (ov_open_callbacks(&file, &decoder, nullptr, 0, callbacks) < 0)
        return signal;
    signal.resize(size_t(ov_info(&decoder, -1)->channels));
    int bitstream = 0;
    for (;;) {
        float** pcm = nullptr;
        // Returns at most 4096 frames per channel, often fewer. `pcm` points at the decoder's own
        // buffers, valid until the next call, so the samples are appended right away. Both the end
        // (0) and an error (negative) stop the loop and keep what was decoded.
        const long got = ov_read_float(&decoder, &pcm, 4096, &bitstream);
        if (got <= 0)
            break;
        for (size_t c = 0; c < signal.size(); ++c)
            signal[c].insert(signal[c].end(), pcm[c], pcm[c] + got);
    }
    ov_clear(&decoder);
    return signal;
}

// The split holds its own reference to the source, so the one taken here is released once it is set.
std::string buildPackage(const std::string& fwse) {
    std::string bytes = fwse;
    auto* source = new rSoundSourceSE;
    ZeMemoryStream in(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    if (!source->load(in)) {
        source->release();
        return {};
    }
    rSoundPackageXml package;
    package.mProgramList.setAutoDelete(true);
    package.mSplitList.setAutoDelete(true);
    auto* program = new rSoundPackageXml::ProgramData;
    program->mProgramID = 1;
    package.mProgramList.add(program);
    auto* split = new rSoundPackageXml::SplitData;
    // The split finds its program by this ID, which has to match the one set above.
    split->mProgramID = 1;
    split->mSplitID = 1;
    split->setSource(source);
    package.mSplitList.add(split);
    source->release();
    package.build();
    ZeMemoryStream out;
    if (!package.saveNative(out))
        return {};
    // tell gives the number of bytes written, which sets the length of the result.
    return std::string(reinterpret_cast<const char*>(out.getBuffer()), out.tell());
}

// The package is only named here, never loaded: each request holds a reference to it.
std::string buildRequestTable(const std::string& packagePath, const std::vector<u16>& numbers) {
    auto* package = new rSoundPackage;
    package->setPath(packagePath.c_str());
    rSoundRequestXml table;
    // Repeated numbers each get an element of their own, and an empty list still goes through
    // convert and save.
    for (u16 number : numbers) {
        auto* element = new rSoundRequestXml::ElementData;
        element->mReqNo = number;
        element->mProgramNo = 1;
        element->mSplitNo = 1;
        package->addRef();
        element->mpPackage = package;
        table.mElementList.add(element);
    }
    package->release();
    table.convert();
    ZeMemoryStream out;
    if (!table.saveNative(out))
        return {};
    return std::string(reinterpret_cast<const char*>(out.getBuffer()), out.tell());
}
