#pragma once
// A COM read stream over a movie held in memory or over the movie's file, for the media reader.
#include "ZeFile.h"
#include "uMovie.h"

#include <objidl.h>

class uMovie::Stream final : public IStream {
public:
    /// One reference, no file and no memory view.
    Stream();
    virtual ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    /// From the "Resource" heap, 16-byte aligned; null when there is no room.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block);

    /// Reads `size` bytes at `data` from the start; an open file is closed first.
    void openMemory(const void* data, u32 size);
    /// Closes an open file, clears the memory view and opens `path` for reading; false when it cannot be
    /// opened.
    bool openFile(const char* path);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    /// Never below 0; the stream is deleted at 0.
    ULONG STDMETHODCALLTYPE Release() override;
    /// `S_FALSE` when nothing is read.
    HRESULT STDMETHODCALLTYPE Read(void* destination, ULONG size, ULONG* read) override;
    HRESULT STDMETHODCALLTYPE Write(const void* source, ULONG size, ULONG* written) override;
    /// Memory views clamp the new position to their size; files go through the engine file.
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override;
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override;
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* stream, ULARGE_INTEGER size, ULARGE_INTEGER* read,
                                     ULARGE_INTEGER* written) override;
    HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Revert() override;
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type) override;
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type) override;
    /// Only without the name (`STATFLAG_NONAME`): the type and the size.
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* record, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Clone(IStream** out) override;

private:
    ULONG mRefCount = 1;
    ZeFile mFile;
    const u8* mpData = nullptr;  // not owned
    u32 mSize = 0;
    u32 mPosition = 0;
};
