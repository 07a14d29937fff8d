#include "ZeSerializer.h"

#include "ZeError.h"
#include "ZeMemory.h"
#include "ZeObject.h"
#include "ZeObjectTable.h"
#include "ZeOffset.h"
#include "ZePointerStore.h"
#include "ZeProperty.h"
#include "ZeStream.h"
#include "ZeStreamReader.h"
#include "ZeStreamWriter.h"
#include "ZeText.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr u8 kMagic[4] = {'C', 'V', 'S', 0};
constexpr u32 kHeaderSize = 16;
constexpr u32 kClassMax = 4096;
constexpr u32 kPoolMax = 1u << 20;
constexpr u32 kSectionMax = 16u << 20;  // bound on the one block a load allocates for the class section
constexpr u32 kNoClass = 0x7FFF;
constexpr u32 kNullWord = kNoClass << 1;
constexpr u32 kNoId = 0xFFFF;  // a property reference whose owner had no id yet
constexpr u32 kPropertyNumMax = 0x7FFF;
constexpr u32 kBodyFlag = 1;
constexpr u32 kTextMax = 511;    // characters kept of a string value
constexpr u32 kCustomTexts = 4;  // custom values kept per element
constexpr u32 kCustomTextMax = 127;
constexpr u32 kPairMax = 16;

/// A property record of a class record as the file holds it.
struct FileProperty {
    u32 mName;  // offset of the name in the class section
    u8 mType;
    u8 mFlags;  // the low byte of the entry's flags
    u16 mSize;  // bits 0-14: bytes of one value
    u8 mZero[16];
};
static_assert(sizeof(FileProperty) == 24);

constexpr u32 kClassHeader = 8;  // class id and property count

bool isObjectType(u32 type) { return type == ZeProperty::TypeClass || type == ZeProperty::TypeClassRef; }

bool isEntryType(u32 type) {
    return type == ZeProperty::TypeProperty || type == ZeProperty::TypePropertyList;
}

/// The fewest bytes one element of the type takes in a file; bounds element counts before anything
/// is allocated for them.
u32 minElementSize(u32 type, u32 size) {
    if (isObjectType(type))
        return 4;
    if (isEntryType(type))
        return 6;
    if (type == ZeProperty::TypeString || ZeProperty::isCustomType(type))
        return 1;
    return size ? size : 1;
}

}  // namespace

bool ZeSerializer::isKindSelected(const ZeProperty& entry, u32 kind) {
    const u16 flags = entry.getFlags();
    switch (kind) {
    case KindDefault:
        return !((flags & (ZeProperty::FlagKind1 | ZeProperty::FlagKind2)) &&
                 !(flags & ZeProperty::FlagKind0));
    case KindConfig:
        return (flags & ZeProperty::FlagKind1) != 0;
    case KindSecond:
        return (flags & ZeProperty::FlagKind2) != 0;
    default:
        return true;
    }
}

bool ZeSerializer::isWritten(const ZeProperty& entry, u32 kind) {
    if ((entry.getFlags() & ZeProperty::FlagNoWrite) || !isKindSelected(entry, kind))
        return false;
    // Types without a value form (functions, groups, pages, constant texts, the matrix records) are
    // left out rather than written in a form no reader takes.
    const u16 type = entry.getType();
    if (type == ZeProperty::TypeUndefined || (type >= ZeProperty::TypeEvent && type <= ZeProperty::TypeArray))
        return false;
    if (type == ZeProperty::TypeGroupEnd || type == ZeProperty::TypeCString)
        return false;
    if (type >= ZeProperty::TypeFloat3x3 && type <= ZeProperty::TypeFloat4x4)
        return false;
    return type < ZeProperty::TypeCustom + ZeProperty::kCustomSlotNum;
}

void ZeSerializer::setError(const char* format, ...) {
    if (mError[0])
        return;  // the first failure is the one that counts
    va_list args;
    va_start(args, format);
    std::vsnprintf(mError, sizeof(mError), format, args);
    va_end(args);
    debugPrintf("ZeSerializer: %s\n", mError);
}

// ---------------------------------------------------------------------------------------------------
// Binary writer

struct ZeSerializer::BinaryWriter {
    struct Property {
        const char* mpName;
        u32 mName;  // offset in the name pool
        u16 mType;
        u8 mFlags;
    };
    struct Class {
        const ZeClassInfo* mpClass;
        u32 mCount;
        Property* mpProperty;  // from the temporary allocator
    };

    BinaryWriter(ZeSerializer& owner, u32 kind) : mOwner(owner), mKind(kind) {
        mpClass = static_cast<Class*>(zeAlloc(ZeHeapSlot::Temp, kClassMax * sizeof(Class), 16));
        mpPool = static_cast<char*>(zeAlloc(ZeHeapSlot::Temp, kPoolMax, 16));
    }
    ~BinaryWriter() {
        for (u32 i = 0; mpClass && i < mClassNum; ++i)
            zeFree(mpClass[i].mpProperty);
        zeFree(mpClass);
        zeFree(mpPool);
    }

    bool isValid() const { return mpClass && mpPool && mpObjects->isValid(); }

    /// The record index of a class id; -1 when absent.
    s32 findClass(u32 id) const {
        for (u32 i = 0; i < mClassNum; ++i) {
            if (mpClass[i].mpClass->getId() == id)
                return s32(i);
        }
        return -1;
    }

    /// The pool offset of the name, added once.
    bool poolName(const char* name, u32& offset) {
        for (u32 at = 0; at < mPoolSize; at += u32(std::strlen(mpPool + at)) + 1) {
            if (std::strcmp(mpPool + at, name) == 0) {
                offset = at;
                return true;
            }
        }
        const u32 length = u32(std::strlen(name)) + 1;
        if (mPoolSize + length > kPoolMax - 3) {
            mOwner.setError("property names exceed the 1 MB name pool");
            return false;
        }
        std::memcpy(mpPool + mPoolSize, name, length);
        offset = mPoolSize;
        mPoolSize += length;
        return true;
    }

    /// The record index for `record`, built from the properties `object` publishes.
    s32 classIndex(const ZeClassInfo* record, ZeObject* object) {
        const s32 found = findClass(record->getId());
        if (found >= 0 || mpOut)
            return found;
        if (mClassNum >= kClassMax) {
            mOwner.setError("more than %u classes", kClassMax);
            return -1;
        }
        ZePropertyList list;
        object->registerProperties(list);
        u32 count = 0;
        for (const ZeProperty* entry = list.first(); entry; entry = entry->getNewer())
            count += isWritten(*entry, mKind) ? 1 : 0;
        if (count > kPropertyNumMax) {
            mOwner.setError("class %s has more than %u properties", record->getName(), kPropertyNumMax);
            return -1;
        }
        Class& added = mpClass[mClassNum];
        added = Class{record, count, nullptr};
        added.mpProperty =
            static_cast<Property*>(zeAlloc(ZeHeapSlot::Temp, (count + 1) * sizeof(Property), 16));
        if (!added.mpProperty) {
            mOwner.setError("out of memory");
            return -1;
        }
        ++mClassNum;
        u32 i = 0;
        for (const ZeProperty* entry = list.first(); entry; entry = entry->getNewer()) {
            if (!isWritten(*entry, mKind))
                continue;
            Property& property = added.mpProperty[i++];
            property = Property{entry->getName(), 0, entry->getType(), u8(entry->getFlags())};
            if (!poolName(entry->getName(), property.mName))
                return -1;
        }
        return s32(mClassNum - 1);
    }

    /// Walks the object as the file holds it. Without an output it only collects the class records.
    bool object(ZeObject* object, bool body, const ZeClassInfo* forced) {
        if (!object) {
            if (mpOut)
                mpOut->writeU32(kNullWord);
            return true;
        }
        const s32 index = classIndex(forced ? forced : object->getClassInfo(), object);
        if (index < 0)
            return false;
        s32 id = mpObjects->find(object);
        if (id < 0) {
            id = mpObjects->add(object);
            if (id < 0) {
                mOwner.setError("more than %u objects", ZeObjectTable::kCapacity);
                return false;
            }
        } else if (mpObjects->getFlag(u32(id))) {
            body = false;
        }
        if (mpOut)
            mpOut->writeU32(u32(id) << 16 | u32(index) << 1 | (body ? kBodyFlag : 0));
        if (!body)
            return true;
        if (mDepth >= kNestMax) {
            mOwner.setError("objects nest deeper than %u levels", kNestMax);
            return false;
        }
        ++mDepth;
        if (mpOut) {
            mpOut->pushScope();
            mpOut->writeObjectRef(object);
        }
        mpObjects->setFlag(u32(id), 1);
        const bool done = properties(object, mpClass[index]);
        if (mpOut) {
            mpOut->resolveObjectRef(object);
            mpOut->popScope();
        }
        --mDepth;
        return done;
    }

    bool properties(ZeObject* object, const Class& record) {
        ZePropertyList list;
        object->registerProperties(list);
        u32 i = 0;
        for (ZeProperty* entry = list.first(); entry; entry = entry->getNewer()) {
            if (!isWritten(*entry, mKind))
                continue;
            // One class record serves every object of the class, so each must publish the same list.
            if (i >= record.mCount || entry->getType() != record.mpProperty[i].mType ||
                std::strcmp(entry->getName(), record.mpProperty[i].mpName) != 0) {
                mOwner.setError("objects of class %s publish different properties",
                                record.mpClass->getName());
                return false;
            }
            ++i;
            if (!values(*entry))
                return false;
        }
        if (i != record.mCount) {
            mOwner.setError("objects of class %s publish different properties", record.mpClass->getName());
            return false;
        }
        return true;
    }

    // The count and then each value. While the classes are collected (no output yet) only the objects
    // are walked, to gather their classes.
    bool values(ZeProperty& entry) {
        const u16 type = entry.getType();
        const u32 count = entry.isArray() ? entry.getCount() : 1;
        if (mpOut)
            mpOut->writeU32(count);
        else if (!isObjectType(type))
            return true;
        for (u32 i = 0; i < count; ++i) {
            entry.setIndex(i);
            if (isObjectType(type)) {
                const bool body = !(entry.getFlags() & ZeProperty::FlagReference);
                if (!object(entry.getObject(), body, nullptr))
                    return false;
            } else if (type == ZeProperty::TypeString) {
                mpOut->writeString(entry.getText());
            } else if (isEntryType(type)) {
                entryValue(entry);
            } else if (ZeProperty::isCustomType(type)) {
                customValue(entry);
            } else {
                alignas(16) u8 value[ZeProperty::kValueMax] = {};
                entry.getValue(value);
                mpOut->write(value, entry.getValueSize());
            }
        }
        return true;
    }

    void entryValue(const ZeProperty& entry) {
        ZeProperty target;
        const bool found = entry.getEntry(target);
        const ZeObject* owner = found ? target.getOwner() : nullptr;
        u32 word = kNullWord;
        if (owner) {
            const s32 id = mpObjects->find(owner);
            const s32 index = findClass(owner->getClassInfo()->getId());
            word = u32(id < 0 ? kNoId : u32(id)) << 16 | u32(index < 0 ? kNoClass : u32(index)) << 1;
        }
        mpOut->writeU32(word);
        mpOut->writeU8(u8(found ? target.getType() : 0));
        mpOut->writeString(found ? target.getName() : "");
    }

    void customValue(const ZeProperty& entry) {
        ZeXmlAttribute pairs[kPairMax] = {};
        ZePropertyCustomType* handler = entry.getCustomType();
        u32 count = handler ? handler->writeValue(entry, pairs, kPairMax) : 0;
        count = count < kPairMax ? count : kPairMax;
        mpOut->writeU8(u8(count));
        for (u32 i = 0; i < count; ++i)
            mpOut->writeString(pairs[i].mpValue ? pairs[i].mpValue : "");
    }

    // The file header, then the class section: a table of offsets to the class records, the records with
    // their property lists, and the name pool padded to four bytes. Name offsets count from the section.
    void header(u16 version) {
        u32 size = 4 * mClassNum;
        for (u32 i = 0; i < mClassNum; ++i)
            size += kClassHeader + u32(sizeof(FileProperty)) * mpClass[i].mCount;
        const u32 poolAt = size;
        const u32 padded = (mPoolSize + 3) & ~3u;
        mpOut->write(kMagic, sizeof(kMagic));
        mpOut->writeU16(kBinaryFormat);
        mpOut->writeU16(version);
        mpOut->writeU32(mClassNum);
        mpOut->writeU32(size + padded);
        mpOut->pushScope();
        for (u32 i = 0; i < mClassNum; ++i)
            mpOut->writeObjectRef(&mpClass[i]);
        for (u32 i = 0; i < mClassNum; ++i) {
            const Class& record = mpClass[i];
            mpOut->resolveObjectRef(&record);
            mpOut->writeU32(record.mpClass->getId());
            mpOut->writeU32(record.mCount);
            for (u32 p = 0; p < record.mCount; ++p) {
                const Property& property = record.mpProperty[p];
                FileProperty out = {};
                out.mName = poolAt + property.mName;
                out.mType = u8(property.mType);
                out.mFlags = property.mFlags;
                out.mSize = u16(ZeProperty::valueSize(property.mType) & 0x7FFF);
                mpOut->write(&out, sizeof(out));
            }
        }
        mpOut->write(mpPool, mPoolSize);
        for (u32 pad = mPoolSize; pad < padded; ++pad)
            mpOut->writeU8(0);
        mpOut->popScope();
    }

    ZeSerializer& mOwner;
    u32 mKind;
    ZeObjectTable mCollected;
    ZeObjectTable mWritten;
    ZeObjectTable* mpObjects = &mCollected;
    Class* mpClass = nullptr;  // kClassMax records
    u32 mClassNum = 0;
    char* mpPool = nullptr;  // kPoolMax bytes of zero-terminated names
    u32 mPoolSize = 0;
    ZeStreamWriter* mpOut = nullptr;  // null while the classes are collected
    u32 mDepth = 0;
};

bool ZeSerializer::saveBinary(ZeStream& stream, u16 version, ZeObject* object, u32 kind,
                              const ZeClassInfo* classRecord) {
    mError[0] = '\0';
    if (!stream.isWritable()) {
        setError("the stream is not writable");
        return false;
    }
    if (!object) {
        setError("no object to write");
        return false;
    }
    BinaryWriter writer(*this, kind);
    if (!writer.isValid() || !writer.mWritten.isValid()) {
        setError("out of memory");
        return false;
    }
    // A first walk gives the class records, so the header can be written before the objects, and
    // finds every limit the graph passes before any byte is written.
    if (!writer.object(object, true, classRecord))
        return false;
    ZeStreamWriter out(stream, 4096, 4096);
    writer.mpOut = &out;
    writer.mpObjects = &writer.mWritten;
    writer.header(version);
    return writer.object(object, true, classRecord);
}

// ---------------------------------------------------------------------------------------------------
// Binary reader

struct ZeSerializer::BinaryReader {
    struct Class {
        const ZeClassInfo* mpClass;  // null when the registry has no class with the id
        u32 mId;
        u32 mCount;
        u32 mFirst;             // section offset of the first property record
        s32* mpSlot = nullptr;  // list position per property record, -1 when skipped; null until bound
    };
    /// How an object value is taken: the root, in place into an embedded object, into a pointer, or
    /// read and dropped.
    enum Mode { ModeRoot, ModeEmbedded, ModePointer, ModeSkip };

    BinaryReader(ZeSerializer& owner, ZeStream& stream) : mOwner(owner), mIn(stream, 4096) {
        mPosition = stream.tell();
        const u32 size = stream.getSize();
        mEnd = size ? size : 0xFFFFFFFFu;
        mEnd = mEnd < mPosition ? mPosition : mEnd;
        mFileEnd = mEnd;
    }
    ~BinaryReader() {
        for (u32 i = 0; mpClass && i < mClassNum; ++i)
            zeFree(mpClass[i].mpSlot);
        zeFree(mpClass);
        zeFree(mpSection);
    }

    bool fail(const char* what) {
        mOwner.setError("%s at byte %u", what, mPosition);
        mFailed = true;
        return false;
    }

    bool bytes(void* out, u32 n) {
        if (mFailed)
            return false;
        if (n > mEnd - mPosition)
            return fail(mEnd == mFileEnd ? "the file ends early" : "a value runs past its object body");
        if (mIn.read(out, n) != n)
            return fail("the file ends early");
        mPosition += n;
        return true;
    }
    bool word(u32& value) { return bytes(&value, sizeof(value)); }

    bool skip(u64 n) {
        if (mFailed)
            return false;
        if (n > mEnd - mPosition)
            return fail("a count runs past the data");
        u8 scratch[512];
        while (n > 0) {
            const u32 piece = n < sizeof(scratch) ? u32(n) : u32(sizeof(scratch));
            if (!bytes(scratch, piece))
                return false;
            n -= piece;
        }
        return true;
    }

    /// A zero-terminated text; keeps at most `limit` characters in `out` (limit + 1 bytes).
    bool text(char* out, u32 limit) {
        u32 kept = 0;
        for (;;) {
            char c = 0;
            if (!bytes(&c, 1))
                return false;
            if (c == 0)
                break;
            if (kept < limit)
                out[kept++] = c;
        }
        out[kept] = '\0';
        return true;
    }

    // Checks the file header against the version the caller expects and reads the whole class section
    // into a temporary block before reading each class record from it.
    bool header(u16 version) {
        u8 head[kHeaderSize];
        if (!bytes(head, kHeaderSize))
            return false;
        u16 format = 0;
        u16 stored = 0;
        u32 section = 0;
        std::memcpy(&format, head + 4, 2);
        std::memcpy(&stored, head + 6, 2);
        std::memcpy(&mClassNum, head + 8, 4);
        std::memcpy(&section, head + 12, 4);
        if (std::memcmp(head, kMagic, sizeof(kMagic)) != 0)
            return fail("not a binary object file (wrong magic)");
        if (format != kBinaryFormat)
            return fail("unknown format version");
        if (stored != version) {
            mOwner.setError("the file has version %u, not %u", stored, version);
            mFailed = true;
            return false;
        }
        if (mClassNum > kClassMax || section < 4 * mClassNum)
            return fail("bad class-record count");
        if (section > kSectionMax || section > mEnd - mPosition)
            return fail("the class section is larger than the file");
        mpSection = static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, section ? section : 1, 16));
        mpClass = static_cast<Class*>(zeAlloc(ZeHeapSlot::Temp, (mClassNum + 1) * sizeof(Class), 16));
        if (!mpSection || !mpClass)
            return fail("out of memory");
        std::memset(static_cast<void*>(mpClass), 0, (mClassNum + 1) * sizeof(Class));
        const u32 at = mPosition;
        if (!bytes(mpSection, section))
            return false;
        mSection = ZeByteSpan(mpSection, section);
        for (u32 i = 0; i < mClassNum; ++i) {
            if (!classRecord(i, at))
                return false;
        }
        return true;
    }

    // Reads class record `i` through its offset and checks that its properties and their names lie
    // within the section; a class the program no longer knows is kept with a null class.
    bool classRecord(u32 i, u32 sectionAt) {
        mPosition = sectionAt + 4 * i;
        u32 offset = 0;
        u32 id = 0;
        u32 count = 0;
        mSection.read(4 * i, offset);
        const u32* record = Off32<u32>(offset).get(mSection, 2);
        if (!record)
            return fail("a class record lies outside the class section");
        mSection.read(offset, id);
        mSection.read(offset + 4, count);
        mPosition = sectionAt + offset;
        if (count > kPropertyNumMax ||
            !mSection.contains(offset + kClassHeader, u64(count) * sizeof(FileProperty)))
            return fail("a class record's properties lie outside the class section");
        mpClass[i] = Class{ZeClassInfo::findById(id), id, count, offset + kClassHeader};
        for (u32 p = 0; p < count; ++p) {
            const FileProperty property = fileProperty(mpClass[i], p);
            if (property.mName >= mSection.size() ||
                !std::memchr(mpSection + property.mName, 0, mSection.size() - property.mName))
                return fail("a property name lies outside the class section");
        }
        mPosition = sectionAt + mSection.size();
        return true;
    }

    FileProperty fileProperty(const Class& record, u32 p) const {
        FileProperty property = {};
        mSection.read(record.mFirst + p * u32(sizeof(FileProperty)), property);
        return property;
    }

    const char* name(const FileProperty& property) const {
        return reinterpret_cast<const char*>(mpSection) + property.mName;
    }

    /// Binds the record to list positions once, from the first object read with it.
    bool bind(Class& record, const ZePropertyList& list) {
        record.mpSlot = static_cast<s32*>(zeAlloc(ZeHeapSlot::Temp, (record.mCount + 1) * sizeof(s32), 16));
        if (!record.mpSlot)
            return fail("out of memory");
        const u32 count = list.count();
        for (u32 p = 0; p < record.mCount; ++p) {
            const FileProperty property = fileProperty(record, p);
            record.mpSlot[p] = -1;
            // The newest entry of the name wins, as a class's own entry hides its base class's.
            s32 position = s32(count) - 1;
            for (const ZeProperty* entry = list.getHead(); entry; entry = entry->getOlder(), --position) {
                if (entry->getType() == property.mType &&
                    std::strcmp(entry->getName(), name(property)) == 0) {
                    if (fits(*entry, property))
                        record.mpSlot[p] = position;
                    break;
                }
            }
        }
        return true;
    }

    /// A value stored as raw bytes must have the size the file recorded.
    static bool fits(const ZeProperty& entry, const FileProperty& property) {
        const u16 type = entry.getType();
        if (isObjectType(type) || isEntryType(type) || ZeProperty::isCustomType(type) ||
            type == ZeProperty::TypeString)
            return true;
        return (property.mSize & 0x7FFF) == entry.getValueSize();
    }

    /// Reads an object value: the root (into `present`, the caller's target, when given), an embedded
    /// object (`present`), the object of `pointer` (which holds `present`), or one to drop. A pointer gets
    /// its object before the body is read, so what the load makes is held even when the body fails.
    ZeObject* object(ZeObject* present, Mode mode, bool isReferenceOnly, ZeProperty* pointer = nullptr) {
        u32 value = 0;
        if (!word(value))
            return nullptr;
        const u32 id = value >> 16;
        const u32 index = (value >> 1) & kNoClass;
        const bool hasBody = (value & kBodyFlag) != 0;
        if (index == kNoClass) {
            if (hasBody)
                fail("a null object has a body");
            else if (mode == ModeRoot)
                fail("the root object is null");
            else
                store(pointer, nullptr);
            return nullptr;
        }
        if (index >= mClassNum) {
            fail("a class index is out of range");
            return nullptr;
        }
        // A class the pointer cannot hold reads as a class the registry lacks: null, its body skipped.
        const ZeClassInfo* type = mpClass[index].mpClass;
        if (pointer && !ZePointerStore::canHold(*pointer, type))
            type = nullptr;
        if (!hasBody) {
            ZeObject* object = reference(type, id, mode, isReferenceOnly, pointer, present);
            return store(pointer, object) ? object : nullptr;
        }
        if (mObjects.getFlag(id) != ZeObjectTable::StateNone) {
            fail("an object has a second body (a cycle)");
            return nullptr;
        }
        mObjects.setFlag(id, ZeObjectTable::StateOpen);
        ZeObject* object = mode == ModeSkip || !type ? nullptr : present;
        // A pointer with no object of its own takes the one an earlier reference made for this id.
        if (!object && type && mode == ModePointer)
            object = mObjects.get(id);
        if (object && !ZeClassInfo::isKindOf(object, type)) {
            if (mode == ModeRoot) {
                fail("the root object is not of the file's root class");
                return nullptr;
            }
            object = nullptr;
        }
        if (!object && type && mode == ModeRoot) {
            // The caller owns the root: no list of the file may own it as well.
            object = create(*type);
            mPointers.claim(object);
        } else if (!object && type && mode == ModePointer)
            object = make(type, *pointer);
        if (!object && mode == ModeRoot) {
            fail("the root's class is not registered or cannot be made");
            return nullptr;
        }
        if (object)
            mObjects.set(id, object);
        if (!store(pointer, object))
            return nullptr;
        const u32 start = mPosition;
        u32 size = 0;
        if (!word(size))
            return nullptr;
        if (size < 4 || size - 4 > mEnd - mPosition) {
            fail("an object body is larger than the data around it");
            return nullptr;
        }
        const u32 outerEnd = mEnd;
        mEnd = start + size;
        if (object) {
            if (mDepth >= kNestMax) {
                fail("objects nest too deep");
                return nullptr;
            }
            ++mDepth;
            properties(object, mpClass[index]);
            --mDepth;
        } else {
            mIsLenient = true;  // ids defined inside a skipped body are never seen
        }
        skip(mEnd - mPosition);
        mEnd = outerEnd;
        mObjects.setFlag(id, ZeObjectTable::StateDone);
        return mFailed ? nullptr : object;
    }

    /// The object of a reference word: the one read under the id, or, for reference-only properties
    /// (and after a skipped body), the object the pointer holds (`present`) when it is of the class, else
    /// a new one; the body may fill it later.
    ZeObject* reference(const ZeClassInfo* type, u32 id, Mode mode, bool isReferenceOnly, ZeProperty* pointer,
                        ZeObject* present) {
        if (mode == ModeRoot) {
            fail("the root object has no body");
            return nullptr;
        }
        if (mode != ModePointer || !type)
            return nullptr;
        ZeObject* object = mObjects.get(id);
        if (!object && mObjects.getFlag(id) == ZeObjectTable::StateNone) {
            if (!isReferenceOnly && !mIsLenient) {
                fail("a reference names an object that was never defined");
                return nullptr;
            }
            object = ZeClassInfo::isKindOf(present, type) ? present : make(type, *pointer);
            mObjects.set(id, object);
        }
        return ZeClassInfo::isKindOf(object, type) ? object : nullptr;
    }

    /// A new object for a pointer; none when the load filled the pointer before (the load fails, and
    /// the first object stays).
    ZeObject* make(const ZeClassInfo* type, const ZeProperty& pointer) {
        if (mPointers.isFilled(pointer)) {
            fail("a pointer gets a second object");
            return nullptr;
        }
        return create(*type);
    }

    ZeObject* create(const ZeClassInfo& type) {
        ZeObject* object = mPointers.create(type);
        if (!object && mPointers.isOutOfMemory())
            fail("out of memory");
        return object;
    }

    /// Stores a pointer value (nothing without a pointer); false when the load fails on it.
    bool store(ZeProperty* pointer, ZeObject* object) {
        if (!pointer || mFailed || mPointers.store(*pointer, object))
            return !mFailed;
        return fail(mPointers.getRefusal());
    }

    void properties(ZeObject* object, Class& record) {
        ZePropertyList list;
        object->registerProperties(list);
        if (!record.mpSlot && !bind(record, list))
            return;
        // Slots rise in registration order, so one pass along the list finds them.
        ZeProperty* cursor = list.first();
        s32 at = 0;
        for (u32 p = 0; p < record.mCount && !mFailed; ++p) {
            const FileProperty property = fileProperty(record, p);
            ZeProperty* entry = nullptr;
            const s32 slot = record.mpSlot[p];
            if (slot >= 0) {
                if (slot < at) {
                    cursor = list.first();
                    at = 0;
                }
                for (; cursor && at < slot; ++at)
                    cursor = cursor->getNewer();
                entry = cursor;
                if (!entry || entry->getType() != property.mType ||
                    std::strcmp(entry->getName(), name(property)))
                    entry = list.findTyped(name(property), property.mType);
            }
            values(entry, property);
        }
    }

    // Reads one stored property's count and elements into the entry: an array keeps as many as it holds
    // (an accessor array is first resized to the count), a single value the first. The rest, and all of
    // a property the class no longer has (null entry), are skipped.
    void values(ZeProperty* entry, const FileProperty& property) {
        const u32 type = property.mType;
        const u32 size = property.mSize & 0x7FFF;
        u32 count = 0;
        if (!word(count))
            return;
        if (u64(count) * minElementSize(type, size) > mEnd - mPosition) {
            fail("an element count is larger than the data");
            return;
        }
        u32 kept = 0;
        if (entry && entry->isArray()) {
            if (entry->isAccessor()) {
                if (!mPointers.noteCount(*entry)) {
                    fail(mPointers.getRefusal());
                    return;
                }
                entry->setCount(count);
            }
            kept = entry->getCount() < count ? entry->getCount() : count;
        } else if (entry) {
            kept = count < 1 ? count : 1;
        }
        const bool isRaw = !isObjectType(type) && !isEntryType(type) && !ZeProperty::isCustomType(type) &&
                           type != ZeProperty::TypeString;
        const bool isReferenceOnly = (property.mFlags & ZeProperty::FlagReference) != 0;
        for (u32 i = 0; i < count && !mFailed; ++i) {
            if (i >= kept && isRaw) {
                skip(u64(count - i) * size);
                return;
            }
            if (i < kept) {
                entry->setIndex(i);
                value(*entry, type, size, isReferenceOnly);
            } else {
                skipValue(type, size);
            }
        }
    }

    void value(ZeProperty& entry, u32 type, u32 size, bool isReferenceOnly) {
        char buffer[kTextMax + 1];
        if (type == ZeProperty::TypeClass) {
            object(entry.getObject(), ModeEmbedded, isReferenceOnly);
        } else if (type == ZeProperty::TypeClassRef) {
            // The object the pointer holds is offered for reuse, unless this load put it there.
            object(mPointers.isFilled(entry) ? nullptr : entry.getObject(), ModePointer, isReferenceOnly,
                   &entry);
        } else if (type == ZeProperty::TypeString) {
            if (text(buffer, kTextMax))
                entry.setText(ZeText(buffer));
        } else if (isEntryType(type)) {
            entryValue(entry);
        } else if (ZeProperty::isCustomType(type)) {
            customValue(entry);
        } else {
            alignas(16) u8 raw[ZeProperty::kValueMax] = {};
            if (!bytes(raw, size))
                return;
            if (type == ZeProperty::TypeBool)
                raw[0] = raw[0] != 0;
            ZeArray* list = type == ZeProperty::TypeBool ? ZePointerStore::autoDeleteOf(entry) : nullptr;
            if (!list)
                entry.setValue(raw);
            else if (!mPointers.setAutoDelete(*list, raw[0] != 0))
                fail(mPointers.getRefusal());
        }
    }

    void skipValue(u32 type, u32 size) {
        char buffer[kTextMax + 1];
        if (isObjectType(type)) {
            object(nullptr, ModeSkip, true);
        } else if (type == ZeProperty::TypeString) {
            text(buffer, kTextMax);
        } else if (isEntryType(type)) {
            u32 owner = 0;
            u8 code = 0;
            if (word(owner) && bytes(&code, 1))
                text(buffer, kTextMax);
        } else if (ZeProperty::isCustomType(type)) {
            u8 count = 0;
            for (bool more = bytes(&count, 1); more && count > 0; --count)
                more = text(buffer, kTextMax);
        } else {
            skip(size);
        }
    }

    void entryValue(ZeProperty& entry) {
        u32 owner = 0;
        u8 type = 0;
        char buffer[kTextMax + 1];
        if (!word(owner) || !bytes(&type, 1) || !text(buffer, kTextMax))
            return;
        const u32 id = owner >> 16;
        if (owner == kNullWord || id == kNoId)
            return;
        ZeObject* object = mObjects.get(id);
        if (!object) {
            if (mObjects.getFlag(id) == ZeObjectTable::StateNone && !mIsLenient)
                fail("a property reference names an object that was never defined");
            return;
        }
        ZePropertyList list;
        object->registerProperties(list);
        if (const ZeProperty* found = list.findTyped(buffer, type))
            entry.setEntry(*found);
    }

    void customValue(ZeProperty& entry) {
        u8 count = 0;
        if (!bytes(&count, 1))
            return;
        char texts[kCustomTexts][kCustomTextMax + 1];
        char dropped[kTextMax + 1];
        ZeXmlAttribute pairs[kCustomTexts];
        const u32 kept = count < kCustomTexts ? count : kCustomTexts;
        for (u32 i = 0; i < count; ++i) {
            if (!(i < kept ? text(texts[i], kCustomTextMax) : text(dropped, kTextMax)))
                return;
            if (i < kept)
                pairs[i] = ZeXmlAttribute{"", texts[i]};
        }
        if (ZePropertyCustomType* handler = entry.getCustomType())
            handler->readValue(entry, pairs, kept);
    }

    ZeSerializer& mOwner;
    ZeStreamReader mIn;
    ZeObjectTable mObjects;
    ZePointerStore mPointers;
    u32 mPosition = 0;  // stream offset of the next byte
    u32 mEnd = 0;       // no read passes this: the file's end, or the end of the current object body
    u32 mFileEnd = 0;
    u8* mpSection = nullptr;  // the class section as read
    ZeByteSpan mSection;
    Class* mpClass = nullptr;
    u32 mClassNum = 0;
    u32 mDepth = 0;
    bool mFailed = false;
    bool mIsLenient = false;  // a body was skipped, so references may name ids it defined
};

ZeObject* ZeSerializer::loadBinary(ZeStream& stream, u16 version, ZeObject* target, u32) {
    mError[0] = '\0';
    if (!stream.isReadable()) {
        setError("the stream is not readable");
        return nullptr;
    }
    BinaryReader reader(*this, stream);
    if (!reader.mObjects.isValid()) {
        setError("out of memory");
        return nullptr;
    }
    if (!reader.header(version))
        return nullptr;
    ZeObject* root = reader.object(target, BinaryReader::ModeRoot, false);
    if (reader.mFailed) {
        reader.mPointers.deleteMade();
        return nullptr;
    }
    return root;
}
