#pragma once
// A raw file resource: the whole file as one block.
#include "cFileBlock.h"
#include "cResource.h"

class rHkCollision : public cResource {
    ZE_CLASS(rHkCollision, cResource)
public:
    rHkCollision() { mAttr = AttrNative; }
    ~rHkCollision() override = default;

    const char* getExtension() const override { return "hkx"; }
    /// Keeps the whole file; false for an empty one or a short read.
    bool load(ZeStream& stream) override { return mFile.load(stream); }

    const void* getData() const { return mFile.data(); }
    u32 getDataSize() const { return mFile.size(); }

private:
    cFileBlock mFile;  // from the "Resource" heap, freed by the destructor
};
