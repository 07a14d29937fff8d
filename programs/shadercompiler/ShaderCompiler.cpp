// The project's HLSL compiler as a build step:
//
//   ShaderCompiler <source> <entry> <profile> <output> [-I<folder>]... [-D<name>[=<value>]]...
//
// A failed compile writes no output and exits with 1.
#include "ShaderCompile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

int usage() {
    std::fprintf(stderr, "usage: ShaderCompiler <source> <entry> <profile> <output> [-I<folder>]... "
                         "[-D<name>[=<value>]]...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5)
        return usage();
    ShaderCompileRequest request;
    request.mSource = argv[1];
    request.mEntry = argv[2];
    request.mProfile = argv[3];
    const std::filesystem::path output = argv[4];
    for (int i = 5; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("-I", 0) == 0)
            request.mIncludes.push_back(argument.substr(2));
        else if (argument.rfind("-D", 0) == 0)
            request.mDefines.push_back(argument.substr(2));
        else
            return usage();
    }
    std::vector<uint8_t> code;
    std::string messages;
    const bool compiled = compileShader(request, code, messages);
    std::fputs(messages.c_str(), stderr);
    if (!compiled)
        return 1;
    // Written beside the output and renamed into place, so a failed write leaves no output.
    const std::filesystem::path partial = output.string() + ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(code.data()), std::streamsize(code.size()));
        if (!file) {
            std::fprintf(stderr, "%s: cannot be written\n", partial.string().c_str());
            return 1;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, output, error);
    if (error) {
        std::fprintf(stderr, "%s: cannot be written\n", output.string().c_str());
        return 1;
    }
    return 0;
}
