#pragma once
// Whole-block reads and writes shared by the model resource loaders and writers.
#include "ZeTypes.h"

class ZeStream;
class ZeStreamReader;
class ZeStreamWriter;

/// Reads exactly `size` bytes, asking the stream again after short reads; false when it ends first.
bool readExact(ZeStreamReader& reader, void* destination, u32 size);
/// The whole stream in a block of its size from the "Resource" heap, 16-byte aligned; null (nothing read)
/// for a stream of size 0, and null when the block cannot be had or the stream ends early.
u8* readImage(ZeStream& stream, u32& size);
/// Writes `size` bytes; nothing for an empty block.
void writeTable(ZeStreamWriter& writer, const void* bytes, u32 size);
