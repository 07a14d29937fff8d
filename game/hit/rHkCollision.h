#pragma once
// A raw file resource: the whole file as one block.
#include "cResource.h"

class rHkCollision : public cResource {
    ZE_CLASS(rHkCollision, cResource)
public:
    rHkCollision() = default;
    ~rHkCollision() override;

    const char* getExtension() const override { return "hkx"; }
    bool load(ZeStream& stream) override;
    void unload() override;

    const void* getData() const { return mpData; }
    u32 getDataSize() const { return mSize; }

private:
    u8* mpData = nullptr;  // from the "Resource" heap
    u32 mSize = 0;
};
