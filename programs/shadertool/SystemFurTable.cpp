/*
 * Serializes a default-constructed fur table through a memory stream and returns the bytes under a
 * fixed path, empty if saving fails.
 */
#include "SystemFurTable.h"

#include "ZeMemoryStream.h"
#include "ZeSerializer.h"
#include "rFurTable.h"

DataFile systemFurTable() {
    rFurTable table;
    ZeMemoryStream stream;
    DataFile file;
    file.mPath = "nativePC/system/furtable.fur";
    if (ZeSerializer().saveBinary(stream, rFurTable::kVersion, &table))
        file.mBytes.assign(stream.getBuffer(), stream.getBuffer() + stream.tell());
    return file;
}
