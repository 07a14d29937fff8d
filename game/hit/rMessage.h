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
    bool load(ZeStream& stream) override { return mFile.load(stream); }
    void unload() override { mFile.release(); }

    u8* getData() const { return mFile.data(); }
    u32 getDataSize() const { return mFile.size(); }

private:
    cFileBlock mFile;  // from the "Resource" heap
};
