#pragma once
// Movie files as resources: read whole into memory ("mem.wmv") or left on disk with their path ("wmv"),
// each also as an "InterMediate" variant found under the resource folder.
#include "ZeText.h"
#include "cResource.h"

class rMovie : public cResource {
    ZE_CLASS(rMovie, cResource)
public:
    rMovie();

    virtual bool isOnMemory() const { return false; }
    virtual bool isOnDisk() const { return false; }
    /// The movie file's bytes, or null when the movie is played from its file.
    virtual const void* getData() const { return nullptr; }
    virtual u32 getDataSize() const { return 0; }
    /// The movie file's path, or null when the movie is held in memory.
    virtual const char* getFilePath() const { return nullptr; }
};

class rMovieOnMemory : public rMovie {
    ZE_CLASS(rMovieOnMemory, rMovie)
public:
    ~rMovieOnMemory() override;

    const char* getExtension() const override { return "mem.wmv"; }
    /// Reads the whole stream; false for an empty or short one.
    bool load(ZeStream& stream) override;
    void unload() override;

    bool isOnMemory() const override { return true; }
    const void* getData() const override { return mpData; }
    u32 getDataSize() const override { return mDataSize; }

private:
    u8* mpData = nullptr;  // from the "Resource" heap
    u32 mDataSize = 0;
};

class rMovieOnDisk : public rMovie {
    ZE_CLASS(rMovieOnDisk, rMovie)
public:
    rMovieOnDisk();
    ~rMovieOnDisk() override;

    const char* getExtension() const override { return "wmv"; }
    /// Records the path of the file behind a file stream; any other stream (an archive entry's) fails.
    bool load(ZeStream& stream) override;
    void unload() override;

    bool isOnDisk() const override { return true; }
    /// Never null: empty when nothing is recorded.
    const char* getFilePath() const override { return mFilePath.c_str(); }

private:
    ZeText mFilePath;
};

class rMovieOnMemoryInterMediate : public rMovieOnMemory {
    ZE_CLASS(rMovieOnMemoryInterMediate, rMovieOnMemory)
public:
    rMovieOnMemoryInterMediate();
};

class rMovieOnDiskInterMediate : public rMovieOnDisk {
    ZE_CLASS(rMovieOnDiskInterMediate, rMovieOnDisk)
public:
    rMovieOnDiskInterMediate();
};
