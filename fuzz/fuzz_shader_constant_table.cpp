// Constant tables of shader model 2 and 3 byte code: every accepted constant's name lies inside the code
// and its registers inside the limits of its set.
#include "FuzzCheck.h"
#include "cShaderConstantTable.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    const std::vector<u8> code(data, data + size);
    cShaderConstantTable table;
    if (!table.parse(code.data(), u32(size))) {
        check(table.getError() != nullptr && table.getConstants().empty());
        return 0;
    }
    for (const cShaderConstantTable::Constant& constant : table.getConstants()) {
        const u8* name = reinterpret_cast<const u8*>(constant.mpName);
        check(name >= code.data() && name < code.data() + size);
        check(std::memchr(name, 0, size_t(code.data() + size - name)) != nullptr);
        check(constant.mCount > 0 &&
              constant.mRegister + constant.mCount <=
                  cShaderConstantTable::registerLimit(table.isPixelShader(), constant.mSet));
    }
    return 0;
}
