#pragma once
// The resources that stay loaded for the whole run: the common effect lists and the system core archive.
#include "ZeObject.h"

class cResource;
class rArchive;

class cResidentResourceManager : public ZeObject {
    ZE_CLASS(cResidentResourceManager, ZeObject)
public:
    static constexpr u32 kSlotNum = 64;

    /// Loads what is there; a missing resource leaves its slot null.
    cResidentResourceManager();
    ~cResidentResourceManager() override;

    /// Releases every slot and the core archive once.
    void release();
    cResource* getSlot(u32 index) const { return index < kSlotNum ? mpResource[index] : nullptr; }
    rArchive* getSysCore() const { return mpSysCore; }

private:
    rArchive* mpSysCore = nullptr;
    cResource* mpResource[kSlotNum] = {};
};
