// Builds the engine's data files into a data folder: the shader packages, the system textures and the
// fur table.
//
//   DataTool <shader folder> <data folder>
//
// Every file is made before any is written; a failure names the file and the reason, installs nothing
// and exits with 1.
#include "ShaderPackageBuilder.h"
#include "SystemFurTable.h"
#include "SystemTextures.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: DataTool <shader folder> <data folder>\n");
        return 2;
    }
    ShaderPackageBuilder builder(argv[1]);
    std::vector<DataFile> files;
    for (const PackageSpec& package : enginePackages()) {
        DataFile& file = files.emplace_back();
        file.mPath = nativeDataPath(package.mPath, "bfx");
        if (!builder.build(package, file.mBytes)) {
            std::fprintf(stderr, "%s\n", builder.error().c_str());
            return 1;
        }
    }
    for (DataFile& texture : systemTextures())
        files.push_back(std::move(texture));
    files.push_back(systemFurTable());
    return writeDataFiles(argv[2], files) ? 0 : 1;
}
