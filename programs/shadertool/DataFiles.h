#pragma once
// Files that the build makes for a program's data folder.
#include "ZeTypes.h"

#include <string>
#include <vector>

/// A file of the data folder: its path below the folder ('/' separated) and its bytes.
struct DataFile {
    std::string mPath;
    std::vector<u8> mBytes;
};

/// The program a data folder is for; its renderer decides which shader packages the folder holds.
enum class DataFlavour { Dx10, Dx9 };

/// "dx10" or "dx9" into `flavour`; false for anything else.
bool parseDataFlavour(const std::string& text, DataFlavour& flavour);
/// The file below the data folder of a native resource path ("system\shader10") with its extension.
std::string nativeDataPath(const std::string& resourcePath, const char* extension);
/// Writes every file below `folder`, each through a partial file put in place once written; false after
/// naming the first file that is empty or could not be written.
bool writeDataFiles(const std::string& folder, const std::vector<DataFile>& files);
