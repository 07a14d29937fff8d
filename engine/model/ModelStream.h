#pragma once
// Whole-block reads and writes shared by the model resource loaders and writers.
#include "ZeTypes.h"

class ZeStreamReader;
class ZeStreamWriter;

/// Reads exactly `size` bytes, asking the stream again after short reads; false when it ends first.
bool readExact(ZeStreamReader& reader, void* destination, u32 size);
/// Writes `size` bytes; nothing for an empty block.
void writeTable(ZeStreamWriter& writer, const void* bytes, u32 size);
