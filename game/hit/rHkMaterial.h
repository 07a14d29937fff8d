#pragma once
// The stage material file: the whole file as one block of little-endian words, one per shape key of the
// stage mesh.
#include "rHkCollision.h"

class rHkMaterial : public rHkCollision {
    ZE_CLASS(rHkMaterial, rHkCollision)
public:
    rHkMaterial() = default;
    ~rHkMaterial() override = default;

    const char* getExtension() const override { return "hkm"; }

    /// The whole words of the file; a trailing part word is not read.
    const u32* getWords() const { return static_cast<const u32*>(getData()); }
    u32 getWordNum() const { return getDataSize() / 4; }
};
