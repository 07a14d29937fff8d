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
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: DataTool <shader folder> <data folder>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    ShaderPackageBuilder builder(argv[1]);
    std::vector<DataFile> files;
    for (const PackageSpec& package : enginePackages()) {
        DataFile& file = files.emplace_back();
        file.mPath = "nativePC/" + package.mPath + ".bfx";
        for (char& c : file.mPath) {
            if (c == '\\')
                c = '/';
        }
        if (!builder.build(package, file.mBytes)) {
            std::fprintf(stderr, "%s\n", builder.error().c_str());
            return 1;
        }
    }
    for (DataFile& texture : systemTextures())
        files.push_back(std::move(texture));
    files.push_back(systemFurTable());
    for (const DataFile& data : files) {
        const fs::path path = fs::path(argv[2]) / data.mPath;
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        const fs::path partial = path.string() + ".partial";
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data.mBytes.data()), std::streamsize(data.mBytes.size()));
        file.close();
        if (data.mBytes.empty() || !file || (fs::rename(partial, path, error), error)) {
            std::fprintf(stderr, "%s: cannot be written\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
