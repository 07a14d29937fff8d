#pragma once
// Base of every loadable asset: name, reference count, attribute and state bits, quality and the load
// operations a resource class overrides.
#include "ZeObject.h"

#include <atomic>
#include <type_traits>

class ZeStream;

class cResource : public ZeObject {
    ZE_CLASS(cResource, ZeObject)
public:
    static constexpr u32 kPathMax = 64;  // with the terminator

    enum Attr : u32 {
        AttrCreatable = 0x04,    // with request flag 0x40 a missing file makes an empty resource
        AttrNative = 0x10,       // the file lies under the native folder, else under the resource folder
        AttrCache = 0x40,        // a cache copy was requested; recorded only
        AttrArchive = 0x80,      // created from an archive entry
        AttrFlatten = 0x100,     // the file path is flattened
        AttrUnpackHere = 0x200,  // unpacked on the calling thread
        AttrStreamed =
            0x800,  // RequestStreamed was given, or the content streams from its file; recorded only
    };
    enum State : u16 {
        StateLoaded = 0x01,
        StateFailed = 0x10,
        StateCancel = 0x40,  // a loader that reaches the resource marks it failed without reading it
    };

    cResource() = default;
    ~cResource() override = default;

    /// The file's last-write time as a calendar time value; 0 when it does not exist.
    virtual u64 getFileTime(const char* path);
    /// The file extension without the dot.
    virtual const char* getExtension() const { return ""; }
    /// Builds an empty instance in place of loaded content.
    virtual bool create() { return false; }
    /// Reads the resource from a stream positioned at its first byte.
    virtual bool load(ZeStream& stream);
    virtual bool save(ZeStream& stream);
    /// Writes the compiled form.
    virtual bool saveNative(ZeStream& stream);
    /// Gives up what `load` built.
    virtual void unload() {}

    void registerProperties(ZePropertyList& list) override;

    /// Takes one more reference, under the resource manager's lock.
    void addRef();
    /// Gives one reference back; the last one deletes the resource.
    void release();
    /// Gives back the reference `held` has, where it has one, and keeps `next` in its place.
    template <class T>
    static void replaceRef(T*& held, std::type_identity_t<T*> next = nullptr) {
        if (held)
            held->release();
        held = next;
    }
    /// Takes a reference of `next`, where it is one, before `replaceRef` gives back the held one, so
    /// holding what is already held keeps it alive.
    template <class T>
    static void holdRef(T*& held, std::type_identity_t<T*> next) {
        if (next)
            next->addRef();
        replaceRef(held, next);
    }

    const char* getPath() const { return mPath; }
    /// Copies the name, cut to 63 characters.
    void setPath(const char* path);
    s32 getRefCount() const { return mRefCount; }
    u32 getAttr() const { return mAttr; }
    void setAttr(u32 bits) { mAttr |= bits; }
    u16 getState() const { return mState.load(); }
    /// Sets state bits; state bits are never cleared while a resource is shared.
    void addState(u16 bits) { mState.fetch_or(bits); }
    bool isLoaded() const { return (getState() & StateLoaded) != 0; }
    bool isFailed() const { return (getState() & StateFailed) != 0; }
    u32 getQuality() const { return mQualityByte & 7u; }
    /// Replaces only the three quality bits.
    void setQuality(u32 quality) { mQualityByte = u8((mQualityByte & ~7u) | (quality & 7u)); }
    u32 getSize() const { return mSize; }
    void setSize(u32 size) { mSize = size; }
    u64 getID() const { return mID; }

protected:
    friend class sResource;

    // The name is published read-only: its setter ignores the value.
    void ignorePath(const char*) {}
    u32 getStateWord() const { return getState(); }
    void setStateWord(u32 state) { mState.store(u16(state)); }

    char mPath[kPathMax] = {};
    s32 mRefCount = 1;  // guarded by the resource manager's lock
    u32 mAttr = 0;
    std::atomic<u16> mState = 0;  // polled without a lock by waiting code
    u8 mQualityByte = 2;          // quality 0-4 in the low three bits
    u32 mSize = 0;                // bytes of the file or of the unpacked archive entry
    u64 mID = 0;                  // class id in the high word, name hash in the low word
};
