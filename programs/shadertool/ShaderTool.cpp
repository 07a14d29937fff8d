// Builds the engine's shader packages into a data folder:
//
//   ShaderTool <shader folder> <data folder>
//
// Every package is built before any is written; a failure names the file and the reason, installs
// nothing and exits with 1.
#include "ShaderPackageBuilder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ShaderTool <shader folder> <data folder>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    ShaderPackageBuilder builder(argv[1]);
    const std::vector<PackageSpec> packages = enginePackages();
    std::vector<std::vector<u8>> files;
    for (const PackageSpec& package : packages) {
        if (!builder.build(package, files.emplace_back())) {
            std::fprintf(stderr, "%s\n", builder.error().c_str());
            return 1;
        }
    }
    for (size_t i = 0; i < packages.size(); ++i) {
        std::string relative = "nativePC/" + packages[i].mPath + ".bfx";
        for (char& c : relative) {
            if (c == '\\')
                c = '/';
        }
        const fs::path path = fs::path(argv[2]) / relative;
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        const fs::path partial = path.string() + ".partial";
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(files[i].data()), std::streamsize(files[i].size()));
        file.close();
        if (!file || (fs::rename(partial, path, error), error)) {
            std::fprintf(stderr, "%s: cannot be written\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
