/*
 * Reads a DXBC container into the lists of a DxbcShader. DxbcShader::parse checks the header and
 * the chunk table, cuts a view of each chunk's data and hands it by tag to the resource or
 * signature reader; chunks with other tags are passed over. Offsets inside a chunk count from the
 * start of its data, which is why the readers get only that view. A table's full extent is checked
 * before its loop, so the reads of its fixed records ignore their results. Entries are appended,
 * so parse expects an empty object, and a failure leaves in it what was read before.
 */
#include "DxbcReflection.h"

#include "ZeOffset.h"

#include <cstring>

namespace {

// The first letter goes into the lowest byte, as a little-endian read of the tag gives it: "DXBC"
// is 0x43425844. The array of five is four letters and the terminator, so a tag of another length
// does not compile.
constexpr u32 fourCC(const char (&text)[5]) {
    return u32(u8(text[0])) | u32(u8(text[1])) << 8 | u32(u8(text[2])) << 16 | u32(u8(text[3])) << 24;
}

/// The zero-terminated string at `offset` of the chunk, or false.
bool readString(const ZeByteSpan& chunk, u32 offset, std::string& out) {
    // This has to come first: with an offset past the end, the length left for the search below
    // would wrap around to a huge number.
    if (!chunk.contains(offset, 1))
        return false;
    const void* end = std::memchr(chunk.data() + offset, 0, chunk.size() - offset);
    if (!end)
        return false;
    out.assign(reinterpret_cast<const char*>(chunk.data() + offset), static_cast<const char*>(end));
    return true;
}

// The elements of an input or output signature chunk: a count, then 24-byte records of name offset,
// semantic index, register and mask. False when the chunk is too short or a name runs off its end.
bool parseSignature(const ZeByteSpan& chunk, std::vector<DxbcSignatureElement>& out) {
    // The product is formed in 64 bits because the count comes from the data. 178,956,971 records
    // of 24 bytes would wrap to 8 in 32 bits and pass the check.
    u32 count = 0;
    if (!chunk.read(0, count) || !chunk.contains(8, u64(count) * 24))
        return false;
    for (u32 i = 0; i < count; ++i) {
        // The records start after two words, so record 1 is at 32. The words at 8 and 12 of a
        // record, its system value and component type, are not kept.
        const u32 at = 8 + 24 * i;
        u32 name = 0;
        u8 mask = 0;
        DxbcSignatureElement element;
        chunk.read(at, name);
        chunk.read(at + 4, element.mIndex);
        chunk.read(at + 16, element.mRegister);
        // Only one byte is read, since the byte after it is a separate read and write mask.
        chunk.read(at + 20, mask);
        element.mMask = mask;
        if (!readString(chunk, name, element.mName))
            return false;
        out.push_back(element);
    }
    return true;
}

// The resource chunk: its bindings (32 bytes each), then its constant buffers (24 bytes each) with their
// variables, whose records grow from 24 to 40 bytes from shader model 5. False on any record or name
// outside the chunk.
bool parseResources(const ZeByteSpan& chunk, DxbcShader& out) {
    u32 bufferNum = 0, bufferAt = 0, bindingNum = 0, bindingAt = 0;
    u8 major = 0;
    // The target version is stored with its minor number in byte 16 and its major number in byte
    // 17.
    if (!chunk.read(0, bufferNum) || !chunk.read(4, bufferAt) || !chunk.read(8, bindingNum) ||
        !chunk.read(12, bindingAt) || !chunk.read(17, major))
        return false;
    if (!chunk.contains(bindingAt, u64(bindingNum) * 32) || !chunk.contains(bufferAt, u64(bufferNum) * 24))
        return false;
    for (u32 i = 0; i < bindingNum; ++i) {
        const u32 at = bindingAt + 32 * i;
        u32 name = 0;
        DxbcResource resource;
        chunk.read(at, name);
        chunk.read(at + 4, resource.mType);
        chunk.read(at + 12, resource.mDimension);
        chunk.read(at + 20, resource.mSlot);
        if (!readString(chunk, name, resource.mName))
            return false;
        out.mResources.push_back(resource);
    }
    // Shader model 5 adds four words to a variable record. The first 24 bytes keep their meaning,
    // so only the stride changes.
    const u32 variableSize = major >= 5 ? 40 : 24;
    for (u32 i = 0; i < bufferNum; ++i) {
        const u32 at = bufferAt + 24 * i;
        u32 name = 0, variableNum = 0, variableAt = 0;
        DxbcConstantBuffer buffer;
        chunk.read(at, name);
        chunk.read(at + 4, variableNum);
        chunk.read(at + 8, variableAt);
        chunk.read(at + 12, buffer.mSize);
        // Where the variables lie is known only from the buffer's own record, so their table is
        // checked here, once for each buffer.
        if (!readString(chunk, name, buffer.mName) ||
            !chunk.contains(variableAt, u64(variableNum) * variableSize))
            return false;
        // A buffer's register is the slot of the binding of the same name.
        for (const DxbcResource& resource : out.mResources) {
            // Relies on the bindings having been read by the loop above. A buffer without a
            // binding of its name keeps register 0.
            if (resource.mType == DxbcResource::TypeConstantBuffer && resource.mName == buffer.mName)
                buffer.mRegister = resource.mSlot;
        }
        for (u32 v = 0; v < variableNum; ++v) {
            const u32 vat = variableAt + variableSize * v;
            u32 variableName = 0, flags = 0, typeAt = 0;
            DxbcVariable variable;
            chunk.read(vat, variableName);
            chunk.read(vat + 4, variable.mOffset);
            chunk.read(vat + 8, variable.mSize);
            chunk.read(vat + 12, flags);
            chunk.read(vat + 16, typeAt);
            // Bit 1 of the flags marks a variable that the shader code reads.
            variable.mUsed = (flags & 0x2) != 0;
            // The type record opens with five 16-bit values. Several variables may share one, and
            // its place is arbitrary, so this read is checked by itself. The element count is 0
            // for a variable that is not an array.
            u16 type[5] = {};
            if (!readString(chunk, variableName, variable.mName) || !chunk.read(typeAt, type))
                return false;
            variable.mClass = type[0];
            variable.mType = type[1];
            variable.mRows = type[2];
            variable.mColumns = type[3];
            variable.mElements = type[4];
            buffer.mVariables.push_back(variable);
        }
        out.mBuffers.push_back(buffer);
    }
    return true;
}

}  // namespace

bool DxbcShader::parse(const std::vector<u8>& code, std::string& error) {
    const ZeByteSpan container(code.data(), u32(code.size()));
    u32 magic = 0, chunkNum = 0;
    // The header is the magic, a 16-byte checksum, a version word and the total size, which puts
    // the chunk count at 28 and the table of chunk offsets at 32.
    if (!container.read(0, magic) || magic != fourCC("DXBC") || !container.read(28, chunkNum) ||
        !container.contains(32, u64(chunkNum) * 4)) {
        error = "not DXBC byte code";
        return false;
    }
    for (u32 i = 0; i < chunkNum; ++i) {
        u32 at = 0, tag = 0, size = 0;
        container.read(32 + 4 * i, at);
        // A chunk starts with its tag and the size of its data, 8 bytes that the size does not
        // include.
        if (!container.read(at, tag) || !container.read(at + 4, size) || !container.contains(at + 8, size)) {
            error = "a chunk of the byte code lies outside it";
            return false;
        }
        const ZeByteSpan chunk = container.sub(at + 8, size);
        bool ok = true;
        if (tag == fourCC("RDEF"))
            ok = parseResources(chunk, *this);
        else if (tag == fourCC("ISGN"))
            ok = parseSignature(chunk, mInputs);
        else if (tag == fourCC("OSGN"))
            ok = parseSignature(chunk, mOutputs);
        if (!ok) {
            error = "a chunk of the byte code does not hold together";
            return false;
        }
    }
    return true;
}
