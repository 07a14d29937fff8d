#pragma once
// The resource manager the resource targets share, rooted in a temporary folder, and a resource class
// whose files are plain bytes.
#include "cResource.h"

class sResource;

class rFuzzBlob : public cResource {
    ZE_CLASS(rFuzzBlob, cResource)
public:
    const char* getExtension() const override { return "fzb"; }
    bool load(ZeStream& stream) override;

    u32 mChecksum = 0;
};

/// The one manager of the process, made on first use.
sResource& fuzzResourceManager();
