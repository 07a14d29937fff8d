#pragma once
// The save-buffer wrapper ("save"): reads or writes a buffer its caller owns.
#include "cResource.h"

class rSaveData : public cResource {
    ZE_CLASS(rSaveData, cResource)
public:
    rSaveData() { mAttr = AttrNative; }
    ~rSaveData() override = default;

    const char* getExtension() const override { return "save"; }
    /// Reads exactly the set byte count into the buffer; false without a buffer, for a count of 0 or a
    /// short read.
    bool load(ZeStream& stream) override;
    /// Writes exactly the set byte count from the buffer; false as `load`.
    bool save(ZeStream& stream) override;

    /// The caller's buffer, which stays the caller's.
    void setBuffer(void* buffer, u32 size) {
        mpBuffer = buffer;
        mBufferSize = size;
    }

private:
    void* mpBuffer = nullptr;  // not owned
    u32 mBufferSize = 0;
};
