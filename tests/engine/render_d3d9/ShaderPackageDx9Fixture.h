#pragma once
// Version 5 shader packages for the tests and the fuzz seeds, described through the package writer: small
// hand-made byte code (version token, a comment, the end token) with references to named parameters.
#include "ZeMemoryStream.h"
#include "cShaderPackageWriterDx9.h"
#include "sShader.h"

#include <cstring>
#include <string>
#include <vector>

namespace shader9test {

using W = cShaderPackageWriterDx9;

/// Byte code of a stage: its version token, a comment of `words` words, the end token.
inline std::vector<u8> byteCode(bool pixel, u32 words) {
    std::vector<u32> tokens = {pixel ? 0xFFFF0300u : 0xFFFE0300u, 0xFFFEu | words << 16};
    for (u32 i = 0; i < words; ++i)
        tokens.push_back(0x1000 * (pixel ? 2 : 1) + i);
    tokens.push_back(0x0000FFFF);
    std::vector<u8> code(tokens.size() * 4);
    std::memcpy(code.data(), tokens.data(), code.size());
    return code;
}

inline W::Reference reference(const char* name, u8 type, u8 count, u8 reg, u8 refClass, u8 registerNum = 0) {
    W::Reference out;
    out.mHash = sShader::hashName(name);
    out.mType = type;
    out.mCount = count;
    out.mRegister = reg;
    out.mRegisterNum = registerNum;
    out.mClass = refClass;
    return out;
}

/// Two techniques: "tCvTestFog" with options "Fog" (OFF, ON) and "Light" (NONE, ONE, TWO), two passes, one
/// vertex shader and two pixel shaders sharing "CvBaseSampler"; "tCvTestPlain", one pass, one pipeline, a
/// vertex shader without references and no pixel shader.
inline W package() {
    W writer;
    W::Technique& fog = writer.mTechniques.emplace_back();
    fog.mHash = sShader::hashName("tCvTestFog");
    fog.mOptions = {{"Fog", 0, {"OFF", "ON"}}, {"Light", 0, {"NONE", "ONE", "TWO"}}};
    fog.setOptionStrides();
    for (u32 pass = 0; pass < 2; ++pass) {
        for (u32 pipeline = 0; pipeline < fog.mPipelineNum; ++pipeline)
            fog.mCombinations.push_back(W::combination(0, pass == 1 ? W::kNoShader : pipeline % 2));
    }
    W::Shader& vertex = fog.mVertexShaders.emplace_back();
    vertex.mCode = byteCode(false, 3);
    vertex.mReferences = {reference("gCvViewProj", sShader::TypeFloat4, 4, 0, W::ClassFloatArray, 4),
                          reference("gCvEyePos", sShader::TypeFloat4, 1, 4, W::ClassFloat)};
    for (u32 i = 0; i < 2; ++i) {
        W::Shader& pixel = fog.mPixelShaders.emplace_back();
        pixel.mCode = byteCode(true, 2 + i);
        pixel.mReferences = {reference("CvBaseSampler", sShader::TypeSampler, 1, u8(i), W::ClassSampler),
                             reference("gCvFlag", sShader::TypeBool, 1, 3, W::ClassBool),
                             reference("gCvScreen", sShader::TypeFloat4, 1, 0, W::ClassFloat),
                             reference("gCvCount", sShader::TypeInt, 1, 2, W::ClassInt)};
    }
    W::Technique& plain = writer.mTechniques.emplace_back();
    plain.mHash = sShader::hashName("tCvTestPlain");
    plain.mCombinations = {W::combination(0, W::kNoShader)};
    plain.mVertexShaders.emplace_back().mCode = byteCode(false, 1);
    return writer;
}

/// The package's bytes.
inline std::vector<u8> bytes(const W& writer) {
    ZeMemoryStream stream;
    if (!writer.write(stream))
        return {};
    const u8* data = static_cast<const u8*>(stream.getBuffer());
    return std::vector<u8>(data, data + stream.tell());
}

}  // namespace shader9test
