#pragma once
// Run-time class records: the class tree, the id buckets and the per-class factories.
#include "ZeClassKey.h"
#include "ZeMemory.h"

#include <new>
#include <type_traits>

class ZeObject;

class ZeClassInfo {
public:
    enum : u8 { FlagAbstract = 0x01 };
    static constexpr u32 kBucketNum = 256;

    /// Builds the record; it joins the tree and the id and key tables when `registerClass` runs. `key` is
    /// `&zeClassKeyOf<C>` of the class C the record describes.
    constexpr ZeClassInfo(const char* name, ZeClassInfo* parent, u32 objectSize, u32 id, u8 flags,
                          const char* key = nullptr)
        : mpName(name), mpParent(parent), mSizeFlags((objectSize & 0xFFFFFFu) | (u32(flags) << 24)), mId(id),
          mpKey(key) {}
    virtual ~ZeClassInfo() = default;
    ZeClassInfo(const ZeClassInfo&) = delete;
    ZeClassInfo& operator=(const ZeClassInfo&) = delete;

    /// A new instance, or null for an abstract class or when memory runs out.
    virtual ZeObject* create() const { return nullptr; }

    /// Links the record as the last child of its parent and the last record of its id bucket.
    /// The id becomes the hash of the name when it was given as 0.
    void registerClass();

    /// The record named exactly `name` in the subtree of `start` (start included); null when absent.
    static ZeClassInfo* findByName(const char* name, const ZeClassInfo* start = &sTop);
    ZeClassInfo* findChild(const char* name) const;
    /// The first registered record with this id.
    static ZeClassInfo* findById(u32 id);
    /// The record of the class whose `zeClassKeyOf` address this is; null for a class without one.
    static ZeClassInfo* findByKey(const char* key);
    static u32 hashName(const char* name);
    /// Sorts the child lists of the whole subtree by name, stable for equal names.
    void sortChildren();
    static bool isKindOf(const ZeObject* object, const ZeClassInfo* record);
    /// True when this is `record` or a class below it.
    bool derivesFrom(const ZeClassInfo* record) const;
    static ZeObject* dynamicCast(ZeObject* object, const ZeClassInfo* record);
    /// The nameless record above every class registered without a parent.
    static constexpr ZeClassInfo& top() { return sTop; }

    const char* getName() const { return mpName; }
    ZeClassInfo* getParent() const { return mpParent; }
    ZeClassInfo* getFirstChild() const { return mpChild; }
    ZeClassInfo* getNextSibling() const { return mpNext; }
    u32 getObjectSize() const { return mSizeFlags & 0xFFFFFFu; }
    u8 getFlags() const { return u8(mSizeFlags >> 24); }
    bool isAbstract() const { return (getFlags() & FlagAbstract) != 0; }
    u32 getId() const { return mId; }

private:
    static ZeClassInfo sTop;

    const char* mpName;
    ZeClassInfo* mpNext = nullptr;   // next sibling
    ZeClassInfo* mpChild = nullptr;  // first child
    ZeClassInfo* mpParent;
    ZeClassInfo* mpNextBucket = nullptr;
    ZeClassInfo* mpNextKeyBucket = nullptr;
    u32 mSizeFlags;  // size in the low 24 bits, flag byte on top
    u32 mId;
    const char* mpKey;
};

/// The record type of one class: allocates its instances from the heap slot chosen for the class.
template <class T>
class ZeClassRecord final : public ZeClassInfo {
public:
    static constexpr bool kCanCreate = !std::is_abstract_v<T> && std::is_default_constructible_v<T>;

    constexpr ZeClassRecord(const char* name, ZeClassInfo* parent, ZeHeapSlot slot, u32 id, u8 flags,
                            u32 alignment = 16)
        : ZeClassInfo(name, parent, sizeof(T), id, kCanCreate ? flags : u8(flags | FlagAbstract),
                      &zeClassKeyOf<T>),
          mSlot(slot), mAlignment(alignment) {}

    ZeObject* create() const override {
        if constexpr (kCanCreate) {
            if (isAbstract())
                return nullptr;
            void* memory = allocate(sizeof(T));
            return memory ? new (memory) T() : nullptr;
        } else {
            return nullptr;
        }
    }

    void* allocate(size_t size) const { return zeAlloc(mSlot, size, mAlignment); }
    ZeHeapSlot getSlot() const { return mSlot; }
    u32 getAlignment() const { return mAlignment; }

private:
    ZeHeapSlot mSlot;
    u32 mAlignment;
};

/// Registers one record during static initialisation.
struct ZeClassRegistration {
    explicit ZeClassRegistration(ZeClassInfo& record) { record.registerClass(); }
};

/// In a registered class's body: its record, its class query and its allocation from the class's heap.
#define ZE_CLASS(Class, Parent)                                                                              \
public:                                                                                                      \
    using Super = Parent;                                                                                    \
    static ZeClassRecord<Class> sClassRecord;                                                                \
    const ZeClassInfo* getClassInfo() const override { return &sClassRecord; }                               \
    static void* operator new(size_t size) noexcept { return sClassRecord.allocate(size); }                  \
    static void* operator new(size_t, void* place) noexcept { return place; }                                \
    static void operator delete(void* block) { zeFree(block); }                                              \
                                                                                                             \
private:

/// In the class's source file: the record with its heap slot, fixed id (0 = hash of the name) and flags.
#define ZE_CLASS_DEFINE_EX(Class, Parent, Slot, Id, Flags)                                                   \
    constinit ZeClassRecord<Class> Class::sClassRecord{#Class, &Parent::sClassRecord, ZeHeapSlot::Slot, Id,  \
                                                       Flags};                                               \
    static const ZeClassRegistration ZE_CONCAT(sZeClassRegistration, __COUNTER__){Class::sClassRecord};

#define ZE_CLASS_DEFINE(Class, Parent, Slot) ZE_CLASS_DEFINE_EX(Class, Parent, Slot, 0, 0)

/// A record whose instances are allocated with a wider alignment than 16 bytes.
#define ZE_CLASS_DEFINE_ALIGNED(Class, Parent, Slot, Alignment)                                              \
    constinit ZeClassRecord<Class> Class::sClassRecord{                                                      \
        #Class, &Parent::sClassRecord, ZeHeapSlot::Slot, 0, 0, Alignment};                                   \
    static const ZeClassRegistration ZE_CONCAT(sZeClassRegistration, __COUNTER__){Class::sClassRecord};
