#pragma once
// Packages for the shader tests, described through the package writer: techniques over given byte code
// with bindings to predefined parameters.
#include "ZeMemoryStream.h"
#include "cShaderPackageWriter.h"
#include "sShader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shadertest {

using W = cShaderPackageWriter;

inline W::Parameter parameter(const char* name, u8 type, u8 count = 1) {
    return {sShader::hashName(name), type, count};
}

/// A vertex shader reading "gCvViewProj" (words 8-23 of "$Globals" at register 0) and a pixel shader
/// reading "CvBaseSampler", "gCvScreen" (words 0-3) and "gCvAlpha" (word 4).
inline W::Shader vertexShader(const std::vector<u8>& code) {
    W::Shader shader;
    shader.mCode = code;
    W::ConstantSlot globals{"$Globals", sShader::kGlobalsSize, 0, {}};
    globals.mValues.push_back({parameter("gCvViewProj", sShader::TypeFloat4, 4), W::KindArray, 8, 16});
    shader.mSlots.push_back(globals);
    return shader;
}

inline W::Shader pixelShader(const std::vector<u8>& code) {
    W::Shader shader;
    shader.mCode = code;
    shader.mTextures.push_back({parameter("CvBaseSampler", sShader::TypeSampler), 0, 0});
    W::ConstantSlot globals{"$Globals", sShader::kGlobalsSize, 0, {}};
    globals.mValues.push_back({parameter("gCvAlpha", sShader::TypeFloat), W::KindScalar, 4, 0});
    globals.mValues.push_back({parameter("gCvScreen", sShader::TypeFloat4), W::KindArray, 0, 4});
    shader.mSlots.push_back(globals);
    return shader;
}

/// A technique of `passes` passes over two options ("Fog": "OFF", "ON"; "Light": "NONE", "ONE", "TWO"),
/// so six pipelines; every combination uses vertex shader 0 and pixel shader (pipeline mod 2).
inline W::Technique technique(const char* name, u32 passes, const std::vector<u8>& vertex,
                              const std::vector<u8>& pixel0, const std::vector<u8>& pixel1) {
    W::Technique technique;
    technique.mHash = sShader::hashName(name);
    technique.mOptions = {{"Fog", 0, {"OFF", "ON"}}, {"Light", 0, {"NONE", "ONE", "TWO"}}};
    technique.setOptionStrides();
    for (u32 pass = 0; pass < passes; ++pass) {
        for (u32 pipeline = 0; pipeline < technique.mPipelineNum; ++pipeline)
            technique.mCombinations.push_back(W::combination(0, pipeline % 2));
    }
    technique.mShaders[W::StageVertex].push_back(vertexShader(vertex));
    technique.mShaders[W::StagePixel].push_back(pixelShader(pixel0));
    technique.mShaders[W::StagePixel].push_back(pixelShader(pixel1));
    return technique;
}

/// The package's bytes.
inline std::vector<u8> bytes(const W& writer) {
    ZeMemoryStream stream;
    EXPECT_TRUE(writer.write(stream));
    const u8* data = static_cast<const u8*>(stream.getBuffer());
    return std::vector<u8>(data, data + stream.tell());
}

}  // namespace shadertest
