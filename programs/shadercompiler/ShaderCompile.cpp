/*
 * Compiles one shader request to byte code, through vkd3d for HLSL or through the assembler for
 * assembly sources. Both ways start from ExpandedSource, which joins the source and its includes
 * into one text and remembers where each line came from, so that messages about the joined text
 * can be turned back to the real file and line. Byte code of the older profiles is checked
 * afterwards: assembly for its version token, compiled HLSL for the registers it uses. A program
 * that fails such a check is cleared and reported as an error.
 */
#include "ShaderCompile.h"

#include "ShaderAssemble.h"

#include <vkd3d_shader.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

// vkd3d's C debug code finds the name of its environment variable through this symbol. A const at
// namespace scope would have internal linkage; extern "C" makes it visible to the linker under its
// plain name.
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
    // The folders keep their order, which decides which file wins when several folders hold the
    // same name.
    explicit ExpandedSource(const std::vector<std::string>& folders)
        : mFolders(folders.begin(), folders.end()) {}

    // Appends the file's lines, each include line replaced by the included file (looked for beside the
    // including file, then in the folders), and each kept line's file and number. False with `error` set for
    // an unreadable or missing file or includes nested past 32 levels.
    bool expand(const fs::path& path, std::string& error, unsigned depth = 0) {
        // Included files are expanded by recursion at the place of their include line, so the text
        // grows in reading order. Conditions are not evaluated here: an include inside an #if
        // block that is off is still expanded and has to exist, and a file included twice appears
        // twice. After a failure the text holds what was appended so far.
        std::string text;
        if (!readFile(path, text)) {
            error = path.string() + ": cannot be read\n";
            return false;
        }
        // The source itself is depth 0. This also ends a file that includes itself, which would
        // otherwise recurse without limit.
        if (depth > 32) {
            error = path.string() + ": includes nest too deeply\n";
            return false;
        }
        static const std::regex kInclude(R"(^\s*#\s*include\s*["<]([^">]+)[">].*$)");
        const std::string file = path.string();
        size_t start = 0;
        // Runs at least once, so an empty file adds one blank line, and a file ending in a newline
        // adds a blank line after its last one. Both are recorded like other lines and keep the
        // numbering whole.
        for (unsigned line = 1;; ++line) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string row = text.substr(start, end - start);
            // The binary read keeps carriage returns. One left at the end would stop the include
            // pattern from matching, since its "." does not match a carriage return.
            if (!row.empty() && row.back() == '\r')
                row.pop_back();
            std::smatch match;
            if (std::regex_match(row, match, kInclude)) {
                const fs::path found = find(match[1].str(), path.parent_path());
                if (found.empty()) {
                    error = file + ":" + std::to_string(line) + ": cannot find the included file \"" +
                            match[1].str() + "\"\n";
                    return false;
                }
                if (!expand(found, error, depth + 1))
                    return false;
            } else {
                // Text and origins grow together: each newline added here has one origin, so line
                // n of the expanded text is mOrigin[n - 1]. The newline is added even after a
                // file's last line, which keeps the including file's next line from joining it.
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

    /// Messages name the expanded text as `name`; each gets its own file and line instead.
    std::string relocate(const std::string& messages, const std::string& name) const {
        std::string result;
        size_t start = 0;
        while (start < messages.size()) {
            size_t end = messages.find('\n', start);
            if (end == std::string::npos)
                end = messages.size();
            std::string row = messages.substr(start, end - start);
            // A search limited to position 0 is a prefix test. Rows that do not start with the
            // name, such as continuation lines, pass through unchanged.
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
        // With an error code, exists reports a path it cannot examine as absent instead of
        // throwing, and the search goes on. An empty result means not found.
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

/// An assembly source of the request's profile: the stage and version of its first token must be the
/// profile's.
bool assemble(const ShaderCompileRequest& request, const ExpandedSource& expanded, std::vector<uint8_t>& code,
              std::string& messages) {
    // This test also guards the indexing of the profile below, as a legacy profile has exactly six
    // characters.
    if (!isLegacyProfile(request.mProfile)) {
        messages += request.mSource + ": assembly is shader model 2 or 3, not " + request.mProfile + "\n";
        return false;
    }
    std::string assembler;
    const bool assembled =
        assembleShader(expanded.text(), request.mSource, request.mDefines, code, assembler);
    // Added before the result is looked at, so that messages of a successful run are passed on
    // too.
    messages += expanded.relocate(assembler, request.mSource);
    if (!assembled)
        return false;
    const bool pixel = request.mProfile[0] == 'p';
    // The version token has the stage in its upper half, then the major and the minor version in a
    // byte each: "ps_3_0" gives 0xFFFF0300 and "vs_2_0" gives 0xFFFE0200.
    const uint32_t expected = (pixel ? 0xFFFF0000u : 0xFFFE0000u) | uint32_t(request.mProfile[3] - '0') << 8 |
                              uint32_t(request.mProfile[5] - '0');
    uint32_t version = 0;
    std::memcpy(&version, code.data(), 4);
    if (version != expected) {
        messages += request.mSource + ": the assembly is not of the profile " + request.mProfile + "\n";
        code.clear();
        return false;
    }
    return true;
}

constexpr uint32_t kTemporary = 0, kConstant = 2;  // register types

/// The number of registers of `type` that shader model 2 or 3 byte code reads, writes or defines (the
/// highest index + 1). The compiler keeps a temporary for every uniform register a program reads and gives
/// every literal a constant register of its own, so a long program can pass the model's counts, and the
/// device refuses it.
uint32_t registerNum(const std::vector<uint8_t>& code, uint32_t registerType) {
    constexpr uint32_t kCommentOpcode = 0xFFFE, kEnd = 0x0000FFFF, kDeclare = 31;
    constexpr uint32_t kDefine = 81, kDefineInt = 82, kDefineBool = 83;
    std::vector<uint32_t> tokens(code.size() / 4);
    std::memcpy(tokens.data(), code.data(), tokens.size() * 4);
    uint32_t num = 0;
    // Token 0 is the version, so the walk starts at 1 and moves from instruction to instruction by
    // the lengths they carry.
    for (size_t at = 1; at < tokens.size() && tokens[at] != kEnd;) {
        const uint32_t opcode = tokens[at] & 0xFFFF;
        if (opcode == kCommentOpcode) {
            // A comment has its own 15-bit length field. Its contents, such as a constant table,
            // must be skipped, or they would be read as instructions.
            at += 1 + ((tokens[at] >> 16) & 0x7FFF);
            continue;
        }
        const size_t length = (tokens[at] >> 24) & 0xF;
        // A declaration's first token is its usage; a definition's tokens after the first are its values.
        size_t first = at + 1, end = std::min(at + 1 + length, tokens.size());
        if (opcode == kDeclare)
            ++first;
        // Only the register being defined is looked at. The values are raw numbers: a 0.0 among
        // them would read as temporary register 0.
        if (opcode == kDefine || opcode == kDefineInt || opcode == kDefineBool)
            end = std::min(end, first + 1);
        for (size_t i = first; i < end; ++i) {
            // The register type is split: its low three bits are at 28 to 30, its high two at 11
            // and 12. 0xA0E40005 gives type 2 and index 5, so constant 5 is used and the count is
            // at least 6.
            const uint32_t type = ((tokens[i] >> 28) & 0x7) | ((tokens[i] >> 8) & 0x18);
            if (type == registerType)
                num = std::max(num, (tokens[i] & 0x7FF) + 1);
        }
        at += 1 + length;
    }
    return num;
}

}  // namespace

bool isLegacyProfile(const std::string& profile) {
    // The length is tested first, so the indexing after it stays in range. "ps_3_0" passes;
    // "ps_5_0" does not.
    return profile.size() == 6 && (profile[0] == 'v' || profile[0] == 'p') &&
           profile.compare(1, 2, "s_") == 0 && (profile[3] == '2' || profile[3] == '3');
}

bool compileShader(const ShaderCompileRequest& request, std::vector<uint8_t>& code, std::string& messages) {
    code.clear();
    messages.clear();
    ExpandedSource expanded(request.mIncludes);
    // `messages` serves as the error text here, so a failed expansion leaves its reason there.
    if (!expanded.expand(request.mSource, messages))
        return false;
    if (isAssemblySource(request.mSource))
        return assemble(request, expanded, code, messages);

    std::vector<std::string> names, values;
    for (const std::string& define : request.mDefines) {
        // "FOO" gets the value 1, "FOO=" an empty value, and "A=B=C" the value "B=C", as only the
        // first equals sign splits.
        const size_t equals = define.find('=');
        names.push_back(define.substr(0, equals));
        values.push_back(equals == std::string::npos ? "1" : define.substr(equals + 1));
    }
    std::vector<vkd3d_shader_macro> macros;
    // Done in a second pass because the macros point into the strings: growing `names` or `values`
    // afterwards could move them and leave the pointers dangling.
    for (size_t i = 0; i < names.size(); ++i)
        macros.push_back({names[i].c_str(), values[i].c_str()});

    // The structures are chained through `next`, from info to preprocess to hlsl, and hold plain
    // pointers into the request, the macros and the expanded text, so all of these must stay alive
    // and unchanged until the compile call returns.
    vkd3d_shader_hlsl_source_info hlsl = {};
    hlsl.type = VKD3D_SHADER_STRUCTURE_TYPE_HLSL_SOURCE_INFO;
    hlsl.entry_point = request.mEntry.c_str();
    hlsl.profile = request.mProfile.c_str();
    vkd3d_shader_preprocess_info preprocess = {};
    preprocess.type = VKD3D_SHADER_STRUCTURE_TYPE_PREPROCESS_INFO;
    preprocess.next = &hlsl;
    preprocess.macros = macros.data();
    preprocess.macro_count = unsigned(macros.size());
    vkd3d_shader_compile_info info = {};
    info.type = VKD3D_SHADER_STRUCTURE_TYPE_COMPILE_INFO;
    info.next = &preprocess;
    info.source.code = expanded.text().data();
    info.source.size = expanded.text().size();
    info.source_type = VKD3D_SHADER_SOURCE_HLSL;
    info.target_type =
        isLegacyProfile(request.mProfile) ? VKD3D_SHADER_TARGET_D3D_BYTECODE : VKD3D_SHADER_TARGET_DXBC_TPF;
    info.log_level = VKD3D_SHADER_LOG_WARNING;
    // This has to be the same name that is given to relocate, which recognises the compiler's rows
    // by it.
    info.source_name = request.mSource.c_str();

    vkd3d_shader_code output = {};
    char* compilerMessages = nullptr;
    const int result = vkd3d_shader_compile(&info, &output, &compilerMessages);
    // Warnings of a successful compile are kept as well. relocate builds its own string, so the
    // compiler's buffer can be freed right after.
    if (compilerMessages && *compilerMessages)
        messages = expanded.relocate(compilerMessages, request.mSource);
    vkd3d_shader_free_messages(compilerMessages);
    if (result < 0) {
        messages +=
            request.mSource + ": " + request.mEntry + " (" + request.mProfile + ") failed to compile\n";
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(output.code);
    // The bytes are copied out before the library's buffer is released.
    code.assign(bytes, bytes + output.size);
    vkd3d_shader_free_shader_code(&output);
    // Newer profiles yield DXBC, whose layout registerNum cannot read, so they are done here.
    if (!isLegacyProfile(request.mProfile))
        return true;
    constexpr uint32_t kLegacyTemporaryNum = 32;
    const uint32_t temporaries = registerNum(code, kTemporary);
    // The count is the highest index + 1: a program using r31 gives 32 and passes, one using r32
    // gives 33 and is refused.
    if (temporaries > kLegacyTemporaryNum) {
        messages += request.mSource + ": " + request.mEntry + " (" + request.mProfile + ") needs " +
                    std::to_string(temporaries) + " temporaries, more than the " +
                    std::to_string(kLegacyTemporaryNum) +
                    " of the model (the compiler keeps one for every uniform register it reads: write the "
                    "program in assembly)\n";
        code.clear();
        return false;
    }
    // Float constants: 224 in the pixel stage of model 3, 32 in model 2's, 256 in the vertex stage.
    const bool pixel = request.mProfile[0] == 'p';
    const uint32_t constantMax = !pixel ? 256 : request.mProfile[3] == '3' ? 224 : 32;
    const uint32_t constants = registerNum(code, kConstant);
    if (constants > constantMax) {
        messages += request.mSource + ": " + request.mEntry + " (" + request.mProfile + ") needs " +
                    std::to_string(constants) + " constant registers, more than the " +
                    std::to_string(constantMax) +
                    " of the model (the compiler gives every literal a register of its own: use fewer)\n";
        // Cleared so that a caller never finds byte code beside a false result from this check.
        code.clear();
        return false;
    }
    return true;
}
