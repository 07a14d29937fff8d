// The shader log: a log that passes the header check is planned entry by entry against a small package as
// the warm-up plans it, so that no entry, row, column or boolean reaches outside the log or a technique's
// tables, and the points counted ahead are the points drawn.
#include "FuzzCheck.h"
#include "ShaderPackageDx9Fixture.h"
#include "cShaderLog.h"
#include "cShaderPackageReaderDx9.h"
#include "cShaderWarmUp.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

/// The fixture package's techniques, attached with their file's parameter indices.
struct Package {
    cShaderPackageReaderDx9 mReader;
    std::vector<std::unique_ptr<cTechniqueBlocks>> mTechniques;
    std::vector<u32> mParameterMap, mSamplerMap;
    cShaderWarmUp::Groups mGroups;

    Package() {
        std::vector<u8> bytes = shader9test::bytes(shader9test::package());
        ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
        check(mReader.read(stream));
        for (u32 i = 0; i < mReader.getParameterNum(); ++i) {
            mParameterMap.push_back(i);
            mSamplerMap.push_back(~0u);
            if (mReader.getParameters()[i].mHash == sShader::hashName("gCvFlag"))
                mGroups.mParameter[0][0] = i;
        }
        mGroups.mLimit[0] = 1;
        for (u32 i = 0; i < mReader.getTechniqueNum(); ++i) {
            auto& technique = mTechniques.emplace_back(new cTechniqueBlocks());
            technique->attach(mReader.takeDesc(i), mReader.getTechniques()[i].mDescSize, mReader.takeCode(i),
                              mReader.getTechniques()[i].mCodeSize, mParameterMap.data(), mSamplerMap.data());
        }
    }
    cTechniqueBlocks* find(u32 hash) const {
        for (u32 i = 0; i < mTechniques.size(); ++i) {
            if (mReader.getTechniques()[i].mHash == hash)
                return mTechniques[i].get();
        }
        return nullptr;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Package package;
    if (size > 1 << 20)
        return 0;
    const std::vector<u8> log(data, data + size);
    const u32 bytes = u32(size);
    const cShaderWarmUp::Lookup lookup = [](u32 hash) { return package.find(hash); };
    const bool vertexFetch = (size & 1) != 0;
    const u32 total = cShaderWarmUp::total(log.data(), bytes, lookup, vertexFetch, package.mGroups);
    const u32 num = cShaderLog::entryNum(log.data(), bytes);
    check(num == 0 || cShaderLog::check(log.data(), bytes));
    u32 drawn = 0;
    for (u32 i = 0; i < num; ++i) {
        cShaderWarmUp::Target target;
        if (!cShaderWarmUp::find(cShaderLog::entry(log.data(), i), lookup, vertexFetch, target))
            continue;
        const cTechniqueBlocks::Shader* pixel =
            target.mpTechnique->getShader(cTechniqueBlocks::StagePixel, target.mWord);
        check(pixel != nullptr);
        for (u32 c = 0; c < (1u << pixel->getBoolNum()); ++c) {
            if (!cShaderWarmUp::isPermitted(*pixel, c, package.mGroups))
                continue;
            s32 registers[16];
            cShaderWarmUp::booleans(*pixel, c, registers);
            ++drawn;
        }
    }
    check(drawn == total);
    return 0;
}
