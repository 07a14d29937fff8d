/*
 * Lets code read and write an object's fields by name and type code without knowing its class. A
 * `ZeProperty` reaches a value either at an address or through getter and setter functions, and
 * `fetch` and `store` hide that difference from the typed accessors. Those check the type code
 * first, so a call that does not fit the type writes nothing. Tables at the top map type codes to
 * names, sizes and custom handlers. `ZePropertyList` links entries in the order they were added,
 * taking them from a pool that all lists share under one lock.
 */
#include "ZeProperty.h"

#include "ZeColor.h"
#include "ZeCriticalSection.h"
#include "ZeCubic.h"
#include "ZeMemory.h"
#include "ZeNames.h"
#include "ZeObject.h"
#include "ZeShapes.h"
#include "ZeText.h"
#include "ZeTime.h"
#include "ZeVector.h"

#include <cstring>
#include <new>

namespace {

struct TypeInfo {
    const char* mpName;
    // Pointer-like types count 4 here although a pointer may take 8 in memory; `getValueStride`
    // gives the size in memory.
    u32 mSize;  // bytes of one value in the 32-bit layout that files record
};

// Indexed by type code, so the rows must keep the order of the enum. Names are matched byte for
// byte, capitals included.
constexpr TypeInfo kTypeInfo[ZeProperty::TypeNameNum] = {
    {"undefined", 0},    {"class", 4},     {"classref", 4},     {"bool", 1},      {"u8", 1},
    {"u16", 2},          {"u32", 4},       {"u64", 8},          {"s8", 1},        {"s16", 2},
    {"s32", 4},          {"s64", 8},       {"f32", 4},          {"f64", 8},       {"string", 4},
    {"color", 4},        {"point", 8},     {"size", 8},         {"rect", 16},     {"matrix44", 64},
    {"vector3", 16},     {"vector4", 16},  {"quaternion", 16},  {"property", 40}, {"event", 0},
    {"group", 0},        {"pagebegin", 0}, {"pageend", 0},      {"event32", 0},   {"array", 0},
    {"propertylist", 0}, {"groupend", 0},  {"cstring", 4},      {"time", 8},      {"float2", 8},
    {"float3", 12},      {"float4", 16},   {"float3x3", 36},    {"float4x3", 48}, {"float4x4", 64},
    {"easecurve", 8},    {"line", 32},     {"linesegment", 32}, {"ray", 32},      {"Plane", 16},
    {"sphere", 16},      {"capsule", 48},  {"aabb", 32},        {"obb", 80},      {"cylinder", 32},
    {"triangle", 48},    {"cone", 32},     {"torus", 32},       {"ellpsoid", 32}, {"range", 8},
    {"rangef", 8},       {"rangeu16", 4},  {"custom", 4},
};

// The value records have the sizes that files record for their types.
template <class T>
constexpr bool sizeIs(u16 type) {
    return sizeof(T) == kTypeInfo[type].mSize;
}
// `getValue` and `setValue` copy as many bytes as the table states, so a record of another size
// would be cut or overrun; the build stops instead.
static_assert(sizeIs<ZeMatrix>(ZeProperty::TypeMatrix44) && sizeIs<ZeVector3>(ZeProperty::TypeVector3) &&
              sizeIs<ZeVector4>(ZeProperty::TypeVector4) &&
              sizeIs<ZeQuaternion>(ZeProperty::TypeQuaternion) && sizeIs<ZeTime>(ZeProperty::TypeTime) &&
              sizeIs<ZeFloat2>(ZeProperty::TypeFloat2) && sizeIs<ZeFloat3>(ZeProperty::TypeFloat3) &&
              sizeIs<ZeFloat4>(ZeProperty::TypeFloat4) && sizeIs<ZeFloat3x3>(ZeProperty::TypeFloat3x3) &&
              sizeIs<ZeFloat4x3>(ZeProperty::TypeFloat4x3) && sizeIs<ZeFloat4x4>(ZeProperty::TypeFloat4x4) &&
              sizeIs<ZeEaseCurve>(ZeProperty::TypeEaseCurve));
static_assert(sizeIs<ZeLine>(ZeProperty::TypeLine) && sizeIs<ZeLineSegment>(ZeProperty::TypeLineSegment) &&
              sizeIs<ZeRay>(ZeProperty::TypeRay) && sizeIs<ZePlane>(ZeProperty::TypePlane) &&
              sizeIs<ZeSphere>(ZeProperty::TypeSphere) && sizeIs<ZeCapsule>(ZeProperty::TypeCapsule) &&
              sizeIs<ZeAabb>(ZeProperty::TypeAabb) && sizeIs<ZeObb>(ZeProperty::TypeObb) &&
              sizeIs<ZeCylinder>(ZeProperty::TypeCylinder) && sizeIs<ZeTriangle>(ZeProperty::TypeTriangle) &&
              sizeIs<ZeCone>(ZeProperty::TypeCone) && sizeIs<ZeTorus>(ZeProperty::TypeTorus) &&
              sizeIs<ZeEllipsoid>(ZeProperty::TypeEllipsoid) && sizeIs<ZeRange>(ZeProperty::TypeRange) &&
              sizeIs<ZeRangeF>(ZeProperty::TypeRangeF) && sizeIs<ZeRangeU16>(ZeProperty::TypeRangeU16));
// Scratch buffers of `kValueMax` bytes receive whatever a getter writes, up to a whole entry.
static_assert(sizeof(ZeProperty) <= ZeProperty::kValueMax && sizeof(ZeObb) <= ZeProperty::kValueMax);

// Type codes by name: open addressing over twice as many slots as names, probed from the name's hash.
constexpr u32 kTypeSlotNum = 128;
constexpr u8 kNoType = 0xFF;
static_assert(ZeProperty::TypeNameNum * 2 <= kTypeSlotNum);

struct TypeSlots {
    u8 mType[kTypeSlotNum];
};

constexpr TypeSlots makeTypeSlots() {
    TypeSlots slots{};
    for (u8& type : slots.mType)
        type = kNoType;
    for (u32 type = 0; type < ZeProperty::TypeNameNum; ++type) {
        // Two names may hash to the same slot; the later one moves on to the next free slot, past
        // 127 to 0. `typeFromName` must repeat the same hash and steps to meet it.
        u32 slot = zeHashName(kTypeInfo[type].mpName) % kTypeSlotNum;
        while (slots.mType[slot] != kNoType)
            slot = (slot + 1) % kTypeSlotNum;
        slots.mType[slot] = u8(type);
    }
    return slots;
}

constexpr TypeSlots kTypeSlots = makeTypeSlots();

// `constinit` has the array ready before any constructor of a static object runs, so handlers may
// be added from one.
constinit ZePropertyCustomType* sCustomType[ZeProperty::kCustomSlotNum] = {};

/// 57 + the slot of the handler with that name; 57 when there is none.
u16 customCode(const char* name) {
    for (u32 slot = 0; name && slot < ZeProperty::kCustomSlotNum; ++slot) {
        if (sCustomType[slot] && std::strcmp(sCustomType[slot]->getName(), name) == 0)
            return u16(ZeProperty::TypeCustom + slot);
    }
    return ZeProperty::TypeCustom;
}

/// Types whose value is plain bytes: numbers, colours, vectors, matrices, time and the shapes.
bool isPlain(u16 type) {
    // The ranges depend on the order of the type codes; a code put inside one is taken as plain
    // bytes. Strings, entries, events, object pointers and custom types fall outside.
    return (type >= ZeProperty::TypeBool && type <= ZeProperty::TypeF64) ||
           (type >= ZeProperty::TypeColor && type <= ZeProperty::TypeQuaternion) ||
           (type >= ZeProperty::TypeTime && type <= ZeProperty::TypeRangeU16);
}

/// Types that keep three-float vectors in 16-byte slots; only x, y and z of each slot are copied.
bool isSlotted(u16 type) {
    switch (type) {
    case ZeProperty::TypeVector3:
    case ZeProperty::TypeLine:
    case ZeProperty::TypeLineSegment:
    case ZeProperty::TypeRay:
    case ZeProperty::TypeCapsule:
    case ZeProperty::TypeAabb:
    case ZeProperty::TypeTriangle:
        return true;
    default:
        return false;
    }
}

void copyValue(void* to, const void* from, u16 type, u32 size) {
    if (!isSlotted(type)) {
        std::memcpy(to, from, size);
        return;
    }
    // A capsule of 48 bytes is copied as bytes 0 to 11, 16 to 27 and 32 to 43; the fourth word of
    // each slot in `to` is left alone.
    for (u32 offset = 0; offset < size; offset += 16)
        std::memcpy(static_cast<u8*>(to) + offset, static_cast<const u8*>(from) + offset, 3 * sizeof(f32));
}

template <class T>
T load(const void* from) {
    T value;
    std::memcpy(&value, from, sizeof(T));
    return value;
}

/// Truncation toward zero; values out of range give the processor's "integer indefinite".
s32 truncate(f64 value) {
    // Written as a negation so that NaN, which fails both comparisons, is caught as well; the cast
    // would be undefined for it. -2147483648.5 is let through, as it truncates to the lowest s32.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return s32(0x80000000u);
    return s32(value);
}

bool isWord(u16 type) {
    return type == ZeProperty::TypeU32 || type == ZeProperty::TypeS32 || type == ZeProperty::TypeColor ||
           type == ZeProperty::TypeRangeU16;
}

u32 floatCount(u16 type) {
    switch (type) {
    case ZeProperty::TypeFloat2:
    case ZeProperty::TypeEaseCurve:
        return 2;
    case ZeProperty::TypeVector3:
    case ZeProperty::TypeFloat3:
        return 3;
    case ZeProperty::TypeVector4:
    case ZeProperty::TypeFloat4:
        return 4;
    default:
        return 0;
    }
}

}  // namespace

ZeProperty::ZeProperty(const char* name, u16 type, u16 flags, ZeObject* owner, void* address, u32 count)
    : mpName(name), mType(type), mFlags(flags), mpOwner(owner), mpAddress(address), mCount(count) {}

ZeProperty::ZeProperty(const char* name, u16 type, u16 flags, ZeObject* owner, Getter getter, Setter setter,
                       CountGetter countGetter, CountSetter countSetter)
    : mpName(name), mType(type), mFlags(u16(flags | FlagAccessor)), mpOwner(owner), mpGetter(getter),
      mpSetter(setter), mpCountGetter(countGetter), mpCountSetter(countSetter) {}

// The argument sits in `mCount`, where `callEvent` takes it from for an `event32`.
ZeProperty::ZeProperty(const char* name, u16 type, u16 flags, ZeObject* owner, Event event, u32 argument)
    : mpName(name), mType(type), mFlags(flags), mpOwner(owner), mCount(argument), mpEvent(event) {}

// The name becomes a type code right here, so the handler has to be registered before. The
// assignment replaces the whole entry, list links too, which rules out an entry that is already in
// a list.
void ZeProperty::initCustom(ZeObject* owner, const char* name, const char* customName, void* address,
                            u16 flags, u32 count) {
    *this = ZeProperty(name, customCode(customName), flags, owner, address, count);
}

void ZeProperty::initCustomAccessor(ZeObject* owner, const char* name, const char* customName, Getter getter,
                                    Setter setter, u16 flags, CountGetter countGetter,
                                    CountSetter countSetter) {
    initCustom(owner, name, customName, nullptr, flags, 0);
    // These come after `initCustom`, whose assignment would wipe them.
    mFlags |= FlagAccessor;
    mpGetter = getter;
    mpSetter = setter;
    mpCountGetter = countGetter;
    mpCountSetter = countSetter;
}

u16 ZeProperty::typeFromName(const char* name) {
    if (!name)
        return TypeUndefined;
    // Different names can share a probe path, so each candidate is compared in full; an empty slot
    // proves the name unknown. The names of custom handlers are not in this table.
    for (u32 slot = zeHashName(name) % kTypeSlotNum; kTypeSlots.mType[slot] != kNoType;
         slot = (slot + 1) % kTypeSlotNum) {
        const u8 type = kTypeSlots.mType[slot];
        if (std::strcmp(kTypeInfo[type].mpName, name) == 0)
            return type;
    }
    return TypeUndefined;
}

const char* ZeProperty::typeName(u16 type) {
    if (type < TypeNameNum)
        return kTypeInfo[type].mpName;
    return isCustomType(type) ? kTypeInfo[TypeCustom].mpName : nullptr;
}

u32 ZeProperty::valueSize(u16 type) { return type < TypeNameNum ? kTypeInfo[type].mSize : 0; }

// The slot number is part of the type code that entries keep, so a handler stays where it was put.
// Only the pointer is held: the handler has to live until `removeCustomType`. A freed slot goes to
// the next handler added, and entries still carrying its code then reach that one.
s32 ZeProperty::addCustomType(ZePropertyCustomType* handler) {
    for (u32 slot = 0; slot < kCustomSlotNum; ++slot) {
        if (!sCustomType[slot]) {
            sCustomType[slot] = handler;
            return s32(slot);
        }
    }
    return -1;
}

void ZeProperty::removeCustomType(const ZePropertyCustomType* handler) {
    for (ZePropertyCustomType*& slot : sCustomType) {
        if (slot == handler)
            slot = nullptr;
    }
}

ZePropertyCustomType* ZeProperty::findCustomType(const char* name) {
    if (!name)
        return nullptr;
    const u16 code = customCode(name);
    ZePropertyCustomType* handler = sCustomType[code - TypeCustom];
    // The comparison tells a handler in slot 0 from "not found", since `customCode` gives 57 for
    // both.
    return handler && std::strcmp(handler->getName(), name) == 0 ? handler : nullptr;
}

// Distance in memory between two elements, with pointers at their real size. For the types giving
// 0 the index does not move the address in `elementAddress`; `getObject` does its own stepping.
u32 ZeProperty::getValueStride() const {
    switch (mType) {
    case TypeClass:  // embedded objects: the size in their class record
    case TypePropertyList:
        return 0;
    case TypeClassRef:
    case TypeString:
    case TypeCString:
        return sizeof(void*);
    case TypeProperty:
        return sizeof(ZeProperty);
    default:
        return isCustomType(mType) ? u32(sizeof(void*)) : valueSize(mType);
    }
}

ZePropertyCustomType* ZeProperty::getCustomType() const {
    return isCustomType(mType) ? sCustomType[mType - TypeCustom] : nullptr;
}

// The index is checked against `mCount` only for an array; a single value ignores it. Null tells
// `fetch` and `store` that there is nothing to reach.
void* ZeProperty::elementAddress() const {
    if (isAccessor() || !mpAddress)
        return nullptr;
    if (!isArray())
        return mpAddress;
    if (mIndex >= mCount)
        return nullptr;
    return static_cast<u8*>(mpAddress) + size_t(mIndex) * getValueStride();
}

// Gives a place to read from: the field itself, or what the getter returns, which may lie in
// `scratch`. So `scratch` needs `kValueMax` bytes and must outlive the use of the result. It is
// zeroed first so that a getter filling part of it leaves no stray bytes.
const void* ZeProperty::fetch(void* scratch) const {
    if (!isAccessor())
        return elementAddress();
    if (!mpGetter)
        return nullptr;
    std::memset(scratch, 0, kValueMax);
    return mpGetter(mpOwner, isArray() ? mIndex : 0, scratch);
}

// `size` matters for a field alone; a setter gets just the pointer and has to know how much to
// read. With no setter the value is dropped silently.
void ZeProperty::store(const void* value, u32 size) const {
    if (isAccessor()) {
        if (mpSetter)
            mpSetter(mpOwner, value, isArray() ? mIndex : 0);
    } else if (void* place = elementAddress()) {
        std::memcpy(place, value, size);
    }
}

const ZeClassInfo* ZeProperty::getObjectClass() const { return ZeClassInfo::findByKey(mpObjectKey); }

// The assignment copies the links too; putting the old ones back keeps this entry's place in its
// list.
void ZeProperty::copyValueOf(const ZeProperty& other) {
    ZeProperty* newer = mpNewer;
    ZeProperty* older = mpOlder;
    *this = other;
    mpNewer = newer;
    mpOlder = older;
}

template <class T>
T ZeProperty::readAs() const {
    // `T` must be as wide as the stored type, as the bytes are taken as they are; the callers
    // choose it by type code. A value that cannot be reached reads as zero.
    alignas(16) u8 scratch[kValueMax];
    const void* value = fetch(scratch);
    return value ? load<T>(value) : T{};
}

template <class T>
void ZeProperty::writeAs(T value) const {
    store(&value, sizeof(T));
}

s32 ZeProperty::getInteger() const {
    switch (mType) {
    case TypeBool:
    case TypeU8:
        return readAs<u8>();
    case TypeU16:
        return readAs<u16>();
    case TypeS8:
        return readAs<s8>();
    case TypeS16:
        return readAs<s16>();
    case TypeU32:
    case TypeS32:
        // Unsigned and wider integers keep their low 32 bits: u32 0xFFFFFFFF reads as -1, and u64
        // 0x100000005 as 5.
        return s32(readAs<u32>());
    case TypeU64:
    case TypeS64:
        return s32(u32(readAs<u64>()));
    case TypeF32:
        return truncate(readAs<f32>());
    case TypeF64:
        return truncate(readAs<f64>());
    default:
        return 0;
    }
}

// Stores the value in the entry's own type (truncated to its width); other types are left unchanged.
void ZeProperty::setInteger(s32 value) {
    switch (mType) {
    case TypeBool:
        // Any value but 0 becomes 1. The narrow types below keep only the low bits: 300 stored in
        // a u8 gives 44.
        writeAs<u8>(value != 0);
        break;
    case TypeU8:
    case TypeS8:
        writeAs<u8>(u8(value));
        break;
    case TypeU16:
    case TypeS16:
        writeAs<u16>(u16(value));
        break;
    case TypeU32:
    case TypeS32:
        writeAs<s32>(value);
        break;
    case TypeU64:
    case TypeS64:
        writeAs<s64>(value);
        break;
    case TypeF32:
        writeAs<f32>(f32(value));
        break;
    case TypeF64:
        writeAs<f64>(f64(value));
        break;
    default:
        break;
    }
}

// Unlike `getInteger` and `setInteger`, this accessor and those after it up to `setF64` convert
// nothing: another type reads as 0 and a write to it is ignored. Signed and unsigned integers of
// one width share an accessor, so an s8 of -1 reads as 255.
u8 ZeProperty::getU8() const {
    return (mType == TypeBool || mType == TypeU8 || mType == TypeS8) ? readAs<u8>() : 0;
}

void ZeProperty::setU8(u8 value) {
    if (mType == TypeBool || mType == TypeU8 || mType == TypeS8)
        writeAs(value);
}

u16 ZeProperty::getU16() const { return (mType == TypeU16 || mType == TypeS16) ? readAs<u16>() : 0; }

void ZeProperty::setU16(u16 value) {
    if (mType == TypeU16 || mType == TypeS16)
        writeAs(value);
}

u32 ZeProperty::getU32() const { return isWord(mType) ? readAs<u32>() : 0; }

void ZeProperty::setU32(u32 value) {
    if (isWord(mType))
        writeAs(value);
}

u64 ZeProperty::getU64() const {
    return (mType == TypeU64 || mType == TypeS64 || mType == TypeTime) ? readAs<u64>() : 0;
}

void ZeProperty::setU64(u64 value) {
    if (mType == TypeU64 || mType == TypeS64 || mType == TypeTime)
        writeAs(value);
}

f32 ZeProperty::getF32() const { return mType == TypeF32 ? readAs<f32>() : 0.0f; }

void ZeProperty::setF32(f32 value) {
    if (mType == TypeF32)
        writeAs(value);
}

f64 ZeProperty::getF64() const { return mType == TypeF64 ? readAs<f64>() : 0.0; }

void ZeProperty::setF64(f64 value) {
    if (mType == TypeF64)
        writeAs(value);
}

const char* ZeProperty::getText() const {
    if (mType != TypeString && mType != TypeCString)
        return "";
    alignas(16) u8 scratch[kValueMax];
    const void* value = fetch(scratch);
    if (!value)
        return "";
    // The two text types differ in memory: a `string` element is a `ZeText` object, a `cstring` a
    // bare pointer, which reads as "" when null.
    if (mType == TypeString)
        return static_cast<const ZeText*>(value)->c_str();
    const char* text = load<const char*>(value);
    return text ? text : "";
}

void ZeProperty::setText(const ZeText& text) {
    if (mType != TypeString)
        return;
    if (isAccessor()) {
        store(&text, sizeof(ZeText));
    } else if (void* place = elementAddress()) {
        // `assign` is used for a field instead of the byte copy in `store`, which would overwrite
        // the `ZeText` already there without its taking part.
        static_cast<ZeText*>(place)->assign(text);
    }
}

ZeObject* ZeProperty::getObject() const {
    if (mType != TypeClass && mType != TypeClassRef)
        return nullptr;
    if (isAccessor()) {
        if (isArray() && (!mpCountGetter || mpCountGetter(mpOwner) == 0))
            return nullptr;
        return readAs<ZeObject*>();
    }
    if (mType == TypeClassRef) {
        void* place = elementAddress();
        return place ? load<ZeObject*>(place) : nullptr;
    }
    if (!mpAddress || (isArray() && mIndex >= mCount))
        return nullptr;
    // Elements of an embedded array lie one object size apart, as the first element's class record says.
    auto* first = static_cast<ZeObject*>(mpAddress);
    if (!isArray() || mIndex == 0)
        return first;
    // `getValueStride` is 0 for embedded objects, so the class record is asked. With an object
    // size of 48, element 2 lies 96 bytes in. The elements must all have the size of the first.
    const size_t stride = first->getClassInfo()->getObjectSize();
    return reinterpret_cast<ZeObject*>(static_cast<u8*>(mpAddress) + mIndex * stride);
}

void ZeProperty::setObject(ZeObject* object) {
    if (mType == TypeClassRef)
        writeAs(object);
}

void* ZeProperty::getPointer() const { return isCustomType(mType) ? readAs<void*>() : nullptr; }

void ZeProperty::setPointer(void* pointer) {
    if (isCustomType(mType))
        writeAs(pointer);
}

ZeVector4 ZeProperty::getVector4() const {
    ZeVector4 out;
    if (mType == TypeColor) {
        const ZeColorF color = unpackColor(readAs<u32>());
        return ZeVector4(color.r, color.g, color.b, color.a);
    }
    alignas(16) u8 scratch[kValueMax];
    const u32 count = floatCount(mType);
    if (count == 0)
        return out;
    // Components the type lacks keep the values of a default `ZeVector4`.
    if (const void* value = fetch(scratch))
        std::memcpy(&out, value, count * sizeof(f32));
    return out;
}

void ZeProperty::setVector4(const ZeVector4& value) {
    if (mType == TypeColor) {
        writeAs<u32>(packColor(value.x, value.y, value.z, value.w));
        return;
    }
    // The leading floats of the record are those the type holds.
    if (floatCount(mType) != 0)
        setValue(&value);
}

// `out` needs room for `getValueStride` bytes. For the slotted types the fourth word of each slot
// in it keeps its old content, and a false result leaves it untouched.
bool ZeProperty::getValue(void* out) const {
    if (!isPlain(mType))
        return false;
    alignas(16) u8 scratch[kValueMax];
    const void* value = fetch(scratch);
    if (!value)
        return false;
    copyValue(out, value, mType, getValueStride());
    return true;
}

void ZeProperty::setValue(const void* value) {
    if (!isPlain(mType))
        return;
    const u32 size = getValueStride();
    if (!isSlotted(mType)) {
        store(value, size);
        return;
    }
    // The words between the slots keep what the field or the getter holds.
    alignas(16) u8 scratch[kValueMax];
    // A setter takes the whole record, so the new vectors are laid over the current one first. For
    // a 32-byte aabb, bytes 0 to 11 and 16 to 27 come from `value`, the other eight from the field
    // or getter, or zero when neither gives a value.
    alignas(16) u8 merged[kValueMax] = {};
    if (const void* current = fetch(scratch))
        std::memcpy(merged, current, size);
    copyValue(merged, value, mType, size);
    store(merged, size);
}

bool ZeProperty::getEntry(ZeProperty& out) const {
    const ZeProperty* found = nullptr;
    alignas(16) u8 scratch[kValueMax];
    if (mType == TypeProperty || (mType == TypePropertyList && isAccessor()))
        found = static_cast<const ZeProperty*>(fetch(scratch));
    else if (mType == TypePropertyList && mpAddress)
        found = static_cast<const ZePropertyList*>(mpAddress)->at(mIndex);
    if (!found)
        return false;
    // A copy, because the entry found may lie in `scratch`; its links are cleared, so that it
    // belongs to no list.
    out = *found;
    out.mpNewer = out.mpOlder = nullptr;
    return true;
}

void ZeProperty::setEntry(const ZeProperty& entry) {
    if (mType != TypeProperty && mType != TypePropertyList)
        return;
    ZeProperty copy = entry;
    copy.mpNewer = copy.mpOlder = nullptr;
    if (isAccessor()) {
        store(&copy, sizeof(ZeProperty));
    } else if (mType == TypeProperty) {
        if (void* place = elementAddress())
            static_cast<ZeProperty*>(place)->copyValueOf(copy);
    } else if (mpAddress) {
        auto* list = static_cast<ZePropertyList*>(mpAddress);
        // An index within the list overwrites that entry in place; one past the end appends, so
        // index 9 in a list of 3 makes entry 3.
        if (ZeProperty* present = list->at(mIndex))
            present->copyValueOf(copy);
        else
            list->add(copy);
    }
}

u32 ZeProperty::getCount() const {
    if (!isAccessor())
        return mCount;
    return mpCountGetter ? mpCountGetter(mpOwner) : 0;
}

// A field's count can only fall, and `mCount` is the one record of it: after 8 is set to 3, a
// later 5 is ignored.
void ZeProperty::setCount(u32 count) {
    if (isAccessor()) {
        if (mpCountSetter)
            mpCountSetter(mpOwner, count);
    } else if (count < mCount) {
        mCount = count;  // never beyond the elements the field has
    }
}

void ZeProperty::callEvent() const {
    if (mpEvent && (mType == TypeEvent || mType == TypeEvent32))
        mpEvent(mpOwner, mType == TypeEvent32 ? mCount : 0);
}

namespace {

// Every list's entries come from one static array, handed out by a bump counter and a free list.
struct EntryPool {
    ZeCriticalSection mLock;
    ZeProperty mEntry[ZePropertyList::kPoolSize];
    u32 mUsed = 0;                 // array slots handed out so far
    u32 mInUse = 0;                // entries held by lists, overflow included
    ZeProperty* mpFree = nullptr;  // linked through the older links
};

// Built on first use and never destroyed, so lists may live in static objects.
EntryPool& entryPool() {
    // Raw storage has no destructor to run at exit, and the language lets just one thread run the
    // initialisation of `pool` while others wait.
    alignas(EntryPool) static unsigned char storage[sizeof(EntryPool)];
    static EntryPool* pool = new (storage) EntryPool;
    return *pool;
}

bool isPoolEntry(const EntryPool& pool, const ZeProperty* entry) {
    // Compared as integers, as `<` on pointers into different arrays has no defined order.
    const auto address = uintptr_t(entry);
    return address >= uintptr_t(pool.mEntry) && address < uintptr_t(pool.mEntry + ZePropertyList::kPoolSize);
}

}  // namespace

ZePropertyList::~ZePropertyList() { clear(); }

// Entries come from the pool shared by every list, and from the static heap once it is used up; null
// only when that fails too.
ZeProperty* ZePropertyList::add(const ZeProperty& entry) {
    EntryPool& pool = entryPool();
    ZeProperty* slot = nullptr;
    {
        // The lock covers the pool alone. Once taken, the slot belongs to this list, so it is
        // filled and linked outside; one list must not be changed by two threads at once.
        ZeScopedLock lock(pool.mLock);
        if (pool.mpFree) {
            slot = pool.mpFree;
            pool.mpFree = slot->mpOlder;
        } else if (pool.mUsed < kPoolSize) {
            slot = &pool.mEntry[pool.mUsed++];
        }
        if (slot)
            ++pool.mInUse;
    }
    if (!slot) {
        void* memory = zeAlloc(ZeHeapSlot::Static, sizeof(ZeProperty), 16);
        if (!memory)
            return nullptr;
        slot = new (memory) ZeProperty;
        ZeScopedLock lock(pool.mLock);
        ++pool.mInUse;
    }
    *slot = entry;
    // The assignment brought the links of `entry` along; they are replaced here. The new entry
    // becomes the head, so the head is the newest.
    slot->mpNewer = nullptr;
    slot->mpOlder = mpHead;
    if (mpHead)
        mpHead->mpNewer = slot;
    mpHead = slot;
    return slot;
}

void ZePropertyList::addResource(ZeObject* owner, const char* name, void* address, u16 flags, u32 count) {
    ZeProperty entry;
    entry.initCustom(owner, name, "resource", address, flags, count);
    add(entry);
}

void ZePropertyList::addResource(ZeObject* owner, const char* name, ZeProperty::Getter getter,
                                 ZeProperty::Setter setter, u16 flags, ZeProperty::CountGetter countGetter,
                                 ZeProperty::CountSetter countSetter) {
    ZeProperty entry;
    entry.initCustomAccessor(owner, name, "resource", getter, setter, flags, countGetter, countSetter);
    add(entry);
}

// Group and page entries hold no value. They mark off the entries added between them by position
// alone, so the order of the calls counts.
void ZePropertyList::addGroup(ZeObject* owner, const char* caption, u16 flags) {
    add(ZeProperty(caption, ZeProperty::TypeGroup, flags, owner));
}

void ZePropertyList::addGroupEnd(ZeObject* owner, u16 flags) {
    add(ZeProperty("", ZeProperty::TypeGroupEnd, flags, owner));
}

void ZePropertyList::addPage(ZeObject* owner, const char* caption, u16 flags) {
    add(ZeProperty(caption, ZeProperty::TypePageBegin, flags, owner));
}

void ZePropertyList::addPageEnd(ZeObject* owner, u16 flags) {
    add(ZeProperty("", ZeProperty::TypePageEnd, flags, owner));
}

void ZePropertyList::clear() {
    EntryPool& pool = entryPool();
    ZeScopedLock lock(pool.mLock);
    for (ZeProperty* entry = mpHead; entry;) {
        // Read before the entry goes back, because the free list reuses the same link.
        ZeProperty* older = entry->mpOlder;
        --pool.mInUse;
        if (isPoolEntry(pool, entry)) {
            entry->mpNewer = nullptr;
            entry->mpOlder = pool.mpFree;
            pool.mpFree = entry;
        } else {
            zeFree(entry);
        }
        entry = older;
    }
    mpHead = nullptr;
}

u32 ZePropertyList::count() const {
    u32 n = 0;
    for (const ZeProperty* entry = mpHead; entry; entry = entry->mpOlder)
        ++n;
    return n;
}

ZeProperty* ZePropertyList::first() const {
    ZeProperty* entry = mpHead;
    while (entry && entry->mpOlder)
        entry = entry->mpOlder;
    return entry;
}

// Index 0 is the oldest entry, at the far end from the head. Each call walks there and then back,
// so a loop over all indices takes quadratic time.
ZeProperty* ZePropertyList::at(u32 i) const {
    ZeProperty* entry = first();
    for (; entry && i > 0; --i)
        entry = entry->mpNewer;
    return entry;
}

// Searches from the newest entry, so of two with the same name the one added last is found.
// `findTyped` can still reach the older one when the types differ.
ZeProperty* ZePropertyList::find(const char* name) const {
    if (!name)
        return nullptr;
    for (ZeProperty* entry = mpHead; entry; entry = entry->mpOlder) {
        if (entry->mpName && std::strcmp(entry->mpName, name) == 0)
            return entry;
    }
    return nullptr;
}

ZeProperty* ZePropertyList::findTyped(const char* name, u16 type) const {
    if (!name)
        return nullptr;
    for (ZeProperty* entry = mpHead; entry; entry = entry->mpOlder) {
        if (entry->mType == type && entry->mpName && std::strcmp(entry->mpName, name) == 0)
            return entry;
    }
    return nullptr;
}

// Entries from the heap count too, so the result can exceed `kPoolSize`.
u32 ZePropertyList::getPoolInUse() {
    EntryPool& pool = entryPool();
    ZeScopedLock lock(pool.mLock);
    return pool.mInUse;
}
