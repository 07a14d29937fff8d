// Version 5 shader packages: an accepted package is attached as the shader resource attaches it and every
// table, record, reference and byte-code span is walked, so that anything the checks let through outside
// its block is caught by the sanitizers; the technique described again is written and read back.
#include "FuzzCheck.h"
#include "ZeMemoryStream.h"
#include "cShaderPackageReaderDx9.h"
#include "cTechniqueBlocks.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Reads every combination, option name and value, and every shader's code and references; aborts when a
// shader's code lies outside the technique's code block.
u32 walk(const cTechniqueBlocks& technique) {
    using T = cTechniqueBlocks;
    u32 sum = 0;
    for (u32 c = 0; c < technique.getCombinationNum(); ++c)
        sum += technique.getCombination(c);
    for (u32 k = 0; k < technique.getOptionNum(); ++k) {
        sum += u32(technique.getOptionName(k)[0]);
        for (u32 v = 0; v < technique.getOptionValueNum(k); ++v)
            sum += u32(technique.getOptionValueName(k, v)[0]);
        sum += technique.getSwitchValue(sum, k);
    }
    for (u32 stage = 0; stage < T::StageNum; ++stage) {
        for (u32 i = 0; i < technique.getShaderNum(T::Stage(stage)); ++i) {
            const T::Shader& shader = *technique.getShaderAt(T::Stage(stage), i);
            check(shader.mpCode >= technique.getCode() &&
                  shader.mpCode + shader.mCodeSize <= technique.getCode() + technique.getCodeSize());
            for (u32 b = 0; b < shader.mCodeSize; ++b)
                sum += shader.mpCode[b];
            for (u32 r = 0; r < shader.getReferenceNum(); ++r)
                sum += shader.mpReferences[r] + technique.getFileReference(shader, r);
        }
    }
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    std::vector<u8> bytes(data, data + size);
    ZeMemoryStream stream(bytes.data(), u32(size), ZeMemoryStream::AccessRead);
    cShaderPackageReaderDx9 reader;
    if (!reader.read(stream)) {
        check(reader.getError() != nullptr && reader.getTechniqueNum() == 0);
        return 0;
    }
    std::vector<u32> parameterMap, samplerMap;
    for (u32 i = 0; i < reader.getParameterNum(); ++i) {
        parameterMap.push_back(i);
        samplerMap.push_back(reader.getParameters()[i].mType == 0 ? i & 0xFF : ~0u);
    }
    volatile u32 sum = 0;
    cShaderPackageWriterDx9 writer;
    for (u32 i = 0; i < reader.getTechniqueNum(); ++i) {
        const cShaderPackageReaderDx9::TechniqueRecord& record = reader.getTechniques()[i];
        cTechniqueBlocks technique;
        technique.attach(reader.takeDesc(i), record.mDescSize, reader.takeCode(i), record.mCodeSize,
                         parameterMap.data(), samplerMap.data());
        sum = sum + walk(technique);
        cShaderPackageWriterDx9::Technique& out = writer.mTechniques.emplace_back();
        out.mHash = record.mHash;
        technique.describe(out, [&](u32 index) {
            const cShaderPackageReaderDx9::ParameterRecord& parameter = reader.getParameters()[index];
            cShaderPackageWriterDx9::Reference reference;
            reference.mHash = parameter.mHash;
            reference.mType = parameter.mType;
            reference.mCount = parameter.mCount;
            return reference;
        });
    }
    // What the writer accepts of a described package reads back.
    ZeMemoryStream saved;
    if (writer.write(saved)) {
        ZeMemoryStream again(saved.getBuffer(), saved.tell(), ZeMemoryStream::AccessRead);
        cShaderPackageReaderDx9 second;
        check(second.read(again));
        check(second.getTechniqueNum() == reader.getTechniqueNum());
    }
    return 0;
}
