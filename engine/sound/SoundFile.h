#pragma once
// What the sound resources share when they read and write their files and hold references.
#include "ZeOffset.h"

class cResource;
class ZeObject;
class ZeStream;

/// Resource attributes: an XML source document, and a baked native table.
constexpr u32 kSoundAttrXml = 0x0E;
constexpr u32 kSoundAttrNativeTable = 0x12;

/// Reports a bad sound file with its class, name and byte offset; returns false.
bool soundFileError(const cResource& resource, const char* what, u32 offset);

/// Reads the whole stream through a buffered reader into one new 16-byte aligned block of its size from the
/// "Resource" heap; null (nothing held) when the stream is empty, short, or memory runs out.
u8* soundReadWhole(ZeStream& stream, u32& size);
/// `soundReadWhole`, with an empty or short stream or a lack of memory reported against `resource`.
u8* soundReadWholeOf(ZeStream& stream, const cResource& resource, u32& size);
/// `soundReadWhole` into `block`, then the header words at its start with the magic and version in words 0
/// and 1. Null when good; else what is wrong (`wrongFile` for another magic or version), with its byte
/// offset in `at`.
template <u32 N>
const char* soundReadHeaderWords(ZeStream& stream, u8*& block, u32& size, u32 (&word)[N], u32 magic,
                                 u32 version, const char* wrongFile, u32& at) {
    block = soundReadWhole(stream, size);
    at = size;
    if (!block)
        return "empty, short or out of memory";
    if (!ZeByteSpan(block, size).read(0, word))
        return "shorter than the header";
    at = 0;
    return word[0] != magic || word[1] != version ? wrongFile : nullptr;
}

/// The 16-byte header of the native curve tables: magic, version and two record counts.
struct SoundTableHeader {
    u32 mMagic;
    u32 mVersion;
    u32 mFirstNum;
    u32 mSecondNum;
};
static_assert(sizeof(SoundTableHeader) == 16);

/// Reads and checks a table header: the magic and version, and room after it for the first count's records
/// and then the second count's. Null when good; else what is wrong, with its byte offset in `at`.
const char* soundCheckTableHeader(const ZeByteSpan& image, u32 magic, u32 version, u32 firstSize,
                                  u32 secondSize, SoundTableHeader& header, u32& at);

/// The NUL-terminated text at `offset` of the image, or null when it does not end inside it.
const char* soundImageText(const ZeByteSpan& image, u32 offset);

/// Reads an XML object document into `root`; false when nothing was read.
bool soundLoadDocument(ZeStream& stream, const char* name, ZeObject* root);
bool soundSaveDocument(ZeStream& stream, const char* name, ZeObject* root);

/// Makes `held` a counted reference to `resource`: one reference taken, the old one dropped.
void soundHold(cResource*& held, cResource* resource);
