/*
 * Hands out reference-counted resources, found by a key of class id and name hash, and loads them
 * on the calling thread, through FwLoader's threads or from archive entries. A request enters at
 * getResource, which tries the table first, then creation, a direct load or the queue. The
 * system's lock guards the table, the reference counts and pushes to the queue; file reads and
 * deletes run outside it. The constructor sets the paths and the type list before it starts the
 * loader, and the destructor stops the threads before it deletes the loader.
 */
#include "sResource.h"

#include "FwLoader.h"
#include "FwOs.h"
#include "ZeError.h"
#include "ZeFile.h"
#include "ZeFileStream.h"
#include "ZeOs.h"
#include "ZePath.h"
#include "ZeRandom.h"
#include "ZeSerializer.h"
#include "cResource.h"
#include "sMain.h"

#include <cstdio>
#include <cstring>

ZE_CLASS_DEFINE(sResource, cSystem, System)
ZE_CLASS_DEFINE(sResource::TypeInfo, ZeObject, System)
ZE_CLASS_DEFINE(sResource::RemoteInfo, ZeStream, System)

sResource* sResource::spInstance = nullptr;
sResource::LookupHook sResource::spLookupHook = nullptr;

namespace {

// Changes only A to Z, whatever the locale, so name hashes do not depend on system settings.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// The loop stops at the first difference or at the end of `a`; the final comparison is true only
// when both strings ended there. "arc" against "arc.xml" compares the terminator with '.' and
// fails.
bool equalsNoCase(const char* a, const char* b) {
    for (; *a && lowerAscii(*a) == lowerAscii(*b); ++a, ++b) {
    }
    return lowerAscii(*a) == lowerAscii(*b);
}

// The first matching test wins, so a request with both the 4 and the 1 flag gets 4. Without a
// quality flag the result is 2, the value hasFile also uses for its sample.
u32 qualityFromFlags(u32 flags) {
    if (flags & sResource::RequestQuality4)
        return 4;
    if (flags & sResource::RequestQuality3)
        return 3;
    if (flags & sResource::RequestQuality1)
        return 1;
    if (flags & sResource::RequestQuality0)
        return 0;
    return 2;
}

}  // namespace

void sResource::TypeInfo::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mAttr", P::TypeU8, P::FlagReadOnly, this, &mAttr));
    // The accessor entries have a getter and no setter. Their getters cope with an entry whose
    // class is not set, giving "" or 0.
    list.add(P("mExt", P::TypeCString, P::FlagReadOnly | P::FlagNoWrite | P::FlagAccessor, this,
               zePropertyGetter<&TypeInfo::getExtension>, nullptr));
    list.add(P("mName", P::TypeCString, P::FlagReadOnly | P::FlagNoWrite | P::FlagAccessor, this,
               zePropertyGetter<&TypeInfo::getName>, nullptr));
    list.add(P("mSuper", P::TypeCString, P::FlagReadOnly | P::FlagNoWrite | P::FlagAccessor, this,
               zePropertyGetter<&TypeInfo::getSuperName>, nullptr));
    list.add(P("mSize", P::TypeU32, P::FlagReadOnly | P::FlagNoWrite | P::FlagAccessor, this,
               zePropertyGetter<&TypeInfo::getObjectSize>, nullptr));
}

const char* sResource::TypeInfo::getName() const { return mpClass ? mpClass->getName() : ""; }

const char* sResource::TypeInfo::getSuperName() const {
    return mpClass && mpClass->getParent() ? mpClass->getParent()->getName() : "";
}

u32 sResource::TypeInfo::getObjectSize() const { return mpClass ? mpClass->getObjectSize() : 0; }

void sResource::RemoteInfo::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mPCName", P::TypeString, 0, this, &mPCName));
    list.add(P("mFolderName", P::TypeString, 0, this, &mFolderName));
}

// Returns the number of pairs written, 0 when there is no room for both. The order is part of the
// format: readValue takes unnamed pairs by position, type first and path second.
u32 sResource::ResourceType::writeValue(const ZeProperty& entry, ZeXmlAttribute* pairs, u32 max) {
    if (max < 2)
        return 0;
    const auto* resource = static_cast<const cResource*>(entry.getPointer());
    pairs[0] = {"rtype", resource ? resource->getClassInfo()->getName() : "null"};
    pairs[1] = {"path", resource ? resource->getPath() : ""};
    return 2;
}

void sResource::ResourceType::readValue(ZeProperty& entry, const ZeXmlAttribute* pairs, u32 count) {
    const char* type = "";
    const char* path = "";
    // Documents name the pairs; binary object files keep only their values, in written order.
    for (u32 i = 0; i < count; ++i) {
        const char* name = pairs[i].mpName ? pairs[i].mpName : "";
        if (std::strcmp(name, "rtype") == 0 || (name[0] == '\0' && i == 0))
            type = pairs[i].mpValue;
        else if (std::strcmp(name, "path") == 0 || (name[0] == '\0' && i == 1))
            path = pairs[i].mpValue;
    }
    // The type "null" of an empty pointer names no resource class, so the lookup gives no record
    // and the entry is set to null.
    const ZeClassInfo* record = ZeClassInfo::findByName(type, &cResource::sClassRecord);
    cResource* resource = record && spInstance ? spInstance->getResource(record, path, RequestLoad) : nullptr;
    if (entry.isAccessor()) {
        // The setter takes its own reference.
        entry.setPointer(resource);
        if (resource)
            resource->release();
        return;
    }
    // The new resource was requested before the old one is released. When both are the same, its
    // count goes up and down again and it stays loaded, instead of being deleted and read a second
    // time. The field then owns the reference getResource returned.
    if (auto* held = static_cast<cResource*>(entry.getPointer()))
        held->release();
    entry.setPointer(resource);
}

sResource::sResource(u32 ringSize) {
    mIsMultiThread = 1;
    mResourceFolder.set("resource");
    mNativeFolder.set("nativePC");
    const u32 processors =
        sMain::spInstance ? sMain::spInstance->getCPULogicalProcessorNum() : fwOsLogicalProcessorCount();
    // One processor is left for the rest of the program, but there is at least one worker: 8
    // processors give 7 workers, and 1 or 0 give 1.
    const u32 workerNum = processors < 2 ? 1 : processors - 1;

    // The root is taken from the current directory before that directory is moved into the
    // resource folder. The folder names above must be set by now, as setRootDirectory builds the
    // paths from them.
    char current[ZePathParts::kFullMax];
    getCurrentDirectory(current, sizeof(current));
    setRootDirectory(current);
    ZeFile::setCurrentDirectory(mResourcePath.c_str());

    mResourceTypeSlot = ZeProperty::addCustomType(&mResourceType);
    fillTypeInfo();

    mpLoader = new FwLoader(*this, ringSize, workerNum);
    // Set before the threads start, so code they run can already reach the system through it.
    spInstance = this;
    mpLoader->start();
}

sResource::~sResource() {
    // The threads must have ended before the loader they run in is deleted.
    stopThreads();
    delete mpLoader;
    // A negative slot means the custom type was not added, so there is nothing to remove.
    if (mResourceTypeSlot >= 0)
        ZeProperty::removeCustomType(&mResourceType);
    if (spInstance == this)
        spInstance = nullptr;
}

void sResource::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "Load");
    list.add(P("mAsyncPriority", P::TypeU32, P::FlagNoWrite, this, &mAsyncPriority));
    list.add(P("mAutoUpdate", P::TypeBool, P::FlagKind1, this, &mAutoUpdate));
    list.add(P("mOptimizeEnable", P::TypeBool, P::FlagKind1, this, &mOptimizeEnable));
    list.add(P("mForceHDDCache", P::TypeBool, 0, this, &mForceHDDCache));
    list.addGroup(this, "BuildResource");
    list.add(
        P("Build Archive", P::TypeEvent, P::FlagNoWrite | P::FlagCommand, this, &sResource::onBuildArchives));
    list.add(P("mBuildComplete", P::TypeBool, P::FlagReadOnly, this, &mBuildComplete));
    list.addGroup(this, "Path");
    list.add(P("mRootDirectory", P::TypeString, P::FlagReadOnly | P::FlagNoWrite, this, &mRootDirectory));
    list.add(P("mResourceFolder", P::TypeString, P::FlagReadOnly | P::FlagNoWrite, this, &mResourceFolder));
    list.add(P("mNativeFolder", P::TypeString, P::FlagReadOnly | P::FlagNoWrite, this, &mNativeFolder));
    list.add(P("mResourcePath", P::TypeString, P::FlagReadOnly | P::FlagNoWrite, this, &mResourcePath));
    list.add(P("mNativePath", P::TypeString, P::FlagReadOnly | P::FlagNoWrite, this, &mNativePath));
    list.addGroup(this, "RemotePC");
    list.add(P("mRemoteInfo", P::TypeClass, P::FlagNoWrite | P::FlagSection, this, &mRemoteInfo));
    list.add(P("SaveRemote", P::TypeEvent, P::FlagNoWrite | P::FlagCommand, this, &sResource::onSaveRemote));
    list.addGroup(this, "TypeInfo");
    // Only the entries fillTypeInfo filled are listed, not the whole array.
    list.add(P("mTypeInfo", P::TypeClass, P::FlagReadOnly | P::FlagNoWrite | P::FlagArray, this,
               &mTypeInfo[0], mTypeInfoNum));
}

// Sums one table value per pair of neighbouring characters, plus the absolute differences between
// successive values, which make the order of the pairs count. Case is ignored, and an empty name
// gives 0.
u32 sResource::hashName(const char* name) {
    u32 sum = 0;
    u32 diff = 0;
    u32 prev = 0;
    for (const char* c = name; *c; ++c) {
        const s32 a = s8(lowerAscii(c[0]));
        const s32 b = s8(lowerAscii(c[1]));
        // The two parts overlap in bit 6 and the mask keeps the index within 4096 entries. For
        // "ab", 65 << 6 | 66 is 0x1042, masked to 0x042. The last character pairs with the
        // terminator, where b - 32 is -32, and gives 0xFE0.
        const u32 index = u32(((a - 32) << 6) | (b - 32)) & 0xFFFu;
        const u32 v = gZeRandomHashTable[index];
        sum += v;
        const s32 step = s32(v - prev);
        // The unsigned negation is defined even for the lowest s32 value. With prev 10 and v 3,
        // step is -7 and 7 is added.
        diff += step < 0 ? 0u - u32(step) : u32(step);
        prev = v;
    }
    return sum + diff;
}

// The class id fills the high half and the name hash the low half: id 0x12 and hash 0x34 give
// 0x0000001200000034. The same name under two classes thus gives two keys. A null name counts as
// empty.
u64 sResource::makeKey(const ZeClassInfo* record, const char* name) {
    return (u64(record ? record->getId() : 0) << 32) | hashName(name ? name : "");
}

// Tries the buckets picked by the key shifted right by 0, 1, 2 and so on. The mask picks a bucket
// correctly only while kBucketNum is a power of two. An empty slot does not end the search,
// because unregisterResource leaves holes. The caller holds the lock.
cResource* sResource::find(u64 key) const {
    for (u32 shift = 0; shift < kProbeNum; ++shift) {
        for (cResource* resource : mTable[(key >> shift) & (kBucketNum - 1)]) {
            if (resource && resource->mID == key)
                return resource;
        }
    }
    return nullptr;
}

// Takes the first free slot in the same order find searches. It does not look for an equal key, so
// the caller must have done so under the same lock.
bool sResource::registerResource(cResource* resource) {
    const u64 key = resource->mID;
    for (u32 shift = 0; shift < kProbeNum; ++shift) {
        for (cResource*& slot : mTable[(key >> shift) & (kBucketNum - 1)]) {
            if (!slot) {
                slot = resource;
                return true;
            }
        }
    }
    debugPrintf("sResource: %s: all %u slots of key 0x%016llX are taken\n", resource->mPath,
                kProbeNum * kBucketSlotNum, static_cast<unsigned long long>(key));
    return false;
}

// Compares pointers, not keys, so a resource that was refused a slot cannot remove another one
// with its key.
void sResource::unregisterResource(cResource* resource) {
    const u64 key = resource->mID;
    for (u32 shift = 0; shift < kProbeNum; ++shift) {
        for (cResource*& slot : mTable[(key >> shift) & (kBucketNum - 1)]) {
            if (slot == resource) {
                slot = nullptr;
                return;
            }
        }
    }
}

// Returns a resource with a reference the caller must release, or null. A resource found in the
// table is returned in whatever state and quality it has; the flags of this request then have no
// effect.
cResource* sResource::getResource(const ZeClassInfo* record, const char* name, u32 flags) {
    if (!name)
        name = "";
    if (spLookupHook)
        spLookupHook(record, name);
    const u64 key = makeKey(record, name);
    if (cResource* found = getResourceById(key))
        return found;
    if (flags & RequestFindOnly)
        return nullptr;
    if (mForceHDDCache)
        flags |= RequestCache;
    cResource* result = nullptr;
    // RequestCreate works only together with a load or queue flag. When createMissing returns
    // null, for instance because the file exists, the request goes on to the load or the queue.
    // RequestLoad wins if both are set.
    if ((flags & RequestCreate) && (flags & (RequestLoad | RequestQueue)))
        result = createMissing(record, key, name, flags);
    if (!result && (flags & RequestLoad))
        result = loadNow(record, key, name, flags);
    else if (!result && (flags & RequestQueue))
        result = queue(record, key, name, flags);
    if (result && (flags & RequestStreamed))
        result->setAttr(cResource::AttrStreamed);
    return result;
}

// Looks at the disk only: a resource already in the table does not count.
bool sResource::hasFile(const ZeClassInfo* record, const char* name, u32 flags) {
    // A sample instance gives the folder choice and the extension the load would use.
    cResource* sample = createInstance(record, makeKey(record, name), name ? name : "", 2);
    if (!sample)
        return false;
    char path[ZePathParts::kFullMax];
    makePath(sample, path, sizeof(path), (flags & RequestFlatten) != 0);
    // The sample was never registered or shared, so it is deleted directly rather than released.
    delete sample;
    return ZeFile::exists(path);
}

// The search and the new reference share one lock. Otherwise another thread could release the last
// reference in between and delete the resource.
cResource* sResource::getResourceById(u64 key) {
    cSystemLock lock(*this);
    cResource* found = find(key);
    if (found)
        ++found->mRefCount;
    return found;
}

void sResource::addRef(cResource* resource) {
    cSystemLock lock(*this);
    ++resource->mRefCount;
}

void sResource::release(cResource* resource) {
    if (!resource)
        return;
    bool isLast = false;
    {
        cSystemLock lock(*this);
        // Dropping the last reference and leaving the table happen under one lock, so no search
        // can find a resource whose count is already 0.
        isLast = --resource->mRefCount == 0;
        if (isLast)
            unregisterResource(resource);
    }
    // Runs after the lock is given back, so a destructor does not hold up other threads' requests.
    if (isLast)
        delete resource;
}

// Gives null for a missing record, a class that cannot be created or one that is not a resource.
// The instance is not yet in the table; until it is, its creator may simply delete it.
cResource* sResource::createInstance(const ZeClassInfo* record, u64 key, const char* name, u32 quality) {
    cResource* resource = record ? zeCast<cResource>(record->create()) : nullptr;
    if (!resource)
        return nullptr;
    resource->mID = key;
    resource->setQuality(quality);
    resource->setPath(name);
    return resource;
}

// Decides a race between threads that built the same key: the first one registered stays and the
// other instance is deleted. The caller must go on with the returned pointer only, as its own may
// be gone.
cResource* sResource::registerOrShare(cResource* resource) {
    cResource* other = nullptr;
    {
        cSystemLock lock(*this);
        other = find(resource->mID);
        if (other)
            ++other->mRefCount;
        else
            registerResource(resource);  // refused when its key's probe slots are full: used, not found again
    }
    if (!other)
        return resource;
    delete resource;
    return other;
}

// Ends with either StateLoaded or StateFailed set. A size of 0 skips the load and counts as
// failed.
void sResource::loadFile(cResource* resource, u32 mode, bool flatten) {
    char path[ZePathParts::kFullMax];
    makePath(resource, path, sizeof(path), flatten);
    ZeFile file;
    file.open(path, mode);
    resource->mSize = file.getSize();
    bool isLoaded = false;
    if (resource->mSize != 0) {
        ZeFileStream stream(&file);
        isLoaded = resource->load(stream);
    }
    file.close();
    resource->addState(isLoaded ? cResource::StateLoaded : cResource::StateFailed);
}

// Reads the file before registering, without the lock, so two threads may load the same name at
// once; registerOrShare then keeps one. A failed load never enters the table, so a later request
// tries again.
cResource* sResource::loadNow(const ZeClassInfo* record, u64 key, const char* name, u32 flags) {
    cResource* resource = createInstance(record, key, name, qualityFromFlags(flags));
    if (!resource)
        return nullptr;
    loadFile(resource, ZeFile::ModeRead, (flags & RequestFlatten) != 0);
    if (resource->isFailed()) {
        delete resource;
        return nullptr;
    }
    return registerOrShare(resource);
}

cResource* sResource::createMissing(const ZeClassInfo* record, u64 key, const char* name, u32 flags) {
    cResource* resource = createInstance(record, key, name, qualityFromFlags(flags));
    if (!resource)
        return nullptr;
    char path[ZePathParts::kFullMax];
    makePath(resource, path, sizeof(path), (flags & RequestFlatten) != 0);
    // The order matters: create() runs only for a class that allows it and when no file exists, so
    // a file on disk takes precedence over a newly made resource.
    if (!(resource->mAttr & cResource::AttrCreatable) || ZeFile::exists(path) || !resource->create()) {
        delete resource;
        return nullptr;
    }
    resource->addState(cResource::StateLoaded);
    return registerOrShare(resource);
}

// Returns without waiting for the load, unless the queue is full. Null means only that no instance
// could be made.
cResource* sResource::queue(const ZeClassInfo* record, u64 key, const char* name, u32 flags) {
    cResource* resource = createInstance(record, key, name, qualityFromFlags(flags));
    if (!resource)
        return nullptr;
    // The queue takes just the resource, so these options travel as attributes and must be set
    // before the push.
    if (flags & RequestCache)
        resource->setAttr(cResource::AttrCache);
    if (flags & RequestFlatten)
        resource->setAttr(cResource::AttrFlatten);
    if (flags & RequestUnpackHere)
        resource->setAttr(cResource::AttrUnpackHere);
    // Each turn searches again, because another thread may have registered the key while this one
    // waited. Search, check for room and push share one lock, so two requests cannot both queue
    // the same key or take the same last place.
    for (;;) {
        cResource* other = nullptr;
        {
            cSystemLock lock(*this);
            other = find(key);
            if (other) {
                ++other->mRefCount;
            } else if (!mpLoader->isQueueFull()) {
                // A key whose probe slots are full leaves it unregistered; it is loaded and used all the
                // same.
                registerResource(resource);
                mpLoader->push(resource);
                // One reference is the caller's, the other the queue's; stopThreads gives the
                // latter back for requests left over.
                resource->mRefCount = 2;
                return resource;
            }
        }
        if (other) {
            delete resource;
            return other;
        }
        // A full queue: wait for the loader to take one, unless this is the loader itself, which
        // then serves its own request at once.
        if (mpLoader->isLoaderThread()) {
            // Waiting here could block the thread that has to make the room. Unlike in loadNow, a
            // failed load is not turned into null: the resource comes back with StateFailed.
            loadFile(resource, ZeFile::ModeRead, (flags & RequestFlatten) != 0);
            return registerOrShare(resource);
        }
        mpLoader->waitForRoom();
    }
}

// Leaves an empty string for a null resource and cuts a path that is too long to `size`,
// terminator included. Native classes use the other root folder.
void sResource::makePath(const cResource* resource, char* destination, u32 size, bool flatten) const {
    if (size == 0)
        return;
    destination[0] = '\0';
    if (!resource)
        return;
    const ZeText& folder = (resource->mAttr & cResource::AttrNative) ? mNativePath : mResourcePath;
    std::snprintf(destination, size, "%s\\%s.%s", folder.c_str(), resource->mPath, resource->getExtension());
    if (!flatten)
        return;
    char* slash = std::strchr(destination, '\\');
    if (!slash)
        return;
    // Keeps the first backslash and drops the later ones: "d\a\b.x" becomes "d\ab.x". Writing in
    // place works because `out` never gets ahead of `in`.
    char* out = slash + 1;
    for (const char* in = slash + 1; *in; ++in) {
        if (*in != '\\')
            *out++ = *in;
    }
    *out = '\0';
}

bool sResource::isLoading() {
    cSystemLock lock(*this);
    return mpLoader->isLoading();
}

void sResource::stopThreads() {
    if (!mpLoader->isStarted())
        return;
    mpLoader->requestStop();
    {
        // Marks every registered resource as cancelled, so that loads under way can see they are
        // no longer wanted.
        cSystemLock lock(*this);
        for (auto& bucket : mTable) {
            for (cResource* resource : bucket) {
                if (resource)
                    resource->addState(cResource::StateCancel);
            }
        }
    }
    // Joined without the lock, since a loader thread may need it to finish, for example inside
    // queue.
    mpLoader->join();

    // Requests the loader never reached: failed, and the queue's references given back.
    cResource* left[kQueueMax];
    u32 leftNum = 0;
    {
        cSystemLock lock(*this);
        leftNum = mpLoader->takeQueue(left);
    }
    // The queue was emptied into a local array so that release, which takes the lock itself, runs
    // outside it. The state is set first, as other holders may still look at the resource.
    for (u32 i = 0; i < leftNum; ++i) {
        left[i]->addState(cResource::StateFailed);
        release(left[i]);
    }
}

u32 sResource::getWorkerNum() const { return mpLoader->getWorkerNum(); }

// Both paths are rebuilt here, so a changed folder name takes effect only with the next call. The
// root "D:\game" gives "D:\game\resource" and "D:\game\nativePC" with the constructor's names.
void sResource::setRootDirectory(const char* path) {
    mRootDirectory.assign(path ? path : "");
    mResourcePath.release();
    mResourcePath.format("%s\\%s", mRootDirectory.c_str(), mResourceFolder.c_str());
    mNativePath.release();
    mNativePath.format("%s\\%s", mRootDirectory.c_str(), mNativeFolder.c_str());
}

cResource* sResource::createFromEntry(const ZeClassInfo* record, const char* name, u32 size, u32 quality) {
    bool isNew = false;
    return findOrCreateEntry(record, name, size, quality, isNew);
}

cResource* sResource::loadFromEntry(const ZeClassInfo* record, ZeStream& stream, const char* name,
                                    u32 quality) {
    bool isNew = false;
    cResource* resource = findOrCreateEntry(record, name, stream.getSize(), quality, isNew);
    // A resource that was there already is returned as it is, and the stream is not read.
    if (!resource || !isNew)
        return resource;
    if (resource->mSize != 0 && resource->load(stream)) {
        resource->addState(cResource::StateLoaded);
        return resource;
    }
    // Marked as failed before the release, because another thread may have found it in the table
    // meanwhile and hold its own reference.
    resource->addState(cResource::StateFailed);
    release(resource);
    return nullptr;
}

void sResource::beginArchive(ZeStream* source) { mpLoader->beginArchive(source); }

// The caller owns the returned reference even when the entry could not be added. A resource loaded
// earlier keeps its state in that case.
cResource* sResource::addArchiveEntry(const ZeClassInfo* record, const char* name, u32 start,
                                      u32 unpackedSize, u32 packedSize, u32 quality) {
    cResource* resource = createFromEntry(record, name, unpackedSize, quality);
    // Never loaded by this pass when the table is full: waiting code must see it give up.
    if (resource && !mpLoader->addEntry(resource, start, unpackedSize, packedSize) && !resource->isLoaded())
        resource->addState(cResource::StateFailed);
    return resource;
}

bool sResource::readArchive(cResource* archive) { return mpLoader->readArchive(archive); }

// Sets `isNew` only when this call's own instance was kept, which tells loadFromEntry that it has
// to do the loading.
cResource* sResource::findOrCreateEntry(const ZeClassInfo* record, const char* name, u32 size, u32 quality,
                                        bool& isNew) {
    isNew = false;
    if (!name)
        name = "";
    const u64 key = makeKey(record, name);
    if (cResource* found = getResourceById(key))
        return found;
    cResource* resource = createInstance(record, key, name, quality);
    if (!resource)
        return nullptr;
    // Set before registering, since other threads can see the resource from then on.
    resource->setAttr(cResource::AttrArchive);
    resource->mSize = size;
    cResource* kept = registerOrShare(resource);
    isNew = kept == resource;
    return kept;
}

void sResource::fillTypeInfo() {
    // Depth first, each class before its children, children in registry order.
    const ZeClassInfo* record = &cResource::sClassRecord;
    const ZeClassInfo* const root = record;
    while (record && mTypeInfoNum < kTypeInfoMax) {
        TypeInfo& info = mTypeInfo[mTypeInfoNum++];
        info.mpClass = record;
        // A class that cannot be created, such as an abstract one, takes extension and attributes
        // from its nearest ancestor that can. If that is no resource, both keep their defaults.
        for (const ZeClassInfo* maker = record; maker; maker = maker->getParent()) {
            ZeObject* sample = maker->create();
            if (!sample)
                continue;
            if (auto* resource = zeCast<cResource>(sample)) {
                info.mExt.assign(resource->getExtension());
                info.mAttr = u8(resource->mAttr);
            }
            delete sample;
            break;
        }
        if (record->getFirstChild()) {
            record = record->getFirstChild();
            continue;
        }
        // Climbs until a class has a next sibling. With children A and B of the root and A1 below
        // A, the walk goes from A1 up to A and on to B. Stopping at the root keeps it out of the
        // root's own siblings.
        while (record != root && !record->getNextSibling())
            record = record->getParent();
        record = record == root ? nullptr : record->getNextSibling();
    }
}

// Walks the resource folder's tree from a stack of folders (names starting with "." are skipped) and
// requests each "NAME.arc.xml" as the archive NAME, folder and all. `mBuildComplete` is set once the
// walk ends.
void sResource::buildArchives() {
    mBuildComplete = false;
    const ZeClassInfo* archive = ZeClassInfo::findByName("rArchive", &cResource::sClassRecord);
    ZeText folders[kArchiveFolderMax];
    ZeText names[kArchiveNameMax];
    u32 folderNum = 1;
    folders[0].assign("");
    while (folderNum > 0) {
        // A copy, not a reference: the popped slot is overwritten as soon as the first subfolder
        // is pushed below.
        const ZeText folder = folders[--folderNum];
        u32 nameNum = 0;
        char pattern[ZePathParts::kFullMax];
        std::snprintf(pattern, sizeof(pattern), "%s%s\\*", mResourcePath.c_str(), folder.c_str());
        ZeFile::FileInfo info;
        for (bool more = info.find(pattern); more; more = info.find(nullptr)) {
            const char* entry = info.getName().c_str();
            if (entry[0] == '.')
                continue;
            if (info.getAttr() & ZeFile::FileInfo::AttrDirectory) {
                // Subfolders beyond the stack's capacity are left out of the walk, as are names
                // beyond kArchiveNameMax in one folder.
                if (folderNum < kArchiveFolderMax) {
                    folders[folderNum].release();
                    folders[folderNum++].format("%s\\%s", folder.c_str(), entry);
                }
                continue;
            }
            // The test starts at the first dot, so "a.b.arc.xml" does not match: the rest is
            // "b.arc.xml".
            const char* dot = std::strchr(entry, '.');
            if (!dot || !equalsNoCase(dot + 1, "arc.xml") || nameNum >= kArchiveNameMax)
                continue;
            const char* folderName = folder.isEmpty() ? "" : folder.c_str() + 1;
            names[nameNum].release();
            names[nameNum++].format("%s\\%.*s", folderName, int(dot - entry), entry);
        }
        // Requests start only after the folder's listing has ended. Without a registered
        // "rArchive" class the tree is walked but nothing is requested. Each reference is given
        // back at once, since only the load itself is wanted.
        for (u32 i = 0; i < nameNum && archive; ++i) {
            if (cResource* loaded = getResource(archive, names[i].c_str(), RequestLoad))
                loaded->release();
        }
    }
    mBuildComplete = true;
}

// Writes to the root directory, not the resource folder. The result is the serializer's alone.
bool sResource::saveRemote() {
    char path[ZePathParts::kFullMax];
    std::snprintf(path, sizeof(path), "%s\\remote.xml", mRootDirectory.c_str());
    ZeFile file(path, ZeFile::ModeWrite);
    ZeFileStream stream(&file);
    ZeSerializer serializer;
    const bool isSaved = serializer.saveXml(stream, "RemoteInfo", &mRemoteInfo);
    file.close();
    return isSaved;
}

// The cast holds because registerProperties registers the command with this system as its owner.
void sResource::onBuildArchives(ZeObject* owner, u32) { static_cast<sResource*>(owner)->buildArchives(); }

void sResource::onSaveRemote(ZeObject* owner, u32) { static_cast<sResource*>(owner)->saveRemote(); }
