#pragma once
// A scratch folder for one benchmark run under the system's temporary folder: the settings file and any
// data the benchmark writes go there, never into the working directory.
#include "ZeRegistry.h"
#include "ZeTestFolder.h"

class BenchScratch {
public:
    BenchScratch() { gZeRegistry.setPath(ZeRegistry::KindPath, mFolder.file("config.ini").c_str()); }

    const ZeTestFolder& folder() const { return mFolder; }

private:
    ZeTestFolder mFolder;
};
