#pragma once
// Reads and checks a whole compiled shader package of the Direct3D 9 program ("BFX" + 0, version 5) before
// the shader resource registers anything: the header, the parameter table, the technique directory and
// each technique's two blocks, every size against the bytes left before it is allocated.
#include "cShaderPackageBlocks.h"

class ZeStream;

class cShaderPackageReaderDx9 : public cShaderPackageBlocks {
public:
    /// False, with the reason and the byte offset from the package's start, for another magic or version,
    /// a table or block that runs past the stream, or a technique block that names anything outside
    /// itself, its code block or the parameter table.
    bool read(ZeStream& stream);
};
