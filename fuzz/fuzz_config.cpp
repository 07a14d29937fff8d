// Configuration resources, and the lookups the settings make in them.
#include "ZeMemoryStream.h"
#include "rConfig.h"

#include <cstddef>
#include <cstdint>

// Asks a configuration that loaded for every pairing of four sections and four keys; input that
// fails to load gets no lookups.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    ZeMemoryStream stream(const_cast<uint8_t*>(data), u32(size), ZeMemoryStream::AccessRead);
    rConfig config;
    if (config.load(stream)) {
        for (const char* section : {"GRAPHICS", "CPU", "JOYPAD", "DISPLAY"}) {
            // Two calls per pair, with an empty and a non-empty third argument, make 32 lookups.
            for (const char* key : {"ShadowQuality", "JobThread", "Deadzone", "Resolution"}) {
                config.getValue(section, key, "");
                config.getValue(section, key, "NVIDIA GeForce 8800 GT");
            }
        }
    }
    return 0;
}
