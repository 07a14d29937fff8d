/*
 * Turns the command line's flavour and the engine's resource paths into the forms the tools use,
 * and writes finished files to disk one after another, stopping at the first failure.
 */
#include "DataFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

bool parseDataFlavour(const std::string& text, DataFlavour& flavour) {
    if (text != "dx10" && text != "dx9")
        return false;
    flavour = text == "dx10" ? DataFlavour::Dx10 : DataFlavour::Dx9;
    return true;
}

// "system\shader10" with "bfx" becomes "nativePC/system/shader10.bfx". The extension comes without
// its dot.
std::string nativeDataPath(const std::string& resourcePath, const char* extension) {
    std::string path = "nativePC/" + resourcePath + "." + extension;
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}

// A builder that fails hands back no bytes, so an empty file counts as one that could not be written.
bool writeDataFiles(const std::string& folder, const std::vector<DataFile>& files) {
    namespace fs = std::filesystem;
    for (const DataFile& data : files) {
        const fs::path path = fs::path(folder) / data.mPath;
        std::error_code error;
        // The error is not tested here: without the folder the open below fails, and the stream
        // check reports it.
        fs::create_directories(path.parent_path(), error);
        const fs::path partial = path.string() + ".partial";
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data.mBytes.data()), std::streamsize(data.mBytes.size()));
        // Closing flushes the last bytes, so a late write error shows in the stream state, and the
        // rename works on a file that is no longer open.
        file.close();
        // The tests run from left to right, so the rename happens only for a file written in full.
        // The comma expression then yields its error code, which is true when set.
        if (data.mBytes.empty() || !file || (fs::rename(partial, path, error), error)) {
            std::fprintf(stderr, "%s: cannot be written\n", path.string().c_str());
            return false;
        }
    }
    return true;
}
