/*
 * Breaks a valid package in one place at a time and checks that the reader refuses it at the
 * expected offset and keeps nothing of it. A writer builds the package once, and the places to
 * break are worked out from the offsets stored in it. Each broken copy goes through reading and,
 * if that succeeds, the technique check; the unbroken package must pass both.
 */
#include "cShaderPackageReader.h"

#include "ShaderTestPackage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace shadertest;

namespace {

using R = cShaderPackageReader;

u32 word(const std::vector<u8>& bytes, u32 at) {
    u32 value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

/// Reads and, when that succeeds, checks the techniques against the package's own buffer sizes.
bool readAndCheck(R& reader, std::vector<u8> bytes) {
    ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    if (!reader.read(stream))
        return false;
    // The sizes the package itself states take the part of real buffers, so a value can be found
    // to lie past its own buffer.
    std::vector<u32> sizes;
    for (u32 i = 0; i < reader.getConstantNum(); ++i)
        sizes.push_back(reader.getConstants()[i].mSize);
    return reader.checkTechniques(sizes.data());
}

}  // namespace

TEST(ShaderPackageReader, brokenHeadersTablesAndBlocksAreRefusedWithTheirOffset) {
    W writer;
    const std::vector<u8> code(24, 7);
    writer.mTechniques.push_back(technique("tCvTestReader", 2, code, code, code));
    const std::vector<u8> file = bytes(writer);
    u16 counts[3];
    std::memcpy(counts, file.data() + 6, 6);  // techniques, constant buffers, parameters
    // A header of 12 bytes, 64 for each constant buffer, 8 for each parameter, then 16 for each
    // technique. With one buffer and four parameters the directory would start at 108 and the
    // single technique's block at 124.
    const u32 directory = 12 + 64 * counts[1] + 8 * counts[2];
    const u32 block = directory + 16 * counts[0];
    const u32 blockSize = word(file, directory + 4);
    // Offsets inside the block count from its start, and the pixel list's first word leads to the
    // first pixel shader in the same way.
    const u32 options = block + word(file, block + 24);
    const u32 pixelList = block + word(file, block + 36);
    const u32 pixel = block + word(file, pixelList);
    struct Case {
        const char* mWhat;
        std::function<void(std::vector<u8>&)> mBreak;
        u32 mOffset;  // where the reader reports the fault
    };
    // The change runs only later, in the loop, so offset and value are captured by copy.
    auto set = [](u32 at, u32 value) {
        return [=](std::vector<u8>& bytes) { std::memcpy(bytes.data() + at, &value, 4); };
    };
    auto set16 = [](u32 at, u16 value) {
        return [=](std::vector<u8>& bytes) { std::memcpy(bytes.data() + at, &value, 2); };
    };
    // A fault in a shader is reported at the list that leads to it, not at the damaged word. Five
    // combinations are refused because a pass needs six, one for each pipeline.
    const Case cases[] = {
        {"another magic", set(0, 0x00584643), 0},
        {"version 23", set16(4, 23), 4},
        {"version 25", set16(4, 25), 4},
        {"a technique count past the file", set16(6, 0xFFFF), 6},
        {"a constant-buffer count past the file", set16(8, 0xFFFF), 8},
        {"a parameter count past the file", set16(10, 0xFFFF), 10},
        {"a constant-buffer name without its zero",
         [](std::vector<u8>& bytes) { std::memset(bytes.data() + 12 + 8, 'A', 56); }, 12 + 8},
        {"a constant buffer larger than the device takes", set(12 + 4, R::kConstantSizeMax + 16), 12 + 4},
        {"a descriptor size in the billions", set(directory + 4, 0xF0000000u), directory},
        {"a code size past the file", set(directory + 8, 0x10000), directory},
        {"combinations that are no whole passes", set(block + 8, 5), block},
        {"a combination table outside the block", set(block + 28, blockSize), block + 28},
        {"an option table outside the block", set(block + 24, blockSize), block + 24},
        {"an option without values", set(options + 4, 1), options},
        {"a vertex list outside the block", set(block + 32, blockSize), block + 32},
        {"a pixel list off its alignment", set(block + 36, word(file, block + 36) + 1), block + 36},
        {"byte code outside the code block", set(pixel + 4, 0x1000), pixelList},
        {"a binding naming no parameter of the file", set(pixel + 80, word(file, pixel + 80) | 0x3FF),
         pixelList},
        {"a value past its constant buffer", set(pixel + 84, word(file, pixel + 84) | 0x7FFu << 10),
         pixelList},
    };
    for (const Case& c : cases) {
        std::vector<u8> broken = file;
        c.mBreak(broken);
        R reader;
        EXPECT_FALSE(readAndCheck(reader, broken)) << c.mWhat;
        ASSERT_NE(reader.getError(), nullptr) << c.mWhat;
        EXPECT_EQ(reader.getErrorOffset(), c.mOffset) << c.mWhat << ": " << reader.getError();
        // A refusal by the technique check must empty the reader too, although reading had
        // succeeded by then.
        EXPECT_EQ(reader.getTechniqueNum(), 0u) << c.mWhat;
        EXPECT_EQ(reader.getConstantNum(), 0u) << c.mWhat;
    }
    R reader;
    EXPECT_TRUE(readAndCheck(reader, file)) << reader.getError();
    EXPECT_EQ(reader.getTechniqueNum(), 1u);
}
