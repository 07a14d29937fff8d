// Sound packages: the "SPAC" file (first byte even) with its program and split tables, FWSE source headers
// and sample data, or the "SoundPackage" document built into the same tables (first byte odd). Every split
// is looked up and its sample played through the voices' reader; the tables written as a file load back.
#include "FuzzReload.h"
#include "FuzzSound.h"
#include "ZeMemoryStream.h"
#include "rSoundPackage.h"

#include <cstddef>
#include <cstdint>

namespace {

void walk(const rSoundPackage& package) {
    for (u32 p = 0; p < package.getProgramNum(); ++p) {
        const rSoundPackage::Program& program = package.getProgram(p);
        const rSoundPackage::Split* first = package.getFirstSplit(p);
        for (u32 i = 0; first && i < program.mSplitNum; ++i) {
            const rSoundPackage::Split* split = package.findSplit(program.mProgramID, first[i].mSplitID);
            if (!split)
                __builtin_trap();
            fuzzPlaySample(package.getDescriptor(split), 8);
        }
    }
    for (u32 i = 0; i < package.getSplitNum(); ++i)
        fuzzPlaySample(package.getDescriptor(&package.getSplit(i)));
}

void saveAndLoad(rSoundPackage& package) {
    fuzzReload<rSoundPackage>([&](ZeStream& out) { return package.rSoundPackage::save(out); },
                              [&](const rSoundPackage& copy) {
                                  return copy.getProgramNum() == package.getProgramNum() &&
                                         copy.getSplitNum() == package.getSplitNum();
                              });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzLoadEither<rSoundPackage, rSoundPackageXml>(data, size, [](rSoundPackage& resource) {
        walk(resource);
        saveAndLoad(resource);
    });
}
