#pragma once
// Root of every registered engine and game class.
#include "ZeClassInfo.h"

class ZePropertyList;

/// The root's record: flagged abstract, yet its factory still makes a bare object.
class ZeObjectClassRecord final : public ZeClassInfo {
public:
    constexpr ZeObjectClassRecord()
        : ZeClassInfo("ZeObject", &top(), sizeof(void*), 0, FlagAbstract, &zeClassKeyOf<ZeObject>) {}
    ZeObject* create() const override;
};

class ZeObject {
public:
    static ZeObjectClassRecord sClassRecord;

    ZeObject() = default;
    virtual ~ZeObject() = default;

    /// Overrides end by returning their base class's hook with the same argument.
    virtual uintptr_t hook(uintptr_t value);
    virtual bool isEnable() const { return true; }
    /// Publishes the object's fields.
    virtual void registerProperties(ZePropertyList& list);
    virtual const ZeClassInfo* getClassInfo() const { return &sClassRecord; }

    static void* operator new(size_t size) noexcept { return zeAlloc(ZeHeapSlot::Default, size, 16); }
    static void* operator new(size_t, void* place) noexcept { return place; }
    static void operator delete(void* block) { zeFree(block); }
};

/// Checked down-cast: the object as `T` when it is a `T` or derives from it, else null.
template <class T>
T* zeCast(ZeObject* object) {
    return static_cast<T*>(ZeClassInfo::dynamicCast(object, &T::sClassRecord));
}

template <class T>
const T* zeCast(const ZeObject* object) {
    return ZeClassInfo::isKindOf(object, &T::sClassRecord) ? static_cast<const T*>(object) : nullptr;
}
