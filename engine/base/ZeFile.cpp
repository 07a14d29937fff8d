#include "ZeFile.h"

#include "ZeMemory.h"
#include "ZeProperty.h"

#include <cstring>

ZE_CLASS_DEFINE(ZeFile, ZeObject, Default)
ZE_CLASS_DEFINE(ZeFile::FileInfo, ZeObject, Default)

ZeFile::ZeFile(const char* path, u32 mode) {
    if (path)
        open(path, mode);
}

ZeFile::~ZeFile() { ZeFile::close(); }

u32 ZeFile::readAsync(void* destination, u32 size) {
    return isAsync() ? readSectors(destination, size, true) : read(destination, size);
}

bool ZeFile::open(const char* path, u32 mode) { return openFile(path, mode, true); }

bool ZeFile::tryOpen(const char* path, u32 mode) {
    if (mode & ModeAsync)
        return false;
    return openFile(path, mode, false);
}

void ZeFile::close() {
    wait();
    if (isOpen())
        closeHandle(mHandle);
    mHandle = kInvalidHandle;
    mPath[0] = '\0';
    mMode = 0;
    mIsSoft = false;
    mSize = 0;
    mPosition = 0;
    zeFreeAndClear(mpSector);
}

u32 ZeFile::seekAsync(s32 offset, u32 origin) {
    const s64 size = mSize;
    s64 target = 0;
    switch (origin) {
    case OriginBegin:
        mPosition = u32(offset);
        return mPosition;
    case OriginCurrent:
        target = s64(mPosition) + offset;
        break;
    case OriginEnd:
        target = offset < size ? size - offset : 0;
        break;
    default:
        return 0;
    }
    mPosition = u32(target < 0 ? 0 : target > size ? size : target);
    return mPosition;
}

void ZeFile::readSector(u32 offset) {
    issueRead(mpSector, offset, kSectorSize);
    wait();
}

u32 ZeFile::readSectors(void* destination, u32 size, bool leaveRunning) {
    wait();
    const u32 begin = mPosition;
    const u32 n = begin < mSize ? (size < mSize - begin ? size : mSize - begin) : 0;
    if (n == 0)
        return 0;
    u8* out = static_cast<u8*>(destination);
    const u32 end = begin + n;
    const u32 headOffset = begin % kSectorSize;
    if (headOffset != 0) {
        readSector(begin - headOffset);
        const u32 take = kSectorSize - headOffset;
        if (n <= take) {
            std::memcpy(out, mpSector + headOffset, n);
            mPosition = end;
            return n;
        }
        std::memcpy(out, mpSector + headOffset, take);
    }
    const u32 middleBegin = begin + (headOffset ? kSectorSize - headOffset : 0);
    const u32 middleEnd = end - end % kSectorSize;
    if (end % kSectorSize != 0) {
        readSector(middleEnd);
        std::memcpy(out + (middleEnd - begin), mpSector, end % kSectorSize);
    }
    if (middleEnd > middleBegin) {
        u8* middle = out + (middleBegin - begin);
        if (reinterpret_cast<uintptr_t>(middle) % kSectorSize == 0) {
            issueRead(middle, middleBegin, middleEnd - middleBegin);
            if (!leaveRunning)
                wait();
        } else {
            // Unbuffered reads need aligned memory: go through the sector buffer.
            for (u32 sector = middleBegin; sector < middleEnd; sector += kSectorSize) {
                readSector(sector);
                std::memcpy(middle + (sector - middleBegin), mpSector, kSectorSize);
            }
        }
    }
    mPosition = end;
    return n;
}

const char* ZeFile::FileInfo::getType() const {
    if (mAttr & AttrDirectory)
        return "Folder";
    const char* dot = std::strchr(mName.c_str(), '.');
    return dot && dot != mName.c_str() ? dot + 1 : "";
}

void ZeFile::FileInfo::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    constexpr u16 kReadOnly = ZeProperty::FlagReadOnly;
    list.add(ZeProperty("mName", ZeProperty::TypeString, kReadOnly, this, &mName));
    list.add(ZeProperty("mSize", ZeProperty::TypeU64, kReadOnly, this, &mSize));
    list.add(ZeProperty("mAttr", ZeProperty::TypeU32, kReadOnly, this, &mAttr));
    list.add(ZeProperty("Type", ZeProperty::TypeCString, kReadOnly, this,
                        zePropertyGetter<&FileInfo::getType>, nullptr));
    list.add(ZeProperty("mCreation", ZeProperty::TypeTime, kReadOnly, this, &mCreation));
    list.add(ZeProperty("mLastAccess", ZeProperty::TypeTime, kReadOnly, this, &mLastAccess));
    list.add(ZeProperty("mLastWrite", ZeProperty::TypeTime, kReadOnly, this, &mLastWrite));
}
