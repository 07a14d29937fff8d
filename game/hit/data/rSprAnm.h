#pragma once
// A screen's sprite-animation file ("anm"): the whole file in one block, which the sprite drawer reads.
#include "cFileBlock.h"
#include "cResource.h"

class rSprAnm : public cResource {
    ZE_CLASS(rSprAnm, cResource)
public:
    rSprAnm() { mAttr = AttrNative; }
    ~rSprAnm() override = default;

    const char* getExtension() const override { return "anm"; }
    /// Keeps the whole file; false for an empty one or a short read.
    bool load(ZeStream& stream) override { return mFile.load(stream); }

    const u8* getData() const { return mFile.data(); }
    u32 getDataSize() const { return mFile.size(); }

private:
    cFileBlock mFile;  // from the "Resource" heap, freed by the destructor
};
