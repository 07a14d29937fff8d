#pragma once
// Builds shader packages from HLSL: compiles each shader build once through the project's compiler,
// reflects its byte code into the binding words of the package format, checks every parameter against
// the shader system's names, and writes the techniques through the package writer.
#include "DxbcReflection.h"
#include "cShaderPackageWriter.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

/// One compile: a source of the shader folder, an entry point, a profile and defines.
struct ShaderBuild {
    std::string mSource;
    std::string mEntry;
    std::string mProfile;
    std::vector<std::string> mDefines;

    std::string key() const;
};

/// A define of a build: "NAME=value".
std::string define(const char* name, u32 value);
/// A build of `source`'s `entry` in `profile`.
ShaderBuild shaderBuild(const char* source, const char* entry, const char* profile,
                        std::vector<std::string> defines = {});

/// A technique: its passes and options, the builds of its stages, and the rule that gives each pass and
/// pipeline its vertex and pixel build (a pixel index past the list means no pixel shader).
struct TechniqueSpec {
    struct Pick {
        u32 mVertex = 0;
        u32 mPixel = 0;
    };
    std::string mName;
    u32 mPassNum = 1;
    std::vector<cShaderPackageWriter::Option> mOptions;  // value names; the strides are derived
    std::vector<ShaderBuild> mVertex;
    std::vector<ShaderBuild> mPixel;
    std::function<Pick(u32 pass, u32 pipeline)> mPick;
};

/// One pass and one pipeline over one vertex and one pixel build.
TechniqueSpec singleTechnique(const char* name, ShaderBuild vertex, ShaderBuild pixel);

/// A package: its resource path under the data folder ("system\shader10"), its techniques and the
/// parameters its users add to the shader system at run time (samplers of a unit of their own).
struct PackageSpec {
    struct Parameter {
        std::string mName;
        u8 mType = 0;
        u8 mCount = 0;
    };
    std::string mPath;
    std::vector<TechniqueSpec> mTechniques;
    std::vector<Parameter> mParameters;
};

/// A parameter of the shader system as the tool checks it: its type and register count.
struct ShaderParameterKind {
    u8 mType = 0;
    u8 mCount = 0;
};
/// The names the shader system knows before any package: its predefined parameters, the primitive
/// system's and the switches the engine and the game register by name at run time.
std::map<std::string, ShaderParameterKind> shaderSystemParameters();
/// Compiles a build of a source in `folder`; false with the file, the entry, the profile and the
/// compiler's messages in `error`.
bool compileBuild(const std::string& folder, const std::vector<std::string>& includes,
                  const ShaderBuild& build, std::vector<u8>& code, std::string& error);

class ShaderPackageBuilder {
public:
    /// `shaderFolder` holds the sources; `includes` are further folders for #include.
    explicit ShaderPackageBuilder(std::string shaderFolder, std::vector<std::string> includes = {});

    /// A parameter that the shader system knows by name only at run time (a game's own), with its type and
    /// register count; its sources may then read it.
    void addParameter(const std::string& name, u8 type, u8 count);
    /// The package's bytes; false with the file and the reason in `error()`.
    bool build(const PackageSpec& package, std::vector<u8>& bytes);
    /// The described shader of a build, compiled and reflected once per builder.
    bool describeShader(const ShaderBuild& build, cShaderPackageWriter::Shader& out);
    const std::string& error() const { return mError; }

private:
    using Parameter = ShaderParameterKind;
    struct GlobalPlace {
        u32 mOffset = 0;
        std::string mFile;
    };

    bool describe(const std::string& file, const std::vector<u8>& code, cShaderPackageWriter::Shader& out);
    bool fail(const std::string& file, const std::string& reason);
    const Parameter* find(const std::string& name) const;
    static cShaderPackageWriter::Parameter writerParameter(const std::string& name,
                                                           const Parameter& parameter);

    std::string mFolder;
    std::vector<std::string> mIncludes;
    std::map<std::string, Parameter> mParameters;  // the shader system's names
    std::map<std::string, cShaderPackageWriter::Shader> mShaders;
    std::map<std::string, GlobalPlace> mGlobals;  // the "$Globals" offset of each name, and who set it
    std::string mError;
};

/// Describes a stage's builds in order into `shaders`, each once per builder; false at the first that fails.
template <class Builder, class Shader>
bool describeBuilds(Builder& builder, const std::vector<ShaderBuild>& builds, std::vector<Shader>& shaders) {
    for (const ShaderBuild& build : builds) {
        if (!builder.describeShader(build, shaders.emplace_back()))
            return false;
    }
    return true;
}

/// The combination words of every pass and pipeline of a technique, from its pick rule (a pixel build past
/// the list means no pixel shader); false, naming the first pass and pipeline without a vertex build.
template <class Writer>
bool pickCombinations(const TechniqueSpec& spec, u32 pipelineNum, std::vector<u32>& out, std::string& error) {
    for (u32 pass = 0; pass < spec.mPassNum; ++pass) {
        for (u32 pipeline = 0; pipeline < pipelineNum; ++pipeline) {
            const TechniqueSpec::Pick pick = spec.mPick(pass, pipeline);
            if (pick.mVertex >= spec.mVertex.size()) {
                error = spec.mName + " names no vertex shader for pass " + std::to_string(pass) +
                        ", pipeline " + std::to_string(pipeline);
                return false;
            }
            out.push_back(Writer::combination(
                pick.mVertex, pick.mPixel < spec.mPixel.size() ? pick.mPixel : Writer::kNoShader));
        }
    }
    return true;
}

/// The options of "tCvPrimStandard", which both programs index alike.
std::vector<cShaderPackageWriter::Option> primStandardOptions();
/// The engine's own packages: "system\shader10", the sky "system\cvshader\CvMaterialSky" and the movie
/// decoder "system\cvshader\CvYUVDecoder".
std::vector<PackageSpec> enginePackages();
/// The scene units' packages under "system\cvshader\": the mirror's blur, the water surfaces and the
/// adhesion decals.
std::vector<PackageSpec> scenePackages();
/// The parameters the flat water, the ocean, the interactive water and the light shaft register by name,
/// alike in both programs.
std::vector<PackageSpec::Parameter> flatWaterParameters();
std::vector<PackageSpec::Parameter> oceanWaterParameters();
std::vector<PackageSpec::Parameter> interactiveWaterParameters();
std::vector<PackageSpec::Parameter> lightShaftParameters();
/// The pattern parameters the GPU particle system registers by name.
std::vector<PackageSpec::Parameter> particlePatternParameters();
/// The packages both programs build alike but for the profiles of their shaders: the flat water's
/// "system\cvshader\CvFlatWater", the ocean's "system\cvshader\CvWater" and the light shaft's
/// "system\cvshader\CvLightShaft".
PackageSpec flatWaterPackage(const char* vertexProfile, const char* pixelProfile);
PackageSpec oceanWaterPackage(const char* vertexProfile, const char* pixelProfile);
PackageSpec lightShaftPackage(const char* vertexProfile, const char* pixelProfile);
/// The interactive water's "system\cvshader\CvInteractiveWater": its simulation passes over "vs_sim" and
/// its surface over the program's own vertex build.
PackageSpec interactiveWaterPackage(const char* vertexProfile, const char* pixelProfile,
                                    ShaderBuild surfaceVertex);
/// The environment map's "system\cvshader\CvEnvmap": its cube blur through the program's own pixel build
/// and its blend.
PackageSpec envmapPackage(const char* vertexProfile, const char* pixelProfile, ShaderBuild blurPixel);
/// The movie decoder's "system\cvshader\CvYUVDecoder" around the program's decoding technique.
PackageSpec moviePackage(TechniqueSpec decoder);
/// The skin digit of the model techniques' pipelines: the vertex kinds 0-5 and the stream-out cache.
cShaderPackageWriter::Option modelSkinOption();
/// The fragments of the material pipelines of the model files, which both programs index alike: skin,
/// bump, detail map, detail coordinates, light map and mode.
std::vector<cShaderPackageWriter::Option> modelMaterialOptions();
/// The model techniques of "system\shader10": materials, depth, shadow caster and receiver, velocity,
/// stream-out.
std::vector<TechniqueSpec> modelTechniques();
/// The screen filters' techniques of "system\shader10".
std::vector<TechniqueSpec> filterTechniques();
/// The parameters the filters' point passes add to the shader system by name.
std::vector<PackageSpec::Parameter> filterParameters();
/// The shadow units' parameters the model techniques read, which the shader system learns at run time.
std::vector<PackageSpec::Parameter> shadowParameters();
/// The stage sky's package "system\cvshader\CvMaterialSky".
PackageSpec skyPackage();
/// The sky in shaders of the profiles given: one pipeline, passes 0-3 by which base maps are scaled.
TechniqueSpec skyTechnique(const char* vertexProfile, const char* pixelProfile);
/// The shape blend in shaders of the profiles given: one pipeline per number of keys, 1 to 15.
TechniqueSpec shapeBlendTechnique(const char* vertexProfile, const char* pixelProfile);
