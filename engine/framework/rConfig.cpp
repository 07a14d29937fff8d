/*
 * Serves default settings straight out of a file image held in memory. `load` reads the image and
 * `check` follows its offsets once, so `getValue` can use what `poolString` and `rowWords` return
 * without testing it. Returned strings point into the image and last until `unload`.
 * `requestDefault` gets the shared configuration through the resource manager.
 */
#include "rConfig.h"

#include "ZeError.h"
#include "ZeFile.h"
#include "ZePath.h"
#include "ZeStream.h"
#include "sResource.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

ZE_CLASS_DEFINE(rConfig, cResource, Resource)

u32 rConfig::Word::get() const {
    u32 value = 0;
    // Words may lie at unaligned addresses in the image, so the bytes are copied out.
    std::memcpy(&value, mBytes, sizeof(value));
    return value;
}

rConfig::rConfig() { mAttr = AttrNative; }

rConfig::~rConfig() { unload(); }

void rConfig::unload() {
    zeFreeAndClear(mpImage);
    mFile = {};
    mPool = {};
    mSectionNum = 0;
}

bool rConfig::load(ZeStream& stream) {
    unload();
    const u32 size = stream.getSize();
    Header header;
    if (size < sizeof(Header))
        return false;
    mpImage = static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, size, 16));
    if (!mpImage)
        return false;
    mFile = ZeByteSpan(mpImage, size);
    // The pool offset is tested before it is used below: the pool runs from there to the end of
    // the file, and `size` minus the offset must not wrap.
    if (stream.read(mpImage, size) != size || !mFile.read(0, header) || header.mMagic != kMagic ||
        header.mVersion != kVersion || !mFile.contains(header.mPool.raw(), 0)) {
        debugPrintf("rConfig: %s: not a version %u configuration\n", mPath, kVersion);
        unload();
        return false;
    }
    mPool = mFile.sub(header.mPool.raw(), size - header.mPool.raw());
    mSectionNum = header.mSectionNum;
    if (!check()) {
        unload();
        return false;
    }
    return true;
}

const char* rConfig::poolString(u32 offset) const {
    const char* text = Off32<char>(offset).get(mPool);
    // The search stops at the end of the pool, so an unterminated last string gives null instead
    // of a read past the image.
    return text && std::memchr(text, 0, mPool.size() - offset) ? text : nullptr;
}

bool rConfig::readSection(u32 index, Section& section) const {
    return mFile.read(u32(sizeof(Header)) + index * u32(sizeof(Section)), section);
}

const rConfig::Word* rConfig::rowWords(const Section& section, u32 index) const {
    // Takes two steps: the section's row table gives a file offset, which leads to the row itself,
    // made of the key's pool offset and one more per column.
    const Word* rows = section.mRows.get(mFile, section.mRowNum);
    return rows ? Off32<Word>(rows[index].get()).get(mFile, section.mColumnNum + 1u) : nullptr;
}

bool rConfig::check() const {
    for (u32 i = 0; i < mSectionNum; ++i) {
        Section section;
        const u32 at = u32(sizeof(Header)) + i * u32(sizeof(Section));
        bool isGood = readSection(i, section) && poolString(section.mName.raw()) &&
                      section.mColumns.get(mFile, section.mColumnNum) &&
                      section.mRows.get(mFile, section.mRowNum);
        const Word* columns = isGood ? section.mColumns.get(mFile, section.mColumnNum) : nullptr;
        for (u32 c = 0; isGood && c < section.mColumnNum; ++c)
            isGood = poolString(columns[c].get()) != nullptr;
        for (u32 r = 0; isGood && r < section.mRowNum; ++r) {
            const Word* row = rowWords(section, r);
            isGood = row != nullptr;
            // `<=` because a row has one word more than there are columns: three columns mean
            // words 0 to 3.
            for (u32 c = 0; isGood && c <= section.mColumnNum; ++c)
                isGood = poolString(row[c].get()) != nullptr;
        }
        if (!isGood) {
            debugPrintf("rConfig: %s: section %u at offset %u points outside the file\n", mPath, i, at);
            return false;
        }
    }
    return true;
}

const char* rConfig::getValue(const char* section, const char* key, const char* context) const {
    if (!mpImage || !section || !key)
        return nullptr;
    for (u32 i = 0; i < mSectionNum; ++i) {
        Section record;
        if (!readSection(i, record) || strcasecmp(poolString(record.mName.raw()), section) != 0)
            continue;
        const Word* columns = record.mColumns.get(mFile, record.mColumnNum);
        for (u32 r = 0; r < record.mRowNum; ++r) {
            const Word* row = rowWords(record, r);
            if (strcasecmp(poolString(row[0].get()), key) != 0)
                continue;
            // Word 0 is the key, so column `k` sits in word `k + 1`. Columns "Base", "A" and "B"
            // with values 1, 2 and 3 give 3 for context "A_B", 2 for "A" and 1 for "C". An empty
            // value replaces nothing.
            const char* value = nullptr;
            if (record.mColumnNum >= 1 && *poolString(row[1].get()))
                value = poolString(row[1].get());
            for (u32 k = 1; context && *context && k < record.mColumnNum; ++k) {
                const char* candidate = poolString(row[k + 1].get());
                if (std::strstr(context, poolString(columns[k].get())) && *candidate)
                    value = candidate;
            }
            // The first row with the key settles the search, even when its value is null; a
            // section without the key lets a later one of the same name be tried.
            return value;
        }
    }
    return nullptr;
}

rConfig* rConfig::requestDefault() {
    sResource* manager = sResource::spInstance;
    if (!manager)
        return nullptr;
    char path[ZePathParts::kFullMax];
    std::snprintf(path, sizeof(path), "%s\\default.cfg", manager->getNativePath());
    ZeFile::FileInfo info;
    // Looks for the file first, so that a missing one is not requested from the manager at all.
    if (!info.find(path))
        return nullptr;
    return static_cast<rConfig*>(manager->getResource(&sClassRecord, "default", sResource::RequestLoad));
}
