/*
 * Loads and saves the shader log, a header followed by packed entries. load returns a block only
 * once check accepts it; entryNum then gives the bound for the indices passed to entry.
 */
#include "cShaderLog.h"

#include "ZeFile.h"
#include "ZeFileStream.h"
#include "ZeMemory.h"
#include "ZeStreamWriter.h"
#include "sResource.h"

#include <cstdio>
#include <cstring>

// Copying the header out means `data` needs no alignment.
bool cShaderLog::check(const u8* data, u32 size) {
    if (!data || size < sizeof(Header))
        return false;
    Header header;
    std::memcpy(&header, data, sizeof(header));
    return header.mMagic == kMagic && header.mVersion == kVersion;
}

u32 cShaderLog::entryNum(const u8* data, u32 size) {
    if (!check(data, size))
        return 0;
    Header header;
    std::memcpy(&header, data, sizeof(header));
    // A 40-byte log has room for (40 - 16) / 8 = 3 entries, so a count of 5 is cut to 3.
    const u32 room = (size - u32(sizeof(Header))) / u32(sizeof(Entry));
    return header.mCount < room ? header.mCount : room;
}

// Does no range check of its own.
cShaderLog::Entry cShaderLog::entry(const u8* data, u32 index) {
    Entry out;
    std::memcpy(&out, data + sizeof(Header) + size_t(index) * sizeof(Entry), sizeof(out));
    return out;
}

void cShaderLog::makePath(char* path, u32 size) {
    if (!sResource::spInstance) {
        path[0] = '\0';
        return;
    }
    std::snprintf(path, size, "%s\\%s", sResource::spInstance->getNativePath(), "shaderlog.slg");
}

// The caller owns the returned block and releases it with zeFree.
u8* cShaderLog::load(const char* path, u32& size) {
    size = 0;
    ZeFile file;
    if (!path[0] || !file.tryOpen(path, ZeFile::ModeRead))
        return nullptr;
    const u32 fileSize = file.getSize();
    if (fileSize < sizeof(Header))
        return nullptr;
    auto* log = static_cast<u8*>(zeAlloc(ZeHeapSlot::System, fileSize, 32));
    if (log && file.read(log, fileSize) == fileSize && check(log, fileSize)) {
        size = fileSize;
        return log;
    }
    zeFree(log);
    return nullptr;
}

bool cShaderLog::save(const char* path, const std::function<void(const Emit&)>& visit) {
    ZeFile file;
    if (!path[0] || !file.tryOpen(path, ZeFile::ModeWrite))
        return false;
    Header header;
    // The header precedes the entries, so they are counted first. Both visits must emit the same
    // number, or the stored count will not match.
    visit([&header](u32, u32) { ++header.mCount; });
    ZeFileStream stream(&file);
    ZeStreamWriter writer(stream, 4096);
    writer.write(&header, sizeof(header));
    visit([&writer](u32 technique, u32 combination) {
        const Entry entry = {technique, combination};
        writer.write(&entry, sizeof(entry));
    });
    // Pushes out what the writer still buffers before the stream and file close.
    writer.flush();
    return true;
}
