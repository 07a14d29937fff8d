/*
 * Serves a movie's bytes to a COM caller through IStream, from either an open engine file or a
 * caller's memory block. Opening one source drops the other first, and Read, Seek and Stat test
 * the file before the memory view. A file keeps its own position, while mPosition serves memory
 * alone. Without a source, Read returns S_FALSE, Seek E_FAIL and Stat E_UNEXPECTED. The object
 * deletes itself when its last reference is released.
 */
#include "uMovieStream.h"

#include "ZeMemory.h"

#include <cstring>

uMovie::Stream::Stream() = default;

uMovie::Stream::~Stream() { mFile.close(); }

// Because this is noexcept, a null result makes the new expression skip the constructor and yield
// null instead of throwing.
void* uMovie::Stream::operator new(size_t size) noexcept {
    return zeAlloc(ZeHeapSlot::Resource, u32(size), 16);
}

void uMovie::Stream::operator delete(void* block) { zeFree(block); }

// The block is neither copied nor owned, so it must outlive the reads made from it. Null `data`
// counts as no source, whatever `size` says.
void uMovie::Stream::openMemory(const void* data, u32 size) {
    mFile.close();
    mpData = static_cast<const u8*>(data);
    mSize = data ? size : 0;
    mPosition = 0;
}

bool uMovie::Stream::openFile(const char* path) {
    mFile.close();
    mpData = nullptr;
    mSize = 0;
    mPosition = 0;
    // A missing or vanished file is a failed open, never the end of the program.
    if (!path || !mFile.tryOpen(path, ZeFile::ModeRead))
        return false;
    mSize = mFile.getSize();
    return true;
}

HRESULT uMovie::Stream::QueryInterface(REFIID id, void** out) {
    if (!out)
        return E_POINTER;
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_ISequentialStream) ||
        IsEqualIID(id, IID_IStream)) {
        *out = static_cast<IStream*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG uMovie::Stream::AddRef() { return ++mRefCount; }

ULONG uMovie::Stream::Release() {
    if (mRefCount > 0)
        --mRefCount;
    // Kept in a local because the member no longer exists after `delete this`.
    const ULONG count = mRefCount;
    if (count == 0)
        delete this;
    return count;
}

// The reader's read, from the file or from the movie's data in memory; S_FALSE when nothing is left.
HRESULT uMovie::Stream::Read(void* destination, ULONG size, ULONG* read) {
    ULONG done = 0;
    if (mFile.isOpen()) {
        done = mFile.read(destination, size);
        if (done == 0)
            return S_FALSE;
    } else if (mpData && mPosition < mSize) {
        // A request past the end is cut to what is left: at position 90 of 100, asking for 64
        // copies 10 and returns S_OK, and the next call returns S_FALSE.
        done = size < mSize - mPosition ? size : mSize - mPosition;
        std::memcpy(destination, mpData + mPosition, done);
        mPosition += done;
    } else {
        return S_FALSE;
    }
    if (read)
        *read = done;
    return S_OK;
}

HRESULT uMovie::Stream::Write(const void*, ULONG, ULONG*) { return E_NOTIMPL; }

HRESULT uMovie::Stream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) {
    // The low 32 bits carry the move. Unsigned wrap still handles a step back in memory: from 100,
    // a move of -16 adds 0xFFFFFFF0 and gives 84.
    const u32 low = u32(move.LowPart);
    u32 at = 0;
    if (mFile.isOpen()) {
        // The engine file's end origin counts back from the end.
        const s32 offset = s32(low);
        if (origin == STREAM_SEEK_CUR)
            mFile.seek(offset, ZeFile::OriginCurrent);
        else if (origin == STREAM_SEEK_END)
            mFile.seek(-offset, ZeFile::OriginEnd);
        else
            mFile.seek(offset, ZeFile::OriginBegin);
        at = mFile.tell();
    } else if (mpData) {
        if (origin == STREAM_SEEK_SET)
            mPosition = low;
        else if (origin == STREAM_SEEK_CUR)
            mPosition += low;
        else if (origin == STREAM_SEEK_END)
            mPosition = mSize + low;
        // A position past the end, or a negative one taken as unsigned, ends at the size.
        if (mPosition > mSize)
            mPosition = mSize;
        at = mPosition;
    } else {
        return E_FAIL;
    }
    if (position)
        position->QuadPart = at;
    return S_OK;
}

HRESULT uMovie::Stream::SetSize(ULARGE_INTEGER) { return E_NOTIMPL; }

HRESULT uMovie::Stream::CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) {
    return E_NOTIMPL;
}

HRESULT uMovie::Stream::Commit(DWORD) { return E_NOTIMPL; }

HRESULT uMovie::Stream::Revert() { return E_NOTIMPL; }

HRESULT uMovie::Stream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return E_NOTIMPL; }

HRESULT uMovie::Stream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return E_NOTIMPL; }

// Only the size is reported, and only to a caller that asks for no name.
HRESULT uMovie::Stream::Stat(STATSTG* record, DWORD flags) {
    if (!record || !(flags & STATFLAG_NONAME))
        return E_INVALIDARG;
    if (!mFile.isOpen() && !mpData)
        return E_UNEXPECTED;
    // Clearing the record leaves the name pointer null, so the caller has no string to free.
    std::memset(record, 0, sizeof(*record));
    record->type = STGTY_STREAM;
    record->cbSize.QuadPart = mSize;
    return S_OK;
}

HRESULT uMovie::Stream::Clone(IStream**) { return E_NOTIMPL; }
