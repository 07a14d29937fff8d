/*
 * Wraps one DirectSound device and one looping output buffer. createDevice() comes first, since
 * the format and buffer calls need its device; createBuffer() then makes the buffer that the
 * status, position, lock and playback calls work on. Without the object they need, the calls that
 * return a bool give false and unlock() does nothing. The interfaces are held as counted COM
 * references until releaseBuffer(), releaseDevice() or the destructor drops them.
 */
#include "SoundOutputDs.h"

#include "sApp.h"

#include <dsound.h>
#include <mmdeviceapi.h>
#include <mmreg.h>
#include <mmsystem.h>
#include <windows.h>

namespace {

// KSDATAFORMAT_SUBTYPE_PCM.
constexpr GUID kSubtypePcm = {0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
// Both the primary format and the output buffer use this rate through outputFormat().
constexpr u32 kSampleRate = 48000;

// The members are plain void pointers, so these casts must name the same interface type that
// createDevice() and createBuffer() stored.
IDirectSound8* device(void* pointer) { return static_cast<IDirectSound8*>(pointer); }
IDirectSoundBuffer8* buffer(void* pointer) { return static_cast<IDirectSoundBuffer8*>(pointer); }

/// 16-bit PCM at 48 kHz: plain for one or two channels, extensible with every 5.1 position for six.
WAVEFORMATEXTENSIBLE outputFormat(u32 channelNum) {
    WAVEFORMATEXTENSIBLE format = {};
    format.Format.wFormatTag = channelNum == 6 ? WAVE_FORMAT_EXTENSIBLE : WAVE_FORMAT_PCM;
    format.Format.nChannels = WORD(channelNum);
    format.Format.nSamplesPerSec = kSampleRate;
    format.Format.wBitsPerSample = 16;
    // One frame is two bytes per channel: six channels give 12 bytes a frame and 576,000 bytes a
    // second.
    format.Format.nBlockAlign = WORD(channelNum * 2);
    format.Format.nAvgBytesPerSec = channelNum * 2 * kSampleRate;
    if (channelNum == 6) {
        // The extensible part adds 22 bytes after the basic WAVEFORMATEX, and the mask below sets
        // six speaker bits, one for each channel.
        format.Format.cbSize = 22;
        format.Samples.wValidBitsPerSample = 16;
        format.dwChannelMask = 0x3F;
        format.SubFormat = kSubtypePcm;
    }
    return format;
}

}  // namespace

// The caller owns the new object.
SoundOutput* SoundOutput::createDefault() { return new SoundOutputDs; }

// The count wraps to 0 after about 49.7 days, so compare times by unsigned difference.
u32 soundMilliseconds() { return timeGetTime(); }

// The COM interfaces are released before CoUninitialize(), which may unload the code behind them.
// It balances only a CoInitializeEx() that succeeded, and COM counts these per thread, so
// destruction belongs on the thread that first called createDevice().
SoundOutputDs::~SoundOutputDs() {
    releaseDevice();
    if (mpEndpoints)
        static_cast<IMMDeviceEnumerator*>(mpEndpoints)->Release();
    if (mIsComStarted)
        CoUninitialize();
}

bool SoundOutputDs::hasDefaultEndpoint() {
    // The enumerator is requested once, and a failure is remembered too. If COM already runs on
    // this thread in another mode, CoInitializeEx() fails and must not be balanced later, but
    // creating the enumerator is still tried.
    if (!mIsEndpointsAsked) {
        mIsEndpointsAsked = true;
        mIsComStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                    __uuidof(IMMDeviceEnumerator), &mpEndpoints)))
            mpEndpoints = nullptr;
    }
    // Without the endpoint list DirectSound alone decides.
    if (!mpEndpoints)
        return true;
    // Only the existence of an endpoint matters, so it is released at once. The question is put
    // again at each call, which lets a device plugged in later be found.
    IMMDevice* endpoint = nullptr;
    if (FAILED(static_cast<IMMDeviceEnumerator*>(mpEndpoints)
                   ->GetDefaultAudioEndpoint(eRender, eConsole, &endpoint)))
        return false;
    endpoint->Release();
    return true;
}

// False without a default output endpoint, so a machine without sound runs silent. The device works with
// the main window, or the desktop before there is one.
bool SoundOutputDs::createDevice() {
    if (!hasDefaultEndpoint())
        return false;
    IDirectSound8* created = nullptr;
    if (FAILED(DirectSoundCreate8(nullptr, &created, nullptr)))
        return false;
    // The priority level is what permits setPrimaryFormat() to change the primary buffer's format.
    // The device is stored only after this succeeds, so hasDevice() stays false on failure.
    HWND window = sApp::spMainWindow ? static_cast<HWND>(sApp::spMainWindow) : GetDesktopWindow();
    if (FAILED(created->SetCooperativeLevel(window, DSSCL_PRIORITY))) {
        created->Release();
        return false;
    }
    mpDevice = created;
    return true;
}

// The caller's structure is filled in place as a DSCAPS. DirectSound expects its size field to be
// set beforehand, and that is not done here.
bool SoundOutputDs::getCaps(Caps& caps) {
    static_assert(sizeof(Caps) == sizeof(DSCAPS));
    return mpDevice && SUCCEEDED(device(mpDevice)->GetCaps(reinterpret_cast<DSCAPS*>(&caps)));
}

bool SoundOutputDs::getSpeakerConfig(u32& config) {
    DWORD value = 0;
    if (!mpDevice || FAILED(device(mpDevice)->GetSpeakerConfig(&value)))
        return false;
    config = value;
    return true;
}

bool SoundOutputDs::setPrimaryFormat(u32 channelNum) {
    if (!mpDevice)
        return false;
    // A primary buffer is described without size or format; the format is given afterwards through
    // SetFormat().
    DSBUFFERDESC description = {};
    description.dwSize = sizeof(description);
    description.dwFlags = DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer* primary = nullptr;
    if (FAILED(device(mpDevice)->CreateSoundBuffer(&description, &primary, nullptr)))
        return false;
    const WAVEFORMATEXTENSIBLE format = outputFormat(channelNum);
    const bool isSet = SUCCEEDED(primary->SetFormat(&format.Format));
    primary->Release();
    return isSet;
}

// The output buffer of `size` bytes in the output format; with `isGlobalFocus` it keeps playing
// while the window is not in front.
bool SoundOutputDs::createBuffer(u32 channelNum, u32 size, bool isGlobalFocus) {
    if (!mpDevice)
        return false;
    WAVEFORMATEXTENSIBLE format = outputFormat(channelNum);
    DSBUFFERDESC description = {};
    description.dwSize = sizeof(description);
    // The position flag asks for a more accurate play cursor from getCurrentPosition().
    description.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | (isGlobalFocus ? DSBCAPS_GLOBALFOCUS : 0);
    description.dwBufferBytes = size;
    description.lpwfxFormat = &format.Format;
    IDirectSoundBuffer* first = nullptr;
    if (FAILED(device(mpDevice)->CreateSoundBuffer(&description, &first, nullptr)))
        return false;
    IDirectSoundBuffer8* output = nullptr;
    // QueryInterface() adds its own reference, so the first interface is released whether or not
    // the query succeeds.
    const HRESULT result = first->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&output));
    first->Release();
    if (FAILED(result))
        return false;
    mpBuffer = output;
    return true;
}

bool SoundOutputDs::getStatus(u32& status) {
    DWORD value = 0;
    if (!mpBuffer || FAILED(buffer(mpBuffer)->GetStatus(&value)))
        return false;
    status = value;
    return true;
}

bool SoundOutputDs::getCurrentPosition(u32& play, u32& write) {
    DWORD playCursor = 0;
    DWORD writeCursor = 0;
    // The caller's two values change only on success, and both are byte offsets into the buffer.
    if (!mpBuffer || FAILED(buffer(mpBuffer)->GetCurrentPosition(&playCursor, &writeCursor)))
        return false;
    play = playCursor;
    write = writeCursor;
    return true;
}

// A range that passes the buffer's end comes back in two parts: in a 1000-byte buffer, offset 900
// and size 200 give 100 bytes at the end and 100 at the start. With a null `secondRegion` the
// range stops at the end.
bool SoundOutputDs::lock(u32 offset, u32 size, void** firstRegion, u32* firstSize, void** secondRegion,
                         u32* secondSize) {
    DWORD first = 0;
    DWORD second = 0;
    if (!mpBuffer || FAILED(buffer(mpBuffer)->Lock(offset, size, firstRegion, &first, secondRegion,
                                                   secondRegion ? &second : nullptr, 0)))
        return false;
    *firstSize = first;
    if (secondSize)
        *secondSize = second;
    return true;
}

// Pass back the pointers from lock(), with the byte counts actually written.
void SoundOutputDs::unlock(void* firstRegion, u32 firstSize, void* secondRegion, u32 secondSize) {
    if (mpBuffer)
        buffer(mpBuffer)->Unlock(firstRegion, firstSize, secondRegion, secondSize);
}

// Looping makes the buffer a ring that plays until stop(), so it has to be refilled ahead of the
// play cursor.
bool SoundOutputDs::play() { return mpBuffer && SUCCEEDED(buffer(mpBuffer)->Play(0, 0, DSBPLAY_LOOPING)); }

bool SoundOutputDs::stop() { return mpBuffer && SUCCEEDED(buffer(mpBuffer)->Stop()); }

// Regains the memory of a lost buffer but not its contents, which must be written again.
bool SoundOutputDs::restore() { return mpBuffer && SUCCEEDED(buffer(mpBuffer)->Restore()); }

void SoundOutputDs::releaseBuffer() {
    if (mpBuffer)
        buffer(mpBuffer)->Release();
    mpBuffer = nullptr;
}

// The buffer goes before the device that made it. Cleared pointers make a repeated call harmless.
void SoundOutputDs::releaseDevice() {
    releaseBuffer();
    if (mpDevice)
        device(mpDevice)->Release();
    mpDevice = nullptr;
}
