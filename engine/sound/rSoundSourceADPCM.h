#pragma once
// ADPCM sound sources in the FWSE format; "sew" files are the samples that sound packages gather.
#include "FwseFormat.h"
#include "rSoundSource.h"

class rSoundSourceADPCM : public rSoundSource {
    ZE_CLASS(rSoundSourceADPCM, rSoundSource)
public:
    /// Reading starts at the sample data.
    void resetReadPosition() override { mReadPosition = mHeader.mHeaderSize; }
    /// Reads the first 856 bytes as header and loop record and checks them against the source's size.
    bool parseHeader() override;
    rSoundSourceADPCM* asAdpcm() override { return this; }

    const FwseHeader& getHeader() const { return mHeader; }
    const FwseLoopRecord& getLoopRecord() const { return mLoopRecord; }
    u32 getSampleRate() const { return mHeader.mSampleRate; }

private:
    FwseHeader mHeader;
    FwseLoopRecord mLoopRecord;
};

class rSoundSourceSE : public rSoundSourceADPCM {
    ZE_CLASS(rSoundSourceSE, rSoundSourceADPCM)
public:
    const char* getExtension() const override { return "sew"; }
};

class rSoundSourceSEInterMediate : public rSoundSourceSE {
    ZE_CLASS(rSoundSourceSEInterMediate, rSoundSourceSE)
public:
    rSoundSourceSEInterMediate() { mAttr = kAttrInterMediate; }
};
