#pragma once
// Raw sound-data files of the front end's "SoundN\rave" folder: layered-sound envelopes ("wed") and
// response curves ("rrd").
#include "cResource.h"

class rSoundWed : public cResource {
    ZE_CLASS(rSoundWed, cResource)
public:
    rSoundWed() { mAttr = AttrNative; }
    ~rSoundWed() override = default;

    const char* getExtension() const override { return "wed"; }
};

class rSoundRrd : public cResource {
    ZE_CLASS(rSoundRrd, cResource)
public:
    rSoundRrd() { mAttr = AttrNative; }
    ~rSoundRrd() override = default;

    const char* getExtension() const override { return "rrd"; }
};
