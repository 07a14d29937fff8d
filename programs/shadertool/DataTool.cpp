// Builds the engine's data files into a data folder: the shader packages of both programs, the system
// textures and the fur table.
//
//   DataTool <shader folder> <shader model 3 folder> <data folder>
//
// Every file is made before any is written; a failure names the file and the reason, installs nothing
// and exits with 1.
#include "ShaderPackageBuilderDx9.h"
#include "SystemFurTable.h"
#include "SystemTextures.h"

#include <cstdio>

namespace {

/// Builds each package into a data file; false after naming the failure.
template <class Builder>
bool buildPackages(Builder& builder, const std::vector<PackageSpec>& packages, std::vector<DataFile>& files) {
    for (const PackageSpec& package : packages) {
        DataFile& file = files.emplace_back();
        file.mPath = nativeDataPath(package.mPath, "bfx");
        if (!builder.build(package, file.mBytes)) {
            std::fprintf(stderr, "%s\n", builder.error().c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: DataTool <shader folder> <shader model 3 folder> <data folder>\n");
        return 2;
    }
    ShaderPackageBuilder builder(argv[1]);
    ShaderPackageBuilderDx9 builderDx9(argv[2]);
    std::vector<DataFile> files;
    if (!buildPackages(builder, enginePackages(), files) ||
        !buildPackages(builderDx9, engineDx9Packages(), files))
        return 1;
    for (DataFile& texture : systemTextures())
        files.push_back(std::move(texture));
    files.push_back(systemFurTable());
    return writeDataFiles(argv[3], files) ? 0 : 1;
}
