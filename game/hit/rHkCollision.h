#pragma once
// A raw file resource: the whole file as one block.
#include "cFileBlock.h"
#include "cResource.h"

class rHkCollision : public cResource {
    ZE_CLASS(rHkCollision, cResource)
public:
    rHkCollision() = default;
    ~rHkCollision() override = default;

    const char* getExtension() const override { return "hkx"; }
    bool load(ZeStream& stream) override { return mFile.load(stream); }
    void unload() override { mFile.release(); }

    const void* getData() const { return mFile.data(); }
    u32 getDataSize() const { return mFile.size(); }

private:
    cFileBlock mFile;  // from the "Resource" heap
};
