#pragma once
// Field reflection: property entries with their type codes, the custom-type handlers and the entry lists.
#include "ZeClassKey.h"
#include "ZeTypes.h"

#include <cstring>
#include <type_traits>

class ZeClassInfo;
class ZeObject;
class ZeText;
class ZePropertyCustomType;
struct ZeVector4;
template <auto Method>
struct ZePropertySetterOf;

/// A class, defined or only declared where a pointer entry of it is registered: the entry records it.
template <class T>
concept ZePropertyClass = std::is_class_v<T>;

/// One published field: where its value lives (an address, or getter and setter functions) and its type.
/// A plain record, copied by value; lists own their copies.
class ZeProperty {
public:
    /// Type codes; object documents name them by `typeName`.
    enum Type : u16 {
        TypeUndefined,
        TypeClass,  // the field is the object itself
        TypeClassRef,
        TypeBool,
        TypeU8,
        TypeU16,
        TypeU32,
        TypeU64,
        TypeS8,
        TypeS16,
        TypeS32,
        TypeS64,
        TypeF32,
        TypeF64,
        TypeString,  // ZeText handle
        TypeColor,   // 0xAARRGGBB
        TypePoint,
        TypeSize,
        TypeRect,
        TypeMatrix44,
        TypeVector3,  // x, y, z in a 16-byte slot
        TypeVector4,
        TypeQuaternion,
        TypeProperty,  // an embedded ZeProperty
        TypeEvent,
        TypeGroup,
        TypePageBegin,
        TypePageEnd,
        TypeEvent32,
        TypeArray,
        TypePropertyList,  // a ZePropertyList field
        TypeGroupEnd,
        TypeCString,  // pointer to constant text
        TypeTime,
        TypeFloat2,
        TypeFloat3,
        TypeFloat4,
        TypeFloat3x3,
        TypeFloat4x3,
        TypeFloat4x4,
        TypeEaseCurve,
        TypeLine,
        TypeLineSegment,
        TypeRay,
        TypePlane,
        TypeSphere,
        TypeCapsule,
        TypeAabb,
        TypeObb,
        TypeCylinder,
        TypeTriangle,
        TypeCone,
        TypeTorus,
        TypeEllipsoid,
        TypeRange,
        TypeRangeF,
        TypeRangeU16,
        TypeCustom,  // custom slot 0; slots 1 to 15 take the codes above
        TypeNameNum,
    };
    static constexpr u32 kCustomSlotNum = 16;

    enum Flag : u16 {
        FlagReadOnly = 0x01,
        FlagNoWrite = 0x02,    // never written by the object writers
        FlagSection = 0x04,    // carried unchanged; set on the sections of the system menus
        FlagCommand = 0x08,    // carried unchanged; set on menu commands
        FlagReference = 0x10,  // class and classref values are written as references only
        FlagArray = 0x20,      // elements addressed by the index
        FlagAccessor = 0x80,   // reached through getter and setter functions
        FlagKind1 = 0x100,     // document selection bits
        FlagKind2 = 0x200,
        FlagKind0 = 0x400,
    };
    /// The flags of a menu group heading: never written, a section.
    static constexpr u16 kGroupFlags = FlagNoWrite | FlagSection;

    /// Largest value in memory (an obb, or an embedded entry); getters may fill a scratch value this big.
    static constexpr u32 kValueMax = 128;

    /// Returns the value: its own, or `scratch` (kValueMax bytes, 16-byte aligned, zeroed) after filling it.
    /// Class, classref and custom values are handed out as a pointer, property and propertylist values as
    /// a ZeProperty, and string values as a ZeText handle that lives in the owner, never in `scratch`.
    using Getter = const void* (*)(ZeObject* owner, u32 index, void* scratch);
    using Setter = void (*)(ZeObject* owner, const void* value, u32 index);
    using CountGetter = u32 (*)(ZeObject* owner);
    using CountSetter = void (*)(ZeObject* owner, u32 count);
    /// "event" entries are called with argument 0, "event32" entries with the entry's argument.
    using Event = void (*)(ZeObject* owner, u32 argument);

    ZeProperty() = default;
    /// A field at `address` (its first element for an array of `count` elements); groups and pages
    /// have no address.
    ZeProperty(const char* name, u16 type, u16 flags, ZeObject* owner, void* address = nullptr,
               u32 count = 0);
    /// A field of pointers to objects: records the class they point to (`getObjectClass`) by its key, so
    /// the class needs no definition where the field is registered.
    template <ZePropertyClass T>
    ZeProperty(const char* name, u16 type, u16 flags, ZeObject* owner, T** address, u32 count = 0)
        : ZeProperty(name, type, flags, owner, static_cast<void*>(address), count) {
        mpObjectKey = &zeClassKeyOf<std::remove_cv_t<T>>;
    }
    /// A value reached through functions; adds FlagAccessor.
    ZeProperty(const char* name, u16 type, u16 flags, ZeObject* owner, Getter getter, Setter setter,
               CountGetter countGetter = nullptr, CountSetter countSetter = nullptr);
    /// A value reached through member functions: records the class an object pointer argument of the
    /// setter points to.
    template <auto Method>
    ZeProperty(const char* name, u16 type, u16 flags, ZeObject* owner, Getter getter,
               ZePropertySetterOf<Method> setter, CountGetter countGetter = nullptr,
               CountSetter countSetter = nullptr)
        : ZeProperty(name, type, flags, owner, getter, Setter(setter), countGetter, countSetter) {
        mpObjectKey = setter.getObjectKey();
    }
    /// An "event" or "event32" entry.
    ZeProperty(const char* name, u16 type, u16 flags, ZeObject* owner, Event event, u32 argument = 0);

    /// A field of the custom type named `customName` (code 57 when no handler has that name).
    void initCustom(ZeObject* owner, const char* name, const char* customName, void* address, u16 flags,
                    u32 count);
    void initCustomAccessor(ZeObject* owner, const char* name, const char* customName, Getter getter,
                            Setter setter, u16 flags, CountGetter countGetter, CountSetter countSetter);

    /// The type code of an exact (case-sensitive) type name; 0 when unknown.
    static u16 typeFromName(const char* name);
    /// The document name of a type code; custom codes give "custom", unknown codes null.
    static const char* typeName(u16 type);
    /// Bytes of one value as files record it (the 32-bit layout); 0 for types without a value.
    static u32 valueSize(u16 type);
    /// TypeCustom or one of the custom slot codes after it.
    static constexpr bool isCustomType(u32 type) {
        return type >= TypeCustom && type < TypeCustom + kCustomSlotNum;
    }

    /// Stores the handler into the first empty slot; returns the slot, or -1 when all are taken.
    static s32 addCustomType(ZePropertyCustomType* handler);
    /// Empties the handler's slot.
    static void removeCustomType(const ZePropertyCustomType* handler);
    static ZePropertyCustomType* findCustomType(const char* name);

    u32 getValueSize() const { return valueSize(mType); }
    /// Bytes between two elements in memory; differs from the value size for pointers and embedded objects.
    u32 getValueStride() const;
    /// The handler of a custom-typed entry, or null.
    ZePropertyCustomType* getCustomType() const;

    // Typed access to element `index`. Each reader gives zero and each writer does nothing for a type it
    // does not handle, for an element outside a field array, and for a missing field, getter or setter.
    /// bool, integers and floats, converted to signed 32-bit (floats truncated toward zero).
    s32 getInteger() const;
    void setInteger(s32 value);
    /// Plain reads and writes of one width: u8 (bool, u8, s8), u16 (u16, s16), u32 (u32, s32, color,
    /// rangeu16), u64 (u64, s64, time), f32 and f64.
    u8 getU8() const;
    void setU8(u8 value);
    u16 getU16() const;
    void setU16(u16 value);
    u32 getU32() const;
    void setU32(u32 value);
    u64 getU64() const;
    void setU64(u64 value);
    f32 getF32() const;
    void setF32(f32 value);
    f64 getF64() const;
    void setF64(f64 value);
    /// string and cstring; never null ("" for an empty text).
    const char* getText() const;
    /// string only: the field takes a shared reference; a setter gets a pointer to the handle.
    void setText(const ZeText& text);
    /// class: the embedded object; classref: the stored pointer.
    ZeObject* getObject() const;
    /// classref only: stores the pointer.
    void setObject(ZeObject* object);
    /// The class a classref value must be of or derive from, as the field or setter declares it; null
    /// when the registration did not say or the class has no record.
    const ZeClassInfo* getObjectClass() const;
    /// The pointer a custom-typed value holds (a resource reference, for instance).
    void* getPointer() const;
    void setPointer(void* pointer);
    /// Four floats from colours, vector3, vector4, float2 to float4 and ease curves; zeros otherwise.
    ZeVector4 getVector4() const;
    void setVector4(const ZeVector4& value);
    /// The whole value of a plain-data type (numbers, colours, vectors, matrices, shapes, time) copied
    /// out or in; types that keep x, y, z in 16-byte slots copy only those three words of each slot.
    bool getValue(void* out) const;
    void setValue(const void* value);
    /// Copies out the embedded entry (property) or the list's entry at position `index` (propertylist).
    bool getEntry(ZeProperty& out) const;
    /// Writing a propertylist position at or past the list's end appends a copy.
    void setEntry(const ZeProperty& entry);
    /// Element count of an array: the count field, or the count getter (0 without one).
    u32 getCount() const;
    /// Accessor arrays call the count setter; a field array's count never rises above its field's size.
    void setCount(u32 count);
    /// Calls the function of an "event" or "event32" entry.
    void callEvent() const;
    /// The argument an "event32" entry's function is called with.
    void setArgument(u32 argument) { mCount = argument; }

    const char* getName() const { return mpName; }
    u16 getType() const { return mType; }
    u16 getFlags() const { return mFlags; }
    void setFlags(u16 flags) { mFlags = flags; }
    bool isAccessor() const { return (mFlags & FlagAccessor) != 0; }
    bool isArray() const { return (mFlags & FlagArray) != 0; }
    ZeObject* getOwner() const { return mpOwner; }
    void* getAddress() const { return mpAddress; }
    Setter getSetter() const { return mpSetter; }
    CountSetter getCountSetter() const { return mpCountSetter; }
    u32 getIndex() const { return mIndex; }
    void setIndex(u32 index) { mIndex = index; }
    /// Neighbours in a list: the entry added after this one, and the one added before it.
    ZeProperty* getNewer() const { return mpNewer; }
    ZeProperty* getOlder() const { return mpOlder; }
    /// Address of the current element of a field; null outside the field or for accessors.
    void* elementAddress() const;

private:
    friend class ZePropertyList;

    /// The current element's value, read from the field or through the getter; null when there is none.
    const void* fetch(void* scratch) const;
    /// Writes `size` bytes of a value into the field, or hands the whole value to the setter.
    void store(const void* value, u32 size) const;
    /// Copies everything but the list links.
    void copyValueOf(const ZeProperty& other);
    template <class T>
    T readAs() const;
    template <class T>
    void writeAs(T value) const;

    const char* mpName = "";  // the field's name, or a group's caption
    u16 mType = TypeUndefined;
    u16 mFlags = 0;
    ZeObject* mpOwner = nullptr;  // given to every getter and setter
    void* mpAddress = nullptr;    // field entries
    Getter mpGetter = nullptr;    // accessor entries
    Setter mpSetter = nullptr;
    u32 mCount = 0;  // field arrays; the argument of "event32" entries
    CountGetter mpCountGetter = nullptr;
    CountSetter mpCountSetter = nullptr;
    Event mpEvent = nullptr;
    u32 mIndex = 0;                     // the element the next read or write addresses
    const char* mpObjectKey = nullptr;  // `zeClassKeyOf` of the class a pointer value points to
    ZeProperty* mpNewer = nullptr;
    ZeProperty* mpOlder = nullptr;
};

/// Name/value text pair: an attribute of a document element, or one value of a custom type.
struct ZeXmlAttribute {
    const char* mpName;
    const char* mpValue;
};

/// Handler of a custom property type, stored in one of the 16 custom slots.
class ZePropertyCustomType {
public:
    virtual ~ZePropertyCustomType() = default;
    virtual const char* getName() const = 0;
    /// Describes the entry's value as up to `max` (name, value) pairs; returns how many were filled.
    /// The texts must stay valid while the value is unchanged.
    virtual u32 writeValue(const ZeProperty& entry, ZeXmlAttribute* pairs, u32 max) = 0;
    /// Sets the entry's value from the pairs of a document element.
    virtual void readValue(ZeProperty& entry, const ZeXmlAttribute* pairs, u32 count) = 0;
};

/// The entries one object publishes, in registration order. Entries come from a shared pool; the list
/// never owns the objects they point into.
class ZePropertyList {
public:
    ZePropertyList() = default;
    virtual ~ZePropertyList();
    ZePropertyList(const ZePropertyList&) = delete;
    ZePropertyList& operator=(const ZePropertyList&) = delete;

    /// Adds a copy of the entry as the newest one; returns the copy.
    ZeProperty* add(const ZeProperty& entry);
    /// Adds a field of the custom type "resource" at `address` (`ZeProperty::initCustom`).
    void addResource(ZeObject* owner, const char* name, void* address, u16 flags = 0, u32 count = 0);
    /// Adds a "resource" value reached through functions (`ZeProperty::initCustomAccessor`).
    void addResource(ZeObject* owner, const char* name, ZeProperty::Getter getter, ZeProperty::Setter setter,
                     u16 flags = 0, ZeProperty::CountGetter countGetter = nullptr,
                     ZeProperty::CountSetter countSetter = nullptr);
    /// Opens a menu group of that caption; the entries added until `addGroupEnd` belong to it.
    void addGroup(ZeObject* owner, const char* caption, u16 flags = ZeProperty::kGroupFlags);
    /// Closes the group opened last.
    void addGroupEnd(ZeObject* owner, u16 flags = ZeProperty::FlagNoWrite);
    /// Opens a menu page of that caption; the entries added until `addPageEnd` are on it.
    void addPage(ZeObject* owner, const char* caption, u16 flags = ZeProperty::kGroupFlags);
    /// Closes the page opened last.
    void addPageEnd(ZeObject* owner, u16 flags = ZeProperty::FlagNoWrite);
    /// Returns every entry to the pool.
    void clear();
    u32 count() const;
    /// The entry at registration position `i` (0 = the first added); null when out of range.
    ZeProperty* at(u32 i) const;
    /// The newest entry of that exact name, so a class's own entry hides its base class's.
    ZeProperty* find(const char* name) const;
    ZeProperty* findTyped(const char* name, u16 type) const;
    /// The first entry added; walk on with `ZeProperty::getNewer`.
    ZeProperty* first() const;
    ZeProperty* getHead() const { return mpHead; }

    /// Entries of the shared pool; more entries in use at once come from the static allocator.
    static constexpr u32 kPoolSize = 8192;
    /// Entries that lists hold at the moment.
    static u32 getPoolInUse();

private:
    ZeProperty* mpHead = nullptr;  // the newest entry
};

// Accessor functions made from member functions of the owner's class. Getters: `T (C::*)() const` or
// `T (C::*)(u32 index) const`, returning a trivially copyable value or a const reference; setters:
// `void (C::*)(T)` or `void (C::*)(T, u32 index)`; count getters `u32 (C::*)() const`; count setters
// `void (C::*)(u32)`.
namespace ZePropertyDetail {

template <class M>
struct Member;
template <class C, class R>
struct Member<R (C::*)() const> {
    using Class = C;
    using Result = R;
    static constexpr bool kIndexed = false;
};
template <class C, class R>
struct Member<R (C::*)(u32) const> {
    using Class = C;
    using Result = R;
    static constexpr bool kIndexed = true;
};
template <class C, class A>
struct Member<void (C::*)(A)> {
    using Class = C;
    using Value = std::remove_cvref_t<A>;
    static constexpr bool kIndexed = false;
};
template <class C, class A>
struct Member<void (C::*)(A, u32)> {
    using Class = C;
    using Value = std::remove_cvref_t<A>;
    static constexpr bool kIndexed = true;
};

}  // namespace ZePropertyDetail

template <auto Method>
const void* zePropertyGetter(ZeObject* owner, u32 index, void* scratch) {
    using M = ZePropertyDetail::Member<decltype(Method)>;
    using Result = typename M::Result;
    const auto& object = *static_cast<const typename M::Class*>(owner);
    auto call = [&]() -> Result {
        if constexpr (M::kIndexed)
            return (object.*Method)(index);
        else
            return (object.*Method)();
    };
    (void)index;
    if constexpr (std::is_reference_v<Result>) {
        return &call();
    } else {
        static_assert(std::is_trivially_copyable_v<Result> && sizeof(Result) <= ZeProperty::kValueMax);
        const Result value = call();
        std::memcpy(scratch, &value, sizeof(Result));
        return scratch;
    }
}

/// The setter made from a member function: converts to `ZeProperty::Setter`, and tells the class its
/// argument points to when that is an object pointer.
template <auto Method>
struct ZePropertySetterOf {
    using M = ZePropertyDetail::Member<decltype(Method)>;
    using Value = typename M::Value;

    static void call(ZeObject* owner, const void* value, u32 index) {
        auto& object = *static_cast<typename M::Class*>(owner);
        auto pass = [&](const Value& argument) {
            if constexpr (M::kIndexed)
                (object.*Method)(argument, index);
            else
                (object.*Method)(argument);
        };
        (void)index;
        if constexpr (std::is_trivially_copyable_v<Value>) {
            Value copy;
            std::memcpy(&copy, value, sizeof(Value));
            pass(copy);
        } else {
            pass(*static_cast<const Value*>(value));
        }
    }

    constexpr operator ZeProperty::Setter() const { return &call; }

    /// The key of the class the argument points to; null unless it is a pointer to a class.
    static const char* getObjectKey() {
        if constexpr (std::is_pointer_v<Value>) {
            using Pointee = std::remove_cv_t<std::remove_pointer_t<Value>>;
            if constexpr (ZePropertyClass<Pointee>)
                return &zeClassKeyOf<Pointee>;
        }
        return nullptr;
    }
};

template <auto Method>
inline constexpr ZePropertySetterOf<Method> zePropertySetter{};

template <auto Method>
u32 zePropertyCountGetter(ZeObject* owner) {
    using M = ZePropertyDetail::Member<decltype(Method)>;
    return (static_cast<const typename M::Class*>(owner)->*Method)();
}

template <auto Method>
void zePropertyCountSetter(ZeObject* owner, u32 count) {
    using M = ZePropertyDetail::Member<decltype(Method)>;
    (static_cast<typename M::Class*>(owner)->*Method)(count);
}
