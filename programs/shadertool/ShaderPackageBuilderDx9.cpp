/*
 * Builds shader packages for shader model 3, taking bindings from each shader's constant table
 * instead of from reflected buffers. Describing a build compiles it unless it is cached, checks
 * each constant against the parameter table, then writes the references with samplers first. Value
 * parameters share one register layout across all shaders of a builder, vertex and pixel alike,
 * while samplers are numbered per shader. The layout, the cache and the added parameters carry
 * over from one package to the next.
 */
#include "ShaderPackageBuilderDx9.h"

#include "ZeMemoryStream.h"
#include "cShaderConstantTable.h"
#include "sShader.h"

#include <algorithm>

namespace {

using W = cShaderPackageWriterDx9;
using C = cShaderConstantTable;

const char* setName(u32 set) {
    // Indexed by the register set's number, so the letters must stay in the order of the constant
    // table's sets.
    static const char* const kNames[] = {"b", "i", "c", "s"};
    return set < C::SetNum ? kNames[set] : "?";
}

// Gives the assembly name of a register for error texts, such as "s2" for register 2 of the
// sampler set.
std::string place(u32 set, u32 reg) { return std::string(setName(set)) + std::to_string(reg); }

}  // namespace

ShaderBuild vertexDx9(const char* source, const char* entry, std::vector<std::string> defines) {
    return {source, entry, "vs_3_0", std::move(defines)};
}

ShaderBuild pixelDx9(const char* source, const char* entry, std::vector<std::string> defines) {
    return {source, entry, "ps_3_0", std::move(defines)};
}

ShaderPackageBuilderDx9::ShaderPackageBuilderDx9(std::string shaderFolder)
    : mFolder(std::move(shaderFolder)), mParameters(shaderSystemParameters()) {}

bool ShaderPackageBuilderDx9::fail(const std::string& file, const std::string& reason) {
    mError = file + ": " + reason;
    return false;
}

// Builds are keyed by `ShaderBuild::key`, so a build that several techniques share is compiled once; a
// compile that fails on generic samplers gets a hint on how shader model 3 reads textures.
bool ShaderPackageBuilderDx9::describeShader(const ShaderBuild& build, W::Shader& out) {
    const std::string key = build.key();
    const auto cached = mShaders.find(key);
    if (cached != mShaders.end()) {
        out = cached->second;
        return true;
    }
    std::vector<u8> code;
    // The include list is empty here: this builder has no further include folders to offer.
    if (!compileBuild(mFolder, {}, build, code, mError)) {
        // The hint depends on the wording of the compiler's message; if that text changes, the
        // error is still reported, only without the hint.
        if (mError.find("Generic samplers") != std::string::npos)
            mError +=
                "shader model 3 reads textures through sampler2D, samplerCUBE and sampler3D: Texture2D and "
                "SamplerState objects do not exist there\n";
        return false;
    }
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix: true for "ps_3_0", false for "vs_3_0".
    const bool pixel = build.mProfile.rfind("ps_", 0) == 0;
    const std::string file = mFolder + "/" + build.mSource + " (" + build.mEntry + ")";
    if (!describe(file, code, pixel, out))
        return false;
    mShaders[key] = out;
    return true;
}

// All checks on names, types and registers run before `out` is filled; the check for sampler gaps
// comes last, so `out` may hold data even when this returns false.
bool ShaderPackageBuilderDx9::describe(const std::string& file, const std::vector<u8>& code, bool pixel,
                                       W::Shader& out) {
    C table;
    if (!table.parse(code.data(), u32(code.size())))
        return fail(file, std::string("the constant table cannot be read: ") + table.getError() +
                              " at byte " + std::to_string(table.getErrorOffset()));
    if (table.isPixelShader() != pixel)
        return fail(file, "the byte code is not of the profile's stage");
    for (const C::Constant& constant : table.getConstants()) {
        const std::string name = constant.mpName;
        const auto found = mParameters.find(name);
        if (found == mParameters.end())
            return fail(file, "\"" + name + "\" is not a parameter of the shader system");
        const ShaderParameterKind& kind = found->second;
        const bool sampler = kind.mType == sShader::TypeSampler;
        // Catches both mismatches in one test: a sampler parameter read as values, and a value
        // parameter read as a sampler.
        if ((constant.mSet == C::SetSampler) != sampler)
            return fail(file, "\"" + name +
                                  (sampler ? "\" is a sampler parameter read as values"
                                           : "\" is read as a sampler but is not a sampler parameter"));
        bool fits = true;
        switch (constant.mSet) {
        case C::SetFloat4:
            // Fewer registers than the parameter has are accepted, because the compiler may leave
            // off trailing registers a shader does not read. With a count of 4, reading 3 passes
            // and reading 5 fails.
            if (kind.mType == sShader::TypeFloat4 || kind.mType == sShader::TypeFloat4Ref)
                fits = constant.mCount <= kind.mCount;
            else
                fits = constant.mCount == 1 &&
                       (kind.mType == sShader::TypeFloat || kind.mType == sShader::TypeBool ||
                        kind.mType == sShader::TypeInt);
            break;
        case C::SetBool:
            fits = kind.mType == sShader::TypeBool;
            break;
        case C::SetInt4:
            fits = kind.mType == sShader::TypeInt;
            break;
        // Samplers land here and keep `fits` true, as their type was already matched above.
        default:
            break;
        }
        if (!fits)
            return fail(file, "\"" + name +
                                  "\" is declared with another type or more registers than the shader "
                                  "system's (" +
                                  std::to_string(constant.mCount) + " at " +
                                  place(constant.mSet, constant.mRegister) + ")");
        // Samplers are each shader's own; every value parameter lies at one register in every shader.
        if (sampler)
            continue;
        const auto at = mGlobals.find(name);
        if (at == mGlobals.end()) {
            // The first shader to read a parameter fixes its set and register. The file is kept so
            // that a later conflict can name both sides.
            mGlobals[name] = {constant.mSet, constant.mRegister, file};
        } else if (at->second.mSet != constant.mSet || at->second.mRegister != constant.mRegister) {
            return fail(file, "\"" + name + "\" lies at " + place(constant.mSet, constant.mRegister) +
                                  ", not at " + place(at->second.mSet, at->second.mRegister) + " as in " +
                                  at->second.mFile);
        }
    }
    out = W::Shader();
    out.mCode = code;
    out.mReferences = W::references(table, [this](const char* name, u8& type, u8& count) {
        // The loop above has refused every table name that is not in the map, so this lookup finds
        // its entry and does not throw.
        const ShaderParameterKind& kind = mParameters.at(name);
        type = kind.mType;
        count = kind.mCount;
        return true;
    });
    // Samplers in the order of their registers.
    const auto rank = [](const W::Reference& r) {
        // Everything that is not a sampler gets one rank above the sampler registers. The stable
        // sort then keeps those references in their table order: value A, s1, value B, s0 becomes
        // s0, s1, A, B.
        return r.mClass == W::ClassSampler ? u32(r.mRegister) : 0x100u;
    };
    std::stable_sort(out.mReferences.begin(), out.mReferences.end(),
                     [&rank](const W::Reference& a, const W::Reference& b) { return rank(a) < rank(b); });
    // The renderer binds the n sampler references to stages 0 to n - 1.
    for (const C::Constant& constant : table.getConstants()) {
        // Counts the samplers on lower registers. Without gaps this equals the sampler's own
        // register; with s0 and s2 the count for s2 is 1, so s2 is reported.
        u32 below = 0;
        for (const C::Constant& other : table.getConstants())
            below += other.mSet == C::SetSampler && other.mRegister < constant.mRegister ? 1 : 0;
        if (constant.mSet != C::SetSampler || constant.mRegister == below)
            continue;
        std::string reason = "\"";
        reason += constant.mpName;
        reason += "\" lies at " + place(C::SetSampler, constant.mRegister);
        reason += ": the samplers a shader reads take s0 upwards without gaps (leave their registers to the "
                  "compiler)";
        return fail(file, reason);
    }
    return true;
}

// The package's own parameters join the system's before any technique is described, so its sources may
// read them.
bool ShaderPackageBuilderDx9::build(const PackageSpec& package, std::vector<u8>& bytes) {
    // These entries remain after the call and replace any of the same name, so they also apply to
    // packages built later.
    for (const PackageSpec::Parameter& parameter : package.mParameters)
        mParameters[parameter.mName] = {parameter.mType, parameter.mCount};
    W writer;
    for (const TechniqueSpec& spec : package.mTechniques) {
        W::Technique& technique = writer.mTechniques.emplace_back();
        technique.mHash = sShader::hashName(spec.mName.c_str());
        for (const cShaderPackageWriter::Option& option : spec.mOptions)
            technique.mOptions.push_back({option.mName, 0, option.mValues});
        technique.setOptionStrides();
        if (!describeBuilds(*this, spec.mVertex, technique.mVertexShaders) ||
            !describeBuilds(*this, spec.mPixel, technique.mPixelShaders))
            return false;
        std::string reason;
        // Uses this writer's own combination layout and its own mark for a missing pixel shader,
        // while the pick rule is shared with the other builder.
        if (!pickCombinations<W>(spec, technique.mPipelineNum, technique.mCombinations, reason))
            return fail(package.mPath, reason);
    }
    ZeMemoryStream stream;
    if (!writer.write(stream))
        return fail(package.mPath, "names more shaders, references or parameters than a package holds");
    // Only the bytes up to the write position belong to the package, and they are copied because
    // the stream is local.
    bytes.assign(stream.getBuffer(), stream.getBuffer() + stream.tell());
    return true;
}
