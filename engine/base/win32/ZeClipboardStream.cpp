#include "ZeClipboardStream.h"

#include <windows.h>

#include <cstring>

namespace {

/// Opens the clipboard for `owner`. Another program may hold it open for a moment (a clipboard viewer, or the
/// system passing it on to other programs after a change), so the open is tried again for about half a
/// second before it fails.
bool openClipboard(HWND owner) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (OpenClipboard(owner))
            return true;
        Sleep(10);
    }
    return false;
}

}  // namespace

bool ZeClipboardStream::openRead(u32 format) {
    close();
    if (!openClipboard(nullptr))
        return false;
    const HANDLE data = GetClipboardData(format);
    void* bytes = data ? GlobalLock(data) : nullptr;
    if (!bytes) {
        CloseClipboard();
        return false;
    }
    mGlobal = reinterpret_cast<uintptr_t>(data);
    mBlock.mpBuffer = static_cast<u8*>(bytes);
    mBlock.mSize = u32(GlobalSize(data));
    mBlock.mPosition = 0;
    mFormat = format;
    mMode = ModeRead;
    return true;
}

void ZeClipboardStream::close() {
    if (mMode == ModeRead) {
        GlobalUnlock(reinterpret_cast<HANDLE>(mGlobal));
        CloseClipboard();
        mBlock = ZeMemoryBlock{};
    } else if (mMode == ModeWrite) {
        // The block is zero-filled, so the text always ends with a zero byte, even when the bytes
        // written stop at the block's end or the position was moved past them.
        const u32 length = mBlock.mPosition;
        const HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, SIZE_T(length) + 1);
        if (global) {
            if (void* bytes = GlobalLock(global)) {
                std::memcpy(bytes, mBlock.mpBuffer, length < mBlock.mSize ? length : mBlock.mSize);
                GlobalUnlock(global);
            }
            // Emptying a clipboard opened without a window leaves it without an owner, and then the
            // system may refuse the data: a hidden message-only window owns it for the moment.
            const HWND owner =
                CreateWindowExA(0, "STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
            if (openClipboard(owner)) {
                EmptyClipboard();
                if (!SetClipboardData(mFormat, global))
                    GlobalFree(global);
                CloseClipboard();
            } else {
                GlobalFree(global);
            }
            if (owner)
                DestroyWindow(owner);
        }
        mBlock.release();
    }
    mGlobal = 0;
    mFormat = 0;
    mMode = ModeClosed;
}
