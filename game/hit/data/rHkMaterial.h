#pragma once
// The stage material file: the whole file as one block of little-endian words, one per shape key of the
// stage mesh.
#include "cFileBlock.h"
#include "cResource.h"

class rHkMaterial : public cResource {
    ZE_CLASS(rHkMaterial, cResource)
public:
    rHkMaterial() { mAttr = AttrNative; }
    ~rHkMaterial() override = default;

    const char* getExtension() const override { return "hkm"; }
    /// Keeps the whole file; false for an empty one or a short read.
    bool load(ZeStream& stream) override { return mFile.load(stream); }

    const void* getData() const { return mFile.data(); }
    u32 getDataSize() const { return mFile.size(); }
    /// The whole words of the file; a trailing part word is not read.
    const u32* getWords() const { return static_cast<const u32*>(getData()); }
    u32 getWordNum() const { return mFile.size() / 4; }

private:
    cFileBlock mFile;  // from the "Resource" heap, freed by the destructor
};
