#pragma once
// The resource manager: one resource per class and name in a fixed key table, shared by reference
// count, loaded at once or queued for the loader thread, which also streams archives to decompression
// workers; and the "resource" custom property type.
#include "ZeProperty.h"
#include "ZeStream.h"
#include "ZeText.h"
#include "cSystem.h"

class FwLoader;
class cResource;

class sResource : public cSystem {
    ZE_CLASS(sResource, cSystem)
public:
    /// Request flags of `getResource`.
    enum Request : u32 {
        RequestLoad = 0x01,   // load at once on the calling thread
        RequestQueue = 0x02,  // queue for the loader thread; returned at once, not loaded yet
        RequestCache = 0x04,
        RequestFlatten = 0x10,
        RequestUnpackHere = 0x20,
        RequestCreate = 0x40,  // a creatable resource whose file is missing is created empty instead
        RequestFindOnly = 0x80,
        RequestStreamed = 0x100,  // recorded in AttrStreamed only
        RequestQuality0 = 0x1000,
        RequestQuality1 = 0x2000,
        RequestQuality3 = 0x4000,
        RequestQuality4 = 0x8000,
    };
    static constexpr u32 kTypeInfoMax = 256;
    static constexpr u32 kBucketNum = 2048;
    static constexpr u32 kBucketSlotNum = 4;
    static constexpr u32 kProbeNum = 17;
    static constexpr u32 kQueueMax = 1024;
    static constexpr u32 kEntryMax = 4096;  // entries of one archive pass
    static constexpr u32 kDefaultRingSize = 0x100000;
    static constexpr u32 kArchiveFolderMax = 512;
    static constexpr u32 kArchiveNameMax = 1024;

    /// One resource class: its extension and the low byte of a sample instance's attributes.
    class TypeInfo : public ZeObject {
        ZE_CLASS(TypeInfo, ZeObject)
    public:
        void registerProperties(ZePropertyList& list) override;

        const char* getExtension() const { return mExt.c_str(); }
        const char* getName() const;
        const char* getSuperName() const;
        u32 getObjectSize() const;

        u8 mAttr = 0;
        ZeText mExt;
        const ZeClassInfo* mpClass = nullptr;
    };

    /// The remote PC the tool action "SaveRemote" describes.
    class RemoteInfo : public ZeStream {
        ZE_CLASS(RemoteInfo, ZeStream)
    public:
        void registerProperties(ZePropertyList& list) override;

        ZeText mPCName;
        ZeText mFolderName;
    };

    /// The handler of the custom property type "resource": written as "rtype" and "path".
    class ResourceType : public ZePropertyCustomType {
    public:
        const char* getName() const override { return "resource"; }
        u32 writeValue(const ZeProperty& entry, ZeXmlAttribute* pairs, u32 max) override;
        void readValue(ZeProperty& entry, const ZeXmlAttribute* pairs, u32 count) override;
    };

    /// `ringSize`: bytes of the archive ring buffer, cut to whole 128 KB chunks, at least 384 KB.
    explicit sResource(u32 ringSize = kDefaultRingSize);
    ~sResource() override;

    void registerProperties(ZePropertyList& list) override;

    /// The resource of that class and name: found (its count raised) or created as `flags` ask; null for
    /// find-only requests that find nothing, for failed loads and when neither 0x01 nor 0x02 is given. A
    /// resource whose key finds every probe slot taken is returned unregistered. The caller owns one
    /// reference. A missing file ends the program.
    cResource* getResource(const ZeClassInfo* record, const char* name, u32 flags);
    /// True when the file that a load of that class, name and flags would open exists; nothing is opened
    /// or registered.
    bool hasFile(const ZeClassInfo* record, const char* name, u32 flags);
    /// The registered resource with that key, its count raised; never creates.
    cResource* getResourceById(u64 key);
    static u64 makeKey(const ZeClassInfo* record, const char* name);
    /// The case-insensitive name hash, the low word of a key.
    static u32 hashName(const char* name);
    void addRef(cResource* resource);
    /// Drops one reference; the last one unregisters and deletes the resource.
    void release(cResource* resource);
    /// The resource's file path: folder, name and extension; with `flatten` every backslash after the
    /// first is dropped. Empty for a null resource.
    void makePath(const cResource* resource, char* destination, u32 size, bool flatten) const;
    /// True while the loader holds a resource or its queue is not empty.
    bool isLoading();
    /// Ends the loader thread and the workers; queued resources left are marked failed and let go.
    void stopThreads();
    void setRootDirectory(const char* path);

    /// A resource for an archive entry, found or created (attribute 0x80) but not loaded; null when the
    /// class makes none.
    cResource* createFromEntry(const ZeClassInfo* record, const char* name, u32 size, u32 quality);
    /// As `createFromEntry`, then a new resource is loaded at once from `stream`; null when that fails.
    cResource* loadFromEntry(const ZeClassInfo* record, ZeStream& stream, const char* name, u32 quality);

    /// Starts an archive pass over `source`.
    void beginArchive(ZeStream* source);
    /// Adds an entry to the pass; the caller keeps the returned resource's reference. Past the table's
    /// 4,096 entries the resource is marked failed instead. Null as for `createFromEntry`.
    cResource* addArchiveEntry(const ZeClassInfo* record, const char* name, u32 start, u32 unpackedSize,
                               u32 packedSize, u32 quality);
    /// Runs the pass: the source, positioned at the first entry's data, streams through the ring while
    /// the workers inflate the entries. True when every entry loaded.
    bool readArchive(cResource* archive);

    /// Tool action "Build Archive": loads every archive whose list file lies under the resource folder.
    void buildArchives();
    /// Tool action "SaveRemote": writes the remote information as the XML document "RemoteInfo" to
    /// "%s\remote.xml" in the root folder.
    bool saveRemote();

    const char* getResourcePath() const { return mResourcePath.c_str(); }
    const char* getNativePath() const { return mNativePath.c_str(); }
    u32 getTypeInfoNum() const { return mTypeInfoNum; }
    const TypeInfo& getTypeInfo(u32 i) const { return mTypeInfo[i]; }
    u32 getWorkerNum() const;
    bool isBuildComplete() const { return mBuildComplete != 0; }
    RemoteInfo& getRemoteInfo() { return mRemoteInfo; }

    /// The resource manager; set by the constructor, cleared by the destructor.
    static sResource* spInstance;
    /// Test hook: called with the class and name of every `getResource` request.
    using LookupHook = void (*)(const ZeClassInfo* record, const char* name);
    static LookupHook spLookupHook;

private:
    friend class FwLoader;

    cResource* find(u64 key) const;
    /// Puts the resource in the first free slot of its key's probe buckets; false when all are taken.
    bool registerResource(cResource* resource);
    void unregisterResource(cResource* resource);
    /// Fills a new instance; null when the class makes none.
    cResource* createInstance(const ZeClassInfo* record, u64 key, const char* name, u32 quality);
    /// Registers `resource` unless another thread registered its key first; returns the one that stays,
    /// or null (with `resource` deleted) when the key table has no room for it.
    cResource* registerOrShare(cResource* resource);
    /// An archive entry's resource, found or made and registered; `isNew` when this call registered it.
    cResource* findOrCreateEntry(const ZeClassInfo* record, const char* name, u32 size, u32 quality,
                                 bool& isNew);
    cResource* loadNow(const ZeClassInfo* record, u64 key, const char* name, u32 flags);
    /// A new resource made by its `create`, for a class with AttrCreatable whose file is missing; null
    /// otherwise and when `create` answers false.
    cResource* createMissing(const ZeClassInfo* record, u64 key, const char* name, u32 flags);
    cResource* queue(const ZeClassInfo* record, u64 key, const char* name, u32 flags);
    /// Opens the resource's file, loads it and sets the loaded or failed state.
    void loadFile(cResource* resource, u32 mode, bool flatten);
    void fillTypeInfo();
    static void onBuildArchives(ZeObject* owner, u32);
    static void onSaveRemote(ZeObject* owner, u32);

    TypeInfo mTypeInfo[kTypeInfoMax];
    u32 mTypeInfoNum = 0;
    ZeText mRootDirectory;
    ZeText mResourcePath;
    ZeText mNativePath;
    ZeText mResourceFolder;
    ZeText mNativeFolder;
    cResource* mTable[kBucketNum][kBucketSlotNum] = {};
    ResourceType mResourceType;
    s32 mResourceTypeSlot = -1;
    bool mOptimizeEnable = true;
    bool mBuildComplete = false;
    bool mForceHDDCache = false;
    bool mAutoUpdate = true;
    u32 mAsyncPriority = 0;
    FwLoader* mpLoader = nullptr;  // owned: the queue, the loader thread, the archive pass and workers
    RemoteInfo mRemoteInfo;
};
