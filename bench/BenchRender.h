#pragma once
// What the device benchmarks share: a main system whose frame thread count they set, and the program's
// data folder the build fills (HV_DATA_FOLDER).
#include "sMain.h"

#include <string>

class BenchMain : public sMain {
public:
    void setFrameThreads(u32 count) { mJobThreadNumFrame = count; }
};

#ifdef HV_DATA_FOLDER
inline std::string benchDataFolder() {
    std::string path = std::string("Z:") + HV_DATA_FOLDER;
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return path;
}
#endif
