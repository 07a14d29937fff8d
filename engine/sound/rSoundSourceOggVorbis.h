#pragma once
// Ogg Vorbis sound sources: music ("sngw") and ambience ("envw"), decoded later on the stream thread.
#include "rSoundSource.h"

class rSoundSourceOggVorbis : public rSoundSource {
    ZE_CLASS(rSoundSourceOggVorbis, rSoundSource)
public:
    /// Reads the Vorbis headers through the decoder: channels, nominal bit rate, length, and the loop
    /// points of the first "LoopStart=" and "LoopEnd=" comments (-1 without).
    bool parseHeader() override;
};

// The music and ambience classes sit under rSoundSourceADPCM in the registry, yet are Ogg Vorbis objects.
class rSoundSourceMusic : public rSoundSourceOggVorbis {
    ZE_CLASS(rSoundSourceMusic, rSoundSourceOggVorbis)
public:
    const char* getExtension() const override { return "sngw"; }
};

class rSoundSourceMusicInterMediate : public rSoundSourceMusic {
    ZE_CLASS(rSoundSourceMusicInterMediate, rSoundSourceMusic)
public:
    rSoundSourceMusicInterMediate() { mAttr = kAttrInterMediate; }
};

class rSoundSourceEnvironment : public rSoundSourceOggVorbis {
    ZE_CLASS(rSoundSourceEnvironment, rSoundSourceOggVorbis)
public:
    const char* getExtension() const override { return "envw"; }
};

class rSoundSourceEnvironmentInterMediate : public rSoundSourceEnvironment {
    ZE_CLASS(rSoundSourceEnvironmentInterMediate, rSoundSourceEnvironment)
public:
    rSoundSourceEnvironmentInterMediate() { mAttr = kAttrInterMediate; }
};
