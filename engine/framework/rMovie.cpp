/*
 * Provides movies in two ways: the memory class copies the whole stream into a heap block it owns,
 * and the disk class records the path of the open file and reads no data. Both `load` methods
 * begin with `unload`, so a resource can be loaded again.
 */
#include "rMovie.h"

#include "ZeFile.h"
#include "ZeFileStream.h"

ZE_CLASS_DEFINE(rMovie, cResource, Resource)
ZE_CLASS_DEFINE(rMovieOnMemory, rMovie, Resource)
ZE_CLASS_DEFINE(rMovieOnDisk, rMovie, Resource)
ZE_CLASS_DEFINE(rMovieOnMemoryInterMediate, rMovieOnMemory, Resource)
ZE_CLASS_DEFINE(rMovieOnDiskInterMediate, rMovieOnDisk, Resource)

namespace {

constexpr u32 kAttrInterMediate = 0x08;  // recorded only: the resource folder holds these

}  // namespace

rMovie::rMovie() { mAttr = AttrNative; }

// Each class that holds data unloads in its own destructor, because a virtual call from a base
// destructor would not reach its override.
rMovieOnMemory::~rMovieOnMemory() { unload(); }

bool rMovieOnMemory::load(ZeStream& stream) {
    unload();
    const u32 size = stream.getSize();
    if (size == 0)
        return false;
    mpData = static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, size, 16));
    if (!mpData)
        return false;
    mDataSize = size;
    if (stream.read(mpData, size) == size)
        return true;
    unload();
    return false;
}

void rMovieOnMemory::unload() {
    zeFreeAndClear(mpData);
    mDataSize = 0;
}

rMovieOnDisk::rMovieOnDisk() { mAttr = AttrNative | AttrStreamed; }

rMovieOnDisk::~rMovieOnDisk() { unload(); }

bool rMovieOnDisk::load(ZeStream& stream) {
    unload();
    const auto* fileStream = zeCast<ZeFileStream>(&stream);
    if (!fileStream || !fileStream->getFile())
        return false;
    mFilePath.assign(fileStream->getFile()->getPath());
    return true;
}

void rMovieOnDisk::unload() { mFilePath.assign(""); }

// Assigns rather than adds, so the `AttrNative` flag set by the base constructor is dropped.
rMovieOnMemoryInterMediate::rMovieOnMemoryInterMediate() { mAttr = kAttrInterMediate; }

rMovieOnDiskInterMediate::rMovieOnDiskInterMediate() { mAttr = kAttrInterMediate | AttrStreamed; }
