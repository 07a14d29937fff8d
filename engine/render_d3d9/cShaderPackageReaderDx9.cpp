/*
 * Checks a shader package from the stream's current position: header first, then the tables, then
 * each technique's blocks through cTechniqueBlocks. Each stage relies on the one before, and the
 * first failure ends the read.
 */
#include "cShaderPackageReaderDx9.h"

#include "ZeStream.h"
#include "ZeStreamReader.h"
#include "cShaderPackageWriterDx9.h"
#include "cTechniqueBlocks.h"

bool cShaderPackageReaderDx9::read(ZeStream& stream) {
    using W = cShaderPackageWriterDx9;
    begin();
    const u32 size = stream.getSize(), start = stream.tell();
    // A position at or past the end counts as zero bytes, which keeps the unsigned subtraction
    // from wrapping.
    const u64 total = size > start ? size - start : 0;
    ZeStreamReader reader(stream);
    if (total < W::kHeaderSize)
        return fail("no package header", 0);
    const u32 magic = reader.readU32();
    const u16 version = reader.readU16();
    const u32 techniqueNum = reader.readU16();
    const u32 parameterNum = reader.readU32();
    if (magic != W::kMagic)
        return fail("not a shader package", 0);
    // Offset 4 is where the version starts, right after the 4-byte magic.
    if (version != W::kVersion)
        return fail("not a version 5 package", 4);
    if (!readTables(reader, W::kHeaderSize, total, parameterNum, 8, techniqueNum, 6))
        return false;
    return checkBlocks("a technique block names something outside the package",
                       [&](const ZeByteSpan& desc, const ZeByteSpan& code, u32& failOffset) {
                           return cTechniqueBlocks::check(desc, code, parameterNum, failOffset);
                       });
}
