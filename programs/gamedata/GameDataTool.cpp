// Builds the game's data files into a data folder.
//
//   GameDataTool <game shader folder> <engine shader folder> <data folder>
//
// Every file is made before any is written; a failure names the file and the reason, installs nothing
// and exits with 1.
#include "GameData.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: GameDataTool <game shader folder> <engine shader folder> <data folder>\n");
        return 2;
    }
    std::vector<DataFile> files;
    std::string error;
    if (!gameDataFiles(argv[1], argv[2], files, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return writeDataFiles(argv[3], files) ? 0 : 1;
}
