/*
 * Folds a blob's bytes into a checksum and builds the one manager over a folder named after the
 * process id. Set-up and exit clean-up both compute that path afresh, so they agree while the id
 * stays the same.
 */
#include "FuzzResources.h"

#include "ZeStream.h"
#include "sResource.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

ZE_CLASS_DEFINE(rFuzzBlob, cResource, Resource)

bool rFuzzBlob::load(ZeStream& stream) {
    u8 buffer[4096];
    for (u32 got = stream.read(buffer, sizeof(buffer)); got != 0; got = stream.read(buffer, sizeof(buffer))) {
        // From 0, bytes 1 then 2 give 1, then 33, so order counts; a second load continues the
        // sum.
        for (u32 i = 0; i < got; ++i)
            mChecksum = mChecksum * 31 + buffer[i];
    }
    return true;
}

std::string fuzzResourceRoot() {
    return (std::filesystem::temp_directory_path() / ("hv-fuzz-" + std::to_string(getpid()))).string();
}

// Its root is a folder of the process's own under the temporary folder, removed at exit.
sResource& fuzzResourceManager() {
    static sResource* manager = [] {
        const std::filesystem::path root = fuzzResourceRoot();
        std::filesystem::create_directories(root / "nativePC");
        std::filesystem::create_directories(root / "resource");
        // atexit takes a plain function, so the lambda captures nothing; the error code keeps a
        // failed removal from throwing during exit.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(fuzzResourceRoot(), ignored);
        });
        auto* made = new sResource;
        made->setRootDirectory(root.string().c_str());
        return made;
    }();
    return *manager;
}
