#pragma once
// Recorded audio as a resource: its bytes held in memory or read from its file on demand, and the facts
// its header gives (channels, samples, rate, loop points).
#include "ZeFile.h"
#include "ZeFileStream.h"
#include "cResource.h"

class rSoundSourceADPCM;

class rSoundSource : public cResource {
    ZE_CLASS(rSoundSource, cResource)
public:
    static constexpr u32 kSaveBufferSize = 0x100000;
    static constexpr u32 kAttrInterMediate = 0x0C;  // looked up under the resource folder

    rSoundSource();
    ~rSoundSource() override;

    /// From a file stream the source keeps the file's path and reads it on demand. From a memory stream it
    /// uses the stream's buffer in place, which must outlive the source. Any other stream (an archive
    /// entry's) is copied whole into a block of the "Resource" heap. Then the header is parsed.
    bool load(ZeStream& stream) override;
    /// Writes the source's bytes unchanged; false when it holds neither memory nor a file.
    bool save(ZeStream& stream) override;
    bool saveNative(ZeStream& stream) override { return save(stream); }
    void unload() override;

    /// Puts the default read position where reading starts.
    virtual void resetReadPosition() { mReadPosition = 0; }
    /// Reads the header through `read` and fills the source's facts; false for a bad header.
    virtual bool parseHeader() { return false; }
    /// The source as an ADPCM source, or null. Music and ambience sources sit under the ADPCM class in
    /// the registry but are Ogg Vorbis objects, so a source is never cast by its registry kind.
    virtual rSoundSourceADPCM* asAdpcm() { return nullptr; }

    /// The first open of a path-based source opens its file; memory sources need no opening.
    void open();
    /// The last close closes the file.
    void close();
    /// Copies up to `count` bytes from `*position` (the default read position when null) and advances the
    /// position by the bytes obtained. A position at or past the end reads nothing; a file that is not
    /// open reads nothing.
    u32 read(u32* position, u32 count, void* destination);

    u32 getChannelNum() const { return mChannelNum; }
    u32 getBitsPerSample() const { return mBitsPerSample; }
    u32 getBitRate() const { return mBitRate; }
    f32 getDuration() const { return mDuration; }
    u32 getWholeSize() const { return mWholeSize; }
    u32 getSampleNum() const { return mSampleNum; }
    s32 getLoopStart() const { return mLoopStart; }
    s32 getLoopEnd() const { return mLoopEnd; }
    u32 getDataSize() const { return mDataSize; }
    const u8* getMemoryData() const { return mpData; }
    u32 getMemorySize() const { return mMemorySize; }
    bool isOwnData() const { return mIsOwnData; }
    /// Empty when the bytes are in memory.
    const char* getFilePath() const { return mFilePath; }
    u32 getReadPosition() const { return mReadPosition; }
    void setReadPosition(u32 position) { mReadPosition = position; }
    s32 getOpenCount() const { return mOpenCount; }

protected:
    /// Reports a bad source with its name and the byte offset; returns false.
    bool fail(const char* what, u32 offset) const;

    u32 mChannelNum = 0;
    u32 mBitsPerSample = 0;  // 4 for ADPCM, 0 for Ogg Vorbis
    u32 mBitRate = 0;        // bits per second
    f32 mDuration = 0.0f;    // seconds
    u32 mWholeSize = 0;      // bytes of the whole source
    u32 mSampleNum = 0;      // per channel
    s32 mLoopStart = -1;     // sample; -1 = none
    s32 mLoopEnd = -1;
    u32 mDataSize = 0;
    u32 mLastFilePosition = 0;
    const u8* mpData = nullptr;  // the memory stream's buffer, or owned (mIsOwnData) from the "Resource" heap
    u32 mMemorySize = 0;
    u32 mReadPosition = 0;  // the default read position
    char mFilePath[ZeFile::kPathMax] = {};
    ZeFile mFile;
    ZeFileStream mFileStream{&mFile};
    s32 mOpenCount = 0;
    bool mIsOwnData = false;
};
