#pragma once
// Model montage resource ("mtg"): dresses a model unit in one of its entries, a uniform scale and the parts
// its rules show. The Direct3D 10 program only.
#include "cModelMontageData.h"
#include "cResource.h"

#if ZE_DX10
class uModel;

class rModelMontage : public cResource {
    ZE_CLASS(rModelMontage, cResource)
public:
    rModelMontage();
    ~rModelMontage() override;

    const char* getExtension() const override { return "mtg"; }
    /// The whole file kept as one block; false for another magic or version or tables outside the file.
    bool load(ZeStream& stream) override;
    void unload() override { mData.unload(); }

    /// Entry `entry` on a unit: the scale on all three axes, then each used rule's part bit in order (the
    /// last rule of a part wins). Nothing for an entry past the table.
    virtual void apply(uModel& unit, u32 entry) const;
    virtual u32 getEntryNum() const { return mData.getEntryNum(); }

    const cModelMontageData& getData() const { return mData; }

private:
    cModelMontageData mData;
};
#endif
