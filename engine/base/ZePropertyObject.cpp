/*
 * Holds one value or an array of values whose type is decided by the first successful store, and
 * exposes it through named accessors, one per type. registerProperties publishes getTyped and
 * setTyped with a shared getCount and setCount. The first store goes through makeStorage, which
 * fixes the layout and the element count; reads and writes then find their place through element.
 * The array count therefore has to be set before the first value. Reads never allocate.
 */
#include "ZePropertyObject.h"

#if ZE_DX10
#include "ZeShapes.h"

#include <cstring>
#include <new>

ZE_CLASS_DEFINE(ZePropertyObject, ZeObject, Default)

namespace {

// Texts and entries are held as whole C++ objects, so their stride is the class size and not what
// valueSize reports.
u32 elementSize(u16 type) {
    switch (type) {
    case ZeProperty::TypeString:
        return sizeof(ZeText);
    case ZeProperty::TypeProperty:
        return sizeof(ZeProperty);
    default:
        return ZeProperty::valueSize(type);
    }
}

/// Types whose elements may share one storage: texts, entries, or plain values of one size.
bool sameLayout(u16 a, u16 b) {
    // The kind is compared as well as the size, so a plain value that happens to be as large as a
    // ZeText never touches a constructed text. Plain types of equal size do share storage, and the
    // bits are then read unconverted.
    auto kind = [](u16 type) {
        return type == ZeProperty::TypeString ? 1 : type == ZeProperty::TypeProperty ? 2 : 0;
    };
    return kind(a) == kind(b) && elementSize(a) == elementSize(b);
}

// getTyped returns the addresses of these defaults, so they must outlive the call.
const ZeText kEmptyText;
const ZeProperty kEmptyEntry;
constexpr ZePlane kEmptyPlane{0.0f, 1.0f, 0.0f, 0.0f};

}  // namespace

ZePropertyObject::~ZePropertyObject() {
    // makeStorage builds texts by placement new in a raw block, so their destructors have to be
    // called by hand before the block is freed.
    if (mpStorage && mStorageType == ZeProperty::TypeString) {
        for (u32 i = 0; i < mStorageCount; ++i)
            static_cast<ZeText*>(mpStorage)[i].~ZeText();
    }
    zeFree(mpStorage);
}

template <u16 Type>
const void* ZePropertyObject::getTyped(ZeObject* owner, u32 index, void* scratch) {
    // Null covers three cases: nothing stored yet, storage of another layout, or an index past its
    // end. Each reads as a default.
    if (const void* value = static_cast<ZePropertyObject*>(owner)->element(Type, index))
        return value;
    if constexpr (Type == ZeProperty::TypeString)
        return &kEmptyText;
    else if constexpr (Type == ZeProperty::TypeProperty)
        return &kEmptyEntry;
    else if constexpr (Type == ZeProperty::TypePlane)
        return &kEmptyPlane;
    else
        return scratch;  // zeroed by the caller
}

template <u16 Type>
void ZePropertyObject::setTyped(ZeObject* owner, const void* value, u32 index) {
    auto* self = static_cast<ZePropertyObject*>(owner);
    // When the allocation fails the flag stays false, so this value is dropped and the next store
    // tries again.
    if (!self->mIsStorageMade && !self->makeStorage(Type))
        return;
    void* place = self->element(Type, index);
    if (!place)
        return;
    // Texts and entries are assigned to objects makeStorage already constructed; only plain values
    // are copied as bytes.
    if constexpr (Type == ZeProperty::TypeString)
        static_cast<ZeText*>(place)->assign(*static_cast<const ZeText*>(value));
    else if constexpr (Type == ZeProperty::TypeProperty)
        *static_cast<ZeProperty*>(place) = *static_cast<const ZeProperty*>(value);
    else
        std::memcpy(place, value, elementSize(Type));
}

u32 ZePropertyObject::getCount(ZeObject* owner) { return static_cast<ZePropertyObject*>(owner)->mArrayCount; }

// Changes the number only. With a count of 4 at the first store, four elements are made; raising
// it to 10 afterwards leaves indices 4 to 9 without a place, so stores there are ignored and reads
// give defaults.
void ZePropertyObject::setCount(ZeObject* owner, u32 count) {
    static_cast<ZePropertyObject*>(owner)->mArrayCount = count;
}

void* ZePropertyObject::element(u16 type, u32 index) const {
    if (!mpStorage || !sameLayout(type, mStorageType))
        return nullptr;
    // A count of 0 means a single value, so the index is ignored. The bound is the storage's own
    // count, since mArrayCount may have changed after the storage was made.
    const u32 i = mArrayCount != 0 ? index : 0;
    if (i >= mStorageCount)
        return nullptr;
    return static_cast<u8*>(mpStorage) + size_t(i) * elementSize(type);
}

bool ZePropertyObject::makeStorage(u16 type) {
    // Counts 0 and 1 both give one element.
    const u32 count = mArrayCount > 1 ? mArrayCount : 1;
    const size_t size = size_t(count) * elementSize(type);
    void* storage = zeAlloc(ZeHeapSlot::Default, size, 16);
    if (!storage)
        return false;
    // Elements of an array that were not stored yet must read as zero; texts and entries are then
    // constructed over the cleared bytes.
    std::memset(storage, 0, size);
    for (u32 i = 0; i < count; ++i) {
        if (type == ZeProperty::TypeString)
            new (static_cast<ZeText*>(storage) + i) ZeText;
        else if (type == ZeProperty::TypeProperty)
            new (static_cast<ZeProperty*>(storage) + i) ZeProperty;
    }
    mpStorage = storage;
    mStorageType = type;
    mStorageCount = count;
    mIsStorageMade = true;
    return true;
}

namespace {

struct ValueAccessor {
    const char* mpName;
    u16 mType;
    ZeProperty::Getter mpGetter;
    ZeProperty::Setter mpSetter;
};

}  // namespace

void ZePropertyObject::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    list.add(ZeProperty("mType", ZeProperty::TypeU32, 0, this, &mType));
    list.add(ZeProperty("mName", ZeProperty::TypeString, 0, this, &mName));
    list.add(ZeProperty("mArrayCount", ZeProperty::TypeU32, 0, this, &mArrayCount));
    list.add(ZeProperty("mIndex", ZeProperty::TypeU32, 0, this, &mIndex));
    // A nonzero mType replaces the whole set of typed accessors with the embedded entry, so the
    // published list depends on the object's state.
    if (mType != 0) {
        list.add(mEntry);
        return;
    }
// One type token supplies the code and both template instantiations, so a row cannot pair a type
// with another type's functions.
#define ZE_VALUE(name, type)                                                                                 \
    { name, ZeProperty::type, &getTyped<ZeProperty::type>, &setTyped<ZeProperty::type> }
    static constexpr ValueAccessor kValues[] = {
        ZE_VALUE("bool", TypeBool),
        ZE_VALUE("u8", TypeU8),
        ZE_VALUE("u16", TypeU16),
        ZE_VALUE("u32", TypeU32),
        ZE_VALUE("u64", TypeU64),
        ZE_VALUE("s8", TypeS8),
        ZE_VALUE("s16", TypeS16),
        ZE_VALUE("s32", TypeS32),
        ZE_VALUE("s64", TypeS64),
        ZE_VALUE("f32", TypeF32),
        ZE_VALUE("f64", TypeF64),
        ZE_VALUE("color", TypeColor),
        ZE_VALUE("point", TypePoint),
        ZE_VALUE("size", TypeSize),
        ZE_VALUE("rect", TypeRect),
        ZE_VALUE("matrix44", TypeMatrix44),
        ZE_VALUE("vector3", TypeVector3),
        ZE_VALUE("vector4", TypeVector4),
        ZE_VALUE("quaternion", TypeQuaternion),
        ZE_VALUE("property", TypeProperty),
        ZE_VALUE("time", TypeTime),
        ZE_VALUE("float2", TypeFloat2),
        ZE_VALUE("float3", TypeFloat3),
        ZE_VALUE("float4", TypeFloat4),
        ZE_VALUE("float3x3", TypeFloat3x3),
        ZE_VALUE("float4x3", TypeFloat4x3),
        ZE_VALUE("float4x4", TypeFloat4x4),
        ZE_VALUE("easecurve", TypeEaseCurve),
        ZE_VALUE("line", TypeLine),
        ZE_VALUE("linesegment", TypeLineSegment),
        ZE_VALUE("ray", TypeRay),
        ZE_VALUE("plane", TypePlane),
        ZE_VALUE("sphere", TypeSphere),
        ZE_VALUE("capsule", TypeCapsule),
        ZE_VALUE("aabb", TypeAabb),
        ZE_VALUE("obb", TypeObb),
        ZE_VALUE("cylinder", TypeCylinder),
        ZE_VALUE("triangle", TypeTriangle),
        ZE_VALUE("cone", TypeCone),
        ZE_VALUE("torus", TypeTorus),
        ZE_VALUE("ellipsoid", TypeEllipsoid),
        ZE_VALUE("range", TypeRange),
        ZE_VALUE("rangef", TypeRangeF),
        ZE_VALUE("rangeu16", TypeRangeU16),
        ZE_VALUE("string", TypeString),
    };
#undef ZE_VALUE
    // All rows work on the same storage and count: setting the count through "u8" also changes it
    // for "string".
    for (const ValueAccessor& value : kValues)
        list.add(ZeProperty(value.mpName, value.mType, ZeProperty::FlagArray, this, value.mpGetter,
                            value.mpSetter, &getCount, &setCount));
}
#endif
