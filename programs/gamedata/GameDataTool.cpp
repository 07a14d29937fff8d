// Builds the game's data files into the data folder of one program.
//
//   GameDataTool dx10|dx9 <game shader folder> <engine shader folder> <data folder>
//
// Every file is made before any is written: a file that cannot be made is named with the reason and
// nothing is installed; a file that cannot be written is named and those written before it stay. Either
// exits with 1.
#include "GameData.h"
#include "ToolHeap.h"

#include <cstdio>

int main(int argc, char** argv) {
    DataFlavour flavour = DataFlavour::Dx10;
    if (argc != 5 || !parseDataFlavour(argv[1], flavour)) {
        std::fprintf(stderr, "usage: GameDataTool dx10|dx9 <game shader folder> <engine shader folder> "
                             "<data folder>\n");
        return 2;
    }
    installToolHeap();
    std::vector<DataFile> files;
    std::string error;
    if (!gameDataFiles(flavour, argv[2], argv[3], files, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return writeDataFiles(argv[4], files) ? 0 : 1;
}
