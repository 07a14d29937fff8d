#pragma once
// Writes any registered object graph to a stream as an XML object document or a binary object file,
// and reads it back through the class registry.
#include "ZeTypes.h"

class ZeClassInfo;
class ZeObject;
class ZeProperty;
class ZeStream;

/// A plain object used as a local variable; its tables exist only during one call. Objects made by a
/// load that succeeds belong to the caller (through the root). A failed load deletes every object it made,
/// also when it loaded into the caller's root: the root's pointers to them are reset to null, and only
/// the values it read stay set.
class ZeSerializer {
public:
    static constexpr u16 kBinaryFormat = 4;
    /// Class, classref and array levels below the root of a document, and nested binary object bodies.
    static constexpr u32 kNestMax = 63;
    /// Property selections: which entries a save or load takes, by their kind flags.
    enum Kind : u32 {
        KindDefault = 0,  // all but entries with FlagKind1 or FlagKind2 and without FlagKind0
        KindConfig = 1,   // only entries with FlagKind1 (settings documents)
        KindSecond = 2,   // only entries with FlagKind2
        KindAll = 3,      // every entry
    };

    ZeSerializer() = default;

    /// Writes the object and everything its selected class and classref properties reach. False when
    /// the stream is not writable or the graph does not fit the format (see `getError`).
    bool saveXml(ZeStream& stream, const char* documentName, ZeObject* object, u32 kind = KindDefault);
    /// Reads a document into `root`, or into a root made from the document when `root` is null. Null
    /// when the document cannot be read; properties already set stay set.
    ZeObject* loadXml(ZeStream& stream, const char* documentName, ZeObject* root = nullptr,
                      u32 kind = KindDefault);
    /// `classRecord`, when given, is recorded as the root's class in place of its own.
    bool saveBinary(ZeStream& stream, u16 version, ZeObject* object, u32 kind = KindDefault,
                    const ZeClassInfo* classRecord = nullptr);
    /// Reads a file written with the caller's `version` into `target` (which must be of the file's root
    /// class or derive from it), or into a root made from the file. Null on any other magic, format or
    /// version, and on bad data. The last argument is accepted and not used.
    ZeObject* loadBinary(ZeStream& stream, u16 version, ZeObject* target = nullptr, u32 = 0);

    /// Why the last call failed, with the byte offset for binary data; "" after a success.
    const char* getError() const { return mError; }

    /// The kind test; kinds above KindSecond take everything.
    static bool isKindSelected(const ZeProperty& entry, u32 kind);
    /// What the writers write: kind-selected entries without flag 0x2 whose type has a value form.
    static bool isWritten(const ZeProperty& entry, u32 kind);

private:
    struct BinaryWriter;
    struct BinaryReader;
    struct XmlWriter;
    class XmlReader;

    void setError(const char* format, ...) ZE_PRINTF_FORMAT(2, 3);

    char mError[256] = "";
};
