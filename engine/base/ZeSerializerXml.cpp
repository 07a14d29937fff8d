/*
 * Saves an object graph as XML and loads it back. The writer walks the graph depth first through
 * the property lists that objects register, gives an object its id on first meeting and writes its
 * properties at most once, so repeats shrink to type and id. The reader is a parser handler with a
 * stack of levels, one for each open class, classref or array element, and matches child elements
 * against the entries of the top level. It takes attributes by position, so the order in which the
 * writer adds them is part of the file format. After a failure the reader ignores further
 * elements, and loadXml deletes the objects made and returns null.
 */
#include "ZeSerializer.h"

#include "ZeNames.h"
#include "ZeObject.h"
#include "ZeObjectTable.h"
#include "ZePointerStore.h"
#include "ZeProperty.h"
#include "ZeStream.h"
#include "ZeText.h"
#include "ZeTime.h"
#include "ZeXmlParser.h"
#include "ZeXmlWriter.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Value attributes of the multi-value types: each a field of the value record, in document order.
enum Format : u8 {
    FormatF32,  // "%f"
    FormatS32,  // "%d"
    FormatU16,  // "%d"
    FormatU8,   // "%d", one byte of a packed colour
};

// One attribute of a multi-value type. Both directions use the same row: the writer prints the
// bytes at mOffset, the reader parses the attribute at the row's position back into them. The name
// is used for writing; reading goes by position alone, so reordering the rows of a table changes
// how existing files load.
struct Field {
    const char* mpName;
    // Brace initialization rejects a constant that does not fit, so an offset above 255 would fail
    // to compile. The largest here is 72, the z of kObb.
    u8 mOffset;  // bytes into the value record
    u8 mFormat;
};

// Ties a property type to its row table; several types may share one table, as the vector types do
// with kXyzw.
struct Layout {
    u16 mType;
    u8 mCount;
    const Field* mpField;
};

// Four floats of matrix row r, 16 bytes a row. ZE_ROW(1, 0) gives "m10" at 16, "m11" at 20, "m12"
// at 24 and "m13" at 28.
#define ZE_ROW(r, base)                                                                                      \
    {"m" #r "0", (base) + (r)*16, FormatF32}, {"m" #r "1", (base) + (r)*16 + 4, FormatF32},                  \
        {"m" #r "2", (base) + (r)*16 + 8, FormatF32}, {                                                      \
        "m" #r "3", (base) + (r)*16 + 12, FormatF32                                                          \
    }
// Three floats in a row; the four bytes after them are left to the table, which may put another
// field there or skip them.
#define ZE_XYZ(x, y, z, base)                                                                                \
    {x, (base), FormatF32}, {y, (base) + 4, FormatF32}, { z, (base) + 8, FormatF32 }

// Document order is r, g, b, a while the bytes lie b, g, r, a. Red 255, green 128, blue 0, alpha
// 255 become the bytes 0, 128, 255, 255, which is 0xFFFF8000 as a little-endian u32.
constexpr Field kColor[] = {{"r", 2, FormatU8}, {"g", 1, FormatU8}, {"b", 0, FormatU8}, {"a", 3, FormatU8}};
constexpr Field kPoint[] = {{"x", 0, FormatS32}, {"y", 4, FormatS32}};
constexpr Field kSize[] = {{"w", 0, FormatS32}, {"h", 4, FormatS32}};
constexpr Field kRect[] = {
    {"l", 0, FormatS32}, {"t", 4, FormatS32}, {"r", 8, FormatS32}, {"b", 12, FormatS32}};
constexpr Field kMatrix[] = {ZE_ROW(0, 0), ZE_ROW(1, 0), ZE_ROW(2, 0), ZE_ROW(3, 0)};
constexpr Field kXyzw[] = {ZE_XYZ("x", "y", "z", 0), {"w", 12, FormatF32}};
constexpr Field kXy[] = {{"x", 0, FormatF32}, {"y", 4, FormatF32}};
constexpr Field kEase[] = {{"p1", 0, FormatF32}, {"p2", 4, FormatF32}};
// The second vector starts at 16, so bytes 12 to 15 belong to no attribute. The reader keeps what
// the entry had there.
constexpr Field kLine[] = {ZE_XYZ("x0", "y0", "z0", 0), ZE_XYZ("dirx", "diry", "dirz", 16)};
constexpr Field kSegment[] = {ZE_XYZ("x0", "y0", "z0", 0), ZE_XYZ("x1", "y1", "z1", 16)};
constexpr Field kRay[] = {ZE_XYZ("x", "y", "z", 0), ZE_XYZ("dirx", "diry", "dirz", 16)};
constexpr Field kPlane[] = {ZE_XYZ("nx", "ny", "nz", 0), {"dist", 12, FormatF32}};
constexpr Field kSphere[] = {ZE_XYZ("x", "y", "z", 0), {"r", 12, FormatF32}};
constexpr Field kCapsule[] = {
    ZE_XYZ("x0", "y0", "z0", 0), ZE_XYZ("x1", "y1", "z1", 16), {"r", 32, FormatF32}};
constexpr Field kAabb[] = {ZE_XYZ("minx", "miny", "minz", 0), ZE_XYZ("maxx", "maxy", "maxz", 16)};
// The centre comes first in the document although it lies behind the 64 bytes of the matrix in the
// record.
constexpr Field kObb[] = {ZE_XYZ("x", "y", "z", 64), ZE_ROW(0, 0), ZE_ROW(1, 0), ZE_ROW(2, 0), ZE_ROW(3, 0)};
// The radius sits at 12, in the gap behind the first point, yet is the last attribute. kCone and
// kTorus fill both gaps, 12 and 28, in the same way.
constexpr Field kCylinder[] = {
    ZE_XYZ("x0", "y0", "z0", 0), ZE_XYZ("x1", "y1", "z1", 16), {"r", 12, FormatF32}};
constexpr Field kTriangle[] = {ZE_XYZ("x0", "y0", "z0", 0), ZE_XYZ("x1", "y1", "z1", 16),
                               ZE_XYZ("x2", "y2", "z2", 32)};
constexpr Field kCone[] = {
    ZE_XYZ("x0", "y0", "z0", 0), ZE_XYZ("x1", "y1", "z1", 16), {"r0", 12, FormatF32}, {"r1", 28, FormatF32}};
constexpr Field kTorus[] = {
    ZE_XYZ("x", "y", "z", 0), ZE_XYZ("ax", "ay", "az", 16), {"r", 12, FormatF32}, {"cr", 28, FormatF32}};
constexpr Field kEllipsoid[] = {ZE_XYZ("x", "y", "z", 0), ZE_XYZ("rx", "ry", "rz", 16)};
constexpr Field kRange[] = {{"s", 0, FormatS32}, {"r", 4, FormatS32}};
constexpr Field kRangeF[] = {{"s", 0, FormatF32}, {"r", 4, FormatF32}};
constexpr Field kRangeU16[] = {{"s", 0, FormatU16}, {"r", 2, FormatU16}};

#undef ZE_ROW
#undef ZE_XYZ

// N is deduced from the array, so the row count cannot drift from the table. It is stored in a u8;
// the longest table, kObb, has 3 + 16 = 19 rows.
template <u32 N>
constexpr Layout layout(u16 type, const Field (&fields)[N]) {
    return Layout{type, u8(N), fields};
}

// A type listed here is written and read by the generic field loops of both value methods with no
// further code, unless an earlier case or the custom type test takes it first.
constexpr Layout kLayout[] = {
    layout(ZeProperty::TypeColor, kColor),
    layout(ZeProperty::TypePoint, kPoint),
    layout(ZeProperty::TypeSize, kSize),
    layout(ZeProperty::TypeRect, kRect),
    layout(ZeProperty::TypeMatrix44, kMatrix),
    layout(ZeProperty::TypeVector3, kXyzw),
    layout(ZeProperty::TypeVector4, kXyzw),
    layout(ZeProperty::TypeQuaternion, kXyzw),
    layout(ZeProperty::TypeFloat2, kXy),
    layout(ZeProperty::TypeFloat3, kXyzw),
    layout(ZeProperty::TypeFloat4, kXyzw),
    layout(ZeProperty::TypeEaseCurve, kEase),
    layout(ZeProperty::TypeLine, kLine),
    layout(ZeProperty::TypeLineSegment, kSegment),
    layout(ZeProperty::TypeRay, kRay),
    layout(ZeProperty::TypePlane, kPlane),
    layout(ZeProperty::TypeSphere, kSphere),
    layout(ZeProperty::TypeCapsule, kCapsule),
    layout(ZeProperty::TypeAabb, kAabb),
    layout(ZeProperty::TypeObb, kObb),
    layout(ZeProperty::TypeCylinder, kCylinder),
    layout(ZeProperty::TypeTriangle, kTriangle),
    layout(ZeProperty::TypeCone, kCone),
    layout(ZeProperty::TypeTorus, kTorus),
    layout(ZeProperty::TypeEllipsoid, kEllipsoid),
    layout(ZeProperty::TypeRange, kRange),
    layout(ZeProperty::TypeRangeF, kRangeF),
    layout(ZeProperty::TypeRangeU16, kRangeU16),
};

/// The value attributes of a multi-value type; null for the others. vector3 and float3 take the first
/// three fields of x, y, z, w.
const Layout* findLayout(u16 type, u32& count) {
    // On a miss `count` keeps the caller's value, so both callers start it at 0 and test the
    // returned pointer.
    for (const Layout& entry : kLayout) {
        if (entry.mType == type) {
            count = (type == ZeProperty::TypeVector3 || type == ZeProperty::TypeFloat3) ? 3 : entry.mCount;
            return &entry;
        }
    }
    return nullptr;
}

// Attribute names in the order the writer emits them; the reader passes its six values to makeTime
// in this same order.
const char* const kTimeField[] = {"year", "month", "day", "hour", "minute", "second"};

// The types whose elements take a place on the reader's level stack. Each such start element must
// push one level, even when its content is skipped, because its end element pops one.
bool opensLevel(u16 type) {
    return type == ZeProperty::TypeClass || type == ZeProperty::TypeClassRef || type == ZeProperty::TypeArray;
}

/// opensLevel of the type a name stands for, without looking the name up among all type names.
bool namesLevel(const char* name) {
    // These must be the same three types as in opensLevel: levels are pushed by type and popped by
    // name, and a difference would match later elements against the wrong object.
    const auto is = [name](u16 type) { return std::strcmp(name, ZeProperty::typeName(type)) == 0; };
    return is(ZeProperty::TypeClass) || is(ZeProperty::TypeClassRef) || is(ZeProperty::TypeArray);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// An id as the writer gives it: decimal digits only, below the table's capacity.
bool parseId(const char* text, u32& id) {
    // Holds a partial number when the function returns false, so it is to be used after true
    // alone. Empty text is refused here rather than read as id 0.
    id = 0;
    if (!*text)
        return false;
    for (; *text; ++text) {
        if (!isDigit(*text))
            return false;
        id = id * 10 + u32(*text - '0');
        // Tested after each digit, so the number is below the capacity before the next
        // multiplication and long digit strings end early instead of wrapping. Leading zeros pass:
        // "007" is 7.
        if (id >= ZeObjectTable::kCapacity)
            return false;
    }
    return true;
}

// With a lone "-" the second character read is the terminator, so the test stays inside the text.
// Forms such as "+5", ".5", "inf" or a leading blank are left to the C library.
bool startsNumber(const char* text) { return isDigit(text[0]) || (text[0] == '-' && isDigit(text[1])); }

/// strtol's value, read without the C library where the text allows (no blanks, no plus, in range).
s32 toInt(const char* text) {
    s32 value = 0;
    // Trailing text is ignored as strtol does: "12px" gives 12. On a range error from_chars leaves
    // `value` alone and the text goes to strtol.
    if (startsNumber(text) && std::from_chars(text, text + std::strlen(text), value).ec == std::errc())
        return value;
    // An out-of-range number depends on the width of long: "3000000000" becomes -1294967296 after
    // the cast where long has 64 bits, and 2147483647 where it has 32.
    return s32(std::strtol(text, nullptr, 10));
}

/// strtod's value, read without the C library's locale for a decimal number that takes the whole text.
f64 toF64(const char* text) {
    const char* end = text + std::strlen(text);
    f64 value = 0;
    if (startsNumber(text)) {
        const std::from_chars_result read = std::from_chars(text, end, value);
        // A partial read is not enough, since strtod knows more forms: from_chars stops after the
        // "0" of "0x10", while strtod reads the whole as 16.
        if (read.ec == std::errc() && read.ptr == end)
            return value;
    }
    return std::strtod(text, nullptr);
}

}  // namespace

// Named, not file-local: the reader below (a class of the public header) holds them.
namespace ZeSerializerDetail {

/// Class records by name for one load: the registry's own search walks the whole class tree.
class ClassCache {
public:
    // Direct mapped: a name has one possible slot, and a different name with the same slot
    // replaces it. The hash comparison spares most string comparisons, and the strcmp settles
    // equal hashes.
    const ZeClassInfo* find(const char* name) {
        const u32 hash = zeHashName(name);
        Slot& slot = mSlot[hash % kSlotNum];
        if (slot.mpRecord && slot.mHash == hash && std::strcmp(slot.mpRecord->getName(), name) == 0)
            return slot.mpRecord;
        const ZeClassInfo* record = ZeClassInfo::findByName(name);
        // Misses are not stored, so an unregistered name is searched for in the registry each time
        // it appears.
        if (record)
            slot = Slot{record, hash};
        return record;
    }

private:
    static constexpr u32 kSlotNum = 64;
    struct Slot {
        const ZeClassInfo* mpRecord = nullptr;
        u32 mHash = 0;
    };
    Slot mSlot[kSlotNum];
};

/// The places of a class's entries by name hash, made from the first list of the class that a load
/// opens; a later list of the class uses it when it holds the same names at the same places.
class EntryIndex {
public:
    // The arrays lie directly behind the object in its own allocation and the members point into
    // it, so a copy would point into another index's memory.
    EntryIndex(const EntryIndex&) = delete;
    EntryIndex& operator=(const EntryIndex&) = delete;

    /// Null when memory runs out. `entries` are the list's, oldest first.
    static EntryIndex* make(const ZeClassInfo* record, ZeProperty* const* entries, u32 count) {
        // A power of two, so that a mask can replace the modulo, and at least twice the count. At
        // most half the slots are then taken and a probe is sure to meet a free one, which ends
        // the search. Four entries get 8 slots, five get 16.
        u32 slotNum = 8;
        while (slotNum < 2 * count)
            slotNum *= 2;
        // One block: the object, then a name pointer and a hash for each place, then the slots.
        const size_t bytes =
            sizeof(EntryIndex) + count * (sizeof(const char*) + sizeof(u32)) + slotNum * sizeof(u32);
        void* memory = zeAlloc(ZeHeapSlot::Temp, bytes, 16);
        return memory ? new (memory) EntryIndex(record, entries, count, slotNum) : nullptr;
    }
    // No destructor runs; the members are plain values and pointers into the block itself.
    static void destroy(EntryIndex* index) { zeFree(index); }

    // Compares name pointers, not texts, which keeps the check cheap enough to run for each object
    // opened. Equal names at other addresses therefore count as different, and the caller falls
    // back to walking the list. Types are not compared, because find reads them from the list at
    // hand.
    bool fits(ZeProperty* const* entries, u32 count) const {
        if (count != mCount)
            return false;
        for (u32 i = 0; i < count; ++i) {
            if (entries[i]->getName() != mppName[i])
                return false;
        }
        return true;
    }

    /// The newest of the list's entries with that name, and with that type unless `anyType` is set.
    ZeProperty* find(ZeProperty* const* entries, const char* name, u16 type, bool anyType) const {
        // `entries` must be a list that fits() accepted, since the stored hashes are taken to
        // belong to the same places in it.
        const u32 hash = zeHashName(name);
        // Entries of one name share their first slot, and the newest was placed first.
        for (u32 slot = hash & mSlotMask; mpSlot[slot]; slot = (slot + 1) & mSlotMask) {
            // Slots hold place + 1 so that 0 can mean free.
            const u32 at = mpSlot[slot] - 1;
            ZeProperty* entry = entries[at];
            if (mpHash[at] == hash && (anyType || entry->getType() == type) &&
                std::strcmp(entry->getName(), name) == 0)
                return entry;
        }
        return nullptr;
    }

    const ZeClassInfo* getClass() const { return mpClass; }
    EntryIndex* mpNext = nullptr;  // the load's next index

private:
    EntryIndex(const ZeClassInfo* record, ZeProperty* const* entries, u32 count, u32 slotNum)
        : mpClass(record), mCount(count), mSlotMask(slotNum - 1) {
        // The pointers come first behind the object because they need the strictest alignment; the
        // two u32 arrays can follow at any count.
        auto* bytes = reinterpret_cast<u8*>(this + 1);
        mppName = reinterpret_cast<const char**>(bytes);
        mpHash = reinterpret_cast<u32*>(bytes + count * sizeof(const char*));
        mpSlot = mpHash + count;
        std::memset(mpSlot, 0, slotNum * sizeof(u32));
        // Runs from the newest entry to the oldest, so that of two entries with one name the newer
        // takes the earlier place on the probe path and find meets it first.
        for (u32 at = count; at-- > 0;) {
            const char* name = entries[at]->getName();
            mppName[at] = name;
            mpHash[at] = name ? zeHashName(name) : 0;
            if (!name)
                continue;  // found by no name
            u32 slot = mpHash[at] & mSlotMask;
            while (mpSlot[slot])
                slot = (slot + 1) & mSlotMask;
            mpSlot[slot] = at + 1;
        }
    }

    const ZeClassInfo* mpClass;
    u32 mCount;
    u32 mSlotMask;
    const char** mppName;  // per place, as the first list had them
    u32* mpHash;           // per place
    u32* mpSlot;           // place + 1, or 0 for a free slot
};

}  // namespace ZeSerializerDetail

// ---------------------------------------------------------------------------------------------------
// Writer

struct ZeSerializer::XmlWriter {
    // The owner receives the error texts; the writer, with its object ids and level count, lives
    // for one save.
    XmlWriter(ZeSerializer& owner, ZeStream& stream, u32 kind) : mOwner(owner), mOut(stream), mKind(kind) {}

    void attribute(const char* name, const char* format, ...) ZE_PRINTF_FORMAT(3, 4) {
        // The largest double has 309 digits before the point; with a sign, the point and six
        // decimals that makes 317 characters. Longer text would be cut by vsnprintf.
        char text[400];  // "%f" of the largest double
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof(text), format, args);
        va_end(args);
        mOut.addAttribute(name, text);
    }

    /// The attributes and property elements of an object whose element is open.
    bool object(ZeObject* object, bool withProperties) {
        // The reader recognizes a null classref by this type name, before it looks at the id.
        if (!object) {
            mOut.addAttribute("type", "null");
            mOut.addAttribute("id", "0");
            return true;
        }
        // "type" and "id" are added in this order after any "name", which is where the reader
        // expects them.
        mOut.addAttribute("type", object->getClassInfo()->getName());
        s32 id = mObjects.find(object);
        const bool isNew = id < 0;
        if (isNew) {
            id = mObjects.add(object);
            if (id < 0) {
                mOwner.setError("more than %u objects", ZeObjectTable::kCapacity);
                return false;
            }
        }
        attribute("id", "%u", u32(id));
        // Stops after type and id when the properties are already written or the entry is a mere
        // reference. A reference does not set the flag, so a later owning entry still writes the
        // properties under the same id.
        if ((!isNew && mObjects.getFlag(u32(id))) || !withProperties)
            return true;
        // Set before the properties are walked: an object that refers back to itself, directly or
        // through others, then finds its flag set and the recursion ends.
        mObjects.setFlag(u32(id), 1);
        ZePropertyList list;
        object->registerProperties(list);
        for (ZeProperty* entry = list.first(); entry; entry = entry->getNewer()) {
            if (isWritten(*entry, mKind) && !property(*entry))
                return false;
        }
        return true;
    }

    // Counts levels below the root, up to kNestMax. The reader has kNestMax + 1 levels with the
    // root in the first, so both sides accept the same depth. An array of objects uses two levels
    // for each step, one for the array and one for the element.
    bool enter() {
        if (mLevel >= kNestMax) {
            mOwner.setError("the document nests deeper than %u levels", kNestMax);
            return false;
        }
        ++mLevel;
        return true;
    }

    // A single value is an element named by its type; an array is an "array" element holding one such
    // element for each value.
    bool property(ZeProperty& entry) {
        // For an array this is the type of one element, which is why the array's own element
        // carries it as an attribute.
        const char* type = ZeProperty::typeName(entry.getType());
        if (!entry.isArray()) {
            mOut.beginElement(type);
            mOut.addAttribute("name", entry.getName());
            entry.setIndex(0);
            const bool done = value(entry);
            mOut.endElement();
            return done;
        }
        if (!enter())
            return false;
        const u32 count = entry.getCount();
        mOut.beginElement("array");
        mOut.addAttribute("name", entry.getName());
        // Name, type and count stand in the order in which lookUp and arrayValue pick them up by
        // position.
        mOut.addAttribute("type", type);
        attribute("count", "%d", s32(count));
        for (u32 i = 0; i < count; ++i) {
            // The entry is a cursor: value() reads the element last selected here, so the index
            // has to be set before each call.
            entry.setIndex(i);
            mOut.beginElement(type);
            const bool done = value(entry);
            mOut.endElement();
            if (!done)
                return false;
        }
        mOut.endElement();
        --mLevel;
        return true;
    }

    // The attributes of one element's value: "value" for single numbers and texts, one attribute a field
    // for times and the types in `kLayout`, or a nested object; property entries and custom types write their
    // own. False when the nesting goes too deep or a nested object fails.
    bool value(const ZeProperty& entry) {
        const u16 type = entry.getType();
        switch (type) {
        case ZeProperty::TypeClass:
        case ZeProperty::TypeClassRef: {
            if (!enter())
                return false;
            // An entry flagged as a reference writes the object's type and id without its
            // properties.
            const bool done = object(entry.getObject(), !(entry.getFlags() & ZeProperty::FlagReference));
            --mLevel;
            return done;
        }
        case ZeProperty::TypeBool:
            mOut.addAttribute("value", entry.getInteger() ? "true" : "false");
            return true;
        case ZeProperty::TypeU8:
        case ZeProperty::TypeU16:
        case ZeProperty::TypeU32:
            attribute("value", "%u", u32(entry.getInteger()));
            return true;
        case ZeProperty::TypeS8:
        case ZeProperty::TypeS16:
        case ZeProperty::TypeS32:
            attribute("value", "%d", entry.getInteger());
            return true;
        case ZeProperty::TypeU64:
            attribute("value", "%llu", static_cast<unsigned long long>(entry.getU64()));
            return true;
        case ZeProperty::TypeS64:
            // The signed value travels through the 64-bit unsigned accessor; the cast restores the
            // sign, and the reader stores it by the reverse cast.
            attribute("value", "%lld", static_cast<long long>(entry.getU64()));
            return true;
        case ZeProperty::TypeF32:
            // "%f" gives six decimals, so 0.1 is written as 0.100000.
            attribute("value", "%f", f64(entry.getF32()));
            return true;
        case ZeProperty::TypeF64:
            attribute("value", "%f", entry.getF64());
            return true;
        case ZeProperty::TypeString:
            mOut.addAttribute("value", entry.getText());
            return true;
        case ZeProperty::TypeTime: {
            ZeTime time;
            entry.getValue(&time);
            const s32 fields[] = {time.year(), time.month(),  time.day(),
                                  time.hour(), time.minute(), time.second()};
            for (u32 i = 0; i < 6; ++i)
                attribute(kTimeField[i], "%d", fields[i]);
            return true;
        }
        case ZeProperty::TypeProperty:
        case ZeProperty::TypePropertyList:
            entryValue(entry);
            return true;
        default:
            break;
        }
        if (ZeProperty::isCustomType(type)) {
            customValue(entry);
            return true;
        }
        u32 count = 0;
        const Layout* found = findLayout(type, count);
        // Room for the largest value record; getValue fills it in the layout that the field
        // offsets describe.
        alignas(16) u8 record[ZeProperty::kValueMax] = {};
        entry.getValue(record);
        // A type without a layout adds no attributes, and its element is still a valid one.
        for (u32 i = 0; found && i < count; ++i) {
            const Field& field = found->mpField[i];
            const u8* at = record + field.mOffset;
            if (field.mFormat == FormatF32) {
                // Copied out by memcpy because the record is a byte array; reading through a cast
                // pointer would break the aliasing rules.
                f32 value;
                std::memcpy(&value, at, 4);
                attribute(field.mpName, "%f", f64(value));
            } else if (field.mFormat == FormatS32) {
                s32 value;
                std::memcpy(&value, at, 4);
                attribute(field.mpName, "%d", value);
            } else if (field.mFormat == FormatU16) {
                u16 value;
                std::memcpy(&value, at, 2);
                attribute(field.mpName, "%d", s32(value));
            } else {
                attribute(field.mpName, "%d", s32(*at));
            }
        }
        return true;
    }

    // A reference to another object's property: the owner's id plus the entry's type, name and
    // index. Without an owner it writes "null" and zeros, which the reader skips.
    void entryValue(const ZeProperty& entry) {
        ZeProperty target;
        const ZeObject* owner = entry.getEntry(target) ? target.getOwner() : nullptr;
        mOut.addAttribute("classname", owner ? owner->getClassInfo()->getName() : "null");
        // The table lookup adds nothing, so an owner not met so far gives a negative id. The
        // reader leaves the entry alone when this attribute starts with a minus.
        attribute("classid", "%d", owner ? s32(mObjects.find(owner)) : 0);
        attribute("ptype", "%d", s32(owner ? target.getType() : 0));
        mOut.addAttribute("pname", owner ? target.getName() : "");
        attribute("index", "%d", s32(owner ? target.getIndex() : 0));
    }

    // The handler's name comes first, so that the reader can pick the handler and pass it the
    // attributes that follow.
    void customValue(const ZeProperty& entry) {
        ZePropertyCustomType* handler = entry.getCustomType();
        mOut.addAttribute("ctype", handler ? handler->getName() : "");
        if (!handler)
            return;
        ZeXmlAttribute pairs[16] = {};
        const u32 count = handler->writeValue(entry, pairs, 16);
        // The handler's result is bounded by the array as well, in case it reports more pairs than
        // it was given room for.
        for (u32 i = 0; i < count && i < 16; ++i)
            mOut.addAttribute(pairs[i].mpName ? pairs[i].mpName : "",
                              pairs[i].mpValue ? pairs[i].mpValue : "");
    }

    ZeSerializer& mOwner;
    ZeXmlWriter mOut;
    ZeObjectTable mObjects;
    u32 mKind;
    u32 mLevel = 0;  // class, classref and array elements open below the root
};

bool ZeSerializer::saveXml(ZeStream& stream, const char* documentName, ZeObject* object, u32 kind) {
    // Cleared at the start, so an error text left by an earlier call does not outlive it.
    mError[0] = '\0';
    if (!stream.isWritable()) {
        setError("the stream is not writable");
        return false;
    }
    XmlWriter writer(*this, stream, kind);
    // The object table can fail to allocate in the constructor, so it is checked before anything
    // reaches the stream.
    if (!writer.mObjects.isValid()) {
        setError("out of memory");
        return false;
    }
    writer.mOut.beginDocument();
    // The root is always a "class" element with name, type and id. The reader takes its type and
    // id from positions 1 and 2, and pops the root level by this element name.
    writer.mOut.beginElement("class");
    writer.mOut.addAttribute("name", documentName ? documentName : "");
    const bool done = writer.object(object, true);
    writer.mOut.endElement();
    // Runs after a failed walk too, so the stream may then hold part of a document; the return
    // value tells the two cases apart.
    writer.mOut.writeBuffer();
    return done;
}

// ---------------------------------------------------------------------------------------------------
// Reader

class ZeSerializer::XmlReader : public ZeXmlHandler {
public:
    XmlReader(ZeSerializer& owner, ZeObject* root, u32 kind, u32 countMax)
        : mOwner(owner), mpRoot(root), mKind(kind), mCountMax(countMax) {}
    // Frees the reader's own lookup memory. Objects made by the load are not touched here, since
    // after a success they belong to the loaded graph; a failed load calls deleteMade first.
    ~XmlReader() override {
        while (EntryIndex* index = mpIndexList) {
            mpIndexList = index->mpNext;
            EntryIndex::destroy(index);
        }
        zeFree(mppEntry);
    }

    void startElement(const char* name, const ZeXmlAttribute* attributes, u32 count) override {
        if (mIsFailed)
            return;
        // A document has one root, so an element after its end fails the load rather than
        // replacing the result.
        if (mIsDone) {
            fail("content follows the root element");
            return;
        }
        const u16 type = ZeProperty::typeFromName(name);
        if (mLevel < 0)
            root(attributes, count);
        else
            element(type, attributes, count);
    }

    void endElement(const char* name) override {
        // Single-value elements push no level, so their end tags are ignored.
        if (mIsFailed || mLevel < 0 || !namesLevel(name))
            return;
        Level& level = mLevels[mLevel];
        // Level records are reused, and push does not reset the list, the index, the array
        // position or the reference mark. Leaving one of them set here would leak it into the next
        // element at this depth.
        level.mList.clear();
        // Drops this level's entries from the shared entry stack, back to where the level below
        // ends.
        mEntryNum = level.mEntryFirst;
        level.mpIndex = nullptr;
        level.mpArray = nullptr;
        level.mpObject = nullptr;
        level.mIndex = 0;
        level.mIsActive = level.mIsReference = false;
        if (--mLevel < 0)
            mIsDone = true;
    }

    // Keeps the parser's message apart from the reader's own failures, so that loadXml can add the
    // byte offset.
    void error(const char* message) override {
        mpParseError = message;
        mIsFailed = true;
    }

    ZeObject* getRoot() const { return mpRoot; }
    bool isFailed() const { return mIsFailed; }
    bool isDone() const { return mIsDone; }
    const char* getParseError() const { return mpParseError; }
    /// After a failed load: frees what it made.
    void deleteMade() { mPointers.deleteMade(); }
    ZeObjectTable& getObjects() { return mObjects; }

private:
    using ClassCache = ZeSerializerDetail::ClassCache;
    using EntryIndex = ZeSerializerDetail::EntryIndex;

    // One open class, classref or array element. An inactive level stands for skipped content: it
    // matches nothing, but keeps starts and ends balanced.
    struct Level {
        ZeProperty* mpArray = nullptr;  // the open array's entry, in the level below
        ZePropertyList mList;           // the level's object's properties
        ZeObject* mpObject = nullptr;
        u32 mIndex = 0;       // the next array element
        // An offset and not a pointer, because growEntries may move the array while this level is
        // open.
        u32 mEntryFirst = 0;  // the list's entries in mppEntry, oldest first
        u32 mEntryCount = 0;
        const EntryIndex* mpIndex = nullptr;  // null: entries are found by walking the list
        bool mIsActive = false;
        bool mIsReference = false;  // the object is open below: no properties may follow
    };

    void fail(const char* message) {
        // The first failure keeps its message; later ones are usually its consequences.
        if (!mIsFailed)
            mOwner.setError("%s", message);
        mIsFailed = true;
    }

    /// Opens a level for an object's properties or an array's elements; the load fails beyond the
    /// nesting limit.
    void push(ZeObject* object, bool isActive, ZeProperty* array = nullptr) {
        if (mLevel + 1 > s32(kNestMax)) {
            fail("the document nests too deep");
            return;
        }
        Level& level = mLevels[++mLevel];
        level.mpObject = object;
        level.mpArray = array;
        // An array level is active without an object of its own. A null object makes the level
        // inactive whatever `isActive` says, so callers may pass their object unchecked.
        level.mIsActive = array || (isActive && object);
        level.mEntryFirst = mEntryNum;
        level.mEntryCount = 0;
        if (level.mIsActive && !array) {
            // Looks for the same object in the levels still open. The mark alone is harmless, as
            // the writer gives such a repeat no children; element() fails the load when a property
            // follows.
            for (s32 below = 0; below < mLevel; ++below)
                level.mIsReference = level.mIsReference || mLevels[below].mpObject == object;
            object->registerProperties(level.mList);
            indexEntries(level);
        }
    }

    /// Puts the level's entries on the entry stack and finds the index of its object's class.
    void indexEntries(Level& level) {
        u32 count = 0;
        // The list is walked from newest to oldest, so the count is needed first to fill the stack
        // from the back and end up oldest first.
        for (const ZeProperty* entry = level.mList.getHead(); entry; entry = entry->getOlder())
            ++count;
        // Without memory the level keeps a null index and findEntry walks the list instead:
        // slower, with no failure of the load.
        if (mEntryNum + count > mEntryCapacity && !growEntries(mEntryNum + count))
            return;
        ZeProperty** entries = mppEntry + mEntryNum;
        u32 at = count;
        for (ZeProperty* entry = level.mList.getHead(); entry; entry = entry->getOlder())
            entries[--at] = entry;
        mEntryNum += count;
        level.mEntryCount = count;
        const ZeClassInfo* record = level.mpObject->getClassInfo();
        // A small cache by record address in front of the list of all indexes. Two classes may
        // share a place, so the class is compared, and the list is searched before a new index is
        // made.
        EntryIndex*& cached = mIndexCache[(uintptr_t(record) >> 4) % kIndexCacheNum];
        EntryIndex* index = cached && cached->getClass() == record ? cached : nullptr;
        for (EntryIndex* other = mpIndexList; !index && other; other = other->mpNext)
            index = other->getClass() == record ? other : nullptr;
        if (!index) {
            index = EntryIndex::make(record, entries, count);
            if (!index)
                return;
            index->mpNext = mpIndexList;
            mpIndexList = index;
        }
        cached = index;
        // One index exists for a class. An object that registers other names than the first one
        // did uses none, and its entries are found by the list walk.
        level.mpIndex = index->fits(entries, count) ? index : nullptr;
    }

    bool growEntries(u32 wanted) {
        // Starts at 256 and doubles: a first request for 300 entries gets 512.
        u32 capacity = mEntryCapacity ? mEntryCapacity : 256;
        while (capacity < wanted)
            capacity *= 2;
        auto* entries =
            static_cast<ZeProperty**>(zeAlloc(ZeHeapSlot::Temp, capacity * sizeof(ZeProperty*), 16));
        if (!entries)
            return false;
        if (mEntryNum)
            std::memcpy(static_cast<void*>(entries), mppEntry, mEntryNum * sizeof(ZeProperty*));
        // The old array is freed after the copy, and a failed allocation returns before this point
        // with the old array intact.
        zeFree(mppEntry);
        mppEntry = entries;
        mEntryCapacity = capacity;
        return true;
    }

    void root(const ZeXmlAttribute* attributes, u32 count) {
        u32 id = 0;
        // Positions are name, type, id; the name is not used.
        if (count < 3 || !parseId(attributes[2].mpValue, id)) {
            fail("the root element lacks its type or id");
            return;
        }
        ZeObject* object = nullptr;
        if (!mpRoot) {
            object = getOrCreate(mClasses.find(attributes[1].mpValue), id);
            mpRoot = object;
            if (!object) {
                fail("the root's class is not registered or cannot be made");
                return;
            }
            // The caller owns the root: no list of the document may own it as well.
            mPointers.claim(object);
        } else {
            const ZeClassInfo* record = mClasses.find(attributes[1].mpValue);
            // A caller's root has to be of the document's class or one derived from it. Otherwise
            // `object` stays null, the content is skipped as inactive, and the load can still
            // succeed with the root unchanged.
            if (record && ZeClassInfo::isKindOf(mpRoot, record)) {
                object = mpRoot;
                mObjects.set(id, object);  // so that references back to the root find it
            }
        }
        mLevel = -1;
        push(object, object != nullptr);
    }

    void element(u16 type, const ZeXmlAttribute* attributes, u32 count) {
        Level& level = mLevels[mLevel];
        // Tested before any lookup, so that nothing is set on an object whose own properties are
        // still being read further down the stack.
        if (level.mIsActive && level.mIsReference) {
            fail("an object's properties appear inside the object itself (a cycle)");
            return;
        }
        ZeProperty* entry = nullptr;
        if (level.mIsActive && level.mpArray) {
            // Array elements carry no "name": their value attributes start one place earlier.
            entry = level.mpArray;
            // Advances even when the element is then rejected, so an element of the wrong type
            // leaves its place unchanged and the next one still lands in its own.
            const u32 index = level.mIndex++;
            if (!sameType(entry->getType(), type) || index >= entry->getCount())
                entry = nullptr;
            else
                entry->setIndex(index);
        } else if (level.mIsActive && count >= 1) {
            entry = lookUp(type, attributes, count);
            // Steps past "name", after which named elements and array elements present their
            // values at the same positions.
            attributes += 1;
            count -= 1;
            if (entry)
                entry->setIndex(0);
        }
        if (!entry) {
            if (opensLevel(type)) {
                // References into skipped content are then ignored by the reader's entryValue
                // instead of failing the load.
                mIsLenient = true;  // ids defined inside a skipped element are never seen
                push(nullptr, false);
            }
            return;
        }
        value(*entry, type, attributes, count);
    }

    /// The level's entry for a named element: by name and type, the kind test passed.
    ZeProperty* lookUp(u16 type, const ZeXmlAttribute* attributes, u32 count) {
        const Level& level = mLevels[mLevel];
        const char* name = attributes[0].mpValue;
        ZeProperty* entry = nullptr;
        if (type == ZeProperty::TypeArray) {
            if (count < 2)
                return nullptr;
            const u16 elementType = ZeProperty::typeFromName(attributes[1].mpValue);
            entry = findEntry(level, name, elementType);
            // An "array" element must meet an array entry; a single entry of the same name and
            // element type is treated as absent.
            if (entry && !entry->isArray())
                entry = nullptr;
        } else {
            entry = findEntry(level, name, type);
        }
        return entry && isKindSelected(*entry, mKind) ? entry : nullptr;
    }

    /// "custom" elements find entries of any custom code.
    ZeProperty* findEntry(const Level& level, const char* name, u16 type) const {
        const EntryIndex* index = level.mpIndex;
        // Computed at each lookup from the current array, which may have moved since the level was
        // opened.
        ZeProperty* const* entries = mppEntry + level.mEntryFirst;
        ZeProperty* entry =
            index ? index->find(entries, name, type, false) : level.mList.findTyped(name, type);
        if (entry || type != ZeProperty::TypeCustom)
            return entry;
        // The second search ignores the type, so the entry found must still prove to be of a
        // custom type.
        entry = index ? index->find(entries, name, type, true) : level.mList.find(name);
        return entry && ZeProperty::isCustomType(entry->getType()) ? entry : nullptr;
    }

    // The element type "custom" stands for all custom codes; other types must match exactly.
    static bool sameType(u16 entryType, u16 elementType) {
        return entryType == elementType ||
               (elementType == ZeProperty::TypeCustom && ZeProperty::isCustomType(entryType));
    }

    /// The object stored under the id, or a new one of the class stored there; none for an abstract class.
    /// A new one for a pointer the load filled before is refused (the load fails, and the first object
    /// stays).
    ZeObject* getOrCreate(const ZeClassInfo* record, u32 id, const ZeProperty* pointer = nullptr) {
        // A known id wins before the class and the filled pointer are looked at, so several
        // pointers can share one object. The caller checks whether its class suits.
        if (ZeObject* present = mObjects.get(id))
            return present;
        if (!record || record->isAbstract())
            return nullptr;
        if (pointer && mPointers.isFilled(*pointer)) {
            fail("a pointer gets a second object");
            return nullptr;
        }
        ZeObject* object = mPointers.create(*record);
        if (!object && mPointers.isOutOfMemory())
            fail("out of memory");
        // Stored before the object's properties are read, so that elements inside it can refer to
        // the id.
        mObjects.set(id, object);
        return object;
    }

    /// Stores a pointer value; false when the load fails on it.
    bool store(ZeProperty& entry, ZeObject* object) {
        // getOrCreate may have failed the load just before; nothing is stored then, and the first
        // error text stays.
        if (mIsFailed)
            return false;
        if (!mPointers.store(entry, object))
            fail(mPointers.getRefusal());
        return !mIsFailed;
    }

    // Missing attributes fail the whole load; surplus ones are accepted.
    bool need(u32 count, u32 wanted) {
        if (count >= wanted)
            return true;
        fail("an element lacks value attributes");
        return false;
    }

    void value(ZeProperty& entry, u16 type, const ZeXmlAttribute* values, u32 count) {
        switch (type) {
        case ZeProperty::TypeClass:
            classValue(entry, values, count);
            return;
        case ZeProperty::TypeClassRef:
            classRefValue(entry, values, count);
            return;
        case ZeProperty::TypeArray:
            arrayValue(entry, values, count);
            return;
        case ZeProperty::TypeProperty:
        case ZeProperty::TypePropertyList:
            entryValue(entry, values, count);
            return;
        default:
            break;
        }
        if (ZeProperty::isCustomType(type)) {
            customValue(entry, values, count);
            return;
        }
        u32 fieldNum = 0;
        const Layout* found = findLayout(type, fieldNum);
        if (found) {
            if (!need(count, fieldNum))
                return;
            alignas(16) u8 record[ZeProperty::kValueMax] = {};
            // The record starts from the entry's present value, so bytes without an attribute
            // survive: a vector3 sets bytes 0 to 11 and keeps 12 to 15.
            entry.getValue(record);
            for (u32 i = 0; i < fieldNum; ++i) {
                const Field& field = found->mpField[i];
                u8* at = record + field.mOffset;
                const char* text = values[i].mpValue;
                if (field.mFormat == FormatF32) {
                    const f32 value = f32(toF64(text));
                    std::memcpy(at, &value, 4);
                } else if (field.mFormat == FormatS32) {
                    const s32 value = toInt(text);
                    std::memcpy(at, &value, 4);
                } else if (field.mFormat == FormatU16) {
                    // Cut to the low bits: "65537" becomes 1 here, and a colour byte of "300"
                    // becomes 44.
                    const u16 value = u16(toInt(text));
                    std::memcpy(at, &value, 2);
                } else {
                    *at = u8(toInt(text));
                }
            }
            entry.setValue(record);
            return;
        }
        if (type == ZeProperty::TypeTime) {
            if (!need(count, 6))
                return;
            ZeTime time =
                makeTime(toInt(values[0].mpValue), toInt(values[1].mpValue), toInt(values[2].mpValue),
                         toInt(values[3].mpValue), toInt(values[4].mpValue), toInt(values[5].mpValue));
            entry.setValue(&time);
            return;
        }
        // Relies on the numbering of the types: those with a single "value" lie from TypeBool to
        // TypeString. The range is tested first, so an element of another type is ignored instead
        // of failing for lack of attributes.
        if (type < ZeProperty::TypeBool || type > ZeProperty::TypeString || !need(count, 1))
            return;  // no value form
        const char* text = values[0].mpValue;
        switch (type) {
        case ZeProperty::TypeBool:
            // A bool that is an array's auto-delete switch goes through the pointer store, which
            // may refuse the change; plain bools are set directly. In both cases "true" is the one
            // text that counts as true.
            if (ZeArray* list = ZePointerStore::autoDeleteOf(entry)) {
                if (!mPointers.setAutoDelete(*list, std::strcmp(text, "true") == 0))
                    fail(mPointers.getRefusal());
            } else {
                entry.setInteger(std::strcmp(text, "true") == 0);
            }
            break;
        case ZeProperty::TypeU32: {
            // Every character counts as a digit, as the files were always read.
            u32 value = 0;
            // A sign is folded in too: "-1" gives (45 - 48) * 10 + 1 = -29, which is 4294967267 as
            // a u32. A library parser would load such files differently.
            for (const char* c = text; *c; ++c)
                value = value * 10 + u32(*c - '0');
            entry.setU32(value);
            break;
        }
        case ZeProperty::TypeU64:
            entry.setU64(std::strtoull(text, nullptr, 10));
            break;
        case ZeProperty::TypeS64:
            entry.setU64(u64(std::strtoll(text, nullptr, 10)));
            break;
        case ZeProperty::TypeF32:
            entry.setF32(f32(toF64(text)));
            break;
        case ZeProperty::TypeF64:
            entry.setF64(toF64(text));
            break;
        case ZeProperty::TypeString:
            entry.setText(ZeText(text));
            break;
        default:  // u8, u16, s8, s16, s32: decimal, truncated to the width
            entry.setInteger(toInt(text));
            break;
        }
    }

    // Reads into an object the entry already has; nothing is created, and the type attribute is
    // not consulted. The id is recorded before the level opens, so the object's own content can
    // refer to it.
    void classValue(ZeProperty& entry, const ZeXmlAttribute* values, u32 count) {
        u32 id = 0;
        if (!need(count, 2))
            return;
        if (!parseId(values[1].mpValue, id)) {
            fail("an object id is not a number below 65536");
            return;
        }
        ZeObject* object = entry.getObject();
        if (object)
            mObjects.set(id, object);
        push(object, true);
    }

    void classRefValue(ZeProperty& entry, const ZeXmlAttribute* values, u32 count) {
        u32 id = 0;
        if (!need(count, 2))
            return;
        // Tested before the id is parsed. The inactive level is pushed for the end tag that will
        // pop it.
        if (std::strcmp(values[0].mpValue, "null") == 0) {
            if (store(entry, nullptr))
                push(nullptr, false);
            return;
        }
        if (!parseId(values[1].mpValue, id)) {
            fail("an object id is not a number below 65536");
            return;
        }
        // A class the pointer cannot hold reads as a class the registry lacks.
        const ZeClassInfo* record = mClasses.find(values[0].mpValue);
        if (!ZePointerStore::canHold(entry, record))
            record = nullptr;
        // The object the pointer holds is reused for an id not given yet, unless this load put it there; a
        // given id keeps its object.
        ZeObject* present = mPointers.isFilled(entry) ? nullptr : entry.getObject();
        if (present && record && !mObjects.get(id) && ZeClassInfo::isKindOf(present, record))
            mObjects.set(id, present);
        ZeObject* object = getOrCreate(record, id, &entry);
        // The id may belong to an object of another class than the one named here; the pointer
        // then gets null and the content is skipped.
        if (!ZeClassInfo::isKindOf(object, record))
            object = nullptr;
        if (!object)
            mIsLenient = true;  // the object of this id is skipped
        if (store(entry, object))
            push(object, true);
    }

    void arrayValue(ZeProperty& entry, const ZeXmlAttribute* values, u32 count) {
        if (!need(count, 2))
            return;
        u32 elements = 0;
        for (const char* c = values[1].mpValue; *c; ++c) {
            // The limit is tested before each further digit. With a limit of 100, "2500" is
            // refused at its last digit, where the value so far is 250.
            if (*c < '0' || *c > '9' || elements > mCountMax) {
                fail("an array count is larger than the document");
                return;
            }
            elements = elements * 10 + u32(*c - '0');
        }
        // The loop tests the value before adding a digit, so the last result needs this check:
        // "250" leaves the loop as 250.
        if (elements > mCountMax) {
            fail("an array count is larger than the document");
            return;
        }
        // Asked before the count changes, so a refusal leaves the array as it was.
        if (!mPointers.noteCount(entry)) {
            fail(mPointers.getRefusal());
            return;
        }
        entry.setCount(elements);
        // The entry lives in the list of the level below, which stays open until this array has
        // ended, so the pointer remains good for the elements.
        push(nullptr, true, &entry);
    }

    void entryValue(ZeProperty& entry, const ZeXmlAttribute* values, u32 count) {
        // Four values are required, the index being optional. A null owner or a negative id leaves
        // the entry as it is.
        if (!need(count, 4) || std::strcmp(values[0].mpValue, "null") == 0 || values[1].mpValue[0] == '-')
            return;
        u32 id = 0;
        if (!parseId(values[1].mpValue, id)) {
            fail("an object id is not a number below 65536");
            return;
        }
        // Ids are looked up at once and not patched later, so the owner must come earlier in the
        // document. An unknown id fails the load unless something was skipped.
        ZeObject* object = mObjects.get(id);
        if (!object) {
            if (!mIsLenient)
                fail("a property reference names an object that was never defined");
            return;
        }
        ZePropertyList list;
        object->registerProperties(list);
        ZeProperty* found = list.findTyped(values[3].mpValue, u16(toInt(values[2].mpValue)));
        // A property that the object does not register is ignored; the entry keeps its value.
        if (!found)
            return;
        if (count >= 5)
            found->setIndex(u32(toInt(values[4].mpValue)));
        entry.setEntry(*found);
    }

    void customValue(ZeProperty& entry, const ZeXmlAttribute* values, u32 count) {
        if (!need(count, 1))
            return;
        ZePropertyCustomType* handler = ZeProperty::findCustomType(values[0].mpValue);
        // The handler named in the document must be the one the entry uses, or the value is
        // ignored. It receives the attributes behind "ctype".
        if (handler && handler == entry.getCustomType())
            handler->readValue(entry, values + 1, count - 1);
    }

    ZeSerializer& mOwner;
    ZeObjectTable mObjects;
    ZePointerStore mPointers;
    // The extra level is the root's.
    Level mLevels[kNestMax + 1];
    ClassCache mClasses;
    static constexpr u32 kIndexCacheNum = 64;
    // Borrowed pointers into the list below, which owns the indexes.
    EntryIndex* mIndexCache[kIndexCacheNum] = {};  // by class record
    EntryIndex* mpIndexList = nullptr;             // owned
    ZeProperty** mppEntry = nullptr;               // the open levels' entries, from the temporary heap
    u32 mEntryNum = 0;
    u32 mEntryCapacity = 0;
    ZeObject* mpRoot;
    s32 mLevel = -1;  // -1 before the root element
    u32 mKind;
    u32 mCountMax;  // array counts the document could hold
    bool mIsFailed = false;
    bool mIsDone = false;     // the root element has ended
    bool mIsLenient = false;  // an object was skipped, so references may name ids it defined
    const char* mpParseError = nullptr;
};

ZeObject* ZeSerializer::loadXml(ZeStream& stream, const char*, ZeObject* root, u32 kind) {
    mError[0] = '\0';
    if (!stream.isReadable()) {
        setError("the stream is not readable");
        return nullptr;
    }
    // Each array element takes at least four bytes ("<a/>"), which bounds what a count may ask for.
    const u32 size = stream.getSize();
    // A stream of 400 bytes allows counts up to 100. A reported size of 0 gives the loose limit of
    // 1073741823.
    XmlReader reader(*this, root, kind, size ? size / 4 : 0xFFFFFFFFu / 4);
    if (!reader.getObjects().isValid()) {
        setError("out of memory");
        return nullptr;
    }
    ZeXmlParser parser(stream);
    const bool parsed = parser.parse(reader);
    // The parser's message comes first, then a plain read failure, then a missing end of the root.
    // When the reader itself failed and the parser finished, none of these applies and the text
    // from fail() stays.
    if (reader.getParseError())
        setError("%s at byte %u", reader.getParseError(), parser.getErrorOffset());
    else if (!parsed)
        setError("the document cannot be read at byte %u", parser.getErrorOffset());
    else if (!reader.isFailed() && !reader.isDone())
        setError("the document has no complete root element");
    // All three conditions are needed for success. On failure null is returned even if the caller
    // passed a root, and the objects made must be deleted while the reader still knows them.
    if (!parsed || reader.isFailed() || !reader.isDone()) {
        reader.deleteMade();
        return nullptr;
    }
    return reader.getRoot();
}
