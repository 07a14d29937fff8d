// The project's HLSL compiler: compiles one entry point of a source file for one profile to DXBC byte code
// through vkd3d-shader, and reports the compiler's messages with their file and line.
//
//   ShaderCompiler <source> <entry> <profile> <output> [-I<folder>]... [-D<name>[=<value>]]...
//
// #include lines are expanded here (the file is searched beside the including file, then in the -I
// folders), so that every message can be given the file and line it comes from. A failed compile writes no
// output and exits with 1.
#include <vkd3d_shader.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

extern "C" const char* const vkd3d_dbg_env_name = "VKD3D_SHADER_DEBUG";

namespace {

namespace fs = std::filesystem;

bool readFile(const fs::path& path, std::string& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

/// The source with every #include expanded, and for each of its lines the file and line it came from.
class ExpandedSource {
public:
    explicit ExpandedSource(std::vector<fs::path> folders) : mFolders(std::move(folders)) {}

    bool expand(const fs::path& path, unsigned depth = 0) {
        std::string text;
        if (!readFile(path, text)) {
            std::fprintf(stderr, "%s: cannot be read\n", path.string().c_str());
            return false;
        }
        if (depth > 32) {
            std::fprintf(stderr, "%s: includes nest too deeply\n", path.string().c_str());
            return false;
        }
        static const std::regex kInclude(R"(^\s*#\s*include\s*["<]([^">]+)[">].*$)");
        const std::string file = path.string();
        size_t start = 0;
        for (unsigned line = 1; start < text.size() || start == 0; ++line) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string row = text.substr(start, end - start);
            if (!row.empty() && row.back() == '\r')
                row.pop_back();
            std::smatch match;
            if (std::regex_match(row, match, kInclude)) {
                const fs::path found = find(match[1].str(), path.parent_path());
                if (found.empty()) {
                    std::fprintf(stderr, "%s:%u: cannot find the included file \"%s\"\n", file.c_str(), line,
                                 match[1].str().c_str());
                    return false;
                }
                if (!expand(found, depth + 1))
                    return false;
            } else {
                mText += row;
                mText += '\n';
                mOrigin.push_back({file, line});
            }
            if (end >= text.size())
                break;
            start = end + 1;
        }
        return true;
    }

    const std::string& text() const { return mText; }
    /// Messages name the expanded text as `name`; they are given their own file and line instead.
    std::string relocate(const std::string& messages, const std::string& name) const {
        std::string result;
        size_t start = 0;
        while (start < messages.size()) {
            size_t end = messages.find('\n', start);
            if (end == std::string::npos)
                end = messages.size();
            std::string row = messages.substr(start, end - start);
            if (row.rfind(name + ":", 0) == 0) {
                const char* at = row.c_str() + name.size() + 1;
                char* after = nullptr;
                const unsigned long line = std::strtoul(at, &after, 10);
                if (after != at && line >= 1 && line <= mOrigin.size()) {
                    const Origin& origin = mOrigin[line - 1];
                    row = origin.mFile + ":" + std::to_string(origin.mLine) + after;
                }
            }
            result += row;
            result += '\n';
            start = end + 1;
        }
        return result;
    }

private:
    struct Origin {
        std::string mFile;
        unsigned mLine;
    };

    fs::path find(const std::string& name, const fs::path& beside) const {
        std::error_code error;
        if (fs::exists(beside / name, error))
            return beside / name;
        for (const fs::path& folder : mFolders) {
            if (fs::exists(folder / name, error))
                return folder / name;
        }
        return {};
    }

    std::vector<fs::path> mFolders;
    std::string mText;
    std::vector<Origin> mOrigin;
};

int usage() {
    std::fprintf(stderr, "usage: ShaderCompiler <source> <entry> <profile> <output> [-I<folder>]... "
                         "[-D<name>[=<value>]]...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5)
        return usage();
    const fs::path source = argv[1];
    const char* entry = argv[2];
    const char* profile = argv[3];
    const fs::path output = argv[4];

    std::vector<fs::path> folders;
    std::vector<std::string> names, values;
    for (int i = 5; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("-I", 0) == 0) {
            folders.push_back(argument.substr(2));
        } else if (argument.rfind("-D", 0) == 0) {
            const size_t equals = argument.find('=');
            names.push_back(argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2));
            values.push_back(equals == std::string::npos ? "1" : argument.substr(equals + 1));
        } else {
            return usage();
        }
    }
    std::vector<vkd3d_shader_macro> macros;
    for (size_t i = 0; i < names.size(); ++i)
        macros.push_back({names[i].c_str(), values[i].c_str()});

    ExpandedSource expanded(folders);
    if (!expanded.expand(source))
        return 1;

    vkd3d_shader_hlsl_source_info hlsl = {};
    hlsl.type = VKD3D_SHADER_STRUCTURE_TYPE_HLSL_SOURCE_INFO;
    hlsl.entry_point = entry;
    hlsl.profile = profile;
    vkd3d_shader_preprocess_info preprocess = {};
    preprocess.type = VKD3D_SHADER_STRUCTURE_TYPE_PREPROCESS_INFO;
    preprocess.next = &hlsl;
    preprocess.macros = macros.data();
    preprocess.macro_count = unsigned(macros.size());
    const std::string sourceName = source.string();
    vkd3d_shader_compile_info info = {};
    info.type = VKD3D_SHADER_STRUCTURE_TYPE_COMPILE_INFO;
    info.next = &preprocess;
    info.source.code = expanded.text().data();
    info.source.size = expanded.text().size();
    info.source_type = VKD3D_SHADER_SOURCE_HLSL;
    info.target_type = VKD3D_SHADER_TARGET_DXBC_TPF;
    info.log_level = VKD3D_SHADER_LOG_WARNING;
    info.source_name = sourceName.c_str();

    vkd3d_shader_code code = {};
    char* messages = nullptr;
    const int result = vkd3d_shader_compile(&info, &code, &messages);
    if (messages && *messages)
        std::fputs(expanded.relocate(messages, sourceName).c_str(), stderr);
    vkd3d_shader_free_messages(messages);
    if (result < 0) {
        std::fprintf(stderr, "%s: %s (%s) failed to compile\n", sourceName.c_str(), entry, profile);
        return 1;
    }
    // Written beside the output and renamed into place, so a failed write leaves no output.
    const fs::path partial = output.string() + ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(static_cast<const char*>(code.code), std::streamsize(code.size));
        if (!file) {
            std::fprintf(stderr, "%s: cannot be written\n", partial.string().c_str());
            vkd3d_shader_free_shader_code(&code);
            return 1;
        }
    }
    vkd3d_shader_free_shader_code(&code);
    std::error_code error;
    fs::rename(partial, output, error);
    if (error) {
        std::fprintf(stderr, "%s: cannot be written\n", output.string().c_str());
        return 1;
    }
    return 0;
}
