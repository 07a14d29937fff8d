#pragma once
// The movie reader over the system's media runtime: decoded YV12 video and PCM audio of a clip read
// through a movie stream.
#include "uMovieReader.h"

#include <windows.h>

struct IWMSyncReader;
struct IWMOutputMediaProps;

class uMovie::WmReader : public uMovie::Reader {
public:
    WmReader() = default;
    ~WmReader() override;
    WmReader(const WmReader&) = delete;
    WmReader& operator=(const WmReader&) = delete;

    /// The runtime's synchronous reader (loaded at run time) over the stream, its outputs chosen.
    bool open(Stream* stream, ClipDesc& desc, s32& videoStream, s32& audioStream) override;
    bool rewind() override;
    Result next(Sample& sample) override;
    void release(Sample& sample) override;

private:
    bool selectOutputs(ClipDesc& desc, s32& videoStream, s32& audioStream);
    void configureOutput(DWORD output, ClipDesc& desc, s32& videoStream, s32& audioStream);
    /// Whether the format ends the output's search: an accepted one does, chosen or not.
    bool selectFormat(DWORD output, IWMOutputMediaProps* props, u32 channels, ClipDesc& desc,
                      s32& videoStream, s32& audioStream);

    HMODULE mModule = nullptr;
    IWMSyncReader* mpReader = nullptr;
    s32 mVideoOutput = -1;
    s32 mAudioOutput = -1;
};
