#pragma once
// A message file ("msg"): the whole file in one block, which the message system reads in place and
// amends in memory when it attaches the set.
#include "cFileBlock.h"
#include "cResource.h"

class rMessage : public cResource {
    ZE_CLASS(rMessage, cResource)
public:
    rMessage() { mAttr = AttrNative; }
    ~rMessage() override = default;

    const char* getExtension() const override { return "msg"; }
    /// Keeps the whole file; false for an empty one or a short read.
    bool load(ZeStream& stream) override { return mFile.load(stream); }

    u8* getData() const { return mFile.data(); }
    u32 getDataSize() const { return mFile.size(); }

private:
    cFileBlock mFile;  // from the "Resource" heap, freed by the destructor
};
