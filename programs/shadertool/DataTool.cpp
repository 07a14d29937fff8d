// Builds the engine's data files into the data folder of one program: the shader packages of its renderer
// (Direct3D 10 from the shader folder, or shader model 3 from the shader model 3 folder), the system
// textures, the screen filters' textures and the fur table.
//
//   DataTool dx10 <shader folder> <data folder>
//   DataTool dx9 <shader model 3 folder> <data folder>
//
// Every file is made before any is written: a file that cannot be made is named with the reason and
// nothing is installed; a file that cannot be written is named and those written before it stay. Either
// exits with 1.
#include "SceneTextures.h"
#include "ShaderPackageBuilderDx9.h"
#include "SystemFurTable.h"
#include "SystemTextures.h"
#include "ToolHeap.h"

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
    DataFlavour flavour = DataFlavour::Dx10;
    if (argc != 4 || !parseDataFlavour(argv[1], flavour)) {
        std::fprintf(stderr, "usage: DataTool dx10|dx9 <shader folder> <data folder>\n");
        return 2;
    }
    installToolHeap();
    std::vector<DataFile> files;
    if (flavour == DataFlavour::Dx10) {
        ShaderPackageBuilder builder(argv[2]);
        if (!buildPackages(builder, enginePackages(), files))
            return 1;
    } else {
        ShaderPackageBuilderDx9 builder(argv[2]);
        if (!buildPackages(builder, engineDx9Packages(), files))
            return 1;
    }
    files.push_back(envCubeTarget());
    for (DataFile& texture : systemTextures())
        files.push_back(std::move(texture));
    for (DataFile& texture : filterTextures())
        files.push_back(std::move(texture));
    for (DataFile& file : sceneDataFiles())
        files.push_back(std::move(file));
    files.push_back(systemFurTable());
    return writeDataFiles(argv[3], files) ? 0 : 1;
}
