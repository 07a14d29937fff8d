/*
 * Compiles HLSL builds, reflects their byte code and turns it into the binding tables of a shader
 * package. The package builder first adds the package's parameters, then describes each
 * technique's vertex and pixel builds, compiling a build only when its key is not yet cached.
 * Every name a shader binds must be in the parameter table with a matching type. That table, the
 * shader cache and the recorded "$Globals" offsets live as long as the builder, so later packages
 * are checked against earlier ones. A failure returns false and leaves its text in the builder's
 * error.
 */
#include "ShaderPackageBuilder.h"

#include "ShaderCompile.h"
#include "ZeMemoryStream.h"
#include "sShader.h"
#include "sShaderNames.h"

namespace {

using W = cShaderPackageWriter;

constexpr u32 kMultisampled2D = 6, kMultisampled2DArray = 7;  // texture dimensions without a sampler
// These follow Direct3D's own numbering of variable classes and types, because reflection passes
// the numbers through from the byte code; they cannot be renumbered here.
constexpr u32 kClassObject = 4;
constexpr u32 kTypeBool = 1, kTypeInt = 2, kTypeFloat = 3, kTypeUint = 19;

// The size test must come first: the sizes are unsigned, so a shorter text would wrap the start
// position and make compare throw.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// Joins everything that can change the byte code, for example "a.hlsl|main|ps_4_0|X=1". The
// defines keep their order, so the same defines in another order give another key and a second
// compile.
std::string ShaderBuild::key() const {
    std::string text = mSource + "|" + mEntry + "|" + mProfile;
    for (const std::string& define : mDefines)
        text += "|" + define;
    return text;
}

std::string define(const char* name, u32 value) { return std::string(name) + "=" + std::to_string(value); }

ShaderBuild shaderBuild(const char* source, const char* entry, const char* profile,
                        std::vector<std::string> defines) {
    return {source, entry, profile, std::move(defines)};
}

TechniqueSpec singleTechnique(const char* name, ShaderBuild vertex, ShaderBuild pixel) {
    TechniqueSpec spec;
    spec.mName = name;
    spec.mVertex = {std::move(vertex)};
    spec.mPixel = {std::move(pixel)};
    // Both arguments are ignored because there is only build 0 in each stage; the pass count stays
    // at its default of 1 and no options are set.
    spec.mPick = [](u32, u32) { return TechniqueSpec::Pick{0, 0}; };
    return spec;
}

// Later assignments replace earlier ones, so a name in more than one source takes the type and
// count of the last.
std::map<std::string, ShaderParameterKind> shaderSystemParameters() {
    std::map<std::string, ShaderParameterKind> parameters;
    for (const ZeShaderParameterName& name : gZeShaderParameters)
        parameters[name.mpName] = {name.mType, name.mCount};
    for (const ZeShaderParameterName& name : gZePrimParameters)
        parameters[name.mpName] = {name.mType, name.mCount};
    parameters["gCvAlphaRef"] = {sShader::TypeFloat, 1};
    parameters["gCvThermographEnable"] = {sShader::TypeBool, 1};
    return parameters;
}

// The compiler's messages reach `error` only on failure; after a successful compile they are
// dropped and `error` keeps its old text.
bool compileBuild(const std::string& folder, const std::vector<std::string>& includes,
                  const ShaderBuild& build, std::vector<u8>& code, std::string& error) {
    ShaderCompileRequest request;
    request.mSource = folder + "/" + build.mSource;
    request.mEntry = build.mEntry;
    request.mProfile = build.mProfile;
    request.mDefines = build.mDefines;
    request.mIncludes = includes;
    std::string messages;
    if (compileShader(request, code, messages))
        return true;
    error =
        request.mSource + ": does not compile (" + build.mEntry + ", " + build.mProfile + ")\n" + messages;
    return false;
}

ShaderPackageBuilder::ShaderPackageBuilder(std::string shaderFolder, std::vector<std::string> includes)
    : mFolder(std::move(shaderFolder)), mIncludes(std::move(includes)),
      mParameters(shaderSystemParameters()) {}

// Replaces an existing entry of the same name. A shader already in the cache is not checked again,
// so add a parameter before describing the builds that read it.
void ShaderPackageBuilder::addParameter(const std::string& name, u8 type, u8 count) {
    mParameters[name] = {type, count};
}

// Always returns false, so a caller can record the reason and leave in one statement. Each call
// overwrites the previous error.
bool ShaderPackageBuilder::fail(const std::string& file, const std::string& reason) {
    mError = file + ": " + reason;
    return false;
}

// The pointer goes straight into the map. It stays valid while other names are added, since
// std::map does not move its nodes.
const ShaderPackageBuilder::Parameter* ShaderPackageBuilder::find(const std::string& name) const {
    const auto found = mParameters.find(name);
    return found == mParameters.end() ? nullptr : &found->second;
}

// The writer gets a hash in place of the name, so the hash must be the one the shader system
// itself uses to look parameters up.
W::Parameter ShaderPackageBuilder::writerParameter(const std::string& name, const Parameter& parameter) {
    return {sShader::hashName(name.c_str()), parameter.mType, parameter.mCount};
}

// Builds are keyed by `ShaderBuild::key`, so a build that several techniques share is compiled once.
bool ShaderPackageBuilder::describeShader(const ShaderBuild& build, W::Shader& out) {
    const std::string key = build.key();
    const auto cached = mShaders.find(key);
    if (cached != mShaders.end()) {
        out = cached->second;
        return true;
    }
    std::vector<u8> code;
    if (!compileBuild(mFolder, mIncludes, build, code, mError))
        return false;
    if (!describe(mFolder + "/" + build.mSource + " (" + build.mEntry + ")", code, out))
        return false;
    // Stored only after both steps succeed; a build that failed is compiled afresh if it is asked
    // for again.
    mShaders[key] = out;
    return true;
}

// Fills `out` from the reflection in two passes, first textures with their samplers, then constant
// buffers. On failure `out` may be partly filled, so callers must discard it.
bool ShaderPackageBuilder::describe(const std::string& file, const std::vector<u8>& code, W::Shader& out) {
    DxbcShader reflection;
    std::string reason;
    if (!reflection.parse(code, reason))
        return fail(file, reason);
    out = W::Shader();
    out.mCode = code;
    // Textures pair with the sampler of their name less "_tex"; multisampled textures are read without one.
    for (const DxbcResource& resource : reflection.mResources) {
        // A sampler adds no entry of its own: it is only checked for a partner here, and its slot
        // is picked up when the loop reaches the texture.
        if (resource.mType == DxbcResource::TypeSampler) {
            bool paired = false;
            for (const DxbcResource& texture : reflection.mResources)
                paired |=
                    texture.mType == DxbcResource::TypeTexture && texture.mName == resource.mName + "_tex";
            if (!paired)
                return fail(file, "the sampler \"" + resource.mName + "\" has no texture \"" +
                                      resource.mName + "_tex\"");
            continue;
        }
        if (resource.mType != DxbcResource::TypeTexture)
            continue;
        if (!endsWith(resource.mName, "_tex"))
            return fail(file, "the texture \"" + resource.mName + "\" is not named after a sampler");
        // Drops the four characters of "_tex", so "X_tex" is looked up as the parameter "X".
        const std::string name = resource.mName.substr(0, resource.mName.size() - 4);
        const Parameter* parameter = find(name);
        if (!parameter)
            return fail(file, "\"" + name + "\" is not a parameter of the shader system");
        if (parameter->mType != sShader::TypeSampler)
            return fail(file, "\"" + name + "\" is not a sampler parameter");
        const DxbcResource* sampler = nullptr;
        for (const DxbcResource& candidate : reflection.mResources) {
            if (candidate.mType == DxbcResource::TypeSampler && candidate.mName == name)
                sampler = &candidate;
        }
        const bool multisampled =
            resource.mDimension == kMultisampled2D || resource.mDimension == kMultisampled2DArray;
        if (!sampler && !multisampled)
            return fail(file, "the texture \"" + resource.mName + "\" has no sampler \"" + name + "\"");
        // Both slots are checked because texture and sampler registers are numbered separately and
        // may differ for one pair. A multisampled texture without a sampler skips the second test
        // and is written with sampler slot 0.
        if (resource.mSlot >= 16 || (sampler && sampler->mSlot >= 16))
            return fail(file, "\"" + name + "\" lies past slot 15");
        out.mTextures.push_back(
            {writerParameter(name, *parameter), resource.mSlot, sampler ? sampler->mSlot : 0});
    }
    for (const DxbcConstantBuffer& buffer : reflection.mBuffers) {
        if (buffer.mRegister >= 14)
            return fail(file, "the constant buffer \"" + buffer.mName + "\" lies past register 13");
        const Parameter* object = find(buffer.mName);
        // A buffer registered as a parameter in its own right is bound whole. Its variables are
        // not looked up, and the name length limit below does not apply to it.
        if (object && object->mType == sShader::TypeBuffer) {
            out.mBuffers.push_back({writerParameter(buffer.mName, *object), buffer.mRegister});
            continue;
        }
        if (buffer.mName.size() > 55)
            return fail(file,
                        "the constant buffer name \"" + buffer.mName + "\" is longer than 55 characters");
        // "$Globals" is the shader system's one buffer of 4,096 bytes, whatever part of it a shader reads.
        const bool globals = buffer.mName == "$Globals";
        if (globals && buffer.mSize > sShader::kGlobalsSize)
            return fail(file, "\"$Globals\" is larger than 4,096 bytes");
        // For "$Globals" the slot takes the full fixed size, not the reflected one, so shaders
        // that declare different parts of it still agree on the buffer.
        W::ConstantSlot slot{
            buffer.mName, globals ? sShader::kGlobalsSize : buffer.mSize, buffer.mRegister, {}};
        for (const DxbcVariable& variable : buffer.mVariables) {
            if (variable.mClass == kClassObject)
                continue;
            const Parameter* parameter = find(variable.mName);
            if (!parameter)
                return fail(file, "\"" + variable.mName + "\" is not a parameter of the shader system");
            // Class 0 is a plain scalar. An array of scalars has a nonzero element count and so is
            // treated as registers, even with one element.
            const bool scalar = variable.mClass == 0 && variable.mElements == 0;
            // Rounds bytes up to whole 16-byte registers. A float array of 3 elements takes 16 +
            // 16 + 4 = 36 bytes, and (36 + 15) / 16 gives 3.
            const u32 registers = (variable.mSize + 15) / 16;
            bool fits = false;
            u32 kind = W::KindScalar;
            switch (parameter->mType) {
            case sShader::TypeBool:
                fits = scalar && variable.mType == kTypeBool;
                break;
            case sShader::TypeInt:
                // Signed and unsigned integers are both accepted, as the parameter table has one
                // integer type for the two.
                fits = scalar && (variable.mType == kTypeInt || variable.mType == kTypeUint);
                break;
            case sShader::TypeFloat:
                fits = scalar && variable.mType == kTypeFloat;
                break;
            case sShader::TypeFloat4:
                // The register count must match exactly: a parameter of 4 registers declared with
                // 3 is refused.
                fits = !scalar && variable.mType == kTypeFloat && registers == parameter->mCount;
                kind = W::KindArray;
                break;
            case sShader::TypeFloat4Ref:
                fits = !scalar && variable.mType == kTypeFloat && registers == parameter->mCount;
                kind = W::KindReference;
                break;
            // Any other parameter type, such as a sampler, cannot be a buffer variable; `fits`
            // stays false and the check below reports it.
            default:
                break;
            }
            if (!fits)
                return fail(file, "\"" + variable.mName +
                                      "\" is declared with another type or register count than "
                                      "the shader system's");
            // The first shader to declare a name fixes its offset for all later ones from this
            // builder. This runs before the test for use, so a variable that is declared but never
            // read must also keep its place.
            if (globals) {
                const auto place = mGlobals.find(variable.mName);
                if (place == mGlobals.end()) {
                    mGlobals[variable.mName] = {variable.mOffset, file};
                } else if (place->second.mOffset != variable.mOffset) {
                    return fail(file, "\"$Globals\" differs from that of " + place->second.mFile + ": \"" +
                                          variable.mName + "\" lies at byte " +
                                          std::to_string(variable.mOffset) + ", not " +
                                          std::to_string(place->second.mOffset));
                }
            }
            // Offsets and sizes are written in 4-byte words: a variable at byte 32 gets offset 8,
            // and an array of 48 bytes gets size 12. Scalars and references carry size 0.
            if (variable.mUsed)
                slot.mValues.push_back({writerParameter(variable.mName, *parameter), kind,
                                        variable.mOffset / 4, kind == W::KindArray ? variable.mSize / 4 : 0});
        }
        // A buffer from which no value is read is left out, so it does not count towards the limit
        // of 16 below.
        if (!slot.mValues.empty())
            out.mSlots.push_back(slot);
    }
    if (out.mSlots.size() > 16)
        return fail(file, "more than 16 constant buffers are read");
    return true;
}

// The package's own parameters join the system's before any technique is described, so its sources may
// read them.
bool ShaderPackageBuilder::build(const PackageSpec& package, std::vector<u8>& bytes) {
    for (const PackageSpec::Parameter& parameter : package.mParameters)
        addParameter(parameter.mName, parameter.mType, parameter.mCount);
    W writer;
    for (const TechniqueSpec& spec : package.mTechniques) {
        // The reference stays valid for this pass of the loop only, since the next emplace_back
        // may move the techniques.
        W::Technique& technique = writer.mTechniques.emplace_back();
        technique.mHash = sShader::hashName(spec.mName.c_str());
        technique.mOptions = spec.mOptions;
        // The strides are derived from the options, so the options must already be copied.
        technique.setOptionStrides();
        // The shaders are appended in the order of the spec's lists, which is what lets the pick
        // rule's indices serve unchanged as shader indices in the combinations.
        if (!describeBuilds(*this, spec.mVertex, technique.mShaders[W::StageVertex]) ||
            !describeBuilds(*this, spec.mPixel, technique.mShaders[W::StagePixel]))
            return false;
        std::string reason;
        if (!pickCombinations<W>(spec, technique.mPipelineNum, technique.mCombinations, reason))
            return fail(package.mPath, reason);
    }
    ZeMemoryStream stream;
    if (!writer.write(stream))
        return fail(package.mPath, "names more constant buffers or parameters than a package holds");
    // Copies the bytes out because the stream dies with this call. `bytes` is untouched on every
    // failure path above.
    bytes.assign(stream.getBuffer(), stream.getBuffer() + stream.tell());
    return true;
}
