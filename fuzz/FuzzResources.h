#pragma once
// The resource manager the resource targets share, rooted in a temporary folder removed at exit, and a
// resource class whose files are plain bytes.
#include "cResource.h"

#include <string>

class sResource;

class rFuzzBlob : public cResource {
    ZE_CLASS(rFuzzBlob, cResource)
public:
    const char* getExtension() const override { return "fzb"; }
    bool load(ZeStream& stream) override;

    u32 mChecksum = 0;
};

/// The one manager of the process, made on first use. Loading a file that is missing stops the process,
/// so targets whose data names resources by path run without it.
sResource& fuzzResourceManager();
/// The manager's root folder.
std::string fuzzResourceRoot();
