/*
 * Reads decoded video and audio samples of a clip through the Windows Media synchronous reader,
 * which is loaded at run time. Opening creates the reader, attaches the stream, picks one
 * uncompressed format per usable output and fills the clip description. Video is required, while a
 * clip without acceptable audio still opens with its audio stream at -1. After that, samples are
 * pulled one by one, and each buffer has to be handed back. The runtime numbers outputs and
 * streams separately, so settings go by output while samples are identified by stream.
 */
#include "uMovieWmReader.h"

#include "ZeMemory.h"
#include "uMovieStream.h"

#include <initguid.h>

#include <mmreg.h>
#include <nserror.h>
#include <wmsdkidl.h>

#include <amvideo.h>

namespace {

// The format types of the media runtime's descriptions.
DEFINE_GUID(kFormatVideoInfo, 0x05589f80, 0xc356, 0x11ce, 0xbf, 0x01, 0x00, 0xaa, 0x00, 0x55, 0x59, 0x5a);
// With initguid.h included above, DEFINE_GUID defines the value here instead of just declaring it,
// so no library has to supply it.
DEFINE_GUID(kFormatWaveFormatEx, 0x05589f81, 0xc356, 0x11ce, 0xbf, 0x01, 0x00, 0xaa, 0x00, 0x55, 0x59, 0x5a);

// PCM formats at another rate are passed over, which can leave a clip without audio.
constexpr u32 kSampleRate = 48000;
constexpr DWORD kSpeakerConfig = 6;  // 5.1 speakers
constexpr DWORD kPlayback = 1;

using CreateSyncReader = HRESULT(WINAPI*)(IUnknown*, DWORD, IWMSyncReader**);

/// The media type of an output's properties in a block of the "Temp" heap; null on failure.
WM_MEDIA_TYPE* mediaType(IWMMediaProps* props) {
    // The first call, without a buffer, asks for the size. That size covers the structure and the
    // format data behind it, to which pbFormat points, so a single zeFree by the caller releases
    // both.
    DWORD size = 0;
    if (FAILED(props->GetMediaType(nullptr, &size)) || size < sizeof(WM_MEDIA_TYPE))
        return nullptr;
    auto* type = static_cast<WM_MEDIA_TYPE*>(zeAlloc(ZeHeapSlot::Temp, size, 16));
    if (type && FAILED(props->GetMediaType(type, &size))) {
        zeFree(type);
        return nullptr;
    }
    return type;
}

bool setBool(IWMSyncReader* reader, DWORD output, const wchar_t* name) {
    // The runtime expects a four-byte BOOL for this type, not a one-byte C++ bool.
    const BOOL value = TRUE;
    return SUCCEEDED(reader->SetOutputSetting(output, name, WMT_TYPE_BOOL,
                                              reinterpret_cast<const BYTE*>(&value), sizeof(value)));
}

}  // namespace

uMovie::WmReader::~WmReader() {
    // The reader's code lives in the loaded library, so it must be closed and released before the
    // library is freed.
    if (mpReader) {
        mpReader->Close();
        mpReader->Release();
    }
    if (mModule)
        FreeLibrary(mModule);
}

bool uMovie::WmReader::open(Stream* stream, ClipDesc& desc, s32& videoStream, s32& audioStream) {
    videoStream = audioStream = -1;
    // MinGW has the runtime's interfaces but no import library for it.
    mModule = LoadLibraryA("wmvcore.dll");
    // The generic function pointer of the export goes to its real type through void*.
    const auto create = mModule ? reinterpret_cast<CreateSyncReader>(
                                      reinterpret_cast<void*>(GetProcAddress(mModule, "WMCreateSyncReader")))
                                : nullptr;
    // A failure from here on leaves the reader and the library in their members, and the
    // destructor releases them.
    if (!create || FAILED(create(nullptr, kPlayback, &mpReader)) || !mpReader)
        return false;
    if (FAILED(mpReader->OpenStream(stream)) || !selectOutputs(desc, videoStream, audioStream))
        return false;
    // FALSE asks for decoded rather than compressed samples. The cast relies on selectOutputs
    // having failed already when there is no video stream.
    if (FAILED(mpReader->SetReadStreamSamples(WORD(videoStream), FALSE)))
        return false;
    // A clip without an accepted audio stream is still a successful open.
    return audioStream < 0 || SUCCEEDED(mpReader->SetReadStreamSamples(WORD(audioStream), FALSE));
}

// Configures every output and finds the video and audio streams; false without a video stream. The clip's
// duration comes from the header in seconds (0 when it has none).
bool uMovie::WmReader::selectOutputs(ClipDesc& desc, s32& videoStream, s32& audioStream) {
    mVideoOutput = mAudioOutput = -1;
    DWORD outputs = 0;
    if (FAILED(mpReader->GetOutputCount(&outputs)))
        return false;
    // An output that cannot be configured is passed over without an error. If several video
    // outputs are accepted, the last one sets the description and the stream.
    for (DWORD output = 0; output < outputs; ++output)
        configureOutput(output, desc, videoStream, audioStream);
    // videoStream and mVideoOutput are set together in selectFormat, so the output number is valid
    // once the stream number is. The setting makes video samples arrive with durations.
    if (videoStream < 0 || !setBool(mpReader, DWORD(mVideoOutput), L"VideoSampleDurations"))
        return false;
    desc.mClipDuration = 0.0f;
    IWMHeaderInfo* header = nullptr;
    if (SUCCEEDED(mpReader->QueryInterface(IID_IWMHeaderInfo, reinterpret_cast<void**>(&header))) && header) {
        WORD stream = 0, length = sizeof(QWORD);
        WMT_ATTR_DATATYPE type = WMT_TYPE_QWORD;
        QWORD duration = 0;
        // Stream 0 addresses the attributes of the whole file. The value counts units of 100
        // nanoseconds, so 905,000,000 becomes 90.5 seconds; a clip without the attribute keeps the
        // 0 set above.
        if (SUCCEEDED(header->GetAttributeByName(&stream, L"Duration", &type,
                                                 reinterpret_cast<BYTE*>(&duration), &length)))
            desc.mClipDuration = f32(f64(duration) * 1e-7);
        header->Release();
    }
    return true;
}

void uMovie::WmReader::configureOutput(DWORD output, ClipDesc& desc, s32& videoStream, s32& audioStream) {
    IWMOutputMediaProps* props = nullptr;
    if (FAILED(mpReader->GetOutputProps(output, &props)) || !props)
        return;
    WM_MEDIA_TYPE* type = mediaType(props);
    props->Release();
    if (!type)
        return;
    // The answers are copied out first because the block they come from is freed before they are
    // used.
    const bool isAudio = IsEqualGUID(type->majortype, WMMEDIATYPE_Audio) != 0;
    const bool isVideo = IsEqualGUID(type->majortype, WMMEDIATYPE_Video) != 0;
    const bool isWave = IsEqualGUID(type->formattype, kFormatWaveFormatEx) != 0;
    zeFree(type);
    // Stays 0 for a video output, while an audio output gets the count that its PCM format must
    // match.
    u32 channels = 0;
    if (isAudio && isWave) {
        // Discrete 5.1 output; the default format's channel count is the one asked for.
        IWMOutputMediaProps* format = nullptr;
        // Both settings must be in place before the formats are requested, because they decide
        // which multichannel formats the runtime offers. A failure in any of these steps returns
        // early, so this output contributes no audio stream.
        if (!setBool(mpReader, output, L"EnableDiscreteOutput"))
            return;
        if (FAILED(mpReader->SetOutputSetting(output, L"SpeakerConfig", WMT_TYPE_DWORD,
                                              reinterpret_cast<const BYTE*>(&kSpeakerConfig), sizeof(DWORD))))
            return;
        if (FAILED(mpReader->GetOutputFormat(output, 0, &format)) || !format)
            return;
        WM_MEDIA_TYPE* wave = mediaType(format);
        const bool isSet = wave && wave->cbFormat >= sizeof(WAVEFORMATEX) && wave->pbFormat &&
                           SUCCEEDED(mpReader->SetOutputProps(output, format));
        // The count must be read before `wave` is freed, since pbFormat points into the same
        // block.
        if (isSet)
            channels = reinterpret_cast<const WAVEFORMATEX*>(wave->pbFormat)->nChannels;
        zeFree(wave);
        format->Release();
        if (!isSet)
            return;
    } else if (!isVideo) {
        return;
    }
    DWORD formats = 0;
    if (FAILED(mpReader->GetOutputFormatCount(output, &formats)))
        return;
    // Formats are tried in the runtime's order, and the first one that selectFormat accepts ends
    // the search. One that cannot be fetched is skipped.
    for (DWORD i = 0; i < formats; ++i) {
        IWMOutputMediaProps* format = nullptr;
        if (FAILED(mpReader->GetOutputFormat(output, i, &format)) || !format)
            continue;
        const bool isEnd = selectFormat(output, format, channels, desc, videoStream, audioStream);
        format->Release();
        if (isEnd)
            return;
    }
}

bool uMovie::WmReader::selectFormat(DWORD output, IWMOutputMediaProps* props, u32 channels, ClipDesc& desc,
                                    s32& videoStream, s32& audioStream) {
    WM_MEDIA_TYPE* type = mediaType(props);
    if (!type)
        return false;
    bool isEnd = false;
    WORD stream = 0;
    if (type->bTemporalCompression) {
        // Compressed formats are never chosen.
    } else if (IsEqualGUID(type->formattype, kFormatVideoInfo) &&
               IsEqualGUID(type->subtype, WMMEDIASUBTYPE_YV12) && type->cbFormat >= sizeof(VIDEOINFOHEADER) &&
               type->pbFormat) {
        // Set before the runtime is asked, so a YV12 format that it then refuses also ends the
        // search, with the video stream left as it was.
        isEnd = true;
        const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type->pbFormat);
        if (SUCCEEDED(mpReader->SetOutputProps(output, props)) &&
            SUCCEEDED(mpReader->GetStreamNumberForOutput(output, &stream))) {
            // A negative height marks a top-down bitmap, so -720 is stored as 720.
            const LONG height = info->bmiHeader.biHeight;
            desc.mVideoWidth = u32(info->bmiHeader.biWidth);
            desc.mVideoHeight = u32(height < 0 ? -height : height);
            // The frame time is in units of 100 nanoseconds: 333,667 gives about 29.97 frames per
            // second. A time of 0 gives a rate of 0 instead of a division by zero.
            desc.mVideoFrameRate = info->AvgTimePerFrame > 0 ? f32(1e7 / f64(info->AvgTimePerFrame)) : 0.0f;
            mVideoOutput = s32(output);
            videoStream = stream;
        }
    } else if (IsEqualGUID(type->formattype, kFormatWaveFormatEx) &&
               IsEqualGUID(type->subtype, WMMEDIASUBTYPE_PCM) && type->cbFormat >= sizeof(WAVEFORMATEX) &&
               type->pbFormat) {
        const auto* wave = reinterpret_cast<const WAVEFORMATEX*>(type->pbFormat);
        // The channel count has to equal that of the default format, so a stereo variant of a
        // six-channel output is passed over and the search goes on.
        if (wave->nSamplesPerSec == kSampleRate && wave->wBitsPerSample >= 16 &&
            wave->nChannels == channels) {
            isEnd = true;
            if (SUCCEEDED(mpReader->SetOutputProps(output, props)) &&
                SUCCEEDED(mpReader->GetStreamNumberForOutput(output, &stream))) {
                desc.mAudioChannels = channels;
                desc.mAudioSampleRate = kSampleRate;
                desc.mAudioBitsPerSample = wave->wBitsPerSample;
                mAudioOutput = s32(output);
                audioStream = stream;
            }
        }
    }
    // Freed last, as `info` and `wave` above point into this block.
    zeFree(type);
    return isEnd;
}

// A start of 0 with a duration of 0 means from the beginning to the end of the clip.
bool uMovie::WmReader::rewind() { return mpReader && SUCCEEDED(mpReader->SetRange(0, 0)); }

// The next sample of any stream in the reader's time order; the caller hands its buffer back with
// `release`. A sample without a readable buffer comes with no data.
uMovie::Reader::Result uMovie::WmReader::next(Sample& sample) {
    // This forgets an earlier buffer without releasing it, so a sample still in use must go
    // through `release` first.
    sample = Sample();
    if (!mpReader)
        return ResultFail;
    INSSBuffer* buffer = nullptr;
    QWORD time = 0, duration = 0;
    DWORD flags = 0, output = 0;
    WORD stream = 0;
    const HRESULT result = mpReader->GetNextSample(0, &buffer, &time, &duration, &flags, &output, &stream);
    // The end of the clip is itself a failure code, so it has to be tested before FAILED or it
    // would be reported as an error.
    if (result == NS_E_NO_MORE_SAMPLES)
        return ResultEnd;
    if (FAILED(result))
        return ResultFail;
    sample.mStream = stream;
    sample.mTime = time;
    sample.mDuration = duration;
    sample.mFlags = flags;
    // The handle carries the buffer's reference. It is stored before the data is looked up, so
    // `release` can return the buffer even when its bytes cannot be read.
    sample.mpHandle = buffer;
    BYTE* data = nullptr;
    DWORD length = 0;
    if (buffer && SUCCEEDED(buffer->GetBufferAndLength(&data, &length))) {
        sample.mpData = data;
        sample.mLength = length;
    }
    return ResultOk;
}

void uMovie::WmReader::release(Sample& sample) {
    if (sample.mpHandle)
        static_cast<INSSBuffer*>(sample.mpHandle)->Release();
    // Clears the data pointer along with the handle, since the bytes belong to the buffer just
    // released.
    sample = Sample();
}
