#pragma once
// The DirectSound 8 output. Tests derive from it to report other speaker layouts and failures. A device is
// created only while the system has a default output endpoint: asking the kept endpoint list costs far less
// than a DirectSound creation that fails, which the system retries every frame while it has no device.
#include "SoundOutput.h"

class SoundOutputDs : public SoundOutput {
public:
    SoundOutputDs() = default;
    ~SoundOutputDs() override;
    SoundOutputDs(const SoundOutputDs&) = delete;
    SoundOutputDs& operator=(const SoundOutputDs&) = delete;

    bool createDevice() override;
    bool getCaps(Caps& caps) override;
    bool getSpeakerConfig(u32& config) override;
    bool setPrimaryFormat(u32 channelNum) override;
    bool createBuffer(u32 channelNum, u32 size, bool isGlobalFocus) override;
    bool getStatus(u32& status) override;
    bool getCurrentPosition(u32& play, u32& write) override;
    bool lock(u32 offset, u32 size, void** firstRegion, u32* firstSize, void** secondRegion,
              u32* secondSize) override;
    void unlock(void* firstRegion, u32 firstSize, void* secondRegion, u32 secondSize) override;
    bool play() override;
    bool stop() override;
    bool restore() override;
    void releaseBuffer() override;
    void releaseDevice() override;
    bool hasDevice() const override { return mpDevice != nullptr; }
    bool hasBuffer() const override { return mpBuffer != nullptr; }

private:
    bool hasDefaultEndpoint();

    void* mpEndpoints = nullptr;  // IMMDeviceEnumerator, made at the first creation
    bool mIsEndpointsAsked = false;
    bool mIsComStarted = false;
    void* mpDevice = nullptr;  // IDirectSound8
    void* mpBuffer = nullptr;  // IDirectSoundBuffer8
};
