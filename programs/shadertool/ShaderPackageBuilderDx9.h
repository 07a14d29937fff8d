#pragma once
// Builds shader packages of the Direct3D 9 program from shader model 3 HLSL: compiles each build once,
// reads its constant table into register references, checks every parameter against the shader system's
// names and every global's register against the other shaders', and writes version 5 through the package
// writer.
#include "ShaderPackageBuilder.h"
#include "cShaderPackageWriterDx9.h"

#include <map>
#include <string>
#include <vector>

class ShaderPackageBuilderDx9 {
public:
    explicit ShaderPackageBuilderDx9(std::string shaderFolder);

    /// The package's bytes; false with the file and the reason in `error()`.
    bool build(const PackageSpec& package, std::vector<u8>& bytes);
    /// The described shader of a build, compiled and checked once per builder.
    bool describeShader(const ShaderBuild& build, cShaderPackageWriterDx9::Shader& out);
    const std::string& error() const { return mError; }

private:
    struct GlobalPlace {
        u32 mSet = 0;
        u32 mRegister = 0;
        std::string mFile;
    };

    bool describe(const std::string& file, const std::vector<u8>& code, bool pixel,
                  cShaderPackageWriterDx9::Shader& out);
    bool fail(const std::string& file, const std::string& reason);

    std::string mFolder;
    std::map<std::string, ShaderParameterKind> mParameters;  // the shader system's names
    std::map<std::string, cShaderPackageWriterDx9::Shader> mShaders;
    std::map<std::string, GlobalPlace> mGlobals;  // where each uniform lies, and who put it there
    std::string mError;
};

/// Shader model 3 builds of the vertex and the pixel stage.
ShaderBuild vertexDx9(const char* source, const char* entry, std::vector<std::string> defines = {});
ShaderBuild pixelDx9(const char* source, const char* entry, std::vector<std::string> defines = {});
/// The Direct3D 9 program's own packages: "system\shader", the sky "system\cvshader\CvMaterialSky", the
/// movie decoder "system\cvshader\CvYUVDecoder", the mirror's blur "system\cvshader\CvFilter", the
/// environment map's "system\cvshader\CvEnvmap", the water surfaces' "system\cvshader\CvFlatWater",
/// "system\cvshader\CvWater" and "system\cvshader\CvInteractiveWater", and the light shaft's
/// "system\cvshader\CvLightShaft".
std::vector<PackageSpec> engineDx9Packages();
/// The model techniques of "system\shader": the standard material, the depth pre-pass, the shadow caster
/// and receiver, the velocity image, the outline, the shape blend.
std::vector<TechniqueSpec> modelTechniquesDx9();
/// The screen filters' techniques of "system\shader".
std::vector<TechniqueSpec> filterTechniquesDx9();
/// The shadow units' parameters as this program registers them: its maps read through their own samplers,
/// without the point-filtered second bindings.
std::vector<PackageSpec::Parameter> shadowParametersDx9();
/// The stage sky's package in shader model 3.
PackageSpec skyPackageDx9();
