#pragma once
// The project's HLSL compiler: one entry point of a source file for one profile through vkd3d-shader, to
// Direct3D 9 byte code for the profiles vs_2_0 to ps_3_0 and to DXBC for the others. #include lines are
// expanded here (searched beside the including file, then in the include folders), so that every message
// names the file and line it comes from. Sources ending in ".asm" are shader model 3 assembly
// (ShaderAssemble.h): the entry point is not read, the profile must be the assembly's.
#include <cstdint>
#include <string>
#include <vector>

struct ShaderCompileRequest {
    std::string mSource;  // path of the source file
    std::string mEntry;
    std::string mProfile;                // vs_3_0, ps_3_0, vs_4_0, ps_4_0, ps_4_1, ...
    std::vector<std::string> mDefines;   // name or name=value
    std::vector<std::string> mIncludes;  // folders
};

/// True for the shader model 2 and 3 profiles (vs_2_0 to ps_3_0), which give Direct3D 9 byte code.
bool isLegacyProfile(const std::string& profile);

/// True with the byte code in `code`; `messages` holds the compiler's warnings and errors, each with its
/// file and line.
bool compileShader(const ShaderCompileRequest& request, std::vector<uint8_t>& code, std::string& messages);
