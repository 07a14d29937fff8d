// The capture's AVI output through Video for Windows.
#include "sCapture.h"

#include "sApp.h"

#include <windows.h>

#include <vfw.h>

#include <cstring>

// Opens a 24-bit bottom-up video of `mOutputW` x `mOutputH` at `mFps`, asking the user for a compressor in
// a dialog over the main window. False when the dialog is cancelled or a step fails; what was opened stays
// in the members for the close to release.
bool sCapture::openAvi(const char* path) {
    const u32 rowBytes = (mOutputW * 3 + 3) & ~3u;  // rows padded to four bytes
    AVISTREAMINFOA info = {};
    info.fccType = streamtypeVIDEO;
    info.fccHandler = mmioFOURCC('D', 'I', 'B', ' ');
    info.dwScale = 1000;  // the rate in thousandths of a frame per second
    info.dwRate = DWORD(mFps * 1000.0f);
    info.dwLength = DWORD(mCaptureFrame);
    info.dwQuality = DWORD(-1);
    SetRect(&info.rcFrame, 0, 0, LONG(mOutputW), LONG(mOutputH));
    std::strcpy(info.szName, "Video #1");
    BITMAPINFOHEADER format = {};
    format.biSize = sizeof(format);
    format.biWidth = LONG(mOutputW);
    format.biHeight = LONG(mOutputH);
    format.biPlanes = 1;
    format.biBitCount = 24;
    format.biCompression = BI_RGB;
    format.biSizeImage = rowBytes * mOutputH;

    AVIFileInit();
    mIsAviInit = true;
    auto* choice = new COMPVARS();
    mpCompVars = choice;
    choice->cbSize = sizeof(COMPVARS);
    choice->dwFlags = ICMF_COMPVARS_VALID;
    choice->fccHandler = mmioFOURCC('D', 'I', 'B', ' ');
    choice->lQ = ICQUALITY_DEFAULT;
    if (!ICCompressorChoose(static_cast<HWND>(sApp::spMainWindow),
                            ICMF_CHOOSE_KEYFRAME | ICMF_CHOOSE_DATARATE, &format, nullptr, choice, nullptr))
        return false;

    AVICOMPRESSOPTIONS options = {};
    options.fccType = streamtypeVIDEO;
    options.fccHandler = choice->fccHandler;
    options.dwKeyFrameEvery = DWORD(choice->lKey);
    options.dwQuality = DWORD(choice->lQ);
    options.dwBytesPerSecond = DWORD(choice->lDataRate);
    options.dwFlags =
        (choice->lDataRate > 0 ? AVICOMPRESSF_DATARATE : 0) | (choice->lKey > 0 ? AVICOMPRESSF_KEYFRAMES : 0);
    options.lpParms = choice->lpState;
    options.cbParms = DWORD(choice->cbState);

    PAVIFILE file = nullptr;
    if (AVIFileOpenA(&file, path, OF_CREATE | OF_WRITE | OF_SHARE_DENY_NONE, nullptr) != AVIERR_OK)
        return false;
    mpAviFile = file;
    PAVISTREAM raw = nullptr;
    if (AVIFileCreateStreamA(file, &raw, &info) != AVIERR_OK)
        return false;
    mpRawStream = raw;
    PAVISTREAM compressed = nullptr;
    if (AVIMakeCompressedStream(&compressed, raw, &options, nullptr) != AVIERR_OK)
        return false;
    mpCompressedStream = compressed;
    return AVIStreamSetFormat(compressed, 0, &format, sizeof(format)) == AVIERR_OK;
}

bool sCapture::writeAviFrame(const u8* frame, u32 bytes) {
    if (!mpCompressedStream)
        return false;
    return AVIStreamWrite(static_cast<PAVISTREAM>(mpCompressedStream), LONG(mFrameNo), 1,
                          const_cast<u8*>(frame), LONG(bytes), AVIIF_KEYFRAME, nullptr, nullptr) == AVIERR_OK;
}

void sCapture::closeAvi() {
    if (mpCompressedStream)
        AVIStreamRelease(static_cast<PAVISTREAM>(mpCompressedStream));
    if (mpRawStream)
        AVIStreamRelease(static_cast<PAVISTREAM>(mpRawStream));
    if (mpAviFile)
        AVIFileRelease(static_cast<PAVIFILE>(mpAviFile));
    mpCompressedStream = mpRawStream = mpAviFile = nullptr;
    if (auto* choice = static_cast<COMPVARS*>(mpCompVars)) {
        ICCompressorFree(choice);
        delete choice;
        mpCompVars = nullptr;
    }
    if (mIsAviInit) {
        AVIFileExit();
        mIsAviInit = false;
    }
}
